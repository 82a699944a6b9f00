// Geniş kabuk dört temada, yüzde 100, 150 ve 200 yazı ölçeğinde, 1366x768 ve 1024x600
// pencerelerde: yan menü, şerit, firma seçicisi ve menüsü, durum bantları ve web yönlendirmesi.
// Derleme klasöründe galeri/kabuk-*.png (gözle bakmak için). Pencereden taşan ya da sıkışan
// denetim testi düşürür. Dar kabuk ve şerit galeri programındadır (galeri/kabuk/); bu sahne de
// oraya taşınacak: programın denetimi yüzde 200'de yan menünün (web bölümü 320 genişliğe
// sığmıyor) ve pencereden uzun firma menüsünün (satırları sıkışıyor) kusurlarını buluyor.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QImage>
#include <QVBoxLayout>

#include "../../arayuz/girdi.h"
#include "../../kurulum/kurulum_destegi.h"
#include "../galeri_destegi.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/alan_secici.h"
#include "ekranlar/kabuk/durum_bantlari.h"
#include "ekranlar/kabuk/durum_seridi.h"
#include "ekranlar/kabuk/kabuk_baglantilari.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/web_yonlendirme.h"
#include "ekranlar/kabuk/yan_menu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Feeds the strip a fixed state. The base class gets no service, so durum() answers from the
// stored value and the picture does not depend on a live connection.
class GaleriSeritKaynagi : public ServisSeritKaynagi {
  public:
    explicit GaleriSeritKaynagi(SeritDurumu d) : ServisSeritKaynagi(nullptr), d_(std::move(d)) {}
    SeritDurumu durum() const override { return d_; }

  private:
    SeritDurumu d_;
};

// Listing all six permissions fills the web section of the side menu with as many rows as these
// allow.
const QSet<QString> kGaleriWebIzinleri{"borclandirma", "raporlar", "ebelge",
                                       "stok",         "uretim",   "personel"};

// Supplies the data and strip sources shared by the scenes. It must outlive them, because the
// widgets keep plain pointers into it.
struct KabukGaleriOrtami {
    KurulumOrtami o;
    QList<Hesap> hesaplar;
    // Owns the sources handed out by kaynak(). Each sits behind a unique_ptr, so its address stays
    // valid when the vector grows.
    std::vector<std::unique_ptr<GaleriSeritKaynagi>> kaynaklar;

    KabukGaleriOrtami() {
        o.eslenmisKayit({1, 2}, 1);
        // The firms mix long names, Turkish letters and different packages, and the fourth has no
        // package at all, so the menu is also drawn for that case. The lists are filled before the
        // environment is opened.
        o.firmalar.setFirmalar(
            {{1, QStringLiteral("Çağlayan Gıda Ltd. Şti."), QStringLiteral("s1"), "ticari"},
             {2, QStringLiteral("Işıklar Sitesi Yönetimi"), QStringLiteral("s2"), "apartman"},
             {3, QStringLiteral("Ev bütçesi"), QStringLiteral("s3"), "kisisel"},
             {4, QStringLiteral("Öztürk Danışmanlık"), QStringLiteral("s4"), std::nullopt}});
        o.firmalar.setEklenebilir(
            {{9, QStringLiteral("İğdır Şubesi"), QStringLiteral("s9"), "esnaf"}});
        o.ac();
        Hesap h;
        h.id = 2;
        h.ad = QStringLiteral("Şube hesabı");
        h.adres = QStringLiteral("https://sube.lorbek.com.tr");
        // Only the id is set, so the selector also has to draw an account with neither name nor
        // address.
        Hesap adsiz;
        adsiz.id = 3;
        hesaplar = {h, adsiz};
    }

    GaleriSeritKaynagi* kaynak(SeritTuru t, std::optional<QString> metin) {
        kaynaklar.push_back(std::make_unique<GaleriSeritKaynagi>(SeritDurumu{t, std::move(metin)}));
        return kaynaklar.back().get();
    }

    // Returns a selector without a parent; the layout that receives it gives it one, and with it
    // an owner.
    AlanSecici* secici(bool genis) {
        AlanSecici::Ayar a;
        a.kurulum = o.kurulum;
        a.turler = AlanSecici::turleriBirlestir(o.kurulum->firmalar(), {});
        a.genis = genis;
        a.digerHesaplar = hesaplar;
        a.hesapAdi = QStringLiteral("Merkez");
        auto* s = new AlanSecici(a);
        return s;
    }

    // Kabuğun içerik sütunu: şerit, firma seçici, bantlar ve (verilirse) ekran.
    QWidget* icerik(bool genis, SeritTuru tur, std::optional<QString> metin, QWidget* ekran) {
        auto* sutun = new QWidget;
        auto* l = new QVBoxLayout(sutun);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(new Serit(kaynak(tur, std::move(metin)), gercekSaat));
        auto* seciciSatiri = new QWidget;
        auto* sl = new QHBoxLayout(seciciSatiri);
        sl->setContentsMargins(8, 4, 8, 4);
        sl->addWidget(secici(genis));
        l->addWidget(seciciSatiri);
        // Stretch 1 hands the remaining height to the screen, while the strip and selector keep
        // their own. A null ekran leaves the column with just those two.
        if (ekran) l->addWidget(ekran, 1);
        return sutun;
    }
};

// Yönlendirme ekranı; hata iletisiyle.
WebYonlendirme* yonlendirme() {
    WebYonlendirmeAyari a;
    a.paket = QStringLiteral("pro");
    a.aboneAdresi = QStringLiteral("https://demo.lorbek.com.tr");
    a.urlAc = [](QUrl) -> QCoro::Task<bool> { co_return false; };
    auto* w = new WebYonlendirme(a);
    // Sets the failed result directly, so the error text is in the picture without a click or a
    // wait for the opener.
    w->durum()->sonucuGoster(WebAcmaSonucu::acilamadi);
    return w;
}

QWidget* bantlar() {
    auto* kutu = new QWidget;
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(8);
    // The first band gets a callback and the second an empty one, which puts a band with an action
    // and one without in the same picture.
    l->addWidget(new durum_ekrani::Bant(DurumTuru::yenidenEsleme, nullptr, [] {}));
    l->addWidget(new durum_ekrani::Bant(DurumTuru::cihazIptal, nullptr, {}));
    return kutu;
}

YanMenu* yanMenu(bool cevrimici) {
    const auto hedefler = paketHedefleri(QStringLiteral("ticari"), std::nullopt);
    YanMenu::Ayar a;
    a.hedefler = hedefler;
    a.secili = 1;
    a.sec = [](int) {};
    // Geniş kabukta bütün bağlantılar özet kısayolu olur; web bölümü görünsün diye süzülmez.
    a.baglantilar = webBaglantilari(QStringLiteral("ticari"), std::nullopt, kGaleriWebIzinleri);
    // Captured by value, because the parameter is gone by the time the menu asks.
    a.cevrimici = [cevrimici] { return cevrimici; };
    a.baglantiAc = [](const WebBaglantisi&) {};
    return new YanMenu(a);
}

// Bir sahne: temalı gezgin, içinde kabuk benzeri bir sayfa.
struct KabukSahnesi {
    Gezgin gezgin;
    QWidget* sayfa = new QWidget;

    // Prepares the window but does not show it. The test fills sayfa first, then calls goster(),
    // and only then denetle() and kaydet(), which need a finished layout.
    KabukSahnesi(const Tema& tema, QSize boyut) {
        sayfa->setProperty("sayfa", true);
        gezgin.ac(RotaTuru::sayfa, sayfa);
        temaUygula(&gezgin, tema);
        gezgin.resize(boyut);
    }
    void goster() {
        etkinlestir(&gezgin);
        olaylar();
    }
    void denetle() {
        for (auto* w : gezgin.findChildren<QAbstractButton*>()) {
            // isVisibleTo() skips buttons that are hidden on purpose, whose size means nothing,
            // without depending on the state of the window itself.
            if (w->isVisibleTo(&gezgin)) sikismamali(w);
        }
    }
    void kaydet(const QString& ad) {
        olaylar();
        // Both parts are filled in by a single arg() call, so a percent sign in the folder path is
        // not taken for a placeholder. An example name is kabuk-genis-acik-100-1366x768.png.
        const QString dosya = QStringLiteral("%1/kabuk-%2.png").arg(galeriKlasoru(), ad);
        // A fatal assertion leaves just this helper, which is why it returns void; the calling
        // test carries on.
        ASSERT_TRUE(gezgin.grab().toImage().save(dosya)) << dosya.toStdString();
    }
};

// Two windows and three scales make six combinations per theme, and with two pictures each that is
// twelve files.
const std::vector<QSize> kKabukPencereleri = {{1366, 768}, {1024, 600}};
const std::vector<int> kKabukOlcekleri = {100, 150, 200};

}  // namespace

TEST(KabukGaleri, GenisKabukVeSecicininMenusu) {
    KabukGaleriOrtami k;
    for (const auto& t : kTemalar) {
        for (int olcek : kKabukOlcekleri) {
            for (const QSize pencere : kKabukPencereleri) {
                const Tema tema = temasi(t, olcek);
                const QString ek = QStringLiteral("%1-%2-%3x%4")
                                       .arg(t.ad)
                                       .arg(olcek)
                                       .arg(pencere.width())
                                       .arg(pencere.height());
                SCOPED_TRACE(ek.toStdString());

                // Geniş: yan menü, şerit, seçici, bantlar, yönlendirme; sonra seçicinin menüsü.
                {
                    // The scene lives in its own block, so each combination starts with a new
                    // window and the previous one is already destroyed.
                    KabukSahnesi s(tema, pencere);
                    auto* satir = new QHBoxLayout(s.sayfa);
                    satir->setContentsMargins(0, 0, 0, 0);
                    satir->setSpacing(0);
                    // The menu is offline in the acik theme and online in the others, so the
                    // gallery shows both states of the web section.
                    satir->addWidget(yanMenu(t.ad != QStringLiteral("acik")));
                    auto* cizgi = new KabukAyirici(1);
                    // A fixed width of 1 with an expanding height turns the separator into a
                    // vertical line between menu and content.
                    cizgi->setFixedWidth(1);
                    cizgi->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
                    satir->addWidget(cizgi);
                    auto* govde = new QWidget;
                    auto* gl = new QVBoxLayout(govde);
                    gl->setContentsMargins(0, 0, 0, 0);
                    // Kabukta bantlar pencerenin en çok %45'i yüksekliğinde kayar.
                    auto* bantKutusu = new KabukKaydirmasi(bantlar());
                    // Cut to a whole pixel: 768 × 0.45 = 345.6 gives 345, and 600 × 0.45 gives
                    // 270. Taller content scrolls inside the box.
                    bantKutusu->setMaximumHeight(int(pencere.height() * 0.45));
                    gl->addWidget(bantKutusu);
                    gl->addWidget(yonlendirme(), 1);
                    satir->addWidget(k.icerik(true, SeritTuru::yok, std::nullopt, govde), 1);
                    s.goster();
                    s.denetle();
                    s.kaydet(QStringLiteral("genis-") + ek);
                    auto* secici = s.sayfa->findChild<AlanSecici*>();
                    // Started without waiting for its result, because the menu has to be still
                    // open while it is checked and photographed.
                    korumaliBaslat("galeri", secici->ac());
                    olaylar();
                    // Fatal: without the menu the second picture would be wrong and the kapat()
                    // below would hit the page itself.
                    ASSERT_EQ(s.gezgin.rotalar().size(), 2);
                    s.kaydet(QStringLiteral("secici-menu-") + ek);
                    // Closes the menu and lets the pending work run while the scene still exists,
                    // so the started task does not outlast its selector.
                    s.gezgin.ust()->kapat();
                    olaylar();
                }
            }
        }
    }
}
