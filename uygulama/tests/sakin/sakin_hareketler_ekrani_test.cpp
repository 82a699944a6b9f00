// Sakin hareketler sekmesi: süzgeç kuralları, sayfalama, bölüm seçimi ve çevrimdışı durumlar;
// gerçek oturum ve sahte hizmetin sayfalanan hareketleriyle.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QVBoxLayout>

#include "arayuz/erisim.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/tercihler.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"
#include "sakin/sakin_hareketler_sekmesi.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Checks the sakin movements tab: the filter rules on plain data, then paging, section choice,
// offline and empty states, and the texts of a single row. HareketOrtami opens the tab with a
// session against the fake service, and movements have to be set before ac, because opening the
// tab loads the first page. Tests then compare the visible rows with the page queries the service
// received, which separates a local change from a reload. The generated movements alternate in
// kind and section, so expected counts follow from the list length.
SakinBolum bolum(qint64 id, const QString& etiket) {
    SakinBolum b;
    b.id = id;
    b.etiket = etiket;
    return b;
}

// n hareket: çiftler borç, tekler ödeme; bölüm 7 ve 8 sırayla.
SiraliJson hareketler(int n, bool yalnizBorc = false) {
    SiraliJson l = SiraliJson::array();
    for (int i = 0; i < n; ++i) {
        // With hareketler(6), h0, h2 and h4 are charges in section 7, while h1, h3 and h5 are
        // payments in section 8. yalnizBorc turns the odd ones into charges too but leaves their
        // section. No movement has an open amount or due date, so none counts as overdue.
        const bool borc = yalnizBorc || i % 2 == 0;
        l.push_back({{"uuid", "h" + std::to_string(i)},
                     {"type", borc ? "charge" : "payment"},
                     {"date", "2024-04-01"},
                     {"title", "Aidat " + std::to_string(i)},
                     {"amount", "100.00"},
                     {"unit_id", i % 2 == 0 ? 7 : 8}});
    }
    return l;
}

struct HareketOrtami : SakinEkranOrtami {
    SakinHareketlerSekmesi* sekme = nullptr;
    int kaldirma = 0;

    // sayfaSorgulari reads the path of firm 4, so f needs that id for its queries to be seen.
    // Returns only after the first load has ended, whether it succeeded or not.
    void ac(SakinHareketSuzgeci suzgec = SakinHareketSuzgeci::tumu, QList<SakinBolum> bolumler = {},
            SakinFirma f = ornekFirma()) {
        SakinHareketlerSekmesi::Ayar a;
        a.oturum = oturum.get();
        a.firma = f;
        a.bolumler = std::move(bolumler);
        a.suzgec = suzgec;
        // Only counts the request to remove the filter. The tab keeps its filter until the owner
        // calls setSuzgec.
        a.suzgeciKaldir = [this] { ++kaldirma; };
        sekme = new SakinHareketlerSekmesi(a);
        goster(sekme);
        yuklenince();
    }
    // Ends at once if no load is running. Where a load may start late, wait for its query first.
    void yuklenince() {
        bekle([this] { return !sekme->durum()->yukleniyor(); });
        olaylar();
    }
    int satirSayisi() const { return gorunenler<HareketSatiri>().size(); }
    EtiketliDugme* dahaFazla() const {
        return bul<EtiketliDugme>(QStringLiteral("sakin-daha-fazla"));
    }
    // Gives one string per request in order of arrival, such as "page=1&unit_id=8", so a test can
    // check both how many pages were asked for and with which section.
    QStringList sayfaSorgulari() const {
        QStringList l;
        for (const auto& i : servis.istekler("/api/v1/sakin/firmalar/4/hareketler")) {
            QStringList s;
            for (const auto& [ad, deger] : i.sorgu) s << ad + u'=' + deger;
            l << s.join(u'&');
        }
        return l;
    }
};

}  // namespace

TEST(SakinHareketSuzgeci, Kurallar) {
    // A fixed noon keeps the result independent of the day the test runs. A debt due on 10 May is
    // stored as midnight, already twelve hours before this moment, yet must not be overdue: the
    // rule compares days, not times.
    const QDateTime simdi(QDate(2024, 5, 10), QTime(12, 0), Qt::LocalTime);
    // A null vade leaves the due date unset, and an empty acik means that the open amount is
    // unknown.
    auto borc = [](const char* vade, std::optional<QString> acik,
                   std::optional<QString> durum = std::nullopt) {
        SakinHareket h;
        h.borc = true;
        h.uuid = QStringLiteral("h");
        if (vade) h.vade = QDateTime(QDate::fromString(vade, Qt::ISODate), QTime(0, 0));
        h.acik = std::move(acik);
        h.durumEtiketi = std::move(durum);
        return h;
    };
    // borc keeps its default here, which the filter must treat as a payment.
    SakinHareket odeme;
    odeme.uuid = QStringLiteral("o");
    struct Durum {
        const char* ad;
        SakinHareket hareket;
        bool tumu, odemeler, vadesiGecenler;
    };
    // Beyond the plain overdue debt, each charge row changes one condition. An open amount of
    // 0.004 is above zero but counts as nothing left to pay, and a debt nine days late stops being
    // overdue once it carries a status label.
    const Durum durumlar[] = {
        {"dün vadeli açık borç", borc("2024-05-09", QStringLiteral("10.00")), true, false, true},
        {"açığı 0.004", borc("2024-05-09", QStringLiteral("0.004")), true, false, false},
        {"bugün vadeli", borc("2024-05-10", QStringLiteral("10.00")), true, false, false},
        {"durum etiketli", borc("2024-05-01", QStringLiteral("10.00"), QStringLiteral("Takipte")),
         true, false, false},
        {"açığı yok", borc("2024-05-01", std::nullopt), true, false, false},
        {"vadesiz", borc(nullptr, QStringLiteral("10.00")), true, false, false},
        {"ödeme", odeme, true, true, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(SakinHareketSuzgeci(SakinHareketSuzgeci::tumu).uyar(d.hareket, simdi), d.tumu);
        EXPECT_EQ(SakinHareketSuzgeci(SakinHareketSuzgeci::odemeler).uyar(d.hareket, simdi),
                  d.odemeler);
        EXPECT_EQ(SakinHareketSuzgeci(SakinHareketSuzgeci::vadesiGecenler).uyar(d.hareket, simdi),
                  d.vadesiGecenler);
    }
}

// 45 movements come in pages of 20, 20 and 5, so the visible rows go from 20 to 40 to 45 and the
// button disappears with the third page.
TEST(SakinHareketlerSekmesi, SayfaSayfaYuklenirVeDuyurulur) {
    HareketOrtami o;
    o.uclar.setHareketler(4, hareketler(45));
    o.ac();
    EXPECT_EQ(o.satirSayisi(), 20);
    ASSERT_NE(o.dahaFazla(), nullptr);
    // The first page is loaded silently; only pages added later are announced.
    EXPECT_TRUE(o.duyurular.metinler.isEmpty());

    // Klavyeyle: yükleme sürerken etkisiz kalan düğme, yükleme bitince odağı geri alır.
    o.dahaFazla()->setFocus();
    tus(o.dahaFazla(), Qt::Key_Space);
    o.yuklenince();
    EXPECT_EQ(o.satirSayisi(), 40);
    EXPECT_EQ(o.duyurular.metinler, QStringList{"20 hareket daha yüklendi."});
    ASSERT_NE(o.dahaFazla(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), o.dahaFazla());
    tikla(o.dahaFazla());
    o.yuklenince();
    EXPECT_EQ(o.satirSayisi(), 45);
    EXPECT_EQ(o.duyurular.metinler.last(), "5 hareket daha yüklendi.");
    EXPECT_EQ(o.dahaFazla(), nullptr);
    EXPECT_EQ(o.sayfaSorgulari(), (QStringList{"page=1", "page=2", "page=3"}));

    // Çekiş baştan yükler.
    o.sekme->liste()->yenile();
    // Waiting for the fourth query shows that the reload has begun. yuklenince alone could be
    // satisfied before loading starts.
    o.bekle([&] { return o.sayfaSorgulari().size() == 4; });
    o.yuklenince();
    EXPECT_EQ(o.sayfaSorgulari().last(), "page=1");
    // The reload replaces the 45 rows with the first page instead of adding to them.
    EXPECT_EQ(o.satirSayisi(), 20);
}

TEST(SakinHareketlerSekmesi, SayfaGelmezseSatirlarKalir) {
    HareketOrtami o;
    o.uclar.setHareketler(4, hareketler(30));
    o.ac();
    ASSERT_EQ(o.satirSayisi(), 20);

    // Başarısız "Daha fazla göster": liste ve düğme olduğu gibi, çevrimdışı metni yok.
    o.agiKes();
    tikla(o.dahaFazla());
    o.yuklenince();
    EXPECT_EQ(o.satirSayisi(), 20);
    ASSERT_NE(o.dahaFazla(), nullptr);
    // The button has to stay usable, as it is the way to retry the page that failed.
    EXPECT_TRUE(o.dahaFazla()->isEnabled());
    EXPECT_TRUE(o.durumlar().isEmpty());
    EXPECT_TRUE(o.duyurular.metinler.isEmpty());

    // Aynı bölümün tazelenmesi sayfa getiremezse eski satırlar kalır.
    o.sekme->liste()->yenile();
    // The list has its own refreshing flag, separate from the loading flag that yuklenince
    // watches, so both are waited for.
    o.bekle([&] { return !o.sekme->liste()->yenileniyor(); });
    o.yuklenince();
    EXPECT_EQ(o.satirSayisi(), 20);
    // The state knows that it is offline, but no offline text is shown while there are rows to
    // display.
    EXPECT_TRUE(o.sekme->durum()->cevrimdisi());
    EXPECT_TRUE(o.durumlar().isEmpty());

    // Başka bir hata: yalnız yükleniyor biter.
    o.agiAc();
    // The network must be back before this, otherwise the request would fail offline and never
    // receive the 500 reply.
    o.servis.birKez("/api/v1/sakin/firmalar/4/hareketler", Yanit::hata(500, "server_error", "x"));
    tikla(o.dahaFazla());
    o.yuklenince();
    EXPECT_EQ(o.satirSayisi(), 20);
    EXPECT_NE(o.dahaFazla(), nullptr);
}

TEST(SakinHareketlerSekmesi, BosVeCevrimdisiDurumlar) {
    struct Durum {
        const char* ad;
        bool agYok;
        SakinHareketSuzgeci suzgec;
        SiraliJson liste;
        QString metin;
        // Tells whether the load button is expected. With 25 charges and the payments filter, the
        // first 20 have no match, but a second page exists, so the button must remain beside the
        // empty text.
        bool dahaFazla;
    };
    const Durum durumlar[] = {
        {"çevrimdışı", true, SakinHareketSuzgeci::tumu, hareketler(3), sakinCevrimdisiMetni(),
         false},
        {"boş", false, SakinHareketSuzgeci::tumu, SiraliJson::array(), "Hareket yok.", false},
        {"süzgece uyan yok", false, SakinHareketSuzgeci::odemeler, hareketler(25, true),
         "Bu süzgece uyan hareket yok.", true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HareketOrtami o;
        o.uclar.setHareketler(4, d.liste);
        // The network is cut before the tab opens, so the three movements set above never arrive
        // and the offline text has no rows to give way to.
        if (d.agYok) o.agiKes();
        o.ac(d.suzgec);
        EXPECT_EQ(o.durumlar(), QStringList{d.metin});
        EXPECT_EQ(o.dahaFazla() != nullptr, d.dahaFazla);
    }
}

TEST(SakinHareketlerSekmesi, SuzgecKartiVeSuzgecDegisimi) {
    HareketOrtami o;
    o.uclar.setHareketler(4, hareketler(6));
    int okunan = 0;
    QString okunanMetin;
    // Connected before ac because the filter card is read out while the tab opens.
    QObject::connect(&CanliBolgeYayini::ortak(), &CanliBolgeYayini::bildirildi, o.gezgin.get(),
                     [&](QWidget*, const QString& m) {
                         ++okunan;
                         okunanMetin = m;
                     });
    o.ac(SakinHareketSuzgeci::odemeler);
    // Of the six movements, h1, h3 and h5 are payments.
    EXPECT_EQ(o.satirSayisi(), 3);
    auto* kart = o.bul(QStringLiteral("sakin-suzgec"));
    ASSERT_NE(kart, nullptr);
    EXPECT_EQ(okunan, 1);
    EXPECT_EQ(okunanMetin, "Süzgeç: Yalnız ödemeler");
    tikla(o.bul<QPushButton>(QStringLiteral("sakin-suzgeci-kaldir")));
    EXPECT_EQ(o.kaldirma, 1);

    // Süzgecin değişmesi yüklenenleri korur, yeniden istek yok; kart yalnız değişince okunur.
    const int istek = o.sayfaSorgulari().size();
    // The filter works on movements already loaded, so all six rows return without a query; the
    // count stored above is compared at the end.
    o.sekme->setSuzgec(SakinHareketSuzgeci::tumu);
    olaylar();
    EXPECT_EQ(o.satirSayisi(), 6);
    EXPECT_EQ(o.bul(QStringLiteral("sakin-suzgec")), nullptr);
    o.sekme->setSuzgec(SakinHareketSuzgeci::vadesiGecenler);
    olaylar();
    // The generated charges have neither a due date nor an open amount, so none passes, while the
    // card of the new filter is still read out.
    EXPECT_EQ(o.satirSayisi(), 0);
    EXPECT_EQ(okunanMetin, "Süzgeç: Yalnız vadesi geçen borçlar");
    // One reading came from opening the tab and one from this filter. Switching to tumu in between
    // removed the card and read nothing.
    EXPECT_EQ(okunan, 2);
    EXPECT_EQ(o.sayfaSorgulari().size(), istek);
}

TEST(SakinHareketlerSekmesi, BolumSecimi) {
    HareketOrtami tek;
    tek.uclar.setHareketler(4, hareketler(4));
    tek.ac(SakinHareketSuzgeci::tumu, {bolum(7, "A-3")});
    // With a single section there is nothing to choose, so no picker is built.
    EXPECT_EQ(tek.bul<QComboBox>(QStringLiteral("sakin-bolum-secici")), nullptr);

    HareketOrtami o;
    o.uclar.setHareketler(4, hareketler(30));
    o.ac(SakinHareketSuzgeci::tumu, {bolum(7, "A-3"), bolum(8, "B-1")});
    auto* secici = o.bul<QComboBox>(QStringLiteral("sakin-bolum-secici"));
    ASSERT_NE(secici, nullptr);
    EXPECT_EQ(secici->accessibleName(), "Bölüm");
    // Two sections plus the entry for all sections, which takes index 0 and is the initial choice.
    ASSERT_EQ(secici->count(), 3);
    EXPECT_EQ(secici->itemText(0), "Tüm bölümler");
    EXPECT_EQ(secici->currentIndex(), 0);
    // Loading the second page gives the section change something to clear: 30 rows and a page
    // number above one.
    tikla(o.dahaFazla());
    o.yuklenince();
    ASSERT_EQ(o.satirSayisi(), 30);

    // Başka bölüm: satırlar, sayfa ve "daha var" silinir; ilk sayfası bölümle istenir.
    secici = o.bul<QComboBox>(QStringLiteral("sakin-bolum-secici"));
    // activated is the signal for a choice made by the user; setting the index from code would not
    // emit it. Index 2 is section 8, after the entry for all sections and section 7.
    emit secici->activated(2);
    // No events are processed in between, so the old rows must go as soon as the section is
    // chosen, not when the reply comes.
    EXPECT_TRUE(o.sekme->durum()->hareketler().isEmpty());
    o.yuklenince();
    EXPECT_EQ(o.sayfaSorgulari().last(), "page=1&unit_id=8");
    // Half of the 30 movements have an odd index and belong to section 8; 15 rows fit on one page.
    EXPECT_EQ(o.satirSayisi(), 15);
    EXPECT_EQ(o.bul<QComboBox>(QStringLiteral("sakin-bolum-secici"))->currentIndex(), 2);

    // Yükleme sürerken seçilen bölüm: süren yüklemenin sonucu düşer, seçilenin ilk sayfası
    // o bitince istenir.
    o.servis.birKez(
        "/api/v1/sakin/firmalar/4/hareketler",
        Yanit::json({{"data", hareketler(20)}, {"page", 1}, {"has_more", true}}).bekletilsin());
    // Sayı istekten önce alınır: istek ağ iş parçacığından hemen gidebilir.
    const int onceki = o.sayfaSorgulari().size();
    o.sekme->liste()->yenile();
    ASSERT_TRUE(o.bekle([&] { return o.sayfaSorgulari().size() == onceki + 1; }));
    // Chosen while the reply for all sections is still held. No second query may overlap it, so
    // the new one is expected only after the release.
    o.sekme->durum()->bolumSec(7);
    EXPECT_TRUE(o.sekme->durum()->hareketler().isEmpty());
    o.servis.serbestBirak();
    // The first query after onceki is the held one, the second is the first page of section 7.
    ASSERT_TRUE(o.bekle([&] { return o.sayfaSorgulari().size() == onceki + 2; }));
    o.yuklenince();
    EXPECT_EQ(o.sayfaSorgulari().last(), "page=1&unit_id=7");
    EXPECT_EQ(o.satirSayisi(), 15);
    // The index after the "h" is even for section 7. The held reply carried 20 rows from both
    // sections, so an odd index here would mean that its rows got in.
    for (const SakinHareket& h : o.sekme->durum()->hareketler())
        EXPECT_EQ(h.uuid.mid(1).toInt() % 2, 0) << h.uuid.toStdString();
}

TEST(SakinHareketlerSekmesi, HareketlerKapaliysaNot) {
    HareketOrtami o;
    o.uclar.setHareketler(4, hareketler(3));
    // The firm has movements switched off. The service does hold three, but neither opening nor
    // refreshing the tab may ask for them.
    o.ac(SakinHareketSuzgeci::tumu, {}, ornekFirma(false));
    EXPECT_EQ(o.durumlar(),
              QStringList{"Site yönetimi hesap hareketlerini uygulamada göstermiyor."});
    o.sekme->liste()->yenile();
    olaylar();
    EXPECT_EQ(o.sayfaSorgulari().size(), 0);
}

// Three rows cover the variants: a partly paid charge with unit and due date, a charge with a
// status label, and a payment without a title but with a receipt number.
TEST(HareketSatiri, MetinlerOkunusVeBuyukYazidaTutar) {
    const auto h = SakinHareket::json(jsonu(
        R"({"uuid":"h1","type":"charge","date":"2024-04-01","title":"Nisan aidatı","unit_label":"A-3",
            "amount":"450.00","due_on":"2024-04-15","open":"150.00"})"));
    const auto d = SakinHareket::json(
        jsonu(R"({"uuid":"h2","type":"charge","date":"2024-04-01","title":"Su","amount":"80.00",
                  "open":"80.00","status_label":"Takipte"})"));
    const auto p = SakinHareket::json(jsonu(
        R"({"uuid":"h3","type":"payment","date":"2024-04-03","amount":"300.00","receipt_number":"M-12"})"));
    ASSERT_TRUE(h && d && p);
    // The two scales lie on either side of the limit: at 150 the amount keeps its own column, at
    // 175 it moves inside.
    for (int olcek : {150, 175}) {
        SCOPED_TRACE(olcek);
        QWidget kok;
        Tercihler t;
        t.yaziOlcegi = olcek;
        temaUygula(&kok, lorbekTema(t, Parlaklik::acik));
        auto* l = new QVBoxLayout(&kok);
        auto* satir = new HareketSatiri(*h);
        l->addWidget(satir);
        l->addWidget(new HareketSatiri(*d));
        l->addWidget(new HareketSatiri(*p));
        kok.show();
        olaylar();
        EXPECT_EQ(satir->objectName(), "sakin-hareket-h1");
        EXPECT_EQ(erisimAdi(satir), h->okunus());
        // The row is read as one sentence, so its labels must not appear as children and be read a
        // second time.
        EXPECT_EQ(erisimCocukSayisi(satir), 0);
        QStringList yazilar;
        for (auto* e : kok.findChildren<QLabel*>())
            if (e->isVisible()) yazilar << e->text();
        const QString tutar = tlGoster(Dec("450.00"));
        EXPECT_TRUE(yazilar.contains("01.04.2024 · A-3"));
        EXPECT_TRUE(yazilar.contains("Vade: 15.04.2024"));
        EXPECT_TRUE(yazilar.contains("Kalan: " + tlGoster(Dec("150.00"))));
        EXPECT_TRUE(yazilar.contains("Takipte"));
        EXPECT_TRUE(yazilar.contains("Ödeme"));
        EXPECT_TRUE(yazilar.contains("Makbuz M-12"));
        // Both amount labels exist at either scale and only one is visible, which is why hidden
        // labels were skipped above. The other rows have different amounts, so a second match
        // could only come from this row.
        EXPECT_EQ(yazilar.count(tutar), 1);
        // 150 %'ün üstünde tutar sütunun içine iner.
        EXPECT_EQ(satir->findChild<QLabel*>("sakin-hareket-tutar-ic")->isVisible(), olcek > 150);
        EXPECT_EQ(satir->findChild<QLabel*>("sakin-hareket-tutar")->isVisible(), olcek <= 150);
    }
}
