// Ek yükleyici: sahte hizmete çok parçalı yükleme, hizmetin yanıtlarına göre ret ya da durma,
// yükleme zamanı ve temizlik.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "ag/api_hatasi.h"
#include "esitleme/ek_yukleyici.h"
#include "esitleme_destegi.h"
#include "veri/ek_deposu.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Test environment for the uploader. The inherited constructors let a test write EkOrtami
// o(false), while the default one gives the environment in which uploads carry company "7".
struct EkOrtami : EsitlemeOrtami {
    using EsitlemeOrtami::EsitlemeOrtami;
    EkOrtami() = default;

    // Built after the base class, so the database, folder and clock it needs already exist. Store
    // and uploader read the same fake clock, which is what lets tests compare times exactly.
    std::shared_ptr<EkDeposu> ekDeposu =
        EkDeposu::yeni(vt, klasor.filePath(QStringLiteral("ekler")), depo, zaman->saat());
    QList<ApiHatasi> kimlikHatalari;

    // Each call builds a new uploader over the same database and store, so whatever one round
    // leaves for the next lives in the rows. The handler captures this, so the environment must
    // outlive the uploader.
    EkYukleyici yukleyici() {
        return EkYukleyici(
            api(), vt, ekDeposu,
            [this](ApiHatasi h) -> QCoro::Task<> {
                kimlikHatalari << h;
                co_return;
            },
            zaman->saat());
    }
    QString kaydet(const QByteArray& b, const QString& uzanti = QStringLiteral("jpg")) {
        return bekle(ekDeposu->kaydet(b, uzanti));
    }
    // The column name is spliced into the SQL because a placeholder can only bind values; the id
    // is bound. A NULL column comes back as nullopt. The row itself must exist, since the result
    // is used unchecked; a deleted row has to be checked with a count instead.
    std::optional<QString> sutun(const QString& id, const char* ad) {
        return vt->db()
            .ilkSatir(
                QStringLiteral("SELECT %1 FROM ek WHERE client_uuid = ?").arg(QLatin1String(ad)),
                {id})
            ->metin(QString::fromLatin1(ad));
    }
};

}  // namespace

TEST(EkYukleyici, OkunamayanReddedilir_SonrakiAyniTurdaYuklenir) {
    EkOrtami o;
    const QString ilk = o.kaydet("birinci");
    const QString ikinci = o.kaydet("%PDF ikinci", QStringLiteral("pdf"));
    // Only the file goes; its row stays, so the round meets a pending attachment it cannot read.
    ASSERT_TRUE(QFile::remove(o.ekDeposu->yol(ilk)));

    EXPECT_EQ(gorevBekle(o.yukleyici().yukle()), 1);
    EXPECT_EQ(o.sutun(ilk, "ret"), QStringLiteral("Dosya okunamadı."));
    EXPECT_EQ(o.sutun(ikinci, "yuklendi"), isoMetni(o.zaman->simdi()));
    // One upload for two rows: the unreadable attachment is refused locally and never reaches the
    // service.
    const auto yuklemeler = o.uclar.yuklemeler();
    ASSERT_EQ(yuklemeler.size(), 1);
    EXPECT_EQ(yuklemeler[0].clientUuid, ikinci);
    EXPECT_EQ(yuklemeler[0].sirket, QStringLiteral("7"));
    EXPECT_EQ(yuklemeler[0].dosyaAdi, ikinci + QStringLiteral(".pdf"));
    EXPECT_EQ(yuklemeler[0].icerik, QByteArray("%PDF ikinci"));
    EXPECT_EQ(o.servis.istekler(kEkYolu)[0].belirtec(), QStringLiteral("cihaz-1"));
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());

    // Bir sonraki tur bekleyen bulmaz.
    EXPECT_EQ(gorevBekle(o.yukleyici().yukle()), 0);
    // Still the one request from the first round: a refused row is as finished as an uploaded one,
    // even for a newly built uploader.
    EXPECT_EQ(o.servis.istekSayisi(kEkYolu), 1);
}

TEST(EkYukleyici, HizmetinYanitinaGoreReddederYaDaDurur) {
    struct Durum {
        const char* ad;
        Yanit yanit;                 // ilk yüklemenin yanıtı
        std::optional<QString> ret;  // ilk ekin ret iletisi
        int yuklenen;                // ikinci ek yüklendiyse 1
        int kimlik;                  // kimlik işleyicisinin çağrılma sayısı
    };
    // The error code is "x" in every case, so the outcome can depend only on the status and the
    // message.
    const auto hata = [](int durum, const char* mesaj) {
        return Yanit::hata(durum, QStringLiteral("x"), QString::fromUtf8(mesaj));
    };
    // Two outcomes are covered. A refusal writes ret and the round goes on to the second
    // attachment; a stop leaves ret NULL, so the same attachment can be tried again later. Not
    // every 4xx is a refusal: 401, 408 and 429 stop the round.
    const Durum durumlar[] = {
        {"422 reddeder, tur sürer", hata(422, "Dosya türü desteklenmiyor."),
         QStringLiteral("Dosya türü desteklenmiyor."), 1, 0},
        {"403 reddeder", hata(403, "Yasak."), QStringLiteral("Yasak."), 1, 0},
        {"boş iletili ret", hata(400, ""), QStringLiteral("Reddedildi."), 1, 0},
        {"200 bozuk yanıt da ret sayılır", Yanit::ham(200, "[]"),
         QStringLiteral("Sunucu beklenmeyen bir yanıt verdi."), 1, 0},
        {"503 durdurur", hata(503, "Bakım."), std::nullopt, 0, 0},
        {"500 durdurur", hata(500, "Hata."), std::nullopt, 0, 0},
        {"429 durdurur", hata(429, "Yavaş."), std::nullopt, 0, 0},
        {"408 durdurur", hata(408, "Süre."), std::nullopt, 0, 0},
        {"401 işleyiciye gider, durdurur", hata(401, "Kimlik."), std::nullopt, 0, 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EkOrtami o;
        const QString ilk = o.kaydet("1");
        const QString ikinci = o.kaydet("2");
        // The answer is used once, for the first attachment; the second gets the fake service's
        // normal reply. With 422 the round returns 1, with 503 it ends before the second upload
        // and returns 0.
        o.servis.birKez(kEkYolu, d.yanit);
        EXPECT_EQ(gorevBekle(o.yukleyici().yukle()), d.yuklenen);
        EXPECT_EQ(o.sutun(ilk, "ret"), d.ret);
        EXPECT_EQ(o.sutun(ilk, "yuklendi"), std::nullopt);
        EXPECT_EQ(o.sutun(ikinci, "yuklendi").has_value(), d.yuklenen == 1);
        EXPECT_EQ(o.kimlikHatalari.size(), d.kimlik);
        if (d.ret) {  // reddedilenin dosyası silinir
            EXPECT_FALSE(QFile::exists(o.sutun(ilk, "yol").value_or(QString())));
        }
    }
}

TEST(EkYukleyici, AgHatasiVeZamanAsimiDurdurur) {
    for (const Yanit& y : {Yanit::baglantiKapat(), Yanit::json({{"ok", true}}).bekletilsin()}) {
        EkOrtami o;
        o.kaydet("1");
        o.kaydet("2");
        o.servis.herZaman(kEkYolu, y);
        // Started without waiting, because the held-back reply ends only when the fake clock
        // moves, and this test has to move it.
        auto a = baslat(o.yukleyici().yukle());
        // The request must have arrived before time is advanced; otherwise the jump could pass
        // before its timeout began and the round would hang.
        ASSERT_TRUE(SahteServis::bekle([&] { return o.servis.istekSayisi(kEkYolu) >= 1; }));
        o.zaman->ilerlet(ApiIstemcisi::kIstekSuresi);
        ASSERT_TRUE(a->bekle());
        EXPECT_EQ(a->deger, 0);
        // Both rows are still pending: a network failure is not held against the attachment.
        EXPECT_EQ(
            o.say(QStringLiteral("SELECT count(*) FROM ek WHERE yuklendi IS NULL AND ret IS NULL")),
            2);
    }
}

TEST(EkYukleyici, SirketKimligiYoksaAlanGitmez_UzantisizYolJpgOlur) {
    EkOrtami o(false);
    const QString id = o.kaydet("veri", QStringLiteral("png"));
    // Taban adı üç parçadan az: dosya adı kimlik + ".jpg".
    const QString eski = o.ekDeposu->yol(id);
    const QString yeni = QFileInfo(eski).absolutePath() + QStringLiteral("/uzantisiz");
    ASSERT_TRUE(QFile::rename(eski, yeni));
    // The row must follow the renamed file, or the attachment would be refused as unreadable.
    o.vt->db().calistir(QStringLiteral("UPDATE ek SET yol = ? WHERE client_uuid = ?"), {yeni, id});

    EXPECT_EQ(gorevBekle(o.yukleyici().yukle()), 1);
    const auto istek = o.servis.istekler(kEkYolu).at(0);
    QStringList alanlar;
    for (const auto& p : istek.parcalar) alanlar << p.ad;
    // Sorted so that the test fixes which parts are sent, not their order.
    alanlar.sort();
    EXPECT_EQ(alanlar, (QStringList{QStringLiteral("client_uuid"), QStringLiteral("file")}));
    EXPECT_EQ(o.uclar.yuklemeler().at(0).dosyaAdi, id + QStringLiteral(".jpg"));
    EXPECT_EQ(o.uclar.yuklemeler().at(0).tur, QByteArray("application/octet-stream"));
    EXPECT_EQ(o.uclar.ihlaller(), QStringList());
}

TEST(EkYukleyici, UzantiSaklananYoldanGelir) {
    // The extension is the second-to-last dotted part of the file name, if there are at least
    // three: "x.y.jpeg.enc" gives jpeg, while "0190.enc" has two and falls back to jpg. Dots in
    // folders, as in "b.c", do not count.
    const std::pair<const char*, const char*> durumlar[] = {
        {"/a/ekler/0190.png.enc", "png"},  {"/a/b.c/0190.pdf.enc", "pdf"},
        {"/a/ekler/x.y.jpeg.enc", "jpeg"}, {"/a/ekler/0190.enc", "jpg"},
        {"/a/ekler/0190", "jpg"},
    };
    for (const auto& [yol, uzanti] : durumlar)
        EXPECT_EQ(EkYukleyici::uzanti(QLatin1String(yol)), QLatin1String(uzanti)) << yol;
}

TEST(EkYukleyici, YuklemeZamaniHizmetinSaatiDurdurulanTurdaDaTemizlikYapilir) {
    EkOrtami o;
    // Ten days behind the device clock, so a timestamp shows which of the two clocks it came from.
    const An sunucu = o.zaman->simdi() - std::chrono::hours{24 * 10};
    o.vt->sunucuSaatiniIsle(sunucu);
    const QString eski = o.kaydet("eski");
    o.vt->db().calistir(QStringLiteral("UPDATE ek SET yuklendi = ? WHERE client_uuid = ?"),
                        {isoMetni(sunucu - std::chrono::hours{24 * 7}), eski});
    const QString yeni = o.kaydet("yeni");
    const QString bekleyen = o.kaydet("bekleyen");
    // The first request gets the normal reply, later ones 503. The counter sits behind a
    // shared_ptr because the lambda's call operator is const and an atomic cannot be copied.
    o.servis.davranis(
        kEkYolu, [n = std::make_shared<std::atomic<int>>(0)](const Istek&) -> std::optional<Yanit> {
            if ((*n)++ == 0) return std::nullopt;
            return Yanit::hata(503, QStringLiteral("down"), QStringLiteral("Bakım."));
        });
    const EkYukleyici y = o.yukleyici();
    EXPECT_TRUE(y.isVar());
    EXPECT_EQ(gorevBekle(y.yukle()), 1);
    EXPECT_EQ(o.sutun(yeni, "yuklendi"), isoMetni(sunucu));
    EXPECT_EQ(o.sutun(bekleyen, "yuklendi"), std::nullopt);
    // The row is gone although the 503 cut the round short, so cleanup does not depend on every
    // upload succeeding.
    EXPECT_EQ(o.say(QStringLiteral("SELECT count(*) FROM ek WHERE client_uuid = ?"), {eski}), 0);
}

TEST(EkYukleyici, IsVarHerSatiriSayar) {
    EkOrtami o;
    EXPECT_FALSE(o.yukleyici().isVar());
    const QString id = o.kaydet("x");
    // Refusal leaves nothing to upload, yet isVar() stays true because the row still exists.
    bekle(o.ekDeposu->reddet(id, QStringLiteral("Olmaz.")));
    EXPECT_TRUE(o.yukleyici().isVar());
}
