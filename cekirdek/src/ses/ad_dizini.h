#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "ses/ad_kaydi.h"

namespace lorbek {

// Bir kaydın adlarından biri (ad ya da eş ad), eşlemeye hazır biçimde.
struct AdBicimi {
    qsizetype kayit = 0;           // listedeki sırası
    QStringList katliSozcukler;    // katla() ile
    QList<qsizetype> katliBoylar;  // [k]: ilk k+1 katlı sözcüğün boşlukla birleşik uzunluğu
};

// Bir kayıt listesinin ad dizini: tam, katlı ve önek anahtarlarından ve katlı ilk sözcüğün ilk
// kod biriminden, o anahtarla dosyalanmış biçimlere (liste sırasıyla). Kurulduktan sonra
// değişmez; AdListesi tarafından bir kez kurulur.
class AdDizini {
  public:
    explicit AdDizini(const QList<AdKaydi>& kayitlar);

    const QList<AdBicimi>& bicimler() const { return bicimler_; }
    // Anahtarla dosyalanmış biçimlerin sıraları; yoksa boş liste.
    const QList<qsizetype>& tam(const QString& anahtar) const { return bul(tam_, anahtar); }
    const QList<qsizetype>& katli(const QString& anahtar) const { return bul(katli_, anahtar); }
    const QList<qsizetype>& onek(const QString& anahtar) const { return bul(onek_, anahtar); }
    const QList<qsizetype>& basHarf(QChar c) const;

  private:
    static const QList<qsizetype>& bul(const QHash<QString, QList<qsizetype>>& harita,
                                       const QString& anahtar);

    QList<AdBicimi> bicimler_;
    QHash<QString, QList<qsizetype>> tam_;
    QHash<QString, QList<qsizetype>> katli_;
    QHash<QString, QList<qsizetype>> onek_;
    QHash<char16_t, QList<qsizetype>> basHarf_;
};

}  // namespace lorbek
