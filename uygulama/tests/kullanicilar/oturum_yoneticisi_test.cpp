// Cihaz kullanıcıları: paylaşımlıya geçiş, giriş ve çıkış, imza, yazma engeli, hizmetle
// eşitleme, kullanıcı ekleme ve çıkarma. Hizmet çağrıları gerçek HTTP ile sahte hizmete gider.
#include <gtest/gtest.h>

#include <QTimer>
#include "ag/api_hatasi.h"
#include "esitleme/imza.h"
#include "hata_mesaji.h"
#include "kullanicilar/pin_deposu.h"
#include "oturum_destegi.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono;

namespace {

// Drives the session object of a shared device through whole flows and compares what several
// witnesses say afterwards. A test builds an OturumOrtami, performs a step with bekle, then checks
// the session, the raw secure store, the requests the fake service recorded and the calls the
// owner stub (sahip) noted. paylasimliKur leaves user 5 logged in, with profile "ab" in company 7;
// kasiyerEkle adds user 6 with profile "cd" without switching to them. Time stands still until a
// test moves o.saat. Notification counts are compared with a value read just before the step,
// because the setup notifies too.
const QString kMe = QStringLiteral("/api/v1/devices/me");
const QString kPaylasim = QStringLiteral("/api/v1/devices/shared");
const QString kKullanicilar = QStringLiteral("/api/v1/devices/users");

// Runs the task to its end and returns the message of the H it throws. A task that ends without an
// error gives "<hata yok>", which the removal table relies on for its successful rows.
template <class H = Hata>
QString gorevHatasi(QCoro::Task<>&& gorev) {
    return hataMesaji<H>([&] { bekle(std::move(gorev)); });
}

}  // namespace

TEST(OturumYoneticisi, PaylasimliyaGecisIlkKullaniciyiKurarVeGirisYapar) {
    // Hesap 0'ın deposu kök depodur: cihaz PIN'i gider; hesap 1'inki kalır.
    for (const QString& onEk : {QString(), QStringLiteral("h1:")}) {
        OturumOrtami o(onEk);
        PinDeposu kokPin(o.kok, gercekSaat, 1);
        bekle(kokPin.kur(QStringLiteral("1234")));
        // The wrong PIN is entered to create the pin_sayac entry, and the next line creates
        // pin_biyometri. With all three entries present beforehand, their absence after the
        // conversion proves a deletion.
        bekle(kokPin.dogrula(QStringLiteral("0000")));
        bekle(kokPin.biyometriAyarla(true));

        o.paylasimliKur();

        EXPECT_TRUE(o.uclar.ihlaller().isEmpty()) << o.uclar.ihlaller().join(u'\n').toStdString();
        const auto istekler = o.servis.istekler(kPaylasim);
        ASSERT_EQ(istekler.size(), 1);
        // The first user has no token until this request is answered, so it goes out with the
        // device's own token. Later user requests carry the user token instead.
        EXPECT_EQ(istekler[0].belirtec(), QStringLiteral("cihaz-1"));
        // The order of the keys in the body is part of the check: public_key comes before
        // company_id, and swapping them would fail here although the JSON would mean the same.
        EXPECT_EQ(anahtarSirasi(*istekler[0].json),
                  (std::vector<std::string>{"public_key", "company_id"}));
        EXPECT_EQ((*istekler[0].json)["company_id"], 7);
        const auto hizmette = o.uclar.kullanici(5);
        ASSERT_TRUE(hizmette);

        ASSERT_EQ(o.girisYapan(), 5);
        EXPECT_EQ(*o.oturum->kullanici(),
                  ornekKayit(5, QStringLiteral("Ayşe"), QStringLiteral("yonetici")));
        EXPECT_EQ(o.oturum->belirtec(), hizmette->belirtec);
        EXPECT_TRUE(o.platform->veri.contains(onEk + QStringLiteral("kullanici:5")));
        // The owner was asked to convert exactly once and was given the profile codes keyed by
        // company id: company 7 has profile "ab".
        EXPECT_EQ(o.sahip.gecisler, (QList<QMap<qint64, QString>>{{{7, QStringLiteral("ab")}}}));
        EXPECT_EQ(o.sahip.baglananlar.last(), QStringLiteral("ab"));
        EXPECT_EQ(o.sahip.vt->profilId(), QStringLiteral("ab"));
        // Conversion and the login that follows it count as one change for listeners, not one for
        // each step.
        EXPECT_EQ(o.bildirim, 1);
        for (const char* a : {"pin", "pin_sayac", "pin_biyometri"})
            EXPECT_EQ(o.platform->veri.contains(QString::fromLatin1(a)), !onEk.isEmpty()) << a;

        // Hizmete giden açık anahtar, kasadaki imza anahtarıdır.
        const QString imza = bekle(o.oturum->imzala(5, QStringLiteral("olay metni")));
        // The signature is returned as base64url text, so it is decoded to bytes before it is
        // verified with the public key that the service stored.
        EXPECT_TRUE(
            Ed25519AnahtarCifti::dogrula(hizmette->acikAnahtar, "olay metni", *base64UrlCoz(imza)));
        // Ed25519 signatures are deterministic: the same key and text give the same bytes, so the
        // result can be compared directly with a second signature made from the vault's key.
        EXPECT_EQ(imza,
                  olayImzala(o.oturum->acikKasa()->imzaAnahtari(), QStringLiteral("olay metni")));
    }
}

TEST(OturumYoneticisi, PaylasimliyaGecisDenetimleriSirayla) {
    struct Ornek {
        const char* ad;
        std::function<void(OturumOrtami&)> hazirla;
        QString pin;
        QString beklenen;
    };
    // The rows fix the order of the checks by breaking two things at once. An already shared
    // device with PIN "123" reports the sharing, so that check precedes the PIN. A missing API
    // with "12345" reports the PIN, so the PIN precedes pairing. Keep these double faults when
    // editing a row, otherwise the order is no longer tested.
    const Ornek tablo[] = {
        {"zaten paylaşımlı", [](OturumOrtami& o) { o.sahip.paylasimliMi = true; },
         QStringLiteral("123"), QStringLiteral("Bu cihaz zaten paylaşımlı.")},
        {"PIN", [](OturumOrtami& o) { o.sahip.api.reset(); }, QStringLiteral("12345"),
         QStringLiteral("PIN 6 rakam olmalı.")},
        {"eşlenmemiş", [](OturumOrtami& o) { o.sahip.api.reset(); }, kKullaniciPini,
         QStringLiteral("Cihaz henüz eşlenmemiş.")},
        {"bekleyen", [](OturumOrtami& o) { o.sahip.bekleyen = 1; }, kKullaniciPini,
         QStringLiteral("Gönderilmemiş kayıtlar var.")},
    };
    for (const auto& t : tablo) {
        OturumOrtami o;
        t.hazirla(o);
        EXPECT_EQ(gorevHatasi(o.oturum->paylasimliYap(t.pin)), t.beklenen) << t.ad;
        // A refusal has to come before any effect: no registration request, no open vault and no
        // stored vault, so the caller can simply try again.
        EXPECT_EQ(o.servis.istekSayisi(kPaylasim), 0) << t.ad;
        EXPECT_FALSE(o.oturum->acikKasa()) << t.ad;
        EXPECT_TRUE(bekle(o.kasalar->liste()).isEmpty()) << t.ad;
    }
    // The error object must not reveal the PIN. The input has seven digits and the masked value
    // has six stars, so neither the digits nor their number can be read from it.
    OturumOrtami o;
    try {
        bekle(o.oturum->paylasimliYap(QStringLiteral("1234567")));
        FAIL() << "hata bekleniyordu";
    } catch (const ArgumanHatasi& h) {
        EXPECT_EQ(h.ad(), QStringLiteral("pin"));
        EXPECT_EQ(h.deger().toString(), QStringLiteral("******"));
    }
}

TEST(OturumYoneticisi, DonusumBasarisizsaKasaKapanirKimseGirmez) {
    OturumOrtami o;
    // The owner's conversion step is made to fail, which happens after the service has registered
    // user 5 and the vault has been created. This is the point where a half-finished login would
    // be left behind.
    o.sahip.gecisHatali = true;
    EXPECT_EQ(gorevHatasi(o.oturum->paylasimliYap(kKullaniciPini)),
              QStringLiteral("Dönüşüm olmadı."));
    // The stub keeps the vault it was handed. The session no longer exposes it after the failure,
    // so this pointer is the way to see that it was really closed.
    ASSERT_TRUE(o.sahip.gecisKasasi);
    EXPECT_TRUE(o.sahip.gecisKasasi->kapali());
    EXPECT_FALSE(o.oturum->acikKasa());
    EXPECT_FALSE(o.oturum->paylasimli());
    EXPECT_EQ(o.bildirim, 0);
    // Hizmetteki kayıt ve ilk kullanıcının kasası kalır.
    EXPECT_TRUE(o.uclar.kullanici(5));
    EXPECT_EQ(bekle(o.kasalar->liste()).size(), 1);
}

TEST(OturumYoneticisi, BozukKayitYanitiGecersizYanittir) {
    // The bodies are, in order: no device_user, a user_id given as text, an empty token, a token
    // given as a number, and an array in place of the device_user object. They all arrive with
    // status 201, so success has to be judged by the content and not by the status alone.
    const SiraliJson tablo[] = {
        {{"token", "t"}},
        {{"device_user", {{"user_id", "5"}}}, {"token", "t"}},
        {{"device_user", {{"user_id", 5}}}, {"token", ""}},
        {{"device_user", {{"user_id", 5}}}, {"token", 5}},
        {{"device_user", SiraliJson::array()}, {"token", "t"}},
    };
    for (const auto& govde : tablo) {
        OturumOrtami o;
        o.servis.birKez(kPaylasim, Yanit::json(govde, 201));
        const auto h = hataYakala<ApiHatasi>(o.oturum->paylasimliYap(kKullaniciPini));
        ASSERT_TRUE(h) << govde.dump();
        EXPECT_EQ(h->kod(), QStringLiteral("invalid_response"));
        EXPECT_EQ(h->mesaj(), QStringLiteral("Sunucu beklenmeyen bir yanıt verdi."));
        // The error keeps the status that was received, 201 here, even though that status by
        // itself means success.
        EXPECT_EQ(h->durum(), 201);
        EXPECT_TRUE(bekle(o.kasalar->liste()).isEmpty());
    }
    // Yalnız user_id ve token yeter; kesirli kimlik kesilir, eksik ad ve rol boş metindir.
    OturumOrtami o;
    o.servis.birKez(kPaylasim,
                    Yanit::json({{"device_user", {{"user_id", 5.9}}}, {"token", "t-5"}}, 201));
    o.paylasimliKur();
    // The expected record is a default one with just the id set, so the comparison also fails if
    // some absent field were filled with anything but its default.
    KasaKaydi beklenen;
    beklenen.id = 5;
    EXPECT_EQ(*o.oturum->kullanici(), beklenen);
    EXPECT_EQ(o.oturum->belirtec(), QStringLiteral("t-5"));
}

TEST(OturumYoneticisi, GirisCikisKancalarVeProfilBaglama) {
    OturumOrtami o;
    o.paylasimliKur();
    o.kasiyerEkle();
    int kancaSayisi = 0;
    // The hook is held in a shared_ptr because the same pointer is passed again to remove it. A
    // std::function cannot be compared with another, so the pointer serves as its identity.
    const auto kanca = std::make_shared<const std::function<void()>>([&] { ++kancaSayisi; });
    o.oturum->oturumKapanirken(kanca);
    const int bildirimOnce = o.bildirim;
    const int turOnce = o.sahip.goruntuTuru;

    // Yanlış PIN'ler giriş yapmış kullanıcıyı bırakır; beşincisi bekleme taşır.
    for (int n = 1; n <= 5; ++n) {
        const KasaSonucu s = bekle(o.oturum->gir(6, QStringLiteral("000000")));
        EXPECT_FALSE(s.kasa);
        EXPECT_EQ(s.bekle.has_value(), n == 5) << n;
    }
    EXPECT_EQ(o.girisYapan(), 5);
    EXPECT_EQ(kancaSayisi, 0);
    EXPECT_EQ(o.bildirim, bildirimOnce);

    // The wait brought by the fifth miss must run out before the right PIN is tried. Thirty
    // seconds is also the first step of the schedule that the PIN store tests fix.
    o.saat.ilerlet(seconds{30});
    const KasaSonucu s = bekle(o.oturum->gir(6, kKullaniciPini));
    ASSERT_TRUE(s.kasa);
    EXPECT_EQ(o.girisYapan(), 6);
    EXPECT_EQ(o.oturum->acikKasa(), s.kasa);
    // Nobody called cik here. The login of user 6 closes the session of user 5 itself and runs the
    // closing hooks once on the way.
    EXPECT_EQ(kancaSayisi, 1);
    EXPECT_EQ(o.sahip.baglananlar.last(), QStringLiteral("cd"));
    EXPECT_EQ(o.oturum->belirtec(), o.uclar.kullanici(6)->belirtec);
    EXPECT_EQ(o.oturum->devirBasi(6), *o.saat.an);
    EXPECT_EQ(o.bildirim, bildirimOnce + 2);      // 5'in çıkışı ve 6'nın girişi
    EXPECT_EQ(o.sahip.goruntuTuru, turOnce + 1);  // yeni profilde imleç yok

    // İmleci olan profile dönen kullanıcı için görüntü turu başlamaz.
    o.sahip.vt->metaYaz(QStringLiteral("snapshot_cursor"), QStringLiteral("i+1="));
    bekle(o.oturum->cik());
    EXPECT_FALSE(o.oturum->acikKasa());
    EXPECT_TRUE(s.kasa->kapali());
    EXPECT_FALSE(o.oturum->belirtec());
    // Logging out is recorded by the owner as binding no profile at all, hence an empty optional
    // at the end of the list.
    EXPECT_EQ(o.sahip.baglananlar.last(), std::nullopt);
    EXPECT_EQ(kancaSayisi, 2);
    bekle(o.oturum->cik());  // kimse yokken bir şey olmaz
    EXPECT_EQ(kancaSayisi, 2);
    ASSERT_TRUE(bekle(o.oturum->gir(6, kKullaniciPini)).kasa);
    EXPECT_EQ(o.sahip.goruntuTuru, turOnce + 1);

    // Sıfırlama profili yeniden bağlamaz; kendini kaldıran kanca da çalışır.
    std::shared_ptr<const std::function<void()>> kendiniKaldiran;
    // The lambda refers to the variable that holds it, which is why the variable is declared first
    // and assigned afterwards. When it runs it changes the hook list from inside the loop that
    // calls the hooks, so that loop must tolerate a removal.
    kendiniKaldiran = std::make_shared<const std::function<void()>>(
        [&] { o.oturum->oturumKapanirkenKaldir(kendiniKaldiran); });
    o.oturum->oturumKapanirken(kendiniKaldiran);
    o.oturum->oturumKapanirkenKaldir(kanca);
    // The number of bindings is compared, not the last value, because an additional binding to no
    // profile would also count as a rebind and has to be noticed.
    const auto baglamaOnce = o.sahip.baglananlar.size();
    const int bildirimSifirlamaOnce = o.bildirim;
    o.oturum->sifirla();
    EXPECT_FALSE(o.oturum->acikKasa());
    EXPECT_EQ(o.sahip.baglananlar.size(), baglamaOnce);
    EXPECT_EQ(kancaSayisi, 2);
    EXPECT_EQ(o.bildirim, bildirimSifirlamaOnce + 1);
    ASSERT_TRUE(bekle(o.oturum->gir(6, kKullaniciPini)).kasa);
    o.oturum->sifirla();  // kanca kendini kaldırmıştı
}

TEST(OturumYoneticisi, AyniAndaIkiGirisKasayiKancasizAcikBirakmaz) {
    OturumOrtami o;
    o.paylasimliKur();
    o.kasiyerEkle();
    bekle(o.oturum->cik());
    QList<std::shared_ptr<AcikKasa>> kapananlar;
    // The hook asks the session for its open vault while it runs. Hooks must therefore run before
    // that pointer is cleared or replaced; otherwise the list would hold a null pointer or the new
    // vault.
    o.oturum->oturumKapanirken(
        std::make_shared<const std::function<void()>>([&] { kapananlar << o.oturum->acikKasa(); }));
    // Depo işlemleri birer döngü turu sürer: iki giriş iç içe geçer.
    o.platform->bekleme = []() -> QCoro::Task<> {
        // Completing from a zero-delay timer makes the waiting coroutine resume in a later pass of
        // the event loop, which gives the other login room to run in between.
        Tamamlayici<> tur;
        QTimer::singleShot(0, [tur] { tur.tamamla(); });
        co_await tur;
    };
    // Both logins are started before either is awaited. Awaiting the first one here would run them
    // one after the other, and the overlap would not be tested.
    auto bes = baslat(o.oturum->gir(5, kKullaniciPini));
    auto alti = baslat(o.oturum->gir(6, kKullaniciPini));
    ASSERT_TRUE(bes->bekle());
    ASSERT_TRUE(alti->bekle());
    ASSERT_FALSE(bes->hata);
    ASSERT_FALSE(alti->hata);
    // Both calls return a vault, since both PINs are right. User 6 takes over last, so a, the
    // vault of user 5, must be the closed one, and the hook must have seen exactly that vault
    // once.
    const auto a = bes->deger->kasa;
    const auto b = alti->deger->kasa;
    ASSERT_TRUE(a && b);
    // Biri açık, öteki kapanmış ve kapanırken kancalar onunla çalışmış.
    EXPECT_EQ(o.oturum->acikKasa(), b);
    EXPECT_EQ(o.girisYapan(), 6);
    EXPECT_TRUE(a->kapali());
    EXPECT_EQ(kapananlar, QList<std::shared_ptr<AcikKasa>>{a});
}

TEST(OturumYoneticisi, HataVerenKancaCikisiYaridaBirakmaz) {
    OturumOrtami o;
    o.paylasimliKur();
    int sonraki = 0;
    // The throwing hook is registered ahead of the counting one. The count of 1 then shows that
    // the remaining hooks run after an exception, and the message shows that the exception still
    // reaches the caller once the vault is closed and the profile is released.
    o.oturum->oturumKapanirken(std::make_shared<const std::function<void()>>(
        [] { throw DurumHatasi(QStringLiteral("kanca")); }));
    o.oturum->oturumKapanirken(std::make_shared<const std::function<void()>>([&] { ++sonraki; }));
    // The pointer is taken before logging out, because acikKasa returns nothing afterwards and the
    // closed state could not be queried.
    const auto kasa = o.oturum->acikKasa();
    EXPECT_EQ(gorevHatasi(o.oturum->cik()), QStringLiteral("kanca"));
    EXPECT_EQ(sonraki, 1);
    EXPECT_FALSE(o.oturum->acikKasa());
    EXPECT_TRUE(kasa->kapali());
    EXPECT_EQ(o.sahip.baglananlar.last(), std::nullopt);
}

TEST(OturumYoneticisi, TekKullaniciliCihazdaGirisYok) {
    OturumOrtami o;
    // The type is named explicitly: this has to be a state error, and the check comes before the
    // PIN or the user id matters.
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.oturum->gir(5, kKullaniciPini)); }),
              QStringLiteral("Cihaz paylaşımlı değil."));
}

TEST(OturumYoneticisi, VardiyaBaslangiciGiristeYalnizYoksaYaDaOkunamazsaYazilir) {
    const QString eski = QStringLiteral("2024-04-30T08:00:00.000Z");
    struct Ornek {
        std::optional<QString> kayitli;
        bool yenilenir;
    };
    const Ornek tablo[] = {{std::nullopt, true}, {eski, false}, {QStringLiteral("dün"), true}};
    for (const auto& t : tablo) {
        OturumOrtami o;
        o.paylasimliKur();
        o.kasiyerEkle();
        // The value is written while user 5 is still logged in and read after user 6 has taken
        // over. The key carries the user id, and the value has to survive the change from profile
        // "ab" to "cd".
        if (t.kayitli) o.sahip.vt->metaYaz(QStringLiteral("devir_basi:6"), *t.kayitli);
        // Moving the clock separates a start written by this login from a time that the setup
        // might have stored.
        o.saat.ilerlet(minutes{3});
        ASSERT_TRUE(bekle(o.oturum->gir(6, kKullaniciPini)).kasa);
        EXPECT_EQ(o.oturum->devirBasi(6), t.yenilenir ? *o.saat.an : *isoOku(eski))
            << t.kayitli.value_or("<yok>").toStdString();
        // The stored text is checked as well as the parsed time. In the kept case it must still be
        // the original string, so a readable value is left as it stands.
        EXPECT_EQ(o.sahip.vt->meta(QStringLiteral("devir_basi:6")),
                  t.yenilenir ? isoMetni(*o.saat.an) : eski);
        // Ending the shift removes the entry, so the next login finds none and starts a new shift,
        // as in the first row of the table.
        o.oturum->devirBitti(6);
        EXPECT_EQ(o.oturum->devirBasi(6), std::nullopt);
        EXPECT_EQ(o.sahip.vt->meta(QStringLiteral("devir_basi:6")), std::nullopt);
    }
}

TEST(OturumYoneticisi, YazmaEngeliVeImza) {
    OturumOrtami o;
    EXPECT_EQ(o.oturum->yazmaEngeli(), std::nullopt);
    o.paylasimliKur();
    const An sinir = *o.saat.an + hours{2};
    o.uclar.setOfflineUntil(5, isoMetni(sinir));
    bekle(o.oturum->kullanicilariEsitle());
    EXPECT_EQ(o.oturum->offlineUntil(5), sinir);
    EXPECT_EQ(o.oturum->offlineUntil(6), std::nullopt);

    *o.saat.an = sinir;
    // The limit itself still belongs to the permitted time: at exactly sinir there is no block,
    // and one microsecond later there is.
    EXPECT_EQ(o.oturum->yazmaEngeli(), std::nullopt);
    *o.saat.an = sinir + microseconds{1};
    EXPECT_EQ(o.oturum->yazmaEngeli(),
              QStringLiteral("Bu kullanıcı için çevrimiçi giriş gerekli."));

    const QString degisti = QStringLiteral("Oturum değişti.");
    // The caller names the user it expects. User 5 is logged in, so a request for 6 is refused
    // rather than signed with the key of 5, which matters when the login changes between preparing
    // and signing a record.
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.oturum->imzala(6, QStringLiteral("x"))); }),
              degisti);
    // The clock is already past the limit and signing still succeeds. imzala does not apply the
    // write block; code that must respect it has to ask yazmaEngeli itself.
    EXPECT_NO_THROW(bekle(o.oturum->imzala(5, QStringLiteral("x"))));
    bekle(o.oturum->cik());
    // The time is still past the limit, so the block disappears because nobody is logged in and
    // not because of the clock.
    EXPECT_EQ(o.oturum->yazmaEngeli(), std::nullopt);
    EXPECT_EQ(o.oturum->offlineUntil(5), std::nullopt);
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.oturum->imzala(5, QStringLiteral("x"))); }),
              degisti);
}

TEST(OturumYoneticisi, EsitlemeHizmetinBosListesindeHerKasayiSilerVeCikisYapar) {
    OturumOrtami o;
    o.paylasimliKur();
    o.kasiyerEkle();
    const auto kasa = o.oturum->acikKasa();
    // The users are removed at the service alone. Their vaults stay on the device until the sync
    // compares the two lists.
    o.uclar.cihazdanSil(5);
    o.uclar.cihazdanSil(6);
    const int bildirimOnce = o.bildirim;
    bekle(o.oturum->kullanicilariEsitle());
    EXPECT_FALSE(o.oturum->acikKasa());
    EXPECT_TRUE(kasa->kapali());
    EXPECT_TRUE(bekle(o.kasalar->liste()).isEmpty());
    // A lower bound is used because the sync may notify more often; the two notices named here are
    // the least that listeners must get.
    EXPECT_GE(o.bildirim, bildirimOnce + 2);  // çıkış ve eşitlemenin sonu
    // The set names the profiles whose files are kept, as company and code, for example "7:cd".
    // With no vault left it is empty, so no profile keeps its files.
    EXPECT_EQ(o.sahip.dosyaTemizlikleri.last(), QSet<QString>());
    EXPECT_EQ(o.servis.istekler(kMe).last().sorguDegeri(QStringLiteral("company_id")),
              QStringLiteral("7"));
}

TEST(OturumYoneticisi, EsitlemeListeAlamazsaHicbirSeyDegismez) {
    // These are four ways of not getting a usable list: the service says the device is not shared,
    // it answers 503, users is a number, or the connection drops. None may be taken for the empty
    // list of the previous test, which is a valid answer and deletes the vaults.
    const std::function<void(OturumOrtami&)> bozukluklar[] = {
        [](OturumOrtami& o) { o.uclar.setPaylasimli(false); },
        [](OturumOrtami& o) { o.servis.birKez(kMe, Yanit::hata(503, "bakim", "Bakım.")); },
        [](OturumOrtami& o) {
            o.servis.birKez(kMe, Yanit::json({{"shared", true}, {"users", 5}}));
        },
        [](OturumOrtami& o) { o.servis.herZaman(kMe, Yanit::baglantiKapat()); },
    };
    for (const auto& bozukluk : bozukluklar) {
        OturumOrtami o;
        o.paylasimliKur();
        // User 5 is removed at the service first, so a sync that trusted the bad answer would
        // delete the vault and log out. Without this line an unchanged store would prove little.
        o.uclar.cihazdanSil(5);
        bozukluk(o);
        const auto oncesi = o.platform->veri;
        const int bildirimOnce = o.bildirim;
        // The failure is not passed on to the caller: bekle would rethrow an exception, and the
        // test would end here.
        bekle(o.oturum->kullanicilariEsitle());
        EXPECT_EQ(o.girisYapan(), 5);
        EXPECT_EQ(o.platform->veri, oncesi);
        EXPECT_EQ(o.bildirim, bildirimOnce);
    }
}

TEST(OturumYoneticisi, EsitlemeTekUcusVeKayitGuncelleme) {
    OturumOrtami o;
    o.paylasimliKur();
    o.kasiyerEkle();
    o.uclar.setProfil(5, 7, QStringLiteral("xy"));
    o.uclar.setOfflineUntil(6, QStringLiteral("2024-05-02T00:00:00+03:00"));
    // The setup has already sent requests, so the log is cleared to let the counts below start
    // from zero.
    o.servis.kayitlariTemizle();
    const int turOnce = o.sahip.goruntuTuru;

    // The second call arrives while the first is still running and joins it. Both end without an
    // error, yet /devices/me is asked once.
    auto birinci = baslat(o.oturum->kullanicilariEsitle());
    auto ikinci = baslat(o.oturum->kullanicilariEsitle());
    ASSERT_TRUE(birinci->bekle());
    ASSERT_TRUE(ikinci->bekle());
    EXPECT_FALSE(birinci->hata);
    EXPECT_FALSE(ikinci->hata);
    EXPECT_EQ(o.servis.istekSayisi(kMe), 1);

    const QList<KasaKaydi> kayitlar = bekle(o.kasalar->liste());
    ASSERT_EQ(kayitlar.size(), 2);
    EXPECT_EQ(kayitlar[0].profil.value(7), QStringLiteral("xy"));
    // Times are compared as instants: midnight on 2 May at +03:00 is 21:00 UTC on 1 May.
    EXPECT_EQ(kayitlar[1].offlineUntil, isoOku(QStringLiteral("2024-05-01T21:00:00Z")));
    EXPECT_EQ(kayitlar[1].rol, QStringLiteral("kasiyer"));
    // Giriş yapmış kullanıcının profili değişti: yeniden bağlanır, yeni profilde tur başlar.
    EXPECT_EQ(o.oturum->profilKodu(7), QStringLiteral("xy"));
    EXPECT_EQ(o.sahip.baglananlar.last(), QStringLiteral("xy"));
    EXPECT_EQ(o.sahip.goruntuTuru, turOnce + 1);
    // The set is built from the updated records. "7:ab" is missing because user 5 has moved to
    // "xy" and nobody else uses the old profile.
    EXPECT_EQ(o.sahip.dosyaTemizlikleri.last(),
              (QSet<QString>{QStringLiteral("7:xy"), QStringLiteral("7:cd")}));

    // Biten eşitlemeden sonraki çağrı yeni bir istek yapar.
    bekle(o.oturum->kullanicilariEsitle());
    EXPECT_EQ(o.servis.istekSayisi(kMe), 2);
}

TEST(OturumYoneticisi, KullaniciEklemeKasaKurarVeProfilAnahtarlariniPaylasir) {
    OturumOrtami o;
    o.paylasimliKur();
    // User 5 creates the key of profile "cd" before user 6 has a vault. Adding the user has to
    // hand this key over, since the new vault has no other source for it; the comparison after the
    // login of 6 checks that it is the same key.
    const QString cd =
        bekle(o.kasalar->profilAnahtariKur(o.oturum->acikKasa(), 7, QStringLiteral("cd")));
    o.uclar.adayEkle(
        {6, QStringLiteral("Can"), QStringLiteral("kasiyer"), {{7, QStringLiteral("cd")}}});
    const int bildirimOnce = o.bildirim;
    const KasaKaydi kayit = bekle(o.oturum->kullaniciEkle(6, kKullaniciPini));
    EXPECT_EQ(kayit, ornekKayit(6, QStringLiteral("Can"), QStringLiteral("kasiyer"),
                                {{7, QStringLiteral("cd")}}));
    EXPECT_EQ(o.bildirim, bildirimOnce + 1);
    EXPECT_TRUE(o.uclar.ihlaller().isEmpty()) << o.uclar.ihlaller().join(u'\n').toStdString();
    const auto istek = o.servis.istekler(kKullanicilar).last();
    EXPECT_EQ(istek.belirtec(), o.oturum->belirtec());  // kullanıcı yolu: kullanıcı belirteci
    EXPECT_EQ(anahtarSirasi(*istek.json),
              (std::vector<std::string>{"user_id", "public_key", "company_id"}));
    EXPECT_EQ(bekle(o.kasalar->liste()).last(), kayit);

    bekle(o.oturum->cik());
    const KasaSonucu s = bekle(o.oturum->gir(6, kKullaniciPini));
    ASSERT_TRUE(s.kasa);
    EXPECT_EQ(bekle(o.kasalar->profilAnahtariAc(s.kasa, 7, QStringLiteral("cd"))), cd);
    // The service's public key for user 6 verifies a signature made after the login, so the
    // private half that matches the registered key was stored in the new vault.
    EXPECT_TRUE(Ed25519AnahtarCifti::dogrula(o.uclar.kullanici(6)->acikAnahtar, "x",
                                             *base64UrlCoz(bekle(o.oturum->imzala(6, "x")))));
}

TEST(OturumYoneticisi, KullaniciEklemeHatalari) {
    OturumOrtami o;
    const QString oturumGerekli = QStringLiteral("Bu işlem için kullanıcı oturumu gerekli.");
    // One message covers two states: here the device is not shared yet, and further down it is
    // shared but nobody is logged in.
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.oturum->kullaniciEkle(6, kKullaniciPini)); }),
              oturumGerekli);
    o.paylasimliKur();
    EXPECT_EQ(hataMesaji<ArgumanHatasi>([&] { bekle(o.oturum->kullaniciEkle(6, "12345")); }),
              QStringLiteral("PIN 6 rakam olmalı."));
    // Aday olmayan kullanıcıyı hizmet reddeder; yerelde kasa kurulmaz.
    EXPECT_EQ(hataYakala<ApiHatasi>(o.oturum->kullaniciEkle(9, kKullaniciPini))->durum(), 404);
    EXPECT_EQ(bekle(o.kasalar->liste()).size(), 1);
    bekle(o.oturum->cik());
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.oturum->kullaniciEkle(6, kKullaniciPini)); }),
              oturumGerekli);
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.oturum->kullaniciCikar(6)); }), oturumGerekli);
}

TEST(OturumYoneticisi, KullaniciCikarma) {
    struct Ornek {
        const char* ad;
        qint64 girisYapan;
        qint64 cikarilan;
        std::function<void(OturumOrtami&)> bozukluk;
        // Tells whether a DELETE request is expected to leave the device. It is true for the
        // failing deletion too, because that request is sent and answered with 500.
        bool silmeGider;
        std::optional<QString> hata;
    };
    const auto erisilemez = [](OturumOrtami& o) {
        o.servis.herZaman(QStringLiteral("/api/v1/devices/me"),
                          Yanit::hata(503, "bakim", "Bakım."));
    };
    // Without the service the role stored on the device decides. Manager 5 may remove 6 and
    // cashier 6 may remove themselves, both locally and without a DELETE, while cashier 6 may not
    // remove 5. A DELETE that is answered with an error is different: it stops the local removal
    // as well.
    const Ornek tablo[] = {
        {"yönetici başkasını", 5, 6, {}, true, {}},
        {"kendini", 6, 6, {}, true, {}},
        {"hizmetin listelemediği",
         5,
         6,
         [](OturumOrtami& o) { o.uclar.cihazdanSil(6); },
         false,
         {}},
        {"erişilemezken yönetici başkasını", 5, 6, erisilemez, false, {}},
        {"erişilemezken kendini", 6, 6, erisilemez, false, {}},
        {"erişilemezken kasiyer başkasını", 6, 5, erisilemez, false,
         QStringLiteral("Başka bir kullanıcıyı yalnız yönetici çıkarabilir.")},
        {"silme başarısız", 5, 6,
         [](OturumOrtami& o) {
             o.servis.birKez(QStringLiteral("/api/v1/devices/users/[0-9]+"),
                             Yanit::hata(500, "x", "Olmadı."));
         },
         true, QStringLiteral("Olmadı.")},
    };
    for (const auto& t : tablo) {
        OturumOrtami o;
        o.paylasimliKur();
        o.kasiyerEkle();
        if (t.girisYapan == 6) {
            bekle(o.oturum->cik());
            ASSERT_TRUE(bekle(o.oturum->gir(6, kKullaniciPini)).kasa) << t.ad;
        }
        // The record number is read before the disturbance is applied, because one of the rows
        // deletes the user from the fake service and there would be nothing left to read.
        const auto kayitNo = o.uclar.kullanici(t.cikarilan)->kayitId;
        if (t.bozukluk) t.bozukluk(o);
        o.servis.kayitlariTemizle();
        const auto oncesi = o.platform->veri;
        const int bildirimOnce = o.bildirim;

        const QString hata = gorevHatasi(o.oturum->kullaniciCikar(t.cikarilan));
        EXPECT_EQ(hata, t.hata.value_or(QStringLiteral("<hata yok>"))) << t.ad;
        // The path ends in the service's own record number and not in the user id, so the two must
        // not be mixed up when a request is built or searched for.
        const auto silmeler =
            o.servis.istekler(QStringLiteral("/api/v1/devices/users/") + QString::number(kayitNo));
        EXPECT_EQ(silmeler.size(), t.silmeGider ? 1 : 0) << t.ad;
        if (t.silmeGider) {
            EXPECT_EQ(silmeler[0].yontem, QStringLiteral("DELETE")) << t.ad;
        }
        if (t.hata) {
            // A refused or failed removal must leave the store exactly as it was and the session
            // open. The checks for a successful removal do not apply, so the loop moves on.
            EXPECT_EQ(o.platform->veri, oncesi) << t.ad;
            EXPECT_EQ(o.girisYapan(), t.girisYapan) << t.ad;
            continue;
        }
        EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h1:kullanici:") +
                                               QString::number(t.cikarilan)))
            << t.ad;
        // Removing oneself also ends the session, while removing somebody else leaves the current
        // user logged in.
        EXPECT_EQ(o.girisYapan(),
                  t.girisYapan == t.cikarilan ? std::nullopt : std::optional<qint64>(t.girisYapan))
            << t.ad;
        EXPECT_GT(o.bildirim, bildirimOnce) << t.ad;
        // The rows that get this far remove user 6, the one with profile "cd". A new successful
        // row that removes user 5 would need a different expectation here.
        EXPECT_FALSE(o.sahip.dosyaTemizlikleri.last().contains(QStringLiteral("7:cd"))) << t.ad;
    }
}

TEST(OturumYoneticisi, Adaylar) {
    OturumOrtami o;
    // Paylaşımlı cihazda kimse girmemişken API istemcisi kullanıcı yolunu göndermez.
    o.sahip.paylasimliMi = true;
    EXPECT_EQ(hataYakala<ApiHatasi>(o.oturum->adaylar())->kod(), QStringLiteral("user_required"));
    // The flag was set by hand to get a shared device with no user. It has to be taken back,
    // because paylasimliKur would otherwise be refused as already shared.
    o.sahip.paylasimliMi = false;
    o.paylasimliKur();
    o.servis.birKez(kKullanicilar,
                    Yanit::json({{"candidates",
                                  {{{"user_id", 8}, {"name", "Can"}, {"role", "kasiyer"}},
                                   {{"user_id", "9"}},
                                   5,
                                   {{"user_id", 10.5}, {"name", nullptr}, {"role", 3}}}}}));
    // Two of the four entries survive. The one with the text id "9" and the bare number 5 are
    // skipped, 10.5 is cut to 10, a null name becomes empty and a numeric role counts as absent.
    const QList<KullaniciAdayi> l = bekle(o.oturum->adaylar());
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].kullaniciId, 8);
    EXPECT_EQ(l[0].ad, QStringLiteral("Can"));
    EXPECT_EQ(l[0].rol, QStringLiteral("kasiyer"));
    EXPECT_EQ(l[1].kullaniciId, 10);
    EXPECT_EQ(l[1].ad, QString());
    EXPECT_EQ(l[1].rol, std::nullopt);
    EXPECT_EQ(o.servis.istekler(kKullanicilar).last().sorguDegeri(QStringLiteral("company_id")),
              QStringLiteral("7"));
    o.servis.birKez(kKullanicilar, Yanit::json({{"candidates", "yok"}}));
    // A candidates value that is not a list yields no candidates instead of an error, which is
    // milder than the handling of a registration answer.
    EXPECT_TRUE(bekle(o.oturum->adaylar()).isEmpty());
    o.sahip.api.reset();
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.oturum->adaylar()); }),
              QStringLiteral("Cihaz henüz eşlenmemiş."));
}

TEST(OturumYoneticisi, ProfilDegisimiSonrakiTurdaUygulanir) {
    OturumOrtami o;
    o.paylasimliKur();
    const int bildirimOnce = o.bildirim;
    o.oturum->profilDegisti(7, QStringLiteral("zz"));
    EXPECT_EQ(o.oturum->profilKodu(7), QStringLiteral("ab"));  // çağıranın içinde bir şey olmaz
    ASSERT_TRUE(SahteServis::bekle([&] { return o.oturum->profilKodu(7) == u"zz"; }));
    // The new code can be visible before listeners are told, so the notice is awaited separately.
    // The result is not checked here because the exact count is compared below.
    SahteServis::bekle([&] { return o.bildirim > bildirimOnce; });
    EXPECT_EQ(bekle(o.kasalar->liste()).first().profil.value(7), QStringLiteral("zz"));
    EXPECT_EQ(o.sahip.baglananlar.last(), QStringLiteral("zz"));
    EXPECT_EQ(o.bildirim, bildirimOnce + 1);

    // Görev başlamadan çıkış yapıldıysa bir şey değişmez.
    o.oturum->profilDegisti(7, QStringLiteral("yy"));
    o.oturum->profilDegisti(std::nullopt, QStringLiteral("ww"));
    bekle(o.oturum->cik());
    // The queued changes are given their turn before the checks. Otherwise these could pass merely
    // because the tasks had not run yet.
    SanalZaman::olaylariIsle();
    EXPECT_EQ(bekle(o.kasalar->liste()).first().profil.value(7), QStringLiteral("zz"));
    EXPECT_EQ(o.sahip.baglananlar.last(), std::nullopt);
}

TEST(OturumYoneticisi, HizmetKullanicisiHosgoruluOkunur) {
    struct Ornek {
        SiraliJson j;
        std::optional<CihazKullanicisi> beklenen;
    };
    const An an = *isoOku(QStringLiteral("2024-05-01T09:00:00Z"));
    // Both ids must be numbers, and fractions are cut, so 1.8 becomes 1. The optional fields fail
    // one by one without losing the user: the numeric name 42 turns into the text "42", whereas a
    // numeric role or profile and an unreadable date are dropped. 12:00 at +03:00 equals an, 09:00
    // UTC.
    const Ornek tablo[] = {
        {5, std::nullopt},
        {{{"id", 1}}, std::nullopt},
        {{{"id", "1"}, {"user_id", 2}}, std::nullopt},
        {{{"id", 1.8}, {"user_id", 2}},
         CihazKullanicisi{1, 2, QString(), std::nullopt, std::nullopt, std::nullopt}},
        {{{"id", 1},
          {"user_id", 2},
          {"name", "Ece"},
          {"role", "kasiyer"},
          {"profile", "ab"},
          {"offline_until", "2024-05-01T12:00:00+03:00"}},
         CihazKullanicisi{1, 2, QStringLiteral("Ece"), QStringLiteral("kasiyer"),
                          QStringLiteral("ab"), an}},
        {{{"id", 1},
          {"user_id", 2},
          {"name", 42},
          {"role", 1},
          {"profile", 7},
          {"offline_until", "sonra"}},
         CihazKullanicisi{1, 2, QStringLiteral("42"), std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& t : tablo) {
        const auto k = CihazKullanicisi::json(t.j);
        ASSERT_EQ(k.has_value(), t.beklenen.has_value()) << t.j.dump();
        // When both sides are empty there is nothing to compare, and reading the fields through k
        // would be undefined.
        if (!k) continue;
        EXPECT_EQ(k->id, t.beklenen->id);
        EXPECT_EQ(k->kullaniciId, t.beklenen->kullaniciId);
        EXPECT_EQ(k->ad, t.beklenen->ad);
        EXPECT_EQ(k->rol, t.beklenen->rol);
        EXPECT_EQ(k->profil, t.beklenen->profil);
        EXPECT_EQ(k->offlineUntil, t.beklenen->offlineUntil);
    }
}
