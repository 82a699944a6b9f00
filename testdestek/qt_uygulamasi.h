#pragma once
// Test ve ölçüm programlarının Qt uygulama nesnesi: arayüz kitaplığına bağlanan programlar
// QApplication, ötekiler QCoreApplication alır.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#else
#include <QCoreApplication>
#endif

// Bilerek yok edilmez: çıkışta statik nesnelerin (eklenti kanalları, web ortamı) yıkımı
// uygulama nesnesinden sonra gelir ve Qt eklentilerini çökertebilir. Gösterici sızıntı
// denetimi için burada tutulur.
inline QCoreApplication* qtUygulamasi = nullptr;

inline void qtUygulamasiKur(int& argc, char** argv) {
#ifdef QT_WIDGETS_LIB
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // Qt WebEngine ister
    qtUygulamasi = new QApplication(argc, argv);
#else
    qtUygulamasi = new QCoreApplication(argc, argv);
#endif
}
