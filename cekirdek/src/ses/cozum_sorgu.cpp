// Okuma modelinden yanıtlanan sorular: vadeler, kasa ve hesap bakiyesi, cari bakiyesi, günün
// özeti, stok ve fiyat. Sorgular bugünden başka bir günü sorabilir.
#include "ses/cozum.h"

namespace lorbek::cozum {

namespace {

// Words are compared whole, so each inflected form has to be listed; a form left out, such as
// "kasamda", is not recognised.
const Kume& kasaYeriSozleri() {
    static const Kume k =
        kume({u"kasa", u"kasada", u"kasadaki", u"kasanın", u"kasadan", u"kasaya", u"kasayı"});
    return k;
}

const Kume& eldekiParaSozleri() {
    static const Kume k = kume({u"var", u"para", u"vardı"});
    return k;
}

}  // namespace

// The first branch that returns decides, so their order matters: "kasada ne kadar var" gets the
// kasa balance before the price branch can see "ne kadar". A null result means no query pattern
// fits.
CozumSonucuPtr Cozum::sorgu() {
    const QDate gun = tarihVar_ ? tarihGun_ : bugun_;
    const bool aralik = tarihVar_ && tarihBitis_.has_value();
    // A kasa balance belongs to a single day, so a date range yields null. Callers return that
    // null directly and the later branches are not tried.
    const auto kasa = [&](std::optional<AdKaydi> hesap) -> CozumSonucuPtr {
        if (aralik) return nullptr;
        return std::make_shared<KasaDurumuNiyeti>(std::move(hesap), gun);
    };

    // Unlike the kasa and summary branches, this one accepts a range; a single day is passed as
    // both start and end.
    if (onek({u"vade"})) {
        return std::make_shared<VadesiGelenlerNiyeti>(gun, aralik ? *tarihBitis_ : gun);
    }

    // Accounts are tried before cariler. An ambiguous account name raises no question here; the
    // kasa words and then the cari search get their turn.
    if (onek({u"bakiye", u"borc", u"borç", u"alacak", u"alacağ"}) || ifade(u"hesabı ne")) {
        const Arama hesap = adAra(katalog_.hesaplar);
        if (const auto* t = std::get_if<TekAd>(&hesap.sonuc)) return kasa(t->kayit);
        if (var(kasaYeriSozleri())) return kasa(tekNakit());
        const Arama cari = adAra(katalog_.cariler);
        isaretle(cari);
        if (const auto* t = std::get_if<TekAd>(&cari.sonuc)) {
            return std::make_shared<CariBakiyeNiyeti>(t->kayit);
        }
        if (const auto* c = std::get_if<CokluAd>(&cari.sonuc)) {
            return std::make_shared<Soru>(
                QStringLiteral("cari"), QStringLiteral("Hangi cari? ") + adlar(c->kayitlar) + u'.',
                c->kayitlar, std::make_shared<CariBakiyeNiyeti>());
        }
        // With no match for "ahmet bakiyesi", "bakiyesi" drops out as a stop prefix and "ahmet"
        // goes into the not-found text.
        return std::make_shared<Soru>(QStringLiteral("cari"),
                                      cariBulunamadi(QStringLiteral("Hangi carinin bakiyesi?")),
                                      QList<AdKaydi>{}, std::make_shared<CariBakiyeNiyeti>());
    }

    if (var(kasaYeriSozleri()) || ifade(u"kasa durumu")) return kasa(tekNakit());

    // Without a single account match control moves on, so "ayran ne kadar" can still reach the
    // price branch.
    if (soru() && (var(eldekiParaSozleri()) || ifade(u"ne kadar"))) {
        const Arama hesap = adAra(katalog_.hesaplar);
        if (const auto* t = std::get_if<TekAd>(&hesap.sonuc)) return kasa(t->kayit);
    }

    if (onek({u"satış", u"özet", u"ciro", u"hasılat", u"sattı", u"gider"}) || ifade(u"gün sonu")) {
        if (aralik) return nullptr;
        return std::make_shared<GunlukOzetNiyeti>(gun);
    }

    // "stoğ" covers the softened stem, as in "stoğu". The counting phrases also need "var", since
    // they do not point to stock by themselves.
    if (onek({u"stok", u"stoğ", u"stokta"}) ||
        ((ifade(u"kaç tane") || ifade(u"kaç adet")) && var(kume({u"var"})))) {
        const Arama urun = adAra(katalog_.urunler);
        if (const auto* t = std::get_if<TekAd>(&urun.sonuc)) {
            return std::make_shared<StokSorguNiyeti>(t->kayit);
        }
        if (const auto* c = std::get_if<CokluAd>(&urun.sonuc)) {
            return std::make_shared<Soru>(QStringLiteral("urun"), urunSorusu(c->kayitlar),
                                          c->kayitlar, std::make_shared<StokSorguNiyeti>());
        }
        return std::make_shared<Soru>(QStringLiteral("urun"), QStringLiteral("Hangi ürünün stoğu?"),
                                      QList<AdKaydi>{}, std::make_shared<StokSorguNiyeti>());
    }

    // Kept apart because only an explicit price word justifies asking for the product; "kaç para"
    // with no product found ends in null.
    const bool fiyatSozu = onek({u"fiyat"});
    if (fiyatSozu || ifade(u"kaç lira") || ifade(u"kaça") || ifade(u"ne kadar") ||
        ifade(u"kaç para")) {
        const Arama urun = adAra(katalog_.urunler);
        if (const auto* t = std::get_if<TekAd>(&urun.sonuc)) {
            return std::make_shared<FiyatSorguNiyeti>(t->kayit);
        }
        if (const auto* c = std::get_if<CokluAd>(&urun.sonuc)) {
            return std::make_shared<Soru>(QStringLiteral("urun"), urunSorusu(c->kayitlar),
                                          c->kayitlar, std::make_shared<FiyatSorguNiyeti>());
        }
        if (fiyatSozu) {
            return std::make_shared<Soru>(QStringLiteral("urun"),
                                          QStringLiteral("Hangi ürünün fiyatı?"), QList<AdKaydi>{},
                                          std::make_shared<FiyatSorguNiyeti>());
        }
    }
    return nullptr;
}

}  // namespace lorbek::cozum
