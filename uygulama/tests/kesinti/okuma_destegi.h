/*
 * Gives the read model tests a database of their own, a clock they control and short helpers to
 * fill the tables. A test writes settings and table rows, queues events with olay(), optionally
 * answers them with yanit(), and then reads the result through okuma. All helpers share the one
 * database held by vt, and okuma reads from that same object, so a write is visible in the next
 * read. An event has to be queued before it is answered or cancelled, because both refer to it by
 * the uuid that olay() returns.
 */
#pragma once
// Okuma modeli testlerinin ortak düzeneği: şifreli geçici veritabanı, sanal saat ve İstanbul saat
// dilimi; görüntü tablolarına satır, giden kuyruğuna olay ve olaylara hizmet yanıtı yazan
// yardımcılar. Olaylar deponun kendi olayEkle/imzaliOlayEkle yollarıyla yazılır.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "sanal_zaman.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

namespace lorbek::test {

// 2024-05-01 09:00 UTC: İstanbul'da 12:00, iş günü 2024-05-01.
inline An utc(const char* iso) {
    // The parsed value is taken without a check, so the text must be a valid ISO time.
    return *isoOku(QString::fromLatin1(iso));
}

// The number fills the last twelve digits with leading zeros, so 1 ends in 000000000001. Tests can
// name an event by its number without keeping the returned uuid.
inline QString olayUuid(int i) {
    return QStringLiteral("01900000-0000-7000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
}

// Bir olayın zarfının değişebilen alanları.
struct OlayBilgisi {
    // Kept apart from the time of occurrence, so a test can move an event to another month without
    // touching its time.
    QString isGunu = QStringLiteral("2024-05-01");
    std::optional<QString> olusma = QStringLiteral("2024-05-01T09:00:00.000Z");
    SiraliJson refs = SiraliJson::object();
    std::optional<QString> geciciNumara;
    std::optional<std::int64_t> kullanici;  // paylaşımlı cihazda imzalayan kullanıcı
};

class OkumaTesti : public ::testing::Test {
  protected:
    // The C library picks up a changed TZ only after tzset. Members are initialised before this
    // body runs, so the zone is set after the database is opened but before the test body starts.
    OkumaTesti() {
        setenv("TZ", "Europe/Istanbul", 1);
        tzset();
    }

    // Declared before vt because the database path lies in it. Members are destroyed in reverse
    // order, so the folder is removed after the fixture has let go of the database.
    QTemporaryDir klasor;
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    std::shared_ptr<Veritabani> vt =
        gorevBekle(Veritabani::ac(QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg="),
                                  klasor.filePath(QStringLiteral("lorbek-7.db")), zaman->saat()));
    std::optional<std::int64_t> oturumdaki;  // paylaşımlı cihazda oturumu açık kullanıcı
    // The callback reads oturumdaki each time it is called, so a test can change the signed-in
    // user halfway through.
    KesintiOkuma okuma{vt, zaman->saat(), [this] { return oturumdaki; }};

    Baglanti& db() { return vt->db(); }
    void sql(const QString& ifade, const Degerler& p = {}) { db().calistir(ifade, p); }
    void meta(const char* anahtar, const std::optional<QString>& deger) {
        vt->metaYaz(QString::fromLatin1(anahtar), deger);
    }
    void metaJson(const char* anahtar, const SiraliJson& j) { meta(anahtar, jsonMetni(j)); }
    // Saat farkı (cihaz eksi hizmet, saniye): hizmetin zamanı iki yoklamada üst üste görülmüş
    // gibi (kestirim tek bir aykırı örneği almaz). Boşsa fark hiç ölçülmemiş olmalıdır.
    void saatFarki(std::optional<qint64> farkSn) {
        if (!farkSn) {
            // A time that comes back unchanged means no difference is applied. The helper cannot
            // undo a measurement, so the unmeasured case must come before any other in a test.
            EXPECT_EQ(vt->cihazSaatine(An{}), An{}) << "fark önceden ölçülmüş";
            return;
        }
        // The service time is the device time minus the difference: at 09:00 with 300 seconds,
        // 08:55 is reported, which means the device is ahead.
        for (int i = 0; i < 2; ++i)
            vt->sunucuSaatiniGor(zaman->simdi() - std::chrono::seconds{*farkSn});
    }

    // --- görüntü tabloları --------------------------------------------------
    void urunEkle(std::int64_t id, const QString& ad, const std::optional<QString>& barkod = {},
                  const SiraliJson& veri = SiraliJson::object()) {
        // The product row and the name index are updated in one transaction, so neither is stored
        // without the other.
        db().islem([&] {
            vt->urunYaz(id, ad, barkod, QStringLiteral("adet"), QStringLiteral("0.20"),
                        std::nullopt, jsonMetni(veri));
            // Anlık görüntünün her sayfadan sonra yaptığı gibi ad indeksi güncellenir.
            urunDiziniTazele(db(), QStringLiteral("main"));
        });
    }
    void cariEkle(std::int64_t id, const QString& ad, const Deger& vkn = {},
                  const Deger& telefon = {}, const Deger& veri = {}) {
        // The search column is filled by aramaMetni. A plain copy of the name would break searches
        // that ignore letter case.
        sql(QStringLiteral("INSERT INTO cari(id, ad, ad_arama, vkn, telefon, veri) VALUES "
                           "(?, ?, ?, ?, ?, ?)"),
            {id, ad, aramaMetni(ad), vkn, telefon, veri});
    }
    void hesapEkle(std::int64_t id, const QString& ad, const char* tur,
                   const std::optional<QString>& bakiye = {},
                   const std::optional<QString>& bakiyeSaati = {}, const char* para = nullptr) {
        // Type and currency go into the JSON while the balance and its time have columns of their
        // own. Without a currency the key is left out.
        SiraliJson veri = {{"id", id}, {"type", tur}};
        if (para) veri["currency_code"] = para;
        sql(QStringLiteral("INSERT INTO hesap(id, ad, veri, bakiye, bakiye_saati) VALUES "
                           "(?, ?, ?, ?, ?)"),
            {id, ad, jsonMetni(veri), bakiye, bakiyeSaati});
    }

    // --- giden kuyruğu ------------------------------------------------------
    // Olayı deponun yoluyla ekler; paylaşımlı cihaz kullanıcısı verilmişse imzalı yolla.
    QString olay(int no, const char* tur, const SiraliJson& yuk, const OlayBilgisi& b = {}) {
        const QString uuid = olayUuid(no);
        // Builds the envelope for a given sequence number, so both ways of queueing below share
        // one layout.
        auto zarf = [&](std::int64_t sira) {
            SiraliJson z;
            z["client_uuid"] = utf8(uuid);
            z["kind"] = tur;
            z["device_seq"] = sira;
            // A missing time is written as an explicit null, so the key is still present.
            z["occurred_at"] = b.olusma ? SiraliJson(utf8(*b.olusma)) : SiraliJson();
            z["business_date"] = utf8(b.isGunu);
            z["offline_number"] = b.geciciNumara ? SiraliJson(utf8(*b.geciciNumara)) : SiraliJson();
            z["refs"] = b.refs;
            z["payload"] = yuk;
            z["license_id"] = nullptr;
            if (b.kullanici) z["user_id"] = *b.kullanici;
            return z;
        };
        if (!b.kullanici) {
            vt->olayEkle(zarf, std::nullopt);
        } else {
            // The signed path takes a finished envelope, so the sequence number has to be known
            // beforehand. It is read from the settings and starts at 1 when none is stored.
            const std::int64_t sira = vt->meta(QStringLiteral("next_device_seq"))
                                          .value_or(QStringLiteral("1"))
                                          .toLongLong();
            vt->imzaliOlayEkle(uuid, sira, std::nullopt, std::nullopt, *b.kullanici,
                               QString::fromLatin1(tur), zarf(sira));
        }
        return uuid;
    }
    // Hizmetin yanıtı: durum "kabul" ya da "ret", yanıtın saklandığı an.
    void yanit(const QString& uuid, const char* durum, const std::optional<QString>& islenme = {},
               const Deger& kesinNumara = {}, const Deger& kod = {}, const Deger& mesaj = {}) {
        // The answer goes into sonuc and the state also into giden. Both must say the same, or the
        // lists by state and the details of the answer would disagree.
        sql(QStringLiteral("INSERT INTO sonuc(client_uuid, durum, final_number, kod, mesaj, "
                           "islenme) VALUES (?, ?, ?, ?, ?, ?)"),
            {uuid, durum, kesinNumara, kod, mesaj, islenme});
        sql(QStringLiteral("UPDATE giden SET durum = ? WHERE client_uuid = ?"), {durum, uuid});
    }
    QString iptal(int no, const QString& hedef, const OlayBilgisi& b = {}) {
        OlayBilgisi ib = b;
        // The refs are replaced, not extended, so any passed in through b are lost. The other
        // fields of b are kept.
        ib.refs = {{"target_client_uuid", utf8(hedef)}};
        return olay(no, "record.cancel", {{"reason", "yanlış"}}, ib);
    }
};

}  // namespace lorbek::test
