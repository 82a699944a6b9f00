// Defter ekranlarının galerisi: kayıtlar (kartlar, ret sekmesi, tablo, satırın alt sayfası,
// iptal diyaloğu), günlük kasa (kartlar ve tablo, hesapsız, okuma hatası), özet (işletme,
// apartman, kişisel, okuma hatası) ve listeler (cariler, ürünler, okuma hatası). Gerçek şirket
// veritabanı ve sahte hizmetle.

#include <sqlite3.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>

#include "../../tests/ekranlar/defter/defter_destegi.h"
#include "altyapi/koruma.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/defter/gunluk_kasa_ekrani.h"
#include "ekranlar/defter/kayit_karti.h"
#include "ekranlar/defter/kayitlar_ekrani.h"
#include "ekranlar/defter/listeler_ekrani.h"
#include "ekranlar/defter/ozet_ekrani.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "esitleme_uclari.h"
#include "galeri/galeri.h"
#include "gorev_bekle.h"
#include "veri/baglanti.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// One instant for account balances and for the snapshot time, so the two agree in the scenes that
// write both.
const QString kDefterSaat = QStringLiteral("2024-05-01T08:40:00Z");

// Passes the scene's window size to the environment, which has its own navigator; the package
// decides which kind of business the screens show.
DefterOrtami::Ayar defterAyari(galeri::Sahne& sahne, const char* paket = "ticari") {
    DefterOrtami::Ayar a;
    a.paket = QString::fromLatin1(paket);
    a.pencere = sahne.pencere();
    return a;
}

// The ledger scenes draw in the environment's navigator and not in the scene's own window, so
// theme and size have to be carried over by hand before a screen is built.
void defterTemasi(galeri::Sahne& sahne, DefterOrtami& o) {
    temaUygula(o.gezgin(), sahne.tema());
    o.gezgin()->resize(sahne.pencere());
}

// Okuyup kurar; arka okuma bitip sayfası kurulana dek bekler.
void defterKur(DefterOrtami& o, DefterTabani* ekran) {
    ekran->simdiKur();
    // The first build may show a screen whose background read is still running; the events are
    // drained after that read, so its result is on the page.
    gorevBekle(ekran->sessizlik());
    o.olaylar();
}

// Ekranın sonraki okumaları diskten okuyamaz (G/Ç hatası): hata hâli.
void okumaBozuk(DefterOrtami& o, DefterTabani* ekran) {
    // The throw stands in a coroutine: the co_return after it is not reached, but it makes the
    // lambda one, so the error travels through the returned task to whoever awaits it. The runner
    // stays replaced afterwards, so a scene does this as its last step for that screen.
    ekran->setCalistirici([](std::function<void()>) -> QCoro::Task<> {
        throw SqliteHatasi(SQLITE_IOERR, QStringLiteral("disk I/O error"));
        co_return;
    });
    defterKur(o, ekran);
}

// Kaydırılan sayfanın içeriği (tam çekim için).
QWidget* defterIcerigi(QWidget* ekran, const QString& anahtar) {
    // Gives null when no scroll area has this name; the captures that want just the window pass
    // the same null.
    auto* k = ekran->findChild<QScrollArea*>(anahtar);
    return k ? k->widget() : nullptr;
}

// Builds the navigation from a fixed table and keeps the table's order, whatever the order in
// hedefler. An id that is not in the table adds no entry to the list.
void defterKabugu(DefterOrtami& o, const QSet<QString>& hedefler, GezinmeIstegi* istek = nullptr) {
    QList<KabukHedefi> liste;
    const std::pair<const char*, const char*> tum[] = {{"ozet", "Özet"},
                                                       {"satis", "Satış"},
                                                       {"kayitlar", "Kayıtlar"},
                                                       {"kasa", "Günlük kasa"},
                                                       {"listeler", "Listeler"}};
    for (const auto& [id, etiket] : tum) {
        if (!hedefler.contains(QString::fromUtf8(id))) continue;
        KabukHedefi h;
        h.id = QString::fromUtf8(id);
        h.etiket = QString::fromUtf8(etiket);
        liste << h;
    }
    new KabukGezinmesi({hedefler,
                        [](const QString&, std::optional<QString>) {},
                        istek,
                        liste,
                        {WebBaglantisi{QStringLiteral("raporlar"), QStringLiteral("Raporlar"),
                                       QStringLiteral("raporlar")}},
                        {},
                        2},
                       o.kabuk());
}

}  // namespace

// Produces one record for each tab: an accepted sale, a rejected collection and a pending opening
// balance. It then walks the tabs, switches to the table and opens the row's sheet and the cancel
// dialog.
GALERI_SAHNESI(defter_kayitlar) {
    DefterOrtami o(defterAyari(sahne));
    defterTemasi(sahne, o);
    o.hesapEkle(1, QStringLiteral("Merkez kasa"), "cash", QStringLiteral("1250.00"));
    o.cariEkle(9, QStringLiteral("Şükrü Çağlayan İnşaat"));
    int sira = 0;
    // The lambda counts in its own copy of sira, which is why it is mutable; the outer variable
    // stays 0. The first decision (the sale) returns nullopt and is left to the default, the
    // second (the collection) is rejected, later ones go to the default again.
    o.esitleme().setKararVerici(
        [sira](const SiraliJson&) mutable -> std::optional<EsitlemeUclari::Karar> {
            ++sira;
            if (sira == 2)
                return EsitlemeUclari::Karar::reddet(QStringLiteral("dependency"), QString());
            return std::nullopt;
        });
    o.satisYaz(QStringLiteral("1250.50"));
    // Each record is synchronised before the next is written, so the decision counter meets them
    // in a known order.
    o.islerBitsin();
    o.tahsilatYaz(9, QStringLiteral("18650.00"));
    o.islerBitsin();
    // From here nothing reaches the service, so the opening balance written next stays pending.
    o.cevrimdisiOl();
    o.devirYaz(1, QStringLiteral("1250.00"));
    // The view choice is stored before the screen is created, so the first capture shows cards
    // whatever the default would be for this width.
    o.meta(QStringLiteral("liste_gorunumu.kayitlar"), QStringLiteral("kart"));

    auto* ekran = new KayitlarEkrani(o.saat());
    o.goster(ekran);
    ekran->simdiKur();
    sahne.cek(QStringLiteral("bekleyen"), o.gezgin(),
              defterIcerigi(ekran, QStringLiteral("ekran-kayitlar")));
    ekran->sekme(KayitDurumu::ret)->click();
    // The tab's content has to be built before the message is set; the second build below then
    // draws the message into it.
    ekran->simdiKur();
    ekran->durum()->mesaj = QStringLiteral("Gönderilemedi; bağlantı gelince yeniden denenecek.");
    ekran->durum()->mesajHata = true;
    ekran->simdiKur();
    sahne.cek(QStringLiteral("reddedilen"), o.gezgin(),
              defterIcerigi(ekran, QStringLiteral("ekran-kayitlar")));
    ekran->sekme(KayitDurumu::kabul)->click();
    // Toggles from the stored card view to the table. The row lookup further down depends on this,
    // since it searches inside tablo().
    ekran->gorunum()->degistir();
    ekran->simdiKur();
    sahne.cek(QStringLiteral("tablo"), o.gezgin(), nullptr);

    if (!ekran->kayitlar().empty()) {
        // Satırın alt sayfası: yeniden yazdırma yok (yazıcı yok), iptal var.
        auto* satir =
            ekran->tablo()
                ? ekran->tablo()->findChild<VeriSatiri*>(QStringLiteral("kayit-satiri-") +
                                                         ekran->kayitlar().front().clientUuid)
                : nullptr;
        if (satir) {
            // The sheet is opened with the Return key, as a keyboard user would. sendEvent
            // delivers at once, so an event on the stack is enough.
            QKeyEvent bas(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(satir, &bas);
            o.olaylar();
            sahne.cek(QStringLiteral("alt-sayfa"), o.gezgin(), nullptr);
            o.gezgin()->cik();
            o.olaylar();
        }
        // Started and not awaited: the dialog has to be captured while it is open, and cik then
        // closes it.
        korumaliBaslat("galeri: iptal", ekran->durum()->iptal(ekran->kayitlar().front()));
        o.olaylar();
        sahne.cek(QStringLiteral("iptal-diyalogu"), o.gezgin(), nullptr);
        o.gezgin()->cik();
        o.olaylar();
    }
}

// Fills the cash screen with different account kinds: cash, bank, POS, foreign currency and
// cheques. The same screen is then captured as cards, as a table and with a failing read.
GALERI_SAHNESI(defter_kasa) {
    DefterOrtami o(defterAyari(sahne));
    defterTemasi(sahne, o);
    o.hesapEkle(1, QStringLiteral("Merkez kasa"), "cash", QStringLiteral("12450.75"), kDefterSaat,
                "TRY");
    // The bank balance carries an older time (30 April) than the cash balance (1 May), so the two
    // accounts differ in how fresh they are.
    o.hesapEkle(2, QStringLiteral("Ziraat Bankası vadesiz"), "bank", QStringLiteral("86320.10"),
                QStringLiteral("2024-04-30T15:00:00Z"));
    // No amount is given, so the screen also has to show an account without a stated balance.
    o.hesapEkle(3, QStringLiteral("POS cihazı"), "pos");
    o.hesapEkle(4, QStringLiteral("Döviz kasası"), "cash", QStringLiteral("1234.56"), kDefterSaat,
                "USD");
    o.hesapEkle(5, QStringLiteral("Çek portföyü"), "cheque_portfolio", QStringLiteral("9.00"));
    o.cariEkle(9, QStringLiteral("Ahmet Yılmaz"));
    // One amount comes in and one goes out, so the day has movement in both directions.
    o.tahsilatYaz(9, QStringLiteral("3000.00"));
    o.giderYaz(QStringLiteral("1000.00"));
    o.meta(QStringLiteral("snapshot_server_time"), kDefterSaat);
    o.meta(QStringLiteral("liste_gorunumu.kasa"), QStringLiteral("kart"));
    auto* ekran = new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), o.saat());
    o.goster(ekran);
    defterKur(o, ekran);
    sahne.cek(QStringLiteral("kartlar"), o.gezgin(),
              defterIcerigi(ekran, QStringLiteral("ekran-kasa")));
    ekran->gorunum()->degistir();
    o.olaylar();
    sahne.cek(QStringLiteral("tablo"), o.gezgin(),
              defterIcerigi(ekran, QStringLiteral("ekran-kasa")));
    // Has to come last: the screen cannot read again after its runner is replaced.
    okumaBozuk(o, ekran);
    sahne.cek(QStringLiteral("okuma-hatasi"), o.gezgin(), nullptr);
}

// No account is added, which leaves the screen in its empty state.
GALERI_SAHNESI(defter_kasa_bos) {
    DefterOrtami o(defterAyari(sahne));
    defterTemasi(sahne, o);
    auto* ekran = new GunlukKasaEkrani(QStringLiteral("Hesaplarım"), o.saat());
    o.goster(ekran);
    defterKur(o, ekran);
    sahne.cek(QStringLiteral("hesapsiz"), o.gezgin(), nullptr);
}

// Each package gets a fresh environment inside the loop, so the records of one do not show up in
// the next. Just ticari receives records and the read error capture; the other two are shown
// empty. A separate environment after the loop holds the very long amounts.
GALERI_SAHNESI(defter_ozet) {
    for (const char* paket : {"ticari", "apartman", "kisisel"}) {
        DefterOrtami o(defterAyari(sahne, paket));
        defterTemasi(sahne, o);
        defterKabugu(o,
                     {QStringLiteral("ozet"), QStringLiteral("satis"), QStringLiteral("kayitlar"),
                      QStringLiteral("kasa"), QStringLiteral("listeler")});
        const QString tur = QString::fromLatin1(paket);
        if (tur == QStringLiteral("ticari")) {
            o.satisYaz(QStringLiteral("1250.50"));
            o.islerBitsin();
            // Set after the sale has been synchronised, so the sale stays accepted. The rule
            // rejects what follows: the 75.00 expense is rejected, and the 20.00 one, written
            // offline, stays pending. The summary thus has one record in each state.
            o.esitleme().setKararVerici(
                [](const SiraliJson&) -> std::optional<EsitlemeUclari::Karar> {
                    return EsitlemeUclari::Karar::reddet(QStringLiteral("dependency"), QString());
                });
            o.giderYaz(QStringLiteral("75.00"));
            o.islerBitsin();
            o.cevrimdisiOl();
            o.giderYaz(QStringLiteral("20.00"));
        }
        auto* ekran = new OzetEkrani(o.saat());
        o.goster(ekran);
        defterKur(o, ekran);
        sahne.cek(tur, o.gezgin(), defterIcerigi(ekran, QStringLiteral("ekran-ozet")));
        if (tur == QStringLiteral("ticari")) {
            okumaBozuk(o, ekran);
            sahne.cek(QStringLiteral("okuma-hatasi"), o.gezgin(), nullptr);
        }
    }
    // Büyük rakamlar: tek haneli binlikle başlayan satış ("3.151,90 ₺"; Qt noktadan sonra
    // kırardı) ve kartına sığmayan nakit: rakam bölünmez, sığmayan küçülür.
    DefterOrtami o(defterAyari(sahne, "ticari"));
    defterTemasi(sahne, o);
    defterKabugu(o, {QStringLiteral("ozet"), QStringLiteral("satis"), QStringLiteral("kayitlar"),
                     QStringLiteral("kasa"), QStringLiteral("listeler")});
    // Twelve digits before the decimal comma and a minus sign: too wide for a card at full size,
    // so the figure has to shrink.
    o.hesapEkle(1, QStringLiteral("Merkez kasa"), "cash", QStringLiteral("-123456789012.34"),
                kDefterSaat);
    o.satisYaz(QStringLiteral("3151.90"));
    o.giderYaz(QStringLiteral("9876543.21"));
    o.islerBitsin();
    auto* ekran = new OzetEkrani(o.saat());
    o.goster(ekran);
    defterKur(o, ekran);
    sahne.cek(QStringLiteral("buyuk-rakamlar"), o.gezgin(),
              defterIcerigi(ekran, QStringLiteral("ekran-ozet")));
}

// Customers and products are chosen for their gaps: a positive balance with a phone, a negative
// one, none at all; a product with price and stock, and one with neither.
GALERI_SAHNESI(defter_listeler) {
    DefterOrtami o(defterAyari(sahne));
    defterTemasi(sahne, o);
    o.cariEkle(1, QStringLiteral("Ahmet Yılmaz"), QStringLiteral("1250.00"), kDefterSaat,
               QStringLiteral("0532 111 22 33"));
    o.cariEkle(2, QStringLiteral("Çağlayan Gıda Ltd. Şti."), QStringLiteral("-86320.10"));
    o.cariEkle(3, QStringLiteral("İsmail Öztürk"));
    o.urunEkle(7, QStringLiteral("Çay (Rize, 1 kg)"),
               SiraliJson{{"sale_price", "245.00"}, {"sale_price_includes_vat", true}},
               QStringLiteral("40"));
    o.urunEkle(8, QStringLiteral("Ekmek"), SiraliJson{{"sale_price", "10.00"}},
               QStringLiteral("125"));
    o.urunEkle(9, QStringLiteral("Poşet"), SiraliJson::object());
    o.meta(QStringLiteral("snapshot_server_time"), kDefterSaat);
    // The partial download warning is read from the database like other metadata, so it is written
    // before the screen exists.
    o.meta(QStringLiteral("kismi_uyari"), QStringLiteral("Ürünlerin bir kısmı henüz inmedi."));
    o.meta(QStringLiteral("liste_gorunumu.cariler"), QStringLiteral("kart"));
    // Customers open as cards and products as a table, so one scene covers both layouts.
    o.meta(QStringLiteral("liste_gorunumu.urunler"), QStringLiteral("tablo"));
    auto* ekran = new ListelerEkrani(o.saat());
    o.goster(ekran);
    defterKur(o, ekran);
    sahne.cek(QStringLiteral("cariler"), o.gezgin(),
              defterIcerigi(ekran, QStringLiteral("ekran-listeler")));
    // Switching the list starts a new read, so the screen is built and awaited again before the
    // capture.
    ekran->urunSecenegi()->click();
    defterKur(o, ekran);
    sahne.cek(QStringLiteral("urunler"), o.gezgin(),
              defterIcerigi(ekran, QStringLiteral("ekran-listeler")));
    // Arama ve seçenekler yerinde, satırların yerinde okuma hatası.
    ekran->findChild<QLineEdit*>(QStringLiteral("liste-arama"))->setText(QStringLiteral("Çay"));
    // The search text is set while reading still works; the failing read then leaves text and
    // options in place.
    okumaBozuk(o, ekran);
    sahne.cek(QStringLiteral("okuma-hatasi"), o.gezgin(), nullptr);
}
