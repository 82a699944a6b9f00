#pragma once
// Düğmenin içinde satır satır kırılan yazı, düğmenin yazı renginde (etkin ya da kapalı): uzun
// adlar büyük yazıda ve dar sütunda da düğmeye sığar. `EtiketliDugme::Ayar::icerik` olarak verilir.

#include <QFont>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QString>

namespace lorbek {

class SarilanDugmeYazisi : public QLabel {
  public:
    explicit SarilanDugmeYazisi(const QString& metin) : QLabel(metin) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        QFont f = font();
        f.setWeight(QFont::DemiBold);
        setFont(f);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QWidget* dugme = parentWidget();
        const QPalette::ColorGroup grup =
            dugme && dugme->isEnabled() ? QPalette::Active : QPalette::Disabled;
        p.setPen(dugme ? dugme->palette().color(grup, QPalette::ButtonText)
                       : palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

}  // namespace lorbek
