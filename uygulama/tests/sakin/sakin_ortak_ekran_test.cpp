// Sakin portalının ortak parçaları: kart ızgarasının kuralları, kart, sıkı tablo, çekip yenilenen
// liste ve durum satırı.

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "altyapi/tamamlayici.h"
#include "arayuz/ekran.h"
#include "ekranlar/tercihler.h"
#include "hatalar.h"
#include "sakin/sakin_istegi.h"
#include "sakin/sakin_kart.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_siki_tablo.h"
#include "sakin/sakin_ust_cubugu.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Builds a compact card whose spoken text is the title, a colon and the value. It has no parent
// yet, so the caller has to place it in a grid or layout.
SakinKart* kart(const QString& baslik, const QString& deger = QStringLiteral("1.250,00 ₺")) {
    SakinKart::Ayar a;
    a.baslik = baslik;
    a.deger = deger;
    a.sesli = baslik + QStringLiteral(": ") + deger;
    a.siki = true;
    return new SakinKart(a);
}

// Changes only the text scale, as a percentage, and keeps the light theme, so differences in
// column count come from the scale alone.
Tema olcekliTema(int yuzde) {
    Tercihler t;
    t.yaziOlcegi = yuzde;
    return lorbekTema(t, Parlaklik::acik);
}

}  // namespace

TEST(KartIzgarasi, SutunSayisiGenisligeKartSayisinaVeYaziOlcegineGore) {
    struct Durum {
        int kart;
        int genislik;
        int olcek;
        int sutun;
    };
    // The rows sit on both sides of each limit. Four cards get one column at 299 and two at 300,
    // two at 559 and four at 560. At a width of 900 a scale of 130 keeps four columns, while 150
    // drops to one. Two cards at 900 still get four columns, so only a single card lowers the
    // count.
    const Durum durumlar[] = {
        {1, 900, 100, 1},  // tek kart her genişlikte tek sütun
        {3, 400, 100, 2}, {5, 600, 100, 4}, {4, 300, 100, 2}, {4, 299, 100, 1},
        {4, 560, 100, 4}, {4, 559, 100, 2}, {4, 900, 130, 4},  // 130 % hâlâ ızgara
        {4, 900, 150, 1}, {2, 900, 115, 4},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(QStringLiteral("%1 kart, %2 px, %%3")
                         .arg(d.kart)
                         .arg(d.genislik)
                         .arg(d.olcek)
                         .toStdString());
        QWidget kok;
        temaUygula(&kok, olcekliTema(d.olcek));
        QList<QWidget*> kartlar;
        for (int i = 0; i < d.kart; ++i) kartlar << kart(QStringLiteral("Kart %1").arg(i));
        auto* izgara = new KartIzgarasi(kartlar, &kok);
        EXPECT_EQ(izgara->sutunSayisi(d.genislik), d.sutun);

        // Yerleşim: satırlar eşit hücreli; son satır boş hücreyle dolar.
        kok.show();
        izgara->setGeometry(0, 0, d.genislik, izgara->heightForWidth(d.genislik));
        olaylar();
        // Takes the gaps between columns off the width and shares the rest. The division rounds
        // down, hence the tolerance of 1 below: a rest of 590 over four columns puts the cells at
        // 0, 147, 295 and 442 before gaps, so their widths alternate between 147 and 148.
        const int hucre = (d.genislik - (d.sutun - 1) * KartIzgarasi::kAra) / d.sutun;
        for (int i = 0; i < d.kart; ++i) {
            const QRect g = kartlar[i]->geometry();
            EXPECT_NEAR(g.width(), hucre, 1) << i;
            EXPECT_EQ(g.x(),
                      (i % d.sutun) * (d.genislik - (d.sutun - 1) * KartIzgarasi::kAra) / d.sutun +
                          (i % d.sutun) * KartIzgarasi::kAra)
                << i;
            // Compares a card with the one directly above it. With two columns, card 2 is checked
            // against card 0 and card 3 against card 1; the first row has nothing above it.
            if (i >= d.sutun) {
                EXPECT_GT(g.y(), kartlar[i - d.sutun]->geometry().y()) << i;
            }
        }
    }
}

TEST(KartIzgarasi, SatirdakiKartlarEnUzununBoyunaCekilir) {
    QWidget kok;
    temaUygula(&kok, Tema{});
    SakinKart::Ayar uzun;
    uzun.baslik = QStringLiteral("Toplam bakiye");
    uzun.deger = QStringLiteral("1.250,00 ₺");
    // Only this card has a second line, which makes it the taller one. Without that difference the
    // equal heights below would prove nothing.
    uzun.altBaslik = QStringLiteral("Bugün itibarıyla");
    uzun.sesli = uzun.baslik;
    auto* a = new SakinKart(uzun);
    auto* b = kart(QStringLiteral("Vadesi geçen"));
    auto* izgara = new KartIzgarasi({a, b}, &kok);
    kok.show();
    izgara->setGeometry(0, 0, 400, izgara->heightForWidth(400));
    olaylar();
    EXPECT_EQ(a->y(), b->y());
    EXPECT_EQ(a->height(), b->height());
    // Shows that the shorter card was really stretched past its own wish, and not that both
    // happened to be equally tall.
    EXPECT_GT(b->height(), b->sizeHint().height());
}

TEST(SakinKart, TekErisimDugumuDokunmaVeAltSatir) {
    QWidget kok;
    temaUygula(&kok, Tema{});
    auto* l = new QVBoxLayout(&kok);
    int dokunma = 0;
    SakinKart::Ayar a;
    a.anahtar = QStringLiteral("sakin-gecikmis");
    a.baslik = QStringLiteral("Vadesi geçen");
    a.deger = QStringLiteral("300,00 ₺");
    a.sesli = QStringLiteral("Vadesi geçen: 300,00 lira, hareketleri göster");
    a.uyari = true;
    // Having this job is what makes the card a button. The second card gets none and must
    // therefore be plain text that never takes the focus.
    a.dokununca = [&] { ++dokunma; };
    auto* dokunulur = new SakinKart(a);
    l->addWidget(dokunulur);
    SakinKart::Ayar d;
    d.baslik = QStringLiteral("Okunmamış duyuru");
    d.deger = QStringLiteral("3");
    d.sesli = QStringLiteral("Okunmamış duyuru: 3");
    auto* duz = new SakinKart(d);
    l->addWidget(duz);
    etkinlestir(&kok);

    EXPECT_EQ(erisimRolu(dokunulur), QAccessible::Button);
    EXPECT_EQ(erisimAdi(dokunulur), a.sesli);
    // The labels inside must not show up as separate nodes; otherwise a screen reader would read
    // title and value again after the full sentence.
    EXPECT_EQ(erisimCocukSayisi(dokunulur), 0);
    EXPECT_EQ(erisimRolu(duz), QAccessible::StaticText);
    EXPECT_EQ(erisimAdi(duz), d.sesli);
    EXPECT_EQ(duz->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(dokunulur->findChild<QLabel*>("sakin-kart-deger")->property("hata").toBool());

    // Alt satır verilmezse onun yeri de yok.
    EXPECT_EQ(duz->findChild<QLabel*>("sakin-kart-alt"), nullptr);

    tikla(dokunulur);
    dokunulur->setFocus();
    tus(dokunulur, Qt::Key_Return);
    tus(dokunulur, Qt::Key_Space);
    QAccessible::queryAccessibleInterface(dokunulur)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    // Four ways in, one run each: the click, Return, Space and the press action that assistive
    // tools use. A higher number would mean that one of them fires twice.
    EXPECT_EQ(dokunma, 4);
    tikla(duz);  // işi olmayan kart hiçbir şey yapmaz
    EXPECT_EQ(dokunma, 4);
}

// Sakin ekranlarında dokunulan her şeyin işi korumalıdır: hata tek satır raporlanır, ekran
// sürer ve sonraki dokunuş yine çalışır.
TEST(SakinDokunma, IsinHatasiRaporlanirEkranSurer) {
    // Each case gives a way to build the widget around a given job and the exact line expected on
    // stderr, which names the kind of widget that caught the error.
    struct Durum {
        const char* ad;
        std::function<QWidget*(std::function<void()>)> kur;
        std::string rapor;
    };
    const Durum durumlar[] = {
        {"kart",
         [](std::function<void()> is) -> QWidget* {
             SakinKart::Ayar a;
             a.baslik = QStringLiteral("Bakiye");
             a.deger = QStringLiteral("1");
             a.sesli = QStringLiteral("Bakiye: 1");
             a.dokununca = std::move(is);
             return new SakinKart(a);
         },
         "lorbek: sakin kartı: beklenmeyen hata: bozuk\n"},
        {"metin düğmesi",
         [](std::function<void()> is) -> QWidget* {
             return metinDugmesi(QStringLiteral("Vazgeç"), is);
         },
         "lorbek: metin düğmesi: beklenmeyen hata: bozuk\n"},
        {"simge düğmesi",
         [](std::function<void()> is) -> QWidget* {
             return sakinSimgeDugmesi(Simge::yenile, QStringLiteral("Yenile"),
                                      QStringLiteral("yenile"), is);
         },
         "lorbek: simge düğmesi: beklenmeyen hata: bozuk\n"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QWidget kok;
        temaUygula(&kok, Tema{});
        auto* l = new QVBoxLayout(&kok);
        int dokunma = 0;
        QWidget* w = d.kur([&] {
            // Only the first run throws. The second click must still reach the job, which is why
            // the count ends at 2 and the report stays at one line.
            if (++dokunma == 1) throw DurumHatasi(QStringLiteral("bozuk"));
        });
        l->addWidget(w);
        etkinlestir(&kok);
        ::testing::internal::CaptureStderr();
        tikla(w);
        tikla(w);
        // The whole captured text is compared, so a second report or any other output during the
        // two clicks fails the case as well.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), d.rapor);
        EXPECT_EQ(dokunma, 2);
    }
}

TEST(SakinSikiTablo, GolgeCizgiAnahtarVeAlacakRengi) {
    QWidget kok;
    temaUygula(&kok, Tema{});
    // The three rows differ on purpose: one with a key and the credit flag, one with a date and no
    // flags, and one with only the last flag set.
    SakinSikiSatir gelir{QStringLiteral("sakin-1"),
                         QStringLiteral("Gelir"),
                         std::nullopt,
                         QStringLiteral("10,00 ₺"),
                         QStringLiteral("Gelir: 10,00 lira"),
                         true};
    SakinSikiSatir gider{{},
                         QStringLiteral("Gider"),
                         QStringLiteral("03.05.2024"),
                         QStringLiteral("5,00 ₺"),
                         QStringLiteral("Gider: 5,00 lira")};
    SakinSikiSatir fark{{},
                        QStringLiteral("Fark"),
                        std::nullopt,
                        QStringLiteral("5,00 ₺"),
                        QStringLiteral("Fark: 5,00 lira"),
                        false,
                        true};
    auto* tablo = new SakinSikiTablo({gelir, gider, fark}, &kok);
    const auto satirlar = tablo->satirGorunumleri();
    ASSERT_EQ(satirlar.size(), 3);
    // Shading alternates and starts with the second row, so of the three only the middle one is
    // shaded. Comparing lists shows all three values at once when it fails.
    EXPECT_EQ((QList<bool>{satirlar[0]->property("golgeli").toBool(),
                           satirlar[1]->property("golgeli").toBool(),
                           satirlar[2]->property("golgeli").toBool()}),
              (QList<bool>{false, true, false}));
    // The first row has no line above it. The middle row has one although it sets no flag, so the
    // line does not depend on the last flag alone.
    EXPECT_EQ((QList<bool>{satirlar[0]->property("ustCizgi").toBool(),
                           satirlar[1]->property("ustCizgi").toBool(),
                           satirlar[2]->property("ustCizgi").toBool()}),
              (QList<bool>{false, true, true}));
    EXPECT_EQ(satirlar[0]->objectName(), "sakin-1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(erisimAdi(satirlar[i]), tablo->satirlar()[i].sesli);
        EXPECT_EQ(erisimCocukSayisi(satirlar[i]), 0);
        EXPECT_GE(satirlar[i]->minimumHeight(), 44);
    }
    EXPECT_EQ(alacakRengi(lorbekTema(Tercihler{}, Parlaklik::acik).sema), QColor("#047857"));
    // The brightness passed in is light, yet the dark colour comes out: the theme stored in the
    // preferences wins over it.
    EXPECT_EQ(alacakRengi(lorbekTema(Tercihler::metin(QStringLiteral(R"({"theme":"dark"})")),
                                     Parlaklik::acik)
                              .sema),
              QColor("#4ADE80"));
}

TEST(SakinListe, KisaListeCekilipYenilenirGostergeIsBitenceKalkar) {
    QWidget kok;
    temaUygula(&kok, Tema{});
    auto* l = new QVBoxLayout(&kok);
    int baslayan = 0;
    // Keeps the refresh open until the test completes it, so the state during a refresh can be
    // checked without depending on time.
    Tamamlayici<> bitis;
    auto* liste = new SakinListe(
        [&]() -> QCoro::Task<> {
            ++baslayan;
            // Waits on its own copy, because the test later assigns a new object to bitis. The
            // copy shares its completion with the original, so tamamla() on bitis ends this wait.
            auto b = bitis;
            co_await b;
        },
        {new QLabel(QStringLiteral("Tek satır"))});
    l->addWidget(liste);
    kok.resize(1000, 600);
    etkinlestir(&kok);

    // İçerik sığsa da çekiş yenilemeyi başlatır; gösterge iş bitene dek görünür.
    surukle(liste->viewport(), QPointF(200, 20), QPointF(200, 140));
    EXPECT_EQ(baslayan, 1);
    EXPECT_TRUE(liste->yenileniyor());
    auto* gosterge = liste->viewport()->findChild<QWidget*>("sakin-yenileniyor");
    ASSERT_NE(gosterge, nullptr);
    EXPECT_TRUE(gosterge->isVisible());
    // Sürerken yeni çekiş, tekerlek ve F5 yok sayılır.
    surukle(liste->viewport(), QPointF(200, 20), QPointF(200, 140));
    liste->setFocus();
    tus(liste, Qt::Key_F5);
    EXPECT_EQ(baslayan, 1);
    bitis.tamamla();
    olaylar();
    EXPECT_FALSE(liste->yenileniyor());
    EXPECT_FALSE(gosterge->isVisible());

    // Kısa çekiş yenilemez; en üstte iki çentik tekerlek ve F5 yeniler.
    bitis = Tamamlayici<>();
    bitis.tamamla();
    surukle(liste->viewport(), QPointF(200, 20), QPointF(200, 50));
    EXPECT_EQ(baslayan, 1);
    // One notch of an ordinary wheel is 120 units, and upwards is positive. The list is already at
    // the top, so there is nothing left to scroll and the two notches count as a pull.
    tekerlek(liste->viewport(), QPoint(0, 120));
    tekerlek(liste->viewport(), QPoint(0, 120));
    olaylar();
    EXPECT_EQ(baslayan, 2);
    // F5 içerideki denetimden listeye ulaşır.
    auto* icteki = new QPushButton(QStringLiteral("Bir düğme"));
    liste->setCocuklar({icteki});
    olaylar();
    icteki->setFocus();
    // The button has no use for F5, so the key travels up through its parents until the list takes
    // it.
    tus(icteki, Qt::Key_F5);
    olaylar();
    EXPECT_EQ(baslayan, 3);

    // Sütun en çok 640 genişliğinde ve ortada; dikey çubuğun yeri hep ayrılır: uzun (kaydırılan)
    // listede de sütun aynı yerde durur, içerik sekmeler arasında yana kaymaz.
    const int cubuk = liste->verticalScrollBar()->sizeHint().width();
    EXPECT_FALSE(liste->verticalScrollBar()->isVisible());
    EXPECT_EQ(liste->sutun()->width(), SakinListe::kEnGenis);
    // The column is centred in what remains after the bar's room is taken off. With a viewport of
    // 980, a bar of 16 and a column of 640 it would start at 162. The tolerance covers rounding.
    EXPECT_NEAR(liste->sutun()->x(),
                (liste->viewport()->width() - cubuk - SakinListe::kEnGenis) / 2, 2);
    // Measured against the window and not the viewport, because the viewport itself changes once
    // the bar appears. Only a fixed frame can show that the column stayed in place.
    const int kisaX = liste->sutun()->mapTo(&kok, QPoint(0, 0)).x();
    QList<QWidget*> uzun;
    for (int i = 0; i < 60; ++i) uzun << new QLabel(QStringLiteral("Satır %1").arg(i));
    liste->setCocuklar(uzun);
    olaylar();
    EXPECT_TRUE(liste->verticalScrollBar()->isVisible());
    EXPECT_EQ(liste->sutun()->mapTo(&kok, QPoint(0, 0)).x(), kisaX);
    EXPECT_EQ(liste->sutun()->width(), SakinListe::kEnGenis);
}

TEST(SakinListe, YenilemesizListeCekilmez) {
    QWidget kok;
    temaUygula(&kok, Tema{});
    auto* l = new QVBoxLayout(&kok);
    // An empty function in place of the refresh job is what makes the list not refreshable. The
    // pull below is 190 pixels long, well past the length that refreshes the other list.
    auto* liste = new SakinListe({}, {new QLabel(QStringLiteral("Duyuru"))});
    l->addWidget(liste);
    kok.resize(400, 400);
    etkinlestir(&kok);
    surukle(liste->viewport(), QPointF(100, 10), QPointF(100, 200));
    EXPECT_FALSE(liste->yenileniyor());
    EXPECT_FALSE(liste->yenilenebilir());
    // Dar pencerede sütun, dikey çubuğun yeri dışındaki bütün genişliği alır.
    EXPECT_EQ(liste->sutun()->width(),
              liste->viewport()->width() - liste->verticalScrollBar()->sizeHint().width());
}

TEST(SakinListe, IcerikDegisinceOdakAyniAdliDenetimeGecer) {
    QWidget kok;
    temaUygula(&kok, Tema{});
    auto* l = new QVBoxLayout(&kok);
    // Makes a new button with the same object name each time. The name is the only link between
    // the old and the new content, and the focus is carried over by it.
    auto dugme = [] {
        auto* d = new QPushButton(QStringLiteral("Daha fazla göster"));
        d->setObjectName(QStringLiteral("sakin-daha-fazla"));
        return d;
    };
    auto* liste = new SakinListe({}, {new QLabel(QStringLiteral("a")), dugme()});
    l->addWidget(liste);
    etkinlestir(&kok);
    liste->findChild<QPushButton*>("sakin-daha-fazla")->setFocus();
    liste->setCocuklar({new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")), dugme()});
    olaylar();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "sakin-daha-fazla");
    // The old button has the same name, so the name check alone could not tell the two apart. This
    // makes sure that the focus is not on a widget already taken out of the list.
    EXPECT_FALSE(QApplication::focusWidget()->property("lorbek_kaldirildi").toBool());
    // Aynı adlı denetim yoksa odak listede kalır.
    liste->setCocuklar({new QLabel(QStringLiteral("c"))});
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), liste);
}

TEST(SakinDurumSatiri, MesgulkenGostergeninAdiMetindir) {
    // When busy, the text becomes the spoken name of the spinner and no label is made, so it is
    // not read twice. When not busy it is the reverse: a label and no spinner.
    SakinDurumSatiri mesgul(QStringLiteral("Yükleniyor"), true);
    auto* gosterge = mesgul.findChild<IlerlemeCemberi*>();
    ASSERT_NE(gosterge, nullptr);
    EXPECT_EQ(erisimAdi(gosterge), "Yükleniyor");
    EXPECT_EQ(mesgul.findChild<QLabel*>(), nullptr);

    SakinDurumSatiri duz(QStringLiteral("Duyuru yok."), false);
    EXPECT_EQ(duz.findChild<IlerlemeCemberi*>(), nullptr);
    ASSERT_NE(duz.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(duz.findChild<QLabel*>()->text(), "Duyuru yok.");
}

TEST(SakinYukle, OturumYoksaHataEkranGittiyseSonucDaHataDaDuser) {
    SakinEkranOrtami o;
    QWidget ekran;
    // Oturum yok: istek yapılmaz, hata işine durum hatası gelir.
    int sonuc = 0;
    std::exception_ptr gelen;
    // The session pointer is null, so the request function, which needs a real session, cannot be
    // called. The missing session must arrive through the same error function as any other
    // failure.
    gorevBekle(sakinYukle(
        &ekran, QPointer<SakinOturumu>(), [](SakinOturumu& s) { return s.belgeler(ornekFirma()); },
        [&](std::optional<QList<SakinBelge>>) { ++sonuc; },
        [&](std::exception_ptr h) { gelen = h; }));
    EXPECT_EQ(sonuc, 0);
    // Must come before the rethrow, since rethrowing a null exception pointer is undefined
    // behaviour.
    ASSERT_TRUE(gelen);
    EXPECT_THROW(std::rethrow_exception(gelen), DurumHatasi);

    // Yanıt gelmeden ekran kaldırılır: ne sonuç ne hata uygulanır.
    o.uclar.setBelgeler(4, jsonu(R"([{"uuid": "b1", "title": "Karar"}])"));
    // The reply is held back so that the request is certainly still open when the screen is
    // removed.
    o.servis.herZaman(QStringLiteral("/api/v1/sakin/firmalar/4/belgeler"),
                      Yanit::json(SiraliJson::array()).bekletilsin());
    auto* gidecek = new QWidget;
    gelen = nullptr;
    // Kept in a variable and not awaited yet: the call is already running, and the test needs to
    // act between the request and its reply.
    auto yukleme = sakinYukle(
        gidecek, QPointer<SakinOturumu>(o.oturum.get()),
        [](SakinOturumu& s) { return s.belgeler(ornekFirma()); },
        [&](std::optional<QList<SakinBelge>>) { ++sonuc; },
        [&](std::exception_ptr h) { gelen = h; });
    o.bekle([&] { return o.istekSayisi("/firmalar/4/belgeler") == 1; });
    // The removal has to come before the release. The other way round the result could be
    // delivered while the screen still exists, and the test would check the wrong case.
    kaldirVeSil(gidecek);
    o.servis.serbestBirak();
    // Waits for the load to run to its end. Without this, the untouched values below could simply
    // mean that the reply had not arrived yet.
    gorevBekle(std::move(yukleme));
    EXPECT_EQ(sonuc, 0);
    EXPECT_FALSE(gelen);
}
