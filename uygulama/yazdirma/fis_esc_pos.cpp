/*
 * Encodes a receipt as the byte stream of a thermal printer. fisEscPos() takes the elements from
 * fisDuzeni() and passes them to an Akis, which collects commands and text in one buffer. Text
 * goes through kir() for wrapping or solSag32() for label and value pairs, both counting code
 * points, and Akis::satir() then turns each code point into exactly one byte. That one-to-one step
 * keeps the right edge aligned, so a replacement letter must also be a single byte.
 */
#include "yazdirma/fis_esc_pos.h"

#include <algorithm>
#include <string>
#include <vector>

#include "yazdirma/fis_duzeni.h"

namespace lorbek {

namespace {

// Karakterler UTF-16 birimleriyle değil kod noktalarıyla sayılır: vekil çifti tek karakterdir ve
// tek "?" basılır.
using Metin32 = std::u32string;

Metin32 u32(const QString& s) {
    const auto v = s.toUcs4();
    Metin32 m;
    m.reserve(static_cast<std::size_t>(v.size()));
    for (auto c : v) m.push_back(static_cast<char32_t>(c));
    return m;
}

// Karakter karakter: QString::fromUcs4 baştaki U+FEFF'yi bayt sırası işareti sayıp atardı (yalnız
// o karakterden oluşan satır boş kalırdı).
QString qs(const Metin32& m) {
    QString s;
    s.reserve(static_cast<qsizetype>(m.size()));
    for (const char32_t c : m) s.append(QChar::fromUcs4(c));
    return s;
}

bool bosluk(char32_t c) {
    return QChar::isSpace(c);
}

// Metni satırlara kırar. Yalnız ilk satırın önüne `girinti` boşluk konur; bu boşluklar o satırın
// genişliğine sayılır.
std::vector<Metin32> kir(const Metin32& metin, int genislik, int girinti) {
    // With a limit of 0 the word-splitting loop below would cut off nothing and never end, so the
    // limit is held at 1 or more here and in sinir().
    genislik = std::max(genislik, 1);
    std::vector<Metin32> satirlar;
    bool ilk = true;
    // The limit depends on ilk, so it can change as soon as ver() has emitted a line: width 10
    // with indent 4 allows 6 characters on the first line and 10 on the rest. It has to be asked
    // again after each ver().
    auto sinir = [&]() -> std::size_t {
        return static_cast<std::size_t>(ilk ? std::max(genislik - girinti, 1) : genislik);
    };
    auto ver = [&](Metin32 s) {
        if (ilk) {
            s.insert(0, static_cast<std::size_t>(girinti), U' ');
            ilk = false;
        }
        satirlar.push_back(std::move(s));
    };

    std::size_t bas = 0;
    while (true) {
        const std::size_t son = metin.find(U'\n', bas);
        const Metin32 paragraf =
            metin.substr(bas, son == Metin32::npos ? Metin32::npos : son - bas);
        Metin32 satir;
        bool sozcukVar = false;
        std::size_t i = 0;
        while (i < paragraf.size()) {
            while (i < paragraf.size() && bosluk(paragraf[i])) ++i;
            std::size_t j = i;
            while (j < paragraf.size() && !bosluk(paragraf[j])) ++j;
            if (j == i) break;
            Metin32 sozcuk = paragraf.substr(i, j - i);
            i = j;
            sozcukVar = true;
            // Splits a word that is too long for a line of its own: with width 5 and no indent,
            // abcdefghijkl gives abcde and fghij, and kl stays as the start of the next line. A
            // pending line is emitted first to keep the order.
            while (sozcuk.size() > sinir()) {
                if (!satir.empty()) {
                    ver(std::move(satir));
                    satir.clear();
                }
                const std::size_t n = sinir();
                ver(sozcuk.substr(0, n));
                sozcuk.erase(0, n);
            }
            // The 1 is the joining space; a run of whitespace in the input thus shrinks to one
            // space.
            if (!satir.empty() && satir.size() + 1 + sozcuk.size() <= sinir()) {
                satir += U' ';
                satir += sozcuk;
                continue;
            }
            if (!satir.empty()) ver(std::move(satir));
            satir = std::move(sozcuk);
        }
        // satir can be empty although a word was seen: with width 10 and indent 4, "ab cdefghij"
        // emits "ab" and then the whole 8-letter word, since the limit has grown from 6 to 10.
        // sozcukVar keeps that case from adding a blank line, while a paragraph without words
        // still gives one.
        if (!satir.empty()) {
            ver(std::move(satir));
        } else if (!sozcukVar) {
            ver(Metin32());
        }
        // Text that ends in a line break has one more, empty paragraph and so ends in a blank
        // line. At least one line comes out for any input, which solSag32() relies on when it
        // calls back().
        if (son == Metin32::npos) break;
        bas = son + 1;
    }
    return satirlar;
}

std::vector<Metin32> solSag32(const QString& sol, const QString& sag) {
    const Metin32 s = u32(sol);
    const Metin32 r = u32(sag);
    // w is the room left of the right text, including one separating column. For 1.234,56, which
    // has 8 characters, w is 40: the left text wraps at 39, its last line is padded to 40 and the
    // total is 48.
    const int w = kFisSutunu - static_cast<int>(r.size());
    std::vector<Metin32> parcalar;
    if (w - 1 >= 8) {
        // Baştaki boşluklar kalem ve KDV satırlarını içeri alır.
        std::size_t girinti = 0;
        while (girinti < s.size() && s[girinti] == U' ') ++girinti;
        // kir() skips leading whitespace, so the indent is cut off here and passed as a number.
        parcalar = kir(s.substr(girinti), w - 1, static_cast<int>(girinti));
    } else {
        parcalar = {s};
    }
    // Son parça w'ye dek doldurulur. w'den uzun parça (ya da satırdan uzun sağ metinle eksi w)
    // kesilmez: sağ metin hemen ardından gelir.
    Metin32& son = parcalar.back();
    if (w > 0 && son.size() < static_cast<std::size_t>(w))
        son.resize(static_cast<std::size_t>(w), U' ');
    son += r;
    return parcalar;
}

QStringList qListe(const std::vector<Metin32>& satirlar) {
    QStringList l;
    l.reserve(static_cast<qsizetype>(satirlar.size()));
    for (const Metin32& s : satirlar) l << qs(s);
    return l;
}

// Receives only code points from 0x80 up, as satir() handles ASCII itself. Anything but the twelve
// Turkish letters listed becomes "?", for example the euro sign.
char cp857(char32_t c) {
    switch (c) {
        case U'Ç':
            return '\x80';
        case U'ü':
            return '\x81';
        case U'ç':
            return '\x87';
        case U'ı':
            return '\x8D';
        case U'ö':
            return '\x94';
        case U'Ğ':
            return '\xA6';
        case U'ğ':
            return '\xA7';
        case U'İ':
            return '\x98';
        case U'Ö':
            return '\x99';
        case U'Ü':
            return '\x9A';
        case U'Ş':
            return '\x9E';
        case U'ş':
            return '\x9F';
        default:
            return '?';
    }
}

// Used when the code page is not cp857: each Turkish letter falls back to its plain ASCII one, so
// "çiğ" prints as "cig".
char sade(char32_t c) {
    switch (c) {
        case U'ç':
            return 'c';
        case U'Ç':
            return 'C';
        case U'ğ':
            return 'g';
        case U'Ğ':
            return 'G';
        case U'ı':
            return 'i';
        case U'İ':
            return 'I';
        case U'ö':
            return 'o';
        case U'Ö':
            return 'O';
        case U'ş':
            return 's';
        case U'Ş':
            return 'S';
        case U'ü':
            return 'u';
        case U'Ü':
            return 'U';
        default:
            return '?';
    }
}

class Akis {
  public:
    explicit Akis(KodSayfasi k) : k_(k) { b_.reserve(4096); }

    void komut(std::initializer_list<unsigned char> baytlar) {
        for (unsigned char c : baytlar) b_.append(static_cast<char>(c));
    }
    void ortala(bool evet) { komut({0x1B, 0x61, static_cast<unsigned char>(evet ? 1 : 0)}); }
    void kalin(bool evet) { komut({0x1B, 0x45, static_cast<unsigned char>(evet ? 1 : 0)}); }

    // Bir satır ve satır sonu. Denetim karakterleri (veriden gelen ESC, GS, CR, sekme, ...)
    // yazıcıya komut olarak ulaşmasın: "?" basılır.
    void satir(const Metin32& m) {
        for (char32_t c : m) {
            if (c < 0x20 || c == 0x7F) {
                b_.append('?');
            } else if (c < 0x80) {
                b_.append(static_cast<char>(c));
            } else {
                b_.append(k_ == KodSayfasi::cp857 ? cp857(c) : sade(c));
            }
        }
        b_.append('\n');
    }
    void yaz(const QString& metin) {
        for (const Metin32& s : kir(u32(metin), kFisSutunu, 0)) satir(s);
    }
    // No wrapping here: text longer than 48 characters runs past the column limit, and a line
    // break inside it prints as "?".
    void tekSatir(const QString& metin) { satir(u32(metin)); }
    void cift(const QString& sol, const QString& sag) {
        for (const Metin32& s : solSag32(sol, sag)) satir(s);
    }
    void ayirici() { satir(Metin32(kFisSutunu, U'-')); }

    QByteArray bitir() { return std::move(b_); }

  private:
    KodSayfasi k_;
    QByteArray b_;
};

}  // namespace

QStringList satirKir(const QString& metin, int genislik) {
    return qListe(kir(u32(metin), genislik, 0));
}

QStringList solSag(const QString& sol, const QString& sag) {
    return qListe(solSag32(sol, sag));
}

QByteArray fisEscPos(const FisBelgesi& b, KodSayfasi kodSayfasi) {
    const std::vector<FisOgesi> ogeler = fisDuzeni(b);
    Akis a(kodSayfasi);
    // ESC @ resets the printer, so it has to come before the table selection below, which the
    // reset would undo.
    a.komut({0x1B, 0x40});
    a.komut({0x1B, 0x74, static_cast<unsigned char>(kodSayfasi == KodSayfasi::cp857 ? 13 : 0)});

    // Hizalama bir durumdur: ortalı bir öğeden önce ortalamaya geçilir; ortalı öğelerin sonuncusu
    // biter bitmez (sıradaki hizalı öğe sola yaslıysa) sola dönülür. Ayırıcı ve boşluk hizaya
    // bakmaz, olduğu yerde kalır.
    const auto ortaliMi = [](const FisOgesi& o) { return o.tur == FisOgesi::Tur::ortali; };
    const auto hizasiz = [](const FisOgesi& o) {
        return o.tur == FisOgesi::Tur::ayirici || o.tur == FisOgesi::Tur::bosluk;
    };
    bool ortada = false;
    for (std::size_t i = 0; i < ogeler.size(); ++i) {
        const FisOgesi& o = ogeler[i];
        // Alignment is sent only when it changes. The look-ahead at the end of the loop already
        // returns to the left, so in effect this switch turns centring on.
        if (!hizasiz(o) && ortaliMi(o) != ortada) {
            ortada = ortaliMi(o);
            a.ortala(ortada);
        }
        if (o.kalin) a.kalin(true);
        switch (o.tur) {
            case FisOgesi::Tur::ortali:
                if (o.kirilmaz) {
                    a.tekSatir(o.sol);
                } else {
                    a.yaz(o.sol);
                }
                break;
            case FisOgesi::Tur::duz:
                a.yaz(o.sol);
                break;
            case FisOgesi::Tur::etiketli:
                a.yaz(o.sol + QStringLiteral(": ") + o.sag);
                break;
            case FisOgesi::Tur::satir:
                a.cift(o.sol, o.sag);
                break;
            case FisOgesi::Tur::ayirici:
                a.ayirici();
                break;
            case FisOgesi::Tur::bosluk:
                if (o.bosSatir) a.satir(Metin32());
                break;
        }
        if (o.kalin) a.kalin(false);
        if (ortada) {
            // Looks past separators and gaps for the next aligned element. If none is left, as
            // after a footer, centring stays on; the next receipt starts with a reset that clears
            // it.
            auto sonraki =
                std::find_if(ogeler.begin() + static_cast<std::ptrdiff_t>(i) + 1, ogeler.end(),
                             [&](const FisOgesi& s) { return !hizasiz(s); });
            if (sonraki != ogeler.end() && !ortaliMi(*sonraki)) {
                ortada = false;
                a.ortala(false);
            }
        }
    }
    a.komut({0x1B, 0x64, 0x04});
    a.komut({0x1D, 0x56, 0x42, 0x00});
    return a.bitir();
}

}  // namespace lorbek
