#pragma once

#include <qcoro/qcorotask.h>
#include <QUrl>
#include <functional>

namespace lorbek {

// Web panelinde bir sayfa açmanın sonucu.
enum class WebAcmaSonucu {
    girisli,           // tek kullanımlık giriş adresi açıldı; kullanıcı oturumla gelir
    girisGerekebilir,  // düz panel adresi açıldı; panel giriş isteyebilir
    acilamadi,         // hiçbir şey açılmadı
};

// Adresi açan işlev: açıldıysa true.
using UrlAcici = std::function<QCoro::Task<bool>(QUrl)>;

// Adresi sistemin adres açıcısıyla (varsayılan tarayıcı ya da dosyanın varsayılan uygulaması)
// açar. Eklenti yoksa ya da hata verirse false.
QCoro::Task<bool> gercekUrlAc(QUrl adres);

}  // namespace lorbek
