// Giriş ekranlarının ve kasa devrinin galerisi: dört tema, yüzde 100 ve 200 yazı ölçeği,
// 1366x768 ve 1024x600 pencere; Türkçe verilerle. Görüntüler derleme klasöründe galeri/ altına
// yazılır (gözle bakmak için); pencereye sığmayan ya da sıkışan denetim testi düşürür.

#include <gtest/gtest.h>

#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/giris/eslesme_ekrani.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/giris/pin_ekrani.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "giris_destegi.h"
#include "kullanicilar/pin_deposu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Galeride eşleme işleri hizmete gitmez: giriş iki abone önerir, eşleme hiç bitmez.
EslesmeEkrani* galeriEslemeEkrani(bool vazgecli) {
    EslesmeEkrani::Ayar a;
    // The task completes at once without an error, so no pairing result has to come from a
    // service.
    a.eslemeIslemi = [](QString, QString, std::optional<QString>,
                        std::optional<QString>) -> QCoro::Task<> { co_return; };
    a.girisIslemi = [](QString, QString, QString, std::optional<QString>) -> QCoro::Task<> {
        // The long names with Turkish letters test the width of the account buttons. As the task
        // always fails this way, every sign-in leads to the account choice.
        throw HesapSecimiGerekli(
            {{QStringLiteral("caglayan-gida"), QStringLiteral("Çağlayan Gıda Pazarlama Ltd. Şti.")},
             {QStringLiteral("igdir-kuruyemis"), QStringLiteral("Iğdır Kuruyemiş ve Şarküteri")}});
        co_return;
    };
    a.aboneAdresi = QStringLiteral("https://caglayan-gida.lorbek.com.tr");
    // The callback stays unset when vazgecli is false, so the screen can be drawn both with and
    // without a way to cancel.
    if (vazgecli) a.vazgec = [] {};
    return new EslesmeEkrani(std::move(a));
}

// Biyometrisi olan bir cihaz gibi: sorulunca hep vazgeçilir.
class GaleriBiyometrisi : public BiyometriDogrulayici {
  public:
    QCoro::Task<bool> kullanilabilir() override { co_return true; }
    QCoro::Task<bool> dogrula(QString) override { co_return false; }
};

}  // namespace

TEST(GirisGalerisi, PinEkrani) {
    auto zaman = SanalZaman::yeni();
    auto platform = std::make_shared<SahteGuvenliDepo>();
    // The store reads the virtual clock, which nothing in the loop below advances. A wait started
    // before the loop therefore lasts through all the images.
    auto depo = std::make_shared<PinDeposu>(AnahtarDeposu(platform), zaman->saat(), 1000);
    gorevBekle(depo->kur(QStringLiteral("2580")));
    gorevBekle(depo->biyometriAyarla(true));
    // These five wrong PINs put the store into its waiting state before any screen exists. The
    // bekliyor() assertion for the unlock screen depends on them.
    for (int i = 0; i < 5; ++i) gorevBekle(depo->dogrula(QStringLiteral("0000")));
    auto biyometri = std::make_shared<GaleriBiyometrisi>();
    for (const GirisGaleriDurumu& d : girisGaleriDurumlari()) {
        for (PinModu mod : {PinModu::kur, PinModu::ac}) {
            // Theme and window size are fixed when the window is constructed, so each combination
            // gets its own window, which is destroyed at the end of the iteration.
            EkranPenceresi p(d.tema(), d.pencere);
            PinEkraniAyari a;
            a.mod = mod;
            a.pinDeposu = depo;
            a.tamam = [] {};
            if (mod == PinModu::ac) a.pinUnutuldu = [] {};
            a.biyometri = biyometri;
            a.hesapAdi = QStringLiteral("Çağlayan Gıda Pazarlama");
            a.zamanlayici = zaman->zamanlayici();
            auto* e = new PinEkrani(std::move(a));
            p.goster(e);
            olaylar();
            if (mod == PinModu::kur) {
                // The two entries hold the same digits with the last two swapped (1357 and 1375),
                // so the setup image is taken after a mismatched pair has been submitted.
                e->durum()->pin = QStringLiteral("1357");
                e->durum()->tekrar = QStringLiteral("1375");
                // Waiting for the submit task to finish means the capture shows its outcome and
                // not a half-done step.
                gorevBekle(e->durum()->gonder());
                girisGaleriCek(p, QStringLiteral("pin-kurulum"), d);
            } else {
                ASSERT_TRUE(e->durum()->bekliyor());
                girisGaleriCek(p, QStringLiteral("pin-kilit-bekleme"), d);
            }
        }
    }
    zaman->hepsiniBitir();
}

TEST(GirisGalerisi, EslemeGorunumleri) {
    for (const GirisGaleriDurumu& d : girisGaleriDurumlari()) {
        {
            EkranPenceresi p(d.tema(), d.pencere);
            auto* e = galeriEslemeEkrani(true);
            p.goster(e);
            // bul finds only controls that are visible in the window, so the screen has to be
            // shown before its fields can be filled.
            p.bul<QLineEdit>(QStringLiteral("esleme-eposta"))
                ->setText(QStringLiteral("sukru.caglayan@ornek.com.tr"));
            p.bul<QLineEdit>(QStringLiteral("esleme-parola"))->setText(QStringLiteral("gizli"));
            girisGaleriCek(p, QStringLiteral("esleme-eposta"), d);
        }
        {
            EkranPenceresi p(d.tema(), d.pencere);
            auto* e = galeriEslemeEkrani(false);
            p.goster(e);
            e->durum()->gec(Gorunum::kod);
            // The code has seven digits, one fewer than the eight-digit kSekizRakamliKod, so the
            // submission below is made with an incomplete code.
            p.bul<QLineEdit>(QStringLiteral("esleme-kod"))->setText(QStringLiteral("2024051"));
            gorevBekle(e->durum()->kodlaEsle());
            girisGaleriCek(p, QStringLiteral("esleme-kod"), d);
        }
        {
            EkranPenceresi p(d.tema(), d.pencere);
            auto* e = galeriEslemeEkrani(false);
            p.goster(e);
            e->durum()->eposta = QStringLiteral("sukru@ornek.com.tr");
            e->durum()->parola = QStringLiteral("gizli");
            gorevBekle(e->durum()->girisYap());
            // If the sign-in had not reached the account choice, the capture would silently store
            // a picture of another view under this name.
            ASSERT_EQ(e->durum()->gorunum(), Gorunum::hesapSec);
            girisGaleriCek(p, QStringLiteral("esleme-hesap"), d);
        }
    }
}

TEST(GirisGalerisi, KullaniciSecimiVeEkleme) {
    OturumOrtami o;
    // The account user is replaced before paylasimliKur, because that call sets up the shared
    // device with this user.
    o.uclar.setHesapKullanicisi({5,
                                 QStringLiteral("Şükrü Çağlayan"),
                                 QStringLiteral("yonetici"),
                                 {{7, QStringLiteral("ab")}}});
    o.paylasimliKur();
    o.uclar.adayEkle({6, QStringLiteral("Gülşen Öztürk"), QStringLiteral("personel"), {}});
    // User 6 is moved from candidate to device user, which gives the picker a second entry. The
    // at(1) selection below relies on it.
    gorevBekle(o.oturum->kullaniciEkle(6, kKullaniciPini));
    // Users 8 and 9 stay candidates, so the add screen has a list to show. User 9 has no role,
    // which covers a row without role text.
    o.uclar.adayEkle({8, QStringLiteral("İsmail Hakkı Işıkoğlu"), QStringLiteral("muhasebe"), {}});
    o.uclar.adayEkle({9, QStringLiteral("Zeynep Ünal"), std::nullopt, {}});
    auto zaman = SanalZaman::yeni();
    for (const GirisGaleriDurumu& d : girisGaleriDurumlari()) {
        {
            EkranPenceresi p(d.tema(), d.pencere);
            KullaniciSecimi::Ayar a;
            a.oturum = o.oturum;
            a.acildi = [] {};
            a.pinUnutuldu = [] {};
            a.zamanlayici = zaman->zamanlayici();
            auto* s = new KullaniciSecimi(a);
            p.goster(s);
            ASSERT_TRUE(SahteServis::bekle([&] { return s->durum()->kullanicilar().has_value(); }));
            girisGaleriCek(p, QStringLiteral("kullanici-secimi"), d);
            s->durum()->sec(s->durum()->kullanicilar()->at(1));
            // The 120-second wait is started directly on the state, so the locked PIN view can be
            // drawn without entering wrong PINs first.
            s->durum()->beklemeBasla(std::chrono::seconds{120});
            girisGaleriCek(p, QStringLiteral("kullanici-secimi-pin"), d);
        }
        {
            EkranPenceresi p(d.tema(), d.pencere);
            auto* e = new KullaniciEkleEkrani(o.oturum);
            p.goster(e);
            ASSERT_TRUE(SahteServis::bekle([&] { return e->durum()->adaylar().has_value(); }));
            girisGaleriCek(p, QStringLiteral("kullanici-ekle"), d);
            e->durum()->sec(e->durum()->adaylar()->at(0));
            // The repeat is one digit short (246800 and 24680), so ekle() ends in an error and
            // adds nobody. The candidate list therefore stays the same for the next theme and
            // size.
            e->durum()->pin = QStringLiteral("246800");
            e->durum()->tekrar = QStringLiteral("24680");
            gorevBekle(e->durum()->ekle());
            girisGaleriCek(p, QStringLiteral("kullanici-ekle-pin"), d);
        }
    }
    zaman->hepsiniBitir();
}

TEST(GirisGalerisi, KasaDevri) {
    KurulumluEkranOrtami o;
    o.eslenmisAc();
    bekle(o.kurulum->yaziciAyariniYaz(YaziciAyari(YaziciTuru::ag, QStringLiteral("192.0.2.7"),
                                                  KodSayfasi::cp857, FisBoyutu::rulo80, false)));
    OturumKasasi kasa;
    // The start time comes from the virtual clock and not from the wall clock.
    kasa.baslangic = o.zaman->simdi();
    // Each row's last amount is the first plus the second minus the third: 1250.00 + 3480.50 -
    // 215.75 = 4514.75, and 0.00 + 120.00 - 145.50 = -25.50. The second row covers a negative
    // balance. Keep the sums consistent when changing the figures.
    kasa.hesaplar = {
        {1, QStringLiteral("Merkez kasa (Çağlayan Şubesi)"), QStringLiteral("1250.00"),
         QStringLiteral("3480.50"), QStringLiteral("215.75"), QStringLiteral("4514.75"), true},
        {2, QStringLiteral("İkinci kasa"), QStringLiteral("0.00"), QStringLiteral("120.00"),
         QStringLiteral("145.50"), QStringLiteral("-25.50"), false},
    };
    for (const GirisGaleriDurumu& d : girisGaleriDurumlari()) {
        EkranPenceresi p(d.tema(), d.pencere);
        auto* e = new KasaDevriEkrani(o.kurulum->oturumYoneticisi(), kasa, o.kurulum);
        p.goster(e);
        // The field takes Turkish notation, with a dot for thousands and a comma for decimals,
        // while the data above uses a plain decimal point. 4500.00 is 14.75 below the expected
        // 4514.75, so the image is taken with a cash difference.
        p.bul<TutarAlani>(QStringLiteral("devir-sayilan-1"))->setMetin(QStringLiteral("4.500,00"));
        p.bul<QLineEdit>(QStringLiteral("devir-not"))
            ->setText(QStringLiteral("Akşam devri; bozuk para kasası ayrı sayıldı."));
        // The form body is looked up by type alone, since a null name matches any object name in
        // Qt, and it is handed to the capture along with the window.
        girisGaleriCek(p, QStringLiteral("kasa-devri"), d, p.bul<FormGovdesi>(QString()));
    }
}
