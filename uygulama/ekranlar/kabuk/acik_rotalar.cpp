/*
 * Keeps a list of one navigator's open routes, seeded in baglan and then updated by the observer
 * callbacks, so that ustekileriKaldir can clear the pages above the first route.
 */
#include "ekranlar/kabuk/acik_rotalar.h"

namespace lorbek {

AcikRotalar::~AcikRotalar() {
    ayril();
}

void AcikRotalar::baglan(Gezgin* gezgin) {
    ayril();
    gezgin_ = gezgin;
    if (!gezgin) return;
    for (Rota* r : gezgin->rotalar()) {
        if (r->acik()) rotalar_ << r;
    }
    gezgin->gozlemciEkle(this);
}

void AcikRotalar::ayril() {
    if (gezgin_) gezgin_->gozlemciCikar(this);
    gezgin_ = nullptr;
    rotalar_.clear();
}

QList<Rota*> AcikRotalar::rotalar() const {
    QList<Rota*> l;
    for (const auto& r : rotalar_) {
        if (r) l << r.data();
    }
    return l;
}

void AcikRotalar::ustekileriKaldir() {
    if (!gezgin_) return;
    // Works on a copy, because removals can call back into cikar, which edits rotalar_ during the
    // loop.
    const QList<Rota*> kopya = rotalar();
    for (auto it = kopya.crbegin(); it != kopya.crend(); ++it) {
        QPointer<Rota> r = *it;
        // Önceki kaldırmalar rotayı silmiş olabilir.
        if (!r || !r->acik() || !r->gezgin() || r->ilk()) continue;
        // Checked on each turn, since a removal may also destroy or detach the navigator.
        if (gezgin_) gezgin_->kaldir(r);
    }
}

void AcikRotalar::cikar(Rota* rota) {
    // Entries whose route was already deleted are swept out too.
    rotalar_.removeIf([rota](const QPointer<Rota>& r) { return !r || r.data() == rota; });
}

void AcikRotalar::itildi(Rota* rota, Rota* /*onceki*/) {
    rotalar_ << rota;
}

void AcikRotalar::cikarildi(Rota* rota, Rota* /*yeniUst*/) {
    cikar(rota);
}

void AcikRotalar::kaldirildi(Rota* rota, Rota* /*altindaki*/) {
    cikar(rota);
}

void AcikRotalar::degistirildi(Rota* yeni, Rota* eski) {
    for (auto& r : rotalar_) {
        if (eski && r.data() == eski) {
            // Replacing in place keeps the oldest-to-newest order that ustekileriKaldir relies on.
            r = yeni;
            return;
        }
    }
    if (eski) cikar(eski);
    if (yeni) rotalar_ << yeni;
}

}  // namespace lorbek
