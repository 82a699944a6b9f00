// Yazdırma hizmeti: belgenin olay türünden seçimi, ileti tablosu, hizmetin hiç hata atmaması,
// gerçek yazıcı fabrikası ve geri döngü ağ yazıcısıyla uçtan uca yazdırma.
#include <gtest/gtest.h>

#include <stdexcept>

#include "altyapi/sinirla.h"
#include "altyapi/tamamlayici.h"
#include "hata_mesaji.h"
#include "kanallar/kanal_hatalari.h"
#include "kosul_bekle.h"
#include "yazdirma/ag_yazici.h"
#include "yazdirma/fis_esc_pos.h"
#include "yazdirma/sistem_yazici.h"
#include "yazdirma/yazdirma_servisi.h"
#include "yazdirma_destegi.h"
#include "yazici_sunucusu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Runs YazdirmaServisi against a fake printer and then against the real factory with a loopback
// server. For each print the service reads the printer setting, builds the document that fits the
// event kind, gets a printer from the factory and waits for it; failures come back as a
// YazdirmaSonucu with a message. kayit is shared with each fake printer, so a test can read the
// documents that arrived or plant an error for the next print. The constructor stores a network
// printer setting, which a test may replace before printing.
class YazdirmaServisiTesti : public YazdirmaTesti {
  protected:
    YazdirmaServisiTesti() {
        ayarla(YaziciTuru::ag, QStringLiteral("192.168.1.20:9100"));
        firma({{"name", "Çınar"}});
        hesapEkle(1, QStringLiteral("Kasa"), "cash");
    }

    // Writes the setting to the database, not to a service. A service that already exists picks it
    // up at its next print, which UctanUcaAgYazicisi relies on.
    void ayarla(YaziciTuru tur, const QString& adres = QString()) {
        YaziciAyari(tur, adres, KodSayfasi::cp857, FisBoyutu::rulo80, false).yaz(*vt);
    }

    std::shared_ptr<SahteYazici::Kayit> kayit = std::make_shared<SahteYazici::Kayit>();
    std::vector<YaziciAyari> fabrikayaGelen;

    // The factory captures this fixture and records each setting it is given, so the returned
    // service must not outlive the test. The printers it makes all write to the same kayit.
    YazdirmaServisi servis() {
        return YazdirmaServisi(
            vt,
            [this](const YaziciAyari& a) -> std::unique_ptr<Yazici> {
                fabrikayaGelen.push_back(a);
                return std::make_unique<SahteYazici>(kayit);
            },
            zaman->saat());
    }

    // The payment equals the single line's total of 10.00, which gives a sale whose receipt can be
    // built. There is no product id, so the name comes from the description.
    QString satisKaydi(int no) {
        return satis(no, satisYuku({satisSatiri(nullptr, "Simit", nullptr, "1", "10.00", "0.20")},
                                   {nakit("10.00")}));
    }
    QString devir(int no) {
        return olay(no, "shift.handover",
                    {{"account_id", 1},
                     {"started_at", "2024-05-01T05:30:00Z"},
                     {"ended_at", "2024-05-01T14:45:00Z"},
                     {"expected", "100.00"},
                     {"counted", "100.00"}});
    }
};

}  // namespace

// One service prints all four events in turn. The second argument of yazdir is the name of the
// person handing over; without it the first row of the slip is the account.
TEST_F(YazdirmaServisiTesti, BelgeOlayTurundenSecilir) {
    const QString satisId = satisKaydi(1);
    const QString tahsilat = olay(2, "aidat.collect", {{"amount", "50.00"}, {"account_id", 1}});
    const QString devirId = devir(3);
    YazdirmaServisi s = servis();
    EXPECT_EQ(gorevBekle(s.yazdir(satisId)), YazdirmaSonucu::tamam());
    EXPECT_EQ(gorevBekle(s.yazdir(tahsilat)), YazdirmaSonucu::tamam());
    EXPECT_EQ(gorevBekle(s.yazdir(devirId, QStringLiteral("Ali"))), YazdirmaSonucu::tamam());
    EXPECT_EQ(gorevBekle(s.yazdir(devirId)), YazdirmaSonucu::tamam());
    ASSERT_EQ(kayit->belgeler.size(), 4u);
    EXPECT_EQ(kayit->belgeler[0].baslik, QStringLiteral("BİLGİ FİŞİ"));
    EXPECT_EQ(kayit->belgeler[1].baslik, QStringLiteral("AİDAT TAHSİLAT MAKBUZU"));
    EXPECT_EQ(kayit->belgeler[2].baslik, QStringLiteral("KASA DEVRİ"));
    EXPECT_EQ(kayit->belgeler[2].anahtarDegerSatirlari.front(),
              std::make_pair(QStringLiteral("Devreden"), QStringLiteral("Ali")));
    // devreden verilmeyen kasa devrinde "Devreden" satırı yok.
    EXPECT_EQ(kayit->belgeler[3].anahtarDegerSatirlari.front().first, QStringLiteral("Hesap"));
    // Her yazdırma ayarı bir kez, tazeden okur.
    ASSERT_EQ(fabrikayaGelen.size(), 4u);
    EXPECT_EQ(fabrikayaGelen[0].adres(), QStringLiteral("192.168.1.20:9100"));
}

// The trial slip needs no stored event: its date comes from the clock given to the service, which
// the fixture holds at 12:00 local time.
TEST_F(YazdirmaServisiTesti, DenemeFisiSaattenYerelZamanla) {
    YazdirmaServisi s = servis();
    EXPECT_EQ(gorevBekle(s.deneme()), YazdirmaSonucu::tamam());
    ASSERT_EQ(kayit->belgeler.size(), 1u);
    EXPECT_EQ(kayit->belgeler[0].geciciNo, QStringLiteral("DENEME"));
    EXPECT_EQ(kayit->belgeler[0].firmaAdi, QStringLiteral("Çınar"));
    EXPECT_EQ(kayit->belgeler[0].tarihMetni(), QStringLiteral("01.05.2024 12:00"));
}

// Yazıcı seçilmemişse belge kurulmaz, yazıcı yaratılmaz: bozuk satış bile bu iletiyi verir.
TEST_F(YazdirmaServisiTesti, YaziciYokkenHicbirSeyYapilmaz) {
    const QString bozuk = satisKaydi(1);
    // This envelope cannot be parsed. Building the document first would give "Fiş yazdırılamadı.",
    // so the message expected below shows that the printer setting is looked at before the event.
    sql(QStringLiteral("UPDATE giden SET zarf = '{bozuk' WHERE client_uuid = ?"), {bozuk});
    // Type names are matched exactly: "Ag" is not recognised and counts as no printer, like "yok"
    // and a missing value. The address stored by the constructor stays in place and does not
    // change that.
    for (const char* tur : {"yok", "Ag", static_cast<const char*>(nullptr)}) {
        meta("yazici_turu", tur ? std::optional<QString>(QString::fromLatin1(tur)) : std::nullopt);
        YazdirmaServisi s = servis();
        EXPECT_FALSE(s.yaziciVar());
        EXPECT_EQ(gorevBekle(s.yazdir(bozuk)),
                  YazdirmaSonucu::hata(QStringLiteral("Yazıcı seçilmedi.")));
        EXPECT_EQ(gorevBekle(s.deneme()),
                  YazdirmaSonucu::hata(QStringLiteral("Yazıcı seçilmedi.")));
    }
    EXPECT_TRUE(fabrikayaGelen.empty());
    meta("yazici_turu", QStringLiteral("sistem"));
    EXPECT_TRUE(servis().yaziciVar());
    EXPECT_EQ(servis().ayar().tur(), YaziciTuru::sistem);
}

TEST_F(YazdirmaServisiTesti, BelgeHatalarininIletileri) {
    // Payments and expenses have no printable document, so they share the message of an id that
    // was never stored.
    const QString odeme = olay(1, "payment.create", {{"amount", "5.00"}});
    const QString gider = olay(2, "expense.create", {{"amount", "5.00"}});
    const QString bozuk = satisKaydi(3);
    sql(QStringLiteral("UPDATE giden SET zarf = 'x' WHERE client_uuid = ?"), {bozuk});
    const QString hesapsiz = satis(
        4, satisYuku({satisSatiri(nullptr, "x", nullptr, "1", "0.00", "0.20")}, {nakit("0.00")}));
    // The lambda is called on the spot to make an OlayBilgisi with only the time removed. The
    // event kind is printable, but the receipt has no date to show.
    const QString zamansiz = olay(5, "aidat.collect", {{"amount", "50.00"}}, [] {
        OlayBilgisi b;
        b.olusma = std::nullopt;
        return b;
    }());
    const struct {
        QString id;
        QString ileti;
    } durumlar[] = {
        {odeme, QStringLiteral("Satış bulunamadı.")},
        {gider, QStringLiteral("Satış bulunamadı.")},
        {olayUuid(99), QStringLiteral("Satış bulunamadı.")},
        {bozuk, QStringLiteral("Fiş yazdırılamadı.")},
        // Satış özeti hesaplanamıyor (toplam sıfır): hesap hatası.
        {hesapsiz, QStringLiteral("Fiş yazdırılamadı.")},
        {zamansiz, QStringLiteral("Fiş yazdırılamadı.")},
    };
    YazdirmaServisi s = servis();
    for (const auto& d : durumlar) {
        EXPECT_EQ(gorevBekle(s.yazdir(d.id)), YazdirmaSonucu::hata(d.ileti)) << d.id.toStdString();
    }
    // In each of these cases the failure comes while the document is being made, so nothing may
    // have reached the printer.
    EXPECT_TRUE(kayit->belgeler.empty());
}

TEST_F(YazdirmaServisiTesti, YaziciHatalarininIletileri) {
    const QString id = satisKaydi(1);
    // This address comes from the stored setting. The text carried by the socket error ("kapandı")
    // is not shown to the user.
    const QString adresli = QStringLiteral("Yazıcıya bağlanılamadı (192.168.1.20:9100).");
    // exception_ptr lets one table hold unrelated exception types. Printing and state errors pass
    // their own message on, socket and timeout errors become the connection message, and anything
    // else becomes the general one.
    const struct {
        std::exception_ptr hata;
        QString ileti;
    } durumlar[] = {
        {std::make_exception_ptr(YazdirmaHatasi(QStringLiteral("Bluetooth izni yok."))),
         QStringLiteral("Bluetooth izni yok.")},
        {std::make_exception_ptr(SoketHatasi(1, QStringLiteral("kapandı"))), adresli},
        {std::make_exception_ptr(ZamanAsimiHatasi()), adresli},
        {std::make_exception_ptr(DurumHatasi(QStringLiteral("Veritabanı kapalı."))),
         QStringLiteral("Veritabanı kapalı.")},
        {std::make_exception_ptr(EklentiYokHatasi(QStringLiteral("lorbek/yazdirma"))),
         QStringLiteral("Fiş yazdırılamadı.")},
        {std::make_exception_ptr(std::runtime_error("?")), QStringLiteral("Fiş yazdırılamadı.")},
    };
    YazdirmaServisi s = servis();
    for (const auto& d : durumlar) {
        // The next fake printer rethrows this error after recording the document. The same service
        // is used for each case, so a failed print must not spoil the one after it.
        kayit->hata = d.hata;
        EXPECT_EQ(gorevBekle(s.yazdir(id)), YazdirmaSonucu::hata(d.ileti));
    }

    // Fabrikanın hatası da iletisiyle döner.
    YazdirmaServisi fabrikasiHatali(
        vt,
        [](const YaziciAyari&) -> std::unique_ptr<Yazici> {
            throw YazdirmaHatasi(QStringLiteral("Yazıcı seçilmedi."));
        },
        zaman->saat());
    EXPECT_EQ(gorevBekle(fabrikasiHatali.deneme()),
              YazdirmaSonucu::hata(QStringLiteral("Yazıcı seçilmedi.")));
}

// Ekran hizmeti geçici olarak kurup bırakabilir: yazdırma yine de sonuna dek sürer.
TEST_F(YazdirmaServisiTesti, HizmetYazdirmaBitmedenGidebilir) {
    // Copies of this object share one completion: calling tamamla() on the test's copy wakes the
    // printer that waits on its own.
    Tamamlayici<> teslim;
    struct BekleyenYazici : Yazici {
        Tamamlayici<> t;
        explicit BekleyenYazici(Tamamlayici<> t) : t(std::move(t)) {}
        QCoro::Task<> yazdir(FisBelgesi) override {
            // The copy lives in the coroutine's own frame, so the wait does not depend on the
            // member of the printer object.
            auto bekle = t;
            co_await bekle;
        }
    };
    auto s = std::make_unique<YazdirmaServisi>(
        vt, [teslim](const YaziciAyari&) { return std::make_unique<BekleyenYazici>(teslim); },
        zaman->saat());
    auto gorev = s->deneme();
    // The print has started and is waiting inside the printer when the service is destroyed. The
    // rest of the task must therefore use only what it holds itself; reaching back to a member of
    // the service would read freed memory.
    s.reset();
    teslim.tamamla();
    EXPECT_EQ(gorevBekle(std::move(gorev)), YazdirmaSonucu::tamam());
}

// Kapalı veritabanı hizmetten hata olarak kaçmaz.
TEST_F(YazdirmaServisiTesti, KapaliVeritabani) {
    YazdirmaServisi s = servis();
    // The service is built while the database is open and used after it closes. Queries about the
    // setting then fall back to defaults, while yazdir reports the closed database in its result.
    vt->kapat();
    EXPECT_FALSE(s.yaziciVar());
    EXPECT_EQ(s.ayar(), YaziciAyari());
    const YazdirmaSonucu sonuc = gorevBekle(s.yazdir(olayUuid(1)));
    EXPECT_FALSE(sonuc.basarili);
    EXPECT_EQ(sonuc.mesaj, QStringLiteral("Veritabanı kapalı."));
}

TEST(GercekYaziciKur, AyarinTurundenYazici) {
    auto ayar = [](YaziciTuru tur, const char* adres) {
        return YaziciAyari(tur, QString::fromLatin1(adres), KodSayfasi::cp857, FisBoyutu::a4,
                           false);
    };
    const auto ag = gercekYaziciKur(ayar(YaziciTuru::ag, "yazici.local:9101"));
    // The assertion on the pointer cast comes first, so the reference casts below cannot throw
    // std::bad_cast. The address "yazici.local:9101" is split into host and port.
    ASSERT_NE(dynamic_cast<AgYazici*>(ag.get()), nullptr);
    EXPECT_EQ(dynamic_cast<AgYazici&>(*ag).makine(), QStringLiteral("yazici.local"));
    EXPECT_EQ(dynamic_cast<AgYazici&>(*ag).kapi(), 9101);
    const auto bt = gercekYaziciKur(ayar(YaziciTuru::bluetooth, "AA:BB"));
    ASSERT_NE(dynamic_cast<BluetoothYazici*>(bt.get()), nullptr);
    EXPECT_EQ(dynamic_cast<BluetoothYazici&>(*bt).adres(), QStringLiteral("AA:BB"));
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer is
    // still valid while it is cast and compared.
    EXPECT_NE(dynamic_cast<SistemYazici*>(gercekYaziciKur(ayar(YaziciTuru::sistem, "")).get()),
              nullptr);
    EXPECT_EQ(hataMesaji<YazdirmaHatasi>([&] { gercekYaziciKur(ayar(YaziciTuru::yok, "")); }),
              QStringLiteral("Yazıcı seçilmedi."));
}

// Gerçek fabrika ve geri döngü yazıcısıyla: saklanan satışın ESC/POS baytları yazıcıya ulaşır;
// kapalı kapıdaki yazıcı makine adıyla (kapısız) bağlantı iletisi verir.
TEST_F(YazdirmaServisiTesti, UctanUcaAgYazicisi) {
    const QString id = satisKaydi(1);
    YaziciSunucusu yazici;
    // The server's port is known only at run time, so the setting is written after the server has
    // been created.
    ayarla(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(yazici.kapi()));
    YazdirmaServisi s(
        vt, [](const YaziciAyari& a) { return gercekYaziciKur(a); }, zaman->saat());
    EXPECT_EQ(gorevBekle(s.yazdir(id)), YazdirmaSonucu::tamam());
    // The expected bytes are made from the same stored sale with cp857, the code page that ayarla
    // writes; another code page there could change the bytes of Turkish letters.
    EXPECT_EQ(yazici.alinan, fisEscPos(FisBelgesi::satistan(*vt, id), KodSayfasi::cp857));

    ayarla(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(kapaliKapi()));
    EXPECT_EQ(gorevBekle(s.yazdir(id)),
              YazdirmaSonucu::hata(QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1).")));
    // Port 0 gives the same message as a port where nobody listens. The real network printer names
    // only the host, unlike the fake one's errors, where the message shows the whole stored
    // address with ":9100".
    ayarla(YaziciTuru::ag, QStringLiteral("127.0.0.1:0"));
    EXPECT_EQ(gorevBekle(s.yazdir(id)),
              YazdirmaSonucu::hata(QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1).")));
}
