#pragma once

#include <QLabel>
#include <chrono>

#include "saat.h"

namespace lorbek {

// Uygulamanın bildirim çubuğu (snack bar): evin altında ortada kısa süre görünen ileti. Aynı
// anda tek ileti: yenisi eskisinin yerini alır ve süresini baştan başlatır. Çubuk kendisi duyuru
// yapmaz; iletiyi gösteren ekran onu duyur ile ayrıca duyurur.
class BildirimCubugu : public QLabel {
    Q_OBJECT
  public:
    explicit BildirimCubugu(QWidget* ev, Bekle bekle = gercekBekle);

    void goster(const QString& metin,
                std::chrono::milliseconds sure = std::chrono::milliseconds(4000));
    void gizle();
    // Görünen ileti; görünmüyorsa boş.
    QString ileti() const { return isVisible() ? text() : QString(); }

    // Bağlamın üstündeki en yakın çubuk; yoksa nullptr.
    static BildirimCubugu* of(const QObject* baglam);
    // Bağlamın çubuğunda gösterir; çubuk yoksa false.
    static bool bildir(const QObject* baglam, const QString& metin);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void yerlestir();

    Bekle bekle_;
    int sira_ = 0;
};

}  // namespace lorbek
