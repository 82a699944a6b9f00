/*
 * Stands in for the outside world of the desktop web host, so tests can steer it without a
 * network, a browser engine or real time. SahteKaynak plays the source that produces an address
 * and passes it to the opener, SahteGorunum records what the embedded view is told to do, and
 * SahteWebKanali builds environments and platform views. Tests set the public fields before a call
 * to choose the answer, delay or error, and read the recorded lists afterwards. sonucuBaslat lets
 * such a call run in the background and collects its outcome in a Sonuc.
 */
#pragma once
// Masaüstü web barındırıcısı testlerinin sahteleri: web kaynağı, gömülü görünümün durumu ve
// web görünümü eklentisinin kanalı.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>

#include "altyapi/tamamlayici.h"
#include "kanallar/kanal_hatalari.h"
#include "kanallar/web_gorunumu_kanali.h"
#include "masaustu/in_app_web_gorunumu.h"
#include "masaustu/masaustu_web_kaynagi.h"
#include "saat.h"

namespace lorbek::test {

// Görevi beklemeden başlatır (ağ testlerinin baslat yardımcısıyla aynı birleşik derlemeye
// düşebilir: adı ayrı); sonucu (ya da hatası) bitince yazılır.
template <class T>
struct Sonuc {
    // An optional cannot hold void, so a void task stores a bool that becomes true on success.
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> deger;
    std::exception_ptr hata;
    // Set last on both paths. Until it is true, an empty deger and an empty hata mean just that
    // the task is still running.
    bool bitti = false;
};

namespace ic {
// Takes the task and the result holder by value, so both live in the coroutine frame and survive
// each suspension even when the caller has returned.
template <class T>
QCoro::Task<> yaz(QCoro::Task<T> gorev, std::shared_ptr<Sonuc<T>> s) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await gorev;
            s->deger = true;
        } else {
            s->deger = co_await gorev;
        }
    } catch (...) {
        // Nobody awaits this coroutine, so an exception leaving it would be lost; it is kept for
        // the test to inspect or rethrow.
        s->hata = std::current_exception();
    }
    s->bitti = true;
}
}  // namespace ic

template <class T>
std::shared_ptr<Sonuc<T>> sonucuBaslat(QCoro::Task<T>&& gorev) {
    auto s = std::make_shared<Sonuc<T>>();
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on without its
    // Task object. If the work never suspends, bitti is already true on return.
    ic::yaz<T>(std::move(gorev), s);
    return s;
}

inline const QString kPanel = QStringLiteral("https://demo.lorbek.com.tr");

// Web kaynağı: açmayı kaydeder; istenirse sanal zamanda bekler, sonra tek kullanımlık (ya da
// düz) adresi açıcıya verir.
class SahteKaynak : public MasaustuWebKaynagi {
  public:
    // girisli and duz both call the opener, with a single-use or a plain address. acilamadi
    // returns without calling it, and hata throws.
    enum class Yanit { girisli, duz, acilamadi, hata };
    struct Acma {
        std::optional<QString> slug;
        QString yol;
    };

    std::optional<WebAlani> alan_ = WebAlani::adresten(kPanel);
    bool cevrimici_ = true;
    Yanit yanit = Yanit::girisli;
    // Called only when gecikme is above zero, so a test that sets a delay must set this as well.
    Bekle bekle;
    std::chrono::milliseconds gecikme{0};
    // Verilirse açıcıya bu adres gider.
    std::optional<QUrl> adres;
    QList<Acma> acmalar;
    QStringList gorulenler;

    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString yol,
                                  UrlAcici acici) override {
        // Numbered from 1 before the entry is added: the first opening gets "/web-giris/tek-1",
        // the second "/web-giris/tek-2". Repeated openings can thus be told apart by address.
        const int n = int(acmalar.size()) + 1;
        acmalar.append({slug, yol});
        // The settings are copied before the wait, so a test may change the fields for the next
        // opening while this one is still suspended.
        const Yanit y = yanit;
        const auto gecikmeSuresi = gecikme;
        const auto b = bekle;
        const std::optional<QUrl> verilen = adres;
        if (gecikmeSuresi.count() > 0) {
            auto bekleme = b(gecikmeSuresi);
            co_await bekleme;
        }
        // Errors and refusals come after the delay, so a test can also produce a late failure.
        if (y == Yanit::hata) throw DurumHatasi(QStringLiteral("kaynak bozuk"));
        if (y == Yanit::acilamadi) co_return WebAcmaSonucu::acilamadi;
        // A given address wins over both built ones. Otherwise duz without a slug leads to
        // "/app/merkez".
        const QUrl u = verilen ? *verilen
                       : y == Yanit::girisli
                           ? QUrl(kPanel + QStringLiteral("/web-giris/tek-%1").arg(n))
                           : QUrl(kPanel + QStringLiteral("/app/") + slug.value_or("merkez"));
        auto gorev = acici(u);
        const bool acildi = co_await gorev;
        if (!acildi) co_return WebAcmaSonucu::acilamadi;
        // The result follows the chosen answer and not the address, so girisli is reported even
        // when adres replaced the single-use link.
        co_return y == Yanit::girisli ? WebAcmaSonucu::girisli : WebAcmaSonucu::girisGerekebilir;
    }
    bool cevrimici() const override { return cevrimici_; }
    QString kimlik() const override { return kPanel; }
    std::optional<WebAlani> alan() const override { return alan_; }
    qint64 bekleyen() const override { return 0; }
    void slugGoruldu(const QString& slug) override { gorulenler << slug; }
    std::optional<QString> etkinSlug() const override { return std::nullopt; }
    bool hazir() const override { return true; }
    QList<QPointer<Gozlenebilir>> degisim() const override { return {}; }
};

// Gömülü görünümün durumu: yüklenen adresleri ve yenilemeleri kaydeder.
class SahteGorunum : public InAppWebGorunumuDurumu {
  public:
    QList<QUrl> yuklenenler;
    int yenileme = 0;
    void yukle(const QUrl& adres) override { yuklenenler << adres; }
    void yenile() override { ++yenileme; }
};

// Web görünümü eklentisinin kanalı: platform görünümünü sahtesiyle kurar.
class SahtePlatformGorunumu : public WebGorunumu {
  public:
    explicit SahtePlatformGorunumu(WebGorunumuAyarlari a, WebGorunumuDinleyicileri d)
        : ayar(std::move(a)), dinleyiciler(std::move(d)), w(new QWidget) {}
    // The widget is created without a parent, but a layout may adopt and destroy it first. The
    // QPointer is null in that case, and deleting null does nothing.
    ~SahtePlatformGorunumu() override { delete w.data(); }

    QWidget* widget() const override { return w.data(); }
    void yukle(const QUrl& u) override { yuklenenler << u; }
    void yenile() override { ++yenileme; }
    void geri() override { ++geriSayisi; }
    bool geriGidebilir() const override { return gecmisVar; }
    QUrl adres() const override { return sayfa; }
    QCoro::Task<QVariant> betikCalistir(QString betik) override {
        // The script is only recorded; the answer is an invalid QVariant, given without
        // suspending.
        betikler << betik;
        co_return QVariant();
    }
    void isleyiciEkle(QString ad, std::function<void(const QVariantList&)> is) override {
        // Adding a second handler under the same name replaces the first.
        isleyiciler[ad] = std::move(is);
    }
    // Sayfanın köprüden işleyici çağırması.
    void cagir(const QString& ad, const QVariantList& argumanlar) {
        // A name without a handler is silently ignored, so a test that expects an effect must
        // check for it.
        if (auto it = isleyiciler.find(ad); it != isleyiciler.end()) it->second(argumanlar);
    }

    WebGorunumuAyarlari ayar;
    WebGorunumuDinleyicileri dinleyiciler;
    QPointer<QWidget> w;
    QList<QUrl> yuklenenler;
    int yenileme = 0, geriSayisi = 0;
    bool gecmisVar = false;
    QUrl sayfa;
    QStringList betikler;
    std::map<QString, std::function<void(const QVariantList&)>> isleyiciler;
};

class SahteOrtam : public WebOrtami {
  public:
    explicit SahteOrtam(QString k) : klasor(std::move(k)) {}
    QString kullaniciVeriKlasoru() const override { return klasor; }
    QString klasor;
};

class SahteWebKanali : public WebGorunumuKanali {
  public:
    std::optional<QString> surumYaniti = QStringLiteral("120.0");
    bool surumBekler = false;  // surum hiç yanıt vermez (süre sınırı için)
    int ortamIstekleri = 0;
    QStringList ortamKlasorleri;
    // Doluysa ortam kurulumu bunu bekler.
    std::optional<Tamamlayici<>> ortamKapisi;
    std::exception_ptr ortamHatasi;
    std::exception_ptr gorunumHatasi;
    // These pointers do not own the views and are not removed from the list, so one must not be
    // used after its owner has destroyed the view.
    QList<SahtePlatformGorunumu*> gorunumler;  // kurulanlar (sahipleri görünümler)

    QCoro::Task<std::optional<QString>> surum() override {
        if (surumBekler) {
            Tamamlayici<> hic;
            auto kopya = hic;
            // A copy is kept in the channel, so the completer exists for as long as the channel
            // does while the caller stays suspended.
            surumKapilari.push_back(hic);
            co_await kopya;
        }
        co_return surumYaniti;
    }
    QCoro::Task<std::shared_ptr<WebOrtami>> ortamKur(QString klasor) override {
        // Counted before the gate and the error, so attempts that hang or fail are included.
        ++ortamIstekleri;
        ortamKlasorleri << klasor;
        if (ortamKapisi) {
            // The wait uses a copy in the coroutine frame, so the test may reset or replace
            // ortamKapisi meanwhile.
            auto kapi = *ortamKapisi;
            co_await kapi;
        }
        if (ortamHatasi) std::rethrow_exception(ortamHatasi);
        co_return std::make_shared<SahteOrtam>(klasor);
    }
    QCoro::Task<std::unique_ptr<WebGorunumu>> gorunumKur(std::shared_ptr<WebOrtami>,
                                                         WebGorunumuAyarlari ayar,
                                                         WebGorunumuDinleyicileri d) override {
        // Thrown before anything is built, so a failed attempt leaves no entry in gorunumler.
        if (gorunumHatasi) std::rethrow_exception(gorunumHatasi);
        auto g = std::make_unique<SahtePlatformGorunumu>(std::move(ayar), std::move(d));
        // The address is noted while this function still owns the view; the return then passes
        // ownership to the caller.
        gorunumler << g.get();
        co_return g;
    }
    std::vector<Tamamlayici<>> surumKapilari;
};

}  // namespace lorbek::test
