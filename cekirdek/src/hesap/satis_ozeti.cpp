/*
 * Turns a gross-priced cart into a document with net lines whose payable amount matches the cart
 * total within a small tolerance. satirlariKur derives net unit prices, line discounts and a first
 * net document discount; uydur then shifts that discount by kuruş until the document fits.
 * satisOzeti runs the whole path after PosCartMath::totals and keeps the calculation of the
 * accepted candidate. PosDocumentBuilder offers the same steps separately on text lines, where fit
 * returns only the discount.
 */
#include "hesap/satis_ozeti.h"

#include <functional>

#include "hatalar.h"
#include "hesap/belge_hazirligi.h"
#include "hesap/hesap_hatasi.h"

namespace lorbek {

// Settles against the total already in the summary. Cash rounding was decided when that total was
// computed, so the parts given here do not change it.
OdemeDurumu SatisOzeti::odemeDurumu(const std::vector<Odeme>& parcalar) const {
    return PosCartMath::settle(sepet.total, parcalar);
}

// Yields 0, -1, 1, -2, 2 and so on to 25. uydur takes the first fit, so this order prefers the
// smallest shift and, at equal distance, the lower discount.
const std::vector<int>& PosDocumentBuilder::offsets() {
    static const std::vector<int> kaymalar = [] {
        std::vector<int> k{0};
        for (int i = 1; i <= 25; ++i) {
            k.push_back(-i);
            k.push_back(i);
        }
        return k;
    }();
    return kaymalar;
}

namespace {

// Belge satırlarını kurar; okunmus verilirse satırların metin hali yerine Dec halini doldurur.
BelgeSatirlari satirlariKur(const std::vector<SepetSatiri>& satirlar, const SepetToplami& toplamlar,
                            const Dec& brutBelgeIskontosu, bool muaf,
                            std::vector<OkunmusSatir>* okunmus) {
    // Totals are matched to lines by index below, so the two lists must have the same length and
    // order.
    if (toplamlar.lines.size() != satirlar.size()) {
        throw ArgumanHatasi(QStringLiteral("toplamlar"), QVariant(),
                            QStringLiteral("Sepet toplamları satırlarla uyuşmuyor."));
    }
    BelgeSatirlari b;
    if (okunmus) {
        okunmus->reserve(satirlar.size());
    } else {
        b.satirlar.reserve(satirlar.size());
    }
    Dec netToplam, brutToplam;
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const SepetSatiri& s = satirlar[i];
        // An exempt sale drops KDV and the other taxes together, so the net search then works with
        // no tax at all.
        const Dec kdvOrani = muaf ? Dec() : Dec(s.vatRate);
        const Vergi vergi = Vergi::oku(muaf ? DigerVergiler::yok() : s.digerVergiler);
        const Dec q = GrossPrice::quantity(s.quantity);

        // GrossPrice::net ile aynı: birim fiyat, satırın brütünün netinden.
        const Dec satirBrut = Dec::round2(q.multipliedBy(Dec(s.unitGross)));
        const Dec satirNet = GrossPrice::netSubtotalDec(satirBrut, kdvOrani, q, vergi);
        Dec u = satirNet.dividedBy(q, 4, Yuvarlama::halfUp);
        const Dec miktar(s.quantity);
        Dec L = Dec::round2(miktar.multipliedBy(u));
        // The gross left after the line discount is converted to its own net target o, while the
        // unit price above comes from the undiscounted gross.
        const Dec mBrut = Dec(toplamlar.lines[i].gross).minus(Dec(toplamlar.lines[i].discount));
        // İskontosuz satırda aynı brütün aramasını yinelemeye gerek yok.
        const Dec o = mBrut.compareTo(satirBrut) == 0
                          ? satirNet
                          : GrossPrice::netSubtotalDec(mBrut, kdvOrani, q, vergi);
        // Birim fiyat 4 ondalığa inince satır neti eksik kalıyorsa fiyat yukarı alınır, fazlası
        // satır iskontosu olur.
        if (L.isLessThan(o)) {
            // 300 units at 10.00 with KDV 0.20 have a net of 2500.00, but 8.3333 × 300 is only
            // 2499.99. Rounding the price up to 8.3334 gives 2500.02, and the extra 0.02 becomes
            // line discount.
            u = o.dividedBy(q, 4, Yuvarlama::up);
            L = Dec::round2(q.multipliedBy(u));
        }
        const Dec satirIskontosu = L.isGreaterThan(o) ? L.minus(o) : Dec::parcalardan(0, 2);
        netToplam = netToplam.plus(Dec::min(L, o));
        brutToplam = brutToplam.plus(mBrut);
        // These indexes set how many kuruş of difference uydur tolerates; lines without KDV or
        // without a net amount do not widen it.
        if (kdvOrani.isPositive() && o.isPositive()) b.kdvliSatirlar.push_back(i);

        const Dec otvBirim = vergi.otvUnitAmount.toScale(4, Yuvarlama::halfUp);
        if (okunmus) {
            // Özet yalnız okunmuş satırları kullanır; metin satırlar gerekmez.
            okunmus->push_back(OkunmusSatir{miktar, u, satirIskontosu, kdvOrani, vergi.otvRate,
                                            otvBirim, vergi.oivRate, vergi.accommodationRate,
                                            vergi.otvMode});
            continue;
        }
        LineInput g;
        g.quantity = s.quantity;
        g.unitPrice = u.toString();
        g.vatRate = muaf ? QStringLiteral("0") : s.vatRate;
        g.discountAmount = Dec::money(satirIskontosu);
        g.otvMode = vergi.otvMode;
        g.otvRate = vergi.otvRate.toString();
        g.otvUnitAmount = otvBirim.toString();
        g.oivRate = vergi.oivRate.toString();
        g.accommodationRate = vergi.accommodationRate.toString();
        b.satirlar.push_back(std::move(g));
    }

    Dec ilk = Dec::parcalardan(0, 2);
    // The sale discount is gross, so it is scaled by the net-to-gross ratio: 12.00 off a gross of
    // 120.00 with net 100.00 starts at 10.00. The positive gross test avoids dividing by zero, and
    // the cap keeps the discount within the net.
    if (!brutBelgeIskontosu.isZero() && brutToplam.isPositive()) {
        ilk = Dec::min(
            brutBelgeIskontosu.multipliedBy(netToplam).dividedBy(brutToplam, 2, Yuvarlama::halfUp),
            netToplam);
    }
    b.ilkIskonto = Dec::money(ilk);
    return b;
}

// Uyan ilk adayın iskontosu; hazirlik o adayın hesabıyla kalır. Hazırlık ilk negatif olmayan
// adayda kurulur.
std::optional<QString> uydur(const std::function<BelgeHazirligi()>& hazirla,
                             std::optional<BelgeHazirligi>& hazirlik, const Dec& ilkIskonto,
                             const Dec& sepetToplami,
                             const std::vector<std::size_t>& kdvliSatirlar) {
    static const Dec kurus("0.01");
    for (const int k : PosDocumentBuilder::offsets()) {
        const Dec aday = ilkIskonto.plus(kurus.multipliedBy(k));
        // A discount cannot go below zero, so a start of 0.00 is only ever shifted upwards.
        if (aday.isNegative()) continue;
        if (!hazirlik) {
            try {
                // hazirla runs at most once, because success fills hazirlik and a HesapHatasi ends
                // the search. satisOzeti depends on this, since its callback moves the rows away.
                hazirlik.emplace(hazirla());
            } catch (const HesapHatasi&) {
                return std::nullopt;  // satır reddi iskontoya bağlı değil: hiçbir aday geçmez
            }
        }
        // The candidate is calculated from the same text that is returned, so the caller's
        // discount reproduces the tested result.
        const QString metin = Dec::money(aday);
        try {
            hazirlik->hesapla(Dec(metin));
        } catch (const HesapHatasi&) {
            // This refusal can depend on the discount, so the next candidate still gets its
            // chance.
            continue;
        }
        const Dec fark = hazirlik->odenecek().minus(sepetToplami);
        long long pay = static_cast<long long>(kdvliSatirlar.size());
        if (fark.isPositive()) {
            // A document above the cart total is allowed one kuruş only for lines where kdvVar
            // holds under this candidate; one below it is allowed a kuruş per listed line. With
            // three listed lines, 99.97 fits a total of 100.00, but 100.03 needs all three to
            // hold. With none listed, the amounts must be equal.
            pay = 0;
            for (const std::size_t i : kdvliSatirlar) {
                if (hazirlik->kdvVar(i)) ++pay;
            }
        }
        if (fark.abs().isLessThanOrEqualTo(kurus.multipliedBy(pay))) return metin;
    }
    return std::nullopt;
}

}  // namespace

BelgeSatirlari PosDocumentBuilder::lines(const std::vector<SepetSatiri>& satirlar,
                                         const SepetToplami& toplamlar,
                                         const Dec& brutBelgeIskontosu, bool muaf) {
    // The null pointer selects text lines; satisOzeti passes a vector instead and gets no text
    // lines in the result.
    return satirlariKur(satirlar, toplamlar, brutBelgeIskontosu, muaf, nullptr);
}

std::optional<QString> PosDocumentBuilder::fit(const std::vector<LineInput>& satirlar,
                                               const Dec& ilkIskonto, const Dec& sepetToplami,
                                               const std::vector<std::size_t>& kdvliSatirlar) {
    std::optional<BelgeHazirligi> hazirlik;
    return uydur([&] { return BelgeHazirligi(satirlar); }, hazirlik, ilkIskonto, sepetToplami,
                 kdvliSatirlar);
}

DocumentTotals PosDocumentBuilder::onizleme(const std::vector<LineInput>& satirlar,
                                            const Dec& belgeIskontosu) {
    return DocumentCalculator().calculate(satirlar, belgeIskontosu);
}

SatisOzeti satisOzeti(const std::vector<SepetSatiri>& satirlar,
                      const IskontoHaritasi& satisIskontosu, bool muaf, bool tumuNakit,
                      const QString& yuvarlamaAdimi) {
    SepetToplami sepet = PosCartMath::totals(satirlar, satisIskontosu, yuvarlamaAdimi, tumuNakit);
    const Dec toplam(sepet.total);
    if (!toplam.isPositive()) {
        throw HesapHatasi(QStringLiteral("Satış tutarı sıfırdan büyük olmalı."));
    }
    // Cash rounding is folded into the document discount, so the payable amount is compared with
    // the rounded cart total: 5.00 discount and 0.03 rounding become 5.03.
    const Dec brutIskonto = Dec::round2(Dec(sepet.documentDiscount).plus(Dec(sepet.rounding)));
    std::vector<OkunmusSatir> okunmus;
    const BelgeSatirlari b = satirlariKur(satirlar, sepet, brutIskonto, muaf, &okunmus);
    // Uyan adayın hesabı belgenin kendisidir; aynı satırlar ve iskontoyla yeniden hesaplamak
    // aynı sonucu verir.
    std::optional<BelgeHazirligi> hazirlik;
    const std::optional<QString> iskonto =
        uydur([&] { return BelgeHazirligi(std::move(okunmus)); }, hazirlik, Dec(b.ilkIskonto),
              toplam, b.kdvliSatirlar);
    if (!iskonto) throw HesapHatasi(QStringLiteral("Toplam korunamadı; iskontoyu değiştirin."));
    // hazirlik holds a value here, because uydur returns a discount only after filling it.
    return SatisOzeti{std::move(sepet), hazirlik->belge()};
}

}  // namespace lorbek
