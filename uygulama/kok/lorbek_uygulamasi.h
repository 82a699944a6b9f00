#pragma once
// Uygulamanın kökü: kurulum hesaplarını, açık hesabın kurulum kökünü, cihaz PIN deposunu, sakin
// API'sini ve açık hesabın sakin oturumunu tutar; ilk ekranı seçer, çerçeveyi (tema, kök gezgin,
// bildirim çubuğu) kurar ve her şeyi kilit kapısıyla sarar. Hesap işleri hesap_islemleri.cpp'dedir.
//
// Kökün gösterdiği kabuklar (işletme kabuğu, masaüstü web kabuğu, giriş seçimi) kurucu
// işlevlerle verilir; program girişi gerçeklerini bağlar, testler basit widget'lar.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gorev_grubu.h"
#include "altyapi/gozlenebilir.h"
#include "altyapi/zamanlayici.h"
#include "arayuz/tema.h"
#include "ekranlar/giris/kilit_kapisi.h"
#include "ekranlar/kabuk/acik_rotalar.h"
#include "ekranlar/tercihler.h"
#include "kurulum/hesap_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/web_acma_sonucu.h"
#include "masaustu/in_app_web_gorunumu.h"
#include "saat.h"
#include "sakin/sakin_api.h"

namespace lorbek {

class AnahtarliKutu;
class BiyometriDogrulayici;
class BildirimCubugu;
class HttpIstemcisi;
class LorbekUygulamasi;
class MasaustuWebKaynagi;
class PinDeposu;
class SakinKokBaglantisi;
class SakinOturumu;
class Yenileyici;

// Kökün kurmadığı kabukların kurucuları. Boş bırakılan yerine kök sade bir yedek kurar.
struct KokKurucular {
    // İşletme kabuğu: açık kurulum ve kökün işleri.
    struct Kabuk {
        std::shared_ptr<KesintiKurulumu> kurulum;
        UrlAcici urlAc;
        // Açıcı masaüstü kabuğununkidir: panel adresleri uygulamanın web görünümünde açılır.
        bool gomuluAcici = false;
        std::function<void()> yenidenEsle;
        std::shared_ptr<PinDeposu> pinDeposu;
        std::shared_ptr<BiyometriDogrulayici> biyometri;
        AcikRotalar* rotalar = nullptr;
        std::function<void()> hesapEkle;
        QList<Hesap> digerHesaplar;
        std::function<void(qint64)> hesapSec;
        std::optional<QString> hesapAdi;
    };
    // Masaüstü web kabuğu: işletme hesabında `kurulum`, sakin hesabında `oturum` dolu.
    struct Masaustu {
        QString anahtar;
        std::shared_ptr<MasaustuWebKaynagi> kaynak;
        WebGorunumuKurucu gorunum;
        // Yerli ekranlar kabuğun kendi açıcısıyla kurulur.
        std::function<QWidget*(UrlAcici)> yerli;
        std::shared_ptr<KesintiKurulumu> kurulum;
        std::shared_ptr<SakinOturumu> oturum;
        std::function<void()> hesapEkle;
        QList<Hesap> digerHesaplar;
        std::function<void(qint64)> hesapSec;
        std::optional<QString> hesapAdi;
        UrlAcici urlAc;
    };
    // Eşlenmemiş işletme hesabında işletme ya da sakin girişi seçimi; iki kurucu da seçimin geri
    // işini alır. `vazgec` yalnız dönülecek hesap varken verilir.
    struct GirisSecimi {
        QString anahtar;
        std::function<QWidget*(std::function<void()> geri)> isletme;
        std::function<QWidget*(std::function<void()> geri)> sakin;
        std::function<void()> vazgec;
    };

    std::function<QWidget*(Kabuk)> kabuk;
    std::function<QWidget*(Masaustu)> masaustu;
    std::function<QWidget*(GirisSecimi)> girisSecimi;
};

// Kökün dışarıdan aldıkları: program girişi gerçeklerini verir, testler geçici klasör, bellekte
// depo, sanal zaman ve sahte hizmet.
struct KokAyari {
    explicit KokAyari(AnahtarDeposu kokDepo) : kok(std::move(kokDepo)) {}

    AnahtarDeposu kok;
    HesapYoneticisi::DestekKlasoru destek;
    KesintiKurulumu::Ayarlar kurulum;
    Saat saat = gercekSaat;
    ZamanlayiciKur zamanlayici = gercekZamanlayici;
    int pinTuru = 100000;
    UrlAcici urlAc = gercekUrlAc;
    // Gömülü web görünümünün kurucusu; boşsa (ya da masaüstü kurucusu yoksa) yerli kabuklar tek
    // başına gösterilir. İlk kullanımda sorulur ve sabit kalır.
    std::function<std::optional<WebGorunumuKurucu>()> masaustuWeb;
    std::shared_ptr<BiyometriDogrulayici> biyometri;
    // Sakin API'sinin HTTP istemcisi ve merkezi adresi; boşsa gerçekleri.
    std::shared_ptr<HttpIstemcisi> http;
    std::optional<QUrl> merkez;
    KokKurucular kurucular;
    // Verilirse hesabın tercihleri ve platformun parlaklığı yerine hep bu tema uygulanır: galeri
    // kökün sayfalarını kendi seçtiği tema ve yazı ölçeğiyle çizer.
    std::optional<Tema> tema;
};

// Kökün durumu: alanlar ve ilk ekran seçimi; hesap işleri de bunun üyeleridir.
class LorbekUygulamasiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // PIN deposunun yüklenme sınırı ve "hesap ekle"den kilitsiz dönüşün geçerli kaldığı süre
    // (kilit kapısının boşta kalma süresi: daha uzun süre sonra dönüş kilitli açılır).
    static constexpr std::chrono::milliseconds kPinSiniri{15000};
    static constexpr std::chrono::milliseconds kKilitsizDonus{900000};
    static inline const QString kHesapAcilamadi =
        QStringLiteral("Hesap açılamadı. Yeniden deneyin.");
    static inline const QString kYeniHesap =
        QStringLiteral("Yeni hesap eklendi. Cihazı bu hesapla eşleyin.");
    static inline const QString kSakinGirisi = QStringLiteral("Sakin girişi yapıldı.");
    static inline const QString kCihazAdi = QStringLiteral("Lorbek cihazı");
    // Hesaplar güvenli depodan okunur; masaüstünün anahtarlığı parola ya da onay beklerken
    // pencere boş kalmasın diye bu süreden sonra neyin beklendiği söylenir.
    static constexpr std::chrono::milliseconds kDepoSiniri{15000};
    static inline const QString kDepoBekliyor = QStringLiteral(
        "Güvenli anahtar deposu yanıt vermiyor. Masaüstünün anahtarlığı bir "
        "parola ya da onay bekliyor olabilir: açık bir anahtarlık penceresi varsa yanıtlayın, "
        "sonra yeniden deneyin.");

    LorbekUygulamasiDurumu(LorbekUygulamasi* kok, KokAyari ayar);
    ~LorbekUygulamasiDurumu() override;

    // --- alanlar -------------------------------------------------------------------------
    std::shared_ptr<KesintiKurulumu> kurulum;
    std::exception_ptr acmaHatasi;
    std::shared_ptr<PinDeposu> pinDeposu;
    std::optional<bool> pinVar;
    std::exception_ptr pinHatasi;
    bool yenidenEsleme = false;
    bool acilistaKilitli = true;
    std::optional<qint64> acikHesapId;
    QList<Hesap> hesapListesi;
    std::optional<qint64> eklemeOncesiHesap;
    // Eklemenin anı: kilitsiz dönüş yalnız kKilitsizDonus içinde.
    std::optional<An> eklemeAni;
    bool geciliyor = false;
    std::shared_ptr<SakinOturumu> sakinOturumu;
    std::optional<qint64> sakinOturumuHesabi;
    bool sakinYenidenGiris = false;

    const KokAyari& ayar() const { return ayar_; }
    HesapYoneticisi& y() { return *y_; }
    AcikRotalar& rotalar() { return rotalar_; }
    std::shared_ptr<BiyometriDogrulayici> biyometri() const;
    const SakinApi& sakinApi();
    // İlk kullanımda sorulur, sonra sabit.
    const std::optional<WebGorunumuKurucu>& masaustuWeb();
    // Kökün beklemeden başlattığı işler (açılış, geçişler); testler sessizliğini bekler.
    GorevGrubu& gorevler() { return gorevler_; }

    // --- türetilenler -----------------------------------------------------------------------
    std::optional<Hesap> acikHesap() const;
    bool sakinHesap() const;
    bool sakinGirisli() const;
    QList<Hesap> digerHesaplar() const;
    std::optional<QString> hesapAdi() const;
    std::optional<qint64> vazgecHedefi() const;
    bool eslenmis() const;
    bool paylasimli() const;
    // Kilit kapısının ayarı; PIN deposu yoksa kapı yok.
    std::optional<KilitKapisiAyari> kilitKapisi();

    // --- açılış ve PIN ------------------------------------------------------------------------
    // Kök ilk gösterilince: etkin hesabı açar, listeyi yeniler, PIN deposunu yükler.
    QCoro::Task<> ac();
    QCoro::Task<> pinYukle();
    void yenidenEsle();
    void sakinYenidenGirisIste();
    void yenile() { bildir(); }
    // Kök hâlâ gösteriliyor mu (gitmişse asenkron adımlar duruma dokunmaz).
    bool gosteriliyor() const;

    // --- hesap işleri (hesap_islemleri.cpp) ---------------------------------------------------
    void hesapSec(qint64 id);
    QCoro::Task<> hesabaGec(qint64 hedef, bool kilitsiz, std::optional<QString> duyuru = {},
                            std::optional<qint64> geriDonulecek = {},
                            std::function<QCoro::Task<>()> kapaninca = {});
    QCoro::Task<> hesapEkle();
    QCoro::Task<> eklemedenVazgec();
    QCoro::Task<> cikarildi(qint64 id);
    void bagla(const std::shared_ptr<KesintiKurulumu>& k);
    QCoro::Task<> eslemeTamam();
    QCoro::Task<> sakinGirisTamam(SakinGirisSonucu sonuc);
    QCoro::Task<> hesapBilgisiniGuncelle();
    void duyur(const QString& metin);
    // Sakin kabuğunun köke bağlantısı (bu duruma bağlı, kök gidince hiçbir şey yapmaz).
    std::shared_ptr<SakinKokBaglantisi> sakinBaglantisi();
    // Açık hesabın sakin oturumu: hesap değiştiyse yenisi kurulur.
    std::shared_ptr<SakinOturumu> oturum();

  private:
    QCoro::Task<std::shared_ptr<KesintiKurulumu>> hesapAc(qint64 id);
    // Yeni kökü saklar: bağlar, PIN deposunu kurar (kapısız ana ekran olmasın), yeniden kurar.
    void kurulumKoy(std::shared_ptr<KesintiKurulumu> k);
    void pinDeposuKur();
    // Geçişin gövdesi (geciliyor bayrağını hesabaGec tutar).
    QCoro::Task<> gec(qint64 hedef, bool kilitsiz, std::optional<QString> duyuru,
                      std::optional<qint64> geriDonulecek,
                      std::function<QCoro::Task<>()> kapaninca);
    // Hesabı açar, kökü saklar, listeyi yeniler; root gittiyse açılanı kapatır (false).
    QCoro::Task<bool> acVeKoy(qint64 id);
    void hataKoy(std::exception_ptr h);
    static void kapatBaslat(std::shared_ptr<KesintiKurulumu> k);

    QPointer<LorbekUygulamasi> kok_;
    KokAyari ayar_;
    std::shared_ptr<HesapYoneticisi> y_;
    AcikRotalar rotalar_;
    mutable std::shared_ptr<BiyometriDogrulayici> biyometri_;
    std::optional<SakinApi> sakinApi_;
    std::optional<std::optional<WebGorunumuKurucu>> masaustuWeb_;
    std::shared_ptr<SakinKokBaglantisi> sakinBaglantisi_;
    GorevGrubu gorevler_{"uygulama kökü"};
};

// Kökün widget'ı: durum değişince çerçeveyi ve ilk ekranı anahtarlarına göre yeniden kurar.
class LorbekUygulamasi : public QWidget {
    Q_OBJECT
  public:
    explicit LorbekUygulamasi(KokAyari ayar, QWidget* ust = nullptr);
    ~LorbekUygulamasi() override;

    LorbekUygulamasiDurumu* durum() const { return durum_; }
    // Açık hesabın kilit kapısı (yoksa nullptr) ve kök gezgini.
    KilitKapisi* kapi() const { return kapi_.data(); }
    Gezgin* gezgin() const { return gezgin_.data(); }
    // Gösterilen ilk ekranın anahtarı ("pin-kur", "masaustu-3", ...).
    QString anaAnahtari() const;
    QWidget* ana() const;
    BildirimCubugu* bildirimCubugu() const { return cubuk_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void kur();
    QWidget* cerceve(const QString& anahtar);
    QWidget* sayfa(const QString& anahtar);
    QString anaAnahtariHesapla();
    QWidget* anaKur(const QString& anahtar);
    QWidget* kabukKur(UrlAcici acici, bool gomulu);
    QWidget* sakinKabuguKur(UrlAcici acici);
    QWidget* eslemeKur(bool vazgecli);
    QWidget* sakinGirisKur(const QString& anahtar, std::function<void()> geri);
    QWidget* pinKurKur();
    QWidget* pinHataSayfasi();
    static QWidget* yukleniyorSayfasi();

    LorbekUygulamasiDurumu* durum_;
    AnahtarliKutu* dis_;
    Yenileyici* yenileyici_;
    QPointer<KilitKapisi> kapi_;
    QPointer<Gezgin> gezgin_;
    QPointer<AnahtarliKutu> anaKutusu_;
    BildirimCubugu* cubuk_;
    std::optional<Tercihler> sonTercih_;
    Parlaklik sonParlaklik_ = Parlaklik::acik;
    bool basladi_ = false;
};

}  // namespace lorbek
