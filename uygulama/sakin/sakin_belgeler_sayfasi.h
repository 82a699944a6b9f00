#pragma once
// Sitenin sakinlerle paylaştığı belgelerin listesi. Satırların kendi eylemi yoktur; sayfanın üst
// düğmesi web sakin panelinin belgeler sayfasını açar (kabuğun verdiği işle).

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "sakin/sakin_oturumu.h"
#include "sakin/sakin_ust_cubugu.h"
#include "sakin/sakin_verisi.h"

namespace lorbek {

class SakinListe;

class SakinBelgelerSayfasiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    SakinBelgelerSayfasiDurumu(QWidget* ekran, SakinOturumu* oturum, SakinFirma firma);

    const std::optional<QList<SakinBelge>>& belgeler() const { return belgeler_; }
    bool yukleniyor() const { return yukleniyor_; }

    // Yeniden yüklemede yükleniyor bayrağı yeniden kalkmaz (çekiş göstergesi yeter).
    QCoro::Task<> yukle();

  private:
    QPointer<QWidget> ekran_;
    QPointer<SakinOturumu> oturum_;
    SakinFirma firma_;
    std::optional<QList<SakinBelge>> belgeler_;
    bool yukleniyor_ = true;
};

class SakinBelgelerSayfasi : public SakinSayfasi {
    Q_OBJECT
  public:
    using WebIsi = std::function<QCoro::Task<>()>;
    SakinBelgelerSayfasi(SakinOturumu* oturum, SakinFirma firma, WebIsi web,
                         QWidget* ust = nullptr);

    SakinBelgelerSayfasiDurumu* durum() const { return durum_; }
    SakinListe* liste() const { return liste_; }

  private:
    void kur();

    WebIsi web_;
    SakinBelgelerSayfasiDurumu* durum_;
    SakinListe* liste_;
};

}  // namespace lorbek
