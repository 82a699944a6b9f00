// Satış kaydı: sepetin denetimi, kasa noktası, veresiye ve fatura kuralları, ödemelerin satış
// toplamına karşı hesabı, yük ve fiş verisiyle numaralı sale.create olayı.
#include <QRegularExpression>

#include "belge/fis_belgesi.h"
#include "esitleme/json_degeri.h"
#include "hesap/dec.h"
#include "hesap/satis_ozeti.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/pos_ayari.h"
#include "kesinti/vergi_no.h"
#include "metin/kod_noktasi.h"
#include "metin/tutar_metni.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

// The rejection texts below spell these limits out as fixed numbers (500, 10, 20, 255 and 40), so
// a changed constant needs its message changed too.
constexpr std::size_t kEnCokSatir = 500;
constexpr std::size_t kEnCokOdeme = 10;
constexpr qsizetype kEnCokBirim = 20;
constexpr qsizetype kEnCokSatirAciklamasi = 255;
constexpr qsizetype kEnCokIrsaliye = 40;

const QString kKartsizSatir =
    QStringLiteral("Kartsız satırda açıklama, KDV oranı ve fiyat zorunludur.");

// Desenler bir kez derlenir. Rakamlar yalnız ASCII; sonda satır sonu da kabul edilmez.
QRegularExpression tamDesen(const QString& desen) {
    return QRegularExpression(QRegularExpression::anchoredPattern(desen));
}
// Accepts a comma or a dot and up to four decimals, without a sign: "1,2345" passes, while
// "1,23456", ",5" and "-1" do not.
const QRegularExpression& miktarBicimi() {
    static const QRegularExpression d = tamDesen(QStringLiteral("[0-9]+([.,][0-9]{1,4})?"));
    return d;
}
const QRegularExpression& fiyatBicimi() {
    static const QRegularExpression d = tamDesen(QStringLiteral("[0-9]+([.,][0-9]{1,2})?"));
    return d;
}
// Unlike the price pattern, this one allows a leading minus, so a payment part can be negative.
const QRegularExpression& odemeBicimi() {
    static const QRegularExpression d = tamDesen(QStringLiteral("-?[0-9]+([.,][0-9]{1,2})?"));
    return d;
}
// Looser than the others on spaces, sign and bare decimals such as ".20", but it takes a dot only:
// "0,20" does not match.
const QRegularExpression& kdvBicimi() {
    static const QRegularExpression d =
        tamDesen(QStringLiteral("\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)\\s*"));
    return d;
}

// Works on its own copy of the text, turning "1,5" into "1.5". Call it after a pattern has
// matched, since the patterns guarantee at most one separator.
Dec noktali(QString metin) {
    return Dec(metin.replace(u',', u'.'));
}

// Rates are fractions, not percentages: "0.20" is accepted and "20" is not. The pattern runs first
// so that Dec is not given arbitrary text.
bool kdvOraniUygun(const QString& oran) {
    if (!kdvBicimi().match(oran).hasMatch()) return false;
    const Dec d(oran);
    for (const char* uygun : {"0", "0.01", "0.10", "0.20"}) {
        if (d.compareTo(Dec(uygun)) == 0) return true;
    }
    return false;
}

// Strict on purpose of type: absent JSON, a missing key, and non-boolean values such as 1 or
// "true" all count as false.
bool satisDogruMu(const std::optional<SiraliJson>& nesne, const char* anahtar) {
    if (!nesne) return false;
    const auto it = nesne->find(anahtar);
    return it != nesne->end() && it->is_boolean() && it->get<bool>();
}

// Keeps ASCII digits and drops the rest, so "123 456-7" becomes "1234567" and text without digits
// becomes an empty string.
QString yalnizRakamlar(const QString& metin) {
    QString r;
    for (QChar c : metin) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9') r.append(c);
    }
    return r;
}

// An absent value becomes JSON null, so the key stays in the object. QString needs the utf8
// conversion, other types are stored directly, and if constexpr keeps the unused branch from being
// compiled for each type.
template <class T>
SiraliJson yaDaNull(const std::optional<T>& d) {
    if (!d) return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return utf8(*d);
    else
        return *d;
}

}  // namespace

QCoro::Task<YazmaSonucu> KesintiServisi::satisKaydet(SatisGirdisi girdi) {
    auto self = shared_from_this();
    return yaz(OlayTuru::saleCreate,
               [self, girdi = std::move(girdi)] { return self->satisIslemi(girdi); });
}

// Returns the first format error, or nothing if the input passes. satirBilgileri must be empty or
// as long as satirlar, because it is indexed by line number below; satisIslemi checks this before
// calling.
std::optional<QString> KesintiServisi::satisBicimDenetle(const SatisGirdisi& g) const {
    for (const SepetSatiri& s : g.satirlar) {
        if (!miktarBicimi().match(s.quantity).hasMatch())
            return QStringLiteral("Miktar en çok 4 ondalık olabilir.");
        // The pattern alone lets "0,0000" through, so the sign is tested on the parsed number.
        if (!noktali(s.quantity).isPositive())
            return QStringLiteral("Miktar sıfırdan büyük olmalı.");
        if (!fiyatBicimi().match(s.unitGross).hasMatch())
            return QStringLiteral("Fiyat en çok 2 ondalık olabilir.");
    }
    // Runs after the loop above, so unitGross already has a valid shape when it is parsed. A line
    // with a product id is skipped; any other needs a description, a listed VAT rate and a price
    // of at least 0.01. With satirBilgileri empty, no line has a description, so the sale is
    // refused here.
    for (std::size_t i = 0; i < g.satirlar.size(); ++i) {
        const SatisSatirBilgisi* bilgi = g.satirBilgileri.empty() ? nullptr : &g.satirBilgileri[i];
        if (bilgi && bilgi->urunId) continue;
        const SepetSatiri& s = g.satirlar[i];
        const bool aciklamaVar = bilgi && bilgi->aciklama && !bilgi->aciklama->trimmed().isEmpty();
        if (!kdvOraniUygun(s.vatRate) || !aciklamaVar ||
            noktali(s.unitGross).isLessThan(Dec("0.01")))
            return kKartsizSatir;
    }
    for (const SatisSatirBilgisi& b : g.satirBilgileri) {
        if (b.birim && !enCokKarakter(*b.birim, kEnCokBirim))
            return QStringLiteral("Birim en çok 20 karakter olabilir.");
        if (b.aciklama && !enCokKarakter(*b.aciklama, kEnCokSatirAciklamasi))
            return QStringLiteral("Satır açıklaması en çok 255 karakter olabilir.");
    }
    for (const girdiler::Odeme& o : g.odemeler) {
        if (!odemeBicimi().match(o.tutar).hasMatch())
            return QStringLiteral("Ödeme tutarı en çok 2 ondalık olabilir.");
    }
    if (!enCokKarakter(g.irsaliyeNo.trimmed(), kEnCokIrsaliye))
        return QStringLiteral("İrsaliye numarası en çok 40 karakter olabilir.");
    return std::nullopt;
}

std::vector<KayitliKasa> KesintiServisi::kasalar() {
    return kayitliKasalar(vt_->meta(QStringLiteral("pos_registers")));
}

// The two empty outcomes differ: nullopt means the contact is not in the local table, an empty
// string means it is there without digits in its tax number. satisIslemi skips the invoice check
// for the first and applies it for the second.
std::optional<QString> KesintiServisi::yerelVkn(std::int64_t cariId) {
    const auto satir =
        vt_->okuyucu().ilkSatir(QStringLiteral("SELECT vkn FROM cari WHERE id = ?"), {cariId});
    if (!satir) return std::nullopt;
    return yalnizRakamlar(satir->metin(u"vkn").value_or(QString()));
}

// Follows the same convention as yerelVkn for a contact known by client UUID. Once the giden row
// exists, an unreadable envelope or a missing payload gives an empty string, so the invoice check
// still applies.
std::optional<QString> KesintiServisi::hizliCariVkn(const QString& clientUuid) {
    const auto satir = vt_->okuyucu().ilkSatir(
        QStringLiteral("SELECT zarf FROM giden WHERE client_uuid = ?"), {clientUuid});
    if (!satir) return std::nullopt;
    const auto zarf = jsonMetin(satir->metin(u"zarf"));
    if (!zarf) return QString();
    const auto yuk = zarf->find("payload");
    if (yuk == zarf->end() || !yuk->is_object()) return QString();
    return yalnizRakamlar(metinBicimi(*yuk, "tax_number").value_or(QString()));
}

// The one number named here is refused even if gecerliKimlik accepts it.
bool KesintiServisi::faturaAlicisi(const QString& vkn) {
    return VergiNo::gecerliKimlik(vkn) && vkn != u"11111111111";
}

QCoro::Task<YazmaSonucu> KesintiServisi::satisIslemi(SatisGirdisi g) {
    auto self = shared_from_this();
    const std::size_t satirSayisi = g.satirlar.size();
    if (satirSayisi == 0) co_return YazmaSonucu::red(QStringLiteral("Sepet boş."));
    if (satirSayisi > kEnCokSatir)
        co_return YazmaSonucu::red(QStringLiteral("Sepette en çok 500 satır olabilir."));
    // Must come before satisBicimDenetle, which would otherwise read past the end of a shorter
    // satirBilgileri.
    if (!g.satirBilgileri.empty() && g.satirBilgileri.size() != satirSayisi)
        co_return YazmaSonucu::red(QStringLiteral("Sepet satırları eksik."));
    if (g.odemeler.size() > kEnCokOdeme)
        co_return YazmaSonucu::red(QStringLiteral("En çok 10 ödeme parçası girilebilir."));
    if (auto hata = satisBicimDenetle(g)) co_return YazmaSonucu::red(*hata);

    // If the pos setting is absent, the register rules are off, the trader is not exempt and
    // rounding is "none".
    const auto pos = json(QStringLiteral("pos"));
    const bool posAcik = satisDogruMu(pos, "enabled");
    const bool muafEsnaf = satisDogruMu(pos, "tax_exempt_trader");
    const QString yuvarlama =
        (pos ? metinBicimi(*pos, "cash_rounding") : std::nullopt).value_or(QStringLiteral("none"));

    // The setting and the sale kind must agree in both directions: an exempt trader can record
    // exempt sales alone, and others cannot record them.
    if (muafEsnaf && g.satisTuru != SatisTuru::exempt) {
        co_return YazmaSonucu::red(
            QStringLiteral("Esnaf muaflığı açık: yalnız muaf satış kaydı yapılabilir."));
    }
    if (!muafEsnaf && g.satisTuru == SatisTuru::exempt) {
        co_return YazmaSonucu::red(
            QStringLiteral("Muaf satış kaydı için firma ayarında esnaf muaflığını açın."));
    }

    std::optional<std::int64_t> kasa = g.kasaId;
    if (posAcik) {
        const std::vector<KayitliKasa> liste = kasalar();
        // A register id that is no longer in the list is dropped, and a sole register is then
        // chosen automatically. With id 3 given, a list of just 7 yields 7, while a list of 7 and
        // 9 asks the user to choose. When posAcik is false, the given id is sent as it came.
        if (kasa && !kasaBul(liste, *kasa)) kasa.reset();
        if (!kasa) {
            if (liste.empty())
                co_return YazmaSonucu::red(QStringLiteral("Kasa noktası bulunamadı."));
            if (liste.size() > 1)
                co_return YazmaSonucu::red(QStringLiteral("Kasa noktası seçilmeli."));
            kasa = liste.front().id;
        }
        // giris points into liste, so it must not be used outside this block.
        const KayitliKasa* giris = kasaBul(liste, *kasa);
        if (g.satisTuru == SatisTuru::pending && giris) {
            // A pending sale at a register needs both the register's allow_pending and the user's
            // can_manage_pos; a missing permission counts as refused.
            if (!dogruMu(giris->nokta, "allow_pending") ||
                !satisDogruMu(json(QStringLiteral("permissions")), "can_manage_pos")) {
                co_return YazmaSonucu::red(
                    QStringLiteral("Veresiye satış için yetkiniz ya da nokta izni yok."));
            }
        }
    }

    const bool cariVar = g.cariId.has_value() || g.cariClientUuid.has_value();
    // A single credit part among several payments is enough to require a contact.
    const bool veresiyeVar =
        std::any_of(g.odemeler.begin(), g.odemeler.end(),
                    [](const girdiler::Odeme& o) { return o.yontem == OdemeYontemi::credit; });
    if (veresiyeVar && !cariVar)
        co_return YazmaSonucu::red(QStringLiteral("Veresiye satış için cari seçin."),
                                   RetAlani::cari);

    if (g.faturaIstendi) {
        if (g.satisTuru != SatisTuru::pending)
            co_return YazmaSonucu::red(QStringLiteral("Fatura için cari satış seçin."));
        if (!cariVar)
            co_return YazmaSonucu::red(QStringLiteral("Fatura için cari seçin."), RetAlani::cari);
        // cariVar was checked above, so when cariId is missing the client UUID can be
        // dereferenced. The id wins if both are set, and a contact not found locally passes
        // without a tax number check.
        const auto vkn = g.cariId ? yerelVkn(*g.cariId) : hizliCariVkn(*g.cariClientUuid);
        if (vkn && !faturaAlicisi(*vkn)) {
            co_return YazmaSonucu::red(
                QStringLiteral("Fatura için carinin VKN/TCKN bilgisi gerekli."), RetAlani::cari);
        }
    }

    // Ödemeler satış toplamına yerelde oturmalı; yük toplam değil sepetin girdilerini taşır.
    std::vector<Odeme> parcalar;
    parcalar.reserve(g.odemeler.size());
    for (const girdiler::Odeme& o : g.odemeler)
        parcalar.push_back({wireName(o.yontem), o.tutar, o.alinan});
    // parcalar has to be complete first, because whether all parts are cash is an input to the
    // summary along with the rounding rule. odemeDurumu then judges the same parts against that
    // summary.
    const SatisOzeti ozet =
        satisOzeti(g.satirlar, g.belgeIskontosu, g.satisTuru == SatisTuru::exempt,
                   PosCartMath::allCash(parcalar), yuvarlama);
    const OdemeDurumu durum = ozet.odemeDurumu(parcalar);
    if (durum.error) co_return YazmaSonucu::red(*durum.error);
    // Saklanan satışın her rakamı gösterilebilmeli ve okunabilmeli (sonuç, fiş, sesli toplam):
    // sınırı aşan satış yazılmadan reddedilir, yazıldıktan sonra hiçbir adım hata vermez.
    if (const auto sinir = satisSinirHatasi(g.satirlar, ozet.sepet))
        co_return YazmaSonucu::red(*sinir);
    for (const girdiler::Odeme& o : g.odemeler) {
        if (!okunabilirTutar(Dec(o.tutar)) || (o.alinan && !okunabilirTutar(Dec(*o.alinan))))
            co_return YazmaSonucu::red(kTutarCokBuyuk);
    }
    // The change is calculated rather than entered, so the loop over the payment inputs does not
    // cover it.
    if (!okunabilirTutar(Dec(durum.change))) co_return YazmaSonucu::red(kTutarCokBuyuk);

    SiraliJson yuk = SiraliJson::object();
    // Register and contact are left out when absent, while the optional fields of lines and
    // payments below are written as null.
    if (kasa) yuk["register_id"] = *kasa;
    if (g.cariId) yuk["contact_id"] = *g.cariId;
    yuk["sale_kind"] = utf8(wireName(g.satisTuru));
    SiraliJson satirlar = SiraliJson::array();
    for (std::size_t i = 0; i < satirSayisi; ++i) {
        const SepetSatiri& s = g.satirlar[i];
        const SatisSatirBilgisi bilgi =
            g.satirBilgileri.empty() ? SatisSatirBilgisi{} : g.satirBilgileri[i];
        SiraliJson satir = SiraliJson::object();
        satir["item_id"] = yaDaNull(bilgi.urunId);
        satir["unit"] = yaDaNull(bilgi.birim);
        // Quantity and price are sent as typed; noktali serves the checks alone, so "1,5" stays
        // "1,5" in the payload.
        satir["quantity"] = utf8(s.quantity);
        satir["unit_gross"] = utf8(s.unitGross);
        satir["manual_price"] = bilgi.elleFiyat;
        satir["discount"] = s.discount ? *s.discount : SiraliJson();
        // A line with a product id sends a null description even if one was given; free text is
        // meant for lines without a card.
        satir["description"] = bilgi.urunId ? SiraliJson() : yaDaNull(bilgi.aciklama);
        satir["vat_rate"] = utf8(s.vatRate);
        satirlar.push_back(std::move(satir));
    }
    yuk["lines"] = std::move(satirlar);
    yuk["discount"] = g.belgeIskontosu ? *g.belgeIskontosu : SiraliJson();
    SiraliJson odemeler = SiraliJson::array();
    for (const girdiler::Odeme& o : g.odemeler) {
        SiraliJson odeme = SiraliJson::object();
        odeme["method"] = utf8(wireName(o.yontem));
        odeme["amount"] = utf8(o.tutar);
        odeme["tendered"] = yaDaNull(o.alinan);
        odeme["account_id"] = yaDaNull(o.hesapId);
        odemeler.push_back(std::move(odeme));
    }
    yuk["payments"] = std::move(odemeler);
    yuk["invoice_requested"] = g.faturaIstendi;
    if (const auto irsaliye = dolu(g.irsaliyeNo)) yuk["paper_waybill_number"] = utf8(*irsaliye);

    Basvurular refs;
    if (g.cariClientUuid)
        refs.emplace_back(QStringLiteral("contact_client_uuid"), *g.cariClientUuid);
    // The receipt data is built from the same lines and rounding as the summary, and it is passed
    // beside the payload instead of inside it.
    const QString fis = FisBelgesi::fisVerisi(g.satirlar, yuvarlama);
    auto gorev =
        olayYaz(OlayTuru::saleCreate, std::move(yuk), fis, true, std::move(refs), g.sesKaydi);
    co_return co_await gorev;
}

}  // namespace lorbek
