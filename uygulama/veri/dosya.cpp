/*
 * Reads, deletes and creates paths on disk through Qt, turning each failure it detects into a
 * DosyaHatasi that carries the path and a reason.
 */
#include "veri/dosya.h"

#include <QDir>
#include <QFile>

namespace lorbek {

namespace {

[[noreturn]] void hata(const QString& ne, const QString& yol, const QString& neden) {
    throw DosyaHatasi(
        ne + QStringLiteral(": ") + yol + QStringLiteral(" (") + neden + QStringLiteral(")"), yol);
}

}  // namespace

void klasorOlustur(const QString& yol) {
    if (!QDir().mkpath(yol))
        hata(QStringLiteral("Klasör oluşturulamadı"), yol, QStringLiteral("mkpath"));
}

QByteArray dosyaOku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) hata(QStringLiteral("Dosya okunamadı"), yol, f.errorString());
    QByteArray veri = f.readAll();
    // readAll returns whatever it managed to read, so only this check tells a broken read from a
    // complete one.
    if (f.error() != QFileDevice::NoError)
        hata(QStringLiteral("Dosya okunamadı"), yol, f.errorString());
    return veri;
}

bool dosyaSil(const QString& yol) {
    QFile f(yol);
    // A missing file is no error, so a repeated delete succeeds.
    if (!f.exists()) return false;
    if (!f.remove()) hata(QStringLiteral("Dosya silinemedi"), yol, f.errorString());
    return true;
}

}  // namespace lorbek
