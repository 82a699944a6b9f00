/*
 * Answers for a device without user verification: the two queries report no support and no
 * enrolled kinds, and dogrula always throws.
 */
#include "kullanici_dogrulama_eklentisi.h"

namespace lorbek {

QCoro::Task<bool> KullaniciDogrulamaEklentisi::cihazDestekliyor() {
    co_return false;
}

QCoro::Task<QList<BiyometriTuru>> KullaniciDogrulamaEklentisi::kayitliTurler() {
    co_return QList<BiyometriTuru>{};
}

QCoro::Task<bool> KullaniciDogrulamaEklentisi::dogrula(QString, DogrulamaSecenekleri) {
    // The co_return below is never reached, but it makes dogrula a coroutine, so the error
    // surfaces when the task is awaited, not at the call.
    throw PlatformHatasi(QStringLiteral("desteklenmiyor"),
                         QStringLiteral("Bu cihazda kullanıcı doğrulaması desteklenmiyor."));
    co_return false;
}

void kullaniciDogrulamaKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("kullanici_dogrulama"));
    kaydedici.kanalEkle<KullaniciDogrulamaKanali>(std::make_shared<KullaniciDogrulamaEklentisi>());
}

}  // namespace lorbek
