/*
 * Builds the envelope of an offline event, checks it once and turns it into wire JSON. The format
 * helpers at the top serve the Olay constructor, which throws ArgumanHatasi at the first broken
 * rule, so toJson can write the members without checking them again. One table maps event kinds to
 * wire text in both directions. The rest makes identifiers: uuid7 draws from one process-wide
 * generator whose millisecond and counter sit behind a mutex, and geciciNumara writes the
 * temporary number format that the constructor accepts.
 */
#include "esitleme/olay.h"

#include <QVariant>
#include <algorithm>
#include <cstdio>

#include "hatalar.h"
#include "kripto.h"
#include "metin/karakter.h"
#include "metin/kod_noktasi.h"

namespace lorbek {

namespace {

struct TurAdi {
    OlayTuru tur;
    const char16_t* ad;
};

// Searched by kind in wireName and by text in olayTuruOku. A new OlayTuru value needs a row here,
// or wireName returns an empty string for it.
constexpr TurAdi kTurAdlari[] = {
    {OlayTuru::saleCreate, u"sale.create"},       {OlayTuru::saleCancel, u"sale.cancel"},
    {OlayTuru::paymentCreate, u"payment.create"}, {OlayTuru::expenseCreate, u"expense.create"},
    {OlayTuru::incomeCreate, u"income.create"},   {OlayTuru::contactCreate, u"contact.create"},
    {OlayTuru::recordCancel, u"record.cancel"},   {OlayTuru::shiftHandover, u"shift.handover"},
    {OlayTuru::aidatCollect, u"aidat.collect"},
};

constexpr int kEnCokBasvuru = 20;
constexpr std::size_t kEnCokYukBayti = 65536;
constexpr qsizetype kEnCokSesKarakteri = 500;

constexpr const char16_t* kBasvuruAnahtarlari[] = {
    u"contact_client_uuid",
    u"sale_client_uuid",
    u"attachment_client_uuid",
    u"target_client_uuid",
};

// Düzenli ifade yerine elle: "\d" Unicode rakamlarını, "$" sondaki satır sonunu da kabul ederdi.
bool onaltilik(QChar c) {
    const char16_t k = c.unicode();
    return asciiRakam(c) || (k >= u'a' && k <= u'f') || (k >= u'A' && k <= u'F');
}
bool buyukHarfYaDaRakam(QChar c) {
    return asciiRakam(c) || (c.unicode() >= u'A' && c.unicode() <= u'Z');
}

// True for an empty view as well, so callers check the length or emptiness themselves.
bool hepsi(QStringView m, bool (*kosul)(QChar)) {
    return std::all_of(m.begin(), m.end(), kosul);
}

// Checks digits and dashes by position, not the calendar. The length test comes first because m[4]
// and m[7] need those characters to exist.
bool gunBiciminde(QStringView m) {
    return m.size() == 10 && m[4] == u'-' && m[7] == u'-' && hepsi(m.mid(0, 4), asciiRakam) &&
           hepsi(m.mid(5, 2), asciiRakam) && hepsi(m.mid(8, 2), asciiRakam);
}

bool kisaKodBiciminde(QStringView m) {
    return !m.isEmpty() && hepsi(m, buyukHarfYaDaRakam);
}

// "K-" + kısa kod + "-" + altı rakam.
bool geciciNumaraBiciminde(QStringView m) {
    // The shortest form has 10 characters: "K-", one code character and a 7-character tail.
    if (m.size() < 2 + 1 + 7 || !m.startsWith(u"K-")) return false;
    const QStringView kuyruk = m.right(7);
    // The code is what remains after 2 leading and 7 trailing characters. For "K-A7-000012" (11
    // characters) the tail is "-000012" and mid(2, 2) gives "A7".
    return kuyruk[0] == u'-' && hepsi(kuyruk.mid(1), asciiRakam) &&
           kisaKodBiciminde(m.mid(2, m.size() - 9));
}

SiraliJson metinVeyaNull(const std::optional<QString>& m) {
    return m ? SiraliJson(utf8(*m)) : SiraliJson(nullptr);
}

}  // namespace

QString wireName(OlayTuru tur) {
    for (const auto& t : kTurAdlari) {
        if (t.tur == tur) return QString::fromUtf16(t.ad);
    }
    return {};
}

std::optional<OlayTuru> olayTuruOku(QStringView wireMetni) {
    for (const auto& t : kTurAdlari) {
        if (wireMetni == QStringView(t.ad)) return t.tur;
    }
    return std::nullopt;
}

bool uuidBiciminde(QStringView m) {
    if (m.size() != 36) return false;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const bool tire = i == 8 || i == 13 || i == 18 || i == 23;
        // Dashes are required at these four positions and hex digits at the others, so braces or a
        // form without dashes fail.
        if (tire ? m[i] != u'-' : !onaltilik(m[i])) return false;
    }
    return true;
}

Olay::Olay(QString clientUuid, OlayTuru kind, std::int64_t deviceSeq, An occurredAt,
           QString businessDate, std::optional<QString> offlineNumber, Basvurular refs,
           SiraliJson payload, std::optional<QString> licenseId, bool voice,
           std::optional<QString> voiceText)
    : clientUuid_(std::move(clientUuid)),
      kind_(kind),
      deviceSeq_(deviceSeq),
      occurredAt_(occurredAt),
      businessDate_(std::move(businessDate)),
      offlineNumber_(std::move(offlineNumber)),
      refs_(std::move(refs)),
      payload_(std::move(payload)),
      licenseId_(std::move(licenseId)),
      voice_(voice),
      voiceText_(std::move(voiceText)) {
    // The checks read the members, not the parameters, because the parameters have already been
    // moved from. A throw here means no Olay object comes into being.
    if (!uuidBiciminde(clientUuid_)) {
        throw ArgumanHatasi(QStringLiteral("clientUuid"), clientUuid_,
                            QStringLiteral("UUID olmalı."));
    }
    if (deviceSeq_ < 1) {
        throw ArgumanHatasi(QStringLiteral("deviceSeq"), QVariant::fromValue<qlonglong>(deviceSeq_),
                            QStringLiteral("Sıra 1'den başlar."));
    }
    if (!gunBiciminde(businessDate_)) {
        throw ArgumanHatasi(QStringLiteral("businessDate"), businessDate_,
                            QStringLiteral("Y-m-d olmalı."));
    }
    if (offlineNumber_ && !geciciNumaraBiciminde(*offlineNumber_)) {
        throw ArgumanHatasi(QStringLiteral("offlineNumber"), *offlineNumber_,
                            QStringLiteral("Geçici numara biçimi K-KOD-000001 olmalı."));
    }
    // Tested before the loop, which keeps the pairwise duplicate search below short.
    if (refs_.size() > kEnCokBasvuru) {
        throw ArgumanHatasi(QStringLiteral("refs"),
                            QVariant::fromValue<qlonglong>(qlonglong(refs_.size())),
                            QStringLiteral("En çok 20 başvuru."));
    }
    for (auto i = refs_.begin(); i != refs_.end(); ++i) {
        const QString& anahtar = i->first;
        if (std::none_of(std::begin(kBasvuruAnahtarlari), std::end(kBasvuruAnahtarlari),
                         [&](const char16_t* a) { return anahtar == QStringView(a); })) {
            throw ArgumanHatasi(QStringLiteral("refs"), anahtar,
                                QStringLiteral("Bilinmeyen başvuru anahtarı."));
        }
        // Tel biçiminde bir nesne olduğundan aynı anahtar ikinci kez yazılamaz.
        if (std::any_of(refs_.begin(), i, [&](const auto& o) { return o.first == anahtar; })) {
            throw ArgumanHatasi(QStringLiteral("refs"), anahtar,
                                QStringLiteral("Başvuru anahtarı yinelenemez."));
        }
        if (!uuidBiciminde(i->second)) {
            throw ArgumanHatasi(QStringLiteral("refs"), i->second,
                                QStringLiteral("Başvuru UUID olmalı."));
        }
    }
    if (!payload_.is_object()) {
        throw ArgumanHatasi(QStringLiteral("payload"), QString::fromLatin1(payload_.type_name()),
                            QStringLiteral("Kayıt içeriği bir nesne olmalı."));
    }
    std::string yukMetni;
    try {
        // The compact dump serves two checks: it throws on invalid UTF-8, and its length is the
        // payload size in bytes, not characters. Exactly 65536 bytes still pass.
        yukMetni = payload_.dump();
    } catch (const SiraliJson::type_error&) {
        // Geçersiz UTF-8 saklanamaz ve gönderilemez; sessizce değiştirmek veriyi bozardı.
        throw ArgumanHatasi(QStringLiteral("payload"), QVariant(),
                            QStringLiteral("Kayıtta geçersiz metin."));
    }
    if (yukMetni.size() > kEnCokYukBayti) throw ArgumanHatasi(QStringLiteral("Kayıt çok büyük."));
    if (voiceText_) {
        if (!voice_)
            throw ArgumanHatasi(QStringLiteral("Tanınan metin yalnız sesli kayıtta olur."));
        if (!enCokKarakter(*voiceText_, kEnCokSesKarakteri)) {
            throw ArgumanHatasi(QStringLiteral("Tanınan metin en çok 500 karakter."));
        }
    }
}

// Absent values take two forms: offline_number and license_id are written as null, while channel
// and voice_text are left out. Empty refs become an empty object. Changing any of this changes the
// stored and sent format.
SiraliJson Olay::toJson() const {
    SiraliJson j = SiraliJson::object();
    j["client_uuid"] = utf8(clientUuid_);
    j["kind"] = utf8(wireName(kind_));
    j["device_seq"] = deviceSeq_;
    j["occurred_at"] = utf8(isoMetni(occurredAt_));
    j["business_date"] = utf8(businessDate_);
    j["offline_number"] = metinVeyaNull(offlineNumber_);
    SiraliJson basvurular = SiraliJson::object();
    for (const auto& [anahtar, deger] : refs_) basvurular[utf8(anahtar)] = utf8(deger);
    j["refs"] = std::move(basvurular);
    j["payload"] = payload_;
    j["license_id"] = metinVeyaNull(licenseId_);
    if (voice_) {
        j["channel"] = "voice";
        if (voiceText_) j["voice_text"] = utf8(*voiceText_);
    }
    return j;
}

QString Uuid7Uretici::uret() {
    return uret(
        std::chrono::duration_cast<std::chrono::microseconds>(simdikiAn().time_since_epoch())
            .count());
}

// Division truncates toward zero, so a negative remainder takes one more off: -1500 µs gives -1 -
// 1 = -2 ms, and -1000 µs stays -1 ms.
QString Uuid7Uretici::uret(std::int64_t saatMikrosaniye) {
    // Eksi sonsuza doğru yuvarlanan milisaniye.
    const std::int64_t simdi = saatMikrosaniye / 1000 - (saatMikrosaniye % 1000 < 0 ? 1 : 0);
    std::int64_t milisaniye;
    std::uint32_t sayac;
    {
        // The lock covers just the shared millisecond and counter. The bytes are built afterwards
        // from local copies, so other threads do not wait for that work.
        const std::lock_guard<std::mutex> k(kilit_);
        // A later millisecond restarts the counter at a random value bounded by 2047, leaving the
        // upper half of the 12-bit range for further ids. An equal or earlier clock reading keeps
        // sonMilisaniye_ and raises the counter instead.
        if (simdi > sonMilisaniye_) {
            sayac_ = rastgeleTamsayi(2047);
            sonMilisaniye_ = simdi;
        } else if (++sayac_ > 4095) {
            // Sayaç taştı: saatin önüne geçilir, kimlikler yine artar.
            sayac_ = rastgeleTamsayi(2047);
            // From here the stored millisecond may be ahead of the clock; later calls go on
            // counting in it until the clock passes it.
            ++sonMilisaniye_;
        }
        milisaniye = sonMilisaniye_;
        sayac = sayac_;
    }
    QByteArray b(16, '\0');
    const auto ms = static_cast<std::uint64_t>(milisaniye);
    // The 48-bit millisecond goes in with its highest byte first, so that comparing the ids as
    // text follows time order.
    for (int i = 0; i < 6; ++i) b[i] = static_cast<char>((ms >> (8 * (5 - i))) & 0xFF);
    // The high half of this byte is version 7, the low half the top four counter bits. Counter
    // 0x5A3 gives bytes 0x75 and 0xA3.
    b[6] = static_cast<char>(0x70 | (sayac >> 8));
    b[7] = static_cast<char>(sayac & 0xFF);
    b.replace(8, 8, rastgeleBaytlar(8));
    // Sets the top two bits to 10, the UUID variant, and keeps the other six random: 0xFF becomes
    // 0xBF.
    b[8] = static_cast<char>((static_cast<unsigned char>(b[8]) & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(b.toHex());
    return hex.left(8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) +
           u'-' + hex.mid(20);
}

Uuid7Uretici& Uuid7Uretici::ortak() {
    // A function-local static is created on the first call, and C++ makes that creation safe
    // between threads.
    static Uuid7Uretici uretici;
    return uretici;
}

QString uuid7() {
    return Uuid7Uretici::ortak().uret();
}

QString geciciNumara(const QString& kisaKod, std::int64_t sira) {
    if (!kisaKodBiciminde(kisaKod)) {
        throw ArgumanHatasi(QStringLiteral("kisaKod"), kisaKod,
                            QStringLiteral("Kısa kod büyük harf ve rakamdan oluşmalı."));
    }
    // The upper limit keeps the number at six digits, since rightJustified pads but does not
    // shorten here. For code "A7" and 12 the result is "K-A7-000012".
    if (sira < 1 || sira > 999999) {
        throw ArgumanHatasi(QStringLiteral("sira"), QVariant::fromValue<qlonglong>(sira),
                            QStringLiteral("Sıra 1 ile 999999 arasında olmalı."));
    }
    return QStringLiteral("K-") + kisaKod + u'-' + QString::number(sira).rightJustified(6, u'0');
}

}  // namespace lorbek
