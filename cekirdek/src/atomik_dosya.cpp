/*
 * Replaces a file so that its name refers to either the old content or the complete new content.
 * On POSIX systems the data goes to a temporary file in the same folder, is flushed, and is then
 * renamed over the target; on Windows QSaveFile does the equivalent work. The order write, flush,
 * rename is what protects the old file, and failures before or at the rename end in hata, which
 * throws DosyaHatasi.
 */
#include "atomik_dosya.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

namespace lorbek {

namespace {

// Never returns, so callers need no return after it. The path goes into the message and also
// separately into the exception.
[[noreturn]] void hata(const QString& ne, const QString& yol, const QString& neden) {
    throw DosyaHatasi(
        ne + QStringLiteral(": ") + yol + QStringLiteral(" (") + neden + QStringLiteral(")"), yol);
}

#ifndef _WIN32
QString sistemHatasi(int kod) {
    return QString::fromLocal8Bit(std::strerror(kod));
}

// write may accept fewer bytes than asked, so the loop moves on by the count it returns. An
// interrupted call is repeated; on any other error errno is left for the caller. Empty data
// succeeds without a write.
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

// Yeniden adlandırmanın kalıcı olması için klasör de diske işlenir. Bunu desteklemeyen dosya
// sistemleri vardır: sonucu yazmayı bozmaz.
void klasoruIsle(const QByteArray& klasor) {
    const int fd = ::open(klasor.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#endif

}  // namespace

void atomikYaz(const QString& yol, const QByteArray& veri, DosyaIzni izin) {
    const QFileInfo hedef(yol);
    const QString klasor = hedef.absolutePath();
    // Geçici dosya hedefle aynı klasörde (aynı dosya sisteminde) ve her yazışta başka adla.
    const QString gecici =
        QDir(klasor).filePath(QLatin1Char('.') + hedef.fileName() + QStringLiteral(".yaziliyor-") +
                              QString::fromLatin1(rastgeleBaytlar(6).toHex()));
#ifdef _WIN32
    Q_UNUSED(gecici);
    Q_UNUSED(izin);  // kullanıcı klasörlerinde dosyalar zaten yalnız sahibine açık
    QSaveFile f(yol);
    // Without this, QSaveFile could write straight into the target when it cannot create its
    // temporary file, and an interrupted write would damage the old content.
    f.setDirectWriteFallback(false);
    // A short write skips commit, so the target is not replaced.
    if (!f.open(QIODevice::WriteOnly) || f.write(veri) != veri.size() || !f.commit()) {
        hata(QStringLiteral("Dosya yazılamadı"), yol, f.errorString());
    }
#else
    const QByteArray geciciAd = QFile::encodeName(gecici);
    // The umask removes bits from this mode: 0666 with umask 022 becomes 0644.
    const mode_t kip = izin == DosyaIzni::yalnizSahibi ? 0600 : 0666;
    // O_EXCL makes the open fail if the name already exists, so another file is never overwritten
    // here.
    const int fd = ::open(geciciAd.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kip);
    if (fd < 0) hata(QStringLiteral("Dosya yazılamadı"), yol, sistemHatasi(errno));
    // Keeps the first error. Later write steps are skipped once it is set, but close still runs so
    // that the descriptor does not leak.
    int kod = 0;
    // The umask can also narrow 0600 at creation; fchmod sets exactly 0600, before any data is
    // written.
    if (izin == DosyaIzni::yalnizSahibi && ::fchmod(fd, 0600) != 0) kod = errno;
    if (kod == 0 && !tumunuYaz(fd, veri)) kod = errno;
    // The data must be on disk before the rename; otherwise a power loss could leave the target
    // name on a file whose content never arrived.
    if (kod == 0 && ::fsync(fd) != 0) kod = errno;
    if (::close(fd) != 0 && kod == 0) kod = errno;
    if (kod != 0) {
        ::unlink(geciciAd.constData());
        // Uses the saved code, because unlink may have changed errno.
        hata(QStringLiteral("Dosya yazılamadı"), yol, sistemHatasi(kod));
    }
    // Within one file system rename replaces the target in one step, so a reader opens either the
    // old file or the new one.
    if (::rename(geciciAd.constData(), QFile::encodeName(yol).constData()) != 0) {
        kod = errno;
        ::unlink(geciciAd.constData());
        hata(QStringLiteral("Dosya yerine taşınamadı"), yol, sistemHatasi(kod));
    }
    klasoruIsle(QFile::encodeName(klasor));
#endif
}

}  // namespace lorbek
