#pragma once
// Bir kurulum hesabının çevrimdışı katmanı: etkin şirketin veritabanını açar, üzerine API
// istemcisini, göndericiyi, bağlantı izleyicisini, ek deposunu, anlık görüntüyü, ek yükleyiciyi,
// yazma hizmetini ve okuma modelini kurar; cihaz kullanıcılarını ve kasalarını taşır. Şirket
// listesini yeniler, şirket değiştirir, öbür şirketlerin kuyruklarını boşaltır; cihazı eşler,
// çıkarır ve paylaşımlıya geçirir.
//
// Kök kabloları tutar; odaları ayrı nesnelerdir: şirket değişimi (SirketDegisimi), öbür
// şirketlerin boşaltması (FirmaBosaltma) ve cihazın eşlenmesi, çıkarılması, paylaşımlıya geçişi
// (CihazEslestirme). Şirket listesi işleri firmalar.cpp'dedir. Odalar kendi durumlarını tutar;
// kökün özel alanlarına dokunmazlar: birlikte değiştirilen durum KurulumOrtaklari'nda, kökün
// onlar için yaptığı işler KurulumKoku yüzündedir (kurulum_koku.h).

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "ag/api_istemcisi.h"
#include "ag/baglanti_izleyici.h"
#include "ag/eslesme.h"
#include "altyapi/gorev_grubu.h"
#include "altyapi/gozlenebilir.h"
#include "altyapi/tamamlayici.h"
#include "altyapi/tek_ucus.h"
#include "altyapi/zincir.h"
#include "esitleme/gonderici.h"
#include "json.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/oturum_sahibi.h"
#include "kurulum/firma_ozeti.h"
#include "kurulum/kurulum_koku.h"
#include "saat.h"
#include "veri/anahtar_deposu.h"
#include "veri/meta_erisimi.h"
#include "yazdirma/yazdirma_servisi.h"

namespace lorbek {

class AcikKasa;
class AnlikGoruntu;
class CihazEslestirme;
class FirmaBosaltma;
class SirketDegisimi;
class BaglantiIzleyici;
class EkDeposu;
class EkYukleyici;
class HttpIstemcisi;
class KesintiOkuma;
class KesintiServisi;
class OturumYoneticisi;
class Veritabani;

class KesintiKurulumu : public Gozlenebilir,
                        public OturumSahibi,
                        public std::enable_shared_from_this<KesintiKurulumu>,
                        private KurulumKoku {
  public:
    using Zamanlama = KurulumZamanlamasi;
    using Ayarlar = KurulumAyarlari;
    // Cihaz çıkarıldıktan sonra kabuğun beklediği iş.
    using CikarilmaKancasi = std::function<QCoro::Task<>()>;

    static constexpr std::chrono::milliseconds kBeklemeSiniri{5000};

    // Hesabı açar: klasör, cihaz kaydı, etkin şirketin veritabanı, yazıcı göçü ve (abone adresi
    // biliniyorsa) hizmetler. Hata olursa kök verilmez, açılan veritabanı kapanır.
    static QCoro::Task<std::shared_ptr<KesintiKurulumu>> ac(AnahtarDeposu depo, QString klasor,
                                                            Ayarlar ayar = {});
    ~KesintiKurulumu() override;

    // Zamanlayıcı durur, süren boşaltma ve gönderimler en çok 5'er sn beklenir, hizmetler
    // bırakılır, veritabanı kapanır. Kök bundan sonra kullanılmaz.
    QCoro::Task<> kapat();
    QCoro::Task<> servisleriKur(QString adres);
    // Kökün ve yazma hizmetinin beklemeden başlattığı bütün işler bitene dek.
    QCoro::Task<> sessizlik();
    // Kökün beklemeden başlattığı işler (liste yenileme, boşaltma, değişim); başkasının
    // başlattığı bir şirket değişimi de buraya verilir.
    GorevGrubu& gorevler() { return gorevler_; }

    // --- ekranlar için ----------------------------------------------------------------
    bool paylasimli() const override;
    // Her çağrıda açık şirket veritabanı üzerinde yeni bir yazdırma hizmeti; Bluetooth kanalı
    // bir şey yazdırılana dek donanıma dokunmaz.
    YazdirmaServisi yazdirma() const;
    QCoro::Task<> yaziciAyariniYaz(YaziciAyari ayar);
    // Bütün şirketlerde gönderilmemiş olay ve ek sayısı (yeni cihaz veritabanı dahil).
    QCoro::Task<qint64> bekleyenToplam() override;
    QCoro::Task<> profiliBagla() override;
    // Sıradaki profil bağlamaları (ve ayırmaları) bitene dek: veritabanını kapatan önce bunu
    // bekler, bağlama sürerken GUI kapanışta bağlantının kilidini beklemez.
    QCoro::Task<> profilBaglamalariniBekle() const;
    void profilDosyalariniSil(const QSet<QString>& tut) override;

    static QString dosyaYolu(const QString& klasor, std::optional<qint64> firmaId);
    static QString profilYolu(const QString& klasor, qint64 firmaId, const QString& profilKodu);
    // Veritabanı dosyası ve eşlikçileri ("-wal", "-shm", "-journal"), var olanlar.
    static void dosyaSil(const QString& yol);
    // Klasördeki şirket ve yeni cihaz veritabanları (profil veritabanları hariç).
    static QStringList veritabaniDosyalari(const QString& klasor);
    // Klasördeki şirket, yeni cihaz ve profil veritabanlarını eşlikçileriyle siler.
    static void veritabanlariniSil(const QString& klasor);
    // Klasörü içindekilerle (ekler, hesap klasörü) bir iş parçacığında siler; yoksa bir şey
    // yapmaz, silinemezse DosyaHatasi.
    static QCoro::Task<> klasoruSil(QString klasor);
    // Verilen dosyalarda gönderilmemiş olay ve ek sayısı, hesabın mevcut anahtarıyla açılarak.
    // Anahtarı yok ya da açılamayan dosya sayılmaz (gönderilemez de).
    static QCoro::Task<qint64> dosyalardaBekleyen(AnahtarDeposu depo, QStringList yollar);

    // Açık veritabanının meta tablosu: tercihler, liste görünümü ve asistan ayarı bununla
    // okunur ve yazılır. Kök kapandıysa ya da veritabanı kapalıysa DurumHatasi.
    MetaOku metaOku() const;
    MetaYaz metaYaz() const;

    // --- şirketler --------------------------------------------------------------------
    QCoro::Task<> firmalariYenile();
    QCoro::Task<std::optional<FirmaOzeti>> firmaEkle(qint64 firmaId);
    QCoro::Task<> firmaDegistir(qint64 firmaId);
    QCoro::Task<> tumFirmalariBosalt();
    // Hata metni ya da başarıda boş.
    QCoro::Task<std::optional<QString>> firmaVerisiniIndir();
    static QList<FirmaOzeti> firmaListesi(const SiraliJson& cihazKaydi);
    // Cihaz kaydındaki etkin şirket; yoksa ya da sayı değilse boş.
    static std::optional<qint64> kayittakiEtkin(const SiraliJson& cihazKaydi);

    // --- eşleme ------------------------------------------------------------------------
    QCoro::Task<EslesmeSonucu> eslestir(QString aboneAdresi, QString cihazAdi,
                                        std::optional<QString> kod,
                                        std::optional<QString> qrBelirteci);
    QCoro::Task<EslesmeSonucu> girisYap(std::optional<QString> abone, QString cihazAdi,
                                        QString eposta, QString parola);
    // Bekleyen bir şey varsa "Gönderilmemiş kayıtlar var."; yoksa yerel her şey silinir.
    QCoro::Task<> cihaziCikar();
    QCoro::Task<> paylasimliyaGecir(QMap<qint64, QString> profil,
                                    std::shared_ptr<AcikKasa> kasa) override;
    Eslesme eslesme() const;
    void setCikarilmaKancasi(CikarilmaKancasi kanca);

    // --- okunan üyeler ----------------------------------------------------------------------
    std::optional<qint64> etkinFirmaId() const override { return ortak_.etkinFirma; }
    std::shared_ptr<Veritabani> firmaVeritabani() const override { return ortak_.vt; }
    std::optional<ApiIstemcisi> apiIstemcisi() const override { return api_; }
    void anlikGoruntuTurunu() override;

    const QString& klasor() const { return ortak_.klasor; }
    const AnahtarDeposu& anahtarDeposu() const { return ortak_.depo; }
    const QString& surum() const { return ortak_.surum; }
    const SiraliJson& cihazKaydi() const { return ortak_.cihaz; }
    const QList<FirmaOzeti>& firmalar() const { return ortak_.firmalar; }
    const QList<FirmaOzeti>& eklenebilirFirmalar() const { return ortak_.eklenebilir; }
    const std::shared_ptr<Gonderici>& gonderici() const { return gonderici_; }
    const std::shared_ptr<BaglantiIzleyici>& izleyici() const { return izleyici_; }
    const std::shared_ptr<KesintiServisi>& kesintiServisi() const { return hizmet_; }
    const std::shared_ptr<EkDeposu>& ekDeposu() const { return ekDeposu_; }
    const std::shared_ptr<KesintiOkuma>& okuma() const { return okuma_; }
    const std::shared_ptr<OturumYoneticisi>& oturumYoneticisi() const { return oturum_; }
    // Süren şirket değişimi; yoksa boş. Seçiciler yalnız bu boşken değişim önerir.
    std::optional<Tamamlayici<>> surenDegisim() const;
    // Odalar ve adlı durumları.
    const SirketDegisimi& sirketDegisimi() const { return *degisim_; }
    const FirmaBosaltma& firmaBosaltma() const { return *bosaltma_; }
    const CihazEslestirme& cihazEslestirme() const { return *eslestirme_; }

  private:
    class SahipVekili;
    // Bağlanacak profil: şirket, profil kodu ve kullanıcının açık kasası (eksikse ayrılır).
    struct ProfilHedefi {
        std::optional<qint64> firma;
        std::optional<QString> kod;
        std::shared_ptr<AcikKasa> kasa;
    };

    KesintiKurulumu(SiraliJson cihaz, AnahtarDeposu depo, QString klasor,
                    std::optional<qint64> etkinFirma, QList<FirmaOzeti> firmalar,
                    std::shared_ptr<HttpIstemcisi> http, std::shared_ptr<Veritabani> vt,
                    Ayarlar ayar);
    void kur();

    static QCoro::Task<std::shared_ptr<Veritabani>> vtAc(QString klasor, AnahtarDeposu depo,
                                                         std::optional<qint64> firmaId,
                                                         SiraliJson cihaz, Saat saat);
    static void cihazBilgisiniUygula(Veritabani& vt, const SiraliJson& cihaz,
                                     std::optional<qint64> firmaId);
    QCoro::Task<> yaziciGocu(std::shared_ptr<Veritabani> vt);
    // İzleyiciyi kapatır; bildiğini (hangi abone adresi için olduğuyla) yenisine saklar.
    void izleyiciyiBirak();
    static qint64 bekleyenSay(Veritabani& vt);
    QCoro::Task<qint64> digerBekleyen(std::shared_ptr<Veritabani> vt);
    void zamanlayiciKur();
    void firmaTuru();
    // Yeni cihaz veritabanı açık değilse ve dosyası varsa yolu.
    std::optional<QString> ayriYeniVeritabani() const;
    static QCoro::Task<qint64> digerBekleyenSay(std::weak_ptr<KesintiKurulumu> kok,
                                                std::shared_ptr<Veritabani> vt);

    // Odaların kökten istedikleri.
    KurulumOrtaklari& ortak() override { return ortak_; }
    QCoro::Task<> servisleriDurdur() override;
    QCoro::Task<std::shared_ptr<Veritabani>> firmaVeritabaniAc(std::optional<qint64> firmaId,
                                                               bool etkin) override;
    QCoro::Task<> cihazKaydiniYaz(SiraliJson kayit) override;
    void okumaKur(std::shared_ptr<Veritabani> vt) override;
    QCoro::Task<> profilBagla(std::shared_ptr<Veritabani> vt, std::optional<qint64> firmaId,
                              std::optional<QString> profilKodu,
                              std::shared_ptr<AcikKasa> kasa) override;
    void dosyalariSil() override;
    // Profil bağlamaları ve ayırmaları sırayla çalışır; hedef her birinin sırası gelince
    // okunur. Giriş yapmış kullanıcının o şirketteki profili:
    ProfilHedefi simdikiHedef(std::optional<qint64> firmaId) const;
    QCoro::Task<> profilSirala(std::shared_ptr<Veritabani> vt, std::function<ProfilHedefi()> hedef);
    QCoro::Task<> profilAdimi(std::shared_ptr<Veritabani> vt, ProfilHedefi hedef);
    QCoro::Task<> profilDizininiKur(std::shared_ptr<Veritabani> vt, int nesil);
    void profilleriSil() override;
    Gonderici::DigerBekleyen digerBekleyenKaynagi(std::shared_ptr<Veritabani> vt) override;
    void zamanlayiciyiDurdur() override { zamanlayici_.reset(); }
    bool cevrimici() const override;
    KullaniciKasasi& kasalar() override { return *kasalar_; }

    // Şirketler (firmalar.cpp).
    QCoro::Task<> listeyiYenile();
    QCoro::Task<> firmaListesiniUygula(SiraliJson cevap);
    QCoro::Task<bool> bekleyenVar(qint64 firmaId);

    KurulumOrtaklari ortak_;
    std::shared_ptr<BluetoothKanal> bluetoothKanal_ = GercekBluetoothKanal::ornek();
    std::optional<ApiIstemcisi> api_;
    std::shared_ptr<Gonderici> gonderici_;
    std::shared_ptr<BaglantiIzleyici> izleyici_;
    // Son izleyicinin bildiği ve yokladığı taban adres: aynı adrese kurulan yeni izleyici
    // oradan sürer (kesintide şirket değişimi çevrimiçi sanılmasın).
    std::optional<std::pair<QString, BaglantiBilgisi>> sonBaglanti_;
    std::shared_ptr<AnlikGoruntu> goruntu_;
    std::shared_ptr<KesintiServisi> hizmet_;
    std::shared_ptr<EkDeposu> ekDeposu_;
    std::shared_ptr<KesintiOkuma> okuma_;
    std::shared_ptr<KullaniciKasasi> kasalar_;
    std::shared_ptr<OturumYoneticisi> oturum_;
    std::unique_ptr<Zamanlayici> zamanlayici_;
    TekUcus<> listeYenileme_;
    Zincir profiller_;
    // Odalar: değişim boşaltmayı, eşleme ikisini de kullanır.
    std::unique_ptr<FirmaBosaltma> bosaltma_;
    std::unique_ptr<SirketDegisimi> degisim_;
    std::unique_ptr<CihazEslestirme> eslestirme_;
    GorevGrubu gorevler_{"kurulum"};
};

}  // namespace lorbek
