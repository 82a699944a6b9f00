#pragma once

#include <memory>

#include "eklenti_kaydedici.h"
#include "kanallar/dosya_secici_kanali.h"

namespace lorbek {

// Tek bir resim dosyası için dosya açma penceresi; pencere kipli açılır ama olay döngüsü
// durmaz. Aynı anda tek pencere. Dosyanın boyutu okunmadan önce denetlenir; okurken de sınırın
// ötesi okunmaz (dosya bu arada büyüse de).
class DosyaSeciciEklentisi : public DosyaSeciciKanali,
                             public std::enable_shared_from_this<DosyaSeciciEklentisi> {
  public:
    QCoro::Task<std::optional<SecilenDosya>> resimSec(qint64 enCokBoyut) override;

  private:
    bool acik_ = false;
};

// Eklentiyi "dosya_secici" adıyla kaydeder ve kanallarını ekler.
void dosyaSeciciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
