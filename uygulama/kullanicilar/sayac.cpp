#include "kullanicilar/sayac.h"

#include <algorithm>
#include <limits>

#include "json.h"
#include "json_alanlari.h"

namespace lorbek {

namespace {

std::optional<An> sayacAnOku(const SiraliJson& j, const char* ad) {
    const auto it = j.find(ad);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return isoOku(qmetin(it->get<std::string>()));
}

SiraliJson anYaz(const std::optional<An>& an) {
    return an ? SiraliJson(utf8(isoMetni(*an))) : SiraliJson();
}

}  // namespace

Sayac Sayac::guncelle(An an) const {
    Sayac s = *this;
    s.sonAn = an;
    return s;
}

Sayac Sayac::oku(const std::optional<QString>& metin) {
    if (!metin) return {};
    const SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    if (j.is_discarded() || !j.is_object()) return {};
    Sayac s;
    // null sıfır sayılır; yok, sayı olmayan ya da eksi değer bütün sayacı sıfırlar (eksi bir
    // sayaç kilide kalan denemeleri çoğaltırdı).
    const auto y = j.find("yanlis");
    if (y == j.end()) return {};
    if (!y->is_null()) {
        if (!y->is_number()) return {};
        const auto n = kesikTamsayiOku(*y);
        if (n ? *n < 0 : !(y->get<double>() > 0)) return {};
        // Bozuk büyük değer (64 bite sığmayan da) bir sonraki artırmada taşmasın; sınır
        // çizelgeyi etkilemez.
        s.yanlis = std::min<qint64>(n.value_or(std::numeric_limits<qint64>::max()),
                                    std::numeric_limits<qint32>::max());
    }
    s.kilitBitis = sayacAnOku(j, "kilit_bitis");
    s.sonAn = sayacAnOku(j, "son_an");
    return s;
}

QString Sayac::metin() const {
    SiraliJson j = SiraliJson::object();
    j["yanlis"] = yanlis;
    j["kilit_bitis"] = anYaz(kilitBitis);
    j["son_an"] = anYaz(sonAn);
    return jsonMetni(j);
}

An korunanSimdi(const Saat& saat, const Sayac& sayac) {
    const An simdi = saat();
    return sayac.sonAn && *sayac.sonAn > simdi ? *sayac.sonAn : simdi;
}

}  // namespace lorbek
