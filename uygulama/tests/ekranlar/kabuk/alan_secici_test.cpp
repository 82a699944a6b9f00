// Firma ve hesap seçicisi: türler ve gruplar (tablo), dar biçimde alttan sayfa ve geniş biçimde
// menü; seçimler ve odağın seçiciye dönüşü. Gerçek kurulum köküyle, sahte hizmet üzerinden.

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "../../arayuz/girdi.h"
#include "../../kurulum/kurulum_destegi.h"
#include "../galeri_destegi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/kabuk/alan_secici.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/metinler.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

FirmaOzeti alanFirmasi(qint64 id, std::optional<QString> paket) {
    return {id, QStringLiteral("Firma %1").arg(id), QStringLiteral("f%1").arg(id), paket};
}

// Flattens each group into "title:ids" with the ids joined without a separator, so businesses 1, 4
// and 6 become "İşletmeler:146". One list comparison then checks which groups exist, their order
// and the order inside them. It stays readable only with single-digit ids. A group without a type
// gets the title "Diğer".
QStringList grupAdlari(const QList<AlanSecici::Grup>& gruplar) {
    QStringList s;
    for (const auto& g : gruplar) {
        QString satir = g.first ? alanTuruGrupBasligi(*g.first) : QStringLiteral("Diğer");
        satir += u':';
        for (const FirmaOzeti& f : g.second) satir += QString::number(f.id);
        s << satir;
    }
    return s;
}

// The callbacks capture this, so an instance must stay where it was built and not be copied or
// moved. Members are destroyed in reverse order, so the navigator goes before the setup
// environment that its page depends on.
struct SeciciOrtami {
    KurulumOrtami o;
    Gezgin gezgin;
    QWidget* sayfa = new QWidget;
    AlanSecici* secici = nullptr;
    QStringList secimler;

    // The order matters: the paired record and the fake companies are set before o.ac(), because
    // the types are computed from the company list of the opened setup. An empty digerHesaplar
    // stands for a user with a single account.
    explicit SeciciOrtami(bool genis, QList<Hesap> digerHesaplar = {}) {
        o.eslenmisKayit({1, 2}, 1);
        o.firmalar.setFirmalar({{1, QStringLiteral("Dükkân"), QStringLiteral("s1"), "ticari"},
                                {2, QStringLiteral("Site"), QStringLiteral("s2"), "apartman"},
                                {3, QStringLiteral("Ev"), QStringLiteral("s3"), std::nullopt}});
        o.firmalar.setEklenebilir({{9, QStringLiteral("Yeni"), QStringLiteral("s9"), "kisisel"}});
        o.ac();
        AlanSecici::Ayar a;
        a.kurulum = o.kurulum;
        a.turler = AlanSecici::turleriBirlestir(o.kurulum->firmalar(), {});
        a.genis = genis;
        // All four callbacks write into the same list, with the kind and the id in the text.
        // Comparing the whole list therefore shows which callback ran, with which id, and that no
        // other one ran beside it.
        a.firmaSecildi = [this](qint64 id) { secimler << QStringLiteral("firma %1").arg(id); };
        a.firmaEkle = [this](qint64 id) { secimler << QStringLiteral("ekle %1").arg(id); };
        a.hesapSecildi = [this](qint64 id) { secimler << QStringLiteral("hesap %1").arg(id); };
        a.hesapEkle = [this] { secimler << QStringLiteral("hesap ekle"); };
        a.digerHesaplar = std::move(digerHesaplar);
        a.hesapAdi = QStringLiteral("Merkez");
        secici = new AlanSecici(a, sayfa);
        // The fixed position gives the selector a left edge away from the window's edge, which the
        // wide menu's offset is later measured from.
        secici->setGeometry(40, 20, 360, 56);
        gezgin.resize(900, 700);
        gezgin.ac(RotaTuru::sayfa, sayfa);
        // Activation comes after the page is in the navigator, because the tests read
        // QApplication::focusWidget(), and Qt reports focus for the active window.
        etkinlestir(&gezgin);
    }
    // The selector's own page is the first route, so a selection is open only when there is a
    // second one. Returns null otherwise, and callers assert on it before use.
    QWidget* secim() const {
        return gezgin.rotalar().size() > 1 ? gezgin.ust()->icerik() : nullptr;
    }
    void ac() {
        tikla(secici->dugme());
        olaylar();
    }
    // A failed ASSERT here returns from this helper only, not from the calling test, which goes on
    // to its next check. The key in the message tells which row was missing.
    void sec(const QString& anahtar) {
        ASSERT_TRUE(secim()) << anahtar.toStdString();
        auto* s = secim()->findChild<KabukSatiri*>(anahtar);
        ASSERT_TRUE(s) << anahtar.toStdString();
        tikla(s);
        olaylar();
    }
};

}  // namespace

TEST(AlanSecici, TurlerVeGruplar) {
    const QList<FirmaOzeti> firmalar{alanFirmasi(1, "ticari"),   alanFirmasi(2, std::nullopt),
                                     alanFirmasi(3, "kisisel"),  alanFirmasi(4, "esnaf"),
                                     alanFirmasi(5, "apartman"), alanFirmasi(6, "bilinmeyen")};
    const auto turler = AlanSecici::turleriBirlestir(firmalar, {});
    EXPECT_EQ(turler.value(1), AlanTuru::isletme);
    // Checked with contains(), since value() on a missing id would return a default AlanTuru and
    // hide the gap. A company without a package gets no entry at all, while company 6, with an
    // unrecognised package, counts as a business.
    EXPECT_FALSE(turler.contains(2));
    EXPECT_EQ(turler.value(6), AlanTuru::isletme);
    // The group order is fixed and does not follow the input: company 3 comes before 5 in the
    // list, yet Apartmanlar precedes Kişisel. Inside a group the input order is kept.
    EXPECT_EQ(grupAdlari(AlanSecici::grupla(firmalar, turler)),
              (QStringList{"İşletmeler:146", "Apartmanlar:5", "Kişisel:3", "Diğer:2"}));
    // Kabuğun kendi haritası paketten çıkanı ezer.
    const auto ezilmis =
        AlanSecici::turleriBirlestir(firmalar, {{1, AlanTuru::kisisel}, {2, AlanTuru::apartman}});
    // Company 1 moves from business to personal, and company 2 gets a type although it has no
    // package. Nothing is left without a type, so the "Diğer" group disappears instead of staying
    // empty.
    EXPECT_EQ(grupAdlari(AlanSecici::grupla(firmalar, ezilmis)),
              (QStringList{"İşletmeler:46", "Apartmanlar:25", "Kişisel:13"}));
    EXPECT_TRUE(AlanSecici::grupla({}, {}).isEmpty());
}

TEST(AlanSecici, DarSayfaSecimleriVeOdak) {
    Hesap h;
    h.id = 7;
    h.ad = QStringLiteral("Şube");
    h.adres = QStringLiteral("https://sube.lorbek.app");
    // Has neither name nor address, to reach the fallback text for an account that was never
    // paired.
    Hesap adsiz;
    adsiz.id = 8;
    SeciciOrtami s(false, {h, adsiz});
    auto* dugme = s.secici->dugme();
    EXPECT_EQ(dugme->objectName(), QStringLiteral("alan-secici"));
    EXPECT_EQ(dugme->accessibleName(),
              QStringLiteral("Firma değiştir, açık firma: Dükkân, İşletme, Hesap: Merkez"));
    EXPECT_EQ(s.secici->findChild<QLabel*>(QStringLiteral("hesap-adi"))->text(),
              QStringLiteral("Hesap: Merkez"));
    EXPECT_TRUE(s.secici->findChild<QWidget*>(QStringLiteral("alan-degistir")));

    s.ac();
    ASSERT_TRUE(s.secim());
    QStringList satirlar;
    for (auto* r : s.secim()->findChildren<KabukSatiri*>()) satirlar << r->objectName();
    // The rows come in a fixed order: the account's companies, the companies that can be added,
    // the other accounts, and last the row that adds an account. Each key is the row's kind plus
    // the id.
    EXPECT_EQ(satirlar, (QStringList{"alan-1", "alan-2", "alan-3", "ekle-9", "hesap-7", "hesap-8",
                                     "baska-hesap"}));
    auto* etkin = s.secim()->findChild<KabukSatiri*>(QStringLiteral("alan-1"));
    // Focus starts on the open company. Here that is also the first row; the wide test, where the
    // open company is alan-2, tells the two apart.
    EXPECT_EQ(QApplication::focusWidget(), etkin);
    EXPECT_TRUE(etkin->findChild<QWidget*>(QStringLiteral("alan-etkin-isareti")));
    EXPECT_EQ(etkin->accessibleName(), QStringLiteral("Dükkân, etkin alan"));
    EXPECT_FALSE(s.secim()->findChild<QWidget*>(QStringLiteral("baska-firma-yok")));
    EXPECT_EQ(s.secim()->findChild<KabukSatiri*>(QStringLiteral("ekle-9"))->accessibleName(),
              QStringLiteral("Ekle: Yeni, Kişisel, uygulamaya eklenebilecek firma"));
    EXPECT_EQ(s.secim()->findChild<KabukSatiri*>(QStringLiteral("hesap-7"))->accessibleName(),
              QStringLiteral("Hesaba geç: Şube, sube.lorbek.app"));
    EXPECT_EQ(s.secim()->findChild<KabukSatiri*>(QStringLiteral("hesap-8"))->accessibleName(),
              QStringLiteral("Hesaba geç: Eşlenmemiş hesap"));

    // Açık firma ve vazgeçmek bir şey seçmez; odak seçiciye döner.
    s.sec(QStringLiteral("alan-1"));
    EXPECT_TRUE(s.secimler.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), dugme);
    s.ac();
    // Closes the route directly, as backing out without a choice would.
    s.gezgin.ust()->kapat();
    olaylar();
    EXPECT_TRUE(s.secimler.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), dugme);

    struct Secim {
        const char* anahtar;
        const char* beklenen;
    };
    // Every row kind that leads to a callback is tried once. The list is cleared before each
    // round, so equality with a single entry also rules out a second call.
    for (const Secim& x : {Secim{"alan-2", "firma 2"}, Secim{"ekle-9", "ekle 9"},
                           Secim{"hesap-8", "hesap 8"}, Secim{"baska-hesap", "hesap ekle"}}) {
        s.secimler.clear();
        s.ac();
        s.sec(QString::fromUtf8(x.anahtar));
        EXPECT_EQ(s.secimler, QStringList{QString::fromUtf8(x.beklenen)}) << x.anahtar;
        // Back to one route: choosing a row must close the sheet by itself.
        EXPECT_EQ(s.gezgin.rotalar().size(), 1);
    }
}

TEST(AlanSecici, GenisMenuDegisimSirasindaEtkisizCevrimdisiEklenebilirYok) {
    SeciciOrtami s(true);
    // Başka hesap yok: hesap satırı ve seslendirmede hesap yok.
    EXPECT_EQ(s.secici->acikHesap(), std::nullopt);
    EXPECT_FALSE(s.secici->findChild<QLabel*>(QStringLiteral("hesap-adi"))->isVisible());

    // Firma değişimi sürerken (güvenli depo bekletilir) seçici etkisiz.
    Tamamlayici<> kapi;
    s.o.platform->bekleme = [kapi]() -> QCoro::Task<> {
        // The captured kapi lives in the closure, not in the coroutine frame. The local copy keeps
        // the awaited object alive in the frame while the coroutine is suspended, even if bekleme
        // is replaced meanwhile.
        auto k = kapi;
        co_await k;
    };
    // Started without waiting for it, because it cannot finish until kapi is completed below.
    // Waiting here would block the test.
    auto degisim = baslat(s.o.kurulum->firmaDegistir(2));
    olaylar();
    ASSERT_TRUE(s.o.kurulum->surenDegisim());
    EXPECT_FALSE(s.secici->dugme()->isEnabled());
    // Clicking the disabled button must not open a route, so the count stays at the page alone.
    tikla(s.secici->dugme());
    EXPECT_EQ(s.gezgin.rotalar().size(), 1);
    kapi.tamamla();
    ASSERT_TRUE(degisim->bekle());
    // The hook is removed only after the change has finished, so later storage calls in this test
    // are no longer held up.
    s.o.platform->bekleme = {};
    olaylar();
    EXPECT_TRUE(s.secici->dugme()->isEnabled());
    EXPECT_EQ(s.secici->findChild<QLabel*>(QStringLiteral("alan-adi"))->text(),
              QStringLiteral("Site"));

    // Geniş biçim: seçicinin sol kenarının 8 sağında, 280..420 genişliğinde menü.
    EXPECT_EQ(s.secici->eklenebilir().size(), 1);
    s.ac();
    ASSERT_TRUE(s.secim());
    EXPECT_EQ(s.gezgin.ust()->tur(), RotaTuru::menu);
    EXPECT_EQ(QApplication::focusWidget(),
              s.secim()->findChild<KabukSatiri*>(QStringLiteral("alan-2")));
    // Both corners are mapped into the navigator's coordinates, since the button and the menu sit
    // under different parents. With the button at x 40, the menu has to start at 48.
    const QPoint sol = s.secici->dugme()->mapTo(&s.gezgin, QPoint(0, 0));
    const QPoint menu = s.secim()->mapTo(&s.gezgin, QPoint(0, 0));
    EXPECT_EQ(menu.x(), sol.x() + 8);
    EXPECT_GT(menu.y(), sol.y());
    EXPECT_GE(s.secim()->width(), 280);
    EXPECT_LE(s.secim()->width(), 420);
    s.sec(QStringLiteral("alan-3"));
    EXPECT_EQ(s.secimler, QStringList{"firma 3"});

    // Çevrimdışı eklenebilir firma listelenmez; tek firmalı hesapta açıklama ona göre.
    s.o.firmalar.setFirmalar({{2, QStringLiteral("Site"), QStringLiteral("s2"), "apartman"}});
    // The shorter company list is fetched while still online; only then does the connection drop.
    // In the opposite order the refresh would run offline.
    bekle(s.o.kurulum->firmalariYenile());
    s.o.cevrimdisiOl();
    EXPECT_TRUE(s.secici->eklenebilir().isEmpty());
    olaylar();
    s.ac();
    ASSERT_TRUE(s.secim());
    EXPECT_FALSE(s.secim()->findChild<QWidget*>(QStringLiteral("ekle-9")));
    auto* aciklama = s.secim()->findChild<QLabel*>(QStringLiteral("baska-firma-yok"));
    ASSERT_TRUE(aciklama);
    EXPECT_EQ(aciklama->text(), Metinler::baskaFirmaYok(false));
    s.gezgin.ust()->kapat();
    olaylar();
}

TEST(AlanSecici, PenceredenUzunMenuKayar) {
    // Yüzde 200 yazıda alçak pencerede menü pencereye sığar, satırlar sıkışmaz; oklarla gidilen
    // satır görünür yere kayar.
    Hesap sube;
    sube.id = 2;
    sube.ad = QStringLiteral("Şube");
    SeciciOrtami s(true, {sube});
    // Text scale and window size are set before the menu opens, so it is laid out for the cramped
    // window from the start.
    temaUygula(&s.gezgin, temasi(kTemalar[1], 200));
    s.gezgin.resize(1024, 400);
    olaylar();
    s.ac();
    ASSERT_TRUE(s.secim());
    // In the wide form the route's content is itself the scroll area, so the rows are found
    // beneath it and the menu's size is that of the scroll area.
    auto* kaydirma = qobject_cast<QScrollArea*>(s.secim());
    ASSERT_TRUE(kaydirma);
    const QRect menu(s.secim()->mapTo(&s.gezgin, QPoint(0, 0)), s.secim()->size());
    EXPECT_TRUE(s.gezgin.rect().contains(menu))
        << menu.x() << "," << menu.y() << " " << menu.width() << "x" << menu.height();
    // A maximum above zero proves that the content is taller than the viewport. Without it the
    // scrolling checks below would mean nothing.
    EXPECT_GT(kaydirma->verticalScrollBar()->maximum(), 0);
    const auto satirlar = s.secim()->findChildren<KabukSatiri*>();
    ASSERT_FALSE(satirlar.isEmpty());
    for (const KabukSatiri* satir : satirlar) {
        SCOPED_TRACE(satir->objectName().toStdString());
        sikismamali(satir);
    }
    auto* son = s.secim()->findChild<KabukSatiri*>(QStringLiteral("baska-hesap"));
    ASSERT_TRUE(son);
    const QRect gorunur = kaydirma->viewport()->rect();
    // The last row is mapped into viewport coordinates. Before the key presses it must not touch
    // the visible area at all; afterwards it must lie wholly inside it.
    EXPECT_FALSE(
        gorunur.intersects(QRect(son->mapTo(kaydirma->viewport(), QPoint(0, 0)), son->size())));
    // There are six rows (three companies, one to add, one account and the add-account row) and
    // focus starts on the first, so five presses are enough if each moves one row. The limit of
    // ten ends the loop if focus gets stuck.
    for (int i = 0; i < 10 && QApplication::focusWidget() != son; ++i) {
        odagaTus(&s.gezgin, Qt::Key_Down);
        olaylar();
    }
    ASSERT_EQ(QApplication::focusWidget(), son);
    EXPECT_TRUE(
        gorunur.contains(QRect(son->mapTo(kaydirma->viewport(), QPoint(0, 0)), son->size())));
    s.gezgin.ust()->kapat();
    olaylar();
}
