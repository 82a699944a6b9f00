// lorbek programı: ana pencereyi kurar, motoru uygulama kitaplığıyla barındırır, eklentileri
// kaydeder ve pencere kapanana dek olay döngüsünü çalıştırır.
#include <QApplication>
#include <memory>

#include "baslangic.h"
#include "engine_window.h"
#include "komut_satiri.h"

#ifdef _WIN32
#include <io.h>
#include <objbase.h>
#include <windows.h>
#include <cstdio>
#include <iostream>

namespace {

// Hata ayıklayıcı altında, üst süreçte konsol yoksa kendi konsolunu açar.
void AttachDebugConsole() {
    if (!AllocConsole()) return;
    FILE* akis = nullptr;
    if (freopen_s(&akis, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
    if (freopen_s(&akis, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    lorbek::EngineResyncOutputStreams();
}

}  // namespace
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AttachDebugConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Qt kendi seçeneklerini ayıklamadan önce; Windows'ta geniş komut satırından.
    const QList<QByteArray> argumanlar = lorbek::CommandLineArgumentsUtf8();
#else
    const QList<QByteArray> argumanlar = lorbek::CommandLineArgumentsUtf8(argc, argv);
#endif

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication uygulama(argc, argv);
    // Döngüyü pencerenin kendisi bitirir (kapanınca çık).
    QGuiApplication::setQuitOnLastWindowClosed(false);

    auto pencere = std::make_unique<lorbek::EngineWindow>(lorbek::projeKur(argumanlar));
    if (!pencere->Create(QStringLiteral("lorbek"), QPoint(10, 10), QSize(1280, 720))) {
        pencere.reset();
#ifdef _WIN32
        CoUninitialize();
#endif
        return 1;
    }
    pencere->EnableQuitOnClose(true);
    QApplication::exec();
    const bool basarisiz = pencere->baslatilamadi();
#ifdef _WIN32
    CoUninitialize();
#endif
    pencere.reset();
    return basarisiz ? 1 : 0;
}
