/*
 * Finds and picks a customer inside a form. Typed text goes to the state object, which queries the
 * installation's reader and keeps the text, the results and the choice. Each change is announced,
 * and a refresher then calls kur, which rebuilds the rows and shows either the search or the
 * chosen customer. Rows, Enter, the quick-add form and the change button all end in sec, which
 * stores the choice and tells the owner. Keyboard focus is handled here as well: arrows move
 * between field and rows, and a new choice sends the focus onward.
 */
#include "ekranlar/cari/cari_secici.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_akisi.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "hatalar.h"
#include "kesinti/kesinti_okuma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

const QString kCariBekliyor = QStringLiteral("Bekliyor");

// Gives no text for a missing balance or for one that cannot be parsed, so the row and its spoken
// name leave the balance out instead of failing.
std::optional<QString> cariBakiyeMetni(const CariOzeti& c) {
    if (!c.bakiye) return std::nullopt;
    try {
        return QStringLiteral("Bakiye ") + tutarGoster(Dec(*c.bakiye)) + QStringLiteral(" ₺");
    } catch (const BicimHatasi&) {
        return std::nullopt;  // okunamayan bakiye bilinmiyor sayılır
    }
}

// Plain text shows angle brackets in a name as they are. Mouse events pass through the label, so a
// click on it reaches the row button beneath.
QLabel* cariSatirEtiketi(const QString& metin, QWidget* ust) {
    auto* l = new QLabel(metin, ust);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QString cariSatirAnahtari(const CariOzeti& c) {
    if (c.id) return QStringLiteral("cari-satiri-%1").arg(*c.id);
    return QStringLiteral("cari-satiri-") + c.clientUuid.value_or(QString());
}

}  // namespace

// --- cari_secici::CariSatiri ---------------------------------------------------------------

namespace cari_secici {

CariSatiri::CariSatiri(CariOzeti cari, std::function<void()> basinca, QWidget* ust)
    : QPushButton(ust), cari_(std::move(cari)), basinca_(std::move(basinca)) {
    setObjectName(cariSatirAnahtari(cari_));
    setProperty("menuOgesi", true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QHBoxLayout(this);
    l->setSpacing(12);
    auto* ad = cariSatirEtiketi(cari_.ad, this);
    ad->setWordWrap(true);
    ad->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l->addWidget(ad, 1);
    if (cari_.bekliyor) {
        auto* b = cariSatirEtiketi(kCariBekliyor, this);
        b->setProperty("ikincil", true);
        l->addWidget(b);
    }
    if (const auto bakiye = cariBakiyeMetni(cari_)) {
        auto* b = cariSatirEtiketi(*bakiye, this);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(b);
    }
    temayiIzle(this, [this, l](const Tema& t) {
        setMinimumHeight(t.olcu(48));
        l->setContentsMargins(t.olcu(16), t.olcu(6), t.olcu(16), t.olcu(6));
    });
    setAccessibleName(sesliEtiket(cari_));
    tekDugum(this, QAccessible::Button, [this] { click(); });
    // Mouse, Enter and the accessibility action all arrive as clicked, so basinca_ is called from
    // this one spot.
    connect(this, &QPushButton::clicked, this, korumali("cari satırı", [this] {
                if (basinca_) basinca_();
            }));
}

// A waiting customer named Cari A without a balance reads as: Cari A, Bekliyor, cariyi seç.
QString CariSatiri::sesliEtiket(const CariOzeti& cari) {
    QStringList parcalar{cari.ad};
    if (cari.bekliyor) parcalar << kCariBekliyor;
    if (const auto bakiye = cariBakiyeMetni(cari)) parcalar << *bakiye;
    return parcalar.join(QStringLiteral(", ")) + QStringLiteral(", cariyi seç");
}

// A push button reacts to Space on its own; Enter is added here. Returning without the base call
// leaves the event accepted, so it does not travel on to the parent.
void CariSatiri::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

}  // namespace cari_secici

// --- CariSeciciDurumu ----------------------------------------------------------------------

CariSeciciDurumu::CariSeciciDurumu(QWidget* secici, std::optional<CariSecimi> secim,
                                   HizliCariAcici hizliCariAc,
                                   std::function<void(const std::optional<CariSecimi>&)> degisince)
    : Gozlenebilir(secici),
      secici_(secici),
      secim_(std::move(secim)),
      hizliCariAc_(std::move(hizliCariAc)),
      degisince_(std::move(degisince)) {}

// Old results go first, so blank text, a missing installation or reader, and an unreadable record
// all end with an empty list. The text is kept untrimmed, to match what the field shows.
void CariSeciciDurumu::ara(const QString& metin) {
    arama_ = metin;
    sonuclar_.clear();
    if (!metin.trimmed().isEmpty()) {
        const auto kurulum = KurulumKapsami::of(secici_).kurulum();
        const auto okuma = kurulum ? kurulum->okuma() : nullptr;
        if (okuma) {
            try {
                sonuclar_ = okuma->cariAra(metin, kSinir);
            } catch (const BicimHatasi&) {
                // Okunamayan saklı bir cari: satır yok, seçici kullanılabilir kalır.
                korumaRaporu("cari araması", std::current_exception());
            }
        }
    }
    bildir();
}

// Passing no value undoes the choice and brings the search back, empty. The choice, results and
// text are settled before anyone is told, and degisince_ comes last, so the owner's callback sees
// the finished state.
void CariSeciciDurumu::sec(const std::optional<CariSecimi>& secim) {
    secim_ = secim;
    sonuclar_.clear();
    arama_.clear();
    bildir();
    if (degisince_) degisince_(secim_);
}

QCoro::Task<> CariSeciciDurumu::yeni() {
    if (formAcik_ || !hizliCariAc_) co_return;
    QPointer<CariSeciciDurumu> self(this);
    EkranBekcisi bekci(secici_);
    formAcik_ = true;
    std::optional<CariSecimi> eklenen;
    std::exception_ptr hata;
    try {
        // The copy lives in the coroutine frame. If the opener is a coroutine lambda, its captures
        // belong to the function object, which must outlast the wait even when this state is
        // destroyed.
        auto ac = hizliCariAc_;
        auto form = ac(secici_);
        eklenen = co_await form;
    } catch (...) {
        // Kept for later so that formAcik_ is reset on failure too; otherwise further calls would
        // return at the first line. The error is then rethrown to the caller.
        hata = std::current_exception();
    }
    if (!self) co_return;
    formAcik_ = false;
    if (hata) std::rethrow_exception(hata);
    if (eklenen && !bekci.gitti()) {
        // Set before sec, since the rebuild that sec sets off reads it.
        yeniEklendi_ = true;
        sec(eklenen);
    }
}

// --- CariSecici ----------------------------------------------------------------------------

const QString CariSecici::kAramaEtiketi = QStringLiteral("Cari adı, VKN ya da telefon");

CariSecici::CariSecici(Ayar ayar, QWidget* ust) : QWidget(ust), adaylar_(std::move(ayar.adaylar)) {
    durum_ = new CariSeciciDurumu(this, std::move(ayar.secim), std::move(ayar.hizliCariAc),
                                  std::move(ayar.degisince));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);

    baslik_ = new QLabel(ayar.baslik, this);
    baslik_->setTextFormat(Qt::PlainText);
    baslikYap(baslik_, 3);
    l->addWidget(baslik_);

    // Arama alanı, başında arama simgesi.
    aramaKutusu_ = new QWidget(this);
    auto* al = new QHBoxLayout(aramaKutusu_);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(8);
    al->addWidget(new SimgeEtiketi(Simge::ara, 24,
                                   [](const RenkSemasi& s, bool) { return s.yuzeyVaryantUzeri; }));
    arama_ = new QLineEdit(aramaKutusu_);
    arama_->setObjectName(QStringLiteral("cari-arama"));
    arama_->setPlaceholderText(kAramaEtiketi);
    arama_->setAccessibleName(kAramaEtiketi);
    temayiIzle(arama_, [this](const Tema& t) { arama_->setMinimumHeight(t.olcu(48)); });
    al->addWidget(arama_, 1);
    l->addWidget(aramaKutusu_);

    liste_ = new QWidget(this);
    listeDuzeni_ = new QVBoxLayout(liste_);
    listeDuzeni_->setContentsMargins(0, 0, 0, 0);
    listeDuzeni_->setSpacing(0);
    l->addWidget(liste_);

    secilen_ = new QLabel(this);
    secilen_->setObjectName(QStringLiteral("cari-secilen"));
    secilen_->setTextFormat(Qt::PlainText);
    secilen_->setWordWrap(true);
    l->addWidget(secilen_);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->setContentsMargins(0, 0, 0, 0);
    yeni_ = new EtiketliDugme(
        QStringLiteral("Yeni cari"), [this] { korumaliBaslat("yeni cari", durum_->yeni()); }, false,
        this);
    yeni_->setObjectName(QStringLiteral("cari-yeni"));
    degistir_ = new EtiketliDugme(
        QStringLiteral("Cariyi değiştir"), [this] { durum_->sec(std::nullopt); }, false, this);
    degistir_->setObjectName(QStringLiteral("cari-degistir"));
    dugmeler->addWidget(yeni_);
    dugmeler->addWidget(degistir_);
    dugmeler->addStretch(1);
    l->addLayout(dugmeler);

    // textEdited reports the user's typing alone, so the setText in kur does not start another
    // search.
    connect(arama_, &QLineEdit::textEdited, this,
            korumali("cari araması", [this](const QString& m) { durum_->ara(m); }));
    // Aşağı ok aramadan ilk satıra geçer; satırlar arasında yukarı ve aşağı ok gezinir.
    arama_->installEventFilter(this);
    // Yeniden kurulum bir sonraki turda: seçilen satırın tıklaması sürerken satır silinmez.
    yenileyici_ = new Yenileyici(this, [this] { kur(); });
    yenileyici_->izle(static_cast<Gozlenebilir*>(durum_));
    // Taken from the initial choice before the first kur, which would otherwise see a preset
    // customer as a new choice and could move the focus.
    secimVardi_ = durum_->secim().has_value();
    kur();
}

// Reads and clears in one step, so one added customer moves the focus once.
bool CariSeciciDurumu::yeniEklendiAl() {
    return std::exchange(yeniEklendi_, false);
}

bool CariSecici::aramadaEnter() {
    // Boş aramada Enter formundur (tamamsa kaydeder).
    if (durum_->arama().trimmed().isEmpty()) return false;
    const auto& sonuclar = durum_->sonuclar();
    if (sonuclar.size() == 1) {
        durum_->sec(CariSecimi::ozet(sonuclar.front()));
    } else if (!sonuclar.empty()) {
        // Birden çok eşleşme: ilk satıra geçilir, ok tuşlarıyla seçilir.
        for (auto* s : liste_->findChildren<cari_secici::CariSatiri*>(Qt::FindDirectChildrenOnly)) {
            if (!takiliMi(s)) continue;
            s->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Eşleşme yoksa "Cari bulunamadı" görünür; aranan cari seçilmeden form kaydedilmez.
    return true;
}

// Installed on the search field and on each row. Returning true consumes the key; false lets the
// widget handle it as usual.
bool CariSecici::eventFilter(QObject* nesne, QEvent* olay) {
    if (olay->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(olay);
    const int tus = k->key();
    // Enter on the numeric pad carries KeypadModifier, so that flag is ignored. With Ctrl or Shift
    // held the key is passed on.
    if (nesne == arama_ && (tus == Qt::Key_Return || tus == Qt::Key_Enter) &&
        (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        return aramadaEnter();
    }
    if (tus != Qt::Key_Down && tus != Qt::Key_Up) return false;
    QList<QWidget*> satirlar;
    for (auto* s : liste_->findChildren<cari_secici::CariSatiri*>(Qt::FindDirectChildrenOnly)) {
        if (takiliMi(s)) satirlar << s;
    }
    if (satirlar.isEmpty()) return false;
    const qsizetype i = satirlar.indexOf(static_cast<QWidget*>(nesne));
    if (nesne == arama_) {
        if (tus != Qt::Key_Down) return false;
        satirlar.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (i < 0) return false;
    // With three rows, Up on the second goes to the first, and Up on the first goes back to the
    // search field. Down on the third moves nothing but is still consumed, so the focus does not
    // leave the list.
    if (tus == Qt::Key_Up) {
        (i == 0 ? static_cast<QWidget*>(arama_) : satirlar[i - 1])
            ->setFocus(Qt::BacktabFocusReason);
    } else if (i + 1 < satirlar.size()) {
        satirlar[i + 1]->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void CariSecici::setBaslik(const QString& baslik) {
    baslik_->setText(baslik);
}

// The candidates show up only while nothing is chosen and the search is blank; otherwise they wait
// in adaylar_.
void CariSecici::setAdaylar(std::vector<CariOzeti> adaylar) {
    adaylar_ = std::move(adaylar);
    yenileyici_->iste();
}

// The row's lambda owns its copy of the choice, because sec clears the results the row may have
// been made from. The filter gives the row its arrow keys.
QWidget* CariSecici::satir(const CariOzeti& c) {
    auto* s =
        new cari_secici::CariSatiri(c, [this, secim = CariSecimi::ozet(c)] { durum_->sec(secim); });
    s->installEventFilter(this);
    return s;
}

void CariSecici::kur() {
    const bool secili = durum_->secim().has_value();
    // Asked before the rows are removed: deleting a focused row would move the focus and lose the
    // answer.
    const bool odakIcerde = isAncestorOf(QApplication::focusWidget());

    // Satırlar baştan: durum her seferinde tam listeyi verir.
    while (QLayoutItem* o = listeDuzeni_->takeAt(0)) {
        if (QWidget* w = o->widget()) kaldirVeSil(w);
        delete o;
    }
    if (!secili) {
        // setText puts the cursor at the end, so it is skipped while the field already matches, as
        // it does during typing.
        if (arama_->text() != durum_->arama()) arama_->setText(durum_->arama());
        const bool bos = durum_->arama().trimmed().isEmpty();
        if (bos && !adaylar_.empty()) {
            auto* not_ = new QLabel(QStringLiteral("Birden çok cari eşleşti; birini seçin:"));
            not_->setTextFormat(Qt::PlainText);
            not_->setWordWrap(true);
            listeDuzeni_->addWidget(not_);
            for (const CariOzeti& c : adaylar_) listeDuzeni_->addWidget(satir(c));
        }
        for (const CariOzeti& c : durum_->sonuclar()) listeDuzeni_->addWidget(satir(c));
        if (!bos && durum_->sonuclar().empty()) {
            auto* yok = new QLabel(QStringLiteral("Cari bulunamadı"));
            yok->setObjectName(QStringLiteral("cari-bulunamadi"));
            yok->setTextFormat(Qt::PlainText);
            listeDuzeni_->addWidget(yok);
        }
    }
    // Yeni satırlar sekme sırasında arama alanıyla "Yeni cari" arasına girer (yoksa sonradan
    // kurulan satırlar pencerenin sırasının sonuna düşer).
    QWidget* onceki = arama_;
    for (int i = 0; i < listeDuzeni_->count(); ++i) {
        QWidget* w = listeDuzeni_->itemAt(i)->widget();
        // Notes and the not-found line take no tab focus and are skipped. Rows A and B give the
        // order search field, A, B, Yeni cari.
        if (w && (w->focusPolicy() & Qt::TabFocus)) {
            QWidget::setTabOrder(onceki, w);
            onceki = w;
        }
    }
    if (onceki != arama_) QWidget::setTabOrder(onceki, yeni_);
    aramaKutusu_->setVisible(!secili);
    liste_->setVisible(!secili && listeDuzeni_->count() > 0);
    yeni_->setVisible(!secili);
    secilen_->setVisible(secili);
    secilen_->setText(secili ? durum_->secim()->ad : QString());
    degistir_->setVisible(secili);

    // Seçim değişince odak: seçilen carinin ardından formun sonraki boş alanına (form yoksa
    // "Cariyi değiştir"e); seçim kalkınca aramaya.
    // Yeni cari formundan dönen seçimde odak sayfa kapanınca nerede olursa olsun.
    const bool yeniEklendi = durum_->yeniEklendiAl();
    // Compares with the last rebuild, so the focus moves when a choice appears or goes away and
    // not on other refreshes. If the focus was outside the picker it is left there, except after a
    // newly added customer.
    if (secili != secimVardi_ && (odakIcerde || (secili && yeniEklendi))) {
        if (secili) {
            QPointer<CariSecici> self(this);
            QTimer::singleShot(0, this, korumali("cari seçildi", [self] {
                                   if (!self || !self->isVisible()) return;
                                   if (!sonrakiBosAlanaGec(self)) self->degistir_->setFocus();
                               }));
        } else {
            sonraOdakla(arama_);
        }
    }
    // Updated last, because the comparison above needs the earlier value.
    secimVardi_ = secili;
}

}  // namespace lorbek
