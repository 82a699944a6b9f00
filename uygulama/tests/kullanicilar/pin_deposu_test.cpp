// Cihaz PIN'i: saklanan kayıt, kilit çizelgesi, korunan saat, okunamayan kayıt ve sayaç,
// paylaşımlı cihaza geçişte hangi depodan neyin silindiği.
#include <gtest/gtest.h>

#include <QThread>
#include <mutex>

#include "hata_mesaji.h"
#include "kasa_destegi.h"
#include "kullanicilar/pin_deposu.h"
#include "kullanicilar/sayac.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono;

namespace {

// Tests the PIN store against a fake platform store and a clock that stands still until a test
// moves it, so waits can be compared to the second. PinOrtami ties the parts together, and its
// member order matters: depo is built from platform, and pin from depo and saat. A typical test
// calls kur, enters PINs through dogrula and then compares the returned result with the raw
// entries in the store. Tests that need damaged data write it straight into platform->veri, past
// PinDeposu.
struct PinOrtami {
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform};
    ElSaati saat;
    // Türetmenin kendisini sınamayan testler tek turla çalışır.
    PinDeposu pin{depo, saat.saat(), 1};

    PinSonucu dogrula(const QString& p) { return bekle(pin.dogrula(p)); }
    // Parses the stored text directly instead of asking PinDeposu, so a test sees what was really
    // written.
    Sayac sayac() const { return Sayac::oku(platform->veri.value(QStringLiteral("pin_sayac"))); }
};

}  // namespace

TEST(PinDeposu, BeklemeCizelgesi) {
    // The wait starts at the fifth miss with 30 seconds and doubles: the ninth gives 30 * 16 =
    // 480. The tenth would give 960 and is capped at 900. The large counts make sure that the
    // doubling does not overflow or wrap.
    const std::pair<qint64, int> tablo[] = {{0, 0},    {1, 0},    {4, 0},     {5, 30},   {6, 60},
                                            {7, 120},  {8, 240},  {9, 480},   {10, 900}, {11, 900},
                                            {19, 900}, {50, 900}, {1000, 900}};
    for (const auto& [n, sn] : tablo) EXPECT_EQ(PinDeposu::bekleme(n), seconds{sn}) << n;
}

TEST(PinDeposu, GecerliPinDortIleAltiAsciiRakam) {
    // The last row holds four Arabic-Indic digits. Unicode counts them as digits, so a check such
    // as QChar::isDigit would accept them; the rule demands ASCII.
    const std::pair<const char*, bool> tablo[] = {
        {"1234", true},  {"123456", true}, {"123", false}, {"1234567", false},
        {"12a4", false}, {" 1234", false}, {"", false},    {"١٢٣٤", false}};
    for (const auto& [p, beklenen] : tablo)
        EXPECT_EQ(PinDeposu::gecerliMi(QString::fromUtf8(p)), beklenen) << p;
}

TEST(PinDeposu, SaklananKayitOpenSslIleYenidenHesaplanir) {
    PinOrtami o;
    PinDeposu gercek(o.depo, o.saat.saat());  // sistemin kurduğu depo: 100000 tur
    bekle(gercek.kur(QStringLiteral("4812")));
    const SiraliJson kayit = depoJson(*o.platform, QStringLiteral("pin"));
    ASSERT_TRUE(kayit.is_object());
    EXPECT_EQ(anahtarSirasi(kayit), (std::vector<std::string>{"tuz", "hash", "tur"}));
    EXPECT_EQ(kayit["tur"], 100000);
    // The salt is taken from the record and fed to OpenSSL together with the PIN and the round
    // count. This pins the stored format: a change to it would leave PINs that are already saved
    // unverifiable.
    const QByteArray tuz = b64(kayit, "tuz");
    EXPECT_EQ(tuz.size(), 16);
    EXPECT_EQ(b64(kayit, "hash"), osslPbkdf2("4812", tuz, 100000));
    EXPECT_TRUE(bekle(gercek.dogrula(QStringLiteral("4812"))).dogru);
}

TEST(PinDeposu, YanlisPinlerKilitCizelgesiniYurur) {
    PinOrtami o;
    bekle(o.pin.kur(QStringLiteral("1234")));
    for (int i = 1; i <= 4; ++i) {
        const auto s = o.dogrula(QStringLiteral("0000"));
        EXPECT_FALSE(s.dogru);
        EXPECT_FALSE(s.bekle) << i;
    }
    const An kilitAni = *o.saat.an;
    auto s = o.dogrula(QStringLiteral("0000"));
    EXPECT_FALSE(s.dogru);
    EXPECT_EQ(s.bekle, seconds{30});
    // The counter holds the number of misses, the end of the lock and the last time seen. The lock
    // runs from the moment of the fifth miss.
    EXPECT_EQ(o.sayac(), (Sayac{5, kilitAni + seconds{30}, kilitAni}));

    // Kilit sürerken doğru PIN denenmez; kalan süre döner, sayaç artmaz.
    o.saat.ilerlet(seconds{10});
    s = o.dogrula(QStringLiteral("1234"));
    EXPECT_FALSE(s.dogru);
    EXPECT_EQ(s.bekle, seconds{20});
    EXPECT_EQ(o.sayac().yanlis, 5);
    EXPECT_EQ(bekle(o.pin.kilitKalan()), seconds{20});

    // Ten and twenty seconds make up the full thirty, and at that exact moment the lock is over.
    // The misses are not forgotten with it: the next one is the sixth and costs 60 seconds.
    o.saat.ilerlet(seconds{20});
    EXPECT_FALSE(bekle(o.pin.kilitKalan()));
    s = o.dogrula(QStringLiteral("0000"));
    EXPECT_EQ(s.bekle, seconds{60});
    o.saat.ilerlet(seconds{60});
    s = o.dogrula(QStringLiteral("1234"));
    EXPECT_TRUE(s.dogru);
    EXPECT_FALSE(s.bekle);
    // A correct PIN clears the misses and the lock but still records the current time, so the
    // protection against a clock set back goes on working.
    EXPECT_EQ(o.sayac(), (Sayac{0, std::nullopt, *o.saat.an}));
}

TEST(PinDeposu, SinirsizDenemeOnuncudanSonraHep900SnVePinSilinmez) {
    PinOrtami o;
    bekle(o.pin.kur(QStringLiteral("1234")));
    for (int n = 1; n <= 25; ++n) {
        const auto s = o.dogrula(QStringLiteral("9999"));
        if (n >= 10) {
            EXPECT_EQ(s.bekle, seconds{900}) << n;
        }
        // Each wait is sat out so that the next try is counted. Without this the tries after the
        // fifth would be refused unseen, and the count would stay at 5.
        if (s.bekle) o.saat.ilerlet(*s.bekle);
    }
    EXPECT_TRUE(bekle(o.pin.kurulu()));
    EXPECT_TRUE(o.dogrula(QStringLiteral("1234")).dogru);
}

TEST(PinDeposu, GeriAlinanSaatKilidiKisaltmaz) {
    PinOrtami o;
    bekle(o.pin.kur(QStringLiteral("1234")));
    for (int i = 0; i < 5; ++i) o.dogrula(QStringLiteral("0000"));
    const An kilitAni = *o.saat.an;
    o.saat.ilerlet(seconds{10});
    EXPECT_EQ(bekle(o.pin.kilitKalan()), seconds{20});
    // Even an attempt refused by the lock stores the time it saw. The lock ends at kilitAni + 30
    // s; after the clock goes back an hour the store still reckons from + 10 s, so 20 s remain
    // instead of an hour more or a shorter wait.
    o.dogrula(QStringLiteral("1234"));  // son_an = kilitAni + 10 sn
    o.saat.ilerlet(-hours{1});
    EXPECT_EQ(bekle(o.pin.kilitKalan()), seconds{20});
    const auto s = o.dogrula(QStringLiteral("1234"));
    EXPECT_EQ(s.bekle, seconds{20});
    // The earlier clock reading does not overwrite the later one that is stored.
    EXPECT_EQ(o.sayac().sonAn, kilitAni + seconds{10});
}

TEST(PinDeposu, KurPinDenetlerHaneleriHatayaKoymazVeKilidiKaldirir) {
    PinOrtami o;
    try {
        bekle(o.pin.kur(QStringLiteral("1234567")));
        FAIL() << "hata bekleniyordu";
    } catch (const ArgumanHatasi& h) {
        EXPECT_EQ(h.ad(), QStringLiteral("pin"));
        EXPECT_EQ(h.mesaj(), QStringLiteral("PIN 4 ile 6 rakam olmalı."));
        EXPECT_FALSE(h.deger().toString().contains(QStringLiteral("123")));
    }
    EXPECT_FALSE(bekle(o.pin.kurulu()));

    bekle(o.pin.kur(QStringLiteral("1234")));
    // Yedi haneli metin doğrulamada yalnız yanlış deneme sayılır.
    EXPECT_FALSE(o.dogrula(QStringLiteral("1234567")).dogru);
    EXPECT_EQ(o.sayac().yanlis, 1);
    // With the seven-digit entry already counted, four more misses make five and start the lock.
    for (int i = 0; i < 4; ++i) o.dogrula(QStringLiteral("0000"));
    ASSERT_TRUE(bekle(o.pin.kilitKalan()));
    // Setting a PIN works during a lock and ends it, so code that calls kur has to decide
    // beforehand whether the user may do this.
    bekle(o.pin.kur(QStringLiteral("5678")));
    EXPECT_FALSE(bekle(o.pin.kilitKalan()));
    EXPECT_TRUE(o.dogrula(QStringLiteral("5678")).dogru);
}

TEST(PinDeposu, OkunamayanKayitSaymadanReddedilir) {
    const QByteArray tuz(16, 't');
    const QString dogruOzet = QString::fromLatin1(osslPbkdf2("1234", tuz, 1).toBase64());
    // The digest is cut from 32 to 31 bytes. It matches the right one as far as it goes, so a
    // comparison over the shorter length would wrongly accept it.
    const QString kisaOzet = QString::fromLatin1(osslPbkdf2("1234", tuz, 1).left(31).toBase64());
    const QString tuz64 = QString::fromLatin1(tuz.toBase64());
    struct Ornek {
        QString kayit;
        bool sayilir;  // okunabilen kayıtta yanlış deneme sayılır
    };
    const Ornek tablo[] = {
        {QStringLiteral("bozuk"), false},
        {QStringLiteral("[]"), false},
        {QStringLiteral(R"({"tuz":"%1","hash":"%2"})").arg(tuz64, dogruOzet), false},
        {QStringLiteral(R"({"tuz":"%1","hash":"%2","tur":0})").arg(tuz64, dogruOzet), false},
        {QStringLiteral(R"({"tuz":"%1","hash":"?!","tur":1})").arg(tuz64), false},
        // İç içeliği sınırı (256) aşan kayıt okunamaz: doğru özet de açmaz.
        {QStringLiteral(R"({"tuz":"%1","hash":"%2","tur":1,"x":%3})")
             .arg(tuz64, dogruOzet, QString(300, u'[') + QString(300, u']')),
         false},
        // Yazdığımızın (100000) on katını aşan tur okunamaz: türetilmez, deneme sayılmaz.
        {QStringLiteral(R"({"tuz":"%1","hash":"%2","tur":1000001})").arg(tuz64, dogruOzet), false},
        // Başka boyda saklanan özet hiç tutmaz.
        {QStringLiteral(R"({"tuz":"%1","hash":"%2","tur":1})").arg(tuz64, kisaOzet), true},
    };
    for (const auto& ornek : tablo) {
        PinOrtami o;
        o.platform->veri.insert(QStringLiteral("pin"), ornek.kayit);
        // The mere presence of the entry counts as a PIN being set. A damaged record thus keeps
        // the device locked instead of looking like a device without a PIN.
        EXPECT_TRUE(bekle(o.pin.kurulu()));
        const auto s = o.dogrula(QStringLiteral("1234"));
        EXPECT_FALSE(s.dogru) << ornek.kayit.toStdString();
        EXPECT_FALSE(s.bekle);
        EXPECT_EQ(o.platform->veri.contains(QStringLiteral("pin_sayac")), ornek.sayilir)
            << ornek.kayit.toStdString();
    }
    // Aynı kayıt doğru boyda özetle açılır.
    PinOrtami o;
    o.platform->veri.insert(
        QStringLiteral("pin"),
        QStringLiteral(R"({"tuz":"%1","hash":"%2","tur":1})").arg(tuz64, dogruOzet));
    EXPECT_TRUE(o.dogrula(QStringLiteral("1234")).dogru);
}

TEST(PinDeposu, SayacOkumasiHosgorulu) {
    const An an = An{sys_days{year{2024} / 5 / 1}} + hours{9};
    struct Ornek {
        std::optional<QString> metin;
        Sayac beklenen;
    };
    // A yanlis value that is text, missing or -1 discards the whole counter, including its times.
    // Null counts as 0 and keeps the lock end, and fractions are cut, so 2.7 becomes 2 and -0.5
    // becomes 0. Values that are too large stop at 2147483647. An unreadable time is dropped
    // alone.
    const Ornek tablo[] = {
        {std::nullopt, {}},
        {QStringLiteral("x"), {}},
        {QStringLiteral("[1]"), {}},
        {QStringLiteral(R"({"yanlis":"3","son_an":"2024-05-01T09:00:00.000Z"})"), {}},
        {QStringLiteral(R"({"son_an":"2024-05-01T09:00:00.000Z"})"), {}},
        {QStringLiteral(R"({"yanlis":null,"kilit_bitis":"2024-05-01T12:00:00+03:00"})"),
         {0, an, std::nullopt}},
        {QStringLiteral(R"({"yanlis":2.7,"kilit_bitis":"dün","son_an":5})"), {2, {}, {}}},
        // Bozuk büyük sayaç sonraki artırmada taşmasın diye sınırlanır.
        {QStringLiteral(R"({"yanlis":9223372036854775807})"), {2147483647, {}, {}}},
        // 64 bite sığmayan sayaç eksi bir sayıya dönmez; eksi sayaç kilide deneme eklemez.
        {QStringLiteral(R"({"yanlis":18446744073709551615,"kilit_bitis":"dün"})"),
         {2147483647, {}, {}}},
        {QStringLiteral(R"({"yanlis":9223372036854775808})"), {2147483647, {}, {}}},
        {QStringLiteral(R"({"yanlis":1e300})"), {2147483647, {}, {}}},
        {QStringLiteral(R"({"yanlis":-1,"kilit_bitis":"2024-05-01T12:00:00+03:00"})"), {}},
        {QStringLiteral(R"({"yanlis":-9223372036854775808})"), {}},
        {QStringLiteral(R"({"yanlis":-0.5})"), {0, {}, {}}},
        {QStringLiteral(R"({"yanlis":6,"kilit_bitis":null,"son_an":"2024-05-01T09:00:00.000Z"})"),
         {6, std::nullopt, an}},
    };
    for (const auto& o : tablo) {
        EXPECT_EQ(Sayac::oku(o.metin), o.beklenen) << o.metin.value_or("<yok>").toStdString();
    }
    // The written form is fixed to the character: key order, UTC and three decimals for the
    // seconds. Reading it back must return an equal counter.
    const Sayac s{3, an + seconds{30}, an};
    EXPECT_EQ(s.metin(), QStringLiteral(R"({"yanlis":3,"kilit_bitis":"2024-05-01T09:00:30.000Z",)"
                                        R"("son_an":"2024-05-01T09:00:00.000Z"})"));
    EXPECT_EQ(Sayac::oku(s.metin()), s);
}

TEST(PinDeposu, BiyometriBayragi) {
    PinOrtami o;
    EXPECT_FALSE(bekle(o.pin.biyometriAcik()));
    bekle(o.pin.biyometriAyarla(true));
    EXPECT_EQ(o.platform->veri.value(QStringLiteral("pin_biyometri")), QStringLiteral("1"));
    EXPECT_TRUE(bekle(o.pin.biyometriAcik()));
    bekle(o.pin.kur(QStringLiteral("1234")));
    bekle(o.pin.sifirla());
    // Sıfırlama bayrağı bırakır, PIN'i ve sayacı siler.
    EXPECT_TRUE(bekle(o.pin.biyometriAcik()));
    EXPECT_FALSE(bekle(o.pin.kurulu()));
    bekle(o.pin.biyometriAyarla(false));
    // Switching off stores "0" and keeps the entry, and a store without the entry also reads as
    // off.
    EXPECT_EQ(o.platform->veri.value(QStringLiteral("pin_biyometri")), QStringLiteral("0"));
}

TEST(PinDeposu, PaylasimliyaGecisYalnizKendiDeposundakiPinAnahtarlariniSiler) {
    struct Ornek {
        QString onEk;
        bool kokPinSilinir;
    };
    for (const Ornek& ornek : {Ornek{QString(), true}, Ornek{QStringLiteral("h1:"), false}}) {
        auto platform = std::make_shared<SahteGuvenliDepo>();
        const AnahtarDeposu kok(platform);
        PinDeposu kokPin(kok, gercekSaat, 1);
        bekle(kokPin.kur(QStringLiteral("1234")));
        bekle(kokPin.dogrula(QStringLiteral("0000")));
        bekle(kokPin.biyometriAyarla(true));
        const auto oncesi = platform->veri;

        const AnahtarDeposu hesap = kok.altDepo(ornek.onEk);
        // With an empty prefix the account's store is the root itself, so the root PIN entries are
        // its own and go. With "h1:" the conversion works under that prefix, and the entries
        // without it must keep their values.
        auto kasalar = KullaniciKasasi::yeni(hesap, gercekSaat, 1);
        bekle(PinDeposu(hesap).paylasimliyaGec(kasalar, ornekKayit(5), QStringLiteral("123456"),
                                               ornekImza(1), QStringLiteral("belirtec-5")));
        for (const char* a : {"pin", "pin_sayac", "pin_biyometri"}) {
            const QString ad = QString::fromLatin1(a);
            EXPECT_EQ(platform->veri.contains(ad), !ornek.kokPinSilinir) << a;
            if (!ornek.kokPinSilinir) {
                EXPECT_EQ(platform->veri.value(ad), oncesi.value(ad)) << a;
            }
        }
        EXPECT_TRUE(platform->veri.contains(ornek.onEk + QStringLiteral("kullanici:5")));
        EXPECT_TRUE(bekle(kasalar->ac(5, QStringLiteral("123456"))).kasa);
    }
}

TEST(PinDeposu, TuretmeGuiIsParcacigindaCalismaz) {
    PinOrtami o;
    QThread* const ana = QThread::currentThread();
    std::vector<QThread*> calisanlar;
    std::mutex kilit;
    // Derivation runs on other threads, which call this observer, hence the mutex around the list.
    PinDeposu::turetmeGozlemcisiKur([&] {
        std::lock_guard k(kilit);
        calisanlar.push_back(QThread::currentThread());
    });
    bekle(o.pin.kur(QStringLiteral("1234")));
    EXPECT_TRUE(o.dogrula(QStringLiteral("1234")).dogru);
    EXPECT_FALSE(o.dogrula(QStringLiteral("9999")).dogru);
    // The observer is set through a static function and refers to local variables. It has to be
    // removed before the test can return, and the ASSERT below may return early.
    PinDeposu::turetmeGozlemcisiKur({});
    // One derivation for kur and one for each of the two checks: a wrong PIN is derived just like
    // the right one.
    ASSERT_EQ(calisanlar.size(), 3u);
    for (QThread* t : calisanlar) EXPECT_NE(t, ana);
}
