/*
 * Checks how a list chooses between table and card view, and how its button changes and stores
 * that choice. The list gets everything from outside: two callbacks to read and write the stored
 * value, and a builder that is called with the view to show. The tests replace these with a map in
 * memory and a builder whose label names the view, so the outcome can be read from one label. A
 * last test renders the button's icon and measures its colour under four themes.
 */
#include "ekranlar/ortak/liste_gorunumu.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMap>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "arayuz/tema.h"
#include "ekranlar/tercihler.h"
#include "hatalar.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Stands in for the stored settings. Both callbacks capture this object by pointer, so it has to
// be alive whenever they are called. The failure flags are looked at on each call and can be
// changed after the callbacks have been handed over.
struct SahteMeta {
    QMap<QString, QString> degerler;
    bool okumaBozuk = false, yazmaBozuk = false;
    MetaOku oku() {
        return [this](const QString& a) -> std::optional<QString> {
            if (okumaBozuk) throw DurumHatasi(QStringLiteral("Veritabanı kapanıyor."));
            if (!degerler.contains(a)) return std::nullopt;
            return degerler.value(a);
        };
    }
    MetaYaz yaz() {
        return [this](const QString& a, const std::optional<QString>& d) {
            if (yazmaBozuk) throw DurumHatasi(QStringLiteral("Veritabanı kapanıyor."));
            // An empty value removes the key, so reading it afterwards gives "nothing stored" and
            // not an empty string.
            if (d)
                degerler[a] = *d;
            else
                degerler.remove(a);
        };
    }
};

// Kurucu: görünümü ve düğmeyi içeren bir etiket satırı kurar.
struct Kurulum {
    int sayi = 0;
    ListeGorunumu::Kurucu kurucu() {
        return [this](QWidget*, bool tablo, GorunumDugmesi* dugme) {
            // Counts the builds, which lets a test tell that a resize did not build the view
            // again.
            ++sayi;
            auto* baslik = new QLabel(tablo ? QStringLiteral("tablo") : QStringLiteral("kart"));
            baslik->setObjectName(QStringLiteral("gorunen"));
            return new BaslikVeGorunum(baslik, dugme);
        };
    }
};

QString gorunenMetin(QWidget& w) {
    // The label exists only after the builder has run; called earlier, this would dereference
    // null.
    return w.findChild<QLabel*>(QStringLiteral("gorunen"))->text();
}

}  // namespace

TEST(ListeGorunumu, SaklananDegerYaDaPencereGenisligi) {
    struct Durum {
        std::optional<QString> saklanan;
        int genislik;
        bool okumaBozuk;
        QString beklenen;
    };
    // With nothing stored, the width decides: 599 gives the table, 600 the cards. A stored value
    // beats the width only if it matches exactly, so "Tablo" with a capital falls back to the
    // width and gives cards at 1200. A failed read counts as nothing stored: "tablo" is in the
    // map, yet 1200 still gives cards.
    const std::vector<Durum> durumlar = {
        {std::nullopt, 500, false, "tablo"},
        {std::nullopt, 1200, false, "kart"},
        {QStringLiteral("kart"), 500, false, "kart"},
        {QStringLiteral("tablo"), 1200, false, "tablo"},
        {QStringLiteral("Tablo"), 1200, false, "kart"},
        {QStringLiteral("tablo"), 1200, true, "kart"},
        {std::nullopt, 599, false, "tablo"},
        {std::nullopt, 600, false, "kart"},
    };
    for (const auto& d : durumlar) {
        SahteMeta meta;
        if (d.saklanan) meta.degerler[ListeGorunumu::anahtar(QStringLiteral("kasa"))] = *d.saklanan;
        meta.okumaBozuk = d.okumaBozuk;
        Kurulum k;
        QWidget pencere;
        auto* l = new QVBoxLayout(&pencere);
        l->addWidget(new ListeGorunumu(meta.oku(), meta.yaz(), QStringLiteral("kasa"), k.kurucu()));
        pencere.resize(d.genislik, 400);
        pencere.show();
        olaylar();
        EXPECT_EQ(gorunenMetin(pencere), d.beklenen)
            << d.saklanan.value_or("-").toStdString() << " " << d.genislik;
    }
}

TEST(ListeGorunumu, DugmeSaklarGenislikDegisinceSecimsizListeDegisir) {
    SahteMeta meta;
    Kurulum k;
    QWidget pencere;
    auto* l = new QVBoxLayout(&pencere);
    auto* liste = new ListeGorunumu(meta.oku(), meta.yaz(), QStringLiteral("cariler"), k.kurucu());
    l->addWidget(liste);
    pencere.resize(1200, 400);
    pencere.show();
    olaylar();
    EXPECT_EQ(gorunenMetin(pencere), "kart");
    pencere.resize(500, 400);  // saklı seçim yok: genişlik karar verir
    olaylar();
    EXPECT_EQ(gorunenMetin(pencere), "tablo");
    pencere.resize(1200, 400);
    olaylar();
    // Taken after the view has gone from cards to table and back, so the resize to 1300, which
    // stays on the card side of the limit, is the only thing that could raise it.
    const int kurulum = k.sayi;
    pencere.resize(1300, 400);  // görünüm aynı: yeniden kurulmaz
    olaylar();
    EXPECT_EQ(k.sayi, kurulum);

    auto* dugme = pencere.findChild<GorunumDugmesi*>(QStringLiteral("gorunum-cariler"));
    ASSERT_TRUE(dugme);
    auto* d = QAccessible::queryAccessibleInterface(dugme);
    EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("Tablo görünümü"));
    // "Checked" means that the table is showing; the accessible name stays tied to the table,
    // while the tooltip names the view a click would lead to.
    EXPECT_FALSE(d->state().checked);
    EXPECT_EQ(dugme->toolTip(), QStringLiteral("Tablo görünümüne geç"));
    tikla(dugme);
    olaylar();
    EXPECT_EQ(gorunenMetin(pencere), "tablo");
    EXPECT_EQ(meta.degerler.value(QStringLiteral("liste_gorunumu.cariler")),
              QStringLiteral("tablo"));
    // The view was built again after the click and the builder is given the button each time, so
    // the old pointer is not relied on.
    dugme = pencere.findChild<GorunumDugmesi*>(QStringLiteral("gorunum-cariler"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(dugme)->state().checked);
    EXPECT_EQ(dugme->toolTip(), QStringLiteral("Kart görünümüne geç"));
    // The stored choice is the table and 500 would give the table as well, so the view does not
    // change and the button found above can still be clicked.
    pencere.resize(500, 400);
    olaylar();
    tikla(dugme);
    olaylar();
    // At this width the table would be the default; the cards show that the user's choice wins
    // over the width.
    EXPECT_EQ(gorunenMetin(pencere), "kart");
    EXPECT_EQ(meta.degerler.value(QStringLiteral("liste_gorunumu.cariler")),
              QStringLiteral("kart"));

    // Başka liste: bu ekranın seçimi düşer, ürünlerin kendi değeri (yok: dar pencere, tablo).
    liste->setAd(QStringLiteral("urunler"));
    olaylar();
    EXPECT_EQ(gorunenMetin(pencere), "tablo");
    // Going back to the first name must read its stored value again: the window is still 500 wide,
    // so without it the table would appear.
    liste->setAd(QStringLiteral("cariler"));
    olaylar();
    EXPECT_EQ(gorunenMetin(pencere), "kart");  // saklı değerden
}

TEST(ListeGorunumu, YazmaHatasiYokSayilirGorunumYineDegisir) {
    SahteMeta meta;
    meta.yazmaBozuk = true;
    Kurulum k;
    QWidget pencere;
    auto* l = new QVBoxLayout(&pencere);
    l->addWidget(new ListeGorunumu(meta.oku(), meta.yaz(), QStringLiteral("kasa"), k.kurucu()));
    pencere.resize(1200, 400);
    pencere.show();
    olaylar();
    tikla(pencere.findChild<GorunumDugmesi*>(QStringLiteral("gorunum-kasa")));
    olaylar();
    // The write threw, but the choice still holds for this screen: 1200 alone would give cards.
    EXPECT_EQ(gorunenMetin(pencere), "tablo");
    // Shows that the write really failed and the table above does not come from a stored value.
    EXPECT_TRUE(meta.degerler.isEmpty());
}

namespace {

// Simgenin çizildiği renk: tam opak pikseli.
std::optional<QColor> simgeRengi(const GorunumDugmesi* d) {
    // The icon is rendered at the size the button uses. Pixels at the edges are partly transparent
    // through smoothing, so only a fully opaque one gives the true drawing colour. If there is
    // none, the result is empty and the caller's assertion stops the test.
    const QImage r = d->icon().pixmap(d->iconSize()).toImage();
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (r.pixelColor(x, y).alpha() == 255) return r.pixelColor(x, y);
    return std::nullopt;
}

// The device brightness is fixed to light, so the themes differ only through the preference text.
Tema listeTemasi(const char* json) {
    return lorbekTema(Tercihler::metin(QString::fromUtf8(json)), Parlaklik::acik);
}

}  // namespace

TEST(ListeGorunumu, GorunumDugmesininSimgesiHerTemadaZeminindenAyrilir) {
    // Tema, liste kurulmadan önce ya da sonra uygulanır ya da sonradan değişir; simge her
    // durumda temanın renginde ve zemine karşı en az 3:1 karşıtlıkta (metin dışı öğe eşiği).
    enum class Sira { temaOnce, temaSonra, temaDegisir };
    const std::pair<const char*, const char*> temalar[] = {
        {"koyu", R"({"theme":"dark"})"},
        {"yuksek-koyu", R"({"contrast":"high_dark"})"},
        {"yuksek-acik", R"({"contrast":"high_light"})"},
        {"acik", R"({"theme":"light"})"},
    };
    for (const auto& [ad, json] : temalar) {
        // Four themes in three orders make twelve cases. Each builds its own window, so no colour
        // can carry over from the case before.
        for (Sira sira : {Sira::temaOnce, Sira::temaSonra, Sira::temaDegisir}) {
            SCOPED_TRACE(std::string(ad) + " " + std::to_string(int(sira)));
            const Tema hedef = listeTemasi(json);
            QWidget kok;
            auto* l = new QVBoxLayout(&kok);
            if (sira == Sira::temaOnce) temaUygula(&kok, hedef);
            // The list is first built under the light theme and gets the target afterwards; an
            // icon coloured only once would keep the light theme's colour.
            if (sira == Sira::temaDegisir) temaUygula(&kok, listeTemasi(R"({"theme":"light"})"));
            SahteMeta meta;
            Kurulum k;
            l->addWidget(
                new ListeGorunumu(meta.oku(), meta.yaz(), QStringLiteral("kasa"), k.kurucu()));
            kok.resize(800, 400);
            kok.show();
            olaylar();
            if (sira != Sira::temaOnce) temaUygula(&kok, hedef);
            olaylar();
            auto* d = kok.findChild<GorunumDugmesi*>(QStringLiteral("gorunum-kasa"));
            ASSERT_NE(d, nullptr);
            const auto renk = simgeRengi(d);
            ASSERT_TRUE(renk.has_value());
            // The first check ties the icon to the theme's colour, the second checks that this
            // colour stands out from the theme's surface.
            EXPECT_EQ(renk->rgb(), hedef.sema.yuzeyVaryantUzeri.rgb());
            EXPECT_GE(karsitlik(*renk, hedef.sema.yuzey), 3.0);
        }
    }
}
