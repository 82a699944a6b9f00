/*
 * Lets a user record money received from or paid to a cari, by hand or by approving an assistant's
 * draft. TahsilatEkraniDurumu holds the form values and rules, while TahsilatEkrani builds the
 * widgets and redraws them from that state. User edits go through the state's setters, which
 * notify observers; the Yenileyici then leads to guncelle(), which copies the state back into the
 * widgets. Both classes share one TaslakYardimcisi, which holds the current draft and whether the
 * user has altered it. While a draft is open, kaydet() proceeds only when called through
 * taslakOnayla().
 */
#include "ekranlar/defter/tahsilat_ekrani.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/cari/hizli_cari_formu.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/korumali_yazma.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/okuma_degerleri.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"
#include "ses/okunus.h"

namespace lorbek {

const QString TahsilatEkraniDurumu::kCariSecin = QStringLiteral("Cari seçin.");
const QString TahsilatEkraniDurumu::kHesapSecin = QStringLiteral("Hesap seçin.");
const QString TahsilatEkraniDurumu::kKartUyarisi =
    QStringLiteral("Kart ile tahsilat yalnız kayıttır; POS cihazından ayrıca çekin.");

// --- TahsilatEkraniDurumu ------------------------------------------------------------------

TahsilatEkraniDurumu::TahsilatEkraniDurumu(QWidget* ekran, TaslakYardimcisi* yardimci)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      yardimci_(yardimci),
      akis_(new FormAkisi(ekran, this, [this] { return degerler(); })) {
    // Draft changes in the helper are passed on to this object's own observers, so the screen
    // needs to watch only the state and its FormAkisi to redraw the approval strip.
    yardimci_->dinle(this, [this] { bildir(); });
}

// Snapshot that FormAkisi pulls through the callback given in the constructor. The cari is reduced
// to one string: the numeric id if there is one, else the client id, else the name, so id 42 gives
// "42" even when a client id is also set.
FormAkisi::Degerler TahsilatEkraniDurumu::degerler() const {
    QString cari;
    if (secilenCari_) {
        cari = secilenCari_->id ? QString::number(*secilenCari_->id)
                                : secilenCari_->istemciId.value_or(secilenCari_->ad);
    }
    // Uses the effective account rather than hesapId_, so a default the user never touched still
    // appears in the snapshot.
    const auto hesap = gecerliHesap(hesaplar());
    return {
        {kAlanTutar, tutarMetni_},
        {kAlanCari, cari},
        {kAlanHesap, hesap ? QString::number(*hesap) : QString()},
        {QStringLiteral("tur"), tahsilatMi_ ? QStringLiteral("tahsilat") : QStringLiteral("odeme")},
        {QStringLiteral("aciklama"), aciklama_}};
}

std::shared_ptr<const TahsilatTaslagi> TahsilatEkraniDurumu::taslak() const {
    return yardimci_->taslagi<TahsilatTaslagi>();
}

// Looked up from the widget tree on each call instead of being cached, because the scope may be
// absent when the screen is built and its root can change later. Callers must handle null.
std::shared_ptr<KesintiKurulumu> TahsilatEkraniDurumu::kurulum() const {
    const KurulumKapsami* k = KurulumKapsami::maybeOf(ekran_);
    return k ? k->kurulum() : nullptr;
}

// A missing setup or reader gives an empty list. A DegerTuruHatasi is reported and also becomes an
// empty list, so the form still draws; with no account chosen earlier, kaydet() then stops at the
// account message. Other exceptions pass through.
std::vector<HesapOzeti> TahsilatEkraniDurumu::hesaplar() const {
    const auto k = kurulum();
    if (!k || !k->okuma()) return {};
    try {
        return k->okuma()->hesaplar();
    } catch (const DegerTuruHatasi&) {
        korumaRaporu("tahsilat hesapları", std::current_exception());
        return {};
    }
}

// Picks the first "cash" account, else the first in the list. With accounts 3 (pos) and 7 (cash)
// the result is 7; with only 3 it is 3; an empty list gives nullopt.
std::optional<std::int64_t> TahsilatEkraniDurumu::varsayilanHesap(
    const std::vector<HesapOzeti>& hesaplar) {
    if (hesaplar.empty()) return std::nullopt;
    for (const HesapOzeti& h : hesaplar) {
        if (h.tur == QStringLiteral("cash")) return h.id;
    }
    return hesaplar.front().id;
}

// Decides which account the form really uses, and display, warning, summary and save all go
// through it. An explicit choice wins, then an unanswered choice between draft candidates gives
// nullopt, and only then does the default apply. hesapSecildi_ and hesapId_ must be set together,
// or the first branch returns an empty id.
std::optional<std::int64_t> TahsilatEkraniDurumu::gecerliHesap(
    const std::vector<HesapOzeti>& hesaplar) const {
    if (hesapSecildi_) return hesapId_;
    if (hesapAdayiBekleniyor()) return std::nullopt;
    return varsayilanHesap(hesaplar);
}

// One candidate or none is not a question for the user, so the default rule may apply. A draft
// that names an account sets hesapSecildi_ in taslakUygula() and therefore does not wait either.
bool TahsilatEkraniDurumu::hesapAdayiBekleniyor() const {
    const auto t = taslak();
    return !hesapSecildi_ && t && t->hesapAdaylari.size() >= 2;
}

bool TahsilatEkraniDurumu::kartUyarisi(const std::vector<HesapOzeti>& hesaplar) const {
    if (!tahsilatMi_) return false;
    const auto gecerli = gecerliHesap(hesaplar);
    for (const HesapOzeti& h : hesaplar) {
        // An empty optional compares unequal to every id, so with no effective account the loop
        // falls through to false.
        if (gecerli == h.id) return h.tur == QStringLiteral("pos");
    }
    return false;
}

QString TahsilatEkraniDurumu::taslakTutari(const TahsilatTaslagi& taslak) {
    return taslakTutarMetni(taslak.tutar);
}

// Builds the text data for the approval strip. A name or amount that cannot be determined is left
// unset rather than filled with a placeholder.
OnayOzeti TahsilatEkraniDurumu::ozet(const std::vector<HesapOzeti>& hesaplar,
                                     std::optional<std::int64_t> gecerli) const {
    OnayOzeti o;
    o.baslik = tahsilatMi_ ? QStringLiteral("tahsilat") : QStringLiteral("ödeme");
    if (secilenCari_) o.onAd = secilenCari_->ad;
    for (const HesapOzeti& h : hesaplar) {
        if (gecerli == h.id) o.sonAd = h.ad;
    }
    // Sınırı aşan tutar özetlenmez (okunamaz); alan onu reddeder, şerit düğme ister.
    if (const auto t = girisTutari(tutarMetni_); t && okunabilirTutar(Dec(*t))) o.tutar = Dec(*t);
    const auto t = taslak();
    o.sesliOnayKapaliIsareti = t && t->sesliOnayKapali;
    return o;
}

// Passes the amount as typed now, not the draft's, so the helper's answer follows edits to the
// amount field.
bool TahsilatEkraniDurumu::sesliOnayKapali() const {
    return yardimci_->sesliOnayKapali(girisTutari(tutarMetni_));
}

bool TahsilatEkraniDurumu::secimGerekli() const {
    return !secilenCari_ || hesapAdayiBekleniyor();
}

void TahsilatEkraniDurumu::turSec(bool tahsilat) {
    // Must run before the assignment below, since it compares the new type with the old one.
    // Pressing the already selected type does not count as a change to the draft.
    if (tahsilat != tahsilatMi_ && taslak()) yardimci_->degisiklik();
    tahsilatMi_ = tahsilat;
    bildir();
}

void TahsilatEkraniDurumu::setTutarMetni(const QString& metin) {
    // Breaks the loop with guncelle(): writing the state's text into the field emits textChanged,
    // which comes back here with the same text and ends.
    if (metin == tutarMetni_) return;
    // Stored before formDegisti(), which compares this field with the draft's amount.
    tutarMetni_ = metin;
    formDegisti();
    bildir();
}

void TahsilatEkraniDurumu::setAciklama(const QString& metin) {
    if (metin == aciklama_) return;
    aciklama_ = metin;
    // Taslağın koyduğu açıklama (ya da taslağın boşalttığı alan) değişirse sesli onay kapanır.
    const auto t = taslak();
    // A draft without a description counts as an empty one, so typing anything into the field it
    // left empty is a change.
    if (t && aciklama_ != t->aciklama.value_or(QString())) yardimci_->degisiklik();
    bildir();
}

// Marks the draft as altered once its amount no longer matches. The comparison is on text, so
// another spelling of the same amount counts as a change too.
void TahsilatEkraniDurumu::formDegisti() {
    const auto t = taslak();
    if (t && !yardimci_->kullaniciDegistirdi() && tutarMetni_ != taslakTutari(*t)) {
        yardimci_->degisiklik();
    }
}

void TahsilatEkraniDurumu::hesapSec(std::int64_t id) {
    const auto t = taslak();
    // With two or more candidates, picking one answers the draft's question and is no change.
    // Otherwise the pick is compared with the effective account, which must happen before hesapId_
    // is overwritten: if the form shows 5, choosing 5 changes nothing and choosing 8 marks the
    // draft.
    if (t && t->hesapAdaylari.size() <= 1 && std::optional(id) != gecerliHesap(hesaplar())) {
        yardimci_->degisiklik();
    }
    hesapId_ = id;
    hesapSecildi_ = true;
    hataMetni_.reset();
    bildir();
}

void TahsilatEkraniDurumu::cariSec(const std::optional<CariSecimi>& cari) {
    // Taslağın koyduğu cari değişirse sesli onay kapanır; adaylardan seçim değişiklik değildir.
    const auto t = taslak();
    if (t && t->cari && cari != secilenCari_) yardimci_->degisiklik();
    secilenCari_ = cari;
    hataMetni_.reset();
    bildir();
}

void TahsilatEkraniDurumu::kanaldan() {
    yardimci_->dene();
}

// Works in two passes. A draft the helper does not hold yet is handed to it and nothing else
// happens; the fields are filled only when the call comes with the helper's current draft, as
// through the callback set up in TahsilatEkrani.
void TahsilatEkraniDurumu::taslakUygula(const std::shared_ptr<const TahsilatTaslagi>& t) {
    if (yardimci_->taslak() != t) {
        yardimci_->ver(t);
        return;
    }
    tahsilatMi_ = t->tahsilat;
    // Fields are assigned directly instead of through the setters, because those could mark the
    // draft as altered by the user while it is still being applied.
    tutarMetni_ = taslakTutari(*t);
    aciklama_ = t->aciklama.value_or(QString());
    secilenCari_ = t->cari;
    // The cari picker receives its selection only when it is built, so a selection set from code
    // needs a new generation to make guncelle() rebuild it.
    ++cariSurumu_;
    hesapId_ = t->hesapId;
    // If the draft names no account, the form falls back to the default or waits for a choice
    // among the candidates, as gecerliHesap() decides.
    hesapSecildi_ = t->hesapId.has_value();
    hataMetni_.reset();
    // Yeni bir giriş: önceki kaydın onayı kalkar (taslak şeritle kaydedilir).
    akis_->onayiKaldir();
    bildir();
}

void TahsilatEkraniDurumu::taslakKapat() {
    yardimci_->kapat();
}

// Approves the draft by running kaydet() with onaylaniyor_ raised, which is what lets it past the
// guard for open drafts. The flag has to drop on failure as well, or a later Enter would save a
// draft without approval; hence the exception is held, the flag cleared, and the exception
// rethrown.
QCoro::Task<bool> TahsilatEkraniDurumu::taslakOnayla() {
    QPointer<TahsilatEkraniDurumu> self(this);
    onaylaniyor_ = true;
    bool sonuc = false;
    std::exception_ptr hataVar;
    try {
        auto k = kaydet();
        sonuc = co_await k;
    } catch (...) {
        hataVar = std::current_exception();
    }
    // The state object may have been destroyed while the write was awaited, so members are touched
    // only through the QPointer.
    if (self) onaylaniyor_ = false;
    if (hataVar) std::rethrow_exception(hataVar);
    co_return sonuc;
}

// Drops the draft and the values entered with it. The transaction type is kept, and clearing
// hesapSecildi_ brings the default account back.
void TahsilatEkraniDurumu::vazgec() {
    taslakKapat();
    tutarMetni_.clear();
    aciklama_.clear();
    secilenCari_.reset();
    ++cariSurumu_;
    hesapId_.reset();
    hesapSecildi_ = false;
    hataMetni_.reset();
    bildir();
    duyur(ekran_, TaslakYardimcisi::kTaslakBirakildi);
}

void TahsilatEkraniDurumu::hata(const QString& metin) {
    hataMetni_ = metin;
    // Bir seferde tek ileti: ret düğmenin yanında, alanların iletileri kalkar.
    akis_->iletileriTemizle();
    akis_->onayiKaldir();
    bildir();
    duyur(ekran_, metin);
}

// Keeps a single message visible: a refusal placed beside its field clears the error line, while
// one without a field goes through hata(), which clears the field messages.
void TahsilatEkraniDurumu::retGoster(const YazmaSonucu& sonuc) {
    // Bir alana ait ret (anahtarıyla) o alanın yanında, görünür yerde; öteki çubukta.
    if (akis_->reddiAlanaKoy(sonuc)) {
        hataMetni_.reset();
        bildir();
        return;
    }
    hata(sonuc.mesaj.value_or(kKayitYazilamadi));
}

// Validates, writes and then empties the form. The result is true only if the write succeeded; a
// blocked call, a validation message and a refusal all give false.
QCoro::Task<bool> TahsilatEkraniDurumu::kaydet() {
    // Allows one write at a time. With a draft open, Enter and the save button do nothing here,
    // because only taslakOnayla() raises onaylaniyor_.
    if (kaydediliyor_ || (taslak() && !onaylaniyor_)) co_return false;
    // Az önce kaydedilip boşalan form doğrulanmaz: çift tıkın ikincisi, ikinci Enter.
    if (!akis_->kaydetmeyeHazir()) co_return false;
    const auto hesap = gecerliHesap(hesaplar());

    // İlk eksik alan, iletisi yanında.
    std::optional<std::pair<QString, QString>> eksik;
    // Checks run in the order amount, cari, account and stop at the first problem. If the amount
    // is rejected and no cari is chosen, only the amount message appears.
    if (const auto t = tutarHatasi(tutarMetni_)) {
        eksik = {kAlanTutar, *t};
    } else if (!secilenCari_) {
        eksik = {kAlanCari, kCariSecin};
    } else if (!hesap) {
        eksik = {kAlanHesap, kHesapSecin};
    }
    if (eksik) {
        hataMetni_.reset();
        akis_->ileti(eksik->first, eksik->second);
        bildir();
        co_return false;
    }

    // Set before the first suspension point, so a second call arriving during the write is turned
    // away by the guard at the top.
    kaydediliyor_ = true;
    hataMetni_.reset();
    akis_->iletileriTemizle();
    bildir();

    // The dereference relies on tutarHatasi() having accepted this same text above; keep the check
    // ahead of it.
    const Dec tutar(*girisTutari(tutarMetni_));
    OdemeGirdisi g;
    g.tahsilat = tahsilatMi_;
    g.tutar = Dec::money(tutar);
    g.hesapId = *hesap;
    // Gönderilmemiş hızlı cari yalnız istemci kimliğiyle gider.
    g.cariId = secilenCari_->id;
    if (!secilenCari_->id) g.cariClientUuid = secilenCari_->istemciId;
    g.aciklama = aciklama_;
    g.sesKaydi = yardimci_->sesKaydi();
    // Copied because the user can switch the type while the write is pending, and the confirmation
    // must describe what was actually saved.
    const bool tahsilat = tahsilatMi_;

    const auto kok = kurulum();
    QPointer<TahsilatEkraniDurumu> self(this);
    EkranBekcisi bekci(ekran_);
    // The callable owns copies of the setup pointer and the input, so it does not depend on this
    // object or on later edits to the form. A missing service is thrown inside it, where
    // korumaliYaz meets the error.
    auto yazma = korumaliYaz([kok, g]() -> QCoro::Task<YazmaSonucu> {
        const auto hizmet = kok ? kok->kesintiServisi() : nullptr;
        if (!hizmet) throw DurumHatasi(QStringLiteral("Yazma hizmeti yok."));
        return hizmet->tahsilatKaydet(g);
    });
    const YazmaSonucu sonuc = co_await yazma;
    // Order matters after the await: first check that this object still exists, then release the
    // save lock, then check the screen. If either is gone, the write's real outcome is still
    // returned but nothing is shown.
    if (!self) co_return sonuc.ok;
    kaydediliyor_ = false;
    if (bekci.gitti()) co_return sonuc.ok;
    if (!sonuc.ok) {
        retGoster(sonuc);
        co_return false;
    }
    const QString metin = (tahsilat ? QStringLiteral("Tahsilat") : QStringLiteral("Ödeme")) +
                          QStringLiteral(" kaydedildi. ") +
                          buyukBas(tutarOkunusVeyaGosterim(tutar)) + u'.';
    // Closes the draft and clears the amount, description and cari. The type and chosen account
    // stay, so a series of similar entries needs less input.
    yardimci_->kapat();
    tutarMetni_.clear();
    aciklama_.clear();
    secilenCari_.reset();
    ++cariSurumu_;
    // Onay, kullanıcı bir şey değiştirene dek; o arada gelen basış yok sayılır.
    akis_->kaydedildi(metin);
    bildir();
    duyur(ekran_, metin);
    co_return true;
}

// --- TahsilatEkrani ------------------------------------------------------------------------

TahsilatEkrani::TahsilatEkrani(QWidget* ust, TahsilatEkraniAyari ayar)
    : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("tahsilat"));
    setProperty("sayfa", true);
    setAttribute(Qt::WA_StyledBackground);
    // The helper has to exist before durum_, whose constructor takes it, yet its callback uses
    // durum_. The callback must therefore not run until durum_ is assigned below.
    yardimci_ = TaslakYardimcisi::kur<TahsilatTaslagi>(
        this, [this](const std::shared_ptr<const TahsilatTaslagi>& t) { durum_->taslakUygula(t); },
        ayar_.taslak);
    durum_ = new TahsilatEkraniDurumu(this, yardimci_);
    if (!ayar_.hizliCariAc) {
        ayar_.hizliCariAc = [](QWidget* b) { return hizliCariFormuAc(b); };
    }

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    auto* kaydirma = kaydirmaAlani();
    kaydirma->setFocusPolicy(Qt::NoFocus);
    kok->addWidget(kaydirma, 1);

    auto* form = new QWidget;
    govde_ = new QVBoxLayout(form);
    govde_->setContentsMargins(0, 16, 0, 24);
    govde_->setSpacing(12);

    auto* baslik = new QLabel(QStringLiteral("Tahsilat ve ödeme"));
    baslik->setTextFormat(Qt::PlainText);
    baslik->setWordWrap(true);
    baslikYap(baslik, 1);
    govde_->addWidget(baslik);

    auto* turBasligi = new QLabel(QStringLiteral("İşlem türü"));
    turBasligi->setTextFormat(Qt::PlainText);
    baslikYap(turBasligi, 3);
    govde_->addWidget(turBasligi);
    auto* turler = new QHBoxLayout;
    turler->setSpacing(8);
    tahsilat_ = new Secenek(
        {QStringLiteral("Tahsilat"), std::nullopt, true, [this] { durum_->turSec(true); }, false});
    tahsilat_->setObjectName(QStringLiteral("tur-tahsilat"));
    odeme_ = new Secenek(
        {QStringLiteral("Ödeme"), std::nullopt, false, [this] { durum_->turSec(false); }, false});
    odeme_->setObjectName(QStringLiteral("tur-odeme"));
    turler->addWidget(tahsilat_);
    turler->addWidget(odeme_);
    turler->addStretch(1);
    govde_->addLayout(turler);

    cariKutusu_ = new QWidget;
    auto* ck = new QVBoxLayout(cariKutusu_);
    ck->setContentsMargins(0, 0, 0, 0);
    ck->setSpacing(4);
    // Fixed slot for the picker, which guncelle() replaces from time to time. The surrounding box
    // and the message label stay the same objects.
    cariYeri_ = new QVBoxLayout;
    cariYeri_->setContentsMargins(0, 0, 0, 0);
    ck->addLayout(cariYeri_);
    cariIletisi_ = new AlanIletisi;
    ck->addWidget(cariIletisi_);
    govde_->addWidget(cariKutusu_);

    TutarAlani::Ayar ta;
    ta.etiket = QStringLiteral("Tutar");
    ta.gonderince = [this](const QString&) { kaydetBaslat(); };
    tutar_ = new TutarAlani(ta);
    tutar_->setObjectName(QStringLiteral("tahsilat-tutar"));
    govde_->addWidget(tutar_);

    hesap_ = new QComboBox;
    hesap_->setPlaceholderText(QStringLiteral("Hesap seçin"));
    hesap_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width follows this length instead of the longest account
    // name, so long names do not stretch the form; guncelle() puts the full name in a tooltip.
    hesap_->setMinimumContentsLength(8);
    hesapAlani_ = new EtiketliAlan(QStringLiteral("Hesap"), hesap_);
    govde_->addWidget(hesapAlani_);

    kartUyarisi_ = new QLabel(TahsilatEkraniDurumu::kKartUyarisi);
    kartUyarisi_->setObjectName(QStringLiteral("kart-uyarisi"));
    kartUyarisi_->setTextFormat(Qt::PlainText);
    kartUyarisi_->setWordWrap(true);
    govde_->addWidget(kartUyarisi_);

    aciklama_ = new QLineEdit;
    aciklama_->setObjectName(QStringLiteral("tahsilat-aciklama"));
    govde_->addWidget(new EtiketliAlan(QStringLiteral("Açıklama"), aciklama_));
    govde_->addStretch(1);
    // Formun her alanında Enter kaydeder (boş açıklama ve kapalı açılır kutu dahil).
    enterleKaydet(form, [this] { kaydetBaslat(); });

    auto* sutun = new QWidget;
    sutun->setProperty("sayfa", true);
    auto* sl = new QVBoxLayout(sutun);
    sl->setContentsMargins(16, 0, 16, 0);
    auto* govde = new FormGovdesi(form);
    govde->setObjectName(QStringLiteral("ekran-tahsilat"));
    sl->addWidget(govde);
    kaydirma->setWidget(sutun);

    // Kaydet düğmesi, tutar ve formun ret ve onay satırları kaydırılmayan çubukta: formun boyu ne
    // olursa olsun düğmenin yanında görünür.
    kaydet_ = new KaydetDugmesi({QStringLiteral("Tahsilatı kaydet"), [this] { kaydetBaslat(); }});
    kaydet_->setObjectName(QStringLiteral("tahsilat-kaydet"));
    cubuk_ = new KaydetCubugu(QStringLiteral("tahsilat"), kaydet_);
    tutarRakami_ = cubuk_->rakamEkle(QStringLiteral("tahsilat-tutar-rakami"));
    kok->addWidget(cubuk_);

    // Tells the flow which widget belongs to each validation key. The cari entry uses lambdas
    // because cari_ is still null here and is replaced later; a stored pointer would go stale.
    FormAkisi* akis = durum_->akis();
    akis->alanBagla(TahsilatEkraniDurumu::kAlanTutar, tutar_->alan(), tutar_);
    akis->alanBagla(
        TahsilatEkraniDurumu::kAlanCari, [this] { return static_cast<QWidget*>(cari_); },
        [this] { return cariKutusu_; });
    akis->alanBagla(TahsilatEkraniDurumu::kAlanHesap, hesap_, hesapAlani_);
    connect(tutar_->alan(), &QLineEdit::textChanged, this,
            korumali("tahsilat tutarı", [this](const QString& m) { durum_->setTutarMetni(m); }));
    connect(aciklama_, &QLineEdit::textChanged, this,
            korumali("tahsilat açıklaması", [this](const QString& m) { durum_->setAciklama(m); }));
    // activated fires for user choices only, not for index changes made by guncelle(). It also
    // fires when the shown item is picked again, which turns a default account into an explicit
    // choice.
    connect(hesap_, &QComboBox::activated, this, korumali("tahsilat hesabı", [this](int i) {
                const QVariant v = hesap_->itemData(i);
                if (v.isValid()) durum_->hesapSec(v.toLongLong());
            }));

    yenileyici_ = new Yenileyici(this, [this] { guncelle(); });
    yenileyici_->izle(static_cast<Gozlenebilir*>(durum_));
    yenileyici_->izle(static_cast<Gozlenebilir*>(durum_->akis()));
    // Draws the form once without waiting for a notification. cariKusagi_ starts at -1 and the
    // state's generation at 0, so this call also builds the first picker.
    guncelle();
}

void TahsilatEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    koru("tahsilat ekranı", [this] {
        // Hesaplar kurulum kapsamının kökünden: kapsam bulununca ve kökü
        // değişince form yeniden okunur.
        KurulumKapsami* k = KurulumKapsami::maybeOf(this);
        // Rewires only when the scope differs from the last one seen, so showing the screen
        // repeatedly adds no duplicate connections. kapsam_ is a QPointer and turns null if the
        // old scope is destroyed.
        if (k != kapsam_.data()) {
            if (kapsam_) disconnect(kapsam_, nullptr, yenileyici_, nullptr);
            kapsam_ = k;
            if (k) {
                connect(k, &KurulumKapsami::degisti, yenileyici_,
                        korumali("tahsilat kapsamı", [this] { yenileyici_->iste(); }));
            }
            guncelle();
        }
    });
}

// Shared entry for Enter and the save button. It needs no checks of its own, as kaydet() turns
// away repeated or disallowed calls.
void TahsilatEkrani::kaydetBaslat() {
    korumaliBaslat("tahsilat kaydı", durum_->kaydet());
}

// Redraws the whole form from the state and can run at any time.
void TahsilatEkrani::guncelle() {
    const TahsilatEkraniDurumu& d = *durum_;
    tahsilat_->setSecili(d.tahsilatMi());
    odeme_->setSecili(!d.tahsilatMi());
    // Text is written only when it differs, because setting it again would move the cursor while
    // the user is typing.
    if (tutar_->metin() != d.tutarMetni()) tutar_->setMetin(d.tutarMetni());
    if (aciklama_->text() != d.aciklama()) aciklama_->setText(d.aciklama());

    const auto hesaplar = d.hesaplar();
    const auto gecerli = d.gecerliHesap(hesaplar);
    {
        // The list is refilled on each redraw, and the blocker mutes the index signals that
        // clearing and refilling would emit.
        const QSignalBlocker b(hesap_);
        hesap_->clear();
        for (const HesapOzeti& h : hesaplar) {
            hesap_->addItem(h.ad, QVariant::fromValue<qlonglong>(h.id));
            hesap_->setItemData(hesap_->count() - 1, h.ad, Qt::ToolTipRole);
            if (gecerli == h.id) hesap_->setCurrentIndex(hesap_->count() - 1);
        }
        // Index -1 shows the placeholder, so no account looks chosen while the draft's candidates
        // are still open.
        if (!gecerli) hesap_->setCurrentIndex(-1);
        hesap_->setObjectName(
            QStringLiteral("hesap-%1").arg(gecerli ? QString::number(*gecerli) : QString()));
    }
    kartUyarisi_->setVisible(d.kartUyarisi(hesaplar));

    // Seçici kuşağı değişince baştan kurulur; adaylar yalnız taslaktan.
    std::vector<CariOzeti> adaylar;
    if (const auto t = d.taslak()) adaylar = t->cariAdaylari;
    // Applying a draft, abandoning it or saving raises the generation and rebuilds the picker. A
    // choice made in the picker does not, so it is not replaced from inside its own callback; then
    // only the candidates are refreshed.
    if (cariKusagi_ != d.cariSurumu()) {
        cariKusagi_ = d.cariSurumu();
        if (cari_) kaldirVeSil(cari_);
        CariSecici::Ayar ca;
        ca.hizliCariAc = ayar_.hizliCariAc;
        ca.degisince = [this](const std::optional<CariSecimi>& c) { durum_->cariSec(c); };
        ca.secim = d.secilenCari();
        ca.baslik = QStringLiteral("Cari");
        ca.adaylar = adaylar;
        cari_ = new CariSecici(ca);
        cari_->setObjectName(QStringLiteral("cari-%1").arg(cariKusagi_));
        cariYeri_->addWidget(cari_);
        // The label outlives the picker and has to be pointed at the new one.
        cariIletisi_->setAlan(cari_);
    } else if (cari_) {
        cari_->setAdaylar(adaylar);
    }

    // Doğrulama iletileri alanlarının altında; ret ve onay düğmenin yanında.
    const FormAkisi& akis = *d.akis();
    tutar_->setIleti(akis.iletisi(TahsilatEkraniDurumu::kAlanTutar));
    cariIletisi_->iletiGoster(akis.iletisi(TahsilatEkraniDurumu::kAlanCari));
    hesapAlani_->ileti()->iletiGoster(akis.iletisi(TahsilatEkraniDurumu::kAlanHesap));
    cubuk_->satirlar(d.hataMetni(), d.basariMetni());
    KaydetCubugu::tutarRakami(tutarRakami_, d.tutarMetni());
    // With a draft open the approval strip takes over saving, so the plain button is hidden.
    cubuk_->setDugmeGorunur(!d.taslak());
    kaydet_->dugme()->setEtiket(d.tahsilatMi() ? QStringLiteral("Tahsilatı kaydet")
                                               : QStringLiteral("Ödemeyi kaydet"));
    // The button loses its action during a write. Enter can still reach kaydet(), where
    // kaydediliyor_ stops it.
    kaydet_->setBasinca(d.kaydediliyor() ? std::function<void()>() : [this] { kaydetBaslat(); });
    seridiKur(hesaplar);
    sekmeSirasiniKur();
}

// Called at the end of guncelle(), after the picker may have been replaced and the strip inserted,
// so that the order covers the widgets now in the layout.
void TahsilatEkrani::sekmeSirasiniKur() {
    sekmeSirasiYerlesimle(govde_);
}

// Brings the approval strip in line with the current draft; without one, the helper gets empty
// settings.
void TahsilatEkrani::seridiKur(const std::vector<HesapOzeti>& hesaplar) {
    if (!durum_->taslak()) {
        yardimci_->seridiGuncelle({}, {});
        return;
    }
    OnaySeridiAyari a;
    a.ozet = durum_->ozet(hesaplar, durum_->gecerliHesap(hesaplar));
    a.sesliOnayKapali = durum_->sesliOnayKapali();
    a.secimGerekli = durum_->secimGerekli();
    a.onayla = [this]() { return durum_->taslakOnayla(); };
    a.vazgec = [this] { durum_->vazgec(); };
    // Lists what the user must still choose, under the same two conditions as secimGerekli(). For
    // a missing cari, the last value is true only if the draft offers no candidates; with three
    // candidates it is false.
    std::vector<TaslakSecimi> secimler;
    // Aday listesi kendi yönergesini gösterir ("birini seçin"): işaret yalnız biçim ve açıklama.
    if (!durum_->secilenCari())
        secimler.push_back(
            {QStringLiteral("Cari"), cariIletisi_, durum_->taslak()->cariAdaylari.empty()});
    if (durum_->hesapAdayiBekleniyor())
        secimler.push_back({QStringLiteral("Hesap"), hesapAlani_->ileti()});
    auto* serit = yardimci_->seridiGuncelle(
        a,
        [this](OnaySeridi* s) {
            // Index 0 is the page heading, so the strip goes directly below it, above the type
            // options.
            govde_->insertWidget(1, s);
            cubuk_->seritKoy(s);
        },
        secimler);
    // The helper may return no strip, hence the check. The name carries the draft number, which
    // tells strips of successive drafts apart.
    if (serit) serit->setObjectName(QStringLiteral("onay-%1").arg(durum_->taslakSurumu()));
}

}  // namespace lorbek
