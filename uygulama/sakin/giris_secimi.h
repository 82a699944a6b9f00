#pragma once
// Giriş seçimi: ne eşlenmiş ne sakin olarak girilmiş bir hesabın ilk ekranı. Cihazı bir işletme
// (ya da site yönetimi) mi yoksa bir sakin mi kullanacak diye sorar, seçilen girişi yerinde
// gösterir; her giriş seçime dönebilir. Seçim yalnız bellekte durur: yeni bir örnek (başka hesap,
// yeniden başlatma) seçimden başlar.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "arayuz/simgeler.h"
#include "sakin/sakin_liste_satiri.h"

namespace lorbek {

class AnahtarliKutu;
class GirisSecimi;

enum class Secim { isletme, sakin };

// Bir seçim kartı: simge, başlığın altında açıklama, sonda ok. Bütün kart tek düğmedir; ekran
// okuyucu "başlık. açıklama" okur. En az 72 yüksek.
class SecimKarti : public SakinListeSatiri {
    Q_OBJECT
  public:
    static constexpr int kEnAzYukseklik = 72;
    SecimKarti(Simge simge, const QString& baslik, const QString& aciklama,
               std::function<void()> is, QWidget* ust = nullptr);
};

class GirisSecimiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    explicit GirisSecimiDurumu(GirisSecimi* ekran);

    const std::optional<Secim>& secim() const { return secim_; }
    // Seçimi koyar; ekran yeniden kurulur.
    void sec(std::optional<Secim> secim);
    // Seçim ekranı (kartlar ve, vazgeçme işi verildiyse, vazgeç düğmesi).
    QWidget* secimEkrani();

  private:
    GirisSecimi* ekran_;
    std::optional<Secim> secim_;
    // Geri dönülünce odak bırakılan kartın üstünde olsun.
    std::optional<Secim> onceki_;
};

class GirisSecimi : public QWidget {
    Q_OBJECT
  public:
    // Geri işini alıp girişi kuran iş; geri işi seçime döndürür.
    using Kurucu = std::function<QWidget*(std::function<void()> geri)>;

    // `vazgec` yalnız dönülecek başka bir hesap varken verilir.
    GirisSecimi(Kurucu isletme, Kurucu sakin, std::function<void()> vazgec = {},
                QWidget* ust = nullptr);

    GirisSecimiDurumu* durum() const { return durum_; }
    const std::function<void()>& vazgec() const { return vazgec_; }
    // Şu an gösterilen alt ağaç ("giris-secimi", "giris-isletme", "giris-sakin").
    QWidget* icerik() const;

  private:
    QWidget* kur(const QString& anahtar);

    Kurucu isletme_;
    Kurucu sakin_;
    std::function<void()> vazgec_;
    GirisSecimiDurumu* durum_;
    AnahtarliKutu* kutu_;
};

}  // namespace lorbek
