#pragma once
// Paylaşımlı cihazda oturumdaki kullanıcının çubuğu: kişi simgesi, "Oturumdaki kullanıcı: ..."
// satırı ve "Kullanıcı değiştir" düğmesi (600 ve üstü genişlikte simge ve yazı, altında ya da ad
// yazılı düğmenin yanında tek satıra sığmadığında yalnız simge; simgeli düğme simge kadar, en az
// 48'lik hedef). Satır sığmayınca önce "Oturumdaki
// kullanıcı: " düşer (ad ve rol kalır; ekran okuyucu yine tamamını okur); o da tek satıra
// sığmazsa (büyük yazı, dar çubuk) ad kısalmaz, iki satıra kırılır: kasadaki kişi adının
// tamamını görür. Durumu yoktur; kabuk her yenilemede kurar.
// Sıkı biçimde (alçak pencerede kabuğun tek satırlık başlığında) satır kırılmaz: ad ve rol tek
// satırda, sığmazsa "…" ile; ilk sözcüğü de sığmıyorsa yalnız simge ve düğme kalır (ekran
// okuyucu ve araç ipucu tam satırı verir). Düğme yalnız simgedir.

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace lorbek {

class EtiketliDugme;
class TekSatirEtiket;

class OturumCubugu : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kYaziliGenislik = 600;

    OturumCubugu(const QString& ad, const std::optional<QString>& rol,
                 std::function<void()> degistir, QWidget* ust = nullptr);

    TekSatirEtiket* satir() const { return satir_; }
    // Ad tek satıra sığmayınca gösterilen kırılan satır (yoksa gizli).
    QLabel* kirilanSatir() const { return kirilan_; }
    // Gösterilen satır metni ve kırılıp kırılmadığı.
    QString gosterilen() const;
    bool kirik() const;
    EtiketliDugme* degistirDugmesi() const { return dugme_; }
    // Düğmenin yazısı görünüyor mu (çubuk en az 600 genişse).
    bool yazili() const;
    void setSiki(bool siki);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void bicimle();
    void satiriSec();
    int yaziliDugmeGenisligi() const;

    QString uzun_;  // "Oturumdaki kullanıcı: " ve ad
    QString kisa_;  // yalnız ad (ve rol)
    QWidget* kimlik_;
    QWidget* simge_;
    TekSatirEtiket* satir_;
    QLabel* kirilan_;
    EtiketliDugme* dugme_;
    QLabel* dugmeYazisi_;
    bool siki_ = false;
};

}  // namespace lorbek
