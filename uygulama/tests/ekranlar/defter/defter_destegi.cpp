/*
 * Sets up and tears down a complete world in which the ledger screens read and write real records.
 * The constructor opens the setup, writes the company row and hangs the scope on the shell page;
 * tests then fill tables by direct SQL or through the write service, and the destructor removes
 * the widgets before it drains pending sends. The setup and the screens share one clock, virtual
 * time plus a skipped amount, so stored records and displayed days agree. The write helpers
 * dereference hizmet(), so they need servisli to be true.
 */
#include "defter_destegi.h"

#include <QVBoxLayout>

#include "../../kurulum/kurulum_destegi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "gorev_bekle.h"
#include "kesinti/girdiler.h"
#include "sessizlik.h"

namespace lorbek::test {

struct DefterOrtami::Ic {
    KurulumOrtami o;
    // Held by shared_ptr because the clock lambda keeps its own copy: a later ileriSar() is then
    // seen by every Saat already handed to the setup or to a screen.
    std::shared_ptr<std::chrono::microseconds> atlanan =
        std::make_shared<std::chrono::microseconds>(0);
    std::unique_ptr<Gezgin> gezgin;
    QWidget* kabuk = nullptr;
    KurulumKapsami* kapsam = nullptr;
    Saat saat;
};

DefterOrtami::DefterOrtami() : DefterOrtami(Ayar{}) {}

DefterOrtami::DefterOrtami(Ayar ayar) : ic_(std::make_unique<Ic>()) {
    // Must run before any time is turned into local text. Expected strings depend on it: 11:05Z
    // has to read as 14:05.
    setenv("TZ", "Europe/Istanbul", 1);
    tzset();
    KurulumOrtami& o = ic_->o;
    ic_->saat = [z = o.zaman, a = ic_->atlanan] { return z->simdi() + *a; };
    if (ayar.servisli) o.eslenmisKayit({1}, 1);
    KesintiKurulumu::Ayarlar a = o.ayarlar();
    // Replaces the clock in the settings before ac(), so that records written by the service also
    // move when ileriSar() skips time.
    a.zamanlama.saat = ic_->saat;
    o.kurulum = bekle(KesintiKurulumu::ac(o.depo, o.klasor, a));
    if (o.kurulum->kesintiServisi()) bekle(o.kurulum->firmalariYenile());
    meta(QStringLiteral("company"),
         jsonMetni(SiraliJson{{"id", 1}, {"name", "Şirket 1"}, {"edition", utf8(ayar.paket)}}));

    ic_->gezgin = std::make_unique<Gezgin>();
    ic_->gezgin->resize(ayar.pencere);
    ic_->kabuk = new QWidget;
    ic_->kabuk->setObjectName(QStringLiteral("deneme-kabugu"));
    new QVBoxLayout(ic_->kabuk);
    ic_->kabuk->layout()->setContentsMargins(0, 0, 0, 0);
    // Captures this, so the environment must outlive the scope. acilabilir is read at call time,
    // which lets a test change the answer after construction.
    UrlAcici acici = [this](QUrl u) -> QCoro::Task<bool> {
        acilanlar << u;
        co_return acilabilir;
    };
    ic_->kapsam = KurulumKapsami::koy(ic_->kabuk, {o.kurulum, acici, nullptr, nullptr});
    ic_->gezgin->ac(RotaTuru::sayfa, ic_->kabuk);
}

DefterOrtami::~DefterOrtami() {
    // The widgets go first, so no screen is left to react while the remaining sends finish below.
    ic_->gezgin.reset();
    olaylar();
    // Ertelenen kayıtların yeniden denemeleri sanal zamanda bekler: zaman ilerletilerek bitirilir.
    if (const auto h = hizmet()) {
        auto b = baslat(h->gonderimiBekle());
        kosulBekle(
            [&] {
                // Each poll moves virtual time on by five seconds, because a postponed retry would
                // otherwise wait for a moment that does not come.
                ic_->o.zaman->ilerlet(std::chrono::seconds{5});
                return b->bitti;
            },
            20000);
    }
}

std::shared_ptr<KesintiKurulumu> DefterOrtami::kurulum() const {
    return ic_->o.kurulum;
}
std::shared_ptr<KesintiServisi> DefterOrtami::hizmet() const {
    return ic_->o.kurulum->kesintiServisi();
}
Veritabani& DefterOrtami::vt() const {
    return *ic_->o.kurulum->firmaVeritabani();
}
Saat DefterOrtami::saat() const {
    return ic_->saat;
}
An DefterOrtami::simdi() const {
    return ic_->saat();
}
void DefterOrtami::ileriSar(std::chrono::minutes sure) {
    *ic_->atlanan += sure;
}
EsitlemeUclari& DefterOrtami::esitleme() {
    return ic_->o.esitleme;
}
SahteServis& DefterOrtami::servis() {
    return ic_->o.servis;
}
Gezgin* DefterOrtami::gezgin() const {
    return ic_->gezgin.get();
}
QWidget* DefterOrtami::kabuk() const {
    return ic_->kabuk;
}
KurulumKapsami* DefterOrtami::kapsam() const {
    return ic_->kapsam;
}

void DefterOrtami::goster(QWidget* ekran) {
    // addWidget makes the shell the parent of the screen; a test that deletes the screen earlier
    // simply takes it out of the layout.
    ic_->kabuk->layout()->addWidget(ekran);
    ic_->gezgin->show();
    olaylar();
}

void DefterOrtami::olaylar() {
    if (!sessizlikBekle()) ADD_FAILURE() << "işler sessizleşmedi";
}

void DefterOrtami::sql(const QString& ifade, const Degerler& p) {
    vt().db().calistir(ifade, p);
}

void DefterOrtami::meta(const QString& anahtar, const std::optional<QString>& deger) {
    vt().metaYaz(anahtar, deger);
}

void DefterOrtami::hesapEkle(std::int64_t id, const QString& ad, const char* tur,
                             const std::optional<QString>& bakiye,
                             const std::optional<QString>& bakiyeSaati, const char* para) {
    SiraliJson veri = {{"id", id}, {"type", tur}};
    if (para) veri["currency_code"] = para;
    sql(QStringLiteral("INSERT INTO hesap(id, ad, veri, bakiye, bakiye_saati) VALUES "
                       "(?, ?, ?, ?, ?)"),
        {id, ad, jsonMetni(veri), bakiye, bakiyeSaati});
}

void DefterOrtami::cariEkle(std::int64_t id, const QString& ad,
                            const std::optional<QString>& bakiye,
                            const std::optional<QString>& bakiyeSaati,
                            const std::optional<QString>& telefon) {
    sql(QStringLiteral("INSERT INTO cari(id, ad, ad_arama, telefon, bakiye, bakiye_saati, veri) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {id, ad, aramaMetni(ad), telefon, bakiye, bakiyeSaati, jsonMetni(SiraliJson{{"id", id}})});
}

void DefterOrtami::urunEkle(std::int64_t id, const QString& ad, const SiraliJson& veri,
                            const std::optional<QString>& stok) {
    vt().db().islem([&] {
        vt().urunYaz(id, ad, std::nullopt, QStringLiteral("adet"), QStringLiteral("0.20"), stok,
                     jsonMetni(veri));
    });
}

// Writes a one-line sale with quantity 1 and a single cash payment of the same amount, so line
// total and payment agree: "250.00" gives a line of 250.00 paid with 250.00.
YazmaSonucu DefterOrtami::satisYaz(const QString& tutar) {
    SatisGirdisi g;
    SepetSatiri s;
    s.quantity = QStringLiteral("1");
    s.unitGross = tutar;
    s.vatRate = QStringLiteral("0.20");
    g.satirlar = {s};
    SatisSatirBilgisi b;
    b.aciklama = QStringLiteral("Poşet");
    g.satirBilgileri = {b};
    girdiler::Odeme od;
    od.yontem = OdemeYontemi::cash;
    od.tutar = tutar;
    g.odemeler = {od};
    return bekle(hizmet()->satisKaydet(g));
}

YazmaSonucu DefterOrtami::tahsilatYaz(std::int64_t cari, const QString& tutar) {
    OdemeGirdisi g;
    g.tutar = tutar;
    g.hesapId = 1;
    g.cariId = cari;
    return bekle(hizmet()->tahsilatKaydet(g));
}

// Counted equals expected, so the handover has no difference; the shift covers the four hours up
// to now.
YazmaSonucu DefterOrtami::devirYaz(std::int64_t hesap, const QString& tutar) {
    KasaDevriGirdisi g;
    g.hesapId = hesap;
    g.vardiyaBasi = simdi() - std::chrono::hours{4};
    g.vardiyaSonu = simdi();
    g.beklenen = tutar;
    g.sayilan = tutar;
    return bekle(hizmet()->kasaDevriKaydet(g));
}

YazmaSonucu DefterOrtami::giderYaz(const QString& tutar) {
    GiderGirdisi g;
    g.tutar = tutar;
    g.hesapId = 1;
    g.kategoriId = 2;
    return bekle(hizmet()->giderKaydet(g));
}

void DefterOrtami::paketHatasi(bool hata) {
    if (hata) {
        ic_->o.servis.herZaman(kPaket,
                               Yanit::hata(503, QStringLiteral("down"), QStringLiteral("x")));
    } else {
        // Clears every behaviour set on the fake service, not just the one for kPaket.
        ic_->o.servis.davranislariTemizle();
    }
}

void DefterOrtami::cevrimdisiOl() {
    ic_->o.cevrimdisiOl();
}
void DefterOrtami::cevrimiciOl() {
    ic_->o.servis.davranislariTemizle();
    ic_->o.cevrimiciOl();
}
void DefterOrtami::islerBitsin() {
    ic_->o.islerBitsin();
}

}  // namespace lorbek::test
