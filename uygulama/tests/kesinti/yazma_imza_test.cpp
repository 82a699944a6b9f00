// Paylaşımlı cihazda imzalı yazma: yazmalar zincirde sırayla, ardışık numaralarla; imza
// beklenirken kayan sayaçla olay yeniden kurulup imzalanır (en çok beş kez); imza sırasında
// çıkış; hizmet imzayı doğrular.
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// İmza beklenirken başka bir yazım sayacı ilerletir: yazma kuyruğunda, imzalı yazımdan önce.
QCoro::Task<> sayaciKaydir(YazmaOrtami& o, const char* anahtar) {
    // The key is copied into the lambda as a QString because the job may run after this call has
    // returned. Reading and writing inside one queued job keeps the step atomic among queued
    // writes. A missing counter counts as 1, so the first shift stores 2.
    return o.vt->yaz([anahtar = QString::fromLatin1(anahtar)](Veritabani& vt) {
        const auto n = vt.meta(anahtar).value_or(QStringLiteral("1")).toLongLong();
        vt.metaYaz(anahtar, QString::number(n + 1));
    });
}

}  // namespace

// Device sequence and offline number advance separately. The expense takes 1 and K-K7-000001, the
// contact takes 2 with no number, and the second expense takes 3 and K-K7-000002.
TEST(ImzaliYazma, EsZamanliYazmalarSiraylaArdisikNumaralarla_HizmetImzayiDogrular) {
    YazmaOrtami o({QStringLiteral("ticari"), true, false});
    // Üçü birden başlar; imza bir olay döngüsü turu bekler.
    auto birinci = baslat(o.hizmet->giderKaydet(gider(QStringLiteral("7.25"))));
    auto ikinci = baslat(o.hizmet->hizliCariEkle(hizliCari(QStringLiteral("Ayşe"))));
    auto ucuncu = baslat(o.hizmet->giderKaydet(gider(QStringLiteral("7.25"))));
    // If the first write finished at once, the three calls would not overlap and the order checked
    // below would prove nothing.
    EXPECT_FALSE(birinci->bitti) << "imza beklenmeli";
    ASSERT_TRUE(ucuncu->bekle() && ikinci->bekle() && birinci->bekle());

    // The entries hold references to the shared pointers, so the three locals must outlive this
    // array, which the later loop reads again after the sync.
    const struct {
        const std::shared_ptr<Akis<YazmaSonucu>>& akis;
        int sira;
        SiraliJson numara;
    } beklenen[] = {{birinci, 1, "K-K7-000001"}, {ikinci, 2, nullptr}, {ucuncu, 3, "K-K7-000002"}};
    for (const auto& b : beklenen) {
        ASSERT_TRUE(b.akis->deger && b.akis->deger->ok);
        const QString id = *b.akis->deger->clientUuid;
        const SiraliJson z = o.zarf(id);
        EXPECT_EQ(z["device_seq"], b.sira);
        EXPECT_EQ(z["offline_number"], b.numara);
        EXPECT_EQ(z["user_id"], 42);
        EXPECT_TRUE(z.contains("user_sig"));
        // The position matters as well as the presence: user_id and user_sig have to be the last
        // two keys, in this order.
        const QStringList son = anahtarlar(z).mid(anahtarlar(z).size() - 2);
        EXPECT_EQ(son, QStringList({"user_id", "user_sig"}));
        EXPECT_EQ(
            o.say(QStringLiteral("SELECT kullanici_id FROM giden WHERE client_uuid = ?"), {id}),
            42);
    }
    // Both counters store the next value to hand out: three writes move the device counter from 1
    // to 4, and two numbered ones move the offline counter from 1 to 3.
    EXPECT_EQ(o.sayaclar(), std::make_pair(std::int64_t{4}, std::int64_t{3}));

    o.cevrimiciOl();
    gorevBekle(o.hizmet->simdiEsitle());
    for (const auto& b : beklenen) {
        const auto olay = o.uclar.olay(*b.akis->deger->clientUuid);
        ASSERT_TRUE(olay);
        EXPECT_EQ(olay->durum, QStringLiteral("accepted")) << olay->sonuc.dump();
    }
}

TEST(ImzaliYazma, IlkYazmaninHatasiSonrakiniDurdurmaz) {
    YazmaOrtami o({QStringLiteral("ticari"), true, false});
    // The trigger aborts only expense.create rows, so the contact that follows can still be
    // inserted into the same table.
    o.vt->db().calistir(
        QStringLiteral("CREATE TRIGGER giderYok BEFORE INSERT ON giden WHEN NEW.tur = "
                       "'expense.create' BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    auto birinci = baslat(o.hizmet->giderKaydet(gider(QStringLiteral("7.25"))));
    auto ikinci = baslat(o.hizmet->hizliCariEkle(hizliCari(QStringLiteral("Ayşe"))));
    ASSERT_TRUE(birinci->bekle() && ikinci->bekle());
    // A database failure reaches the caller as an exception, not as a refused result.
    EXPECT_TRUE(birinci->hataTuru<SqliteHatasi>());
    ASSERT_TRUE(ikinci->deger && ikinci->deger->ok);
    // Sequence 1 shows that the failed expense gave its number back.
    EXPECT_EQ(o.zarf(*ikinci->deger->clientUuid)["device_seq"], 1);
}

TEST(ImzaliYazma, KayanSayacOlayiYenidenKurar_BesDenemedenSonraRet) {
    // A shift count of 100 exceeds the attempt limit, so every attempt of that row finds a moved
    // counter.
    const struct {
        const char* ad;
        const char* sayac;
        int kayma;  // kaç imzada kayar
        bool numarali;
    } durumlar[] = {
        {"cihaz sırası iki kez", "next_device_seq", 2, false},
        {"geçici sıra dört kez", "next_offline_seq", 4, true},
        {"cihaz sırası hep", "next_device_seq", 100, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        YazmaOrtami o({QStringLiteral("ticari"), true, false});
        int kalan = d.kayma;
        std::vector<QCoro::Task<>> kaymalar;
        // The hook runs at each signature. With a count of 2, the first two signatures are
        // followed by a shift and the third one stands. The tasks are kept so that they can be
        // awaited afterwards.
        o.oturum->imzalarken = [&] {
            if (kalan-- > 0) kaymalar.push_back(sayaciKaydir(o, d.sayac));
        };
        const YazmaSonucu s =
            d.numarali ? o.yaz(o.hizmet->giderKaydet(gider(QStringLiteral("7.25"))))
                       : o.yaz(o.hizmet->hizliCariEkle(hizliCari(QStringLiteral("Ali"))));
        for (auto& k : kaymalar) gorevBekle(std::move(k));
        // Four shifts still succeed because the fifth signature sees a steady counter; a fifth
        // shift would exhaust the attempts.
        if (d.kayma >= KesintiServisi::kEnCokImzaDenemesi) {
            EXPECT_EQ(s, YazmaSonucu::red(QStringLiteral("Kayıt yazılamadı; yeniden deneyin.")));
            EXPECT_EQ(o.oturum->imzaSayisi, 5);
            EXPECT_EQ(o.gidenSayisi(), 0);
            continue;
        }
        ASSERT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
        EXPECT_EQ(o.oturum->imzaSayisi, d.kayma + 1);
        const SiraliJson z = o.zarf(*s.clientUuid);
        // Son denemenin taze numaraları.
        const bool cihaz = QLatin1String(d.sayac) == QLatin1String("next_device_seq");
        // Two device shifts move the counter from 1 to 3, so the event carries 3; shifting the
        // offline counter leaves the device sequence at 1.
        EXPECT_EQ(z["device_seq"], cihaz ? 1 + d.kayma : 1);
        if (d.numarali) {
            // Four offline shifts give 1 + 4 = 5, padded to six digits: K-K7-000005.
            EXPECT_EQ(*s.geciciNumara, QStringLiteral("K-K7-%1").arg(cihaz ? 1 : 1 + d.kayma, 6, 10,
                                                                     QLatin1Char('0')));
            EXPECT_EQ(z["offline_number"], utf8(*s.geciciNumara));
        }
        // Hizmet yeniden kurulan olayın imzasını doğrular.
        o.uclar.setArdisikSira(false);
        o.cevrimiciOl();
        gorevBekle(o.hizmet->simdiEsitle());
        const auto olay = o.uclar.olay(*s.clientUuid);
        ASSERT_TRUE(olay);
        EXPECT_EQ(olay->durum, QStringLiteral("accepted")) << olay->sonuc.dump();
    }
}

TEST(ImzaliYazma, ImzaSirasindaOturumDegisirse) {
    const struct {
        const char* ad;
        std::function<void(SahteOturum&)> degistir;
    } durumlar[] = {
        {"çıkış", [](SahteOturum& s) { s.kullanici.reset(); }},
        {"başka kullanıcı", [](SahteOturum& s) { s.kullanici = 43; }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        YazmaOrtami o({QStringLiteral("ticari"), true, false});
        // The hook also fires for the second write, but by then it sets the same user again, so
        // that write sees no change.
        o.oturum->imzalarken = [&] { d.degistir(*o.oturum); };
        auto birinci = baslat(o.hizmet->giderKaydet(gider(QStringLiteral("7.25"))));
        auto ikinci = baslat(o.hizmet->giderKaydet(gider(QStringLiteral("7.25"))));
        ASSERT_TRUE(birinci->bekle() && ikinci->bekle());
        EXPECT_EQ(*birinci->deger,
                  YazmaSonucu::red(QStringLiteral("Kayıt için kullanıcı girişi gerekli.")));
        // İlk yazma hiçbir şey bırakmaz; sıradaki yeni kullanıcıyla (varsa) imzalanır.
        const std::int64_t yazilan = o.oturum->kullanici ? 1 : 0;
        EXPECT_EQ(o.gidenSayisi(), yazilan);
        EXPECT_EQ(o.sayaclar(), std::make_pair(1 + yazilan, 1 + yazilan));
        if (o.oturum->kullanici) {
            ASSERT_TRUE(ikinci->deger->ok);
            EXPECT_EQ(o.zarf(*ikinci->deger->clientUuid)["user_id"], 43);
        } else {
            EXPECT_FALSE(ikinci->deger->ok);
        }
    }
}
