/*
 * Derives what the payment screen may offer from JSON texts that are fetched through a MetaOku on
 * each call. PosAyari::oku reads the general flags, kasalar builds on it and on the shared list
 * reader kayitliKasalar, veresiyeIzni combines permissions, registers and this device's selection,
 * and turler turns the outcome into an ordered list of sale types. A missing setting falls back to
 * a default instead of raising an error.
 */
#include "kesinti/pos_ayari.h"

#include "json_alanlari.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/okuma_degerleri.h"

namespace lorbek {

std::optional<std::int64_t> KayitliKasa::kimlik(const char* anahtar) const {
    return kesikTamsayiDegeri(nokta, anahtar);
}

std::vector<KayitliKasa> kayitliKasalar(const std::optional<QString>& metin) {
    std::vector<KayitliKasa> sonuc;
    if (!metin) return sonuc;
    // jsonOku iç içelik sınırını da uygular: çok derin değer geçersiz sayılır.
    Json liste = jsonOku<Json>(utf8(*metin));
    if (!liste.is_array()) return sonuc;
    for (Json& k : liste) {
        if (!k.is_object()) continue;
        const auto id = kesikTamsayiDegeri(k, "id");
        if (!id) continue;
        // The entry is moved out of the local list, not copied, so its id has to be read before
        // this point.
        sonuc.push_back({*id, std::move(k)});
    }
    return sonuc;
}

// Searches from the end, so the last of several entries with the same id wins. The returned
// pointer points into kasalar and is valid only while that vector lives and is not changed.
const KayitliKasa* kasaBul(const std::vector<KayitliKasa>& kasalar, std::int64_t id) {
    for (auto it = kasalar.rbegin(); it != kasalar.rend(); ++it) {
        if (it->id == id) return &*it;
    }
    return nullptr;
}

std::optional<std::int64_t> seciliKasaOku(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    bool tamam = false;
    // The whole trimmed text must be a number: " 12 " gives 12, while "12a", an empty text or a
    // number beyond 64 bits leaves tamam false.
    const qlonglong id = metin->trimmed().toLongLong(&tamam);
    return tamam ? std::optional<std::int64_t>(id) : std::nullopt;
}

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
    for (const KayitliKasa& k : kayitliKasalar(meta(QStringLiteral("pos_registers")))) {
        sonuc.push_back({k.id, okuma::metinIse(k.nokta, "name").value_or(QString()),
                         okuma::dogru(k.nokta, "allow_pending")});
    }
    return sonuc;
}

// The permission is a precondition; after it the registers decide. With no registers the
// permission is enough, and a single register decides by its own flag whatever is selected. Take
// register 4 closed and register 7 open: selecting 4 gives false, while no selection, or a
// selected 9 that is not in the list, falls through to the last loop and gives true because 7 is
// open.
bool PosAyari::veresiyeIzni(const MetaOku& meta) {
    const auto izinler = posMetaJson(meta, "permissions");
    if (!izinler || !okuma::dogru(*izinler, "can_manage_pos")) return false;
    const auto liste = kasalar(meta);
    if (liste.empty()) return true;
    if (liste.size() == 1) return liste.front().veresiyeAcik;
    if (const auto secili = seciliKasaOku(meta(QStringLiteral("secili_kasa")))) {
        // Aynı kimlik iki kez geçerse sonuncusu geçerlidir (satış kaydı da onu kullanır).
        for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
            if (it->id == *secili) return it->veresiyeAcik;
        }
    }
    for (const Kasa& k : liste) {
        if (k.veresiyeAcik) return true;
    }
    return false;
}

std::vector<PosAyari::Tur> PosAyari::turler(const MetaOku& meta) {
    const PosAyari a = oku(meta);
    // Exemption is tested first and wins even when the mode is off. Otherwise, mode off gives okc,
    // veresiye, fatura; mode on without permission gives okc alone.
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
    // Reached only by a value without a case above. A new Tur needs its own label here, or it
    // shows as empty text.
    return {};
}

}  // namespace lorbek
