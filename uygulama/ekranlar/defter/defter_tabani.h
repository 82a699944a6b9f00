#pragma once
// Defter ekranlarının ortak tabanı ve küçük parçaları. Taban, üstündeki kurulum kapsamını
// bulur; kapsam, açık kurulum kökü ya da kökün yazma hizmeti bildirince ekranın `kur` işini
// bir sonraki turda bir kez çalıştırır. Okumalar her kurulumda taze yapılır, ekran veri
// saklamaz. Maliyeti veriyle büyüyen okuma (özet, günlük kasa, Listeler) `arkadaOku` ile bir iş
// parçacığında yürür; sayfa sonucu gelince GUI iş parçacığında kurulur.

#include <qcoro/qcorotask.h>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ekranlar/kabuk/kurulum_bagi.h"
#include "saat.h"
#include "veri/meta_erisimi.h"

class QLineEdit;

namespace lorbek {

class GorevGrubu;
class KesintiKurulumu;
class KesintiOkuma;
class KesintiServisi;
class KurulumKapsami;
class Yenileyici;

// Arka okumanın işini bir iş parçacığında yürüten iş; iş bitince (ya da hatayla) biter. Testler
// işin ne zaman ve hangi iş parçacığında yürüyeceğini bununla denetler.
using DefterCalistirici = std::function<QCoro::Task<>(std::function<void()>)>;

class DefterTabani : public QWidget {
    Q_OBJECT
  public:
    explicit DefterTabani(Saat saat, QWidget* ust = nullptr);
    ~DefterTabani() override;

    // Kapsamın kökü; kapsam ya da kök yoksa boş.
    std::shared_ptr<KesintiKurulumu> kurulum() const;
    std::shared_ptr<KesintiServisi> servis() const;
    std::shared_ptr<KesintiOkuma> okuma() const;
    // Açık veritabanının meta okuyucu ve yazıcısı; kök yoksa ya da kapandıysa boş döner ve
    // yazmayı yok sayar.
    MetaOku metaOku() const;
    MetaYaz metaYaz() const;
    std::optional<QString> meta(const QString& anahtar) const;
    An simdi() const { return saat_(); }
    // Okuyup hemen yeniden kurar (testler ve ölçümler). Okuması arkada yürüyen ekranın sayfası
    // okuma bitince kurulur: ardından sessizlik() beklenir.
    void simdiKur();
    // Bekleyen yeniden kurulum, yürüyen ve sıradaki arka okumalar bitene (sonuçlarının sayfası
    // kurulana) dek.
    QCoro::Task<> sessizlik();
    // Sonucu henüz gelmemiş bir arka okuma var mı.
    bool okuyor() const { return calisiyor_ || bekleyen_.has_value(); }
    // Arka okumaların çalıştırıcısı; verilmezse iş havuzundaki bir iş parçacığı.
    void setCalistirici(DefterCalistirici calistirici);

  protected:
    // Ekranın içeriğini okumadan yeniden kurar.
    virtual void kur() = 0;
    // `oku` bir iş parçacığında, okuma modelinin bağlantısı ona ayrılmışken yürür; sonucu GUI iş
    // parçacığında `koy`a verilir. `oku` ekrana ve okuma modelinin saatine dokunmaz: gereken her
    // şeyi (an, tür) değer olarak yakalar; GUI'nin durumu (meta, bekleyen sayısı, gezinme) istekten
    // önce alınıp `koy`a yakalanır. Okuma modeli yoksa okunmaz, `koy` boş sonuçla (T{}) çağrılır.
    // En yeni istek kazanır: bir anda tek okuma yürür, o sürerken gelen isteklerin yalnız en
    // yenisi sıraya girer; sonuçlar istek sırasıyla gelir, eski bir okumanın sonucu yeninin
    // üstüne hiç yazılmaz. Başka bir okuma modeline geçilince (firma değişti, kapsam gitti) ya da
    // ekran gidince yürüyen okuma kesilir ve sonucu düşer. `oku`nun Hata dışındaki hatası korumanın
    // raporuna gider.
    template <class T>
    void arkadaOku(std::shared_ptr<KesintiOkuma> okuma, std::function<T(KesintiOkuma&)> oku,
                   std::function<void(T)> koy) {
        auto sonuc = std::make_shared<std::optional<T>>();
        OkumaIstegi istek;
        istek.okuma = std::move(okuma);
        istek.oku = [oku = std::move(oku), sonuc](KesintiOkuma& o) { sonuc->emplace(oku(o)); };
        istek.koy = [koy = std::move(koy), sonuc] {
            koy(sonuc->has_value() ? std::move(**sonuc) : T{});
        };
        okumaIste(std::move(istek));
    }
    // Kapsam ya da kökü değişti (kayıtlar ekranı kabuk kapsamlarını yeniden okur).
    virtual void bagimliliklarDegisti() {}
    void yenidenKurIste();
    void showEvent(QShowEvent* e) override;

  private:
    struct OkumaIstegi {
        std::shared_ptr<KesintiOkuma> okuma;
        std::function<void(KesintiOkuma&)> oku;  // iş parçacığında
        std::function<void()> koy;               // GUI iş parçacığında, okuma bitince
    };
    void baglan();
    void okumaIste(OkumaIstegi istek);
    void siradakiniBaslat();
    QCoro::Task<> arkadaYurut(OkumaIstegi istek, std::shared_ptr<std::atomic<bool>> kesilsin);

    Saat saat_;
    Yenileyici* yenileyici_;
    KurulumBagi bag_{yenileyici_};
    bool kuruldu_ = false;
    DefterCalistirici calistirici_;
    std::unique_ptr<GorevGrubu> gorevler_;
    bool calisiyor_ = false;
    std::optional<OkumaIstegi> bekleyen_;
    // Yürüyen okumanın okuma modeli ve kesme bayrağı.
    std::shared_ptr<KesintiOkuma> yuruyenOkuma_;
    std::shared_ptr<std::atomic<bool>> yuruyenKesilsin_;
};

// Ekranın her zaman kaydırılabilen gövdesi: çerçevesiz, yatay çubuksuz, içerik genişliğe uyar.
QScrollArea* defterKaydirma(const QString& anahtar, QWidget* ust = nullptr);

// Metin etiketi; stil özellikleri ("kucuk", "ikincil", "hata") ve kelime kaydırma.
QLabel* defterEtiketi(const QString& metin, QWidget* ust = nullptr,
                      std::initializer_list<const char*> ozellikler = {});

// Arama alanı ve solunda büyüteç simgesi (simge ekran okuyucudan gizli).
QWidget* defterAramaSatiri(QLineEdit* alan, QWidget* ust);

// Yazı tipinin `kat` kadar büyütülmüşü (nokta ya da piksel boyuyla verilmiş olsun).
QFont defterYazisi(QFont yazi, double kat);

// Kart zemini (tema "kart" özelliği). Dokunma işi verilirse bütün kart bir düğmedir (tıklama,
// Enter, Boşluk); değilse etiketli tek bir metin düğümüdür.
class DefterKarti : public QFrame {
    Q_OBJECT
  public:
    explicit DefterKarti(QWidget* ust = nullptr);
    void setSesli(const QString& etiket);
    void setDokununca(std::function<void()> is);
    bool dokunulur() const { return static_cast<bool>(is_); }
    void dokun();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    void erisimiKur();
    QString sesli_;
    std::function<void()> is_;
};

// Bilgi işareti: 48x48 alanda anahat bilgi simgesi; dokununca ipucunu 8 sn gösterir; ekran
// okuyucu etiketi aynı metindir.
class BilgiIsareti : public QToolButton {
    Q_OBJECT
  public:
    explicit BilgiIsareti(const QString& ipucu, QWidget* ust = nullptr);
    void ipucunuGoster();
};

}  // namespace lorbek
