#include "veri/dosya.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace lorbek {

namespace {

[[noreturn]] void hata(const QString& ne, const QString& yol, const QString& neden) {
    throw DosyaHatasi(
        ne + QStringLiteral(": ") + yol + QStringLiteral(" (") + neden + QStringLiteral(")"), yol);
}

// Yeniden adlandırmanın kalıcı olması için klasörün de diske işlenmesi gerekir.
void klasoruIsle(const QString& klasor) {
    const int fd = ::open(QFile::encodeName(klasor).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void klasorOlustur(const QString& yol) {
    if (!QDir().mkpath(yol))
        hata(QStringLiteral("Klasör oluşturulamadı"), yol, QStringLiteral("mkpath"));
}

void dosyaYaz(const QString& yol, const QByteArray& veri) {
    const QString gecici = yol + QStringLiteral(".yaziliyor");
    QFile f(gecici);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        hata(QStringLiteral("Dosya yazılamadı"), yol, f.errorString());
    }
    const bool yazildi = f.write(veri) == veri.size() && f.flush() && ::fsync(f.handle()) == 0;
    const QString neden = f.errorString();
    f.close();
    if (!yazildi) {
        QFile::remove(gecici);
        hata(QStringLiteral("Dosya yazılamadı"), yol, neden);
    }
    if (::rename(QFile::encodeName(gecici).constData(), QFile::encodeName(yol).constData()) != 0) {
        QFile::remove(gecici);
        hata(QStringLiteral("Dosya yazılamadı"), yol, QString::fromLocal8Bit(strerror(errno)));
    }
    klasoruIsle(QFileInfo(yol).absolutePath());
}

QByteArray dosyaOku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) hata(QStringLiteral("Dosya okunamadı"), yol, f.errorString());
    QByteArray veri = f.readAll();
    if (f.error() != QFileDevice::NoError)
        hata(QStringLiteral("Dosya okunamadı"), yol, f.errorString());
    return veri;
}

bool dosyaSil(const QString& yol) {
    QFile f(yol);
    if (!f.exists()) return false;
    if (!f.remove()) hata(QStringLiteral("Dosya silinemedi"), yol, f.errorString());
    return true;
}

}  // namespace lorbek
