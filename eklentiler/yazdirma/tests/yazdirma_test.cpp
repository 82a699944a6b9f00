#include <gtest/gtest.h>

#include "yazdirma_eklentisi.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "gorev_bekle.h"
#include "kanallar/kanal_hatalari.h"
#include "qt_yazdirma_kanali.h"

using namespace lorbek;

namespace {

// Verilen boylarda (mm) sayfaları olan bir PDF.
QByteArray ornekPdf(const QList<QSizeF>& sayfalar) {
    // The bytes are complete only after the painter has ended, since that finishes the document.
    // The page size has to be set before the painter starts for the first page, and before
    // newPage() for later ones.
    QByteArray pdf;
    QBuffer tampon(&pdf);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter yazar(&tampon);
    auto boy = [](QSizeF mm) {
        return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    yazar.setPageSize(boy(sayfalar.first()));
    yazar.setPageMargins(QMarginsF());
    QPainter p(&yazar);
    for (int i = 0; i < sayfalar.size(); ++i) {
        if (i > 0) {
            yazar.setPageSize(boy(sayfalar[i]));
            yazar.newPage();
        }
        p.drawText(QPointF(100, 300), QString("Sayfa %1").arg(i + 1));
    }
    p.end();
    return pdf;
}

const SayfaBicimi kA4{210, 297, QMarginsF(20, 20, 20, 20)};
// Height 0 marks roll paper, whose length comes from the content.
const SayfaBicimi kRulo{80, 0, QMarginsF(5, 5, 5, 5)};

// Penceresiz yazıcı: çıktıyı PDF dosyasına yönlendirir, isteğe göre kâğıdı değiştirir.
struct DosyayaYazdir {
    // The function returned by pencere() captures this object by address, so the object has to
    // outlive the channel that uses it. In return, changes to yol, onay or kagit between two
    // prints take effect on the next one.
    explicit DosyayaYazdir(QString y, bool o = true) : yol(std::move(y)), onay(o) {}

    QString yol;
    bool onay = true;
    std::optional<QPageSize> kagit;
    int acilis = 0;
    std::optional<QPageLayout> gorulen;
    // Pencere açılırken yazıcıda duran: önerilen dosya, biçim ve seçili yazıcı.
    QString onerilen;
    QPrinter::OutputFormat bicim = QPrinter::NativeFormat;
    QString yaziciAdi;

    QtYazdirmaKanali::Pencere pencere() {
        return [this](QPrinter& y) -> QCoro::Task<bool> {
            // The printer's state is noted before it is overwritten below. Afterwards
            // outputFileName() would return the test's own path instead of the suggestion.
            ++acilis;
            gorulen = y.pageLayout();
            onerilen = y.outputFileName();
            bicim = y.outputFormat();
            yaziciAdi = y.printerName();
            y.setOutputFormat(QPrinter::PdfFormat);
            y.setOutputFileName(yol);
            if (kagit) y.setPageSize(*kagit);
            co_return onay;
        };
    }
};

QList<QSizeF> sayfaBoylariMm(QPdfDocument& d) {
    QList<QSizeF> boylar;
    for (int i = 0; i < d.pageCount(); ++i) {
        // PDF sizes are in points, so converting back leaves small fractions. 595 points give
        // 209.9 mm, which rounds to 210.
        const QSizeF n = d.pagePointSize(i) * (25.4 / 72.0);
        boylar << QSizeF(qRound(n.width()), qRound(n.height()));
    }
    return boylar;
}

class Yazdirma : public ::testing::Test {
  protected:
    QTemporaryDir klasor_;
};

TEST_F(Yazdirma, SayfalarKagidaVeRuloyaKendiBoylariylaBasilir) {
    // pdfSayfalari is what the creator returns and basilan what the output file must contain. The
    // roll rows show that each page keeps its own length, even 412 mm, which is more than the
    // length previewed in the window.
    const struct {
        const char* ad;
        SayfaBicimi bicim;
        QList<QSizeF> pdfSayfalari;
        QList<QSizeF> basilan;
    } durumlar[] = {
        {"a4 üç sayfa",
         kA4,
         {{210, 297}, {210, 297}, {210, 297}},
         {{210, 297}, {210, 297}, {210, 297}}},
        {"rulo tek uzun sayfa", kRulo, {{80, 412}}, {{80, 412}}},
        {"rulo iki boy", kRulo, {{80, 150}, {80, 300}}, {{80, 150}, {80, 300}}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        DosyayaYazdir cikti(klasor_.filePath(QString(d.ad) + ".pdf"));
        QtYazdirmaKanali kanal(cikti.pencere());
        std::optional<SayfaBicimi> istenen;
        const QByteArray pdf = ornekPdf(d.pdfSayfalari);
        const bool sonuc = gorevBekle(kanal.pdfYazdir(
            [&](SayfaBicimi b) -> QCoro::Task<QByteArray> {
                // Keeps the paper the channel asked for, so it can be compared with the requested
                // format after printing.
                istenen = b;
                co_return pdf;
            },
            d.bicim, "Bilgi fişi K-AB-000001"));
        EXPECT_TRUE(sonuc);
        ASSERT_TRUE(istenen);
        EXPECT_NEAR(istenen->genislikMm, d.bicim.genislikMm, 0.5);
        // Compares only whether the height is zero: a roll has to reach the creator as a roll, not
        // with the length shown in the window.
        EXPECT_EQ(istenen->yukseklikMm == 0, d.bicim.yukseklikMm == 0);

        // Pencereye önerilen kâğıt ve kenar boşlukları.
        ASSERT_TRUE(cikti.gorulen);
        EXPECT_NEAR(cikti.gorulen->pageSize().size(QPageSize::Millimeter).width(),
                    d.bicim.genislikMm, 0.5);
        EXPECT_NEAR(cikti.gorulen->margins(QPageLayout::Millimeter).left(),
                    d.bicim.kenarlarMm.left(), 0.5);

        QPdfDocument basilan;
        ASSERT_EQ(basilan.load(cikti.yol), QPdfDocument::Error::None);
        EXPECT_EQ(sayfaBoylariMm(basilan), d.basilan);
        // The job name ends up as the title of the PDF.
        EXPECT_EQ(basilan.metaData(QPdfDocument::MetaDataField::Title).toString(),
                  "Bilgi fişi K-AB-000001");
    }
}

TEST_F(Yazdirma, PenceredeSecilenKagitOlusturucuyaGecer) {
    DosyayaYazdir cikti(klasor_.filePath("a5.pdf"));
    // Stands for the user picking other paper in the window, after the channel had offered A4.
    cikti.kagit = QPageSize(QPageSize::A5);
    QtYazdirmaKanali kanal(cikti.pencere());
    std::optional<SayfaBicimi> istenen;
    EXPECT_TRUE(gorevBekle(kanal.pdfYazdir(
        [&](SayfaBicimi b) -> QCoro::Task<QByteArray> {
            istenen = b;
            // Deliberately ignores the requested A5 and returns an A4 page, so that the scaling
            // has something to do.
            co_return ornekPdf({{210, 297}});
        },
        kA4, "iş")));
    ASSERT_TRUE(istenen);
    EXPECT_NEAR(istenen->genislikMm, 148, 0.5);
    EXPECT_NEAR(istenen->yukseklikMm, 210, 0.5);
    // A4 sayfa A5 kâğıda oranı korunarak sığdırılır.
    QPdfDocument basilan;
    ASSERT_EQ(basilan.load(cikti.yol), QPdfDocument::Error::None);
    EXPECT_EQ(sayfaBoylariMm(basilan), QList<QSizeF>{QSizeF(148, 210)});
}

TEST_F(Yazdirma, VazgecilirseFalseBozukPdfPlatformHatasiOlusturucuHatasiGecer) {
    DosyayaYazdir vazgec(klasor_.filePath("yok.pdf"), false);
    QtYazdirmaKanali kanal(vazgec.pencere());
    bool istendi = false;
    auto olusturucu = [&](SayfaBicimi) -> QCoro::Task<QByteArray> {
        // Set only if the creator runs, which must not happen after a refusal.
        istendi = true;
        co_return QByteArray();
    };
    EXPECT_FALSE(gorevBekle(kanal.pdfYazdir(olusturucu, kA4, "iş")));
    EXPECT_FALSE(istendi);

    DosyayaYazdir cikti(klasor_.filePath("bozuk.pdf"));
    QtYazdirmaKanali kanal2(cikti.pencere());
    // One input is empty and the other stops right after a PDF header. Both have to end in the
    // same exception type.
    for (const QByteArray& bozuk : {QByteArray(), QByteArray("%PDF-1.4 yarım")}) {
        EXPECT_THROW(
            gorevBekle(kanal2.pdfYazdir(
                [bozuk](SayfaBicimi) -> QCoro::Task<QByteArray> { co_return bozuk; }, kA4, "iş")),
            PlatformHatasi);
    }
    EXPECT_THROW(gorevBekle(kanal2.pdfYazdir(
                     [](SayfaBicimi) -> QCoro::Task<QByteArray> {
                         // The unreachable co_return below makes this lambda a coroutine. The
                         // exception is therefore stored in the task and surfaces when it is
                         // awaited, like a failure during real PDF creation.
                         throw std::runtime_error("yazı tipi yok");
                         co_return QByteArray();
                     },
                     kA4, "iş")),
                 std::runtime_error);
}

TEST_F(Yazdirma, SistemPenceresiOlayDongusunuDurdurmaz) {
    // No window step is passed, so the real print dialog is used.
    QtYazdirmaKanali kanal;
    std::optional<bool> sonuc;
    QObject baglam;
    QCoro::connect(kanal.pdfYazdir(
                       [](SayfaBicimi) -> QCoro::Task<QByteArray> {
                           co_return ornekPdf({{210, 297}});
                       },
                       kA4, "iş"),
                   &baglam, [&](bool s) { sonuc = s; });
    // pdfYazdir pencereyi açıp hemen döndü; pencere olay döngüsünde bekliyor.
    QPrintDialog* pencere = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The test has no pointer to the dialog, so it is looked up among the top level widgets.
        // Only a visible one counts.
        if (auto* p = qobject_cast<QPrintDialog*>(w); p && p->isVisible()) pencere = p;
    }
    ASSERT_NE(pencere, nullptr);
    EXPECT_FALSE(sonuc);
    pencere->reject();
    // Rejecting the dialog lets the suspended task continue, and events are processed until its
    // result arrives. The limit of 5 seconds keeps a stuck task from hanging the test run.
    QDeadlineTimer sinir(5000);
    while (!sonuc && !sinir.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    // An empty optional differs from false, so a run that hit the time limit fails here too.
    EXPECT_EQ(sonuc, false);
}

// Ev klasörü geçici bir klasöre, çalışma klasörü onun altındaki bir klasöre (kaynak kopyasından
// çalıştırılan program gibi) çevrilir; test bitince ikisi de geri gelir.
class YazdirmaKlasoru : public ::testing::Test {
  protected:
    void SetUp() override {
        eskiEv_ = qgetenv("HOME");
        eskiXdg_ = qgetenv("XDG_CONFIG_HOME");
        eskiCalisma_ = QDir::currentPath();
        qputenv("HOME", ev_.path().toLocal8Bit());
        // On Linux Qt looks in the configuration folder for a user-defined documents location.
        // Redirecting it keeps the user's own setting out, and the default below the temporary
        // home applies.
        qputenv("XDG_CONFIG_HOME", ev_.filePath(".config").toLocal8Bit());
        calisma_ = ev_.filePath("kaynak");
        QDir().mkpath(calisma_);
        QDir::setCurrent(calisma_);
    }
    void TearDown() override {
        // Leaves the temporary folder before ev_ is destroyed and removes it.
        QDir::setCurrent(eskiCalisma_);
        qputenv("HOME", eskiEv_);
        // qgetenv returns a null array for an unset variable. That case is restored by unsetting
        // it, because writing an empty value would not be the same state.
        if (eskiXdg_.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", eskiXdg_);
        }
    }
    // SetUp does not create this folder. Tests that need it do so themselves, which leaves the
    // fallback to the home folder testable.
    QString belgeler() const { return ev_.filePath("Documents"); }

    QTemporaryDir ev_;
    QString calisma_;
    QByteArray eskiEv_;
    QByteArray eskiXdg_;
    QString eskiCalisma_;
};

QCoro::Task<QByteArray> tekSayfa(SayfaBicimi) {
    co_return ornekPdf({{210, 297}});
}

// Dosyaya yazdırmanın önerisi çalışma klasörü değil: belgeler klasörü (yoksa ev), sonra bu
// çalışmada PDF'in yazıldığı klasör; alınmış ad sayaçla, yasak işaretler tireyle. Öneri
// yazıcının biçimini ve seçili yazıcıyı değiştirmez.
TEST_F(YazdirmaKlasoru, DosyaOnerisiBelgelerSonraSonKlasor) {
    // An untouched printer, used below as the reference for output format and selected printer.
    QPrinter yeni(QPrinter::HighResolution);
    const QString is = QStringLiteral("Bilgi fişi K-AB-000001");

    // Belgeler klasörü yokken ev klasörü.
    QtYazdirmaKanali ilk([](QPrinter&) -> QCoro::Task<bool> { co_return false; });
    EXPECT_EQ(ilk.dosyaOnerisi(is), QDir(ev_.path()).filePath(is + ".pdf"));

    ASSERT_TRUE(QDir().mkpath(belgeler()));
    ASSERT_TRUE(QDir().mkpath(ev_.filePath("secilen")));
    DosyayaYazdir cikti(ev_.filePath("secilen/fis.pdf"));
    QtYazdirmaKanali kanal(cikti.pencere());
    struct Durum {
        const char* ad;
        QString isAdi;
        QString beklenen;
    };
    {
        // The empty file takes the plain name, so the next suggestion has to carry " (2)". The
        // inner block closes it right away.
        QFile alinmis(QDir(belgeler()).filePath(is + ".pdf"));
        ASSERT_TRUE(alinmis.open(QIODevice::WriteOnly));
    }
    const Durum durumlar[] = {
        {"belgelerde, ad alınmış", is, QDir(belgeler()).filePath(is + " (2).pdf")},
        {"yasak işaretler", QStringLiteral("../a/b:c*?\"d"),
         QDir(belgeler()).filePath("-a-b-c---d.pdf")},
        {"boş iş adı", QString(), QDir(belgeler()).filePath("Fiş.pdf")},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(kanal.dosyaOnerisi(d.isAdi), d.beklenen);
    }

    EXPECT_TRUE(gorevBekle(kanal.pdfYazdir(&tekSayfa, kA4, is)));
    EXPECT_EQ(cikti.onerilen, QDir(belgeler()).filePath(is + " (2).pdf"));
    EXPECT_FALSE(cikti.onerilen.startsWith(calisma_));
    EXPECT_EQ(cikti.bicim, yeni.outputFormat());
    EXPECT_EQ(cikti.yaziciAdi, yeni.printerName());
    EXPECT_TRUE(QFile::exists(cikti.yol));

    // Sonraki yazdırma PDF'in yazıldığı klasörü önerir.
    EXPECT_TRUE(gorevBekle(kanal.pdfYazdir(&tekSayfa, kA4, is)));
    // No counter this time, because "secilen" holds only fis.pdf and the plain name is free.
    EXPECT_EQ(cikti.onerilen, ev_.filePath("secilen/" + is + ".pdf"));
    // Vazgeçilen pencere klasörü değiştirmez.
    ASSERT_TRUE(QDir().mkpath(ev_.filePath("baska")));
    cikti.yol = ev_.filePath("baska/x.pdf");
    cikti.onay = false;
    EXPECT_FALSE(gorevBekle(kanal.pdfYazdir(&tekSayfa, kA4, is)));
    EXPECT_EQ(kanal.dosyaOnerisi(is), ev_.filePath("secilen/" + is + ".pdf"));
}

// Sistemin yazdırma penceresi dosya alanında öneriyi gösterir (çalışma klasörü değil).
TEST_F(YazdirmaKlasoru, SistemPenceresiBelgelerKlasorunuGosterir) {
    ASSERT_TRUE(QDir().mkpath(belgeler()));
    QtYazdirmaKanali kanal;
    std::optional<bool> sonuc;
    QObject baglam;
    QCoro::connect(kanal.pdfYazdir(&tekSayfa, kA4, QStringLiteral("Bilgi fişi K-AB-000002")),
                   &baglam, [&](bool s) { sonuc = s; });
    QPrintDialog* pencere = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<QPrintDialog*>(w); p && p->isVisible()) pencere = p;
    }
    ASSERT_NE(pencere, nullptr);
    // The field is found by the object name it has inside Qt's own dialog, so this check is tied
    // to that dialog's layout.
    auto* dosya = pencere->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(dosya, nullptr);
    EXPECT_EQ(dosya->text(), QDir(belgeler()).filePath("Bilgi fişi K-AB-000002.pdf"));
    // The task is still waiting for the dialog. Closing it lets the task finish before the local
    // objects it reports to go out of scope.
    pencere->reject();
    QDeadlineTimer sinir(5000);
    while (!sonuc && !sinir.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(sonuc, false);
}

TEST(YazdirmaKaydi, AdiniVeKanaliniKaydeder) {
    EklentiKaydedici k;
    yazdirmaKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"yazdirma"});
    // Only the presence of the channel is checked; no print job is started.
    EXPECT_TRUE(k.kanalVar<YazdirmaKanali>());
}

}  // namespace
