#include "kesinti/pos_ayari.h"

#include "kesinti/kesinti_okuma.h"
#include "kesinti/okuma_degerleri.h"

namespace lorbek {

namespace {

std::optional<Json> posMetaJson(const MetaOku& meta, const char* anahtar) {
    return PosAyari::json(meta(QString::fromLatin1(anahtar)));
}

}  // namespace

std::optional<Json> PosAyari::json(const std::optional<QString>& metin) {
    return KesintiOkuma::json(metin);
}

PosAyari PosAyari::oku(const MetaOku& meta) {
    PosAyari a;
    const auto pos = posMetaJson(meta, "pos");
    if (!pos) return a;
    a.etkin = okuma::dogru(*pos, "enabled");
    a.muafEsnaf = okuma::dogru(*pos, "tax_exempt_trader");
    // Sayı olarak gelen adım kendi yazımıyla metin olur: 0.25 → "0.25".
    if (const auto adim = okuma::metinBicimi(*pos, "cash_rounding")) a.nakitYuvarlama = *adim;
    return a;
}

std::vector<PosAyari::Kasa> PosAyari::kasalar(const MetaOku& meta) {
    std::vector<Kasa> sonuc;
    if (!oku(meta).etkin) return sonuc;
    const auto metin = meta(QStringLiteral("pos_registers"));
    if (!metin) return sonuc;
    const Json liste = jsonOku<Json>(utf8(*metin));
    if (!liste.is_array()) return sonuc;
    for (const Json& k : liste) {
        const Json* id = okuma::alan(k, "id");
        if (!id || !id->is_number()) continue;
        // Kesirli kimlik tamsayıya kesilir; 64 bite sığmayan kimlik kullanılamaz.
        std::optional<std::int64_t> tamsayi;
        try {
            tamsayi = okuma::tamsayi(*id, QStringLiteral("pos_registers.id"));
        } catch (const DegerTuruHatasi&) {
            continue;
        }
        sonuc.push_back({*tamsayi, okuma::metinIse(k, "name").value_or(QString()),
                         okuma::dogru(k, "allow_pending")});
    }
    return sonuc;
}

bool PosAyari::veresiyeIzni(const MetaOku& meta) {
    const auto izinler = posMetaJson(meta, "permissions");
    if (!izinler || !okuma::dogru(*izinler, "can_manage_pos")) return false;
    const auto liste = kasalar(meta);
    if (liste.empty()) return true;
    if (liste.size() == 1) return liste.front().veresiyeAcik;
    std::optional<std::int64_t> secili;
    if (const auto m = meta(QStringLiteral("secili_kasa"))) {
        bool tamam = false;
        const qlonglong id = m->trimmed().toLongLong(&tamam);
        if (tamam) secili = id;
    }
    if (secili) {
        for (const Kasa& k : liste) {
            if (k.id == *secili) return k.veresiyeAcik;
        }
    }
    for (const Kasa& k : liste) {
        if (k.veresiyeAcik) return true;
    }
    return false;
}

std::vector<PosAyari::Tur> PosAyari::turler(const MetaOku& meta) {
    const PosAyari a = oku(meta);
    if (a.muafEsnaf) return {Tur::muaf};
    std::vector<Tur> t{Tur::okc};
    if (!a.etkin || veresiyeIzni(meta)) {
        t.push_back(Tur::veresiye);
        t.push_back(Tur::fatura);
    }
    return t;
}

QString turEtiketi(PosAyari::Tur tur) {
    switch (tur) {
        case PosAyari::Tur::okc:
            return QStringLiteral("ÖKC fişi verildi");
        case PosAyari::Tur::muaf:
            return QStringLiteral("Muaf");
        case PosAyari::Tur::veresiye:
            return QStringLiteral("Veresiye");
        case PosAyari::Tur::fatura:
            return QStringLiteral("Fatura istiyor");
    }
    return {};
}

}  // namespace lorbek
