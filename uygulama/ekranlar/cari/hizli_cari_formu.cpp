/*
 * Runs the page that adds a contact on the spot and hands it back to the screen that asked for it.
 * Text flows from the line edits into the state object, whose kaydet() validates it, writes it
 * through the service and closes the page with a CariSecimi, which hizliCariFormuAc() is awaiting.
 * The state never touches the widgets: it calls bildir(), and a Yenileyici then runs guncelle(),
 * which copies messages and button state to the view. With a draft there is no save button, and
 * saving works only through taslakOnayla(), which raises the flag that kaydet() checks.
 */
#include "ekranlar/cari/hizli_cari_formu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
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
#include "ekranlar/ortak/simge_dugmesi.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/vergi_no.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/kod_noktasi.h"

namespace lorbek {

namespace {

// Sayfayı kaydırırken ekran klavyesi kapanır: sürükleme odağı alandan alır.
class KaydirincaKlavyeKapanir : public QObject {
  public:
    using QObject::QObject;
    // Only hides the input method; the field keeps its focus and text. Returning false passes the
    // event on, so the scroll area still scrolls.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Wheel) {
            if (QWidget* w = QApplication::focusWidget(); qobject_cast<QLineEdit*>(w)) {
                QGuiApplication::inputMethod()->hide();
            }
        }
        return false;
    }
};

}  // namespace

const QString HizliCariFormuDurumu::kAdKisa = QStringLiteral("Cari adı en az 2 karakter olmalı.");
const QString HizliCariFormuDurumu::kAdUzun =
    QStringLiteral("Cari adı en çok 255 karakter olabilir.");
const QString HizliCariFormuDurumu::kTelefonUzun =
    QStringLiteral("Telefon en çok 30 karakter olabilir.");
const QString HizliCariFormuDurumu::kKimlikGecersiz = QStringLiteral(
    "Geçersiz VKN/TCKN. 10 haneli vergi numarası ya da 11 haneli T.C. kimlik numarası girin.");

// --- HizliCariFormuDurumu ------------------------------------------------------------------

HizliCariFormuDurumu::HizliCariFormuDurumu(QWidget* form,
                                           std::shared_ptr<const HizliCariTaslagi> taslak,
                                           TaslakYardimcisi* yardimci)
    : Gozlenebilir(form),
      form_(form),
      taslak_(std::move(taslak)),
      yardimci_(yardimci),
      akis_(new FormAkisi(form, this, [this] {
          // The values are read when the lambda is called, not when it is created, so akis_ gets
          // the texts as they are at that moment.
          return FormAkisi::Degerler{{kAlanAd, ad}, {kAlanTelefon, telefon}, {kAlanVkn, vkn}};
      })) {
    // Must happen here, because the form fills its name field from ad right after building this
    // object. A draft without a name leaves the field empty.
    if (taslak_) ad = taslak_->ad.value_or(QString());
}

// Recomputed on every name edit rather than latched. With a draft named "Ali", typing "Alin"
// closes voice approval and deleting the "n" opens it again; outer spaces make no difference.
// Without a draft it is closed.
bool HizliCariFormuDurumu::sesliOnayKapali() const {
    if (!taslak_) return true;
    const QString simdiki = ad.trimmed();
    return taslak_->sesliOnayKapali || simdiki.size() < 2 ||
           simdiki != taslak_->ad.value_or(QString()).trimmed();
}

// The text is stored and akis_ is cleared before bildir(), so the refresh that follows shows the
// rejection without stale field messages.
void HizliCariFormuDurumu::hata(const QString& metin) {
    hataMetni_ = metin;
    // Bir seferde tek ileti: ret düğmenin yanında, alanların iletileri kalkar.
    akis_->iletileriTemizle();
    akis_->onayiKaldir();
    bildir();
    duyur(form_, metin);
}

void HizliCariFormuDurumu::retGoster(const YazmaSonucu& sonuc) {
    // Bir alana ait ret (anahtarıyla) o alanın yanında, görünür yerde; öteki çubukta.
    if (akis_->reddiAlanaKoy(sonuc)) {
        // The field now carries the message, so the general one is dropped; otherwise both would
        // be on screen at once.
        hataMetni_.reset();
        bildir();
        return;
    }
    // A rejection that brings no message of its own still gets a text, so a failure is never
    // silent.
    hata(sonuc.mesaj.value_or(kKayitYazilamadi));
}

QCoro::Task<bool> HizliCariFormuDurumu::kaydet() {
    // Kaydedip kapanan sayfaya sonradan gelen basış yeni bir cari yazmaz.
    if (kaydediliyor_ || !takiliMi(form_) || !akis_->kaydetmeyeHazir()) co_return false;
    // Sesli taslak yalnız şeridin onayıyla kaydedilir (VKN alanındaki Enter kaydetmez).
    if (taslak_ && !onaylaniyor_) co_return false;
    // The checks and the record use trimmed copies; the text in the fields stays as the user typed
    // it.
    const QString adMetni = ad.trimmed();
    const QString kimlik = vkn.trimmed();
    // İleti adlandırdığı alanın altında; yazma hizmetinin sınırları da önce burada (ret çubukta,
    // alan ekranın dışında kalmasın).
    std::optional<std::pair<QString, QString>> eksik;
    // The first broken rule wins, in the order name, phone, identity number. Length is counted in
    // code points after trimming: "  A " becomes "A", counts 1 and gives kAdKisa. An empty
    // identity number passes because it is optional; "123" gets past the field's validator but is
    // stopped here.
    if (kodNoktasiSayisi(adMetni) < 2) {
        eksik = {kAlanAd, kAdKisa};
    } else if (!enCokKarakter(adMetni, 255)) {
        eksik = {kAlanAd, kAdUzun};
    } else if (!enCokKarakter(telefon.trimmed(), 30)) {
        eksik = {kAlanTelefon, kTelefonUzun};
    } else if (!kimlik.isEmpty() && !VergiNo::gecerliKimlik(kimlik)) {
        eksik = {kAlanVkn, kKimlikGecersiz};
    }
    // Nothing has been marked as saving yet, so returning here leaves the form ready for another
    // try. An older service rejection is cleared so that only the field message remains.
    if (eksik) {
        hataMetni_.reset();
        akis_->ileti(eksik->first, eksik->second);
        bildir();
        co_return false;
    }
    // Set before the first suspension. While the write is awaited the event loop keeps running,
    // and a second Enter or click ends at the check on top instead of writing a second contact.
    kaydediliyor_ = true;
    hataMetni_.reset();
    akis_->iletileriTemizle();
    bildir();

    HizliCariGirdisi g;
    g.ad = adMetni;
    g.telefon = telefon;  // yazma hizmeti kırpar
    g.vergiNo = kimlik;
    // Only a draft adds the heard text to the record; a contact typed by hand has no voice record.
    if (taslak_) g.sesKaydi = SesKaydi{taslak_->duyulanMetin};
    // Taken before the write starts. The lambda holds this shared pointer and the input by value,
    // so the write does not depend on the form still being alive.
    const auto kurulum = KurulumKapsami::of(form_).kurulum();
    // Two separate guards for the time after the await: self tells whether this object still
    // exists, bekci whether the screen has gone. Both must be set up before suspending.
    QPointer<HizliCariFormuDurumu> self(this);
    EkranBekcisi bekci(form_);
    auto yazma = korumaliYaz([kurulum, g]() -> QCoro::Task<YazmaSonucu> {
        const auto hizmet = kurulum ? kurulum->kesintiServisi() : nullptr;
        if (!hizmet) throw DurumHatasi(QStringLiteral("Yazma hizmeti yok."));
        return hizmet->hizliCariEkle(g);
    });
    const YazmaSonucu sonuc = co_await yazma;
    // If the object was destroyed during the write, no member may be touched. The caller still
    // learns whether the contact was written.
    if (!self) co_return sonuc.ok;
    // Lowered before the other exits, so a state object that outlives its screen is not left
    // marked as saving.
    kaydediliyor_ = false;
    if (bekci.gitti()) co_return sonuc.ok;
    if (!sonuc.ok) {
        // Lets the refresh give the save button its job back, since kaydediliyor_ has just
        // changed.
        bildir();
        retGoster(sonuc);
        co_return false;
    }
    hataMetni_.reset();
    // Sayfa kapanırken gelen basış ikinci bir cari yazmaz.
    akis_->kaydedildi(QStringLiteral("Cari eklendi. ") + adMetni);
    yardimci_->kapat();  // bağlantı kanaldan çekilir
    duyur(form_, QStringLiteral("Cari eklendi. ") + adMetni);
    // The new contact is identified by the client uuid of the write result; the first and last
    // fields stay empty.
    const CariSecimi secim{std::nullopt, sonuc.clientUuid, adMetni, std::nullopt};
    // Comes last because it ends the page. The QVariant is what hizliCariFormuAc() receives from
    // its await, so the type wrapped here must match the one it unpacks.
    Gezgin::kapat(form_, QVariant::fromValue(secim));
    co_return true;
}

// Opens the draft check in kaydet() for the length of one save. A failure is caught, the flag
// lowered, and the same exception thrown on; without that detour an exception would leave the flag
// up, and Enter in the last field could then save the draft without approval.
QCoro::Task<bool> HizliCariFormuDurumu::taslakOnayla() {
    QPointer<HizliCariFormuDurumu> self(this);
    onaylaniyor_ = true;
    bool sonuc = false;
    std::exception_ptr hata;
    try {
        auto k = kaydet();
        sonuc = co_await k;
    } catch (...) {
        hata = std::current_exception();
    }
    // The page usually closes during a successful save, so the object may be gone by now; the
    // result itself lives in the coroutine and can still be returned.
    if (self) onaylaniyor_ = false;
    if (hata) std::rethrow_exception(hata);
    co_return sonuc;
}

// --- HizliCariFormu ------------------------------------------------------------------------

HizliCariFormu::HizliCariFormu(std::shared_ptr<const HizliCariTaslagi> taslak, QWidget* ust,
                               TaslakAyari seritAyari)
    : QWidget(ust) {
    setObjectName(QStringLiteral("hizli-cari"));
    setProperty("sayfa", true);
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Taslak bağımsız değişkenle gelir; kanaldan alınmaz, yalnız şeridin bağlantısı kanala konur.
    yardimci_ = new TaslakYardimcisi(this, {}, {}, std::move(seritAyari));
    // Needs yardimci_, so it is created after it. The draft is copied, not moved, because the
    // constructor tests it again further down.
    durum_ = new HizliCariFormuDurumu(this, taslak, yardimci_);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    auto* kaydirma = kaydirmaAlani();
    kaydirma->setFocusPolicy(Qt::NoFocus);  // odak alanlarda; kaydırma odağı izler
    // The filter sits on the viewport because that is where a scroll area receives wheel and mouse
    // events.
    kaydirma->viewport()->installEventFilter(new KaydirincaKlavyeKapanir(kaydirma));
    kok->addWidget(kaydirma, 1);

    auto* form = new QWidget;
    govde_ = new QVBoxLayout(form);
    govde_->setContentsMargins(0, 16, 0, 24);
    govde_->setSpacing(12);

    ad_ = new QLineEdit;
    ad_->setObjectName(QStringLiteral("cari-ad"));
    // Filled before textChanged is connected, so the initial text does not count as an edit and
    // does not reach seridiKur() early.
    ad_->setText(durum_->ad);
    gosterilinceOdakla(ad_);
    telefon_ = new QLineEdit;
    telefon_->setObjectName(QStringLiteral("cari-telefon"));
    telefon_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    vkn_ = new QLineEdit;
    vkn_->setObjectName(QStringLiteral("cari-vkn"));
    vkn_->setMaxLength(11);
    vkn_->setInputMethodHints(Qt::ImhDigitsOnly);
    // QLineEdit emits returnPressed only for input its validator accepts. The lower bound of 0
    // therefore matters: with an empty number field Enter still saves.
    vkn_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), vkn_));
    adAlani_ = new EtiketliAlan(QStringLiteral("Ad"), ad_);
    govde_->addWidget(adAlani_);
    telefonAlani_ = new EtiketliAlan(QStringLiteral("Telefon"), telefon_);
    govde_->addWidget(telefonAlani_);
    vknAlani_ = new EtiketliAlan(QStringLiteral("VKN / TCKN (isteğe bağlı)"), vkn_);
    govde_->addWidget(vknAlani_);
    auto* bilgi =
        new QLabel(QStringLiteral("Bu cari çevrimdışı eklendi; bağlantı gelince eşitlenir."));
    bilgi->setTextFormat(Qt::PlainText);
    bilgi->setWordWrap(true);
    bilgi->setProperty("ikincil", true);
    govde_->addWidget(bilgi);
    govde_->addStretch(1);
    auto* sutun = new QWidget;
    sutun->setProperty("sayfa", true);
    auto* sl = new QVBoxLayout(sutun);
    sl->setContentsMargins(16, 0, 16, 0);
    sl->addWidget(new FormGovdesi(form));
    kaydirma->setWidget(sutun);
    // Both branches must set hata_, because guncelle() uses it without a check. kaydet_ and cubuk_
    // stay null with a draft.
    if (!taslak) {
        // Düğme ve yazma hizmetinin reddi kaydırılmayan çubukta, birlikte.
        kaydet_ = new KaydetDugmesi({QStringLiteral("Cariyi kaydet"), kaydetIsi()});
        kaydet_->setObjectName(QStringLiteral("cari-kaydet"));
        cubuk_ = new KaydetCubugu(QStringLiteral("cari"), kaydet_);
        hata_ = cubuk_->red();
        kok->addWidget(cubuk_);
    } else {
        // Taslakta düğme şeridindir: ret şeridin hemen altında.
        hata_ = new CanliEtiket;
        hata_->setObjectName(QStringLiteral("cari-red"));
        // Goes in at index 0 now; the approval strip is later inserted at index 0 too and pushes
        // this label to just below it.
        govde_->insertWidget(0, hata_);
    }
    durum_->akis()->alanBagla(HizliCariFormuDurumu::kAlanAd, ad_, adAlani_);
    durum_->akis()->alanBagla(HizliCariFormuDurumu::kAlanTelefon, telefon_, telefonAlani_);
    durum_->akis()->alanBagla(HizliCariFormuDurumu::kAlanVkn, vkn_, vknAlani_);

    // Enter sonraki alana yazısını seçmeden geçer; VKN alanında kaydeder.
    connect(ad_, &QLineEdit::returnPressed, this,
            korumali("hızlı cari", [this] { enterIleGec(telefon_); }));
    connect(telefon_, &QLineEdit::returnPressed, this,
            korumali("hızlı cari", [this] { enterIleGec(vkn_); }));
    connect(vkn_, &QLineEdit::returnPressed, this,
            korumali("hızlı cari", [this] { korumaliBaslat("hızlı cari", durum_->kaydet()); }));
    connect(ad_, &QLineEdit::textChanged, this, korumali("hızlı cari", [this](const QString& m) {
                // Stored first, because seridiKur() reads the name from the state both for the
                // strip's summary and for closing voice approval.
                durum_->ad = m;
                seridiKur();
                durum_->bildir();  // dolan alanın iletisi kalkar
            }));
    connect(telefon_, &QLineEdit::textChanged, this,
            korumali("hızlı cari", [this](const QString& m) {
                // Phone and number edits do not rebuild the strip, since it shows and compares
                // only the name.
                durum_->telefon = m;
                durum_->bildir();
            }));
    connect(vkn_, &QLineEdit::textChanged, this, korumali("hızlı cari", [this](const QString& m) {
                durum_->vkn = m;
                durum_->bildir();
            }));
    // Görünüm bir sonraki turda yenilenir: kaydet düğmesinin işi basılırken sökülmez.
    auto* yenileyici = new Yenileyici(this, [this] { guncelle(); });
    // Both sources are needed: durum_ reports the general rejection and the saving flag, akis_ the
    // messages of the fields.
    yenileyici->izle(static_cast<Gozlenebilir*>(durum_));
    yenileyici->izle(static_cast<Gozlenebilir*>(durum_->akis()));

    if (taslak) {
        // The draft is handed over before the strip is built for it.
        yardimci_->ver(taslak);
        seridiKur();
    }
    // Başlık çubuğu: geri ve "Yeni cari". En son kurulur: Tab sırası kuruluş sırasıdır ve gezgin
    // sayfanın ilk odaklanabilir denetimine odak verir; açılışta odak ad alanında olur, geri
    // düğmesi (Escape de geri gider) sırada en sondadır.
    auto* cubuk = new QWidget;
    auto* cl = new QHBoxLayout(cubuk);
    cl->setContentsMargins(8, 4, 8, 4);
    auto* geri =
        new SimgeDugmesi(Simge::geriOk, [](const RenkSemasi& s, bool) { return s.yuzeyUzeri; });
    geri->setObjectName(QStringLiteral("cari-geri"));
    geri->setToolTip(QStringLiteral("Geri"));
    geri->setAccessibleName(QStringLiteral("Geri"));
    tekDugum(geri, QAccessible::Button, [geri] { geri->click(); });
    temayiIzle(geri, [geri](const Tema& t) {
        geri->setIconSize(t.olcu(QSize(24, 24)));
        geri->setMinimumSize(t.olcu(QSize(48, 48)));
    });
    // Closes without a value, which the opener turns into an empty result.
    connect(geri, &QToolButton::clicked, this,
            korumali("hızlı cari geri", [this] { Gezgin::kapat(this); }));
    cl->addWidget(geri);
    auto* baslik = new QLabel(QStringLiteral("Yeni cari"));
    baslik->setTextFormat(Qt::PlainText);
    baslikYap(baslik, 2);
    cl->addWidget(baslik, 1);
    // Built last but placed at index 0, so it is drawn on top while staying last in the Tab order.
    kok->insertWidget(0, cubuk);

    // First synchronisation, done directly so the page does not wait for a notification to show
    // its state.
    guncelle();
}

// Runs at start and after each name edit, building the settings anew each time so that the summary
// and the voice lock match the current text. Without a draft it does nothing.
void HizliCariFormu::seridiKur() {
    if (!durum_->taslak()) return;
    OnaySeridiAyari a;
    a.ozet.baslik = QStringLiteral("yeni cari");
    a.ozet.onAd = durum_->ad.trimmed();
    a.sesliOnayKapali = durum_->sesliOnayKapali();
    a.onayla = [this]() { return durum_->taslakOnayla(); };
    a.vazgec = [this] { Gezgin::kapat(this); };
    yardimci_->seridiGuncelle(a, [this](OnaySeridi* s) { govde_->insertWidget(0, s); });
}

// Only copies state to the widgets, so running it repeatedly is harmless. Absent rejection text is
// passed as an empty string.
void HizliCariFormu::guncelle() {
    hata_->goster(durum_->hataMetni().value_or(QString()), true);
    adAlani_->ileti()->iletiGoster(durum_->akis()->iletisi(HizliCariFormuDurumu::kAlanAd));
    telefonAlani_->ileti()->iletiGoster(
        durum_->akis()->iletisi(HizliCariFormuDurumu::kAlanTelefon));
    vknAlani_->ileti()->iletiGoster(durum_->akis()->iletisi(HizliCariFormuDurumu::kAlanVkn));
    // Kayıt sürerken düğme etkisiz (ikinci basış zaten hiçbir şey yapmaz).
    if (kaydet_ && kaydetEtkin_ == durum_->kaydediliyor()) {
        kaydetEtkin_ = !durum_->kaydediliyor();
        kaydet_->setBasinca(kaydetEtkin_ ? kaydetIsi() : std::function<void()>());
    }
}

std::function<void()> HizliCariFormu::kaydetIsi() {
    return [this] { korumaliBaslat("hızlı cari", durum_->kaydet()); };
}

void HizliCariFormu::keyPressEvent(QKeyEvent* e) {
    // İçindeki denetimlerin kullanmadığı Escape sayfayı sonuçsuz kapatır.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Accepted so that Escape does not travel on to a parent widget as well.
        e->accept();
        koru("hızlı cari", [this] { Gezgin::kapat(this); });
        return;
    }
    QWidget::keyPressEvent(e);
}

QCoro::Task<std::optional<CariSecimi>> hizliCariFormuAc(
    QWidget* baglam, std::shared_ptr<const HizliCariTaslagi> taslak, TaslakAyari seritAyari) {
    // Looked up before the form is created, so the throw leaves no parentless widget behind.
    Gezgin* gezgin = Gezgin::of(baglam);
    if (!gezgin) throw DurumHatasi(QStringLiteral("Gezgin yok."));
    auto* form = new HizliCariFormu(std::move(taslak), nullptr, std::move(seritAyari));
    // Sayfa kabuğun dışındadır: açan ekranın kanalını ve aynı kökle kendi kurulum kapsamını taşır.
    sesKapsamlariniTasi(baglam, form);
    // Both scopes are attached before the page is shown, because kaydet() finds its write service
    // through the form's scope.
    kurulumKapsaminiTasi(form, baglam);
    auto sayfa = gezgin->it(form, QStringLiteral("hizli-cari"));
    const QVariant sonuc = co_await sayfa;
    // Back and Escape close the page without a CariSecimi, and that case ends here as an empty
    // optional.
    if (!sonuc.canConvert<CariSecimi>()) co_return std::nullopt;
    co_return sonuc.value<CariSecimi>();
}

}  // namespace lorbek
