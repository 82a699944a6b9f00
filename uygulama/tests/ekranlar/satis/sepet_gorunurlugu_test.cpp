// Programın penceresinde (masaüstü kabuğu uygulama ekranlarında, içinde işletme kabuğu) satış
// ekranı: okutulan, değişen ya da silinenin yerine geçen satır her yerleşimde (pencere boyu, yazı
// ölçeği; tek ve iki sütun) sepet listesinin görünen yerinde ve pencerede bütünüyle durur, sabit
// toplamın altında kalmaz; odak aramada kalır. Arama sonuçları sepeti gizlemez, yan yana iki
// kaydırma çubuğu açmaz. Gerçek kabuklar, gerçek kurulum kökü ve sahte hizmetin on ürünlük
// görüntüsü; tuşlar ve tıklamalar ekrana gider.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "../../arayuz/girdi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "kabukta_satis_destegi.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/sepet_durumu.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ses/asistan_kanali.h"
#include "ses/ses_taslagi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

QString dikdortgen(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect penceredeki(const QWidget* w) {
    return {w->mapTo(w->window(), QPoint(0, 0)), w->size()};
}

// Widget'ın içinde durduğu kaydırma alanının görünen yeri (pencerede); alan yoksa boş.
QRect gorunenYer(const QWidget* w) {
    for (const QWidget* o = w->parentWidget(); o; o = o->parentWidget()) {
        if (auto* a = qobject_cast<const QScrollArea*>(o); a && a->widget()->isAncestorOf(w))
            return penceredeki(a->viewport());
    }
    return {};
}

// `w` bütünüyle görünüyor mu: kaydırma alanının görünen yerinde, pencerede, kırpılmadan ve sabit
// toplamla çakışmadan. Görünmüyorsa nedeni.
QString gorunmuyorsa(const QWidget* w, const QWidget* toplam) {
    if (!w) return QStringLiteral("yok");
    const QRect r = penceredeki(w);
    const QRect gorunen = gorunenYer(w);
    const QRect t = penceredeki(toplam);
    QStringList hatalar;
    if (!w->isVisible()) hatalar << QStringLiteral("gizli");
    if (!gorunen.isEmpty() && !gorunen.contains(r))
        hatalar << QStringLiteral("görünen yerin dışında");
    if (!w->window()->rect().contains(r)) hatalar << QStringLiteral("pencerenin dışında");
    if (w->visibleRegion().boundingRect().size() != w->size())
        hatalar << QStringLiteral("kırpılmış");
    if (r.intersects(t)) hatalar << QStringLiteral("toplamın altında");
    if (hatalar.isEmpty()) return {};
    return hatalar.join(QStringLiteral(", ")) +
           QStringLiteral(" (%1, görünen %2, toplam %3)")
               .arg(dikdortgen(r), dikdortgen(gorunen), dikdortgen(t));
}

// Görünen, yan yana (dikeyde çakışan, yatayda bitişik) iki dikey kaydırma çubuğu.
QString yanYanaCubuklar(QWidget* kok) {
    QList<QScrollBar*> cubuklar;
    for (auto* c : kok->findChildren<QScrollBar*>())
        if (c->orientation() == Qt::Vertical && c->isVisible() && c->maximum() > 0) cubuklar << c;
    for (qsizetype i = 0; i < cubuklar.size(); ++i) {
        for (qsizetype j = i + 1; j < cubuklar.size(); ++j) {
            const QRect a = penceredeki(cubuklar[i]), b = penceredeki(cubuklar[j]);
            const bool dikeyCakisir = a.top() < b.bottom() && b.top() < a.bottom();
            const int ara = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
            if (dikeyCakisir && ara < 2 * std::max(a.width(), b.width()))
                return dikdortgen(a) + QStringLiteral(" ve ") + dikdortgen(b);
        }
    }
    return {};
}

// Satırın kartı görünen yerin başında: bütünüyle sığmıyorsa altı kesilir, üstü görünür.
QString basiGorunmuyorsa(const QWidget* kart) {
    const QRect r = penceredeki(kart);
    const QRect gorunen = gorunenYer(kart);
    if (kart->isVisible() && r.top() >= gorunen.top() && r.top() < gorunen.bottom()) return {};
    return QStringLiteral("başı görünmüyor (%1, görünen %2)")
        .arg(dikdortgen(r), dikdortgen(gorunen));
}

struct Yerlesim {
    QSize pencere;
    double olcek;
    // Dar pencerede (600) yüzde 200'de yan çubuğa yer yok, gezinme altta: arama, bir satır kartı
    // ve toplam alt alta sığmaz. Orada arama ve toplam yerinde kalır, ilgili satırın başı görünür.
    bool kartSigar = true;
    // Açık arama sonuçları en az iki satırlık yer alır (ileti o sırada gizli): alçak ve dar
    // ekranda (büyük yazı, iki sütunun sığmadığı genişlik) ilgili kartın altı o sırada kesilebilir,
    // başı görünür kalır. İki sütunun alçak sol sütununda sonuçlar genişler, sepet daralır: ilgili
    // kartın başı görünür.
    bool aramaylaSigar = true;
    // Açık aramada en az iki sonuç kaydırmadan, bütünüyle görünür (her yerleşimde).
    bool ikiSonuc = true;
};

void PrintTo(const Yerlesim& y, std::ostream* os) {
    *os << y.pencere.width() << "x" << y.pencere.height() << " yüzde " << int(y.olcek * 100);
}

class SepetGorunurlugu : public testing::TestWithParam<Yerlesim> {
  protected:
    void SetUp() override {
        const Yerlesim& y = GetParam();
        Tema tema;
        tema.yaziOlcegi = y.olcek;
        s_ = std::make_unique<KabuktaSatisOrtami>(y.pencere, tema);
        ASSERT_NE(s_->ekran, nullptr);
    }

    SatisEkrani* ekran() const { return s_->ekran; }
    QWidget* toplam() const { return ekran()->findChild<QWidget*>(QStringLiteral("satis-toplam")); }

    // Satırın kartı ilgili karttır ve bütünüyle (sığmayan yerleşimde başı) görünür; arama ve
    // toplam görünür, odak aramada.
    void gorunur(qsizetype satir, const char* ne, bool tam = true) {
        SCOPED_TRACE(testing::Message() << ne << ", satır " << satir);
        const auto kartlar = ekran()->kartlar();
        ASSERT_LT(satir, kartlar.size());
        SatirKarti* kart = kartlar[satir];
        EXPECT_EQ(ekran()->ilgiliKart(), kart);
        EXPECT_TRUE(kart->property("ilgiliSatir").toBool());
        if (tam && GetParam().kartSigar)
            EXPECT_EQ(gorunmuyorsa(kart, toplam()), QString())
                << "iki sütun " << ekran()->ikiSutunlu();
        else
            EXPECT_EQ(basiGorunmuyorsa(kart), QString());
        EXPECT_TRUE(s_->arama()->hasFocus());
        EXPECT_EQ(gorunmuyorsa(s_->arama(), toplam()), QString()) << "arama";
        // İleti kısaltılmaz: görünüyorsa bütün metniyle ve bütünüyle (yer yoksa başarı iletisi
        // gizlenir, okutulan satır zaten görünür).
        auto* ileti = ekran()->findChild<QLabel*>(QStringLiteral("satis-durum"));
        if (ileti->isVisible()) {
            EXPECT_EQ(ileti->text(), ekran()->durum()->mesaj().value_or(QString()));
            EXPECT_TRUE(ileti->wordWrap());
            EXPECT_EQ(gorunmuyorsa(ileti, toplam()), QString()) << "ileti";
        }
        EXPECT_TRUE(toplam()->isVisible());
        EXPECT_TRUE(toplam()->window()->rect().contains(penceredeki(toplam())));
    }

    std::unique_ptr<KabuktaSatisOrtami> s_;
};

std::string yerlesimAdi(const testing::TestParamInfo<Yerlesim>& i) {
    return std::to_string(i.param.pencere.width()) + "x" +
           std::to_string(i.param.pencere.height()) + "_yuzde" +
           std::to_string(int(i.param.olcek * 100));
}

}  // namespace

// On ürün birer birer okutulur; asistanın taslağı üçüncü satıra ekler, asistan ilk satırın
// miktarını değiştirir, kasiyer onu bir azaltır, son satıra "Miktar gir" ile yazar; asistan
// ortadan bir satır çıkarır, kasiyer son satırı siler; ad araması açıkken sepet görünür kalır,
// listeden seçilen ürünün satırı artar, tek eşleşen ad Enter'la eklenir.
TEST_P(SepetGorunurlugu, IlgiliSatirGorunurKalir) {
    for (int i = 0; i < KabuktaSatisOrtami::kUrunSayisi; ++i) {
        s_->tara(KabuktaSatisOrtami::barkod(i));
        ASSERT_EQ(s_->sepet().kalemler().size(), size_t(i + 1));
        gorunur(i, "okutma");
    }

    // Asistanın satış taslağı kabuğun kanalından gelir: sepetteki üçüncü ürüne iki tane eklenir.
    auto taslak = std::make_shared<SatisTaslagi>();
    taslak->duyulanMetin = QStringLiteral("iki beyaz peynir");
    const auto peynir = s_->kurulum()->okuma()->urun(3);
    ASSERT_TRUE(peynir.has_value());
    taslak->satirlar = {{std::nullopt, QStringLiteral("2"), *peynir}};
    s_->kabuk()->durum()->kanal()->gonder(taslak);
    olaylar();
    olaylar();
    EXPECT_EQ(s_->sepet().kalemler()[2].miktar, QStringLiteral("3"));
    gorunur(2, "asistanın taslağı");

    // Asistanın sepet komutu: miktar kanaldaki sepete doğrudan yazılır.
    s_->sepet().miktarDegistir(0, QStringLiteral("3"));
    olaylar();
    olaylar();
    gorunur(0, "asistanın miktarı");
    // İleti eski okutmayı değil, değişikliği söyler.
    EXPECT_EQ(ekran()->durum()->mesaj(), QStringLiteral("Çay miktarı güncellendi."));

    tikla(ekran()->kartlar()[0]->findChild<QAbstractButton*>(QStringLiteral("satir-azalt")));
    olaylar();
    EXPECT_EQ(s_->sepet().kalemler()[0].miktar, QStringLiteral("2"));
    gorunur(0, "azaltma");

    tikla(ekran()->kartlar()[9]->findChild<QAbstractButton*>(QStringLiteral("satir-miktar")));
    olaylar();
    auto* alan =
        s_->gezgin()->ust()->icerik()->findChild<QLineEdit*>(QStringLiteral("metin-alani"));
    ASSERT_NE(alan, nullptr);
    alan->selectAll();
    yaz(alan, QStringLiteral("4"));
    tus(alan, Qt::Key_Return);
    olaylar();
    olaylar();
    EXPECT_EQ(s_->sepet().kalemler()[9].miktar, QStringLiteral("4"));
    gorunur(9, "miktar gir");

    // Asistan ortadaki satırı çıkarır: yerine geçen (eski altıncı) satır görünür.
    const std::uint64_t yerineGecen = s_->sepet().kalemler()[5].no;
    s_->sepet().satirSil(4);
    olaylar();
    olaylar();
    ASSERT_EQ(ekran()->kartlar()[4]->no(), yerineGecen);
    gorunur(4, "asistanın silmesi");
    EXPECT_EQ(ekran()->durum()->mesaj(), QStringLiteral("Ekmek sepetten silindi."));

    // Son satırın silinmesi: yeni son satır.
    auto* sil = ekran()->kartlar().last()->findChild<QAbstractButton*>(QStringLiteral("satir-sil"));
    tikla(sil);
    olaylar();
    olaylar();
    ASSERT_EQ(s_->sepet().kalemler().size(), size_t(8));
    gorunur(7, "son satırın silinmesi");

    // Ad araması: üç sonuç listelenir; sepet ve ilgili satır görünür kalır, çubuklar yan yana
    // değil. Listeden seçilen ürün sepetteydi: satırının miktarı artar, o satır görünür.
    s_->aramaYaz(QStringLiteral("peynir"));
    const auto satirlar = ekran()->arama()->satirlar();
    ASSERT_EQ(satirlar.size(), 3);
    auto* sonuclar = ekran()->findChild<QScrollArea*>(QStringLiteral("urun-arama-sonuclari"));
    EXPECT_GE(sonuclar->viewport()->height(), satirlar[0]->minimumHeight()) << "bir satırlık yer";
    EXPECT_TRUE(ekran()->findChild<QScrollArea*>(QStringLiteral("satis-listesi"))->isVisible());
    gorunur(7, "arama sonuçları açıkken", GetParam().aramaylaSigar);
    EXPECT_EQ(yanYanaCubuklar(ekran()), QString());
    int butun = 0;
    for (auto* r : satirlar) {
        const QRect g = r->visibleRegion().boundingRect();
        if (r->isVisible() && g.size() == r->size() && r->window()->rect().contains(penceredeki(r)))
            ++butun;
    }
    if (GetParam().ikiSonuc) {
        EXPECT_GE(butun, 2) << "kaydırmadan görünen bütün sonuçlar";
    }
    QAbstractButton* kasar = nullptr;
    for (auto* r : satirlar)
        if (r->accessibleName().startsWith(QStringLiteral("Kaşar peyniri"))) kasar = r;
    ASSERT_NE(kasar, nullptr);
    tikla(kasar);
    s_->aramaBitsin();
    ASSERT_EQ(s_->sepet().kalemler().size(), size_t(8));
    EXPECT_EQ(s_->sepet().kalemler()[5].miktar, QStringLiteral("2"));
    EXPECT_TRUE(ekran()->arama()->satirlar().isEmpty());
    gorunur(5, "listeden seçim");

    // Tek eşleşen ad Enter'la hemen eklenir.
    s_->tara(QStringLiteral("ekmek"));
    ASSERT_EQ(s_->sepet().kalemler().size(), size_t(9));
    EXPECT_EQ(s_->sepet().kalemler().back().ad, QStringLiteral("Ekmek"));
    gorunur(8, "adla okutma");
}

INSTANTIATE_TEST_SUITE_P(
    Yerlesimler, SepetGorunurlugu,
    testing::Values(Yerlesim{{1366, 768}, 1.0}, Yerlesim{{1366, 768}, 1.5},
                    Yerlesim{{1366, 768}, 2.0}, Yerlesim{{1024, 600}, 1.0},
                    Yerlesim{{1024, 600}, 1.5}, Yerlesim{{1024, 600}, 2.0},
                    Yerlesim{{900, 768}, 1.0}, Yerlesim{{900, 768}, 1.5}, Yerlesim{{900, 768}, 2.0},
                    Yerlesim{{900, 600}, 1.0}, Yerlesim{{900, 600}, 1.5},
                    Yerlesim{{900, 600}, 2.0, true, false}, Yerlesim{{600, 768}, 1.0},
                    Yerlesim{{600, 768}, 1.5, true, false}, Yerlesim{{600, 768}, 2.0, false, false},
                    Yerlesim{{600, 600}, 1.0}, Yerlesim{{600, 600}, 1.5, true, false},
                    Yerlesim{{600, 600}, 2.0, false, false}),
    yerlesimAdi);

// Satış ekranındayken menüde (yan menü ya da alt çubuk) "Satış"a tıklamak odağı aramadan almaz:
// ardından okutulan barkod sepete girer.
TEST(SepetGorunurlugu, AcikEkraninMenuOgesiOdagiAlmaz) {
    for (const QSize pencere : {QSize(1366, 768), QSize(700, 768)}) {
        SCOPED_TRACE(pencere.width());
        KabuktaSatisOrtami k(pencere, Tema{});
        QLineEdit* arama = k.arama();
        arama->setFocus();
        olaylar();
        auto* oge = k.kabuk()->findChild<QAbstractButton*>(
            pencere.width() >= 840 ? QStringLiteral("menu-satis") : QStringLiteral("cubuk-satis"));
        ASSERT_TRUE(oge);
        ASSERT_TRUE(oge->isVisible());
        const QPointF orta(oge->rect().center());
        elFaresi(oge, QEvent::MouseButtonPress, orta, Qt::LeftButton);
        elFaresi(oge, QEvent::MouseButtonRelease, orta, Qt::NoButton);
        olaylar();
        EXPECT_TRUE(arama->hasFocus());
        k.tara(KabuktaSatisOrtami::barkod(0));
        EXPECT_EQ(k.sepet().kalemler().size(), 1u);
    }
}
