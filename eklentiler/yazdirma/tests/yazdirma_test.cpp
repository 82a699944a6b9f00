#include <gtest/gtest.h>

#include "yazdirma_eklentisi.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include "gorev_bekle.h"
#include "kanallar/kanal_hatalari.h"
#include "qt_yazdirma_kanali.h"

using namespace lorbek;

namespace {

// Verilen boylarda (mm) sayfaları olan bir PDF.
QByteArray ornekPdf(const QList<QSizeF>& sayfalar) {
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
const SayfaBicimi kRulo{80, 0, QMarginsF(5, 5, 5, 5)};

// Penceresiz yazıcı: çıktıyı PDF dosyasına yönlendirir, isteğe göre kâğıdı değiştirir.
struct DosyayaYazdir {
    explicit DosyayaYazdir(QString y, bool o = true) : yol(std::move(y)), onay(o) {}

    QString yol;
    bool onay = true;
    std::optional<QPageSize> kagit;
    int acilis = 0;
    std::optional<QPageLayout> gorulen;

    QtYazdirmaKanali::Pencere pencere() {
        return [this](QPrinter& y) -> QCoro::Task<bool> {
            ++acilis;
            gorulen = y.pageLayout();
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
                istenen = b;
                co_return pdf;
            },
            d.bicim, "Bilgi fişi K-AB-000001"));
        EXPECT_TRUE(sonuc);
        ASSERT_TRUE(istenen);
        EXPECT_NEAR(istenen->genislikMm, d.bicim.genislikMm, 0.5);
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
        EXPECT_EQ(basilan.metaData(QPdfDocument::MetaDataField::Title).toString(),
                  "Bilgi fişi K-AB-000001");
    }
}

TEST_F(Yazdirma, PenceredeSecilenKagitOlusturucuyaGecer) {
    DosyayaYazdir cikti(klasor_.filePath("a5.pdf"));
    cikti.kagit = QPageSize(QPageSize::A5);
    QtYazdirmaKanali kanal(cikti.pencere());
    std::optional<SayfaBicimi> istenen;
    EXPECT_TRUE(gorevBekle(kanal.pdfYazdir(
        [&](SayfaBicimi b) -> QCoro::Task<QByteArray> {
            istenen = b;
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
        istendi = true;
        co_return QByteArray();
    };
    EXPECT_FALSE(gorevBekle(kanal.pdfYazdir(olusturucu, kA4, "iş")));
    EXPECT_FALSE(istendi);

    DosyayaYazdir cikti(klasor_.filePath("bozuk.pdf"));
    QtYazdirmaKanali kanal2(cikti.pencere());
    for (const QByteArray& bozuk : {QByteArray(), QByteArray("%PDF-1.4 yarım")}) {
        EXPECT_THROW(
            gorevBekle(kanal2.pdfYazdir(
                [bozuk](SayfaBicimi) -> QCoro::Task<QByteArray> { co_return bozuk; }, kA4, "iş")),
            PlatformHatasi);
    }
    EXPECT_THROW(gorevBekle(kanal2.pdfYazdir(
                     [](SayfaBicimi) -> QCoro::Task<QByteArray> {
                         throw std::runtime_error("yazı tipi yok");
                         co_return QByteArray();
                     },
                     kA4, "iş")),
                 std::runtime_error);
}

TEST_F(Yazdirma, SistemPenceresiOlayDongusunuDurdurmaz) {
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
        if (auto* p = qobject_cast<QPrintDialog*>(w); p && p->isVisible()) pencere = p;
    }
    ASSERT_NE(pencere, nullptr);
    EXPECT_FALSE(sonuc);
    pencere->reject();
    QDeadlineTimer sinir(5000);
    while (!sonuc && !sinir.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(sonuc, false);
}

TEST(YazdirmaKaydi, AdiniVeKanaliniKaydeder) {
    EklentiKaydedici k;
    yazdirmaKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"yazdirma"});
    EXPECT_TRUE(k.kanalVar<YazdirmaKanali>());
}

}  // namespace
