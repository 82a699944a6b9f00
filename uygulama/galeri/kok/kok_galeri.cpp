// Uygulama kökünün kendi sayfaları: hesap açılırken, açılamayınca, PIN deposu beklenirken ve
// 15 sn'de yanıt vermeyince ("Yeniden dene"), işletme girişinin "Giriş seçimine dön" çubuğu.
// Gerçek hesap yöneticisi ve hesap klasörleri, sahte hizmet; kök sahnenin temasıyla çizilir.

#include <QApplication>

#include "../../tests/kok/kok_destegi.h"
#include "altyapi/tamamlayici.h"
#include "galeri/galeri.h"
#include "gorev_bekle.h"
#include "hatalar.h"
#include "sakin/giris_secimi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Pencere etkin: odak çerçevesi çizilir.
void kokGalerisiEtkin(galeri::Sahne& sahne, KokOrtami& o) {
    o.uyg->activateWindow();
    QApplication::setActiveWindow(o.uyg.get());
    sahne.olaylar();
}

// Kökü sahnenin teması ve pencere boyuyla kurup gösterir (açılış, ilk gösterilince başlar).
void kokGalerisiAc(galeri::Sahne& sahne, KokOrtami& o,
                   const std::function<void(KokAyari&)>& duzelt = {}) {
    o.tema = sahne.tema();
    o.boy = sahne.pencere();
    KokAyari a = o.ayar();
    // Runs after the default settings are built and before they are moved into the application, so
    // a scene can change a single field. The check is needed because calling an empty
    // std::function throws.
    if (duzelt) duzelt(a);
    o.uyg = std::make_unique<LorbekUygulamasi>(std::move(a));
    o.uyg->resize(o.boy);
    o.uyg->show();
    kokGalerisiEtkin(sahne, o);
}

// Güvenli deponun bir okuması askıda kalır (serbest bırakılana dek).
Tamamlayici<> kokGalerisiAskida(KokOrtami& o, const QString& anahtar) {
    Tamamlayici<> asili;
    // The gate and the caller hold copies of the same completer, so tamamla() on the returned one
    // is what ends the wait in here.
    o.platform->kapi = [asili, anahtar](const QString& islem, const QString& a) -> QCoro::Task<> {
        // Just the reading of the given key is held; other operations and keys pass at once. With
        // the key "pin", for example, the account list can still be read and the root gets as far
        // as the PIN step.
        if (islem == QLatin1String("oku") && a == anahtar) co_await asili;
    };
    return asili;
}

bool kokGalerisiOkudu(KokOrtami& o, const QString& anahtar) {
    // Looks in the platform's operation log, where a read of "pin" appears as "oku pin". Scenes
    // wait for this entry to be sure that the read has begun before they capture or move the
    // clock.
    return o.platform->islemler.contains(QStringLiteral("oku ") + anahtar);
}

}  // namespace

GALERI_SAHNESI(uygulama_koku) {
    const QString liste = QString::fromLatin1(HesapYoneticisi::kListeAnahtari);
    {
        // Hesap listesi okunurken: kök henüz hesabı açmadı.
        KokOrtami o;
        // The gate must be in place before kokGalerisiAc(), because showing the window starts the
        // opening and with it the read that is to be held.
        auto asili = kokGalerisiAskida(o, liste);
        kokGalerisiAc(sahne, o);
        sahne.bekle([&] { return kokGalerisiOkudu(o, liste); }, QStringLiteral("hesap açılışı"));
        sahne.cek(QStringLiteral("hesap-aciliyor"), o.uyg.get(), nullptr);
        o.platform->kapi = nullptr;
        asili.tamamla();
    }
    {
        KokOrtami o;
        // Unlike the hanging gate, this one fails for any operation on the list key, whatever its
        // kind.
        o.platform->kapi = [liste](const QString&, const QString& a) -> QCoro::Task<> {
            if (a == liste) {
                throw DurumHatasi(QStringLiteral(
                    "Hesap listesi okunamadı; güvenli depo yanıt vermiyor. Bilgisayarı yeniden "
                    "başlatıp tekrar deneyin."));
            }
            // Makes the lambda a coroutine, so the exception above is stored in the task and
            // reaches whoever awaits it. It also lets operations on other keys finish normally.
            co_return;
        };
        kokGalerisiAc(sahne, o);
        sahne.bekle([&] { return o.uyg->findChild<QWidget*>(QStringLiteral("acma-hatasi")); },
                    QStringLiteral("açılış hatası"));
        sahne.cek(QStringLiteral("acilamadi"), o.uyg.get(), nullptr);
    }
    {
        // Eşlenmiş hesap açıldı; cihaz PIN deposu yanıt vermiyor.
        KokOrtami o;
        // The mapped account and the PIN are both prepared before the window opens, so the root
        // passes the account step and stops at the PIN store.
        o.eslenmisKayit({7}, 7);
        o.pinKur();
        auto asili = kokGalerisiAskida(o, QStringLiteral("pin"));
        kokGalerisiAc(sahne, o);
        sahne.bekle([&] { return o.ana() == QLatin1String("pin-yukleniyor"); },
                    QStringLiteral("PIN deposu bekleniyor"));
        // The waiting page alone does not prove that the read has started, so the log is checked
        // as well before the clock is moved.
        sahne.bekle([&] { return kokGalerisiOkudu(o, QStringLiteral("pin")); },
                    QStringLiteral("PIN okuması"));
        sahne.cek(QStringLiteral("pin-bekleniyor"), o.uyg.get(), nullptr);
        // Time is advanced on the test clock by the limit itself, so the timeout page comes
        // without any real waiting.
        o.zaman->ilerlet(LorbekUygulamasiDurumu::kPinSiniri);
        sahne.bekle([&] { return o.ana() == QLatin1String("pin-hatasi"); },
                    QStringLiteral("PIN deposu zaman aşımı"));
        // Sayfanın tek düğmesi odağı kendisi alır.
        sahne.bekle(
            [&] {
                // Nothing may hold the focus yet, so the pointer is checked before its name is
                // compared. The capture has to wait for this, or the button could be drawn without
                // its focus frame.
                auto* w = o.uyg->focusWidget();
                return w && w->objectName() == QLatin1String("pin-yeniden-dene");
            },
            QStringLiteral("\"Yeniden dene\" odakta"));
        kokGalerisiEtkin(sahne, o);
        sahne.cek(QStringLiteral("pin-zaman-asimi"), o.uyg.get(), nullptr);
        o.platform->kapi = nullptr;
        asili.tamamla();
    }
    {
        // Eşlenmemiş hesap: işletme girişi seçildi; üstte seçime dönüş çubuğu.
        KokOrtami o;
        // Plugs in a factory that builds the real selection page and passes on its three
        // callbacks. Because the page is of this class, findChild<GirisSecimi*>() below can find
        // it.
        kokGalerisiAc(sahne, o, [](KokAyari& a) {
            a.kurucular.girisSecimi = [](KokKurucular::GirisSecimi g) -> QWidget* {
                return new GirisSecimi(std::move(g.isletme), std::move(g.sakin),
                                       std::move(g.vazgec));
            };
        });
        sahne.bekle([&] { return o.ana() == QLatin1String("giris-secimi-0"); },
                    QStringLiteral("giriş seçimi"));
        auto* secim = o.uyg->findChild<GirisSecimi*>();
        if (!secim) {
            sahne.hata(QStringLiteral("giriş seçimi yok"));
            return;
        }
        // The choice is made through the page's state rather than by a click, and the next wait
        // confirms that the business sign-in has replaced the selection.
        secim->durum()->sec(Secim::isletme);
        sahne.bekle(
            [&] { return o.uyg->findChild<QWidget*>(QStringLiteral("isletme-giris-geri")); },
            QStringLiteral("işletme girişi"));
        if (auto* d = o.uyg->findChild<QWidget*>(QStringLiteral("isletme-giris-geri")))
            d->setFocus(Qt::TabFocusReason);
        kokGalerisiEtkin(sahne, o);
        sahne.cek(QStringLiteral("isletme-girisi"), o.uyg.get(), nullptr);
    }
}

// Güvenli depo (masaüstünün anahtarlığı) hesap listesini 15 sn'de vermedi: pencere boş kalmaz,
// neyin beklendiği ve "Yeniden dene" gösterilir.
GALERI_SAHNESI(uygulama_koku_anahtar_deposu) {
    const QString liste = QString::fromLatin1(HesapYoneticisi::kListeAnahtari);
    KokOrtami o;
    auto asili = kokGalerisiAskida(o, liste);
    kokGalerisiAc(sahne, o);
    sahne.bekle([&] { return kokGalerisiOkudu(o, liste); }, QStringLiteral("hesap listesi"));
    // The read is still held at this point, so passing the store's limit brings up the page with
    // the same object name as the one shown for a failed read.
    o.zaman->ilerlet(LorbekUygulamasiDurumu::kDepoSiniri);
    sahne.bekle([&] { return o.uyg->findChild<QWidget*>(QStringLiteral("acma-hatasi")); },
                QStringLiteral("deponun beklendiği sayfa"));
    sahne.bekle(
        [&] {
            auto* w = o.uyg->focusWidget();
            return w && w->objectName() == QLatin1String("acma-yeniden-dene");
        },
        QStringLiteral("\"Yeniden dene\" odakta"));
    kokGalerisiEtkin(sahne, o);
    sahne.cek(QStringLiteral("yanit-yok"), o.uyg.get(), nullptr);
    o.platform->kapi = nullptr;
    asili.tamamla();
}
