#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "hesap/dec.h"

namespace lorbek {

// Sözcük listesinden okunan bir sayı: değeri ve kullandığı sözcük sayısı (en az 1).
struct SayiOkumasi {
    Dec deger;
    int sozcukSayisi = 0;
};

// Sözcük listesinden okunan bir tutar. Sınır aşılınca tutar boştur; değilse para metnidir
// ("1250.50": iki ondalık, nokta, gruplama yok).
struct TutarOkumasi {
    bool sinirAsildi = false;
    int sozcukSayisi = 0;
    std::optional<QString> tutar;
};

// Rakamla ya da Türkçe sayı sözcükleriyle (ayrı ya da bitişik: "iki yüz elli", "ikiyüzelli")
// yazılmış sayı ve tutarları, sozcukler() listesinde verilen konumdan okur. Kayan nokta yoktur.
class SayiOkuma {
  public:
    SayiOkuma() = delete;

    // Rakam biçimi, "yarım" ya da bir veya birkaç bitişik sayı sözcüğü.
    static bool sayiMi(QStringView sozcuk);
    // Sözcüğü oluşturan sayı sözcükleri (soldan, en uzun önce); ayrılamıyorsa boş.
    static std::optional<QStringList> bitisikBol(QStringView sozcuk);
    // Rakam biçiminin değeri: "." binlik, "," ondalık; tek başına ikisi de ondalık olabilir.
    static std::optional<Dec> rakamCoz(QStringView sozcuk);
    static std::optional<SayiOkumasi> oku(const QStringList& sozcukler, qsizetype konum);
    static std::optional<TutarOkumasi> tutarOku(const QStringList& sozcukler, qsizetype konum);
    // Konumdaki lira sözcüğünün kapladığı sözcük sayısı: 0, 1 ya da 2 ("türk lirası").
    static int liraSozcugu(const QStringList& sozcukler, qsizetype konum);
    // Miktarın kısa rakam metni: sondaki sıfırlar ve nokta atılır (2.500 → "2.5", 3.000 → "3").
    static QString miktarMetni(const Dec& deger);
    // Bir komutun taşıyabileceği en büyük tutar: 9999999.99.
    static const Dec& enCokTutar();
};

}  // namespace lorbek
