// Bütün test programlarının ortak main'i: Qt uygulama nesnesi testlerden önce kurulur.
#include <gtest/gtest.h>

#include "qt_uygulamasi.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qtUygulamasiKur(argc, argv);
    return RUN_ALL_TESTS();
}
