// Ağ yazıcısı: adres çözümü ve geri döngü TCP yazıcısıyla gerçek gönderim, reddedilen bağlantı,
// okumayan yazıcı ve süre dolduktan sonra açılan bağlantı.
#include <gtest/gtest.h>

#include "altyapi/tamamlayici.h"
#include "gorev_bekle.h"
#include "hata_mesaji.h"
#include "kosul_bekle.h"
#include "sanal_zaman.h"
#include "yazdirma/ag_yazici.h"
#include "yazdirma/fis_esc_pos.h"
#include "yazici_sunucusu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Builds the same receipt for the same satirSayisi, so a test can render it once for the expected
// bytes and print it separately. Each row costs 1.00, so the total is the row count: 3 rows give
// "3.00" and 300 rows give "300.00".
FisBelgesi belge(int satirSayisi = 3) {
    FisBelgesi f;
    f.firmaAdi = QStringLiteral("Çınar Büfe");
    f.geciciNo = QStringLiteral("K-AB12-000007");
    f.tarih = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    for (int i = 0; i < satirSayisi; ++i)
        f.satirlar.push_back({QStringLiteral("Simit %1").arg(i), QStringLiteral("1"), QString(),
                              QStringLiteral("1.00"), QStringLiteral("1.00")});
    f.toplam = QString::number(satirSayisi) + QStringLiteral(".00");
    f.baslik = QStringLiteral("BİLGİ FİŞİ");
    return f;
}

// Yazdırmayı başlatır; sonuç ya da hata iletisi bitince dolar.
struct Calisan {
    bool bitti = false;
    QString hata;
    // Keeps the running task next to its result, so the test gets control back at the first
    // suspension and can move time or poll bitti.
    QCoro::Task<> gorev;
};

// The printer and c are taken by reference and must outlive the task, while f is copied into the
// coroutine and may change or vanish in the caller. An exception other than Hata skips the last
// line and leaves bitti false, so a test waiting on it fails instead of passing as success.
QCoro::Task<> calistir(AgYazici& y, FisBelgesi f, Calisan& c) {
    try {
        auto is = y.yazdir(std::move(f));
        co_await is;
    } catch (const Hata& h) {
        c.hata = h.mesaj();
    }
    // Set after the catch block, on success and on Hata alike. By then hata has its final value,
    // so a test that sees bitti may read it.
    c.bitti = true;
}

}  // namespace

TEST(AgYazici, AdresCozumu) {
    // Columns are the typed address, the expected host and the expected port. Without a colon the
    // port falls back to 9100. A non-numeric tail stays in the host, so "yazici:abc" is a host
    // name with port 9100. A numeric tail is split off even when it is out of range: 70000 exceeds
    // 65535, so the host is "yazici" and the port 0. Blanks around both parts are dropped.
    const struct {
        const char* adres;
        const char* makine;
        int kapi;
    } durumlar[] = {
        {"192.168.1.20", "192.168.1.20", 9100},
        {"192.168.1.20:9100", "192.168.1.20", 9100},
        {"192.168.1.20:9101", "192.168.1.20", 9101},
        {" yazici.local : 515 ", "yazici.local", 515},
        {"yazici:abc", "yazici:abc", 9100},
        {"yazici:", "yazici:", 9100},
        {":9100", ":9100", 9100},
        {"[fe80::1]:9100", "fe80::1", 9100},
        {"[::1]", "::1", 9100},
        // Rakamlı ama aralık dışı kapı geçersizdir: yazdırma bağlanmadan başarısız olur.
        {"yazici:0", "yazici", 0},
        {"yazici:70000", "yazici", 0},
        {"yazici:99999999999", "yazici", 0},
        // IPv6 adresi köşeli ayraçla yazılır; ayraçsızı kapıdan ayrılamaz.
        {"fe80::1", "fe80::1", 0},
        {" fe80::1:9100", "fe80::1:9100", 0},
    };
    for (const auto& d : durumlar) {
        const AgYazici y = AgYazici::adresten(QString::fromLatin1(d.adres), KodSayfasi::cp857);
        EXPECT_EQ(y.makine(), QString::fromLatin1(d.makine)) << d.adres;
        EXPECT_EQ(y.kapi(), d.kapi) << d.adres;
    }
}

TEST(AgYazici, GecersizKapiBaglanmadanBasarisiz) {
    int baglanma = 0;
    // The connector just counts its calls and would hand back an empty socket. The count staying 0
    // proves that port 0 is refused before a connection is tried, since the message alone would
    // look the same after a failed attempt.
    AgYazici y(QStringLiteral("yazici"), 0, KodSayfasi::cp857,
               [&](QString, quint16) -> QCoro::Task<std::unique_ptr<QTcpSocket>> {
                   ++baglanma;
                   co_return std::unique_ptr<QTcpSocket>();
               });
    EXPECT_EQ(hataMesaji<YazdirmaHatasi>([&] { gorevBekle(y.yazdir(belge())); }),
              QStringLiteral("Yazıcıya bağlanılamadı (yazici)."));
    EXPECT_EQ(baglanma, 0);
}

// Başarı ancak yazıcı bütün baytları okuyup bağlantıyı kapatınca bildirilir.
TEST(AgYazici, GeriDonguYazicisiHerBaytiAlir) {
    auto zaman = SanalZaman::yeni();
    const FisBelgesi f = belge(300);  // birkaç KB: tek yazışta bitmeyebilir
    const QByteArray beklenen = fisEscPos(f, KodSayfasi::cp857);
    // Guards the test itself: if the receipt shrank, a single write might carry it whole and the
    // partial-write path would go untested.
    EXPECT_GT(beklenen.size(), 10000);
    const struct {
        QHostAddress::SpecialAddress dinlenen;
        const char* adres;
    } durumlar[] = {{QHostAddress::LocalHost, "127.0.0.1:%1"},
                    {QHostAddress::LocalHostIPv6, "[::1]:%1"}};
    for (const auto& d : durumlar) {
        YaziciSunucusu yazici(YaziciSunucusu::Kip::okur, QHostAddress(d.dinlenen));
        if (!yazici.dinliyor()) continue;  // makinede IPv6 geri döngüsü yok
        const AgYazici adresli =
            AgYazici::adresten(QString::fromLatin1(d.adres).arg(yazici.kapi()), KodSayfasi::cp857);
        // The parsed printer just supplies host and port, e.g. "::1" from "[::1]:%1". Printing
        // goes through a second one built with the virtual clock, which is not advanced here, so
        // the time limit does not interfere with the real sockets.
        AgYazici y(adresli.makine(), adresli.kapi(), KodSayfasi::cp857, AgYazici::gercekBagla,
                   zaman->bekle());
        Calisan c;
        c.gorev = calistir(y, f, c);
        ASSERT_TRUE(kosulBekle([&] { return c.bitti; }, 10000)) << d.adres;
        EXPECT_EQ(c.hata, QString()) << d.adres;
        // Bittiği anda yazıcı her baytı almış ve bağlantıyı kapatmıştır.
        EXPECT_EQ(yazici.alinan, beklenen) << d.adres;
        // The server is created anew in each turn, so the count starts from zero for each address.
        EXPECT_EQ(yazici.kapananSayisi, 1);
    }
    zaman->hepsiniBitir();
}

TEST(AgYazici, ReddedilenBaglantiMakineAdiyla) {
    auto zaman = SanalZaman::yeni();
    // The virtual clock is not advanced before the result is checked, so the error comes from the
    // refused connection and not from the time limit, which gives the same text. The message names
    // the host without the port.
    AgYazici y(QStringLiteral("127.0.0.1"), kapaliKapi(), KodSayfasi::sadelestir,
               AgYazici::gercekBagla, zaman->bekle());
    Calisan c;
    c.gorev = calistir(y, belge(), c);
    ASSERT_TRUE(kosulBekle([&] { return c.bitti; }));
    EXPECT_EQ(c.hata, QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1)."));
    zaman->hepsiniBitir();
}

// Fişin sonunu okumadan kapatan yazıcı yazdırmış sayılmaz: çekirdeği bağlantıyı sıfırlar; hemen
// sıfırlayan yazıcı da öyle.
TEST(AgYazici, SonunuOkumadanKapatanYaziciBaglantiHatasi) {
    const FisBelgesi f = belge(300);
    // The receipt must be far longer than what the half-reading printer takes, so that unread
    // bytes remain when it closes. With a short receipt the printer could have read it all, and
    // the close would look like success.
    ASSERT_GT(fisEscPos(f, KodSayfasi::cp857).size(), 10 * YaziciSunucusu::kYarimOkunan);
    for (const auto kip : {YaziciSunucusu::Kip::yarimOkur, YaziciSunucusu::Kip::sifirlar}) {
        SCOPED_TRACE(static_cast<int>(kip));
        YaziciSunucusu yazici(kip);
        auto zaman = SanalZaman::yeni();
        AgYazici y(QStringLiteral("127.0.0.1"), yazici.kapi(), KodSayfasi::cp857,
                   AgYazici::gercekBagla, zaman->bekle());
        Calisan c;
        c.gorev = calistir(y, f, c);
        ASSERT_TRUE(kosulBekle([&] { return c.bitti; }, 10000));
        EXPECT_EQ(c.hata, QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1)."));
        // One connection means the lost job is not sent again, which could print part of the
        // receipt twice.
        EXPECT_EQ(yazici.baglantiSayisi, 1);
        zaman->hepsiniBitir();
    }
}

// Bağlantıyı kabul edip hiç okumayan yazıcı: baytlar çekirdeğin tamponuna sığsa da başarı yok;
// süre dolunca bağlantı iletisi ve bağlantı bırakılır.
TEST(AgYazici, OkumayanYaziciSureDolunca) {
    YaziciSunucusu yazici(YaziciSunucusu::Kip::okumaz);
    auto zaman = SanalZaman::yeni();
    bool baglandi = false;
    AgYazici y(
        QStringLiteral("127.0.0.1"), yazici.kapi(), KodSayfasi::cp857,
        [&](QString makine, quint16 kapi) -> QCoro::Task<std::unique_ptr<QTcpSocket>> {
            // Opens a real connection and raises the flag once the socket exists, so the test can
            // tell waiting for the connection from waiting for the printer.
            auto acilis = AgYazici::gercekBagla(makine, kapi);
            auto soket = co_await acilis;
            baglandi = true;
            co_return soket;
        },
        zaman->bekle());
    Calisan c;
    c.gorev = calistir(y, belge(), c);
    // Süre bağlantı açılmadan önce de işler; burada açılmış bağlantının beklemesi sınanır.
    ASSERT_TRUE(kosulBekle([&] { return baglandi; }));
    // 4999 + 1 = 5000 ms: the job must still be pending one millisecond before the limit and end
    // when it is reached.
    zaman->ilerlet(std::chrono::milliseconds(4999));
    EXPECT_FALSE(c.bitti);
    zaman->ilerlet(std::chrono::milliseconds(1));
    ASSERT_TRUE(kosulBekle([&] { return c.bitti; }));
    EXPECT_EQ(c.hata, QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1)."));

    // İstemci bağlantıyı bırakmıştır: yazıcı sonradan okusa kopuşu görür.
    yazici.al();
    EXPECT_TRUE(kosulBekle([&] { return yazici.kapananSayisi == 1; }));
    EXPECT_EQ(yazici.baglantiSayisi, 1);
    zaman->hepsiniBitir();
}

// Süre dolduktan sonra açılan bağlantıya hiçbir şey yazılmaz ve bağlantı hemen yok edilir.
TEST(AgYazici, GecAcilanBaglantiYazilmadanBirakilir) {
    YaziciSunucusu yazici;
    auto zaman = SanalZaman::yeni();
    // Holds the connector suspended until the test completes it, which puts the opening after the
    // time limit without real waiting.
    Tamamlayici<> acildi;
    std::unique_ptr<QTcpSocket> hazir;
    AgYazici y(
        QStringLiteral("127.0.0.1"), yazici.kapi(), KodSayfasi::cp857,
        [&](QString, quint16) -> QCoro::Task<std::unique_ptr<QTcpSocket>> {
            co_await acildi;
            co_return std::move(hazir);
        },
        zaman->bekle());
    Calisan c;
    c.gorev = calistir(y, belge(), c);
    zaman->ilerlet(AgYazici::kSure);
    ASSERT_TRUE(c.bitti);
    EXPECT_EQ(c.hata, QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1)."));

    // Opened after the job has already failed. hazir must be filled before acildi is completed,
    // because the resumed connector moves the socket out of it.
    hazir = gorevBekle(AgYazici::gercekBagla(QStringLiteral("127.0.0.1"), yazici.kapi()));
    // Taken before the move, because hazir is empty afterwards whether or not the socket was
    // destroyed. QPointer turns null when the object itself is deleted.
    QPointer<QTcpSocket> izlenen = hazir.get();
    acildi.tamamla();
    // The test runs no event loop between completing the connector and this check, so a deletion
    // put off to the event loop would fail here.
    EXPECT_TRUE(izlenen.isNull());
    EXPECT_TRUE(kosulBekle([&] { return yazici.kapananSayisi == 1; }));
    EXPECT_EQ(yazici.baglantiSayisi, 1);
    EXPECT_EQ(yazici.alinan, QByteArray());
    zaman->hepsiniBitir();
}
