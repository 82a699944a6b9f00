// Gezinme hedefleri, web paneli bağlantıları ve özet kısayolları: pakete ve izinlere göre
// tablolar.

#include <gtest/gtest.h>

#include <QLabel>

#include "ekranlar/kabuk/kabuk_hedefi.h"

using namespace lorbek;

namespace {

// Checks three builders by value: paketHedefleri, webBaglantilari and ozetKisayollari are called
// with a package and permission sets, and the ids they return are compared with expected lists,
// order included. A permission set of std::nullopt and an empty set are different inputs with
// different results, so the rows keep them apart. The shortcut test feeds the output of the first
// two builders into the third, so a change in either table can show up there too. Labels, groups,
// keys and screen builders are checked separately, by position in the list.
QSet<QString> hedefKumesi(const QStringList& l) {
    return QSet<QString>(l.begin(), l.end());
}

// Ids are gathered in list order, so a comparison also fails when two links swap places.
QStringList baglantiKimlikleri(const QList<WebBaglantisi>& l) {
    QStringList s;
    for (const WebBaglantisi& b : l) s << b.id;
    return s;
}

QStringList kisayolKimlikleri(const QList<OzetKisayolu>& l) {
    QStringList s;
    for (const OzetKisayolu& k : l) s << k.id;
    return s;
}

}  // namespace

// Only the apartman rows react to aidat permissions here. An esnaf package with aidat.rapor still
// gets the default list, as do a null package and an unknown one.
TEST(KabukHedefleri, PaketVeAidatIzinlerineGore) {
    struct Durum {
        std::optional<QString> paket;
        // std::nullopt means no restriction and an empty set means nothing is granted: apartman
        // has seven targets with the first and four with the second.
        Izinler aidat;
        QStringList hedefler;
    };
    const QStringList varsayilan{"ozet",     "satis", "tahsilat", "gider",
                                 "listeler", "kasa",  "kayitlar", "ayarlar"};
    // In the apartman rows bolumler comes with aidat.rapor or aidat.tahsilat, but not with
    // aidat.gider alone, while tahsilat and gider each need their own permission. ozet, kasa,
    // kayitlar and ayarlar stay whatever is granted.
    const Durum durumlar[] = {
        {std::nullopt, std::nullopt, varsayilan},
        {QStringLiteral("ticari"), std::nullopt, varsayilan},
        {QStringLiteral("esnaf"), hedefKumesi({"aidat.rapor"}), varsayilan},
        {QStringLiteral("bilinmeyen"), std::nullopt, varsayilan},
        {QStringLiteral("apartman"),
         std::nullopt,
         {"ozet", "tahsilat", "gider", "bolumler", "kasa", "kayitlar", "ayarlar"}},
        {QStringLiteral("apartman"), hedefKumesi({}), {"ozet", "kasa", "kayitlar", "ayarlar"}},
        {QStringLiteral("apartman"),
         hedefKumesi({"aidat.rapor"}),
         {"ozet", "bolumler", "kasa", "kayitlar", "ayarlar"}},
        {QStringLiteral("apartman"),
         hedefKumesi({"aidat.tahsilat"}),
         {"ozet", "tahsilat", "bolumler", "kasa", "kayitlar", "ayarlar"}},
        {QStringLiteral("apartman"),
         hedefKumesi({"aidat.gider"}),
         {"ozet", "gider", "kasa", "kayitlar", "ayarlar"}},
        {QStringLiteral("kisisel"),
         std::nullopt,
         {"ozet", "gelir_gider", "hesaplarim", "butce", "kayitlar", "ayarlar"}},
    };
    for (const Durum& d : durumlar) {
        // Several rows share the package name apartman, so on failure the printed lists, not the
        // name, tell which row it was.
        EXPECT_EQ(hedefKimlikleri(paketHedefleri(d.paket, d.aidat)), d.hedefler)
            << d.paket.value_or("null").toStdString();
    }
}

TEST(KabukHedefleri, HedeflerinAlanlariVeEkranKuruculari) {
    const auto h = varsayilanHedefler();
    ASSERT_EQ(h.size(), 8);
    QStringList etiketler;
    QList<HedefGrubu> gruplar;
    QList<std::optional<Qt::Key>> tuslar;
    for (const KabukHedefi& x : h) {
        etiketler << x.etiket;
        gruplar << x.grup;
        tuslar << x.kisayol;
        // Without a HedefEkranlari argument the targets carry no screen builder, so ekran has to
        // be tested before it is called.
        EXPECT_FALSE(x.ekran) << x.id.toStdString();
    }
    EXPECT_EQ(etiketler, (QStringList{"Özet", "Satış", "Tahsilat", "Gider", "Listeler", "Kasa",
                                      "Kayıtlar", "Ayarlar"}));
    using G = HedefGrubu;
    EXPECT_EQ(gruplar, (QList<G>{G::ozet, G::islemler, G::islemler, G::islemler, G::listeler,
                                 G::listeler, G::kayitlar, G::ayarlar}));
    // The function keys follow the islemler group in order: satis F2, tahsilat F3, gider F4.
    EXPECT_EQ(tuslar, (QList<std::optional<Qt::Key>>{std::nullopt, Qt::Key_F2, Qt::Key_F3,
                                                     Qt::Key_F4, std::nullopt, std::nullopt,
                                                     std::nullopt, std::nullopt}));
    EXPECT_EQ(ozetHedefi().id, QStringLiteral("ozet"));

    // Kurucular bağlanır: kasa hedefleri başlığını taşır, aidat tahsilatı kendi ekranını kurar.
    HedefEkranlari e;
    // The label shows the title it was given, so reading its text back proves which title the
    // target passed to the builder.
    e.gunlukKasa = [](QWidget* ust, const QString& baslik) { return new QLabel(baslik, ust); };
    e.aidatTahsilat = [](QWidget* ust) { return new QLabel(QStringLiteral("aidat"), ust); };
    e.tahsilat = [](QWidget* ust) { return new QLabel(QStringLiteral("tahsilat"), ust); };
    // Builds the target's screen under a temporary parent and returns the label's text. The widget
    // dies with ust on return, so only the string leaves the lambda.
    auto metni = [](const KabukHedefi& x) {
        QWidget ust;
        EXPECT_TRUE(x.ekran);
        // EXPECT_TRUE above does not stop the lambda, so an empty ekran must not be called here.
        // It gives a null w and in the end an empty string, which fails the caller's comparison.
        auto* w = qobject_cast<QLabel*>(x.ekran ? x.ekran(&ust) : nullptr);
        EXPECT_TRUE(w && w->parent() == &ust);
        return w ? w->text() : QString();
    };
    EXPECT_EQ(metni(varsayilanHedefler(e)[2]), QStringLiteral("tahsilat"));
    // Position 5 is kasa. Its label in the menu is "Kasa", but the title handed to the screen is
    // "Günlük kasa".
    EXPECT_EQ(metni(varsayilanHedefler(e)[5]), QStringLiteral("Günlük kasa"));
    const auto apartman = paketHedefleri(QStringLiteral("apartman"), std::nullopt, e);
    // Position 1 is tahsilat, the same id as position 2 of the default list, yet it must use
    // aidatTahsilat. The two builders return different texts so that a mix-up shows.
    EXPECT_EQ(metni(apartman[1]), QStringLiteral("aidat"));
    const auto kisisel = paketHedefleri(QStringLiteral("kisisel"), std::nullopt, e);
    EXPECT_EQ(kisisel[2].etiket, QStringLiteral("Hesaplarım"));
    // hesaplarim reuses the gunlukKasa builder and passes its own label as the title, where kasa
    // passes "Günlük kasa".
    EXPECT_EQ(metni(kisisel[2]), QStringLiteral("Hesaplarım"));
    // gelir_gider takes F4, the key that gider has in the default list.
    EXPECT_EQ(kisisel[1].kisayol, Qt::Key_F4);
}

TEST(WebBaglantilari, PaketVeIzinlereGore) {
    struct Durum {
        std::optional<QString> paket;
        // Among the apartman rows this set decides only on borclandirma: an empty set or
        // aidat.rapor alone drops it, while raporlar and personel stay.
        Izinler aidat;
        // An empty set still counts as given: ticari then has no links at all, while std::nullopt
        // leaves it the five of its package.
        Izinler web;
        QStringList baglantilar;
    };
    // An unknown or null package gets no links, unlike the targets, which fall back to the default
    // list in the same case.
    const Durum durumlar[] = {
        {QStringLiteral("ticari"),
         std::nullopt,
         std::nullopt,
         {"raporlar", "ebelge", "stok", "uretim", "personel"}},
        {QStringLiteral("esnaf"),
         std::nullopt,
         std::nullopt,
         {"raporlar", "ebelge", "stok", "uretim"}},
        {QStringLiteral("seyyar"), std::nullopt, std::nullopt, {"raporlar", "ebelge"}},
        {QStringLiteral("kisisel"), std::nullopt, std::nullopt, {"raporlar"}},
        {QStringLiteral("apartman"),
         std::nullopt,
         std::nullopt,
         {"borclandirma", "raporlar", "personel"}},
        {QStringLiteral("apartman"), hedefKumesi({}), std::nullopt, {"raporlar", "personel"}},
        {QStringLiteral("apartman"),
         hedefKumesi({"aidat.rapor"}),
         std::nullopt,
         {"raporlar", "personel"}},
        {QStringLiteral("apartman"),
         hedefKumesi({"aidat.borclandirma"}),
         std::nullopt,
         {"borclandirma", "raporlar", "personel"}},
        {QStringLiteral("bilinmeyen"), std::nullopt, std::nullopt, {}},
        {std::nullopt, std::nullopt, std::nullopt, {}},
        // Web izinleri varsa paket önemsizdir; tablo sırası, bilinmeyen kimlik yok sayılır.
        {QStringLiteral("ticari"),
         std::nullopt,
         hedefKumesi({"personel", "raporlar", "xyz"}),
         {"raporlar", "personel"}},
        {std::nullopt, std::nullopt, hedefKumesi({"borclandirma"}), {"borclandirma"}},
        {QStringLiteral("ticari"), std::nullopt, hedefKumesi({}), {}},
    };
    for (const Durum& d : durumlar) {
        EXPECT_EQ(baglantiKimlikleri(webBaglantilari(d.paket, d.aidat, d.web)), d.baglantilar)
            << d.paket.value_or("null").toStdString();
    }
    const auto tablo = butunWebBaglantilari();
    QStringList yollar;
    // Label and path are joined so that one comparison covers both, together with the table order
    // that filtered lists keep.
    for (const WebBaglantisi& b : tablo) yollar << b.etiket + u'=' + b.yol;
    EXPECT_EQ(yollar, (QStringList{"Aidat borçlandırma=borclandir", "Raporlar=raporlar",
                                   "e-Belge=giden-e-belgeler", "Stok=stoktaki-urunler",
                                   "Üretim=uretim-emirleri", "Personel=personeller"}));
}

TEST(OzetKisayollari, ParcadakiOrnekler) {
    struct Durum {
        const char* ad;
        // The kind of area decides which targets outside the bar may become shortcuts. With four
        // in the bar, kasa is left outside for both seyyar and apartman, but only the apartman row
        // offers it; seyyar gets listeler and kayitlar.
        AlanTuru tur;
        std::optional<QString> paket;
        Izinler aidat;
        int n;  // -1: bütün hedefler
        QStringList kisayollar;
    };
    // Web links come first and targets fill what is left. In "ticari dar" five links leave room
    // for listeler only, six boxes in all, while two links in the seyyar row let both candidates
    // in. With empty aidat permissions apartman has just four targets, all in the bar, so only
    // links remain.
    const Durum durumlar[] = {
        {"ticari dar",
         AlanTuru::isletme,
         QStringLiteral("ticari"),
         std::nullopt,
         4,
         {"web-raporlar", "web-ebelge", "web-stok", "web-uretim", "web-personel", "listeler"}},
        {"ticari geniş",
         AlanTuru::isletme,
         QStringLiteral("ticari"),
         std::nullopt,
         -1,
         {"web-raporlar", "web-ebelge", "web-stok", "web-uretim", "web-personel"}},
        {"apartman dar",
         AlanTuru::apartman,
         QStringLiteral("apartman"),
         std::nullopt,
         4,
         {"web-borclandirma", "web-raporlar", "web-personel", "kasa", "kayitlar"}},
        {"kişisel dar",
         AlanTuru::kisisel,
         QStringLiteral("kisisel"),
         std::nullopt,
         4,
         {"web-raporlar", "kayitlar"}},
        {"seyyar dar: iki aday sığar",
         AlanTuru::isletme,
         QStringLiteral("seyyar"),
         std::nullopt,
         4,
         {"web-raporlar", "web-ebelge", "listeler", "kayitlar"}},
        {"boş aidat izinli apartman dar",
         AlanTuru::apartman,
         QStringLiteral("apartman"),
         QSet<QString>{},
         4,
         {"web-raporlar", "web-personel"}},
    };
    for (const Durum& d : durumlar) {
        const auto hedefler = paketHedefleri(d.paket, d.aidat);
        const auto baglantilar = webBaglantilari(d.paket, d.aidat, std::nullopt);
        // -1 becomes the length of the list, 8 for ticari, so no target is left outside the bar
        // and only web links can appear.
        const int n = d.n < 0 ? int(hedefler.size()) : d.n;
        EXPECT_EQ(kisayolKimlikleri(ozetKisayollari(d.tur, hedefler, baglantilar, n)), d.kisayollar)
            << d.ad;
    }
    // Hedef kutusu bağlantısız, bağlantı kutusu bağlantısıyla.
    const auto k = ozetKisayollari(AlanTuru::kisisel, paketHedefleri(QStringLiteral("kisisel"), {}),
                                   webBaglantilari(QStringLiteral("kisisel"), {}, {}), 4);
    // Stops the test on a wrong size, because entries 0 and 1 are read below.
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0].baglanti->yol, QStringLiteral("raporlar"));
    EXPECT_EQ(k[1].etiket, QStringLiteral("Kayıtlar"));
    EXPECT_FALSE(k[1].baglanti);

    // "ozet" hedefi yoksa bağlantılar olsa da kısayol yok.
    auto ozetsiz = varsayilanHedefler();
    // ozet is the first default target, so this takes out exactly that one and leaves the other
    // seven.
    ozetsiz.removeFirst();
    EXPECT_TRUE(ozetKisayollari(AlanTuru::isletme, ozetsiz,
                                webBaglantilari(QStringLiteral("ticari"), {}, {}), 4)
                    .isEmpty());
}
