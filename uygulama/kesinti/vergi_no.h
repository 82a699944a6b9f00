#pragma once

#include <QString>

namespace lorbek {

// Vergi kimlik numarası (VKN, 10 hane) ve T.C. kimlik numarası (TCKN, 11 hane) denetim
// haneleri. Metin olduğu gibi sınanır: çevresindeki boşluk da numarayı geçersiz kılar.
class VergiNo {
  public:
    VergiNo() = delete;

    // Geçerli bir VKN ya da geçerli bir TCKN.
    static bool gecerliKimlik(const QString& metin);
    static bool vknGecerli(const QString& metin);
    static bool tcknGecerli(const QString& metin);
};

}  // namespace lorbek
