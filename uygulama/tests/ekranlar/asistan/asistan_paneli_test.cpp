// Asistan paneli: gerçek denetçi, çözümleyici ve katalog kaynağıyla şifreli bir şirket
// veritabanı üzerinde; konuşma sanal zamanda kaydedilir.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "../../arayuz/girdi.h"

#include "../../kesinti/okuma_destegi.h"
#include "../../ses/duyuru_kaydi.h"
#include "../../ses/kayitli_seslendirici.h"
#include "../sirket_ortami_destegi.h"
#include "arayuz/tema.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/asistan_paneli.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "kosul_bekle.h"
#include "ses/asistan_kanali.h"
#include "veri/baglanti.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Fixture whose members build on one another in declaration order: the shared reader comes first,
// then the catalogue source that uses it, and the controller last because its initializer runs at
// once and reads the members above it. Moving the controller higher would make it use members that
// are not yet constructed.
class AsistanPaneliTesti : public OkumaTesti {
  protected:
    std::shared_ptr<KesintiOkuma> paylasilanOkuma =
        std::make_shared<KesintiOkuma>(vt, zaman->saat());
    std::shared_ptr<SesKatalogKaynagi> kaynak =
        std::make_shared<SesKatalogKaynagi>(paylasilanOkuma, vt);
    DuyuruKaydi duyurular{zaman->zamanlayici(), zaman->saat()};
    std::shared_ptr<KayitliSeslendirici> ses = std::make_shared<KayitliSeslendirici>(zaman);
    AsistanKanali kanal;
    bool katalogBozuk = false;
    int kapatma = 0;
    int hazirlama = 0;  // komut yazılırken katalog hazırlatma

    std::shared_ptr<AsistanDenetcisi> denetci = AsistanDenetcisi::yeni([this] {
        AsistanDenetcisi::Degerler d;
        d.seslendirici = [this]() -> std::shared_ptr<Seslendirici> { return ses; };
        // The flag is read on every catalogue request, so a test can break or restore the
        // catalogue after the controller exists. The exception stands for a failed database read
        // in the middle of a command.
        d.katalog = [this] {
            if (katalogBozuk) throw SqliteHatasi(10, QStringLiteral("disk I/O error"));
            return kaynak->call();
        };
        d.katalogHazirla = [this] { ++hazirlama; };
        d.okuma = paylasilanOkuma;
        d.kanal = &kanal;
        d.git = [](const QString&) { return true; };
        d.saat = zaman->saat();
        d.bekle = zaman->bekle();
        d.kuyruk = duyurular.kuyruk;
        return d;
    }());

    // The destructor body runs before any member is destroyed, so the controller shuts down while
    // the channel, queue and clock it refers to still exist.
    ~AsistanPaneliTesti() override { denetci->dispose(); }

    std::unique_ptr<AsistanPaneli> panel(SesDurumu mod = SesDurumu::yazili) {
        auto p = std::make_unique<AsistanPaneli>(
            AsistanPaneli::Ayar{denetci, mod, [this] { ++kapatma; }});
        p->resize(420, 700);
        p->show();
        // Keyboard focus is given only within an active window, and several tests check hasFocus
        // on the command field.
        QApplication::setActiveWindow(p.get());
        return p;
    }
    // Panelin başlattığı işler ve onların konuşması biter.
    void sessizlik(AsistanPaneli& p) {
        // Both conditions are needed: the panel must have no running job and the controller must
        // be idle. Virtual time is advanced inside the condition because finishing one step may
        // schedule another. A failed ASSERT leaves only this helper; the calling test continues,
        // already marked as failed.
        ASSERT_TRUE(kosulBekle([&] {
            zaman->hepsiniBitir();
            return p.durum()->surenIs() == 0 && denetci->durum() == AsistanDurumu::bos;
        }));
    }
    void yazGonder(AsistanPaneli& p, const QString& metin) {
        // The text is set in one step and sent with Return, so this path covers the key, while the
        // button is clicked separately in the send test.
        p.komutAlani()->setText(metin);
        tus(p.komutAlani(), Qt::Key_Return);
        sessizlik(p);
    }
};

}  // namespace

TEST_F(AsistanPaneliTesti, TazePanelKipeGore) {
    // The microphone is expected only in the spoken mode; the written and the off mode must both
    // show the written notice instead.
    const struct {
        SesDurumu mod;
        bool mikrofon;
    } durumlar[] = {
        {SesDurumu::yazili, false}, {SesDurumu::kapali, false}, {SesDurumu::sesli, true}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(static_cast<int>(d.mod));
        // Every row gets a new panel on the same controller. No command is sent in this loop, so
        // the controller is still untouched in the later rows.
        auto p = panel(d.mod);
        // Örnekler var, cevap ve aday yok.
        EXPECT_TRUE(gorunur(p.get(), QStringLiteral("asistan-ornekler")));
        EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-ornek-1")),
                  QStringLiteral("• Ahmet Yılmaz'dan beş yüz lira nakit tahsilat"));
        EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-ornek-12")),
                  QStringLiteral("• Son kaydı iptal et"));
        EXPECT_FALSE(gorunur(p.get(), QStringLiteral("asistan-cevap")));
        EXPECT_FALSE(gorunur(p.get(), QStringLiteral("asistan-adaylar")));
        EXPECT_FALSE(gorunur(p.get(), QStringLiteral("asistan-anlasilan")));
        // Yazılı kipte mikrofon düğmesi hiç yok.
        EXPECT_EQ(bul(p.get(), QStringLiteral("asistan-mikrofon")) != nullptr, d.mikrofon);
        EXPECT_EQ(gorunur(p.get(), QStringLiteral("asistan-yazili")), !d.mikrofon);
        if (d.mikrofon) {
            EXPECT_EQ(bul(p.get(), QStringLiteral("asistan-mikrofon"))->accessibleName(),
                      QStringLiteral("Sesli asistan, dinlemeyi başlat"));
        }
        // Focus may arrive after the window is shown, so it is waited for instead of being checked
        // once.
        ASSERT_TRUE(kosulBekle([&] { return p->komutAlani()->hasFocus(); }));
        denetimlerErisilebilir(p.get(), QStringLiteral("taze panel"));
        bul<QPushButton>(p.get(), QStringLiteral("asistan-kapat"))->click();
    }
    // One close click per table row: three modes give three callbacks, which also shows that a
    // click does not report twice.
    EXPECT_EQ(kapatma, 3);
}

TEST_F(AsistanPaneliTesti, GonderBosluguAtlarMetniKirpipGonderir) {
    auto p = panel();
    p->komutAlani()->setText(QStringLiteral("   "));
    bul<QPushButton>(p.get(), QStringLiteral("asistan-gonder"))->click();
    // The blank text stays in the field, the controller has heard nothing and no job was started,
    // so the click had no effect at all.
    EXPECT_EQ(p->komutAlani()->text(), QStringLiteral("   "));
    EXPECT_FALSE(denetci->duyulan());
    EXPECT_EQ(p->durum()->surenIs(), 0);

    // Focus is moved away from the field first; otherwise the later hasFocus check would pass even
    // if sending did not bring it back.
    bul<QPushButton>(p.get(), QStringLiteral("asistan-gonder"))->setFocus();
    p->komutAlani()->setText(QStringLiteral("  Kasada ne var "));
    bul<QPushButton>(p.get(), QStringLiteral("asistan-gonder"))->click();
    // Checked before waiting for the command, so the field must be cleared and focused during the
    // click itself, not once the answer arrives.
    EXPECT_TRUE(p->komutAlani()->text().isEmpty());
    EXPECT_TRUE(p->komutAlani()->hasFocus());
    sessizlik(*p);
    // Only the outer spaces are dropped: "  Kasada ne var " is heard as "Kasada ne var", with the
    // inner spaces kept.
    EXPECT_EQ(denetci->duyulan(), QStringLiteral("Kasada ne var"));
    EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-anlasilan")),
              QStringLiteral("Anlaşılan: Kasada ne var"));
}

// Komut yazılırken katalog arkada hazırlatılır (Enter'da çoğunlukla hazır); yalnız boşluk yazmak
// bir şey başlatmaz.
TEST_F(AsistanPaneliTesti, YazarkenKatalogHazirlatilir) {
    auto p = panel();
    p->komutAlani()->setText(QStringLiteral("  "));
    EXPECT_EQ(hazirlama, 0);
    p->komutAlani()->setText(QStringLiteral("  k"));
    EXPECT_EQ(hazirlama, 1);
    // After dispose, further typing must not ask for the catalogue again: the count goes 0 for
    // blanks, 1 for "  k", and is still 1 for "  ka".
    denetci->dispose();
    p->komutAlani()->setText(QStringLiteral("  ka"));
    EXPECT_EQ(hazirlama, 1);
}

TEST_F(AsistanPaneliTesti, KomutAlani300KarakteriAsmaz) {
    auto p = panel();
    // One character more than the limit is typed, so the last one must be refused. The field and
    // the panel's state object are both checked, since they hold the text separately.
    yaz(p->komutAlani(), QString(301, u'a'));
    EXPECT_EQ(p->komutAlani()->text().size(), 300);
    EXPECT_EQ(p->durum()->metin().size(), 300);
}

TEST_F(AsistanPaneliTesti, AnlasilmayanKomutCevapVeOrnekler) {
    auto p = panel();
    yazGonder(*p, QStringLiteral("mavi balon uçuyor"));
    ASSERT_TRUE(denetci->cevap());
    EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-cevap")), *denetci->cevap());
    EXPECT_TRUE(gorunur(p.get(), QStringLiteral("asistan-ornekler")));
    // Comparing the whole list shows that the answer was spoken exactly once and nothing else was
    // said.
    EXPECT_EQ(ses->soylenenler, QStringList{*denetci->cevap()});

    // Anlaşılan bir sorgu örnekleri kaldırır; cevap öncekinin yerine gelir.
    yazGonder(*p, QStringLiteral("Bekleyen kayıtlar kaç"));
    EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-cevap")), *denetci->cevap());
    EXPECT_FALSE(gorunur(p.get(), QStringLiteral("asistan-ornekler")));
}

TEST_F(AsistanPaneliTesti, AdaylarDugmeOlurSecilinceKalkar) {
    // Two products with different ids share one name, so the question cannot be settled by name
    // and the panel has to offer both.
    urunEkle(1, QStringLiteral("Ekmek"));
    urunEkle(2, QStringLiteral("Ekmek"));
    auto p = panel();
    yazGonder(*p, QStringLiteral("Ekmeğin fiyatı ne"));
    ASSERT_TRUE(gorunur(p.get(), QStringLiteral("asistan-adaylar")));
    EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-aday-1")), QStringLiteral("Ekmek"));
    EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-aday-2")), QStringLiteral("Ekmek"));
    // With two matches the numbering ends at 2; a third button would mean a duplicate or a
    // leftover.
    EXPECT_EQ(bul(p.get(), QStringLiteral("asistan-aday-3")), nullptr);
    // Copied because the choice below replaces the controller's answer, and the last check needs
    // the old question for comparison.
    const QString soru = *denetci->cevap();
    denetimlerErisilebilir(p.get(), QStringLiteral("adaylı panel"));

    bul<QPushButton>(p.get(), QStringLiteral("asistan-aday-2"))->click();
    sessizlik(*p);
    olaylar();  // eski aday düğmeleri silinir
    EXPECT_FALSE(gorunur(p.get(), QStringLiteral("asistan-adaylar")));
    EXPECT_EQ(bul(p.get(), QStringLiteral("asistan-aday-1")), nullptr);
    ASSERT_TRUE(denetci->cevap());
    // An answer must exist and differ from the question, which shows the choice was processed and
    // not merely that the buttons disappeared.
    EXPECT_NE(*denetci->cevap(), soru);
}

TEST_F(AsistanPaneliTesti, KomutHatasiSoylenmedenGosterilir) {
    auto p = panel();
    // Set after the panel is built, so the failure occurs while the command is being handled.
    katalogBozuk = true;
    yazGonder(*p, QStringLiteral("Kasada ne var"));
    EXPECT_EQ(metni(p.get(), QStringLiteral("asistan-hata")), kKomutIslenemedi);
    EXPECT_EQ(denetci->durum(), AsistanDurumu::bos);
    // The message must be visible only: it is looked for both in the spoken texts and in the
    // announcements, which are recorded separately.
    EXPECT_FALSE(ses->soylenenler.contains(kKomutIslenemedi));
    EXPECT_FALSE(duyurular.metinler.contains(kKomutIslenemedi));

    // Sonraki komut iletiyi kaldırır.
    katalogBozuk = false;
    yazGonder(*p, QStringLiteral("Kasada ne var"));
    EXPECT_FALSE(gorunur(p.get(), QStringLiteral("asistan-hata")));
    EXPECT_TRUE(gorunur(p.get(), QStringLiteral("asistan-cevap")));
}

// Büyük yazıda alçak panel (kabukta içeriğin altında, kullanılabilir yüksekliğin yarısı: 1024x600
// pencerede 143, 1366x768'de 227) ve tek başına 1024x600: başlık, "Paneli kapat", komut alanı ve
// "Gönder" bütünüyle, cevabın en az iki satırı (ya da bütünü) kaydırmadan görünür; adaylı cevapta
// ilk aday da. Yükselince geniş hâl: "Komut yazın" alanın üstünde, düğmeler yazılı.
TEST_F(AsistanPaneliTesti, AlcakPanelBaslikKomutVeCevabiGosterir) {
    urunEkle(1, QStringLiteral("Ekmek"));
    urunEkle(2, QStringLiteral("Ekmek"));
    // Compactness does not follow from height alone in these rows: 1024x600 is compact yet must
    // show the first candidate, while 1366x768 is wide. The 1366x227 row also asks the ambiguous
    // question, but there the first candidate need not be fully visible.
    const struct {
        int en;
        int boy;
        const char* komut;
        bool sikisik;
        bool ilkAday;
    } durumlar[] = {
        {1024, 143, "mavi balon uçuyor", true, false}, {600, 143, "mavi balon uçuyor", true, false},
        {1366, 227, "Ekmeğin fiyatı ne", true, false}, {1024, 600, "Ekmeğin fiyatı ne", true, true},
        {1366, 768, "Ekmeğin fiyatı ne", false, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.en << "x" << d.boy << " " << d.komut);
        // The panel is new for each row but the controller is shared, so the checks come after
        // this row's own command has finished.
        auto p = panel();
        Tema t;
        // Text at double scale makes the contents need the most room, which is what the low
        // heights are tested against.
        t.yaziOlcegi = 2.0;
        temaUygula(p.get(), t);
        p->resize(d.en, d.boy);
        olaylar();
        yazGonder(*p, QString::fromUtf8(d.komut));
        olaylar();
        // A layout's minimum size can make a window larger than requested. If that happened, the
        // visibility checks below would measure a roomier panel than the row describes.
        ASSERT_EQ(p->size(), QSize(d.en, d.boy));
        EXPECT_EQ(p->sikisik(), d.sikisik);
        // Bütünüyle görünür: panelin içinde ve kayan bölümde kesilmeden.
        auto tam = [&](QWidget* w) {
            // The visible region shrinks where a parent or scroll area clips the widget, so equal
            // sizes mean nothing is cut off. For example, a button 40 high with 30 showing fails.
            // Mapping its rectangle into the panel also rejects a widget lying outside the edges.
            return w && w->isVisible() && w->visibleRegion().boundingRect().size() == w->size() &&
                   p->rect().contains(QRect(w->mapTo(p.get(), QPoint(0, 0)), w->size()));
        };
        for (const char* ad : {"asistan-baslik", "asistan-kapat", "asistan-gonder"}) {
            EXPECT_TRUE(tam(bul(p.get(), QString::fromLatin1(ad)))) << ad;
        }
        EXPECT_TRUE(tam(p->komutAlani()));
        auto* cevap = bul(p.get(), QStringLiteral("asistan-cevap"));
        ASSERT_TRUE(cevap && cevap->isVisible());
        // A one-line answer cannot show two lines, so its own height is the limit. With a line
        // spacing of 40, a label 40 high needs 40 visible, and one 200 high needs 80.
        const int iki = std::min(cevap->height(), 2 * cevap->fontMetrics().lineSpacing());
        EXPECT_GE(cevap->visibleRegion().boundingRect().height(), iki);
        if (d.ilkAday) {
            EXPECT_TRUE(tam(bul(p.get(), QStringLiteral("asistan-aday-1"))));
        }
        EXPECT_EQ(p->komutAlani()->accessibleName(), QStringLiteral("Komut yazın"));
        // In the compact form the prompt moves into the field as placeholder text; in the wide
        // form the placeholder is empty. The accessible name is the same in both.
        EXPECT_EQ(p->komutAlani()->placeholderText().isEmpty(), !d.sikisik);
        EXPECT_EQ(bul<QPushButton>(p.get(), QStringLiteral("asistan-kapat"))->accessibleName(),
                  QStringLiteral("Paneli kapat"));
        // The compact close button carries no text, so its accessible name, checked just above, is
        // what still tells a screen reader its purpose.
        EXPECT_EQ(bul<QPushButton>(p.get(), QStringLiteral("asistan-kapat"))->text().isEmpty(),
                  d.sikisik);
        denetimlerErisilebilir(p.get(), QStringLiteral("alçak panel"));
    }
}
