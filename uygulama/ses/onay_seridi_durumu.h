#pragma once
// Onay şeridinin durumu: asistan taslağı tutan bir giriş ekranı şeridi gösterir; şerit özeti
// sesli okur, sonra "Onayla" düğmesiyle ya da sesli "evet, onayla" ile onaylar, "Vazgeç" ya da
// sesli ret ile taslağı bırakır. Şerit hiç yazmaz: onay işi ekranın kendi kaydıdır.
//
// Sesli onay yalnız özet sonuna dek okunduktan ve okunan metin hâlâ günceldeyken sayılır; tutar
// 10000.00'ı aşıyorsa, seçim gerekiyorsa, ekran bir taslak değerini değiştirmişse ya da ses
// çıkmadıysa onay yalnız düğmeyle verilir. İlk okuma bitmeden düğme de çalışmaz.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "ses/okunus.h"
#include "ses/onay_yaniti.h"

namespace lorbek {

class OnaySeridiDurumu;
class Seslendirici;

// Ekranın bir kez kurup şeridine verdiği bağlantı; asistan sesli yanıtı bununla şeride iletir.
// Ekran alanlarına dokunmaz.
class OnayBaglantisi {
  public:
    // Takılı şerit yoksa false; varsa şeridin yanıtı.
    QCoro::Task<bool> sesliYanit(OnayYaniti yanit);
    OnaySeridiDurumu* durum() const { return durum_.data(); }

  private:
    friend class OnaySeridiDurumu;
    QPointer<OnaySeridiDurumu> durum_;
};

// Şeridin ekrandan aldıkları.
struct OnaySeridiAyari {
    OnayOzeti ozet;
    bool sesliOnayKapali = false;
    bool secimGerekli = false;  // yalnız ekranın verebileceği bir seçim bekleniyor
    // Seçim bekleyen alanların ekrandaki adları ("Kategori", "Hesap"); şeridin yönergesi onları
    // anar. Boş değilse seçim gerekir.
    QStringList secimAlanlari;
    std::function<QCoro::Task<bool>()> onayla;  // kayıt başarılıysa true
    std::function<void()> vazgec;
    std::shared_ptr<OnayBaglantisi> baglanti;
};

class OnaySeridiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using SeslendiriciSecici = std::function<std::shared_ptr<Seslendirici>(const QWidget*)>;

    static const QString kSesliOkumaYok;
    static const QString kBelirsiz;
    // Sesli onayın kapalı olma nedenleri; her biri o an çalışan yolu söyler.
    static const QString kTutarSiniri;
    static const QString kSecimGerekli;
    // Seçim bekleyen alanları anan yönerge: "Kategori seçin; seçimi yapıp Onayla düğmesine
    // basın.", birden çoksa "Kategori ve hesap seçin; seçimleri yapıp ..."; adsız: kSecimGerekli.
    static QString secimMetni(const QStringList& alanlar);
    static const QString kDenetleyin;

    // Şerit şeridin widget'ıdır (takılı olup olmadığı, ses ve duyuru bağlamı). Durum bağlantıya
    // takılır ve bir sonraki turda (şerit hâlâ takılıysa) özeti okumaya başlar. Konuşan ilk
    // kullanımda seçilir ve şerit yaşadıkça kalır.
    OnaySeridiDurumu(QWidget* serit, OnaySeridiAyari ayar, SeslendiriciSecici secici);
    // Bağlantı hâlâ bu durumu gösteriyorsa ayrılır, seçilmiş konuşanı susturur.
    ~OnaySeridiDurumu() override;

    const OnaySeridiAyari& ayar() const { return ayar_; }
    // Şerit yeni alanlarla yeniden kuruldu: bağlantı değiştiyse eskisinden ayrılıp yenisine
    // takılır. Okundu bayrağı kalır; değişen özet bir sonraki sesli onaydan önce yeniden okunur.
    void setAyar(OnaySeridiAyari ayar);

    // Etkin özet: ekranın özeti, gün "bugün"; sesli onay işareti özetin, şeridin ya da seçim
    // bayrağından biri konmuşsa.
    OnayOzeti ozet() const;
    // Okunan metin: etkin özetin onay okunuşu.
    QString okunus() const;
    // Sesli onay kapalı: şeridin bayrağı, seçim gerekiyor, ses çıkmadı ya da etkin özet düğme
    // istiyor (tutar 10000.00'ı aşıyor).
    bool sesliOnayKapali() const;
    // Ekranda bir seçim bekleniyor (bayrak ya da adı verilen alanlar).
    bool secimGerekli() const { return ayar_.secimGerekli || !ayar_.secimAlanlari.isEmpty(); }
    // Sona dek okunan son metin şimdiki okunuşla aynı mı.
    bool guncelOkundu() const;
    // "Onayla" düğmesi çalışır mı: özet okundu, seçim gerekmiyor, onay sürmüyor.
    bool dugmeEtkin() const;
    // Sesli onay neden kapalı (seçim, ses çıkmadı, tutar sınırı, ekranın ya da taslağın
    // bayrağı); açıksa boş. Şeridin kalın satırı ve sesli "onay"ın cevabı budur.
    std::optional<QString> kapaliNedeni() const;
    // Kalın "ekrandaki düğmeye basın" satırı gösterilir mi (ses çıkmadıysa uyarı zaten onu söyler).
    bool ekranOnayiUyarisiVar() const { return sesliOnayKapali() && !sesBasarisiz_; }
    QString ekranOnayiMetni() const { return kapaliNedeni().value_or(kDenetleyin); }

    bool okundu() const { return okundu_; }
    const std::optional<QString>& sonOkunan() const { return sonOkunan_; }
    bool okunuyor() const { return okunuyor_; }
    bool gorunur() const { return gorunur_; }
    // Özet duyulmadı: konuşan hazır değildi, hata verdi ya da sonuna dek söyleyemedi.
    bool sesBasarisiz() const { return sesBasarisiz_; }
    bool onaylaniyor() const { return onaylaniyor_; }
    const std::optional<QString>& uyari() const { return uyari_; }

    // Şeridi taşıyan ekran gösterildi ya da gizlendi. Gizliden görünüre dönünce bağlantı kanala
    // yeniden konur (sesli yanıtlar yeniden buraya gelir).
    void setGorunur(bool gorunur);

    // Özeti okur (okuma sürerken hiçbir şey).
    QCoro::Task<> oku();
    // Metni uyarı olarak gösterir; ses çıkmıyorsa ekran okuyucuya duyurur, çıkıyorsa konuşma
    // kilidi altında söyler.
    QCoro::Task<> soyle(QString metin);
    // Onay işini bir kez çalıştırır ve sonucunu verir. Onay sürüyorsa, özet okunmadıysa ya da
    // seçim gerekiyorsa false. İşin hatası bayrak temizlenince çağırana geçer.
    QCoro::Task<bool> onayla();
    // Sesli yanıt: belirsizse yönerge (sesli onay kapalıysa düğmenin nedeni), ret vazgeçer, onay
    // yukarıdaki kurallarla.
    QCoro::Task<bool> sesliYanit(OnayYaniti yanit);

  private:
    bool takili() const;
    std::shared_ptr<Seslendirici> seslendirici();
    void duyur(const QString& metin);
    void baglan();
    void ayril();

    QPointer<QWidget> serit_;
    OnaySeridiAyari ayar_;
    SeslendiriciSecici secici_;
    bool okundu_ = false;
    std::optional<QString> sonOkunan_;
    bool okunuyor_ = false;
    bool gorunur_ = true;
    bool sesBasarisiz_ = false;
    bool onaylaniyor_ = false;
    std::optional<QString> uyari_;
    std::shared_ptr<Seslendirici> ses_;
};

}  // namespace lorbek
