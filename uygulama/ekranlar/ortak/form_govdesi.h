#pragma once

#include <QWidget>

namespace lorbek {

// Giriş ekranlarının form sütunu: içerik üstte ortada, en çok 680 genişliğinde; daha dar
// pencerede bütün genişliği alır. İçerik kendi doğal yüksekliğindedir.
class FormGovdesi : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kEnGenis = 680;
    explicit FormGovdesi(QWidget* icerik, QWidget* ust = nullptr);
    QWidget* icerik() const { return icerik_; }

  private:
    QWidget* icerik_;
};

}  // namespace lorbek
