// Sakin ekranlarında klavye ve görünürlük: açılan ekranın ilk odağı (giriş ekranı geri okunu,
// kabuk site seçiciyi odaklamaz), sekme değişince odağın yeri, çıkış diyaloğu, site menüsünün
// hizası, büyük yazıda bandın simgesi ve alacak renginin her listede aynı olması.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

#include "arayuz/odak.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/gezinme_sekmesi.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_hareketler_sekmesi.h"
#include "sakin/sakin_kabugu.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const char* kGezinmeFirmalari = R"([
  {"id": 4, "slug": "acme-a", "name": "A Blok", "features": {"movements": true}},
  {"id": 9, "slug": "acme-b", "name": "B Blok"}])";

struct GezinmeOrtami : SakinEkranOrtami {
    std::shared_ptr<SahteKok> kok = std::make_shared<SahteKok>();
    SakinKabugu* kabuk = nullptr;

    explicit GezinmeOrtami(const Tema& t = Tema{}) : SakinEkranOrtami(t) {
        uclar.setFirmalar(jsonu(kGezinmeFirmalari));
        uclar.setOzet(4, jsonu(R"({"balance": "450.00", "overdue": "150.00",
            "units": [{"id": 7, "label": "A-3", "open": "450.00"}]})"));
        uclar.setHareketler(4, jsonu(R"([
            {"uuid": "h1", "type": "charge", "date": "2024-04-01", "title": "Nisan aidatı",
             "amount": "450.00", "open": "450.00", "due_on": "2024-04-10"},
            {"uuid": "h2", "type": "payment", "date": "2024-03-05", "amount": "450.00"}])"));
    }
    void kabukAc() {
        kabuk = new SakinKabugu(
            oturum.get(), [](QUrl) -> QCoro::Task<bool> { co_return true; }, kok, 0);
        goster(kabuk);
        bekle([this] {
            auto* o = qobject_cast<SakinOzetSekmesi*>(kabuk->icerik());
            return kabuk->durum()->yuklendi() && o && !o->durum()->yukleniyor();
        });
        olaylar();
    }
    QWidget* odak() const { return QApplication::focusWidget(); }
    // Odak bir denetimde mi (düğme, alan, seçici); değilse ekranın kabında ya da hiçbir yerde.
    static bool denetimde(const QWidget* w) {
        return w && (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
                     w->focusPolicy() & Qt::TabFocus);
    }
};

}  // namespace

TEST(SakinGezinme, GirisEkraniAcilincaHicbirDenetimOdakAlmaz) {
    GezinmeOrtami o;
    int geri = 0;
    auto* ekran = new SakinGirisEkrani(
        std::make_shared<SakinApiGirisi>(o.api),
        [](SakinGirisSonucu) -> QCoro::Task<> { co_return; }, [&geri] { ++geri; });
    o.goster(ekran);
    olaylar();
    EXPECT_FALSE(GezinmeOrtami::denetimde(o.odak()))
        << (o.odak() ? o.odak()->objectName().toStdString() : "");
    EXPECT_TRUE(odakIcinde(o.gezgin.get()));
    // Enter ve Boşluk geri dönmez.
    odagaTus(o.gezgin.get(), Qt::Key_Space);
    odagaTus(o.gezgin.get(), Qt::Key_Return);
    EXPECT_EQ(geri, 0);
    // Tab ekranın ilk denetiminden başlar.
    odagaTus(o.gezgin.get(), Qt::Key_Tab);
    EXPECT_EQ(o.odak(), o.bul(QStringLiteral("sakin-giris-geri")));
}

TEST(SakinGezinme, KabukAcilincaSiteSecicisiOdaklanmazIcerikDegisinceOdakYeniIcerikte) {
    GezinmeOrtami o;
    o.kabukAc();
    auto* secici = o.bul<QToolButton>(QStringLiteral("sakin-site-secici"));
    ASSERT_NE(secici, nullptr);
    EXPECT_NE(o.odak(), secici);
    EXPECT_FALSE(GezinmeOrtami::denetimde(o.odak()));

    // Gezinme çubuğundan seçilen sekmede odak sekme düğmesinde kalır.
    auto* hareketler = o.bul<GezinmeSekmesi>(QStringLiteral("sakin-sekme-1"));
    hareketler->setFocus(Qt::TabFocusReason);
    tikla(hareketler);
    olaylar();
    EXPECT_EQ(o.odak(), hareketler);
    EXPECT_TRUE(hareketler->isChecked());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(hareketler)->state().selected);

    // İçerikteki bir kart sekmeyi değiştirince odak yeni içeriğe geçer, rastgele bir denetime
    // (site seçici, sekme) atlamaz.
    o.kabuk->durum()->sekmeSec(SakinKabuguDurumu::kOzet);
    o.bekle([&] { return qobject_cast<SakinOzetSekmesi*>(o.kabuk->icerik()) != nullptr; });
    auto* kart = o.bul<DokunulanKutu>(QStringLiteral("sakin-gecikmis"));
    o.bekle([&] { return (kart = o.bul<DokunulanKutu>(QStringLiteral("sakin-gecikmis"))); });
    ASSERT_NE(kart, nullptr);
    kart->setFocus(Qt::TabFocusReason);
    tus(kart, Qt::Key_Return);
    olaylar();
    ASSERT_TRUE(qobject_cast<SakinHareketlerSekmesi*>(o.kabuk->icerik()));
    EXPECT_TRUE(odakIcinde(o.kabuk->icerik()))
        << (o.odak() ? o.odak()->metaObject()->className() : "yok");
}

TEST(SakinGezinme, CikisDiyalogunuOdakKartindaSiteMenusuHizali) {
    GezinmeOrtami o;
    o.kabukAc();
    tikla(o.bul<QToolButton>(QStringLiteral("sakin-site-secici")));
    olaylar();
    auto* a = o.bul<QPushButton>(QStringLiteral("sakin-site-4"));
    auto* b = o.bul<QPushButton>(QStringLiteral("sakin-site-9"));
    ASSERT_TRUE(a && b);
    // Seçili site işaretli ve odakta; işaretsiz öğe de işaret yeri ayırır (aynı hiza).
    EXPECT_EQ(o.odak(), a);
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(a->iconSize(), b->iconSize());
    o.gezgin->cik();
    olaylar();

    o.kabuk->durum()->sekmeSec(SakinKabuguDurumu::kDahaCok);
    olaylar();
    tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-cikis")));
    olaylar();
    auto* onay = o.bul<QPushButton>(QStringLiteral("sakin-cikis-onay"));
    ASSERT_NE(onay, nullptr);
    // Öbür diyaloglar gibi: hiçbir düğme odakta değil, odak diyaloğun kartında.
    EXPECT_FALSE(GezinmeOrtami::denetimde(o.odak()));
    EXPECT_TRUE(o.odak() && o.odak()->isAncestorOf(onay));
    odagaTus(o.gezgin.get(), Qt::Key_Escape);
    olaylar();
    EXPECT_EQ(o.bul(QStringLiteral("sakin-cikis-onay")), nullptr);
    EXPECT_EQ(o.kok->cikarilan, 0);
}

TEST(SakinGezinme, BuyukYazidaBantSimgesiBuyurOdemeAlacakRenginde) {
    Tema t;
    t.yaziOlcegi = 2.0;
    GezinmeOrtami o(t);
    // Yüksek pencere: alçak pencerede bant çubuk yazısıyla (en çok yüzde 150) çizilir.
    o.gezgin->resize(720, 1400);
    o.kabukAc();
    o.agiKes();
    korumaliBaslat("yenileme", o.kabuk->durum()->yenile());
    o.bekle([&] { return o.bul(QStringLiteral("sakin-cevrimdisi")) != nullptr; });
    auto* simge = o.bul(QStringLiteral("sakin-cevrimdisi"))->findChild<SimgeEtiketi*>();
    ASSERT_NE(simge, nullptr);
    EXPECT_EQ(simge->size(), QSize(48, 48));

    // Ödeme satırının tutarı özetteki alacak satırları gibi alacak renginde.
    o.agiAc();
    auto* h = new HareketSatiri(*SakinHareket::json(
        jsonu(R"({"uuid": "h2", "type": "payment", "date": "2024-03-05", "amount": "450.00"})")));
    o.goster(h);
    auto* tutar = h->findChild<QLabel*>(QStringLiteral("sakin-hareket-tutar"));
    ASSERT_NE(tutar, nullptr);
    auto* ic = h->findChild<QLabel*>(QStringLiteral("sakin-hareket-tutar-ic"));
    QLabel* gorunen = tutar->isVisible() ? tutar : ic;
    EXPECT_EQ(gorunen->palette().color(QPalette::WindowText), Tema::of(h).sema.basari);
}

// Büyük yazıda dar pencerede sekme etiketi kısalmaz: çubuk yalnız tam etiketiyle sığan ilk
// sekmeleri ve "Daha çok"u gösterir, kalanlar "Daha çok" listesinin başında satırdır ve oradan
// seçilir ("Daha çok" vurgulu kalır). Çubuktaki her sekme tam etiketli, en az 48x48.
TEST(SakinGezinme, BuyukYazidaSekmeEtiketiKisalmaz) {
    struct Durum {
        int yuzde, genislik, enAz, enCok;  // çubuktaki ilk sekme sayısının aralığı
        int yukseklik = 768;
    };
    const Durum durumlar[] = {
        {100, 683, 3, 3},  // 1366 ekranın yarısı: normal yazıda hiçbir şey değişmez
        {150, 683, 1, 3},
        // Alçak pencerede çubuğun yazısı en çok yüzde 150: yüzde 150'deki gibi.
        {200, 683, 1, 3},
        {200, 683, 1, 2, 1400},  // yüksek pencerede dört tam etiket sığmaz
        {200, 1024, 3, 3},       // en dar galeri penceresi
    };
    const QStringList etiketler = {QStringLiteral("Özet"), QStringLiteral("Hareketler"),
                                   QStringLiteral("Duyurular")};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.yuzde << " % " << d.genislik);
        Tema t;
        t.yaziOlcegi = d.yuzde / 100.0;
        GezinmeOrtami o(t);
        o.gezgin->resize(d.genislik, d.yukseklik);
        o.uclar.setOzet(4, jsonu(R"({"balance": "0", "unread_announcements": 2})"));
        o.kabukAc();
        o.bekle([&] { return o.kabuk->durum()->okunmamis() == 2; });
        const int n = o.kabuk->durum()->cubuktakiSekme();
        EXPECT_GE(n, d.enAz);
        EXPECT_LE(n, d.enCok);
        // Okunmamış rozeti görünen sekmede: "Duyurular" çubukta değilse "Daha çok"ta.
        const int rozetli = n == 3 ? 2 : 3;
        for (int i : {2, 3})
            EXPECT_EQ(o.kabuk->findChild<GezinmeSekmesi*>(QStringLiteral("sakin-sekme-%1").arg(i))
                          ->rozet(),
                      i == rozetli ? 2 : 0)
                << i;

        QStringList cubukta;
        for (auto* s : o.bul(QStringLiteral("sakin-gezinme"))->findChildren<GezinmeSekmesi*>()) {
            if (!s->isVisible()) continue;
            SCOPED_TRACE(s->text().toStdString());
            EXPECT_GE(s->width(), s->tamEtiketGenisligi());
            EXPECT_GE(s->width(), 48);
            EXPECT_GE(s->height(), 48);
            EXPECT_EQ(s->accessibleName(), s->text());
            cubukta << s->text();
        }
        EXPECT_EQ(cubukta, etiketler.mid(0, n) << QStringLiteral("Daha çok"));

        tikla(o.bul(QStringLiteral("sakin-sekme-3")));
        o.bekle([&] { return o.bul(QStringLiteral("sakin-cikis")) != nullptr; });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(o.bul(QStringLiteral("sakin-sekme-satiri-%1").arg(i)) != nullptr, i >= n)
                << i;
        if (n == 3) continue;
        // Listeden seçilen sekme açılır; çubukta "Daha çok" vurgulu kalır.
        tikla(o.bul(QStringLiteral("sakin-sekme-satiri-%1").arg(n)));
        o.bekle([&] { return o.kabuk->durum()->sekme() == n; });
        olaylar();
        EXPECT_TRUE(o.bul<GezinmeSekmesi>(QStringLiteral("sakin-sekme-3"))->isChecked());
    }
}
