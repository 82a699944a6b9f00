#pragma once
// Sakin ekranlarının üst çubuğu: isteğe bağlı geri düğmesi, başlık ve sağda eylem düğmeleri.

#include <QWidget>
#include <functional>

#include "arayuz/simgeler.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace lorbek {

// Simge düğmesi: ipucu aynı zamanda erişilebilir addır; en az 48x48 (yazı ölçeğiyle büyür).
QToolButton* sakinSimgeDugmesi(Simge simge, const QString& ipucu, const QString& anahtar,
                               std::function<void()> is);

class SakinUstCubugu : public QWidget {
    Q_OBJECT
  public:
    explicit SakinUstCubugu(const QString& baslik, QWidget* ust = nullptr);

    void setBaslik(const QString& baslik);
    QLabel* baslikEtiketi() const { return baslik_; }
    // Başlığın soluna geri oku.
    QToolButton* geriEkle(const QString& ipucu, const QString& anahtar, std::function<void()> is);
    // Sağa eylem düğmesi (eklenme sırasıyla).
    void eylemEkle(QWidget* eylem);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QHBoxLayout* duzen_;
    QLabel* baslik_;
};

// Sakin ekranının üstünden açılan tam sayfa: geri düğmeli üst çubuk ve gövde. Geri (ve Escape)
// sayfayı gezginden kapatır.
class SakinSayfasi : public QWidget {
    Q_OBJECT
  public:
    SakinSayfasi(const QString& baslik, QWidget* ust = nullptr);
    SakinUstCubugu* cubuk() const { return cubuk_; }
    // Gövdeyi yerleştirir (sayfa sahiplenir).
    void setGovde(QWidget* govde);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    SakinUstCubugu* cubuk_;
};

}  // namespace lorbek
