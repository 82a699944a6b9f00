#include "masaustu/hata_katmani.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/etiketli_dugme.h"

namespace lorbek {

namespace {

constexpr int kEnGenis = 480;

// Öğeleri satır satır, her satırı ortalayarak dizen yerleşim: sığmayan öğe alt satıra geçer.
class SaranDuzen : public QLayout {
  public:
    explicit SaranDuzen(int ara) { setSpacing(ara); }
    ~SaranDuzen() override {
        while (QLayoutItem* o = takeAt(0)) delete o;
    }

    void addItem(QLayoutItem* o) override { ogeler_.append(o); }
    int count() const override { return int(ogeler_.size()); }
    QLayoutItem* itemAt(int i) const override { return ogeler_.value(i); }
    QLayoutItem* takeAt(int i) override {
        return i >= 0 && i < ogeler_.size() ? ogeler_.takeAt(i) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return diz(QRect(0, 0, w, 0), false); }
    QSize sizeHint() const override {
        int w = 0, h = 0;
        for (auto* o : ogeler_) {
            if (o->isEmpty()) continue;
            w += o->sizeHint().width() + (w ? spacing() : 0);
            h = std::max(h, o->sizeHint().height());
        }
        return {w, h};
    }
    QSize minimumSize() const override {
        QSize s;
        for (auto* o : ogeler_) s = s.expandedTo(o->minimumSize());
        return s;
    }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        diz(r, true);
    }

  private:
    int diz(const QRect& alan, bool yerlestir) const {
        QList<QList<QLayoutItem*>> satirlar(1);
        int genislik = 0;
        for (auto* o : ogeler_) {
            if (o->isEmpty()) continue;
            const int w = o->sizeHint().width();
            if (!satirlar.last().isEmpty() && genislik + spacing() + w > alan.width()) {
                satirlar.append(QList<QLayoutItem*>());
                genislik = 0;
            }
            genislik += (satirlar.last().isEmpty() ? 0 : spacing()) + w;
            satirlar.last().append(o);
        }
        int y = alan.y();
        for (const auto& satir : satirlar) {
            if (satir.isEmpty()) continue;
            int w = 0, h = 0;
            for (auto* o : satir) {
                w += o->sizeHint().width() + (w ? spacing() : 0);
                h = std::max(h, o->sizeHint().height());
            }
            int x = alan.x() + std::max(0, (alan.width() - w) / 2);
            for (auto* o : satir) {
                const QSize s = o->sizeHint();
                if (yerlestir)
                    o->setGeometry(
                        QRect(QPoint(x, y), QSize(std::min(s.width(), alan.width()), h)));
                x += s.width() + spacing();
            }
            y += h + spacing();
        }
        return y - alan.y() - (y > alan.y() ? spacing() : 0);
    }

    QList<QLayoutItem*> ogeler_;
};

// Düğme işi boş olsa da düğme etkin kalır; düğme işi korumalı çağırır.
std::function<void()> hepEtkin(std::function<void()> is) {
    return [is = std::move(is)] {
        if (is) is();
    };
}

}  // namespace

HataKatmani::HataKatmani(const QString& metin, std::function<void()> yenidenDene,
                         std::function<void()> tarayicidaAc, std::function<void()> uygulamayaGec,
                         QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("masaustu-hata"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(24, 24, 24, 24);
    dis->addStretch(1);

    auto* sutun = new QWidget;
    sutun->setMaximumWidth(kEnGenis);
    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);

    auto* baslik = new QLabel(QStringLiteral("Web paneli açılamadı."));
    baslik->setObjectName(QStringLiteral("masaustu-hata-basligi"));
    baslik->setAlignment(Qt::AlignHCenter);
    baslik->setWordWrap(true);
    baslikYap(baslik, 2);
    l->addWidget(baslik);

    auto* aciklama = new CanliEtiket;
    aciklama->setObjectName(QStringLiteral("masaustu-hata-metni"));
    aciklama->setAlignment(Qt::AlignHCenter);
    aciklama->goster(metin);
    l->addWidget(aciklama);

    auto* dugmeler = new SaranDuzen(8);
    EtiketliDugme::Ayar yeniden;
    yeniden.etiket = QStringLiteral("Yeniden dene");
    yeniden.basinca = hepEtkin(std::move(yenidenDene));
    yeniden.otomatikOdak = true;
    auto* yenidenDugmesi = new EtiketliDugme(yeniden);
    yenidenDugmesi->setObjectName(QStringLiteral("masaustu-yeniden-dene"));
    dugmeler->addWidget(yenidenDugmesi);
    if (tarayicidaAc) {
        auto* d = new EtiketliDugme(QStringLiteral("Tarayıcıda aç"),
                                    hepEtkin(std::move(tarayicidaAc)), false);
        d->setObjectName(QStringLiteral("masaustu-tarayicida-ac"));
        d->setIconSize(QSize(18, 18));
        tarayiciDugmesi_ = d;
        dugmeler->addWidget(d);
    }
    auto* gec = new EtiketliDugme(QStringLiteral("Uygulama ekranlarına geç"),
                                  hepEtkin(std::move(uygulamayaGec)), false);
    gec->setObjectName(QStringLiteral("masaustu-uygulamaya-gec"));
    dugmeler->addWidget(gec);
    l->addLayout(dugmeler);

    auto* orta = new QHBoxLayout;
    orta->addStretch(1);
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    orta->addWidget(sutun, 1000);
    orta->addStretch(1);
    dis->addLayout(orta);
    dis->addStretch(1);
}

void HataKatmani::paintEvent(QPaintEvent*) {
    const RenkSemasi s = Tema::of(this).sema;
    QPainter p(this);
    p.fillRect(rect(), s.yuzey);
    // Düğmenin simgesi temanın o anki birincil renginde (tema sonradan değişse de).
    if (tarayiciDugmesi_ && s.birincil != simgeRengi_) {
        simgeRengi_ = s.birincil;
        tarayiciDugmesi_->setIcon(simgeIkonu(Simge::yeniPencere, simgeRengi_, 18));
    }
}

}  // namespace lorbek
