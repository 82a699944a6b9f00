#pragma once
// Satır kıran etiket: genişliğe göre yüksekliğinin son birkaç sonucunu tutar. Qt'nin düzenleri bir
// yerleşimde aynı etiketin yüksekliğini aynı genişlikle defalarca sorar (her kutu düzeni hem
// yüksekliği hem en az yüksekliği; en az yükseklik hiç saklanmaz); QLabel her soruda yazıyı
// baştan dizer. Sonuç metin, yazı tipi, kenarlar, hiza ve satır kırma aynıyken geçerlidir; stil
// ya da ekran değişince düşer.

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>
#include <algorithm>
#include <array>

class QEvent;

namespace lorbek {

// Bir etiketin genişliğe göre yüksekliğinin son sonuçları. Etiketin heightForWidth'i sonucu
// buradan alır (`hesapla` yalnız bilinmeyen genişlikte çağrılır), event'i `olay`ı çağırır.
class YukseklikOnbellegi {
  public:
    template <class Hesap>
    int bul(const QLabel& etiket, int genislik, Hesap&& hesapla) {
        if (!gecerli(etiket)) {
            anahtar(etiket);
            bosalt();
        }
        for (int i = 0; i < dolu_; ++i) {
            if (kayitlar_[std::size_t(i)].genislik == genislik)
                return kayitlar_[std::size_t(i)].yukseklik;
        }
        const int y = hesapla(genislik);
        kayitlar_[std::size_t(sonraki_)] = {genislik, y};
        sonraki_ = (sonraki_ + 1) % int(kayitlar_.size());
        dolu_ = std::min(dolu_ + 1, int(kayitlar_.size()));
        return y;
    }
    // Stil, ekran ya da yön değişince sonuçlar düşer.
    void olay(const QEvent* e);
    void bosalt() {
        dolu_ = 0;
        sonraki_ = 0;
    }

  private:
    struct Kayit {
        int genislik = 0;
        int yukseklik = 0;
    };
    bool gecerli(const QLabel& etiket) const;
    void anahtar(const QLabel& etiket);

    QString metin_;
    QFont yazi_;
    QMargins kenar_;
    int pay_ = 0;
    int girinti_ = 0;
    Qt::Alignment hiza_;
    bool sarar_ = false;
    std::array<Kayit, 4> kayitlar_{};
    int dolu_ = 0;
    int sonraki_ = 0;
};

class SaranEtiket : public QLabel {
    Q_OBJECT
  public:
    explicit SaranEtiket(const QString& metin = {}, QWidget* ust = nullptr);
    int heightForWidth(int w) const override;

  protected:
    bool event(QEvent* e) override;

  private:
    mutable YukseklikOnbellegi onbellek_;
};

}  // namespace lorbek
