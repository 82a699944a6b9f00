#pragma once
// Satış sonucu: satış çevrimdışı saklanınca ödeme formunun yerine gelen görünüm. Satışı onaylar,
// geçici numarasını, toplamını ve para üstünü gösterir, fişi yazdırır (otomatik yazdırma açıksa
// hemen, değilse isteyince) ve yeni satışa döndürür. Yazıcı hatası saklanan satışı hiç etkilemez:
// görünüm bunu yazıcının iletisinden sonra sabit bir cümleyle söyler.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "yazdirma/yazdirma_servisi.h"

class QLabel;

namespace lorbek {

class CanliEtiket;
class EtiketliDugme;

// "Satış kaydedildi; yazıcı hatası satışı etkilemez."
extern const QString kYaziciHatasiSatisiEtkilemez;

class SatisSonucuDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using Gozlenebilir::Gozlenebilir;

    bool yazdiriliyor = false;
    bool yazdirildi = false;
    std::optional<QString> yazdirmaHatasi;
};

class SatisSonucu : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        std::optional<QString> geciciNo;
        std::optional<QString> clientUuid;
        YazdirmaServisi yazdirma;
        QString toplam = QStringLiteral("0.00");
        QString paraUstu = QStringLiteral("0.00");
        std::function<void()> yeniSatis;
    };

    explicit SatisSonucu(Ayar ayar, QWidget* ust = nullptr);

    SatisSonucuDurumu* durum() const { return durum_; }
    // Saklanan satışın istemci kimliği var ve şu an okunan yazıcı ayarı "yok" değil.
    bool yazdirilabilir();
    // Fişi yazdırır ve sonucu gösterip duyurur. Yazdırma sürüyorsa hiçbir şey; görünüm bu arada
    // gittiyse sonuç düşer (ne çizim ne duyuru).
    QCoro::Task<> yazdir();
    // Otomatik yazdırma başladı mı (görünüm başına en çok bir kez).
    bool otomatikBasladi() const { return otomatikBasladi_; }

    EtiketliDugme* yazdirDugmesi() const { return yazdir_; }
    EtiketliDugme* yeniSatisDugmesi() const { return yeni_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();

    Ayar ayar_;
    SatisSonucuDurumu* durum_;
    QWidget* yazdirmaSatiri_;
    CanliEtiket* tamam_;
    CanliEtiket* hata_;
    EtiketliDugme* yazdir_;
    EtiketliDugme* yeni_;
    bool otomatikBasladi_ = false;
};

}  // namespace lorbek
