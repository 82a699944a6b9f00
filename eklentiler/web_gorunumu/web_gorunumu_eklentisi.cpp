/*
 * Registers the web view plugin and works out where its engine library lies. The path is based on
 * the folder of the binary that contains this code, with the application's folder as fallback.
 * Registration only hands that path and a version string to the lazy channel.
 */
#include "web_gorunumu_eklentisi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "gecikmeli_web_kanali.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace lorbek {

namespace {

// Bu kitaplığın dosyasının klasörü; çalışma klasörü ya da ortam değil.
QString eklentiKlasoru() {
#ifdef _WIN32
    HMODULE modul = nullptr;
    // The flag leaves the module's reference count unchanged, so the handle must not be freed.
    if (GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&eklentiKlasoru), &modul)) {
        wchar_t yol[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(modul, yol, static_cast<DWORD>(std::size(yol)));
        // A truncated path returns the full buffer size, so n equal to the size is rejected too.
        if (n > 0 && n < std::size(yol)) {
            return QFileInfo(QString::fromWCharArray(yol, static_cast<int>(n))).absolutePath();
        }
    }
#else
    Dl_info bilgi{};
    if (dladdr(reinterpret_cast<void*>(&eklentiKlasoru), &bilgi) != 0 && bilgi.dli_fname) {
        return QFileInfo(QFile::decodeName(bilgi.dli_fname)).absolutePath();
    }
#endif
    return QCoreApplication::applicationDirPath();
}

}  // namespace

QString webMotoruYolu() {
    return QDir(eklentiKlasoru()).filePath(QStringLiteral(LORBEK_WEB_MOTORU_DOSYASI));
}

void webGorunumuKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("web_gorunumu"));
    kaydedici.kanalEkle<WebGorunumuKanali>(std::make_shared<GecikmeliWebGorunumuKanali>(
        webMotoruYolu(), QStringLiteral(LORBEK_WEB_MOTORU_SURUMU)));
}

}  // namespace lorbek
