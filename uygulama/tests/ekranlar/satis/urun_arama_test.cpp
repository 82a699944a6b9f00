// Ürün araması: en yeni tuşun kazanması, Enter'ın karar olması (ardından gelen tuş onu düşürmez),
// "Ürün bulunamadı"nın ve okuma hatasının alanın altında ve satış ekranının ileti satırında
// nerede, ne zaman durduğu. Gerçek şirket veritabanı; okumaların teslim sırasını test denetler.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <vector>

#include "../../arayuz/girdi.h"
#include "altyapi/tamamlayici.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "gorev_bekle.h"
#include "kesinti/sepet_durumu.h"
#include "kosul_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "satis_destegi.h"
#include "veri/baglanti.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

QStringList aramaSonucAdlari(const UrunAramaDurumu& d) {
    QStringList l;
    for (const UrunOzeti& u : d.sonuclar()) l << u.ad;
    return l;
}

// Okumayı çağıranın iş parçacığında hemen yürüten, sonucunu ise test bırakana dek teslim etmeyen
// çalıştırıcı: sonuçların hangi sırayla geldiğini test belirler.
struct TeslimKapisi {
    std::vector<Tamamlayici<>> teslimler;
    OkumaCalistirici calistirici() {
        return [this](std::function<void()> is) -> QCoro::Task<> {
            is();
            Tamamlayici<> teslim;
            teslimler.push_back(teslim);
            co_await teslim;
        };
    }
};

// Satış ekranının yanında kendi alanı ve kapılı çalıştırıcısıyla bir arama; seçilenler ve
// bulunamayanlar kaydedilir.
struct KapiliArama {
    TeslimKapisi kapi;
    QLineEdit* alan;
    UrunAramaDurumu* durum;
    QStringList secilenler;
    QStringList bulunamayanlar;

    explicit KapiliArama(SatisOrtami& o) : alan(new QLineEdit(o.ekran())) {
        durum = new UrunAramaDurumu(
            alan, [k = o.kurulum()] { return k->okuma(); },
            [this](const UrunSecimi& s) { secilenler << s.urun.ad; },
            [this](const QString& m) { bulunamayanlar << m; }, kapi.calistirici());
    }
    void yaz(const QString& metin) {
        alan->setText(metin);
        durum->degisti();
    }
    void enter(const QString& metin) {
        alan->setText(metin);
        durum->gonder();
    }
    void birak(size_t i) {
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() > i; })) << i;
        kapi.teslimler[i].tamamla();
    }
    void sessiz() { gorevBekle(durum->sessizlik()); }
};

}  // namespace

// Yürüyen (kısa anahtar) aramanın sonucu yoldayken yeni tuşlar: eski sonuç yeninin üstüne
// yazılmaz, aradaki tuşlar hiç aranmaz; Enter'dan önce yazılanın eski sonucu da karar vermez.
TEST(UrunArama, EskiAramaninSonucuYenisininUstuneYazilmaz) {
    SatisOrtami o;
    KapiliArama a(o);

    // Kısa anahtarın sonucu yolda; indeksli "termos" hemen gelir, eski sonuç üstüne yazmaz.
    a.yaz(QStringLiteral("Si"));
    ASSERT_EQ(a.kapi.teslimler.size(), 1u);
    a.yaz(QStringLiteral("termos"));
    EXPECT_EQ(aramaSonucAdlari(*a.durum), QStringList{QStringLiteral("Termos")});
    a.birak(0);
    a.sessiz();
    EXPECT_EQ(aramaSonucAdlari(*a.durum), QStringList{QStringLiteral("Termos")});

    // Bir kısa anahtar yoldayken iki tuş daha: yalnız en yenisi sıraya girer, arası atlanır.
    a.yaz(QStringLiteral("Si"));
    a.yaz(QStringLiteral("D"));
    a.yaz(QStringLiteral("Bu"));
    ASSERT_EQ(a.kapi.teslimler.size(), 2u);
    a.birak(1);
    ASSERT_TRUE(kosulBekle([&] { return a.kapi.teslimler.size() == 3; }));
    // "Si" eskidi, gösterilmedi: yenisi gelene dek önceki sonuçlar durur.
    EXPECT_EQ(aramaSonucAdlari(*a.durum), QStringList{QStringLiteral("Termos")});
    a.birak(2);
    a.sessiz();
    EXPECT_EQ(aramaSonucAdlari(*a.durum), QStringList{QStringLiteral("Buzdolabı")});
    EXPECT_EQ(a.kapi.teslimler.size(), 3u);

    // Enter'dan sonra gelen eski sonuç da yazılmaz; Enter'ın kendi araması seçer.
    a.yaz(QStringLiteral("Si"));
    a.enter(QStringLiteral("Bu"));
    a.birak(3);
    ASSERT_TRUE(kosulBekle([&] { return a.kapi.teslimler.size() == 5; }));
    EXPECT_TRUE(aramaSonucAdlari(*a.durum).isEmpty());
    EXPECT_TRUE(a.secilenler.isEmpty());
    a.birak(4);
    a.sessiz();
    EXPECT_EQ(a.secilenler, QStringList{QStringLiteral("Buzdolabı")});
    EXPECT_TRUE(aramaSonucAdlari(*a.durum).isEmpty());
    EXPECT_FALSE(a.durum->ariyor());
}

// Enter bir karardır: hemen ardından (kararın sonucu gelmeden) yazılan tuş onu düşürmez. Karar
// basıldığı metinle verilir (ürün eklenir ya da "Ürün bulunamadı"); yeni metin kendi aramasıyla,
// kararın ardından listelenir. Birden çok eşleşmede alan yazılanın kalır. Adları yürüyen de
// indeksli arama da aynı sonuca varır.
TEST(UrunArama, EnterdenHemenSonraGelenTusKarariDusurmez) {
    // teslim: arkada yürüyen okuma sayısı (yürüyen karar ve onun ardına giren tuş).
    const struct {
        const char* ad;
        const char* enter;  // Enter'ın metni
        const char* tus;    // hemen ardından alanın metni
        size_t teslim;
        QStringList secilen;
        QStringList bulunamayan;
        QStringList liste;  // sonda alanın altındaki liste (yeni metnin)
    } durumlar[] = {
        {"yürüyen, tek eşleşme", "Bu", "Ter", 2, {"Buzdolabı"}, {}, {"Termos"}},
        {"yürüyen, eşleşme yok", "Zq", "Ter", 2, {}, {"Zq"}, {"Termos"}},
        {"yürüyen, çok eşleşme", "Si", "Ter", 2, {}, {}, {"Termos"}},
        {"indeksli, tek eşleşme", "termos", "Bu", 1, {"Termos"}, {}, {"Buzdolabı"}},
        {"indeksli, eşleşme yok", "zqxw", "Bu", 1, {}, {"zqxw"}, {"Buzdolabı"}},
        {"indeksli, çok eşleşme", "simit", "Bu", 1, {}, {}, {"Buzdolabı"}},
    };
    SatisOrtami o;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KapiliArama a(o);
        a.enter(QString::fromUtf8(d.enter));
        a.yaz(QString::fromUtf8(d.tus));
        // Kararın sonucu tuştan sonra gelir.
        for (size_t i = 0; i < d.teslim; ++i) a.birak(i);
        a.sessiz();
        EXPECT_EQ(a.secilenler, d.secilen);
        EXPECT_EQ(a.bulunamayanlar, d.bulunamayan);
        EXPECT_EQ(a.alan->text(), QString::fromUtf8(d.tus));
        EXPECT_EQ(aramaSonucAdlari(*a.durum), d.liste);
        EXPECT_FALSE(a.durum->ariyor());
        delete a.alan;
    }
}

// Okuyucudan art arda iki kod: ilkinin kararı (adları yürüyen) yoldayken gelen barkod onun önüne
// geçmez; ürünler okutulduğu sırayla eklenir.
TEST(UrunArama, KararlarSirayla) {
    SatisOrtami o;
    KapiliArama a(o);
    a.enter(QStringLiteral("Bu"));
    a.enter(QStringLiteral("8690001"));
    a.enter(QStringLiteral("Zq"));
    EXPECT_TRUE(a.secilenler.isEmpty());
    for (size_t i = 0; i < 3; ++i) a.birak(i);
    a.sessiz();
    EXPECT_EQ(a.secilenler, (QStringList{QStringLiteral("Buzdolabı"), QStringLiteral("Çay")}));
    EXPECT_EQ(a.bulunamayanlar, QStringList{QStringLiteral("Zq")});
}

// "Ürün bulunamadı" yalnız alanın şimdiki metninin biten aramasında eşleşme yoksa görünür; eski
// bir iletinin yanında da eşleşmelerin altında da durmaz. Satış ekranının ileti satırındaki
// "Ürün bulunamadı" (Enter'ın) sonraki tuşla ya da yeni eşleşmelerle gider; aramanın alandaki
// "Ürün bulunamadı"sı tuşla hemen, eklenen satırla da gider.
TEST(UrunArama, BulunamadiYalnizBitenAramadaVeTekIletiOlarak) {
    const QString yok = QStringLiteral("Ürün bulunamadı");
    SatisOrtami o;
    QLineEdit* alan = o.ekran()->arama()->alan();
    UrunAramaDurumu* durum = o.ekran()->arama()->durum();
    const auto bak = [&](const QString& ileti, const QString& satir, int eslesme) {
        EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")), ileti);
        EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("urun-arama-yok")), satir);
        EXPECT_EQ(o.ekran()->arama()->satirlar().size(), eslesme);
    };
    const auto bitsin = [&] {
        gorevBekle(durum->sessizlik());
        olaylar();
    };
    {
        SCOPED_TRACE("yazılan eşleşmez: eski ileti kalkar");
        o.tara(QStringLiteral("8690001"));
        bak(QStringLiteral("Çay sepete eklendi."), {}, 0);
        o.aramaYaz(QStringLiteral("869x"));
        bak({}, yok, 0);
    }
    {
        SCOPED_TRACE("tuş: alanın satırı hemen gider, yeni metin aranınca yine söylenir");
        tus(alan, Qt::Key_Backspace);
        bak({}, {}, 0);
        bitsin();
        bak({}, yok, 0);
    }
    {
        SCOPED_TRACE("aranırken (kısa anahtar, arkada) söylenmez");
        alan->setText(QStringLiteral("zq"));
        durum->degisti();
        EXPECT_TRUE(durum->ariyor());
        bak({}, {}, 0);
        bitsin();
        bak({}, yok, 0);
    }
    {
        SCOPED_TRACE("Enter eşleşmez: ileti satırında, alanın satırı boş; tuşla gider");
        tus(alan, Qt::Key_Return);
        bitsin();
        bak(yok, {}, 0);
        o.aramaYaz(QStringLiteral("Ter"));
        bak({}, {}, 1);
    }
    {
        SCOPED_TRACE("Enter'ın kararı tuştan sonra gelir: yeni metnin eşleşmeleri onu kaldırır");
        alan->setText(QStringLiteral("Zq"));
        durum->gonder();  // kısa anahtar: karar arkada
        yaz(alan, QStringLiteral("Ter"));
        durum->degisti();
        bitsin();
        bak({}, {}, 1);
    }
    {
        SCOPED_TRACE("alanda eşleşmez, sonra satır eklenir");
        alan->clear();
        o.aramaYaz(QStringLiteral("zqxw"));
        bak({}, yok, 0);
        o.sepet()->urunEkle(o.urun(4));
        o.ekran()->durum()->toplamla(QStringLiteral("Termos sepete eklendi."));
        olaylar();
        bak(QStringLiteral("Termos sepete eklendi."), {}, 0);
        EXPECT_EQ(alan->text(), QStringLiteral("zqxw"));
    }
}

// Okunamayan arama "Ürün bulunamadı" demez: alanın altında okuma hatası (hata renginde), rapor bir
// kez; Enter'ın okuması da. Kapanmış veritabanı sessizdir.
TEST(UrunArama, OkumaHatasiBulunamadiDegildir) {
    const struct {
        const char* ad;
        std::function<void()> at;
        QString satir;
        int rapor;
    } durumlar[] = {
        {"disk", [] { throw SqliteHatasi(SQLITE_IOERR, QStringLiteral("disk I/O error")); },
         QStringLiteral("Ürünler okunamadı; yeniden deneyin, sürerse programı yeniden başlatın."),
         1},
        {"kapalı veritabanı",
         [] { throw DurumHatasi(QStringLiteral("Veritabanı kapalı.")); },
         {},
         0},
    };
    SatisOrtami o;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto* alan = new QLineEdit(o.ekran());
        QStringList olanlar;
        auto at = d.at;
        auto* durum = new UrunAramaDurumu(
            alan, [k = o.kurulum()] { return k->okuma(); },
            [&](const UrunSecimi& s) { olanlar << s.urun.ad; },
            [&](const QString& m) { olanlar << QStringLiteral("yok: ") + m; },
            [at](std::function<void()>) -> QCoro::Task<> {
                at();
                co_return;
            });
        for (bool enter : {false, true}) {
            SCOPED_TRACE(enter ? "Enter" : "yazarken");
            alan->setText(QStringLiteral("Si"));  // kısa anahtar: arkada
            ::testing::internal::CaptureStderr();
            enter ? durum->gonder() : durum->degisti();
            gorevBekle(durum->sessizlik());
            const std::string rapor = ::testing::internal::GetCapturedStderr();
            int n = 0;
            for (size_t i = rapor.find("beklenmeyen hata"); i != std::string::npos;
                 i = rapor.find("beklenmeyen hata", i + 1))
                ++n;
            EXPECT_EQ(n, d.rapor) << rapor;
            EXPECT_EQ(durum->durumSatiri(), d.satir);
            EXPECT_EQ(durum->durumHatasi(), !d.satir.isEmpty());
            EXPECT_TRUE(durum->sonuclar().empty());
            EXPECT_TRUE(olanlar.isEmpty());
            alan->clear();
            durum->degisti();
        }
        delete alan;
    }
}

// Klavyeyle seçim: alandan Tab ilk sonuca gider (sonuç listesinin kendisi görünmez bir durak
// değildir), Enter onu sepete ekler, odak aramaya döner.
TEST(UrunArama, TabIlkSonucaEnterEkler) {
    SatisOrtami o;
    QLineEdit* alan = o.ekran()->arama()->alan();
    alan->setFocus(Qt::OtherFocusReason);
    o.aramaYaz(QStringLiteral("Simit"));
    gorevBekle(o.ekran()->arama()->durum()->sessizlik());
    olaylar();
    const auto satirlar = o.ekran()->arama()->satirlar();
    ASSERT_EQ(satirlar.size(), 3);
    odagaTus(alan, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), satirlar.first());
    odagaTus(alan, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), satirlar.at(1));
    odagaTus(alan, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(o.sepet()->satirlar().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), alan);
}
