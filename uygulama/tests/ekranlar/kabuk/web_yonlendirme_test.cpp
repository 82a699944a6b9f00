// Web paneline yönlendirme ekranı: başlık, düğme, açmanın iletileri.

#include <gtest/gtest.h>

#include <QLabel>

#include "../../arayuz/girdi.h"
#include "arayuz/canli_etiket.h"
#include "ekranlar/kabuk/web_yonlendirme.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "kosul_bekle.h"

using namespace lorbek;
using namespace lorbek::test;

// Shows the redirect screen with a recording opener whose answer the test can switch, then follows
// one message label through success, failure and reset. Each click runs asynchronously, so the
// test waits for the label to change before it compares anything.
TEST(WebYonlendirme, DugmePaneliAcarVeSonucuGosterir) {
    QList<QUrl> acilanlar;
    bool acilsin = true;
    WebYonlendirmeAyari a;
    a.paket = QStringLiteral("esnaf");
    a.aboneAdresi = QStringLiteral("https://acme.lorbek.app/");
    a.urlAc = [&](QUrl u) -> QCoro::Task<bool> {
        acilanlar << u;
        co_return acilsin;
    };
    a.firmaId = 4;
    a.slug = QStringLiteral("acme");
    a.cevrimici = false;
    WebYonlendirme ekran(a);
    // The focus check below needs an active window.
    etkinlestir(&ekran);
    olaylar();

    QStringList metinler;
    for (auto* l : ekran.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) metinler << l->text();
    }
    EXPECT_TRUE(metinler.contains(QStringLiteral("Esnaf paketi")));
    EXPECT_TRUE(metinler.contains(QStringLiteral("Bu paket web panelinden kullanılır")));
    auto* dugme = ekran.acDugmesi();
    EXPECT_EQ(dugme->etiket(), QStringLiteral("Lorbek'i aç"));
    EXPECT_EQ(QApplication::focusWidget(), dugme);
    auto* mesaj = ekran.findChild<CanliEtiket*>(QStringLiteral("web-yonlendirme-mesaj"));
    ASSERT_TRUE(mesaj);
    EXPECT_TRUE(mesaj->text().isEmpty());

    // Çevrimdışı: düz panel adresi, giriş gerekebilir.
    tikla(dugme);
    ASSERT_TRUE(kosulBekle([&] { return !mesaj->text().isEmpty(); }));
    EXPECT_EQ(acilanlar, QList<QUrl>{QUrl(QStringLiteral("https://acme.lorbek.app/app/acme"))});
    EXPECT_EQ(mesaj->text(), QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir."));
    EXPECT_FALSE(mesaj->hata());

    // The opener captured this variable by reference, so the next click already fails without a
    // new screen.
    acilsin = false;
    tikla(dugme);
    // Waits for the error flag, not for text, because the message of the first click is still in
    // the label.
    ASSERT_TRUE(kosulBekle([&] { return mesaj->hata(); }));
    EXPECT_EQ(mesaj->text(), QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın."));
    EXPECT_TRUE(dugme->isEnabled());

    // A girisli result needs no message, so it has to clear both the earlier text and the error
    // flag.
    ekran.durum()->sonucuGoster(WebAcmaSonucu::girisli);
    olaylar();
    EXPECT_TRUE(mesaj->text().isEmpty());
    EXPECT_FALSE(ekran.durum()->mesaj());
    EXPECT_FALSE(ekran.durum()->hata());
}
