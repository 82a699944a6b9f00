#pragma once

#include <QPointer>
#include <QWidget>

namespace lorbek {

// Ertelenmiş odak: widget bir sonraki olay turunda (kurulup gösterildikten sonra) odağı alır;
// o ana dek gittiyse, gizlendiyse ya da etkisizleştiyse hiçbir şey olmaz.
void sonraOdakla(QWidget* w, Qt::FocusReason neden = Qt::OtherFocusReason);

// Her gösterilişinde ertelenmiş odak alır (otomatik odak).
void gosterilinceOdakla(QWidget* w);

// Kutunun içinde Tab sırasıyla ilk (sondan: son) odaklanabilir widget; yoksa nullptr.
QWidget* ilkOdaklanabilir(QWidget* kutu, bool sondan = false);

// Odağı içinde tutan kutu: Tab ve Shift+Tab içeride döner. Kapan açıkken aynı penceredeki başka
// bir widget odak alırsa odak bir sonraki turda kutunun içine döner. Katmanlar (diyalog, alt
// sayfa, menü) ve kilit katmanı bunun içindedir; iç içe kapanlardan yalnız en son açılan etkilidir.
class OdakKutusu : public QWidget {
    Q_OBJECT
  public:
    explicit OdakKutusu(QWidget* ust = nullptr);
    ~OdakKutusu() override;

    void setKapan(bool acik);
    bool kapan() const { return kapan_; }

  protected:
    bool focusNextPrevChild(bool ileri) override;

  private:
    void odakGirdi(QWidget* alan, Qt::FocusReason neden);

    bool kapan_ = false;
    QPointer<QWidget> sonIcOdak_;
};

}  // namespace lorbek
