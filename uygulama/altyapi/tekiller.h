#pragma once

#include <QObject>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "hatalar.h"

namespace lorbek {

// Süreç genelindeki tekillerin (ses ortamı, erişilebilirlik yayını, olay dinleyicileri, yaşam
// döngüsü, duyuru kuyruğu, konuşan) tek sahibi. Uygulama nesnesinin (QCoreApplication) çocuğudur:
// onunla birlikte ölür ve sahip olduklarını kuruluş sırasının tersiyle yok eder, böylece hiçbiri
// uygulama nesnesinden sonraya kalmaz. Sonra yeni bir uygulama nesnesi kurulursa tekiller de
// yeniden kurulur. Yalnız arayüz iş parçacığında kullanılır.
class UygulamaTekilleri : public QObject {
    Q_OBJECT
  public:
    // Uygulama nesnesinin sahibi; uygulama nesnesi yoksa DurumHatasi.
    static UygulamaTekilleri& ortak();

    explicit UygulamaTekilleri(QObject* ust);
    ~UygulamaTekilleri() override;

    // T türündeki tekil; yoksa kur() ile kurulur (kur başka tekiller isteyebilir). Sahip yok
    // edilirken istenirse DurumHatasi.
    template <class T, class Kur>
    std::shared_ptr<T> al(Kur kur) {
        kapanmiyor();
        if (auto* n = bul(typeid(T))) return std::static_pointer_cast<T>(*n);
        std::shared_ptr<T> yeni = kur();
        if (auto* n = bul(typeid(T))) return std::static_pointer_cast<T>(*n);  // kur içinde kuruldu
        nesneler_.emplace_back(std::type_index(typeid(T)), yeni);
        return yeni;
    }

    // T türündeki tekilin yerine yenisini koyar; boşsa tekili bırakır (testler).
    template <class T>
    void degistir(std::shared_ptr<T> yeni) {
        kapanmiyor();
        birak(typeid(T));
        if (yeni) nesneler_.emplace_back(std::type_index(typeid(T)), std::move(yeni));
    }

  private:
    std::shared_ptr<void>* bul(std::type_index tur);
    void birak(std::type_index tur);
    void kapanmiyor() const;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> nesneler_;
    bool kapaniyor_ = false;
};

}  // namespace lorbek
