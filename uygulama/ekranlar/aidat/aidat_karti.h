#pragma once

#include <QAbstractScrollArea>
#include <QFrame>
#include <QHash>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace lorbek {

// Aidat ekranlarının dokunulan satırı ya da kartı: solda başlık ve (varsa) altında bir satır,
// sağda (varsa) bir tutar. Bütünü tek erişilebilirlik düğümüdür (düğme, adı `etiket`); iç
// parçalar gizlidir. Odaklanır; Enter, Boşluk ya da tıklama `basinca`yı çalıştırır. En az 48
// yüksek (yazı ölçeğiyle büyür); odaktayken temanın odak çerçevesi çizilir.
class AidatKarti : public QFrame {
    Q_OBJECT
  public:
    struct Ayar {
        QString baslik;
        QString metin;           // boşsa satır yok
        QString sag;             // boşsa sağ yok
        bool metinHata = false;  // satır hata renginde
        bool sagHata = false;    // sağdaki tutar hata renginde
        QString etiket;          // ekran okuyucunun adı
        QString anahtar;         // objectName
        std::function<void()> basinca;
        bool kart = true;    // kart (çerçeveli) ya da tablo satırı
        bool golge = false;  // tablo satırında koyu zemin (satırlar sırayla gölgeli)
    };
    explicit AidatKarti(Ayar ayar, QWidget* ust = nullptr);

    const QString& etiket() const { return ayar_.etiket; }
    const Ayar& ayar() const { return ayar_; }
    // İçeriği değiştirir (kart listesi kartları yeniden kullanır).
    void doldur(Ayar ayar);
    void bas();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void kenarlar();

    Ayar ayar_;
    QHBoxLayout* satir_;
    QLabel* baslik_;
    QLabel* metin_;
    QLabel* sag_;
};

// Uzun kart listesi (500 bölüme dek): kendi içinde kayar ve yalnız görünen kartları kurar; kart
// widget'ları kaydırmada ve yeni verilerde yeniden kullanılır. Kart yükseklikleri genişliğe göre
// ölçülür ve içerikleriyle saklanır. Klavye: kartlar arasında yukarı/aşağı ok, sayfa, baş ve son
// tuşları; Tab listeye girer ve çıkar. Odaktaki kart yeni verilerde anahtarıyla korunur.
class AidatKartListesi : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit AidatKartListesi(QWidget* ust = nullptr);

    void setKartlar(std::vector<AidatKarti::Ayar> kartlar);
    int kartSayisi() const { return int(kartlar_.size()); }
    const AidatKarti::Ayar& kart(int i) const { return kartlar_[size_t(i)]; }
    // Kartı görünür kılar ve odağı verir.
    void kartaGit(int i);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;

  private:
    void olc();
    void yerlestir();
    int odaktaki() const;
    int kartAlti(int i) const;  // kartın alt kenarı

    std::vector<AidatKarti::Ayar> kartlar_;
    std::vector<int> ust_;  // kartın üst kenarı (kart aralıkları dahil); sonda toplam yükseklik
    std::map<int, AidatKarti*> gorunen_;
    std::vector<AidatKarti*> bos_;
    AidatKarti* olcer_ = nullptr;
    QHash<QString, int> yukseklikler_;  // içerik → yükseklik (şimdiki genişlikte)
    int olculenGenislik_ = -1;
    int aralik_ = 8;
};

// Çiplerin akan düzeni: sığdığı kadar yan yana, sığmayanlar alt satıra (ödeyen çipleri; uzun
// adlar ve büyük yazıda da pencereye sığar).
class AidatAkisDuzeni : public QLayout {
  public:
    explicit AidatAkisDuzeni(QWidget* ust = nullptr, int aralik = 8);
    ~AidatAkisDuzeni() override;

    void addItem(QLayoutItem* oge) override;
    int count() const override { return int(ogeler_.size()); }
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int genislik) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& alan) override;

  private:
    int diz(const QRect& alan, bool yerlestir) const;

    QList<QLayoutItem*> ogeler_;
    int aralik_;
};

// Bölüm arama alanı: solunda temanın renginde, yazı ölçeğiyle büyüyen bir büyüteç; etiket hem
// ipucu hem konuşulan addır. En az 48 yüksek.
class AidatAramaAlani : public QLineEdit {
    Q_OBJECT
  public:
    AidatAramaAlani(const QString& etiket, const QString& anahtar, QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    int simge_ = 18;
    int sol_ = 12;
};

// Bir kutunun içini yeniden kurarken odağı korur: kurulmadan önce odak kutunun içindeyse
// odaklı denetimin adı (ve metin alanıysa imleci) saklanır; kurulduktan sonra aynı adlı denetim
// odağı alır. Adsız denetimde bir şey yapılmaz.
class AidatOdagi {
  public:
    explicit AidatOdagi(QWidget* kutu);
    // Kurulumdan sonra: odak kaybolduysa aynı adlı denetime verir.
    void geriVer();

  private:
    QPointer<QWidget> kutu_;
    QString ad_;
    int imlec_ = -1;
};

}  // namespace lorbek
