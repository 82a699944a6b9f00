// Bütçe durumu: hizmetin bu ay saydığı harcama ve üstüne cihazın henüz yansımamış giderleri.
#include "kesinti/butce.h"

#include <limits>

#include "hesap/buyuk_tamsayi.h"
#include "kesinti/kesinti_okuma.h"
#include "veri/veritabani.h"

namespace lorbek {

// Dec::of reads both stored texts and Dec::money writes the difference back as money text; a limit
// of 500 with 620 spent gives a remainder of minus 120.
QString ButceSatiri::kalan() const {
    return Dec::money(Dec::of(limit).minus(Dec::of(harcanan)));
}

// Multiplies by 100 before dividing, at scale 0 and rounding down: 45.50 spent of 60 is 4550 / 60
// = 75.83, so 75.
std::int64_t butceYuzdesi(const QString& harcanan, const QString& limit) {
    const Dec s = Dec::of(harcanan);
    const Dec l = Dec::of(limit);
    // A zero or negative limit must leave here, before it becomes the divisor.
    if (!l.isPositive()) return s.isPositive() ? 100 : 0;
    const Dec yuzde = s.multipliedBy(Dec(100)).dividedBy(l, 0, Yuvarlama::down);
    if (yuzde.isNegative()) return 0;
    const BuyukTamsayi t = olceksiz(yuzde);
    // A tiny limit can push the quotient past 64 bits, so it is clamped before the narrowing
    // conversion.
    if (t > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    return t.convert_to<std::int64_t>();
}

// Adds local expenses to the stored figure of each limit row. If the stored month is not the month
// of an, the service's figure counts as zero, each local expense of the month is counted, and
// yuzde stays empty.
std::vector<ButceSatiri> KesintiOkuma::butceDurumu(An an) {
    const QString ay = gun(an).left(7);
    const bool eski = vt_->meta(QStringLiteral("butce_ayi")) != ay;
    // Bütçenin anı hizmetin saatiyle: giderin işlenme anıyla cihazın saatinde karşılaştırılır.
    auto veriSaati = metaAni(QStringLiteral("butce_saati"));
    if (veriSaati) veriSaati = vt_->cihazSaatine(*veriSaati);

    // Kategori → üst kategori; en çok on basamak yukarı çıkılır.
    std::map<std::int64_t, std::optional<std::int64_t>> ustler;
    for (const KategoriOzeti& k : kategoriler()) ustler[k.id] = k.ustId;
    auto ana = [&](std::int64_t id) {
        // The step limit also ends the walk if the parent links form a cycle; an id absent from
        // the map is its own root.
        for (int i = 0; i < 10; ++i) {
            const auto it = ustler.find(id);
            if (it == ustler.end() || !it->second) break;
            id = *it->second;
        }
        return id;
    };

    std::map<std::int64_t, Dec> yerel;
    yerelOlaylar(QStringLiteral("expense.create"), [&](const YerelOlay& o) {
        // An event without a business date yields an empty text, which cannot start with the
        // month, so it is skipped.
        if (!okuma::metin(o.zarf, "business_date").value_or(QString()).startsWith(ay)) return;
        // Ay güncelken hizmetin rakamına yansımış kabul edilmiş gider yeniden sayılmaz.
        if (!eski && o.yansidi(veriSaati)) return;
        const auto kategori = okuma::tamsayi(o.yuk, "category_id");
        if (!kategori) return;
        const auto tutar = okuma::tutar(o.yuk, "amount");
        if (!tutar) return;
        // The sum is kept under the topmost ancestor, so an expense in a sub-category is found
        // below by the row of that ancestor.
        Dec& toplam = yerel[ana(*kategori)];
        toplam = toplam.plus(*tutar);
    });

    std::vector<ButceSatiri> sonuc;
    for (const Satir& s : db().sorgu(QStringLiteral("SELECT * FROM butce_limit ORDER BY ad"))) {
        ButceSatiri b;
        b.kategoriId = okuma::gerekliTamsayi(s, u"kategori_id");
        b.ad = okuma::metin(s, u"ad").value_or(QString());
        // Boş sınır ya da harcama sıfırdır.
        b.limit = okuma::metin(s, u"limit_tl").value_or(QStringLiteral("0"));
        const Dec sunucu =
            eski ? Dec() : Dec::of(okuma::metin(s, u"harcanan").value_or(QStringLiteral("0")));
        const auto y = yerel.find(b.kategoriId);
        b.harcanan = Dec::money(y == yerel.end() ? sunucu : sunucu.plus(y->second));
        if (!eski) b.yuzde = butceYuzdesi(b.harcanan, b.limit);
        // An empty percentage counts as ok. Because the percentage is truncated, 79.9 is still ok
        // and 99.9 is still uyari; asildi starts at a full 100.
        if (!b.yuzde || *b.yuzde < 80) {
            b.durum = ButceDurumuTuru::ok;
        } else if (*b.yuzde < 100) {
            b.durum = ButceDurumuTuru::uyari;
        } else {
            b.durum = ButceDurumuTuru::asildi;
        }
        b.eskiAy = eski;
        sonuc.push_back(std::move(b));
    }
    return sonuc;
}

std::optional<QString> KesintiOkuma::butceSaati() {
    return vt_->meta(QStringLiteral("butce_saati"));
}

}  // namespace lorbek
