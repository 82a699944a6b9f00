#pragma once

#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

#include "altyapi/tamamlayici.h"

namespace lorbek {

// Tek uçuş: bir iş sürerken gelen ikinci çağıran yeni iş başlatmaz, sürenin sonucunu bekler.
// İş bitince (başarı ya da hata) bir sonraki çağrı yeni bir iş başlatır.
template <class T = void>
class TekUcus {
  public:
    QCoro::Task<T> calistir(std::function<QCoro::Task<T>()> is) {
        if (suren_) co_return co_await *suren_;
        Tamamlayici<T> t;
        suren_ = t;
        baslat(std::move(is), t);
        co_return co_await t;
    }

    bool calisiyor() const { return suren_.has_value(); }
    // Süren işin sonucu (bekleyebilmek için); iş yoksa boş.
    std::optional<Tamamlayici<T>> suren() const { return suren_; }

  private:
    QCoro::Task<> baslat(std::function<QCoro::Task<T>()> is, Tamamlayici<T> t) {
        // Bu nesne iş sürerken yok edilebilir: yalnız sonucu paylaşılan tamamlayıcıya yazılır.
        auto* self = this;
        auto bayrak = yasam_;
        try {
            auto gorev = is();  // g++ 12: co_await ifadesinde geçici nesne bırakma
            if constexpr (std::is_void_v<T>) {
                co_await gorev;
                if (*bayrak) self->suren_.reset();
                t.tamamla();
            } else {
                T sonuc = co_await gorev;
                if (*bayrak) self->suren_.reset();
                t.tamamla(std::move(sonuc));
            }
        } catch (...) {
            if (*bayrak) self->suren_.reset();
            t.hataIle(std::current_exception());
        }
    }

    std::optional<Tamamlayici<T>> suren_;
    std::shared_ptr<bool> yasam_ = std::make_shared<bool>(true);

  public:
    TekUcus() = default;
    TekUcus(const TekUcus&) = delete;
    TekUcus& operator=(const TekUcus&) = delete;
    ~TekUcus() { *yasam_ = false; }
};

}  // namespace lorbek
