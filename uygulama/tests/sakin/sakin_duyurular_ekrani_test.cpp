// Sakin duyuruları: liste, duyuru sayfası ve sayfa kapanınca yeniden yükleme; gerçek oturum ve
// sahte hizmetle.

#include <gtest/gtest.h>

#include <QToolButton>

#include "sakin/sakin_duyuru_sayfasi.h"
#include "sakin/sakin_duyurular_sekmesi.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Each record covers a different case: d1 is complete, d2 is read and has empty texts, d3 has no
// date or body and carries read as a string instead of a boolean.
const char* kDuyurular = R"([
  {"uuid": "d1", "title": "Su kesintisi", "published_at": "2024-04-02T09:00:00Z", "pinned": true,
   "read": false, "excerpt": "Salı 10-14 arası", "body": "Salı günü 10.00-14.00 arası su kesilecek."},
  {"uuid": "d2", "title": "Genel kurul", "published_at": "2024-03-20T09:00:00Z", "read": true,
   "excerpt": "", "body": ""},
  {"uuid": "d3", "title": "Asansör bakımı", "pinned": true, "read": "true", "excerpt": "Perşembe"}
])";

// Adds the announcements tab to the shared environment. kapanan counts the calls the tab makes
// when an announcement page closes.
struct DuyuruOrtami : SakinEkranOrtami {
    SakinDuyurularSekmesi* sekme = nullptr;
    int kapanan = 0;

    void ac() {
        sekme = new SakinDuyurularSekmesi(oturum.get(), ornekFirma(), [this] { ++kapanan; });
        goster(sekme);
        yuklenince();
    }
    // Watches only the tab's own loading state. After a pull, tests wait for the list's
    // yenileniyor separately before calling this.
    void yuklenince() {
        bekle([this] { return !sekme->durum()->yukleniyor(); });
        olaylar();
    }
    // Rows are found by object name, the prefix plus the uuid, for example sakin-duyuru-d1. The
    // result is null when no such row is visible.
    SakinListeSatiri* satir(const char* uuid) const {
        return bul<SakinListeSatiri>(QStringLiteral("sakin-duyuru-") + QString::fromLatin1(uuid));
    }
    SakinDuyuruSayfasi* sayfa() const { return bul<SakinDuyuruSayfasi>("sakin-duyuru-sayfasi"); }
    void sayfaYuklenince() {
        // The page may not exist yet when the wait starts, hence the null check. Success and
        // failure both end the wait, so the same helper serves the page that can't be loaded.
        bekle([this] {
            auto* s = sayfa();
            return s && (s->durum()->yuklenen() || s->durum()->basarisiz());
        });
        olaylar();
    }
};

}  // namespace

TEST(SakinDuyurularSekmesi, ListeninSatirlari) {
    DuyuruOrtami o;
    o.uclar.setDuyurular(4, jsonu(kDuyurular));
    o.ac();
    struct Satir {
        const char* uuid;
        QString alt;
        bool kalin;
    };
    // Parts of the subtitle are pinned mark, date and excerpt. An empty excerpt is dropped, as in
    // d2, while a missing date keeps its place as "—", as in d3.
    const Satir satirlar[] = {
        {"d1", "Sabitlenmiş · 02.04.2024 · Salı 10-14 arası", true},
        {"d2", "20.03.2024", false},
        {"d3", "Sabitlenmiş · — · Perşembe", true},  // "read" metin: okunmamış sayılır
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.uuid);
        auto* satir = o.satir(s.uuid);
        ASSERT_NE(satir, nullptr);
        EXPECT_EQ(satir->ayar().altBaslik, s.alt);
        EXPECT_EQ(satir->ayar().kalinBaslik, s.kalin);
        EXPECT_EQ(erisimRolu(satir), QAccessible::Button);
        // Zero children means a screen reader meets the row as one item. A missing accessibility
        // node would give -1 and fail too.
        EXPECT_EQ(erisimCocukSayisi(satir), 0);
    }
    EXPECT_EQ(erisimAdi(o.satir("d1")), "Okunmadı, Sabitlenmiş, Su kesintisi, 02.04.2024");
    // Sıra hizmetin sırası.
    EXPECT_LT(o.satir("d1")->y(), o.satir("d2")->y());
    // d3 is pinned and still stands below the unpinned d2, so pinning must not reorder the list.
    EXPECT_LT(o.satir("d2")->y(), o.satir("d3")->y());
}

TEST(SakinDuyurularSekmesi, SayfaAcilirKapanincaHaberVerilirListeYenilenir) {
    struct Durum {
        const char* uuid;
        QString metin;  // boş: açılamadı
    };
    // d1 shows its body and d3 falls back to its excerpt. d2 takes the failure branch below, where
    // no text label may exist.
    const Durum durumlar[] = {
        {"d1", "Salı günü 10.00-14.00 arası su kesilecek."},
        {"d3", "Perşembe"},  // gövdesiz: özet
        {"d2", "Genel kurul"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.uuid);
        DuyuruOrtami o;
        o.uclar.setDuyurular(4, jsonu(kDuyurular));
        o.ac();
        // Set after the list has loaded, so only the page of d2 fails. Its title can still be
        // shown, because it is already known from the list.
        if (QString::fromLatin1(d.uuid) == "d2") {
            o.servis.herZaman("/api/v1/sakin/firmalar/4/duyurular/d2",
                              Yanit::hata(404, "not_found", "Yok."));
        }
        // Taken before the page opens, so the reload on closing can be measured as exactly one
        // more request.
        const int listeIstegi = o.istekSayisi("/firmalar/4/duyurular");
        o.satir(d.uuid)->setFocus();
        // Opens the row from the keyboard, which is why the focus is set first.
        tus(o.satir(d.uuid), Qt::Key_Return);
        o.sayfaYuklenince();
        auto* sayfa = o.sayfa();
        ASSERT_NE(sayfa, nullptr);
        auto* metin = o.bul<QLabel>(QStringLiteral("sakin-duyuru-metni"));
        if (QString::fromLatin1(d.uuid) == "d2") {
            EXPECT_EQ(metin, nullptr);
            EXPECT_EQ(o.durumlar(), QStringList{"Duyuru açılamadı."});
            EXPECT_EQ(sayfa->cubuk()->baslikEtiketi()->text(), "Genel kurul");
        } else {
            ASSERT_NE(metin, nullptr);
            EXPECT_EQ(metin->text(), d.metin);
            // The text must be selectable with the keyboard as well as readable.
            EXPECT_TRUE(metin->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        }
        // The callback belongs to closing, so an open page, loaded or failed, must not have
        // triggered it.
        EXPECT_EQ(o.kapanan, 0);
        // Geri: düğmeyle ya da Escape ile.
        if (QString::fromLatin1(d.uuid) == "d1") {
            tikla(o.bul<QToolButton>(QStringLiteral("sakin-geri")));
        } else {
            tus(sayfa, Qt::Key_Escape);
        }
        // The order of waits matters: first the callback, then the new list request, then the end
        // of loading. Calling yuklenince straight away could pass on the old, already loaded list.
        ASSERT_TRUE(o.bekle([&] { return o.kapanan == 1; }));
        ASSERT_TRUE(
            o.bekle([&] { return o.istekSayisi("/firmalar/4/duyurular") == listeIstegi + 1; }));
        o.yuklenince();
        EXPECT_EQ(o.sayfa(), nullptr);
        EXPECT_NE(o.satir("d1"), nullptr);
    }
}

TEST(SakinDuyurularSekmesi, CevrimdisiBosVeYenileme) {
    DuyuruOrtami o;
    // The network is cut before the tab is first shown, so there is no earlier list to keep and
    // the offline text appears.
    o.agiKes();
    o.ac();
    EXPECT_EQ(o.durumlar(), QStringList{sakinCevrimdisiMetni()});

    // Boş liste; çekerken gösterge olmadan "Yükleniyor".
    o.agiAc();
    // The service has been given no announcements yet, so this refresh succeeds with an empty
    // list.
    o.sekme->liste()->yenile();
    o.bekle([&] { return !o.sekme->liste()->yenileniyor(); });
    o.yuklenince();
    EXPECT_EQ(o.durumlar(), QStringList{"Duyuru yok."});
    o.servis.birKez("/api/v1/sakin/firmalar/4/duyurular",
                    Yanit::json({{"data", jsonu(kDuyurular)}}).bekletilsin());
    // Counted before the pull, so the wait below ends when this very request has reached the
    // service and its reply is being held.
    const int istek = o.istekSayisi("/firmalar/4/duyurular");
    o.sekme->liste()->yenile();
    ASSERT_TRUE(o.bekle([&] { return o.istekSayisi("/firmalar/4/duyurular") == istek + 1; }));
    olaylar();
    EXPECT_EQ(o.durumlar(), QStringList{"Yükleniyor"});
    // Index 0 is valid because durumlar has just shown exactly one visible status row.
    EXPECT_FALSE(o.gorunenler<SakinDurumSatiri>()[0]->mesgul());
    o.servis.serbestBirak();
    o.yuklenince();
    EXPECT_NE(o.satir("d1"), nullptr);

    // Yüklenmiş liste başarısız yenilemede kalır.
    o.agiKes();
    o.sekme->liste()->yenile();
    o.bekle([&] { return !o.sekme->liste()->yenileniyor(); });
    o.yuklenince();
    EXPECT_NE(o.satir("d1"), nullptr);
    // No status row may appear next to the kept list, not even the offline text. The documents
    // page behaves differently and replaces its rows with that text.
    EXPECT_TRUE(o.durumlar().isEmpty());
}
