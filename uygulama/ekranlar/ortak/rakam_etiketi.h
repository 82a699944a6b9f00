#pragma once
// Rakamı bölünmeyen etiket: kartın büyük tutarı ("3.151,90 ₺") satır sonunda binlik noktasından
// ya da ondalık virgülünden bölünmez ("3." bir satırda, "151,90 ₺" ötekinde kalıyordu). Yazı
// sözcükler arasında satır kırar; tek bir rakam sığmazsa yazı küçülür (büyümez), kesilmez.

#include <QLabel>
#include <QString>

#include "ekranlar/ortak/saran_etiket.h"

namespace lorbek {

// Metnin rakamları satır sonunda bölünmez: rakamlar arasındaki "." ve ","nin ve rakamdan önceki
// eksi işaretinin ardına görünmez sözcük birleştirici (U+2060) konur. Ekran okuyucu adı için düz
// metin kullanılır.
QString bolunmezRakam(const QString& metin);

class RakamEtiketi : public QLabel {
    Q_OBJECT
  public:
    explicit RakamEtiketi(const QString& metin = {}, QWidget* ust = nullptr);

    // Gösterilen metin (rakamları bölünmez) ve erişilebilir adı (verilmezse düz metin). Canlı
    // bölge olan etiket, gösterdiği ya da okunan değişince ekran okuyucuya bildirir.
    void setRakam(const QString& metin, const QString& okunus = {});
    void setCanli(bool canli) { canli_ = canli; }
    // Verilen içerik genişliğinde en uzun bölünmez parçayı sığdıran yazı ölçeği (en çok 1).
    double olcek(int icerikGenisligi) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    QFont yazi(double olcek) const;
    int yukseklik(int w) const;
    int yatayPay() const;

    bool canli_ = false;
    mutable YukseklikOnbellegi onbellek_;
};

}  // namespace lorbek
