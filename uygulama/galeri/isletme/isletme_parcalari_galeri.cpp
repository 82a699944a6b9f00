// İşletme kabuğunun parçaları: oturum çubuğu (geniş: simge ve yazı; dar: yalnız simge), firma
// seçicisinin sonunda asistan düğmesi (kapalı ve açık panel), firma verisi beklemesi (inerken
// ve hatayla).

#include <QApplication>
#include <QVBoxLayout>

#include "../../tests/kurulum/kurulum_destegi.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/isletme/asistan_dugmesi.h"
#include "ekranlar/isletme/oturum_cubugu.h"
#include "ekranlar/isletme/veri_bekleniyor.h"
#include "ekranlar/kabuk/alan_secici.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "galeri/galeri.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Eşlenmiş, firma kaydı henüz inmemiş tek firmalı hesap ve sahnenin kökü; kök kurulumdan önce
// gider (denetimler kapanan kökü dinlemesin).
struct IsletmeGaleriOrtami {
    galeri::Sahne& sahne;
    KurulumOrtami o;
    // Has to stay declared after o: members are destroyed in reverse order, and that is what makes
    // the root go first.
    Gezgin gezgin;

    explicit IsletmeGaleriOrtami(galeri::Sahne& s) : sahne(s) {
        // The pairing record is written before ac, so the setup opens as an already paired one.
        o.eslenmisKayit({7}, 7);
        o.ac();
        // Start-up jobs are finished here so that they do not change the screen between shots.
        o.islerBitsin();
        temaUygula(&gezgin, sahne.tema());
        gezgin.resize(sahne.pencere());
    }

    void goster(QWidget* ekran) {
        ekran->setProperty("sayfa", true);
        gezgin.ac(RotaTuru::sayfa, ekran);
        gezgin.show();
        gezgin.activateWindow();
        QApplication::setActiveWindow(&gezgin);
        sahne.olaylar();
    }
    // Passes this struct's own root, because the screens here are opened in gezgin and not through
    // sahne.goster.
    void cek(const QString& durum, QWidget* tam = nullptr) { sahne.cek(durum, &gezgin, tam); }

    AlanSecici* seciciAsistanla(bool acik) {
        AlanSecici::Ayar a;
        a.kurulum = o.kurulum;
        a.turler = AlanSecici::turleriBirlestir(o.kurulum->firmalar(), {});
        a.genis = true;
        // The button's press does nothing; acik alone decides which of its two looks is drawn.
        a.sonEk = new AsistanDugmesi(acik, [] {});
        return new AlanSecici(a);
    }
};

}  // namespace

GALERI_SAHNESI(isletme_parcalari) {
    IsletmeGaleriOrtami k(sahne);
    auto* sayfa = new QWidget;
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(k.seciciAsistanla(false));
    l->addWidget(k.seciciAsistanla(true));
    l->addWidget(
        new OturumCubugu(QStringLiteral("Ayşe Yılmaz"), QStringLiteral("yonetici"), [] {}));
    // 600'ün altında düğme yalnız simgedir.
    auto* dar = new QWidget;
    // 420 is below the 600 limit, so the narrow form appears on the same page as the wide one,
    // whatever the window's width.
    dar->setFixedWidth(420);
    auto* dl = new QVBoxLayout(dar);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new OturumCubugu(QStringLiteral("İsmail Çağlar Öztürkoğlu"),
                                   QStringLiteral("personel"), [] {}));
    l->addWidget(dar);
    l->addStretch(1);
    k.goster(new KabukKaydirmasi(sayfa));
    k.cek(QStringLiteral("cubuklar"), sayfa);
}

GALERI_SAHNESI(veri_bekleniyor) {
    IsletmeGaleriOrtami k(sahne);
    // Set up before the screen exists, so its first download already meets the held answer. While
    // held, it shows the downloading state; serbestBirak then lets the 503 through and the same
    // request ends in the error state.
    k.o.servis.birKez(QStringLiteral("/api/v1/snapshot"),
                      Yanit::hata(503, QStringLiteral("bakim"),
                                  QStringLiteral("Hizmet bakımda. Biraz sonra yeniden deneyin."))
                          .bekletilsin());
    auto* ekran = new VeriBekleniyor(k.o.kurulum);
    k.goster(ekran);
    // If the state is not reached, the scene ends without a shot, so no picture is saved under a
    // name it does not match.
    if (!sahne.bekle([&] { return ekran->durum()->indiriliyor(); }, QStringLiteral("indirme")))
        return;
    k.cek(QStringLiteral("indiriliyor"));
    k.o.servis.serbestBirak();
    // The retry button becoming visible is the sign that the error has been drawn.
    if (!sahne.bekle([&] { return ekran->yenidenDugmesi()->isVisible(); }, QStringLiteral("hata")))
        return;
    k.cek(QStringLiteral("hata"));
}
