/*
 * Runs the resident sign-in client against a fake service and checks both ends: what the service
 * received, and what the caller gets back as a result or an exception. Each test builds its own
 * SakinApiGirisOrtami, so codes, tokens and recorded requests do not carry over. The usual path is
 * kodIste followed by girisYap; where one particular reply matters, birKez sets it for the path
 * and the code step is skipped. Expected failures go through hataAl, which turns one exception
 * type into a value. The last test leaves sign-in and checks the clients for a subscriber address
 * and for the central one.
 */
#include <gtest/gtest.h>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "gorev_bekle.h"
#include "hata_mesaji.h"
#include "sahte_servis.h"
#include "sakin/sakin_api.h"
#include "sakin/sakin_metinleri.h"
#include "sakin_uclari.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const QString kKodYolu = QStringLiteral("/api/v1/sakin/giris/kod");
const QString kGirisYolu = QStringLiteral("/api/v1/sakin/giris");
// A token in the form the client accepts: the prefix and 64 lowercase characters. The rejected
// tokens in GirisYanitininDenetimi differ from it in letter case or length alone.
const QString kBelirtec = QStringLiteral("sakin_") + QString(64, u'a');

// Returns the keys in the order the body holds them, so a test can check the order as well as the
// content. The request must have a JSON body, since json is dereferenced without a check.
std::vector<std::string> istekAnahtarlari(const Istek& i) {
    std::vector<std::string> a;
    for (const auto& [k, v] : i.json->items()) a.push_back(k);
    return a;
}

template <class H, class T>
std::optional<H> hataAl(QCoro::Task<T>&& gorev) {
    // Only H is caught. Another exception type passes through and fails the test, so a wrong kind
    // of error is not taken for the expected one; a task that succeeds gives nullopt.
    try {
        gorevBekle(std::move(gorev));
    } catch (const H& h) {
        return h;
    }
    return std::nullopt;
}

// Declaration order matters: the addresses and uclar are made from servis, api from merkez, and
// giris from api.
struct SakinApiGirisOrtami {
    SahteServis servis;
    SakinUclari uclar{servis};
    QUrl merkez{servis.adres(QStringLiteral("localhost"))};
    SakinApi api{httpIstemcisiAc(), merkez};
    SakinApiGirisi giris{api};
    QString acme = servis.adres(QStringLiteral("acme.localhost"));
    QString gul = servis.adres(QStringLiteral("gul.localhost"));

    SakinApiGirisOrtami() {
        // The trailing "/" is deliberate: KodlaGiris expects it to be gone from the result.
        uclar.sakinEkle("ayse@ornek.com", {{"acme", "Acme Sitesi", acme + "/"}});
        uclar.sakinEkle("cok@ornek.com",
                        {{"acme", "Acme Sitesi", acme}, {"gul", "Gül Sitesi", gul}});
        uclar.kodVer("ayse@ornek.com", "123456");
        uclar.kodVer("cok@ornek.com", "654321");
        // The second site has a text id and no name. It has to be dropped from the result without
        // failing the whole sign-in.
        uclar.setFirmalar(SiraliJson::parse(
            R"([{"id":4,"slug":"acme-a","name":"A Blok"},{"id":"5","slug":"bozuk"}])"));
    }

    // Sahte hizmetin girişe vereceği başarılı yanıt; testler alanlarını bozar.
    SiraliJson girisYaniti() const {
        SiraliJson y = SiraliJson::object();
        y["abone_adresi"] = utf8(acme);
        y["token"] = utf8(kBelirtec);
        y["user"] = {{"name", "Ayşe"}, {"email", "ayse@ornek.com"}};
        y["tenant"] = {{"name", "Acme Sitesi"}};
        // Empty rather than absent. The "sitesiz" case removes the key altogether and must lead to
        // the same empty list.
        y["companies"] = SiraliJson::array();
        return y;
    }
};

}  // namespace

TEST(SakinApi, KodIstegi) {
    SakinApiGirisOrtami o;
    gorevBekle(o.giris.kodIste("  ayse@ornek.com \n"));
    const auto istekler = o.servis.istekler(kKodYolu);
    ASSERT_EQ(istekler.size(), 1);
    // Surrounding spaces and the line break are trimmed before sending, so the service sees the
    // bare address.
    EXPECT_EQ(*istekler[0].json, (SiraliJson{{"email", "ayse@ornek.com"}}));
    EXPECT_FALSE(istekler[0].baslik("authorization"));
    EXPECT_EQ(o.uclar.sonKod("ayse@ornek.com"), "123456");

    // Tanınmayan adres de yanıt alır; hata yalnız hizmet hatasıdır.
    gorevBekle(o.giris.kodIste("yok@ornek.com"));
    o.servis.birKez(kKodYolu, Yanit::hata(429, "rate_limited", "Yavaş."));
    const auto h = hataAl<ApiHatasi>(o.giris.kodIste("ayse@ornek.com"));
    ASSERT_TRUE(h);
    // The text is chosen by the error code; the service's own message, "Yavaş.", does not reach
    // the user.
    EXPECT_EQ(SakinMetinleri::kodHatasi(h->kod(), h->mesaj()),
              QString::fromUtf8("Çok sık denendi. Biraz bekleyip yeniden deneyin."));
}

TEST(SakinApi, KodlaGiris) {
    SakinApiGirisOrtami o;
    gorevBekle(o.giris.kodIste("ayse@ornek.com"));
    const SakinGirisSonucu s =
        gorevBekle(o.giris.girisYap(std::nullopt, " ayse@ornek.com ", " 123-456 "));

    EXPECT_TRUE(o.uclar.belirtecGecerli(s.belirtec));
    EXPECT_EQ(s.aboneAdresi, o.acme);  // sondaki "/" atılır
    EXPECT_EQ(s.gorunenAd, QString::fromUtf8("Acme Sitesi"));
    EXPECT_EQ(s.kullanici, (SakinKullanici{QString::fromUtf8("Ayşe Yılmaz"), "ayse@ornek.com"}));
    ASSERT_EQ(s.firmalar.size(), 1);  // okunamayan site düşer
    EXPECT_EQ(s.firmalar[0].ad, "A Blok");

    const auto istekler = o.servis.istekler(kGirisYolu);
    ASSERT_EQ(istekler.size(), 1);
    // No account was chosen, so the "abone" key is left out altogether rather than sent as null.
    // BirdenCokSite shows where it goes when there is one.
    EXPECT_EQ(istekAnahtarlari(istekler[0]),
              (std::vector<std::string>{"email", "code", "name", "platform", "app_version"}));
    // The code was typed as " 123-456 "; spaces and hyphen are removed, so 123456 is sent.
    EXPECT_EQ(*istekler[0].json, (SiraliJson{{"email", "ayse@ornek.com"},
                                             {"code", "123456"},
                                             {"name", "Lorbek cihazı"},
                                             {"platform", "windows"},
                                             {"app_version", "1.1.10"}}));
    EXPECT_FALSE(istekler[0].baslik("authorization"));
}

TEST(SakinApi, YanlisVeSuresiDolmusKod) {
    SakinApiGirisOrtami o;
    gorevBekle(o.giris.kodIste("ayse@ornek.com"));
    auto yanlis = hataAl<ApiHatasi>(o.giris.girisYap(std::nullopt, "ayse@ornek.com", "111111"));
    ASSERT_TRUE(yanlis);
    EXPECT_EQ(yanlis->kod(), "invalid_code");
    EXPECT_EQ(yanlis->durum(), 422);

    // The correct code is now refused as well. Both failures carry invalid_code and differ only in
    // the message, so the text shown to the user covers a wrong code and an expired one together.
    o.uclar.koduEskit("ayse@ornek.com");
    auto eski = hataAl<ApiHatasi>(o.giris.girisYap(std::nullopt, "ayse@ornek.com", "123456"));
    ASSERT_TRUE(eski);
    EXPECT_EQ(eski->kod(), "invalid_code");
    EXPECT_EQ(eski->mesaj(), QString::fromUtf8("Kodun süresi dolmuş."));
    EXPECT_EQ(SakinMetinleri::kodHatasi(eski->kod(), eski->mesaj()),
              QString::fromUtf8("Kod hatalı ya da süresi dolmuş. Yeni kod isteyin."));
}

TEST(SakinApi, BirdenCokSite) {
    SakinApiGirisOrtami o;
    gorevBekle(o.giris.kodIste("cok@ornek.com"));
    // The address belongs to two sites and none was named, so the reply asks for a choice. That
    // arrives as an exception carrying the accounts, in the order the service gave them.
    const auto secim =
        hataAl<HesapSecimiGerekli>(o.giris.girisYap(std::nullopt, "cok@ornek.com", "654321"));
    ASSERT_TRUE(secim);
    ASSERT_EQ(secim->hesaplar().size(), 2);
    EXPECT_EQ(secim->hesaplar()[0].abone, "acme");
    EXPECT_EQ(secim->hesaplar()[1].abone, "gul");
    EXPECT_EQ(secim->hesaplar()[1].ad, QString::fromUtf8("Gül Sitesi"));

    const SakinGirisSonucu s =
        gorevBekle(o.giris.girisYap(QStringLiteral("gul"), "cok@ornek.com", "654321"));
    EXPECT_EQ(s.aboneAdresi, o.gul);
    EXPECT_EQ(s.gorunenAd, QString::fromUtf8("Gül Sitesi"));
    const auto son = o.servis.istekler(kGirisYolu).last();
    EXPECT_EQ(istekAnahtarlari(son), (std::vector<std::string>{"email", "code", "abone", "name",
                                                               "platform", "app_version"}));
    EXPECT_EQ(son.json->at("abone"), "gul");
}

TEST(SakinApi, HesapSecimininBozukListesi) {
    struct Durum {
        const char* ad;
        const char* accounts;  // nullptr: anahtar yok
        QList<HesapSecenegi> beklenen;
    };
    // In the first case six entries go in and three come out. An entry is dropped if abone is
    // missing or not text, or if it is not an object at all. A null or missing name falls back to
    // abone ("c", "e"), and the number 7 becomes the text "7".
    const Durum durumlar[] = {
        {"bozuk girdiler",
         R"([{"name":"Adsız"},{"abone":5,"name":"Sayı"},{"abone":"c","name":null},"x",
             {"abone":"d","name":7},{"abone":"e"}])",
         {{"c", "c"}, {"d", "7"}, {"e", "e"}}},
        {"boş liste", "[]", {}},
        {"liste değil", R"({"abone":"a"})", {}},
        {"anahtar yok", nullptr, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SakinApiGirisOrtami o;
        SiraliJson g = {{"code", "choose_account"}, {"message", "Seçin."}};
        if (d.accounts) g["accounts"] = SiraliJson::parse(d.accounts);
        // Status 409 with choose_account leads to the choice exception even when no usable account
        // is left, so a caller has to be ready for an empty list.
        o.servis.birKez(kGirisYolu, Yanit::json(g, 409));
        const auto secim =
            hataAl<HesapSecimiGerekli>(o.giris.girisYap(std::nullopt, "a@b.c", "123456"));
        ASSERT_TRUE(secim);
        ASSERT_EQ(secim->hesaplar().size(), d.beklenen.size());
        for (qsizetype n = 0; n < d.beklenen.size(); ++n) {
            EXPECT_EQ(secim->hesaplar()[n].abone, d.beklenen[n].abone);
            EXPECT_EQ(secim->hesaplar()[n].ad, d.beklenen[n].ad);
        }
    }
}

TEST(SakinApi, GirisYanitininDenetimi) {
    struct Durum {
        const char* ad;
        // Gets the fixture as well as the reply, because the subscriber address depends on the
        // service started for that case.
        std::function<void(SiraliJson&, const SakinApiGirisOrtami&)> boz;
        bool gecerli;
        QString gorunenAd;  // geçerliyse; boş: abone adresi
    };
    // Each case changes one thing in a valid reply. The token, the subscriber address and the
    // user's e-mail are required; the site list and the tenant name are not, and without a usable
    // name the address is shown instead.
    const Durum durumlar[] = {
        {"değişmeden", [](SiraliJson&, const SakinApiGirisOrtami&) {}, true,
         QStringLiteral("Acme Sitesi")},
        {"büyük harfli belirteç",
         [](SiraliJson& y, const SakinApiGirisOrtami&) {
             y["token"] = utf8(QStringLiteral("sakin_") + QString(64, u'A'));
         },
         false,
         {}},
        {"63 haneli belirteç",
         [](SiraliJson& y, const SakinApiGirisOrtami&) {
             y["token"] = utf8(QStringLiteral("sakin_") + QString(63, u'a'));
         },
         false,
         {}},
        {"belirteç yok",
         [](SiraliJson& y, const SakinApiGirisOrtami&) { y.erase("token"); },
         false,
         {}},
        {"yollu abone adresi",
         [](SiraliJson& y, const SakinApiGirisOrtami& o) {
             // The address serves as the base to which API paths are added, so one with a path of
             // its own is refused. A lone trailing "/" is accepted, as KodlaGiris shows.
             y["abone_adresi"] = utf8(o.acme + "/x");
         },
         false,
         {}},
        {"başka makine",
         [](SiraliJson& y, const SakinApiGirisOrtami& o) {
             // The address is well formed and only its host is foreign. Accepting it would let a
             // reply steer later requests, along with their token, to another machine.
             y["abone_adresi"] = utf8(o.servis.adres(QStringLiteral("acme.example.com")));
         },
         false,
         {}},
        {"e-postasız kullanıcı",
         [](SiraliJson& y, const SakinApiGirisOrtami&) {
             y["user"] = {{"name", "Ayşe"}};
         },
         false,
         {}},
        {"sitesiz", [](SiraliJson& y, const SakinApiGirisOrtami&) { y.erase("companies"); }, true,
         QStringLiteral("Acme Sitesi")},
        {"yönetim adı yok",
         [](SiraliJson& y, const SakinApiGirisOrtami&) { y.erase("tenant"); },
         true,
         {}},
        {"yönetim adı sayı",
         [](SiraliJson& y, const SakinApiGirisOrtami&) {
             // Unlike an account name, where 7 becomes "7", a numeric tenant name is not turned
             // into text: the address is shown, not "12".
             y["tenant"] = {{"name", 12}};
         },
         true,
         {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SakinApiGirisOrtami o;
        // Built from this round's own fixture, since the reply contains the address of its
        // service; a reply shared between rounds would name the wrong one.
        SiraliJson y = o.girisYaniti();
        d.boz(y, o);
        o.servis.birKez(kGirisYolu, Yanit::json(y, 201));
        if (d.gecerli) {
            const auto s = gorevBekle(o.giris.girisYap(std::nullopt, "ayse@ornek.com", "123456"));
            EXPECT_EQ(s.belirtec, kBelirtec);
            EXPECT_EQ(s.gorunenAd, d.gorunenAd.isEmpty() ? o.acme : d.gorunenAd);
            EXPECT_TRUE(s.firmalar.isEmpty());
        } else {
            const auto h =
                hataAl<ApiHatasi>(o.giris.girisYap(std::nullopt, "ayse@ornek.com", "123456"));
            ASSERT_TRUE(h);
            EXPECT_EQ(h->kod(), "invalid_response");
            EXPECT_EQ(h->mesaj(), QString::fromUtf8("Sunucu beklenmeyen bir yanıt verdi."));
            // The error keeps the status of the reply, so a refused body is reported with a
            // success status. Callers have to tell this case by the error code.
            EXPECT_EQ(h->durum(), 201);
        }
    }
}

TEST(SakinApi, HizmetVeAgHatalari) {
    SakinApiGirisOrtami o;
    // A success status with a body that is not JSON counts as an invalid reply. With status 500
    // below, the equally unreadable body does not matter: the status decides, and the message is
    // made from it.
    o.servis.birKez(kGirisYolu, Yanit::ham(200, "<html>"));
    auto bozuk = hataAl<ApiHatasi>(o.giris.girisYap(std::nullopt, "ayse@ornek.com", "123456"));
    ASSERT_TRUE(bozuk);
    EXPECT_EQ(bozuk->kod(), "invalid_response");

    o.servis.birKez(kGirisYolu, Yanit::ham(500, "x"));
    auto sunucu = hataAl<ApiHatasi>(o.giris.girisYap(std::nullopt, "ayse@ornek.com", "123456"));
    ASSERT_TRUE(sunucu);
    EXPECT_EQ(sunucu->kod(), "server_error");
    EXPECT_EQ(sunucu->mesaj(), QString::fromUtf8("Sunucu hatası (500)."));

    // Stays in force for every path from here on, so it has to come last. A dropped connection
    // gives AgHatasi, not ApiHatasi, because there is no reply to take a status or code from.
    o.servis.herZaman(".*", Yanit::baglantiKapat());
    EXPECT_TRUE(hataAl<AgHatasi>(o.giris.kodIste("ayse@ornek.com")));
    EXPECT_TRUE(hataAl<AgHatasi>(o.giris.girisYap(std::nullopt, "ayse@ornek.com", "123456")));
}

TEST(SakinApi, AboneIstemcisi) {
    SakinApiGirisOrtami o;
    const QString ilk = o.uclar.belirtecVer();
    const QString ikinci = o.uclar.belirtecVer();
    // Two tokens for three requests. okuma counts the reads, and value(2) lies past the end and
    // gives a null string, which the client treats as having no token.
    QStringList verilecek{ilk, ikinci};
    int okuma = 0;
    // The client asks this function for the token on each request instead of keeping the first
    // one, so a token that changes later is picked up. It refers to the locals above, which
    // therefore have to outlive api.
    const ApiIstemcisi api = o.api.abone(
        o.servis.adres() + "//",
        [&]() -> QCoro::Task<std::optional<QString>> { co_return verilecek.value(okuma++); });
    // Both trailing slashes are removed before the API path is added, so the base has no "//" in
    // the middle.
    EXPECT_EQ(api.taban().toString(), o.servis.adres() + "/api/v1/sakin");
    EXPECT_EQ(api.istekSuresi(), std::chrono::milliseconds(20000));
    gorevBekle(api.get(QStringLiteral("/me")));
    gorevBekle(api.get(QStringLiteral("/me")));
    // Üçüncü istekte belirteç yok: başlık gitmez, hizmet 401 verir.
    const auto h = hataAl<ApiHatasi>(api.get(QStringLiteral("/me")));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->durum(), 401);

    const auto istekler = o.servis.istekler(QStringLiteral("/api/v1/sakin/me"));
    ASSERT_EQ(istekler.size(), 3);
    EXPECT_EQ(istekler[0].baslik("authorization"), "Bearer " + ilk.toUtf8());
    EXPECT_EQ(istekler[1].baslik("authorization"), "Bearer " + ikinci.toUtf8());
    EXPECT_FALSE(istekler[2].baslik("authorization"));

    EXPECT_EQ(o.api.merkezApi().taban().toString(),
              o.servis.adres(QStringLiteral("localhost")) + "/api/v1/sakin");
    // The central client waits 30 seconds, the subscriber client above 20.
    EXPECT_EQ(o.api.merkezApi().istekSuresi(), std::chrono::milliseconds(30000));

    // The bracket of the IPv6 host is never closed, so the address cannot be parsed. The error
    // comes from abone() itself, before any request is made, and quotes the address as it was
    // given.
    EXPECT_EQ(
        hataMesaji<BicimHatasi>([&] { o.api.abone("http://[::1", ApiIstemcisi::belirtecYok()); }),
        QString::fromUtf8("Geçersiz adres: http://[::1"));
}
