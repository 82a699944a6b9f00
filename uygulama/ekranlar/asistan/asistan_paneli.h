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

class QLabel;
class QScrollArea;
class QLineEdit;
class QVBoxLayout;

namespace lorbek {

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
    // Alçak panel (içeriğin altında, büyük yazıda): "Komut yazın" alanın içinde yazar, kayan
    // bölüm bir satırdan alçaksa gizlenir; komut alanı ve "Gönder" hep görünür.
    bool sikisik() const { return sikisik_; }
    // Boy ipuçları sıkışık hâle bakmaz: kabuk yer verirse etiket ve kayan bölüm geri gelir
    // (gizlendikleri için panel küçülüp öyle kalmasın).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void guncelle();
    void gonder();
    void yerlestir();

    Ayar ayar_;
    AsistanPaneliDurumu* durum_;
    QScrollArea* kaydirma_;
    QWidget* komut_;
    QWidget* komutCizgisi_;
    QLabel* alanEtiketi_;
    QLineEdit* alan_;
    bool sikisik_ = false;
    EtiketliDugme* mikrofon_ = nullptr;
    QLabel* anlasilan_;
    CanliEtiket* cevap_;
    CanliEtiket* hata_;
    QWidget* adaylar_;
    QVBoxLayout* adayDuzeni_;
    QWidget* ornekler_;
};

}  // namespace lorbek
