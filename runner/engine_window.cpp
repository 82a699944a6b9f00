/*
 * Ties the engine's lifetime to a top-level window. OnCreate builds the controller, registers the
 * plugins, embeds the view and leaves the window hidden until a frame arrives. Afterwards events
 * are offered to the engine before the base class. The controller in denetci_ is the shared state:
 * handlers check it because events can arrive while it is absent, and it is released on destroy
 * or, at the latest, in the destructor.
 */
#include "engine_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "altyapi/koruma.h"
#include "bluetooth_yazici_eklentisi.h"
#include "bulut_cekirdegi_eklentisi.h"
#include "dosya_secici_eklentisi.h"
#include "guncelleyici_eklentisi.h"
#include "guvenli_depo_eklentisi.h"
#include "konusma_tanima_eklentisi.h"
#include "kullanici_dogrulama_eklentisi.h"
#include "metin_okuma_eklentisi.h"
#include "url_acici_eklentisi.h"
#include "web_gorunumu_eklentisi.h"
#include "yazdirma_eklentisi.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace lorbek {

EngineWindow::EngineWindow(const EngineProject& proje) : proje_(proje) {}

EngineWindow::~EngineWindow() {
    // Covers a window deleted without OnDestroy having released the controller; a virtual call
    // from the base destructor would no longer reach this class.
    if (denetci_) EngineViewControllerDestroy(std::move(denetci_));
}

bool EngineWindow::OnCreate() {
    if (!Win32Window::OnCreate()) return false;
    // The client area is read only after the base class has created the window, since it sets the
    // size of the view.
    const QRect alan = ClientArea();
    denetci_ = EngineViewControllerCreate(alan.width(), alan.height(), proje_);
    // Without an engine or a view, the controller is released at once and creation reports
    // failure.
    if (!denetci_->motor() || !denetci_->gorunum()) {
        EngineViewControllerDestroy(std::move(denetci_));
        return false;
    }
    Motor& motor = *denetci_->motor();
    RegisterAllPlugins(motor);
    SetContent(EngineViewGetWindow(denetci_->gorunum()));
    EngineSetStartFailureCallback(motor, [this](const QString&) {
        // Motorun kendi çağrısı bitsin diye kapanış sonraki turda.
        QTimer::singleShot(0, this, &EngineWindow::uygulamaBaslatilamadi);
    });
    // Pencere boş görünmesin: ilk kare hazır olunca gösterilir.
    EngineSetNextFrameCallback(motor, [this] { Show(); });
    // Requested after the callback is in place, so a frame is still to come that will trigger
    // Show().
    EngineForceRedraw(motor);
    return true;
}

void EngineWindow::uygulamaBaslatilamadi() {
    // Set before Destroy(), so code that runs during the teardown already sees the failure.
    baslatilamadi_ = true;
    koru("pencere kapanışı", [this] { Destroy(); });
    QCoreApplication::quit();
}

bool EngineWindow::HandleMessage(QEvent* olay) {
    if (denetci_) {
        // A value, true or false, is the engine's final answer and the base class is skipped; an
        // empty result lets the event continue below.
        if (const auto sonuc = EngineHandleTopLevelWindowProc(*denetci_, this, olay)) {
            // Motorun işlediği kapatma isteği pencereyi kapatmaz.
            if (olay->type() == QEvent::Close) olay->ignore();
            return *sonuc;
        }
        if (olay->type() == QEvent::ApplicationFontChange)
            EngineReloadSystemFonts(*denetci_->motor());
    }
    return Win32Window::HandleMessage(olay);
}

#ifdef _WIN32
bool EngineWindow::HandleNativeMessage(void* ileti, qintptr* sonuc) {
    const MSG* m = static_cast<const MSG*>(ileti);
    // The message still goes on to the base class after the fonts are reloaded.
    if (denetci_ && m->message == WM_FONTCHANGE) EngineReloadSystemFonts(*denetci_->motor());
    return Win32Window::HandleNativeMessage(ileti, sonuc);
}
#endif

void EngineWindow::OnDestroy() {
    // The engine is released before the base class tears down the window that holds its view.
    if (denetci_) EngineViewControllerDestroy(std::move(denetci_));
    Win32Window::OnDestroy();
}

void RegisterAllPlugins(Motor& motor) {
    // Each plugin gets the registrar belonging to its own name, so the names must stay distinct.
    auto kaydedici = [&motor](const char* ad) -> EklentiKaydedici& {
        return EngineGetPluginRegistrar(motor, QString::fromLatin1(ad));
    };
    guncelleyiciKaydet(kaydedici("guncelleyici"));
    dosyaSeciciKaydet(kaydedici("dosya_secici"));
    bulutCekirdegiKaydet(kaydedici("bulut_cekirdegi"));
    webGorunumuKaydet(kaydedici("web_gorunumu"));
    guvenliDepoKaydet(kaydedici("guvenli_depo"));
    metinOkumaKaydet(kaydedici("metin_okuma"));
    kullaniciDogrulamaKaydet(kaydedici("kullanici_dogrulama"));
    bluetoothYaziciKaydet(kaydedici("bluetooth_yazici"));
    yazdirmaKaydet(kaydedici("yazdirma"));
    konusmaTanimaKaydet(kaydedici("konusma_tanima"));
    urlAciciKaydet(kaydedici("url_acici"));
}

}  // namespace lorbek
