/*
 * Modal dialogs of the sale screen: a hand-typed unit price, a text field with a quantity check, a
 * discount, and a line without a product card. Each dialog pairs a widget with a state object that
 * reads and checks the field; the widget listens to the state and shows its message. The static
 * ac() opens the dialog through Gezgin and waits, with a result shared between coroutine and
 * widget. Confirming runs the state's check, writes the result and only then closes; cancelling
 * leaves the result at its initial value. Three dialogs hand a value back to the caller, while the
 * card-less one adds the line to the cart itself and returns whether it did.
 */
#include "ekranlar/satis/satis_dialoglari.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/rakam_alani.h"
#include "arayuz/saran_duzen.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/karakter_sayaci.h"
#include "ekranlar/ortak/mesaj_satiri.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/satis/urun_arama.h"
#include "hatalar.h"
#include "kesinti/girdiler.h"
#include "kesinti/sepet_durumu.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

// Used by both the price dialog and the card-less line dialog, so the two ask for the same thing:
// a price with VAT included.
const QString kBirimFiyatEtiketi = QStringLiteral("Birim fiyat (KDV dahil)");

// ASCII digits only. QChar::isDigit would also accept digits of other scripts, which the canonical
// form does not allow.
bool diyalogRakami(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Kanonik ondalık: rakamlar, isteğe bağlı nokta ve 1..ondalik rakam.
bool kanonikOndalik(const QString& s, int ondalik) {
    // Only the first dot is excused in the loop below, so "1.2.3" fails on its second dot. Empty
    // text and ".5" fail because nothing stands before the dot, and "5." fails because no digit
    // follows it. Leading zeros and any number of integer digits pass.
    const qsizetype nokta = s.indexOf(QLatin1Char('.'));
    const qsizetype tam = nokta < 0 ? s.size() : nokta;
    if (tam == 0) return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (i != nokta && !diyalogRakami(s[i])) return false;
    }
    if (nokta < 0) return true;
    const qsizetype hane = s.size() - nokta - 1;
    return hane >= 1 && hane <= ondalik;
}

QLabel* diyalogBasligi(const QString& metin) {
    auto* l = new QLabel(metin);
    // Titles and texts may carry a product name; with QLabel's default format, a name that looks
    // like markup would be rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    baslikYap(l, 2);
    return l;
}

QLabel* diyalogMetni(const QString& metin) {
    auto* l = new QLabel(metin);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// Etiketi üstünde duran alan.
QWidget* etiketliSatir(QLabel* etiket, QLineEdit* alan) {
    // The accessible name is copied from the label once, here. A caller that changes the label
    // later must set the field's accessible name again, as IskontoDialogu::guncelle() does.
    auto* kutu = new QWidget;
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    etiket->setProperty("ikincil", true);
    etiket->setBuddy(alan);
    alan->setAccessibleName(etiket->text());
    l->addWidget(etiket);
    l->addWidget(alan);
    return kutu;
}

// Diyaloğun kayan gövdesi: içeriğinin yüksekliğini ister; pencere kısaysa kart onu kısaltır ve
// gövde kayar (düğmeler altta görünür kalır).
class DiyalogKaydirmasi : public QScrollArea {
  public:
    explicit DiyalogKaydirmasi(QWidget* icerik) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setWidget(icerik);
        // This must come after setWidget(), which turns autoFillBackground on for the widget it
        // receives. Set earlier, it would be undone and the body would paint its own background
        // over the card.
        icerik->setAutoFillBackground(false);
    }
    // QScrollArea's own hint is capped at a size derived from the font, so a tall body would
    // scroll even with room to spare. This one asks for the content's full height at the current
    // width, but never at less than the content's minimum width, because wrapped labels get taller
    // as they narrow. The scroll bar's width is added to the width hint.
    QSize sizeHint() const override {
        const QWidget* ic = widget();
        const int g = std::max(width(), ic->minimumSizeHint().width());
        const int h = ic->hasHeightForWidth() ? ic->heightForWidth(g) : ic->sizeHint().height();
        return {ic->sizeHint().width() + verticalScrollBar()->sizeHint().width(), h};
    }
    // The small minimum height lets the layout squeeze the body instead of pushing the buttons
    // out. The width is not reduced below the content's minimum, since horizontal scrolling is
    // off.
    QSize minimumSizeHint() const override {
        return {widget()->minimumSizeHint().width(), Tema::of(this).olcu(96)};
    }
};

// Diyalog içeriği: başlık, (kayan) gövde ve sağa yaslı düğmeler.
QWidget* diyalogKur(QWidget* icerik, const QString& baslik, QWidget* govde,
                    const QList<QWidget*>& dugmeler, bool kayan) {
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    l->addWidget(diyalogBasligi(baslik));
    if (kayan) {
        // The stretch factor gives spare height to the scrolling body, so the button row stays at
        // the bottom.
        l->addWidget(new DiyalogKaydirmasi(govde), 1);
    } else {
        l->addWidget(govde);
    }
    auto* d = new QHBoxLayout;
    d->setSpacing(8);
    d->addStretch(1);
    for (QWidget* w : dugmeler) d->addWidget(w);
    l->addLayout(d);
    return icerik;
}

// Hands the new layout back through the reference so the caller can fill it. The box has no parent
// until diyalogKur() puts it into the dialog's layout.
QWidget* govdeKutusu(QVBoxLayout*& l) {
    auto* g = new QWidget;
    l = new QVBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    return g;
}

KatmanAyari diyalogAyari(const QString& ad, const QString& baslik) {
    KatmanAyari a;
    a.ad = ad;
    a.etiket = baslik;
    return a;
}

}  // namespace

// --- SonekliAlan --------------------------------------------------------------------------

SonekliAlan::SonekliAlan(QString sonek, QWidget* ust) : QLineEdit(ust), sonek_(std::move(sonek)) {
    // Both separators are accepted because the text may be canonical, with a dot, or written the
    // Turkish way, with a comma. The input method hint only picks a suitable on-screen keyboard;
    // it does not filter anything.
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setValidator(new KarakterSuzgeci(
        [](QChar c) { return diyalogRakami(c) || c == QLatin1Char('.') || c == QLatin1Char(','); },
        0, this));
    temayiIzle(this, [this](const Tema& t) {
        setMinimumHeight(t.olcu(48));
        kenarlariYenile();
    });
}

void SonekliAlan::setSonek(const QString& sonek) {
    if (sonek == sonek_) return;
    sonek_ = sonek;
    kenarlariYenile();
}

// Reserves space at the right edge for the suffix, measured at the theme's text scale. It
// therefore has to run again when either the suffix or the theme changes; an empty suffix gives
// the space back.
void SonekliAlan::kenarlariYenile() {
    const Tema t = Tema::of(this);
    QFont f = font();
    f.setPixelSize(int(std::lround(14 * t.yaziOlcegi)));
    const int sag = sonek_.isEmpty() ? 0 : QFontMetrics(f).horizontalAdvance(sonek_) + t.olcu(8);
    setTextMargins(0, 0, sag, 0);
    update();
}

// The suffix is painted over the finished field and never becomes part of text(), so the checks
// and conversions see only what was typed.
void SonekliAlan::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (sonek_.isEmpty()) return;
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setPen(t.sema.yuzeyVaryantUzeri);
    p.drawText(rect().adjusted(0, 0, -(t.olcu(12) + t.odakKalinligi + 1), 0),
               Qt::AlignVCenter | Qt::AlignRight, sonek_);
}

// --- FiyatDialogu -----------------------------------------------------------------------------

FiyatDialoguDurumu::FiyatDialoguDurumu(QLineEdit* kontrol, SinirDenetimi sinir)
    : Gozlenebilir(kontrol), kontrol_(kontrol), sinir_(std::move(sinir)) {}

// The form check comes first, and the optional limit check sees only text that passed it.
// Listeners are notified on every attempt, so pressing Enter again on the same bad price reports
// the message again. The returned text is as typed, not converted to canonical form.
std::optional<QString> FiyatDialoguDurumu::tamam() {
    hata_ = tutarHatasi(kontrol_->text(), false, 2);
    if (!hata_ && sinir_) hata_ = sinir_(kontrol_->text());
    bildir();
    if (hata_) return std::nullopt;
    return kontrol_->text();
}

FiyatDialogu::FiyatDialogu(const QString& urunAdi, Sonuc sonuc, SinirDenetimi sinir, QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("fiyat-dialogu"));
    QVBoxLayout* g = nullptr;
    QWidget* govde = govdeKutusu(g);
    g->addWidget(diyalogMetni(kFiyatYokElle));
    auto* tutar = new TutarAlani({kBirimFiyatEtiketi, false, 2, {}, true, {}});
    tutar->alan()->setObjectName(QStringLiteral("fiyat-alani"));
    g->addWidget(tutar);
    auto* hata = new MesajSatiri(QStringLiteral("fiyat-hata"));
    g->addWidget(hata);
    durum_ = new FiyatDialoguDurumu(tutar->alan(), std::move(sinir));

    // Shared by Enter and the "Ekle" button. The result is written before closing because ac()
    // reads it once the wait ends; on a failed check the dialog stays open and the result stays
    // empty.
    auto kapat = [this, sonuc] {
        const auto metin = durum_->tamam();
        if (!metin) return;
        *sonuc = metin;
        Gezgin::kapat(this, true);
    };
    connect(tutar->alan(), &QLineEdit::returnPressed, this, korumali("fiyat diyaloğu", kapat));
    auto* vazgec = new EtiketliDugme(
        QStringLiteral("Vazgeç"), [this] { Gezgin::kapat(this); }, false);
    vazgec->setObjectName(QStringLiteral("fiyat-vazgec"));
    auto* ekle = new EtiketliDugme(QStringLiteral("Ekle"), kapat);
    ekle->setObjectName(QStringLiteral("fiyat-ekle"));
    diyalogKur(this, urunAdi, govde, {vazgec, ekle}, false);
    durum_->dinle(this, [this, hata] { hata->bildir(durum_->hata().value_or(QString()), true); });
}

QCoro::Task<std::optional<QString>> FiyatDialogu::ac(QWidget* baglam, QString urunAdi,
                                                     SinirDenetimi sinir) {
    Gezgin* gezgin = Gezgin::of(baglam);
    // Without a Gezgin there is nowhere to open the dialog, and the caller gets the same empty
    // answer as for a cancel.
    if (!gezgin) co_return std::nullopt;
    // Held jointly by the coroutine and the widget's callbacks, so it can still be read after the
    // wait even if the dialog is already gone.
    auto sonuc = std::make_shared<std::optional<QString>>();
    auto* d = new FiyatDialogu(urunAdi, sonuc, std::move(sinir));
    auto bekleme = gezgin->diyalog(d, diyalogAyari(QStringLiteral("fiyat-dialogu"), urunAdi));
    co_await bekleme;
    co_return *sonuc;
}

// --- MetinDialogu -----------------------------------------------------------------------------

MetinDialoguDurumu::MetinDialoguDurumu(QLineEdit* kontrol, int ondalik, SinirDenetimi sinir)
    : Gozlenebilir(kontrol), kontrol_(kontrol), ondalik_(ondalik), sinir_(std::move(sinir)) {}

// Text that gecen() turns down yields no message: an earlier one is cleared and the dialog simply
// stays open. Only a value too large to read or a refusal from sinir_ produces a message.
std::optional<QString> MetinDialoguDurumu::tamam() {
    auto metin = gecen();
    std::optional<QString> hata;
    if (metin) {
        // Kanonik ya da Türkçe yazılmış miktarın değeri (sepetin okuduğu gibi).
        const auto deger = kanonikOndalik(*metin, ondalik_) ? metin : girisTutari(*metin, ondalik_);
        // The size is checked before sinir_, so the caller's limit check does not run for a number
        // already found too large.
        if (deger && !okunabilirTutar(Dec(*deger))) {
            hata = kMiktarCokBuyuk;
        } else if (sinir_) {
            hata = sinir_(*metin);
        }
    }
    if (hata) metin.reset();
    // Notifies only on a change, so confirming the same refused value twice does not report the
    // message twice.
    if (hata != hata_) {
        hata_ = hata;
        bildir();
    }
    return metin;
}

// The canonical reading is tried first, and that decides what a dot means. With three decimals
// allowed, "1.500" is canonical and stands for one and a half. With two allowed it has too many
// decimals to be canonical, so it goes to the check for typed amounts instead. Canonical zero is
// refused here and does not fall through to that second check.
std::optional<QString> MetinDialoguDurumu::gecen() const {
    const QString metin = kontrol_->text();
    if (kanonikOndalik(metin, ondalik_)) {
        // The canonical check does not limit the number of integer digits, so Dec may still reject
        // the text; that counts as no value.
        try {
            if (Dec(metin).isPositive()) return metin;
        } catch (const BicimHatasi&) {
        }
        return std::nullopt;
    }
    if (tutarHatasi(metin, false, ondalik_)) return std::nullopt;
    return metin;
}

MetinDialogu::MetinDialogu(Ayar ayar, Sonuc sonuc, QWidget* ust) : QWidget(ust) {
    setObjectName(QStringLiteral("metin-dialogu"));
    QVBoxLayout* g = nullptr;
    QWidget* govde = govdeKutusu(g);
    auto* alan = new SonekliAlan;
    alan->setObjectName(QStringLiteral("metin-alani"));
    alan->setText(ayar.ilkMetin);
    // The initial text is selected so that the first key typed replaces it.
    alan->selectAll();
    g->addWidget(etiketliSatir(new QLabel(ayar.etiket), alan));
    gosterilinceOdakla(alan);
    auto* hata = new MesajSatiri(QStringLiteral("metin-hata"));
    g->addWidget(hata);
    // Only the limit check is moved out of ayar; the title is still needed further down when the
    // dialog is assembled.
    durum_ = new MetinDialoguDurumu(alan, ayar.ondalik, std::move(ayar.sinir));
    durum_->dinle(this, [this, hata] { hata->bildir(durum_->hata().value_or(QString()), true); });

    auto kapat = [this, sonuc] {
        const auto metin = durum_->tamam();
        if (!metin) return;
        *sonuc = metin;
        Gezgin::kapat(this, true);
    };
    connect(alan, &QLineEdit::returnPressed, this, korumali("miktar diyaloğu", kapat));
    auto* vazgec = new EtiketliDugme(
        QStringLiteral("Vazgeç"), [this] { Gezgin::kapat(this); }, false);
    vazgec->setObjectName(QStringLiteral("metin-vazgec"));
    auto* tamam = new EtiketliDugme(QStringLiteral("Tamam"), kapat);
    tamam->setObjectName(QStringLiteral("metin-tamam"));
    diyalogKur(this, ayar.baslik, govde, {vazgec, tamam}, false);
}

QCoro::Task<std::optional<QString>> MetinDialogu::ac(QWidget* baglam, Ayar ayar) {
    Gezgin* gezgin = Gezgin::of(baglam);
    if (!gezgin) co_return std::nullopt;
    auto sonuc = std::make_shared<std::optional<QString>>();
    // The title is copied before ayar is moved into the dialog on the next line; read afterwards,
    // it could be empty.
    const QString baslik = ayar.baslik;
    auto* d = new MetinDialogu(std::move(ayar), sonuc);
    auto bekleme = gezgin->diyalog(d, diyalogAyari(QStringLiteral("metin-dialogu"), baslik));
    co_await bekleme;
    co_return *sonuc;
}

// --- IskontoDialogu ---------------------------------------------------------------------------

IskontoDialoguDurumu::IskontoDialoguDurumu(QLineEdit* kontrol, const IskontoHaritasi& mevcut)
    : Gozlenebilir(kontrol), kontrol_(kontrol) {
    // With no discount, or one that is not an object, the field stays empty and the kind keeps its
    // default. Otherwise any type other than "rate", or a missing one, is treated as an amount.
    if (!mevcut || !mevcut->is_object()) return;
    const auto tur = mevcut->find("type");
    yuzde_ = tur != mevcut->end() && *tur == "rate";
    const auto deger = mevcut->find("value");
    if (deger == mevcut->end()) return;
    try {
        Dec d(*deger);
        // Rates are stored as fractions and edited as percentages: a stored 0.15 is shown as 15.
        // uygula() does the reverse division.
        if (yuzde_) d = d.multipliedBy(Dec(100));
        kontrol_->setText(tutarGoster(d));
    } catch (const BicimHatasi&) {
        // Okunamayan değer: alan boş kalır.
    }
}

// Switching the kind leaves the typed number alone, so 10 percent becomes 10 lira; only the label,
// the suffix and the stored form change.
void IskontoDialoguDurumu::setYuzde(bool yuzde) {
    if (yuzde == yuzde_) return;
    yuzde_ = yuzde;
    bildir();
}

std::optional<IskontoSonucu> IskontoDialoguDurumu::uygula() {
    hata_ = tutarHatasi(kontrol_->text(), false, 2);
    if (hata_) {
        bildir();
        return std::nullopt;
    }
    bildir();
    // The dereference relies on tutarHatasi() having accepted this same text with the same
    // two-decimal limit. Keep the two calls in step.
    const QString deger = *girisTutari(kontrol_->text(), 2);
    if (yuzde_) {
        // Two typed decimals divided by 100 need at most four, so the rounding loses nothing:
        // "12,55" becomes 12.55 and then 0.1255.
        const Dec oran = Dec(deger).dividedBy(Dec(100), 4, Yuvarlama::halfUp);
        return IskontoSonucu{SiraliJson{{"type", "rate"}, {"value", utf8(oran.toString())}}};
    }
    return IskontoSonucu{SiraliJson{{"type", "amount"}, {"value", utf8(deger)}}};
}

IskontoDialogu::IskontoDialogu(const QString& baslik, const IskontoHaritasi& mevcut, Sonuc sonuc,
                               QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("iskonto-dialogu"));
    QVBoxLayout* g = nullptr;
    QWidget* govde = govdeKutusu(g);
    // Çipler sığmayınca alt satıra iner (büyük yazı).
    auto* cipKutusu = new QWidget;
    auto* cipler = new SaranDuzen(8, SaranDuzen::Hiza::bas, cipKutusu);
    cipler->setContentsMargins(0, 0, 0, 0);
    // The chip callbacks use durum_, which is created further down. That works because they run
    // only on a click, and guncelle() at the end of the constructor sets the real selection.
    yuzde_ = new Secenek({QStringLiteral("Yüzde"), {}, true, [this] { durum_->setYuzde(true); }});
    yuzde_->setObjectName(QStringLiteral("iskonto-yuzde"));
    tutar_ = new Secenek({QStringLiteral("Tutar"), {}, false, [this] { durum_->setYuzde(false); }});
    tutar_->setObjectName(QStringLiteral("iskonto-tutar"));
    cipler->addWidget(yuzde_);
    cipler->addWidget(tutar_);
    g->addWidget(cipKutusu);
    alan_ = new SonekliAlan;
    alan_->setObjectName(QStringLiteral("iskonto-alani"));
    alanEtiketi_ = new QLabel;
    alanEtiketi_->setTextFormat(Qt::PlainText);
    alanKutusu_ = etiketliSatir(alanEtiketi_, alan_);
    g->addWidget(alanKutusu_);
    gosterilinceOdakla(alan_);
    hata_ = new MesajSatiri(QStringLiteral("iskonto-hata"));
    g->addWidget(hata_);
    // The field must exist by now, because this constructor writes the current discount into it.
    durum_ = new IskontoDialoguDurumu(alan_, mevcut);

    auto kapat = [this, sonuc] {
        auto s = durum_->uygula();
        if (!s) return;
        *sonuc = std::move(s);
        Gezgin::kapat(this, true);
    };
    connect(alan_, &QLineEdit::returnPressed, this, korumali("iskonto diyaloğu", kapat));
    QList<QWidget*> dugmeler;
    // Removal is offered only when there is a discount. Its result is filled but holds an empty
    // discount, which the caller can tell apart from a cancel, where the result itself is empty.
    if (mevcut) {
        auto* kaldir = new EtiketliDugme(
            QStringLiteral("İskontoyu kaldır"),
            [this, sonuc] {
                *sonuc = IskontoSonucu{std::nullopt};
                Gezgin::kapat(this, true);
            },
            false);
        kaldir->setObjectName(QStringLiteral("iskonto-kaldir"));
        dugmeler << kaldir;
    }
    auto* vazgec = new EtiketliDugme(
        QStringLiteral("Vazgeç"), [this] { Gezgin::kapat(this); }, false);
    vazgec->setObjectName(QStringLiteral("iskonto-vazgec"));
    auto* tamam = new EtiketliDugme(QStringLiteral("Tamam"), kapat);
    tamam->setObjectName(QStringLiteral("iskonto-tamam"));
    dugmeler << vazgec << tamam;
    diyalogKur(this, baslik, govde, dugmeler, true);
    durum_->dinle(this, [this] { guncelle(); });
    // The first call is made by hand: the label is still blank and the chips have not yet been
    // matched to the current discount.
    guncelle();
}

void IskontoDialogu::guncelle() {
    const bool y = durum_->yuzde();
    yuzde_->setSecili(y);
    tutar_->setSecili(!y);
    const QString etiket = y ? QStringLiteral("İskonto yüzdesi") : QStringLiteral("İskonto tutarı");
    alanEtiketi_->setText(etiket);
    alan_->setAccessibleName(etiket);
    alan_->setSonek(y ? QStringLiteral("%") : QStringLiteral("₺"));
    const QString hata = durum_->hata().value_or(QString());
    // This also runs when the kind is switched, so the message is passed on only if its text
    // changed; otherwise each click on a chip would announce it again.
    if (hata != hata_->text()) hata_->bildir(hata, true);
}

QCoro::Task<std::optional<IskontoSonucu>> IskontoDialogu::ac(QWidget* baglam, QString baslik,
                                                             IskontoHaritasi mevcut) {
    Gezgin* gezgin = Gezgin::of(baglam);
    if (!gezgin) co_return std::nullopt;
    auto sonuc = std::make_shared<std::optional<IskontoSonucu>>();
    auto* d = new IskontoDialogu(baslik, mevcut, sonuc);
    auto bekleme = gezgin->diyalog(d, diyalogAyari(QStringLiteral("iskonto-dialogu"), baslik));
    co_await bekleme;
    co_return *sonuc;
}

// --- KartsizDialogu ---------------------------------------------------------------------------

const QString KartsizDialoguDurumu::kVarsayilanKdv = QStringLiteral("0.20");

const QString KartsizDialoguDurumu::kAciklamaGirin = QStringLiteral("Açıklama girin.");

KartsizDialoguDurumu::KartsizDialoguDurumu(QLineEdit* aciklama, QLineEdit* fiyat,
                                           std::shared_ptr<SepetDurumu> sepet, QWidget* ekran)
    : Gozlenebilir(aciklama),
      aciklama_(aciklama),
      fiyat_(fiyat),
      sepet_(std::move(sepet)),
      akis_(new FormAkisi(ekran ? ekran : aciklama, this, [this] {
          // The description is trimmed here just as in the emptiness check of ekle(), so spaces
          // alone count as empty in both places.
          return FormAkisi::Degerler{{kAlanAciklama, aciklama_->text().trimmed()},
                                     {kAlanFiyat, fiyat_->text()}};
      })) {
    // Her düzenleme akışa değerleri yeniden okutur: dolan alanın iletisi kalkar.
    for (QLineEdit* alan : {aciklama_, fiyat_})
        connect(alan, &QLineEdit::textChanged, this, [this] { bildir(); });
}

void KartsizDialoguDurumu::setKdv(const QString& kdv) {
    if (kdv == kdv_) return;
    kdv_ = kdv;
    bildir();
}

// Reports one problem at a time, in field order: blank description, description too long, then
// price. A field problem goes to the form flow and appears at that field, while a refusal by the
// cart goes into hata_ and appears on the general line. Returns true only once the cart has taken
// the line.
bool KartsizDialoguDurumu::ekle() {
    std::optional<std::pair<QString, QString>> eksik;
    if (aciklama_->text().trimmed().isEmpty()) {
        eksik = {kAlanAciklama, kAciklamaGirin};
    } else if (uzunlukAsildi(aciklama_->text(), kEnCokAciklama)) {
        eksik = {kAlanAciklama, uzunlukIletisi(QStringLiteral("Açıklama"), kEnCokAciklama)};
    } else if (const auto h = tutarHatasi(fiyat_->text())) {
        eksik = {kAlanFiyat, *h};
    }
    if (eksik) {
        // Clears an earlier cart refusal so that it does not remain next to the new field message.
        hata_.reset();
        akis_->ileti(eksik->first, eksik->second);
        bildir();
        return false;
    }
    if (sepet_ && sepet_->elleSatir(aciklama_->text(), fiyat_->text(), kdv_)) {
        hata_.reset();
        bildir();
        return true;
    }
    // The cart's own message is preferred; the general one covers a refusal without a message and
    // a missing cart.
    hata_ = sepet_ ? sepet_->hata().value_or(SepetDurumu::kKartsizSatirHatasi)
                   : SepetDurumu::kKartsizSatirHatasi;
    bildir();
    return false;
}

KartsizDialogu::KartsizDialogu(std::shared_ptr<SepetDurumu> sepet, Sonuc sonuc, QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("kartsiz-dialogu"));
    QVBoxLayout* g = nullptr;
    QWidget* govde = govdeKutusu(g);
    auto* aciklama = new QLineEdit;
    aciklama->setObjectName(QStringLiteral("kartsiz-aciklama"));
    auto* aciklamaAlani = new EtiketliAlan(QStringLiteral("Açıklama"), aciklama);
    // Sınır sayaçta: uzun açıklama kesilmez, eklerken iletiyle durur.
    auto* sayac = new KarakterSayaci(aciklama, KartsizDialoguDurumu::kEnCokAciklama);
    sayac->setObjectName(QStringLiteral("kartsiz-aciklama-sayaci"));
    aciklamaAlani->layout()->addWidget(sayac);
    g->addWidget(aciklamaAlani);
    gosterilinceOdakla(aciklama);
    auto* fiyat = new TutarAlani({kBirimFiyatEtiketi, false, 2, {}, false, {}});
    fiyat->alan()->setObjectName(QStringLiteral("kartsiz-fiyat"));
    g->addWidget(fiyat);
    auto* kdvBasligi = new QLabel(QStringLiteral("KDV oranı"));
    kdvBasligi->setTextFormat(Qt::PlainText);
    baslikYap(kdvBasligi, 3);
    g->addWidget(kdvBasligi);
    // Must come after both fields exist and before the rate chips, which read the selected rate
    // while they are being built.
    durum_ = new KartsizDialoguDurumu(aciklama, fiyat->alan(), std::move(sepet), this);
    durum_->akis()->alanBagla(KartsizDialoguDurumu::kAlanAciklama, aciklama, aciklamaAlani);
    durum_->akis()->alanBagla(KartsizDialoguDurumu::kAlanFiyat, fiyat->alan(), fiyat);
    auto* cipKutusu = new QWidget;
    auto* cipler = new SaranDuzen(8, SaranDuzen::Hiza::bas, cipKutusu);
    cipler->setContentsMargins(0, 0, 0, 0);
    struct Oran {
        const char* etiket;
        const char* deger;
    };
    QList<QPair<Secenek*, QString>> oranlar;
    // Rates are compared as text, so the spelling matters: "0.2" would not match a state holding
    // "0.20", and that chip would not appear selected.
    for (const Oran& o :
         {Oran{"%0", "0"}, Oran{"%1", "0.01"}, Oran{"%10", "0.10"}, Oran{"%20", "0.20"}}) {
        const QString deger = QString::fromLatin1(o.deger);
        auto* c = new Secenek({QStringLiteral("KDV ") + QString::fromUtf8(o.etiket),
                               QString::fromUtf8(o.etiket), deger == durum_->kdv(),
                               [this, deger] { durum_->setKdv(deger); }});
        // Drops the percent sign, so the "%10" chip is named "kartsiz-kdv-10".
        c->setObjectName(QStringLiteral("kartsiz-kdv-") + QString::fromUtf8(o.etiket).mid(1));
        cipler->addWidget(c);
        oranlar.append({c, deger});
    }
    g->addWidget(cipKutusu);
    auto* hata = new MesajSatiri(QStringLiteral("kartsiz-hata"));
    g->addWidget(hata);

    auto ekle = [this, sonuc] {
        if (!durum_->ekle()) return;
        *sonuc = true;
        Gezgin::kapat(this, true);
    };
    connect(fiyat->alan(), &QLineEdit::returnPressed, this, korumali("kartsız satır", ekle));
    connect(aciklama, &QLineEdit::returnPressed, this, korumali("kartsız satır", ekle));
    auto* vazgec = new EtiketliDugme(
        QStringLiteral("Vazgeç"), [this] { Gezgin::kapat(this); }, false);
    vazgec->setObjectName(QStringLiteral("kartsiz-vazgec"));
    auto* ekleDugmesi = new EtiketliDugme(QStringLiteral("Ekle"), ekle);
    ekleDugmesi->setObjectName(QStringLiteral("kartsiz-ekle"));
    diyalogKur(this, QStringLiteral("Kartsız satır"), govde, {vazgec, ekleDugmesi}, true);
    // Redraws from two sources: the form flow holds the messages of the two fields, and durum_
    // holds the selected rate and the cart's refusal. That is why it is attached to both below.
    auto guncelle = [this, hata, oranlar, aciklamaAlani, fiyat] {
        for (const auto& [c, deger] : oranlar) c->setSecili(deger == durum_->kdv());
        const FormAkisi& akis = *durum_->akis();
        aciklamaAlani->ileti()->iletiGoster(akis.iletisi(KartsizDialoguDurumu::kAlanAciklama));
        fiyat->setIleti(akis.iletisi(KartsizDialoguDurumu::kAlanFiyat));
        const QString metin = durum_->hata().value_or(QString());
        if (metin != hata->text()) hata->bildir(metin, true);
    };
    durum_->dinle(this, guncelle);
    durum_->akis()->dinle(this, guncelle);
}

QCoro::Task<bool> KartsizDialogu::ac(QWidget* baglam, std::shared_ptr<SepetDurumu> sepet) {
    Gezgin* gezgin = Gezgin::of(baglam);
    if (!gezgin) co_return false;
    // Starts as false, so cancelling or closing the dialog any other way means that no line was
    // added.
    auto sonuc = std::make_shared<bool>(false);
    auto* d = new KartsizDialogu(std::move(sepet), sonuc);
    auto bekleme = gezgin->diyalog(
        d, diyalogAyari(QStringLiteral("kartsiz-dialogu"), QStringLiteral("Kartsız satır")));
    co_await bekleme;
    co_return *sonuc;
}

}  // namespace lorbek
