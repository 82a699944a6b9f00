/*
 * Builds a sales screen that tests can drive, and gives them handles to look behind it. The
 * constructor pairs an account, downloads a fixed company snapshot into the local database, then
 * places the screen in a shell page of a root navigator. Input helpers act on the widgets and then
 * run the event loop, so a test can check the result as soon as they return. Other helpers read
 * the same setup's database, outgoing queue and recorded announcements. Speech and announcements
 * share one virtual clock, which the destructor runs out after the widgets are gone.
 */
#include "satis_destegi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "../../arayuz/girdi.h"
#include "../../kurulum/kurulum_destegi.h"
#include "../../ses/duyuru_kaydi.h"
#include "../../ses/kayitli_seslendirici.h"
#include "arayuz/gezgin.h"
#include "arayuz/kapsam.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/sepet_durumu.h"
#include "olay_denetimi.h"
#include "ses/asistan_kanali.h"
#include "veri/veritabani.h"
#include "yazdirma/yazici_ayari.h"

namespace lorbek::test {

namespace {

const QString kSatisPini = QStringLiteral("246813");

SiraliJson satisGoruntusu() {
    // With no price the sale_price key is left out altogether rather than written as zero; Şeker
    // is built this way.
    auto urun = [](int id, const char* ad, const char* birim, std::optional<const char*> fiyat) {
        SiraliJson u = {{"id", id},
                        {"name", ad},
                        {"unit", birim},
                        {"vat_rate", "0.20"},
                        {"sale_price_includes_vat", true}};
        if (fiyat) u["sale_price"] = *fiyat;
        return u;
    };
    SiraliJson cay = urun(1, "Çay", "adet", "10.00");
    cay["barcode"] = "8690001";
    // Koli carries its own price: 12 pieces at 10.00 would come to 120.00, but the box costs
    // 110.00, so a test can tell a unit price from a multiplied one.
    cay["units"] = {
        {{"unit", "Koli"}, {"factor", 12}, {"barcode", "8690002"}, {"sale_price", "110.00"}}};
    SiraliJson domates = urun(2, "Domates", "kg", "20.00");
    // Same idea with a fractional factor: 0.2 kg at 20.00 would be 4.00, while the piece price is
    // 5.00.
    domates["units"] = {{{"unit", "adet"}, {"factor", "0.2"}, {"sale_price", "5.00"}}};
    SiraliJson veri = {
        {"company", {{"id", 1}, {"name", "Çağlayan Gıda"}, {"edition", "ticari"}}},
        {"items",
         {cay, domates, urun(3, "Şeker", "kg", std::nullopt), urun(4, "Termos", "adet", "100.00"),
          urun(5, "Simit Susamlı", "adet", "5.00"), urun(6, "Simit Sade", "adet", "4.00"),
          urun(7, "Simit Peynirli", "adet", "6.00"), urun(8, "Buzdolabı", "adet", "12000.00")}},
        {"accounts",
         {{{"id", 1}, {"name", "Merkez kasa"}, {"type", "cash"}},
          {{"id", 2}, {"name", "Ziraat"}, {"type", "bank"}}}},
        {"contacts", {{{"id", 1}, {"name", "Ahmet Yılmaz"}, {"tax_number", "11111111110"}}}},
        {"pos", {{"enabled", false}, {"multi_unit", true}, {"price_lists", false}}},
    };
    return {{"data", std::move(veri)}};
}

}  // namespace

// Members are destroyed in reverse order, so o, which holds the clock and the setup, outlives the
// rest. The raw pointers kanal and ekran belong to the widget tree under gezgin and dangle once it
// is reset.
struct SatisOrtami::Ic {
    KurulumOrtami o;
    std::unique_ptr<DuyuruKaydi> kayit;
    std::shared_ptr<KayitliSeslendirici> ses;
    AsistanKanali* kanal = nullptr;
    std::unique_ptr<Gezgin> gezgin;
    SatisEkrani* ekran = nullptr;
};

SatisOrtami::SatisOrtami() : SatisOrtami(Ayar{}) {}

SatisOrtami::SatisOrtami(Ayar ayar) : ic_(std::make_unique<Ic>()) {
    Ic& i = *ic_;
    i.o.esitleme.setOlayDenetleyici(olayDenetle);
    i.o.eslenmisKayit({1}, 1);
    i.o.ac();
    // The page must be in place before the download below, which fetches it.
    i.o.esitleme.setSayfalar({satisGoruntusu()});
    const auto hata = bekle(i.o.kurulum->firmaVerisiniIndir());
    EXPECT_EQ(hata, std::nullopt);
    // The account user is set first, then the device is made shared with the PIN, and signing out
    // last leaves nobody signed in when the screen is built.
    if (ayar.paylasimli) {
        i.o.kullanicilar.setHesapKullanicisi(
            {5, QStringLiteral("Ayşe"), QStringLiteral("yonetici"), {{1, QStringLiteral("ab")}}});
        bekle(i.o.kurulum->oturumYoneticisi()->paylasimliYap(kSatisPini));
        bekle(i.o.kurulum->oturumYoneticisi()->cik());
    }
    i.kayit = std::make_unique<DuyuruKaydi>(i.o.zaman->zamanlayici(), i.o.zaman->saat());
    i.ses = std::make_shared<KayitliSeslendirici>(i.o.zaman);
    i.kanal = new AsistanKanali;

    i.gezgin = std::make_unique<Gezgin>();
    temaUygula(i.gezgin.get(), ayar.tema);
    i.kanal->setParent(i.gezgin.get());
    // Kabuk: kapsamları taşıyan ilk sayfa; satış ekranı içinde.
    auto* kabuk = new QWidget;
    kabuk->setProperty("sayfa", true);
    KurulumKapsami::koy(kabuk, {i.o.kurulum, gercekUrlAc, nullptr, nullptr});
    kapsamKoy(kabuk, new AsistanKanaliKapsami(i.kanal));
    auto* l = new QVBoxLayout(kabuk);
    l->setContentsMargins(0, 0, 0, 0);
    TaslakAyari serit;
    // The lambda holds its own shared pointer and hands out the same speaker for whichever widget
    // asks, so ses() sees everything spoken through the strip.
    auto s = i.ses;
    serit.seslendirici = [s](const QWidget*) -> std::shared_ptr<Seslendirici> { return s; };
    i.ekran = new SatisEkrani({}, serit);
    l->addWidget(i.ekran);
    i.gezgin->it(kabuk, QStringLiteral("kabuk"));
    i.gezgin->resize(ayar.pencere);
    etkinlestir(i.gezgin.get());
    olaylar();
}

// The order matters: widgets go first, then pending events run, then the virtual clock finishes
// its remaining work while the recorder still exists. The recorder is released before the clock it
// was built on.
SatisOrtami::~SatisOrtami() {
    Ic& i = *ic_;
    i.gezgin.reset();
    olaylar();
    i.o.zaman->hepsiniBitir();
    i.kayit.reset();
}

std::shared_ptr<KesintiKurulumu> SatisOrtami::kurulum() const {
    return ic_->o.kurulum;
}
std::shared_ptr<SanalZaman> SatisOrtami::zaman() const {
    return ic_->o.zaman;
}
Gezgin* SatisOrtami::gezgin() const {
    return ic_->gezgin.get();
}
SatisEkrani* SatisOrtami::ekran() const {
    return ic_->ekran;
}
AsistanKanali* SatisOrtami::kanal() const {
    return ic_->kanal;
}
SepetDurumu* SatisOrtami::sepet() const {
    return ic_->ekran->durum()->sepet();
}
KayitliSeslendirici& SatisOrtami::ses() const {
    return *ic_->ses;
}

// An unknown id fails the test but still returns a default summary, so the caller carries on
// instead of throwing on an empty optional.
UrunOzeti SatisOrtami::urun(qint64 id) const {
    const auto u = ic_->o.kurulum->okuma()->urun(id);
    EXPECT_TRUE(u.has_value()) << id;
    return u.value_or(UrunOzeti{});
}

// This is a reference to the live list, not a snapshot: later announcements show up in it and
// duyurulariTemizle empties it. Copy it to compare before and after.
const QStringList& SatisOrtami::duyurular() const {
    return ic_->kayit->metinler;
}

void SatisOrtami::duyurulariTemizle() {
    ic_->kayit->metinler.clear();
}

QString SatisOrtami::sonDuyuru() const {
    return ic_->kayit->metinler.isEmpty() ? QString() : ic_->kayit->metinler.last();
}

void SatisOrtami::metaYaz(const QString& anahtar, const std::optional<QString>& deger) {
    ic_->o.kurulum->firmaVeritabani()->metaYaz(anahtar, deger);
}

void SatisOrtami::agYazicisi(quint16 kapi, bool otomatik) {
    bekle(ic_->o.kurulum->yaziciAyariniYaz(
        YaziciAyari(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(kapi), KodSayfasi::cp857,
                    FisBoyutu::rulo80, otomatik)));
}

QList<SiraliJson> SatisOrtami::gidenler() const {
    QList<SiraliJson> l;
    for (const Satir& s : ic_->o.kurulum->firmaVeritabani()->db().sorgu(
             QStringLiteral("SELECT zarf FROM giden ORDER BY device_seq"))) {
        l << SiraliJson::parse(utf8(s.metin(u"zarf").value_or(QString())));
    }
    return l;
}

void SatisOrtami::tara(const QString& metin) {
    // The target is picked once, so Return goes to the widget that got the text even if typing
    // moves the focus. With nothing focused, the sales screen itself receives the keys.
    QWidget* w = ic_->gezgin->window()->focusWidget();
    if (!w) w = ic_->ekran;
    yaz(w, metin);
    tus(w, Qt::Key_Return);
    olaylar();
}

void SatisOrtami::aramaYaz(const QString& metin) {
    auto* alan = ic_->ekran->findChild<QLineEdit*>(QStringLiteral("urun-arama"));
    yaz(alan, metin);
    olaylar();
}

OdemeEkrani* SatisOrtami::odeme() const {
    Rota* r = ic_->gezgin->ust();
    // The cast gives null when the top page is of another kind, so this also tells whether payment
    // is open.
    return r ? qobject_cast<OdemeEkrani*>(r->icerik()) : nullptr;
}

OdemeEkrani* SatisOrtami::odemeyeGec() {
    // Pending events run first so that the button's enabled state is current when checked. The
    // result is null if the click did not bring the payment page to the top.
    olaylar();
    auto* d = ic_->ekran->findChild<QPushButton*>(QStringLiteral("odemeye-gec"));
    EXPECT_TRUE(d && d->isEnabled());
    if (d) tikla(d);
    olaylar();
    return odeme();
}

void SatisOrtami::islerBitsin() {
    ic_->o.islerBitsin();
}

QString satisMetni(const QWidget* kok, const QString& anahtar) {
    const auto* l = kok->findChild<QLabel*>(anahtar);
    // The marker keeps a missing label apart from one whose text is empty, which returns an empty
    // string.
    return l ? l->text() : QStringLiteral("<yok>");
}

}  // namespace lorbek::test
