/*
 * Turns one command text into one result in two stages. The first stage splits the text into words
 * and runs over them for dates, names that contain numbers, and the amount, leaving its findings
 * in flag arrays with one entry per word. The second stage tries groups of patterns in a fixed
 * order, and the first non-null result wins. The scans depend on each other: the amount search
 * skips what the date and name scans have marked, so it has to run last.
 */
#include "ses/komut_cozumleyici.h"

#include <algorithm>

#include "ses/ad_dizini.h"
#include "ses/cozum.h"
#include "ses/metin_normal.h"
#include "ses/onay_yaniti.h"
#include "ses/sayi_okuma.h"
#include "ses/tarih_okuma.h"

namespace lorbek {

QString tanimMetni(SesBaglami b) {
    switch (b) {
        case SesBaglami::genel:
            return QStringLiteral("SesBaglami.genel");
        case SesBaglami::satis:
            return QStringLiteral("SesBaglami.satis");
        case SesBaglami::onayBekliyor:
            break;
    }
    return QStringLiteral("SesBaglami.onayBekliyor");
}

CozumSonucuPtr KomutCozumleyici::coz(const QString& komut, const SesKatalogu& katalog,
                                     const QDateTime& simdi, SesBaglami baglam) const {
    // Each call builds its own Cozum, so flags and cached matches from one command never reach the
    // next.
    return cozum::Cozum(komut, katalog, simdi.date(), baglam).coz();
}

namespace cozum {

Cozum::Cozum(const QString& komut, const SesKatalogu& katalog, const QDate& bugun,
             SesBaglami baglam)
    : komut_(komut), katalog_(katalog), bugun_(bugun), baglam_(baglam) {}

CozumSonucuPtr Cozum::anl(AnlasilmamaNedeni neden) {
    return std::make_shared<const Anlasilmadi>(neden);
}

CozumSonucuPtr Cozum::coz() {
    const QString kirpik = komut_.trimmed();
    if (kirpik.isEmpty()) return anl(AnlasilmamaNedeni::bos);
    // The limit applies to the trimmed text: 300 code units are still read, 301 are refused before
    // any splitting.
    if (kirpik.size() > KomutCozumleyici::enCokUzunluk) return anl(AnlasilmamaNedeni::cokUzun);
    s_ = sozcukler(kirpik);
    // Text made only of punctuation is not empty after trimming but yields no words, so it is
    // caught here. The scans below can then count on at least one word.
    if (s_.isEmpty()) return anl(AnlasilmamaNedeni::bos);
    d_.reserve(s_.size());
    // d_ has the same words as s_ at the same indexes, without apostrophes; positions found in one
    // are used in the other.
    for (const QString& w : s_) d_ << kesmesiz(w);
    // The outer spaces let a search for a word with a space on each side also match the first and
    // last word.
    j_ = u' ' + d_.join(u' ') + u' ';
    kullanilan_.assign(size_t(boy()), 0);
    tarihKonumu_.assign(size_t(boy()), 0);
    korunan_.assign(size_t(boy()), 0);

    tarihleriBul();
    aciklamaBas_ = d_.indexOf(QStringLiteral("açıklama"));
    // With no such word the border moves past the last word, so the amount search excludes nothing
    // because of it.
    if (aciklamaBas_ < 0) aciklamaBas_ = boy();
    adlariKoru();
    tutarBul();

    // While an approval is awaited, none of the ordinary patterns are tried, so a new command
    // cannot start in place of an answer.
    if (baglam_ == SesBaglami::onayBekliyor) return onayBaglami();
    if (auto r = gezinme()) return r;
    if (auto r = yazma()) return r;
    if (auto r = sorgu()) return r;
    return anl(AnlasilmamaNedeni::kalipYok);
}

const AdListesi& Cozum::liste(Liste l) const {
    switch (l) {
        case cariListesi:
            return katalog_.cariler;
        case hesapListesi:
            return katalog_.hesaplar;
        case kategoriListesi:
            return katalog_.kategoriler;
        case urunListesi:
        // listeSayisi shares the product list's return, so a reference is returned on every path.
        case listeSayisi:
            break;
    }
    return katalog_.urunler;
}

const AdEslesmesi& Cozum::tumdenEsle(Liste hangi, qsizetype bas) const {
    std::vector<std::optional<AdEslesmesi>>& v = eslesmeler_[hangi];
    // The cache gets its full size once and is not resized afterwards, so the returned reference
    // stays valid while later calls fill other entries. The date and name scans share these
    // entries, and a list and start position are matched only once.
    if (v.empty()) v.resize(size_t(boy()));
    std::optional<AdEslesmesi>& e = v[size_t(bas)];
    if (!e) e = adEsle(s_, bas, liste(hangi));
    return *e;
}

// 0.97 ve üstü skor yalnız tam ya da katlı yazılışın dizindeki karşılığından gelir: b'den başlayıp
// en az enAz sözcük süren hiçbir dizi (ek varyantlarıyla) dizinde yoksa bulanık eşleme gereksizdir.
bool Cozum::kesinAdOlabilir(Liste hangi, qsizetype b, qsizetype enAz) const {
    const AdListesi& l = liste(hangi);
    if (l.isEmpty()) return false;
    const AdDizini& dizin = l.dizin();
    // Runs longer than four words are not looked up; if enAz is 5 or more the loop never starts
    // and the answer is false.
    for (qsizetype n = std::max<qsizetype>(1, enAz); n <= 4 && b + n <= boy(); ++n) {
        QStringList dizi = s_.mid(b, n);
        bool icKesme = false;
        for (qsizetype i = 0; i + 1 < n; ++i) icKesme = icKesme || dizi[i].contains(u'\'');
        // An apostrophe is accepted only in the last word of a run, where it separates a case
        // ending.
        if (icKesme) continue;
        const QString son = dizi.back();
        QStringList kokler;
        // A last word with an apostrophe is looked up only by its root; one without is tried both
        // as written and with each possible ending removed.
        if (!son.contains(u'\'')) kokler << son;
        for (const EkAdayi& a : ekAdaylari(son)) kokler << a.kok;
        for (const QString& kok : kokler) {
            dizi.back() = kok;
            if (!dizin.tam(dizi.join(u' ')).isEmpty()) return true;
            QStringList katli;
            for (const QString& w : dizi) katli << katla(w);
            if (!dizin.katli(katli.join(u' ')).isEmpty()) return true;
        }
    }
    return false;
}

// Bir tarih sözü katalogdaki bir adın içindeyse ("Dünya Market") tarih sayılmaz: adın kesin
// eşleşmesi (tek kayıt, skor en az 0.97) sözün bütün sözcüklerini kapsamalı.
bool Cozum::tarihAdIcinde(qsizetype bas, qsizetype sayi) const {
    for (const Liste hangi : {cariListesi, hesapListesi, kategoriListesi, urunListesi}) {
        // The name may start up to three words before the date. For a date at word 4 that is two
        // words long, b runs from 1 to 4 and the name needs at least 5, 4, 3 or 2 words; the first
        // of these fails at once in kesinAdOlabilir.
        for (qsizetype b = std::max<qsizetype>(0, bas - 3); b <= bas; ++b) {
            if (!kesinAdOlabilir(hangi, b, bas + sayi - b)) continue;
            const AdEslesmesi& e = tumdenEsle(hangi, b);
            if (const auto* t = std::get_if<TekAd>(&e)) {
                if (t->skor >= 0.97 && b + t->sozcukSayisi >= bas + sayi) return true;
            }
        }
    }
    return false;
}

void Cozum::tarihleriBul() {
    for (qsizetype i = 0; i < boy();) {
        const auto t = tarihOku(s_, i, bugun_);
        if (!t || tarihAdIcinde(i, t->sozcukSayisi)) {
            // Only one word is skipped, so a date that starts inside the rejected phrase can still
            // be found.
            ++i;
            continue;
        }
        // The first date decides the day and range; later ones are only marked, which still keeps
        // their numbers out of the amount.
        if (!tarihVar_) {
            tarihVar_ = true;
            tarihGun_ = t->gun;
            tarihBitis_ = t->bitis;
        }
        const qsizetype son = std::min(boy(), i + t->sozcukSayisi);
        for (qsizetype k = i; k < son; ++k) tarihKonumu_[size_t(k)] = 1;
        i = son;
    }
}

bool Cozum::sayiGibi(qsizetype p) const {
    return SayiOkuma::sayiMi(d_[p]);
}

// Sayı içeren cari, hesap ve kategori adları ("Yüzüncü Yıl Market", "Şube 2") tutardan korunur.
void Cozum::adlariKoru() {
    for (qsizetype i = 0; i < boy(); ++i) {
        // A match is looked for only if one of the next four words is a number, which spares most
        // positions the costly name matching.
        bool sayiYakin = false;
        for (qsizetype k = i; k < std::min(boy(), i + 4) && !sayiYakin; ++k)
            sayiYakin = sayiGibi(k);
        if (!sayiYakin) continue;
        // Product names are not protected here, so a number in one can still be read as the
        // amount.
        for (const Liste hangi : {cariListesi, hesapListesi, kategoriListesi}) {
            const AdEslesmesi& e = tumdenEsle(hangi, i);
            const auto* t = std::get_if<TekAd>(&e);
            // A one-word match protects nothing; otherwise a name that is itself a number would
            // hide the amount.
            if (!t || t->skor < 0.97 || t->sozcukSayisi < 2) continue;
            const qsizetype son = std::min(boy(), i + t->sozcukSayisi);
            bool sayiIceriyor = false;
            for (qsizetype k = i; k < son; ++k) sayiIceriyor = sayiIceriyor || sayiGibi(k);
            if (!sayiIceriyor) continue;
            for (qsizetype k = i; k < son; ++k) korunan_[size_t(k)] = 1;
        }
    }
}

void Cozum::tutarBul() {
    const auto atla = [&](qsizetype i) {
        return tarihKonumu_[size_t(i)] || korunan_[size_t(i)] || i >= aciklamaBas_;
    };
    // Okuma atlanan ilk sözcükte biter: adın ya da tarihin sayısı kuruş ya da basamak sanılmasın
    // ("yüz lira altı yol market" 100.06 değil, 100.00).
    const auto oku = [&](qsizetype i) {
        // Only the tail is cut off, so i points to the same word in the shortened list.
        qsizetype son = i;
        while (son < boy() && !atla(son)) ++son;
        return SayiOkuma::tutarOku(d_.mid(0, son), i);
    };
    qsizetype i = 0;
    for (; i < boy(); ++i) {
        if (atla(i)) continue;
        if (const auto t = oku(i)) {
            tutar_ = Tutar{t->sinirAsildi, i, t->sozcukSayisi, t->tutar};
            // After the break, i is the first word behind the amount: an amount at word 2 that is
            // three words long leaves i at 5, where the search for a second one begins.
            i += t->sozcukSayisi;
            break;
        }
    }
    if (!tutar_) return;
    for (; i < boy(); ++i) {
        if (atla(i)) continue;
        if (oku(i)) {
            cokTutar_ = true;
            return;
        }
    }
}

bool Cozum::tarihBugunDegil() const {
    // A range counts as not today even when it starts today; a command without a date counts as
    // today.
    return tarihVar_ && (tarihBitis_.has_value() || tarihGun_ != bugun_);
}

bool Cozum::tanimsizTarih() const {
    for (qsizetype p = 0; p < boy(); ++p) {
        // Looks for words that hint at a date but were not covered by any date read earlier,
        // leaving out those that belong to a name.
        if (tarihKonumu_[size_t(p)] || !tarihIziMi(s_[p])) continue;
        if (!adIcinde(p)) return true;
    }
    return false;
}

bool Cozum::tutarGecersiz() const {
    if (!tutar_) return false;
    // The limit is tested first, so the text is dereferenced only for an amount within it. A
    // missing amount is not invalid.
    return tutar_->sinirAsildi || Dec(*tutar_->metin).isZero();
}

void Cozum::tutarKullan() {
    if (!tutar_) return;
    const qsizetype son = std::min(boy(), tutar_->bas + tutar_->sayi);
    for (qsizetype k = tutar_->bas; k < son; ++k) kullanilan_[size_t(k)] = 1;
}

std::optional<QString> Cozum::niyetTutari() const {
    // Two amounts give the same empty result as none, so neither is picked by guesswork.
    if (!tutar_ || cokTutar_) return std::nullopt;
    return tutar_->metin;
}

CozumSonucuPtr Cozum::onayBaglami() {
    switch (onayYaniti(komut_.trimmed())) {
        case OnayYaniti::onay:
            return OnaylaNiyeti::sabit();
        case OnayYaniti::ret:
            return VazgecNiyeti::sabit();
        case OnayYaniti::belirsiz:
            break;
    }
    if (yardimMi()) return YardimNiyeti::sabit();
    if (tekrarMi()) return TekrarlaNiyeti::sabit();
    // Cancelling has this looser test as well, while approval comes only from an exact answer in
    // onayYaniti.
    if (onek({u"vazgeç", u"iptal"})) return VazgecNiyeti::sabit();
    return anl(AnlasilmamaNedeni::onayBelirsiz);
}

CozumSonucuPtr Cozum::yazma() {
    if (auto r = hizliCari()) return r;
    // Returning null hands the command on to sorgu(). A question that carries an amount stays
    // here, unless the vade test sends it on.
    if ((soru() && !tutar_) || onek({u"vade"})) return nullptr;
    if (auto r = satis()) return r;
    if (auto r = gider()) return r;
    return cariHareketi();
}

}  // namespace cozum

}  // namespace lorbek
