#pragma once

#include <QtGlobal>
#include <optional>

#include "ag/api_hatasi.h"

namespace lorbek {

// Bir gönderimin (bir bosalt çağrısının bütün turları) özeti.
struct GonderimOzeti {
    qint64 kabul = 0;            // 'kabul' olarak saklanan olaylar (kabul ya da tekrar)
    qint64 ret = 0;              // 'ret' olarak saklanan olaylar
    qint64 yenidenKuyrukta = 0;  // dönem değişikliğiyle yeniden beklemeye alınan kabuller
    bool silindi = false;        // iptal sonrası yerel veri silindi
    bool iptalVeriKaldi =
        false;  // cihaz iptal edildi, gönderilmemiş bir şey kaldığı için veri duruyor
    bool yenidenEslesmeGerekli = false;  // hizmet cihaz belirtecini reddetti (401)
    bool cevrimdisi = false;             // bir taşıma hatası gönderimi bitirdi
    std::optional<qint64> tekrarSaniye;  // gönderim yeniden deneme zamanına dek durdu
    std::optional<ApiHatasi> hata;       // gönderimi bitiren başka bir hata

    bool temiz() const {
        return !silindi && !iptalVeriKaldi && !yenidenEslesmeGerekli && !cevrimdisi &&
               !tekrarSaniye && !hata;
    }
};

}  // namespace lorbek
