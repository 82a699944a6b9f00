/*
 * Keeps the rows of a shopping basket, its customer and its discounts, and recalculates the totals
 * after each change. Quantity, discount and add-row changes go through uygula, which applies the
 * change, runs hesapla and undoes the change if the result is an error; cariSec does the same with
 * a full snapshot because it can reprice many rows. The outcome is left in ozet_ and hata_, and
 * bildir then tells observers. The const limit checks try a change on a copy of the rows and leave
 * the basket alone. girdi finally packs the basket for recording the sale.
 */
#include "kesinti/sepet_durumu.h"

#include "hatalar.h"
#include "hesap/hesap_hatasi.h"
#include "kesinti/giris_tutari.h"
#include "kesinti/kesinti_okuma.h"
#include "metin/kod_noktasi.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

bool sepetRakami(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Kanonik ondalık metin: bir ya da daha çok rakam, isteğe bağlı nokta ve bir-dört rakam.
bool kanonikMiktar(const QString& s) {
    // Only the first dot is skipped in the loop, so the second one in "1.2.3" fails the digit
    // test. "1.500" passes with three decimals; "", ".5", "5." and "1.23456" do not.
    const qsizetype nokta = s.indexOf(QLatin1Char('.'));
    const qsizetype tam = nokta < 0 ? s.size() : nokta;
    if (tam == 0) return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (i != nokta && !sepetRakami(s[i])) return false;
    }
    if (nokta < 0) return true;
    const qsizetype ondalik = s.size() - nokta - 1;
    return ondalik >= 1 && ondalik <= 4;
}

// Noktalı metnin sondaki sıfırları ve arkasında bir şey kalmayan nokta atılır.
QString sondakiSifirlarsiz(QString s) {
    // Without a dot the zeros are part of the number: "100" must stay 100. With one, "1.500"
    // becomes "1.5" and "2.000" becomes "2".
    if (!s.contains(QLatin1Char('.'))) return s;
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

std::optional<QString> bosBirimsiz(const QString& birim) {
    return birim.isEmpty() ? std::nullopt : std::optional<QString>(birim);
}

const std::vector<Dec>& kartsizKdvOranlari() {
    // Built on the first call and then shared. elleSatir compares with these by value, so "0.1"
    // matches 0.10.
    static const std::vector<Dec> oranlar = {Dec("0"), Dec("0.01"), Dec("0.10"), Dec("0.20")};
    return oranlar;
}

}  // namespace

const QString SepetDurumu::kMiktarHatasi =
    QStringLiteral("Miktar sıfırdan büyük olmalı ve en çok 4 ondalık içermeli.");
const QString SepetDurumu::kFiyatYok = QStringLiteral("Fiyat bulunamadı; fiyatı elle girin.");
const QString SepetDurumu::kKartsizSatirHatasi =
    QStringLiteral("Kartsız satırda açıklama, KDV oranı ve fiyat zorunludur.");

// With a list named "Toptan" the text starts "Fiyatlar Toptan listesine göre güncellendi.";
// without a name it speaks of the card prices.
QString fiyatlarGuncellendiMetni(const std::optional<QString>& liste, const QString& toplam) {
    return QStringLiteral("Fiyatlar ") +
           (liste ? *liste + QStringLiteral(" listesine") : QStringLiteral("kart fiyatlarına")) +
           QStringLiteral(" göre güncellendi. Toplam ") + toplam + QStringLiteral(".");
}

// --- SepetKalemi --------------------------------------------------------------------------

bool SepetKalemi::stokYetersiz() const {
    // Stock is compared only if the product tracks it, may not go negative and has a known stock
    // figure; otherwise no shortage is reported.
    if (!urun || !urun->stokTakipli() || urun->negatifSatis() || !urun->stok) return false;
    try {
        // The quantity is in the row's unit, so it is multiplied by carpan before the comparison:
        // 3 units with a factor of 12 need 36, which exceeds a stock of 30. An equal amount is
        // still enough.
        return Dec(miktar).multipliedBy(Dec(carpan)).isGreaterThan(Dec(*urun->stok));
    } catch (const BicimHatasi&) {
        return false;
    }
}

// Returns a new row in which everything that depends on the price comes from fiyat, while product,
// name, quantity, discount and no are carried over. Keeping no matters, since dizin finds the row
// by it. A field added to SepetKalemi must be placed in one of these two groups here, or it falls
// back to its default on repricing.
SepetKalemi SepetKalemi::yeniFiyatla(const UrunFiyati& fiyat) const {
    SepetKalemi k;
    k.urun = urun;
    k.birim = bosBirimsiz(fiyat.birim);
    k.ad = ad;
    k.birimFiyat = fiyat.brutFiyat;
    k.kdvOrani = fiyat.kdvOrani;
    k.carpan = fiyat.birimCarpani;
    k.vergiler = fiyat.digerVergiler;
    k.elle = false;
    k.uyari = fiyat.uyari;
    k.miktar = miktar;
    k.iskonto = iskonto;
    k.no = no;
    return k;
}

// --- SepetDurumu --------------------------------------------------------------------------

SepetDurumu::SepetDurumu(std::shared_ptr<KesintiOkuma> okuma, VarsayilanListe varsayilanListe,
                         QObject* ust)
    : Gozlenebilir(ust), okuma_(std::move(okuma)), varsayilanListe_(std::move(varsayilanListe)) {}

std::optional<QString> SepetDurumu::miktarOku(const QString& metin) {
    // Kanonik biçim önce: hesaplanmış ya da taslaktan gelen "1.500" bir buçuktur, bin beş yüz
    // değil (girisTutari onu binlik ayırıcılı okurdu). Elle yazılan "1,5" ve "1.250,5" ise Türkçe
    // tutar olarak okunur. Bu sıra bilerek böyledir.
    std::optional<QString> okunan;
    if (kanonikMiktar(metin)) {
        okunan = metin;
    } else {
        okunan = girisTutari(metin, 4);
    }
    if (!okunan) return std::nullopt;
    try {
        const Dec d(*okunan);
        // Zero is refused here, even when it is written correctly, as in "0.00".
        if (!d.isPositive()) return std::nullopt;
        return sondakiSifirlarsiz(d.toString());
    } catch (const BicimHatasi&) {
        return std::nullopt;
    }
}

void SepetDurumu::hesapla() {
    // Both results are cleared first, so an empty basket ends with neither totals nor an error,
    // and a failed calculation does not leave old totals behind.
    hata_.reset();
    ozet_.reset();
    if (kalemler_.empty()) return;
    try {
        ozet_ = ozetle();
        // Gösterilemeyen ve okunamayan rakam sepete hiç girmez (ödeme sayfası, sesli toplam).
        if (const auto sinir = satisSinirHatasi(satirlar(), ozet_->sepet)) {
            ozet_.reset();
            hata_ = *sinir;
        }
    } catch (const HesapHatasi& h) {
        hata_ = h.mesaj();
    } catch (const BicimHatasi& h) {
        // Saklı veriden gelen okunamayan bir değer (ör. ürünün KDV oranı): hesap reddi gibi.
        hata_ = h.mesaj();
    }
}

// Both callbacks run synchronously, and geriAl must restore exactly what degisiklik altered.
// Observers are told once, after the final state is reached.
bool SepetDurumu::uygula(const std::function<void()>& degisiklik,
                         const std::function<void()>& geriAl) {
    degisiklik();
    hesapla();
    if (hata_) {
        // The second hesapla is needed to bring back the totals of the restored basket, but it
        // clears hata_. The message is therefore saved before it and put back after it, so the
        // user still learns why the change was refused.
        const QString ilk = *hata_;
        geriAl();
        hesapla();
        hata_ = ilk;
    }
    bildir();
    return !hata_;
}

void SepetDurumu::hataBildir(const QString& mesaj) {
    hata_ = mesaj;
    bildir();
}

// Does not check indeks: callers must pass a valid one, as miktarDegistir does by testing it and
// urunEkle by taking it from its loop.
bool SepetDurumu::miktarUygula(qsizetype indeks, const QString& metin) {
    const auto miktar = miktarOku(metin);
    if (!miktar) {
        hataBildir(kMiktarHatasi);
        return false;
    }
    const auto i = static_cast<size_t>(indeks);
    const QString onceki = kalemler_[i].miktar;
    return uygula([&] { kalemler_[i].miktar = *miktar; }, [&] { kalemler_[i].miktar = onceki; });
}

// Adds one piece of a product. The price is resolved first because it also settles the unit, and
// the unit decides whether an existing row grows or a new one is made. Without a resolved price, a
// new row needs a readable, positive elleFiyat.
bool SepetDurumu::urunEkle(const UrunOzeti& urun, const std::optional<QString>& birim,
                           const std::optional<QString>& elleFiyat) {
    std::optional<UrunFiyati> fiyat;
    try {
        fiyat = okuma_->fiyatCoz(urun, birim, gecerliListe());
    } catch (const BicimHatasi& h) {
        hataBildir(h.mesaj());
        return false;
    }

    // The unit comes from the resolved price, else from the caller, else from the product card.
    const QString satirBirimi = fiyat   ? fiyat->birim
                                : birim ? *birim
                                        : urun.birim.value_or(QString());
    const QString anahtar = adAnahtari(satirBirimi);
    for (size_t i = 0; i < kalemler_.size(); ++i) {
        const SepetKalemi& k = kalemler_[i];
        // Units are compared through adAnahtari on both sides. A matching row only gains one piece
        // and keeps its price and discount.
        if (k.urun && k.urun->id == urun.id && adAnahtari(k.birim.value_or(QString())) == anahtar) {
            hata_.reset();
            QString artmis;
            try {
                // The sum goes back through miktarOku as canonical text: "1.5" becomes "2.5".
                artmis = Dec(k.miktar).plus(Dec::one()).toString();
            } catch (const BicimHatasi&) {
                hataBildir(kMiktarHatasi);
                return false;
            }
            return miktarUygula(static_cast<qsizetype>(i), artmis);
        }
    }

    SepetKalemi yeni;
    yeni.urun = urun;
    yeni.ad = urun.ad;
    // The number is used up even if the row is refused below, and temizle does not reset the
    // counter, so a removed row's number is not given to a later one.
    yeni.no = ++sonNo_;
    if (fiyat) {
        yeni.birim = bosBirimsiz(fiyat->birim);
        yeni.birimFiyat = fiyat->brutFiyat;
        yeni.kdvOrani = fiyat->kdvOrani;
        yeni.carpan = fiyat->birimCarpani;
        yeni.vergiler = fiyat->digerVergiler;
        yeni.uyari = fiyat->uyari;
    } else {
        const auto elle = elleFiyat ? girisTutari(*elleFiyat, 2) : std::nullopt;
        // The order of the tests matters: Dec is built only when there is a text to read.
        if (!elle || !Dec(*elle).isPositive()) {
            hataBildir(kFiyatYok);
            return false;
        }
        yeni.birim = bosBirimsiz(satirBirimi);
        yeni.birimFiyat = Dec::money(Dec(*elle));
        // metinBicimi also accepts a rate stored as a JSON number; a missing or null rate counts
        // as "0".
        yeni.kdvOrani = okuma::metinBicimi(urun.veri, "vat_rate").value_or(QStringLiteral("0"));
        yeni.vergiler = DigerVergiler::yok();
        yeni.elle = true;
    }
    // yeni is moved into the basket and must not be used afterwards. As the new row is the last
    // one, pop_back is enough to undo the change.
    return uygula([&] { kalemler_.push_back(std::move(yeni)); }, [&] { kalemler_.pop_back(); });
}

bool SepetDurumu::elleSatir(const QString& aciklama, const QString& fiyat,
                            const QString& kdvOrani) {
    const QString ad = aciklama.trimmed();
    const auto tutar = girisTutari(fiyat, 2);
    bool kdvGecerli = false;
    // Boş metni sayı okuyucusu sıfır sayar; kartsız satırda oran açıkça yazılmış olmalı.
    try {
        const Dec kdv(kdvOrani);
        for (const Dec& o : kartsizKdvOranlari()) kdvGecerli = kdvGecerli || kdv.compareTo(o) == 0;
    } catch (const BicimHatasi&) {
    }
    // This must come after the comparison above, since an empty text would have matched the zero
    // rate there.
    if (kdvOrani.trimmed().isEmpty()) kdvGecerli = false;
    // tutar is tested before it is dereferenced. The smallest accepted price is 0.01; a
    // description of 255 characters still passes, 256 do not.
    if (ad.isEmpty() || !enCokKarakter(ad, 255) || !tutar || Dec(*tutar).isLessThan(Dec("0.01")) ||
        !kdvGecerli) {
        hataBildir(kKartsizSatirHatasi);
        return false;
    }
    SepetKalemi yeni;
    yeni.ad = ad;
    yeni.no = ++sonNo_;
    yeni.birimFiyat = Dec::money(Dec(*tutar));
    yeni.kdvOrani = kdvOrani;
    yeni.vergiler = DigerVergiler::yok();
    yeni.elle = true;
    return uygula([&] { kalemler_.push_back(std::move(yeni)); }, [&] { kalemler_.pop_back(); });
}

void SepetDurumu::miktarDegistir(qsizetype indeks, const QString& miktar) {
    if (indeks < 0 || indeks >= static_cast<qsizetype>(kalemler_.size())) return;
    miktarUygula(indeks, miktar);
}

void SepetDurumu::satirSil(qsizetype indeks) {
    if (indeks < 0 || indeks >= static_cast<qsizetype>(kalemler_.size())) return;
    kalemler_.erase(kalemler_.begin() + indeks);
    // A removal is not undone: if the remaining rows cannot be calculated, the row stays removed
    // and hata_ tells why.
    hesapla();
    bildir();
}

void SepetDurumu::satirIskontosu(qsizetype indeks, const IskontoHaritasi& iskonto) {
    if (indeks < 0 || indeks >= static_cast<qsizetype>(kalemler_.size())) return;
    const auto i = static_cast<size_t>(indeks);
    const IskontoHaritasi onceki = kalemler_[i].iskonto;
    uygula([&] { kalemler_[i].iskonto = iskonto; }, [&] { kalemler_[i].iskonto = onceki; });
}

void SepetDurumu::belgeIskontosu(const IskontoHaritasi& iskonto) {
    const IskontoHaritasi onceki = genelIskonto_;
    uygula([&] { genelIskonto_ = iskonto; }, [&] { genelIskonto_ = onceki; });
}

// Changes the customer and reprices the rows if that changes the price list in force. A text is
// returned only if at least one row was repriced; an empty result can mean nothing to report or a
// refused customer, so the caller has to look at the error state to tell them apart. sessiz
// suppresses the notification, not the change.
std::optional<QString> SepetDurumu::cariSec(const std::optional<CariSecimi>& cari, bool sessiz) {
    const std::optional<CariSecimi> oncekiCari = cari_;
    const std::vector<SepetKalemi> oncekiKalemler = kalemler_;
    bool yenilendi = false;
    std::optional<std::int64_t> yeniListe;
    // Ayarlar ve fiyat listeleri satır başına değil, bir kez okunur.
    std::optional<KesintiOkuma::FiyatBaglami> baglam;
    try {
        const auto onceki = gecerliListe();
        // gecerliListe reads cari_, so the old list must be taken before this assignment and the
        // new one after it.
        cari_ = cari;
        yeniListe = gecerliListe();
        if (onceki == yeniListe) {
            if (!sessiz) bildir();
            return std::nullopt;
        }
        for (SepetKalemi& k : kalemler_) {
            // Rows with a typed price and rows without a product keep their price whatever the
            // list is.
            if (k.elle || !k.urun) continue;
            if (!baglam) baglam = okuma_->fiyatBaglami();
            const auto fiyat = KesintiOkuma::fiyatCoz(*k.urun, k.birim, yeniListe, *baglam);
            // A product for which the new list yields no price keeps its old one.
            if (!fiyat) continue;
            k = k.yeniFiyatla(*fiyat);
            yenilendi = true;
        }
        hesapla();
    } catch (const BicimHatasi& h) {
        hata_ = h.mesaj();
    }

    if (hata_) {
        // Cari reddedilir: satırlar ve önceki cari geri gelir, ilk ileti kalır.
        const QString ilk = *hata_;
        // Some rows may already carry new prices when a later one fails, so the whole vector is
        // restored, not a single row.
        kalemler_ = oncekiKalemler;
        cari_ = oncekiCari;
        hesapla();
        hata_ = ilk;
        if (!sessiz) bildir();
        return std::nullopt;
    }
    if (!sessiz) bildir();
    if (!yenilendi) return std::nullopt;

    std::optional<QString> listeAdi;
    if (yeniListe && baglam) {
        const auto& listeler = baglam->fiyatListeleri;
        // If the list is not found, listeAdi stays empty and the text speaks of card prices.
        if (const auto l = listeler.find(*yeniListe); l != listeler.end()) listeAdi = l->second.ad;
    }
    const QString toplam =
        ozet_ ? tutarOkunus(Dec(ozet_->sepet.total)) : QStringLiteral("sıfır lira");
    return fiyatlarGuncellendiMetni(listeAdi, toplam);
}

void SepetDurumu::temizle() {
    cari_.reset();
    kalemler_.clear();
    genelIskonto_.reset();
    hesapla();
    bildir();
}

// Translates a row's lasting number into its current index, which shifts when an earlier row is
// deleted. Look it up again after each change.
std::optional<qsizetype> SepetDurumu::dizin(std::uint64_t no) const {
    for (std::size_t i = 0; i < kalemler_.size(); ++i) {
        if (kalemler_[i].no == no) return static_cast<qsizetype>(i);
    }
    return std::nullopt;
}

// Keeps the order of kalemler_. miktarSinirHatasi replaces a row by index and girdi pairs rows
// with their details by position, so no row may be skipped here.
std::vector<SepetSatiri> SepetDurumu::satirlar() const {
    std::vector<SepetSatiri> s;
    s.reserve(kalemler_.size());
    for (const SepetKalemi& k : kalemler_) {
        s.push_back({k.miktar, k.birimFiyat, k.iskonto, k.kdvOrani, k.vergiler});
    }
    return s;
}

std::optional<QString> SepetDurumu::sinirHatasi(const std::vector<SepetSatiri>& satirlar) const {
    try {
        const SatisOzeti o = satisOzeti(satirlar, genelIskonto_, false, false, QStringLiteral("0"));
        return satisSinirHatasi(satirlar, o.sepet);
    } catch (const HesapHatasi&) {
    } catch (const BicimHatasi&) {
    }
    return std::nullopt;
}

std::optional<QString> SepetDurumu::miktarSinirHatasi(qsizetype indeks,
                                                      const QString& metin) const {
    if (indeks < 0 || indeks >= static_cast<qsizetype>(kalemler_.size())) return std::nullopt;
    const auto miktar = miktarOku(metin);
    // An unreadable quantity is not a limit problem; miktarUygula reports it with kMiktarHatasi.
    if (!miktar) return std::nullopt;
    // Dev bir miktar hesaba hiç girmeden reddedilir.
    if (!okunabilirTutar(Dec(*miktar))) return kMiktarCokBuyuk;
    std::vector<SepetSatiri> s = satirlar();
    s[static_cast<size_t>(indeks)].quantity = *miktar;
    return sinirHatasi(s);
}

std::optional<QString> SepetDurumu::yeniSatirSinirHatasi(const QString& birimFiyat) const {
    const auto fiyat = girisTutari(birimFiyat, 2);
    if (!fiyat) return std::nullopt;
    if (!okunabilirTutar(Dec(*fiyat))) return kSatisTutariCokBuyuk;
    std::vector<SepetSatiri> s = satirlar();
    // The trial row counts as one piece at rate 0, because only the price is known here.
    s.push_back({QStringLiteral("1"), Dec::money(Dec(*fiyat)), std::nullopt, QStringLiteral("0"),
                 DigerVergiler::yok()});
    return sinirHatasi(s);
}

// The customer's own list comes before the default one. With price lists switched off neither is
// used, so changing the customer leaves prices alone.
std::optional<std::int64_t> SepetDurumu::gecerliListe() const {
    if (!okuma_->fiyatListeleriAcik()) return std::nullopt;
    if (cari_ && cari_->fiyatListesiId) return cari_->fiyatListesiId;
    return varsayilanListe_ ? varsayilanListe_() : std::nullopt;
}

SatisOzeti SepetDurumu::ozetle(bool muaf, bool tumuNakit, const QString& yuvarlama) const {
    return satisOzeti(satirlar(), genelIskonto_, muaf, tumuNakit, yuvarlama);
}

// satirlar and satirBilgileri are parallel: entry i of both describes row i. A row is identified
// either by urunId or, without a product, by its description. Customer, payments and the other
// sale details are taken from g, not from the basket's cari_.
SatisGirdisi SepetDurumu::girdi(const SepetGirdisi& g) const {
    SatisGirdisi s;
    s.satirlar = satirlar();
    s.satirBilgileri.reserve(kalemler_.size());
    for (const SepetKalemi& k : kalemler_) {
        SatisSatirBilgisi b;
        if (k.urun) b.urunId = k.urun->id;
        b.birim = k.birim;
        b.elleFiyat = k.elle;
        if (!k.urun) b.aciklama = k.ad;
        s.satirBilgileri.push_back(std::move(b));
    }
    s.belgeIskontosu = genelIskonto_;
    s.odemeler = g.odemeler;
    s.satisTuru = g.satisTuru;
    s.cariId = g.cariId;
    s.cariClientUuid = g.cariClientUuid;
    s.faturaIstendi = g.faturaIstendi;
    s.irsaliyeNo = g.irsaliyeNo;
    s.kasaId = g.kasaId;
    s.sesKaydi = g.sesKaydi;
    return s;
}

}  // namespace lorbek
