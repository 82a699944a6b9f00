// Dayanıklılık: olaylar kaydedilirken sahte hizmet rastgele hata verir, asılı kalır, yanıtı
// işledikten sonra kaybeder, olayları erteler, dönem değiştirir ya da kabul eder. Sonunda her olay
// bir kez ve son numarasıyla kabul edilmiş, cihaz sırasıyla gönderilmiş, sayaçlar tutarlı olmalı.
// Tohum LORBEK_TOHUM ortam değişkeniyle verilebilir; başarısızlık iletisi tohumu yazar.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <mutex>
#include <random>

#include "esitleme_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Hizmetin bir paket isteğine rastgele davranışı. Kilit altında tek üretici: HTTP iş parçacıkları
// paylaşır.
class Kargasa {
  public:
    Kargasa(EsitlemeOrtami& o, std::uint32_t tohum) : o_(o), rastgele_(tohum) {}

    std::optional<Yanit> paket(const Istek& i) {
        int zar;
        {
            std::lock_guard k(kilit_);
            if (!acik_) return std::nullopt;
            zar = int(rastgele_() % 100);
            if (rastgele_() % 40 == 0)
                o_.servis.setSunucuDonemi(QStringLiteral("s%1").arg(rastgele_() % 3));
        }
        if (zar < 40) return std::nullopt;  // olağan işlem
        if (zar < 48) return Yanit::hata(500, QStringLiteral("oops"), QStringLiteral("Hata."));
        if (zar < 53) {
            return Yanit::hata(503, QStringLiteral("down"), QStringLiteral("Bakım."))
                .baslik("Retry-After", QByteArray::number(1 + zar % 5));
        }
        if (zar < 57) return Yanit::ham(200, "{\"results\": [");
        if (zar < 62) return Yanit::baglantiKapat();
        if (zar < 67) {  // işlenmeden asılı
            ++asili;
            return Yanit::json({{"results", SiraliJson::array()}}).bekletilsin();
        }
        // İşlendi, yanıt kayboldu ya da bozuldu.
        Yanit y = o_.uclar.paketIsle(i);
        if (y.durum != 200) return y;
        if (zar < 76) return Yanit::baglantiKapat();
        if (zar < 82) return y.kesilsin(y.govde.size() / 2);
        if (zar < 88) {
            ++asili;
            return y.bekletilsin();
        }
        if (zar < 91) {
            ++asili;
            return y.damlatilsin(50ms);
        }
        return y;
    }

    std::optional<EsitlemeUclari::Karar> karar(const SiraliJson&) {
        std::lock_guard k(kilit_);
        if (acik_ && rastgele_() % 10 == 0) return EsitlemeUclari::Karar::erteleme();
        return std::nullopt;
    }

    void kapat() {
        std::lock_guard k(kilit_);
        acik_ = false;
    }

    std::atomic<int> asili{0};

  private:
    EsitlemeOrtami& o_;
    std::mutex kilit_;
    std::mt19937 rastgele_;
    bool acik_ = true;
};

std::uint32_t tohum() {
    bool tamam = false;
    const uint n = qEnvironmentVariable("LORBEK_TOHUM").toUInt(&tamam);
    return tamam ? n : 20240501u;
}

}  // namespace

TEST(EsitlemeDayanikliligi, HerOlayBirKezSirasiylaKabulEdilir) {
    const std::uint32_t t = tohum();
    SCOPED_TRACE(QStringLiteral("LORBEK_TOHUM=%1").arg(t).toStdString());
    std::mt19937 rastgele(t);

    EsitlemeOrtami o;
    auto kargasa = std::make_shared<Kargasa>(o, t + 1);
    o.servis.davranis(kPaketYolu, [kargasa](const Istek& i) { return kargasa->paket(i); });
    o.uclar.setKararVerici([kargasa](const SiraliJson& olay) { return kargasa->karar(olay); });
    auto g = o.gondericiKur();

    QElapsedTimer saat;
    saat.start();
    qint64 kabulToplami = 0;
    qint64 kuyrukToplami = 0;
    int gorulenAsili = 0;
    // Gönderimi sonuna dek işletir; asılı isteği sanal zamanda süre sınırına taşır.
    const auto gonder = [&] {
        auto a = baslat(g->bosalt());
        while (!a->bitti) {
            ASSERT_LT(saat.elapsed(), 60000) << "gönderim bitmedi";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (kargasa->asili != gorulenAsili) {
                gorulenAsili = kargasa->asili;
                QThread::msleep(2);
                o.zaman->ilerlet(ApiIstemcisi::kIstekSuresi);
                o.servis.serbestBirak();
            }
        }
        ASSERT_FALSE(a->hata);
        kabulToplami += (*a->deger)->kabul;
        kuyrukToplami += (*a->deger)->yenidenKuyrukta;
        EXPECT_EQ((*a->deger)->ret, 0);
    };

    int olaySayisi = 0;
    for (int tur = 0; tur < 150; ++tur) {
        const int yeni = int(rastgele() % 16);
        o.olayEkle(yeni);
        olaySayisi += yeni;
        g->sayaclariYenile();
        for (int n = 0; n < 2; ++n) {
            gonder();
            if (HasFatalFailure()) return;
            o.zaman->ilerlet(std::chrono::milliseconds{rastgele() % 40000});
        }
    }

    // Hizmet düzelir: bekleyen her şey gider.
    kargasa->kapat();
    o.servis.davranislariTemizle();
    for (int deneme = 0; deneme < 5 && g->bekleyen() > 0; ++deneme) {
        o.zaman->ilerlet(3601s);
        gonder();
        if (HasFatalFailure()) return;
    }
    o.servis.serbestBirak();

    EXPECT_EQ(g->bekleyen(), 0);
    EXPECT_EQ(g->reddedilen(), 0);
    EXPECT_EQ(o.durumSayisi(QStringLiteral("kabul")), olaySayisi);
    // Her 'kabul' geçişi özette bir kez sayılır; dönemle geri alınanlar yeniden kabul edilir.
    EXPECT_EQ(kabulToplami, olaySayisi + kuyrukToplami);

    // Hizmet her olaya bir kez, cihaz sırasıyla karar verdi; istemcideki son numaralar aynı.
    const auto olaylar = o.uclar.olaylar();
    ASSERT_EQ(olaylar.size(), olaySayisi);
    for (qsizetype n = 0; n < olaylar.size(); ++n) {
        const auto& s = olaylar[n];
        ASSERT_EQ(s.deviceSeq, n + 1);
        EXPECT_EQ(s.yeniKarar, 1);
        EXPECT_EQ(s.durum, QStringLiteral("accepted"));
        const auto yerel = o.sonuc(s.clientUuid);
        ASSERT_TRUE(yerel);
        EXPECT_EQ(yerel->metin(u"final_number"),
                  qmetin(s.sonuc["final_number"].get<std::string>()));
    }
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());
    int tekrar = 0;
    for (const auto& s : olaylar) tekrar += s.tekrar;
    RecordProperty("olay", olaySayisi);
    RecordProperty("paket", int(o.servis.istekSayisi(kPaketYolu)));
    RecordProperty("asili", int(kargasa->asili));
    RecordProperty("tekrar", tekrar);
    RecordProperty("kuyruk", int(kuyrukToplami));
}
