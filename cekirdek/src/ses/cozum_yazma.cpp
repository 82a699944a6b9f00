// Giriş ekranına taslak olan para hareketleri: hızlı cari, gider, tahsilat ve ödeme.
#include "ses/cozum.h"
#include "ses/metin_normal.h"

namespace lorbek::cozum {

namespace {

// These verbs also stand in tahsilatFiilleri(); cariHareketi() uses this set to tell buying goods
// from receiving money.
const Kume& satinAlmaFiilleri() {
    static const Kume k = kume({u"aldım", u"aldık", u"alındı"});
    return k;
}

const Kume& malSozleri() {
    static const Kume k = kume({u"mal", u"malı", u"malları", u"malzeme", u"ürün", u"ürünü",
                                u"ürünler", u"ürünleri", u"liralık"});
    return k;
}

const Kume& cariAdlari() {
    static const Kume k =
        kume({u"cari", u"müşteri", u"tedarikçi", u"carisi", u"cariyi", u"müşteriyi"});
    return k;
}

const Kume& olusturmaFiilleri() {
    static const Kume k = kume({u"ekle", u"oluştur", u"aç", u"tanımla", u"kaydet"});
    return k;
}

// Built from the two sets that trigger hizliCari(), so a trigger word added there is also kept out
// of the new name.
const Kume& hizliCariAtlananlar() {
    static const Kume k = [] {
        // This is a copy; the unite() calls below leave the shared cariAdlari() set unchanged.
        Kume t = cariAdlari();
        t.unite(olusturmaFiilleri());
        t.unite(kume({u"yeni", u"bir", u"olarak", u"adında", u"adlı", u"isimli", u"adıyla",
                      u"kaydı", u"adı"}));
        return t;
    }();
    return k;
}

constexpr Onekler kGiderOnekleri = {u"gider", u"masraf", u"harcama", u"harcadım"};

enum class Yon { tahsilat, odeme };

// The case suffix on the name shows the direction: "Ahmet'ten" (from) means a collection,
// "Ahmet'e" (to) a payment. Any other suffix, or none, gives no direction. An ambiguous name still
// counts, since its suffix is known.
std::optional<Yon> halYonu(const AdEslesmesi& e) {
    std::optional<QString> ek;
    if (const auto* t = std::get_if<TekAd>(&e)) ek = t->ek;
    if (const auto* c = std::get_if<CokluAd>(&e)) ek = c->ek;
    const auto hal = halEki(ek);
    if (hal == HalEki::ayrilma) return Yon::tahsilat;
    if (hal == HalEki::yonelme) return Yon::odeme;
    return std::nullopt;
}

CozumSonucuPtr tutarSorusu(bool cokTutar, NiyetPtr eksik) {
    return std::make_shared<Soru>(QStringLiteral("tutar"),
                                  cokTutar
                                      ? QStringLiteral("Birden çok tutar duyuldu. Tutar ne kadar?")
                                      : QStringLiteral("Tutar ne kadar?"),
                                  QList<AdKaydi>{}, std::move(eksik));
}

// An ambiguous match gives an empty value, so the intent never holds an arbitrary candidate.
std::optional<AdKaydi> tekKayit(const AdEslesmesi& e) {
    if (const auto* t = std::get_if<TekAd>(&e)) return t->kayit;
    return std::nullopt;
}

}  // namespace

// No catalog search is made: whatever is left after the skipped words is the name. "yeni müşteri
// ahmet yılmaz ekle" leaves "ahmet yılmaz".
CozumSonucuPtr Cozum::hizliCari() {
    if (!var(cariAdlari()) || !(var(kume({u"yeni"})) || var(olusturmaFiilleri()))) return nullptr;
    // Questions and requests for a screen or list can contain the same words, so they are left to
    // other patterns.
    if (soru() || onek({u"ekran", u"liste"})) return nullptr;
    QStringList ad;
    for (qsizetype i = 0; i < boy(); ++i) {
        // The test uses d_ and the name is taken from s_, so both lists must keep the same word at
        // the same position.
        if (hizliCariAtlananlar().contains(d_[i])) continue;
        const qsizetype kesme = s_[i].indexOf(u'\'');
        ad << (kesme >= 0 ? s_[i].left(kesme) : s_[i]);
    }
    // Okunamayan tarih sözleri adda kalır; yalnız okunan başka bir gün reddedilir.
    if (tarihBugunDegil()) return anl(AnlasilmamaNedeni::tarihBugunDegil);
    if (ad.isEmpty()) {
        return std::make_shared<Soru>(QStringLiteral("ad"), QStringLiteral("Yeni carinin adı ne?"),
                                      QList<AdKaydi>{}, std::make_shared<HizliCariNiyeti>());
    }
    return std::make_shared<HizliCariNiyeti>(basHarfBuyuk(ad.join(u' ')));
}

// Gathers everything first and asks afterwards, one question at a time: category, cari, account,
// then amount.
CozumSonucuPtr Cozum::gider() {
    if (!onek(kGiderOnekleri)) return nullptr;
    if (tarihEngeli()) return anl(AnlasilmamaNedeni::tarihBugunDegil);
    if (tutarGecersiz()) return anl(AnlasilmamaNedeni::tutarGecersiz);
    tutarKullan();
    const std::optional<QString> tutar = niyetTutari();
    // Category, account and cari are searched in this order and each match is marked before the
    // next search, so one word cannot serve as two names.
    const Arama kategori = adAra(katalog_.kategoriler);
    isaretle(kategori);
    const HesapCozumu h = hesap();
    const Arama cari = adAra(katalog_.cariler);
    isaretle(cari);

    // Computed after all marking, so an account name right behind the cari is not mistaken for the
    // rest of the cari's name.
    const bool belirsiz = std::holds_alternative<CokluAd>(kategori.sonuc) ||
                          std::holds_alternative<CokluAd>(cari.sonuc) || !h.adaylar.isEmpty() ||
                          kesinDegil(cari);
    // Created before the questions so that each of them carries the parts already understood.
    const auto niyet = std::make_shared<GiderNiyeti>(tekKayit(kategori.sonuc), tutar, h.hesap,
                                                     tekKayit(cari.sonuc), belirsiz);

    if (const auto* c = std::get_if<CokluAd>(&kategori.sonuc)) {
        return std::make_shared<Soru>(
            QStringLiteral("kategori"),
            QStringLiteral("Hangi gider kategorisi? ") + adlar(c->kayitlar) + u'.', c->kayitlar,
            niyet);
    }
    if (std::holds_alternative<AdYok>(kategori.sonuc)) {
        // All found names are marked by now, so the remaining words are most likely the category
        // that was not recognised.
        const QString a = artan();
        return std::make_shared<Soru>(
            QStringLiteral("kategori"),
            a.isEmpty() ? QStringLiteral("Hangi gider kategorisi?")
                        : a + QStringLiteral(" kategorisi bulunamadı. Listeden seçin."),
            QList<AdKaydi>{}, niyet);
    }
    if (const auto* c = std::get_if<CokluAd>(&cari.sonuc)) {
        return std::make_shared<Soru>(QStringLiteral("cari"), cariSorusu(c->kayitlar), c->kayitlar,
                                      niyet);
    }
    // A weakly matched account has candidates but no question, so it passes this line and shows
    // only in belirsiz.
    if (h.soru) return std::make_shared<Soru>(QStringLiteral("hesap"), *h.soru, h.adaylar, niyet);
    if (!tutar) return tutarSorusu(cokTutar_, niyet);
    return niyet;
}

// The direction comes from the verb, or from the case suffix on the cari name when there is no
// verb. Null means the sentence is no cari movement, while anl() rejects it with a reason.
CozumSonucuPtr Cozum::cariHareketi() {
    const bool p = onek({u"tahsil"}) || var(sozler::tahsilatFiilleri());
    // The noun "ödeme" counts as a payment only without a collection word, so "ödeme aldım" stays
    // a collection.
    const bool q = var(sozler::odemeFiilleri()) || (onek({u"ödeme"}) && !p);
    // "500 liralık mal aldım" is a purchase of goods although "aldım" is a collection verb. An
    // explicit "tahsil" word overrides this.
    if (var(satinAlmaFiilleri()) && !onek({u"tahsil"}) && var(malSozleri())) {
        return anl(AnlasilmamaNedeni::kalipYok);
    }
    // Açıklamadan sonraki sözcükler cari ya da hesap adı olarak okunmaz.
    const Arama cari = adAra(katalog_.cariler, 0, aciklamaBas_);
    const std::optional<Yon> halYon = halYonu(cari.sonuc);
    // Verbs for both directions leave nothing to choose by. The amount has not been handled yet,
    // so the question carries an empty intent.
    if (p && q) {
        return std::make_shared<Soru>(QStringLiteral("tur"),
                                      QStringLiteral("Tahsilat mı, ödeme mi?"), QList<AdKaydi>{},
                                      std::make_shared<TahsilatNiyeti>());
    }
    std::optional<Yon> yon;
    if (p) {
        yon = Yon::tahsilat;
    } else if (q) {
        yon = Yon::odeme;
    } else {
        // Without a verb the suffix alone is too little; an amount must be present too, as in
        // "ahmet'ten 500".
        if (!halYon || !tutar_) return nullptr;
        yon = halYon;
    }
    // One movement belongs to one cari, so collective wording is refused. The test comes after the
    // direction is settled, so other sentences still return null above.
    if (var(sozler::herkes()) || onek({u"carilere", u"carilerden", u"carileri", u"cariler"})) {
        return anl(AnlasilmamaNedeni::kalipYok);
    }
    if (tarihEngeli()) return anl(AnlasilmamaNedeni::tarihBugunDegil);
    if (tutarGecersiz()) return anl(AnlasilmamaNedeni::tutarGecersiz);
    tutarKullan();
    // Marked before hesap() so that the account search cannot claim the words of the cari name.
    isaretle(cari);
    const std::optional<QString> tutar = niyetTutari();
    const HesapCozumu h = hesap(aciklamaBas_);
    // Read before the cari messages below, because artan() would otherwise show description words
    // as part of the missing name.
    const std::optional<QString> aciklamaMetni = aciklama();

    const bool belirsiz =
        std::holds_alternative<CokluAd>(cari.sonuc) || !h.adaylar.isEmpty() || kesinDegil(cari);
    const bool tahsilat = *yon == Yon::tahsilat;
    const std::optional<AdKaydi> cariKaydi = tekKayit(cari.sonuc);
    NiyetPtr niyet;
    if (tahsilat) {
        niyet =
            std::make_shared<TahsilatNiyeti>(cariKaydi, tutar, h.hesap, aciklamaMetni, belirsiz);
    } else {
        niyet = std::make_shared<OdemeNiyeti>(cariKaydi, tutar, h.hesap, aciklamaMetni, belirsiz);
    }

    // Verb and suffix may disagree: "ahmet'e 500 aldım" has a collection verb but a payment
    // suffix. The question carries the verb's reading. When the direction came from the suffix
    // itself, the two are equal and this is skipped.
    if (halYon && halYon != yon) {
        return std::make_shared<Soru>(QStringLiteral("tur"),
                                      QStringLiteral("Tahsilat mı, ödeme mi?"), QList<AdKaydi>{},
                                      niyet);
    }
    if (const auto* c = std::get_if<CokluAd>(&cari.sonuc)) {
        return std::make_shared<Soru>(QStringLiteral("cari"), cariSorusu(c->kayitlar), c->kayitlar,
                                      niyet);
    }
    // Ambiguous names have returned already, so here no cari was found at all.
    if (!cariKaydi) {
        return std::make_shared<Soru>(QStringLiteral("cari"),
                                      cariBulunamadi(tahsilat ? QStringLiteral("Kimden tahsilat?")
                                                              : QStringLiteral("Kime ödeme?")),
                                      QList<AdKaydi>{}, niyet);
    }
    if (h.soru) return std::make_shared<Soru>(QStringLiteral("hesap"), *h.soru, h.adaylar, niyet);
    if (!tutar) return tutarSorusu(cokTutar_, niyet);
    return niyet;
}

}  // namespace lorbek::cozum
