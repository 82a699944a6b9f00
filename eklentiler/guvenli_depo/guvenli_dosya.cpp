/*
 * Prepares the store's folder, reads its file and moves an unusable one aside. A missing file is a
 * normal empty result; failures go through hata, which throws a PlatformHatasi with one shared
 * code.
 */
#include "guvenli_dosya.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kanallar/kanal_hatalari.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#endif

namespace lorbek::guvenli_dosya {

namespace {

const QString kKod = QStringLiteral("guvenli_depo_dosyasi");

[[noreturn]] void hata(const QString& ne, const QString& yol, const QString& ayrinti) {
    throw PlatformHatasi(kKod, ne + QStringLiteral(" (") + yol + QStringLiteral("): ") + ayrinti);
}

#ifndef _WIN32
// Later calls may overwrite errno, so use this right after the call that failed.
QString sistemHatasi() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

}  // namespace

void klasorHazirla(const QString& klasor) {
    if (!QDir().mkpath(klasor)) hata(QStringLiteral("Klasör kurulamadı"), klasor, QString());
#ifndef _WIN32
    // Also runs on a folder that already existed, so looser rights are narrowed.
    if (::chmod(QFile::encodeName(klasor).constData(), 0700) != 0) {
        hata(QStringLiteral("Klasör izni ayarlanamadı"), klasor, sistemHatasi());
    }
#endif
}

std::optional<QByteArray> oku(const QString& yol) {
    QFile f(yol);
    // A directory at this path also counts as existing; it then fails to open and throws instead
    // of passing for a missing file.
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) hata(QStringLiteral("Dosya açılamadı"), yol, f.errorString());
    QByteArray veri = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        hata(QStringLiteral("Dosya okunamadı"), yol, f.errorString());
    }
    return veri;
}

// The first name has no number, the next ends in -2, and the last in -1000. A rename that fails
// for another reason uses up the same attempts and ends in hata.
QString kenaraAl(const QString& yol) {
    const QString taban =
        yol + QStringLiteral(".bozuk-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 1; i <= 1000; ++i) {
        const QString aday = i == 1 ? taban : taban + QLatin1Char('-') + QString::number(i);
        // QFile::rename hedef varsa yapmaz: eski bir kenara alınmış dosya asla ezilmez.
        if (!QFileInfo::exists(aday) && QFile::rename(yol, aday)) return aday;
    }
    hata(QStringLiteral("Okunamayan dosya kenara alınamadı"), yol, QString());
}

}  // namespace lorbek::guvenli_dosya
