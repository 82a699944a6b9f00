#pragma once
// İşletme kabuğu: eşlenmiş bir işletme hesabının yerel kabuğu. Firmanın hedeflerini genişte yan
// menüde, darda alt çubukta gösterir; her ziyaret edilen hedefin ekranını yaşatır; durum şeridi
// ve bantları, firma seçicisi, cihaz kullanıcısının oturum çubuğu ve asistan paneli onun
// içindedir; kısayolları bağlar. Durumu (KabukDurumu) çizmeden sınanır. Alçak pencerede
// (arayuz/alcak_pencere.h) şerit, seçici ve oturum çubuğu tek satırlık başlıkta toplanır, gezinme
// yana geçer; masaüstü kabuğunun içindeyse onun görünüm seçimi de başlığa gelir (DisKabukYuvasi).

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/kabuk/alan_secici.h"
#include "ekranlar/kabuk/kabuk_hedefi.h"
#include "kurulum/hesap_yoneticisi.h"
#include "kurulum/web_acma_sonucu.h"
#include "saat.h"

class QBoxLayout;
class QKeyEvent;
class QShortcut;
class QStackedWidget;
class QVBoxLayout;

namespace lorbek {

class AcikRotalar;
class AnahtarliKutu;
class AsistanKanali;
class AsistanKanaliKapsami;
class BiyometriDogrulayici;
class DurumBantlari;
class KabukGezinmesi;
class GezinmeIstegi;
class AsistanDenetcisi;
class DisKabukYuvasi;
class Kabuk;
class KesintiKurulumu;
class KesintiOkuma;
class KesintiServisi;
class KurulumKapsami;
class PinDeposu;
class Serit;
class ServisSeritKaynagi;
struct Tema;
class Yenileyici;

struct KabukAyari {
    std::shared_ptr<KesintiKurulumu> kurulum;
    Saat saat = gercekSaat;
    UrlAcici urlAc;
    bool gomuluAcici = false;  // açıcı panel adreslerini uygulamanın web görünümünde açar
    std::function<void()> yenidenEsle;
    std::shared_ptr<PinDeposu> pinDeposu;             // boş olabilir
    std::shared_ptr<BiyometriDogrulayici> biyometri;  // boşsa BiyometriYok
    AcikRotalar* rotalar = nullptr;                   // kök gezginin gözlemcisi (kök sahibi)
    std::function<void()> hesapEkle;
    QList<Hesap> digerHesaplar;
    std::function<void(qint64)> hesapSec;
    std::optional<QString> hesapAdi;  // yalnız başka hesap varken
    // Hedef ekranlarının kurucuları; boşsa gerçek ekranlar (kabuğun saatiyle).
    std::optional<HedefEkranlari> ekranlar;
    // Asistan paneli: kabuğun durumu ve panelin kapanış işiyle kurulur. Boşsa asistan yok
    // (düğme, panel ve Ctrl+Shift+Space olmaz).
    std::function<QWidget*(Kabuk* kabuk, QWidget* ust)> asistanPaneli;
};

// Kabuğun gösterdiği biçim.
enum class KabukBicimi {
    bos,             // paylaşımlı cihazda giriş yapan yok
    veriBekleniyor,  // firma kaydı henüz inmedi
    webYonlendirme,  // paketin çevrimdışı ekranı yok
    tam,             // hedefler, gezinme, şerit, seçici
};

class KabukDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    explicit KabukDurumu(Kabuk* kabuk);
    ~KabukDurumu() override;

    const QList<KabukHedefi>& hedefler() const { return hedefler_; }
    const std::optional<QString>& hedefAnahtari() const { return hedefAnahtari_; }
    int secili() const { return secili_; }
    const QSet<int>& acilanlar() const { return acilanlar_; }
    std::optional<qint64> sonFirmaId() const { return sonFirmaId_; }
    const AlanSecici::Turler& alanTurleri() const { return alanTurleri_; }
    int oturumNo() const { return oturumNo_; }
    bool panelAcik() const { return panelAcik_; }
    GezinmeIstegi* istek() const { return istek_; }
    AsistanKanali* kanal() const { return kanal_; }
    ServisSeritKaynagi* seritKaynagi() const { return seritKaynagi_.get(); }

    // Hedefi seçer; aralık dışı sıra yok sayılır.
    void sec(int sira);
    // İlk eşleşen hedefe gider (alt verilirse isteğe yazılır); hedef seçildiyse true. Firmada
    // o hedef yoksa hiçbir şey yapmaz, istek de saklanmaz.
    bool git(const QString& id, std::optional<QString> alt = std::nullopt);
    // Web paneli bağlantısını açar; iletiyi bildirim çubuğunda gösterir ve duyurur.
    QCoro::Task<WebAcmaSonucu> webAc(WebBaglantisi baglanti);

    // Paket ve aidat izinlerinin anahtarı değiştiyse hedefleri yeniden kurar (seçim başa döner);
    // değiştiyse true.
    bool hedefleriKur();
    // Anahtar: paket (yoksa "null") + "|" + izinler sıralı ve virgüllü ("-": izin listesi yok,
    // "": boş liste).
    static QString hedefAnahtariYap(const std::optional<QString>& paket, const Izinler& izinler);
    // "permissions" meta değerinin modül listesi; değer yok, liste değil ya da bozuksa boş.
    Izinler izinler(const QString& modul) const;
    Izinler aidatIzinleri() const { return izinler(QStringLiteral("aidat")); }

    // Firma seçicisinin işleri.
    QCoro::Task<> alanDegistir(qint64 firmaId);
    QCoro::Task<> alanEkle(qint64 firmaId);

    // Asistan: şirket ayarı açık ve panel varken.
    bool asistanVar() const;
    void paneliAc();
    void paneliKapat();
    void paneliDegistir();
    // Açık firma ve okuma modeli için denetçi: ikisi aynı kaldıkça aynısı (hedef değişimleri
    // ve yeniden kurulumlar onu korur), biri değişince eskisi kapatılıp yenisi kurulur.
    std::shared_ptr<AsistanDenetcisi> denetciAl();
    const std::shared_ptr<AsistanDenetcisi>& denetci() const { return denetci_; }

    // Cihaz kullanıcısı.
    QCoro::Task<> kullaniciDegistir();
    // Ctrl+L: koşullar tutarsa kullanıcı değişimini başlatır ve true (olay tüketilir).
    bool kullaniciKisayolu(QKeyEvent* olay);
    void oturumKapandi();

  private:
    friend class Kabuk;
    QWidget* baglam() const;
    std::optional<std::pair<qint64, const KesintiOkuma*>> denetciAnahtariYap() const;
    bool denetciEskidi() const;
    // Panel kapanınca ve uygulama arka plana geçince: dinlemeyi bırakır.
    void denetciBirak();
    // Oturum kapanınca ve kabuk giderken: bırakır, kapatır ve unutur.
    void denetciAt();

    QPointer<Kabuk> kabuk_;
    QList<KabukHedefi> hedefler_;
    std::optional<QString> hedefAnahtari_;
    int secili_ = 0;
    QSet<int> acilanlar_{0};
    std::optional<qint64> sonFirmaId_;
    bool firmaGoruldu_ = false;
    AlanSecici::Turler alanTurleri_;
    int oturumNo_ = 0;
    std::unique_ptr<ServisSeritKaynagi> seritKaynagi_;
    std::weak_ptr<KesintiServisi> seritServisi_;
    AsistanKanali* kanal_;
    bool panelAcik_ = false;
    GezinmeIstegi* istek_;
    bool degisimSuruyor_ = false;
    std::shared_ptr<AsistanDenetcisi> denetci_;
    std::optional<std::pair<qint64, const KesintiOkuma*>> denetciAnahtari_;
};

class Kabuk : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGenis = 840;
    static constexpr int kCokGenis = 1000;
    static constexpr int kPanelGenisligi = 380;
    // Panel yandayken içeriğe kalması gereken en az genişlik (yüzde 100 yazıda; yazıyla büyür):
    // 1000 - yan menü (232) - panel (380) - iki çizgi. Yüzde 100'de eşik böylece tam 1000.
    static constexpr int kIcerikEnAz = 386;
    // Yan menünün yanında içeriğe kalması gereken en az genişlik (yüzde 100 yazıda; yazıyla
    // büyür): 840 - yan menü (232) - çizgi. Yüzde 100'de eşik böylece tam 840.
    static constexpr int kMenuluIcerikEnAz = kGenis - 232 - 1;

    explicit Kabuk(KabukAyari ayar, QWidget* ust = nullptr);
    ~Kabuk() override;

    const KabukAyari& ayar() const { return ayar_; }
    KabukDurumu* durum() const { return durum_; }
    KabukBicimi bicim() const { return bicim_; }

    // Firma seçicisi (genişte menü, darda alttan sayfa); sonEk satırın sonunda.
    AlanSecici* alanSecici(bool genis, QWidget* sonEk = nullptr);
    // Sayfa firma seçicisinin altında; firma listesi boşsa sayfa yalnız.
    QWidget* alanliSayfa(QWidget* sayfa);

    // Gösterilen kısımlar (testler ve galeri için); yoksa nullptr.
    AlanSecici* secici() const { return secici_.data(); }
    QWidget* icerikBaglami() const { return icerik_.data(); }
    QWidget* hedefEkrani(const QString& id) const;
    QStackedWidget* yigin() const;
    QWidget* panel() const { return panel_.data(); }
    // Yan menü mü: bu genişlikte, bu yazı ölçeğinde yan menü, çizgi ve içeriğin en az genişliği
    // sığıyor. Sığmazsa içerik sıkışmasın diye darda olduğu gibi alt çubuk.
    bool genis() const;
    static bool yanMenuSigar(int genislik, const Tema& tema);
    bool cokGenis() const { return width() >= kCokGenis; }
    // Açık panel içeriğin yanında mı: çok geniş ve bu yazı ölçeğinde yan menü, panel ve içeriğin
    // en az genişliği sığıyor. Sığmazsa panel darda olduğu gibi içeriğin altına iner.
    bool panelYaninda() const;
    // Panelin yandaki genişliği: 380, yazıyla büyür (içindeki metin ve düğmeler sıkışmasın).
    int panelGenisligi() const;
    // Alttaki asistan panelinin en çok yüksekliği.
    int altPanelSiniri() const;
    // Alçak pencere (arayuz/alcak_pencere.h): çubuklar yer verir. Şerit, firma seçicisi (asistan
    // düğmesiyle), oturum çubuğu ve masaüstü kabuğunun görünüm seçimi tek satırlık başlıkta;
    // yan menü sığmıyorsa gezinme altta değil yanda (dikey çubuk). Çubukların yazısı ekranınkinden
    // az büyür.
    bool alcak() const;
    // Alçak pencerede gezinme yanda dikey çubuk mu: yan menü sığmıyor ve çubuğun yanında içeriğe
    // en az kRayliIcerikEnAz kalıyor. Kalmıyorsa (dar pencere) alttaki çubuk, çubuk yazısıyla.
    static constexpr int kRayliIcerikEnAz = 600;
    bool rayli() const;

    // Birleşik yenilemeyi hemen yapar (bekleyen varsa).
    void yenileSimdi();

    // Gerçek asistan paneli (KabukAyari::asistanPaneli için): kabuğun denetçisiyle.
    static QWidget* asistanPaneliKur(Kabuk* kabuk, QWidget* ust);

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    friend class KabukDurumu;
    void kur();
    void bicimKur(KabukBicimi bicim, const QString& anahtar);
    void tamKur();
    void tamIskeleti();
    void gezinmeKur();
    void seciciKur();
    void oturumKur();
    void panelKur();
    // Başlığın parçalarını alçak pencerede bir satıra, değilse alt alta dizer.
    void ustuYerlestir(bool alcak);
    // Alçak pencerede masaüstü kabuğunun görünüm seçimini başlığa alır (yoksa bırakır).
    void gorunumuKur();
    void ustlen(bool ustlendi);
    // Başlığın tek satırına görünüm seçimi de sığıyor mu (parçaların en küçük genişlikleriyle).
    // Sığmıyorsa seçim masaüstü kabuğunun çubuğunda kalır: dar pencerede iki satır.
    bool basliktaGorunumSigar() const;
    void hedefleriYerlestir();
    void sekmeSirasi();
    void kisayollariKur();
    void yasamDegisti();
    void seciciOdaginiVer();
    void seciciyeOdakla();
    // Gezinmeden hedef seçildi; açık ekranın kendi öğesiyse odak ekrandaki yerine döner.
    void hedefSecildi(int sira);

    KabukAyari ayar_;
    HedefEkranlari ekranlar_;
    KabukDurumu* durum_;
    Yenileyici* yenileyici_;
    KurulumKapsami* kapsam_;
    AsistanKanaliKapsami* kanalKapsami_;
    QVBoxLayout* duzen_;
    KabukBicimi bicim_ = KabukBicimi::bos;
    QString bicimAnahtari_;
    bool kuruldu_ = false;
    QPointer<QWidget> govde_;

    // Tam biçimin parçaları.
    QPointer<QWidget> icerik_;
    KabukGezinmesi* gezinme_ = nullptr;
    QWidget* yanKutu_ = nullptr;
    QWidget* yanAyirici_ = nullptr;
    QWidget* sagAyirici_ = nullptr;
    QWidget* sagKutu_ = nullptr;
    QWidget* altKutu_ = nullptr;
    QWidget* altCubukKutu_ = nullptr;
    Serit* serit_ = nullptr;
    // Başlık: şerit, seçici, oturum çubuğu ve görünüm seçimi (satırda) ve altında bantlar.
    QWidget* ustKutu_ = nullptr;
    QBoxLayout* ustSatiri_ = nullptr;
    QWidget* seciciKutu_ = nullptr;
    QWidget* oturumKutu_ = nullptr;
    QWidget* gorunumKutu_ = nullptr;
    bool alcak_ = false;
    std::optional<bool> ustAlcak_;  // başlığın son dizildiği biçim
    QPointer<DisKabukYuvasi> yuva_;
    bool ustlendi_ = false;
    DurumBantlari* bantlar_ = nullptr;
    AnahtarliKutu* hedefKutusu_ = nullptr;
    QMap<QString, QPointer<QWidget>> ekranlarim_;
    QPointer<AlanSecici> secici_;
    QPointer<QWidget> asistanDugmesi_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> gezinmeDenetimi_;
    // Hedef ekranlarında son odak alan denetim (menüye tıklanınca odak oradan ayrılır).
    QPointer<QWidget> hedefOdagi_;
    QString gezinmeImzasi_;
    QString seciciImzasi_;
    QString oturumImzasi_;

    QList<QShortcut*> fKisayollari_;
    QShortcut* asistanKisayolu_ = nullptr;
    bool filtreli_ = false;
    bool seciciOdagiTasi_ = false;  // biçim değişirken seçicideki odak yeni seçiciye geçer
    bool ilkGosterim_ = true;
    std::shared_ptr<const std::function<void()>> kapanisKancasi_;
};

}  // namespace lorbek
