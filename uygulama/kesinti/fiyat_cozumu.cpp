/*
 * Works out the gross TRY price of one product in a chosen unit, together with the VAT rate, the
 * other taxes and the unit factor that belong to it. fiyatCoz first resolves the unit against the
 * product's JSON, then looks for a price in the requested price list, and falls back to the
 * product card when the list gives none. Whichever source supplies the price also supplies its
 * currency and its VAT-included flag, so the three must be taken together. Unit names are compared
 * through adAnahtari throughout. Nothing is cached or shared between calls.
 */
#include "kesinti/fiyat_cozumu.h"

#include "kesinti/okuma_degerleri.h"
#include "metin/turkce.h"

namespace lorbek {

namespace {

const QString kTry = QStringLiteral("TRY");
const QString kBir = QStringLiteral("1");

// Birimin çözümü: temel birim mi, ek birim kaydı (varsa) ve çarpan.
struct BirimCozumu {
    bool temel = true;
    const Json* kayit = nullptr;
    QString carpan = kBir;
};

QString tur(const UrunOzeti& u) {
    return okuma::metin(u.veri, "type").value_or(QStringLiteral("product"));
}

QString temelBirim(const UrunOzeti& u) {
    return okuma::metin(u.veri, "unit").value_or(QString());
}

// An empty name, a product type other than "product", or the base unit's own name gives the base
// unit with factor 1. Any other name sets temel to false, even if no record matches; kayit is then
// null and the factor stays 1. kayit points into u.veri, so the result must not outlive the
// product.
BirimCozumu birimCozumu(const UrunOzeti& u, const QString& birimAdi) {
    BirimCozumu c;
    const QString anahtar = adAnahtari(birimAdi);
    if (birimAdi.trimmed().isEmpty() || tur(u) != u"product" ||
        anahtar == adAnahtari(temelBirim(u))) {
        return c;
    }
    c.temel = false;
    if (const Json* birimler = okuma::liste(u.veri, "units")) {
        for (const Json& b : *birimler) {
            if (!b.is_object()) continue;
            if (adAnahtari(okuma::metin(b, "unit").value_or(QString())) == anahtar) {
                c.kayit = &b;
                break;
            }
        }
    }
    if (c.kayit) {
        const Json* carpan = okuma::alan(*c.kayit, "factor");
        if (carpan && !carpan->is_null() && sayiMi(*carpan)) {
            const Dec d(*carpan);
            // Only a positive factor replaces the default of 1; a factor of 12 is stored as
            // 12.000000.
            if (d.isPositive()) c.carpan = d.toScale(6, Yuvarlama::halfUp).toString();
        }
    }
    return c;
}

bool birdenFarkli(const QString& carpan) {
    // Compares values, not texts, so that 1.000000 counts as the same factor as 1.
    return Dec(carpan).compareTo(Dec::one()) != 0;
}

// Verideki vergiler; birim başına ÖTV tutarı çarpanla büyür, oranlar değişmez.
DigerVergiler birimliVergiler(const UrunOzeti& u, const QString& carpan) {
    DigerVergiler v;
    const auto kip = okuma::metinIse(u.veri, "otv_mode");
    if (kip == u"rate") {
        v.otvMode = OtvMode::rate;
    } else if (kip == u"unit") {
        v.otvMode = OtvMode::unit;
    }
    v.otvRate = okuma::metinBicimi(u.veri, "otv_rate").value_or(QStringLiteral("0"));
    v.otvUnitAmount = okuma::metinBicimi(u.veri, "otv_unit_amount").value_or(QStringLiteral("0"));
    v.oivRate = okuma::metinBicimi(u.veri, "oiv_rate").value_or(QStringLiteral("0"));
    v.accommodationRate =
        okuma::metinBicimi(u.veri, "accommodation_rate").value_or(QStringLiteral("0"));
    // Sayı olmayan tutar olduğu gibi kalır: hesaplayıcı onu sıfır okur.
    if (v.otvMode == OtvMode::unit && birdenFarkli(carpan) && sayiMi(v.otvUnitAmount)) {
        // A tax of 0.50 per base unit with a factor of 12 becomes 6.0000 for the larger unit.
        v.otvUnitAmount =
            Dec(v.otvUnitAmount).multipliedBy(Dec(carpan)).toScale(4, Yuvarlama::halfUp).toString();
    }
    return v;
}

QString carp(const QString& fiyat, const QString& carpan) {
    // Keeps four decimals, rounded half up, so rounding to money happens only at the end: 2.5
    // times 12 gives 30.0000.
    return Dec(fiyat).multipliedBy(Dec(carpan)).toScale(4, Yuvarlama::halfUp).toString();
}

}  // namespace

QString adAnahtari(QStringView metin) {
    QString s = metin.toString().simplified();
    s.replace(QChar(0x0130), u'i').replace(u'I', u'i').replace(QChar(0x0131), u'i');
    return turkceKucuk(s);
}

// A missing or non-numeric id is rejected with an exception, but the id itself is not stored in
// the result; fiyatCoz finds lists by their map key.
FiyatListesi FiyatListesi::json(const Json& j) {
    const Json* id = okuma::alan(j, "id");
    if (!id || !id->is_number()) {
        throw DegerTuruHatasi(QStringLiteral("fiyat_listesi.id"), QStringLiteral("sayı"));
    }
    FiyatListesi l;
    l.ad = okuma::metin(j, "name").value_or(QString());
    l.kdvDahil = okuma::dogru(j, "includes_vat");
    l.paraBirimi = okuma::metin(j, "currency_code").value_or(kTry);
    l.baslangic = okuma::metin(j, "valid_from");
    l.bitis = okuma::metin(j, "valid_until");
    l.etkin = !okuma::yanlis(j, "is_active");
    return l;
}

// Both end days are valid and a missing end leaves that side open. The comparison is textual, so
// gun must have the same year-month-day form as the stored dates.
bool FiyatListesi::gecerli(const QString& gun) const {
    return etkin && (!baslangic || *baslangic <= gun) && (!bitis || *bitis >= gun);
}

// Returns nothing if the chosen price is not in TRY or the gross amount is not positive. uyari is
// set only when the requested list exists but is not valid on that day; an unknown list id falls
// back to the card price without a warning.
std::optional<UrunFiyati> fiyatCoz(const UrunOzeti& urun, const std::optional<QString>& birim,
                                   const QString& gun, std::optional<std::int64_t> fiyatListesiId,
                                   const std::map<std::int64_t, FiyatListesi>& listeler) {
    const QString fiyatlanan = birim && !birim->trimmed().isEmpty() ? *birim : temelBirim(urun);
    const BirimCozumu bc = birimCozumu(urun, fiyatlanan);
    const QString kdv =
        okuma::metinBicimi(urun.veri, "vat_rate").value_or(QStringLiteral("0.2000"));
    const DigerVergiler vergiler = birimliVergiler(urun, bc.carpan);

    std::optional<QString> uyari;
    std::optional<QString> fiyat;
    bool kdvDahil = false;
    QString paraBirimi;

    // Liste fiyatı: yalnız liste istendiyse ve ürün etkinse.
    if (fiyatListesiId && !okuma::yanlis(urun.veri, "is_active")) {
        const auto l = listeler.find(*fiyatListesiId);
        if (l != listeler.end()) {
            const FiyatListesi& liste = l->second;
            if (!liste.gecerli(gun)) {
                uyari = liste.ad + QStringLiteral(" listesi geçerli değil, kart fiyatı");
            } else {
                std::vector<const Json*> adaylar;
                if (const Json* fiyatlar = okuma::liste(urun.veri, "prices")) {
                    for (const Json& f : *fiyatlar) {
                        if (!f.is_object()) continue;
                        if (okuma::tamsayi(f, "price_list_id") == *fiyatListesiId) {
                            adaylar.push_back(&f);
                        }
                    }
                }
                // The base unit is represented by an empty key, which matches price rows that name
                // no unit.
                const std::optional<QString> istenen =
                    bc.temel ? std::nullopt : std::optional<QString>(adAnahtari(fiyatlanan));
                for (const Json* f : adaylar) {
                    const auto b = okuma::metin(*f, "unit");
                    const std::optional<QString> anahtar =
                        b ? std::optional<QString>(adAnahtari(*b)) : std::nullopt;
                    if (anahtar == istenen) {
                        // A matching row without a price yields 0, which still counts as found.
                        // The card price is then not tried, and the positive check at the end
                        // returns nothing.
                        fiyat = okuma::metinBicimi(*f, "price").value_or(QStringLiteral("0"));
                        break;
                    }
                }
                // Ek birimin kendi fiyatı yoksa listenin temel birim fiyatı çarpanla.
                if (!fiyat && !bc.temel) {
                    for (const Json* f : adaylar) {
                        if (okuma::metin(*f, "unit")) continue;
                        // With a base price of 10 in the list and a factor of 12, the unit costs
                        // 120.0000.
                        fiyat = carp(okuma::metinBicimi(*f, "price").value_or(QStringLiteral("0")),
                                     bc.carpan);
                        break;
                    }
                }
                if (fiyat) {
                    kdvDahil = liste.kdvDahil;
                    paraBirimi = liste.paraBirimi;
                }
            }
        }
    }

    // Kart fiyatı.
    if (!fiyat) {
        kdvDahil = okuma::dogru(urun.veri, "sale_price_includes_vat");
        paraBirimi = okuma::metin(urun.veri, "currency_code").value_or(QString());
        if (paraBirimi.isEmpty()) paraBirimi = kTry;
        const auto birimFiyati =
            bc.kayit ? okuma::metinBicimi(*bc.kayit, "sale_price") : std::nullopt;
        if (birimFiyati) {
            // The unit's own card price is already for that unit, so it is not multiplied; only
            // the base sale price below is scaled by the factor.
            fiyat = *birimFiyati;
        } else {
            fiyat = okuma::metinBicimi(urun.veri, "sale_price").value_or(QStringLiteral("0"));
            if (!bc.temel) fiyat = carp(*fiyat, bc.carpan);
        }
    }

    // A list price in another currency ends here as well; there is no second attempt with the card
    // price.
    if (paraBirimi != kTry) return std::nullopt;

    // A VAT-included price is only rounded to money, while a net price goes through the breakdown,
    // which adds VAT and the other taxes.
    const QString brut = kdvDahil ? Dec::money(Dec(*fiyat))
                                  : GrossPrice::breakdown(Dec(*fiyat), Dec(kdv), vergiler).toplam;
    if (!Dec(brut).isPositive()) return std::nullopt;
    return UrunFiyati{brut, kdv, fiyatlanan, bc.carpan, uyari, vergiler};
}

// Resolves the unit the same way as fiyatCoz, so for the same product and unit both give the same
// taxes, but this works even where no price can be found.
DigerVergiler digerVergilerCoz(const UrunOzeti& urun, const std::optional<QString>& birim) {
    const QString ad = birim && !birim->trimmed().isEmpty() ? *birim : temelBirim(urun);
    return birimliVergiler(urun, birimCozumu(urun, ad).carpan);
}

}  // namespace lorbek
