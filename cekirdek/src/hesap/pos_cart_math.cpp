/*
 * Computes a till cart from gross prices and checks how it is paid. totals takes each line's gross
 * and discount, applies the sale discount to what remains, and then subtracts cash rounding if the
 * whole payment is cash. discount serves both levels and signals refusals by throwing HesapHatasi,
 * whereas settle reports refusals in its result. Amounts leave these functions as text, and later
 * steps read that text back, so they work with the same rounded figures that are shown.
 */
#include "hesap/pos_cart_math.h"

#include "hesap/hesap_hatasi.h"

namespace lorbek {

namespace {

std::string sepetTutarMetni(const QString& s) {
    return utf8(s);
}

// totals recognises this refusal by comparing message text, so discount and totals must both take
// it from here.
const QString& satirAsimi() {
    static const QString s = QStringLiteral("İskonto satır tutarını aşamaz.");
    return s;
}

OdemeDurumu odemeHatasi(const char* ileti) {
    const QString sifir = QStringLiteral("0.00");
    return OdemeDurumu{sifir, sifir, sifir, sifir, QString::fromUtf8(ileti)};
}

}  // namespace

SiraliJson SepetSatirToplami::toJson() const {
    return SiraliJson{{"gross", sepetTutarMetni(gross)},
                      {"discount", sepetTutarMetni(discount)},
                      {"net", sepetTutarMetni(net)}};
}

SiraliJson SepetToplami::toJson() const {
    // Starting from an explicit array keeps "lines" an array even for an empty cart.
    SiraliJson satirlar = SiraliJson::array();
    for (const SepetSatirToplami& s : lines) satirlar.push_back(s.toJson());
    return SiraliJson{{"lines", std::move(satirlar)},
                      {"subtotal", sepetTutarMetni(subtotal)},
                      {"line_discount", sepetTutarMetni(lineDiscount)},
                      {"document_discount", sepetTutarMetni(documentDiscount)},
                      {"rounding", sepetTutarMetni(rounding)},
                      {"total", sepetTutarMetni(total)},
                      {"discount_share", sepetTutarMetni(discountShare)}};
}

SiraliJson OdemeDurumu::toJson() const {
    // The "error" key is written in both cases, as null when the payment was accepted.
    return SiraliJson{{"paid", sepetTutarMetni(paid)},
                      {"cash", sepetTutarMetni(cash)},
                      {"change", sepetTutarMetni(change)},
                      {"credit", sepetTutarMetni(credit)},
                      {"error", error ? SiraliJson(sepetTutarMetni(*error)) : SiraliJson(nullptr)}};
}

QString PosCartMath::lineGross(const Dec& miktar, const Dec& birimBrut) {
    return Dec::money(miktar.multipliedBy(birimBrut));
}

// An absent or empty value means no discount and is settled before the type is looked at, so a
// half-filled map does not fail. After that, a value that is no number or a type other than "rate"
// and "amount" is refused. A rate is a fraction: 0.10 on 50.00 gives 5.00.
QString PosCartMath::discount(const Dec& tutar, const IskontoHaritasi& harita) {
    const QString yok = QStringLiteral("0.00");
    if (!harita || !harita->is_object()) return yok;
    const auto deger = harita->find("value");
    if (deger == harita->end() || deger->is_null()) return yok;
    if (deger->is_string() && deger->get_ref<const std::string&>().empty()) return yok;

    const auto tur = harita->find("type");
    const bool oran = tur != harita->end() && *tur == "rate";
    const bool miktar = tur != harita->end() && *tur == "amount";
    if (!sayiMi(*deger) || !(oran || miktar))
        throw HesapHatasi(QStringLiteral("Geçersiz iskonto."));

    const Dec v(*deger);
    // A negative value gets the same message as one that is too large, so totals rewords it in the
    // same way for the sale discount.
    if (v.isNegative()) throw HesapHatasi(satirAsimi());
    if (oran) {
        if (v.isGreaterThan(Dec::one())) throw HesapHatasi(satirAsimi());
        return Dec::money(tutar.multipliedBy(v));
    }
    // Rounding comes before the limit check, so 10.004 against 10.00 is accepted as 10.00.
    const Dec d = Dec::round2(v);
    if (d.isGreaterThan(tutar)) throw HesapHatasi(satirAsimi());
    return d.toString();
}

QString PosCartMath::cashRounding(const Dec& tutar, const QString& adim) {
    const QString yok = QStringLiteral("0.00");
    if (adim == u"none" || !sayiMi(adim)) return yok;
    const Dec s(adim);
    if (!s.isPositive()) return yok;
    const Dec a = Dec::round2(tutar);
    if (!a.isPositive()) return yok;
    // Dividing down to a whole count of steps keeps the result from being negative. For 12.38 and
    // step 0.05 the count is 247, which covers 12.35, and 0.03 is returned.
    const Dec n = a.dividedBy(s, 0, Yuvarlama::down);
    return Dec::money(a.minus(n.multipliedBy(s)));
}

// With one line of 2 × 50.00, a 0.10 line rate and a 5.00 sale discount, the line nets 90.00, the
// total without rounding is 85.00 and the discount share is 15.00 / 100.00 = 0.150000.
SepetToplami PosCartMath::totals(const std::vector<SepetSatiri>& satirlar,
                                 const IskontoHaritasi& satisIskontosu,
                                 const QString& yuvarlamaAdimi, bool tumuNakit) {
    SepetToplami t;
    t.lines.reserve(satirlar.size());
    Dec araToplam = Dec::parcalardan(0, 2), satirIskontosu = Dec::parcalardan(0, 2);
    for (const SepetSatiri& s : satirlar) {
        const Dec brut = Dec::round2(Dec(s.quantity).multipliedBy(Dec(s.unitGross)));
        const QString iskontoMetni = discount(brut, s.discount);
        const Dec iskonto(iskontoMetni);
        t.lines.push_back(
            SepetSatirToplami{brut.toString(), iskontoMetni, Dec::money(brut.minus(iskonto))});
        araToplam = araToplam.plus(brut);
        satirIskontosu = satirIskontosu.plus(iskonto);
    }

    const Dec satirSonrasi = araToplam.minus(satirIskontosu);
    Dec satisIskontosuTutari;
    // Only the sale discount is inside the try, so line refusals from the loop above keep their
    // line wording. Other refusals, such as an invalid type, pass through unchanged.
    try {
        satisIskontosuTutari = Dec(discount(satirSonrasi, satisIskontosu));
    } catch (const HesapHatasi& h) {
        if (h.mesaj() == satirAsimi()) {
            throw HesapHatasi(QStringLiteral("Genel iskonto satış tutarını aşamaz."));
        }
        throw;
    }
    const Dec satisSonrasi = satirSonrasi.minus(satisIskontosuTutari);
    const Dec yuvarlama = tumuNakit ? Dec(cashRounding(satisSonrasi, yuvarlamaAdimi)) : Dec();

    const Dec iskontolar = satirIskontosu.plus(satisIskontosuTutari);
    // A cart with zero gross has no share to divide out, so it gets zero at the same six decimals.
    // Cash rounding is not counted as a discount here.
    const Dec pay = araToplam.isZero() ? Dec::parcalardan(0, 6)
                                       : iskontolar.dividedBy(araToplam, 6, Yuvarlama::halfUp);

    t.subtotal = Dec::money(araToplam);
    t.lineDiscount = Dec::money(satirIskontosu);
    t.documentDiscount = Dec::money(satisIskontosuTutari);
    t.rounding = Dec::money(yuvarlama);
    t.total = Dec::money(satisSonrasi.minus(yuvarlama));
    t.discountShare = pay.toString();
    return t;
}

// For a total of 100.00 paid with 40.00 cash, 50.00 tendered, and 60.00 credit, the result is paid
// 40.00, change 10.00 and credit 60.00. Credit counts towards covering the total but not as paid.
OdemeDurumu PosCartMath::settle(const Dec& satisToplami, const std::vector<Odeme>& parcalar) {
    Dec nakit, kart, havale, veresiye, alinan;
    for (const Odeme& p : parcalar) {
        Dec* toplam = nullptr;
        if (p.method == u"cash") {
            toplam = &nakit;
        } else if (p.method == u"card") {
            toplam = &kart;
        } else if (p.method == u"transfer") {
            toplam = &havale;
        } else if (p.method == u"credit") {
            toplam = &veresiye;
        }
        // The number check precedes the Dec conversion, so an unreadable amount becomes an error
        // result instead of an exception.
        if (toplam == nullptr || !sayiMi(p.amount)) return odemeHatasi("Geçersiz ödeme.");
        const Dec a = Dec::round2(Dec(p.amount));
        if (!a.isPositive()) return odemeHatasi("Ödeme tutarı sıfırdan büyük olmalı.");
        if (!p.tendered || p.tendered->isEmpty()) {
            // Cash without a tendered amount counts as exact money. Together with the minimum
            // check below, this keeps the change from going negative.
            if (toplam == &nakit) alinan = alinan.plus(a);
        } else {
            if (toplam != &nakit) return odemeHatasi("Alınan tutar yalnız nakit ödemede girilir.");
            if (!sayiMi(*p.tendered) || Dec::round2(Dec(*p.tendered)).isLessThan(a)) {
                return odemeHatasi("Alınan tutar ödeme tutarından az olamaz.");
            }
            alinan = alinan.plus(Dec::round2(Dec(*p.tendered)));
        }
        *toplam = toplam->plus(a);
    }
    const Dec T = Dec::round2(satisToplami);
    // Parts are positive, so an excess here would also fail the equality check; testing it first
    // gives the more specific message.
    if (kart.plus(havale).isGreaterThan(T)) return odemeHatasi("Kart/havale tutarı kalanı aşamaz.");
    if (nakit.plus(kart).plus(havale).plus(veresiye).compareTo(T) != 0) {
        return odemeHatasi("Ödemeler toplamı satış tutarına eşit olmalı.");
    }
    return OdemeDurumu{Dec::money(T.minus(veresiye)), Dec::money(nakit),
                       Dec::money(alinan.minus(nakit)), Dec::money(veresiye), std::nullopt};
}

bool PosCartMath::allCash(const std::vector<Odeme>& parcalar) {
    // The loop alone would answer true for an empty list.
    if (parcalar.empty()) return false;
    for (const Odeme& p : parcalar) {
        if (p.method != u"cash") return false;
    }
    return true;
}

}  // namespace lorbek
