#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "veri/meta_erisimi.h"

namespace lorbek {

// Görünüm düğmesi: tablo gösterilirken kart listesi simgesi ve "Kart görünümüne geç", kartlar
// gösterilirken tablo simgesi ve "Tablo görünümüne geç". Erişilebilir düğüm: "Tablo görünümü"
// adlı, tablo gösterilirken açık bir aç/kapa düğmesi. En az 48x48; simge ve en küçük boy yazı
// ölçeğiyle büyür.
class GorunumDugmesi : public QToolButton {
    Q_OBJECT
  public:
    GorunumDugmesi(bool tablo, std::function<void()> basinca, QWidget* ust = nullptr);
    bool tablo() const { return tablo_; }

  private:
    bool tablo_;
};

// Başlık ve görünüm düğmesi tek satırda: başlık düğmenin bıraktığı genişliği alır.
class BaslikVeGorunum : public QWidget {
    Q_OBJECT
  public:
    BaslikVeGorunum(QWidget* baslik, GorunumDugmesi* dugme, QWidget* ust = nullptr);
};

// Listenin seçimi: ekranda yapılan değişiklik ya da saklanan değer ya da pencere genişliği.
class ListeGorunumuDurumu {
  public:
    // Bu ekranda kullanıcının seçimi; değiştirene dek boş.
    std::optional<bool> tablo;

    // Saklanan "tablo"/"kart"; başka değer, okuma hatası ya da yokluk: pencere 600'den darsa
    // tablo, değilse kartlar.
    static bool oku(const MetaOku& metaOku, const QString& ad, int pencereGenisligi);
    // Gösterilecek görünüm.
    bool gosterilen(const MetaOku& metaOku, const QString& ad, int pencereGenisligi) const;
    // Seçimi çevirir, saklar (yazma hatası yok sayılır) ve yeni seçimi döndürür.
    bool degistir(const MetaOku& metaOku, const MetaYaz& metaYaz, const QString& ad,
                  int pencereGenisligi);
};

// Bir listenin kart ya da tablo görünümü. Kurucu, görünüm her değiştiğinde (ilk gösteriliş,
// düğme, liste adının değişmesi, seçim yokken pencerenin 600 sınırını geçmesi, yenile) içeriği
// yeniden kurar ve görünüm düğmesini kendi başlık satırına yerleştirir. Veri değişince ekran
// içeriğini yerinde günceller (tablonun sıralaması ve kayması korunur).
class ListeGorunumu : public QWidget {
    Q_OBJECT
  public:
    using Kurucu = std::function<QWidget*(QWidget* baglam, bool tablo, GorunumDugmesi* dugme)>;
    static constexpr int kDarSinir = 600;

    ListeGorunumu(MetaOku metaOku, MetaYaz metaYaz, const QString& ad, Kurucu kurucu,
                  QWidget* ust = nullptr);

    // Meta anahtarı: "liste_gorunumu." + ad.
    static QString anahtar(const QString& ad);

    const QString& ad() const { return ad_; }
    // Başka ad: bu ekrandaki seçim düşer, yeni listenin kendi seçimi gösterilir.
    void setAd(const QString& ad);
    bool tablo() const { return gosterilen_.value_or(false); }
    QWidget* icerik() const { return icerik_.data(); }
    // Görünümü yeniden değerlendirir ve içeriği yeniden kurar.
    void yenile();
    // Düğmenin işi.
    void degistir();

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    int pencereGenisligi() const;
    void kur(bool zorla);

    MetaOku metaOku_;
    MetaYaz metaYaz_;
    QString ad_;
    Kurucu kurucu_;
    ListeGorunumuDurumu durum_;
    std::optional<bool> gosterilen_;
    QPointer<QWidget> icerik_;
    QPointer<QWidget> izlenenPencere_;
};

}  // namespace lorbek
