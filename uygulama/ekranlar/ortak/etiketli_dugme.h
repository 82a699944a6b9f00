#pragma once

#include <QPushButton>
#include <functional>

namespace lorbek {

// Uygulamanın etiketli düğmesi: dolu ya da çerçeveli. Etiket aynı zamanda konuşulan addır; basma
// işi yoksa düğme etkisizdir. Tek erişilebilirlik düğümü (iç parçalar gizli), en az 64x48
// (sıkı biçimde 48x48); en küçük boy yazı ölçeğiyle büyür.
class EtiketliDugme : public QPushButton {
    Q_OBJECT
  public:
    struct Ayar {
        QString etiket;
        std::function<void()> basinca;  // yoksa etkisiz
        QWidget* icerik = nullptr;      // yoksa etiket metni gösterilir; düğme sahiplenir
        bool dolu = true;
        bool otomatikOdak = false;
        bool siki = false;
    };
    explicit EtiketliDugme(Ayar ayar, QWidget* ust = nullptr);
    EtiketliDugme(const QString& etiket, std::function<void()> basinca, bool dolu = true,
                  QWidget* ust = nullptr);

    const QString& etiket() const { return etiket_; }
    void setEtiket(const QString& etiket);
    // Basma işini değiştirir; boş iş düğmeyi etkisizleştirir.
    void setBasinca(std::function<void()> basinca);

  private:
    QString etiket_;
    std::function<void()> basinca_;
    bool icerikli_ = false;
};

}  // namespace lorbek
