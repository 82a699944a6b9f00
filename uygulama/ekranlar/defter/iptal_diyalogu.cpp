/*
 * Asks the user for a cancellation reason in a dialog and hands the answer to an awaiting caller.
 * The static opener shows the widget through the navigator of the given context and waits for its
 * closing value. Enter and the confirm button both go to the state object, which either closes the
 * dialog with the trimmed text or stores an error and signals a change. The widget answers that
 * signal by redrawing the message and the field's style. Nothing is cancelled here; the reason
 * simply travels back as the result.
 */
#include "ekranlar/defter/iptal_diyalogu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "ekranlar/defter/defter_tabani.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/karakter_sayaci.h"
#include "hatalar.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"

namespace lorbek {

// The field is created here, before the dialog builds its layout, so the dialog's constructor can
// place it and connect to it. Both objects are children of the dialog and die with it.
IptalDiyaloguDurumu::IptalDiyaloguDurumu(IptalDiyalogu* diyalog)
    : QObject(diyalog), gerekce(new QLineEdit(diyalog)), diyalog_(diyalog) {}

void IptalDiyaloguDurumu::onayla() {
    if (kapandi_) return;
    const QString metin = gerekce->text().trimmed();
    if (!metin.isEmpty() && !uzunlukAsildi(metin, kEnUzun)) {
        // The flag goes up before closing, so a second press that arrives while the dialog is
        // going away returns at the top.
        kapandi_ = true;
        Gezgin::kapat(diyalog_, metin);
        return;
    }
    // Uzun gerekçe kesilmez: sınırı alanın altındaki ileti söyler.
    hata = metin.isEmpty() ? QStringLiteral("İptal gerekçesi zorunludur.")
                           : uzunlukIletisi(QStringLiteral("İptal gerekçesi"), kEnUzun);
    // The signal comes first, so the message is already on screen when it is announced.
    emit degisti();
    duyur(diyalog_, *hata);
}

IptalDiyalogu::IptalDiyalogu(KayitOzeti ozet, QWidget* ust)
    : QWidget(ust), ozet_(std::move(ozet)), durum_(new IptalDiyaloguDurumu(this)) {
    setObjectName(QStringLiteral("iptal-diyalogu"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 24, 24, 16);
    l->setSpacing(8);
    auto* baslik = new QLabel(QStringLiteral("Kaydı iptal et"), this);
    baslikYap(baslik, 2);
    l->addWidget(baslik);
    QString satir = ozet_.turAdi();
    if (ozet_.tutar) {
        try {
            // An amount that cannot be parsed throws Hata and is then shown as its raw text, so
            // the dialog still opens.
            satir += QStringLiteral(", ") + tlGoster(Dec(*ozet_.tutar));
        } catch (const Hata&) {
            satir += QStringLiteral(", ") + *ozet_.tutar;
        }
    }
    l->addWidget(defterEtiketi(satir, this));

    auto* etiket = new QLabel(QStringLiteral("İptal gerekçesi"), this);
    l->addWidget(etiket);
    QLineEdit* alan = durum_->gerekce;
    alan->setObjectName(QStringLiteral("iptal-gerekce"));
    alan->setAccessibleName(QStringLiteral("İptal gerekçesi"));
    alan->setMinimumHeight(48);
    etiket->setBuddy(alan);
    l->addWidget(alan);
    hataEtiketi_ = new AlanIletisi(alan, this);
    hataEtiketi_->setObjectName(QStringLiteral("iptal-gerekce-hata"));
    l->addWidget(hataEtiketi_);
    auto* sayac = new KarakterSayaci(alan, IptalDiyaloguDurumu::kEnUzun, this);
    sayac->setObjectName(QStringLiteral("iptal-gerekce-sayaci"));
    l->addWidget(sayac);
    ilkOdakYap(alan);
    connect(alan, &QLineEdit::returnPressed, this,
            korumali("iptal gerekçesi", [this] { durum_->onayla(); }));
    // Gerekçe yazılınca (sınırın içinde) ileti kalkar.
    connect(alan, &QLineEdit::textChanged, this,
            korumali("iptal gerekçesi", [this](const QString& m) {
                if (durum_->hata && !m.trimmed().isEmpty() &&
                    !uzunlukAsildi(m, IptalDiyaloguDurumu::kEnUzun)) {
                    durum_->hata.reset();
                    emit durum_->degisti();
                }
            }));
    connect(durum_, &IptalDiyaloguDurumu::degisti, this, korumali("iptal gerekçesi", [this] {
                hataEtiketi_->iletiGoster(durum_->hata);
                // Qt does not re-evaluate a style sheet when a dynamic property changes, hence the
                // explicit style refresh after it.
                durum_->gerekce->setProperty("hata", durum_->hata.has_value());
                stiliYenile(durum_->gerekce);
            }));

    auto* eylemler = new QHBoxLayout;
    eylemler->addStretch(1);
    auto* vazgec = new EtiketliDugme(
        QStringLiteral("Vazgeç"), [this] { Gezgin::kapat(this); }, false, this);
    vazgec->setObjectName(QStringLiteral("iptal-vazgec"));
    auto* onay = new EtiketliDugme(
        QStringLiteral("İptal et"), [this] { durum_->onayla(); }, true, this);
    onay->setObjectName(QStringLiteral("iptal-onay"));
    eylemler->addWidget(vazgec);
    eylemler->addWidget(onay);
    l->addLayout(eylemler);
}

QCoro::Task<std::optional<QString>> IptalDiyalogu::ac(QWidget* baglam, KayitOzeti ozet) {
    Gezgin* g = Gezgin::of(baglam);
    if (!g) co_return std::nullopt;
    auto* d = new IptalDiyalogu(std::move(ozet));
    auto bekleme = g->diyalog(d, {QStringLiteral("iptal"), QStringLiteral("Kaydı iptal et")});
    const QVariant sonuc = co_await bekleme;
    // Closing without a value, as the give-up button does, ends up as nullopt. The confirm path
    // does not close with empty text, so a returned string is a real reason.
    if (!sonuc.isValid() || sonuc.toString().isEmpty()) co_return std::nullopt;
    co_return sonuc.toString();
}

}  // namespace lorbek
