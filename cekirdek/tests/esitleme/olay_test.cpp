/*
 * Checks how an event is validated when it is built, how it is written to JSON, and how its
 * identifiers are made. The table tests take a valid Girdi, change it and build the event through
 * kur, where a bad value surfaces as an ArgumanHatasi from the constructor. The wire tests compare
 * the JSON as text, so key order counts too. Uuid7Uretici is given its clock reading as an
 * argument, which lets the tests hold time still or turn it back, while uuid7() is exercised from
 * several threads at once.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <functional>
#include <thread>
#include <vector>

#include "esitleme/olay.h"
#include "hatalar.h"

using namespace lorbek;
using namespace std::chrono;

namespace {

// One UUID is in lowercase and the other in uppercase, because both are accepted and the wire form
// keeps the case it was given.
const QString kUuid = QStringLiteral("0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b");
const QString kUuid2 = QStringLiteral("0190A0B1-2C3D-7E4F-8A9B-0C1D2E3F4A5C");

// Geçerli bir olayın girdileri; her durum bir alanı bozar.
struct Girdi {
    QString clientUuid = kUuid;
    OlayTuru kind = OlayTuru::saleCreate;
    std::int64_t deviceSeq = 5;
    // The 7 ms part shows that the fraction is padded to ".007". It has no microseconds, so the
    // text stays at three digits until a test adds some.
    An occurredAt = An{sys_days{year{2024} / 5 / 1}} + hours{9} + milliseconds{7};
    QString businessDate = QStringLiteral("2024-05-01");
    std::optional<QString> offlineNumber = QStringLiteral("K-AB12-000042");
    // An ordered list of pairs, so the order of references survives to the wire and a repeated key
    // can be expressed at all, which the duplicate check needs.
    Basvurular refs = {{QStringLiteral("contact_client_uuid"), kUuid2}};
    SiraliJson payload = SiraliJson::parse(R"({"total":"12.50","lines":[{"qty":"1"}]})");
    std::optional<QString> licenseId = QStringLiteral("lic-9");
    // voice and voiceText depend on each other: text without voice is refused, while voice without
    // text is valid.
    bool voice = false;
    std::optional<QString> voiceText;
};

// Passes the fields by position and lets the constructor's exception through to the caller.
Olay kur(const Girdi& g) {
    return Olay(g.clientUuid, g.kind, g.deviceSeq, g.occurredAt, g.businessDate, g.offlineNumber,
                g.refs, g.payload, g.licenseId, g.voice, g.voiceText);
}

// {"a":"..."} biçiminde, sıkışık UTF-8 boyu tam olarak `bayt` olan yük ("ü" iki bayttır).
SiraliJson yukBoyu(std::size_t bayt) {
    // The frame {"a":""} takes 8 bytes and the rest is filled. For 65537 that leaves 65529 bytes:
    // 32764 times "ü" and one "x" for the odd byte. A size under 8 would wrap around, as the type
    // is unsigned.
    const std::size_t ic = bayt - 8;
    std::string s;
    for (std::size_t i = 0; i < ic / 2; ++i) s += "ü";
    if (ic % 2) s += "x";
    return SiraliJson{{"a", s}};
}

// Counts code points and not UTF-16 units: 500 characters outside the BMP give a string of size
// 1000.
QString kodNoktalari(int adet, char32_t c) {
    QString s;
    for (int i = 0; i < adet; ++i) s += QString::fromUcs4(&c, 1);
    return s;
}

struct HataDurumu {
    const char* ad;
    std::function<void(Girdi&)> boz;
    QString hataAdi;
    QVariant deger;
    QString mesaj;
};

}  // namespace

TEST(OlayTuru, TelMetinleriIkiYonlu) {
    const QStringList beklenen = {"sale.create",    "sale.cancel",    "payment.create",
                                  "expense.create", "income.create",  "contact.create",
                                  "record.cancel",  "shift.handover", "aidat.collect"};
    // Fatal, because the loop indexes the expected list by the position in kOlayTurleri. The two
    // must also agree in order, so a new kind has to be added at the same place in both.
    ASSERT_EQ(kOlayTurleri.size(), std::size_t(beklenen.size()));
    for (std::size_t i = 0; i < kOlayTurleri.size(); ++i) {
        EXPECT_EQ(wireName(kOlayTurleri[i]), beklenen[int(i)]);
        EXPECT_EQ(olayTuruOku(beklenen[int(i)]), kOlayTurleri[i]);
    }
    // Reading is an exact match with no case folding or trimming; an unknown text gives an empty
    // optional and no exception.
    for (const char* m : {"", "Sale.create", "sale.create ", "saleCreate"}) {
        EXPECT_FALSE(olayTuruOku(QString::fromLatin1(m))) << m;
    }
}

// Besides the message, the rows fix which check comes first when several would fail. Errors about
// a single field carry its name and usually the bad value, while the payload size and recognised
// text limits carry neither.
TEST(Olay, DogrulamaHatalariSirasiylaAdVeDegerTasir) {
    // These keys are unknown and their values are not UUIDs, yet the expected error is the count
    // of 21. That fixes the limit as the check made before the entries are looked at.
    Basvurular yirmiBir;
    for (int i = 0; i < 21; ++i)
        yirmiBir.push_back({QStringLiteral("x%1").arg(i), QStringLiteral("y")});
    // One over the limit of 500. The row without voice uses it as well, which shows that the voice
    // rule is checked before the length.
    const QString uzunSes = kodNoktalari(501, U'a');
    // The shape checks cover the whole string, so a trailing newline is an error for both the UUID
    // and the date. Digits have to be ASCII: the Arabic-Indic year is refused although its
    // characters are digits in Unicode.
    const std::vector<HataDurumu> durumlar = {
        {"boş uuid", [](Girdi& g) { g.clientUuid = ""; }, "clientUuid", QString(), "UUID olmalı."},
        {"kısa uuid", [](Girdi& g) { g.clientUuid.chop(1); }, "clientUuid", kUuid.chopped(1),
         "UUID olmalı."},
        {"onaltılık dışı", [](Girdi& g) { g.clientUuid[0] = u'g'; }, "clientUuid",
         "g" + kUuid.mid(1), "UUID olmalı."},
        {"uuid sonda satır sonu", [](Girdi& g) { g.clientUuid += "\n"; }, "clientUuid",
         kUuid + "\n", "UUID olmalı."},
        {"uuid önce denetlenir",
         [](Girdi& g) {
             // Both fields are wrong and the UUID is reported, so its check precedes the sequence
             // check.
             g.clientUuid = "x";
             g.deviceSeq = 0;
         },
         "clientUuid", "x", "UUID olmalı."},
        {"sıra 0", [](Girdi& g) { g.deviceSeq = 0; }, "deviceSeq", qlonglong(0),
         "Sıra 1'den başlar."},
        {"sıra eksi", [](Girdi& g) { g.deviceSeq = -4; }, "deviceSeq", qlonglong(-4),
         "Sıra 1'den başlar."},
        {"tek haneli ay", [](Girdi& g) { g.businessDate = "2024-5-01"; }, "businessDate",
         "2024-5-01", "Y-m-d olmalı."},
        {"gün sonda satır sonu", [](Girdi& g) { g.businessDate = "2024-05-01\n"; }, "businessDate",
         "2024-05-01\n", "Y-m-d olmalı."},
        {"ASCII olmayan rakam", [](Girdi& g) { g.businessDate = "٢٠٢٤-05-01"; }, "businessDate",
         "٢٠٢٤-05-01", "Y-m-d olmalı."},
        {"beş haneli geçici numara", [](Girdi& g) { g.offlineNumber = "K-AB12-00042"; },
         "offlineNumber", "K-AB12-00042", "Geçici numara biçimi K-KOD-000001 olmalı."},
        {"küçük harfli kod", [](Girdi& g) { g.offlineNumber = "K-ab12-000042"; }, "offlineNumber",
         "K-ab12-000042", "Geçici numara biçimi K-KOD-000001 olmalı."},
        {"boş kod", [](Girdi& g) { g.offlineNumber = "K--000042"; }, "offlineNumber", "K--000042",
         "Geçici numara biçimi K-KOD-000001 olmalı."},
        {"tireli kod", [](Girdi& g) { g.offlineNumber = "K-AB-12-000042"; }, "offlineNumber",
         "K-AB-12-000042", "Geçici numara biçimi K-KOD-000001 olmalı."},
        {"yedi haneli sıra", [](Girdi& g) { g.offlineNumber = "K-AB12-0000042"; }, "offlineNumber",
         "K-AB12-0000042", "Geçici numara biçimi K-KOD-000001 olmalı."},
        {"21 başvuru, anahtarlara bakılmadan", [&](Girdi& g) { g.refs = yirmiBir; }, "refs",
         qlonglong(21), "En çok 20 başvuru."},
        {"geçerliden sonra bilinmeyen anahtar",
         [](Girdi& g) {
             // Added behind a valid entry to show that checking does not stop at the first one.
             // The value "x" is no UUID either, so the key is judged before its value.
             g.refs.push_back({"customer_uuid", "x"});
         },
         "refs", "customer_uuid", "Bilinmeyen başvuru anahtarı."},
        {"başvuru UUID değil",
         [](Girdi& g) {
             g.refs.push_back({"target_client_uuid", "12"});
         },
         "refs", "12", "Başvuru UUID olmalı."},
        {"yinelenen başvuru anahtarı",
         [](Girdi& g) {
             // The UUID differs from the one already stored under this key; repetition is judged
             // by key alone.
             g.refs.push_back({"contact_client_uuid", kUuid});
         },
         "refs", "contact_client_uuid", "Başvuru anahtarı yinelenemez."},
        {"yük nesne değil", [](Girdi& g) { g.payload = SiraliJson::array(); }, "payload", "array",
         "Kayıt içeriği bir nesne olmalı."},
        {"yükte geçersiz UTF-8", [](Girdi& g) { g.payload["ad"] = "a\xff"; }, "payload", QVariant(),
         "Kayıtta geçersiz metin."},
        {"yük bir bayt fazla", [](Girdi& g) { g.payload = yukBoyu(65537); }, "", QVariant(),
         "Kayıt çok büyük."},
        {"sesli olmayan kayıtta metin",
         [&](Girdi& g) {
             g.voice = false;
             g.voiceText = uzunSes;
         },
         "", QVariant(), "Tanınan metin yalnız sesli kayıtta olur."},
        {"501 karakter",
         [&](Girdi& g) {
             g.voice = true;
             g.voiceText = uzunSes;
         },
         "", QVariant(), "Tanınan metin en çok 500 karakter."},
    };
    for (const auto& d : durumlar) {
        // A fresh valid input for each row, so a failure comes from that row's change.
        Girdi g;
        d.boz(g);
        try {
            kur(g);
            ADD_FAILURE() << d.ad << ": hata bekleniyordu";
        } catch (const ArgumanHatasi& h) {
            EXPECT_EQ(h.mesaj(), d.mesaj) << d.ad;
            EXPECT_EQ(h.ad(), d.hataAdi) << d.ad;
            EXPECT_EQ(h.deger(), d.deger) << d.ad << ": " << h.deger().toString().toStdString();
        }
    }
}

// The counterpart of the error table: values right at the limits that must be accepted. The date
// is checked for shape and not against the calendar, so 2024-13-45 passes.
TEST(Olay, SinirdakiGecerliDegerler) {
    const std::vector<std::pair<const char*, std::function<void(Girdi&)>>> durumlar = {
        {"büyük harfli uuid", [](Girdi& g) { g.clientUuid = kUuid2; }},
        {"takvim denetlenmez", [](Girdi& g) { g.businessDate = "2024-13-45"; }},
        {"numarasız, başvurusuz",
         [](Girdi& g) {
             g.offlineNumber.reset();
             g.refs.clear();
         }},
        {"dört başvuru anahtarı",
         [](Girdi& g) {
             // Uses the four accepted keys together. The same UUID under several keys is allowed.
             g.refs = {{"contact_client_uuid", kUuid},
                       {"sale_client_uuid", kUuid},
                       {"attachment_client_uuid", kUuid2},
                       {"target_client_uuid", kUuid}};
         }},
        {"tam 65536 bayt, Türkçe harflerle", [](Girdi& g) { g.payload = yukBoyu(65536); }},
        {"BMP dışı 500 karakter (1000 UTF-16 birimi)",
         [](Girdi& g) {
             // These 500 characters take 1000 UTF-16 units, so a limit measured with
             // QString::size() would wrongly refuse them.
             g.voice = true;
             g.voiceText = kodNoktalari(500, U'😀');
         }},
    };
    for (const auto& [ad, degistir] : durumlar) {
        Girdi g;
        degistir(g);
        EXPECT_NO_THROW(kur(g)) << ad;
    }
    // Checks the helper itself. If its size were off by one, the two rows around the 65536 limit
    // would no longer test the limit.
    EXPECT_EQ(yukBoyu(65536).dump().size(), 65536u);
}

// Refs and payload keep the order they were given, "total" before "lines", unlike the sorted form
// used for signing. The time has six fraction digits here because of the added microseconds: 7 ms
// and 5 µs give .007005.
TEST(Olay, TelBicimiAnahtarSirasi) {
    Girdi g;
    g.voice = true;
    g.voiceText = QStringLiteral("nakit satış yüz lira");
    g.occurredAt += microseconds{5};
    g.refs.push_back({"attachment_client_uuid", kUuid});
    EXPECT_EQ(jsonMetni(kur(g).toJson()),
              QStringLiteral(
                  R"({"client_uuid":"0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b","kind":"sale.create",)"
                  R"("device_seq":5,"occurred_at":"2024-05-01T09:00:00.007005Z",)"
                  R"("business_date":"2024-05-01","offline_number":"K-AB12-000042",)"
                  R"("refs":{"contact_client_uuid":"0190A0B1-2C3D-7E4F-8A9B-0C1D2E3F4A5C",)"
                  R"("attachment_client_uuid":"0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b"},)"
                  R"("payload":{"total":"12.50","lines":[{"qty":"1"}]},"license_id":"lic-9",)"
                  R"("channel":"voice","voice_text":"nakit satış yüz lira"})"));

    // Shows two ways of writing something absent: offline_number and license_id stay as null and
    // empty refs as {}, while channel and voice_text are left out entirely.
    Girdi sade;
    sade.kind = OlayTuru::expenseCreate;
    sade.offlineNumber.reset();
    sade.licenseId.reset();
    sade.refs.clear();
    sade.payload = SiraliJson::object();
    EXPECT_EQ(
        jsonMetni(kur(sade).toJson()),
        QStringLiteral(R"({"client_uuid":"0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b",)"
                       R"("kind":"expense.create","device_seq":5,)"
                       R"("occurred_at":"2024-05-01T09:00:00.007Z","business_date":"2024-05-01",)"
                       R"("offline_number":null,"refs":{},"payload":{},"license_id":null})"));

    Girdi metinsizSes;
    metinsizSes.voice = true;
    // With voice but no text, channel is written and becomes the last key.
    const SiraliJson j = kur(metinsizSes).toJson();
    EXPECT_EQ(j.back(), "voice");
    EXPECT_EQ(std::prev(j.end()).key(), "channel");
    EXPECT_FALSE(j.contains("voice_text"));
}

TEST(Uuid7, BicimVeZamanAlani) {
    Uuid7Uretici u;
    const std::int64_t saat = 1714554000123456;  // 2024-05-01T09:00:00.123456Z
    const QString id = u.uret(saat);
    EXPECT_TRUE(uuidBiciminde(id)) << id.toStdString();
    EXPECT_EQ(id, id.toLower());
    // The first 48 bits are the clock in milliseconds, 12 hex digits split by a hyphen after the
    // eighth. Here 1714554000123 is 018f3361d2fb, so the id starts with 018f3361-d2fb; the
    // remaining 456 µs are dropped.
    EXPECT_EQ(id.left(8) + id.mid(9, 4), QString::number(saat / 1000, 16).rightJustified(12, u'0'));
    EXPECT_EQ(id[14], u'7');
    // The variant takes the top two bits of this digit as 10, which leaves 8, 9, a or b.
    EXPECT_TRUE(QStringLiteral("89ab").contains(id[19])) << id.toStdString();
    // Sayaç rastgele 0..2047'den başlar: sürüm hanesinden sonraki ilk hane 0..7.
    EXPECT_LE(id.mid(15, 3).toInt(nullptr, 16), 2047);
}

TEST(Uuid7, AyniMilisaniyedeVeSaatGeriGidinceArtar) {
    Uuid7Uretici u;
    const std::int64_t saat = 1714554000123000;
    const auto milisaniye = [](const QString& id) {
        return (id.left(8) + id.mid(9, 4)).toLongLong(nullptr, 16);
    };
    QString onceki = u.uret(saat);
    for (int i = 1; i < 10000; ++i) {
        // The clock reading ends in 000 µs, so adding up to 999 stays within the same millisecond.
        // The growing order therefore has to come from the counter. It has 12 bits, so 10000 ids
        // are certain to exhaust it at least once.
        const QString id = u.uret(saat + (i % 1000));
        // Comparing as text is the same as comparing the numbers, because the ids have equal
        // length and use lowercase hex.
        ASSERT_LT(onceki, id) << i;
        onceki = id;
    }
    // Sayaç 4095'i aştıkça milisaniye alanı saatin önüne geçer.
    EXPECT_GT(milisaniye(onceki), saat / 1000);

    // The clock jumps back 60 seconds. The generator must keep its last millisecond and not follow
    // the clock, or the new id would sort before the earlier ones.
    const QString geri = u.uret(saat - 60'000'000);
    EXPECT_LT(onceki, geri);
    EXPECT_GE(milisaniye(geri), milisaniye(onceki));

    // Saat yeniden ileri gidince alan saatin okumasına döner.
    const QString ileri = u.uret(saat + 10'000'000);
    EXPECT_LT(geri, ileri);
    EXPECT_EQ(milisaniye(ileri), saat / 1000 + 10'000);
}

// No order between threads is expected, just ascending ids within each thread and no repeats
// overall.
TEST(Uuid7, IsParcaciklariArasindaTekil) {
    constexpr int kIs = 4, kAdet = 2000;
    std::vector<QStringList> sonuclar(kIs);
    std::vector<std::thread> isler;
    for (int i = 0; i < kIs; ++i) {
        // The vector already has its full size and each thread writes to its own slot, so no lock
        // is needed. The index is captured by value because the loop goes on changing it.
        isler.emplace_back([&sonuclar, i] {
            for (int k = 0; k < kAdet; ++k) sonuclar[i].append(uuid7());
        });
    }
    // The lists may be read after this point; before the join the threads could still be
    // appending.
    for (auto& t : isler) t.join();
    QSet<QString> hepsi;
    for (const auto& liste : sonuclar) {
        for (int k = 1; k < liste.size(); ++k) EXPECT_LT(liste[k - 1], liste[k]);
        for (const auto& id : liste) hepsi.insert(id);
    }
    // A repeated id would collapse in the set and leave it smaller than 8000.
    EXPECT_EQ(hepsi.size(), kIs * kAdet);
}

// The sequence is padded to six digits, 42 becoming 000042, so 999999 is the largest that fits.
// The code may be a single character but not empty, and "ÇB" is refused because uppercase here
// means ASCII. With both arguments wrong, as in "ab" and 0, the code is reported first.
TEST(GeciciNumara, BicimVeHatalar) {
    const std::vector<std::tuple<QString, std::int64_t, QString>> gecerli = {
        {"AB12", 42, "K-AB12-000042"},
        {"X", 999999, "K-X-999999"},
        {"0", 1, "K-0-000001"},
    };
    for (const auto& [kod, sira, beklenen] : gecerli) {
        EXPECT_EQ(geciciNumara(kod, sira), beklenen);
    }
    const std::vector<std::tuple<QString, std::int64_t, QString, QVariant, QString>> hatali = {
        {"ab12", 1, "kisaKod", "ab12", "Kısa kod büyük harf ve rakamdan oluşmalı."},
        {"AB-12", 1, "kisaKod", "AB-12", "Kısa kod büyük harf ve rakamdan oluşmalı."},
        {"", 1, "kisaKod", "", "Kısa kod büyük harf ve rakamdan oluşmalı."},
        {"ÇB", 1, "kisaKod", "ÇB", "Kısa kod büyük harf ve rakamdan oluşmalı."},
        {"ab", 0, "kisaKod", "ab", "Kısa kod büyük harf ve rakamdan oluşmalı."},
        {"AB12", 0, "sira", qlonglong(0), "Sıra 1 ile 999999 arasında olmalı."},
        {"AB12", 1000000, "sira", qlonglong(1000000), "Sıra 1 ile 999999 arasında olmalı."},
    };
    for (const auto& [kod, sira, ad, deger, mesaj] : hatali) {
        try {
            geciciNumara(kod, sira);
            ADD_FAILURE() << kod.toStdString() << " " << sira;
        } catch (const ArgumanHatasi& h) {
            EXPECT_EQ(h.ad(), ad);
            EXPECT_EQ(h.deger(), deger);
            EXPECT_EQ(h.mesaj(), mesaj);
        }
    }
}
