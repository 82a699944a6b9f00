// Günlük kasa, özet ve listeler ekranları: metin ve hesap kuralları tabloyla; ekranlar gerçek
// şifreli şirket veritabanı ve yazma hizmetiyle yazılmış yerel kayıtlarla.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <algorithm>
#include <climits>
#include <mutex>
#include <stdexcept>

#include "../../arayuz/girdi.h"
#include "../../veri/baglanti_tutamaklari.h"
#include "altyapi/is_parcacigi.h"
#include "altyapi/tamamlayici.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "defter_destegi.h"
#include "ekranlar/defter/gunluk_kasa_ekrani.h"
#include "ekranlar/defter/listeler_ekrani.h"
#include "ekranlar/defter/ozet_ekrani.h"
#include "ekranlar/isletme/hedef_ekranlari.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "esitleme_uclari.h"
#include "gorev_bekle.h"
#include "kesinti/girdiler.h"
#include "kesinti/kesinti_servisi.h"
#include "kosul_bekle.h"
#include "metin/tutar_metni.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Builds an account in memory, so the formatting rules can be checked without a database. A null
// para leaves the currency at whatever KasaHesabi starts with.
KasaHesabi defterHesabi(std::int64_t id, const char* para, const char* giris, const char* cikis) {
    KasaHesabi h;
    h.hesapId = id;
    h.ad = QStringLiteral("Hesap %1").arg(id);
    if (para) h.paraBirimi = QString::fromLatin1(para);
    h.giris = QString::fromLatin1(giris);
    h.cikis = QString::fromLatin1(cikis);
    return h;
}

// Kaldırılmayı bekleyen (bir önceki kurulumun) widget'ları atlar.
template <class T = QWidget>
T* defterBul(QWidget* kok, const QString& ad) {
    // Returns the first attached match, or null when there is none, which is how the tests state
    // that something is absent. A widget that is attached but hidden is still found, so visibility
    // has to be checked separately.
    for (T* w : kok->findChildren<T*>(ad))
        if (takiliMi(w)) return w;
    return nullptr;
}

// A missing label gives "<yok>" and not a crash, so a failed comparison shows what was absent.
// text() returns a copy, so removing the joiners leaves the label itself unchanged.
QString defterMetni(QWidget* kok, const QString& ad) {
    auto* l = defterBul<QLabel>(kok, ad);
    // Görünen metin: rakamı bölünmez tutan görünmez birleştiriciler sayılmaz.
    return l ? l->text().remove(QChar(0x2060)) : QStringLiteral("<yok>");
}

// Okuyup yeniden kurar; arkadaki okuma bitip sayfası kurulana dek bekler.
void defterKur(DefterTabani* ekran) {
    // simdiKur() returns while the read is still running. Labels inspected before sessizlik()
    // completes would still belong to the previous page.
    ekran->simdiKur();
    gorevBekle(ekran->sessizlik());
}

// Bugün (sanal saat 2024-05-01 12:00 İstanbul) 14:05 yerel.
const QString kBugun1405 = QStringLiteral("2024-05-01T11:05:00Z");

// Kısa bir satır, 1000 piksel genişlikte tek satırdır (sarılıp ikiye bölünmez).
void tekSatirdaMi(QWidget* ekran, const QString& anahtar) {
    // Resizes the whole top-level window, then processes events so the layout hands out the new
    // widths before they are measured. The ASSERT below leaves just this helper; the calling test
    // goes on.
    ekran->window()->resize(1000, 700);
    QCoreApplication::processEvents();
    auto* etiket = defterBul<QLabel>(ekran, anahtar);
    ASSERT_TRUE(etiket);
    const QFontMetrics fm(etiket->font());
    EXPECT_GE(etiket->contentsRect().width(), fm.horizontalAdvance(etiket->text()))
        << qPrintable(anahtar);
}

}  // namespace

// --- Günlük kasa ---------------------------------------------------------------------------

TEST(GunlukKasa, TutarOkunusVeOranAgirliklari) {
    // The two accounts differ in currency and in movement: zero in and zero out counts as no
    // movement, while 30.00 in and 10.00 out counts as movement. The same number must end in USD
    // for one and in ₺ for the other.
    const KasaHesabi usd = defterHesabi(5, "USD", "0.00", "0.00");
    const KasaHesabi tl = defterHesabi(1, "TRY", "30.00", "10.00");
    EXPECT_EQ(gunluk_kasa_ekrani::tutar(QStringLiteral("1234.56"), usd),
              QStringLiteral("1.234,56 USD"));
    EXPECT_EQ(gunluk_kasa_ekrani::okunus(QStringLiteral("1234.56"), usd),
              QStringLiteral("1.234,56 USD"));
    EXPECT_EQ(gunluk_kasa_ekrani::tutar(QStringLiteral("1234.56"), tl),
              QStringLiteral("1.234,56 ₺"));
    EXPECT_FALSE(hareketVar(usd));
    EXPECT_TRUE(hareketVar(tl));

    struct Oran {
        const char* giren;
        const char* cikan;
        std::optional<std::pair<int, int>> beklenen;
    };
    // Weights are shares of 1000. 30.00 against 10.00 is 30/40, so 750 and 250; 1.00 against 2.00
    // gives 333 and the other side takes 667, keeping the sum at 1000. When both sides are zero
    // there is no ratio to draw, hence nullopt.
    const Oran oranlar[] = {
        {"30.00", "10.00", std::make_pair(750, 250)},
        {"0.00", "10.00", std::make_pair(0, 1000)},
        {"0.00", "0.00", std::nullopt},
        {"1.00", "2.00", std::make_pair(333, 667)},
        {"0.05", "-0.15", std::make_pair(250, 750)},  // mutlak değerler
        {"abc", "5", std::make_pair(0, 1000)},        // okunamayan metin 0 sayılır
    };
    for (const Oran& o : oranlar) {
        EXPECT_EQ(
            OranCubugu::agirliklar(QString::fromLatin1(o.giren), QString::fromLatin1(o.cikan)),
            o.beklenen)
            << o.giren << " / " << o.cikan;
    }

    // The default theme stands for light and the seeded scheme for dark. The second colour is
    // pinned to a literal for each of them, while the first has to follow the error colour of the
    // scheme.
    Tema acik, koyu;
    koyu.sema = RenkSemasi::tohumdan(QColor(0x0B, 0x4F, 0x8A), true);
    EXPECT_EQ(yonRenkleri(acik).second, QColor(0x1B, 0x6B, 0x33));
    EXPECT_EQ(yonRenkleri(koyu).second, QColor(0x8B, 0xE3, 0xA0));
    EXPECT_EQ(yonRenkleri(acik).first, acik.sema.hata);
}

// Five accounts cover the selection rules together: TL without a balance, TL with one and no
// stated currency, two cheque accounts that must vanish, and a dollar account that is listed but
// kept out of the sums. Both records are written to account 1, so it is the one with movement.
TEST(GunlukKasa, CekHesaplariYokDovizToplamlardaYok) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Kasa"), "cash", std::nullopt, std::nullopt, "TRY");
    o.hesapEkle(2, QStringLiteral("Banka"), "bank", QStringLiteral("500.00"), kBugun1405);
    o.hesapEkle(3, QStringLiteral("Çek portföyü"), "cheque_portfolio", QStringLiteral("9.00"));
    o.hesapEkle(4, QStringLiteral("Verilen çekler"), "issued_cheques", QStringLiteral("9.00"));
    o.hesapEkle(5, QStringLiteral("Dolar"), "cash", QStringLiteral("1234.56"),
                QStringLiteral("2024-04-30T08:00:00Z"), "USD");
    o.cariEkle(9, QStringLiteral("Ahmet"));
    ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("30.00")).ok);
    ASSERT_TRUE(o.giderYaz(QStringLiteral("10.00")).ok);
    // Gönderimler bitsin: ardından gelen eşitleme saati ekran kurulmadan belli olur.
    o.islerBitsin();

    // The screen takes the environment's clock, not the system clock, so "today" is the same day
    // for the screen and for the records written above.
    auto* ekran = new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), o.saat());
    o.goster(ekran);
    defterKur(ekran);
    std::vector<std::int64_t> idler;
    for (const KasaHesabi& h : ekran->hesaplar()) idler.push_back(h.hesapId);
    EXPECT_EQ(idler, (std::vector<std::int64_t>{1, 2, 5}));  // hareketli önce, çekler yok
    // TL hesabı olan kasanın bakiyesi yok, bankanınki var: tahmin bankadan.
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("kasa-toplam")), QStringLiteral("500,00 ₺"));
    // The sends finished while virtual time stood at 12:00, and that is the time shown until a
    // snapshot time is written at the end of this test.
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("kasa-saat")),
              QStringLiteral("Son eşitleme: 12:00"));
    tekSatirdaMi(ekran, QStringLiteral("kasa-saat"));
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("kasa-tahmini-5")), QStringLiteral("1.234,56 USD"));
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("kasa-tahmini-1")),
              QStringLiteral("Bakiye henüz inmedi"));
    // The accessible name spells amounts out in words: 500.00 is read as "beş yüz lira". The
    // dollar balance of 1234.56 must not have been added to it.
    const QString ozet = defterBul(ekran, QStringLiteral("kasa-ozet"))->accessibleName();
    EXPECT_EQ(ozet, QStringLiteral("Toplam tahmini bakiye beş yüz lira, Giren otuz lira, Çıkan "
                                   "on lira"));
    // Çıkanın eksisi öteki ekranlardaki tutarlarınki gibi "-" (U+2212 değil).
    const auto* ozetKutusu = defterBul(ekran, QStringLiteral("kasa-ozet"));
    // Searching inside the summary box ties the check to the totals; a label with the same object
    // name elsewhere on the page cannot satisfy it.
    EXPECT_EQ(ozetKutusu->findChild<QLabel*>(QStringLiteral("yon-giren"))->text(),
              QStringLiteral("+30,00 ₺"));
    EXPECT_EQ(ozetKutusu->findChild<QLabel*>(QStringLiteral("yon-cikan"))->text(),
              QStringLiteral("-10,00 ₺"));
    EXPECT_EQ(defterBul(ekran, QStringLiteral("kasa-hesap-2"))->accessibleName(),
              QStringLiteral("Banka, Tahmini bakiye beş yüz lira, Hareket yok, 14:05 itibarıyla"));
    // Account 1 has 30.00 in and 10.00 out, so its weights exist (750 and 250) and the bar must be
    // present and not hidden.
    auto* oran = defterBul<OranCubugu>(defterBul(ekran, QStringLiteral("kasa-hesap-1")),
                                       QStringLiteral("kasa-oran"));
    ASSERT_TRUE(oran);
    EXPECT_FALSE(oran->isHidden());

    // Tablo: toplamlar yalnız TL satırlarından; doviz hesabı etiketi kendi birimiyle.
    ekran->gorunum()->degistir();
    auto* tablo = defterBul<VeriTablosuTabani>(ekran, QStringLiteral("tablo-kasa"));
    ASSERT_TRUE(tablo);
    // A foreign amount is read as figures with its unit and not in words. The balance came at
    // 08:00Z on 30 April, which is 11:00 local on the day before the virtual today, so the date is
    // shown too; the bank balance of today shows its hour alone.
    auto* dolar = defterBul<VeriSatiri>(tablo, QStringLiteral("kasa-satiri-5"));
    ASSERT_TRUE(dolar);
    EXPECT_EQ(dolar->icerik().etiket,
              QStringLiteral("Dolar, Tahmini bakiye 1.234,56 USD, Hareket yok, 30.04 11:00 "
                             "itibarıyla"));
    // The flag makes sure the loop met a total row at all. Without it, a table with no such row
    // would pass without checking anything.
    bool toplamVar = false;
    for (VeriSatiri* s : tablo->findChildren<VeriSatiri*>()) {
        if (!s->icerik().etiket.startsWith(QStringLiteral("Toplam"))) continue;
        toplamVar = true;
        EXPECT_EQ(s->icerik().etiket, QStringLiteral("Toplam, Giren otuz lira, Çıkan on lira, "
                                                     "Bakiye beş yüz lira"));
    }
    EXPECT_TRUE(toplamVar);

    // Sunucu görüntüsü bugün 14:05'te geldi.
    o.meta(QStringLiteral("snapshot_server_time"), kBugun1405);
    defterKur(ekran);
    // The label moves from 12:00 to 14:05 once the snapshot time is in the meta table and the page
    // has been read again. 11:05Z plus three hours gives 14:05.
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("kasa-saat")),
              QStringLiteral("Son eşitleme: 14:05"));
}

TEST(GunlukKasa, ToplamVeHesabinTahminiBuyukKalinYazida) {
    // Temanın stil sayfası yazı boyunu her etikete verir: büyük rakamlar gövde boyunda kalmamalı.
    DefterOrtami o;
    // Bakiye sabah geldi; ardından tahsilat: hareketli hesap, tahmini var.
    o.hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("100.00"),
                QStringLiteral("2024-05-01T05:00:00Z"));
    o.cariEkle(9, QStringLiteral("Ahmet"));
    ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("30.00")).ok);
    // Sizes are compared with the body label of the same page and not with fixed numbers, so the
    // rule is tested at both text scales. The bound uses integer division: a 14 pixel body asks
    // for at least 14 * 5 / 4 = 17 pixels.
    for (const double olcek : {1.0, 2.0}) {
        Tema t;
        t.yaziOlcegi = olcek;
        // The theme is applied to the root before the screen is placed beneath it, so the page is
        // built and styled at the scale of this round.
        temaUygula(o.gezgin(), t);
        auto* ekran = new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), o.saat());
        o.goster(ekran);
        defterKur(ekran);
        o.olaylar();
        auto* govde = defterBul<QLabel>(ekran, QStringLiteral("kasa-saat"));
        ASSERT_TRUE(govde);
        for (const QString& ad :
             {QStringLiteral("kasa-toplam"), QStringLiteral("kasa-tahmini-1")}) {
            auto* l = defterBul<QLabel>(ekran, ad);
            ASSERT_TRUE(l) << qPrintable(ad);
            EXPECT_GE(l->font().pixelSize(), govde->font().pixelSize() * 5 / 4)
                << qPrintable(ad) << " " << olcek;
            EXPECT_TRUE(l->font().bold()) << qPrintable(ad);
        }
        // Keeps the order of importance: the overall total must be strictly larger than the
        // estimate of a single account.
        EXPECT_GT(defterBul<QLabel>(ekran, QStringLiteral("kasa-toplam"))->font().pixelSize(),
                  defterBul<QLabel>(ekran, QStringLiteral("kasa-tahmini-1"))->font().pixelSize());
        // Toplamın altındaki iki büyük yön (Giren, Çıkan) de gövdeden büyük.
        auto* ozet = defterBul<QWidget>(ekran, QStringLiteral("kasa-ozet"));
        ASSERT_TRUE(ozet);
        for (const QString& ad : {QStringLiteral("yon-giren"), QStringLiteral("yon-cikan")}) {
            auto* l = ozet->findChild<QLabel*>(ad);
            ASSERT_TRUE(l) << qPrintable(ad);
            EXPECT_GE(l->font().pixelSize(), govde->font().pixelSize() * 5 / 4)
                << qPrintable(ad) << " " << olcek;
        }
        // Removes this round's screen before the next scale adds its own to the same shell.
        delete ekran;
    }
}

// Two kinds of missing data are kept apart. With no accounts the page holds just the empty text,
// without view switch or summary; with accounts but no usable balance the page is there and the
// total explains what it is waiting for.
TEST(GunlukKasa, HesapYokkenVeBakiyeInmemisken) {
    DefterOrtami o;
    auto* ekran = new GunlukKasaEkrani(QStringLiteral("Hesaplarım"), o.saat());
    o.goster(ekran);
    defterKur(ekran);
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("kasa-bos")),
              QStringLiteral("Hesap bilgisi henüz inmedi."));
    EXPECT_FALSE(defterBul(ekran, QStringLiteral("gorunum-kasa")));
    EXPECT_FALSE(defterBul(ekran, QStringLiteral("kasa-ozet")));

    o.hesapEkle(1, QStringLiteral("Kasa"), "cash");
    // The one balance present is in dollars. It must not become the TL estimate, so the total
    // still says that no balance has arrived.
    o.hesapEkle(2, QStringLiteral("Dolar"), "cash", QStringLiteral("10.00"), std::nullopt, "USD");
    defterKur(ekran);
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("kasa-toplam")),
              QStringLiteral("Tahmin için bakiye henüz inmedi"));
    EXPECT_TRUE(defterBul(ekran, QStringLiteral("gorunum-kasa")));
}

// --- Özet -----------------------------------------------------------------------------------

TEST(Ozet, TutarKartiVeBosMetinleri) {
    // Each row pairs a total with the value and detail the card must show. With the flag set and a
    // count of 0, 250.00 has no detail line, yet 0.00 gets the "nothing yet" text; a count of 3
    // becomes "3 satış". A default total behaves like zero.
    struct Durum {
        const char* ad;
        TurToplami toplam;
        QString deger;
        std::optional<QString> ayrinti;
    };
    const Durum durumlar[] = {
        {"adetsiz tutar",
         {QStringLiteral("250.00"), 0, true},
         tlGoster(Dec("250.00")),
         std::nullopt},
        {"adetsiz sıfır",
         {QStringLiteral("0.00"), 0, true},
         tlGoster(Dec("0.00")),
         QStringLiteral("Bugün henüz yok.")},
        {"hiç yok", {}, tlGoster(Dec("0.00")), QStringLiteral("Bugün henüz yok.")},
        {"üç satış",
         {QStringLiteral("90.00"), 3, false},
         tlGoster(Dec("90.00")),
         QStringLiteral("3 satış")},
    };
    for (const Durum& d : durumlar) {
        const Kart k = OzetEkrani::tutarKarti(
            QStringLiteral("satis"), KabukSimgesi::satisNoktasi, QStringLiteral("Bugünkü satış"),
            d.toplam, QStringLiteral("satış"), QStringLiteral("Bugün henüz yok."));
        EXPECT_EQ(k.deger, d.deger) << d.ad;
        EXPECT_EQ(k.ayrinti, d.ayrinti) << d.ad;
        EXPECT_EQ(k.hedef, QStringLiteral("kayitlar"));
    }
    // okunus() joins title, amount in words and detail with commas. An empty "nothing yet" text
    // does no harm here because the count is 3 and the detail comes from that.
    const Kart k = OzetEkrani::tutarKarti(
        QStringLiteral("satis"), KabukSimgesi::satisNoktasi, QStringLiteral("Bugünkü satış"),
        {QStringLiteral("90.00"), 3, false}, QStringLiteral("satış"), QString());
    EXPECT_EQ(k.okunus(), QStringLiteral("Bugünkü satış, doksan lira, 3 satış"));

    CihazOzeti bos;
    EXPECT_EQ(OzetEkrani::bosMetni(AlanTuru::isletme, bos),
              QStringLiteral("Bugün henüz kayıt yok."));
    EXPECT_EQ(OzetEkrani::bosMetni(AlanTuru::kisisel, bos),
              QStringLiteral("Bu ay henüz kayıt yok."));
    // One expense made today is enough to end the business empty text, but the apartment edition
    // still shows its monthly one: the same summary counts as filled or empty depending on the
    // type.
    CihazOzeti dolu;
    dolu.giderBugun = {QStringLiteral("5.00"), 1, false};
    EXPECT_EQ(OzetEkrani::bosMetni(AlanTuru::isletme, dolu), std::nullopt);
    EXPECT_EQ(OzetEkrani::bosMetni(AlanTuru::apartman, dolu),
              QStringLiteral("Bu ay henüz kayıt yok."));

    // Kartlar türe göre; reddedilen kartı yalnız sayı sıfır değilse.
    auto kimlikler = [](const std::vector<Kart>& kartlar) {
        // Joins the card ids with commas so that one comparison covers both which cards exist and
        // the order they stand in.
        QStringList l;
        for (const Kart& k : kartlar) l << k.kimlik;
        return l.join(QLatin1Char(','));
    };
    EXPECT_EQ(kimlikler(OzetEkrani::kartlar(AlanTuru::isletme, bos, {}, 0, 0)),
              QStringLiteral("satis,tahsilat,gider,kasa,bekleyen"));
    EXPECT_EQ(kimlikler(OzetEkrani::kartlar(AlanTuru::apartman, bos, {}, 2, 1)),
              QStringLiteral("aidat,kalan-aidat,kasa,bekleyen,reddedilen"));
    EXPECT_EQ(kimlikler(OzetEkrani::kartlar(AlanTuru::kisisel, bos, {}, 0, 0)),
              QStringLiteral("gelir,gider,butce,bekleyen"));
    // The pending card stays even at zero, with a detail saying there is nothing to send; the
    // rejected card appears just when there is something to report.
    const Kart bekleyen = OzetEkrani::bekleyenKarti(0);
    EXPECT_EQ(bekleyen.deger, QStringLiteral("0 kayıt"));
    EXPECT_EQ(bekleyen.ayrinti, QStringLiteral("Gönderilecek kayıt yok."));
    const Kart ret = OzetEkrani::reddedilenKarti(1);
    EXPECT_EQ(ret.altHedef, QStringLiteral("ret"));
    EXPECT_TRUE(ret.uyariMi);
    EXPECT_EQ(OzetEkrani::kasaKarti(std::nullopt).okunus(),
              QStringLiteral("Kasa (tahmini nakit), Nakit kasa hesabı yok ya da bakiyesi henüz "
                             "inmedi., Nakit kasa hesabı yok ya da bakiyesi henüz inmedi."));
}

TEST(Ozet, ButceKartininDortHali) {
    // Builds a budget row with the three fields the card depends on: name, state, and whether the
    // row still belongs to an earlier month.
    auto satir = [](const char* ad, ButceDurumuTuru d, bool eski = false) {
        ButceSatiri s;
        s.ad = QString::fromUtf8(ad);
        s.durum = d;
        s.eskiAy = eski;
        return s;
    };
    struct Durum {
        const char* ad;
        std::vector<ButceSatiri> satirlar;
        QString deger;
        std::optional<QString> ayrinti;
        bool uyari;
    };
    // Rows from an earlier month are left out of every count. In the last case Market and Yol are
    // over the limit, giving 2, while "Eski" is over too but old. Warnings alone do not raise the
    // alert flag; with both kinds present the detail has the exceeded names first, then the warned
    // ones on a new line.
    const Durum durumlar[] = {
        {"satır yok", {}, QStringLiteral("Limitli kategori yok."), std::nullopt, false},
        {"hepsi geçen ay",
         {satir("Market", ButceDurumuTuru::asildi, true)},
         QStringLiteral("Yeni ay; eşitleme bekleniyor"),
         std::nullopt,
         false},
        {"uyaranlar",
         {satir("Market", ButceDurumuTuru::uyari), satir("Yol", ButceDurumuTuru::ok),
          satir("Kira", ButceDurumuTuru::uyari)},
         QStringLiteral("Limiti aşan kategori yok."),
         Metinler::butceUyaranlar({QStringLiteral("Market"), QStringLiteral("Kira")}),
         false},
        {"aşanlar ve uyaran",
         {satir("Market", ButceDurumuTuru::asildi), satir("Kira", ButceDurumuTuru::uyari),
          satir("Yol", ButceDurumuTuru::asildi), satir("Eski", ButceDurumuTuru::asildi, true)},
         Metinler::butceAsildiSayisi(2),
         Metinler::butceAsanlar({QStringLiteral("Market"), QStringLiteral("Yol")}) +
             QStringLiteral("\n") + Metinler::butceUyaranlar({QStringLiteral("Kira")}),
         true},
    };
    for (const Durum& d : durumlar) {
        const std::vector<Kart> k = OzetEkrani::kisiselKartlari(CihazOzeti{}, d.satirlar);
        // The size is asserted first because the checks below index k[2]. Income, expense and
        // budget come in that order, so the third card is the budget.
        ASSERT_EQ(k.size(), 3u);
        EXPECT_EQ(k[2].deger, d.deger) << d.ad;
        EXPECT_EQ(k[2].ayrinti, d.ayrinti) << d.ad;
        EXPECT_EQ(k[2].uyariMi, d.uyari) << d.ad;
        EXPECT_EQ(k[2].hedef, QStringLiteral("butce"));
    }
}

TEST(Ozet, KartVeKisayolSutunlari) {
    // The widths sit on both sides of each boundary: 531 still gives one column and 532 gives two,
    // then 804 and 1076 add one more each, 272 apart. 3000 still gives four, which is the ceiling.
    const std::pair<int, int> kartlar[] = {{300, 1}, {531, 1},  {532, 2},  {803, 2},
                                           {804, 3}, {1075, 3}, {1076, 4}, {3000, 4}};
    for (const auto& [w, s] : kartlar) EXPECT_EQ(OzetEkrani::kartSutunlari(w), s) << w;
    // Shortcut boxes follow the same idea with closer boundaries, 208 and 316, and a ceiling of
    // six. At double text scale a box needs more room, so 315 drops from two columns to one.
    const std::pair<int, int> kutular[] = {{100, 1}, {207, 1}, {208, 2},
                                           {315, 2}, {316, 3}, {2000, 6}};
    for (const auto& [w, s] : kutular) EXPECT_EQ(Kisayollar::sutunSayisi(w, 1.0), s) << w;
    EXPECT_EQ(Kisayollar::sutunSayisi(315, 2.0), 1);
}

TEST(Ozet, KabugunKurduguEkranYaziOlceginiTemadanIzler) {
    // Kısayol kutularının tabanı uygulamanın yazı ölçeğiyle büyür; tercih değişince de.
    QWidget kok;
    Tema tema;
    tema.yaziOlcegi = 1.5;
    temaUygula(&kok, tema);
    // The screen is made through the same factory that the shell uses and becomes a child of kok,
    // which therefore also destroys it.
    auto* ozet = qobject_cast<OzetEkrani*>(hedefEkranlari().ozet(&kok));
    ASSERT_TRUE(ozet);
    EXPECT_EQ(ozet->yaziOlcegi(), 1.5);
    // The theme is changed and applied to the root without making a new screen, so the existing
    // one has to pick up 2.0 by itself.
    tema.yaziOlcegi = 2.0;
    temaUygula(&kok, tema);
    EXPECT_EQ(ozet->yaziOlcegi(), 2.0);
}

TEST(Ozet, KisayolKutulariCevrimdisiWebBaglantisiKapali) {
    QList<OzetKisayolu> l;
    l << OzetKisayolu{QStringLiteral("satis"), QStringLiteral("Satış"), KabukSimgesi::satisNoktasi,
                      std::nullopt};
    // This shortcut carries a web link, unlike the one above. That is the difference that makes it
    // depend on a connection.
    l << OzetKisayolu{QStringLiteral("web-raporlar"), QStringLiteral("Raporlar"),
                      KabukSimgesi::cubukGrafik,
                      WebBaglantisi{QStringLiteral("raporlar"), QStringLiteral("Raporlar"),
                                    QStringLiteral("raporlar")}};
    QStringList basilan;
    Kisayollar izgara(l, false, [&](const OzetKisayolu& k) { basilan << k.id; });
    izgara.resize(400, 200);
    izgara.show();
    auto* satis = defterBul<KisayolKutusu>(&izgara, QStringLiteral("kisayol-satis"));
    auto* web = defterBul<KisayolKutusu>(&izgara, QStringLiteral("kisayol-web-raporlar"));
    ASSERT_TRUE(satis && web);
    // A width of 400 lies past the 316 boundary, so the boxes stand side by side and not in list
    // form.
    EXPECT_FALSE(satis->listeDuzeni());
    EXPECT_TRUE(satis->isEnabled());
    EXPECT_FALSE(web->isEnabled());
    EXPECT_EQ(web->accessibleName(), QStringLiteral("Raporlar, web panelinde açılır. Çevrimdışı: "
                                                    "bağlantı gelince açılır."));
    // dokun() is called on both boxes directly, even though the web one is disabled. The callback
    // must be reached just for the first, so the block does not rest on Qt withholding clicks from
    // disabled widgets.
    satis->dokun();
    web->dokun();
    EXPECT_EQ(basilan, QStringList{QStringLiteral("satis")});
    // 150 is below the 208 boundary, so one column is left and the boxes switch to list form. The
    // box is looked up again because the earlier pointer may belong to a replaced layout.
    izgara.resize(150, 200);
    satis = defterBul<KisayolKutusu>(&izgara, QStringLiteral("kisayol-satis"));
    ASSERT_TRUE(satis);
    EXPECT_TRUE(satis->listeDuzeni());

    // Words are split at runs of spaces and empty pieces dropped, while the accessible name keeps
    // the text exactly as given. The scale stays at 1 when there is room and shrinks when the
    // width cannot hold a word.
    KelimeBolmeyen e(QStringLiteral("  Web  paneli "));
    EXPECT_EQ(e.kelimeler(), (QStringList{QStringLiteral("Web"), QStringLiteral("paneli")}));
    EXPECT_EQ(e.accessibleName(), QStringLiteral("  Web  paneli "));
    EXPECT_DOUBLE_EQ(e.olcek(10000), 1.0);
    EXPECT_LT(e.olcek(5), 1.0);
}

// Follows one business through two states: first a sent sale with no rejections, then a refused
// expense that adds a card leading to the rejected records.
TEST(Ozet, EkranTureGoreKartlarVeDokunmalar) {
    DefterOrtami o;
    ASSERT_TRUE(o.satisYaz(QStringLiteral("250.00")).ok);
    // Satışın gönderimi bitsin: son eşitleme saati ekran kurulmadan belli olur.
    o.islerBitsin();
    QList<std::pair<QString, std::optional<QString>>> gidilen;
    // Installed in the shell before the screen exists, so the cards can find out which targets are
    // reachable while they are built. The callback records each navigation in gidilen instead of
    // changing pages.
    auto* gezinme = new KabukGezinmesi(
        {{QStringLiteral("kayitlar"), QStringLiteral("ozet")},
         [&](const QString& h, std::optional<QString> a) { gidilen << std::make_pair(h, a); },
         nullptr,
         {},
         {},
         {},
         4},
        o.kabuk());
    (void)gezinme;
    temaUygula(o.gezgin(), Tema{});
    auto* ekran = new OzetEkrani(o.saat());
    o.goster(ekran);
    defterKur(ekran);
    EXPECT_EQ(ekran->tur(), AlanTuru::isletme);
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("ozet-deger-satis")), tlGoster(Dec("250.00")));
    // Kartın değeri büyük kalın yazıda (temanın stil sayfası gövde boyuna çekmemeli).
    const QFont deger = defterBul<QLabel>(ekran, QStringLiteral("ozet-deger-satis"))->font();
    EXPECT_TRUE(deger.bold());
    EXPECT_GT(deger.pixelSize(),
              defterBul<QLabel>(ekran, QStringLiteral("ozet-saat"))->font().pixelSize());
    EXPECT_EQ(defterBul(ekran, QStringLiteral("ozet-kart-satis"))->accessibleName(),
              QStringLiteral("Bugünkü satış, iki yüz elli lira, 1 satış"));
    // The sale of 250.00 counts as a record of today, so the empty text has to be absent, not
    // merely hidden.
    EXPECT_FALSE(defterBul(ekran, QStringLiteral("ozet-bos")));
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("ozet-saat")),
              QStringLiteral("Son eşitleme: 12:00"));
    tekSatirdaMi(ekran, QStringLiteral("ozet-saat"));
    EXPECT_TRUE(defterBul(ekran, QStringLiteral("ozet-notu")));
    // "kasa" kabuğun hedeflerinde yok: kasa kartı düğme değil.
    auto* kasa = defterBul<KartGorunumu>(ekran, QStringLiteral("ozet-kart-kasa"));
    ASSERT_TRUE(kasa);
    EXPECT_FALSE(kasa->dokunulur());
    EXPECT_EQ(kasa->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(defterBul(ekran, QStringLiteral("ozet-kart-reddedilen")));

    // Bir kayıt reddedilir: reddedilen kartı "kayitlar"a "ret" alt hedefiyle götürür.
    o.esitleme().setKararVerici([](const SiraliJson&) -> std::optional<EsitlemeUclari::Karar> {
        // From here on the fake service refuses each record it is asked to judge, so the sale that
        // has already been sent stays accepted.
        return EsitlemeUclari::Karar::reddet(QStringLiteral("dependency"), QString());
    });
    // The write itself still succeeds, since it is stored locally first. The refusal arrives with
    // the send, so the test waits for that before rebuilding the page.
    ASSERT_TRUE(o.giderYaz(QStringLiteral("5.00")).ok);
    o.islerBitsin();
    defterKur(ekran);
    auto* ret = defterBul<KartGorunumu>(ekran, QStringLiteral("ozet-kart-reddedilen"));
    ASSERT_TRUE(ret);
    EXPECT_TRUE(ret->dokunulur());
    ret->dokun();
    // An ASSERT and not an EXPECT, because the next lines index the first element.
    ASSERT_EQ(gidilen.size(), 1);
    EXPECT_EQ(gidilen[0].first, QStringLiteral("kayitlar"));
    EXPECT_EQ(gidilen[0].second, QStringLiteral("ret"));
}

TEST(Ozet, ApartmanVeKisiselTurleri) {
    const std::pair<const char*, QString> turler[] = {
        {"apartman", QStringLiteral("aidat,kalan-aidat,kasa,bekleyen")},
        {"kisisel", QStringLiteral("gelir,gider,butce,bekleyen")},
    };
    for (const auto& [paket, kartlar] : turler) {
        // The edition is written to the company row in the constructor, so each package needs an
        // environment of its own. The other settings keep their defaults.
        DefterOrtami o({QString::fromLatin1(paket)});
        auto* ekran = new OzetEkrani(o.saat());
        o.goster(ekran);
        defterKur(ekran);
        QStringList l;
        for (const Kart& k : ekran->sonKartlar()) l << k.kimlik;
        EXPECT_EQ(l.join(QLatin1Char(',')), kartlar) << paket;
        EXPECT_EQ(defterMetni(ekran, QStringLiteral("ozet-bos")),
                  QStringLiteral("Bu ay henüz kayıt yok."));
        // No record is written in this test and nothing is sent, so there is no sync time to show,
        // unlike in the sale test above.
        EXPECT_EQ(defterMetni(ekran, QStringLiteral("ozet-saat")),
                  QStringLiteral("Son eşitleme: Henüz eşitlenmedi"));
    }
}

// --- Listeler ----------------------------------------------------------------------------------

TEST(Listeler, CarilerBekleyenOnceEtiketDarTabloVeToplam) {
    DefterOrtami o;
    o.cariEkle(1, QStringLiteral("Ahmet"), QStringLiteral("100.00"), kBugun1405,
               QStringLiteral("555"));
    o.cariEkle(2, QStringLiteral("Can"), QStringLiteral("25.50"));
    o.cariEkle(3, QStringLiteral("Bora"));
    // Bağlantı yokken eklenen cari gönderilmeden bekler (yavaş makinede gönderim ekrandan önce
    // bitip cariyi "Bekliyor"dan çıkarmasın).
    o.cevrimdisiOl();
    HizliCariGirdisi g;
    g.ad = QStringLiteral("Zeynep");
    ASSERT_TRUE(gorevBekle(o.hizmet()->hizliCariEkle(g)).ok);
    // 06:30Z is 09:30 local. This is the time of the whole list and serves as the fallback for
    // customers whose balance has no time of its own.
    o.meta(QStringLiteral("snapshot_server_time"), QStringLiteral("2024-05-01T06:30:00Z"));

    auto* ekran = new ListelerEkrani(o.saat());
    o.goster(ekran);
    defterKur(ekran);
    QStringList adlar;
    for (const CariOzeti& c : ekran->cariler()) adlar << c.ad;
    // The pending customer comes first although it sorts last by name; the rest are ordered by
    // name and not by id, which would have put Can before Bora. The checks below index this order,
    // hence ASSERT.
    ASSERT_EQ(adlar, (QStringList{QStringLiteral("Zeynep"), QStringLiteral("Ahmet"),
                                  QStringLiteral("Bora"), QStringLiteral("Can")}));
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("liste-saat")), QStringLiteral("09:30 itibarıyla"));
    EXPECT_EQ(cariEtiketi(ekran->cariler()[1], QStringLiteral("09:30"), o.simdi()),
              QStringLiteral("Ahmet, bakiye yüz lira, 14:05 itibarıyla"));
    // Can has a balance but no balance time, so the list time 09:30 is used. Ahmet above has his
    // own time and reads 14:05.
    EXPECT_EQ(cariEtiketi(ekran->cariler()[3], QStringLiteral("09:30"), o.simdi()),
              QStringLiteral("Can, bakiye yirmi beş lira elli kuruş, 09:30 itibarıyla"));
    EXPECT_EQ(cariEtiketi(ekran->cariler()[0], QStringLiteral("09:30"), o.simdi()),
              QStringLiteral("Zeynep, Bekliyor"));

    // Dar tablo: "Ad" ve "Bakiye"; toplam satırı var.
    ekran->resize(500, 600);
    o.gezgin()->resize(500, 600);
    // degistir() is a toggle, so it is called just when the table is not already showing; calling
    // it blindly could switch to cards.
    if (!ekran->gorunum()->tablo()) ekran->gorunum()->degistir();
    defterKur(ekran);
    auto* tablo = ekran->tablo();
    ASSERT_TRUE(tablo);
    EXPECT_EQ(tablo->objectName(), QStringLiteral("tablo-cariler"));
    // Lets the resize reach the table before the visible columns are read, since they depend on
    // the width.
    o.olaylar();
    EXPECT_EQ(tablo->gosterilenBasliklar(),
              (QStringList{QStringLiteral("Ad"), QStringLiteral("Bakiye")}));
    bool toplam = false;
    // Remembers whether any row is the total, because the order in which findChildren returns the
    // rows is not what is being tested.
    for (VeriSatiri* s : tablo->findChildren<VeriSatiri*>())
        toplam |= s->icerik().etiket.startsWith(QStringLiteral("Toplam, Bakiye"));
    EXPECT_TRUE(toplam);

    // Ürünlere geçince arama kalır; ürün tablosunda toplam yok.
    o.urunEkle(7, QStringLiteral("Çay"),
               SiraliJson{{"sale_price", "12.50"}, {"sale_price_includes_vat", true}},
               QStringLiteral("40"));
    o.urunEkle(8, QStringLiteral("Ekmek"), SiraliJson::object(), QStringLiteral("5"));
    auto* arama = defterBul<QLineEdit>(ekran, QStringLiteral("liste-arama"));
    arama->setText(QStringLiteral("ÇA"));
    defterKur(ekran);
    // Upper and lower case are treated alike but Ç is not folded into C: "ÇA" finds no customer,
    // not even Can, while it does find the product Çay below.
    EXPECT_TRUE(ekran->cariler().empty());
    ekran->urunSecenegi()->click();
    // The search text was typed for customers; after the switch the same text must filter the
    // products, leaving Çay out of the two.
    defterKur(ekran);
    EXPECT_EQ(arama->text(), QStringLiteral("ÇA"));
    ASSERT_EQ(ekran->urunler().size(), 1u);
    EXPECT_EQ(ekran->urunler()[0].ad, QStringLiteral("Çay"));
    EXPECT_TRUE(ekran->urunSecenegi()->secili());
    if (auto* t = ekran->tablo()) {
        o.olaylar();
        EXPECT_EQ(t->objectName(), QStringLiteral("tablo-urunler"));
        EXPECT_EQ(
            t->gosterilenBasliklar(),
            (QStringList{QStringLiteral("Ad"), QStringLiteral("Stok"), QStringLiteral("Fiyat")}));
        for (VeriSatiri* s : t->findChildren<VeriSatiri*>())
            EXPECT_FALSE(s->icerik().etiket.startsWith(QStringLiteral("Toplam")));
    }
}

TEST(Listeler, VeriYokkenVeKismiUyari) {
    DefterOrtami o;
    auto* ekran = new ListelerEkrani(o.saat());
    o.goster(ekran);
    // With empty tables and no snapshot time the page has its own wording for the clock line. The
    // list shows its empty state and the warning stays hidden.
    defterKur(ekran);
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("liste-saat")),
              QStringLiteral("Veriler henüz inmedi."));
    EXPECT_TRUE(defterBul(ekran, QStringLiteral("liste-bos"))->isVisibleTo(ekran));
    EXPECT_TRUE(defterBul(ekran, QStringLiteral("liste-uyari"))->isHidden());
    // A warning made of blanks counts as no warning, so the label text must come out empty and not
    // as three spaces.
    o.meta(QStringLiteral("kismi_uyari"), QStringLiteral("   "));
    defterKur(ekran);
    EXPECT_TRUE(defterBul<QLabel>(ekran, QStringLiteral("liste-uyari"))->text().isEmpty());
    o.meta(QStringLiteral("kismi_uyari"), QStringLiteral("Veri eksik indi."));
    defterKur(ekran);
    EXPECT_EQ(defterMetni(ekran, QStringLiteral("liste-uyari")),
              QStringLiteral("Veri eksik indi."));
}

namespace {

// "Cari 001".."Cari n" carileriyle kart görünümünde gösterilen Listeler ekranı.
ListelerEkrani* kartGorunumundeCariler(DefterOrtami& o, int n) {
    // The number is padded to three digits so that order by name equals order by number. Without
    // it "Cari 10" would sort before "Cari 2" and checks on the first card would mean something
    // else.
    for (int i = 1; i <= n; ++i)
        o.cariEkle(i, QStringLiteral("Cari %1").arg(i, 3, 10, QLatin1Char('0')));
    auto* ekran = new ListelerEkrani(o.saat());
    o.goster(ekran);
    defterKur(ekran);
    // Switches to cards just when the table is showing, for the same toggle reason; the second
    // rebuild below then fills the chosen view.
    if (ekran->gorunum()->tablo()) ekran->gorunum()->degistir();
    defterKur(ekran);
    return ekran;
}

}  // namespace

// Kart görünümü kartları dilim dilim kurar: yeniden kurulum listenin boyuyla büyümez, kaydırma
// sona yaklaştıkça sıradaki dilim gelir ve sonunda bütün liste kurulmuş olur.
TEST(Listeler, KartlarDilimDilimKurulur) {
    DefterOrtami o;
    // Two full slices plus five cards need three steps, the last one partial. This covers the
    // first slice, a full following one and a remainder that must not run past the end of the
    // list.
    const int n = 2 * ListelerEkrani::kKartDilimi + 5;
    auto* ekran = kartGorunumundeCariler(o, n);
    ASSERT_FALSE(ekran->gorunum()->tablo());
    ASSERT_EQ(int(ekran->cariler().size()), n);
    // Kaldırılan kartlar gizlenir, sonra silinir: gizli olmayanlar sayılır.
    const auto gorunenler = [&] {
        // Events are processed first so that cards being replaced have been hidden or deleted by
        // the time they are counted.
        o.olaylar();
        QList<listeler_ekrani::CariSatiri*> l;
        for (auto* k : ekran->findChildren<listeler_ekrani::CariSatiri*>())
            if (!k->isHidden()) l << k;
        return l;
    };
    const auto kartlar = [&] { return int(gorunenler().size()); };
    // Both the screen's own counter and the real widgets are checked, so the counter cannot drift
    // away from what was actually built.
    EXPECT_EQ(ekran->kurulanKart(), ListelerEkrani::kKartDilimi);
    EXPECT_EQ(kartlar(), ListelerEkrani::kKartDilimi);
    auto* kaydirma = defterBul<QScrollArea>(ekran, QStringLiteral("ekran-listeler"));
    ASSERT_TRUE(kaydirma);
    // Each round lets the layout grow and then jumps to the new end, which asks for the next
    // slice. The limit of ten turns a list that stops growing into a failed check below instead of
    // an endless loop.
    for (int tur = 0; tur < 10 && ekran->kurulanKart() < n; ++tur) {
        o.olaylar();
        QScrollBar* s = kaydirma->verticalScrollBar();
        s->setValue(s->maximum());
    }
    EXPECT_EQ(ekran->kurulanKart(), n);
    EXPECT_EQ(kartlar(), n);
    // Yeniden kurulum (listenin başındayken) ilk dilimden başlar; kartlar listenin sırasıyla.
    kaydirma->verticalScrollBar()->setValue(0);
    defterKur(ekran);
    EXPECT_EQ(kartlar(), ListelerEkrani::kKartDilimi);
    const auto ilk = gorunenler();
    ASSERT_FALSE(ilk.isEmpty());
    // Looks at the text of the first card as well, since the right number of cards could still be
    // a later part of the list.
    EXPECT_TRUE(ilk.front()->etiket().startsWith(QStringLiteral("Cari 001")));
}

// Özet ve günlük kasa: gösterilecek bir şey değişmeden yeniden kurulum sayfayı silip yeniden
// kurmaz; bir kayıt yazılınca (ya da gün dönünce) sayfa yeni değerlerle kurulur.
TEST(DefterEkranlari, DegismeyenSayfaYenidenKurulmaz) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("100.00"), kBugun1405);
    o.cariEkle(9, QStringLiteral("Ahmet"));
    // Both screens are created up front and live in the same shell, but each is shown in its own
    // round and hidden at the end of it.
    auto* kasa = new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), o.saat());
    auto* ozet = new OzetEkrani(o.saat());
    struct Durum {
        QWidget* ekran;
        std::function<void()> kur;
        QString anahtar;
    };
    const Durum ekranlar[] = {
        {kasa, [kasa] { defterKur(kasa); }, QStringLiteral("kasa-toplam")},
        {ozet, [ozet] { defterKur(ozet); }, QStringLiteral("ozet-deger-tahsilat")},
    };
    // Silinen sayfa önce gizlenir, sonra silinir: görünen parça sayılır.
    const auto gorunen = [](QWidget* ekran, const QString& anahtar) -> QWidget* {
        // Returns the widget itself and not its text, because the question is whether the page was
        // rebuilt: a rebuilt page may show the same text in a new label.
        for (QWidget* w : ekran->findChildren<QWidget*>(anahtar))
            if (w->isVisibleTo(ekran)) return w;
        return nullptr;
    };
    for (const Durum& d : ekranlar) {
        SCOPED_TRACE(qPrintable(d.anahtar));
        // Önceki turun kaydı arkada gönderilir; bekleyen sayısı sayfada: gönderim bitmeden
        // "değişmedi" denemez.
        o.islerBitsin();
        o.goster(d.ekran);
        d.kur();
        o.olaylar();
        // QPointer turns null when its widget is deleted. A new label that happened to get the old
        // address would therefore not be mistaken for the old one.
        const QPointer<QWidget> once = gorunen(d.ekran, d.anahtar);
        ASSERT_TRUE(once);
        d.kur();
        o.olaylar();
        EXPECT_EQ(gorunen(d.ekran, d.anahtar), once.data());
        // A new collection changes the displayed total, so the rebuild that follows has to replace
        // the label.
        ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("30.00")).ok);
        d.kur();
        o.olaylar();
        const QPointer<QWidget> sonra = gorunen(d.ekran, d.anahtar);
        ASSERT_TRUE(sonra);
        EXPECT_NE(sonra.data(), once.data());
        // One day is skipped without writing anything. What was collected today becomes
        // yesterday's, so the page must change although no row did.
        o.ileriSar(std::chrono::hours(24));
        d.kur();
        o.olaylar();
        EXPECT_NE(gorunen(d.ekran, d.anahtar), sonra.data());
        d.ekran->hide();
    }
}

namespace {

// Bağlantıda başlayan, metninde parçalardan biri (varsayılan: giden kuyruğu) geçen sorgular ve
// iş parçacıkları (SQLite'ın izleme geri çağrısı).
class GidenSorgulari {
  public:
    // Registers on each connection handle of the database, since a read may run on a different
    // connection from the writes. SQLite keeps one trace callback per connection, so two of these
    // must not watch the same database at once.
    explicit GidenSorgulari(Veritabani& vt, QStringList parcalar = {QStringLiteral("giden")})
        : db_(baglantiTutamaklari(vt)), parcalar_(std::move(parcalar)) {
        for (sqlite3* db : db_)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &GidenSorgulari::izle, this);
    }
    // Removes the callbacks, which hold a raw pointer to this object. It therefore has to be
    // destroyed while the connections are still open.
    ~GidenSorgulari() {
        for (sqlite3* db : db_) sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }
    // (GUI'de, GUI dışında) sayıları.
    std::pair<int, int> sayilar() const {
        std::lock_guard k(kilit_);
        return sayilar_;
    }

  private:
    // SQLite calls this on the thread that runs the statement, so the current thread tells where
    // the read happens. With this event the last argument is the SQL text. A statement counts once
    // even if several parts match.
    static int izle(unsigned, void* bu, void*, void* sql) {
        auto* self = static_cast<GidenSorgulari*>(bu);
        const QString metin = QString::fromUtf8(static_cast<const char*>(sql));
        if (std::none_of(self->parcalar_.begin(), self->parcalar_.end(),
                         [&](const QString& p) { return metin.contains(p); }))
            return 0;
        // Several threads may run statements at the same time, so the counters are changed under
        // the lock that sayilar() also takes. The list of parts is constant and needs none.
        std::lock_guard k(self->kilit_);
        (QThread::currentThread() == qApp->thread() ? self->sayilar_.first
                                                    : self->sayilar_.second)++;
        return 0;
    }
    std::vector<sqlite3*> db_;
    const QStringList parcalar_;
    mutable std::mutex kilit_;
    std::pair<int, int> sayilar_{0, 0};
};

// Okumayı iş parçacığında hemen yürüten, sonucunu ise test bırakana dek ekrana teslim etmeyen
// çalıştırıcı.
struct KapiliOkuma {
    // The size of this list is the number of reads whose work is done, because an entry is added
    // after the read returns. Completing an entry lets that result go on to the screen.
    std::vector<Tamamlayici<>> teslimler;  // okuması bitmiş, teslimi bekleyenler

    DefterCalistirici calistirici() {
        // The returned function holds this object by pointer. The tests declare the gate before
        // the screen and delete the screen within the same round, so the pointer stays valid.
        return [this](std::function<void()> is) { return yurut(this, std::move(is)); };
    }

  private:
    // A static coroutine with parameters and not a capturing lambda: the parameters are copied
    // into the coroutine frame and survive the suspension, whereas captures live in the lambda
    // object.
    static QCoro::Task<> yurut(KapiliOkuma* k, std::function<void()> is) {
        auto okuma = isParcacigindaCalistir(std::move(is));
        co_await okuma;
        Tamamlayici<> teslim;
        // The copy in the list and the local one refer to the same completion, which is why
        // calling tamamla() on the stored entry resumes the wait below.
        k->teslimler.push_back(teslim);
        co_await teslim;
    }
};

// Özet ve günlük kasa, bugünkü tahsilatın ekrandaki yeri ile.
struct OkumaliEkran {
    const char* ad;
    std::function<DefterTabani*()> kur;
    std::function<QString(QWidget*)> tahsilat;
    QString tahsilatMetni(const char* tutar) const {
        // The two screens write the same amount differently: the cash screen puts a plus sign in
        // front, so 30.00 is expected as "+30,00 ₺", while the summary shows it without a sign.
        return QString::fromUtf8(ad) == QStringLiteral("kasa")
                   ? QStringLiteral("+") + tutarGoster(Dec(tutar)) + QStringLiteral(" ₺")
                   : tlGoster(Dec(tutar));
    }
};

std::vector<OkumaliEkran> okumaliEkranlar(DefterOrtami& o) {
    // The factories keep a reference to the environment, so the returned list must not outlive it.
    return {
        {"kasa", [&o] { return new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), o.saat()); },
         [](QWidget* e) {
             auto* ozet = defterBul(e, QStringLiteral("kasa-ozet"));
             // Gives "<yok>" both when the page has not been built and when the label is missing,
             // the same marker that defterMetni() uses.
             auto* giren = ozet ? ozet->findChild<QLabel*>(QStringLiteral("yon-giren")) : nullptr;
             return giren ? giren->text() : QStringLiteral("<yok>");
         }},
        {"ozet", [&o] { return new OzetEkrani(o.saat()); },
         [](QWidget* e) { return defterMetni(e, QStringLiteral("ozet-deger-tahsilat")); }},
    };
}

}  // namespace

// Özet ve günlük kasanın okuması GUI iş parçacığında değil, arkada yürür: kurulum turu okuma
// bitmeden döner, sayfa sonuç gelince kurulur.
TEST(DefterEkranlari, OkumaGuiIsParcacigindaYurumez) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Kasa"), "cash");
    o.cariEkle(9, QStringLiteral("Ahmet"));
    ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("30.00")).ok);
    o.islerBitsin();
    for (const OkumaliEkran& d : okumaliEkranlar(o)) {
        SCOPED_TRACE(d.ad);
        // Starts counting after the earlier sends have ended, so their own queries on the queue
        // are not included. Each screen gets a fresh counter.
        GidenSorgulari sorgular(o.vt());
        DefterTabani* ekran = d.kur();
        o.goster(ekran);
        ekran->simdiKur();
        EXPECT_TRUE(ekran->okuyor());  // kurulum okumayı beklemeden döner
        gorevBekle(ekran->sessizlik());
        EXPECT_FALSE(ekran->okuyor());
        EXPECT_EQ(d.tahsilat(ekran), d.tahsilatMetni("30.00"));
        // The second number matters as much as the first: zero on the GUI thread would prove
        // nothing if the watched text occurred in no query at all.
        const auto [gui, arka] = sorgular.sayilar();
        EXPECT_EQ(gui, 0);
        EXPECT_GT(arka, 0);
        delete ekran;
    }
}

// Yeni gösterilen ekran ilk okuma sürerken sayfasız durur. Bir okuma sürerken gelen istekler
// beklemeye girer ve yalnız en yenisi okunur; sonuçlar istek sırasıyla gelir, en yeninin sonucu
// sayfada kalır.
TEST(DefterEkranlari, EnYeniOkumaKazanir) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Kasa"), "cash");
    o.cariEkle(9, QStringLiteral("Ahmet"));
    ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("30.00")).ok);
    o.islerBitsin();
    // Carried over from screen to screen, because the records stay in the same database. The first
    // screen goes from 30.00 to 50.00, so the second starts at 50.00 and ends at 70.00.
    QString toplam = QStringLiteral("30.00");
    for (const OkumaliEkran& d : okumaliEkranlar(o)) {
        SCOPED_TRACE(d.ad);
        KapiliOkuma kapi;
        DefterTabani* ekran = d.kur();
        ekran->setCalistirici(kapi.calistirici());
        o.goster(ekran);
        // At this point the first read has seen the old total, but its result is held back at the
        // gate.
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 1; }));
        EXPECT_TRUE(ekran->okuyor());
        // İlk sonuç gelmeden sayfa yok: sıfır rakam ya da "kayıt yok" gösterilmez.
        EXPECT_EQ(d.tahsilat(ekran), QStringLiteral("<yok>"));
        EXPECT_FALSE(defterBul<QLabel>(ekran, QStringLiteral("ozet-bos")));

        // İlk okumanın sonucu yoldayken veri değişir ve iki kez daha kurulum istenir.
        ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("20.00")).ok);
        o.islerBitsin();
        // Two requests in a row while a read is under way. They must collapse into one later read,
        // which the count of two at the end confirms.
        ekran->simdiKur();
        ekran->simdiKur();
        o.olaylar();
        EXPECT_EQ(kapi.teslimler.size(), 1u);  // bir anda tek okuma

        // Releases the old result. It is shown for a moment with the old total, and its delivery
        // is what allows the waiting request to start reading.
        kapi.teslimler[0].tamamla();
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 2; }));
        EXPECT_EQ(d.tahsilat(ekran), d.tahsilatMetni(toplam.toUtf8().constData()));
        kapi.teslimler[1].tamamla();
        gorevBekle(ekran->sessizlik());
        // The expected total is computed with decimals and not floating point, so the text keeps
        // its two digits.
        toplam = (Dec(toplam).plus(Dec("20.00"))).toString();
        EXPECT_EQ(d.tahsilat(ekran), d.tahsilatMetni(toplam.toUtf8().constData()));
        EXPECT_EQ(kapi.teslimler.size(), 2u);  // aradaki istekler tek okumada
        EXPECT_FALSE(ekran->okuyor());
        delete ekran;
    }
}

// Gizli ekran (kabukta başka bir hedef gösterilirken) yazma hizmetinin bildirimlerinde okumaz:
// okuması bağlantıyı tutup kasiyerin ürün aramasını bekletirdi. Gösterilince bir kez okur.
TEST(DefterEkranlari, GizliEkranOkumazGosterilinceBirKezOkur) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Kasa"), "cash");
    o.cariEkle(9, QStringLiteral("Ahmet"));
    ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("30.00")).ok);
    o.islerBitsin();
    QByteArray toplam = "30.00";
    for (const OkumaliEkran& d : okumaliEkranlar(o)) {
        SCOPED_TRACE(d.ad);
        int okumalar = 0;
        DefterTabani* ekran = d.kur();
        // Counts how often the screen asks for a read and passes the work on unchanged, so the
        // screen behaves as it does with its usual runner.
        ekran->setCalistirici([&okumalar](std::function<void()> is) {
            ++okumalar;
            return isParcacigindaCalistir(std::move(is));
        });
        o.goster(ekran);
        gorevBekle(ekran->sessizlik());
        ASSERT_EQ(d.tahsilat(ekran), d.tahsilatMetni(toplam.constData()));
        ekran->hide();
        // Reset after hiding, so that the read made for the first showing is not counted.
        okumalar = 0;
        // Her yazma birkaç bildirim getirir (yazma, gönderim, hizmetin yanıtı).
        ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("20.00")).ok);
        o.islerBitsin();
        ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("5.00")).ok);
        o.islerBitsin();
        // Late notifications and any read they might start have to be finished before zero can be
        // claimed.
        o.olaylar();
        gorevBekle(ekran->sessizlik());
        EXPECT_EQ(okumalar, 0);
        // The hidden page keeps the old total, which shows that it did not update by another route
        // either.
        EXPECT_EQ(d.tahsilat(ekran), d.tahsilatMetni(toplam.constData()));
        // Both writes together add 25.00, so the total goes from 30.00 to 55.00 in the first round
        // and on to 80.00 in the second.
        toplam = Dec(toplam.constData()).plus(Dec("25.00")).toString().toUtf8();
        ekran->show();
        o.olaylar();
        gorevBekle(ekran->sessizlik());
        // Exactly one read: several missed notifications must not be replayed one by one when the
        // screen comes back.
        EXPECT_EQ(okumalar, 1);
        EXPECT_EQ(d.tahsilat(ekran), d.tahsilatMetni(toplam.constData()));
        delete ekran;
    }
}

// Sonucu yoldayken giden ekran sonucu almaz (teslim edilince de).
TEST(DefterEkranlari, GidenEkranSonucAlmaz) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Kasa"), "cash");
    for (const OkumaliEkran& d : okumaliEkranlar(o)) {
        SCOPED_TRACE(d.ad);
        KapiliOkuma kapi;
        QPointer<DefterTabani> ekran = d.kur();
        ekran->setCalistirici(kapi.calistirici());
        o.goster(ekran);
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 1; }));
        // The read is finished but not delivered when the screen dies, so the coroutine waiting
        // for the delivery outlives the screen that asked for it.
        delete ekran;
        // Resumes that wait after the deletion. The test is mainly that this, and the events after
        // it, run without touching the deleted screen.
        kapi.teslimler[0].tamamla();
        o.olaylar();
        EXPECT_FALSE(ekran);
    }
}

namespace {

// Okuması arkada yürüyen üç ekran: okunan verinin ekrandaki izi ve boş listenin yazısı.
struct HataliEkran {
    const char* ad;
    std::function<DefterTabani*()> kur;
    QString veri;  // okununca görünen bir metin
    const char* bosAnahtari;
};

// Ekranda görünen (gizlenmemiş, kaldırılmayı beklemeyen) metinler.
QStringList gorunenMetinler(QWidget* ekran) {
    // Collects label texts and accessible names in one list, because a card may carry its text in
    // either. Checks with contains() compare a whole entry, so a text that merely includes the
    // wanted words does not match.
    QStringList l;
    for (auto* e : ekran->findChildren<QLabel*>()) {
        if (takiliMi(e) && e->isVisibleTo(ekran) && !e->text().isEmpty()) l << e->text();
    }
    for (auto* w : ekran->findChildren<QWidget*>()) {
        if (takiliMi(w) && w->isVisibleTo(ekran) && !w->accessibleName().isEmpty())
            l << w->accessibleName();
    }
    return l;
}

int raporSayisi(const std::string& cikti) {
    // Counts how many times the report phrase occurs, so that a report written twice is told apart
    // from a single one.
    int n = 0;
    for (size_t i = cikti.find("beklenmeyen hata"); i != std::string::npos;
         i = cikti.find("beklenmeyen hata", i + 1))
        ++n;
    return n;
}

}  // namespace

// Okuması başarısız olan ekran boş sayfa ("kayıt yok") değil, hata hâlini gösterir: iletisi ve
// "Yeniden dene"; hata korumanın raporuna bir kez gider. Kapanmış veritabanı (firma değişirken)
// sessizdir: rapor da hata hâli de yok. "Yeniden dene" okumayı tekrarlar.
TEST(DefterEkranlari, OkunamayanVeriHataHaliniGosterir) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Merkez kasa"), "cash");
    o.cariEkle(9, QStringLiteral("Ahmet Yılmaz"));
    ASSERT_TRUE(o.tahsilatYaz(9, QStringLiteral("30.00")).ok);
    o.islerBitsin();
    // Each screen is paired with a text that proves its data was read and with the name of its
    // empty state, which must not appear when reading fails.
    const HataliEkran ekranlar[] = {
        {"kasa", [&o] { return new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), o.saat()); },
         QStringLiteral("Merkez kasa"), "kasa-bos"},
        {"ozet", [&o] { return new OzetEkrani(o.saat()); }, QStringLiteral("Bugünkü tahsilat"),
         "ozet-bos"},
        {"listeler", [&o] { return new ListelerEkrani(o.saat()); }, QStringLiteral("Ahmet Yılmaz"),
         "liste-bos"},
    };
    struct Ariza {
        const char* ad;
        std::function<void()> at;
        std::optional<QString> ileti;  // hata hâlinin iletisi; yoksa sessiz
        const char* ayrinti;           // ekranda değil, raporda
    };
    // Ekranda teknik ayrıntı yok (SQLite'ın İngilizce iletisi, sütun adı): ne olduğu ve ne
    // yapılacağı; ayrıntı raporda.
    const QString yenidenDene =
        QStringLiteral("Veriler okunamadı; yeniden deneyin, sürerse programı yeniden başlatın.");
    // A busy database has a message of its own, as waiting helps there; the disk, value type and
    // unexpected errors share the general one. The closed database has no message, which marks it
    // as the silent case.
    const Ariza arizalar[] = {
        {"disk", [] { throw SqliteHatasi(SQLITE_IOERR, QStringLiteral("disk I/O error")); },
         yenidenDene, "disk I/O error"},
        {"meşgul", [] { throw SqliteHatasi(SQLITE_BUSY, QStringLiteral("database is locked")); },
         QStringLiteral(
             "Veriler okunamadı; kayıtlar şu an kullanımda, biraz sonra yeniden deneyin."),
         "database is locked"},
        {"bozuk değer",
         [] { throw DegerTuruHatasi(QStringLiteral("cari.ad"), QStringLiteral("metin")); },
         yenidenDene, "cari.ad metin olmalı"},
        {"beklenmeyen", [] { throw std::runtime_error("bozuk okuma"); }, yenidenDene,
         "bozuk okuma"},
        {"kapalı veritabanı", [] { throw DurumHatasi(QStringLiteral("Veritabanı kapalı.")); },
         std::nullopt, ""},
    };
    for (const HataliEkran& d : ekranlar) {
        SCOPED_TRACE(d.ad);
        DefterTabani* ekran = d.kur();
        o.goster(ekran);
        defterKur(ekran);
        ASSERT_TRUE(gorunenMetinler(ekran).contains(d.veri)) << qPrintable(d.ad);
        for (const Ariza& a : arizalar) {
            SCOPED_TRACE(a.ad);
            // Copied so that the runner owns its function and does not depend on the loop
            // variable.
            auto at = a.at;
            // Ignores the read it is given and fails in its place. Being a coroutine, it hands the
            // exception to whoever awaits the task, as a failing read would.
            ekran->setCalistirici([at](std::function<void()>) -> QCoro::Task<> {
                at();
                co_return;
            });
            const std::optional<QString>& ileti = a.ileti;
            ::testing::internal::CaptureStderr();
            // Output is captured just around the failing rebuild and its events, so reports from
            // other steps do not enter the count.
            defterKur(ekran);
            o.olaylar();
            const std::string rapor = ::testing::internal::GetCapturedStderr();
            EXPECT_FALSE(ekran->okuyor());
            auto* etiket = defterBul<QLabel>(ekran, QStringLiteral("okuma-hatasi"));
            const auto bos = defterBul(ekran, QString::fromLatin1(d.bosAnahtari));
            if (ileti) {
                // The technical detail has to be in the report, while the comparison of the label
                // text below shows that it is not on the screen.
                EXPECT_EQ(raporSayisi(rapor), 1) << rapor;
                EXPECT_NE(rapor.find(a.ayrinti), std::string::npos) << rapor;
                ASSERT_TRUE(etiket && etiket->isVisibleTo(ekran));
                EXPECT_EQ(etiket->text(), *ileti);
                EXPECT_FALSE(gorunenMetinler(ekran).contains(d.veri));
                EXPECT_FALSE(bos && bos->isVisibleTo(ekran));  // "kayıt yok" yalan olurdu
                // Yeniden dene: okuma bu kez olur, sayfa döner.
                ekran->setCalistirici({});
                // The runner was emptied above, so the click reads the real data again. It goes
                // through the button on purpose, to test the way a user would recover.
                tikla(defterBul<QPushButton>(ekran, QStringLiteral("okuma-yeniden-dene")));
                gorevBekle(ekran->sessizlik());
                o.olaylar();
            } else {
                // The silent case leaves neither report nor error label. There is no button to
                // press, so the rebuild is requested directly.
                EXPECT_EQ(raporSayisi(rapor), 0) << rapor;
                EXPECT_FALSE(etiket);
                ekran->setCalistirici({});
                defterKur(ekran);
            }
            // Both paths end here with the data visible again, so the next fault starts from a
            // good page.
            EXPECT_FALSE(defterBul<QLabel>(ekran, QStringLiteral("okuma-hatasi")));
            EXPECT_TRUE(gorunenMetinler(ekran).contains(d.veri));
        }
        delete ekran;
    }
}

// Gerçekten kapanan veritabanı (firma değişirken yürüyen okuma) ekranda hata hâli ve rapor
// bırakmaz.
TEST(DefterEkranlari, KapananVeritabaniSessizKalir) {
    DefterOrtami o;
    o.hesapEkle(1, QStringLiteral("Merkez kasa"), "cash");
    auto* ekran = new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), o.saat());
    o.goster(ekran);
    defterKur(ekran);
    ASSERT_EQ(ekran->hesaplar().size(), 1u);
    // Closes the real database beneath the screen, so the error comes from the database layer
    // itself and not from a runner that throws.
    o.vt().kapat();
    ::testing::internal::CaptureStderr();
    defterKur(ekran);
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(raporSayisi(rapor), 0) << rapor;
    EXPECT_FALSE(defterBul<QLabel>(ekran, QStringLiteral("okuma-hatasi")));
    delete ekran;
}

// Veri değişmeden yeniden kurulum kartlara dokunmaz (silip yeniden dizmez); bir cari değişince
// kartlar yeni değerle kurulur.
TEST(Listeler, DegismeyenListeninKartlariYerindeKalir) {
    DefterOrtami o;
    auto* ekran = kartGorunumundeCariler(o, 3);
    o.olaylar();
    const auto kartlar = [&] {
        QList<listeler_ekrani::CariSatiri*> l;
        for (auto* k : ekran->findChildren<listeler_ekrani::CariSatiri*>())
            if (!k->isHidden()) l << k;
        return l;
    };
    // A list of pointers: equality later means the same cards in the same order, not just the same
    // texts.
    const auto once = kartlar();
    ASSERT_EQ(once.size(), 3);
    defterKur(ekran);
    o.olaylar();
    EXPECT_EQ(kartlar(), once);
    // Changes the row by SQL, past the write service, so the following rebuild has to notice the
    // difference in the data it reads.
    o.vt().db().calistir(QStringLiteral("UPDATE cari SET bakiye = '75.50' WHERE id = 2"));
    defterKur(ekran);
    o.olaylar();
    const auto sonra = kartlar();
    ASSERT_EQ(sonra.size(), 3);
    EXPECT_NE(sonra, once);
    // Cards follow name order, so index 1 is "Cari 002", the row with id 2. Its 75.50 must be read
    // out in words.
    EXPECT_TRUE(sonra[1]->etiket().contains(QStringLiteral("yetmiş beş")))
        << qPrintable(sonra[1]->etiket());
}

// Liste aşağı kaydırılmışken veri değişip liste yeniden kurulunca ilk görünen kart yerinde kalır
// (öncesine yeni bir kart girse de); o kart listeden çıktıysa liste başından kurulur.
TEST(Listeler, YenidenKurulumKaydirmaYeriniKorur) {
    DefterOrtami o;
    // Three slices leave more than one slice below the first, so the position tested can lie in a
    // part that a fresh build would not contain.
    const int n = 3 * ListelerEkrani::kKartDilimi;
    auto* ekran = kartGorunumundeCariler(o, n);
    ASSERT_FALSE(ekran->gorunum()->tablo());
    auto* kaydirma = defterBul<QScrollArea>(ekran, QStringLiteral("ekran-listeler"));
    ASSERT_TRUE(kaydirma);
    QScrollBar* s = kaydirma->verticalScrollBar();
    // İlk görünen kart: alt kenarı görünüme giren en üstteki (gizli olmayan) kart ve üste uzaklığı.
    const auto ilkGorunen = [&]() -> std::pair<QString, int> {
        o.olaylar();
        std::pair<QString, int> ilk{QString(), INT_MAX};
        for (auto* k : ekran->findChildren<listeler_ekrani::CariSatiri*>()) {
            if (k->isHidden()) continue;
            // Positions are measured against the viewport. A card at y = -30 with height 80 ends
            // at 50 and is partly visible, so it counts; among those the smallest y wins. The name
            // before the first comma is returned with y.
            const int y = k->mapTo(kaydirma->viewport(), QPoint(0, 0)).y();
            if (y + k->height() > 0 && y < ilk.second) ilk = {k->etiket().section(u',', 0, 0), y};
        }
        return ilk;
    };
    // Scrolls until at least two slices are built, again with a limit so that a list that does not
    // grow fails at the ASSERT.
    for (int tur = 0; tur < 10 && ekran->kurulanKart() < 2 * ListelerEkrani::kKartDilimi; ++tur) {
        o.olaylar();
        s->setValue(s->maximum());
    }
    ASSERT_GE(ekran->kurulanKart(), 2 * ListelerEkrani::kKartDilimi);
    s->setValue(s->maximum() * 3 / 4 + 5);  // bir kartın ortası olabilir
    const auto once = ilkGorunen();
    // Guards the test itself: if scrolling had no effect, the position would trivially be kept at
    // the top.
    ASSERT_NE(once.first, QStringLiteral("Cari 001"));

    // "Cari 000" sorts before all the others, so it pushes every card down by one place. The pair
    // compared below includes the offset, so the view must not shift by a single pixel.
    o.cariEkle(n + 1, QStringLiteral("Cari 000"));
    defterKur(ekran);
    EXPECT_EQ(ilkGorunen(), once);

    // Kart listeden çıktı (arama onu dışarıda bıraktı): liste başı.
    defterBul<QLineEdit>(ekran, QStringLiteral("liste-arama"))->setText(QStringLiteral("Cari 00"));
    defterKur(ekran);
    // The new list starts at the top, and the customer added above is the first one matching "Cari
    // 00".
    EXPECT_EQ(ilkGorunen().first, QStringLiteral("Cari 000"));
}

// Listeler'in okuması (arama, sıralama, ürünlerde fiyat bağlamı) GUI iş parçacığında değil arkada
// yürür. Okuma sürerken hızlı yazılan aramanın yalnız son metni okunur; sonuçlar istek sırasıyla
// gelir, eski bir aramanın sonucu yeninin üstüne yazılmaz.
TEST(Listeler, OkumaArkadaSonAramaKazanir) {
    DefterOrtami o;
    o.cariEkle(1, QStringLiteral("Can"));
    o.cariEkle(2, QStringLiteral("Ahmet"));
    o.cariEkle(3, QStringLiteral("Canan"));
    o.urunEkle(7, QStringLiteral("Çorba"),
               SiraliJson{{"sale_price", "12.50"}, {"sale_price_includes_vat", true}});
    o.urunEkle(8, QStringLiteral("Ekmek"), SiraliJson{{"sale_price", "10.00"}});
    o.urunEkle(9, QStringLiteral("Çay"), SiraliJson{{"sale_price", "5.00"}});
    o.islerBitsin();
    struct Durum {
        const char* ad;
        bool cariler;
        QStringList sorgular;  // listenin ve fiyat bağlamının sorguları
        QStringList yazilanlar;
        QStringList hepsi;  // aramasız, sıralı
        QStringList son;    // son metnin sonucu
    };
    // The same steps are run for customers and products. The query parts cover the list itself and
    // the extra data it needs, so neither may slip onto the GUI thread.
    const Durum durumlar[] = {
        {"cariler",
         true,
         {QStringLiteral("FROM cari"), QStringLiteral("giden")},
         {QStringLiteral("C"), QStringLiteral("Ca"), QStringLiteral("Cana")},
         {QStringLiteral("Ahmet"), QStringLiteral("Can"), QStringLiteral("Canan")},
         {QStringLiteral("Canan")}},
        {"urunler",
         false,
         {QStringLiteral("FROM urun"), QStringLiteral("fiyat_listesi")},
         {QStringLiteral("Ç"), QStringLiteral("Ço"), QStringLiteral("Çor")},
         {QStringLiteral("Çay"), QStringLiteral("Çorba"), QStringLiteral("Ekmek")},
         {QStringLiteral("Çorba")}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        GidenSorgulari sorgular(o.vt(), d.sorgular);
        KapiliOkuma kapi;
        auto* ekran = new ListelerEkrani(o.saat());
        // The gate has to be in place before the screen is shown, because showing it already
        // starts the first read.
        ekran->setCalistirici(kapi.calistirici());
        const auto adlar = [&] {
            // Joins both lists, so a comparison also fails if rows of the other kind were left
            // behind.
            QStringList l;
            for (const CariOzeti& c : ekran->cariler()) l << c.ad;
            for (const UrunOzeti& u : ekran->urunler()) l << u.ad;
            return l;
        };
        // Chosen before showing, so that the first read is already for products and no customer
        // read is counted at the gate.
        if (!d.cariler) ekran->durum()->carileriSec(false);
        o.goster(ekran);
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 1; }));
        EXPECT_TRUE(ekran->okuyor());
        EXPECT_TRUE(adlar().isEmpty());

        auto* arama = defterBul<QLineEdit>(ekran, QStringLiteral("liste-arama"));
        ASSERT_TRUE(arama);
        for (const QString& metin : d.yazilanlar) {
            // Events are processed after each text, giving every keystroke the chance to start a
            // read of its own; the count below shows that none did.
            arama->setText(metin);
            o.olaylar();
        }
        EXPECT_EQ(kapi.teslimler.size(), 1u);  // bir anda tek okuma

        // The first read began before anything was typed, so its result is the full sorted list
        // even though the search box already holds the last text.
        kapi.teslimler[0].tamamla();
        ASSERT_TRUE(kosulBekle([&] { return kapi.teslimler.size() == 2; }));
        EXPECT_EQ(adlar(), d.hepsi);
        // The second read used the last text alone: "Cana" leaves Canan and drops Can, and "Çor"
        // leaves Çorba.
        kapi.teslimler[1].tamamla();
        gorevBekle(ekran->sessizlik());
        o.olaylar();
        EXPECT_EQ(adlar(), d.son);
        EXPECT_EQ(kapi.teslimler.size(), 2u);  // aradaki metinler hiç okunmadı
        EXPECT_FALSE(ekran->okuyor());
        EXPECT_FALSE(defterBul(ekran, QStringLiteral("liste-bos"))->isVisibleTo(ekran));
        EXPECT_EQ(ekran->urunSecenegi()->secili(), !d.cariler);
        // Taken after both reads, so the thread rule is checked for the filtered read as well as
        // for the first one.
        const auto [gui, arka] = sorgular.sayilar();
        EXPECT_EQ(gui, 0);
        EXPECT_GT(arka, 0);
        delete ekran;
    }
}
