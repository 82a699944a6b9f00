#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <optional>

#include "kesinti/giris_tutari.h"  // girisTutari, binlikGecerli

class QLabel;

namespace lorbek {

// Formun tutar iletisi; kabul edilen tutar için boş.
std::optional<QString> tutarHatasi(const std::optional<QString>& metin, bool sifirOlabilir = false,
                                   int ondalik = 2);

// Tutar alanı: etiketli, yazının sonunda "₺" gösteren metin alanı. Yalnız 0-9, "." ve ","
// geçer (yazılan ve yapıştırılan öteki karakterler düşer; eksi girilemez). Her düzenlemeden
// sonra `degisince` girisTutari sonucunu alır; Enter `gonderince`yi çalıştırır; dogrula()
// iletiyi alanın altında gösterir.
class TutarAlani : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        QString etiket;
        bool sifirOlabilir = false;
        int ondalik = 2;
        std::function<void(std::optional<QString>)> degisince;
        bool otomatikOdak = false;
        std::function<void(QString)> gonderince;
    };
    explicit TutarAlani(Ayar ayar, QWidget* ust = nullptr);

    QLineEdit* alan() const { return alan_; }
    QString metin() const { return alan_->text(); }
    void setMetin(const QString& metin) { alan_->setText(metin); }
    // Şimdiki metnin kanonik tutarı; kabul edilmiyorsa boş.
    std::optional<QString> tutar() const { return girisTutari(metin(), ayar_.ondalik); }
    // İletiyi hesaplar, alanın altında gösterir (kabul edilirse temizler) ve döndürür.
    std::optional<QString> dogrula();

  private:
    Ayar ayar_;
    QLabel* etiket_;
    QLineEdit* alan_;
    QLabel* ileti_;
};

}  // namespace lorbek
