// Cari seçici ve hızlı cari formunun galerisi, gerçek kurulum köküyle: seçicinin adayları,
// sonuçları (bekleyen cariyle), bulunamadı ve seçili hâlleri; formun reddedilmiş hâli ve sesli
// taslak şeridi.

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "../../tests/ekranlar/cari/cari_destegi.h"
#include "altyapi/koruma.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/cari/cari_secici.h"
#include "ekranlar/cari/hizli_cari_formu.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "galeri/galeri.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Ortamın kök gezgini sahnenin teması ve penceresiyle.
void cariGaleriPenceresi(galeri::Sahne& sahne, CariOrtami& o) {
    // Theme and size go onto the environment's own root gezgin, not the one Sahne::gezgin() would
    // build. That is why the shots in both scenes pass o.gezgin() to cek explicitly. The event
    // turns let the layout settle at the new size first.
    temaUygula(o.gezgin(), sahne.tema());
    o.gezgin()->resize(sahne.pencere());
    sahne.olaylar();
}

}  // namespace

// One picker is taken through four states in order. Each later state is set through durum(),
// events are run, and only then is the shot taken, so the order of the calls is the order of the
// pictures.
GALERI_SAHNESI(cari_secici) {
    CariOrtami o;
    // The name contains "Market", which is the text searched for below, so the pending record is
    // there when the results are drawn.
    o.bekleyenCariler(1, QStringLiteral("Market Şükrü Çağlayan İğdır Gıda"));
    auto* kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto* icerik = new QWidget;
    icerik->setProperty("sayfa", true);
    auto* form = new QWidget;
    auto* fl = new QVBoxLayout(form);
    fl->setContentsMargins(0, 16, 0, 16);
    CariSecici::Ayar a;
    a.baslik = QStringLiteral("Cari (isteğe bağlı)");
    a.adaylar = {o.cari(1), o.cari(2)};
    auto* secici = new CariSecici(a);
    fl->addWidget(secici);
    fl->addStretch(1);
    auto* il = new QVBoxLayout(icerik);
    il->addWidget(new FormGovdesi(form));
    kaydirma->setWidget(icerik);
    // The page's own margins are dropped so that the scroll area reaches the window edges.
    o.sayfa()->layout()->setContentsMargins(0, 0, 0, 0);
    o.sayfa()->layout()->addWidget(kaydirma);
    cariGaleriPenceresi(sahne, o);

    sahne.cek(QStringLiteral("adaylar"), o.gezgin(), nullptr);
    secici->durum()->ara(QStringLiteral("market"));
    sahne.olaylar();
    // Only this shot passes icerik, so when PNG writing is on a second "-tam" picture of the full
    // content is saved, including what is scrolled out of the window.
    sahne.cek(QStringLiteral("sonuclar"), o.gezgin(), icerik);
    secici->durum()->ara(QStringLiteral("zzz"));
    sahne.olaylar();
    sahne.cek(QStringLiteral("bulunamadi"), o.gezgin(), nullptr);
    secici->durum()->sec(CariSecimi::ozet(o.cari(1)));
    sahne.olaylar();
    sahne.cek(QStringLiteral("secili"), o.gezgin(), nullptr);
}

GALERI_SAHNESI(hizli_cari) {
    CariOrtami o;
    cariGaleriPenceresi(sahne, o);
    TaslakAyari ta;
    // The voice is captured by value, so o.ses() is read once and both forms below get that same
    // voice for whichever widget asks.
    ta.seslendirici = [s = o.ses()](const QWidget*) { return s; };

    // Taslaksız, reddedilmiş.
    auto bos = hizliCariFormuAc(o.sayfa(), nullptr, ta);
    sahne.olaylar();
    // The form is reached as the content of the topmost route. If something else is on top the
    // cast gives null, and the scene records an error and stops before f is used.
    auto* f = qobject_cast<HizliCariFormu*>(o.gezgin()->ust()->icerik());
    if (!f) {
        sahne.hata(QStringLiteral("form açılmadı"));
        return;
    }
    // Doğrulama iletileri alanlarının altında; yazma hizmetinin reddi düğmenin yanında.
    korumaliBaslat("galeri", f->durum()->kaydet());
    sahne.olaylar();
    // Nothing has been typed yet, so this first save runs with an empty name.
    sahne.cek(QStringLiteral("ad-iletisi"), o.gezgin(), nullptr);
    f->findChild<QLineEdit*>(QStringLiteral("cari-ad"))->setText(QStringLiteral("İğdır Gıda"));
    // Nine digits, one short of the ten in a Turkish tax number. The name is filled by now, so
    // this field alone is at fault.
    f->findChild<QLineEdit*>(QStringLiteral("cari-vkn"))->setText(QStringLiteral("123456789"));
    korumaliBaslat("galeri", f->durum()->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("vkn-iletisi"), o.gezgin(), nullptr);
    // Emptying the number leaves the name as the only field that can be refused in the next step.
    f->findChild<QLineEdit*>(QStringLiteral("cari-vkn"))->clear();
    // Sınırı aşan ad: iletisi adın yanında, ad alanı görünür yere kaydırılır (ret çubukta, alan
    // ekranın dışında kalıyordu).
    f->findChild<QLineEdit*>(QStringLiteral("cari-ad"))
        ->setText(QStringLiteral("İğdır Gıda Pazarlama ").repeated(13).left(256));
    // The name above is 21 characters repeated 13 times, 273 in all, cut to 256. Focus is put on
    // another field before saving, so the shot shows whether the form brings the name back into
    // view by itself.
    f->findChild<QLineEdit*>(QStringLiteral("cari-vkn"))->setFocus();
    korumaliBaslat("galeri", f->durum()->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("ad-uzun"), o.gezgin(), nullptr);
    // Yazma hizmetinin bir alana ait olmayan reddi düğmenin yanında.
    f->findChild<QLineEdit*>(QStringLiteral("cari-ad"))->setText(QStringLiteral("İğdır Gıda"));
    // The message is written straight into the form's state without calling kaydet(), so no
    // service has to refuse anything for this picture.
    f->durum()->hata(QStringLiteral("Cihaz henüz eşlenmemiş."));
    sahne.olaylar();
    sahne.cek(QStringLiteral("reddedildi"), o.gezgin(), nullptr);
    // The first form is closed before the second opens, so the last ust()->icerik() below refers
    // to the voice form.
    Gezgin::kapat(f);
    sahne.olaylar();

    // Sesli taslakla: kaydet düğmesinin yerinde onay şeridi.
    auto t = std::make_shared<HizliCariTaslagi>();
    t->duyulanMetin = QStringLiteral("yeni cari Şükrü Çağlayan");
    t->ad = QStringLiteral("Şükrü Çağlayan");
    auto sesli = hizliCariFormuAc(o.sayfa(), t, ta);
    sahne.olaylar();
    // The environment's clock is moved on by hand, so the reading of the draft moves forward
    // without real waiting.
    o.zamanIlerlet(5);
    sahne.cek(QStringLiteral("sesli-taslak"), o.gezgin(), nullptr);
    Gezgin::kapat(o.gezgin()->ust()->icerik());
    sahne.olaylar();
}
