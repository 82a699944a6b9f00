#pragma once
// Giriş ekranlarının asistan taslağı tesisatı, bir kez: ekranın üstündeki asistan kanalını bulur
// ve dinler (başka kanala geçince eskisini bırakır), her bildirimde ve kanalı aldıktan sonra bir
// kez kendi türündeki taslağı alır ve ekrana uygulatır, her taslağa yeni bir onay şeridi kurar,
// şeridin bağlantısını kanala koyar ve taslak bitince ya da ekran gidince bırakır. Kullanıcının
// taslağın koyduğu bir değeri (cari dahil) değiştirdiğini de tutar: o zaman sesli onay kapanır.
//
//   taslak_ = TaslakYardimcisi::kur<GiderTaslagi>(this, [this](auto t) { doldur(*t); });
//   taslak_->dinle(this, [this] { seridiKur(); });          // taslak geldi, bayrak değişti
//   connect(tutar, &QLineEdit::textEdited, ..., [this] { taslak_->degisiklik(); });
//   taslak_->seridiGuncelle(ayar, [this](OnaySeridi* s) { duzen->insertWidget(0, s); },
//                           {{QStringLiteral("Kategori"), kategoriAlani->ileti()}});  // seçilecek

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "kesinti/girdiler.h"
#include "ses/asistan_kanali.h"
#include "ses/onay_seridi_durumu.h"
#include "ses/ses_taslagi.h"

namespace lorbek {

class AlanIletisi;
class SecimKaydirmasi;

// Taslağın kanonik tutarının (ör. "12000.00") tutar alanındaki biçimi: elle yazılanla aynı
// gruplama ("12.000,00", "1.250,50"); taslakta tutar yoksa boş metin, okunamayan tutar olduğu
// gibi (alan onu reddeder).
QString taslakTutarMetni(const std::optional<QString>& kanonik);

// Taslağın doldurmadığı ya da çözemediği, kullanıcının ekranda seçmesi gereken alan (kategori
// yok, cari yok, birden çok aday hesaptan seçilmedi). Şeridin yönergesi alanı adıyla anar
// ("Kategori seçin; seçimi yapıp Onayla düğmesine basın."), alan işaretlenir ("Kategori seçin.").
struct TaslakSecimi {
    QString ad;          // alanın ekrandaki adı: "Kategori", "Hesap", "Cari"
    AlanIletisi* ileti;  // alanın iletisi; işaret onda durur
    // İşaret alanın altında yazılır; alan kendi yönergesini gösteriyorsa (aday listesi) yalnız
    // biçim ve açıklama.
    bool yazili = true;
};

struct TaslakAyari {
    // İlk alım ve bildirimle gelen alım bir sonraki olay turunda (satış ve kayıtlar ekranı).
    bool sonrakiTurda = false;
    // Konuşan seçicisi (testler); boşsa seslendiriciSec.
    OnaySeridiDurumu::SeslendiriciSecici seslendirici;
};

class TaslakYardimcisi : public Gozlenebilir {
    Q_OBJECT
  public:
    static const QString kTaslakBirakildi;

    using Alici = std::function<SesTaslagiPtr(AsistanKanali&)>;
    using Uygula = std::function<void(const SesTaslagiPtr&)>;
    using Ayar = TaslakAyari;

    // Ekranın çocuğu olur; ekran gösterildiğinde ya da yeri değiştiğinde kanalı yeniden arar.
    // `al` boşsa kanaldan taslak alınmaz (taslağını ver ile alan sayfa); şeridin bağlantısı yine
    // kanala konur. `uygula` boş olabilir (form taslağı kendisi doldurmuşsa).
    TaslakYardimcisi(QWidget* ekran, Alici al, Uygula uygula, Ayar ayar = {});
    ~TaslakYardimcisi() override;

    // T türündeki taslakları alan yardımcı; uygula taslağı kendi türüyle alır.
    template <class T>
    static TaslakYardimcisi* kur(QWidget* ekran,
                                 std::function<void(const std::shared_ptr<const T>&)> uygula,
                                 Ayar ayar = {}) {
        return new TaslakYardimcisi(
            ekran, [](AsistanKanali& k) -> SesTaslagiPtr { return k.template al<T>(); },
            [uygula = std::move(uygula)](const SesTaslagiPtr& t) {
                uygula(std::static_pointer_cast<const T>(t));
            },
            std::move(ayar));
    }

    AsistanKanali* kanal() const { return kanal_.data(); }
    // Kanalı yeniden arar; değiştiyse eskisini bırakır, yenisini dinler ve bir alım dener.
    void kanaliBul();
    // Kanalda bu ekranın türünde taslak varsa alır ve uygular.
    void dene();
    // Taslağı kanaldan almadan uygular (taslağı bağımsız değişken olarak alan sayfalar).
    void ver(SesTaslagiPtr taslak);
    // Durdurulmuşken alım denenmez (önceki taslak hâlâ uygulanıyor); kalkınca bir kez denenir.
    void setDurdur(bool durdur);

    const SesTaslagiPtr& taslak() const { return taslak_; }
    template <class T>
    std::shared_ptr<const T> taslagi() const {
        return std::dynamic_pointer_cast<const T>(taslak_);
    }
    // Uygulanan her taslakla artar: her taslağın kendi şeridi olur.
    quint64 taslakNo() const { return taslakNo_; }
    const std::shared_ptr<OnayBaglantisi>& baglanti() const { return baglanti_; }
    // Taslağın komut metni, kaydın ses kaydı olarak; taslak yoksa boş.
    std::optional<SesKaydi> sesKaydi() const;

    // Kullanıcı taslağın koyduğu bir değeri değiştirdi (alanın kullanıcı düzenlemesi, cari
    // seçimi). Taslak uygulanırken yapılan doldurma sayılmaz.
    void degisiklik();
    bool kullaniciDegistirdi() const { return kullaniciDegistirdi_; }
    // Taslak düğme istiyor ya da kullanıcı bir değeri değiştirdi.
    bool sesliOnayKapali() const;
    // Üstüne: geçerli tutar yok (boş) ya da tutar 10000.00'ı aşıyor.
    bool sesliOnayKapali(const std::optional<QString>& gecerliTutar) const;

    // Taslak varken şeridi ayarla günceller (bağlantı yardımcınınkidir); bu taslağın şeridi
    // yoksa yenisini kurar (öncekini kaldırır), `yerlestir` ile ekrana koyar ve bağlantıyı kanala
    // yazar. Taslak yoksa şeridi kaldırır ve nullptr verir.
    //
    // `secimler`: şu an seçim bekleyen alanlar. Şerit onları anar, alanları işaretlenir; listeden
    // çıkan alanın (seçildi) ve taslak bitince bütün alanların işareti kalkar. Yeni taslağın
    // seçim bekleyen ilk alanı görünür yere gelir ve odak formdaysa ona geçer.
    OnaySeridi* seridiGuncelle(OnaySeridiAyari ayar,
                               const std::function<void(OnaySeridi*)>& yerlestir,
                               const std::vector<TaslakSecimi>& secimler = {});
    OnaySeridi* serit() const { return serit_.data(); }

    // Taslak bitti (onaylandı ya da bırakıldı): bağlantı kanaldan çekilir, şerit kalkar.
    void kapat();
    // Taslak bırakıldı: kapat ve "Taslak bırakıldı; hiçbir şey kaydedilmedi." duyurusu. Formu
    // temizlemek ekranın işidir.
    void birak();

  protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

  private:
    void uygula(SesTaslagiPtr taslak);
    void seridiKaldir();
    void isaretle(const std::vector<TaslakSecimi>& secimler);

    QPointer<QWidget> ekran_;
    Alici al_;
    Uygula uygula_;
    Ayar ayar_;
    QPointer<AsistanKanali> kanal_;
    QMetaObject::Connection kanalBaglantisi_;
    SesTaslagiPtr taslak_;
    quint64 taslakNo_ = 0;
    std::shared_ptr<OnayBaglantisi> baglanti_ = std::make_shared<OnayBaglantisi>();
    QPointer<OnaySeridi> serit_;
    QList<QPointer<AlanIletisi>> isaretliler_;
    QPointer<SecimKaydirmasi> secimKaydirmasi_;  // yeni şeridin seçilecek ilk alanını görünür tutar
    QPointer<AlanIletisi> kaydirilanIleti_;
    quint64 seritNo_ = 0;
    bool kullaniciDegistirdi_ = false;
    bool dolduruluyor_ = false;
    bool durdur_ = false;
};

}  // namespace lorbek
