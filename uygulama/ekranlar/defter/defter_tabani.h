#pragma once
// Defter ekranlarının ortak tabanı ve küçük parçaları. Taban, üstündeki kurulum kapsamını
// bulur; kapsam, açık kurulum kökü ya da kökün yazma hizmeti bildirince ekranın `kur` işini
// bir sonraki turda bir kez çalıştırır. Okumalar her kurulumda taze yapılır, ekran veri
// saklamaz. Maliyeti veriyle büyüyen okuma (özet, günlük kasa, Listeler) `arkadaOku` ile bir iş
// parçacığında yürür; sayfa sonucu gelince GUI iş parçacığında kurulur.
//
// Gizli ekran (kabukta başka bir hedef gösterilirken) okumaz: bildirimleri not edilir, ekran
// gösterilince bir kez okur. Kasadaki her satış yazma hizmetini birkaç kez bildirir (yazma,
// gönderim, yanıt, anlık görüntü); gizli özetin, günlük kasanın ve Listeler'in her bildirimdeki
// okuması bağlantıyı sırayla tutuyor, kasiyerin satıştan sonraki ilk (adları yürüyen) ürün
// araması onların bitmesini bekliyordu.

#include <qcoro/qcorotask.h>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ekranlar/kabuk/kurulum_bagi.h"
#include "ekranlar/ortak/en_yeni_okuma.h"
#include "saat.h"
#include "veri/meta_erisimi.h"

class QLineEdit;

namespace lorbek {

class KesintiKurulumu;
class KesintiOkuma;
class KesintiServisi;
class KurulumKapsami;
class Yenileyici;

// Arka okumanın çalıştırıcısı (testler işin ne zaman ve hangi sırayla yürüyeceğini denetler).
using DefterCalistirici = OkumaCalistirici;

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
    // Okuyup hemen yeniden kurar, ekran gizli olsa da (testler ve ölçümler). Okuması arkada yürüyen
    // ekranın sayfası okuma bitince kurulur: ardından sessizlik() beklenir.
    void simdiKur();
    // Bekleyen yeniden kurulum, yürüyen ve sıradaki arka okumalar bitene (sonuçlarının sayfası
    // kurulana) dek.
    QCoro::Task<> sessizlik();
    // Sonucu henüz gelmemiş bir arka okuma var mı.
    bool okuyor() const { return okuma_.okuyor(); }
    // Arka okumaların çalıştırıcısı; verilmezse iş havuzundaki bir iş parçacığı.
    void setCalistirici(DefterCalistirici calistirici);

  protected:
    // Ekranın içeriğini okumadan yeniden kurar.
    virtual void kur() = 0;
    // `oku` bir iş parçacığında, okuma modelinin bağlantısı ona ayrılmışken yürür; sonucu GUI iş
    // parçacığında `koy`a verilir. `oku` ekrana ve okuma modelinin saatine dokunmaz: gereken her
    // şeyi (an, tür) değer olarak yakalar; GUI'nin durumu (meta, bekleyen sayısı, gezinme) istekten
    // önce alınıp `koy`a yakalanır. Okuma modeli yoksa okunmaz, `koy` boş sonuçla (T{}) çağrılır.
    // En yeni istek kazanır (EnYeniOkuma): bir anda tek okuma, o sürerken yalnız en yeni istek
    // bekler, eski bir okumanın sonucu yeninin üstüne yazılmaz; başka bir okuma modeline geçilince
    // ya da ekran gidince yürüyen okuma kesilir. Okunamayan veri (kapanmış veritabanı dışında her
    // hata) raporlanır ve iletisi `hata`ya gider: ekran boş sayfa değil, hata hâlini gösterir.
    // Kapanmış veritabanı sessizdir: `koy` boş sonuçla çağrılır.
    template <class T>
    void arkadaOku(std::shared_ptr<KesintiOkuma> okuma, std::function<T(KesintiOkuma&)> oku,
                   std::function<void(T)> koy, std::function<void(const QString&)> hata) {
        EnYeniOkuma::Isler<T> isler;
        isler.kapali = [koy] {
            if (koy) koy(T{});
        };
        isler.koy = std::move(koy);
        isler.hata = std::move(hata);
        okuma_.iste<T>(std::move(okuma), std::move(oku), std::move(isler));
    }
    // Kapsam ya da kökü değişti (kayıtlar ekranı kabuk kapsamlarını yeniden okur).
    virtual void bagimliliklarDegisti() {}
    void yenidenKurIste();
    void showEvent(QShowEvent* e) override;

  private:
    void baglan();
    // Yenileyicinin işi: ekran gizliyse (ve okuma zorlanmadıysa) okumayı gösterilişe bırakır.
    void yenile();

    Saat saat_;
    Yenileyici* yenileyici_;
    KurulumBagi bag_{yenileyici_};
    bool kuruldu_ = false;
    bool zorla_ = false;      // simdiKur: gizli de olsa okur
    bool gizliyken_ = false;  // gizliyken kurulum istendi: gösterilince okunur
    EnYeniOkuma okuma_{"defter okuması"};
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
