// Aidat ekranlarının galerisi: bölümler (kartlar ve tablo), bölüm ayrıntısı, tahsilat formu ve
// makbuz sonucu; dört temada, yüzde 100 ve 200 yazıyla, 1366x768 ve 1024x600 pencerede.
// Görüntüler derleme klasöründe galeri/ altına yazılır. Sıkışan denetim testi düşürür.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>

#include "../../arayuz/girdi.h"
#include "../../ses/duyuru_kaydi.h"
#include "../../yazdirma/yazici_sunucusu.h"
#include "../galeri_destegi.h"
#include "../sirket_ortami_destegi.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/aidat/bolumler_ekrani.h"
#include "ekranlar/aidat/makbuz_sonucu.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "gorev_bekle.h"
#include "ornek_goruntuler.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Two sizes and two scales give four pictures per theme for each screen name.
const std::vector<QSize> kAidatPencereleri = {{1366, 768}, {1024, 600}};
const std::vector<int> kAidatOlcekleri = {100, 200};

// Her temada, ölçekte ve pencerede ekranı kurar, hazırlar ve görüntüsünü yazar.
template <class Kur>
void aidatGalerisi(SirketOrtami& sirket, const QString& ad, Kur kur) {
    const QString klasor = galeriKlasoru();
    for (const auto& t : kTemalar) {
        for (int olcek : kAidatOlcekleri) {
            for (const QSize boyut : kAidatPencereleri) {
                // The two-argument arg() fills %1 and %2 together, and the later calls fill the
                // lowest marker left. A typical result is aidat-makbuz-acik-200-1366x768, which
                // serves as both file name and trace text.
                const QString durum = QStringLiteral("%1-%2-%3-%4x%5")
                                          .arg(ad, t.ad)
                                          .arg(olcek)
                                          .arg(boyut.width())
                                          .arg(boyut.height());
                SCOPED_TRACE(durum.toStdString());
                EkranPenceresi p(sirket, temasi(t, olcek), boyut);
                kur(p);
                p.goster();
                // Layouts settle while events are processed; measuring controls earlier would use
                // sizes that are not final.
                olaylar();
                for (auto* w : p.pencere()->findChildren<QWidget*>()) {
                    const bool denetim = qobject_cast<QAbstractButton*>(w) ||
                                         qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
                    // Metin alanının kendi iç düğmeleri (temizle, simge) sayılmaz.
                    const bool ic = qobject_cast<QLineEdit*>(w->parentWidget()) != nullptr;
                    // isVisibleTo() asks whether a control would show along with its window, so
                    // controls scrolled out of view are still checked and hidden ones are skipped.
                    if (!denetim || ic || !w->isVisibleTo(p.pencere())) continue;
                    sikismamali(w);
                }
                ASSERT_TRUE(p.pencere()->grab().toImage().save(
                    QStringLiteral("%1/%2.png").arg(klasor, durum)));
                // Bütün sayfa (kaydırılmadan görünmeyenler de): geniş pencerede, yüzde 200
                // yazıyla, açık ve yüksek karşıtlıklı koyu temada.
                if (boyut.width() > 1100 && olcek == 200 &&
                    (t.ad == u"acik" || t.ad == u"yuksek-koyu")) {
                    // Only the 1366 wide window passes the 1100 limit. The resize comes after the
                    // squeeze check and the normal picture, so neither is affected by the taller
                    // window.
                    p.pencere()->resize(boyut.width(), 1800);
                    olaylar();
                    ASSERT_TRUE(p.pencere()->grab().toImage().save(
                        QStringLiteral("%1/%2-tam.png").arg(klasor, durum)));
                }
            }
        }
    }
}

}  // namespace

TEST(AidatGalerisi, BolumlerAyrintiTahsilatVeMakbuz) {
    SirketOrtami sirket(7, QStringLiteral("apartman"), {apartmanGoruntusu()});
    DuyuruKaydi duyurular;
    // Stores the chosen form for three lists in the company's settings, so it has to run before
    // the screens meant to show that form are built.
    auto gorunum = [&](bool tablo) {
        for (const char* a : {"bolumler", "borc-durumu", "bolum-borclari"}) {
            sirket.metaYaz(ListeGorunumu::anahtar(QLatin1String(a)),
                           tablo ? QStringLiteral("tablo") : QStringLiteral("kart"));
        }
    };
    gorunum(false);
    aidatGalerisi(sirket, QStringLiteral("aidat-bolumler-kart"),
                  [&](EkranPenceresi& p) { p.ekle(new BolumlerEkrani(nullptr, sirket.saat())); });
    aidatGalerisi(sirket, QStringLiteral("aidat-borc-durumu-kart"), [&](EkranPenceresi& p) {
        auto* e = new BolumlerEkrani(nullptr, sirket.saat());
        e->durum()->setBorcDurumunda(true);
        p.ekle(e);
    });
    gorunum(true);
    aidatGalerisi(sirket, QStringLiteral("aidat-bolumler-tablo"),
                  [&](EkranPenceresi& p) { p.ekle(new BolumlerEkrani(nullptr, sirket.saat())); });
    aidatGalerisi(sirket, QStringLiteral("aidat-bolum-ayrinti"), [&](EkranPenceresi& p) {
        auto* e = new BolumlerEkrani(nullptr, sirket.saat());
        p.ekle(e);
        e->sec(1);
    });
    aidatGalerisi(sirket, QStringLiteral("aidat-tahsilat-formu"), [&](EkranPenceresi& p) {
        // Unit, payer and amount are filled in but nothing is saved, so the picture shows the form
        // and not the receipt.
        auto* e = new AidatTahsilatEkrani(5, nullptr, sirket.saat());
        p.ekle(e);
        e->sakinSec(16);
        e->durum()->setTutar(QStringLiteral("2.100,00"));
    });
    aidatGalerisi(sirket, QStringLiteral("aidat-tahsilat-arama"), [&](EkranPenceresi& p) {
        p.ekle(new AidatTahsilatEkrani(std::nullopt, nullptr, sirket.saat()));
    });
    // Makbuz sonucu: yazıcı ayarlı, otomatik yazdırma kapalı (düğme görünür).
    sirket.metaYaz(QStringLiteral("yazici_turu"), QStringLiteral("ag"));
    // The port is a closed one on the local machine, so a print attempt fails without needing a
    // printer. The error gallery below depends on that.
    sirket.metaYaz(QStringLiteral("yazici_adres"),
                   QStringLiteral("127.0.0.1:%1").arg(kapaliKapi()));
    aidatGalerisi(sirket, QStringLiteral("aidat-makbuz"), [&](EkranPenceresi& p) {
        auto* e = new AidatTahsilatEkrani(3, nullptr, sirket.saat());
        p.ekle(e);
        e->sakinSec(15);
        e->durum()->setTutar(QStringLiteral("350,00"));
        // The save is awaited before the window is shown; otherwise the picture could still show
        // the form. Each combination saves another payment to the same company.
        gorevBekle(e->durum()->kaydet());
        EXPECT_TRUE(e->durum()->sonuc());
    });
    // Yazıcıya ulaşılamadı: hata satırı ve "Yeniden dene".
    aidatGalerisi(sirket, QStringLiteral("aidat-makbuz-hata"), [&](EkranPenceresi& p) {
        auto* e = new AidatTahsilatEkrani(3, nullptr, sirket.saat());
        p.ekle(e);
        e->sakinSec(15);
        e->durum()->setTutar(QStringLiteral("350,00"));
        gorevBekle(e->durum()->kaydet());
        // Events are not drained inside kur, so the screen is refreshed by hand to have the
        // receipt widget in place before it is searched for.
        e->yenile();
        auto* makbuz = e->findChild<MakbuzSonucu*>();
        // Leaves only this lambda on failure; the gallery would still go on to show the window and
        // save its picture.
        ASSERT_NE(makbuz, nullptr);
        // Waiting for the print attempt to end lets its failure appear in the picture.
        gorevBekle(makbuz->yazdir());
    });
}
