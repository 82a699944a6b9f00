// Fiş fotoğrafı seçicisi: dosya adı ve uzantı kuralları (tablo) ve dosya seçme kanalının
// sahtesiyle seçim, vazgeçme ve hatalar.

#include <gtest/gtest.h>

#include "ekranlar/ortak/ek_secici.h"
#include "gorev_bekle.h"
#include "kanallar/dosya_secici_kanali.h"
#include "kanallar/kanal_hatalari.h"
#include "veri/ek_deposu.h"

using namespace lorbek;

namespace {

class SahteDosyaSecici : public DosyaSeciciKanali {
  public:
    std::optional<SecilenDosya> dosya;
    std::optional<QString> hataKodu;
    bool baskaHata = false;
    // Starts at -1 so that a limit which never arrived can't pass for a real one.
    qint64 istenenSinir = -1;

    QCoro::Task<std::optional<SecilenDosya>> resimSec(qint64 enCokBoyut) override {
        istenenSinir = enCokBoyut;
        // The co_return below makes this a coroutine, so the exception is stored in the task and
        // surfaces when it is awaited, not at the call.
        if (hataKodu) throw PlatformHatasi(*hataKodu, QStringLiteral("platform"));
        if (baskaHata) throw DurumHatasi(QStringLiteral("başka"));
        co_return dosya;
    }
};

}  // namespace

TEST(EkSecici, DosyaAdiVeUzanti) {
    struct Durum {
        const char* yol;
        const char* ad;
        const char* uzanti;
    };
    // Both slash kinds separate folders, even mixed. Without a usable extension the result is jpg:
    // no dot, only a leading dot, or nothing after the last dot. A path ending in a slash comes
    // back whole as the name.
    const Durum durumlar[] = {
        {"/home/a/FIS.JPG", "FIS.JPG", "jpg"},
        {"C:\\Users\\a\\Resimler\\fis.PNG", "fis.PNG", "png"},
        {"C:\\Users\\a/karisik\\fis.gif", "fis.gif", "gif"},
        {"/tmp/fis", "fis", "jpg"},
        {"/tmp/fis.tar.gz", "fis.tar.gz", "gz"},
        {"/tmp/.gizli", ".gizli", "jpg"},
        {"/tmp/fis.", "fis.", "jpg"},
        {"/tmp/RESIM.GIF", "RESIM.GIF", "gif"},  // "gıf" değil
        {"/tmp/belge.pdf", "belge.pdf", "pdf"},  // liste yok: depo karar verir
        {"/tmp/son/", "/tmp/son/", "jpg"},
    };
    for (const Durum& d : durumlar) {
        const QString ad = ekDosyaAdi(QString::fromUtf8(d.yol));
        EXPECT_EQ(ad, QString::fromUtf8(d.ad)) << d.yol;
        EXPECT_EQ(ekUzantisi(ad), QString::fromUtf8(d.uzanti)) << d.yol;
    }
}

TEST(EkSecici, SecimVazgecmeVeHatalar) {
    auto kanal = std::make_shared<SahteDosyaSecici>();
    GercekEkSecici secici(kanal);

    kanal->dosya = SecilenDosya{QStringLiteral("C:\\Fisler\\FIS.JPG"), QByteArray("\xFF\xD8", 2)};
    const auto dosya = gorevBekle(secici.dosyaSec());
    // Stops the test here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(dosya);
    EXPECT_EQ(*dosya, (EkDosyasi{QByteArray("\xFF\xD8", 2), QStringLiteral("jpg")}));
    EXPECT_EQ(kanal->istenenSinir, EkDeposu::kEnBuyukBoyut);

    // An empty optional means the user cancelled, which must come back as nullopt and not as an
    // error.
    kanal->dosya.reset();
    EXPECT_EQ(gorevBekle(secici.dosyaSec()), std::nullopt);

    struct Hata {
        std::optional<QString> kod;
        QString mesaj;
    };
    const Hata hatalar[] = {
        {QStringLiteral("okunamadi"),
         QStringLiteral("Dosya açılamadı. Fotoğraf izinlerini denetleyin.")},
        {QString::fromLatin1(DosyaSeciciKanali::kCokBuyuk),
         QStringLiteral("Dosya en çok 10 MB olabilir.")},
    };
    for (const Hata& h : hatalar) {
        kanal->hataKodu = h.kod;
        try {
            gorevBekle(secici.dosyaSec());
            // Reached only when nothing was thrown; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << h.kod->toStdString();
        } catch (const EkHatasi& e) {
            EXPECT_EQ(e.mesaj(), h.mesaj);
        }
    }
    // Must be cleared first, or the fake would throw PlatformHatasi again and never reach
    // baskaHata.
    kanal->hataKodu.reset();
    kanal->baskaHata = true;
    // An error that isn't a PlatformHatasi keeps its own type instead of becoming EkHatasi.
    EXPECT_THROW(gorevBekle(secici.dosyaSec()), DurumHatasi);

    // Eklenti yoksa da kullanıcının okuyacağı hata.
    GercekEkSecici eklentisiz;
    EXPECT_THROW(gorevBekle(eklentisiz.dosyaSec()), EkHatasi);
}
