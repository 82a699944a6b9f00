// Satış yazarken SIGKILL ile öldürülen süreç yalnız bütün satışlar bırakır: saklanan her
// satışın olayı, fiş verisi ve ardışık numaraları vardır; sayaçlar satırlarla uyuşur; yarım
// satır yoktur. Çocuk süreç bu test programının kendisidir (YazmaCokme.Cocuk).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "../veri/veri_destegi.h"
#include "ag/baglanti_izleyici.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/ek_yukleyici.h"
#include "kesinti/iptal_kurali.h"
#include "kesinti/kesinti_servisi.h"
#include "veri/anahtar_deposu.h"
#include "veri/ek_deposu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Carries the database path from the parent test to the child process. When it is absent the child
// test skips itself, so a normal run of the whole test program never enters the endless write
// loop.
const char* const kCocukDegiskeni = "LORBEK_YAZMA_COCUK_VT";
constexpr int kSatirSayisi = 10;

class HepIzin : public IptalKurali {
  public:
    bool iptalEdilebilir(const QString&) override { return true; }
};

// The payment has to match the lines: 1.5 × 12.40 = 18.60 per line, and ten lines make 186.00.
// Changing the line count, quantity or price means changing the payment too. The two lists are
// filled in step, so entry i of one describes entry i of the other.
SatisGirdisi onSatirlikSatis() {
    SatisGirdisi g;
    for (int i = 0; i < kSatirSayisi; ++i) {
        SepetSatiri s;
        s.quantity = QStringLiteral("1.5");
        s.unitGross = QStringLiteral("12.40");
        s.vatRate = QStringLiteral("0.20");
        g.satirlar.push_back(s);
        SatisSatirBilgisi b;
        b.urunId = 100 + i;
        b.birim = QStringLiteral("Adet");
        g.satirBilgileri.push_back(b);
    }
    girdiler::Odeme o;
    o.tutar = QStringLiteral("186.00");
    g.odemeler = {o};
    return g;
}

// Çocuk: hizmete ulaşamayan bir cihazda durmadan satış yazar; her kayıttan sonra sırasını
// bildirir.
void cocukCalis(const QString& yol) {
    auto vt = vtAc(yol);
    AnahtarDeposu depo(std::make_shared<SahteGuvenliDepo>());
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(QStringLiteral("http://127.0.0.1:1")),
                           httpIstemcisiAc(), ApiIstemcisi::belirtecYok());
    auto gonderici = Gonderici::yeni(api, depo, vt);
    auto izleyici = std::make_shared<BaglantiIzleyici>(api);
    // The sales must stay unsent, because the checker expects each stored row to be in the state
    // "bekliyor".
    for (int i = 0; i < 3; ++i) gorevBekle(izleyici->yokla());  // kesinti: gönderim başlamaz
    auto ekDeposu =
        EkDeposu::yeni(vt, QFileInfo(yol).dir().filePath(QStringLiteral("ekler")), depo);
    auto ekYukleyici = std::make_shared<EkYukleyici>(api, vt, ekDeposu,
                                                     [](ApiHatasi) -> QCoro::Task<> { co_return; });
    auto hizmet = KesintiServisi::yeni(vt, gonderici, std::make_shared<AnlikGoruntu>(api, vt),
                                       ekYukleyici, izleyici, std::make_shared<HepIzin>());
    const SatisGirdisi satis = onSatirlikSatis();
    // Counting starts again at 1 in each child, so the number covers only the sales of this
    // process. The parent adds what earlier rounds left in the file.
    for (int n = 1;; ++n) {
        const YazmaSonucu s = gorevBekle(hizmet->satisKaydet(satis));
        if (!s.ok) {
            std::fprintf(stdout, "hata %s\n", qPrintable(s.mesaj.value_or(QString())));
            std::fflush(stdout);
            std::_Exit(1);
        }
        std::fprintf(stdout, "yazildi %d\n", n);
        // Standard output is a pipe here and would be buffered in blocks. Without the flush the
        // parent would wait for lines already printed, and a kill would discard them. The line
        // comes after the save has returned, so a reported sale is one the service has confirmed.
        std::fflush(stdout);
    }
}

// Veritabanı tutarlı mı; saklanan satış sayısını verir.
std::int64_t denetle(const QString& yol) {
    // The file was left by a killed process, so this opening is also the recovery step: SQLite
    // drops an unfinished transaction before the integrity check reads the pages.
    auto vt = vtAc(yol);
    Baglanti& db = vt->db();
    EXPECT_EQ(db.ilkSatir(QStringLiteral("PRAGMA integrity_check"))->metin(u"integrity_check"),
              QStringLiteral("ok"));
    const auto satirlar = db.sorgu(QStringLiteral(
        "SELECT device_seq, client_uuid, tur, zarf, fis, durum FROM giden ORDER BY device_seq"));
    // Rows are read in sequence order and must count 1, 2, 3 without a gap. With rows 1, 2, 4 the
    // third comparison fails as 4 against 3.
    std::int64_t beklenen = 1;
    for (const Satir& s : satirlar) {
        const std::int64_t sira = *s.tamsayi(u"device_seq");
        EXPECT_EQ(sira, beklenen) << "boşluksuz cihaz sırası";
        // Parsing with exceptions turned off gives a non-object value for broken text. The loop
        // then stops instead of indexing into it.
        const SiraliJson z = SiraliJson::parse(utf8(*s.metin(u"zarf")), nullptr, false);
        EXPECT_TRUE(z.is_object());
        if (!z.is_object()) break;
        EXPECT_EQ(z["device_seq"], sira);
        EXPECT_EQ(z["client_uuid"], utf8(*s.metin(u"client_uuid")));
        EXPECT_EQ(z["kind"], "sale.create");
        EXPECT_EQ(*s.metin(u"tur"), QStringLiteral("sale.create"));
        // The number is padded to six digits, so sequence 12 must read K-K7-000012. It can be
        // compared with the device sequence because the child writes nothing but offline sales,
        // which move both counters together.
        EXPECT_EQ(z["offline_number"],
                  utf8(QStringLiteral("K-K7-%1").arg(sira, 6, 10, QLatin1Char('0'))));
        EXPECT_EQ(z["payload"]["lines"].size(), std::size_t(kSatirSayisi));
        const SiraliJson fis =
            SiraliJson::parse(utf8(s.metin(u"fis").value_or(QString())), nullptr, false);
        EXPECT_TRUE(fis.is_object() && fis["lines"].size() == std::size_t(kSatirSayisi));
        EXPECT_EQ(*s.metin(u"durum"), QStringLiteral("bekliyor"));
        ++beklenen;
    }
    const std::int64_t n = std::int64_t(satirlar.size());
    // Both counters hold the next number to hand out: three stored sales mean 4. A row saved
    // without its counter step, or the reverse, shows up here.
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), QString::number(n + 1));
    EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), QString::number(n + 1));
    vt->kapat();
    return n;
}

}  // namespace

TEST(YazmaCokme, Cocuk) {
    const QString yol = qEnvironmentVariable(kCocukDegiskeni);
    if (yol.isEmpty()) GTEST_SKIP() << "yalnız çökme testinin çocuk süreci olarak çalışır";
    cocukCalis(yol);
}

TEST(YazmaCokme, OldurulenSurecYalnizButunSatislarBirakir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("lorbek-7.db"));
    {
        // The parent prepares the identity the child will write with, then closes the database, so
        // that the child opens a file its parent no longer holds.
        auto vt = vtAc(yol);
        vt->metaYaz(QStringLiteral("device_uuid"),
                    QStringLiteral("0190a000-0000-7000-8000-00000000c1a0"));
        vt->metaYaz(QStringLiteral("tenant_uuid"),
                    QStringLiteral("0190a000-0000-7000-8000-0000000071e0"));
        vt->metaYaz(QStringLiteral("short_code"), QStringLiteral("K7"));
        vt->metaYaz(QStringLiteral("company_id"), QStringLiteral("7"));
        vt->metaYaz(QStringLiteral("company"), QStringLiteral("{\"id\":7,\"edition\":\"ticari\"}"));
        vt->kapat();
    }

    std::int64_t saklanan = 0;
    // Her turda çocuk biraz daha yazdıktan sonra öldürülür; öldürme bir yazmanın ortasına düşer.
    for (const int esik : {15, 40, 90}) {
        SCOPED_TRACE(esik);
        QProcess cocuk;
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QString::fromLatin1(kCocukDegiskeni), yol);
        cocuk.setProcessEnvironment(ortam);
        cocuk.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=YazmaCokme.Cocuk")});
        ASSERT_TRUE(cocuk.waitForStarted(10000));
        int bildirilen = 0;
        while (bildirilen < esik) {
            // Lines already buffered are taken first, since waiting would need new data to arrive.
            // Twenty seconds of silence ends the loop, and the check on the reported count then
            // fails the test.
            if (!cocuk.canReadLine() && !cocuk.waitForReadyRead(20000)) break;
            while (cocuk.canReadLine()) {
                const QByteArray satir = cocuk.readLine().trimmed();
                ASSERT_FALSE(satir.startsWith("hata")) << satir.toStdString();
                // The prefix is 8 characters long, so "yazildi 15" gives 15. Other lines, such as
                // the test framework's own output, are skipped.
                if (satir.startsWith("yazildi ")) bildirilen = satir.mid(8).toInt();
            }
        }
        ::kill(pid_t(cocuk.processId()), SIGKILL);
        // The child must be gone before the file is checked, and waiting also collects the output
        // still left in the pipe.
        ASSERT_TRUE(cocuk.waitForFinished(10000));
        EXPECT_EQ(cocuk.exitStatus(), QProcess::CrashExit);
        // Öldürülmeden önce bildirilmemiş satırlar da okunur.
        while (cocuk.canReadLine()) {
            const QByteArray satir = cocuk.readLine().trimmed();
            if (satir.startsWith("yazildi ")) bildirilen = satir.mid(8).toInt();
        }
        ASSERT_GE(bildirilen, esik);

        const std::int64_t simdi = denetle(yol);
        // Bildirilen her satış kalıcı; en çok bir satış yazılmış ama bildirilememiş olabilir.
        EXPECT_GE(simdi, saklanan + bildirilen);
        // If 17 sales were reported in the first round, 17 or 18 rows are accepted. With 18 stored
        // and 41 reported in the second, 59 or 60 are.
        EXPECT_LE(simdi, saklanan + bildirilen + 1);
        // The real row count is carried over, including a sale that was never reported, so the
        // tolerance stays at one sale per round.
        saklanan = simdi;
    }
}
