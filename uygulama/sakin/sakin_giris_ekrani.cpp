/*
 * Signs a resident in by e-mail and one-time code, with an account choice when the address belongs
 * to several sites. The widget copies typed text into the state object, whose coroutines kodIste()
 * and giris() send the requests, move the step and set the messages. Each change is announced
 * through bildir(), and guncelle() then redraws the whole screen from the state. One busy flag,
 * mesgul_, is shared by the buttons, the Return key and both coroutines, so one request runs at a
 * time. A successful result goes to tamamlama, which decides what follows.
 */
#include "sakin/sakin_giris_ekrani.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/rakam_alani.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_metinleri.h"
#include "sakin/sakin_ust_cubugu.h"

namespace lorbek {

namespace {

const QString kHesapSecimi =
    QStringLiteral("Bu e-posta birden çok sitede kayıtlı. Hangisine girmek istiyorsunuz?");

constexpr int kEnGenis = 480;

bool epostaGecerli(const QString& eposta) {
    static const QRegularExpression desen(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return desen.match(eposta).hasMatch();
}

// Keeps ASCII 0-9 and drops the rest, so a pasted "123 456" becomes "123456". Digits of other
// scripts are dropped too, which QChar::isDigit would have let through.
QString yalnizRakam(const QString& metin) {
    QString r;
    for (QChar c : metin)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QWidget* adimKutusu() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    return w;
}

}  // namespace

// The exception is rethrown so that the catch clauses can sort it by type. A null pointer throws
// nothing and falls through to the general text at the end, as does an unexpected type once it has
// been reported.
QString sakinGirisHatasi(std::exception_ptr hata) {
    try {
        if (hata) std::rethrow_exception(hata);
    } catch (const AgHatasi& h) {
        return agNedeniMetni(h.neden()) + QStringLiteral(". İnternet bağlantınızı denetleyin.");
    } catch (const ApiHatasi& h) {
        return SakinMetinleri::kodHatasi(h.kod(), h.mesaj());
    } catch (...) {
        // Beklenmeyen hata: kullanıcıya genel ileti, ayrıntısı rapora.
        korumaRaporu("sakin girişi", std::current_exception());
    }
    return QStringLiteral("Giriş tamamlanamadı. Yeniden deneyin.");
}

// --- SakinGirisEkraniDurumu ------------------------------------------------------------

SakinGirisEkraniDurumu::SakinGirisEkraniDurumu(QWidget* ekran,
                                               std::shared_ptr<SakinGirisIstemcisi> istemci,
                                               Tamamlama tamamlama)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      istemci_(std::move(istemci)),
      tamamlama_(std::move(tamamlama)) {}

// Listeners are notified before focus is requested, because the field to focus sits in a step box
// that guncelle() has to show first.
void SakinGirisEkraniDurumu::gec(Adim adim) {
    adim_ = adim;
    hata_.reset();
    bildir();
    emit ilkAlanOdaklansin();
}

// Both values are replaced, so passing nullopt clears the message that was there. An error takes
// precedence over information here, and guncelle() displays them in the same order.
void SakinGirisEkraniDurumu::mesaj(std::optional<QString> hata, std::optional<QString> bilgi) {
    hata_ = std::move(hata);
    bilgi_ = std::move(bilgi);
    bildir();
    if (hata_) {
        duyur(ekran_, *hata_);
    } else if (bilgi_) {
        duyur(ekran_, *bilgi_);
    }
}

QCoro::Task<> SakinGirisEkraniDurumu::kodIste() {
    if (mesgul_) co_return;
    const QString eposta = eposta_.trimmed();
    if (!epostaGecerli(eposta)) {
        mesaj(QStringLiteral("Geçerli bir e-posta adresi yazın."), std::nullopt);
        co_return;
    }
    // Set before the first co_await, so a second press that arrives while the request is pending
    // finds the flag and returns at the top.
    mesgul_ = true;
    bildir();
    // The screen can be destroyed while the request is pending. From the co_await until gitti()
    // has been checked, the coroutine therefore uses its own locals and no members; the copied
    // shared_ptr keeps the client alive for the same span.
    EkranBekcisi bekci(ekran_);
    auto istemci = istemci_;
    // The exception is stored rather than handled in the catch block, so a single gitti() check
    // covers success and failure before any member is touched.
    std::exception_ptr hata;
    try {
        auto istek = istemci->kodIste(eposta);
        co_await istek;
    } catch (...) {
        hata = std::current_exception();
    }
    if (bekci.gitti()) co_return;
    mesgul_ = false;
    if (hata) {
        mesaj(sakinGirisHatasi(hata), std::nullopt);
        co_return;
    }
    // The step changes first, because gec() clears the old error and moves focus; mesaj() then
    // sets and announces the new information. A repeat request from the code step takes the same
    // path and puts focus back on the code field.
    gec(Adim::kod);
    mesaj(std::nullopt, QStringLiteral("Kayıtlıysa e-postanıza giriş kodu gönderildi."));
}

QCoro::Task<> SakinGirisEkraniDurumu::giris(std::optional<QString> abone) {
    if (mesgul_) co_return;
    const QString kod = yalnizRakam(kod_);
    // Counted after the non-digits are removed: "123 456" is accepted, while "12345" ends here
    // with a message and no request.
    if (kod.size() != 6) {
        mesaj(QStringLiteral("Kod 6 rakamdır."), std::nullopt);
        co_return;
    }
    mesgul_ = true;
    hata_.reset();
    bildir();
    EkranBekcisi bekci(ekran_);
    auto istemci = istemci_;
    // Copied for the same reason as the client: the function object, with whatever it captured,
    // must outlive its running task even if that task replaces this screen.
    auto tamamlama = tamamlama_;
    std::exception_ptr hata;
    std::optional<QList<HesapSecenegi>> secenekler;
    try {
        auto istek = istemci->girisYap(abone, eposta_.trimmed(), kod);
        SakinGirisSonucu sonuc = co_await istek;
        // If the screen has gone, the result is dropped and tamamlama is not called. Otherwise
        // mesgul_ stays set until tamamlama finishes too, which keeps the buttons disabled through
        // the whole sign-in.
        if (bekci.gitti()) co_return;
        auto kayit = tamamlama(std::move(sonuc));
        co_await kayit;
    } catch (const HesapSecimiGerekli& h) {
        secenekler = h.hesaplar();
    } catch (...) {
        hata = std::current_exception();
    }
    if (bekci.gitti()) co_return;
    mesgul_ = false;
    if (secenekler) {
        // The accounts are stored before gec(), since the redraw fills the list from them and the
        // focus request looks for its first button.
        hesaplar_ = *secenekler;
        gec(Adim::hesapSec);
        duyur(ekran_, kHesapSecimi);
    } else if (hata) {
        mesaj(sakinGirisHatasi(hata), std::nullopt);
    } else {
        // Success only releases the busy state; the step stays as it is, because moving on is left
        // to tamamlama.
        bildir();
    }
}

// --- SakinGirisEkrani ------------------------------------------------------------------

SakinGirisEkrani::SakinGirisEkrani(std::shared_ptr<SakinGirisIstemcisi> istemci,
                                   SakinGirisEkraniDurumu::Tamamlama tamamlama,
                                   std::function<void()> geri, QString cihazAdi, QWidget* ust)
    : QWidget(ust),
      durum_(new SakinGirisEkraniDurumu(this, std::move(istemci), std::move(tamamlama))),
      cihazAdi_(std::move(cihazAdi)) {
    setObjectName(QStringLiteral("sakin-giris"));
    setProperty("sayfa", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    if (geri) {
        auto* cubuk = new SakinUstCubugu(QString());
        geri_ = cubuk->geriEkle(QStringLiteral("Giriş seçimine dön"),
                                QStringLiteral("sakin-giris-geri"), [this, geri] {
                                    if (!durum_->mesgul()) geri();
                                });
        kok->addWidget(cubuk);
    }

    auto* kaydirma = kaydirmaAlani();
    // Kaydırma alanı odak almaz (halkası yok); denetimler içindedir.
    kaydirma->setFocusPolicy(Qt::NoFocus);
    kok->addWidget(kaydirma, 1);
    auto* kap = new QWidget;
    kap->setProperty("sayfa", true);
    auto* yatay = new QHBoxLayout(kap);
    yatay->setContentsMargins(0, 0, 0, 0);
    auto* sutun = new QWidget;
    sutun->setMaximumWidth(kEnGenis);
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    yatay->addStretch(1);
    // The large stretch gives the column nearly all the width until it reaches its maximum, after
    // which the two side stretches share the rest. In an 800 pixel wide area the column gets 480
    // and each side 160.
    yatay->addWidget(sutun, 1000);
    yatay->addStretch(1);
    kaydirma->setWidget(kap);
    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(24, 32, 24, 32);
    l->setSpacing(16);

    auto* baslik = new QLabel(QStringLiteral("Sakin girişi"));
    baslik->setTextFormat(Qt::PlainText);
    baslikYap(baslik, 1);
    l->addWidget(baslik);

    // Düğmeler: meşgulken hiçbiri çalışmaz.
    auto dugme = [this](QPushButton* d) {
        dugmeler_.append(d);
        return d;
    };
    // Wraps a state coroutine in a plain callback for both the buttons and the Return key. The
    // fields are not disabled during a request, so Return can still arrive then, and the busy
    // check stops it before a task starts.
    auto calistir = [this](auto is) {
        return [this, is] {
            if (!durum_->mesgul()) korumaliBaslat("sakin girişi", is(durum_));
        };
    };
    auto kodIsteIsi = calistir([](SakinGirisEkraniDurumu* d) { return d->kodIste(); });
    auto girisIsi = calistir([](SakinGirisEkraniDurumu* d) { return d->giris(); });

    // E-posta adımı.
    epostaAdimi_ = adimKutusu();
    epostaAdimi_->layout()->addWidget(aciklamaMetni(
        QStringLiteral("Site yönetiminizin davet ettiği e-posta adresini yazın. Bu adrese "
                       "6 haneli bir giriş kodu göndereceğiz.")));
    epostaAlani_ = new QLineEdit;
    epostaAlani_->setObjectName(QStringLiteral("sakin-eposta"));
    epostaAlani_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText |
                                      Qt::ImhNoAutoUppercase);
    epostaAdimi_->layout()->addWidget(etiketliAlan(QStringLiteral("E-posta"), epostaAlani_));
    auto* kodGonder = new EtiketliDugme(QStringLiteral("Kod gönder"), kodIsteIsi);
    kodGonder->setObjectName(QStringLiteral("sakin-kod-gonder"));
    epostaAdimi_->layout()->addWidget(dugme(kodGonder));
    l->addWidget(epostaAdimi_);

    // Kod adımı.
    kodAdimi_ = adimKutusu();
    kodAciklamasi_ = aciklamaMetni(QString());
    kodAdimi_->layout()->addWidget(kodAciklamasi_);
    kodAlani_ = new RakamAlani(6);
    kodAlani_->setObjectName(QStringLiteral("sakin-kod"));
    kodAlani_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    kodAdimi_->layout()->addWidget(etiketliAlan(QStringLiteral("Giriş kodu"), kodAlani_));
    auto* girisDugmesi = new EtiketliDugme(QStringLiteral("Giriş yap"), girisIsi);
    girisDugmesi->setObjectName(QStringLiteral("sakin-giris-yap"));
    kodAdimi_->layout()->addWidget(dugme(girisDugmesi));
    auto* yeniKod = new EtiketliDugme(QStringLiteral("Yeni kod iste"), kodIsteIsi, false);
    yeniKod->setObjectName(QStringLiteral("sakin-yeni-kod"));
    kodAdimi_->layout()->addWidget(dugme(yeniKod));
    kodAdimi_->layout()->addWidget(dugme(metinDugmesi(
        QStringLiteral("E-postayı değiştir"),
        [this] {
            if (!durum_->mesgul()) durum_->gec(Adim::eposta);
        },
        QStringLiteral("sakin-eposta-degistir"))));
    l->addWidget(kodAdimi_);

    // Hesap adımı.
    hesapAdimi_ = adimKutusu();
    hesapAdimi_->layout()->addWidget(aciklamaMetni(kHesapSecimi));
    hesapListesi_ = new HesapListesi(QStringLiteral("sakin-hesap-"), [this](const QString& abone) {
        if (!durum_->mesgul()) korumaliBaslat("sakin hesabı girişi", durum_->giris(abone));
    });
    hesapAdimi_->layout()->addWidget(hesapListesi_);
    hesapAdimi_->layout()->addWidget(dugme(metinDugmesi(
        QStringLiteral("Vazgeç"),
        [this] {
            // Goes back without clearing the typed code, so the user can submit it again or ask
            // for a new one.
            if (!durum_->mesgul()) durum_->gec(Adim::kod);
        },
        QStringLiteral("sakin-hesap-vazgec"))));
    l->addWidget(hesapAdimi_);

    // İleti adımın alanının hemen altında, düğmelerin üstünde durur (guncelle taşır): büyük yazıda
    // da alanıyla birlikte görünür, düğmelerin altında ekranın kenarında kesilmez.
    mesaj_ = new AlanIletisi;
    mesaj_->setObjectName(QStringLiteral("sakin-giris-mesaj"));
    // Index 2 relies on every step box starting with exactly two widgets: the description, then
    // the field or account list. guncelle() uses the same index, so a widget added ahead of them
    // would shift the message in that step.
    static_cast<QVBoxLayout*>(epostaAdimi_->layout())->insertWidget(2, mesaj_);
    mesgulGostergesi_ = new IlerlemeCemberi(36);
    mesgulGostergesi_->setAccessibleName(QStringLiteral("Yükleniyor"));
    l->addWidget(mesgulGostergesi_, 0, Qt::AlignHCenter);
    l->addStretch(1);

    // The setters store the text without notifying, so typing does not trigger a redraw. The
    // address shown in the code step is picked up at the next notification.
    connect(epostaAlani_, &QLineEdit::textChanged, this,
            korumali("e-posta alanı", [this](const QString& m) { durum_->setEposta(m); }));
    connect(kodAlani_, &QLineEdit::textChanged, this,
            korumali("giriş kodu alanı", [this](const QString& m) { durum_->setKod(m); }));
    connect(epostaAlani_, &QLineEdit::returnPressed, this, korumali("e-posta alanı", kodIsteIsi));
    connect(kodAlani_, &QLineEdit::returnPressed, this, korumali("giriş kodu alanı", girisIsi));
    connect(durum_, &Gozlenebilir::degisti, this, korumali("sakin girişi", [this] { guncelle(); }));
    connect(durum_, &SakinGirisEkraniDurumu::ilkAlanOdaklansin, this,
            korumali("sakin girişi odağı", [this] {
                if (QWidget* w = ilkDenetim()) sonraOdakla(w);
            }));
    // The connections react only to later changes, so this first call hides the other two steps
    // and the busy indicator.
    guncelle();
}

QWidget* SakinGirisEkrani::ilkDenetim() const {
    switch (durum_->adim()) {
        case Adim::eposta:
            return epostaAlani_;
        case Adim::kod:
            return kodAlani_;
        case Adim::hesapSec:
            return hesapListesi_->ilkDugme();
    }
    return nullptr;
}

void SakinGirisEkrani::guncelle() {
    const bool mesgul = durum_->mesgul();
    hesapListesi_->setHesaplar(durum_->hesaplar());
    epostaAdimi_->setVisible(durum_->adim() == Adim::eposta);
    kodAdimi_->setVisible(durum_->adim() == Adim::kod);
    hesapAdimi_->setVisible(durum_->adim() == Adim::hesapSec);
    kodAciklamasi_->setText(
        QStringLiteral("E-postanıza gelen 6 haneli kodu yazın. Kod 10 dakika geçerlidir.") +
        QStringLiteral(" (") + durum_->eposta().trimmed() + u')');
    for (QPushButton* d : dugmeler_) d->setEnabled(!mesgul);
    hesapListesi_->setEtkin(!mesgul);
    if (geri_) geri_->setEnabled(!mesgul);
    // İleti adımın alanının (ya da hesap listesinin) hemen altında.
    QWidget* adim = durum_->adim() == Adim::eposta ? epostaAdimi_
                    : durum_->adim() == Adim::kod  ? kodAdimi_
                                                   : hesapAdimi_;
    auto* adimDuzeni = static_cast<QVBoxLayout*>(adim->layout());
    // The single message widget moves only when the step has changed. It leaves the old layout
    // first, and inserting it into the new one also makes it a child of that step's box, so it is
    // shown and hidden with the step.
    if (mesaj_->parentWidget() != adim) {
        if (QWidget* eski = mesaj_->parentWidget()) eski->layout()->removeWidget(mesaj_);
        adimDuzeni->insertWidget(2, mesaj_);
    }
    if (durum_->hata()) {
        // Hata adımın alanınındır (kod hatalı, adres geçersiz, ...).
        mesaj_->setAlan(durum_->adim() == Adim::eposta ? static_cast<QWidget*>(epostaAlani_)
                        : durum_->adim() == Adim::kod  ? static_cast<QWidget*>(kodAlani_)
                                                       : hesapListesi_);
        mesaj_->goster(*durum_->hata(), true);
    } else {
        // Information belongs to no field, so the link left by an earlier error is removed. With
        // no information either, the text becomes empty.
        mesaj_->setAlan(nullptr);
        mesaj_->goster(durum_->bilgi().value_or(QString()));
    }
    mesgulGostergesi_->setVisible(mesgul);
}

}  // namespace lorbek
