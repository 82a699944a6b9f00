/*
 * Runs the PIN screen in two modes: setting a new PIN, and unlocking with a PIN or biometrics.
 * PinEkrani writes typed text and the checkbox into PinEkraniDurumu and starts its coroutines; the
 * state changes its fields and notifies, and guncelle copies them back into the widgets. The first
 * showing starts basla, which loads biometric support and any remaining lockout before the user is
 * prompted. Each coroutine copies the settings it needs before waiting and checks that the screen
 * is still there before it touches members or calls back.
 */
#include "ekranlar/giris/pin_ekrani.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/odak.h"
#include "arayuz/rakam_alani.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "kullanicilar/pin_deposu.h"

namespace lorbek {

namespace {

constexpr int kPinSutunu = 420;

const QString kBiyometriNedeni = QStringLiteral("Lorbek'i açmak için kimliğinizi doğrulayın.");

// Maskeli, en çok 6 rakamlı PIN alanı; her karakter "•".
QLineEdit* pinAlaniKur(const QString& anahtar) {
    auto* a = new RakamAlani(6, true);
    a->setObjectName(anahtar);
    // The style property takes the character as a decimal code point: 8226 is U+2022.
    a->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    return a;
}

// Süre milisaniyeye yukarı yuvarlanır: bekleme hiç erken bitmez.
std::chrono::milliseconds msYukari(std::chrono::microseconds sure) {
    // For example 1500 µs becomes 2 ms, where a plain duration_cast would cut it to 1 ms; exactly
    // 2000 µs stays 2 ms.
    return std::chrono::ceil<std::chrono::milliseconds>(sure);
}

}  // namespace

// --- PinEkraniDurumu -------------------------------------------------------------------

PinEkraniDurumu::PinEkraniDurumu(QWidget* ekran, PinEkraniAyari ayar)
    : Gozlenebilir(ekran), ekran_(ekran), ayar_(std::move(ayar)) {
    if (!ayar_.biyometri) ayar_.biyometri = BiyometriYok::ortak();
}

PinEkraniDurumu::~PinEkraniDurumu() = default;

// Updates the widgets first, then announces the text. An empty value clears the message and
// announces nothing.
void PinEkraniDurumu::mesajKoy(std::optional<QString> mesaj) {
    mesaj_ = std::move(mesaj);
    bildir();
    if (mesaj_) duyur(ekran_, *mesaj_);
}

// Collects all answers in locals and writes them to members in one go after the screen check, so
// the screen never shows half of the loaded state. Each query has its own catch: one failing query
// leaves its default and the next ones still run.
QCoro::Task<> PinEkraniDurumu::basla() {
    EkranBekcisi bekci(ekran_);
    const auto biyometri = ayar_.biyometri;
    const auto depo = ayar_.pinDeposu;
    const bool acma = ayar_.mod == PinModu::ac && depo;
    bool var = false;
    bool acik = false;
    std::optional<std::chrono::microseconds> kalan;
    try {
        auto sorgu = biyometri->kullanilabilir();
        var = co_await sorgu;
    } catch (...) {
        beklenmedikseRaporla("PIN ekranı biyometri desteği");
        var = false;
    }
    // Depoya ulaşılamazsa biyometri kapalı ve kilit yok sayılır; PIN gönderimi depo hatasını
    // gösterir.
    if (acma && var) {
        // Asked only when the device supports biometrics, so acik can be true only if var is true;
        // guncelle relies on this to show the unlock button.
        try {
            auto sorgu = depo->biyometriAcik();
            acik = co_await sorgu;
        } catch (...) {
            korumaRaporu("PIN ekranı biyometri ayarı", std::current_exception());
        }
    }
    if (acma) {
        try {
            auto sorgu = depo->kilitKalan();
            kalan = co_await sorgu;
        } catch (...) {
            korumaRaporu("PIN ekranı kilit süresi", std::current_exception());
        }
    }
    if (bekci.gitti()) co_return;
    biyometriVar_ = var;
    // In setup mode this value belongs to the checkbox, so loading must not overwrite the user's
    // choice.
    if (acma) biyometriSecili = acik;
    bildir();
    // A running lockout takes precedence: the biometric prompt does not open by itself while the
    // wait message is up.
    if (kalan) {
        beklemeBasla(*kalan);
    } else if (acma && biyometriSecili) {
        auto deneme = biyometriDene();
        co_await deneme;
    }
}

// Handles both modes. Format, missing store and, in setup, the repeated PIN are checked before
// mesgul_ is set, so those early returns leave the screen usable.
QCoro::Task<> PinEkraniDurumu::gonder() {
    if (!gonderilebilir()) co_return;
    const bool acma = ayar_.mod == PinModu::ac;
    if (acma) mesaj_.reset();
    if (!PinDeposu::gecerliMi(pin)) {
        mesajKoy(QStringLiteral("PIN 4 ile 6 rakam olmalı."));
        co_return;
    }
    const auto depo = ayar_.pinDeposu;
    const auto tamam = ayar_.tamam;
    // The text field keeps writing to pin while the store works, so the store gets this fixed
    // copy.
    const QString girilen = pin;
    if (!depo) {
        mesajKoy(kDepoHatasi);
        co_return;
    }
    EkranBekcisi bekci(ekran_);

    if (!acma) {
        if (tekrar != pin) {
            mesajKoy(QStringLiteral("PIN'ler aynı değil."));
            co_return;
        }
        mesgul_ = true;
        mesaj_.reset();
        bildir();
        // Fixed before the first wait. A ticked choice on a device without biometrics is stored as
        // off.
        const bool biyometrikAcma = biyometriVar_ && biyometriSecili;
        bool hata = false;
        try {
            auto kurma = depo->kur(girilen);
            co_await kurma;
        } catch (...) {
            beklenmedikseRaporla("PIN kurulumu");
            hata = true;
        }
        // C++ does not allow co_await inside a catch block, so the handler only sets this flag and
        // the rollback runs after it. It is set only when the PIN was stored but the biometric
        // setting failed; if kur itself fails, sifirla is not called.
        bool geriAl = false;
        if (!hata) {
            try {
                auto ayarlama = depo->biyometriAyarla(biyometrikAcma);
                co_await ayarlama;
            } catch (...) {
                beklenmedikseRaporla("PIN kurulumunun biyometri ayarı");
                hata = true;
                geriAl = true;
            }
        }
        // Yarım kurulum kalmasın: PIN yeniden kurulabilsin.
        if (geriAl) {
            try {
                auto geri = depo->sifirla();
                co_await geri;
            } catch (...) {
                korumaRaporu("PIN kurulumunu geri alma", std::current_exception());
            }
        }
        // The screen check comes after the rollback on purpose: closing the screen midway must not
        // skip undoing a half-finished setup.
        if (bekci.gitti()) co_return;
        if (hata) {
            mesgul_ = false;
            mesajKoy(kDepoHatasi);
            co_return;
        }
        // Ekran, çağıran onu değiştirene dek meşgul kalır.
        if (tamam) koru("PIN kuruldu", tamam);
        co_return;
    }

    mesgul_ = true;
    bildir();
    std::optional<PinSonucu> sonuc;
    try {
        auto dogrulama = depo->dogrula(girilen);
        sonuc = co_await dogrulama;
    } catch (...) {
        beklenmedikseRaporla("PIN doğrulama");
        sonuc.reset();
    }
    if (bekci.gitti()) co_return;
    // The entry is dropped whatever the outcome, including a store error. The field itself empties
    // when the next notification reaches guncelle, which is why the success path below calls
    // bildir too.
    pin.clear();
    // On success mesgul_ stays true, as in setup, so the form does not open again before the
    // caller replaces it.
    if (sonuc && sonuc->dogru) {
        bildir();
        if (tamam) koru("PIN ile açıldı", tamam);
        co_return;
    }
    // Three failures are told apart: no result means the store failed, a result with bekle starts
    // a lockout, and one without it is just a wrong PIN. With bekle at 30 s, beklemeBasla shows
    // the waiting text instead of the wrong-PIN text.
    mesgul_ = false;
    if (!sonuc) {
        mesajKoy(kDepoHatasi);
    } else if (sonuc->bekle) {
        beklemeBasla(*sonuc->bekle);
    } else {
        mesajKoy(QStringLiteral("PIN yanlış."));
    }
    emit pinOdaklansin();
}

// Starts or restarts a lockout, called from basla for a wait left from earlier and from gonder for
// a new one. bekliyor_ is set before mesajKoy because that call notifies, and the widgets must
// already see the wait. The callback holds a QPointer, so it does nothing if this object is gone
// when the timer fires.
void PinEkraniDurumu::beklemeBasla(std::chrono::microseconds sure) {
    if (bekleme_) bekleme_->durdur();
    mesgul_ = false;
    QPointer<PinEkraniDurumu> self(this);
    // Zamanlayıcı kendi işinde yok edilmez; yalnız durdurulur, sonraki bekleme onu değiştirir.
    bekliyor_ = true;
    bekleme_ = ayar_.zamanlayici(msYukari(sure), [self] {
        if (!self) return;
        self->beklemeBitir();
    });
    mesajKoy(Metinler::pinBekle(sure));
}

void PinEkraniDurumu::beklemeBitir() {
    // Zamanlayıcının kendi tetiklenişinde: yalnız durdurulur, nesnesi sonraki beklemeye dek kalır.
    if (bekleme_) bekleme_->durdur();
    bekliyor_ = false;
    // The flag above is already cleared, so the state is right even when a detached screen is not
    // redrawn.
    if (!takiliMi(ekran_.data())) return;
    mesaj_.reset();
    bildir();
}

// Refusal, cancelling and errors end the same way: no message, and the PIN field stays as it was.
// Started by basla on opening and by the button on demand.
QCoro::Task<> PinEkraniDurumu::biyometriDene() {
    const auto biyometri = ayar_.biyometri;
    const auto tamam = ayar_.tamam;
    EkranBekcisi bekci(ekran_);
    bool dogrulandi = false;
    try {
        auto dogrulama = biyometri->dogrula(kBiyometriNedeni);
        dogrulandi = co_await dogrulama;
    } catch (...) {
        beklenmedikseRaporla("biyometrik doğrulama");
        dogrulandi = false;
    }
    if (!dogrulandi || bekci.gitti()) co_return;
    if (tamam) koru("biyometriyle açıldı", tamam);
}

// Calls back only after the user confirms. The callback is copied first, since the screen may
// close while the question is open.
QCoro::Task<> PinEkraniDurumu::unuttum() {
    const auto unutuldu = ayar_.pinUnutuldu;
    EkranBekcisi bekci(ekran_);
    auto soru =
        yenidenEslemeSor(ekran_,
                         QStringLiteral("PIN unutulursa cihazı yeniden eşlemeniz gerekir. Bekleyen "
                                        "kayıtlarınız silinmez. Devam edilsin mi?"),
                         QStringLiteral("Devam et"));
    const bool devam = co_await soru;
    if (!devam || bekci.gitti()) co_return;
    if (unutuldu) koru("PIN unutuldu", unutuldu);
}

// --- PinEkrani -----------------------------------------------------------------------------

PinEkrani::PinEkrani(PinEkraniAyari ayar, QWidget* ust)
    : QWidget(ust), durum_(new PinEkraniDurumu(this, std::move(ayar))) {
    // The ayar parameter has been moved from by now, so settings must be read from the state's
    // copy.
    const PinEkraniAyari& a = durum_->ayar();
    const bool kurulum = a.mod == PinModu::kur;
    setObjectName(kurulum ? QStringLiteral("pin-kur") : QStringLiteral("pin-kilit"));
    QVBoxLayout* l = ortaliSayfa(this, kPinSutunu);

    l->addWidget(
        baslikMetni(kurulum ? QStringLiteral("PIN belirleyin") : QStringLiteral("PIN girin")));
    if (a.hesapAdi)
        l->addWidget(
            aciklamaMetni(Metinler::acikHesap(*a.hesapAdi), QStringLiteral("pin-hesap-adi")));
    if (kurulum) {
        l->addWidget(aciklamaMetni(
            QStringLiteral("Uygulamayı açmak için 4 ile 6 rakamlı bir PIN kullanacaksınız.")));
    }

    // Shared by the button and the Enter key. Disabling the button does not stop Enter in a field,
    // so the check is needed here as well.
    auto gonder = [this] {
        if (durum_->gonderilebilir()) korumaliBaslat("PIN gönderimi", durum_->gonder());
    };
    pinAlani_ = pinAlaniKur(QStringLiteral("pin-alani"));
    l->addWidget(etiketliAlan(QStringLiteral("PIN"), pinAlani_));
    // Typing stores the text without notifying, so guncelle does not run per keystroke; the PIN
    // format is judged in gonder.
    connect(pinAlani_, &QLineEdit::textChanged, this,
            korumali("PIN alanı", [this](const QString& m) { durum_->pin = m; }));
    if (kurulum) {
        tekrarAlani_ = pinAlaniKur(QStringLiteral("pin-tekrar"));
        l->addWidget(etiketliAlan(QStringLiteral("PIN tekrar"), tekrarAlani_));
        connect(tekrarAlani_, &QLineEdit::textChanged, this,
                korumali("PIN tekrar alanı", [this](const QString& m) { durum_->tekrar = m; }));
        // Enter: tekrar yazılmışsa gönderir, değilse tekrara yazısını seçmeden geçer.
        connect(pinAlani_, &QLineEdit::returnPressed, this, korumali("PIN alanı", [this, gonder] {
                    if (tekrarAlani_->text().isEmpty()) {
                        enterIleGec(tekrarAlani_);
                    } else {
                        gonder();
                    }
                }));
        connect(tekrarAlani_, &QLineEdit::returnPressed, this, korumali("PIN tekrar", gonder));
        // The call returns the checkbox and also fills biyometriSatiri_, the row around it. The
        // row is laid out and hidden as a whole, while the checkbox carries the value.
        biyometriSecimi_ =
            sarilanSecim(QStringLiteral("Parmak izi veya yüz tanıma ile de aç"), biyometriSatiri_);
        biyometriSecimi_->setObjectName(QStringLiteral("pin-biyometri-secimi"));
        connect(biyometriSecimi_, &QCheckBox::toggled, this,
                korumali("biyometri seçimi", [this](bool b) { durum_->biyometriSecili = b; }));
        l->addWidget(biyometriSatiri_);
    } else {
        connect(pinAlani_, &QLineEdit::returnPressed, this, korumali("PIN alanı", gonder));
    }

    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("pin-mesaj"));
    l->addWidget(mesaj_);

    anaDugme_ =
        new EtiketliDugme(kurulum ? QStringLiteral("PIN'i kaydet") : QStringLiteral("Aç"), gonder);
    anaDugme_->setObjectName(kurulum ? QStringLiteral("pin-kaydet") : QStringLiteral("pin-ac"));
    l->addWidget(anaDugme_);
    if (!kurulum) {
        biyometriDugmesi_ =
            sarilanDugme(QStringLiteral("Parmak izi veya yüz tanıma ile aç"),
                         [this] { korumaliBaslat("biyometrik açma", durum_->biyometriDene()); });
        biyometriDugmesi_->setObjectName(QStringLiteral("pin-biyometri"));
        l->addWidget(biyometriDugmesi_);
        // Without a callback there would be nothing to do after the confirmation, so the button is
        // left out.
        if (a.pinUnutuldu) {
            l->addWidget(girisMetinDugmesi(
                QStringLiteral("PIN'imi unuttum"),
                [this] { korumaliBaslat("PIN unutuldu", durum_->unuttum()); },
                QStringLiteral("pin-unuttum")));
        }
    }
    l->addStretch(1);

    connect(durum_, &Gozlenebilir::degisti, this, korumali("PIN ekranı", [this] { guncelle(); }));
    connect(durum_, &PinEkraniDurumu::pinOdaklansin, this,
            korumali("PIN odağı", [this] { sonraOdakla(pinAlani_); }));
    // The connections above catch only later changes, so the first state is drawn by hand.
    guncelle();
}

void PinEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Showing the screen again must not load the state twice or open a second biometric prompt.
    if (basladi_) return;
    basladi_ = true;
    sonraOdakla(pinAlani_);
    korumaliBaslat("PIN ekranı açılışı", durum_->basla());
}

// Copies the state into the widgets after each notification. Widgets that belong to one mode are
// tested for null, since the constructor does not create them in the other.
void PinEkrani::guncelle() {
    const bool kurulum = durum_->ayar().mod == PinModu::kur;
    // Written only when different: setText moves the cursor to the end, which would disturb
    // typing. When gonder clears pin, "1234" differs from "" and the field empties.
    if (pinAlani_->text() != durum_->pin) pinAlani_->setText(durum_->pin);
    if (tekrarAlani_ && tekrarAlani_->text() != durum_->tekrar)
        tekrarAlani_->setText(durum_->tekrar);
    if (biyometriSecimi_) {
        biyometriSatiri_->setVisible(durum_->biyometriVar());
        // setChecked emits toggled only on a real change, and that handler stores the same value
        // without notifying, so no loop arises.
        biyometriSecimi_->setChecked(durum_->biyometriSecili);
        biyometriSecimi_->setEnabled(!durum_->mesgul());
    }
    // In unlock mode biyometriSecili comes from basla, so the button stays hidden until both
    // device support and the stored setting are confirmed.
    if (biyometriDugmesi_) biyometriDugmesi_->setVisible(!kurulum && durum_->biyometriSecili);
    anaDugme_->setEnabled(durum_->gonderilebilir());
    mesaj_->goster(durum_->mesaj().value_or(QString()), true);
}

}  // namespace lorbek
