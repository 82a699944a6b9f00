/*
 * Prints a PDF that the caller produces on demand. A printer is prepared with a layout and a
 * suggested file name, the window step lets the user change it, and only after approval is the PDF
 * requested for the paper that was chosen. Each page is then rendered to an image and painted. A
 * height of zero or less marks roll paper, where every printed page takes its length from the PDF
 * page. The folder of an approved PDF output is remembered and shapes the next suggestion.
 */
#include "qt_yazdirma_kanali.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

#include "altyapi/ilk_sinyal.h"
#include "kanallar/kanal_hatalari.h"

namespace lorbek {

namespace {

// Rulo sayfası pencerede bu uzunlukla görünür; basılan sayfa PDF'in kendi boyudur.
constexpr double kRuloOnizlemeUzunluguMm = 297;
// PDF sayfaları bu çözünürlükten yüksek görüntüye çevrilmez (bellek sınırı).
constexpr int kEnYuksekDpi = 300;
// One point is 1/72 inch, about 0.353 mm, so a page 595 points wide measures about 210 mm.
constexpr double kNoktaMm = 25.4 / 72.0;

QPageLayout duzen(const SayfaBicimi& b, double uzunlukMm) {
    // ExactMatch keeps the given measurements instead of snapping to a similar standard size,
    // which roll pages of arbitrary length need.
    return QPageLayout(QPageSize(QSizeF(b.genislikMm, uzunlukMm), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch),
                       b.genislikMm > uzunlukMm ? QPageLayout::Landscape : QPageLayout::Portrait,
                       b.kenarlarMm, QPageLayout::Millimeter);
}

// İş adından dosya adı: dosya sisteminin kabul etmediği işaretler tireye döner.
QString dosyaAdi(const QString& isAdi) {
    // Forbidden characters are replaced first and leading dots removed afterwards: "../a/b"
    // becomes "..-a-b" and then "-a-b".
    QString ad;
    for (const QChar c : isAdi.trimmed()) {
        const bool yasak =
            c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c);
        ad += yasak ? QLatin1Char('-') : c;
    }
    while (ad.startsWith(QLatin1Char('.'))) ad.remove(0, 1);  // gizli dosya olmasın
    // Reached with an empty name when the job name is blank or consists only of dots.
    return ad.isEmpty() ? QStringLiteral("Fiş") : ad;
}

bool klasorVar(const QString& yol) {
    return !yol.isEmpty() && QFileInfo(yol).isDir();
}

[[noreturn]] void pdfOkunamadi() {
    throw PlatformHatasi(QStringLiteral("pdf_okunamadi"),
                         QStringLiteral("Yazdırılacak PDF okunamadı."));
}

}  // namespace

QtYazdirmaKanali::QtYazdirmaKanali(Pencere pencere)
    : pencere_(pencere ? std::move(pencere) : Pencere(&QtYazdirmaKanali::sistemPenceresi)) {}

// The printer must stay alive until the task ends. pdfYazdir ensures this by owning it in its own
// coroutine frame while it awaits.
QCoro::Task<bool> QtYazdirmaKanali::sistemPenceresi(QPrinter& yazici) {
    QPointer<QPrintDialog> pencere = new QPrintDialog(&yazici, QApplication::activeWindow());
    pencere->setAttribute(Qt::WA_DeleteOnClose);
    // Set up before open(), so the wait is in place before the dialog can finish.
    auto bitis = ilkSinyal(pencere.data(), &QDialog::finished, int(QDialog::Rejected));
    pencere->open();
    const int kod = co_await bitis;
    co_return kod == QDialog::Accepted;
}

QString QtYazdirmaKanali::dosyaOnerisi(const QString& isAdi) const {
    QString klasor = sonKlasor_;
    // The remembered folder may have been deleted since the last print, so it is checked again on
    // each call.
    if (!klasorVar(klasor))
        klasor = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!klasorVar(klasor)) klasor = QDir::homePath();
    const QDir d(klasor);
    const QString ad = dosyaAdi(isAdi);
    QString yol = d.absoluteFilePath(ad + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(yol); ++n)
        yol = d.absoluteFilePath(QStringLiteral("%1 (%2).pdf").arg(ad).arg(n));
    return yol;
}

void QtYazdirmaKanali::dosyaOner(QPrinter& yazici, const QString& yol) {
    // Sistem yazıcısı varsa biçim yereldir ve adı doludur; dosya adı biçimi PDF'e çevirdiği için
    // yazıcı yeniden seçilir (Qt ayarları, dosya adı dahil, yeni motora taşır).
    const QString secili =
        yazici.outputFormat() == QPrinter::NativeFormat ? yazici.printerName() : QString();
    yazici.setOutputFileName(yol);
    // With no system printer the name is empty, and the printer stays on PDF output.
    if (!secili.isEmpty()) yazici.setPrinterName(secili);
}

QCoro::Task<bool> QtYazdirmaKanali::pdfYazdir(PdfOlusturucu olusturucu, SayfaBicimi bicim,
                                              QString isAdi) {
    const bool rulo = bicim.yukseklikMm <= 0;
    auto yazici = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString oneri = dosyaOnerisi(isAdi);
    dosyaOner(*yazici, oneri);
    yazici->setDocName(isAdi);
    yazici->setCreator(QStringLiteral("lorbek"));
    yazici->setPageLayout(duzen(bicim, rulo ? kRuloOnizlemeUzunluguMm : bicim.yukseklikMm));

    auto pencere = pencere_(*yazici);
    // On refusal neither the PDF is produced nor the remembered folder changed.
    if (!co_await pencere) co_return false;
    if (yazici->outputFormat() == QPrinter::PdfFormat && !yazici->outputFileName().isEmpty()) {
        sonKlasor_ = QFileInfo(yazici->outputFileName()).absolutePath();
    } else if (yazici->outputFileName() == oneri) {
        // Yazıcı seçildi: öneri yalnız dosya içindi, iş yazıcıya gider (dosyaya değil).
        yazici->setOutputFileName(QString());
    }

    // Pencerede seçilen kâğıt; rulo seçildiyse uzunluk yine içerikten gelir.
    const QPageLayout secilen = yazici->pageLayout();
    // The size is held in portrait terms with the orientation apart. A4 chosen as landscape is 210
    // x 297 here and is passed on as 297 x 210.
    const QSizeF boy = secilen.pageSize().size(QPageSize::Millimeter);
    const bool dikey = secilen.orientation() == QPageLayout::Portrait;
    SayfaBicimi son{dikey ? boy.width() : boy.height(),
                    rulo ? 0 : (dikey ? boy.height() : boy.width()),
                    secilen.margins(QPageLayout::Millimeter)};
    auto uretim = olusturucu(son);
    const QByteArray pdf = co_await uretim;

    // The document reads from this buffer, so the buffer is declared first and destroyed last.
    QBuffer tampon;
    tampon.setData(pdf);
    tampon.open(QIODevice::ReadOnly);
    QPdfDocument belge;
    belge.load(&tampon);
    // Wait only while loading is under way. Once a final status is reached no further change would
    // come to end the wait.
    if (belge.status() == QPdfDocument::Status::Loading) {
        auto yuklendi =
            ilkSinyal(&belge, &QPdfDocument::statusChanged, QPdfDocument::Status::Error);
        co_await yuklendi;
    }
    if (belge.status() != QPdfDocument::Status::Ready || belge.pageCount() < 1) pdfOkunamadi();

    // PDF kendi kenar boşluklarını taşır: sayfanın tamamına çizilir.
    yazici->setFullPage(true);
    QPainter boyaci;
    for (int i = 0; i < belge.pageCount(); ++i) {
        const QSizeF nokta = belge.pagePointSize(i);
        // An empty page size would lead to a division by zero in the scale below.
        if (nokta.isEmpty()) pdfOkunamadi();
        if (rulo) {
            SayfaBicimi sayfa{nokta.width() * kNoktaMm, nokta.height() * kNoktaMm, {}};
            // Has to precede begin() or newPage(), because the layout applies to the page being
            // started.
            yazici->setPageLayout(duzen(sayfa, sayfa.yukseklikMm));
        }
        if (i == 0) {
            if (!boyaci.begin(yazici.get())) co_return false;
        } else if (!yazici->newPage()) {
            boyaci.end();
            co_return false;
        }
        const QRectF hedefAlan = yazici->pageLayout().fullRectPixels(yazici->resolution());
        // En-boy oranı korunur, sayfaya sığdırılır.
        const double olcek =
            std::min(hedefAlan.width() / nokta.width(), hedefAlan.height() / nokta.height());
        // The smaller ratio wins. A4 on A5 gives min(148/210, 210/297) = 0.705, so the page is
        // drawn about 148 x 209 mm, aligned to the top left corner.
        const QSizeF cizim = nokta * olcek;
        const QRectF hedef(hedefAlan.topLeft(), cizim);
        const int dpi = std::min(kEnYuksekDpi, yazici->resolution());
        // On a 1200 dpi printer the cap gives 300, so 595 points become about 2479 pixels. Tiny
        // pages still get at least one pixel each way.
        const QSize piksel = (nokta * (dpi / 72.0)).toSize().expandedTo(QSize(1, 1));
        const QImage resim = belge.render(i, piksel);
        if (resim.isNull()) {
            boyaci.end();
            pdfOkunamadi();
        }
        boyaci.drawImage(hedef, resim);
    }
    co_return boyaci.end();
}

}  // namespace lorbek
