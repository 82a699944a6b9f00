#pragma once
// Satış ekranlarının çizilen simgeleri ve simgeli düğmesi: arama, eksi, artı, sil, uyarı; onay
// dairesi ve geri oku uygulamanın ortak simgelerindendir.

#include <QColor>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QPainter;
class QRectF;

namespace lorbek {

struct RenkSemasi;

enum class SatisSimgesi {
    arama,      // büyüteç
    eksi,       // miktarı azalt
    arti,       // miktarı artır
    sil,        // çöp kutusu
    uyari,      // üçgen içinde ünlem
    onayDaire,  // satış kaydedildi
    geri,       // geri oku
};

void satisSimgesiCiz(QPainter& p, SatisSimgesi s, const QRectF& alan, const QColor& renk);

using SatisSimgeRengi = std::function<QColor(const RenkSemasi&)>;

// Yalnız simge gösteren kutu; rengi her çizimde o anki temadan, fareye saydam.
class SatisSimgeEtiketi : public QWidget {
    Q_OBJECT
  public:
    SatisSimgeEtiketi(SatisSimgesi simge, int boyut, SatisSimgeRengi renk = {},
                      QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    SatisSimgesi simge_;
    SatisSimgeRengi renk_;
};

// Simge düğmesi: ipucu aynı zamanda erişilebilir addır; tek erişilebilirlik düğümü, en az 48x48
// (yazı ölçeğiyle büyür), klavyeyle odak alır. İşi korumalı çalışır.
class SatisSimgeDugmesi : public QToolButton {
    Q_OBJECT
  public:
    SatisSimgeDugmesi(SatisSimgesi simge, const QString& etiket, const QString& anahtar,
                      std::function<void()> basinca, QWidget* ust = nullptr);
    void setEtiket(const QString& etiket);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    SatisSimgesi simge_;
};

}  // namespace lorbek
