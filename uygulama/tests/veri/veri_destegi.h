#pragma once
// Depolama testlerinin ortak yardımcıları: geçici klasör, bellekte güvenli depo, eşyordam bekleme.

#include <qcoro/qcorotask.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "kanallar/guvenli_depo_kanali.h"
#include "kanallar/kanal_hatalari.h"
#include "veri/baglanti.h"
#include "veri/veritabani.h"

namespace lorbek::test {

// Eşyordamın sonucunu olay döngüsünü döndürerek bekler; hatasını yeniden atar. (QCoro::waitFor
// hata veren görevde hiç dönmez.)
template <class T>
T bekle(QCoro::Task<T> gorev) {
    using Sonuc = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Sonuc> sonuc;
    std::exception_ptr hata;
    bool bitti = false;
    QEventLoop dongu;
    auto calis = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(gorev);
                sonuc = true;
            } else {
                sonuc = co_await std::move(gorev);
            }
        } catch (...) {
            hata = std::current_exception();
        }
        bitti = true;
        dongu.quit();
    };
    calis();
    if (!bitti) dongu.exec();
    if (hata) std::rethrow_exception(hata);
    if constexpr (!std::is_void_v<T>) return std::move(*sonuc);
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

// Bellekte güvenli depo. `bekleme` verilirse her işlem ondan sonra tamamlanır; `hataVer`
// verilirse işlem adına göre (oku, yaz, sil, hepsiniOku) PlatformHatasi atılabilir.
class SahteGuvenliDepo : public GuvenliDepoKanali {
  public:
    QMap<QString, QString> veri;
    QStringList islemler;
    std::function<QCoro::Task<>()> bekleme;
    std::function<bool(const QString& islem, const QString& anahtar)> hataVer;

    QCoro::Task<std::optional<QString>> oku(QString anahtar) override {
        co_await ara(QStringLiteral("oku"), anahtar);
        if (!veri.contains(anahtar)) co_return std::nullopt;
        co_return veri.value(anahtar);
    }
    QCoro::Task<> yaz(QString anahtar, QString deger) override {
        co_await ara(QStringLiteral("yaz"), anahtar);
        veri.insert(anahtar, deger);
    }
    QCoro::Task<> sil(QString anahtar) override {
        co_await ara(QStringLiteral("sil"), anahtar);
        veri.remove(anahtar);
    }
    QCoro::Task<QMap<QString, QString>> hepsiniOku() override {
        co_await ara(QStringLiteral("hepsiniOku"), QString());
        // QCoro 0.8 co_return edilen sol değeri taşır (üyeyi boşaltır): açık kopya döner.
        co_return QMap<QString, QString>(veri);
    }

  private:
    QCoro::Task<> ara(QString islem, QString anahtar) {
        islemler << islem + u' ' + anahtar;
        if (bekleme) co_await bekleme();
        if (hataVer && hataVer(islem, anahtar)) {
            throw PlatformHatasi(QStringLiteral("okunamadi"), QStringLiteral("Depo okunamadı."));
        }
    }
};

}  // namespace lorbek::test
