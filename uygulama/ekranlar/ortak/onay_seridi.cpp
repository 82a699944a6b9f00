#include "ekranlar/ortak/onay_seridi.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ses/seslendirme.h"

namespace lorbek {

OnaySeridi::OnaySeridi(OnaySeridiAyari ayar, QWidget* ust,
                       OnaySeridiDurumu::SeslendiriciSecici secici)
    : QFrame(ust) {
    setObjectName(QStringLiteral("onay-seridi"));
    setProperty("kart", true);
    setAccessibleName(QStringLiteral("Sesli asistan taslağı"));
    if (!secici) secici = [](const QWidget* w) { return seslendiriciSec(w); };
    durum_ = new OnaySeridiDurumu(this, std::move(ayar), std::move(secici));

    auto* l = new QVBoxLayout(this);
    l->setSpacing(8);
    auto* baslik = new QLabel(QStringLiteral("Sesli asistan taslağı"), this);
    baslik->setTextFormat(Qt::PlainText);
    baslikYap(baslik, 3);
    l->addWidget(baslik);

    ozet_ = new QLabel(this);
    ozet_->setObjectName(QStringLiteral("onay-ozeti"));
    ozet_->setTextFormat(Qt::PlainText);
    ozet_->setWordWrap(true);
    l->addWidget(ozet_);

    ekranOnayi_ = new QLabel(this);
    ekranOnayi_->setObjectName(QStringLiteral("ekran-onayi-uyarisi"));
    ekranOnayi_->setTextFormat(Qt::PlainText);
    ekranOnayi_->setWordWrap(true);
    QFont kalin = ekranOnayi_->font();
    kalin.setWeight(QFont::DemiBold);
    ekranOnayi_->setFont(kalin);
    l->addWidget(ekranOnayi_);

    uyari_ = new CanliEtiket(this);
    uyari_->setObjectName(QStringLiteral("onay-uyari"));
    l->addWidget(uyari_);

    // "Onayla" ve yanında "Vazgeç": şerit formun kaydırılmayan çubuğunda kaydet düğmesinin
    // yerinde durur, alçak kalır. Onay, kaydet düğmesi gibi asıl eylemdir.
    // "Onayla" ve yanında "Vazgeç": formun kaydırılmayan çubuğu satırı kaydet düğmesinin yerine
    // alabilir (alçak kalır). Onay, kaydet düğmesi gibi asıl eylemdir.
    dugmeler_ = new QWidget(this);
    dugmeler_->setObjectName(QStringLiteral("onay-dugmeleri"));
    onay_ = new KaydetDugmesi({QStringLiteral("Onayla"), {}, nullptr, nullptr}, dugmeler_);
    onay_->setObjectName(QStringLiteral("onay-dugmesi"));
    onay_->dugme()->setProperty("birincilEylem", true);
    vazgec_ = new EtiketliDugme(QStringLiteral("Vazgeç"), {}, false, dugmeler_);
    vazgec_->setObjectName(QStringLiteral("vazgec-dugmesi"));
    auto* satir = new QHBoxLayout(dugmeler_);
    satir->setContentsMargins(0, 0, 0, 0);
    satir->addWidget(onay_, 1);
    satir->addWidget(vazgec_, 0, Qt::AlignTop);
    l->addWidget(dugmeler_);

    temayiIzle(this, [l](const Tema& t) {
        l->setContentsMargins(t.olcu(16), t.olcu(12), t.olcu(16), t.olcu(12));
    });
    // Düğmelerin işleri bir kez kurulur ve basıldığı anki durumu okur: ekranın vazgeç ya da onay
    // işi şeridi yeniden kurarken basılı düğmenin işi yerinden sökülmez. Görünüm de bir sonraki
    // turda yenilenir (bir tıklamanın içinden değil).
    vazgec_->setBasinca([this] {
        auto vazgec = durum_->ayar().vazgec;
        if (vazgec) vazgec();
    });
    yenileyici_ = new Yenileyici(this, [this] { guncelle(); });
    yenileyici_->izle(static_cast<Gozlenebilir*>(durum_));
    guncelle();
}

OnaySeridi::~OnaySeridi() {
    // Çubuğa taşınan düğme satırı şeritle gider.
    if (dugmeler_ && !isAncestorOf(dugmeler_)) delete dugmeler_.data();
}

void OnaySeridi::setAyar(OnaySeridiAyari ayar) {
    durum_->setAyar(std::move(ayar));
}

QString OnaySeridi::gorunenOzet(const QString& okunus, const std::optional<QString>& dugmeSatiri) {
    if (!dugmeSatiri) return okunus;
    // Okunan özetin son cümlesi düğmeye basmayı söyler; kalın satır aynı cümleyi ya da nedeniyle
    // birlikte yönergeyi zaten söylüyorsa ekranda bir kez. Başka bir neden (seçim gerekirken
    // tutarın on bin lirayı aşması) özette kalır.
    static const QString kDugmeyeBasin = QStringLiteral("Onay için ekrandaki düğmeye basın.");
    for (const QString& son : {*dugmeSatiri, kDugmeyeBasin}) {
        if (okunus.endsWith(u' ' + son)) return okunus.chopped(son.size() + 1);
    }
    return okunus;
}

void OnaySeridi::guncelle() {
    const OnaySeridiDurumu& d = *durum_;
    const bool dugmeSatiri = d.ekranOnayiUyarisiVar();
    const QString ozet = gorunenOzet(
        d.okunus(), dugmeSatiri ? std::optional<QString>(d.ekranOnayiMetni()) : std::nullopt);
    ozet_->setText(ozet);
    ozet_->setAccessibleName(ozet);
    ekranOnayi_->setText(d.ekranOnayiMetni());
    ekranOnayi_->setVisible(dugmeSatiri);
    // Sesli "onay"ın cevabı kalın satırın ya da özetin söylediğiyse yinelenmez (söylenmiş ya da
    // duyurulmuştur).
    QString uyari = d.uyari().value_or(QString());
    if ((dugmeSatiri && uyari == d.ekranOnayiMetni()) || (!uyari.isEmpty() && ozet.contains(uyari)))
        uyari.clear();
    uyari_->goster(uyari);
    if (d.dugmeEtkin() != onayEtkin_) {
        onayEtkin_ = d.dugmeEtkin();
        if (onayEtkin_) {
            onay_->setBasinca([this] {
                if (durum_->dugmeEtkin()) korumaliBaslat("onay şeridi onayı", durum_->onayla());
            });
        } else {
            onay_->setBasinca({});
        }
    }
    vazgec_->setEnabled(static_cast<bool>(d.ayar().vazgec));
}

void OnaySeridi::gorunurluguBildir(bool gorunur) {
    koru("onay şeridi görünürlüğü", [this, gorunur] { durum_->setGorunur(gorunur); });
}

// Şeridi taşıyan ekran gizlenince (gezgin üstüne sayfa açtı, kabuk başka hedefe geçti) şerit de
// gizlenir; pencerenin simge durumuna küçültülmesi (kendiliğinden olay) sayılmaz.
void OnaySeridi::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    if (!e->spontaneous()) gorunurluguBildir(true);
}

void OnaySeridi::hideEvent(QHideEvent* e) {
    QFrame::hideEvent(e);
    if (!e->spontaneous()) gorunurluguBildir(false);
}

}  // namespace lorbek
