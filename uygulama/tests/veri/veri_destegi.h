#pragma once
// Depolama testlerinin ortak yardımcıları: geçici klasör, bellekte güvenli depo, eşyordam bekleme.

#include <qcoro/qcorotask.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "gorev_bekle.h"
#include "sahte_guvenli_depo.h"
#include "veri/baglanti.h"
#include "veri/veritabani.h"

namespace lorbek::test {

// Testlerde cihaz kullanıcılarının PIN'i.
inline const QString kPin = QStringLiteral("482916");

// Eşyordamın sonucunu olay döngüsünü döndürerek bekler; hatasını yeniden atar.
template <class T>
T bekle(QCoro::Task<T> gorev) {
    return gorevBekle(std::move(gorev));
}

inline QByteArray dosyaIcerigi(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sınamalarda kullanılan sabit veritabanı anahtarı (44 karakterlik base64url metni gibi).
inline const QString kAnahtar = QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg=");

inline std::shared_ptr<Veritabani> vtAc(const QString& yol, const QString& anahtar = kAnahtar,
                                        Saat saat = gercekSaat) {
    return bekle(Veritabani::ac(anahtar, yol, std::move(saat)));
}

// Şema kurmadan, yalnız şifre ayarlarıyla açılan bağlantı: eski sürüm dosyaları kurmak için.
inline std::unique_ptr<Baglanti> hamAc(const QString& yol, const QString& anahtar = kAnahtar) {
    auto db = std::make_unique<Baglanti>(yol);
    db->calistir(QStringLiteral("PRAGMA cipher = 'sqlcipher'"));
    db->calistir(QStringLiteral("PRAGMA legacy = 4"));
    QString k = anahtar;
    db->calistir(QStringLiteral("PRAGMA key = '") + k.replace(u'\'', QStringLiteral("''")) +
                 QStringLiteral("'"));
    db->calistir(QStringLiteral("PRAGMA journal_mode = WAL"));
    return db;
}

inline std::int64_t sayi(Baglanti& db, const QString& sql, const Degerler& p = {}) {
    return *(*db.ilkSatir(sql, p))[0].tamsayi();
}

// Giden kuyruğuna yazılacak örnek bir olay zarfı (tel biçiminin alanları, sırasıyla).
inline SiraliJson ornekZarf(std::int64_t sira, const QString& clientUuid,
                            const std::optional<QString>& geciciNumara = std::nullopt,
                            const char* tur = "sale.create") {
    SiraliJson z;
    z["client_uuid"] = utf8(clientUuid);
    z["kind"] = tur;
    z["device_seq"] = sira;
    z["occurred_at"] = "2024-05-01T09:00:00.000Z";
    z["business_date"] = "2024-05-01";
    z["offline_number"] = geciciNumara ? SiraliJson(utf8(*geciciNumara)) : SiraliJson();
    z["refs"] = SiraliJson::object();
    z["payload"] = {{"total", "12.50"}, {"note", "çay ve simit"}};
    z["license_id"] = nullptr;
    return z;
}

inline QString ornekUuid(int i) {
    return QStringLiteral("01900000-0000-7000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
}
}  // namespace lorbek::test
