#pragma once
// Asistan paneli: komut alanı, asistanın anladığı ve cevabı, bir sorudan sonra sunduğu adaylar ve
// örnek komutlar. Bir denetçinin durumunu gösterir ve denetçi her bildirdiğinde yeniden kurulur;
// kendi durumu yalnız komut alanının metni ve başlatılan komutun hatasıdır.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ses/ses_ortami.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QLineEdit;
class QVBoxLayout;

namespace lorbek {

class AsistanPanelDugmesi;
class CanliEtiket;
class EtiketliDugme;

// "Komut işlenemedi. Yeniden deneyin."
extern const QString kKomutIslenemedi;

class AsistanPaneliDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // Komut alanının en çok uzunluğu (UTF-16 kod birimi); çözümleyicinin okuduğu kadar.
    static constexpr int kEnCokUzunluk = 300;

    explicit AsistanPaneliDurumu(std::shared_ptr<AsistanDenetcisi> denetci, QObject* ust = nullptr);

    // Örnek komutlar, gösterilen sırayla ("• " öneki olmadan).
    static const QStringList& ornekKomutlar();

    const std::shared_ptr<AsistanDenetcisi>& denetci() const { return denetci_; }
    const QString& metin() const { return metin_; }
    // Komut alanının metni; en çok kEnCokUzunluk karakter tutulur.
    void setMetin(const QString& metin);

    // Kırpılmış metin boş değilse alanı boşaltır ve komutu beklemeden başlatır; true döner
    // (panel odağı alana geri verir). Boş ya da yalnız boşluksa hiçbir şey, false.
    bool gonder();

    // Son başlatılan komut hatayla bittiyse gösterilen (söylenmeyen) ileti.
    const std::optional<QString>& hata() const { return hata_; }
    // Sunulan adaylardan birini seçer; komut gibi beklenmeden başlar.
    void adaySec(const AsistanAdayi& aday);
    // Mikrofon düğmesi (yalnız sesli kipte var).
    void mikrofon();
    // Başlatılıp henüz bitmemiş iş sayısı (testler bunun sıfıra inmesini bekler).
    int surenIs() const { return suren_; }

  private:
    void baslat(const char* yer, std::function<QCoro::Task<>()> is);

    std::shared_ptr<AsistanDenetcisi> denetci_;
    QString metin_;
    std::optional<QString> hata_;
    int suren_ = 0;
    int sonIs_ = 0;
};

// Üstte sabit bölüm (başlık ve "Paneli kapat", kip notu, "Komut yazın" ve komut satırı), altında
// kayan bölüm (anlaşılan, cevap, adaylar, örnekler). Alçak panelde (içeriğin altında, büyük yazı)
// sıkışık hâl: başlık, komut alanı, simgeli "Gönder" ve simgeli kapatma tek satırda (düğmeler ve
// alan yazı satırı boyunda, en az 48); "Komut yazın" alanın içinde; kip notu kayan bölüme iner;
// cevap kayan bölümün başında (büyük yazıyla iki satırı sığmazsa gövde yazısıyla). Böylece
// kullanılabilir yüksekliğin yarısında da başlık, kapatma, komut ve cevabın iki satırı görünür.
class AsistanPaneli : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        std::shared_ptr<AsistanDenetcisi> denetci;
        SesDurumu mod = SesDurumu::yazili;
        // Kabuğun kapatma işi ("Paneli kapat").
        std::function<void()> kapat;
    };

    explicit AsistanPaneli(Ayar ayar, QWidget* ust = nullptr);

    AsistanPaneliDurumu* durum() const { return durum_; }
    // Komut alanı: kabuk panel açılınca odağı buraya verir, kapanınca geri alır.
    QLineEdit* komutAlani() const { return alan_; }
    // Sıkışık hâl (yukarıda): geniş hâlin sabit bölümü ve altında bir soruya verilen cevap
    // (anlaşılan, cevabın iki satırı, "Seçin" ve ilk aday) sığmayınca.
    bool sikisik() const { return sikisik_; }
    // Boy ipucu geniş hâlin istediği; en küçüğü sıkışık hâlin (komut satırı ve cevabın iki
    // satırı): kabuk alttaki panele en az bunu verir.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void guncelle();
    void gonder();
    void yerlestir();
    void sikisikUygula(bool sikisik);
    int sikisikKomutYuksekligi() const;
    int genisYukseklik() const;
    QFont cevapYazisi(bool buyuk) const;
    void cevapYazisiniUygula();

    Ayar ayar_;
    AsistanPaneliDurumu* durum_;
    QVBoxLayout* kok_;
    QVBoxLayout* sabit_;
    QHBoxLayout* ustSatir_;
    QHBoxLayout* komutSatiri_;
    QVBoxLayout* icerikDuzeni_;
    QScrollArea* kaydirma_;
    QLabel* baslik_;
    AsistanPanelDugmesi* kapat_;
    QWidget* kip_;
    QLabel* alanEtiketi_;
    QLineEdit* alan_;
    AsistanPanelDugmesi* gonder_;
    bool sikisik_ = false;
    bool buyukCevap_ = true;
    EtiketliDugme* mikrofon_ = nullptr;
    QLabel* anlasilan_;
    CanliEtiket* cevap_;
    CanliEtiket* hata_;
    QWidget* adaylar_;
    QVBoxLayout* adayDuzeni_;
    QWidget* ornekler_;
};

}  // namespace lorbek
