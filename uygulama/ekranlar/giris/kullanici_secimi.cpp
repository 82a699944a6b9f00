/*
 * Runs two shared-device screens: signing in by choosing a user and typing a PIN, and adding a
 * user from a list of candidates. Each screen pairs a widget with a state object. The widget
 * starts the state's coroutines, they change fields and call bildir(), and guncelle() then redraws
 * everything from the state. PIN text flows both ways, from the field into the state on typing and
 * back when the state clears it. After a wait, the coroutines check an EkranBekcisi before
 * touching the state again, since the screen may be gone. Success leaves through the acildi
 * callback or by closing the screen with the new record.
 */
#include "ekranlar/giris/kullanici_secimi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/rakam_alani.h"
#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/simge_dugmesi.h"

namespace lorbek {

namespace {

// Widest column for both screens, before ortaliSayfa scales it with the theme.
constexpr int kSecimSutunu = 480;

// A stored record marks a missing role with an empty string, while the text helpers take an
// optional; this bridges the two.
std::optional<QString> rolu(const QString& rol) {
    return rol.isEmpty() ? std::nullopt : std::optional<QString>(rol);
}

QLineEdit* altiRakamliPin(const QString& anahtar) {
    auto* a = new RakamAlani(6, true);
    a->setObjectName(anahtar);
    // Masks typed digits with a bullet, whatever character the platform style would choose.
    a->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    return a;
}

// Rounds up so the timer cannot end before the wait does: 1500 microseconds become 2 ms, where
// truncation would give 1 ms.
std::chrono::milliseconds yukariMs(std::chrono::microseconds sure) {
    return std::chrono::ceil<std::chrono::milliseconds>(sure);
}

// Kişi düğmesinin içi: simge, ad ve (varsa) altında ikinci satır. Yazılar satır satır kırılır.
QWidget* kisiIcerigi(Simge simge, const QString& ad, const QString& altSatir) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto* simgesi =
        new SimgeEtiketi(simge, 24, [](const RenkSemasi& s, bool) { return s.birincil; });
    // The fixed size keeps a long name from squeezing the icon, and it is set again when the theme
    // changes.
    temayiIzle(simgesi, [simgesi](const Tema& t) { simgesi->setFixedSize(t.olcu(QSize(24, 24))); });
    h->addWidget(simgesi, 0, Qt::AlignVCenter);
    auto* yazilar = new QVBoxLayout;
    yazilar->setSpacing(0);
    auto* adi = new QLabel(ad);
    adi->setTextFormat(Qt::PlainText);
    adi->setWordWrap(true);
    QFont f = adi->font();
    f.setWeight(QFont::DemiBold);
    adi->setFont(f);
    yazilar->addWidget(adi);
    // Without a second line no label is added, so the name alone is centred against the icon.
    if (!altSatir.isEmpty()) {
        auto* alt = new QLabel(altSatir);
        alt->setTextFormat(Qt::PlainText);
        alt->setWordWrap(true);
        alt->setProperty("ikincil", true);
        yazilar->addWidget(alt);
    }
    h->addLayout(yazilar, 1);
    return w;
}

}  // namespace

// The handover question comes first, and a negative answer leaves the session open. The shared
// pointer is taken by value so the manager outlives both waits. On a shared device the lock gate
// listens to the session and locks once the vault is closed.
QCoro::Task<> kullaniciDegistir(QWidget* baglam, std::shared_ptr<OturumYoneticisi> oturum) {
    auto kapi = kasaDevriGerekirse(baglam, oturum);
    const bool cikabilir = co_await kapi;
    if (!cikabilir) co_return;
    auto cikis = oturum->cik();
    co_await cikis;
}

// --- KullaniciSecimiDurumu -------------------------------------------------------------

KullaniciSecimiDurumu::KullaniciSecimiDurumu(QWidget* ekran, Ayar ayar)
    : Gozlenebilir(ekran), ekran_(ekran), ayar_(std::move(ayar)) {}

KullaniciSecimiDurumu::~KullaniciSecimiDurumu() = default;

// Three outcomes stay distinguishable: no list and no failure means loading, no list with
// yuklenemedi_ means the read failed, and an empty list means the device has no users.
QCoro::Task<> KullaniciSecimiDurumu::yukle() {
    EkranBekcisi bekci(ekran_);
    // A local copy keeps the manager alive during the wait even if this state object is destroyed
    // meanwhile.
    const auto oturum = ayar_.oturum;
    std::optional<QList<KasaKaydi>> liste;
    try {
        auto okuma = oturum->kullanicilar();
        liste = co_await okuma;
    } catch (...) {
        korumaRaporu("cihaz kullanıcıları", std::current_exception());
    }
    // If the screen has gone, this object may have gone with it, so no member is touched past this
    // point.
    if (bekci.gitti()) co_return;
    kullanicilar_ = liste;
    yuklenemedi_ = !liste;
    // Success leaves mesaj_ alone. gir() relies on that: its notice about a deleted user is set
    // before the reload and has to remain afterwards.
    if (!liste) mesaj_ = QStringLiteral("Kullanıcılar okunamadı. Yeniden deneyin.");
    bildir();
}

// The timer is stopped but kept, because this is also called from the timer's own callback.
void KullaniciSecimiDurumu::beklemeyiKes() {
    if (bekleme_) bekleme_->durdur();
    bekliyor_ = false;
}

// Drops whatever belonged to the previous choice: its wait, its half-typed PIN and its message. If
// the newly chosen user still has to wait, the next gir() learns it from the session's answer.
void KullaniciSecimiDurumu::sec(const KasaKaydi& kullanici) {
    beklemeyiKes();
    pin.clear();
    secili_ = kullanici;
    mesaj_.reset();
    bildir();
    // Sent after bildir(), because the PIN field is hidden until guncelle() has seen the
    // selection.
    emit pinOdaklansin();
}

void KullaniciSecimiDurumu::listeyeDon() {
    beklemeyiKes();
    pin.clear();
    secili_.reset();
    mesaj_.reset();
    mesgul_ = false;
    bildir();
}

// One attempt ends in one of five ways: an exception, an open vault, a deleted user, a wait or a
// wrong PIN. An exception leaves sonuc empty; the others are read from its fields in that order.
QCoro::Task<> KullaniciSecimiDurumu::gir() {
    if (!secili_ || mesgul_ || bekliyor_) co_return;
    // A malformed PIN is turned away here and does not reach the session as an attempt.
    if (!KullaniciKasasi::gecerliMi(pin)) {
        mesaj_ = QStringLiteral("PIN 6 rakam olmalı.");
        bildir();
        co_return;
    }
    // Set before the first suspension, so a second Enter during the wait is stopped by the check
    // at the top.
    mesgul_ = true;
    mesaj_.reset();
    bildir();
    EkranBekcisi bekci(ekran_);
    const auto oturum = ayar_.oturum;
    // Copied before the wait so that the success path can call it without going through this
    // object's settings.
    const auto acildi = ayar_.acildi;
    std::optional<KasaSonucu> sonuc;
    try {
        auto giris = oturum->gir(secili_->id, pin);
        sonuc = co_await giris;
    } catch (...) {
        beklenmedikseRaporla("cihaz kullanıcısı girişi");
        sonuc.reset();
    }
    if (bekci.gitti()) co_return;
    if (!sonuc) {
        // Seçili kullanıcı kalır: PIN yeniden yazılabilir.
        mesaj_ = kIslemYapilamadi;
        mesgul_ = false;
        bildir();
        co_return;
    }
    // The session has answered, right or wrong, so the typed PIN is erased. The exception branch
    // above returns earlier and leaves it in the field.
    pin.clear();
    if (sonuc->kasa) {
        // Kilit kapısı katmanı kaldırır; ekran o ana dek meşgul kalır.
        bildir();
        // The callback may take this screen down, so the coroutine ends right after it. mesgul_ is
        // still true, which keeps the controls blocked until then.
        if (acildi) koru("kullanıcı girdi", acildi);
        co_return;
    }
    if (sonuc->silindi) {
        // Clearing the selection brings the list panel back, and clearing the list shows the
        // progress bar while the users are read again without the deleted one.
        secili_.reset();
        kullanicilar_.reset();
        mesaj_ = QStringLiteral(
            "Çok fazla yanlış deneme. Bu kullanıcı cihazdan silindi; yönetici çevrimiçiyken "
            "yeniden eklemeli.");
        mesgul_ = false;
        bildir();
        auto yeniden = yukle();
        co_await yeniden;
        co_return;
    }
    if (sonuc->bekle) {
        beklemeBasla(*sonuc->bekle);
    } else {
        mesaj_ = QStringLiteral("PIN yanlış.");
        mesgul_ = false;
        bildir();
    }
    // Reached for both a wait and a wrong PIN. During a wait the field can already be typed in;
    // just the sign-in button is disabled.
    emit pinOdaklansin();
}

void KullaniciSecimiDurumu::beklemeBasla(std::chrono::microseconds sure) {
    beklemeyiKes();
    mesaj_ = Metinler::pinBekle(sure);
    mesgul_ = false;
    // Has to follow beklemeyiKes(), which clears this same flag.
    bekliyor_ = true;
    QPointer<KullaniciSecimiDurumu> self(this);
    bekleme_ = ayar_.zamanlayici(yukariMs(sure), [self] {
        if (!self) return;
        // Zamanlayıcı kendi işinde yalnız durdurulur.
        self->beklemeyiKes();
        if (!takiliMi(self->ekran_.data())) return;
        // The wait is over: the message goes and the redraw enables the sign-in button again.
        self->mesaj_.reset();
        self->bildir();
    });
    bildir();
}

// Works with or without a selected user. The callback is copied before the question, so what
// follows the wait uses locals alone. Dismissing the dialog counts as a no.
QCoro::Task<> KullaniciSecimiDurumu::unuttum() {
    const auto unutuldu = ayar_.pinUnutuldu;
    EkranBekcisi bekci(ekran_);
    auto soru = yenidenEslemeSor(
        ekran_,
        QStringLiteral("PIN'inizi unuttuysanız yönetici sizi cihazdan çıkarıp çevrimiçiyken "
                       "yeniden ekleyebilir. Hiçbir yönetici giriş yapamıyorsa cihazı yeniden "
                       "eşleyin; bu durumda bütün kullanıcılar cihazdan çıkar. Bekleyen kayıtlar "
                       "silinmez."),
        QStringLiteral("Yeniden eşle"));
    const bool devam = co_await soru;
    if (!devam || bekci.gitti()) co_return;
    if (unutuldu) koru("PIN unutuldu", unutuldu);
}

// --- KullaniciSecimi -------------------------------------------------------------------

KullaniciSecimi::KullaniciSecimi(Ayar ayar, QWidget* ust)
    : QWidget(ust), durum_(new KullaniciSecimiDurumu(this, std::move(ayar))) {
    setObjectName(QStringLiteral("kullanici-secimi"));
    // List panel and PIN panel are both built once in the same column; guncelle() shows one of
    // them depending on whether a user is selected. The shared message, the buttons and the
    // progress part sit below them.
    QVBoxLayout* l = ortaliSayfa(this, kSecimSutunu);

    // Liste.
    liste_ = new QWidget;
    auto* ll = new QVBoxLayout(liste_);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(12);
    listeBasligi_ = baslikMetni(QStringLiteral("Kullanıcı seçin"));
    ll->addWidget(listeBasligi_);
    listeAciklamasi_ = aciklamaMetni(
        QStringLiteral("Bu cihaz paylaşımlı. Adınızı seçip 6 rakamlı PIN'inizi girin."));
    ll->addWidget(listeAciklamasi_);
    yukleniyor_ = yukleniyorGostergesi(QStringLiteral("Kullanıcılar yükleniyor."));
    ll->addWidget(yukleniyor_);
    kullaniciYok_ = aciklamaMetni(
        QStringLiteral("Bu cihazda kayıtlı kullanıcı kalmadı. Cihazı yeniden eşleyin; yönetici "
                       "kullanıcıları yeniden ekler."),
        QStringLiteral("kullanici-yok"));
    ll->addWidget(kullaniciYok_);
    auto* dugmeler = new QWidget;
    kullaniciDuzeni_ = new QVBoxLayout(dugmeler);
    kullaniciDuzeni_->setContentsMargins(0, 0, 0, 0);
    kullaniciDuzeni_->setSpacing(8);
    ll->addWidget(dugmeler);
    yenidenDene_ = girisMetinDugmesi(
        QStringLiteral("Yeniden dene"),
        [this] { korumaliBaslat("kullanıcı listesi", durum_->yukle()); },
        QStringLiteral("kullanici-listesi-yeniden"));
    ll->addWidget(yenidenDene_);
    l->addWidget(liste_);

    // Seçili kullanıcının PIN'i.
    pinGirisi_ = new QWidget;
    auto* pl = new QVBoxLayout(pinGirisi_);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(12);
    // Starts empty; guncelle() fills in the title and role when a user is chosen.
    pinBasligi_ = baslikMetni(QString());
    pl->addWidget(pinBasligi_);
    rolEtiketi_ = aciklamaMetni(QString(), QStringLiteral("kullanici-rolu"));
    rolEtiketi_->setProperty("ikincil", true);
    pl->addWidget(rolEtiketi_);
    pinAlani_ = altiRakamliPin(QStringLiteral("paylasimli-pin"));
    pl->addWidget(etiketliAlan(QStringLiteral("6 rakamlı PIN"), pinAlani_));
    l->addWidget(pinGirisi_);

    // Giriş sürerken (kasa açılıyor, profil bağlanıyor): pencere çalışır, giriş yapıldığı görülür;
    // ikinci bir Enter ikinci bir giriş başlatmaz, alan yazılamaz.
    aciliyor_ = new QWidget;
    auto* al = new QVBoxLayout(aciliyor_);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(8);
    aciliyorMetni_ = new CanliEtiket;
    aciliyorMetni_->setObjectName(QStringLiteral("kullanici-secimi-aciliyor"));
    al->addWidget(aciliyorMetni_);
    al->addWidget(yukleniyorGostergesi(KullaniciSecimiDurumu::kGirisYapiliyor));
    l->addWidget(aciliyor_);

    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("kullanici-secimi-hata"));
    l->addWidget(mesaj_);

    // Shared by the button and by Enter in the PIN field, since Enter works even when the button
    // is disabled.
    auto gir = [this] {
        if (!durum_->mesgul() && !durum_->bekliyor())
            korumaliBaslat("kullanıcı girişi", durum_->gir());
    };
    girisDugmesi_ = new EtiketliDugme(QStringLiteral("Giriş yap"), gir);
    girisDugmesi_->setObjectName(QStringLiteral("kullanici-giris-yap"));
    l->addWidget(girisDugmesi_);
    geriDugmesi_ = new EtiketliDugme(
        QStringLiteral("Geri"),
        [this] {
            if (!durum_->mesgul()) durum_->listeyeDon();
        },
        false);
    geriDugmesi_->setObjectName(QStringLiteral("kullanici-geri"));
    l->addWidget(geriDugmesi_);
    auto* unuttum = new EtiketliDugme(
        QStringLiteral("PIN'imi unuttum"),
        [this] { korumaliBaslat("PIN unutuldu", durum_->unuttum()); }, false);
    unuttum->setObjectName(QStringLiteral("kullanici-pin-unuttum"));
    l->addWidget(unuttum);
    l->addStretch(1);

    // Typing updates the state without calling bildir(), so a keystroke does not redraw the
    // screen.
    connect(pinAlani_, &QLineEdit::textChanged, this,
            korumali("paylaşımlı PIN alanı", [this](const QString& m) { durum_->pin = m; }));
    connect(pinAlani_, &QLineEdit::returnPressed, this, korumali("paylaşımlı PIN alanı", gir));
    connect(durum_, &Gozlenebilir::degisti, this,
            korumali("kullanıcı seçimi", [this] { guncelle(); }));
    connect(durum_, &KullaniciSecimiDurumu::pinOdaklansin, this,
            korumali("PIN odağı", [this] { sonraOdakla(pinAlani_); }));
    // No change has been announced yet, so the starting state is drawn by hand.
    guncelle();
}

// Qt sends a show event each time the widget appears, for example after its parent was hidden; the
// flag limits automatic loading to the first. Later reads come from the retry button or from gir()
// after a deletion.
void KullaniciSecimi::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (basladi_) return;
    basladi_ = true;
    korumaliBaslat("kullanıcı listesi", durum_->yukle());
}

// guncelle() calls this on each change, so an unchanged list returns at once and its buttons keep
// their focus. Both sides start without a value, which makes the first call do nothing. A missing
// list and an empty one count as different.
void KullaniciSecimi::listeyiKur() {
    const auto& liste = durum_->kullanicilar();
    if (liste == kurulanlar_) return;
    kurulanlar_ = liste;
    for (auto* d : kullaniciDugmeleri_) {
        kullaniciDuzeni_->removeWidget(d);
        kaldirVeSil(d);
    }
    kullaniciDugmeleri_.clear();
    if (!liste) return;
    for (const KasaKaydi& k : *liste) {
        EtiketliDugme::Ayar a;
        a.etiket = Metinler::kullaniciSatiri(k.ad, rolu(k.rol));
        a.icerik = kisiIcerigi(Simge::kisi, k.ad, Metinler::rolAdi(rolu(k.rol)));
        a.dolu = false;
        // The record is captured by value because the state may replace its list while the button
        // still exists.
        a.basinca = [this, k] {
            if (!durum_->mesgul()) durum_->sec(k);
        };
        auto* d = new EtiketliDugme(a);
        d->setObjectName(QStringLiteral("kullanici-") + QString::number(k.id));
        kullaniciDuzeni_->addWidget(d);
        kullaniciDugmeleri_.append(d);
    }
}

// Derives each widget's visibility, text and enabled state from the state object, so coroutines
// need not know which widgets they affect.
void KullaniciSecimi::guncelle() {
    listeyiKur();
    const auto& secili = durum_->secili();
    const auto& liste = durum_->kullanicilar();
    const bool mesgul = durum_->mesgul();
    liste_->setVisible(!secili);
    // Shown while there is neither a list nor a failure; at most one of the progress bar, the
    // empty notice and the retry button is visible.
    yukleniyor_->setVisible(!liste && !durum_->yuklenemedi());
    kullaniciYok_->setVisible(liste && liste->isEmpty());
    yenidenDene_->setVisible(durum_->yuklenemedi());
    pinGirisi_->setVisible(static_cast<bool>(secili));
    if (secili) {
        pinBasligi_->setText(Metinler::pinGirisBaslik(secili->ad));
        const QString rol = Metinler::rolAdi(rolu(secili->rol));
        rolEtiketi_->setText(rol);
        // A user without a role gets no blank line under the title.
        rolEtiketi_->setVisible(!rol.isEmpty());
    }
    // Writing just on a difference keeps the cursor in place while typing. When the state has
    // cleared the PIN, setText emits textChanged, which stores the same empty text and stops
    // there.
    if (pinAlani_->text() != durum_->pin) pinAlani_->setText(durum_->pin);
    const bool giriyor = secili && mesgul;
    // Read-only instead of disabled: a disabled field would lose the keyboard focus during the
    // sign-in.
    pinAlani_->setReadOnly(mesgul);
    aciliyor_->setVisible(giriyor);
    aciliyorMetni_->goster(giriyor ? KullaniciSecimiDurumu::kGirisYapiliyor : QString());
    girisDugmesi_->setVisible(static_cast<bool>(secili));
    geriDugmesi_->setVisible(static_cast<bool>(secili));
    girisDugmesi_->setEnabled(!mesgul && !durum_->bekliyor());
    geriDugmesi_->setEnabled(!mesgul);
    // Seçicinin iletileri yalnız canlı bölgededir (kilitliyken duyuru susar).
    mesaj_->goster(durum_->mesaj().value_or(QString()), true);
}

// --- KullaniciEkleEkraniDurumu -----------------------------------------------------------

KullaniciEkleEkraniDurumu::KullaniciEkleEkraniDurumu(QWidget* ekran,
                                                     std::shared_ptr<OturumYoneticisi> oturum)
    : Gozlenebilir(ekran), ekran_(ekran), oturum_(std::move(oturum)) {}

// Stores the message, redraws and then announces it. Passing no value clears the old message
// without an announcement, so the success path of yukle() can use this too.
void KullaniciEkleEkraniDurumu::mesajKoy(std::optional<QString> mesaj) {
    mesaj_ = std::move(mesaj);
    bildir();
    if (mesaj_) duyur(ekran_, *mesaj_);
}

QCoro::Task<> KullaniciEkleEkraniDurumu::yukle() {
    // The old list goes first, because guncelle() shows the progress bar just when there is no
    // list and work is running.
    adaylar_.reset();
    mesaj_.reset();
    mesgul_ = true;
    bildir();
    EkranBekcisi bekci(ekran_);
    const auto oturum = oturum_;
    std::optional<QList<KullaniciAdayi>> liste;
    std::optional<QString> hata;
    try {
        auto okuma = oturum->adaylar();
        liste = co_await okuma;
    } catch (const ApiHatasi& h) {
        hata = h.mesaj();
    } catch (...) {
        hata = yakalananHata("kullanıcı adayları", KullaniciSecimiDurumu::kIslemYapilamadi);
    }
    if (bekci.gitti()) co_return;
    mesgul_ = false;
    // After an error liste has no value, which makes the retry button appear once mesgul_ is
    // false.
    adaylar_ = liste;
    mesajKoy(hata);
}

// Serves both directions: a candidate opens the PIN panel, no value returns to the list. Both
// typed PINs are erased either way, so one person's digits are not carried over to the next.
void KullaniciEkleEkraniDurumu::sec(std::optional<KullaniciAdayi> aday) {
    pin.clear();
    tekrar.clear();
    // Noted before aday is moved into the member.
    const bool secildi = static_cast<bool>(aday);
    secili_ = std::move(aday);
    mesaj_.reset();
    bildir();
    if (secildi) emit pinOdaklansin();
}

// Format is checked before equality, so two matching entries of 3 digits are told about the
// length, while two different 6-digit entries are told that they do not match.
QCoro::Task<> KullaniciEkleEkraniDurumu::ekle() {
    if (!secili_ || mesgul_) co_return;
    if (!KullaniciKasasi::gecerliMi(pin)) {
        mesajKoy(QStringLiteral("PIN 6 rakam olmalı."));
        co_return;
    }
    if (tekrar != pin) {
        mesajKoy(QStringLiteral("PIN'ler aynı değil."));
        co_return;
    }
    mesgul_ = true;
    mesaj_.reset();
    bildir();
    EkranBekcisi bekci(ekran_);
    const auto oturum = oturum_;
    std::optional<KasaKaydi> kayit;
    std::optional<QString> hata;
    try {
        auto ekleme = oturum->kullaniciEkle(secili_->kullaniciId, pin);
        kayit = co_await ekleme;
    } catch (const ApiHatasi& h) {
        hata = h.mesaj();
    } catch (...) {
        hata = yakalananHata("kullanıcı ekleme", KullaniciSecimiDurumu::kIslemYapilamadi);
    }
    if (bekci.gitti()) co_return;
    if (kayit) {
        // mesgul_ stays true on purpose of order: the signal makes the screen close itself, and
        // nothing in this object is used afterwards.
        emit eklendi(*kayit);
        co_return;
    }
    mesgul_ = false;
    // Selection and both PINs are kept after an error, so the same addition can be tried again
    // without retyping.
    mesajKoy(hata);
}

// --- KullaniciEkleEkrani -----------------------------------------------------------------

KullaniciEkleEkrani::KullaniciEkleEkrani(std::shared_ptr<OturumYoneticisi> oturum, QWidget* ust)
    : QWidget(ust), durum_(new KullaniciEkleEkraniDurumu(this, std::move(oturum))) {
    setObjectName(QStringLiteral("ekran-kullanici-ekle"));
    QVBoxLayout* l = ortaliSayfa(this, kSecimSutunu);

    // Used by the arrow button and by Escape. Refusing while busy keeps the screen open until a
    // running request has given its result.
    auto kapat = [this] {
        if (!durum_->mesgul()) Gezgin::kapat(this);
    };
    auto* ust_ = new QHBoxLayout;
    ust_->setSpacing(8);
    auto* geri =
        new SimgeDugmesi(Simge::geriOk, [](const RenkSemasi& s, bool) { return s.yuzeyUzeri; });
    geri->setObjectName(QStringLiteral("kullanici-ekle-kapat"));
    // The button shows just an icon, so its name for screen readers must be given here.
    geri->setAccessibleName(QStringLiteral("Geri"));
    geri->setToolTip(QStringLiteral("Geri"));
    geri->setFocusPolicy(Qt::StrongFocus);
    temayiIzle(geri, [geri](const Tema& t) {
        geri->setMinimumSize(t.olcu(QSize(48, 48)));
        geri->setIconSize(t.olcu(QSize(24, 24)));
    });
    connect(geri, &QToolButton::clicked, this, korumali("kullanıcı ekleme geri", kapat));
    ust_->addWidget(geri, 0, Qt::AlignVCenter);
    ust_->addWidget(baslikMetni(QStringLiteral("Cihaza kullanıcı ekle")), 1);
    l->addLayout(ust_);
    auto* kisayol = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts while focus is anywhere inside this screen, including the PIN fields, but not
    // when it is elsewhere in the window.
    kisayol->setContext(Qt::WidgetWithChildrenShortcut);
    connect(kisayol, &QShortcut::activated, this, korumali("kullanıcı ekleme geri", kapat));

    // Aday listesi.
    secim_ = new QWidget;
    auto* sl = new QVBoxLayout(secim_);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(12);
    sl->addWidget(aciklamaMetni(
        QStringLiteral("Eklenecek kişiyi seçin. O kişi cihaza kendi 6 rakamlı PIN'ini iki kez "
                       "yazar; web parolası cihaza girmez.")));
    yukleniyor_ = yukleniyorGostergesi(QStringLiteral("Kullanıcılar yükleniyor."));
    sl->addWidget(yukleniyor_);
    adayYok_ = aciklamaMetni(
        QStringLiteral("Eklenebilecek kullanıcı yok. Kişiyi önce web panelinde firmaya ekleyin."),
        QStringLiteral("aday-yok"));
    sl->addWidget(adayYok_);
    auto* dugmeler = new QWidget;
    adayDuzeni_ = new QVBoxLayout(dugmeler);
    adayDuzeni_->setContentsMargins(0, 0, 0, 0);
    adayDuzeni_->setSpacing(8);
    sl->addWidget(dugmeler);
    l->addWidget(secim_);

    // Seçili adayın PIN'leri.
    pinGirisi_ = new QWidget;
    auto* pl = new QVBoxLayout(pinGirisi_);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(12);
    pinBasligi_ = baslikMetni(QString(), 2);
    pl->addWidget(pinBasligi_);
    pinAlani_ = altiRakamliPin(QStringLiteral("yeni-pin"));
    pl->addWidget(etiketliAlan(QStringLiteral("6 rakamlı PIN"), pinAlani_));
    tekrarAlani_ = altiRakamliPin(QStringLiteral("yeni-pin-tekrar"));
    pl->addWidget(etiketliAlan(QStringLiteral("PIN tekrar"), tekrarAlani_));
    l->addWidget(pinGirisi_);

    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("kullanici-ekle-hata"));
    l->addWidget(mesaj_);

    // Appears just when loading has ended without a list; the check guards against starting a
    // second load beside a running one.
    yenidenDene_ = new EtiketliDugme(QStringLiteral("Yeniden dene"), [this] {
        if (!durum_->mesgul()) korumaliBaslat("aday listesi", durum_->yukle());
    });
    yenidenDene_->setObjectName(QStringLiteral("kullanici-ekle-yeniden"));
    l->addWidget(yenidenDene_);
    auto ekle = [this] {
        if (!durum_->mesgul()) korumaliBaslat("kullanıcı ekleme", durum_->ekle());
    };
    ekleDugmesi_ = new EtiketliDugme(QStringLiteral("Ekle"), ekle);
    ekleDugmesi_->setObjectName(QStringLiteral("kullanici-ekle"));
    l->addWidget(ekleDugmesi_);
    // Unlike the arrow at the top, which closes the screen, this button goes back from the PIN
    // panel to the candidates.
    geriDugmesi_ = new EtiketliDugme(
        QStringLiteral("Geri"),
        [this] {
            if (!durum_->mesgul()) durum_->sec(std::nullopt);
        },
        false);
    geriDugmesi_->setObjectName(QStringLiteral("kullanici-ekle-geri"));
    l->addWidget(geriDugmesi_);
    l->addStretch(1);

    connect(pinAlani_, &QLineEdit::textChanged, this,
            korumali("yeni PIN", [this](const QString& m) { durum_->pin = m; }));
    connect(tekrarAlani_, &QLineEdit::textChanged, this,
            korumali("yeni PIN tekrar", [this](const QString& m) { durum_->tekrar = m; }));
    // Enter: tekrar yazılmışsa ekler, değilse tekrara yazısını seçmeden geçer.
    connect(pinAlani_, &QLineEdit::returnPressed, this, korumali("yeni PIN", [this, ekle] {
                if (tekrarAlani_->text().isEmpty()) {
                    enterIleGec(tekrarAlani_);
                } else {
                    ekle();
                }
            }));
    connect(tekrarAlani_, &QLineEdit::returnPressed, this, korumali("yeni PIN tekrar", ekle));
    connect(durum_, &Gozlenebilir::degisti, this,
            korumali("kullanıcı ekleme", [this] { guncelle(); }));
    // Choosing a candidate puts the cursor straight into the first PIN field.
    connect(durum_, &KullaniciEkleEkraniDurumu::pinOdaklansin, this,
            korumali("yeni PIN odağı", [this] { sonraOdakla(pinAlani_); }));
    // Closes with the new record as the result for whoever opened the screen. It calls
    // Gezgin::kapat directly, because the kapat lambda above would refuse while mesgul_ is still
    // true.
    connect(durum_, &KullaniciEkleEkraniDurumu::eklendi, this,
            korumali("kullanıcı eklendi",
                     [this](const KasaKaydi& k) { Gezgin::kapat(this, QVariant::fromValue(k)); }));
    guncelle();
}

// Later show events do not reload, so a list and a half-typed PIN survive the screen being hidden
// and shown again.
void KullaniciEkleEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (basladi_) return;
    basladi_ = true;
    korumaliBaslat("aday listesi", durum_->yukle());
}

void KullaniciEkleEkrani::adaylariKur() {
    const auto& adaylar = durum_->adaylar();
    // Two missing lists are equal, and a missing list differs from an empty one. Otherwise order
    // matters too: the same people in another order cause a rebuild.
    const auto ayni = [](const std::optional<QList<KullaniciAdayi>>& a,
                         const std::optional<QList<KullaniciAdayi>>& b) {
        if (a.has_value() != b.has_value()) return false;
        if (!a) return true;
        if (a->size() != b->size()) return false;
        for (qsizetype i = 0; i < a->size(); ++i) {
            const auto& x = (*a)[i];
            const auto& y = (*b)[i];
            if (x.kullaniciId != y.kullaniciId || x.ad != y.ad || x.rol != y.rol) return false;
        }
        return true;
    };
    // Keeps the existing buttons, and with them the keyboard focus, when a redraw was caused by
    // something other than the list.
    if (ayni(adaylar, kurulanlar_)) return;
    kurulanlar_ = adaylar;
    for (auto* d : adayDugmeleri_) {
        adayDuzeni_->removeWidget(d);
        kaldirVeSil(d);
    }
    adayDugmeleri_.clear();
    if (!adaylar) return;
    for (const KullaniciAdayi& k : *adaylar) {
        const QString satir = Metinler::kullaniciSatiri(k.ad, k.rol);
        EtiketliDugme::Ayar a;
        a.etiket = satir;
        // Name and role share one line here, so the content gets no second line, unlike the
        // buttons of the sign-in list.
        a.icerik = kisiIcerigi(Simge::ekle, satir, QString());
        a.dolu = false;
        // Copies the candidate, since a reload clears the list it came from.
        a.basinca = [this, k] {
            if (!durum_->mesgul()) durum_->sec(k);
        };
        auto* d = new EtiketliDugme(a);
        d->setObjectName(QStringLiteral("aday-") + QString::number(k.kullaniciId));
        adayDuzeni_->addWidget(d);
        adayDugmeleri_.append(d);
    }
}

// With no candidate chosen, the list panel is in one of three states: loading while busy without a
// list, retry when idle without a list, or the list itself with a notice if it is empty.
void KullaniciEkleEkrani::guncelle() {
    adaylariKur();
    const auto& secili = durum_->secili();
    const auto& adaylar = durum_->adaylar();
    const bool mesgul = durum_->mesgul();
    secim_->setVisible(!secili);
    // mesgul alone would not do, because ekle() sets it as well.
    yukleniyor_->setVisible(!secili && !adaylar && mesgul);
    // Needs no test of secili: the notice lies inside secim_ and is hidden along with it.
    adayYok_->setVisible(adaylar && adaylar->isEmpty());
    yenidenDene_->setVisible(!secili && !adaylar && !mesgul);
    pinGirisi_->setVisible(static_cast<bool>(secili));
    if (secili) pinBasligi_->setText(Metinler::pinGirisBaslik(secili->ad));
    if (pinAlani_->text() != durum_->pin) pinAlani_->setText(durum_->pin);
    // As with the first field, text is written back just when the state differs, in practice after
    // sec() has cleared both PINs.
    if (tekrarAlani_->text() != durum_->tekrar) tekrarAlani_->setText(durum_->tekrar);
    ekleDugmesi_->setVisible(static_cast<bool>(secili));
    geriDugmesi_->setVisible(static_cast<bool>(secili));
    ekleDugmesi_->setEnabled(!mesgul);
    geriDugmesi_->setEnabled(!mesgul);
    mesaj_->goster(durum_->mesaj().value_or(QString()), true);
}

}  // namespace lorbek
