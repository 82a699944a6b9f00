#pragma once
// Uzunluk sınırı olan metin alanının sayacı: alanın altında sağa yaslı "12/500". Alan metni
// kesmez: yazılan ya da yapıştırılan uzun metin sessizce kısalmaz, sayaç sınırı aşınca hata
// renginde durur ve formun kaydetmesi alanın yanındaki iletiyle (uzunlukIletisi) durur. Karakter,
// yazma hizmetinin sınırı gibi kod noktasıyla sayılır.

#include <QLabel>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace lorbek {

class KarakterSayaci : public QLabel {
    Q_OBJECT
  public:
    KarakterSayaci(QLineEdit* alan, int sinir, QWidget* ust = nullptr);

    int sinir() const { return sinir_; }
    // Alanın metni sınırı aşıyor mu.
    bool asildi() const;

  private:
    void guncelle();

    QPointer<QLineEdit> alan_;
    int sinir_;
};

// Sınırı aşan metnin iletisi: "<ad> en çok <sınır> karakter olabilir."
QString uzunlukIletisi(const QString& ad, int sinir);
// Metin sınırı aşıyor mu (kod noktasıyla; baştaki ve sondaki boşluk sayılmaz, yazma hizmeti gibi).
bool uzunlukAsildi(const QString& metin, int sinir);

}  // namespace lorbek
