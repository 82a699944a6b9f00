// Sakin özet sekmesi: gerçek oturum ve sahte hizmetin özetleriyle kartlar, bölümler, site
// gelir-gideri ve yenileme.

#include <gtest/gtest.h>

#include "ekranlar/ortak/etiketli_dugme.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin/sakin_siki_tablo.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Expected amounts go through tlGoster on a Dec, so the card values below follow that formatter;
// the spoken sentences are written out in full, for example "1.234,50 lira borç".
QString tl(const char* t) {
    return tlGoster(Dec(t));
}

// Amounts are JSON strings. Some entries exist to drive one branch each: h2 is a payment titled
// "x", which must not be read out; B-1 is a former unit with open "0.00", which gives "(eski
// bölüm)" and "Borç yok"; the empty gider_kategorileri list gives the note in place of a table.
const char* kTamOzet = R"({
  "balance": "1234.50", "overdue": "300.00", "unread_announcements": 3,
  "toplam_odenen": "9000.00",
  "last_payments": [{"uuid": "o1", "date": "2024-04-02", "amount": "450.00"}],
  "son_hareketler": [
    {"uuid": "h1", "type": "charge", "date": "2024-04-01", "title": "Nisan aidatı", "amount": "450.00", "open": "450.00"},
    {"uuid": "h2", "type": "payment", "date": "2024-03-05", "title": "x", "amount": "450.00", "receipt_number": "M-12"}],
  "upcoming": [{"uuid": "y1", "title": "Mayıs aidatı", "unit_label": "A-3", "due_on": "2024-05-10", "open": "450.00"}],
  "units": [{"id": 7, "label": "A-3", "open": "1234.50", "overdue": "300.00",
             "next_due": {"date": "2024-05-10", "amount": "450.00"},
             "last_payment": {"uuid": "o1", "date": "2024-04-02", "amount": "450.00"}},
            {"id": 8, "label": "B-1", "former": true, "open": "0.00"}],
  "site_gelir_gider": {"yil": 2024, "gelir": "50000.00", "gider": "42000.00", "fark": "8000.00",
                       "gelir_kategorileri": [{"kategori": "Aidat", "tutar": "50000.00"}],
                       "gider_kategorileri": []}
})";

// Records what the tab reports through its callbacks, so a test can tap a widget and then read a
// counter or list. Each case builds a fresh one, which starts the counters at zero. The lambdas
// set in ac capture this, so an environment must not be copied or moved after ac.
struct OzetOrtami : SakinEkranOrtami {
    QList<SakinOzet> yuklenenler;
    QList<SakinHareketSuzgeci> suzgecler;
    int odeme = 0;
    int ayrinti = 0;
    // Null until ac runs, so yuklenince may be called only after it. YuklenirkenYukleniyor keeps
    // its own tab pointer and leaves this one null.
    SakinOzetSekmesi* sekme = nullptr;

    // The summary is registered before the tab is created and shown, so the first request finds
    // it. A null ozet registers nothing, which lets a test put an error or a cut network in its
    // place. The last two flags decide whether the payment and site detail callbacks are set at
    // all; an unset one stays an empty function.
    void ac(const char* ozet, SakinFirma f = ornekFirma(), bool odemeIsi = true,
            bool ayrintiIsi = true) {
        if (ozet) uclar.setOzet(4, jsonu(ozet));
        SakinOzetSekmesi::Ayar a;
        a.oturum = oturum.get();
        a.firma = f;
        if (odemeIsi)
            a.odemeYap = [this]() -> QCoro::Task<> {
                ++odeme;
                co_return;
            };
        if (ayrintiIsi)
            a.siteAyrintisi = [this]() -> QCoro::Task<> {
                ++ayrinti;
                co_return;
            };
        // The summary arrives by reference and is copied into the list, so tests can inspect it
        // after the callback has returned.
        a.yuklendi = [this](const SakinOzet& o) { yuklenenler.append(o); };
        a.hareketleriGoster = [this](SakinHareketSuzgeci s) { suzgecler.append(s); };
        sekme = new SakinOzetSekmesi(a);
        goster(sekme);
        yuklenince();
    }
    // Waits for the loading flag to drop, then runs the pending events so the widgets catch up
    // before a test looks at them. The result of bekle is dropped, so a failed wait shows up in
    // the later expectations.
    void yuklenince() {
        bekle([this] { return !sekme->durum()->yukleniyor(); });
        olaylar();
    }
    SakinKart* kart(const char* ad) const { return bul<SakinKart>(QString::fromLatin1(ad)); }
    // Compares the whole label text, not a part of it: looking for "3" does not match "300,00" or
    // a date.
    bool yaziVar(const QString& metin) const {
        for (auto* l : gorunenler<QLabel>())
            if (l->text() == metin) return true;
        return false;
    }
};

}  // namespace

TEST(SakinOzetSekmesi, BakiyeKartiVeOdemeDugmesi) {
    // One balance with the movements feature on or off. deger is the text on the card, sesli the
    // accessible name, and odemeDugmesi says whether the payment button must exist.
    struct Durum {
        const char* bakiye;
        bool hareketli;
        QString deger;
        QString sesli;
        bool odemeDugmesi;
    };
    // The sign is turned into words: -150.00 shows 150.00 with "fazla ödeme". 0.004 is below half
    // a kuruş, so it counts as no debt and brings no payment button. The suffix ", hareketleri
    // göster" appears in the rows where the card can be tapped.
    const Durum durumlar[] = {
        {"-150.00", true, tl("150.00") + " fazla ödeme",
         "Toplam bakiye: 150,00 lira fazla ödeme, hareketleri göster", false},
        {"-150.00", false, tl("150.00") + " fazla ödeme", "Toplam bakiye: 150,00 lira fazla ödeme",
         false},
        {"0.004", true, "Borç yok", "Toplam bakiye: Borç yok, hareketleri göster", false},
        {"1234.5", true, tl("1234.5"), "Toplam bakiye: 1.234,50 lira borç, hareketleri göster",
         true},
    };
    for (const Durum& d : durumlar) {
        // The " M" mark tells the two -150.00 rows apart in a failure message.
        SCOPED_TRACE(std::string(d.bakiye) + (d.hareketli ? " M" : ""));
        OzetOrtami o;
        // Balance is the sole field sent, so the rest of the tab is built from missing values in
        // these cases.
        const std::string ozet = std::string(R"({"balance":")") + d.bakiye + R"("})";
        o.ac(ozet.c_str(), ornekFirma(d.hareketli));
        auto* bakiye = o.kart("sakin-bakiye");
        ASSERT_NE(bakiye, nullptr);
        EXPECT_EQ(bakiye->ayar().deger, d.deger);
        EXPECT_EQ(erisimAdi(bakiye), d.sesli);
        // Hareketler açıkken sıkı, alt satırlı ve dokunulur; kapalıyken büyük ve düz.
        EXPECT_EQ(bakiye->ayar().siki, d.hareketli);
        EXPECT_EQ(bakiye->ayar().altBaslik.has_value(), d.hareketli);
        EXPECT_EQ(bakiye->dokunulur(), d.hareketli);
        auto* odeme = o.bul<EtiketliDugme>(QStringLiteral("sakin-odeme-yap"));
        EXPECT_EQ(odeme != nullptr, d.odemeDugmesi);
        if (odeme) {
            EXPECT_EQ(erisimAdi(odeme), "Ödeme yap. Web sakin panelinde açılır");
            // The callback is a coroutine, so events are run after the tap before the counter is
            // read.
            tikla(odeme);
            olaylar();
            EXPECT_EQ(o.odeme, 1);
        }
    }
}

TEST(SakinOzetSekmesi, TamOzetinParcalari) {
    OzetOrtami o;
    o.ac(kTamOzet);
    // ASSERT, because the next line reads element 0. A single entry also shows that opening the
    // tab loads the summary once.
    ASSERT_EQ(o.yuklenenler.size(), 1);
    EXPECT_EQ(o.yuklenenler[0].okunmamisDuyuru, 3);
    EXPECT_TRUE(o.duyurular.metinler.isEmpty());  // ilk yükleme duyurulmaz

    // Expected look of one card, plus the filter that a tap on it must pass to hareketleriGoster.
    struct Kart {
        const char* anahtar;
        QString deger;
        QString alt;
        QString sesli;
        bool uyari;
        SakinHareketSuzgeci suzgec;
    };
    // The overdue card alone carries the warning look. Total paid and last payment both lead to
    // the payments filter. For the last payment, 2024-04-02 becomes 02.04.2024 and is used twice,
    // as the subtitle and inside the spoken name.
    const Kart kartlar[] = {
        {"sakin-gecikmis", tl("300.00"), "Ödenmemiş",
         "Vadesi geçen: 300,00 lira, hareketleri göster", true,
         SakinHareketSuzgeci::vadesiGecenler},
        {"sakin-toplam-odenen", tl("9000.00"), "Tüm zamanlar",
         "Toplam ödenen: 9.000,00 lira, ödemeleri göster", false, SakinHareketSuzgeci::odemeler},
        {"sakin-son-odeme", tl("450.00"), "02.04.2024",
         "Son ödeme: 450,00 lira, 02.04.2024, ödemeleri göster", false,
         SakinHareketSuzgeci::odemeler},
        {"sakin-bakiye", tl("1234.50"), "Bugün itibarıyla",
         "Toplam bakiye: 1.234,50 lira borç, hareketleri göster", false, SakinHareketSuzgeci::tumu},
    };
    for (const Kart& k : kartlar) {
        SCOPED_TRACE(k.anahtar);
        auto* kart = o.kart(k.anahtar);
        ASSERT_NE(kart, nullptr);
        EXPECT_EQ(kart->ayar().deger, k.deger);
        EXPECT_EQ(kart->ayar().altBaslik, k.alt);
        EXPECT_EQ(erisimAdi(kart), k.sesli);
        EXPECT_EQ(kart->ayar().uyari, k.uyari);
        tikla(kart);
        // last() needs a non-empty list, so the test stops here if the tap reported nothing.
        ASSERT_FALSE(o.suzgecler.isEmpty());
        EXPECT_EQ(o.suzgecler.last(), k.suzgec);
    }

    // Son hareketler, vadesi yaklaşanlar, okunmamış duyuru, bölümler.
    EXPECT_TRUE(o.yaziVar("Son hareketler"));
    // The widget name is built from the uuid. The title "x" is missing from the spoken name: a
    // payment is read as its kind, date, amount and receipt number.
    auto* son = o.bul(QStringLiteral("sakin-son-h2"));
    ASSERT_NE(son, nullptr);
    EXPECT_EQ(erisimAdi(son), "Ödeme, 05.03.2024, 450,00 lira, makbuz M-12");
    auto* tum = o.bul<EtiketliDugme>(QStringLiteral("sakin-tum-hareketler"));
    ASSERT_NE(tum, nullptr);
    tikla(tum);
    EXPECT_EQ(o.suzgecler.last(), SakinHareketSuzgeci::tumu);
    auto* yaklasan = o.bul(QStringLiteral("sakin-yaklasan-y1"));
    ASSERT_NE(yaklasan, nullptr);
    EXPECT_EQ(erisimAdi(yaklasan), "Mayıs aidatı, A-3, vade 10.05.2024, 450,00 lira");
    EXPECT_TRUE(o.yaziVar("A-3 · Vade: 10.05.2024"));
    // This card is found by its title and value among all visible cards. It must be in the large
    // style, and its spoken name has no action suffix.
    bool okunmamis = false;
    for (auto* k : o.gorunenler<SakinKart>())
        okunmamis |= k->ayar().baslik == "Okunmamış duyuru" && k->ayar().deger == "3" &&
                     !k->ayar().siki && erisimAdi(k) == "Okunmamış duyuru: 3";
    EXPECT_TRUE(okunmamis);
    // The name uses the unit id, not its label. The sentence joins debt, overdue part, next due
    // and last payment in that order.
    auto* bolum = o.bul(QStringLiteral("sakin-bolum-7"));
    ASSERT_NE(bolum, nullptr);
    EXPECT_EQ(erisimAdi(bolum),
              "A-3, 1.234,50 lira borç, 300,00 lira vadesi geçmiş, sonraki vade "
              "10.05.2024, 450,00 lira, son ödeme 02.04.2024, 450,00 lira");
    EXPECT_TRUE(o.yaziVar("Vadesi geçen: " + tl("300.00")));
    EXPECT_TRUE(o.yaziVar("B-1 (eski bölüm)"));
    EXPECT_TRUE(o.yaziVar("Borç yok"));

    // Site gelir-gideri: toplamlar her zaman üç satır; boş kategori listesi notla.
    EXPECT_TRUE(o.yaziVar("Site gelir-gider (2024)"));
    auto* toplam = o.bul<SakinSikiTablo>(QStringLiteral("sakin-site-toplam"));
    ASSERT_NE(toplam, nullptr);
    ASSERT_EQ(toplam->satirlar().size(), 3);
    EXPECT_EQ(toplam->satirlar()[2].etiket, "Fark (gelir − gider)");
    EXPECT_TRUE(toplam->satirlar()[2].kalin);
    EXPECT_EQ(toplam->satirlar()[0].sesli, "Gelir: 50.000,00 lira");
    auto* gelir = o.bul(QStringLiteral("sakin-site-gelir"));
    auto* gider = o.bul(QStringLiteral("sakin-site-gider"));
    // Both pointers are used below, so one check stops the test before either is dereferenced.
    ASSERT_TRUE(gelir && gider);
    EXPECT_EQ(gelir->findChild<SakinSikiTablo*>()->satirlar()[0].sesli, "Aidat, 50.000,00 lira");
    // With no categories there is no table at all; the section holds a plain label with the note
    // instead, which the loop below looks for.
    EXPECT_EQ(gider->findChild<SakinSikiTablo*>(), nullptr);
    bool kayitYok = false;
    for (auto* l : gider->findChildren<QLabel*>())
        kayitYok |= l->text() == "Bu yıl için kayıt yok.";
    EXPECT_TRUE(kayitYok);
    // 720 genişlikte (sütun 640) yan yana, darda alt alta.
    EXPECT_EQ(gelir->y(), gider->y());
    // The new width takes effect in the layout once events have run, so the positions are read
    // after olaylar.
    o.gezgin->resize(420, 900);
    olaylar();
    EXPECT_GT(gider->y(), gelir->y());
    auto* ayrinti = o.bul<EtiketliDugme>(QStringLiteral("sakin-site-ayrinti"));
    ASSERT_NE(ayrinti, nullptr);
    EXPECT_EQ(erisimAdi(ayrinti), "Site gelir-gider ayrıntısı. Web sakin panelinde açılır");
    tikla(ayrinti);
    olaylar();
    EXPECT_EQ(o.ayrinti, 1);
}

// Uses the same full summary as the previous test, so a missing widget comes from the disabled
// feature or the unset callbacks and not from missing data. The balance is positive, so the amount
// is not what hides the payment button either.
TEST(SakinOzetSekmesi, HareketlerKapaliVeEksikParcalar) {
    OzetOrtami o;
    o.ac(kTamOzet, ornekFirma(false), false, false);
    for (const char* yok :
         {"sakin-gecikmis", "sakin-toplam-odenen", "sakin-son-odeme", "sakin-tum-hareketler",
          "sakin-son-h1", "sakin-yaklasan-y1", "sakin-odeme-yap", "sakin-site-ayrinti"})
        EXPECT_EQ(o.bul(QString::fromLatin1(yok)), nullptr) << yok;
    EXPECT_FALSE(o.yaziVar("Son hareketler"));
    EXPECT_FALSE(o.yaziVar("Vadesi yaklaşan"));
    // Site bölümü, okunmamış duyuru ve bölümler yine görünür.
    EXPECT_NE(o.bul(QStringLiteral("sakin-site-toplam")), nullptr);
    EXPECT_NE(o.bul(QStringLiteral("sakin-bolum-7")), nullptr);
    EXPECT_TRUE(o.yaziVar("3"));

    // Second half: movements are on again, but the data is thin.
    struct Durum {
        const char* ozet;
        bool sonHareketBasligi;
        bool hareketYok;
        bool okunmamisKarti;
    };
    // A missing son_hareketler hides the whole section, while an empty list keeps the heading and
    // adds "Hareket yok.". An unread count of 0 acts like a missing one: no card in both rows.
    const Durum durumlar[] = {
        {R"({"balance":"0"})", false, false, false},
        {R"({"balance":"0","son_hareketler":[],"unread_announcements":0})", true, true, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ozet);
        OzetOrtami b;
        b.ac(d.ozet);
        EXPECT_EQ(b.yaziVar("Son hareketler"), d.sonHareketBasligi);
        EXPECT_EQ(b.yaziVar("Hareket yok."), d.hareketYok);
        EXPECT_TRUE(b.yaziVar("Önümüzdeki 30 gün içinde vadesi gelen borcunuz yok."));
        // A missing toplam_odenen removes its card, while the last payment card below stays and
        // shows a dash.
        EXPECT_EQ(b.kart("sakin-toplam-odenen"), nullptr);
        auto* sonOdeme = b.kart("sakin-son-odeme");
        ASSERT_NE(sonOdeme, nullptr);
        EXPECT_EQ(sonOdeme->ayar().deger, "—");
        EXPECT_EQ(sonOdeme->ayar().altBaslik, "Henüz ödeme yok");
        EXPECT_EQ(erisimAdi(sonOdeme), "Son ödeme: henüz ödeme yok, ödemeleri göster");
        bool okunmamis = false;
        for (auto* k : b.gorunenler<SakinKart>())
            okunmamis |= k->ayar().baslik == "Okunmamış duyuru";
        EXPECT_EQ(okunmamis, d.okunmamisKarti);
        EXPECT_EQ(b.kart("sakin-gecikmis")->ayar().altBaslik, "Gecikme yok");
    }
}

TEST(SakinOzetSekmesi, CevrimdisiKopyaVeHatalar) {
    OzetOrtami o;
    o.ac(kTamOzet);
    ASSERT_NE(o.kart("sakin-bakiye"), nullptr);

    // Çevrimdışı çekiş: oturum saklanan kopyayı verir; yine duyurulur.
    o.agiKes();
    o.sekme->liste()->yenile();
    // Waiting for the second recorded summary proves that the refresh itself finished; the loading
    // flag could still be down from the first load.
    ASSERT_TRUE(o.bekle([&] { return o.yuklenenler.size() == 2; }));
    o.yuklenince();
    EXPECT_EQ(o.duyurular.metinler, QStringList{"Bilgiler yenilendi."});
    EXPECT_NE(o.kart("sakin-bakiye"), nullptr);
    EXPECT_TRUE(o.oturum->cevrimdisi());

    // Başka bir hata: gösterilen özet kalır, duyuru yok.
    o.agiAc();
    o.servis.birKez("/api/v1/sakin/firmalar/4/ozet", Yanit::hata(500, "server_error", "x"));
    o.sekme->liste()->yenile();
    // The failed refresh adds nothing to yuklenenler, so the end of the pull is watched instead.
    o.bekle([&] { return !o.sekme->liste()->yenileniyor(); });
    o.yuklenince();
    EXPECT_NE(o.kart("sakin-bakiye"), nullptr);
    // The error is kept in the state although the old cards stay. A server error 500 gets the same
    // text as a lost network.
    EXPECT_EQ(o.sekme->durum()->hata(), sakinCevrimdisiMetni());
    EXPECT_EQ(o.duyurular.metinler.size(), 1);

    // Özetsiz hata ve kopyasız çevrimdışı: gösterge olmadan çevrimdışı metni.
    for (bool ag : {true, false}) {
        SCOPED_TRACE(ag ? "500" : "ağ yok");
        // A new environment has loaded nothing yet, so no stored summary can hide the failure.
        OzetOrtami b;
        if (ag) {
            // The error is set for every request here, unlike the single one above, so a repeated
            // request fails too.
            b.servis.herZaman("/api/v1/sakin/firmalar/4/ozet",
                              Yanit::hata(500, "server_error", "x"));
        } else {
            b.agiKes();
        }
        b.ac(nullptr);
        EXPECT_EQ(b.durumlar(), QStringList{sakinCevrimdisiMetni()});
        EXPECT_EQ(b.gorunenler<IlerlemeCemberi>().size(), 0);
        EXPECT_TRUE(b.yuklenenler.isEmpty());
    }
}

TEST(SakinOzetSekmesi, YuklenirkenYukleniyor) {
    OzetOrtami o;
    o.uclar.setOzet(4, jsonu(kTamOzet));
    // The held answer keeps the tab in its loading state until serbestBirak.
    o.servis.birKez("/api/v1/sakin/firmalar/4/ozet",
                    Yanit::json({{"balance", "1.00"}}).bekletilsin());
    // The tab is built by hand because ac waits for loading to end, and here the answer is
    // released later.
    SakinOzetSekmesi::Ayar a;
    a.oturum = o.oturum.get();
    a.firma = ornekFirma();
    auto* sekme = new SakinOzetSekmesi(a);
    o.goster(sekme);
    EXPECT_EQ(o.durumlar(), QStringList{"Yükleniyor"});
    ASSERT_EQ(o.gorunenler<IlerlemeCemberi>().size(), 1);
    EXPECT_EQ(erisimAdi(o.gorunenler<IlerlemeCemberi>()[0]), "Yükleniyor");
    // The request must have reached the service first, so that serbestBirak has an answer to let
    // go.
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/firmalar/4/ozet") == 1; }));
    o.servis.serbestBirak();
    o.bekle([&] { return !sekme->durum()->yukleniyor(); });
    olaylar();
    EXPECT_TRUE(o.durumlar().isEmpty());
}
