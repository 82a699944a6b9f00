// ESC/POS kodlayıcısı: girdiden kurulan her belge için akış yalnız kodlayıcının kendi
// komutlarını ve satır sonlarını 0x20'den küçük bayt olarak taşır (veriden gelen ESC, GS, CR, ...
// yazıcıya komut olarak ulaşmaz), hep aynı başlangıç ve sonla çerçevelenir. Okunamayan tutar
// BicimHatasi'dır (belgeler elle kurulduğunda). Satır kırma sözcüklerin harflerini yitirmez ve
// satırlar genişliği aşmaz.
#include <QChar>
#include <cstddef>
#include <cstdint>

#include "fuzz_ortami.h"
#include "hatalar.h"
#include "yazdirma/fis_esc_pos.h"

using namespace lorbek;

namespace {

QString escPosTutar(fuzz::Okuyucu& o) {
    // Çoğunlukla okunur bir tutar, bazen ham metin.
    if (o.sayi(7) == 0) return o.metin(24);
    const int lira = (o.bayt() << 8 | o.bayt()) - 32768;
    return QStringLiteral("%1.%2").arg(lira).arg(o.sayi(99), 2, 10, QLatin1Char('0'));
}

FisBelgesi escPosBelgesi(fuzz::Okuyucu& o) {
    FisBelgesi b;
    b.firmaAdi = o.metin(80);
    b.unvan = o.belki(80);
    b.vergiNo = o.belki(20);
    b.vergiDairesi = o.belki(40);
    b.adres = o.belki(120);
    b.telefon = o.belki(40);
    b.geciciNo = o.metin(60);
    b.kesinNo = o.belki(80);
    b.tarih = QDateTime(QDate(2024, 1 + o.sayi(11), 1 + o.sayi(27)), QTime(o.sayi(23), o.sayi(59)));
    b.cariAdi = o.belki(80);
    b.anahtarDegerli = o.evet();
    if (b.anahtarDegerli) {
        for (int i = o.sayi(4); i > 0; --i)
            b.anahtarDegerSatirlari.emplace_back(o.metin(30), o.metin(80));
        b.tutarYazisi = o.belki(120);
    } else {
        for (int i = o.sayi(6); i > 0; --i) {
            FisSatiri s;
            s.ad = o.metin(100);
            s.miktar = o.metin(12);
            s.birim = o.metin(12);
            s.birimFiyat = escPosTutar(o);
            s.net = escPosTutar(o);
            b.satirlar.push_back(std::move(s));
        }
        b.belgeIskontosu = escPosTutar(o);
        b.yuvarlama = escPosTutar(o);
        for (int i = o.sayi(3); i > 0; --i) b.kdvSatirlari.push_back({o.metin(10), escPosTutar(o)});
        for (int i = o.sayi(3); i > 0; --i) b.odemeler.push_back({o.metin(30), escPosTutar(o)});
        b.paraUstu = escPosTutar(o);
    }
    b.toplam = escPosTutar(o);
    b.baslik = o.metin(40);
    b.ibare = o.metin(200);
    b.altBilgi = o.belki(200);
    return b;
}

// Akışı komutlarına ayırır: 0x20'den küçük her bayt bilinen bir komutun ya da satır sonunun
// parçası olmalı.
void escPosAkisiniDenetle(const QByteArray& a, KodSayfasi sayfa) {
    const auto u = [&](qsizetype i) { return static_cast<std::uint8_t>(a.at(i)); };
    const QByteArray bas =
        QByteArray("\x1B\x40\x1B\x74", 4) + char(sayfa == KodSayfasi::cp857 ? 13 : 0);
    const QByteArray son("\x1B\x64\x04\x1D\x56\x42\x00", 7);
    if (!a.startsWith(bas) || !a.endsWith(son)) __builtin_trap();
    for (qsizetype i = bas.size(); i < a.size() - son.size();) {
        const std::uint8_t c = u(i);
        if (c == 0x1B) {
            if (i + 2 >= a.size()) __builtin_trap();
            const std::uint8_t komut = u(i + 1);
            const std::uint8_t arg = u(i + 2);
            if ((komut != 0x61 && komut != 0x45) || arg > 1) __builtin_trap();
            i += 3;
        } else if (c == 0x0A || (c >= 0x20 && c != 0x7F)) {
            ++i;
        } else {
            __builtin_trap();  // veriden gelen denetim baytı
        }
    }
}

// Boşluk olmayan karakterler, sırasıyla.
std::u32string escPosHarfler(const QString& s) {
    std::u32string h;
    for (const char32_t c : s.toUcs4())
        if (!QChar::isSpace(c)) h.push_back(c);
    return h;
}

void satirKirmaDenetle(fuzz::Okuyucu& o) {
    const int genislik = 1 + o.sayi(59);
    const QString metin = o.metin(300);
    const QStringList satirlar = satirKir(metin, genislik);
    std::u32string cikan;
    for (const QString& s : satirlar) {
        if (s.toUcs4().size() > genislik) __builtin_trap();
        cikan += escPosHarfler(s);
    }
    if (cikan != escPosHarfler(metin)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    fuzz::Okuyucu o(veri, boy);
    const KodSayfasi sayfa = o.evet() ? KodSayfasi::cp857 : KodSayfasi::sadelestir;
    satirKirmaDenetle(o);
    const FisBelgesi belge = escPosBelgesi(o);
    QByteArray akis;
    try {
        akis = fisEscPos(belge, sayfa);
    } catch (const BicimHatasi&) {
        return 0;  // okunamayan tutar
    }
    escPosAkisiniDenetle(akis, sayfa);
    return 0;
}
