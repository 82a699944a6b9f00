// Girişi olmayan bir paylaşımlı kitaplık: motorun bunu reddetmesi sınanır.
#include "uygulama_girisi.h"

extern "C" LORBEK_GIRIS_DISARI int lorbek_baska_islev() {
    return 7;
}
