// Giden kuyruğu ve sayaçlar; yazarken öldürülen bir süreçten sonra kuyruğun tutarlılığı.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <cstdio>
#include <random>

#include "sanal_zaman.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Checks the outgoing queue in the giden table together with its two counters in meta:
// next_device_seq orders the events and next_offline_seq supplies temporary numbers such as
// K-AB12-000001. Events enter either through olayEkle, which hands the next sequence to a builder,
// or through imzaliOlayEkle, which receives a finished envelope and the sequences it was built
// for. In both cases the row and the counters must change together or not at all. The last two
// tests work as a pair: one starts this same program as a child running the other, kills it while
// it writes, then reopens the database and compares rows with counters.
QString geciciNumara(std::int64_t sira) {
    return QStringLiteral("K-AB12-%1").arg(sira, 6, 10, QLatin1Char('0'));
}

class GidenKuyruguTesti : public ::testing::Test {
  protected:
    QTemporaryDir klasor;
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<Veritabani> vt =
        vtAc(klasor.filePath(QStringLiteral("lorbek-7.db")), kAnahtar, zaman->saat());

    std::int64_t satirSayisi() {
        return sayi(vt->db(), QStringLiteral("SELECT count(*) FROM giden"));
    }
    // Numaralı bir olay: geçici sırayı kurucunun içinde alır.
    std::int64_t numaraliEkle(int uuid) {
        return vt->olayEkle(
            [&](std::int64_t n) {
                // The temporary sequence is taken inside the builder, so that olayEkle's rollback
                // also covers this counter when the event cannot be added.
                return ornekZarf(n, ornekUuid(uuid), geciciNumara(vt->sonrakiGeciciSira()));
            },
            std::nullopt);
    }
};

}  // namespace

TEST_F(GidenKuyruguTesti, IlkOlayBirinciSirayiAlir) {
    // A missing counter row must behave like a counter of 1. The second pass reuses the same
    // sequence and id, so the queue is emptied first.
    for (bool sayacSatiriVar : {true, false}) {
        SCOPED_TRACE(sayacSatiriVar);
        vt->db().calistir(QStringLiteral("DELETE FROM giden"));
        if (sayacSatiriVar) {
            vt->metaYaz(QStringLiteral("next_device_seq"), QStringLiteral("1"));
        } else {
            vt->db().calistir(QStringLiteral("DELETE FROM meta WHERE anahtar = 'next_device_seq'"));
        }
        const SiraliJson zarf = ornekZarf(1, ornekUuid(1));
        EXPECT_EQ(vt->olayEkle([&](std::int64_t n) { return ornekZarf(n, ornekUuid(1)); },
                               QStringLiteral(R"({"fis":true})")),
                  1);
        EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "2");
        const auto r = *vt->db().ilkSatir(QStringLiteral("SELECT * FROM giden"));
        EXPECT_EQ(r.tamsayi(u"device_seq"), 1);
        EXPECT_EQ(r.metin(u"client_uuid"), ornekUuid(1));
        EXPECT_EQ(r.metin(u"tur"), "sale.create");
        // The envelope is stored as the exact JSON text of what the builder returned.
        EXPECT_EQ(r.metin(u"zarf"), jsonMetni(zarf));
        EXPECT_EQ(r.metin(u"durum"), "bekliyor");
        EXPECT_EQ(r.metin(u"olusturma"), isoMetni(zaman->simdi()));
        EXPECT_EQ(r.metin(u"fis"), R"({"fis":true})");
        EXPECT_TRUE(r[u"kullanici_id"].bosMu());
    }
}

TEST_F(GidenKuyruguTesti, NumaraliOlayGeciciSirayiIlerletirNumarasizDokunmaz) {
    EXPECT_EQ(numaraliEkle(1), 1);
    EXPECT_EQ(numaraliEkle(2), 2);
    EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), "3");
    // This builder never asks for a temporary sequence, so only the device counter moves on, from
    // 3 to 4.
    vt->olayEkle(
        [](std::int64_t n) { return ornekZarf(n, ornekUuid(3), std::nullopt, "contact.create"); },
        std::nullopt);
    EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), "3");
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "4");
}

TEST_F(GidenKuyruguTesti, BasarisizEklemeHicbirSeyiDegistirmez) {
    numaraliEkle(1);
    // Leaves a gap after the single row. Sequence 4 is free, so the repeated id case can fail only
    // because of the id, and the expected 4 in the messages cannot be mistaken for a row count.
    vt->metaYaz(QStringLiteral("next_device_seq"), QStringLiteral("4"));
    struct Durum {
        const char* ad;
        std::function<SiraliJson(std::int64_t)> kurucu;
        QString mesaj;  // boşsa yalnız hata türü denetlenir
    };
    // Every builder here takes a temporary sequence before the failure, so next_offline_seq
    // staying at 2 proves that the increment was rolled back.
    const Durum durumlar[] = {
        {"yanlış sıra",
         [&](std::int64_t) {
             return ornekZarf(5, ornekUuid(9), geciciNumara(vt->sonrakiGeciciSira()));
         },
         QStringLiteral("Olayın device_seq değeri 5, beklenen 4.")},
        {"sırası olmayan zarf",
         [&](std::int64_t n) {
             auto z = ornekZarf(n, ornekUuid(9), geciciNumara(vt->sonrakiGeciciSira()));
             z.erase("device_seq");
             return z;
         },
         QStringLiteral("Olayın device_seq değeri yok, beklenen 4.")},
        {"tekrarlanan kimlik",
         [&](std::int64_t n) {
             return ornekZarf(n, ornekUuid(1), geciciNumara(vt->sonrakiGeciciSira()));
         },
         {}},
        {"kurucunun hatası",
         [&](std::int64_t) -> SiraliJson {
             vt->sonrakiGeciciSira();
             throw BicimHatasi(QStringLiteral("kurucu düştü"));
         },
         QStringLiteral("kurucu düştü")},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        try {
            vt->olayEkle(d.kurucu, std::nullopt);
            // Reached only if the event was accepted; it records a failure without throwing, so
            // the catch below does not swallow it.
            ADD_FAILURE();
        } catch (const Hata& h) {
            if (!d.mesaj.isEmpty()) {
                EXPECT_EQ(h.mesaj(), d.mesaj);
            }
        }
        EXPECT_EQ(satirSayisi(), 1);
        EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "4");
        EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), "2");
        // A transaction left open would make the next case fail for the wrong reason.
        EXPECT_FALSE(vt->db().islemde());
    }
    // Var olan bir sıra birincil anahtarı çiğner.
    vt->metaYaz(QStringLiteral("next_device_seq"), QStringLiteral("1"));
    try {
        numaraliEkle(7);
        ADD_FAILURE();
    } catch (const SqliteHatasi& h) {
        // The extended result code names the primary key, which separates a repeated sequence from
        // a repeated id.
        EXPECT_EQ(h.kod(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "1");
}

TEST_F(GidenKuyruguTesti, SayiOlmayanSayacBicimHatasidir) {
    // A missing counter counts as 1, but one that holds text that is not a number is an error;
    // starting again from 1 could reuse sequences.
    vt->metaYaz(QStringLiteral("next_device_seq"), QStringLiteral("on"));
    try {
        numaraliEkle(1);
        ADD_FAILURE();
    } catch (const BicimHatasi& h) {
        EXPECT_EQ(h.mesaj(), "Geçersiz sayı: on");
    }
    EXPECT_EQ(satirSayisi(), 0);
}

TEST_F(GidenKuyruguTesti, ImzaliOlayUyusmayanZarfiIslemAcmadanReddeder) {
    auto imzali = [](std::int64_t sira, std::int64_t kullanici, const QString& uuid) {
        auto z = ornekZarf(sira, uuid);
        z["user_id"] = kullanici;
        z["user_sig"] = "imza";
        return z;
    };
    struct Durum {
        const char* ad;
        SiraliJson zarf;
    };
    auto kullanicisiz = imzali(1, 3, ornekUuid(1));
    kullanicisiz.erase("user_id");
    // The call below passes id 1, sequence 1 and user 3. The first three envelopes differ from it
    // in one field each, the fourth lacks the user, and the last is not an object at all.
    const Durum durumlar[] = {
        {"sıra", imzali(2, 3, ornekUuid(1))},   {"kullanıcı", imzali(1, 4, ornekUuid(1))},
        {"kimlik", imzali(1, 3, ornekUuid(2))}, {"kullanıcı yok", kullanicisiz},
        {"nesne değil", SiraliJson::array()},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Açık bir işlemin içinden çağrılır: işlem açmaya kalksaydı iç içe işlem hatası alırdı.
        vt->db().islem([&] {
            try {
                vt->imzaliOlayEkle(ornekUuid(1), 1, std::nullopt, std::nullopt, 3,
                                   QStringLiteral("sale.create"), d.zarf);
                ADD_FAILURE();
            } catch (const ArgumanHatasi& h) {
                EXPECT_EQ(h.mesaj(), "Zarf ile olay bilgisi uyuşmuyor.");
            }
        });
    }
    EXPECT_EQ(satirSayisi(), 0);

    // Uyan zarf yazılır; geçici sıra verilmezse o sayaca bakılmaz.
    vt->metaYaz(QStringLiteral("next_offline_seq"), QStringLiteral("bozuk"));
    vt->imzaliOlayEkle(ornekUuid(1), 1, QStringLiteral("{}"), std::nullopt, 3,
                       QStringLiteral("contact.create"), imzali(1, 3, ornekUuid(1)));
    const auto r = *vt->db().ilkSatir(QStringLiteral("SELECT * FROM giden"));
    EXPECT_EQ(r.tamsayi(u"kullanici_id"), 3);
    // The type column comes from the argument. The envelope was built with the default type of
    // ornekZarf, and the two are not compared.
    EXPECT_EQ(r.metin(u"tur"), "contact.create");
    EXPECT_EQ(r.metin(u"zarf"), jsonMetni(imzali(1, 3, ornekUuid(1))));
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "2");
    EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), "bozuk");
}

TEST_F(GidenKuyruguTesti, ImzaliOlaySayacIlerlediyseSiraDegisti) {
    auto imzali = [](std::int64_t sira, const QString& uuid) {
        auto z = ornekZarf(sira, uuid, geciciNumara(sira));
        z["user_id"] = 3;
        return z;
    };
    // İmza sürerken başka bir yazma 1. sırayı ve 1. geçici numarayı aldı.
    numaraliEkle(1);
    // The envelope agrees with the arguments, so it passes the mismatch check; what fails is the
    // comparison with the counter, already at 2. The separate error type tells a stale sequence
    // from a wrong envelope.
    EXPECT_THROW(vt->imzaliOlayEkle(ornekUuid(2), 1, std::nullopt, 1, 3,
                                    QStringLiteral("sale.create"), imzali(1, ornekUuid(2))),
                 SiraDegisti);
    // Cihaz sırası tutsa da geçici sıra eskiyse.
    EXPECT_THROW(vt->imzaliOlayEkle(ornekUuid(2), 2, std::nullopt, 1, 3,
                                    QStringLiteral("sale.create"), imzali(2, ornekUuid(2))),
                 SiraDegisti);
    EXPECT_EQ(satirSayisi(), 1);
    EXPECT_FALSE(vt->db().islemde());

    // With both sequences at 2 the same id is accepted, which also shows that the two failed
    // attempts left nothing behind.
    vt->imzaliOlayEkle(ornekUuid(2), 2, std::nullopt, 2, 3, QStringLiteral("sale.create"),
                       imzali(2, ornekUuid(2)));
    EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), "3");
    EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), "3");
}

// --- öldürülen süreç -------------------------------------------------------------

namespace {

// This environment variable carries the database path to the child. In an ordinary run it is unset
// and the child test skips itself.
const char* const kOlumOrtami = "LORBEK_OLUM_VT";

QString olumFisi(std::int64_t sira) {
    // The text depends only on the sequence, so the parent can rebuild it and compare it with each
    // stored row. The filler is 200 characters, 400 bytes in UTF-8.
    return QStringLiteral(R"({"sira":%1,"dolgu":"%2"})").arg(sira).arg(QString(200, u'ş'));
}

}  // namespace

// Alt süreç: durmadan olay yazar, her işlemden sonra sırasını basar. Yalnız ebeveyn testinin
// başlattığı süreçte çalışır.
TEST(GidenKuyruguAltSureci, DurmadanYazar) {
    const QByteArray yol = qgetenv(kOlumOrtami);
    if (yol.isEmpty()) GTEST_SKIP() << "yalnız öldürme testinin alt süreci olarak çalışır";
    auto vt = vtAc(QString::fromUtf8(yol));
    for (;;) {
        // The receipt is an argument, so it is built before olayEkle hands out the sequence and
        // has to read the counter itself. Both numbers agree because this process is the only
        // writer.
        const std::int64_t n = vt->olayEkle(
            [&](std::int64_t sira) {
                return ornekZarf(sira, ornekUuid(static_cast<int>(sira)),
                                 geciciNumara(vt->sonrakiGeciciSira()));
            },
            olumFisi(vt->db()
                         .ilkSatir(QStringLiteral("SELECT deger FROM meta WHERE anahtar = "
                                                  "'next_device_seq'"))
                         ->tamsayi(u"deger")
                         .value_or(1)));
        std::printf("yazildi %lld\n", static_cast<long long>(n));
        // Output to a pipe is buffered in blocks; without the flush the parent would not learn
        // promptly which events had been written.
        std::fflush(stdout);
    }
}

TEST(GidenKuyrugu, OldurulenSurecYazilmisSatirKaybetmezYarimSatirBirakmaz) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("lorbek-7.db"));
    // Creates the database and closes it, so that the first child opens an existing file that
    // nobody else holds.
    vtAc(yol)->kapat();
    const unsigned tohum = std::random_device{}();
    std::mt19937 uretec(tohum);
    // Shown when a check fails, so the same random delays can be drawn again.
    SCOPED_TRACE(testing::Message() << "tohum " << tohum);

    // All rounds use the same file, so each child continues behind the rows of the one killed
    // before it, and the checks cover the whole queue from sequence 1.
    for (int tur = 0; tur < 4; ++tur) {
        SCOPED_TRACE(testing::Message() << "tur " << tur);
        QProcess cocuk;
        auto ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QString::fromLatin1(kOlumOrtami), yol);
        cocuk.setProcessEnvironment(ortam);
        cocuk.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=GidenKuyruguAltSureci.DurmadanYazar")});
        ASSERT_TRUE(cocuk.waitForStarted(10000));

        QByteArray cikti;
        std::int64_t sonYazilan = 0;
        // Takes only complete lines; a half-received one stays in cikti until the rest arrives.
        // "yazildi 42" gives 42, since the prefix is 8 characters long, and lines printed by the
        // test framework are ignored.
        auto oku = [&] {
            cikti += cocuk.readAllStandardOutput();
            qsizetype i;
            while ((i = cikti.indexOf('\n')) >= 0) {
                const QByteArray satir = cikti.left(i);
                cikti.remove(0, i + 1);
                if (satir.startsWith("yazildi ")) sonYazilan = satir.mid(8).toLongLong();
            }
        };
        // İlk yazma görülene dek bekle, sonra rastgele bir an sonra öldür; bu arada çıktıyı
        // boşalt ki çocuk dolu bir boruda beklerken öldürülmesin.
        QDeadlineTimer ilk(60000);
        // Also stops when the child ends by itself, so the assertion below can show its error
        // output without waiting a full minute.
        while (sonYazilan == 0 && !ilk.hasExpired() && cocuk.state() == QProcess::Running) {
            cocuk.waitForReadyRead(50);
            oku();
        }
        ASSERT_GT(sonYazilan, 0) << cocuk.readAllStandardError().toStdString();
        QDeadlineTimer an(std::uniform_int_distribution<int>(0, 400)(uretec));
        while (!an.hasExpired()) {
            cocuk.waitForReadyRead(5);
            oku();
        }
        cocuk.kill();
        ASSERT_TRUE(cocuk.waitForFinished(10000));
        // Lines still in the pipe at the moment of the kill count as well; each one reports an
        // event that was already written.
        oku();
        // Confirms that the child was killed while running and did not finish on its own.
        EXPECT_EQ(cocuk.exitStatus(), QProcess::CrashExit);

        // Opened only once the child is dead. It is released at the end of the round, before the
        // next child starts.
        auto vt = vtAc(yol);
        const auto satirlar = vt->db().sorgu(QStringLiteral(
            "SELECT device_seq, client_uuid, zarf, fis, durum FROM giden ORDER BY device_seq"));
        const auto n = static_cast<std::int64_t>(satirlar.size());
        // There may be more rows than reports: if the child dies between writing event 58 and
        // printing it, sonYazilan is 57 and n is 58. Fewer rows would mean a lost event.
        EXPECT_GE(n, sonYazilan);
        for (std::int64_t i = 0; i < n; ++i) {
            const Satir& s = satirlar[static_cast<size_t>(i)];
            const std::int64_t sira = i + 1;
            // Stops at the first gap, because every later row would then be compared with the
            // wrong sequence.
            ASSERT_EQ(s.tamsayi(u"device_seq"), sira);
            EXPECT_EQ(s.metin(u"zarf"), jsonMetni(ornekZarf(sira, ornekUuid(static_cast<int>(sira)),
                                                            geciciNumara(sira))));
            EXPECT_EQ(s.metin(u"fis"), olumFisi(sira));
            EXPECT_EQ(s.metin(u"durum"), "bekliyor");
        }
        // Every event takes one device sequence and one temporary one, so after n rows both
        // counters must be n + 1. Any other value means a row and its counters were not saved
        // together.
        EXPECT_EQ(vt->meta(QStringLiteral("next_device_seq")), QString::number(n + 1));
        EXPECT_EQ(vt->meta(QStringLiteral("next_offline_seq")), QString::number(n + 1));
        // SQLite answers with a single row, "ok", when it finds no damage; otherwise the first row
        // describes a problem.
        EXPECT_EQ(
            vt->db().ilkSatir(QStringLiteral("PRAGMA integrity_check"))->operator[](0).metin(),
            "ok");
    }
}
