/*
 * Judges one event against tables of field rules and answers with the first problem found as a
 * short text, or with nothing when the event fits. zarfDenetle checks the envelope field by field
 * and treats an absent key like null. olayDenetle runs it first, then finds the type in kurallar
 * and walks envelope and payload with nesneDenetle, which also holds the keys to the table's
 * order. Tables carry small predicates, and dizisi turns a field table into such a predicate, so
 * nested rows go through the same walk. Apart from constant tables, the state kept is the
 * per-thread pattern cache in desen.
 */
#include "olay_denetimi.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

#include "esitleme/olay.h"

namespace lorbek::test {

namespace {

using Uygun = std::function<bool(const SiraliJson&)>;

// One key of an object. With zorunlu false the key may be left out, but once present its value
// must still satisfy uygun: an optional tamsayiMi field is refused when it is sent as null. A
// field that may be null but must be present pairs zorunlu true with a predicate such as
// tamsayiYaDaNull.
struct Alan {
    const char* ad;
    bool zorunlu;
    Uygun uygun;
};

struct TurKurali {
    const char* tur;
    // When true, offline_number must hold a number of the K- form; when false it must be null.
    bool numarali;
    // Whether an event of this type may carry the channel key.
    bool sesli;
    QStringList refs;           // izin verilen başvuru anahtarları
    QString zorunluRef;         // boş değilse bulunmalı
    std::vector<Alan> alanlar;  // yükün anahtarları, sırasıyla
};

// Desenler bir kez derlenir: her paketteki her olay için yeniden derlemek hizmetin ölçümlerdeki
// payını büyütürdü. Anahtar desenin (sabit metnin) adresidir.
bool desen(const SiraliJson& j, const char* d) {
    // Values of another type fail here, so the get below cannot throw and the predicates built on
    // desen need no type test of their own.
    if (!j.is_string()) return false;
    // The map belongs to the thread, so no lock is needed. Because the key is the address and not
    // the text, callers must pass string literals; a reused buffer would find the pattern compiled
    // for its former content.
    thread_local std::unordered_map<const char*, QRegularExpression> derlenmis;
    auto it = derlenmis.find(d);
    if (it == derlenmis.end()) {
        it = derlenmis
                 .emplace(d, QRegularExpression(
                                 QRegularExpression::anchoredPattern(QString::fromLatin1(d))))
                 .first;
    }
    // The stored pattern is anchored at both ends, so the whole text has to match and not just a
    // part of it.
    return it->second.match(qmetin(j.get<std::string>())).hasMatch();
}

const Uygun tamsayiMi = [](const SiraliJson& j) { return j.is_number_integer(); };
// Used for keys that must be present although they may have no value.
const Uygun tamsayiYaDaNull = [](const SiraliJson& j) {
    return j.is_null() || j.is_number_integer();
};
const Uygun mantiksal = [](const SiraliJson& j) { return j.is_boolean(); };
const Uygun doluMetin = [](const SiraliJson& j) {
    // The text must equal its own trimmed form and not be empty: "Ali" passes, while "", "  " and
    // " Ali" fail.
    return j.is_string() && !qmetin(j.get<std::string>()).trimmed().isEmpty() &&
           qmetin(j.get<std::string>()).trimmed() == qmetin(j.get<std::string>());
};
const Uygun metinYaDaNullMi = [](const SiraliJson& j) { return j.is_null() || j.is_string(); };
const Uygun nesneYaDaNull = [](const SiraliJson& j) { return j.is_null() || j.is_object(); };
// Yazıldığı gibi giden tutar: virgülsüz, en çok iki ondalık, sıfırdan büyük.
const Uygun tutar = [](const SiraliJson& j) {
    // The first pattern fixes the form and the second asks for one nonzero digit. "12.5" and
    // "0.05" pass both, "0.00" fails the second, "1,250" fails the first.
    return desen(j, "[0-9]+(\\.[0-9]{1,2})?") && desen(j, ".*[1-9].*");
};
// Exactly two decimals with an optional minus: "-12.50" passes, "12.5" does not.
const Uygun paraMetni = [](const SiraliJson& j) { return desen(j, "-?[0-9]+\\.[0-9]{2}"); };
// Up to four decimals, and zero is accepted, unlike in tutar.
const Uygun miktar = [](const SiraliJson& j) { return desen(j, "[0-9]+(\\.[0-9]{1,4})?"); };
// Same form as tutar but without the nonzero test, so a line priced "0.00" is accepted.
const Uygun fiyat = [](const SiraliJson& j) { return desen(j, "[0-9]+(\\.[0-9]{1,2})?"); };
const Uygun oran = [](const SiraliJson& j) {
    // Accepts a sign, surrounding blanks and a missing part on either side of the point: "20",
    // "+18." and ".5" pass, a lone "." fails.
    return desen(j, "\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)\\s*");
};
const Uygun an = [](const SiraliJson& j) {
    // Takes three or six fraction digits and demands the closing Z. It checks the shape only, not
    // whether the day exists in the calendar.
    return desen(j, "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}([0-9]{3})?Z");
};
const Uygun sha256 = [](const SiraliJson& j) { return desen(j, "[0-9a-f]{64}"); };
Uygun secenek(std::vector<std::string> degerler) {
    // The list is copied into the predicate, which lives on in the rule table after this call has
    // returned.
    return [degerler](const SiraliJson& j) {
        return j.is_string() &&
               std::find(degerler.begin(), degerler.end(), j.get<std::string>()) != degerler.end();
    };
}

// Nesnenin anahtarları kuralların sırasında mı, zorunlular var mı, değerler uygun mu.
std::optional<QString> nesneDenetle(const SiraliJson& nesne, const std::vector<Alan>& alanlar,
                                    const QString& yer) {
    // Also guards the recursion from dizisi, where an array element may be of a different type.
    if (!nesne.is_object()) return yer + QStringLiteral(" nesne değil");
    // Index of the first rule not yet passed. It only moves forward, and that is what enforces the
    // order. With rules a (required), b (optional), c (required), the object {a, c} takes sira
    // from 0 to 1 and then, jumping over b, to 3.
    std::size_t sira = 0;
    for (const auto& [anahtar, deger] : nesne.items()) {
        std::size_t i = sira;
        while (i < alanlar.size() && anahtar != alanlar[i].ad) ++i;
        if (i == alanlar.size()) {
            // The search above began at sira, so a key can be missed because its rule was already
            // passed. This second search over the whole table tells that case from an unknown key.
            // The init capture is there because a structured binding cannot be captured directly
            // before C++20.
            const bool bilinen = std::any_of(alanlar.begin(), alanlar.end(),
                                             [&ad = anahtar](const Alan& a) { return ad == a.ad; });
            return yer +
                   (bilinen ? QStringLiteral(" anahtar sırası bozuk: ")
                            : QStringLiteral(" bilinmeyen anahtar: ")) +
                   qmetin(anahtar);
        }
        // Rules jumped over to reach this key must be optional. A required one is reported as
        // missing here even if its key follows later in the object: {c, a} gives "eksik: a".
        for (std::size_t k = sira; k < i; ++k) {
            if (alanlar[k].zorunlu) return yer + QStringLiteral(" eksik: ") + alanlar[k].ad;
        }
        if (!alanlar[i].uygun(deger))
            return yer + QStringLiteral(" uygunsuz değer: ") + qmetin(anahtar) + u'=' +
                   jsonMetni(deger);
        // Moving past the matched rule means that a rule can be satisfied only once.
        sira = i + 1;
    }
    // Required rules after the last key were not looked at in the loop; for an empty object that
    // is the whole table.
    for (std::size_t k = sira; k < alanlar.size(); ++k) {
        if (alanlar[k].zorunlu) return yer + QStringLiteral(" eksik: ") + alanlar[k].ad;
    }
    return std::nullopt;
}

Uygun dizisi(std::vector<Alan> elemanAlanlari, bool bosOlabilir) {
    // Runs nesneDenetle on the elements and keeps only yes or no. The caller's message therefore
    // names the array's key and prints its full value, not the field inside the row that failed.
    // The field table is copied, so the predicate owns it.
    return [elemanAlanlari, bosOlabilir](const SiraliJson& j) {
        if (!j.is_array() || (!bosOlabilir && j.empty())) return false;
        for (const SiraliJson& e : j) {
            if (nesneDenetle(e, elemanAlanlari, {})) return false;
        }
        return true;
    };
}

const std::vector<TurKurali>& kurallar() {
    // Built on the first call; the language guarantees a single construction even if several
    // threads arrive together. The order of the fields in an entry is the order demanded of the
    // payload, so a new field must be put where the sender writes it. An empty lines array is
    // refused, an empty payments array is accepted.
    static const std::vector<TurKurali> k = {
        {"sale.create",
         true,
         true,
         {QStringLiteral("contact_client_uuid")},
         {},
         {
             {"register_id", false, tamsayiMi},
             {"contact_id", false, tamsayiMi},
             {"sale_kind", true, secenek({"okc", "pending", "exempt"})},
             {"lines", true,
              dizisi({{"item_id", true, tamsayiYaDaNull},
                      {"unit", true, metinYaDaNullMi},
                      {"quantity", true, miktar},
                      {"unit_gross", true, fiyat},
                      {"manual_price", true, mantiksal},
                      {"discount", true, nesneYaDaNull},
                      {"description", true, metinYaDaNullMi},
                      {"vat_rate", true, oran}},
                     false)},
             {"discount", true, nesneYaDaNull},
             {"payments", true,
              dizisi({{"method", true, secenek({"cash", "card", "transfer", "credit"})},
                      {"amount", true, tutar},
                      {"tendered", true, metinYaDaNullMi},
                      {"account_id", true, tamsayiYaDaNull}},
                     true)},
             {"invoice_requested", true, mantiksal},
             {"paper_waybill_number", false, doluMetin},
         }},
        {"payment.create",
         true,
         true,
         {QStringLiteral("contact_client_uuid")},
         {},
         {
             {"type", true, secenek({"collection", "payment"})},
             {"amount", true, tutar},
             {"account_id", true, tamsayiMi},
             {"contact_id", false, tamsayiMi},
             {"description", false, doluMetin},
         }},
        {"expense.create",
         true,
         true,
         {QStringLiteral("attachment_client_uuid")},
         {},
         {
             {"amount", true, tutar},
             {"account_id", true, tamsayiMi},
             {"category_id", true, tamsayiMi},
             {"contact_id", false, tamsayiMi},
             {"description", false, doluMetin},
             {"attachment_sha256", false, sha256},
         }},
        {"income.create",
         true,
         false,
         {},
         {},
         {
             {"amount", true, tutar},
             {"account_id", true, tamsayiMi},
             {"category_id", true, tamsayiMi},
             {"description", false, doluMetin},
         }},
        {"aidat.collect",
         true,
         false,
         {},
         {},
         {
             {"amount", true, tutar},
             {"account_id", true, tamsayiMi},
             {"contact_id", true, tamsayiMi},
             {"unit_id", false, tamsayiMi},
             {"expected_open", false, paraMetni},
             {"description", false, doluMetin},
         }},
        {"contact.create",
         false,
         true,
         {},
         {},
         {
             {"name", true, doluMetin},
             {"phone", false, doluMetin},
             {"tax_number", false, doluMetin},
         }},
        {"record.cancel",
         false,
         false,
         {QStringLiteral("target_client_uuid")},
         QStringLiteral("target_client_uuid"),
         {{"reason", true, doluMetin}}},
        {"shift.handover",
         false,
         false,
         {},
         {},
         {
             {"account_id", true, tamsayiMi},
             {"started_at", true, an},
             {"ended_at", true, an},
             {"expected", true, paraMetni},
             {"counted", true, [](const SiraliJson& j) { return desen(j, "[0-9]+\\.[0-9]{2}"); }},
             {"note", false, doluMetin},
         }},
    };
    // A reference to the static table, so the iterator olayDenetle takes from it stays valid.
    return k;
}

const QStringList kTurler = {
    QStringLiteral("sale.create"),    QStringLiteral("sale.cancel"),
    QStringLiteral("payment.create"), QStringLiteral("expense.create"),
    QStringLiteral("income.create"),  QStringLiteral("contact.create"),
    QStringLiteral("record.cancel"),  QStringLiteral("shift.handover"),
    QStringLiteral("aidat.collect"),
};
// Keys known to the envelope check; the refs list of a type narrows them further in olayDenetle.
const QStringList kBasvurular = {
    QStringLiteral("contact_client_uuid"),
    QStringLiteral("sale_client_uuid"),
    QStringLiteral("attachment_client_uuid"),
    QStringLiteral("target_client_uuid"),
};
// This limit and the two below are also written out as digits in the messages of zarfDenetle, so
// both places must change together.
constexpr std::size_t kEnBuyukYuk = 65536;
// Counted in Unicode code points, not in bytes or UTF-16 units.
constexpr qsizetype kEnUzunSesMetni = 500;
constexpr std::size_t kEnCokBasvuru = 20;

}  // namespace

std::optional<QString> zarfDenetle(const SiraliJson& olay) {
    if (!olay.is_object()) return QStringLiteral("olay nesne değil");
    // Returns a copy, or null for an absent key. The contains test is needed because operator[] on
    // a const object has no defined result for a missing key. Absent and null thus look the same
    // here: an event without license_id passes this check and is stopped only by the key table in
    // olayDenetle.
    const auto deger = [&](const char* a) { return olay.contains(a) ? olay[a] : SiraliJson(); };
    const SiraliJson tur = deger("kind");
    if (!tur.is_string() || !kTurler.contains(qmetin(tur.get<std::string>())))
        return QStringLiteral("tanınmayan tür: ") + jsonMetni(tur);
    // From here on the type is known, so it is put in front of the messages.
    const QString yer = qmetin(tur.get<std::string>()) + QStringLiteral(": ");
    const SiraliJson id = deger("client_uuid");
    if (!id.is_string() || !uuidBiciminde(qmetin(id.get<std::string>())))
        return yer + QStringLiteral("client_uuid UUID değil");
    // The integer test comes first, so the comparison sees only numbers; 0 is refused and 1 is the
    // smallest accepted.
    if (!deger("device_seq").is_number_integer() || deger("device_seq") < 1)
        return yer + QStringLiteral("device_seq 1'den küçük ya da tamsayı değil");
    if (!an(deger("occurred_at"))) return yer + QStringLiteral("occurred_at ISO-8601 UTC değil");
    if (!desen(deger("business_date"), "[0-9]{4}-[0-9]{2}-[0-9]{2}"))
        return yer + QStringLiteral("business_date Y-m-d değil");
    // Either null or the full form: "K-AB1-000001" passes, "K-ab1-1" fails on the small letters
    // and on the digit count. Which of the two a type needs is decided in olayDenetle.
    if (!deger("offline_number").is_null() &&
        !desen(deger("offline_number"), "K-[A-Z0-9]+-[0-9]{6}"))
        return yer + QStringLiteral("offline_number K-KOD-000001 biçiminde değil");
    const SiraliJson refs = deger("refs");
    if (!refs.is_object()) return yer + QStringLiteral("refs nesne değil");
    if (refs.size() > kEnCokBasvuru) return yer + QStringLiteral("en çok 20 başvuru");
    for (const auto& [anahtar, d] : refs.items()) {
        if (!kBasvurular.contains(qmetin(anahtar)))
            return yer + QStringLiteral("bilinmeyen başvuru anahtarı ") + qmetin(anahtar);
        if (!d.is_string() || !uuidBiciminde(qmetin(d.get<std::string>())))
            return yer + QStringLiteral("başvuru UUID değil");
    }
    // The size is measured on the compact dump without ASCII escaping, so a letter such as "ş"
    // counts as its two UTF-8 bytes and not as a six-character escape. The replace handler keeps
    // broken UTF-8 from throwing during the dump.
    const SiraliJson yuk = deger("payload");
    if (!yuk.is_object()) return yer + QStringLiteral("payload nesne değil");
    // Sıkışık JSON'un UTF-8 boyu.
    if (yuk.dump(-1, ' ', false, SiraliJson::error_handler_t::replace).size() > kEnBuyukYuk)
        return yer + QStringLiteral("payload 65536 bayttan büyük");
    if (!metinYaDaNullMi(deger("license_id")))
        return yer + QStringLiteral("license_id metin değil");
    // Presence is tested, not the value: a channel sent as null is present, differs from "voice"
    // and is refused.
    if (olay.contains("channel") && deger("channel") != "voice")
        return yer + QStringLiteral("channel \"voice\" değil");
    if (olay.contains("voice_text")) {
        if (!olay.contains("channel")) return yer + QStringLiteral("voice_text sesli kayıtta olur");
        const SiraliJson& m = olay["voice_text"];
        if (!m.is_string()) return yer + QStringLiteral("voice_text metin değil");
        // toUcs4 makes a character outside the basic plane count once, where QString::size would
        // count two. A text of 500 passes, 501 is refused.
        if (qmetin(m.get<std::string>()).toUcs4().size() > kEnUzunSesMetni)
            return yer + QStringLiteral("voice_text 500 karakterden uzun");
    }
    return std::nullopt;
}

std::optional<QString> olayDenetle(const SiraliJson& olay) {
    // Must stay first: the code below relies on the event being an object with a known type and on
    // refs and payload being objects.
    if (auto sorun = zarfDenetle(olay)) return sorun;
    const QString tur = olay.contains("kind") && olay["kind"].is_string()
                            ? qmetin(olay["kind"].get<std::string>())
                            : QString();
    const auto& liste = kurallar();
    const auto kural = std::find_if(liste.begin(), liste.end(), [&](const TurKurali& k) {
        return tur == QLatin1String(k.tur);
    });
    if (kural == liste.end()) return QStringLiteral("tanınmayan tür: ") + tur;

    const bool sesli = olay.contains("channel");
    // One of the pair is enough to make both keys required below, so user_id without user_sig is
    // reported as missing user_sig. With neither present, both are optional and the event passes
    // unsigned.
    const bool imzali = olay.contains("user_id") || olay.contains("user_sig");
    // Built anew for an event because two of its rules depend on it: offline_number on the type,
    // and the signature pair on imzali. The order of the entries is the required order of the
    // envelope keys.
    std::vector<Alan> zarf = {
        {"client_uuid", true,
         [](const SiraliJson& j) {
             return j.is_string() && uuidBiciminde(qmetin(j.get<std::string>()));
         }},
        {"kind", true, [](const SiraliJson& j) { return j.is_string(); }},
        {"device_seq", true, [](const SiraliJson& j) { return j.is_number_integer() && j > 0; }},
        {"occurred_at", true, an},
        {"business_date", true,
         [](const SiraliJson& j) { return desen(j, "[0-9]{4}-[0-9]{2}-[0-9]{2}"); }},
        {"offline_number", true,
         [numarali = kural->numarali](const SiraliJson& j) {
             // Stricter than zarfDenetle, which accepts null or a number for any type. sale.create
             // must bring a number, contact.create must bring null.
             return numarali ? desen(j, "K-[A-Z0-9]+-[0-9]{6}") : j.is_null();
         }},
        {"refs", true, [](const SiraliJson& j) { return j.is_object(); }},
        {"payload", true, [](const SiraliJson& j) { return j.is_object(); }},
        {"license_id", true, metinYaDaNullMi},
        {"channel", false, [](const SiraliJson& j) { return j == "voice"; }},
        {"voice_text", false, doluMetin},
        {"user_id", imzali, tamsayiMi},
        {"user_sig", imzali, [](const SiraliJson& j) { return desen(j, "[A-Za-z0-9_-]{86}"); }},
    };
    if (auto sorun = nesneDenetle(olay, zarf, tur + QStringLiteral(" zarf"))) return sorun;
    // Among the present rules, income.create, for example, refuses channel even though the
    // envelope table allows it.
    if (sesli && !kural->sesli) return tur + QStringLiteral(": ses kanalı bu türde olmaz");
    if (olay.contains("voice_text") && !sesli) return tur + QStringLiteral(": voice_text kanalsız");

    for (const auto& [anahtar, deger] : olay["refs"].items()) {
        // A key known to the envelope may still be wrong for the type: target_client_uuid is
        // accepted for record.cancel but not for sale.create.
        if (!kural->refs.contains(qmetin(anahtar)))
            return tur + QStringLiteral(": izinsiz başvuru ") + qmetin(anahtar);
        if (!deger.is_string() || !uuidBiciminde(qmetin(deger.get<std::string>())))
            return tur + QStringLiteral(": başvuru UUID değil");
    }
    // Of the rules above, only record.cancel sets this; without its target the event would not say
    // what to cancel.
    if (!kural->zorunluRef.isEmpty() && !olay["refs"].contains(utf8(kural->zorunluRef)))
        return tur + QStringLiteral(": başvuru eksik: ") + kural->zorunluRef;
    // The digest needs the attachment reference, but not the reverse: a reference without a digest
    // passes.
    if (olay["payload"].contains("attachment_sha256") &&
        !olay["refs"].contains("attachment_client_uuid"))
        return tur + QStringLiteral(": ek özeti eki olmadan");

    // Comes last, so a problem in the references is reported before one in the payload.
    return nesneDenetle(olay["payload"], kural->alanlar, tur + QStringLiteral(" payload"));
}

}  // namespace lorbek::test
