#pragma once
// Kabuğun gezinme denetimlerinin yapı taşları: simge etiketi, dokunulan satır (yan menü öğesi,
// "Daha çok" satırı, web bağlantısı, firma seçicinin satırları) ve ince ayırıcı.

#include <QAbstractButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>

#include "ekranlar/kabuk/kabuk_simgeleri.h"

class QLabel;

namespace lorbek {

struct RenkSemasi;
struct Tema;

// Simgenin rengi: şemadan; satır seçiliyse ona göre.
using KabukSimgeRengi = std::function<QColor(const RenkSemasi&, bool secili)>;

// Yalnız simge gösteren, o anki temanın rengiyle çizilen kutu; fareye saydamdır.
class KabukSimgeEtiketi : public QWidget {
    Q_OBJECT
  public:
    KabukSimgeEtiketi(KabukSimgesi simge, int boyut, KabukSimgeRengi renk = {},
                      QWidget* ust = nullptr);
    void setSimge(KabukSimgesi s);
    void setSecili(bool secili);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    KabukSimgesi simge_;
    KabukSimgeRengi renk_;
    bool secili_ = false;
};

// Dokunulan satır: solda simge, etiket (ve altında ikinci satır), sağda isteğe bağlı simge.
// Tek erişilebilirlik düğümü (düğme; seçilebilirse seçili durumu), en az 48 yüksek; Boşluk ve
// Enter basar. Seçili satır kalın etiketle; istenirse solunda işaret çubuğu
// ("menu-secili-isareti").
class KabukSatiri : public QAbstractButton {
    Q_OBJECT
  public:
    struct Ayar {
        std::optional<KabukSimgesi> ikon;
        QString etiket;
        QString altMetin;                     // boşsa yok
        std::optional<KabukSimgesi> sonIkon;  // satırın sonundaki işaret
        QString sonIkonAnahtari;              // işaretin objectName'i
        QString sonMetin;                     // işaretin yanındaki kısa metin
        QString sesliAd;                      // boşsa etiket
        bool secilebilir = false;             // ekran okuyucuya seçili durumu bildirilir
        bool secili = false;
        bool isaretCubugu = false;  // seçiliyken soldaki işaret çubuğu (yan menü)
        int enAzYukseklik = 48;
        bool siki = false;  // yan menünün yoğun biçimi
        int girinti = 0;    // soldan ek boşluk
    };
    explicit KabukSatiri(Ayar ayar, std::function<void()> dokununca = {}, QWidget* ust = nullptr);

    void setDokununca(std::function<void()> dokununca);
    void setSesliAd(const QString& ad);
    // Dar yerde (büyük yazıda yan menü) sondaki işaret ve girinti bırakılır: etiket sığsın.
    void setSade(bool sade);
    bool sade() const { return sade_; }
    const Ayar& ayar() const { return ayar_; }
    bool secili() const { return ayar_.secili; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void renkleriYenile();
    void isaretiYerlestir();
    void bosluklariKur(const Tema& t);

    Ayar ayar_;
    bool sade_ = false;
    std::function<void()> dokununca_;
    KabukSimgeEtiketi* simge_ = nullptr;
    KabukSimgeEtiketi* sonSimge_ = nullptr;
    QLabel* etiket_ = nullptr;
    QLabel* alt_ = nullptr;
    QLabel* son_ = nullptr;
    QWidget* isaret_ = nullptr;
    QWidget* dayanak_ = nullptr;  // sarılan etiketle de en az yüksekliği tutan görünmez dikme
};

// Kabuğun kaydırma alanı: dikey kayar, yatay kaymaz, zemini saydamdır (altındaki kartın ya da
// sayfanın rengi görünür). İstenen boyu içeriğininkidir: alttan sayfa ve menü içerik kadar
// uzar, sığmazsa kayar.
class KabukKaydirmasi : public QScrollArea {
    Q_OBJECT
  public:
    explicit KabukKaydirmasi(QWidget* icerik = nullptr, QWidget* ust = nullptr);
    // İçeriği koyar (kaydırma sahiplenir).
    void setIcerik(QWidget* icerik);
    QSize sizeHint() const override;
};

// İnce yatay çizgi; `yukseklik` verilirse çizgi o yüksekliğin ortasındadır.
class KabukAyirici : public QWidget {
    Q_OBJECT
  public:
    explicit KabukAyirici(int yukseklik = 1, QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace lorbek
