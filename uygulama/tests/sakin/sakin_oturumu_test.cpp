/*
 * Runs the resident session against a fake HTTP service, a fake secure store and a virtual clock,
 * and checks what reaches the network, what lands in the store and which notifications fire. Each
 * test builds its own environment, usually calls ac() to load stored data and refresh from "/me",
 * then changes the service's behaviour and looks at the result. The token is kept under a prefixed
 * store key shared by session and test, so a test can swap it or see it deleted. Summaries fall
 * back to a stored cache when the service fails, while cache writes run in the background and have
 * to be waited for before the store is checked.
 */
#include <gtest/gtest.h>

#include "../ag/ag_destek.h"
#include "ag/api_hatasi.h"
#include "altyapi/tamamlayici.h"
#include "gorev_bekle.h"
#include "sahte_guvenli_depo.h"
#include "sahte_servis.h"
#include "sakin/sakin_oturumu.h"
#include "sakin_uclari.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

const QString kKok = QStringLiteral("/api/v1/sakin");

SiraliJson j(const char* metin) {
    return SiraliJson::parse(metin);
}

// Yalnız yolunu ve adresini kullanan site kaydı.
SakinFirma sakinFirmasi(qint64 id, const QString& slug = QStringLiteral("acme-a")) {
    SakinFirma f;
    f.id = id;
    f.slug = slug;
    f.ad = slug;
    return f;
}

// Members are built in declaration order: the service must exist before the endpoints and the API
// client that use it, and the store before the session. The test keeps its own pointer to the
// platform store, so it sees raw keys with the "h1:" prefix that depo is given.
struct SakinOturumOrtami {
    SahteServis servis;
    SakinUclari uclar{servis};
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    SakinApi api{httpIstemcisiAc(), QUrl(servis.adres(QStringLiteral("localhost")))};
    QString belirtec = uclar.belirtecVer();
    std::unique_ptr<SakinOturumu> oturum;
    // Her bildirimde görülen durum.
    struct Gorulen {
        qsizetype firma;
        bool bildirimTercihi;
        bool cevrimdisi;
        bool kapali;
    };
    // One entry for each degisti signal, copied at that moment, so tests can check both the number
    // of notifications and the state that was visible during each.
    QList<Gorulen> bildirimler;

    // A null address means the fake service's own address. The check is isNull(), so an empty but
    // non-null string would be passed on unchanged.
    explicit SakinOturumOrtami(QString aboneAdresi = {}) {
        // The token has to be in the store before the first request. Several tests never call ac()
        // and still get authorised answers, because the session takes the token from the store.
        platform->veri.insert("h1:sakin_belirtec", belirtec);
        uclar.setFirmalar(j(R"([{"id":4,"slug":"acme-a","name":"A Blok"},
                                {"id":9,"slug":"acme-b","name":"B Blok"}])"));
        uclar.setOzet(4, j(R"({"balance":"120.50","unread_announcements":2})"));
        uclar.setOzet(9, j(R"({"balance":"-5"})"));
        oturum = std::make_unique<SakinOturumu>(aboneAdresi.isNull() ? servis.adres() : aboneAdresi,
                                                api, depo, zaman->bekle());
        QObject::connect(oturum.get(), &Gozlenebilir::degisti, [this] {
            bildirimler.append({oturum->firmalar().size(), oturum->bildirimTercihi(),
                                oturum->cevrimdisi(), oturum->kapali()});
        });
    }
    // The session goes first, so replies released afterwards can no longer notify through the
    // lambda that captures this environment. Then held replies and virtual waits are ended, so no
    // task stays suspended on them.
    ~SakinOturumOrtami() {
        oturum.reset();
        servis.serbestBirak();
        zaman->hepsiniBitir();
    }

    // An absent key gives nullopt, which keeps it distinct from a key holding an empty text. Tests
    // rely on this to wait for a background write to appear.
    std::optional<QString> saklanan(const char* ad) const {
        const QString a = QStringLiteral("h1:") + QString::fromLatin1(ad);
        if (!platform->veri.contains(a)) return std::nullopt;
        return platform->veri.value(a);
    }
    // An absent key reads as JSON null instead of failing to parse, so a comparison fails with a
    // readable difference.
    SiraliJson saklananJson(const char* ad) const {
        return SiraliJson::parse(utf8(saklanan(ad).value_or("null")));
    }
    int istekSayisi(const QString& yol) const { return servis.istekSayisi(kKok + yol); }
    // Drops the connection on every path without an HTTP answer. This is the case that counts as
    // offline, unlike a 401 or 500, and it lasts until davranislariTemizle().
    void agiKes() { servis.herZaman(".*", Yanit::baglantiKapat()); }
};

}  // namespace

TEST(SakinOturumu, GirisiSaklar) {
    SakinOturumOrtami o;
    // A cache left by an earlier login. Saving a new login has to delete it, otherwise the next
    // resident could be shown the previous one's balances.
    o.platform->veri.insert("h1:sakin_onbellek", R"({"ozet-4":{}})");
    // The list is compared as a whole below, so it must hold just the operations made by kaydet.
    o.platform->islemler.clear();
    SakinGirisSonucu s{QStringLiteral("sakin_") + QString(64, u'b'),
                       o.servis.adres(),
                       QStringLiteral("Acme Sitesi"),
                       SakinKullanici{QString::fromUtf8("Ayşe"), "ayse@ornek.com"},
                       {sakinFirmasi(4), sakinFirmasi(9, "acme-b")}};
    gorevBekle(SakinOturumu::kaydet(o.depo, s));
    EXPECT_EQ(o.platform->islemler, (QStringList{"yaz h1:sakin_belirtec", "yaz h1:sakin_bilgi",
                                                 "sil h1:sakin_onbellek"}));
    EXPECT_EQ(o.saklanan("sakin_belirtec"), s.belirtec);
    // The stored text is compared literally, so key order and spacing count too. It has no "push"
    // key, and the session opened below reads that as true.
    EXPECT_EQ(o.saklanan("sakin_bilgi"),
              QString::fromUtf8(
                  R"({"abone":"Acme Sitesi","user":{"name":"Ayşe","email":"ayse@ornek.com"},)"
                  R"("companies":[)") +
                  jsonMetni(sakinFirmasi(4).toJson()) + u',' +
                  jsonMetni(sakinFirmasi(9, "acme-b").toJson()) + QStringLiteral("]}"));

    // Saklanan giriş yeni oturumda okunur (hizmete ulaşılamasa da).
    o.agiKes();
    // With the connection cut, "/me" cannot supply anything, so the user and sites checked next
    // come from the stored record.
    gorevBekle(o.oturum->ac());
    EXPECT_EQ(o.oturum->kullanici(), s.kullanici);
    EXPECT_EQ(o.oturum->firmalar(), s.firmalar);
    EXPECT_TRUE(o.oturum->bildirimTercihi());
    EXPECT_TRUE(o.oturum->cevrimdisi());
}

TEST(SakinOturumu, AcilistaOkurBildirirSonraTazeler) {
    SakinOturumOrtami o;
    // Makes "/me" report push as false, so the change from the default true to false is visible
    // between the first and second notification.
    o.uclar.setAnlikBildirim(false);
    gorevBekle(o.oturum->ac());

    // İlk bildirim saklananla (hiçbir şey), ikincisi /me'den sonra.
    ASSERT_EQ(o.bildirimler.size(), 2);
    EXPECT_EQ(o.bildirimler[0].firma, 0);
    EXPECT_TRUE(o.bildirimler[0].bildirimTercihi);
    EXPECT_EQ(o.bildirimler[1].firma, 2);
    EXPECT_FALSE(o.bildirimler[1].bildirimTercihi);
    EXPECT_EQ(o.oturum->kullanici(),
              (SakinKullanici{QString::fromUtf8("Ayşe Yılmaz"), "ayse@ornek.com"}));
    EXPECT_FALSE(o.oturum->cevrimdisi());
    EXPECT_EQ(o.saklananJson("sakin_bilgi"),
              (SiraliJson{{"user", {{"name", "Ayşe Yılmaz"}, {"email", "ayse@ornek.com"}}},
                          {"companies",
                           {o.oturum->firmalar()[0].toJson(), o.oturum->firmalar()[1].toJson()}},
                          {"push", false}}));
    // Nothing was selected with firmaSec, so the first site of the list counts as selected.
    EXPECT_EQ(o.oturum->seciliFirma()->id, 4);
}

// Only a real JSON false turns the preference off. The text "false", the number 0, a missing field
// and a missing record all leave it at true.
TEST(SakinOturumu, SaklananBildirimTercihi) {
    struct Durum {
        const char* bilgi;  // nullptr: anahtar yok
        bool beklenen;
    };
    const Durum durumlar[] = {
        {nullptr, true},         {R"({"push":false})", false}, {R"({"push":"false"})", true},
        {R"({"push":0})", true}, {R"({"push":true})", true},   {R"({})", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.bilgi ? d.bilgi : "<yok>");
        SakinOturumOrtami o;
        if (d.bilgi) o.platform->veri.insert("h1:sakin_bilgi", d.bilgi);
        // Without this, the answer from "/me" would replace the stored preference before the final
        // checks.
        o.agiKes();
        gorevBekle(o.oturum->ac());
        ASSERT_FALSE(o.bildirimler.isEmpty());
        EXPECT_EQ(o.bildirimler[0].bildirimTercihi, d.beklenen);
        EXPECT_EQ(o.oturum->bildirimTercihi(), d.beklenen);
        EXPECT_EQ(o.oturum->kullanici(), std::nullopt);
    }
}

TEST(SakinOturumu, OkunamayanAnahtarAtlanir) {
    const QString iyiBilgi = QStringLiteral(
        R"({"user":{"name":"Can","email":"can@ornek.com"},"companies":[{"id":4,"slug":"acme-a"}]})");
    const QString iyiOnbellek = QStringLiteral(R"({"ozet-4":{"balance":"77.00"}})");
    // İç içeliği sınırı (256) aşan kayıt okunamaz.
    const QString derin = QString(300, u'[') + QString(300, u']');
    // The 300 nested arrays sit inside the outer object, which makes 301 levels against the limit
    // of 256. Everything else in the record is valid, so depth is the sole reason for it to be
    // rejected.
    const QString derinBilgi =
        QStringLiteral(R"({"x":%1,"user":{"name":"Can","email":)"
                       R"("can@ornek.com"},"companies":[{"id":4,"slug":"acme-a"}]})")
            .arg(derin);
    const QString derinOnbellek =
        QStringLiteral(R"({"x":%1,"ozet-4":{"balance":"77.00"}})").arg(derin);
    // Each row spoils one of the two keys and expects the other to be read as usual, so a bad
    // record costs no more than its own data.
    struct Durum {
        const char* ad;
        QString bilgi;
        QString onbellek;
        QString depoHatasi;  // bu anahtar okunurken depo hata verir
        bool bilgiOkunur;
        bool onbellekOkunur;
    };
    const Durum durumlar[] = {
        {"bozuk bilgi", "{bozuk", iyiOnbellek, {}, false, true},
        {"bilgi okunamıyor", iyiBilgi, iyiOnbellek, "h1:sakin_bilgi", false, true},
        {"bozuk önbellek", iyiBilgi, "[1,", {}, true, false},
        {"önbellek okunamıyor", iyiBilgi, iyiOnbellek, "h1:sakin_onbellek", true, false},
        {"önbellek nesne değil", iyiBilgi, "[]", {}, true, false},
        {"çok derin bilgi", derinBilgi, iyiOnbellek, {}, false, true},
        {"çok derin önbellek", iyiBilgi, derinOnbellek, {}, true, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SakinOturumOrtami o;
        o.platform->veri.insert("h1:sakin_bilgi", d.bilgi);
        o.platform->veri.insert("h1:sakin_onbellek", d.onbellek);
        // Fails just the read of the named key. Rows with an empty depoHatasi match no key, so all
        // their reads go through.
        o.platform->hataVer = [a = d.depoHatasi](const QString& islem, const QString& anahtar) {
            return islem == QStringLiteral("oku") && anahtar == a;
        };
        o.agiKes();
        gorevBekle(o.oturum->ac());

        // Açılış bildirdi ve tazelemeyi denedi.
        EXPECT_GE(o.bildirimler.size(), 1);
        EXPECT_GE(o.istekSayisi("/me"), 1);
        EXPECT_EQ(o.oturum->kullanici().has_value(), d.bilgiOkunur);
        EXPECT_EQ(o.oturum->firmalar().size(), d.bilgiOkunur ? 1 : 0);
        // The network is still cut, so a summary can come from the stored cache alone: 77.00 when
        // that key was readable, otherwise nullopt.
        const auto ozet = gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
        EXPECT_EQ(ozet.has_value(), d.onbellekOkunur);
        if (ozet) {
            EXPECT_EQ(ozet->bakiye, "77.00");
        }
    }
}

TEST(SakinOturumu, TazelemeYanitlari) {
    struct Durum {
        const char* ad;
        const char* me;
        qsizetype firma;
        QString eposta;
        bool bildirimTercihi;
    };
    const Durum durumlar[] = {
        {"sitesiz yanıt listeyi boşaltır", R"({"user":{"name":"Yeni","email":"yeni@ornek.com"}})",
         0, "yeni@ornek.com", true},
        {"e-postasız kullanıcı öncekini korur",
         R"({"user":{"name":"Yeni"},"companies":[{"id":4,"slug":"a"}],"notifications":{"push":false}})",
         1, "ayse@ornek.com", false},
        {"boole olmayan tercih değişmez",
         R"({"user":{"email":"x@ornek.com"},"notifications":{"push":"false"}})", 0, "x@ornek.com",
         true},
        {"nesne olmayan bildirim alanı", R"({"notifications":false})", 0, "ayse@ornek.com", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SakinOturumOrtami o;
        gorevBekle(o.oturum->ac());
        ASSERT_EQ(o.oturum->firmalar().size(), 2);
        // Set after ac(), so the normal answer fills the starting state and the replacement is
        // used by the following tazele().
        o.servis.birKez(kKok + "/me", Yanit::json(j(d.me)));
        gorevBekle(o.oturum->tazele());
        EXPECT_EQ(o.oturum->firmalar().size(), d.firma);
        ASSERT_TRUE(o.oturum->kullanici());
        EXPECT_EQ(o.oturum->kullanici()->eposta, d.eposta);
        EXPECT_EQ(o.oturum->bildirimTercihi(), d.bildirimTercihi);
        // The stored list must follow the one in memory, also when it becomes empty. Otherwise the
        // next offline start would bring back removed sites.
        EXPECT_EQ(o.saklananJson("sakin_bilgi")["companies"].size(), size_t(d.firma));
    }
}

TEST(SakinOturumu, BelirtecYenileme) {
    SakinOturumOrtami o;
    o.uclar.setYenile(true);
    gorevBekle(o.oturum->ac());
    // One opening leads to exactly one renewal. The old token is refused by the service
    // afterwards, so losing the new one would lock the resident out.
    ASSERT_EQ(o.uclar.yenilenenBelirtecler().size(), 1);
    const QString yeni = o.uclar.yenilenenBelirtecler()[0];
    EXPECT_EQ(o.saklanan("sakin_belirtec"), yeni);
    EXPECT_FALSE(o.uclar.belirtecGecerli(o.belirtec));

    // Sonraki istek yeni belirteçle gider.
    EXPECT_TRUE(gorevBekle(o.oturum->ozet(sakinFirmasi(4))));
    EXPECT_EQ(o.servis.istekler(kKok + "/firmalar/4/ozet").last().belirtec(), yeni);
    EXPECT_FALSE(o.oturum->kapali());

    // Biçimi bozuk yeni belirteç saklanmaz.
    for (const char* bozuk : {R"({"token":"SAKIN_ABC"})", R"({"token":null})", R"({})"}) {
        // A token of the wrong shape, a null and a missing field. Storing any of these would
        // overwrite the working token, so the previous one has to remain.
        SCOPED_TRACE(bozuk);
        o.servis.birKez(kKok + "/belirtec/yenile", Yanit::json(j(bozuk)));
        gorevBekle(o.oturum->tazele());
        EXPECT_EQ(o.saklanan("sakin_belirtec"), yeni);
    }
}

TEST(SakinOturumu, OzetOnbellegiVeCevrimdisi) {
    SakinOturumOrtami o;
    gorevBekle(o.oturum->ac());
    const auto ozet = gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    ASSERT_TRUE(ozet);
    EXPECT_EQ(ozet->bakiye, "120.50");
    EXPECT_EQ(ozet->okunmamisDuyuru, 2);
    // Önbellek arka planda, yanıtın kendisiyle yazılır.
    ASSERT_TRUE(SahteServis::bekle([&] { return o.saklanan("sakin_onbellek").has_value(); }));
    EXPECT_EQ(o.saklananJson("sakin_onbellek"),
              (SiraliJson{{"ozet-4", {{"balance", "120.50"}, {"unread_announcements", 2}}}}));

    o.bildirimler.clear();
    o.agiKes();
    // Site 4 was fetched earlier and is served from the cache. Site 9 was not fetched, and
    // transactions, announcements and documents have no fallback, so those calls give nullopt.
    const auto onbellekten = gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    ASSERT_TRUE(onbellekten);
    EXPECT_EQ(onbellekten->bakiye, "120.50");
    EXPECT_TRUE(o.oturum->cevrimdisi());
    EXPECT_EQ(gorevBekle(o.oturum->ozet(sakinFirmasi(9))), std::nullopt);
    EXPECT_EQ(gorevBekle(o.oturum->hareketler(sakinFirmasi(4), std::nullopt, 1)), std::nullopt);
    EXPECT_EQ(gorevBekle(o.oturum->duyurular(sakinFirmasi(4))), std::nullopt);
    EXPECT_EQ(gorevBekle(o.oturum->belgeler(sakinFirmasi(4))), std::nullopt);
    EXPECT_EQ(o.bildirimler.size(), 1);  // yalnız bayrak değişince

    // Hizmete yeniden ulaşılınca bayrak iner, bir kez bildirilir.
    o.servis.davranislariTemizle();
    EXPECT_EQ(gorevBekle(o.oturum->ozet(sakinFirmasi(9)))->bakiye, "-5");
    EXPECT_FALSE(o.oturum->cevrimdisi());
    ASSERT_EQ(o.bildirimler.size(), 2);
    EXPECT_FALSE(o.bildirimler[1].cevrimdisi);
    // A second success leaves the offline flag as it was, so the count stays at two.
    gorevBekle(o.oturum->ozet(sakinFirmasi(9)));
    EXPECT_EQ(o.bildirimler.size(), 2);
}

TEST(SakinOturumu, YetkisizYanitOturumuKapatir) {
    SakinOturumOrtami o;
    gorevBekle(o.oturum->ac());
    gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    o.bildirimler.clear();
    // The service now answers 401 to this token. That is an answer, so the session becomes closed
    // and not offline.
    o.uclar.belirteciIptalEt(o.belirtec);

    // Kapanışta da önbellekteki özet verilir.
    const auto ozet = gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    ASSERT_TRUE(ozet);
    EXPECT_EQ(ozet->bakiye, "120.50");
    EXPECT_TRUE(o.oturum->kapali());
    EXPECT_EQ(o.oturum->kapanisKodu(), "resident_revoked");
    EXPECT_FALSE(o.oturum->cevrimdisi());

    // Bayrak istekleri durdurmaz; her 401 yeniden bildirilir.
    EXPECT_EQ(gorevBekle(o.oturum->duyurular(sakinFirmasi(4))), std::nullopt);
    gorevBekle(o.oturum->tazele());
    // One request from ac() and one from tazele() after the closing, which shows that the closed
    // flag does not hold back a refresh.
    EXPECT_EQ(o.istekSayisi("/me"), 2);
    // Three calls met a 401: ozet, duyurular and tazele. Each one notifies even though the session
    // was already closed after the first.
    EXPECT_EQ(o.bildirimler.size(), 3);
    EXPECT_EQ(o.oturum->firmalar().size(), 2);

    // A later 401 with a different code replaces the closing code, so kapanisKodu() reflects the
    // latest refusal.
    o.servis.birKez(kKok + "/me", Yanit::hata(401, "unauthenticated", "Oturum gerekli."));
    gorevBekle(o.oturum->tazele());
    EXPECT_EQ(o.oturum->kapanisKodu(), "unauthenticated");
}

TEST(SakinOturumu, Hareketler) {
    SakinOturumOrtami o;
    SiraliJson liste = SiraliJson::array();
    // h1, h3 and h5 belong to unit 7, h2 and h4 to unit 8. The record without an id added below
    // also belongs to unit 7, and the page size is 2.
    for (int n = 1; n <= 5; ++n) {
        liste.push_back({{"uuid", "h" + std::to_string(n)},
                         {"type", "charge"},
                         {"amount", "10.00"},
                         {"unit_id", n % 2 ? 7 : 8}});
    }
    liste.push_back({{"type", "charge"}, {"unit_id", 7}});  // kimliksiz: düşer
    o.uclar.setHareketler(4, liste, 2);

    const auto ilk = gorevBekle(o.oturum->hareketler(sakinFirmasi(4), std::nullopt, 1));
    ASSERT_TRUE(ilk);
    EXPECT_EQ(ilk->kayitlar.size(), 2);
    EXPECT_TRUE(ilk->dahaVar);
    // Unit 7 has h1, h3, h5 and the record without an id. Page 1 holds the first two, page 2 the
    // last two, and of these just h5 survives reading.
    const auto bolum = gorevBekle(o.oturum->hareketler(sakinFirmasi(4), 7, 2));
    ASSERT_TRUE(bolum);
    EXPECT_EQ(bolum->sayfa, 2);
    ASSERT_EQ(bolum->kayitlar.size(), 1);  // h5; kimliksiz kayıt atlanır
    EXPECT_EQ(bolum->kayitlar[0].uuid, "h5");
    EXPECT_FALSE(bolum->dahaVar);
    const auto son = o.servis.istekler(kKok + "/firmalar/4/hareketler").last();
    EXPECT_EQ(son.hedef, "/api/v1/sakin/firmalar/4/hareketler?page=2&unit_id=7");

    // 500 çağırana gider; bayraklar dokunulmaz.
    o.agiKes();
    // Raises the offline flag beforehand, so that the check after the 500 can show the flag was
    // left alone and not merely still at its default.
    gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    ASSERT_TRUE(o.oturum->cevrimdisi());
    o.servis.davranislariTemizle();
    o.servis.birKez(kKok + "/firmalar/4/hareketler", Yanit::hata(500, "server_error", "Bozuk."));
    const auto h = hataYakala<ApiHatasi>(o.oturum->hareketler(sakinFirmasi(4), std::nullopt, 1));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->durum(), 500);
    EXPECT_TRUE(o.oturum->cevrimdisi());
    EXPECT_FALSE(o.oturum->kapali());

    // Nesne olmayan gövde de hizmet hatasıdır.
    o.servis.birKez(kKok + "/firmalar/4/hareketler", Yanit::ham(200, "[]"));
    // The status is 200, so the error comes from the body: an array where an object is expected is
    // reported with the code "invalid_response".
    EXPECT_EQ(hataYakala<ApiHatasi>(o.oturum->hareketler(sakinFirmasi(4), std::nullopt, 1))->kod(),
              "invalid_response");
}

TEST(SakinOturumu, DuyurularVeBelgeler) {
    SakinOturumOrtami o;
    // The entry without a uuid is dropped, which leaves two of three. The third has an id full of
    // path characters to test how the request path is built.
    o.uclar.setDuyurular(4, j(R"([
        {"uuid":"d1","title":"Su kesintisi","body":"Yarın 10:00-12:00."},
        {"title":"kimliksiz"},
        {"uuid":"../../me","title":"Tuhaf kimlik","body":"Yine de bu duyuru."}])"));
    o.uclar.setBelgeler(4, j(R"([{"uuid":"b1","title":"Karar"},{"title":"kimliksiz"}])"));

    const auto duyurular = gorevBekle(o.oturum->duyurular(sakinFirmasi(4)));
    ASSERT_TRUE(duyurular);
    ASSERT_EQ(duyurular->size(), 2);
    EXPECT_EQ(duyurular->at(0).govde, std::nullopt);  // listede gövde yok
    EXPECT_EQ(gorevBekle(o.oturum->duyuru(sakinFirmasi(4), "d1"))->govde, "Yarın 10:00-12:00.");

    // Kimlik yolda tek parçadır: "/me" istenmez, duyuru kendisi gelir.
    const auto tuhaf = gorevBekle(o.oturum->duyuru(sakinFirmasi(4), "../../me"));
    ASSERT_TRUE(tuhaf);
    EXPECT_EQ(tuhaf->baslik, "Tuhaf kimlik");
    // ac() is not called in this test, so any request to "/me" would have come from the id
    // climbing out of its path.
    EXPECT_EQ(o.istekSayisi("/me"), 0);
    EXPECT_EQ(o.servis.istekler().last().hedef, "/api/v1/sakin/firmalar/4/duyurular/..%2F..%2Fme");
    // Percent-encoding cannot protect these: an empty segment has nothing to encode, and dot
    // segments are resolved by URL rules. They are refused before sending, hence the unchanged
    // request count.
    for (const char* kimlik : {"", ".", ".."}) {
        SCOPED_TRACE(kimlik);
        const int once = o.servis.istekler().size();
        EXPECT_TRUE(hataYakala<ArgumanHatasi>(o.oturum->duyuru(sakinFirmasi(4), kimlik)));
        EXPECT_EQ(o.servis.istekler().size(), once);
    }

    // Okunamayan tek duyuru boş döner.
    o.servis.birKez(kKok + "/firmalar/4/duyurular/d1", Yanit::json(j(R"({"title":"x"})")));
    EXPECT_EQ(gorevBekle(o.oturum->duyuru(sakinFirmasi(4), "d1")), std::nullopt);

    const auto belgeler = gorevBekle(o.oturum->belgeler(sakinFirmasi(4)));
    ASSERT_TRUE(belgeler);
    ASSERT_EQ(belgeler->size(), 1);
    EXPECT_EQ(belgeler->at(0).baslik, "Karar");

    // "data" liste değilse yanıt yok sayılır.
    for (const QString& yol : {kKok + "/firmalar/4/duyurular", kKok + "/firmalar/4/belgeler"})
        o.servis.birKez(yol, Yanit::json(j(R"({"data":{"uuid":"d1"}})")));
    // An unusable "data" field gives nullopt and not an empty list, so the caller can tell a
    // failed load from a site with no entries.
    EXPECT_EQ(gorevBekle(o.oturum->duyurular(sakinFirmasi(4))), std::nullopt);
    EXPECT_EQ(gorevBekle(o.oturum->belgeler(sakinFirmasi(4))), std::nullopt);
    EXPECT_FALSE(o.oturum->cevrimdisi());
}

TEST(SakinOturumu, BildirimTercihi) {
    SakinOturumOrtami o;
    gorevBekle(o.oturum->ac());
    o.bildirimler.clear();
    // The result is an optional boolean: false here is the preference confirmed by the service,
    // while nullopt means nothing was changed.
    EXPECT_EQ(gorevBekle(o.oturum->bildirimTercihiYaz(false)), false);
    EXPECT_FALSE(o.oturum->bildirimTercihi());
    EXPECT_EQ(o.uclar.tercihler(), QList<bool>{false});
    EXPECT_EQ(o.saklananJson("sakin_bilgi")["push"], false);
    EXPECT_EQ(o.bildirimler.size(), 1);

    // Boole olmayan yanıt: hiçbir şey değişmez.
    o.servis.birKez(kKok + "/bildirim/tercih", Yanit::json(j(R"({"push":"true"})")));
    EXPECT_EQ(gorevBekle(o.oturum->bildirimTercihiYaz(true)), std::nullopt);
    EXPECT_FALSE(o.oturum->bildirimTercihi());
    EXPECT_EQ(o.saklananJson("sakin_bilgi")["push"], false);
    EXPECT_EQ(o.bildirimler.size(), 1);

    // Without a connection the wish is not kept for later. The preference stays at the last value
    // the service confirmed.
    o.agiKes();
    EXPECT_EQ(gorevBekle(o.oturum->bildirimTercihiYaz(true)), std::nullopt);
    EXPECT_FALSE(o.oturum->bildirimTercihi());
}

TEST(SakinOturumu, CikisAnahtarlariSiler) {
    SakinOturumOrtami o;
    // A key that the other calls in this test do not write, so the empty store at the end shows
    // that signing out removes it as well.
    o.platform->veri.insert("h1:sakin_bildirim_soruldu", "1");
    gorevBekle(o.oturum->ac());
    gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    ASSERT_TRUE(SahteServis::bekle([&] { return o.saklanan("sakin_onbellek").has_value(); }));
    o.bildirimler.clear();

    gorevBekle(o.oturum->cikis());
    const auto istekler = o.servis.istekler();
    // Order matters: "/cikis" invalidates the token, so the device has to be removed while the
    // token is still accepted.
    ASSERT_GE(istekler.size(), 2);
    EXPECT_EQ(istekler[istekler.size() - 2].yontem + ' ' + istekler[istekler.size() - 2].yol,
              "DELETE " + kKok + "/bildirim/cihaz");
    EXPECT_EQ(istekler.last().yontem + ' ' + istekler.last().yol, "POST " + kKok + "/cikis");
    // The body is an empty JSON object and not a missing body.
    EXPECT_EQ(*istekler.last().json, SiraliJson::object());
    EXPECT_FALSE(o.uclar.belirtecGecerli(o.belirtec));
    EXPECT_TRUE(o.platform->veri.isEmpty()) << o.platform->veri.keys().join(',').toStdString();
    // Bellekteki durum kalır, kimseye bildirilmez.
    EXPECT_EQ(o.oturum->firmalar().size(), 2);
    EXPECT_TRUE(o.bildirimler.isEmpty());
}

// The token is already refused, so requests would be pointless. Signing out sends none and still
// clears the store, including the record inserted here.
TEST(SakinOturumu, KapaliOturumdanCikis) {
    SakinOturumOrtami o;
    o.platform->veri.insert("h1:sakin_bilgi", "{}");
    o.uclar.belirteciIptalEt(o.belirtec);
    gorevBekle(o.oturum->ac());
    ASSERT_TRUE(o.oturum->kapali());
    const int once = o.servis.istekler().size();
    gorevBekle(o.oturum->cikis());
    EXPECT_EQ(o.servis.istekler().size(), once);
    EXPECT_TRUE(o.platform->veri.isEmpty());
}

TEST(SakinOturumu, CikisAgdaTakilmaz) {
    // Yanıt vermeyen hizmet: iki istek de 8 sn'de bırakılır, anahtarlar yine silinir.
    SakinOturumOrtami o;
    o.servis.herZaman(".*", Yanit().bekletilsin());
    // Started without waiting, because the task cannot finish until the test moves the virtual
    // clock.
    auto cikis = baslat(o.oturum->cikis());
    ASSERT_TRUE(SahteServis::bekle([&] { return o.istekSayisi("/bildirim/cihaz") == 1; }));
    // One millisecond short of the limit the first request still holds, so "/cikis" has not been
    // sent. The next 1 ms ends it and lets the second request start.
    o.zaman->ilerlet(7999ms);
    EXPECT_EQ(o.istekSayisi("/cikis"), 0);
    o.zaman->ilerlet(1ms);
    ASSERT_TRUE(SahteServis::bekle([&] { return o.istekSayisi("/cikis") == 1; }));
    EXPECT_FALSE(cikis->bitti);
    // The second request has its own 8 seconds, so signing out takes at most 16 seconds of waiting
    // here. Neither timeout reaches the caller as an error.
    o.zaman->ilerlet(8000ms);
    ASSERT_TRUE(cikis->bekle());
    EXPECT_FALSE(cikis->hata);
    EXPECT_TRUE(o.platform->veri.isEmpty());

    // Cihazı çıkarmanın hatası da yok sayılır.
    SakinOturumOrtami p;
    p.servis.herZaman(".*", Yanit::baglantiKapat());
    gorevBekle(p.oturum->bildirimCihaziSil());
    EXPECT_FALSE(p.oturum->cevrimdisi());
}

TEST(SakinOturumu, OnbellekYazimlariSiraliVeCikistanSonraYok) {
    SakinOturumOrtami o;
    // Önbellek yazımları testin açtığı kapılarda bekler.
    QList<Tamamlayici<>> kapilar;
    // eszamanli counts writes waiting at a gate and enCok keeps the highest value seen. A maximum
    // of 1 means the writes did not overlap.
    int eszamanli = 0, enCok = 0;
    // Looks at the last logged operation and lets everything except cache writes pass at once. The
    // gate is copied into the list, and completing that copy resumes the write waiting on the
    // local one.
    o.platform->bekleme = [&]() -> QCoro::Task<> {
        if (!o.platform->islemler.last().startsWith(QStringLiteral("yaz h1:sakin_onbellek")))
            co_return;
        Tamamlayici<> kapi;
        kapilar.append(kapi);
        enCok = std::max(enCok, ++eszamanli);
        co_await kapi;
        --eszamanli;
    };

    // Returns although the cache write is held at its gate, so a slow store does not delay the
    // summary.
    gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    gorevBekle(o.oturum->ozet(sakinFirmasi(9)));
    ASSERT_EQ(kapilar.size(), 1);  // ikinci yazım birincinin bitmesini bekliyor
    // Completing a gate can let the next write run and append to kapilar, which may move the
    // list's storage. Calling through a copy avoids depending on an element of that list.
    Tamamlayici<>(kapilar[0]).tamamla();
    ASSERT_TRUE(SahteServis::bekle([&] { return kapilar.size() == 2; }));
    Tamamlayici<>(kapilar[1]).tamamla();
    ASSERT_TRUE(SahteServis::bekle([&] { return eszamanli == 0; }));
    EXPECT_EQ(enCok, 1);
    // Son yazılan en yeni önbellektir.
    EXPECT_EQ(o.saklananJson("sakin_onbellek").size(), 2u);

    // Çıkış, süren yazımı bekler; sonra gelen özet önbelleği yeniden yazmaz.
    gorevBekle(o.oturum->ozet(sakinFirmasi(4)));
    ASSERT_EQ(kapilar.size(), 3);
    auto cikis = baslat(o.oturum->cikis());
    ASSERT_TRUE(SahteServis::bekle([&] { return o.istekSayisi("/cikis") == 1; }));
    o.servis.davranislariTemizle();
    const QString yeni = o.uclar.belirtecVer();  // çıkış eski belirteci düşürdü
    // Signing out has not reached the deletion yet, since it waits for the held write. The new
    // token makes the next summary succeed, so a missing cache write cannot be explained by a
    // refused request.
    o.platform->veri.insert("h1:sakin_belirtec", yeni);
    EXPECT_TRUE(gorevBekle(o.oturum->ozet(sakinFirmasi(9))));
    Tamamlayici<>(kapilar[2]).tamamla();
    ASSERT_TRUE(cikis->bekle());
    // The condition is never met, so this simply runs for 50 ms and gives an unwanted late write
    // the chance to show up.
    SahteServis::bekle([] { return false; }, 50ms);
    EXPECT_EQ(kapilar.size(), 3);
    // The token inserted during sign-out is gone too, because the keys are deleted after the held
    // write has finished.
    EXPECT_TRUE(o.platform->veri.isEmpty()) << o.platform->veri.keys().join(',').toStdString();
}

TEST(SakinOturumu, SiteSecimi) {
    SakinOturumOrtami o;
    EXPECT_EQ(o.oturum->seciliFirma(), std::nullopt);
    gorevBekle(o.oturum->ac());
    EXPECT_EQ(o.oturum->seciliFirma()->id, 4);
    o.bildirimler.clear();
    o.oturum->firmaSec(9);
    EXPECT_EQ(o.oturum->seciliFirma()->id, 9);
    EXPECT_EQ(o.bildirimler.size(), 1);
    // Selecting the site that is already selected changes nothing and sends no notification.
    o.oturum->firmaSec(9);
    EXPECT_EQ(o.bildirimler.size(), 1);

    // Seçili site listeden çıkınca ilk siteye düşülür.
    o.uclar.setFirmalar(j(R"([{"id":5,"slug":"c"},{"id":4,"slug":"acme-a"}])"));
    // Site 9 has disappeared from the list. The fallback is the first entry in the order received,
    // 5, and neither the lowest id nor the earlier default, 4.
    gorevBekle(o.oturum->tazele());
    EXPECT_EQ(o.oturum->seciliFirma()->id, 5);
}

TEST(SakinOturumu, YokOlanOturumunIstegi) {
    SakinOturumOrtami o;
    o.servis.birKez(kKok + "/firmalar/4/ozet", Yanit::json(j(R"({"balance":"1"})")).bekletilsin());
    auto ozet = baslat(o.oturum->ozet(sakinFirmasi(4)));
    ASSERT_TRUE(SahteServis::bekle([&] { return o.istekSayisi("/firmalar/4/ozet") == 1; }));
    // The session is destroyed while its request is still held by the service. The running task
    // must therefore not depend on the session object when it continues.
    o.oturum.reset();
    o.servis.serbestBirak();
    ASSERT_TRUE(ozet->bekle());
    // Two levels: the outer optional says the task delivered a result, the inner one that this
    // result contains a summary.
    ASSERT_TRUE(ozet->deger && *ozet->deger);
    EXPECT_EQ((*ozet->deger)->bakiye, "1");
    // The cache write is also completed after the session is gone, so the answer is not lost for
    // the next start.
    ASSERT_TRUE(SahteServis::bekle([&] { return o.saklanan("sakin_onbellek").has_value(); }));
}

TEST(SakinOturumu, WebSayfasiAcma) {
    // girisli means the single-use address was opened, girisGerekebilir that the plain page was
    // opened instead, acilamadi that the opener reported failure. An opener returning false ends
    // the attempt, while one that throws leads to a second try with the plain page.
    struct Durum {
        const char* ad;
        QString sayfa;
        std::function<void(SakinOturumOrtami&)> hazirla;
        std::function<QCoro::Task<bool>(QUrl)> acici;
        WebAcmaSonucu beklenen;
        QStringList acilanYollar;  // açıcıya verilen adreslerin yolları ("*": tek kullanımlık)
    };
    auto acar = [](bool sonuc) { return [sonuc](QUrl) -> QCoro::Task<bool> { co_return sonuc; }; };
    auto hic = [](SakinOturumOrtami&) {};
    const Durum durumlar[] = {
        {"özet", "ozet", hic, acar(true), WebAcmaSonucu::girisli, {"*"}},
        {"boş sayfa", "", hic, acar(true), WebAcmaSonucu::girisli, {"*"}},
        {"hareketler", "hareketler", hic, acar(true), WebAcmaSonucu::girisli, {"*"}},
        {"açıcı açamadı", "ozet", hic, acar(false), WebAcmaSonucu::acilamadi, {"*"}},
        {"açıcı hata verdi",
         "ozet",
         hic,
         [](QUrl u) -> QCoro::Task<bool> {
             // Throws just for the single-use address, so the second call with the plain page can
             // succeed and both addresses are recorded.
             if (u.path().startsWith(QStringLiteral("/web-giris/")))
                 throw DurumHatasi(QStringLiteral("açılamadı"));
             co_return true;
         },
         WebAcmaSonucu::girisGerekebilir,
         {"*", "/sakin/acme-a"}},
        {"tek kullanımlık giriş yok",
         "hareketler",
         [](SakinOturumOrtami& o) {
             o.servis.birKez(kKok + "/web-giris", Yanit::hata(500, "server_error", "x"));
         },
         acar(true),
         WebAcmaSonucu::girisGerekebilir,
         {"/sakin/acme-a/hareketler"}},
        {"başka makineye giriş adresi",
         "ozet",
         [](SakinOturumOrtami& o) { o.uclar.setPanelKoku(QStringLiteral("http://127.0.0.2:1")); },
         acar(true),
         WebAcmaSonucu::girisGerekebilir,
         {"/sakin/acme-a"}},
        {"oturum kapanmış",
         "ozet",
         [](SakinOturumOrtami& o) { o.uclar.belirteciIptalEt(o.belirtec); },
         acar(false),
         WebAcmaSonucu::acilamadi,
         {"/sakin/acme-a"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SakinOturumOrtami o;
        d.hazirla(o);
        QList<QUrl> acilan;
        // The address is noted before the opener runs, so attempts that throw or return false are
        // counted as well.
        auto acici = [&acilan, f = d.acici](QUrl u) {
            acilan.append(u);
            return f(u);
        };
        EXPECT_EQ(gorevBekle(o.oturum->webAc(sakinFirmasi(4), d.sayfa, acici)), d.beklenen);
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(acilan.size(), d.acilanYollar.size());
        for (qsizetype n = 0; n < acilan.size(); ++n) {
            EXPECT_EQ(acilan[n].host(), "127.0.0.1");
            EXPECT_EQ(acilan[n].port(), o.servis.kapi());
            if (d.acilanYollar[n] == "*")
                EXPECT_TRUE(acilan[n].path().startsWith("/web-giris/"))
                    << acilan[n].toString().toStdString();
            else
                EXPECT_EQ(acilan[n].path(), d.acilanYollar[n]);
        }
        const auto giris = o.servis.istekler(kKok + "/web-giris");
        // A single-use login is requested exactly once in every row, even with a revoked token.
        // The page name is sent as given, including the empty one.
        ASSERT_EQ(giris.size(), 1);
        EXPECT_EQ(*giris[0].json, (SiraliJson{{"company_id", 4}, {"path", utf8(d.sayfa)}}));
        // Web açma bayrak değiştirmez.
        EXPECT_FALSE(o.oturum->kapali());
        EXPECT_FALSE(o.oturum->cevrimdisi());
    }

    // Okunamayan abone adresi: istek yok, açıcı çağrılmaz.
    SakinOturumOrtami bozuk(QStringLiteral("abone-adresi"));
    int cagri = 0;
    EXPECT_EQ(gorevBekle(bozuk.oturum->webAc(sakinFirmasi(4), "ozet",
                                             [&cagri](QUrl) -> QCoro::Task<bool> {
                                                 ++cagri;
                                                 co_return true;
                                             })),
              WebAcmaSonucu::acilamadi);
    EXPECT_EQ(cagri, 0);
    // The API client still has a working address here, so the absence of requests is due to the
    // unreadable subscriber address.
    EXPECT_TRUE(bozuk.servis.istekler().isEmpty());
}
