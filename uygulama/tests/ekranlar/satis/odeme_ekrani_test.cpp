// Ödeme sayfası: otomatik doldurulan tutar ve para üstü, parçalar ve kalan, satış türleri, yerel
// denetimler, muaf esnaf, tek uçuşlu F9, yazma engeli, yazma hatası ve ret, sesli taslağın onay
// şeridi. Gerçek yazma hizmeti; saklanan olay giden kuyruğundan okunur.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../../arayuz/girdi.h"
#include "../../ses/kayitli_seslendirici.h"
#include "../tekerlek_destegi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "ekranlar/satis/satis_sonucu.h"
#include "kesinti/sepet_durumu.h"
#include "kurulum/kesinti_kurulumu.h"
#include "satis_destegi.h"
#include "ses/asistan_kanali.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Bölünmez boşluk düz boşluk olarak; numaranın tirelerini bağlayan görünmez birleştirici
// (U+2060) olmadan.
QString odemeDuz(QString s) {
    // Taken by value because replace and remove change the string in place; the caller's text
    // stays as it was.
    return s.replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
}

template <class T = QWidget>
T* sayfada(QWidget* s, const QString& anahtar) {
    // A null page gives null, so a missing page shows up as a failed check and not as a crash
    // inside the helper.
    return s ? s->findChild<T*>(anahtar) : nullptr;
}

QLineEdit* alan(OdemeEkrani* s, const char* anahtar) {
    return sayfada<QLineEdit>(s, QString::fromLatin1(anahtar));
}

QString gorunen(OdemeEkrani* s, const char* anahtar) {
    auto* l = sayfada<QLabel>(s, QString::fromLatin1(anahtar));
    // A missing label and a hidden one both give "<yok>". isVisibleTo asks only whether something
    // up to the page is hidden, so text scrolled out of view still counts as shown.
    return l && l->isVisibleTo(s) ? odemeDuz(l->text()) : QStringLiteral("<yok>");
}

void f9(OdemeEkrani* s) {
    // The key goes to whichever widget has the focus, so F9 must work from inside a field as well
    // as from the page.
    odagaTus(s, Qt::Key_F9);
    olaylar();
}

// Üstteki ödeme sayfası: termosla (100,00).
OdemeEkrani* termosla(SatisOrtami& o) {
    o.tara(QStringLiteral("termos"));
    return o.odemeyeGec();
}

SiraliJson sonYuk(SatisOrtami& o) {
    const auto l = o.gidenler();
    // An empty queue gives an empty JSON value, since last() may not be called on an empty list.
    return l.isEmpty() ? SiraliJson() : l.last()["payload"];
}

}  // namespace

TEST(OdemeEkrani, NakitParaUstuVeSaklananSatis) {
    SatisOrtami o;
    OdemeEkrani* s = termosla(o);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(gorunen(s, "odeme-toplam"), QStringLiteral("Toplam: 100,00 ₺"));
    // The single part is filled with the whole total without any typing.
    EXPECT_EQ(alan(s, "parca-0-tutar")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(alan(s, "parca-0-tutar")->accessibleName(), QStringLiteral("Ödeme tutarı"));
    EXPECT_EQ(gorunen(s, "odeme-kalan"), QStringLiteral("<yok>"));
    yaz(alan(s, "parca-0-verilen"), QStringLiteral("150"));
    olaylar();
    EXPECT_EQ(gorunen(s, "para-ustu"), QStringLiteral("Para üstü: 50,00 ₺"));
    // The screen reader gets the amount in words, while the label shows digits.
    EXPECT_EQ(sayfada(s, QStringLiteral("para-ustu"))->accessibleName(),
              QStringLiteral("Para üstü elli lira"));

    // F9 iki kez: tek satış.
    o.duyurulariTemizle();
    f9(s);
    // The second F9 is sent before islerBitsin, so it may not start another sale whatever stage
    // the first one has reached.
    f9(s);
    o.islerBitsin();
    const auto gidenler = o.gidenler();
    ASSERT_EQ(gidenler.size(), 1);
    const SiraliJson yuk = gidenler[0]["payload"];
    EXPECT_EQ(yuk["sale_kind"], "okc");
    // The payment is stored as the 100.00 that was due, with the 150.00 handed over kept beside
    // it. The change of 150 - 100 = 50 is not part of the payment.
    EXPECT_EQ(yuk["payments"], (SiraliJson::parse(R"([{"method":"cash","amount":"100.00",)"
                                                  R"("tendered":"150.00","account_id":1}])")));
    EXPECT_EQ(yuk["invoice_requested"], false);
    EXPECT_TRUE(o.sepet()->bos());

    // Sonuç: numara, toplam, para üstü; yazıcı yok: yazdırma satırı yok.
    SatisSonucu* sonuc = s->sonucGorunumu();
    ASSERT_NE(sonuc, nullptr);
    // The number is taken from the stored event, so the result view and the announcement must both
    // show that same number.
    const QString no = QString::fromStdString(gidenler[0]["offline_number"].get<std::string>());
    EXPECT_EQ(odemeDuz(satisMetni(sonuc, QStringLiteral("sonuc-no"))),
              QStringLiteral("Geçici numara: ") + no);
    EXPECT_EQ(odemeDuz(satisMetni(sonuc, QStringLiteral("sonuc-toplam"))),
              QStringLiteral("Toplam: 100,00 ₺"));
    EXPECT_EQ(odemeDuz(satisMetni(sonuc, QStringLiteral("sonuc-para-ustu"))),
              QStringLiteral("Para üstü: 50,00 ₺"));
    // The row exists in the result view but stays hidden, so the lookup itself is expected to
    // succeed.
    EXPECT_FALSE(sonuc->findChild<QWidget*>(QStringLiteral("yazdirma-satiri"))->isVisibleTo(sonuc));
    EXPECT_FALSE(sayfada(s, QStringLiteral("odeme-ust"))->isVisibleTo(s));
    EXPECT_EQ(o.duyurular(), QStringList{QStringLiteral("Satış kaydedildi. Toplam yüz lira. "
                                                        "Geçici numara ") +
                                         no});
    // Pencerenin odağı "Yeni satış"ta (test penceresi bu arada etkin olmayabilir).
    EXPECT_EQ(sonuc->window()->focusWidget(), sonuc->yeniSatisDugmesi());

    // Esc saklanan satışta sayfayı kapatmaz; "Yeni satış" kapatır, satış ekranı boş sepetle.
    f9(s);
    odagaTus(s, Qt::Key_Escape);
    olaylar();
    ASSERT_EQ(o.odeme(), s);
    tikla(sonuc->yeniSatisDugmesi());
    olaylar();
    EXPECT_EQ(o.odeme(), nullptr);
    EXPECT_TRUE(o.ekran()->findChild<QLabel*>(QStringLiteral("satis-bos"))->isVisible());
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")), QString());
    // Still one event: the F9 pressed on the result view stored nothing more.
    EXPECT_EQ(o.gidenler().size(), 1);
}

// Kasiyerin dar ekranında da (1366×768, tek parça, büyük yazı) "Satışı tamamla" kaydırmadan
// görünür; okunan rakamlar (kalan, para üstü) toplam kadar büyük.
TEST(OdemeEkrani, TamamlaDugmesiSabitRakamlarToplamKadarBuyuk) {
    SatisOrtami::Ayar ayar;
    // The scale is a ratio here: 2.0 doubles the text.
    ayar.tema.yaziOlcegi = 2.0;
    SatisOrtami o(ayar);
    OdemeEkrani* s = termosla(o);
    ASSERT_NE(s, nullptr);
    yaz(alan(s, "parca-0-verilen"), QStringLiteral("150"));
    olaylar();
    auto* kaydet = s->kaydetDugmesi()->dugme();
    ASSERT_TRUE(kaydet->isVisible());
    auto* form = sayfada(s, QStringLiteral("odeme-formu"));
    // The button lies outside the scrolled form, so its place does not depend on the scroll
    // position.
    EXPECT_FALSE(form->isAncestorOf(kaydet));
    // The position is converted to window coordinates because geometry() is relative to the parent
    // and could not be compared with the window's rectangle.
    const QRect yer(kaydet->mapTo(s->window(), QPoint(0, 0)), kaydet->size());
    EXPECT_TRUE(s->window()->rect().contains(yer)) << yer.y() << "+" << yer.height();

    auto boy = [&](const char* anahtar) {
        auto* l = sayfada<QLabel>(s, QString::fromLatin1(anahtar));
        // QFontInfo reports the size really used, even for a font set in points, where
        // QFont::pixelSize() would return -1.
        return l ? QFontInfo(l->font()).pixelSize() : -1;
    };
    const int toplam = boy("odeme-toplam");
    EXPECT_EQ(boy("para-ustu"), toplam);
    // The remaining amount is shown only once the payment is split, so a second part is added
    // before its label is measured.
    s->durum()->parcaEkle();
    olaylar();
    EXPECT_NE(gorunen(s, "odeme-kalan"), QStringLiteral("<yok>"));
    EXPECT_EQ(boy("odeme-kalan"), toplam);
    EXPECT_GT(toplam, QFontInfo(s->font()).pixelSize());

    // İki parçalı, para üstülü satış: toplam, kalan ve para üstü "Satışı tamamla"nın yanında,
    // kaydırılan formun dışında ve bütünüyle görünür (her pencerede).
    s->durum()->tutarYazildi(0, QStringLiteral("60,00"));
    // The parts 60 and 40 cover the total of 100. The 100 handed over belongs to the first part
    // alone, so the change is 100 - 60 = 40.
    s->durum()->verilenYazildi(0, QStringLiteral("100,00"));
    s->durum()->tutarYazildi(1, QStringLiteral("40,00"));
    olaylar();
    EXPECT_EQ(gorunen(s, "para-ustu"), QStringLiteral("Para üstü: 40,00 ₺"));
    for (const QSize pencere : {QSize(1366, 768), QSize(1024, 600), QSize(600, 600)}) {
        SCOPED_TRACE(testing::Message() << pencere.width() << "x" << pencere.height());
        o.gezgin()->resize(pencere);
        olaylar();
        for (const char* anahtar : {"odeme-toplam", "odeme-kalan", "para-ustu"}) {
            auto* l = sayfada<QLabel>(s, QString::fromLatin1(anahtar));
            ASSERT_TRUE(l && l->isVisible()) << anahtar;
            EXPECT_FALSE(form->isAncestorOf(l)) << anahtar;
            // visibleRegion leaves out whatever the ancestors clip, so an equal size means that no
            // edge of the label is cut off.
            EXPECT_EQ(l->visibleRegion().boundingRect().size(), l->size()) << anahtar;
            const QRect r(l->mapTo(s->window(), QPoint(0, 0)), l->size());
            EXPECT_TRUE(s->window()->rect().contains(r)) << anahtar;
        }
    }
}

// Büyük yazıda alçak pencerede sayfa kasiyerin ilk yazacağı "Verilen tutar"ı (etiketi ve alanıyla)
// görünür açar ("Satış türü" ile açılıyor, alan ekranın altında kalıyordu); odak sayfada kalır.
TEST(OdemeEkrani, BuyukYazidaVerilenTutarGorunurAcilir) {
    SatisOrtami::Ayar ayar;
    ayar.tema.yaziOlcegi = 2.0;
    // A low window combined with double text leaves too little room for the whole form, so the
    // page has to choose what to show first.
    ayar.pencere = QSize(1024, 600);
    SatisOrtami o(ayar);
    OdemeEkrani* s = termosla(o);
    ASSERT_NE(s, nullptr);
    olaylar();
    QLineEdit* verilen = alan(s, "parca-0-verilen");
    ASSERT_NE(verilen, nullptr);
    // The parent box holds the caption together with the field, so checking it covers both.
    QWidget* kutu = verilen->parentWidget();
    EXPECT_EQ(kutu->visibleRegion().boundingRect().size(), kutu->size());
    // Bringing the field into view must not move the focus into it; the page itself keeps it.
    EXPECT_TRUE(s->hasFocus());
}

TEST(OdemeEkrani, ParcalarKalanVeHesapsizKart) {
    SatisOrtami o;
    OdemeEkrani* s = termosla(o);
    QLineEdit* ilk = alan(s, "parca-0-tutar");
    // The field already holds the automatic 100,00; selecting it makes the typing replace it
    // instead of adding to it.
    ilk->selectAll();
    yaz(ilk, QStringLiteral("60,00"));
    olaylar();
    tikla(sayfada<QPushButton>(s, QStringLiteral("parca-ekle")));
    olaylar();
    ASSERT_EQ(s->durum()->parcalar().size(), 2u);
    // The new part takes what is left: 100 - 60 = 40.
    EXPECT_EQ(alan(s, "parca-1-tutar")->text(), QStringLiteral("40,00"));
    EXPECT_EQ(alan(s, "parca-1-tutar")->accessibleName(), QStringLiteral("Ödeme tutarı 2"));
    EXPECT_EQ(gorunen(s, "odeme-kalan"), QStringLiteral("Kalan: 0,00 ₺"));
    EXPECT_EQ(sayfada(s, QStringLiteral("parca-1-yontem-card"))->accessibleName(),
              QStringLiteral("Ödeme 2 yöntemi: Kart"));
    // Kart parçasının "pos" hesabı yok: yerel denetim.
    EXPECT_EQ(s->durum()->parcalar()[1].hesapId, std::nullopt);
    // The sale is refused before anything is stored: the queue stays empty and the basket keeps
    // its row.
    f9(s);
    EXPECT_EQ(gorunen(s, "odeme-red"), QStringLiteral("Kart ve havale ödemesi için hesap seçin."));
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("Kart ve havale ödemesi için hesap seçin."));
    EXPECT_TRUE(o.gidenler().isEmpty());
    EXPECT_FALSE(o.sepet()->bos());

    // Havale: banka hesabı kendiliğinden; kalan sıfır, satış iki parçayla saklanır.
    tikla(sayfada<QPushButton>(s, QStringLiteral("parca-1-yontem-transfer")));
    olaylar();
    EXPECT_EQ(gorunen(s, "odeme-red"), QStringLiteral("<yok>"));
    // The name carries the part index, the method and the account id, so this box shows that
    // account 2 was chosen. The stored payment below has the same id.
    EXPECT_NE(sayfada<QComboBox>(s, QStringLiteral("hesap-1-transfer-2")), nullptr);
    f9(s);
    o.islerBitsin();
    // tendered is null in both parts because no handed-over amount was typed.
    EXPECT_EQ(sonYuk(o)["payments"],
              (SiraliJson::parse(R"([{"method":"cash","amount":"60.00","tendered":null,)"
                                 R"("account_id":1},{"method":"transfer","amount":"40.00",)"
                                 R"("tendered":null,"account_id":2}])")));
}

TEST(OdemeEkrani, ParcaSilinceTekParcaToplamiIzler) {
    SatisOrtami o;
    OdemeEkrani* s = termosla(o);
    // The first part still covers the full 100,00 here, so nothing is left for the second one.
    tikla(sayfada<QPushButton>(s, QStringLiteral("parca-ekle")));
    olaylar();
    EXPECT_EQ(alan(s, "parca-1-tutar")->text(), QString()) << "kalan sıfır: tutar boş";
    tikla(sayfada<QWidget>(s, QStringLiteral("parca-1-sil")));
    olaylar();
    ASSERT_EQ(s->durum()->parcalar().size(), 1u);
    // With one part left, its amount is tied to the basket total again, as on a newly opened page.
    EXPECT_TRUE(s->durum()->parcalar()[0].otomatik);
    EXPECT_EQ(alan(s, "parca-0-tutar")->text(), QStringLiteral("100,00"));
    // The last remaining part offers no delete button, so the list cannot be emptied from the
    // page.
    EXPECT_EQ(sayfada(s, QStringLiteral("parca-0-sil")), nullptr);
}

TEST(OdemeEkrani, VeresiyeCarisizSaklanmazMuafEsnafYalnizMuafGorur) {
    {
        // Each block has its own environment: the second one needs other company settings before
        // its payment page is opened.
        SatisOrtami o;
        OdemeEkrani* s = termosla(o);
        for (const char* t : {"tur-okc", "tur-veresiye", "tur-fatura"})
            EXPECT_NE(sayfada(s, QString::fromLatin1(t)), nullptr) << t;
        EXPECT_EQ(sayfada(s, QStringLiteral("tur-muaf")), nullptr);
        tikla(sayfada<QPushButton>(s, QStringLiteral("tur-veresiye")));
        olaylar();
        // Credit moves no money now, so the part has no account and no field for a handed-over
        // amount.
        EXPECT_EQ(s->durum()->parcalar()[0].yontem, OdemeYontemi::credit);
        EXPECT_EQ(s->durum()->parcalar()[0].hesapId, std::nullopt);
        EXPECT_EQ(alan(s, "parca-0-verilen"), nullptr);
        f9(s);
        EXPECT_EQ(gorunen(s, "odeme-red"), QStringLiteral("Veresiye ve fatura için cari seçin."));
        EXPECT_TRUE(o.gidenler().isEmpty());
        // The refusal leaves the basket as it was, so the same sale can be completed further down.
        EXPECT_EQ(o.sepet()->kalemler().size(), 1u);
        // ÖKC'ye dönünce parça yeniden nakit ve kasa hesabıyla.
        tikla(sayfada<QPushButton>(s, QStringLiteral("tur-okc")));
        olaylar();
        EXPECT_EQ(s->durum()->parcalar()[0].yontem, OdemeYontemi::cash);
        EXPECT_EQ(s->durum()->parcalar()[0].hesapId, 1);
        // Veresiye, cari seçiciden seçilen cariyle saklanır.
        tikla(sayfada<QPushButton>(s, QStringLiteral("tur-veresiye")));
        olaylar();
        yaz(alan(s, "cari-arama"), QStringLiteral("ahmet"));
        olaylar();
        // Typing alone only lists the matches; the basket gets the customer when the row is
        // clicked.
        auto* satir = sayfada<QPushButton>(s, QStringLiteral("cari-satiri-1"));
        ASSERT_NE(satir, nullptr);
        tikla(satir);
        olaylar();
        ASSERT_TRUE(o.sepet()->cari().has_value());
        EXPECT_EQ(o.sepet()->cari()->ad, QStringLiteral("Ahmet Yılmaz"));
        f9(s);
        o.islerBitsin();
        ASSERT_EQ(o.gidenler().size(), 1);
        // A credit sale is stored as kind "pending", and its payment method is "credit".
        EXPECT_EQ(sonYuk(o)["sale_kind"], "pending");
        EXPECT_EQ(sonYuk(o)["payments"][0]["method"], "credit");
    }
    {
        SatisOrtami o;
        // The settings are written before the page opens, because the page decides from them which
        // sale types to offer.
        o.metaYaz(
            QStringLiteral("pos"),
            QStringLiteral(R"({"enabled":false,"tax_exempt_trader":true,"multi_unit":true})"));
        OdemeEkrani* s = termosla(o);
        for (const char* t : {"tur-okc", "tur-veresiye", "tur-fatura"})
            EXPECT_EQ(sayfada(s, QString::fromLatin1(t)), nullptr) << t;
        auto* muaf = sayfada<QPushButton>(s, QStringLiteral("tur-muaf"));
        ASSERT_NE(muaf, nullptr);
        EXPECT_EQ(muaf->accessibleName(), QStringLiteral("Muaf"));
        // No type is clicked first: the only one offered is already selected, so F9 stores the
        // sale as "exempt".
        f9(s);
        o.islerBitsin();
        EXPECT_EQ(sonYuk(o)["sale_kind"], "exempt");
    }
}

// Eksik ödemede formun bir alanındaki Enter (F9 gibi) satışı saklamaz: ret çubukta okunur ve odak
// reddin ait olduğu alana gider (boş tutar, veresiyenin carisi, kart parçasının hesabı).
TEST(OdemeEkrani, EksikOdemedeEnterIlkEksikAlanaGider) {
    const struct {
        const char* ad;
        // Brings a complete page into the state with the missing entry. odak is the object name of
        // the widget that must have the focus afterwards.
        std::function<void(OdemeEkrani*)> boz;
        const char* ret;
        const char* odak;
    } durumlar[] = {
        {"boş tutar",
         [](OdemeEkrani* s) {
             QLineEdit* tutar = alan(s, "parca-0-tutar");
             tutar->selectAll();
             tus(tutar, Qt::Key_Backspace);
             olaylar();
         },
         "Tutar girin.", "parca-0-tutar"},
        {"veresiye carisiz",
         [](OdemeEkrani* s) {
             tikla(sayfada<QPushButton>(s, QStringLiteral("tur-veresiye")));
             olaylar();
         },
         "Veresiye ve fatura için cari seçin.", "cari-arama"},
        {"hesapsız kart",
         [](OdemeEkrani* s) {
             QLineEdit* ilk = alan(s, "parca-0-tutar");
             ilk->selectAll();
             yaz(ilk, QStringLiteral("60,00"));
             // 60 of 100 is covered, so the second part opens as a card payment over 40, and it
             // has no account to use.
             tikla(sayfada<QPushButton>(s, QStringLiteral("parca-ekle")));
             olaylar();
         },
         "Kart ve havale ödemesi için hesap seçin.", "hesap-1-card-yok"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A new environment for each row, so a sale type or part left by one case cannot affect
        // the next.
        SatisOrtami o;
        OdemeEkrani* s = termosla(o);
        ASSERT_NE(s, nullptr);
        d.boz(s);
        // Enter is pressed in a field that has nothing to do with the refusal, so the focus really
        // has to move to the expected widget.
        alan(s, "irsaliye")->setFocus();
        odagaTus(s, Qt::Key_Return);
        olaylar();
        EXPECT_EQ(gorunen(s, "odeme-red"), QString::fromUtf8(d.ret));
        EXPECT_TRUE(o.gidenler().isEmpty());
        // The window's own focus widget is asked for, which is known even when the test window is
        // not active.
        QWidget* odak = s->window()->focusWidget();
        EXPECT_EQ(odak ? odak->objectName() : QString(), QString::fromLatin1(d.odak));
    }
}

// Veresiyede cari aramasında tek eşleşmeye Enter cariyi seçer, odak boş kâğıt irsaliyeye geçer;
// oradaki Enter satışı saklar.
TEST(OdemeEkrani, CariAramasindaEnterSecerIrsaliyedeEnterTamamlar) {
    SatisOrtami o;
    OdemeEkrani* s = termosla(o);
    ASSERT_NE(s, nullptr);
    tikla(sayfada<QPushButton>(s, QStringLiteral("tur-veresiye")));
    olaylar();
    QLineEdit* arama = alan(s, "cari-arama");
    arama->setFocus();
    // The search text must match a single customer, since Enter chooses without a row being
    // clicked.
    yaz(arama, QStringLiteral("ahmet"));
    olaylar();
    odagaTus(s, Qt::Key_Return);
    olaylar();
    ASSERT_TRUE(o.sepet()->cari().has_value());
    EXPECT_EQ(o.sepet()->cari()->ad, QStringLiteral("Ahmet Yılmaz"));
    EXPECT_EQ(s->window()->focusWidget(), alan(s, "irsaliye"));
    // The first Enter only chooses the customer. The empty queue here separates it from the second
    // Enter, which stores the sale.
    EXPECT_TRUE(o.gidenler().isEmpty());
    odagaTus(s, Qt::Key_Return);
    olaylar();
    o.islerBitsin();
    ASSERT_EQ(o.gidenler().size(), 1);
    EXPECT_EQ(sonYuk(o)["sale_kind"], "pending");
}

TEST(OdemeEkrani, PaylasimliCihazdaKimseYokkenKaydetEngeliGosterir) {
    // The second setting makes this a shared device, where a sale can be written only after a user
    // has signed in.
    SatisOrtami o({{1366, 768}, true});
    // Kimse girmemişken kartsız satır (ürün okuması kullanıcıya bağlı değil, satırın kendisi).
    ASSERT_TRUE(o.sepet()->elleSatir(QStringLiteral("Poşet"), QStringLiteral("100,00"),
                                     QStringLiteral("0.20")));
    OdemeEkrani* s = o.odemeyeGec();
    ASSERT_NE(s, nullptr);
    olaylar();
    KaydetDugmesi* k = s->kaydetDugmesi();
    // The same reason is checked twice: as the value the button reports and as the text the
    // cashier reads.
    EXPECT_EQ(k->engel(), QStringLiteral("Kayıt için kullanıcı girişi gerekli."));
    EXPECT_FALSE(k->dugme()->isEnabled());
    EXPECT_EQ(satisMetni(k, QStringLiteral("yazma-engeli")),
              QStringLiteral("Kayıt için kullanıcı girişi gerekli."));
}

TEST(OdemeEkrani, YazmaHatasiVeRetFormuKorur) {
    SatisOrtami o;
    OdemeEkrani* s = termosla(o);
    // This text is the witness that the form survives both failures; it must still be in the
    // stored sale at the end.
    yaz(alan(s, "irsaliye"), QStringLiteral("A-12"));
    // Kuyruğa yazma çöker: ret değil, hata.
    auto& db = o.kurulum()->firmaVeritabani()->db();
    // The trigger aborts each insert into the outgoing queue, so the database itself raises the
    // error while the service's own checks still pass.
    db.calistir(
        QStringLiteral("CREATE TEMP TRIGGER satis_test_cokme BEFORE INSERT ON giden "
                       "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    o.duyurulariTemizle();
    f9(s);
    EXPECT_EQ(gorunen(s, "odeme-red"), QStringLiteral("Kayıt yazılamadı; yeniden deneyin."));
    EXPECT_EQ(o.duyurular(), QStringList{QStringLiteral("Kayıt yazılamadı; yeniden deneyin.")});
    // The saving flag must be cleared after an error, otherwise the button would stay blocked and
    // the sale could not be tried again.
    EXPECT_FALSE(s->durum()->kaydediliyor());
    EXPECT_TRUE(s->kaydetDugmesi()->dugme()->isEnabled());
    EXPECT_EQ(alan(s, "irsaliye")->text(), QStringLiteral("A-12"));
    EXPECT_EQ(o.sepet()->kalemler().size(), 1u);
    // Removed before the next step, so that the next failure can come only from the amounts.
    db.calistir(QStringLiteral("DROP TRIGGER satis_test_cokme"));

    // Hizmetin reddi olduğu gibi: ödemeler toplamı tutmuyor.
    QLineEdit* tutar = alan(s, "parca-0-tutar");
    tutar->selectAll();
    // 90 against a total of 100 passes the page's own checks and is refused by the service, whose
    // text is shown unchanged.
    yaz(tutar, QStringLiteral("90"));
    f9(s);
    EXPECT_EQ(gorunen(s, "odeme-red"),
              QStringLiteral("Ödemeler toplamı satış tutarına eşit olmalı."));
    EXPECT_TRUE(o.gidenler().isEmpty());
    tutar->selectAll();
    yaz(tutar, QStringLiteral("100"));
    f9(s);
    o.islerBitsin();
    ASSERT_EQ(o.gidenler().size(), 1);
    EXPECT_EQ(sonYuk(o)["paper_waybill_number"], "A-12");
}

TEST(OdemeEkrani, OlayBoyuSiniriniAsanSatisReddedilir) {
    SatisOrtami o;
    // Each row costs only 1,00, so the amount stays small; it is the number of rows and their long
    // names that make the event too large.
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(o.sepet()->elleSatir(QStringLiteral("Kalem %1 uzun açıklamalı satır").arg(i),
                                         QStringLiteral("1,00"), QStringLiteral("0.20")));
    }
    OdemeEkrani* s = o.odemeyeGec();
    ASSERT_NE(s, nullptr);
    f9(s);
    EXPECT_EQ(gorunen(s, "odeme-red"), QStringLiteral("Kayıt çok büyük."));
    // The refused sale leaves all 500 rows in the basket.
    EXPECT_EQ(o.sepet()->kalemler().size(), 500u);
}

TEST(OdemeEkrani, EscKapatirIletiSilinir) {
    SatisOrtami o;
    OdemeEkrani* s = termosla(o);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sayfada(s, QStringLiteral("odeme-geri"))->accessibleName(), QStringLiteral("Geri"));
    odagaTus(s, Qt::Key_Escape);
    olaylar();
    EXPECT_EQ(o.odeme(), nullptr);
    // The sales screen comes back without an old status message, while the basket keeps its row.
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")), QString());
    EXPECT_EQ(o.sepet()->kalemler().size(), 1u);
}

TEST(OdemeTaslagi, OnBinUstuDugmeIsterF9CalismazVazgecKaydetiGeriGetirir) {
    SatisOrtami o;
    auto t = std::make_shared<SatisTaslagi>();
    t->duyulanMetin = QStringLiteral("bir buzdolabı sat nakit");
    // One piece of product 8 costs 12.000, which is above the ten thousand lira limit for approval
    // by voice.
    t->satirlar = {{std::nullopt, QStringLiteral("1"), o.urun(8)}};
    t->odeme = OdemeBicimi::nakit;
    // Sending the draft opens the payment page by itself; the test does not go there through the
    // basket.
    o.kanal()->gonder(t);
    olaylar();
    OdemeEkrani* s = o.odeme();
    ASSERT_NE(s, nullptr);
    auto* serit = sayfada<OnaySeridi>(s, QStringLiteral("onay-seridi"));
    ASSERT_NE(serit, nullptr);
    // The approval strip takes the place of the normal save button, so only one way to complete
    // the sale is on screen.
    EXPECT_FALSE(s->kaydetDugmesi()->isVisibleTo(s));
    // The assistant's spoken answers reach the page through this link, so the channel must hold
    // the very object the page owns.
    EXPECT_EQ(o.kanal()->baglanti(), s->durum()->onayBaglantisi());
    o.zaman()->ilerlet(5s);  // özet okunur
    EXPECT_TRUE(serit->durum()->okundu());
    EXPECT_TRUE(serit->durum()->sesliOnayKapali());
    EXPECT_TRUE(sayfada(serit, QStringLiteral("ekran-onayi-uyarisi"))->isVisibleTo(serit));
    // value(0) gives an empty string when nothing was spoken, so the check fails without reading
    // past the end of the list.
    EXPECT_TRUE(o.ses().soylenenler.value(0).startsWith(
        QStringLiteral("satış, bir buzdolabı, nakit, toplam on iki bin lira, bugün.")));

    // Şerit varken F9 bir şey yapmaz.
    f9(s);
    EXPECT_TRUE(o.gidenler().isEmpty());

    o.duyurulariTemizle();
    tikla(serit->vazgecDugmesi());
    o.zaman()->ilerlet(1s);
    EXPECT_EQ(sayfada<OnaySeridi>(s, QStringLiteral("onay-seridi")), nullptr);
    EXPECT_TRUE(s->kaydetDugmesi()->isVisibleTo(s));
    EXPECT_TRUE(
        o.duyurular().contains(QStringLiteral("Taslak bırakıldı; hiçbir şey kaydedilmedi.")));
    // The link must be gone once the draft is dropped, so that a later spoken "onay" has nothing
    // to approve.
    EXPECT_EQ(o.kanal()->baglanti(), nullptr);
    f9(s);
    o.islerBitsin();
    ASSERT_EQ(o.gidenler().size(), 1);
    // After the draft is dropped this is an ordinary sale: the event has no "channel" entry,
    // unlike one approved from the strip.
    EXPECT_FALSE(o.gidenler()[0].contains("channel"));
}

TEST(OdemeTaslagi, SeridinOnayiSatisiSesKaydiylaSaklar) {
    SatisOrtami o;
    auto t = std::make_shared<SatisTaslagi>();
    t->duyulanMetin = QStringLiteral("iki çay kartla");
    t->satirlar = {{std::nullopt, QStringLiteral("2"), o.urun(1)}};
    t->odeme = OdemeBicimi::nakit;
    o.kanal()->gonder(t);
    olaylar();
    OdemeEkrani* s = o.odeme();
    ASSERT_NE(s, nullptr);
    auto* serit = sayfada<OnaySeridi>(s, QStringLiteral("onay-seridi"));
    ASSERT_NE(serit, nullptr);
    // The clock is virtual, so the five seconds pass at once; they give the summary time to be
    // read before the button is tried.
    o.zaman()->ilerlet(5s);
    ASSERT_TRUE(serit->onayDugmesi()->dugme()->isEnabled());
    // Two pieces at 10,00 make 20,00, well below the limit, so approval by voice stays open.
    EXPECT_FALSE(serit->durum()->sesliOnayKapali());
    tikla(serit->onayDugmesi()->dugme());
    o.zaman()->ilerlet(1s);
    o.islerBitsin();
    ASSERT_EQ(o.gidenler().size(), 1);
    EXPECT_EQ(o.gidenler()[0]["payload"]["payments"][0]["amount"], "20.00");
    // The event records that the sale came by voice and keeps the heard sentence word for word.
    EXPECT_EQ(o.gidenler()[0]["channel"], "voice");
    EXPECT_EQ(o.gidenler()[0]["voice_text"], "iki çay kartla");
    EXPECT_NE(s->sonucGorunumu(), nullptr);
    // The link is released after a completed sale just as it is after a dropped draft.
    EXPECT_EQ(o.kanal()->baglanti(), nullptr);
}

// Dikkatsiz el: ödeme parçalarının tutarı ve verilen tutar programın okuyamayacağı kadar büyükse
// alan yazarken söyler, tamamlama aynı iletiyle durur, kuyruğa bir şey girmez; iletiler gider
// ve satış bir kez saklanır, sonuç görünür (pencere boş kalmaz).
TEST(DikkatsizEl, OdemeAlanlariDevTutariReddeder) {
    const QString tutarBuyuk = QStringLiteral("Tutar çok büyük.");
    const QString toplamBuyuk = QStringLiteral("Ödemeler toplamı çok büyük.");
    struct Durum {
        const char* ad;
        int parca;  // parça sayısı
        std::vector<std::pair<const char*, const char*>> alanlar;
        const char* iletiAlani;
        QString ileti;
    };
    // The first three cases use a single amount of more than 21 whole digits. In the last one each
    // amount has 21 digits and can be read alone, but their sum has 22, so the refusal concerns
    // the total and appears at the second part.
    const std::vector<Durum> durumlar = {
        {"parça tutarı",
         1,
         {{"parca-0-tutar", "1.000.000.000.000.000.000.000"}},
         "parca-0-tutar",
         tutarBuyuk},
        {"yapıştırılan uzun",
         1,
         {{"parca-0-tutar", "99999999999999999999999999999999"}},
         "parca-0-tutar",
         tutarBuyuk},
        {"verilen tutar",
         1,
         {{"parca-0-tutar", "100"}, {"parca-0-verilen", "1000000000000000000000,00"}},
         "parca-0-verilen",
         tutarBuyuk},
        {"parçaların toplamı",
         2,
         {{"parca-0-tutar", "999.999.999.999.999.999.999"},
          {"parca-1-tutar", "999.999.999.999.999.999.999"}},
         "parca-1-tutar",
         toplamBuyuk},
    };
    // One page serves all cases, so each pass first sets the number of parts and at its end clears
    // what it typed.
    SatisOrtami o;
    OdemeEkrani* s = termosla(o);
    ASSERT_NE(s, nullptr);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        while (qsizetype(s->durum()->parcalar().size()) < d.parca) s->durum()->parcaEkle();
        while (qsizetype(s->durum()->parcalar().size()) > d.parca) s->durum()->parcaSil(1);
        olaylar();
        for (const auto& [anahtar, metin] : d.alanlar) {
            QLineEdit* a = alan(s, anahtar);
            ASSERT_NE(a, nullptr) << anahtar;
            a->selectAll();
            yaz(a, QString::fromUtf8(metin));
            olaylar();
        }
        // The message is already there while typing, before F9 is pressed.
        EXPECT_EQ(alan(s, d.iletiAlani)->accessibleDescription(), d.ileti);
        // Earlier announcements are dropped here, so the list compared below holds only what F9
        // causes.
        o.duyurulariTemizle();
        f9(s);
        // İleti bir kez, alanın yanında: çubuk yinelemez, odak alana geçer.
        EXPECT_EQ(s->durum()->redMetni(), d.ileti);
        EXPECT_EQ(gorunen(s, "odeme-red"), QStringLiteral("<yok>"));
        QWidget* odak = s->window()->focusWidget();
        ASSERT_NE(odak, nullptr);
        // The focused field is recognised by its description, which must carry the same message as
        // the refusal.
        EXPECT_EQ(odak->accessibleDescription(), d.ileti) << odak->objectName().toStdString();
        EXPECT_EQ(o.duyurular(), QStringList{d.ileti});
        EXPECT_TRUE(o.gidenler().isEmpty());
        EXPECT_EQ(o.sepet()->kalemler().size(), 1u);
        // Sayfa kurulu kalır: türler ve parçalar görünür.
        EXPECT_NE(sayfada(s, QStringLiteral("tur-okc")), nullptr);
        EXPECT_TRUE(alan(s, "parca-0-tutar")->isVisible());
        // Kullanıcı gibi silinir (durum da boşalır).
        for (const char* anahtar : {"parca-0-tutar", "parca-0-verilen"}) {
            // The handed-over field may be absent or still empty, so it is cleared only when it
            // holds text.
            if (QLineEdit* a = alan(s, anahtar); a && !a->text().isEmpty()) {
                a->selectAll();
                tus(a, Qt::Key_Backspace);
            }
        }
        olaylar();
    }
    while (s->durum()->parcalar().size() > 1) s->durum()->parcaSil(1);
    olaylar();
    alan(s, "parca-0-tutar")->selectAll();
    yaz(alan(s, "parca-0-tutar"), QStringLiteral("100"));
    olaylar();
    // A readable amount removes the message from the field without waiting for F9.
    EXPECT_EQ(alan(s, "parca-0-tutar")->accessibleDescription(), QString());
    f9(s);
    o.islerBitsin();
    // When the result view is missing, the refusal shown on the page is printed, which tells why
    // the sale was not completed.
    ASSERT_NE(s->sonucGorunumu(), nullptr) << gorunen(s, "odeme-red").toStdString();
    EXPECT_TRUE(s->sonucGorunumu()->isVisible());
    EXPECT_EQ(o.gidenler().size(), 1);
}

// Ödeme parçasının "Hesap" kutusu, odak tutar alanındayken üstünden geçen tekerlekle değişmez;
// sayfa kayar.
TEST(DikkatsizEl, OdemeParcasininHesabiTekerlekleDegismez) {
    SatisOrtami::Ayar ayar;
    // The window is kept small so that the form is taller than it and the wheel has something to
    // scroll.
    ayar.pencere = QSize(700, 420);
    SatisOrtami o(ayar);
    OdemeEkrani* s = termosla(o);
    ASSERT_NE(s, nullptr);
    // The box is looked up again on each call by the start of its name, because the rest of the
    // name changes with the method and the account.
    auto hesap = [s]() -> QComboBox* {
        for (auto* k : s->findChildren<QComboBox*>())
            if (k->objectName().startsWith(QStringLiteral("hesap-0-"))) return k;
        return nullptr;
    };
    // The amount field is passed as the widget that holds the focus while the wheel turns over the
    // account box.
    tekerlekSecimiDegistirmez(hesap, alan(s, "parca-0-tutar"));
    o.islerBitsin();
}
