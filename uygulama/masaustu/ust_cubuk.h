#pragma once

#include <QList>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "arayuz/simgeler.h"
#include "masaustu/masaustu_gorunumu.h"

namespace lorbek {

// Web paneli ile uygulama ekranları arasındaki bölümlü seçim ("masaustu-gorunum"): iki bölüm,
// seçili olan birincil dolgulu ve kalın yazılı. Etiketsizken bölümler yalnız simgedir (ipuçları
// ve erişilebilir adlar aynı kalır). Seçim kendiliğinden değişmez: başka bölüm seçilince
// `secince` çağrılır, görünüm değişince sahibi seçimi yeniden kurar. Üst çubuk ve alçak pencerede
// işletme kabuğunun başlığı (DisKabukYuvasi) kullanır.
class GorunumSecimi : public QWidget {
    Q_OBJECT
  public:
    GorunumSecimi(MasaustuGorunumu secili, bool etiketli,
                  std::function<void(MasaustuGorunumu)> secince, QWidget* ust = nullptr);

    MasaustuGorunumu secili() const { return secili_; }
    const QList<QToolButton*>& bolumler() const { return bolumler_; }
    bool etiketli() const;
    void setEtiketli(bool etiketli);
    // Bölümlerin etiketleri (kalın yazıyla, payıyla) gösterilince eklenecek genişlik.
    int etiketPayi() const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    MasaustuGorunumu secili_;
    std::function<void(MasaustuGorunumu)> secince_;
    QList<QToolButton*> bolumler_;
};

// Masaüstü kabuğunun üst çubuğu: seçici (ya da boşluk), bağlantı göstergesi, web paneli ile
// uygulama ekranları arasındaki seçim ve web panelindeyken geri, yenile, yazdır ve sesli asistan
// düğmeleri. Durum tutmaz; kabuk her kuruluşta değerleri ve işleri verir. Seçili bölüm birincil
// dolgulu ve kalın yazılıdır.
class UstCubuk : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        bool genis = true;
        MasaustuGorunumu gorunum = MasaustuGorunumu::web;
        bool cevrimici = true;
        QWidget* secici = nullptr;  // çubuk sahiplenir
        std::function<void(MasaustuGorunumu)> secince;
        std::function<void()> geri;
        std::function<void()> yenile;
        std::function<void()> yazdir;
        std::function<void()> asistan;
    };
    explicit UstCubuk(Ayar ayar, QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

  private:
    // Geniş çubukta bölüm etiketleri yalnız sığıyorsa görünür (büyük yazıda dar pencerede
    // simgeye iner; ipuçları ve erişilebilir adlar aynı kalır).
    void etiketleriSigdir();
    QToolButton* islemDugmesi(const QString& ipucu, Simge simge, std::function<void()> is);

    Ayar ayar_;
    GorunumSecimi* secim_ = nullptr;
};

}  // namespace lorbek
