// Kabuğun yapı taşları: geniş kabuk (yan menü, şerit, firma seçicisi ve menüsü, durum bantları,
// web yönlendirmesi), dar kabuk (600 genişlik: şerit, firma seçicisi, alt çubuk), "Daha çok"
// sayfası ve seçicinin sayfası; şeridin dört türü.

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "../../tests/kurulum/kurulum_destegi.h"
#include "altyapi/koruma.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/alan_secici.h"
#include "ekranlar/kabuk/alt_cubuk.h"
#include "ekranlar/kabuk/durum_bantlari.h"
#include "ekranlar/kabuk/durum_seridi.h"
#include "ekranlar/kabuk/kabuk_baglantilari.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/kabuk/web_yonlendirme.h"
#include "ekranlar/kabuk/yan_menu.h"
#include "galeri/galeri.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Feeds a strip with a fixed state: durum() hands back the value given to the constructor, so the
// strip's type and text depend on the scene alone and not on a running service.
class KabukGaleriSeritKaynagi : public ServisSeritKaynagi {
  public:
    // The base class gets a null service. That fits here because durum(), the override below,
    // answers from d_ and does not reach for the service.
    explicit KabukGaleriSeritKaynagi(SeritDurumu d)
        : ServisSeritKaynagi(nullptr), d_(std::move(d)) {}
    SeritDurumu durum() const override { return d_; }

  private:
    SeritDurumu d_;
};

// Both the bottom bar and the side menu build their web links from this one set, so a permission
// added or removed here changes both.
const QSet<QString> kKabukGaleriWebIzinleri{"borclandirma", "raporlar", "ebelge",
                                            "stok",         "uretim",   "personel"};

// Sahnenin ortamı ve kökü: eşlenmiş kurulum (dört firma, bir eklenebilir), iki başka hesap,
// şeridin kaynakları; en son kurulan gezgin ilk gider (denetimler kaynaklardan önce silinir).
struct KabukGaleriOrtami {
    galeri::Sahne& sahne;
    KurulumOrtami o;
    QList<Hesap> hesaplar;
    // The sources are held by pointer because strips keep the raw address from kaynak(). When the
    // vector grows, the pointers move but the objects stay where they are.
    std::vector<std::unique_ptr<KabukGaleriSeritKaynagi>> kaynaklar;
    Gezgin gezgin;
    QWidget* sayfa = new QWidget;

    KabukGaleriOrtami(galeri::Sahne& s, QSize boyut) : sahne(s) {
        // The mapped record, the firm list and the addable firm are put in place before o.ac().
        // The selectors built later by secici() read their firms from o.kurulum.
        o.eslenmisKayit({1, 2}, 1);
        // The first three firms carry three different types, and the fourth has std::nullopt, so
        // the selector is also drawn with a firm whose type is unknown.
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
        // This account gets an id and nothing else, so the selector is also exercised with an
        // account that has no name or address.
        Hesap adsiz;
        adsiz.id = 3;
        hesaplar = {h, adsiz};

        sayfa->setProperty("sayfa", true);
        // The page becomes the first route here. katmanAcildi() relies on it: one route is the
        // bare shell, two routes mean a layer is open above it.
        gezgin.ac(RotaTuru::sayfa, sayfa);
        temaUygula(&gezgin, sahne.tema());
        gezgin.resize(boyut);
    }

    void goster() {
        gezgin.show();
        gezgin.activateWindow();
        // activateWindow() is a request that the window system may delay or refuse. Setting the
        // active window inside Qt as well lets the controls be drawn as in an active window before
        // the capture.
        QApplication::setActiveWindow(&gezgin);
        sahne.olaylar();
    }

    void cek(const QString& durum) { sahne.cek(durum, &gezgin, nullptr); }

    // Bir katman (menü, alt sayfa) açılana dek bekler.
    bool katmanAcildi(const QString& ne) {
        // The test is for exactly two routes, the page plus one layer. With an earlier layer still
        // open the count would be three and the wait would not succeed, so each layer is closed
        // with katmaniKapat() before the next one is opened.
        return sahne.bekle([this] { return gezgin.rotalar().size() == 2; }, ne);
    }

    void katmaniKapat() {
        // Closes whatever route is on top. Call it after katmanAcildi() has returned true, since
        // otherwise the top route is the page itself.
        gezgin.ust()->kapat();
        sahne.olaylar();
    }

    KabukGaleriSeritKaynagi* kaynak(SeritTuru t, std::optional<QString> metin) {
        // Every call adds a new source that stays until the environment is destroyed, so the
        // returned pointer is valid for as long as the widgets of the scene need it.
        kaynaklar.push_back(
            std::make_unique<KabukGaleriSeritKaynagi>(SeritDurumu{t, std::move(metin)}));
        return kaynaklar.back().get();
    }

    AlanSecici* secici(bool genis) {
        AlanSecici::Ayar a;
        a.kurulum = o.kurulum;
        // The second argument is empty, so the firm types come from the installation's own list.
        a.turler = AlanSecici::turleriBirlestir(o.kurulum->firmalar(), {});
        a.genis = genis;
        a.digerHesaplar = hesaplar;
        a.hesapAdi = QStringLiteral("Merkez");
        return new AlanSecici(a);
    }

    // Kabuğun içerik sütunu: şerit, firma seçici ve (verilirse) ekran.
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
        // The screen has stretch factor 1 and takes the height left over by the strip and the
        // selector. With a null screen the column ends after the selector.
        if (ekran) l->addWidget(ekran, 1);
        return sutun;
    }
};

// Ticari paketin alt çubuğu; seçili hedef "Daha çok" sayfasında (çubukta "Daha çok" seçilidir)
// ya da çubuğun ikinci hedefi.
AltCubuk* kabukGaleriAltCubugu(int secili) {
    const auto hedefler = paketHedefleri(QStringLiteral("ticari"), std::nullopt);
    // The order matters: the shortcuts are computed from the targets, and the same shortcuts are
    // then used both to reduce the link list and as a.kisayolKimlikleri, so the two stay
    // consistent.
    const auto kisayollar = kisayolKodlari(QStringLiteral("ticari"), std::nullopt,
                                           kKabukGaleriWebIzinleri, hedefler, false);
    AltCubuk::Ayar a;
    a.hedefler = hedefler;
    a.secili = secili;
    // Choosing a target does nothing, so the highlighted entry stays the one passed in as secili.
    // To show another selection the scene has to build a new bar.
    a.sec = [](int) {};
    a.baglantilar = kalanBaglantilar(
        webBaglantilari(QStringLiteral("ticari"), std::nullopt, kKabukGaleriWebIzinleri),
        kisayollar);
    a.kisayolKimlikleri = kisayollar;
    a.cevrimici = [] { return false; };
    a.baglantiAc = [](const WebBaglantisi&) {};
    return new AltCubuk(a);
}

// Ticari paketin yan menüsü; geniş kabukta bütün bağlantılar özet kısayolu olur, web bölümü
// görünsün diye burada süzülmez.
YanMenu* kabukGaleriYanMenusu(bool cevrimici) {
    YanMenu::Ayar a;
    a.hedefler = paketHedefleri(QStringLiteral("ticari"), std::nullopt);
    a.secili = 1;
    a.sec = [](int) {};
    a.baglantilar =
        webBaglantilari(QStringLiteral("ticari"), std::nullopt, kKabukGaleriWebIzinleri);
    // The flag is captured by value because the menu may call this long after the function and its
    // parameter are gone.
    a.cevrimici = [cevrimici] { return cevrimici; };
    a.baglantiAc = [](const WebBaglantisi&) {};
    return new YanMenu(a);
}

// İki durum bandı: yeniden eşleme ve iptal edilen cihaz.
QWidget* kabukGaleriBantlari() {
    auto* kutu = new QWidget;
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(8);
    // The first band receives an action, though an empty one, while the second receives no
    // callback at all, so both forms of the band are drawn.
    l->addWidget(new durum_ekrani::Bant(DurumTuru::yenidenEsleme, nullptr, [] {}));
    l->addWidget(new durum_ekrani::Bant(DurumTuru::cihazIptal, nullptr, {}));
    return kutu;
}

// Açamayan yönlendirme: hata iletisiyle.
WebYonlendirme* kabukGaleriYonlendirmesi() {
    WebYonlendirmeAyari a;
    a.paket = QStringLiteral("pro");
    a.aboneAdresi = QStringLiteral("https://demo.lorbek.com.tr");
    a.urlAc = [](QUrl) -> QCoro::Task<bool> { co_return false; };
    auto* w = new WebYonlendirme(a);
    // The failed result is put into the state directly, so the message is ready for the capture
    // without waiting for an opening attempt to run.
    w->durum()->sonucuGoster(WebAcmaSonucu::acilamadi);
    return w;
}

}  // namespace

// Geniş kabuk: yan menü (açık temada çevrimdışı web bölümüyle), şerit, seçici, en çok pencerenin
// %45'i yüksekliğinde kayan bantlar, yönlendirme; sonra seçicinin menüsü.
GALERI_SAHNESI(kabuk_genis) {
    KabukGaleriOrtami k(sahne, sahne.pencere());
    auto* satir = new QHBoxLayout(k.sayfa);
    satir->setContentsMargins(0, 0, 0, 0);
    satir->setSpacing(0);
    // The argument is the online flag. The theme named "acik" yields false and any other theme
    // yields true, so running the scene in more than one theme covers both states of the web
    // section.
    satir->addWidget(kabukGaleriYanMenusu(sahne.temaSecimi().ad != QStringLiteral("acik")));
    auto* cizgi = new KabukAyirici(1);
    cizgi->setFixedWidth(1);
    cizgi->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    satir->addWidget(cizgi);
    auto* govde = new QWidget;
    auto* gl = new QVBoxLayout(govde);
    gl->setContentsMargins(0, 0, 0, 0);
    auto* bantKutusu = new KabukKaydirmasi(kabukGaleriBantlari());
    // The cap follows the scene's window: a height of 800 gives 360. Bands that need more scroll
    // inside the box, which leaves room for the redirect page below.
    bantKutusu->setMaximumHeight(int(sahne.pencere().height() * 0.45));
    gl->addWidget(bantKutusu);
    gl->addWidget(kabukGaleriYonlendirmesi(), 1);
    satir->addWidget(k.icerik(true, SeritTuru::yok, std::nullopt, govde), 1);
    k.goster();
    k.cek(QStringLiteral("genis"));

    // The call starts the opening and does not wait for it to finish. The next line waits for the
    // layer, and if it does not appear the scene ends before its remaining captures.
    korumaliBaslat("galeri", k.sayfa->findChild<AlanSecici*>()->ac());
    if (!k.katmanAcildi(QStringLiteral("seçicinin menüsü"))) return;
    k.cek(QStringLiteral("secici-menu"));
    k.katmaniKapat();
}

// Dar kabuk (600 genişlik): şerit, seçici ve alt çubuk; "Daha çok" sayfası ve seçicinin sayfası.
GALERI_SAHNESI(kabuk_dar) {
    KabukGaleriOrtami k(sahne, QSize(600, sahne.pencere().height()));
    auto* l = new QVBoxLayout(k.sayfa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The blank widget stands where a screen would be. It absorbs the spare height, which keeps
    // the bottom bar at the lower edge of the window.
    l->addWidget(k.icerik(false, SeritTuru::kesinti,
                          QStringLiteral("Çevrimdışı – 3 kayıt bekliyor"), new QWidget),
                 1);
    auto* cubuk = kabukGaleriAltCubugu(1);
    l->addWidget(cubuk);
    k.goster();
    k.cek(QStringLiteral("dar"));

    // Seçili hedef "Daha çok" sayfasında: çubukta "Daha çok" seçilidir.
    auto* dahaCokCubugu = kabukGaleriAltCubugu(5);
    l->replaceWidget(cubuk, dahaCokCubugu);
    // replaceWidget() takes the old bar out of the layout but leaves it alive as a child of the
    // page. Without this delete it would remain on the page next to its replacement. From here on
    // use dahaCokCubugu, as cubuk no longer points to anything.
    delete cubuk;
    k.sahne.olaylar();
    k.cek(QStringLiteral("dar-daha-cok-secili"));

    korumaliBaslat("galeri", dahaCokCubugu->dahaCokAc());
    if (!k.katmanAcildi(QStringLiteral("\"Daha çok\" sayfası"))) return;
    k.cek(QStringLiteral("dahacok"));
    k.katmaniKapat();

    korumaliBaslat("galeri", k.sayfa->findChild<AlanSecici*>()->ac());
    if (!k.katmanAcildi(QStringLiteral("seçicinin sayfası"))) return;
    k.cek(QStringLiteral("secici-sayfa"));
    k.katmaniKapat();
}

// Şeridin dört türü.
GALERI_SAHNESI(kabuk_serit) {
    KabukGaleriOrtami k(sahne, sahne.pencere());
    auto* l = new QVBoxLayout(k.sayfa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(new Serit(k.kaynak(SeritTuru::yok, std::nullopt)));
    l->addWidget(new Serit(k.kaynak(SeritTuru::esitleniyor, QStringLiteral("Eşitleniyor (3/10)"))));
    l->addWidget(
        new Serit(k.kaynak(SeritTuru::kesinti, QStringLiteral("Çevrimdışı – 2 kayıt bekliyor"))));
    l->addWidget(new Serit(k.kaynak(SeritTuru::ret, QStringLiteral("1 kayıt reddedildi – bak"))));
    // Takes up the remaining height so that the strips keep their natural size at the top instead
    // of spreading over the window.
    l->addStretch(1);
    k.goster();
    k.cek(QStringLiteral("serit"));
}
