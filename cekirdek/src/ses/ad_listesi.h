#pragma once

#include <QList>
#include <memory>

#include "ses/ad_kaydi.h"

namespace lorbek {

class AdDizini;

// Değişmez, paylaşılan kayıt listesi. Kopyalar aynı listeyi ve aynı ad dizinini paylaşır;
// dizin ilk eşlemede bir kez kurulur ve liste yaşadıkça yaşar. Yeniden yüklenen katalog yeni
// bir liste (dolayısıyla yeni bir dizin) demektir.
class AdListesi {
  public:
    AdListesi();
    explicit AdListesi(QList<AdKaydi> kayitlar);

    const QList<AdKaydi>& kayitlar() const;
    qsizetype size() const { return kayitlar().size(); }
    bool isEmpty() const { return kayitlar().isEmpty(); }
    const AdKaydi& operator[](qsizetype i) const { return kayitlar()[i]; }
    QList<AdKaydi>::const_iterator begin() const { return kayitlar().cbegin(); }
    QList<AdKaydi>::const_iterator end() const { return kayitlar().cend(); }

    // Ad dizini; yoksa kurulur (iş parçacıkları arasında güvenle).
    const AdDizini& dizin() const;

  private:
    struct Veri;
    std::shared_ptr<const Veri> veri_;
};

}  // namespace lorbek
