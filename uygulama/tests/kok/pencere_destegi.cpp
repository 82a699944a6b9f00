/*
 * Builds an application window for tests from prepared data and then drives it. The constructor
 * seeds the pairing record, company service, sync page and PIN, opens the app, passes the lock and
 * waits for the shell to reach its full form. After that, navigation and resizing each finish by
 * pumping events, so a test sees a settled window. The free function at the end takes another
 * path: it assembles a desktop shell around a session the caller owns, with a blank widget in
 * place of the web view.
 */
#include "pencere_destegi.h"

#include <QCoreApplication>

#include "ekranlar/giris/kilit_kapisi.h"
#include "ekranlar/isletme/kabuk.h"
#include "kok/gercek_kurucular.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/sakin_web_kaynagi.h"
#include "sakin/sakin_kabugu.h"
#include "veri/veritabani.h"

namespace lorbek::test {

// The suffix is not padded, so length varies with the index: 0 gives 8690001 and 9 gives 86900010.
QString PencereOrtami::barkod(int i) {
    return QStringLiteral("869000") + QString::number(i + 1);
}

SiraliJson PencereOrtami::dukkanVerisi() {
    // Ten names need kUrunSayisi to be at least 10. A larger value would leave null pointers at
    // the end, which the loop below would pass on as names.
    const char* adlar[kUrunSayisi] = {"Çay",
                                      "Domates",
                                      "Beyaz peynir (tam yağlı, 500 g, teneke kutuda)",
                                      "Süt 1 lt",
                                      "Ekmek",
                                      "Zeytinyağı (sızma, soğuk sıkım, cam şişe 1 litre)",
                                      "Kaşar peyniri 250 g",
                                      "Yumurta 10'lu",
                                      "Tulum peyniri",
                                      "Pirinç (baldo, 2,5 kg)"};
    SiraliJson urunler = SiraliJson::array();
    for (int i = 0; i < kUrunSayisi; ++i) {
        // Index, id, barcode and price move together: index 2 becomes id 3, barcode 8690003, price
        // "12.50". Prices are strings, so no floating-point rounding enters the data.
        urunler.push_back({{"id", i + 1},
                           {"name", adlar[i]},
                           {"barcode", barkod(i).toStdString()},
                           {"unit", "adet"},
                           {"vat_rate", "0.01"},
                           {"sale_price_includes_vat", true},
                           {"sale_price", std::to_string(10 + i) + ".50"}});
    }
    return {{"items", urunler},
            {"contacts",
             {{{"id", 1}, {"name", "Ahmet Usta"}, {"balance", "1250.00"}},
              {{"id", 2}, {"name", "Zeynep Kaya"}}}},
            {"accounts",
             {{{"id", 1}, {"name", "Merkez kasa"}, {"type", "cash"}, {"currency_code", "TRY"}},
              {{"id", 2}, {"name", "Ziraat Bankası"}, {"type", "bank"}, {"currency_code", "TRY"}},
              {{"id", 3}, {"name", "Kart POS"}, {"type", "pos"}, {"currency_code", "TRY"}}}},
            {"categories", {{{"id", 10}, {"name", "Kira"}}, {{"id", 11}, {"name", "Elektrik"}}}},
            {"pos", {{"enabled", false}, {"multi_unit", false}, {"price_lists", false}}}};
}

PencereOrtami::PencereOrtami(Ayar a) : ayar(std::move(a)) {
    gercekKabuk = true;
    web = ayar.masaustu;
    tema = ayar.tema;
    boy = ayar.pencere;
    // Eşlenmiş hesap: cihaz kaydı şirketin adıyla, hizmet aynı şirketi ve görüntüsünü verir.
    const FirmaUclari::Firma f{kSirket, ayar.ad, QStringLiteral("sirket-7"), ayar.paket};
    SiraliJson ek = SiraliJson::object();
    ek["firmalar"] = SiraliJson::array({f.json()});
    eslenmisKayit({kSirket}, kSirket, ek);
    firmalar.setFirmalar({f});
    SiraliJson veri = ayar.veri;
    // Replaces any company in the supplied data, so the synced id matches the paired one. This
    // edits a copy; ayar.veri keeps its content.
    veri["company"] = {
        {"id", kSirket}, {"name", ayar.ad.toStdString()}, {"edition", ayar.paket.toStdString()}};
    // Zero or a negative scale leaves the accessibility entry as the supplied data has it.
    if (ayar.yaziOlcegi > 0) veri["accessibility"] = {{"font_scale", ayar.yaziOlcegi}};
    esitleme.setSayfalar({SiraliJson{{"data", veri}}});
    pinKur();

    uygulamayiAc();
    // Kilit kapısının ardında açılır (cihaz PIN'li); kasiyer PIN'ini yazmış gibi açılır.
    if (uyg->kapi()) uyg->kapi()->durum()->ac();
    // Two end states count: a desktop shell without a native screen yet, or a full Kabuk. In the
    // first case the full Kabuk is awaited only after the switch to the application view below.
    olunca([this] {
        if (masaustu() && !masaustu()->yerliEkran()) return true;
        auto* k = uyg->findChild<Kabuk*>();
        return k && k->bicim() == KabukBicimi::tam;
    });
    if (MasaustuKabugu* m = masaustu()) {
        m->durum()->gec(MasaustuGorunumu::uygulama);
        olunca([this] {
            auto* k = uyg->findChild<Kabuk*>();
            return k && k->bicim() == KabukBicimi::tam;
        });
    }
    if (ayar.asistan) {
        d().kurulum->firmaVeritabani()->metaYaz(QStringLiteral("ses_asistani"), "1");
        // The flag is written after the shell was built, so its state has to announce the change.
        if (Kabuk* k = kabuk()) k->durum()->bildir();
    }
    olaylar();
}

Kabuk* PencereOrtami::kabuk() const {
    auto* k = uyg ? uyg->findChild<Kabuk*>() : nullptr;
    // A shell in another form is reported as null, so callers skip it as if none existed.
    return k && k->bicim() == KabukBicimi::tam ? k : nullptr;
}

MasaustuKabugu* PencereOrtami::masaustu() const {
    return uyg ? uyg->findChild<MasaustuKabugu*>() : nullptr;
}

// Without a full shell the target is dropped and only events are pumped.
void PencereOrtami::git(const QString& hedef) {
    if (Kabuk* k = kabuk()) {
        k->durum()->git(hedef);
        k->yenileSimdi();
    }
    olaylar();
}

void PencereOrtami::boyut(QSize b) {
    uyg->resize(b);
    olaylar();
}

void PencereOrtami::olaylar() {
    // Handling one event can post another, hence several rounds. Deferred deletions are sent
    // explicitly because processEvents alone does not carry them out here.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looked up only after the first rounds, since those may delete or replace shells. The second
    // loop delivers what the redraws post.
    if (Kabuk* k = kabuk()) k->yenileSimdi();
    if (MasaustuKabugu* m = masaustu()) m->simdiCiz();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

MasaustuKabugu* sakinPenceresi(SakinOturumu* oturum, std::shared_ptr<SakinKokBaglantisi> kok,
                               UrlAcici acici, SakinKabugu** kabuk) {
    // Oturumun sahibi çağırandır: paylaşım onu silmez.
    const std::shared_ptr<SakinOturumu> paylasim(oturum, [](SakinOturumu*) {});
    KokKurucular::Masaustu m;
    m.anahtar = QStringLiteral("masaustu-sakin-0");
    m.kaynak = std::make_shared<SakinWebKaynagi>(paylasim);
    // The blank widget ignores the event callbacks and the ready callback, so no page loading is
    // ever reported from it.
    m.gorunum = [](const QString&, WebGorunumOlaylari, InAppWebGorunumu::Hazir, bool) -> QWidget* {
        return new QWidget;
    };
    m.oturum = paylasim;
    // Captures the raw session and output pointers, so both must stay valid until this has run.
    // *kabuk is written only at that point; the caller should set it to null beforehand.
    m.yerli = [oturum, kok, kabuk](UrlAcici a) -> QWidget* {
        auto* k = new SakinKabugu(oturum, std::move(a), kok, 0);
        if (kabuk) *kabuk = k;
        return k;
    };
    m.urlAc = std::move(acici);
    // Yields null if the factory returns a widget of another type.
    return qobject_cast<MasaustuKabugu*>(gercekKurucular().masaustu(std::move(m)));
}

}  // namespace lorbek::test
