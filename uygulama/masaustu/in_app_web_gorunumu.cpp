/*
 * Creates an embedded web view asynchronously and translates its callbacks into the
 * WebGorunumOlaylari functions. The constructor queues baslat, which obtains the shared
 * environment and passes it to kur; kur creates the platform view, adds the bridge handlers, hands
 * ownership to durum_ and then calls hazir_. The widget can be destroyed during either wait, so
 * the coroutines and callbacks hold a QPointer and check it before touching members. A setup
 * failure is logged and reported through kurulamadi, while files sent by a page pass through
 * dosyaVerebilir and then indirmeGeldi.
 */
#include "masaustu/in_app_web_gorunumu.h"

#include <QJsonObject>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "eklenti_kaydedici.h"
#include "kanallar/web_gorunumu_kanali.h"
#include "masaustu/indirilenlere_kaydet.h"
#include "masaustu/masaustu_metinleri.h"
#include "masaustu/masaustu_web_hazirligi.h"
#include "masaustu/web_betigi.h"

namespace lorbek {

namespace {

// These strings are the contract with the page script: a message sent under another name does not
// reach the handlers registered in isleyicileriEkle.
const QString kEtkinlikIsleyicisi = QStringLiteral("lorbek_etkinlik");
const QString kIndirIsleyicisi = QStringLiteral("lorbek_indir");
const QString kIndirHataIsleyicisi = QStringLiteral("lorbek_indir_hata");

const QString kSayfaYuklenemedi = QStringLiteral(
    "Web paneli yüklenemedi; bağlantıyı denetleyip yeniden deneyin ya da uygulama ekranlarıyla "
    "devam edin.");

QString calismaZamaniYokMetni() {
    return QStringLiteral(
        "Microsoft Edge WebView2 çalışma zamanı bulunamadı. Microsoft'un "
        "sitesinden \"WebView2 Runtime\" kurun ya da tarayıcıda açın.");
}

// Accepts the three forms in which an object argument may arrive and turns them into one map type,
// so the caller has a single way to look up keys. Any other type gives nullopt, which indirmeGeldi
// reports as a failure.
std::optional<QVariantMap> webNesnesi(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::QVariantMap:
            return v.toMap();
        case QMetaType::QVariantHash: {
            QVariantMap m;
            const QVariantHash h = v.toHash();
            for (auto it = h.begin(); it != h.end(); ++it) m.insert(it.key(), it.value());
            return m;
        }
        case QMetaType::QJsonObject:
            return v.toJsonObject().toVariantMap();
        default:
            return std::nullopt;
    }
}

// Base64 metni çözülünce en az bu kadar bayt olur (dolgu en çok iki bayt düşürür).
qsizetype enAzCozulmusBoyut(const QByteArray& metin) {
    // Eight characters give 8 / 4 * 3 - 2 = 4 bytes, exact with two padding characters and two too
    // few with none. Short or empty text can give a negative result, which stays below any
    // non-negative limit.
    return metin.size() / 4 * 3 - 2;
}

}  // namespace

// Ends each call with at most one callback: indirildi on success, indirmeHatasi otherwise. The
// name is worked out before the size checks so that an oversized file can be reported by name; an
// unreadable argument or a decoding error reports an empty name.
void indirmeGeldi(const QVariantList& argumanlar, const WebGorunumOlaylari& olaylar,
                  qsizetype sinir) {
    auto basarisiz = [&](const QString& ad) {
        if (olaylar.indirmeHatasi) olaylar.indirmeHatasi(ad);
    };
    const auto m = argumanlar.isEmpty() ? std::nullopt : webNesnesi(argumanlar.first());
    if (!m) {
        basarisiz(QString());
        return;
    }
    const QString turMetni = m->value(QStringLiteral("tur")).toString();
    // An empty type becomes nullopt, so later code has one form of "no type" to handle.
    const std::optional<QString> tur =
        turMetni.isEmpty() ? std::nullopt : std::optional<QString>(turMetni);
    const QString ad = guvenliDosyaAdi(m->value(QStringLiteral("ad")).toString(), tur);
    const QByteArray metin = m->value(QStringLiteral("veri")).toString().toLatin1();
    // Sınırı aşacak veri çözülmeden geri çevrilir.
    if (enAzCozulmusBoyut(metin) > sinir) {
        basarisiz(ad);
        return;
    }
    // The abort option makes a character outside the alphabet an error. Without it such characters
    // would be skipped and a damaged file would be delivered as if it were complete.
    auto cozum = QByteArray::fromBase64Encoding(metin, QByteArray::AbortOnBase64DecodingErrors);
    if (!cozum) {
        basarisiz(QString());
        return;
    }
    // The earlier estimate may be up to two bytes low, so the real size is checked too. With a
    // limit of 4, eight unpadded characters are estimated at 4 and pass, but decode to 6 and are
    // refused here.
    if (cozum.decoded.size() > sinir) {
        basarisiz(ad);
        return;
    }
    if (olaylar.indirildi) olaylar.indirildi(WebIndirmesi{ad, tur, std::move(cozum.decoded)});
}

// --- durum ---

InAppWebGorunumuDurumu::InAppWebGorunumuDurumu(QObject* ust) : QObject(ust) {}

InAppWebGorunumuDurumu::~InAppWebGorunumuDurumu() = default;

void InAppWebGorunumuDurumu::yukle(const QUrl& adres) {
    // Görünüm "javascript:" adresini gezinme kararı sormadan sayfada çalıştırır: hiç verilmez.
    if (adres.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0) return;
    if (platform_) platform_->yukle(adres);
}

void InAppWebGorunumuDurumu::yenile() {
    if (platform_) platform_->yenile();
}

void InAppWebGorunumuDurumu::geri() {
    if (platform_) platform_->geri();
}

bool InAppWebGorunumuDurumu::geriGidebilir() const {
    return platform_ && platform_->geriGidebilir();
}

QCoro::Task<> InAppWebGorunumuDurumu::yazdir() {
    if (!platform_) co_return;
    auto gorev = platform_->betikCalistir(QStringLiteral("window.print();"));
    co_await gorev;
}

// Takes sole ownership; a platform view already held is destroyed by the assignment. Pointers
// obtained from platform() are borrowed and end with it.
void InAppWebGorunumuDurumu::platformuAl(std::unique_ptr<WebGorunumu> platform) {
    platform_ = std::move(platform);
}

void InAppWebGorunumuDurumu::platformuBirak() {
    platform_.reset();
}

// --- görünüm ---

InAppWebGorunumu::InAppWebGorunumu(WebGorunumOlaylari olaylar, Hazir hazir, bool gizli,
                                   QWidget* ust)
    : QWidget(ust),
      olaylar_(std::move(olaylar)),
      hazir_(std::move(hazir)),
      gizli_(gizli),
      durum_(new InAppWebGorunumuDurumu(this)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Kurulum bir sonraki turda başlar: görünüm, kurucusu dönmeden denetçiye bağlanmasın.
    QTimer::singleShot(0, this, korumali("web görünümü", [this] {
                           korumaliBaslat("web görünümü kurulumu", baslat());
                       }));
}

// The release has to happen in this body. durum_ is a child object and would be deleted by the
// QWidget destructor, after olaylar_ is already gone, so the platform view would otherwise outlive
// the callbacks it reports to.
InAppWebGorunumu::~InAppWebGorunumu() {
    // Platform görünümü (ve çocuğumuz olan widget'ı) önce gider; geri çağrılar artık gelmez.
    durum_->platformuBirak();
}

QCoro::Task<> InAppWebGorunumu::baslat() {
    // Taken before the first co_await. After each wait the widget may no longer exist, so members
    // are reached through self once it has been tested.
    QPointer<InAppWebGorunumu> self(this);
    if (webCalismaZamaniEksik()) {
        kurulamadi(calismaZamaniYokMetni());
        co_return;
    }
    std::shared_ptr<WebOrtami> ortam;
    try {
        auto gorev = windowsWebOrtami();
        ortam = co_await gorev;
    } catch (...) {
        // Ayrıntı (eklentinin iletisi) bir kez günlüğe; ekranda Türkçe cümlesi.
        korumaRaporu("web görünümü ortamı", std::current_exception());
        if (self)
            self->kurulamadi(MasaustuMetinleri::webView2Baslatilamadi(
                kurulamamaAyrintisi(std::current_exception())));
        co_return;
    }
    // Ortam gelmeden kaldırılan görünüm hiçbir şey kurmaz, hata da bildirmez.
    if (!self || !takiliMi(self)) co_return;
    auto kurulum = self->kur(std::move(ortam));
    co_await kurulum;
}

QCoro::Task<> InAppWebGorunumu::kur(std::shared_ptr<WebOrtami> ortam) {
    QPointer<InAppWebGorunumu> self(this);
    std::unique_ptr<WebGorunumu> platform;
    try {
        auto kanal = EklentiKaydedici::ortak().kanal<WebGorunumuKanali>();
        WebGorunumuAyarlari ayar;
        ayar.gizli = gizli_;
        ayar.kullaniciAjaniEki = QStringLiteral("LorbekMasaustu");
        ayar.belgeBasiBetikleri = {webBetigi(false)};
        ayar.betiklerAltCercevelerde = false;

        WebGorunumuDinleyicileri d;
        d.gezinme = [self](const WebGezinmeIstegi& istek) {
            // An empty address is let through without asking the navigation callback, so that
            // callback does not have to handle one.
            if (istek.url.isEmpty()) return WebGezinmeYaniti::izin;
            // Karar verilemezse gezinme durur.
            return koruDegerle("web gezinmesi", WebGezinmeYaniti::iptal, [&] {
                // With the widget gone or no callback set, the answer is to cancel: navigation
                // needs an explicit permission.
                if (!self || !self->olaylar_.gezinme) return WebGezinmeYaniti::iptal;
                const GezinmeKarari karar = self->olaylar_.gezinme(istek.url, istek.anaCerceve);
                if (karar != GezinmeKarari::izin) return WebGezinmeYaniti::iptal;
                // The callback decides on the address alone and does not learn that the request is
                // a download. A permitted request is answered with indir if it is one and with
                // izin if it is not; a refused one is cancelled in both cases.
                return istek.indirme ? WebGezinmeYaniti::indir : WebGezinmeYaniti::izin;
            });
        };
        auto yuklendi = [self](const QUrl& adres) {
            koru("web yüklemesi", [&] {
                if (self && self->olaylar_.yuklendi && !adres.isEmpty())
                    self->olaylar_.yuklendi(adres);
            });
        };
        // Finished loads and history changes share one callback, so the receiver cannot tell them
        // apart and has to accept the same address more than once.
        d.yuklemeBitti = yuklendi;
        d.gecmisDegisti = yuklendi;
        d.yuklemeHatasi = [self](const WebYuklemeHatasi& h) {
            // Durdurulan ya da yerine yenisi gelen yükleme hata değildir.
            if (h.iptal) return;
            koru("web yükleme hatası", [&] {
                if (!self || !self->olaylar_.yuklenemedi) return;
                // Motorun açıklaması ("net::ERR_NAME_NOT_RESOLVED") ekrana değil günlüğe.
                const std::string ayrinti = (h.url.toString() + u' ' + h.aciklama).toStdString();
                // korumaRaporu takes an exception, so the engine's text is wrapped in one that is
                // never thrown. The user sees the fixed sentence below instead.
                korumaRaporu("web sayfası yüklenemedi",
                             std::make_exception_ptr(std::runtime_error(ayrinti)));
                self->olaylar_.yuklenemedi(kSayfaYuklenemedi);
            });
        };
        d.yeniPencere = [self](const QUrl& adres) {
            koru("web yeni penceresi", [&] {
                if (self && self->olaylar_.yeniPencere && !adres.isEmpty())
                    self->olaylar_.yeniPencere(adres);
            });
        };
        // İndirmenin başlangıcındaki karar gezinme ile verildi; burada kaydedilen bir şey yok.
        auto gorev = kanal->gorunumKur(ortam, ayar, std::move(d));
        platform = co_await gorev;
    } catch (...) {
        korumaRaporu("web görünümü kurulumu", std::current_exception());
        if (self)
            self->kurulamadi(MasaustuMetinleri::webView2Baslatilamadi(
                kurulamamaAyrintisi(std::current_exception())));
        co_return;
    }
    // Leaving here destroys the local platform pointer, so a view that finished too late is closed
    // again without an event.
    if (!self || !takiliMi(self) || !platform) co_return;
    if (QWidget* w = platform->widget()) layout()->addWidget(w);
    isleyicileriEkle(*platform);
    // The order matters: handlers are added while the local pointer still owns the view, and
    // durum_ must own it before hazir_ runs. Calls made on durum_ inside hazir_ would otherwise
    // find no platform and do nothing.
    durum_->platformuAl(std::move(platform));
    koru("web görünümü hazır", [this] {
        if (hazir_) hazir_(durum_);
    });
}

bool InAppWebGorunumu::dosyaVerebilir() const {
    auto* p = durum_->platform();
    // Asks about the page shown at the moment the message arrives, so permission follows the view
    // as it navigates. With no platform or no callback the answer is no.
    return p && olaylar_.dosyaVerebilir && olaylar_.dosyaVerebilir(p->adres());
}

void InAppWebGorunumu::isleyicileriEkle(WebGorunumu& platform) {
    QPointer<InAppWebGorunumu> self(this);
    platform.isleyiciEkle(kEtkinlikIsleyicisi, korumali("web etkinlik işleyicisi", [self] {
                              if (self && self->olaylar_.etkinlik) self->olaylar_.etkinlik();
                          }));
    // Dosya işleyicileri yalnız panelle aynı kökenden gelen sayfaya açıktır; başka sitenin
    // sayfası uygulamaya dosya bırakamaz.
    platform.isleyiciEkle(
        kIndirIsleyicisi,
        korumali("web indirme işleyicisi", [self](const QVariantList& argumanlar) {
            // No limit is passed, so the default of 100 * 1024 * 1024 = 104857600 decoded bytes
            // applies.
            if (self && self->dosyaVerebilir()) indirmeGeldi(argumanlar, self->olaylar_);
        }));
    platform.isleyiciEkle(
        kIndirHataIsleyicisi,
        korumali("web indirme hatası işleyicisi", [self](const QVariantList& argumanlar) {
            if (!self || !self->dosyaVerebilir() || !self->olaylar_.indirmeHatasi) return;
            // A message without arguments still counts as a failed download and is reported with
            // an empty name.
            self->olaylar_.indirmeHatasi(argumanlar.isEmpty() ? QString()
                                                              : argumanlar.first().toString());
        }));
}

void InAppWebGorunumu::kurulamadi(const QString& metin) {
    // Karenin sonunda, görünüm hâlâ takılıysa bildirilir.
    QPointer<InAppWebGorunumu> self(this);
    QTimer::singleShot(0, this, korumali("web görünümü kurulamadı", [self, metin] {
                           if (self && takiliMi(self) && self->olaylar_.kurulamadi)
                               self->olaylar_.kurulamadi(metin);
                       }));
}

InAppWebGorunumu* inAppWebGorunumu(const QString& anahtar, WebGorunumOlaylari olaylar,
                                   InAppWebGorunumu::Hazir hazir, bool gizli) {
    // Created without a parent, so the caller takes ownership and has to place it in a window.
    // Setup begins on a later event loop turn and stops silently if takiliMi is false when the
    // environment arrives.
    auto* g = new InAppWebGorunumu(std::move(olaylar), std::move(hazir), gizli);
    g->setObjectName(anahtar);
    return g;
}

}  // namespace lorbek
