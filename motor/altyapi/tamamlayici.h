#pragma once

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace lorbek {

namespace ic {
// Olay döngüsüne gönderilmiş ama henüz işlenmemiş sürdürmeler (tamamlayıcının bekleyenleri,
// havuzdaki işlerin bitişleri). Sınamalar "sessizlik"i bundan ve havuzların boşluğundan anlar.
inline std::atomic<int> bekleyenSurdurmeler{0};

// `is`i olay döngüsünde, sonraki turda çalıştırır; sayılır.
template <class F>
void sonrakiTurda(QObject* dongu, F is) {
    bekleyenSurdurmeler.fetch_add(1, std::memory_order_relaxed);
    QMetaObject::invokeMethod(
        dongu,
        [is = std::move(is)]() mutable {
            struct Sayac {
                ~Sayac() { bekleyenSurdurmeler.fetch_sub(1, std::memory_order_relaxed); }
            } sayac;
            is();
        },
        Qt::QueuedConnection);
}
}  // namespace ic

// Bir kez tamamlanan, birden çok kez beklenebilen sonuç. QCoro::Task yalnız bir kez beklenebilir;
// tek uçuş, zincir ve zaman sınırı bunun üzerine kuruludur. Kopyaları aynı durumu paylaşır.
// Tamamlanınca bekleyenler tamamlayanın çağrısı içinde değil, olay döngüsünün sonraki turunda
// sırayla sürdürülür: bekleyen, onu tamamlayan sinyali yayan nesneyi (yanıt, soket, zamanlayıcı)
// güvenle yok edebilir. Olay döngüsü yoksa (uygulama nesnesi kurulmamış) hemen sürdürülür.
// Tamamlamak tutamağı değil paylaşılan durumu değiştirir: const kopyadan (lambda yakalaması) da
// tamamlanır. Yalnız olay döngüsünün iş parçacığında kullanılır.
template <class T = void>
class Tamamlayici {
    using Deger = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Durum {
        std::optional<Deger> deger;
        std::exception_ptr hata;
        std::vector<std::coroutine_handle<>> bekleyenler;
        bool bitti() const { return deger.has_value() || hata; }
    };

  public:
    Tamamlayici() : d_(std::make_shared<Durum>()) {}

    bool tamamlandi() const { return d_->bitti(); }
    // İki tutamak aynı sonucu mu paylaşıyor.
    bool ayni(const Tamamlayici& o) const { return d_ == o.d_; }

    // Zaten tamamlanmışsa hiçbir şey yapmaz ve false döner.
    template <class U = T>
    requires(!std::is_void_v<U>) bool tamamla(U deger) const {
        if (d_->bitti()) return false;
        d_->deger.emplace(std::move(deger));
        uyandir();
        return true;
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool tamamla() const {
        if (d_->bitti()) return false;
        d_->deger.emplace();
        uyandir();
        return true;
    }
    bool hataIle(std::exception_ptr hata) const {
        if (d_->bitti()) return false;
        d_->hata = std::move(hata);
        uyandir();
        return true;
    }

    struct Bekleyici {
        std::shared_ptr<Durum> d;
        bool await_ready() const noexcept { return d->bitti(); }
        void await_suspend(std::coroutine_handle<> h) { d->bekleyenler.push_back(h); }
        T await_resume() const {
            if (d->hata) std::rethrow_exception(d->hata);
            if constexpr (!std::is_void_v<T>) return *d->deger;
        }
    };
    Bekleyici operator co_await() const { return Bekleyici{d_}; }

    // Sonucu ne olursa olsun tamamlanmayı bekler, hatayı yükseltmez: hatanın sahibi başka bir
    // bekleyendir (ör. işi başlatan ya da onu raporlayan görev grubu).
    struct BitisBekleyici {
        std::shared_ptr<Durum> d;
        bool await_ready() const noexcept { return d->bitti(); }
        void await_suspend(std::coroutine_handle<> h) { d->bekleyenler.push_back(h); }
        void await_resume() const noexcept {}
    };
    BitisBekleyici bitis() const { return BitisBekleyici{d_}; }
    QCoro::Task<> bitmesiniBekle() const {
        auto kopya = *this;
        co_await kopya.bitis();
    }

    // Görev olarak bekleme (QCoro::Task döndüren yerlere vermek için).
    QCoro::Task<T> bekle() const {
        auto kopya = *this;
        co_return co_await kopya;
    }

  private:
    void uyandir() const {
        auto liste = std::move(d_->bekleyenler);
        d_->bekleyenler.clear();
        if (liste.empty()) return;
        // Sürdürülen bekleyen son kopyayı bıraksa bile durum yaşasın.
        auto surdur = [d = d_, liste = std::move(liste)] {
            for (auto h : liste) h.resume();
        };
        if (auto* dongu = QCoreApplication::instance()) {
            ic::sonrakiTurda(dongu, std::move(surdur));
        } else {
            surdur();
        }
    }

    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek
