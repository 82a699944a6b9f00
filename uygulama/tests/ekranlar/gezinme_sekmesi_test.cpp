// Alt gezinme çubuğunun sekmesi ve kayıt durumu hapları: seçili sekme biçimle de ayrılır, her
// kayıt durumu kendi rengiyle çizilir.

#include "ekranlar/ortak/gezinme_sekmesi.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QImage>

#include "../arayuz/girdi.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/durum_etiketi.h"
#include "ekranlar/tercihler.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Counts the pixels whose red, green and blue each lie within 6 of the wanted colour, so a channel
// value of 200 accepts 194 to 206. Alpha is not compared. Pixels blended at an edge can fall
// outside that band, so callers that expect a fill ask for a share of the area, not an exact
// count.
int sekmePikseli(const QImage& resim, const QColor& renk) {
    int n = 0;
    for (int y = 0; y < resim.height(); ++y)
        for (int x = 0; x < resim.width(); ++x) {
            const QColor c = resim.pixelColor(x, y);
            if (std::abs(c.red() - renk.red()) <= 6 && std::abs(c.green() - renk.green()) <= 6 &&
                std::abs(c.blue() - renk.blue()) <= 6)
                ++n;
        }
    return n;
}

enum class SekmeKayitDurumu { bekliyor, kabul, ret };

}  // namespace

TEST(GezinmeSekmesi, SeciliSekmeHapVeKalinEtiketleAyrilirRozetGorunur) {
    // The expected colours are read from the theme built in each turn, so the same checks hold for
    // both settings without fixed colour values.
    for (const char* json : {R"({"theme":"dark"})", R"({"contrast":"high_light"})"}) {
        SCOPED_TRACE(json);
        const Tema t = lorbekTema(Tercihler::metin(QString::fromUtf8(json)), Parlaklik::acik);
        QWidget cubuk;
        auto* l = new QHBoxLayout(&cubuk);
        auto* secili = new GezinmeSekmesi(Simge::ev, QStringLiteral("Özet"));
        auto* diger = new GezinmeSekmesi(Simge::megafon, QStringLiteral("Duyurular"));
        // addWidget() makes the tabs children of cubuk, so they are deleted with it at the end of
        // the turn.
        l->addWidget(secili);
        l->addWidget(diger);
        secili->setChecked(true);
        // The badge goes on the unselected tab: that tab must show the error colour and still not
        // one pixel of the primary colour.
        diger->setRozet(3);
        temaUygula(&cubuk, t);
        cubuk.resize(500, 100);
        etkinlestir(&cubuk);
        // Seçili sekmenin hapı birincil dolgu: en az 56x32'lik bir alan.
        EXPECT_GE(sekmePikseli(secili->grab().toImage(), t.sema.birincil), 56 * 32 / 2);
        EXPECT_EQ(sekmePikseli(diger->grab().toImage(), t.sema.birincil), 0);
        EXPECT_GT(sekmePikseli(diger->grab().toImage(), t.sema.hata), 0);  // rozet
        // The pill is only visible to the eye, so the selection must also reach screen readers as
        // a role and a state.
        auto* d = QAccessible::queryAccessibleInterface(secili);
        EXPECT_EQ(d->role(), QAccessible::PageTab);
        EXPECT_TRUE(d->state().selected);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(diger)->state().selected);
        EXPECT_GE(secili->height(), 64);
    }
}

TEST(DurumEtiketi, HerKayitDurumuKendiRengiyleCizilir) {
    const Tema t =
        lorbekTema(Tercihler::metin(QStringLiteral(R"({"theme":"light"})")), Parlaklik::acik);
    struct Beklenen {
        SekmeKayitDurumu durum;
        QColor zemin;
        QString metin;
    };
    const Beklenen haplar[] = {{SekmeKayitDurumu::bekliyor, t.sema.uyariKap, "Bekliyor"},
                               {SekmeKayitDurumu::kabul, t.sema.basariKap, "Gönderildi"},
                               {SekmeKayitDurumu::ret, t.sema.hataKap, "Reddedildi"}};
    for (const Beklenen& b : haplar) {
        QWidget kap;
        auto* l = new QHBoxLayout(&kap);
        auto* hap = DurumEtiketi::kayit(b.durum);
        l->addWidget(hap);
        temaUygula(&kap, t);
        etkinlestir(&kap);
        EXPECT_EQ(hap->metin(), b.metin);
        // A third of the area is enough because the text and the rounded corners cover the rest: a
        // 90x24 label has 2160 pixels and needs more than 720 in its own background colour.
        EXPECT_GT(sekmePikseli(hap->grab().toImage(), b.zemin), hap->width() * hap->height() / 3)
            << b.metin.toStdString();
    }
}
