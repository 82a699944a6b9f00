/*
 * Converts a printer setting between its in-memory form and two stored forms: text values under
 * the database's meta keys, and a JSON map. The enum fields travel as names in both forms, written
 * by the adi overloads and turned back by addan, which searches the arrays below. Reading is
 * lenient: an absent or unknown name becomes the fallback passed at the call site, so a damaged
 * entry affects its own field and leaves the others intact. Writing to the database groups the
 * keys in one islem call.
 */
#include "yazdirma/yazici_ayari.h"

#include <array>
#include <utility>

#include "veri/veritabani.h"

namespace lorbek {

namespace {

// These keys are the stored format: after a rename, oku would no longer find values saved under
// the old key and would return defaults for them.
const QString kTur = QStringLiteral("yazici_turu");
const QString kAdres = QStringLiteral("yazici_adres");
const QString kKodSayfasi = QStringLiteral("yazici_kod_sayfasi");
const QString kBoyut = QStringLiteral("yazici_boyut");
const QString kOtomatik = QStringLiteral("otomatik_yazdir");

// addan can only return values listed in these arrays. An enumerator added to the enum and to adi
// but not here would be saved by name, then read back as the fallback.
constexpr std::array kTurler = {YaziciTuru::yok, YaziciTuru::bluetooth, YaziciTuru::ag,
                                YaziciTuru::sistem};
constexpr std::array kKodSayfalari = {KodSayfasi::cp857, KodSayfasi::sadelestir};
constexpr std::array kBoyutlar = {FisBoyutu::rulo80, FisBoyutu::a4};

// Adı tam olarak tutan ilk değer (bildirim sırasıyla); yoksa varsayılan.
template <class E, std::size_t N>
E addan(const std::array<E, N>& degerler, const std::optional<QString>& ad, E varsayilan) {
    if (!ad) return varsayilan;
    for (E e : degerler) {
        // The match is exact and case-sensitive: "a4" gives FisBoyutu::a4, while "A4" matches
        // nothing and ends as rulo80.
        if (adi(e) == *ad) return e;
    }
    return varsayilan;
}

// A missing key and a non-string value both come back as nullopt, so addan treats them alike.
std::optional<QString> haritaMetni(const SiraliJson& harita, const char* anahtar) {
    if (!harita.is_object()) return std::nullopt;
    const auto it = harita.find(anahtar);
    if (it == harita.end() || !it->is_string()) return std::nullopt;
    return qmetin(it->get<std::string>());
}

}  // namespace

QString adi(YaziciTuru tur) {
    switch (tur) {
        case YaziciTuru::yok:
            return QStringLiteral("yok");
        case YaziciTuru::bluetooth:
            return QStringLiteral("bluetooth");
        case YaziciTuru::ag:
            return QStringLiteral("ag");
        case YaziciTuru::sistem:
            return QStringLiteral("sistem");
    }
    return {};
}

QString adi(KodSayfasi sayfa) {
    switch (sayfa) {
        case KodSayfasi::cp857:
            return QStringLiteral("cp857");
        case KodSayfasi::sadelestir:
            return QStringLiteral("sadelestir");
    }
    return {};
}

QString adi(FisBoyutu boyut) {
    switch (boyut) {
        case FisBoyutu::rulo80:
            return QStringLiteral("rulo80");
        case FisBoyutu::a4:
            return QStringLiteral("a4");
    }
    return {};
}

YaziciAyari::YaziciAyari(YaziciTuru tur, QString adres, KodSayfasi kodSayfasi, FisBoyutu boyut,
                         bool otomatik)
    : tur_(tur),
      adres_(std::move(adres)),
      kodSayfasi_(kodSayfasi),
      boyut_(boyut),
      otomatik_(otomatik) {}

YaziciAyari YaziciAyari::oku(Veritabani& vt) {
    return YaziciAyari(addan(kTurler, vt.meta(kTur), YaziciTuru::yok),
                       vt.meta(kAdres).value_or(QString()),
                       addan(kKodSayfalari, vt.meta(kKodSayfasi), KodSayfasi::sadelestir),
                       addan(kBoyutlar, vt.meta(kBoyut), FisBoyutu::rulo80),
                       vt.meta(kOtomatik) == QStringLiteral("1"));
}

void YaziciAyari::yaz(Veritabani& vt) const {
    // Yarıda kalan yazım iki ayar arasında karışık bir yazıcı bırakmasın.
    vt.db().islem([&] {
        vt.metaYaz(kTur, adi(tur_));
        vt.metaYaz(kAdres, adres_);
        vt.metaYaz(kKodSayfasi, adi(kodSayfasi_));
        vt.metaYaz(kBoyut, adi(boyut_));
        vt.metaYaz(kOtomatik, otomatik_ ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

SiraliJson YaziciAyari::json() const {
    SiraliJson j = SiraliJson::object();
    j["tur"] = utf8(adi(tur_));
    j["adres"] = utf8(adres_);
    j["kod_sayfasi"] = utf8(adi(kodSayfasi_));
    j["boyut"] = utf8(adi(boyut_));
    j["otomatik"] = otomatik_;
    return j;
}

YaziciAyari YaziciAyari::json(const SiraliJson& harita) {
    QString adres;
    if (harita.is_object()) {
        const auto it = harita.find("adres");
        // Unlike the enum names, a non-string address is kept as text through jsonMetni; null or a
        // missing key leaves it empty.
        if (it != harita.end() && !it->is_null())
            adres = it->is_string() ? qmetin(it->get<std::string>()) : jsonMetni(*it);
    }
    bool otomatik = false;
    if (harita.is_object()) {
        const auto it = harita.find("otomatik");
        // Only a JSON true turns this on; the number 1 or the text "1" gives false, although the
        // meta table uses "1".
        otomatik = it != harita.end() && it->is_boolean() && it->get<bool>();
    }
    return YaziciAyari(
        addan(kTurler, haritaMetni(harita, "tur"), YaziciTuru::yok), adres,
        addan(kKodSayfalari, haritaMetni(harita, "kod_sayfasi"), KodSayfasi::sadelestir),
        addan(kBoyutlar, haritaMetni(harita, "boyut"), FisBoyutu::rulo80), otomatik);
}

// An empty address supplied in d still replaces the old one, since only nullopt keeps the current
// value.
YaziciAyari YaziciAyari::kopya(const Degisiklik& d) const {
    return YaziciAyari(d.tur.value_or(tur_), d.adres.value_or(adres_),
                       d.kodSayfasi.value_or(kodSayfasi_), d.boyut.value_or(boyut_),
                       d.otomatik.value_or(otomatik_));
}

}  // namespace lorbek
