// Saat farkı: kestirimin kuralı, hizmetin bildirdiği zamanların aidat ve günlük kasa rakamlarına
// etkisi, yoklamanın ve anlık görüntünün farkı (bellekte hemen, kalıcı kopya arkada) ve saati
// 40 gün geri bir cihazda göndericinin temizliği.
#include "../esitleme/baglanti_tutucu.h"
#include "ag/http_istemcisi.h"
#include "altyapi/is_parcacigi.h"
#include "esitleme/anlik_goruntu.h"
#include "havuz_engeli.h"
#include "okuma_destegi.h"
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::hours kYil{24 * 365};

std::chrono::microseconds mikro(std::chrono::seconds s) {
    return std::chrono::duration_cast<std::chrono::microseconds>(s);
}

}  // namespace

TEST(SaatFarki, Kural) {
    const An cihaz = utc("2024-05-01T09:00:00.000Z");
    const An eskiSunucu = utc("2019-12-31T23:59:59.000Z");
    // Örnekler cihaz eksi hizmet; `yil2019` hizmetin 2019'daki bir zamanıdır.
    constexpr std::chrono::seconds yil2019{-1};
    const struct {
        const char* ad;
        std::vector<std::chrono::seconds> ornekler;
        std::optional<std::chrono::seconds> fark;
    } durumlar[] = {
        {"hiç örnek yok", {}, std::nullopt},
        {"ilk örnek ne olursa olsun alınır", {-5 * kYil}, -5 * kYil},
        {"sınır içindeki kayma izlenir", {0s, 60s, 120s}, 120s},
        {"sınırı aşan tek örnek alınmaz", {0s, 61s}, 0s},
        {"aykırı üst üste görülünce alınır", {0s, 600s, 650s}, 650s},
        {"araya uyan örnek girerse aday düşer", {0s, 600s, 10s, 600s}, 10s},
        {"birbirine uymayan iki aykırı alınmaz", {0s, 600s, -600s}, 0s},
        {"2019 ve öncesi örnek değildir", {yil2019}, std::nullopt},
        {"2019 örneği adayı bozmaz", {0s, 600s, yil2019, 600s}, 600s},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SaatFarki f;
        for (const auto o : d.ornekler) {
            f.ornekle(o == yil2019 ? eskiSunucu : cihaz - mikro(o), cihaz);
        }
        EXPECT_EQ(f.fark(), d.fark ? std::optional(mikro(*d.fark)) : std::nullopt);
    }
}

namespace {

// Hizmetin aidat ve bakiye verisinin anı 08:00 (hizmetin saati). Cihazın saati hizmetinkinden
// 10 dk geri: 07:45'te (hizmette 07:55) kabul edilenler veriye yansımıştır, 07:58'de (hizmette
// 08:08) kabul edilenler yansımamıştır.
//   kasa: bakiye 100; satış 10 (yansımış), satış 1 (yansımamış) → doğrusu 101
//   aidat: bölüm 1'in açığı 275; tahsilat 60 (yansımış), 15 (yansımamış) → doğrusu 260
class FarkRakamlari : public OkumaTesti {
  protected:
    static constexpr const char* kVeriAni = "2024-05-01T08:00:00.000Z";

    FarkRakamlari() {
        hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("100.00"),
                  QString::fromLatin1(kVeriAni));
        cariEkle(11, QStringLiteral("Malik Kişi"));
        sql(
            QStringLiteral("INSERT INTO aidat_bolum(id, etiket, blok, tur, sira) VALUES "
                           "(1, 'A / 1', 'A', 'daire', 0)"));
        sql(
            QStringLiteral("INSERT INTO aidat_sakin(bolum_id, cari_id, rol, baslangic, bitis) "
                           "VALUES (1, 11, 'malik', '2024-01-01', NULL)"));
        sql(
            QStringLiteral("INSERT INTO aidat_borc(id, bolum_id, cari_id, aciklama, vade, "
                           "duzenleme, acik) VALUES (1, 1, 11, 'Nisan', '2024-04-01', "
                           "'2024-03-01', '275')"));
        sql(
            QStringLiteral("INSERT INTO aidat_ozet(bolum_id, cari_id, acik, geciken, en_eski_vade, "
                           "son_odeme) VALUES (1, 11, '275', '0', '2024-04-01', NULL)"));
        meta("aidat_saati", QString::fromLatin1(kVeriAni));

        const auto satis = [&](int no, const char* tutar, const char* islenme) {
            yanit(
                olay(no, "sale.create",
                     {{"payments", {{{"method", "cash"}, {"amount", tutar}, {"account_id", 1}}}}}),
                "kabul", QString::fromLatin1(islenme));
        };
        const auto tahsilat = [&](int no, const char* tutar, const char* islenme) {
            yanit(
                olay(no, "aidat.collect", {{"amount", tutar}, {"contact_id", 11}, {"unit_id", 1}}),
                "kabul", QString::fromLatin1(islenme));
        };
        satis(1, "10", "2024-05-01T07:45:00.000Z");
        satis(2, "1", "2024-05-01T07:58:00.000Z");
        tahsilat(3, "60", "2024-05-01T07:45:00.000Z");
        tahsilat(4, "15", "2024-05-01T07:58:00.000Z");
    }

    std::optional<QString> kasa() { return okuma.gunlukKasa(zaman->simdi()).hesap(1)->guncel; }
    QString aidatKalani() { return okuma.bolumAra(QString(), 500).at(0).kalan; }
};

}  // namespace

// Hizmetin her zaman bildirimi (yoklama ya da anlık görüntü sayfası) kestirime bir örnektir.
// Tek bir yanlış yanıt hiçbir rakamı değiştirmez; eskiden yıllar ileri bir yanıt yansımış
// tahsilatı ve satışı ikinci kez sayıyordu (111 ve 200), yıllar geri bir yanıt yansımamışları
// düşürüyordu (100 ve 275).
TEST_F(FarkRakamlari, HizmetinZamanlariRakamlari) {
    const struct {
        const char* ad;
        std::vector<std::chrono::seconds> bildirimler;  // hizmetin zamanı eksi cihazınki
        const char* kasa;
        const char* aidat;
    } durumlar[] = {
        // İlk satır taze kestirimle; ötekiler iki aynı bildirimle başlar, bu da öncekinden kalan
        // adayı ve farkı ne olursa olsun belirler.
        {"fark hiç ölçülmemiş: anlar olduğu gibi", {}, "100.00", "275.00"},
        {"doğru fark", {600s, 600s}, "101.00", "260.00"},
        {"bir yanıt yıllar ileri", {600s, 600s, 5 * kYil}, "101.00", "260.00"},
        {"bir yanıt yıllar geri", {600s, 600s, -3 * kYil}, "101.00", "260.00"},
        {"normaller arasında bir aykırı", {600s, 600s, 600s, 5 * kYil, 600s}, "101.00", "260.00"},
        {"ardışık iki ayrı aykırı", {600s, 600s, 5 * kYil, -3 * kYil}, "101.00", "260.00"},
        // Cihazın saati kuruldu: bir kez görülen değişim beklenir, ikinci kez görülünce alınır.
        {"saat değişimi bir kez görüldü", {0s, 0s, 600s}, "100.00", "275.00"},
        {"saat değişimi iki kez görüldü", {0s, 0s, 600s, 600s}, "101.00", "260.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        for (const auto b : d.bildirimler) vt->sunucuSaatiniGor(zaman->simdi() + b);
        EXPECT_EQ(kasa(), QString::fromLatin1(d.kasa));
        EXPECT_EQ(aidatKalani(), QString::fromLatin1(d.aidat));
    }
}

// Yoklamalar bir iş parçacığı bağlantıyı tutarken gelir: fark bellekte hemen değişir, GUI
// bağlantıyı beklemez; kalıcı kopya ("sunucu_saati", "saat_farki") arkada, kilit bırakılınca
// yazılır. Zamansız ya da aykırı yanıt ne belleği ne kalıcı kopyayı değiştirir.
TEST(SaatFarkiYoklama, BellekteHemenKaliciKopyaArkada) {
    YazmaOrtami o;
    const An cihaz = o.zaman->simdi();
    const struct {
        const char* ad;
        std::optional<std::chrono::seconds> hizmet;  // hizmetin zamanı eksi cihazınki; yoksa yok
        std::chrono::seconds fark;                   // beklenen: cihaz eksi hizmet
        std::chrono::seconds kayitli;  // kalıcı kopyadaki hizmet zamanı (eksi cihaz)
    } durumlar[] = {
        {"ilk yanıt", 600s, -600s, 600s},
        {"yıllar ileri", 5 * kYil, -600s, 600s},
        {"zamansız yanıt", std::nullopt, -600s, 600s},
        {"yıllar geri", -3 * kYil, -600s, 600s},
        {"doğru, iki saniye kaymış", 602s, -602s, 602s},
    };
    guiKilitBeklemesiniSifirla();
    BaglantiTutucu tutucu(o.vt->db());
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        if (d.hizmet) {
            const An hizmet = cihaz + *d.hizmet;
            o.servis.setSaat([hizmet] { return hizmet; });
        } else {
            o.servis.birKez(kYoklamaYolu, Yanit::json({{"ok", true}}));
        }
        ASSERT_TRUE(kosulBekle(BaglantiTutucu::havuzBos));
        tutucu.tut();
        gorevBekle(o.izleyici->yokla());
        EXPECT_EQ(o.vt->cihazSaatine(cihaz) - cihaz, mikro(d.fark));
        tutucu.birak();
        o.islerBitsin();
        EXPECT_EQ(o.meta("saat_farki"), QString::number(mikro(d.fark).count()));
        EXPECT_EQ(o.meta("sunucu_saati"), isoMetni(cihaz + d.kayitli));
    }
    EXPECT_EQ(o.izleyici->durum(), BaglantiDurumu::cevrimici);
    EXPECT_EQ(guiKilitBeklemesi().sayi, 0);
}

// Anlık görüntünün farkı sayfası geldiği anda ölçülür: son sayfa gelirken geçen süre farka
// girmez (eskiden fark indirmenin ve ad indeksinin sonunda, o anki cihaz saatiyle alınıyordu).
TEST(SaatFarkiGoruntu, SayfaGeldigiAndaOlculur) {
    YazmaOrtami o;
    const An cihaz = o.zaman->simdi();
    const An hizmet = cihaz + 10min;
    o.servis.davranis(kGoruntuYolu, [hizmet](const Istek& i) -> std::optional<Yanit> {
        if (!i.sorguDegeri(QStringLiteral("cursor"))) {
            return Yanit::json({{"data", SiraliJson::object()},
                                {"next_cursor", "s2"},
                                {"complete", false},
                                {"server_time", utf8(isoMetni(hizmet))}});
        }
        // Son sayfanın zamanı yok: indirmenin zamanı ilk sayfanınki kalır.
        return Yanit::json({{"data", SiraliJson::object()},
                            {"next_cursor", "s3"},
                            {"complete", true},
                            {"server_time", nullptr}})
            .bekletilsin();
    });
    auto indirme = baslat(o.hizmet->anlikGoruntuIndir());
    // İkinci sayfa ilk sayfa işlenince istenir: fark o sırada alınmıştır.
    ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kGoruntuYolu) == 2; }));
    EXPECT_EQ(isoMetni(o.vt->cihazSaatine(hizmet)), isoMetni(cihaz));
    o.zaman->ilerlet(20s);  // son sayfa yolda
    o.servis.serbestBirak();
    ASSERT_TRUE(indirme->bekle());
    ASSERT_FALSE(indirme->hata);
    o.islerBitsin();
    EXPECT_EQ(isoMetni(o.vt->cihazSaatine(hizmet)), isoMetni(cihaz));
    EXPECT_EQ(o.meta("saat_farki"), QString::number(mikro(-600s).count()));
    EXPECT_EQ(o.meta("sunucu_saati"), isoMetni(hizmet));
}

// Yoğun makinede büyük sayfanın gövdesi geç çözülür (yığın havuzu boşta çekirdek bekler): fark
// yanıtın geldiği ana göre ölçülür, çözümün süresi farka girmez (eskiden örnek çözümden sonra
// alınıyor, 90 sn'lik gecikme farka ekleniyordu).
TEST(SaatFarkiGoruntu, FarkYanitGeldigiAndaCozumdenOnceOlculur) {
    struct ElleHttp : HttpIstemcisi {
        Tamamlayici<HttpCevabi> cevap;
        QCoro::Task<HttpCevabi> gonder(HttpIstegi) override {
            auto kopya = cevap;
            co_return co_await kopya;
        }
    };
    YazmaOrtami o;
    auto http = std::make_shared<ElleHttp>();
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(QStringLiteral("http://127.0.0.1:9")), http,
                           ApiIstemcisi::belirtecYok());
    AnlikGoruntu goruntu(api, o.vt);
    const An cihaz = o.zaman->simdi();
    const An hizmet = cihaz + 10min;
    // 64 KiB'tan büyük gövde yığın havuzunda çözülür; havuzun bütün iş parçacıkları tutulur.
    const SiraliJson sayfa = {{"data", SiraliJson::object()},
                              {"next_cursor", "s1"},
                              {"complete", true},
                              {"server_time", utf8(isoMetni(hizmet))},
                              {"partial_notice", std::string(70000, 'x')}};
    std::vector<std::unique_ptr<HavuzEngeli>> engeller;
    for (int i = 0; i < yiginHavuzu().maxThreadCount(); ++i)
        engeller.push_back(std::make_unique<HavuzEngeli>(yiginHavuzu()));
    auto indirme = baslat(goruntu.indir());
    http->cevap.tamamla(HttpCevabi{200, {}, QByteArray::fromStdString(sayfa.dump())});
    // Yanıt işlendi, gövdenin çözümü havuzda bekliyor.
    ASSERT_TRUE(kosulBekle([] { return lorbek::ic::bekleyenSurdurmeler.load() == 0; }));
    EXPECT_FALSE(indirme->bitti);
    o.zaman->ilerlet(90s);
    engeller.clear();
    ASSERT_TRUE(indirme->bekle());
    ASSERT_FALSE(indirme->hata);
    EXPECT_EQ(isoMetni(o.vt->cihazSaatine(hizmet)), isoMetni(cihaz));
}

// Cihazın saati hizmetinkinden 40 gün geri: bugün kabul edilen satış temizlikte kalır ve günlük
// kasaya girer (eskiden sınır hizmetin saatiyle, işlenme anı cihazınkiyle karşılaştırılıyor,
// satış kuyruktan silinip kasadan düşüyordu). Cihazın saatiyle 31 gün önce kabul edilen olay
// gider.
TEST(SaatFarkiTemizlik, SaatiGeriCihazdaBugununSatisiKasadaKalir) {
    EsitlemeOrtami o;
    const An cihaz = o.zaman->simdi();
    const An hizmet = cihaz + std::chrono::hours{24 * 40};
    o.vt->sunucuSaatiniIsle(hizmet);
    o.vt->db().calistir(
        QStringLiteral("INSERT INTO hesap(id, ad, veri, bakiye, bakiye_saati) "
                       "VALUES (1, 'Kasa', ?, '100.00', ?)"),
        {QStringLiteral(R"({"id":1,"type":"cash"})"), isoMetni(hizmet - std::chrono::hours{1})});

    auto g = o.gondericiKur();
    const QString eski = o.olayEkle(1).first();
    EXPECT_EQ(gorevBekle(g->bosalt())->kabul, 1);
    o.vt->db().calistir(QStringLiteral("UPDATE sonuc SET islenme = ? WHERE client_uuid = ?"),
                        {isoMetni(cihaz - std::chrono::hours{24 * 31}), eski});
    const QString bugun = uuid7();
    o.vt->olayEkle(
        [&](std::int64_t sira) {
            SiraliJson z = ornekZarf(sira, bugun);
            z["payload"] = {
                {"payments", {{{"method", "cash"}, {"amount", "10.00"}, {"account_id", 1}}}}};
            return z;
        },
        std::nullopt);

    const auto ozet = gorevBekle(g->bosalt());
    EXPECT_EQ(ozet->kabul, 1);
    EXPECT_FALSE(o.sonuc(eski));
    EXPECT_TRUE(o.sonuc(bugun));
    KesintiOkuma okuma(o.vt, o.zaman->saat());
    EXPECT_EQ(okuma.gunlukKasa(cihaz).hesap(1)->guncel, QStringLiteral("110.00"));
}
