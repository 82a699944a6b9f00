/*
 * Drives the panel in the embedded view: it has the web source open a page, rules on each
 * navigation passed to it, and keeps the loading and error state whose changes go out through
 * bildir(). An opening started by ac() takes a number, and the address the source finds comes back
 * through a loader into yukle(), which gives it to the bound view or holds it for bagla(). Results
 * then arrive in yuklendi() or yuklenemedi(). kuruluyor() starts the wait for a view and bagla()
 * ends it; ayril() returns to the unopened state, while kapat() marks the object closed.
 */
#include "masaustu/masaustu_web_denetcisi.h"

#include <QTimer>

#include "altyapi/koruma.h"
#include "kanallar/kanal_hatalari.h"

namespace lorbek {

namespace {

// Açmanın yükleyicisi: açma sırası geçmişse (yenisi başladıysa ya da görünüm ayrıldıysa) sayfa
// yüklenmez.
QCoro::Task<bool> siraliYukle(QPointer<MasaustuWebDenetcisi> denetci, QUrl adres,
                              std::function<bool()> gecerli) {
    if (!denetci || !gecerli()) co_return false;
    auto gorev = denetci->yukle(std::move(adres));
    co_return co_await gorev;
}

// Adres açıcının görevi: açıcının kendi hatası da görevde kalır (beklemeden başlatılır).
QCoro::Task<> disAc(UrlAcici acici, QUrl adres) {
    if (!acici) co_return;
    auto gorev = acici(std::move(adres));
    co_await gorev;
}

}  // namespace

const QString MasaustuWebDenetcisi::kZamanindaYuklenmedi =
    QStringLiteral("Web paneli zamanında yüklenmedi. Bağlantınızı denetleyip yeniden deneyin.");
const QString MasaustuWebDenetcisi::kGorunumBaslatilamadi = QStringLiteral(
    "Web görünümü başlatılamadı. Tarayıcıda açabilir ya da uygulama "
    "ekranlarıyla devam edebilirsiniz.");

MasaustuWebDenetcisi::MasaustuWebDenetcisi(std::shared_ptr<MasaustuWebKaynagi> kaynak, QObject* ust)
    : Gozlenebilir(ust), kaynak_(std::move(kaynak)) {}

MasaustuWebDenetcisi::~MasaustuWebDenetcisi() = default;

std::optional<WebAlani> MasaustuWebDenetcisi::alan() const {
    // Each failure ends as "no area", which yukle() and gezinme() answer by blocking, so no page
    // is loaded while the area is unknown.
    try {
        return kaynak_ ? kaynak_->alan() : std::nullopt;
    } catch (const DurumHatasi&) {
        return std::nullopt;  // hesap ya da veritabanı kapanmakta
    } catch (...) {
        korumaRaporu("web alanı", std::current_exception());
        return std::nullopt;
    }
}

bool MasaustuWebDenetcisi::cevrimici() const {
    // Failures count as offline, which also keeps oturumuYenile() from starting a new sign-in.
    try {
        return kaynak_ && kaynak_->cevrimici();
    } catch (const DurumHatasi&) {
        return false;  // hesap ya da veritabanı kapanmakta
    } catch (...) {
        korumaRaporu("web bağlantı durumu", std::current_exception());
        return false;
    }
}

std::optional<PanelSayfasi> MasaustuWebDenetcisi::sonPanelSayfasi() const {
    // The slug and path are worked out on each call from the last panel address that yuklendi()
    // recorded, using the area as it is now.
    const auto a = alan();
    return a ? a->ayir(sonPanelAdresi_) : std::nullopt;
}

void MasaustuWebDenetcisi::acBeklemeden(std::optional<QString> slug, QString yol) {
    korumaliBaslat("web paneli açılışı", ac(std::move(slug), std::move(yol)));
}

// --- zamanlayıcılar ---

void MasaustuWebDenetcisi::yuklemeBasladi() {
    yuklemeZamanlayicisi_.reset();
    QPointer<MasaustuWebDenetcisi> self(this);
    yuklemeZamanlayicisi_ = zamanlayiciKur_(kYuklemeSiniri, [self] {
        if (!self) return;
        // The timer is stopped, not reset, because destroying it here could destroy this callback
        // while it is still running.
        if (self->yuklemeZamanlayicisi_) self->yuklemeZamanlayicisi_->durdur();
        // A load that has already ended leaves nothing to report. The time limit does not advance
        // acmaSirasi_, so a page that arrives late still passes through yuklendi(), which clears
        // this error.
        if (!self->yukleniyor_) return;
        self->yukleniyor_ = false;
        self->hataMetni_ = kZamanindaYuklenmedi;
        self->bildir();
    });
}

void MasaustuWebDenetcisi::yuklemeBitti() {
    yuklemeZamanlayicisi_.reset();
}

void MasaustuWebDenetcisi::kuruluyor() {
    baslamaZamanlayicisi_.reset();
    baslatilamadi_ = false;
    // An error already on show is kept instead of being replaced by the loading state.
    if (!hataMetni_) yukleniyor_ = true;
    QPointer<MasaustuWebDenetcisi> self(this);
    baslamaZamanlayicisi_ = zamanlayiciKur_(kBaslamaSiniri, [self] {
        if (!self) return;
        if (self->baslamaZamanlayicisi_) self->baslamaZamanlayicisi_->durdur();
        if (!self->gorunum_) self->kurulamadiBildir(kGorunumBaslatilamadi);
    });
}

void MasaustuWebDenetcisi::kurulamadiBildir(const QString& metin) {
    // Görünüm bağlandıysa geç kalan başlama hatası yok sayılır.
    if (gorunum_) return;
    baslamaZamanlayicisi_.reset();
    yuklemeZamanlayicisi_.reset();
    // While this flag is set, ac() and yukle() leave hataMetni_ alone, so a new opening does not
    // hide the fact that there is no view to show it in.
    baslatilamadi_ = true;
    yukleniyor_ = false;
    hataMetni_ = metin;
    bildir();
}

// --- görünüm ---

void MasaustuWebDenetcisi::bagla(InAppWebGorunumuDurumu* gorunum) {
    baslamaZamanlayicisi_.reset();
    if (baslatilamadi_) {
        baslatilamadi_ = false;
        hataMetni_.reset();
        bildir();
    }
    gorunum_ = gorunum;
    if (!gorunum) return;
    // A held address goes first, since an opening has already produced it. A panel never opened
    // starts without a slug. If an opening is still running nothing is started here: its loader
    // will find the view just stored in gorunum_.
    if (bekleyenAdres_) {
        const QUrl adres = *bekleyenAdres_;
        bekleyenAdres_.reset();
        gorunum->yukle(adres);
    } else if (!acildi_) {
        acBeklemeden(std::nullopt, QString());
    } else if (!acmaSuruyor_) {
        // Panel açıktı ama yeni görünüm boş: son panel sayfası yeniden açılır.
        const auto sayfa = sonPanelSayfasi();
        acBeklemeden(sayfa ? std::optional<QString>(sayfa->slug) : std::nullopt,
                     sayfa ? sayfa->yol : QString());
    }
}

QCoro::Task<WebAcmaSonucu> MasaustuWebDenetcisi::ac(std::optional<QString> slug, QString yol) {
    QPointer<MasaustuWebDenetcisi> self(this);
    // The local shared pointer keeps the source alive through the wait, even if this object is
    // destroyed meanwhile.
    const auto kaynak = kaynak_;
    // The newest opening wins. If opening 4 is still waiting when 5 starts, gecerli() turns false
    // for 4: its address is not loaded and its result does not touch the state that 5 has set.
    const quint64 sira = ++acmaSirasi_;
    acmaSuruyor_ = true;
    acildi_ = true;
    // Opening lifts the block left by a visit to the sign-out page, and the time stored next
    // starts the guard period in which oturumuYenile() refuses another sign-in.
    cikisYapildi_ = false;
    sonAcma_ = saat_();
    yukleniyor_ = true;
    if (!baslatilamadi_) hataMetni_.reset();
    yuklemeBasladi();
    bildir();

    auto gecerli = [self, sira] { return self && !self->kapali_ && self->acmaSirasi_ == sira; };
    UrlAcici yukleyici = [self, gecerli](QUrl adres) {
        return siraliYukle(self, std::move(adres), gecerli);
    };
    WebAcmaSonucu sonuc = WebAcmaSonucu::acilamadi;
    try {
        if (kaynak) {
            auto gorev = kaynak->ac(std::move(slug), std::move(yol), std::move(yukleyici));
            sonuc = co_await gorev;
        }
    } catch (...) {
        // Kullanıcı açılamadığını görür; beklenmeyen hata ayrıca raporlanır.
        korumaRaporu("web paneli açma", std::current_exception());
        sonuc = WebAcmaSonucu::acilamadi;
    }
    // Bu arada yeni bir açma başladıysa (ya da görünüm ayrıldıysa) durum onundur.
    if (!gecerli()) co_return sonuc;
    self->acmaSuruyor_ = false;
    self->girisGerekli_ = sonuc == WebAcmaSonucu::girisGerekebilir;
    // Only a failed opening ends the loading state here. Otherwise the page is still on its way,
    // and yuklendi(), yuklenemedi() or the time limit ends it.
    if (sonuc == WebAcmaSonucu::acilamadi) {
        self->yukleniyor_ = false;
        self->yuklemeBitti();
        // An optional holding an empty text still means an error, one without detail, whereas
        // nullopt means none. A more exact text set during the wait, such as that of the time
        // limit, is kept.
        if (!self->hataMetni_) self->hataMetni_ = QString();
    }
    self->bildir();
    co_return sonuc;
}

QCoro::Task<bool> MasaustuWebDenetcisi::yukle(QUrl adres) {
    QPointer<MasaustuWebDenetcisi> self(this);
    const auto a = alan();
    const GezinmeKarari karar = a ? a->karar(adres) : GezinmeKarari::engelle;
    // An address meant for the outside browser leaves the loading state untouched, and the caller
    // learns whether the opener succeeded.
    if (karar == GezinmeKarari::disTarayici) {
        const UrlAcici acici = urlAcici_;
        try {
            if (!acici) co_return false;
            auto gorev = acici(adres);
            co_return co_await gorev;
        } catch (const PlatformHatasi&) {
            co_return false;  // tarayıcı açılamadı
        } catch (const EklentiYokHatasi&) {
            co_return false;
        } catch (...) {
            korumaRaporu("dış tarayıcı", std::current_exception());
            co_return false;
        }
    }
    if (karar == GezinmeKarari::engelle) co_return false;
    acildi_ = true;
    yukleniyor_ = true;
    if (!baslatilamadi_) hataMetni_.reset();
    yuklemeBasladi();
    bildir();
    // bildir() runs listeners, and one of them may destroy this object, so members are reached
    // only through the checked pointer from here on.
    if (!self) co_return true;
    if (auto* g = self->gorunum_.data()) {
        g->yukle(adres);
    } else {
        // There is one slot, so a later address replaces an earlier one until bagla() takes it.
        // The true returned below means the address was accepted, not that the page has loaded.
        self->bekleyenAdres_ = adres;
    }
    co_return true;
}

GezinmeKarari MasaustuWebDenetcisi::gezinme(const QUrl& adres, bool anaCerceve) {
    const auto a = alan();
    if (!a) return GezinmeKarari::engelle;
    const GezinmeKarari karar = a->karar(adres, anaCerceve);
    if (karar == GezinmeKarari::disTarayici) {
        // The decision has to be returned at once, so the browser is started without waiting for
        // it.
        korumaliBaslat("dış tarayıcı", disAc(urlAcici_, adres));
        return karar;
    }
    // Frames inside the page stop here: only the main frame can mark a sign-out or trigger a new
    // sign-in.
    if (karar != GezinmeKarari::izin || !anaCerceve) return karar;
    // Noted before the sign-in check, so that a sign-in page reached after signing out is shown
    // and does not sign the user straight back in.
    if (a->cikisSayfasi(adres)) cikisYapildi_ = true;
    // The sign-in page is blocked only when a new opening has been queued to replace it; if that
    // is refused, the page is let through.
    if (a->girisSayfasi(adres) && oturumuYenile()) return GezinmeKarari::engelle;
    return GezinmeKarari::izin;
}

bool MasaustuWebDenetcisi::oturumuYenile() {
    if (!cevrimici() || cikisYapildi_) return false;
    // Breaks a loop: if a fresh opening lands on the sign-in page again within the guard period,
    // no further opening is queued.
    if (sonAcma_ && saat_() - *sonAcma_ < kYenidenGirisKorumasi) return false;
    const auto sayfa = sonPanelSayfasi();
    const std::optional<QString> slug = sayfa ? std::optional<QString>(sayfa->slug) : std::nullopt;
    const QString yol = sayfa ? sayfa->yol : QString();
    // Açma bir sonraki turda başlar: görünüm, gezinme kararını verirken yeni bir yükleme almasın.
    // Aynı turdaki ikinci giriş sayfası koruma süresine takılsın diye zaman hemen yazılır.
    sonAcma_ = saat_();
    QPointer<MasaustuWebDenetcisi> self(this);
    // The number is remembered without being advanced, so an ac(), ayril() or kapat() that comes
    // before the next turn makes the queued opening drop out.
    const quint64 sira = acmaSirasi_;
    QTimer::singleShot(0, this, korumali("web yeniden girişi", [self, sira, slug, yol] {
                           if (!self || self->kapali_ || self->acmaSirasi_ != sira) return;
                           self->acBeklemeden(slug, yol);
                       }));
    return true;
}

void MasaustuWebDenetcisi::yeniPencere(const QUrl& adres) {
    // The new window's page is loaded in the existing view. An address for the outside browser has
    // already been handed over inside gezinme(), so only the permitted case is left.
    if (gezinme(adres, true) == GezinmeKarari::izin) {
        korumaliBaslat("web yeni penceresi", yukle(adres));
    }
}

void MasaustuWebDenetcisi::yuklendi(const QUrl& adres) {
    yuklemeBitti();
    yukleniyor_ = false;
    hataMetni_.reset();
    sonYuklenen_ = adres;
    const auto a = alan();
    // A sign-in page does not become the last panel page, so the renewed opening returns to the
    // page that was on show before it. If renewal is refused, the sign-in page simply stays.
    if (a && a->girisSayfasi(adres)) {
        oturumuYenile();
        bildir();
        return;
    }
    if (a) {
        // Only an address that splits into a panel page replaces the remembered one; another page
        // that loads still clears the error but does not change where a retry leads.
        if (const auto sayfa = a->ayir(adres)) {
            sonPanelAdresi_ = adres;
            girisGerekli_ = false;
            // Kaydedilemeyen şirket adı yüklemeyi bozmaz.
            koru("web şirket adı", [&] {
                if (kaynak_) kaynak_->slugGoruldu(sayfa->slug);
            });
        }
    }
    bildir();
}

void MasaustuWebDenetcisi::yuklenemedi(const QString& metin) {
    yuklemeBitti();
    yukleniyor_ = false;
    hataMetni_ = metin;
    bildir();
}

QCoro::Task<WebAcmaSonucu> MasaustuWebDenetcisi::yenidenDene() {
    const auto sayfa = sonPanelSayfasi();
    // The retry aims at the last panel page that loaded, not at the address that failed. With no
    // such page the source gets no slug and an empty path.
    auto gorev = ac(sayfa ? std::optional<QString>(sayfa->slug) : std::nullopt,
                    sayfa ? sayfa->yol : QString());
    co_return co_await gorev;
}

QCoro::Task<> MasaustuWebDenetcisi::yenile() {
    const auto a = alan();
    if (a && sonYuklenen_ && a->girisSayfasi(*sonYuklenen_)) {
        // Giriş sayfasını yenilemek yerine yeni bir tek kullanımlık giriş.
        auto gorev = yenidenDene();
        co_await gorev;
        co_return;
    }
    if (auto* g = gorunum_.data()) g->yenile();
}

QCoro::Task<WebAcmaSonucu> MasaustuWebDenetcisi::tarayicidaAc() {
    const auto sayfa = sonPanelSayfasi();
    const auto kaynak = kaynak_;
    try {
        if (!kaynak) co_return WebAcmaSonucu::acilamadi;
        // This leaves the embedded view's loading state and opening number alone, so an opening in
        // progress there carries on.
        auto gorev =
            kaynak->tarayicidaAc(sayfa ? std::optional<QString>(sayfa->slug) : std::nullopt,
                                 sayfa ? sayfa->yol : QString(), urlAcici_);
        co_return co_await gorev;
    } catch (...) {
        korumaRaporu("web paneli açma", std::current_exception());
        co_return WebAcmaSonucu::acilamadi;
    }
}

void MasaustuWebDenetcisi::firmaDegisti(const std::optional<QString>& slug) {
    // Before the first opening there is nothing to move; bagla() will start the panel itself.
    if (!slug || !acildi_) return;
    const auto sayfa = sonPanelSayfasi();
    const std::optional<QString> gosterilen =
        sayfa ? std::optional<QString>(sayfa->slug) : std::nullopt;
    // If the panel shows company "a" and "b" becomes active, b's panel opens with an empty path. A
    // notice naming "a" again changes nothing, so the user keeps the current page.
    if (gosterilen != slug) acBeklemeden(slug, QString());
}

void MasaustuWebDenetcisi::ayril() {
    baslamaZamanlayicisi_.reset();
    yuklemeZamanlayicisi_.reset();
    baslatilamadi_ = false;
    yukleniyor_ = false;
    hataMetni_.reset();
    gorunum_ = nullptr;
    bekleyenAdres_.reset();
    // With this cleared, the next bagla() opens the panel afresh and does not return to an earlier
    // page.
    acildi_ = false;
    cikisYapildi_ = false;
    sonAcma_.reset();
    sonYuklenen_.reset();
    sonPanelAdresi_.reset();
    // Sürmekte olan açma eski görünümün (ve kimliğin) açmasıdır: sayfası yüklenmez.
    ++acmaSirasi_;
    // The overtaken ac() returns before it would clear this flag itself, so it has to be cleared
    // here.
    acmaSuruyor_ = false;
}

void MasaustuWebDenetcisi::kapat() {
    baslamaZamanlayicisi_.reset();
    yuklemeZamanlayicisi_.reset();
    // The closed flag and the new number both make gecerli() false, so an opening still waiting
    // neither loads its page nor changes the state.
    kapali_ = true;
    ++acmaSirasi_;
    // Drops the listeners connected to degisti(), so a late change no longer reaches them.
    disconnect(this, &Gozlenebilir::degisti, nullptr, nullptr);
}

}  // namespace lorbek
