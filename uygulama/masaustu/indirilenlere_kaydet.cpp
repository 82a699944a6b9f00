/*
 * Turns a suggested file name into one the file system accepts and writes the downloaded bytes
 * under it without replacing an existing file. indirilenlereKaydet picks the folder, cleans the
 * name with guvenliDosyaAdi and tries numbered candidates until one can be created. The name
 * helpers count both UTF-16 units and UTF-8 bytes, because the two limits are measured
 * differently, and cut between characters. Failures to find a folder, a free name or to write are
 * thrown as DosyaHatasi.
 */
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
// Linux'ta bir ad parçasının sınırı UTF-8 bayt sayısıdır (Windows'un 255 UTF-16 birimini 120
// birimlik kesim zaten karşılar).
constexpr qsizetype kEnCokAdBayti = 255;

// i konumundaki karakterin UTF-16 birim sayısı ve UTF-8 bayt sayısı. Ad temizlendikten sonra
// yalnız tam vekil çiftleri kalır.
std::pair<qsizetype, qsizetype> indirmeKarakteri(const QString& ad, qsizetype i) {
    const char16_t c = ad.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < ad.size() && ad.at(i + 1).isLowSurrogate())
        return {2, 4};
    // Examples: "a" takes 1 byte, "ş" (U+015F) 2 and "€" (U+20AC) 3, each in one unit; the
    // surrogate pair above takes two units and 4 bytes.
    return {1, c < 0x80 ? 1 : c < 0x800 ? 2 : 3};
}

qsizetype indirmeAdiBayti(const QString& ad) {
    qsizetype bayt = 0;
    for (qsizetype i = 0; i < ad.size();) {
        const auto [birim, b] = indirmeKarakteri(ad, i);
        bayt += b;
        i += birim;
    }
    return bayt;
}

// Adın sonunu, karakter sınırında, UTF-8 boyu `enCok`u aşmayacak kadar tutar.
QString sonunuTut(const QString& ad, qsizetype enCok) {
    qsizetype fazla = indirmeAdiBayti(ad) - enCok;
    qsizetype i = 0;
    while (fazla > 0 && i < ad.size()) {
        const auto [birim, b] = indirmeKarakteri(ad, i);
        // Whole characters are dropped, so the result may fall below the limit: "şab" is 4 bytes,
        // and with a limit of 3 dropping "ş" leaves the 2 bytes of "ab".
        fazla -= b;
        i += birim;
    }
    return ad.mid(i);
}

// Adın başını, karakter sınırında, UTF-8 boyu `enCok`u aşmayacak kadar tutar.
QString basiniTut(const QString& ad, qsizetype enCok) {
    qsizetype bayt = 0;
    qsizetype i = 0;
    while (i < ad.size()) {
        const auto [birim, b] = indirmeKarakteri(ad, i);
        if (bayt + b > enCok) break;
        bayt += b;
        i += birim;
    }
    return ad.left(i);
}

bool diskeIsle(QFile& f) {
    // QFile has its own buffer, which must be emptied first; the system call below knows only the
    // bytes already handed to the operating system.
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

// Alınmış adın n. adayı: gövde + " (n)" + uzantı. Sayaç adı 255 bayttan uzatacaksa gövdenin
// sonu kısalır; gövde yetmezse uzantı baştan kesilir.
QString sayacliAd(const QString& govde, int n, const QString& uzanti) {
    const QString sayac = QStringLiteral(" (%1)").arg(n);
    // For " (1)" and ".pdf" this leaves 255 - 4 - 4 = 247 bytes for the stem.
    const qsizetype kalan = kEnCokAdBayti - indirmeAdiBayti(sayac) - indirmeAdiBayti(uzanti);
    if (kalan >= 0) return basiniTut(govde, kalan) + sayac + uzanti;
    return sonunuTut(sayac + uzanti, kEnCokAdBayti);
}

}  // namespace

QString windowsDosyaAdi(QString ad) {
    // Windows drops trailing dots and spaces from names. They go first so that "NUL." is already
    // "NUL" when the device check looks at it.
    while (!ad.isEmpty() && (ad.back() == QLatin1Char('.') || ad.back() == QLatin1Char(' ')))
        ad.chop(1);
    static const QRegularExpression aygit(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Device names stay reserved with an extension, so the part before the first dot is tested:
    // "con.txt" gives "con" and becomes "_con.txt".
    const QString kok = ad.section(QLatin1Char('.'), 0, 0);
    if (!ad.isEmpty() && aygit.match(kok).hasMatch()) ad.prepend(QLatin1Char('_'));
    return ad;
}

QString guvenliDosyaAdi(const QString& ad, const std::optional<QString>& tur) {
    static const QString yasakli = QStringLiteral("\\/:*?\"<>|");
    QString s;
    s.reserve(ad.size());
    for (qsizetype i = 0; i < ad.size(); ++i) {
        const QChar c = ad.at(i);
        // Denetim karakterleri (C0, DEL, C1) ve eşi olmayan vekiller (UTF-8'de yazılamaz) de "_".
        const bool vekilCifti =
            c.isHighSurrogate() && i + 1 < ad.size() && ad.at(i + 1).isLowSurrogate();
        if (vekilCifti) {
            s += c;
            s += ad.at(++i);
        } else if (c.category() == QChar::Other_Control || c.isSurrogate() || yasakli.contains(c)) {
            s += QLatin1Char('_');
        } else {
            s += c;
        }
    }
    // Separators were replaced first, so "../rapor:1.pdf" is ".._rapor_1.pdf" by now and ends as
    // "_rapor_1.pdf".
    s = bastakiNoktaVeBosluklariAt(s.trimmed());
    if (s.size() > kEnUzunAd || indirmeAdiBayti(s) > kEnCokAdBayti) {
        // Sondan kesilir (uzantı kalsın); vekil çiftin yarısı bırakılmaz.
        s = s.right(kEnUzunAd);
        // front() is valid because this branch is entered only with a non-empty name.
        if (s.front().isLowSurrogate()) s.remove(0, 1);
        // 120 units can still be too many bytes: 120 "€" characters take 360, so 35 are dropped
        // and 85 remain, exactly 255 bytes.
        s = sonunuTut(s, kEnCokAdBayti);
        // Kesim yeni bir baştaki noktayı (gizli dosya) ya da boşluğu açığa çıkarabilir.
        s = bastakiNoktaVeBosluklariAt(s);
    }
#ifdef _WIN32
    // Runs after the cut, since cutting the front can expose a device name. The added "_" makes at
    // most 121 units.
    s = windowsDosyaAdi(s);
#endif
    if (!s.isEmpty()) return s;
    // Reached when nothing usable is left, for example ".." with the type application/pdf gives
    // "indirilen.pdf".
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

// The parameters are taken by value because the coroutine may be suspended while waiting for the
// folder, and references to the caller's objects could dangle by then.
QCoro::Task<QString> indirilenlereKaydet(WebIndirmesi indirme, KlasorSaglayici klasor,
                                         std::function<std::optional<QString>()> belgeler) {
    std::optional<QString> hedef;
    if (klasor) {
        auto gorev = klasor();
        hedef = co_await gorev;
    }
    // The fallback covers a missing provider, no answer and an empty path. An exception from
    // klasor() is not caught, so it leaves the function without trying belgeler.
    if ((!hedef || hedef->isEmpty()) && belgeler) hedef = belgeler();
    if (!hedef || hedef->isEmpty()) {
        throw DosyaHatasi(QStringLiteral("İndirme klasörü bulunamadı."), QString());
    }
    klasorOlustur(*hedef);
    const QDir dizin(*hedef);

    const QString ad = guvenliDosyaAdi(indirme.dosyaAdi, indirme.tur);
    // Splits at the last dot so the counter goes before the extension: "a.tar.gz" is followed by
    // "a.tar (1).gz".
    const qsizetype nokta = ad.lastIndexOf(QLatin1Char('.'));
    const QString govde = nokta < 0 ? ad : ad.left(nokta);
    const QString uzanti = nokta < 0 ? QString() : ad.mid(nokta);

    // Aday dosya yalnız yoksa yaratılır (O_EXCL): arada başkası aynı adı alsa bile üstüne
    // yazılmaz, sıradaki sayaca geçilir.
    for (int n = 0; n < 100000; ++n) {
        const QString aday = dizin.filePath(n == 0 ? ad : sayacliAd(govde, n, uzanti));
        QFile f(aday);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QFileInfo bilgi(aday);
            // exists() follows links and is false for a dangling one, so isSymLink() is needed to
            // treat that name as taken. Any other open error would repeat for every candidate and
            // is thrown at once.
            if (bilgi.exists() || bilgi.isSymLink()) continue;
            throw DosyaHatasi(QStringLiteral("Dosya yazılamadı: ") + f.errorString(), aday);
        }
        const bool yazildi = f.write(indirme.veri) == indirme.veri.size() && diskeIsle(f);
        // Saved before close(), which clears the error text.
        const QString neden = f.errorString();
        f.close();
        if (!yazildi) {
            // A partly written file must not remain under a name that looks finished. It is closed
            // first because Windows does not normally delete an open file.
            QFile::remove(aday);
            throw DosyaHatasi(QStringLiteral("Dosya yazılamadı: ") + neden, aday);
        }
        co_return QFileInfo(aday).absoluteFilePath();
    }
    // Reached only after the plain name and the counters 1 to 99999 were all taken.
    throw DosyaHatasi(QStringLiteral("Boş bir dosya adı bulunamadı."), dizin.filePath(ad));
}

}  // namespace lorbek
