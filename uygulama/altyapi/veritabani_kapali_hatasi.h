#pragma once

#include "hatalar.h"

namespace lorbek {

// Kapanan (ya da kapanmakta olan) veritabanına yapılan çağrı: "Veritabanı kapalı." Şirket
// değişimi, cihaz kullanıcısı değişimi ya da cihazın çıkarılması veritabanını kapatınca okuyanlar
// bunu alır; olağan bir durumdur, ekranlar ve yenileyiciler sessizce karşılar. Veritabanının
// katmanı fırlatır; burada durur ki arayüzün yenileyicisi de tanısın.
class VeritabaniKapaliHatasi : public DurumHatasi {
  public:
    VeritabaniKapaliHatasi() : DurumHatasi(QStringLiteral("Veritabanı kapalı.")) {}
};

}  // namespace lorbek
