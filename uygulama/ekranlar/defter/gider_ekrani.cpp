/*
 * An expense entry form in two halves: GiderEkraniDurumu holds the entered values and the saving
 * rules, and GiderEkrani draws them. Widget signals call the state's setters, which notify through
 * bildir(); the refresher watching the state then runs guncelle(), which writes the state back
 * into the widgets. A draft can fill the form through taslakUygula(), and while it is held only
 * the approval strip can save, by way of taslakOnayla(). kaydet() validates, stores the optional
 * receipt file, then writes the expense. Its coroutines may outlive the screen, so they check for
 * that before touching members again.
 */
#include "ekranlar/defter/gider_ekrani.h"

#include <QComboBox>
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
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/korumali_yazma.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/okuma_degerleri.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"
#include "ses/okunus.h"
#include "veri/ek_deposu.h"

namespace lorbek {

namespace {

// Uzun adlar kutuyu genişletmez; kutu ve listesi adı üç noktayla keser.
QComboBox* giderAcilirKutu(const QString& ipucu) {
    auto* k = new QComboBox;
    k->setPlaceholderText(ipucu);
    // The width hint comes from the eight-character minimum below and not from the longest item,
    // so refilling the list in guncelle() does not resize the form.
    k->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    k->setMinimumContentsLength(8);
    return k;
}

// Compares exactly and case-sensitively against the bare extension: "pdf" passes, while "PDF" and
// ".pdf" do not.
bool giderUzantisiGecerli(const QString& uzanti) {
    static const QStringList kUzantilar = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("png"), QStringLiteral("pdf")};
    return kUzantilar.contains(uzanti);
}

}  // namespace

const QString GiderEkraniDurumu::kKategoriSecin = QStringLiteral("Kategori seçin.");
const QString GiderEkraniDurumu::kKategoriYok = QStringLiteral(
    "Gider kategorisi yok. Kategorileri web panelinden ekleyin; eşitlenince burada listelenir.");
const QString GiderEkraniDurumu::kHesapSecin = QStringLiteral("Hesap seçin.");
const QString GiderEkraniDurumu::kDosyaBuyuk = QStringLiteral("Dosya en çok 10 MB olabilir.");
const QString GiderEkraniDurumu::kDosyaTuru =
    QStringLiteral("Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir.");
const QString GiderEkraniDurumu::kCariGonderilmedi = QStringLiteral(
    "Bu cari henüz gönderilmedi. Gönderildikten sonra yeniden seçin ya da carisiz "
    "kaydedin.");

// --- GiderEkraniDurumu ---------------------------------------------------------------------

GiderEkraniDurumu::GiderEkraniDurumu(QWidget* ekran, TaslakYardimcisi* yardimci)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      yardimci_(yardimci),
      akis_(new FormAkisi(ekran, this, [this] { return degerler(); })) {
    // Taslağın gelişi, bırakılışı ve kullanıcı değişikliği bayrağı formu da yeniler.
    yardimci_->dinle(this, [this] { bildir(); });
}

// A text snapshot of the form, handed to FormAkisi as a callback in the constructor. A missing
// value becomes an empty string, so choosing something and clearing it again gives the same
// snapshot as before.
FormAkisi::Degerler GiderEkraniDurumu::degerler() const {
    const auto kimlik = [](const std::optional<std::int64_t>& id) {
        return id ? QString::number(*id) : QString();
    };
    // A customer without a server id is identified by its client id, and by its name when that is
    // missing too, so an unsent customer still differs from "none chosen".
    QString cari;
    if (secilenCari_) {
        cari = secilenCari_->id ? QString::number(*secilenCari_->id)
                                : secilenCari_->istemciId.value_or(secilenCari_->ad);
    }
    // The account entry is the effective account and not hesapId_, so a default that applies
    // without a click is included. The attachment is reduced to extension and size: a 2048-byte
    // pdf becomes "pdf:2048".
    return {{kAlanTutar, tutarMetni_},
            {kAlanKategori, kimlik(kategoriId_)},
            {kAlanHesap, kimlik(gecerliHesap(hesaplar()))},
            {kAlanCari, cari},
            {QStringLiteral("aciklama"), aciklama_},
            {kAlanEk, ekDosyasi_
                          ? ekDosyasi_->uzanti + u':' + QString::number(ekDosyasi_->baytlar.size())
                          : QString()}};
}

std::shared_ptr<const GiderTaslagi> GiderEkraniDurumu::taslak() const {
    return yardimci_->taslagi<GiderTaslagi>();
}

// Looked up from the widget on every call and not cached, so a screen that gains its scope later
// is served without extra steps. The result is null while there is no scope, and callers have to
// check it.
std::shared_ptr<KesintiKurulumu> GiderEkraniDurumu::kurulum() const {
    const KurulumKapsami* k = KurulumKapsami::maybeOf(ekran_);
    return k ? k->kurulum() : nullptr;
}

// An empty list stands for no setup, no read model or a value of the wrong type; the last is also
// reported. Other exceptions pass through to the caller.
std::vector<HesapOzeti> GiderEkraniDurumu::hesaplar() const {
    const auto k = kurulum();
    if (!k || !k->okuma()) return {};
    try {
        return k->okuma()->hesaplar();
    } catch (const DegerTuruHatasi&) {
        korumaRaporu("gider hesapları", std::current_exception());
        return {};
    }
}

// Follows the same rules as hesaplar(): empty when nothing can be read, and only DegerTuruHatasi
// is absorbed.
std::vector<KategoriOzeti> GiderEkraniDurumu::kategoriler() const {
    const auto k = kurulum();
    if (!k || !k->okuma()) return {};
    try {
        return k->okuma()->kategoriler();
    } catch (const DegerTuruHatasi&) {
        korumaRaporu("gider kategorileri", std::current_exception());
        return {};
    }
}

// The first cash account in list order wins, otherwise the first account. With 5 (not cash), 7
// (cash) and 9 (cash) the result is 7; with no cash account it would be 5.
std::optional<std::int64_t> GiderEkraniDurumu::varsayilanHesap(
    const std::vector<HesapOzeti>& hesaplar) {
    if (hesaplar.empty()) return std::nullopt;
    for (const HesapOzeti& h : hesaplar) {
        if (h.tur == QStringLiteral("cash")) return h.id;
    }
    return hesaplar.front().id;
}

// The order of the tests matters: an explicit choice comes first, then a draft with several
// candidates blocks the default, and only then does the default apply. Swapping the last two would
// silently pick an account the draft left open.
std::optional<std::int64_t> GiderEkraniDurumu::gecerliHesap(
    const std::vector<HesapOzeti>& hesaplar) const {
    if (hesapSecildi_) return hesapId_;
    if (hesapAdayiBekleniyor()) return std::nullopt;
    return varsayilanHesap(hesaplar);
}

// Two or more candidates mean the user has to decide. With one candidate or none this is false,
// and gecerliHesap() goes on to the default. Once hesapSec() has run it is false as well.
bool GiderEkraniDurumu::hesapAdayiBekleniyor() const {
    const auto t = taslak();
    return !hesapSecildi_ && t && t->hesapAdaylari.size() >= 2;
}

QString GiderEkraniDurumu::taslakTutari(const GiderTaslagi& taslak) {
    return taslakTutarMetni(taslak.tutar);
}

// Builds the summary shown on the approval strip from lists the caller has already read. An empty
// optional never equals an id, so an unchosen category keeps the plain "gider" heading and an
// unchosen account leaves sonAd unset. A category named "Kira" gives "Kira gideri".
OnayOzeti GiderEkraniDurumu::ozet(const std::vector<HesapOzeti>& hesaplar,
                                  const std::vector<KategoriOzeti>& kategoriler,
                                  std::optional<std::int64_t> gecerli) const {
    OnayOzeti o;
    o.baslik = QStringLiteral("gider");
    for (const KategoriOzeti& k : kategoriler) {
        if (kategoriId_ == k.id) o.baslik = k.ad + QStringLiteral(" gideri");
    }
    if (secilenCari_) o.onAd = secilenCari_->ad;
    for (const HesapOzeti& h : hesaplar) {
        if (gecerli == h.id) o.sonAd = h.ad;
    }
    // Sınırı aşan tutar özetlenmez (okunamaz); alan onu reddeder, şerit düğme ister.
    if (const auto t = girisTutari(tutarMetni_); t && okunabilirTutar(Dec(*t))) o.tutar = Dec(*t);
    const auto t = taslak();
    // This mark comes from the draft alone. sesliOnayKapali() is a separate question that also
    // takes the current amount into account.
    o.sesliOnayKapaliIsareti = t && t->sesliOnayKapali;
    return o;
}

bool GiderEkraniDurumu::sesliOnayKapali() const {
    return yardimci_->sesliOnayKapali(girisTutari(tutarMetni_));
}

// Must stay in step with seridiKur(), which lists these same two conditions as the choices still
// to be made.
bool GiderEkraniDurumu::secimGerekli() const {
    return !kategoriId_ || hesapAdayiBekleniyor();
}

// The equality test ends the loop with guncelle(): writing the text into the widget fires
// textChanged, which comes back here with the same text and stops before another notification.
void GiderEkraniDurumu::setTutarMetni(const QString& metin) {
    if (metin == tutarMetni_) return;
    tutarMetni_ = metin;
    formDegisti();
    bildir();
}

// Does not go through formDegisti(): editing the description leaves the draft marked as unchanged,
// and ozet() does not carry the description either.
void GiderEkraniDurumu::setAciklama(const QString& metin) {
    if (metin == aciklama_) return;
    aciklama_ = metin;
    bildir();
}

// Marks the draft as changed by the user once the amount text differs from the draft's own.
// Filling the form with that very amount therefore does not count as an edit, and typing the old
// amount back does not lift the mark here.
void GiderEkraniDurumu::formDegisti() {
    const auto t = taslak();
    if (t && !yardimci_->kullaniciDegistirdi() && tutarMetni_ != taslakTutari(*t)) {
        yardimci_->degisiklik();
    }
}

// Only replacing a category the draft had brought counts as a change. If the draft came with 3,
// picking 4 marks it; if it came without one, picking 4 just completes it. The test has to run
// before kategoriId_ is overwritten.
void GiderEkraniDurumu::kategoriSec(std::optional<std::int64_t> id) {
    const auto t = taslak();
    if (t && t->kategoriId && id != kategoriId_) yardimci_->degisiklik();
    kategoriId_ = id;
    hataMetni_.reset();
    bildir();
}

// With two or more candidates, picking an account is the answer the draft waits for, so it is not
// marked as a change. Otherwise the new id is compared with the effective account: if the default
// 7 applies, picking 7 changes nothing and picking 9 marks the draft. This must come before the
// fields are set, because gecerliHesap() reads them.
void GiderEkraniDurumu::hesapSec(std::int64_t id) {
    const auto t = taslak();
    if (t && t->hesapAdaylari.size() <= 1 && std::optional(id) != gecerliHesap(hesaplar())) {
        yardimci_->degisiklik();
    }
    hesapId_ = id;
    hesapSecildi_ = true;
    hataMetni_.reset();
    bildir();
}

void GiderEkraniDurumu::cariSec(const std::optional<CariSecimi>& cari) {
    // Taslağın koyduğu cari değişirse özetteki ad okunmamış olur: sesli onay kapanır.
    const auto t = taslak();
    // Compared before the assignment below, since afterwards the two would always be equal. Adding
    // a customer to a draft that had none is not marked.
    if (t && t->cari && cari != secilenCari_) yardimci_->degisiklik();
    secilenCari_ = cari;
    hataMetni_.reset();
    bildir();
}

// A picked file reaches the depot only in kaydet(), so dropping it here needs no deletion there.
void GiderEkraniDurumu::ekKaldir() {
    ekDosyasi_.reset();
    bildir();
}

void GiderEkraniDurumu::kanaldan() {
    yardimci_->dene();
}

// Works in two passes: a draft the helper does not hold yet is only handed over, and the fields
// are filled on a call where the helper already holds this same object. The pointer must not be
// null, as the filling reads through it.
void GiderEkraniDurumu::taslakUygula(const std::shared_ptr<const GiderTaslagi>& t) {
    // Yardımcı taslağı önce kendine alır: tutar dinleyicisi taslağın kendi tutarını görür.
    if (yardimci_->taslak() != t) {
        yardimci_->ver(t);
        return;
    }
    // The draft replaces the whole entry and is not merged with it: a description or attachment
    // from before is dropped, and fields the draft lacks become empty.
    tutarMetni_ = taslakTutari(*t);
    aciklama_.clear();
    kategoriId_ = t->kategoriId;
    hesapId_ = t->hesapId;
    // Without an account in the draft this stays false, so the candidate and default rules of
    // gecerliHesap() decide.
    hesapSecildi_ = t->hesapId.has_value();
    secilenCari_ = t->cari;
    // Raising the counter makes guncelle() build a new customer selector, which receives its
    // selection when it is created. Setting secilenCari_ alone would leave the old selector
    // showing the old name.
    ++cariSurumu_;
    ekDosyasi_.reset();
    hataMetni_.reset();
    // Yeni bir giriş: önceki kaydın onayı kalkar (taslak şeritle kaydedilir).
    akis_->onayiKaldir();
    bildir();
}

void GiderEkraniDurumu::taslakKapat() {
    yardimci_->kapat();
}

// The approval path for drafts. onaylaniyor_ has to be up before kaydet() is called, because a
// QCoro task runs at once up to its first wait and the guard at its top reads the flag.
QCoro::Task<bool> GiderEkraniDurumu::taslakOnayla() {
    QPointer<GiderEkraniDurumu> self(this);
    onaylaniyor_ = true;
    bool sonuc = false;
    std::exception_ptr hataVar;
    try {
        auto k = kaydet();
        sonuc = co_await k;
    } catch (...) {
        hataVar = std::current_exception();
    }
    // The flag is lowered on failure too, which is why the exception is held and rethrown only
    // afterwards; a flag left up would let the Enter key save a later draft. After the wait this
    // object may be gone, hence the test.
    if (self) onaylaniyor_ = false;
    if (hataVar) std::rethrow_exception(hataVar);
    co_return sonuc;
}

// Empties the fields and announces that the draft was dropped. With hesapSecildi_ false again, the
// account returns to the default rule instead of keeping the draft's choice.
void GiderEkraniDurumu::vazgec() {
    taslakKapat();
    tutarMetni_.clear();
    aciklama_.clear();
    kategoriId_.reset();
    hesapId_.reset();
    hesapSecildi_ = false;
    secilenCari_.reset();
    ++cariSurumu_;
    hataMetni_.reset();
    bildir();
    duyur(ekran_, TaslakYardimcisi::kTaslakBirakildi);
}

void GiderEkraniDurumu::hata(const QString& metin) {
    hataMetni_ = metin;
    // Bir seferde tek ileti: ret düğmenin yanında, alanların iletileri kalkar.
    akis_->iletileriTemizle();
    akis_->onayiKaldir();
    bildir();
    duyur(ekran_, metin);
}

void GiderEkraniDurumu::retGoster(const YazmaSonucu& sonuc) {
    // Bir alana ait ret (anahtarıyla) o alanın yanında, görünür yerde; öteki çubukta.
    if (akis_->reddiAlanaKoy(sonuc)) {
        hataMetni_.reset();
        bildir();
        return;
    }
    // A refusal without a message of its own is shown with the general "could not be saved" text,
    // so the user is not left without a reply.
    hata(sonuc.mesaj.value_or(kKayitYazilamadi));
}

// Taking the picker as a shared pointer by value keeps it alive in the coroutine while the dialog
// is open. Only EkHatasi is turned into a message; other exceptions leave the task for its starter
// to handle.
QCoro::Task<> GiderEkraniDurumu::ekSec(std::shared_ptr<EkSecici> secici) {
    QPointer<GiderEkraniDurumu> self(this);
    EkranBekcisi bekci(ekran_);
    std::optional<EkDosyasi> dosya;
    std::optional<QString> ekHatasi;
    try {
        auto secim = secici->dosyaSec();
        dosya = co_await secim;
    } catch (const EkHatasi& h) {
        ekHatasi = h.mesaj();
    }
    if (!self || bekci.gitti()) co_return;
    // Dosyanın reddi "Dosya seç"in yanında.
    if (ekHatasi) {
        akis_->ileti(kAlanEk, *ekHatasi);
        co_return;
    }
    // No file was picked; an attachment chosen earlier stays as it is.
    if (!dosya) co_return;
    // A file of exactly the limit is accepted. Size is tested before type, so a file failing both
    // is reported as too large, and either refusal leaves an earlier attachment in place.
    if (dosya->baytlar.size() > EkDeposu::kEnBuyukBoyut) {
        akis_->ileti(kAlanEk, kDosyaBuyuk);
    } else if (!giderUzantisiGecerli(dosya->uzanti)) {
        akis_->ileti(kAlanEk, kDosyaTuru);
    } else {
        ekDosyasi_ = std::move(dosya);
        hataMetni_.reset();
        bildir();
    }
}

void GiderEkraniDurumu::ekiSil(const std::shared_ptr<EkDeposu>& depo, const QString& id) const {
    koru("gider eki silme", [&] { depo->sil(id); });
}

// Returns true only when the expense has been written, even if the screen closed meanwhile. A
// blocked start, a missing field, a failed attachment and a refused write all give false.
QCoro::Task<bool> GiderEkraniDurumu::kaydet() {
    // Taslak yalnız şeridin onayıyla kaydedilir (tutar alanındaki Enter da kaydetmez).
    if (kaydediliyor_ || (taslak() && !onaylaniyor_)) co_return false;
    // Az önce kaydedilip boşalan form doğrulanmaz: çift tıkın ikincisi, ikinci Enter.
    if (!akis_->kaydetmeyeHazir()) co_return false;
    const auto hesapListesi = hesaplar();
    // The effective account is resolved once and used for both the check and the write. An
    // untouched account box therefore saves to the default account; this is empty when there are
    // no accounts or a draft still waits for a choice among candidates.
    const std::optional<std::int64_t> hesap = gecerliHesap(hesapListesi);

    // İlk eksik alan, iletisi yanında.
    std::optional<std::pair<QString, QString>> eksik;
    // Checked in the order the fields stand on the form, and only the first problem is reported.
    // The dereferences further down rely on these tests having passed.
    if (const auto t = tutarHatasi(tutarMetni_)) {
        eksik = {kAlanTutar, *t};
    } else if (!kategoriId_) {
        eksik = {kAlanKategori, kKategoriSecin};
    } else if (!hesap) {
        eksik = {kAlanHesap, kHesapSecin};
    } else if (secilenCari_ && !secilenCari_->id) {
        // Gider olayı yalnız sunucu kimliği olan cariyi taşır; gönderilmemiş hızlı cari yazılmaz.
        eksik = {kAlanCari, kCariGonderilmedi};
    }
    if (eksik) {
        hataMetni_.reset();
        akis_->ileti(eksik->first, eksik->second);
        bildir();
        co_return false;
    }

    // Raised before the first wait so that a second press meets the guard at the top. The returns
    // below lower it again whenever this object still exists; a new early return has to do the
    // same.
    kaydediliyor_ = true;
    hataMetni_.reset();
    akis_->iletileriTemizle();
    bildir();

    const Dec tutar(*girisTutari(tutarMetni_));
    GiderGirdisi g;
    g.tutar = Dec::money(tutar);
    g.hesapId = *hesap;
    g.kategoriId = *kategoriId_;
    if (secilenCari_) g.cariId = secilenCari_->id;
    g.aciklama = aciklama_;
    g.sesKaydi = yardimci_->sesKaydi();

    // From here to the end of the write only local copies are used, since the object may be
    // destroyed during a wait. Copying the attachment also means that removing or replacing it
    // meanwhile does not affect the running save.
    const auto kok = kurulum();
    const std::shared_ptr<EkDeposu> depo = kok ? kok->ekDeposu() : nullptr;
    const std::optional<EkDosyasi> dosya = ekDosyasi_;
    QPointer<GiderEkraniDurumu> self(this);
    EkranBekcisi bekci(ekran_);

    // 1. Fiş dosyası şifreli depoya.
    std::optional<QString> ekRed;
    // The file goes first because the expense carries its id and hash.
    if (dosya) {
        try {
            // A chosen receipt with no depot to hold it stops the save instead of writing the
            // expense without it. The throw lands in the general handler below, which reports it
            // and shows the general text.
            if (!depo) throw DurumHatasi(QStringLiteral("Ek deposu yok."));
            auto saklama = depo->kaydet(dosya->baytlar, dosya->uzanti);
            g.ekClientUuid = co_await saklama;
            g.ekSha256 = EkDeposu::ozet(dosya->baytlar);
        } catch (const EkHatasi& h) {
            ekRed = h.mesaj();
        } catch (...) {
            korumaRaporu("gider eki", std::current_exception());
            ekRed = kKayitYazilamadi;
        }
    }
    // The expense has not been written yet, so the form and any draft are left as they are for
    // another try.
    if (ekRed) {
        if (!self) co_return false;
        kaydediliyor_ = false;
        if (bekci.gitti()) co_return false;
        akis_->ileti(kAlanEk, *ekRed);
        bildir();
        co_return false;
    }

    // 2. Olay. Yazmanın hatası formdan çıkmaz: ret gibi karşılanır.
    auto yazma = korumaliYaz([kok, g]() -> QCoro::Task<YazmaSonucu> {
        // The lambda holds copies and not this object, so the write does not depend on the form
        // staying open. A missing service is thrown and comes back as a failed result like other
        // write errors.
        const auto hizmet = kok ? kok->kesintiServisi() : nullptr;
        if (!hizmet) throw DurumHatasi(QStringLiteral("Yazma hizmeti yok."));
        return hizmet->giderKaydet(g);
    });
    const YazmaSonucu sonuc = co_await yazma;
    // Başarı dışındaki her sonuçta saklanan dosya gider (ekran kapanmış olsa da).
    if (!sonuc.ok && g.ekClientUuid && depo) {
        // Works on locals because the test for a destroyed object comes only after this clean-up.
        koru("gider eki silme", [&] { depo->sil(*g.ekClientUuid); });
    }
    if (!self) co_return sonuc.ok;
    // Lowered before the screen check: the state object can still exist when the screen is
    // reported gone.
    kaydediliyor_ = false;
    if (bekci.gitti()) co_return sonuc.ok;
    if (!sonuc.ok) {
        retGoster(sonuc);
        co_return false;
    }
    const QString metin =
        QStringLiteral("Gider kaydedildi. ") + buyukBas(tutarOkunusVeyaGosterim(tutar)) + u'.';
    // Category and account keep their values for the next expense, unlike in vazgec(); amount,
    // description, customer and attachment are emptied.
    yardimci_->kapat();
    tutarMetni_.clear();
    aciklama_.clear();
    secilenCari_.reset();
    ++cariSurumu_;
    ekDosyasi_.reset();
    // Onay, kullanıcı bir şey değiştirene dek; o arada gelen basış yok sayılır.
    akis_->kaydedildi(metin);
    bildir();
    duyur(ekran_, metin);
    co_return true;
}

// --- GiderEkrani ---------------------------------------------------------------------------

GiderEkrani::GiderEkrani(QWidget* ust, GiderEkraniAyari ayar)
    : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("gider"));
    setProperty("sayfa", true);
    setAttribute(Qt::WA_StyledBackground);
    // The callback reads durum_ when it runs, and durum_ is created only after this call because
    // it needs the helper. A draft must therefore not be delivered before the next statement has
    // finished.
    yardimci_ = TaslakYardimcisi::kur<GiderTaslagi>(
        this, [this](const std::shared_ptr<const GiderTaslagi>& t) { durum_->taslakUygula(t); },
        ayar_.taslak);
    durum_ = new GiderEkraniDurumu(this, yardimci_);
    if (!ayar_.hizliCariAc) {
        ayar_.hizliCariAc = [](QWidget* b) { return hizliCariFormuAc(b); };
    }

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    auto* kaydirma = kaydirmaAlani();
    // Keeps the scroll area itself from being a stop for the Tab key.
    kaydirma->setFocusPolicy(Qt::NoFocus);
    kok->addWidget(kaydirma, 1);

    auto* form = new QWidget;
    govde_ = new QVBoxLayout(form);
    govde_->setContentsMargins(0, 16, 0, 24);
    govde_->setSpacing(12);

    auto* baslik = new QLabel(QStringLiteral("Gider"));
    baslik->setTextFormat(Qt::PlainText);
    baslikYap(baslik, 1);
    govde_->addWidget(baslik);

    TutarAlani::Ayar ta;
    ta.etiket = QStringLiteral("Tutar");
    ta.gonderince = [this](const QString&) { kaydetBaslat(); };
    tutar_ = new TutarAlani(ta);
    tutar_->setObjectName(QStringLiteral("gider-tutar"));
    govde_->addWidget(tutar_);

    kategori_ = giderAcilirKutu(QStringLiteral("Kategori seçin"));
    kategoriAlani_ = new EtiketliAlan(QStringLiteral("Kategori"), kategori_);
    govde_->addWidget(kategoriAlani_);
    // Boş liste bir çıkmaz olmasın: kategorinin nereden geleceği söylenir.
    kategoriYok_ = new QLabel(GiderEkraniDurumu::kKategoriYok);
    kategoriYok_->setTextFormat(Qt::PlainText);
    kategoriYok_->setWordWrap(true);
    kategoriYok_->setObjectName(QStringLiteral("gider-kategori-yok"));
    kategoriYok_->setAccessibleName(GiderEkraniDurumu::kKategoriYok);
    govde_->addWidget(kategoriYok_);
    hesap_ = giderAcilirKutu(QStringLiteral("Hesap seçin"));
    hesapAlani_ = new EtiketliAlan(QStringLiteral("Hesap"), hesap_);
    govde_->addWidget(hesapAlani_);

    cariKutusu_ = new QWidget;
    auto* ck = new QVBoxLayout(cariKutusu_);
    ck->setContentsMargins(0, 0, 0, 0);
    ck->setSpacing(4);
    cariYeri_ = new QVBoxLayout;
    cariYeri_->setContentsMargins(0, 0, 0, 0);
    ck->addLayout(cariYeri_);
    cariIletisi_ = new AlanIletisi;
    ck->addWidget(cariIletisi_);
    govde_->addWidget(cariKutusu_);

    aciklama_ = new QLineEdit;
    aciklama_->setObjectName(QStringLiteral("gider-aciklama"));
    govde_->addWidget(new EtiketliAlan(QStringLiteral("Açıklama"), aciklama_));

    ekKutusu_ = new QWidget;
    auto* ek = new QVBoxLayout(ekKutusu_);
    ek->setContentsMargins(0, 0, 0, 0);
    ek->setSpacing(8);
    auto* ekBasligi = new QLabel(QStringLiteral("Fiş fotoğrafı (isteğe bağlı)"));
    ekBasligi->setTextFormat(Qt::PlainText);
    ekBasligi->setWordWrap(true);
    baslikYap(ekBasligi, 3);
    ek->addWidget(ekBasligi);
    dosyaSec_ = new EtiketliDugme({QStringLiteral("Dosya seç"),
                                   [this] {
                                       // A picker given in the settings is used as it is;
                                       // otherwise the real one is created at the first press and
                                       // kept for later ones.
                                       if (!ayar_.secici) {
                                           ayar_.secici = std::make_shared<GercekEkSecici>();
                                       }
                                       korumaliBaslat("gider fişi", durum_->ekSec(ayar_.secici));
                                   },
                                   nullptr, false});
    dosyaSec_->setObjectName(QStringLiteral("gider-dosya-sec"));
    ek->addWidget(dosyaSec_, 0, Qt::AlignLeft);
    // Dosyanın reddi düğmenin hemen altında.
    ekIletisi_ = new AlanIletisi(dosyaSec_);
    ek->addWidget(ekIletisi_);
    ekSatiri_ = new CanliEtiket;
    ekSatiri_->setObjectName(QStringLiteral("gider-ek"));
    ek->addWidget(ekSatiri_);
    ekKaldir_ = new EtiketliDugme(
        {QStringLiteral("Fotoğrafı kaldır"), [this] { durum_->ekKaldir(); }, nullptr, false});
    ekKaldir_->setObjectName(QStringLiteral("gider-ek-kaldir"));
    ek->addWidget(ekKaldir_, 0, Qt::AlignLeft);
    govde_->addWidget(ekKutusu_);
    govde_->addStretch(1);
    // Formun her alanında Enter kaydeder (boş açıklama ve kapalı açılır kutu dahil).
    enterleKaydet(form, [this] { kaydetBaslat(); });

    auto* sutun = new QWidget;
    sutun->setProperty("sayfa", true);
    auto* sl = new QVBoxLayout(sutun);
    sl->setContentsMargins(16, 0, 16, 0);
    auto* govde = new FormGovdesi(form);
    govde->setObjectName(QStringLiteral("ekran-gider"));
    sl->addWidget(govde);
    kaydirma->setWidget(sutun);

    // Kaydet düğmesi, tutar ve formun ret ve onay satırları kaydırılmayan çubukta: formun boyu ne
    // olursa olsun düğmenin yanında görünür.
    kaydet_ = new KaydetDugmesi({QStringLiteral("Gideri kaydet"), [this] { kaydetBaslat(); }});
    kaydet_->setObjectName(QStringLiteral("gider-kaydet"));
    cubuk_ = new KaydetCubugu(QStringLiteral("gider"), kaydet_);
    tutarRakami_ = cubuk_->rakamEkle(QStringLiteral("gider-tutar-rakami"));
    kok->addWidget(cubuk_);

    FormAkisi* akis = durum_->akis();
    akis->alanBagla(GiderEkraniDurumu::kAlanTutar, tutar_->alan(), tutar_);
    akis->alanBagla(GiderEkraniDurumu::kAlanKategori, kategori_, kategoriAlani_);
    akis->alanBagla(GiderEkraniDurumu::kAlanHesap, hesap_, hesapAlani_);
    // The customer field is bound through functions and not pointers, because guncelle() deletes
    // and recreates the selector; a stored pointer would go stale.
    akis->alanBagla(
        GiderEkraniDurumu::kAlanCari, [this] { return static_cast<QWidget*>(cari_); },
        [this] { return cariKutusu_; });
    akis->alanBagla(GiderEkraniDurumu::kAlanEk, dosyaSec_, ekKutusu_);
    connect(tutar_->alan(), &QLineEdit::textChanged, this,
            korumali("gider tutarı", [this](const QString& m) { durum_->setTutarMetni(m); }));
    connect(aciklama_, &QLineEdit::textChanged, this,
            korumali("gider açıklaması", [this](const QString& m) { durum_->setAciklama(m); }));
    // activated fires for a user's choice and not for setCurrentIndex(), so refilling the box in
    // guncelle() is not taken for a selection.
    connect(kategori_, &QComboBox::activated, this, korumali("gider kategorisi", [this](int i) {
                const QVariant v = kategori_->itemData(i);
                durum_->kategoriSec(v.isValid() ? std::optional(v.toLongLong()) : std::nullopt);
            }));
    connect(hesap_, &QComboBox::activated, this, korumali("gider hesabı", [this](int i) {
                const QVariant v = hesap_->itemData(i);
                if (v.isValid()) durum_->hesapSec(v.toLongLong());
            }));

    yenileyici_ = new Yenileyici(this, [this] { guncelle(); });
    yenileyici_->izle(static_cast<Gozlenebilir*>(durum_));
    yenileyici_->izle(static_cast<Gozlenebilir*>(durum_->akis()));
    // The first drawing has to come last, since it touches the widgets, the save bar and the strip
    // set up above.
    guncelle();
}

void GiderEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    koru("gider ekranı", [this] {
        // Hesaplar ve kategoriler kurulum kapsamının kökünden: kapsam bulununca ve kökü
        // değişince form yeniden okunur.
        KurulumKapsami* k = KurulumKapsami::maybeOf(this);
        // Showing the screen again under the same scope does nothing. On a new scope the old
        // connection is cut first, so that changes there no longer trigger refreshes here.
        if (k != kapsam_.data()) {
            if (kapsam_) disconnect(kapsam_, nullptr, yenileyici_, nullptr);
            kapsam_ = k;
            if (k) {
                connect(k, &KurulumKapsami::degisti, yenileyici_,
                        korumali("gider kapsamı", [this] { yenileyici_->iste(); }));
            }
            guncelle();
        }
    });
}

void GiderEkrani::kaydetBaslat() {
    korumaliBaslat("gider kaydı", durum_->kaydet());
}

// Draws the whole screen from the state and may run after any notification, so it has to be
// repeatable: running it twice in a row must not alter what the user entered.
void GiderEkrani::guncelle() {
    const GiderEkraniDurumu& d = *durum_;
    // Written only when different, because setting the text of a line edit moves the cursor to the
    // end and would disturb typing in the middle.
    if (tutar_->metin() != d.tutarMetni()) tutar_->setMetin(d.tutarMetni());
    if (aciklama_->text() != d.aciklama()) aciklama_->setText(d.aciklama());

    // Açılır kutular her yenilemede okuma modelinden: yazılan ya da eşitlenen hesap görünür.
    const auto hesaplar = d.hesaplar();
    const auto kategoriler = d.kategoriler();
    const auto gecerli = d.gecerliHesap(hesaplar);
    {
        // Clearing and refilling change the current index several times; the blockers keep those
        // passing states from being sent out as signals.
        const QSignalBlocker b1(kategori_);
        kategori_->clear();
        for (const KategoriOzeti& k : kategoriler) {
            kategori_->addItem(k.ad, QVariant::fromValue<qlonglong>(k.id));
            kategori_->setItemData(kategori_->count() - 1, k.ad, Qt::ToolTipRole);
            if (d.kategoriId() == k.id) kategori_->setCurrentIndex(kategori_->count() - 1);
        }
        // Index -1 makes the box show its placeholder instead of some category nobody chose.
        if (!d.kategoriId()) kategori_->setCurrentIndex(-1);
        // The object name follows the selection: "kategori-12" when 12 is chosen and "kategori-"
        // when none is. The account box below does the same with the effective account.
        kategori_->setObjectName(
            QStringLiteral("kategori-%1")
                .arg(d.kategoriId() ? QString::number(*d.kategoriId()) : QString()));
        kategoriYok_->setVisible(kategoriler.empty());
        const QSignalBlocker b2(hesap_);
        hesap_->clear();
        for (const HesapOzeti& h : hesaplar) {
            hesap_->addItem(h.ad, QVariant::fromValue<qlonglong>(h.id));
            hesap_->setItemData(hesap_->count() - 1, h.ad, Qt::ToolTipRole);
            if (gecerli == h.id) hesap_->setCurrentIndex(hesap_->count() - 1);
        }
        if (!gecerli) hesap_->setCurrentIndex(-1);
        hesap_->setObjectName(
            QStringLiteral("hesap-%1").arg(gecerli ? QString::number(*gecerli) : QString()));
    }

    // Cari seçici kuşağı değişince baştan kurulur (taslağın carisi, kayıt sonrası boş).
    if (cariKusagi_ != d.cariSurumu()) {
        // Remembering the counter makes the rebuild happen once: if a draft raises it from 3 to 4,
        // this refresh replaces the selector and later ones leave it alone. cariSec() does not
        // raise it, so a selector is not deleted for reporting its own choice.
        cariKusagi_ = d.cariSurumu();
        if (cari_) kaldirVeSil(cari_);
        CariSecici::Ayar ca;
        ca.hizliCariAc = ayar_.hizliCariAc;
        ca.degisince = [this](const std::optional<CariSecimi>& c) { durum_->cariSec(c); };
        ca.secim = d.secilenCari();
        ca.baslik = QStringLiteral("Cari (isteğe bağlı)");
        cari_ = new CariSecici(ca);
        cari_->setObjectName(QStringLiteral("cari-%1").arg(cariKusagi_));
        cariYeri_->addWidget(cari_);
        // The message row outlives the selector, so it has to be pointed at the new one.
        cariIletisi_->setAlan(cari_);
    }

    if (const auto& e = d.ekDosyasi()) {
        ekSatiri_->goster(Metinler::fisEklendi(e->uzanti, e->baytlar.size()));
        ekKaldir_->show();
    } else {
        ekSatiri_->temizle();
        ekKaldir_->hide();
    }
    // Doğrulama iletileri alanlarının altında; ret ve onay düğmenin yanında.
    const FormAkisi& akis = *d.akis();
    tutar_->setIleti(akis.iletisi(GiderEkraniDurumu::kAlanTutar));
    kategoriAlani_->ileti()->iletiGoster(akis.iletisi(GiderEkraniDurumu::kAlanKategori));
    hesapAlani_->ileti()->iletiGoster(akis.iletisi(GiderEkraniDurumu::kAlanHesap));
    cariIletisi_->iletiGoster(akis.iletisi(GiderEkraniDurumu::kAlanCari));
    ekIletisi_->iletiGoster(akis.iletisi(GiderEkraniDurumu::kAlanEk));
    cubuk_->satirlar(d.hataMetni(), d.basariMetni());
    KaydetCubugu::tutarRakami(tutarRakami_, d.tutarMetni());
    // Taslak varken kaydet düğmesinin yerinde şerit durur.
    cubuk_->setDugmeGorunur(!d.taslak());
    // During a save the button gets an empty handler, so a press starts nothing; kaydet() also
    // refuses a second run by itself.
    kaydet_->setBasinca(d.kaydediliyor() ? std::function<void()>() : [this] { kaydetBaslat(); });
    seridiKur(hesaplar, kategoriler);
    // Comes after the steps that may add or replace widgets, so the tab order follows the layout
    // as it now stands.
    sekmeSirasiniKur();
}

void GiderEkrani::sekmeSirasiniKur() {
    sekmeSirasiYerlesimle(govde_);
}

void GiderEkrani::seridiKur(const std::vector<HesapOzeti>& hesaplar,
                            const std::vector<KategoriOzeti>& kategoriler) {
    // Without a draft the helper is given empty settings and no choices, and the rest is skipped.
    if (!durum_->taslak()) {
        yardimci_->seridiGuncelle({}, {});
        return;
    }
    OnaySeridiAyari a;
    a.ozet = durum_->ozet(hesaplar, kategoriler, durum_->gecerliHesap(hesaplar));
    a.sesliOnayKapali = durum_->sesliOnayKapali();
    a.secimGerekli = durum_->secimGerekli();
    a.onayla = [this]() { return durum_->taslakOnayla(); };
    a.vazgec = [this] { durum_->vazgec(); };
    // Pairs the label of an open choice with the message row beneath its box. Both pairs can be
    // present at once, and the list is empty when the draft is complete.
    std::vector<TaslakSecimi> secimler;
    if (!durum_->kategoriId())
        secimler.push_back({QStringLiteral("Kategori"), kategoriAlani_->ileti()});
    if (durum_->hesapAdayiBekleniyor())
        secimler.push_back({QStringLiteral("Hesap"), hesapAlani_->ileti()});
    auto* serit = yardimci_->seridiGuncelle(
        a,
        [this](OnaySeridi* s) {
            // Index 1 places the strip directly under the title and above the amount field.
            govde_->insertWidget(1, s);
            cubuk_->seritKoy(s);
        },
        secimler);
    // The name carries the draft's version, so version 4 gives "onay-4" and strips of successive
    // drafts can be told apart.
    if (serit) serit->setObjectName(QStringLiteral("onay-%1").arg(durum_->taslakSurumu()));
}

}  // namespace lorbek
