#include "url_acici_eklentisi.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace lorbek {

QCoro::Task<bool> UrlAciciEklentisi::ac(QString adres) {
    // Hoşgörülü çözümleme: QUrl::toString'in açtığı kodlanmış boşluk gibi karakterler yeniden
    // kodlanır; şema ve ana bilgisayar denetimi aşağıda.
    const QUrl url(adres.trimmed(), QUrl::TolerantMode);
    if (!url.isValid()) co_return false;
    const QString sema = url.scheme().toLower();
    const bool web = sema == QLatin1String("http") || sema == QLatin1String("https");
    const bool izinli = (web && !url.host().isEmpty()) ||
                        ((sema == QLatin1String("mailto") || sema == QLatin1String("tel")) &&
                         !url.path().isEmpty());
    if (!izinli) co_return false;
    co_return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> UrlAciciEklentisi::dosyaAc(QString yol) {
    if (yol.isEmpty() || !QDir::isAbsolutePath(yol)) co_return false;
    // Bağlantı izlenir: başlatıcıya ya da programa giden bir bağlantı, adı belge gibi olsa da
    // hedefinin türüyle değerlendirilir.
    const QFileInfo bilgi(QFileInfo(yol).canonicalFilePath());
    if (bilgi.filePath().isEmpty() || !bilgi.exists()) co_return false;
    const bool izinli = bilgi.isDir() || (bilgi.isFile() && belgeDosyasi(bilgi.filePath()));
    if (!izinli) co_return false;
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(bilgi.filePath()));
}

void urlAciciKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("url_acici"));
    kaydedici.kanalEkle<UrlAciciKanali>(std::make_shared<UrlAciciEklentisi>());
}

}  // namespace lorbek
