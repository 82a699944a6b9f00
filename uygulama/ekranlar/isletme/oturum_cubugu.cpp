#include "ekranlar/isletme/oturum_cubugu.h"

#include <QHBoxLayout>
#include <QLabel>

#include "arayuz/erisim.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/simge_dugmesi.h"

namespace lorbek {

OturumCubugu::OturumCubugu(const QString& ad, const std::optional<QString>& rol,
                           std::function<void()> degistir, QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("oturum-cubugu"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, 4, 8, 4);
    l->setSpacing(12);

    // Simge ve satır ekran okuyucuya tek metin düğümüdür: simge süstür, okunmaz.
    const QString metin = Metinler::oturumSatiri(ad, rol);
    uzun_ = metin;
    kisa_ = Metinler::kullaniciSatiri(ad, rol);
    auto* kimlik = new QWidget;
    auto* kl = new QHBoxLayout(kimlik);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(12);
    kl->addWidget(new SimgeEtiketi(Simge::kisi, 24,
                                   [](const RenkSemasi& s, bool) { return s.yuzeyVaryantUzeri; }),
                  0, Qt::AlignVCenter);
    satir_ = new TekSatirEtiket(metin);
    satir_->setObjectName(QStringLiteral("oturum-kullanicisi"));
    satir_->installEventFilter(this);
    kl->addWidget(satir_, 1, Qt::AlignVCenter);
    kimlik->setAccessibleName(metin);
    tekDugum(kimlik, QAccessible::StaticText);
    l->addWidget(kimlik, 1);

    auto* icerik = new QWidget;
    auto* il = new QHBoxLayout(icerik);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(8);
    il->addWidget(new KabukSimgeEtiketi(KabukSimgesi::hesapDegistir, 20,
                                        [](const RenkSemasi& s, bool) { return s.birincil; }),
                  0, Qt::AlignVCenter);
    dugmeYazisi_ = new QLabel(QStringLiteral("Kullanıcı değiştir"));
    dugmeYazisi_->setTextFormat(Qt::PlainText);
    il->addWidget(dugmeYazisi_, 0, Qt::AlignVCenter);
    EtiketliDugme::Ayar d;
    d.etiket = QStringLiteral("Kullanıcı değiştir");
    d.basinca = std::move(degistir);
    d.icerik = icerik;
    d.dolu = false;
    dugme_ = new EtiketliDugme(std::move(d));
    dugme_->setObjectName(QStringLiteral("kullanici-degistir"));
    l->addWidget(dugme_, 0, Qt::AlignVCenter);
    temayiIzle(this, [this](const Tema&) { bicimle(); });
}

bool OturumCubugu::eventFilter(QObject* o, QEvent* e) {
    if (o == satir_ && (e->type() == QEvent::Resize || e->type() == QEvent::FontChange))
        satiriSec();
    return QWidget::eventFilter(o, e);
}

void OturumCubugu::satiriSec() {
    // Satırın genişliği düzenden gelir (yazıya bakmaz): metni değiştirmek yerini değiştirmez.
    const bool sigar =
        satir_->fontMetrics().horizontalAdvance(uzun_) <= satir_->contentsRect().width();
    const QString& metin = sigar ? uzun_ : kisa_;
    if (satir_->text() != metin) satir_->setText(metin);
}

bool OturumCubugu::yazili() const {
    return !dugmeYazisi_->isHidden();
}

void OturumCubugu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    bicimle();
}

void OturumCubugu::bicimle() {
    const bool genis = width() >= kYaziliGenislik;
    if (genis != yazili()) {
        dugmeYazisi_->setVisible(genis);
        // Yalnız simge kalınca ne yaptığı fareyle de okunsun.
        dugme_->setToolTip(genis ? QString() : QStringLiteral("Kullanıcı değiştir"));
    }
    // Düğmenin kendi boy ipucu içeriğini bilmez: en az genişliği içeriğinden (yazı ölçeğiyle).
    // İçeriğin düzeni de hemen geçersizlenir: yoksa yazı gizlendikten sonra da eski (yazılı)
    // genişlik okunur, düğme dar çubukta yazılı boyunda kalır ve ad kısalır.
    if (auto* icerik = dugmeYazisi_->parentWidget(); icerik && icerik->layout()) {
        icerik->layout()->invalidate();
        icerik->updateGeometry();  // düğmenin düzeninde saklanan boy ipucu da gitsin
    }
    dugme_->layout()->invalidate();
    const Tema t = Tema::of(this);
    dugme_->setMinimumWidth(std::max(t.olcu(48), dugme_->layout()->sizeHint().width()));
}

}  // namespace lorbek
