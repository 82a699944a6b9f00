/*
 * Supplies the windows, the service data and the accessibility checks that screen tests share. A
 * screen is shown either inside the navigator or as a root of its own, and the searches look
 * through whichever is current. The service data is built up in order: company data first, then
 * opening, pairing and downloading, and shared use last, because it reads values from the paired
 * database.
 */
#include "giris_destegi.h"

#include <QAccessible>
#include "ag/eslesme.h"

namespace lorbek::test {

EkranPenceresi::EkranPenceresi(const Tema& tema, QSize boyut)
    : gezgin_(std::make_unique<Gezgin>()) {
    temaUygula(gezgin_.get(), tema);
    gezgin_->resize(boyut);
}

// Both windows go before the pending events run, so leftovers are handled here and not in the next
// test.
EkranPenceresi::~EkranPenceresi() {
    kok_.reset();
    gezgin_.reset();
    olaylar();
}

void EkranPenceresi::goster(QWidget* ekran) {
    gezgin_->it(ekran);
    etkinlestir(gezgin_.get());
}

// Takes ownership of kok and deletes an earlier root. Theme and size are copied from the navigator
// so that both ways of showing a screen look alike.
void EkranPenceresi::kokGoster(QWidget* kok) {
    kok_.reset(kok);
    temaUygula(kok, Tema::of(gezgin_.get()));
    kok->resize(gezgin_->size());
    etkinlestir(kok);
}

QWidget* EkranPenceresi::pencere() const {
    return kok_ ? kok_.get() : gezgin_.get();
}

QString EkranPenceresi::mesaj(const QString& ad) const {
    auto* m = bul<CanliEtiket>(ad);
    return m ? m->text() : QString();
}

QList<QAbstractButton*> EkranPenceresi::dugmeler() const {
    QList<QAbstractButton*> l;
    // Widgets marked as removed can still be children for a while, so the mark is checked besides
    // visibility.
    for (auto* d : pencere()->findChildren<QAbstractButton*>())
        if (d->isVisibleTo(pencere()) && !d->property("lorbek_kaldirildi").toBool()) l << d;
    return l;
}

bool EkranPenceresi::metinVar(const QString& metin) const {
    // Looks at labels only and needs the full text; the caption of a button is not found.
    for (auto* l : pencere()->findChildren<QLabel*>())
        if (l->isVisibleTo(pencere()) && l->text() == metin) return true;
    return false;
}

KurulumluEkranOrtami::KurulumluEkranOrtami(const Tema& tema, QSize boyut) : pencere(tema, boyut) {
    temel.eslemeKoduEkle(kSekizRakamliKod, QStringLiteral("K7"));
}

KurulumluEkranOrtami::~KurulumluEkranOrtami() = default;

// Has to run before the data is downloaded. Company 7 and barcode 869 are the values that tests
// look up afterwards.
void KurulumluEkranOrtami::sirketHazirla() {
    firmalar.setFirmalar({firma(7)});
    SiraliJson veri = {
        {"company", {{"id", 7}, {"name", "Çağlayan Gıda"}, {"edition", "ticari"}}},
        {"items",
         {{{"id", 11},
           {"name", "Çay"},
           {"barcode", "869"},
           {"unit", "adet"},
           {"vat_rate", 0.2},
           {"price", "10.00"}}}},
        {"accounts",
         {{{"id", 1}, {"name", "Merkez kasa"}, {"type", "cash"}, {"currency_code", "TRY"}},
          {{"id", 2}, {"name", "Şube kasası"}, {"type", "cash"}},
          {{"id", 3}, {"name", "Banka"}, {"type", "bank"}, {"currency_code", "TRY"}}}},
        {"account_balances", {{{"id", 1}, {"balance", "150.00"}}}},
        {"categories", {{{"id", 4}, {"name", "Kırtasiye"}}}},
    };
    esitleme.setSayfalar({SiraliJson{{"data", veri}}});
}

void KurulumluEkranOrtami::eslenmisAc() {
    sirketHazirla();
    ac();
    bekle(kurulum->eslestir(servis.adres(), QStringLiteral("Kasa 1"), kSekizRakamliKod,
                            std::nullopt));
    // nullopt means that the download ended without an error.
    ASSERT_EQ(bekle(kurulum->firmaVerisiniIndir()), std::nullopt);
}

void KurulumluEkranOrtami::paylasimliYap() {
    kullanicilar.setHesapKullanicisi(
        {5, QStringLiteral("Ayşe Demir"), QStringLiteral("yonetici"), {{7, QStringLiteral("ab")}}});
    // Needs a paired installation, as after eslenmisAc().
    const auto oturum = kurulum->oturumYoneticisi();
    bekle(oturum->paylasimliYap(kPaylasimliPin));
    ASSERT_TRUE(kurulum->paylasimli());
    ASSERT_TRUE(oturum->acikKasa());
    const auto vt = kurulum->firmaVeritabani();
    esitleme.setKullaniciGerekli(true);
    esitleme.setImzaBilgisi(vt->meta(QStringLiteral("device_uuid")).value_or(QString()),
                            QStringLiteral("7"),
                            vt->meta(QStringLiteral("tenant_uuid")).value_or(QString()));
    // The key is read only after paylasimliYap() has run, since the user must have one by then.
    esitleme.kullaniciAnahtariEkle(5, kullanicilar.kullanici(5)->acikAnahtar);
}

void erisimDenetle(QWidget* kok) {
    int sayi = 0;
    for (auto* w : kok->findChildren<QWidget*>()) {
        const bool denetim = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
        if (!denetim || !w->isVisibleTo(kok) || w->property("lorbek_kaldirildi").toBool()) continue;
        ++sayi;
        auto* erisim = QAccessible::queryAccessibleInterface(w);
        EXPECT_TRUE(erisim && !erisim->text(QAccessible::Name).isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus)
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // A screen without any visible control would otherwise pass unchecked.
    EXPECT_GT(sayi, 0);
}

void erisimDenetle(const EkranPenceresi& pencere, const QString& yer) {
    olaylar();
    SCOPED_TRACE(yer.toStdString());
    erisimDenetle(pencere.pencere());
}

}  // namespace lorbek::test
