#pragma once

#include <QString>
#include <cstddef>
#include <exception>
#include <optional>
#include <vector>

#include "hesap/document_calculator.h"

namespace lorbek {

// Okunmuş net belge satırı (LineInput'un Dec hali).
struct OkunmusSatir {
    Dec quantity;
    Dec unitPrice;
    Dec discountAmount;
    Dec vatRate;
    Dec otvRate;
    Dec otvUnitAmount;
    Dec oivRate;
    Dec accommodationRate;
    std::optional<OtvMode> otvMode;
};

// Belge hesabının adımları. Belge iskontosuna bağlı olmayan kısım (satır netleri, dağıtım sırası,
// vergi denetimleri, döküm anahtarları) bir kez hazırlanır; iskonto araması aynı satırları birçok
// adayla hesaplarken yalnız iskontoya bağlı kısmı yeniden yapar.
class BelgeHazirligi {
  public:
    // Satır netleri burada hesaplanır; satır reddi HesapHatasi. Metin satırlar, vergi alanları
    // yalnız gerektiğinde okunsun diye referansla tutulur: nesneden uzun yaşamalı.
    explicit BelgeHazirligi(const std::vector<LineInput>& satirlar);
    explicit BelgeHazirligi(std::vector<OkunmusSatir> satirlar);

    // Fatura altı iskontosunu doğrular, dağıtır ve satırları hesaplar.
    void hesapla(const Dec& belgeIskontosu);

    // Son hesabın sonuçları.
    const Dec& odenecek() const { return odenecek_; }
    bool kdvVar(std::size_t i) const { return i < kdv_.size() && kdv_[i].isPositive(); }
    DocumentTotals belge() const;

  private:
    static void denetle(const OkunmusSatir& o);
    void netEkle(OkunmusSatir o);
    void siraHazirla();
    void vergileriHazirla();

    const std::vector<LineInput>* girdiler_ = nullptr;
    std::vector<OkunmusSatir> satirlar_;
    std::vector<Dec> netler_;
    Dec netToplam_;
    std::vector<std::size_t> kalanSirasi_;

    bool vergilerHazir_ = false;
    std::exception_ptr vergiHatasi_;
    std::vector<Dec> otv_;  // ÖTV birim kipinde matrahtan bağımsızdır
    std::vector<std::size_t> anahtarSirasi_;
    std::vector<QString> anahtarlar_;

    std::vector<Dec> paylar_, matrahlar_, oiv_, konaklama_, kdvMatrahi_, kdv_, satirToplami_,
        satirOtv_;
    Dec odenecek_;
};

}  // namespace lorbek
