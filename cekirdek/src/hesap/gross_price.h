#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <type_traits>

#include "hesap/dec.h"
#include "json.h"

namespace lorbek {

// Özel tüketim vergisinin türü: nete oran ya da miktar başına sabit tutar.
enum class OtvMode { rate, unit };

QString otvModeAdi(OtvMode kip);
// "rate" ya da "unit"; başka ad ArgumanHatasi.
OtvMode otvModeAdindan(const QString& ad);

// Düz ondalık sayı mı: sayı türündeki değerler her zaman; metin ise isteğe bağlı işaret, en az bir
// rakam ve en çok bir nokta, çevresinde boşluk olabilir. Üs, virgül ve gruplama sayı değildir.
bool sayiMi(QStringView metin);
bool sayiMi(const QString& metin);
bool sayiMi(const char* metin);
bool sayiMi(const Json& deger);
bool sayiMi(const SiraliJson& deger);
inline bool sayiMi(const Dec&) {
    return true;
}
inline bool sayiMi(bool) {
    return false;
}
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) constexpr bool sayiMi(T) {
    return true;
}

// Bir fiyat satırının KDV dışındaki vergileri; oranlar kesir ("0.01" %1), hepsi ondalık metin.
struct DigerVergiler {
    std::optional<OtvMode> otvMode;
    QString otvRate = QStringLiteral("0");
    QString otvUnitAmount = QStringLiteral("0");
    QString oivRate = QStringLiteral("0");
    QString accommodationRate = QStringLiteral("0");

    // Vergisiz satırlar ve muaf satış için: ÖTV yok, bütün değerler "0".
    static const DigerVergiler& yok();
    // "otvMode" yok ya da null: ÖTV yok; bilinmeyen ad ArgumanHatasi. Diğer anahtarların metin
    // biçimi alınır, yoksa "0". null harita boş harita sayılır.
    static DigerVergiler fromJson(const Json& harita);
    static DigerVergiler fromJson(const SiraliJson& harita);

    bool operator==(const DigerVergiler&) const = default;
};

// DigerVergiler'in okunmuş hali; sayı olmayan alanlar sıfır okunur.
struct Vergi {
    std::optional<OtvMode> otvMode;
    Dec otvRate;
    Dec otvUnitAmount;
    Dec oivRate;
    Dec accommodationRate;

    static Vergi oku(const DigerVergiler& v);
};

// Net birim fiyattan brüt: toplam, net ve vergi (toplam − net), hepsi para metni.
struct FiyatDokumu {
    QString toplam;
    QString net;
    QString vergi;
};

// Brüt fiyattan, vergileri ayrı ayrı kuruşa yuvarlanınca aynı brütü en yakın veren net tutarı arar;
// fiyat çözümü için netten brüte de gider.
class GrossPrice {
  public:
    // Miktar kuralı: sayı olmayan ya da sıfırdan büyük olmayan miktar 1 sayılır.
    static Dec quantity(const QString& miktar);
    static Dec quantity(const char* miktar);
    static Dec quantity(const Dec& miktar);
    static Dec quantity(long long miktar);
    static Dec quantity(const Json& miktar);
    static Dec quantity(const SiraliJson& miktar);

    // Net satır tutarı u için vergilerle birlikte satır toplamı. Konaklama vergisi KDV matrahına
    // girmez; ÖTV ve ÖİV girer.
    static Dec lineTotal(const Dec& u, const Dec& q, const Dec& kdvOrani, const Vergi& vergi);

    // Brüt satır tutarının net karşılığı (para metni).
    template <class M>
    static QString netSubtotal(const Dec& brut, const Dec& kdvOrani, const M& miktar,
                               const DigerVergiler& vergiler) {
        return Dec::money(netSubtotalDec(brut, kdvOrani, quantity(miktar), Vergi::oku(vergiler)));
    }

    // Brüt birim fiyatın net birim karşılığı, 4 ondalıklı metin.
    template <class M>
    static QString net(const Dec& birimBrut, const Dec& kdvOrani, const M& miktar,
                       const DigerVergiler& vergiler) {
        return netDec(birimBrut, kdvOrani, quantity(miktar), Vergi::oku(vergiler)).toString();
    }

    static FiyatDokumu breakdown(const Dec& netBirimFiyat, const Dec& kdvOrani,
                                 const DigerVergiler& vergiler);

    // Okunmuş girdilerle aynı hesaplar; q miktar kuralından geçmiş olmalı.
    static Dec netSubtotalDec(const Dec& brut, const Dec& kdvOrani, const Dec& q,
                              const Vergi& vergi);
    static Dec netDec(const Dec& birimBrut, const Dec& kdvOrani, const Dec& q, const Vergi& vergi);
};

}  // namespace lorbek
