#pragma once

#include <QLayout>
#include <QList>

namespace lorbek {

// Öğeleri satır satır dizen yerleşim: sığmayan öğe alt satıra geçer (büyük yazıda ya da dar
// pencerede düğmeler ve metinler kesilmeden alt alta iner). Satırdan geniş öğe satır genişliğine
// daraltılır; satır kıran etiketin yüksekliği o genişliğe göre alınır.
//   orta: her satır ortalanır.
//   bas: her satır başa yaslanır.
//   uclar: öğeler tek satıra sığıyorsa ilk başa, son sona yaslanır (arada boşluk); sığmıyorsa
//          alt alta, başa yaslı.
class SaranDuzen : public QLayout {
  public:
    enum class Hiza { orta, bas, uclar };

    explicit SaranDuzen(int ara, Hiza hiza = Hiza::orta, QWidget* ust = nullptr);
    ~SaranDuzen() override;

    void addItem(QLayoutItem* o) override { ogeler_.append(o); }
    int count() const override { return int(ogeler_.size()); }
    QLayoutItem* itemAt(int i) const override { return ogeler_.value(i); }
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;

  private:
    int diz(const QRect& alan, bool yerlestir) const;

    Hiza hiza_;
    QList<QLayoutItem*> ogeler_;
};

}  // namespace lorbek
