/*
 * Lets the user pick one file in a non-blocking dialog and returns its path and bytes, or nothing
 * if the dialog ends without a choice. A coroutine opens the window and sleeps on a small signal
 * object, which both the finished and the destroyed signal of the dialog feed. After waking it
 * clears the busy flag, then reads the file under the caller's size limit. Failures reach the
 * awaiting caller as PlatformHatasi.
 */
#include "dosya_secici_eklentisi.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include "altyapi/ilk_sinyal.h"
#include "altyapi/koruma.h"

namespace lorbek {

namespace {

// Pencere kapanınca ya da silinince bir kez haber verir.
class SecimBitisi : public QObject {
    Q_OBJECT
  public:
    QStringList dosyalar;
    bool bitti = false;
    void bitir(const QStringList& secilen) {
        // Closing the dialog also deletes it, so finished is followed by destroyed; this check
        // keeps the later empty call from replacing the choice.
        if (bitti) return;
        bitti = true;
        // Stored before the signal, because a listener may read the list while oldu is being
        // emitted.
        dosyalar = secilen;
        emit oldu();
    }
  signals:
    void oldu();
};

}  // namespace

QCoro::Task<std::optional<SecilenDosya>> DosyaSeciciEklentisi::resimSec(qint64 enCokBoyut) {
    if (acik_) {
        throw PlatformHatasi(QStringLiteral("zaten_acik"),
                             QStringLiteral("Dosya seçme penceresi zaten açık."));
    }
    // Kaydedici temizlense de eklenti pencere kapanana dek yaşar.
    const auto ben = shared_from_this();
    acik_ = true;

    QPointer<QFileDialog> pencere =
        new QFileDialog(QApplication::activeWindow(), QStringLiteral("Resim seçin"));
    pencere->setAttribute(Qt::WA_DeleteOnClose);
    pencere->setFileMode(QFileDialog::ExistingFile);
    pencere->setAcceptMode(QFileDialog::AcceptOpen);
    pencere->setNameFilters(
        {QStringLiteral("Resimler (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic *.heif)"),
         QStringLiteral("Bütün dosyalar (*)")});
    pencere->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));

    auto bitis = std::make_unique<SecimBitisi>();
    SecimBitisi* b = bitis.get();
    // The selection must be copied out here, since WA_DeleteOnClose removes the dialog afterwards.
    QObject::connect(pencere, &QDialog::finished, b, [b, pencere](int sonuc) {
        koru("dosya seçme penceresi", [&] {
            b->bitir(sonuc == QDialog::Accepted && pencere ? pencere->selectedFiles()
                                                           : QStringList());
        });
    });
    QObject::connect(pencere, &QObject::destroyed, b,
                     [b] { koru("dosya seçme penceresi", [&] { b->bitir({}); }); });
    // qCoro(nesne, sinyal) bir görev döndürür; g++ 12'de co_await'in geçicisi olmasın diye
    // adlı bir tamamlayıcı beklenir.
    auto bitti = ilkSinyal<bool>(b, &SecimBitisi::oldu, true);
    // open() returns at once, unlike exec(). The awaiter already exists, so even an immediate
    // close is noticed.
    pencere->open();
    co_await bitti;
    // Cleared before any file work, so a read error thrown below does not block the next request.
    acik_ = false;

    if (bitis->dosyalar.isEmpty()) co_return std::nullopt;
    const QString yol = bitis->dosyalar.constFirst();
    const auto cokBuyuk = [] {
        return PlatformHatasi(QString::fromLatin1(DosyaSeciciKanali::kCokBuyuk),
                              QStringLiteral("Dosya çok büyük."));
    };
    const auto okunamadi = [&yol] {
        return PlatformHatasi(QStringLiteral("okunamadi"),
                              QStringLiteral("Dosya okunamadı: ") + yol);
    };
    QFile dosya(yol);
    if (!dosya.open(QIODevice::ReadOnly)) throw okunamadi();
    if (dosya.size() > enCokBoyut) throw cokBuyuk();
    // Sınırın bir bayt ötesine dek okunur: bu arada büyüyen dosya da reddedilir.
    SecilenDosya secilen{yol, dosya.read(enCokBoyut + 1)};
    // A failed read just yields fewer bytes, so only the error state tells it from a short file.
    if (dosya.error() != QFileDevice::NoError) throw okunamadi();
    // With a limit of 8, a file that grew after the size check gives 9 bytes here and is refused.
    if (secilen.baytlar.size() > enCokBoyut) throw cokBuyuk();
    co_return secilen;
}

void dosyaSeciciKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("dosya_secici"));
    // resimSec() calls shared_from_this(), which needs the object to be owned by a shared_ptr.
    kaydedici.kanalEkle<DosyaSeciciKanali>(std::make_shared<DosyaSeciciEklentisi>());
}

}  // namespace lorbek

#include "dosya_secici_eklentisi.moc"
