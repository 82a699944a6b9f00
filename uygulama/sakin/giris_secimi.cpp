/*
 * Shows either the choice between two logins or the chosen login, all within one widget.
 * GirisSecimiDurumu holds the choice, and sec is the path for changing it: it notifies,
 * GirisSecimi turns the choice into a key, and kutu_ receives that key. kur is the builder given
 * to kutu_ and makes the matching content, either the cards or a login from the caller's Kurucu. A
 * login returns to the cards by calling the geri function it was handed, which clears the choice.
 */
#include "sakin/giris_secimi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "arayuz/anahtarli_kutu.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/sarilan_dugme_yazisi.h"

namespace lorbek {

namespace {

// These keys link the choice to kur. kur tests for the first two and treats any other key as the
// resident login, so a new key needs its own branch there.
const QString kSecimAnahtari = QStringLiteral("giris-secimi");
const QString kIsletmeAnahtari = QStringLiteral("giris-isletme");
const QString kSakinAnahtari = QStringLiteral("giris-sakin");

constexpr int kSecimSutunuEnGenis = 480;

// A free function because its result feeds the base class constructor, which runs before any part
// of SecimKarti itself exists.
SakinListeSatiri::Ayar secimKartiAyari(Simge simge, const QString& baslik, const QString& aciklama,
                                       std::function<void()> is) {
    SakinListeSatiri::Ayar a;
    a.simge = simge;
    a.baslik = baslik;
    a.altBaslik = aciklama;
    a.sonSimge = Simge::sagaOk;
    a.sesli = baslik + QStringLiteral(". ") + aciklama;
    a.dokununca = std::move(is);
    a.kalinBaslik = true;
    a.kart = true;
    a.enAzYukseklik = SecimKarti::kEnAzYukseklik;
    return a;
}

}  // namespace

// --- SecimKarti ------------------------------------------------------------------------

SecimKarti::SecimKarti(Simge simge, const QString& baslik, const QString& aciklama,
                       std::function<void()> is, QWidget* ust)
    : SakinListeSatiri(secimKartiAyari(simge, baslik, aciklama, std::move(is)), ust) {}

// --- GirisSecimiDurumu -----------------------------------------------------------------

GirisSecimiDurumu::GirisSecimiDurumu(GirisSecimi* ekran) : Gozlenebilir(ekran), ekran_(ekran) {}

void GirisSecimiDurumu::sec(std::optional<Secim> secim) {
    // Only a real choice is remembered. Choosing sakin and going back leaves secim_ empty and
    // onceki_ at sakin; clearing once more keeps it. This must precede bildir, since secimEkrani
    // reads onceki_ when the cards are rebuilt.
    if (secim_) onceki_ = secim_;
    secim_ = secim;
    bildir();
}

// Builds a new tree on each call and returns it without a parent, so the caller has to take it
// over.
QWidget* GirisSecimiDurumu::secimEkrani() {
    auto* ekran = kaydirmaAlani(kSecimAnahtari);
    // Kaydırma kendi başına bir Tab durağı olmasın; odaklanan kart görünür kaydırılır.
    ekran->setFocusPolicy(Qt::NoFocus);
    auto* kap = new QWidget;
    kap->setProperty("sayfa", true);
    auto* yatay = new QHBoxLayout(kap);
    yatay->setContentsMargins(0, 0, 0, 0);
    auto* sutun = new QWidget;
    sutun->setMaximumWidth(kSecimSutunuEnGenis);
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    yatay->addStretch(1);
    // The column outweighs the side stretches 1000 to 1, so a narrow window gives it nearly the
    // full width. Once it reaches its 480 limit, the two equal stretches share the rest and keep
    // it centred.
    yatay->addWidget(sutun, 1000);
    yatay->addStretch(1);
    ekran->setWidget(kap);
    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(24, 32, 24, 32);
    l->setSpacing(16);

    auto* baslik = new QLabel(QStringLiteral("Nasıl giriş yapacaksınız?"));
    baslik->setTextFormat(Qt::PlainText);
    baslik->setWordWrap(true);
    baslikYap(baslik, 1);
    l->addWidget(baslik);

    // Kartlar bu durumu değil, yaşayıp yaşamadığına bakılan bir göstericiyi tutar: kart, kurulan
    // girişten sonra silinir ama durumdan uzun yaşayabilir.
    const QPointer<GirisSecimiDurumu> self(this);
    auto secici = [self](Secim s) {
        return [self, s] {
            if (self) self->sec(s);
        };
    };
    auto* isletme = new SecimKarti(
        Simge::dukkan, QStringLiteral("İşletme / Yönetici girişi"),
        QStringLiteral("Satış, tahsilat, kasa ve kayıtlar. Cihazı işletme hesabınızla eşlersiniz."),
        secici(Secim::isletme));
    isletme->setObjectName(QStringLiteral("secim-isletme"));
    l->addWidget(isletme);
    auto* sakin = new SecimKarti(
        Simge::bina, QStringLiteral("Sakin girişi"),
        QStringLiteral("Apartman ya da site sakini (malik, kiracı): borç, ödeme ve duyurularınız."),
        secici(Secim::sakin));
    sakin->setObjectName(QStringLiteral("secim-sakin"));
    l->addWidget(sakin);

    // An empty function counts as false, so the button appears only when there is something to go
    // back to.
    if (ekran_->vazgec()) {
        // Büyük yazıda dar sütuna sığmayan metin satır kırar.
        const QString metin = QStringLiteral("Vazgeç, önceki hesaba dön");
        EtiketliDugme::Ayar a;
        a.etiket = metin;
        a.basinca = ekran_->vazgec();
        a.icerik = new SarilanDugmeYazisi(metin);
        a.dolu = false;
        auto* vazgec = new EtiketliDugme(a);
        vazgec->setObjectName(QStringLiteral("secim-vazgec"));
        l->addWidget(vazgec);
    }
    l->addStretch(1);

    // On the first showing onceki_ is empty and no card is singled out for focus.
    if (onceki_) ilkOdakYap(*onceki_ == Secim::isletme ? isletme : sakin);
    return ekran;
}

// --- GirisSecimi -----------------------------------------------------------------------

GirisSecimi::GirisSecimi(Kurucu isletme, Kurucu sakin, std::function<void()> vazgec, QWidget* ust)
    : QWidget(ust),
      isletme_(std::move(isletme)),
      sakin_(std::move(sakin)),
      vazgec_(std::move(vazgec)),
      durum_(new GirisSecimiDurumu(this)),
      kutu_(new AnahtarliKutu([this](const QString& anahtar) { return kur(anahtar); })) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(kutu_);
    // Reads the choice at the time of the call, so the same function serves the first build and
    // later changes.
    auto anahtar = [this] {
        if (!durum_->secim()) return kSecimAnahtari;
        return *durum_->secim() == Secim::isletme ? kIsletmeAnahtari : kSakinAnahtari;
    };
    durum_->dinle(this, [this, anahtar] { kutu_->anahtarVer(anahtar()); });
    // The listener above runs only on a change, so the first key is given by hand; with no choice
    // made yet it is "giris-secimi".
    kutu_->anahtarVer(anahtar());
}

QWidget* GirisSecimi::icerik() const {
    return kutu_->icerik();
}

QWidget* GirisSecimi::kur(const QString& anahtar) {
    if (anahtar == kSecimAnahtari) return durum_->secimEkrani();
    // The login may keep geri longer than durum_ lives; the guarded pointer then turns the call
    // into a no-op.
    const QPointer<GirisSecimiDurumu> durum(durum_);
    auto geri = [durum] {
        if (durum) durum->sec(std::nullopt);
    };
    const Kurucu& kurucu = anahtar == kIsletmeAnahtari ? isletme_ : sakin_;
    // Calling an empty std::function would throw, so a missing Kurucu gives null, the same result
    // as a Kurucu that returns no widget.
    QWidget* giris = kurucu ? kurucu(geri) : nullptr;
    if (!giris) return nullptr;
    // Anahtar sarmalayıcının adıdır: girişin kendi sayfa anahtarı ("sakin-giris") yerinde kalır.
    auto* sarmal = new QWidget;
    auto* l = new QVBoxLayout(sarmal);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(giris);
    return sarmal;
}

}  // namespace lorbek
