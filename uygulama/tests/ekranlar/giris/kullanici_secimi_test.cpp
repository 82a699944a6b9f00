// Cihaz kullanıcılarının seçimi ve eklenmesi: gerçek oturum yöneticisi ve kasalarla, sahte
// hizmete gerçek HTTP üzerinden; tuşlar ve tıklamalarla.

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>

#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "giris_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// It has six digits, so it passes the length check and is rejected as a wrong PIN. A shorter value
// would produce the length message instead.
const QString kYanlisPin = QStringLiteral("000000");
// This text is expected when the connection drops. When the service answers with an error of its
// own, the tests expect the service's message instead.
const QString kGenelHata =
    QStringLiteral("İşlem yapılamadı. İnternet bağlantısını denetleyip yeniden deneyin.");
// Loading the candidates and adding a user both go through this path, so a fake answer meant for
// only one of them has to look at the request method.
const QString kKullanicilarYolu = QStringLiteral("/api/v1/devices/users");

// A shared device with users 5 and 6, driven through a real window. Two clocks are at work: saat,
// inherited from the session fixture, and zaman, which runs the screen's timers. A test that waits
// out a lock has to advance both.
struct KullaniciEkraniOrtami : OturumOrtami {
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    DuyuruKaydi duyurular;
    EkranPenceresi pencere;
    int acildi = 0;
    int unutuldu = 0;
    KullaniciSecimi* secim = nullptr;

    KullaniciEkraniOrtami() {
        paylasimliKur();
        kasiyerEkle();
    }
    // The destructor body runs before any member is destroyed, so pending virtual timers finish
    // while the window and the screen still exist.
    ~KullaniciEkraniOrtami() { zaman->hepsiniBitir(); }

    // The function returns void because ASSERT_TRUE needs that. A failed assertion here leaves
    // only this helper, not the calling test.
    void secimAc() {
        KullaniciSecimi::Ayar a;
        a.oturum = oturum;
        a.acildi = [this] { ++acildi; };
        a.pinUnutuldu = [this] { ++unutuldu; };
        a.zamanlayici = zaman->zamanlayici();
        secim = new KullaniciSecimi(std::move(a));
        pencere.goster(secim);
        ASSERT_TRUE(
            SahteServis::bekle([this] { return secim->durum()->kullanicilar().has_value(); }));
        olaylar();
    }
    // The lookup is repeated on each call and returns nullptr for a control that is not visible,
    // so the tests also use it to prove that something is absent.
    EtiketliDugme* dugme(const QString& ad) const { return pencere.bul<EtiketliDugme>(ad); }
    QLineEdit* pinAlani() const { return pencere.bul<QLineEdit>(QStringLiteral("paylasimli-pin")); }
    QString mesaj() const { return pencere.mesaj(QStringLiteral("kullanici-secimi-hata")); }
    void pinGir(const QString& pin) {
        yaz(pinAlani(), pin);
        tus(pinAlani(), Qt::Key_Return);
        // After a successful sign-in the screen stays busy, so waiting for mesgul() alone would
        // not end; the acildi count covers that case. The result of the wait is ignored, and
        // callers check the message or the signed-in user themselves.
        SahteServis::bekle([this] { return !secim->durum()->mesgul() || acildi > 0; });
        olaylar();
    }
};

}  // namespace

TEST(KullaniciSecimi, ListePinVeGiris) {
    KullaniciEkraniOrtami o;
    // paylasimliKur leaves a user signed in. Signing out first means that the user checked at the
    // end really came from the picker.
    bekle(o.oturum->cik());
    o.secimAc();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Kullanıcı seçin")));
    auto* ayse = o.dugme(QStringLiteral("kullanici-5"));
    auto* can = o.dugme(QStringLiteral("kullanici-6"));
    ASSERT_TRUE(ayse && can);
    EXPECT_EQ(ayse->accessibleName(), "Ayşe, Yönetici");
    EXPECT_EQ(can->accessibleName(), "Can, kasiyer");
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Yönetici")));
    EXPECT_EQ(o.pencere.bul(QStringLiteral("kullanici-yok")), nullptr);
    // The sign-in button belongs to the PIN view, so it must not be found while the list is
    // showing.
    EXPECT_EQ(o.pencere.bul(QStringLiteral("kullanici-giris-yap")), nullptr);

    tikla(can);
    olaylar();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Can için PIN")));
    EXPECT_EQ(QApplication::focusWidget(), o.pinAlani());
    // Alan 6 rakamla sınırlı, harf düşer, maskeli.
    yaz(o.pinAlani(), QStringLiteral("12a34567"));
    EXPECT_EQ(o.pinAlani()->text(), "123456");
    EXPECT_EQ(o.pinAlani()->displayText(), QString(6, QChar(0x2022)));
    o.pinAlani()->clear();
    o.pinGir(QStringLiteral("12345"));
    EXPECT_EQ(o.mesaj(), "PIN 6 rakam olmalı.");
    // The test empties the field itself after the length error. After a wrong PIN the screen does
    // this, as the checks below show.
    o.pinAlani()->clear();
    o.pinGir(kYanlisPin);
    EXPECT_EQ(o.mesaj(), "PIN yanlış.");
    EXPECT_EQ(o.pinAlani()->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), o.pinAlani());
    // Seçicinin iletileri yalnız canlı bölgededir.
    EXPECT_TRUE(o.duyurular.metinler.isEmpty());

    // Geri listeye döner.
    tikla(o.dugme(QStringLiteral("kullanici-geri")));
    olaylar();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Kullanıcı seçin")));
    // Going back also drops the last error, so it does not appear above the list or for the next
    // user.
    EXPECT_EQ(o.mesaj(), QString());

    tikla(o.dugme(QStringLiteral("kullanici-6")));
    olaylar();
    o.pinGir(kKullaniciPini);
    EXPECT_EQ(o.acildi, 1);
    EXPECT_EQ(o.girisYapan(), 6);
    EXPECT_TRUE(o.secim->durum()->mesgul());  // kapı katmanı kaldırana dek
}

// Giriş sürerken (kasa açılıyor, profil bağlanıyor) ekran girişin yapıldığını gösterir, PIN alanı
// yazılamaz; ikinci Enter ya da tıklama ikinci bir giriş başlatmaz.
TEST(KullaniciSecimi, GirisSurerkenGirisYapiliyorGosterilir) {
    KullaniciEkraniOrtami o;
    bekle(o.oturum->cik());
    o.secimAc();
    tikla(o.dugme(QStringLiteral("kullanici-6")));
    olaylar();
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-secimi-aciliyor")), QString());
    // Setting up the fixture may already have bound profiles, so the check at the end compares
    // against this count and not against zero.
    const qsizetype baglamalar = o.sahip.baglananlar.size();
    // Kasanın depodan okunuşu bırakılana dek giriş sürer.
    Tamamlayici<> tutma;
    o.platform->kapi = [tutma](const QString&, const QString&) -> QCoro::Task<> { co_await tutma; };
    yaz(o.pinAlani(), kKullaniciPini);
    tus(o.pinAlani(), Qt::Key_Return);
    // pinGir is not used here because it waits for the sign-in to end, which cannot happen while
    // the storage read is held.
    olaylar();
    EXPECT_TRUE(o.secim->durum()->mesgul());
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-secimi-aciliyor")), "Giriş yapılıyor.");
    EXPECT_TRUE(o.pinAlani()->isReadOnly());
    EXPECT_FALSE(o.dugme(QStringLiteral("kullanici-giris-yap"))->isEnabled());
    EXPECT_FALSE(o.dugme(QStringLiteral("kullanici-geri"))->isEnabled());
    // Both repeats arrive while the first sign-in is still held. A second one would show up below
    // as an extra acildi call or an extra profile binding.
    tus(o.pinAlani(), Qt::Key_Return);
    tikla(o.dugme(QStringLiteral("kullanici-giris-yap")));
    olaylar();
    o.platform->kapi = nullptr;
    tutma.tamamla();
    ASSERT_TRUE(SahteServis::bekle([&] { return o.acildi > 0; }));
    olaylar();
    EXPECT_EQ(o.acildi, 1);
    EXPECT_EQ(o.girisYapan(), 6);
    EXPECT_EQ(o.sahip.baglananlar.size(), baglamalar + 1);
}

TEST(KullaniciSecimi, KilitBeklemesiVeYirminciYanlistaSilinme) {
    KullaniciEkraniOrtami o;
    bekle(o.oturum->cik());
    o.secimAc();
    tikla(o.dugme(QStringLiteral("kullanici-6")));
    olaylar();
    // Four wrong PINs give only the plain message; the fifth starts the 30-second wait.
    for (int i = 1; i <= 4; ++i) o.pinGir(kYanlisPin);
    EXPECT_EQ(o.mesaj(), "PIN yanlış.");
    o.pinGir(kYanlisPin);
    EXPECT_EQ(o.mesaj(), "Çok fazla yanlış deneme. 30 saniye sonra yeniden deneyin.");
    EXPECT_FALSE(o.dugme(QStringLiteral("kullanici-giris-yap"))->isEnabled());
    // Bekleme sürerken giriş yok sayılır.
    yaz(o.pinAlani(), kKullaniciPini);
    tus(o.pinAlani(), Qt::Key_Return);
    olaylar();
    EXPECT_EQ(o.girisYapan(), std::nullopt);
    // Başka kullanıcı seçmek ekrandaki beklemeyi keser (sayacı kendinedir).
    tikla(o.dugme(QStringLiteral("kullanici-geri")));
    olaylar();
    tikla(o.dugme(QStringLiteral("kullanici-5")));
    olaylar();
    EXPECT_TRUE(o.dugme(QStringLiteral("kullanici-giris-yap"))->isEnabled());
    EXPECT_EQ(o.mesaj(), QString());
    tikla(o.dugme(QStringLiteral("kullanici-geri")));
    olaylar();
    tikla(o.dugme(QStringLiteral("kullanici-6")));
    olaylar();

    // 20. yanlış PIN kullanıcıyı siler; liste o kullanıcı olmadan yeniden yüklenir.
    for (int i = 6; i <= 20; ++i) {
        SCOPED_TRACE(i);
        o.saat.ilerlet(900s);  // kasa kilidi geçti
        // The vault's lock and the screen's countdown run on different clocks. If only one moved,
        // the other would still refuse the next attempt.
        o.zaman->ilerlet(900s);
        // This field disappears once the user is deleted, so the assertion also catches a deletion
        // that comes before the twentieth attempt.
        ASSERT_TRUE(o.pinAlani());
        o.pinGir(kYanlisPin);
    }
    EXPECT_EQ(o.mesaj(),
              "Çok fazla yanlış deneme. Bu kullanıcı cihazdan silindi; yönetici "
              "çevrimiçiyken yeniden eklemeli.");
    // The picker empties its list while reloading, so the buttons can be checked only after the
    // optional is filled again.
    ASSERT_TRUE(SahteServis::bekle([&] { return o.secim->durum()->kullanicilar().has_value(); }));
    olaylar();
    EXPECT_TRUE(o.dugme(QStringLiteral("kullanici-5")));
    EXPECT_EQ(o.pencere.bul(QStringLiteral("kullanici-6")), nullptr);
    EXPECT_FALSE(o.secim->durum()->secili());
    // İleti bir sonraki eyleme dek kalır.
    EXPECT_FALSE(o.mesaj().isEmpty());
}

TEST(KullaniciSecimi, KullaniciKalmadiVeUnutulanPin) {
    KullaniciEkraniOrtami o;
    bekle(o.oturum->cik());
    // Users 5 and 6 are the only ones the fixture adds, so removing both vaults leaves the picker
    // with an empty list.
    bekle(o.kasalar->sil(5));
    bekle(o.kasalar->sil(6));
    o.secimAc();
    EXPECT_TRUE(o.pencere.bul(QStringLiteral("kullanici-yok")));
    auto* unuttum = o.dugme(QStringLiteral("kullanici-pin-unuttum"));
    ASSERT_TRUE(unuttum);
    tikla(unuttum);
    olaylar();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Yeniden eşleme gerekir")));
    // Focus starts on the cancel button, so a key pressed right after the question opens does not
    // confirm the re-pairing.
    EXPECT_EQ(QApplication::focusWidget(), o.dugme(QStringLiteral("yeniden-esleme-vazgec")));
    tikla(o.dugme(QStringLiteral("yeniden-esleme-vazgec")));
    olaylar();
    // Opening the question and cancelling it must not report a forgotten PIN; only the
    // confirmation below does, and exactly once.
    EXPECT_EQ(o.unutuldu, 0);
    tikla(unuttum);
    olaylar();
    EXPECT_EQ(o.dugme(QStringLiteral("yeniden-esleme-onay"))->etiket(), "Yeniden eşle");
    tikla(o.dugme(QStringLiteral("yeniden-esleme-onay")));
    olaylar();
    EXPECT_EQ(o.unutuldu, 1);
}

TEST(KullaniciEkleEkrani, AdayiPinIleEkler) {
    KullaniciEkraniOrtami o;
    o.uclar.adayEkle({9, QStringLiteral("Zeynep"), QStringLiteral("personel"), {}});
    // A candidate with neither a name nor a role must still get a button.
    o.uclar.adayEkle({10, QString(), std::nullopt, {}});
    // The page is opened without waiting for its result, so the test can operate it meanwhile.
    // sonuc->bitti turns true once the page closes.
    auto sonuc = baslat(o.pencere.gezgin()->it(new KullaniciEkleEkrani(o.oturum)));
    // EkranPenceresi::goster is not used here, so the window is activated by hand; the focus check
    // below needs an active window.
    etkinlestir(o.pencere.gezgin());
    ASSERT_TRUE(
        SahteServis::bekle([&] { return o.pencere.bul(QStringLiteral("aday-9")) != nullptr; }));
    olaylar();
    EXPECT_TRUE(o.pencere.bul(QStringLiteral("ekran-kullanici-ekle")));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Cihaza kullanıcı ekle")));
    EXPECT_EQ(o.dugme(QStringLiteral("aday-9"))->accessibleName(), "Zeynep, Personel");
    EXPECT_TRUE(o.dugme(QStringLiteral("aday-10")));
    EXPECT_EQ(o.pencere.bul(QStringLiteral("kullanici-ekle-yeniden")), nullptr);

    tikla(o.dugme(QStringLiteral("aday-9")));
    olaylar();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Zeynep için PIN")));
    auto* pin = o.pencere.bul<QLineEdit>(QStringLiteral("yeni-pin"));
    auto* tekrar = o.pencere.bul<QLineEdit>(QStringLiteral("yeni-pin-tekrar"));
    EXPECT_EQ(QApplication::focusWidget(), pin);
    // The repeat is 246800 in both rows. 12345 differs from it too but gets the length message, so
    // length is checked before equality. 246802 has the right length and differs only in its last
    // digit.
    const std::pair<const char*, const char*> hatalar[] = {
        {"12345", "PIN 6 rakam olmalı."},
        {"246802", "PIN'ler aynı değil."},
    };
    for (const auto& [ilk, mesaj] : hatalar) {
        pin->setText(QString::fromLatin1(ilk));
        tekrar->setText(QStringLiteral("246800"));
        tikla(o.dugme(QStringLiteral("kullanici-ekle")));
        olaylar();
        EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-ekle-hata")), QString::fromUtf8(mesaj));
        // Unlike the picker, this screen also announces its errors, so both the visible label and
        // the announcement are checked.
        EXPECT_EQ(o.duyurular.metinler.last(), QString::fromUtf8(mesaj));
    }
    EXPECT_FALSE(o.uclar.kullanici(9));

    // Hizmetin reddi kendi iletisiyle.
    o.servis.davranis(
        kKullanicilarYolu,
        [](const Istek& i) {
            std::optional<Yanit> y;
            if (i.yontem == u"POST")
                y = Yanit::hata(409, QStringLiteral("conflict"),
                                QStringLiteral("Kullanıcı zaten cihazda."));
            return y;
        },
        1);
    pin->setText(QStringLiteral("246800"));
    tekrar->setText(QStringLiteral("246800"));
    tikla(o.dugme(QStringLiteral("kullanici-ekle")));
    // Any non-empty message ends this wait, so it relies on the earlier mismatch message being
    // cleared when the new submission starts.
    ASSERT_TRUE(SahteServis::bekle(
        [&] { return !o.pencere.mesaj(QStringLiteral("kullanici-ekle-hata")).isEmpty(); }));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-ekle-hata")), "Kullanıcı zaten cihazda.");

    // Tekrar alanında Enter ekler; sayfa yeni kullanıcının kaydıyla kapanır.
    tus(tekrar, Qt::Key_Return);
    ASSERT_TRUE(SahteServis::bekle([&] { return sonuc->bitti; }));
    const KasaKaydi k = sonuc->deger->value<KasaKaydi>();
    EXPECT_EQ(k.id, 9);
    EXPECT_EQ(k.ad, "Zeynep");
    EXPECT_TRUE(o.uclar.kullanici(9));
    // The new user is checked in three places: the page result, the service, and the device's own
    // list, which is what the picker reads.
    bool listede = false;
    for (const KasaKaydi& x : bekle(o.oturum->kullanicilar())) listede |= x.id == 9;
    EXPECT_TRUE(listede);
}

TEST(KullaniciEkleEkrani, YuklemeHatalariVeGeriDonus) {
    KullaniciEkraniOrtami o;
    // Only the first load is refused, and the service's own text is expected on the screen and in
    // the announcement.
    o.servis.birKez(kKullanicilarYolu,
                    Yanit::hata(403, QStringLiteral("forbidden"), QStringLiteral("Yetkiniz yok.")));
    auto sonuc = baslat(o.pencere.gezgin()->it(new KullaniciEkleEkrani(o.oturum)));
    etkinlestir(o.pencere.gezgin());
    ASSERT_TRUE(SahteServis::bekle(
        [&] { return o.pencere.bul(QStringLiteral("kullanici-ekle-yeniden")) != nullptr; }));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-ekle-hata")), "Yetkiniz yok.");
    EXPECT_EQ(o.duyurular.metinler.last(), "Yetkiniz yok.");

    o.servis.herZaman(kKullanicilarYolu, Yanit::baglantiKapat());
    tikla(o.dugme(QStringLiteral("kullanici-ekle-yeniden")));
    // The wait compares the exact text because the message from the previous failure may still be
    // showing; a check for any message could pass too early.
    ASSERT_TRUE(SahteServis::bekle(
        [&] { return o.pencere.mesaj(QStringLiteral("kullanici-ekle-hata")) == kGenelHata; }));
    o.servis.davranislariTemizle();
    tikla(o.dugme(QStringLiteral("kullanici-ekle-yeniden")));
    // With normal answers restored and no candidate registered, the load succeeds with an empty
    // list. That is shown as its own state, not as an error, and the old message is gone.
    ASSERT_TRUE(
        SahteServis::bekle([&] { return o.pencere.bul(QStringLiteral("aday-yok")) != nullptr; }));
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("kullanici-ekle-hata")), QString());

    // Geri: sayfa sonuçsuz kapanır.
    o.pencere.bul<QAbstractButton>(QStringLiteral("kullanici-ekle-kapat"))->click();
    ASSERT_TRUE(SahteServis::bekle([&] { return sonuc->bitti; }));
    // The invalid value is how a caller tells that the page was closed without adding anyone;
    // after a successful add it holds a KasaKaydi.
    EXPECT_FALSE(sonuc->deger->isValid());
}
