#pragma once

#include <QWidget>

namespace lorbek {

// Giriş ekranlarının form sütunu: içerik üstte ortada, en çok 680 genişliğinde; daha dar
// pencerede bütün genişliği alır. İçerik o genişlikteki doğal yüksekliğindedir.
class FormGovdesi : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kEnGenis = 680;
    explicit FormGovdesi(QWidget* icerik, QWidget* ust = nullptr);
    QWidget* icerik() const { return icerik_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int genislik) const override;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    int icerikYuksekligi(int genislik) const;
    void yerlestir();

    QWidget* icerik_;
};

}  // namespace lorbek
