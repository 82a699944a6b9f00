// Veritabani'nın giden kuyruğu: olay satırları ve onları numaralayan iki sayaç.
#include "json_alanlari.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kCihazSirasi = QStringLiteral("next_device_seq");
const QString kGeciciSira = QStringLiteral("next_offline_seq");
const QString kKuyruktaBekliyor = QStringLiteral("bekliyor");

QString zarfMetni(const SiraliJson& zarf, const char* anahtar) {
    return metinDegeri(zarf, anahtar).value_or(QString());
}

// Zarftaki değer ile verilen değer aynı mı (JSON değer eşitliği).
template <class T>
bool ayni(const SiraliJson& zarf, const char* anahtar, const T& deger) {
    // A value that is not an object has no keys, so it counts as a mismatch before find is
    // reached.
    if (!zarf.is_object()) return false;
    const auto it = zarf.find(anahtar);
    // Type counts as well as content: 7 equals 7, but the text "7" does not, so an envelope
    // carrying its number as a string is turned down.
    return it != zarf.end() && *it == SiraliJson(deger);
}

}  // namespace

// A missing counter row reads as 1, the same start the schema writes. Surrounding spaces are
// dropped, but text that is not a whole number throws instead of restarting the count.
std::int64_t Veritabani::sayac(const QString& anahtar) {
    const auto metin = meta(anahtar);
    if (!metin) return 1;
    bool tamam = false;
    const qlonglong n = metin->trimmed().toLongLong(&tamam);
    if (!tamam) throw BicimHatasi::sayi(metin->trimmed());
    return n;
}

// One transaction covers reading the counter, building the envelope, the insert and the counter
// update, so a throw from kurucu leaves the number unused. olayEkleIslemde opens none itself and
// relies on its caller's.
std::int64_t Veritabani::olayEkle(const std::function<SiraliJson(std::int64_t)>& kurucu,
                                  const std::optional<QString>& fis) {
    return db_->islem([&] { return olayEkleIslemde(kurucu, fis); });
}

std::int64_t Veritabani::olayEkleIslemde(const std::function<SiraliJson(std::int64_t)>& kurucu,
                                         const std::optional<QString>& fis) {
    {
        const std::int64_t n = sayac(kCihazSirasi);
        const SiraliJson zarf = kurucu(n);
        const auto sira = zarf.is_object() ? zarf.find("device_seq") : zarf.end();
        // kurucu is handed n and must put it in the envelope unchanged, so that the row key and
        // the stored text name the same number. For n = 12, an envelope with 11 or with no
        // device_seq throws before any write.
        if (sira == zarf.end() || tamsayiOku(*sira) != n) {
            const QString deger = sira == zarf.end() ? QStringLiteral("yok") : qmetin(sira->dump());
            throw DurumHatasi(
                QStringLiteral("Olayın device_seq değeri %1, beklenen %2.").arg(deger).arg(n));
        }
        const QString clientUuid = zarfMetni(zarf, "client_uuid");
        const QString tur = zarfMetni(zarf, "kind");
        if (clientUuid.isEmpty() || tur.isEmpty()) {
            throw ArgumanHatasi(QStringLiteral("zarf"), jsonMetni(zarf),
                                QStringLiteral("Zarfta client_uuid ve kind bulunmalı."));
        }
        // Seven values here and the nine summary values appended below fill the sixteen
        // placeholders in order; a new column has to go into both the list and the SQL.
        Degerler degerler{
            n, clientUuid, tur, jsonMetni(zarf), kKuyruktaBekliyor, isoMetni(saat_()), fis};
        for (Deger& d : gidenOzetDegerleri(gidenOzeti(tur, zarf))) degerler.push_back(std::move(d));
        db_->calistir(
            QStringLiteral("INSERT INTO giden(device_seq, client_uuid, tur, zarf, durum, "
                           "olusturma, fis, ") +
                QLatin1String(kGidenOzetSutunlari) +
                QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            degerler);
        metaYaz(kCihazSirasi, QString::number(n + 1));
        return n;
    }
}

// Hands out k and stores k + 1: with 5 stored it returns 5 and leaves 6. It opens no transaction,
// so the read and the write belong together only inside the caller's.
std::int64_t Veritabani::sonrakiGeciciSira() {
    const std::int64_t k = sayac(kGeciciSira);
    metaYaz(kGeciciSira, QString::number(k + 1));
    return k;
}

// The envelope arrives finished, with numbers picked earlier, so they are compared with the
// arguments and not assigned here.
void Veritabani::imzaliOlayEkle(const QString& clientUuid, std::int64_t deviceSeq,
                                const std::optional<QString>& fis,
                                std::optional<std::int64_t> offlineSeq, std::int64_t kullaniciId,
                                const QString& tur, const SiraliJson& zarf) {
    // Uyuşmayan zarf işlem açılmadan reddedilir.
    if (!ayni(zarf, "device_seq", deviceSeq) || !ayni(zarf, "user_id", kullaniciId) ||
        !ayni(zarf, "client_uuid", utf8(clientUuid))) {
        throw ArgumanHatasi(QStringLiteral("zarf"), jsonMetni(zarf),
                            QStringLiteral("Zarf ile olay bilgisi uyuşmuyor."));
    }
    db_->islem([&] {
        imzaliOlayEkleIslemde(clientUuid, deviceSeq, fis, offlineSeq, kullaniciId, tur, zarf);
    });
}

void Veritabani::imzaliOlayEkleIslemde(const QString& clientUuid, std::int64_t deviceSeq,
                                       const std::optional<QString>& fis,
                                       std::optional<std::int64_t> offlineSeq,
                                       std::int64_t kullaniciId, const QString& tur,
                                       const SiraliJson& zarf) {
    if (!ayni(zarf, "device_seq", deviceSeq) || !ayni(zarf, "user_id", kullaniciId) ||
        !ayni(zarf, "client_uuid", utf8(clientUuid))) {
        throw ArgumanHatasi(QStringLiteral("zarf"), jsonMetni(zarf),
                            QStringLiteral("Zarf ile olay bilgisi uyuşmuyor."));
    }
    {
        // Both counters must still stand at the numbers used in the envelope. If it was built for
        // 12 and another event has since moved the counter to 13, SiraDegisti is thrown before the
        // insert and neither counter moves.
        if (sayac(kCihazSirasi) != deviceSeq) throw SiraDegisti();
        if (offlineSeq && sayac(kGeciciSira) != *offlineSeq) throw SiraDegisti();
        Degerler degerler{deviceSeq,         clientUuid,        tur, jsonMetni(zarf),
                          kKuyruktaBekliyor, isoMetni(saat_()), fis, kullaniciId};
        for (Deger& d : gidenOzetDegerleri(gidenOzeti(tur, zarf))) degerler.push_back(std::move(d));
        db_->calistir(
            QStringLiteral("INSERT INTO giden(device_seq, client_uuid, tur, zarf, durum, "
                           "olusturma, fis, kullanici_id, ") +
                QLatin1String(kGidenOzetSutunlari) +
                QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?)"),
            degerler);
        metaYaz(kCihazSirasi, QString::number(deviceSeq + 1));
        // Without offlineSeq the temporary counter is neither checked nor advanced.
        if (offlineSeq) metaYaz(kGeciciSira, QString::number(*offlineSeq + 1));
    }
}

}  // namespace lorbek
