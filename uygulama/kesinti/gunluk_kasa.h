#pragma once
// Günlük kasa ve vardiya (devir) kasası kayıtları.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "zaman.h"

namespace lorbek {

// Bir hesabın o günkü kasa satırı.
struct KasaHesabi {
    std::int64_t hesapId = 0;
    QString ad;
    std::optional<QString> sunucuBakiyesi;  // `hesap.bakiye`
    std::optional<QString> bakiyeSaati;     // `hesap.bakiye_saati`
    QString giris = QStringLiteral("0.00");
    QString cikis = QStringLiteral("0.00");
    std::optional<QString> guncel;  // sunucu bakiyesi + giriş − çıkış; sunucu bakiyesi yoksa boş
    std::optional<QString> tur;
    std::optional<QString> paraBirimi;

    // TL hesabı mı (para birimi yok ya da "TRY").
    bool tl() const;
    bool operator==(const KasaHesabi&) const = default;
};

struct GunlukKasa {
    std::vector<KasaHesabi> hesaplar;  // hesap kimliği sırasıyla

    std::optional<KasaHesabi> hesap(std::int64_t id) const;
};

// Vardiyada bir TL nakit hesabının devri.
struct DevirHesabi {
    std::int64_t hesapId = 0;
    QString ad;
    QString acilis;
    QString giris;
    QString cikis;
    QString beklenen;
    bool sunucuBakiyesiVar = false;
};

struct OturumKasasi {
    An baslangic;
    std::vector<DevirHesabi> hesaplar;

    bool hareketVar() const { return !hesaplar.empty(); }
};

}  // namespace lorbek
