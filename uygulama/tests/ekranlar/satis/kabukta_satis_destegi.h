#pragma once
// Kabuğun içinde satış ekranı: gerçek işletme kabuğu, gerçek kurulum kökü ve sahte hizmetin on
// ürünlük şirketi (KabukOrtami gibi, tek ürünlü görüntü yerine); kabuk satış hedefinde açılır.
// Okutma, kasiyerin yaptığı gibi arama alanına yazıp Enter'dır. Testler ve galeri kullanır.
//
// Ürünler (barkod 869000 + sıra, 1..10; KDV %1, fiyat 10,50 ₺'den birer lira artar):
//   Çay, Domates, Beyaz peynir (tam yağlı, 500 g, teneke kutuda), Süt 1 lt, Ekmek,
//   Zeytinyağı (sızma, soğuk sıkım, cam şişe 1 litre), Kaşar peyniri 250 g, Yumurta 10'lu,
//   Tulum peyniri, Pirinç (baldo, 2,5 kg). "peynir" üç ürüne uyar.

#include <QSize>
#include <QString>

#include "../isletme/kabuk_destegi.h"
#include "arayuz/tema.h"

class QLineEdit;

namespace lorbek {
class SatisEkrani;
class SepetDurumu;
}  // namespace lorbek

namespace lorbek::test {

struct KabuktaSatisOrtami {
    KabukOrtami o;
    SatisEkrani* ekran = nullptr;

    KabuktaSatisOrtami(QSize pencere, const Tema& tema);

    static constexpr int kUrunSayisi = 10;
    // i. ürünün (0'dan) barkodu.
    static QString barkod(int i);

    QLineEdit* arama() const;
    SepetDurumu& sepet() const;
    // Arama alanına yazıp Enter; arama ve ekranın yenilemesi bitene dek bekler.
    void tara(const QString& metin);
    // Arama alanına yazar (Enter'sız) ve sonuçlar gelene dek bekler.
    void aramaYaz(const QString& metin);
    void aramaBitsin();
};

}  // namespace lorbek::test
