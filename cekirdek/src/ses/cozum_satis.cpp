// Satış sepeti komutları: ürün çıkarma, miktar değiştirme, satır ekleme ve satışı bitirme.
#include "ses/cozum.h"
#include "ses/metin_normal.h"
#include "ses/sayi_okuma.h"

namespace lorbek::cozum {

namespace {

const Kume& satirAyiricilari() {
    static const Kume k = [] {
        // The sale verbs are copied before unite(), so the shared set in sozler stays unchanged.
        // The added joining words end a product name in satirlar() and are skipped between lines.
        Kume t = sozler::satisFiilleri();
        t.unite(kume({u"ve", u"ile", u"de", u"da", u"tane", u"lütfen", u"sepetine"}));
        return t;
    }();
    return k;
}

const Kume& liraSozleri() {
    static const Kume k = kume({u"lira", u"tl", u"₺", u"kuruş", u"liralık", u"lirası"});
    return k;
}

const Kume& kisaOdemeSozleri() {
    static const Kume k =
        kume({u"al", u"öde", u"ödendi", u"ile", u"tamamla", u"kapat", u"ödeme", u"ödenecek"});
    return k;
}

// Rakam biçimi, "yarım" ya da bitişik sayı sözleri: satırda ad dizisini keser.
bool sayiBicimi(const QString& w) {
    return SayiOkuma::sayiMi(w);
}

// The suffix after an apostrophe is cut for display: "Ayran'ı" has the sign at index 5 and gives
// "Ayran"; a word without one comes back whole.
QString kesmedenOnce(const QString& w) {
    const qsizetype k = w.indexOf(u'\'');
    return k >= 0 ? w.left(k) : w;
}

}  // namespace

bool Cozum::odemeSozu(qsizetype p) const {
    const QString& w = d_[p];
    return w.startsWith(u"veresiye") || sozler::kart().contains(w) ||
           sozler::nakitOdeme().contains(w);
}

// When several methods are said the first test wins, so veresiye comes before kart and kart before
// nakit. satis() builds on this, since veresiye is the method that also needs a cari.
std::optional<OdemeBicimi> Cozum::odemeBicimi() const {
    if (onek({u"veresiye"})) return OdemeBicimi::veresiye;
    if (var(sozler::kart())) return OdemeBicimi::kart;
    if (var(sozler::nakitOdeme())) return OdemeBicimi::nakit;
    return std::nullopt;
}

bool Cozum::liraVar() const {
    return var(liraSozleri());
}

// The words after "veresiye" are searched first, and the whole command only when they hold no
// match, as in "Ahmet'e veresiye". bas > 0 means the word was found; with bas at 0 the first
// search already covered everything.
AdEslesmesi Cozum::veresiyeCari() {
    qsizetype bas = 0;
    for (qsizetype i = 0; i < boy(); ++i) {
        if (d_[i].startsWith(u"veresiye")) {
            bas = i + 1;
            break;
        }
    }
    Arama a = adAra(katalog_.cariler, bas);
    if (std::holds_alternative<AdYok>(a.sonuc) && bas > 0) a = adAra(katalog_.cariler, 0);
    isaretle(a);
    // A single match that is not certain is handed back as a CokluAd with one candidate, so the
    // callers ask the user instead of taking the name.
    if (kesinDegil(a)) {
        const auto& t = std::get<TekAd>(a.sonuc);
        return CokluAd{{t.kayit}, t.sozcukSayisi, t.ek};
    }
    return a.sonuc;
}

// Reads lines from left to right, each made of an optional number, an optional unit and a product
// name. The result is a SatisEkleNiyeti without payment, a Soru at the first gap, or nullptr when
// no line came out. satisFiili tells whether a sale verb was heard; without it a missing or
// unknown product raises no question.
CozumSonucuPtr Cozum::satirlar(bool satisFiili) {
    // Scanning ends at the word starting with "veresiye", because the names after it belong to the
    // cari: in "2 ayran veresiye Ahmet" son is 2.
    qsizetype son = boy();
    for (qsizetype i = 0; i < boy(); ++i) {
        if (d_[i].startsWith(u"veresiye")) {
            son = i;
            break;
        }
    }
    QList<SatisSatiri> satirlar;
    std::vector<qsizetype> okunan;  // satırlara giren sözcükler (satır varsa işaretlenir)
    // satirlar is captured by reference and copied at the moment of the call, so a question
    // carries the lines completed up to then.
    const auto eksik = [&] { return std::make_shared<const SatisEkleNiyeti>(satirlar); };
    const auto ayirici = [&](qsizetype p) {
        return satirAyiricilari().contains(d_[p]) || odemeSozu(p);
    };

    qsizetype p = 0;
    while (p < son) {
        if (ayirici(p) || tarihKonumu_[size_t(p)]) {
            ++p;
            continue;
        }
        const qsizetype satirBas = p;
        std::optional<Dec> miktar;
        if (const auto o = SayiOkuma::oku(d_, p); o && p + o->sozcukSayisi <= son) {
            miktar = o->deger;
            p += o->sozcukSayisi;
            if (p < son && d_[p] == u"tane") ++p;
        }
        std::optional<QString> birim;
        if (p < son) {
            if (const auto it = sozler::birimler().constFind(d_[p]);
                it != sozler::birimler().cend()) {
                birim = *it;
                ++p;
            }
        }
        // The name run takes at most 4 words and ends at a separator or the next number: in "2
        // ekmek 3 süt" the 3 closes the first run with n = 1.
        qsizetype n = 0;
        while (n < 4 && p + n < son && !ayirici(p + n) && !sayiBicimi(d_[p + n])) ++n;
        AdEslesmesi e = n > 0 ? adEsle(s_.mid(p, n), 0, katalog_.urunler) : AdEslesmesi{AdYok{}};
        // Adın parçası olamayan sözcüklerden oluşan dizi ("satış özeti", "şimdi") ancak bir ürünün
        // adının kendisiyse üründür; değilse boş dizi gibi geçilir (ad aramalarında olduğu gibi).
        bool hepsiDurak = n > 0;
        for (qsizetype k = p; k < p + n && hepsiDurak; ++k) hepsiDurak = durak(k);
        if (hepsiDurak) {
            const auto* t = std::get_if<TekAd>(&e);
            if (!t || t->skor < 0.97) n = 0;
        } else if (std::holds_alternative<AdYok>(e)) {
            // Katalogda yok: adın ortasındaki bir sözcük ("ayran" → "Sütaş Ayran 1 L") ya da
            // katalog sınırının ötesindeki ürün aramayla bulunur; önce uzun dizi.
            // Kısa dizi bulursa kalan sözcükler sonraki satıra kalır.
            for (qsizetype k = n; k > 0 && std::holds_alternative<AdYok>(e); --k) {
                e = urunAramasi(p, k);
            }
        }
        if (n == 0) {
            // Without a number p is set to satirBas + 1, which moves on by one word and keeps the
            // loop from standing still. With a number p is already past it, so continue is enough.
            if (!miktar) {
                p = satirBas + 1;
                continue;
            }
            if (!satisFiili) continue;
            return std::make_shared<Soru>(QStringLiteral("urun"), QStringLiteral("Hangi ürün?"),
                                          QList<AdKaydi>{}, eksik());
        }
        if (const auto* t = std::get_if<TekAd>(&e)) {
            const Dec m = miktar.value_or(Dec(1));
            switch (miktarDurumu(m)) {
                case MiktarDurumu::sifir:
                    return std::make_shared<Soru>(QStringLiteral("miktar"),
                                                  QStringLiteral("Miktar sıfırdan büyük olmalı."),
                                                  QList<AdKaydi>{}, eksik());
                case MiktarDurumu::gecersiz:
                    return std::make_shared<Soru>(
                        QStringLiteral("miktar"),
                        QStringLiteral(
                            "Miktar geçersiz. Sıfırdan büyük ve en çok 9.999.999 olmalı."),
                        QList<AdKaydi>{}, eksik());
                case MiktarDurumu::gecerli:
                    break;
            }
            satirlar << SatisSatiri{t->kayit, SayiOkuma::miktarMetni(m), birim};
            // The positions are collected, not marked at once: an early return with a question or
            // nullptr then leaves kullanilan_ untouched by this loop. The range begins at
            // satirBas, so number and unit are included.
            for (qsizetype k = satirBas; k < p + t->sozcukSayisi; ++k) okunan.push_back(k);
            p += t->sozcukSayisi;
            continue;
        }
        if (const auto* c = std::get_if<CokluAd>(&e)) {
            return std::make_shared<Soru>(QStringLiteral("urun"), urunSorusu(c->kayitlar),
                                          c->kayitlar, eksik());
        }
        // Without a sale verb an unknown word means this was not a sale; the lines read so far are
        // dropped and satis() goes on to its finishing step.
        if (!satisFiili) return nullptr;
        QStringList ad;
        for (qsizetype k = p; k < p + n; ++k) ad << kesmedenOnce(s_[k]);
        return std::make_shared<Soru>(
            QStringLiteral("urun"),
            basHarfBuyuk(ad.join(u' ')) + QStringLiteral(" bulunamadı. Ürünü listeden seçin."),
            QList<AdKaydi>{}, eksik());
    }
    if (satirlar.isEmpty()) return nullptr;
    // Ürün ve miktar sözcükleri sonraki cari aramasına ve artan sözcüklere karışmasın.
    for (const qsizetype k : okunan) kullanilan_[size_t(k)] = 1;
    return eksik();
}

// The order of the steps matters. Lines are tried before finishing, so "2 ayran kart" in the satis
// context becomes an addition with a payment method, not a finished sale. A removal without a
// matching product falls through to the later steps.
CozumSonucuPtr Cozum::satis() {
    const bool v = var(sozler::satisFiilleri());

    // 1. Sepetten çıkarma.
    if (var(sozler::cikarmaFiilleri()) && !var(kume({u"sat"}))) {
        const Arama a = adAra(katalog_.urunler);
        if (const auto* t = std::get_if<TekAd>(&a.sonuc)) {
            return std::make_shared<SatisCikarNiyeti>(t->kayit);
        }
        if (const auto* c = std::get_if<CokluAd>(&a.sonuc)) {
            return std::make_shared<Soru>(QStringLiteral("urun"), urunSorusu(c->kayitlar),
                                          c->kayitlar, std::make_shared<SatisCikarNiyeti>());
        }
    }

    // 2. Miktar değiştirme.
    if ((var(sozler::ayarFiilleri()) || onek({u"miktar"})) && !v && !liraVar() &&
        !onek({u"tahsil", u"ödeme", u"gider"})) {
        const Arama a = adAra(katalog_.urunler);
        if (!std::holds_alternative<AdYok>(a.sonuc)) {
            // The product words are marked before the number search, so that a number inside the
            // product name is not read as the new quantity. The first free number decides; if it
            // is out of range, miktar stays empty and a single product leads to the question for
            // it.
            isaretle(a);
            std::optional<QString> miktar;
            for (qsizetype i = 0; i < boy(); ++i) {
                if (kullanilan_[size_t(i)]) continue;
                if (const auto o = SayiOkuma::oku(d_, i)) {
                    if (miktarDurumu(o->deger) == MiktarDurumu::gecerli)
                        miktar = SayiOkuma::miktarMetni(o->deger);
                    break;
                }
            }
            if (const auto* t = std::get_if<TekAd>(&a.sonuc)) {
                if (!miktar) {
                    return std::make_shared<Soru>(
                        QStringLiteral("miktar"), QStringLiteral("Miktar kaç olsun?"),
                        QList<AdKaydi>{}, std::make_shared<SatisMiktarNiyeti>(t->kayit));
                }
                return std::make_shared<SatisMiktarNiyeti>(t->kayit, miktar);
            }
            const auto& c = std::get<CokluAd>(a.sonuc);
            return std::make_shared<Soru>(
                QStringLiteral("urun"), urunSorusu(c.kayitlar), c.kayitlar,
                std::make_shared<SatisMiktarNiyeti>(std::nullopt, miktar));
        }
    }

    // 3-4. Ödeme biçimi ve bitirme.
    const std::optional<OdemeBicimi> k = odemeBicimi();
    bool bitir = false;
    for (const QStringView f : {u"sepeti onayla", u"satışı tamamla", u"satışı bitir",
                                u"satışı kapat", u"sepeti kapat", u"ödemeye geç"}) {
        bitir = bitir || ifade(f);
    }
    if (baglam_ == SesBaglami::satis && boy() == 1 &&
        (d_.front() == u"onayla" || d_.front() == u"tamamla" || d_.front() == u"bitir")) {
        bitir = true;
    }
    const bool veresiye = k == OdemeBicimi::veresiye;

    // 5. Satırlar.
    if (v || baglam_ == SesBaglami::satis) {
        if (CozumSonucuPtr r = satirlar(v)) {
            if (tarihEngeli()) return anl(AnlasilmamaNedeni::tarihBugunDegil);
            // A null cast means a Soru, which goes back as it is, without the payment method. A
            // finished intent is rebuilt, because satirlar() knows the lines but not k.
            const auto* niyet = dynamic_cast<const SatisEkleNiyeti*>(r.get());
            if (!niyet || !veresiye) {
                if (niyet) return std::make_shared<SatisEkleNiyeti>(niyet->satirlar(), k);
                return r;
            }
            const AdEslesmesi cari = veresiyeCari();
            if (const auto* t = std::get_if<TekAd>(&cari)) {
                return std::make_shared<SatisEkleNiyeti>(niyet->satirlar(), k, t->kayit);
            }
            const auto eksik = std::make_shared<SatisEkleNiyeti>(niyet->satirlar(), k);
            if (const auto* c = std::get_if<CokluAd>(&cari)) {
                return std::make_shared<Soru>(QStringLiteral("cari"), cariSorusu(c->kayitlar),
                                              c->kayitlar, eksik);
            }
            return std::make_shared<Soru>(QStringLiteral("cari"),
                                          cariBulunamadi(QStringLiteral("Veresiye hangi cariye?")),
                                          QList<AdKaydi>{}, eksik);
        }
    }

    // 6. Bitirme; tutar söylenmişse bu aile bitirmez.
    if (tutar_) return nullptr;
    // A nakit or kart word finishes the sale if the command has at most 2 words, such as "kart",
    // or also holds a word such as "öde".
    const bool kisa = k && !veresiye && (boy() <= 2 || var(kisaOdemeSozleri()));
    if (!bitir && !veresiye && !kisa) return nullptr;
    if (tarihEngeli()) return anl(AnlasilmamaNedeni::tarihBugunDegil);
    if (veresiye) {
        const AdEslesmesi cari = veresiyeCari();
        if (const auto* t = std::get_if<TekAd>(&cari)) {
            return std::make_shared<SatisTamamlaNiyeti>(k, t->kayit, false);
        }
        if (const auto* c = std::get_if<CokluAd>(&cari)) {
            // adBelirsiz is true here, which closes voice approval through sesliOnayKapali(); with
            // no match below it stays false, as there was no doubtful name.
            return std::make_shared<Soru>(
                QStringLiteral("cari"), cariSorusu(c->kayitlar), c->kayitlar,
                std::make_shared<SatisTamamlaNiyeti>(k, std::nullopt, true));
        }
        return std::make_shared<Soru>(
            QStringLiteral("cari"), cariBulunamadi(QStringLiteral("Veresiye hangi cariye?")),
            QList<AdKaydi>{}, std::make_shared<SatisTamamlaNiyeti>(k, std::nullopt, false));
    }
    // The short form must not contain a cari name, so "Ahmet kart" does not finish the sale when
    // Ahmet is found. An explicit finishing phrase skips this search.
    if (bitir || (kisa && std::holds_alternative<AdYok>(adAra(katalog_.cariler).sonuc))) {
        return std::make_shared<SatisTamamlaNiyeti>(k);
    }
    return nullptr;
}

}  // namespace lorbek::cozum
