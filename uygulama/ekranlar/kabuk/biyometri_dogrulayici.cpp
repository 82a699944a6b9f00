/*
 * Answers whether biometric verification can be offered and performs it through the platform
 * channel, next to a variant that refuses both. In the platform variant both calls check the
 * platform flag first, then fetch the channel, then await its answer. An exception on the way goes
 * to beklenmedikseRaporla and turns into false, so a caller sees only true or false.
 */
#include "ekranlar/kabuk/biyometri_dogrulayici.h"

#include "altyapi/yakalanan_hata.h"
#include "eklenti_kaydedici.h"
#include "kanallar/kullanici_dogrulama_kanali.h"

namespace lorbek {

QCoro::Task<bool> BiyometriYok::kullanilabilir() {
    co_return false;
}

QCoro::Task<bool> BiyometriYok::dogrula(QString /*neden*/) {
    co_return false;
}

std::shared_ptr<BiyometriYok> BiyometriYok::ortak() {
    static const auto yok = std::make_shared<BiyometriYok>();
    return yok;
}

PlatformBiyometri::PlatformBiyometri(std::shared_ptr<KullaniciDogrulamaKanali> kanal,
                                     bool platformDestekler)
    : kanal_(std::move(kanal)), platformDestekler_(platformDestekler) {}

// A channel given to the constructor wins; otherwise it is looked up again on each call and not
// stored. Both callers do this inside their try block, so a lookup that throws also ends as false.
std::shared_ptr<KullaniciDogrulamaKanali> PlatformBiyometri::kanal() const {
    if (kanal_) return kanal_;
    return EklentiKaydedici::ortak().kanal<KullaniciDogrulamaKanali>();
}

QCoro::Task<bool> PlatformBiyometri::kullanilabilir() {
    if (!platformDestekler_) co_return false;
    try {
        const auto k = kanal();
        auto destek = k->cihazDestekliyor();
        if (!co_await destek) co_return false;
        auto turler = k->kayitliTurler();
        const auto liste = co_await turler;
        // Device support alone is not enough: a supporting device with an empty list of enrolled
        // kinds gives false.
        co_return !liste.isEmpty();
    } catch (...) {
        beklenmedikseRaporla("biyometri desteği");
        co_return false;
    }
}

QCoro::Task<bool> PlatformBiyometri::dogrula(QString neden) {
    if (!platformDestekler_) co_return false;
    try {
        const auto k = kanal();
        DogrulamaSecenekleri secenek;
        secenek.yalnizBiyometri = true;
        secenek.hataPencereleri = false;
        secenek.kalici = false;
        secenek.hassasIslem = true;
        auto istek = k->dogrula(std::move(neden), secenek);
        co_return co_await istek;
    } catch (...) {
        beklenmedikseRaporla("biyometrik doğrulama");
        co_return false;
    }
}

}  // namespace lorbek
