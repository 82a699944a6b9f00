#pragma once

#include <QLineEdit>
#include <QValidator>
#include <functional>

namespace lorbek {

// Girdi süzgeci: izin verilmeyen karakterleri (yazılan ya da yapıştırılan) düşürür, sonra en çok
// `enCok` karakter bırakır (0: sınırsız). Metni reddetmez, düzeltir; imleç düşenler kadar kayar.
class KarakterSuzgeci : public QValidator {
    Q_OBJECT
  public:
    KarakterSuzgeci(std::function<bool(QChar)> izinli, int enCok, QObject* ust = nullptr);
    State validate(QString& metin, int& imlec) const override;

    // Süzgecin metne uygulanmış hali (imleç olmadan).
    QString suz(const QString& metin) const;

  private:
    std::function<bool(QChar)> izinli_;
    int enCok_;
};

// Yalnız rakam (0-9) alan metin alanı; PIN için maskeli.
class RakamAlani : public QLineEdit {
    Q_OBJECT
  public:
    explicit RakamAlani(int enCok = 0, bool maskeli = false, QWidget* ust = nullptr);
};

}  // namespace lorbek
