// Fişin PDF çizimi: rulo ve A4 sayfaları, gömülü yazı tipleri, çıkarılan metin, belge başlığı.
// Yazı tipleri ve metin poppler-utils'in pdffonts ve pdftotext araçlarıyla denetlenir.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "gorev_bekle.h"
#include "hatalar.h"
#include "yazdirma/fis_pdf.h"

using namespace lorbek;

namespace {

// Renders receipts made by satisFisi and makbuz through fisPdf and examines the resulting bytes
// from two sides: QPdfDocument gives page sizes and the title, while pdffonts and pdftotext report
// embedded fonts and extractable text. pdf() waits for the rendering task; bilgi() and arac() turn
// its bytes into values the tests compare. The last tests also pass an asset root of their own, to
// reach font loading and its failures. PDF sizes are in points, so millimetre expectations are
// multiplied by this factor: 80 mm is about 226.8 points.
constexpr double kMm = 72.0 / 25.4;

// Every line is 2 x 7.50 = 15.00, so the total follows from the count: 200 lines give "3000.00".
// The VAT amount stays at 2.50, the 20% contained in a single 15.00 line, whatever satirSayisi is.
FisBelgesi satisFisi(int satirSayisi, const QString& ad = QStringLiteral("Simit")) {
    FisBelgesi f;
    f.firmaAdi = QStringLiteral("Çınar Büfe");
    f.adres = QStringLiteral("Atatürk Cad. No:5 Kadıköy İstanbul");
    f.geciciNo = QStringLiteral("K-AB12-000007");
    f.tarih = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    for (int i = 0; i < satirSayisi; ++i)
        f.satirlar.push_back({ad, QStringLiteral("2"), QStringLiteral("Adet"),
                              QStringLiteral("7.50"), QStringLiteral("15.00")});
    f.toplam = QString::number(15 * satirSayisi) + QStringLiteral(".00");
    f.kdvSatirlari = {{QStringLiteral("%20"), QStringLiteral("2.50")}};
    f.odemeler = {{QStringLiteral("Nakit"), f.toplam}};
    // The phrase is built from the provisional number, so the number appears in the document a
    // second time; BelgeNumarasiTiredenBolunmez counts on that.
    f.ibare = FisBelgesi::ibareKur(f.geciciNo, QStringLiteral("okc"));
    f.altBilgi = QStringLiteral("Yine bekleriz");
    f.baslik = QStringLiteral("BİLGİ FİŞİ");
    return f;
}

// A receipt in key-value form: anahtarDegerli is set and the sale lines, VAT rows and payments
// stay empty. Amounts use a plain dot form here; the grouping seen in the PDF ("1.250,00") is
// added while drawing.
FisBelgesi makbuz() {
    FisBelgesi f;
    f.firmaAdi = QStringLiteral("Güneş Sitesi");
    f.geciciNo = QStringLiteral("K-AB12-000004");
    f.tarih = QDateTime(QDate(2024, 5, 1), QTime(10, 15));
    f.toplam = QStringLiteral("1250.00");
    f.anahtarDegerli = true;
    f.anahtarDegerSatirlari = {{QStringLiteral("Ödeyen"), QStringLiteral("Ayşe Yılmaz")},
                               {QStringLiteral("Hesap"), QStringLiteral("Nakit — Kasa")}};
    f.tutarYazisi = QStringLiteral("bin iki yüz elli lira");
    f.ibare = QStringLiteral("Kesin makbuz numarası eşitlemeden sonra verilir.");
    f.baslik = QStringLiteral("AİDAT TAHSİLAT MAKBUZU");
    return f;
}

QByteArray pdf(const FisBelgesi& f, FisBoyutu boyut) {
    return gorevBekle(fisPdf(f, boyut));
}

// Sayfaların nokta cinsinden boyları ve belgenin başlığı.
struct PdfBilgisi {
    std::vector<QSizeF> sayfalar;
    QString baslik;
};

// The buffer is declared before the document, so it is destroyed after it and stays readable for
// as long as the document may use it. If loading fails there are no pages, and the callers' page
// checks fail instead of this helper.
PdfBilgisi bilgi(const QByteArray& veri) {
    QBuffer tampon;
    tampon.setData(veri);
    tampon.open(QIODevice::ReadOnly);
    QPdfDocument belge;
    belge.load(&tampon);
    PdfBilgisi b;
    for (int i = 0; i < belge.pageCount(); ++i) b.sayfalar.push_back(belge.pagePointSize(i));
    b.baslik = belge.metaData(QPdfDocument::MetaDataField::Title).toString();
    return b;
}

// poppler-utils aracının çıktısı; araç yoksa test başarısız olur (kurulum betiği kurar).
QString arac(const char* ad, const QByteArray& veri, QStringList argumanlar) {
    const QString yol = QStandardPaths::findExecutable(QString::fromLatin1(ad));
    if (yol.isEmpty()) {
        // ADD_FAILURE and the EXPECT macros are used because ASSERT macros return void and cannot
        // stand in a function that returns a QString.
        ADD_FAILURE() << ad << " bulunamadı (poppler-utils)";
        return {};
    }
    QTemporaryFile dosya;
    EXPECT_TRUE(dosya.open());
    dosya.write(veri);
    // The tool opens the file by name from another process, so bytes still held in Qt's write
    // buffer would be missing from what it reads.
    dosya.flush();
    QProcess p;
    argumanlar << dosya.fileName();
    // The order is options, input, output. Without "-" as its output pdftotext writes a text file
    // beside the input and standard output stays empty; pdffonts takes no output argument.
    if (QString::fromLatin1(ad) == u"pdftotext") argumanlar << QStringLiteral("-");
    p.start(yol, argumanlar);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(FisPdf, RuloTekUzunSayfaA4BirdenCokSayfa) {
    // At two 8 point rows per line, 200 lines need more than 3200 points, which is several A4
    // pages but must remain one roll page.
    const FisBelgesi f = satisFisi(200);
    const PdfBilgisi rulo = bilgi(pdf(f, FisBoyutu::rulo80));
    ASSERT_EQ(rulo.sayfalar.size(), 1u);
    EXPECT_NEAR(rulo.sayfalar[0].width(), 80 * kMm, 0.5 * kMm);
    // 200 satır (ad ve miktar satırı) 8 puntoda birkaç metreyi bulur.
    EXPECT_GT(rulo.sayfalar[0].height(), 200 * 2 * 8.0);

    const PdfBilgisi a4 = bilgi(pdf(f, FisBoyutu::a4));
    ASSERT_GE(a4.sayfalar.size(), 2u);
    for (const QSizeF& s : a4.sayfalar) {
        EXPECT_NEAR(s.width(), 210 * kMm, 1);
        EXPECT_NEAR(s.height(), 297 * kMm, 1);
    }

    // Kısa fiş de tek sayfadır ve boyu içeriği kadardır.
    const PdfBilgisi kisa = bilgi(pdf(satisFisi(1), FisBoyutu::rulo80));
    ASSERT_EQ(kisa.sayfalar.size(), 1u);
    // A roll page of fixed length would give both receipts the same height and fail here.
    EXPECT_LT(kisa.sayfalar[0].height(), rulo.sayfalar[0].height() / 10);
}

TEST(FisPdf, YaziTipleriGomuluVeMetinTurkce) {
    const QByteArray veri = pdf(makbuz(), FisBoyutu::rulo80);
    const QString yazilar = arac("pdffonts", veri, {});
    for (const QString& yuz : {QStringLiteral("DejaVuSans"), QStringLiteral("DejaVuSans-Bold")}) {
        bool gomulu = false;
        for (const QString& satir : yazilar.split(u'\n')) {
            // Fields are counted from the end because a type such as "CID TrueType" contains a
            // space itself. In "ABCDEF+DejaVuSans CID TrueType Identity-H yes yes yes 12 0" there
            // are nine fields, and index 9 - 5 = 4 is the embedded flag. Matching the whole name
            // after "+" keeps the bold face from counting as the regular one.
            const QStringList alanlar = satir.simplified().split(u' ');
            // ad tür kodlama gömülü alt-küme unicode nesne kimlik
            // Alt kümeler "ABCDEF+Ad" biçiminde de adlandırılabilir.
            if (alanlar.size() >= 5 && (alanlar[0] == yuz || alanlar[0].endsWith(u'+' + yuz)))
                gomulu = gomulu || alanlar[alanlar.size() - 5] == u"yes";
        }
        EXPECT_TRUE(gomulu) << yuz.toStdString() << "\n" << yazilar.toStdString();
    }

    const QString metin =
        arac("pdftotext", veri, {QStringLiteral("-enc"), QStringLiteral("UTF-8")});
    // A line break inside a phrase would defeat contains(), so the long closing sentence is
    // represented by one word. "Yazıyla:" and "Geçici no" are labels added in drawing, not field
    // values.
    for (const QString& parca :
         {QStringLiteral("Güneş Sitesi"), QStringLiteral("AİDAT TAHSİLAT MAKBUZU"),
          QStringLiteral("Nakit — Kasa"), QStringLiteral("Ayşe Yılmaz"), QStringLiteral("1.250,00"),
          QStringLiteral("Yazıyla: bin iki yüz elli lira"), QStringLiteral("Geçici no"),
          QStringLiteral("eşitlemeden")}) {
        EXPECT_TRUE(metin.contains(parca)) << parca.toStdString() << "\n" << metin.toStdString();
    }
}

// The metadata title is made from the kind of document and its number, not from the printed
// baslik, and must be the same for both page sizes. A "D-" number still gets the "Makbuz" prefix.
TEST(FisPdf, BelgeBasligi) {
    FisBelgesi devir = makbuz();
    devir.geciciNo = QStringLiteral("D-0190A1B2");
    const struct {
        FisBelgesi belge;
        QString baslik;
    } durumlar[] = {
        {makbuz(), QStringLiteral("Makbuz K-AB12-000004")},
        {devir, QStringLiteral("Makbuz D-0190A1B2")},
        {satisFisi(1), QStringLiteral("Bilgi fişi K-AB12-000007")},
    };
    for (const auto& d : durumlar) {
        for (FisBoyutu boyut : {FisBoyutu::rulo80, FisBoyutu::a4})
            EXPECT_EQ(bilgi(pdf(d.belge, boyut)).baslik, d.baslik);
    }
}

// Uzun ürün adı sayfa genişliğinde kırılır: sayfa uzar, metin kesilmez.
TEST(FisPdf, UzunAdSayfaIcindeKirilir) {
    const QString uzun = QStringLiteral(
        "Organik tam buğday unundan taş fırında pişirilmiş susamlı köy ekmeği büyük boy");
    const QByteArray veri = pdf(satisFisi(1, uzun), FisBoyutu::rulo80);
    const double uzunBoy = bilgi(veri).sayfalar.at(0).height();
    const double kisaBoy = bilgi(pdf(satisFisi(1), FisBoyutu::rulo80)).sayfalar.at(0).height();
    // The two receipts differ only in the item name, so the extra height comes from wrapping; 8
    // points is the size of one text row.
    EXPECT_GT(uzunBoy, kisaBoy + 8);
    // simplified() turns the line breaks made by wrapping into single spaces, which lets the full
    // name match again.
    const QString metin =
        arac("pdftotext", veri, {QStringLiteral("-enc"), QStringLiteral("UTF-8")}).simplified();
    EXPECT_TRUE(metin.contains(uzun)) << metin.toStdString();
}

// Belge numarası satır sonunda tiresinden bölünmez ("K-" / "AB12-000007"): ibare kırıldığında
// numara tek satırda kalır; çıkarılan metinde numara aranabilir.
TEST(FisPdf, BelgeNumarasiTiredenBolunmez) {
    FisBelgesi f = satisFisi(1);
    f.firmaAdi =
        QStringLiteral("Çağlayan Gıda Pazarlama ve Ticaret Limited Şirketi Kadıköy Şubesi");
    // Prefixes of different length move the number to different places in the row, so the wrap
    // point falls differently in each round.
    for (const QString& on : {QString(), QStringLiteral("Kasa "), QStringLiteral("Kasa 12 ")}) {
        f.ibare = on + FisBelgesi::ibareKur(f.geciciNo, QStringLiteral("okc"));
        // U+2060 is the word joiner, an invisible character that forbids a break. It has to be
        // dropped from the extracted text or the plain number would not match.
        const QString metin = arac("pdftotext", pdf(f, FisBoyutu::rulo80),
                                   {QStringLiteral("-enc"), QStringLiteral("UTF-8")})
                                  .remove(QChar(0x2060));
        const QStringList satirlar = metin.split(u'\n');
        for (const QString& satir : satirlar) {
            EXPECT_FALSE(satir.trimmed().endsWith(QStringLiteral("K-"))) << metin.toStdString();
            EXPECT_FALSE(satir.trimmed().endsWith(QStringLiteral("AB12-"))) << metin.toStdString();
        }
        EXPECT_GE(metin.count(QStringLiteral("K-AB12-000007")), 2) << metin.toStdString();
    }
}

// Yazı tipleri her yazdırmada yeniden okunmaz: ilk çağrıdan sonra dosyaları kaldırılan kök de
// çizer. Hiç okunamamış kök hatadır ve başarısızlık saklanmaz.
TEST(FisPdf, YaziTipleriBirKezOkunur) {
    QTemporaryDir kok;
    ASSERT_TRUE(QDir().mkpath(kok.filePath(QStringLiteral("assets/fonts"))));
    const QStringList adlar = {QStringLiteral("assets/fonts/DejaVuSans.ttf"),
                               QStringLiteral("assets/fonts/DejaVuSans-Bold.ttf")};
    // This call must come before the fonts are copied: the same root succeeds afterwards, which
    // shows that the failure was not remembered.
    EXPECT_THROW(gorevBekle(fisPdf(makbuz(), FisBoyutu::rulo80, kok.path())), Hata);
    for (const QString& ad : adlar)
        ASSERT_TRUE(QFile::copy(varlikKoku() + u'/' + ad, kok.filePath(ad))) << ad.toStdString();
    const QByteArray ilk = gorevBekle(fisPdf(makbuz(), FisBoyutu::rulo80, kok.path()));
    for (const QString& ad : adlar) ASSERT_TRUE(QFile::remove(kok.filePath(ad)));
    // The fonts are gone by now, so only the copies loaded by the previous call can serve this
    // one, and they serve the other page size too.
    const QByteArray ikinci = gorevBekle(fisPdf(makbuz(), FisBoyutu::a4, kok.path()));
    EXPECT_EQ(bilgi(ilk).sayfalar.size(), 1u);
    EXPECT_EQ(bilgi(ikinci).baslik, QStringLiteral("Makbuz K-AB12-000004"));
}

TEST(FisPdf, EksikYaziTipiVeOkunamayanTutarHatadir) {
    EXPECT_THROW(gorevBekle(fisPdf(makbuz(), FisBoyutu::rulo80, QStringLiteral("/yok/klasor"))),
                 Hata);
    FisBelgesi f = makbuz();
    // pdf() uses the default asset root, where the fonts are found, so the amount that is not a
    // number is the only cause of this error.
    f.toplam = QStringLiteral("bin");
    EXPECT_THROW(pdf(f, FisBoyutu::a4), BicimHatasi);
}
