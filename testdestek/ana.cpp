// Bütün test programlarının ortak main'i: Qt uygulama nesnesi testlerden önce kurulur.
// Arayüz kitaplığına bağlanan programlar QApplication, ötekiler QCoreApplication alır.
#include <gtest/gtest.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using QtUygulamasi = QApplication;
#else
#include <QCoreApplication>
using QtUygulamasi = QCoreApplication;
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QtUygulamasi uygulama(argc, argv);
    return RUN_ALL_TESTS();
}
