/*
 * Builds parentless widgets for the login screens with layout, accessible name and, where needed,
 * theme-following sizes already set; the caller places them in its own layout, which then owns
 * them. Larger pieces reuse smaller ones: headings are restyled description labels, the account
 * list makes its buttons with the wrapping-button helper, and the re-pairing question puts both
 * label kinds into a dialog. User text goes into the labels as plain text, so markup characters in
 * a name appear as typed. The question is a coroutine that suspends until its dialog closes.
 */
#include "ekranlar/giris/giris_parcalari.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/sarilan_dugme_yazisi.h"

namespace lorbek {

namespace {

// Seçim kutusunun kırılan yazısı: tıklanınca kutuyu çevirir; erişilebilirlikte kutunun adıdır.
class TiklananYazi : public QLabel {
  public:
    TiklananYazi(const QString& metin, QCheckBox* secim) : QLabel(metin), secim_(secim) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setBuddy(secim);
        temayiIzle(this, [this](const Tema& t) { setMinimumHeight(t.olcu(48)); });
    }

  protected:
    // click() is used instead of setChecked() so that the box emits clicked as well as toggled,
    // just as if it had been pressed itself. A disabled box stays as it is.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        if (secim_ && secim_->isEnabled()) secim_->click();
    }

  private:
    // Label and box are siblings in one row and either may be destroyed first; QPointer turns null
    // if the box goes before the label.
    QPointer<QCheckBox> secim_;
};

}  // namespace

EtiketliDugme* sarilanDugme(const QString& etiket, std::function<void()> basinca, bool dolu) {
    EtiketliDugme::Ayar a;
    a.etiket = etiket;
    a.basinca = std::move(basinca);
    a.icerik = new SarilanDugmeYazisi(etiket);
    a.dolu = dolu;
    auto* d = new EtiketliDugme(a);
    // Height is marked as depending on width, so a narrower column yields a taller button instead
    // of clipped lines.
    QSizePolicy p(QSizePolicy::Minimum, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    d->setSizePolicy(p);
    return d;
}

// The two results have different uses: the returned box is for reading or connecting the choice,
// satir is the widget to place in a layout. Whatever satir pointed to before is overwritten.
QCheckBox* sarilanSecim(const QString& metin, QWidget*& satir) {
    satir = new QWidget;
    auto* h = new QHBoxLayout(satir);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* secim = new QCheckBox;
    // The box carries no text of its own, so without this a screen reader would find it nameless.
    secim->setAccessibleName(metin);
    auto* yazi = new TiklananYazi(metin, secim);
    // Top alignment keeps the box beside the first line when the text wraps over several.
    h->addWidget(secim, 0, Qt::AlignTop);
    h->addWidget(yazi, 1);
    return secim;
}

// The nesting is sayfa, scroll area, kap, sutun. Content belongs in the returned layout, not in
// sayfa, which must arrive without a layout because Qt accepts just one per widget.
QVBoxLayout* ortaliSayfa(QWidget* sayfa, int enGenis) {
    sayfa->setProperty("sayfa", true);
    sayfa->setAttribute(Qt::WA_StyledBackground);
    auto* kok = new QVBoxLayout(sayfa);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    auto* kaydirma = kaydirmaAlani();
    kok->addWidget(kaydirma, 1);
    auto* kap = new QWidget;
    kap->setProperty("sayfa", true);
    auto* yatay = new QHBoxLayout(kap);
    yatay->setContentsMargins(0, 0, 0, 0);
    auto* sutun = new QWidget;
    // Sütun yazıyla genişler: büyük yazıda dar sütun her satırı kırardı.
    temayiIzle(sutun, [sutun, enGenis](const Tema& t) { sutun->setMaximumWidth(t.olcu(enGenis)); });
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    yatay->addStretch(1);
    // The column takes nearly all the width until it meets its maximum, then the two side
    // stretches share the rest. If the maximum comes to 480 in a 1000 wide page, 260 is left on
    // each side; in a 400 wide page the column fills almost everything.
    yatay->addWidget(sutun, 1000);
    yatay->addStretch(1);
    kaydirma->setWidget(kap);
    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(24, 32, 24, 32);
    l->setSpacing(16);
    return l;
}

QWidget* etiketliAlan(const QString& etiket, QLineEdit* alan) {
    auto* kutu = new QWidget;
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto* e = new QLabel(etiket);
    e->setTextFormat(Qt::PlainText);
    e->setBuddy(alan);
    e->setProperty("ikincil", true);
    alan->setAccessibleName(etiket);
    l->addWidget(e);
    l->addWidget(alan);
    return kutu;
}

QLabel* aciklamaMetni(const QString& metin, const QString& anahtar) {
    auto* l = new QLabel(metin);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!anahtar.isEmpty()) l->setObjectName(anahtar);
    return l;
}

QLabel* baslikMetni(const QString& metin, int seviye) {
    auto* l = aciklamaMetni(metin);
    baslikYap(l, seviye);
    return l;
}

// An empty basinca gives a button that starts disabled.
QPushButton* girisMetinDugmesi(const QString& metin, std::function<void()> basinca,
                               const QString& anahtar) {
    auto* d = new QPushButton(metin);
    if (!anahtar.isEmpty()) d->setObjectName(anahtar);
    d->setAccessibleName(metin);
    d->setFocusPolicy(Qt::StrongFocus);
    // basinca has to be tested here, before it is moved into the click handler below.
    d->setEnabled(static_cast<bool>(basinca));
    temayiIzle(d, [d](const Tema& t) { d->setMinimumHeight(t.olcu(48)); });
    // A press from assistive technology goes through click(), so it takes the same path as a mouse
    // press.
    tekDugum(d, QAccessible::Button, [d] { d->click(); });
    QObject::connect(d, &QPushButton::clicked, d,
                     korumali("metin düğmesi", [basinca = std::move(basinca)] {
                         if (basinca) basinca();
                     }));
    return d;
}

HesapListesi::HesapListesi(QString anahtarOneki, std::function<void(const QString& abone)> secince,
                           QWidget* ust)
    : QWidget(ust),
      onek_(std::move(anahtarOneki)),
      secince_(std::move(secince)),
      duzen_(new QVBoxLayout(this)) {
    duzen_->setContentsMargins(0, 0, 0, 0);
    duzen_->setSpacing(8);
}

// Lists are compared by the two fields the buttons use. Sizes are checked first, which keeps the
// index in range: going from two accounts to one skips the loop and rebuilds.
void HesapListesi::setHesaplar(const QList<HesapSecenegi>& hesaplar) {
    bool ayni = kurulan_.size() == hesaplar.size();
    for (qsizetype i = 0; ayni && i < hesaplar.size(); ++i)
        ayni = kurulan_[i].abone == hesaplar[i].abone && kurulan_[i].ad == hesaplar[i].ad;
    if (ayni) return;
    kurulan_ = hesaplar;
    for (auto* d : dugmeler_) {
        duzen_->removeWidget(d);
        kaldirVeSil(d);
    }
    dugmeler_.clear();
    for (const HesapSecenegi& h : hesaplar) {
        const QString abone = h.abone;
        auto* d = sarilanDugme(h.ad + QStringLiteral(" (") + h.abone + u')', [this, abone] {
            if (secince_) secince_(abone);
        });
        d->setObjectName(onek_ + h.abone);
        // A list that arrives while the screen is busy gets its buttons in the last state given to
        // setEtkin.
        d->setEnabled(etkin_);
        duzen_->addWidget(d);
        dugmeler_.append(d);
    }
}

void HesapListesi::setEtkin(bool etkin) {
    etkin_ = etkin;
    for (auto* d : dugmeler_) d->setEnabled(etkin);
}

QProgressBar* yukleniyorGostergesi(const QString& etiket) {
    auto* g = new QProgressBar;
    // An equal minimum and maximum of 0 switches QProgressBar to its busy animation.
    g->setRange(0, 0);
    g->setTextVisible(false);
    g->setAccessibleName(etiket);
    g->setMaximumHeight(8);
    return g;
}

QCoro::Task<bool> yenidenEslemeSor(QWidget* baglam, QString metin, QString onay) {
    Gezgin* gezgin = Gezgin::of(baglam);
    // Checked before any widget is created, so nothing is left without an owner on this path.
    if (!gezgin) co_return false;
    const QString baslik = QStringLiteral("Yeniden eşleme gerekir");
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    l->addWidget(baslikMetni(baslik, 2));
    // Uzun metin büyük yazıda küçük pencerede de okunur: kendi içinde kayar.
    auto* kaydirma = kaydirmaAlani();
    kaydirma->setWidget(aciklamaMetni(metin, QStringLiteral("yeniden-esleme-metni")));
    l->addWidget(kaydirma, 1);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(8);
    dugmeler->addStretch(1);
    auto* vazgec = new EtiketliDugme(QStringLiteral("Vazgeç"), {}, false);
    vazgec->setObjectName(QStringLiteral("yeniden-esleme-vazgec"));
    // The handler needs the button's own pointer, hence it is set after construction.
    vazgec->setBasinca([vazgec] { Gezgin::kapat(vazgec, false); });
    auto* tamam = new EtiketliDugme(onay, {});
    tamam->setObjectName(QStringLiteral("yeniden-esleme-onay"));
    tamam->setBasinca([tamam] { Gezgin::kapat(tamam, true); });
    dugmeler->addWidget(vazgec);
    dugmeler->addWidget(tamam);
    l->addLayout(dugmeler);
    KatmanAyari ayar;
    ayar.ad = QStringLiteral("yeniden-esleme");
    ayar.etiket = baslik;
    auto diyalog = gezgin->diyalog(icerik, ayar);
    // Gezgin ilk odaklanabileni (kayan metni) odaklar; ondan sonra "Vazgeç" odağı alır.
    sonraOdakla(vazgec);
    const QVariant cevap = co_await diyalog;
    // A dialog closed without an answer gives an invalid QVariant, which converts to false and so
    // counts as giving up.
    co_return cevap.toBool();
}

}  // namespace lorbek
