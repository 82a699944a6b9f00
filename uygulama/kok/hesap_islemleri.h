#pragma once
// Kökün hesap işleri (geçiş, ekleme, eklemeden vazgeçiş, çıkarılma, eşleme ve sakin girişi sonu)
// LorbekUygulamasiDurumu'nun üyeleridir; burada sakin kabuğunun köke dar bağlantısı ve işlerin
// küçük yardımcıları durur.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>

#include "kurulum/hesap_yoneticisi.h"
#include "sakin/sakin_kok_baglantisi.h"

namespace lorbek {

class LorbekUygulamasiDurumu;

// Hesap satırının sakin kabuğundaki özeti.
SakinHesapOzeti sakinHesapOzeti(const Hesap& h);

// Eklemeden vazgeçilince dönülecek hesap: eklemeden önce açık olan (listede duruyorsa), yoksa
// öbür hesaplardan abone adresi olan ilki.
std::optional<qint64> vazgecHedefiSec(const QList<Hesap>& liste, std::optional<qint64> acik,
                                      std::optional<qint64> eklemeOncesi);

// Olay döngüsünün bir sonraki turu (o anki kare çizildikten sonra).
QCoro::Task<> sonrakiTur();

// Sakin kabuğunun köke bağlantısı; kök gidince hiçbir şey yapmaz.
class KokSakinBaglantisi : public SakinKokBaglantisi {
  public:
    explicit KokSakinBaglantisi(LorbekUygulamasiDurumu* durum);

    QList<SakinHesapOzeti> digerHesaplar() const override;
    void hesapSec(qint64 hesapId) override;
    void hesapEkle() override;
    void hesapCikarildi() override;
    void yenidenGiris() override;

  private:
    QPointer<LorbekUygulamasiDurumu> durum_;
};

}  // namespace lorbek
