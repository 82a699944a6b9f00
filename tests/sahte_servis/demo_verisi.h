#pragma once
// Gösterim verisi: sahte hizmeti, programı elle denemeye yetecek küçük ve gerçekçi Türkçe
// verilerle kurar. Bir abone ve üç şirketi (barkodlu ürünleri, carileri, kasa, banka ve POS
// hesapları ve gider kategorileriyle bir dükkân; bölümleri, sakinleri, aidatları ve gider
// kategorileriyle bir site; kategorileri, bu ayın harcamaları ve bütçesiyle bir hane), sitenin
// bir sakini, bir eşleme kodu, bir panel girişi, düz panel sayfaları ve cihaz kullanıcıları
// (cihaz paylaşımlı yapılabilir, ikinci bir kullanıcı eklenebilir). Hizmet kesintisi elle açılıp
// kapatılır: kesikken her bağlantı yanıtsız kapanır.
//
// Tarihler hizmetin kurulduğu güne göredir: aidatlar geçen ayın ve bu ayın (vadeleri ay sonu),
// bütçe bu ayın. Sakinin gördüğü (özet, hareketler) yöneticinin gördüğüyle aynı borçlardan ve
// ödemelerden kurulur; eşitlenen bir tahsilat ikisine de aynı anda yansır.

#include <QDate>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "demo_defteri.h"
#include "esitleme_uclari.h"
#include "firma_uclari.h"
#include "kullanici_uclari.h"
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
    // Sitenin sakini (A Blok / 10'un maliki) ve şirketleri.
    static constexpr qint64 kSakinCari = 11;
    static constexpr qint64 kSite = 7;

    // `gun` verilerin tarihlendiği ve özetlerin sayıldığı gün; verilmezse her an bugün.
    explicit DemoVerisi(SahteServis& servis, QDate gun = {});

    // Şirketlerin erişilebilirlik tercihindeki yazı ölçeği (hizmetin görüntüyle gönderdiği
    // "accessibility" nesnesinin "font_scale"i: 90, 100, 115, 130, 150, 175, 200); 0: tercih yok.
    // Sonraki her görüntüde gider.
    void setYaziOlcegi(int yuzde) { yaziOlcegi_->store(yuzde); }
    int yaziOlcegi() const { return yaziOlcegi_->load(); }

    // Kesinti: açıkken hizmet hiçbir isteğe yanıt vermez (bağlantı kapanır), kapı aynı kalır.
    void setKesik(bool kesik) { kesik_->store(kesik); }
    bool kesik() const { return kesik_->load(); }

    const EsitlemeUclari& esitleme() const { return esitleme_; }
    EsitlemeUclari& esitleme() { return esitleme_; }
    const KullaniciUclari& kullanicilar() const { return kullanicilar_; }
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
    std::shared_ptr<std::atomic<int>> yaziOlcegi_ = std::make_shared<std::atomic<int>>(0);
    TemelUclar temel_;
    EsitlemeUclari esitleme_;
    KullaniciUclari kullanicilar_;
    FirmaUclari firmalar_;
    SakinUclari sakin_;
};

// Şirketlerin anlık görüntüleri (tek, tam sayfa): dükkân 1, site 7, hane 8. Site ve hane
// `bugun`e göre tarihlenir; sitenin "open_charges"ı ödenmişler dahil bütün borçlardır ("amount"
// ilk tutar; görüntüyü defter süzer).
SiraliJson demoDukkanGoruntusu();
SiraliJson demoSiteGoruntusu(QDate bugun);
SiraliJson demoHaneGoruntusu(QDate bugun);

// Sitenin bir sakininin özeti ("/ozet") ve hareketleri (yeniden eskiye), defterdeki borç ve
// ödemelerden.
struct SakinGorunumu {
    SiraliJson ozet;
    SiraliJson hareketler;
};
SakinGorunumu demoSakinGorunumu(const DemoDefteri::AidatKayitlari& aidat, qint64 cari, QDate bugun);

}  // namespace lorbek::test
