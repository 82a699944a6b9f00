#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace lorbek {

// Motorun görünümü: uygulamanın kurduğu kök pencereyi bütün alanıyla barındırır ve kök pencere
// boyandıktan sonra "kare hazır" bildirir. Pencere henüz gösterilmemişken kare ekran dışına
// çizilir; böylece pencere ilk karesi hazır olmadan görünmez.
class MotorGorunumu : public QWidget {
    Q_OBJECT
  public:
    explicit MotorGorunumu(QSize boyut, QWidget* ust = nullptr);

    // Önceki kökü siler; yenisini sahiplenir ve bir kare ister.
    void kokKur(QWidget* kok);
    QWidget* kok() const { return kok_; }

    // Bir sonraki kare çizildikten sonra bir kez çağrılır.
    void sonrakiKareBildirimi(std::function<void()> bildirim);
    // Değişiklik olmasa da bir kare ister.
    void kareIste();
    void yaziTipleriniYenile();

  protected:
    void resizeEvent(QResizeEvent* olay) override;
    bool eventFilter(QObject* nesne, QEvent* olay) override;

  private:
    void ekranDisiCiz();
    void ekranDisiCizim();
    void kareBitti();

    QPointer<QWidget> kok_;
    std::function<void()> kareBildirimi_;
    bool ekranDisiBekliyor_ = false;
    bool bildirimKuyrukta_ = false;
};

}  // namespace lorbek
