#pragma once
// Gösterim verisi: sahte hizmeti, programı elle denemeye yetecek küçük ve gerçekçi Türkçe
// verilerle kurar. Bir abone ve üç şirketi (barkodlu ürünleri, carileri, kasa, banka ve POS
// hesaplarıyla bir dükkân; bölümleri, sakinleri ve aidatlarıyla bir site; kategorileri ve
// bütçesiyle bir hane), sitenin bir sakini, bir eşleme kodu, bir panel girişi ve düz panel
// sayfaları. Hizmet kesintisi elle açılıp kapatılır: kesikken her bağlantı yanıtsız kapanır.

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "demo_defteri.h"
#include "esitleme_uclari.h"
#include "firma_uclari.h"
#include "sahte_servis.h"
#include "sakin_uclari.h"
#include "temel_uclar.h"

namespace lorbek::test {

class DemoVerisi {
  public:
    static inline const QString kEslemeKodu = QStringLiteral("48151623");
    static inline const QString kPanelEpostasi = QStringLiteral("sukru@caglayangida.com.tr");
    static inline const QString kPanelParolasi = QStringLiteral("demo-parola");
    static inline const QString kSakinEpostasi = QStringLiteral("ayse.yilmaz@ornek.com.tr");
    static inline const QString kSakinKodu = QStringLiteral("246810");

    explicit DemoVerisi(SahteServis& servis);

    // Kesinti: açıkken hizmet hiçbir isteğe yanıt vermez (bağlantı kapanır), kapı aynı kalır.
    void setKesik(bool kesik) { kesik_->store(kesik); }
    bool kesik() const { return kesik_->load(); }

    const EsitlemeUclari& esitleme() const { return esitleme_; }
    EsitlemeUclari& esitleme() { return esitleme_; }
    // Kabul edilen kayıtlar defterde işlendikten sonra her olayın sonucu buna da verilir.
    void setSonucBildirimi(EsitlemeUclari::SonucBildirimi b) { *ekBildirim_ = std::move(b); }
    // Verilen her anlık görüntü (şirket kimliği, "data" nesnesi): dışarıdan süren testler
    // eşitlemeden sonra hizmetin ne gönderdiğini buradan okur.
    using GoruntuBildirimi = std::function<void(qint64, const SiraliJson&)>;
    void setGoruntuBildirimi(GoruntuBildirimi b) { *goruntuBildirimi_ = std::move(b); }

  private:
    std::shared_ptr<GoruntuBildirimi> goruntuBildirimi_ = std::make_shared<GoruntuBildirimi>();
    std::shared_ptr<EsitlemeUclari::SonucBildirimi> ekBildirim_ =
        std::make_shared<EsitlemeUclari::SonucBildirimi>();
    std::shared_ptr<DemoDefteri> defter_;
    std::shared_ptr<std::atomic<bool>> kesik_ = std::make_shared<std::atomic<bool>>(false);
    TemelUclar temel_;
    EsitlemeUclari esitleme_;
    FirmaUclari firmalar_;
    SakinUclari sakin_;
};

// Şirketlerin anlık görüntüleri (tek, tam sayfa): dükkân 1, site 7, hane 8.
SiraliJson demoDukkanGoruntusu();
SiraliJson demoSiteGoruntusu();
SiraliJson demoHaneGoruntusu();

}  // namespace lorbek::test
