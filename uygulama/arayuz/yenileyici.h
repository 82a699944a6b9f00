#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <functional>

namespace lorbek {

// Gözlenebilir nesneleri bir widget'a bağlar: izlenen kaynaklardan biri ya da birkaçı aynı olay
// turunda kaç kez bildirirse bildirsin, `yenile` bir sonraki turda bir kez çalışır. Sahibin
// çocuğudur; sahip yok olunca bağlantılar ve bekleyen yenileme de gider.
//
//   auto* y = new Yenileyici(this, [this] { kur(); });
//   y->izle(servis);          // degisti() sinyali olan her QObject
class Yenileyici : public QObject {
    Q_OBJECT
  public:
    Yenileyici(QObject* sahip, std::function<void()> yenile);

    template <class K>
    void izle(K* kaynak) {
        if (kaynak) baglantilar_ << connect(kaynak, &K::degisti, this, &Yenileyici::iste);
    }
    // Bütün kaynakları bırakır (kaynaklar değişince yeniden izle çağrılır).
    void birak();

    // Birleşik yenileme ister.
    void iste();
    // Bekleyen yenilemeyi hemen yapar (yoksa hiçbir şey).
    void simdi();
    bool bekliyor() const { return bekliyor_; }

  private:
    void calis();

    std::function<void()> yenile_;
    QList<QMetaObject::Connection> baglantilar_;
    bool bekliyor_ = false;
};

}  // namespace lorbek
