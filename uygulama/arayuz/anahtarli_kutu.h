#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace lorbek {

// Kimlik anahtarı değişince alt ağacını yeniden kuran kutu (hesap, firma, kullanıcı anahtarlı
// ekranlar). Aynı anahtar hiçbir şey yapmaz; yeni anahtarda eski alt ağaç kaldırılır
// (takılı sayılmaz, sonra silinir) ve kurucu yenisini kurar. Alt ağacın objectName'i anahtardır.
class AnahtarliKutu : public QWidget {
    Q_OBJECT
  public:
    using Kurucu = std::function<QWidget*(const QString& anahtar)>;
    explicit AnahtarliKutu(Kurucu kurucu, QWidget* ust = nullptr);

    void anahtarVer(const QString& anahtar);
    const QString& anahtar() const { return anahtar_; }
    QWidget* icerik() const { return icerik_.data(); }

  private:
    Kurucu kurucu_;
    QString anahtar_;
    bool kuruldu_ = false;
    QPointer<QWidget> icerik_;
};

}  // namespace lorbek
