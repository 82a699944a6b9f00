/*
 * Finds which records a run of command words names. adEsle tries runs from the longest down, and
 * for each one builds variants with and without a case suffix on the last word, then scores them
 * against the index by exact, folded, prefix and fuzzy match. SkorTablosu keeps the best score per
 * record, and the first run length with a score gives the answer: one record, or several when
 * their scores are close. Fuzzy scores come from a Jaro-Winkler comparison done word by word.
 */
#include "ses/ad_eslestirme.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "ses/ad_dizini.h"
#include "ses/metin_normal.h"

namespace lorbek {

namespace {

constexpr int kEnUzunDizi = 4;
constexpr double kTamSkor = 1.0;
constexpr double kKatliSkor = 0.97;
constexpr double kOnekSkor = 0.9;
constexpr qsizetype kOnekEnAzBoy = 3;
// Sits just under kKatliSkor, so a fuzzy match can't outrank a folded one, however similar the
// words are.
constexpr double kBulanikTavan = 0.96;
// Applied when the name has more words than the run. The best such score is 0.96 * 0.95 = 0.912,
// and the words must average about 0.895 to still reach kBulanikEsik.
constexpr double kKisaDiziCarpani = 0.95;
constexpr double kBulanikEsik = 0.85;
constexpr double kSozcukEsigi = 0.8;
constexpr qsizetype kBoyToleransi = 3;
constexpr double kYakinlikPenceresi = 0.05;
constexpr int kEnCokAday = 5;

// Counts equal units lying within a window of each other, then how many of them are out of order,
// and adds a bonus for a shared start of up to four units. MARTHA and MARHTA: window 2, m = 6, t =
// 2, so jaro = (1 + 1 + 5/6) / 3 = 0.944, and three shared first letters raise it to 0.961.
template <typename C>
double jaroWinklerIc(const C* a, qsizetype la, const C* b, qsizetype lb) {
    if (la == 0 || lb == 0) return 0.0;
    const qsizetype pencere = std::max<qsizetype>(0, std::max(la, lb) / 2 - 1);
    // Kısa sözcükler için yığında; uzunlar için öbekte.
    std::array<bool, 128> yA{}, yB{};
    std::vector<bool> uA, uB;
    const bool kisa = la <= 128 && lb <= 128;
    if (!kisa) {
        uA.assign(static_cast<size_t>(la), false);
        uB.assign(static_cast<size_t>(lb), false);
    }
    const auto eslesA = [&](qsizetype i) { return kisa ? yA[size_t(i)] : bool(uA[size_t(i)]); };
    const auto eslesB = [&](qsizetype j) { return kisa ? yB[size_t(j)] : bool(uB[size_t(j)]); };
    const auto isaretle = [&](qsizetype i, qsizetype j) {
        if (kisa) {
            yA[size_t(i)] = yB[size_t(j)] = true;
        } else {
            uA[size_t(i)] = uB[size_t(j)] = true;
        }
    };
    qsizetype m = 0;
    for (qsizetype i = 0; i < la; ++i) {
        const qsizetype bas = std::max<qsizetype>(0, i - pencere);
        const qsizetype son = std::min(lb - 1, i + pencere);
        for (qsizetype j = bas; j <= son; ++j) {
            // A unit of b is used up by its first match, so a repeated letter in a can't count the
            // same one twice.
            if (!eslesB(j) && a[i] == b[j]) {
                isaretle(i, j);
                ++m;
                break;
            }
        }
    }
    if (m == 0) return 0.0;
    qsizetype t = 0;
    // Walks the matched units of both texts in step. Each match marked one unit on either side, so
    // k finds a partner before b runs out. A swap is counted at both of its places, hence the
    // division of t by 2 below.
    for (qsizetype i = 0, k = 0; i < la; ++i) {
        if (!eslesA(i)) continue;
        while (!eslesB(k)) ++k;
        if (a[i] != b[k]) ++t;
        ++k;
    }
    const double md = double(m);
    const double jaro = (md / double(la) + md / double(lb) + (md - double(t) / 2.0) / md) / 3.0;
    qsizetype l = 0;
    while (l < 4 && l < la && l < lb && a[l] == b[l]) ++l;
    return jaro + double(l) * 0.1 * (1.0 - jaro);
}

bool vekilVar(QStringView s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSurrogate(); });
}

// Her konumda: sözcüklerden biri ötekini yalnızca uzatıyorsa (ek varyantlara bırakılır) ya da
// Jaro-Winkler tabanın altındaysa benzerlik sıfırdır. Dörde kadar sözcükte tek bir sıfır ortalamayı
// kabul eşiğinin altına indirdiği için ilk sıfırda durmak sonucu değiştirmez.
double sozcukBenzerligi(const QStringList& a, const QStringList& b, qsizetype n) {
    double toplam = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Here a is the command word and b the name word. A command word that merely extends the
        // name is refused, while a shortened one, such as "domat" for "domates", goes on to be
        // scored.
        if (a[i] != b[i] && b[i].size() < a[i].size() && a[i].startsWith(b[i])) return 0.0;
        const double jw = jaroWinkler(a[i], b[i]);
        if (jw < kSozcukEsigi) return 0.0;
        toplam += jw;
    }
    return toplam / double(n);
}

struct Skor {
    qsizetype kayit;
    std::optional<QString> ek;
    double skor;
};

// Kayıt → (ek, skor); kayıtların ilk skorlandığı sırayı korur, skoru yalnız daha yükseği
// değiştirir.
class SkorTablosu {
  public:
    // An equal score doesn't replace the stored suffix, so the variant tried first wins a tie. The
    // row number passed to try_emplace is the size before the push, which is where the new row
    // lands.
    void gir(qsizetype kayit, const std::optional<QString>& ek, double skor) {
        const auto [it, yeni] = yer_.try_emplace(kayit, satirlar_.size());
        if (yeni) {
            satirlar_.push_back({kayit, ek, skor});
        } else if (skor > satirlar_[it->second].skor) {
            satirlar_[it->second].ek = ek;
            satirlar_[it->second].skor = skor;
        }
    }
    bool bos() const { return satirlar_.empty(); }
    // Moves the rows out while yer_ keeps its old positions, so the table must not be used
    // afterwards. The stable sort leaves equal scores in the order they were first entered.
    std::vector<Skor> sirali() && {
        std::stable_sort(satirlar_.begin(), satirlar_.end(),
                         [](const Skor& x, const Skor& y) { return x.skor > y.skor; });
        return std::move(satirlar_);
    }

  private:
    std::vector<Skor> satirlar_;
    std::unordered_map<qsizetype, size_t> yer_;
};

struct Varyant {
    std::optional<QString> ek;
    QStringList sozler;
};

}  // namespace

double jaroWinkler(QStringView a, QStringView b) {
    if (a == b) return 1.0;
    // Without surrogates one unit is one code point, so the texts can be compared in place without
    // the UCS-4 copies.
    if (!vekilVar(a) && !vekilVar(b)) {
        return jaroWinklerIc(a.utf16(), a.size(), b.utf16(), b.size());
    }
    const QList<uint> ua = a.toUcs4(), ub = b.toUcs4();
    if (ua == ub) return 1.0;
    return jaroWinklerIc(ua.constData(), ua.size(), ub.constData(), ub.size());
}

QString TekAd::metin() const {
    return QStringLiteral("TekAd(%1, %2, %3)")
        .arg(kayit.ad, QString::number(skor, 'f', 3), QString::number(sozcukSayisi));
}

QString CokluAd::metin() const {
    QStringList adlar;
    for (const AdKaydi& k : kayitlar) adlar << k.ad;
    return QStringLiteral("CokluAd(%1, %2)")
        .arg(adlar.join(QStringLiteral(", ")), QString::number(sozcukSayisi));
}

QString adEslesmesiMetni(const AdEslesmesi& e) {
    return std::visit([](const auto& x) { return x.metin(); }, e);
}

AdEslesmesi adEsle(const QStringList& sozcukler, qsizetype bas, const AdListesi& liste) {
    if (bas < 0 || bas >= sozcukler.size() || liste.isEmpty()) return AdYok{};
    const AdDizini& dizin = liste.dizin();
    const QList<AdBicimi>& bicimler = dizin.bicimler();

    // Longer runs go first so that a name of several words isn't settled by its first word alone.
    for (qsizetype n = std::min<qsizetype>(kEnUzunDizi, sozcukler.size() - bas); n >= 1; --n) {
        const QStringList dizi = sozcukler.mid(bas, n);
        // Kesmeli ek yalnız adın sonunda olabilir.
        if (std::any_of(dizi.begin(), dizi.end() - 1,
                        [](const QString& w) { return w.contains(u'\''); })) {
            continue;
        }
        const QString& son = dizi.back();
        QList<Varyant> varyantlar;
        // A last word with an apostrophe isn't tried as it stands; it goes in through the
        // candidates of ekAdaylari. The plain variant comes first, which lets it win ties in
        // SkorTablosu.
        if (!son.contains(u'\'')) varyantlar << Varyant{std::nullopt, dizi};
        for (const EkAdayi& aday : ekAdaylari(son)) {
            Varyant v{aday.ek, dizi};
            v.sozler.back() = aday.kok;
            varyantlar << std::move(v);
        }

        SkorTablosu tablo;
        bool tamVar = false;
        for (const Varyant& v : varyantlar) {
            const QString ham = v.sozler.join(u' ');
            QStringList katliSozler;
            for (const QString& w : v.sozler) katliSozler << katla(w);
            const QString katli = katliSozler.join(u' ');

            const QList<qsizetype>& tamlar = dizin.tam(ham);
            for (const qsizetype f : tamlar) tablo.gir(bicimler[f].kayit, v.ek, kTamSkor);
            if (!tamlar.isEmpty()) tamVar = true;
            // An exactly matched name usually turns up here again, but gir doesn't lower the score
            // it already has.
            for (const qsizetype f : dizin.katli(katli))
                tablo.gir(bicimler[f].kayit, v.ek, kKatliSkor);
            if (katli.size() >= kOnekEnAzBoy) {
                for (const qsizetype f : dizin.onek(katli))
                    tablo.gir(bicimler[f].kayit, v.ek, kOnekSkor);
            }
            // Once some variant has matched exactly, fuzzy search is skipped for it and the later
            // ones: the final group would hold scores of 1.0 alone. The empty check also protects
            // the front() call below.
            if (tamVar || katli.isEmpty()) continue;

            // Only names sharing the first folded unit are compared, so a typo in the first letter
            // isn't caught here.
            for (const qsizetype f : dizin.basHarf(katli.front())) {
                const AdBicimi& b = bicimler[f];
                if (b.katliSozcukler.size() < n) continue;
                // Compares the run with the first n words of the name, not all of it, so a long
                // name can still match by its start. It also spares the costlier similarity count.
                if (std::abs(b.katliBoylar[n - 1] - katli.size()) > kBoyToleransi) continue;
                double skor = sozcukBenzerligi(katliSozler, b.katliSozcukler, n);
                skor = std::min(skor, kBulanikTavan);
                if (b.katliSozcukler.size() > n) skor *= kKisaDiziCarpani;
                if (skor >= kBulanikEsik) tablo.gir(b.kayit, v.ek, skor);
            }
        }
        if (tablo.bos()) continue;

        const std::vector<Skor> sirali = std::move(tablo).sirali();
        const double enIyi = sirali.front().skor;
        std::vector<const Skor*> grup;
        for (const Skor& s : sirali) {
            const bool icinde =
                enIyi == kTamSkor ? s.skor == kTamSkor : enIyi - s.skor < kYakinlikPenceresi;
            if (icinde) grup.push_back(&s);
        }
        const int kullanilan = static_cast<int>(n);
        if (grup.size() == 1) {
            return TekAd{liste[grup.front()->kayit], enIyi, kullanilan, grup.front()->ek};
        }
        CokluAd c{{}, kullanilan, grup.front()->ek};
        // Candidates beyond the fifth are dropped without notice to the caller.
        for (size_t i = 0; i < grup.size() && i < size_t(kEnCokAday); ++i) {
            c.kayitlar << liste[grup[i]->kayit];
        }
        return c;
    }
    return AdYok{};
}

}  // namespace lorbek
