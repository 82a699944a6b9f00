// Masaüstü kabuğunun hâlleri: web paneli yüklenirken, çevrimdışı açılış, bağlantı dönüşü,
// hata katmanı ve indirilen dosyanın bildirimi. Web görünümü yerine düz bir yüzey durur
// (galeride sayfa çizilmez); uygulama ekranları bir etiket sayfasıdır.

#include <QLabel>
#include <QVBoxLayout>

#include "altyapi/tamamlayici.h"
#include "arayuz/tek_satir_etiket.h"
#include "galeri/galeri.h"
#include "kanallar/kanal_hatalari.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/masaustu_metinleri.h"
#include "masaustu/masaustu_web_denetcisi.h"
#include "masaustu/masaustu_web_hazirligi.h"

using namespace lorbek;

namespace {

// Galerinin kaynağı: durumu sahne değiştirir.
class GaleriWebKaynagi : public MasaustuWebKaynagi {
  public:
    bool cevrimici_ = true;
    qint64 bekleyen_ = 0;
    Gozlenebilir sinyal;

    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString>, QString, UrlAcici) override {
        co_return WebAcmaSonucu::girisli;  // yükleme sürer: ilerleme çubuğu görünür
    }
    bool cevrimici() const override { return cevrimici_; }
    QString kimlik() const override { return QStringLiteral("galeri"); }
    std::optional<WebAlani> alan() const override {
        return WebAlani::adresten(QStringLiteral("https://caglayan.lorbek.com.tr"));
    }
    qint64 bekleyen() const override { return bekleyen_; }
    void slugGoruldu(const QString&) override {}
    std::optional<QString> etkinSlug() const override { return QStringLiteral("merkez"); }
    bool hazir() const override { return true; }
    QList<QPointer<Gozlenebilir>> degisim() const override {
        return {const_cast<Gozlenebilir*>(&sinyal)};
    }
};

QWidget* galeriYuzeyi(const QString& metin) {
    auto* w = new QWidget;
    w->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(w);
    auto* e = new QLabel(metin);
    e->setAlignment(Qt::AlignCenter);
    e->setWordWrap(true);
    l->addWidget(e);
    return w;
}

MasaustuKabugu* galeriKabugu(std::shared_ptr<GaleriWebKaynagi> kaynak) {
    MasaustuKabugu::Ayar a;
    a.kaynak = kaynak;
    a.webGorunumu = [](const QString& anahtar, WebGorunumOlaylari, InAppWebGorunumu::Hazir,
                       bool) -> QWidget* {
        auto* w = galeriYuzeyi(QStringLiteral("Web paneli"));
        w->setObjectName(anahtar);
        return w;
    };
    a.yerli = [](UrlAcici) {
        return galeriYuzeyi(QStringLiteral("Uygulama ekranları (satış, kayıtlar, kasa)"));
    };
    a.secici = new TekSatirEtiket(QStringLiteral("Çağlayan Gıda — Merkez Şube ▾"));
    a.urlAcici = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    a.dosyaAcici = [](QString) -> QCoro::Task<bool> { co_return true; };
    a.indirmeKaydedici = [](WebIndirmesi i, KlasorSaglayici) -> QCoro::Task<QString> {
        co_return QStringLiteral("/home/kullanici/İndirilenler/") + i.dosyaAdi;
    };
    a.bekle = [](std::chrono::milliseconds) -> QCoro::Task<> {
        Tamamlayici<> hic;  // bildirim çekimden önce kapanmasın
        auto k = hic;
        co_await k;
    };
    return new MasaustuKabugu(a);  // sahnenin gezgini sahiplenir
}

}  // namespace

GALERI_SAHNESI(masaustu_kabugu) {
    auto kaynak = std::make_shared<GaleriWebKaynagi>();
    {
        auto* k = galeriKabugu(kaynak);
        sahne.goster(k);
        sahne.bekle([&] { return k->durum()->d()->yukleniyor(); }, "yükleme");
        k->simdiCiz();
        sahne.cek(QStringLiteral("web-yukleniyor"));

        // İndirilen dosyanın kalıcı bildirimi.
        k->durum()->olaylar().indirildi({QStringLiteral("Nisan 2024 satış raporu.pdf"),
                                         QStringLiteral("application/pdf"), "x"});
        sahne.bekle([&] { return k->bildirim()->isVisible(); }, "bildirim");
        sahne.cek(QStringLiteral("indirildi"));

        // Hata katmanı.
        k->bildirim()->kapat();
        k->durum()->d()->yuklenemedi(QString());
        sahne.olaylar();
        k->simdiCiz();
        sahne.cek(QStringLiteral("hata"));
    }
    {
        kaynak->cevrimici_ = false;
        auto* k = galeriKabugu(kaynak);
        sahne.goster(k);
        sahne.olaylar();
        sahne.cek(QStringLiteral("cevrimdisi-acilis"));

        kaynak->cevrimici_ = true;
        kaynak->bekleyen_ = 3;
        kaynak->sinyal.bildir();
        sahne.olaylar();
        k->simdiCiz();
        sahne.cek(QStringLiteral("baglanti-geldi"));
    }
}

// --- Web görünümü başlayamadı -------------------------------------------------------------------
// Görünüm (motor) başlayamayınca kesintideki gibi uygulama ekranlarına geçilir, neden bantta
// kalır; web bölümüne dönülünce hata katmanı aynı metni, yeniden denemeyi ve tarayıcıyı sunar.
// İkinci hâl: görünüm 15 sn'de kendini bildirmedi.

namespace {

// Galerinin web görünümü hiç hazır olmaz: başlatma hatasını görünüm yerine sahne bildirir.
void baslatilamadiBildirGaleri(galeri::Sahne& sahne, MasaustuKabugu* k, const QString& metin) {
    if (k->durum()->olaylar().kurulamadi) k->durum()->olaylar().kurulamadi(metin);
    sahne.bekle([&] { return k->durum()->d()->baslatilamadi(); }, "başlatma hatası");
    sahne.olaylar();
    k->simdiCiz();
}

}  // namespace

GALERI_SAHNESI(masaustu_kabugu_baslatilamadi) {
    auto kaynak = std::make_shared<GaleriWebKaynagi>();
    {
        // Root hesabıyla korumalı alanlı motor başlamaz: eklentinin nedeni görünümün Türkçe
        // cümlesiyle (eklentinin teknik iletisi günlükte).
        auto* k = galeriKabugu(kaynak);
        sahne.goster(k);
        baslatilamadiBildirGaleri(
            sahne, k,
            MasaustuMetinleri::webView2Baslatilamadi(
                kurulamamaAyrintisi(std::make_exception_ptr(PlatformHatasi(
                    QStringLiteral("korumali_alan"),
                    QStringLiteral("Program root (yönetici) hesabıyla çalışıyor; web görünümü bu "
                                   "hesapla başlatılamaz."))))));
        sahne.bekle([&] { return k->durum()->mod() == MasaustuGorunumu::uygulama; },
                    "uygulama ekranlarına geçiş");
        k->simdiCiz();
        sahne.cek(QStringLiteral("uygulama-ekranlari"));

        // Web bölümü seçildi: hata katmanı aynı metinle.
        k->durum()->gec(MasaustuGorunumu::web);
        sahne.olaylar();
        k->simdiCiz();
        sahne.cek(QStringLiteral("web-hata-katmani"));
    }
    {
        // Görünüm süresi içinde kendini bildirmedi (denetçinin kendi metni).
        auto* k = galeriKabugu(kaynak);
        sahne.goster(k);
        baslatilamadiBildirGaleri(sahne, k, MasaustuWebDenetcisi::kGorunumBaslatilamadi);
        k->durum()->gec(MasaustuGorunumu::web);
        sahne.olaylar();
        k->simdiCiz();
        sahne.cek(QStringLiteral("zaman-asimi"));
    }
}
