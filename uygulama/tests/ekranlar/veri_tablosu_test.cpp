/*
 * Tests a generic table from its pure helpers up to a window on screen. The first tests give plain
 * rows to the number check, width layout, sorting and totalling. The later ones build a Pencere
 * around a table named kasa, send it clicks, drags, wheel turns and keys, and find header, rows
 * and total by object name. The column functions return a fresh VeriSutunu that a test may change
 * before handing it over. After a resize or a header click the tests run olaylar() before reading
 * the widgets.
 */
#include "ekranlar/ortak/veri_tablosu.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "arayuz/tema.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

struct TabloSatiri {
    // Not explicit, so rows can be written as nested braces such as {"d"}. A left-out amount or
    // count becomes nullopt, the missing value that the sorting, total and dash tests rely on.
    TabloSatiri(QString a, std::optional<QString> t = std::nullopt,
                std::optional<QString> n = std::nullopt)
        : ad(std::move(a)), tutar(std::move(t)), adet(std::move(n)) {}
    QString ad;
    std::optional<QString> tutar;
    std::optional<QString> adet;
};

VeriSutunu<TabloSatiri> adSutunu(double g = 160) {
    VeriSutunu<TabloSatiri> s;
    s.baslik = QStringLiteral("Ad");
    s.deger = [](const TabloSatiri& r) { return std::optional<QString>(r.ad); };
    s.genislik = g;
    return s;
}
// With darda true the column survives the narrow layout. The narrow-table test passes false to see
// it hidden.
VeriSutunu<TabloSatiri> tutarSutunu(double g = 104, bool darda = true) {
    VeriSutunu<TabloSatiri> s;
    s.baslik = QStringLiteral("Tutar");
    s.tur = SutunTuru::tutar;
    s.deger = [](const TabloSatiri& r) { return r.tutar; };
    s.toplam = true;
    s.dardaKalir = darda;
    s.genislik = g;
    return s;
}
VeriSutunu<TabloSatiri> adetSutunu(double g = 72) {
    VeriSutunu<TabloSatiri> s;
    s.baslik = QStringLiteral("Adet");
    s.tur = SutunTuru::sayi;
    s.deger = [](const TabloSatiri& r) { return r.adet; };
    s.toplam = true;  // sayı sütunu toplanmaz
    s.genislik = g;
    return s;
}

QStringList adlar(const std::vector<TabloSatiri>& s) {
    QStringList l;
    for (const auto& r : s) l << r.ad;
    return l;
}

}  // namespace

TEST(VeriTablosu, SayiMi) {
    // Accepts ASCII digits with one optional sign and one dot, and at least one digit; outer
    // spaces are tolerated. A decimal comma, an exponent and a non-Latin digit are refused, so
    // values in display format do not count as numbers.
    const std::vector<std::pair<QString, bool>> durumlar = {
        {"12", true},   {" -3.5 ", true}, {"+.5", true},  {"5.", true},
        {".", false},   {"", false},      {"1,5", false}, {"1e3", false},
        {"--1", false}, {"1.2.3", false}, {"+", false},   {"٣", false}};
    for (const auto& [m, beklenen] : durumlar)
        EXPECT_EQ(veri_tablosu::sayiMi(m), beklenen) << m.toStdString();
}

TEST(VeriTablosu, DuzenGenislikleriVeTasma) {
    // The columns ask for 336 of 300. The later ones keep 72 + 104 = 176, which leaves 124 for the
    // first, but its floor is 0.45 × 300 = 135. The row is then 311 wide and overflows by 11.
    const Duzen dar = Duzen::hesapla({160, 72, 104}, 300, 1);
    EXPECT_DOUBLE_EQ(dar.ilk(), 135);
    EXPECT_DOUBLE_EQ(dar.tasma, 11);
    EXPECT_EQ(dar.genislikler, (std::vector<double>{135, 72, 104}));
    const Duzen genis = Duzen::hesapla({160, 72, 104}, 1000, 1);
    EXPECT_DOUBLE_EQ(genis.ilk() + genis.kalanToplam(), 1000);
    // Spare width is shared in proportion: the factor 1000/336 applies to each column, so their
    // ratios stay as given.
    EXPECT_DOUBLE_EQ(genis.genislikler[1] / genis.genislikler[0], 72.0 / 160);
    EXPECT_DOUBLE_EQ(genis.tasma, 0);
    EXPECT_EQ(Duzen::hesapla({100, 50}, 1000, 0.8).genislikler,
              Duzen::hesapla({100, 50}, 1000, 1).genislikler);  // küçültülmez
    const Duzen buyuk = Duzen::hesapla({100, 50}, 200, 4);      // 3'e kıstırılır
    // At factor 3 the second column takes 50 × 3 = 150. The first gets its floor of 0.45 × 200 =
    // 90, and 240 − 200 leaves an overflow of 40.
    EXPECT_DOUBLE_EQ(buyuk.kalanToplam(), 150);
    EXPECT_DOUBLE_EQ(buyuk.ilk(), 90);
    EXPECT_DOUBLE_EQ(buyuk.tasma, 40);
    // A width of zero, as before a first layout, returns the base widths without stretching or
    // squeezing.
    EXPECT_EQ(Duzen::hesapla({100, 50}, 0, 1).genislikler, (std::vector<double>{100, 50}));
}

TEST(VeriTablosu, SigdirmaTutariVeTarihiKisaltmaz) {
    // Sütunlar: ad (metin), tarih (kısalmaz) ve tutar; ölçek 1'deki genişlikler ve istekleri.
    auto sutunlar = [](double adIster, double tarihIster) {
        // An entry holds the base width at scale 1, the width its content wants, and how readily
        // it may be shortened: serbest gives way first, enSonda after that, asla not at all.
        return std::vector<SutunOlcusu>{{140, adIster, Kisalma::serbest},
                                        {104, tarihIster, Kisalma::enSonda},
                                        {104, 90, Kisalma::asla}};
    };
    auto toplam = [](const Duzen& d) { return d.ilk() + d.kalanToplam(); };
    struct Durum {
        const char* ad;
        std::vector<SutunOlcusu> sutunlar;
        double W, olcek;
        std::vector<double> beklenen;  // boşsa yalnız genel koşullar
        double tasma = 0;
    };
    // Worked through: the bases add up to 348, so 696 doubles them. At 704 the name takes 400 and
    // the other 304 splits into 152 + 152. At 400 the name gets 400 − 150 − 104 = 146. At scale 2
    // the other two need 208 each, leaving 560 − 416 = 144. At 300 a date of 150 would leave the
    // name 46, so the date falls to 104 and the name gets 92. At 200 the name stops at 90, and 298
    // overflows by 98.
    const std::vector<Durum> durumlar = {
        // Hepsi sığar, metin kısa: genişlikler orantılı (asıl kural).
        {"orantılı", sutunlar(80, 104), 696, 1, {280, 208, 208}},
        // Ad uzun ama yer var: ad istediği kadar, ötekiler orantılı kalanı paylaşır.
        {"uzun ad yer varken kısalmaz", sutunlar(400, 104), 704, 1, {400, 152, 152}},
        // Yer yok: kısalmayanlar (tarih 150 içeriğiyle, tutar) yerinde, ad kalan yeri alır.
        {"ad kısalır, tarih ve tutar değil", sutunlar(500, 150), 400, 1, {146, 150, 104}},
        // Yazı ölçeği 2: kısalmayanlar iki katı, ad kalan yerde.
        {"büyük yazıda tutar görünür", sutunlar(600, 104), 560, 2, {144, 208, 208}},
        // Ad yarısının altına inmek zorunda: kısalmaz, sütunlar yana kayar (ilk 0,45 W).
        // Yarısı da yetmez: ad dörtte birine, tarih kendi genişliğine (104) dek daralır.
        {"son çarede tarih de kısalır", sutunlar(600, 150), 300, 1, {92, 104, 104}},
        // O da yetmez: sütunlar yana kayar (ilk sütun 0,45 W).
        {"yetmezse kayar", sutunlar(600, 104), 200, 1, {90, 104, 104}, 98},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Duzen duzen = Duzen::sigdir(d.sutunlar, d.W, d.olcek);
        // ASSERT rather than EXPECT, because the loop below indexes both vectors by the expected
        // size.
        ASSERT_EQ(duzen.genislikler.size(), d.beklenen.size());
        for (size_t i = 0; i < d.beklenen.size(); ++i)
            EXPECT_NEAR(duzen.genislikler[i], d.beklenen[i], 0.01) << i;
        EXPECT_NEAR(duzen.tasma, d.tasma, 0.01);
        // Without overflow the widths must fill W exactly; with overflow their sum is larger than
        // W by that amount.
        if (d.tasma == 0) {
            EXPECT_NEAR(toplam(duzen), d.W, 0.01);
        }
    }
}

TEST(VeriTablosu, SiralamaKararliBoslarArtandaSondaAzalandaBasta) {
    const std::vector<TabloSatiri> satirlar = {
        {"a", QStringLiteral("10.00")}, {"b", QStringLiteral("9.50")}, {"c", std::nullopt},
        {"d", QStringLiteral("abc")},   {"e", QStringLiteral("9.5")},  {"f", QStringLiteral("2")}};
    const auto tutar = tutarSutunu();
    // Amounts compare as numbers: as text "10.00" would come before "2". The equal 9.50 and 9.5
    // keep their input order, b before e, and the non-numeric "abc" is placed with the missing
    // values.
    EXPECT_EQ(adlar(tabloSirala(satirlar, &tutar, true)),
              (QStringList{"f", "b", "e", "a", "c", "d"}));
    // Descending is not the ascending list reversed. Blanks move to the front, but ties still keep
    // their input order: c before d, and b before e.
    EXPECT_EQ(adlar(tabloSirala(satirlar, &tutar, false)),
              (QStringList{"c", "d", "a", "b", "e", "f"}));
    // A null column means unsorted: the input order comes back and the direction is ignored.
    EXPECT_EQ(adlar(tabloSirala<TabloSatiri>(satirlar, nullptr, false)),
              (QStringList{"a", "b", "c", "d", "e", "f"}));

    const std::vector<TabloSatiri> turkce = {{"İnci"},   {""},    {"ıhlamur"},
                                             {"Çiğdem"}, {"Cem"}, {"cem"}};
    const auto ad = adSutunu();
    // Turkish order puts Ç after C and ı before İ. An empty name counts as blank and goes last.
    EXPECT_EQ(adlar(tabloSirala(turkce, &ad, true)),
              (QStringList{"Cem", "cem", "Çiğdem", "ıhlamur", "İnci", ""}));
    // "cem" now precedes "Cem" although the input has them the other way round, so the two compare
    // as different and are not a tie.
    EXPECT_EQ(adlar(tabloSirala(turkce, &ad, false)),
              (QStringList{"", "İnci", "ıhlamur", "Çiğdem", "cem", "Cem"}));

    auto anahtarli = adSutunu();
    // A sort key replaces the column value. Here it is the name length, 3, 3, 4, 6 and 7, so İnci
    // moves ahead of Çiğdem, and monostate marks a blank that stays at the end.
    anahtarli.siralamaAnahtari = [](const TabloSatiri& r) -> SiraAnahtari {
        if (r.ad.isEmpty()) return std::monostate{};
        return qint64(r.ad.size());
    };
    EXPECT_EQ(adlar(tabloSirala(turkce, &anahtarli, true)),
              (QStringList{"Cem", "cem", "İnci", "Çiğdem", "ıhlamur", ""}));
}

TEST(VeriTablosu, ToplamVeHucreMetni) {
    const std::vector<TabloSatiri> satirlar = {{"a", QStringLiteral("1.10")},
                                               {"b", QStringLiteral("2")},
                                               {"c", QStringLiteral("abc")},
                                               {"d", std::nullopt},
                                               {"e", QStringLiteral("-0.105")}};
    auto tutar = tutarSutunu();
    // 1.10 + 2 − 0.105 = 2.995; the rows with "abc" and with no amount add nothing.
    EXPECT_EQ(tabloToplami(satirlar, tutar), QStringLiteral("3.00"));  // 2.995 yukarı yuvarlanır
    tutar.toplamSuzgeci = [](const TabloSatiri& r) { return r.ad != "b"; };
    // The filter drops b from the sum alone: 1.10 − 0.105 = 0.995, which rounds to 1.00.
    EXPECT_EQ(tabloToplami(satirlar, tutar), QStringLiteral("1.00"));
    // With nothing numeric to add, the result is nullopt and not zero. That is how a table without
    // amounts can go without a total row.
    EXPECT_EQ(tabloToplami(std::vector<TabloSatiri>{{"c", QStringLiteral("abc")}, {"d"}}, tutar),
              std::nullopt);

    const auto t = tutarSutunu();
    EXPECT_EQ(t.metin({"a", QStringLiteral("1250.5")}), QStringLiteral("1.250,50 ₺"));
    EXPECT_EQ(t.metin({"a", QString()}), QStringLiteral("—"));
    EXPECT_EQ(t.metin({"a", std::nullopt}), QStringLiteral("—"));
    // Text that is no number is shown as it stands instead of being replaced by the dash, so
    // unexpected data stays visible.
    EXPECT_EQ(t.metin({"a", QStringLiteral("tutar yok")}), QStringLiteral("tutar yok"));
    EXPECT_EQ(adetSutunu().metin({"a", std::nullopt, QStringLiteral("1.5")}),
              QStringLiteral("1.5"));
    auto gosterimli = tutarSutunu();
    // A display function takes the place of the column's own amount formatting, so the 5 does not
    // show up.
    gosterimli.gosterim = [](const TabloSatiri& r) { return r.ad.toUpper(); };
    EXPECT_EQ(gosterimli.metin({"x", QStringLiteral("5")}), QStringLiteral("X"));
}

namespace {

// Pencerede gösterilen tablo.
struct Pencere {
    QWidget w;
    // Owned by w through the layout; the pointer is valid as long as this Pencere lives.
    VeriTablosu<TabloSatiri>* tablo;
    QList<QString> basilan;
    Pencere(std::vector<VeriSutunu<TabloSatiri>> sutunlar, std::vector<TabloSatiri> satirlar,
            int genislik, int yukseklik = 400, double olcek = 1.0) {
        auto* l = new QVBoxLayout(&w);
        // With no margins the table is as wide as the window, so the widths passed by the tests
        // can be used directly in their arithmetic.
        l->setContentsMargins(0, 0, 0, 0);
        Tema t;
        t.yaziOlcegi = olcek;
        // The theme goes on before the table is built, so the font scale is already in force when
        // the table first measures itself.
        temaUygula(&w, t);
        VeriTablosu<TabloSatiri>::Ayar a;
        a.sutunlar = std::move(sutunlar);
        a.satirlar = std::move(satirlar);
        a.ad = QStringLiteral("kasa");
        a.satirEtiketi = [](const TabloSatiri& r) { return r.ad + QStringLiteral(" satırı"); };
        // The key becomes the row widget's object name, such as "satir-Ayran". bul() looks rows up
        // by it and gorunenler() strips it, so the prefix must match in both places.
        a.satirAnahtari = [](const TabloSatiri& r) { return QStringLiteral("satir-") + r.ad; };
        a.satiraBasinca = [this](const TabloSatiri& r) { basilan << r.ad; };
        tablo = new VeriTablosu<TabloSatiri>(std::move(a));
        l->addWidget(tablo);
        w.resize(genislik, yukseklik);
        w.show();
        // Lets the pending show and layout events run, so that the row widgets exist when the
        // constructor returns.
        olaylar();
    }
    QWidget* bul(const QString& ad) { return w.findChild<QWidget*>(ad); }
    QString etiket(const QString& ad) {
        // Works only for a widget that exists: bul() returns null for an unknown name, and the
        // interface is dereferenced unchecked.
        return QAccessible::queryAccessibleInterface(bul(ad))->text(QAccessible::Name);
    }
    // Görünen satırların adları, yukarıdan aşağı.
    QStringList gorunenler() {
        // Skips hidden rows and the total row, then sorts by y because findChildren does not
        // follow the order on screen. mid(6) cuts the six characters of "satir-".
        QList<VeriSatiri*> s;
        for (auto* r : w.findChildren<VeriSatiri*>())
            if (r->isVisible() && !r->objectName().endsWith(QStringLiteral("-toplam"))) s << r;
        std::sort(s.begin(), s.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        QStringList l;
        for (auto* r : s) l << r->objectName().mid(6);
        return l;
    }
};

std::vector<TabloSatiri> ornekSatirlar() {
    // Chosen so that the orders can be told apart: input Şeker, Ayran, Çay; by name Ayran, Çay,
    // Şeker; by amount Ayran, Şeker, Çay; by count Çay, Şeker, Ayran.
    return {{"Şeker", QStringLiteral("12.50"), QStringLiteral("3")},
            {"Ayran", QStringLiteral("9.50"), QStringLiteral("10")},
            {"Çay", std::nullopt, QStringLiteral("1")}};
}

}  // namespace

TEST(VeriTablosu, BaslikSiralamasiVeKonusulanEtiket) {
    Pencere p({adSutunu(), adetSutunu(), tutarSutunu()}, ornekSatirlar(), 900);
    EXPECT_EQ(p.etiket("kasa-basliklar"), QStringLiteral("Sütunlar: Ad, Adet, Tutar"));
    EXPECT_EQ(p.gorunenler(), (QStringList{"Şeker", "Ayran", "Çay"}));
    struct Adim {
        QString sutun;
        QStringList sira;
        QString etiketSonu;
    };
    // The steps build on one another. Clicking the same header flips the direction, a third click
    // returns to ascending rather than to the unsorted order, and a different column starts
    // ascending.
    const std::vector<Adim> adimlar = {
        {"Tutar", {"Ayran", "Şeker", "Çay"}, "Tutar sütununa göre artan sıralı"},
        {"Tutar", {"Çay", "Şeker", "Ayran"}, "Tutar sütununa göre azalan sıralı"},
        {"Tutar", {"Ayran", "Şeker", "Çay"}, "Tutar sütununa göre artan sıralı"},
        {"Ad", {"Ayran", "Çay", "Şeker"}, "Ad sütununa göre artan sıralı"},
    };
    for (const auto& a : adimlar) {
        // The click goes to the header bar, at a point five pixels inside the wanted column cell,
        // so the bar itself has to work out which column was hit.
        tikla(
            p.bul("kasa-basliklar"),
            QPointF(p.bul("kasa-sutun-" + a.sutun)->mapTo(p.bul("kasa-basliklar"), QPoint(5, 5))));
        olaylar();
        EXPECT_EQ(p.gorunenler(), a.sira) << a.sutun.toStdString();
        EXPECT_EQ(p.etiket("kasa-basliklar"), "Sütunlar: Ad, Adet, Tutar, " + a.etiketSonu);
    }
    // Erişilebilirlik eylemi başlığa dokunmakla aynı.
    auto* eylem = QAccessible::queryAccessibleInterface(p.bul("kasa-basliklar"))->actionInterface();
    ASSERT_TRUE(eylem);
    EXPECT_EQ(eylem->actionNames(),
              (QStringList{"Ad sütununa göre sırala", "Adet sütununa göre sırala",
                           "Tutar sütununa göre sırala"}));
    eylem->doAction(QStringLiteral("Adet sütununa göre sırala"));
    olaylar();
    // Counts sort as numbers, 1, 3, 10; as text 10 would come before 3 and Ayran before Şeker.
    EXPECT_EQ(p.gorunenler(), (QStringList{"Çay", "Şeker", "Ayran"}));
}

TEST(VeriTablosu, ToplamSatiriYalnizToplamVarkenVeKonusulurEtiketi) {
    {
        Pencere p({adSutunu(), adetSutunu(), tutarSutunu()}, ornekSatirlar(), 900);
        auto* toplam = p.bul("kasa-toplam");
        ASSERT_TRUE(toplam);
        // 12.50 + 9.50 = 22.00; Çay has no amount and is skipped. The spoken label uses the
        // read-aloud form, the cell further down the written one.
        EXPECT_EQ(p.etiket("kasa-toplam"), "Toplam, Tutar " + tutarOkunus(Dec("22.00")));
        const auto& h = static_cast<VeriSatiri*>(toplam)->icerik().hucreler;
        EXPECT_EQ(h[0].metin, QStringLiteral("Toplam"));
        EXPECT_EQ(h[1].metin, QString());  // sayı sütunu toplanmaz
        EXPECT_EQ(h[2].metin, QStringLiteral("22,00 ₺"));
    }
    {
        // İlk sütunun toplamı yalnız okunur; okunamayacak kadar büyük toplam rakamla okunur.
        auto ilk = tutarSutunu();
        ilk.baslik = QStringLiteral("Borç");
        Pencere p({ilk, tutarSutunu()},
                  {{"a", QStringLiteral("5")}, {"b", QStringLiteral("1000000000000000000000")}},
                  900);
        const auto& h = static_cast<VeriSatiri*>(p.bul("kasa-toplam"))->icerik().hucreler;
        // The first cell is taken by the word "Toplam", so this column's own sum appears only in
        // the spoken label.
        EXPECT_EQ(h[0].metin, QStringLiteral("Toplam"));
        const QString buyuk = tutarGoster(Dec("1000000000000000000005"));
        EXPECT_EQ(h[1].metin, buyuk + QStringLiteral(" ₺"));
        EXPECT_EQ(p.etiket("kasa-toplam"), "Toplam, Borç " + buyuk + ", Tutar " + buyuk);
    }
    // Neither no rows at all nor one row without an amount gives anything to add. The total row is
    // then not created, while the header stays.
    for (const auto& satirlar : {std::vector<TabloSatiri>{}, std::vector<TabloSatiri>{{"Çay"}}}) {
        Pencere p({adSutunu(), adetSutunu(), tutarSutunu()}, satirlar, 900);
        EXPECT_EQ(p.bul("kasa-toplam"), nullptr);
        EXPECT_TRUE(p.bul("kasa-basliklar")->isVisible());
    }
}

TEST(VeriTablosu, DarTabloKalmayanSutunlariGizlerSiralamayiAskiyaAlir) {
    auto tutar = tutarSutunu(104, false);
    Pencere p({adSutunu(), adetSutunu(), tutar}, ornekSatirlar(), 900);
    p.tablo->durum()->sirala(QStringLiteral("Tutar"));
    olaylar();
    EXPECT_EQ(p.gorunenler(), (QStringList{"Ayran", "Şeker", "Çay"}));
    p.w.resize(500, 400);  // 500 - 2*16 < 600
    olaylar();
    EXPECT_TRUE(p.tablo->dar());
    EXPECT_EQ(p.tablo->gosterilenBasliklar(), QStringList{"Ad"});
    // The sorted column is hidden, so the rows fall back to input order. The chosen sort is kept
    // and takes effect again once the window is wide enough.
    EXPECT_EQ(p.gorunenler(), (QStringList{"Şeker", "Ayran", "Çay"}));
    EXPECT_EQ(p.etiket("kasa-basliklar"), QStringLiteral("Sütunlar: Ad"));
    EXPECT_FALSE(p.bul("kasa-toplam") && p.bul("kasa-toplam")->isVisible());
    p.w.resize(900, 400);
    olaylar();
    EXPECT_EQ(p.gorunenler(), (QStringList{"Ayran", "Şeker", "Çay"}));
}

TEST(VeriTablosu, SatirlarYalnizGorunduklerindeKurulur) {
    std::vector<TabloSatiri> cok;
    for (int i = 0; i < 1000; ++i)
        cok.push_back({QStringLiteral("s%1").arg(i), QStringLiteral("1")});
    Pencere p({adSutunu(), tutarSutunu()}, cok, 900, 400);
    const int h = p.tablo->satirYuksekligi();
    // The bound is the rows that fit below the header plus two for those cut off at the edges.
    // With a height of 40 this would be 9 + 2 = 11 widgets for 1000 rows.
    const int sinir = (400 - h) / h + 2;
    EXPECT_LE(p.w.findChildren<VeriSatiri*>().size(), sinir);
    EXPECT_EQ(p.gorunenler().first(), QStringLiteral("s0"));
    tekerlek(p.tablo, QPoint(0, -120 * 10));  // aşağı
    olaylar();
    EXPECT_NE(p.gorunenler().first(), QStringLiteral("s0"));
    // After scrolling, the view may begin in the middle of a row, which allows one more widget.
    EXPECT_LE(p.w.findChildren<VeriSatiri*>().size(), sinir + 1);
    // A deliberately large value: QScrollBar clamps it to its maximum, so this jumps to the very
    // end, where the total row is.
    p.tablo->findChild<QScrollBar*>(QStringLiteral("kasa-dikey"))->setValue(1000 * h);
    olaylar();
    EXPECT_TRUE(p.bul("kasa-toplam")->isVisible());
    EXPECT_EQ(p.etiket("kasa-toplam"), "Toplam, Tutar " + tutarOkunus(Dec(1000)));
}

TEST(VeriTablosu, SuruklemeVeTekerlekKaymayiSinirlarIcindeTutar) {
    // 160+72+104 = 336 > 320 - 2*16: ilk sütun 0.45*288, taşma var (dar: Tutar kalır).
    auto adet = adetSutunu();
    // The window is narrow enough to drop columns, so Adet has to be marked as staying; it is the
    // column whose position is checked at the end.
    adet.dardaKalir = true;
    Pencere p({adSutunu(), adet, tutarSutunu(200)}, ornekSatirlar(), 320);
    const double tasma = p.tablo->duzen().tasma;
    ASSERT_GT(tasma, 0);
    auto* satir = p.bul("satir-Şeker");
    surukle(satir, QPointF(250, 20), QPointF(100, 20));
    // The finger moves 150 to the left, so the offset grows by 150 unless the overflow is smaller.
    EXPECT_DOUBLE_EQ(p.tablo->durum()->kayma(), std::min(150.0, tasma));
    surukle(p.bul("kasa-basliklar"), QPointF(100, 20), QPointF(280, 20));
    // The 180 to the right is more than the offset can be at this point, so it stops at 0 rather
    // than going negative.
    EXPECT_DOUBLE_EQ(p.tablo->durum()->kayma(), 0);
    EXPECT_TRUE(p.basilan.isEmpty());  // sürükleme dokunma değildir
    tekerlek(satir, QPoint(-120, 0));  // sağa
    // One wheel notch of 120 units scrolls by 48 pixels, the same step the arrow keys use.
    EXPECT_DOUBLE_EQ(p.tablo->durum()->kayma(), std::min(48.0, tasma));
    tekerlek(satir, QPoint(120 * 20, 0));
    EXPECT_DOUBLE_EQ(p.tablo->durum()->kayma(), 0);
    // Başlıktaki kayan hücre de aynı kaymayla yer değiştirir.
    p.tablo->kaydir(-1000);
    olaylar();
    // Adet is the first sliding column, so its position without scrolling is 0 and its x is the
    // negated offset, rounded to a whole pixel.
    EXPECT_EQ(p.bul("kasa-sutun-Adet")->x(), -int(std::lround(tasma)));
}

TEST(VeriTablosu, SatiraDokunmaVeKlavye) {
    Pencere p({adSutunu(), tutarSutunu()}, ornekSatirlar(), 900);
    auto* seker = p.bul("satir-Şeker");
    auto* d = QAccessible::queryAccessibleInterface(seker);
    EXPECT_EQ(d->role(), QAccessible::Button);
    EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("Şeker satırı"));
    // No accessible children: a screen reader meets the row as one button with one sentence, not
    // as separate cells.
    EXPECT_EQ(d->childCount(), 0);
    tikla(seker);
    tus(p.bul("satir-Ayran"), Qt::Key_Return);
    d->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Mouse, Enter key and accessibility press end in the same callback, in the order they were
    // sent.
    EXPECT_EQ(p.basilan, (QList<QString>{"Şeker", "Ayran", "Şeker"}));
    // The total row cannot be pressed, so it must not be announced as a button.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(p.bul("kasa-toplam"))->role(),
              QAccessible::ListItem);
}

TEST(VeriTablosu, YaziOlcegiGenislikleriBuyutur) {
    Pencere bir({adSutunu(100), tutarSutunu(100)}, ornekSatirlar(), 200, 400, 1.0);
    Pencere iki({adSutunu(100), tutarSutunu(100)}, ornekSatirlar(), 200, 400, 2.0);
    // The space is too small to stretch anything, so the amount column stays at its scaled base:
    // 100 × 1 here and 100 × 2 below.
    EXPECT_DOUBLE_EQ(bir.tablo->duzen().kalanToplam(), 100);
    EXPECT_DOUBLE_EQ(iki.tablo->duzen().kalanToplam(), 200);
    // Subtracting one lets equal heights pass; larger text just must not make the rows lower.
    EXPECT_GT(iki.tablo->satirYuksekligi(), bir.tablo->satirYuksekligi() - 1);
}

TEST(VeriTablosu, SigmayanSutunlarGorunurCubuklaVeKlavyeyleKayar) {
    // Sığmayan sütunlar kesilip kalmaz: görünür bir yatay çubuk taşmayı gösterir ve sürülür;
    // başlıkta ve satırlarda sol, sağ, Home ve End kaydırır.
    auto adet = adetSutunu(120);
    adet.dardaKalir = true;
    Pencere p({adSutunu(), adet, tutarSutunu(200)}, ornekSatirlar(), 360);
    const double tasma = p.tablo->duzen().tasma;
    ASSERT_GT(tasma, 0);
    QScrollBar* cubuk = p.tablo->yatayCubuk();
    ASSERT_TRUE(cubuk->isVisible());
    // The bar counts whole pixels, so its maximum is rounded up; rounding down could leave the
    // last fraction of a column out of reach.
    EXPECT_EQ(cubuk->maximum(), int(std::ceil(tasma)));
    EXPECT_EQ(cubuk->focusPolicy(), Qt::NoFocus);
    // Çubuk satırların altında: son satırın üstüne binmez.
    for (auto* s : p.w.findChildren<VeriSatiri*>()) {
        if (!s->isVisible()) continue;
        // The bottom edge of the row is mapped into the table's coordinates, where the bar's y is
        // measured.
        EXPECT_LE(s->mapTo(p.tablo, QPoint(0, s->height())).y(), cubuk->y())
            << s->objectName().toStdString();
    }
    cubuk->setValue(cubuk->maximum());
    // The bar's rounded-up maximum may exceed the overflow by a fraction, so the offset is limited
    // to the exact value.
    EXPECT_DOUBLE_EQ(p.tablo->durum()->kayma(), tasma);

    auto* baslik = p.bul("kasa-basliklar");
    struct Adim {
        QWidget* hedef;
        int tus;
        double kayma;
    };
    auto* satir = p.bul("satir-Şeker");
    const Adim adimlar[] = {
        {baslik, Qt::Key_Home, 0},   {baslik, Qt::Key_End, tasma},
        {satir, Qt::Key_Home, 0},    {satir, Qt::Key_Right, std::min(48.0, tasma)},
        {satir, Qt::Key_End, tasma}, {satir, Qt::Key_Left, std::max(0.0, tasma - 48)},
    };
    for (const Adim& a : adimlar) {
        tus(a.hedef, a.tus);
        EXPECT_DOUBLE_EQ(p.tablo->durum()->kayma(), a.kayma) << a.tus;
        EXPECT_EQ(cubuk->value(), int(std::lround(a.kayma)));
    }

    // Sığan tabloda çubuk yok.
    Pencere genis({adSutunu(), tutarSutunu()}, ornekSatirlar(), 900);
    EXPECT_FALSE(genis.tablo->yatayCubuk()->isVisible());
}

TEST(VeriTablosu, TutarHicbirOlcekteKisaltilmaz) {
    // Dar verilmiş tutar sütunu büyük yazıda içeriğine göre genişler: "₺" ve "—" kesilmez.
    const std::vector<TabloSatiri> satirlar = {{"Şükrü Çağlayan", QStringLiteral("1234567.89")},
                                               {"İğdır Gıda", std::nullopt},
                                               {"Ayşe", QStringLiteral("-340.00")}};
    for (double olcek : {1.0, 1.5, 2.0}) {
        Pencere p({adSutunu(), tutarSutunu(60)}, satirlar, 1024, 400, olcek);
        const double sutun = p.tablo->duzen().genislikler.at(1);
        QFont kalin = p.tablo->font();
        // Bold text is usually wider than regular text, so one measurement covers both weights.
        kalin.setWeight(QFont::Bold);
        const QFontMetricsF fm(kalin);
        // The second text is the total: 1234567.89 − 340.00 = 1234227.89. The column has to fit
        // the sum and the heading as well as the row values.
        for (const QString& metin : {QStringLiteral("1.234.567,89 ₺"),
                                     QStringLiteral("1.234.227,89 ₺"), QStringLiteral("Tutar")}) {
            EXPECT_GE(sutun, fm.horizontalAdvance(metin)) << olcek << " " << metin.toStdString();
        }
    }
}

TEST(VeriTablosu, BuyukYazidaTutarSutunuKaydirmadanGorunur) {
    // Kayıtlar gibi beş sütun: yüzde 200'de hepsi sığmayınca tablo dar olur (600'den genişken
    // de) ve tutar yana kaydırılmadan görünür; tarih yer varken kısalmaz.
    auto metin = [](const char* baslik, double g, bool darda, auto deger) {
        VeriSutunu<TabloSatiri> s;
        s.baslik = QString::fromUtf8(baslik);
        s.deger = deger;
        s.genislik = g;
        s.dardaKalir = darda;
        return s;
    };
    auto tur = metin("Tür", 110, true, [](const TabloSatiri&) {
        return std::optional<QString>(QStringLiteral("Tahsilat"));
    });
    auto karsi = metin("Karşı taraf", 140, true,
                       [](const TabloSatiri& r) { return std::optional<QString>(r.ad); });
    // The one column that does not stay in the narrow layout; leaving it out makes room for date
    // and amount.
    auto no = metin("No", 110, false, [](const TabloSatiri&) {
        return std::optional<QString>(QStringLiteral("K-AB12-000001"));
    });
    auto tarih = metin("Tarih", 104, true, [](const TabloSatiri&) {
        return std::optional<QString>(QStringLiteral("01.05.2024 14:30"));
    });
    tarih.kisalmaz = true;
    const std::vector<TabloSatiri> satirlar = {
        {"Şükrü Çağlayan İnşaat Taahhüt Sanayi", QStringLiteral("1500.00")},
        {"Ayşe", QStringLiteral("-340.00")}};
    for (const double olcek : {1.0, 1.5, 2.0}) {
        for (const int genislik : {1366, 1024, 700}) {
            SCOPED_TRACE(testing::Message() << olcek << " " << genislik);
            Pencere p({tur, karsi, no, tarih, tutarSutunu()}, satirlar, genislik, 400, olcek);
            const Duzen& d = p.tablo->duzen();
            EXPECT_EQ(d.tasma, 0);
            ASSERT_TRUE(p.tablo->gosterilenBasliklar().contains(QStringLiteral("Tutar")));
            ASSERT_TRUE(p.tablo->gosterilenBasliklar().contains(QStringLiteral("Tarih")));
            auto* tutarHucresi = p.bul(QStringLiteral("kasa-sutun-Tutar"));
            auto* baslik = p.bul(QStringLiteral("kasa-basliklar"));
            // The cell is mapped into the header's coordinates, so a right edge within the
            // header's width means it shows without scrolling.
            const QRect r(tutarHucresi->mapTo(baslik, QPoint(0, 0)), tutarHucresi->size());
            EXPECT_LE(r.right(), baslik->width()) << "tutar sütunu görünmüyor";
            QFont kalin = p.tablo->font();
            kalin.setWeight(QFont::Bold);
            const QFontMetricsF fm(kalin);
            // 700 genişlikte yüzde 200'de başka metnin yeri kalmaz: tarih de kısalır (son çare).
            const int i = int(p.tablo->gosterilenBasliklar().indexOf(QStringLiteral("Tarih")));
            if (genislik >= 1024 || olcek < 2) {
                EXPECT_GE(d.genislikler.at(size_t(i)),
                          fm.horizontalAdvance(QStringLiteral("01.05.2024 14:30")));
            }
            // Her sütun sığıyorken tablo geniştir.
            if (olcek == 1.0 && genislik >= 1024) {
                EXPECT_FALSE(p.tablo->dar());
            }
            if (olcek == 2.0 && genislik <= 1024) {
                EXPECT_TRUE(p.tablo->dar());
            }
        }
    }
}

TEST(VeriTablosu, DikeyCubukSonSutunaBinmez) {
    // Büyük yazıda dikey çubuk yan boşluktan geniştir: satırlar onun solunda biter.
    std::vector<TabloSatiri> cok;
    // Forty rows in a window 300 high are sure to need the vertical bar.
    for (int i = 0; i < 40; ++i) cok.push_back({QStringLiteral("S%1").arg(i), QStringLiteral("1")});
    Pencere p({adSutunu(), tutarSutunu()}, cok, 700, 300, 2.0);
    auto* dikey = p.tablo->findChild<QScrollBar*>(QStringLiteral("kasa-dikey"));
    ASSERT_TRUE(dikey && dikey->isVisible());
    for (auto* s : p.w.findChildren<VeriSatiri*>()) {
        if (!s->isVisible()) continue;
        EXPECT_LE(s->geometry().right(), dikey->geometry().left()) << s->objectName().toStdString();
    }
}
