// GUI iş parçacığı veritabanı kilidi beklemez: arkadaki işler (anlık görüntünün sayfa yazımı,
// profil bağlama, profilin ad indeksi kurulumu, iş parçacığındaki defter okuması ve ad yürüyüşü)
// bağlantının kilidini tutarken GUI okutur, satış ya da ayar yazar, meta ve profil okur; GUI'nin
// hiçbir kilit için beklemediğini bağlantı kilidinin sayacı söyler. Kilit, arkadaki işin ortasında
// duruyormuş gibi bir iş parçacığında bırakılana dek tutulur (zamana bağlı değil); gerçek arka
// plan işi de başlatılır, kilidi bekler, bırakılınca sonuna dek gider.
#include <QFile>
#include <future>
#include <thread>

#include "altyapi/is_parcacigi.h"
#include "kesinti/kesinti_okuma.h"
#include "veri/sema.h"
#include "veri/yazma_kuyrugu.h"
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Bir iş parçacığında bağlantının kilidini bırakılana dek tutar. GUI kilidi beklemeye başlarsa
// hemen bırakır: sınama donmaz, bekleme sayılır ve sınama düşer.
class KilitTutucu {
  public:
    explicit KilitTutucu(std::function<Baglanti&()> baglanti) {
        is_ = std::thread([this, baglanti = std::move(baglanti)] {
            Baglanti& db = baglanti();
            const auto kilit = db.kilitle();
            tutuyor_.set_value();
            const auto birak = birak_.get_future();
            while (birak.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
                   !guiKilitBekliyor()) {
            }
        });
        tutuyor_.get_future().wait();
    }
    ~KilitTutucu() { birak(); }
    void birak() {
        if (!is_.joinable()) return;
        birak_.set_value();
        is_.join();
    }

  private:
    std::promise<void> tutuyor_;
    std::promise<void> birak_;
    std::thread is_;
};

const QString kBarkod = QStringLiteral("8690000000011");

void urunlerYaz(Baglanti& db, const QString& sema, int sayi) {
    db.islem([&] {
        Veritabani::UrunYazici y(db);
        for (int i = 1; i <= sayi; ++i) {
            y.yaz(i, QStringLiteral("Ürün %1").arg(i),
                  i == 11 ? std::optional(kBarkod) : std::nullopt, QStringLiteral("adet"),
                  QStringLiteral("0.20"), std::nullopt,
                  QStringLiteral(R"({"sale_price":"10.00","sale_price_includes_vat":true})"), {});
        }
        urunDiziniTazele(db, sema);
    });
}

// Bir kasiyerin GUI'de yaptıkları: okutma (barkod ve fiyat), ad araması, meta okuması. Her biri
// çağıranın beklediği değeri verir.
void okut(KesintiOkuma& okuma, Veritabani& vt, const QString& sirket) {
    const auto urun = okuma.barkodBul(kBarkod);
    ASSERT_TRUE(urun);
    EXPECT_EQ(urun->ad, QStringLiteral("Ürün 11"));
    EXPECT_TRUE(okuma.fiyatCoz(*urun).has_value());
    EXPECT_FALSE(okuma.urunAra(QStringLiteral("Ürün 1"), 5).empty());
    EXPECT_EQ(vt.meta(QStringLiteral("company")), sirket);
}

}  // namespace

TEST(GuiKilitBeklemesi, ArkadakiIsKilidiTutarkenGuiBeklemez) {
    // Tek kullanıcılı şirket: yazma hizmeti, anlık görüntü (sahte hizmet) ve okuma modeli.
    YazmaOrtami o(YazmaOrtami::Ayar(QStringLiteral("ticari"), false, false));
    urunlerYaz(o.vt->db(), QStringLiteral("main"), 50);
    const QString sirket = *o.meta("company");
    auto okuma = std::make_shared<KesintiOkuma>(o.vt, o.zaman->saat());
    o.uclar.setSayfalar({{{"data", {{"contacts", {{{"id", 1}, {"name", "Arkadan"}}}}}},
                          {"next_cursor", "c1"},
                          {"complete", true}}});

    // Paylaşımlı cihazın veritabanı: B kullanıcısının profili bağlı, ad indeksi yarım (ilk
    // indirmesi yarıda kalmış); C kullanıcısının profili diskte.
    const QString anahtar = QStringLiteral("profil-anahtari");
    const auto profil = [&](const char* kod) {
        return o.klasor.filePath(QStringLiteral("lorbek-7-p%1.db").arg(QLatin1String(kod)));
    };
    for (const char* kod : {"b", "c"}) {
        auto db = hamAc(profil(kod), anahtar);
        goruntuSemasiKur(*db, QStringLiteral("main"));
        urunlerYaz(*db, QStringLiteral("main"), 500);
        db->calistir(QStringLiteral("INSERT INTO goruntu_meta VALUES ('company', ?)"),
                     {QString::fromLatin1(kod)});
        urunDiziniIzlemesiniBirak(*db, QStringLiteral("main"));
        db->kapat();
    }
    auto pv = vtAc(o.klasor.filePath(QStringLiteral("lorbek-8.db")));
    pv->paylasimliyaDonustur();
    ASSERT_FALSE(pv->profilBagla(profil("b"), anahtar, QStringLiteral("b"), true));
    auto profilOkuma = std::make_shared<KesintiOkuma>(pv, o.zaman->saat());

    struct Durum {
        const char* ad;
        std::shared_ptr<Veritabani> vt;
        bool okuyucu;  // tutulan: iş parçacığı okuyucusunun kilidi; değilse yazarınki
        std::function<QCoro::Task<>()> arkada;
        std::function<void()> sonra;  // bırakılıp iş bitince
    };
    const Durum durumlar[] = {
        {"anlık görüntünün sayfa yazımı", o.vt, false,
         [&] { return o.hizmet->anlikGoruntuIndir(); },
         [&] {
             EXPECT_EQ(sayi(o.vt->db(), QStringLiteral("SELECT count(*) FROM cari")), 1);
             EXPECT_EQ(o.meta("snapshot_cursor"), QStringLiteral("c1"));
         }},
        {"iş parçacığındaki defter okuması",
         o.vt,
         true,
         [&]() -> QCoro::Task<> {
             auto an = o.zaman->simdi();
             auto is = isParcacigindaCalistir([okuma, an] {
                 return okuma->kesilebilir({}, [&] { return okuma->gunlukKasa(an); });
             });
             co_await is;
         },
         {}},
        {"iş parçacığındaki ad yürüyüşü",
         o.vt,
         true,
         [&]() -> QCoro::Task<> {
             auto is = isParcacigindaCalistir([okuma] {
                 return okuma->kesilebilir(
                     {}, [&] { return okuma->urunAra(QStringLiteral("Ür"), 50); });
             });
             const auto sonuc = co_await is;
             EXPECT_EQ(sonuc.size(), 50u);
         },
         {}},
        {"profilin ad indeksinin kurulumu", pv, false,
         [&] { return Veritabani::profilDiziniKur(pv, pv->baglamaNesli()); },
         [&] { EXPECT_TRUE(urunDiziniGuncel(pv->db(), QStringLiteral("g"))); }},
        {"başka kullanıcının profilinin bağlanması", pv, false,
         [&]() -> QCoro::Task<> {
             auto is = isParcacigindaCalistir([pv, yol = profil("c"), anahtar] {
                 pv->profilBagla(yol, anahtar, QStringLiteral("c"), true);
             });
             co_await is;
         },
         [&] { EXPECT_EQ(pv->meta(QStringLiteral("company")), QStringLiteral("c")); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const bool sirkette = d.vt == o.vt;
        KilitTutucu tutucu(
            [&d]() -> Baglanti& { return d.okuyucu ? d.vt->okuyucu() : d.vt->db(); });
        auto arkada = d.arkada();

        guiKilitBeklemesiniSifirla();
        // Kasiyer okutur, satış yazar (yazım kuyrukta kilidi bekler, GUI beklemez), ayarı yazar
        // ve geri okur, profili okur.
        std::optional<QCoro::Task<YazmaSonucu>> satisYazimi;
        if (sirkette) {
            okut(*okuma, *o.vt, sirket);
            satisYazimi.emplace(o.hizmet->satisKaydet(tekSatirliNakitSatis()));
        } else {
            okut(*profilOkuma, *pv, QStringLiteral("b"));
            EXPECT_GT(sayi(pv->okuyucu(), QStringLiteral("SELECT count(*) FROM g.urun")), 0);
        }
        auto ayar = d.vt->metaYazArkada(QStringLiteral("liste_gorunumu"), QStringLiteral("tablo"));
        EXPECT_EQ(d.vt->meta(QStringLiteral("liste_gorunumu")), QStringLiteral("tablo"));
        EXPECT_EQ(guiKilitBeklemesi().sayi, 0) << guiKilitBeklemesi().enUzunNs << " ns";

        tutucu.birak();
        gorevBekle(std::move(arkada));
        gorevBekle(std::move(ayar));
        if (satisYazimi) {
            EXPECT_TRUE(gorevBekle(std::move(*satisYazimi)).ok);
        }
        if (d.sonra) d.sonra();
    }
    EXPECT_EQ(sayi(o.vt->db(), QStringLiteral("SELECT count(*) FROM giden")), 3);
}

// Paylaşımlı cihazda oturum yokken (kilit ekranı) `g` yazarın belleğindeki boş profildir; ana
// meta (cihaz bilgisi, vardiya başı) yine de okuyucudan okunur: arkadaki bir yazım kilidi
// tutarken GUI beklemez. Yönlenen anahtarlar profil bağlanınca profilden okunur.
TEST(GuiKilitBeklemesi, OturumYokkenAnaMetaBeklemeden) {
    YazmaOrtami o(YazmaOrtami::Ayar(QStringLiteral("ticari"), false, false));
    auto vt = vtAc(o.klasor.filePath(QStringLiteral("lorbek-9.db")));
    vt->metaYaz(QStringLiteral("device_uuid"), QStringLiteral("cihaz-1"));
    vt->paylasimliyaDonustur();
    vt->profilAyir();
    for (int tur = 0; tur < 2; ++tur) {
        SCOPED_TRACE(tur == 0 ? "dönüşümden sonra" : "profil bağlanıp ayrılınca");
        KilitTutucu tutucu([&]() -> Baglanti& { return vt->db(); });
        guiKilitBeklemesiniSifirla();
        EXPECT_EQ(vt->meta(QStringLiteral("device_uuid")), QStringLiteral("cihaz-1"));
        EXPECT_EQ(vt->meta(QStringLiteral("yok")), std::nullopt);
        EXPECT_EQ(guiKilitBeklemesi().sayi, 0) << guiKilitBeklemesi().enUzunNs << " ns";
        tutucu.birak();
        vt->profilBagla(o.klasor.filePath(QStringLiteral("lorbek-9-pa.db")),
                        QStringLiteral("profil-anahtari"), QStringLiteral("a"));
        vt->metaYaz(QStringLiteral("company"), QStringLiteral("a'nın"));
        EXPECT_EQ(vt->meta(QStringLiteral("company")), QStringLiteral("a'nın"));
        vt->profilAyir();
    }
}

// Profil bağlanırken eski profil ayrılmış, yenisi henüz bağlanmamıştır (bağlama yazma kuyruğunda
// yazarın kilidini tutar): GUI'nin yönlenen bir meta okuması ve sayımı beklemez, boş profili okur.
// Cihaz iptal edilip veri silinirken yazarı arkadaki bir iş tutar: sayım ve silme kuyrukta
// bekler, GUI hiçbir kilidi beklemez.
TEST(GuiKilitBeklemesi, ProfilBaglanirkenVeVeriSilinirkenGuiBeklemez) {
    YazmaOrtami o(YazmaOrtami::Ayar(QStringLiteral("ticari"), false, false));
    auto vt = vtAc(o.klasor.filePath(QStringLiteral("lorbek-9.db")));
    const QString anahtar = QStringLiteral("profil-anahtari");
    vt->paylasimliyaDonustur();
    vt->profilBagla(o.klasor.filePath(QStringLiteral("lorbek-9-pa.db")), anahtar,
                    QStringLiteral("a"));
    vt->metaYaz(QStringLiteral("company"), QStringLiteral("a'nın"));
    ASSERT_EQ(vt->meta(QStringLiteral("company")), QStringLiteral("a'nın"));

    // Bağlamanın ortası: eski profil ayrıldı, iş kilidi tutuyor.
    std::promise<void> ayrildi;
    std::promise<void> birak;
    auto birakildi = birak.get_future();
    auto baglama = baslat(vt->arkaPlanYaz([&](Veritabani& v) {
        v.profilAyir();
        ayrildi.set_value();
        while (birakildi.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
               !guiKilitBekliyor()) {
        }
    }));
    ayrildi.get_future().wait();
    guiKilitBeklemesiniSifirla();
    EXPECT_EQ(vt->meta(QStringLiteral("company")), std::nullopt);
    EXPECT_EQ(sayi(vt->okuyucu(), QStringLiteral("SELECT count(*) FROM cari")), 0);
    EXPECT_EQ(vt->meta(QStringLiteral("device_uuid")), std::nullopt);
    EXPECT_EQ(guiKilitBeklemesi().sayi, 0) << guiKilitBeklemesi().enUzunNs << " ns";
    birak.set_value();
    ASSERT_TRUE(baglama->bekle());

    // Silme: bir sayfa yazımı yazarı tutarken iptal kararı verilir.
    guiKilitBeklemesiniSifirla();
    KilitTutucu tutucu([&]() -> Baglanti& { return o.vt->db(); });
    auto iptal = baslat(o.gonderici->kimlikHatasiniIsle(
        ApiHatasi(QStringLiteral("device_revoked"), QStringLiteral("Cihaz iptal edildi."), 401)));
    ASSERT_TRUE(kosulBekle([] { return yazmaKuyrugu().activeThreadCount() > 0; }));
    EXPECT_FALSE(iptal->bitti);
    EXPECT_EQ(guiKilitBeklemesi().sayi, 0) << guiKilitBeklemesi().enUzunNs << " ns";
    tutucu.birak();
    ASSERT_TRUE(iptal->bekle());
    EXPECT_TRUE(o.gonderici->silindi());
    EXPECT_FALSE(QFile::exists(o.vtYolu));
    EXPECT_EQ(guiKilitBeklemesi().sayi, 0) << guiKilitBeklemesi().enUzunNs << " ns";
}
