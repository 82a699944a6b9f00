#include "ekranlar/kabuk/alt_cubuk.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kabuk_baglantilari.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/web_bolumu.h"

namespace lorbek {

namespace {

const QString kWebSecimOnEki = QStringLiteral("web:");

}  // namespace

CubukDugmesi::CubukDugmesi(KabukSimgesi simge, const QString& etiket, bool secili, QWidget* ust)
    : QAbstractButton(ust), simge_(simge) {
    setText(etiket);
    setCheckable(true);
    setChecked(secili);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(etiket);
    tekDugum(
        this, QAccessible::PageTab, [this] { click(); },
        [this](QAccessible::State& s) {
            s.selectable = true;
            s.selected = isChecked();
        });
    temayiIzle(this, [this](const Tema&) {
        QFont f = font();
        f.setBold(isChecked());
        setFont(f);
        updateGeometry();
        update();
    });
}

QSize CubukDugmesi::sizeHint() const {
    const Tema t = Tema::of(this);
    const QFontMetrics fm(font());
    const int g = std::max(t.olcu(64), fm.horizontalAdvance(text()) + t.olcu(16));
    const int h = std::max(t.olcu(64), t.olcu(12 + 24 + 4 + 12) + fm.height());
    return {g, h};
}

QSize CubukDugmesi::minimumSizeHint() const {
    return {Tema::of(this).olcu(48), sizeHint().height()};
}

void CubukDugmesi::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        e->accept();
        if (isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void CubukDugmesi::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int simge = t.olcu(24);
    const int ust = t.olcu(12);
    const QRect simgeAlani((width() - simge) / 2, ust, simge, simge);
    if (isChecked() || isDown() || underMouse()) {
        const int g = std::min(width() - 4, simge + t.olcu(32));
        const int h = simge + t.olcu(8);
        const QRectF hap((width() - g) / 2.0, ust - t.olcu(4), g, h);
        QColor zemin = t.sema.birincilKap;
        if (!isChecked()) {
            zemin = t.sema.yuzeyUzeri;
            zemin.setAlphaF(isDown() ? 0.12 : 0.08);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(zemin);
        p.drawRoundedRect(hap, h / 2.0, h / 2.0);
    }
    const QColor renk = isChecked() ? t.sema.birincilKapUzeri : t.sema.yuzeyVaryantUzeri;
    kabukSimgesiCiz(p, simge_, QRectF(simgeAlani), renk);
    p.setPen(isChecked() ? t.sema.yuzeyUzeri : t.sema.yuzeyVaryantUzeri);
    p.setFont(font());
    const QFontMetrics fm(font());
    const QRect yaziAlani(2, simgeAlani.bottom() + t.olcu(4), width() - 4, fm.height());
    p.drawText(yaziAlani, Qt::AlignHCenter | Qt::AlignTop,
               fm.elidedText(text(), Qt::ElideRight, yaziAlani.width()));
    if (hasFocus()) {
        const qreal k = t.odakKalinligi;
        p.setPen(QPen(t.odakRengi, k));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(k / 2 + 1, k / 2 + 1, -k / 2 - 1, -k / 2 - 1), 8,
                          8);
    }
}

AltCubuk::AltCubuk(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("alt-cubuk"));
    setAccessibleName(QStringLiteral("Ana gezinme"));
    ErisimAyari erisim;
    erisim.rol = QAccessible::PageTabList;
    erisimAyarla(this, std::move(erisim));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 0, 4, 0);
    l->setSpacing(0);
    const int n = std::min<int>(4, ayar_.hedefler.size());
    for (int i = 0; i < n; ++i) {
        const KabukHedefi& h = ayar_.hedefler[i];
        auto* d = new CubukDugmesi(h.ikon, h.etiket, ayar_.secili == i);
        d->setObjectName(QStringLiteral("cubuk-") + h.id);
        connect(d, &QAbstractButton::clicked, this, korumali("alt çubuk", [this, d, i] {
                    d->setChecked(ayar_.secili == i);
                    // Kabuk seçince çubuğu yeniden kurabilir: iş önce kopyalanır.
                    const auto sec = ayar_.sec;
                    if (sec) sec(i);
                }));
        l->addWidget(d);
        dugmeler_ << d;
    }
    if (dahaCokVar()) {
        auto* d =
            new CubukDugmesi(KabukSimgesi::dahaCok, QStringLiteral("Daha çok"), ayar_.secili >= 4);
        d->setObjectName(QStringLiteral("cubuk-daha-cok"));
        connect(d, &QAbstractButton::clicked, this, korumali("alt çubuk", [this, d] {
                    d->setChecked(ayar_.secili >= 4);
                    korumaliBaslat("daha çok sayfası", dahaCokAc());
                }));
        l->addWidget(d);
        dugmeler_ << d;
    }
}

bool AltCubuk::dahaCokVar() const {
    return ayar_.hedefler.size() > 4 || !ayar_.baglantilar.isEmpty();
}

void AltCubuk::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.fillRect(rect(), t.sema.yuzeyKap);
    p.setPen(t.yuksekKontrast ? t.sema.cizgi : t.sema.cizgiVaryant);
    p.drawLine(rect().topLeft(), rect().topRight());
}

QWidget* AltCubuk::sayfaKur() {
    auto* sayfa = new QWidget;
    sayfa->setObjectName(QStringLiteral("daha-cok"));
    auto* kok = new QVBoxLayout(sayfa);
    kok->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = new KabukKaydirmasi;
    kok->addWidget(kaydirma);
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    kaydirma->setIcerik(icerik);

    const QList<int> hedefler = dahaCokHedefleri(ayar_.hedefler, ayar_.kisayolKimlikleri);
    for (int i : hedefler) {
        const KabukHedefi& h = ayar_.hedefler[i];
        KabukSatiri::Ayar a;
        a.ikon = h.ikon;
        a.etiket = h.etiket;
        a.secilebilir = true;
        a.secili = ayar_.secili == i;
        auto* satir = new KabukSatiri(std::move(a));
        satir->setObjectName(QStringLiteral("daha-cok-") + h.id);
        satir->setDokununca([satir, i] { Gezgin::kapat(satir, i); });
        l->addWidget(satir);
    }
    if (!ayar_.baglantilar.isEmpty()) {
        if (!hedefler.isEmpty()) l->addWidget(new KabukAyirici(17));
        WebBolumu::Ayar w;
        w.baglantilar = ayar_.baglantilar;
        w.servis = ayar_.servis;
        w.cevrimici = ayar_.cevrimici;
        w.genis = false;
        auto* web = new WebBolumu(std::move(w));
        // Bağlantı sayfa kapandıktan sonra açılır: sayfa onun kimliğiyle kapanır.
        for (KabukSatiri* s : web->satirlar()) {
            const QString id = s->objectName().mid(4);
            s->setDokununca([s, web, id] {
                if (web->cevrimici()) Gezgin::kapat(s, kWebSecimOnEki + id);
            });
        }
        l->addWidget(web);
    }
    l->addStretch(1);
    return sayfa;
}

QCoro::Task<> AltCubuk::dahaCokAc() {
    QPointer<AltCubuk> self(this);
    Gezgin* gezgin = Gezgin::of(this);
    if (!gezgin) co_return;
    KatmanAyari a;
    a.ad = QStringLiteral("daha-cok");
    a.etiket = QStringLiteral("Daha çok");
    auto bekleme = gezgin->altSayfa(sayfaKur(), a);
    const QVariant sonuc = co_await bekleme;
    if (!self) co_return;
    if (sonuc.typeId() == QMetaType::Int) {
        const auto sec = ayar_.sec;
        if (sec) sec(sonuc.toInt());
    } else if (sonuc.typeId() == QMetaType::QString &&
               sonuc.toString().startsWith(kWebSecimOnEki)) {
        const QString id = sonuc.toString().mid(kWebSecimOnEki.size());
        for (const WebBaglantisi& b : std::as_const(ayar_.baglantilar)) {
            if (b.id == id) {
                const auto ac = ayar_.baglantiAc;
                if (ac) ac(b);
                break;
            }
        }
    }
}

}  // namespace lorbek
