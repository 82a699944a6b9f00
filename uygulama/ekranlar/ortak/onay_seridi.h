#pragma once
// Onay şeridi: asistan taslağı tutan giriş ekranının formunun üstündeki kart. Özeti gösterir ve
// okur; "Onayla" (kaydet düğmesi: yazma engeli varken etkisiz) ve "Vazgeç" düğmeleri. Formun
// kaydırılmayan çubuğu olan ekran düğme satırını çubuğa, kaydet düğmesinin yerine alır
// (dugmeler()); satır şeritle birlikte gider. Davranış
// durum sınıfındadır (ses/onay_seridi_durumu.h); widget yalnız gösterir ve görünürlüğünü bildirir.
// Ekran her yeni taslak için yeni bir şerit kurar, böylece her taslak yeniden okunur.

#include <QFrame>
#include <QPointer>
#include <optional>

#include "ses/onay_seridi_durumu.h"

class QLabel;

namespace lorbek {

class CanliEtiket;
class EtiketliDugme;
class KaydetDugmesi;
class Yenileyici;

class OnaySeridi : public QFrame {
    Q_OBJECT
  public:
    // Konuşan seçicisi verilmezse ekran okuyucu ya da metin okuma (seslendiriciSec).
    explicit OnaySeridi(OnaySeridiAyari ayar, QWidget* ust = nullptr,
                        OnaySeridiDurumu::SeslendiriciSecici secici = {});

    OnaySeridiDurumu* durum() const { return durum_; }
    // Ekran yeni alanlarla yeniden kurdu (özet, bayraklar, işler, bağlantı).
    void setAyar(OnaySeridiAyari ayar);
    KaydetDugmesi* onayDugmesi() const { return onay_; }
    // Ekranda gösterilen özet: kalın "düğmeye basın" satırı (verilirse) varken okunuşun onu ya da
    // genel "düğmeye basın" yönergesini yineleyen son cümlesi atılır.
    static QString gorunenOzet(const QString& okunus, const std::optional<QString>& dugmeSatiri);
    EtiketliDugme* vazgecDugmesi() const { return vazgec_; }
    // "Onayla" ve "Vazgeç"in satırı: ekran onu formun kaydırılmayan çubuğuna taşıyabilir.
    QWidget* dugmeler() const { return dugmeler_; }
    ~OnaySeridi() override;

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void guncelle();
    void gorunurluguBildir(bool gorunur);

    OnaySeridiDurumu* durum_;
    QLabel* ozet_;
    QLabel* ekranOnayi_;
    CanliEtiket* uyari_;
    KaydetDugmesi* onay_;
    EtiketliDugme* vazgec_;
    QPointer<QWidget> dugmeler_;
    Yenileyici* yenileyici_;
    bool onayEtkin_ = false;
};

}  // namespace lorbek
