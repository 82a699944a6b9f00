/*
 * Runs the main window content: it picks what to show for the active company and session, and
 * keeps navigation, target screens and the assistant panel in step. KabukDurumu holds the state,
 * such as the selected target, the opened targets and the assistant controller, while Kabuk turns
 * it into widgets. State changes, the installation, the session, the speech environment and the
 * theme lead through the refresher to kur(), which chooses a form, lets bicimKur() replace the
 * body if needed and has tamKur() update the full form. Those steps compare text signatures, so an
 * unchanged part keeps its widgets and focus. Work that waits checks that its owner still exists
 * before it goes on.
 */
#include "ekranlar/isletme/kabuk.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/baglanti_izleyici.h"
#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
#include "arayuz/alcak_pencere.h"
#include "arayuz/anahtarli_kutu.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/dis_kabuk_yuvasi.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "arayuz/kapsam.h"
#include "arayuz/kilit_durumu.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "arayuz/yasam_dongusu.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/asistan_paneli.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "ekranlar/cari/hizli_cari_formu.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/isletme/asistan_dugmesi.h"
#include "ekranlar/isletme/hedef_ekranlari.h"
#include "ekranlar/isletme/oturum_cubugu.h"
#include "ekranlar/isletme/veri_bekleniyor.h"
#include "ekranlar/kabuk/acik_rotalar.h"
#include "ekranlar/kabuk/alt_cubuk.h"
#include "ekranlar/kabuk/durum_bantlari.h"
#include "ekranlar/kabuk/durum_seridi.h"
#include "ekranlar/kabuk/kabuk_baglantilari.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/kabuk/kisayol_kapani.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/kabuk/web_yonlendirme.h"
#include "ekranlar/kabuk/yan_menu.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/tercihler.h"
#include "json.h"
#include "json_turleri.h"
#include "kesinti/kesinti_servisi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/web_paneli.h"
#include "ses/asistan_kanali.h"
#include "ses/ses_ortami.h"
#include "ses/seslendirme.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kAlanDegistirilemedi = QStringLiteral("Alan değiştirilemedi. Yeniden deneyin.");
const QString kFirmaEklenemedi = QStringLiteral("Firma eklenemedi. Yeniden deneyin.");
const QString kAsistanKapali =
    QStringLiteral("Sesli asistan kapalı. Ayarlar ekranında \"Sesli asistan\" ile açılır.");

// Yazma hizmeti var ve bağlantı izleyicisi çevrimiçi diyor.
bool kabukCevrimici(const KesintiKurulumu& k) {
    return k.kesintiServisi() && k.izleyici() && k.izleyici()->durum() == BaglantiDurumu::cevrimici;
}

QString kabukFirmaMetni(std::optional<qint64> id) {
    // The word null keeps a key without a company apart from one with a number: id 7 gives firma-7
    // later on, no id gives firma-null.
    return id ? QString::number(*id) : QStringLiteral("null");
}

// Ekran okuyucusu ve klavye için ince dikey çizgi.
QWidget* kabukDikeyCizgi(QWidget* ust) {
    auto* w = new QWidget(ust);
    w->setFixedWidth(1);
    w->setAutoFillBackground(true);
    w->setBackgroundRole(QPalette::Mid);
    return w;
}

// Kaldırılan widget odağı taşıyorsa odak kabukta kalır: yoksa kısayollar (F tuşları, Escape)
// pencerede odak olmadığı için çalışmazdı.
void kabuktanKaldir(QWidget* icindeki, QWidget* w) {
    if (!w) return;
    QWidget* kabuk = icindeki;
    // The walk does not stop at the first match, so the outermost Kabuk above the widget wins.
    // With no Kabuk above it, focus goes to icindeki itself.
    for (QWidget* p = icindeki; p; p = p->parentWidget()) {
        if (qobject_cast<Kabuk*>(p)) kabuk = p;
    }
    if (odakIcinde(w)) kabuk->setFocus(Qt::OtherFocusReason);
    kaldirVeSil(w);
}

// Kutunun tek çocuğunu değiştirir (eskisi kaldırılıp silinir).
void kabukKutuyaKoy(QWidget* kutu, QWidget* yeni) {
    auto* l = qobject_cast<QVBoxLayout*>(kutu->layout());
    // The box must come from kabukKutu, because its vertical layout is used without a check.
    // takeAt hands over only the layout item, so the item is deleted here while the widget goes
    // through kabuktanKaldir, which also rescues the focus. Passing null for yeni leaves the box
    // empty and hidden.
    while (l->count() > 0) {
        QLayoutItem* o = l->takeAt(0);
        if (QWidget* w = o->widget()) kabuktanKaldir(kutu, w);
        delete o;
    }
    if (yeni) l->addWidget(yeni);
    kutu->setVisible(yeni != nullptr);
}

QWidget* kabukKutu(QWidget* ust, const QString& ad) {
    auto* w = new QWidget(ust);
    w->setObjectName(ad);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    w->hide();
    return w;
}

}  // namespace

// --- KabukDurumu ---

KabukDurumu::KabukDurumu(Kabuk* kabuk)
    : Gozlenebilir(kabuk),
      kabuk_(kabuk),
      kanal_(new AsistanKanali(this)),
      istek_(new GezinmeIstegi(this)) {}

KabukDurumu::~KabukDurumu() {
    // The controller is shared, so dropping the pointer alone would not end its work; denetciAt
    // releases and disposes it.
    denetciAt();
}

QWidget* KabukDurumu::baglam() const {
    // Prefers the content area of the shell while that is attached, and falls back to the shell
    // itself. The result is null once the shell is gone, so callers that need a widget have to
    // check.
    if (!kabuk_) return nullptr;
    if (QWidget* i = kabuk_->icerikBaglami(); i && takiliMi(i)) return i;
    return kabuk_.data();
}

void KabukDurumu::sec(int sira) {
    // An index outside the list is ignored: with five targets, -1 and 5 do nothing. A valid one
    // also joins acilanlar_, which is what makes hedefleriYerlestir build its screen on the first
    // visit and keep it afterwards.
    if (sira < 0 || sira >= hedefler_.size()) return;
    secili_ = sira;
    acilanlar_.insert(sira);
    bildir();
}

bool KabukDurumu::git(const QString& id, std::optional<QString> alt) {
    for (int i = 0; i < hedefler_.size(); ++i) {
        if (hedefler_[i].id != id) continue;
        // The request is stored before the selection changes, because sec() notifies the listeners
        // and the sub-target must already be waiting by then.
        if (alt) istek_->koy(id, std::move(alt));
        sec(i);
        return true;
    }
    return false;
}

QCoro::Task<WebAcmaSonucu> KabukDurumu::webAc(WebBaglantisi baglanti) {
    QWidget* b = baglam();
    if (!b) co_return WebAcmaSonucu::acilamadi;
    auto is = kabuktanWebAc(b, std::move(baglanti));
    co_return co_await is;
}

QString KabukDurumu::hedefAnahtariYap(const std::optional<QString>& paket, const Izinler& izinler) {
    QString izin = QStringLiteral("-");
    if (izinler) {
        // Set order is not fixed, so the names are sorted to give the same key for the same
        // permissions. With no package, permissions b and a give null|a,b, an empty set gives
        // null| and unknown permissions give null|-, so the last two stay different.
        QStringList l(izinler->begin(), izinler->end());
        l.sort();
        izin = l.join(QLatin1Char(','));
    }
    return paket.value_or(QStringLiteral("null")) + QLatin1Char('|') + izin;
}

bool KabukDurumu::hedefleriKur() {
    if (!kabuk_) return false;
    const auto servis = kabuk_->ayar_.kurulum->kesintiServisi();
    const std::optional<QString> paket = servis ? servis->paket() : std::nullopt;
    const Izinler izin = aidatIzinleri();
    const QString anahtar = hedefAnahtariYap(paket, izin);
    // An unchanged key keeps the list, the selection and the opened screens. After a change an old
    // index could point at another target, so the selection and the opened set go back to index 0.
    if (hedefAnahtari_ == anahtar) return false;
    hedefAnahtari_ = anahtar;
    hedefler_ = paketHedefleri(paket, izin, kabuk_->ekranlar_);
    secili_ = 0;
    acilanlar_ = {0};
    return true;
}

Izinler KabukDurumu::izinler(const QString& modul) const {
    // No value means that the permissions are not known: no shell, no company database, no stored
    // entry, unreadable JSON, or a module that is absent or not an array. An empty array is
    // different and gives an empty set, meaning known but with nothing granted.
    if (!kabuk_) return std::nullopt;
    const auto vt = kabuk_->ayar_.kurulum->firmaVeritabani();
    if (!vt) return std::nullopt;
    const std::optional<QString> deger = vt->meta(QStringLiteral("permissions"));
    if (!deger) return std::nullopt;
    const Json j = jsonOku<Json>(*deger);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto it = j.find(utf8(modul));
    if (it == j.end() || !it->is_array()) return std::nullopt;
    QSet<QString> s;
    for (const Json& e : *it) s.insert(e.is_string() ? qmetin(e.get<std::string>()) : jsonMetni(e));
    return s;
}

QCoro::Task<> KabukDurumu::alanDegistir(qint64 firmaId) {
    if (!kabuk_) co_return;
    const auto kurulum = kabuk_->ayar_.kurulum;
    // A request is dropped while this object is switching, while the installation reports a
    // running switch, or when the company is already active.
    if (degisimSuruyor_ || kurulum->etkinFirmaId() == firmaId || kurulum->surenDegisim()) co_return;
    QString ad;
    for (const FirmaOzeti& f : kurulum->firmalar()) {
        if (f.id == firmaId) {
            ad = f.name;
            break;
        }
    }
    degisimSuruyor_ = true;
    // The state object may be destroyed while the switch is awaited. The guarded pointer is
    // therefore tested before any member is touched again.
    QPointer<KabukDurumu> self(this);
    std::exception_ptr hata;
    try {
        auto is = kurulum->firmaDegistir(firmaId);
        co_await is;
    } catch (...) {
        // The error is kept rather than handled here, so that success and failure both pass the
        // checks below and both clear degisimSuruyor_. Without that, one failed switch would block
        // later ones.
        hata = std::current_exception();
    }
    if (!self) co_return;
    degisimSuruyor_ = false;
    if (!kabuk_ || !takiliMi(kabuk_)) co_return;
    if (hata) {
        beklenmedikseRaporla("firma değiştirme", hata);
        BildirimCubugu::bildir(baglam(), kAlanDegistirilemedi);
        duyur(baglam(), kAlanDegistirilemedi);
        co_return;
    }
    duyur(baglam(), Metinler::alanaGecildi(ad));
    // The refresh runs first so that the focus request goes to the selector of the new view, not
    // to one about to be replaced.
    kabuk_->yenileSimdi();
    kabuk_->seciciyeOdakla();
}

QCoro::Task<> KabukDurumu::alanEkle(qint64 firmaId) {
    if (!kabuk_) co_return;
    const auto kurulum = kabuk_->ayar_.kurulum;
    QString ad;
    for (const FirmaOzeti& f : kurulum->eklenebilirFirmalar()) {
        if (f.id == firmaId) {
            ad = f.name;
            break;
        }
    }
    // Each outcome, good or bad, ends as one text in metin, so there is a single path after the
    // wait. The typed errors supply their own wording and the last handler covers the rest. The
    // guard is checked before anything is shown, and a failure also refreshes the view and returns
    // focus to the selector.
    QPointer<KabukDurumu> self(this);
    QString metin;
    try {
        auto is = kurulum->firmaEkle(firmaId);
        co_await is;
        metin = Metinler::firmaEklendi(ad);
    } catch (const ApiHatasi& h) {
        metin = h.mesaj();
    } catch (const AgHatasi& h) {
        metin = agNedeniMetni(h.neden());
    } catch (...) {
        metin = yakalananHata("firma ekleme", kFirmaEklenemedi);
    }
    if (!self || !kabuk_ || !takiliMi(kabuk_)) co_return;
    BildirimCubugu::bildir(baglam(), metin);
    duyur(baglam(), metin);
    kabuk_->yenileSimdi();
    kabuk_->seciciyeOdakla();
}

bool KabukDurumu::asistanVar() const {
    // The assistant counts as present only with a panel factory, an open company database and a
    // speech state other than kapali. The selector button, the panel and the shortcut all rely on
    // this one answer.
    if (!kabuk_ || !kabuk_->ayar_.asistanPaneli) return false;
    const auto& kurulum = kabuk_->ayar_.kurulum;
    if (!kurulum->firmaVeritabani()) return false;
    return SesOrtami::varsayilan().durum(kurulum->metaOku()) != SesDurumu::kapali;
}

void KabukDurumu::paneliAc() {
    if (!asistanVar() || panelAcik_) return;
    panelAcik_ = true;
    bildir();
    if (!kabuk_) return;
    // bildir() asks for a refresh, but the panel is needed in this call to find its text field, so
    // the refresh is forced now. If there is no child named asistan-metin, the panel itself gets
    // the focus.
    kabuk_->yenileSimdi();
    if (QWidget* p = kabuk_->panel()) {
        auto* metin = p->findChild<QWidget*>(QStringLiteral("asistan-metin"));
        sonraOdakla(metin ? metin : p);
    }
}

void KabukDurumu::paneliKapat() {
    if (!panelAcik_) return;
    // The controller is told to let go while the panel is still up, but denetci_ is kept. Opening
    // the panel again for the same company and read model then reuses it through denetciAl.
    denetciBirak();
    panelAcik_ = false;
    bildir();
    if (!kabuk_) return;
    kabuk_->yenileSimdi();
    if (kabuk_->asistanDugmesi_) sonraOdakla(kabuk_->asistanDugmesi_);
}

namespace {

// Form kapanınca biter; bağlam gittiyse hiç açılmaz.
QCoro::Task<std::optional<CariSecimi>> kabukHizliCariAc(
    QPointer<QWidget> baglam, std::shared_ptr<const HizliCariTaslagi> taslak) {
    // The parameters are held by value, so they live as long as the coroutine. A lost or detached
    // context ends it with no selection, the same result type a caller has to handle anyway.
    if (!baglam || !takiliMi(baglam)) co_return std::nullopt;
    auto is = hizliCariFormuAc(baglam, std::move(taslak));
    co_return co_await is;
}

// Bırakma sürerken denetçiyi canlı tutar: kabuk onu o arada unutabilir.
QCoro::Task<> kabukDenetciBirak(std::shared_ptr<AsistanDenetcisi> denetci) {
    auto is = denetci->birak();
    co_await is;
}

}  // namespace

// The key pairs the company id with the address of the read model. The same company with a newly
// opened read model thus gives a different key, and the controller bound to the old one counts as
// stale. The address is only compared, never followed.
std::optional<std::pair<qint64, const KesintiOkuma*>> KabukDurumu::denetciAnahtariYap() const {
    if (!kabuk_) return std::nullopt;
    const auto& kurulum = kabuk_->ayar_.kurulum;
    const std::optional<qint64> firma = kurulum->etkinFirmaId();
    if (!firma || !kurulum->okuma()) return std::nullopt;
    return std::make_pair(*firma, static_cast<const KesintiOkuma*>(kurulum->okuma().get()));
}

bool KabukDurumu::denetciEskidi() const {
    // Without a controller nothing is stale. If a key can no longer be formed, the empty value
    // differs from the stored one, so an existing controller does count as stale.
    return denetci_ && denetciAnahtari_ != denetciAnahtariYap();
}

std::shared_ptr<AsistanDenetcisi> KabukDurumu::denetciAl() {
    const auto anahtar = denetciAnahtariYap();
    if (!anahtar) return nullptr;
    // A controller with the same key is reused. Otherwise the old one is shut down before the new
    // key is stored, because denetciAt clears the stored key as well.
    if (denetci_ && denetciAnahtari_ == anahtar) return denetci_;
    denetciAt();
    denetciAnahtari_ = anahtar;
    const auto& kurulum = kabuk_->ayar_.kurulum;
    auto katalog =
        std::make_shared<SesKatalogKaynagi>(kurulum->okuma(), kurulum->firmaVeritabani());
    const QPointer<KabukDurumu> self(this);
    // The callbacks see the state object and the installation only through weak references, so the
    // controller does not keep either alive through them. The catalogue source is different: the
    // three callbacks share it and hold it for as long as the controller has them.
    const std::weak_ptr<KesintiKurulumu> zayif = kurulum;
    AsistanDenetcisi::Degerler d;
    d.seslendirici = [self] { return seslendiriciSec(self ? self->baglam() : nullptr); };
    d.katalog = [katalog] { return katalog->call(); };
    d.katalogAl = [katalog] { return katalog->al(); };
    d.katalogHazirla = [katalog] { katalog->hazirla(); };
    d.okuma = kurulum->okuma();
    d.servis = [zayif]() -> std::shared_ptr<KesintiServisi> {
        const auto k = zayif.lock();
        return k ? k->kesintiServisi() : nullptr;
    };
    d.kanal = kanal_;
    d.git = [self](const QString& hedef) { return self && self->git(hedef); };
    d.hizliCariAc = [self](std::shared_ptr<const HizliCariTaslagi> taslak) {
        return kabukHizliCariAc(self ? self->baglam() : nullptr, std::move(taslak));
    };
    d.tanimaKapandi = [](TanimaDurumu durum) { SesOrtami::varsayilan().tanimaKapandi(durum); };
    d.alanTuru = [self] {
        // Before a company is known, or when its kind has not been recorded yet, the kind falls
        // back to isletme.
        if (!self || !self->sonFirmaId_) return AlanTuru::isletme;
        return self->alanTurleri_.value(*self->sonFirmaId_, AlanTuru::isletme);
    };
    denetci_ = AsistanDenetcisi::yeni(std::move(d));
    return denetci_;
}

void KabukDurumu::denetciBirak() {
    // This ends the current activity but keeps the object for later use; denetciAt is the one that
    // gives it up for good.
    if (!denetci_) return;
    korumaliBaslat("asistanı bırak", kabukDenetciBirak(denetci_));
}

void KabukDurumu::denetciAt() {
    if (!denetci_) return;
    // The member is emptied first, so a call that comes back here during shutdown finds no
    // controller and returns. The local pointer keeps the object alive until dispose(), and the
    // started release task holds its own reference beyond that.
    const auto d = std::move(denetci_);
    denetci_.reset();
    denetciAnahtari_.reset();
    korumaliBaslat("asistanı bırak", kabukDenetciBirak(d));
    d->dispose();
}

void KabukDurumu::paneliDegistir() {
    if (panelAcik_) {
        paneliKapat();
    } else {
        paneliAc();
    }
}

QCoro::Task<> KabukDurumu::kullaniciDegistir() {
    if (!kabuk_) co_return;
    auto oturum = kabuk_->ayar_.kurulum->oturumYoneticisi();
    if (!oturum) co_return;
    // The lorbek:: prefix selects the free function; without it the name would resolve to this
    // method.
    auto is = lorbek::kullaniciDegistir(baglam(), std::move(oturum));
    co_await is;
}

bool KabukDurumu::kullaniciKisayolu(QKeyEvent* olay) {
    // This is reached for key presses across the application, so the cheap tests come first.
    // Holding the key down does not start the switch again.
    if (olay->type() != QEvent::KeyPress || olay->isAutoRepeat() || olay->key() != Qt::Key_L) {
        return false;
    }
    if (!kabuk_ || !takiliMi(kabuk_)) return false;
    const auto oturum = kabuk_->ayar_.kurulum->oturumYoneticisi();
    // The shortcut works only in a shared session with a signed-in user, and not while the screen
    // is locked. In the other cases the key press is passed on untouched.
    if (!oturum || !oturum->paylasimli() || !oturum->kullanici()) return false;
    if (KilitDurumu::kilitliMi(kabuk_)) return false;
    const Qt::KeyboardModifiers m = olay->modifiers();
    // Ctrl must be down and neither Shift nor Alt: Ctrl+L matches, Ctrl+Shift+L does not.
    if (!(m & Qt::ControlModifier) || (m & (Qt::ShiftModifier | Qt::AltModifier))) return false;
    korumaliBaslat("kullanıcı değiştir", kullaniciDegistir());
    return true;
}

void KabukDurumu::oturumKapandi() {
    if (!kabuk_ || !takiliMi(kabuk_)) return;
    AcikRotalar* rotalar = kabuk_->ayar_.rotalar;
    // Pages pushed above the shell belong to the closing session, so they go first. With no route
    // tracker that has a navigator, the pages are removed from the top until one is left.
    if (rotalar && rotalar->gezgin()) {
        rotalar->ustekileriKaldir();
    } else if (Gezgin* g = Gezgin::of(kabuk_)) {
        while (g->rotalar().size() > 1) g->kaldir(g->ust());
    }
    denetciAt();
    // The number is part of the key in hedefleriYerlestir. Going from firma-7-oturum-0 to
    // firma-7-oturum-1 replaces the whole stack, so the next user does not get the previous user's
    // screens, even in the same company.
    ++oturumNo_;
    panelAcik_ = false;
    secili_ = 0;
    acilanlar_ = {0};
    bildir();
}

// --- Kabuk ---

Kabuk::Kabuk(KabukAyari ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("kabuk"));
    setFocusPolicy(Qt::ClickFocus);
    ekranlar_ = ayar_.ekranlar ? *ayar_.ekranlar : hedefEkranlari(ayar_.saat);
    // The state comes before the scopes because it owns the assistant channel that one of them
    // hands to the widgets below.
    durum_ = new KabukDurumu(this);
    kapsam_ = KurulumKapsami::koy(
        this, {ayar_.kurulum, ayar_.urlAc, ayar_.pinDeposu, ayar_.biyometri, ayar_.gomuluAcici});
    kanalKapsami_ = kapsamKoy(this, new AsistanKanaliKapsami(durum_->kanal()));
    duzen_ = new QVBoxLayout(this);
    duzen_->setContentsMargins(0, 0, 0, 0);
    duzen_->setSpacing(0);
    // The sources below all lead to the same refresher, so their changes end in kur() and not in
    // separate partial updates.
    yenileyici_ = new Yenileyici(this, [this] { kur(); });
    yenileyici_->izle(ayar_.kurulum.get());
    yenileyici_->izle(ayar_.kurulum->oturumYoneticisi().get());
    yenileyici_->izle(&SesOrtami::varsayilan());
    durum_->dinle(this, [this] { yenileyici_->iste(); });
    // Yazı ölçeği değişince panelin yeri (yanında ya da altında) yeniden seçilir.
    temayiIzle(this, [this](const Tema&) { yenileyici_->iste(); });
    KisayolKapani::kur();
    kisayollariKur();
    // Hedef ekranındaki son odak: açık ekranın menü öğesine tıklanınca geri verilir.
    connect(qApp, &QApplication::focusChanged, this,
            korumali("kabuk odağı", [this](QWidget*, QWidget* yeni) {
                if (yeni && hedefKutusu_ && hedefKutusu_->isAncestorOf(yeni)) hedefOdagi_ = yeni;
            }));
    // The first build comes last, since it uses the layout, the scopes and the shortcuts made
    // above.
    kur();
}

void Kabuk::hedefSecildi(int sira) {
    // The comparison has to be made before sec(), which overwrites the selected index.
    const bool ayni = sira == durum_->secili();
    durum_->sec(sira);
    if (!ayni) return;
    // Açık ekranın kendi öğesine tıklamak odağı ekrandan almaz: satışta arama odakta kalır,
    // sıradaki okutma oraya düşer.
    QWidget* w = hedefOdagi_;
    const QWidget* ekran = hedefEkrani(durum_->hedefler().value(sira).id);
    // Focus is given back only if the remembered widget lies in the current screen and can still
    // take it. Otherwise it stays where the click left it.
    if (w && ekran && ekran->isAncestorOf(w) && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

Kabuk::~Kabuk() {
    // What the shell has handed out is taken back first: the view choice returns to the outer
    // shell, the session hook is removed using the same pointer it was registered with, and the
    // application stops sending events here.
    ustlen(false);
    if (kapanisKancasi_) {
        if (const auto o = ayar_.kurulum->oturumYoneticisi())
            o->oturumKapanirkenKaldir(kapanisKancasi_);
    }
    if (filtreli_) qApp->removeEventFilter(this);
    // Hedef ekranları kanaldan ve kapsamlardan önce gider.
    delete govde_.data();
}

void Kabuk::yenileSimdi() {
    yenileyici_->simdi();
}

QWidget* Kabuk::hedefEkrani(const QString& id) const {
    const auto it = ekranlarim_.find(id);
    return it == ekranlarim_.end() ? nullptr : it->data();
}

bool Kabuk::yanMenuSigar(int genislik, const Tema& tema) {
    // The 1 is the divider line. If the menu took 200 and the content minimum were 400, a width of
    // 601 would fit and 600 would not.
    return genislik >= YanMenu::genislik(tema.yaziOlcegi) + 1 + tema.olcu(kMenuluIcerikEnAz);
}

bool Kabuk::genis() const {
    return yanMenuSigar(width(), Tema::of(this));
}

bool Kabuk::panelYaninda() const {
    if (!cokGenis() || !genis()) return false;
    const Tema t = Tema::of(this);
    // The side panel needs room for the menu, the panel, the smallest content width and two
    // divider lines of one pixel each, hence the 2.
    return width() >= YanMenu::genislik(t.yaziOlcegi) + panelGenisligi() + t.olcu(kIcerikEnAz) + 2;
}

int Kabuk::altPanelSiniri() const {
    // Kullanılabilir yükseklik: hedef ekranlarla alttaki panelin paylaştığı (başlık, bantlar ve
    // alt çubuk dışında kalan); panel onun en çok yarısını alır.
    int h = icerik_ ? icerik_->height() : height();
    for (QWidget* w : {ustKutu_, altCubukKutu_})
        if (w && !w->isHidden()) h -= w->height();
    // With a content height of 700, a header of 100 and a bottom bar of 60, 540 remain and the
    // limit is 270. In a very small window the difference can go below zero, so it is held at 0.
    return std::max(0, h / 2);
}

bool Kabuk::alcak() const {
    return alcakPencere(this);
}

bool Kabuk::rayli() const {
    // The vertical bar is used only in a low window where the side menu does not fit; a window
    // that is wide enough gets the menu even when low.
    if (genis() || !alcak()) return false;
    // Dikey çubuğun genişliği: sekmenin en az genişliği ve payları, çubuk yazısıyla.
    const Tema t = cubukTemasi(Tema::of(this), true);
    return width() >= kRayliIcerikEnAz + t.olcu(140);
}

int Kabuk::panelGenisligi() const {
    return Tema::of(this).olcu(kPanelGenisligi);
}

QStackedWidget* Kabuk::yigin() const {
    return hedefKutusu_ ? qobject_cast<QStackedWidget*>(hedefKutusu_->icerik()) : nullptr;
}

AlanSecici* Kabuk::alanSecici(bool genis, QWidget* sonEk) {
    AlanSecici::Ayar a;
    a.kurulum = ayar_.kurulum;
    a.turler = AlanSecici::turleriBirlestir(ayar_.kurulum->firmalar(), durum_->alanTurleri_);
    a.genis = genis;
    // The selector's callbacks may outlive the state object, so they hold a guarded pointer and do
    // nothing once it is gone.
    QPointer<KabukDurumu> d(durum_);
    a.firmaSecildi = [d](qint64 id) {
        if (d) korumaliBaslat("firma değiştir", d->alanDegistir(id));
    };
    a.hesapEkle = ayar_.hesapEkle;
    a.digerHesaplar = ayar_.digerHesaplar;
    a.hesapSecildi = ayar_.hesapSec;
    a.hesapAdi = ayar_.hesapAdi;
    a.firmaEkle = [d](qint64 id) {
        if (d) korumaliBaslat("firma ekle", d->alanEkle(id));
    };
    a.sonEk = sonEk;
    // alcak_ is measured in tamKur, so it is used only for the full form. The other forms get the
    // normal layout of the selector.
    a.tekSatir = alcak_ && bicim_ == KabukBicimi::tam;
    return new AlanSecici(std::move(a));
}

QWidget* Kabuk::alanliSayfa(QWidget* sayfa) {
    // With no company there is nothing to choose, so the page is returned without a selector above
    // it and secici_ stays empty.
    if (ayar_.kurulum->firmalar().isEmpty()) return sayfa;
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const QWidget* pencere = window();
    auto* s = alanSecici(pencere && yanMenuSigar(pencere->width(), Tema::of(this)));
    secici_ = s;
    l->addWidget(s);
    l->addWidget(sayfa, 1);
    return w;
}

void Kabuk::kur() {
    KabukDurumu& d = *durum_;
    const auto& k = ayar_.kurulum;
    // Değişim sürerken eski şirketin veritabanı kapanmış olabilir: görünüm değişim bitince
    // (kök bildirir) kurulur.
    if (k->surenDegisim()) return;
    const std::optional<qint64> firmaId = k->etkinFirmaId();
    // Indexes belong to the company they were chosen in, so a new company starts at the first
    // target with only that one opened.
    if (firmaId != d.sonFirmaId_) {
        d.sonFirmaId_ = firmaId;
        d.secili_ = 0;
        d.acilanlar_ = {0};
    }
    const auto oturum = k->oturumYoneticisi();
    // A shared device with nobody signed in shows an empty body. This test comes before the
    // company data is looked at.
    if (oturum && oturum->paylasimli() && !oturum->kullanici()) {
        bicimKur(KabukBicimi::bos, QStringLiteral("bos"));
        return;
    }
    const auto servis = k->kesintiServisi();
    const QString fid = kabukFirmaMetni(firmaId);
    const auto vt = k->firmaVeritabani();
    // The database exists but has no company record yet, so the waiting page is shown. The key
    // carries the company, and moving to another one rebuilds the page.
    if (servis && vt && !vt->meta(QStringLiteral("company"))) {
        bicimKur(KabukBicimi::veriBekleniyor, QStringLiteral("veri-") + fid);
        return;
    }
    const std::optional<QString> paket = servis ? servis->paket() : std::nullopt;
    // The kind is remembered per company, so the selector can still show it after the user has
    // moved to another company.
    if (servis && firmaId) d.alanTurleri_[*firmaId] = alanTuruVarsayilan(paket);
    d.hedefleriKur();
    if (servis && !servis->kesintiEkranlariAcik()) {
        bicimKur(KabukBicimi::webYonlendirme,
                 QStringLiteral("web-") + fid + QLatin1Char('-') + paket.value_or(QString()));
        return;
    }
    // This key is the same for all companies, so the frame stays when the company changes. The
    // target stack has its own key and is replaced inside the frame.
    bicimKur(KabukBicimi::tam, QStringLiteral("tam"));
    tamKur();
}

void Kabuk::bicimKur(KabukBicimi bicim, const QString& anahtar) {
    // Same form and same key mean that the body stays. The shortcut states below are still set on
    // each pass, because they have to match the form even when nothing is rebuilt.
    const bool devam = govde_ && bicim == bicim_ && anahtar == bicimAnahtari_;
    bicim_ = bicim;
    bicimAnahtari_ = anahtar;
    const bool tam = bicim == KabukBicimi::tam;
    // Başlık yalnız tam biçimde: öbür biçimlerde görünüm seçimi masaüstü kabuğunun çubuğunda.
    if (!tam) ustlen(false);
    for (QShortcut* s : fKisayollari_) s->setEnabled(tam);
    if (!tam && asistanKisayolu_) asistanKisayolu_->setEnabled(false);
    if (devam) return;
    if (govde_) {
        // Whether the selector had the focus must be noted before the old body goes. The earlier
        // flag is kept as well, so a request still waiting for a selector is not lost.
        seciciOdagiTasi_ = seciciOdagiTasi_ || (secici_ && odakIcinde(secici_));
        const bool odakIceride = odakIcinde(govde_);
        duzen_->removeWidget(govde_);
        kaldirVeSil(govde_);
        if (odakIceride) setFocus(Qt::OtherFocusReason);
    }
    // These pointers refer to parts of the body just removed, so they are cleared before the new
    // one is built. Clearing the signatures as well makes the new, empty boxes get filled even if
    // the data has not changed.
    icerik_ = nullptr;
    gezinme_ = nullptr;
    hedefKutusu_ = nullptr;
    serit_ = nullptr;
    bantlar_ = nullptr;
    ustKutu_ = nullptr;
    ustSatiri_ = nullptr;
    gorunumKutu_ = nullptr;
    // An empty value equals neither true nor false, so the next tamKur is sure to arrange the
    // header.
    ustAlcak_.reset();
    ekranlarim_.clear();
    gezinmeImzasi_.clear();
    seciciImzasi_.clear();
    oturumImzasi_.clear();
    secici_ = nullptr;
    asistanDugmesi_ = nullptr;
    panel_ = nullptr;

    QWidget* yeni = nullptr;
    const auto& k = ayar_.kurulum;
    switch (bicim) {
        case KabukBicimi::bos:
            yeni = new QWidget;
            break;
        case KabukBicimi::veriBekleniyor: {
            auto* v = new VeriBekleniyor(k);
            v->setObjectName(anahtar);
            yeni = alanliSayfa(v);
            break;
        }
        case KabukBicimi::webYonlendirme: {
            const auto servis = k->kesintiServisi();
            const auto vt = k->firmaVeritabani();
            WebYonlendirmeAyari a;
            a.paket = servis ? servis->paket() : std::nullopt;
            a.aboneAdresi = vt ? vt->meta(QStringLiteral("abone_adresi")) : std::nullopt;
            a.urlAc = ayar_.urlAc;
            a.istemci = k->apiIstemcisi();
            a.firmaId = k->etkinFirmaId();
            a.slug = etkinFirmaSlug(*k);
            a.cevrimici = kabukCevrimici(*k);
            yeni = alanliSayfa(new WebYonlendirme(std::move(a)));
            break;
        }
        case KabukBicimi::tam:
            // tamIskeleti sets govde_ itself, so the check after the switch leaves it alone. The
            // other forms hand over their page through yeni.
            tamIskeleti();
            yeni = govde_;
            break;
    }
    if (yeni != govde_) govde_ = yeni;
    if (!govde_->objectName().startsWith(QStringLiteral("kabuk-"))) {
        govde_->setObjectName(QStringLiteral("kabuk-govde"));
    }
    duzen_->addWidget(govde_);
    govde_->show();
    // In the full form the selector does not exist yet; tamKur gives the focus once it has been
    // built.
    if (bicim != KabukBicimi::tam) seciciOdaginiVer();
}

void Kabuk::seciciOdaginiVer() {
    // The request is used up once. If there is no selector yet, the flag stays set and a later
    // build serves it.
    if (!seciciOdagiTasi_ || !secici_) return;
    seciciOdagiTasi_ = false;
    sonraOdakla(secici_->dugme());
}

void Kabuk::seciciyeOdakla() {
    // Bir sonraki turda o an gösterilen seçiciye; arada seçici yeniden kurulursa odak yenisine.
    seciciOdagiTasi_ = true;
    QTimer::singleShot(0, this, korumali("seçici odağı", [this] {
                           if (!seciciOdagiTasi_ || !secici_) return;
                           seciciOdagiTasi_ = false;
                           secici_->dugme()->setFocus(Qt::OtherFocusReason);
                       }));
}

void Kabuk::tamIskeleti() {
    auto* tam = new QWidget;
    tam->setObjectName(QStringLiteral("kabuk-tam"));
    auto* satir = new QHBoxLayout(tam);
    satir->setContentsMargins(0, 0, 0, 0);
    satir->setSpacing(0);

    // İçerik sütunu önce kurulur: odak sırasında şerit, seçici, oturum çubuğu ve bantlar yan
    // menüden önce gelir.
    icerik_ = new QWidget(tam);
    icerik_->setObjectName(QStringLiteral("kabuk-icerik"));
    // The navigation scope starts empty, and tamKur fills it before any target screen is created.
    gezinme_ = kapsamKoy(icerik_.data(), new KabukGezinmesi({}));
    auto* sutun = new QVBoxLayout(icerik_);
    sutun->setContentsMargins(0, 0, 0, 0);
    sutun->setSpacing(0);
    // Başlık (şerit, seçici, oturum çubuğu, görünüm seçimi) ve bantlar bir kapta: alçak
    // pencerede çubuk temasıyla çizilir.
    ustKutu_ = new QWidget(icerik_);
    ustKutu_->setObjectName(QStringLiteral("kabuk-ust"));
    auto* ust = new QVBoxLayout(ustKutu_);
    ust->setContentsMargins(0, 0, 0, 0);
    ust->setSpacing(0);
    auto* baslik = new QWidget(ustKutu_);
    baslik->setObjectName(QStringLiteral("kabuk-baslik"));
    ustSatiri_ = new QBoxLayout(QBoxLayout::TopToBottom, baslik);
    ustSatiri_->setContentsMargins(0, 0, 0, 0);
    ustSatiri_->setSpacing(0);
    serit_ = new Serit(nullptr, ayar_.saat, baslik);
    seciciKutu_ = kabukKutu(baslik, QStringLiteral("secici-kutusu"));
    oturumKutu_ = kabukKutu(baslik, QStringLiteral("oturum-kutusu"));
    gorunumKutu_ = kabukKutu(baslik, QStringLiteral("gorunum-kutusu"));
    bantlar_ = new DurumBantlari(ayar_.yenidenEsle, ustKutu_);
    ust->addWidget(baslik);
    ust->addWidget(bantlar_);
    new CubukTemasi(ustKutu_);
    // A new stack is made for each key, which is how the screens of another company or session are
    // replaced together.
    hedefKutusu_ = new AnahtarliKutu([](const QString&) { return new QStackedWidget; }, icerik_);
    // Galerinin denetimi: pencerenin ekrana kalan yeri (alçak pencerede çubuklar en çok üçte bir).
    hedefKutusu_->setProperty("ekranAlani", true);
    altKutu_ = kabukKutu(icerik_, QStringLiteral("alt-panel-kutusu"));
    // Açık asistan paneli kullanıcının açtığı çalışma alanıdır, çubuk değil.
    altKutu_->setProperty("ekranAlani", true);
    altCubukKutu_ = kabukKutu(icerik_, QStringLiteral("alt-cubuk-kutusu"));
    new CubukTemasi(altCubukKutu_);
    sutun->addWidget(ustKutu_);
    // The stretch of 1 gives the target screens the height that the header, the lower panel and
    // the bottom bar leave over.
    sutun->addWidget(hedefKutusu_, 1);
    sutun->addWidget(altKutu_);
    sutun->addWidget(altCubukKutu_);

    yanKutu_ = kabukKutu(tam, QStringLiteral("yan-kutu"));
    new CubukTemasi(yanKutu_);
    yanAyirici_ = kabukDikeyCizgi(tam);
    sagAyirici_ = kabukDikeyCizgi(tam);
    sagKutu_ = kabukKutu(tam, QStringLiteral("sag-panel-kutusu"));
    // This is only a starting width; panelKur sets the one scaled to the theme.
    sagKutu_->setFixedWidth(kPanelGenisligi);
    satir->addWidget(yanKutu_);
    satir->addWidget(yanAyirici_);
    satir->addWidget(icerik_, 1);
    satir->addWidget(sagAyirici_);
    satir->addWidget(sagKutu_);
    yanAyirici_->hide();
    sagAyirici_->hide();
    govde_ = tam;
}

void Kabuk::tamKur() {
    KabukDurumu& d = *durum_;
    const auto& k = ayar_.kurulum;
    // The height class is measured once per pass, so the selector, the session bar and the header
    // are built for the same answer.
    alcak_ = alcak();
    // This comes before seciciKur and oturumKur because it clears their signatures when the
    // arrangement changes, and they then rebuild in the same pass.
    if (ustAlcak_ != alcak_) ustuYerlestir(alcak_);
    const auto servis = k->kesintiServisi();
    // The service is remembered weakly. If it has died and no new one exists, both sides compare
    // as null, so the second test is what drops the leftover source.
    if (servis != d.seritServisi_.lock() || (!servis && d.seritKaynagi_)) {
        d.seritKaynagi_ = servis ? std::make_unique<ServisSeritKaynagi>(servis) : nullptr;
        d.seritServisi_ = servis;
    }
    serit_->setKaynak(d.seritKaynagi_.get());
    serit_->setVisible(servis != nullptr);

    const std::optional<QString> paket = servis ? servis->paket() : std::nullopt;
    const Izinler aidat = d.aidatIzinleri();
    const Izinler web = d.izinler(QStringLiteral("web"));
    const QList<WebBaglantisi> baglantilar = webBaglantilari(paket, aidat, web);
    QPointer<KabukDurumu> dp(durum_);
    KabukGezinmesi::Degerler g;
    const QStringList ids = hedefKimlikleri(d.hedefler_);
    g.hedefKimlikleri = QSet<QString>(ids.begin(), ids.end());
    g.git = [dp](const QString& id, std::optional<QString> alt) {
        if (dp) dp->git(id, std::move(alt));
    };
    g.istek = d.istek_;
    g.hedefler = d.hedefler_;
    g.baglantilar = baglantilar;
    g.baglantiAc = [dp](const WebBaglantisi& b) {
        if (dp) korumaliBaslat("web bağlantısı", dp->webAc(b));
    };
    g.cubuktakiSayi = cubuktakiSayi(d.hedefler_, genis());
    // The navigation values are in place before hedefleriYerlestir creates screens, so a new
    // screen finds the current targets and links from the start.
    gezinme_->setDegerler(std::move(g));

    seciciKur();
    oturumKur();
    // The order matters here: the view choice is fitted into the width left by the selector and
    // the session bar, so both must be up to date. The panel comes last because its height limit
    // depends on the header and the bottom bar.
    gorunumuKur();
    gezinmeKur();
    hedefleriYerlestir();
    panelKur();
    // Seçici ya da oturum çubuğu gezinmeden ayrı yeniden kurulabilir: sıra her turda yeniden.
    sekmeSirasi();
    const bool kisayolAcik = Tercihler::oku(k->metaOku()).kisayolAcik;
    for (QShortcut* s : fKisayollari_) s->setEnabled(kisayolAcik);
    // Asistan ayarı kapalıyken de tuş kabuğundur: odaktaki düğmeye "boşluk" olarak inmez,
    // nasıl açılacağını söyler.
    if (asistanKisayolu_) asistanKisayolu_->setEnabled(static_cast<bool>(ayar_.asistanPaneli));
    seciciOdaginiVer();
}

void Kabuk::seciciKur() {
    const bool asistan = durum_->asistanVar();
    // Wide window, assistant present, normal height and company 7 of kind 0 give 110;7=0. The open
    // state of the panel is left out on purpose: it is passed to the button below, without a
    // rebuild that would disturb the focus.
    QString imza = QString::number(genis()) + QString::number(asistan) + QString::number(alcak_);
    const auto turler =
        AlanSecici::turleriBirlestir(ayar_.kurulum->firmalar(), durum_->alanTurleri_);
    for (auto it = turler.begin(); it != turler.end(); ++it) {
        imza += QStringLiteral(";%1=%2").arg(it.key()).arg(static_cast<int>(it.value()));
    }
    if (imza != seciciImzasi_ || !secici_) {
        seciciImzasi_ = imza;
        // Focus is read before the old selector is removed. A pending request counts too, so the
        // focus moves to the new selector's button in both cases.
        const bool odakta = seciciOdagiTasi_ || (secici_ && odakIcinde(secici_));
        QWidget* dugme = nullptr;
        if (asistan) {
            QPointer<KabukDurumu> d(durum_);
            dugme = new AsistanDugmesi(durum_->panelAcik(), [d] {
                if (d) d->paneliDegistir();
            });
        }
        asistanDugmesi_ = dugme;
        auto* s = alanSecici(genis(), dugme);
        kabukKutuyaKoy(seciciKutu_, s);
        secici_ = s;
        if (odakta) sonraOdakla(s->dugme());
    }
    if (auto* b = qobject_cast<AsistanDugmesi*>(asistanDugmesi_.data())) {
        b->setAcik(durum_->panelAcik());
    }
}

void Kabuk::oturumKur() {
    const auto oturum = ayar_.kurulum->oturumYoneticisi();
    QString imza;
    std::optional<KasaKaydi> k;
    // Without a shared session and a signed-in user the signature stays empty and the bar is
    // removed. With a user it joins id, name and role, so a change in any of them rebuilds the
    // bar.
    if (oturum && oturum->paylasimli() && oturum->kullanici()) {
        k = oturum->kullanici();
        imza = QString::number(k->id) + QLatin1Char('|') + k->ad + QLatin1Char('|') + k->rol;
    }
    if (imza == oturumImzasi_) return;
    oturumImzasi_ = imza;
    if (!k) {
        kabukKutuyaKoy(oturumKutu_, nullptr);
        return;
    }
    QPointer<KabukDurumu> d(durum_);
    auto* cubuk = new OturumCubugu(
        k->ad, k->rol.isEmpty() ? std::nullopt : std::optional<QString>(k->rol), [d] {
            if (d) korumaliBaslat("kullanıcı değiştir", d->kullaniciDegistir());
        });
    cubuk->setSiki(alcak_);
    kabukKutuyaKoy(oturumKutu_, cubuk);
}

void Kabuk::gezinmeKur() {
    KabukDurumu& d = *durum_;
    const auto& k = ayar_.kurulum;
    const auto servis = k->kesintiServisi();
    const std::optional<QString> paket = servis ? servis->paket() : std::nullopt;
    const Izinler aidat = d.aidatIzinleri();
    const Izinler web = d.izinler(QStringLiteral("web"));
    const bool g = genis();
    // Alçak pencerede yan menü sığmıyorsa gezinme alt çubuk değil yanda dikey çubuk: ekranın
    // boyundan yer almaz.
    const bool ray = !g && rayli();
    const QSet<QString> kisayollar = kisayolKodlari(paket, aidat, web, d.hedefler_, g);
    const QList<WebBaglantisi> kalan =
        kalanBaglantilar(webBaglantilari(paket, aidat, web), kisayollar);
    // The service address is in the signature because the menu is given the service; a new service
    // needs a new menu even when the targets look the same. The shortcut codes come from a set and
    // are sorted, so their order cannot cause a rebuild.
    QStringList parcalar{QString::number(g), QString::number(ray), QString::number(d.secili_),
                         hedefKimlikleri(d.hedefler_).join(QLatin1Char(',')),
                         QString::number(reinterpret_cast<quintptr>(servis.get()))};
    for (const auto& b : kalan) parcalar << b.id;
    QStringList ks(kisayollar.begin(), kisayollar.end());
    ks.sort();
    parcalar << ks.join(QLatin1Char(','));
    const QString imza = parcalar.join(QLatin1Char('|'));
    if (imza == gezinmeImzasi_ && gezinmeDenetimi_) return;
    gezinmeImzasi_ = imza;
    // This is read while the old control still exists. After the change the focus goes to the
    // first focusable part of the new one, so keyboard users stay in the navigation.
    const bool odakta = gezinmeDenetimi_ && odakIcinde(gezinmeDenetimi_);

    QPointer<Kabuk> self(this);
    auto sec = [self](int i) {
        if (self) self->hedefSecildi(i);
    };
    QPointer<KabukDurumu> dp(durum_);
    // The installation is held weakly here, so a menu does not keep it alive; once it is gone the
    // answer is offline.
    std::weak_ptr<KesintiKurulumu> zayif = k;
    auto cevrimici = [zayif] {
        const auto kk = zayif.lock();
        return kk && kabukCevrimici(*kk);
    };
    auto ac = [dp](const WebBaglantisi& b) {
        if (dp) korumaliBaslat("web bağlantısı", dp->webAc(b));
    };
    // One of three forms is built: side menu, vertical bar in the side box, or bottom bar. The box
    // that is not used is emptied first, so two navigation controls do not remain side by side.
    if (g) {
        kabukKutuyaKoy(altCubukKutu_, nullptr);
        auto* m = new YanMenu({d.hedefler_, d.secili_, sec, kalan, servis, cevrimici, ac});
        kabukKutuyaKoy(yanKutu_, m);
        yanAyirici_->show();
        gezinmeDenetimi_ = m;
    } else if (ray) {
        kabukKutuyaKoy(altCubukKutu_, nullptr);
        auto* c = new AltCubuk(
            {d.hedefler_, d.secili_, sec, kalan, kisayollar, servis, cevrimici, ac, true});
        kabukKutuyaKoy(yanKutu_, c);
        yanAyirici_->show();
        gezinmeDenetimi_ = c;
    } else {
        kabukKutuyaKoy(yanKutu_, nullptr);
        yanAyirici_->hide();
        auto* c =
            new AltCubuk({d.hedefler_, d.secili_, sec, kalan, kisayollar, servis, cevrimici, ac});
        kabukKutuyaKoy(altCubukKutu_, c);
        gezinmeDenetimi_ = c;
    }
    if (odakta) {
        if (QWidget* w = ilkOdaklanabilir(gezinmeDenetimi_)) sonraOdakla(w);
    }
}

void Kabuk::hedefleriYerlestir() {
    KabukDurumu& d = *durum_;
    const QString anahtar = QStringLiteral("firma-") + kabukFirmaMetni(d.sonFirmaId_) +
                            QStringLiteral("-oturum-") + QString::number(d.oturumNo_);
    // The old screens go with the old stack, so the map is cleared before the key changes.
    // Otherwise the loops below would treat screens of the previous company or session as still
    // present.
    if (hedefKutusu_->anahtar() != anahtar || !hedefKutusu_->icerik()) {
        ekranlarim_.clear();
        hedefKutusu_->anahtarVer(anahtar);
    }
    auto* yigin = qobject_cast<QStackedWidget*>(hedefKutusu_->icerik());
    if (!yigin) return;
    QSet<QString> tutulan;
    for (int i = 0; i < d.hedefler_.size(); ++i) {
        if (d.acilanlar_.contains(i)) tutulan.insert(d.hedefler_[i].id);
    }
    // Screens that are no longer among the opened targets are removed, along with entries whose
    // widget has already been deleted. erase() returns the next position, so the iterator moves on
    // only in the other branch.
    for (auto it = ekranlarim_.begin(); it != ekranlarim_.end();) {
        if (!tutulan.contains(it.key()) || !it.value()) {
            if (QWidget* w = it.value()) {
                yigin->removeWidget(w);
                kabuktanKaldir(this, w);
            }
            it = ekranlarim_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < d.hedefler_.size(); ++i) {
        const KabukHedefi& h = d.hedefler_[i];
        // Only opened targets are built, and each one once. With targets 0 to 4 and 0 and 2
        // opened, two screens exist and the rest wait for their first visit.
        if (!d.acilanlar_.contains(i) || ekranlarim_.contains(h.id)) continue;
        QWidget* w = h.ekran ? h.ekran(yigin) : nullptr;
        // A target without a usable screen gets a blank page, so selecting it still has something
        // to show.
        if (!w) w = new QWidget(yigin);
        w->setObjectName(QStringLiteral("hedef-") + h.id);
        yigin->addWidget(w);
        ekranlarim_.insert(h.id, w);
    }
    if (d.secili_ >= 0 && d.secili_ < d.hedefler_.size()) {
        if (QWidget* w = hedefEkrani(d.hedefler_[d.secili_].id)) {
            const bool odakYiginda = odakIcinde(yigin);
            if (yigin->currentWidget() != w) {
                // The page that holds the focus is about to be hidden. Moving the focus to the
                // surrounding box keeps it inside the shell, where the shortcuts need it.
                if (odakYiginda) hedefKutusu_->setFocus(Qt::OtherFocusReason);
                yigin->setCurrentWidget(w);
            }
        }
    }
}

void Kabuk::ustuYerlestir(bool alcak) {
    ustAlcak_ = alcak;
    // Taking a widget out of the layout does not delete it or change its parent, so the same four
    // parts are simply placed again in another order.
    for (QWidget* w : {static_cast<QWidget*>(serit_), seciciKutu_, oturumKutu_, gorunumKutu_})
        ustSatiri_->removeWidget(w);
    if (alcak) {
        // Tek satır: seçici (asistan düğmesiyle), bağlantı durumu, oturumdaki kullanıcı ve
        // masaüstü kabuğunun görünüm seçimi.
        ustSatiri_->setDirection(QBoxLayout::LeftToRight);
        ustSatiri_->setContentsMargins(4, 0, 8, 0);
        ustSatiri_->setSpacing(8);
        // Spare width is shared 2 to 1 between the selector and the session bar; the strip and the
        // view choice get none.
        ustSatiri_->addWidget(seciciKutu_, 2);
        ustSatiri_->addWidget(serit_, 0, Qt::AlignVCenter);
        ustSatiri_->addWidget(oturumKutu_, 1);
        ustSatiri_->addWidget(gorunumKutu_, 0, Qt::AlignVCenter);
    } else {
        ustSatiri_->setDirection(QBoxLayout::TopToBottom);
        ustSatiri_->setContentsMargins(0, 0, 0, 0);
        ustSatiri_->setSpacing(0);
        ustSatiri_->addWidget(serit_);
        ustSatiri_->addWidget(seciciKutu_);
        ustSatiri_->addWidget(oturumKutu_);
        ustSatiri_->addWidget(gorunumKutu_);
    }
    serit_->setSiki(alcak);
    // Seçicinin ve oturum çubuğunun biçimi de değişir: bir sonraki kuruluşta yeniden.
    seciciImzasi_.clear();
    oturumImzasi_.clear();
}

void Kabuk::gorunumuKur() {
    DisKabukYuvasi* yuva = DisKabukYuvasi::of(this);
    // If the surrounding slot has changed, the old one is released before the pointer moves to the
    // new one. After that it could no longer be told.
    if (yuva != yuva_.data()) {
        ustlen(false);
        yuva_ = yuva;
    }
    const bool al = alcak_ && yuva && basliktaGorunumSigar();
    // The content count shows whether the view choice is already in place, so it is requested once
    // and not on every pass.
    if (al && !gorunumKutu_->layout()->count())
        kabukKutuyaKoy(gorunumKutu_, yuva->gorunumSecimi());
    else if (!al && gorunumKutu_->layout()->count())
        kabukKutuyaKoy(gorunumKutu_, nullptr);
    ustlen(al);
}

bool Kabuk::basliktaGorunumSigar() const {
    if (!ustSatiri_ || !icerik_) return false;
    const Tema t = Tema::of(ustKutu_);
    const QMargins m = ustSatiri_->contentsMargins();
    int gereken = m.left() + m.right();
    int parca = 0;
    for (QWidget* w : {seciciKutu_, static_cast<QWidget*>(serit_), oturumKutu_}) {
        if (!w || w->isHidden()) continue;
        gereken += w->minimumSizeHint().width();
        ++parca;
    }
    // Görünüm seçimi: iki simgeli bölüm ve çerçevesi.
    gereken += 2 * t.olcu(48) + 8 + ustSatiri_->spacing() * parca;
    return icerik_->width() >= gereken;
}

void Kabuk::ustlen(bool ustlendi) {
    // The slot is told only about real changes, so this may be called on every pass and again from
    // the destructor.
    if (ustlendi == ustlendi_) return;
    ustlendi_ = ustlendi;
    if (yuva_) yuva_->ustlen(ustlendi);
}

void Kabuk::panelKur() {
    KabukDurumu& d = *durum_;
    // An open flag is not enough: if the assistant is switched off or the company database goes
    // away, the panel is removed although panelAcik_ is still set.
    const bool acik = d.panelAcik_ && d.asistanVar();
    if (!acik) {
        if (panel_) kabuktanKaldir(this, panel_);
        panel_ = nullptr;
        kabukKutuyaKoy(sagKutu_, nullptr);
        kabukKutuyaKoy(altKutu_, nullptr);
        sagAyirici_->hide();
        return;
    }
    // Firma ya da okuma modeli değiştiyse panel yeni denetçiyle yeniden kurulur.
    if (panel_ && d.denetciEskidi()) {
        // The old panel is tied to the old controller. It is removed first, and the factory below
        // then gets a fresh controller through denetciAl.
        kabuktanKaldir(this, panel_);
        panel_ = nullptr;
    }
    if (!panel_) panel_ = ayar_.asistanPaneli(this, nullptr);
    const bool yaninda = panelYaninda();
    sagKutu_->setFixedWidth(panelGenisligi());
    QWidget* hedef = yaninda ? sagKutu_ : altKutu_;
    QWidget* diger = yaninda ? altKutu_ : sagKutu_;
    // A new panel has neither box as its parent, so it takes this path too. For an existing panel
    // this is a move between the side and the bottom; changing the parent loses the focus, so it
    // is noted before and given back after.
    if (panel_->parentWidget() != hedef) {
        const bool odakta = odakIcinde(panel_);
        if (auto* l = diger->layout()) l->removeWidget(panel_);
        diger->hide();
        hedef->layout()->addWidget(panel_);
        hedef->show();
        panel_->show();
        if (odakta) sonraOdakla(ilkOdaklanabilir(panel_));
    }
    sagAyirici_->setVisible(yaninda);
    altKutu_->setMaximumHeight(yaninda ? QWIDGETSIZE_MAX : altPanelSiniri());
    // Alttaki panel, içerik daralsa da kaymayan komut bölümü kadar yer alır (yarıyı aşmadan);
    // yer yetmezse hedef ekran (kendi içinde kayar) daralır, panelin komut alanı değil.
    hedefKutusu_->setMinimumHeight(yaninda ? 0 : 1);
    // The minimum is capped by the same limit as the maximum, so the two cannot conflict. With a
    // limit of 270, a panel asking for 320 gets 270 and one asking for 180 gets 180.
    altKutu_->setMinimumHeight(
        yaninda ? 0 : std::min(altPanelSiniri(), panel_->minimumSizeHint().height()));
}

void Kabuk::sekmeSirasi() {
    // The order is set only when the side box is shown and the content is in the same window,
    // since tab order can link only widgets of one window.
    if (!icerik_ || !yanKutu_ || yanKutu_->isHidden() || icerik_->window() != window()) return;
    // Şerit, seçici, oturum çubuğu ve bantlar bu sırayla yan menüden önce. Kutular sırayla
    // toplanır: sonradan kurulan bir parça zincirin sonuna eklenmiş olabilir. Kaldırılıp silinmeyi
    // bekleyenler (eski seçici, eski menü) sıraya girmez.
    const QList<QWidget*> kutular =
        alcak_ ? QList<QWidget*>{seciciKutu_, serit_, oturumKutu_, gorunumKutu_, bantlar_}
               : QList<QWidget*>{serit_, seciciKutu_, oturumKutu_, bantlar_};
    QList<QList<QWidget*>> kutuda(kutular.size());
    QWidget* w = icerik_;
    // The focus chain is a ring, so the walk normally ends back at icerik_. The fixed bound ends
    // it even if that point is not reached.
    for (int sinir = 0; sinir < 4096; ++sinir) {
        w = w->nextInFocusChain();
        if (!w || w == icerik_) break;
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != window() || !takiliMi(w)) {
            continue;
        }
        for (qsizetype i = 0; i < kutular.size(); ++i) {
            // Each widget is filed under the box that contains it, which keeps the chain order
            // inside a box while the boxes follow the order of the list above.
            if (kutular[i] && kutular[i]->isAncestorOf(w) && !kutuda[i].contains(w)) {
                kutuda[i] << w;
            }
        }
    }
    QList<QWidget*> sira;
    for (const auto& l : kutuda) sira += l;
    for (QWidget* m : yanKutu_->findChildren<QWidget*>()) {
        if ((m->focusPolicy() & Qt::TabFocus) && m->window() == window() && takiliMi(m)) {
            sira << m;
        }
    }
    // The pairs overlap, so A, B, C is linked as A to B and then B to C, which makes one
    // continuous order.
    for (int i = 1; i < sira.size(); ++i) QWidget::setTabOrder(sira[i - 1], sira[i]);
}

void Kabuk::kisayollariKur() {
    for (const Qt::Key tus : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
        auto* s = new QShortcut(QKeySequence(tus), this);
        // These shortcuts fire only while the focus is in the shell or below it, which is why the
        // code above keeps moving the focus back inside when it removes widgets.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, korumali("kabuk kısayolu", [this, tus] {
                    // The target is looked up when the key is pressed, because the list changes
                    // with package and permissions. A key that no current target uses does
                    // nothing.
                    const auto& hedefler = durum_->hedefler();
                    for (int i = 0; i < hedefler.size(); ++i) {
                        if (hedefler[i].kisayol == tus) {
                            durum_->sec(i);
                            return;
                        }
                    }
                }));
        fKisayollari_ << s;
    }
    asistanKisayolu_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space), this);
    asistanKisayolu_->setContext(Qt::WidgetWithChildrenShortcut);
    // It stays off until tamKur finds a panel factory, and bicimKur turns it off again in the
    // other forms.
    asistanKisayolu_->setEnabled(false);
    connect(asistanKisayolu_, &QShortcut::activated, this, korumali("asistan kısayolu", [this] {
                if (durum_->asistanVar()) {
                    durum_->paneliDegistir();
                    return;
                }
                QWidget* b = durum_->baglam();
                BildirimCubugu::bildir(b, kAsistanKapali);
                duyur(b, kAsistanKapali);
            }));
    auto* kacis = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    kacis->setContext(Qt::WidgetWithChildrenShortcut);
    connect(kacis, &QShortcut::activated, this, korumali("kabuk kaçış", [this] {
                // Escape closes the assistant panel first. Only with the panel closed does it go
                // back in the navigator.
                if (durum_->panelAcik()) {
                    durum_->paneliKapat();
                } else if (Gezgin* g = Gezgin::of(this)) {
                    g->cik();
                }
            }));
}

void Kabuk::yasamDegisti() {
    // When the application is paused or hidden, the controller lets go of its current activity but
    // is kept, so the open panel stays bound to it.
    durum_->denetciBirak();
}

QWidget* Kabuk::asistanPaneliKur(Kabuk* kabuk, QWidget* ust) {
    AsistanPaneli::Ayar a;
    a.denetci = kabuk->durum()->denetciAl();
    // Without an active company and read model there is no controller, and an empty widget is
    // returned so that the caller still has a panel to place.
    if (!a.denetci) return new QWidget(ust);
    a.mod = SesOrtami::varsayilan().durum(kabuk->ayar().kurulum->metaOku());
    const QPointer<KabukDurumu> d(kabuk->durum());
    a.kapat = [d] {
        if (d) d->paneliKapat();
    };
    return new AsistanPaneli(std::move(a), ust);
}

void Kabuk::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The shell can be shown many times, but the application filter is installed once and removed
    // in the destructor. A second flag guards the session hook and the life cycle connection
    // below.
    if (!filtreli_) {
        qApp->installEventFilter(this);
        filtreli_ = true;
    }
    if (!ilkGosterim_) return;
    ilkGosterim_ = false;
    if (const auto o = ayar_.kurulum->oturumYoneticisi()) {
        QPointer<KabukDurumu> d(durum_);
        kapanisKancasi_ = std::make_shared<const std::function<void()>>([d] {
            if (d) d->oturumKapandi();
        });
        // The hook is kept in kapanisKancasi_ because the destructor needs the same pointer to
        // remove it.
        o->oturumKapanirken(kapanisKancasi_);
    }
    connect(&YasamDongusu::ortak(), &YasamDongusu::degisti, this,
            korumali("yaşam döngüsü", [this](YasamDurumu y) {
                if (y == YasamDurumu::duraklatildi || y == YasamDurumu::gizli) yasamDegisti();
            }));
    sonraOdakla(this);
}

void Kabuk::hideEvent(QHideEvent* e) {
    // Üstüne sayfa itilen kabuk gizlenir ama yaşar: Ctrl+L süzgeci kabuk gidene dek kalır.
    QWidget::hideEvent(e);
}

void Kabuk::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (bicim_ != KabukBicimi::tam) return;
    const bool gezinmeGenis = gezinmeDenetimi_ && qobject_cast<YanMenu*>(gezinmeDenetimi_.data());
    auto* cubuk = qobject_cast<AltCubuk*>(gezinmeDenetimi_.data());
    const bool rayda = cubuk && cubuk->dikey();
    const bool panelSagda = panel_ && panel_->parentWidget() == sagKutu_;
    // What is built now is compared with what the new size calls for. A full pass runs only when a
    // limit is crossed, such as the menu no longer fitting or the panel changing sides; smaller
    // changes just adjust the height limits of the lower panel.
    if (gezinmeGenis != genis() || alcak() != alcak_ || rayda != rayli() ||
        (alcak_ && yuva_ && basliktaGorunumSigar() != ustlendi_) ||
        (panel_ && panelSagda != panelYaninda())) {
        koru("kabuk boyutu", [this] { kur(); });
    } else if (altKutu_) {
        altKutu_->setMaximumHeight(altPanelSiniri());
        if (panel_ && !panelSagda)
            altKutu_->setMinimumHeight(
                std::min(altPanelSiniri(), panel_->minimumSizeHint().height()));
    }
}

bool Kabuk::eventFilter(QObject* o, QEvent* e) {
    // Returning true stops the key press here, so the focused field does not receive it as well.
    if (e->type() == QEvent::KeyPress && durum_->kullaniciKisayolu(static_cast<QKeyEvent*>(e))) {
        return true;
    }
    // Başlığın parçalarının boyu (çubuk teması, yazı ölçeği, seçicinin adı) değişince görünüm
    // seçiminin satıra sığıp sığmadığına yeniden bakılır.
    if (o == ustKutu_ && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize) &&
        bicim_ == KabukBicimi::tam && alcak_ && yuva_ && basliktaGorunumSigar() != ustlendi_) {
        yenileyici_->iste();
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace lorbek
