#pragma once
// Ekranın kurulumla bağı: üstündeki kurulum kapsamını, kapsamın kökünü ve kökün yazma
// hizmetini ekranın yenileyicisine bağlar; üçünden biri bildirince yenileyicinin işi bir
// sonraki turda bir kez çalışır. Kök ya da hizmet değişince (firma değişti, hizmet yeniden
// kuruldu) eski kaynaklar bırakılır, yenileri izlenir.
//
//   bag_.bagla(this);  // yenilemenin başında; üçlü değiştiyse true

#include <QPointer>
#include <memory>

class QObject;

namespace lorbek {

class KesintiKurulumu;
class KesintiServisi;
class KurulumKapsami;
class Yenileyici;

class KurulumBagi {
  public:
    explicit KurulumBagi(Yenileyici* yenileyici) : yenileyici_(yenileyici) {}

    // Ekranın o anki kapsamını, kökünü ve hizmetini bağlar. Üçü de aynıysa hiçbir şey yapmaz
    // ve false döner.
    bool bagla(const QObject* ekran);
    // Son bağlanan kapsam (gittiyse ya da yoksa boş).
    KurulumKapsami* kapsam() const;

  private:
    Yenileyici* yenileyici_;
    QPointer<KurulumKapsami> kapsam_;
    std::weak_ptr<KesintiKurulumu> kok_;
    std::weak_ptr<KesintiServisi> hizmet_;
};

}  // namespace lorbek
