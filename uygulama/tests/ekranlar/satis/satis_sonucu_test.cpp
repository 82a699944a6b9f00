// Satış sonucu ve fiş yazdırma: otomatik yazdırma geri döngü ağ yazıcısına (baytlarda geçici
// numara, görünüm başına bir kez), kapalı kapıda yazıcının iletisi ve sabit cümle, "Yeniden dene",
// yazdırma sürerken kapanan sayfa; istemci kimliği olmayan sonuç ve para üstü satırı.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>

#include "../../arayuz/girdi.h"
#include "../../yazdirma/yazici_sunucusu.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "ekranlar/satis/satis_sonucu.h"
#include "kesinti/sepet_durumu.h"
#include "kosul_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "satis_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The parameter is a copy, so the in-place replace and remove leave the caller's string alone. A
// no-break space (U+00A0) becomes a plain one and word joiners (U+2060) vanish, so shown text can
// be compared with literals typed with ordinary spaces.
QString sonucDuz(QString s) {
    return s.replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
}

// Termos satılır (F9); sonuç görünümü.
SatisSonucu* sat(SatisOrtami& o) {
    // Returns null when the payment page does not open, and passes on whatever the page holds as
    // its result view, so callers check the pointer before using it. Printer setup has to come
    // before this call, because automatic printing starts with the result view.
    o.tara(QStringLiteral("termos"));
    OdemeEkrani* s = o.odemeyeGec();
    if (!s) return nullptr;
    odagaTus(s, Qt::Key_F9);
    olaylar();
    return s->sonucGorunumu();
}

// Reads the number from the newest outgoing record, not from the screen, so tests can compare
// label text and printed bytes with an independent source. With no outgoing record the string is
// empty.
QString geciciNo(SatisOrtami& o) {
    const auto l = o.gidenler();
    return l.isEmpty() ? QString()
                       : QString::fromStdString(l.last()["offline_number"].get<std::string>());
}

// A label that does not exist and one that is hidden both give "<yok>". Visibility is judged
// relative to the view, so a hidden ancestor above it does not change the answer.
QString gorunurMetin(SatisSonucu* s, const char* anahtar) {
    auto* l = s->findChild<QLabel*>(QString::fromLatin1(anahtar));
    return l && l->isVisibleTo(s) ? sonucDuz(l->text()) : QStringLiteral("<yok>");
}

}  // namespace

TEST(SatisSonucu, OtomatikYazdirmaBirKezVeNumarali) {
    SatisOrtami o;
    YaziciSunucusu yazici;
    ASSERT_TRUE(yazici.dinliyor());
    o.agYazicisi(yazici.kapi(), true);
    SatisSonucu* s = sat(o);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->otomatikBasladi());
    ASSERT_TRUE(kosulBekle([&] { return s->durum()->yazdirildi; }));
    // The print job's success and the server noticing the closed connection are separate events.
    // Waiting for the close as well means the received bytes are complete before they are searched
    // for the number.
    ASSERT_TRUE(kosulBekle([&] { return yazici.kapananSayisi == 1; }));
    const QString no = geciciNo(o);
    ASSERT_FALSE(no.isEmpty());
    EXPECT_TRUE(yazici.alinan.contains(no.toLatin1()));
    EXPECT_EQ(gorunurMetin(s, "yazdir-tamam"), QStringLiteral("Fiş yazdırıldı."));
    EXPECT_EQ(gorunurMetin(s, "yazdir-hata"), QStringLiteral("<yok>"));
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("Fiş yazdırıldı."));
    EXPECT_EQ(s->yazdirDugmesi()->etiket(), QStringLiteral("Yazdır"));
    EXPECT_TRUE(s->yazdirDugmesi()->isEnabled());
    // Görünüm yeniden gösterilince ikinci kez yazdırmaz.
    s->hide();
    s->show();
    olaylar();
    EXPECT_EQ(yazici.baglantiSayisi, 1);
    o.islerBitsin();
}

TEST(SatisSonucu, KapaliKapidaIletiVeYenidenDene) {
    SatisOrtami o;
    o.agYazicisi(kapaliKapi(), true);
    SatisSonucu* s = sat(o);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(kosulBekle([&] { return s->durum()->yazdirmaHatasi.has_value(); }));
    const QString hata = gorunurMetin(s, "yazdir-hata");
    // Only the two ends of the message are pinned: the printer's own text with the address, and
    // the fixed closing sentence. What stands between them, such as the port, may differ from run
    // to run.
    EXPECT_TRUE(hata.startsWith(QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1")))
        << qPrintable(hata);
    EXPECT_TRUE(
        hata.endsWith(QStringLiteral(". Satış kaydedildi; yazıcı hatası satışı etkilemez.")))
        << qPrintable(hata);
    EXPECT_EQ(o.sonDuyuru(), hata);
    EXPECT_EQ(s->yazdirDugmesi()->etiket(), QStringLiteral("Yeniden dene"));
    EXPECT_EQ(o.gidenler().size(), 1) << "yazıcı hatası satışı etkilemez";

    YaziciSunucusu yazici;
    // The result view stays the same while the printer setup changes under it, so the retry
    // succeeds only if the click uses the current setup. Automatic printing is off here, which
    // leaves the click as the one trigger.
    o.agYazicisi(yazici.kapi(), false);
    tikla(s->yazdirDugmesi());
    ASSERT_TRUE(kosulBekle([&] { return s->durum()->yazdirildi; }));
    EXPECT_EQ(gorunurMetin(s, "yazdir-tamam"), QStringLiteral("Fiş yazdırıldı."));
    EXPECT_EQ(gorunurMetin(s, "yazdir-hata"), QStringLiteral("<yok>"));
    EXPECT_EQ(s->yazdirDugmesi()->etiket(), QStringLiteral("Yazdır"));
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("Fiş yazdırıldı."));
    o.islerBitsin();
}

TEST(SatisSonucu, YazdirirkenKapananSayfaSonucuDusurur) {
    SatisOrtami o;
    // In this mode the server leaves the data unread until al() is called, which keeps the job in
    // progress long enough to check the disabled button and close the page.
    YaziciSunucusu yazici(YaziciSunucusu::Kip::okumaz);
    o.agYazicisi(yazici.kapi(), true);
    SatisSonucu* s = sat(o);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->durum()->yazdiriliyor);
    EXPECT_FALSE(s->yazdirDugmesi()->isEnabled());
    // This closes the page that holds the result view, so the view pointer must not be used from
    // here on; the remaining checks go through the environment and the server.
    tikla(s->yeniSatisDugmesi());
    olaylar();
    ASSERT_EQ(o.odeme(), nullptr);
    // Clearing first makes the later emptiness check cover only announcements made after the page
    // closed.
    o.duyurulariTemizle();
    // Yazıcı şimdi okur ve kapatır: yazdırma başarıyla biter, sonucu düşer.
    yazici.al();
    ASSERT_TRUE(kosulBekle([&] { return yazici.kapananSayisi == 1; }));
    olaylar();
    // Closing the page does not cancel the job: the receipt still arrives with its number, and
    // only the report of its success is dropped.
    EXPECT_TRUE(yazici.alinan.contains(geciciNo(o).toLatin1()));
    EXPECT_TRUE(o.duyurular().isEmpty());
    o.islerBitsin();
}

TEST(SatisSonucu, IstemciKimligiYoksaYazdirmaYokTutarlarBicimli) {
    SatisOrtami o;
    YaziciSunucusu yazici;
    o.agYazicisi(yazici.kapi(), true);
    // Inputs are plain ASCII and read as Latin-1, while the expected texts contain ₺ and ü and so
    // need UTF-8 decoding.
    struct Hal {
        std::optional<QString> clientUuid;
        const char* toplam;
        const char* paraUstu;
        const char* toplamMetni;
        const char* paraUstuMetni;
    };
    // The first case pads one decimal and groups thousands, so 1234.5 shows as 1.234,50, and its
    // change of 0.00 hides the change line. The second has change of 12.50, so the line must
    // appear.
    for (const Hal& h :
         {Hal{std::nullopt, "1234.5", "0.00", "Toplam: 1.234,50 ₺", "<yok>"},
          Hal{std::nullopt, "100.00", "12.50", "Toplam: 100,00 ₺", "Para üstü: 12,50 ₺"}}) {
        // The view is built directly, without a sale, because the missing client id has to be
        // passed in by hand. The printer is set to print automatically, so only the missing id can
        // hold printing back.
        auto* s = new SatisSonucu({std::nullopt,
                                   h.clientUuid,
                                   o.kurulum()->yazdirma(),
                                   QString::fromLatin1(h.toplam),
                                   QString::fromLatin1(h.paraUstu),
                                   {}});
        o.gezgin()->it(s);
        olaylar();
        EXPECT_EQ(gorunurMetin(s, "sonuc-toplam"), QString::fromUtf8(h.toplamMetni));
        EXPECT_EQ(gorunurMetin(s, "sonuc-para-ustu"), QString::fromUtf8(h.paraUstuMetni));
        EXPECT_EQ(gorunurMetin(s, "sonuc-no"), QStringLiteral("<yok>"));
        EXPECT_FALSE(s->yazdirilabilir());
        // The print row is dereferenced without a check: it has to exist in the view even when
        // nothing can be printed, and merely be hidden.
        EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("yazdirma-satiri"))->isVisibleTo(s));
        // The accessible name spells the amount in words, kuruş included only when there are any.
        // Wrapping the literal in std::string makes this a comparison of contents, not of
        // pointers.
        EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("sonuc-toplam"))->accessibleName(),
                  QStringLiteral("Toplam ") +
                      (h.toplam == std::string("1234.5")
                           ? QStringLiteral("bin iki yüz otuz dört lira elli kuruş")
                           : QStringLiteral("yüz lira")));
        o.gezgin()->cik();
        olaylar();
    }
    // Checked after the loop, so it covers both cases at once: neither view opened a connection.
    EXPECT_EQ(yazici.baglantiSayisi, 0);
}

// Kasiyerin müşteriye okuduğu para üstü toplam kadar büyük ve ödeme sayfasının çubuğundaki
// rakamlar kadar; büyük yazıda alçak pencerede de kaydırmadan görünür.
TEST(SatisSonucu, ParaUstuToplamKadarBuyukVeGorunur) {
    SatisOrtami::Ayar ayar;
    ayar.tema.yaziOlcegi = 2.0;
    ayar.pencere = QSize(1024, 600);
    SatisOrtami o(ayar);
    o.tara(QStringLiteral("termos"));
    OdemeEkrani* sayfa = o.odemeyeGec();
    ASSERT_NE(sayfa, nullptr);
    // 150 tendered against a total of 100 gives the 50,00 change expected below.
    sayfa->durum()->verilenYazildi(0, QStringLiteral("150"));
    olaylar();
    // QFontInfo reports the pixel size of the font actually in use, so sizes set in different
    // units stay comparable. A missing label gives -1.
    auto boy = [](QWidget* kok, const char* anahtar) {
        auto* l = kok->findChild<QLabel*>(QString::fromLatin1(anahtar));
        return l ? QFontInfo(l->font()).pixelSize() : -1;
    };
    // Measured before F9, while the payment form and its bar are still on show.
    const int cubuk = boy(sayfa, "para-ustu");
    odagaTus(sayfa, Qt::Key_F9);
    olaylar();
    SatisSonucu* s = sayfa->sonucGorunumu();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(gorunurMetin(s, "sonuc-para-ustu"), QStringLiteral("Para üstü: 50,00 ₺"));
    EXPECT_EQ(boy(s, "sonuc-para-ustu"), boy(s, "sonuc-toplam"));
    EXPECT_EQ(boy(s, "sonuc-para-ustu"), cubuk);
    // The result must also stand out from the view's base font. Since a missing label measures -1,
    // this check fails too if the equalities above matched only because labels were absent.
    EXPECT_GT(boy(s, "sonuc-para-ustu"), QFontInfo(s->font()).pixelSize());
    for (const char* anahtar : {"sonuc-toplam", "sonuc-para-ustu"}) {
        auto* l = s->findChild<QLabel*>(QString::fromLatin1(anahtar));
        // The visible region is clipped by parents and the window, so it equals the label's full
        // size only when no part is scrolled out or cut off.
        EXPECT_EQ(l->visibleRegion().boundingRect().size(), l->size()) << anahtar;
    }
}

TEST(SatisSonucu, YeniSatisEtkinPenceredeOdaktaVeHalkali) {
    // Satış bitince uygulamanın penceresi etkin kalır (görünüm kurulurken ayrı bir pencere açılıp
    // etkinliği almaz); odak "Yeni satış"ta, halkası temanın odak renginde çizilir.
    SatisOrtami o;
    SatisSonucu* s = sat(o);
    ASSERT_NE(s, nullptr);
    auto* yeni = s->findChild<QPushButton*>(QStringLiteral("yeni-satis"));
    ASSERT_NE(yeni, nullptr);
    olaylar();
    EXPECT_TRUE(o.gezgin()->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), yeni);
    const QColor halka = Tema::of(yeni).odakRengi;
    // Renders the button off screen and counts pixels that match the focus colour exactly; blended
    // edge pixels do not count.
    auto halkaPikseli = [&] {
        const QImage resim = yeni->grab().toImage();
        int n = 0;
        for (int y = 0; y < resim.height(); ++y)
            for (int x = 0; x < resim.width(); ++x) n += resim.pixelColor(x, y) == halka;
        return n;
    };
    // A closed ring one pixel thick has nearly twice width plus height pixels: 476 on a 200 by 40
    // button, against a threshold of 240. The margin leaves room for rounded, blended corners.
    EXPECT_GE(halkaPikseli(), yeni->width() + yeni->height());
    yeni->clearFocus();
    // Zero without focus shows that nothing else in the button uses this colour, so the pixels
    // counted above belong to the ring.
    EXPECT_EQ(halkaPikseli(), 0);
    o.islerBitsin();
}

// Odaktaki "Yeni satış"ta Enter de boşluk gibi sayfayı kapatır. Geçici numara satır sonunda
// tirelerinden bölünmez (dar pencere, büyük yazı): görünür metinde tirelerin ardında sözcük
// birleştirici durur, ekran okuyucunun adı düz kalır.
TEST(SatisSonucu, YeniSatisEnterleVeNumaraBolunmez) {
    SatisOrtami o;
    SatisSonucu* s = sat(o);
    ASSERT_NE(s, nullptr);
    const QString no = geciciNo(o);
    ASSERT_TRUE(no.startsWith(QStringLiteral("K-")));
    auto* etiket = s->findChild<QLabel*>(QStringLiteral("sonuc-no"));
    ASSERT_NE(etiket, nullptr);
    EXPECT_EQ(etiket->accessibleName(), QStringLiteral("Geçici numara: ") + no);
    // Every hyphen is followed by a joiner, so K-7 would be stored as K-, U+2060, 7. The copy is
    // needed because replace works in place and the number is const.
    EXPECT_EQ(etiket->text(), QStringLiteral("Geçici numara: ") +
                                  QString(no).replace(u'-', QStringLiteral("-\u2060")));
    // En dar yerleşimde de numara tek satırdadır: kırılan satırların hiçbiri tireyle bitmez.
    QTextLayout yerlesim(etiket->text(), etiket->font());
    QTextOption secenek;
    secenek.setWrapMode(QTextOption::WordWrap);
    yerlesim.setTextOption(secenek);
    // Just wide enough for the number with two pixels to spare, so the words before it cannot
    // share its line and wrapping is forced.
    const qreal dar = QFontMetricsF(etiket->font()).horizontalAdvance(no) + 2;
    yerlesim.beginLayout();
    QStringList satirlar;
    // Each line needs its width before the next is created, since the width decides how much text
    // it takes. An invalid line marks the end of the text.
    for (QTextLine l = yerlesim.createLine(); l.isValid(); l = yerlesim.createLine()) {
        l.setLineWidth(dar);
        satirlar << etiket->text().mid(l.textStart(), l.textLength()).trimmed();
    }
    yerlesim.endLayout();
    // Had the number broken at a hyphen, the last line would hold only its tail, for example 7
    // instead of K-7.
    EXPECT_EQ(satirlar.last().remove(QChar(0x2060)), no) << satirlar.join(u'|').toStdString();

    auto* yeni = s->findChild<QPushButton*>(QStringLiteral("yeni-satis"));
    ASSERT_NE(yeni, nullptr);
    olaylar();
    ASSERT_EQ(QApplication::focusWidget(), yeni);
    tus(yeni, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(o.odeme(), nullptr);
    o.islerBitsin();
}

// Satış nasıl tamamlanırsa tamamlansın (tıklama, çift tık, F9, odaktaki düğmede Enter), hemen
// ardından okutulan barkod (rakamlar ve Enter) kaybolmaz: sonraki satışın sepetine girer. Okutma
// sonuç gelmeden (yazma sürerken) de, sonuç gösterilirken de gelebilir.
TEST(SatisSonucu, TamamlananSatistanSonraOkutmaSonrakiSatisaGider) {
    struct Yol {
        const char* ad;
        std::function<void(OdemeEkrani*)> tamamla;
    };
    const Yol yollar[] = {
        {"tıklama", [](OdemeEkrani* s) { tikla(s->kaydetDugmesi()->dugme()); }},
        {"çift tık", [](OdemeEkrani* s) { ciftTikla(s->kaydetDugmesi()->dugme()); }},
        {"F9", [](OdemeEkrani* s) { odagaTus(s, Qt::Key_F9); }},
        {"Enter",
         [](OdemeEkrani* s) {
             // Focus is moved to the button explicitly so that Return acts on it and not on a form
             // field.
             s->kaydetDugmesi()->dugme()->setFocus();
             odagaTus(s, Qt::Key_Return);
         }},
        // Formun alanlarında Enter F9 gibidir (boş kâğıt irsaliye, verilen tutar, boş cari
        // araması).
        {"irsaliyede Enter",
         [](OdemeEkrani* s) {
             s->findChild<QLineEdit*>(QStringLiteral("irsaliye"))->setFocus();
             odagaTus(s, Qt::Key_Return);
         }},
        {"verilen tutarda Enter",
         [](OdemeEkrani* s) {
             auto* verilen = s->findChild<QLineEdit*>(QStringLiteral("parca-0-verilen"));
             verilen->setFocus();
             odagaYaz(s, QStringLiteral("100"));
             odagaTus(s, Qt::Key_Return);
         }},
        {"cari aramasında Enter",
         [](OdemeEkrani* s) {
             s->findChild<QLineEdit*>(QStringLiteral("cari-arama"))->setFocus();
             odagaTus(s, Qt::Key_Return);
         }},
    };
    // Seven ways of completing, each with the scan sent at once and after the result appears, make
    // fourteen runs. Each builds its own environment, so cart and outgoing records start empty.
    for (const bool sonuctan : {false, true}) {
        for (const Yol& y : yollar) {
            SCOPED_TRACE(std::string(y.ad) + (sonuctan ? ", sonuç görünürken" : ", hemen"));
            SatisOrtami o;
            o.tara(QStringLiteral("termos"));
            OdemeEkrani* s = o.odemeyeGec();
            ASSERT_NE(s, nullptr);
            y.tamamla(s);
            if (sonuctan) {
                ASSERT_TRUE(kosulBekle([&] { return s->sonucGorunumu() != nullptr; }));
                olaylar();
            }
            // Keys are sent through the navigator, not the payment page, because the page may
            // close partway through the scan; its pointer is not used after this.
            odagaYaz(o.gezgin(), QStringLiteral("8690002"));
            odagaTus(o.gezgin(), Qt::Key_Return);
            ASSERT_TRUE(kosulBekle([&] { return !o.sepet()->kalemler().empty(); }));
            olaylar();
            // Pending work is finished before counting, so a second sale set off by a double click
            // or by the scan's Enter would show up in the outgoing records.
            o.islerBitsin();
            EXPECT_EQ(o.odeme(), nullptr);
            ASSERT_EQ(o.sepet()->kalemler().size(), 1u);
            EXPECT_EQ(o.sepet()->kalemler()[0].ad, QStringLiteral("Çay"));
            ASSERT_EQ(o.gidenler().size(), 1);  // tek satış
            // Okutma bitmiş satışın bir alanına (kâğıt irsaliye) düşmedi.
            EXPECT_FALSE(o.gidenler()[0]["payload"].contains("paper_waybill_number"));
            auto* arama = o.ekran()->findChild<QLineEdit*>(QStringLiteral("urun-arama"));
            EXPECT_TRUE(arama->hasFocus());
            // Sonraki okutma da aramaya.
            o.tara(QStringLiteral("8690002"));
            // The same barcode raises the quantity of the existing line from 1 to 2 instead of
            // adding another line.
            EXPECT_EQ(o.sepet()->kalemler()[0].miktar, QStringLiteral("2"));
        }
    }
}

// Çift tıkın ikincisi sonucun boş yerine düşse de odak sayfadan kaymaz; Enter yeni satışa geçer.
TEST(SatisSonucu, CiftTiktanSonraEnterYeniSatisa) {
    SatisOrtami o;
    o.tara(QStringLiteral("termos"));
    OdemeEkrani* s = o.odemeyeGec();
    ASSERT_NE(s, nullptr);
    // A single click, followed by a wait for the result, ensures the second press below lands on
    // the result view and not on the save button.
    tikla(s->kaydetDugmesi()->dugme());
    ASSERT_TRUE(kosulBekle([&] { return s->sonucGorunumu() != nullptr; }));
    olaylar();
    // İkinci basış sonucun boş yerine.
    elFaresi(s->sonucGorunumu(), QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton);
    elFaresi(s->sonucGorunumu(), QEvent::MouseButtonRelease, QPointF(3, 3), Qt::NoButton);
    // Checked right after the release, before further events run: a press on the empty corner must
    // leave focus on the new sale button, otherwise the Enter below would not reach it.
    EXPECT_EQ(QApplication::focusWidget(), s->sonucGorunumu()->yeniSatisDugmesi());
    olaylar();
    odagaTus(o.gezgin(), Qt::Key_Return);
    olaylar();
    EXPECT_EQ(o.odeme(), nullptr);
    EXPECT_TRUE(o.ekran()->findChild<QLineEdit*>(QStringLiteral("urun-arama"))->hasFocus());
    o.islerBitsin();
}
