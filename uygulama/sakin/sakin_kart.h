#pragma once
// Sakin portalının kartları: dokunulabilen kutu tabanı, rakam kartı SakinKart ve kartları
// genişliğe göre dizen KartIzgarasi. Veri tutmazlar; sahibi yeni veriyle yenisini kurar.

#include <QAccessible>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace lorbek {

// Ekran okuyucuya tek düğüm olarak görünen kutu (içindeki metinler gizli). Dokunma işi verilirse
// bütün kutu bir düğmedir: tıklama, Enter ve Boşluk işi çalıştırır; klavye odağında temanın odak
// çerçevesi, üstüne gelince ve basılıyken hafif bir örtü çizilir (kartın köşelerine kırpılmış).
class DokunulanKutu : public QFrame {
    Q_OBJECT
  public:
    explicit DokunulanKutu(bool kart, QWidget* ust = nullptr);

    // Ekran okuyucu etiketi; iş yoksa düğüm bu roldedir.
    void setSesli(const QString& etiket, QAccessible::Role duzRol = QAccessible::StaticText);
    void setDokununca(std::function<void()> is);
    bool dokunulur() const { return static_cast<bool>(is_); }
    // Kutuya dokunur (iş varsa çalıştırır).
    void dokun();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void erisimiKur();

    bool kart_;
    std::function<void()> is_;
    QAccessible::Role duzRol_ = QAccessible::StaticText;
    bool ustunde_ = false;
    bool basili_ = false;
};

// Rakam kartı: küçük başlık, büyük değer ve isteğe bağlı alt satır; dokunma işi verilirse sağda
// bir ok. Sıkı biçimde her satır tek satırdır ve kısaltılır. Uyarıda değer hata rengindedir.
class SakinKart : public DokunulanKutu {
    Q_OBJECT
  public:
    struct Ayar {
        QString baslik;
        QString deger;
        QString sesli;
        std::optional<QString> altBaslik;
        bool uyari = false;
        std::function<void()> dokununca;
        bool siki = false;
        QString anahtar;
    };
    explicit SakinKart(Ayar ayar, QWidget* ust = nullptr);
    const Ayar& ayar() const { return ayar_; }

  private:
    Ayar ayar_;
};

// Kart ızgarası. Tek sütun (her kart tam genişlikte): 2'den az kart, 130 %'ün üstünde yazı ölçeği
// ya da 300'den dar alan. Yoksa 560 ve üstünde satırda 4, altında 2 eşit hücre; son satır boş
// hücrelerle doldurulur, bir satırdaki kartlar en uzununun boyuna çekilir.
class KartIzgarasi : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kAra = 8;

    explicit KartIzgarasi(QList<QWidget*> kartlar, QWidget* ust = nullptr);

    // Verilen genişlikte sütun sayısı (1, 2 ya da 4).
    int sutunSayisi(int genislik) const;
    const QList<QWidget*>& kartlar() const { return kartlar_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int genislik) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // Satır yükseklikleri; yerlestir verilirse kartlar da yerleştirilir.
    int diz(int genislik, bool yerlestir) const;

    QList<QWidget*> kartlar_;
    double olcek_ = 1.0;
};

}  // namespace lorbek
