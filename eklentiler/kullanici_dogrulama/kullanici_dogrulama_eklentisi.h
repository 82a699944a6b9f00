#pragma once

#include "eklenti_kaydedici.h"
#include "kanallar/kullanici_dogrulama_kanali.h"

namespace lorbek {

// Bu sistemde kullanıcı doğrulama donanımı kullanılmaz: cihaz desteklemiyor der.
class KullaniciDogrulamaEklentisi : public KullaniciDogrulamaKanali {
  public:
    QCoro::Task<bool> cihazDestekliyor() override;
    QCoro::Task<QList<BiyometriTuru>> kayitliTurler() override;
    QCoro::Task<bool> dogrula(QString neden, DogrulamaSecenekleri secenekler) override;
};

// Eklentiyi "kullanici_dogrulama" adıyla kaydeder ve kanallarını ekler.
void kullaniciDogrulamaKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
