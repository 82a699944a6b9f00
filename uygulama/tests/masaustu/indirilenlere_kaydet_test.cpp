/*
 * Checks how a web download becomes a file on disk: the cleaning of its name, the save itself, and
 * the fixed texts shown to the user. The name tests feed tables of input and expected output to
 * guvenliDosyaAdi and windowsDosyaAdi and touch no disk. The save tests run indirilenlereKaydet to
 * its end through gorevBekle, hand it a folder through klasor and read the result back with oku.
 * Each of them works in its own QTemporaryDir, so names taken in one test do not affect another,
 * while saves that share a folder depend on their order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "gorev_bekle.h"
#include "masaustu/indirilenlere_kaydet.h"
#include "masaustu/masaustu_metinleri.h"
#include "veri/dosya.h"

using namespace lorbek;

namespace {

// Wraps a fixed answer as a folder provider; std::nullopt stands for a system that reports no
// folder. The captured value lives in the lambda object and not in the coroutine frame, so the
// provider must stay alive until its task has finished.
KlasorSaglayici klasor(std::optional<QString> k) {
    return [k]() -> QCoro::Task<std::optional<QString>> { co_return k; };
}

// An unopenable file gives a marker text instead of empty bytes, so a failed read cannot pass for
// a file that is really empty.
QByteArray oku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return "<açılamadı>";
    return f.readAll();
}

}  // namespace

TEST(GuvenliDosyaAdi, Kurallar) {
    struct Durum {
        QString ad;
        std::optional<QString> tur;
        QString beklenen;
    };
    // Separators are replaced before leading dots are dropped: "../../etc/passwd" becomes
    // ".._.._etc_passwd" and then "_.._etc_passwd". The content type matters when nothing is left
    // of the name, as with ". . .", which falls back to "indirilen" plus an extension. The type is
    // matched case-sensitively, so "application/PDF" gives no extension.
    const Durum durumlar[] = {
        {"rapor.pdf", std::nullopt, "rapor.pdf"},
        {"Ödeme listesi Şubat.xlsx", std::nullopt, "Ödeme listesi Şubat.xlsx"},
        {"../../etc/passwd", std::nullopt, "_.._etc_passwd"},
        {"..\\..\\Windows\\system.ini", std::nullopt, "_.._Windows_system.ini"},
        {"a:b*c?d\"e<f>g|h", std::nullopt, "a_b_c_d_e_f_g_h"},
        {QStringLiteral("sat\tır\n1\x01.csv"), std::nullopt, "sat_ır_1_.csv"},
        {"   rapor.pdf  ", std::nullopt, "rapor.pdf"},
        {"...gizli", std::nullopt, "gizli"},
        {". . .", "application/pdf", "indirilen.pdf"},
        {"", "application/pdf", "indirilen.pdf"},
        {"", "text/csv", "indirilen.csv"},
        {"", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "indirilen.xlsx"},
        {"", "application/xml", "indirilen.xml"},
        {"", "text/xml", "indirilen.xml"},
        {"", "application/zip", "indirilen.zip"},
        {"", "application/PDF", "indirilen"},
        {"", "image/png", "indirilen"},
        {"", std::nullopt, "indirilen"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad.toStdString());
        EXPECT_EQ(guvenliDosyaAdi(d.ad, d.tur), d.beklenen);
    }
}

TEST(GuvenliDosyaAdi, UzunAdSondanKesilir) {
    // 200 karakterlik ad son 120'sini tutar: uzantı kalır.
    const QString uzun = QString(196, QLatin1Char('a')) + QStringLiteral(".pdf");
    // 196 letters and ".pdf" make 200 units; the last 120 are 116 letters and the extension.
    const QString ad = guvenliDosyaAdi(uzun, std::nullopt);
    EXPECT_EQ(ad.size(), 120);
    EXPECT_TRUE(ad.endsWith(".pdf"));
    // Kesim bir vekil çiftin ortasına düşerse yarım karakter bırakılmaz.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x84");  // iki UTF-16 birimi
    // Two units plus 119 letters make 121, so a cut at 120 would keep the second half of the pair.
    // That half is dropped as well, which leaves 119 and not 120.
    const QString vekilli = emoji + QString(119, QLatin1Char('b'));
    ASSERT_EQ(vekilli.size(), 121);
    const QString kesik = guvenliDosyaAdi(vekilli, std::nullopt);
    EXPECT_EQ(kesik, QString(119, QLatin1Char('b')));
    // Kesim yeni bir baştaki noktayı açığa çıkarmaz (gizli dosya olmaz).
    const QString noktali =
        QString(80, QLatin1Char('x')) + QStringLiteral(".") + QString(119, QLatin1Char('y'));
    // The last 120 of these 200 units are the dot and 119 letters. The leading dot has to be
    // removed after the cut, not just before it.
    EXPECT_EQ(guvenliDosyaAdi(noktali, std::nullopt), QString(119, QLatin1Char('y')));
}

// Linux'ta ad en çok 255 UTF-8 baytıdır: 120 birimlik kesim çok baytlı harflerde yetmez. Ad
// baştan, karakter sınırında kesilir; uzantı kalır.
TEST(GuvenliDosyaAdi, Utf8BaytSinirinaSigar) {
    // With three bytes a letter, 90 letters and ".pdf" take 274 bytes although they are just 94
    // units. 83 letters give 249 + 4 = 253 bytes, while 84 would give 256. In the emoji row 4 +
    // 249 + 4 = 257 bytes is two too many, so the whole four-byte pair goes and 253 remain.
    const QString cince(90, QChar(0x6587));                       // 3 bayt
    const QString gulen = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bayt, iki birim
    const struct {
        const char* ad;
        QString girdi;
        QString beklenen;
    } durumlar[] = {
        {"90 Çince harf ve .pdf", cince + QStringLiteral(".pdf"),
         QString(83, QChar(0x6587)) + QStringLiteral(".pdf")},
        {"uzun Türkçe ad 120 birimde kalır", QString(130, u'ğ') + QStringLiteral(".txt"),
         QString(116, u'ğ') + QStringLiteral(".txt")},
        {"vekil çifti bölünmez", gulen + QString(83, QChar(0x6587)) + QStringLiteral(".png"),
         QString(83, QChar(0x6587)) + QStringLiteral(".png")},
        {"kesim baştaki noktayı açmaz",
         QString(20, QChar(0x6587)) + QStringLiteral(".") + QString(84, QChar(0x6587)),
         QString(84, QChar(0x6587))},
        {"denetim karakterleri ve eşsiz vekil",
         QStringLiteral("a\u007Fb\u0085c") + QChar(0xD800) + QStringLiteral("d.txt"),
         QStringLiteral("a_b_c_d.txt")},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString ad = guvenliDosyaAdi(d.girdi, std::nullopt);
        EXPECT_EQ(ad, d.beklenen);
        // Checked apart from the expected text, so a wrong expectation in the table cannot hide a
        // name over the limit.
        EXPECT_LE(ad.toUtf8().size(), 255);
    }
}

// Trailing dots and spaces go, and a reserved device name gets a leading underscore. The
// comparison ignores case and looks at the part before the first dot without its trailing spaces,
// hence "Lpt1.tar.gz" and "NUL .txt". Names that merely begin like a device, such as "COM10" or
// "CONSOLE", stay as they are. "..." comes back empty: this step supplies no fallback name.
TEST(GuvenliDosyaAdi, WindowsAdlari) {
    const std::pair<QString, QString> durumlar[] = {
        {"rapor.pdf.", "rapor.pdf"},
        {"rapor. . ", "rapor"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"Lpt1.tar.gz", "_Lpt1.tar.gz"},
        {"NUL .txt", "_NUL .txt"},
        {"COM10.txt", "COM10.txt"},
        {"CONSOLE.txt", "CONSOLE.txt"},
        {"aux_bilgi.txt", "aux_bilgi.txt"},
        {"...", ""},
    };
    for (const auto& [ad, beklenen] : durumlar) {
        EXPECT_EQ(windowsDosyaAdi(ad), beklenen) << ad.toStdString();
    }
}

TEST(MasaustuMetinleri, Metinler) {
    EXPECT_EQ(MasaustuMetinleri::baglanti(true), "Bağlantı: çevrimiçi");
    EXPECT_EQ(MasaustuMetinleri::baglanti(false), "Bağlantı: çevrimdışı");
    EXPECT_EQ(MasaustuMetinleri::indirildi("rapor (1).pdf"),
              "rapor (1).pdf İndirilenler klasörüne kaydedildi.");
    // An empty detail leaves out the "Ayrıntı" part altogether instead of ending the message with
    // a bare label.
    EXPECT_EQ(MasaustuMetinleri::webView2Baslatilamadi(""),
              "Web görünümü (WebView2) başlatılamadı.");
    EXPECT_EQ(MasaustuMetinleri::webView2Baslatilamadi("zaman aşımı"),
              "Web görünümü (WebView2) başlatılamadı. Ayrıntı: zaman aşımı");
    // Zero pending records drop the middle sentence, so the user is never told that 0 records are
    // being sent.
    EXPECT_EQ(MasaustuMetinleri::baglantiGeldi(0), "Bağlantı geldi. Web paneline dönebilirsiniz.");
    EXPECT_EQ(MasaustuMetinleri::baglantiGeldi(2),
              "Bağlantı geldi. Bekleyen 2 kayıt gönderiliyor. Web paneline dönebilirsiniz.");
}

TEST(IndirilenlereKaydet, AlinmisAdSayacAlirUstuneYazilmaz) {
    QTemporaryDir kok;
    const QString hedef = kok.filePath("Indirilenler/alt");  // eksik üst klasörleriyle kurulur
    struct Durum {
        QString ad;
        QString beklenen;
    };
    // The rows run in order against one folder, so a repeated name meets the file saved by the row
    // before it. The counter goes before the last extension, which turns "arsiv.tar.gz" into
    // "arsiv.tar (1).gz". "BENIOKU" gets no extension although the type is PDF, because the name
    // itself is usable.
    const Durum durumlar[] = {
        {"rapor.pdf", "rapor.pdf"},           {"rapor.pdf", "rapor (1).pdf"},
        {"rapor.pdf", "rapor (2).pdf"},       {"arsiv.tar.gz", "arsiv.tar.gz"},
        {"arsiv.tar.gz", "arsiv.tar (1).gz"}, {"BENIOKU", "BENIOKU"},
        {"BENIOKU", "BENIOKU (1)"},           {"klasor/alt\\dosya.txt", "klasor_alt_dosya.txt"},
    };
    int n = 0;
    for (const auto& d : durumlar) {
        // Every row writes different bytes, so an overwritten file would show up in its content
        // even when the name looks right.
        const QByteArray veri = QByteArray("icerik-") + QByteArray::number(++n);
        const QString yol = gorevBekle(indirilenlereKaydet(
            WebIndirmesi{d.ad, QStringLiteral("application/pdf"), veri}, klasor(hedef)));
        EXPECT_EQ(yol, QDir(hedef).absoluteFilePath(d.beklenen)) << d.ad.toStdString();
        EXPECT_EQ(oku(yol), veri);
    }
    // Önceki dosyalar olduğu gibi durur.
    EXPECT_EQ(oku(QDir(hedef).filePath("rapor.pdf")), "icerik-1");
    // Eight rows must leave exactly eight files: fewer would mean an overwrite, more would mean a
    // leftover from the saving.
    EXPECT_EQ(QDir(hedef).entryList(QDir::Files).size(), 8);

    // Aradaki bir ad başka yoldan alınmışsa (ör. bozuk bir bağlantı) sıradaki sayaca geçilir.
    ASSERT_TRUE(QFile::link(kok.filePath("yok"), QDir(hedef).filePath("rapor (3).pdf")));
    const QString yol = gorevBekle(
        indirilenlereKaydet(WebIndirmesi{"rapor.pdf", std::nullopt, "x"}, klasor(hedef)));
    EXPECT_EQ(QFileInfo(yol).fileName(), "rapor (4).pdf");
    // Writing through the link would have created its target, so the target must still be missing.
    EXPECT_FALSE(QFileInfo::exists(kok.filePath("yok")));
}

// 255 bayta yakın ad kaydedilir; sayaçlı adayı da sınırı aşmaz (gövdenin sonu kısalır).
TEST(IndirilenlereKaydet, CokBaytliUzunAdVeSayaci) {
    QTemporaryDir kok;
    const QString ad = QString(90, QChar(0x6587)) + QStringLiteral(".pdf");
    QStringList adlar;
    for (int i = 0; i < 3; ++i) {
        const QString yol = gorevBekle(indirilenlereKaydet(
            WebIndirmesi{ad, QStringLiteral("application/pdf"), "x"}, klasor(kok.path())));
        adlar << QFileInfo(yol).fileName();
        EXPECT_EQ(oku(yol), "x");
    }
    // The first name is 83 × 3 + 4 = 253 bytes. " (1).pdf" needs 8 bytes, and 249 + 8 = 257 is
    // over the limit, so the body gives up one more letter: 246 + 8 = 254. The second counter is
    // just as long and keeps the same 82 letters.
    EXPECT_EQ(adlar, (QStringList{QString(83, QChar(0x6587)) + QStringLiteral(".pdf"),
                                  QString(82, QChar(0x6587)) + QStringLiteral(" (1).pdf"),
                                  QString(82, QChar(0x6587)) + QStringLiteral(" (2).pdf")}));
}

TEST(IndirilenlereKaydet, KlasorYoksaBelgelerVeHatalar) {
    QTemporaryDir kok;
    const QString belgeler = kok.filePath("Belgeler");
    // Second choice, used when the provider has no folder. The path does not exist yet, so the
    // save also has to create it.
    auto belgelerde = [belgeler] { return std::optional<QString>(belgeler); };
    const QString yol = gorevBekle(indirilenlereKaydet(
        WebIndirmesi{"", QStringLiteral("text/csv"), "a;b"}, klasor(std::nullopt), belgelerde));
    EXPECT_EQ(yol, QDir(belgeler).absoluteFilePath("indirilen.csv"));
    EXPECT_EQ(oku(yol), "a;b");

    // İkisi de yoksa ya da klasör kurulamıyorsa hata çağırana gider.
    auto hicbiri = [] { return std::optional<QString>(); };
    EXPECT_THROW(gorevBekle(indirilenlereKaydet(WebIndirmesi{"a.txt", std::nullopt, "x"},
                                                klasor(std::nullopt), hicbiri)),
                 DosyaHatasi);
    // A plain file stands where a parent folder would have to be, so "dosya/alt" cannot be
    // created.
    QFile engel(kok.filePath("dosya"));
    ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
    engel.close();
    EXPECT_THROW(gorevBekle(indirilenlereKaydet(WebIndirmesi{"a.txt", std::nullopt, "x"},
                                                klasor(kok.filePath("dosya/alt")))),
                 DosyaHatasi);
    // Yazılamayan klasör: kaydedildi denmez.
    const QString salt = kok.filePath("salt");
    QDir().mkpath(salt);
    QFile::setPermissions(salt, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Removing the write bit does not stop every account or platform, for example a superuser. The
    // expectation runs only where the folder really refuses writing.
    if (!QFileInfo(salt).isWritable()) {
        EXPECT_THROW(
            gorevBekle(indirilenlereKaydet(WebIndirmesi{"a.txt", std::nullopt, "x"}, klasor(salt))),
            DosyaHatasi);
    }
    // Gives write permission back before the QTemporaryDir removes the tree, since entries cannot
    // be deleted from a folder without it.
    QFile::setPermissions(salt,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
