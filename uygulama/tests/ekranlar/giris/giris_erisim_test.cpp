// Giriş ekranlarının ve kasa devrinin her hâlinde her denetimin konuşulan adı var ve klavyeyle
// ulaşılır (görüntüler ve yerleşim galeri programındadır: uygulama/galeri/giris/).

#include <gtest/gtest.h>

#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/giris/eslesme_ekrani.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/giris/pin_ekrani.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "giris_destegi.h"
#include "kullanicilar/pin_deposu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Biometrics are reported as present but every prompt is declined, so the PIN screen is checked
// with biometrics on and no prompt ever unlocks it.
class ErisimBiyometrisi : public BiyometriDogrulayici {
  public:
    QCoro::Task<bool> kullanilabilir() override { co_return true; }
    QCoro::Task<bool> dogrula(QString) override { co_return false; }
};

}  // namespace

TEST(GirisErisimi, EslemeVePinEkrani) {
    EslesmeEkrani::Ayar a;
    a.eslemeIslemi = [](QString, QString, std::optional<QString>,
                        std::optional<QString>) -> QCoro::Task<> { co_return; };
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // exception is therefore delivered when the task is awaited, not thrown out of the call
    // itself.
    a.girisIslemi = [](QString, QString, QString, std::optional<QString>) -> QCoro::Task<> {
        throw HesapSecimiGerekli({{QStringLiteral("acme"), QStringLiteral("Acme")}});
        co_return;
    };
    a.vazgec = [] {};
    EkranPenceresi p;
    auto* e = new EslesmeEkrani(a);
    p.goster(e);
    erisimDenetle(p, QStringLiteral("eposta"));
    e->durum()->gec(Gorunum::kod);
    erisimDenetle(p, QStringLiteral("kod"));
    // The fields are set on the state object, not typed. The sign-in then ends in
    // HesapSecimiGerekli, which moves the screen to the account choice.
    e->durum()->eposta = QStringLiteral("a@b");
    e->durum()->parola = QStringLiteral("p");
    gorevBekle(e->durum()->girisYap());
    erisimDenetle(p, QStringLiteral("hesap"));

    auto zaman = SanalZaman::yeni();
    auto depo = std::make_shared<PinDeposu>(AnahtarDeposu(std::make_shared<SahteGuvenliDepo>()),
                                            zaman->saat(), 1000);
    // The PIN and the biometric setting are stored before either screen is built, because both
    // modes share this store and the unlock mode needs an existing PIN.
    gorevBekle(depo->kur(QStringLiteral("2580")));
    gorevBekle(depo->biyometriAyarla(true));
    for (PinModu mod : {PinModu::kur, PinModu::ac}) {
        PinEkraniAyari pa;
        pa.mod = mod;
        pa.pinDeposu = depo;
        pa.pinUnutuldu = [] {};
        pa.biyometri = std::make_shared<ErisimBiyometrisi>();
        pa.zamanlayici = zaman->zamanlayici();
        EkranPenceresi pp;
        pp.goster(new PinEkrani(pa));
        olaylar();
        erisimDenetle(pp,
                      mod == PinModu::kur ? QStringLiteral("pin-kur") : QStringLiteral("pin-ac"));
    }
}

TEST(GirisErisimi, KullaniciSecimiVeEkleme) {
    OturumOrtami o;
    o.paylasimliKur();
    // The add screen below picks its candidate with at(0), so the service must offer at least one.
    o.uclar.adayEkle({9, QStringLiteral("Zeynep"), QStringLiteral("personel"), {}});
    auto zaman = SanalZaman::yeni();
    KullaniciSecimi::Ayar a;
    a.oturum = o.oturum;
    a.zamanlayici = zaman->zamanlayici();
    EkranPenceresi p;
    auto* s = new KullaniciSecimi(a);
    p.goster(s);
    // The list arrives over HTTP. An empty optional means it is still loading, which is different
    // from a loaded list with no users, and at(0) below needs the loaded one.
    ASSERT_TRUE(SahteServis::bekle([&] { return s->durum()->kullanicilar().has_value(); }));
    erisimDenetle(p, QStringLiteral("liste"));
    s->durum()->sec(s->durum()->kullanicilar()->at(0));
    erisimDenetle(p, QStringLiteral("pin"));

    EkranPenceresi p2;
    auto* e = new KullaniciEkleEkrani(o.oturum);
    p2.goster(e);
    ASSERT_TRUE(SahteServis::bekle([&] { return e->durum()->adaylar().has_value(); }));
    erisimDenetle(p2, QStringLiteral("adaylar"));
    e->durum()->sec(e->durum()->adaylar()->at(0));
    erisimDenetle(p2, QStringLiteral("yeni-pin"));
    zaman->hepsiniBitir();
}

TEST(GirisErisimi, KasaDevri) {
    KurulumluEkranOrtami o;
    o.ac();
    // The printer setting is written before the screen is built, so the handover is checked on a
    // device with a configured printer.
    bekle(o.kurulum->yaziciAyariniYaz(YaziciAyari(YaziciTuru::ag, QStringLiteral("192.0.2.7"),
                                                  KodSayfasi::cp857, FisBoyutu::rulo80, false)));
    OturumKasasi kasa;
    // The four amounts agree with each other: 0.00 + 1.00 - 0.00 = 1.00.
    kasa.hesaplar = {{1, QStringLiteral("Kasa"), QStringLiteral("0.00"), QStringLiteral("1.00"),
                      QStringLiteral("0.00"), QStringLiteral("1.00"), true}};
    o.pencere.goster(new KasaDevriEkrani(o.kurulum->oturumYoneticisi(), kasa, o.kurulum));
    erisimDenetle(o.pencere, QStringLiteral("kasa-devri"));
}
