#pragma once
// Sıkı, çizgili tablo: kenarlı, köşeleri yuvarlak tek kutuda satırlar; tek sıradaki satırlar
// (0'dan sayarak) gölgeli, ilki dışında her satırın üstünde ince çizgi. Her satır ekran okuyucuya
// tek düğümdür.

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

namespace lorbek {

struct RenkSemasi;

// Tablonun bir satırı (görünüm değil, değer).
struct SakinSikiSatir {
    QString anahtar;  // satır düğümünün kimliği; boşsa yok
    QString etiket;
    std::optional<QString> ikinciSatir;
    QString deger;
    QString sesli;
    bool alacak = false;  // değer yeşil (gelen para)
    bool kalin = false;   // etiket kalın (toplam satırı)
};

// Alacak tutarının rengi: açık temada #047857, koyu temada #4ADE80.
QColor alacakRengi(const RenkSemasi& sema);

class SakinSikiTablo : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSatirYuksekligi = 44;

    explicit SakinSikiTablo(QList<SakinSikiSatir> satirlar, QWidget* ust = nullptr);
    const QList<SakinSikiSatir>& satirlar() const { return satirlar_; }
    // Satırın görünümü (sırayla).
    QList<QWidget*> satirGorunumleri() const { return gorunumler_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QList<SakinSikiSatir> satirlar_;
    QList<QWidget*> gorunumler_;
};

}  // namespace lorbek
