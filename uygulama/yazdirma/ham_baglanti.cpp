/*
 * Runs an already connected TCP socket through direct, non-blocking system calls. devral
 * duplicates the descriptor and lets go of the Qt socket; from then on the object owns the
 * connection. Reads and writes return at once, and a caller that can't go on arms one of the two
 * notifiers and waits for its signal. System errors other than "try again" and, on POSIX, an
 * interrupted call leave the read and write methods as SoketHatasi.
 */
#include "yazdirma/ham_baglanti.h"

#include <QAbstractSocket>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <algorithm>
#include <climits>

#include "altyapi/koruma.h"
#include "yazdirma/yazici.h"

#ifdef _WIN32
#include <windows.h>
#include <winsock2.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#endif
#ifdef __linux__
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#endif

namespace lorbek {

namespace {

#ifdef _WIN32
// Has to be read right after the failing call, before another system call can overwrite the code.
int hamSonHata() {
    return ::WSAGetLastError();
}
bool hamDahaSonra(int h) {
    return h == WSAEWOULDBLOCK;
}
bool hamKesildi(int) {
    return false;
}
void hamKapat(qintptr t) {
    ::closesocket(static_cast<SOCKET>(t));
}
#else
int hamSonHata() {
    return errno;
}
bool hamDahaSonra(int h) {
    // POSIX allows these two codes to differ, so both are tested.
    return h == EAGAIN || h == EWOULDBLOCK;
}
bool hamKesildi(int h) {
    return h == EINTR;
}
void hamKapat(qintptr t) {
    ::close(static_cast<int>(t));
}
#endif

// Being noreturn, it lets the retry loops below end in an error without a return value.
[[noreturn]] void hamHata(int h) {
    throw SoketHatasi(QAbstractSocket::NetworkError, qt_error_string(h));
}

// Bir okuma çağrısında en çok bu kadar tampon okunur; durmadan bayt gönderen bir karşı taraf olay
// döngüsünü tutmasın.
constexpr int kEnCokOkuma = 64;

}  // namespace

std::unique_ptr<HamBaglanti> HamBaglanti::devral(QTcpSocket& soket) {
    if (soket.state() != QAbstractSocket::ConnectedState || soket.socketDescriptor() < 0) {
        throw SoketHatasi(QAbstractSocket::UnknownSocketError,
                          QStringLiteral("Bağlantı açık değil."));
    }
    const qintptr qt = soket.socketDescriptor();
#ifdef _WIN32
    WSAPROTOCOL_INFOW bilgi{};
    SOCKET kopya = INVALID_SOCKET;
    // Duplicating for the own process fills in a description from which WSASocketW opens a second
    // handle to the same connection.
    if (::WSADuplicateSocketW(static_cast<SOCKET>(qt), ::GetCurrentProcessId(), &bilgi) == 0) {
        kopya = ::WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &bilgi, 0,
                             WSA_FLAG_OVERLAPPED);
    }
    if (kopya == INVALID_SOCKET) hamHata(hamSonHata());
    // Without non-blocking mode, send and recv could hold up the event loop instead of reporting
    // that they would block.
    u_long bloklamaz = 1;
    if (::ioctlsocket(kopya, FIONBIO, &bloklamaz) != 0) {
        // The code is saved first because closing the duplicate may change the last error.
        const int h = hamSonHata();
        hamKapat(static_cast<qintptr>(kopya));
        hamHata(h);
    }
    const qintptr t = static_cast<qintptr>(kopya);
#else
    // The duplicate is marked close-on-exec, so programs started by this process don't inherit the
    // connection.
    const int kopya = ::fcntl(static_cast<int>(qt), F_DUPFD_CLOEXEC, 0);
    if (kopya < 0) hamHata(hamSonHata());
    const int bayraklar = ::fcntl(kopya, F_GETFL);
    if (bayraklar < 0 || ::fcntl(kopya, F_SETFL, bayraklar | O_NONBLOCK) != 0) {
        const int h = hamSonHata();
        hamKapat(kopya);
        hamHata(h);
    }
    const qintptr t = kopya;
#endif
    std::unique_ptr<HamBaglanti> b(new HamBaglanti(t));
    // Comes last: the duplicate now keeps the connection open, so Qt can drop its descriptor. If
    // an earlier step throws, the caller's socket still has its own.
    soket.abort();
    return b;
}

HamBaglanti::HamBaglanti(qintptr tanitici)
    : tanitici_(tanitici),
      yazma_(new QSocketNotifier(tanitici, QSocketNotifier::Write, this)),
      okuma_(new QSocketNotifier(tanitici, QSocketNotifier::Read, this)) {
    // Qt creates notifiers enabled; left on, the write notifier would fire as soon as the event
    // loop sees free buffer space, without anyone waiting.
    yazma_->setEnabled(false);
    okuma_->setEnabled(false);
    // Bildiriciler düzey tetiklidir: bekleyen biri istediğinde bir kez açılır, ilk bildirimde
    // kapanır. (activated'ın QPrivateSignal'i bağımsız değişken sayılmasın diye açık iki değişken.)
    connect(yazma_, &QSocketNotifier::activated, this,
            [this](QSocketDescriptor, QSocketNotifier::Type) {
                koru("yazıcı bağlantısı", [this] {
                    // Switched off before the signal, because a slot may call yazilabilirBekle
                    // again and a later switch-off would cancel that request.
                    yazma_->setEnabled(false);
                    emit yazilabilir();
                });
            });
    connect(okuma_, &QSocketNotifier::activated, this,
            [this](QSocketDescriptor, QSocketNotifier::Type) {
                koru("yazıcı bağlantısı", [this] {
                    okuma_->setEnabled(false);
                    emit okunabilir();
                });
            });
}

HamBaglanti::~HamBaglanti() {
    // Bildiriciler tanıtıcı kapanmadan bırakılır.
    delete yazma_;
    delete okuma_;
    hamKapat(tanitici_);
}

// May take fewer bytes than offered, so the caller has to advance by the result and call again
// with the rest.
qint64 HamBaglanti::yaz(const char* veri, qint64 boy) {
    while (true) {
#ifdef _WIN32
        // The Windows length is an int, so larger blocks are cut to INT_MAX.
        const int n = ::send(static_cast<SOCKET>(tanitici_), veri,
                             static_cast<int>(std::min<qint64>(boy, INT_MAX)), 0);
#elif defined(MSG_NOSIGNAL)
        // Writing to a closed connection would otherwise raise SIGPIPE, which ends the process by
        // default; with the flag it comes back as an error code.
        const ssize_t n =
            ::send(static_cast<int>(tanitici_), veri, static_cast<size_t>(boy), MSG_NOSIGNAL);
#else
        const ssize_t n = ::send(static_cast<int>(tanitici_), veri, static_cast<size_t>(boy), 0);
#endif
        if (n >= 0) return n;
        const int h = hamSonHata();
        if (hamKesildi(h)) continue;
        if (hamDahaSonra(h)) return 0;
        hamHata(h);
    }
}

// Reading stays possible, so okuVeKapandiMi can still see the other side close. No yaz call can
// succeed after this one.
void HamBaglanti::yazmayiKapat() {
#ifdef _WIN32
    const int sonuc = ::shutdown(static_cast<SOCKET>(tanitici_), SD_SEND);
#else
    const int sonuc = ::shutdown(static_cast<int>(tanitici_), SHUT_WR);
#endif
    if (sonuc != 0) hamHata(hamSonHata());
}

bool HamBaglanti::okuVeKapandiMi() {
    char tampon[4096];
    // Only successful reads count, so interrupted calls don't use up the limit. One call discards
    // at most 64 * 4096 = 262144 bytes.
    for (int i = 0; i < kEnCokOkuma;) {
#ifdef _WIN32
        const int n = ::recv(static_cast<SOCKET>(tanitici_), tampon, int(sizeof tampon), 0);
#else
        const ssize_t n = ::recv(static_cast<int>(tanitici_), tampon, sizeof tampon, 0);
#endif
        if (n > 0) {  // yazıcının durum baytları okunmaz, atılır
            ++i;
            continue;
        }
        if (n == 0) return true;
        const int h = hamSonHata();
        if (hamKesildi(h)) continue;
        if (hamDahaSonra(h)) return false;
        // Sıfırlanan bağlantı (ECONNRESET) burada görülür: karşı her baytı okumadan kapattı.
        hamHata(h);
    }
    // The limit was reached with data possibly left. The notifier is level triggered, so the next
    // okunabilirBekle reports the remainder at once.
    return false;
}

bool HamBaglanti::ulasmayanVar() const {
#ifdef __linux__
    const int t = static_cast<int>(tanitici_);
    int kuyruk = 0;
    // Counts the bytes in the send queue that the other side hasn't acknowledged; if the query
    // fails, nothing is reported as missing.
    if (::ioctl(t, SIOCOUTQ, &kuyruk) != 0) return false;
    // Kendi kapanış işaretimiz (FIN) de bir sıra numarası tüketir: karşı onu henüz onaylamadıysa
    // (iki taraf da kapatıyor) kuyrukta bir sayılır.
    tcp_info bilgi{};
    socklen_t boy = sizeof bilgi;
    // In the TCP_CLOSING state our own FIN is still unacknowledged: a count of 1 then means 0 data
    // bytes and the result is false, while 5 means 4 bytes are missing.
    if (::getsockopt(t, IPPROTO_TCP, TCP_INFO, &bilgi, &boy) == 0 &&
        bilgi.tcpi_state == TCP_CLOSING)
        --kuyruk;
    return kuyruk > 0;
#else
    return false;
#endif
}

void HamBaglanti::yazilabilirBekle() {
    yazma_->setEnabled(true);
}

void HamBaglanti::okunabilirBekle() {
    okuma_->setEnabled(true);
}

}  // namespace lorbek
