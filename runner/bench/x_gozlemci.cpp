/*
 * Runs a program on a private X server and measures, from outside, how long it takes to show its
 * first painted window. Xvfb supplies the display name, Gozlemci connects to it, and olc starts
 * the program, reads window and damage events, inspects the mapped files and ends the process
 * group. All times count from just before the spawn on a steady clock. onbellektenAt is separate:
 * it takes a file list such as the one olc returns and evicts those files from the page cache.
 */
#include "x_gozlemci.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

extern char** environ;

// libXdamage'ın başlığı bu makinede yok; kullanılan üç işlevin bildirimi (Xdamage.h ile aynı).
extern "C" {
typedef XID Damage;
Bool XDamageQueryExtension(Display* dpy, int* olayTabani, int* hataTabani);
Status XDamageQueryVersion(Display* dpy, int* buyuk, int* kucuk);
Damage XDamageCreate(Display* dpy, Drawable cizilebilir, int duzey);
}

namespace lorbek::olcum {

namespace {

constexpr int kHasarBosDegil = 3;   // XDamageReportNonEmpty
constexpr int kHasarBildirimi = 0;  // XDamageNotify

using Saat = std::chrono::steady_clock;

double msFarki(Saat::time_point a, Saat::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Reads the path column of /proc/<pid>/maps. The columns before it contain no slash, so the first
// slash starts the path, and anonymous or [heap] lines are skipped. A library has several mapped
// segments; the set reduces them to one sorted entry. If the process is gone the file does not
// open and the result is empty.
std::vector<std::string> eslenmisDosyalar(pid_t pid) {
    std::set<std::string> s;
    std::ifstream f("/proc/" + std::to_string(pid) + "/maps");
    std::string satir;
    while (std::getline(f, satir)) {
        const auto bolu = satir.find('/');
        if (bolu == std::string::npos) continue;
        const std::string yol = satir.substr(bolu);
        // A deleted file can no longer be opened by its path, so it is left out.
        if (yol.find(" (deleted)") == std::string::npos) s.insert(yol);
    }
    return {s.begin(), s.end()};
}

}  // namespace

Xvfb::Xvfb() {
    // -displayfd'nin seçtiği numara başka bir sunucunun soketiyle çakışabiliyor (kilit dosyası
    // silinmiş eski sunucular): numaralar sırayla denenir, bağlanılabilen ilki kullanılır.
    for (int numara = 140 + getpid() % 50; numara < 260; ++numara) {
        int boru[2];
        if (pipe(boru) != 0) throw std::runtime_error("pipe");
        const std::string ad = ":" + std::to_string(numara);
        const std::string fd = std::to_string(boru[1]);
        std::vector<const char*> a{"Xvfb", ad.c_str(),     "-displayfd", fd.c_str(), "-screen",
                                   "0",    "1920x1080x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t eylemler;
        posix_spawn_file_actions_init(&eylemler);
        posix_spawn_file_actions_addopen(&eylemler, 2, "/dev/null", O_WRONLY, 0);
        // The child keeps only the write end, whose number it gets as the -displayfd argument.
        posix_spawn_file_actions_addclose(&eylemler, boru[0]);
        const int sonuc =
            posix_spawnp(&pid, "Xvfb", &eylemler, nullptr, const_cast<char**>(a.data()), environ);
        posix_spawn_file_actions_destroy(&eylemler);
        // The parent must drop its write end, otherwise the read below would never see end of file
        // when Xvfb exits without writing.
        close(boru[1]);
        if (sonuc != 0) {
            close(boru[0]);
            throw std::runtime_error("Xvfb başlatılamadı");
        }
        char tampon[32] = {};
        // Blocks until Xvfb reports that it is ready or exits. Only the arrival of bytes matters;
        // the number written is not used.
        const ssize_t n = read(boru[0], tampon, sizeof(tampon) - 1);
        close(boru[0]);
        if (n > 0) {
            if (Display* d = XOpenDisplay(ad.c_str())) {
                XCloseDisplay(d);
                ekran = ad;
                return;
            }
        }
        // This attempt failed, so its process is ended and reaped before the next number is tried.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    throw std::runtime_error("Xvfb için boş ekran numarası bulunamadı");
}

Xvfb::~Xvfb() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

struct Gozlemci::Ic {
    Display* dpy = nullptr;
    // Offset the server assigned to the DAMAGE events; an event type is this base plus the event's
    // own code.
    int hasarTabani = 0;
};

Gozlemci::Gozlemci(const std::string& ekran) : ic_(new Ic) {
    ic_->dpy = XOpenDisplay(ekran.c_str());
    if (!ic_->dpy) throw std::runtime_error("X ekranı açılamadı: " + ekran);
    int hata = 0, buyuk = 1, kucuk = 1;
    // The version exchange is required by the extension before its other requests; buyuk and kucuk
    // carry 1.1 in and the server's version out.
    if (!XDamageQueryExtension(ic_->dpy, &ic_->hasarTabani, &hata) ||
        !XDamageQueryVersion(ic_->dpy, &buyuk, &kucuk)) {
        throw std::runtime_error("X sunucusunda DAMAGE yok");
    }
    // On the root window this mask reports the creation and mapping of top-level windows, which
    // olc depends on.
    XSelectInput(ic_->dpy, DefaultRootWindow(ic_->dpy), SubstructureNotifyMask);
    XSync(ic_->dpy, True);
}

Gozlemci::~Gozlemci() {
    XCloseDisplay(ic_->dpy);
    delete ic_;
}

Calisma Gozlemci::olc(const std::vector<std::string>& argv, const std::vector<std::string>& ortam,
                      int izle) {
    Display* dpy = ic_->dpy;
    XSync(dpy, True);  // önceki çalıştırmanın olayları atılır
    // The pointer arrays borrow the strings of argv and ortam and need a closing null. ortam is
    // the child's whole environment, not an addition to this process's own.
    std::vector<char*> a, o;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : ortam) o.push_back(const_cast<char*>(s.c_str()));
    o.push_back(nullptr);
    posix_spawn_file_actions_t eylemler;
    posix_spawn_file_actions_init(&eylemler);
    posix_spawn_file_actions_addopen(&eylemler, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&eylemler, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&eylemler, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t oz;
    posix_spawnattr_init(&oz);
    posix_spawnattr_setflags(&oz, POSIX_SPAWN_SETPGROUP);  // kapanışta süreç grubu
    // Group 0 means a new group whose id equals the child's pid, which is why kill(-pid) below
    // reaches its helpers too.
    posix_spawnattr_setpgroup(&oz, 0);
    Calisma c;
    pid_t pid = 0;
    const auto t0 = Saat::now();
    const int baslama = posix_spawn(&pid, a[0], &eylemler, &oz, a.data(), o.data());
    posix_spawn_file_actions_destroy(&eylemler);
    posix_spawnattr_destroy(&oz);
    // A program that could not be started gives a result with tamam still false.
    if (baslama != 0) return c;

    Window haritali = 0;
    std::optional<Saat::time_point> tHarita, tKare;
    const auto son = t0 + std::chrono::seconds(60);
    while (!tKare && Saat::now() < son) {
        if (!XPending(dpy)) {
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            // The short wait lets the 60 second limit be checked even when no event arrives.
            poll(&p, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        const auto simdi = Saat::now();
        if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(dpy)) {
            // Hasar nesnesi pencere haritalanmadan, yani ilk çizimden önce bağlanır.
            XDamageCreate(dpy, e.xcreatewindow.window, kHasarBosDegil);
            // Sends the request at once, as the program may map and paint the window right after
            // creating it.
            XFlush(dpy);
        } else if (e.type == MapNotify && !haritali && !e.xmap.override_redirect) {
            haritali = e.xmap.window;
            tHarita = simdi;
        } else if (e.type == ic_->hasarTabani + kHasarBildirimi && tHarita) {
            // XDamageNotifyEvent'in çizilebilir alanı XAnyEvent'in pencere alanının yerindedir.
            if (e.xany.window == haritali) tKare = simdi;
        }
    }
    // tKare is set only after tHarita, so both can be read here.
    if (tKare) {
        c.tamam = true;
        c.harita = msFarki(t0, *tHarita);
        c.kare = msFarki(t0, *tKare);
        c.dosyalar = eslenmisDosyalar(pid);
        for (const auto& d : c.dosyalar) {
            if (d.find("libQt6WebEngine") != std::string::npos) c.webMotoruYuklu = true;
        }
        c.dosyalar.push_back(argv[0]);
        // Already mapped at the first frame, so the frame time stands in as the latest possible
        // moment and the watch loop is skipped.
        if (c.webMotoruYuklu) c.webMotoruAni = c.kare;
        const auto izlemeSonu = Saat::now() + std::chrono::milliseconds(izle);
        // Samples the mappings about every 20 ms, so the moment found is late by up to one round.
        // With izle = 0 the loop does not run.
        while (c.webMotoruAni < 0 && Saat::now() < izlemeSonu) {
            for (const auto& d : eslenmisDosyalar(pid)) {
                if (d.find("libQt6WebEngineCore") != std::string::npos) {
                    c.webMotoruAni = msFarki(t0, Saat::now());
                }
            }
            usleep(20000);
        }
    }
    kill(-pid, SIGTERM);
    int durum = 0;
    // Waits up to 300 × 10 ms = 3 s for a normal exit. If the child is reaped here, the next
    // waitpid returns -1 rather than 0 and the forced kill is skipped.
    for (int i = 0; i < 300 && waitpid(pid, &durum, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid, &durum, WNOHANG) == 0) {
        kill(-pid, SIGKILL);
        waitpid(pid, &durum, 0);
    }
    kill(-pid, SIGKILL);  // grupta kalan yardımcı süreçler
    return c;
}

// Returns a share between 0 and 1, weighted by pages rather than by files: 1 resident page out of
// 3 gives about 0.33. Files that cannot be opened, are empty or are not regular do not count, and
// with nothing measured the result is 0.
double onbellektenAt(const std::vector<std::string>& dosyalar) {
    const long sayfa = sysconf(_SC_PAGESIZE);
    double kalan = 0, toplam = 0;
    for (const std::string& yol : dosyalar) {
        const int fd = open(yol.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            const auto boyut = static_cast<size_t>(st.st_size);
            // Length 0 covers the whole file. This is advice only, and pages in use elsewhere can
            // stay, hence the check with mincore.
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            void* p = mmap(nullptr, boyut, PROT_READ, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) {
                // Rounds up to whole pages: 10000 bytes with 4096-byte pages give 14095 / 4096 =
                // 3.
                const size_t n =
                    (boyut + static_cast<size_t>(sayfa) - 1) / static_cast<size_t>(sayfa);
                std::vector<unsigned char> v(n);
                if (mincore(p, boyut, v.data()) == 0) {
                    // Only the lowest bit of each mincore byte says whether the page is resident.
                    for (unsigned char b : v) kalan += (b & 1);
                    toplam += static_cast<double>(n);
                }
                munmap(p, boyut);
            }
        }
        close(fd);
    }
    return toplam > 0 ? kalan / toplam : 0;
}

}  // namespace lorbek::olcum
