// Bölümler ve borç durumu: sahte hizmetin site görüntüsüyle inmiş gerçek şirket veritabanı
// üzerinde ekran; bölüm numarası sırası, blok sütunu, gecikme kuralları, tutar biçimi, aramalar,
// kısaltılmış veri, ayrıntıdan tahsilata geçiş ve tahsilat izni.
#include <gtest/gtest.h>

#include <QPushButton>

#include <QImage>
#include <QLineEdit>

#include "../../arayuz/girdi.h"
#include "../../ses/duyuru_kaydi.h"
#include "../sirket_ortami_destegi.h"
#include "arayuz/tema.h"
#include "ekranlar/aidat/aidat_karti.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/aidat/bolumler_ekrani.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ornek_goruntuler.h"
#include "utf8_metin.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Members are built in the order declared, so the company database exists before the window that
// takes it, and on teardown the window goes first. The screen pointer is not deleted here; it is
// handed to the window through ekle().
struct BolumlerOrtami {
    SirketOrtami sirket;
    DuyuruKaydi duyurular;
    SirketPenceresi pencere;
    BolumlerEkrani* ekran = nullptr;

    // The view choice has three states: nullopt writes no preference and leaves the screen its own
    // default, true stores "tablo" and false stores "kart". Tests that read rows through tablo()
    // pass true, and tests that read card texts pass false.
    explicit BolumlerOrtami(const ApartmanGoruntusuAyari& ayar = {},
                            std::optional<bool> tablo = std::nullopt, const Tema& tema = Tema{})
        : sirket(7, QStringLiteral("apartman"), {apartmanGoruntusu(ayar)}), pencere(sirket, tema) {
        // The preference is stored before the screen is constructed, so the screen meets it from
        // its first build. Writing it afterwards would need a refresh before the lists could
        // change.
        if (tablo) {
            for (const char* ad : {"bolumler", "borc-durumu", "bolum-borclari"}) {
                sirket.metaYaz(ListeGorunumu::anahtar(QLatin1String(ad)),
                               *tablo ? QStringLiteral("tablo") : QStringLiteral("kart"));
            }
        }
        ekran = new BolumlerEkrani(nullptr, sirket.saat());
        pencere.ekle(ekran);
        pencere.goster();
    }
    QWidget* kok() const { return pencere.pencere(); }
    void yenile() {
        ekran->yenile();
        olaylar();
    }
    // The ASSERT macros need a function returning void, and a failure returns from this helper
    // alone. The calling test carries on with the failure recorded.
    void ara(const QString& metin) {
        auto* alan = bul<QLineEdit>(kok(), QStringLiteral("bolumler-arama"));
        ASSERT_NE(alan, nullptr);
        alan->setText(metin);
        olaylar();
    }
    void bas(const QString& ad) {
        auto* d = bul(kok(), ad);
        ASSERT_NE(d, nullptr) << ad.toStdString();
        tikla(d);
        olaylar();
    }
    // The cast gives null when the widget is of another kind or holds another row type, so callers
    // check for null before using the table. One test relies on null to show that the debt table
    // was not built.
    template <class S>
    VeriTablosu<S>* tablo(const QString& ad) {
        return dynamic_cast<VeriTablosu<S>*>(bul(kok(), ad));
    }
    // Kart listesinin kartlarının erişilebilir adları, sırayla (görünmeyenler dahil).
    QStringList kartlar(const QString& ad) {
        // A missing list gives the same empty result as a list without cards, so a size of 0 does
        // not tell the two apart.
        QStringList l;
        if (auto* k = bul<AidatKartListesi>(kok(), ad)) {
            for (int i = 0; i < k->kartSayisi(); ++i) l << k->kart(i).etiket;
        }
        return l;
    }
    // Bölüm tablosunun sıradaki etiketleri.
    QStringList bolumSirasi() {
        QStringList l;
        auto* t = tablo<BolumOzeti>(QStringLiteral("tablo-bolumler"));
        if (!t) return l;
        // siradaki(i) follows the sort chosen in the table, while satirlar() supplies just the row
        // count here. Reading satirlar() by index would not show the effect of a sort.
        for (int i = 0; i < int(t->satirlar().size()); ++i) l << t->siradaki(i).etiket;
        return l;
    }
};

}  // namespace

// Whole numbers are compared by value, so "2" comes before "10" although text order would reverse
// them, and they come before text, so "12" precedes "12A". Surrounding spaces, a plus sign and
// leading zeros do not count. An empty string or a lone "-" is no number and therefore sorts after
// "1". The twenty-digit pair does not fit in 64 bits and must still compare as numbers.
TEST(NoAnahtari, TamSayilarOnceSayiOlarakSonraTurkceSira) {
    const struct {
        const char* a;
        const char* b;
        // The exact value -1, 0 or 1 is expected, since EXPECT_EQ compares more than the sign.
        int beklenen;
    } durumlar[] = {
        {"2", "10", -1},
        {"10", "B", -1},
        {"a", "B", -1},
        {" 7 ", "7", 0},
        {"-3", "2", -1},
        {"+07", "7", 0},
        {"12", "12A", -1},
        {"12A", "12B", -1},
        {"ç", "d", -1},
        {"ı", "i", -1},
        {"99999999999999999999", "100000000000000000000", -1},
        {"", "1", 1},
        {"-", "1", 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.a) + " ? " + d.b);
        EXPECT_EQ(NoAnahtari{u8(d.a)}.karsilastir(NoAnahtari{u8(d.b)}), d.beklenen);
        // Swapping the sides must flip the sign, otherwise a sort using this key would have no
        // consistent order. For equal keys such as " 7 " and "7" the expected value stays 0.
        EXPECT_EQ(NoAnahtari{u8(d.b)}.karsilastir(NoAnahtari{u8(d.a)}), -d.beklenen);
    }
}

TEST(BolumlerEkrani, AidatVerisiYokkenYalnizBaslikVeCumle) {
    ApartmanGoruntusuAyari ayar;
    // With no dues data in the snapshot the screen has nothing to search, switch or date, so those
    // controls must be gone and the sentence stands alone.
    ayar.aidatVar = false;
    BolumlerOrtami o(ayar);
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolumler-bilgi-yok")),
              u8("Bölüm bilgisi henüz inmedi; bağlantı gelince eşitlenir."));
    for (const char* ad : {"bolumler-cip-bolumler", "bolumler-cip-borc", "bolumler-arama",
                           "gorunum-bolumler", "bolumler-saat"}) {
        EXPECT_FALSE(gorunur(o.kok(), QLatin1String(ad))) << ad;
    }
}

TEST(BolumlerEkrani, TabloNoSirasiBlokSutunuVeGecikme) {
    // The same data is shown with and without blocks, because the "Blok" column must follow the
    // snapshot while the order by number stays the same in both.
    for (const bool bloklu : {true, false}) {
        SCOPED_TRACE(bloklu ? "bloklu" : "bloksuz");
        ApartmanGoruntusuAyari ayar;
        ayar.bloklu = bloklu;
        BolumlerOrtami o(ayar, true);
        EXPECT_EQ(metni(o.kok(), QStringLiteral("bolumler-saat")), u8("09:00 itibarıyla, tahmini"));
        auto* t = o.tablo<BolumOzeti>(QStringLiteral("tablo-bolumler"));
        ASSERT_NE(t, nullptr);
        const QStringList basliklar = t->gosterilenBasliklar();
        EXPECT_EQ(basliklar.contains(QStringLiteral("Blok")), bloklu);
        denetimlerErisilebilir(o.kok(), QStringLiteral("bölüm tablosu"));
        // Anlık görüntü sırası 10, B, 2, a, 1; "No" artan: 1, 2, 10, a, B.
        t->durum()->sirala(QStringLiteral("No"));
        olaylar();
        QStringList nolar;
        // The last word of the label is the unit number, so "A Blok / 10" gives "10". Taking it
        // from the end lets one expected list serve both the block and the no-block run.
        for (const QString& e : o.bolumSirasi()) nolar << e.section(QLatin1Char(' '), -1);
        EXPECT_EQ(nolar, (QStringList{"1", "2", "10", "a", "B"}));
        // Sorting by the same heading a second time turns the order round, so "B", the last of the
        // ascending list, is now first.
        t->durum()->sirala(QStringLiteral("No"));
        olaylar();
        EXPECT_EQ(o.bolumSirasi().first().section(QLatin1Char(' '), -1), QStringLiteral("B"));
    }
}

// The test reads the untouched snapshot first, then records one payment and checks how the cards,
// the table columns, the debt list and the detail view treat a unit whose overdue figure is left
// over after its balance has reached zero.
TEST(BolumlerEkrani, GecikmeKurallariVeTutarBicimi) {
    BolumlerOrtami o({}, false);
    // Kartlar: 1250.50 geciken "1.250,50" olarak.
    const auto bolumler = o.sirket.kurulum()->okuma()->bolumAra(QString(), 500);
    ASSERT_EQ(bolumler.size(), 5u);
    EXPECT_EQ(BolumlerEkrani::bolumKartMetni(bolumler[0]),
              u8("Açık 1.500,00\u00a0₺ · Geciken 1.250,50\u00a0₺ · En eski vade 01.03.2024 · "
                 "Son ödeme 10.04.2024"));
    const QStringList kartlar = o.kartlar(QStringLiteral("kartlar-bolumler"));
    ASSERT_EQ(kartlar.size(), 5);
    // The accessible name spells amounts in words instead of digits: 1500.00 becomes "bin beş yüz
    // lira" and 1250.50 becomes "bin iki yüz elli lira elli kuruş".
    EXPECT_EQ(kartlar[0], u8("A Blok / 10, Açık bin beş yüz lira, Geciken bin iki yüz elli lira "
                             "elli kuruş"));

    // Bölüm 2'nin 50.00'lık gecikmiş borcu bu cihazda tahsil edilir: kalan 0.00, geciken 50.00.
    AidatTahsilatGirdisi g;
    g.cariId = 14;
    // Ids follow the snapshot order 10, B, 2, a, 1 and are not the unit numbers. Id 2 is the unit
    // labelled "A Blok / B", id 3 is "A Blok / 2" and id 5 is "A Blok / 1".
    g.bolumId = 2;
    g.tutar = QStringLiteral("50.00");
    g.hesapId = 1;
    ASSERT_TRUE(gorevBekle(o.sirket.kurulum()->kesintiServisi()->aidatTahsilatKaydet(g)).ok);
    // Background work has to finish and the event loop has to run before the next read, or the
    // cards checked later could still show the state before the payment.
    o.sirket.islerBitsin();
    olaylar();
    const auto sonra = o.sirket.kurulum()->okuma()->bolumAra(QString(), 500);
    const BolumOzeti& ikinci = sonra[1];
    // These two values are the premise of what follows. The local payment of 50.00 brings the
    // remaining balance to 0.00, but the overdue figure stays at 50.00, so the two disagree.
    ASSERT_EQ(ikinci.kalan, QStringLiteral("0.00"));
    ASSERT_EQ(ikinci.geciken, QStringLiteral("50.00"));
    // Tablo: "gecikmeli" yok, vurgu yok; kart yine de "Geciken"i gösterir.
    auto sutunlar = BolumlerEkrani::bolumSutunlari(true, nullptr);
    const auto& bakiye = sutunlar.back();
    // The table's late mark needs an open balance as well as an overdue amount. Unit 2 has 0.00
    // open and 50.00 overdue and gets no mark; unit 1 has 1500.00 open and 1250.50 overdue and
    // gets "gecikmeli" with the highlight.
    EXPECT_EQ(bakiye.altMetin(ikinci), std::nullopt);
    EXPECT_FALSE(bakiye.vurgu(ikinci));
    EXPECT_EQ(bakiye.altMetin(sonra[0]), QStringLiteral("gecikmeli"));
    EXPECT_TRUE(bakiye.vurgu(sonra[0]));
    EXPECT_TRUE(BolumlerEkrani::bolumKartMetni(ikinci).contains(u8("Geciken 50,00\u00a0₺")));
    EXPECT_TRUE(
        o.kartlar(QStringLiteral("kartlar-bolumler"))[1].contains(QStringLiteral("Geciken")));

    // Borç durumu: geciken > 0, kalan 0.00: satır "gecikmeli", kart " (gecikmeli)", Kalan
    // hücresinde alt metin yok.
    o.bas(QStringLiteral("bolumler-cip-borc"));
    denetimlerErisilebilir(o.kok(), QStringLiteral("borç kartları"));
    const auto borclar = o.sirket.kurulum()->okuma()->borcDurumu();
    // The row is looked up by unit id, so the check does not depend on the order in which the debt
    // list is read.
    const auto it = std::find_if(borclar.begin(), borclar.end(),
                                 [](const BorcDurumuSatiri& s) { return s.bolumId == 2; });
    ASSERT_NE(it, borclar.end());
    EXPECT_TRUE(BolumlerEkrani::borcEtiketi(*it).endsWith(QStringLiteral(", gecikmeli")));
    EXPECT_TRUE(BolumlerEkrani::borcKartMetni(*it).endsWith(QStringLiteral(" (gecikmeli)")));
    // The column is copied rather than referenced, so it does not depend on how long the list
    // returned by borcSutunlari() lives.
    const auto kalan = BolumlerEkrani::borcSutunlari().back();
    EXPECT_EQ(kalan.altMetin(*it), std::nullopt);
    EXPECT_FALSE(kalan.vurgu(*it));
    const QStringList borcKartlari = o.kartlar(QStringLiteral("kartlar-borc-durumu"));
    // Debt rows and cards must match one to one, so the paid-off unit keeps its card as well.
    EXPECT_EQ(borcKartlari.size(), int(borclar.size()));
    EXPECT_TRUE(
        borcKartlari.join(u'|').contains(u8("A Blok / B, İsmail Demir, Borç elli lira, "
                                            "Ödenen elli lira, Kalan sıfır lira, gecikmeli")));

    // Ayrıntı: "Geciken" de tutarGoster ile.
    o.ekran->sec(1);
    olaylar();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolum-acik")), u8("Açık (tahmini): 1.500,00\u00a0₺"));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolum-geciken")), u8("Geciken: 1.250,50\u00a0₺"));
}

TEST(BolumlerEkrani, AramalarKisiAdiVeNoktasizI) {
    BolumlerOrtami o({}, false);
    // The lambda asks for the cards again on each call, so one helper serves both lists and
    // reflects the latest search.
    auto kartSayisi = [&](const char* kutu) { return o.kartlar(QLatin1String(kutu)).size(); };
    // Sakin adı bölümü bulur: yarın başlayan kiracı da kayıtlı sakindir.
    o.ara(u8("zeynep"));
    ASSERT_EQ(kartSayisi("kartlar-bolumler"), 1);
    EXPECT_TRUE(o.kartlar(QStringLiteral("kartlar-bolumler"))[0].startsWith(u8("A Blok / 2,")));
    o.ara(u8("ışıl"));
    ASSERT_EQ(kartSayisi("kartlar-bolumler"), 1);
    EXPECT_TRUE(o.kartlar(QStringLiteral("kartlar-bolumler"))[0].startsWith(u8("A Blok / 10,")));
    o.ara(u8("yok böyle biri"));
    EXPECT_EQ(kartSayisi("kartlar-bolumler"), 0);

    // Borç durumu aynı aramayı tutar; "IL" "ıl" olur: Yılmaz ve Ilgaz, İsmail değil.
    o.bas(QStringLiteral("bolumler-cip-borc"));
    // Switching the chip must keep the typed text, and the debt list is filtered by it at once,
    // which is why its empty message shows before anything new is typed.
    EXPECT_EQ(bul<QLineEdit>(o.kok(), QStringLiteral("bolumler-arama"))->text(),
              u8("yok böyle biri"));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("borc-durumu-bos")));
    o.ara(QStringLiteral("IL"));
    const QStringList l = o.kartlar(QStringLiteral("kartlar-borc-durumu"));
    ASSERT_EQ(l.size(), 2);
    // Unit 10 stands before unit 1 here, so the debt cards keep the order of the read and are not
    // sorted by unit number.
    EXPECT_TRUE(l[0].startsWith(u8("A Blok / 10, Ayşe Yılmaz")));
    EXPECT_TRUE(l[1].startsWith(u8("A Blok / 1, Ilgaz Şahin")));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("borc-durumu-bos")));
    // The other half of the casing rule: İ lowers to the dotted i, so this search reaches
    // "İsmail".
    o.ara(u8("i"));
    EXPECT_TRUE(o.kartlar(QStringLiteral("kartlar-borc-durumu")).join(u'|').contains(u8("İsmail")));
}

TEST(BolumlerEkrani, AyrintiTahsilatVeGeriDonus) {
    BolumlerOrtami o({}, true);
    o.ara(u8("ayşe"));
    auto* t = o.tablo<BolumOzeti>(QStringLiteral("tablo-bolumler"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->satirlar().size(), 1u);
    // The id comes from the row that the search left, so the detail opened is that of the unit
    // found by its resident's name.
    o.ekran->sec(t->satirlar()[0].id);
    olaylar();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolum-adi")), u8("A Blok / 10"));
    // Sakinler: eski malik ve yarın başlayan kiracı "eski".
    auto* borclar = o.tablo<AcikBorc>(QStringLiteral("tablo-bolum-borclari"));
    ASSERT_NE(borclar, nullptr);
    EXPECT_EQ(borclar->satirlar().size(), 2u);
    auto* al = bul<EtiketliDugme>(o.kok(), QStringLiteral("tahsilat-al"));
    ASSERT_NE(al, nullptr);
    // The accessible name carries the unit's label, so the button makes sense when read out
    // without the page around it.
    EXPECT_EQ(al->accessibleName(), u8("Tahsilat al, A Blok / 10"));
    denetimlerErisilebilir(o.kok(), QStringLiteral("ayrıntı"));
    o.bas(QStringLiteral("tahsilat-al"));
    // The embedded collection view has the unit id in its object name, here 1, so this also checks
    // that it opened for the selected unit.
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("tahsilat-1")));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("secili-bolum")));
    denetimlerErisilebilir(o.kok(), QStringLiteral("gömülü tahsilat"));
    // Going back takes two steps: this button returns from the collection view to the unit's
    // detail, and "bolum-degistir" below returns from the detail to the list.
    o.bas(QStringLiteral("bolumlere-don"));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("tahsilat-1")));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolum-adi")), u8("A Blok / 10"));
    // "Bölümü değiştir": liste, arama olduğu gibi.
    o.bas(QStringLiteral("bolum-degistir"));
    EXPECT_EQ(bul<QLineEdit>(o.kok(), QStringLiteral("bolumler-arama"))->text(), u8("ayşe"));
    EXPECT_NE(o.tablo<BolumOzeti>(QStringLiteral("tablo-bolumler")), nullptr);
}

TEST(BolumlerEkrani, SakinlerVeKisaltilmisVeri) {
    ApartmanGoruntusuAyari ayar;
    ayar.kisaltilmis = true;
    BolumlerOrtami o(ayar, true);
    o.ekran->sec(1);
    olaylar();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("borc-kisaltilmis")),
              u8("Borç ayrıntısı çok büyük; özet gösteriliyor."));
    // The message takes the place of the debt table, so the table must not exist at all instead of
    // standing there empty.
    EXPECT_EQ(o.tablo<AcikBorc>(QStringLiteral("tablo-bolum-borclari")), nullptr);
    const auto durum = o.sirket.kurulum()->okuma()->bolumDurumu(1);
    ASSERT_TRUE(durum);
    QStringList sakinler;
    // The residents come straight from the read model and go through the same formatter the screen
    // offers. Shortening the debt detail must not cost the resident list.
    for (const auto& s : durum->sakinler) sakinler << BolumlerEkrani::sakinSatiri(s);
    EXPECT_EQ(sakinler, (QStringList{u8("Ayşe Yılmaz (Malik)"), u8("Mehmet Kaya (Malik, eski)"),
                                     u8("Işıl Öztürk (Kiracı, eski)")}));
}

TEST(BolumlerEkrani, TahsilatAlIzneGore) {
    BolumlerOrtami o({}, false);
    o.ekran->sec(3);
    olaylar();
    // A missing "aidat" key and an empty list mean different things. Without the key collection is
    // offered, while a list that lacks "aidat.tahsilat", even an empty one, withholds it.
    const struct {
        const char* izinler;  // "permissions" meta değeri
        bool sunulur;
    } durumlar[] = {
        {R"({"role":"yonetici","aidat":["aidat.tahsilat","aidat.rapor"]})", true},
        {R"({"role":"yonetici","aidat":["aidat.rapor"]})", false},
        {R"({"role":"yonetici","aidat":[]})", false},
        {R"({"role":"yonetici"})", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.izinler);
        o.sirket.metaYaz(QStringLiteral("permissions"), QString::fromUtf8(d.izinler));
        // Stored permissions take effect on a refresh. The rows go from offered to withheld and
        // back to offered, so the button must return as well as disappear.
        o.yenile();
        EXPECT_EQ(gorunur(o.kok(), QStringLiteral("tahsilat-al")), d.sunulur);
    }
    // Tahsilat açıkken izin kalkarsa tahsilat görünümü kapanır, ayrıntı döner.
    o.bas(QStringLiteral("tahsilat-al"));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("tahsilat-3")));
    o.sirket.metaYaz(QStringLiteral("permissions"),
                     QStringLiteral(R"({"role":"yonetici","aidat":["aidat.rapor"]})"));
    o.yenile();
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("tahsilat-3")));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolum-adi")), u8("A Blok / 2"));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("tahsilat-al")));
}

// Kartların arası sayfanın zemini: koyu temada aralar beyaz kalıyordu.
TEST(BolumlerEkrani, KartlarinArasiTemadaSayfaZemini) {
    for (const bool koyu : {false, true}) {
        SCOPED_TRACE(koyu);
        Tema tema;
        tema.sema = RenkSemasi::tohumdan(QColor(0x0B, 0x4F, 0x8A), koyu);
        BolumlerOrtami o({}, false, tema);
        auto* liste = bul<AidatKartListesi>(o.kok(), QStringLiteral("kartlar-bolumler"));
        ASSERT_NE(liste, nullptr);
        auto* birinci = bul(o.kok(), QStringLiteral("bolum-karti-1"));
        ASSERT_NE(birinci, nullptr);
        const QImage goruntu = o.kok()->grab().toImage();
        // İlk kartın hemen altı (aralığın ortası), listenin sol kenarına yakın.
        const QPoint ara =
            birinci->mapTo(o.kok(), QPoint(birinci->width() / 2, birinci->height() + 3));
        // The sampled point must lie inside the list's viewport. Outside it the pixel would belong
        // to another widget and the colour check could pass for the wrong reason.
        ASSERT_TRUE(liste->viewport()->rect().contains(liste->viewport()->mapFrom(o.kok(), ara)));
        // Widget coordinates are logical while the grabbed image is in device pixels, so the point
        // is scaled first. With a ratio of 2 the point (100, 50) is read at (200, 100).
        const qreal oran = goruntu.devicePixelRatio();
        EXPECT_EQ(goruntu.pixelColor(QPoint(int(ara.x() * oran), int(ara.y() * oran))).rgb(),
                  tema.sema.yuzey.rgb());
    }
}

TEST(BolumlerEkrani, KartlarKlavyeyleGezilirVeSecilir) {
    BolumlerOrtami o({}, false);
    auto* liste = bul<AidatKartListesi>(o.kok(), QStringLiteral("kartlar-bolumler"));
    ASSERT_NE(liste, nullptr);
    denetimlerErisilebilir(o.kok(), QStringLiteral("bölüm kartları"));
    // Focus is put on the first card, because the arrow keys below move from whichever card holds
    // it. Two Down presses lead from card 1 to card 3, and End leads to card 5, the last.
    liste->kartaGit(0);
    olaylar();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("bolum-karti-1"));
    odagaTus(liste, Qt::Key_Down);
    odagaTus(liste, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("bolum-karti-3"));
    odagaTus(liste, Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("bolum-karti-5"));
    // Son kart da içeriğinin yüksekliğindedir (altında aralık yok, kendisi kısalmaz).
    QWidget* son = QApplication::focusWidget();
    EXPECT_GE(son->height(), son->heightForWidth(son->width()));
    // Kabuktaki gibi ekranın dışında bir denetim (üst çubuğun "Web paneli" anahtarı).
    auto* disari = new QPushButton(QStringLiteral("Web paneli"));
    o.pencere.ekle(disari);
    olaylar();
    odagaTus(liste, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(o.ekran->durum()->seciliBolum(), 5);
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolum-adi")), u8("A Blok / 1"));
    // Açılan kart gitti; odak ekranda kalır (kabında ya da içinde), ekrandan çıkaran denetime
    // atlamaz.
    QWidget* odak = o.ekran->window()->focusWidget();
    ASSERT_NE(odak, nullptr);
    EXPECT_NE(odak, disari);
    EXPECT_TRUE(odak == o.ekran || o.ekran->isAncestorOf(odak)) << odak->objectName().toStdString();
}

TEST(BolumlerEkrani, OkunamayanDegerEkraniDusurmez) {
    BolumlerOrtami o({}, false);
    // Bir bölümün etiketi metin yerine ikili veri: okuma modeli DegerTuruHatasi verir.
    o.sirket.sql(QStringLiteral("UPDATE aidat_bolum SET etiket = X'05' WHERE id = 1"));
    o.yenile();
    // One unreadable label empties the whole unit list and not just its own card, but the search
    // field and the chips must survive that.
    EXPECT_TRUE(o.kartlar(QStringLiteral("kartlar-bolumler")).isEmpty());
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("bolumler-arama")));
    // Ekran kullanılabilir kalır: çip ve arama çalışır, okunabilen her şey görünür.
    o.bas(QStringLiteral("bolumler-cip-borc"));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("bolumler-cip-bolumler")));
    o.sirket.sql(QStringLiteral("UPDATE aidat_bolum SET etiket = 'A Blok / 10' WHERE id = 1"));
    // With the label readable again, returning to the unit chip is enough to bring back the five
    // cards, with no explicit yenile() here.
    o.bas(QStringLiteral("bolumler-cip-bolumler"));
    EXPECT_EQ(o.kartlar(QStringLiteral("kartlar-bolumler")).size(), 5);
}
