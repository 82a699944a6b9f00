// İşletme kabuğunun parçaları: firma verisi beklemesi (gerçek kurulum kökü, sahte hizmet),
// oturum çubuğu ve asistan düğmesi.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "../../arayuz/girdi.h"
#include "../../kurulum/kurulum_destegi.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "ekranlar/isletme/asistan_dugmesi.h"
#include "ekranlar/isletme/oturum_cubugu.h"
#include "ekranlar/isletme/veri_bekleniyor.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "gorev_bekle.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Checks three parts of the business shell on their own: the page that waits for company data, the
// session bar and the assistant button. The waiting page runs against a real setup root whose
// service answers are scripted, and since showing the page starts the download, those answers must
// be registered before it is shown. The bar and the button need no service; their callbacks just
// count presses. What a screen reader gets is checked next to what is drawn.
const QString kAnlikGoruntu = QStringLiteral("/api/v1/snapshot");

// The smallest page that names a company: id 7 matches the pairing record used in the tests, and
// the edition is the value later read back as the package.
SiraliJson esnafGoruntusu() {
    return SiraliJson{
        {"data", {{"company", {{"id", 7}, {"name", "Dükkan"}, {"edition", "esnaf"}}}}}};
}

// Kökün bekleyen işleri ve beklemenin başlattığı indirme bitene dek.
void indirmeBitsin(KurulumOrtami& o, VeriBekleniyor& v) {
    // Two waits because two parties are at work: first the page's own task, then the root's jobs.
    // After one of them alone, the page or the root could still be changing.
    gorevBekle(v.durum()->sessizlik());
    o.islerBitsin();
}

}  // namespace

TEST(VeriBekleniyor, HataSonraYenidenDeneIndirir) {
    KurulumOrtami o;
    o.eslenmisKayit({7}, 7);
    o.ac();
    o.islerBitsin();
    // Starting condition: the device is paired but no company data has arrived, so no package is
    // known yet.
    ASSERT_FALSE(o.kurulum->kesintiServisi()->paket());
    // Drops the notifications caused by opening, so the count at the end covers just the two
    // downloads.
    o.bildirim = 0;

    QStringList duyurular;
    // Serves as the connection's context. It is declared after the list and so destroyed before
    // it, which disconnects the lambda from the shared publisher before the list it writes to is
    // gone.
    QObject dinleyici;
    QObject::connect(&CanliBolgeYayini::ortak(), &CanliBolgeYayini::bildirildi, &dinleyici,
                     [&](QWidget*, const QString& m) { duyurular << m; });

    // İlk indirme hizmette bekletilir: inerken metin, gösterge, düğme yok.
    Yanit bekleyen = Yanit::hata(422, QStringLiteral("x"), QStringLiteral("Görüntü hazır değil."));
    bekleyen.bekletilsin();
    // Valid for a single request: the held 422 is used up by the first download, and the retry
    // gets the pages set later.
    o.servis.birKez(kAnlikGoruntu, bekleyen);
    VeriBekleniyor v(o.kurulum);
    EXPECT_EQ(o.servis.istekSayisi(kAnlikGoruntu), 0) << "gösterilmeden indirmez";
    etkinlestir(&v);
    // Once the request has arrived and its answer is held, the page cannot leave the downloading
    // state, so the checks below do not race with the reply.
    ASSERT_TRUE(kosulBekle([&] { return o.servis.istekSayisi(kAnlikGoruntu) == 1; }));
    EXPECT_TRUE(v.durum()->indiriliyor());
    EXPECT_EQ(v.mesaj()->text(), QStringLiteral("Firma verileri indiriliyor."));
    EXPECT_FALSE(v.mesaj()->hata());
    EXPECT_TRUE(v.gosterge()->isVisible());
    EXPECT_EQ(v.gosterge()->accessibleName(), QStringLiteral("Firma verileri indiriliyor."));
    EXPECT_FALSE(v.yenidenDugmesi()->isVisible());
    // Bir daha gösterilmek ikinci bir indirme başlatmaz.
    v.hide();
    etkinlestir(&v);

    o.servis.serbestBirak();
    indirmeBitsin(o, v);
    EXPECT_EQ(o.servis.istekSayisi(kAnlikGoruntu), 1);
    EXPECT_FALSE(v.durum()->indiriliyor());
    EXPECT_EQ(v.durum()->hata(), QStringLiteral("Görüntü hazır değil."));
    EXPECT_EQ(v.mesaj()->text(), QStringLiteral("Görüntü hazır değil."));
    EXPECT_TRUE(v.mesaj()->hata());
    EXPECT_TRUE(duyurular.contains(QStringLiteral("Görüntü hazır değil.")));
    EXPECT_FALSE(v.gosterge()->isVisible());
    auto* dugme = v.yenidenDugmesi();
    ASSERT_TRUE(dugme->isVisible());
    EXPECT_TRUE(dugme->isEnabled());
    EXPECT_EQ(dugme->etiket(), QStringLiteral("Yeniden dene"));
    // Focus has moved to the retry button by itself, so a keyboard user can go on at once; the
    // Space key below relies on it.
    EXPECT_EQ(QApplication::focusWidget(), dugme);

    // "Yeniden dene" klavyeyle: şimdi firma kaydı gelir, kök bildirir, hata gider.
    o.esitleme.setSayfalar({esnafGoruntusu()});
    tus(dugme, Qt::Key_Space);
    // Checked straight after the key, before events are waited for: the error has to give way as
    // soon as the retry starts.
    EXPECT_TRUE(v.durum()->indiriliyor());
    EXPECT_EQ(v.mesaj()->text(), QStringLiteral("Firma verileri indiriliyor."));
    indirmeBitsin(o, v);
    EXPECT_EQ(o.servis.istekSayisi(kAnlikGoruntu), 2);
    EXPECT_FALSE(v.durum()->hata());
    // The page has no text for success and falls back to its downloading text; that the data came
    // is seen in the root's package.
    EXPECT_EQ(v.mesaj()->text(), QStringLiteral("Firma verileri indiriliyor."));
    EXPECT_FALSE(v.mesaj()->hata());
    EXPECT_FALSE(v.yenidenDugmesi()->isVisible());
    EXPECT_EQ(o.kurulum->kesintiServisi()->paket(), QStringLiteral("esnaf"));
    // The failed download notifies as well as the successful one, hence two; more notifications
    // are allowed.
    EXPECT_GE(o.bildirim, 2);
}

TEST(VeriBekleniyor, IndirilemeyenDurumlarHatayiGosterir) {
    struct Durum {
        const char* ad;
        bool eslenmis;
        std::optional<Yanit> goruntu;  // anlık görüntünün yanıtı
        // A list because a closed connection may be reported as missing internet or as an
        // unreachable server, depending on the machine running the test.
        QStringList beklenen;          // hatanın olası metinleri
    };
    const std::vector<Durum> durumlar = {
        {"eşlenmemiş", false, std::nullopt, {QStringLiteral("Cihaz henüz eşlenmemiş.")}},
        {"bağlantı yok",
         true,
         Yanit::baglantiKapat(),
         {agNedeniMetni(AgNedeni::internetYok), agNedeniMetni(AgNedeni::sunucuyaUlasilamiyor)}},
        {"hizmet hatası",
         true,
         Yanit::hata(503, QStringLiteral("bakim"), QStringLiteral("Bakım yapılıyor.")),
         {QStringLiteral("Bakım yapılıyor.")}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KurulumOrtami o;
        // The pairing record has to exist before the root is opened. Without it the page must
        // report the unpaired device by itself, so that row scripts no answer.
        if (d.eslenmis) o.eslenmisKayit({7}, 7);
        o.ac();
        if (d.eslenmis) o.islerBitsin();
        if (d.goruntu) o.servis.herZaman(kAnlikGoruntu, *d.goruntu);
        VeriBekleniyor v(o.kurulum);
        etkinlestir(&v);
        indirmeBitsin(o, v);
        // Stops here when there is no error, since the next lines read the value inside the
        // optional.
        ASSERT_TRUE(v.durum()->hata());
        EXPECT_TRUE(d.beklenen.contains(*v.durum()->hata())) << v.durum()->hata()->toStdString();
        EXPECT_EQ(v.mesaj()->text(), *v.durum()->hata());
        EXPECT_TRUE(v.yenidenDugmesi()->isVisible());
        o.servis.davranislariTemizle();
    }
}

TEST(VeriBekleniyor, GidenEkranSonucuDusurur) {
    KurulumOrtami o;
    o.eslenmisKayit({7}, 7);
    o.ac();
    o.islerBitsin();
    o.bildirim = 0;
    o.servis.birKez(kAnlikGoruntu,
                    Yanit::hata(503, QStringLiteral("b"), QStringLiteral("Bakım.")).bekletilsin());
    // Held by pointer so that the page can be destroyed in the middle of a download.
    auto v = std::make_unique<VeriBekleniyor>(o.kurulum);
    etkinlestir(v.get());
    // The request must have reached the service before the page is destroyed; otherwise the
    // download might never have begun and the test would prove nothing.
    ASSERT_TRUE(kosulBekle([&] { return o.servis.istekSayisi(kAnlikGoruntu) == 1; }));
    v.reset();
    // Kök indirmeyi bitirip bildirir; sonucu bekleyen ekran yoktur.
    o.servis.serbestBirak();
    ASSERT_TRUE(kosulBekle([&] { return o.bildirim >= 1; }));
    // Runs events still queued after the notification, so a late result aimed at the destroyed
    // page would surface inside this test.
    olaylar();
    EXPECT_EQ(o.servis.istekSayisi(kAnlikGoruntu), 1);
}

TEST(OturumCubugu, SatirDugmeVeGenisligeGoreYazi) {
    int degisim = 0;
    OturumCubugu cubuk(QStringLiteral("Ayşe Yılmaz"), QStringLiteral("yonetici"),
                       [&] { ++degisim; });
    cubuk.resize(800, 64);
    etkinlestir(&cubuk);

    const QString satir =
        Metinler::oturumSatiri(QStringLiteral("Ayşe Yılmaz"), QStringLiteral("yonetici"));
    // Ties the object name to the accessor: both must lead to the same widget, and likewise for
    // the button below.
    ASSERT_EQ(cubuk.findChild<TekSatirEtiket*>(QStringLiteral("oturum-kullanicisi")),
              cubuk.satir());
    EXPECT_EQ(cubuk.satir()->text(), satir);
    auto* dugme = cubuk.findChild<EtiketliDugme*>(QStringLiteral("kullanici-degistir"));
    ASSERT_EQ(dugme, cubuk.degistirDugmesi());
    EXPECT_TRUE(dugme->isEnabled());
    EXPECT_EQ(dugme->focusPolicy(), Qt::StrongFocus);

    // Ekran okuyucu iki düğüm görür: satır (simge okunmaz) ve düğme.
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(&cubuk);
    ASSERT_TRUE(ai);
    QList<QPair<QAccessible::Role, QString>> dugumler;
    for (int i = 0; i < ai->childCount(); ++i) {
        QAccessibleInterface* c = ai->child(i);
        dugumler.append({c->role(), c->text(QAccessible::Name)});
        EXPECT_EQ(c->childCount(), 0) << c->text(QAccessible::Name).toStdString();
    }
    const QList<QPair<QAccessible::Role, QString>> beklenen{
        {QAccessible::StaticText, satir},
        {QAccessible::Button, QStringLiteral("Kullanıcı değiştir")}};
    EXPECT_EQ(dugumler, beklenen);

    tus(dugme, Qt::Key_Space);
    EXPECT_EQ(degisim, 1);

    // 600 ve üstünde simge ve yazı; altında yalnız simge (ad aynı kalır, ipucu yazıyı söyler).
    struct Genislik {
        int en;
        bool yazili;
    };
    // The pair 600 and 599 pins the border from both sides. The same bar is resized throughout, so
    // the switch has to happen on resizing and not just at creation.
    for (const Genislik g : {Genislik{1000, true}, {600, true}, {599, false}, {360, false}}) {
        SCOPED_TRACE(g.en);
        cubuk.resize(g.en, 64);
        olaylar();
        EXPECT_EQ(cubuk.yazili(), g.yazili);
        EXPECT_EQ(dugme->accessibleName(), QStringLiteral("Kullanıcı değiştir"));
        // The tooltip is empty exactly while the text is visible, so a hint appears when the icon
        // stands alone and does not repeat a visible label.
        EXPECT_EQ(dugme->toolTip().isEmpty(), g.yazili);
        EXPECT_LE(dugme->geometry().right(), cubuk.width());
        // Yalnız simge kalınca düğme simge boyuna iner; yer adındır (kısalmaz).
        if (!g.yazili) {
            EXPECT_LE(dugme->width(), 96);
        }
        // At 360 the line may be shortened. At 599 it must fit, thanks to the room gained when the
        // button dropped its text.
        if (g.en >= 599) {
            EXPECT_FALSE(cubuk.satir()->kisaltildi()) << cubuk.satir()->gosterilen().toStdString();
        }
    }

    // Büyük yazıda dar çubuk: önce "Oturumdaki kullanıcı: " düşer; ad ve rol de tek satıra
    // sığmazsa kısalmaz, iki satıra kırılır (kasadaki kişi adının tamamını görür). Simgeli düğme
    // simge kadardır (48'lik hedef yazıyla büyür), adı itmez. Ekran okuyucu hep tam satırı okur.
    // Genişleyince önek geri gelir.
    struct Buyuk {
        const char* ad;
        int en;
        bool kirik;
    };
    // At double text size 420 breaks even the short name, and 560 is still too narrow for the long
    // one; 1000 and 1100 leave each on one line.
    const Buyuk buyukler[] = {
        {"Ayşe Yılmaz", 420, true},
        {"Ayşe Yılmaz", 1000, false},
        {"İsmail Çağlar Öztürkoğlu", 420, true},
        {"İsmail Çağlar Öztürkoğlu", 560, true},
        {"İsmail Çağlar Öztürkoğlu", 1100, false},
    };
    for (const Buyuk& b : buyukler) {
        SCOPED_TRACE(testing::Message() << b.ad << " " << b.en);
        QWidget kok;
        Tema t;
        t.yaziOlcegi = 2.0;
        temaUygula(&kok, t);
        auto* l = new QVBoxLayout(&kok);
        l->setContentsMargins(0, 0, 0, 0);
        const QString ad = QString::fromUtf8(b.ad);
        auto* buyuk = new OturumCubugu(ad, QStringLiteral("personel"), [] {});
        l->addWidget(buyuk);
        // Takes the rest of the 400 pixel height, so the bar keeps the height it asks for and may
        // grow to two lines.
        l->addStretch(1);
        kok.resize(b.en, 400);
        etkinlestir(&kok);
        olaylar();
        const QString kisa = Metinler::kullaniciSatiri(ad, QStringLiteral("personel"));
        EXPECT_EQ(buyuk->kirik(), b.kirik) << buyuk->gosterilen().toStdString();
        if (b.kirik) {
            QLabel* k = buyuk->kirilanSatir();
            EXPECT_TRUE(k->isVisible());
            EXPECT_FALSE(buyuk->satir()->isVisible());
            EXPECT_EQ(buyuk->gosterilen(), kisa);
            // Kırılan satırın bütün satırları görünür (kesilmez).
            EXPECT_GE(k->height(), k->heightForWidth(k->width()));
            EXPECT_GE(k->heightForWidth(k->width()), 2 * k->fontMetrics().height());
        } else {
            EXPECT_FALSE(buyuk->satir()->kisaltildi()) << buyuk->gosterilen().toStdString();
            // Unbroken rows promise the full name, not the prefix.
            EXPECT_TRUE(buyuk->gosterilen().contains(ad));
        }
        // The name sits on the line's parent, so it stays complete even while the line itself is
        // hidden and the broken one is shown.
        EXPECT_EQ(buyuk->satir()->parentWidget()->accessibleName(),
                  Metinler::oturumSatiri(ad, QStringLiteral("personel")));
        EtiketliDugme* d = buyuk->degistirDugmesi();
        EXPECT_LE(d->geometry().right(), buyuk->width());
        EXPECT_GE(d->width(), t.olcu(48));
        EXPECT_GE(d->height(), t.olcu(48));
        // Together with the lower bound above, this fixes the icon button's width at exactly the
        // scaled 48; a wider one would take room from the name.
        if (!buyuk->yazili()) {
            EXPECT_LE(d->width(), t.olcu(48));
        }
    }
}

TEST(AsistanDugmesi, AcmaKapamaDugmesiOlarakGorunur) {
    int basma = 0;
    AsistanDugmesi dugme(false, [&] { ++basma; });
    etkinlestir(&dugme);
    EXPECT_EQ(dugme.objectName(), QStringLiteral("asistan-ac"));
    EXPECT_EQ(dugme.toolTip(), QStringLiteral("Sesli asistan"));
    EXPECT_EQ(dugme.focusPolicy(), Qt::StrongFocus);
    EXPECT_GE(dugme.minimumSize().width(), 48);
    EXPECT_GE(dugme.minimumSize().height(), 48);

    // Kept for the whole test and asked again after each change, so a state that did not follow
    // the button would be noticed.
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(&dugme);
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->role(), QAccessible::Button);
    EXPECT_EQ(ai->text(QAccessible::Name), QStringLiteral("Sesli asistan"));
    EXPECT_TRUE(ai->state().checkable);
    EXPECT_FALSE(ai->state().checked);

    // Basmak yalnız kabuğa bildirir; durumu kabuk verir.
    tus(&dugme, Qt::Key_Space);
    EXPECT_EQ(basma, 1);
    // The press does not flip the button. If it did, it could show an open panel that the shell
    // never opened.
    EXPECT_FALSE(dugme.acik());
    EXPECT_FALSE(ai->state().checked);
    const QImage kapali = dugme.grab().toImage();
    dugme.setAcik(true);
    EXPECT_TRUE(ai->state().checked);
    EXPECT_NE(dugme.grab().toImage(), kapali) << "açık panelin simgesi üstü çizili mikrofon";
    dugme.setAcik(false);
    EXPECT_FALSE(ai->state().checked);
    // Closing must restore the very same pixels, so nothing of the open state is left in the
    // drawing.
    EXPECT_EQ(dugme.grab().toImage(), kapali);
}
