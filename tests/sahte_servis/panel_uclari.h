#pragma once
// Sahte hizmetin web paneli sayfaları: tek kullanımlık giriş adresi ("/web-giris/<belirteç>") son
// web girişi isteğinin yoluna yönlendirir; "/app/<kısa ad>[/yol]" başlığı kısa ad ve yol olan
// bir sayfa verir; "/app/login" ve "/app/logout" panelin giriş ve çıkış sayfalarıdır;
// "/yardim/..." yardım sayfasıdır (kök sitede, başka köken olarak açılır). Sayfalar köprüyü kendi
// çağırmaz: testler betikle çağırır.

#include "sahte_servis.h"

namespace lorbek::test {

class PanelUclari {
  public:
    explicit PanelUclari(SahteServis& servis);
};

}  // namespace lorbek::test
