// Çekirdeğin bir tekilinin adresini veren kitaplık. Biri eklenti gibi, biri app.so gibi bağlanır;
// süreçte çekirdeğin tek kopyası varsa ikisi de aynı adresi görür.
#include "esitleme/olay.h"
#include "uygulama_girisi.h"

extern "C" LORBEK_GIRIS_DISARI const void* lorbek_cekirdek_tekili() {
    return &lorbek::Uuid7Uretici::ortak();
}
