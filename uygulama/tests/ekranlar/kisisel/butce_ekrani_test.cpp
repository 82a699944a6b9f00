// Bütçe ekranı: hanenin gerçek şirket veritabanı. Aşım, tam sınır ve aşağı yuvarlanan yüzde;
// kart ve tablo; eski bütçe ayı "Limit" toplamının dışında; satır yokken ve saat yokken.
#include <gtest/gtest.h>

#include <QLabel>

#include "../../arayuz/girdi.h"
#include "../sirket_ortami_destegi.h"
#include "ekranlar/kisisel/butce_ekrani.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "kesinti/kesinti_okuma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ornek_goruntuler.h"
#include "sanal_zaman.h"
#include "utf8_metin.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Opens the budget screen over a household company database and reads the same rows beside it, so
// the tests can check the widgets and the column functions against one source. The chosen view,
// the budget month and the hour are meta values in that database. The constructor stores the view
// and ac builds the screen later, so a test can change the data in between; changes made after ac
// need yenile and a run of the event loop. Percentages are rounded down, and both the bars and the
// highlights depend on that.
struct ButceOrtami {
    SirketOrtami sirket{8, QStringLiteral("kisisel"), {kisiselGoruntusu()}};
    SirketPenceresi pencere{sirket};
    ButceEkrani* ekran = nullptr;

    explicit ButceOrtami(bool tablo) {
        sirket.metaYaz(ListeGorunumu::anahtar(QStringLiteral("butce")),
                       tablo ? QStringLiteral("tablo") : QStringLiteral("kart"));
    }
    void ac() {
        ekran = new ButceEkrani(nullptr, sirket.saat());
        pencere.ekle(ekran);
        pencere.goster();
    }
    QWidget* kok() const { return pencere.pencere(); }
    // Reads at the test's virtual time, as the month decides whether a row counts as old.
    std::vector<ButceSatiri> satirlar() {
        return sirket.kurulum()->okuma()->butceDurumu(sirket.zaman().simdi());
    }
    // The result refers into l, so the list has to outlive it, and the category must be present in
    // the list.
    const ButceSatiri& satir(std::int64_t kategori, const std::vector<ButceSatiri>& l) {
        return *std::find_if(l.begin(), l.end(),
                             [&](const ButceSatiri& s) { return s.kategoriId == kategori; });
    }
};

}  // namespace

TEST(ButceEkrani, KartlarAsimTamSinirVeAsagiYuvarlananYuzde) {
    ButceOrtami o(false);
    o.ac();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("butce-saat")), u8("09:00 itibarıyla, tahmini"));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("gorunum-butce")));
    denetimlerErisilebilir(o.kok(), QStringLiteral("bütçe kartları"));
    const struct {
        std::int64_t kategori;
        const char* kalan;
        const char* durum;
        // The filled part of the bar stops at 1.0: category 27 stands at %120 and is still 1.0.
        double oran;
        // Goes with the rounded percentage, not the amount: category 29 spent 100.50 of 100.00,
        // which rounds down to 100, so it is false although the card says "Aşım: 0,50".
        bool asim;
    } durumlar[] = {
        {27, "Aşım: 20,00\u00a0₺", "%120 · Aşıldı", 1.0, true},   // 120.00 / 100.00
        {28, "Kalan: 0,00\u00a0₺", "%100 · Aşıldı", 1.0, false},  // tam sınır
        {29, "Aşım: 0,50\u00a0₺", "%100 · Aşıldı", 1.0, false},  // 100.50: yüzde aşağı yuvarlanır
        {21, "Kalan: 250,00\u00a0₺", "%75 · Limit içinde", 0.75, false},
        {23, "Kalan: 100,00\u00a0₺", "%90 · Uyarı", 0.9, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.kategori);
        // The amounts hold a no-break space before the currency sign, so an ordinary space in the
        // expected text would not match.
        EXPECT_EQ(metni(o.kok(), QStringLiteral("butce-kalan-%1").arg(d.kategori)), u8(d.kalan));
        EXPECT_EQ(metni(o.kok(), QStringLiteral("butce-durum-%1").arg(d.kategori)), u8(d.durum));
        auto* cubuk = bul<ButceCubugu>(o.kok(), QStringLiteral("butce-cubugu-%1").arg(d.kategori));
        ASSERT_NE(cubuk, nullptr);
        EXPECT_DOUBLE_EQ(cubuk->oran(), d.oran);
        EXPECT_EQ(cubuk->asim(), d.asim);
    }
    auto* kart = bul<ButceKarti>(o.kok(), QStringLiteral("butce-karti-27"));
    ASSERT_NE(kart, nullptr);
    // The spoken name writes the amounts out in words, while the card shows them in digits.
    EXPECT_EQ(kart->accessibleName(),
              u8("Aidat, Harcanan yüz yirmi lira, Limit yüz lira, yüzde 120, Aşıldı, tahmini"));
}

TEST(ButceEkrani, TabloVurgulariVeEskiAyToplamDisinda) {
    ButceOrtami o(true);
    o.ac();
    auto* tablo =
        dynamic_cast<VeriTablosu<ButceSatiri>*>(bul(o.kok(), QStringLiteral("tablo-butce")));
    ASSERT_NE(tablo, nullptr);
    EXPECT_EQ(tablo->satirlar().size(), 7u);
    denetimlerErisilebilir(o.kok(), QStringLiteral("bütçe tablosu"));
    const auto sutunlar = butce_ekrani::sutunlar();
    const auto& limit = sutunlar[1];
    const auto& kalan = sutunlar[3];
    const auto& yuzde = sutunlar[4];
    const auto l = o.satirlar();
    // The two highlights follow different rules. The remaining amount is marked as soon as the
    // limit is passed, the percentage only above 100 after rounding down: category 29 is over by
    // 0.50, so the first is marked and the second, at 100, is not. At exactly the limit, category
    // 28, neither is.
    const struct {
        std::int64_t kategori;
        bool kalanVurgu;
        bool yuzdeVurgu;
    } durumlar[] = {{27, true, true}, {28, false, false}, {29, true, false}, {21, false, false}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.kategori);
        EXPECT_EQ(kalan.vurgu(o.satir(d.kategori, l)), d.kalanVurgu);
        EXPECT_EQ(yuzde.vurgu(o.satir(d.kategori, l)), d.yuzdeVurgu);
    }
    EXPECT_EQ(yuzde.metin(o.satir(27, l)), QStringLiteral("%120"));
    EXPECT_EQ(tabloToplami(l, limit), QStringLiteral("4300.00"));

    // Eski ay: hücreler "—", "Limit" toplamı yalnız bu ayın satırları.
    std::vector<ButceSatiri> karisik = l;
    // Works on a copy, so one old row stands among current ones, a mix that changing the stored
    // month below does not give.
    karisik[0].eskiAy = true;
    karisik[0].yuzde.reset();
    EXPECT_EQ(sutunlar[2].metin(karisik[0]), u8("—"));
    EXPECT_EQ(kalan.metin(karisik[0]), u8("—"));
    EXPECT_EQ(yuzde.metin(karisik[0]), u8("—"));
    EXPECT_FALSE(kalan.vurgu(karisik[0]));
    EXPECT_EQ(sutunlar[0].altMetin(karisik[0]), u8("Yeni ay; eşitleme bekleniyor"));
    // Takes the limit of whichever row comes first out of the known total, so the check does not
    // depend on the order of rows.
    const Dec beklenen = Dec(QStringLiteral("4300.00")).minus(Dec(karisik[0].limit));
    EXPECT_EQ(tabloToplami(karisik, limit), Dec::money(beklenen));

    // An earlier budget month makes each row old once the screen is refreshed.
    o.sirket.metaYaz(QStringLiteral("butce_ayi"), QStringLiteral("2024-04"));
    o.ekran->yenile();
    olaylar();
    for (const ButceSatiri& s : tablo->satirlar()) EXPECT_TRUE(s.eskiAy);
    // With no row of the current month left there is no total at all, rather than 0.00.
    EXPECT_EQ(tabloToplami(tablo->satirlar(), limit), std::nullopt);
}

TEST(ButceEkrani, EskiAyKartiVeSatirsizEkran) {
    ButceOrtami o(true);
    o.sirket.metaYaz(QStringLiteral("butce_ayi"), QStringLiteral("2024-04"));
    // Overrides the table view that the constructor has just stored; it takes effect because the
    // screen is not built until ac.
    o.sirket.metaYaz(ListeGorunumu::anahtar(QStringLiteral("butce")), QStringLiteral("kart"));
    o.ac();
    auto* kart = bul<ButceKarti>(o.kok(), QStringLiteral("butce-karti-21"));
    ASSERT_NE(kart, nullptr);
    EXPECT_EQ(kart->accessibleName(), u8("Market, Yeni ay; eşitleme bekleniyor"));
    EXPECT_EQ(metni(kart, QStringLiteral("butce-yeni-ay")), u8("Yeni ay; eşitleme bekleniyor"));
    // An old card has the new month notice in place of the status line, so the status label must
    // not exist at all.
    EXPECT_EQ(bul(kart, QStringLiteral("butce-durum-21")), nullptr);

    // Satır yok, saat yok; tablo seçili olsa da tablo yok.
    o.sirket.sql(QStringLiteral("DELETE FROM butce_limit"));
    // Writing std::nullopt takes the hour away, and the line that shows it has to disappear.
    o.sirket.metaYaz(QStringLiteral("butce_saati"), std::nullopt);
    o.sirket.metaYaz(ListeGorunumu::anahtar(QStringLiteral("butce")), QStringLiteral("tablo"));
    // The changes above went straight to the database, so the screen has to be told to read again.
    o.ekran->yenile();
    olaylar();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("butce-bos")),
              u8("Limitli kategori yok. Limitleri web panelinden tanımlayın."));
    // With no rows the view switch is hidden as well, since there is nothing to show either way.
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("gorunum-butce")));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("butce-saat")));
    EXPECT_EQ(bul(o.kok(), QStringLiteral("tablo-butce")), nullptr);
}
