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

namespace {

// Boyu içeriğinden gelen düğme: QPushButton'ın boy ipucu yazısız düğmeye de "XXXX" kadar yer
// ayırırdı (büyük yazıda yalnız simgeli düğme 150 piksele çıkıp adı kısaltıyordu). En az 48'lik
// hedef yazıyla büyür.
class IcerikBoyluDugme : public EtiketliDugme {
  public:
    using EtiketliDugme::EtiketliDugme;
    QSize sizeHint() const override {
        const QSize hedef = Tema::of(this).olcu(QSize(48, 48));
        return layout() ? layout()->sizeHint().expandedTo(hedef) : hedef;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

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
    kimlik_ = kimlik;
    auto* kl = new QHBoxLayout(kimlik);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(12);
    simge_ = new SimgeEtiketi(Simge::kisi, 24,
                              [](const RenkSemasi& s, bool) { return s.yuzeyVaryantUzeri; });
    kl->addWidget(simge_, 0, Qt::AlignVCenter);
    satir_ = new TekSatirEtiket(metin);
    satir_->setObjectName(QStringLiteral("oturum-kullanicisi"));
    satir_->installEventFilter(this);
    kimlik->installEventFilter(this);
    kl->addWidget(satir_, 1, Qt::AlignVCenter);
    // Aynı yerde, tek satıra sığmayan ad için. Genişliği düzenden gelir (yazıya bakmaz): hangi
    // satırın gösterileceği yerin kendisini değiştirmez.
    kirilan_ = new QLabel(kisa_);
    kirilan_->setObjectName(QStringLiteral("oturum-kullanicisi-kirik"));
    kirilan_->setTextFormat(Qt::PlainText);
    kirilan_->setWordWrap(true);
    QSizePolicy sp(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    kirilan_->setSizePolicy(sp);
    kirilan_->hide();
    kl->addWidget(kirilan_, 1, Qt::AlignVCenter);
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
    d.siki = true;  // en küçük boy 48x48 (yazıyla büyür); genişliği içerik verir
    dugme_ = new IcerikBoyluDugme(std::move(d));
    dugme_->setObjectName(QStringLiteral("kullanici-degistir"));
    l->addWidget(dugme_, 0, Qt::AlignVCenter);
    temayiIzle(this, [this](const Tema&) { bicimle(); });
}

bool OturumCubugu::eventFilter(QObject* o, QEvent* e) {
    if ((o == kimlik_ && e->type() == QEvent::Resize) ||
        (o == satir_ && e->type() == QEvent::FontChange))
        satiriSec();
    return QWidget::eventFilter(o, e);
}

void OturumCubugu::setSiki(bool siki) {
    if (siki == siki_) return;
    siki_ = siki;
    layout()->setContentsMargins(siki ? QMargins(0, 0, 0, 0) : QMargins(16, 4, 8, 4));
    QSizePolicy p = satir_->sizePolicy();
    p.setRetainSizeWhenHidden(siki);
    satir_->setSizePolicy(p);
    setToolTip(siki ? uzun_ : QString());
    // Sıkı satırda kişi simgesi düşer: düğmenin kendi simgesi kişiyi gösterir.
    simge_->setVisible(!siki);
    satiriSec();
    bicimle();
}

void OturumCubugu::satiriSec() {
    // Satırın yeri düzenden gelir (yazıya bakmaz): metni değiştirmek ya da kırılan satıra geçmek
    // yerini değiştirmez. Yer, kimlik kutusundan simge ve aradaki boşluk düşülerek ölçülür
    // (gizli etiketin boyu güncel değildir).
    const int simge = simge_->isHidden() ? 0 : simge_->width() + kimlik_->layout()->spacing();
    const int en = kimlik_->contentsRect().width() - simge - satir_->contentsMargins().left() -
                   satir_->contentsMargins().right();
    if (en <= 0) return;
    const QFontMetrics fm = satir_->fontMetrics();
    if (siki_) {
        if (satir_->text() != kisa_) satir_->setText(kisa_);
        kirilan_->setVisible(false);
        satir_->setVisible(en >= fm.horizontalAdvance(kisa_.section(u' ', 0, 0)));
        return;
    }
    const bool uzunSigar = fm.horizontalAdvance(uzun_) <= en;
    const bool kirik = !uzunSigar && fm.horizontalAdvance(kisa_) > en;
    const QString& metin = uzunSigar ? uzun_ : kisa_;
    if (satir_->text() != metin) satir_->setText(metin);
    if (kirik == !kirilan_->isHidden()) return;
    kirilan_->setVisible(kirik);
    satir_->setVisible(!kirik);
}

QString OturumCubugu::gosterilen() const {
    return kirik() ? kirilan_->text() : satir_->gosterilen();
}

bool OturumCubugu::kirik() const {
    return !kirilan_->isHidden();
}

bool OturumCubugu::yazili() const {
    return !dugmeYazisi_->isHidden();
}

void OturumCubugu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    bicimle();
}

int OturumCubugu::yaziliDugmeGenisligi() const {
    // Düğmenin yazılı boyu: iç kenarlar, simge, aradaki boşluk ve yazı (gizliyken de ölçülür).
    const auto* icerik = dugmeYazisi_->parentWidget();
    const auto* il = static_cast<QHBoxLayout*>(icerik->layout());
    const QMargins m = dugme_->layout()->contentsMargins();
    return m.left() + il->itemAt(0)->widget()->sizeHint().width() + il->spacing() +
           dugmeYazisi_->sizeHint().width() + m.right();
}

void OturumCubugu::bicimle() {
    // Yazılı düğme 600 ve üstünde; o genişlikte de ad ve rol yazılı düğmenin yanında tek satıra
    // sığmıyorsa (büyük yazı) düğme yalnız simgedir: yer adındır.
    const QMargins m = layout()->contentsMargins();
    const int adYeri = width() - m.left() - m.right() - layout()->spacing() - simge_->width() -
                       kimlik_->layout()->spacing() - yaziliDugmeGenisligi();
    const bool genis = !siki_ && width() >= kYaziliGenislik &&
                       satir_->fontMetrics().horizontalAdvance(kisa_) <= adYeri;
    if (genis != yazili()) {
        dugmeYazisi_->setVisible(genis);
        // Yalnız simge kalınca ne yaptığı fareyle de okunsun.
        dugme_->setToolTip(genis ? QString() : QStringLiteral("Kullanıcı değiştir"));
    }
    // Düğmenin boyu içeriğinden: içeriğin düzeni hemen geçersizlenir, yoksa yazı gizlendikten
    // sonra da eski (yazılı) genişlik okunur, düğme dar çubukta yazılı boyunda kalır ve ad kısalır.
    if (auto* icerik = dugmeYazisi_->parentWidget(); icerik && icerik->layout()) {
        icerik->layout()->invalidate();
        icerik->updateGeometry();  // düğmenin düzeninde saklanan boy ipucu da gitsin
    }
    dugme_->layout()->invalidate();
    dugme_->updateGeometry();
}

}  // namespace lorbek
