#pragma once
// Testlerin geri döngü ağ yazıcısı: 127.0.0.1'de bir TCP sunucusu.
//  - okur: gelen baytları bağlantının sonuna dek okur, sonra kapatır (gerçek yazıcılar gibi);
//  - okumaz: bağlantıyı çekirdek kabul eder (el sıkışma tamamlanır, baytlar çekirdeğin tamponuna
//    girer) ama sunucu onu hiç almaz, okumaz, kapatmaz; al() ile sonradan alınabilir;
//  - yarimOkur: ilk baytları okur ve kapatır; okunmamış baytlar kaldığından çekirdek bağlantıyı
//    sıfırlar (RST);
//  - sifirlar: ilk gelen baytları okur ve bağlantıyı sıfırlar (SO_LINGER 0 ile kapatır).

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#endif

namespace lorbek::test {

class YaziciSunucusu {
  public:
    enum class Kip { okur, okumaz, yarimOkur, sifirlar };

    // yarimOkur kipinde okunan bayt sayısı.
    static constexpr qint64 kYarimOkunan = 64;

    explicit YaziciSunucusu(Kip kip = Kip::okur,
                            const QHostAddress& adres = QHostAddress(QHostAddress::LocalHost))
        : kip_(kip) {
        dinliyor_ = sunucu_.listen(adres, 0);
        // Qt'nin bekleyen bağlantısı da okur ve karşı kapatınca kapanır: okumayan yazıcıda hiç
        // kabul edilmez.
        if (kip_ == Kip::okumaz) sunucu_.pauseAccepting();
        QObject::connect(&sunucu_, &QTcpServer::newConnection, &sunucu_, [this] { al(); });
    }

    bool dinliyor() const { return dinliyor_; }
    quint16 kapi() const { return sunucu_.serverPort(); }
    QTcpServer& sunucu() { return sunucu_; }

    // Bağlantılarda okunan baytlar ve kapanmış bağlantı sayısı.
    QByteArray alinan;
    int baglantiSayisi = 0;
    int kapananSayisi = 0;

    // Bekleyen bağlantıları alıp okumaya başlar.
    void al() {
        sunucu_.resumeAccepting();
        while (QTcpSocket* s = sunucu_.nextPendingConnection()) {
            ++baglantiSayisi;
            if (kip_ == Kip::sifirlar) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    alinan += s->readAll();
                    sifirla(s);
                });
                continue;
            }
            if (kip_ == Kip::yarimOkur) {
                // Qt çekirdekten yalnız bu kadarını alır: gerisi okunmadan çekirdekte kalır.
                s->setReadBufferSize(kYarimOkunan);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    alinan += s->read(kYarimOkunan);
                    ++kapananSayisi;
                    s->close();
                    s->deleteLater();
                });
                continue;
            }
            auto oku = [this, s] { alinan += s->readAll(); };
            QObject::connect(s, &QTcpSocket::readyRead, s, oku);
            // Karşı taraf yazmayı bitirince yazıcı da bağlantıyı kapatır.
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s, oku] {
                oku();
                ++kapananSayisi;
                s->deleteLater();
            });
            oku();
            if (s->state() != QAbstractSocket::ConnectedState) {
                ++kapananSayisi;
                s->deleteLater();
            }
        }
    }

  private:
    void sifirla(QTcpSocket* s) {
        if (s->state() != QAbstractSocket::ConnectedState) return;
#ifndef _WIN32
        const linger hemen{1, 0};
        ::setsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hemen,
                     sizeof hemen);
#endif
        ++kapananSayisi;
        s->abort();
        s->deleteLater();
    }

    Kip kip_;
    QTcpServer sunucu_;
    bool dinliyor_ = false;
};

// Dinlenmeyen bir kapı: bağlantı hemen reddedilir.
inline quint16 kapaliKapi() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 k = s.serverPort();
    s.close();
    return k;
}

}  // namespace lorbek::test
