#include "metin/turkce.h"

#include <array>

namespace lorbek {

QChar turkceKucukHarf(QChar c) {
    switch (c.unicode()) {
        case u'I':
            return QChar(0x0131);
        case 0x0130:
            return QChar(u'i');
        default:
            return c.toLower();
    }
}

QChar turkceBuyukHarf(QChar c) {
    switch (c.unicode()) {
        case u'i':
            return QChar(0x0130);
        case 0x0131:
            return QChar(u'I');
        default:
            return c.toUpper();
    }
}

QString turkceKucuk(QStringView metin) {
    QString s(metin.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < metin.size(); ++i) s[i] = turkceKucukHarf(metin[i]);
    return s;
}

QString turkceBuyuk(QStringView metin) {
    QString s(metin.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < metin.size(); ++i) s[i] = turkceBuyukHarf(metin[i]);
    return s;
}

namespace {

constexpr char16_t kHarfSirasi[] = u"aâbcçdefgğhıiîjklmnoöpqrsştuûüvwxyz";

// Katlanmış kod biriminin anahtarı: harfler 65536 + sıra, ASCII olmayanlar 131072 + kendisi.
struct Anahtarlar {
    std::array<int, 65536> tablo{};
    Anahtarlar() {
        for (int c = 0; c < 65536; ++c) tablo[c] = c > 127 ? c + 131072 : c;
        for (int i = 0; kHarfSirasi[i]; ++i) tablo[kHarfSirasi[i]] = 65536 + i;
    }
};

char16_t katla(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c == u'I' ? char16_t{0x0131} : char16_t(c + 32);
    switch (c) {
        case 0x0130:
            return u'i';
        case u'Â':
            return u'â';
        case u'Ç':
            return u'ç';
        case u'Î':
            return u'î';
        case u'Ö':
            return u'ö';
        case u'Û':
            return u'û';
        case u'Ü':
            return u'ü';
        case u'Ğ':
            return u'ğ';
        case u'Ş':
            return u'ş';
        default:
            return c;
    }
}

}  // namespace

int turkceKarsilastir(QStringView a, QStringView b) {
    static const Anahtarlar anahtarlar;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ka = anahtarlar.tablo[katla(a[i].unicode())];
        const int kb = anahtarlar.tablo[katla(b[i].unicode())];
        if (ka != kb) return ka - kb;
    }
    if (a.size() != b.size()) return static_cast<int>(a.size() - b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return 0;
}

}  // namespace lorbek
