#pragma once
// Açık şirketin yazma hizmeti. Ekranlar ve asistan çevrimdışı her şeyi bununla saklar: her
// yazma bir olay türü ve bir işlemdir; yazma kapısı (`yaz`) şimdi yazılabilir mi diye bakar,
// işlemi çalıştırır, işlem de numaralı (paylaşımlı cihazda kullanıcı imzalı) tek bir olayı
// giden kuyruğuna `olayYaz` ile koyar. Yanıt her zaman bir YazmaSonucu'dur.
//
// Yazmaların çevresinde şirketin eşitleme döngüsü döner: her yazmadan sonra, bağlantı geri
// gelince ve her 300 sn'de gönderim; temiz gönderimden sonra ek yükleme ve anlık görüntü;
// hizmet beklemek isterse tek bir gecikmeli yeniden deneme.

#include <qcoro/qcorotask.h>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "ag/baglanti_izleyici.h"
#include "altyapi/gorev_grubu.h"
#include "altyapi/gozlenebilir.h"
#include "altyapi/tamamlayici.h"
#include "altyapi/zincir.h"
#include "esitleme/gonderici.h"
#include "esitleme/olay.h"
#include "json.h"
#include "kesinti/girdiler.h"
#include "kesinti/yazma_sonucu.h"
#include "saat.h"

namespace lorbek {

class AnlikGoruntu;
class EkYukleyici;
class IptalKurali;
class OturumKaynagi;
class Veritabani;
struct KayitliKasa;

enum class SeritTuru { yok, esitleniyor, kesinti, ret };

// Durum şeridinin gösterdiği.
struct SeritDurumu {
    SeritTuru tur = SeritTuru::yok;
    std::optional<QString> metin;

    bool operator==(const SeritDurumu&) const = default;
};

// Saat, bekleme ve zamanlayıcı testlerde sanal zamanla değiştirilir.
struct KesintiZamanlamasi {
    Saat saat = gercekSaat;
    Bekle bekle = gercekBekle;
    ZamanlayiciKur zamanlayici = gercekZamanlayici;
    std::chrono::milliseconds tur{300000};
};

class KesintiServisi : public Gozlenebilir, public std::enable_shared_from_this<KesintiServisi> {
  public:
    // Yazma kapısından geçince çalışan işlem.
    using Islem = std::function<QCoro::Task<YazmaSonucu>()>;

    using Zamanlama = KesintiZamanlamasi;

    static constexpr int kEnCokImzaDenemesi = 5;

    // Eşyordamları kendini canlı tutabilsin diye yalnız paylaşılan sahiplikle kurulur.
    // `oturum` yalnız paylaşımlı cihazda verilir.
    static std::shared_ptr<KesintiServisi> yeni(
        std::shared_ptr<Veritabani> vt, std::shared_ptr<Gonderici> gonderici,
        std::shared_ptr<AnlikGoruntu> goruntu, std::shared_ptr<EkYukleyici> ekYukleyici,
        std::shared_ptr<BaglantiIzleyici> izleyici, std::shared_ptr<IptalKurali> iptalKurali,
        std::shared_ptr<OturumKaynagi> oturum = nullptr, Zamanlama zamanlama = {});
    ~KesintiServisi() override;

    // --- yaşam ---------------------------------------------------------------
    // Durumu yeniler, 300 sn'lik döngüyü kurar, çevrimiçiyse bir gönderim başlatır.
    QCoro::Task<> baslat();
    // Zamanlayıcıyı durdurur, izleyiciden ve göndericiden ayrılır. Süren işler bir sonraki
    // adımlarında durur; kapatılan hizmet yeniden başlatılmaz.
    void dispose();

    // --- yazmalar -------------------------------------------------------------
    QCoro::Task<YazmaSonucu> yaz(OlayTuru tur, Islem islem);
    QCoro::Task<YazmaSonucu> olayYaz(OlayTuru tur, SiraliJson yuk,
                                     std::optional<QString> fis = std::nullopt,
                                     bool numarali = false, Basvurular refs = {},
                                     std::optional<SesKaydi> ses = std::nullopt);

    QCoro::Task<YazmaSonucu> satisKaydet(SatisGirdisi girdi);
    QCoro::Task<YazmaSonucu> tahsilatKaydet(OdemeGirdisi girdi);
    QCoro::Task<YazmaSonucu> giderKaydet(GiderGirdisi girdi);
    QCoro::Task<YazmaSonucu> gelirKaydet(GelirGirdisi girdi);
    QCoro::Task<YazmaSonucu> aidatTahsilatKaydet(AidatTahsilatGirdisi girdi);
    QCoro::Task<YazmaSonucu> hizliCariEkle(HizliCariGirdisi girdi);
    QCoro::Task<YazmaSonucu> kaydiIptalEt(QString hedefClientUuid, QString gerekce);
    QCoro::Task<YazmaSonucu> kasaDevriKaydet(KasaDevriGirdisi girdi);
    // Bir vardiyanın bütün kasa hesaplarının devri tek iş: her hesap kasaDevriKaydet'in
    // kurallarıyla denetlenir, biri reddedilirse hiçbiri yazılmaz (dönüş o tek ret); olaylar ve
    // `kullaniciId`nin vardiyasının sonu (devir başının silinmesi) tek işlemde yazılır. Çağıran
    // (sayfa) bu arada giderse iş yine sonuna dek gider. Dönüş hesap sırasıyla sonuçlardır.
    QCoro::Task<std::vector<YazmaSonucu>> kasaDevriniKaydet(std::vector<KasaDevriGirdisi> hesaplar,
                                                            std::optional<qint64> kullaniciId);

    // --- durum ve sorgular ------------------------------------------------------
    QCoro::Task<> durumuYenile();
    bool esli() const { return esli_; }
    // Şirketin paketi ("company" meta değerinin "edition" metni).
    std::optional<QString> paket();
    bool kesintiEkranlariAcik();
    bool turIzinli(OlayTuru tur);
    // Şimdi yazılsa neden reddedilirdi; kaydet düğmeleri bunu gösterir.
    std::optional<QString> yazmaEngeli() const;
    SeritDurumu seritDurumu() const;
    qint64 bekleyen() const;
    qint64 reddedilen() const;

    // --- eşitleme ---------------------------------------------------------------
    // Gönderim, ardından anlık görüntü turu. Gönderim bittiyse true; gönderilemediyse (hata,
    // bağlantı yok, hizmet beklemek istedi) false: bir sonraki tetik yeniden dener.
    QCoro::Task<bool> simdiEsitle();
    QCoro::Task<> anlikGoruntuTurunu();
    // Ekranın istediği indirme: hizmetin kendi indirmeleriyle sıraya girer (yükleyici iki
    // indirmeye birden dayanmaz); ApiHatasi ve AgHatasi çağırana ulaşır.
    QCoro::Task<> anlikGoruntuIndir();
    // Hizmetin başlattığı bütün gönderim, tur ve yeniden denemeler bitene dek (görev grubunun
    // sessizliği).
    QCoro::Task<> gonderimiBekle();
    // Hizmetin beklemeden başlattığı işler.
    const GorevGrubu& gorevler() const { return gorevler_; }

    // --- ortak denetimler ---------------------------------------------------------
    static std::optional<QString> tutarDenetle(const QString& tutar);
    static std::optional<QString> aciklamaDenetle(const std::optional<QString>& aciklama);
    // Kırpılmış metin; boşsa yok.
    static std::optional<QString> dolu(const QString& metin);
    // Meta değeri JSON nesnesi olarak; yok, bozuk ya da nesne değilse boş.
    std::optional<SiraliJson> json(const QString& metaAnahtari);
    static std::optional<SiraliJson> jsonMetin(const std::optional<QString>& metin);
    // Aidat tahsilatının hesap kuralı: ret iletisi ya da boş.
    std::optional<QString> aidatHesapDenetle(std::int64_t hesapId);

  private:
    KesintiServisi(std::shared_ptr<Veritabani> vt, std::shared_ptr<Gonderici> gonderici,
                   std::shared_ptr<AnlikGoruntu> goruntu, std::shared_ptr<EkYukleyici> ekYukleyici,
                   std::shared_ptr<BaglantiIzleyici> izleyici,
                   std::shared_ptr<IptalKurali> iptalKurali, std::shared_ptr<OturumKaynagi> oturum,
                   Zamanlama zamanlama);
    void baglan();

    bool paylasimliCihaz() const;
    bool girisVar() const;
    bool cevrimici() const;
    bool silindi() const;

    // Olayı verilen cihaz sırası ve geçici numarayla kurar; kimlik, zaman ve yük sabittir.
    using OlayKurucu = std::function<Olay(std::int64_t, const std::optional<QString>&)>;
    // Yazılacak bir olay: kimliği, türü, kurucusu, fişi, numaralı mı.
    struct OlayTaslagi {
        QString clientUuid;
        OlayTuru tur;
        OlayKurucu kurucu;
        std::optional<QString> fis;
        bool numarali = false;
    };
    // Olaylarla aynı işlemde yazılacak başka bir değişiklik (yazma kuyruğunda çalışır).
    using AyniIslemde = std::function<void(Veritabani&)>;
    OlayTaslagi olayTaslagi(OlayTuru tur, SiraliJson yuk, std::optional<QString> fis, bool numarali,
                            Basvurular refs, std::optional<SesKaydi> ses, An simdi);
    // Olayları tek işlemde yazar; ret tek elemanlı bir listedir.
    QCoro::Task<std::vector<YazmaSonucu>> olaylariYaz(std::vector<OlayTaslagi> taslaklar,
                                                      AyniIslemde ek = {});
    QCoro::Task<std::vector<YazmaSonucu>> imzaliYaz(QString kisaKod,
                                                    std::vector<OlayTaslagi> taslaklar,
                                                    AyniIslemde ek);
    // Yazma kapısı: yazılamazsa ret, yazılabilirse boş.
    QCoro::Task<std::optional<YazmaSonucu>> kapi(OlayTuru tur);
    // Başarılı yazımdan sonra: dinleyiciler ve (çevrimiçiyse) gönderim.
    void yazildi();
    // kasaDevriKaydet'in denetimleri ve yükü; ret ya da taslak.
    std::variant<YazmaSonucu, OlayTaslagi> kasaDevriTaslagi(const KasaDevriGirdisi& g, An simdi);

    // İşlemler (yazma kapısından sonra).
    QCoro::Task<YazmaSonucu> satisIslemi(SatisGirdisi g);
    QCoro::Task<YazmaSonucu> tahsilatIslemi(OdemeGirdisi g);
    QCoro::Task<YazmaSonucu> giderIslemi(GiderGirdisi g);
    QCoro::Task<YazmaSonucu> gelirIslemi(GelirGirdisi g);
    QCoro::Task<YazmaSonucu> aidatIslemi(AidatTahsilatGirdisi g);
    QCoro::Task<YazmaSonucu> hizliCariIslemi(HizliCariGirdisi g);
    QCoro::Task<YazmaSonucu> iptalIslemi(QString hedef, QString gerekce);
    QCoro::Task<YazmaSonucu> kasaDevriIslemi(KasaDevriGirdisi g);

    // Satış işleminin iç adımları.
    std::optional<QString> satisBicimDenetle(const SatisGirdisi& g) const;
    std::vector<KayitliKasa> kasalar();
    std::optional<QString> yerelVkn(std::int64_t cariId);
    std::optional<QString> hizliCariVkn(const QString& clientUuid);
    static bool faturaAlicisi(const QString& vkn);

    // Olay kaydı.
    std::optional<QString> lisansKimligi();

    // Eşitleme.
    // Görev grubunda izlenen gönderim: gönderildiyse true (bkz. simdiEsitle).
    QCoro::Task<bool> gonder();
    QCoro::Task<bool> gonderim();
    QCoro::Task<> yenidenDene(std::chrono::seconds sure);
    QCoro::Task<> anlikGoruntuTazele();
    QCoro::Task<> goruntuIndir();
    QCoro::Task<> goruntuTuru();
    QCoro::Task<> istenenGoruntu();
    void sunucuSaatiGordu(An an);
    // Saat farkının kalıcı kopyası bir iş parçacığında, görev grubunda yazılır.
    void sunucuSaatiniKaydet();
    void baglantiDegisti();

    std::shared_ptr<Veritabani> vt_;
    std::shared_ptr<Gonderici> gonderici_;
    std::shared_ptr<AnlikGoruntu> goruntu_;
    std::shared_ptr<EkYukleyici> ekYukleyici_;
    std::shared_ptr<BaglantiIzleyici> izleyici_;
    std::shared_ptr<IptalKurali> iptalKurali_;
    std::shared_ptr<OturumKaynagi> oturum_;
    Zamanlama zamanlama_;

    bool esli_ = false;
    BaglantiDurumu sonBaglanti_;
    std::unique_ptr<Zamanlayici> zamanlayici_;
    Gonderici::Ozet sonOzet_;
    bool tekrarPlanli_ = false;
    bool kapandi_ = false;
    std::uint64_t goruntuSayaci_ = 0;
    Zincir yazmaZinciri_;
    // Anlık görüntü indirmeleri üst üste binmemeli: yükleyici ikisine birden dayanmaz.
    Zincir goruntuZinciri_;
    GorevGrubu gorevler_{"yazma hizmeti"};
};

}  // namespace lorbek
