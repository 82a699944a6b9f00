#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "hesap/document_calculator.h"
#include "hesap/pos_cart_math.h"

namespace lorbek {

// Bir satışın iki yüzü: kasanın brüt toplamları ve ona uydurulmuş net belge toplamları.
struct SatisOzeti {
    SepetToplami sepet;
    DocumentTotals belge;

    // Ödeme parçalarını sepet toplamına karşı hesaplar.
    OdemeDurumu odemeDurumu(const std::vector<Odeme>& parcalar) const;
};

struct BelgeSatirlari {
    std::vector<LineInput> satirlar;
    QString ilkIskonto;
    // KDV oranı ve net tutarı sıfırdan büyük satırların sırası.
    std::vector<std::size_t> kdvliSatirlar;
};

// Brüt sepet satırlarından net belge satırları kurar ve belge iskontosunu, ödenecek toplam sepet
// toplamından KDV'li satır başına en çok bir kuruş sapacak biçimde kuruş kuruş arar.
class PosDocumentBuilder {
  public:
    static BelgeSatirlari lines(const std::vector<SepetSatiri>& satirlar,
                                const SepetToplami& toplamlar, const Dec& brutBelgeIskontosu,
                                bool muaf);
    static std::optional<QString> fit(const std::vector<LineInput>& satirlar, const Dec& ilkIskonto,
                                      const Dec& sepetToplami,
                                      const std::vector<std::size_t>& kdvliSatirlar);
    static DocumentTotals onizleme(const std::vector<LineInput>& satirlar,
                                   const Dec& belgeIskontosu);
    // 0, −1, +1, −2, +2, …, −25, +25 kuruş.
    static const std::vector<int>& offsets();
};

// Sepetten satış özeti; reddi HesapHatasi.
SatisOzeti satisOzeti(const std::vector<SepetSatiri>& satirlar,
                      const IskontoHaritasi& satisIskontosu, bool muaf, bool tumuNakit,
                      const QString& yuvarlamaAdimi);

}  // namespace lorbek
