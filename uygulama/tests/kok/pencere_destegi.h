#pragma once
// Programın penceresi, testlerde ve galeride: uygulama kökü programın kurucularıyla
// (gercekKurucular) ve gerçek hesap yöneticisi, bellekte güvenli depo, sahte hizmete gerçek HTTP,
// sanal zaman. Web görünümü varken (masaustu) masaüstü kabuğu kurulur (web görünümü düz bir
// yüzeydir, motor yüklenmez) ve uygulama ekranlarına geçilir; yoksa işletme kabuğu tek başına,
// programın web görünümü kullanamadığı makinedeki gibi. Hesap eşlenmiş ve cihaz PIN'li: pencere
// kilit kapısının ardında açılır, kilidi açılır; şirketin verisi kabuğun kendisinin başlattığı
// indirmeyle iner. Yazı ölçeği şirketin erişilebilirlik tercihinden (hizmetin görüntüsünde) gelir
// ya da galerinin teması verilir.

#include <QSize>
#include <QString>
#include <optional>

#include "kok_destegi.h"

namespace lorbek {
class Kabuk;
class MasaustuKabugu;
class SakinKabugu;
class SakinKokBaglantisi;
class SakinOturumu;
}  // namespace lorbek

namespace lorbek::test {

struct PencereOrtami : KokOrtami {
    static constexpr qint64 kSirket = 7;

    struct Ayar {
        QSize pencere{1366, 768};
        // Verilirse (galeri) hep bu tema; yoksa şirketin tercihi ve platformun parlaklığı.
        std::optional<Tema> tema;
        // Şirketin "accessibility" tercihindeki yazı ölçeği (90..200); 0: tercih yok.
        int yaziOlcegi = 0;
        // Web görünümü var: masaüstü kabuğu, uygulama ekranlarında.
        bool masaustu = true;
        QString ad = QStringLiteral("Çağlayan Gıda Ltd. Şti.");
        QString paket = QStringLiteral("ticari");
        // Şirketin görüntüsünün "data" nesnesi; şirket kaydı (ad, paket) ve tercih eklenir.
        SiraliJson veri = SiraliJson::object();
        // Şirketin asistan ayarı açık (kabukta asistan düğmesi).
        bool asistan = false;
    };

    explicit PencereOrtami(Ayar ayar);

    // Dükkânın verisi: on barkodlu ürün (barkod 869000 + sıra, 1..10; KDV %1, fiyat 10,50 ₺'den
    // birer lira artar): Çay, Domates, Beyaz peynir (tam yağlı, 500 g, teneke kutuda), Süt 1 lt,
    // Ekmek, Zeytinyağı (sızma, soğuk sıkım, cam şişe 1 litre), Kaşar peyniri 250 g, Yumurta
    // 10'lu, Tulum peyniri, Pirinç (baldo, 2,5 kg) ("peynir" üç ürüne uyar); cariler Ahmet Usta
    // (1) ve Zeynep Kaya (2); hesaplar Merkez kasa (1, nakit), Ziraat Bankası (2), Kart POS (3);
    // gider kategorileri Kira (10) ve Elektrik (11).
    static constexpr int kUrunSayisi = 10;
    static QString barkod(int i);
    static SiraliJson dukkanVerisi();

    // Kurulu ve tam biçimde işletme kabuğu; yoksa nullptr.
    Kabuk* kabuk() const;
    // Masaüstü kabuğu (web görünümü varken); yoksa nullptr.
    MasaustuKabugu* masaustu() const;
    QWidget* pencere() const { return uyg.get(); }
    // Kabukta hedefi seçer ve yerleşimin oturmasını bekler.
    void git(const QString& hedef);
    // Pencerenin boyu (yerleşim oturana dek).
    void boyut(QSize boyut);
    // Bekleyen olaylar, ertelenen yeniden kurulumlar ve yerleşim.
    void olaylar();

    Ayar ayar;
};

// Sakin hesabının penceresi, programın kurucularıyla: masaüstü kabuğu (sakin seçicisiyle, web
// görünümü düz bir yüzey) ve yerli tarafında sakin kabuğu. Oturum ve kök çağıranındır, pencereden
// uzun yaşar. Kurulan sakin kabuğu `kabuk`a yazılır (uygulama ekranları ilk gösterilince).
MasaustuKabugu* sakinPenceresi(SakinOturumu* oturum, std::shared_ptr<SakinKokBaglantisi> kok,
                               UrlAcici acici, SakinKabugu** kabuk);

}  // namespace lorbek::test
