#pragma once
// Satış ekranının ürün arama alanı: kasiyer ürün adını yazar ya da okuyucudan (veya klavyeden)
// bir barkod gelir, ardından Enter. Yazdıkça alanın altında en çok sekiz eşleşme listelenir;
// Enter'da hemen karar verilir: tam barkod ya da tek eşleşme satış ekranına verilir, birden çok
// eşleşme tıklanmak üzere listede kalır, eşleşme yoksa bildirilir. Arama yalnız okuma modelini
// okur, sepete dokunmaz. Her aramadan sonra odak alanda kalır: okuyucu hemen yeniden kullanılır.

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/ortak/en_yeni_okuma.h"
#include "kesinti/urun_ozeti.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class KesintiOkuma;

// Aramanın satış ekranına verdiği seçim: birim yalnız ürün bir ek biriminin barkoduyla
// bulunduysa.
struct UrunSecimi {
    UrunOzeti urun;
    std::optional<QString> birim;
};

// Okuma modeli her kullanımda istenir (satış ekranı kurulum kapsamından verir); yoksa boş.
using OkumaIslevi = std::function<std::shared_ptr<KesintiOkuma>()>;

// "Fiyat yok, elle girilecek".
extern const QString kFiyatYokElle;
extern const QString kUrunBulunamadi;  // "Ürün bulunamadı"

// Bir aramanın sonucu: eşleşmeler ve satırlarının kart fiyatları (brüt, birimsiz ve listesiz;
// çözülmezse yok), aynı sırayla.
struct UrunAramaSonucu {
    std::vector<UrunOzeti> urunler;
    std::vector<std::optional<QString>> fiyatlar;
};

// Yazdıkça arama. Maliyeti ürün sayısıyla büyüyen arama (adların sırayla yürünmesi: kısa anahtar
// ya da kullanılamayan ad indeksi) GUI iş parçacığında değil, bir iş parçacığında yürür; öbürü
// (indeksli ad araması, barkod) hemen. En yeni tuş kazanır (EnYeniOkuma): yeni bir tuş yürüyen
// eski aramayı keser, sıradakini düşürür; eski bir aramanın sonucu yeninin üstüne yazılmaz.
//
// Enter bir karardır, tuş değildir: sonrasında gelen tuş onu düşürmez. Kararın araması basıldığı
// metinle sonuna dek yürür ve karar verilir (ürün eklenir, "Ürün bulunamadı" ya da birden çok
// eşleşmede liste); yeni metin kendi aramasıyla, kararın ardından aranır. Enter'dan sonra
// yazılmaya devam edildiyse alan yazılanın kalır: çok eşleşmeli kararın metni ve listesi yazılan
// tuşları silmez. Kararlar sırayla verilir.
//
// Alanın altındaki satır: şimdiki metnin biten aramasında eşleşme yoksa "Ürün bulunamadı", okuma
// başarısızsa hata renginde iletisi. Sonraki tuşla (ve bulunamadiyiKaldir ile) gider; aranırken ve
// eşleşmeler varken yoktur.
class UrunAramaDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static constexpr int kSinir = 8;

    // kontrol: aramanın metin alanı (metni ve odağı). Durum onun çocuğu olur. calistirici
    // verilmezse iş havuzdaki bir iş parçacığında yürür.
    UrunAramaDurumu(QLineEdit* kontrol, OkumaIslevi okuma,
                    std::function<void(const UrunSecimi&)> onSecildi,
                    std::function<void(const QString&)> bulunamadi,
                    OkumaCalistirici calistirici = {});
    ~UrunAramaDurumu() override;

    QLineEdit* kontrol() const { return kontrol_; }
    const std::vector<UrunOzeti>& sonuclar() const { return sonuc_.urunler; }
    // Sonuçların kart fiyatları, sonuclar() ile aynı sırada.
    const std::vector<std::optional<QString>>& fiyatlar() const { return sonuc_.fiyatlar; }
    std::shared_ptr<KesintiOkuma> okuma() const;
    // Alanın altındaki satırın metni (şimdiki metne ait değilse boş) ve hata mı.
    QString durumSatiri() const;
    bool durumHatasi() const;

    // Metin değişti: sonuçlar şimdiki metnin eşleşmeleri olur (yürüyen aramada sonuç gelince).
    void degisti();
    // Enter: barkod, tek eşleşme, hiç eşleşme ya da liste (yürüyen aramada sonuç gelince).
    void gonder();
    // Listeden seçim.
    void sec(const UrunOzeti& urun);
    // Alanın altındaki "Ürün bulunamadı" (ya da okuma hatası) kalkar: ekranın daha yeni bir iletisi
    // (sepete eklenen satır) onu eskitti.
    void bulunamadiyiKaldir();
    // Sonucu henüz gelmemiş bir arama ya da karar var mı.
    bool ariyor() const { return okuma_.okuyor(); }
    // Yürüyen ve sıradaki aramalar bitene dek.
    QCoro::Task<> sessizlik() const { return okuma_.sessizlik(); }

  signals:
    // Kullanıcı metni değiştirdi (her arama isteğinde).
    void yazildi();
    // Bir aramanın sonucu alanın altına kondu: eşleşmeler (true) ya da "Ürün bulunamadı" veya okuma
    // hatası (false).
    void sonucGosterildi(bool eslesmeVar);

  private:
    // Enter'ın sonucu: barkodla bulunan ürün ya da adın eşleşmeleri.
    struct Karar {
        std::optional<UrunSecimi> barkodlu;
        UrunAramaSonucu eslesenler;
    };
    struct AltSatir {
        QString metin;  // hangi metnin aramasına ait
        QString ileti;
        bool hata = false;
    };
    // Ad araması ve satırların fiyatları (tek bağlamla); iş parçacığında da GUI'de de.
    static UrunAramaSonucu ara(KesintiOkuma& okuma, const QString& metin, const QString& gun);
    static Karar kararOku(KesintiOkuma& okuma, const QString& metin, const QString& gun);
    // GUI iş parçacığında okur; başarısızsa (kapanmış veritabanı dışında) raporlar, alanın altına
    // hatayı koyar ve false döner.
    template <class F>
    bool dene(F&& is);
    void sonucKoy(const QString& metin, UrunAramaSonucu sonuc);
    void hataKoy(const QString& metin, const QString& ileti);
    void kararVer(const QString& metin, Karar karar);
    void sonuclariKoy(UrunAramaSonucu sonuc);

    QLineEdit* kontrol_;
    OkumaIslevi okumaIslevi_;
    std::function<void(const UrunSecimi&)> onSecildi_;
    std::function<void(const QString&)> bulunamadi_;
    UrunAramaSonucu sonuc_;
    std::optional<AltSatir> altSatir_;
    // Son duyurulan okuma hatası: bozuk veri her tuşta yeniden duyurulmaz.
    std::optional<QString> duyurulanHata_;
    EnYeniOkuma okuma_{"ürün arama", true};
};

namespace urun_arama {

// Bir eşleşme satırı: ürünün adı ve sonunda kalın fiyatı (kart fiyatı: birimsiz, listesiz) ya da
// "Fiyat yok, elle girilecek". Erişilebilirlik için tek düğme, en az 48 yüksekliğinde.
class UrunSatiri : public QAbstractButton {
    Q_OBJECT
  public:
    // fiyat: kart fiyatı (brüt); yoksa "Fiyat yok, elle girilecek".
    UrunSatiri(const UrunOzeti& urun, const std::optional<QString>& fiyat,
               std::function<void()> dokunuldu, QWidget* ust = nullptr);

    const UrunOzeti& urun() const { return urun_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    UrunOzeti urun_;
    QLabel* ad_;
    QLabel* fiyat_;
};

}  // namespace urun_arama

// Arama sütunu: "Ürün adı ya da barkod" alanı (kimlik "urun-arama", önde arama simgesi, ekran
// açılınca odakta) ve sonuçlar varsa altında içeriği kadar, en çok 280 yüksekliğinde kayan liste;
// listenin yerinde durum satırı (kimlik "urun-arama-yok": "Ürün bulunamadı" ya da okuma hatası).
class UrunArama : public QWidget {
    Q_OBJECT
  public:
    UrunArama(OkumaIslevi okuma, std::function<void(const UrunSecimi&)> onSecildi,
              std::function<void(const QString&)> bulunamadi, QWidget* ust = nullptr);

    UrunAramaDurumu* durum() const { return durum_; }
    QLineEdit* alan() const { return alan_; }
    QList<urun_arama::UrunSatiri*> satirlar() const;
    // Sonuç listesine verilebilecek `sinir` yüksekliğinin satır sınırına inmiş hâli: yalnız bütün
    // satırlar görünür (yarısı kesik satır kalmaz); ilk satır sığmıyorsa onun boyu (en az bir
    // sonuç bütün görünür).
    int satirSinirinda(int sinir) const;
    // İlk `n` sonuç satırının (aralarıyla) boyu; daha az sonuç varsa hepsininki.
    int ilkSatirlarBoyu(int n) const;

  private:
    void listeyiKur();
    // Durum satırını şimdiki metne göre günceller (tuşla hemen gider).
    void satiriKur();

    QLineEdit* alan_;
    UrunAramaDurumu* durum_;
    CanliEtiket* bulunamadi_;  // durum satırı
    QScrollArea* liste_;
    QWidget* listeIci_;
    QVBoxLayout* listeDuzeni_;
};

}  // namespace lorbek
