#pragma once
// Qt'nin bizi çağırdığı her yerin (yuvalar, sinyallere bağlı lambdalar, zamanlayıcı işleri, eklenti
// kanallarının geri çağrıları, web köprüsü işleyicileri, sinyalden başlatılan görevler) tek
// koruması. Qt'ye istisna geçmesi tanımsız davranıştır: iş koru() içinde çalışır, hata yakalanır,
// standart hataya tek bir Türkçe satır yazılır (program günlük dosyası tutmaz) ve program sürer.
//
//   connect(dugme, &QPushButton::clicked, this, korumali("kaydet düğmesi", [this] { kaydet(); }));
//   void Sinif::yuva() { koru("yuva", [&] { ... }); }
//   korumaliBaslat("eşitleme düğmesi", servis->simdiEsitle());

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

#include "hatalar.h"

namespace lorbek {

// Yakalanan hatayı tek satır olarak standart hataya yazar; kendisi hiç hata vermez.
inline void korumaRaporu(const char* yer, std::exception_ptr hata) noexcept {
    try {
        QString neden = QStringLiteral("bilinmeyen hata");
        try {
            if (hata) std::rethrow_exception(hata);
        } catch (const Hata& h) {
            neden = h.mesaj();
        } catch (const std::exception& e) {
            neden = QString::fromUtf8(e.what());
        } catch (...) {
        }
        const QString satir = QStringLiteral("lorbek: %1: beklenmeyen hata: %2\n")
                                  .arg(QString::fromUtf8(yer ? yer : "?"), neden.simplified());
        std::fputs(satir.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    } catch (...) {
        std::fputs("lorbek: beklenmeyen hata\n", stderr);
    }
}

// İşi çalıştırır; hata dışarı çıkmaz. `yer` raporda hatanın geldiği yeri adlandırır.
template <class F>
void koru(const char* yer, F&& is) noexcept {
    try {
        std::forward<F>(is)();
    } catch (...) {
        korumaRaporu(yer, std::current_exception());
    }
}

// Döndüren iş: hatada `yedek` döner.
template <class T, class F>
T koruDegerle(const char* yer, T yedek, F&& is) noexcept {
    try {
        return std::forward<F>(is)();
    } catch (...) {
        korumaRaporu(yer, std::current_exception());
    }
    return yedek;
}

namespace ic {

template <class F, class Ikili, std::size_t... I>
void onEkiyleCagir(F& f, Ikili& a, std::index_sequence<I...>) {
    f(std::get<I>(std::move(a))...);
}

// Qt gibi: işe sinyalin bağımsız değişkenlerinden kabul ettiği en uzun ön eki verir.
template <std::size_t N, class F, class Ikili>
void enUzunOnEkle(F& f, Ikili& a) {
    constexpr auto uygun = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<F&, std::tuple_element_t<I, Ikili>...>;
    }
    (std::make_index_sequence<N>{});
    if constexpr (uygun) {
        onEkiyleCagir(f, a, std::make_index_sequence<N>{});
    } else if constexpr (N > 0) {
        enUzunOnEkle<N - 1>(f, a);
    } else {
        static_assert(sizeof(F) == 0, "İş sinyalin bağımsız değişkenleriyle çağrılamıyor.");
    }
}

template <class T>
QCoro::Task<> izle(const char* yer, QCoro::Task<T> gorev) {
    try {
        co_await gorev;
    } catch (...) {
        korumaRaporu(yer, std::current_exception());
    }
}

}  // namespace ic

// connect() için korunan çağrılabilir: sinyalin bağımsız değişkenlerini işe iletir.
template <class F>
auto korumali(const char* yer, F is) {
    return [yer, is = std::move(is)](auto&&... a) mutable noexcept {
        koru(yer, [&] {
            auto ikili = std::forward_as_tuple(std::forward<decltype(a)>(a)...);
            ic::enUzunOnEkle<sizeof...(a)>(is, ikili);
        });
    };
}

// Beklenmeden bırakılan görevin (sinyalden başlatılan iş) hatası raporlanır: QCoro onu sessizce
// yutardı.
template <class T>
void korumaliBaslat(const char* yer, QCoro::Task<T> gorev) noexcept {
    try {
        ic::izle<T>(yer, std::move(gorev));
    } catch (...) {
        korumaRaporu(yer, std::current_exception());
    }
}

}  // namespace lorbek
