// Uygulama kökü: ilk ekranın seçimi ve kilit kapısı, PIN deposunun süresi, açılış hatası, hesap
// geçişi, ekleme ve vazgeçiş, sakin kabuğunun köke bağlantısı. Gerçek hesap yöneticisi, gerçek
// hesap klasörleri ve sahte hizmet.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>

#include "../ekranlar/giris/giris_destegi.h"
#include "ekranlar/giris/eslesme_ekrani.h"
#include "gorev_bekle.h"
#include "kok/hesap_islemleri.h"
#include "kok_destegi.h"
#include "masaustu/isletme_web_kaynagi.h"
#include "masaustu/sakin_web_kaynagi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_oturumu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Reduces the list to its ids, keeping the order, so that a test can compare it with a plain id
// list.
QList<qint64> kokHesapIdleri(const QList<Hesap>& l) {
    QList<qint64> s;
    for (const Hesap& h : l) s << h.id;
    return s;
}

}  // namespace

// Each row seeds one kind of account, opens the app and checks the first screen together with the
// gate. A stored PIN does not enable the gate by itself: the rows that end on a sign-in screen
// have a PIN and still expect it disabled. A shared device is the opposite case, with no PIN but
// an enabled gate and no PIN setup page.
TEST(LorbekUygulamasi, IlkEkranVeKilitKapisiHesabinDurumunaGore) {
    enum class Tur { eslenmemis, eslenmis, paylasimli, sakinAdressiz, sakinGirisli };
    struct Durum {
        const char* ad;
        Tur hesap;
        bool pin;
        bool web;
        // Screen keys carry the account id, as in "kabuk-0". In "sakin-giris-0-false" the last
        // part tells whether the device is being paired again; signing in again after a closed
        // session keeps it false.
        const char* ana;
        bool kapiEtkin;
    };
    const Durum durumlar[] = {
        {"eşlenmemiş: giriş seçimi", Tur::eslenmemis, true, true, "giris-secimi-0", false},
        {"eşlenmiş, PIN yok: PIN kurulumu", Tur::eslenmis, false, true, "pin-kur", false},
        {"eşlenmiş, PIN var: kabuk", Tur::eslenmis, true, false, "kabuk-0", true},
        {"eşlenmiş, web: masaüstü", Tur::eslenmis, true, true, "masaustu-0", true},
        {"paylaşımlı, PIN yok: kabuk", Tur::paylasimli, false, false, "kabuk-0", true},
        {"sakin, adres yok: sakin girişi", Tur::sakinAdressiz, true, true, "sakin-giris-0-false",
         false},
        {"sakin, PIN yok: PIN kurulumu", Tur::sakinGirisli, false, true, "pin-kur", false},
        {"sakin, web: masaüstü", Tur::sakinGirisli, true, true, "masaustu-sakin-0", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KokOrtami o;
        o.web = d.web;
        switch (d.hesap) {
            // Nothing is written here: with an empty store the app still opens account 0, which is
            // why the expected key ends in 0.
            case Tur::eslenmemis:
                break;
            case Tur::eslenmis:
                o.eslenmisKayit({7}, 7);
                break;
            case Tur::paylasimli:
                o.eslenmisKayit({7}, 7, SiraliJson{{"paylasimli", true}});
                break;
            case Tur::sakinAdressiz:
                o.hesaplarYaz(QStringLiteral(R"([{"id":0,"tur":"sakin"}])"));
                break;
            case Tur::sakinGirisli:
                o.hesaplarYaz(QStringLiteral(R"([{"id":0,"tur":"sakin","ad":"Site",)"
                                             R"("adres":"https://site.example.com"}])"));
                break;
        }
        // The PIN has to be in the store before the app opens, since its presence decides between
        // "pin-kur" and the main screen.
        if (d.pin) o.pinKur();
        o.uygulamayiAc();
        EXPECT_EQ(o.ana(), QString::fromUtf8(d.ana));
        // Kapı açık hesabın kökü saklandığı anda vardır (kapısız ana ekran yok).
        ASSERT_NE(o.uyg->kapi(), nullptr);
        EXPECT_EQ(o.kapiEtkin(), d.kapiEtkin);
        // The shared row is left out because it has an enabled gate without a PIN, and this test
        // claims nothing about its lock state.
        if (d.kapiEtkin && d.hesap != Tur::paylasimli) {
            EXPECT_TRUE(o.uyg->kapi()->durum()->kilitli()) << "açılışta kilitli";
        }
        // The prefix covers both "masaustu-0" and "masaustu-sakin-0". These rows leave gercekKabuk
        // off, so the builder recorded its arguments, and the dynamic type of kaynak shows which
        // web source the root picked for the account.
        if (QString::fromUtf8(d.ana).startsWith(QLatin1String("masaustu-"))) {
            ASSERT_TRUE(o.sonMasaustu);
            const bool sakin = d.hesap == Tur::sakinGirisli;
            EXPECT_EQ(dynamic_cast<SakinWebKaynagi*>(o.sonMasaustu->kaynak.get()) != nullptr,
                      sakin);
            EXPECT_EQ(dynamic_cast<IsletmeWebKaynagi*>(o.sonMasaustu->kaynak.get()) != nullptr,
                      !sakin);
            EXPECT_EQ(o.sonMasaustu->anahtar, QString::fromUtf8(d.ana));
        }
        // Tek hesaplı cihaz hiçbir yere hesap adı vermez.
        EXPECT_EQ(o.d().hesapAdi(), std::nullopt);
    }
}

// Walks the PIN page through its three states on the virtual clock: loading, error after 15
// seconds, and the shell after a successful retry.
TEST(LorbekUygulamasi, PinDeposu15SnIcindeYanitlamazsaHataVeYenidenDene) {
    KokOrtami o;
    o.eslenmisKayit({7}, 7);
    o.pinKur();
    // The hook holds its own copy of asili, yet tamamla() on this one releases the read, so the
    // copies share one completion.
    Tamamlayici<> asili;
    // Just the read of "pin" is suspended. Other store operations pass straight through, which
    // lets the account itself open normally.
    o.platform->kapi = [asili](const QString& islem, const QString& anahtar) -> QCoro::Task<> {
        if (islem == QLatin1String("oku") && anahtar == QLatin1String("pin")) co_await asili;
    };
    // With true, the wait would reject "pin-yukleniyor", the very screen expected here, and would
    // then go on to sessiz(), which cannot settle while the read hangs.
    o.uygulamayiAc(false);
    // Açılış PIN deposunda asılı: kök işleri sessizleşmez, ekran beklenir.
    ASSERT_TRUE(o.olunca([&] { return o.platform->islemler.contains(QStringLiteral("oku pin")); }));
    EXPECT_EQ(o.ana(), QStringLiteral("pin-yukleniyor"));
    EXPECT_FALSE(o.kapiEtkin());

    // 14999 ms must change nothing, and the single millisecond after it completes 15000 and brings
    // up the error page. Stopping one step short catches a limit that fires early.
    o.zaman->ilerlet(std::chrono::milliseconds{14999});
    QCoreApplication::processEvents();
    EXPECT_EQ(o.ana(), QStringLiteral("pin-yukleniyor"));
    o.zaman->ilerlet(std::chrono::milliseconds{1});
    o.olunca([&] { return o.ana() == QLatin1String("pin-hatasi"); });
    ASSERT_EQ(o.ana(), QStringLiteral("pin-hatasi"));
    auto* metin = o.uyg->findChild<QLabel*>(QStringLiteral("pin-hatasi-metni"));
    ASSERT_NE(metin, nullptr);
    EXPECT_EQ(metin->text(), QStringLiteral("PIN deposu açılamadı: İşlem zaman aşımına uğradı."));
    erisimDenetle(o.uyg.get());
    // Sayfanın tek işi klavyede hemen hazır.
    EXPECT_TRUE(o.olunca([&] {
        auto* w = o.uyg->focusWidget();
        return w && w->objectName() == QLatin1String("pin-yeniden-dene");
    }));

    // The hook is removed first so that the read started by the retry passes straight through.
    // Completing asili then releases the coroutine left over from the first attempt, which would
    // otherwise keep sessiz() waiting.
    o.platform->kapi = nullptr;
    asili.tamamla();
    auto* dugme = o.uyg->findChild<QAbstractButton*>(QStringLiteral("pin-yeniden-dene"));
    ASSERT_NE(dugme, nullptr);
    dugme->click();
    o.sessiz();
    EXPECT_EQ(o.ana(), QStringLiteral("kabuk-0"));
    EXPECT_TRUE(o.kapiEtkin());
}

// The same 15 second limit one stage earlier: the account list cannot be read, so there is no
// account yet and the whole opening is held up.
TEST(LorbekUygulamasi, HesapDeposu15SnYanitlamazsaBekleneniSoylerVeYenidenDener) {
    KokOrtami o;
    Tamamlayici<> asili;
    const QString liste = QLatin1String(HesapYoneticisi::kListeAnahtari);
    o.platform->kapi = [asili, liste](const QString&, const QString& anahtar) -> QCoro::Task<> {
        if (anahtar == liste) co_await asili;  // anahtarlık parola penceresinde bekliyor gibi
    };
    // The window is created by hand because uygulamayiAc() waits for a first screen or an error
    // page, and neither can appear until the test moves the clock.
    o.uyg = std::make_unique<LorbekUygulamasi>(o.ayar());
    o.uyg->resize(o.boy);
    o.uyg->show();
    // Entries are recorded as operation and key, like "oku pin", so the end of the text identifies
    // the list key whatever the operation was. The clock is moved only after this, once the store
    // call is known to be under way.
    ASSERT_TRUE(o.olunca([&] {
        return std::any_of(o.platform->islemler.begin(), o.platform->islemler.end(),
                           [&](const QString& i) { return i.endsWith(liste); });
    }));
    o.zaman->ilerlet(std::chrono::milliseconds{14999});
    QCoreApplication::processEvents();
    EXPECT_FALSE(o.uyg->findChild<QLabel*>(QStringLiteral("acma-hatasi")));
    o.zaman->ilerlet(std::chrono::milliseconds{1});
    ASSERT_TRUE(o.olunca([&] { return o.uyg->findChild<QLabel*>(QStringLiteral("acma-hatasi")); }));
    // The page shows the dedicated waiting text, not the general "Uygulama açılamadı" message that
    // a thrown error produces.
    EXPECT_EQ(o.uyg->findChild<QLabel*>(QStringLiteral("acma-hatasi"))->text(),
              LorbekUygulamasiDurumu::kDepoBekliyor);
    erisimDenetle(o.uyg.get());

    // Depo yanıt verince yeniden deneme açılışı bitirir.
    o.platform->kapi = nullptr;
    asili.tamamla();
    auto* dugme = o.uyg->findChild<QAbstractButton*>(QStringLiteral("acma-yeniden-dene"));
    ASSERT_NE(dugme, nullptr);
    dugme->click();
    // The retry has to produce a first screen before the remaining work is drained. With nothing
    // stored, that screen is the sign-in choice of account 0.
    ASSERT_TRUE(o.olunca([&] { return !o.ana().isEmpty(); }));
    o.sessiz();
    EXPECT_EQ(o.ana(), QStringLiteral("giris-secimi-0"));
}

TEST(LorbekUygulamasi, IsletmeGirisininUstundeSecimeDonusDugmesi) {
    KokOrtami o;
    o.uygulamayiAc();
    ASSERT_EQ(o.ana(), QStringLiteral("giris-secimi-0"));
    ASSERT_TRUE(o.sonSecim && o.sonSecim->isletme);
    int geri = 0;
    // The fixture shows a plain label in place of the choice screen, so the recorded builder is
    // called directly. It returns a raw pointer, which the test takes over, and the callback
    // counts how often going back is requested.
    std::unique_ptr<QWidget> giris(o.sonSecim->isletme([&geri] { ++geri; }));
    giris->resize(900, 700);
    giris->show();
    auto* dugme = giris->findChild<QAbstractButton*>(QStringLiteral("isletme-giris-geri"));
    ASSERT_NE(dugme, nullptr);
    EXPECT_EQ(dugme->accessibleName(), QStringLiteral("Giriş seçimine dön"));
    EXPECT_EQ(dugme->toolTip(), QStringLiteral("Giriş seçimine dön"));
    EXPECT_GE(dugme->height(), 48);
    // "esleme-false" marks a first pairing; the same screen is named "esleme-true" when an already
    // paired device is paired again.
    EXPECT_TRUE(giris->findChild<QWidget*>(QStringLiteral("esleme-false")));
    erisimDenetle(giris.get());
    dugme->click();
    EXPECT_EQ(geri, 1);
}

TEST(LorbekUygulamasi, AcilisHatasiSayfadaKalir) {
    KokOrtami o;
    // A DurumHatasi carries text meant for the user, so its "boom" is expected on the page after
    // the fixed prefix. The next test throws a plain std::runtime_error from the same place and
    // expects the text to be withheld.
    o.platform->kapi = [](const QString&, const QString& anahtar) -> QCoro::Task<> {
        if (anahtar == QLatin1String(HesapYoneticisi::kListeAnahtari))
            throw DurumHatasi(QStringLiteral("boom"));
        // co_return makes the lambda a coroutine, so the exception is delivered through the
        // awaited task and not thrown out of the call itself.
        co_return;
    };
    o.uygulamayiAc();
    auto* metin = o.uyg->findChild<QLabel*>(QStringLiteral("acma-hatasi"));
    ASSERT_NE(metin, nullptr);
    EXPECT_EQ(metin->text(), QStringLiteral("Uygulama açılamadı: boom"));
    // PIN deposununki gibi: sayfanın tek işi, "Yeniden dene", klavyede hemen hazır.
    auto* dugme = o.uyg->findChild<QAbstractButton*>(QStringLiteral("acma-yeniden-dene"));
    ASSERT_NE(dugme, nullptr);
    EXPECT_EQ(dugme->text(), QStringLiteral("Yeniden dene"));
    EXPECT_TRUE(o.olunca([&] { return o.uyg->focusWidget() == dugme; }));
    // A failed opening leaves neither a gate nor a kurulum behind, so helpers that read through
    // d().kurulum cannot be used in this state.
    EXPECT_EQ(o.uyg->kapi(), nullptr);
    EXPECT_EQ(o.d().kurulum, nullptr);
}

// Teknik ayrıntı (SQLite'ın İngilizce iletisi) ekrana gitmez; ne yapılacağı yazar.
TEST(LorbekUygulamasi, AcilisHatasininTeknikAyrintisiEkranaGitmez) {
    KokOrtami o;
    // The exception type makes the difference: it is not a DurumHatasi, so "disk I/O error" must
    // be replaced by advice the user can follow.
    o.platform->kapi = [](const QString&, const QString& anahtar) -> QCoro::Task<> {
        if (anahtar == QLatin1String(HesapYoneticisi::kListeAnahtari))
            throw std::runtime_error("disk I/O error");
        co_return;
    };
    o.uygulamayiAc();
    auto* metin = o.uyg->findChild<QLabel*>(QStringLiteral("acma-hatasi"));
    ASSERT_NE(metin, nullptr);
    EXPECT_EQ(metin->text(),
              QStringLiteral("Uygulama açılamadı: yeniden deneyin; sürerse programı yeniden "
                             "başlatın."));
}

// Covers three rules of switching: a request made during a switch is dropped, choosing the open
// account does nothing, and a switch that fails ends back on the account it started from.
TEST(LorbekUygulamasi, IkiGecistenBiriCalisirAcilamayanHesaptanGeriDonulur) {
    KokOrtami o;
    // Accounts 1 and 2 have neither name nor address, so they open on the sign-in choice and need
    // a substitute name when announced.
    o.hesaplarYaz(QStringLiteral(R"([{"id":0,"ad":"Dükkan"},{"id":1},{"id":2}])"));
    o.uygulamayiAc();
    ASSERT_EQ(o.d().acikHesapId, 0);

    o.d().hesapSec(1);
    o.d().hesapSec(2);  // ilki sürerken: yok sayılır
    o.sessiz();
    // The first request wins. Had the second been queued or taken over, account 2 would be open
    // here and the announcement list below would differ.
    EXPECT_EQ(o.d().acikHesapId, 1);
    EXPECT_EQ(o.ana(), QStringLiteral("giris-secimi-1"));
    // Account 1 has no name, so "Eşlenmemiş hesap" takes its place in the sentence "... hesabı
    // açıldı."; that is why the word hesap appears twice.
    EXPECT_EQ(o.duyurular.metinler, QStringList{QStringLiteral("Eşlenmemiş hesap hesabı açıldı.")});
    EXPECT_FALSE(o.d().geciliyor);

    // Açık hesabı seçmek hiçbir şey yapmaz.
    o.d().hesapSec(1);
    o.sessiz();
    EXPECT_EQ(o.duyurular.metinler.size(), 1);

    // Hesap 2'nin deposu okunamıyor: hesap 1 yeniden açılır.
    o.platform->kapi = [](const QString&, const QString& anahtar) -> QCoro::Task<> {
        // Keys of account 2 start with "h2:", so the failure hits that account alone. Account 1
        // can still read its own store, which the return to it depends on.
        if (anahtar.startsWith(QLatin1String("h2:"))) throw DurumHatasi(QStringLiteral("boom"));
        co_return;
    };
    o.d().hesapSec(2);
    o.sessiz();
    EXPECT_EQ(o.d().acikHesapId, 1);
    EXPECT_EQ(o.ana(), QStringLiteral("giris-secimi-1"));
    // value(1) gives an empty string when there is no second announcement, so a missing one shows
    // up as a failed comparison and not as an out-of-range access.
    EXPECT_EQ(o.duyurular.metinler.value(1), QStringLiteral("Hesap açılamadı. Yeniden deneyin."));
    // The stored active account must be back at 1 as well. If it stayed at 2, the next start would
    // begin with the account that cannot be read.
    EXPECT_EQ(o.platform->veri.value(QString::fromLatin1(HesapYoneticisi::kEtkinAnahtari)),
              QStringLiteral("1"));
}

// Adding an account and giving up must leave the device as it was before. The time spent away
// decides the lock: 899 seconds still returns unlocked, while exactly 900 already counts as too
// long.
TEST(LorbekUygulamasi, HesapEkleyipVazgecinceOncekiHesabaDonulurEklenenSilinir) {
    struct Durum {
        const char* ad;
        std::chrono::seconds bekleme;
        bool kilitsiz;
    };
    const Durum durumlar[] = {
        {"hemen vazgeçiş kilitsiz döner", std::chrono::seconds{899}, true},
        {"900 sn sonra vazgeçiş kilitli döner", std::chrono::seconds{900}, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KokOrtami o;
        o.hesaplarYaz(
            QStringLiteral(R"([{"id":0,"ad":"Dükkan","adres":"https://d.example.com"}])"));
        o.uygulamayiAc();
        // hesapEkle() returns a task; starting it through gorevler() puts it among the root's own
        // work, which is what sessiz() waits for.
        o.d().gorevler().baslat("ekleme", o.d().hesapEkle());
        o.sessiz();
        EXPECT_EQ(o.d().acikHesapId, 1);
        EXPECT_EQ(o.ana(), QStringLiteral("giris-secimi-1"));
        EXPECT_EQ(o.duyurular.metinler.value(0),
                  QStringLiteral("Yeni hesap eklendi. Cihazı bu hesapla eşleyin."));
        EXPECT_EQ(o.d().hesapAdi(), std::nullopt) << "eklenen hesabın adı yok";
        // The way back is passed to the choice screen as a callback. It is checked first, because
        // calling it is how this test gives up the new account.
        ASSERT_TRUE(o.sonSecim && o.sonSecim->vazgec);

        // The clock moves between adding and giving up, so the measured absence is exactly
        // d.bekleme.
        o.zaman->ilerlet(d.bekleme);
        o.sonSecim->vazgec();
        o.sessiz();
        EXPECT_EQ(o.d().acikHesapId, 0);
        EXPECT_EQ(kokHesapIdleri(o.d().hesapListesi), QList<qint64>{0});
        // Removing the entry from the list is not enough: the directory created for account 1 has
        // to be gone from disk too.
        EXPECT_FALSE(QFileInfo::exists(o.d().y().dizin(1)));
        // No PIN is set in this test, so the decision is read from the flag handed to the opening
        // and not from the gate.
        EXPECT_EQ(o.d().acilistaKilitli, !d.kilitsiz);
        EXPECT_EQ(o.duyurular.metinler.value(1), QStringLiteral("Dükkan hesabı açıldı."));
        // Tek hesap kaldı: vazgeçilecek bir şey yok.
        EXPECT_EQ(o.d().vazgecHedefi(), std::nullopt);
    }
}

TEST(LorbekUygulamasi, SakinKabugununKokBaglantisi) {
    KokOrtami o;
    // The three accounts differ on purpose: the open resident account has an address with a path,
    // account 1 has a name and an address, and account 2 has neither.
    o.hesaplarYaz(QStringLiteral(
        R"([{"id":0,"tur":"sakin","ad":"Site A","adres":"https://site.example.com/x"},)"
        R"({"id":1,"ad":"Dükkan","adres":"https://dukkan.example.com"},{"id":2}])"));
    o.uygulamayiAc();
    ASSERT_EQ(o.ana(), QStringLiteral("pin-kur"));
    // With more than one account on the device the name is shown, in contrast to the single
    // account case, which returns nullopt.
    EXPECT_EQ(o.d().hesapAdi(), QStringLiteral("Site A"));
    // The same b is used to the end of the test, even after its own account has been deleted, so
    // its calls must act on the root and not on the account it was made for.
    auto b = o.d().sakinBaglantisi();

    const QList<SakinHesapOzeti> beklenen{
        {1, QStringLiteral("Dükkan"), QStringLiteral("dukkan.example.com"), false},
        {2, std::nullopt, std::nullopt, false}};
    EXPECT_EQ(b->digerHesaplar(), beklenen);

    b->yenidenGiris();
    o.sessiz();
    EXPECT_EQ(o.ana(), QStringLiteral("sakin-giris-0-false"));
    EXPECT_FALSE(o.kapiEtkin());

    // Çıkış: abone adresi olan ilk öbür hesaba geçilir, sakin hesabı silinir.
    b->hesapCikarildi();
    o.sessiz();
    // Account 1 is chosen because it has an address, whereas account 2 has none. Being first in
    // the list is not the whole rule.
    EXPECT_EQ(o.d().acikHesapId, 1);
    EXPECT_EQ(kokHesapIdleri(o.d().hesapListesi), (QList<qint64>{1, 2}));
    // yenidenGiris() had set this flag for account 0. If it survived the switch, it would concern
    // an account that no longer exists.
    EXPECT_FALSE(o.d().sakinYenidenGiris);

    b->hesapSec(2);
    o.sessiz();
    EXPECT_EQ(o.d().acikHesapId, 2);

    b->hesapEkle();
    o.sessiz();
    // The new account gets id 3 although 0 is free again after the deletion.
    EXPECT_EQ(o.d().acikHesapId, 3);
    // Account 2 was open when the addition began, so it is remembered and becomes the target for
    // giving up.
    EXPECT_EQ(o.d().eklemeOncesiHesap, 2);
    EXPECT_EQ(o.d().vazgecHedefi(), 2);
}

// Runs the pairing from three starting points and checks the screen, the gate, the PIN and the
// saved account afterwards. An existing device PIN survives a first pairing and an added account,
// but pairing again clears it, so that row ends on PIN setup.
TEST(LorbekUygulamasi, EslemeBitinceHesapKaydedilirPinSorulurAnaEkranGelir) {
    enum class Baslangic { tekHesap, eklenenHesap, yenidenEsleme };
    struct Durum {
        const char* ad;
        Baslangic baslangic;
        bool pin;
        const char* ana;
        bool kapiEtkin;
        bool kilitli;
        // States whether the device PIN is still stored after the pairing, not whether one was set
        // before it.
        bool pinKalir;
    };
    // Cihaz PIN'i varken kapı açılıştaki gibi kilitli gelir; içeriden eklenen hesap kilitsiz.
    const Durum durumlar[] = {
        {"ilk eşleme, PIN yok: PIN kurulumu", Baslangic::tekHesap, false, "pin-kur", false, false,
         false},
        {"ilk eşleme, cihaz PIN'i var: kabuk, PIN geçerli", Baslangic::tekHesap, true, "kabuk-0",
         true, true, true},
        {"eklenen hesap eşlenir: vazgeçiş kalkar", Baslangic::eklenenHesap, true, "kabuk-1", true,
         false, true},
        {"yeniden eşleme: PIN sıfırlanır, yeniden kurulur", Baslangic::yenidenEsleme, true,
         "pin-kur", false, false, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KokOrtami o;
        // The existing account is stored with an address, so the added one becomes account 1 and
        // account 0 remains as the place to return to.
        if (d.baslangic == Baslangic::eklenenHesap) {
            o.hesaplarYaz(
                QStringLiteral(R"([{"id":0,"ad":"Dükkan","adres":"https://d.example.com"}])"));
        }
        if (d.baslangic == Baslangic::yenidenEsleme) o.eslenmisKayit({7}, 7);
        if (d.pin) o.pinKur();
        o.uygulamayiAc();
        if (d.baslangic == Baslangic::eklenenHesap) {
            o.d().gorevler().baslat("ekleme", o.d().hesapEkle());
            o.sessiz();
            ASSERT_EQ(o.d().eklemeOncesiHesap, 0);
        }
        // The PIN is still set at this point, yet the gate has to step aside, or the pairing
        // screen would sit behind a lock.
        if (d.baslangic == Baslangic::yenidenEsleme) {
            ASSERT_EQ(o.ana(), QStringLiteral("kabuk-0"));
            o.d().yenidenEsle();
            o.sessiz();
            ASSERT_EQ(o.ana(), QStringLiteral("esleme-true"));
            EXPECT_FALSE(o.kapiEtkin()) << "yeniden eşlenirken kapı kapalı";
        }
        // Taken before the pairing, so the check on the saved list below proves that this very
        // account was updated and not replaced by a new one.
        const qint64 id = *o.d().acikHesapId;

        // Eşleme, kökün kurduğu eşleme ekranından (yeniden eşlemede ana ekranın kendisi, yoksa
        // giriş seçiminin işletme tarafı); bitişini ekran köke bildirir.
        std::unique_ptr<QWidget> isletmeGirisi;
        // The search succeeds only for the repeated pairing, where the screen is inside the
        // window. In the other rows the window holds the fixture's plain label. isletmeGirisi then
        // owns the screen and has to stay alive, because ekran points to one of its children.
        EslesmeEkrani* ekran = o.uyg->findChild<EslesmeEkrani*>();
        if (!ekran) {
            ASSERT_TRUE(o.sonSecim && o.sonSecim->isletme);
            isletmeGirisi.reset(o.sonSecim->isletme([] {}));
            ekran = isletmeGirisi->findChild<EslesmeEkrani*>();
        }
        ASSERT_NE(ekran, nullptr);
        o.eslemeHazirla();
        // The address and code must be in place before kodlaEsle(), which uses the fake service
        // prepared just above. The error is checked before sessiz(), so a refused code is reported
        // as such and not as a wrong final screen.
        ekran->durum()->adres = o.servis.adres();
        ekran->durum()->kod = kKokEslemeKodu;
        gorevBekle(ekran->durum()->kodlaEsle());
        ASSERT_EQ(ekran->durum()->hata(), std::nullopt);
        o.sessiz();

        EXPECT_EQ(o.ana(), QString::fromUtf8(d.ana));
        EXPECT_EQ(o.kapiEtkin(), d.kapiEtkin);
        // kapiEtkin() comes first because it also checks that a gate exists. A disabled gate
        // therefore counts as not locked, whatever its own state says.
        EXPECT_EQ(o.kapiEtkin() && o.uyg->kapi()->durum()->kilitli(), d.kilitli);
        // The store and the root's own pinVar are checked separately. If they disagreed, the
        // device could ask for a PIN that is gone or skip one that is still set.
        EXPECT_EQ(o.pinKurulu(), d.pinKalir);
        EXPECT_EQ(o.d().pinVar, d.pinKalir);
        EXPECT_FALSE(o.d().yenidenEsleme);
        EXPECT_EQ(o.d().eklemeOncesiHesap, std::nullopt);
        // Hesap, şirketin adı ve abone adresiyle kaydedildi (listede ve depoda).
        const auto h = o.d().acikHesap();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->ad, QStringLiteral("Şirket 7"));
        EXPECT_EQ(h->adres, o.servis.adres());
        EXPECT_EQ(h->tur, hesaplar::HesapTuru::isletme);
        // Reads the list again through the account manager, so the new name is proven to be stored
        // and not just held in memory.
        const QList<Hesap> kayitli = gorevBekle(o.d().y().liste());
        const auto kayit = std::find_if(kayitli.begin(), kayitli.end(),
                                        [id](const Hesap& k) { return k.id == id; });
        ASSERT_NE(kayit, kayitli.end());
        EXPECT_EQ(kayit->ad, QStringLiteral("Şirket 7"));
        if (d.baslangic == Baslangic::eklenenHesap) {
            // Eşlenen hesaptan vazgeçilmez; iki hesap var: ad gösterilir.
            EXPECT_EQ(o.d().hesapAdi(), QStringLiteral("Şirket 7"));
            // Once paired, the added account is a real one, and a late call to give up must change
            // nothing: account 1 stays open.
            gorevBekle(o.d().eklemedenVazgec());
            o.sessiz();
            EXPECT_EQ(o.d().acikHesapId, 1);
        }
    }
}

// Finishes a resident sign-in by handing a prepared result to the root, from four starting points.
// The account must be turned into a resident account in place, whatever it was before.
TEST(LorbekUygulamasi, SakinGirisiBitinceHesapSakinOlurPinSorulurAnaEkranGelir) {
    enum class Baslangic { eslenmemis, eklenenHesap, yenidenGiris, yenidenEsleme };
    struct Durum {
        const char* ad;
        Baslangic baslangic;
        bool pin;
        // Tells whether the result lists sites. If it does, the account takes the name of the
        // first one; if not, it takes gorunenAd.
        bool siteli;
        const char* ana;
        bool kapiEtkin;
        bool kilitli;
        bool pinKalir;
    };
    const Durum durumlar[] = {
        {"eşlenmemiş hesap, PIN yok: PIN kurulumu", Baslangic::eslenmemis, false, true, "pin-kur",
         false, false, false},
        {"eşlenmemiş hesap, PIN var, sitesiz: görünen ad", Baslangic::eslenmemis, true, false,
         "masaustu-sakin-0", true, true, true},
        {"eklenen hesap: vazgeçiş kalkar", Baslangic::eklenenHesap, true, true, "masaustu-sakin-1",
         true, false, true},
        {"oturum kapanınca yeniden giriş", Baslangic::yenidenGiris, true, true, "masaustu-sakin-0",
         true, true, true},
        {"yeniden eşleme: PIN sıfırlanır", Baslangic::yenidenEsleme, true, true, "pin-kur", false,
         false, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KokOrtami o;
        // The desktop web view is on, so rows that reach a main screen expect "masaustu-sakin-"
        // followed by the account id.
        o.web = true;
        switch (d.baslangic) {
            case Baslangic::eslenmemis:
                break;
            case Baslangic::eklenenHesap:
                o.hesaplarYaz(
                    QStringLiteral(R"([{"id":0,"ad":"Dükkan","adres":"https://d.example.com"}])"));
                break;
            // Both rows start from a signed-in resident account with an old name and address, so
            // values left over from it would be noticed below.
            case Baslangic::yenidenGiris:
            case Baslangic::yenidenEsleme:
                o.hesaplarYaz(QStringLiteral(R"([{"id":0,"tur":"sakin","ad":"Eski Site",)"
                                             R"("adres":"https://eski.example.com"}])"));
                break;
        }
        if (d.pin) o.pinKur();
        o.uygulamayiAc();
        if (d.baslangic == Baslangic::eklenenHesap) {
            o.d().gorevler().baslat("ekleme", o.d().hesapEkle());
            o.sessiz();
            ASSERT_EQ(o.d().eklemeOncesiHesap, 0);
        }
        // These two look alike but differ in effect: signing in again keeps the PIN and ends
        // locked, whereas pairing again drops the PIN and leads to its setup.
        if (d.baslangic == Baslangic::yenidenGiris) o.d().sakinYenidenGirisIste();
        if (d.baslangic == Baslangic::yenidenEsleme) o.d().yenidenEsle();
        o.sessiz();
        const qint64 id = *o.d().acikHesapId;
        if (d.baslangic == Baslangic::yenidenEsleme) {
            ASSERT_EQ(o.ana(), QStringLiteral("sakin-giris-0-true"));
        }
        // Puts an old cache entry in the account's store, so that its removal by the sign-in can
        // be observed.
        gorevBekle(o.d().kurulum->anahtarDeposu().yaz(QStringLiteral("sakin_onbellek"),
                                                      QStringLiteral("{}")));
        // Opening the app and adding an account may already have announced something. Clearing the
        // list here means the comparison below sees just what the sign-in itself said.
        o.duyurular.metinler.clear();

        SakinGirisSonucu s;
        s.belirtec = QStringLiteral("sakin_") + QString(64, QLatin1Char('a'));
        s.aboneAdresi = QStringLiteral("https://bahce.example.com");
        s.gorunenAd = QStringLiteral("Bahçe Sitesi Yönetimi");
        s.kullanici = {QStringLiteral("Ayşe Işık"), QStringLiteral("ayse@example.com")};
        // Two sites are given so that the choice is visible: "Bahçe Sitesi A Blok" must become the
        // account name and the second entry must not.
        if (d.siteli) {
            s.firmalar = {{3, QStringLiteral("bahce-a"), QStringLiteral("Bahçe Sitesi A Blok")},
                          {4, QStringLiteral("bahce-b"), QStringLiteral("Bahçe Sitesi B Blok")}};
        }
        gorevBekle(o.d().sakinGirisTamam(s));
        o.sessiz();

        EXPECT_EQ(o.ana(), QString::fromUtf8(d.ana));
        EXPECT_EQ(o.kapiEtkin(), d.kapiEtkin);
        const bool kilitli = o.kapiEtkin() && o.uyg->kapi()->durum()->kilitli();
        EXPECT_EQ(kilitli, d.kilitli);
        EXPECT_EQ(o.pinKurulu(), d.pinKalir);
        EXPECT_EQ(o.d().pinVar, d.pinKalir);
        EXPECT_FALSE(o.d().yenidenEsleme);
        EXPECT_FALSE(o.d().sakinYenidenGiris);
        EXPECT_EQ(o.d().eklemeOncesiHesap, std::nullopt);
        // Kilidin arkasında duyuru yapılmaz.
        EXPECT_EQ(o.duyurular.metinler,
                  kilitli ? QStringList() : QStringList{QStringLiteral("Sakin girişi yapıldı.")});
        // Giriş hesabın deposunda; eski önbellek silindi.
        EXPECT_EQ(o.depoDegeri(QStringLiteral("sakin_belirtec")), s.belirtec);
        EXPECT_TRUE(o.depoDegeri(QStringLiteral("sakin_bilgi")));
        EXPECT_EQ(o.depoDegeri(QStringLiteral("sakin_onbellek")), std::nullopt);
        // Hesap sakin hesabı olarak yeniden adlandırıldı (listede ve kayıtta).
        const QString ad = d.siteli ? QStringLiteral("Bahçe Sitesi A Blok") : s.gorunenAd;
        const auto h = o.d().acikHesap();
        ASSERT_TRUE(h);
        // The id is unchanged, so the sign-in converts the open account and does not add another.
        EXPECT_EQ(h->id, id);
        EXPECT_EQ(h->ad, ad);
        EXPECT_EQ(h->adres, s.aboneAdresi);
        EXPECT_EQ(h->tur, hesaplar::HesapTuru::sakin);
        const QList<Hesap> kayitli = gorevBekle(o.d().y().liste());
        // The whole list is compared, which also shows that the other accounts were not altered in
        // memory or in the store.
        EXPECT_EQ(kayitli, o.d().hesapListesi);
        // Oturum yeni adresle kurulur.
        if (o.sonMasaustu && QString::fromUtf8(d.ana).startsWith(QLatin1String("masaustu"))) {
            // In the renewed sign-in row a desktop was already recorded at opening, with the old
            // address. Finding the new one here proves that the session was rebuilt. Rows ending
            // on PIN setup are skipped, because a desktop recorded for them would date from before
            // the sign-in.
            ASSERT_TRUE(o.sonMasaustu->oturum);
            EXPECT_EQ(o.sonMasaustu->oturum->aboneAdresi(), s.aboneAdresi);
        }
    }
}

// Goes through the real sign-in screen and the fake service, where the previous test calls
// sakinGirisTamam() directly. It proves that the screen reports its result to the root.
TEST(LorbekUygulamasi, SakinGirisEkranindakiGirisKokteBiter) {
    KokOrtami o;
    const QString eposta = QStringLiteral("ayse@ornek.com");
    // A different host name for the same fake service, so requests to the site's own address are
    // answered by the same server as the central ones.
    const QString site = o.servis.adres(QStringLiteral("bahce.localhost"));
    o.sakin.sakinEkle(eposta, {{"bahce", "Bahçe Sitesi Yönetimi", site}});
    o.sakin.kodVer(eposta, QStringLiteral("123456"));
    // The single site is called "A Blok", so the account must take this name and not the "Bahçe
    // Sitesi Yönetimi" registered above.
    o.sakin.setFirmalar(SiraliJson::parse(R"([{"id":4,"slug":"bahce-a","name":"A Blok"}])"));
    o.hesaplarYaz(QStringLiteral(R"([{"id":0,"tur":"sakin"}])"));
    o.uygulamayiAc();
    ASSERT_EQ(o.ana(), QStringLiteral("sakin-giris-0-false"));
    auto* ekran = o.uyg->findChild<SakinGirisEkrani*>();
    ASSERT_NE(ekran, nullptr);
    EXPECT_EQ(ekran->cihazAdi(), QStringLiteral("Lorbek cihazı"));

    // The steps follow the user's order: the address is needed to request a code, and the code is
    // needed to sign in. Each request is awaited before the next step depends on it.
    ekran->durum()->setEposta(eposta);
    gorevBekle(ekran->durum()->kodIste());
    ekran->durum()->setKod(QStringLiteral("123456"));
    gorevBekle(ekran->durum()->giris());
    o.sessiz();

    EXPECT_EQ(o.ana(), QStringLiteral("pin-kur"));
    const auto h = o.d().acikHesap();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->ad, QStringLiteral("A Blok"));
    EXPECT_EQ(h->adres, site);
    EXPECT_EQ(h->tur, hesaplar::HesapTuru::sakin);
    const auto belirtec = o.depoDegeri(QStringLiteral("sakin_belirtec"));
    ASSERT_TRUE(belirtec);
    // Asking the fake service about the stored token shows that it is the one issued during this
    // sign-in and not just some non-empty text.
    EXPECT_TRUE(o.sakin.belirtecGecerli(*belirtec));
    // Takes the last announcement. On an empty list the index is -1, for which value() returns an
    // empty string, so the check fails cleanly.
    EXPECT_EQ(o.duyurular.metinler.value(o.duyurular.metinler.size() - 1),
              QStringLiteral("Sakin girişi yapıldı."));
}

// Son hesap çıkarılınca cihazın PIN'i de silinir (diyalog bunu söyler): sonraki sakin girişi eski
// PIN'le açılmaz, yeni PIN kurdurur.
TEST(LorbekUygulamasi, SonHesapCikarilincaPinSilinirSonrakiGirisPinKurar) {
    KokOrtami o;
    o.web = true;
    o.eslenmisKayit({7}, 7);
    o.pinKur();
    o.uygulamayiAc();
    ASSERT_EQ(o.ana(), QStringLiteral("masaustu-0"));
    ASSERT_EQ(o.d().pinVar, true);

    // Removing the last account does not leave the app without one: account 0 stays open, emptied
    // of its address.
    gorevBekle(o.d().cikarildi(0));
    o.sessiz();
    EXPECT_FALSE(o.pinKurulu());
    EXPECT_FALSE(o.kapiEtkin());
    ASSERT_EQ(o.d().acikHesapId, 0);
    EXPECT_EQ(o.d().acikHesap()->adres, std::nullopt);

    SakinGirisSonucu s;
    s.belirtec = QStringLiteral("sakin_") + QString(64, QLatin1Char('b'));
    s.aboneAdresi = QStringLiteral("https://bahce.example.com");
    s.gorunenAd = QStringLiteral("Bahçe Sitesi Yönetimi");
    // Signs in on that emptied account. With the old PIN left in place, this would lead straight
    // to the main screen behind a lock that the new user cannot open.
    gorevBekle(o.d().sakinGirisTamam(s));
    o.sessiz();
    EXPECT_EQ(o.ana(), QStringLiteral("pin-kur"));
    EXPECT_EQ(o.d().pinVar, false);
}

// Changes the company during an outage and checks that the new company starts offline as well, and
// that the service receives nothing but polls until the connection is confirmed again.
TEST(LorbekUygulamasi, KesintideSirketDegisimiCevrimdisiKalirYoklamadanBaskaIstekGitmez) {
    using namespace std::chrono_literals;
    KokOrtami o;
    o.web = true;
    o.eslenmisKayit({7, 8}, 7);
    o.pinKur();
    o.uygulamayiAc();
    ASSERT_EQ(o.ana(), QStringLiteral("masaustu-0"));
    const auto k = o.d().kurulum;
    ASSERT_TRUE(o.sonMasaustu);
    // Kept from the first opening on purpose: the same source object has to follow the state
    // across the company change, since the desktop stays in place.
    const auto kaynak = o.sonMasaustu->kaynak;
    // Two layers have to settle: the tasks of kurulum first, then those of the root that react to
    // them. An ASSERT failing inside the lambda leaves just the lambda, so the test itself would
    // continue.
    const auto sessizKok = [&] {
        auto s = baslat(k->sessizlik());
        ASSERT_TRUE(o.olunca([&] { return s->bitti; }));
        o.sessiz();
    };
    sessizKok();

    // Kesinti: üç başarısız yoklama. Açık şirkette gönderilmemiş bir olay: çevrimiçi sanılırsa
    // değişimden sonra öbür şirketlerin boşaltması onu göndermeye kalkar.
    o.servis.herZaman(kYoklama, Yanit::hata(503, QStringLiteral("down"), QStringLiteral("x")));
    // The third failure in a row is what turns the state to kesinti, as the next line requires.
    for (int i = 0; i < 3; ++i) gorevBekle(k->izleyici()->yokla());
    ASSERT_EQ(k->izleyici()->durum(), BaglantiDurumu::kesinti);
    k->firmaVeritabani()->olayEkle([](std::int64_t s) { return ornekZarf(s, uuid7()); },
                                   std::nullopt);
    sessizKok();
    ASSERT_FALSE(kaynak->cevrimici());
    // Forgets the requests made while opening and during the failed polls, so the counts below
    // start from zero.
    o.servis.kayitlariTemizle();
    // Lists whatever reached the service besides the poll, with method and path, so a failure
    // names the offending request.
    const auto yalnizYoklama = [&] {
        QStringList diger;
        for (const Istek& i : o.servis.istekler())
            if (i.yol != kYoklama) diger << i.yontem + u' ' + i.yol;
        return diger;
    };

    gorevBekle(k->firmaDegistir(8));
    sessizKok();
    EXPECT_EQ(k->etkinFirmaId(), 8);
    // The outage must carry over to the new company. If the state started fresh as online, the
    // waiting event would be sent at once.
    EXPECT_EQ(k->izleyici()->durum(), BaglantiDurumu::kesinti);
    EXPECT_EQ(k->izleyici()->nedenMetni(), QStringLiteral("Sunucuya ulaşılamıyor"));
    EXPECT_FALSE(kaynak->cevrimici()) << "yerli ekranlar kalır, web paneli açılmaz";
    EXPECT_EQ(o.ana(), QStringLiteral("masaustu-0"));
    EXPECT_EQ(k->kesintiServisi()->seritDurumu().tur, SeritTuru::kesinti);

    // Hizmet döner: ilk başarılı yoklama yetmez, ikincisi çevrimiçi yapar. O zamana dek
    // yoklamadan başka istek gitmez.
    o.servis.davranislariTemizle();
    // Each 5 second step brings one more poll. After the first success the state is still kesinti,
    // and after the second, 10 seconds in, it becomes cevrimici.
    o.zaman->ilerlet(5s);
    ASSERT_TRUE(o.olunca([&] { return o.servis.istekSayisi(kYoklama) == 1; }));
    sessizKok();
    EXPECT_EQ(k->izleyici()->durum(), BaglantiDurumu::kesinti);
    // Checked while one success is still missing. After the second poll the app is online, so
    // other requests are no longer ruled out.
    EXPECT_EQ(yalnizYoklama(), QStringList());
    o.zaman->ilerlet(5s);
    ASSERT_TRUE(o.olunca([&] { return o.servis.istekSayisi(kYoklama) == 2; }));
    sessizKok();
    EXPECT_EQ(k->izleyici()->durum(), BaglantiDurumu::cevrimici);
    EXPECT_TRUE(kaynak->cevrimici());
}

// İşletme hesabından sakin hesabına geçiş: gerçek kabuklar kapanan kökün veritabanını okumaz.
TEST(LorbekUygulamasi, SakinHesabinaGeciseKapananVeritabaniOkunmaz) {
    // Both shells are tried because each builds its own screens and refreshes them itself.
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "masaüstü kabuğu" : "işletme kabuğu");
        KokOrtami o;
        o.hesaplarYaz(QStringLiteral(
            R"([{"id":0,"ad":"Dükkan"},)"
            R"({"id":1,"tur":"sakin","ad":"Site A","adres":"https://site.example.com/x"}])"));
        // The real shells are needed, since the recorded plain labels read no data. It also means
        // that sonMasaustu stays empty, so the test looks at the widgets.
        o.gercekKabuk = true;
        o.web = web;
        o.eslenmisKayit({7, 8}, 7);
        o.pinKur();
        o.uygulamayiAc();
        ASSERT_EQ(o.ana(), web ? QStringLiteral("masaustu-0") : QStringLiteral("kabuk-0"));
        auto s = baslat(o.d().kurulum->sessizlik());
        ASSERT_TRUE(o.olunca([&] { return s->bitti; }));
        // Kesintide kabuk şirketin verisini bekler: her yenilemede veritabanını okur.
        o.servis.herZaman(kYoklama, Yanit::hata(503, QStringLiteral("down"), QStringLiteral("x")));
        // Three failed polls bring the account into the outage state before the switch.
        for (int i = 0; i < 3; ++i) gorevBekle(o.d().kurulum->izleyici()->yokla());
        o.sessiz();
        // Seeing the waiting message proves that the shell is in the state where a refresh reads
        // the database. Switching earlier could pass without touching the case.
        ASSERT_TRUE(o.olunca(
            [&] { return o.uyg->findChild<QWidget*>(QStringLiteral("veri-bekleniyor-mesaj")); }));

        ::testing::internal::CaptureStderr();
        // The capture spans the switch and the draining after it, because a late refresh of the
        // old shell would run in those later rounds.
        o.d().hesapSec(1);
        o.sessiz();
        const std::string rapor = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(o.d().acikHesapId, 1);
        // A read from the closed database would surface as a logged "beklenmeyen hata" and not as
        // a failed call, so the error output is searched for it and printed in full if it is
        // found.
        EXPECT_EQ(rapor.find("beklenmeyen hata"), std::string::npos) << rapor;
    }
}
