/*
 * Keeps the values that shell pages look up from the nearest scope above them, together with a
 * write barrier on the same root. koy installs the pair, of and maybeOf find the scope, and
 * setDegerler replaces the values and announces a real change.
 */
#include "ekranlar/kabuk/kurulum_kapsami.h"

#include <QWidget>

#include "arayuz/kapsam.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "hatalar.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/web_paneli.h"

namespace lorbek {

namespace {

// Used by both the constructor and setDegerler, so a null verifier is replaced before it is stored
// or compared.
KurulumKapsami::Degerler kapsamDegerleriniTamamla(KurulumKapsami::Degerler d) {
    if (!d.biyometri) d.biyometri = BiyometriYok::ortak();
    return d;
}

}  // namespace

KurulumKapsami::KurulumKapsami(Degerler d, QObject* ust)
    : QObject(ust), d_(kapsamDegerleriniTamamla(std::move(d))) {}

KurulumKapsami* KurulumKapsami::koy(QObject* ata, Degerler d) {
    auto* k = kapsamKoy(ata, new KurulumKapsami(std::move(d)));
    // Reads the root from the stored values because d has already been moved from.
    k->engel_ = kapsamKoy(ata, new KurulumYazmaEngeli(k->d_.kurulum));
    return k;
}

KurulumYazmaEngeli* KurulumKapsami::yazmaEngeli() const {
    return engel_.data();
}

KurulumKapsami& KurulumKapsami::of(const QObject* baglam) {
    auto* k = maybeOf(baglam);
    if (!k) throw DurumHatasi(QStringLiteral("Kurulum kapsamı bulunamadı."));
    return *k;
}

KurulumKapsami* KurulumKapsami::maybeOf(const QObject* baglam) {
    return kapsamBul<KurulumKapsami>(baglam);
}

bool KurulumKapsami::aciciAyni(const UrlAcici& a, const UrlAcici& b) {
    if (!a || !b) return !a && !b;
    using Isaretci = QCoro::Task<bool> (*)(QUrl);
    // target gives null unless the function holds exactly this pointer type, so passing the same
    // lambda again still counts as a change.
    const auto* ia = a.target<Isaretci>();
    const auto* ib = b.target<Isaretci>();
    return ia && ib && *ia == *ib;
}

void KurulumKapsami::setDegerler(Degerler d) {
    d = kapsamDegerleriniTamamla(std::move(d));
    const bool ayni = d.kurulum == d_.kurulum && d.pinDeposu == d_.pinDeposu &&
                      d.biyometri == d_.biyometri && aciciAyni(d.urlAc, d_.urlAc) &&
                      d.gomuluAcici == d_.gomuluAcici;
    // Both comparisons must be made before d is moved into d_.
    const bool kokDegisti = d.kurulum != d_.kurulum;
    d_ = std::move(d);
    // The barrier moves first, so listeners of degisti already find it on the new root.
    if (kokDegisti && engel_) engel_->setKurulum(d_.kurulum);
    if (!ayni) emit degisti();
}

QCoro::Task<WebAcmaSonucu> KurulumKapsami::webAc(std::optional<QString> yol) const {
    KurulumWebAcmasi secenek;
    secenek.gomulu = d_.gomuluAcici;
    return kurulumdanWebAc(d_.kurulum, d_.urlAc, std::move(yol), std::move(secenek));
}

KurulumKapsami* kurulumKapsaminiTasi(QWidget* sayfa, const QObject* kaynak) {
    const KurulumKapsami& ust = KurulumKapsami::of(kaynak);
    KurulumKapsami::Degerler d;
    d.kurulum = ust.kurulum();
    d.urlAc = gercekUrlAc;
    d.biyometri = BiyometriYok::ortak();
    return KurulumKapsami::koy(sayfa, std::move(d));
}

}  // namespace lorbek
