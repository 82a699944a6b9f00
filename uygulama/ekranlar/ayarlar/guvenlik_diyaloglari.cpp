/*
 * Builds the settings dialogs for changing a PIN, making the device shared, picking a user to
 * remove and confirming a removal. Each entry coroutine finds the root navigator from a context
 * widget, opens a content widget as a dialog, waits for its closing value and converts it; a
 * missing navigator counts as cancelling. The two PIN dialogs split the work: text fields copy
 * their content into a state object, the state object validates and notifies, and the widget
 * redraws its error and moves focus. Shared helpers lay out every dialog with a scrolling body
 * between a fixed title and fixed rows.
 */
#include "ekranlar/ayarlar/guvenlik_diyaloglari.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/rakam_alani.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydirma_alani.h"

namespace lorbek {

namespace {

const QString kPinlerAyniDegil = QStringLiteral("PIN'ler aynı değil.");

// Diyalog: başlık üstte, alanlar kendi içinde kayan gövdede (büyük yazıda küçük pencerede de
// okunur), hata satırı ve düğmeler altta; başlık, hata ve düğmeler kaymaz (hata gösterilince
// başlık kaybolmaz, odak hatalı alana geçer ve görünür kaydırılır). Gövdenin düzeni döner.
QVBoxLayout* guvenlikDiyalogKutusu(QWidget* w, const QString& baslik) {
    auto* dis = new QVBoxLayout(w);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(12);
    dis->addWidget(baslikMetni(baslik, 2));
    auto* kaydirma = kaydirmaAlani();
    // Tab moves straight between the fields and buttons instead of stopping on the scroll area
    // itself.
    kaydirma->setFocusPolicy(Qt::NoFocus);
    auto* govde = new QWidget;
    auto* l = new QVBoxLayout(govde);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    kaydirma->setWidget(govde);
    // Kartın zemini görünsün.
    kaydirma->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches this property on for the widget it receives, so turning it
    // off has to come after that call.
    govde->setAutoFillBackground(false);
    // The stretch factor gives the body all spare height; the rows added later keep their natural
    // size below it.
    dis->addWidget(kaydirma, 1);
    return l;
}

// Gövdenin dışındaki (kaymayan) düzen.
QVBoxLayout* guvenlikDisDuzeni(QVBoxLayout* govde) {
    // Climbs from the body through the viewport to the scroll area, whose parent is the dialog
    // widget that owns the outer layout. It works only for a layout returned by
    // guvenlikDiyalogKutusu, because no scroll area would be found otherwise.
    auto* w = govde->parentWidget();
    while (w && !qobject_cast<QScrollArea*>(w)) w = w->parentWidget();
    return qobject_cast<QVBoxLayout*>(w->parentWidget()->layout());
}

// Hata satırı: alanların altında, kaymaz.
void guvenlikHataSatiri(QVBoxLayout* govde, CanliEtiket* hata) {
    hata->setWordWrap(true);
    // Rows are appended to the outer layout in call order, so the error row must be added before
    // the button row to appear above it.
    guvenlikDisDuzeni(govde)->addWidget(hata);
}

// Sağa yaslı düğme satırı: gövdenin altında, kaymaz.
QHBoxLayout* guvenlikDugmeSatiri(QVBoxLayout* govde) {
    auto* d = new QHBoxLayout;
    d->setSpacing(8);
    d->addStretch(1);
    guvenlikDisDuzeni(govde)->addLayout(d);
    return d;
}

}  // namespace

QCoro::Task<bool> cikarOnayi(QWidget* baglam, QString ad, QString baslik,
                             std::optional<QString> metin) {
    Gezgin* gezgin = Gezgin::kok(baglam);
    // Leaving before any widget is created means nothing has to be cleaned up here.
    if (!gezgin) co_return false;
    auto* icerik = new QWidget;
    icerik->setObjectName(ad);
    auto* l = guvenlikDiyalogKutusu(icerik, baslik);
    if (metin) l->addWidget(aciklamaMetni(*metin, ad + QStringLiteral("-metni")));
    l->addStretch(1);
    auto* d = guvenlikDugmeSatiri(l);
    auto* vazgec = new EtiketliDugme(QStringLiteral("Vazgeç"), {}, false);
    vazgec->setObjectName(ad + QStringLiteral("-vazgec"));
    // The callback is set after construction because it captures the button's own pointer, which
    // the constructor argument could not yet use.
    vazgec->setBasinca([vazgec] { Gezgin::kapat(vazgec, false); });
    auto* tamam = new EtiketliDugme(QStringLiteral("Çıkar"), {});
    tamam->setObjectName(ad + QStringLiteral("-tamam"));
    tamam->setProperty("birincilEylem", true);  // kaydırmadan görünür
    tamam->setBasinca([tamam] { Gezgin::kapat(tamam, true); });
    d->addWidget(vazgec);
    d->addWidget(tamam);
    ilkOdakYap(vazgec);
    KatmanAyari ayar;
    ayar.ad = ad;
    ayar.etiket = baslik;
    auto diyalog = gezgin->diyalog(icerik, ayar);
    // Gezgin kayan metni de odaklayabilir: açıldıktan sonra odak yine "Vazgeç"tedir.
    sonraOdakla(vazgec);
    const QVariant cevap = co_await diyalog;
    // A closing without a value yields an invalid QVariant, which toBool turns into false, so only
    // an explicit true confirms.
    co_return cevap.toBool();
}

QCoro::Task<bool> CikarDiyalogu::ac(QWidget* baglam) {
    auto onay = cikarOnayi(baglam, QStringLiteral("cihaz-cikar"), kBaslik, kMetin);
    co_return co_await onay;
}

PinDegistirDiyaloguDurumu::PinDegistirDiyaloguDurumu(QWidget* diyalog, Ayar ayar)
    : Gozlenebilir(diyalog), diyalog_(diyalog), ayar_(std::move(ayar)) {}

// Checks the new PIN's format first, then the repeat, and only then runs the supplied operation.
// If gecerliMi accepts 482913 and the repeat is 482931, the operation is not called and the error
// goes to the repeat field.
QCoro::Task<> PinDegistirDiyaloguDurumu::kaydet() {
    // Only the save button is disabled while saving; Enter in a field still arrives here, so this
    // check stops a second run.
    if (mesgul_) co_return;
    if (!ayar_.gecerliMi(yeni)) {
        hataYaz(ayar_.gecersizMesaji, Alan::yeni);
        co_return;
    }
    if (tekrar != yeni) {
        hataYaz(kPinlerAyniDegil, Alan::tekrar);
        co_return;
    }
    mesgul_ = true;
    mesaj_.reset();
    // Listeners clear the old error and disable the save button before the wait begins.
    bildir();
    // The dialog can be destroyed while the operation is awaited, taking this object with it. The
    // pointer lives in the coroutine frame and must be tested before any member is touched again.
    QPointer<PinDegistirDiyaloguDurumu> self(this);
    std::optional<QString> sonuc;
    try {
        // Both PINs are passed by value, so typing during the wait does not change what the
        // operation received.
        auto islem = ayar_.kaydetIslemi(mevcut, yeni);
        sonuc = co_await islem;
    } catch (...) {
        // İşlem kendi iletisini vermeden bitti: diyalog meşgul kalmaz.
        if (self && diyalog_) {
            mesgul_ = false;
            bildir();
        }
        throw;
    }
    if (!self || !diyalog_) co_return;
    // An empty result means success. mesgul_ stays true on this path, so another Enter before the
    // dialog goes away does not start a second save.
    if (!sonuc) {
        Gezgin::kapat(diyalog_, true);
        co_return;
    }
    // Clearing the field also empties mevcut through its textChanged connection. It comes before
    // hataYaz, so the error and focus then land on an already empty field.
    emit mevcutTemizlensin();
    hataYaz(*sonuc, Alan::mevcut);
}

// Message, field and busy flag are all set before the notification, because guncelle reads the
// three together. This is also where a failed save makes the button usable again.
void PinDegistirDiyaloguDurumu::hataYaz(const QString& metin, Alan alan) {
    mesaj_ = metin;
    hataliAlan_ = alan;
    mesgul_ = false;
    bildir();
    if (diyalog_) duyur(diyalog_, metin);
}

// Stores the new field in the caller's pointer and returns the labelled row that contains it.
// Callers must run this before connecting to the field, since the pointer is not usable earlier.
QWidget* PinDegistirDiyaloguDurumu::alan(QLineEdit*& alan, const QString& etiket,
                                         const QString& anahtar, bool ilk) {
    auto* a = new RakamAlani(6, true);
    a->setObjectName(anahtar);
    // 8226 is the decimal code point of the bullet character used as the mask.
    a->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    a->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData |
                           Qt::ImhNoAutoUppercase);
    if (ilk) ilkOdakYap(a);
    alan = a;
    return etiketliAlan(etiket, a);
}

PinDegistirDiyalogu::PinDegistirDiyalogu(PinDegistirDiyaloguDurumu::Ayar ayar, QWidget* ust)
    : QWidget(ust), durum_(new PinDegistirDiyaloguDurumu(this, std::move(ayar))) {
    setObjectName(QStringLiteral("pin-degistir"));
    auto* l = guvenlikDiyalogKutusu(this, QStringLiteral("PIN değiştir"));
    auto* d = durum_;
    l->addWidget(PinDegistirDiyaloguDurumu::alan(mevcut_, QStringLiteral("Mevcut PIN"),
                                                 QStringLiteral("pin-degistir-mevcut"), true));
    l->addWidget(PinDegistirDiyaloguDurumu::alan(yeni_, QStringLiteral("Yeni PIN"),
                                                 QStringLiteral("pin-degistir-yeni")));
    l->addWidget(PinDegistirDiyaloguDurumu::alan(tekrar_, QStringLiteral("Yeni PIN tekrar"),
                                                 QStringLiteral("pin-degistir-tekrar")));
    // The state object keeps its own copy of each text, so saving and validating never read the
    // widgets.
    connect(mevcut_, &QLineEdit::textChanged, this, [d](const QString& m) { d->mevcut = m; });
    connect(yeni_, &QLineEdit::textChanged, this, [d](const QString& m) { d->yeni = m; });
    connect(tekrar_, &QLineEdit::textChanged, this, [d](const QString& m) { d->tekrar = m; });
    l->addStretch(1);
    hata_ = new CanliEtiket;
    hata_->setObjectName(QStringLiteral("pin-degistir-hata"));
    guvenlikHataSatiri(l, hata_);
    auto* dl = guvenlikDugmeSatiri(l);
    auto* vazgec = new EtiketliDugme(
        QStringLiteral("Vazgeç"), [this] { Gezgin::kapat(this, false); }, false);
    vazgec->setObjectName(QStringLiteral("pin-degistir-vazgec"));
    kaydet_ = new EtiketliDugme(QStringLiteral("PIN'i kaydet"),
                                [d] { korumaliBaslat("PIN değiştirme", d->kaydet()); });
    kaydet_->setObjectName(QStringLiteral("pin-degistir-kaydet"));
    kaydet_->setProperty("birincilEylem", true);  // kaydırmadan görünür
    dl->addWidget(vazgec);
    dl->addWidget(kaydet_);
    for (QLineEdit* a : {mevcut_, yeni_, tekrar_})
        connect(a, &QLineEdit::returnPressed, this,
                korumali("PIN değiştirme", [d] { korumaliBaslat("PIN değiştirme", d->kaydet()); }));
    connect(d, &PinDegistirDiyaloguDurumu::mevcutTemizlensin, this, [this] { mevcut_->clear(); });
    connect(d, &Gozlenebilir::degisti, this, korumali("PIN değiştirme", [this] { guncelle(); }));
    // The first call brings the error row and the save button in line with the initial state,
    // before any notification has been sent.
    guncelle();
}

void PinDegistirDiyalogu::guncelle() {
    if (durum_->mesaj()) {
        // Has to be computed before goster replaces the text. A repeated identical error then
        // leaves focus alone if the right field already has it, while a new error always requests
        // focus.
        const bool yeniHata = hata_->text() != *durum_->mesaj() || hata_->isHidden();
        hata_->goster(*durum_->mesaj(), true);
        // Odak hatanın alanına: düzeltilecek yer görünür (kaydırma alanı onu gösterir).
        using A = PinDegistirDiyaloguDurumu::Alan;
        // Alan::yok maps to a null pointer, so such an error is shown without moving focus.
        QLineEdit* alan = durum_->hataliAlan() == A::mevcut   ? mevcut_
                          : durum_->hataliAlan() == A::yeni   ? yeni_
                          : durum_->hataliAlan() == A::tekrar ? tekrar_
                                                              : nullptr;
        if (alan && (yeniHata || !alan->hasFocus())) alan->setFocus(Qt::OtherFocusReason);
    } else {
        hata_->temizle();
    }
    kaydet_->setEnabled(!durum_->mesgul());
}

QCoro::Task<bool> PinDegistirDiyalogu::ac(QWidget* baglam, PinDegistirDiyaloguDurumu::Ayar ayar) {
    Gezgin* gezgin = Gezgin::kok(baglam);
    if (!gezgin) co_return false;
    KatmanAyari k;
    k.ad = QStringLiteral("pin-degistir");
    k.etiket = QStringLiteral("PIN değiştir");
    auto diyalog = gezgin->diyalog(new PinDegistirDiyalogu(std::move(ayar)), k);
    const QVariant cevap = co_await diyalog;
    co_return cevap.toBool();
}

PaylasimliYapDiyaloguDurumu::PaylasimliYapDiyaloguDurumu(QWidget* diyalog)
    : Gozlenebilir(diyalog), diyalog_(diyalog) {}

void PaylasimliYapDiyaloguDurumu::tamam() {
    QString hata;
    // Recomputed on every attempt, so a format error from an earlier try cannot direct focus to
    // the wrong field. With a valid PIN and a different repeat it is false, and focus goes to the
    // repeat.
    pinHatali_ = !KullaniciKasasi::gecerliMi(pin);
    if (pinHatali_)
        hata = QStringLiteral("PIN 6 rakam olmalı.");
    else if (tekrar != pin)
        hata = kPinlerAyniDegil;
    if (hata.isEmpty()) {
        // The PIN itself is the closing value; ac recognises success by its string type.
        if (diyalog_) Gezgin::kapat(diyalog_, pin);
        return;
    }
    mesaj_ = hata;
    bildir();
    if (diyalog_) duyur(diyalog_, hata);
}

PaylasimliYapDiyalogu::PaylasimliYapDiyalogu(QWidget* ust)
    : QWidget(ust), durum_(new PaylasimliYapDiyaloguDurumu(this)) {
    setObjectName(QStringLiteral("paylasimli-yap"));
    auto* l = guvenlikDiyalogKutusu(this, QStringLiteral("Bu cihazı paylaşımlı yap"));
    l->addWidget(aciklamaMetni(kMetin));
    auto* d = durum_;
    l->addWidget(PinDegistirDiyaloguDurumu::alan(pin_, QStringLiteral("6 rakamlı PIN"),
                                                 QStringLiteral("paylasimli-yap-pin"), true));
    l->addWidget(PinDegistirDiyaloguDurumu::alan(tekrar_, QStringLiteral("PIN tekrar"),
                                                 QStringLiteral("paylasimli-yap-tekrar")));
    connect(pin_, &QLineEdit::textChanged, this, [d](const QString& m) { d->pin = m; });
    connect(tekrar_, &QLineEdit::textChanged, this, [d](const QString& m) { d->tekrar = m; });
    l->addStretch(1);
    hata_ = new CanliEtiket;
    hata_->setObjectName(QStringLiteral("paylasimli-yap-hata"));
    guvenlikHataSatiri(l, hata_);
    auto* dl = guvenlikDugmeSatiri(l);
    auto* vazgec = new EtiketliDugme(
        QStringLiteral("Vazgeç"), [this] { Gezgin::kapat(this); }, false);
    vazgec->setObjectName(QStringLiteral("paylasimli-yap-vazgec"));
    auto* tamam =
        new EtiketliDugme(QStringLiteral("Bu cihazı paylaşımlı yap"), [d] { d->tamam(); });
    tamam->setObjectName(QStringLiteral("paylasimli-yap-tamam"));
    tamam->setProperty("birincilEylem", true);  // kaydırmadan görünür
    dl->addWidget(vazgec);
    dl->addWidget(tamam);
    for (QLineEdit* a : {pin_, tekrar_})
        connect(a, &QLineEdit::returnPressed, this,
                korumali("paylaşımlı yap", [d] { d->tamam(); }));
    connect(d, &Gozlenebilir::degisti, this, korumali("paylaşımlı yap", [this] {
                // Notifications without a message are ignored; this dialog has no busy state to
                // reflect.
                if (!durum_->mesaj()) return;
                hata_->goster(*durum_->mesaj(), true);
                // Odak hatanın alanına: görünür kaydırılır.
                (durum_->pinHatali() ? pin_ : tekrar_)->setFocus(Qt::OtherFocusReason);
            }));
}

QCoro::Task<std::optional<QString>> PaylasimliYapDiyalogu::ac(QWidget* baglam) {
    Gezgin* gezgin = Gezgin::kok(baglam);
    if (!gezgin) co_return std::nullopt;
    KatmanAyari k;
    k.ad = QStringLiteral("paylasimli-yap");
    k.etiket = QStringLiteral("Bu cihazı paylaşımlı yap");
    auto diyalog = gezgin->diyalog(new PaylasimliYapDiyalogu, k);
    const QVariant cevap = co_await diyalog;
    // Checking the type matters because toString on an invalid value gives an empty string, which
    // a caller could mistake for a chosen PIN.
    if (cevap.typeId() != QMetaType::QString) co_return std::nullopt;
    co_return cevap.toString();
}

KullaniciSecDiyalogu::KullaniciSecDiyalogu(QList<KasaKaydi> adaylar, QWidget* ust)
    : QWidget(ust), adaylar_(std::move(adaylar)) {
    setObjectName(QStringLiteral("kullanici-sec"));
    auto* l = guvenlikDiyalogKutusu(this, QStringLiteral("Hangi kullanıcı çıkarılsın?"));
    if (adaylar_.isEmpty())
        l->addWidget(aciklamaMetni(QStringLiteral("Çıkarılabilecek başka kullanıcı yok."),
                                   QStringLiteral("kullanici-sec-bos")));
    for (int i = 0; i < adaylar_.size(); ++i) {
        const KasaKaydi& k = adaylar_[i];
        // An empty role is passed as no value rather than as an empty text.
        auto* d =
            sarilanDugme(Metinler::kullaniciSatiri(
                             k.ad, k.rol.isEmpty() ? std::nullopt : std::optional<QString>(k.rol)),
                         {}, false);
        d->setObjectName(QStringLiteral("cikar-%1").arg(k.id));
        // Only the index travels through the navigator; ac turns it back into a record using its
        // own copy of the same list.
        d->setBasinca([d, i] { Gezgin::kapat(d, i); });
        l->addWidget(d);
    }
    auto* dl = guvenlikDugmeSatiri(l);
    auto* vazgec = new EtiketliDugme(QStringLiteral("Vazgeç"), {}, false);
    vazgec->setObjectName(QStringLiteral("kullanici-sec-vazgec"));
    // No value may be passed here: false would convert to 0 in ac and select the first candidate.
    vazgec->setBasinca([vazgec] { Gezgin::kapat(vazgec); });
    dl->addWidget(vazgec);
    ilkOdakYap(vazgec);
}

QCoro::Task<std::optional<KasaKaydi>> KullaniciSecDiyalogu::ac(QWidget* baglam,
                                                               QList<KasaKaydi> adaylar) {
    Gezgin* gezgin = Gezgin::kok(baglam);
    if (!gezgin) co_return std::nullopt;
    KatmanAyari k;
    k.ad = QStringLiteral("kullanici-sec");
    k.etiket = QStringLiteral("Hangi kullanıcı çıkarılsın?");
    auto diyalog = gezgin->diyalog(new KullaniciSecDiyalogu(adaylar), k);
    const QVariant cevap = co_await diyalog;
    bool sayi = false;
    const int i = cevap.toInt(&sayi);
    // With three candidates, 0 to 2 are accepted and 3 is rejected. An invalid or non-numeric
    // answer counts as cancelling, and so does a negative one.
    if (!cevap.isValid() || !sayi || i < 0 || i >= adaylar.size()) co_return std::nullopt;
    co_return adaylar[i];
}

}  // namespace lorbek
