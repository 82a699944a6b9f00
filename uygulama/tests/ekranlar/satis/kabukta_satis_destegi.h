#pragma once
// Programın penceresinde satış ekranı: uygulama kökü programın kurucularıyla (PencereOrtami),
// web görünümü varken masaüstü kabuğu uygulama ekranlarında, içinde gerçek işletme kabuğu, gerçek
// kurulum kökü ve sahte hizmetin on ürünlük dükkânı (PencereOrtami::dukkanVerisi); kabuk satış
// hedefinde açılır. Okutma, kasiyerin yaptığı gibi arama alanına yazıp Enter'dır. Testler ve
// galeri kullanır.

#include <QSize>
#include <QString>
#include <memory>

#include "../../kok/pencere_destegi.h"
#include "arayuz/tema.h"

class QLineEdit;

namespace lorbek {
class Gezgin;
class KesintiKurulumu;
class SatisEkrani;
class SepetDurumu;
}  // namespace lorbek

namespace lorbek::test {

struct KabuktaSatisOrtami {
    PencereOrtami o;
    SatisEkrani* ekran = nullptr;

    // `tema` verilmezse yazı ölçeği şirketin tercihinden (`yaziOlcegi`, 0: tercih yok).
    KabuktaSatisOrtami(QSize pencere, std::optional<Tema> tema, int yaziOlcegi = 0,
                       bool masaustu = true);

    static constexpr int kUrunSayisi = PencereOrtami::kUrunSayisi;
    // i. ürünün (0'dan) barkodu.
    static QString barkod(int i) { return PencereOrtami::barkod(i); }

    Kabuk* kabuk() const { return o.kabuk(); }
    const std::shared_ptr<KesintiKurulumu>& kurulum() const { return o.d().kurulum; }
    // Kök gezgin: diyaloglar ve sayfalar onda açılır.
    Gezgin* gezgin() const;
    QLineEdit* arama() const;
    SepetDurumu& sepet() const;
    // Arama alanına yazıp Enter; arama ve ekranın yenilemesi bitene dek bekler.
    void tara(const QString& metin);
    // Arama alanına yazar (Enter'sız) ve sonuçlar gelene dek bekler.
    void aramaYaz(const QString& metin);
    void aramaBitsin();
};

}  // namespace lorbek::test
