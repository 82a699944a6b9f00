#include "url_acici_eklentisi.h"

#include <QDesktopServices>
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

void urlAciciKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("url_acici"));
    kaydedici.kanalEkle<UrlAciciKanali>(std::make_shared<UrlAciciEklentisi>());
}

}  // namespace lorbek
