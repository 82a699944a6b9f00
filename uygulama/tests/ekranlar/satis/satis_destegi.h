#pragma once
// Satış ekranlarının test ortamı: geçici hesap klasöründe eşlenmiş bir hesap, sahte hizmetin
// anlık görüntüsü gerçek HTTP üzerinden gerçek SQLCipher şirket veritabanına indirilir; gerçek
// yazma hizmeti, okuma modeli ve yazdırma. Pencere kök gezgindir; ilk sayfası kabuk gibi kurulum
// ve asistan kanalı kapsamlarını taşır, içinde satış ekranı durur. Duyurular kaydedilir, onay
// şeridinin konuşanı sanal zamanda konuşur.
//
// Görüntüde (şirket 1, "ticari", satış noktası modu kapalı, çoklu birim açık):
//   1 Çay 10,00 (adet; barkod 8690001, "Koli" birimi 110,00 barkod 8690002)
//   2 Domates 20,00 (kg; "adet" birimi 5,00)
//   3 Şeker (fiyatsız)
//   4 Termos 100,00
//   5 Simit Susamlı 5,00   6 Simit Sade 4,00   7 Simit Peynirli 6,00
//   8 Buzdolabı 12.000,00
// Hesaplar: 1 Merkez kasa (cash), 2 Ziraat (bank); "pos" türünde hesap yok.
// Cariler: 1 Ahmet Yılmaz.

#include <QSize>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "arayuz/tema.h"
#include "json.h"
#include "kesinti/urun_ozeti.h"
#include "sanal_zaman.h"

class QWidget;

namespace lorbek {
class AsistanKanali;
class Gezgin;
class KesintiKurulumu;
class OdemeEkrani;
class SatisEkrani;
class SepetDurumu;
}  // namespace lorbek

namespace lorbek::test {

class KayitliSeslendirici;

class SatisOrtami {
  public:
    struct Ayar {
        QSize pencere{1366, 768};
        bool paylasimli = false;  // paylaşımlı cihaz, kimse girmemiş
        Tema tema{};              // kök gösterilmeden önce uygulanır (galeri)
    };
    SatisOrtami();
    explicit SatisOrtami(Ayar ayar);
    ~SatisOrtami();

    std::shared_ptr<KesintiKurulumu> kurulum() const;
    std::shared_ptr<SanalZaman> zaman() const;
    Gezgin* gezgin() const;
    SatisEkrani* ekran() const;
    AsistanKanali* kanal() const;
    SepetDurumu* sepet() const;
    KayitliSeslendirici& ses() const;
    UrunOzeti urun(qint64 id) const;

    // Kaydedilen duyurular; temizle() sonrakiler.
    const QStringList& duyurular() const;
    void duyurulariTemizle();
    QString sonDuyuru() const;

    void metaYaz(const QString& anahtar, const std::optional<QString>& deger);
    // Ağ yazıcısı (127.0.0.1:kapı), otomatik yazdırmayla ya da değil.
    void agYazicisi(quint16 kapi, bool otomatik);
    // Giden kuyruğundaki olayların zarfları, cihaz sırasıyla.
    QList<SiraliJson> gidenler() const;

    // Odaktaki alana yazıp Enter (okuyucu gibi).
    void tara(const QString& metin);
    // Arama alanına yazar (Enter'sız) ve olayları işler.
    void aramaYaz(const QString& metin);
    // Üstteki ödeme sayfası; yoksa nullptr.
    OdemeEkrani* odeme() const;
    // Satış ekranından ödeme sayfasını açar.
    OdemeEkrani* odemeyeGec();
    // Sahte hizmete giden gönderimler biter.
    void islerBitsin();

  private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

// Etiketin metni ya da nesne yoksa "<yok>".
QString satisMetni(const QWidget* kok, const QString& anahtar);

}  // namespace lorbek::test
