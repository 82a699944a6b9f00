#pragma once
// Masaüstü kabuğu: hizmetin web panelini (gömülü görünümde, web denetçisiyle) ve uygulama
// ekranlarını tek alanda üst üste tutar ve birini gösterir; üstte ikisi arasında seçim, web
// paneli düğmeleri ve firma ya da site seçicisi. Bağlantı gidince kendiliğinden uygulama
// ekranlarına geçer ve bantla söyler; gelince web paneline dönüş önerir ama kendisi dönmez.
// Panelin verdiği dosyaları kaydeder ve açmayı önerir; web görünümündeki etkinliği kilit kapısına
// bildirir. Alçak pencerede üst çubuk ve bantlar çubuk temasıyla çizilir; uygulama ekranları
// görünüm seçimini kendi başlıklarına alırsa (DisKabukYuvasi) üst çubuk onların üstünde gizlidir.

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "kurulum/web_acma_sonucu.h"
#include "masaustu/in_app_web_gorunumu.h"
#include "masaustu/indirilenlere_kaydet.h"
#include "masaustu/masaustu_gorunumu.h"
#include "masaustu/masaustu_web_denetcisi.h"
#include "masaustu/masaustu_web_kaynagi.h"
#include "saat.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace lorbek {

class MasaustuKabugu;
class UstCubuk;

// Uygulama ekranlarının kurucusu: kabuğun kendi adres açıcısıyla (panel adresleri kabukta açılır).
using YerliEkranKurucu = std::function<QWidget*(UrlAcici acici)>;
// İndirilen dosyayı kaydeder ve yolunu verir (varsayılan indirilenlereKaydet).
using IndirmeKaydedici = std::function<QCoro::Task<QString>(WebIndirmesi, KlasorSaglayici)>;
// Yerel bir dosyayı ya da klasörü açar: açıldıysa true.
using DosyaAcici = std::function<QCoro::Task<bool>(QString yol)>;

// Adres açıcı eklentisinin yerel dosya açması: yalnız var olan klasör ya da belge türündeki dosya
// (belgeDosyasi) açılır. Eklenti yoksa ya da hata verirse false.
QCoro::Task<bool> gercekDosyaAc(QString yol);

// Kabuğun bildirim çubuğu (snack bar): altta ortada, metin ve isteğe bağlı bir eylem düğmesi.
// Kendiliğinden kapanan ileti süresi dolunca gider; kalıcı olan kapatılana ya da eylemi
// kullanılana dek durur. `degistir` görüneni hemen kaldırır (kabuğun iletileri), `kuyruga`
// görünen gidince sırayla gösterir (seçicilerin iletileri). Kendisi duyuru yapmaz.
class MasaustuBildirimi : public QFrame {
    Q_OBJECT
  public:
    struct Ileti {
        QString metin;
        QString eylem;  // boşsa düğme yok
        std::function<void()> eylemde;
        bool kalici = false;
        QString anahtar;  // objectName; boşsa "masaustu-bildirim"
    };
    static constexpr std::chrono::milliseconds kSure{4000};

    explicit MasaustuBildirimi(QWidget* ev, Bekle bekle = gercekBekle);

    void degistir(Ileti ileti);
    void kuyruga(Ileti ileti);
    void kapat();

    // Görünen iletinin metni; görünmüyorsa boş.
    QString metin() const;
    int bekleyen() const { return int(kuyruk_.size()); }
    QPushButton* eylemDugmesi() const { return eylem_; }

    // Bağlamın üstündeki en yakın bildirim çubuğu; yoksa nullptr.
    static MasaustuBildirimi* of(const QObject* baglam);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    void goster(Ileti ileti);
    void yerlestir();
    QCoro::Task<> zamanla(int sira);

    Bekle bekle_;
    QList<Ileti> kuyruk_;
    QLabel* metin_;
    QPushButton* eylem_;
    std::function<void()> eylemde_;
    int sira_ = 0;
};

// Kabuğun durumu: boyamadan sınanabilir. Kabuk (widget) bunun sahibidir; "takılı" kabuğun
// yaşamasıdır. Yeniden kurulması gerektiğinde degisti() bildirir.
class MasaustuKabuguDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static const QString kBaslangicBandi;  // çevrimdışı açılış
    static const QString kKesintiBandi;    // web panelindeyken bağlantı gitti
    static const QString kGirisBandi;      // düz panel adresi yüklendi
    static const QString kUlasilamadi;     // ayrıntısız ya da çevrimdışı hata
    static const QString kIndirilemedi;    // "Dosya indirilemedi."
    static const QString kTarayiciAcilamadi;
    static const QString kTarayicidaGirisGerekebilir;
    static const QString kAsistanUygulamada;

    MasaustuKabuguDurumu(MasaustuKabugu* kabuk, std::shared_ptr<MasaustuWebKaynagi> kaynak);
    ~MasaustuKabuguDurumu() override;

    MasaustuWebDenetcisi* d() const { return d_.get(); }
    MasaustuGorunumu mod() const { return mod_; }
    bool oncekiCevrimici() const { return oncekiCevrimici_; }
    const QString& kimlik() const { return kimlik_; }
    const std::optional<QString>& sonSlug() const { return sonSlug_; }
    bool kesintiGecisi() const { return kesintiGecisi_; }
    const std::optional<QString>& bantMetni() const { return bantMetni_; }
    bool bantDonus() const { return bantDonus_; }
    bool webKuruldu() const { return webKuruldu_; }
    bool yerliKuruldu() const { return yerliKuruldu_; }
    int kusak() const { return kusak_; }
    const WebGorunumOlaylari& olaylar() const { return olaylar_; }

    // Kaynak hazır ve web kipindeyken web paneli görünür.
    bool webGorunur() const;
    // Web görünümü kurulu tutulur: web kipine bir kez girildi ve kaynak hazır.
    bool webCanli() const;
    // Hata katmanının metni; katman yoksa boş.
    std::optional<QString> hataKatmaniMetni() const;
    bool girisBandiGorunur() const;

    // Kaynak değişti: çevrimiçi durum, kimlik ve etkin firma izlenir; `cizme` ile yeniden kurulur
    // (kabuğa degisti() bildirilir).
    void kaynakDegisti(bool cizme = true);
    void gec(MasaustuGorunumu mod);
    // Bandı koyar ve bir sonraki turda duyurur; çağıran yeniden kurar.
    void bantKoy(const QString& metin, bool donus);
    void bantiKapat();
    // Kabuğun uygulama ekranlarına verdiği adres açıcı: panel adresi kabukta, öbürü dışarıda.
    QCoro::Task<bool> icAc(QUrl adres);
    UrlAcici icAcici();
    QCoro::Task<> tarayicidaAc();
    void yenidenDene();
    void yenile();
    void geri();
    void yazdir();
    void asistan();
    QCoro::Task<> indirildi(WebIndirmesi indirme);
    void ileti(const QString& metin);
    void etkinlik();
    void denetciDegisti();
    // Web görünümü başlayamayınca uygulama ekranlarının üstündeki bant.
    static QString baslatilamadiBandi(const QString& neden);
    // Kök yeni bir kaynak verdi (aynı nesneyse bir şey olmaz).
    void kaynagiDegistir(std::shared_ptr<MasaustuWebKaynagi> kaynak);
    // Kuruluşta: web gösterilmezken uygulama ekranları kurulur (kip değişmez).
    void yerliGerekli() { yerliKuruldu_ = true; }
    // Kuruluşta: web canlıyken yeni kuşağın başlama süresini başlatır.
    void zamanla();

    // "Aç"ın açtığı yol: belge türündeki dosya kendisi, başka türün klasörü.
    static QString acilacakYol(const QString& dosya);

  private:
    void kaynagiDinle();

    QPointer<MasaustuKabugu> kabuk_;
    std::shared_ptr<MasaustuWebKaynagi> kaynak_;
    std::unique_ptr<MasaustuWebDenetcisi> d_;
    MasaustuGorunumu mod_ = MasaustuGorunumu::web;
    bool oncekiCevrimici_ = false;
    QString kimlik_;
    std::optional<QString> sonSlug_;
    bool kesintiGecisi_ = false;
    std::optional<QString> bantMetni_;
    bool bantDonus_ = false;
    bool webKuruldu_ = false;
    bool yerliKuruldu_ = false;
    int kusak_ = 0;
    WebGorunumOlaylari olaylar_;
    std::optional<int> zamanlananKusak_;
    std::optional<int> baslatilamayanKusak_;
    QList<QMetaObject::Connection> kaynakBaglantilari_;
};

class MasaustuKabugu : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        std::shared_ptr<MasaustuWebKaynagi> kaynak;
        // Web görünümü kurucusu (varsayılan inAppWebGorunumu).
        WebGorunumuKurucu webGorunumu;
        // Uygulama ekranları (işletme kabuğu ya da sakin kabuğu).
        YerliEkranKurucu yerli;
        // Web paneli görünürken üst çubuktaki seçici; kabuk sahiplenir. Yoksa boşluk.
        QWidget* secici = nullptr;
        UrlAcici urlAcici = gercekUrlAc;
        IndirmeKaydedici indirmeKaydedici;
        // İndirilen dosyanın "Aç" eylemi: belge kendisi, başka tür klasörü açılır.
        DosyaAcici dosyaAcici = gercekDosyaAc;
        Saat saat = gercekSaat;
        bool gizli = true;
        // Bildirimlerin süresi (testler sanal zamanla verir).
        Bekle bekle = gercekBekle;
    };

    explicit MasaustuKabugu(Ayar ayar, QWidget* ust = nullptr);
    ~MasaustuKabugu() override;

    // Kök kabuğu yeniden kurarken: yeni kaynak, seçici ve kurucular. Kaynak başka bir nesneyse
    // dinleme ona taşınır ve denetçi onu kullanır.
    void ayarla(Ayar ayar);

    const Ayar& ayar() const { return ayar_; }
    MasaustuKabuguDurumu* durum() const { return durum_; }
    MasaustuBildirimi* bildirim() const { return bildirim_; }
    // Kurulu uygulama ekranları; henüz gösterilmediyse nullptr.
    QWidget* yerliEkran() const { return yerli_.data(); }
    // Kurulu web görünümü; yoksa nullptr.
    QWidget* webEkrani() const { return web_.data(); }

    // Uygulama ekranları üst çubuğun görünüm seçimini kendi başlıklarına aldı mı (alçak
    // pencerede işletme kabuğu, DisKabukYuvasi): aldıysa uygulama ekranları görünürken üst çubuk
    // gizlidir.
    bool ustlenildi() const { return ustlenildi_; }
    // Üst çubuk, ilerleme ve bantların kabı (alçak pencerede çubuk temasıyla).
    QWidget* ustAlan() const { return ustAlan_; }

    // Durumdan yeniden kurar (birleşik; bir sonraki turda).
    void ciz();
    // Bekleyen kurulumu hemen yapar.
    void simdiCiz();

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    friend class MasaustuYuvasi;
    void kur();
    QWidget* webKatmani();
    void ustlen(bool ustlendi);

    Ayar ayar_;
    MasaustuKabuguDurumu* durum_;
    MasaustuBildirimi* bildirim_;
    QVBoxLayout* duzen_;
    QWidget* ustAlan_;
    QVBoxLayout* ustDuzeni_;
    QPointer<UstCubuk> cubuk_;
    QPointer<QProgressBar> ilerleme_;
    QPointer<QWidget> bant_;
    QPointer<QWidget> girisBandi_;
    QWidget* alan_;
    QStackedLayout* katmanlar_;
    QPointer<QWidget> webKap_;
    QPointer<QWidget> web_;
    int webKusagi_ = -1;
    QPointer<QWidget> hata_;
    QString hataAnahtari_;
    QPointer<QWidget> yerli_;
    QPointer<QWidget> secici_;
    bool genis_ = true;
    bool cizilecek_ = false;
    bool ustlenildi_ = false;
    QString cubukAnahtari_;
};

}  // namespace lorbek
