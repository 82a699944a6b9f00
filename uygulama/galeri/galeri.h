#pragma once
// Ekran galerisi: her ekranın her hâlini dört temada, yüzde 100, 150 ve 200 yazı ölçeğinde,
// 1366x768 ve 1024x600 pencerelerde çizip build/galeri/ altına PNG olarak yazan program. Her
// çekimde yerleşim (sıkışan ya da pencereden taşan denetim, kesik metin) ve karşıtlık
// (metin zemininde 4,5:1, büyük yazıda 3:1; seçili durum komşusundan 3:1) piksellerden ölçülür;
// eşiğin altındaki her şey hata sayılır ve program sıfırdan farklı kodla biter.
//
// Sahne eklemek: kendi klasörünüzün altında (ör. uygulama/galeri/defter/kasa_galeri.cpp) bir
// kaynak dosya açın; merkezde bir listeye dokunmadan kendiliğinden derlenir ve kaydolur:
//
//   #include "galeri/galeri.h"
//
//   GALERI_SAHNESI(kasa_ekrani) {
//       auto* ekran = new KasaEkrani(...);
//       sahne.goster(ekran);                      // temalı, pencere boyunda kök gezgin
//       sahne.bekle([&] { return !ekran->durum()->yukleniyor(); }, "yükleme");
//       sahne.cek("dolu", ekran->liste()->widget());  // ikinci bağımsız değişken: sayfanın tamamı
//       ...                                           // başka bir hâl, yine sahne.cek(...)
//   }
//
// Sahne her tema, ölçek ve pencere için ayrı çağrılır (`sahne.temaSecimi()`, `sahne.olcek()`,
// `sahne.pencere()`); kendi kökünü kuran sahne (ör. sahte hizmetli ortam) `sahne.tema()` ile
// temalar, `sahne.pencere()` boyunu verir ve `sahne.cek(durum, kok, tam)` ile çeker. Adlar
// dosya adına girer: küçük harf, tire ya da alt çizgi.

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "arayuz/tema.h"

class QWidget;

namespace lorbek {
class Gezgin;
}

namespace lorbek::galeri {

struct TemaSecimi {
    QString ad;    // dosya adlarında
    QString json;  // meta "accessibility" biçiminde tercih
};

// Açık, koyu ve iki yüksek karşıtlıklı tema (yüksek açıkta güçlü odak).
const std::vector<TemaSecimi>& temalar();
const std::vector<int>& olcekler();
const std::vector<QSize>& pencereler();

class Sahne;
using SahneIsi = void (*)(Sahne&);

// Sahneyi kaydeder (GALERI_SAHNESI kullanır).
bool sahneKaydet(const char* ad, SahneIsi is);

// Bir sahnenin bir tema, ölçek ve pencerede bir çalışması.
class Sahne {
  public:
    struct Ayar {
        QString sahne;
        TemaSecimi tema;
        int olcek = 100;
        QSize pencere{1366, 768};
    };
    class Ortam;  // çıktı klasörü, seçenekler, hata listesi (galeri.cpp)

    Sahne(Ayar ayar, Ortam& ortam);
    ~Sahne();
    Sahne(const Sahne&) = delete;
    Sahne& operator=(const Sahne&) = delete;

    const TemaSecimi& temaSecimi() const { return ayar_.tema; }
    int olcek() const { return ayar_.olcek; }
    QSize pencere() const { return ayar_.pencere; }
    Tema tema() const;

    // Sahnenin kök gezgini: temalı, pencere boyunda; ilk çağrıda kurulur, sahneyle gider.
    Gezgin* gezgin();
    // Ekranı kök gezginin ilk sayfası yapar, pencereyi gösterir ve etkinleştirir.
    void goster(QWidget* ekran);
    // Olayları işleterek koşul tutana dek bekler (en çok 10 s); tutmazsa hata yazar, false.
    bool bekle(const std::function<bool()>& kosul, const QString& ne = {});
    // Bekleyen olayları ve silmeleri işler.
    void olaylar();

    // Kök gezginin penceresinin bu hâlini çeker: PNG yazar ve denetler. `tam` verilirse
    // (kaydırılan sayfanın içeriği) onun tamamı da yazılır.
    void cek(const QString& durum, QWidget* tam = nullptr);
    // Kendi kökünü kuran sahneler için: `kok` penceresi çekilir.
    void cek(const QString& durum, QWidget* kok, QWidget* tam);

    // Sahnenin kendi denetimlerinin hatası.
    void hata(const QString& metin);

  private:
    QString dosyaAdi(const QString& durum, const QString& ek = {}) const;

    Ayar ayar_;
    Ortam& ortam_;
    std::unique_ptr<Gezgin> gezgin_;
    QStringList cekilenler_;
};

}  // namespace lorbek::galeri

#define GALERI_SAHNESI(ad)                                          \
    static void galeriSahnesi_##ad(::lorbek::galeri::Sahne& sahne); \
    [[maybe_unused]] static const bool galeriKaydi_##ad =           \
        ::lorbek::galeri::sahneKaydet(#ad, &galeriSahnesi_##ad);    \
    static void galeriSahnesi_##ad([[maybe_unused]] ::lorbek::galeri::Sahne& sahne)
