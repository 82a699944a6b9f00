// Satış ekranları galeride: satırlı satış ekranı, dört satır diyaloğu, ödeme sayfası (geniş ve
// 600 genişlikte dar) ve satış sonucu. Sahte hizmetin anlık görüntüsünden kurulan gerçek şirket
// veritabanı, gerçek yazma hizmeti ve yazdırma üzerinde.

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>

#include "../../tests/arayuz/girdi.h"
#include "../../tests/ekranlar/satis/satis_destegi.h"
#include "altyapi/koruma.h"
#include "arayuz/gezgin.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "ekranlar/satis/satis_sonucu.h"
#include "galeri/galeri.h"
#include "kesinti/sepet_durumu.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Renders the sales screens into named gallery shots by driving the same widgets and state objects
// a cashier would use. A scene builds a SatisOrtami on the gallery's window and theme, fills the
// cart or clicks its way to a state, lets pending events run with olaylar(), and then calls
// sahne.cek(). Shots within a scene are cumulative: cart lines, search text and window size carry
// over, so moving a step changes the pictures after it. Waits go through sahne.bekle(), and a shot
// inside such a wait is skipped when the condition is not met. A scene that runs to its end calls
// islerBitsin() before the environment is destroyed.
std::unique_ptr<SatisOrtami> satisGaleriOrtami(galeri::Sahne& sahne) {
    SatisOrtami::Ayar a;
    a.pencere = sahne.pencere();
    a.tema = sahne.tema();
    return std::make_unique<SatisOrtami>(a);
}

// Birimli, iskontolu, elle fiyatlı ve kartsız satırlar.
void satisGaleriSatirlari(SatisOrtami& o) {
    SepetDurumu& s = *o.sepet();
    s.urunEkle(o.urun(1));
    s.urunEkle(o.urun(1));
    s.urunEkle(o.urun(1), QStringLiteral("Koli"));
    s.miktarDegistir(1, QStringLiteral("7"));
    s.urunEkle(o.urun(2));
    s.miktarDegistir(2, QStringLiteral("1.5"));
    s.satirIskontosu(2, SiraliJson{{"type", "rate"}, {"value", "0.1"}});
    s.urunEkle(o.urun(3), std::nullopt, QStringLiteral("12,50"));
    s.elleSatir(QStringLiteral("Poşet (büyük boy, baskılı)"), QStringLiteral("2"),
                QStringLiteral("0.20"));
}

// Kaydırılan sayfanın içeriği (tamamı ayrıca yazılır).
QWidget* satisGaleriIcerigi(QWidget* sayfa, const QString& ad) {
    // The area is looked up by object name, so renaming it in the screen makes this return null. A
    // null result is passed on to cek() just as the shots without separate content pass nullptr.
    auto* k = sayfa->findChild<QScrollArea*>(ad);
    return k ? k->widget() : nullptr;
}

}  // namespace

// The empty shot has to come first, because the same cart is filled right after it and is not
// cleared again in this scene.
GALERI_SAHNESI(satis_ekrani) {
    auto o = satisGaleriOrtami(sahne);
    Gezgin* g = o->gezgin();
    sahne.cek(QStringLiteral("bos"), g, nullptr);
    satisGaleriSatirlari(*o);
    // İleti son eklenen satırı (kartsız poşet) söyler.
    o->ekran()->durum()->toplamla(QStringLiteral("Kartsız satır sepete eklendi."));
    // Runs the pending events so that the new lines and the message are laid out before the shot.
    olaylar();
    sahne.cek(QStringLiteral("satirli"), g,
              satisGaleriIcerigi(o->ekran(), QStringLiteral("satis-listesi")));
    // Yazılan metne uyan ürün yok: alanın altında söylenir.
    o->aramaYaz(QStringLiteral("869"));
    sahne.cek(QStringLiteral("arama-bulunamadi"), g, nullptr);
    // Empties the field before the message is set, so the next shot starts from neither the "869"
    // text nor its not-found notice.
    o->ekran()->arama()->alan()->clear();
    o->ekran()->durum()->bildir(QStringLiteral("Ürün bulunamadı"), true);
    o->aramaYaz(QStringLiteral("simit"));
    sahne.cek(QStringLiteral("arama-sonuclari"), g, nullptr);
    // 300 karakterlik, boşluksuz uzun parçalı, Türkçe harfli ve emojili ad: silme düğmesi görünür
    // kalır, ad kırılır.
    QString uzun = QStringLiteral("Çiğ köfte ") + QStringLiteral("ŞğüİöçıÇĞÜ").repeated(20);
    while (uzun.size() < 298) uzun += QStringLiteral("🍋");
    // Lengths are in UTF-16 units: 10 for the opening words plus 20 times 10 gives 210, then 44
    // emoji of two units each reach 298, and these two letters make exactly 300.
    uzun += QStringLiteral("ıİ");
    // The name is written straight to the table, behind the screen's back. It has to happen before
    // product 4 is fetched for the cart below, and the search state is told of a change by hand
    // with degisti().
    o->kurulum()->firmaVeritabani()->db().calistir(
        QStringLiteral("UPDATE urun SET ad = ? WHERE id = 4"), {uzun});
    o->ekran()->arama()->alan()->clear();
    o->ekran()->arama()->durum()->degisti();
    o->sepet()->urunEkle(o->urun(4));
    olaylar();
    sahne.cek(QStringLiteral("uzun-ad"), g,
              satisGaleriIcerigi(o->ekran(), QStringLiteral("satis-listesi")));
    o->islerBitsin();
}

// The price dialog is taken while the cart is still empty; the lines are added afterwards for the
// dialogs that are opened from a line or from the cart.
GALERI_SAHNESI(satis_diyaloglari) {
    auto o = satisGaleriOrtami(sahne);
    Gezgin* g = o->gezgin();
    // Fiyat diyaloğu: fiyatsız ürün boş sepette aranınca.
    o->aramaYaz(QStringLiteral("şeker"));
    tus(o->ekran()->arama()->alan(), Qt::Key_Return);
    olaylar();
    // The condition looks just at the kind of the top route, not at which dialog it is. That is
    // why each dialog is closed with cik() before the next button is clicked: one left open would
    // satisfy the next wait at once.
    if (sahne.bekle([&] { return g->ust()->tur() == RotaTuru::diyalog; },
                    QStringLiteral("fiyat"))) {
        sahne.cek(QStringLiteral("fiyat"), g, nullptr);
        g->cik();
        olaylar();
    }
    satisGaleriSatirlari(*o);
    olaylar();
    // Pairs the shot name with the object name of the button that opens the dialog. A further
    // dialog opened by a single click needs just one more row in the table.
    struct Diyalog {
        const char* ad;
        const char* dugme;  // satış ekranında
    };
    const Diyalog diyaloglar[] = {{"miktar", "satir-miktar"},
                                  {"iskonto", "satir-iskonto-dugmesi"},
                                  {"genel-iskonto", "genel-iskonto"},
                                  {"kartsiz", "kartsiz-satir"}};
    for (const Diyalog& d : diyaloglar) {
        auto* dugme = o->ekran()->findChild<QAbstractButton*>(QString::fromLatin1(d.dugme));
        if (!dugme) {
            // A missing button is reported and the loop moves on, so the other dialogs still get
            // their shots.
            sahne.hata(QStringLiteral("düğme yok: ") + QString::fromLatin1(d.dugme));
            continue;
        }
        dugme->click();
        olaylar();
        if (sahne.bekle([&] { return g->ust()->tur() == RotaTuru::diyalog; },
                        QString::fromLatin1(d.ad))) {
            sahne.cek(QString::fromLatin1(d.ad), g, nullptr);
            g->cik();
            olaylar();
        }
    }
    // Dikkatsiz el: satışı programın okuyamayacağı tutara vardıran miktar alanda reddedilir.
    if (auto* dugme = o->ekran()->findChild<QAbstractButton*>(QStringLiteral("satir-miktar"))) {
        dugme->click();
        olaylar();
        if (sahne.bekle([&] { return g->ust()->tur() == RotaTuru::diyalog; },
                        QStringLiteral("miktar-cok-buyuk"))) {
            auto* alan = g->ust()->icerik()->findChild<QLineEdit*>(QStringLiteral("metin-alani"));
            // setText() replaces the prefilled quantity in one go; the Return below is what
            // submits it.
            alan->setText(QStringLiteral("99999999999999999999"));
            tus(alan, Qt::Key_Return);
            olaylar();
            sahne.cek(QStringLiteral("miktar-cok-buyuk"), g, nullptr);
            g->cik();
            olaylar();
        }
    }
    // Kartsız satırın iletileri alanlarının yanında: boş açıklama; sınırı aşan (kesilmeyen)
    // açıklama, sayacı ve iletisi.
    if (auto* dugme = o->ekran()->findChild<QAbstractButton*>(QStringLiteral("kartsiz-satir"))) {
        dugme->click();
        olaylar();
        if (sahne.bekle([&] { return g->ust()->tur() == RotaTuru::diyalog; },
                        QStringLiteral("kartsiz-iletileri"))) {
            // The same dialog serves both attempts: the refused first click leaves it open, so the
            // content and button pointers are used again for the second.
            QWidget* d = g->ust()->icerik();
            auto* ekle = d->findChild<QAbstractButton*>(QStringLiteral("kartsiz-ekle"));
            ekle->click();
            olaylar();
            sahne.cek(QStringLiteral("kartsiz-aciklama-bos"), g, nullptr);
            // The phrase is 27 characters, so 12 copies give 324 and left(300) cuts that to
            // exactly 300. The price is filled in as well, which leaves the description as the
            // field to complain about.
            d->findChild<QLineEdit*>(QStringLiteral("kartsiz-aciklama"))
                ->setText(QStringLiteral("Çağlayan Gıda özel sipariş ").repeated(12).left(300));
            d->findChild<QLineEdit*>(QStringLiteral("kartsiz-fiyat"))
                ->setText(QStringLiteral("12,50"));
            ekle->click();
            olaylar();
            sahne.cek(QStringLiteral("kartsiz-aciklama-uzun"), g, nullptr);
            g->cik();
            olaylar();
        }
    }
    o->islerBitsin();
}

// Goes from one payment part to two, then narrow, then back to a single part at full width for the
// refused amount.
GALERI_SAHNESI(satis_odeme) {
    auto o = satisGaleriOrtami(sahne);
    Gezgin* g = o->gezgin();
    satisGaleriSatirlari(*o);
    olaylar();
    OdemeEkrani* s = o->odemeyeGec();
    if (!s) {
        sahne.hata(QStringLiteral("ödeme sayfası açılmadı"));
        return;
    }
    sahne.cek(QStringLiteral("tek-parca"), g, nullptr);
    s->durum()->tutarYazildi(0, QStringLiteral("100,00"));
    s->durum()->verilenYazildi(0, QStringLiteral("200,00"));
    s->durum()->parcaEkle();
    s->durum()->turSec(PosAyari::Tur::fatura);
    olaylar();
    sahne.cek(QStringLiteral("iki-parca"), g, satisGaleriIcerigi(s, QStringLiteral("odeme-formu")));
    // Dar pencere: kaydet düğmesi kısayolsuz etiketle.
    const QSize boy = g->size();
    // Changes the width alone. The old size is put back after the shot, so the last picture is not
    // taken in the narrow layout.
    g->resize(600, boy.height());
    olaylar();
    sahne.cek(QStringLiteral("dar"), g, satisGaleriIcerigi(s, QStringLiteral("odeme-formu")));
    g->resize(boy);
    olaylar();
    // Dikkatsiz el: dev tutar alanda ve tamamlamada reddedilir.
    s->durum()->parcaSil(1);
    // Undoes the invoice choice made for the two-part shot, as removing the second part alone
    // would not show that the type is back.
    s->durum()->turSec(PosAyari::Tur::okc);
    olaylar();
    if (auto* alan = s->findChild<QLineEdit*>(QStringLiteral("parca-0-tutar"))) {
        // Selects the existing amount so that the typed text replaces it instead of being added to
        // it.
        alan->selectAll();
        yaz(alan, QStringLiteral("1.000.000.000.000.000.000.000"));
        olaylar();
        // Starts completion without waiting for its result; the events run next give the refusal
        // time to show.
        korumaliBaslat("galeri tamamlaması", s->durum()->tamamla());
        olaylar();
        sahne.cek(QStringLiteral("tutar-cok-buyuk"), g,
                  satisGaleriIcerigi(s, QStringLiteral("odeme-formu")));
    }
    o->islerBitsin();
}

GALERI_SAHNESI(satis_sonucu) {
    auto o = satisGaleriOrtami(sahne);
    Gezgin* g = o->gezgin();
    // Ağ yazıcısı ayarlı (kapalı kapı, otomatik değil): yazdırma satırı görünür.
    o->agYazicisi(9, false);
    o->tara(QStringLiteral("termos"));
    OdemeEkrani* s = o->odemeyeGec();
    if (!s) {
        sahne.hata(QStringLiteral("ödeme sayfası açılmadı"));
        return;
    }
    s->durum()->verilenYazildi(0, QStringLiteral("200"));
    odagaTus(s, Qt::Key_F9);
    // The result view is null until the sale has gone through, so the pointer is used just inside
    // this branch.
    if (sahne.bekle([&] { return s->sonucGorunumu() != nullptr; }, QStringLiteral("sonuç"))) {
        sahne.cek(QStringLiteral("saklandi"), g, nullptr);
        korumaliBaslat("galeri yazdırması", s->sonucGorunumu()->yazdir());
        // Here the failure is the wanted outcome: the wait ends once the print state holds an
        // error.
        if (sahne.bekle([&] { return s->sonucGorunumu()->durum()->yazdirmaHatasi.has_value(); },
                        QStringLiteral("yazıcı hatası"))) {
            sahne.cek(QStringLiteral("yazici-hatasi"), g, nullptr);
        }
    }
    o->islerBitsin();
}
