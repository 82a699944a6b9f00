// Cari seçici ve hızlı cari formu galeride: seçicinin sonuçları (bekleyen cari ve bakiyeyle),
// adayları, bulunamadı ve seçili halleri; formun boş ve reddedilmiş hali ve sesli taslak şeridi.
// Dört temada, yüzde 100, 150 ve 200 yazıda, 1366x768 ve 1024x600 pencerelerde; görüntüler derleme
// klasöründe galeri/ altına yazılır. Pencereden taşan ya da sıkışan denetim testi düşürür.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "../../arayuz/girdi.h"
#include "../galeri_destegi.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "cari_destegi.h"
#include "ekranlar/cari/cari_secici.h"
#include "ekranlar/cari/hizli_cari_formu.h"
#include "ekranlar/ortak/form_govdesi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Two window sizes and three text scales give six images per scene and theme.
const std::vector<QSize> kCariPencereleri = {{1366, 768}, {1024, 600}};
const std::vector<int> kCariOlcekleri = {100, 150, 200};

// The result serves as both file name and trace text, for example
// "hizli-cari-<theme>-150-1024x600". It must differ for each combination, or a later image would
// overwrite an earlier one.
QString cariDurumAdi(const QString& sahne, const TemaSecimi& t, int olcek, QSize boyut) {
    return QStringLiteral("%1-%2-%3-%4x%5")
        .arg(sahne, t.ad)
        .arg(olcek)
        .arg(boyut.width())
        .arg(boyut.height());
}

// Görünen denetimler sıkışmamış, adlı ve sayfa pencereden geniş değil.
void cariDenetimleriDuzgun(QWidget* kok, QScrollArea* kaydirma = nullptr) {
    // A maximum of 0 means there is nothing to scroll sideways, so the content fits the width.
    // Callers without a scroll area skip this check.
    if (kaydirma) {
        EXPECT_EQ(kaydirma->horizontalScrollBar()->maximum(), 0);
    }
    for (auto* w : kok->findChildren<QWidget*>()) {
        const bool denetim = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
        // Other widget kinds, detached controls and hidden ones are passed over; the picker keeps
        // controls for states that are not on show.
        if (!denetim || !takiliMi(w) || !w->isVisibleTo(kok)) continue;
        sikismamali(w);
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    }
}

}  // namespace

TEST(CariGalerisi, SeciciVeHizliCariFormu) {
    const QString klasor = galeriKlasoru();
    CariOrtami o;
    // The pending contact's name starts with "Market", so the "market" search below lists it. Its
    // length and Turkish letters also put the row layout under strain.
    o.bekleyenCariler(1, QStringLiteral("Market Şükrü Çağlayan İğdır Gıda"));
    QScrollArea* kaydirma = new QScrollArea;
    // The content follows the viewport width, so a horizontal range appears just when its minimum
    // width is too large, which is what the check looks for.
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto* icerik = new QWidget;
    icerik->setProperty("sayfa", true);
    auto* il = new QVBoxLayout(icerik);
    CariSecici::Ayar a;
    a.baslik = QStringLiteral("Cari (isteğe bağlı)");
    // Contact 1 has a balance and contact 2 has none, so both row shapes appear among the
    // candidates.
    a.adaylar = {o.cari(1), o.cari(2)};
    auto* secici = new CariSecici(a);
    auto* form = new QWidget;
    auto* fl = new QVBoxLayout(form);
    fl->setContentsMargins(0, 16, 0, 16);
    fl->addWidget(secici);
    fl->addStretch(1);
    il->addWidget(new FormGovdesi(form));
    kaydirma->setWidget(icerik);
    o.sayfa()->layout()->setContentsMargins(0, 0, 0, 0);
    o.sayfa()->layout()->addWidget(kaydirma);

    struct Sahne {
        QString ad;
        std::function<void()> kur;
    };
    // Each kur is run again for every theme, scale and size, so it must reach its scene from
    // whatever state the previous round left.
    const std::vector<Sahne> sahneler = {
        {"cari-secici-adaylar", [&] { secici->durum()->sec(std::nullopt); }},
        {"cari-secici-sonuclar", [&] { secici->durum()->ara(QStringLiteral("market")); }},
        {"cari-secici-bulunamadi", [&] { secici->durum()->ara(QStringLiteral("zzz")); }},
        {"cari-secici-secili", [&] { secici->durum()->sec(CariSecimi::ozet(o.cari(1))); }},
    };
    for (const Sahne& s : sahneler) {
        for (const auto& t : kTemalar) {
            for (int olcek : kCariOlcekleri) {
                for (const QSize boyut : kCariPencereleri) {
                    const QString ad = cariDurumAdi(s.ad, t, olcek, boyut);
                    SCOPED_TRACE(ad.toStdString());
                    temaUygula(o.gezgin(), temasi(t, olcek));
                    o.gezgin()->resize(boyut);
                    s.kur();
                    // Theme, size and scene changes need the event loop to settle before the
                    // controls are measured and the window is grabbed.
                    olaylar();
                    cariDenetimleriDuzgun(secici, kaydirma);
                    ASSERT_TRUE(o.gezgin()->grab().toImage().save(
                        QStringLiteral("%1/%2.png").arg(klasor, ad)));
                }
            }
        }
    }

    // Hızlı cari formu: taslaksız (reddedilmiş) ve sesli taslakla.
    for (const bool sesli : {false, true}) {
        // Stays null in the first round, which opens the plain form; the second round fills it and
        // gets the voice strip.
        std::shared_ptr<const HizliCariTaslagi> taslak;
        if (sesli) {
            auto t = std::make_shared<HizliCariTaslagi>();
            t->duyulanMetin = QStringLiteral("yeni cari Şükrü Çağlayan");
            t->ad = QStringLiteral("Şükrü Çağlayan");
            taslak = t;
        }
        TaslakAyari ta;
        ta.seslendirici = [s = o.ses()](const QWidget*) { return s; };
        // The task is held but not awaited, because the form stays open until the end of this
        // round and waiting here would not return.
        auto acilis = hizliCariFormuAc(o.sayfa(), taslak, ta);
        olaylar();
        auto* f = qobject_cast<HizliCariFormu*>(o.gezgin()->ust()->icerik());
        ASSERT_NE(f, nullptr);
        if (!sesli) {
            f->findChild<QLineEdit*>(QStringLiteral("cari-ad"))
                ->setText(QStringLiteral("İğdır Gıda"));
            // Nine digits fit neither a VKN (10) nor a TCKN (11), so the text matches the error
            // shown next. That error is set directly on the state, without trying to save.
            f->findChild<QLineEdit*>(QStringLiteral("cari-vkn"))
                ->setText(QStringLiteral("123456789"));
            f->durum()->hata(HizliCariFormuDurumu::kKimlikGecersiz);
        }
        // Moves virtual time on so that the spoken summary is over before the images are taken.
        o.zamanIlerlet(5);
        for (const auto& t : kTemalar) {
            for (int olcek : kCariOlcekleri) {
                for (const QSize boyut : kCariPencereleri) {
                    const QString ad = cariDurumAdi(
                        sesli ? QStringLiteral("hizli-cari-sesli") : QStringLiteral("hizli-cari"),
                        t, olcek, boyut);
                    SCOPED_TRACE(ad.toStdString());
                    temaUygula(o.gezgin(), temasi(t, olcek));
                    o.gezgin()->resize(boyut);
                    olaylar();
                    cariDenetimleriDuzgun(f);
                    ASSERT_TRUE(o.gezgin()->grab().toImage().save(
                        QStringLiteral("%1/%2.png").arg(klasor, ad)));
                }
            }
        }
        // The form must be gone before the next round, which takes whatever is on top of the
        // Gezgin as its own form.
        Gezgin::kapat(f);
        olaylar();
    }
}
