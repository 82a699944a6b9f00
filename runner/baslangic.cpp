/*
 * Fills the engine's project with relative paths under one folder and hands the arguments on
 * unchanged; the library path is data\app.so on Windows and data/app.so elsewhere.
 */
#include "baslangic.h"

namespace lorbek {

EngineProject projeKur(const QList<QByteArray>& argumanlar) {
#ifdef _WIN32
    const QString ayirici = QStringLiteral("\\");
#else
    const QString ayirici = QStringLiteral("/");
#endif
    const QString veri = QStringLiteral("data");
    EngineProject proje;
    proje.varlikKlasoru = veri + ayirici + QStringLiteral("varliklar");
    proje.icuVeriDosyasi = veri + ayirici + QStringLiteral("icudtl.dat");
    proje.uygulamaKitapligi = veri + ayirici + QStringLiteral("app.so");
    proje.girisArgumanlari = argumanlar;
    return proje;
}

}  // namespace lorbek
