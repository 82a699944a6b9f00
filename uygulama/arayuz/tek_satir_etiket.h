#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QMargins>
#include <QString>

namespace lorbek {

// Metni en çok `genislik` piksele sığacak biçimde sonuna "…" koyarak kısaltır; sığıyorsa
// olduğu gibi bırakır. Metin hiçbir yerde harf ortasından kesilmesin diye kısaltılan her metin
// buradan geçer.
QString kisalt(const QFontMetrics& olcu, const QString& metin, int genislik);

// Yazı tipinin satır ölçüsünü (ascent, descent) aşan harflerin payı: büyük harflerin noktaları ve
// çengelleri (Ö, Ü, Ç, Ş, Ğ, İ) bazı yazı tiplerinde ve boylarda satırın üst sınırının 1-2 piksel
// üstüne çıkar. Yalnız üst ve alt kenar dolu.
QMargins harfPayi(const QFontMetrics& olcu);

// Etiketin yazısına harf payını kenar boşluğu olarak verir; kodun verdiği kenarlar korunur, pay
// yazı tipi değişince yeniden hesaplanır (üst üste binmez). Resim gösteren etiket pay almaz.
void harfPayiniUygula(QLabel* etiket);

// Uygulamadaki her etiket (TekSatirEtiket dışında: o payı kendi ölçüsünde tutar) cilalanınca ve
// yazı tipi değişince harfPayiniUygula'dan geçer. Tema uygulanırken kurulur; bir kez kurulur.
void etiketHarfPayiniKur();

// Tek satırlık etiket: sığmayan metin "…" ile kısaltılır (yarım harf kalmaz). Kısaltıldığında
// araç ipucu tam metni gösterir; erişilebilir ad her zaman tam metindir. Renk verilirse o renkte,
// yoksa stil sayfasının rengiyle çizilir; biçim özellikleri (hata, kucuk, ikincil, baslik)
// QLabel'inki gibi işler. En küçük genişliği "…" kadardır: yerleşim onu daraltabilir.
class TekSatirEtiket : public QLabel {
    Q_OBJECT
  public:
    explicit TekSatirEtiket(const QString& metin = {}, QWidget* ust = nullptr);
    void setRenk(const QColor& renk);
    void setKalin(bool kalin);
    // Şu anki genişlikte gösterilen metin.
    QString gosterilen() const;
    bool kisaltildi() const { return gosterilen() != text(); }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void ipucunuGuncelle();

    QColor renk_;
};

}  // namespace lorbek
