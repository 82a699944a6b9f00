#pragma once
// Giriş ekranlarının (eşleme, kilit kapısı, PIN, cihaz kullanıcıları) ve kasa devrinin testleri:
// gerçek kurulum kökü ya da gerçek oturum yöneticisi, sahte hizmete gerçek HTTP, temalı kök
// gezgin, duyuru kaydı ve görünen denetimleri bulan yardımcılar.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <memory>

#include "../../arayuz/girdi.h"
#include "../../kullanicilar/oturum_destegi.h"
#include "../../kurulum/kurulum_destegi.h"
#include "../../ses/duyuru_kaydi.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"

namespace lorbek::test {

// Kök gezginin penceresi ve içindeki görünen denetimler.
class EkranPenceresi {
  public:
    explicit EkranPenceresi(const Tema& tema = Tema{}, QSize boyut = QSize(900, 900));
    ~EkranPenceresi();

    Gezgin* gezgin() const { return gezgin_.get(); }
    // Ekranı kök gezginde ilk sayfa olarak gösterir ve pencereyi etkinleştirir.
    void goster(QWidget* ekran);
    // Kökte doğrudan duran widget (kilit kapısı gibi gezginsiz bir kök).
    void kokGoster(QWidget* kok);
    QWidget* pencere() const;

    // Adı verilen, görünen ve kaldırılmamış ilk denetim.
    template <class T = QWidget>
    T* bul(const QString& ad) const {
        for (T* w : pencere()->findChildren<T*>(ad))
            if (w->isVisibleTo(pencere()) && !w->property("lorbek_kaldirildi").toBool()) return w;
        return nullptr;
    }
    // Adı verilen canlı etiketin görünen metni (gizliyse boş).
    QString mesaj(const QString& ad) const;
    // Görünen bütün düğmeler.
    QList<QAbstractButton*> dugmeler() const;
    // Görünen bir etiket bu metni taşıyor mu.
    bool metinVar(const QString& metin) const;

  private:
    std::unique_ptr<Gezgin> gezgin_;
    std::unique_ptr<QWidget> kok_;
};

// Gerçek kurulum köküyle ekran testleri.
struct KurulumluEkranOrtami : KurulumOrtami {
    DuyuruKaydi duyurular;
    EkranPenceresi pencere;

    explicit KurulumluEkranOrtami(const Tema& tema = Tema{}, QSize boyut = QSize(900, 900));
    ~KurulumluEkranOrtami();

    // Şirket 7 (tek ürünlü görüntüsüyle) hizmette hazır.
    void sirketHazirla();
    // Hesabı açar ve kodla eşler; görüntü iner.
    void eslenmisAc();
    // Eşlenmiş cihazı paylaşımlı yapar: 5 numaralı yönetici (PIN kPaylasimliPin) giriş yapmış.
    void paylasimliYap();

    template <class T = QWidget>
    T* bul(const QString& ad) const {
        return pencere.bul<T>(ad);
    }
    // Koşul tutana dek olay döngüsünü döndürür.
    static bool olunca(const std::function<bool()>& kosul) { return SahteServis::bekle(kosul); }
};

// Penceredeki her görünen denetimin (düğme, metin alanı) konuşulan adı var ve klavyeyle
// ulaşılır; bulunamayan her denetim test hatasıdır. `yer` hatada gösterilir.
void erisimDenetle(const EkranPenceresi& pencere, const QString& yer);
// Görünen her düğmenin ve alanın konuşulan adı var ve Sekme'yle ulaşılır.
void erisimDenetle(QWidget* kok);

inline const QString kSekizRakamliKod = QStringLiteral("20240501");
inline const QString kPaylasimliPin = QStringLiteral("135790");

}  // namespace lorbek::test
