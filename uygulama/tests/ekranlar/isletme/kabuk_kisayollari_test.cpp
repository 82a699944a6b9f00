// Uygulamanın kısayol tuşları odaktaki denetime tuş olarak inmez: asistan kapalıyken ya da
// kabuğun üstünde ödeme sayfası dururken Ctrl+Shift+Space düğmeyi, seçeneği, kayıt kartını
// basmaz; kısayol tercihi kapalıyken F4 hesap listesini açmaz. Sayfanın kendi tuşları (Escape,
// F9) odak bir düğmedeyken de sayfaya ulaşır. Gerçek kurulum kökü, gerçek hedef ekranları.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

// Taslak yardımcısının QPointer<OnaySeridi> üyesi tam tür ister.
#include "ekranlar/ortak/onay_seridi.h"

#include "arayuz/bildirim_cubugu.h"
#include "arayuz/gezgin.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "kabuk_destegi.h"
#include "kesinti/sepet_durumu.h"
#include "ses/ses_ortami.h"
#include "veri/baglanti.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const Qt::KeyboardModifiers kAsistanTusu = Qt::ControlModifier | Qt::ShiftModifier;

// Giden kuyruğundaki kayıt sayısı.
qint64 kisayolKayitSayisi(KabukOrtami& o) {
    const auto satirlar =
        o.kurulum->firmaVeritabani()->db().sorgu(QStringLiteral("SELECT COUNT(*) AS n FROM giden"));
    return satirlar.empty() ? -1 : satirlar.front().tamsayi(u"n").value_or(-1);
}

// Denetimi odaklar (pencere etkin) ve tuşu odaktakine gönderir.
void kisayolOdakTusu(QWidget* w, int tus, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    odagaTus(w, tus, m);
    olaylar();
}

// Adı verilen düğme; kaydet düğmesinde (kapsayan widget) içindeki asıl düğme.
QAbstractButton* kisayolDugmesi(QWidget* kok, const char* ad) {
    if (auto* k = kok->findChild<KaydetDugmesi*>(QString::fromLatin1(ad))) return k->dugme();
    return kok->findChild<QAbstractButton*>(QString::fromLatin1(ad));
}

// Düğmenin basılışlarını sayar (basılıp bırakılmadan tıklanmaz).
struct BasisSayaci {
    int basis = 0;
    QMetaObject::Connection baglanti;
    explicit BasisSayaci(QAbstractButton* d) {
        baglanti = QObject::connect(d, &QAbstractButton::pressed, [this] { ++basis; });
    }
    ~BasisSayaci() { QObject::disconnect(baglanti); }
};

void asistanAyari(KabukOrtami& o, bool acik) {
    o.meta(QStringLiteral("ses_asistani"),
           acik ? std::optional<QString>(QStringLiteral("1")) : std::nullopt);
    SesOrtami::varsayilan().bildir();
    o.yenile();
}

OdemeEkrani* ustOdeme(KabukOrtami& o) {
    Rota* r = o.pencere.gezgin()->ust();
    return r ? qobject_cast<OdemeEkrani*>(r->icerik()) : nullptr;
}

}  // namespace

// Asistan kapalıyken Ctrl+Shift+Space ve kısayol tercihi kapalıyken F4 kabuğun ekranında
// hiçbir denetimi çalıştırmaz; Ctrl+Shift+Space asistanın nasıl açılacağını söyler.
TEST(KabukKisayollari, KapaliKisayolOdaktakiDenetimeInmez) {
    KabukOrtami o;
    Kabuk* k = o.ac({}, true);
    ASSERT_EQ(k->bicim(), KabukBicimi::tam);
    asistanAyari(o, false);
    ASSERT_FALSE(k->durum()->asistanVar());
    ASSERT_TRUE(k->durum()->git(QStringLiteral("gider")));
    o.yenile();
    auto* gider = qobject_cast<GiderEkrani*>(k->hedefEkrani(QStringLiteral("gider")));
    ASSERT_TRUE(gider);
    // Geçerli form: bir basış gideri kaydederdi.
    auto* tutar = gider->findChild<TutarAlani*>(QStringLiteral("gider-tutar"));
    ASSERT_TRUE(tutar);
    yaz(tutar->alan(), QStringLiteral("50"));
    QComboBox* kategori = gider->kategoriKutusu();
    ASSERT_GT(kategori->count(), 0);
    kategori->setCurrentIndex(0);
    emit kategori->activated(0);
    olaylar();
    QAbstractButton* kaydet = kisayolDugmesi(gider, "gider-kaydet");
    ASSERT_TRUE(kaydet);
    QComboBox* hesap = gider->hesapKutusu();

    struct Durum {
        const char* ad;
        QWidget* odak;
        int tus;
        Qt::KeyboardModifiers m;
        bool kisayolTercihi;
    };
    const Durum durumlar[] = {
        {"asistan kapalı, Gideri kaydet", kaydet, Qt::Key_Space, kAsistanTusu, true},
        {"asistan kapalı, hesap listesi", hesap, Qt::Key_Space, kAsistanTusu, true},
        {"kısayollar kapalı, F4 hesap listesinde", hesap, Qt::Key_F4, Qt::NoModifier, false},
        {"kısayollar kapalı, F2 Gideri kaydet", kaydet, Qt::Key_F2, Qt::NoModifier, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        o.meta(QStringLiteral("accessibility"),
               d.kisayolTercihi ? std::nullopt
                                : std::optional<QString>(QStringLiteral(R"({"shortcuts":false})")));
        o.duyurular.metinler.clear();
        BasisSayaci sayac(kaydet);
        kisayolOdakTusu(d.odak, d.tus, d.m);
        EXPECT_EQ(sayac.basis, 0);
        EXPECT_FALSE(kaydet->isDown());
        EXPECT_FALSE(hesap->view()->isVisible());
        EXPECT_EQ(kisayolKayitSayisi(o), 0);
        EXPECT_EQ(QApplication::focusWidget(), d.odak);
        EXPECT_EQ(k->durum()->hedefler().value(k->durum()->secili()).id, QStringLiteral("gider"));
        EXPECT_FALSE(k->panel());
        if (d.m == kAsistanTusu) {
            const QString ipucu = QStringLiteral(
                "Sesli asistan kapalı. Ayarlar ekranında \"Sesli asistan\" ile "
                "açılır.");
            EXPECT_EQ(o.cubuk->ileti(), ipucu);
            EXPECT_TRUE(o.duyurular.metinler.contains(ipucu));
        }
        hesap->hidePopup();
    }
    // Düğmenin kendisi çalışıyor: boşluk basar ve kaydeder.
    o.meta(QStringLiteral("accessibility"), std::nullopt);
    kisayolOdakTusu(kaydet, Qt::Key_Space);
    o.islerBitsin();
    EXPECT_EQ(kisayolKayitSayisi(o), 1);
}

// Kabuğun üstündeki ödeme sayfasında kabuğun tuşları (asistan açık da olsa) hiçbir düğmeyi,
// ödeme yöntemi seçeneğini basmaz; Escape ve F9 odak düğmedeyken de sayfanındır. Kayıtlar
// ekranında kayıt kartı da Ctrl+Shift+Space'le açılmaz.
TEST(KabukKisayollari, UstSayfadaVeListedeKabugunTuslariBasmaz) {
    KabukOrtami o;
    Kabuk* k = o.ac({}, true);
    ASSERT_TRUE(k->durum()->git(QStringLiteral("satis")));
    o.yenile();
    QWidget* satis = k->hedefEkrani(QStringLiteral("satis"));
    ASSERT_TRUE(satis);
    auto* satisEkrani = qobject_cast<SatisEkrani*>(satis);
    ASSERT_TRUE(satisEkrani && satisEkrani->durum()->sepet());
    ASSERT_TRUE(satisEkrani->durum()->sepet()->elleSatir(
        QStringLiteral("Çay"), QStringLiteral("10.00"), QStringLiteral("0.20")));
    olaylar();
    auto odemeyeGec = [&] {
        auto* d = satis->findChild<QAbstractButton*>(QStringLiteral("odemeye-gec"));
        if (d && d->isEnabled()) tikla(d);
        olaylar();
        return ustOdeme(o);
    };
    OdemeEkrani* s = odemeyeGec();
    ASSERT_TRUE(s);
    QAbstractButton* tamamla = kisayolDugmesi(s, "satisi-tamamla");
    QAbstractButton* parcaEkle = kisayolDugmesi(s, "parca-ekle");
    QAbstractButton* kart = kisayolDugmesi(s, "parca-0-yontem-card");
    ASSERT_TRUE(tamamla && parcaEkle && kart);

    struct Durum {
        const char* ad;
        QAbstractButton* odak;
        int tus;
        Qt::KeyboardModifiers m;
        bool asistan;
    };
    const Durum durumlar[] = {
        {"asistan kapalı, Satışı tamamla", tamamla, Qt::Key_Space, kAsistanTusu, false},
        {"asistan açık, Satışı tamamla", tamamla, Qt::Key_Space, kAsistanTusu, true},
        {"asistan kapalı, parça ekle", parcaEkle, Qt::Key_Space, kAsistanTusu, false},
        {"asistan kapalı, kart seçeneği", kart, Qt::Key_Space, kAsistanTusu, false},
        {"F2, Satışı tamamla", tamamla, Qt::Key_F2, Qt::NoModifier, true},
        {"F4, parça ekle", parcaEkle, Qt::Key_F4, Qt::NoModifier, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        asistanAyari(o, d.asistan);
        ASSERT_EQ(ustOdeme(o), s);
        BasisSayaci sayac(d.odak);
        kisayolOdakTusu(d.odak, d.tus, d.m);
        o.islerBitsin();
        EXPECT_EQ(sayac.basis, 0);
        EXPECT_FALSE(d.odak->isDown());
        EXPECT_EQ(kisayolKayitSayisi(o), 0);
        EXPECT_EQ(ustOdeme(o), s);
        ASSERT_EQ(s->durum()->parcalar().size(), 1u);
        EXPECT_EQ(s->durum()->parcalar()[0].yontem, OdemeYontemi::cash);
        EXPECT_FALSE(k->panel());
    }

    // Sayfanın kendi tuşları odak düğmedeyken de sayfaya ulaşır: Escape kapatır, F9 tamamlar.
    kisayolOdakTusu(parcaEkle, Qt::Key_Escape);
    EXPECT_EQ(ustOdeme(o), nullptr);
    s = odemeyeGec();
    ASSERT_TRUE(s);
    parcaEkle = kisayolDugmesi(s, "parca-ekle");
    kisayolOdakTusu(parcaEkle, Qt::Key_F9);
    o.islerBitsin();
    EXPECT_EQ(kisayolKayitSayisi(o), 1);
    auto* yeni = s->findChild<QAbstractButton*>(QStringLiteral("yeni-satis"));
    if (yeni) tikla(yeni);
    olaylar();
    while (o.pencere.gezgin()->rotalar().size() > 1)
        o.pencere.gezgin()->kaldir(o.pencere.gezgin()->ust());
    olaylar();

    // Kayıtlar ekranında saklanan satış: kart görünümünde kartın "İptal et" düğmesi, tablo
    // görünümünde satırı (ikisi de basılınca bir katman açar). Ctrl+Shift+Space açmaz.
    asistanAyari(o, false);
    o.islerBitsin();
    ASSERT_TRUE(k->durum()->git(QStringLiteral("kayitlar"), QStringLiteral("kabul")));
    o.yenile();
    QWidget* kayitlar = k->hedefEkrani(QStringLiteral("kayitlar"));
    ASSERT_TRUE(kayitlar);
    QWidget* satir = nullptr;
    ASSERT_TRUE(KurulumluEkranOrtami::olunca([&] {
        olaylar();
        for (QWidget* w : kayitlar->findChildren<QWidget*>()) {
            const QString ad = w->objectName();
            if ((ad.startsWith(QStringLiteral("kayit-iptal-")) ||
                 ad.startsWith(QStringLiteral("kayit-satiri-"))) &&
                w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
                satir = w;
        }
        return satir != nullptr;
    }));
    const qsizetype rota = o.pencere.gezgin()->rotalar().size();
    kisayolOdakTusu(satir, Qt::Key_Space, kAsistanTusu);
    EXPECT_EQ(o.pencere.gezgin()->rotalar().size(), rota);
    // Boşluğun kendisi satırı açar (satır basılabilir).
    kisayolOdakTusu(satir, Qt::Key_Space);
    EXPECT_EQ(o.pencere.gezgin()->rotalar().size(), rota + 1);
}
