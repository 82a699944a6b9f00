// Profil anahtarları: kopya biçimi (OpenSSL ile açılır), yetki, paylaşma, budama, temizleme ve
// bozuk dizin ya da kopyalar.
#include <gtest/gtest.h>

#include "hata_mesaji.h"
#include "kasa_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Exercises shared per-profile keys through KullaniciKasasi while looking straight at the raw
// store underneath it. Setting up a key writes one record per profile, mapping user ids to that
// user's sealed copy, plus an index of "company:code" entries that sharing and cleanup work from.
// Tests create users with kur, run vault operations, then compare the raw record and index with
// what ac can open. Some tests plant damaged records in platform->veri, which works because the
// vault and the test hold the same store object.
struct ProfilOrtami {
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h2:")};
    // Must stay below platform and depo: members initialise in declaration order, and this one is
    // built from depo, which wraps platform.
    std::shared_ptr<KullaniciKasasi> kasalar = KullaniciKasasi::yeni(depo, gercekSaat, 1);

    // Creates the user and then opens the vault with the same PIN, so the caller gets an open
    // kasa. char(id) keeps only a small number, so test ids should stay small and distinct.
    std::shared_ptr<AcikKasa> kur(qint64 id, QMap<qint64, QString> profil,
                                  QString rol = QStringLiteral("kasiyer")) {
        bekle(kasalar->kur(ornekKayit(id, QStringLiteral("K"), rol, profil), kPin,
                           ornekImza(char(id)), QStringLiteral("b")));
        return bekle(kasalar->ac(id, kPin)).kasa;
    }
    SiraliJson kopyalar(const char* profil) const {
        return depoJson(*platform, QStringLiteral("h2:profil_anahtari:") + QLatin1String(profil));
    }
    QString dizin() const { return platform->veri.value(QStringLiteral("h2:profil_anahtarlari")); }
    // Goes through the real opening path, unlike kopyalar and dizin. nullopt means there was no
    // copy this user could open.
    std::optional<QString> ac(const std::shared_ptr<AcikKasa>& kasa, qint64 firma,
                              const char* kod) {
        return bekle(kasalar->profilAnahtariAc(kasa, firma, QString::fromLatin1(kod)));
    }
};

// A record that is not a JSON object yields an empty list, so comparisons see "no users" instead
// of asking a non-object for its keys.
std::vector<std::string> kullanicilar(const SiraliJson& kopyalar) {
    return kopyalar.is_object() ? anahtarSirasi(kopyalar) : std::vector<std::string>{};
}

}  // namespace

TEST(ProfilAnahtarlari, KopyaOpenSslIleAcilir) {
    ProfilOrtami o;
    const auto kasa = o.kur(5, {{7, QStringLiteral("ab")}});
    const QString anahtar = bekle(o.kasalar->profilAnahtariKur(kasa, 7, QStringLiteral("ab")));
    // 32 bytes make 11 Base64 groups, so 44 characters; the last group holds only two bytes, hence
    // the single '='.
    EXPECT_EQ(anahtar.size(), 44);
    EXPECT_TRUE(anahtar.endsWith(u'='));
    // The key text uses the URL-safe alphabet, while the stored copies below use the standard one.
    // Qt skips characters outside the chosen alphabet by default, so mixing the two could silently
    // shorten the result.
    const QByteArray anahtarBayt =
        QByteArray::fromBase64(anahtar.toLatin1(), QByteArray::Base64UrlEncoding);
    ASSERT_EQ(anahtarBayt.size(), 32);

    EXPECT_EQ(o.dizin(), QStringLiteral(R"(["7:ab"])"));
    const SiraliJson k = o.kopyalar("7:ab");
    const std::string kopyaMetni = k["5"].get<std::string>();
    EXPECT_EQ(kopyaMetni.size(), 124u);
    const QByteArray kopya = QByteArray::fromBase64(QByteArray::fromStdString(kopyaMetni));
    // 32 bytes of ephemeral public key come first. The other 60 are the 32-byte profile key plus
    // 28 bytes, the size of a usual GCM nonce and tag. In Base64 the 92 bytes become 31 groups,
    // the 124 characters checked above.
    ASSERT_EQ(kopya.size(), 92);
    const QByteArray gecici = kopya.left(32);
    const QByteArray ozel = kasa->profilCifti().ozelAnahtar();
    const QByteArray alici = osslAcikAnahtar(EVP_PKEY_X25519, ozel);
    // Rebuilds the wrapping key from the recipient's side: X25519 of the private key with the
    // ephemeral key gives the secret, and the salt is ephemeral key then recipient key, in that
    // order.
    const QByteArray kek = osslHkdf(osslX25519(ozel, gecici), gecici + alici, "lorbek-profil-v1");
    // The associated text names company, code and user id. The next check changes only the user
    // from 5 to 6 and must fail, so a copy cannot be moved to another user's entry.
    EXPECT_EQ(osslGcmCoz(kek, kopya.mid(32), "profil:7:ab:5"), anahtarBayt);
    EXPECT_FALSE(osslGcmCoz(kek, kopya.mid(32), "profil:7:ab:6"));
    // Tuz sırası ters olsaydı açılmazdı.
    EXPECT_FALSE(osslGcmCoz(osslHkdf(osslX25519(ozel, gecici), alici + gecici, "lorbek-profil-v1"),
                            kopya.mid(32), "profil:7:ab:5"));

    EXPECT_EQ(o.ac(kasa, 7, "ab"), anahtar);
    EXPECT_EQ(o.ac(kasa, 7, "cd"), std::nullopt);
}

TEST(ProfilAnahtarlari, YetkiKendiProfiliYaDaYoneticiRolu) {
    const KasaKaydi kasiyer =
        ornekKayit(1, {}, QStringLiteral("kasiyer"), {{7, QStringLiteral("ab")}});
    const KasaKaydi yonetici = ornekKayit(2, {}, QStringLiteral("yonetici"), {});
    const KasaKaydi buyuk = ornekKayit(3, {}, QStringLiteral("Yonetici"), {});
    struct Ornek {
        const KasaKaydi* kayit;
        qint64 firma;
        const char* kod;
        bool yetkili;
    };
    // A cashier needs both company and code to match: {7: ab} gives no right to 7:cd or 8:ab. The
    // role "yonetici" suffices without any profile, but it is compared case-sensitively, so
    // "Yonetici" gets nothing.
    const Ornek tablo[] = {{&kasiyer, 7, "ab", true},
                           {&kasiyer, 7, "cd", false},
                           {&kasiyer, 8, "ab", false},
                           {&yonetici, 9, "zz", true},
                           {&buyuk, 7, "ab", false}};
    for (const auto& t : tablo) {
        EXPECT_EQ(KullaniciKasasi::profilYetkisi(*t.kayit, t.firma, QString::fromLatin1(t.kod)),
                  t.yetkili)
            << t.kayit->rol.toStdString() << ' ' << t.firma << t.kod;
    }
    EXPECT_EQ(KullaniciKasasi::profilKaydi(12, QStringLiteral("f0")),
              QStringLiteral("profil_anahtari:12:f0"));
}

TEST(ProfilAnahtarlari, KurmaYetkililereSararVePaylasmaEksikleriTamamlar) {
    ProfilOrtami o;
    const auto a = o.kur(1, {{7, QStringLiteral("ab")}});
    const auto b = o.kur(2, {{7, QStringLiteral("cd")}});
    const QString ab = bekle(o.kasalar->profilAnahtariKur(a, 7, QStringLiteral("ab")));
    const QString cd = bekle(o.kasalar->profilAnahtariKur(b, 7, QStringLiteral("cd")));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1"}));

    // Sonradan eklenen yönetici ve aynı profildeki kasiyer, anahtarı tutan birinin
    // paylaşmasıyla kopya alır; yetkisiz olan almaz.
    const auto y = o.kur(3, {}, QStringLiteral("yonetici"));
    const auto c = o.kur(4, {{7, QStringLiteral("ab")}});
    bekle(o.kasalar->profilAnahtarlariniPaylas(y));  // yöneticinin henüz kopyası yok: bir şey olmaz
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1"}));
    bekle(o.kasalar->profilAnahtarlariniPaylas(a));
    // Sharing hands out only keys the sharer can open: user 1 holds 7:ab, so 3 and 4 gain that
    // copy while 7:cd stays with user 2 until b shares.
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:cd")), (std::vector<std::string>{"2"}));
    bekle(o.kasalar->profilAnahtarlariniPaylas(b));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:cd")), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(o.ac(y, 7, "ab"), ab);
    EXPECT_EQ(o.ac(y, 7, "cd"), cd);
    EXPECT_EQ(o.ac(c, 7, "ab"), ab);
    EXPECT_EQ(o.ac(c, 7, "cd"), std::nullopt);

    // Yeniden kurma bütün kopyaları yenisiyle değiştirir.
    const QString yeni = bekle(o.kasalar->profilAnahtariKur(c, 7, QStringLiteral("ab")));
    EXPECT_NE(yeni, ab);
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1", "3", "4"}));
    // The vault opened before the key was replaced still reads the new key, because a's new copy
    // is sealed to the same key pair. The index also gains no duplicate entry.
    EXPECT_EQ(o.ac(a, 7, "ab"), yeni);
    EXPECT_EQ(o.dizin(), QStringLiteral(R"(["7:ab","7:cd"])"));
}

TEST(ProfilAnahtarlari, ProfiliDegisenKullaniciEskiKopyasiniKaybederYoneticiKaybetmez) {
    ProfilOrtami o;
    const auto a = o.kur(1, {{7, QStringLiteral("ab")}});
    o.kur(2, {{7, QStringLiteral("ab")}});
    o.kur(3, {{7, QStringLiteral("ab")}}, QStringLiteral("yonetici"));
    bekle(o.kasalar->profilAnahtariKur(a, 7, QStringLiteral("ab")));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1", "2", "3"}));
    // Updating a user's record also prunes copies the new record no longer entitles them to. Users
    // 2 and 3 both move from ab to cd, but 3 keeps the 7:ab copy through the role.
    bekle(o.kasalar->bilgiGuncelle(
        ornekKayit(2, {}, QStringLiteral("kasiyer"), {{7, QStringLiteral("cd")}})));
    bekle(o.kasalar->bilgiGuncelle(
        ornekKayit(3, {}, QStringLiteral("yonetici"), {{7, QStringLiteral("cd")}})));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1", "3"}));
}

TEST(ProfilAnahtarlari, SonKopyaninSahibiSilininceProfilAnahtariVeDizinGirdisiGider) {
    ProfilOrtami o;
    const auto a = o.kur(1, {{7, QStringLiteral("ab")}, {8, QStringLiteral("x")}});
    o.kur(2, {{7, QStringLiteral("ab")}});
    bekle(o.kasalar->profilAnahtariKur(a, 7, QStringLiteral("ab")));
    bekle(o.kasalar->profilAnahtariKur(a, 8, QStringLiteral("x")));
    // User 1 held the only copy of 8:x, so that record and its index entry go too; 7:ab survives
    // because user 2 still has a copy.
    bekle(o.kasalar->sil(1));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h2:profil_anahtari:8:x")));
    EXPECT_EQ(o.dizin(), QStringLiteral(R"(["7:ab"])"));
    bekle(o.kasalar->sil(2));
    EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h2:profil_anahtari:7:ab")));
    // The emptied index stays in the store as an empty array rather than being removed.
    EXPECT_EQ(o.dizin(), QStringLiteral("[]"));
}

TEST(ProfilAnahtarlari, TemizlemeTutulanlarDisindakileriSilerBozukDizinOgeleriniYokSayar) {
    ProfilOrtami o;
    const auto a =
        o.kur(1, {{7, QStringLiteral("ab")}, {8, QStringLiteral("x")}}, QStringLiteral("yonetici"));
    bekle(o.kasalar->profilAnahtariKur(a, 7, QStringLiteral("ab")));
    bekle(o.kasalar->profilAnahtariKur(a, 8, QStringLiteral("x")));
    // Tam bir ":" içermeyen ya da şirket kimliği tamsayı olmayan öğeler hiçbir işlemde yoktur.
    o.platform->veri.insert(QStringLiteral("h2:profil_anahtarlari"),
                            QStringLiteral(R"(["7:ab","7:ab:c","x:ab",5,"8:x"])"));
    // Gives the malformed index entry a real record, so that its survival after cleanup shows such
    // entries are never acted on.
    o.platform->veri.insert(QStringLiteral("h2:profil_anahtari:7:ab:c"), QStringLiteral("{}"));
    o.kur(2, {{8, QStringLiteral("x")}});
    bekle(o.kasalar->profilAnahtarlariniPaylas(a));
    EXPECT_EQ(kullanicilar(o.kopyalar("8:x")), (std::vector<std::string>{"1", "2"}));

    // The argument lists the profiles to keep, not those to delete. The index is rewritten with
    // just the valid entries kept, which also drops the malformed ones.
    bekle(o.kasalar->profilAnahtarlariniTemizle({QStringLiteral("8:x")}));
    EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h2:profil_anahtari:7:ab")));
    EXPECT_TRUE(o.platform->veri.contains(QStringLiteral("h2:profil_anahtari:8:x")));
    EXPECT_TRUE(o.platform->veri.contains(QStringLiteral("h2:profil_anahtari:7:ab:c")));
    EXPECT_EQ(o.dizin(), QStringLiteral(R"(["8:x"])"));
    bekle(o.kasalar->profilAnahtarlariniSil());
    EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h2:profil_anahtari:8:x")));
    EXPECT_EQ(o.dizin(), QStringLiteral("[]"));

    // Okunamayan dizin ve kopyalar boş sayılır.
    o.platform->veri.insert(QStringLiteral("h2:profil_anahtarlari"), QStringLiteral("{"));
    bekle(o.kasalar->profilAnahtarlariniPaylas(a));
    o.platform->veri.insert(QStringLiteral("h2:profil_anahtari:7:ab"), QStringLiteral("[1]"));
    // "[1]" parses as JSON but is not an object, so it holds no copy for anyone and opening gives
    // nullopt rather than an error.
    EXPECT_EQ(o.ac(a, 7, "ab"), std::nullopt);
}

TEST(ProfilAnahtarlari, BozukKopyaAcilmazKullanilamayanAcikAnahtaraKopyaYapilmaz) {
    ProfilOrtami o;
    const auto a = o.kur(1, {{7, QStringLiteral("ab")}});
    o.kur(2, {{7, QStringLiteral("ab")}});
    o.kur(3, {{7, QStringLiteral("ab")}});
    // 2'nin açık anahtarı bozuk: yalnız o kopya almaz.
    SiraliJson kasa2 = depoJson(*o.platform, QStringLiteral("h2:kullanici:2"));
    // "AAAA" decodes to three bytes, while an X25519 public key needs 32. This has to be stored
    // before the key is set up, since sealing reads the recipients' public keys from their
    // records.
    kasa2["profil_acik"] = "AAAA";
    o.platform->veri.insert(QStringLiteral("h2:kullanici:2"), jsonMetni(kasa2));
    bekle(o.kasalar->profilAnahtariKur(a, 7, QStringLiteral("ab")));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1", "3"}));

    // Bir baytı değişen kopya açılmaz; paylaşma da o profili atlar.
    SiraliJson k = o.kopyalar("7:ab");
    QByteArray kopya = QByteArray::fromBase64(QByteArray::fromStdString(k["1"].get<std::string>()));
    // Byte 50 lies past the 32-byte ephemeral key, inside the GCM part, so flipping one bit makes
    // authentication fail.
    kopya[50] = char(kopya[50] ^ 0x80);
    k["1"] = kopya.toBase64().toStdString();
    // Leaves user 3 entitled but without a copy. Sharing would normally restore it, so its absence
    // afterwards shows that a profile the sharer cannot open is skipped.
    k.erase("3");
    o.platform->veri.insert(QStringLiteral("h2:profil_anahtari:7:ab"), jsonMetni(k));
    EXPECT_EQ(o.ac(a, 7, "ab"), std::nullopt);
    bekle(o.kasalar->profilAnahtarlariniPaylas(a));
    EXPECT_EQ(kullanicilar(o.kopyalar("7:ab")), (std::vector<std::string>{"1"}));
}

TEST(ProfilAnahtarlari, KapaliKasaIleHicbirIslemYapilmaz) {
    ProfilOrtami o;
    const auto a = o.kur(1, {{7, QStringLiteral("ab")}});
    a->kapat();
    const QString beklenen = QStringLiteral("Kasa kapalı.");
    EXPECT_EQ(hataMesaji<DurumHatasi>(
                  [&] { bekle(o.kasalar->profilAnahtariKur(a, 7, QStringLiteral("ab"))); }),
              beklenen);
    // A closed vault raises an error even here, which keeps it distinct from the nullopt returned
    // for a missing copy.
    EXPECT_EQ(hataMesaji<DurumHatasi>(
                  [&] { bekle(o.kasalar->profilAnahtariAc(a, 7, QStringLiteral("ab"))); }),
              beklenen);
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.kasalar->profilAnahtarlariniPaylas(a)); }),
              beklenen);
    // The refused setup must leave no trace: not even an empty index is written.
    EXPECT_FALSE(o.platform->veri.contains(QStringLiteral("h2:profil_anahtarlari")));
}
