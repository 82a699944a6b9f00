#pragma once
// Sakin kabuğunun üçüncü sekmesi ("Duyurular"): seçili sitenin duyuruları, hizmetin sırasıyla,
// okunmuş/okunmamış ve sabitlenmiş işaretleriyle. Birine dokunmak duyuru sayfasını açar; sayfa
// kapanınca kabuğa haber verilir ve liste yeniden yüklenir.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "sakin/sakin_oturumu.h"
#include "sakin/sakin_verisi.h"

namespace lorbek {

class SakinListe;

class SakinDuyurularSekmesiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    SakinDuyurularSekmesiDurumu(QWidget* ekran, SakinOturumu* oturum, SakinFirma firma,
                                std::function<void()> acildiktanSonra);

    const std::optional<QList<SakinDuyuru>>& duyurular() const { return duyurular_; }
    bool yukleniyor() const { return yukleniyor_; }

    QCoro::Task<> yukle();
    // Duyuru sayfasını açar ve kapanmasını bekler; sonra kabuğa haber verir, liste yeniden
    // yüklenir.
    QCoro::Task<> ac(SakinDuyuru duyuru);

  private:
    QPointer<QWidget> ekran_;
    QPointer<SakinOturumu> oturum_;
    SakinFirma firma_;
    std::function<void()> acildiktanSonra_;
    std::optional<QList<SakinDuyuru>> duyurular_;
    bool yukleniyor_ = true;
};

class SakinDuyurularSekmesi : public QWidget {
    Q_OBJECT
  public:
    SakinDuyurularSekmesi(SakinOturumu* oturum, SakinFirma firma,
                          std::function<void()> acildiktanSonra, QWidget* ust = nullptr);

    SakinDuyurularSekmesiDurumu* durum() const { return durum_; }
    SakinListe* liste() const { return liste_; }

  private:
    void kur();

    SakinDuyurularSekmesiDurumu* durum_;
    SakinListe* liste_;
};

}  // namespace lorbek
