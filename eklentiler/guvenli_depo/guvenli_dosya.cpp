#include "guvenli_dosya.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kanallar/kanal_hatalari.h"
#include "kripto.h"

#ifdef _WIN32
#include <QSaveFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
QString sistemHatasi() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool tumunuYaz(int fd, const QByteArray& veri) {
    const char* p = veri.constData();
    qsizetype kalan = veri.size();
    while (kalan > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(kalan));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        kalan -= n;
    }
    return true;
}
#endif

}  // namespace

void klasorHazirla(const QString& klasor) {
    if (!QDir().mkpath(klasor)) hata(QStringLiteral("Klasör kurulamadı"), klasor, QString());
#ifndef _WIN32
    if (::chmod(QFile::encodeName(klasor).constData(), 0700) != 0) {
        hata(QStringLiteral("Klasör izni ayarlanamadı"), klasor, sistemHatasi());
    }
#endif
}

std::optional<QByteArray> oku(const QString& yol) {
    QFile f(yol);
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) hata(QStringLiteral("Dosya açılamadı"), yol, f.errorString());
    QByteArray veri = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        hata(QStringLiteral("Dosya okunamadı"), yol, f.errorString());
    }
    return veri;
}

void atomikYaz(const QString& yol, const QByteArray& veri) {
#ifdef _WIN32
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(veri) != veri.size() || !f.commit()) {
        hata(QStringLiteral("Dosya yazılamadı"), yol, f.errorString());
    }
#else
    const QString gecici =
        yol + QStringLiteral(".yaziliyor-") + QString::fromLatin1(rastgeleBaytlar(6).toHex());
    const QByteArray geciciAd = QFile::encodeName(gecici);
    const int fd = ::open(geciciAd.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) hata(QStringLiteral("Geçici dosya açılamadı"), gecici, sistemHatasi());
    const bool yazildi = tumunuYaz(fd, veri) && ::fsync(fd) == 0;
    const QString yazmaHatasi = yazildi ? QString() : sistemHatasi();
    const bool kapandi = ::close(fd) == 0;
    if (!yazildi || !kapandi) {
        ::unlink(geciciAd.constData());
        hata(QStringLiteral("Dosya yazılamadı"), gecici, yazildi ? sistemHatasi() : yazmaHatasi);
    }
    if (::rename(geciciAd.constData(), QFile::encodeName(yol).constData()) != 0) {
        const QString ayrinti = sistemHatasi();
        ::unlink(geciciAd.constData());
        hata(QStringLiteral("Dosya yerine taşınamadı"), yol, ayrinti);
    }
    // Yeniden adlandırma da kalıcı olsun diye klasör de diske indirilir.
    const QByteArray klasor = QFile::encodeName(QFileInfo(yol).absolutePath());
    const int kfd = ::open(klasor.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (kfd >= 0) {
        ::fsync(kfd);
        ::close(kfd);
    }
#endif
}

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
