// Bütün test programlarının ortak main'i: Qt uygulama nesnesi testlerden önce kurulur.
#include <gtest/gtest.h>

#include "qt_uygulamasi.h"
#ifdef LORBEK_HIZLI_KDF
#include "hizli_kdf.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qtUygulamasiKur(argc, argv);
#ifdef LORBEK_HIZLI_KDF
    lorbek::test::hizliKdfKur();
#endif
    return RUN_ALL_TESTS();
}
