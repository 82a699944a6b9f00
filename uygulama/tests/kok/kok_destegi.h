#pragma once
// Uygulama kökünün testleri: gerçek hesap yöneticisi ve hesap klasörleri, bellekte güvenli depo,
// sahte hizmete gerçek HTTP, sanal zaman, duyuru kaydı; kabuk kurucuları aldıklarını kaydeden
// sade widget'lar.

#include <QLabel>
#include <memory>
#include <optional>

#include "../kurulum/kurulum_destegi.h"
#include "../ses/duyuru_kaydi.h"
#include "kok/lorbek_uygulamasi.h"
#include "sakin_uclari.h"

namespace lorbek::test {

// Eşleme ekranının kabul ettiği (8 rakamlı) kod.
inline const QString kKokEslemeKodu = QStringLiteral("20240501");

struct KokOrtami : KurulumOrtami {
    DuyuruKaydi duyurular;
    // Sakin merkezi "localhost" adıyla aynı sahte hizmettir.
    SakinUclari sakin{servis};
    std::unique_ptr<LorbekUygulamasi> uyg;
    bool web = false;
    // İşletme kabuğu gerçek kabuktur (kaydeden sade widget yerine).
    bool gercekKabuk = false;
    // Verilirse kök bu temayla çizilir (galeri); pencerenin boyu.
    std::optional<Tema> tema;
    QSize boy{900, 700};
    // Kurucuların son aldıkları.
    std::optional<KokKurucular::Kabuk> sonKabuk;
    std::optional<KokKurucular::Masaustu> sonMasaustu;
    std::optional<KokKurucular::GirisSecimi> sonSecim;

    KokOrtami();
    ~KokOrtami();

    KokAyari ayar();
    // Kökü kurar, gösterir ve ilk ekran (ya da açılamadı sayfası) gelene dek bekler; `pinBekle`
    // false ise PIN deposunun yanıtı beklenmez.
    void uygulamayiAc(bool pinBekle = true);
    LorbekUygulamasiDurumu& d() const { return *uyg->durum(); }
    // Kökün işleri bitene dek.
    void sessiz();
    // Hesap listesini (JSON dizisi) ve etkin hesabı yazar.
    void hesaplarYaz(const QString& liste, qint64 etkin = 0);
    // Cihaz PIN'i kurulu.
    void pinKur();
    // Cihaz PIN'i kurulu mu (depodan okunur).
    bool pinKurulu();
    // Sahte hizmet kKokEslemeKodu ile eşler (şirket 7, "Şirket 7").
    void eslemeHazirla();
    // Hesap deposundaki bir değer.
    std::optional<QString> depoDegeri(const QString& ad);
    // Açık hesap ve ilk ekran (objectName).
    QString ana() const { return uyg->anaAnahtari(); }
    // Kilit kapısı var ve etkin mi.
    bool kapiEtkin() const;
    static bool olunca(const std::function<bool()>& kosul) { return SahteServis::bekle(kosul); }
};

}  // namespace lorbek::test
