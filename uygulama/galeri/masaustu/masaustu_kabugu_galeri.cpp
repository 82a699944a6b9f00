// Masaüstü kabuğunun hâlleri: web paneli yüklenirken, çevrimdışı açılış, bağlantı dönüşü,
// hata katmanı ve indirilen dosyanın bildirimi. Web görünümü yerine düz bir yüzey durur
// (galeride sayfa çizilmez); uygulama ekranları bir etiket sayfasıdır.

#include <QLabel>
#include <QVBoxLayout>

#include "altyapi/tamamlayici.h"
#include "arayuz/tek_satir_etiket.h"
#include "galeri/galeri.h"
#include "masaustu/masaustu_kabugu.h"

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
