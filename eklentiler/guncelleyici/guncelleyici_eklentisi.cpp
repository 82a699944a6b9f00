/*
 * Holds an update feed address and a check interval, each stored only after it passes validation.
 * The background check needs an address to have been set first and otherwise has no effect. Since
 * the methods are coroutines, their errors reach the caller through the returned task.
 */
#include "guncelleyici_eklentisi.h"

#include <QUrl>

#include "guvenli_adres.h"

namespace lorbek {

QCoro::Task<> GuncelleyiciEklentisi::adresAyarla(QString adres) {
    // Outer blanks are cut first, and StrictMode keeps QUrl from repairing malformed text.
    const QUrl url(adres.trimmed(), QUrl::StrictMode);
    // Güncellemeler indirilip kurulur: besleme yalnız şifreli bağlantıdan okunur.
    if (!guvenliAdres(url)) {
        throw PlatformHatasi(QStringLiteral("gecersiz_adres"),
                             QStringLiteral("Güncelleme adresi geçersiz: ") + adres);
    }
    // Reached only for an accepted address, so a refused one leaves the earlier value in force.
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
