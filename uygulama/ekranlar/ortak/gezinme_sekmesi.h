#pragma once

#include <QList>
#include <QToolButton>
#include <functional>

#include "arayuz/simgeler.h"

namespace lorbek {

// Alt gezinme çubuğunun sekme düğmesi: simge ve altında etiket, isteğe bağlı sayı rozeti; Boşluk
// ya da Enter ile seçilir.
// Seçili sekme yalnız renkle değil biçimle de ayrılır: simge birincil renkte dolu bir hapın
// içinde (hap, çubuğun zemininden en az 3:1 ayrılır) ve etiket kalın. Erişilebilir düğümü seçili
// durumu taşıyan bir sayfa sekmesidir. Boyutları yazı ölçeğiyle büyür; etiket sığmazsa "…" ile
// kısalır.
class GezinmeSekmesi : public QToolButton {
    Q_OBJECT
  public:
    // Simgeyi verilen alana verilen renkte çizen iş (ör. kabuğun kendi simgeleri).
    using SimgeCizimi = std::function<void(QPainter&, const QRectF&, const QColor&)>;

    GezinmeSekmesi(Simge simge, const QString& etiket, QWidget* ust = nullptr);
    GezinmeSekmesi(SimgeCizimi simge, const QString& etiket, QWidget* ust = nullptr);

    void setRozet(qint64 sayi);
    qint64 rozet() const { return rozet_; }

    // Etiketin (seçiliyken kalın) kısalmadan çizildiği en dar sekme genişliği.
    int tamEtiketGenisligi() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    QFont etiketYazisi() const;

    SimgeCizimi simge_;
    qint64 rozet_ = 0;
    bool ustunde_ = false;
};

// Eşit dilimli bir sekme çubuğunda etiketleri kısalmadan gösterilebilen en çok sekme sayısı:
// ilk g sekme ve (`sonGerekir(g)` ise) sondaki `son` sekmesi `alan` genişliğini aralarında `ara`
// boşlukla eşit paylaşır. En az bir (sekme yoksa sıfır): hiçbiri sığmasa da çubuk boş kalmaz.
int siganSekmeSayisi(const QList<GezinmeSekmesi*>& sekmeler, const GezinmeSekmesi* son,
                     const std::function<bool(int)>& sonGerekir, int alan, int ara);

}  // namespace lorbek
