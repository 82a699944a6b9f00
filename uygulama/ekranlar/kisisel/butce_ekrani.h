#pragma once
// Hanenin "butce" hedefi: bu ayın bütçesi. Sınırı olan her gider kategorisi için sınır, harcanan,
// kalan ya da aşım, kullanılan yüzde ve durum; kartlar ya da toplamlı tablo olarak. Sınırlar ve
// harcananlar anlık görüntüden, üstüne bu cihazın henüz yansımamış giderleri eklenir: tahminidir.
// Ekranın girdisi yoktur; kurulum ve yazma hizmeti bildirdikçe yeniden okur.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "ekranlar/kabuk/kurulum_bagi.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "kesinti/butce.h"
#include "saat.h"

class QLabel;
class QVBoxLayout;

namespace lorbek {

class GorunumDugmesi;
class KesintiKurulumu;
class ListeGorunumu;
class Yenileyici;

namespace butce_ekrani {

// Satırın konuşulan metni (kartın erişilebilir adı, tablonun satır adı).
QString okunus(const ButceSatiri& s);
// "Aşıldı", "Uyarı", "Limit içinde".
QString durumMetni(ButceDurumuTuru durum);
// Tablonun sütunları: Kategori, Limit, Harcanan, Kalan, Yüzde.
std::vector<VeriSutunu<ButceSatiri>> sutunlar();

}  // namespace butce_ekrani

// Bir bütçe satırının kartı: ad; eski ayın satırında yalnız "Yeni ay; eşitleme bekleniyor";
// değilse harcanan ve sınır, kalan ya da aşım, yüzde ve durum, yüzde kadar dolu bir çubuk (yüzde
// 100'ü aşınca hata renginde). Tek erişilebilirlik düğümüdür, adı okunus.
class ButceKarti : public QFrame {
    Q_OBJECT
  public:
    explicit ButceKarti(ButceSatiri satir, QWidget* ust = nullptr);
    const ButceSatiri& satir() const { return satir_; }

  private:
    ButceSatiri satir_;
};

// Kartın dolan çubuğu: oran 0..1, aşımda hata renginde.
class ButceCubugu : public QWidget {
    Q_OBJECT
  public:
    ButceCubugu(double oran, bool asim, QWidget* ust = nullptr);
    double oran() const { return oran_; }
    bool asim() const { return asim_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    double oran_;
    bool asim_;
};

class ButceEkrani : public QWidget {
    Q_OBJECT
  public:
    explicit ButceEkrani(QWidget* ust = nullptr, Saat saat = gercekSaat);

    // Hemen yeniden okur ve kurar (kurulum ve yazma hizmeti bildirdikçe bir sonraki turda).
    void yenile();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    void oku();
    QWidget* sayfaKur(bool tablo, GorunumDugmesi* dugme);
    void govdeyiKur();

    Saat saat_;
    Yenileyici* yenileyici_;
    QVBoxLayout* duzen_;
    QPointer<ListeGorunumu> liste_;
    KurulumBagi bag_{yenileyici_};
    bool ilkKurulum_ = false;

    std::vector<ButceSatiri> satirlar_;
    std::optional<QString> veriSaati_;
    bool tabloGorunumu_ = false;
    bool sayfaSatirli_ = false;
    QPointer<QWidget> sayfa_;
    QPointer<QLabel> saatEtiketi_;
    QPointer<QWidget> govde_;
    QPointer<VeriTablosu<ButceSatiri>> tablo_;
};

}  // namespace lorbek
