#pragma once

#include "hatalar.h"

namespace lorbek {

// Sepet ve belge hesaplarının reddi; iletisi kullanıcıya olduğu gibi gösterilir.
class HesapHatasi : public Hata {
  public:
    using Hata::Hata;
};

}  // namespace lorbek
