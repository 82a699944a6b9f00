/*
 * Converts company entries between JSON and FirmaOzeti. Reading is tolerant and drops an entry
 * only for want of a usable id, while writing leaves out the optional fields that are empty. The
 * company list code also compares the written text to tell whether a list has changed.
 */
#include "kurulum/firma_ozeti.h"

#include "json.h"
#include "json_alanlari.h"

namespace lorbek {

std::optional<FirmaOzeti> FirmaOzeti::json(const SiraliJson& deger) {
    if (!deger.is_object()) return std::nullopt;
    const auto id = deger.find("id");
    if (id == deger.end()) return std::nullopt;
    const auto no = kesikTamsayiOku(*id);
    if (!no) return std::nullopt;
    FirmaOzeti f;
    f.id = *no;
    // A missing or null name leaves an empty string and keeps the entry, so toJson still writes
    // "name".
    if (const auto ad = deger.find("name"); ad != deger.end() && !ad->is_null()) {
        f.name = metinYazimi(*ad);
    }
    f.slug = doluMetinDegeri(deger, "slug");
    f.edition = doluMetinDegeri(deger, "edition");
    return f;
}

SiraliJson FirmaOzeti::toJson() const {
    SiraliJson j = SiraliJson::object();
    j["id"] = id;
    j["name"] = utf8(name);
    if (slug) j["slug"] = utf8(*slug);
    if (edition) j["edition"] = utf8(*edition);
    return j;
}

QList<FirmaOzeti> FirmaOzeti::liste(const SiraliJson& dizi) {
    QList<FirmaOzeti> l;
    if (!dizi.is_array()) return l;
    for (const auto& e : dizi) {
        // Accepted entries keep the order of the array, and duplicates are not merged.
        if (auto f = json(e)) l.append(std::move(*f));
    }
    return l;
}

SiraliJson FirmaOzeti::listeJson(const QList<FirmaOzeti>& liste) {
    SiraliJson j = SiraliJson::array();
    for (const FirmaOzeti& f : liste) j.push_back(f.toJson());
    return j;
}

}  // namespace lorbek
