#include "guncelleyici_eklentisi.h"

#include <QHostAddress>
#include <QUrl>

namespace lorbek {

namespace {

bool yerelMakine(const QString& ana) {
    if (ana.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress adres(ana);
    return !adres.isNull() && adres.isLoopback();
}

}  // namespace

QCoro::Task<> GuncelleyiciEklentisi::adresAyarla(QString adres) {
    const QUrl url(adres.trimmed(), QUrl::StrictMode);
    const QString sema = url.scheme().toLower();
    // Güncellemeler indirilip kurulur: besleme yalnız şifreli bağlantıdan okunur.
    const bool gecerli = url.isValid() && !url.host().isEmpty() &&
                         (sema == QLatin1String("https") ||
                          (sema == QLatin1String("http") && yerelMakine(url.host())));
    if (!gecerli) {
        throw PlatformHatasi(QStringLiteral("gecersiz_adres"),
                             QStringLiteral("Güncelleme adresi geçersiz: ") + adres);
    }
    adres_ = url.toString();
    co_return;
}

QCoro::Task<> GuncelleyiciEklentisi::aralikAyarla(std::chrono::seconds aralik) {
    if (aralik.count() <= 0) {
        throw PlatformHatasi(QStringLiteral("gecersiz_aralik"),
                             QStringLiteral("Güncelleme denetim aralığı geçersiz."));
    }
    aralik_ = aralik;
    co_return;
}

QCoro::Task<> GuncelleyiciEklentisi::arkaplandaDenetle() {
    if (adres_.isEmpty()) {
        throw PlatformHatasi(QStringLiteral("adres_yok"),
                             QStringLiteral("Güncelleme adresi verilmemiş."));
    }
    // Bu sistemde kendi kendini güncelleme yok: denetim bir şey yapmadan biter.
    co_return;
}

void guncelleyiciKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("guncelleyici"));
    kaydedici.kanalEkle<GuncelleyiciKanali>(std::make_shared<GuncelleyiciEklentisi>());
}

}  // namespace lorbek
