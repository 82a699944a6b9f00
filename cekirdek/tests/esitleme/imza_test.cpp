/*
 * Pins down, byte for byte, the text that gets signed for an event: the canonical JSON form, the
 * line layout of the signed text, the Ed25519 signature over it and its base64url spelling. The
 * parts build on each other, since two lines of the text are hashes of canonical JSON and the
 * signature covers the finished text. The table tests start from a valid envelope, change it in
 * one row's way and compare either a line of the result or the message, name and value of the
 * error thrown. Expected texts are written out as literals, so a change in the signed format shows
 * up as a failure here.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "esitleme/imza.h"
#include "hatalar.h"

using namespace lorbek;

namespace {

// Succeeds when f throws ArgumanHatasi with the given message, name and value. Another exception
// type is not caught here and escapes to the test runner. The case label is streamed into each
// check, because the callers loop over tables and a bare failure would not tell which row broke.
void hataBekle(const std::function<void()>& f, const QString& ad, const QVariant& deger,
               const QString& mesaj, const char* durum) {
    try {
        f();
        // Reached when f returns normally. The failure is non-fatal, so the remaining rows of the
        // table still run.
        ADD_FAILURE() << durum << ": hata bekleniyordu";
    } catch (const ArgumanHatasi& h) {
        EXPECT_EQ(h.mesaj(), mesaj) << durum;
        EXPECT_EQ(h.ad(), ad) << durum;
        EXPECT_EQ(h.deger(), deger) << durum << ": " << h.deger().toString().toStdString();
    }
}

// Parsing keeps the keys in their written order, which the canonical tests rely on:
// {"1":"y","0":"x"} has to reach kanonik unsorted to give a different result from
// {"0":"x","1":"y"}.
SiraliJson imzaJson(const char* metin) {
    return SiraliJson::parse(metin);
}

}  // namespace

// Keys are sorted by character code, so "B" precedes "a" and "é" follows "z". An object whose keys
// are exactly 0, 1, ... in that order is written as a list; a gap, the wrong order or a key such
// as "00" keeps it an object. The empty list and the empty object both become {}, at depth as
// well. U+2028, U+2029 and control characters below U+0020 are escaped, while the slash, U+007F
// and non-ASCII letters stay raw.
TEST(Kanonik, BicimDurumlari) {
    const std::vector<std::pair<const char*, const char*>> durumlar = {
        {"null", "null"},
        {"true", "true"},
        {"false", "false"},
        {"-3", "-3"},
        {"18446744073709551615", "18446744073709551615"},
        {R"({"b":1,"a":2,"B":3})", R"({"B":3,"a":2,"b":1})"},
        {R"({"é":1,"z":2})", R"({"z":2,"é":1})"},
        {R"({"ab":1,"a":2})", R"({"a":2,"ab":1})"},
        {R"({"0":"x","1":"y"})", R"(["x","y"])"},
        {R"({"1":"y","0":"x"})", R"({"0":"x","1":"y"})"},
        {R"({"0":1,"2":2})", R"({"0":1,"2":2})"},
        {R"({"00":1})", R"({"00":1})"},
        {"[]", "{}"},
        {"{}", "{}"},
        {"[{}]", "[{}]"},
        {"[[],1]", "[{},1]"},
        {R"({"b":{"d":[1,{"y":null,"x":true}],"c":"t"},"a":[]})",
         R"({"a":{},"b":{"c":"t","d":[1,{"x":true,"y":null}]}})"},
        {R"("\tx\u2028ü")", R"("\tx\u2028ü")"},
        {R"("\b\f\n\r\"\\/\u007f\u001f\u0000\u2029")",
         "\"\\b\\f\\n\\r\\\"\\\\/\x7f\\u001f\\u0000\\u2029\""},
        {R"("😀 İ")", R"("😀 İ")"},
        {R"({"a\nb":1,"\u0001":2})", R"({"\u0001":2,"a\nb":1})"},
    };
    for (const auto& [girdi, beklenen] : durumlar) {
        EXPECT_EQ(kanonik(imzaJson(girdi)), QString::fromUtf8(beklenen)) << girdi;
    }
}

// There are three grounds for refusal: a fractional number, text that is not valid UTF-8, and a
// JSON kind with no canonical form. The error names the kind of leaf ("v" for a value, "s" for
// text) and carries that leaf alone, so {"a":{"b":[2e3]}} reports 2000.0 and not the object around
// it.
TEST(Kanonik, Reddedilenler) {
    const QString ondalik = "İmzalanan kayıtta ondalıklı sayı olamaz.";
    const QString metin = "İmzalanan kayıtta geçersiz metin.";
    const QString desteksiz = "İmzalanan kayıtta desteklenmeyen değer.";
    // The input is held as a built value because several rows cannot come from JSON text: the
    // parser itself refuses invalid UTF-8, and binary or discarded values have no spelling in
    // JSON.
    struct Durum {
        const char* ad;
        SiraliJson deger;
        QString hataAdi;
        QVariant hataDegeri;
        QString mesaj;
    };
    // Numbers are judged by stored type and not by size, so 1.0 and 2e3 are refused although they
    // are whole. Bad text is reported as raw bytes, since decoding it to QString would replace the
    // faulty ones. A surrogate pair with each half encoded in three bytes is refused too, even
    // though the halves would form a valid character in UTF-16.
    const std::vector<Durum> durumlar = {
        {"1.5", 1.5, "v", 1.5, ondalik},
        {"1.0 metinden", imzaJson("[1.0]"), "v", 1.0, ondalik},
        {"iç içe ondalık", imzaJson(R"({"a":{"b":[2e3]}})"), "v", 2000.0, ondalik},
        {"eşsiz düşük vekil", "a\xED\xB0\x80", "s", QByteArray("a\xED\xB0\x80"), metin},
        {"ayrı kodlanmış vekil çifti", "\xED\xA0\xBD\xED\xB8\x80", "s",
         QByteArray("\xED\xA0\xBD\xED\xB8\x80"), metin},
        {"geçersiz bayt", "\xFF", "s", QByteArray("\xFF"), metin},
        {"fazla uzun kodlama", "\xC0\xAF", "s", QByteArray("\xC0\xAF"), metin},
        {"yarım dizi", "\xC3", "s", QByteArray("\xC3"), metin},
        {"U+10FFFF üstü", "\xF4\x90\x80\x80", "s", QByteArray("\xF4\x90\x80\x80"), metin},
        {"anahtarda", SiraliJson{{"a\xFF", 1}}, "s", QByteArray("a\xFF"), metin},
        {"ikili", SiraliJson::binary({1, 2}), "v", QByteArray("\x01\x02"), desteksiz},
        {"atılmış", SiraliJson(SiraliJson::value_t::discarded), "v", QVariant(), desteksiz},
    };
    for (const auto& d : durumlar) {
        hataBekle([&] { kanonik(d.deger); }, d.hataAdi, d.hataDegeri, d.mesaj, d.ad);
    }
}

namespace {

// Every optional field is filled in, so a row can remove or spoil one and leave the rest valid.
// The keys in refs and payload are deliberately out of sorted order here: the expected hashes
// below are taken over the sorted form and would not match a plain dump.
const char* const kZarf = R"({
  "client_uuid": "0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b",
  "kind": "sale.create",
  "device_seq": 5,
  "occurred_at": "2024-05-01T09:00:00.007Z",
  "business_date": "2024-05-01",
  "offline_number": "K-AB12-000042",
  "refs": {"sale_client_uuid": "0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5c",
           "contact_client_uuid": "0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b"},
  "payload": {"total": "12.50", "attachment_sha256": "ab12", "lines": [{"qty": "1"}]},
  "license_id": "lic-9",
  "channel": "voice",
  "voice_text": "yüz lira",
  "user_id": 7,
  "user_sig": "eski"
})";

// Each instance parses the template again, so a change made in one row cannot leak into the next.
// Device, company and tenant are passed beside the envelope. They are handed over in that order
// but appear in the text as tenant, company, device; their differing values make a swap visible.
struct Imzalanan {
    SiraliJson zarf = SiraliJson::parse(kZarf);
    QString cihaz = "d-1";
    QString firma = "42";
    QString kiraci = "t-1";
    QString metin() const { return olayImzaMetni(zarf, cihaz, firma, kiraci); }
};

// Hashes the UTF-8 bytes up to the first NUL. The digest comes from sha256Hex, so these tests fix
// which bytes are hashed, not the hash function itself.
QString imzaHex(const char* utf8) {
    return sha256Hex(QByteArray(utf8));
}

}  // namespace

// Recognised text, refs and payload enter as hashes, which keeps them to one line whatever they
// contain. The attachment digest counts twice: as a line of its own and inside the payload hash,
// because it is not taken out of the payload.
TEST(OlayImzaMetni, SatirlarTabloSirasiyla) {
    const QStringList beklenen = {
        "lorbek-olay-imza-v1",
        "t-1",
        "42",
        "d-1",
        "7",
        "0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b",
        "sale.create",
        "5",
        "2024-05-01T09:00:00.007Z",
        "2024-05-01",
        "K-AB12-000042",
        "lic-9",
        "voice",
        imzaHex("yüz lira"),
        "ab12",
        imzaHex(R"({"contact_client_uuid":"0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5b",)"
                R"("sale_client_uuid":"0190a0b1-2c3d-7e4f-8a9b-0c1d2e3f4a5c"})"),
        imzaHex(R"({"attachment_sha256":"ab12","lines":[{"qty":"1"}],"total":"12.50"})"),
    };
    const QString metin = Imzalanan().metin();
    EXPECT_EQ(metin, beklenen.join(u'\n'));
    // Seventeen lines need sixteen separators, with none after the last line. A trailing newline
    // would change the signed bytes.
    EXPECT_EQ(metin.count(u'\n'), 16);
    EXPECT_FALSE(metin.endsWith(u'\n'));
    EXPECT_EQ(QString::fromLatin1(kOlayImzaSurumu).size(), 19);
    // With this alphabet the version tag cannot contain a line break and is the same bytes in
    // Latin-1 and UTF-8.
    for (QChar c : QString::fromLatin1(kOlayImzaSurumu)) {
        EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-');
    }
}

// A missing or null optional field leaves its line empty instead of dropping it, so the later
// lines keep their numbers. Without that, a value could slide into the place of another field and
// still give the same text.
TEST(OlayImzaMetni, IsteyeBagliSatirlar) {
    struct Durum {
        const char* ad;
        std::function<void(SiraliJson&)> degistir;
        int satir;  // 1'den
        QString beklenen;
    };
    // Absent, null and empty refs share this hash, as does an absent payload; these two lines are
    // not left empty the way the other optional ones are.
    const QString bosOzet = imzaHex("{}");
    const std::vector<Durum> durumlar = {
        {"user_id metin", [](SiraliJson& z) { z["user_id"] = "12"; }, 5, "12"},
        {"numara null", [](SiraliJson& z) { z["offline_number"] = nullptr; }, 11, ""},
        {"numara yok", [](SiraliJson& z) { z.erase("offline_number"); }, 11, ""},
        {"lisans yok", [](SiraliJson& z) { z.erase("license_id"); }, 12, ""},
        {"kanal yok", [](SiraliJson& z) { z.erase("channel"); }, 13, ""},
        {"boş tanınan metin", [](SiraliJson& z) { z["voice_text"] = ""; }, 14, ""},
        {"tanınan metin null", [](SiraliJson& z) { z["voice_text"] = nullptr; }, 14, ""},
        {"satır sonlu tanınan metin", [](SiraliJson& z) { z["voice_text"] = "a\nb"; }, 14,
         imzaHex("a\nb")},
        {"ek özeti yok", [](SiraliJson& z) { z["payload"].erase("attachment_sha256"); }, 15, ""},
        {"ek özeti null", [](SiraliJson& z) { z["payload"]["attachment_sha256"] = nullptr; }, 15,
         ""},
        {"ek özeti tamsayı", [](SiraliJson& z) { z["payload"]["attachment_sha256"] = 42; }, 15,
         "42"},
        {"yük liste",
         [](SiraliJson& z) { z["payload"] = imzaJson(R"([{"attachment_sha256":"x"}])"); }, 15, ""},
        {"başvuru yok", [](SiraliJson& z) { z.erase("refs"); }, 16, bosOzet},
        {"başvuru null", [](SiraliJson& z) { z["refs"] = nullptr; }, 16, bosOzet},
        {"başvuru boş", [](SiraliJson& z) { z["refs"] = SiraliJson::object(); }, 16, bosOzet},
        {"yük yok", [](SiraliJson& z) { z.erase("payload"); }, 17, bosOzet},
        {"yük sıra anahtarlı", [](SiraliJson& z) { z["payload"] = imzaJson(R"({"0":1,"1":-2})"); },
         17, imzaHex("[1,-2]")},
    };
    for (const auto& d : durumlar) {
        Imzalanan i;
        d.degistir(i.zarf);
        const QStringList satirlar = i.metin().split(u'\n');
        // Must be fatal, because the next check indexes the list by line number. It also catches a
        // line break getting through: "a\nb" written unhashed would give 18 lines.
        ASSERT_EQ(satirlar.size(), 17) << d.ad;
        EXPECT_EQ(satirlar[d.satir - 1], d.beklenen) << d.ad;
    }

    // İmza ve tanınmayan anahtarlar metne girmez.
    Imzalanan i;
    const QString once = i.metin();
    // The signature is made from this text, so text that depended on user_sig would change as soon
    // as the field was filled in.
    i.zarf["user_sig"] = "yeni";
    i.zarf["sonradan"] = 1;
    EXPECT_EQ(i.metin(), once);
}

// Lines are checked in the order they are written, and the first faulty one decides the error.
// Envelope fields are reported under their own key; the three values passed beside it appear as
// tenant_uuid, company_id and device_uuid.
TEST(OlayImzaMetni, Hatalar) {
    const QString eksik = "İmza alanı eksik.";
    const QString tur = "İmza alanı metin ya da tamsayı olmalı.";
    const QString satirSonu = "İmza alanı satır sonu içeremez.";
    const QString gecersiz = "İmzalanan kayıtta geçersiz metin.";
    struct Durum {
        const char* ad;
        std::function<void(Imzalanan&)> boz;
        QString hataAdi;
        QVariant deger;
        QString mesaj;
    };
    // An envelope that is not an object is reported as a missing user_id, the first envelope field
    // in line order. Faults inside refs or payload surface under the names kanonik uses, "v" and
    // "s". Recognised text must be a string, whereas the attachment digest may also be an integer.
    // A refused list is carried as its compact JSON text.
    const std::vector<Durum> durumlar = {
        {"user_id yok", [](Imzalanan& i) { i.zarf.erase("user_id"); }, "user_id", QVariant(),
         eksik},
        {"user_id null", [](Imzalanan& i) { i.zarf["user_id"] = nullptr; }, "user_id", QVariant(),
         eksik},
        {"client_uuid yok", [](Imzalanan& i) { i.zarf.erase("client_uuid"); }, "client_uuid",
         QVariant(), eksik},
        {"kind yok", [](Imzalanan& i) { i.zarf.erase("kind"); }, "kind", QVariant(), eksik},
        {"device_seq yok", [](Imzalanan& i) { i.zarf.erase("device_seq"); }, "device_seq",
         QVariant(), eksik},
        {"occurred_at yok", [](Imzalanan& i) { i.zarf.erase("occurred_at"); }, "occurred_at",
         QVariant(), eksik},
        {"business_date yok", [](Imzalanan& i) { i.zarf.erase("business_date"); }, "business_date",
         QVariant(), eksik},
        {"zarf nesne değil", [](Imzalanan& i) { i.zarf = SiraliJson::array(); }, "user_id",
         QVariant(), eksik},
        {"numarada satır sonu", [](Imzalanan& i) { i.zarf["offline_number"] = "K-A\n"; },
         "offline_number", "K-A\n", satirSonu},
        {"lisansta satır başı", [](Imzalanan& i) { i.zarf["license_id"] = "a\rb"; }, "license_id",
         "a\rb", satirSonu},
        {"ondalıklı sıra", [](Imzalanan& i) { i.zarf["device_seq"] = 1.5; }, "device_seq", 1.5,
         tur},
        {"mantıksal tür", [](Imzalanan& i) { i.zarf["kind"] = true; }, "kind", true, tur},
        {"liste kanal", [](Imzalanan& i) { i.zarf["channel"] = imzaJson(R"(["voice"])"); },
         "channel", R"(["voice"])", tur},
        {"sayı tanınan metin", [](Imzalanan& i) { i.zarf["voice_text"] = 5; }, "voice_text",
         qlonglong(5), "İmza alanı metin olmalı."},
        {"mantıksal ek özeti", [](Imzalanan& i) { i.zarf["payload"]["attachment_sha256"] = false; },
         "attachment_sha256", false, tur},
        {"yükte ondalık", [](Imzalanan& i) { i.zarf["payload"]["oran"] = 0.18; }, "v", 0.18,
         "İmzalanan kayıtta ondalıklı sayı olamaz."},
        {"başvuruda geçersiz metin", [](Imzalanan& i) { i.zarf["refs"]["a"] = "\xED\xB0\x80"; },
         "s", QByteArray("\xED\xB0\x80"), gecersiz},
        {"user_id geçersiz UTF-8", [](Imzalanan& i) { i.zarf["user_id"] = "7\xFF"; }, "user_id",
         QByteArray("7\xFF"), gecersiz},
        {"tanınan metin geçersiz UTF-8", [](Imzalanan& i) { i.zarf["voice_text"] = "\xC3"; },
         "voice_text", QByteArray("\xC3"), gecersiz},
        {"kiracıda satır sonu", [](Imzalanan& i) { i.kiraci = "t\n"; }, "tenant_uuid", "t\n",
         satirSonu},
        {"firmada eşsiz vekil", [](Imzalanan& i) { i.firma = QString(QChar(0xD800)); },
         "company_id", QString(QChar(0xD800)), gecersiz},
        {"cihazda satır başı", [](Imzalanan& i) { i.cihaz = "\r"; }, "device_uuid", "\r",
         satirSonu},
        {"ilk hatalı satır belirler: kiracı önce",
         [](Imzalanan& i) {
             i.zarf.erase("user_id");
             i.kiraci = "\n";
         },
         "tenant_uuid", "\n", satirSonu},
        {"ilk hatalı satır belirler: zorunlu alan önce",
         [](Imzalanan& i) {
             i.zarf["offline_number"] = "\n";
             i.zarf.erase("business_date");
         },
         "business_date", QVariant(), eksik},
        {"ilk hatalı satır belirler: ek özeti başvurudan önce",
         [](Imzalanan& i) {
             i.zarf["refs"]["x"] = 1.5;
             i.zarf["payload"]["attachment_sha256"] = "a\nb";
         },
         "attachment_sha256", "a\nb", satirSonu},
    };
    for (const auto& d : durumlar) {
        Imzalanan i;
        d.boz(i);
        hataBekle([&] { i.metin(); }, d.hataAdi, d.deger, d.mesaj, d.ad);
    }
}

// The seed is a fixed 32 bytes, which makes the key pair the same on each run.
TEST(OlayImzala, Ed25519IleDogrulanir) {
    const auto anahtar = Ed25519AnahtarCifti::tohumdan(QByteArray(32, '\x07'));
    const QString metin = Imzalanan().metin();
    const QString imza = olayImzala(anahtar, metin);
    // A signature is 64 bytes, or 512 bits; at six bits a character that takes 86 characters
    // without padding.
    ASSERT_EQ(imza.size(), 86);
    for (QChar c : imza) {
        // The range check is needed beside isLetterOrNumber, which also accepts letters outside
        // ASCII.
        EXPECT_TRUE((c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'-' || c == u'_');
    }
    const auto baytlar = base64UrlCoz(imza);
    // Fatal, since the lines below dereference the optional.
    ASSERT_TRUE(baytlar);
    ASSERT_EQ(baytlar->size(), 64);
    EXPECT_TRUE(Ed25519AnahtarCifti::dogrula(anahtar.acikAnahtar(), metin.toUtf8(), *baytlar));
    EXPECT_FALSE(
        Ed25519AnahtarCifti::dogrula(anahtar.acikAnahtar(), (metin + u'x').toUtf8(), *baytlar));
    // Ed25519 derives its nonce from the key and the message, so signing the same text again gives
    // the same signature.
    EXPECT_EQ(olayImzala(anahtar, metin), imza);
}

// One, two and three bytes become two, three and four characters, with no "=" added. The bytes FB
// FF split into the six-bit groups 62, 63 and 60, which are "-", "_" and "8", so this row covers
// both characters in which the URL alphabet differs from plain base64.
TEST(Base64UrlDolgusuz, Durumlar) {
    const std::vector<std::pair<QByteArray, QString>> durumlar = {
        {{}, ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {QByteArray("\xfb\xff", 2), "-_8"},
    };
    for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(base64UrlDolgusuz(girdi), beklenen);
    EXPECT_EQ(base64UrlDolgusuz(QByteArray(32, '\x01')).size(), 43);
}
