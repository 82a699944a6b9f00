#pragma once
// Kaydın iptal gerekçesini soran diyalog. Sonuç kırpılmış gerekçe; vazgeçilirse boş.

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QWidget>
#include <optional>

#include "kesinti/kayit_ozeti.h"

class QLineEdit;

namespace lorbek {

class AlanIletisi;
class IptalDiyalogu;

class IptalDiyaloguDurumu : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEnUzun = 500;
    explicit IptalDiyaloguDurumu(IptalDiyalogu* diyalog);

    QLineEdit* gerekce;           // gerekçenin metin alanı
    std::optional<QString> hata;  // alanın altındaki hata; alan dolunca kalkar

    // Kırpılmış gerekçe doluysa diyaloğu onunla kapatır; boşsa hatayı gösterir ve duyurur.
    // Diyalog kapandıktan sonra gelen basış (çift tıkın ikincisi, ikinci Enter) hiçbir şey
    // yapmaz.
    void onayla();

  signals:
    void degisti();

  private:
    IptalDiyalogu* diyalog_;
    bool kapandi_ = false;
};

class IptalDiyalogu : public QWidget {
    Q_OBJECT
  public:
    explicit IptalDiyalogu(KayitOzeti ozet, QWidget* ust = nullptr);

    // Bağlamın gezgininde diyaloğu açar ve gerekçeyi bekler.
    static QCoro::Task<std::optional<QString>> ac(QWidget* baglam, KayitOzeti ozet);

    const KayitOzeti& ozet() const { return ozet_; }
    IptalDiyaloguDurumu* durum() const { return durum_; }

  private:
    KayitOzeti ozet_;
    IptalDiyaloguDurumu* durum_;
    AlanIletisi* hataEtiketi_;
};

}  // namespace lorbek
