/*
 * Runs the desktop window that shows either the web panel or the native app screens, with a top
 * bar, bands and a floating notification around them. The state object listens to the data source
 * and the web controller, decides the mode, band text and firm, then notifies the widget. The
 * widget gathers such notices into one queued pass of kur(), which compares what is on screen with
 * the state and replaces the parts whose inputs changed. A generation number links the two:
 * raising it makes the next pass discard the web view and build a new one. The state must be
 * destroyed before the widgets it reports to.
 */
#include "masaustu/masaustu_kabugu.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/alcak_pencere.h"
#include "arayuz/dis_kabuk_yuvasi.h"
#include "arayuz/erisim.h"
#include "arayuz/kapsam.h"
#include "arayuz/kilit_durumu.h"
#include "arayuz/tema.h"
#include "atomik_dosya.h"
#include "eklenti_kaydedici.h"
#include "ekranlar/ortak/duyur.h"
#include "kanallar/kanal_hatalari.h"
#include "kanallar/url_acici_kanali.h"
#include "masaustu/bant.h"
#include "masaustu/hata_katmani.h"
#include "masaustu/masaustu_metinleri.h"
#include "masaustu/ust_cubuk.h"

namespace lorbek {

// Reduces every failure to false, so the caller needs no error handling. A platform error or an
// absent plugin is an expected outcome and passes silently; any other exception is also reported.
QCoro::Task<bool> gercekDosyaAc(QString yol) {
    try {
        auto kanal = EklentiKaydedici::ortak().kanal<UrlAciciKanali>();
        auto gorev = kanal->dosyaAc(yol);
        co_return co_await gorev;
    } catch (const PlatformHatasi&) {
        co_return false;
    } catch (const EklentiYokHatasi&) {
        co_return false;
    } catch (...) {
        korumaRaporu("dosya açma", std::current_exception());
        co_return false;
    }
}

// --- bildirim çubuğu ---------------------------------------------------------------------

MasaustuBildirimi::MasaustuBildirimi(QWidget* ev, Bekle bekle)
    : QFrame(ev), bekle_(std::move(bekle)) {
    setObjectName(QStringLiteral("masaustu-bildirim"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, 6, 8, 6);
    l->setSpacing(8);
    metin_ = new QLabel;
    metin_->setWordWrap(true);
    // Downloaded file names end up in this text; the plain format shows characters such as "<" as
    // they are instead of reading them as markup.
    metin_->setTextFormat(Qt::PlainText);
    l->addWidget(metin_, 1);
    eylem_ = new QPushButton;
    eylem_->setObjectName(QStringLiteral("masaustu-bildirim-eylemi"));
    eylem_->setFlat(true);
    eylem_->setMinimumSize(48, 48);
    connect(eylem_, &QPushButton::clicked, this, korumali("bildirim eylemi", [this] {
                // The action is copied before closing, because kapat() clears eylemde_ and may at
                // once show the next queued message with an action of its own.
                auto is = eylemde_;
                kapat();
                if (is) is();
            }));
    l->addWidget(eylem_, 0, Qt::AlignVCenter);
    temayiIzle(this, [this](const Tema& t) {
        const QString renk = qssRenk(t.sema.tersYuzeyUzeri);
        metin_->setStyleSheet(QStringLiteral("color: %1;").arg(renk));
        eylem_->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; }")
                                  .arg(qssRenk(t.sema.tersBirincil)));
        update();
    });
    ErisimAyari a;
    a.rol = QAccessible::Notification;
    erisimAyarla(this, std::move(a));
    // The bar is in no layout, so it watches its parent's resize events and repositions itself in
    // eventFilter().
    ev->installEventFilter(this);
    hide();
}

MasaustuBildirimi* MasaustuBildirimi::of(const QObject* baglam) {
    return kapsamBul<MasaustuBildirimi>(baglam);
}

QString MasaustuBildirimi::metin() const {
    return isVisible() ? metin_->text() : QString();
}

// Waiting messages are dropped along with the one on screen; use kuyruga() when the earlier ones
// must still be seen.
void MasaustuBildirimi::degistir(Ileti ileti) {
    kuyruk_.clear();
    goster(std::move(ileti));
}

void MasaustuBildirimi::kuyruga(Ileti ileti) {
    // isHidden() looks at the bar's own flag. While the whole window is hidden a message already
    // shown still counts as current, and the new one waits behind it.
    if (isHidden()) {
        goster(std::move(ileti));
        return;
    }
    kuyruk_.append(std::move(ileti));
}

void MasaustuBildirimi::kapat() {
    // Raising the number makes the timer of the closing message stale, so it cannot close the one
    // that follows.
    ++sira_;
    eylemde_ = {};
    if (!kuyruk_.isEmpty()) {
        goster(kuyruk_.takeFirst());
        return;
    }
    hide();
}

// Each message takes a new sequence number and replaces the text, the action and the object name.
// An empty action text hides the button, and an empty key restores the default object name.
void MasaustuBildirimi::goster(Ileti ileti) {
    ++sira_;
    setObjectName(ileti.anahtar.isEmpty() ? QStringLiteral("masaustu-bildirim") : ileti.anahtar);
    metin_->setText(ileti.metin);
    setAccessibleName(ileti.metin);
    eylem_->setText(ileti.eylem);
    eylem_->setAccessibleName(ileti.eylem);
    eylem_->setVisible(!ileti.eylem.isEmpty());
    eylemde_ = std::move(ileti.eylemde);
    show();
    raise();
    yerlestir();
    if (!ileti.kalici) korumaliBaslat("bildirim süresi", zamanla(sira_));
}

// The timer remembers the number of its own message. If message 4 is replaced by message 5, the
// timer started for 4 wakes, finds 5 and leaves it alone. The bar may also be gone after the wait,
// hence the pointer check.
QCoro::Task<> MasaustuBildirimi::zamanla(int sira) {
    QPointer<MasaustuBildirimi> self(this);
    auto bekleme = bekle_(kSure);
    co_await bekleme;
    if (self && self->sira_ == sira) self->kapat();
}

void MasaustuBildirimi::yerlestir() {
    QWidget* ev = parentWidget();
    if (!ev) return;
    // The bar is at most 640 wide and otherwise leaves 16 on each side. A parent 1000 wide gives
    // 640 placed at x 180, one 500 wide gives 468 at x 16, and one under 32 gives zero rather than
    // a negative width.
    const int g = std::max(0, std::min(ev->width() - 32, 640));
    // The text wraps, so the height has to be worked out for the chosen width; the size hint
    // serves as the lower limit.
    const int h = std::max(layout()->heightForWidth(g), sizeHint().height());
    setGeometry((ev->width() - g) / 2, ev->height() - h - 16, g, h);
}

bool MasaustuBildirimi::eventFilter(QObject* o, QEvent* e) {
    if (o == parentWidget() && e->type() == QEvent::Resize && isVisible()) yerlestir();
    return QFrame::eventFilter(o, e);
}

void MasaustuBildirimi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tema::of(this).sema.tersYuzey);
    p.drawRoundedRect(rect(), 4, 4);
}

// --- durum -------------------------------------------------------------------------------

const QString MasaustuKabuguDurumu::kBaslangicBandi = QStringLiteral(
    "Bağlantı yok: uygulama ekranları açık. Bağlantı gelince web paneline dönebilirsiniz.");
const QString MasaustuKabuguDurumu::kKesintiBandi = QStringLiteral(
    "Bağlantı yok: uygulama ekranlarına geçildi. Kayıtlar bu cihazda tutulur, "
    "bağlantı gelince gönderilir.");
const QString MasaustuKabuguDurumu::kGirisBandi =
    QStringLiteral("Web paneline kendiliğinden giriş yapılamadı; giriş sayfası görünebilir.");
const QString MasaustuKabuguDurumu::kUlasilamadi =
    QStringLiteral("Sunucuya ulaşılamadı. İnternet bağlantınızı denetleyin.");
const QString MasaustuKabuguDurumu::kIndirilemedi = QStringLiteral("Dosya indirilemedi.");
const QString MasaustuKabuguDurumu::kTarayiciAcilamadi =
    QStringLiteral("Tarayıcı açılamadı. Tarayıcıdan abone adresinizi açın.");
const QString MasaustuKabuguDurumu::kTarayicidaGirisGerekebilir =
    QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir.");
const QString MasaustuKabuguDurumu::kAsistanUygulamada = QStringLiteral(
    "Sesli asistan uygulama ekranlarındadır; uygulama ekranlarına geçildi. Üst "
    "satırdaki Sesli asistan düğmesini kullanın.");

MasaustuKabuguDurumu::MasaustuKabuguDurumu(MasaustuKabugu* kabuk,
                                           std::shared_ptr<MasaustuWebKaynagi> kaynak)
    : Gozlenebilir(kabuk), kabuk_(kabuk), kaynak_(std::move(kaynak)) {
    d_ = std::make_unique<MasaustuWebDenetcisi>(kaynak_);
    d_->setUrlAcici(kabuk->ayar().urlAcici);
    d_->setSaat(kabuk->ayar().saat);

    // Connection, identity and firm are recorded as they are now, so that the first call of
    // kaynakDegisti() reacts to real differences and not to the initial values.
    oncekiCevrimici_ = kaynak_ && kaynak_->cevrimici();
    kimlik_ = kaynak_ ? kaynak_->kimlik() : QString();
    sonSlug_ = kaynak_ ? kaynak_->etkinSlug() : std::nullopt;
    if (oncekiCevrimici_) {
        mod_ = MasaustuGorunumu::web;
        webKuruldu_ = true;
    } else {
        // Açılış bandı duyurulmaz: ekran okuyucu ekranı zaten baştan okur.
        mod_ = MasaustuGorunumu::uygulama;
        yerliKuruldu_ = true;
        // Starting offline counts as an outage switch, so when the connection arrives
        // kaynakDegisti() offers the way back to the panel.
        kesintiGecisi_ = true;
        bantMetni_ = kBaslangicBandi;
    }

    // Görünüm denetçiden sonra da olay verebilir (yıkılırken): denetçi QPointer ile tutulur.
    QPointer<MasaustuWebDenetcisi> d(d_.get());
    olaylar_.gezinme = [d](const QUrl& u, bool ana) {
        // With the controller gone nobody can judge the address, so the navigation is refused.
        return d ? d->gezinme(u, ana) : GezinmeKarari::engelle;
    };
    olaylar_.yuklendi = [d](const QUrl& u) {
        if (d) d->yuklendi(u);
    };
    olaylar_.yuklenemedi = [d](const QString& m) {
        if (d) d->yuklenemedi(m);
    };
    olaylar_.yeniPencere = [d](const QUrl& u) {
        if (d) d->yeniPencere(u);
    };
    QPointer<MasaustuKabuguDurumu> self(this);
    olaylar_.indirildi = [self](const WebIndirmesi& i) {
        // Saving runs as a separate task, since the view's callback cannot wait for it. Exceptions
        // from saving are handled inside indirildi().
        if (self) korumaliBaslat("indirilen dosya", self->indirildi(i));
    };
    olaylar_.indirmeHatasi = [self](const QString&) {
        if (self) self->ileti(kIndirilemedi);
    };
    olaylar_.etkinlik = [self] {
        if (self) self->etkinlik();
    };
    olaylar_.kurulamadi = [d](const QString& m) {
        if (d) d->kurulamadiBildir(m);
    };
    // Köprüden dosya yalnız panelin kendi kökenindeki sayfadan alınır.
    olaylar_.dosyaVerebilir = [d](const QUrl& u) {
        if (!d) return false;
        const auto alan = d->alan();
        return alan && alan->abone(u);
    };

    kaynagiDinle();
    d_->dinle(this, [this] { denetciDegisti(); });
}

MasaustuKabuguDurumu::~MasaustuKabuguDurumu() {
    // The source is shared and can outlive this object, so its connections are cut before the
    // controller is closed.
    for (const auto& b : kaynakBaglantilari_) disconnect(b);
    if (d_) d_->kapat();
}

void MasaustuKabuguDurumu::kaynagiDinle() {
    // Old connections go first; otherwise each renewal would add another set and one change would
    // run kaynakDegisti() several times.
    for (const auto& b : kaynakBaglantilari_) disconnect(b);
    kaynakBaglantilari_.clear();
    if (kaynak_) kaynakBaglantilari_ = degisimiDinle(*kaynak_, this, [this] { kaynakDegisti(); });
}

bool MasaustuKabuguDurumu::webGorunur() const {
    // The mode can be web while the panel is not shown: on a shared device with nobody logged in
    // the source is not ready, the app screens appear, and the panel returns after login without a
    // mode change.
    return mod_ == MasaustuGorunumu::web && kaynak_ && kaynak_->hazir();
}

bool MasaustuKabuguDurumu::webCanli() const {
    // Unlike webGorunur() this ignores the mode, so the view and its page are kept alive behind
    // the app screens once the panel has been opened.
    return webKuruldu_ && kaynak_ && kaynak_->hazir();
}

std::optional<QString> MasaustuKabuguDurumu::hataKatmaniMetni() const {
    if (!webGorunur() || !d_->hataMetni()) return std::nullopt;
    const QString& metin = *d_->hataMetni();
    // A start failure keeps its own reason, even offline. For other errors the controller's text
    // is used when online and not empty; offline, or with an empty text, the general "server not
    // reached" message takes its place.
    if (!d_->baslatilamadi() && (metin.isEmpty() || !oncekiCevrimici_)) return kUlasilamadi;
    return metin;
}

bool MasaustuKabuguDurumu::girisBandiGorunur() const {
    // An error takes precedence: the login band would speak of a page that the error layer is
    // covering.
    return webGorunur() && d_->girisGerekli() && !d_->hataMetni();
}

// Compares the source with the last recorded values in the order connection, identity, firm, and
// acts on the differences. Passing false for cizme leaves out the notification, for a caller that
// schedules the drawing itself.
void MasaustuKabuguDurumu::kaynakDegisti(bool cizme) {
    if (!kabuk_ || !kaynak_) return;
    // Kaynağın değişim nesneleri sonradan kurulanları (yazma hizmeti) de içersin diye her
    // bildirimde yeniden bağlanılır.
    kaynagiDinle();
    const bool cevrimici = kaynak_->cevrimici();
    // Bands and mode change at the moment the connection flips, not on each notice. If it drops
    // while the user is on the app screens, the mode stays and no outage band is added.
    if (cevrimici != oncekiCevrimici_) {
        oncekiCevrimici_ = cevrimici;
        if (!cevrimici && mod_ == MasaustuGorunumu::web) {
            mod_ = MasaustuGorunumu::uygulama;
            // Marks the app screens as needed, so that the next kur() builds them if they do not
            // exist yet.
            yerliKuruldu_ = true;
            kesintiGecisi_ = true;
            bantKoy(kKesintiBandi, false);
        } else if (cevrimici && kesintiGecisi_) {
            // The user is still on the app screens after an outage switch. The band states how
            // many records wait, and its true flag makes kur() add the button back to the panel.
            bantKoy(MasaustuMetinleri::baglantiGeldi(int(kaynak_->bekleyen())), true);
        } else if (cevrimici) {
            // Reached, for example, when the user chose the panel while offline: gec() ended the
            // outage switch but left the offline band, which is no longer true now.
            bantMetni_.reset();
            bantDonus_ = false;
        } else if (bantDonus_) {
            // "Bağlantı geldi" bandı bağlantı yeniden gidince doğru değildir: kalkar. Kesinti
            // geçişi sürer; bağlantı dönünce bant yeniden gelir.
            bantMetni_.reset();
            bantDonus_ = false;
        }
    } else if (cevrimici && bantDonus_) {
        // Bant bekleyen sayısını söyler: kuyruk boşaldıkça metin de güncel kalır (artık
        // gönderilmeyen kayıtlar "gönderiliyor" görünmez). Yeniden duyurulmaz; canlı bölge okur.
        bantMetni_ = MasaustuMetinleri::baglantiGeldi(int(kaynak_->bekleyen()));
    }
    const QString kimlik = kaynak_->kimlik();
    if (kimlik != kimlik_) {
        kimlik_ = kimlik;
        // Another user or subscriber address must not go on with the old page. The controller lets
        // go of its view, and the new generation makes webKatmani() build a fresh one.
        d_->ayril();
        ++kusak_;
    }
    const auto slug = kaynak_->etkinSlug();
    // Comparing with the last slug keeps unrelated notices, such as a changed count of waiting
    // records, from reaching the controller as a firm change.
    if (slug != sonSlug_) {
        sonSlug_ = slug;
        d_->firmaDegisti(slug);
    }
    if (cizme) bildir();
}

void MasaustuKabuguDurumu::bantKoy(const QString& metin, bool donus) {
    // The band itself appears at the next drawing, so the caller must also call bildir(). The
    // return flag decides whether the band carries a button to the panel.
    bantMetni_ = metin;
    bantDonus_ = donus;
    // Metin ekrana çıktıktan sonra okunsun.
    QTimer::singleShot(0, this, korumali("bant duyurusu", [this, metin] {
                           if (kabuk_) duyur(kabuk_, metin);
                       }));
}

void MasaustuKabuguDurumu::bantiKapat() {
    bantMetni_.reset();
    bantDonus_ = false;
    bildir();
}

void MasaustuKabuguDurumu::gec(MasaustuGorunumu mod) {
    if (mod == mod_) return;
    mod_ = mod;
    if (mod == MasaustuGorunumu::web) {
        webKuruldu_ = true;
        // Going to the panel by choice ends the outage switch, so a later reconnection brings no
        // "connection is back" band unless a new outage moves the user away again.
        kesintiGecisi_ = false;
        // Çevrimdışı bandı bağlantı yokken kalır.
        if (bantDonus_ || (kaynak_ && kaynak_->cevrimici())) {
            bantMetni_.reset();
            bantDonus_ = false;
        }
    } else {
        yerliKuruldu_ = true;
    }
    bildir();
}

QCoro::Task<bool> MasaustuKabuguDurumu::icAc(QUrl adres) {
    QPointer<MasaustuKabuguDurumu> self(this);
    const auto alan = d_->alan();
    // An address that the panel's area permits is loaded in the panel, which is brought to the
    // front first. Other addresses, and all of them while the area is unknown, go to the
    // configured opener.
    if (alan && alan->karar(adres) == GezinmeKarari::izin) {
        gec(MasaustuGorunumu::web);
        auto gorev = d_->yukle(adres);
        co_return co_await gorev;
    }
    // The opener is copied into the coroutine, so the pending call does not depend on the shell's
    // settings, which ayarla() can replace in the meantime.
    UrlAcici acici = kabuk_ ? kabuk_->ayar().urlAcici : UrlAcici(gercekUrlAc);
    auto gorev = acici(adres);
    co_return co_await gorev;
}

UrlAcici MasaustuKabuguDurumu::icAcici() {
    QPointer<MasaustuKabuguDurumu> self(this);
    return [self](QUrl adres) -> QCoro::Task<bool> {
        // The app screens hold on to this opener and may call it after the state is gone; the link
        // is then reported as not opened.
        if (!self) co_return false;
        auto gorev = self->icAc(adres);
        co_return co_await gorev;
    };
}

QCoro::Task<> MasaustuKabuguDurumu::tarayicidaAc() {
    QPointer<MasaustuKabuguDurumu> self(this);
    auto gorev = d_->tarayicidaAc();
    const WebAcmaSonucu sonuc = co_await gorev;
    // The window may have closed while the browser was being started. Of the results, a failure
    // and a possible login prompt produce a message; the rest stay silent.
    if (!self) co_return;
    if (sonuc == WebAcmaSonucu::acilamadi)
        self->ileti(kTarayiciAcilamadi);
    else if (sonuc == WebAcmaSonucu::girisGerekebilir)
        self->ileti(kTarayicidaGirisGerekebilir);
}

void MasaustuKabuguDurumu::yenidenDene() {
    // With a failed start or no view there is nothing to reload, so the generation is raised and
    // kur() builds a new view. Otherwise the existing view is kept and asked to try again.
    if (d_->baslatilamadi() || !d_->gorunum()) {
        // Yepyeni bir görünüm: yeni anahtarlar, yeniden süre tutulur.
        d_->ayril();
        ++kusak_;
        bildir();
        return;
    }
    korumaliBaslat("web paneli yeniden deneme", d_->yenidenDene());
}

void MasaustuKabuguDurumu::yenile() {
    // Reloading needs a working view; without one the button acts as a retry.
    if (!d_->baslatilamadi() && d_->gorunum()) {
        korumaliBaslat("web paneli yenileme", d_->yenile());
        return;
    }
    yenidenDene();
}

void MasaustuKabuguDurumu::geri() {
    if (auto* g = d_->gorunum(); g && g->geriGidebilir()) g->geri();
}

void MasaustuKabuguDurumu::yazdir() {
    if (auto* g = d_->gorunum()) korumaliBaslat("web paneli yazdırma", g->yazdir());
}

void MasaustuKabuguDurumu::asistan() {
    // The screens are switched before the announcement, so that the message matches what is on
    // screen when it is read.
    gec(MasaustuGorunumu::uygulama);
    if (kabuk_) duyur(kabuk_, kAsistanUygulamada);
}

// A file that belgeDosyasi() accepts is opened directly. For any other, the containing folder is
// opened instead of the file, so a file "x" in folder "a" leads to "a".
QString MasaustuKabuguDurumu::acilacakYol(const QString& dosya) {
    if (belgeDosyasi(dosya)) return dosya;
    return QFileInfo(dosya).absolutePath();
}

QCoro::Task<> MasaustuKabuguDurumu::indirildi(WebIndirmesi indirme) {
    QPointer<MasaustuKabuguDurumu> self(this);
    // The saver is copied before the first wait, because the shell and its settings can disappear
    // while the file is being written.
    IndirmeKaydedici kaydet = kabuk_ ? kabuk_->ayar().indirmeKaydedici : IndirmeKaydedici();
    if (!kaydet) co_return;
    QString yol;
    try {
        auto gorev = kaydet(std::move(indirme), indirilenlerKlasoru);
        yol = co_await gorev;
    } catch (const DosyaHatasi&) {
        if (self) self->ileti(kIndirilemedi);
        co_return;
    } catch (...) {
        korumaRaporu("indirilen dosyayı kaydetme", std::current_exception());
        if (self) self->ileti(kIndirilemedi);
        co_return;
    }
    // The file is already on disk here; if the window has closed, just the notification is
    // skipped.
    if (!self || !self->kabuk_) co_return;
    const QString metin = MasaustuMetinleri::indirildi(QFileInfo(yol).fileName());
    DosyaAcici ac = self->kabuk_->ayar().dosyaAcici;
    MasaustuBildirimi::Ileti i;
    i.metin = metin;
    i.eylem = QStringLiteral("Aç");
    // No timer is started for this message, so the open button stays until it is clicked or
    // another message replaces it.
    i.kalici = true;
    i.anahtar = QStringLiteral("masaustu-indirildi");
    i.eylemde = [ac, yol] {
        // The inner coroutine takes the opener and path as parameters, which are kept in its
        // frame. Captures would die with the temporary lambda at the first suspension.
        if (ac)
            korumaliBaslat("indirilen dosyayı açma", [](DosyaAcici a, QString y) -> QCoro::Task<> {
                auto gorev = a(acilacakYol(y));
                co_await gorev;  // açılamadıysa yapılacak bir şey yok
            }(ac, yol));
    };
    self->kabuk_->bildirim()->degistir(std::move(i));
    duyur(self->kabuk_, metin);
}

void MasaustuKabuguDurumu::ileti(const QString& metin) {
    if (!kabuk_) return;
    MasaustuBildirimi::Ileti i;
    i.metin = metin;
    kabuk_->bildirim()->degistir(std::move(i));
    duyur(kabuk_, metin);
}

void MasaustuKabuguDurumu::etkinlik() {
    // Use of the web panel is passed to the lock state as user activity, like use of the app's own
    // screens.
    if (kabuk_) KilitDurumu::etkinlikBildir(kabuk_);
}

QString MasaustuKabuguDurumu::baslatilamadiBandi(const QString& neden) {
    return neden + QStringLiteral(" Uygulama ekranlarına geçildi.");
}

void MasaustuKabuguDurumu::denetciDegisti() {
    if (!kabuk_) return;
    // Web görünümü başlayamadı (motor yok, yüklenemedi, root olarak başlatılamaz): kesintideki
    // gibi uygulama ekranlarına geçilir, neden bantta kalır; web bölümü hata katmanını ve yeniden
    // denemeyi gösterir.
    // Her görünüm kuşağı için bir kez: yeniden deneme yeni kuşak kurar.
    if (d_->baslatilamadi() && baslatilamayanKusak_ != kusak_) {
        baslatilamayanKusak_ = kusak_;
        // If the user is already on the app screens, the failure is marked as handled without a
        // band; the error layer shows the reason once they choose the panel.
        if (webGorunur()) {
            mod_ = MasaustuGorunumu::uygulama;
            yerliKuruldu_ = true;
            bantKoy(baslatilamadiBandi(d_->hataMetni().value_or(QString())), false);
        }
    }
    bildir();
}

// The controller gets the new source before the comparison, so identity and firm changes are
// applied against the right one. Listening is renewed here as well because kaynakDegisti() returns
// early for a null source, which would leave the old connections in place.
void MasaustuKabuguDurumu::kaynagiDegistir(std::shared_ptr<MasaustuWebKaynagi> kaynak) {
    if (kaynak == kaynak_) return;
    kaynak_ = std::move(kaynak);
    d_->setKaynak(kaynak_);
    kaynagiDinle();
    kaynakDegisti(false);
}

void MasaustuKabuguDurumu::zamanla() {
    // kur() calls this on every pass, yet the controller hears of each generation once, when its
    // view is about to be built.
    if (webCanli() && zamanlananKusak_ != kusak_) {
        zamanlananKusak_ = kusak_;
        d_->kuruluyor();
    }
}

// --- kabuk -------------------------------------------------------------------------------

// Uygulama ekranlarına verilen yuva: alçak pencerede işletme kabuğu görünüm seçimini kendi
// başlığına alır, kabuk da uygulama ekranları görünürken üst çubuğunu gizler.
class MasaustuYuvasi : public DisKabukYuvasi {
  public:
    explicit MasaustuYuvasi(MasaustuKabugu* kabuk) : kabuk_(kabuk) {}

    QWidget* gorunumSecimi() override {
        // The selector looks up the state when it is created and holds it weakly, so a click after
        // the shell has closed has no effect.
        QPointer<MasaustuKabuguDurumu> ds(kabuk_ ? kabuk_->durum() : nullptr);
        return new GorunumSecimi(MasaustuGorunumu::uygulama, false, [ds](MasaustuGorunumu m) {
            if (ds) ds->gec(m);
        });
    }
    void ustlen(bool ustlendi) override {
        if (kabuk_) kabuk_->ustlen(ustlendi);
    }

  private:
    QPointer<MasaustuKabugu> kabuk_;
};

namespace {

// Katmanlar yığınında web paneli: ekran okuyucu için adlı kap, içinde görünüm.
class WebPaneliKabi : public QWidget {
  public:
    explicit WebPaneliKabi(QWidget* gorunum) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(gorunum);
        setAccessibleName(QStringLiteral("Lorbek web paneli"));
        setFocusPolicy(Qt::StrongFocus);
        // Focus given to the container passes to the view inside it, so kur() can focus a layer
        // without knowing its content.
        setFocusProxy(gorunum);
    }
};

}  // namespace

MasaustuKabugu::MasaustuKabugu(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    if (!ayar_.webGorunumu)
        ayar_.webGorunumu = [](const QString& a, WebGorunumOlaylari o, InAppWebGorunumu::Hazir h,
                               bool g) -> QWidget* {
            return inAppWebGorunumu(a, std::move(o), std::move(h), g);
        };
    if (!ayar_.indirmeKaydedici)
        ayar_.indirmeKaydedici = [](WebIndirmesi i, KlasorSaglayici k) {
            return indirilenlereKaydet(std::move(i), std::move(k));
        };
    secici_ = ayar_.secici;
    // The shell takes ownership of the selector and keeps it hidden until a top bar takes it in.
    if (secici_) {
        secici_->setParent(this);
        secici_->hide();
    }
    duzen_ = new QVBoxLayout(this);
    duzen_->setContentsMargins(0, 0, 0, 0);
    duzen_->setSpacing(0);
    // Üst çubuk, ilerleme ve bantlar: alçak pencerede yazıları ekranınkinden az büyür.
    ustAlan_ = new QWidget;
    ustAlan_->setObjectName(QStringLiteral("masaustu-ust"));
    ustDuzeni_ = new QVBoxLayout(ustAlan_);
    ustDuzeni_->setContentsMargins(0, 0, 0, 0);
    ustDuzeni_->setSpacing(0);
    duzen_->addWidget(ustAlan_);
    new CubukTemasi(ustAlan_);
    kapsamKoy(this, new MasaustuYuvasi(this));
    alan_ = new QWidget;
    katmanlar_ = new QStackedLayout(alan_);
    katmanlar_->setContentsMargins(0, 0, 0, 0);
    duzen_->addWidget(alan_, 1);
    // The state reads the opener, clock and source from the settings while it is being built, so
    // the defaults above must be filled in by now.
    durum_ = new MasaustuKabuguDurumu(this, ayar_.kaynak);
    // Kabuğun doğrudan çocuğu: altındaki seçiciler onu kapsamBul ile bulur.
    bildirim_ = new MasaustuBildirimi(this, ayar_.bekle);
    durum_->dinle(this, [this] { ciz(); });
    // The first build runs directly instead of through ciz(), so the window has its content before
    // the event loop turns.
    kur();
}

MasaustuKabugu::~MasaustuKabugu() {
    // Durum önce gitsin: denetçinin bildirimleri yarı yıkılmış kabuğa ulaşmasın.
    delete durum_;
    durum_ = nullptr;
}

void MasaustuKabugu::ayarla(Ayar ayar) {
    // A factory or saver left empty in the new settings keeps the one in use, so callers may pass
    // just what they want to change.
    if (!ayar.webGorunumu) ayar.webGorunumu = ayar_.webGorunumu;
    if (!ayar.indirmeKaydedici) ayar.indirmeKaydedici = ayar_.indirmeKaydedici;
    if (ayar.secici != secici_.data()) {
        delete secici_.data();
        secici_ = ayar.secici;
        if (secici_) {
            secici_->setParent(this);
            secici_->hide();
        }
        // The bar's key records whether a selector exists, not which one. Swapping one for another
        // would leave the key equal, so it is cleared to force a new bar.
        cubukAnahtari_.clear();
    }
    ayar_ = std::move(ayar);
    durum_->d()->setUrlAcici(ayar_.urlAcici);
    durum_->d()->setSaat(ayar_.saat);
    // The opener and clock are set first, so anything the source change triggers in the controller
    // already uses them.
    durum_->kaynagiDegistir(ayar_.kaynak);
    ciz();
}

void MasaustuKabugu::ciz() {
    // Several changes in one turn of the event loop lead to a single pass. Queuing also lets a
    // clicked band or button finish its handler before kur() deletes it.
    if (cizilecek_) return;
    cizilecek_ = true;
    QMetaObject::invokeMethod(this, korumali("masaüstü kabuğu", [this] { simdiCiz(); }),
                              Qt::QueuedConnection);
}

void MasaustuKabugu::simdiCiz() {
    // The flag is cleared before building, so a change that arises during kur() schedules another
    // pass instead of being lost.
    cizilecek_ = false;
    kur();
}

void MasaustuKabugu::ustlen(bool ustlendi) {
    if (ustlendi == ustlenildi_) return;
    ustlenildi_ = ustlendi;
    ciz();
}

void MasaustuKabugu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A redraw is needed just when the width crosses the 900 limit: going from 899 to 900
    // schedules one, from 900 to 1000 does not.
    if ((width() >= 900) != genis_) ciz();
}

QWidget* MasaustuKabugu::webKatmani() {
    const int kusak = durum_->kusak();
    // The same generation returns the existing container, so repeated passes keep the loaded page.
    // Another generation deletes the old container with its view before the factory runs.
    if (webKap_ && webKusagi_ == kusak) return webKap_;
    delete webKap_.data();
    QPointer<MasaustuWebDenetcisi> d(durum_->d());
    QWidget* gorunum = ayar_.webGorunumu(
        QStringLiteral("web-gorunumu-%1").arg(kusak), durum_->olaylar(),
        [d](InAppWebGorunumuDurumu* s) {
            // The controller is attached when the view reports itself ready, which may be after
            // this method returns; the weak pointer covers a controller that is gone by then.
            if (d) d->bagla(s);
        },
        ayar_.gizli);
    web_ = gorunum;
    auto* kap = new WebPaneliKabi(gorunum);
    kap->setObjectName(QStringLiteral("masaustu-web-%1").arg(kusak));
    // Galerinin denetimi: pencerenin ekrana kalan yeri.
    kap->setProperty("ekranAlani", true);
    webKap_ = kap;
    webKusagi_ = kusak;
    katmanlar_->addWidget(kap);
    return kap;
}

// Brings the widgets into line with the state and may be run at any time. Each section keeps its
// widget while its key or condition holds and rebuilds or removes it otherwise. The layers must
// exist before the last step chooses which one to show.
void MasaustuKabugu::kur() {
    if (!durum_) return;
    MasaustuKabuguDurumu& s = *durum_;
    MasaustuWebDenetcisi& d = *s.d();
    genis_ = width() >= 900;
    const bool webGorunur = s.webGorunur();
    const bool webCanli = s.webCanli();
    // Web gösterilmezken (uygulama kipi ya da kaynak hazır değil) uygulama ekranları kurulur;
    // kip değişmez.
    if (!webGorunur) s.yerliGerekli();
    s.zamanla();

    // Üst çubuk: girdileri değişince yeniden.
    const QString cubukAnahtari = QStringLiteral("%1|%2|%3|%4")
                                      .arg(genis_)
                                      .arg(webGorunur)
                                      .arg(s.oncekiCevrimici())
                                      .arg(bool(secici_));
    if (cubukAnahtari != cubukAnahtari_ || !cubuk_) {
        cubukAnahtari_ = cubukAnahtari;
        if (cubuk_) {
            // The selector belongs to the shell and outlives the bar. It is moved out first,
            // because deleting the bar would delete its children too.
            if (secici_ && cubuk_->isAncestorOf(secici_)) {
                secici_->setParent(this);
                secici_->hide();
            }
            cubuk_->hide();
            ustDuzeni_->removeWidget(cubuk_);
            // The bar leaves the layout at once, but is destroyed later by the event loop, in case
            // one of its buttons is still handling a click.
            cubuk_->deleteLater();
        }
        UstCubuk::Ayar a;
        a.genis = genis_;
        a.gorunum = webGorunur ? MasaustuGorunumu::web : MasaustuGorunumu::uygulama;
        a.cevrimici = s.oncekiCevrimici();
        // The selector appears in the bar just while the panel is shown; on the app screens it
        // stays hidden under the shell.
        if (webGorunur && secici_) {
            a.secici = secici_;
            secici_->show();
        }
        QPointer<MasaustuKabuguDurumu> ds(durum_);
        a.secince = [ds](MasaustuGorunumu m) {
            if (ds) ds->gec(m);
        };
        a.geri = [ds] {
            if (ds) ds->geri();
        };
        a.yenile = [ds] {
            if (ds) ds->yenile();
        };
        a.yazdir = [ds] {
            if (ds) ds->yazdir();
        };
        a.asistan = [ds] {
            if (ds) ds->asistan();
        };
        cubuk_ = new UstCubuk(std::move(a));
        cubuk_->setObjectName(QStringLiteral("masaustu-ust-cubuk"));
        ustDuzeni_->insertWidget(0, cubuk_);
    }
    // Uygulama ekranları görünüm seçimini kendi başlıklarına aldıysa çubuk onların üstünde
    // gizli: bağlantı durumu ve seçim orada bir kez durur.
    cubuk_->setVisible(webGorunur || !ustlenildi_);

    // İlerleme çubuğu.
    const bool yukleniyor = webGorunur && d.yukleniyor();
    if (yukleniyor && !ilerleme_) {
        auto* p = new QProgressBar;
        p->setObjectName(QStringLiteral("masaustu-yukleniyor"));
        p->setAccessibleName(QStringLiteral("Web paneli yükleniyor"));
        // An equal minimum and maximum makes the bar show continuous activity without a
        // percentage.
        p->setRange(0, 0);
        p->setTextVisible(false);
        p->setFixedHeight(4);
        ilerleme_ = p;
        ustDuzeni_->insertWidget(1, p);
    } else if (!yukleniyor && ilerleme_) {
        delete ilerleme_.data();
    }

    // Bant.
    int sira = 1 + (ilerleme_ ? 1 : 0);
    const auto& metin = s.bantMetni();
    // The button back to the panel also needs a live connection, so it cannot lead to a page that
    // does not load.
    const bool donus = s.bantDonus() && s.oncekiCevrimici();
    // The flag is part of the key, so the same text with and without the button counts as two
    // different bands.
    const QString bantAnahtari = metin ? *metin + QString::number(donus) : QString();
    if (!metin || (bant_ && bant_->property("anahtar").toString() != bantAnahtari))
        delete bant_.data();
    if (metin && !bant_) {
        QPointer<MasaustuKabuguDurumu> ds(durum_);
        std::function<void()> don;
        if (donus)
            don = [ds] {
                if (ds) ds->gec(MasaustuGorunumu::web);
            };
        auto* b = new masaustu_kabugu::Bant(*metin, don, [ds] {
            if (ds) ds->bantiKapat();
        });
        b->setProperty("anahtar", bantAnahtari);
        bant_ = b;
        ustDuzeni_->insertWidget(sira, b);
    }
    if (bant_) ++sira;

    // Giriş bandı.
    const bool girisBandi = s.girisBandiGorunur();
    if (girisBandi && !girisBandi_) {
        auto* b = new masaustu_kabugu::Bant(MasaustuKabuguDurumu::kGirisBandi, {}, {});
        b->setObjectName(QStringLiteral("masaustu-giris-bandi"));
        girisBandi_ = b;
        ustDuzeni_->insertWidget(sira, b);
    } else if (!girisBandi && girisBandi_) {
        delete girisBandi_.data();
    }

    // Katmanlar: web (canlıyken), hata (web görünür ve hata varken), uygulama ekranları.
    if (webCanli)
        webKatmani();
    else if (webKap_) {
        // The source is no longer ready, for example after a logout on a shared device. The view
        // is destroyed rather than hidden, so its page does not wait for the next user.
        delete webKap_.data();
        webKusagi_ = -1;
    }
    const auto hataMetni = s.hataKatmaniMetni();
    const bool tarayici = s.oncekiCevrimici();
    // The error layer offers the browser only when online, so the connection is part of the key
    // and a change in it rebuilds the layer.
    const QString hataAnahtari = hataMetni ? *hataMetni + QString::number(tarayici) : QString();
    if (hataAnahtari != hataAnahtari_ || (hataMetni && !hata_)) {
        hataAnahtari_ = hataAnahtari;
        delete hata_.data();
        if (hataMetni) {
            QPointer<MasaustuKabuguDurumu> ds(durum_);
            std::function<void()> tarayicidaAc;
            if (tarayici)
                tarayicidaAc = [ds] {
                    if (ds) korumaliBaslat("tarayıcıda açma", ds->tarayicidaAc());
                };
            auto* h = new HataKatmani(
                *hataMetni,
                [ds] {
                    if (ds) ds->yenidenDene();
                },
                tarayicidaAc,
                [ds] {
                    if (ds) ds->gec(MasaustuGorunumu::uygulama);
                });
            hata_ = h;
            katmanlar_->addWidget(h);
        }
    }
    if (s.yerliKuruldu() && !yerli_) {
        // The app screens are built once, on first need, and then stay in the stack with their
        // state while the panel is in front. The opener passed in sends their links through
        // icAc(). Without a factory an empty widget fills the place.
        QWidget* y = ayar_.yerli ? ayar_.yerli(s.icAcici()) : new QWidget;
        yerli_ = y;
        katmanlar_->addWidget(y);
    }
    QWidget* gorunen = nullptr;
    // While the panel is chosen, an existing error layer covers the web view, which stays loaded
    // behind it.
    if (webGorunur)
        gorunen = hata_ ? hata_.data() : webKap_.data();
    else
        gorunen = yerli_.data();
    if (gorunen && katmanlar_->currentWidget() != gorunen) {
        // Read before the switch, because hiding the old layer can move the focus. It is carried
        // over if it was inside the layers, so typing in the top bar is not interrupted; the error
        // layer takes it in either case, on its retry button.
        const bool odakIceride = focusWidget() && alan_->isAncestorOf(focusWidget());
        katmanlar_->setCurrentWidget(gorunen);
        if (gorunen == hata_.data()) {
            if (auto* dugme =
                    hata_->findChild<QPushButton*>(QStringLiteral("masaustu-yeniden-dene")))
                dugme->setFocus();
        } else if (odakIceride) {
            gorunen->setFocus();
        }
    }
    // The notification floats above the layout, so it is brought to the front again after the
    // widgets beneath it have changed.
    if (bildirim_->isVisible()) bildirim_->raise();
}

}  // namespace lorbek
