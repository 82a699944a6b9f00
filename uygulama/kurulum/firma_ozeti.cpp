#include "kurulum/firma_ozeti.h"

#include "kesinti/json_okuma.h"

namespace lorbek {

std::optional<FirmaOzeti> FirmaOzeti::json(const SiraliJson& deger) {
    if (!deger.is_object()) return std::nullopt;
    const auto id = deger.find("id");
    if (id == deger.end()) return std::nullopt;
    const auto no = jsonTamsayi(*id);
    if (!no) return std::nullopt;
    FirmaOzeti f;
    f.id = *no;
    if (const auto ad = deger.find("name"); ad != deger.end() && !ad->is_null()) {
        f.name = jsonMetinBicimi(*ad);
    }
    f.slug = jsonDoluMetin(deger, "slug");
    f.edition = jsonDoluMetin(deger, "edition");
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
