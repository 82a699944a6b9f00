#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/sinirla.h"
#include "altyapi/zincir.h"
#include "saat.h"
#include "ses/ekran_okuyucu.h"

namespace lorbek {

// Uygulama genelindeki duyuru kuyruğu ve konuşma kilidi. Asistanın ve onay şeridinin her
// söyleyişi konusurken ile sırayla çalışır; o sürerken gelen ekran okuyucu duyuruları kuyruğa
// girer (en çok 5, en eskisi düşer) ve konuşma bitince 300 ms arayla verilir. Kilit ekranı
// açıkken duyuru yapılmaz; kuyruktan sırası gelen duyuru da kilitliyse düşer.
class DuyuruKuyrugu : public std::enable_shared_from_this<DuyuruKuyrugu> {
  public:
    static constexpr int kKapasite = 5;
    static constexpr std::chrono::milliseconds kAralik{300};
    static constexpr std::chrono::milliseconds kEnUzunBekleme{30000};

    // Bekleyen bir duyuru.
    struct Duyuru {
        QPointer<QWidget> gorunum;
        QString metin;
        Qt::LayoutDirection yon;
        QPointer<QWidget> baglam;
        // Bağlam takılıysa üstündeki kilit durumu; bağlam gittiyse uygulamada kilitli bir kapı
        // var mı (gitmiş ekranın duyurusu kilit ekranının üstünde okunmaz).
        bool kilitli() const;
    };

    // Sürecin kuyruğu: ilk kullanımda kurulur, uygulama nesnesiyle birlikte gider.
    static std::shared_ptr<DuyuruKuyrugu> of();
    // Sürecin kuyruğunu değiştirir (testler sahte duyuru işlevi ve sanal zamanla kurar).
    static void ortagiDegistir(std::shared_ptr<DuyuruKuyrugu> yeni);
    // Zamanlayıcı hem 300 ms aralıkları hem 30 sn sınırlarını sayar; sınırın zamanlayıcısı beklenen
    // iş önce bitince durur.
    static std::shared_ptr<DuyuruKuyrugu> yeni(DuyuruIslevi duyur = ekranOkuyucuyaDuyur,
                                               ZamanlayiciKur zamanlayici = gercekZamanlayici,
                                               Saat saat = gercekSaat);

    // Bağlam takılı değilse hiçbir şey; konuşma ya da boşaltma sürüyorsa kuyruğa, değilse
    // (kilitli değilse) hemen duyurur.
    void duyur(QWidget* baglam, const QString& metin);

    // İşi konuşma kilidi altında çalıştırır: öncekinin bitmesini en çok 30 sn bekler (aşılırsa
    // yine de başlar). İşin sonucu ya da hatası çağırana gider; kilit her durumda bırakılır.
    template <class T>
    QCoro::Task<T> konusurken(std::function<QCoro::Task<T>()> is);

    // Şimdiki kilit sahipleri bitince (en çok 30 sn) tamamlanır.
    QCoro::Task<> sessizlik();
    // Kilit altındaki son konuşmanın bitişinden beri geçen süre; hiç bitmediyse boş.
    std::optional<std::chrono::microseconds> sonKonusmadanBeri() const;

    int etkinKonusmaci() const { return etkin_; }
    bool bosaltiliyor() const { return bosaltiliyor_; }
    // Kuyruk meşgul: konuşan var ya da boşaltılıyor.
    bool mesgul() const { return etkin_ > 0 || bosaltiliyor_; }
    size_t kuyruktaki() const { return kuyruk_.size(); }

  private:
    DuyuruKuyrugu(DuyuruIslevi duyur, ZamanlayiciKur zamanlayici, Saat saat);
    static QCoro::Task<> bosalt(std::shared_ptr<DuyuruKuyrugu> self);
    void kilidiBirak();

    DuyuruIslevi duyur_;
    ZamanlayiciKur zamanlayici_;
    Saat saat_;
    std::deque<Duyuru> kuyruk_;
    int etkin_ = 0;
    bool bosaltiliyor_ = false;
    // Konuşma kilidi: her sahip öncekini en çok 30 sn bekler.
    Zincir kilit_;
    std::optional<An> sonKonusmaSonu_;
};

template <class T>
QCoro::Task<T> DuyuruKuyrugu::konusurken(std::function<QCoro::Task<T>()> is) {
    auto self = shared_from_this();
    ++self->etkin_;  // sırasını bekleyen de konuşan sayılır
    std::exception_ptr hata;
    using Deger = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Deger> sonuc;
    try {
        // g++ 12: co_await ifadesinde geçici nesne bırakma (görevler adlı değişkenlerde).
        auto sira = self->kilit_.template sirala<T>(std::move(is));
        if constexpr (std::is_void_v<T>) {
            co_await sira;
        } else {
            T deger = co_await sira;
            sonuc.emplace(std::move(deger));
        }
    } catch (...) {
        hata = std::current_exception();
    }
    self->sonKonusmaSonu_ = self->saat_();
    self->kilidiBirak();
    if (hata) std::rethrow_exception(hata);
    if constexpr (!std::is_void_v<T>) co_return std::move(*sonuc);
}

}  // namespace lorbek
