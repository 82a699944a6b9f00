#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QSize>
#include <QString>
#include <functional>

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
    // Durum rolleri: başarı (gönderildi; alacak, gelen para) ve uyarı (bekliyor, çevrimdışı).
    // Her durumun kendi rengi olsun diye birincil ve ikincilden ayrı paletler.
    QColor basari, basariKap, basariKapUzeri;
    QColor uyari, uyariKap, uyariKapUzeri;
    QColor yuzey, yuzeyUzeri, yuzeyVaryantUzeri;
    // Boş alanın yer tutucu yazısı: yüzeyde en az 4,5:1, ama yazılmış metinden (yuzeyUzeri)
    // gözle ayrılır (boş alan dolu görünmesin).
    QColor yerTutucu;
    QColor yuzeyKapEnDusuk, yuzeyKapDusuk, yuzeyKap, yuzeyKapYuksek, yuzeyKapEnYuksek;
    QColor cizgi, cizgiVaryant;
    QColor tersYuzey, tersYuzeyUzeri, tersBirincil;
    QColor perde, golge;

    // Tohum renginden tonlu palet şeması (birincil, ikincil, üçüncül, nötr, nötr varyant ve hata
    // paletleri; ton = L*).
    static RenkSemasi tohumdan(QColor tohum, bool koyu);

    bool operator==(const RenkSemasi&) const = default;
};

// İki rengin WCAG karşıtlık oranı (1..21).
double karsitlik(const QColor& a, const QColor& b);

// Üstteki rengin saydamlığıyla alttakinin üzerine bindirilmiş opak renk.
QColor bindir(const QColor& ust, const QColor& alt);

// Tabloların gölgeli (tek sıradaki) satırının opak zemini: yüzey üstünde yarı saydam en yüksek
// yüzey kabı. Bütün tablolar bunu kullanır; metin, hata ve alacak renkleri bu zeminde de en az
// 4,5:1 kalır.
QColor golgeliSatirRengi(const RenkSemasi& s);

// Seçim çipinin renkleri (seçili ya da seçimsiz). Seçimsiz çipin zemini saydamdır, altındaki
// yüzey görünür.
struct SecenekRenkleri {
    QColor zemin;    // seçimsizde saydam
    QColor yazi;     // yazı ve onay işareti
    QColor cerceve;  // seçilide saydam
};

// Uygulamanın teması: renk şeması ve biçim kararları. Stil sayfası ve palet buradan üretilir.
struct Tema {
    RenkSemasi sema = RenkSemasi::tohumdan(QColor(0x0B, 0x4F, 0x8A), false);
    bool yuksekKontrast = false;
    int odakKalinligi = 2;  // klavye odağı çerçevesi (güçlü odakta 4)
    QColor odakRengi{0x8A, 0x4B, 0x00};
    bool hareketAzalt = false;  // geçiş canlandırması yok
    double yaziOlcegi = 1.0;    // 0.9 .. 2.0

    bool koyu() const { return sema.koyu; }
    // Dolgular, simge boyutları ve en küçük boyutlar yazıyla birlikte büyür; yazı küçüldüğünde
    // küçülmez (dokunma hedefi 48'in altına inmez).
    double boyutOlcegi() const { return yaziOlcegi > 1.0 ? yaziOlcegi : 1.0; }
    int olcu(double taban) const;
    QSize olcu(QSize taban) const;

    QPalette palet() const;
    QString stilSayfasi() const;
    SecenekRenkleri secenekRenkleri(bool secili) const;

    // Bağlamın üstünde uygulanmış tema; yoksa varsayılan (açık) tema.
    static Tema of(const QWidget* baglam);

    bool operator==(const Tema&) const = default;
};

// Temayı kök widget'a uygular. Önce altındakilerin Tema::of ile bulacağı kapsam güncellenir,
// sonra palet, yazı tipi ve stil sayfası uygulanır: stil değişikliğinde temaya bakan denetim
// yeni temayı görür. Tema değiştiyse kapsam en sonda bildirir.
void temaUygula(QWidget* kok, const Tema& tema);

// Temayı taşıyan kapsam (temaUygula kurar). Kendi simgesini çizen ya da kendini boyayan
// denetimler ona temayiIzle ile bağlanır.
class TemaKapsami : public QObject {
    Q_OBJECT
  public:
    explicit TemaKapsami(const Tema& t, QObject* ust = nullptr) : QObject(ust), tema_(t) {}
    const Tema& tema() const { return tema_; }
    // Temayı değiştirir; farklıysa bildirir.
    void degistir(const Tema& t) {
        if (t == tema_) return;
        tema_ = t;
        emit degisti();
    }

  signals:
    void degisti();

  private:
    friend void temaUygula(QWidget*, const Tema&);
    Tema tema_;
};

// Denetimin temasını izler: `yenile` hemen, sonra denetimin üstündeki tema her değiştiğinde
// çalışır (kapsam bildirince; denetim başka bir ağaca taşınınca, stili değişince ya da
// gösterilince tema farklıysa). Simge rengi, simge boyu ve en küçük boyut buradan yenilenir.
// İzleyici denetimle birlikte gider.
void temayiIzle(QWidget* w, std::function<void(const Tema&)> yenile);

// Dinamik özellik değişince stil sayfası seçicilerinin yeniden uygulanması.
void stiliYenile(QWidget* w);

// Rengin stil sayfası yazımı (#AARRGGBB yerine rgba()).
QString qssRenk(const QColor& c);

}  // namespace lorbek
