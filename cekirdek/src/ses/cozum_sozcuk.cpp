// Ailelerin ortak araçları: sözcük sınamaları, durak sözcükleri, ad arama, hesap ve açıklama.
#include <algorithm>

#include "hesap/dec.h"
#include "ses/cozum.h"
#include "ses/metin_normal.h"
#include "ses/sayi_okuma.h"

namespace lorbek::cozum {

// Each literal must end in a null character, because fromUtf16 is given no length. Repeated words
// collapse into one entry.
Kume kume(std::initializer_list<const char16_t*> sozler) {
    Kume k;
    k.reserve(qsizetype(sozler.size()));
    for (const char16_t* s : sozler) k.insert(QString::fromUtf16(s));
    return k;
}

namespace sozler {

const Kume& soru() {
    static const Kume k = kume({u"ne", u"kaç", u"mı", u"mi", u"mu", u"mü", u"nedir", u"neler",
                                u"nerede", u"nasıl", u"kaça", u"neymiş"});
    return k;
}

// These words also cut names apart in adAra: for "yeni market" the search starts at "market"
// unless "yeni" is protected.
const Kume& dolgu() {
    static const Kume k =
        kume({u"gir",  u"yap",      u"et",       u"kaydet", u"olarak",   u"ile",
              u"ve",   u"için",     u"lütfen",   u"şimdi",  u"bir",      u"de",
              u"da",   u"tane",     u"lira",     u"tl",     u"₺",        u"kuruş",
              u"türk", u"lirası",   u"liralık",  u"var",    u"yok",      u"kadar",
              u"al",   u"olsun",    u"yeni",     u"cari",   u"müşteri",  u"veresiye",
              u"yaz",  u"açıklama", u"hesabına", u"hesaba", u"hesaptan", u"hesabından"});
    return k;
}

// Besides payment words this holds the kasa forms, so hesap() reads "kasadan" as a cash account.
const Kume& nakit() {
    static const Kume k = kume({u"nakit", u"nakden", u"peşin", u"elden", u"kasa", u"kasadan",
                                u"kasaya", u"kasada", u"kasadaki", u"kasanın", u"kasayı"});
    return k;
}

// A subset of nakit() without the kasa forms, so naming the kasa does not match here. The stop
// words need no separate entry for it.
const Kume& nakitOdeme() {
    static const Kume k = kume({u"nakit", u"nakden", u"peşin", u"elden"});
    return k;
}

const Kume& kart() {
    static const Kume k = kume({u"kart", u"kartla", u"kartı", u"karttan", u"kartından", u"kartıyla",
                                u"kredi", u"pos", u"posla", u"postan"});
    return k;
}

const Kume& banka() {
    static const Kume k = kume({u"havale", u"havaleyle", u"eft", u"fast", u"banka", u"bankadan",
                                u"bankaya", u"bankada", u"bankayla", u"iban"});
    return k;
}

const Kume& herkes() {
    static const Kume k = kume({u"tüm", u"bütün", u"herkes", u"herkese", u"herkesten", u"hepsi",
                                u"hepsine", u"hepsinden", u"her"});
    return k;
}

const Kume& tahsilatFiilleri() {
    static const Kume k =
        kume({u"aldım", u"alındı", u"ödedi", u"yatırdı", u"getirdi", u"aldık", u"tahsil"});
    return k;
}

const Kume& odemeFiilleri() {
    static const Kume k = kume(
        {u"ödedim", u"verdim", u"öde", u"gönderdim", u"yolladım", u"ödedik", u"verdik", u"öder"});
    return k;
}

const Kume& satisFiilleri() {
    static const Kume k =
        kume({u"sat", u"sattım", u"satış", u"ekle", u"sepete", u"satıyorum", u"satalım"});
    return k;
}

const Kume& cikarmaFiilleri() {
    static const Kume k = kume({u"çıkar", u"çıkart", u"kaldır", u"sil"});
    return k;
}

const Kume& ayarFiilleri() {
    static const Kume k = kume({u"yap", u"olsun"});
    return k;
}

// Several spoken forms lead to one unit code: "kilo", "kilogram" and "kg" all give "kg". The keys
// also become stop words, so a new unit here changes name search too.
const QHash<QString, QString>& birimler() {
    static const QHash<QString, QString> h{
        {QStringLiteral("kilo"), QStringLiteral("kg")},
        {QStringLiteral("kg"), QStringLiteral("kg")},
        {QStringLiteral("kilogram"), QStringLiteral("kg")},
        {QStringLiteral("gram"), QStringLiteral("g")},
        {QStringLiteral("gr"), QStringLiteral("g")},
        {QStringLiteral("litre"), QStringLiteral("lt")},
        {QStringLiteral("lt"), QStringLiteral("lt")},
        {QStringLiteral("adet"), QStringLiteral("adet")},
        {QStringLiteral("paket"), QStringLiteral("paket")},
        {QStringLiteral("koli"), QStringLiteral("koli")},
        {QStringLiteral("metre"), QStringLiteral("m")},
    };
    return h;
}

}  // namespace sozler

namespace {

// Adın parçası olamayan sözcükler: bütün ortak kümeler ve birim sözleri.
const Kume& durakSozleri() {
    // Built once on first use from the shared sets. A word added to any of them can no longer
    // begin or continue a name in adAra, unless its position is protected.
    static const Kume k = [] {
        Kume t;
        for (const Kume* x : {&sozler::dolgu(), &sozler::nakit(), &sozler::kart(), &sozler::banka(),
                              &sozler::soru(), &sozler::herkes(), &sozler::tahsilatFiilleri(),
                              &sozler::odemeFiilleri(), &sozler::satisFiilleri(),
                              &sozler::cikarmaFiilleri(), &sozler::ayarFiilleri()}) {
            t.unite(*x);
        }
        for (auto it = sozler::birimler().cbegin(); it != sozler::birimler().cend(); ++it)
            t.insert(it.key());
        return t;
    }();
    return k;
}

// Matched as prefixes, so suffixed forms stop a name as well. Stems whose last consonant changes
// need both spellings: "borç" and "borc" for "borcu", "kayıt" and "kayd" for "kaydı".
constexpr Onekler kAnahtarOnekleri = {
    u"tahsil", u"gider",  u"masraf", u"harca",  u"ödeme",   u"bakiye", u"fiyat",
    u"stok",   u"stoğ",   u"vade",   u"satış",  u"kayıt",   u"kayd",   u"borc",
    u"borç",   u"alacak", u"alacağ", u"toplam", u"özet",    u"sepet",  u"ekran",
    u"yardım", u"eşitle", u"iptal",  u"vazgeç", u"veresiye"};

// Sayı okunuşunun kurulabildiği en uzun ondalık; daha uzunu anlamsızdır.
constexpr int kEnCokMiktarOndaligi = 20;

}  // namespace

// Zero is reported separately from invalid, so callers can tell the two apart. The upper limit
// itself, 9999999, is still accepted.
MiktarDurumu miktarDurumu(const Dec& miktar) {
    static const Dec enCok(9999999);
    if (miktar.isZero()) return MiktarDurumu::sifir;
    if (miktar.isNegative() || miktar.isGreaterThan(enCok)) return MiktarDurumu::gecersiz;
    // Sondaki sıfırlar okunmaz; kalan ondalık sayısı sınırı geçmemeli.
    const QString kisa = SayiOkuma::miktarMetni(miktar);
    const qsizetype nokta = kisa.indexOf(u'.');
    // For "1.25" the point is at 1 and the length is 4, which leaves 4 - 1 - 1 = 2 decimals. A
    // text without a point skips this test.
    if (nokta >= 0 && kisa.size() - nokta - 1 > kEnCokMiktarOndaligi) return MiktarDurumu::gecersiz;
    return MiktarDurumu::gecerli;
}

bool Cozum::var(const Kume& k) const {
    return varOnce(k, boy());
}

// Looks at positions before son only. A negative son finds nothing here, whereas adAra takes it as
// "to the end"; hesap() therefore turns it into a real bound first.
bool Cozum::varOnce(const Kume& k, qsizetype son) const {
    for (qsizetype i = 0; i < std::min(son, boy()); ++i) {
        if (k.contains(d_[i])) return true;
    }
    return false;
}

bool Cozum::onekli(QStringView sozcuk, Onekler onekler) {
    for (const QStringView o : onekler) {
        if (sozcuk.startsWith(o)) return true;
    }
    return false;
}

bool Cozum::onek(Onekler onekler) const {
    for (const QString& w : d_) {
        if (onekli(w, onekler)) return true;
    }
    return false;
}

// The spaces on both sides force whole words: "hesabı ne" does not match inside "hesabı nedir".
// This relies on j_ having a space at its start and end too, otherwise a phrase at the edge of the
// sentence would be missed.
bool Cozum::ifade(QStringView ifade) const {
    return j_.contains(u' ' + ifade.toString() + u' ');
}

bool Cozum::soru() const {
    return var(sozler::soru()) || ifade(u"ne kadar");
}

// Protection is tested first and overrides every other reason, so a protected number or keyword
// can still be part of a name. p must be a valid position, as the arrays are indexed unchecked.
bool Cozum::durak(qsizetype p) const {
    if (korunan_[size_t(p)]) return false;
    const QString& w = d_[p];
    if (durakSozleri().contains(w)) return true;
    if (onekli(w, kAnahtarOnekleri)) return true;
    if (tarihKonumu_[size_t(p)]) return true;
    return SayiOkuma::sayiMi(w);
}

// Searches the positions from bas up to but not including son, left to right, and takes the first
// start that gives any match, even an ambiguous one. A negative or too large son means the end of
// the sentence. Nothing is marked here; callers do that with isaretle().
Cozum::Arama Cozum::adAra(const AdListesi& liste, qsizetype bas, qsizetype son) const {
    if (son < 0 || son > boy()) son = boy();
    for (qsizetype i = std::max<qsizetype>(0, bas); i < son; ++i) {
        if (kullanilan_[size_t(i)] || durak(i)) continue;
        // The window grows to at most four words and ends before a used or stop word. In "ahmet
        // yılmaz nakit" it covers two words, since "nakit" is a stop word.
        qsizetype n = 1;
        while (n < 4 && i + n < son && !kullanilan_[size_t(i + n)] && !durak(i + n)) ++n;
        // The slice starts at 0, but the result keeps i, the position in the whole sentence, which
        // isaretle() and kesinDegil() need.
        AdEslesmesi e = adEsle(s_.mid(i, n), 0, liste);
        if (!std::holds_alternative<AdYok>(e)) return Arama{i, std::move(e)};
    }
    // Ürün adı katalogda yoksa (ad başı değil ya da katalog sınırının ötesinde) arama denenir:
    // aynı diziler, yine soldan ve önce uzunu.
    if (&liste == &katalog_.urunler && katalog_.urunAra) {
        // The condition above compares addresses, so callers must pass katalog_.urunler itself; a
        // copy of the list would never get this second search.
        for (qsizetype i = std::max<qsizetype>(0, bas); i < son; ++i) {
            if (kullanilan_[size_t(i)] || durak(i)) continue;
            qsizetype n = 1;
            while (n < 4 && i + n < son && !kullanilan_[size_t(i + n)] && !durak(i + n)) ++n;
            // The window shrinks from the right: for three free words it tries three, then two,
            // then one, before the start moves on.
            for (; n > 0; --n) {
                AdEslesmesi e = urunAramasi(i, n);
                if (!std::holds_alternative<AdYok>(e)) return Arama{i, std::move(e)};
            }
        }
    }
    // Position -1 goes with AdYok and makes isaretle() do nothing.
    return Arama{-1, AdYok{}};
}

AdEslesmesi Cozum::urunAramasi(qsizetype bas, qsizetype n) const {
    if (!katalog_.urunAra || n <= 0) return AdYok{};
    // Kesmeden sonraki ek ("ayran'ı") adın parçası değildir.
    QStringList parcalar;
    // Only the last word's suffix is kept, because it carries the case of the whole name.
    // "ayran'ı" is searched as "ayran" and leaves "ı" here; suffixes on earlier words are dropped.
    std::optional<QString> ek;
    for (qsizetype k = bas; k < bas + n && k < boy(); ++k) {
        const QString& w = s_[k];
        const qsizetype kesme = w.indexOf(u'\'');
        parcalar << (kesme >= 0 ? w.left(kesme) : w);
        if (k == bas + n - 1 && kesme >= 0) ek = w.mid(kesme + 1);
    }
    const QString aranan = parcalar.join(u' ').trimmed();
    // Kısa dizi neredeyse her ada uyar ve indekssiz tarama ister: aranmaz.
    if (aranan.size() < 3) return AdYok{};
    const QList<AdKaydi> bulunan = katalog_.urunAra(aranan);
    if (bulunan.isEmpty()) return AdYok{};
    const int sayi = static_cast<int>(n);
    // A single hit gets 0.9, below the 0.97 limit in kesinDegil(), so a product found by search
    // counts as uncertain there.
    if (bulunan.size() == 1) return TekAd{bulunan.front(), 0.9, sayi, ek};
    // At most five candidates are passed on, which keeps the question short.
    return CokluAd{bulunan.mid(0, 5), sayi, ek};
}

// Marked words are skipped by later adAra(), artan() and kesinDegil() calls, so the order of
// marking decides which search may claim a word.
void Cozum::isaretle(const Arama& a) {
    int n = 0;
    if (const auto* t = std::get_if<TekAd>(&a.sonuc)) n = t->sozcukSayisi;
    if (const auto* c = std::get_if<CokluAd>(&a.sonuc)) n = c->sozcukSayisi;
    if (a.konum < 0) return;
    const qsizetype son = std::min(boy(), a.konum + n);
    for (qsizetype k = a.konum; k < son; ++k) kullanilan_[size_t(k)] = 1;
}

// True for a single match that is weak or is followed by a free word. If only "ahmet" matched in
// "ahmet yılmaz", position 0 + 1 is still free, so another person may be meant. Ambiguous matches
// return false and callers test them separately.
bool Cozum::kesinDegil(const Arama& a) const {
    const auto* t = std::get_if<TekAd>(&a.sonuc);
    if (!t) return false;
    if (t->skor < 0.97) return true;
    const qsizetype sonraki = a.konum + t->sozcukSayisi;
    return sonraki < boy() && !kullanilan_[size_t(sonraki)] && !durak(sonraki);
}

// A name spans up to four words, so one covering p can begin no earlier than p - 3.
bool Cozum::adIcinde(qsizetype p) const {
    for (const Liste hangi : {cariListesi, hesapListesi, kategoriListesi, urunListesi}) {
        for (qsizetype b = std::max<qsizetype>(0, p - 3); b <= p; ++b) {
            const AdEslesmesi& e = tumdenEsle(hangi, b);
            int n = 0;
            if (const auto* t = std::get_if<TekAd>(&e)) n = t->sozcukSayisi;
            if (const auto* c = std::get_if<CokluAd>(&e)) n = c->sozcukSayisi;
            // A match at b covers b to b + n - 1. With p = 5, b = 3 and n = 3 it reaches position
            // 5; with n = 2 it stops at 4.
            if (b + n > p) return true;
        }
    }
    return false;
}

// Collects the words nobody claimed, for use in not-found messages. Call it after the found names
// are marked, or they will appear in the message as well.
QString Cozum::artan() const {
    QStringList parcalar;
    for (qsizetype p = 0; p < boy(); ++p) {
        if (kullanilan_[size_t(p)] || durak(p)) continue;
        const QString& w = s_[p];
        const qsizetype kesme = w.indexOf(u'\'');
        parcalar << (kesme >= 0 ? w.left(kesme) : w);
    }
    return basHarfBuyuk(parcalar.join(u' '));
}

QString Cozum::cariBulunamadi(const QString& varsayilan) const {
    const QString a = artan();
    if (a.isEmpty()) return varsayilan;
    return a + QStringLiteral(" adlı cari bulunamadı. Listeden seçin.");
}

QString Cozum::cariSorusu(const QList<AdKaydi>& adaylar) {
    return QStringLiteral("Hangi cari? ") + adlar(adaylar) + QStringLiteral(". Listeden seçin.");
}

QString Cozum::urunSorusu(const QList<AdKaydi>& adaylar) {
    return QStringLiteral("Hangi ürün? ") + adlar(adaylar) + u'.';
}

// Names that are all alike would make a pointless choice list, so their count is given instead.
// Different names read "A, B ya da C".
QString Cozum::adlar(const QList<AdKaydi>& kayitlar) {
    if (kayitlar.isEmpty()) return {};
    if (kayitlar.size() == 1) return kayitlar.front().ad;
    const bool hepsiAyni = std::all_of(kayitlar.begin(), kayitlar.end(), [&](const AdKaydi& k) {
        return k.ad == kayitlar.front().ad;
    });
    if (hepsiAyni) {
        // Both values go into one arg() call, so a "%1" or "%2" inside a record name is not
        // replaced in turn.
        return QStringLiteral("Aynı adla %1 kayıt var: %2")
            .arg(QString::number(kayitlar.size()), kayitlar.front().ad);
    }
    QStringList ilkler;
    for (qsizetype i = 0; i + 1 < kayitlar.size(); ++i) ilkler << kayitlar[i].ad;
    return ilkler.join(QStringLiteral(", ")) + QStringLiteral(" ya da ") + kayitlar.back().ad;
}

// With no cash account or with several, the result is empty and no account is picked at random.
std::optional<AdKaydi> Cozum::tekNakit() const {
    const QList<AdKaydi> l = katalog_.turdekiHesaplar({katalog::HesapTuru::cash});
    if (l.size() == 1) return l.front();
    return std::nullopt;
}

// A named account wins over a payment word. Only the named case marks words; the payment words are
// stop words already and do not leak into names.
Cozum::HesapCozumu Cozum::hesap(qsizetype son) {
    if (son < 0 || son > boy()) son = boy();
    const Arama a = adAra(katalog_.hesaplar, 0, son);
    if (const auto* t = std::get_if<TekAd>(&a.sonuc)) {
        isaretle(a);
        HesapCozumu h{{}, t->kayit, std::nullopt};
        // A weak match is kept as the account but also listed as a candidate without a question.
        // Callers then flag the intent as uncertain and do not stop to ask.
        if (t->skor < 0.9) h.adaylar << t->kayit;
        return h;
    }
    if (const auto* c = std::get_if<CokluAd>(&a.sonuc)) {
        isaretle(a);
        return {c->kayitlar, std::nullopt,
                QStringLiteral("Hangi hesap? ") + adlar(c->kayitlar) + u'.'};
    }
    QList<AdKaydi> secilen;
    QString etiket;
    // Card is tested before bank, so "banka kartıyla" looks for a card account although "banka" is
    // also present.
    if (varOnce(sozler::kart(), son)) {
        secilen = katalog_.turdekiHesaplar({katalog::HesapTuru::card});
        // Without any card account the bank accounts stand in, while the label stays "Kart" for
        // the message.
        if (secilen.isEmpty()) secilen = katalog_.turdekiHesaplar({katalog::HesapTuru::bank});
        etiket = QStringLiteral("Kart");
    } else if (varOnce(sozler::banka(), son)) {
        secilen = katalog_.turdekiHesaplar({katalog::HesapTuru::bank});
        etiket = QStringLiteral("Banka");
    } else if (varOnce(sozler::nakit(), son)) {
        secilen = katalog_.turdekiHesaplar({katalog::HesapTuru::cash});
        etiket = QStringLiteral("Nakit");
    } else {
        // No account was mentioned, which is not an error: there is no question and the caller
        // goes on with an empty account.
        return {};
    }
    if (secilen.size() == 1) return {{}, secilen.front(), std::nullopt};
    if (secilen.isEmpty()) {
        return {{},
                std::nullopt,
                etiket + QStringLiteral(" hesabı bulunamadı. Hesabı listeden seçin.")};
    }
    return {secilen, std::nullopt, QStringLiteral("Hangi hesap? ") + adlar(secilen) + u'.'};
}

// The description runs from the word after "açıklama" to the end of the sentence. If nothing
// follows, there is no description and nothing is marked.
std::optional<QString> Cozum::aciklama() {
    const qsizetype bas = d_.indexOf(QStringLiteral("açıklama"));
    if (bas < 0 || bas == boy() - 1) return std::nullopt;
    // The keyword and the whole text are marked, so artan() does not take description words for an
    // unknown name.
    for (qsizetype k = bas; k < boy(); ++k) kullanilan_[size_t(k)] = 1;
    return s_.mid(bas + 1).join(u' ');
}

}  // namespace lorbek::cozum
