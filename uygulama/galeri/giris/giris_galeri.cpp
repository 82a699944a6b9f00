// Giriş ekranlarının ve kasa devrinin galerisi: eşleme ve işletme girişinin üç görünümü (kodun ve
// parolanın iletisi alanın altında), PIN ekranının kurulumu ve kilit beklemesi, paylaşımlı cihazın
// kullanıcı seçimi ve kullanıcı ekleme, kasa devri sayfası ve sayfası kapandıktan sonra biten
// devrin kabuktaki bildirimi. Türkçe verilerle; kullanıcılar sahte hizmete gerçek HTTP ile konuşan
// gerçek oturum yöneticisinden gelir.

#include <QLineEdit>

#include "../../tests/ekranlar/giris/giris_destegi.h"
#include "arayuz/bildirim_cubugu.h"
#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/giris/eslesme_ekrani.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/giris/pin_ekrani.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "galeri/galeri.h"
#include "kullanicilar/pin_deposu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Galeride eşleme işleri hizmete gitmez: giriş iki abone önerir, eşleme hemen biter.
EslesmeEkrani* girisGalerisiEslemesi(bool vazgecli) {
    EslesmeEkrani::Ayar a;
    a.eslemeIslemi = [](QString, QString, std::optional<QString>,
                        std::optional<QString>) -> QCoro::Task<> { co_return; };
    // Waiting on the job raises HesapSecimiGerekli with two accounts, so girisYap meets a sign-in
    // that needs a choice, not a failed one. The screen has to turn this into the account list.
    a.girisIslemi = [](QString, QString, QString, std::optional<QString>) -> QCoro::Task<> {
        throw HesapSecimiGerekli(
            {{QStringLiteral("caglayan-gida"), QStringLiteral("Çağlayan Gıda Pazarlama Ltd. Şti.")},
             {QStringLiteral("igdir-kuruyemis"), QStringLiteral("Iğdır Kuruyemiş ve Şarküteri")}});
        // Not reached at run time, but its presence makes the lambda a coroutine. The exception is
        // then kept in the task and raised where the task is awaited, as with a real request, and
        // not at the call itself.
        co_return;
    };
    a.aboneAdresi = QStringLiteral("https://caglayan-gida.lorbek.com.tr");
    // Without vazgecli the field keeps its default, so the two ways the screen can be opened both
    // appear: the first block of esleme passes true, the other three false.
    if (vazgecli) a.vazgec = [] {};
    return new EslesmeEkrani(std::move(a));
}

// Biyometrisi olan bir cihaz gibi: sorulunca hep vazgeçilir.
class GirisGalerisiBiyometrisi : public BiyometriDogrulayici {
  public:
    QCoro::Task<bool> kullanilabilir() override { co_return true; }
    // The refusal comes as a plain false and not as an exception, so PIN entry stays the way in
    // while the shots are taken.
    QCoro::Task<bool> dogrula(QString) override { co_return false; }
};

// Paylaşımlı cihaz: iki cihaz kullanıcısı (biri giriş yapmış) ve hizmetin önerdiği iki aday.
struct GirisGalerisiOturumu : OturumOrtami {
    // Created before the constructor body runs and shared with the scenes through o.zaman, so
    // screens that take their timer from here run on virtual time.
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    GirisGalerisiOturumu() {
        // The account user has to be in place before paylasimliKur makes the device a shared one.
        uclar.setHesapKullanicisi({5,
                                   QStringLiteral("Şükrü Çağlayan"),
                                   QStringLiteral("yonetici"),
                                   {{7, QStringLiteral("ab")}}});
        paylasimliKur();
        uclar.adayEkle({6, QStringLiteral("Gülşen Öztürk"), QStringLiteral("personel"), {}});
        // Candidate 6 must be known to the service before being added as a device user. Candidates
        // 8 and 9 come after this step and are not added, so they are left for the kullanici_ekle
        // scene to offer.
        gorevBekle(oturum->kullaniciEkle(6, kKullaniciPini));
        uclar.adayEkle(
            {8, QStringLiteral("İsmail Hakkı Işıkoğlu"), QStringLiteral("muhasebe"), {}});
        // This candidate has no role, unlike the other, so the list is also drawn with that value
        // absent.
        uclar.adayEkle({9, QStringLiteral("Zeynep Ünal"), std::nullopt, {}});
    }
    // Runs before the members and the base are destroyed, so waits still pending on the virtual
    // clock end while the session objects exist.
    ~GirisGalerisiOturumu() { zaman->hepsiniBitir(); }
};

}  // namespace

// Each block builds its own screen, so text and messages from one shot do not carry over to the
// next.
GALERI_SAHNESI(esleme) {
    {
        auto* e = girisGalerisiEslemesi(true);
        sahne.goster(e);
        // Found by object name: if the screen renames the field, this string has to change with
        // it.
        e->findChild<QLineEdit*>(QStringLiteral("esleme-eposta"))
            ->setText(QStringLiteral("sukru.caglayan@ornek.com.tr"));
        e->findChild<QLineEdit*>(QStringLiteral("esleme-parola"))->setText(QStringLiteral("gizli"));
        sahne.cek(QStringLiteral("eposta"));
    }
    {
        auto* e = girisGalerisiEslemesi(false);
        sahne.goster(e);
        // The view is switched first, so that the field filled next and its message belong to the
        // view being shown.
        e->durum()->gec(Gorunum::kod);
        e->findChild<QLineEdit*>(QStringLiteral("esleme-kod"))->setText(QStringLiteral("2024051"));
        // The pairing job given above finishes without error, so a message in this shot comes from
        // the screen's own check of the seven-digit code.
        gorevBekle(e->durum()->kodlaEsle());
        sahne.cek(QStringLiteral("kod-hata"));
    }
    {
        // Parolanın iletisi parola alanının altında; göz düğmesi alanın yanında kalır.
        auto* e = girisGalerisiEslemesi(false);
        sahne.goster(e);
        e->findChild<QLineEdit*>(QStringLiteral("esleme-eposta"))
            ->setText(QStringLiteral("sukru.caglayan@ornek.com.tr"));
        // The e-mail is filled and the password left empty. Had the sign-in job been reached, it
        // would have asked for an account choice, so the password message has to come from the
        // check before it.
        gorevBekle(e->durum()->girisYap());
        sahne.cek(QStringLiteral("parola-hata"));
    }
    {
        auto* e = girisGalerisiEslemesi(false);
        sahne.goster(e);
        e->durum()->eposta = QStringLiteral("sukru@ornek.com.tr");
        e->durum()->parola = QStringLiteral("gizli");
        gorevBekle(e->durum()->girisYap());
        // A missed switch to the account list would otherwise give a plausible picture of the
        // wrong view. The shot is still requested after the report.
        if (e->durum()->gorunum() != Gorunum::hesapSec)
            sahne.hata(QStringLiteral("hesap seçimi yok"));
        sahne.cek(QStringLiteral("hesap-secimi"));
    }
}

GALERI_SAHNESI(pin_ekrani) {
    auto zaman = SanalZaman::yeni();
    auto platform = std::make_shared<SahteGuvenliDepo>();
    // The store reads the same virtual clock that drives the screen's timer below, so the lock
    // time and its countdown agree and do not depend on how long the run takes.
    auto depo = std::make_shared<PinDeposu>(AnahtarDeposu(platform), zaman->saat(), 1000);
    gorevBekle(depo->kur(QStringLiteral("2580")));
    gorevBekle(depo->biyometriAyarla(true));
    // Five wrong tries against 2580 bring the store into the waiting state that the ac screen must
    // show.
    for (int i = 0; i < 5; ++i) gorevBekle(depo->dogrula(QStringLiteral("0000")));
    auto biyometri = std::make_shared<GirisGalerisiBiyometrisi>();
    // Both modes share one store, and its lock has to survive the kur round for the ac round to
    // show it.
    for (PinModu mod : {PinModu::kur, PinModu::ac}) {
        PinEkraniAyari a;
        a.mod = mod;
        a.pinDeposu = depo;
        a.tamam = [] {};
        if (mod == PinModu::ac) a.pinUnutuldu = [] {};
        a.biyometri = biyometri;
        a.hesapAdi = QStringLiteral("Çağlayan Gıda Pazarlama");
        a.zamanlayici = zaman->zamanlayici();
        auto* e = new PinEkrani(std::move(a));
        sahne.goster(e);
        sahne.olaylar();
        if (mod == PinModu::kur) {
            e->durum()->pin = QStringLiteral("1357");
            // The last two digits are swapped (1357, 1375), so gonder ends in a mismatch and the
            // PIN in the shared store is not replaced.
            e->durum()->tekrar = QStringLiteral("1375");
            gorevBekle(e->durum()->gonder());
            sahne.cek(QStringLiteral("kurulum"));
        } else {
            sahne.bekle([&] { return e->durum()->bekliyor(); }, QStringLiteral("kilit beklemesi"));
            sahne.cek(QStringLiteral("kilit-beklemesi"));
        }
    }
    zaman->hepsiniBitir();
}

GALERI_SAHNESI(kullanici_secimi) {
    GirisGalerisiOturumu o;
    KullaniciSecimi::Ayar a;
    a.oturum = o.oturum;
    a.acildi = [] {};
    a.pinUnutuldu = [] {};
    a.zamanlayici = o.zaman->zamanlayici();
    auto* s = new KullaniciSecimi(a);
    sahne.goster(s);
    // The list arrives asynchronously; it must have a value before at() is used on it below.
    sahne.bekle([&] { return s->durum()->kullanicilar().has_value(); },
                QStringLiteral("kullanıcılar"));
    sahne.cek(QStringLiteral("liste"));
    s->durum()->sec(s->durum()->kullanicilar()->at(1));
    // Starts a two-minute wait directly on the screen's state, with no wrong PINs entered first.
    s->durum()->beklemeBasla(std::chrono::seconds{120});
    sahne.cek(QStringLiteral("pin-beklemesi"));
    // Giriş sürerken (kasa açılıyor, profil bağlanıyor): kasanın depodan okunuşu tutulur.
    s->durum()->sec(s->durum()->kullanicilar()->at(0));
    Tamamlayici<> tutma;
    o.platform->kapi = [tutma](const QString&, const QString&) -> QCoro::Task<> { co_await tutma; };
    s->durum()->pin = kKullaniciPini;
    // The task is kept instead of awaited, because the shot is taken while sign-in is held at the
    // gate. Waiting for it here would block, as tutma is completed further down.
    auto giris = s->durum()->gir();
    sahne.bekle([&] { return s->durum()->mesgul(); }, QStringLiteral("giriş"));
    sahne.cek(QStringLiteral("giris-yapiliyor"));
    o.platform->kapi = nullptr;
    tutma.tamamla();
    // Sign-in is followed to its end so that it does not outlive the session objects it uses.
    gorevBekle(std::move(giris));
}

GALERI_SAHNESI(kullanici_ekle) {
    GirisGalerisiOturumu o;
    auto* e = new KullaniciEkleEkrani(o.oturum);
    sahne.goster(e);
    sahne.bekle([&] { return e->durum()->adaylar().has_value(); }, QStringLiteral("adaylar"));
    sahne.cek(QStringLiteral("adaylar"));
    e->durum()->sec(e->durum()->adaylar()->at(0));
    e->durum()->pin = QStringLiteral("246800");
    // One digit shorter than the PIN (five against six), so ekle stops at the mismatch and the
    // candidate is not added.
    e->durum()->tekrar = QStringLiteral("24680");
    gorevBekle(e->durum()->ekle());
    sahne.cek(QStringLiteral("pin-hatasi"));
}

GALERI_SAHNESI(kasa_devri) {
    KurulumOrtami o;
    o.ac();
    // The address belongs to a range reserved for documentation, so no real printer is meant to be
    // reached.
    bekle(o.kurulum->yaziciAyariniYaz(YaziciAyari(YaziciTuru::ag, QStringLiteral("192.0.2.7"),
                                                  KodSayfasi::cp857, FisBoyutu::rulo80, false)));
    OturumKasasi kasa;
    kasa.baslangic = o.zaman->simdi();
    // The amounts add up as opening plus in minus out: 1250.00 + 3480.50 - 215.75 = 4514.75, and
    // 0.00 + 120.00 - 145.50 = -25.50. The second account covers a negative balance. Keep the sums
    // right when changing a figure.
    kasa.hesaplar = {
        {1, QStringLiteral("Merkez kasa (Çağlayan Şubesi)"), QStringLiteral("1250.00"),
         QStringLiteral("3480.50"), QStringLiteral("215.75"), QStringLiteral("4514.75"), true},
        {2, QStringLiteral("İkinci kasa"), QStringLiteral("0.00"), QStringLiteral("120.00"),
         QStringLiteral("145.50"), QStringLiteral("-25.50"), false},
    };
    auto* e = new KasaDevriEkrani(o.kurulum->oturumYoneticisi(), kasa, o.kurulum);
    sahne.goster(e);
    // Typed in Turkish format, unlike the dotted amounts above. Against the expected 4514.75 this
    // count is 14.75 short, so the shot has a difference to show.
    e->findChild<TutarAlani*>(QStringLiteral("devir-sayilan-1"))
        ->setMetin(QStringLiteral("4.500,00"));
    e->findChild<QLineEdit*>(QStringLiteral("devir-not"))
        ->setText(QStringLiteral("Akşam devri; bozuk para kasası ayrı sayıldı."));
    sahne.cek(QStringLiteral("sayilan"), e->findChild<FormGovdesi*>());
}

// Devrin yazımı sürerken sayfası kapandı (kullanıcı değişti): sonucu kabuğun bildirim çubuğu
// söyler; altta kullanıcı seçimi.
GALERI_SAHNESI(kasa_devri_bildirimi) {
    GirisGalerisiOturumu o;
    KullaniciSecimi::Ayar a;
    a.oturum = o.oturum;
    a.acildi = [] {};
    a.pinUnutuldu = [] {};
    a.zamanlayici = o.zaman->zamanlayici();
    auto* s = new KullaniciSecimi(a);
    sahne.goster(s);
    sahne.bekle([&] { return s->durum()->kullanicilar().has_value(); },
                QStringLiteral("kullanıcılar"));
    // The bar gets its waiting from the virtual clock, so a notice does not time out in real time
    // before its shot.
    auto* cubuk = new BildirimCubugu(sahne.gezgin(), o.zaman->bekle());
    // Two of the texts start from the screen's own constants, so the shots follow changes in
    // wording. The first value of each pair becomes the shot's name.
    const std::pair<const char*, QString> haller[] = {
        {"kaydedildi", KasaDevriEkraniDurumu::kDevirKaydedildi},
        {"fis-basilamadi",
         Metinler::devirYazdirmaHatasi(QStringLiteral("Yazıcıya bağlanılamadı (192.0.2.7)."))},
        {"kaydedilmedi", KasaDevriEkraniDurumu::kDevirKaydedilmedi +
                             QStringLiteral("Kayıt için kullanıcı girişi gerekli.")},
    };
    for (const auto& [ad, metin] : haller) {
        cubuk->goster(metin);
        sahne.olaylar();
        sahne.cek(QString::fromLatin1(ad));
    }
}
