/*
 * Builds a product summary from one database row and answers stock and unit questions from the
 * JSON kept in it. satir reads the columns once; the other methods look only at veri, so they work
 * without the row, and on the default empty object when parsing fails.
 */
#include "kesinti/urun_ozeti.h"

#include "kesinti/kesinti_okuma.h"
#include "kesinti/okuma_degerleri.h"

namespace lorbek {

UrunOzeti UrunOzeti::satir(const Satir& s) {
    UrunOzeti u;
    u.id = okuma::gerekliTamsayi(s, u"id");
    u.ad = okuma::metin(s, u"ad").value_or(QString());
    u.barkod = okuma::metin(s, u"barkod");
    u.birim = okuma::metin(s, u"birim");
    u.kdv = okuma::metin(s, u"kdv");
    u.stok = okuma::metin(s, u"stok");
    // Veri metin değilse de boş nesne: sunucu kaydı okunamıyorsa ürün yine listelenir.
    const auto& veri = s[u"veri"].icerik();
    if (const auto* m = std::get_if<QString>(&veri)) {
        if (auto j = KesintiOkuma::json(*m)) u.veri = std::move(*j);
    }
    return u;
}

bool UrunOzeti::negatifSatis() const {
    return okuma::dogru(veri, "allow_negative_sale");
}

bool UrunOzeti::stokTakipli() const {
    return okuma::dogru(veri, "track_stock");
}

QStringList UrunOzeti::birimler() const {
    QStringList adlar;
    const Json* liste = okuma::liste(veri, "units");
    if (!liste) return adlar;
    for (const Json& b : *liste) {
        if (!b.is_object()) continue;
        // A unit without a name adds an empty string, while entries that are not objects are
        // skipped.
        adlar << okuma::metin(b, "unit").value_or(QString());
    }
    return adlar;
}

}  // namespace lorbek
