// Şifreli ek deposu: diskte şifreli dosya, `ek` satırı, ret ve temizlik; satırı olmayan dosya
// ve dosyası olmayan satır kalmaması.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "kosul_bekle.h"
#include "kripto.h"
#include "sanal_zaman.h"
#include "veri/dosya.h"
#include "veri/ek_deposu.h"
#include "veri_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Drives the encrypted attachment store against a database and folder in a temporary directory,
// with a fake secure store for the keys and a virtual clock for time. The tests save through
// ekDeposu, then compare the two halves of an attachment: the file under ekler and its row in ek.
// Where a state cannot be reached through the store, they edit the row or the file directly and
// check how the store reacts. Members are initialised in declaration order, so the folder, key
// store and clock must stay above vt, and vt above ekDeposu.
class EkDeposuTesti : public ::testing::Test {
  protected:
    QTemporaryDir hesapKlasoru;
    QString ekler = QDir(hesapKlasoru.path()).filePath(QStringLiteral("ekler"));
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<Veritabani> vt = vtAc(hesapKlasoru.filePath(QStringLiteral("lorbek-7.db")),
                                          bekle(depo.veritabaniAnahtari()));
    // The store takes its time from the virtual clock, so the times it writes can be compared
    // exactly with zaman->simdi().
    std::shared_ptr<EkDeposu> ekDeposu = EkDeposu::yeni(vt, ekler, depo, zaman->saat());

    QStringList dosyalar() const { return QDir(ekler).entryList(QDir::Files); }
    std::int64_t satirSayisi() { return sayi(vt->db(), QStringLiteral("SELECT count(*) FROM ek")); }
    // Waits for the save to finish, so an error inside the task is thrown from here; the rejection
    // tests depend on that.
    QString kaydet(const QByteArray& b, const QString& uzanti = QStringLiteral("jpg")) {
        return bekle(ekDeposu->kaydet(b, uzanti));
    }
    // A column name cannot be a bound parameter, so it is placed in the SQL text and must be a
    // literal from the test; the value itself is bound.
    void satirAyarla(const QString& id, const char* sutun, const std::optional<QString>& deger) {
        vt->db().calistir(
            QStringLiteral("UPDATE ek SET %1 = ? WHERE client_uuid = ?").arg(QLatin1String(sutun)),
            {deger, id});
    }
};

}  // namespace

TEST_F(EkDeposuTesti, KaydedilenEkSifreliDurur_AynenGeriOkunur) {
    const QByteArray icerik = QByteArray("%PDF-1.4 fatura ") + rastgeleBaytlar(5000);
    const QString id = kaydet(icerik, QStringLiteral(".JPG"));
    const QString yol = ekDeposu->yol(id);
    // The extension arrives as ".JPG" but is stored without its dot and in lower case, before
    // ".enc" is added.
    EXPECT_EQ(QFileInfo(yol).fileName(), id + QStringLiteral(".jpg.enc"));
    EXPECT_EQ(QFileInfo(yol).absolutePath(), QFileInfo(ekler).absoluteFilePath());
    // The id must be a lower-case version 7 UUID: the third group starts with 7 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(id)
            .hasMatch())
        << id.toStdString();
    const QByteArray disk = dosyaIcerigi(yol);
    // Encryption adds a fixed 28 bytes whatever the content length, which is why the empty file
    // below is exactly 28 bytes long.
    EXPECT_EQ(disk.size(), icerik.size() + 28);
    EXPECT_FALSE(disk.contains("fatura"));
    EXPECT_EQ(bekle(ekDeposu->oku(id)), icerik);
    // Exactly one file may remain, so a temporary file left over from writing would fail here.
    EXPECT_EQ(dosyalar(), QStringList({QFileInfo(yol).fileName()}));
    const auto r = *vt->db().ilkSatir(QStringLiteral("SELECT * FROM ek"));
    // Both columns are NULL while an attachment is still waiting; the clean-up test relies on that
    // state never expiring.
    EXPECT_TRUE(r[u"yuklendi"].bosMu());
    EXPECT_TRUE(r[u"ret"].bosMu());

    // Boş dosya da saklanır; yalnız nonce ve etiket.
    const QString bos = kaydet({}, QStringLiteral("png"));
    EXPECT_EQ(dosyaIcerigi(ekDeposu->yol(bos)).size(), 28);
    EXPECT_EQ(bekle(ekDeposu->oku(bos)), QByteArray());
}

TEST_F(EkDeposuTesti, AyniHesabinBaskaDeposuOkur_BaskaAnahtarOkuyamaz) {
    const QString id = kaydet("fiş");
    EXPECT_EQ(bekle(EkDeposu::yeni(vt, ekler, depo)->oku(id)), "fiş");

    // The prefix is the same but the secure store behind it is another one, so the key differs.
    // Reading must then fail instead of returning garbage.
    auto baskaPlatform = std::make_shared<SahteGuvenliDepo>();
    const AnahtarDeposu baskaDepo(baskaPlatform, QStringLiteral("h1:"));
    EXPECT_THROW(bekle(EkDeposu::yeni(vt, ekler, baskaDepo)->oku(id)), SifreCozmeHatasi);
}

TEST_F(EkDeposuTesti, ReddedilenDosyaHicbirSeyYazmaz) {
    struct Durum {
        const char* uzanti;
        qsizetype boyut;
        const char* mesaj;  // nullptr: kabul
    };
    // The first case breaks both rules and expects the extension message, so the extension is
    // checked before the size. The size limit is inclusive: kEnBuyukBoyut passes and one byte more
    // does not. ".P.N.G" is accepted as png, so dots are dropped wherever they stand, not just at
    // the start.
    const Durum durumlar[] = {
        {"tiff", EkDeposu::kEnBuyukBoyut + 1,
         "Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."},
        {"exe", 10, "Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."},
        {"", 10, "Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."},
        {"pdf", EkDeposu::kEnBuyukBoyut + 1, "Dosya en çok 10 MB olabilir."},
        {"jpeg", EkDeposu::kEnBuyukBoyut, nullptr},
        {".P.N.G", 10, nullptr},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.uzanti);
        const auto oncekiSatir = satirSayisi();
        const QByteArray b(d.boyut, 'x');
        if (d.mesaj) {
            try {
                kaydet(b, QString::fromLatin1(d.uzanti));
                ADD_FAILURE();
            } catch (const EkHatasi& h) {
                EXPECT_EQ(h.mesaj(), QString::fromUtf8(d.mesaj));
            }
            EXPECT_EQ(satirSayisi(), oncekiSatir);
            // Each accepted save leaves one row and one file, so the earlier row count is also the
            // expected file count; a rejected save that left a file would break the equality.
            EXPECT_EQ(dosyalar().size(), oncekiSatir);
        } else {
            const QString id = kaydet(b, QString::fromLatin1(d.uzanti));
            EXPECT_EQ(bekle(ekDeposu->oku(id)).size(), d.boyut);
        }
    }
}

TEST_F(EkDeposuTesti, BozukEksikYaDaKisaDosyaOkunmaz) {
    struct Durum {
        const char* ad;
        std::function<void(const QString& yol)> boz;
    };
    // XOR guarantees that the byte really changes, which writing a constant would not. The short
    // file has 27 bytes, one less than an empty attachment needs.
    const Durum durumlar[] = {
        {"bir bayt değişti",
         [](const QString& yol) {
             QByteArray b = dosyaIcerigi(yol);
             b[20] = static_cast<char>(b[20] ^ 0x01);
             atomikYaz(yol, b);
         }},
        {"etiket değişti",
         [](const QString& yol) {
             QByteArray b = dosyaIcerigi(yol);
             b[b.size() - 1] = static_cast<char>(b.back() ^ 0x80);
             atomikYaz(yol, b);
         }},
        {"kısa", [](const QString& yol) { atomikYaz(yol, QByteArray(27, 'a')); }},
        {"yok", [](const QString& yol) { QFile::remove(yol); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString id = kaydet("gizli içerik");
        d.boz(ekDeposu->yol(id));
        // The causes differ, from a missing file to failed decryption, so only the common base
        // class is required.
        EXPECT_THROW(bekle(ekDeposu->oku(id)), Hata);
    }
    try {
        bekle(ekDeposu->oku(QStringLiteral("olmayan")));
        ADD_FAILURE();
    } catch (const DurumHatasi& h) {
        EXPECT_EQ(h.mesaj(), "Ek bulunamadı.");
    }
    EXPECT_THROW(ekDeposu->yol(QStringLiteral("olmayan")), DurumHatasi);
}

TEST_F(EkDeposuTesti, SatiriYazilamayanDosyaKalmaz) {
    // Aynı kimliği iki kez veren üretici: ikinci satır birincil anahtarı çiğner.
    auto tekKimlik = EkDeposu::yeni(vt, ekler, depo, zaman->saat(), [] {
        return QStringLiteral("01900000-0000-7000-8000-000000000001");
    });
    bekle(tekKimlik->kaydet("ilk", QStringLiteral("pdf")));
    // The second save uses another extension, so its file name does not collide with the first.
    // Its file must be gone after the row fails, and the .pdf.enc file must be untouched.
    EXPECT_THROW(bekle(tekKimlik->kaydet("ikinci", QStringLiteral("png"))), SqliteHatasi);
    EXPECT_EQ(dosyalar(), QStringList({"01900000-0000-7000-8000-000000000001.pdf.enc"}));

    // Veritabanı kapanmışsa da.
    vt->kapat();
    EXPECT_THROW(kaydet("üçüncü"), DurumHatasi);
    EXPECT_EQ(dosyalar().size(), 1);
}

TEST_F(EkDeposuTesti, SilSatirVeDosyayiBirlikteSiler) {
    const QString id = kaydet("a");
    const QString yol = ekDeposu->yol(id);
    bekle(ekDeposu->sil(id));
    EXPECT_FALSE(QFile::exists(yol));
    EXPECT_EQ(satirSayisi(), 0);
    bekle(ekDeposu->sil(id));  // satırı olmayan kimlik hata değildir

    // Dosya silinemezse satır da kalır: satır hiçbir zaman eksik bir dosyayı göstermez.
    const QString id2 = kaydet("b");
    const QString engel = QDir(ekler).filePath(QStringLiteral("engel"));
    // A folder with something in it cannot be removed as a file, so pointing the row at it makes
    // the deletion fail.
    QDir().mkpath(engel + QStringLiteral("/icinde"));
    satirAyarla(id2, "yol", engel);
    EXPECT_THROW(bekle(ekDeposu->sil(id2)), DosyaHatasi);
    EXPECT_EQ(ekDeposu->yol(id2), engel);
}

TEST_F(EkDeposuTesti, RedDosyayiSilerSatiriTutar) {
    const QString a = kaydet("a");
    const QString yolA = ekDeposu->yol(a);
    // An empty reason is replaced by the default text "Reddedildi.".
    bekle(ekDeposu->reddet(a, QString()));
    EXPECT_FALSE(QFile::exists(yolA));
    auto r = *vt->db().ilkSatir(QStringLiteral("SELECT * FROM ek WHERE client_uuid = ?"), {a});
    EXPECT_EQ(r.metin(u"yol"), yolA);
    EXPECT_EQ(r.metin(u"ret"), "Reddedildi.");
    EXPECT_EQ(r.metin(u"ret_zamani"), isoMetni(zaman->simdi()));

    // Until this value exists the rejection time comes from the device clock; afterwards the
    // stored server time is used.
    vt->metaYaz(QStringLiteral("sunucu_saati"), QStringLiteral("2024-04-01T00:00:00.000Z"));
    const QString b = kaydet("b");
    bekle(ekDeposu->reddet(b, QStringLiteral("Dosya türü desteklenmiyor.")));
    r = *vt->db().ilkSatir(QStringLiteral("SELECT * FROM ek WHERE client_uuid = ?"), {b});
    EXPECT_EQ(r.metin(u"ret"), "Dosya türü desteklenmiyor.");
    EXPECT_EQ(r.metin(u"ret_zamani"), "2024-04-01T00:00:00.000Z");
    // Rejecting an unknown id does nothing and is not an error.
    bekle(ekDeposu->reddet(QStringLiteral("olmayan"), QStringLiteral("x")));
}

TEST_F(EkDeposuTesti, EskileriSunucuSaatineGoreSilinir) {
    EXPECT_EQ(bekle(ekDeposu->eskileriSil()), 0);  // sunucu saati bilinmiyor
    const An s = *isoOku(u"2024-06-01T12:00:00.000Z");
    // Durations count back from the server time s. Both limits are inclusive: 604800 s is exactly
    // 7 days and is deleted, 604799 s stays; for rejections the limit is 30 days, 2592000 s.
    struct Durum {
        const char* ad;
        std::optional<std::chrono::seconds> yuklendiOnce;
        std::optional<std::chrono::seconds> retOnce;  // ret var; zamanı yoksa boş süre
        bool retZamaniYok;
        bool silinir;
    };
    const Durum durumlar[] = {
        {"7 gün önce yüklendi", 604800s, std::nullopt, false, true},
        {"7 günden 1 sn az", 604799s, std::nullopt, false, false},
        {"6 gün önce yüklendi", 518400s, std::nullopt, false, false},
        {"30 gün önce reddedildi", std::nullopt, 2592000s, false, true},
        {"29 gün önce reddedildi", std::nullopt, 2505600s, false, false},
        {"ret zamanı bilinmiyor", std::nullopt, 0s, true, false},
        {"bekliyor", std::nullopt, std::nullopt, false, false},
    };
    std::vector<QString> kimlikler;
    for (const auto& d : durumlar) {
        const QString id = kaydet(d.ad);
        kimlikler.push_back(id);
        if (d.yuklendiOnce) satirAyarla(id, "yuklendi", isoMetni(s - *d.yuklendiOnce));
        if (d.retOnce) {
            satirAyarla(id, "ret", QStringLiteral("red"));
            if (!d.retZamaniYok) satirAyarla(id, "ret_zamani", isoMetni(s - *d.retOnce));
        }
    }
    vt->metaYaz(QStringLiteral("sunucu_saati"), isoMetni(s));
    // Only the 7-day upload and the 30-day rejection have reached their limits.
    EXPECT_EQ(bekle(ekDeposu->eskileriSil()), 2);
    for (size_t i = 0; i < std::size(durumlar); ++i) {
        SCOPED_TRACE(durumlar[i].ad);
        const auto r = vt->db().ilkSatir(
            QStringLiteral("SELECT ret_zamani FROM ek WHERE client_uuid = ?"), {kimlikler[i]});
        EXPECT_EQ(r.has_value(), !durumlar[i].silinir);
        // A rejection without a time is not deleted; the first clean-up stamps it with the server
        // time, so its 30 days start at s.
        if (durumlar[i].retZamaniYok) {
            EXPECT_EQ(r->metin(u"ret_zamani"), isoMetni(s));
        }
    }
    // Zamanı yeni verilen ret 30 gün daha kalır.
    vt->metaYaz(QStringLiteral("sunucu_saati"), isoMetni(s + 2592000s));
    // Thirty days later the two remaining uploads, the 29-day rejection and the one stamped at s,
    // now exactly 30 days old, all go: 4. Only the waiting attachment is left.
    EXPECT_EQ(bekle(ekDeposu->eskileriSil()), 4);
    EXPECT_EQ(satirSayisi(), 1);
}

TEST_F(EkDeposuTesti, BeklerkenCagiranBiraksaDaKayitTamamlanir) {
    // Each wait in the fake secure store now lasts 10 ms of virtual time, so the save can be
    // suspended while its caller lets go of the store.
    platform->bekleme = [z = zaman]() { return z->bekle()(10ms); };
    auto yeniDepo = EkDeposu::yeni(vt, ekler, depo, zaman->saat());
    std::optional<QString> id;
    // The lambda captures nothing because the temporary closure is gone before the coroutine
    // resumes. The task is moved into the coroutine's own frame, and s refers to id, which
    // outlives it.
    [](QCoro::Task<QString> g, std::optional<QString>& s) -> QCoro::Task<> {
        s = co_await g;
    }(yeniDepo->kaydet("geç", QStringLiteral("png")), id);
    yeniDepo.reset();
    zaman->ilerlet(20ms);
    // Dosya ve satır yazma kuyruğunda yazılır.
    ASSERT_TRUE(kosulBekle([&] { return id.has_value(); }));
    // Without this the read below could wait for virtual time that nobody advances.
    platform->bekleme = nullptr;
    EXPECT_EQ(bekle(ekDeposu->oku(*id)), "geç");
}

// Empty input has a digest too and is not refused; the text is 64 lower-case hex digits.
TEST(EkDeposuOzet, Sha256OnaltilikMetin) {
    EXPECT_EQ(EkDeposu::ozet("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(EkDeposu::ozet({}),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}
