#pragma once
// Paylaşımlı cihazda oturumdaki kullanıcının çubuğu: kişi simgesi, "Oturumdaki kullanıcı: ..."
// satırı ve "Kullanıcı değiştir" düğmesi (600 ve üstü genişlikte simge ve yazı, altında yalnız
// simge). Satır sığmayınca önce "Oturumdaki kullanıcı: " düşer (ad kalır; ekran okuyucu yine
// tamamını okur), ad da sığmazsa "…" ile kısalır. Durumu yoktur; kabuk her yenilemede kurar.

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
    EtiketliDugme* degistirDugmesi() const { return dugme_; }
    // Düğmenin yazısı görünüyor mu (çubuk en az 600 genişse).
    bool yazili() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void bicimle();
    void satiriSec();

    QString uzun_;  // "Oturumdaki kullanıcı: " ve ad
    QString kisa_;  // yalnız ad (ve rol)
    TekSatirEtiket* satir_;
    EtiketliDugme* dugme_;
    QLabel* dugmeYazisi_;
};

}  // namespace lorbek
