#pragma once
// Oturum yöneticisi testlerinin ortamı: gerçek HTTP üzerinden sahte hizmetin kullanıcı uçları,
// gerçek API istemcisi, şifreli şirket veritabanı ve kurulum kökünün yerine geçen kayıtçı sahip.

#include <QObject>
#include <QTemporaryDir>

#include "../ag/ag_destek.h"
#include "ag/api_istemcisi.h"
#include "kasa_destegi.h"
#include "kullanici_uclari.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "sahte_servis.h"
#include "veri/veritabani.h"

namespace lorbek::test {

inline const QString kKullaniciPini = QStringLiteral("482916");
// Ham anahtar biçimi (x'...'): SQLCipher parola türetmesini atlar, açılış ve bağlama hızlanır.
inline const QString kHamAnahtar = QStringLiteral("x'") + QString(64, u'7') + QStringLiteral("'");

// Kurulum kökünün oturum yöneticisine gösterdiği yüz: çağrıları kaydeder, profil
// veritabanını gerçekten bağlar (sabit anahtarla; profil anahtarları kökün işidir).
class SahteSahip : public OturumSahibi {
  public:
    bool paylasimliMi = false;
    std::optional<qint64> firma = 7;
    std::shared_ptr<Veritabani> vt;
    std::optional<ApiIstemcisi> api;
    QString klasor;
    qint64 bekleyen = 0;
    bool gecisHatali = false;
    std::weak_ptr<OturumYoneticisi> oturum;

    QList<std::optional<QString>> baglananlar;  // her profiliBagla'da bağlanan profil kodu
    int goruntuTuru = 0;
    QList<QSet<QString>> dosyaTemizlikleri;
    QList<QMap<qint64, QString>> gecisler;
    std::shared_ptr<AcikKasa> gecisKasasi;

    bool paylasimli() const override { return paylasimliMi; }
    std::optional<qint64> etkinFirmaId() const override { return firma; }
    std::shared_ptr<Veritabani> firmaVeritabani() const override { return vt; }
    std::optional<ApiIstemcisi> apiIstemcisi() const override { return api; }

    QCoro::Task<> profiliBagla() override {
        const auto o = oturum.lock();
        const auto kod = o && o->acikKasa() ? o->profilKodu(firma) : std::nullopt;
        baglananlar << kod;
        // Gerçek kök gibi yazma kuyruğunda (GUI yazarı kilitlemez).
        if (vt->paylasimli()) {
            if (kod) {
                auto baglama = vt->profilBaglaArkada(
                    klasor + QStringLiteral("/p-") + *kod + QStringLiteral(".db"), kHamAnahtar,
                    *kod, false);
                co_await baglama;
            } else {
                auto ayirma = vt->arkaPlanYaz([](Veritabani& v) { v.profilAyir(); });
                co_await ayirma;
            }
        }
    }
    void profilDosyalariniSil(const QSet<QString>& tut) override { dosyaTemizlikleri << tut; }
    QCoro::Task<qint64> bekleyenToplam() override { co_return bekleyen; }
    QCoro::Task<> paylasimliyaGecir(QMap<qint64, QString> profil,
                                    std::shared_ptr<AcikKasa> kasa) override {
        gecisler << profil;
        gecisKasasi = kasa;
        if (gecisHatali) throw DurumHatasi(QStringLiteral("Dönüşüm olmadı."));
        auto donusum = vt->arkaPlanYaz([](Veritabani& v) { v.paylasimliyaDonustur(); });
        co_await donusum;
        paylasimliMi = true;
    }
    void anlikGoruntuTurunu() override { ++goruntuTuru; }
};

struct OturumOrtami {
    QTemporaryDir klasor;
    SahteServis servis;
    KullaniciUclari uclar{servis};
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu kok{platform};
    AnahtarDeposu depo;
    ElSaati saat;
    SahteSahip sahip;
    std::shared_ptr<KullaniciKasasi> kasalar;
    std::shared_ptr<OturumYoneticisi> oturum;
    int bildirim = 0;
    QObject baglam;

    explicit OturumOrtami(const QString& onEk = QStringLiteral("h1:")) : depo(kok.altDepo(onEk)) {
        bekle(depo.belirteciYaz(QStringLiteral("cihaz-1")));
        servis.cihazBelirteciEkle(QStringLiteral("cihaz-1"));
        sahip.vt = vtAc(klasor.filePath(QStringLiteral("lorbek-7.db")), kHamAnahtar);
        sahip.klasor = klasor.path();
        kasalar = KullaniciKasasi::yeni(depo, saat.saat(), 1);
        oturum = OturumYoneticisi::yeni(&sahip, kasalar, saat.saat());
        sahip.oturum = oturum;
        const AnahtarDeposu d = depo;
        std::weak_ptr<OturumYoneticisi> w = oturum;
        sahip.api = ApiIstemcisi(
            ApiIstemcisi::tabanAdresi(servis.adres()), httpIstemcisiAc(),
            [d]() { return d.belirtec(); }, {}, ApiIstemcisi::kIstekSuresi,
            [w]() -> std::optional<QString> {
                const auto o = w.lock();
                return o ? o->belirtec() : std::nullopt;
            });
        oturum->dinle(&baglam, [this] { ++bildirim; });
        uclar.setHesapKullanicisi(
            {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{7, QStringLiteral("ab")}}});
    }
    // Klasör silinmeden önce veritabanı kapanmış olmalı: son sahibi kuyruktaki bir iş olursa
    // kapanışı (WAL dosyalarının silinişi) klasörün silinişiyle yarışır.
    ~OturumOrtami() {
        if (sahip.vt) bekle(sahip.vt->kapatArkada());
    }

    // Paylaşımlı cihaz; 5 numaralı yönetici giriş yapmış.
    void paylasimliKur() { bekle(oturum->paylasimliYap(kKullaniciPini)); }
    // Yöneticinin oturumunda 6 numaralı kasiyeri ekler (profil "cd").
    void kasiyerEkle(qint64 id = 6, QString profil = QStringLiteral("cd")) {
        uclar.adayEkle({id, QStringLiteral("Can"), QStringLiteral("kasiyer"), {{7, profil}}});
        bekle(oturum->kullaniciEkle(id, kKullaniciPini));
    }
    std::optional<qint64> girisYapan() const {
        return oturum->kullanici() ? std::optional<qint64>(oturum->kullanici()->id) : std::nullopt;
    }
};

}  // namespace lorbek::test
