// Makbuz sonucu: saklanan aidat tahsilatının duyurusu (Türkçe büyük harfle), geri döngü ağ
// yazıcısına otomatik olarak bir kez basılan makbuz, yazıcı hatasının tahsilatı etkilememesi,
// yazıcı yokken yazdırma satırının olmaması ve "Yeni tahsilat".
#include <gtest/gtest.h>

#include <QComboBox>

#include "../../yazdirma/yazici_sunucusu.h"
#include "aidat_ekran_destegi.h"
#include "ekranlar/aidat/makbuz_sonucu.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "kesinti/yazma_sonucu.h"
#include "kosul_bekle.h"
#include "yazdirma/yazici_ayari.h"

using namespace lorbek;
using namespace lorbek::test;

// The test follows one payment from the choice of payer to the printed receipt and back to an
// empty form. The printer setting is stored before saving, because the receipt prints itself as
// soon as the result appears.
TEST(MakbuzSonucu, DuyuruMakbuzBirKezBasilirYeniTahsilatHesabiTutar) {
    YaziciSunucusu yazici;
    ASSERT_TRUE(yazici.dinliyor());
    TahsilatOrtami o;
    // The address points to the fake printer on the loopback interface at the port it listens on.
    // The final true turns automatic printing on; the next test passes false.
    YaziciAyari(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(yazici.kapi()),
                KodSayfasi::cp857, FisBoyutu::rulo80, true)
        .yaz(o.sirket.vt());
    o.durum().bolumSec(5);
    o.durum().hesapSec(2);
    olaylar();
    o.bas(QStringLiteral("odeyen-16"));
    // Choosing the payer fills in the amount, so nothing is typed before saving.
    EXPECT_EQ(o.tutarAlani()->text(), u8("2.000,00"));
    ASSERT_EQ(bul<QComboBox>(o.kok(), QStringLiteral("aidat-hesap-2"))->currentText(),
              u8("Site Bankası"));
    o.kaydet();
    ASSERT_TRUE(o.durum().sonuc());
    // Türkçe büyük harf: "İki", "Iki" değil.
    ASSERT_FALSE(o.duyurular.metinler.isEmpty());
    // The save announcement has to come first, ahead of the one about printing, and it quotes the
    // same temporary number that the result holds.
    EXPECT_EQ(
        o.duyurular.metinler.first(),
        u8("Tahsilat kaydedildi. İki bin lira. Geçici numara ") + *o.durum().sonuc()->geciciNumara);
    EXPECT_TRUE(o.durum().sonuc()->geciciNumara->startsWith(QStringLiteral("K-K9-")));

    // Otomatik yazdırma: makbuz görünüm gelince bir kez basılır.
    ASSERT_TRUE(
        kosulBekle([&] { return gorunur(o.kok(), QStringLiteral("makbuz-yazdir-tamam")); }));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("makbuz-yazdir-tamam")), u8("Makbuz yazdırıldı."));
    // Waiting for the printer side to close the connection makes sure the whole receipt has
    // arrived before its bytes are searched.
    ASSERT_TRUE(kosulBekle([&] { return yazici.kapananSayisi == 1; }));
    EXPECT_EQ(yazici.baglantiSayisi, 1);
    // The amount consists of ASCII characters, so its bytes are the same in code page 857 and can
    // be searched for directly.
    EXPECT_TRUE(yazici.alinan.contains("2.000,00"));
    EXPECT_TRUE(o.duyurular.metinler.contains(u8("Makbuz yazdırıldı.")));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("makbuz-yazdir-hata")));
    EXPECT_TRUE(bul(o.kok(), QStringLiteral("yeni-tahsilat"))->hasFocus());

    // Yeni tahsilat: boş arama, seçilen hesap kalır.
    o.bas(QStringLiteral("yeni-tahsilat"));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("makbuz-sonucu")));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("bolum-arama")));
    EXPECT_EQ(bul<QLineEdit>(o.kok(), QStringLiteral("bolum-arama"))->text(), QString());
    // The unit is cleared while account 2 stays chosen. The connection count is still 1, so
    // leaving the result prints nothing again.
    EXPECT_EQ(o.durum().bolumId(), std::nullopt);
    EXPECT_EQ(o.durum().hesapId(), 2);
    EXPECT_EQ(yazici.baglantiSayisi, 1);
}

TEST(MakbuzSonucu, YaziciHatasiTahsilatiEtkilemez) {
    TahsilatOrtami o(3);
    // Nothing listens on this port, so the connection attempt fails.
    YaziciAyari(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(kapaliKapi()), KodSayfasi::cp857,
                FisBoyutu::rulo80, false)
        .yaz(o.sirket.vt());
    o.bas(QStringLiteral("odeyen-15"));
    o.kaydet();
    ASSERT_TRUE(o.durum().sonuc());
    // Otomatik kapalı: basılmaz, düğme var.
    EXPECT_EQ(metni(o.kok(), QStringLiteral("makbuz-no")),
              u8("Geçici numara: ") + *o.durum().sonuc()->geciciNumara);
    auto* makbuz = bul<MakbuzSonucu>(o.kok(), QStringLiteral("makbuz-sonucu"));
    ASSERT_NE(makbuz, nullptr);
    EXPECT_EQ(makbuz->yazdirDugmesi()->etiket(), u8("Makbuzu yazdır"));
    // Printing is started directly and awaited, so the failure is known before the texts are read.
    gorevBekle(makbuz->yazdir());
    olaylar();
    const QString hata = metni(o.kok(), QStringLiteral("makbuz-yazdir-hata"));
    EXPECT_EQ(hata, u8("Yazıcıya bağlanılamadı (127.0.0.1). Tahsilat kaydedildi; yazıcı hatası "
                       "tahsilatı etkilemez."));
    EXPECT_EQ(makbuz->yazdirDugmesi()->etiket(), u8("Yeniden dene"));
    EXPECT_TRUE(o.duyurular.metinler.contains(hata));
    // Yazıcı yok: yazdırma satırı yok.
    YaziciAyari().yaz(o.sirket.vt());
    // An empty setting stands for having no printer. The open receipt picks it up through
    // yenile(), which must take the print button away.
    makbuz->yenile();
    EXPECT_FALSE(makbuz->yazdirilabilir());
    EXPECT_FALSE(makbuz->yazdirDugmesi()->isVisibleTo(makbuz));
    // There is still exactly one outgoing record, so the failed print neither removed the payment
    // nor stored it twice.
    EXPECT_EQ(o.giden(), 1);
}
