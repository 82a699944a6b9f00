// Sakin portalının ekranları, her hâliyle: kabuk ve sekmeleri (özet, hareketler, duyurular,
// daha çok), sayfalar (duyuru, belgeler, bildirimler), site seçici ve çıkış diyaloğu, çevrimdışı
// bant; giriş adımları, site bekleme ve kapanmış oturum. Türkçe verilerle, sahte hizmete gerçek
// HTTP ile konuşan gerçek oturum üzerinde.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "altyapi/koruma.h"
#include "galeri/galeri.h"
#include "galeri/sakin/sakin_galeri_ortami.h"
#include "sakin/sakin_duyurular_sekmesi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_hareketler_sekmesi.h"
#include "sakin/sakin_kabugu.h"
#include "sakin/sakin_kart.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"

using namespace lorbek;
using namespace lorbek::test;

// One shell is walked through its tabs, pages and dialogs in a fixed order. The network is cut
// near the end because nothing in this scene turns it back on, and the earlier states need
// replies.
GALERI_SAHNESI(sakin_kabugu) {
    SakinGaleriOrtami o(sahne);
    auto* kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
    o.goster(kabuk);
    // Three things must hold: the summary tab is the current content, its load has ended, and the
    // unread count is above zero. Checking the load alone could take the picture before the count
    // has arrived.
    auto ozetYuklendi = [&] {
        auto* ozet = qobject_cast<SakinOzetSekmesi*>(kabuk->icerik());
        return ozet && !ozet->durum()->yukleniyor() && kabuk->durum()->okunmamis() > 0;
    };
    o.bekleVeCek(QStringLiteral("ozet"), ozetYuklendi);

    // The movements tab is pictured twice, first opened through the overdue filter and then
    // through plain tab selection. Both waits ask for a non-empty list too, so a load that ends
    // without rows gives no picture.
    kabuk->durum()->hareketleriGoster(SakinHareketSuzgeci::vadesiGecenler);
    o.bekleVeCek(QStringLiteral("hareketler-suzgecli"), [&] {
        auto* h = qobject_cast<SakinHareketlerSekmesi*>(kabuk->icerik());
        return h && !h->durum()->yukleniyor() && !h->durum()->hareketler().isEmpty();
    });
    kabuk->durum()->sekmeSec(SakinKabuguDurumu::kHareketler);
    o.bekleVeCek(QStringLiteral("hareketler"), [&] {
        auto* h = qobject_cast<SakinHareketlerSekmesi*>(kabuk->icerik());
        return h && !h->durum()->yukleniyor() && !h->durum()->hareketler().isEmpty();
    });

    kabuk->durum()->sekmeSec(SakinKabuguDurumu::kDuyurular);
    o.bekleVeCek(QStringLiteral("duyurular"), [&] {
        auto* d = qobject_cast<SakinDuyurularSekmesi*>(kabuk->icerik());
        return d && !d->durum()->yukleniyor();
    });
    // The suffix d1 is the uuid of the first announcement in the sample data, so changing that
    // uuid breaks this press.
    o.bas(QStringLiteral("sakin-duyuru-d1"));
    o.bekleVeCek(QStringLiteral("duyuru"),
                 [&] { return o.bul(QStringLiteral("sakin-duyuru-metni")) != nullptr; });
    // Leaves the opened page so that the shell is in view again. The later presses look for
    // visible controls, and bas reports an error when it finds none.
    o.gezgin->cik();

    kabuk->durum()->sekmeSec(SakinKabuguDurumu::kDahaCok);
    o.bekleVeCek(QStringLiteral("daha-cok"), [&] { return o.bul(QStringLiteral("sakin-cikis")); });
    o.bas(QStringLiteral("sakin-belgeler"));
    // The page widget exists before its rows do, so the condition also counts rows. The 3 matches
    // b1, b2 and b3 in kSakinGaleriBelgeleri and must follow that list if it grows.
    o.bekleVeCek(QStringLiteral("belgeler"), [&] {
        return o.bul(QStringLiteral("sakin-belgeler-sayfasi")) &&
               o.gorunenler<SakinListeSatiri>().size() == 3;
    });
    o.gezgin->cik();
    o.bas(QStringLiteral("sakin-bildirimler"));
    o.bekleVeCek(QStringLiteral("bildirimler"),
                 [&] { return o.bul(QStringLiteral("sakin-bildirim-anahtari")); });
    o.gezgin->cik();

    o.bas(QStringLiteral("sakin-site-secici"));
    // The 9 is the id of the second site in kSakinGaleriFirmalari.
    o.bekleVeCek(QStringLiteral("site-secici"),
                 [&] { return o.bul(QStringLiteral("sakin-site-9")); });
    o.gezgin->cik();
    o.bas(QStringLiteral("sakin-cikis"));
    o.bekleVeCek(QStringLiteral("cikis"),
                 [&] { return o.bul(QStringLiteral("sakin-cikis-onay")); });
    o.gezgin->cik();

    o.agiKes();
    kabuk->durum()->sekmeSec(SakinKabuguDurumu::kOzet);
    // The refresh is started without being awaited, and the wait below observes its effect. The
    // network is already down here, and the condition needs both the offline band and a summary
    // tab that has finished loading.
    korumaliBaslat("galeri yenilemesi", kabuk->durum()->yenile());
    o.bekleVeCek(QStringLiteral("cevrimdisi"),
                 [&] { return o.bul(QStringLiteral("sakin-cevrimdisi")) && ozetYuklendi(); });
}

GALERI_SAHNESI(sakin_giris) {
    SakinGaleriOrtami o(sahne);
    // Two sites are registered under one address so that a correct code leads to the account
    // choice instead of straight in. Both entries point at the same fake service.
    o.uclar.sakinEkle("sukru@ornek.com",
                      {{"caglayan", "Çağlayan Sitesi Yönetimi", o.servis.adres()},
                       {"igdir", "İğdır Konutları", o.servis.adres()}});
    o.uclar.kodVer("sukru@ornek.com", "123456");
    auto* giris = new SakinGirisEkrani(
        std::make_shared<SakinApiGirisi>(o.api),
        [](SakinGirisSonucu) -> QCoro::Task<> { co_return; }, [] {});
    o.goster(giris);
    o.cek(QStringLiteral("eposta"));
    auto* eposta = o.bul<QLineEdit>(QStringLiteral("sakin-eposta"));
    // The address has no dot after the @ sign. The picture follows the press without a wait, so
    // the message must appear from a local check.
    eposta->setText(QStringLiteral("sukru@ornek"));
    o.bas(QStringLiteral("sakin-kod-gonder"));
    o.cek(QStringLiteral("eposta-hatali"));
    eposta->setText(QStringLiteral("sukru@ornek.com"));
    o.bas(QStringLiteral("sakin-kod-gonder"));
    o.bekleVeCek(QStringLiteral("kod"), [&] { return giris->durum()->adim() == Adim::kod; });
    // 111111 differs from the registered 123456, so this attempt has to end with an error in the
    // state and the busy flag cleared.
    o.bul<QLineEdit>(QStringLiteral("sakin-kod"))->setText(QStringLiteral("111111"));
    o.bas(QStringLiteral("sakin-giris-yap"));
    // Yanlış kod: ileti satırı büyük yazıda da görünür yere kaydırılır.
    o.bekleVeCek(QStringLiteral("kod-hatali"),
                 [&] { return !giris->durum()->mesgul() && giris->durum()->hata().has_value(); });
    o.bul<QLineEdit>(QStringLiteral("sakin-kod"))->setText(QStringLiteral("123456"));
    // Girişin yanıtı beklenirken düğmeler etkisiz, gösterge döner. Bekletilen istek bırakılınca
    // (hizmete ulaşma anına göre) ya boş bir yanıt alır (giriş olmaz, yeniden denenir) ya da
    // asıl yanıtı: ikisinde de hesap seçimine geçilir.
    o.tut(QStringLiteral("/giris"));
    // The hold on the reply is set before the press. In the opposite order the answer could arrive
    // before the busy state is pictured.
    o.bas(QStringLiteral("sakin-giris-yap"));
    o.bekleVeCek(QStringLiteral("mesgul"), [&] { return giris->durum()->mesgul(); });
    o.birak();
    o.sahne.bekle([&] { return !giris->durum()->mesgul(); }, QStringLiteral("giriş yanıtı"));
    // By now birak has removed the hold, so a second press gets the ordinary reply. When the step
    // is already hesapSec, pressing again would be wrong and is skipped.
    if (giris->durum()->adim() != Adim::hesapSec) o.bas(QStringLiteral("sakin-giris-yap"));
    o.bekleVeCek(QStringLiteral("hesap"), [&] { return giris->durum()->adim() == Adim::hesapSec; });
}

GALERI_SAHNESI(sakin_site_yok) {
    SakinGaleriOrtami o(sahne);
    // The empty site list is set before the shell exists, so its first load already finds no site.
    o.uclar.setFirmalar(SiraliJson::array());
    auto* kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
    o.goster(kabuk);
    o.bekleVeCek(QStringLiteral("site-yok"), [&] { return kabuk->durum()->yuklendi(); });
}

GALERI_SAHNESI(sakin_kapandi) {
    // Both refusal codes lead to a widget of the same name, so the wait is shared and only the
    // picture name depends on the code. Each turn builds a fresh environment because the token of
    // the previous one has been cancelled.
    for (const char* kod : {"resident_revoked", "unauthenticated"}) {
        SakinGaleriOrtami o(sahne);
        o.uclar.belirteciIptalEt(o.belirtec, QString::fromLatin1(kod));
        auto* kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
        o.goster(kabuk);
        o.bekleVeCek(QString::fromLatin1(kod) == QLatin1String("resident_revoked")
                         ? QStringLiteral("erisim-kapatildi")
                         : QStringLiteral("oturum-kapandi"),
                     [&] { return o.bul(QStringLiteral("sakin-oturum-kapandi")) != nullptr; });
    }
}
