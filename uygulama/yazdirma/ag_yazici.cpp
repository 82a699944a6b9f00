#include "yazdirma/ag_yazici.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "altyapi/tamamlayici.h"
#include "yazdirma/fis_esc_pos.h"

namespace lorbek {

namespace {

// Soketin bir sonraki olayını (yazıldı, okundu, durum, hata, yok oluş) bekler. Uyanış olay
// döngüsünün yeni bir turunda gelir, soketin sinyali içinde değil: uyanan taraf soketi güvenle
// yok edebilir.
QCoro::Task<> soketOlayi(QTcpSocket* s) {
    Tamamlayici<> t;
    auto ertele = korumali("yazıcı soketi", [t] {
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  korumali("yazıcı soketi", [t] { t.tamamla(); }),
                                  Qt::QueuedConnection);
    });
    const std::vector<QMetaObject::Connection> baglar = {
        QObject::connect(s, &QTcpSocket::bytesWritten, s, ertele),
        QObject::connect(s, &QTcpSocket::readyRead, s, ertele),
        QObject::connect(s, &QTcpSocket::stateChanged, s, ertele),
        QObject::connect(s, &QTcpSocket::errorOccurred, s, ertele),
        QObject::connect(s, &QObject::destroyed, QCoreApplication::instance(), ertele),
    };
    co_await t;
    for (const auto& b : baglar) QObject::disconnect(b);
}

[[noreturn]] void soketHatasi(const QTcpSocket& s) {
    throw SoketHatasi(static_cast<int>(s.error()), s.errorString());
}

// Bütün baytları çekirdeğe verir, yazma yönünü kapatır ve karşının bağlantıyı kapatmasını
// bekler: yazıcı baytların sonunu okuyunca kapatır. Hemen kapatmak, henüz iletilmemiş baytlarla
// başarı bildirmek olurdu.
QCoro::Task<> yazVeKapat(QPointer<QTcpSocket> s, QByteArray veri) {
    if (s->write(veri) != veri.size()) soketHatasi(*s);
    while (s && s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() > 0) {
        auto olay = soketOlayi(s.data());
        co_await olay;
    }
    if (!s)
        throw SoketHatasi(QAbstractSocket::UnknownSocketError,
                          QStringLiteral("Bağlantı bırakıldı."));
    if (s->state() != QAbstractSocket::ConnectedState) soketHatasi(*s);
#ifdef _WIN32
    const int kapandi = ::shutdown(static_cast<SOCKET>(s->socketDescriptor()), SD_SEND);
#else
    const int kapandi = ::shutdown(static_cast<int>(s->socketDescriptor()), SHUT_WR);
#endif
    if (kapandi != 0)
        throw SoketHatasi(QAbstractSocket::UnknownSocketError,
                          QStringLiteral("Yazma kapatılamadı."));
    while (s && s->state() != QAbstractSocket::UnconnectedState) {
        s->readAll();  // yazıcının durum baytları okunmaz
        auto olay = soketOlayi(s.data());
        co_await olay;
    }
    if (!s)
        throw SoketHatasi(QAbstractSocket::UnknownSocketError,
                          QStringLiteral("Bağlantı bırakıldı."));
    // Karşının kapatışı (ya da sıfırlaması) Qt'de "uzak makine kapattı" hatasıdır.
    if (s->error() != QAbstractSocket::RemoteHostClosedError &&
        s->error() != QAbstractSocket::UnknownSocketError)
        soketHatasi(*s);
}

// Yarışın paylaşılan durumu: bitti kurulduktan sonra açılan bağlantı hemen yok edilir.
struct Yaris {
    bool bitti = false;
    std::unique_ptr<QTcpSocket> baglanti;
};

QCoro::Task<> gonder(std::shared_ptr<Yaris> y, QByteArray veri, AgYazici::Baglayici baglayici,
                     QString makine, quint16 kapi) {
    auto acilis = baglayici(makine, kapi);
    std::unique_ptr<QTcpSocket> soket = co_await acilis;
    if (y->bitti) co_return;  // süre dolmuş: bağlantı burada yok edilir
    if (!soket)
        throw SoketHatasi(QAbstractSocket::UnknownSocketError, QStringLiteral("Bağlantı yok."));
    QPointer<QTcpSocket> s = soket.get();
    y->baglanti = std::move(soket);
    auto yazim = yazVeKapat(s, std::move(veri));
    co_await yazim;
}

}  // namespace

AgYazici::AgYazici(QString makine, int kapi, KodSayfasi kodSayfasi, Baglayici baglayici,
                   Bekle bekle, std::chrono::milliseconds sure)
    : makine_(std::move(makine)),
      kapi_(kapi),
      kodSayfasi_(kodSayfasi),
      baglayici_(std::move(baglayici)),
      bekle_(std::move(bekle)),
      sure_(sure) {}

AgYazici AgYazici::adresten(const QString& adres, KodSayfasi kodSayfasi) {
    QString makine = adres;
    int kapi = kVarsayilanKapi;
    const qsizetype iki = adres.lastIndexOf(u':');
    if (iki > 0) {
        const QString son = adres.mid(iki + 1).trimmed();
        bool rakam = !son.isEmpty();
        for (QChar c : son) rakam = rakam && c >= u'0' && c <= u'9';
        if (rakam) {
            makine = adres.left(iki);
            // Ayraçsız IPv6 adresi kapıdan ayrılamaz: bağlanmadan, adresin tamamıyla başarısız.
            const QString m = makine.trimmed();
            if (m.contains(u':') && !(m.startsWith(u'[') && m.endsWith(u']')))
                return AgYazici(adres.trimmed(), 0, kodSayfasi);
            bool tamam = false;
            const int k = son.toInt(&tamam);
            kapi = tamam && k >= 1 && k <= 65535 ? k : 0;
        }
    }
    makine = makine.trimmed();
    // IPv6 adresi köşeli ayraç içinde yazılır; bağlanırken ayraçsız.
    if (makine.size() > 2 && makine.startsWith(u'[') && makine.endsWith(u']'))
        makine = makine.mid(1, makine.size() - 2);
    return AgYazici(makine, kapi, kodSayfasi);
}

QCoro::Task<> AgYazici::yazdir(FisBelgesi belge) {
    const QByteArray veri = fisEscPos(belge, kodSayfasi_);
    const QString makine = makine_;
    if (kapi_ < 1 || kapi_ > 65535) throw YazdirmaHatasi(yaziciyaBaglanilamadi(makine));

    auto yaris = std::make_shared<Yaris>();
    auto gonderim = gonder(yaris, veri, baglayici_, makine, static_cast<quint16>(kapi_));
    auto sinirli = sinirla<void>(std::move(gonderim), sure_, bekle_);
    std::exception_ptr hata;
    try {
        co_await sinirli;
    } catch (const ZamanAsimiHatasi&) {
        hata = std::make_exception_ptr(YazdirmaHatasi(yaziciyaBaglanilamadi(makine)));
    } catch (const SoketHatasi&) {
        hata = std::make_exception_ptr(YazdirmaHatasi(yaziciyaBaglanilamadi(makine)));
    } catch (...) {
        hata = std::current_exception();
    }
    // Yarış bitti: geç açılan bağlantı yazmadan yok edilir, açık olan burada bırakılır.
    yaris->bitti = true;
    yaris->baglanti.reset();
    if (hata) std::rethrow_exception(hata);
}

QCoro::Task<std::unique_ptr<QTcpSocket>> AgYazici::gercekBagla(QString makine, quint16 kapi) {
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(makine, kapi);
    while (s->state() != QAbstractSocket::ConnectedState) {
        if (s->state() == QAbstractSocket::UnconnectedState) soketHatasi(*s);
        auto olay = soketOlayi(s.get());
        co_await olay;
    }
    co_return s;
}

}  // namespace lorbek
