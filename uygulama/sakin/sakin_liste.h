#pragma once
// Sakin portalının sayfa gövdesi ve küçük ortak parçaları: çekip yenilenen liste SakinListe,
// yüklenirken ya da içerik yokken onun yerinde duran SakinDurumSatiri, bölüm başlığı Baslik,
// dönen ilerleme göstergesi. Veri tutmazlar; yalnız temaya ve yazı ölçeğine bakarlar.

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>

#include "arayuz/tek_satir_etiket.h"

class QPushButton;
class QSpacerItem;
class QTimer;
class QVBoxLayout;

namespace lorbek {

// Dönen (belirsiz) ilerleme göstergesi. Hareket azaltılmışsa dönmez. Erişilebilir adı sahibi
// verir (setAccessibleName).
class IlerlemeCemberi : public QWidget {
    Q_OBJECT
  public:
    explicit IlerlemeCemberi(int boyut = 36, QWidget* ust = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    int boyut_;
    int aci_ = 0;
    QTimer* zamanlayici_;
};

// Metin düğmesi (çerçevesiz, birincil renkte): tek erişilebilirlik düğümü, en az 48 yüksek.
// İş yoksa etkisizdir.
QPushButton* metinDugmesi(const QString& metin, std::function<void()> basinca,
                          const QString& anahtar = {});

// Sayfa gövdesi: yukarıdan aşağı dizilen çocuklar, en çok 640 genişliğinde ortalanmış, her zaman
// kaydırılabilen bir sütunda. Yenileme işi verilirse liste en üstteyken aşağı çekmek (fareyle
// sürükleme ya da tekerlek) ve F5 onu çalıştırır; gösterge iş bitene dek görünür, sürerken yeni
// çekiş yok sayılır. Çekiş yalnız listenin kendi dikey kaydırmasına bakar.
class SakinListe : public QScrollArea {
    Q_OBJECT
  public:
    using Yenileme = std::function<QCoro::Task<>()>;
    static constexpr int kEnGenis = 640;

    explicit SakinListe(Yenileme yenileme, QList<QWidget*> cocuklar = {}, QWidget* ust = nullptr);

    // İçeriği yenileriyle değiştirir. Kaydırma yeri korunur; odak eski içerikteyse aynı adlı
    // yeni denetime geçer.
    void setCocuklar(QList<QWidget*> cocuklar);
    QList<QWidget*> cocuklar() const;
    QWidget* sutun() const { return sutun_; }

    // Yenileme işini çalıştırır (çekişin yaptığı); sürüyorsa hiçbir şey.
    void yenile();
    bool yenileniyor() const { return yenileniyor_; }
    bool yenilenebilir() const { return static_cast<bool>(yenileme_); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QCoro::Task<> yenilemeyiSur();
    bool enUstte() const;
    void olugunuGuncelle();

    Yenileme yenileme_;
    QWidget* gosterge_;
    QWidget* sutun_;
    QVBoxLayout* duzen_;
    QSpacerItem* oluk_;
    QList<QPointer<QWidget>> cocuklar_;
    QString bekleyenOdak_;
    bool yenileniyor_ = false;
    // Çekiş izi: basıldığı yer ve tekerlekte biriken açı.
    std::optional<int> basilanY_;
    bool cekildi_ = false;
    int tekerlekAcisi_ = 0;
};

// Yükleniyorken (dönen gösterge; ekran okuyucu adı metindir, metin çizilmez) ya da bir durum
// iletisi olarak (ortada metin) içeriğin yerinde duran satır.
class SakinDurumSatiri : public QWidget {
    Q_OBJECT
  public:
    SakinDurumSatiri(const QString& metin, bool mesgul, QWidget* ust = nullptr);
    const QString& metin() const { return metin_; }
    bool mesgul() const { return mesgul_; }

  private:
    QString metin_;
    bool mesgul_;
};

// Bölüm başlığı: ekran okuyucu için başlık.
class Baslik : public QLabel {
    Q_OBJECT
  public:
    explicit Baslik(const QString& baslik, QWidget* ust = nullptr);
};

}  // namespace lorbek
