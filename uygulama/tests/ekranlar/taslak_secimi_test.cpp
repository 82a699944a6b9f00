// Asistan taslağının ekranda seçim bekleyen alanı: taslak alan giriş ekranlarında (gider,
// tahsilat ve ödeme, satışın ödeme sayfası) şerit alanı adıyla anar ("Kategori seçin; ..."),
// alan işaretlidir (hata biçimi, erişilebilir açıklama, altında "Kategori seçin."; aday listeli
// cari seçici kendi yönergesini gösterdiğinden altına yazılmaz) ve seçilmemiş bir değeri seçilmiş
// gibi göstermez; seçim yapılınca işaret kalkar, "Onayla" çalışır.
// Hızlı cari formunun taslağı seçim beklemez (yalnız ad).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "../arayuz/girdi.h"
#include "cari/cari_destegi.h"
#include "ekranlar/cari/cari_secici.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "kesinti/sepet_durumu.h"
#include "satis/satis_destegi.h"
#include "ses/asistan_kanali.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Fills only the id and the name; the other fields keep their defaults. That is enough for a
// candidate account, since the drafts below are told apart by id and the boxes by visible text.
HesapOzeti secimHesabi(std::int64_t id, const QString& ad) {
    HesapOzeti h;
    h.id = id;
    h.ad = ad;
    return h;
}

// Picks an entry the way a user would. setCurrentIndex() changes the selection but does not emit
// activated, so the signal is emitted by hand for code that listens to user choices only. The
// assertion stops at -1, but it leaves only this helper; the calling test goes on.
void secimKutusu(QComboBox* k, const QString& ad) {
    const int i = k->findText(ad);
    ASSERT_GE(i, 0) << ad.toStdString();
    k->setCurrentIndex(i);
    emit k->activated(i);
    olaylar();
}

// Denetimin işaretini taşıyan görünen ileti (alan bileşikse içindeki metin alanı işaretlidir).
QString secimIletisi(const QWidget* kok, const QWidget* denetim) {
    // Works backwards from message to field: each AlanIletisi is asked which control carries the
    // mark of its field. isVisibleTo(kok) is judged relative to the root, so the window itself
    // need not be on screen. A hidden message counts as none and gives an empty string.
    for (auto* e : kok->findChildren<AlanIletisi*>()) {
        if (AlanIletisi::isaretDenetimi(e->alan()) == denetim && e->isVisibleTo(kok))
            return e->text();
    }
    return {};
}

// Taslağı almış bir ekran: ortamı taşır, seçim bekleyen denetimleri ve seçimi yapan işi bilir.
struct SecimEkrani {
    // Owns either a CariOrtami or a SatisOrtami; shared_ptr<void> still runs the right destructor.
    // The raw pointers held by the other members are usable only while this one lives.
    std::shared_ptr<void> ortam;
    QWidget* ekran = nullptr;
    std::function<void(int)> ilerlet;  // sanal saniye
    // Must stand in the same order as `alanlar` in the test table, because the two are paired by
    // index. When the account box is present it comes last.
    std::vector<QWidget*> denetimler;  // seçim bekleyen alanların işaretli denetimleri
    std::function<void()> sec;
    // Looks the strip up at each call, so it needs one to exist; the test asserts that before
    // reading the text.
    QString okunus() const { return ekran->findChild<OnaySeridi*>()->durum()->okunus(); }
};

// Sets up an environment and a screen of the given type, with the speaker replaced by the
// recording one. Adding the screen to the page's layout makes the page its parent, and the events
// are run so that the screen is in place before a draft is sent.
template <class Ekran, class Ayar>
std::pair<std::shared_ptr<CariOrtami>, Ekran*> defterEkrani() {
    auto o = std::make_shared<CariOrtami>();
    Ayar a;
    a.taslak.seslendirici = [s = o->ses()](const QWidget*) { return s; };
    auto* e = new Ekran(nullptr, a);
    o->sayfa()->layout()->addWidget(e);
    olaylar();
    return {o, e};
}

// The flags do not change the draft; they say which fields the caller left open, and so which
// controls are collected and later chosen. With (true, false) only the category box is collected
// and only "Kira" is picked. The amount and the heard text are the same in each case.
SecimEkrani giderle(std::shared_ptr<GiderTaslagi> t, bool kategori, bool hesap) {
    auto [o, e] = defterEkrani<GiderEkrani, GiderEkraniAyari>();
    t->duyulanMetin = QStringLiteral("gider üç yüz elli lira");
    t->tutar = QStringLiteral("350.00");
    o->kanal().gonder(t);
    olaylar();
    SecimEkrani s{o, e, [o = o.get()](int n) { o->zamanIlerlet(n); }, {}, {}};
    if (kategori) s.denetimler.push_back(e->kategoriKutusu());
    if (hesap) s.denetimler.push_back(e->hesapKutusu());
    // The init captures copy the plain pointers out of the structured binding, so the function
    // still works after this helper returns. The category is chosen before the account.
    s.sec = [e = e, kategori, hesap] {
        if (kategori) secimKutusu(e->kategoriKutusu(), QStringLiteral("Kira"));
        if (hesap) secimKutusu(e->hesapKutusu(), QStringLiteral("Kart POS"));
    };
    return s;
}

// `doldur` receives the environment because the customers it needs, such as o.cari(1), come from
// an environment that is created inside this helper. It runs after the fixed fields are set and
// before the draft is sent.
SecimEkrani tahsilatla(std::function<void(TahsilatTaslagi&, CariOrtami&)> doldur, bool cari,
                       bool hesap) {
    auto [o, e] = defterEkrani<TahsilatEkrani, TahsilatEkraniAyari>();
    auto t = std::make_shared<TahsilatTaslagi>();
    t->duyulanMetin = QStringLiteral("iki yüz elli lira tahsilat");
    t->tutar = QStringLiteral("250.00");
    doldur(*t, *o);
    o->kanal().gonder(t);
    olaylar();
    SecimEkrani s{o, e, [o = o.get()](int n) { o->zamanIlerlet(n); }, {}, {}};
    // The mark sits on the picker's inner search field, not on the picker as a whole, so that is
    // the control to compare with.
    if (cari) s.denetimler.push_back(e->cariSecici()->aramaAlani());
    if (hesap) s.denetimler.push_back(e->hesapKutusu());
    s.sec = [o = o.get(), e = e, cari, hesap] {
        if (cari) {
            e->cariSecici()->durum()->sec(CariSecimi::ozet(o->cari(1)));
            olaylar();
        }
        if (hesap) secimKutusu(e->hesapKutusu(), QStringLiteral("Kart POS"));
    };
    return s;
}

// Here the draft comes first: the sales environment receives a credit sale without a customer, and
// the payment screen is looked up afterwards. If none opened, the empty result has a null `ekran`
// and the test stops at its first assertion.
SecimEkrani veresiyeyle() {
    auto o = std::make_shared<SatisOrtami>();
    auto t = std::make_shared<SatisTaslagi>();
    t->duyulanMetin = QStringLiteral("iki çay veresiye");
    t->satirlar = {{std::nullopt, QStringLiteral("2"), o->urun(1)}};
    t->odeme = OdemeBicimi::veresiye;
    o->kanal()->gonder(t);
    olaylar();
    OdemeEkrani* s = o->odeme();
    if (!s) return {};
    SecimEkrani e{
        o, s, [o = o.get()](int n) { o->zaman()->ilerlet(std::chrono::seconds(n)); }, {}, {}};
    e.denetimler.push_back(s->findChild<QLineEdit*>(QStringLiteral("cari-arama")));
    // Chooses through the interface rather than the state object: types into the search, lets the
    // events run so the list can follow, then clicks the row of customer 1.
    e.sec = [s] {
        yaz(s->findChild<QLineEdit*>(QStringLiteral("cari-arama")), QStringLiteral("ahmet"));
        olaylar();
        tikla(s->findChild<QPushButton*>(QStringLiteral("cari-satiri-1")));
        olaylar();
    };
    return e;
}

}  // namespace

// Each row goes through one life of a draft: build the screen, let the summary be read, check that
// approval is blocked and the fields are marked, choose, then check that everything is released.
// Each row has its own environment, so nothing carries over.
TEST(TaslakSecimi, SeritAlaniAnarAlanIsaretliSecinceKalkar) {
    // Shared ending for one open field: "Kategori" + tek gives "Kategori seçin; seçimi yapıp
    // Onayla düğmesine basın." The row with two fields spells out its own plural sentence.
    const QString tek = QStringLiteral(" seçin; seçimi yapıp Onayla düğmesine basın.");
    const struct {
        const char* ad;
        // A function rather than a ready screen, so the environment is built inside the loop and
        // gone before the next row starts.
        std::function<SecimEkrani()> kur;
        QStringList alanlar;  // işaret sırasıyla
        QString yonerge;
        // When this is not empty, the last collected control must be a combo box, because the
        // check below casts it. Left empty, both the summary and the box check are skipped.
        QString gosterilmeyen;  // seçilmemişken özette ve kutuda görünmemesi gereken değer
        bool yazili = true;     // işaret alanın altında yazılı
    } durumlar[] = {
        {"gider: kategori bulunamadı",
         [] {
             auto t = std::make_shared<GiderTaslagi>();
             return giderle(t, true, false);
         },
         {QStringLiteral("Kategori")},
         QStringLiteral("Kategori") + tek,
         {}},
        {"gider: iki aday hesap",
         [] {
             auto t = std::make_shared<GiderTaslagi>();
             // The category is given, so only the account is open. "Merkez kasa" is not among the
             // two candidates, and must not appear as if it had been picked.
             t->kategoriId = 10;
             t->hesapAdaylari = {secimHesabi(1, QStringLiteral("Ziraat Bankası")),
                                 secimHesabi(3, QStringLiteral("Kart POS"))};
             return giderle(t, false, true);
         },
         {QStringLiteral("Hesap")},
         QStringLiteral("Hesap") + tek,
         QStringLiteral("Merkez kasa")},
        {"gider: kategori ve hesap",
         [] {
             auto t = std::make_shared<GiderTaslagi>();
             t->hesapAdaylari = {secimHesabi(1, QStringLiteral("Ziraat Bankası")),
                                 secimHesabi(3, QStringLiteral("Kart POS"))};
             return giderle(t, true, true);
         },
         {QStringLiteral("Kategori"), QStringLiteral("Hesap")},
         QStringLiteral("Kategori ve hesap seçin; seçimleri yapıp Onayla düğmesine basın."),
         QStringLiteral("Merkez kasa")},
        {"tahsilat: cari adaylı",
         [] {
             return tahsilatla(
                 [](TahsilatTaslagi& t, CariOrtami& o) {
                     // Two candidates leave the customer open, but the picker shows its own
                     // guidance for them, hence `yazili` is false: marked and described, with no
                     // message below.
                     t.cariAdaylari = {o.cari(1), o.cari(2)};
                 },
                 true, false);
         },
         {QStringLiteral("Cari")},
         QStringLiteral("Cari") + tek,
         {},
         false},
        {"tahsilat: cari bulunamadı",
         [] { return tahsilatla([](TahsilatTaslagi&, CariOrtami&) {}, true, false); },
         {QStringLiteral("Cari")},
         QStringLiteral("Cari") + tek,
         {}},
        {"tahsilat: iki aday hesap",
         [] {
             return tahsilatla(
                 [](TahsilatTaslagi& t, CariOrtami& o) {
                     // The customer is settled and only the account is open. Unlike in the expense
                     // rows, "Merkez kasa" is a candidate here, and even the first candidate must
                     // not be preselected.
                     t.cari = CariSecimi::ozet(o.cari(1));
                     t.hesapAdaylari = {secimHesabi(2, QStringLiteral("Merkez kasa")),
                                        secimHesabi(3, QStringLiteral("Kart POS"))};
                 },
                 false, true);
         },
         {QStringLiteral("Hesap")},
         QStringLiteral("Hesap") + tek,
         QStringLiteral("Merkez kasa")},
        {"satış: carisiz veresiye",
         [] { return veresiyeyle(); },
         {QStringLiteral("Cari")},
         QStringLiteral("Cari") + tek,
         {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SecimEkrani s = d.kur();
        ASSERT_NE(s.ekran, nullptr);
        auto* serit = s.ekran->findChild<OnaySeridi*>();
        ASSERT_NE(serit, nullptr);
        // Five virtual seconds let the reading finish. The assertion after it matters: the
        // disabled button below must come from the missing choice, not from an unread summary.
        s.ilerlet(5);  // özet okunur
        ASSERT_TRUE(serit->durum()->okundu());
        // Guards the indexing below, where a field name and a control are taken by the same index.
        ASSERT_EQ(s.denetimler.size(), static_cast<std::size_t>(d.alanlar.size()));

        // Şerit yönergesinde alanı anar; "Onayla" çalışmaz.
        EXPECT_TRUE(serit->durum()->secimGerekli());
        auto* yonerge = serit->findChild<QLabel*>(QStringLiteral("ekran-onayi-uyarisi"));
        ASSERT_NE(yonerge, nullptr);
        EXPECT_TRUE(yonerge->isVisibleTo(serit));
        EXPECT_EQ(yonerge->text(), d.yonerge);
        EXPECT_FALSE(serit->onayDugmesi()->dugme()->isEnabled());
        // Seçilmemiş değer ne kutuda ne özette seçilmiş gibi durur.
        if (!d.gosterilmeyen.isEmpty()) {
            EXPECT_FALSE(s.okunus().contains(d.gosterilmeyen)) << s.okunus().toStdString();
            auto* kutu = qobject_cast<QComboBox*>(s.denetimler.back());
            ASSERT_NE(kutu, nullptr);
            // -1 is QComboBox's value for no current item, so the box shows none of its entries as
            // chosen.
            EXPECT_EQ(kutu->currentIndex(), -1);
        }
        // Her seçilecek alan işaretli: hata biçimi, açıklaması ve altında iletisi.
        for (qsizetype i = 0; i < d.alanlar.size(); ++i) {
            QWidget* denetim = s.denetimler[std::size_t(i)];
            SCOPED_TRACE(d.alanlar[i].toStdString());
            ASSERT_NE(denetim, nullptr);
            const QString isaret = d.alanlar[i] + QStringLiteral(" seçin.");
            EXPECT_TRUE(denetim->property("hata").toBool());
            EXPECT_EQ(denetim->accessibleDescription(), isaret);
            EXPECT_EQ(secimIletisi(s.ekran, denetim), d.yazili ? isaret : QString());
        }

        // Seçim yapılınca işaretler kalkar, şerit seçim beklemez, "Onayla" çalışır.
        s.sec();
        s.ilerlet(1);
        // Reuses the pointers collected before the choice, so it relies on the screen keeping
        // those same controls instead of rebuilding them.
        for (QWidget* denetim : s.denetimler) {
            EXPECT_FALSE(denetim->property("hata").toBool());
            EXPECT_EQ(denetim->accessibleDescription(), QString());
            EXPECT_EQ(secimIletisi(s.ekran, denetim), QString());
        }
        EXPECT_FALSE(serit->durum()->secimGerekli());
        EXPECT_TRUE(serit->onayDugmesi()->dugme()->isEnabled());
    }
}
