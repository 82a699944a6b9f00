/*
 * Turns a receipt into PDF bytes in two passes. The entries from fisDuzeni are first wrapped and
 * measured into a list of items, each with a height and, unless it is blank space, a draw
 * function; fisPdf then paints that list from top to bottom. Measuring has to come first because
 * the height of a roll page is the sum of the item heights. Measured widths and heights are device
 * units of the PDF writer, while the design constants are points or millimetres and are converted
 * on use. Font families are cached per asset root in a process-wide table behind a mutex.
 */
#include "yazdirma/fis_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "hatalar.h"
#include "yazdirma/fis_duzeni.h"

#ifndef LORBEK_VARLIK_KOKU
#define LORBEK_VARLIK_KOKU ""
#endif

namespace lorbek {

namespace {

const QString kNormal = QStringLiteral("assets/fonts/DejaVuSans.ttf");
const QString kKalin = QStringLiteral("assets/fonts/DejaVuSans-Bold.ttf");

// Yerleşim noktada (1/72 inç) tasarlanır, aygıt birimine çevrilerek çizilir.
constexpr int kCozunurluk = 1200;
// Device units per point: 1200 / 72 = 16.67, so a 36 pt margin becomes 600 units.
constexpr double kNokta = kCozunurluk / 72.0;
constexpr double kRuloGenislikMm = 80;
constexpr double kSutunAraligi = 6;
constexpr double kAyiriciBoslugu = 3;
constexpr double kAyiriciKalinligi = 0.5;

// Page margin and font size, both in points; the margin is multiplied by kNokta before use, while
// the font size goes to QFont unchanged.
struct Olculer {
    double kenar;
    double punto;
};

Olculer olculer(FisBoyutu boyut) {
    return boyut == FisBoyutu::a4 ? Olculer{36, 10} : Olculer{8, 8};
}

QByteArray dosyaOku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) throw Hata(QStringLiteral("Yazı tipi bulunamadı: ") + yol);
    return f.readAll();
}

// Yazı tipi verisini kaydeder; kaydın ailesi döner.
QString yaziTipiKaydet(const QByteArray& veri) {
    // Qt returns -1 when it can't read the data as a font; that case and a font without a family
    // end in the same error.
    const int id = QFontDatabase::addApplicationFontFromData(veri);
    const QStringList aileler = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (aileler.isEmpty()) throw Hata(QStringLiteral("Yazı tipi okunamadı."));
    return aileler.first();
}

// İki yüzün ailesi. Yazı tipleri (1,5 MB) her varlık kökü için bir kez okunur ve kaydedilir;
// başarısız okuma saklanmaz: eksik yazı tipi sonradan gelirse bir sonraki çağrı bulur.
QString yaziTipleri(const QString& kok) {
    static std::mutex kilit;
    static QHash<QString, QString> aileler;
    const std::lock_guard<std::mutex> kilitli(kilit);
    // The lock is held from this lookup to the insert, so two threads asking for the same root
    // can't both load and register the fonts.
    if (const auto it = aileler.constFind(kok); it != aileler.cend()) return *it;
    const QString normal = yaziTipiKaydet(dosyaOku(kok + u'/' + kNormal));
    const QString kalin = yaziTipiKaydet(dosyaOku(kok + u'/' + kKalin));
    // İki yüz tek ailede: kalın yazı kalın yüzü seçer.
    if (normal != kalin) throw Hata(QStringLiteral("Yazı tipleri aynı aileden değil."));
    aileler.insert(kok, normal);
    return normal;
}

// Satır sonları PDF'te de satır kırar. İki yazı arasındaki tire satırı bölmez: belge numarası
// ("K-A7-000005") "K-" ve "A7-000005" diye iki satıra düşmesin; tirenin ardına sözcük
// birleştirici (U+2060, görünmez) konur. Sığmayan uzun sözcük yine her yerden kırılır.
QString pdfMetni(QString m) {
    // Windows line ends go first; replacing the bare newline before them would leave a stray
    // carriage return in front of each separator.
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m.replace(u'\n', QChar::LineSeparator);
    // Runs from the end so that an insertion only shifts characters already visited. The bounds
    // keep a neighbour on both sides of i, and texts shorter than three characters skip the loop.
    // In "K-A7-000005" the hyphen at index 4 is handled first, then the one at index 1, whose
    // position hasn't moved.
    for (qsizetype i = m.size() - 2; i > 0; --i) {
        if (m[i] == u'-' && !m[i - 1].isSpace() && !m[i + 1].isSpace())
            m.insert(i + 1, QChar(0x2060));
    }
    return m;
}

// Genişliğe sığacak biçimde kırılmış, ölçülmüş metin.
class Paragraf {
  public:
    Paragraf(const QString& metin, const QFont& yazi, QPaintDevice* aygit, double genislik,
             Qt::Alignment hiza)
        : l_(std::make_unique<QTextLayout>(pdfMetni(metin), yazi, aygit)) {
        QTextOption o(hiza);
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        l_->setTextOption(o);
        l_->beginLayout();
        // createLine gives an invalid line once the text is used up. The width must be set before
        // the height is read, since only then is the line filled; yukseklik_ holds the sum of the
        // earlier lines and so is the top of the current one.
        while (true) {
            QTextLine satir = l_->createLine();
            if (!satir.isValid()) break;
            satir.setLineWidth(genislik);
            satir.setPosition(QPointF(0, yukseklik_));
            yukseklik_ += satir.height();
        }
        l_->endLayout();
    }

    double yukseklik() const { return yukseklik_; }
    void ciz(QPainter& p, QPointF konum) const { l_->draw(&p, konum); }

  private:
    std::unique_ptr<QTextLayout> l_;
    double yukseklik_ = 0;
};

// Width of the widest line when nothing wraps. It uses the same pdfMetni conversion as Paragraf,
// so the measured text is the text that gets drawn.
double dogalGenislik(const QString& metin, const QFont& yazi, QPaintDevice* aygit) {
    double en = 0;
    const QFontMetricsF o(yazi, aygit);
    for (const QString& parca : pdfMetni(metin).split(QChar::LineSeparator))
        en = std::max(en, o.horizontalAdvance(parca));
    return en;
}

// Sayfanın tek parça öğesi: sayfa sonu öğelerin arasına düşer, içine hiç düşmez.
struct Oge {
    double yukseklik = 0;
    // Left empty for pure spacing, so it must be tested before it is called.
    std::function<void(QPainter&, double x, double y)> ciz;
};

// Collects items in call order and measures them at once, but paints nothing itself. The width it
// is given is the usable one, already without margins, and the x and y passed to a draw function
// are the top left corner of its item.
class Yerlesim {
  public:
    Yerlesim(QPaintDevice* aygit, const QString& aile, double punto, double genislik)
        : aygit_(aygit), genislik_(genislik) {
        normal_ = QFont(aile);
        normal_.setPointSizeF(punto);
        normal_.setHintingPreference(QFont::PreferNoHinting);
        kalin_ = normal_;
        kalin_.setBold(true);
    }

    void ortali(const QString& metin, bool kalin = false) {
        metinEkle(metin, kalin, Qt::AlignHCenter);
    }
    void duz(const QString& metin) { metinEkle(metin, false, Qt::AlignLeft); }

    // Etiket kalan genişliği alır ve içinde kırılır; değer doğal genişliğiyle sağ kenarda durur.
    // Değer tek başına sığmayacak kadar uzunsa (uzun bir not) o da kendi sütununda kırılır.
    void satir(const QString& etiket, const QString& deger, bool kalin = false) {
        const QFont& yazi = kalin ? kalin_ : normal_;
        const double bosluk = kSutunAraligi * kNokta;
        const double etiketDogal = dogalGenislik(etiket, yazi, aygit_);
        // The label can reserve at most half of the width, the value gets the rest. On a roll with
        // 210.8 pt usable, a 150 pt label counts as 105.4, which leaves a value at most 210.8 - 6
        // - 105.4 = 99.4 pt. The lower bound of a quarter only matters for widths under 24 pt,
        // where the gap would eat up the value column.
        const double degerEnFazla =
            std::max(genislik_ - bosluk - std::min(etiketDogal, genislik_ / 2), genislik_ / 4);
        // The extra half unit keeps rounding from wrapping a value that exactly fits. A 40 pt
        // value on the roll above leaves the label about 164.8 pt, so the 150 pt label stays on
        // one line.
        const double degerGenisligi =
            std::min(dogalGenislik(deger, yazi, aygit_) + 0.5, degerEnFazla);
        const double etiketGenisligi = std::max(genislik_ - bosluk - degerGenisligi, 1.0);
        // std::function needs copyable captures and Paragraf holds a unique_ptr, so the paragraphs
        // are shared; the draw function keeps them alive until painting.
        auto sol = std::make_shared<Paragraf>(etiket, yazi, aygit_, etiketGenisligi, Qt::AlignLeft);
        auto sag = std::make_shared<Paragraf>(deger, yazi, aygit_, degerGenisligi, Qt::AlignRight);
        const double sagX = genislik_ - degerGenisligi;
        // The row is as high as its taller column, and both columns start at the same top edge.
        ogeler_.push_back({std::max(sol->yukseklik(), sag->yukseklik()),
                           [sol, sag, sagX](QPainter& p, double x, double y) {
                               sol->ciz(p, QPointF(x, y));
                               sag->ciz(p, QPointF(x + sagX, y));
                           }});
    }

    void ayirici() {
        const double genislik = genislik_;
        // The item is 2 * 3 + 0.5 = 6.5 pt high and the line runs through its middle, 3.25 pt
        // below the top.
        ogeler_.push_back({(2 * kAyiriciBoslugu + kAyiriciKalinligi) * kNokta,
                           [genislik](QPainter& p, double x, double y) {
                               const double orta =
                                   y + (kAyiriciBoslugu + kAyiriciKalinligi / 2) * kNokta;
                               p.setPen(QPen(Qt::black, kAyiriciKalinligi * kNokta));
                               p.drawLine(QPointF(x, orta), QPointF(x + genislik, orta));
                           }});
    }

    void bosluk(double nokta) { ogeler_.push_back({nokta * kNokta, {}}); }

    const std::vector<Oge>& ogeler() const { return ogeler_; }
    double toplamYukseklik() const {
        double h = 0;
        for (const Oge& o : ogeler_) h += o.yukseklik;
        return h;
    }

  private:
    void metinEkle(const QString& metin, bool kalin, Qt::Alignment hiza) {
        auto p =
            std::make_shared<Paragraf>(metin, kalin ? kalin_ : normal_, aygit_, genislik_, hiza);
        ogeler_.push_back({p->yukseklik(), [p](QPainter& ressam, double x, double y) {
                               ressam.setPen(Qt::black);
                               p->ciz(ressam, QPointF(x, y));
                           }});
    }

    QPaintDevice* aygit_;
    double genislik_;
    QFont normal_;
    QFont kalin_;
    std::vector<Oge> ogeler_;
};

// Maps the entries one to one and in order onto layout calls. A labelled entry is laid out like a
// row but ignores its bold flag.
void icerik(Yerlesim& y, const std::vector<FisOgesi>& ogeler) {
    for (const FisOgesi& o : ogeler) {
        switch (o.tur) {
            case FisOgesi::Tur::ortali:
                y.ortali(o.sol, o.kalin);
                break;
            case FisOgesi::Tur::duz:
                y.duz(o.sol);
                break;
            case FisOgesi::Tur::etiketli:
                y.satir(o.sol, o.sag);
                break;
            case FisOgesi::Tur::satir:
                y.satir(o.sol, o.sag, o.kalin);
                break;
            case FisOgesi::Tur::ayirici:
                y.ayirici();
                break;
            case FisOgesi::Tur::bosluk:
                y.bosluk(o.nokta);
                break;
        }
    }
}

// Margins are zero because fisPdf adds its own when it places items; page margins here would move
// the painter's origin and count them twice.
QPageLayout sayfaDuzeni(const QPageSize& boyut) {
    return QPageLayout(boyut, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

}  // namespace

QString varlikKoku() {
    // Kurulu program: motorun varlık klasörü programın yanındaki data/varliklar'dır.
    const QString kurulu =
        QCoreApplication::applicationDirPath() + QStringLiteral("/data/varliklar");
    if (QFileInfo::exists(kurulu + u'/' + kNormal)) return kurulu;
    return QStringLiteral(LORBEK_VARLIK_KOKU);
}

// The parameters are taken by value, so the coroutine owns its document and root whatever happens
// to the caller's copies.
QCoro::Task<QByteArray> fisPdf(FisBelgesi belge, FisBoyutu boyut, QString kok) {
    if (kok.isEmpty()) kok = varlikKoku();
    const QString aile = yaziTipleri(kok);
    const std::vector<FisOgesi> ogeler = fisDuzeni(belge);

    const Olculer o = olculer(boyut);
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter yazici(&tampon);
    // Must precede the layout: fonts are measured at the resolution of the writer, and kNokta
    // assumes this same value.
    yazici.setResolution(kCozunurluk);
    yazici.setCreator(QStringLiteral("lorbek"));
    yazici.setTitle(
        (belge.anahtarDegerli ? QStringLiteral("Makbuz") : QStringLiteral("Bilgi fişi")) + u' ' +
        belge.geciciNo);

    const QPageSize a4(QPageSize::A4);
    // The roll is 80 / 25.4 * 72 = 226.8 pt wide, which leaves 210.8 pt between its 8 pt margins.
    const double sayfaGenisligi =
        boyut == FisBoyutu::a4 ? a4.sizePoints().width() : kRuloGenislikMm / 25.4 * 72.0;
    const double kenar = o.kenar * kNokta;
    Yerlesim y(&yazici, aile, o.punto, sayfaGenisligi * kNokta - 2 * kenar);
    icerik(y, ogeler);

    // The roll height is rounded up to whole points so the last item isn't cut off: 300.2 pt of
    // content plus 16 pt of margins gives 317 pt, or 111.8 mm. ExactMatch keeps Qt from swapping
    // this size for a similar standard one.
    if (boyut == FisBoyutu::rulo80) {
        // Tek sayfa, içerik kadar uzun.
        const double boyNokta = std::ceil(y.toplamYukseklik() / kNokta + 2 * o.kenar);
        yazici.setPageLayout(
            sayfaDuzeni(QPageSize(QSizeF(kRuloGenislikMm, boyNokta * 25.4 / 72.0),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch)));
    } else {
        yazici.setPageLayout(sayfaDuzeni(a4));
    }

    // The page layout is set before the painter begins, because the first page takes its size from
    // it. On A4 the height is 842 pt, so items must end by 806 pt: one of 20 pt starting at 790
    // moves to the next page.
    const double sayfaBoyu = yazici.pageLayout().fullRectPoints().height() * kNokta;
    QPainter ressam;
    if (!ressam.begin(&yazici)) throw Hata(QStringLiteral("PDF yazılamadı."));
    double yer = kenar;
    for (const Oge& oge : y.ogeler()) {
        // A4'te sığmayan öğe yeni sayfaya geçer; sayfanın başındaki öğe ne olursa olsun çizilir.
        if (boyut == FisBoyutu::a4 && yer > kenar && yer + oge.yukseklik > sayfaBoyu - kenar) {
            yazici.newPage();
            yer = kenar;
        }
        if (oge.ciz) oge.ciz(ressam, kenar, yer);
        yer += oge.yukseklik;
    }
    // Ending the painter writes the closing part of the PDF, so the buffer is complete only after
    // this call.
    ressam.end();
    tampon.close();
    co_return tampon.data();
}

}  // namespace lorbek
