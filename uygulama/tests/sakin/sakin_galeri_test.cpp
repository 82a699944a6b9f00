// Sakin ekranlarının açık, koyu ve iki yüksek karşıtlıklı temada, yüzde 100 ve 200 yazı
// ölçeğinde görüntüleri, Türkçe verilerle: derleme klasöründe galeri/ altına PNG olarak yazılır
// (gözle bakmak için). Pencereye sığmayan ya da en küçük boyunun altına sıkışan denetim testi
// düşürür.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include "../ekranlar/galeri_destegi.h"
#include "altyapi/koruma.h"
#include "arayuz/anahtarli_kutu.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/tercihler.h"
#include "sakin/sakin_duyurular_sekmesi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_hareketler_sekmesi.h"
#include "sakin/sakin_kabugu.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const std::vector<int> kSakinOlcekleri = {100, 200};
// Replaces the base environment's 720 by 900 window. The width is what the fit checks in cek
// measure against.
const QSize kPencere(900, 760);

// Two sites are needed so the site selector has something to offer: the test waits for the entry
// sakin-site-9. Only the first one carries a features block.
const char* kFirmalar = R"J([
  {"id": 4, "slug": "caglayan-a", "name": "Çağlayan Sitesi A Blok",
   "features": {"movements": true, "payment": true, "income_expense": true, "budget": true}},
  {"id": 9, "slug": "caglayan-b", "name": "Çağlayan Sitesi B Blok"}])J";

const char* kOzet = R"J({
  "balance": "2450.75", "overdue": "1200.00", "unread_announcements": 2,
  "toplam_odenen": "18650.00",
  "last_payments": [{"uuid": "o1", "date": "2024-04-02", "amount": "1225.00"}],
  "son_hareketler": [
    {"uuid": "h1", "type": "charge", "date": "2024-04-01", "title": "Nisan aidatı (ısınma dahil)",
     "amount": "1225.00"},
    {"uuid": "h2", "type": "payment", "date": "2024-03-05", "amount": "1225.00",
     "receipt_number": "M-2024-118"},
    {"uuid": "h3", "type": "charge", "date": "2024-03-01", "title": "Asansör onarımı payı",
     "amount": "640.50"}],
  "upcoming": [{"uuid": "y1", "title": "Mayıs aidatı", "unit_label": "A Blok · Daire 12",
                "due_on": "2024-05-10", "open": "1225.00"}],
  "units": [{"id": 7, "label": "A Blok · Daire 12", "open": "2450.75", "overdue": "1200.00",
             "next_due": {"date": "2024-05-10", "amount": "1225.00"},
             "last_payment": {"uuid": "o1", "date": "2024-04-02", "amount": "1225.00"}},
            {"id": 8, "label": "Otopark Ü-3", "former": true, "open": "0.00"}],
  "site_gelir_gider": {"yil": 2024, "gelir": "486000.00", "gider": "412345.60",
    "fark": "73654.40",
    "gelir_kategorileri": [{"kategori": "Aidat", "tutar": "460000.00"},
                           {"kategori": "Kira geliri (çatı)", "tutar": "26000.00"}],
    "gider_kategorileri": [{"kategori": "Isınma (doğalgaz)", "tutar": "198000.00"},
                           {"kategori": "Güvenlik", "tutar": "144000.00"},
                           {"kategori": "Çevre düzenlemesi", "tutar": "70345.60"}]}
})J";

// Covers the row variants: an open charge, a payment with a receipt number, a settled charge with
// its own status label, and one whose open amount is "0" instead of "0.00". The list must not be
// empty, since both movement shots wait for rows.
const char* kHareketler = R"J([
  {"uuid": "h1", "type": "charge", "date": "2024-04-01", "title": "Nisan aidatı (ısınma dahil)",
   "unit_label": "A Blok · Daire 12", "amount": "1225.00", "due_on": "2024-04-10",
   "open": "1225.00", "unit_id": 7},
  {"uuid": "h2", "type": "payment", "date": "2024-03-05", "amount": "1225.00",
   "receipt_number": "M-2024-118", "unit_id": 7},
  {"uuid": "h3", "type": "charge", "date": "2024-03-01", "title": "Asansör onarımı payı",
   "amount": "640.50", "due_on": "2024-03-15", "open": "0.00", "status_label": "İcra takibinde",
   "unit_id": 8},
  {"uuid": "h4", "type": "charge", "date": "2024-02-01", "title": "Şubat aidatı",
   "amount": "1225.00", "open": "0", "unit_id": 7}])J";

// d1 has a body with several paragraphs, because its page is opened and photographed. d2 appears
// only as a row in the list.
const char* kGaleriDuyurulari = R"J([
  {"uuid": "d1", "title": "Su kesintisi: Salı 10.00–14.00",
   "published_at": "2024-04-02T09:00:00Z", "pinned": true, "read": false,
   "excerpt": "İSKİ çalışması nedeniyle bütün bloklarda su kesilecek.",
   "body": "Değerli sakinlerimiz,\n\nİSKİ'nin ana hat çalışması nedeniyle Salı günü 10.00 ile 14.00 arasında bütün bloklarda su kesilecektir. Depolarınızı önceden doldurmanızı rica ederiz.\n\nSite Yönetimi"},
  {"uuid": "d2", "title": "Olağan genel kurul toplantısı",
   "published_at": "2024-03-20T09:00:00Z", "read": true,
   "excerpt": "Toplantı 27 Nisan Cumartesi 14.00'te sosyal tesiste."}])J";

// The documents shot waits for exactly three visible rows, so adding or removing a record means
// changing that number too. The last record has no kind or date.
const char* kBelgeler = R"J([
  {"uuid": "b1", "title": "2024 işletme projesi", "kind": "Bütçe", "date": "2024-01-15"},
  {"uuid": "b2", "title": "Genel kurul kararı (yönetici seçimi)", "kind": "Karar",
   "date": "2023-04-29"},
  {"uuid": "b3", "title": "Site yönetim planı"}])J";

// One instance stands for one theme at one text scale, with its own service, session and window.
// ek carries both into the file names.
struct GaleriOrtami : SakinEkranOrtami {
    std::shared_ptr<SahteKok> kok = std::make_shared<SahteKok>();
    QString ek;

    // The theme goes through the base constructor, so it is applied before anything is shown. The
    // body then replaces the base's single-site list with the gallery data, still before the first
    // screen makes a request.
    GaleriOrtami(const TemaSecimi& t, int olcek) : SakinEkranOrtami(temasi(t, olcek)) {
        ek = QStringLiteral("%1-%2").arg(t.ad).arg(olcek);
        uclar.setKullanici(
            jsonu(R"({"name":"Şükrü Çağlayan","email":"sukru.caglayan@ornek.com.tr"})"));
        uclar.setFirmalar(jsonu(kFirmalar));
        uclar.setOzet(4, jsonu(kOzet));
        uclar.setHareketler(4, jsonu(kHareketler), 3);
        uclar.setDuyurular(4, jsonu(kGaleriDuyurulari));
        uclar.setBelgeler(4, jsonu(kBelgeler));
        // The second account has neither a name nor an address, so the data also holds an account
        // with nothing to label it.
        kok->hesaplar = {{2, QStringLiteral("İğdır Gıda Ltd. Şti."),
                          QStringLiteral("igdir-gida.lorbek.com.tr"), false},
                         {3, std::nullopt, std::nullopt, true}};
        gezgin->resize(kPencere);
    }

    UrlAcici acici() {
        // Reports success without opening anything, so no browser starts during the test.
        return [](QUrl) -> QCoro::Task<bool> { co_return true; };
    }

    // Görüntüyü yazar; pencereye sığmayan ya da sıkışan denetim hata.
    void cek(const QString& ekran, QWidget* tam = nullptr) {
        // Two rounds, so that layout work posted while the first round runs is also done before
        // measuring and grabbing.
        olaylar();
        olaylar();
        SCOPED_TRACE(ekran.toStdString());
        for (auto* w : gezgin->findChildren<QWidget*>()) {
            // Only controls a user operates are measured: buttons, line edits and combo boxes.
            // Labels are left to the list width check below.
            const bool denetim = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QComboBox*>(w);
            if (!denetim || !w->isVisibleTo(gezgin.get())) continue;
            sikismamali(w);
            // The position is translated into window coordinates, because a control's own geometry
            // is relative to its parent. Only the right edge is compared; lists scroll, so content
            // may continue below the window.
            const QRect r(w->mapTo(gezgin.get(), QPoint(0, 0)), w->size());
            EXPECT_LE(r.right(), gezgin->width())
                << w->metaObject()->className() << " " << w->accessibleName().toStdString();
        }
        for (auto* l : gezgin->findChildren<SakinListe*>()) {
            if (l->isVisibleTo(gezgin.get())) {
                // If the content's minimum width exceeded the viewport, part of each row would lie
                // outside it. Large text at scale 200 is the likeliest cause.
                EXPECT_LE(l->widget()->minimumSizeHint().width(), l->viewport()->width());
            }
        }
        const QString klasor = galeriKlasoru();
        // The name joins screen, theme and scale, so no two shots of a run overwrite each other as
        // long as screen names differ. A failed save fails the test.
        ASSERT_TRUE(gezgin->grab().toImage().save(
            QStringLiteral("%1/sakin-%2-%3.png").arg(klasor, ekran, ek)));
        // The window shot cuts off whatever is scrolled out. When a content widget is given, it is
        // grabbed whole into a second file ending in -tam.
        if (tam) {
            ASSERT_TRUE(tam->grab().toImage().save(
                QStringLiteral("%1/sakin-%2-%3-tam.png").arg(klasor, ekran, ek)));
        }
    }
    // Gives the content of the visible list, skipping pages already marked as removed. Null when
    // the screen has no list, and cek then writes only the window shot.
    QWidget* listeIcerigi() const {
        for (auto* l : gezgin->findChildren<SakinListe*>())
            if (l->isVisibleTo(gezgin.get()) && !l->property("lorbek_kaldirildi").toBool())
                return l->widget();
        return nullptr;
    }
    void bekleVeCek(const QString& ekran, const std::function<bool()>& kosul) {
        // On a timeout this leaves the helper before any picture is taken, so no half-loaded
        // screen is saved. It doesn't end the calling test, which goes on with its next step.
        ASSERT_TRUE(bekle(kosul)) << ekran.toStdString();
        olaylar();
        cek(ekran, listeIcerigi());
    }
};

}  // namespace

TEST(SakinGaleri, KabukSekmelerVeSayfalar) {
    for (const auto& t : kTemalar) {
        for (int olcek : kSakinOlcekleri) {
            // A fresh environment for each pair, so tabs, pages and a cut network from one round
            // don't reach the next.
            GaleriOrtami o(t, olcek);
            SCOPED_TRACE(o.ek.toStdString());
            auto* kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
            o.goster(kabuk);
            // The cast gives null while another tab is showing, so this also checks that the
            // summary is the current tab. The unread count is part of the condition because it has
            // to be there before the shot.
            auto ozetYuklendi = [&] {
                auto* ozet = qobject_cast<SakinOzetSekmesi*>(kabuk->icerik());
                return ozet && !ozet->durum()->yukleniyor() && kabuk->durum()->okunmamis() > 0;
            };
            o.bekleVeCek("ozet", ozetYuklendi);

            // Enters the movements tab with the overdue filter already chosen. The plain tab
            // selection that follows provides the second shot.
            kabuk->durum()->hareketleriGoster(SakinHareketSuzgeci::vadesiGecenler);
            o.bekleVeCek("hareketler-suzgecli", [&] {
                auto* h = qobject_cast<SakinHareketlerSekmesi*>(kabuk->icerik());
                return h && !h->durum()->yukleniyor() && !h->durum()->hareketler().isEmpty();
            });
            kabuk->durum()->sekmeSec(SakinKabuguDurumu::kHareketler);
            o.bekleVeCek("hareketler", [&] {
                auto* h = qobject_cast<SakinHareketlerSekmesi*>(kabuk->icerik());
                return h && !h->durum()->yukleniyor() && !h->durum()->hareketler().isEmpty();
            });

            kabuk->durum()->sekmeSec(SakinKabuguDurumu::kDuyurular);
            o.bekleVeCek("duyurular", [&] {
                auto* d = qobject_cast<SakinDuyurularSekmesi*>(kabuk->icerik());
                return d && !d->durum()->yukleniyor();
            });
            // Opens the page of d1 by a click on its row, then waits for the text label, which
            // shows that the body has arrived.
            tikla(o.bul<DokunulanKutu>(QStringLiteral("sakin-duyuru-d1")));
            o.bekleVeCek("duyuru",
                         [&] { return o.bul(QStringLiteral("sakin-duyuru-metni")) != nullptr; });
            // Each opened page is closed again before the next step, so the shell is on top when
            // its next control is looked up and clicked.
            o.gezgin->cik();

            kabuk->durum()->sekmeSec(SakinKabuguDurumu::kDahaCok);
            // The pointer from bul serves as the condition: null, and so false, until the widget
            // is visible.
            o.bekleVeCek("daha-cok", [&] { return o.bul(QStringLiteral("sakin-cikis")); });
            tikla(o.bul<DokunulanKutu>(QStringLiteral("sakin-belgeler")));
            // The page's presence isn't enough, since it can be there before its rows. The row
            // count marks the end of loading.
            o.bekleVeCek("belgeler", [&] {
                return o.bul(QStringLiteral("sakin-belgeler-sayfasi")) &&
                       o.gorunenler<SakinListeSatiri>().size() == 3;
            });
            o.gezgin->cik();
            tikla(o.bul<DokunulanKutu>(QStringLiteral("sakin-bildirimler")));
            o.bekleVeCek("bildirimler",
                         [&] { return o.bul(QStringLiteral("sakin-bildirim-anahtari")); });
            o.gezgin->cik();

            tikla(o.bul<QToolButton>(QStringLiteral("sakin-site-secici")));
            o.bekleVeCek("site-secici", [&] { return o.bul(QStringLiteral("sakin-site-9")); });
            o.gezgin->cik();
            // Only the confirmation is photographed. It is closed without being confirmed, because
            // the offline step below still needs the session.
            tikla(o.bul<EtiketliDugme>(QStringLiteral("sakin-cikis")));
            o.bekleVeCek("cikis", [&] { return o.bul(QStringLiteral("sakin-cikis-onay")); });
            o.gezgin->cik();

            // The network is cut before the refresh starts, so the refresh has to fail. It comes
            // last because every later request in this round would fail as well.
            o.agiKes();
            kabuk->durum()->sekmeSec(SakinKabuguDurumu::kOzet);
            // The refresh is started without being awaited here; the condition below watches for
            // its effect.
            korumaliBaslat("galeri yenilemesi", kabuk->durum()->yenile());
            // Needs the offline notice and a loaded summary together, so the picture shows earlier
            // data that survived the failed refresh.
            o.bekleVeCek("cevrimdisi", [&] {
                return o.bul(QStringLiteral("sakin-cevrimdisi")) && ozetYuklendi();
            });
        }
    }
}

TEST(SakinGaleri, GirisBeklemeVeKapanmisOturum) {
    for (const auto& t : kTemalar) {
        for (int olcek : kSakinOlcekleri) {
            {
                // Each of the three blocks has its own environment, destroyed at the closing
                // brace, so changes to the service stay within one scene.
                GaleriOrtami o(t, olcek);
                SCOPED_TRACE(o.ek.toStdString());
                // Two accounts for the same address are what bring up the account choice after the
                // code. Both point to this fake service.
                o.uclar.sakinEkle("sukru@ornek.com",
                                  {{"caglayan", "Çağlayan Sitesi Yönetimi", o.servis.adres()},
                                   {"igdir", "İğdır Konutları", o.servis.adres()}});
                o.uclar.kodVer("sukru@ornek.com", "123456");
                // Both callbacks do nothing: the scene ends at the account choice, and no sign-in
                // result is used.
                auto* giris = new SakinGirisEkrani(
                    std::make_shared<SakinApiGirisi>(o.api),
                    [](SakinGirisSonucu) -> QCoro::Task<> { co_return; }, [] {});
                o.goster(giris);
                auto* eposta = o.bul<QLineEdit>(QStringLiteral("sakin-eposta"));
                // This address has no dot after the @. The shot follows the press without a wait,
                // and the screen is still at the e-mail step, as the same field is filled again
                // afterwards.
                eposta->setText(QStringLiteral("sukru@ornek"));
                tikla(o.bul<QPushButton>(QStringLiteral("sakin-kod-gonder")));
                o.cek("giris-eposta");
                eposta->setText(QStringLiteral("sukru@ornek.com"));
                tikla(o.bul<QPushButton>(QStringLiteral("sakin-kod-gonder")));
                // The code field is looked up only after this step has been reached; before that
                // bul could return null. The code typed next is the one registered with kodVer
                // above.
                o.bekleVeCek("giris-kod", [&] { return giris->durum()->adim() == Adim::kod; });
                o.bul<QLineEdit>(QStringLiteral("sakin-kod"))->setText(QStringLiteral("123456"));
                tikla(o.bul<QPushButton>(QStringLiteral("sakin-giris-yap")));
                o.bekleVeCek("giris-hesap",
                             [&] { return giris->durum()->adim() == Adim::hesapSec; });
            }
            {
                GaleriOrtami o(t, olcek);
                // Overrides the two sites set by the constructor, before the shell exists. With no
                // site there is no summary to wait for, so the condition is the shell's own
                // yuklendi.
                o.uclar.setFirmalar(SiraliJson::array());
                auto* kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
                o.goster(kabuk);
                o.bekleVeCek("site-yok", [&] { return kabuk->durum()->yuklendi(); });
            }
            {
                GaleriOrtami o(t, olcek);
                // The token is revoked before the shell is built, so the session is refused as
                // soon as it turns to the service.
                o.uclar.belirteciIptalEt(o.belirtec);
                auto* kabuk = new SakinKabugu(o.oturum.get(), o.acici(), o.kok, 0);
                o.goster(kabuk);
                // Waits directly instead of through bekleVeCek, so a timeout ends the test here,
                // and only the window shot is written, without a -tam file.
                ASSERT_TRUE(o.bekle([&] { return o.bul(QStringLiteral("sakin-oturum-kapandi")); }));
                o.cek("kapandi");
            }
        }
    }
}
