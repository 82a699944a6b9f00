// Cari seçici, gerçek kurulum köküyle ve klavye ve tıklamalarla: arama sınırı ve bekleyen
// cariler, adaylar, seçim ve değiştirme, okunamayan saklı cari ve "Yeni cari" ile hızlı cari
// formundan gerçek bir contact.create.
#include "ekranlar/cari/cari_secici.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "../../arayuz/girdi.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "cari_destegi.h"
#include "ekranlar/cari/hizli_cari_formu.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_akisi.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Puts one picker on the root page and drives it by keys and clicks. bildirilen gathers each
// selection change the picker reports, with nullopt for a cleared selection, so tests can check
// both the values and how many reports came.
struct CariSeciciOrtami {
    CariOrtami o;
    std::vector<std::optional<CariSecimi>> bildirilen;
    CariSecici* secici = nullptr;

    // Seçici görüntüdeki adaylarla (kimliklerle) kurulur.
    explicit CariSeciciOrtami(const std::vector<std::int64_t>& adaylar = {}) {
        std::vector<CariOzeti> ozetler;
        // Candidates are read back from the read model, so their balance and price list come from
        // the downloaded snapshot; an id that is not there fails the test in cari().
        for (auto id : adaylar) ozetler.push_back(o.cari(id));
        kur(std::move(ozetler));
    }
    void kur(std::vector<CariOzeti> adaylar) {
        CariSecici::Ayar a;
        // The null draft opens the plain form with its save button. The lambda keeps its own share
        // of the voice, so it does not depend on the environment being reachable later.
        a.hizliCariAc = [s = o.ses()](QWidget* b) {
            TaslakAyari t;
            t.seslendirici = [s](const QWidget*) { return s; };
            return hizliCariFormuAc(b, nullptr, t);
        };
        // Captures this, so the environment must stay where it was built; copying or moving it
        // would leave the picker reporting to the old object.
        a.degisince = [this](const std::optional<CariSecimi>& c) { bildirilen.push_back(c); };
        a.baslik = QStringLiteral("Cari");
        a.adaylar = std::move(adaylar);
        secici = new CariSecici(a);
        // The layout gives the picker to the page as its parent, so the raw pointer here is not
        // deleted by hand.
        o.sayfa()->layout()->addWidget(secici);
        olaylar();
    }
    QLineEdit* arama() const { return secici->aramaAlani(); }
    // Replaces the old text through real key presses instead of setText, so the picker sees what a
    // user's typing would cause. With an empty metin the field is simply left cleared.
    void ara(const QString& metin) {
        arama()->setFocus();
        arama()->selectAll();
        tus(arama(), Qt::Key_Backspace);
        yaz(arama(), metin);
        olaylar();
    }
    // Rows that are hidden or detached are filtered out, so leftovers of an earlier search don't
    // count. Tests read the order of this list as the order on screen.
    QList<cari_secici::CariSatiri*> satirlar() const {
        QList<cari_secici::CariSatiri*> l;
        for (auto* s : secici->findChildren<cari_secici::CariSatiri*>())
            if (s->isVisibleTo(secici) && takiliMi(s)) l << s;
        return l;
    }
    QStringList adlar() const {
        QStringList a;
        for (auto* s : satirlar()) a << s->cari().ad;
        return a;
    }
    // A widget that doesn't exist counts as not visible, so a false result does not tell the two
    // cases apart.
    bool gorunur(const char* anahtar) const {
        auto* w = secici->findChild<QWidget*>(QString::fromLatin1(anahtar));
        return w && takiliMi(w) && w->isVisibleTo(secici);
    }
    // Compares the whole label text; a label that merely contains the words does not match.
    bool metinGorunur(const QString& metin) const {
        for (auto* l : secici->findChildren<QLabel*>())
            if (l->text() == metin && takiliMi(l) && l->isVisibleTo(secici)) return true;
        return false;
    }
};

const QString kCariBulunamadi = QStringLiteral("Cari bulunamadı");
const QString kCariAdayNotu = QStringLiteral("Birden çok cari eşleşti; birini seçin:");

}  // namespace

TEST(CariSecici, AramaSekizleSinirliBekleyenlerHepsiOnce) {
    CariSeciciOrtami s;
    EXPECT_TRUE(s.gorunur("cari-arama"));
    EXPECT_EQ(s.arama()->accessibleName(), QStringLiteral("Cari adı, VKN ya da telefon"));
    s.ara(QStringLiteral("market"));
    // Twelve contacts in the snapshot match, and the limit cuts them to eight.
    EXPECT_EQ(s.satirlar().size(), 8);
    EXPECT_FALSE(s.metinGorunur(kCariBulunamadi));
    // Telefon ve vergi numarasıyla da bulunur.
    s.ara(QStringLiteral("1234567890"));
    EXPECT_EQ(s.adlar(), QStringList{"Ahmet Usta"});
    s.ara(QStringLiteral("zzz"));
    EXPECT_TRUE(s.satirlar().isEmpty());
    EXPECT_TRUE(s.metinGorunur(kCariBulunamadi));
    // Boşluklar: sonuç da "bulunamadı" da yok.
    s.ara(QStringLiteral("   "));
    EXPECT_TRUE(s.satirlar().isEmpty());
    EXPECT_FALSE(s.metinGorunur(kCariBulunamadi));

    // Bekleyen on hızlı cari: hepsi gösterilir, görüntüdekilerden önce ve sekizi aşsa da.
    s.o.bekleyenCariler(10, QStringLiteral("Market Bekleyen"));
    s.ara(QStringLiteral("market"));
    // Ten pending rows already exceed the limit of eight. A result of 8 would mean that pending
    // contacts were cut, and more than 10 that snapshot contacts were added although no room was
    // left.
    const auto satirlar = s.satirlar();
    ASSERT_EQ(satirlar.size(), 10);
    for (auto* r : satirlar) {
        EXPECT_TRUE(r->cari().bekliyor);
        EXPECT_TRUE(r->accessibleName().contains(QStringLiteral(", Bekliyor, cariyi seç")))
            << r->accessibleName().toStdString();
    }
}

TEST(CariSecici, AdaylarSecimVeDegistirme) {
    CariSeciciOrtami s({1, 2});
    EXPECT_TRUE(s.metinGorunur(kCariAdayNotu));
    EXPECT_EQ(s.adlar(), (QStringList{"Ahmet Usta", "Zeynep"}));
    EXPECT_EQ(s.satirlar()[0]->accessibleName(),
              QStringLiteral("Ahmet Usta, Bakiye 1.250,00 ₺, cariyi seç"));
    // Yazınca adaylar gider, sonuçlar gelir.
    s.ara(QStringLiteral("Market 1"));
    EXPECT_FALSE(s.metinGorunur(kCariAdayNotu));
    // The search is for a piece of the name: "Market 01" does not contain "Market 1", so just 10,
    // 11 and 12 remain.
    EXPECT_EQ(s.adlar(), (QStringList{"Market 10", "Market 11", "Market 12"}));

    // Klavyeyle: aşağı ok ilk satıra, Enter seçer.
    tus(s.arama(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s.satirlar()[0]);
    // The key goes to whichever widget has the focus, here the first row, and not to the search
    // field.
    odagaTus(s.secici, Qt::Key_Return);
    olaylar();
    ASSERT_EQ(s.bildirilen.size(), 1u);
    // Id 110 is 100 + 10 from the snapshot rule. There is no client id because the contact came
    // from the service, and no price list because its record has none.
    const CariSecimi beklenen{110, std::nullopt, QStringLiteral("Market 10"), std::nullopt};
    EXPECT_EQ(s.bildirilen[0], beklenen);
    EXPECT_EQ(s.secici->durum()->secim(), beklenen);
    EXPECT_EQ(s.secici->durum()->arama(), QString());
    EXPECT_TRUE(s.satirlar().isEmpty());
    EXPECT_FALSE(s.gorunur("cari-arama"));
    EXPECT_TRUE(s.metinGorunur(QStringLiteral("Market 10")));
    EXPECT_TRUE(s.gorunur("cari-degistir"));
    EXPECT_FALSE(s.gorunur("cari-yeni"));

    // "Cariyi değiştir": seçim kalkar, arama boş, adaylar yeniden.
    tikla(s.secici->findChild<QWidget*>(QStringLiteral("cari-degistir")));
    olaylar();
    // Clearing the selection is reported too, so the count goes from one to two.
    ASSERT_EQ(s.bildirilen.size(), 2u);
    EXPECT_EQ(s.bildirilen[1], std::nullopt);
    EXPECT_EQ(s.arama()->text(), QString());
    EXPECT_TRUE(s.metinGorunur(kCariAdayNotu));
    EXPECT_EQ(s.adlar(), (QStringList{"Ahmet Usta", "Zeynep"}));
    // Adaydan seçim cari listesini de taşır.
    tikla(s.satirlar()[0]);
    olaylar();
    // The last value is the price_list_id of "Ahmet Usta" in the snapshot.
    EXPECT_EQ(s.bildirilen.back(), (CariSecimi{1, std::nullopt, QStringLiteral("Ahmet Usta"), 3}));
}

TEST(CariSecici, OkunamayanSakliCariSatirsizVeKullanilabilir) {
    CariSeciciOrtami s;
    // Fiyat listesi kimliği metin olarak saklanmış: okuma modeli DegerTuruHatasi verir.
    s.o.sql(QStringLiteral(R"(UPDATE cari SET veri = '{"price_list_id":"3"}' WHERE id = 105)"));
    // Record 105 is "Market 05", one of the matches. A single unreadable match leaves the whole
    // result empty, while the typed text stays in the field.
    s.ara(QStringLiteral("market"));
    EXPECT_TRUE(s.satirlar().isEmpty());
    EXPECT_EQ(s.arama()->text(), QStringLiteral("market"));
    // Seçici kullanılabilir kalır: başka arama ve adaylar çalışır.
    s.ara(QStringLiteral("ahmet"));
    // This search does not match record 105, so its bad value has no effect here.
    EXPECT_EQ(s.adlar(), QStringList{"Ahmet Usta"});
    s.o.sql(QStringLiteral("UPDATE cari SET veri = '{}' WHERE id = 105"));
    s.ara(QStringLiteral("market 0"));
    // With the record readable again, "Market 01" to "Market 09" match, and the limit cuts these
    // nine to eight.
    EXPECT_EQ(s.satirlar().size(), 8);
}

TEST(CariSecici, YeniCariGercekYazmaylaSecilir) {
    CariSeciciOrtami s;
    tikla(s.secici->findChild<QWidget*>(QStringLiteral("cari-yeni")));
    olaylar();
    auto* form = s.o.gezgin()->ust()->icerik();
    ASSERT_EQ(form->objectName(), QStringLiteral("hizli-cari"));
    // İkinci basış ikinci form açmaz.
    tikla(s.secici->findChild<QWidget*>(QStringLiteral("cari-yeni")));
    olaylar();
    // The two routes are the root page and one form; a second form would make three.
    EXPECT_EQ(s.o.gezgin()->rotalar().size(), 2);

    auto* ad = form->findChild<QLineEdit*>(QStringLiteral("cari-ad"));
    EXPECT_EQ(QApplication::focusWidget(), ad);
    yaz(ad, QStringLiteral("Yeni Müşteri"));
    tus(ad, Qt::Key_Return);
    // Enter in the name field moves the focus on instead of saving, so the phone number is typed
    // into whatever field now has it.
    yaz(QApplication::focusWidget(), QStringLiteral("05551112233"));
    tikla(form->findChild<KaydetDugmesi*>(QStringLiteral("cari-kaydet"))->dugme());
    olaylar();

    EXPECT_EQ(s.o.gezgin()->rotalar().size(), 1);
    EXPECT_EQ(s.o.yazilanCariler(), QStringList{"Yeni Müşteri"});
    ASSERT_EQ(s.bildirilen.size(), 1u);
    ASSERT_TRUE(s.bildirilen[0].has_value());
    EXPECT_EQ(s.bildirilen[0]->ad, QStringLiteral("Yeni Müşteri"));
    // The new contact has no service id yet, so the selection identifies it by istemciId, the
    // client id of the queued event.
    EXPECT_EQ(s.bildirilen[0]->id, std::nullopt);
    EXPECT_EQ(s.bildirilen[0]->fiyatListesiId, std::nullopt);
    ASSERT_TRUE(s.bildirilen[0]->istemciId.has_value());
    EXPECT_TRUE(s.o.duyurular().contains(QStringLiteral("Cari eklendi. Yeni Müşteri")));
    EXPECT_TRUE(s.metinGorunur(QStringLiteral("Yeni Müşteri")));

    // Kaydetmeden kapanan form seçimi değiştirmez.
    tikla(s.secici->findChild<QWidget*>(QStringLiteral("cari-degistir")));
    olaylar();
    tikla(s.secici->findChild<QWidget*>(QStringLiteral("cari-yeni")));
    olaylar();
    tus(s.o.gezgin()->ust()->icerik()->findChild<QLineEdit*>(QStringLiteral("cari-ad")),
        Qt::Key_Escape);
    olaylar();
    EXPECT_EQ(s.o.gezgin()->rotalar().size(), 1);
    // The two reports are the saved contact and the clearing by "cari-degistir". Closing the form
    // with Esc adds none.
    EXPECT_EQ(s.bildirilen.size(), 2u);
    EXPECT_EQ(s.secici->durum()->secim(), std::nullopt);
}

// Formun içinde aramada Enter: tek eşleşme seçilir ve odak formun sonraki boş alanına geçer;
// birden çok eşleşmede ilk satıra geçilir; eşleşme yoksa hiçbir şey (form kaydedilmez, aranan
// cari seçilmeden); boş arama formun Enter'ıdır.
TEST(CariSecici, AramadaEnter) {
    // Each row gives the typed text and what one Enter must lead to. satirda is looked at just
    // when secilen is null: "market" has many matches and moves to the first row, while "zzz" and
    // the empty text leave the focus in the search field.
    const struct {
        const char* arama;
        const char* secilen;  // yoksa seçim yok
        bool satirda;         // odak ilk satırda
        int kayit;            // formun kaydetmesi
    } durumlar[] = {
        {"ahmet", "Ahmet Usta", false, 0},
        {"market", nullptr, true, 0},
        {"zzz", nullptr, false, 0},
        {"", nullptr, false, 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.arama);
        CariSeciciOrtami s;
        // Seçici bir formda: ardından boş bir tutar alanı.
        auto* form = new QWidget;
        auto* fl = new QVBoxLayout(form);
        // The picker was placed straight on the page by the environment, so it is taken out of
        // that layout before it joins the form.
        s.o.sayfa()->layout()->removeWidget(s.secici);
        fl->addWidget(s.secici);
        auto* tutar = new QLineEdit;
        fl->addWidget(tutar);
        int kayit = 0;
        // The counter stands in for saving, so the test can tell whether Enter got past the picker
        // to the form.
        enterleKaydet(form, [&] { ++kayit; });
        s.o.sayfa()->layout()->addWidget(form);
        olaylar();
        s.ara(QString::fromUtf8(d.arama));
        tus(s.arama(), Qt::Key_Return);
        olaylar();
        // Just the empty search lets Enter through, giving 1. "zzz" stays at 0, so a form can't be
        // saved with a search that found nothing.
        EXPECT_EQ(kayit, d.kayit);
        if (d.secilen) {
            ASSERT_EQ(s.bildirilen.size(), 1u);
            EXPECT_EQ(s.bildirilen[0]->ad, QString::fromUtf8(d.secilen));
            EXPECT_EQ(QApplication::focusWidget(), tutar);
        } else {
            EXPECT_TRUE(s.bildirilen.empty());
            if (d.satirda) {
                // value(0) gives null on an empty list instead of asserting, so missing rows show
                // up as a failed comparison.
                EXPECT_EQ(QApplication::focusWidget(), s.satirlar().value(0));
            } else {
                EXPECT_EQ(QApplication::focusWidget(), s.arama());
            }
        }
    }
}
