// Kullanıcının gördüğü pencere (programın kurucularıyla, PencereOrtami): yazı ölçeği şirketin
// tercihinden gelir (hizmetin görüntüsünde "font_scale"), web görünümü varken masaüstü kabuğu
// uygulama ekranlarındadır. Yüzde 200'de 1024x600'lük pencerede çubuklar pencerenin en çok üçte
// birini alır; formlar ilk alanlarıyla açılır, kaydırılmayan çubuk rakamını ve düğmesini
// etiketiyle bütün gösterir; satışta arama, son satır −/+ düğmeleriyle, "Ödemeye geç" ve ileti
// bütün, aramada iki bütün sonuç; firmanın adı okunur. Alçak pencerede görünüm seçimi işletme
// kabuğunun başlığındadır, masaüstü kabuğunun çubuğu gizlidir; yüksek pencerede her şey yerinde.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "../ekranlar/satis/kabukta_satis_destegi.h"
#include "../sakin/sakin_ekran_destegi.h"
#include "arayuz/alcak_pencere.h"
#include "arayuz/tek_satir_etiket.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/kabuk/alt_cubuk.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/ust_cubuk.h"
#include "ornek_goruntuler.h"
#include "pencere_destegi.h"
#include "sakin/sakin_kabugu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

QString pencereDikdortgen(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// `w` pencerede bütünüyle görünüyor mu: gösteriliyor, atalarının (kaydırma alanının görünen
// yeri dahil) ve pencerenin içinde; değilse nedeni.
QString butunDegilse(const QWidget* w) {
    if (!w) return QStringLiteral("yok");
    if (!w->isVisible()) return QStringLiteral("gizli");
    const QWidget* pencere = w->window();
    const QRect r(w->mapTo(pencere, QPoint(0, 0)), w->size());
    QRect gorunen = r & pencere->rect();
    for (const QWidget* o = w->parentWidget(); o && o != pencere; o = o->parentWidget())
        gorunen &= QRect(o->mapTo(pencere, QPoint(0, 0)), o->size());
    if (gorunen == r) return {};
    return QStringLiteral("kesik: %1, görünen %2")
        .arg(pencereDikdortgen(r), pencereDikdortgen(gorunen));
}

// Düğme bütün ve etiketi kısalmadan, boyu sıkışmadan çizili.
QString dugmeButunDegilse(const QAbstractButton* d, const QString& etiket) {
    if (QString b = butunDegilse(d); !b.isEmpty()) return b;
    if (d->text() != etiket) return QStringLiteral("etiket \"%1\"").arg(d->text());
    const int gereken = d->fontMetrics().horizontalAdvance(etiket);
    if (d->contentsRect().width() < gereken) return QStringLiteral("etiket sığmıyor");
    if (d->height() < d->minimumSizeHint().height()) return QStringLiteral("sıkışmış");
    return {};
}

// Ekrana kalan yer: kabuğun hedef ekranlarının pencerede görünen boyu.
int ekranBoyu(const PencereOrtami& o) {
    QWidget* alan = nullptr;
    for (QWidget* w : o.pencere()->findChildren<QWidget*>())
        if (w->property("ekranAlani").toBool() && w->isVisible()) alan = w;
    if (!alan) return 0;
    const QRect r(alan->mapTo(o.pencere(), QPoint(0, 0)), alan->size());
    return (r & o.pencere()->rect()).height();
}

// Hedefin ekranı ya da içindeki T.
template <class T>
T* ekranda(QWidget* ekran) {
    if (auto* t = qobject_cast<T*>(ekran)) return t;
    return ekran->findChild<T*>();
}

// Kaydırılmayan çubuğun görünen rakamı.
QLabel* cubukRakami(KaydetCubugu* c) {
    for (QLabel* l : c->findChildren<QLabel*>())
        if (l->property("tutarGorunur").toBool() && l->isVisible()) return l;
    return nullptr;
}

PencereOrtami::Ayar alcakPencere(const QString& paket, SiraliJson veri) {
    PencereOrtami::Ayar a;
    a.pencere = {1024, 600};
    a.yaziOlcegi = 200;
    a.paket = paket;
    a.veri = std::move(veri);
    a.asistan = true;
    return a;
}

struct FormDurumu {
    const char* ad;
    const char* paket;
    const char* hedef;
    const char* ilkAlan;  // form açılınca görünen ilk alan
    // Formu doldurur: çubukta rakam ve düğme.
    std::function<void(QWidget* ekran)> doldur;
    const char* cubuk;
    const char* dugme;
    const char* rakam;
};

SiraliJson formVerisi(const char* paket) {
    if (QString::fromLatin1(paket) != QLatin1String("apartman"))
        return PencereOrtami::dukkanVerisi();
    ApartmanGoruntusuAyari g;
    g.aidatIzinleri = SiraliJson::array({"aidat.tahsilat", "aidat.rapor", "aidat.gider"});
    return apartmanGoruntusu(g)["data"];
}

}  // namespace

TEST(Pencere, AlcakPenceredeFormlarIlkAlanlaAcilirCubuklariButun) {
    const FormDurumu durumlar[] = {
        {"tahsilat", "ticari", "tahsilat", "tur-tahsilat",
         [](QWidget* e) {
             auto* t = ekranda<TahsilatEkrani>(e);
             t->durum()->cariSec(CariSecimi{1, std::nullopt, QStringLiteral("Ahmet Usta"), {}});
             t->durum()->setTutarMetni(QStringLiteral("1.500,00"));
         },
         "tahsilat-kaydet-cubugu", "Tahsilatı kaydet", "Tutar: 1.500,00\u00a0₺"},
        {"gider", "ticari", "gider", "gider-tutar",
         [](QWidget* e) {
             auto* g = ekranda<GiderEkrani>(e);
             g->durum()->kategoriSec(10);
             g->durum()->setTutarMetni(QStringLiteral("850,00"));
         },
         "gider-kaydet-cubugu", "Gideri kaydet", "Tutar: 850,00\u00a0₺"},
        {"aidat tahsilatı", "apartman", "tahsilat", "bolum-arama",
         [](QWidget* e) {
             auto* t = ekranda<AidatTahsilatEkrani>(e);
             t->bolumSec(1);
             t->sakinSec(11);
         },
         "aidat-kaydet-cubugu", "Tahsilatı kaydet", "Tutar: 1.500,00\u00a0₺"},
    };
    for (const FormDurumu& d : durumlar) {
        SCOPED_TRACE(d.ad);
        PencereOrtami o(alcakPencere(QString::fromLatin1(d.paket), formVerisi(d.paket)));
        ASSERT_NE(o.kabuk(), nullptr);
        o.git(QString::fromLatin1(d.hedef));
        QWidget* ekran = o.kabuk()->hedefEkrani(QString::fromLatin1(d.hedef));
        ASSERT_NE(ekran, nullptr);
        // Ekranın kendi yazısı şirketin tercihiyle, çubuklarınki daha az.
        EXPECT_DOUBLE_EQ(Tema::of(ekran).yaziOlcegi, 2.0);
        EXPECT_GE(3 * ekranBoyu(o), 2 * 600) << "çubuklar üçte birden çok";
        EXPECT_EQ(butunDegilse(ekran->findChild<QWidget*>(QString::fromLatin1(d.ilkAlan))),
                  QString())
            << "ilk alan";

        d.doldur(ekran);
        o.olaylar();
        auto* cubuk = ekran->findChild<KaydetCubugu*>(QString::fromLatin1(d.cubuk));
        ASSERT_NE(cubuk, nullptr);
        QLabel* rakam = cubukRakami(cubuk);
        ASSERT_NE(rakam, nullptr);
        // Rakam satır sonunda bölünmesin diye sözcük birleştiricili (U+2060).
        EXPECT_EQ(rakam->text().remove(QChar(0x2060)), QString::fromUtf8(d.rakam));
        EXPECT_EQ(butunDegilse(rakam), QString()) << "rakam";
        EXPECT_EQ(dugmeButunDegilse(cubuk->dugme()->dugme(), QString::fromUtf8(d.dugme)), QString())
            << "kaydet düğmesi";
        EXPECT_GE(3 * ekranBoyu(o), 2 * 600) << "çubuklar üçte birden çok";
    }
}

// Kasiyer on ürünü okutur: arama, son satırın kartı −/+ düğmeleriyle, "Ödemeye geç" ve ileti
// bütün görünür; ad araması üç sonuçtan en az ikisini kaydırmadan bütün gösterir.
TEST(Pencere, AlcakPenceredeSatisEkraniButun) {
    KabuktaSatisOrtami s({1024, 600}, std::nullopt, 200);
    ASSERT_NE(s.ekran, nullptr);
    EXPECT_DOUBLE_EQ(Tema::of(s.ekran).yaziOlcegi, 2.0);
    for (int i = 0; i < KabuktaSatisOrtami::kUrunSayisi; ++i) s.tara(KabuktaSatisOrtami::barkod(i));
    ASSERT_EQ(s.sepet().kalemler().size(), size_t(KabuktaSatisOrtami::kUrunSayisi));
    EXPECT_GE(3 * ekranBoyu(s.o), 2 * 600) << "çubuklar üçte birden çok";

    EXPECT_EQ(butunDegilse(s.arama()), QString()) << "arama";
    SatirKarti* kart = s.ekran->ilgiliKart();
    ASSERT_NE(kart, nullptr);
    EXPECT_EQ(kart, s.ekran->kartlar().last());
    EXPECT_EQ(butunDegilse(kart), QString()) << "son satırın kartı";
    for (const char* d : {"satir-azalt", "satir-artir"})
        EXPECT_EQ(butunDegilse(kart->findChild<QAbstractButton*>(QString::fromLatin1(d))),
                  QString())
            << d;
    EXPECT_EQ(dugmeButunDegilse(s.ekran->findChild<QAbstractButton*>(QStringLiteral("odemeye-gec")),
                                QStringLiteral("Ödemeye geç")),
              QString());
    auto* ileti = s.ekran->findChild<QLabel*>(QStringLiteral("satis-durum"));
    ASSERT_NE(ileti, nullptr);
    EXPECT_EQ(ileti->text(), QStringLiteral("Pirinç (baldo, 2,5 kg) sepete eklendi."));
    EXPECT_EQ(butunDegilse(ileti), QString()) << "ileti";

    s.aramaYaz(QStringLiteral("peynir"));
    const auto satirlar = s.ekran->arama()->satirlar();
    ASSERT_EQ(satirlar.size(), 3);
    int butun = 0;
    for (auto* r : satirlar)
        if (butunDegilse(r).isEmpty()) ++butun;
    EXPECT_GE(butun, 2) << "kaydırmadan bütün görünen sonuçlar";
    EXPECT_EQ(butunDegilse(s.arama()), QString()) << "arama";
}

// Firmanın adı tek satırdır, en az sekiz harfi okunur: web panelinin üst çubuğunda ve alçak
// pencerede işletme kabuğunun başlığında (harf harf alt alta dizilen "Ç", "G" okunmuyordu).
TEST(Pencere, AlcakPenceredeFirmaAdiOkunur) {
    PencereOrtami o(alcakPencere(QStringLiteral("ticari"), PencereOrtami::dukkanVerisi()));
    ASSERT_NE(o.kabuk(), nullptr);
    auto adOkunur = [](QWidget* kok, const char* yer) {
        SCOPED_TRACE(yer);
        TekSatirEtiket* ad = nullptr;
        for (auto* e : kok->findChildren<TekSatirEtiket*>(QStringLiteral("alan-adi")))
            if (e->isVisible()) ad = e;
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->text(), QStringLiteral("Çağlayan Gıda Ltd. Şti."));
        EXPECT_EQ(butunDegilse(ad), QString());
        const QString gosterilen = ad->gosterilen();
        EXPECT_TRUE(gosterilen == ad->text() || gosterilen.size() >= 9) << gosterilen.toStdString();
    };
    adOkunur(o.kabuk(), "işletme kabuğunun başlığı");
    MasaustuKabugu* m = o.masaustu();
    ASSERT_NE(m, nullptr);
    m->durum()->gec(MasaustuGorunumu::web);
    o.olaylar();
    adOkunur(m->ustAlan(), "üst çubuk");
}

// Alçak pencerede uygulama ekranlarının üstünde tek satır: masaüstü kabuğunun çubuğu gizli,
// görünüm seçimi ve bağlantı durumu işletme kabuğunun başlığında, gezinme yanda (dar pencerede
// altta) ve çubukların yazısı en çok yüzde 150. Yüksek pencerede çubuklar yerinde: üst çubuk,
// tam genişlikte şerit, yan menü ya da alt çubuk. Başlıktaki "Web paneli" web paneline geçer.
TEST(Pencere, CubuklarPencereninBoyunaGoreYerVerir) {
    struct Durum {
        QSize pencere;
        int yazi;
        bool alcak;
        bool rayli;  // gezinme yanda dikey çubuk
    };
    const Durum durumlar[] = {
        {{1024, 600}, 100, true, false},  // yan menü sığıyor
        {{1024, 600}, 150, true, true},   {{1024, 600}, 200, true, true},
        {{600, 600}, 200, true, false},  // dar: alt çubuk
        {{1366, 768}, 100, false, false}, {{1366, 768}, 200, true, true},
        {{900, 768}, 100, false, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(testing::Message()
                     << d.pencere.width() << "x" << d.pencere.height() << " yüzde " << d.yazi);
        PencereOrtami::Ayar a =
            alcakPencere(QStringLiteral("ticari"), PencereOrtami::dukkanVerisi());
        a.pencere = d.pencere;
        a.yaziOlcegi = d.yazi;
        PencereOrtami o(a);
        Kabuk* k = o.kabuk();
        MasaustuKabugu* m = o.masaustu();
        ASSERT_NE(k, nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(k->alcak(), d.alcak);
        auto* cubuk = m->findChild<UstCubuk*>();
        ASSERT_NE(cubuk, nullptr);
        auto* baslik = k->findChild<QWidget*>(QStringLiteral("kabuk-baslik"));
        ASSERT_NE(baslik, nullptr);
        auto* secim = baslik->findChild<GorunumSecimi*>();
        auto* ray = qobject_cast<AltCubuk*>(k->findChild<AltCubuk*>());
        EXPECT_EQ(ray != nullptr && ray->isVisible() && ray->dikey(), d.rayli);
        if (d.alcak) {
            EXPECT_LE(3 * (d.pencere.height() - ekranBoyu(o)), d.pencere.height() + 2);
            EXPECT_DOUBLE_EQ(Tema::of(baslik).yaziOlcegi,
                             std::min(d.yazi / 100.0, kCubukOlcekSiniri));
            ASSERT_NE(secim, nullptr);
            EXPECT_TRUE(secim->isVisible());
            EXPECT_FALSE(cubuk->isVisible()) << "masaüstü kabuğunun çubuğu";
            EXPECT_TRUE(m->ustlenildi());
            // Başlıktaki "Web paneli": web paneli ve üst çubuğu görünür.
            secim->bolumler().first()->click();
            o.olaylar();
            EXPECT_EQ(m->durum()->mod(), MasaustuGorunumu::web);
            EXPECT_TRUE(m->findChild<UstCubuk*>()->isVisible());
        } else {
            EXPECT_DOUBLE_EQ(Tema::of(baslik).yaziOlcegi, d.yazi / 100.0);
            EXPECT_TRUE(secim == nullptr || !secim->isVisible());
            EXPECT_TRUE(cubuk->isVisible());
            EXPECT_FALSE(m->ustlenildi());
            auto* serit = k->findChild<QWidget*>(QStringLiteral("serit"));
            ASSERT_NE(serit, nullptr);
            EXPECT_EQ(serit->width(), serit->parentWidget()->width()) << "tam genişlikte şerit";
        }
    }
}

// Sakin hesabının penceresi: alçak pencerede görünüm seçimi sakinin üst çubuğunda (masaüstü
// kabuğunun çubuğu gizli), sekmeler solda; çevrimdışı bantla da çubuklar en çok üçte bir.
// Yüksek pencerede masaüstü kabuğunun çubuğu ve alttaki sekmeler yerinde.
TEST(Pencere, SakinKabuguAlcakPenceredeYerVerir) {
    struct Durum {
        QSize pencere;
        double yazi;
        bool alcak;
    };
    for (const Durum& d : {Durum{{1024, 600}, 2.0, true}, Durum{{1366, 768}, 1.0, false}}) {
        SCOPED_TRACE(testing::Message() << d.pencere.width() << "x" << d.pencere.height());
        Tema tema;
        tema.yaziOlcegi = d.yazi;
        SakinEkranOrtami o(tema);
        o.gezgin->resize(d.pencere);
        SakinKabugu* kabuk = nullptr;
        MasaustuKabugu* m = sakinPenceresi(
            o.oturum.get(), std::make_shared<SahteKok>(),
            [](QUrl) -> QCoro::Task<bool> { co_return true; }, &kabuk);
        ASSERT_NE(m, nullptr);
        o.goster(m);
        o.oturumuAc();
        m->durum()->gec(MasaustuGorunumu::uygulama);
        m->simdiCiz();
        olaylar();
        ASSERT_NE(kabuk, nullptr);
        m->simdiCiz();
        olaylar();
        auto* secim = kabuk->findChild<GorunumSecimi*>();
        auto* gezinme = kabuk->findChild<QWidget*>(QStringLiteral("sakin-gezinme"));
        ASSERT_NE(gezinme, nullptr);
        QWidget* icerik = nullptr;
        for (QWidget* w : kabuk->findChildren<QWidget*>())
            if (w->property("ekranAlani").toBool()) icerik = w;
        ASSERT_NE(icerik, nullptr);
        const int boy = d.pencere.height();
        EXPECT_EQ(m->ustlenildi(), d.alcak);
        EXPECT_EQ(m->findChild<UstCubuk*>()->isVisible(), !d.alcak);
        EXPECT_EQ(secim != nullptr && secim->isVisible(), d.alcak);
        // Alçakta sekmeler içeriğin solunda, değilse altında.
        EXPECT_EQ(gezinme->geometry().right() < icerik->mapTo(kabuk, QPoint(0, 0)).x(), d.alcak);
        if (!d.alcak) continue;
        EXPECT_GE(3 * icerik->height(), 2 * boy);
        o.agiKes();
        korumaliBaslat("sınama yenilemesi", kabuk->durum()->yenile());
        ASSERT_TRUE(o.bekle([&] {
            auto* b = kabuk->findChild<QWidget*>(QStringLiteral("sakin-cevrimdisi"));
            return b && b->isVisible();
        }));
        olaylar();
        EXPECT_GE(3 * icerik->height(), 2 * boy) << "çevrimdışı bantla";
        o.agiAc();
    }
}
