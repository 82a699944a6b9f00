// ESC/POS akışı: satır kırma, sol/sağ çiftleri, deneme fişinin ve örnek bir satış fişinin tam
// baytları (iki kod sayfasıyla), veriden gelen denetim karakterleri.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "hatalar.h"
#include "yazdirma/fis_esc_pos.h"
#include "yazdirma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Beklenen baytlar okunur yazılsın: "{9F}" o baytı, geri kalan ASCII kendisini verir.
QByteArray b(const char* metin) {
    // Characters outside braces are copied byte by byte, so a Turkish letter typed directly would
    // arrive as its UTF-8 bytes; expected code page bytes have to be written in braces.
    QByteArray cikti;
    const QByteArray m(metin);
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (m[i] == '{') {
            // Exactly two hex digits are read after the brace. Text that is not hex makes toInt
            // return 0 and so yields a zero byte without any warning.
            cikti.append(static_cast<char>(m.mid(i + 1, 2).toInt(nullptr, 16)));
            // Moves to the closing brace, and the loop's own increment then steps past it: for
            // "{9F}i" at 0 the index goes to 3, then to 4, where "i" is read.
            i += 3;
        } else {
            cikti.append(m[i]);
        }
    }
    return cikti;
}

// Bir metin satırı ve satır sonu.
QByteArray s(const char* metin) {
    return b(metin) + '\n';
}

// Sol metin, verilen sayıda boşluk ve sağ metin: 48 sütunluk satır.
QByteArray ss(const char* sol, int bosluk, const char* sag) {
    // The number of spaces is given by the caller and not worked out here, so the expected layout
    // stays independent of the code under test. Counted in printed bytes the parts must reach 48,
    // as in "Gecici no" 9 + 33 + "DENEME" 6.
    return b(sol) + QByteArray(bosluk, ' ') + b(sag) + '\n';
}

const QByteArray kAyirici = QByteArray(48, '-') + '\n';
// ESC a sets the alignment, 1 for centred and 0 for left, and it stays in force until the next
// such command.
const QByteArray kOrtala = b("{1B}{61}{01}");
// Writing the zero byte as "{00}" matters: a real zero inside the literal would end the C string
// early.
const QByteArray kSola = b("{1B}{61}{00}");
// ESC E switches bold on with 1 and off with 0.
const QByteArray kKalin = b("{1B}{45}{01}");
const QByteArray kInce = b("{1B}{45}{00}");
// ESC d feeds four lines, then GS V cuts the paper. Each receipt compared below must end with
// exactly these bytes.
const QByteArray kEscPosSonu = b("{1B}{64}{04}{1D}{56}{42}{00}");

// Joins the pieces in the order given, so the expected lists below read from top to bottom like
// the printed receipt.
QByteArray birlestir(std::initializer_list<QByteArray> parcalar) {
    QByteArray c;
    for (const auto& p : parcalar) c += p;
    return c;
}

// Year and month are fixed to May 2024; the tests vary just the day and the time.
QDateTime escPosYerel(int gun, int saat, int dakika) {
    return QDateTime(QDate(2024, 5, gun), QTime(saat, dakika));
}

// Her alanı dolu, elle kurulmuş satış fişi.
FisBelgesi ornekSatis() {
    // The amounts agree with each other: 25.00 + 15.00 - 1.00 - 0.50 = 38.50, VAT at 10 percent
    // inside that is 38.50 x 0.10 / 1.10 = 3.50, and the change is 50.00 - 38.50 = 11.50.
    FisBelgesi f;
    f.firmaAdi = QStringLiteral("Çınar Büfe");
    f.unvan = QStringLiteral("Çınar Gıda Ltd. Şti.");
    f.adres = QStringLiteral("Atatürk Cad. No:5 Kadıköy İstanbul");
    f.vergiDairesi = QStringLiteral("Kadıköy");
    f.vergiNo = QStringLiteral("1234567890");
    f.telefon = QStringLiteral("0216 555 11 22");
    f.geciciNo = QStringLiteral("K-AB12-000007");
    f.kesinNo = QStringLiteral("GIB2024000001");
    f.tarih = escPosYerel(1, 12, 0);
    f.cariAdi = QStringLiteral("Ayşe Yılmaz");
    // The second item has no unit, so its detail line must read "3 x 5,00" without a gap where the
    // unit would stand.
    f.satirlar = {{QStringLiteral("Simit"), QStringLiteral("2.5"), QStringLiteral("Adet"),
                   QStringLiteral("10.00"), QStringLiteral("25.00")},
                  {QStringLiteral("Çay"), QStringLiteral("3"), QString(), QStringLiteral("5.00"),
                   QStringLiteral("15.00")}};
    // The discount is held as a positive amount and gets its minus sign in print, whereas the
    // rounding below already carries its own sign.
    f.belgeIskontosu = QStringLiteral("1.00");
    f.yuvarlama = QStringLiteral("-0.50");
    f.toplam = QStringLiteral("38.50");
    f.kdvSatirlari = {{QStringLiteral("%10"), QStringLiteral("3.50")}};
    f.odemeler = {{QStringLiteral("Nakit"), QStringLiteral("50.00")}};
    f.paraUstu = QStringLiteral("11.50");
    // geciciNo must be set before this point, because the note repeats it.
    f.ibare = FisBelgesi::ibareKur(f.geciciNo, QStringLiteral("okc"));
    f.altBilgi = QStringLiteral("Yine bekleriz!");
    f.baslik = QStringLiteral("BİLGİ FİŞİ");
    return f;
}

}  // namespace

// Runs of blanks shrink to one space and outer blanks vanish, yet a blank text still gives one
// empty line, and so does an empty line between two others. A carriage return before the line feed
// leaves no trace. Width counts whole characters: three emoji at width 2 split into two and one,
// although each takes two UTF-16 units.
TEST(SatirKir, Tablo) {
    const QString uzun(100, u'x');
    const QString gulen = QString::fromUtf8("\xF0\x9F\x98\x80");  // vekil çifti, tek karakter
    const struct {
        QString metin;
        int genislik;
        QStringList beklenen;
    } durumlar[] = {
        {QString(), 48, {QString()}},
        {QStringLiteral("   \t "), 48, {QString()}},
        {QStringLiteral("bir iki üç"), 7, {QStringLiteral("bir iki"), QStringLiteral("üç")}},
        {QStringLiteral("  bir   iki  "), 48, {QStringLiteral("bir iki")}},
        {QStringLiteral("a\n\nb"), 48, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\nb"), 48, {QStringLiteral("a"), QStringLiteral("b")}},
        // 100 karakterlik sözcük 48, 48 ve 4 olarak bölünür.
        {uzun, 48, {QString(48, u'x'), QString(48, u'x'), QString(4, u'x')}},
        // Sığmayan sözcükten önce birikmiş satır verilir.
        {QStringLiteral("ab ") + QString(10, u'y'),
         6,
         {QStringLiteral("ab"), QString(6, u'y'), QString(4, u'y')}},
        {gulen + gulen + gulen, 2, {gulen + gulen, gulen}},
        // Satır başındaki U+FEFF (sıfır genişlikli boşluk olmayan) bayt sırası işareti sanılıp
        // atılmaz.
        {QStringLiteral("\uFEFFa b\uFEFF"),
         1,
         {QStringLiteral("\uFEFF"), QStringLiteral("a"), QStringLiteral("b"),
          QStringLiteral("\uFEFF")}},
    };
    for (const auto& d : durumlar) {
        // Adds the input text to a failure message, since the rows of the table share one
        // assertion.
        SCOPED_TRACE(d.metin.toStdString());
        EXPECT_EQ(satirKir(d.metin, d.genislik), d.beklenen);
    }
}

// Left and right text share a line of 48 columns with the right one flush to the edge. When the
// left text has to wrap, its width is 48 less the right text and one space: for "1,00" that is 48
// - 4 - 1 = 43, so four blanks and 39 letters fit on the first line. The remaining 6 letters take
// 38 spaces before the amount.
TEST(SolSag, Tablo) {
    const struct {
        QString sol;
        QString sag;
        QStringList beklenen;
    } durumlar[] = {
        {QStringLiteral("  2,5 Adet x 10,00"),
         QStringLiteral("25,00"),
         {QStringLiteral("  2,5 Adet x 10,00") + QString(25, u' ') + QStringLiteral("25,00")}},
        // Sağ metin 40 karakter: sol metin kırılmaz.
        {QStringLiteral("Uzun bir etiket metni burada"),
         QString(40, u'r'),
         {QStringLiteral("Uzun bir etiket metni burada") + QString(40, u'r')}},
        {QStringLiteral("Nakit"),
         QString(40, u'r'),
         {QStringLiteral("Nakit   ") + QString(40, u'r')}},
        // Girinti ilk parçada kalır ve genişliğe sayılır; sağ metin son satırda.
        {QStringLiteral("    ") + QString(45, u'a'),
         QStringLiteral("1,00"),
         {QStringLiteral("    ") + QString(39, u'a'),
          QString(6, u'a') + QString(38, u' ') + QStringLiteral("1,00")}},
        // Satırdan uzun sağ metin (hizmetin kesin numarası gibi): sol metin kesilmeden ve
        // boşluksuz önüne gelir.
        {QStringLiteral("Belge no"),
         QString(49, u'n'),
         {QStringLiteral("Belge no") + QString(49, u'n')}},
        {QString(), QString(60, u'n'), {QString(60, u'n')}},
        {QStringLiteral("Geçici no"),
         QString(48, u'n'),
         {QStringLiteral("Geçici no") + QString(48, u'n')}},
        {QStringLiteral("Çok uzun ürün adı olan ve hiç sığmayacak bir kalem adı"),
         QStringLiteral("1.234,56"),
         {QStringLiteral("Çok uzun ürün adı olan ve hiç"),
          QStringLiteral("sığmayacak bir kalem adı") + QString(16, u' ') +
              QStringLiteral("1.234,56")}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.sol.toStdString());
        const QStringList satirlar = solSag(d.sol, d.sag);
        EXPECT_EQ(satirlar, d.beklenen);
    }
}

// Supplies the database that FisBelgesi::deneme reads; the tests on hand-built receipts do without
// it.
class EscPosTesti : public YazdirmaTesti {};

TEST_F(EscPosTesti, DenemeFisininBaytlari) {
    // No company record is stored, so the heading consists of the built-in name alone, with no
    // address, tax or phone lines.
    const FisBelgesi f = FisBelgesi::deneme(*vt, escPosYerel(1, 12, 0));
    // The stream opens with ESC @, which resets the printer, and ESC t, which picks the code page.
    // The note is printed twice, under the title and again at the end. Its first line stops at 42
    // characters because " degeri" would make it 49.
    EXPECT_EQ(fisEscPos(f, KodSayfasi::sadelestir),
              birlestir({b("{1B}{40}{1B}{74}{00}"),
                         kOrtala,
                         kKalin,
                         s("Lorbek"),
                         kInce,
                         kAyirici,
                         kKalin,
                         s("BILGI FISI"),
                         kInce,
                         kSola,
                         s("Yazici deneme fisidir. Bilgi fisidir, mali"),
                         s("degeri yoktur."),
                         kAyirici,
                         ss("Gecici no", 33, "DENEME"),
                         ss("Tarih", 27, "01.05.2024 12:00"),
                         kAyirici,
                         s("Deneme urunu (Turkce: sguociI)"),
                         ss("  1 Adet x 10,00", 27, "10,00"),
                         kAyirici,
                         kKalin,
                         ss("TOPLAM", 37, "10,00"),
                         kInce,
                         ss("  KDV %20", 35, "1,67"),
                         ss("Nakit", 38, "10,00"),
                         kAyirici,
                         s("Yazici deneme fisidir. Bilgi fisidir, mali"),
                         s("degeri yoktur."),
                         kEscPosSonu}));
    // In this code page each Turkish letter is a single byte, so line breaks and space counts
    // equal those of the simplified version above. What differs is the page number in the opening
    // command and the letters themselves.
    EXPECT_EQ(fisEscPos(f, KodSayfasi::cp857),
              birlestir({b("{1B}{40}{1B}{74}{0D}"),
                         kOrtala,
                         kKalin,
                         s("Lorbek"),
                         kInce,
                         kAyirici,
                         kKalin,
                         s("B{98}LG{98} F{98}{9E}{98}"),
                         kInce,
                         kSola,
                         s("Yaz{8D}c{8D} deneme fi{9F}idir. Bilgi fi{9F}idir, mali"),
                         s("de{A7}eri yoktur."),
                         kAyirici,
                         ss("Ge{87}ici no", 33, "DENEME"),
                         ss("Tarih", 27, "01.05.2024 12:00"),
                         kAyirici,
                         s("Deneme {81}r{81}n{81} (T{81}rk{87}e: {9F}{A7}{81}{94}{87}{8D}{98})"),
                         ss("  1 Adet x 10,00", 27, "10,00"),
                         kAyirici,
                         kKalin,
                         ss("TOPLAM", 37, "10,00"),
                         kInce,
                         ss("  KDV %20", 35, "1,67"),
                         ss("Nakit", 38, "10,00"),
                         kAyirici,
                         s("Yaz{8D}c{8D} deneme fi{9F}idir. Bilgi fi{9F}idir, mali"),
                         s("de{A7}eri yoktur."),
                         kEscPosSonu}));
}

// Covers the parts the trial receipt leaves out: company details, final number, contact, discount,
// rounding, change and footer.
TEST(EscPos, OrnekSatisFisininBaytlari) {
    const FisBelgesi f = ornekSatis();
    // Amounts are stored with a dot and printed with a comma. The note breaks after "no:" because
    // 38 characters, a space and the 14 of the number would make 53. The footer follows an empty
    // line and is centred, and no switch back to the left comes before the feed and cut.
    EXPECT_EQ(fisEscPos(f, KodSayfasi::cp857),
              birlestir({b("{1B}{40}{1B}{74}{0D}"),
                         kOrtala,
                         kKalin,
                         s("{80}{8D}nar B{81}fe"),
                         kInce,
                         s("{80}{8D}nar G{8D}da Ltd. {9E}ti."),
                         s("Atat{81}rk Cad. No:5 Kad{8D}k{94}y {98}stanbul"),
                         s("Kad{8D}k{94}y / VKN 1234567890"),
                         s("Tel 0216 555 11 22"),
                         kAyirici,
                         kKalin,
                         s("B{98}LG{98} F{98}{9E}{98}"),
                         kInce,
                         kSola,
                         s("Kesinti modunda d{81}zenlendi. Ge{87}ici no:"),
                         s("K-AB12-000007. Bilgi fi{9F}idir, mali de{A7}eri"),
                         s("yoktur. Mali belge {99}KC fi{9F}idir."),
                         kAyirici,
                         ss("Ge{87}ici no", 26, "K-AB12-000007"),
                         ss("Belge no", 27, "GIB2024000001"),
                         ss("Tarih", 27, "01.05.2024 12:00"),
                         s("Cari: Ay{9F}e Y{8D}lmaz"),
                         kAyirici,
                         s("Simit"),
                         ss("  2,5 Adet x 10,00", 25, "25,00"),
                         s("{80}ay"),
                         ss("  3 x 5,00", 33, "15,00"),
                         kAyirici,
                         ss("Genel iskonto", 30, "-1,00"),
                         ss("Yuvarlama", 34, "-0,50"),
                         kKalin,
                         ss("TOPLAM", 37, "38,50"),
                         kInce,
                         ss("  KDV %10", 35, "3,50"),
                         ss("Nakit", 38, "50,00"),
                         ss("Para {81}st{81}", 34, "11,50"),
                         kAyirici,
                         s("Kesinti modunda d{81}zenlendi. Ge{87}ici no:"),
                         s("K-AB12-000007. Bilgi fi{9F}idir, mali de{A7}eri"),
                         s("yoktur. Mali belge {99}KC fi{9F}idir."),
                         s(""),
                         kOrtala,
                         s("Yine bekleriz!"),
                         kEscPosSonu}));
    // The same receipt with plain letters: one letter replaces one letter, so widths and breaks
    // must stay as they are above.
    EXPECT_EQ(fisEscPos(f, KodSayfasi::sadelestir),
              birlestir({b("{1B}{40}{1B}{74}{00}"),
                         kOrtala,
                         kKalin,
                         s("Cinar Bufe"),
                         kInce,
                         s("Cinar Gida Ltd. Sti."),
                         s("Ataturk Cad. No:5 Kadikoy Istanbul"),
                         s("Kadikoy / VKN 1234567890"),
                         s("Tel 0216 555 11 22"),
                         kAyirici,
                         kKalin,
                         s("BILGI FISI"),
                         kInce,
                         kSola,
                         s("Kesinti modunda duzenlendi. Gecici no:"),
                         s("K-AB12-000007. Bilgi fisidir, mali degeri"),
                         s("yoktur. Mali belge OKC fisidir."),
                         kAyirici,
                         ss("Gecici no", 26, "K-AB12-000007"),
                         ss("Belge no", 27, "GIB2024000001"),
                         ss("Tarih", 27, "01.05.2024 12:00"),
                         s("Cari: Ayse Yilmaz"),
                         kAyirici,
                         s("Simit"),
                         ss("  2,5 Adet x 10,00", 25, "25,00"),
                         s("Cay"),
                         ss("  3 x 5,00", 33, "15,00"),
                         kAyirici,
                         ss("Genel iskonto", 30, "-1,00"),
                         ss("Yuvarlama", 34, "-0,50"),
                         kKalin,
                         ss("TOPLAM", 37, "38,50"),
                         kInce,
                         ss("  KDV %10", 35, "3,50"),
                         ss("Nakit", 38, "50,00"),
                         ss("Para ustu", 34, "11,50"),
                         kAyirici,
                         s("Kesinti modunda duzenlendi. Gecici no:"),
                         s("K-AB12-000007. Bilgi fisidir, mali degeri"),
                         s("yoktur. Mali belge OKC fisidir."),
                         s(""),
                         kOrtala,
                         s("Yine bekleriz!"),
                         kEscPosSonu}));
}

// Veriden gelen metin yazıcıya komut olarak ulaşmaz: denetim karakterleri "?" basılır; kodlayıcının
// kendi satır sonları ve komutları yerinde kalır.
TEST(EscPos, VeridekiDenetimKarakterleriSorulaniyor) {
    FisBelgesi f = ornekSatis();
    // Just the ESC byte is replaced; the "@" after it is ordinary text and stays, though together
    // they would have formed the reset command.
    f.firmaAdi = QStringLiteral("Firma\x1B@");
    // The literal is split because "d" is a hex digit and would otherwise be read as part of the
    // escape. The line feed in the phone must also become "?" and not start a new line, and DEL
    // counts as a control character as well.
    f.telefon = QStringLiteral(
        "0216\n\x1B"
        "d\x7F");
    // No split is needed here, since neither "@" nor "V" is a hex digit; \x42 is simply the letter
    // B.
    f.satirlar[0].ad = QStringLiteral("Simit\x1B@\x1DV\x42");
    // Split for the same reason as the phone: "E" is a hex digit.
    f.odemeler[0].yontem = QStringLiteral(
        "Kart\x1B"
        "E");
    f.altBilgi = std::nullopt;
    const QByteArray baytlar = fisEscPos(f, KodSayfasi::cp857);
    EXPECT_TRUE(baytlar.contains(s("Firma?@")));
    EXPECT_TRUE(baytlar.contains(s("Tel 0216??d?")));
    EXPECT_TRUE(baytlar.contains(s("Simit?@?VB")));
    // The replacement takes up one column like any other character: 6 + 37 + 5 = 48.
    EXPECT_TRUE(baytlar.contains(ss("Kart?E", 37, "50,00")));
    // ESC yalnız kodlayıcının komutlarında geçer: her ESC'den sonra bilinen bir komut gelir.
    const QByteArray komutlar = QByteArray("\x40\x74\x61\x45\x64", 5);
    // Looks at the byte after each ESC, which must be one of the five command letters. Reading i +
    // 1 stays in range because the closing sequence puts further bytes after the last ESC.
    for (qsizetype i = baytlar.indexOf('\x1B'); i >= 0; i = baytlar.indexOf('\x1B', i + 1))
        EXPECT_TRUE(komutlar.contains(baytlar.at(i + 1))) << "konum " << i;
    // The cut command holds the one GS allowed, so the GS from the item name must be gone.
    EXPECT_EQ(baytlar.count('\x1D'), 1);
    EXPECT_TRUE(baytlar.endsWith(kEscPosSonu));
}

// Covers the second layout, where labelled values take the place of items, VAT and payments.
TEST(EscPos, AnahtarDegerBicimi) {
    FisBelgesi f;
    f.firmaAdi = QStringLiteral("Site Yönetimi");
    f.geciciNo = QStringLiteral("K-AB12-000002");
    f.kesinNo = QStringLiteral("M-55");
    f.tarih = escPosYerel(2, 9, 5);
    f.toplam = QStringLiteral("1250.00");
    // Selects that layout, which also changes the labels: the final number is headed "Makbuz no"
    // instead of "Belge no", and the amount "TUTAR" instead of "TOPLAM".
    f.anahtarDegerli = true;
    f.anahtarDegerSatirlari = {{QStringLiteral("Bölüm"), QStringLiteral("A-3")},
                               {QStringLiteral("Hesap"), QStringLiteral("Nakit — Kasa")}};
    f.tutarYazisi = QStringLiteral("bin iki yüz elli lira");
    // With an empty note, nothing is printed between the title and the separator, while the
    // closing part still gets its line.
    f.ibare = QString();
    f.baslik = QStringLiteral("AİDAT TAHSİLAT MAKBUZU");
    // 1250.00 also gains a thousands separator, so it is 8 characters wide: 5 + 35 + 8 = 48.
    EXPECT_EQ(fisEscPos(f, KodSayfasi::sadelestir),
              birlestir({b("{1B}{40}{1B}{74}{00}"), kOrtala, kKalin, s("Site Yonetimi"), kInce,
                         kAyirici, kKalin, s("AIDAT TAHSILAT MAKBUZU"), kInce, kSola, kAyirici,
                         ss("Gecici no", 26, "K-AB12-000002"), ss("Makbuz no", 35, "M-55"),
                         ss("Tarih", 27, "02.05.2024 09:05"), s("Bolum: A-3"),
                         // Uzun tire iki kod sayfasında da yok.
                         s("Hesap: Nakit ? Kasa"), kAyirici, kKalin, ss("TUTAR", 35, "1.250,00"),
                         kInce, s("Yaziyla: bin iki yuz elli lira"), kAyirici,
                         // Boş ibare tek boş satırdır.
                         s(""), kEscPosSonu}));
}

// Satırdan uzun kesin numara fişi bozmaz: numara etiketin hemen ardından tek satırda basılır.
TEST(EscPos, SatirdanUzunKesinNumara) {
    FisBelgesi f = ornekSatis();
    // 49 digits are one more than a whole line holds, so no spacing could make the pair fit.
    f.kesinNo = QString(49, u'7');
    const QByteArray baytlar = fisEscPos(f, KodSayfasi::cp857);
    // Label and number together run to 57 characters with no break or space between them, so no
    // digit is lost.
    EXPECT_TRUE(baytlar.contains(b("Belge no") + QByteArray(49, '7') + '\n'));
    EXPECT_TRUE(baytlar.endsWith(kEscPosSonu));
}

// An amount that is not a number raises an error instead of being printed as it stands, so no
// bytes are returned for such a receipt.
TEST(EscPos, OkunamayanTutarHatadir) {
    FisBelgesi f = ornekSatis();
    f.toplam = QStringLiteral("otuz");
    EXPECT_THROW(fisEscPos(f, KodSayfasi::cp857), BicimHatasi);
}
