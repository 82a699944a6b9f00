/*
 * Implements the top-level window: Create() places it and makes the native handle, events then
 * pass through HandleMessage(), and an accepted close leads to Destroy() and, if enabled, to the
 * end of the event loop. Create() doesn't show the window; that is left to Show(). OnCreate() and
 * OnDestroy() are the hooks around the window's life. A single content widget fills the client
 * area and receives the keyboard focus.
 */
#include "win32_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "motor_gorunum_denetcisi.h"
#include "pencere_olcusu.h"
#include "simge.h"

#ifdef _WIN32
#include <dwmapi.h>
#include <windows.h>
#endif

namespace lorbek {

namespace {

QScreen* kokeneEnYakinEkran(QPoint koken) {
    const auto ekranlar = QGuiApplication::screens();
    QList<QRect> alanlar;
    for (const auto* e : ekranlar) {
        // Ekran alanları mantıksal; köken de öyle.
        alanlar.append(e->geometry());
    }
    const int i = enYakinEkran(koken, alanlar);
    // With no screens listed this falls back to primaryScreen(), which may be null; Create()
    // checks for that before using the screen.
    return i >= 0 ? ekranlar[i] : QGuiApplication::primaryScreen();
}

}  // namespace

Win32Window::Win32Window() {
    // Qt must not end the program because of this window; kapandi() decides that through
    // kapanincaCik_.
    setAttribute(Qt::WA_QuitOnClose, false);
}

Win32Window::~Win32Window() {
    // Any derived part is already gone here, so Destroy() reaches this class's own OnDestroy().
    Destroy();
}

bool Win32Window::Create(const QString& baslik, QPoint koken, QSize boyut) {
    // Clears what an earlier Create() left, so the call can be repeated.
    Destroy();
    setWindowTitle(baslik);
    setWindowIcon(lorbekSimgeSeti());

    QScreen* ekran = kokeneEnYakinEkran(koken);
    const unsigned dpi = EngineDpiForMonitor(ekran);
#ifdef _WIN32
    // Windows'ta boyut çerçeve ve başlık çubuğu dahil dış boyuttur; kullanılabilir alan
    // kökene en yakın monitörün görev çubuğu dışındaki alanı (fiziksel piksel).
    QRect alan;
    MONITORINFO bilgi{};
    // GetMonitorInfoW needs the structure size filled in beforehand. If the call fails, alan stays
    // empty and the scaled rectangle is used unfitted.
    bilgi.cbSize = sizeof(bilgi);
    const POINT nokta{koken.x(), koken.y()};
    if (GetMonitorInfoW(MonitorFromPoint(nokta, MONITOR_DEFAULTTONEAREST), &bilgi)) {
        alan = QRect(bilgi.rcWork.left, bilgi.rcWork.top, bilgi.rcWork.right - bilgi.rcWork.left,
                     bilgi.rcWork.bottom - bilgi.rcWork.top);
    }
    const QRect fiziksel = ilkPencereAlani(koken, boyut, dpi, alan);
    const auto hwnd = reinterpret_cast<HWND>(winId());
    if (!hwnd) return false;
    // Moves and sizes the window without changing its stacking order or activating it.
    SetWindowPos(hwnd, nullptr, fiziksel.x(), fiziksel.y(), fiziksel.width(), fiziksel.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
#else
    // Qt kendi ölçeğiyle çalışır: ekranın mantıksal alanı fiziksele çevrilir, sonuç ekranın
    // oranına bölünür. Çerçeveyi pencere yöneticisi ekler.
    const qreal oran = ekran ? ekran->devicePixelRatio() : 1.0;
    QRect alan;
    if (ekran) {
        const QRect a = ekran->availableGeometry();
        alan = QRect(static_cast<int>(a.x() * oran), static_cast<int>(a.y() * oran),
                     static_cast<int>(a.width() * oran), static_cast<int>(a.height() * oran));
    }
    // With ratio 1.5, dpi 144 and a logical area of 1280x680 from (0, 0), alan is 1920x1020. The
    // wanted 1920x1080 at (15, 15) becomes 1920x1020 at (0, 0), and dividing by 1.5 gives 1280x680
    // again.
    const QRect fiziksel = ilkPencereAlani(koken, boyut, dpi, alan);
    move(static_cast<int>(fiziksel.x() / oran), static_cast<int>(fiziksel.y() / oran));
    resize(static_cast<int>(fiziksel.width() / oran), static_cast<int>(fiziksel.height() / oran));
    // Asking for the id creates the native window, which makes windowHandle() non-null below.
    winId();
#endif
    if (!windowHandle()) return false;
    // Set before OnCreate(), so a Destroy() from that point on also hides the window.
    tutamakVar_ = true;
    ApplyTitleBarTheme(this);
    return OnCreate();
}

// Can run several times, from Create(), after closing and from the destructor. OnDestroy() is
// called on every run, so it has to cope with repeats; hiding depends on the flag, which is
// cleared first.
void Win32Window::Destroy() {
    OnDestroy();
    if (tutamakVar_) {
        tutamakVar_ = false;
        hide();
    }
}

// Client area in physical pixels, with fractions cut off.
QRect Win32Window::ClientArea() const {
    const qreal oran = devicePixelRatioF();
    return QRect(0, 0, static_cast<int>(width() * oran), static_cast<int>(height() * oran));
}

void Win32Window::SetContent(QWidget* icerik) {
    icerik_ = icerik;
    if (!icerik_) return;
    // The window becomes the parent and so the owner. setParent() hides a widget, which is why
    // show() follows.
    icerik_->setParent(this);
    icerik_->setGeometry(rect());
    icerik_->show();
    icerik_->setFocus();
}

void Win32Window::EnableQuitOnClose(bool kapaninca) {
    kapanincaCik_ = kapaninca;
}

// Returns whether the window was visible before the call.
bool Win32Window::Show() {
    const bool onceki = isVisible();
    showNormal();
    return onceki;
}

void Win32Window::ApplyTitleBarTheme(QWidget* pencere) {
#ifdef _WIN32
    DWORD deger = 0;
    DWORD boyut = sizeof(deger);
    std::optional<std::uint32_t> okunan;
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &deger, &boyut) == ERROR_SUCCESS) {
        okunan = deger;
    }
    // If the setting couldn't be read, no attribute is set.
    if (const auto koyu = koyuBaslikCubugu(okunan)) {
        const BOOL karanlik = *koyu ? TRUE : FALSE;
        DwmSetWindowAttribute(reinterpret_cast<HWND>(pencere->winId()), 20, &karanlik,
                              sizeof(karanlik));
    }
#else
    // Başlık çubuğunu pencere yöneticisi kendi temasıyla çizer.
    Q_UNUSED(pencere);
#endif
}

bool Win32Window::HandleMessage(QEvent* olay) {
    switch (olay->type()) {
        case QEvent::Close: {
            // The base class runs first because its close handling may refuse the event; teardown
            // follows acceptance only. Returning here keeps the event from being handled a second
            // time below.
            const bool sonuc = QWidget::event(olay);
            if (olay->isAccepted()) kapandi();
            return sonuc;
        }
        case QEvent::Resize:
            if (icerik_) icerik_->setGeometry(rect());
            break;
        case QEvent::WindowActivate:
            // Klavye içeriğe gider; içerikte odaklanmış bir denetim varsa (pencere etkin değilken
            // odaklanan PIN alanı, pencereye dönülünce yazılan alan) Qt onu kendisi geri verir.
            if (icerik_) {
                QWidget* odak = focusWidget();
                if (odak != icerik_ && !icerik_->isAncestorOf(odak)) icerik_->setFocus();
            }
            break;
        default:
            break;
    }
    return QWidget::event(olay);
}

void Win32Window::kapandi() {
    Destroy();
    // Quitting comes after teardown, so OnDestroy() has run before the event loop ends.
    if (kapanincaCik_) QCoreApplication::quit();
}

bool Win32Window::OnCreate() {
    return true;
}

void Win32Window::OnDestroy() {}

bool Win32Window::event(QEvent* olay) {
    return HandleMessage(olay);
}

#ifdef _WIN32
bool Win32Window::HandleNativeMessage(void* ileti, qintptr* sonuc) {
    const MSG* m = static_cast<const MSG*>(ileti);
    if (m->message == 0x0320 /* WM_DWMCOLORIZATIONCOLORCHANGED */) {
        // The theme setting is read again here, so the title bar follows a change while the
        // program runs.
        ApplyTitleBarTheme(this);
        *sonuc = 0;
        return true;
    }
    return false;
}

bool Win32Window::nativeEvent(const QByteArray& tur, void* ileti, qintptr* sonuc) {
    // The type is checked first because the message may be read as a MSG only for this type.
    // Unhandled messages go on to Qt.
    if (tur == "windows_generic_MSG" && HandleNativeMessage(ileti, sonuc)) return true;
    return QWidget::nativeEvent(tur, ileti, sonuc);
}
#endif

}  // namespace lorbek
