#include "ekranlar/ortak/form_akisi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>

#include "altyapi/koruma.h"
#include "arayuz/odak.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/secenek.h"

namespace lorbek {

namespace {

// Formun kabı ve Enter'ı kendi işleyen alanlar bu özelliklerle işaretlidir.
constexpr const char* kFormKabi = "lorbekFormKabi";
constexpr const char* kKendiEnteri = "lorbekKendiEnteri";

bool enterTusu(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Enter'ın kaydettiği alanlar: metin alanı, açılır kutu, seçim çipi, onay kutusu. Öteki düğmeler
// ("Dosya seç", "Yeni cari", "Cariyi değiştir") formu kaydetmez.
bool formAlani(QWidget* w) {
    if (qobject_cast<Secenek*>(w) || qobject_cast<QCheckBox*>(w)) return true;
    if (qobject_cast<QAbstractButton*>(w)) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
}

// Sonraki alan aranırken yalnız değer yazılan ya da seçilen alanlar (çip ve onay kutusu boş
// olmaz).
bool degerAlani(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    return qobject_cast<QComboBox*>(w) != nullptr;
}

bool bosAlan(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().trimmed().isEmpty();
    if (auto* k = qobject_cast<QComboBox*>(w)) return k->currentIndex() < 0;
    return false;
}

bool kendiEnteri(QWidget* w, const QWidget* kap) {
    for (; w && w != kap; w = w->parentWidget()) {
        if (w->property(kKendiEnteri).toBool()) return true;
    }
    return false;
}

QWidget* formKabi(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->property(kFormKabi).toBool()) return w;
    }
    return nullptr;
}

// Kabın içinde şimdi odak alabilen widget'lar, odak zinciri (Tab) sırasıyla.
QList<QWidget*> odakSirasi(QWidget* kap) {
    QList<QWidget*> sira;
    QWidget* w = kap->nextInFocusChain();
    for (int sinir = 0; w && w != kap && sinir < 100000; ++sinir, w = w->nextInFocusChain()) {
        if (kap->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            sira.append(w);
    }
    return sira;
}

// Kabın alanlarından gelen (alanın kullanmadığı) Enter'ı kaydetmeye çevirir. Alanın kendisi
// Enter'ı işleyip kabul ettiyse (cari satırı, aramadan seçim) buraya gelmez.
class EnterKaydeder : public QObject {
  public:
    EnterKaydeder(QWidget* kap, std::function<void()> kaydet)
        : QObject(kap), kap_(kap), kaydet_(std::move(kaydet)) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != kap_ || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!enterTusu(k)) return false;
        QWidget* odak = kap_->window()->focusWidget();
        if (!odak || !kap_->isAncestorOf(odak) || !formAlani(odak) || kendiEnteri(odak, kap_))
            return false;
        k->accept();
        // Basılı tutulan Enter bir kez çalışır.
        if (k->isAutoRepeat()) return true;
        // Seçilmemiş çipte Enter onu seçer (kullanıcı o seçeneği istiyor); seçilide kaydeder.
        if (auto* c = qobject_cast<Secenek*>(odak); c && !c->secili()) {
            c->click();
            return true;
        }
        koru("Enter ile kaydet", [this] { kaydet_(); });
        return true;
    }

  private:
    QWidget* kap_;
    std::function<void()> kaydet_;
};

void sekmeSirasinaEkle(QLayout* duzen, QList<QWidget*>& sira) {
    for (int i = 0; i < duzen->count(); ++i) {
        QLayoutItem* o = duzen->itemAt(i);
        if (QWidget* w = o->widget()) {
            if (w->focusPolicy() & Qt::TabFocus) sira << w;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                // Açılır liste kutusunun listesi gibi ayrı pencereler Tab sırasına girmez
                // (başka penceredeki denetimle sıra kurulamaz, bütün sıra düşer).
                if ((c->focusPolicy() & Qt::TabFocus) && c->window() == w->window()) sira << c;
            }
        } else if (QLayout* l = o->layout()) {
            sekmeSirasinaEkle(l, sira);
        }
    }
}

}  // namespace

void sekmeSirasiYerlesimle(QLayout* duzen) {
    QList<QWidget*> sira;
    sekmeSirasinaEkle(duzen, sira);
    for (qsizetype i = 1; i < sira.size(); ++i) QWidget::setTabOrder(sira[i - 1], sira[i]);
}

void enterleKaydet(QWidget* kap, std::function<void()> kaydet) {
    kap->setProperty(kFormKabi, true);
    kap->installEventFilter(new EnterKaydeder(kap, std::move(kaydet)));
}

void enteriKendiIsler(QWidget* alan) {
    alan->setProperty(kKendiEnteri, true);
}

bool sonrakiBosAlanaGec(QWidget* alan) {
    QWidget* kap = formKabi(alan);
    if (!kap) return false;
    const QList<QWidget*> sira = odakSirasi(kap);
    qsizetype son = -1;
    for (qsizetype i = 0; i < sira.size(); ++i) {
        if (sira[i] == alan || alan->isAncestorOf(sira[i])) son = i;
    }
    QWidget* ilk = nullptr;
    QWidget* hedef = nullptr;
    for (qsizetype i = son + 1; i < sira.size() && !hedef; ++i) {
        QWidget* w = sira[i];
        if (alan->isAncestorOf(w) || !degerAlani(w)) continue;
        if (!ilk) ilk = w;
        if (bosAlan(w)) hedef = w;
    }
    if (!hedef) hedef = ilk;
    if (!hedef) return false;
    if (auto* e = qobject_cast<QLineEdit*>(hedef)) {
        enterIleGec(e);
    } else {
        hedef->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

QString FormAkisi::alanAnahtari(RetAlani alan) {
    switch (alan) {
        case RetAlani::tutar:
            return QStringLiteral("tutar");
        case RetAlani::aciklama:
            return QStringLiteral("aciklama");
        case RetAlani::kategori:
            return QStringLiteral("kategori");
        case RetAlani::hesap:
            return QStringLiteral("hesap");
        case RetAlani::cari:
            return QStringLiteral("cari");
        case RetAlani::ad:
            return QStringLiteral("ad");
        case RetAlani::telefon:
            return QStringLiteral("telefon");
        case RetAlani::vkn:
            return QStringLiteral("vkn");
        case RetAlani::gerekce:
            return QStringLiteral("gerekce");
    }
    return {};
}

bool FormAkisi::reddiAlanaKoy(const YazmaSonucu& sonuc) {
    if (sonuc.ok || !sonuc.alan || !sonuc.mesaj) return false;
    const QString alan = alanAnahtari(*sonuc.alan);
    if (!denetimler_.contains(alan)) return false;
    ileti(alan, *sonuc.mesaj);
    return true;
}

FormAkisi::FormAkisi(QWidget* ekran, Gozlenebilir* durum, std::function<Degerler()> degerler)
    : Gozlenebilir(durum), ekran_(ekran), degerler_(std::move(degerler)) {
    // Doğrudan bağlantı: durumun bildirdiği turda, ekran yeniden kurulmadan önce.
    connect(durum, &Gozlenebilir::degisti, this, korumali("form akışı", [this] { yenile(); }));
}

void FormAkisi::kaydedildi(const QString& onay) {
    onay_ = onay;
    kayitSonrasi_ = degerler_();
    iletiler_.clear();
    bildir();
}

void FormAkisi::onayiKaldir() {
    if (!onay_) return;
    onay_.reset();
    bildir();
}

void FormAkisi::ileti(const QString& alan, const QString& metin) {
    // Bir seferde tek ileti: kullanıcının gittiği alanınki (öbürü ekranın başka yerinde kalmaz;
    // sonraki kaydetme onu yeniden söyler).
    iletiler_.clear();
    iletiler_.insert(alan, {metin, degerler_().value(alan)});
    onay_.reset();
    bildir();
    duyur(ekran_.data(), metin);
    alanaGit(alan);
}

void FormAkisi::alanBagla(const QString& alan, QWidget* denetim, QWidget* kutu) {
    QPointer<QWidget> d(denetim);
    QPointer<QWidget> k(kutu);
    alanBagla(
        alan, [d] { return d.data(); }, [k] { return k.data(); });
}

void FormAkisi::alanBagla(const QString& alan, std::function<QWidget*()> denetim,
                          std::function<QWidget*()> kutu) {
    denetimler_.insert(alan, {std::move(denetim), std::move(kutu)});
}

void FormAkisi::alanaGit(const QString& alan) const {
    const auto it = denetimler_.find(alan);
    if (it == denetimler_.end() || !it->denetim) return;
    QWidget* d = it->denetim();
    if (!d) return;
    lorbek::alanaGit(d, it->kutu ? it->kutu() : nullptr);
}

std::optional<QString> FormAkisi::iletisi(const QString& alan) const {
    const auto it = iletiler_.find(alan);
    if (it == iletiler_.end()) return std::nullopt;
    return it->metin;
}

void FormAkisi::iletileriTemizle() {
    if (iletiler_.isEmpty()) return;
    iletiler_.clear();
    bildir();
}

void FormAkisi::yenile() {
    if (iletiler_.isEmpty() && !onay_) return;
    const Degerler simdi = degerler_();
    bool degisti = false;
    // İleti, konduğundan beri değişip dolan alanın: elle yazılan, seçilen ya da taslağın
    // doldurduğu değer.
    for (auto it = iletiler_.begin(); it != iletiler_.end();) {
        const QString d = simdi.value(it.key());
        if (d != it->deger && !d.trimmed().isEmpty()) {
            it = iletiler_.erase(it);
            degisti = true;
        } else {
            ++it;
        }
    }
    // Kayıttan sonra herhangi bir değer değişti: onay kalkar, form yeniden kaydeder.
    if (onay_ && simdi != kayitSonrasi_) {
        onay_.reset();
        degisti = true;
    }
    if (degisti) bildir();
}

}  // namespace lorbek
