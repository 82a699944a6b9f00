#pragma once
// Test ve ölçüm programlarının Qt uygulama nesnesi: arayüz kitaplığına bağlanan programlar
// QApplication, ötekiler QCoreApplication alır. Olaylar veritabanı kitaplığının GUI kilit
// denetiminin olay kapsamında işlenir (kitaplık bağlı değilse bir şey yapmaz); etkin bir tur izi
// (tur_izi.h) her olayın başını ve sonunu görür.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include "tur_izi.h"

// Zayıf başvurular: yalnız veritabanı kitaplığına bağlanan programlarda doludur.
namespace lorbek {
__attribute__((weak)) void guiOlayIslemeBasladi();
__attribute__((weak)) void guiOlayIslemeBitti();
}  // namespace lorbek

#ifdef QT_WIDGETS_LIB
using LorbekQtTabani = QApplication;
#else
using LorbekQtTabani = QCoreApplication;
#endif

class LorbekQtUygulamasi : public LorbekQtTabani {
  public:
    using LorbekQtTabani::LorbekQtTabani;
    bool notify(QObject* alici, QEvent* olay) override {
        struct Kapsam {
            bool izli;
            Kapsam(QObject* a, QEvent* o) : izli(lorbek::test::TurIzi::olayBasladi(a, o)) {
                if (lorbek::guiOlayIslemeBasladi) lorbek::guiOlayIslemeBasladi();
            }
            ~Kapsam() {
                if (lorbek::guiOlayIslemeBitti) lorbek::guiOlayIslemeBitti();
                if (izli) lorbek::test::TurIzi::olayBitti();
            }
        } kapsam(alici, olay);
        return LorbekQtTabani::notify(alici, olay);
    }
};

// Bilerek yok edilmez: çıkışta statik nesnelerin (eklenti kanalları, web ortamı) yıkımı
// uygulama nesnesinden sonra gelir ve Qt eklentilerini çökertebilir. Gösterici sızıntı
// denetimi için burada tutulur.
inline QCoreApplication* qtUygulamasi = nullptr;

inline void qtUygulamasiKur(int& argc, char** argv) {
#ifdef QT_WIDGETS_LIB
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // Qt WebEngine ister
#endif
    qtUygulamasi = new LorbekQtUygulamasi(argc, argv);
}
