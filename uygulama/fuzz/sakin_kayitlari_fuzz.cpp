// Sakin kayıtlarının okuyucuları ve biçimleyicileri. Okuyucular hiç hata vermez (kimliksiz kayıt
// düşer, öbür alanlar varsayılan alır); biçimleyiciler okuyucuların verdiği tutar ve tarihlerle
// hiç hata vermez; site ve kullanıcı kaydı JSON'a yazılıp geri okununca aynı kayıttır.
#include <cstddef>
#include <cstdint>

#include "fuzz_ortami.h"
#include "json.h"
#include "sakin/sakin_verisi.h"

using namespace lorbek;

namespace {

// The four results are thrown away because only a normal return matters: an exception from one of
// these calls would leave the fuzz entry point uncaught and end the run as a failure.
void sakinTutari(const QString& tutar) {
    (void)tutarPozitif(tutar);
    (void)tutarNegatif(tutar);
    (void)tutarSesli(tutar);
    (void)bakiyeSesli(tutar);
}

void sakinHareketi(const SakinHareket& h) {
    (void)h.okunus();
    (void)tarihEkran(h.tarih);
    (void)tarihEkran(h.vade);
    sakinTutari(h.tutar);
    // acik may be empty and must not be dereferenced then; the optional amounts in sakinOzeti are
    // guarded the same way.
    if (h.acik) sakinTutari(*h.acik);
}

void sakinOzeti(const SakinOzet& o) {
    sakinTutari(o.bakiye);
    sakinTutari(o.gecikmis);
    if (o.toplamOdenen) sakinTutari(*o.toplamOdenen);
    for (const SakinBolum& b : o.bolumler) {
        (void)b.okunus();
        sakinTutari(b.acik);
        sakinTutari(b.gecikmis);
        (void)tarihEkran(b.sonrakiVade);
        if (b.sonrakiVadeTutari) sakinTutari(*b.sonrakiVadeTutari);
        if (b.sonOdeme) sakinTutari(b.sonOdeme->tutar);
    }
    for (const SakinOdeme& od : o.sonOdemeler) {
        sakinTutari(od.tutar);
        (void)tarihEkran(od.tarih);
    }
    for (const SakinYaklasan& y : o.yaklasanlar) {
        (void)y.okunus();
        sakinTutari(y.acik);
    }
    // The loop is the body of this if, because *o.sonHareketler may be read only when the list is
    // present.
    if (o.sonHareketler)
        for (const SakinHareket& h : *o.sonHareketler) sakinHareketi(h);
    if (o.siteGelirGider) {
        sakinTutari(o.siteGelirGider->gelir);
        sakinTutari(o.siteGelirGider->gider);
        sakinTutari(o.siteGelirGider->fark);
        for (const auto& k : o.siteGelirGider->gelirKategorileri) sakinTutari(k.tutar);
        for (const auto& k : o.siteGelirGider->giderKategorileri) sakinTutari(k.tutar);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    // j must outlive the loop below, since d holds its address and that of the reference returned
    // by alan.
    const SiraliJson j =
        jsonOku<SiraliJson>(std::string_view(reinterpret_cast<const char*>(veri), boy));
    if (j.is_discarded()) return 0;
    // Aynı değer her okuyucuya, ve nesneyse "data"sı ile de verilir.
    for (const SiraliJson* d : {&j, &sakin_verisi::alan(j, "data")}) {
        // The comparison is against f, the record as liste produced it, and not against the input
        // text, so a field that liste replaced with a default does not count as a mismatch.
        for (const SakinFirma& f : SakinFirma::liste(*d)) {
            if (SakinFirma::json(f.toJson()) != f) __builtin_trap();
        }
        // The second read is compared with k and not with *k, so a written record that reads back
        // as no record also traps.
        if (const auto k = SakinKullanici::json(*d)) {
            if (SakinKullanici::json(k->toJson()) != k) __builtin_trap();
        }
        sakinOzeti(SakinOzet::json(*d));
        for (const SakinHareket& h : SakinHareketSayfasi::json(*d).kayitlar) sakinHareketi(h);
        if (const auto du = SakinDuyuru::json(*d)) {
            (void)du->okunus();
            (void)tarihEkran(du->yayinlanma);
        }
        if (const auto b = SakinBelge::json(*d)) (void)tarihEkran(b->tarih);
    }
    return 0;
}
