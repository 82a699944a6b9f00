/*
 * Writes command results as JSON, decides when two results are equal and holds the fixed messages
 * for commands that were not understood. For intents, toJson() takes the short field form, adds
 * the type keys and sorts, while equality goes through esitlikJsonu(), which takes the full
 * records and the doubt flag. Both paths meet in alanlarJsonu(tam), so a field left out there is
 * missing from the diagnostic text and from the comparison alike. The name tables at the top
 * depend on the order of the enums in the header.
 */
#include "ses/cozum_sonucu.h"

#include <map>
#include <string>
#include <typeinfo>

#include "hesap/dec.h"
#include "zaman.h"

namespace lorbek {

namespace {

// Anahtarları kod birimi sırasıyla yeni bir nesneye dizer (anahtarlar ASCII: bayt sırası aynıdır).
SiraliJson sirali(const SiraliJson& nesne) {
    // The map orders the keys and stores pointers into nesne, which outlives the call, so values
    // are copied just once. Nested objects keep their own order.
    std::map<std::string, const SiraliJson*> sira;
    for (auto it = nesne.begin(); it != nesne.end(); ++it) sira[it.key()] = &it.value();
    SiraliJson j = SiraliJson::object();
    for (const auto& [k, v] : sira) j[k] = *v;
    return j;
}

// tam chooses the whole record for equality or the key alone for the diagnostic JSON; a missing
// record becomes null in both.
SiraliJson kayitJson(const std::optional<AdKaydi>& k, bool tam) {
    if (!k) return nullptr;
    return tam ? k->toJson() : SiraliJson(utf8(k->anahtar));
}

SiraliJson metinJson(const std::optional<QString>& s) {
    return s ? SiraliJson(utf8(*s)) : SiraliJson(nullptr);
}

// Sesli onayın kapandığı sınır: bu tutar dahil sesle onaylanır.
bool sinirUstunde(const std::optional<QString>& tutar) {
    // "10000.00" gives false and "10000.01" gives true; a missing amount also gives false.
    static const Dec sinir(QStringLiteral("10000.00"));
    return tutar && Dec(*tutar).isGreaterThan(sinir);
}

// The enum value is used as the index, so cokUzun, with value 1, reads the second entry. A value
// added or moved in an enum needs the same change here, or the name read is wrong or lies past the
// end of the array.
const char* const kNedenAdlari[] = {"bos",           "cokUzun",     "kalipYok", "tarihBugunDegil",
                                    "tutarGecersiz", "onayBelirsiz"};
const char* const kHedefAdlari[] = {"satis", "tahsilat", "gider",  "listeler",
                                    "kasa",  "kayitlar", "ayarlar"};
const char* const kOdemeAdlari[] = {"nakit", "kart", "veresiye"};

}  // namespace

QString degerAdi(OdemeBicimi d) {
    return QString::fromLatin1(kOdemeAdlari[static_cast<int>(d)]);
}
QString degerAdi(EkranHedefi d) {
    return QString::fromLatin1(kHedefAdlari[static_cast<int>(d)]);
}
QString degerAdi(AnlasilmamaNedeni d) {
    return QString::fromLatin1(kNedenAdlari[static_cast<int>(d)]);
}
QString tanimMetni(OdemeBicimi d) {
    return QStringLiteral("OdemeBicimi.") + degerAdi(d);
}
QString tanimMetni(EkranHedefi d) {
    return QStringLiteral("EkranHedefi.") + degerAdi(d);
}
QString tanimMetni(AnlasilmamaNedeni d) {
    return QStringLiteral("AnlasilmamaNedeni.") + degerAdi(d);
}

QString CozumSonucu::jsonMetni() const {
    return lorbek::jsonMetni(toJson());
}

// The type is compared first, so a TahsilatNiyeti and an OdemeNiyeti with the same fields differ.
// Comparing esitlikJsonu() rather than toJson() also catches records that share a key but differ
// elsewhere.
bool operator==(const CozumSonucu& a, const CozumSonucu& b) {
    return typeid(a) == typeid(b) && a.esitlikJsonu() == b.esitlikJsonu();
}

SiraliJson Niyet::alanlarJsonu(bool) const {
    return SiraliJson::object();
}

// The two common keys are added after the fields and then sorted in: a finished sale gives cari,
// odeme, sonuc, tur.
SiraliJson Niyet::toJson() const {
    SiraliJson j = alanlar();
    j["sonuc"] = "niyet";
    j["tur"] = utf8(tur());
    return sirali(j);
}

// belirsiz is listed apart because alanlarJsonu() does not carry the flag.
SiraliJson Niyet::esitlikJsonu() const {
    return SiraliJson{
        {"tur", utf8(tur())}, {"alanlar", alanlarJsonu(true)}, {"belirsiz", adBelirsizMi()}};
}

SiraliJson YazmaNiyeti::toJson() const {
    SiraliJson j = Niyet::toJson();
    // The key appears just when voice approval is closed; its absence means it is open. Sorting
    // again is needed, since the new key lands at the end but belongs before "sonuc".
    if (!sesliOnayKapali()) return j;
    j["sesli_onay_kapali"] = true;
    return sirali(j);
}

SatisTamamlaNiyeti::SatisTamamlaNiyeti(std::optional<OdemeBicimi> odeme,
                                       std::optional<AdKaydi> cari, bool adBelirsiz)
    : odeme_(odeme), cari_(std::move(cari)), adBelirsiz_(adBelirsiz) {}

SiraliJson SatisTamamlaNiyeti::alanlarJsonu(bool tam) const {
    return SiraliJson{{"odeme", odeme_ ? SiraliJson(utf8(degerAdi(*odeme_))) : nullptr},
                      {"cari", kayitJson(cari_, tam)}};
}

CariHareketNiyeti::CariHareketNiyeti(std::optional<AdKaydi> cari, std::optional<QString> tutar,
                                     std::optional<AdKaydi> hesap, std::optional<QString> aciklama,
                                     bool adBelirsiz)
    : cari_(std::move(cari)),
      tutar_(std::move(tutar)),
      hesap_(std::move(hesap)),
      aciklama_(std::move(aciklama)),
      adBelirsiz_(adBelirsiz) {}

bool CariHareketNiyeti::sesliOnayKapali() const {
    return adBelirsiz_ || sinirUstunde(tutar_);
}

// A missing cari, tutar or hesap is written as null, while a missing aciklama leaves its key out.
SiraliJson CariHareketNiyeti::alanlarJsonu(bool tam) const {
    SiraliJson j{{"cari", kayitJson(cari_, tam)},
                 {"tutar", metinJson(tutar_)},
                 {"hesap", kayitJson(hesap_, tam)}};
    if (aciklama_) j["aciklama"] = utf8(*aciklama_);
    return j;
}

GiderNiyeti::GiderNiyeti(std::optional<AdKaydi> kategori, std::optional<QString> tutar,
                         std::optional<AdKaydi> hesap, std::optional<AdKaydi> cari, bool adBelirsiz)
    : kategori_(std::move(kategori)),
      tutar_(std::move(tutar)),
      hesap_(std::move(hesap)),
      cari_(std::move(cari)),
      adBelirsiz_(adBelirsiz) {}

bool GiderNiyeti::sesliOnayKapali() const {
    return adBelirsiz_ || sinirUstunde(tutar_);
}

SiraliJson GiderNiyeti::alanlarJsonu(bool tam) const {
    SiraliJson j{{"kategori", kayitJson(kategori_, tam)},
                 {"tutar", metinJson(tutar_)},
                 {"hesap", kayitJson(hesap_, tam)}};
    if (cari_) j["cari"] = kayitJson(cari_, tam);
    return j;
}

SiraliJson HizliCariNiyeti::alanlarJsonu(bool) const {
    return SiraliJson{{"ad", metinJson(ad_)}};
}

SiraliJson SatisSatiri::toJson() const {
    SiraliJson j = SiraliJson::object();
    if (birim) j["birim"] = utf8(*birim);
    j["miktar"] = utf8(miktar);
    j["urun"] = utf8(urun.anahtar);
    return j;
}

SatisEkleNiyeti::SatisEkleNiyeti(QList<SatisSatiri> satirlar, std::optional<OdemeBicimi> odeme,
                                 std::optional<AdKaydi> cari)
    : satirlar_(std::move(satirlar)), odeme_(odeme), cari_(std::move(cari)) {}

// The short line is built first, and in the full form its urun value is replaced by the whole
// record. odeme and cari appear just when set, unlike in SatisTamamlaNiyeti, which writes null.
SiraliJson SatisEkleNiyeti::alanlarJsonu(bool tam) const {
    SiraliJson liste = SiraliJson::array();
    for (const SatisSatiri& s : satirlar_) {
        SiraliJson sj = s.toJson();
        if (tam) sj["urun"] = s.urun.toJson();
        liste.push_back(std::move(sj));
    }
    SiraliJson j{{"satirlar", std::move(liste)}};
    if (odeme_) j["odeme"] = utf8(degerAdi(*odeme_));
    if (cari_) j["cari"] = kayitJson(cari_, tam);
    return j;
}

SatisMiktarNiyeti::SatisMiktarNiyeti(std::optional<AdKaydi> urun, std::optional<QString> miktar)
    : urun_(std::move(urun)), miktar_(std::move(miktar)) {}

SiraliJson SatisMiktarNiyeti::alanlarJsonu(bool tam) const {
    return SiraliJson{{"urun", kayitJson(urun_, tam)}, {"miktar", metinJson(miktar_)}};
}

SiraliJson TekKayitliNiyet::alanlarJsonu(bool tam) const {
    return SiraliJson{{alanAdi(), kayitJson(kayit_, tam)}};
}

SiraliJson GunlukOzetNiyeti::alanlarJsonu(bool) const {
    return SiraliJson{{"gun", utf8(gunMetni(gun_))}};
}

SiraliJson KasaDurumuNiyeti::alanlarJsonu(bool tam) const {
    return SiraliJson{{"hesap", kayitJson(hesap_, tam)}, {"gun", utf8(gunMetni(gun_))}};
}

SiraliJson VadesiGelenlerNiyeti::alanlarJsonu(bool) const {
    return SiraliJson{{"gun", utf8(gunMetni(gun_))}, {"bitis", utf8(gunMetni(bitis_))}};
}

SiraliJson EkranAcNiyeti::alanlarJsonu(bool) const {
    return SiraliJson{{"hedef", utf8(degerAdi(hedef_))}};
}

Soru::Soru(QString alan, QString metin, QList<AdKaydi> adaylar, NiyetPtr eksik)
    : alan_(std::move(alan)),
      metin_(std::move(metin)),
      adaylar_(std::move(adaylar)),
      eksik_(std::move(eksik)) {
    // Q_ASSERT does nothing in builds with QT_NO_DEBUG; the null tests in the JSON methods below
    // cover those builds.
    Q_ASSERT(eksik_);
}

SiraliJson Soru::toJson() const {
    SiraliJson adaylar = SiraliJson::array();
    for (const AdKaydi& k : adaylar_) adaylar.push_back(utf8(k.anahtar));
    return SiraliJson{{"adaylar", std::move(adaylar)},
                      {"alan", utf8(alan_)},
                      {"eksik", eksik_ ? eksik_->toJson() : SiraliJson(nullptr)},
                      {"metin", utf8(metin_)},
                      {"sonuc", "soru"}};
}

SiraliJson Soru::esitlikJsonu() const {
    SiraliJson adaylar = SiraliJson::array();
    for (const AdKaydi& k : adaylar_) adaylar.push_back(k.toJson());
    // esitlikJsonu() is protected in Niyet, and Soru is a friend of CozumSonucu alone; the cast
    // makes the call legal, and virtual dispatch still runs the Niyet version.
    return SiraliJson{{"alan", utf8(alan_)},
                      {"metin", utf8(metin_)},
                      {"adaylar", std::move(adaylar)},
                      {"eksik", eksik_ ? static_cast<const CozumSonucu&>(*eksik_).esitlikJsonu()
                                       : SiraliJson(nullptr)}};
}

// The parameter is passed to mesajMetni(), not the member, because mesaj_ is declared before
// neden_ and is initialised first.
Anlasilmadi::Anlasilmadi(AnlasilmamaNedeni neden) : mesaj_(mesajMetni(neden)), neden_(neden) {}

QString Anlasilmadi::mesajMetni(AnlasilmamaNedeni neden) {
    // Örnek: bir kişiden ayrılma ekiyle nakit tahsilat.
    static const QString kalipYok = QStringLiteral(
        "Anlayamadım. Örnek: 'Ahmet Yılmaz'dan beş yüz lira nakit tahsilat'. Yardım için "
        "'yardım' deyin.");
    // There is no default, so a compiler with switch warnings can point out a new reason without a
    // message; the return after the switch serves values outside the enum.
    switch (neden) {
        case AnlasilmamaNedeni::bos:
            return QStringLiteral("Komut duyulmadı. ") + kalipYok;
        case AnlasilmamaNedeni::cokUzun:
            return QStringLiteral("Komut çok uzun. Kısaca tekrar söyleyin.");
        case AnlasilmamaNedeni::kalipYok:
            return kalipYok;
        case AnlasilmamaNedeni::tarihBugunDegil:
            return QStringLiteral("Sesli kayıt yalnız bugünün tarihiyle girilir.");
        case AnlasilmamaNedeni::tutarGecersiz:
            return QStringLiteral(
                "Tutar geçersiz. Sıfırdan büyük ve en çok 9.999.999,99 lira olmalı.");
        case AnlasilmamaNedeni::onayBelirsiz:
            return QStringLiteral(
                "Onaylamak için 'evet, onayla' deyin ya da Onayla düğmesine basın.");
    }
    return kalipYok;
}

// The message is left out, as it follows from neden. Equality uses this form too, through the base
// class default.
SiraliJson Anlasilmadi::toJson() const {
    return SiraliJson{{"neden", utf8(degerAdi(neden_))}, {"sonuc", "anlasilmadi"}};
}

}  // namespace lorbek
