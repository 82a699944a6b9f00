#include "masaustu/indirilenlere_kaydet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "veri/dosya.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lorbek {

namespace {

constexpr qsizetype kEnUzunAd = 120;

bool diskeIsle(QFile& f) {
    if (!f.flush()) return false;
#ifdef _WIN32
    return ::_commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

QString bastakiNoktaVeBosluklariAt(QString ad) {
    qsizetype i = 0;
    while (i < ad.size() && (ad.at(i) == QLatin1Char('.') || ad.at(i).isSpace())) ++i;
    return ad.mid(i);
}

QString turUzantisi(const std::optional<QString>& tur) {
    if (!tur) return {};
    if (*tur == QLatin1String("application/pdf")) return QStringLiteral(".pdf");
    if (*tur == QLatin1String("text/csv")) return QStringLiteral(".csv");
    if (*tur == QLatin1String("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"))
        return QStringLiteral(".xlsx");
    if (*tur == QLatin1String("application/xml") || *tur == QLatin1String("text/xml"))
        return QStringLiteral(".xml");
    if (*tur == QLatin1String("application/zip")) return QStringLiteral(".zip");
    return {};
}

}  // namespace

QString windowsDosyaAdi(QString ad) {
    while (!ad.isEmpty() && (ad.back() == QLatin1Char('.') || ad.back() == QLatin1Char(' ')))
        ad.chop(1);
    static const QRegularExpression aygit(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString kok = ad.section(QLatin1Char('.'), 0, 0);
    if (!ad.isEmpty() && aygit.match(kok).hasMatch()) ad.prepend(QLatin1Char('_'));
    return ad;
}

QString guvenliDosyaAdi(const QString& ad, const std::optional<QString>& tur) {
    static const QString yasakli = QStringLiteral("\\/:*?\"<>|");
    QString s;
    s.reserve(ad.size());
    for (const QChar c : ad)
        s += (c.unicode() < 0x20 || yasakli.contains(c)) ? QLatin1Char('_') : c;
    s = bastakiNoktaVeBosluklariAt(s.trimmed());
    if (s.size() > kEnUzunAd) {
        // Sondan kesilir (uzantı kalsın); vekil çiftin yarısı bırakılmaz.
        s = s.right(kEnUzunAd);
        if (s.front().isLowSurrogate()) s.remove(0, 1);
        // Kesim yeni bir baştaki noktayı (gizli dosya) ya da boşluğu açığa çıkarabilir.
        s = bastakiNoktaVeBosluklariAt(s);
    }
#ifdef _WIN32
    s = windowsDosyaAdi(s);
#endif
    if (!s.isEmpty()) return s;
    return QStringLiteral("indirilen") + turUzantisi(tur);
}

QCoro::Task<std::optional<QString>> indirilenlerKlasoru() {
    const QString k = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (k.isEmpty()) co_return std::nullopt;
    co_return k;
}

std::optional<QString> belgelerKlasoru() {
    const QString k = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (k.isEmpty()) return std::nullopt;
    return k;
}

QCoro::Task<QString> indirilenlereKaydet(WebIndirmesi indirme, KlasorSaglayici klasor,
                                         std::function<std::optional<QString>()> belgeler) {
    std::optional<QString> hedef;
    if (klasor) {
        auto gorev = klasor();
        hedef = co_await gorev;
    }
    if ((!hedef || hedef->isEmpty()) && belgeler) hedef = belgeler();
    if (!hedef || hedef->isEmpty()) {
        throw DosyaHatasi(QStringLiteral("İndirme klasörü bulunamadı."), QString());
    }
    klasorOlustur(*hedef);
    const QDir dizin(*hedef);

    const QString ad = guvenliDosyaAdi(indirme.dosyaAdi, indirme.tur);
    const qsizetype nokta = ad.lastIndexOf(QLatin1Char('.'));
    const QString govde = nokta < 0 ? ad : ad.left(nokta);
    const QString uzanti = nokta < 0 ? QString() : ad.mid(nokta);

    // Aday dosya yalnız yoksa yaratılır (O_EXCL): arada başkası aynı adı alsa bile üstüne
    // yazılmaz, sıradaki sayaca geçilir.
    for (int n = 0; n < 100000; ++n) {
        const QString aday =
            dizin.filePath(n == 0 ? ad : govde + QStringLiteral(" (%1)").arg(n) + uzanti);
        QFile f(aday);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QFileInfo bilgi(aday);
            if (bilgi.exists() || bilgi.isSymLink()) continue;
            throw DosyaHatasi(QStringLiteral("Dosya yazılamadı: ") + f.errorString(), aday);
        }
        const bool yazildi = f.write(indirme.veri) == indirme.veri.size() && diskeIsle(f);
        const QString neden = f.errorString();
        f.close();
        if (!yazildi) {
            QFile::remove(aday);
            throw DosyaHatasi(QStringLiteral("Dosya yazılamadı: ") + neden, aday);
        }
        co_return QFileInfo(aday).absoluteFilePath();
    }
    throw DosyaHatasi(QStringLiteral("Boş bir dosya adı bulunamadı."), dizin.filePath(ad));
}

}  // namespace lorbek
