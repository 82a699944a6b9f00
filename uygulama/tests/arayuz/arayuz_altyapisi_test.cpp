/*
 * Exercises the interface building blocks on real widgets: a test typically builds a small widget
 * tree, triggers a change, runs the event loop with olaylar() and then reads the widgets' state.
 * The loop call matters because refreshes, focus moves, scrolling and some deletions are deferred
 * to a later turn. Timed behaviour runs on a virtual clock moved by hand. Several helpers are
 * process-wide objects reached through ortak(), so a test that subscribes to one must remove its
 * subscription before its locals disappear.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "altyapi/gozlenebilir.h"
#include "arayuz/anahtarli_kutu.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/kapsam.h"
#include "arayuz/odak.h"
#include "arayuz/olay_dinleyicileri.h"
#include "arayuz/rakam_alani.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "arayuz/yasam_dongusu.h"
#include "arayuz/yenileyici.h"
#include "girdi.h"
#include "hatalar.h"
#include "pencere_sayaci.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Canlı bölge bildirimlerini kaydeder.
struct CanliKayit {
    QList<QPair<QWidget*, QString>> olaylar;
    // The lambda captures this and has no context object, so Qt would keep calling it after the
    // record is gone; the kept handle lets the destructor disconnect.
    QMetaObject::Connection b;
    CanliKayit() {
        b = QObject::connect(&CanliBolgeYayini::ortak(), &CanliBolgeYayini::bildirildi,
                             [this](QWidget* w, const QString& m) {
                                 olaylar.append({w, m});
                             });
    }
    ~CanliKayit() { QObject::disconnect(b); }
};

}  // namespace

TEST(ArayuzAltyapisi, KapsamEnYakinAtadanBulunur) {
    QWidget kok;
    auto* orta = new QWidget(&kok);
    auto* yaprak = new QWidget(orta);
    using K = TemaKapsami;
    EXPECT_EQ(kapsamBul<K>(yaprak), nullptr);
    auto* dis = kapsamKoy(&kok, new K(Tema{}));
    EXPECT_EQ(kapsamBul<K>(yaprak), dis);
    auto* ic = kapsamKoy(orta, new K(Tema{}));
    EXPECT_EQ(kapsamBul<K>(yaprak), ic);
    EXPECT_EQ(kapsamBul<K>(&kok), dis);  // alttaki kapsam yukarıdan görünmez
    // Deleting a scope is enough to withdraw it; the lookup then climbs past orta to the one on
    // kok.
    delete ic;
    EXPECT_EQ(kapsamBul<K>(yaprak), dis);
}

TEST(ArayuzAltyapisi, YenileyiciAyniTurdakiBildirimleriBirlestirirSahipleGider) {
    Gozlenebilir a, b;
    int sayac = 0;
    auto* sahip = new QObject;
    auto* y = new Yenileyici(sahip, [&] { ++sayac; });
    y->izle(&a);
    y->izle(&b);
    a.bildir();
    b.bildir();
    a.bildir();
    // Three notifications from two sources only mark a refresh as pending; the callback runs once
    // in the next turn, so sayac goes from 0 to 1, not 3.
    EXPECT_EQ(sayac, 0);
    olaylar();
    EXPECT_EQ(sayac, 1);
    y->birak();
    a.bildir();
    olaylar();
    EXPECT_EQ(sayac, 1);
    y->izle(&a);
    a.bildir();
    delete sahip;  // bekleyen yenileme de gider
    olaylar();
    EXPECT_EQ(sayac, 1);
}

TEST(ArayuzAltyapisi, EkranGittiyseSonucVeHataDuser) {
    auto zaman = SanalZaman::yeni();
    auto is = [&](bool hatali) -> QCoro::Task<int> {
        auto bekleme = zaman->bekle()(10ms);
        co_await bekleme;
        if (hatali) throw DurumHatasi(QStringLiteral("bozuk"));
        co_return 5;
    };
    struct Durum {
        bool hatali;
        bool ekranGider;
        QString beklenen;
    };
    for (const auto& d : std::vector<Durum>{{false, false, "sonuc 5"},
                                            {true, false, "hata bozuk"},
                                            {false, true, ""},
                                            {true, true, ""}}) {
        auto* ekran = new QWidget;
        QString kayit;
        // Exactly one of the two callbacks runs while the screen lives, and neither once it is
        // gone, so kayit stays empty in the last two rows.
        ekranIcin<int>(
            ekran, is(d.hatali), [&](int v) { kayit = QStringLiteral("sonuc %1").arg(v); },
            [&](std::exception_ptr h) {
                try {
                    // An exception_ptr can only be inspected by rethrowing it; the catch then
                    // reads the message by type.
                    std::rethrow_exception(h);
                } catch (const Hata& e) {
                    kayit = QStringLiteral("hata ") + e.mesaj();
                }
            });
        // The screen goes before the 10 ms wait ends, so the task finishes with nobody to receive
        // its result or error.
        if (d.ekranGider) kaldirVeSil(ekran);
        zaman->ilerlet(10ms);
        EXPECT_EQ(kayit, d.beklenen);
        // In the other case kaldirVeSil has already taken charge of the deletion; deleting here
        // too would free the widget twice.
        if (!d.ekranGider) delete ekran;
    }
}

TEST(ArayuzAltyapisi, AnahtarliKutuYalnizAnahtarDegisinceYenidenKurar) {
    int kurulum = 0;
    AnahtarliKutu kutu([&](const QString&) {
        ++kurulum;
        return new QLabel;
    });
    kutu.anahtarVer(QStringLiteral("hesap-1"));
    // QPointer turns null when the widget is destroyed, which separates leaving the box (checked
    // first) from deletion, which is checked only after the event loop has run.
    QPointer<QWidget> ilk = kutu.icerik();
    EXPECT_EQ(ilk->objectName(), QStringLiteral("hesap-1"));
    kutu.anahtarVer(QStringLiteral("hesap-1"));
    EXPECT_EQ(kurulum, 1);
    EXPECT_EQ(kutu.icerik(), ilk);
    kutu.anahtarVer(QStringLiteral("hesap-2"));
    EXPECT_EQ(kurulum, 2);
    EXPECT_FALSE(takiliMi(ilk));
    EXPECT_EQ(kutu.icerik()->objectName(), QStringLiteral("hesap-2"));
    olaylar();
    EXPECT_TRUE(ilk.isNull());
}

TEST(ArayuzAltyapisi, AnahtarliKutuYenidenKurulurkenOdakYanDenetimeAtlamaz) {
    // Odak eski alt ağaçtaysa yeni alt ağaç açılış kuralıyla alır: adlandırılmış denetimi yoksa
    // hiçbir denetim (kutuda durur), yandaki sekme düğmesine atlamaz.
    QWidget pencere;
    auto* l = new QVBoxLayout(&pencere);
    bool adlandir = false;
    // adlandir is captured by reference because each rebuild must see its current value: "a" and
    // "b" are built without a named field, "c" and "d" with one.
    auto* kutu = new AnahtarliKutu([&adlandir](const QString& a) {
        auto* w = new QWidget;
        auto* wl = new QVBoxLayout(w);
        auto* alan = new QLineEdit;
        alan->setObjectName(a + QStringLiteral("-alan"));
        wl->addWidget(alan);
        if (adlandir) ilkOdakYap(alan);
        return w;
    });
    l->addWidget(kutu);
    auto* yan = new QPushButton(QStringLiteral("Sekme"));
    l->addWidget(yan);
    kutu->anahtarVer(QStringLiteral("a"));
    etkinlestir(&pencere);
    // Focus has to be inside the old subtree, or the rebuild would leave it alone, as the last
    // step with "d" shows.
    pencere.findChild<QLineEdit*>(QStringLiteral("a-alan"))->setFocus();
    olaylar();
    kutu->anahtarVer(QStringLiteral("b"));
    olaylar();
    EXPECT_NE(QApplication::focusWidget(), yan);
    EXPECT_TRUE(odakIcinde(kutu));
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));

    adlandir = true;
    kutu->anahtarVer(QStringLiteral("c"));
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), pencere.findChild<QLineEdit*>(QStringLiteral("c-alan")));

    // Odak dışarıdaysa yeni alt ağaç odak almaz.
    yan->setFocus();
    kutu->anahtarVer(QStringLiteral("d"));
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), yan);
}

TEST(ArayuzAltyapisi, YeniIletiKaydirilanSayfadaGorunurYereGelir) {
    // Büyük yazıda formun altındaki ileti satırı ekranın dışında kalmasın.
    QScrollArea alan;
    alan.setWidgetResizable(true);
    auto* sutun = new QWidget;
    auto* l = new QVBoxLayout(sutun);
    for (int i = 0; i < 30; ++i) l->addWidget(new QLabel(QStringLiteral("Satır %1").arg(i)));
    auto* ileti = new CanliEtiket;
    l->addWidget(ileti);
    alan.setWidget(sutun);
    alan.resize(300, 200);
    etkinlestir(&alan);
    ASSERT_EQ(alan.verticalScrollBar()->value(), 0);
    ileti->goster(QStringLiteral("Kod 6 rakamdır."), true);
    olaylar();
    // The viewport's origin is mapped into the content widget, the parent of ileti, so this
    // rectangle and ileti->geometry() share one coordinate system. With the bar at 500 and a
    // viewport 200 high, it would span y from 500 to 699.
    const QRect gorunen(alan.widget()->mapFrom(alan.viewport(), QPoint(0, 0)),
                        alan.viewport()->size());
    EXPECT_TRUE(gorunen.contains(ileti->geometry())) << alan.verticalScrollBar()->value();
    // Aynı ileti yeniden gösterilince sayfa yerinden oynamaz.
    alan.verticalScrollBar()->setValue(0);
    ileti->goster(QStringLiteral("Kod 6 rakamdır."), true);
    olaylar();
    EXPECT_EQ(alan.verticalScrollBar()->value(), 0);
}

TEST(ArayuzAltyapisi, OdaktakiDenetimKaydirilanSayfadaGorunurKalir) {
    // Odak programla verilince de (açılış odağı, hatanın alanı) denetim görünür kaydırılır; odak
    // oradayken üstüne içerik eklenince (ileti, büyüyen yazı) yine görünür kalır; kullanıcının
    // kaydırması ise boy değişmedikçe geri alınmaz. İç içe alanlarda içten dışa.
    odakGorunurKalsin();
    QScrollArea dis;
    dis.setWidgetResizable(true);
    auto* sutun = new QWidget;
    auto* l = new QVBoxLayout(sutun);
    for (int i = 0; i < 30; ++i) l->addWidget(new QLabel(QStringLiteral("Satır %1").arg(i)));
    auto* ic = new QScrollArea;
    ic->setWidgetResizable(true);
    // The fixed height makes the inner area scroll on its own, so both areas have to move before
    // the field shows.
    ic->setFixedHeight(120);
    auto* icSutun = new QWidget;
    auto* il = new QVBoxLayout(icSutun);
    for (int i = 0; i < 10; ++i) il->addWidget(new QLabel(QStringLiteral("İç %1").arg(i)));
    auto* alan = new QLineEdit;
    // Pencere etkinleşince Qt ilk denetimi odaklamasın: odağı sınama verir.
    alan->setFocusPolicy(Qt::ClickFocus);
    il->addWidget(alan);
    ic->setWidget(icSutun);
    ic->setFocusPolicy(Qt::NoFocus);
    l->addWidget(ic);
    dis.setWidget(sutun);
    dis.setFocusPolicy(Qt::NoFocus);
    dis.resize(300, 200);
    etkinlestir(&dis);
    ASSERT_EQ(dis.verticalScrollBar()->value(), 0);
    // visibleRegion is clipped by the ancestors, so it equals the full size only when neither
    // scroll area hides part of the field.
    auto gorunur = [&] { return alan->visibleRegion().boundingRect().size() == alan->size(); };
    EXPECT_FALSE(gorunur());
    alan->setFocus(Qt::OtherFocusReason);
    olaylar();
    EXPECT_TRUE(gorunur()) << dis.verticalScrollBar()->value() << " "
                           << ic->verticalScrollBar()->value();

    // Üstüne satırlar eklenir: alan aşağı kayar, görünür kalır.
    for (int i = 0; i < 5; ++i) il->insertWidget(0, new QLabel(QStringLiteral("Yeni %1").arg(i)));
    olaylar();
    EXPECT_TRUE(gorunur());

    // Kullanıcı dış sayfayı başa kaydırır: boy değişmedikçe yerinde kalır.
    dis.verticalScrollBar()->setValue(0);
    olaylar();
    EXPECT_EQ(dis.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(gorunur());
}

TEST(ArayuzAltyapisi, TekSatirEtiketUcNoktaylaKisaltirTamMetniSaklar) {
    QWidget pencere;
    auto* e = new TekSatirEtiket(QStringLiteral("Çağlayan Gıda — Merkez Şube"), &pencere);
    pencere.show();
    const QFontMetrics fm(e->font());
    const int tam = fm.horizontalAdvance(e->text());
    struct Durum {
        int genislik;
        bool kisa;
    };
    // Three widths: 4 pixels to spare keeps the text whole, half the width forces an ellipsis, and
    // 1 pixel may leave room for nothing, which is why an empty result is accepted below.
    for (const Durum d : {Durum{tam + 4, false}, Durum{tam / 2, true}, Durum{1, true}}) {
        e->resize(d.genislik, fm.height());
        olaylar();
        const QString g = e->gosterilen();
        EXPECT_EQ(e->kisaltildi(), d.kisa) << d.genislik;
        if (d.kisa) {
            EXPECT_LE(fm.horizontalAdvance(g), e->contentsRect().width());
        }
        if (d.kisa) {
            EXPECT_TRUE(g.endsWith(QChar(0x2026)) || g.isEmpty()) << g.toStdString();
            // chopped(1) removes the ellipsis so that the rest can be compared with the start of
            // the text; an empty result has nothing to remove.
            EXPECT_TRUE(e->text().startsWith(g.chopped(g.isEmpty() ? 0 : 1)));
            e->grab();  // ipucu çizimde güncellenir
            EXPECT_EQ(e->toolTip(), e->text());
        } else {
            EXPECT_EQ(g, e->text());
            e->grab();
            EXPECT_TRUE(e->toolTip().isEmpty());
        }
        // An unset accessible name counts as the text itself; if one is set it must be the full
        // text, not the shortened form.
        EXPECT_EQ(e->accessibleName().isEmpty() ? e->text() : e->accessibleName(), e->text());
    }
    EXPECT_EQ(kisalt(fm, QStringLiteral("Kısa"), 1000), QStringLiteral("Kısa"));
}

TEST(ArayuzAltyapisi, EtiketTurkceBuyukHarflerinNoktalariniKirpmaz) {
    // Temanın her yazı boyunda ve ölçeğinde kendi boyundaki etiket Ö, İ, Ş'nin noktalarını ve
    // çengellerini çizebilir; kodun verdiği kenarlar korunur, tema yeniden uygulandıkça pay üst
    // üste binmez; simge etiketi pay almaz.
    QWidget kok;
    auto* duzen = new QVBoxLayout(&kok);
    duzen->setSpacing(0);
    duzen->setContentsMargins(0, 0, 0, 0);
    // The first row has no property and stands for the plain label; the others select a style
    // through a dynamic property.
    const std::pair<const char*, QVariant> bicimler[] = {
        {nullptr, {}},   {"baslik", 1},     {"baslik", 2},    {"baslik", 3},
        {"kucuk", true}, {"kalinBuyuk", 1}, {"kalinBuyuk", 2}};
    QList<QLabel*> etiketler;
    for (const auto& [ozellik, deger] : bicimler) {
        auto* e = new QLabel(QStringLiteral("Ödeme İşlem Çağrı ypgj"));
        if (ozellik) e->setProperty(ozellik, deger);
        duzen->addWidget(e);
        etiketler << e;
    }
    auto* kenarli = new QLabel(QStringLiteral("İptal gerekçesi"));
    kenarli->setContentsMargins(16, 4, 16, 2);
    duzen->addWidget(kenarli);
    auto* simge = new QLabel;
    QPixmap resim(20, 20);
    resim.fill(Qt::black);
    simge->setPixmap(resim);
    duzen->addWidget(simge);
    // The scale returns to 1.0 at the end, so padding left over from the larger scales would show
    // up as wrong margins.
    for (const double olcek : {1.0, 1.5, 2.0, 1.0}) {
        Tema t;
        t.yaziOlcegi = olcek;
        temaUygula(&kok, t);
        kok.show();
        kok.resize(kok.sizeHint());
        olaylar();
        for (QLabel* e : etiketler + QList<QLabel*>{kenarli}) {
            const QFontMetrics fm = e->fontMetrics();
            // The rectangle is relative to the baseline, so its top is normally negative: with a
            // baseline at 15 and a top of -13 the ink starts at pixel 2. A start below 0 would be
            // cut off.
            const QRect siki = fm.tightBoundingRect(e->text());
            const QRect ic = e->contentsRect();
            // QLabel satırı içerik alanında dikeyde ortalar.
            const int taban = ic.top() + (ic.height() - fm.height()) / 2 + fm.ascent();
            EXPECT_GE(taban + siki.top(), 0) << olcek << " " << e->font().pixelSize();
            EXPECT_LT(taban + siki.bottom(), e->height()) << olcek << " " << e->font().pixelSize();
        }
        const QMargins k = kenarli->contentsMargins();
        // Taking the theme's padding off top and bottom must give back the 16, 4, 16, 2 set by the
        // code; left and right get no padding.
        EXPECT_EQ(QMargins(k.left(), k.top() - harfPayi(kenarli->fontMetrics()).top(), k.right(),
                           k.bottom() - harfPayi(kenarli->fontMetrics()).bottom()),
                  QMargins(16, 4, 16, 2))
            << olcek;
        EXPECT_EQ(simge->contentsMargins(), QMargins()) << olcek;
    }
    // Kod kenarı sonradan değiştirirse onun değeri esas alınır.
    kenarli->setContentsMargins(0, 0, 0, 0);
    Tema t;
    t.yaziOlcegi = 1.25;
    temaUygula(&kok, t);
    olaylar();
    // The base is now 0, so the top margin is the padding alone; a remembered 4 would make it
    // larger.
    EXPECT_EQ(kenarli->contentsMargins().top(), harfPayi(kenarli->fontMetrics()).top());
    EXPECT_EQ(kenarli->contentsMargins().left(), 0);
}

TEST(ArayuzAltyapisi, CanliEtiketYalnizDegisinceBildirirBoskenGizlenir) {
    QWidget pencere;
    auto* e = new CanliEtiket(&pencere);
    pencere.show();
    CanliKayit kayit;
    e->goster(QStringLiteral("Kaydedildi."));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->accessibleName(), QStringLiteral("Kaydedildi."));
    e->goster(QStringLiteral("Kaydedildi."));
    e->goster(QStringLiteral("Kaydedildi."), true);  // hata bayrağı değişti
    EXPECT_TRUE(e->property("hata").toBool());
    e->temizle();
    EXPECT_FALSE(e->isVisible());
    using Olay = QPair<QWidget*, QString>;
    // Of the three goster calls the second repeats text and flag and stays silent, the third
    // differs in the flag, and temizle announces nothing, which leaves two entries.
    EXPECT_EQ(kayit.olaylar, (QList<Olay>{{e, "Kaydedildi."}, {e, "Kaydedildi."}}));
}

TEST(ArayuzAltyapisi, UstsuzCanliEtiketPencereAcmazYerleseninceGorunur) {
    // Yerleşime girmeden gösterilen etiket ayrı bir pencere açıp uygulamanın penceresinden
    // etkinliği alıyordu (odaktaki düğmenin halkası çizilmiyordu). Üst, etiket yerleşirken
    // görünür ya da sonradan gösterilir; boş metinli etiket hiç görünmez.
    struct Durum {
        const char* ad;
        bool ustGorunur;
        QString metin;
        bool gorunur;
    };
    const std::vector<Durum> durumlar = {
        {"görünen üst", true, QStringLiteral("Sunucuya ulaşılamadı."), true},
        {"sonra gösterilen üst", false, QStringLiteral("Sunucuya ulaşılamadı."), true},
        {"boş metin", true, QString(), false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QWidget pencere;
        auto* l = new QVBoxLayout(&pencere);
        if (d.ustGorunur) etkinlestir(&pencere);
        PencereSayaci sayac;
        // The filter goes in after pencere may have been activated and comes out before the layout
        // step, so it counts windows opened while the label still has no parent.
        qApp->installEventFilter(&sayac);
        auto* e = new CanliEtiket;
        e->goster(d.metin);
        olaylar();
        qApp->removeEventFilter(&sayac);
        EXPECT_EQ(sayac.acilan, 0);
        l->addWidget(e);
        if (!d.ustGorunur) etkinlestir(&pencere);
        olaylar();
        EXPECT_EQ(e->isVisible(), d.gorunur);
        EXPECT_TRUE(pencere.isActiveWindow());
    }
}

TEST(ArayuzAltyapisi, RakamAlaniYazilaniVeYapistirilaniSuzer) {
    struct Durum {
        int enCok;
        QString yapistirilan;
        QString beklenen;
    };
    const std::vector<Durum> durumlar = {
        {0, "12 34-56", "123456"},
        {0, "abc", ""},
        {0, "٣4５6", "46"},       // yalnız ASCII rakamlar
        {4, "12-34-56", "1234"},  // önce süzülür, sonra kesilir
        {6, "+90 (555) 123", "905551"},
    };
    for (const auto& d : durumlar) {
        // A limit of 0 means no limit, as the six digits of the first row show. In the last row
        // "+90 (555) 123" filters to 90555123 and is then cut to 905551.
        RakamAlani alan(d.enCok);
        yapistir(&alan, d.yapistirilan);
        EXPECT_EQ(alan.text(), d.beklenen) << d.yapistirilan.toStdString();
    }
    RakamAlani pin(6, true);
    yaz(&pin, QStringLiteral("1a2-3"));
    EXPECT_EQ(pin.text(), QStringLiteral("123"));
    EXPECT_EQ(pin.echoMode(), QLineEdit::Password);
    EXPECT_NE(pin.displayText(), pin.text());
    // Three digits are already there and the limit is 6, so 456 fits and 7 is dropped.
    yaz(&pin, QStringLiteral("4567"));
    EXPECT_EQ(pin.text(), QStringLiteral("123456"));
}

TEST(ArayuzAltyapisi, OlayDinleyicileriEtkinligiGorurHareketiSaymazBaglamlaGider) {
    QWidget w;
    w.resize(100, 100);
    int etkinlik = 0;
    auto* baglam = new QObject;
    OlayDinleyicileri::ortak().ekle(baglam, [&](QObject* alici, QEvent* olay) {
        // The listener is not tied to one widget, so the receiver is compared to leave out events
        // for other objects.
        if (alici == &w && OlayDinleyicileri::etkinlikMi(olay)) ++etkinlik;
    });
    tus(&w, Qt::Key_A);  // basma ve bırakma
    EXPECT_EQ(etkinlik, 2);
    fare(&w, QEvent::MouseMove, QPointF(5, 5), Qt::NoButton);
    EXPECT_EQ(etkinlik, 2);
    tikla(&w);
    EXPECT_EQ(etkinlik, 3);  // yalnız basma
    tekerlek(&w, QPoint(0, 120));
    EXPECT_EQ(etkinlik, 4);
    // Deleting the context is the only unsubscribe step; the listener refers to locals of this
    // test, so it must not stay registered.
    delete baglam;
    tus(&w, Qt::Key_A);
    EXPECT_EQ(etkinlik, 4);
}

TEST(ArayuzAltyapisi, YasamDongusuAyniDurumuYenidenBildirmez) {
    auto& y = YasamDongusu::ortak();
    QList<YasamDurumu> gorulen;
    auto b = QObject::connect(&y, &YasamDongusu::degisti, [&](YasamDurumu d) { gorulen << d; });
    // The object is shared by the process, so this assumes it is not already in gizli; otherwise
    // the first call would add nothing to gorulen.
    y.bildir(YasamDurumu::gizli);
    y.bildir(YasamDurumu::gizli);
    y.bildir(YasamDurumu::devam);
    EXPECT_EQ(gorulen, (QList<YasamDurumu>{YasamDurumu::gizli, YasamDurumu::devam}));
    QObject::disconnect(b);
}

TEST(ArayuzAltyapisi, SonraOdaklaGidenWidgetaDokunmaz) {
    QWidget pencere;
    auto* l = new QVBoxLayout(&pencere);
    auto* a = new RakamAlani;
    auto* b = new RakamAlani;
    l->addWidget(a);
    l->addWidget(b);
    etkinlestir(&pencere);
    sonraOdakla(b);
    EXPECT_NE(QApplication::focusWidget(), b);
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), b);
    sonraOdakla(a);
    // The request for a is still pending when a is deleted; when its turn comes, focus simply
    // stays on b.
    delete a;
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST(ArayuzAltyapisi, BildirimCubuguSuresiDoluncaGizlenirYenisiSureyiYeniler) {
    auto zaman = SanalZaman::yeni();
    QWidget ev;
    ev.resize(800, 600);
    auto* icerik = new QWidget(&ev);
    auto* cubuk = new BildirimCubugu(&ev, zaman->bekle());
    ev.show();
    // The caller passes its own widget, not the bar: the bar is found through ev, which holds
    // both, and the answer is false when there is none, as with yalniz below.
    EXPECT_TRUE(BildirimCubugu::bildir(icerik, QStringLiteral("Firma eklendi.")));
    EXPECT_EQ(cubuk->ileti(), QStringLiteral("Firma eklendi."));
    EXPECT_LE(cubuk->geometry().bottom(), 600 - 16);
    // right() is inclusive, hence the -1: a bar with left 250 and width 300 has right 549, and 800
    // - 549 - 1 = 250.
    EXPECT_EQ(cubuk->geometry().left(), 800 - cubuk->geometry().right() - 1);  // ortada
    // The first message appears at 0 s and the second at 3 s. At 5 s the first one's time has run
    // out and must not clear the second, which is gone by 7 s, 4 s after it was shown.
    zaman->ilerlet(3s);
    cubuk->goster(QStringLiteral("Şirket değişti."));
    zaman->ilerlet(2s);  // ilk iletinin süresi doldu, ikincininki değil
    EXPECT_EQ(cubuk->ileti(), QStringLiteral("Şirket değişti."));
    zaman->ilerlet(2s);
    EXPECT_EQ(cubuk->ileti(), QString());
    QWidget yalniz;
    EXPECT_FALSE(BildirimCubugu::bildir(&yalniz, QStringLiteral("x")));
    zaman->hepsiniBitir();
}

TEST(ArayuzAltyapisi, TohumSemasiOkunurKarsitliklarVerir) {
    for (bool koyu : {false, true}) {
        const auto s = RenkSemasi::tohumdan(QColor(0x0B, 0x4F, 0x8A), koyu);
        const std::vector<std::pair<QColor, QColor>> ciftler = {
            {s.yuzeyUzeri, s.yuzey},
            {s.yuzeyUzeri, s.yuzeyKapYuksek},
            {s.yuzeyVaryantUzeri, s.yuzeyKapEnYuksek},
            {s.birincilUzeri, s.birincil},
            {s.birincilKapUzeri, s.birincilKap},
            {s.ikincilKapUzeri, s.ikincilKap},
            {s.hataKapUzeri, s.hataKap},
            {s.tersYuzeyUzeri, s.tersYuzey},
            {s.hata, s.yuzey},
        };
        // The limit applies to each text and background pair in both the light and the dark
        // scheme; i in the failure text tells which pair fell short.
        for (size_t i = 0; i < ciftler.size(); ++i)
            EXPECT_GE(karsitlik(ciftler[i].first, ciftler[i].second), 4.5) << koyu << " " << i;
        EXPECT_EQ(s.koyu, koyu);
    }
}
