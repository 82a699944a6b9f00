#pragma once

#include <QWidget>
#include <functional>

#include "arayuz/simgeler.h"
#include "arayuz/tema.h"

namespace lorbek {

// Durum hapı: simge (16), 4 boşluk ve yarı kalın metin, 16 yarıçaplı zeminde; içeriği kadar
// geniş. Simge ve boşluklar yazı ölçeğiyle büyür. Renkler temanın renk şemasından seçilir, tema
// değişince yeniden çizilir. Tek erişilebilirlik düğümü (metin).
class DurumEtiketi : public QWidget {
    Q_OBJECT
  public:
    using RenkSecici = std::function<QColor(const RenkSemasi&)>;
    DurumEtiketi(const QString& metin, Simge simge, RenkSecici zemin, RenkSecici renk,
                 QWidget* ust = nullptr);

    // Kaydın eşitleme durumundan (bekliyor, kabul, ret sayıları olan bir numaralandırma). Her
    // durumun kendi rengi ve simgesi var: bekliyor uyarı, gönderildi başarı, reddedildi hata kabı.
    template <class KayitDurumu>
    static DurumEtiketi* kayit(KayitDurumu durum, QWidget* ust = nullptr) {
        if (durum == KayitDurumu::bekliyor) {
            return new DurumEtiketi(
                QStringLiteral("Bekliyor"), Simge::saat,
                [](const RenkSemasi& s) { return s.uyariKap; },
                [](const RenkSemasi& s) { return s.uyariKapUzeri; }, ust);
        }
        if (durum == KayitDurumu::kabul) {
            return new DurumEtiketi(
                QStringLiteral("Gönderildi"), Simge::onayDaire,
                [](const RenkSemasi& s) { return s.basariKap; },
                [](const RenkSemasi& s) { return s.basariKapUzeri; }, ust);
        }
        return new DurumEtiketi(
            QStringLiteral("Reddedildi"), Simge::hataDaire,
            [](const RenkSemasi& s) { return s.hataKap; },
            [](const RenkSemasi& s) { return s.hataKapUzeri; }, ust);
    }

    const QString& metin() const { return metin_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QFont yazi() const;
    int olcu(int taban) const;

    QString metin_;
    Simge simge_;
    RenkSecici zemin_, renk_;
    double olcek_ = 1.0;
};

}  // namespace lorbek
