/*
 * The state object fetches the announcement and keeps the result, and the page redraws from it
 * when notified. Until the full announcement arrives, the page falls back on its own copy of the
 * list entry.
 */
#pragma once
// Bir duyurunun sayfası: listede görünen duyuruyu kimliğiyle tam olarak yükler ve metnini
// (seçilip kopyalanabilir) gösterir. Yenileme hareketi yoktur.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "sakin/sakin_oturumu.h"
#include "sakin/sakin_ust_cubugu.h"
#include "sakin/sakin_verisi.h"

namespace lorbek {

class SakinListe;

class SakinDuyuruSayfasiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    SakinDuyuruSayfasiDurumu(QWidget* ekran, SakinOturumu* oturum, SakinFirma firma,
                             SakinDuyuru duyuru);

    const std::optional<SakinDuyuru>& yuklenen() const { return yuklenen_; }
    bool basarisiz() const { return basarisiz_; }

    QCoro::Task<> yukle();

  private:
    QPointer<QWidget> ekran_;
    QPointer<SakinOturumu> oturum_;
    SakinFirma firma_;
    SakinDuyuru duyuru_;
    // Empty until the first answer; a failed load leaves it as it is.
    std::optional<SakinDuyuru> yuklenen_;
    bool basarisiz_ = false;
};

class SakinDuyuruSayfasi : public SakinSayfasi {
    Q_OBJECT
  public:
    // Durum kurulunca bir kez yüklenir.
    SakinDuyuruSayfasi(SakinOturumu* oturum, SakinFirma firma, SakinDuyuru duyuru,
                       QWidget* ust = nullptr);

    SakinDuyuruSayfasiDurumu* durum() const { return durum_; }

  private:
    void kur();

    // Copied before the state takes over the original; kur() shows its title and date until
    // yuklenen_ is filled.
    SakinDuyuru duyuru_;
    SakinDuyuruSayfasiDurumu* durum_;
    SakinListe* liste_;
};

}  // namespace lorbek
