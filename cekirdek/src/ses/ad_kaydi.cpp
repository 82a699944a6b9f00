/*
 * Writes a name record as diagnostic JSON or as one line of text; a record without alternative
 * names gets no "es_adlar" key rather than an empty array.
 */
#include "ses/ad_kaydi.h"

namespace lorbek {

SiraliJson AdKaydi::toJson() const {
    SiraliJson j = SiraliJson::object();
    j["anahtar"] = utf8(anahtar);
    j["ad"] = utf8(ad);
    if (!esAdlar.isEmpty()) {
        SiraliJson es = SiraliJson::array();
        for (const QString& e : esAdlar) es.push_back(utf8(e));
        j["es_adlar"] = std::move(es);
    }
    return j;
}

QString AdKaydi::metin() const {
    return QStringLiteral("AdKaydi(") + anahtar + QStringLiteral(", ") + ad + u')';
}

}  // namespace lorbek
