// İşletme kabuğu gerçek kurulum kökü ve sahte hizmetle, tuşlar ve tıklamalarla: paket ve aidat
// izinlerine göre hedefler, genişliğe göre yerleşim, hedefler arasında ve firma değişiminde
// ekranların durumu, cihaz kullanıcısının kısayolu ve çıkışı.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStackedWidget>

// Taslak yardımcısının QPointer<OnaySeridi> üyesi tam tür ister.
#include "ekranlar/ortak/onay_seridi.h"

#include "altyapi/tekiller.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/ekran.h"
#include "arayuz/odak.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/asistan_paneli.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/kabuk/alt_cubuk.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/kabuk/yan_menu.h"
#include "ekranlar/kisisel/gelir_gider_ekrani.h"
#include "kabuk_destegi.h"
#include "kanallar/metin_okuma_kanali.h"
#include "kosul_bekle.h"
#include "ses/ses_ortami.h"
#include "ses/seslendirme.h"
#include "veri/baglanti.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The id stays 7, the company that ac() pairs, so a test changes the package of the open company
// without switching to another one.
QString kabukSirketi(const char* paket) {
    return jsonMetni(SiraliJson{{"id", 7}, {"name", "Çağlayan Gıda"}, {"edition", paket}});
}

QStringList kabukHedefIdleri(const Kabuk* k) {
    return hedefKimlikleri(k->durum()->hedefler());
}

// value() gives a default-constructed entry for a position outside the list, so a bad selection
// shows up as a failed comparison and not as an invalid access.
QString kabukSecili(const Kabuk* k) {
    const auto& h = k->durum()->hedefler();
    return h.value(k->durum()->secili()).id;
}

// Pencere etkin ve odak kabukta değilse kabuğa verilir (tuşlar odaktaki denetime gider).
void kabukOdakla(Kabuk* k) {
    // QApplication::focusWidget() reports a widget only for the active window, so the window is
    // activated before focus is looked at.
    QApplication::setActiveWindow(k->window());
    // Focus that is already inside the shell stays where it is, so a field or button chosen by the
    // test keeps it.
    if (!odakIcinde(k)) k->setFocus(Qt::OtherFocusReason);
}

// Bir widget'a gelen tuş basmalarını sayar.
struct KabukTusSayaci : QObject {
    int l = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // Returning false lets the event continue to the watched widget, so counting does not
        // change what the key does.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_L) ++l;
        return false;
    }
};

}  // namespace

// Paket ve aidat izinleri hedefleri belirler; "izin listesi yok" ile "boş liste" ayrı anahtardır.
// F3 yalnız o tuşu taşıyan hedef varsa seçer ve doğru ekranı kurar.
TEST(Kabuk, PaketVeIzinlerHedefleriVeF3uBelirler) {
    struct Durum {
        const char* paket;
        // nullopt and R"({"aidat":[]})" give different results for "apartman": the first row with
        // that package has "tahsilat", "gider" and "bolumler", the row with the empty list has
        // none of the three.
        std::optional<QString> izinler;
        QStringList hedefler;
        QString f3;  // boş: F3 hiçbir şey yapmaz
        const char* f3Ekrani;
    };
    // The first two rows expect the same id, "tahsilat", from F3 but different screen classes.
    // That is why the class name is compared as well as the selected id.
    const Durum durumlar[] = {
        {"ticari",
         std::nullopt,
         {"ozet", "satis", "tahsilat", "gider", "listeler", "kasa", "kayitlar", "ayarlar"},
         "tahsilat",
         TahsilatEkrani::staticMetaObject.className()},
        {"apartman",
         std::nullopt,
         {"ozet", "tahsilat", "gider", "bolumler", "kasa", "kayitlar", "ayarlar"},
         "tahsilat",
         AidatTahsilatEkrani::staticMetaObject.className()},
        {"apartman",
         QStringLiteral(R"({"aidat":[]})"),
         {"ozet", "kasa", "kayitlar", "ayarlar"},
         {},
         nullptr},
        {"apartman",
         QStringLiteral(R"({"aidat":["aidat.rapor"]})"),
         {"ozet", "bolumler", "kasa", "kayitlar", "ayarlar"},
         {},
         nullptr},
        {"kisisel",
         std::nullopt,
         {"ozet", "gelir_gider", "hesaplarim", "butce", "kayitlar", "ayarlar"},
         {},
         nullptr},
    };
    // One shell serves every row, so each row after the first also checks the change from the
    // package or permissions before it.
    KabukOrtami o;
    Kabuk* k = o.ac();
    ASSERT_EQ(k->bicim(), KabukBicimi::tam);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.paket) + " " + d.izinler.value_or("yok").toStdString());
        // meta() refreshes after each write, so for a moment the shell has the new permissions
        // with the previous row's package. Nothing is checked until both values are in place.
        o.meta(QStringLiteral("permissions"), d.izinler);
        o.meta(QStringLiteral("company"), kabukSirketi(d.paket));
        EXPECT_EQ(kabukHedefIdleri(k), d.hedefler);
        // The second and third rows start with "tahsilat" selected by F3 in the row before, so
        // here they also prove that the selection goes back to the first target.
        EXPECT_EQ(kabukSecili(k), QStringLiteral("ozet"));
        // Genişte yan menü her hedefi gösterir; ilk hedefin ekranı kurulu, öbürleri değil.
        for (const QString& id : d.hedefler) {
            EXPECT_TRUE(o.bul(QStringLiteral("menu-") + id)) << id.toStdString();
        }
        EXPECT_TRUE(k->hedefEkrani(QStringLiteral("ozet")));
        // value(1) is the second target. In the second row it is "tahsilat", which the first row
        // had opened under another package, so that earlier screen must be gone too.
        EXPECT_FALSE(k->hedefEkrani(d.hedefler.value(1)));

        kabukOdakla(k);
        odagaTus(k, Qt::Key_F3);
        o.yenile();
        if (d.f3.isEmpty()) {
            EXPECT_EQ(kabukSecili(k), QStringLiteral("ozet"));
        } else {
            EXPECT_EQ(kabukSecili(k), d.f3);
            QWidget* ekran = k->hedefEkrani(d.f3);
            ASSERT_TRUE(ekran);
            EXPECT_STREQ(ekran->metaObject()->className(), d.f3Ekrani);
            EXPECT_EQ(k->yigin()->currentWidget(), ekran);
        }
    }
    // Kişisel pakette F4 gelir/gider ekranını açar.
    kabukOdakla(k);
    // The last row leaves the shell on the "kisisel" package, which this key press relies on.
    odagaTus(k, Qt::Key_F4);
    o.yenile();
    EXPECT_TRUE(qobject_cast<GelirGiderEkrani*>(k->hedefEkrani(QStringLiteral("gelir_gider"))));
    // Olmayan hedefe gitmek hiçbir şey yapmaz ve istek saklamaz.
    EXPECT_FALSE(k->durum()->git(QStringLiteral("satis"), QStringLiteral("x")));
    EXPECT_FALSE(k->durum()->istek()->hedef());

    // Kısayol tercihi kapalıyken F tuşları seçmez.
    o.meta(QStringLiteral("accessibility"), QStringLiteral(R"({"shortcuts":false})"));
    // F4 above left "gelir_gider" selected. Without going back to the first target, an F4 that
    // does nothing could not be told from one that selects.
    k->durum()->sec(0);
    o.yenile();
    odagaTus(k, Qt::Key_F4);
    o.yenile();
    EXPECT_EQ(kabukSecili(k), QStringLiteral("ozet"));

    // Çevrimdışı ekranı olmayan paket web yönlendirmesi gösterir.
    o.meta(QStringLiteral("company"), kabukSirketi("kurumsal"));
    EXPECT_EQ(k->bicim(), KabukBicimi::webYonlendirme);
}

// Kabuğun kendi genişliği: 840'tan dar alt çubuk, 840 ve üstü yan menü; açık asistan paneli
// 1000'den darda içeriğin altında, 1000 ve üstünde yanında. Escape paneli kapatır.
TEST(Kabuk, GenislikYerlesimiVePanelinYeriniBelirler) {
    struct Durum {
        int genislik;
        bool yanMenu;
        const char* panelKutusu;
    };
    // The widths sit on both sides of the two limits: 839 and 840, 999 and 1000. The last row
    // returns to 839, so the shell also has to move from the side menu and side panel back to the
    // bottom.
    const Durum durumlar[] = {
        {839, false, "alt-panel-kutusu"}, {840, true, "alt-panel-kutusu"},
        {999, true, "alt-panel-kutusu"},  {1000, true, "sag-panel-kutusu"},
        {839, false, "alt-panel-kutusu"},
    };
    KabukOrtami o;
    Kabuk* k = o.ac({}, true);
    ASSERT_TRUE(k->durum()->asistanVar());
    ASSERT_TRUE(o.bul(QStringLiteral("asistan-ac")));
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.genislik);
        o.genislik(d.genislik);
        // The limits apply to the shell's own width, so the row means something only if the shell
        // really took the width given to the window.
        ASSERT_EQ(k->width(), d.genislik);
        EXPECT_EQ(o.bul<YanMenu>({}) != nullptr, d.yanMenu);
        EXPECT_EQ(o.bul<AltCubuk>({}) != nullptr, !d.yanMenu);
        auto* gezinme = k->icerikBaglami()->findChild<KabukGezinmesi*>();
        ASSERT_TRUE(gezinme);
        // The side menu holds the 8 targets of the "ticari" package, while the bottom bar has room
        // for 4 of them.
        EXPECT_EQ(gezinme->cubuktakiSayi(), d.yanMenu ? 8 : 4);

        kabukOdakla(k);
        odagaTus(k, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        o.yenile();
        // The shortcut is sent through the focused widget, so the failure message names that
        // widget.
        ASSERT_TRUE(k->panel()) << (QApplication::focusWidget()
                                        ? QApplication::focusWidget()->metaObject()->className()
                                        : "odak yok")
                                << " "
                                << (QApplication::focusWidget()
                                        ? QApplication::focusWidget()->objectName().toStdString()
                                        : "");
        EXPECT_EQ(k->panel()->parentWidget()->objectName(), QLatin1String(d.panelKutusu));
        EXPECT_EQ(QApplication::focusWidget(), o.bul(QStringLiteral("asistan-metin")));
        // True for the four rows narrower than 1000, where the panel lies under the content and
        // may take at most half of the shell's height. The 1000 row skips the check.
        if (!d.yanMenu || d.genislik < 1000) {
            EXPECT_LE(k->panel()->parentWidget()->maximumHeight(), k->height() / 2);
        }
        odagaTus(k, Qt::Key_Escape);
        o.yenile();
        EXPECT_FALSE(k->panel());
        // Focus returns to the button that opens the panel, so the next row begins with focus
        // inside the shell and not on a widget that has gone.
        EXPECT_EQ(QApplication::focusWidget(), o.bul(QStringLiteral("asistan-ac")));
    }
    // Asistan ayarı kapanınca düğme de kısayol da yok.
    o.meta(QStringLiteral("ses_asistani"), std::nullopt);
    // meta() notifies the shell's own state; the shared speech environment has its own
    // notification and needs this call.
    SesOrtami::varsayilan().bildir();
    o.yenile();
    EXPECT_FALSE(o.bul(QStringLiteral("asistan-ac")));
    odagaTus(k, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    o.yenile();
    EXPECT_FALSE(k->panel());
}

// Büyük yazıda panel, yan menü, panel ve içeriğin (yazıyla büyüyen) en az genişliği sığınca
// yanda; sığmazsa 1000'den geniş kabukta da altta. Yanda dururken ne panel ne içerik sıkışır.
TEST(Kabuk, BuyukYazidaPanelYerKalincaYanda) {
    struct Durum {
        double olcek;
        int genislik;
        bool yanda;
    };
    // Every width is above 1000, so the plain width limit would put the panel at the side in all
    // four rows. At scale 1.5 the result changes between 1366 and 1600, at 2.0 between 1366 and
    // 1920.
    const Durum durumlar[] = {
        {1.5, 1366, false}, {2.0, 1366, false}, {2.0, 1920, true}, {1.5, 1600, true}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.olcek << " " << d.genislik);
        Tema tema;
        tema.yaziOlcegi = d.olcek;
        // A new environment per row, so the shell is built with the scale from the start. The
        // change of scale on a living shell is tested after the loop.
        KabukOrtami o(QSize(d.genislik, 760), tema);
        // The third argument asks for the real panel, because its minimum width is measured below;
        // the simple one holds just a single text field.
        Kabuk* k = o.ac({}, true, true);
        ASSERT_EQ(k->width(), d.genislik);
        k->durum()->paneliAc();
        o.yenile();
        ASSERT_TRUE(k->panel());
        EXPECT_EQ(k->panelYaninda(), d.yanda);
        EXPECT_EQ(k->panel()->parentWidget()->objectName(),
                  QLatin1String(d.yanda ? "sag-panel-kutusu" : "alt-panel-kutusu"));
        if (d.yanda) {
            // Neither side may gain room at the other's cost: the panel keeps its own minimum hint
            // and the content keeps its minimum as scaled by this row's theme.
            EXPECT_GE(k->panel()->width(), k->panel()->minimumSizeHint().width());
            EXPECT_GE(k->icerikBaglami()->width(), tema.olcu(Kabuk::kIcerikEnAz));
        }
    }
    // Yazı ölçeği panel açıkken büyüyünce panel alta iner.
    KabukOrtami o(QSize(1366, 760));
    Kabuk* k = o.ac({}, true, true);
    k->durum()->paneliAc();
    o.yenile();
    ASSERT_TRUE(k->panel());
    // 1366 is wide enough for a side panel at the default scale, while the loop expects the bottom
    // at 2.0 for the same width. The theme change alone must therefore move the panel.
    EXPECT_EQ(k->panel()->parentWidget()->objectName(), QLatin1String("sag-panel-kutusu"));
    Tema buyuk;
    buyuk.yaziOlcegi = 2.0;
    temaUygula(o.pencere.gezgin(), buyuk);
    o.yenile();
    // The panel has to stay open through the theme change; moving it must not close it.
    ASSERT_TRUE(k->panel());
    EXPECT_EQ(k->panel()->parentWidget()->objectName(), QLatin1String("alt-panel-kutusu"));
}

// Klavye sırası: seçici, sonundaki asistan düğmesi ve oturum çubuğu yan menüden önce, yan
// menüden sonra gösterilen hedefin ekranı; Shift+Tab aynı yolu geri yürür.
TEST(Kabuk, TabSirasiSeciciOturumYanMenuSonraIcerik) {
    KabukOrtami o;
    // Has to be set before ac(), which reads it once while preparing the device. It brings the
    // session box that the order below expects.
    o.paylasimli = true;
    Kabuk* k = o.ac({}, true);
    ASSERT_EQ(k->bicim(), KabukBicimi::tam);
    auto* menu = o.bul<YanMenu>({});
    ASSERT_TRUE(menu);
    enum Kisim { secici, asistan, oturum, yanMenu, icerik, diger };
    // Sorts a focus stop into a part of the shell. A missing focus or a widget outside the known
    // parts becomes "diger", which the expected order does not contain, so such a stop fails the
    // comparison.
    auto kisim = [&](QWidget* w) {
        if (!w) return diger;
        if (w == k->secici()->dugme()) return secici;
        if (w->objectName() == QLatin1String("asistan-ac")) return asistan;
        if (o.bul(QStringLiteral("oturum-kutusu"))->isAncestorOf(w)) return oturum;
        if (menu->isAncestorOf(w)) return yanMenu;
        if (k->yigin()->isAncestorOf(w)) return icerik;
        return diger;
    };
    auto ad = [](QWidget* w) {
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                              : w->objectName())
                       .toStdString()
                 : std::string("odak yok");
    };

    kabukOdakla(k);
    // The walk starts on the first expected stop, so the recorded path covers the whole order from
    // its beginning.
    k->secici()->dugme()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> yol{QApplication::focusWidget()};
    std::string yolMetni = ad(yol.last());
    // Tab can go round without reaching the content, so the walk ends at 40 entries and the
    // assertion after it fails with the path in its message.
    while (kisim(yol.last()) != icerik && yol.size() < 40) {
        odagaTus(k, Qt::Key_Tab);
        yol << QApplication::focusWidget();
        yolMetni += " > " + ad(yol.last());
    }
    SCOPED_TRACE(yolMetni);
    ASSERT_EQ(kisim(yol.last()), icerik);
    QList<int> kisimlar;
    QStringList menuSirasi;
    for (QWidget* w : yol) {
        const int n = kisim(w);
        // Neighbouring stops in the same part are merged: selector, menu, menu, content becomes
        // selector, menu, content. A part that is left and entered again appears twice and breaks
        // the comparison.
        if (kisimlar.isEmpty() || kisimlar.last() != n) kisimlar << n;
        if (w->objectName().startsWith(QLatin1String("menu-"))) menuSirasi << w->objectName();
    }
    EXPECT_EQ(kisimlar, (QList<int>{secici, asistan, oturum, yanMenu, icerik}));
    QStringList beklenen;
    for (const QString& id : kabukHedefIdleri(k)) beklenen << QStringLiteral("menu-") + id;
    EXPECT_EQ(menuSirasi, beklenen);

    // Focus already stands on the last entry, so the way back starts one before it: with 12
    // entries the index runs from 10 to 0. qsizetype is signed, which lets the loop end at -1.
    for (qsizetype i = yol.size() - 2; i >= 0; --i) {
        odagaTus(k, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), yol[i])
            << i << ": " << ad(QApplication::focusWidget()) << " yerine " << ad(yol[i]);
    }
}

// Gider ekranına yazılan metin hedef değişimlerinde kalır, firma değişiminden sonra gider; başarılı
// değişim duyurulur ve odak seçiciye döner; açılamayan firmaya geçiş bildirim çubuğunda söylenir ve
// önceki firma kalır.
TEST(Kabuk, FirmaDegisimiEkranlariYenilerBasarisizOlaniOncekindeBirakir) {
    KabukOrtami o;
    Kabuk* k = o.ac({firma(8), firma(9)});
    tikla(o.bul(QStringLiteral("menu-gider")));
    o.yenile();
    auto* aciklama = o.bul<QLineEdit>(QStringLiteral("gider-aciklama"));
    ASSERT_TRUE(aciklama);
    yaz(aciklama, QStringLiteral("KIRA"));
    ASSERT_EQ(aciklama->text(), QStringLiteral("KIRA"));
    tikla(o.bul(QStringLiteral("menu-ozet")));
    o.yenile();
    EXPECT_FALSE(o.bul(QStringLiteral("gider-aciklama")));
    tikla(o.bul(QStringLiteral("menu-gider")));
    o.yenile();
    // The same pointer as before, so the screen was kept while hidden and not rebuilt with its
    // text copied over.
    EXPECT_EQ(o.bul<QLineEdit>(QStringLiteral("gider-aciklama")), aciklama);
    EXPECT_EQ(aciklama->text(), QStringLiteral("KIRA"));

    // QPointer turns null when the screen is destroyed, so the later check accepts a destroyed
    // screen as well as one that is merely detached.
    QPointer<QWidget> eskiGider = k->hedefEkrani(QStringLiteral("gider"));
    k->secici()->secimiUygula(AlanSecimi{AlanSecimi::Tur::firma, 8});
    // The switch goes on after secimiUygula() returns. The wait ends when the company id, the
    // shell's layout and the pending change all agree, and refreshes the shell in each round so
    // that the layout can catch up.
    ASSERT_TRUE(o.olunca([&] {
        o.yenile();
        return o.kurulum->etkinFirmaId() == 8 && k->bicim() == KabukBicimi::tam &&
               !o.kurulum->surenDegisim();
    }));
    EXPECT_FALSE(eskiGider && takiliMi(eskiGider));
    EXPECT_EQ(kabukSecili(k), QStringLiteral("ozet"));
    EXPECT_FALSE(k->hedefEkrani(QStringLiteral("gider")));
    EXPECT_TRUE(o.duyurular.metinler.contains(QStringLiteral("Şirket 8 alanına geçildi.")))
        << o.duyurular.metinler.join(" | ").toStdString();
    EXPECT_TRUE(o.olunca([&] { return k->window()->focusWidget() == k->secici()->dugme(); }));
    tikla(o.bul(QStringLiteral("menu-gider")));
    o.yenile();
    ASSERT_TRUE(o.bul<QLineEdit>(QStringLiteral("gider-aciklama")));
    EXPECT_TRUE(o.bul<QLineEdit>(QStringLiteral("gider-aciklama"))->text().isEmpty());

    // Şirket 9'un dosyası bozuk: açılamaz, şirket 8 kalır.
    {
        // The inner block ends the life of f, so the bytes are flushed and the file is closed
        // before the switch tries to open it.
        QFile f(o.yol(9));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    ::testing::internal::CaptureStderr();
    k->secici()->secimiUygula(AlanSecimi{AlanSecimi::Tur::firma, 9});
    // The outcome is kept in a variable so that the capture of stderr is ended before it is
    // judged.
    const bool bildirildi = o.olunca([&] {
        return o.cubuk->ileti() == QStringLiteral("Alan değiştirilemedi. Yeniden deneyin.");
    });
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bildirildi);
    EXPECT_TRUE(
        o.duyurular.metinler.contains(QStringLiteral("Alan değiştirilemedi. Yeniden deneyin.")));
    o.yenile();
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 8);
    EXPECT_EQ(k->bicim(), KabukBicimi::tam);
}

// Paylaşımlı cihazda Ctrl+L kullanıcıyı değiştirir (tuş tüketilir); Shift ile odaktaki alana
// gider. Çıkış kabuğun üstündeki sayfayı ve diyaloğu kaldırır; kimse giriş yapmamışken kabuk boş.
TEST(Kabuk, PaylasimliCihazdaCtrlLVeCikis) {
    KabukOrtami o;
    o.eslenmisAc();
    o.paylasimliYap();
    o.islerBitsin();
    KabukAyari a;
    a.kurulum = o.kurulum;
    a.saat = o.zaman->saat();
    a.urlAc = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    auto* k = new Kabuk(std::move(a));
    // The shell is created by hand here and not through ac(), so the member is set too; yenile()
    // works through it.
    o.kabuk = k;
    o.cubuk = new BildirimCubugu(o.pencere.gezgin(), o.zaman->bekle());
    o.pencere.goster(k);
    o.yenile();
    ASSERT_EQ(k->bicim(), KabukBicimi::tam);
    EXPECT_TRUE(o.bul(QStringLiteral("oturum-kullanicisi")));
    tikla(o.bul(QStringLiteral("menu-gider")));
    o.yenile();
    auto* aciklama = o.bul<QLineEdit>(QStringLiteral("gider-aciklama"));
    ASSERT_TRUE(aciklama);
    aciklama->setFocus();
    KabukTusSayaci sayac;
    aciklama->installEventFilter(&sayac);
    // With Shift the key is not the sign-out shortcut: the field receives it once and the user
    // stays signed in.
    odagaTus(k, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sayac.l, 1);
    EXPECT_TRUE(o.kurulum->oturumYoneticisi()->kullanici());

    // Kabuğun üstünde bir sayfa ve bir diyalog.
    Gezgin* g = o.pencere.gezgin();
    g->ac(RotaTuru::sayfa, new QWidget, KatmanAyari{QStringLiteral("odeme"), QString(), true});
    g->ac(RotaTuru::diyalog, new QLabel(QStringLiteral("Emin misiniz?")),
          KatmanAyari{QStringLiteral("d"), QString(), true});
    o.yenile();
    // The shell's own route, the page and the dialog. After signing out one route is left.
    ASSERT_EQ(g->rotalar().size(), 3);
    const int oturumNo = k->durum()->oturumNo();

    aciklama = o.bul<QLineEdit>(QStringLiteral("gider-aciklama"));
    odagaTus(g->rotalar().first()->icerik(), Qt::Key_L, Qt::ControlModifier);
    // Üstte sayfa varken odak kabukta değil: Ctrl+L yine de uygulama genelinde çalışır.
    ASSERT_TRUE(o.olunca([&] { return !o.kurulum->oturumYoneticisi()->kullanici(); }));
    o.yenile();
    EXPECT_EQ(g->rotalar().size(), 1);
    // Exactly one step up: a sign-out handled twice would raise the number by two.
    EXPECT_EQ(k->durum()->oturumNo(), oturumNo + 1);
    EXPECT_EQ(k->bicim(), KabukBicimi::bos);
    EXPECT_FALSE(o.bul(QStringLiteral("gider-aciklama")));
    EXPECT_FALSE(k->hedefEkrani(QStringLiteral("gider")));
}

// Gerçek panel kabuğun denetçisiyle: yazılan komut kabuğu hedefe götürür, cevap panelde; hedef
// değişimi denetçiyi korur, panel kapanıp açılınca da aynısı; oturum kapanınca kapatılır.
TEST(Kabuk, AsistanPaneliKabugunDenetcisiyleHedefeGoturur) {
    KabukOrtami o;
    Kabuk* k = o.ac({}, true, true);
    kabukOdakla(k);
    odagaTus(k, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    o.yenile();
    auto* panel = qobject_cast<AsistanPaneli*>(k->panel());
    ASSERT_TRUE(panel);
    // This copy shares ownership, so the controller can still be asked whether it was closed after
    // the shell's state has let go of it.
    const std::shared_ptr<AsistanDenetcisi> denetci = k->durum()->denetci();
    ASSERT_TRUE(denetci);
    EXPECT_EQ(QApplication::focusWidget(), panel->komutAlani());

    // ASSERT_TRUE in a lambda leaves the lambda and not the test, so after a timeout the checks
    // that follow still run.
    const auto komut = [&](const QString& metin) {
        panel->komutAlani()->setText(metin);
        tus(panel->komutAlani(), Qt::Key_Return);
        ASSERT_TRUE(kosulBekle([&] {
            return panel->durum()->surenIs() == 0 && denetci->durum() == AsistanDurumu::bos;
        }));
        o.yenile();
    };
    komut(QStringLiteral("kayıtlar"));
    EXPECT_EQ(kabukSecili(k), QStringLiteral("kayitlar"));
    EXPECT_EQ(denetci->cevap(), QStringLiteral("Kayıtlar ekranı açıldı."));
    EXPECT_FALSE(panel->durum()->hata());

    k->durum()->sec(0);
    o.yenile();
    // Asking for the controller again must hand back the existing one; a new one would lose the
    // conversation's state.
    EXPECT_EQ(k->durum()->denetciAl(), denetci);
    odagaTus(k, Qt::Key_Escape);
    o.yenile();
    EXPECT_FALSE(k->panel());
    // Closing the panel leaves the controller in place; the end of the session below is what
    // releases and closes it.
    EXPECT_EQ(k->durum()->denetci(), denetci);

    k->durum()->oturumKapandi();
    o.yenile();
    EXPECT_FALSE(k->durum()->denetci());
    EXPECT_TRUE(denetci->kapandi());
}

// Uçtan uca: panele yazılan tahsilat komutu taslağı kanala koyar, kabuk tahsilat formunu açar ve
// taslakla doldurur, şerit onay bekler; panele yazılan "evet onayla" kaydı yazar: giden olayın
// ses kaydı komutun metnidir.
namespace {

// Söyleyişi hemen bitiren metin okuma kanalı: şerit özeti sona dek okur.
struct KabukSessizOkuma : MetinOkumaKanali {
    // Collects every text handed to konus(), so the test can check at the end what was read aloud.
    QStringList soylenen;
    QCoro::Task<bool> dilVarMi(QString) override { co_return true; }
    QCoro::Task<> dilSec(QString) override { co_return; }
    QCoro::Task<> tamamlanmayiBekle(bool) override { co_return; }
    QCoro::Task<bool> konus(QString metin) override {
        soylenen << metin;
        co_return true;
    }
    QCoro::Task<> dur() override { co_return; }
    void iptalBildirimi(std::function<void()>) override {}
};

}  // namespace

TEST(Kabuk, PaneldenTaslakFormSeritVeSesliOnayla) {
    // Süreçteki ortak metin okuma konuşanı bu test boyunca sahte kanalla konuşur.
    auto okuma = std::make_shared<KabukSessizOkuma>();
    // Replaced before the environment is created, so the shell is built with this speaker already
    // in place. The factory returns the same channel on each call, the one whose texts the test
    // reads.
    UygulamaTekilleri::ortak().degistir<TtsSeslendirici>(
        TtsSeslendirici::yeni([okuma]() -> std::shared_ptr<MetinOkumaKanali> { return okuma; }));
    // Restores an ordinary speaker even when an assertion ends the test early. It is declared
    // before the environment and so destroyed after it: the shell is gone by the time the speaker
    // changes.
    struct Geri {
        ~Geri() { UygulamaTekilleri::ortak().degistir<TtsSeslendirici>(TtsSeslendirici::yeni()); }
    } geri;
    KabukOrtami o;
    Kabuk* k = o.ac({}, true, true);
    Veritabani& vt = *o.kurulum->firmaVeritabani();
    // The searchable form of the name is stored next to the name itself, produced by aramaMetni(),
    // so that the contact named in the command can be found.
    vt.db().calistir(QStringLiteral("INSERT INTO cari(id, ad, ad_arama, veri) VALUES (?, ?, ?, ?)"),
                     {902, QStringLiteral("Ahmet Yılmaz"), aramaMetni(u"Ahmet Yılmaz"),
                      QStringLiteral("{\"id\":902}")});
    // Tek kasa: taslak hesabı sormadan tam olur.
    vt.db().calistir(QStringLiteral("DELETE FROM hesap WHERE ad = ?"),
                     {QStringLiteral("Şube kasası")});
    kabukOdakla(k);
    odagaTus(k, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    o.yenile();
    auto* panel = qobject_cast<AsistanPaneli*>(k->panel());
    ASSERT_TRUE(panel);
    const std::shared_ptr<AsistanDenetcisi> denetci = k->durum()->denetci();
    ASSERT_TRUE(denetci);
    const auto komut = [&](const QString& metin) {
        panel->komutAlani()->setText(metin);
        tus(panel->komutAlani(), Qt::Key_Return);
        // The test's clock is worked in each polling round and not once, so a timed wait that
        // begins later in the command is covered too.
        ASSERT_TRUE(kosulBekle([&] {
            o.zaman->hepsiniBitir();
            return panel->durum()->surenIs() == 0 && denetci->durum() == AsistanDurumu::bos;
        }));
        o.yenile();
    };
    // Reads the outgoing queue afresh on each call, limited to payments, so it can serve both as a
    // wait condition and as proof that nothing has been written yet.
    const auto zarflar = [&] {
        QStringList l;
        for (const Satir& r :
             vt.db().sorgu(QStringLiteral("SELECT zarf FROM giden WHERE tur = 'payment.create'"))) {
            l << r[u"zarf"].metin().value_or(QString());
        }
        return l;
    };

    const QString metin = QStringLiteral("Ahmet Yılmaz'dan beş yüz lira nakit tahsilat");
    komut(metin);
    EXPECT_EQ(kabukSecili(k), QStringLiteral("tahsilat"))
        << denetci->cevap().value_or(QString()).toStdString();
    auto* form = qobject_cast<TahsilatEkrani*>(k->hedefEkrani(QStringLiteral("tahsilat")));
    ASSERT_TRUE(form);
    // The command being finished does not mean the form is filled, so the appearance of the strip
    // is waited for separately.
    ASSERT_TRUE(kosulBekle([&] {
        o.zaman->hepsiniBitir();
        return form->findChild<OnaySeridi*>() != nullptr;
    }));
    // Özet sona dek okununca "evet" sayılır.
    auto* serit = form->findChild<OnaySeridi*>();
    ASSERT_TRUE(kosulBekle([&] {
        o.zaman->hepsiniBitir();
        return serit->durum()->guncelOkundu();
    })) << serit->durum()->okunus().toStdString();
    // Copied before confirming, so the last check does not depend on the strip still being there.
    const QString okunus = serit->durum()->okunus();
    // Filling the form and reading the summary must not write anything; the record comes from the
    // confirmation alone.
    EXPECT_TRUE(zarflar().isEmpty());

    komut(QStringLiteral("evet onayla"));
    ASSERT_TRUE(kosulBekle([&] {
        o.zaman->hepsiniBitir();
        return !zarflar().isEmpty();
    })) << denetci->cevap().value_or(QString()).toStdString();
    const QJsonObject zarf = QJsonDocument::fromJson(zarflar().first().toUtf8()).object();
    // The envelope carries the sentence that described the payment, not the later "evet onayla".
    EXPECT_EQ(zarf[u"voice_text"].toString(), metin);
    // One confirmation gives one payment; a second row would mean it was saved twice.
    EXPECT_EQ(zarflar().size(), 1);
    EXPECT_TRUE(okuma->soylenen.contains(okunus));
}
