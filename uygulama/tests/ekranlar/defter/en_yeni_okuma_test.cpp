// En yeni isteğin kazandığı arka okuma: hangi isteklerin okunup hangi sırayla teslim edildiği,
// kararların düşmemesi, model değişiminde ve sahibin gidişinde kesme, izlenemeyen profilde
// sınırlı deneme. Okumalar gerçek
// veritabanında, gerçek iş parçacığında yürür; teslim sırasını test denetler.

#include <QFile>
#include <QStringList>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "../../kesinti/okuma_destegi.h"
#include "altyapi/is_parcacigi.h"
#include "altyapi/tamamlayici.h"
#include "ekranlar/ortak/en_yeni_okuma.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "kosul_bekle.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Okumayı iş parçacığında hemen yürüten, sonucunu ise test bırakana dek teslim etmeyen
// çalıştırıcı.
struct Kapi {
    std::vector<Tamamlayici<>> teslimler;

    OkumaCalistirici calistirici() {
        return [this](std::function<void()> is) { return yurut(this, std::move(is)); };
    }
    // Sıradaki teslimi bırakır ve bir sonraki okumanın bitmesini ya da sessizliği bekler.
    void birak(size_t i) {
        ASSERT_TRUE(kosulBekle([&] { return teslimler.size() > i; }));
        teslimler[i].tamamla();
    }

  private:
    static QCoro::Task<> yurut(Kapi* k, std::function<void()> is) {
        auto okuma = isParcacigindaCalistir(std::move(is));
        co_await okuma;
        Tamamlayici<> teslim;
        k->teslimler.push_back(teslim);
        co_await teslim;
    }
};

class EnYeniOkumaTesti : public OkumaTesti {
  protected:
    QStringList teslimler;

    // Adını veren okuma; teslimde adı listeye yazılır.
    void iste(EnYeniOkuma& e, const std::shared_ptr<KesintiOkuma>& model, const QString& ad,
              bool karar = false) {
        e.iste<QString>(
            model, [ad](KesintiOkuma&) { return ad; },
            {[this](QString s) { teslimler << s; },
             [this](const QString& h) { teslimler << h; },
             {}},
            karar);
    }
    std::shared_ptr<KesintiOkuma> model() {
        return std::make_shared<KesintiOkuma>(vt, zaman->saat());
    }
};

}  // namespace

// Bir okuma yürürken gelen tuşlardan yalnız en yenisi okunur; kararlar (Enter) hiç düşmez ve
// sırayla teslim edilir. Kesen sahip yürüyen tuşun sonucunu da düşürür, kesmeyen gösterir.
TEST_F(EnYeniOkumaTesti, KararlarDusmezTuslardanEnYenisiKalir) {
    const struct {
        const char* ad;
        bool keser;
        QStringList beklenen;
    } durumlar[] = {
        {"kesmeyen (defter)", false, {"t1", "k1", "k2", "t4"}},
        {"kesen (arama)", true, {"k1", "k2", "t4"}},
    };
    const auto m = model();
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        teslimler.clear();
        Kapi kapi;
        EnYeniOkuma e("deneme", d.keser);
        e.setCalistirici(kapi.calistirici());
        iste(e, m, QStringLiteral("t1"));
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 1; }));
        iste(e, m, QStringLiteral("k1"), true);
        iste(e, m, QStringLiteral("t2"));
        iste(e, m, QStringLiteral("k2"), true);  // t2 eskidi
        iste(e, m, QStringLiteral("t3"));
        iste(e, m, QStringLiteral("t4"));  // t3 eskidi
        EXPECT_TRUE(e.kararBekliyor());
        for (size_t i = 0; i < size_t(d.beklenen.size()) + (d.keser ? 1 : 0); ++i) kapi.birak(i);
        gorevBekle(e.sessizlik());
        EXPECT_EQ(teslimler, d.beklenen);
        EXPECT_FALSE(e.okuyor());
        EXPECT_FALSE(e.kararBekliyor());
    }
}

// Başka bir okuma modeline geçilince (firma değişti) yürüyen okuma kesilir, eski modelin bekleyen
// kararları da düşer; dusur() yalnız tuşları düşürür.
TEST_F(EnYeniOkumaTesti, ModelDegisinceEskininOkumalariDuserDusurKararlariBirakir) {
    const auto eski = model();
    const auto yeni = model();
    {
        Kapi kapi;
        EnYeniOkuma e("deneme");
        e.setCalistirici(kapi.calistirici());
        iste(e, eski, QStringLiteral("eski tuş"));
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 1; }));
        iste(e, eski, QStringLiteral("eski karar"), true);
        iste(e, yeni, QStringLiteral("yeni"));
        kapi.birak(0);
        kapi.birak(1);
        gorevBekle(e.sessizlik());
        EXPECT_EQ(teslimler, QStringList{QStringLiteral("yeni")});
    }
    teslimler.clear();
    {
        Kapi kapi;
        EnYeniOkuma e("deneme");
        e.setCalistirici(kapi.calistirici());
        iste(e, eski, QStringLiteral("tuş"));
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 1; }));
        iste(e, eski, QStringLiteral("karar"), true);
        iste(e, eski, QStringLiteral("sonraki tuş"));
        e.dusur();
        EXPECT_TRUE(e.kararBekliyor());
        kapi.birak(0);
        kapi.birak(1);
        gorevBekle(e.sessizlik());
        EXPECT_EQ(teslimler, QStringList{QStringLiteral("karar")});
    }
}

// Sahibi giden okumanın sonucu (karar da olsa) hiç teslim edilmez; okuma modeli yoksa okunmaz,
// sırası gelince boş sonuç verilir.
TEST_F(EnYeniOkumaTesti, SahibiGidenTeslimAlmazModelsizBosSonuc) {
    Kapi kapi;
    auto e = std::make_unique<EnYeniOkuma>("deneme");
    e->setCalistirici(kapi.calistirici());
    iste(*e, model(), QStringLiteral("karar"), true);
    ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 1; }));
    e.reset();
    kapi.birak(0);
    SanalZaman::olaylariIsle();
    EXPECT_TRUE(teslimler.isEmpty());

    EnYeniOkuma bos("deneme");
    bos.iste<QString>(nullptr, [](KesintiOkuma&) { return QStringLiteral("okundu"); },
                      {[this](QString s) { teslimler << QStringLiteral("[") + s + u']'; }, {}, {}});
    EXPECT_EQ(teslimler, QStringList{QStringLiteral("[]")});
}

// Okuyucu değişen profili izleyemiyor: kullanıcı değişirken iş parçacığı okuyucusu bir okumanın
// içindeydi, sonra yeni profilin dosyası silindi; okuyucu onu bağlayamaz, her okuma kullanıcı
// değişimiyle kesilir. Okuma sınırlı denemeden sonra ekranların okuma hatasıyla biter, teknik
// ayrıntı günlüğe bir kez gider (eskiden hemen yeniden sıraya giriyor, bekleme göstergesi dönüp
// duruyor, iş parçacığı boşa dönüyordu).
TEST_F(EnYeniOkumaTesti, IzlenemeyenProfildeOkumaSinirliDenemedenSonraHataOlur) {
    vt->paylasimliyaDonustur();
    const QString profil = klasor.filePath(QStringLiteral("lorbek-7-pa1.db"));
    {
        std::promise<void> tutuldu;
        std::promise<void> birak;
        std::thread okuyan([&] {
            const Veritabani::OkumaKapsami kapsam(*vt);
            tutuldu.set_value();
            birak.get_future().wait();
        });
        tutuldu.get_future().wait();
        vt->profilBagla(profil, QStringLiteral("profil-anahtari"), QStringLiteral("a1"));
        birak.set_value();
        okuyan.join();
    }
    for (const char* son : {"", "-wal", "-shm"}) QFile::remove(profil + QLatin1String(son));

    int okuma = 0;
    EnYeniOkuma e("deneme");
    ::testing::internal::CaptureStderr();
    e.iste<QString>(
        model(),
        [&okuma](KesintiOkuma& o) {
            ++okuma;
            return QString::number(o.hesaplar().size());
        },
        {[this](QString s) { teslimler << s; }, [this](const QString& h) { teslimler << h; }, {}});
    gorevBekle(e.sessizlik());
    const QString rapor = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(
        teslimler,
        QStringList{okumaHatasiMetni(std::make_exception_ptr(DurumHatasi(QStringLiteral("x"))))});
    EXPECT_EQ(okuma, EnYeniOkuma::kProfilDenemesi);
    EXPECT_FALSE(e.okuyor());
    EXPECT_EQ(rapor.count(QStringLiteral("lorbek: ")), 1) << rapor.toStdString();
    EXPECT_TRUE(rapor.contains(QStringLiteral("profil"))) << rapor.toStdString();
}
