/*
 * Builds a complete write service for a test on top of the synchronisation environment, which
 * supplies the database, key store, fake server and virtual clock. The members are created in
 * declaration order, and the constructor body then writes the device identity, sets up the shared
 * user if asked, takes the device offline if asked, and creates the service last. Tests start
 * writes through the service and read the outcome back from the "giden" table and the metadata
 * counters. The destructor lets pending work finish before it checks the events the server
 * received, so a test can fail there even after its own body has passed.
 */
#pragma once
// Yazma hizmeti testlerinin ortamı: geçici klasörde gerçek şifreli veritabanı, sahte hizmet
// (yoklama, eşitleme uçları ve olay denetimi) ile gerçek HTTP üzerinden gerçek gönderici,
// anlık görüntü, ek yükleyici ve bağlantı izleyicisi; sanal zaman. Cihaz kullanıcıları ve
// iptal kuralı küçük sahtelerle verilir.
//
// Ortam kapanırken hizmetin başlattığı işlerin bitmesini bekler ve sahte hizmete giden her
// olayın denetimden geçtiğini doğrular.

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "../esitleme/esitleme_destegi.h"
#include "ag/baglanti_izleyici.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/ek_yukleyici.h"
#include "esitleme/imza.h"
#include "kesinti/iptal_kurali.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/oturum_kaynagi.h"
#include "kosul_bekle.h"
#include "kripto.h"
#include "olay_denetimi.h"
#include "temel_uclar.h"
#include "veri/ek_deposu.h"

namespace lorbek {

// Okunur test çıktısı.
inline void PrintTo(const YazmaSonucu& s, std::ostream* os) {
    // GoogleTest finds this by argument-dependent lookup, which is why it sits in the namespace of
    // the result type. An accepted write prints its identifier and temporary number, or "-" when
    // there is none. A rejected one prints its message and, if set, the field as a number.
    if (s.ok) {
        *os << "tamam(" << s.clientUuid.value_or(QString()).toStdString() << ", "
            << s.geciciNumara.value_or(QStringLiteral("-")).toStdString() << ")";
    } else {
        *os << "red(" << s.mesaj.value_or(QString()).toStdString();
        if (s.alan) *os << ", alan " << static_cast<int>(*s.alan);
        *os << ")";
    }
}

}  // namespace lorbek

namespace lorbek::test {

// 1 × 10.00, KDV %20, nakit; ürün verilmezse kartsız satır ("Poşet").
inline SatisGirdisi tekSatirliNakitSatis(std::optional<qint64> urunId = 11) {
    SepetSatiri s;
    s.quantity = QStringLiteral("1");
    s.unitGross = QStringLiteral("10.00");
    s.vatRate = QStringLiteral("0.20");
    SatisSatirBilgisi b;
    // Passing an empty product leaves both product and unit unset, and the line carries only a
    // description. Such a sale does not refer to any product row.
    if (urunId) {
        b.urunId = *urunId;
        b.birim = QStringLiteral("adet");
    } else {
        b.aciklama = QStringLiteral("Poşet");
    }
    girdiler::Odeme o;
    o.yontem = OdemeYontemi::cash;
    o.tutar = QStringLiteral("10.00");
    SatisGirdisi g;
    g.satirlar = {s};
    g.satirBilgileri = {b};
    g.odemeler = {o};
    return g;
}

// Hesap 1'den kategori 2'ye gider.
inline GiderGirdisi gider(const QString& tutar = QStringLiteral("12.50")) {
    GiderGirdisi g;
    g.tutar = tutar;
    g.hesapId = 1;
    g.kategoriId = 2;
    return g;
}

// Hızlı cari girdisi; telefon ve vergi numarası boş olabilir.
inline HizliCariGirdisi hizliCari(const QString& ad = QStringLiteral("Ahmet Usta"),
                                  const QString& telefon = {}, const QString& vergi = {}) {
    HizliCariGirdisi g;
    g.ad = ad;
    g.telefon = telefon;
    g.vergiNo = vergi;
    return g;
}

// The database metadata and the server's signature settings both take these two values from here,
// so the signing side and the checking side cannot drift apart.
inline const QString kCihazUuid = QStringLiteral("0190a000-0000-7000-8000-00000000c1a0");
inline const QString kKiraciUuid = QStringLiteral("0190a000-0000-7000-8000-0000000071e0");
inline const QString kYoklamaYolu = QStringLiteral("/api/v1/ping");

// Allows each cancellation until a test replaces the rule. The identifier is recorded before the
// rule runs, so refused questions appear in the list as well.
class SahteIptalKurali : public IptalKurali {
  public:
    std::function<bool(const QString&)> kural = [](const QString&) { return true; };
    QStringList sorulanlar;

    bool iptalEdilebilir(const QString& clientUuid) override {
        sorulanlar << clientUuid;
        return kural(clientUuid);
    }
};

// Paylaşımlı cihazın kullanıcısı: gerçek Ed25519 anahtarıyla imzalar; imza bir olay döngüsü
// turu bekler (gerçekte kasa kilidi beklenir), böylece eş zamanlı yazmalar gerçekten iç içe
// geçebilir.
class SahteOturum : public OturumKaynagi {
  public:
    bool paylasimliMi = true;
    // The environment registers this user's public key with the server at construction. Changing
    // the number later simulates a logout or a user switch; it does not register the new user.
    std::optional<std::int64_t> kullanici = 42;
    std::optional<QString> engel;
    Ed25519AnahtarCifti anahtar = Ed25519AnahtarCifti::tohumdan(rastgeleBaytlar(32));
    // İmza beklenirken çalışır (sayaç kaydırma, çıkış).
    std::function<void()> imzalarken;
    int imzaSayisi = 0;

    bool paylasimli() const override { return paylasimliMi; }
    std::optional<std::int64_t> kullaniciId() const override { return kullanici; }
    std::optional<QString> yazmaEngeli() const override { return engel; }
    // The order matters: the call is counted, the loop gets a turn, the test's hook runs, and only
    // then is the user compared again. A hook that clears or changes the user therefore makes the
    // signature fail with "Oturum değişti." The count includes such failed attempts. The text is
    // taken by value because it must outlive the suspension.
    QCoro::Task<QString> imzala(std::int64_t kullaniciId, QString metin) override {
        ++imzaSayisi;
        Tamamlayici<> tur;
        QTimer::singleShot(0, [tur]() mutable { tur.tamamla(); });
        co_await tur;
        if (imzalarken) imzalarken();
        if (!kullanici || *kullanici != kullaniciId)
            throw DurumHatasi(QStringLiteral("Oturum değişti."));
        co_return olayImzala(anahtar, metin);
    }
};

struct YazmaOrtami : EsitlemeOrtami {
    // For example, {"ticari", false, false} gives an unshared device that starts offline on the
    // virtual clock.
    struct Ayar {
        QString paket;
        bool paylasimli;
        bool cevrimici;
        Saat saat;  // boşsa sanal saat

        Ayar(QString paket_ = QStringLiteral("ticari"), bool paylasimli_ = false,
             bool cevrimici_ = true, Saat saat_ = {})
            : paket(std::move(paket_)),
              paylasimli(paylasimli_),
              cevrimici(cevrimici_),
              saat(std::move(saat_)) {}
    };

    TemelUclar temel{servis};
    std::shared_ptr<EkDeposu> ekDeposu =
        EkDeposu::yeni(vt, klasor.filePath(QStringLiteral("ekler")), depo, zaman->saat());
    // Must stay declared above the attachment uploader, whose error callback copies this pointer
    // during member initialisation.
    std::shared_ptr<Gonderici> gonderici = gondericiKur();
    std::shared_ptr<BaglantiIzleyici> izleyici =
        std::make_shared<BaglantiIzleyici>(api(), zaman->zamanlayici());
    std::shared_ptr<AnlikGoruntu> goruntu = std::make_shared<AnlikGoruntu>(api(), vt);
    std::shared_ptr<EkYukleyici> ekYukleyici = std::make_shared<EkYukleyici>(
        api(), vt, ekDeposu,
        [g = gonderici](ApiHatasi h) { return g->kimlikHatasiniIsle(std::move(h)); },
        zaman->saat());
    std::shared_ptr<SahteIptalKurali> iptal = std::make_shared<SahteIptalKurali>();
    std::shared_ptr<SahteOturum> oturum;
    std::shared_ptr<KesintiServisi> hizmet;
    int beklemeSayisi = 0;  // hizmetin kurduğu gecikmeli yeniden denemeler

    YazmaOrtami() : YazmaOrtami(Ayar{}) {}
    explicit YazmaOrtami(Ayar ayar) {
        uclar.setOlayDenetleyici(olayDenetle);
        metaYaz("device_uuid", kCihazUuid);
        metaYaz("tenant_uuid", kKiraciUuid);
        metaYaz("short_code", QStringLiteral("K7"));
        paketYaz(ayar.paket);
        // On an unshared device the session pointer stays null and is passed to the service that
        // way.
        if (ayar.paylasimli) {
            oturum = std::make_shared<SahteOturum>();
            uclar.setImzaBilgisi(kCihazUuid, QStringLiteral("7"), kKiraciUuid);
            uclar.kullaniciAnahtariEkle(*oturum->kullanici, oturum->anahtar.acikAnahtar());
        }
        // A failed assertion inside this helper returns only from the helper. The constructor goes
        // on and still creates the service, which the destructor needs.
        if (!ayar.cevrimici) cevrimdisiOl();
        hizmet = KesintiServisi::yeni(vt, gonderici, goruntu, ekYukleyici, izleyici, iptal, oturum,
                                      {ayar.saat ? ayar.saat : zaman->saat(),
                                       [this, b = zaman->bekle()](std::chrono::milliseconds sure) {
                                           // Counts the request first, then hands it to the
                                           // virtual clock, so the delay passes only when a test
                                           // or the destructor advances the time.
                                           ++beklemeSayisi;
                                           return b(sure);
                                       },
                                       zaman->zamanlayici(), std::chrono::seconds{300}});
    }

    ~YazmaOrtami() {
        // Hizmetin başlattığı gönderim, görüntü ve yeniden denemeler bitsin; sonra denetim.
        servis.davranislariTemizle();
        servis.serbestBirak();
        // Started without blocking, so that virtual time can be moved forward while it is still
        // pending.
        auto bekleme = baslat(hizmet->gonderimiBekle());
        // Önce gerçek zamanda: süren HTTP istekleri sanal süre aşımına düşürülmesin; sonra
        // bekleyen yeniden denemeler için sanal zaman ilerletilir.
        if (!kosulBekle([&] { return bekleme->bitti; }, 500)) {
            kosulBekle(
                [&] {
                    // Time is advanced inside the condition, so each check also releases retries
                    // that were scheduled since the previous one.
                    zaman->hepsiniBitir();
                    return bekleme->bitti;
                },
                20000);
        }
        EXPECT_TRUE(bekleme->bitti) << "hizmetin işleri bitmedi";
        // The service is closed only after the wait, and violations are read last, so events sent
        // during the wait are checked too.
        hizmet->dispose();
        EXPECT_EQ(uclar.ihlaller(), QStringList());
    }

    void metaYaz(const char* anahtar, const std::optional<QString>& deger) {
        vt->metaYaz(QLatin1String(anahtar), deger);
    }
    std::optional<QString> meta(const char* anahtar) { return vt->meta(QLatin1String(anahtar)); }
    void paketYaz(const QString& paket) {
        // Replaces the whole company record. The id 7 is the same company number the signature
        // settings use.
        metaYaz("company",
                jsonMetni(SiraliJson{{"id", 7}, {"name", "Deneme"}, {"edition", utf8(paket)}}));
    }

    // Üç başarısız yoklama kesinti, iki başarılı yoklama yeniden çevrimiçi demektir.
    void cevrimdisiOl() {
        // This answer stays in force after the three polls, so later polls fail as well until
        // cevrimiciOl clears it.
        servis.herZaman(kYoklamaYolu,
                        Yanit::hata(503, QStringLiteral("down"), QStringLiteral("Bakım.")));
        for (int i = 0; i < 3; ++i) gorevBekle(izleyici->yokla());
        ASSERT_EQ(izleyici->durum(), BaglantiDurumu::kesinti);
    }
    void cevrimiciOl() {
        // The clearing is not limited to the poll endpoint. A test that needs other special
        // answers has to set them again afterwards.
        servis.davranislariTemizle();
        for (int i = 0; i < 2; ++i) gorevBekle(izleyici->yokla());
        ASSERT_EQ(izleyici->durum(), BaglantiDurumu::cevrimici);
    }

    YazmaSonucu yaz(QCoro::Task<YazmaSonucu> gorev) { return gorevBekle(std::move(gorev)); }
    void islerBitsin() {
        // Unlike the destructor, this does not move virtual time. A test with a delayed retry
        // pending must advance the clock itself, or the wait runs out after 20 seconds.
        auto bekleme = baslat(hizmet->gonderimiBekle());
        ASSERT_TRUE(kosulBekle([&] { return bekleme->bitti; }, 20000));
    }

    std::int64_t gidenSayisi() { return say(QStringLiteral("SELECT count(*) FROM giden")); }
    // Saklanan olayın zarfı ve fiş verisi.
    SiraliJson zarf(const QString& clientUuid) {
        const auto s = vt->db().ilkSatir(
            QStringLiteral("SELECT zarf FROM giden WHERE client_uuid = ?"), {clientUuid});
        // An unknown identifier gives a null value, and yuk then returns null as well instead of
        // failing. Stored text that is not valid JSON throws.
        if (!s) return {};
        return SiraliJson::parse(utf8(*s->metin(u"zarf")));
    }
    SiraliJson yuk(const QString& clientUuid) { return zarf(clientUuid)["payload"]; }
    std::optional<QString> fis(const QString& clientUuid) {
        const auto s = vt->db().ilkSatir(
            QStringLiteral("SELECT fis FROM giden WHERE client_uuid = ?"), {clientUuid});
        // A missing row and a row without receipt data both come back empty, so this alone does
        // not prove that the row exists.
        return s ? s->metin(u"fis") : std::nullopt;
    }
    // Sayaçlar: sıradaki cihaz sırası ve geçici sıra.
    std::pair<std::int64_t, std::int64_t> sayaclar() {
        // Both counters must already be in the metadata, since they are read without a check.
        // After three offline sales in a new file the pair is 4 and 4.
        return {meta("next_device_seq")->toLongLong(), meta("next_offline_seq")->toLongLong()};
    }
};

// Anahtarları sırasıyla.
inline QStringList anahtarlar(const SiraliJson& j) {
    // The order is that of the stored text, so tests can compare field order as well as names. The
    // company record above would give id, name, edition.
    QStringList l;
    for (const auto& [a, d] : j.items()) l << qmetin(a);
    return l;
}

}  // namespace lorbek::test
