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

namespace {
// Bilerek yok edilmez: çıkışta statik nesnelerin (eklenti kanalları, web ortamı) yıkımı
// uygulama nesnesinden sonra gelir ve Qt eklentilerini çökertebilir.
QtUygulamasi* uygulama = nullptr;
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef QT_WIDGETS_LIB
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // Qt WebEngine ister
#endif
    uygulama = new QtUygulamasi(argc, argv);
    return RUN_ALL_TESTS();
}
