#pragma once
// Aidat kayıtları: bağımsız bölümler, sakinler, açık borçlar ve borç durumu.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace lorbek {

// Bir bağımsız bölümün özeti.
struct BolumOzeti {
    std::int64_t id = 0;
    QString etiket;
    std::optional<QString> blok;
    std::optional<QString> tur;
    QString acik;     // açık aidat toplamı
    QString geciken;  // gecikmiş toplam
    QString kalan;    // cihaz tahsilatlarından sonra kalan, sıfırın altına inmez
    std::optional<QString> enEskiVade;
    std::optional<QString> sonOdeme;
    QStringList malikler;  // bugün etkin malikler, başlangıç sırasıyla
    QStringList sakinler;  // bugün etkin öteki sakinler

    // Etiketten bölüm numarası.
    QString no() const;
    // Türün Türkçe adı.
    QString turAdi() const;
    // "Malikler / Sakinler".
    QString malikSakin() const;
};

// Bir bölümün sakini.
struct SakinOzeti {
    std::int64_t cariId = 0;
    QString ad;
    QString rol;
    bool bugunEtkin = false;

    bool malik() const { return rol == u"malik"; }
};

// Açık bir borç satırı.
struct AcikBorc {
    QString borcluAdi;
    QString aciklama;
    QString acikTutar;
    std::optional<QString> vade;
};

// Bir bölümün durumu.
struct BolumDurumu {
    BolumOzeti ozet;
    std::vector<SakinOzeti> sakinler;
    std::vector<AcikBorc> acikBorclar;
    QString gecikenToplam;
    QString kalanToplam;
    std::optional<QString> aidatSaati;
    bool kisaltilmis = false;
};

// Borç durumu tablosunun bir satırı.
struct BorcDurumuSatiri {
    std::int64_t bolumId = 0;
    QString bolumEtiketi;
    QString borcluAdi;
    QString acik;
    QString tahsilEdilen;  // cihazda tahsil edilen
    QString kalan;
    QString geciken;
};

}  // namespace lorbek
