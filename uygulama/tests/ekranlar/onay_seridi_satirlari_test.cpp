// Onay şeridinin ekranda söyledikleri: düğmeye basma yönergesi ve nedeni (tutar on bin lirayı
// aşıyor, seçim gerekiyor, taslak sesle onaylanamaz) şeritte bir kez görünür; özetin aynı
// yönergeyle biten son cümlesi ve sesli "onay"ın cevabı onu yinelemez. Okunan (söylenen) metin
// değişmez.
#include "ekranlar/ortak/onay_seridi.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "../ag/ag_destek.h"
#include "../arayuz/girdi.h"
#include "../ses/duyuru_kaydi.h"
#include "../ses/kayitli_seslendirici.h"
#include "ses/asistan_kanali.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Şeridin görünen satırlarında metnin kaç kez geçtiği.
int seritteGorunenSayisi(const QWidget* serit, const QString& metin) {
    int n = 0;
    for (auto* l : serit->findChildren<QLabel*>())
        if (l->isVisibleTo(serit)) n += int(l->text().count(metin));
    return n;
}

}  // namespace

TEST(OnaySeridiSatirlari, DugmeYonergesiBirKez) {
    const struct {
        const char* ad;
        const char* tutar;
        bool secim;
        bool taslakBayragi;
        QString yonerge;  // şeridin kalın satırında görünmesi gereken
        int basin;        // ekranda "basın" kaç kez (her neden bir kez)
    } durumlar[] = {
        {"tutar sınırı", "12000.00", false, false, OnaySeridiDurumu::kTutarSiniri, 1},
        {"seçim", "350.00", true, false, OnaySeridiDurumu::kSecimGerekli, 1},
        {"sesle onaylanamaz", "350.00", false, true, OnaySeridiDurumu::kDenetleyin, 1},
        // İki ayrı neden: seçim kalın satırda, on bin lira özetin sonunda; ikisi de bir kez.
        {"seçim ve tutar sınırı", "12000.00", true, false, OnaySeridiDurumu::kSecimGerekli, 2},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto zaman = SanalZaman::yeni();
        DuyuruKaydi kayit{zaman->zamanlayici(), zaman->saat()};
        auto ses = std::make_shared<KayitliSeslendirici>(zaman);
        AsistanKanali kanal;
        QWidget kok;
        new AsistanKanaliKapsami(&kanal, &kok);
        auto* l = new QVBoxLayout(&kok);
        auto baglanti = std::make_shared<OnayBaglantisi>();
        OnaySeridiAyari a;
        a.ozet.baslik = QStringLiteral("Kira gideri");
        a.ozet.tutar = Dec(d.tutar);
        a.ozet.sesliOnayKapaliIsareti = d.taslakBayragi;
        a.sesliOnayKapali = sesliOnayUstunde(QString::fromLatin1(d.tutar));
        a.secimGerekli = d.secim;
        a.onayla = []() -> QCoro::Task<bool> { co_return true; };
        a.vazgec = [] {};
        a.baglanti = baglanti;
        auto* serit = new OnaySeridi(std::move(a), nullptr, [ses](const QWidget*) { return ses; });
        l->addWidget(serit);
        kok.resize(700, 600);
        kok.show();
        olaylar();
        zaman->ilerlet(3s);
        olaylar();
        ASSERT_TRUE(serit->durum()->okundu());
        // Söylenen özet yönergesiyle biter; ekranda yönerge kalın satırda bir kez.
        ASSERT_EQ(ses->soylenenler.size(), 1);
        EXPECT_TRUE(ses->soylenenler[0].endsWith(QStringLiteral("basın.")));
        EXPECT_EQ(seritteGorunenSayisi(serit, d.yonerge), 1);
        EXPECT_EQ(seritteGorunenSayisi(serit, QStringLiteral("basın")), d.basin);
        EXPECT_EQ(seritteGorunenSayisi(serit, QStringLiteral("on bin lirayı aşıyor")),
                  QString::fromLatin1(d.tutar) == u"12000.00" ? 1 : 0);

        // Sesli "onay" nedeni yeniden söyler; ekranda yine bir kez.
        auto onay = baslat(baglanti->sesliYanit(OnayYaniti::onay));
        for (int i = 0; i < 10 && !onay->bitti; ++i) zaman->ilerlet(1s);
        ASSERT_TRUE(onay->bitti);
        EXPECT_EQ(onay->deger, false);
        olaylar();
        EXPECT_EQ(ses->soylenenler.last(), d.yonerge);
        EXPECT_EQ(seritteGorunenSayisi(serit, d.yonerge), 1);
        delete serit;
        zaman->hepsiniBitir();
    }
}
