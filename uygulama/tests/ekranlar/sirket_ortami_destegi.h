#pragma once
// Ekran testlerinin ve galerinin şirketi: geçici hesap klasöründe gerçek SQLCipher veritabanı,
// sahte hizmetle gerçek HTTP üzerinden eşlenmiş bir hesap ve verilen anlık görüntüyle inmiş
// şirket verisi (tests/sahte_servis/ornek_goruntuler.h). Saat sanaldır: 2024-05-01 12:00
// (İstanbul). Hizmete giden her olay olay_denetimi'nden geçer; ortam kapanırken ihlal yoktur.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "arayuz/tema.h"
#include "json.h"
#include "saat.h"

class QWidget;

namespace lorbek {
class KesintiKurulumu;
class Veritabani;
}  // namespace lorbek

namespace lorbek::test {

class EsitlemeUclari;
class SanalZaman;

class SirketOrtami {
  public:
    // paket: şirketin sürümü ("apartman", "kisisel"); sayfalar: anlık görüntü sayfaları.
    SirketOrtami(qint64 sirketId, const QString& paket, QList<SiraliJson> sayfalar);
    ~SirketOrtami();
    SirketOrtami(const SirketOrtami&) = delete;
    SirketOrtami& operator=(const SirketOrtami&) = delete;

    const std::shared_ptr<KesintiKurulumu>& kurulum() const;
    Veritabani& vt() const;
    Saat saat() const;
    SanalZaman& zaman() const;
    EsitlemeUclari& esitleme() const;

    // Şirket veritabanında meta değeri (boşsa siler) ve düz SQL: testlerin veriyi bozması ya da
    // değiştirmesi için.
    void metaYaz(const QString& anahtar, const std::optional<QString>& deger);
    void sql(const QString& ifade);
    // Yazma hizmetinin başlattığı gönderim ve görüntü turları biter.
    void islerBitsin();
    // Hizmetin kabul ettiği olayların (sırasıyla) yükleri ve türleri.
    QList<SiraliJson> gonderilenler(const QString& tur) const;
    // Giden kuyruğuna yazmayı bozar: sonraki her olay yazımı veritabanı hatası fırlatır.
    void yazmayiBoz();
    // Tablodaki satır sayısı (ör. "ek").
    qint64 satirSayisi(const QString& tablo) const;
    // Hesap klasörünün "ekler" klasöründeki dosyalar.
    QStringList ekDosyalari() const;

  private:
    struct Ic;
    std::unique_ptr<Ic> d_;
};

// Ekranın penceresi: ortamın kurulumuyla kurulum kapsamı (yanında yazma engeli) ve uygulanmış
// tema. ekle() ekranı pencereye yerleştirir; goster() gösterir, etkinleştirir, olayları boşaltır.
class SirketPenceresi {
  public:
    explicit SirketPenceresi(SirketOrtami& ortam, const Tema& tema = Tema{},
                             QSize boyut = QSize(1024, 720));
    ~SirketPenceresi();
    QWidget* pencere() const { return pencere_.get(); }
    void ekle(QWidget* ekran);
    void goster();

  private:
    std::unique_ptr<QWidget> pencere_;
};

// Kökün altında bu adı taşıyan takılı (kaldırılmamış) ilk çocuk; yoksa nullptr.
QWidget* bul(const QWidget* kok, const QString& ad);
template <class T>
T* bul(const QWidget* kok, const QString& ad) {
    return qobject_cast<T*>(bul(kok, ad));
}
// Takılı ve köke göre görünür mü.
bool gorunur(const QWidget* kok, const QString& ad);
// Görünen etiketin metni (QLabel ya da düğme; görünmez birleştiriciler olmadan); yoksa ya da
// görünmüyorsa boş.
QString metni(const QWidget* kok, const QString& ad);
// Kökün altındaki her görünen denetimin (düğme, metin alanı, açılır kutu, odak alan kart ya da
// satır) konuşulan adı var ve klavyeyle ulaşılır; uymayan her denetim test hatasıdır. `yer`
// hatada gösterilir.
void denetimlerErisilebilir(const QWidget* kok, const QString& yer);

}  // namespace lorbek::test
