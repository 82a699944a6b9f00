// Hesaba göre önekli güvenli depo: anahtarlar, ilk kullanımda üretilen sırlar, cihaz kaydı, silme.
#include <gtest/gtest.h>

#include "kripto.h"
#include "sanal_zaman.h"
#include "veri/anahtar_deposu.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Member order matters: kok is built from platform, so platform must be declared first. Tests read
// and change platform->veri directly to see the raw keys behind the store.
class AnahtarDeposuTesti : public ::testing::Test {
  protected:
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu kok{platform};
};

}  // namespace

TEST_F(AnahtarDeposuTesti, OnekliAnahtarlar) {
    platform->veri = {{"belirtec", "kok"}, {"h2:belirtec", "iki"}};
    // A sub-store puts its prefix before each key, so belirtec becomes h2:belirtec. The account
    // number is read from the same prefix; the root store has none and counts as account 0.
    const AnahtarDeposu hesap2 = kok.altDepo(QStringLiteral("h2:"));
    EXPECT_EQ(hesap2.hesapNo(), 2);
    EXPECT_EQ(kok.hesapNo(), 0);
    EXPECT_EQ(bekle(hesap2.belirtec()), "iki");
    EXPECT_EQ(bekle(kok.belirtec()), "kok");
    bekle(hesap2.belirteciYaz(QStringLiteral("yeni")));
    bekle(hesap2.yaz(QStringLiteral("x"), QStringLiteral("1")));
    EXPECT_EQ(platform->veri.value("h2:belirtec"), "yeni");
    EXPECT_EQ(platform->veri.value("h2:x"), "1");
    bekle(hesap2.kaldir(QStringLiteral("x")));
    EXPECT_FALSE(platform->veri.contains("h2:x"));
    EXPECT_EQ(bekle(hesap2.oku(QStringLiteral("x"))), std::nullopt);
}

TEST_F(AnahtarDeposuTesti, OnekBicimi) {
    // The empty prefix is the root store, and h0: is accepted as well although the root also
    // reports account 0.
    for (const char* gecerli : {"", "h12:", "h0:"}) {
        EXPECT_NO_THROW(AnahtarDeposu(platform, QString::fromLatin1(gecerli))) << gecerli;
    }
    EXPECT_EQ(AnahtarDeposu(platform, QStringLiteral("h12:")).hesapNo(), 12);
    // Each entry breaks one part of the form: wrong letter, no digit, no colon, no letter, upper
    // case, and a digit outside ASCII. The last one shows that a Unicode digit test would be too
    // wide.
    for (const char* gecersiz : {"x1:", "h:", "h1", "1:", "H1:", "h١:"}) {
        try {
            AnahtarDeposu(platform, QString::fromUtf8(gecersiz));
            ADD_FAILURE() << gecersiz;
        } catch (const ArgumanHatasi& h) {
            EXPECT_EQ(h.mesaj(), "Biçim h{n}: olmalı.");
            EXPECT_EQ(h.ad(), "onEk");
            EXPECT_EQ(h.deger().toString(), QString::fromUtf8(gecersiz));
        }
    }
}

TEST_F(AnahtarDeposuTesti, SirlarIlkKullanimdaUretilirSonraAyniKalir) {
    const AnahtarDeposu hesap = kok.altDepo(QStringLiteral("h3:"));
    const QString vt = bekle(hesap.veritabaniAnahtari());
    // 32 bytes are ten groups of three plus two left over, which makes 11 blocks of 4 characters:
    // 44 in total, with exactly one = as padding.
    EXPECT_EQ(vt.size(), 44);
    EXPECT_TRUE(vt.endsWith(u'=') && !vt.endsWith(QStringLiteral("==")));
    EXPECT_EQ(base64UrlCoz(vt)->size(), 32);
    EXPECT_EQ(platform->veri.value("h3:vt_anahtari"), vt);
    EXPECT_EQ(bekle(hesap.veritabaniAnahtari()), vt);

    const QString sir = bekle(hesap.cihazSirri());
    EXPECT_EQ(sir.size(), 44);
    EXPECT_NE(sir, vt);
    EXPECT_EQ(platform->veri.value("h3:cihaz_sirri"), sir);
    EXPECT_EQ(bekle(hesap.cihazSirri()), sir);
    EXPECT_NE(bekle(kok.veritabaniAnahtari()), vt);
    // The three writes are the database key and device secret of h3 and the database key of the
    // root. The repeated reads added none, so an existing secret is returned and not produced
    // again.
    EXPECT_EQ(platform->islemler.filter(QStringLiteral("yaz")).size(), 3);
}

TEST_F(AnahtarDeposuTesti, OkunamayanDepoyaYeniSirYazilmaz) {
    // A failed read is not the same as a missing key. Treating it as missing would write a new
    // secret over one that is still stored but cannot be read at the moment.
    platform->hataVer = [](const QString& islem, const QString&) { return islem == "oku"; };
    EXPECT_THROW(bekle(kok.veritabaniAnahtari()), PlatformHatasi);
    EXPECT_THROW(bekle(kok.cihazSirri()), PlatformHatasi);
    EXPECT_TRUE(platform->islemler.filter(QStringLiteral("yaz")).isEmpty());
}

TEST_F(AnahtarDeposuTesti, CihazKaydi) {
    struct Durum {
        // Empty means the key is absent from the store, as opposed to present with unusable text.
        // Both must read as an empty object.
        std::optional<QString> kayitli;
        QString beklenen;
    };
    const Durum durumlar[] = {
        {std::nullopt, "{}"},
        {"[]", "{}"},
        {"{bozuk", "{}"},
        {"42", "{}"},
        {R"({"z":1,"a":{"b":[true]}})", R"({"z":1,"a":{"b":[true]}})"},
        // İç içeliği sınırı (256) aşan kayıt okunamaz: içindeki yazıcı ayarı da.
        {QStringLiteral(R"({"yazici":{"tur":"ag","adres":%1}})")
             .arg(QString(300, u'[') + QString(300, u']')),
         "{}"},
    };
    for (const auto& d : durumlar) {
        platform->veri.remove("cihaz");
        if (d.kayitli) platform->veri.insert("cihaz", *d.kayitli);
        // Comparing the text also checks member order: z stays before a, so the record is not
        // sorted on the way through.
        EXPECT_EQ(jsonMetni(bekle(kok.cihaz())), d.beklenen);
    }
    SiraliJson kayit;
    kayit["etkin_firma"] = 7;
    kayit["device_uuid"] = "d";
    bekle(kok.altDepo(QStringLiteral("h1:")).cihazYaz(kayit));
    EXPECT_EQ(platform->veri.value("h1:cihaz"), R"({"etkin_firma":7,"device_uuid":"d"})");
    // The record must be an object; an array is refused instead of being stored and later read
    // back as an empty object.
    EXPECT_THROW(bekle(kok.cihazYaz(SiraliJson::array())), ArgumanHatasi);
}

TEST_F(AnahtarDeposuTesti, HesapSilme) {
    // Holds lookalike keys on purpose: h12:belirtec must survive deleting h2:, and hx starts like
    // a prefix but has no number and colon, so it belongs to the root. The account list, the
    // active account and the last update check are not expected to be deleted in any case.
    const QMap<QString, QString> hepsi = {
        {"hesaplar", ""},      {"etkin_hesap", "2"},    {"guncelleme_son_denetim", "t"},
        {"pin", "p"},          {"pin_sayac", "0"},      {"pin_biyometri", "1"},
        {"belirtec", "b0"},    {"vt_anahtari", "k0"},   {"kullanici:5", "v"},
        {"h2:belirtec", "b2"}, {"h2:cihaz", "{}"},      {"h2:kullanici:1:sayac", "{}"},
        {"h3:belirtec", "b3"}, {"h12:belirtec", "b12"}, {"hx", "?"},
    };
    // The PIN keys are shared by the accounts and carry no prefix. They may go only with the last
    // account, so deleting the root while another account remains has to leave them although they
    // look like root keys.
    const QStringList pinler = {"pin", "pin_biyometri", "pin_sayac"};
    const QStringList hesap0 = {"belirtec", "hx", "kullanici:5", "vt_anahtari"};
    const QStringList hesap2 = {"h2:belirtec", "h2:cihaz", "h2:kullanici:1:sayac"};
    struct Durum {
        const char* ad;
        const char* onEk;
        std::optional<QString> hesaplar;
        QStringList silinen;
    };
    // For h2: the PIN goes only if the list is readable and each id in it is 2. [{"id":2.0}]
    // qualifies, whereas "2" as text, a bare 2 in the array, or an id too large for an integer
    // counts as doubt and keeps the PIN. A missing list keeps it for h2: but not for the root.
    const Durum durumlar[] = {
        {"2, başka hesap var", "h2:", R"([{"id":0},{"id":2}])", hesap2},
        {"2, son hesap", "h2:", R"([{"id":2,"ad":"Dükkân"}])", hesap2 + pinler},
        {"2, okunamayan liste", "h2:", "bozuk", hesap2},
        {"2, liste değil", "h2:", R"({"id":2})", hesap2},
        {"2, sayı olmayan id", "h2:", R"([{"id":"2"}])", hesap2},
        {"2, nesne olmayan öğe", "h2:", R"([{"id":2},2])", hesap2},
        {"2, ondalıklı id", "h2:", R"([{"id":2.0}])", hesap2 + pinler},
        {"2, tamsayıya sığmayan id", "h2:", R"([{"id":2},{"id":1e300}])", hesap2},
        {"2, 2^64-1 id (eksiye dönmez)", "h2:", R"([{"id":2},{"id":18446744073709551615}])",
         hesap2},
        {"2, liste yok", "h2:", std::nullopt, hesap2},
        {"kök, liste yok", "", std::nullopt, hesap0 + pinler},
        {"kök, son hesap", "", R"([{"id":0}])", hesap0 + pinler},
        {"kök, başka hesap var", "", R"([{"id":0},{"id":3}])", hesap0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        platform->veri = hepsi;
        if (d.hesaplar) {
            platform->veri.insert("hesaplar", *d.hesaplar);
        } else {
            platform->veri.remove("hesaplar");
        }
        bekle(kok.altDepo(QString::fromLatin1(d.onEk)).hepsiniSil());
        QStringList silinen;
        // QMap iterates in key order, so silinen comes out sorted and the expected list is sorted
        // to match. The account list is skipped because the setup may have removed it itself; it
        // gets its own check below.
        for (auto it = hepsi.keyBegin(); it != hepsi.keyEnd(); ++it) {
            if (!platform->veri.contains(*it) && *it != "hesaplar") silinen << *it;
        }
        QStringList beklenen = d.silinen;
        beklenen.sort();
        EXPECT_EQ(silinen, beklenen);
        EXPECT_EQ(platform->veri.contains("hesaplar"), d.hesaplar.has_value());
    }
}

// Silme ilk hatada durur; silinmeden önce alınan kopya hesabı geri getirir: silinenler yazılır,
// sonradan eklenen silinir, başka hesabın ve kökün anahtarlarına dokunulmaz.
TEST_F(AnahtarDeposuTesti, YaridaKalanSilmeKopyadanGeriYuklenir) {
    platform->veri = {
        {"h2:a", "1"}, {"h2:b", "2"}, {"h2:c", "3"}, {"h3:a", "9"}, {"hesaplar", "[]"}};
    const QMap<QString, QString> once = platform->veri;
    const AnahtarDeposu depo = kok.altDepo(QStringLiteral("h2:"));
    const QMap<QString, QString> kopya = bekle(depo.hesabinAnahtarlari());
    EXPECT_EQ(kopya, (QMap<QString, QString>{{"h2:a", "1"}, {"h2:b", "2"}, {"h2:c", "3"}}));
    bool hata = true;
    // hata is captured by reference so the same hook can be switched off later. Keys are deleted
    // in order: h2:a is gone when h2:b fails, and h2:c is not tried.
    platform->hataVer = [&hata](const QString& islem, const QString& anahtar) {
        return hata && islem == "sil" && anahtar == "h2:b";
    };
    EXPECT_THROW(bekle(depo.hepsiniSil()), PlatformHatasi);
    EXPECT_EQ(platform->veri.keys(), QStringList({"h2:b", "h2:c", "h3:a", "hesaplar"}));

    hata = false;
    // A key absent from the copy: the restore must delete it, write h2:a back and leave h2:b and
    // h2:c as they are. Clearing the log afterwards limits the write check to the restore.
    platform->veri.insert("h2:yeni", "x");
    platform->islemler.clear();
    bekle(depo.geriYukle(kopya));
    EXPECT_EQ(platform->veri, once);
    // Yalnız değişenler yazılır.
    EXPECT_FALSE(platform->islemler.contains(QStringLiteral("yaz h2:b")));
}

TEST_F(AnahtarDeposuTesti, BeklerkenDepoNesnesiYokOlabilir) {
    auto zaman = SanalZaman::yeni();
    platform->bekleme = [zaman]() { return zaman->bekle()(10ms); };
    std::optional<QString> sonuc;
    {
        // The store is destroyed while its task is still waiting on the platform. The task must
        // therefore own what it needs, the platform pointer and the prefix, and not reach back
        // through the store object.
        auto gecici = std::make_unique<AnahtarDeposu>(platform, QStringLiteral("h4:"));
        // The task is passed by value and so lives in the coroutine frame; the lambda captures
        // nothing because the closure itself is gone after this statement.
        [](QCoro::Task<QString> g, std::optional<QString>& s) -> QCoro::Task<> {
            s = co_await g;
        }(gecici->veritabaniAnahtari(), sonuc);
    }
    // Leaves room for three platform waits of 10 ms, one after another; reading and then writing
    // the new secret fits within that.
    zaman->ilerlet(30ms);
    ASSERT_TRUE(sonuc);
    EXPECT_EQ(platform->veri.value("h4:vt_anahtari"), *sonuc);
}
