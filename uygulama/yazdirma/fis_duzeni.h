#pragma once
// Fişin tek yerleşimi: termal (ESC/POS) ve PDF yazıcısının çizdiği öğeler, sırasıyla. Hangi
// bilginin hangi sırayla ve hangi biçimde basılacağına burada bir kez karar verilir; iki yazıcı
// yalnız öğeleri kendi ortamlarında çizer.

#include <QString>
#include <vector>

#include "belge/fis_belgesi.h"

namespace lorbek {

struct FisOgesi {
    enum class Tur {
        ortali,    // ortalanmış metin; sığmayan yerde kırılır
        duz,       // sola yaslı metin; kırılır
        etiketli,  // etiket ve metin değeri: termalde "etiket: değer" düz metni, PDF'te satır
        satir,     // etiket solda, değer (tutar, numara, tarih) sağ kenarda
        ayirici,   // yatay çizgi
        bosluk,    // PDF'te `nokta` kadar boşluk; termalde `bosSatir` ise bir boş satır
    };

    Tur tur = Tur::duz;
    QString sol;  // metin ya da etiket
    QString sag;  // satir ve etiketli öğenin değeri
    bool kalin = false;
    bool kirilmaz = false;  // termalde satır genişliğinde kırılmaz (telefon)
    double nokta = 0;
    bool bosSatir = false;

    bool operator==(const FisOgesi&) const = default;
};

// Belgenin öğeleri; tutarlar gösterim biçiminde ("1.234,56"). Okunamayan tutar BicimHatasi.
std::vector<FisOgesi> fisDuzeni(const FisBelgesi& belge);

}  // namespace lorbek
