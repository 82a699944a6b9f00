#pragma once
// Asistan panelinin arkasındaki denetçi (kabuk başına bir tane). Komut metnini alır, katalogla ve
// bağlamla çözer, sonuca göre davranır: okuma modelinden soruları yanıtlar, satış ekranının
// sepetini sürer, yazmaları giriş ekranlarına taslak olarak bırakır, sesli onayı şeride iletir ya
// da geri sorup aday sunar. Panelin gösterdiklerini tutar (durum, anlaşılan, cevap, adaylar,
// örnekler) ve söylenecek her cevabı konuşma kilidi altında söyler. Hiçbir olayı kendisi yazmaz.

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "altyapi/zamanlayici.h"
#include "ekranlar/kabuk/alan_turu.h"
#include "kesinti/cari_ozeti.h"
#include "kesinti/cari_secimi.h"
#include "kesinti/urun_ozeti.h"
#include "saat.h"
#include "ses/ad_kaydi.h"
#include "ses/cozum_sonucu.h"
#include "ses/komut_cozumleyici.h"
#include "ses/onay_yaniti.h"
#include "ses/ses_katalogu.h"
#include "ses/ses_ortami.h"
#include "ses/ses_taslagi.h"

namespace lorbek {

class AsistanKanali;
class DuyuruKuyrugu;
class KesintiOkuma;
class KesintiServisi;
class Seslendirici;

enum class AsistanDurumu {
    bos,        // boşta
    dinliyor,   // dinleme turu sürüyor
    cozuyor,    // komut çözülüyor
    konusuyor,  // cevap söyleniyor
    soruyor,    // taslaksız bir soru soruluyor
};

// Sorudan sonra sunulan bir seçenek: katalog kaydı ve onu tam bir niyete çeviren kurucu.
struct AsistanAdayi {
    AdKaydi kayit;
    std::function<NiyetPtr(const AdKaydi&)> kurucu;
    // Düğmenin yazısı: ad; aynı adlı adaylar barkod ya da fiyatla ayrılır. Boşsa ad.
    QString etiket;
    // Ürün aramasından gelen aday: seçilince komut, bu aramanın cevabı seçilen ürün olarak
    // yeniden çözülür (satırların miktarları ve öteki satırlar korunur). Boşsa kurucu kullanılır.
    QString arama;

    QString yazi() const { return etiket.isEmpty() ? kayit.ad : etiket; }
};

class AsistanDenetcisi : public Gozlenebilir,
                         public std::enable_shared_from_this<AsistanDenetcisi> {
    Q_OBJECT
  public:
    // Kabuğun verdikleri. Boş bırakılabilenler yanlarında yazılı.
    struct Degerler {
        // Tanıyıcı; boşsa bu platformunki (tanimaSec).
        std::shared_ptr<KonusmaTanima> tanima;
        // Her söylenecek cevap için yeniden çağrılır (kabukta seslendiriciSec).
        std::function<std::shared_ptr<Seslendirici>()> seslendirici;
        // Katalog kaynağı (SesKatalogKaynagi); sürüm anahtarı değişmedikçe aynı katalog.
        std::function<SesKatalogu()> katalog;
        // Verilirse katalog bununla alınır: GUI iş parçacığını tutmadan (SesKatalogKaynagi::al).
        std::function<QCoro::Task<SesKatalogu>()> katalogAl;
        // Komut yazılırken kataloğu arkada hazırlatır (SesKatalogKaynagi::hazirla); boş olabilir.
        std::function<void()> katalogHazirla;
        std::shared_ptr<KesintiOkuma> okuma;
        // Açık şirketin yazma hizmeti, kullanıldığı anda okunur; yoksa boş.
        std::function<std::shared_ptr<KesintiServisi>()> servis;
        QPointer<AsistanKanali> kanal;
        // Kabuğu hedef kimliğine götürür (alt hedefsiz); kabuk bir hedef seçtiyse true.
        std::function<bool(const QString& hedef)> git;
        // Hızlı cari formunu taslakla açar; form kapanınca biter.
        std::function<QCoro::Task<std::optional<CariSecimi>>(
            std::shared_ptr<const HizliCariTaslagi>)>
            hizliCariAc;
        // Tanıyıcının hazır olmadığını ortama bildirir (SesOrtami::tanimaKapandi); boş olabilir.
        std::function<void(TanimaDurumu)> tanimaKapandi;
        // Açık firmanın türü: hangi taslağın hangi ekranda açılabildiğini belirler. Boşsa işletme.
        std::function<AlanTuru()> alanTuru;
        Saat saat = gercekSaat;
        Bekle bekle = gercekBekle;
        // Konuşma kilidi; boşsa süreç kuyruğu (DuyuruKuyrugu::of).
        std::shared_ptr<DuyuruKuyrugu> kuyruk;
    };

    // Yalnız paylaşılan sahiplikle kurulur (yeni ya da std::make_shared): süren bir komut
    // denetçiyi bitene dek canlı tutar.
    explicit AsistanDenetcisi(Degerler d);
    static std::shared_ptr<AsistanDenetcisi> yeni(Degerler d);
    ~AsistanDenetcisi() override;

    // --- panelin çağırdıkları ------------------------------------------------------------
    // Bir komut metnini işler. Kapatılmışsa hiçbir şey. Hangi hatayla biterse bitsin durum boşa
    // döner; hata çağırana geçer (panel beklemez, korumaliBaslat raporlar).
    QCoro::Task<> komut(QString metin);
    // Komut yazılıyor: veri değiştiyse katalog arkada kurulmaya başlar. Hata vermez (olursa
    // raporlanır; komut kataloğu kendisi yine ister).
    void katalogHazirla();
    // Kullanıcı sunulan adaylardan birini seçti.
    QCoro::Task<> adaySec(AsistanAdayi aday);
    // Mikrofon düğmesi: bir kez dinle ya da süren dinlemeyi durdur.
    QCoro::Task<> dinle();
    // Tanıyıcıdan durmasını ister.
    QCoro::Task<> durdur();
    // Dinliyorsa durdurur ve tanıyıcının durmasını bekler; değilse hiçbir şey.
    QCoro::Task<> birak();
    // Kapatır: bundan sonra hiçbir şey söylenmez, kimseye bildirilmez, gelen komut yok sayılır.
    void dispose();

    // --- panelin okudukları ---------------------------------------------------------------
    AsistanDurumu durum() const { return durum_; }
    const std::optional<QString>& duyulan() const { return duyulan_; }
    const std::optional<QString>& cevap() const { return cevap_; }
    // "tekrarla"nın söylediği cevap.
    const std::optional<QString>& sonCevap() const { return sonCevap_; }
    const QList<AsistanAdayi>& adaylar() const { return adaylar_; }
    // Panel örnek komutları göstersin mi.
    bool ornekler() const { return ornekler_; }
    bool kapandi() const { return kapandi_; }

    // Komutun çözüldüğü bağlam: görünen bir şerit bekliyorsa onayBekliyor, kanalda satış sepeti
    // varsa satis, değilse genel.
    SesBaglami baglam() const;

    // --- metin kurucular ve yardımcılar ------------------------------------------------------
    // Anahtar önekle başlıyor ve kalanı tamsayıysa o sayı.
    static std::optional<std::int64_t> id(const QString& anahtar, QStringView onek);
    // Ürün kaydının yerel ürünü; kayıt yoksa, ürün anahtarı değilse ya da ürün yerelde yoksa boş.
    std::optional<UrunOzeti> urun(const std::optional<AdKaydi>& kayit) const;
    // Cari kaydının seçimi; kayıt yoksa ya da cari yerelde yoksa boş.
    std::optional<CariSecimi> cari(const std::optional<AdKaydi>& kayit) const;
    // Kayıtların cari özetleri, kayıt sırasıyla; yerelde olmayan atlanır.
    std::vector<CariOzeti> cariler(const QList<AdKaydi>& kayitlar) const;
    // Okuma modelinin hesaplarından kimliği kayıtlarda geçenler, okuma modelinin sırasıyla.
    std::vector<HesapOzeti> hesaplar(const QList<AdKaydi>& kayitlar) const;
    // Vadesi gelenler cevabı.
    QString vade(QDate ilk, QDate son) const;
    // Kasa cevabı: hesap verilmezse günün bütün hesapları.
    QString kasa(const std::optional<AdKaydi>& hesap, QDate gun) const;
    // "Sepet toplamı ... ." (kanalda sepet olmalı).
    QString toplam() const;
    // Satış satırlarının okunuşu + " sepete ekleniyor."
    static QString satirlarMetni(const SatisEkleNiyeti& niyet);
    // Ürün kaydının sepetteki ilk satırı; yoksa -1 (kartsız satır hiç eşleşmez).
    qsizetype kalemSirasi(const std::optional<AdKaydi>& urunKaydi) const;

  private:
    // Söylenip söylenmeyeceği belli bir cevap.
    struct Cevap {
        QString metin;
        bool soyle = true;
    };

    // Metni çözüp sonucu işler; ürün aramasının seçilmiş cevapları (secilen_) korunur.
    QCoro::Task<> calistir(QString metin);
    // Günün rakamları cevabı (özet ekranının okuduğu rakamlardan).
    QString gunOzeti(QDate gun, const QString& duyulan) const;
    // Aday düğmelerinin yazıları: aynı adlılar barkod ya da fiyatla ayrılır.
    void etiketle(QList<AsistanAdayi>& liste) const;
    QCoro::Task<> isle(CozumSonucuPtr sonuc, QString duyulan);
    QCoro::Task<> niyet(NiyetPtr niyet, QString duyulan);
    QCoro::Task<> soru(std::shared_ptr<const Soru> soru, QString duyulan);
    // Cevabı gösterir; kaydet: "tekrarla" için saklanır; soyle: konuşma kilidi altında söylenir.
    QCoro::Task<> cevapVer(QString metin, bool kaydet = true, bool soyle = true);
    // Yalnız gösterilen (söylenmeyen) cevap; "tekrarla" için saklanır.
    void goster(const QString& metin);
    // Kapatılmadıysa dinleyicilere bildirir.
    void haber();

    // Okuma modelinden eşzamanlı cevaplar; niyet sorgu değilse boş.
    std::optional<Cevap> sorguCevabi(const Niyet& niyet);
    std::optional<Cevap> sorguOku(const Niyet& niyet);
    // Sepet niyetleri; niyet sepet niyeti değilse boş.
    std::optional<Cevap> sepetCevabi(const Niyet& niyet);
    // Taslaklar ve sesli onay.
    QCoro::Task<> yazma(std::shared_ptr<const YazmaNiyeti> niyet, QString duyulan,
                        std::shared_ptr<const Soru> soru = nullptr);
    QCoro::Task<> satisEkle(std::shared_ptr<const SatisEkleNiyeti> niyet, QString duyulan);
    QCoro::Task<> sonKaydiIptal(QString duyulan);
    QCoro::Task<> sesliOnay(OnayYaniti yanit);
    // Hedef ekran bu firma türünde bir taslak alabilir mi (apartmanın "tahsilat"ı aidattır).
    bool taslakHedefiVar(const QString& hedef) const;
    // Taslağı kanala koyar ve ekranına gider; kabuk gidemezse taslağı geri alır ve false.
    bool taslakGonder(const SesTaslagiPtr& taslak, const QString& hedef);
    bool seritBekliyor() const;
    // Görünen şerit sesli "onay"ı kabul eder mi (sesli onayı kapalı değil).
    bool seritSesleOnaylar() const;
    // Şerit yokmuş gibi bağlam: sepet varsa satis, yoksa genel.
    SesBaglami seritsizBaglam() const;
    std::shared_ptr<DuyuruKuyrugu> kuyruk() const;
    QDate bugun() const;

    Degerler d_;
    KomutCozumleyici cozumleyici_;
    AsistanDurumu durum_ = AsistanDurumu::bos;
    std::optional<QString> duyulan_;
    std::optional<QString> cevap_;
    std::optional<QString> sonCevap_;
    QList<AsistanAdayi> adaylar_;
    bool ornekler_ = false;
    std::optional<An> konusmaSonu_;
    bool kapandi_ = false;
    bool durdurIstendi_ = false;
    // Ürün aramasının bu komutta seçilen cevapları (arama metni → ürün) ve birden çok sonuç
    // veren aramaları.
    QHash<QString, AdKaydi> secilen_;
    QHash<QString, QList<AdKaydi>> aramalar_;
};

}  // namespace lorbek
