/*
 * Turns a stored dues collection into the settings the general SonucGorunumu needs to show its
 * result. The constructor hands its arguments to the static ayar, which runs before the base
 * object exists and so can use no member. The text lines are fixed at that moment, while the
 * printer check, the automatic-print check and the printing itself are kept as callbacks that ask
 * the print service each time they are called.
 */
#include "ekranlar/aidat/makbuz_sonucu.h"

#include <memory>

#include "ekranlar/aidat/aidat_metinleri.h"

namespace lorbek {

MakbuzSonucu::MakbuzSonucu(std::optional<QString> geciciNo, QString clientUuid, QString tutar,
                           std::optional<QString> odeyen, YazdirmaServisi yazdirma,
                           std::function<void()> yeniTahsilat, QWidget* ust)
    : SonucGorunumu(ayar(std::move(geciciNo), std::move(clientUuid), std::move(tutar),
                         std::move(odeyen), std::move(yazdirma), std::move(yeniTahsilat)),
                    ust) {}

SonucGorunumu::Ayar MakbuzSonucu::ayar(std::optional<QString> geciciNo, QString clientUuid,
                                       QString tutar, std::optional<QString> odeyen,
                                       YazdirmaServisi yazdirma,
                                       std::function<void()> yeniTahsilat) {
    // The three callbacks below outlive this function and need the same service, so each holds a
    // share of it; the last callback destroyed releases it.
    auto servis = std::make_shared<YazdirmaServisi>(std::move(yazdirma));
    Ayar a;
    a.anahtar = QStringLiteral("makbuz-sonucu");
    a.baslik = QStringLiteral("Tahsilat kaydedildi");
    // A missing temporary number or payer drops its whole line, so the amount can be the first and
    // only line.
    if (geciciNo) {
        a.satirlar << Satir{
            QStringLiteral("Geçici numara: ") + *geciciNo, {}, QStringLiteral("makbuz-no")};
    }
    if (odeyen) {
        a.satirlar << Satir{
            QStringLiteral("Ödeyen: ") + *odeyen, {}, QStringLiteral("makbuz-odeyen")};
    }
    a.satirlar << Satir{QStringLiteral("Tutar: ") + aidatTlTutari(tutar),
                        QStringLiteral("Tutar ") + aidatOkunusu(tutar),
                        QStringLiteral("makbuz-tutar")};
    a.yazdirilabilir = [servis] { return servis->yaziciVar(); };
    a.otomatikYazdir = [servis] { return servis->ayar().otomatik(); };
    a.yazdirma = [servis, clientUuid]() { return servis->yazdir(clientUuid); };
    a.tamamMetni = QStringLiteral("Makbuz yazdırıldı.");
    a.tamamAnahtari = QStringLiteral("makbuz-yazdir-tamam");
    a.hataAnahtari = QStringLiteral("makbuz-yazdir-hata");
    a.hataCumlesi = QStringLiteral("Tahsilat kaydedildi; yazıcı hatası tahsilatı etkilemez.");
    a.yazdirEtiketi = QStringLiteral("Makbuzu yazdır");
    a.yeniEtiketi = QStringLiteral("Yeni tahsilat");
    a.yeniAnahtari = QStringLiteral("yeni-tahsilat");
    a.yeni = std::move(yeniTahsilat);
    return a;
}

}  // namespace lorbek
