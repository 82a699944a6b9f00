/*
 * Drives the shared form and list controls in bare parent widgets, without the application shell.
 * The tests build a control, act on it with simulated clicks, accessibility actions, direct calls
 * or a theme change, and let queued events run through olaylar() before they read the outcome.
 * What a user would notice is read from the widget's state and size, from its accessibility node
 * or from recorded announcements. Surrounding state, such as the screen lock or the reason that
 * blocks writing, is not handed to the controls: it is attached to an ancestor widget with
 * kapsamKoy and looked up from there.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "../ses/duyuru_kaydi.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/kapsam.h"
#include "arayuz/kilit_durumu.h"
#include "ekranlar/ortak/durum_etiketi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/mesaj_satiri.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/sonuc_gorunumu.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "ekranlar/tercihler.h"
#include "hatalar.h"
#include "pencere_sayaci.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// A write-block source set by hand. koy stores the new reason before it emits degisti, so a
// listener that calls yazmaEngeli from within the signal already reads the new value.
class SahteEngel : public YazmaEngeliKaynagi {
  public:
    // No value means that writing is allowed; a text is the reason shown beside the save button.
    std::optional<QString> engel;
    std::optional<QString> yazmaEngeli() const override { return engel; }
    void koy(std::optional<QString> e) {
        engel = std::move(e);
        emit degisti();
    }
};

// The node a screen reader gets for the widget. Qt keeps these interfaces in its own cache, so
// callers must not delete the result.
QAccessibleInterface* dugum(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w);
}

}  // namespace

TEST(Duyur, EkranGittiyseYaDaKilitliyseSusar) {
    DuyuruKaydi kayit;
    QWidget kok;
    // The lock sits on the root and the screen below it, so duyur has to climb from the screen to
    // its ancestors to learn that the screen is locked.
    auto* kilit = kapsamKoy(&kok, new KilitDurumu);
    auto* ekran = new QWidget(&kok);
    duyur(ekran, QStringLiteral("Kaydedildi."));
    // A null screen is accepted and stays silent: "yok" is missing from the lists compared below.
    duyur(nullptr, QStringLiteral("yok"));
    kilit->setKilitli(true);
    duyur(ekran, QStringLiteral("Kilitliyken"));
    kilit->setKilitli(false);
    // Events run after the unlock, so an announcement that had merely been postponed would have
    // arrived before the list is compared.
    olaylar();
    EXPECT_EQ(kayit.metinler, QStringList{"Kaydedildi."});  // kilitteki sonra da okunmaz
    duyur(ekran, QStringLiteral("Açıldı."));
    kaldirVeSil(ekran);
    // No event loop turn separates the removal from this call, so the screen has to count as gone
    // as soon as kaldirVeSil returns.
    duyur(ekran, QStringLiteral("Kapanan ekran"));
    EXPECT_EQ(kayit.metinler, (QStringList{"Kaydedildi.", "Açıldı."}));
}

TEST(KilitDurumu, EnYakinKapidanOkunurYalnizDegisinceBildirir) {
    QWidget kok;
    auto* ekran = new QWidget(&kok);
    // Without a lock on any ancestor the screen reads as unlocked.
    EXPECT_FALSE(KilitDurumu::kilitliMi(ekran));
    KilitDurumu::etkinlikBildir(ekran);  // kapı yok: hiçbir şey
    auto* kilit = kapsamKoy(&kok, new KilitDurumu);
    int etkinlik = 0, bildirim = 0;
    kilit->setEtkinlik([&] { ++etkinlik; });
    QObject::connect(kilit, &KilitDurumu::degisti, [&] { ++bildirim; });
    KilitDurumu::etkinlikBildir(ekran);
    kilit->setKilitli(true);
    // Setting the same value again must not emit degisti a second time; bildirim stays 1 below.
    kilit->setKilitli(true);
    EXPECT_TRUE(KilitDurumu::kilitliMi(ekran));
    EXPECT_TRUE(KilitDurumu::herhangiKilitli());
    // Only the report made after the lock was attached counts; the earlier one at the top had no
    // lock to reach.
    EXPECT_EQ(etkinlik, 1);
    EXPECT_EQ(bildirim, 1);
    // The lock is deleted while still locked. herhangiKilitli takes no widget, so a destroyed lock
    // that stayed counted would make the whole process look locked.
    delete kilit;
    EXPECT_FALSE(KilitDurumu::herhangiKilitli());
}

TEST(EtiketliDugme, BasmaIsiYoksaEtkisizTekDugum) {
    int basma = 0;
    auto* icerik = new QLabel(QStringLiteral("Kaydet ✓"));
    EtiketliDugme::Ayar a;
    a.etiket = QStringLiteral("Kaydet");
    a.icerik = icerik;
    EtiketliDugme dugme(a);
    auto* d = dugum(&dugme);
    EXPECT_EQ(d->role(), QAccessible::Button);
    EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("Kaydet"));
    EXPECT_TRUE(d->state().disabled);
    EXPECT_EQ(d->childCount(), 0);  // içerik etiketi gizli
    // Giving the button a handler later is enough to enable it; the button does not have to be
    // rebuilt.
    dugme.setBasinca([&] { ++basma; });
    EXPECT_FALSE(dugum(&dugme)->state().disabled);
    tikla(&dugme);
    // The press a screen reader sends must reach the same handler as the mouse: one click and one
    // action make 2.
    dugum(&dugme)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(basma, 2);
    EXPECT_GE(dugme.minimumWidth(), 64);
    EXPECT_GE(dugme.minimumHeight(), 48);
    // The compact form lowers the minimum width from 64 to 48 and keeps the height of 48, so a
    // one-character button becomes a square that is still large enough to touch.
    EtiketliDugme siki(
        EtiketliDugme::Ayar{QStringLiteral("+"), [] {}, nullptr, false, false, true});
    EXPECT_EQ(siki.minimumSize(), QSize(48, 48));
}

// Basma işinin hatası Qt'ye geçmez (çağıranlar yakalamaz): tek satır raporlanır, düğme sonraki
// basışta yine çalışır.
TEST(EtiketliDugme, BasmaIsininHatasiRaporlanirDugmeCalismayaSurer) {
    int basma = 0;
    EtiketliDugme dugme(QStringLiteral("Kaydet"), [&] {
        // The counter rises before the throw, so the failed first press is counted and only that
        // press throws.
        if (++basma == 1) throw DurumHatasi(QStringLiteral("kayıt bozuk"));
    });
    ::testing::internal::CaptureStderr();
    // The click throws and the accessibility press after it succeeds. The captured text must
    // therefore hold exactly one line, while basma still reaches 2.
    tikla(&dugme);
    dugum(&dugme)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lorbek: düğme: beklenmeyen hata: kayıt bozuk\n");
    EXPECT_EQ(basma, 2);
}

TEST(Secenek, SeciliyiSecmekDeIsiCalistirirDurumuKuranBelirler) {
    int secim = 0;
    // The first text is the accessible name and the second the shorter one drawn on the chip; the
    // two are checked separately below.
    Secenek cip(Secenek::Ayar{QStringLiteral("Nakit ödeme"), QStringLiteral("Nakit"), true,
                              [&] { ++secim; }, false});
    EXPECT_EQ(cip.text(), QStringLiteral("Nakit"));
    auto* d = dugum(&cip);
    EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("Nakit ödeme"));
    EXPECT_TRUE(d->state().selected);
    EXPECT_FALSE(d->state().disabled);
    tikla(&cip);
    // The chip is already selected, yet both clicks run the handler and neither clears the
    // selection. Only setSecili changes it, so the owner of the chip decides what is selected.
    tikla(&cip);
    EXPECT_EQ(secim, 2);
    EXPECT_TRUE(cip.secili());
    cip.setSecili(false);
    EXPECT_FALSE(dugum(&cip)->state().selected);
    // The real size is checked here, not the minimum, so the chip has to be shown first.
    cip.show();
    EXPECT_GE(cip.height(), 48);
    EXPECT_GE(cip.width(), 48);
}

TEST(FormGovdesi, EnFazla680GenisVeOrtada) {
    // A window of 1000 leaves the content at 680, starting at x = (1000 - 680) / 2 = 160. A window
    // of 500 is below the limit, so the content fills it and starts at 0.
    for (const auto& [pencereGenisligi, beklenen] : {std::pair{1000, 680}, std::pair{500, 500}}) {
        QWidget pencere;
        auto* l = new QVBoxLayout(&pencere);
        // The layout's default margins would narrow the content and shift both coordinates checked
        // below.
        l->setContentsMargins(0, 0, 0, 0);
        auto* icerik = new QLabel(QStringLiteral("Gider"));
        l->addWidget(new FormGovdesi(icerik));
        pencere.resize(pencereGenisligi, 400);
        pencere.show();
        olaylar();
        EXPECT_EQ(icerik->width(), beklenen);
        const QPoint yer = icerik->mapTo(&pencere, QPoint(0, 0));
        EXPECT_EQ(yer.x(), (pencereGenisligi - beklenen) / 2);
        EXPECT_EQ(yer.y(), 0);
    }
}

TEST(KaydetDugmesi, EngelGelinceEtkisizVeMetniCanliGosterilir) {
    QWidget pencere;
    // The button is never given this source; it finds it through the window that becomes its
    // ancestor.
    auto* kaynak = kapsamKoy(&pencere, new SahteEngel);
    auto* l = new QVBoxLayout(&pencere);
    int kayit = 0;
    auto* kaydet =
        new KaydetDugmesi(KaydetDugmesi::Ayar{QStringLiteral("Kaydet"), [&] { ++kayit; }});
    l->addWidget(kaydet);
    pencere.resize(400, 300);
    pencere.show();
    olaylar();
    // The label exists from the start and is only hidden while nothing blocks writing, so the
    // pointer stays usable through the whole test.
    auto* engel = pencere.findChild<CanliEtiket*>(QStringLiteral("yazma-engeli"));
    ASSERT_TRUE(engel);
    EXPECT_TRUE(kaydet->dugme()->isEnabled());
    EXPECT_FALSE(engel->isVisible());

    QList<QString> canli;
    // The broadcaster is shared by the process, so the texts are filtered by the label that sent
    // them.
    auto b = QObject::connect(&CanliBolgeYayini::ortak(), &CanliBolgeYayini::bildirildi,
                              [&](QWidget* w, const QString& m) {
                                  if (w == engel) canli << m;
                              });
    kaynak->koy(QStringLiteral("Cihaz henüz eşlenmemiş."));
    tikla(kaydet->dugme());  // yenileme henüz gelmedi: basılınca yine bakılır
    olaylar();
    EXPECT_EQ(kayit, 0);
    EXPECT_FALSE(kaydet->dugme()->isEnabled());
    EXPECT_TRUE(engel->isVisible());
    EXPECT_EQ(engel->text(), QStringLiteral("Cihaz henüz eşlenmemiş."));
    // QRect::bottom() is y + height - 1, so the extra 1 gives the true gap: 8 pixels between the
    // button and the text.
    EXPECT_EQ(engel->y() - kaydet->dugme()->geometry().bottom() - 1, 8);
    // One change of the block gives one live text, even though a click came between the change and
    // the refresh.
    EXPECT_EQ(canli, QList<QString>{"Cihaz henüz eşlenmemiş."});
    tikla(kaydet->dugme());
    EXPECT_EQ(kayit, 0);

    kaynak->koy(std::nullopt);
    olaylar();
    EXPECT_TRUE(kaydet->dugme()->isEnabled());
    EXPECT_FALSE(engel->isVisible());
    tikla(kaydet->dugme());
    EXPECT_EQ(kayit, 1);
    // The lambda refers to locals of this test while the broadcaster lives on, so the connection
    // must end here.
    QObject::disconnect(b);

    // With no block left, an empty handler alone is enough to disable the button.
    kaydet->setBasinca({});  // ödeme ekranı gibi: iş yok
    EXPECT_FALSE(kaydet->dugme()->isEnabled());
}

TEST(KaydetDugmesi, KaynakYoksaEtkinVeEngelsiz) {
    KaydetDugmesi kaydet(KaydetDugmesi::Ayar{QStringLiteral("Kaydet"), [] {}});
    kaydet.show();
    olaylar();
    EXPECT_TRUE(kaydet.dugme()->isEnabled());
    EXPECT_EQ(kaydet.engel(), std::nullopt);
}

// Çubuğun tutar rakamı kaydedilecek tutardır: formun reddettiği tutar (boş, okunamayan, sıfır,
// programın okuyamayacağı kadar büyük) rakam olarak görünmez; ret alanın yanında okunur.
TEST(KaydetCubugu, ReddedilenTutarRakamOlmaz) {
    // "1.250,5" is padded to two decimals, while "12,345" is refused for its third one. Zero
    // passes only when sifirOlabilir is set. At the upper end 21 whole digits are still accepted
    // and 22 are refused.
    const struct {
        const char* yazilan;
        bool sifirOlabilir;
        const char* rakam;  // boş: gizli
    } durumlar[] = {
        {"1.250,5", false, "Tutar: 1.250,50\u00a0₺"},
        {"", false, ""},
        {"12,345", false, ""},
        {"0", false, ""},
        {"0", true, "Tutar: 0,00\u00a0₺"},
        {"1.000.000.000.000.000.000.000", false, ""},
        {"999.999.999.999.999.999.999,99", false, "Tutar: 999.999.999.999.999.999.999,99\u00a0₺"},
    };
    QWidget ekran;
    auto* l = new QVBoxLayout(&ekran);
    auto* cubuk = new KaydetCubugu(QStringLiteral("sinama"),
                                   new KaydetDugmesi({QStringLiteral("Kaydet"), [] {}}));
    l->addWidget(cubuk);
    // All rows share this one label, so a refused amount must also hide the figure left by an
    // accepted one before it.
    QLabel* rakam = cubuk->rakamEkle(QStringLiteral("sinama-tutar"));
    ekran.show();
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.yazilan);
        KaydetCubugu::tutarRakami(rakam, QString::fromUtf8(d.yazilan), QStringLiteral("Tutar"),
                                  d.sifirOlabilir);
        const QString beklenen = QString::fromUtf8(d.rakam);
        EXPECT_EQ(rakam->isVisibleTo(&ekran), !beklenen.isEmpty());
        if (!beklenen.isEmpty()) {
            // The figure carries word joiners (U+2060) that keep it from breaking at a line end;
            // they are removed from the copy before comparing.
            EXPECT_EQ(rakam->text().remove(QChar(0x2060)), beklenen);
        }
    }
}

namespace {
// A local enum: kayit has to work with an enum type that the control itself does not define.
enum class OrnekDurum { bekliyor, kabul, ret };
}

TEST(DurumEtiketi, KayitDurumlarininMetinleri) {
    const std::vector<std::pair<OrnekDurum, QString>> durumlar = {
        {OrnekDurum::bekliyor, "Bekliyor"},
        {OrnekDurum::kabul, "Gönderildi"},
        {OrnekDurum::ret, "Reddedildi"}};
    for (const auto& [d, metin] : durumlar) {
        // The label is created without a parent, so the test owns it and must delete it.
        std::unique_ptr<DurumEtiketi> e(DurumEtiketi::kayit(d));
        EXPECT_EQ(e->metin(), metin);
        EXPECT_EQ(dugum(e.get())->text(QAccessible::Name), metin);
        EXPECT_EQ(dugum(e.get())->childCount(), 0);
        // The hint must exceed the bare text by more than 16 pixels, which leaves room for the
        // padding around it.
        EXPECT_GT(e->sizeHint().width(), e->fontMetrics().horizontalAdvance(metin) + 16);
    }
}

TEST(MesajSatiri, GosterirVeDuyurur) {
    DuyuruKaydi kayit;
    QWidget ekran;
    auto* satir = new MesajSatiri(QStringLiteral("gider-red"), &ekran);
    ekran.show();
    satir->bildir(QStringLiteral("Tutar girin."), true);
    EXPECT_TRUE(satir->isVisible());
    EXPECT_TRUE(satir->hata());
    // An empty text hides the row and announces nothing; the record below still holds only the
    // first message.
    satir->bildir(QString());
    EXPECT_FALSE(satir->isVisible());
    EXPECT_EQ(kayit.metinler, QStringList{"Tutar girin."});
}

TEST(OrtakDenetimler, OlculerYaziOlcegiyleBuyurKuculmez) {
    // Yazı ölçeği %200 olunca en küçük boylar, simgeler ve boşluklar da iki katına çıkar;
    // %90'da yazı küçülür ama dokunma hedefleri 48'in altına inmez. Tema kurulduktan sonra
    // değişir: denetimler değişikliği izler.
    struct Olcum {
        const char* ad;
        // kur makes a new widget without a parent, which the layout then gives to the test's root.
        // olc receives only the widget built by kur in the same row, and the static casts below
        // rely on that pairing.
        std::function<QWidget*()> kur;
        std::function<QSize(QWidget*)> olc;
        bool yazidanBagimsiz;  // yalnız ölçekle (tam iki kat; %90'da aynı)
    };
    using S = VeriSutunu<QString>;
    const std::vector<Olcum> olcumler = {
        {"düğmenin en küçük boyu",
         [] { return new EtiketliDugme(QStringLiteral("Kaydet"), [] {}); },
         [](QWidget* w) { return w->minimumSize(); }, true},
        {"sıkı düğmenin en küçük boyu",
         [] {
             return new EtiketliDugme(
                 EtiketliDugme::Ayar{QStringLiteral("+"), [] {}, nullptr, true, false, true});
         },
         [](QWidget* w) { return w->minimumSize(); }, true},
        {"çipin en küçük boyu",
         [] {
             return new Secenek({QStringLiteral("Nakit"), std::nullopt, true, [] {}, false});
         },
         [](QWidget* w) { return w->minimumSize(); }, true},
        {"çipin onay simgesi",
         [] {
             return new Secenek({QStringLiteral("Nakit"), std::nullopt, true, [] {}, false});
         },
         [](QWidget* w) { return static_cast<QPushButton*>(w)->iconSize(); }, true},
        {"görünüm düğmesinin en küçük boyu", [] { return new GorunumDugmesi(true, {}); },
         [](QWidget* w) { return w->minimumSize(); }, true},
        {"görünüm düğmesinin simgesi", [] { return new GorunumDugmesi(false, {}); },
         [](QWidget* w) { return static_cast<QToolButton*>(w)->iconSize(); }, true},
        {"tutar alanının yüksekliği",
         [] {
             return new TutarAlani({QStringLiteral("Tutar"), false, 2, {}, false, {}});
         },
         [](QWidget* w) { return QSize(0, static_cast<TutarAlani*>(w)->alan()->minimumHeight()); },
         true},
        {"tablo satırı",
         [] {
             VeriTablosu<QString>::Ayar a;
             S ad;
             ad.baslik = QStringLiteral("Ad");
             ad.deger = [](const QString& s) { return std::optional<QString>(s); };
             a.sutunlar = {ad};
             a.satirlar = {QStringLiteral("Şeker")};
             a.ad = QStringLiteral("olcu");
             return new VeriTablosu<QString>(a);
         },
         [](QWidget* w) { return QSize(0, static_cast<VeriTablosuTabani*>(w)->satirYuksekligi()); },
         true},
        {"durum hapı", [] { return DurumEtiketi::kayit(OrnekDurum::kabul); },
         [](QWidget* w) { return w->sizeHint(); }, false},
        {"düğmenin doğal boyu (dolgu)",
         [] { return new EtiketliDugme(QStringLiteral("Kaydet"), [] {}); },
         [](QWidget* w) { return w->sizeHint(); }, false},
    };
    auto temasi = [](int olcek) {
        Tercihler t;
        // The scale here is a whole percentage: 100 is the normal size.
        t.yaziOlcegi = olcek;
        return lorbekTema(t, Parlaklik::acik);
    };
    for (const auto& o : olcumler) {
        SCOPED_TRACE(o.ad);
        QWidget kok;
        auto* l = new QVBoxLayout(&kok);
        temaUygula(&kok, temasi(100));
        // The widget is built once under the 100 theme and kept for the other two, so the sizes
        // must follow the theme change and not just the theme at construction.
        QWidget* w = o.kur();
        l->addWidget(w);
        kok.show();
        olaylar();
        const QSize yuz = o.olc(w);
        temaUygula(&kok, temasi(200));
        olaylar();
        const QSize iki = o.olc(w);
        temaUygula(&kok, temasi(90));
        olaylar();
        const QSize doksan = o.olc(w);
        if (o.yazidanBagimsiz) {
            // A minimum of 64x48 must become 128x96 at 200 and stay 64x48 at 90.
            EXPECT_EQ(iki, yuz * 2);
            EXPECT_EQ(doksan, yuz);
        } else {
            // Yazı da iki kat; odak çerçevesinin kalınlığı ve metin ölçüsünün yuvarlaması
            // kadar pay.
            EXPECT_GE(iki.width(), yuz.width() * 2 * 0.9);
            EXPECT_GE(iki.height(), yuz.height() * 2 * 0.9);
        }
    }
}

TEST(SonucGorunumu, CanliBaslikAyriPencereAcmazYeniDugmesiOdakta) {
    // Canlı başlık yerleşime girmeden gösterilince ayrı bir pencere açılıp etkinliği alıyordu.
    // Kurulurken gösterilen her pencere (yerleşime girince gizlense de etkinliği almıştır).
    PencereSayaci sayac;
    // The filter is installed before the view is built, so a window shown briefly inside the
    // constructor is counted too. It is removed before the view itself is shown, since that window
    // would also count.
    qApp->installEventFilter(&sayac);
    SonucGorunumu::Ayar a;
    a.anahtar = QStringLiteral("sonuc");
    a.baslik = QStringLiteral("Tahsilat kaydedildi");
    a.baslikCanli = true;
    a.yeniEtiketi = QStringLiteral("Yeni tahsilat");
    a.yeni = [] {};
    SonucGorunumu g(a);
    olaylar();
    qApp->removeEventFilter(&sayac);
    EXPECT_EQ(sayac.acilan, 0);
    // The view must be in an active window before the focus is read, because
    // QApplication::focusWidget() is null while no window of the program is active.
    g.resize(500, 400);
    etkinlestir(&g);
    EXPECT_TRUE(g.isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), g.yeniDugmesi());
}
