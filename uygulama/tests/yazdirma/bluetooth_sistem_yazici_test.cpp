// Bluetooth ve sistem yazıcıları sahte kanallarla: izin, bağdaştırıcı, bağlantı, yazma ve süre
// yolları, her yolda kopma; sistem yazdırmasına önerilen sayfa, iş adı ve PDF; gerçek kanalların
// eklenti kaydedicisinden bulunması.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPdfDocument>
#include <QTranslator>

#include "altyapi/tamamlayici.h"
#include "eklenti_kaydedici.h"
#include "gorev_bekle.h"
#include "hata_mesaji.h"
#include "sanal_zaman.h"
#include "yazdirma/bluetooth_yazici.h"
#include "yazdirma/fis_esc_pos.h"
#include "yazdirma/sistem_yazici.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// All values are fixed, so separate calls give equal documents. The tests depend on this when they
// compare the written bytes with a fresh fisEscPos(makbuzBelgesi(), ...).
FisBelgesi makbuzBelgesi() {
    FisBelgesi f;
    f.firmaAdi = QStringLiteral("Çınar");
    f.geciciNo = QStringLiteral("K-AB12-000004");
    f.tarih = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    f.toplam = QStringLiteral("10.00");
    f.anahtarDegerli = true;
    f.baslik = QStringLiteral("AİDAT TAHSİLAT MAKBUZU");
    return f;
}

// Stands in for the Bluetooth channel. The flags choose what each step answers, and their defaults
// give a successful print. The steps of a print job log themselves in cagrilar before they answer,
// so a step that fails or is still waiting shows up too; eslesmis is not logged.
class SahteBluetooth : public BluetoothKanal {
  public:
    bool izinVar = true;
    bool acik = true;
    bool baglanir = true;
    bool yazar = true;
    bool koparHatali = false;
    // Doluysa baglan bu tamamlanana dek bekler.
    std::optional<Tamamlayici<bool>> bekleyenBaglanti;
    // Calls in order, with the address appended to "baglan ". The tests compare the whole list, so
    // a missing, extra or misplaced step fails.
    QStringList cagrilar;
    QByteArray yazilan;
    QList<BluetoothCihazi> cihazlar;

    QCoro::Task<bool> izin() override {
        cagrilar << QStringLiteral("izin");
        co_return izinVar;
    }
    QCoro::Task<bool> acikMi() override {
        cagrilar << QStringLiteral("acikMi");
        co_return acik;
    }
    QCoro::Task<bool> baglan(QString adres) override {
        cagrilar << QStringLiteral("baglan ") + adres;
        if (bekleyenBaglanti) {
            // The coroutine waits on its own copy, which stays in its frame while suspended. The
            // test completes the one in bekleyenBaglanti, so the copies have to share their state.
            auto t = *bekleyenBaglanti;
            co_return co_await t;
        }
        co_return baglanir;
    }
    QCoro::Task<bool> yaz(QByteArray veri) override {
        cagrilar << QStringLiteral("yaz");
        // Appended rather than assigned, so a job written twice or in pieces shows up in the
        // comparison. Bytes are kept even when yazar is false.
        yazilan += veri;
        co_return yazar;
    }
    QCoro::Task<> kopar() override {
        cagrilar << QStringLiteral("kopar");
        if (koparHatali) throw Hata(QStringLiteral("kopamadı"));
        // Without a co_return this body would not be a coroutine, and the function would end
        // without returning a task.
        co_return;
    }
    QCoro::Task<QList<BluetoothCihazi>> eslesmis() override {
        co_return QList<BluetoothCihazi>(cihazlar);  // QCoro sol değeri de taşır
    }
};

const QString kAdres = QStringLiteral("AA:BB:CC:DD:EE:FF");

// Prints to the end and returns the error message, or "<hata yok>" if nothing was thrown. It
// blocks until the job finishes, so a test that must act in the middle of printing needs its own
// coroutine, as SureDolunca has.
QString yazdir(Yazici& y) {
    return hataMesaji([&] { gorevBekle(y.yazdir(makbuzBelgesi())); });
}

}  // namespace

TEST(BluetoothYazici, YollarVeHerYoldaKopma) {
    const QString hataYok = QStringLiteral("<hata yok>");
    // Each row breaks one step and lists the calls expected after that. A failed step ends the job
    // at once: without permission, acikMi is not even asked. kopar still closes each list, and
    // when kopar itself throws, the job counts as a success.
    const struct {
        const char* ad;
        std::function<void(SahteBluetooth&)> kur;
        QString ileti;
        QStringList cagrilar;
    } durumlar[] = {
        {"başarı",
         [](SahteBluetooth&) {},
         hataYok,
         {"izin", "acikMi", "baglan " + kAdres, "yaz", "kopar"}},
        {"kopma hatası yok sayılır",
         [](SahteBluetooth& k) { k.koparHatali = true; },
         hataYok,
         {"izin", "acikMi", "baglan " + kAdres, "yaz", "kopar"}},
        {"izin yok",
         [](SahteBluetooth& k) { k.izinVar = false; },
         QStringLiteral("Bluetooth izni yok."),
         {"izin", "kopar"}},
        {"kapalı",
         [](SahteBluetooth& k) { k.acik = false; },
         QStringLiteral("Bluetooth kapalı. Açıp yeniden deneyin."),
         {"izin", "acikMi", "kopar"}},
        {"bağlanmadı",
         [](SahteBluetooth& k) { k.baglanir = false; },
         QStringLiteral("Yazıcıya bağlanılamadı (AA:BB:CC:DD:EE:FF)."),
         {"izin", "acikMi", "baglan " + kAdres, "kopar"}},
        {"yazılmadı",
         [](SahteBluetooth& k) { k.yazar = false; },
         QStringLiteral("Yazıcıya yazılamadı."),
         {"izin", "acikMi", "baglan " + kAdres, "yaz", "kopar"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A new channel for each row, so flags and logged calls do not carry over from the
        // previous one.
        auto kanal = std::make_shared<SahteBluetooth>();
        d.kur(*kanal);
        BluetoothYazici y(kAdres, KodSayfasi::sadelestir, kanal);
        EXPECT_EQ(yazdir(y), d.ileti);
        EXPECT_EQ(kanal->cagrilar, d.cagrilar);
        // Bytes are compared for successful rows alone. In the failed write the fake has stored
        // them as well, so their presence would prove nothing there.
        if (d.ileti == hataYok) {
            EXPECT_EQ(kanal->yazilan, fisEscPos(makbuzBelgesi(), KodSayfasi::sadelestir));
        }
    }
}

// 10 sn içinde bağlanıp yazamayan yazıcı: bağlantı iletisi ve kopma. Sonradan gelen bağlantıya
// hiçbir şey yazılmaz, yeniden koparılır.
TEST(BluetoothYazici, SureDolunca) {
    auto zaman = SanalZaman::yeni();
    auto kanal = std::make_shared<SahteBluetooth>();
    // Makes baglan wait, so the job is stuck in connecting when the time runs out.
    kanal->bekleyenBaglanti = Tamamlayici<bool>();
    BluetoothYazici y(kAdres, KodSayfasi::cp857, kanal, zaman->bekle());
    bool bitti = false;
    QString ileti;
    // Captures of a coroutine lambda live in the lambda object, not in the coroutine frame. It
    // therefore has a name and is declared before gorev, so it outlives the task that uses it.
    auto calisan = [&]() -> QCoro::Task<> {
        try {
            auto is = y.yazdir(makbuzBelgesi());
            co_await is;
        } catch (const Hata& h) {
            ileti = h.mesaj();
        }
        bitti = true;
    };
    auto gorev = calisan();
    // 9999 + 1 = 10000 ms, the 10 second limit: nothing may end a millisecond early, and the next
    // step must finish the job.
    zaman->ilerlet(std::chrono::milliseconds(9999));
    EXPECT_FALSE(bitti);
    zaman->ilerlet(std::chrono::milliseconds(1));
    ASSERT_TRUE(bitti);
    EXPECT_EQ(ileti, QStringLiteral("Yazıcıya bağlanılamadı (AA:BB:CC:DD:EE:FF)."));
    // baglan has not answered yet, but kopar is already called when the time runs out, and yaz is
    // missing.
    EXPECT_EQ(kanal->cagrilar, (QStringList{"izin", "acikMi", "baglan " + kAdres, "kopar"}));

    // The connection now succeeds although its job has already failed. Events are processed next
    // so that the abandoned coroutine can run on before the calls are checked again.
    kanal->bekleyenBaglanti->tamamla(true);
    SanalZaman::olaylariIsle();
    // The first kopar belongs to the time limit, the second to the late connection. Without the
    // second one the printer would stay connected with no job using it.
    EXPECT_EQ(kanal->cagrilar,
              (QStringList{"izin", "acikMi", "baglan " + kAdres, "kopar", "kopar"}));
    EXPECT_TRUE(kanal->yazilan.isEmpty());
}

TEST(BluetoothYazici, GercekKanalEklentiKaydedicisinden) {
    auto& kaydedici = EklentiKaydedici::ortak();
    auto sahte = std::make_shared<SahteBluetooth>();
    sahte->cihazlar = {{QStringLiteral("Termal 80"), kAdres},
                       {QStringLiteral("Kulaklık"), QStringLiteral("11:22:33:44:55:66")}};
    // The registry is shared by the whole process, so the fake has to be removed again at the end
    // of the test or later tests would find it.
    kaydedici.kanalEkle<BluetoothKanali>(sahte);
    const auto gercek = GercekBluetoothKanal::ornek();
    // Repeated calls must give the same object, not a new channel each time.
    EXPECT_EQ(gercek, GercekBluetoothKanal::ornek());
    EXPECT_EQ(gorevBekle(gercek->eslesmis()), sahte->cihazlar);
    BluetoothYazici y(kAdres, KodSayfasi::cp857, gercek);
    EXPECT_EQ(yazdir(y), QStringLiteral("<hata yok>"));
    EXPECT_EQ(sahte->yazilan, fisEscPos(makbuzBelgesi(), KodSayfasi::cp857));

    kaydedici.kanalKaldir(QString::fromLatin1(BluetoothKanali::kAd));
    // gercek and y were made while the channel was registered, yet both fail after its removal.
    // The channel is thus looked up when it is used, not kept from creation, and the printer lets
    // this error type through to the caller.
    EXPECT_THROW(gorevBekle(gercek->eslesmis()), EklentiYokHatasi);
    EXPECT_THROW(gorevBekle(y.yazdir(makbuzBelgesi())), EklentiYokHatasi);
}

namespace {

// What one call of the fake sender received, together with the PDF it had made.
struct Gonderim {
    SayfaBicimi bicim;
    QString isAdi;
    QByteArray pdf;
};

// Pencerede A4 seçilmiş gibi oluşturucuyu çağıran, sonucu veren sahte gönderici.
PdfGonderici sahteGonderici(std::vector<Gonderim>& kayit, bool yazdirildi) {
    // kayit is captured by reference, so the vector must outlive the printer holding this sender.
    return [&kayit, yazdirildi](YazdirmaKanali::PdfOlusturucu olusturucu, SayfaBicimi bicim,
                                QString isAdi) -> QCoro::Task<bool> {
        // The page passed here differs on purpose from the proposed one: A4 with 10 mm margins,
        // even for the 80 mm roll. A PDF that followed the window's choice would come out 210 mm
        // wide and fail the width check.
        auto uretim = olusturucu({210, 297, QMarginsF(10, 10, 10, 10)});
        QByteArray pdf = co_await uretim;
        kayit.push_back(Gonderim{bicim, isAdi, pdf});
        co_return yazdirildi;
    };
}

// The document reads from the buffer, so the caller owns both and must keep the buffer alive as
// long as the document. The returned pointer is the caller's own document and must not be deleted.
QPdfDocument* pdfAc(const QByteArray& veri, QBuffer& tampon, QPdfDocument& belge) {
    tampon.setData(veri);
    tampon.open(QIODevice::ReadOnly);
    belge.load(&tampon);
    return &belge;
}

}  // namespace

TEST(SistemYazici, SayfaIsAdiVePdf) {
    const struct {
        FisBoyutu boyut;
        SayfaBicimi bicim;
        // Expected width in millimetres. The PDF reports points of 1/72 inch, so an 80 mm roll
        // reads as about 226.8 points, and 226.8 * 25.4 / 72 gives 80 again. The check allows 0.5
        // mm for rounding.
        double pdfGenisligiMm;
    } durumlar[] = {
        {FisBoyutu::a4, {210, 297, QMarginsF(20, 20, 20, 20)}, 210},
        {FisBoyutu::rulo80, {80, 0, QMarginsF(5, 5, 5, 5)}, 80},
    };
    for (const auto& d : durumlar) {
        std::vector<Gonderim> kayit;
        SistemYazici y(d.boyut, sahteGonderici(kayit, true));
        EXPECT_EQ(yazdir(y), QStringLiteral("<hata yok>"));
        // Stops the test here if nothing was sent, because the next lines read kayit[0].
        ASSERT_EQ(kayit.size(), 1u);
        EXPECT_EQ(kayit[0].bicim, d.bicim);
        // İş adı her belge türünde "Bilgi fişi", PDF'in kendi başlığı makbuzda "Makbuz".
        EXPECT_EQ(kayit[0].isAdi, QStringLiteral("Bilgi fişi K-AB12-000004"));
        // Declared before the document, so it is destroyed after it.
        QBuffer tampon;
        QPdfDocument pdf;
        pdfAc(kayit[0].pdf, tampon, pdf);
        EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(),
                  QStringLiteral("Makbuz K-AB12-000004"));
        // Pencerede seçilen kâğıt değil, ayarın kâğıdı.
        EXPECT_NEAR(pdf.pagePointSize(0).width() * 25.4 / 72, d.pdfGenisligiMm, 0.5);
    }
}

TEST(SistemYazici, VazgecilenPencere) {
    std::vector<Gonderim> kayit;
    // The sender makes the PDF but answers false, as when the user closes the window. The printer
    // must turn that answer into an error instead of reporting success.
    SistemYazici y(FisBoyutu::a4, sahteGonderici(kayit, false));
    EXPECT_EQ(yazdir(y), QStringLiteral("Yazdırma tamamlanmadı."));
}

TEST(SistemYazici, GercekGondericiYazdirmaKanalindan) {
    struct SahteKanal : YazdirmaKanali {
        QString isAdi;
        QCoro::Task<bool> pdfYazdir(PdfOlusturucu olusturucu, SayfaBicimi bicim,
                                    QString ad) override {
            isAdi = ad;
            auto uretim = olusturucu(bicim);
            const QByteArray pdf = co_await uretim;
            // Answers true for a non-empty PDF alone, so a print without error also shows that the
            // document was really produced.
            co_return !pdf.isEmpty();
        }
    };
    auto& kaydedici = EklentiKaydedici::ortak();
    auto kanal = std::make_shared<SahteKanal>();
    kaydedici.kanalEkle<YazdirmaKanali>(kanal);
    // No sender is given, so the default one must find the channel in the registry. After the
    // removal below, the same printer fails, which shows that the lookup happens at each print.
    SistemYazici y(FisBoyutu::rulo80);
    EXPECT_EQ(yazdir(y), QStringLiteral("<hata yok>"));
    EXPECT_EQ(kanal->isAdi, QStringLiteral("Bilgi fişi K-AB12-000004"));
    kaydedici.kanalKaldir(QString::fromLatin1(YazdirmaKanali::kAd));
    EXPECT_THROW(gorevBekle(y.yazdir(makbuzBelgesi())), EklentiYokHatasi);
}

// Sistem yazıcısının yazdırma penceresi Qt'nin kendi penceresidir: uygulama girişi Qt'nin Türkçe
// çevirisini ("qtbase", dağıtımın çeviri paketi; kurulum betiği kurar) yükler. Pencerenin
// düğmeleri ve başlıkları o çeviride Türkçedir.
TEST(SistemYazici, YazdirmaPenceresininMetinleriTurkce) {
    QTranslator ceviri;
    // Qt builds the file name from the base name, the separator and the language, e.g.
    // qtbase_tr.qm. The test stops if it cannot be loaded, since each lookup below would then fail
    // for the same reason.
    ASSERT_TRUE(ceviri.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt'nin Türkçe çevirisi kurulu değil (qt6-translations-l10n)";
    // Context and source text together form the lookup key and must match Qt's own strings
    // exactly, including the & that marks the shortcut key.
    const std::pair<const char*, const char*> metinler[] = {
        {"QPrintDialog", "&Print"}, {"QPrintWidget", "Printer"}, {"QPlatformTheme", "Cancel"}};
    for (const auto& [baglam, metin] : metinler) {
        const QString turkce = ceviri.translate(baglam, metin);
        // translate gives an empty string when the pair is not found. The comparison after it
        // catches an entry that exists but still holds the English text.
        EXPECT_FALSE(turkce.isEmpty()) << baglam << " " << metin;
        EXPECT_NE(turkce, QString::fromLatin1(metin)) << baglam;
    }
}
