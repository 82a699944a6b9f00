/*
 * Builds the world that the cart tests run in: a fixed snapshot is served as a page, downloaded
 * into a company database, and a read model is opened on that database. The constructor does this
 * once, in that order. Accessors then hand out the shared read model, the database, and products
 * or customers looked up through the model. A setting written through metaYaz lands in the
 * database the model reads, so carts that already exist can meet it.
 */
#include "sepet_destegi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "../esitleme/esitleme_destegi.h"
#include "esitleme/anlik_goruntu.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"

namespace lorbek::test {

namespace {

SiraliJson sepetGoruntusu() {
    // Koli has no sale_price of its own, so the tests expect 12 × 10.00 = 120.00 for it. The list
    // row says "kg" while the unit is "Kg"; the 16.00 expected for list customers needs a match
    // that ignores case.
    SiraliJson cay = {{"id", 10},
                      {"name", "Çay"},
                      {"unit", "adet"},
                      {"vat_rate", "0.20"},
                      {"sale_price", "10.00"},
                      {"sale_price_includes_vat", true},
                      {"track_stock", true},
                      {"stock", 5},
                      {"units",
                       {{{"unit", "Kg"}, {"factor", 2}, {"sale_price", "18.00"}},
                        {{"unit", "Koli"}, {"factor", 12}}}},
                      {"prices",
                       {{{"price_list_id", 3}, {"price", "9.00"}},
                        {{"price_list_id", 3}, {"unit", "kg"}, {"price", "16.00"}}}}};
    SiraliJson seker = {{"id", 11}, {"name", "Şeker"}, {"unit", "kg"}, {"vat_rate", "0.01"}};
    SiraliJson bozuk = {
        {"id", 12},           {"name", "Bozuk"},      {"unit", "adet"},
        {"vat_rate", "0.20"}, {"sale_price", {1, 2}}, {"sale_price_includes_vat", true}};
    SiraliJson kalem = {{"id", 13},
                        {"name", "Kalem"},
                        {"unit", "adet"},
                        {"vat_rate", "0.20"},
                        {"sale_price", "5.00"},
                        {"sale_price_includes_vat", true},
                        {"prices", {{{"price_list_id", 3}, {"price", "4.00"}}}}};
    SiraliJson peynir = {{"id", 14},
                         {"name", "Peynir"},
                         {"unit", "kg"},
                         {"vat_rate", {{"x", 1}}},
                         {"sale_price_includes_vat", true}};
    SiraliJson veri = {
        {"items", {cay, seker, bozuk, kalem, peynir}},
        {"contacts",
         {{{"id", 1}, {"name", "Toptan Market"}, {"price_list_id", 3}},
          {{"id", 2}, {"name", "Ahmet"}}}},
        {"price_lists",
         {{{"id", 3}, {"name", "Toptan"}, {"includes_vat", true}},
          {{"id", 4}, {"name", "Eski"}, {"includes_vat", true}, {"valid_until", "2020-01-01"}}}},
        {"company", {{"id", 7}, {"name", "Deneme"}, {"edition", "ticari"}}},
        {"pos", {{"enabled", true}, {"multi_unit", true}, {"price_lists", true}}},
    };
    return {{"data", std::move(veri)}};
}

}  // namespace

// Holds the sync fixture out of the header. As a member of the derived struct, okuma is released
// before the base's database and clock.
struct SepetOrtami::Ic : EsitlemeOrtami {
    std::shared_ptr<KesintiOkuma> okuma;
};

SepetOrtami::SepetOrtami() : ic_(std::make_unique<Ic>()) {
    // Changes the whole process, not just this object, and stays set after it is gone; tzset makes
    // the C library reread TZ.
    setenv("TZ", "Europe/Istanbul", 1);
    tzset();
    ic_->uclar.setSayfalar({sepetGoruntusu()});
    AnlikGoruntu yukleyici(ic_->api(), ic_->vt);
    gorevBekle(yukleyici.indir());
    // EXPECT because ASSERT macros return from the function and do not compile in a constructor.
    EXPECT_EQ(ic_->uclar.ihlaller(), QStringList());
    ic_->okuma = std::make_shared<KesintiOkuma>(ic_->vt, ic_->zaman->saat());
}

// Defaulted here, where Ic is complete; unique_ptr cannot delete an incomplete type.
SepetOrtami::~SepetOrtami() = default;

const std::shared_ptr<KesintiOkuma>& SepetOrtami::okuma() const {
    return ic_->okuma;
}

Veritabani& SepetOrtami::vt() const {
    return *ic_->vt;
}

// A missing product is a non-fatal failure: the test goes on with an empty UrunOzeti.
UrunOzeti SepetOrtami::urun(std::int64_t id) const {
    const auto u = ic_->okuma->urun(id);
    EXPECT_TRUE(u.has_value()) << id;
    return u.value_or(UrunOzeti{});
}

// The read model takes customer keys as text: id 1 is looked up as "c:1".
CariSecimi SepetOrtami::cari(std::int64_t id) const {
    const auto c = ic_->okuma->cari(QStringLiteral("c:%1").arg(id));
    EXPECT_TRUE(c.has_value()) << id;
    return c ? CariSecimi::ozet(*c) : CariSecimi{};
}

void SepetOrtami::metaYaz(const char* anahtar, const std::optional<QString>& deger) {
    ic_->vt->metaYaz(QLatin1String(anahtar), deger);
}

// Replaces the whole "pos" value instead of merging, so enabled is written again as true.
void SepetOrtami::posYaz(bool fiyatListeleri, bool cokluBirim) {
    metaYaz("pos",
            jsonMetni(SiraliJson{
                {"enabled", true}, {"multi_unit", cokluBirim}, {"price_lists", fiyatListeleri}}));
}

}  // namespace lorbek::test
