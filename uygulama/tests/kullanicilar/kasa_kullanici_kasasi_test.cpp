// Kullanıcı kasası: saklanan biçim (OpenSSL ile yeniden hesaplanır), kilit çizelgesi ve 20.
// yanlış PIN'de yalnız o kasanın silinmesi, korunan saat, sıralı denemeler, PIN değiştirme,
// hoşgörülü okuma ve depoda açık sır kalmaması.
#include <gtest/gtest.h>

#include "../ag/ag_destek.h"
#include "kasa_destegi.h"
#include "kullanicilar/pin_deposu.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono;

namespace {

// Members are initialised in declaration order, and kasalar is built from depo and saat, while
// depo is built from platform. Moving kasalar above them would make it use unconstructed objects.
struct KasaOrtami {
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    ElSaati saat;
    // Türetmeyi sınamayan testler tek turla çalışır; biçim ve anahtar aynıdır.
    std::shared_ptr<KullaniciKasasi> kasalar = KullaniciKasasi::yeni(depo, saat.saat(), 1);

    // Everything is derived from the id, so later checks can rebuild it: id 5 gives the name K5, a
    // signing seed of 32 bytes with value 5 and the token belirtec-5.
    void kur(qint64 id, QMap<qint64, QString> profil = {{7, QStringLiteral("ab")}},
             QString rol = QStringLiteral("kasiyer")) {
        bekle(kasalar->kur(ornekKayit(id, QStringLiteral("K") + QString::number(id), rol, profil),
                           kPin, ornekImza(char(id)),
                           QStringLiteral("belirtec-") + QString::number(id)));
    }
    KasaSonucu ac(qint64 id, const QString& pin = kPin) { return bekle(kasalar->ac(id, pin)); }
    // Reads the counter straight from the platform map, so checking it neither counts as an
    // attempt nor passes through the vault code.
    Sayac sayac(qint64 id) const {
        return Sayac::oku(platform->veri.value(QStringLiteral("h1:kullanici:%1:sayac").arg(id)));
    }
    QString deger(const QString& ad) const {
        return platform->veri.value(QStringLiteral("h1:") + ad);
    }
    // Writes beneath the vault code, which lets tests plant damaged or hand-made entries that kur
    // would not produce.
    void yaz(const QString& ad, const QString& deger) {
        platform->veri.insert(QStringLiteral("h1:") + ad, deger);
    }
};

}  // namespace

TEST(KullaniciKasasi, SaklananKasaOpenSslIleYenidenHesaplanir) {
    KasaOrtami o;
    auto kasalar = KullaniciKasasi::yeni(o.depo, o.saat.saat());  // sistemin değeri: 100000 tur
    const QByteArray tohum =
        QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    // Tırnak, ters bölü ve denetim karakteri düz metnin JSON'unda kaçırılmalı.
    const QString belirtec = QStringLiteral("b\"e\\l\ni\u00e7-\u0001");
    KasaKaydi kayit = ornekKayit(5, QStringLiteral("Ayşe"), QStringLiteral("kasiyer"),
                                 {{7, QStringLiteral("ab")}, {9, QStringLiteral("cd")}});
    // The clock starts at 09:00 UTC, so eight hours later is the 17:00 expected in the stored text
    // below.
    kayit.offlineUntil = *o.saat.an + hours{8};
    bekle(kasalar->kur(kayit, kPin, Ed25519AnahtarCifti::tohumdan(tohum), belirtec));

    const SiraliJson kasa = depoJson(*o.platform, QStringLiteral("h1:kullanici:5"));
    ASSERT_TRUE(kasa.is_object());
    EXPECT_EQ(anahtarSirasi(kasa),
              (std::vector<std::string>{"ad", "rol", "profil", "offline_until", "profil_acik",
                                        "tuz", "tur", "sarili"}));
    EXPECT_EQ(kasa["ad"], "Ayşe");
    EXPECT_EQ(kasa["rol"], "kasiyer");
    EXPECT_EQ(kasa["profil"], (SiraliJson{{"7", "ab"}, {"9", "cd"}}));
    EXPECT_EQ(kasa["offline_until"], "2024-05-01T17:00:00.000Z");
    EXPECT_EQ(kasa["tur"], 100000);
    const QByteArray tuz = b64(kasa, "tuz");
    EXPECT_EQ(tuz.size(), 16);

    // Base64 turns 32 bytes into 11 groups of 4 characters, hence 44 with padding.
    const QString sirMetni = o.deger(QStringLiteral("cihaz_sirri"));
    ASSERT_EQ(sirMetni.size(), 44);
    const QByteArray sir =
        QByteArray::fromBase64(sirMetni.toLatin1(), QByteArray::Base64UrlEncoding);
    ASSERT_EQ(sir.size(), 32);
    // The HKDF input is 64 bytes: the 32 derived from the PIN, then the 32-byte device secret, in
    // that order. The stored vault and the PIN are therefore not enough to rebuild the key without
    // the device secret.
    const QByteArray k =
        osslHkdf(osslPbkdf2(kPin.toUtf8(), tuz, 100000) + sir, {}, "lorbek-kasa-v1");
    const QByteArray sarili = b64(kasa, "sarili");
    const auto duz = osslGcmCoz(k, sarili, "kullanici:5");
    ASSERT_TRUE(duz);
    // GCM does not pad, so the wrapped value is exactly 28 bytes longer than the plain text: a
    // 12-byte nonce in front and a 16-byte tag behind.
    EXPECT_EQ(sarili.size(), 12 + duz->size() + 16);
    EXPECT_FALSE(osslGcmCoz(k, sarili, "kullanici:6"));  // ek veri kullanıcıya bağlı

    const SiraliJson ic = SiraliJson::parse(duz->toStdString(), nullptr, false);
    ASSERT_TRUE(ic.is_object());
    EXPECT_EQ(anahtarSirasi(ic), (std::vector<std::string>{"gizli", "belirtec", "profil"}));
    EXPECT_EQ(b64(ic, "gizli"), tohum);
    EXPECT_EQ(qmetin(ic["belirtec"].get<std::string>()), belirtec);
    const QByteArray profilOzel = b64(ic, "profil");
    // The public half is stored in the clear while the private half is inside the wrapping;
    // deriving one from the other proves that they belong together.
    EXPECT_EQ(osslAcikAnahtar(EVP_PKEY_X25519, profilOzel), b64(kasa, "profil_acik"));

    // So far the stored bytes were checked from outside. Opening the same vault with the class
    // itself shows that its reading side agrees with its writing side.
    const KasaSonucu acilan = bekle(kasalar->ac(5, kPin));
    ASSERT_TRUE(acilan.kasa);
    EXPECT_EQ(acilan.kasa->kullaniciId(), 5);
    EXPECT_EQ(acilan.kasa->belirtec(), belirtec);
    EXPECT_EQ(acilan.kasa->imzaAnahtari().acikAnahtar(), osslAcikAnahtar(EVP_PKEY_ED25519, tohum));
    EXPECT_EQ(acilan.kasa->profilCifti().ozelAnahtar(), profilOzel);
    EXPECT_EQ(bekle(kasalar->liste()), QList<KasaKaydi>{kayit});
}

TEST(KullaniciKasasi, YanlisPinCizelgesiYirminciYanlistaYalnizKasayiSiler) {
    // İkinci turda 20. deneme doğru PIN'dir: kilit dışında doğru PIN her an açar.
    for (const bool sonuncuDogru : {false, true}) {
        KasaOrtami o;
        o.kur(5);
        // User 6 shares profile 7:ab with user 5 but has 9:cd alone, so deleting user 5 must
        // change one profile key entry and leave the other untouched.
        o.kur(6, {{7, QStringLiteral("ab")}, {9, QStringLiteral("cd")}});
        const auto kasa6 = o.ac(6).kasa;
        bekle(o.kasalar->profilAnahtariKur(kasa6, 7, QStringLiteral("ab")));
        bekle(o.kasalar->profilAnahtariKur(kasa6, 9, QStringLiteral("cd")));
        // User 6's open vault set up the key, yet user 5 has a copy as well. Without this check,
        // the later test that the copy disappears could pass with nothing to remove.
        ASSERT_TRUE(depoJson(*o.platform, QStringLiteral("h1:profil_anahtari:7:ab")).contains("5"));
        // Taken before the first wrong PIN, so it holds no counter for user 5 and can serve as the
        // base for the expected state after deletion.
        const auto oncesi = o.platform->veri;

        for (qint64 n = 1; n <= 19; ++n) {
            const KasaSonucu s = o.ac(5, QStringLiteral("000000"));
            EXPECT_FALSE(s.kasa);
            EXPECT_FALSE(s.silindi);
            // The first four mistakes cost no wait. From the fifth on, the expected wait comes
            // from PinDeposu, which ties the vault to the same schedule.
            const std::optional<microseconds> beklenen =
                n < 5 ? std::nullopt : std::optional<microseconds>(PinDeposu::bekleme(n));
            EXPECT_EQ(s.bekle, beklenen) << n;
            EXPECT_EQ(o.sayac(5).yanlis, n);
            if (n == 5) {
                // Kilitliyken doğru PIN denenmez: kalan süre döner, sayaç yerinde kalır.
                o.saat.ilerlet(seconds{12});
                // The fifth mistake locks for 30 seconds; 12 have passed, so 18 remain. The
                // counter keeps its 5 mistakes and its lock end, and just the last seen time moves
                // to now. Advancing 18 more seconds then ends the lock exactly.
                const KasaSonucu kilitli = o.ac(5);
                EXPECT_FALSE(kilitli.kasa);
                EXPECT_EQ(kilitli.bekle, seconds{18});
                EXPECT_EQ(o.sayac(5), (Sayac{5, *o.saat.an + seconds{18}, *o.saat.an}));
                o.saat.ilerlet(seconds{18});
            } else if (s.bekle) {
                // The wait has to be served in full, otherwise the next attempt would be refused
                // as locked and would not raise the count to n + 1.
                o.saat.ilerlet(*s.bekle);
            }
        }

        const KasaSonucu son = o.ac(5, sonuncuDogru ? kPin : QStringLiteral("000000"));
        if (sonuncuDogru) {
            ASSERT_TRUE(son.kasa);
            // A successful opening clears the mistakes and the lock but still records the current
            // time, which later guards against a clock set back.
            EXPECT_EQ(o.sayac(5), (Sayac{0, std::nullopt, *o.saat.an}));
            continue;
        }
        EXPECT_TRUE(son.silindi);
        EXPECT_FALSE(son.kasa);
        // Yalnız kasa, sayacı, dizin girdisi ve kopyaları gider; gerisi aynen kalır.
        auto sonrasi = o.platform->veri;
        EXPECT_FALSE(sonrasi.contains(QStringLiteral("h1:kullanici:5")));
        EXPECT_FALSE(sonrasi.contains(QStringLiteral("h1:kullanici:5:sayac")));
        // take also removes the entry from the copy of the store, so the entries that are meant to
        // differ are out of the way before the final comparison.
        EXPECT_EQ(sonrasi.take(QStringLiteral("h1:kullanicilar")), QStringLiteral("[6]"));
        const SiraliJson kopyalar =
            SiraliJson::parse(utf8(sonrasi.take(QStringLiteral("h1:profil_anahtari:7:ab"))));
        const SiraliJson eskiKopyalar =
            SiraliJson::parse(utf8(oncesi.value(QStringLiteral("h1:profil_anahtari:7:ab"))));
        // User 6's copy must equal the earlier one, so removing user 5 must not wrap the key
        // again.
        EXPECT_EQ(kopyalar, (SiraliJson{{"6", eskiKopyalar["6"]}}));
        // Drops the vault, the index and the shared profile key from the old state. What is left,
        // including user 6's vault and the 9:cd key, must match the new state entry by entry.
        auto beklenen = oncesi;
        for (const char* a : {"h1:kullanici:5", "h1:kullanicilar", "h1:profil_anahtari:7:ab"})
            beklenen.remove(QString::fromLatin1(a));
        EXPECT_EQ(sonrasi, beklenen);
        EXPECT_EQ(bekle(o.kasalar->liste()).size(), 1);

        // Kasası olmayan kullanıcı: sayılmadan, beklemesiz başarısız.
        const KasaSonucu yok = o.ac(5);
        EXPECT_FALSE(yok.kasa);
        EXPECT_FALSE(yok.bekle);
        EXPECT_FALSE(yok.silindi);
        // A counter created for a missing vault would leave an entry behind for a user who no
        // longer exists.
        EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h1:kullanici:5:sayac")));
    }
}

TEST(KullaniciKasasi, GeriAlinanSaatKilidiKisaltmaz) {
    KasaOrtami o;
    o.kur(5);
    // Five mistakes at 09:00:00 lock the vault until 09:00:30.
    for (int i = 0; i < 5; ++i) o.ac(5, QStringLiteral("111111"));
    const An kilitAni = *o.saat.an;
    // No attempt is made at 09:00:05, so the vault never sees that moment. The next attempt
    // happens at 08:00:05, before the last time it recorded.
    o.saat.ilerlet(seconds{5});
    o.saat.ilerlet(-hours{1});
    const KasaSonucu s = o.ac(5);
    EXPECT_FALSE(s.kasa);
    EXPECT_EQ(s.bekle, seconds{30});  // en geç görülen an (kilitAni) ölçü alınır
    EXPECT_EQ(o.sayac(5), (Sayac{5, kilitAni + seconds{30}, kilitAni}));
    // Moves from 08:00:05 to 09:00:35, past the stored lock end of 09:00:30, so the correct PIN
    // works again.
    o.saat.ilerlet(hours{1} + seconds{30});
    EXPECT_TRUE(o.ac(5).kasa);
}

TEST(KullaniciKasasi, AltiHaneOlmayanPinHicAcmazVeYanlisSayilir) {
    KasaOrtami o;
    o.kur(5);
    // Covers too short, too long, a letter, a trailing space, nothing at all, and six Arabic-Indic
    // digits. The last one would pass a check that accepts any Unicode digit, so just ASCII 0-9
    // may count.
    const char* tablo[] = {"48291", "4829160", "48291a", "48291 ", "", "٤٨٢٩١٦"};
    qint64 n = 0;
    for (const char* pin : tablo) {
        const KasaSonucu s = o.ac(5, QString::fromUtf8(pin));
        EXPECT_FALSE(s.kasa) << pin;
        EXPECT_EQ(o.sayac(5).yanlis, ++n) << pin;
        // The fifth entry starts a lock. Without advancing the clock, the sixth would be turned
        // away before being counted and the expected 6 would not be reached.
        if (s.bekle) o.saat.ilerlet(*s.bekle);
    }
    for (const char* pin : tablo) EXPECT_FALSE(KullaniciKasasi::gecerliMi(QString::fromUtf8(pin)));
    EXPECT_TRUE(KullaniciKasasi::gecerliMi(kPin));

    try {
        bekle(o.kasalar->kur(ornekKayit(8), QStringLiteral("1234"), ornekImza(8), {}));
        FAIL() << "hata bekleniyordu";
    } catch (const ArgumanHatasi& h) {
        EXPECT_EQ(h.ad(), QStringLiteral("pin"));
        // The error carries a mask instead of the rejected PIN, so a logged exception does not
        // reveal what was typed.
        EXPECT_EQ(h.deger().toString(), QStringLiteral("******"));
        EXPECT_EQ(h.mesaj(), QStringLiteral("PIN 6 rakam olmalı."));
    }
    EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h1:kullanici:8")));
}

TEST(KullaniciKasasi, AyniKullanicininDenemeleriSiraylaCalisir) {
    KasaOrtami o;
    o.kur(5);
    o.kur(6);
    // Her depo işlemi olay döngüsüne döner: sırasız iki deneme aynı sayacı okurdu.
    o.platform->bekleme = [] { return gercekBekle(milliseconds{1}); };
    // baslat lets the attempts run side by side, and they are awaited only after the third has
    // started. User 6 is included to show that another user's attempt also completes meanwhile.
    auto birinci = baslat(o.kasalar->ac(5, QStringLiteral("000000")));
    auto ikinci = baslat(o.kasalar->ac(5, QStringLiteral("000000")));
    auto baskasi = baslat(o.kasalar->ac(6, kPin));
    ASSERT_TRUE(birinci->bekle());
    ASSERT_TRUE(ikinci->bekle());
    ASSERT_TRUE(baskasi->bekle());
    // If both attempts had read the counter at 0, both would have written 1. A total of 2 shows
    // that the second waited for the first to store its result.
    EXPECT_EQ(o.sayac(5).yanlis, 2);
    EXPECT_TRUE(baskasi->deger->kasa);
    // Hata veren deneme sıradakini durdurmaz.
    o.platform->hataVer = [](const QString& islem, const QString& anahtar) {
        return islem == u"oku" && anahtar == u"h1:kullanici:5";
    };
    auto hatali = baslat(o.kasalar->ac(5, QStringLiteral("000000")));
    auto sonraki = baslat(o.kasalar->ac(5, QStringLiteral("000000")));
    ASSERT_TRUE(hatali->bekle());
    ASSERT_TRUE(sonraki->bekle());
    // Both fail with their own error. The second one reaching its read at all shows that the
    // failure of the first released the queue.
    EXPECT_TRUE(hatali->hata);
    EXPECT_TRUE(sonraki->hata);
    o.platform->hataVer = {};
    // Even if both failing attempts had been counted, the total would be 4, one short of the fifth
    // mistake that locks, so the correct PIN opens at once.
    EXPECT_TRUE(bekle(o.kasalar->ac(5, kPin)).kasa);
}

TEST(KullaniciKasasi, BozulanSariliHicAcilmazVeHerDenemeSayilir) {
    KasaOrtami o;
    o.kur(5);
    SiraliJson kasa = depoJson(*o.platform, QStringLiteral("h1:kullanici:5"));
    QByteArray sarili = b64(kasa, "sarili");
    // Byte 20 lies past the 12-byte nonce, inside the encrypted part. Flipping a single bit is
    // enough for the GCM tag check to fail.
    sarili[20] = char(sarili[20] ^ 0x01);
    kasa["sarili"] = sarili.toBase64().toStdString();
    o.yaz(QStringLiteral("kullanici:5"), jsonMetni(kasa));
    // The PIN is correct here, yet each attempt counts: a failed tag looks the same whether the
    // key or the data is wrong.
    for (qint64 n = 1; n <= 3; ++n) {
        EXPECT_FALSE(o.ac(5).kasa);
        EXPECT_EQ(o.sayac(5).yanlis, n);
    }
    // Okunamayan kasa nesnesi ise sayılmaz.
    o.yaz(QStringLiteral("kullanici:5"), QStringLiteral("[]"));
    EXPECT_FALSE(o.ac(5).kasa);
    EXPECT_EQ(o.sayac(5).yanlis, 3);
}

TEST(KullaniciKasasi, PinDegistirmeAyniSirlariYeniPinleSarar) {
    KasaOrtami o;
    o.kur(5);
    const SiraliJson once = depoJson(*o.platform, QStringLiteral("h1:kullanici:5"));

    // The old PIN goes through the same attempt counting as an opening, so changing the PIN offers
    // no uncounted way to guess it. The exception carries the result of that attempt.
    try {
        bekle(o.kasalar->pinDegistir(5, QStringLiteral("000000"), QStringLiteral("135790")));
        FAIL() << "hata bekleniyordu";
    } catch (const KasaAcilamadi& h) {
        EXPECT_FALSE(h.sonuc().kasa);
        EXPECT_EQ(h.metin(), QStringLiteral("KasaAcilamadi(bekle: null, silindi: false)"));
    }
    EXPECT_EQ(o.sayac(5).yanlis, 1);
    try {
        bekle(o.kasalar->pinDegistir(5, kPin, QStringLiteral("13579")));
        FAIL() << "hata bekleniyordu";
    } catch (const ArgumanHatasi& h) {
        EXPECT_EQ(h.ad(), QStringLiteral("yeni"));
        EXPECT_EQ(h.deger().toString(), QStringLiteral("******"));
    }
    EXPECT_EQ(o.sayac(5).yanlis, 1);  // yeni PIN geçersizse deneme yapılmaz

    bekle(o.kasalar->pinDegistir(5, kPin, QStringLiteral("135790")));
    const SiraliJson sonra = depoJson(*o.platform, QStringLiteral("h1:kullanici:5"));
    // A new salt and a new wrapping are expected, but the profile key pair stays the same, so its
    // public half in the clear must not change.
    EXPECT_NE(sonra["tuz"], once["tuz"]);
    EXPECT_NE(sonra["sarili"], once["sarili"]);
    EXPECT_EQ(sonra["profil_acik"], once["profil_acik"]);
    EXPECT_EQ(anahtarSirasi(sonra), anahtarSirasi(once));
    // The old PIN is now just a wrong PIN and adds a mistake; the successful opening after it
    // resets the counter to 0.
    EXPECT_FALSE(o.ac(5).kasa);
    const KasaSonucu yeni = o.ac(5, QStringLiteral("135790"));
    ASSERT_TRUE(yeni.kasa);
    EXPECT_EQ(yeni.kasa->belirtec(), QStringLiteral("belirtec-5"));
    EXPECT_EQ(yeni.kasa->imzaAnahtari().acikAnahtar(), ornekImza(5).acikAnahtar());

    // Kilitliyken değiştirme beklemeyi taşır.
    for (int i = 0; i < 5; ++i) o.ac(5, QStringLiteral("000000"));
    try {
        bekle(o.kasalar->pinDegistir(5, QStringLiteral("135790"), kPin));
        FAIL() << "hata bekleniyordu";
    } catch (const KasaAcilamadi& h) {
        EXPECT_EQ(h.sonuc().bekle, seconds{30});
        EXPECT_EQ(h.metin(), QStringLiteral("KasaAcilamadi(bekle: 30 sn, silindi: false)"));
    }
}

TEST(KullaniciKasasi, DuzAlanlarHosgoruluOkunurVeGuncellenir) {
    KasaOrtami o;
    // The index is read leniently: 6.9 is cut down to 6, and 8 has no vault entry, so it is
    // skipped. With 7 unreadable as well, two records remain.
    o.yaz(QStringLiteral("kullanicilar"), QStringLiteral("[5, 6.9, 7, 8]"));
    // In the profile map the non-numeric key x is dropped and the number 12 becomes the text 12.
    // The date 12:00 at +03:00 is 09:00 UTC, the clock's starting instant.
    o.yaz(QStringLiteral("kullanici:5"),
          QStringLiteral(R"({"ad":"Ali","rol":"yonetici","profil":{"7":"ab","x":"yy","9":12},)"
                         R"("offline_until":"2024-05-01T12:00:00+03:00","ek":1})"));
    // Fields of the wrong type, a missing role and an unreadable date fall back to defaults
    // instead of rejecting the record, so the result equals a record with just its id set.
    o.yaz(QStringLiteral("kullanici:6"),
          QStringLiteral(R"({"ad":3,"profil":[1],"offline_until":"yarın"})"));
    o.yaz(QStringLiteral("kullanici:7"), QStringLiteral("bozuk"));  // okunamaz: atlanır
    const QList<KasaKaydi> liste = bekle(o.kasalar->liste());
    ASSERT_EQ(liste.size(), 2);
    KasaKaydi ali;
    ali.id = 5;
    ali.ad = QStringLiteral("Ali");
    ali.rol = QStringLiteral("yonetici");
    ali.profil = {{7, QStringLiteral("ab")}, {9, QStringLiteral("12")}};
    ali.offlineUntil = *o.saat.an;
    EXPECT_EQ(liste[0], ali);
    KasaKaydi bos;
    bos.id = 6;
    EXPECT_EQ(liste[1], bos);

    // Güncelleme düz alanları yerinde yazar, öbür anahtarlara dokunmaz.
    KasaKaydi yeni = ali;
    yeni.ad = QStringLiteral("Ali Veli");
    yeni.profil = {{3, QStringLiteral("zz")}};
    yeni.offlineUntil.reset();
    bekle(o.kasalar->bilgiGuncelle(yeni));
    // Comparing the exact text also checks order: the unknown field ek survives in its place, the
    // profile map is replaced rather than merged, and a cleared date is written as null.
    EXPECT_EQ(o.deger(QStringLiteral("kullanici:5")),
              QStringLiteral(R"({"ad":"Ali Veli","rol":"yonetici","profil":{"3":"zz"},)"
                             R"("offline_until":null,"ek":1})"));
    // Kasası olmayan kullanıcı için hiçbir şey yazılmaz.
    const auto oncesi = o.platform->veri;
    bekle(o.kasalar->bilgiGuncelle(ornekKayit(9)));
    EXPECT_EQ(o.platform->veri, oncesi);

    // Dizinde metin öğe varsa dizin boş okunur.
    o.yaz(QStringLiteral("kullanicilar"), QStringLiteral(R"([5,"6"])"));
    // Unlike the fractional number above, one text item discards the whole index, including the
    // valid 5.
    EXPECT_TRUE(bekle(o.kasalar->liste()).isEmpty());
}

TEST(KullaniciKasasi, AcikKasaKapanincaErisilemez) {
    KasaOrtami o;
    o.kur(5);
    const auto kasa = o.ac(5).kasa;
    ASSERT_TRUE(kasa);
    EXPECT_FALSE(kasa->kapali());
    // Closing must cut off access through existing pointers too, since callers may still hold the
    // shared vault object. Each accessor checked below has to throw rather than return old or
    // blank values.
    kasa->kapat();
    EXPECT_TRUE(kasa->kapali());
    EXPECT_THROW(kasa->imzaAnahtari(), DurumHatasi);
    EXPECT_THROW(kasa->profilCifti(), DurumHatasi);
    try {
        kasa->belirtec();
        FAIL() << "hata bekleniyordu";
    } catch (const DurumHatasi& h) {
        EXPECT_EQ(h.mesaj(), QStringLiteral("Kasa kapalı."));
    }
}

TEST(KullaniciKasasi, DepodaAcikBelirtecTohumYaDaProfilAnahtariKalmaz) {
    KasaOrtami o;
    const QString belirtec = QStringLiteral("gizli-belirtec-8e41b7c2");
    const QByteArray tohum(32, '\x5a');
    bekle(o.kasalar->kur(ornekKayit(5), kPin, Ed25519AnahtarCifti::tohumdan(tohum), belirtec));
    o.kur(6);
    const auto kasa = o.ac(5).kasa;
    // Runs the operations that write secret-bearing entries in turn: creation, profile key setup,
    // sharing and PIN change. The scan afterwards covers what they leave in the store.
    const QString profilAnahtari =
        bekle(o.kasalar->profilAnahtariKur(kasa, 7, QStringLiteral("ab")));
    bekle(o.kasalar->profilAnahtarlariniPaylas(kasa));
    bekle(o.kasalar->pinDegistir(5, kPin, QStringLiteral("135790")));

    QStringList sirlar = {belirtec, QStringLiteral("belirtec-6"), profilAnahtari};
    sirlar << acikBicimler(tohum) << acikBicimler(ornekImza(6).tohum());
    sirlar << acikBicimler(kasa->profilCifti().ozelAnahtar());
    // The profile key comes back as URL-safe Base64 text. Decoding it to raw bytes lets the scan
    // look for its hex and standard Base64 forms as well.
    sirlar << acikBicimler(*base64UrlCoz(profilAnahtari));
    EXPECT_EQ(depodaAcik(*o.platform, sirlar), std::nullopt);
    // Tarama gerçekten bulabiliyor.
    o.yaz(QStringLiteral("deneme"), QString::fromLatin1(tohum.toBase64()));
    EXPECT_TRUE(depodaAcik(*o.platform, sirlar));
}

// Değiştirilmiş kasa kaydı: iç içeliği sınırı (256) aşan kayıt okunamaz (listede yok, açılmaz,
// deneme sayılmaz); yazdığımızın (100000) on katını aşan turla yazılmış kasa doğru PIN'le de
// açılmaz (her denemeye dakikalarca işlemci harcatabilirdi).
TEST(KullaniciKasasi, DegistirilmisKayitAcilmaz) {
    KasaOrtami o;
    o.kur(5);
    const QString kayit = o.deger(QStringLiteral("kullanici:5"));
    ASSERT_TRUE(kayit.endsWith(u'}'));
    // Cuts off the closing brace, adds a field with 300 nested arrays and closes the object again.
    // The JSON stays well formed, so the refusal comes from the depth limit and not from a syntax
    // error.
    o.yaz(QStringLiteral("kullanici:5"),
          kayit.chopped(1) +
              QStringLiteral(R"(,"x":%1})").arg(QString(300, u'[') + QString(300, u']')));
    EXPECT_TRUE(bekle(o.kasalar->liste()).isEmpty());
    EXPECT_FALSE(o.ac(5).kasa);
    EXPECT_EQ(o.sayac(5).yanlis, 0);

    // With kTur at 100000 this is 1000001, the first value above the limit, so the test pins the
    // exact boundary.
    constexpr int kFazla = 10 * KullaniciKasasi::kTur + 1;
    auto fazla = KullaniciKasasi::yeni(o.depo, o.saat.saat(), kFazla);
    bekle(fazla->kur(ornekKayit(6), kPin, ornekImza('f'), QStringLiteral("belirtec")));
    // Creation accepts this round count and writes the record; the refusal comes on opening, where
    // the count is read back from the store.
    EXPECT_FALSE(bekle(fazla->ac(6, kPin)).kasa);
    // Aynı kayıt sınırın altındaki turla açılır.
    o.kur(7);
    EXPECT_TRUE(o.ac(7).kasa);
}
