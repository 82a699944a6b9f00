// İşletme kabuğunun tamamı: pencere genişliğinde, 900 genişlikte (yan menü yazı ölçeğinde yer
// kalınca, yoksa alt çubuk) ve darda (600, alt çubuk); her biri asistan paneli kapalı ve açık
// (çok genişte yazı ölçeğinde yer kalınca içeriğin yanında, yoksa altında); ticari firmada
// pencere genişliğinde ve darda panel bir cevapla ve adaylarla (altta, büyük yazıda sıkışık
// hâl: başlık, kapatma, komut ve cevap), her genişlikte satış ekranı üç satırlı sepetle
// (çubuklar yüksekliğin yarısını alırken bir satır bütünüyle görünür) ve pencere genişliğinde
// ilk açılışında ayarlar (başından); apartman firması. Paylaşımlı cihazda uzun adlı kullanıcının
// oturum çubuğu (büyük yazıda ad bütün).

#include <QApplication>
#include <QLineEdit>

#include "../../tests/kurulum/kurulum_destegi.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/asistan_paneli.h"
#include "ekranlar/ayarlar/ayarlar_ekrani.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "galeri/galeri.h"
#include "kesinti/sepet_durumu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

constexpr int kKabukGaleriDarGenislik = 600;
// 840 ile 1000 arası: yüzde 100'de yan menü; büyük yazıda yan menü yer kalırsa.
constexpr int kKabukGaleriOrtaGenislik = 900;

// Eşlenmiş, verisi inmiş tek firmalı hesap (asistan ayarı açık) ve sahnenin kökü; kök
// kurulumdan önce gider (kabuk kapanan kurulumu dinlemesin).
struct KabukGaleriKoku {
    galeri::Sahne& sahne;
    KurulumOrtami o;
    Gezgin gezgin;
    Kabuk* kabuk = nullptr;

    // paylasimli: cihaz uzun adlı kullanıcıyla paylaşımlı (oturum çubuğu görünür).
    KabukGaleriKoku(galeri::Sahne& s, const char* paket, bool paylasimli = false) : sahne(s) {
        const QString ad = QString::fromUtf8(paket) == QStringLiteral("apartman")
                               ? QStringLiteral("Işıklar Sitesi Yönetimi")
                               : QStringLiteral("Çağlayan Gıda Ltd. Şti.");
        o.firmalar.setFirmalar({{7, ad, QStringLiteral("sirket-7"), QString::fromUtf8(paket)}});
        o.esitleme.setSayfalar({SiraliJson{
            {"data",
             {{"company", {{"id", 7}, {"name", ad.toStdString()}, {"edition", paket}}},
              {"accounts",
               {{{"id", 1}, {"name", "Merkez kasa"}, {"type", "cash"}, {"currency_code", "TRY"}},
                {{"id", 2}, {"name", "Banka"}, {"type", "bank"}, {"currency_code", "TRY"}}}},
              {"account_balances", {{{"id", 1}, {"balance", "1250.00"}}}},
              // Aynı adlı iki ürün: asistan hangisi olduğunu sorar, adaylar sunar.
              {"items",
               {{{"id", 1}, {"name", "Ekmek"}, {"unit", "adet"}, {"price", "10.00"}},
                {{"id", 2}, {"name", "Ekmek"}, {"unit", "adet"}, {"price", "12.50"}}}}}}}});
        o.ac();
        bekle(o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa 1"), kEslemeKodu,
                                  std::nullopt));
        bekle(o.kurulum->firmaVerisiniIndir());
        o.islerBitsin();
        if (paylasimli) {
            o.kullanicilar.setHesapKullanicisi({5,
                                                QStringLiteral("İsmail Çağlar Öztürkoğlu"),
                                                QStringLiteral("yonetici"),
                                                {{7, QStringLiteral("ab")}}});
            bekle(o.kurulum->oturumYoneticisi()->paylasimliYap(QStringLiteral("135790")));
            o.islerBitsin();
        }
        o.kurulum->firmaVeritabani()->metaYaz(QStringLiteral("ses_asistani"), "1");
        temaUygula(&gezgin, sahne.tema());
        gezgin.resize(sahne.pencere());

        KabukAyari a;
        a.kurulum = o.kurulum;
        a.saat = o.zaman->saat();
        a.urlAc = [](QUrl) -> QCoro::Task<bool> { co_return true; };
        a.asistanPaneli = &Kabuk::asistanPaneliKur;
        kabuk = new Kabuk(std::move(a));
        kabuk->setProperty("sayfa", true);
        gezgin.ac(RotaTuru::sayfa, kabuk);
        new BildirimCubugu(&gezgin, o.zaman->bekle());
        gezgin.show();
        gezgin.activateWindow();
        QApplication::setActiveWindow(&gezgin);
        yenile();
    }

    void yenile() {
        sahne.olaylar();
        kabuk->yenileSimdi();
        sahne.olaylar();
    }

    void genislik(int w) {
        gezgin.resize(w, sahne.pencere().height());
        yenile();
    }

    bool tamOldu() {
        return sahne.bekle([this] { return kabuk->bicim() == KabukBicimi::tam; },
                           QStringLiteral("tam kabuk"));
    }

    // Panel kapalı ve açık iki çekim; panel açılınca kurulmuş olmalı. cevapli: panel bir
    // sorgunun cevabıyla ve bir soruya sunulan adaylarla da çekilir.
    void panelliCek(const QString& on, bool cevapli = false) {
        sahne.cek(on, &gezgin, nullptr);
        kabuk->durum()->paneliAc();
        yenile();
        if (!sahne.bekle([this] { return kabuk->panel() && kabuk->panel()->isVisible(); },
                         QStringLiteral("asistan paneli")))
            return;
        sahne.cek(on + QStringLiteral("-asistan"), &gezgin, nullptr);
        if (cevapli) {
            komutCek(QStringLiteral("Bekleyen kayıtlar kaç"),
                     on + QStringLiteral("-asistan-cevap"));
            komutCek(QStringLiteral("Ekmeğin fiyatı ne"), on + QStringLiteral("-asistan-adaylar"));
        }
        kabuk->durum()->paneliKapat();
        yenile();
    }

    // Açık panele komutu yazıp gönderir; cevap gelince çeker.
    void komutCek(const QString& komut, const QString& durum) {
        auto* panel = qobject_cast<AsistanPaneli*>(kabuk->panel());
        const auto denetci = kabuk->durum()->denetci();
        if (!panel || !denetci) {
            sahne.hata(QStringLiteral("gerçek asistan paneli yok"));
            return;
        }
        panel->komutAlani()->setText(komut);
        panel->durum()->gonder();
        if (!sahne.bekle(
                [&] {
                    o.zaman->hepsiniBitir();
                    return panel->durum()->surenIs() == 0 &&
                           denetci->durum() == AsistanDurumu::bos && denetci->cevap();
                },
                durum))
            return;
        yenile();
        sahne.cek(durum, &gezgin, nullptr);
    }

    // Ayarlar ilk açılışında (bekleyen sayısı gelince, başından); sonra özete döner.
    void ayarlarCek(const QString& on) {
        if (!kabuk->durum()->git(QStringLiteral("ayarlar"))) return;
        yenile();
        auto* ekran = qobject_cast<AyarlarEkrani*>(kabuk->hedefEkrani(QStringLiteral("ayarlar")));
        if (!sahne.bekle([&] { return ekran && ekran->durum()->bekleyen.has_value(); },
                         QStringLiteral("ayarlar")))
            return;
        yenile();
        sahne.cek(on + QStringLiteral("-ayarlar"), &gezgin, nullptr);
        kabuk->durum()->git(QStringLiteral("ozet"));
        yenile();
    }

    // Satış hedefi üç kartsız satırla; sonra özete döner (sepet ekranla yaşar, bir kez dolar).
    void satisCek(const QString& on) {
        if (!kabuk->durum()->git(QStringLiteral("satis"))) return;
        yenile();
        auto* ekran = gezgin.findChild<SatisEkrani*>();
        if (!sahne.bekle([&] { return ekran && ekran->durum()->sepet(); },
                         QStringLiteral("satış ekranı")))
            return;
        SepetDurumu& sepet = *ekran->durum()->sepet();
        if (sepet.bos()) {
            sepet.elleSatir(QStringLiteral("Ekmek"), QStringLiteral("10.00"),
                            QStringLiteral("0.01"));
            sepet.elleSatir(QStringLiteral("Süt 1 lt"), QStringLiteral("32.50"),
                            QStringLiteral("0.01"));
            sepet.elleSatir(QStringLiteral("Poşet (büyük boy, baskılı)"), QStringLiteral("0.50"),
                            QStringLiteral("0.20"));
            ekran->durum()->toplamla(QStringLiteral("Poşet (büyük boy, baskılı) sepete eklendi."));
        }
        yenile();
        sahne.cek(on + QStringLiteral("-satis"), &gezgin, nullptr);
        kabuk->durum()->git(QStringLiteral("ozet"));
        yenile();
    }
};

// Geniş, orta ve dar kabuk; her biri asistan paneli kapalı ve açık.
void isletmeKabuguSahnesi(galeri::Sahne& sahne, const char* tur) {
    KabukGaleriKoku k(sahne, tur);
    if (!k.tamOldu()) return;
    const bool satis = QString::fromUtf8(tur) == QStringLiteral("ticari");
    k.panelliCek(QStringLiteral("genis"), satis);
    if (satis) k.satisCek(QStringLiteral("genis"));
    if (satis) k.ayarlarCek(QStringLiteral("genis"));
    k.genislik(kKabukGaleriOrtaGenislik);
    k.panelliCek(QStringLiteral("orta"));
    if (satis) k.satisCek(QStringLiteral("orta"));
    k.genislik(kKabukGaleriDarGenislik);
    k.panelliCek(QStringLiteral("dar"), satis);
    if (satis) k.satisCek(QStringLiteral("dar"));
}

}  // namespace

GALERI_SAHNESI(isletme_kabugu) {
    isletmeKabuguSahnesi(sahne, "ticari");
}

GALERI_SAHNESI(isletme_kabugu_apartman) {
    isletmeKabuguSahnesi(sahne, "apartman");
}

// Paylaşımlı cihaz: oturum çubuğunda uzun adlı kullanıcı, pencere genişliğinde ve darda.
GALERI_SAHNESI(isletme_kabugu_paylasimli) {
    KabukGaleriKoku k(sahne, "ticari", true);
    if (!k.tamOldu()) return;
    if (!sahne.bekle([&] { return k.gezgin.findChild<QWidget*>(QStringLiteral("oturum-cubugu")); },
                     QStringLiteral("oturum çubuğu")))
        return;
    sahne.cek(QStringLiteral("genis"), &k.gezgin, nullptr);
    k.genislik(kKabukGaleriDarGenislik);
    sahne.cek(QStringLiteral("dar"), &k.gezgin, nullptr);
}
