#pragma once
// Asistanın sabit cevap kalıpları ve ekran etiketleri.

#include <QString>
#include <optional>

#include "ses/cozum_sonucu.h"  // EkranHedefi

namespace lorbek {

struct SesMetinleri {
    // etiket + " ekranı açıldı."
    static QString ekranAcildi(const QString& etiket);
    // etiket + " ekranı bu alanda yok."
    static QString ekranYok(const QString& etiket);
    // Fiyat sözle; yoksa "... fiyatı bulunamadı."
    static QString fiyat(const QString& urun, const std::optional<QString>& fiyat);
    // Miktar sözle; yoksa "... stoğu bu cihazda yok."
    static QString stok(const QString& urun, const std::optional<QString>& miktar);
    // "Satış", "Tahsilat", "Gider", "Listeler", "Kasa", "Kayıtlar", "Ayarlar".
    static QString ekranEtiketi(EkranHedefi hedef);

    static const QString kBilgiYok;
    static const QString kVadeYok;
    static const QString kTekrarYok;
    static const QString kOrnekler;
    static const QString kEsitlemeBasladi;
    static const QString kEsitlemeBaslamadi;
    static const QString kBuAlandaYok;
    static const QString kTaslakEkranda;
    static const QString kSepetYok;
    static const QString kUrunSepetteYok;
    static const QString kOnayBekleyenYok;
    static const QString kTaslakBirakildi;
    static const QString kOnaylandi;
    static const QString kOzetOkunuyor;
    static const QString kIptalYok;
    static const QString kIptalAcildi;
    static const QString kYaziliKomut;
    static const QString kDuyamadim;
};

}  // namespace lorbek
