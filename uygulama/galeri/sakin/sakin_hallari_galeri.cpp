// Sakin ekranlarının ayrı hâlleri: yükleniyor, boş, önbelleksiz çevrimdışı, hata, hareketleri
// kapalı site, tek siteli sakin, yazılan bildirim tercihi, boş hesap seçimi.

#include "altyapi/koruma.h"
#include "galeri/galeri.h"
#include "galeri/sakin/sakin_galeri_ortami.h"
#include "sakin/sakin_duyurular_sekmesi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_hareketler_sekmesi.h"
#include "sakin/sakin_kabugu.h"
#include "sakin/sakin_kart.h"
#include "sakin/sakin_ozet_sekmesi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Kabuğun açık sekmesinin yüklemesi bitti mi.
bool sakinSekmesiYuklendi(SakinKabugu* k) {
    // Each tab type keeps its own loading flag, so the casts are tried in turn. A tab of another
    // type, such as the one behind kDahaCok, counts as loaded once it exists, and a null content
    // fails the casts and gives false.
    QWidget* i = k->icerik();
    if (auto* o = qobject_cast<SakinOzetSekmesi*>(i)) return !o->durum()->yukleniyor();
    if (auto* h = qobject_cast<SakinHareketlerSekmesi*>(i)) return !h->durum()->yukleniyor();
    if (auto* d = qobject_cast<SakinDuyurularSekmesi*>(i)) return !d->durum()->yukleniyor();
    return i != nullptr;
}

// Sekmeyi seçer ve yüklenmesini bekler.
bool sakinSekmesineGec(SakinGaleriOrtami& o, SakinKabugu* k, int sekme) {
    k->durum()->sekmeSec(sekme);
    // The result tells the caller whether the tab is ready, so that a picture can be skipped after
    // a failed wait.
    return o.sahne.bekle([&] { return sakinSekmesiYuklendi(k); }, QStringLiteral("sekme"));
}

// Kabuğu tazeler (sekme yeniden kurulur) ve yüklenmesini bekler.
bool sakinYenile(SakinGaleriOrtami& o, SakinKabugu* k) {
    // The counter is read before the refresh starts. Without it the old tab, still marked as
    // loaded, would satisfy the wait at once. If it reads 2 here, the wait ends only at 3 or more
    // with the new tab loaded.
    const int once = k->durum()->yenilemeSayisi();
    korumaliBaslat("galeri yenilemesi", k->durum()->yenile());
    return o.sahne.bekle(
        [&] { return k->durum()->yenilemeSayisi() > once && sakinSekmesiYuklendi(k); },
        QStringLiteral("yenileme"));
}

// Unit 7 is kept in this summary, so the pictured case is a resident with a home but without
// movements, not an empty account.
const char* kSakinHareketsizOzet = R"J({
  "balance": "0.00", "overdue": "0.00", "unread_announcements": 0, "son_hareketler": [],
  "upcoming": [], "units": [{"id": 7, "label": "A Blok · Daire 12", "open": "0.00"}]})J";

}  // namespace

// Kabuk: yüklenirken bekleme sayfası, tek siteli sakin (site seçicisi yok).
GALERI_SAHNESI(sakin_kabuk_hallari) {
    {
        SakinGaleriOrtami o(sahne);
        // The hold must be in place before the shell opens, because the shell's first load is what
        // should get stuck.
        o.tut(QStringLiteral("/me"));
        auto* k = o.kabukAc();
        o.bekleVeCek(QStringLiteral("yukleniyor"), [&] {
            return k->durum()->gorunum() == SakinKabuguDurumu::Gorunum::yukleniyor;
        });
        o.birak();
    }
    {
        SakinGaleriOrtami o(sahne);
        // The single site keeps id 4, so the sample summary and movements set in the constructor
        // still apply to it.
        o.uclar.setFirmalar(jsonu(R"J([{"id": 4, "slug": "caglayan-a",
            "name": "Çağlayan Sitesi A Blok", "features": {"movements": true}}])J"));
        auto* k = o.kabukAc();
        o.bekleVeCek(QStringLiteral("tek-site"),
                     [&] { return k->durum()->yuklendi() && sakinSekmesiYuklendi(k); });
    }
}

// Özet sekmesi: yükleniyor, hareket yok, hareketleri kapalı site, önbelleksiz çevrimdışı, hata.
GALERI_SAHNESI(sakin_ozet_hallari) {
    SakinGaleriOrtami o(sahne);
    // The pattern covers the summary of any site id, so the hold does not depend on which site the
    // shell picks first.
    o.tut(QStringLiteral("/firmalar/[0-9]+/ozet"));
    auto* k = o.kabukAc();
    o.bekleVeCek(QStringLiteral("yukleniyor"), [&] {
        auto* oz = qobject_cast<SakinOzetSekmesi*>(k->icerik());
        // The shell must have loaded while the tab has not. This separates the tab's loading state
        // from the shell's own waiting page, which the previous scene pictures.
        return k->durum()->yuklendi() && oz && oz->durum()->yukleniyor();
    });
    o.birak();
    // The new summary is set after the release and read through a refresh, since the released
    // request may have brought an empty object.
    o.uclar.setOzet(4, jsonu(kSakinHareketsizOzet));
    if (sakinYenile(o, k)) o.cek(QStringLiteral("hareket-yok"));

    // Hiç yüklenmemiş site, ağ yokken: önbellek yok, çevrimdışı metni.
    o.agiKes();
    // The network has to be down before the site is chosen. Otherwise the summary of site 9 would
    // load and the state without a cache could no longer be reached.
    k->durum()->firmaSec(9);
    o.bekleVeCek(QStringLiteral("cevrimdisi-onbelleksiz"), [&] { return sakinSekmesiYuklendi(k); });
    o.agiAc();
    // The site is still 9 and the network is back, so this refresh shows a site whose entry has no
    // movements feature.
    if (sakinYenile(o, k)) o.cek(QStringLiteral("hareketleri-kapali"));

    // Hizmet hata verir: aynı metin, gösterge yok.
    o.servis.herZaman(QStringLiteral("/api/v1/sakin/firmalar/[0-9]+/ozet"),
                      Yanit::hata(500, QStringLiteral("server_error"), QStringLiteral("Hata")));
    // The error rule is already set, so the load started by this site change meets the 500 reply.
    k->durum()->firmaSec(4);
    o.bekleVeCek(QStringLiteral("hata"), [&] { return sakinSekmesiYuklendi(k); });
}

// Hareketler sekmesi: yükleniyor, hareket yok, süzgece uyan yok, önbelleksiz çevrimdışı,
// hareketleri kapalı site.
GALERI_SAHNESI(sakin_hareketler_hallari) {
    SakinGaleriOrtami o(sahne);
    auto* k = o.kabukAc();
    // Lets the first load finish before the movements reply is held, so that the next wait
    // concerns the movements tab alone.
    o.sahne.bekle([&] { return k->durum()->yuklendi() && sakinSekmesiYuklendi(k); }, "özet");
    o.tut(QStringLiteral("/firmalar/[0-9]+/hareketler"));
    k->durum()->sekmeSec(SakinKabuguDurumu::kHareketler);
    o.bekleVeCek(QStringLiteral("yukleniyor"), [&] {
        auto* h = qobject_cast<SakinHareketlerSekmesi*>(k->icerik());
        return h && h->durum()->yukleniyor();
    });
    o.birak();
    o.uclar.setHareketler(4, SiraliJson::array());
    if (sakinYenile(o, k)) o.cek(QStringLiteral("hareket-yok"));
    // Yalnız borçlar: "Yalnız ödemeler" süzgecine uyan yok (satırlar yüklü, süzgeç hepsini
    // eler).
    o.uclar.setHareketler(4, jsonu(R"J([{"uuid": "h1", "type": "charge", "date": "2024-04-01",
        "title": "Nisan aidatı (ısınma dahil)", "amount": "1225.00", "open": "1225.00",
        "due_on": "2099-04-10", "unit_id": 7}])J"));
    if (sakinYenile(o, k)) {
        // The single loaded row is a charge, so the payments filter drops one row out of one. The
        // rows are already there and no loading flag would mark the change, so the wait looks for
        // the message on screen.
        k->durum()->hareketleriGoster(SakinHareketSuzgeci::odemeler);
        o.bekleVeCek(QStringLiteral("suzgece-uyan-yok"), [&] {
            return o.durumlar().contains(QStringLiteral("Bu süzgece uyan hareket yok."));
        });
        // The filter is removed so that it does not carry over into the states that follow.
        k->durum()->suzgeciKaldir();
    }
    o.agiKes();
    if (sakinYenile(o, k)) o.cek(QStringLiteral("cevrimdisi-onbelleksiz"));
    o.agiAc();
    // The network is restored before the change of site, as site 9 must load for its closed
    // movements to be shown. The tab is then selected explicitly, so the picture does not depend
    // on which tab the site change leaves open.
    k->durum()->firmaSec(9);
    if (sakinSekmesineGec(o, k, SakinKabuguDurumu::kHareketler))
        o.cek(QStringLiteral("hareketleri-kapali"));
}

// Duyurular: yükleniyor, duyuru yok, önbelleksiz çevrimdışı; duyuru sayfası yüklenirken ve
// açılamayınca.
GALERI_SAHNESI(sakin_duyurular_hallari) {
    SakinGaleriOrtami o(sahne);
    auto* k = o.kabukAc();
    o.sahne.bekle([&] { return k->durum()->yuklendi() && sakinSekmesiYuklendi(k); }, "özet");
    // A finished load does not yet mean the row is on screen, so the d1 row is awaited as well
    // before it is pressed. If either wait fails, the states of the announcement page are skipped.
    if (sakinSekmesineGec(o, k, SakinKabuguDurumu::kDuyurular) &&
        o.sahne.bekle([&] { return o.bul(QStringLiteral("sakin-duyuru-d1")) != nullptr; },
                      QStringLiteral("duyuru listesi"))) {
        // The pattern asks for something after duyurular/, so it holds a single announcement and
        // not the list.
        o.tut(QStringLiteral("/firmalar/[0-9]+/duyurular/.+"));
        o.bas(QStringLiteral("sakin-duyuru-d1"));
        o.bekleVeCek(QStringLiteral("duyuru-yukleniyor"),
                     [&] { return o.bul(QStringLiteral("sakin-duyuru-sayfasi")) != nullptr; });
        o.birak();
        o.gezgin->cik();
        // Pressing needs a visible row, so the scene waits for the list to return before it opens
        // the announcement again.
        o.sahne.bekle(
            [&] { return sakinSekmesiYuklendi(k) && o.bul(QStringLiteral("sakin-duyuru-d1")); },
            "liste");
        // Closing the connection makes the page fail without any reply. The rule is set on the
        // service itself, so the path is written in full, whereas tut adds the prefix.
        o.servis.herZaman(QStringLiteral("/api/v1/sakin/firmalar/[0-9]+/duyurular/.+"),
                          Yanit::baglantiKapat());
        o.bas(QStringLiteral("sakin-duyuru-d1"));
        o.bekleVeCek(QStringLiteral("duyuru-acilamadi"), [&] {
            auto* sayfa = o.bul(QStringLiteral("sakin-duyuru-sayfasi"));
            return sayfa && o.durumlar().contains(QStringLiteral("Duyuru açılamadı."));
        });
        o.gezgin->cik();
        // Removes the connection rule so that it cannot affect the list states below.
        o.servis.davranislariTemizle();
    }
    o.tut(QStringLiteral("/firmalar/[0-9]+/duyurular"));
    // sakinYenile cannot be used here because it waits for the load to end, which the held reply
    // prevents. The refresh is only started, and the wait looks for the loading state.
    korumaliBaslat("galeri yenilemesi", k->durum()->yenile());
    o.bekleVeCek(QStringLiteral("yukleniyor"), [&] {
        auto* d = qobject_cast<SakinDuyurularSekmesi*>(k->icerik());
        // The text is checked along with the flag, so the picture is not taken before the message
        // is shown.
        return d && d->durum()->yukleniyor() && o.durumlar().contains("Yükleniyor");
    });
    o.birak();
    o.uclar.setDuyurular(4, SiraliJson::array());
    if (sakinYenile(o, k)) o.cek(QStringLiteral("duyuru-yok"));
    o.agiKes();
    if (sakinYenile(o, k)) o.cek(QStringLiteral("cevrimdisi-onbelleksiz"));
}

// Belgeler sayfası: yükleniyor, belge yok, önbelleksiz çevrimdışı.
GALERI_SAHNESI(sakin_belgeler_hallari) {
    SakinGaleriOrtami o(sahne);
    // The shell opens directly on this tab, so the scene does not have to pass through the
    // summary.
    o.kabukAc(SakinKabuguDurumu::kDahaCok);
    o.sahne.bekle([&] { return o.bul(QStringLiteral("sakin-belgeler")) != nullptr; }, "daha çok");
    // One row of the table below: the picture's name, the step that brings the state about and the
    // condition that proves it. The functions refer to locals of the scene and are used only while
    // it runs.
    struct Hal {
        const char* ad;
        std::function<void()> hazirla;
        std::function<bool()> hazir;
    };
    auto belgeler = [&]() -> QWidget* { return o.bul(QStringLiteral("sakin-belgeler-sayfasi")); };
    // The order matters because the rows share one environment. The loop undoes the hold of the
    // first row, but the emptied document list and the cut network stay, so the offline row has to
    // come last.
    const Hal haller[] = {
        {"yukleniyor", [&] { o.tut(QStringLiteral("/firmalar/[0-9]+/belgeler")); },
         [&] { return belgeler() && o.durumlar().contains("Yükleniyor"); }},
        {"belge-yok", [&] { o.uclar.setBelgeler(4, SiraliJson::array()); },
         [&] { return belgeler() && o.durumlar().contains("Belge yok."); }},
        {"cevrimdisi-onbelleksiz", [&] { o.agiKes(); },
         [&] { return belgeler() && o.durumlar().contains(sakinCevrimdisiMetni()); }},
    };
    for (const Hal& h : haller) {
        h.hazirla();
        o.bas(QStringLiteral("sakin-belgeler"));
        o.bekleVeCek(QString::fromLatin1(h.ad), h.hazir);
        // Only the first state has a hold to end. The page is then left and pending events are
        // run, so the next turn finds the button visible and opens a new page.
        o.birak();
        o.gezgin->cik();
        o.sahne.olaylar();
    }
}

// Bildirim ayarları: açık, yazılırken (anahtar etkisiz).
GALERI_SAHNESI(sakin_bildirim_hallari) {
    SakinGaleriOrtami o(sahne);
    o.uclar.setAnlikBildirim(true);
    o.kabukAc(SakinKabuguDurumu::kDahaCok);
    o.sahne.bekle([&] { return o.bul(QStringLiteral("sakin-bildirimler")) != nullptr; }, "liste");
    // The session is refreshed and its preference awaited before the page opens, so the switch is
    // first drawn in the on state.
    korumaliBaslat("galeri tazelemesi", o.oturum->tazele());
    o.sahne.bekle([&] { return o.oturum->bildirimTercihi(); }, "tercih");
    o.bas(QStringLiteral("sakin-bildirimler"));
    o.bekleVeCek(QStringLiteral("acik"),
                 [&] { return o.bul(QStringLiteral("sakin-bildirim-anahtari")) != nullptr; });
    // The hold comes before the click, otherwise the write could finish before the disabled switch
    // is pictured.
    o.tut(QStringLiteral("/bildirim/tercih"));
    // The pointer is kept because the wait below reads the enabled state of this same switch.
    auto* anahtar = o.bul(QStringLiteral("sakin-bildirim-anahtari"));
    tikla(anahtar);
    o.bekleVeCek(QStringLiteral("yaziliyor"), [&] { return !anahtar->isEnabled(); });
    o.birak();
}

GALERI_SAHNESI(sakin_giris_hesapsiz) {
    // Birden çok sitede kayıtlı ama sunulan hesap listesi boş: yalnız açıklama ve "Vazgeç".
    SakinGaleriOrtami o(sahne);
    o.uclar.sakinEkle("sukru@ornek.com", {});
    o.uclar.kodVer("sukru@ornek.com", "123456");
    // The fixed 409 reply asks for an account choice but offers none, which brings the sign-in to
    // the hesapSec step with an empty list.
    o.servis.herZaman(QStringLiteral("/api/v1/sakin/giris"),
                      Yanit::json(jsonu(R"({"code": "choose_account", "accounts": []})"), 409));
    auto* giris = new SakinGirisEkrani(std::make_shared<SakinApiGirisi>(o.api),
                                       [](SakinGirisSonucu) -> QCoro::Task<> { co_return; });
    o.goster(giris);
    // The state is filled in directly instead of typing and requesting a code, so the scene starts
    // at the code step. The address and code must be set before giris is started, since it signs
    // in with them.
    giris->durum()->setEposta(QStringLiteral("sukru@ornek.com"));
    giris->durum()->gec(Adim::kod);
    giris->durum()->setKod(QStringLiteral("123456"));
    korumaliBaslat("galeri girişi", giris->durum()->giris());
    o.bekleVeCek(QStringLiteral("hesap-bos"),
                 [&] { return giris->durum()->adim() == Adim::hesapSec; });
}
