/*
 * Computes a document's line amounts, taxes and totals, rounded to two decimals. The constructors
 * check the lines, work out their nets and fix the order for leftover kuruş. hesapla then spreads
 * a document discount over the nets and computes taxes and totals, and belge formats what hesapla
 * left in the members, so it needs a hesapla that finished. Results are rewritten on each hesapla,
 * so one object can serve several discounts, while tax rates are read once, on the first call
 * whose discount is accepted.
 */
#include "hesap/belge_hazirligi.h"

#include <algorithm>
#include <numeric>

#include "hesap/hesap_hatasi.h"

namespace lorbek {

namespace {

const Dec& sifir2() {
    static const Dec s = Dec::parcalardan(0, 2);
    return s;
}

}  // namespace

// Keeps a pointer to the caller's vector. vergileriHazirla reads the tax fields through it during
// a later hesapla, so the vector must stay alive and unchanged until then.
BelgeHazirligi::BelgeHazirligi(const std::vector<LineInput>& satirlar) : girdiler_(&satirlar) {
    satirlar_.reserve(satirlar.size());
    netler_.reserve(satirlar.size());
    for (const LineInput& s : satirlar) {
        OkunmusSatir o;
        o.quantity = Dec(s.quantity);
        o.unitPrice = Dec(s.unitPrice);
        denetle(o);
        o.discountAmount = Dec(s.discountAmount);
        o.otvMode = s.otvMode;
        netEkle(std::move(o));
    }
    siraHazirla();
}

// These lines already carry their tax fields, so girdiler_ is not set and vergileriHazirla uses
// the values in satirlar_.
BelgeHazirligi::BelgeHazirligi(std::vector<OkunmusSatir> satirlar) {
    satirlar_.reserve(satirlar.size());
    netler_.reserve(satirlar.size());
    for (OkunmusSatir& o : satirlar) {
        denetle(o);
        netEkle(std::move(o));
    }
    siraHazirla();
}

void BelgeHazirligi::denetle(const OkunmusSatir& o) {
    if (o.quantity.isNegative() || o.unitPrice.isNegative()) {
        throw HesapHatasi(QStringLiteral("Miktar ve birim fiyat negatif olamaz."));
    }
}

// Gross and discount are each rounded before they are compared and subtracted: 2 × 50.00 with a
// 10.00 discount gives net 90.00. A discount equal to the gross is accepted and gives net zero.
// netler_ and satirlar_ grow together, so one index means the same line in both.
void BelgeHazirligi::netEkle(OkunmusSatir o) {
    const Dec brut = Dec::round2(o.quantity.multipliedBy(o.unitPrice));
    o.discountAmount = Dec::round2(o.discountAmount);
    if (o.discountAmount.isNegative() || o.discountAmount.isGreaterThan(brut)) {
        throw HesapHatasi(
            QStringLiteral("Satır iskonto tutarı 0 ile satır tutarı arasında olmalı."));
    }
    netler_.push_back(brut.minus(o.discountAmount));
    netToplam_ = netToplam_.plus(netler_.back());
    satirlar_.push_back(std::move(o));
}

// Artan kuruşların dağıtım sırası: büyük net önce, eşitlikte öndeki satır.
void BelgeHazirligi::siraHazirla() {
    kalanSirasi_.resize(netler_.size());
    std::iota(kalanSirasi_.begin(), kalanSirasi_.end(), size_t{0});
    // Sorts indexes, not lines. Nets 5.00, 8.00, 8.00 give the order 1, 2, 0; the stable sort
    // keeps 1 ahead of 2.
    std::stable_sort(kalanSirasi_.begin(), kalanSirasi_.end(),
                     [&](size_t a, size_t b) { return netler_[a].compareTo(netler_[b]) > 0; });
}

void BelgeHazirligi::vergileriHazirla() {
    if (vergilerHazir_) return;
    // Set before the work, so a failure is not retried: the exception is stored and hesapla throws
    // it again on each call that gets this far.
    vergilerHazir_ = true;
    try {
        otv_.assign(satirlar_.size(), sifir2());
        anahtarSirasi_.resize(satirlar_.size());
        for (size_t i = 0; i < satirlar_.size(); ++i) {
            OkunmusSatir& o = satirlar_[i];
            const LineInput* g = girdiler_ ? &(*girdiler_)[i] : nullptr;
            if (o.otvMode == OtvMode::rate) {
                if (g) o.otvRate = Dec(g->otvRate);
                if (o.otvRate.isNegative()) {
                    throw HesapHatasi(QStringLiteral("ÖTV oranı negatif olamaz."));
                }
            } else if (o.otvMode == OtvMode::unit) {
                if (g) o.otvUnitAmount = Dec(g->otvUnitAmount);
                if (o.otvUnitAmount.isNegative()) {
                    throw HesapHatasi(QStringLiteral("Birim ÖTV tutarı negatif olamaz."));
                }
                // A per-unit ÖTV depends on quantity alone, so it is computed once here. The
                // rate-based one needs the discounted base and waits for hesapla.
                otv_[i] = Dec::round2(o.quantity.multipliedBy(o.otvUnitAmount));
            }
            if (g) o.oivRate = Dec(g->oivRate);
            if (o.oivRate.isNegative())
                throw HesapHatasi(QStringLiteral("ÖİV oranı negatif olamaz."));
            if (g) o.accommodationRate = Dec(g->accommodationRate);
            if (o.accommodationRate.isNegative()) {
                throw HesapHatasi(QStringLiteral("Konaklama vergisi oranı negatif olamaz."));
            }
            if (g) o.vatRate = Dec(g->vatRate);
            // Four decimals give equal rates one key: 0.2 and 0.20 both become "0.2000".
            const QString anahtar = o.vatRate.toScale(4).toString();
            const auto it = std::find(anahtarlar_.begin(), anahtarlar_.end(), anahtar);
            // For a new key this distance is the old size, which is the place push_back fills
            // next.
            anahtarSirasi_[i] = static_cast<size_t>(it - anahtarlar_.begin());
            if (it == anahtarlar_.end()) anahtarlar_.push_back(anahtar);
        }
    } catch (...) {
        vergiHatasi_ = std::current_exception();
    }
}

void BelgeHazirligi::hesapla(const Dec& belgeIskontosu) {
    const Dec iskonto = Dec::round2(belgeIskontosu);
    // Checked before any member changes, so a rejected discount leaves the results of an earlier
    // call in place.
    if (iskonto.isNegative() || iskonto.isGreaterThan(netToplam_)) {
        throw HesapHatasi(
            QStringLiteral("Fatura altı iskonto tutarı 0 ile ara toplam arasında olmalı."));
    }

    // Dağıtım: paylar aşağı yuvarlanır, artan kuruşlar en büyük netli satırdan (eşitlikte
    // öndekinden) başlayıp satırın netini doldurarak sonrakine taşar.
    const size_t n = satirlar_.size();
    paylar_.assign(n, sifir2());
    if (!iskonto.isZero() && !netToplam_.isZero()) {
        Dec kalan = iskonto;
        for (size_t i = 0; i < n; ++i) {
            // Rounding down keeps the shares from exceeding the discount. With three nets of 10.00
            // and a discount of 1.00, each share is 0.33 and 0.01 is left for the first line.
            paylar_[i] = iskonto.multipliedBy(netler_[i]).dividedBy(netToplam_, 2, Yuvarlama::down);
            kalan = kalan.minus(paylar_[i]);
        }
        for (const size_t i : kalanSirasi_) {
            if (!kalan.isPositive()) break;
            // The cap keeps a share within its line's net. For three nets of 0.01 and a discount
            // of 0.02, the shares start at 0.00; the first two lines then take 0.01 each.
            const Dec ek = Dec::min(kalan, netler_[i].minus(paylar_[i]));
            paylar_[i] = paylar_[i].plus(ek);
            kalan = kalan.minus(ek);
        }
    }

    vergileriHazirla();
    if (vergiHatasi_) std::rethrow_exception(vergiHatasi_);

    matrahlar_.resize(n);
    satirOtv_.resize(n);
    oiv_.resize(n);
    konaklama_.resize(n);
    kdvMatrahi_.resize(n);
    kdv_.resize(n);
    satirToplami_.resize(n);
    Dec toplam;
    for (size_t i = 0; i < n; ++i) {
        const OkunmusSatir& o = satirlar_[i];
        // Not negative, because no share exceeds its net. The rates are fractions: a base of 81.00
        // at 0.20 gives 16.20.
        const Dec matrah = netler_[i].minus(paylar_[i]);
        const Dec otv =
            o.otvMode == OtvMode::rate ? Dec::round2(matrah.multipliedBy(o.otvRate)) : otv_[i];
        // Sıfır oranlı vergiler hesaplanmaz; tutarları zaten sıfırdır.
        const Dec oiv = o.oivRate.isZero() ? sifir2() : Dec::round2(matrah.multipliedBy(o.oivRate));
        const Dec konaklama = o.accommodationRate.isZero()
                                  ? sifir2()
                                  : Dec::round2(matrah.multipliedBy(o.accommodationRate));
        // VAT is charged on the base plus those other taxes that kdvMatrahinaGirer admits, so they
        // must be computed and rounded first.
        Dec kdvMatrahi = matrah;
        if (kdvMatrahinaGirer(OtherTax::otv)) kdvMatrahi = kdvMatrahi.plus(otv);
        if (kdvMatrahinaGirer(OtherTax::oiv)) kdvMatrahi = kdvMatrahi.plus(oiv);
        if (kdvMatrahinaGirer(OtherTax::accommodation)) kdvMatrahi = kdvMatrahi.plus(konaklama);
        const Dec kdv =
            o.vatRate.isZero() ? sifir2() : Dec::round2(kdvMatrahi.multipliedBy(o.vatRate));
        satirToplami_[i] = matrah.plus(otv).plus(oiv).plus(konaklama).plus(kdv);
        toplam = toplam.plus(satirToplami_[i]);
        matrahlar_[i] = matrah;
        satirOtv_[i] = otv;
        oiv_[i] = oiv;
        konaklama_[i] = konaklama;
        kdvMatrahi_[i] = std::move(kdvMatrahi);
        kdv_[i] = kdv;
    }
    // Tevkifat ve stopaj yok: ödenecek toplam belge toplamıdır.
    odenecek_ = Dec::round2(toplam);
}

DocumentTotals BelgeHazirligi::belge() const {
    const QString sifir = QStringLiteral("0.00");
    DocumentTotals t;
    t.lines.reserve(satirlar_.size());
    Dec araToplam, satirIskontosu, payToplami, kdvToplami, otvToplami, oivToplami, konaklamaToplami;
    // One pair of VAT base and VAT amount for each rate key, filled through anahtarSirasi_.
    std::vector<std::pair<Dec, Dec>> dokum(anahtarlar_.size());
    for (size_t i = 0; i < satirlar_.size(); ++i) {
        t.lines.push_back(LineResult{
            Dec::money(matrahlar_[i]), Dec::money(satirlar_[i].discountAmount), Dec::money(kdv_[i]),
            sifir, Dec::money(satirToplami_[i]), Dec::money(paylar_[i]), Dec::money(satirOtv_[i]),
            Dec::money(oiv_[i]), Dec::money(konaklama_[i]), Dec::money(kdvMatrahi_[i])});
        araToplam = araToplam.plus(matrahlar_[i]);
        satirIskontosu = satirIskontosu.plus(satirlar_[i].discountAmount);
        payToplami = payToplami.plus(paylar_[i]);
        kdvToplami = kdvToplami.plus(kdv_[i]);
        otvToplami = otvToplami.plus(satirOtv_[i]);
        oivToplami = oivToplami.plus(oiv_[i]);
        konaklamaToplami = konaklamaToplami.plus(konaklama_[i]);
        auto& d = dokum[anahtarSirasi_[i]];
        d.first = d.first.plus(kdvMatrahi_[i]);
        d.second = d.second.plus(kdv_[i]);
    }
    // The subtotal is already net of both discounts, and discountTotal adds them up. One line of 2
    // × 50.00 with a 10.00 line discount, a 9.00 document discount and only 0.20 VAT gives
    // subtotal 81.00, discount 19.00 and total 97.20.
    t.subtotal = Dec::money(araToplam);
    t.discountTotal = Dec::money(satirIskontosu.plus(payToplami));
    t.vatTotal = Dec::money(kdvToplami);
    t.withholdingTotal = sifir;
    t.stoppageTotal = sifir;
    t.total = Dec::money(
        araToplam.plus(otvToplami).plus(oivToplami).plus(konaklamaToplami).plus(kdvToplami));
    t.payableTotal = t.total;
    t.payableTotalTry = t.payableTotal;
    t.documentDiscount = Dec::money(payToplami);
    t.otvTotal = Dec::money(otvToplami);
    t.oivTotal = Dec::money(oivToplami);
    t.accommodationTotal = Dec::money(konaklamaToplami);
    for (size_t k = 0; k < anahtarlar_.size(); ++k) {
        t.vatBreakdown.emplace(anahtarlar_[k],
                               KdvTutari{Dec::money(dokum[k].first), Dec::money(dokum[k].second)});
    }
    return t;
}

}  // namespace lorbek
