#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "yazdirma/yazici.h"

class QLabel;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class EtiketliDugme;

// Sonuç görünümünün yazdırma durumu.
struct SonucGorunumuDurumu {
    bool yazdiriliyor = false;              // bir yazdırma sürüyor
    bool yazdirildi = false;                // son yazdırma başarılı
    std::optional<QString> yazdirmaHatasi;  // son başarısız yazdırmanın iletisi
};

// Çevrimdışı saklanan bir kaydın (satış, aidat tahsilatı) formun yerinde gösterilen sonucu: onay
// simgesi, başlık, bilgi satırları, yazdırma satırı ve "yeni" düğmesi, tek kaydırılan sütunda.
// Yazdırma sonucu saklanan kaydı hiç etkilemez: başarısızlıkta yazıcının iletisinden sonra sabit
// bir cümle bunu söyler.
//
// Yazdırma satırı (durum ve düğme) yalnız `yazdirilabilir` doğruyken görünür; her yeniden
// çizimde ve ilk gösterilişte yeniden değerlendirilir. İlk gösterilişte yazdırılabilir ve
// otomatik yazdırma açıksa yazdırma hemen başlar (beklenmez). Otomatik yazdırma ile düğme aynı
// bekçiyi paylaşır: bir görünümde aynı anda tek yazdırma.
class SonucGorunumu : public QWidget {
    Q_OBJECT
  public:
    struct Satir {
        QString metin;   // görünen
        QString okunus;  // ekran okuyucunun okuduğu; boşsa metin
        QString anahtar;
    };
    struct Ayar {
        QString anahtar;           // görünümün kimlik anahtarı
        QString baslik;            // "Satış kaydedildi", "Tahsilat kaydedildi"
        bool baslikCanli = false;  // başlık görünüm gelince okunsun mu
        QList<Satir> satirlar;
        std::function<bool()> yazdirilabilir;
        std::function<bool()> otomatikYazdir;
        std::function<QCoro::Task<YazdirmaSonucu>()> yazdirma;  // hiç hata atmaz
        QString tamamMetni;                                     // "Fiş yazdırıldı."
        QString tamamAnahtari;
        QString hataAnahtari;
        QString hataCumlesi;    // yazıcı iletisinden sonra gelen sabit cümle
        QString yazdirEtiketi;  // "Yazdır", "Makbuzu yazdır"; hata varken "Yeniden dene"
        QString yeniEtiketi;    // "Yeni satış", "Yeni tahsilat"
        QString yeniAnahtari;
        std::function<void()> yeni;
    };

    explicit SonucGorunumu(Ayar ayar, QWidget* ust = nullptr);

    const SonucGorunumuDurumu& durum() const { return durum_; }
    bool yazdirilabilir() const;
    // Saklanan kaydı yazdırır, sonucu gösterir ve duyurur. Sürüyorsa hiçbir şey; görünüm bu
    // arada gittiyse sonuç düşer.
    QCoro::Task<> yazdir();
    // Yazdırma satırını yeniden değerlendirir.
    void yenile();

    EtiketliDugme* yazdirDugmesi() const { return yazdirDugmesi_; }
    EtiketliDugme* yeniDugmesi() const { return yeniDugmesi_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    Ayar ayar_;
    SonucGorunumuDurumu durum_;
    QWidget* yazdirmaSatiri_;
    CanliEtiket* tamam_;
    CanliEtiket* hata_;
    EtiketliDugme* yazdirDugmesi_;
    EtiketliDugme* yeniDugmesi_;
    bool gosterildi_ = false;
};

}  // namespace lorbek
