#include "zaman.h"

#include <cstdio>

#include "metin/karakter.h"

namespace lorbek {

using namespace std::chrono;

An simdikiAn() {
    return time_point_cast<microseconds>(system_clock::now());
}

QString isoMetni(An an) {
    const auto gunler = floor<days>(an);
    const year_month_day ymd{gunler};
    const auto gunIci = an - gunler;
    const hh_mm_ss hms{gunIci};
    const long long mikro = hms.subseconds().count();
    char tampon[48];
    const int yil = static_cast<int>(ymd.year());
    if (mikro % 1000 == 0) {
        std::snprintf(tampon, sizeof tampon, "%04d-%02u-%02uT%02d:%02d:%02lld.%03lldZ", yil,
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(hms.hours().count()),
                      static_cast<int>(hms.minutes().count()),
                      static_cast<long long>(hms.seconds().count()), mikro / 1000);
    } else {
        std::snprintf(tampon, sizeof tampon, "%04d-%02u-%02uT%02d:%02d:%02lld.%06lldZ", yil,
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(hms.hours().count()),
                      static_cast<int>(hms.minutes().count()),
                      static_cast<long long>(hms.seconds().count()), mikro);
    }
    return QString::fromLatin1(tampon);
}

namespace {

// metin[i..i+n) rakamlardan oluşuyorsa sayıyı verir.
std::optional<int> sayiOku(QStringView m, qsizetype i, int n) {
    if (i + n > m.size()) return std::nullopt;
    int d = 0;
    for (int k = 0; k < n; ++k) {
        const QChar c = m[i + k];
        if (!asciiRakam(c)) return std::nullopt;
        d = d * 10 + (c.unicode() - u'0');
    }
    return d;
}

}  // namespace

std::optional<An> isoOku(QStringView m) {
    m = m.trimmed();
    // YYYY-MM-DD
    auto yil = sayiOku(m, 0, 4);
    if (!yil || m.size() < 10 || m[4] != u'-' || m[7] != u'-') return std::nullopt;
    auto ay = sayiOku(m, 5, 2), gun = sayiOku(m, 8, 2);
    if (!ay || !gun) return std::nullopt;
    const year_month_day ymd{year{*yil}, month{static_cast<unsigned>(*ay)},
                             day{static_cast<unsigned>(*gun)}};
    if (!ymd.ok()) return std::nullopt;
    qsizetype i = 10;
    long long saat = 0, dakika = 0, saniye = 0, mikro = 0;
    if (i < m.size()) {
        if (m[i] != u'T' && m[i] != u't' && m[i] != u' ') return std::nullopt;
        ++i;
        auto s = sayiOku(m, i, 2);
        if (!s || i + 5 > m.size() || m[i + 2] != u':') return std::nullopt;
        auto d = sayiOku(m, i + 3, 2);
        if (!d) return std::nullopt;
        saat = *s;
        dakika = *d;
        i += 5;
        if (i < m.size() && m[i] == u':') {
            auto sn = sayiOku(m, i + 1, 2);
            if (!sn) return std::nullopt;
            saniye = *sn;
            i += 3;
            if (i < m.size() && (m[i] == u'.' || m[i] == u',')) {
                ++i;
                int hane = 0;
                long long kesir = 0;
                while (i < m.size() && asciiRakam(m[i])) {
                    if (hane < 6) {
                        kesir = kesir * 10 + (m[i].unicode() - u'0');
                    }
                    ++hane;
                    ++i;
                }
                if (hane == 0) return std::nullopt;
                for (int k = hane; k < 6; ++k) kesir *= 10;
                mikro = kesir;
            }
        }
        if (saat > 23 || dakika > 59 || saniye > 59) return std::nullopt;
    }
    const An yerelsiz =
        An{sys_days{ymd}} + hours{saat} + minutes{dakika} + seconds{saniye} + microseconds{mikro};
    if (i == m.size()) {
        if (i == 10) {
            // Yalnız tarih: yerel gece yarısı.
            const QDateTime dt(QDate(*yil, *ay, *gun), QTime(0, 0), Qt::LocalTime);
            return dateTimeAn(dt);
        }
        // Bölgesiz saat: yerel saat.
        const QDateTime dt(
            QDate(*yil, *ay, *gun),
            QTime(static_cast<int>(saat), static_cast<int>(dakika), static_cast<int>(saniye)),
            Qt::LocalTime);
        return dateTimeAn(dt) + microseconds{mikro};
    }
    if (m[i] == u'Z' || m[i] == u'z') {
        return i + 1 == m.size() ? std::optional<An>(yerelsiz) : std::nullopt;
    }
    if (m[i] != u'+' && m[i] != u'-') return std::nullopt;
    const int isaret = m[i] == u'-' ? -1 : 1;
    ++i;
    auto os = sayiOku(m, i, 2);
    if (!os) return std::nullopt;
    i += 2;
    int od = 0;
    if (i < m.size()) {
        if (m[i] == u':') ++i;
        auto d = sayiOku(m, i, 2);
        if (!d) return std::nullopt;
        od = *d;
        i += 2;
    }
    if (i != m.size() || *os > 23 || od > 59) return std::nullopt;
    return yerelsiz - isaret * (hours{*os} + minutes{od});
}

QDate yerelTarih(An an) {
    return anDateTime(an).toLocalTime().date();
}

QString gunMetni(const QDate& gun) {
    return gun.toString(QStringLiteral("yyyy-MM-dd"));
}

An dateTimeAn(const QDateTime& dt) {
    return An{milliseconds{dt.toMSecsSinceEpoch()}};
}

QDateTime anDateTime(An an) {
    return QDateTime::fromMSecsSinceEpoch(floor<milliseconds>(an).time_since_epoch().count(),
                                          Qt::UTC);
}

}  // namespace lorbek
