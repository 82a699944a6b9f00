#pragma once

#include <QPushButton>
#include <functional>
#include <optional>

namespace lorbek {

struct Tema;

// Seçim çipi. Seçilince (seçili olsa da) `secince` çalışır; seçili durumu yalnız kuran belirler.
// 48x48'lik kutunun (yazı ölçeğiyle büyür) ortasında kendi genişliğinde durur. Tek erişilebilirlik
// düğümü: her zaman etkin bir düğme, seçili durumu ve etiketiyle.
class Secenek : public QPushButton {
    Q_OBJECT
  public:
    struct Ayar {
        QString etiket;
        std::optional<QString> metin;  // yoksa etiket gösterilir
        bool secili = false;
        std::function<void()> secince;
        bool siki = false;
    };
    explicit Secenek(Ayar ayar, QWidget* ust = nullptr);

    bool secili() const { return secili_; }
    void setSecili(bool secili);
    const QString& etiket() const { return etiket_; }

  private:
    void simgeyiYenile(const Tema& t);

    QString etiket_;
    bool secili_ = false;
    std::function<void()> secince_;
};

}  // namespace lorbek
