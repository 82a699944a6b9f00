/*
 * Prepares a company whose data has already been downloaded, hosts a screen in a window above it,
 * and lets tests inspect the result. Construction scripts the sync endpoint, opens the setup and
 * runs the real download call, so tests start from data that arrived through sync rather than from
 * inserted rows. The window borrows the same setup, and screens are added to it before it is
 * shown. The free functions then look widgets up by object name and read what a user would see.
 */
#include "sirket_ortami_destegi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "../kurulum/kurulum_destegi.h"
#include "arayuz/ekran.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "olay_denetimi.h"

namespace lorbek::test {

struct SirketOrtami::Ic {
    KurulumOrtami o;
};

// The pairing record, company list and sync pages must be in place before the setup is opened and
// the download starts, since the download reads from them. A failed download is reported with
// EXPECT, so construction still completes and the test body runs.
SirketOrtami::SirketOrtami(qint64 sirketId, const QString& paket, QList<SiraliJson> sayfalar)
    : d_(std::make_unique<Ic>()) {
    KurulumOrtami& o = d_->o;
    o.eslenmisKayit({sirketId}, sirketId);
    o.firmalar.setFirmalar({firma(sirketId, paket)});
    o.esitleme.setOlayDenetleyici(olayDenetle);
    o.esitleme.setSayfalar(std::move(sayfalar));
    o.ac();
    const auto hata = bekle(o.kurulum->firmaVerisiniIndir());
    EXPECT_EQ(hata, std::nullopt);
    o.islerBitsin();
}

// Defaulted here because unique_ptr can destroy Ic only where its type is complete.
SirketOrtami::~SirketOrtami() = default;

const std::shared_ptr<KesintiKurulumu>& SirketOrtami::kurulum() const {
    return d_->o.kurulum;
}

Veritabani& SirketOrtami::vt() const {
    return *d_->o.kurulum->firmaVeritabani();
}

Saat SirketOrtami::saat() const {
    return d_->o.zaman->saat();
}

SanalZaman& SirketOrtami::zaman() const {
    return *d_->o.zaman;
}

EsitlemeUclari& SirketOrtami::esitleme() const {
    return d_->o.esitleme;
}

void SirketOrtami::metaYaz(const QString& anahtar, const std::optional<QString>& deger) {
    vt().metaYaz(anahtar, deger);
}

void SirketOrtami::sql(const QString& ifade) {
    vt().db().calistir(ifade);
}

void SirketOrtami::islerBitsin() {
    d_->o.islerBitsin();
}

QList<SiraliJson> SirketOrtami::gonderilenler(const QString& tur) const {
    QList<SiraliJson> l;
    for (const auto& olay : d_->o.esitleme.olaylar()) {
        // An envelope without a kind compares as an empty string, so it is skipped for any real
        // event type.
        if (olay.zarf.value("kind", "") == utf8(tur)) l << olay.zarf["payload"];
    }
    return l;
}

void SirketOrtami::yazmayiBoz() {
    // The trigger aborts each insert into giden, while reads and writes to other tables keep
    // working. It stays in the database, so a second call would fail because the name exists.
    vt().db().calistir(
        QStringLiteral("CREATE TRIGGER giden_bozuk BEFORE INSERT ON giden BEGIN "
                       "SELECT RAISE(ABORT, 'disk dolu'); END"));
}

qint64 SirketOrtami::satirSayisi(const QString& tablo) const {
    return sayi(vt().db(), QStringLiteral("SELECT count(*) FROM ") + tablo, {});
}

QStringList SirketOrtami::ekDosyalari() const {
    return QDir(d_->o.kurulum->ekDeposu()->klasor()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

SirketPenceresi::SirketPenceresi(SirketOrtami& ortam, const Tema& tema, QSize boyut)
    : pencere_(std::make_unique<QWidget>()) {
    pencere_->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(pencere_.get());
    l->setContentsMargins(0, 0, 0, 0);
    KurulumKapsami::koy(pencere_.get(), {ortam.kurulum(), {}, nullptr, nullptr});
    temaUygula(pencere_.get(), tema);
    pencere_->resize(boyut);
}

SirketPenceresi::~SirketPenceresi() {
    // The window goes first, so events queued by its teardown are handled here and don't leak into
    // the next test.
    pencere_.reset();
    olaylar();
}

void SirketPenceresi::ekle(QWidget* ekran) {
    pencere_->layout()->addWidget(ekran);
}

void SirketPenceresi::goster() {
    etkinlestir(pencere_.get());
    olaylar();
}

QWidget* bul(const QWidget* kok, const QString& ad) {
    for (QWidget* w : kok->findChildren<QWidget*>(ad)) {
        if (takiliMi(w)) return w;
    }
    return nullptr;
}

bool gorunur(const QWidget* kok, const QString& ad) {
    QWidget* w = bul(kok, ad);
    // isVisibleTo ignores whether the window itself is shown; a widget counts as hidden only if it
    // or a parent below the window is.
    return w && w->isVisibleTo(kok->window());
}

// An empty result can mean missing, hidden, textless or neither a label nor a button.
QString metni(const QWidget* kok, const QString& ad) {
    if (!gorunur(kok, ad)) return {};
    QWidget* w = bul(kok, ad);
    // Görünen metin: rakamı bölünmez tutan görünmez birleştirici (U+2060) sayılmaz.
    if (auto* e = qobject_cast<QLabel*>(w)) return e->text().remove(QChar(0x2060));
    if (auto* d = qobject_cast<QAbstractButton*>(w)) return d->text();
    return {};
}

void denetimlerErisilebilir(const QWidget* kok, const QString& yer) {
    olaylar();
    SCOPED_TRACE(yer.toStdString());
    int sayi = 0;
    for (QWidget* w : kok->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(kok->window()) || !takiliMi(w)) continue;
        // Kaydırma alanları odağı içlerindeki ilk denetime verir; kendileri denetim sayılmaz.
        if (qobject_cast<QAbstractScrollArea*>(w) || w->focusProxy()) continue;
        // A button, line edit or combo box counts even with NoFocus, so the Tab check below can
        // catch it. Other widgets count only when their policy is exactly StrongFocus.
        const bool denetim = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || w->focusPolicy() == Qt::StrongFocus;
        if (!denetim) continue;
        ++sayi;
        const std::string ad =
            std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
        auto* erisim = QAccessible::queryAccessibleInterface(w);
        EXPECT_TRUE(erisim && !erisim->text(QAccessible::Name).trimmed().isEmpty()) << ad;
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << ad;
    }
    // Without this, a screen with no controls would pass unchecked.
    EXPECT_GT(sayi, 0);
}

}  // namespace lorbek::test
