#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <optional>

#include "kesinti/giris_tutari.h"  // girisTutari, binlikGecerli

class QLabel;

namespace lorbek {

class AlanIletisi;

// Formun tutar iletisi; kabul edilen tutar için boş. Programın okuyamadığı tutar (10^21 lira ve
// üstü, okunabilirTutar) "Tutar çok büyük." ile reddedilir: hiçbir ekran onu kuyruğa koymaz.
std::optional<QString> tutarHatasi(const std::optional<QString>& metin, bool sifirOlabilir = false,
                                   int ondalik = 2);

// Tutar alanı: etiketli, yazının sonunda "₺" gösteren metin alanı. Yalnız 0-9, "." ve ","
// geçer (yazılan ve yapıştırılan öteki karakterler düşer; eksi girilemez). Her düzenlemeden
// sonra `degisince` girisTutari sonucunu alır; Enter `gonderince`yi çalıştırır. Alanın tek
// iletisi altında durur (AlanIletisi: alanın yanında olduğu işaretli): sınırı aşan tutarın
// (ve `ekDenetim`in) iletisi metin değişir değişmez, kaydetmeye basılmadan ve taslağın
// doldurduğu metinde de; yoksa formun koyduğu ileti (setIleti), yoksa dogrula()'nınki.
// dogrula()'nın iletisi alan yeniden doldurulunca (elle ya da taslakla) kalkar.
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
    using EkDenetim = std::function<std::optional<QString>(const QString& kanonik)>;
    explicit TutarAlani(Ayar ayar, QWidget* ust = nullptr);

    QLineEdit* alan() const { return alan_; }
    QString metin() const { return alan_->text(); }
    void setMetin(const QString& metin) { alan_->setText(metin); }
    // Şimdiki metnin kanonik tutarı; kabul edilmiyorsa boş.
    std::optional<QString> tutar() const { return girisTutari(metin(), ayar_.ondalik); }
    // İletiyi hesaplar, alanın altında gösterir (kabul edilirse temizler) ve döndürür.
    std::optional<QString> dogrula();
    // Formun bu alan için koyduğu doğrulama iletisi (boş: yok).
    void setIleti(const std::optional<QString>& ileti);
    // Alanın altında şimdi görünen ileti.
    std::optional<QString> ileti() const;
    // Kabul edilen tutarın (kanonik metin) ek denetimi, ör. ödeme parçalarının toplamı: iletisi
    // sınırınki gibi yazarken ve doğrulamada gösterilir.
    void setEkDenetim(EkDenetim denetim) { ekDenetim_ = std::move(denetim); }

  private:
    // Okunan tutarın sınır ve ek denetim iletisi (boş ya da okunamayan metinde boş).
    std::optional<QString> sinirIletisi(const QString& metin) const;
    void iletiyiGoster();

    Ayar ayar_;
    EkDenetim ekDenetim_;
    std::optional<QString> canli_;      // yazarken çıkan sınır iletisi
    std::optional<QString> formunki_;   // setIleti
    std::optional<QString> dogrulama_;  // dogrula
    QLabel* etiket_;
    QLineEdit* alan_;
    AlanIletisi* ileti_;
};

}  // namespace lorbek
