#pragma once

#include <QObject>
#include <utility>

#include "altyapi/koruma.h"

namespace lorbek {

// Dinleyicilerine değiştiğini bildiren nesne. Dinleyiciler bir bağlam nesnesiyle bağlanır;
// bağlam yok olunca bağlantı da kopar. Dinleyicinin hatası bildirene ve Qt'ye geçmez.
class Gozlenebilir : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    template <class F>
    QMetaObject::Connection dinle(const QObject* baglam, F&& dinleyici) {
        return connect(this, &Gozlenebilir::degisti, baglam,
                       korumali("değişiklik dinleyicisi", std::forward<F>(dinleyici)));
    }

    void bildir() { emit degisti(); }

  signals:
    void degisti();
};

}  // namespace lorbek
