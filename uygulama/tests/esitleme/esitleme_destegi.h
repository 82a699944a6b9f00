#pragma once
// Eşitleme testlerinin ortamı: geçici klasörde şifreli veritabanı, bellekte güvenli depo, sahte
// hizmet ve eşitleme uçları, gerçek HTTP üzerinden gerçek API istemcisi, sanal zaman.

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "../ag/ag_destek.h"
#include "../veri/veri_destegi.h"
#include "ag/api_istemcisi.h"
#include "esitleme/gonderici.h"
#include "esitleme/olay.h"
#include "esitleme_uclari.h"
#include "sahte_servis.h"
#include "sanal_zaman.h"

namespace lorbek::test {

inline const QString kPaketYolu = QStringLiteral("/api/v1/sync/batch");
inline const QString kYenilemeYolu = QStringLiteral("/api/v1/devices/transport-token");
inline const QString kGoruntuYolu = QStringLiteral("/api/v1/snapshot");
inline const QString kEkYolu = QStringLiteral("/api/v1/attachments");

struct EsitlemeOrtami {
    QTemporaryDir klasor;
    SahteServis servis;
    EsitlemeUclari uclar{servis};
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    QString vtYolu = klasor.filePath(QStringLiteral("lorbek-7.db"));
    std::shared_ptr<Veritabani> vt = vtAc(vtYolu, bekle(depo.veritabaniAnahtari()), zaman->saat());
    // Kullanıcı belirteci kaynağı (paylaşımlı cihaz); boşsa cihaz belirteci kullanılır.
    std::optional<ApiIstemcisi::KullaniciBelirteci> kullanici;
    std::chrono::milliseconds istekSuresi = ApiIstemcisi::kIstekSuresi;
    // Göndericinin bekleyen sayısı isteklerde başlık olarak gider.
    std::shared_ptr<std::weak_ptr<Gonderici>> gondericiYuvasi =
        std::make_shared<std::weak_ptr<Gonderici>>();

    explicit EsitlemeOrtami(bool sirketli = true) {
        bekle(depo.belirteciYaz(QStringLiteral("cihaz-1")));
        servis.cihazBelirteciEkle(QStringLiteral("cihaz-1"));
        // Hizmetin saati sabit: HTTP iş parçacıklarından okunur.
        const An sunucuSaati = zaman->simdi();
        servis.setSaat([sunucuSaati] { return sunucuSaati; });
        if (sirketli) {
            vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
            uclar.setSirket(7);
        }
    }

    // Süre sınırları sanal zamanla ölçülür: bekleyen istekler ilerlet() ile zaman aşımına uğrar.
    ApiIstemcisi api() {
        auto depoKopya = depo;
        auto yuva = gondericiYuvasi;
        return ApiIstemcisi(
            ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(zaman->zamanlayici()),
            [depoKopya]() { return depoKopya.belirtec(); },
            [yuva]() -> std::optional<qint64> {
                if (auto g = yuva->lock()) return g->bekleyen();
                return std::nullopt;
            },
            istekSuresi, kullanici.value_or(ApiIstemcisi::KullaniciBelirteci()));
    }

    std::shared_ptr<Gonderici> gondericiKur() {
        auto g = Gonderici::yeni(api(), depo, vt, zaman->saat());
        *gondericiYuvasi = g;
        return g;
    }

    // Kuyruğa n olay ekler; istemci kimliklerini sırayla verir.
    QStringList olayEkle(int n) {
        QStringList kimlikler;
        for (int i = 0; i < n; ++i) {
            const QString id = uuid7();
            vt->olayEkle([&](std::int64_t sira) { return ornekZarf(sira, id); }, std::nullopt);
            kimlikler << id;
        }
        return kimlikler;
    }

    std::int64_t say(const QString& sql, const Degerler& p = {}) { return sayi(vt->db(), sql, p); }
    std::int64_t durumSayisi(const QString& durum) {
        return say(QStringLiteral("SELECT count(*) FROM giden WHERE durum = ?"), {durum});
    }
    // Bir olayın `sonuc` satırı.
    std::optional<Satir> sonuc(const QString& id) {
        return vt->db().ilkSatir(QStringLiteral("SELECT * FROM sonuc WHERE client_uuid = ?"), {id});
    }

    ~EsitlemeOrtami() {
        servis.serbestBirak();
        zaman->hepsiniBitir();
    }
};

}  // namespace lorbek::test
