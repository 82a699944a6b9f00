#pragma once
// Kabuğun her ekranının üstündeki kalıtılan kapsam: açık kurulum hesabının kökü, adres açıcı,
// PIN deposu ve biyometrik doğrulayıcı. Yanında aynı kökün yazma engeli (KurulumYazmaEngeli)
// durur; kaydet düğmeleri onu bulur.
//
//   auto& k = KurulumKapsami::of(this);            // yoksa DurumHatasi
//   connect(&k, &KurulumKapsami::degisti, this, ...);
//   korumaliBaslat("web paneli", k.webAc(QStringLiteral("raporlar")));

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "kurulum/web_acma_sonucu.h"

class QWidget;

namespace lorbek {

class BiyometriDogrulayici;
class KesintiKurulumu;
class KurulumYazmaEngeli;
class PinDeposu;

class KurulumKapsami : public QObject {
    Q_OBJECT
  public:
    struct Degerler {
        std::shared_ptr<KesintiKurulumu> kurulum;
        UrlAcici urlAc;
        std::shared_ptr<PinDeposu> pinDeposu;             // boş olabilir
        std::shared_ptr<BiyometriDogrulayici> biyometri;  // boşsa BiyometriYok
        // Açıcı panel adreslerini uygulamanın kendi web görünümünde açar (masaüstü web
        // kabuğunun açıcısı). Değilse açıcı sistemin tarayıcısıdır: paylaşımlı cihazda orada bir
        // kullanıcının oturumu kalmasın diye panel girişsiz açılır.
        bool gomuluAcici = false;
    };

    explicit KurulumKapsami(Degerler d, QObject* ust = nullptr);

    // Kapsamı ve yanına kökün yazma engelini atanın altına koyar (kapsamKoy).
    static KurulumKapsami* koy(QObject* ata, Degerler d);
    // Bağlamın (kendisi dahil) üstündeki en yakın kapsam; yoksa programlama hatası:
    // DurumHatasi.
    static KurulumKapsami& of(const QObject* baglam);
    static KurulumKapsami* maybeOf(const QObject* baglam);

    const std::shared_ptr<KesintiKurulumu>& kurulum() const { return d_.kurulum; }
    const UrlAcici& urlAc() const { return d_.urlAc; }
    const std::shared_ptr<PinDeposu>& pinDeposu() const { return d_.pinDeposu; }
    const std::shared_ptr<BiyometriDogrulayici>& biyometri() const { return d_.biyometri; }
    const Degerler& degerler() const { return d_; }
    // koy ile konduysa yanındaki yazma engeli; yoksa nullptr.
    KurulumYazmaEngeli* yazmaEngeli() const;

    // Yeni değerler. Kök, PIN deposu ve doğrulayıcı aynı nesneler, açıcı eşit işlev ve türü
    // aynıysa bildirim yok; kök değiştiyse yanındaki yazma engeli de yeni köke geçer.
    void setDegerler(Degerler d);

    // kurulumdanWebAc: kapsamın kökü ve açıcısıyla panel sayfası (gömülü açıcıda paylaşımlı
    // cihazda da girişli). Hiç hata vermez.
    QCoro::Task<WebAcmaSonucu> webAc(std::optional<QString> yol) const;

    // İki açıcı aynı işlev mi: ikisi de boş ya da aynı işlev göstericisi. Başka işlevler
    // (lambdalar) karşılaştırılamaz, farklı sayılır.
    static bool aciciAyni(const UrlAcici& a, const UrlAcici& b);

  signals:
    void degisti();

  private:
    Degerler d_;
    QPointer<KurulumYazmaEngeli> engel_;
};

// Kök gezgine itilecek sayfayı sarar: kabuğun dışındaki sayfa, kaynağın (en yakın kapsamının)
// kökü, sistem açıcısı gercekUrlAc, PIN deposu yok ve BiyometriYok ile kendi kapsamını ve
// yazma engelini taşır. Kaynakta kapsam yoksa DurumHatasi. Sayfanın yeni kapsamı döner.
KurulumKapsami* kurulumKapsaminiTasi(QWidget* sayfa, const QObject* kaynak);

}  // namespace lorbek
