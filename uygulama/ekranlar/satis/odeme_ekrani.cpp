/*
 * Runs the payment step of a sale: OdemeEkraniDurumu holds the payment parts, the sale type and
 * the refusal, and OdemeEkrani draws them. Input goes from a widget to a state method, which
 * changes the parts and calls bildir(); yenile() then lets kur() bring the widgets in line.
 * Amounts that the state writes itself travel separately through metinlerDegisti. tamamla() checks
 * the entries, builds one SatisGirdisi and awaits the write; success empties the shared basket and
 * sets sonuc_, after which the page shows the result instead of the form. ilkGosterim() has to run
 * first, as kur() builds no form before it.
 */
#include "ekranlar/satis/odeme_ekrani.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/saran_duzen.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/cari/cari_secici.h"
#include "ekranlar/cari/hizli_cari_formu.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_akisi.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/hata_metni.h"
#include "ekranlar/ortak/karakter_sayaci.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/korumali_yazma.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/taslak_yardimcisi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/satis/satis_simgeleri.h"
#include "ekranlar/satis/satis_sonucu.h"
#include "hatalar.h"
#include "hesap/hesap_hatasi.h"
#include "kesinti/giris_tutari.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/sepet_durumu.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"
#include "ses/asistan_kanali.h"
#include "ses/metin_normal.h"
#include "veri/veritabani.h"

namespace lorbek {

const QString OdemeEkraniDurumu::kCariGerekli =
    QStringLiteral("Veresiye ve fatura için cari seçin.");
const QString OdemeEkraniDurumu::kHesapGerekli =
    QStringLiteral("Kart ve havale ödemesi için hesap seçin.");
const QString OdemeEkraniDurumu::kGecersizTutar =
    QStringLiteral("Geçerli bir tutar girin (örn. 1.250,50).");
const QString OdemeEkraniDurumu::kOdemelerCokBuyuk = QStringLiteral("Ödemeler toplamı çok büyük.");

namespace {

// Kâğıt irsaliye numarasının yazma hizmetindeki sınırı.
constexpr int kEnCokIrsaliye = 40;

constexpr OdemeYontemi kYontemler[] = {OdemeYontemi::cash, OdemeYontemi::card,
                                       OdemeYontemi::transfer, OdemeYontemi::credit};

// The shared gate for typed amounts. Callers hand its result straight to Dec, so text from a field
// has to pass through here first; an empty optional means the text cannot be used as an amount.
std::optional<QString> okunanTutar(const QString& metin) {
    return girisTutari(metin, 2);
}

// Credit and invoice sales are both written as pending, so this value alone cannot tell them
// apart; tamamla() carries the difference in faturaIstendi. The return after the switch covers a
// value outside the enum.
SatisTuru satisTuru(PosAyari::Tur tur) {
    switch (tur) {
        case PosAyari::Tur::okc:
            return SatisTuru::okc;
        case PosAyari::Tur::muaf:
            return SatisTuru::exempt;
        case PosAyari::Tur::veresiye:
        case PosAyari::Tur::fatura:
            return SatisTuru::pending;
    }
    return SatisTuru::okc;
}

// These keys name the type chips (tur-okc, tur-muaf) and make up the string by which kur() decides
// whether to rebuild them, so two types must not share a key.
QString turAnahtari(PosAyari::Tur tur) {
    switch (tur) {
        case PosAyari::Tur::okc:
            return QStringLiteral("okc");
        case PosAyari::Tur::muaf:
            return QStringLiteral("muaf");
        case PosAyari::Tur::veresiye:
            return QStringLiteral("veresiye");
        case PosAyari::Tur::fatura:
            return QStringLiteral("fatura");
    }
    return {};
}

// QLabel guesses by default whether its text is markup. Plain text format shows a cash point name
// containing angle brackets just as it was entered.
QLabel* odemeEtiketi(const QString& metin = {}) {
    auto* l = new QLabel(metin);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// Şeridin onay işi: sayfanın durumu gittiyse false. (Değişkenler görevin çerçevesindedir: şerit
// ayarı bu arada yenilense de görev güvenle biter.)
QCoro::Task<bool> seritOnayi(QPointer<OdemeEkraniDurumu> d) {
    if (!d) co_return false;
    auto is = d->taslakOnayla();
    co_return co_await is;
}

// The number appears only when the payment is split: with n 2 and cok true "Hesap" becomes "Hesap
// 2", while for a single part it stays "Hesap".
QString numarali(const QString& metin, qsizetype n, bool cok) {
    return cok ? metin + QLatin1Char(' ') + QString::number(n) : metin;
}

}  // namespace

QString yontemEtiketi(OdemeYontemi yontem) {
    switch (yontem) {
        case OdemeYontemi::cash:
            return QStringLiteral("Nakit");
        case OdemeYontemi::card:
            return QStringLiteral("Kart");
        case OdemeYontemi::transfer:
            return QStringLiteral("Havale");
        case OdemeYontemi::credit:
            return QStringLiteral("Veresiye");
    }
    return {};
}

// --- OdemeEkraniDurumu -----------------------------------------------------------------------

OdemeEkraniDurumu::OdemeEkraniDurumu(QWidget* ekran, std::shared_ptr<SepetDurumu> sepet,
                                     std::shared_ptr<const SatisTaslagi> taslak,
                                     TaslakAyari seritAyari)
    : Gozlenebilir(ekran), ekran_(ekran), sepet_(std::move(sepet)), ilkTaslak_(std::move(taslak)) {
    // Taslağı sayfa bağımsız değişken olarak alır: kanaldan taslak alınmaz, şeridin bağlantısı
    // yine kanala konur.
    taslak_ = new TaslakYardimcisi(
        ekran, {},
        [this](const SesTaslagiPtr& t) {
            // A voice draft of another kind fails this cast and leaves the page as it is.
            auto satis = std::dynamic_pointer_cast<const SatisTaslagi>(t);
            if (!satis) return;
            // Ödeme biçimi ve cari.
            if (satis->odeme) {
                // The draft fills the first part only. front() relies on the list having at least
                // one part, which parcaSil() upholds by refusing to remove the last one.
                Parca& p = parcalar_.front();
                switch (*satis->odeme) {
                    case OdemeBicimi::veresiye: {
                        // A draft that asks for credit is followed only if the settings offer that
                        // sale type; otherwise type and method both stay as they were. Credit
                        // carries neither an account nor handed-over cash, hence the two resets.
                        const auto t = turler();
                        if (std::find(t.begin(), t.end(), PosAyari::Tur::veresiye) != t.end()) {
                            secilenTur_ = PosAyari::Tur::veresiye;
                            p.yontem = OdemeYontemi::credit;
                            p.hesapId.reset();
                            p.verilen.clear();
                        }
                        break;
                    }
                    case OdemeBicimi::kart:
                        p.yontem = OdemeYontemi::card;
                        // Handed-over cash goes with the cash method. A text left here would have
                        // no field on the card but would still be checked by yerelDenetim() and
                        // sent by tamamla().
                        p.verilen.clear();
                        hesapVarsayilani(p);
                        break;
                    case OdemeBicimi::nakit:
                        p.yontem = OdemeYontemi::cash;
                        hesapVarsayilani(p);
                        break;
                }
            }
            if (satis->cari && sepet_) {
                // The customer is stored in the shared basket, not in this object. The basket may
                // answer with a price notice and may hold an error; both are kept for kur() to
                // show.
                fiyatBilgisi_ = sepet_->cariSec(satis->cari, true);
                redMetni_ = sepet_->hata();
            }
        },
        std::move(seritAyari));
    // Changes in the draft helper are passed on as this state's own notification, so the page
    // redraws for them too.
    taslak_->dinle(this, [this] { bildir(); });
}

OdemeEkraniDurumu::~OdemeEkraniDurumu() = default;

std::shared_ptr<const SatisTaslagi> OdemeEkraniDurumu::taslak() const {
    return taslak_->taslagi<SatisTaslagi>();
}

const std::shared_ptr<OnayBaglantisi>& OdemeEkraniDurumu::onayBaglantisi() const {
    return taslak_->baglanti();
}

bool OdemeEkraniDurumu::taslakDegisti() const {
    return taslak_->kullaniciDegistirdi();
}

AsistanKanali* OdemeEkraniDurumu::kanal() const {
    return taslak_->kanal();
}

// Asked after a wait: this object can still exist when its page is no longer attached, and then
// tamamla() skips the refusal, the result and the announcement.
bool OdemeEkraniDurumu::gitti() const {
    return !takiliMi(ekran_.data());
}

// Looked up from the page widget on each call and null when no scope is found, so callers have to
// allow for a missing setup.
std::shared_ptr<KesintiKurulumu> OdemeEkraniDurumu::kurulum() const {
    const auto* k = KurulumKapsami::maybeOf(ekran_.data());
    return k ? k->kurulum() : nullptr;
}

MetaOku OdemeEkraniDurumu::meta() const {
    const auto k = kurulum();
    std::shared_ptr<Veritabani> vt = k ? k->firmaVeritabani() : nullptr;
    // The reader captures the database as a shared pointer, so it stays usable after meta() has
    // returned. Without a setup or database, any key reads as missing.
    return [vt](const QString& anahtar) -> std::optional<QString> {
        return vt ? vt->meta(anahtar) : std::nullopt;
    };
}

// Read through meta() on each call, not kept in a field, so two calls may differ if the stored
// settings change in between. tamamla() builds its input from a single copy.
PosAyari OdemeEkraniDurumu::ayar() const {
    return PosAyari::oku(meta());
}

std::vector<PosAyari::Kasa> OdemeEkraniDurumu::kasalar() const {
    return PosAyari::kasalar(meta());
}

std::vector<PosAyari::Tur> OdemeEkraniDurumu::turler() const {
    return PosAyari::turler(meta());
}

std::vector<HesapOzeti> OdemeEkraniDurumu::hesaplar() const {
    const auto k = kurulum();
    const auto o = k ? k->okuma() : nullptr;
    // An empty list can mean no setup, no reader or a failed read, since okuVeya() is given an
    // empty list as its fallback. Callers can conclude from it only that there is no account to
    // choose.
    if (!o) return {};
    return okuVeya("hesap listesi", std::vector<HesapOzeti>{}, [&] { return o->hesaplar(); });
}

QString OdemeEkraniDurumu::seciliKasaAdi() const {
    const auto secili = meta()(QStringLiteral("secili_kasa"));
    // sayi tells a real id from the 0 that stands for missing or unreadable text, so that 0 is not
    // looked up as an id. A number matching none of the cash points ends in the same text as no
    // choice at all.
    bool sayi = false;
    const qlonglong id = secili ? secili->trimmed().toLongLong(&sayi) : 0;
    if (sayi) {
        for (const PosAyari::Kasa& k : kasalar()) {
            if (k.id == id) return k.ad;
        }
    }
    return QStringLiteral("seçilmedi");
}

// An empty result covers a missing or empty basket as well as amounts that cannot be calculated;
// callers treat these alike, as having no total.
std::optional<SatisOzeti> OdemeEkraniDurumu::ozet() const {
    if (!sepet_ || sepet_->bos()) return std::nullopt;
    // True only if all parts are cash: cash plus cash qualifies, cash plus card does not. The flag
    // goes into the calculation of the total together with the rounding setting, so yontemSec()
    // and turSec() call otoDoldur() after changing a method.
    const bool tumuNakit =
        !parcalar_.empty() && std::all_of(parcalar_.begin(), parcalar_.end(), [](const Parca& p) {
            return p.yontem == OdemeYontemi::cash;
        });
    try {
        return sepet_->ozetle(secilenTur_ == PosAyari::Tur::muaf, tumuNakit, ayar().nakitYuvarlama);
    } catch (const HesapHatasi&) {
        return std::nullopt;
    } catch (const BicimHatasi&) {
        return std::nullopt;
    }
}

void OdemeEkraniDurumu::ilkGosterim() {
    // Runs once; a second run would put the default type and account over what the user has chosen
    // since.
    if (hazirlandi_) return;
    hazirlandi_ = true;
    if (ayar().muafEsnaf) secilenTur_ = PosAyari::Tur::muaf;
    hesapVarsayilani(parcalar_.front());
    // The draft comes after the default type and account, so its choices win, and before
    // otoDoldur(), because its method and customer can change the total that is filled in.
    if (ilkTaslak_) taslak_->ver(ilkTaslak_);
    otoDoldur();
    bildir();
}

// Clears the old account first, so one that belonged to the previous method cannot remain. Then
// the first account of the matching kind is taken: "cash" for cash, "pos" for card, "bank" for
// transfer. Credit, or ayar().etkin being set, leaves it empty. If no account matches, it stays
// empty as well, which yerelDenetim() later refuses for card and transfer but accepts for cash.
void OdemeEkraniDurumu::hesapVarsayilani(Parca& parca) const {
    parca.hesapId.reset();
    if (parca.yontem == OdemeYontemi::credit || ayar().etkin) return;
    const QString tur = parca.yontem == OdemeYontemi::cash   ? QStringLiteral("cash")
                        : parca.yontem == OdemeYontemi::card ? QStringLiteral("pos")
                                                             : QStringLiteral("bank");
    for (const HesapOzeti& h : hesaplar()) {
        if (h.tur == tur) {
            parca.hesapId = h.id;
            return;
        }
    }
}

void OdemeEkraniDurumu::otoDoldur() {
    // The amount follows the total only while there is one part and the user has not typed into
    // it. A split, or a typed amount, is left as it stands.
    if (parcalar_.size() != 1 || !parcalar_.front().otomatik) return;
    const auto o = ozet();
    if (!o) return;
    const QString metin = tutarGoster(Dec(o->sepet.total));
    // Leaving on equal text avoids a needless metinlerDegisti, which would send the page through
    // all its amount fields.
    if (parcalar_.front().tutar == metin) return;
    parcalar_.front().tutar = metin;
    emit metinlerDegisti();
}

std::optional<Dec> OdemeEkraniDurumu::kalan() const {
    const auto o = ozet();
    if (!o) return std::nullopt;
    Dec k(o->sepet.total);
    for (const Parca& p : parcalar_) {
        // A part that cannot be read yet counts as nothing, so a remainder is available while
        // someone is typing. With a total of 100.00 and parts of 60.00 and 15.00 the result is
        // 25.00; parts above the total make it negative.
        if (const auto t = okunanTutar(p.tutar)) k = k.minus(Dec(*t));
    }
    return Dec::round2(k);
}

// All or nothing: one unreadable amount discards the whole list. An empty verilen is allowed and
// leaves alinan unset, but a verilen with unreadable text also ends in no list. The result serves
// the change calculation; tamamla() builds a separate list for the write.
std::optional<std::vector<Odeme>> OdemeEkraniDurumu::cekOdemeler() const {
    std::vector<Odeme> odemeler;
    for (const Parca& p : parcalar_) {
        const auto tutar = okunanTutar(p.tutar);
        if (!tutar) return std::nullopt;
        std::optional<QString> alinan;
        if (!p.verilen.trimmed().isEmpty()) {
            alinan = okunanTutar(p.verilen);
            if (!alinan) return std::nullopt;
        }
        odemeler.push_back({wireName(p.yontem), *tutar, alinan});
    }
    return odemeler;
}

std::optional<QString> OdemeEkraniDurumu::paraUstu() const {
    const auto o = ozet();
    const auto odemeler = cekOdemeler();
    if (!o || !odemeler) return std::nullopt;
    const OdemeDurumu d = o->odemeDurumu(*odemeler);
    if (d.error) return std::nullopt;
    try {
        // Only a positive change is reported; zero, an error in the payment check or a text that
        // Dec cannot parse all give no value, and kur() then clears the figure.
        if (Dec(d.change).isPositive()) return d.change;
    } catch (const BicimHatasi&) {
    }
    return std::nullopt;
}

// Marks the draft as edited by the user and nothing more; callers still have to call bildir() for
// a redraw. Typing the handed-over cash and choosing an account do not come through here, so they
// do not count as edits of the draft.
void OdemeEkraniDurumu::degisti() {
    taslak_->degisiklik();
}

void OdemeEkraniDurumu::redKoy(std::optional<QString> metin, bool duyurulsun,
                               std::optional<RetYeri> yer) {
    redMetni_ = std::move(metin);
    retYeri_ = yer;
    // The counter grows with each refusal set here, even one with the same text, which lets kur()
    // tell a new refusal from a mere redraw and move the focus once. Code that assigns redMetni_
    // directly, such as cariDegisti(), leaves the counter alone and so moves no focus.
    if (redMetni_) ++retNesli_;
    if (duyurulsun && redMetni_) duyur(ekran_.data(), *redMetni_);
}

void OdemeEkraniDurumu::yontemSec(qsizetype i, OdemeYontemi yontem) {
    // The chips keep the index they were built with, so an index that no longer fits the list is
    // ignored.
    if (i < 0 || i >= qsizetype(parcalar_.size())) return;
    Parca& p = parcalar_[size_t(i)];
    // Compared before the assignment below, because choosing the method that is already set is not
    // an edit of the draft.
    if (p.yontem != yontem) degisti();
    p.yontem = yontem;
    // The field for handed-over cash is drawn for cash parts only. A text left behind would be
    // invisible, yet could still cause a refusal.
    if (yontem != OdemeYontemi::cash) p.verilen.clear();
    hesapVarsayilani(p);
    redMetni_.reset();
    otoDoldur();
    emit metinlerDegisti();
    bildir();
}

void OdemeEkraniDurumu::tutarYazildi(qsizetype i, const QString& metin) {
    if (i < 0 || i >= qsizetype(parcalar_.size())) return;
    parcalar_[size_t(i)].tutar = metin;
    // From the first keystroke the amount belongs to the user and otoDoldur() leaves it alone,
    // until parcaSil() brings the list back to a single part. metinlerDegisti is not sent here, as
    // the text comes from the field itself.
    parcalar_[size_t(i)].otomatik = false;
    redMetni_.reset();
    degisti();
    bildir();
}

void OdemeEkraniDurumu::verilenYazildi(qsizetype i, const QString& metin) {
    if (i < 0 || i >= qsizetype(parcalar_.size())) return;
    parcalar_[size_t(i)].verilen = metin;
    redMetni_.reset();
    bildir();
}

void OdemeEkraniDurumu::hesapSec(qsizetype i, std::optional<std::int64_t> hesapId) {
    if (i < 0 || i >= qsizetype(parcalar_.size())) return;
    parcalar_[size_t(i)].hesapId = hesapId;
    redMetni_.reset();
    bildir();
}

void OdemeEkraniDurumu::parcaEkle() {
    degisti();
    // Taken before the new part joins the list, as it becomes that part's amount. With a total of
    // 100.00 and a first part changed to 60.00 the new part starts at 40.00; if the first part
    // still holds the full total, nothing remains and the new amount stays empty.
    const auto oncekiKalan = kalan();
    for (Parca& p : parcalar_) p.otomatik = false;
    Parca yeni;
    yeni.yontem = OdemeYontemi::card;
    yeni.otomatik = false;
    hesapVarsayilani(yeni);
    if (oncekiKalan && oncekiKalan->isPositive()) yeni.tutar = tutarGoster(*oncekiKalan);
    parcalar_.push_back(std::move(yeni));
    emit metinlerDegisti();
    bildir();
}

void OdemeEkraniDurumu::parcaSil(qsizetype i) {
    // The last part cannot be removed, because several methods call parcalar_.front() without
    // checking for an empty list.
    if (i < 0 || i >= qsizetype(parcalar_.size()) || parcalar_.size() < 2) return;
    degisti();
    parcalar_.erase(parcalar_.begin() + i);
    // A part left on its own follows the total again, even if its amount had been typed. With
    // 60.00 and 40.00 towards 100.00, deleting the second part makes otoDoldur() raise the first
    // to 100.00.
    parcalar_.front().otomatik = parcalar_.size() == 1;
    redMetni_.reset();
    otoDoldur();
    emit metinlerDegisti();
    bildir();
}

void OdemeEkraniDurumu::turSec(PosAyari::Tur tur) {
    if (tur != secilenTur_) degisti();
    secilenTur_ = tur;
    // The type pulls the method along only for an unsplit payment; in a split the chosen methods
    // stay. Cash becomes credit when the type changes to fatura, and credit becomes cash with its
    // default account on the way back to okc. A card part stays a card part between okc and muaf.
    if (parcalar_.size() == 1) {
        Parca& p = parcalar_.front();
        const bool hesapli = tur == PosAyari::Tur::veresiye || tur == PosAyari::Tur::fatura;
        if (hesapli && p.yontem != OdemeYontemi::credit) {
            p.yontem = OdemeYontemi::credit;
            p.hesapId.reset();
            p.verilen.clear();
        } else if (!hesapli && p.yontem == OdemeYontemi::credit) {
            p.yontem = OdemeYontemi::cash;
            hesapVarsayilani(p);
        }
    }
    redMetni_.reset();
    // The total is calculated with a flag for the exempt type, so a change of type alone can call
    // for a new amount.
    otoDoldur();
    emit metinlerDegisti();
    bildir();
}

void OdemeEkraniDurumu::cariDegisti(const std::optional<CariSecimi>& cari) {
    // With a draft open, a new customer counts as an edit if the draft had named one, and so does
    // clearing the customer. Filling in a customer that the draft had left open completes the
    // draft and is not marked as a change.
    if (const auto t = taslak(); t && (t->cari || !cari)) degisti();
    if (!sepet_) return;
    fiyatBilgisi_ = sepet_->cariSec(cari);
    // Replaces any earlier refusal with the basket's error, or clears it when there is none.
    // otoDoldur() follows because the new customer may bring other prices and so another total.
    redMetni_ = sepet_->hata();
    otoDoldur();
    bildir();
    if (fiyatBilgisi_) duyur(ekran_.data(), *fiyatBilgisi_);
    if (redMetni_) duyur(ekran_.data(), *redMetni_);
}

bool OdemeEkraniDurumu::cariGerekli() const {
    if (secilenTur_ == PosAyari::Tur::veresiye || secilenTur_ == PosAyari::Tur::fatura) return true;
    return std::any_of(parcalar_.begin(), parcalar_.end(),
                       [](const Parca& p) { return p.yontem == OdemeYontemi::credit; });
}

std::optional<QString> OdemeEkraniDurumu::parcaToplamHatasi(qsizetype i,
                                                            const QString& kanonik) const {
    // Starts from the amount passed in for part i and skips that part in the loop, so a field can
    // be checked with text that is not in parcalar_ yet, without counting the part twice. Other
    // parts that cannot be read are left out.
    Dec toplam(kanonik);
    for (qsizetype j = 0; j < qsizetype(parcalar_.size()); ++j) {
        if (j == i) continue;
        if (const auto t = okunanTutar(parcalar_[size_t(j)].tutar)) toplam = toplam.plus(Dec(*t));
    }
    return okunabilirTutar(toplam) ? std::nullopt : std::optional<QString>(kOdemelerCokBuyuk);
}

// Returns the first failure, in the order basket, amounts of each part, sum, customer, accounts.
// If yer is given it receives the control concerned, and it is reset first so that an old place
// cannot survive. Basket errors carry no place, so they move no focus.
std::optional<QString> OdemeEkraniDurumu::yerelDenetim(std::optional<RetYeri>* yer) const {
    const auto yerde = [yer](RetYeri::Tur tur, qsizetype parca, QString metin) {
        if (yer) *yer = RetYeri{tur, parca};
        return std::optional<QString>(std::move(metin));
    };
    if (yer) yer->reset();
    if (!ozet()) return sepet_ ? sepet_->hata().value_or(kSepetBos) : kSepetBos;
    for (qsizetype i = 0; i < qsizetype(parcalar_.size()); ++i) {
        const Parca& p = parcalar_[size_t(i)];
        const auto tutar = okunanTutar(p.tutar);
        if (!tutar)
            return yerde(RetYeri::Tur::tutar, i, tutarHatasi(p.tutar).value_or(kGecersizTutar));
        // Sınırı aşan tutar ne saklanır ne okunur (para üstü, kalan, sonuç).
        if (!okunabilirTutar(Dec(*tutar))) return yerde(RetYeri::Tur::tutar, i, kTutarCokBuyuk);
        if (p.verilen.trimmed().isEmpty()) continue;
        const auto verilen = okunanTutar(p.verilen);
        if (!verilen) return yerde(RetYeri::Tur::verilen, i, kGecersizTutar);
        if (!okunabilirTutar(Dec(*verilen))) return yerde(RetYeri::Tur::verilen, i, kTutarCokBuyuk);
    }
    // One call covers the whole list, because parcaToplamHatasi() adds all the other parts to the
    // first. The loop above has already refused any part that is unreadable or too large by
    // itself, so this concerns parts that are fine alone but not together.
    if (const auto ilk = okunanTutar(parcalar_.front().tutar)) {
        if (const auto h = parcaToplamHatasi(0, *ilk)) return yerde(RetYeri::Tur::tutar, 0, *h);
    }
    if (cariGerekli() && !(sepet_ && sepet_->cari()))
        return yerde(RetYeri::Tur::cari, 0, kCariGerekli);
    // Accounts are asked for only while etkin is off, matching hesapVarsayilani(), which fills
    // none in otherwise. A cash part without an account passes.
    if (!ayar().etkin) {
        for (qsizetype i = 0; i < qsizetype(parcalar_.size()); ++i) {
            const Parca& p = parcalar_[size_t(i)];
            const bool hesapli =
                p.yontem == OdemeYontemi::card || p.yontem == OdemeYontemi::transfer;
            if (hesapli && !p.hesapId) return yerde(RetYeri::Tur::hesap, i, kHesapGerekli);
        }
    }
    return std::nullopt;
}

QCoro::Task<bool> OdemeEkraniDurumu::tamamla() {
    // Turns back while a write is running, after a saved sale, and while a draft is waiting
    // without being confirmed. The draft's own confirmation gets through because taslakOnayla()
    // sets onaylaniyor_ beforehand, so F9 does nothing while a draft is open.
    if (kaydediliyor_ || sonuc_ || (taslak() && !onaylaniyor_)) co_return false;
    std::optional<RetYeri> yer;
    if (const auto hata = yerelDenetim(&yer)) {
        redKoy(hata, true, yer);
        bildir();
        co_return false;
    }
    // yerelDenetim() has refused unreadable amounts and a missing basket by now, so the
    // dereferences of okunanTutar() and sepet_ from here on have a value. This relies on nothing
    // being awaited in between.
    std::vector<girdiler::Odeme> odemeler;
    for (const Parca& p : parcalar_) {
        girdiler::Odeme o;
        o.yontem = p.yontem;
        o.tutar = Dec::money(Dec(*okunanTutar(p.tutar)));
        if (!p.verilen.trimmed().isEmpty()) o.alinan = Dec::money(Dec(*okunanTutar(p.verilen)));
        o.hesapId = p.hesapId;
        odemeler.push_back(std::move(o));
    }
    const auto o = ozet();
    const auto cekirdek = cekOdemeler();
    // Worked out before the write, because success empties the basket and there would be no total
    // left to calculate from. The same holds for toplam below; both end up in sonuc_ for the
    // result view.
    const QString paraUstuMetni =
        o && cekirdek ? o->odemeDurumu(*cekirdek).change : QStringLiteral("0.00");
    const auto k = kurulum();
    const PosAyari pos = ayar();

    SepetGirdisi g;
    g.satisTuru = satisTuru(secilenTur_);
    g.odemeler = std::move(odemeler);
    if (const auto& c = sepet_->cari()) {
        g.cariId = c->id;
        g.cariClientUuid = c->istemciId;
    }
    g.faturaIstendi = secilenTur_ == PosAyari::Tur::fatura;
    g.irsaliyeNo = irsaliye_;
    // The cash point is attached only while etkin is set. If the lookup fails or finds nothing,
    // kasaId stays unset and the sale still goes ahead.
    if (pos.etkin && k && k->okuma()) {
        const auto kasa = okuVeya("etkin kasa", std::optional<KasaNoktasi>{},
                                  [&] { return k->okuma()->etkinKasa(); });
        if (kasa) g.kasaId = kasa->id;
    }
    g.sesKaydi = taslak_->sesKaydi();
    // What gets written is fixed here, before the wait; changes to the basket during the write do
    // not enter this sale.
    const SatisGirdisi girdi = sepet_->girdi(g);
    const QString toplam = o ? o->sepet.total : QStringLiteral("0.00");

    // Set before the coroutine first suspends, so a second F9, Enter or click arriving during the
    // write is stopped by the check at the top.
    kaydediliyor_ = true;
    redMetni_.reset();
    bildir();

    // The page, and this object with it, can be destroyed during the wait. After the co_await no
    // member may be touched until self has been checked; sepet and hizmet are shared copies in the
    // coroutine frame and remain valid regardless.
    QPointer<OdemeEkraniDurumu> self(this);
    const auto sepet = sepet_;
    const std::shared_ptr<KesintiServisi> hizmet = k ? k->kesintiServisi() : nullptr;
    auto yazma = korumaliYaz([hizmet, girdi]() -> QCoro::Task<YazmaSonucu> {
        if (!hizmet) throw DurumHatasi(QStringLiteral("Yazma hizmeti yok."));
        return hizmet->satisKaydet(girdi);
    });
    const YazmaSonucu sonuc = co_await yazma;
    // Saklanan satış sepeti her durumda boşaltır (sayfa bu arada gitse de): kalan satırlar
    // ikinci bir aynı satış olamaz.
    if (sonuc.ok && sepet) sepet->temizle();
    if (!self) co_return sonuc.ok;
    // Cleared before the check for a detached page, so a state that is still alive is not left
    // busy. The result is returned in either case, and the caller learns whether the sale was
    // saved.
    kaydediliyor_ = false;
    if (gitti()) co_return sonuc.ok;
    if (!sonuc.ok) {
        // Yazma hizmetinin cariye ait reddi (veresiye, fatura) cari aramasına götürür.
        std::optional<RetYeri> retYeri;
        if (sonuc.alan == RetAlani::cari) retYeri = RetYeri{RetYeri::Tur::cari, 0};
        redKoy(sonuc.mesaj.value_or(kKayitYazilamadi), true, retYeri);
        bildir();
        co_return false;
    }
    taslakKapat();
    // From here on tamamla() refuses to run again and the next kur() switches to the result view.
    // The texts are stored with it because the basket is already empty.
    sonuc_ = Sonuc{sonuc.clientUuid, sonuc.geciciNumara, paraUstuMetni, toplam};
    bildir();
    QString duyuru = QStringLiteral("Satış kaydedildi. Toplam ") +
                     tutarOkunusVeyaGosterim(Dec(toplam)) + QStringLiteral(".");
    if (sonuc.geciciNumara) duyuru += QStringLiteral(" Geçici numara ") + *sonuc.geciciNumara;
    duyur(ekran_.data(), duyuru);
    co_return true;
}

void OdemeEkraniDurumu::taslakKapat() {
    if (taslak_->taslak()) taslak_->kapat();
}

// Gives up the draft only. Nothing is reset here: parts, sale type and customer that the draft
// filled in keep their values and can be completed by hand.
void OdemeEkraniDurumu::vazgec() {
    if (!taslak_->taslak()) return;
    taslak_->birak();
}

QCoro::Task<bool> OdemeEkraniDurumu::taslakOnayla() {
    QPointer<OdemeEkraniDurumu> self(this);
    onaylaniyor_ = true;
    bildir();
    bool sonuc = false;
    // The exception is held back so that onaylaniyor_ is cleared on failure as well; were it to
    // stay set, the draft check in tamamla() would let F9 through. It is thrown again afterwards,
    // so the caller still sees the failure.
    std::exception_ptr hata;
    try {
        auto is = tamamla();
        sonuc = co_await is;
    } catch (...) {
        hata = std::current_exception();
    }
    // The page may have been destroyed while tamamla() was waiting, in which case there is no flag
    // left to clear.
    if (self) {
        onaylaniyor_ = false;
        bildir();
    }
    if (hata) std::rethrow_exception(hata);
    co_return sonuc;
}

OnayOzeti OdemeEkraniDurumu::onayOzeti() const {
    OnayOzeti o;
    o.baslik = QStringLiteral("satış");
    if (sepet_ && sepet_->cari()) o.onAd = sepet_->cari()->ad;
    // A method is named only for an unsplit payment, since a split has no single one. The amount
    // below likewise stays unset when no total can be calculated.
    if (parcalar_.size() == 1) o.sonAd = kucukHarf(yontemEtiketi(parcalar_.front().yontem));
    if (const auto oz = ozet()) o.tutar = Dec(oz->sepet.total);
    if (sepet_) {
        for (const SepetKalemi& k : sepet_->kalemler()) {
            // If the quantity cannot be turned into spoken words, the line falls back to the bare
            // item name, so the summary still lists the item.
            try {
                o.satirlar << satirOkunusu(Dec(k.miktar), k.ad);
            } catch (const Hata&) {
                o.satirlar << k.ad;
            }
        }
    }
    if (const auto t = taslak()) o.sesliOnayKapaliIsareti = t->sesliOnayKapali;
    return o;
}

bool OdemeEkraniDurumu::sesliOnayKapali() const {
    const auto o = ozet();
    return taslak_->sesliOnayKapali(o ? std::optional<QString>(o->sepet.total) : std::nullopt);
}

// Has to agree with the customer check in yerelDenetim(); otherwise the strip would offer a
// confirmation that tamamla() then refuses.
bool OdemeEkraniDurumu::secimGerekli() const {
    return cariGerekli() && !(sepet_ && sepet_->cari());
}

// --- OdemeEkrani -------------------------------------------------------------------------------

OdemeEkrani::OdemeEkrani(std::shared_ptr<SepetDurumu> sepet, YeniCariAcici yeniCariAc,
                         std::shared_ptr<const SatisTaslagi> taslak, QWidget* ust,
                         TaslakAyari seritAyari)
    : QWidget(ust), yeniCariAc_(std::move(yeniCariAc)) {
    setObjectName(QStringLiteral("ekran-odeme"));
    setProperty("sayfa", true);
    // A click on an empty spot gives the page the focus, so F9 and Esc still arrive in
    // keyPressEvent(). sonucuGoster() takes this away again.
    setFocusPolicy(Qt::ClickFocus);
    durum_ = new OdemeEkraniDurumu(this, sepet, std::move(taslak), std::move(seritAyari));
    // Satış tamamlanırken ve sonucu gösterilirken okutulan tuşlar bu sayfanın penceresinde nerede
    // odak olursa olsun toplanır (okuyucunun rakamları bir forma ya da düğmeye düşüp kaybolmaz).
    QCoreApplication::instance()->installEventFilter(this);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    // Üst çubuk: geri ve "Ödeme" (satış saklanana dek).
    ustCubuk_ = new QWidget;
    ustCubuk_->setObjectName(QStringLiteral("odeme-ust"));
    auto* ul = new QHBoxLayout(ustCubuk_);
    ul->setContentsMargins(8, 4, 8, 4);
    ul->setSpacing(4);
    // The callbacks hold a QPointer, which becomes null when the page is destroyed, so a late call
    // finds nothing to act on.
    QPointer<OdemeEkrani> self(this);
    auto* geri = new SatisSimgeDugmesi(SatisSimgesi::geri, QStringLiteral("Geri"),
                                       QStringLiteral("odeme-geri"), [self] {
                                           if (self) self->kapat();
                                       });
    geri_ = geri;
    ul->addWidget(geri);
    auto* baslik = odemeEtiketi(QStringLiteral("Ödeme"));
    baslikYap(baslik, 2);
    ul->addWidget(baslik, 1);
    kok->addWidget(ustCubuk_);

    kaydirma_ = kaydirmaAlani(QStringLiteral("odeme-formu"));
    kaydirma_->viewport()->setAutoFillBackground(false);
    form_ = new QWidget;
    formDuzeni_ = new QVBoxLayout(form_);
    formDuzeni_->setContentsMargins(0, 16, 0, 16);
    formDuzeni_->setSpacing(12);

    auto* turBasligi = odemeEtiketi(QStringLiteral("Satış türü"));
    baslikYap(turBasligi, 3);
    formDuzeni_->addWidget(turBasligi);
    turKutusu_ = new QWidget;
    turKutusu_->setObjectName(QStringLiteral("satis-turleri"));
    // Çipler sığmayınca alt satıra iner (büyük yazı, dar pencere).
    auto* tl = new SaranDuzen(8, SaranDuzen::Hiza::bas, turKutusu_);
    tl->setContentsMargins(0, 0, 0, 0);
    formDuzeni_->addWidget(turKutusu_);

    kasaNoktasi_ = odemeEtiketi();
    kasaNoktasi_->setObjectName(QStringLiteral("kasa-noktasi"));
    formDuzeni_->addWidget(kasaNoktasi_);

    auto* parcaBasligi = odemeEtiketi(QStringLiteral("Ödeme parçaları"));
    baslikYap(parcaBasligi, 3);
    formDuzeni_->addWidget(parcaBasligi);
    parcaKutusu_ = new QWidget;
    parcaKutusu_->setObjectName(QStringLiteral("odeme-parcalari"));
    parcaDuzeni_ = new QVBoxLayout(parcaKutusu_);
    parcaDuzeni_->setContentsMargins(0, 0, 0, 0);
    parcaDuzeni_->setSpacing(8);
    formDuzeni_->addWidget(parcaKutusu_);
    auto* parcaEkle = new EtiketliDugme(
        QStringLiteral("Ödeme parçası ekle"),
        [self] {
            if (self) self->durum_->parcaEkle();
        },
        false);
    parcaEkle->setObjectName(QStringLiteral("parca-ekle"));
    formDuzeni_->addWidget(parcaEkle, 0, Qt::AlignLeft);

    // An empty holder that reserves the customer's place in the form; kur() puts the selector in
    // once the state is prepared.
    cariYeri_ = new QWidget;
    cariYeri_->setObjectName(QStringLiteral("odeme-cari"));
    auto* cl = new QVBoxLayout(cariYeri_);
    cl->setContentsMargins(0, 0, 0, 0);
    formDuzeni_->addWidget(cariYeri_);

    fiyatBilgisi_ = new CanliEtiket;
    fiyatBilgisi_->setObjectName(QStringLiteral("fiyat-bilgisi"));
    formDuzeni_->addWidget(fiyatBilgisi_);

    const QString irsaliyeEtiketi = QStringLiteral("Kâğıt irsaliye seri/no (isteğe bağlı)");
    auto* irsaliyeBasligi = odemeEtiketi(irsaliyeEtiketi);
    irsaliyeBasligi->setProperty("ikincil", true);
    formDuzeni_->addWidget(irsaliyeBasligi);
    irsaliye_ = new QLineEdit;
    irsaliye_->setObjectName(QStringLiteral("irsaliye"));
    irsaliye_->setAccessibleName(irsaliyeEtiketi);
    irsaliyeBasligi->setBuddy(irsaliye_);
    temayiIzle(irsaliye_, [this](const Tema& t) { irsaliye_->setMinimumHeight(t.olcu(48)); });
    // textEdited is sent for typing and not for setText(), so kur() can write the stored number
    // back without it returning as input.
    connect(irsaliye_, &QLineEdit::textEdited, this, korumali("irsaliye", [self](const QString& m) {
                if (self) self->durum_->setIrsaliye(m);
            }));
    formDuzeni_->addWidget(irsaliye_);
    // Numara kesilmez: sınırı (yazma hizmetininki) sayaç söyler.
    auto* irsaliyeSayaci = new KarakterSayaci(irsaliye_, kEnCokIrsaliye);
    irsaliyeSayaci->setObjectName(QStringLiteral("irsaliye-sayaci"));
    formDuzeni_->addWidget(irsaliyeSayaci);

    kaydet_ = new KaydetDugmesi({QStringLiteral("Satışı tamamla"), [self] {
                                     if (self)
                                         korumaliBaslat("satışı tamamla", self->durum_->tamamla());
                                 }});
    kaydet_->setObjectName(QStringLiteral("satisi-tamamla"));
    // Odaktaki "Satışı tamamla"da Enter de boşluk gibi basar (düğme diyalogda değil).
    kaydet_->dugme()->setAutoDefault(true);
    formDuzeni_->addStretch(1);
    // Formun her alanında Enter F9 gibidir: ödeme tamamsa satışı tamamlar, değilse ilk eksik
    // alana gider. Tamamlama sürerken ve sonucunda okutulan tuşlar sonraki satışa gider
    // (eventFilter), bitmiş satışın bir alanına düşmez.
    enterleKaydet(form_, [self] {
        if (self) korumaliBaslat("satışı tamamla", self->durum_->tamamla());
    });

    auto* govde = new FormGovdesi(form_);
    auto* govdeKabi = new QWidget;
    auto* gl = new QVBoxLayout(govdeKabi);
    temayiIzle(govdeKabi,
               [gl](const Tema& t) { gl->setContentsMargins(t.olcu(16), 0, t.olcu(16), 0); });
    gl->addWidget(govde);
    kaydirma_->setWidget(govdeKabi);
    govdeKabi->setAutoFillBackground(false);
    kok->addWidget(kaydirma_, 1);

    // Formların kaydırılmayan çubuğu: kasiyerin yüksek sesle okuduğu rakamlar (toplam, kalan,
    // para üstü), tamamlamanın reddi ve "Satışı tamamla" formun boyu ne olursa olsun görünür;
    // taslakla düğme gizlenir, rakamlar kalır.
    cubuk_ = new KaydetCubugu(QStringLiteral("odeme"), kaydet_);
    toplam_ = cubuk_->rakamEkle(QStringLiteral("odeme-toplam"));
    kalan_ = cubuk_->rakamEkle(QStringLiteral("odeme-kalan"));
    paraUstu_ = cubuk_->rakamEkle(QStringLiteral("para-ustu"), true);
    kok->addWidget(cubuk_);

    // New cards get their height only during layout, so the scroll range changes several times
    // after opening; while acilisKaydirmasi_ is set, each change brings the cash field back into
    // view. actionTriggered reports scrolling by the user and not setValue(), so the page's own
    // scrolling does not clear the flag.
    QScrollBar* dikey = kaydirma_->verticalScrollBar();
    connect(dikey, &QScrollBar::rangeChanged, this,
            korumali("ödeme sayfası açılışı", [this] { verilenGorunsun(); }));
    // Kasiyer kaydırdı ya da bir denetime geçti: sayfa artık kendiliğinden kaymaz.
    connect(dikey, &QAbstractSlider::actionTriggered, this,
            korumali("ödeme sayfası kaydırması", [this] { acilisKaydirmasi_ = false; }));
    // Only widgets inside kaydirma_ count. The focus that event() requests for the page itself
    // when it opens therefore leaves the flag set.
    connect(qApp, &QApplication::focusChanged, this,
            korumali("ödeme sayfası odağı", [this](QWidget*, QWidget* yeni) {
                if (yeni && kaydirma_->isAncestorOf(yeni)) acilisKaydirmasi_ = false;
            }));

    auto* yenileyici = new Yenileyici(this, [this] { yenile(); });
    // Durumun kendi degisti()'si (düzenlemeyi işaretler) sinyali gizler: taban üzerinden izlenir.
    yenileyici->izle(static_cast<Gozlenebilir*>(durum_));
    // The basket is shared and can change without any call to durum_, for instance when tamamla()
    // empties it, so it is watched separately.
    if (durum_->sepet()) yenileyici->izle(durum_->sepet());
    // Amount texts need their own path, because parcalariKur() leaves the text fields alone as
    // long as the structure of the cards is unchanged.
    connect(durum_, &OdemeEkraniDurumu::metinlerDegisti, this,
            korumali("ödeme metinleri", [this] { metinleriYaz(); }));
}

bool OdemeEkrani::event(QEvent* e) {
    // The base class handles the event first. Show also arrives when a hidden page is shown again,
    // and ilkGosterim_ keeps the preparation to the first time.
    const bool sonuc = QWidget::event(e);
    if (e->type() == QEvent::Show && !ilkGosterim_) {
        ilkGosterim_ = true;
        koru("ödeme sayfası", [this] {
            durum_->ilkGosterim();
            // Called directly instead of waiting for the refresher, so the form has been built
            // before the focus and the scroll position are dealt with.
            yenile();
            sonraOdakla(this);
            // Kasiyerin ilk yazacağı "Verilen tutar" görünür (büyük yazıda sayfa "Satış türü" ile
            // açılıyor, alan ekranın altında kalıyordu). Yeni kartların yerleşimi birkaç turda
            // oturur: içerik boy değiştirdikçe yeniden, kasiyer sayfada bir şeye dokunana dek.
            acilisKaydirmasi_ = true;
            QPointer<OdemeEkrani> self(this);
            QTimer::singleShot(0, this, korumali("ödeme sayfası açılışı", [self] {
                                   if (self) self->verilenGorunsun();
                               }));
        });
    }
    return sonuc;
}

void OdemeEkrani::verilenGorunsun() {
    if (!acilisKaydirmasi_) return;
    QWidget* form = kaydirma_->widget();
    // This field exists only if the first part is cash; for the other methods there is nothing to
    // bring into view.
    auto* alan = form ? form->findChild<QLineEdit*>(QStringLiteral("parca-0-verilen")) : nullptr;
    if (!alan || !alan->isVisibleTo(this)) return;
    // Etiketi, alanı ve iletisiyle; sayfa en az kayar (üstündeki "Ödeme tutarı" de görünür kalır).
    kaydirarakGoster(alan->parentWidget());
}

void OdemeEkrani::keyPressEvent(QKeyEvent* e) {
    // F9 tamamlar, Esc (kapatılabiliyorsa) kapatır: sayfanın her yerinde (denetimlerin
    // kullanmadığı tuşlar sayfaya kadar yayılır).
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F9) {
        e->accept();
        // Qt does not support exceptions passing through its event handlers, so the work started
        // by a key runs inside koru().
        koru("F9", [this] { korumaliBaslat("satışı tamamla", durum_->tamamla()); });
        return;
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_Escape) {
        e->accept();
        koru("Esc", [this] { kapat(); });
        return;
    }
    // Saklanan satışın sonucunda odak "Yeni satış"tan kaymış olsa da (çift tıkın ikincisi
    // sonucun boş yerine düşer) Enter yeni satışa geçer.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && durum_->sonuc()) {
        e->accept();
        koru("Enter", [this] { yeniSatis(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

void OdemeEkrani::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The button label depends on the window width, so it is chosen again after a change of size.
    koru("ödeme sayfası", [this] { kaydetEtiketi(); });
}

void OdemeEkrani::kapat() {
    // While the state does not allow closing, both Esc and the back button end here without
    // effect. false tells the opener that no new sale is to begin, whereas yeniSatis() closes with
    // true.
    if (!durum_->kapatilabilir()) return;
    Gezgin::kapat(this, false);
}

bool OdemeEkrani::eventFilter(QObject* o, QEvent* e) {
    // The filter sits on the whole application, so it first rules out everything but key presses
    // that arrive during a write or beside a result. At other times keys reach the fields as
    // usual.
    if (e->type() != QEvent::KeyPress || (!durum_->kaydediliyor() && !durum_->sonuc()) ||
        !isVisible())
        return false;
    // Sayfanın içindeki ya da (odak yoksa) pencerenin kendisine gelen tuş.
    auto* w = qobject_cast<QWidget*>(o);
    // Receivers that are not widgets give null here. Keys meant for another window, such as a
    // dialog, pass through, since that window is neither inside this page nor its own window.
    if (!w || (w != this && !isAncestorOf(w) && w != window())) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Text typed with Ctrl, Alt or Meta is a shortcut and is not collected.
    const bool metin =
        !k->text().isEmpty() && k->text().at(0).isPrint() &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Enter yalnız okutmanın sonuysa toplanır; tek başına "Yeni satış"ındır (düğme ya da sayfa).
    if (!metin && !(enter && !okutma_.isEmpty())) return false;
    // For a scan of 8, 6, 9 and Enter, the digits are stored and Enter is too, because the list is
    // no longer empty. An Enter on its own was let through above and reaches the button or the
    // page.
    okutma_.append({k->key(), k->text()});
    // During the write this call returns at once and the keys pile up. With the result already
    // showing, the first key closes the page and goes on to the next sale.
    koru("okutma", [this] { okutmayiAktar(); });
    // Consumes the key, so the widget holding the focus does not act on it as well.
    return true;
}

void OdemeEkrani::okutmayiAktar() {
    // Satış saklanana dek tuşlar birikir; ret gelirse bırakılır (satış sürüyor).
    if (okutma_.isEmpty() || !durum_->sonuc() || !isVisible()) return;
    // The list is emptied before the page closes, so the same keys cannot be handed over twice.
    // The callback is copied for a similar reason: yeniSatis() may end the page, and no member is
    // used after it.
    const QList<OkutmaTusu> tuslar = std::exchange(okutma_, {});
    const OkutmaAktarici aktarici = okutmaAktarici_;
    yeniSatis();
    if (aktarici) aktarici(tuslar);
}

void OdemeEkrani::yeniSatis() {
    Gezgin::kapat(this, true);
}

void OdemeEkrani::kaydetEtiketi() {
    QString etiket;
    if (durum_->kaydediliyor()) {
        etiket = QStringLiteral("Kaydediliyor");
    } else if (window()->width() >= 840) {
        etiket = QStringLiteral("Satışı tamamla (F9)");
    } else {
        etiket = QStringLiteral("Satışı tamamla");
    }
    if (kaydet_->dugme()->etiket() != etiket) kaydet_->dugme()->setEtiket(etiket);
}

void OdemeEkrani::yenile() {
    // The refresher and the first Show both reach kur() through here, so an exception from any
    // step of the redraw ends in the handler below.
    try {
        kur();
    } catch (...) {
        // Beklenmeyen hata sayfayı yarım bırakmaz: satış saklandıysa sonuç (ya da yedeği)
        // gösterilir, değilse form yerinde kalır ve hatanın iletisi red satırında görünür.
        const std::exception_ptr hata = std::current_exception();
        korumaRaporu("ödeme sayfası", hata);
        koru("ödeme sayfası hatası", [&] {
            if (durum_->sonuc()) {
                if (!sonucGorunumu_ && !sonucYedegi_) sonucuGoster();
                return;
            }
            // Teknik ayrıntı (SQLite'ın iletisi) ekranda değil, yukarıdaki raporda.
            QString ileti = QStringLiteral(
                "Ödeme sayfası güncellenemedi; sayfayı kapatıp ödemeye yeniden geçin.");
            // Rethrowing is the way to get at the type behind an exception_ptr. An error of the
            // program's own kind replaces the general text with its message; a technical one keeps
            // the general text.
            if (!teknikHata(hata)) {
                try {
                    std::rethrow_exception(hata);
                } catch (const Hata& h) {
                    ileti = h.mesaj();
                } catch (...) {
                }
            }
            cubuk_->satirlar(ileti, std::nullopt);
            duyur(this, ileti);
        });
    }
}

void OdemeEkrani::kur() {
    // A saved sale comes before everything else; the form is hidden by then and is not updated any
    // more.
    if (durum_->sonuc()) {
        sonucuGoster();
        return;
    }
    // Kaydetme bitti ama satış saklanmadı (ret): o arada okutulan sonraki satışa gitmez; sonraki
    // bir tamamlamada da gitmesin.
    if (!durum_->kaydediliyor()) okutma_.clear();
    // Until ilkGosterim() has run, the type, account and draft are not in place, so a notification
    // that arrives earlier builds nothing.
    if (!durum_->hazirlandi()) return;
    const auto ozet = durum_->ozet();
    const Dec toplam = ozet ? Dec(ozet->sepet.total) : Dec();
    KaydetCubugu::rakamGoster(toplam_, QStringLiteral("Toplam: ") + tlGoster(toplam),
                              QStringLiteral("Toplam ") + tutarOkunusVeyaGosterim(toplam));

    // Satış türleri: sunulanlar değişince yeniden kurulur.
    const auto turler = durum_->turler();
    // The offered types become a key such as "okc,veresiye,". As long as it stays the same the
    // chips are kept, along with the focus one of them may have.
    QString turYapisi;
    for (PosAyari::Tur t : turler) turYapisi += turAnahtari(t) + QLatin1Char(',');
    if (turYapisi != turYapisi_) {
        turYapisi_ = turYapisi;
        QLayout* tl = turKutusu_->layout();
        // takeAt() hands over the layout item but does not delete its widget, so the two are
        // disposed of separately.
        while (QLayoutItem* o = tl->takeAt(0)) {
            if (o->widget()) kaldirVeSil(o->widget());
            delete o;
        }
        QPointer<OdemeEkraniDurumu> d = durum_;
        for (PosAyari::Tur t : turler) {
            auto* c = new Secenek({turEtiketi(t), {}, false, [d, t] {
                                       if (d) d->turSec(t);
                                   }});
            c->setObjectName(QStringLiteral("tur-") + turAnahtari(t));
            tl->addWidget(c);
        }
    }
    for (auto* c : turKutusu_->findChildren<Secenek*>()) {
        c->setSecili(c->objectName() == QStringLiteral("tur-") + turAnahtari(durum_->secilenTur()));
    }

    const auto kasalar = durum_->kasalar();
    // With a single cash point there is nothing to tell apart, so the line is hidden.
    kasaNoktasi_->setVisible(kasalar.size() > 1);
    if (kasalar.size() > 1) {
        kasaNoktasi_->setText(QStringLiteral("Kasa noktası: ") + durum_->seciliKasaAdi());
    }

    parcalariKur();

    const bool cok = durum_->parcalar().size() > 1;
    const auto kalan = durum_->kalan();
    // The remainder is of use only in a split; a single part normally follows the total.
    if (ozet && cok && kalan) {
        KaydetCubugu::rakamGoster(kalan_, QStringLiteral("Kalan: ") + tlGoster(*kalan),
                                  QStringLiteral("Kalan ") + tutarOkunusVeyaGosterim(*kalan));
    } else {
        KaydetCubugu::rakamGoster(kalan_, {});
    }
    const auto ustu = durum_->paraUstu();
    if (ustu) {
        KaydetCubugu::rakamGoster(
            paraUstu_, QStringLiteral("Para üstü: ") + tlGoster(Dec(*ustu)),
            QStringLiteral("Para üstü ") + tutarOkunusVeyaGosterim(Dec(*ustu)));
    } else {
        KaydetCubugu::rakamGoster(paraUstu_, {});
    }

    // Cari seçici ilk gösterimden sonra kurulur: taslağın carisi sepete o sırada girer.
    const QString cariBasligi = durum_->secilenTur() == PosAyari::Tur::veresiye ||
                                        durum_->secilenTur() == PosAyari::Tur::fatura
                                    ? QStringLiteral("Cari")
                                    : QStringLiteral("Cari (isteğe bağlı)");
    if (!cariSecici_) {
        QPointer<OdemeEkraniDurumu> dc = durum_;
        CariSecici::Ayar ca;
        ca.hizliCariAc = yeniCariAc_ ? yeniCariAc_ : [](QWidget* b) { return hizliCariFormuAc(b); };
        ca.degisince = [dc](const std::optional<CariSecimi>& c) {
            if (dc) dc->cariDegisti(c);
        };
        // The selector starts from the basket's customer, which a draft may have set already. This
        // and the draft's candidates are read only here, when the selector is created; later
        // redraws change just the heading.
        ca.secim = durum_->sepet() ? durum_->sepet()->cari() : std::nullopt;
        ca.baslik = cariBasligi;
        if (const auto t = durum_->taslak()) ca.adaylar = t->cariAdaylari;
        cariSecici_ = new CariSecici(std::move(ca));
        cariYeri_->layout()->addWidget(cariSecici_);
        cariIletisi_ = new AlanIletisi(cariSecici_);
        cariYeri_->layout()->addWidget(cariIletisi_);
    } else {
        cariSecici_->setBaslik(cariBasligi);
    }

    fiyatBilgisi_->goster(durum_->fiyatBilgisi().value_or(QString()));
    // setText() moves the cursor to the end even for equal text, so writing it back on each redraw
    // would disturb someone editing in the middle of the number.
    if (irsaliye_->text() != durum_->irsaliye()) irsaliye_->setText(durum_->irsaliye());
    // Bir tutar alanının altında zaten duran ileti ("Tutar çok büyük.") çubukta yinelenmez:
    // yeni retle alan görünür yere gelir ve odak ona geçer; ileti alanın yanında okunur.
    const QString red = durum_->redMetni().value_or(QString());
    TutarAlani* iletili = nullptr;
    if (!red.isEmpty()) {
        for (TutarAlani* t : parcaKutusu_->findChildren<TutarAlani*>()) {
            if (t->isVisibleTo(this) && t->ileti() == red) {
                iletili = t;
                break;
            }
        }
    }
    cubuk_->satirlar(iletili || red.isEmpty() ? std::nullopt : std::optional<QString>(red),
                     std::nullopt);
    // The focus moves once for each refusal. Without the comparison, any later redraw with the
    // message still standing would pull the user back to this field.
    if (iletili && durum_->retNesli() != gosterilenRetNesli_) {
        kaydirma_->ensureWidgetVisible(iletili);
        iletili->alan()->setFocus(Qt::OtherFocusReason);
    } else if (durum_->retNesli() != gosterilenRetNesli_ && durum_->retYeri()) {
        // Yeni ret, ait olduğu denetime götürür (parçalar bu turda yeniden kurulduysa onlarınki).
        if (QWidget* w = retDenetimi(*durum_->retYeri())) sonraOdakla(w);
    }
    // Recorded after both branches, so a refusal without a place also counts as shown.
    gosterilenRetNesli_ = durum_->retNesli();

    // Taslakla şerit, taslaksız kaydet düğmesi.
    QPointer<OdemeEkraniDurumu> d = durum_;
    OnaySeridiAyari a;
    a.ozet = durum_->onayOzeti();
    a.sesliOnayKapali = durum_->sesliOnayKapali();
    a.secimGerekli = durum_->secimGerekli();
    a.onayla = [d] { return seritOnayi(d); };
    a.vazgec = [d] {
        if (d) d->vazgec();
    };
    std::vector<TaslakSecimi> secimler;
    // Aday listesi kendi yönergesini gösterir ("birini seçin"): işaret yalnız biçim ve açıklama.
    if (durum_->secimGerekli()) {
        const auto t = durum_->taslak();
        secimler.push_back({QStringLiteral("Cari"), cariIletisi_, !t || t->cariAdaylari.empty()});
    }
    OnaySeridi* serit = durum_->taslakYardimcisi()->seridiGuncelle(
        std::move(a),
        [this](OnaySeridi* s) {
            formDuzeni_->insertWidget(0, s);
            cubuk_->seritKoy(s);
        },
        secimler);
    // With a strip the sale is confirmed there. The button would have no effect, since tamamla()
    // turns back while a draft is waiting.
    cubuk_->setDugmeGorunur(!serit);
    // Sonradan kurulan cari seçici ve parçalar Tab sırasında yerlerinde (cari seçilince sonraki
    // alan kâğıt irsaliyedir, parçaların alanları değil).
    sekmeSirasiYerlesimle(formDuzeni_);
    // During the write the button gets an empty action. F9 and Enter do not go through the button
    // and are stopped by the check in tamamla().
    kaydet_->setBasinca(durum_->kaydediliyor() ? std::function<void()>{} : [d] {
        if (d) korumaliBaslat("satışı tamamla", d->tamamla());
    });
    kaydetEtiketi();
    geri_->setEnabled(durum_->kapatilabilir());
}

QWidget* OdemeEkrani::retDenetimi(const OdemeEkraniDurumu::RetYeri& yer) const {
    using Tur = OdemeEkraniDurumu::RetYeri::Tur;
    // Relies on the object names that parcalariKur() assigns: part 1, the second card, has its
    // amount in parca-1-tutar. The numbers here count from 0.
    const QString on = QStringLiteral("parca-") + QString::number(yer.parca);
    switch (yer.tur) {
        case Tur::tutar:
            return parcaKutusu_->findChild<QLineEdit*>(on + QStringLiteral("-tutar"));
        case Tur::verilen:
            return parcaKutusu_->findChild<QLineEdit*>(on + QStringLiteral("-verilen"));
        // The account box has its method and account id in its name, so it is found by type inside
        // the card. Null results when the control is not there, and kur() then leaves the focus
        // alone.
        case Tur::hesap: {
            auto* kart = parcaKutusu_->findChild<QFrame*>(on);
            return kart ? kart->findChild<QComboBox*>() : nullptr;
        }
        case Tur::cari:
            return cariSecici_ ? ilkOdaklanabilir(cariSecici_) : nullptr;
    }
    return nullptr;
}

void OdemeEkrani::parcalariKur() {
    const auto& parcalar = durum_->parcalar();
    const bool pos = durum_->ayar().etkin;
    const auto hesaplar = durum_->hesaplar();
    // The key holds what decides the shape of the cards: two parts, etkin off and three accounts
    // give "2h3" followed by the wire names of the methods. Amounts are left out on purpose, since
    // typing would otherwise rebuild the cards and take the cursor away.
    QString yapi = QString::number(parcalar.size()) + (pos ? QStringLiteral("p") : QString()) +
                   QLatin1Char('h') + QString::number(hesaplar.size());
    for (const Parca& p : parcalar) yapi += QLatin1Char(',') + wireName(p.yontem);
    if (yapi != parcaYapisi_) {
        parcaYapisi_ = yapi;
        // Odaktaki denetim yeni kartta aynı anahtarla bulunur.
        QString odak;
        if (QWidget* f = QApplication::focusWidget(); f && parcaKutusu_->isAncestorOf(f)) {
            odak = f->objectName();
        }
        while (QLayoutItem* o = parcaDuzeni_->takeAt(0)) {
            if (o->widget()) kaldirVeSil(o->widget());
            delete o;
        }
        const bool cok = parcalar.size() > 1;
        QPointer<OdemeEkraniDurumu> d = durum_;
        for (qsizetype i = 0; i < qsizetype(parcalar.size()); ++i) {
            const Parca& p = parcalar[size_t(i)];
            // n counts from 1 for labels and spoken names, while object names use i from 0: the
            // first card is parca-0 but is read out as payment 1. The callbacks capture i; when
            // parcaSil() shifts the parts, the changed count in the key brings new cards with
            // fresh numbers.
            const qsizetype n = i + 1;
            const QString on = QStringLiteral("parca-") + QString::number(i);
            auto* kart = new QFrame;
            kart->setProperty("kart", true);
            kart->setObjectName(on);
            auto* kl = new QVBoxLayout(kart);
            kl->setSpacing(8);
            temayiIzle(kart, [kl](const Tema& t) {
                kl->setContentsMargins(t.olcu(12), t.olcu(8), t.olcu(12), t.olcu(12));
            });
            auto* ustSatir = new QHBoxLayout;
            ustSatir->setSpacing(8);
            auto* yontemKutusu = new QWidget;
            auto* yontemler = new SaranDuzen(8, SaranDuzen::Hiza::bas, yontemKutusu);
            yontemler->setContentsMargins(0, 0, 0, 0);
            for (OdemeYontemi y : kYontemler) {
                const QString ad = yontemEtiketi(y);
                const QString sesli = cok ? QStringLiteral("Ödeme %1 yöntemi: ").arg(n) + ad
                                          : QStringLiteral("Ödeme yöntemi: ") + ad;
                auto* c = new Secenek({sesli, ad, p.yontem == y, [d, i, y] {
                                           if (d) d->yontemSec(i, y);
                                       }});
                c->setObjectName(on + QStringLiteral("-yontem-") + wireName(y));
                yontemler->addWidget(c);
            }
            ustSatir->addWidget(yontemKutusu, 1);
            if (cok) {
                auto* sil = new SatisSimgeDugmesi(SatisSimgesi::sil,
                                                  QStringLiteral("Ödeme parçasını sil %1").arg(n),
                                                  on + QStringLiteral("-sil"), [d, i] {
                                                      if (d) d->parcaSil(i);
                                                  });
                ustSatir->addWidget(sil, 0, Qt::AlignTop);
            }
            kl->addLayout(ustSatir);
            auto* tutar = new TutarAlani(
                {numarali(QStringLiteral("Ödeme tutarı"), n, cok), false, 2, {}, false, {}});
            // The field checks its own amount together with the other parts from the state, so a
            // sum that is too large can be reported at the field. It yields no error once the
            // state is gone.
            tutar->setEkDenetim([d, i](const QString& kanonik) {
                return d ? d->parcaToplamHatasi(i, kanonik) : std::nullopt;
            });
            tutar->alan()->setObjectName(on + QStringLiteral("-tutar"));
            tutar->setMetin(p.tutar);
            connect(tutar->alan(), &QLineEdit::textEdited, tutar,
                    korumali("ödeme tutarı", [d, i](const QString& m) {
                        if (d) d->tutarYazildi(i, m);
                    }));
            kl->addWidget(tutar);
            if (p.yontem == OdemeYontemi::cash) {
                auto* verilen = new TutarAlani(
                    {numarali(QStringLiteral("Verilen tutar"), n, cok), true, 2, {}, false, {}});
                verilen->alan()->setObjectName(on + QStringLiteral("-verilen"));
                verilen->setMetin(p.verilen);
                connect(verilen->alan(), &QLineEdit::textEdited, verilen,
                        korumali("verilen tutar", [d, i](const QString& m) {
                            if (d) d->verilenYazildi(i, m);
                        }));
                kl->addWidget(verilen);
            }
            // Credit needs no account, and with etkin set no account is chosen here, the same
            // cases that hesapVarsayilani() leaves empty.
            if (!pos && p.yontem != OdemeYontemi::credit) {
                const QString etiket = numarali(QStringLiteral("Hesap"), n, cok);
                auto* e = odemeEtiketi(etiket);
                e->setProperty("ikincil", true);
                kl->addWidget(e);
                auto* kutu = new QComboBox;
                kutu->setObjectName(
                    QStringLiteral("hesap-%1-%2-%3")
                        .arg(i)
                        .arg(wireName(p.yontem))
                        .arg(p.hesapId ? QString::number(*p.hesapId) : QStringLiteral("yok")));
                kutu->setAccessibleName(etiket);
                kutu->setPlaceholderText(QStringLiteral("Hesap seçin"));
                kutu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                kutu->setMinimumContentsLength(8);
                for (const HesapOzeti& h : hesaplar) {
                    kutu->addItem(h.ad, QVariant::fromValue<qlonglong>(h.id));
                    // The box is sized for a short minimum length and may cut a long name, so the
                    // tooltip carries it in full.
                    kutu->setItemData(kutu->count() - 1, h.ad, Qt::ToolTipRole);
                }
                // Index -1 shows the placeholder, both when no account is set and when findData()
                // does not find it. The ids are stored as qlonglong, so the search has to use the
                // same type.
                kutu->setCurrentIndex(p.hesapId ? kutu->findData(qlonglong(*p.hesapId)) : -1);
                temayiIzle(kutu, [kutu](const Tema& t) { kutu->setMinimumHeight(t.olcu(48)); });
                e->setBuddy(kutu);
                // activated is sent for a choice by the user and not for setCurrentIndex(), so the
                // update in place further down does not come back as a selection.
                connect(kutu, &QComboBox::activated, kutu, korumali("hesap", [d, i, kutu](int k) {
                            if (!d) return;
                            const QVariant v = kutu->itemData(k);
                            d->hesapSec(i, v.isValid() ? std::optional<std::int64_t>(v.toLongLong())
                                                       : std::nullopt);
                        }));
                kl->addWidget(kutu);
            }
            parcaDuzeni_->addWidget(kart);
        }
        // The old widgets are gone, so the focus is restored by name. If the control no longer
        // exists, for example after its part was deleted, the focus is not restored.
        if (!odak.isEmpty()) {
            if (auto* w = parcaKutusu_->findChild<QWidget*>(odak)) sonraOdakla(w);
        }
        return;
    }
    // Yapı aynı: seçili çipler ve hesaplar yerinde güncellenir.
    for (qsizetype i = 0; i < qsizetype(parcalar.size()); ++i) {
        const Parca& p = parcalar[size_t(i)];
        const QString on = QStringLiteral("parca-") + QString::number(i);
        for (OdemeYontemi y : kYontemler) {
            if (auto* c = parcaKutusu_->findChild<Secenek*>(on + QStringLiteral("-yontem-") +
                                                            wireName(y)))
                c->setSecili(p.yontem == y);
        }
        auto* kart = parcaKutusu_->findChild<QFrame*>(on);
        if (!kart) continue;
        for (auto* kutu : kart->findChildren<QComboBox*>()) {
            // Selections are compared before they are set. The text fields are not touched in this
            // branch; metinleriYaz() looks after them.
            const int k = p.hesapId ? kutu->findData(qlonglong(*p.hesapId)) : -1;
            if (kutu->currentIndex() != k) kutu->setCurrentIndex(k);
        }
    }
}

// Copies amounts set by the state into the fields. setText() does not send textEdited, so they do
// not return as typing and otomatik stays as it was. The comparison spares the cursor. The signal
// can come before the cards are rebuilt, as in parcaEkle(), so a field that does not exist yet is
// skipped and gets its text when its card is made.
void OdemeEkrani::metinleriYaz() {
    const auto& parcalar = durum_->parcalar();
    for (qsizetype i = 0; i < qsizetype(parcalar.size()); ++i) {
        const QString on = QStringLiteral("parca-") + QString::number(i);
        if (auto* a = parcaKutusu_->findChild<QLineEdit*>(on + QStringLiteral("-tutar"));
            a && a->text() != parcalar[size_t(i)].tutar) {
            a->setText(parcalar[size_t(i)].tutar);
        }
        if (auto* a = parcaKutusu_->findChild<QLineEdit*>(on + QStringLiteral("-verilen"));
            a && a->text() != parcalar[size_t(i)].verilen) {
            a->setText(parcalar[size_t(i)].verilen);
        }
    }
}

void OdemeEkrani::sonucuGoster() {
    // kur() comes here on each redraw after the sale is saved, so a view that is already in place
    // ends the call.
    if (sonucGorunumu_ || sonucYedegi_) return;
    const auto& s = *durum_->sonuc();
    // Önce yeni görünüm kurulur, sonra form gizlenir: kurulum hata verirse sayfa boş kalmaz,
    // yerine yedek gelir (satış saklandı; "Yeni satış" sayfayı kapatır).
    QWidget* gorunum = nullptr;
    QWidget* odak = nullptr;
    try {
        const auto k = durum_->kurulum();
        if (!k) throw DurumHatasi(QStringLiteral("Kurulum bulunamadı."));
        SatisSonucu::Ayar a{s.geciciNo, s.clientUuid, k->yazdirma(), s.toplam, s.paraUstu, {}};
        QPointer<OdemeEkrani> self(this);
        a.yeniSatis = [self] {
            if (self) Gezgin::kapat(self.data(), true);
        };
        auto* sonuc = new SatisSonucu(std::move(a));
        sonucGorunumu_ = sonuc;
        gorunum = sonuc;
        odak = sonuc->yeniSatisDugmesi();
    } catch (...) {
        korumaRaporu("satış sonucu", std::current_exception());
        // Present only if the view had been created before the error. It is removed so that it
        // does not stand beside the fallback.
        if (sonucGorunumu_) delete sonucGorunumu_.data();
        gorunum = sonucYedegi();
        sonucYedegi_ = gorunum;
        odak = gorunum->findChild<QPushButton*>(QStringLiteral("yeni-satis"));
    }
    ustCubuk_->hide();
    kaydirma_->hide();
    cubuk_->hide();
    layout()->addWidget(gorunum);
    gorunum->show();
    // Sonucun boş yerine tıklamak (tamamlayan çift tıkın ikincisi) odağı "Yeni satış"tan almaz.
    setFocusPolicy(Qt::NoFocus);
    if (odak) sonraOdakla(odak);
    // Sonuç beklenirken okutulan: otomatik yazdırma başladıktan sonra sonraki satışa gider.
    okutmayiAktar();
}

// Uses only labels and a button and needs neither the setup nor printing, so it can be built when
// the full result view fails. sonucuGoster() finds the button by the name yeni-satis to give it
// the focus, so the name has to stay the same in both places.
QWidget* OdemeEkrani::sonucYedegi() {
    const auto& s = *durum_->sonuc();
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("sonuc-yedegi"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(24, 24, 24, 24);
    l->setSpacing(8);
    auto* baslik = new CanliEtiket;
    baslik->setAlignment(Qt::AlignHCenter);
    baslikYap(baslik, 1);
    l->addWidget(baslik);
    baslik->goster(QStringLiteral("Satış kaydedildi"));
    if (s.geciciNo) {
        auto* no = odemeEtiketi(QStringLiteral("Geçici numara: ") + *s.geciciNo);
        no->setAlignment(Qt::AlignHCenter);
        l->addWidget(no);
    }
    QPointer<OdemeEkrani> self(this);
    auto* yeni = new EtiketliDugme({QStringLiteral("Yeni satış"),
                                    [self] {
                                        if (self) Gezgin::kapat(self.data(), true);
                                    },
                                    nullptr, true, true, false});
    yeni->setObjectName(QStringLiteral("yeni-satis"));
    // Lets Enter press the button while it has the focus, even though the page is not a dialog.
    yeni->setAutoDefault(true);
    l->addWidget(yeni, 0, Qt::AlignHCenter);
    l->addStretch(1);
    return w;
}

}  // namespace lorbek
