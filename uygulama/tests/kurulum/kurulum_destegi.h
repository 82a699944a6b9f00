#pragma once
// Kurulum kökü testlerinin ortamı: geçici hesap klasöründe gerçek SQLCipher dosyaları, bellekte
// güvenli depo, gerçek HTTP üzerinden sahte hizmet (eşleme, yoklama, eşitleme, kullanıcı ve
// şirket uçları) ve sanal zaman (300 sn'lik turlar, 5 sn'lik beklemeler, yoklamalar).
//
// Ortam kapanırken kökü kapatır ve sahte hizmete giden her isteğin denetimden geçtiğini doğrular.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "../ag/ag_destek.h"
#include "../veri/veri_destegi.h"
#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/baglanti_izleyici.h"
#include "esitleme/gonderici.h"
#include "esitleme_uclari.h"
#include "firma_uclari.h"
#include "hata_mesaji.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kosul_bekle.h"
#include "kripto.h"
#include "kullanici_uclari.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "veri/yazma_kuyrugu.h"
#include "kurulum/cihaz_eslestirme.h"
#include "kurulum/firma_bosaltma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/sirket_degisimi.h"
#include "sanal_zaman.h"
#include "temel_uclar.h"
#include "veri/ek_deposu.h"
#include "veri/veritabani.h"

namespace lorbek::test {

// Firma listesinin kimlikleri, sırasıyla.
inline QList<qint64> idler(const QList<FirmaOzeti>& l) {
    QList<qint64> s;
    for (const FirmaOzeti& f : l) s << f.id;
    return s;
}

inline const QString kKurulumBelirteci = QStringLiteral("cihaz-kurulum");
inline const QString kKurulumCihazi = QStringLiteral("0190a000-0000-7000-8000-00000000c1a9");
inline const QString kEslemeKodu = QStringLiteral("123456");
inline const QString kYoklama = QStringLiteral("/api/v1/ping");
inline const QString kPaket = QStringLiteral("/api/v1/sync/batch");
inline const QString kCihazim = QStringLiteral("/api/v1/devices/me");

inline FirmaUclari::Firma firma(qint64 id, const QString& paket = QStringLiteral("ticari")) {
    return {id, QStringLiteral("Şirket %1").arg(id), QStringLiteral("sirket-%1").arg(id), paket};
}

struct KurulumOrtami {
    QTemporaryDir gecici;
    QString klasor = gecici.filePath(QStringLiteral("hesap"));
    SahteServis servis;
    TemelUclar temel{servis};
    EsitlemeUclari esitleme{servis};
    KullaniciUclari kullanicilar{servis};
    FirmaUclari firmalar{servis, &kullanicilar};
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu kok{platform};
    AnahtarDeposu depo = kok.altDepo(QStringLiteral("h1:"));
    std::shared_ptr<KesintiKurulumu> kurulum;
    int bildirim = 0;
    QObject baglam;

    KurulumOrtami() {
        // Hizmetin saati sabit: HTTP iş parçacıklarından okunur.
        const An sunucuSaati = zaman->simdi();
        servis.setSaat([sunucuSaati] { return sunucuSaati; });
        temel.eslemeKoduEkle(kEslemeKodu, QStringLiteral("K9"));
        QDir().mkpath(klasor);
    }

    ~KurulumOrtami() {
        kapat();
        servis.davranislariTemizle();
        servis.serbestBirak();
        zaman->hepsiniBitir();
        EXPECT_EQ(esitleme.ihlaller(), QStringList());
        EXPECT_EQ(firmalar.ihlaller(), QStringList());
        EXPECT_EQ(kullanicilar.ihlaller(), QStringList());
    }

    KesintiKurulumu::Ayarlar ayarlar() {
        KesintiKurulumu::Ayarlar a;
        a.zamanlama.saat = zaman->saat();
        a.zamanlama.bekle = zaman->bekle();
        a.zamanlama.zamanlayici = zaman->zamanlayici();
        a.kasaTuru = 1;
        a.merkez = QUrl(servis.adres());
        return a;
    }

    // Hesabı açar; açılışın başlattığı liste yenilemesi bitene dek bekler (tek uçuş: aynı
    // istek beklenir, yenisi gitmez).
    void ac() {
        kurulum = bekle(KesintiKurulumu::ac(depo, klasor, ayarlar()));
        if (kurulum->kesintiServisi()) bekle(kurulum->firmalariYenile());
        kurulum->dinle(&baglam, [this] { ++bildirim; });
    }
    // Depo işlemleri birer olay döngüsü turu sürer: iç içe işler gerçekten askıda kalır.
    void depoYavas() {
        platform->bekleme = []() -> QCoro::Task<> {
            Tamamlayici<> tur;
            QTimer::singleShot(0, [tur]() mutable { tur.tamamla(); });
            co_await tur;
        };
    }
    void kapat() {
        if (!kurulum) return;
        auto k = std::move(kurulum);
        kurulum.reset();
        auto sessiz = baslat(k->sessizlik());
        kosulBekle([&] { return sessiz->bitti; }, 20000);
        auto kapanis = baslat(k->kapat());
        kosulBekle(
            [&] {
                zaman->ilerlet(std::chrono::seconds{1});
                return kapanis->bitti;
            },
            30000);
        EXPECT_TRUE(kapanis->bitti) << "kapanış bitmedi";
    }

    // Eşlenmiş bir hesabın kaydı (eşleme isteği olmadan): hesap açılınca hizmetler kurulur.
    void eslenmisKayit(const QList<qint64>& ids, std::optional<qint64> etkin,
                       const SiraliJson& ek = SiraliJson::object()) {
        bekle(depo.belirteciYaz(kKurulumBelirteci));
        servis.cihazBelirteciEkle(kKurulumBelirteci);
        SiraliJson k = SiraliJson::object();
        k["device_uuid"] = utf8(kKurulumCihazi);
        k["short_code"] = "K9";
        k["tenant_uuid"] = "kiraci-0001";
        k["abone_adresi"] = utf8(servis.adres());
        k["firmalar"] = SiraliJson::array();
        QList<FirmaUclari::Firma> liste;
        for (qint64 id : ids) {
            liste << firma(id);
            k["firmalar"].push_back(liste.last().json());
        }
        k["etkin_firma"] = etkin ? SiraliJson(*etkin) : SiraliJson();
        for (const auto& [a, d] : ek.items()) k[a] = d;
        bekle(depo.cihazYaz(k));
        firmalar.setFirmalar(liste);
    }

    QString yol(std::optional<qint64> id) const { return KesintiKurulumu::dosyaYolu(klasor, id); }
    bool var(const QString& yol) const { return QFileInfo::exists(yol); }
    QStringList dosyalar() const {
        return QDir(klasor).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString anahtar() { return bekle(depo.veritabaniAnahtari()); }

    // Şirket veritabanı (açıksa kökün bağlantısı, değilse ayrı bir bağlantı) üzerinde iş.
    template <class F>
    auto vtIle(std::optional<qint64> id, F&& is) {
        if (kurulum && kurulum->firmaVeritabani()->yol() == yol(id)) {
            return is(*kurulum->firmaVeritabani());
        }
        auto vt = vtAc(yol(id), anahtar());
        struct Kapat {
            std::shared_ptr<Veritabani> vt;
            ~Kapat() { vt->kapat(); }
        } kapat{vt};
        return is(*vt);
    }
    // Giden kuyruğuna n örnek olay.
    QStringList olayEkle(std::optional<qint64> id, int n) {
        return vtIle(id, [&](Veritabani& vt) {
            QStringList l;
            for (int i = 0; i < n; ++i) {
                const QString u = uuid7();
                vt.olayEkle([&](std::int64_t sira) { return ornekZarf(sira, u); }, std::nullopt);
                l << u;
            }
            return l;
        });
    }
    // Yüklenmemiş bir ek satırı (dosyası olmadan).
    void ekEkle(std::optional<qint64> id) {
        vtIle(id, [&](Veritabani& vt) {
            vt.db().calistir(
                QStringLiteral("INSERT INTO ek(client_uuid, yol, yuklendi) VALUES (?, ?, NULL)"),
                {uuid7(), QDir(klasor).filePath(QStringLiteral("ekler/yok.jpg.enc"))});
            return 0;
        });
    }
    std::int64_t bekleyenOlay(std::optional<qint64> id) {
        return vtIle(id, [&](Veritabani& vt) {
            return sayi(vt.db(), QStringLiteral("SELECT count(*) FROM giden WHERE durum = ?"),
                        {QStringLiteral("bekliyor")});
        });
    }
    std::optional<QString> meta(std::optional<qint64> id, const QString& anahtar) {
        return vtIle(id, [&](Veritabani& vt) { return vt.meta(anahtar); });
    }

    // Üç başarısız yoklama kesinti, iki başarılı yoklama yeniden çevrimiçi demektir.
    void cevrimdisiOl() {
        servis.herZaman(kYoklama, Yanit::hata(503, QStringLiteral("down"), QStringLiteral("x")));
        for (int i = 0; i < 3; ++i) bekle(kurulum->izleyici()->yokla());
        ASSERT_EQ(kurulum->izleyici()->durum(), BaglantiDurumu::kesinti);
    }
    void cevrimiciOl() {
        for (int i = 0; i < 2; ++i) bekle(kurulum->izleyici()->yokla());
        ASSERT_EQ(kurulum->izleyici()->durum(), BaglantiDurumu::cevrimici);
    }
    // Kökün, yazma hizmetinin, izleyicinin ve cihaz kullanıcılarının beklemeden başlattığı
    // işler biter (görev gruplarının sessizliği).
    void islerBitsin() {
        // Yazma kuyruğunda biten yazımın bekleyeni (satışın sonucunu gösteren) olay döngüsünde
        // sürer ve yeni iş başlatabilir: gruplar ve kuyruk birlikte boş görülene dek.
        for (int tur = 0; tur < 3; ++tur) {
            auto sessiz = baslat(kurulum->sessizlik());
            ASSERT_TRUE(kosulBekle([&] { return sessiz->bitti; }, 20000));
            ASSERT_FALSE(sessiz->hata);
            yazmaKuyrugu().waitForDone();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    SiraliJson kayit() { return bekle(depo.cihaz()); }
};

}  // namespace lorbek::test
