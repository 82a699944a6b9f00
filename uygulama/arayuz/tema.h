#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

class QWidget;

namespace lorbek {

// Renk rolleri (tonlu palet şeması). "Uzeri" rolü, aynı adlı zeminin üzerindeki yazı/simge
// rengidir.
struct RenkSemasi {
    bool koyu = false;
    QColor birincil, birincilUzeri, birincilKap, birincilKapUzeri;
    QColor ikincil, ikincilUzeri, ikincilKap, ikincilKapUzeri;
    QColor ucuncul, ucunculUzeri;
    QColor hata, hataUzeri, hataKap, hataKapUzeri;
    QColor yuzey, yuzeyUzeri, yuzeyVaryantUzeri;
    QColor yuzeyKapEnDusuk, yuzeyKapDusuk, yuzeyKap, yuzeyKapYuksek, yuzeyKapEnYuksek;
    QColor cizgi, cizgiVaryant;
    QColor tersYuzey, tersYuzeyUzeri, tersBirincil;
    QColor perde, golge;

    // Tohum renginden tonlu palet şeması (birincil, ikincil, üçüncül, nötr, nötr varyant ve hata
    // paletleri; ton = L*).
    static RenkSemasi tohumdan(QColor tohum, bool koyu);
};

// İki rengin WCAG karşıtlık oranı (1..21).
double karsitlik(const QColor& a, const QColor& b);

// Uygulamanın teması: renk şeması ve biçim kararları. Stil sayfası ve palet buradan üretilir.
struct Tema {
    RenkSemasi sema = RenkSemasi::tohumdan(QColor(0x0B, 0x4F, 0x8A), false);
    bool yuksekKontrast = false;
    int odakKalinligi = 2;  // klavye odağı çerçevesi (güçlü odakta 4)
    QColor odakRengi{0x8A, 0x4B, 0x00};
    bool hareketAzalt = false;  // geçiş canlandırması yok
    double yaziOlcegi = 1.0;    // 0.9 .. 2.0

    bool koyu() const { return sema.koyu; }
    QPalette palet() const;
    QString stilSayfasi() const;

    // Bağlamın üstünde uygulanmış tema; yoksa varsayılan (açık) tema.
    static Tema of(const QWidget* baglam);
};

// Temayı kök widget'a uygular (palet, yazı tipi, stil sayfası) ve altındakilerin Tema::of ile
// bulacağı kapsamı günceller; kapsam değişince bildirir.
void temaUygula(QWidget* kok, const Tema& tema);

// Temayı taşıyan kapsam (temaUygula kurar). Kendi boyayan denetimler degisti()'ye bağlanır.
class TemaKapsami : public QObject {
    Q_OBJECT
  public:
    explicit TemaKapsami(const Tema& t, QObject* ust = nullptr) : QObject(ust), tema_(t) {}
    const Tema& tema() const { return tema_; }
    void degistir(const Tema& t) {
        tema_ = t;
        emit degisti();
    }
  signals:
    void degisti();

  private:
    Tema tema_;
};

// Dinamik özellik değişince stil sayfası seçicilerinin yeniden uygulanması.
void stiliYenile(QWidget* w);

// Rengin stil sayfası yazımı (#AARRGGBB yerine rgba()).
QString qssRenk(const QColor& c);

}  // namespace lorbek
