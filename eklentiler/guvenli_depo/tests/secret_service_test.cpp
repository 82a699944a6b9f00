/*
 * Runs the default encryptor with a live Secret Service and with none. AnahtarlikOrtami starts a
 * private session bus and a gnome-keyring on it, keeps their files in a temporary folder, and
 * points this process at that bus through DBUS_SESSION_BUS_ADDRESS. The second test puts a dead
 * address in the same variable, so the tests share process-wide state and cannot run side by side
 * in one process.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "dosya_guvenli_deposu.h"
#include "gorev_bekle.h"

using namespace lorbek;

namespace {

QByteArray dosyaBaytlari(const QString& y) {
    QFile f(y);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(y);
    return f.readAll();
}

// Testin kendi oturum veri yolu ve boş parolayla açılmış gnome-keyring. Hizmet etkinleştirmesi
// kapalı bir yapılandırma kullanılır: veri yolu kendiliğinden başka bir saklayıcı başlatmaz.
class AnahtarlikOrtami {
    // Öntanımlı koleksiyon ("login") boş parolayla kurulunca görünür.
    static bool girisAnahtarligiVar(QDBusConnection& baglanti) {
        QDBusInterface ozellikler("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                  "org.freedesktop.DBus.Properties", baglanti);
        const QDBusMessage yanit =
            ozellikler.call("Get", "org.freedesktop.Secret.Service", "Collections");
        // An error reply counts as not ready yet; kur asks again until its deadline.
        if (yanit.type() != QDBusMessage::ReplyMessage) return false;
        // Properties.Get wraps its answer in a variant, and Qt leaves the array of object paths
        // inside it as a QDBusArgument to be unpacked by hand.
        const QDBusArgument dizi =
            yanit.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QList<QDBusObjectPath> yollar;
        dizi >> yollar;
        return yollar.contains(QDBusObjectPath("/org/freedesktop/secrets/collection/login"));
    }

  public:
    // The order matters: the bus has to print its address before the keyring can be started with
    // it, and polling begins once the password is sent. On failure *hata holds the reason, and the
    // destructor stops whatever was started.
    bool kur(QString* hata) {
        for (const char* p : {"dbus-daemon", "gnome-keyring-daemon"}) {
            if (QStandardPaths::findExecutable(p).isEmpty()) {
                *hata = QString("%1 kurulu değil").arg(p);
                return false;
            }
        }
        const QString yapi = ev_.filePath("oturum.conf");
        QFile f(yapi);
        f.open(QIODevice::WriteOnly);
        f.write(
            QString(
                R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir=%1</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>)")
                .arg(ev_.path())
                .toUtf8());
        f.close();

        // --print-address=1 sends the address to standard output, where it is read below; --nofork
        // keeps the daemon as this QProcess's own child, so kill reaches it.
        veriYolu_.start("dbus-daemon", {"--config-file=" + yapi, "--print-address=1", "--nofork"});
        if (!veriYolu_.waitForStarted() || !veriYolu_.waitForReadyRead(10000)) {
            *hata = "dbus-daemon başlamadı";
            return false;
        }
        adres_ = QString::fromUtf8(veriYolu_.readLine()).trimmed();
        // The store under test runs in this process, so the address is needed here as well as in
        // ortam below.
        qputenv("DBUS_SESSION_BUS_ADDRESS", adres_.toUtf8());

        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert("DBUS_SESSION_BUS_ADDRESS", adres_);
        // Home, data and runtime paths lie in ev_, which keeps the keyring's files apart from the
        // user's own.
        ortam.insert("HOME", ev_.path());
        ortam.insert("XDG_DATA_HOME", ev_.filePath("veri"));
        ortam.insert("XDG_RUNTIME_DIR", ev_.path());
        anahtarlik_.setProcessEnvironment(ortam);
        anahtarlik_.start("gnome-keyring-daemon",
                          {"--foreground", "--unlock", "--components=secrets"});
        if (!anahtarlik_.waitForStarted()) {
            *hata = "gnome-keyring-daemon başlamadı";
            return false;
        }
        // Boş parola: yalnız satır sonu (hiç veri gelmezse giriş anahtarlığı kurulmaz).
        anahtarlik_.write("\n");
        anahtarlik_.waitForBytesWritten();
        anahtarlik_.closeWriteChannel();

        // Saklayıcı adını alana dek bekle.
        auto baglanti = QDBusConnection::connectToBus(adres_, "anahtarlik-denetimi");
        QDeadlineTimer sinir(15000);
        while (!sinir.hasExpired()) {
            // The bus name can appear before the login collection does, so both are required. With
            // pauses of 50 ms, 15 seconds allow at most about 300 tries.
            if (baglanti.interface()->isServiceRegistered("org.freedesktop.secrets") &&
                girisAnahtarligiVar(baglanti)) {
                return true;
            }
            QThread::msleep(50);
        }
        *hata = "org.freedesktop.secrets kaydolmadı: " + anahtarlik_.readAllStandardError();
        return false;
    }

    ~AnahtarlikOrtami() {
        QDBusConnection::disconnectFromBus("anahtarlik-denetimi");
        // The keyring is stopped before the bus it is connected to. After an early return from kur
        // a process may never have started, hence the state check.
        for (QProcess* p : {&anahtarlik_, &veriYolu_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

  private:
    // Declared first and so destroyed last, after the two processes that use the folder.
    QTemporaryDir ev_;
    QProcess veriYolu_;
    QProcess anahtarlik_;
    QString adres_;
};

TEST(SecretService, AnahtarMasaustuSaklayicisindaTutulur) {
    AnahtarlikOrtami ortam;
    QString hata;
    ASSERT_TRUE(ortam.kur(&hata)) << hata.toStdString();

    QTemporaryDir klasor;
    const QString yol = klasor.filePath("depo");
    // The temporary store lives until the end of the statement, so gorevBekle has finished before
    // it is destroyed.
    gorevBekle(DosyaGuvenliDeposu(yol).yaz("cihaz_sirri", "s3cr3t"));

    const QString dosya = yol + "/" + DosyaGuvenliDeposu::kDosyaAdi;
    EXPECT_FALSE(QFile::exists(yol + "/" + DosyaGuvenliDeposu::kAnahtarDosyasiAdi));
    EXPECT_EQ(dosyaBaytlari(dosya).at(5), char(DepoSifreleyici::AnahtarYeri::secretService));
    // Built with the store file's path, the same value oentanimliSifreleyici passes, so it finds
    // the same item.
    const auto okunan = SecretServiceSaklayici(dosya).oku();
    EXPECT_EQ(okunan.durum, AnahtarSaklayici::Durum::bulundu) << okunan.hata.toStdString();
    EXPECT_EQ(okunan.anahtar.size(), 32);
    // Başka bir deponun yolu başka bir öğedir.
    EXPECT_EQ(SecretServiceSaklayici(klasor.filePath("baska")).oku().durum,
              AnahtarSaklayici::Durum::yok);

    EXPECT_EQ(gorevBekle(DosyaGuvenliDeposu(yol).oku("cihaz_sirri")), QString("s3cr3t"));
}

TEST(SecretService, YanitVermezseAnahtarKendiDosyasinda) {
    QTemporaryDir klasor;
    // No socket exists at this path, so connecting fails and the key goes to its own file.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + klasor.filePath("veri-yolu-yok").toUtf8());
    const QString yol = klasor.filePath("depo");
    gorevBekle(DosyaGuvenliDeposu(yol).yaz("cihaz_sirri", "s3cr3t"));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    const QString anahtar = yol + "/" + DosyaGuvenliDeposu::kAnahtarDosyasiAdi;
    EXPECT_EQ(dosyaBaytlari(anahtar).size(), 32);
    // Qt reports read and write once for the owner and again for the current user, so the expected
    // value has four flags.
    EXPECT_EQ(QFile::permissions(anahtar) & ~(QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    EXPECT_EQ(dosyaBaytlari(yol + "/" + DosyaGuvenliDeposu::kDosyaAdi).at(5),
              char(DepoSifreleyici::AnahtarYeri::dosya));
    EXPECT_EQ(gorevBekle(DosyaGuvenliDeposu(yol).oku("cihaz_sirri")), QString("s3cr3t"));
}

}  // namespace
