/*
 * Keeps the state of the application root and rebuilds the visible frame from it. The first show
 * event starts ac(), which opens the active account, stores its installation and loads the PIN
 * state. State changes end in bildir(), to which the widget answers by asking yenileyici_ for a
 * run of kur(). That method turns the state into two text keys, an outer one for the frame and an
 * inner one for the first screen, and the keyed boxes call cerceve() and anaKur() to build what a
 * key names. Coroutines and callbacks hold the state through QPointer, because the root can be
 * destroyed while they wait.
 */
#include "kok/lorbek_uygulamasi.h"

#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ag/http_istemcisi.h"
#include "ag/merkez_adresi.h"
#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "altyapi/yakalanan_hata.h"
#include "arayuz/anahtarli_kutu.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/giris/eslesme_ekrani.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/giris/pin_ekrani.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/hata_metni.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "ekranlar/tercihler.h"
#include "hatalar.h"
#include "kesinti/kesinti_servisi.h"
#include "kok/hesap_islemleri.h"
#include "kullanicilar/pin_deposu.h"
#include "masaustu/isletme_web_kaynagi.h"
#include "masaustu/sakin_web_kaynagi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_kabugu.h"
#include "sakin/sakin_oturumu.h"

namespace lorbek {

namespace {

// Teknik ayrıntı (SQLite'ın iletisi, eklentinin ayrıntısı) ekrana gitmez; hatanın konduğu yer
// onu bir kez günlüğe yazar.
QString kokHataAciklamasi(std::exception_ptr h) {
    // Technical errors are replaced by a fixed sentence before their text is looked at. The rest
    // are rethrown so that their type picks the text: the message of a Hata, what() read as UTF-8
    // for other standard exceptions, and a fixed text for anything else.
    if (teknikHata(h)) return QStringLiteral("yeniden deneyin; sürerse programı yeniden başlatın.");
    try {
        std::rethrow_exception(h);
    } catch (const Hata& e) {
        return e.mesaj();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Bilinmeyen hata");
    }
}

// A missing id still gives a usable key part: id 3 makes "hesap-3", no id makes "hesap-null".
QString kokKimlik(std::optional<qint64> id) {
    return id ? QString::number(*id) : QStringLiteral("null");
}

QLabel* kokOrtaMetin(const QString& metin, const QString& anahtar) {
    auto* l = new QLabel(metin);
    l->setObjectName(anahtar);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setAccessibleName(metin);
    return l;
}

// Kökün hata sayfalarının iletisi: hata renginde, ortalı, ekran okuyucuya canlı bölge.
QLabel* kokHataMetni(const QString& metin, const QString& anahtar) {
    auto* l = new CanliEtiket;
    l->setObjectName(anahtar);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->goster(metin, true);
    return l;
}

// Açılışın ve PIN deposunun hata sayfası: ortada hata metni ve odaklı "Yeniden dene" düğmesi
// (sayfanın tek işi: klavye odağı hemen onda). Uzun metin büyük yazıda pencere kenarına değmez.
QWidget* yenidenDeneSayfasi(const QString& metin, const QString& metinAnahtari,
                            const QString& dugmeAnahtari, std::function<void()> basinca) {
    auto* s = new QWidget;
    auto* l = new QVBoxLayout(s);
    l->setContentsMargins(32, 16, 32, 16);
    l->addStretch();
    l->addWidget(kokHataMetni(metin, metinAnahtari));
    l->addSpacing(16);
    EtiketliDugme::Ayar da;
    da.etiket = QStringLiteral("Yeniden dene");
    da.basinca = std::move(basinca);
    da.otomatikOdak = true;
    auto* dugme = new EtiketliDugme(std::move(da));
    dugme->setObjectName(dugmeAnahtari);
    l->addWidget(dugme, 0, Qt::AlignCenter);
    l->addStretch();
    return s;
}

}  // namespace

// --- durum --------------------------------------------------------------------------------------

LorbekUygulamasiDurumu::LorbekUygulamasiDurumu(LorbekUygulamasi* kok, KokAyari ayar)
    : Gozlenebilir(kok),
      kok_(kok),
      ayar_(std::move(ayar)),
      y_(std::make_shared<HesapYoneticisi>(ayar_.kok, ayar_.destek, ayar_.saat)) {}

// The installation is closed last and outside gorevler_: cancelling that group must not also
// cancel the closing, which has to go on after this object is gone.
LorbekUygulamasiDurumu::~LorbekUygulamasiDurumu() {
    rotalar_.ayril();
    gorevler_.iptalEt();
    if (kurulum) kapatBaslat(std::move(kurulum));
}

// Static, so it can run when the state has already been destroyed. The lambda takes the pointer as
// a parameter instead of capturing it: parameters are kept in the coroutine frame, while captures
// would disappear with the temporary lambda at the first suspension.
void LorbekUygulamasiDurumu::kapatBaslat(std::shared_ptr<KesintiKurulumu> k) {
    if (!k) return;
    korumaliBaslat("hesap kapanışı", [](std::shared_ptr<KesintiKurulumu> k) -> QCoro::Task<> {
        auto kapanis = k->kapat();
        co_await kapanis;
    }(std::move(k)));
}

bool LorbekUygulamasiDurumu::gosteriliyor() const {
    return kok_ && takiliMi(kok_.data());
}

std::shared_ptr<BiyometriDogrulayici> LorbekUygulamasiDurumu::biyometri() const {
    if (!biyometri_) {
        biyometri_ = ayar_.biyometri ? ayar_.biyometri : std::make_shared<PlatformBiyometri>();
    }
    return biyometri_;
}

// Built at first use, so the HTTP client and the address are not needed until a resident screen
// asks for them. The returned reference points into this object and must not outlive it.
const SakinApi& LorbekUygulamasiDurumu::sakinApi() {
    if (!sakinApi_) {
        sakinApi_.emplace(ayar_.http ? ayar_.http : httpIstemcisiAc(),
                          ayar_.merkez ? *ayar_.merkez : merkezAdresi());
    }
    return *sakinApi_;
}

// The two optionals say different things: the outer one whether the question was asked, the inner
// one the answer. A "no web view" answer is therefore remembered too. Without a desktop builder
// the answer is empty and ayar_.masaustuWeb is not called, so a filled value also means that
// kurucular.masaustu can be called.
const std::optional<WebGorunumuKurucu>& LorbekUygulamasiDurumu::masaustuWeb() {
    if (!masaustuWeb_) {
        masaustuWeb_.emplace(ayar_.masaustuWeb && ayar_.kurucular.masaustu ? ayar_.masaustuWeb()
                                                                           : std::nullopt);
    }
    return *masaustuWeb_;
}

// Gives a copy, and nothing when no id is set or the id is not in the list. An id can be known
// before the list has been read, so callers must handle the empty result even with an open
// installation.
std::optional<Hesap> LorbekUygulamasiDurumu::acikHesap() const {
    if (!acikHesapId) return std::nullopt;
    for (const Hesap& h : hesapListesi)
        if (h.id == *acikHesapId) return h;
    return std::nullopt;
}

bool LorbekUygulamasiDurumu::sakinHesap() const {
    const auto h = acikHesap();
    return h && h->tur == hesaplar::HesapTuru::sakin;
}

// sakinHesap() comes first because it proves that acikHesap() has a value; the dereference after
// it depends on that order.
bool LorbekUygulamasiDurumu::sakinGirisli() const {
    return sakinHesap() && acikHesap()->adres && !sakinYenidenGiris;
}

QList<Hesap> LorbekUygulamasiDurumu::digerHesaplar() const {
    QList<Hesap> l;
    for (const Hesap& h : hesapListesi)
        if (!acikHesapId || h.id != *acikHesapId) l << h;
    return l;
}

// The name is given when there is another account to tell it apart from. With a single account the
// result is empty even if that account has a name.
std::optional<QString> LorbekUygulamasiDurumu::hesapAdi() const {
    if (digerHesaplar().isEmpty()) return std::nullopt;
    const auto h = acikHesap();
    return h ? h->ad : std::nullopt;
}

bool LorbekUygulamasiDurumu::eslenmis() const {
    return kurulum && kurulum->kesintiServisi() != nullptr;
}

bool LorbekUygulamasiDurumu::paylasimli() const {
    return kurulum && kurulum->paylasimli();
}

// The result can be present with etkin false: the gate widget then exists but is not in force.
// kur() calls this again on later changes and passes the new settings to the same gate.
std::optional<KilitKapisiAyari> LorbekUygulamasiDurumu::kilitKapisi() {
    if (!pinDeposu || !kurulum) return std::nullopt;
    KilitKapisiAyari a;
    a.pinDeposu = pinDeposu;
    a.biyometri = biyometri();
    a.saat = ayar_.saat;
    QPointer<LorbekUygulamasiDurumu> self(this);
    a.pinUnutuldu = [self] {
        if (self) self->yenidenEsle();
    };
    a.acilistaKilitli = acilistaKilitli;
    // While pairing again the gate is off, otherwise someone who forgot the PIN could not reach
    // the pairing screen. On a shared device it is on even while pinVar is unknown; elsewhere an
    // unknown pinVar counts as false, and anaAnahtariHesapla() shows a loading, error or PIN setup
    // page instead of the main screen.
    a.etkin = !yenidenEsleme && (eslenmis() || sakinGirisli()) &&
              (paylasimli() || pinVar.value_or(false));
    a.oturum = kurulum->oturumYoneticisi();
    a.hesapAdi = hesapAdi();
    a.zamanlayici = ayar_.zamanlayici;
    return a;
}

void LorbekUygulamasiDurumu::yenidenEsle() {
    yenidenEsleme = true;
    bildir();
}

// The flag makes sakinGirisli() false, which switches the gate off, and makes anaAnahtariHesapla()
// choose the resident login although the account still has its address.
void LorbekUygulamasiDurumu::sakinYenidenGirisIste() {
    sakinYenidenGiris = true;
    bildir();
}

void LorbekUygulamasiDurumu::pinDeposuKur() {
    if (!pinDeposu) pinDeposu = std::make_shared<PinDeposu>(ayar_.kok, ayar_.saat, ayar_.pinTuru);
}

void LorbekUygulamasiDurumu::kurulumKoy(std::shared_ptr<KesintiKurulumu> k) {
    // PIN deposu kökten önce: paylaşımlı cihazın ana ekranı ilk karesinden kapının ardında.
    pinDeposuKur();
    // Must come before the move below, which leaves k empty.
    bagla(k);
    kurulum = std::move(k);
    bildir();
}

void LorbekUygulamasiDurumu::hataKoy(std::exception_ptr h) {
    if (h && teknikHata(h)) korumaRaporu("uygulama açılışı", h);
    acmaHatasi = h;
    bildir();
}

// The manager and the settings are copied into locals, so the coroutine does not read members
// after a suspension. The move empties the copy, and ayar_.kurulum stays whole for the next
// opening.
QCoro::Task<std::shared_ptr<KesintiKurulumu>> LorbekUygulamasiDurumu::hesapAc(qint64 id) {
    auto y = y_;
    auto ayarlar = ayar_.kurulum;
    auto acilis = KesintiKurulumu::ac(y->depo(id), y->dizin(id), std::move(ayarlar));
    co_return co_await acilis;
}

QCoro::Task<> LorbekUygulamasiDurumu::ac() {
    QPointer<LorbekUygulamasiDurumu> self(this);
    auto y = y_;
    try {
        // The wait for the account store is limited to kDepoSiniri, 15 seconds. Opening the
        // account itself, further down, has no such limit here.
        auto etkinIs = sinirla(y->etkin(), kDepoSiniri, ayar_.zamanlayici);
        const Hesap etkin = co_await etkinIs;
        if (!self) co_return;
        auto acilis = hesapAc(etkin.id);
        auto k = co_await acilis;
        // If the root went away during the opening, nobody would own the new installation, so it
        // is closed here instead of merely dropped. self may be null at this point, which is why
        // kapatBaslat() must not touch members.
        if (!self || !gosteriliyor()) {
            kapatBaslat(std::move(k));
            co_return;
        }
        // The id is set before the installation is announced, because kur() builds the outer key
        // from both. In the other order the frame could be built under "hesap-null" and then a
        // second time.
        acikHesapId = etkin.id;
        kurulumKoy(std::move(k));
        auto liste = hesapBilgisiniGuncelle();
        co_await liste;
        if (!self) co_return;
        auto pin = pinYukle();
        co_await pin;
    } catch (...) {
        beklenmedikseRaporla("uygulama açılışı");
        if (self && gosteriliyor()) hataKoy(std::current_exception());
    }
}

// Does nothing for an account that is neither paired nor logged in, since such an account gets a
// pairing or login screen that does not ask for the PIN state.
QCoro::Task<> LorbekUygulamasiDurumu::pinYukle() {
    if (!kurulum || !(eslenmis() || sakinGirisli())) co_return;
    pinDeposuKur();
    QPointer<LorbekUygulamasiDurumu> self(this);
    // A share of its own keeps the store alive during the wait, even if the member is replaced
    // meanwhile.
    auto depo = pinDeposu;
    try {
        auto sorgu = sinirla(depo->kurulu(), kPinSiniri, ayar_.zamanlayici);
        const bool var = co_await sorgu;
        if (!self || !gosteriliyor()) co_return;
        pinVar = var;
        pinHatasi = nullptr;
    } catch (const ZamanAsimiHatasi&) {
        // A timeout goes to the page without a report, unlike the general handler below. Both
        // leave pinVar as it was, so an answer already known still wins over the error when the
        // screen is chosen.
        if (!self || !gosteriliyor()) co_return;
        pinHatasi = std::current_exception();
    } catch (...) {
        beklenmedikseRaporla("PIN deposu");
        if (!self || !gosteriliyor()) co_return;
        pinHatasi = std::current_exception();
    }
    bildir();
}

// The session is tied to the account id it was made for. If the id has changed, the old share is
// released before a new session is made; with the same id the same object comes back, so the web
// source and the native screens share one session. Without an installation the result is null.
std::shared_ptr<SakinOturumu> LorbekUygulamasiDurumu::oturum() {
    if (sakinOturumuHesabi != acikHesapId) sakinOturumu.reset();
    if (!sakinOturumu && kurulum) {
        const auto h = acikHesap();
        sakinOturumu = std::make_shared<SakinOturumu>(h && h->adres ? *h->adres : QString(),
                                                      sakinApi(), kurulum->anahtarDeposu());
    }
    sakinOturumuHesabi = acikHesapId;
    return sakinOturumu;
}

// --- widget -------------------------------------------------------------------------------------

LorbekUygulamasi::LorbekUygulamasi(KokAyari ayar, QWidget* ust)
    : QWidget(ust), durum_(new LorbekUygulamasiDurumu(this, std::move(ayar))) {
    setObjectName(QStringLiteral("lorbek-uygulamasi"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    dis_ = new AnahtarliKutu([this](const QString& anahtar) { return cerceve(anahtar); }, this);
    l->addWidget(dis_);
    cubuk_ = new BildirimCubugu(this);
    // Must exist before the direct kur() call below, which uses it at once. That call gives the
    // window its loading page before the first show event.
    yenileyici_ = new Yenileyici(this, [this] { kur(); });
    durum_->dinle(this, [this] { yenileyici_->iste(); });
    kur();
}

LorbekUygulamasi::~LorbekUygulamasi() = default;

void LorbekUygulamasi::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event again each time a hidden window returns; the flag keeps the account
    // from being opened a second time.
    if (basladi_) return;
    basladi_ = true;
    durum_->gorevler().baslat("uygulama açılışı", durum_->ac());
}

// Cuts the key at the first "|": "kabuk-3|4:Ev|Ofis" gives "kabuk-3".
QString LorbekUygulamasi::anaAnahtari() const {
    return anaKutusu_ ? anaKutusu_->anahtar().section(QLatin1Char('|'), 0, 0) : QString();
}

QWidget* LorbekUygulamasi::ana() const {
    return anaKutusu_ ? anaKutusu_->icerik() : nullptr;
}

void LorbekUygulamasi::kur() {
    auto& d = *durum_;
    // Kök ve yazma hizmeti her değişiminde çerçeve yenilenir.
    yenileyici_->birak();
    if (d.kurulum) {
        yenileyici_->izle(static_cast<Gozlenebilir*>(d.kurulum.get()));
        if (d.kurulum->kesintiServisi()) yenileyici_->izle(d.kurulum->kesintiServisi().get());
    }
    // Tema yalnız tercihler ya da platformun parlaklığı değişince uygulanır: her yazmada bütün
    // ağaca stil sayfası basılmasın. Dışarıdan verilen tema bir kez uygulanır.
    if (d.ayar().tema) {
        // With a given theme sonTercih_ serves just as a mark that it has been applied; the values
        // in it are not used.
        if (!sonTercih_) {
            sonTercih_ = Tercihler{};
            temaUygula(this, *d.ayar().tema);
        }
    } else {
        Tercihler t;
        // Veritabanı değişirken (şirket değişimi, cihazın çıkarılması) okunmaz: tema kalır.
        if (d.kurulum && d.kurulum->surenDegisim() && sonTercih_) {
            t = *sonTercih_;
        } else if (d.kurulum) {
            try {
                // If reading fails, t keeps its default values and the frame is still built, with
                // the default preferences.
                t = Tercihler::oku(d.kurulum->metaOku());
            } catch (...) {
                korumaRaporu("tercihler", std::current_exception());
            }
        }
        const auto parlaklik = platformParlakligi();
        if (!sonTercih_ || *sonTercih_ != t || sonParlaklik_ != parlaklik) {
            sonTercih_ = t;
            sonParlaklik_ = parlaklik;
            temaUygula(this, lorbekTema(t, parlaklik));
        }
    }

    // An open installation takes precedence over a stored error, so the error page appears only
    // when there is nothing open.
    const QString dis = d.kurulum      ? QStringLiteral("hesap-") + kokKimlik(d.acikHesapId)
                        : d.acmaHatasi ? QStringLiteral("acilamadi")
                                       : QStringLiteral("yukleniyor");
    // Has to be worked out before anahtarVer(), because afterwards the box already carries the new
    // key and the comparison would find no change.
    const bool yeniCerceve = dis_->anahtar() != dis || !dis_->icerik();
    dis_->anahtarVer(dis);
    if (!d.kurulum) return;
    // Veritabanı değişirken (hizmetler yokken hesap eşlenmemiş görünür, kapanan veritabanı
    // okunur) ilk ekran ve kapı olduğu gibi kalır: değişim bitince kök bildirir.
    if (!yeniCerceve && d.kurulum->surenDegisim()) return;
    // An existing gate takes new settings in place, which keeps the frame under it. A gate just
    // built by cerceve() already has the current ones.
    if (kapi_ && !yeniCerceve) {
        if (auto a = d.kilitKapisi()) kapi_->ayarla(*a);
    }
    // The same inner key leaves the screen standing, a different one has it rebuilt through
    // anaKur(). The object name is set again because it must be the key without its trace.
    if (anaKutusu_) anaKutusu_->anahtarVer(anaAnahtariHesapla());
    if (anaKutusu_ && anaKutusu_->icerik()) anaKutusu_->icerik()->setObjectName(anaAnahtari());
}

QWidget* LorbekUygulamasi::cerceve(const QString& anahtar) {
    auto& d = *durum_;
    // The pointers are emptied first, so that kapi(), gezgin() and ana() do not return widgets of
    // the old frame while the new one is being built or when it has none of them.
    kapi_.clear();
    gezgin_.clear();
    anaKutusu_.clear();
    if (!d.kurulum) {
        if (anahtar == QLatin1String("acilamadi")) {
            bool depoBekliyor = false;
            // An exception_ptr does not show its type, so the error is rethrown to separate a
            // timeout of the store, which has its own text, from other failures.
            try {
                if (d.acmaHatasi) std::rethrow_exception(d.acmaHatasi);
            } catch (const ZamanAsimiHatasi&) {
                depoBekliyor = true;
            } catch (...) {
            }
            // Açılış yeniden denenir (takılan depo işi sürerken yenisi onun ardında bekler).
            QPointer<LorbekUygulamasiDurumu> bu(&d);
            return yenidenDeneSayfasi(
                depoBekliyor
                    ? LorbekUygulamasiDurumu::kDepoBekliyor
                    : QStringLiteral("Uygulama açılamadı: ") + kokHataAciklamasi(d.acmaHatasi),
                QStringLiteral("acma-hatasi"), QStringLiteral("acma-yeniden-dene"), [bu] {
                    if (!bu) return;
                    // Clearing the error turns the outer key from "acilamadi" to "yukleniyor", so
                    // the user sees the loading page during the new attempt.
                    bu->acmaHatasi = nullptr;
                    bu->yenile();
                    bu->gorevler().baslat("uygulama açılışı", bu->ac());
                });
        }
        return yukleniyorSayfasi();
    }
    auto* gezgin = new Gezgin;
    gezgin_ = gezgin;
    d.rotalar().baglan(gezgin);
    auto* ev = new QWidget;
    ev->setObjectName(QStringLiteral("hesap-ana-") + kokKimlik(d.acikHesapId));
    auto* l = new QVBoxLayout(ev);
    l->setContentsMargins(0, 0, 0, 0);
    auto* kutu = new AnahtarliKutu([this](const QString& a) { return anaKur(a); }, ev);
    // Set before the box gets its key: anaAnahtari(), used for the object name below, reads the
    // key through this pointer and would return an empty text.
    anaKutusu_ = kutu;
    l->addWidget(kutu);
    KatmanAyari sayfaAyari;
    sayfaAyari.ad = QStringLiteral("ana");
    gezgin->ac(RotaTuru::sayfa, ev, sayfaAyari);
    kutu->anahtarVer(anaAnahtariHesapla());
    if (kutu->icerik()) kutu->icerik()->setObjectName(anaAnahtari());
    const auto ayar = d.kilitKapisi();
    if (!ayar) return gezgin;
    auto* kapi = new KilitKapisi(gezgin, *ayar);
    kapi->setObjectName(QStringLiteral("kilit-kapisi"));
    // Açılışın kilidi PIN'le açılınca biter: firma geçişinde kapı kapanıp açılırken yeniden
    // kilitlenmez.
    connect(kapi->durum(), &KilitKapisiDurumu::kilitDegisti, this,
            korumali("açılış kilidi", [this, kapi](bool kilitli) {
                // The unlocked state of a gate that is not in force proves no PIN entry, so it
                // must not end the startup lock. Example: when pairing again switches etkin off,
                // acilistaKilitli stays true.
                if (!kilitli && kapi->durum()->ayar().etkin) durum_->acilistaKilitli = false;
            }));
    kapi_ = kapi;
    return kapi;
}

QWidget* LorbekUygulamasi::yukleniyorSayfasi() {
    auto* s = new QWidget;
    auto* l = new QVBoxLayout(s);
    l->addStretch();
    auto* g = yukleniyorGostergesi(QStringLiteral("Yükleniyor"));
    l->addWidget(g, 0, Qt::AlignCenter);
    l->addStretch();
    return s;
}

// İlk ekranın anahtarı; "|" sonrası ekranın aldığı hesap bilgisinin izidir (değişince yeniden
// kurulur, objectName'e girmez).
QString LorbekUygulamasi::anaAnahtariHesapla() {
    auto& d = *durum_;
    const QString id = kokKimlik(d.acikHesapId);
    // With the other accounts 4 "Ev" and 7 without a name, and the open account "Ofis", the trace
    // is "|4:Ev,7:|Ofis". Renaming account 4 changes the key, and the shell is rebuilt with the
    // new list.
    const auto iz = [&d] {
        QStringList l;
        for (const Hesap& h : d.digerHesaplar())
            l << QString::number(h.id) + QLatin1Char(':') + h.ad.value_or(QString());
        return QLatin1Char('|') + l.join(QLatin1Char(',')) + QLatin1Char('|') +
               d.hesapAdi().value_or(QString());
    };
    // Lets the wanted screen through only when a PIN is known to exist. A known "no" leads to PIN
    // setup; an unknown state leads to the error page if loading failed, otherwise to the loading
    // page.
    const auto pinli = [&d](const QString& ana) {
        if (d.pinDeposu && d.pinVar) return *d.pinVar ? ana : QStringLiteral("pin-kur");
        return d.pinHatasi ? QStringLiteral("pin-hatasi") : QStringLiteral("pin-yukleniyor");
    };
    const bool web = d.masaustuWeb().has_value();
    if (d.sakinHesap()) {
        // The re-pairing flag is part of the key, so going from "sakin-giris-5-false" to
        // "sakin-giris-5-true" gives a fresh login screen instead of keeping a half-filled one.
        if (!d.acikHesap()->adres || d.yenidenEsleme || d.sakinYenidenGiris) {
            return QStringLiteral("sakin-giris-%1-%2")
                .arg(id, d.yenidenEsleme ? QStringLiteral("true") : QStringLiteral("false"));
        }
        return pinli((web ? QStringLiteral("masaustu-sakin-") : QStringLiteral("sakin-kabugu-")) +
                     id + iz());
    }
    if (d.eslenmis() && !d.yenidenEsleme) {
        const QString ana =
            (web ? QStringLiteral("masaustu-") : QStringLiteral("kabuk-")) + id + iz();
        // A shared device skips the PIN pages, because its gate is in force without waiting for
        // pinVar.
        return d.paylasimli() ? ana : pinli(ana);
    }
    // Without a builder for the choice page, an unpaired account goes straight to pairing. The
    // "|vazgec" part has the screen rebuilt when a way back appears or disappears, while the
    // object name stays the same.
    if (d.yenidenEsleme || !d.ayar().kurucular.girisSecimi) {
        return QStringLiteral("esleme-") +
               (d.yenidenEsleme ? QStringLiteral("true") : QStringLiteral("false")) +
               (d.vazgecHedefi() ? QStringLiteral("|vazgec") : QString());
    }
    return QStringLiteral("giris-secimi-") + id +
           (d.vazgecHedefi() ? QStringLiteral("|vazgec") : QString());
}

// Decodes the keys made by anaAnahtariHesapla(), so the two must change together. "masaustu-"
// covers both "masaustu-3" and "masaustu-sakin-3", and the account type then decides between them.
// A key that matches no test falls through to the login choice.
QWidget* LorbekUygulamasi::anaKur(const QString& tamAnahtar) {
    auto& d = *durum_;
    const QString a = tamAnahtar.section(QLatin1Char('|'), 0, 0);
    const QString id = kokKimlik(d.acikHesapId);
    if (a == QLatin1String("pin-kur")) return pinKurKur();
    if (a == QLatin1String("pin-yukleniyor")) return yukleniyorSayfasi();
    if (a == QLatin1String("pin-hatasi")) return pinHataSayfasi();
    if (a.startsWith(QLatin1String("sakin-giris-"))) return sakinGirisKur(a, {});
    if (a.startsWith(QLatin1String("esleme-"))) return eslemeKur(!d.yenidenEsleme);
    if (a == QLatin1String("kabuk-") + id) return kabukKur(d.ayar().urlAc, false);
    if (a == QLatin1String("sakin-kabugu-") + id) return sakinKabuguKur(d.ayar().urlAc);

    QPointer<LorbekUygulamasiDurumu> bu(&d);
    const auto hesapEkle = [bu] {
        if (bu) bu->gorevler().baslat("hesap ekleme", bu->hesapEkle());
    };
    const auto hesapSec = [bu](qint64 id) {
        if (bu) bu->hesapSec(id);
    };
    if (a.startsWith(QLatin1String("masaustu-"))) {
        KokKurucular::Masaustu m;
        m.anahtar = a;
        // Safe to dereference because a "masaustu-" key is made only when the web view builder
        // exists.
        m.gorunum = *d.masaustuWeb();
        m.hesapEkle = hesapEkle;
        m.hesapSec = hesapSec;
        m.digerHesaplar = d.digerHesaplar();
        m.hesapAdi = d.hesapAdi();
        m.urlAc = d.ayar().urlAc;
        QPointer<LorbekUygulamasi> kok(this);
        if (d.sakinHesap()) {
            m.oturum = d.oturum();
            m.kaynak = std::make_shared<SakinWebKaynagi>(m.oturum);
            // Called later by the desktop shell with its own link opener; once the root is gone it
            // returns null.
            m.yerli = [kok](UrlAcici acici) -> QWidget* {
                return kok ? kok->sakinKabuguKur(std::move(acici)) : nullptr;
            };
        } else {
            m.kurulum = d.kurulum;
            m.kaynak = std::make_shared<IsletmeWebKaynagi>(d.kurulum);
            m.yerli = [kok](UrlAcici acici) -> QWidget* {
                return kok ? kok->kabukKur(std::move(acici), true) : nullptr;
            };
        }
        return d.ayar().kurucular.masaustu(std::move(m));
    }
    // Giriş seçimi.
    KokKurucular::GirisSecimi g;
    g.anahtar = a;
    QPointer<LorbekUygulamasi> kok(this);
    g.isletme = [kok](std::function<void()> geri) -> QWidget* {
        if (!kok) return nullptr;
        auto* s = new QWidget;
        auto* l = new QVBoxLayout(s);
        l->setContentsMargins(0, 0, 0, 0);
        auto* cubuk = new QWidget;
        auto* cl = new QHBoxLayout(cubuk);
        auto* dugme =
            new SimgeDugmesi(Simge::geriOk, [](const RenkSemasi& s, bool) { return s.yuzeyUzeri; });
        dugme->setObjectName(QStringLiteral("isletme-giris-geri"));
        dugme->setToolTip(QStringLiteral("Giriş seçimine dön"));
        dugme->setAccessibleName(QStringLiteral("Giriş seçimine dön"));
        dugme->setFocusPolicy(Qt::StrongFocus);
        // The button is also the receiver, so the connection ends with it. geri is moved away
        // here, so it must not be used further down.
        QObject::connect(dugme, &QToolButton::clicked, dugme,
                         korumali("giriş seçimine dönüş", std::move(geri)));
        cl->addWidget(dugme);
        cl->addStretch();
        l->addWidget(cubuk);
        // Stretch 1 gives the pairing screen the height left over by the back bar. The argument
        // only permits a cancel action; eslemeKur() still applies its own conditions.
        l->addWidget(kok->eslemeKur(true), 1);
        return s;
    };
    g.sakin = [kok](std::function<void()> geri) -> QWidget* {
        return kok ? kok->sakinGirisKur(QStringLiteral("sakin-giris"), std::move(geri)) : nullptr;
    };
    if (d.vazgecHedefi()) {
        g.vazgec = [bu] {
            if (bu) bu->gorevler().baslat("eklemeden vazgeçiş", bu->eklemedenVazgec());
        };
    }
    // Called without a check: the key leading here is chosen only when this builder is set.
    return d.ayar().kurucular.girisSecimi(std::move(g));
}

QWidget* LorbekUygulamasi::kabukKur(UrlAcici acici, bool gomulu) {
    auto& d = *durum_;
    QPointer<LorbekUygulamasiDurumu> bu(&d);
    KokKurucular::Kabuk k;
    k.kurulum = d.kurulum;
    k.urlAc = std::move(acici);
    k.gomuluAcici = gomulu;
    k.yenidenEsle = [bu] {
        if (bu) bu->yenidenEsle();
    };
    k.pinDeposu = d.pinDeposu;
    k.biyometri = d.biyometri();
    // A plain pointer to a member of the state. The shell does not own it and must not use it
    // after the state has been destroyed.
    k.rotalar = &d.rotalar();
    k.hesapEkle = [bu] {
        if (bu) bu->gorevler().baslat("hesap ekleme", bu->hesapEkle());
    };
    // This list and the account name are snapshots taken at build time. They stay current because
    // both are part of the trace in the inner key, so a change builds a new shell.
    k.digerHesaplar = d.digerHesaplar();
    k.hesapSec = [bu](qint64 id) {
        if (bu) bu->hesapSec(id);
    };
    k.hesapAdi = d.hesapAdi();
    if (d.ayar().kurucular.kabuk) return d.ayar().kurucular.kabuk(std::move(k));
    // Kabuk bağlanmamışsa (yalnız testlerde): sade bir sayfa.
    return kokOrtaMetin(QStringLiteral("lorbek"), QStringLiteral("kabuk"));
}

QWidget* LorbekUygulamasi::sakinKabuguKur(UrlAcici acici) {
    auto& d = *durum_;
    auto oturum = d.oturum();
    auto* kabuk = new SakinKabugu(oturum.get(), std::move(acici), d.sakinBaglantisi(), 0);
    kabuk->setObjectName(QStringLiteral("sakin-kabugu-") + kokKimlik(d.acikHesapId));
    // Oturum kabuktan uzun yaşamalı: kök geçişte bıraksa da kabuk silinene dek bir pay tutulur.
    connect(kabuk, &QObject::destroyed, [oturum] {});
    return kabuk;
}

QWidget* LorbekUygulamasi::eslemeKur(bool vazgecli) {
    auto& d = *durum_;
    QPointer<LorbekUygulamasiDurumu> bu(&d);
    std::function<void()> vazgec;
    // vazgec stays empty unless all of this holds: the caller allows it, the account is not
    // paired, this is not a repeated pairing, and there is an account to return to.
    if (vazgecli && !d.eslenmis() && !d.yenidenEsleme && d.vazgecHedefi()) {
        vazgec = [bu] {
            if (bu) bu->gorevler().baslat("eklemeden vazgeçiş", bu->eklemedenVazgec());
        };
    }
    return EslesmeEkrani::kurulumla(
        QStringLiteral("esleme-") +
            (d.yenidenEsleme ? QStringLiteral("true") : QStringLiteral("false")),
        d.kurulum,
        [bu] {
            if (bu) bu->gorevler().baslat("eşleme sonu", bu->eslemeTamam());
        },
        std::move(vazgec), d.yenidenEsleme);
}

QWidget* LorbekUygulamasi::sakinGirisKur(const QString& anahtar, std::function<void()> geri) {
    auto& d = *durum_;
    QPointer<LorbekUygulamasiDurumu> bu(&d);
    auto* e = new SakinGirisEkrani(
        std::make_shared<SakinApiGirisi>(d.sakinApi()),
        [bu](SakinGirisSonucu s) -> QCoro::Task<> {
            // bu is read before the first suspension only, since captures belong to the closure
            // and not to the coroutine frame.
            if (!bu) co_return;
            // Awaited rather than started in gorevler(), so the login screen learns when the work
            // ends and receives its exceptions.
            auto is = bu->sakinGirisTamam(std::move(s));
            co_await is;
        },
        std::move(geri), LorbekUygulamasiDurumu::kCihazAdi);
    e->setObjectName(anahtar);
    return e;
}

QWidget* LorbekUygulamasi::pinKurKur() {
    auto& d = *durum_;
    QPointer<LorbekUygulamasiDurumu> bu(&d);
    PinEkraniAyari a;
    a.mod = PinModu::kur;
    a.pinDeposu = d.pinDeposu;
    a.biyometri = d.biyometri();
    a.hesapAdi = d.hesapAdi();
    a.zamanlayici = d.ayar().zamanlayici;
    a.tamam = [bu] {
        if (!bu) return;
        // PIN yeni kuruldu: uygulama kilitsiz açılır.
        bu->acilistaKilitli = false;
        bu->pinVar = true;
        // Comes after both fields are set, because kur() reads them: pinVar leads from PIN setup
        // to the main screen and switches the gate on, and acilistaKilitli would make that gate
        // start locked.
        bu->yenile();
    };
    return new PinEkrani(std::move(a));
}

QWidget* LorbekUygulamasi::pinHataSayfasi() {
    auto& d = *durum_;
    QPointer<LorbekUygulamasiDurumu> bu(&d);
    return yenidenDeneSayfasi(
        QStringLiteral("PIN deposu açılamadı: ") + kokHataAciklamasi(d.pinHatasi),
        QStringLiteral("pin-hatasi-metni"), QStringLiteral("pin-yeniden-dene"), [bu] {
            if (!bu) return;
            // With the error cleared and pinVar still empty, the key becomes "pin-yukleniyor", so
            // the loading page stands while pinYukle() asks the store again.
            bu->pinHatasi = nullptr;
            bu->yenile();
            bu->gorevler().baslat("PIN deposu", bu->pinYukle());
        });
}

}  // namespace lorbek
