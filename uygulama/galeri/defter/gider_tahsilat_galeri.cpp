// Gider ile tahsilat ve ödeme formlarının galerisi, gerçek kurulum köküyle: boş, her doğrulama
// iletisi alanının yanında (tutar, kategori, dosya; cari, hesap, dev tutar), fişli, kaydedilmiş
// ve ikinci basıştan sonra hâlâ onaylı hâller; kategorisiz şirket; kart uyarısı; sesli taslakla
// onay şeridi (okunmuş). Kaydet düğmesi, tutar ve ret ya da onay kaydırılmayan çubukta.

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>

#include "../../tests/ekranlar/cari/cari_destegi.h"
#include "altyapi/koruma.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "galeri/galeri.h"
#include "ses/asistan_kanali.h"
#include "veri/ek_deposu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// A candidate account with just id and name filled in; the other fields keep their defaults.
HesapOzeti galeriHesapAdayi(std::int64_t id, const QString& ad) {
    HesapOzeti h;
    h.id = id;
    h.ad = ad;
    return h;
}

// Takes the place of the file picker: hands over 350 × 1024 = 358400 bytes labelled jpg without
// opening a window. The bytes are filler and not a real picture.
class GaleriEkSecici : public EkSecici {
  public:
    QCoro::Task<std::optional<EkDosyasi>> dosyaSec() override {
        co_return EkDosyasi{QByteArray(350 * 1024, 'x'), QStringLiteral("jpg")};
    }
};

// Hands over a small file labelled gif, the kind the expense form turns down, to bring up the file
// message.
class GaleriGifSecici : public EkSecici {
  public:
    QCoro::Task<std::optional<EkDosyasi>> dosyaSec() override {
        co_return EkDosyasi{QByteArray(1024, 'x'), QStringLiteral("gif")};
    }
};

// Puts the screen into the environment's page without margins. The layout takes ownership of the
// widget, and theme and size go on the navigator because the captures are taken from it.
void defterGaleriPenceresi(galeri::Sahne& sahne, CariOrtami& o, QWidget* ekran) {
    o.sayfa()->layout()->setContentsMargins(0, 0, 0, 0);
    o.sayfa()->layout()->addWidget(ekran);
    temaUygula(o.gezgin(), sahne.tema());
    o.gezgin()->resize(sahne.pencere());
    sahne.olaylar();
}

// Kaydırılan sayfanın içeriği (tam çekim için).
QWidget* defterSayfasi(QWidget* ekran) {
    // Looks for the expense body first, then the collection body, and returns the parent that
    // holds it. Null when the screen has neither.
    auto* govde = ekran->findChild<QWidget*>(QStringLiteral("ekran-gider"));
    if (!govde) govde = ekran->findChild<QWidget*>(QStringLiteral("ekran-tahsilat"));
    return govde ? govde->parentWidget() : nullptr;
}

// setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it is
// emitted by hand for handlers that listen to it. The name has to be in the list: findText gives
// -1 otherwise and clears the selection.
void defterKutuSec(QComboBox* k, const QString& ad) {
    const int i = k->findText(ad);
    k->setCurrentIndex(i);
    emit k->activated(i);
}

}  // namespace

// Walks one form through its life, each capture building on the state before it: empty, no amount,
// no category, wrong file, complete, saved, pressed twice, and last a draft arriving by voice.
GALERI_SAHNESI(gider_ekrani) {
    CariOrtami o;
    GiderEkraniAyari a;
    a.secici = std::make_shared<GaleriEkSecici>();
    // The voice is captured by value, so the lambda keeps its own copy and does not refer to o.
    a.taslak.seslendirici = [s = o.ses()](const QWidget*) { return s; };
    auto* ekran = new GiderEkrani(nullptr, a);
    defterGaleriPenceresi(sahne, o, ekran);
    sahne.cek(QStringLiteral("bos"), o.gezgin(), nullptr);

    korumaliBaslat("galeri", ekran->durum()->kaydet());  // tutar yok
    sahne.olaylar();
    sahne.cek(QStringLiteral("tutar-iletisi"), o.gezgin(), nullptr);

    ekran->tutarAlani()->setMetin(QStringLiteral("1.250,50"));
    sahne.olaylar();
    korumaliBaslat("galeri", ekran->durum()->kaydet());  // kategori yok: reddedilir
    sahne.olaylar();
    sahne.cek(QStringLiteral("reddedildi"), o.gezgin(), nullptr);

    // Fotoğraf yerine başka bir dosya: ileti "Dosya seç"in altında.
    korumaliBaslat("galeri", ekran->durum()->ekSec(std::make_shared<GaleriGifSecici>()));
    sahne.olaylar();
    sahne.cek(QStringLiteral("dosya-iletisi"), o.gezgin(), defterSayfasi(ekran));

    defterKutuSec(ekran->kategoriKutusu(), QStringLiteral("Kira"));
    ekran->aciklamaAlani()->setText(QStringLiteral("Kasım kirası, Şükrü Çağlayan İğdır Gıda"));
    // Now a jpg is offered in place of the gif, so the file message from the step before no longer
    // applies and the form can be saved.
    korumaliBaslat("galeri", ekran->durum()->ekSec(std::make_shared<GaleriEkSecici>()));
    sahne.olaylar();
    sahne.cek(QStringLiteral("fisli"), o.gezgin(), defterSayfasi(ekran));
    korumaliBaslat("galeri", ekran->durum()->kaydet());
    // Saving ends asynchronously; the success text is the sign that the record has been written.
    sahne.bekle([&] { return ekran->durum()->basariMetni().has_value(); }, "kayıt");
    sahne.cek(QStringLiteral("kaydedildi"), o.gezgin(), nullptr);
    // Çift tıkın ikincisi boşalan formu doğrulamaz: onay kalır, ileti çıkmaz.
    korumaliBaslat("galeri", ekran->durum()->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("ikinci-basis"), o.gezgin(), nullptr);

    // The draft names a category and a customer but leaves the account open with two candidates,
    // so the strip has to ask for it. The amount 12000.00 matches the heard words "on iki bin
    // lira".
    auto t = std::make_shared<GiderTaslagi>();
    t->duyulanMetin = QStringLiteral("kira gideri on iki bin lira");
    t->kategoriId = 10;
    t->tutar = QStringLiteral("12000.00");
    t->hesapAdaylari = {galeriHesapAdayi(1, QStringLiteral("Ziraat Bankası")),
                        galeriHesapAdayi(3, QStringLiteral("Kart POS"))};
    t->cari = CariSecimi::ozet(o.cari(1));
    o.kanal().gonder(t);
    sahne.olaylar();
    // Virtual time is moved on between two rounds of events, so timed work started by the draft
    // has run before the capture.
    o.zamanIlerlet(5);
    sahne.olaylar();
    sahne.cek(QStringLiteral("taslak"), o.gezgin(), defterSayfasi(ekran));
}

// Şirketin hiç gider kategorisi yok: form nereden ekleneceğini söyler.
GALERI_SAHNESI(gider_ekrani_kategorisiz) {
    CariOrtami o;
    // The categories go before the screen is created, since the form reads them when it is built.
    o.sql(QStringLiteral("DELETE FROM kategori"));
    auto* ekran = new GiderEkrani(nullptr, GiderEkraniAyari{});
    defterGaleriPenceresi(sahne, o, ekran);
    sahne.cek(QStringLiteral("bos"), o.gezgin(), nullptr);
}

// Follows the same path as the expense form, with two drafts at the end: a collection with two
// possible customers, then a payment in which everything is decided.
GALERI_SAHNESI(tahsilat_ekrani) {
    CariOrtami o;
    TahsilatEkraniAyari a;
    a.taslak.seslendirici = [s = o.ses()](const QWidget*) { return s; };
    auto* ekran = new TahsilatEkrani(nullptr, a);
    defterGaleriPenceresi(sahne, o, ekran);
    sahne.cek(QStringLiteral("bos"), o.gezgin(), nullptr);

    korumaliBaslat("galeri", ekran->durum()->kaydet());  // tutar yok
    sahne.olaylar();
    sahne.cek(QStringLiteral("tutar-iletisi"), o.gezgin(), nullptr);

    // The card account is what brings up the warning. It stays selected for the later steps, so
    // the saved collection uses it too.
    defterKutuSec(ekran->hesapKutusu(), QStringLiteral("Kart POS"));
    ekran->tutarAlani()->setMetin(QStringLiteral("150"));
    sahne.olaylar();
    korumaliBaslat("galeri", ekran->durum()->kaydet());  // cari yok: reddedilir
    sahne.olaylar();
    sahne.cek(QStringLiteral("kart-uyarisi"), o.gezgin(), defterSayfasi(ekran));

    // Dikkatsiz el: programın okuyamadığı tutar alanda ve kaydederken reddedilir.
    ekran->cariSecici()->durum()->sec(CariSecimi::ozet(o.cari(1)));
    ekran->tutarAlani()->setMetin(QStringLiteral("1.000.000.000.000.000.000.000"));
    sahne.olaylar();
    korumaliBaslat("galeri", ekran->durum()->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("tutar-cok-buyuk"), o.gezgin(), defterSayfasi(ekran));

    // Kaydedildi; çift tıkın ikincisi boşalan formu doğrulamaz.
    ekran->tutarAlani()->setMetin(QStringLiteral("2.500,00"));
    sahne.olaylar();
    korumaliBaslat("galeri", ekran->durum()->kaydet());
    sahne.bekle([&] { return ekran->durum()->basariMetni().has_value(); }, "kayıt");
    korumaliBaslat("galeri", ekran->durum()->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("kaydedildi"), o.gezgin(), nullptr);

    auto t = std::make_shared<TahsilatTaslagi>();
    t->duyulanMetin = QStringLiteral("Ahmet'ten 500 lira tahsilat");
    // Two customers fit the heard name, so the draft carries candidates and no chosen customer.
    t->cariAdaylari = {o.cari(1), o.cari(2)};
    t->tutar = QStringLiteral("500.00");
    t->aciklama = QStringLiteral("Kasım hesabı");
    o.kanal().gonder(t);
    sahne.olaylar();
    o.zamanIlerlet(5);
    sahne.olaylar();
    sahne.cek(QStringLiteral("taslak-adayli"), o.gezgin(), defterSayfasi(ekran));

    auto t2 = std::make_shared<TahsilatTaslagi>();
    t2->duyulanMetin = QStringLiteral("Ahmet Usta'ya 500 lira ödeme");
    // Turns the draft into a payment; the first draft left this field at its default and is a
    // collection.
    t2->tahsilat = false;
    t2->cari = CariSecimi::ozet(o.cari(1));
    t2->tutar = QStringLiteral("500.00");
    t2->hesapId = 2;
    o.kanal().gonder(t2);
    sahne.olaylar();
    o.zamanIlerlet(5);
    sahne.olaylar();
    sahne.cek(QStringLiteral("taslak"), o.gezgin(), defterSayfasi(ekran));
}
