#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <typeindex>

#include "kanallar/kanal_hatalari.h"

namespace lorbek {

// Platform eklentilerinin kaydedicisi. Her eklenti adını sıraya yazar ve adlandırılmış kanallarını
// ekler; bir kanal türlü bir C++ arayüzü taşır (kodlayıcı yok). Uygulama platforma yalnız buradan
// ulaşır; testler sahte kanalları aynı kaydediciye ekler. Hepsi arayüz iş parçacığında kullanılır.
class EklentiKaydedici {
  public:
    // Sürecin kaydedicisi: motor yaşadıkça dolu, motor giderken temizlenir.
    static EklentiKaydedici& ortak();

    void eklentiEkle(const QString& eklentiAdi);
    // Kayıt sırasıyla eklenti adları.
    QStringList eklentiler() const { return eklentiler_; }

    template <class T>
    void kanalEkle(std::shared_ptr<T> kanal, const QString& ad = QString::fromLatin1(T::kAd)) {
        kanallar_.insert_or_assign(ad, Kayit{std::type_index(typeid(T)), std::move(kanal)});
    }

    // Kayıtlı kanal; yoksa ya da başka türdense EklentiYokHatasi.
    template <class T>
    std::shared_ptr<T> kanal(const QString& ad = QString::fromLatin1(T::kAd)) const {
        const auto it = kanallar_.find(ad);
        if (it == kanallar_.end() || it->second.tur != std::type_index(typeid(T))) {
            throw EklentiYokHatasi(ad);
        }
        return std::static_pointer_cast<T>(it->second.nesne);
    }

    template <class T>
    bool kanalVar(const QString& ad = QString::fromLatin1(T::kAd)) const {
        const auto it = kanallar_.find(ad);
        return it != kanallar_.end() && it->second.tur == std::type_index(typeid(T));
    }

    void kanalKaldir(const QString& ad) { kanallar_.erase(ad); }
    // Bütün kanalları ve eklenti listesini bırakır (motor kapanırken, testlerde).
    void temizle();

  private:
    struct Kayit {
        std::type_index tur;
        std::shared_ptr<void> nesne;
    };
    std::map<QString, Kayit> kanallar_;
    QStringList eklentiler_;
};

}  // namespace lorbek
