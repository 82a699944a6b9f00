#pragma once
// Durum şeridi: kabuğun ekranlarının üstünde bağlantı ve eşitleme durumunu gösteren tam
// genişlikte satır. Türü değişince ekran okuyucuya en çok 30 saniyede bir söyler.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "kesinti/kesinti_servisi.h"
#include "saat.h"

class QLabel;

namespace lorbek {

class KabukSimgeEtiketi;
class TekSatirEtiket;

// Şeridin veri kaynağı: yazma hizmetinin her bildirimini yineler. Kabuk her yazma hizmeti için
// bir tane kurar; önceki hizmetinkini bırakır (yok etmek kaydı kaldırır).
class ServisSeritKaynagi : public Gozlenebilir {
    Q_OBJECT
  public:
    explicit ServisSeritKaynagi(std::shared_ptr<KesintiServisi> servis, QObject* ust = nullptr);

    const std::shared_ptr<KesintiServisi>& servis() const { return servis_; }
    // Hizmetin şimdiki şerit durumu (hizmet yoksa türü yok, metinsiz).
    virtual SeritDurumu durum() const;

  private:
    std::shared_ptr<KesintiServisi> servis_;
};

namespace serit {

// Şeridin durumu.
struct SeritDurumu {
    SeritTuru tur = SeritTuru::yok;  // son görülen tür (şerit ilk gösterilince konur)
    std::optional<An> sonDuyuru;     // şeridin en son canlı bölge olduğu an
    bool canli = false;              // bu kurulumda canlı bölge mi
};

// Söyleme aralığı: son duyurudan bu kadar sonra yeni bir tür değişikliği söylenir.
inline constexpr std::chrono::microseconds kDuyuruAraligi{30000000};

}  // namespace serit

// Şerit ("serit"): türün simgesi ve metin (metin yoksa "Çevrimiçi"). Ekran okuyucuya
// "Bağlantı durumu: " + metin olarak tek düğümdür; yalnız türü değişip son duyurudan beri en
// az 30 sn geçtiyse canlı bölge olur (ve duyurulur). Metnin tek başına değişmesi söylenmez.
// Sıkı biçimde (alçak pencerede kabuğun tek satırlık başlığında) tam genişlikte bir satır
// değil, içeriği kadar bir haptır: metin tek satır, sığmazsa "…" ile kısalır, ilk sözcüğü de
// sığmıyorsa yalnız simge kalır (araç ipucu ve erişilebilir ad tam metindir).
class Serit : public QWidget {
    Q_OBJECT
  public:
    explicit Serit(ServisSeritKaynagi* kaynak, Saat saat = gercekSaat, QWidget* ust = nullptr);

    // Başka bir kaynak: ona bağlanır ve türü yeniden okur.
    void setKaynak(ServisSeritKaynagi* kaynak);
    ServisSeritKaynagi* kaynak() const { return kaynak_.data(); }
    const serit::SeritDurumu& durum() const { return durum_; }
    QString metin() const;
    void setSiki(bool siki);
    bool siki() const { return siki_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void baglan();
    void degisti();
    void kur();
    void paylariKur();
    // Sıkı biçimde ilk sözcüğü sığmayan metin yalnız "…" olurdu: o zaman yalnız simge görünür.
    void kisaMetniSigdir();

    QPointer<ServisSeritKaynagi> kaynak_;
    QMetaObject::Connection baglanti_;
    Saat saat_;
    serit::SeritDurumu durum_;
    SeritTuru cizilen_ = SeritTuru::yok;  // son kurulumda gösterilen tür
    bool gosterildi_ = false;
    bool siki_ = false;
    KabukSimgeEtiketi* simge_;
    QLabel* etiket_;
    TekSatirEtiket* kisaEtiket_;
};

}  // namespace lorbek
