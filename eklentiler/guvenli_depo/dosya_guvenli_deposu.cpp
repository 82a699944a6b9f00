/*
 * Keeps a string map as encrypted JSON in one file. Public calls pack their work into a lambda,
 * which sirayaKoy runs on a one-thread pool against the shared Ic; isle turns exceptions into an
 * IsCiktisi, and al() throws them again in the coroutine after co_await. A change reads the whole
 * map, edits it and writes it all back, so only the queue order keeps two changes from undoing
 * each other. haritaOku has to run before haritaYaz, since it sets up the folder and the
 * encryptor.
 */
#include "dosya_guvenli_deposu.h"

#include <openssl/crypto.h>
#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include "atomik_dosya.h"
#include "guvenli_dosya.h"
#include "json.h"
#include "kanallar/kanal_hatalari.h"
#include "kripto.h"

namespace lorbek {

using Harita = QMap<QString, QString>;

// State shared by the store object and its queued jobs; after the constructor only jobs touch it,
// so it needs no lock.
struct DosyaGuvenliDeposu::Ic {
    QString klasor;
    SifreleyiciKurucu kurucu;
    std::unique_ptr<DepoSifreleyici> sifreleyici;  // yalnız işçi iş parçacığında

    QString dosyaYolu() const { return klasor + QLatin1Char('/') + QLatin1String(kDosyaAdi); }

    // Does its work in the first job, off the caller's thread. sifreleyici is set last, so if the
    // folder or the encryptor fails, the next job tries again from the start.
    void hazirla() {
        if (sifreleyici) return;
        if (klasor.isEmpty()) {
            klasor = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            if (klasor.isEmpty()) {
                throw PlatformHatasi(QStringLiteral("guvenli_depo_klasoru"),
                                     QStringLiteral("Uygulama verisi klasörü bulunamadı."));
            }
        }
        klasor = QDir(klasor).absolutePath();
        guvenli_dosya::klasorHazirla(klasor);
        sifreleyici = kurucu ? kurucu(klasor) : oentanimliSifreleyici(klasor);
    }

    // One value that is not a string rejects the whole map: {"a":"1"} gives one entry, {"a":1}
    // gives nullopt. An empty object is a valid empty map.
    static std::optional<Harita> ayristir(const QByteArray& duz) {
        const Json j = jsonOku<Json>(duz);
        if (!j.is_object()) return std::nullopt;
        Harita h;
        for (const auto& [k, v] : j.items()) {
            if (!v.is_string()) return std::nullopt;
            h.insert(qmetin(k), qmetin(v.get<std::string>()));
        }
        return h;
    }

    // No file means an empty map, but an exception from oku or coz passes through, so a change
    // stops before haritaYaz and the file stays as it was.
    Harita haritaOku() {
        hazirla();
        const QString yol = dosyaYolu();
        auto dosya = guvenli_dosya::oku(yol);
        if (!dosya) return {};
        std::optional<Harita> harita;
        if (auto duz = sifreleyici->coz(*dosya)) {
            harita = ayristir(*duz);
            sifirla(*duz);
        }
        // Two failures end here: coz gave nothing, or the decrypted text was not a string map. If
        // the move itself fails, kenaraAl throws and nothing is written over the file.
        if (!harita) {
            // Açılamayan dosya silinmez ve ezilmez: anahtarlar elle kurtarılabilsin.
            guvenli_dosya::kenaraAl(yol);
            return {};
        }
        return *harita;
    }

    // Uses sifreleyici without calling hazirla, so the same job must have called haritaOku first.
    void haritaYaz(const Harita& h) {
        Json j = Json::object();
        for (auto it = h.cbegin(); it != h.cend(); ++it) j[utf8(it.key())] = utf8(it.value());
        std::string metin = j.dump();
        QByteArray duz(metin.data(), static_cast<qsizetype>(metin.size()));
        // The plain text sits in two buffers here; this one is wiped as soon as duz holds its
        // copy.
        OPENSSL_cleanse(metin.data(), metin.size());
        const QByteArray sifreli = sifreleyici->sifrele(duz);
        sifirla(duz);
        atomikYaz(dosyaYolu(), sifreli, DosyaIzni::yalnizSahibi);
    }
};

namespace {

// İşçiden dönen sonuç: değer ya da platform hatasının kodu ve iletisi.
template <class T>
struct IsCiktisi {
    // Empty means failure. For oku, T is itself an optional, so a filled deger that holds nullopt
    // means the key is missing, not an error.
    std::optional<T> deger;
    QString kod;
    QString mesaj;

    T al() && {
        if (!deger) throw PlatformHatasi(kod, mesaj);
        return std::move(*deger);
    }
};

template <class F>
auto isle(const std::shared_ptr<DosyaGuvenliDeposu::Ic>& ic, F f) -> IsCiktisi<decltype(f(*ic))> {
    try {
        return {f(*ic), {}, {}};
    } catch (const PlatformHatasi& h) {
        return {std::nullopt, h.kod(), h.mesaj()};
    } catch (const DosyaHatasi& h) {
        return {std::nullopt, QStringLiteral("guvenli_depo_dosyasi"), h.mesaj()};
    } catch (const Hata& h) {
        return {std::nullopt, QStringLiteral("guvenli_depo"), h.mesaj()};
    } catch (const std::exception& e) {
        return {std::nullopt, QStringLiteral("guvenli_depo"), QString::fromUtf8(e.what())};
    } catch (...) {
        // İşçi iş parçacığından hiçbir hata kaçmaz (QtConcurrent onu taşıyamaz).
        return {std::nullopt, QStringLiteral("guvenli_depo"),
                QStringLiteral("Güvenli depo işlemi bilinmeyen bir hatayla bitti.")};
    }
}

}  // namespace

DosyaGuvenliDeposu::DosyaGuvenliDeposu(QString klasor, SifreleyiciKurucu kurucu)
    : ic_(std::make_shared<Ic>()) {
    ic_->klasor = std::move(klasor);
    ic_->kurucu = std::move(kurucu);
    // Tek iş parçacığı: işlemler geldikleri sırayla, birbirine karışmadan çalışır.
    havuz_.setMaxThreadCount(1);
}

DosyaGuvenliDeposu::~DosyaGuvenliDeposu() {
    // Queued jobs finish before the object goes away, so a yaz that was started but not awaited
    // still runs.
    havuz_.waitForDone();
}

std::unique_ptr<DepoSifreleyici> DosyaGuvenliDeposu::oentanimliSifreleyici(const QString& klasor) {
#ifdef _WIN32
    Q_UNUSED(klasor);
    return std::make_unique<DpapiSifreleyici>();
#else
    const QString depo = klasor + QLatin1Char('/') + QLatin1String(kDosyaAdi);
    return std::make_unique<AesGcmSifreleyici>(
        std::make_unique<SecretServiceSaklayici>(depo),
        klasor + QLatin1Char('/') + QLatin1String(kAnahtarDosyasiAdi));
#endif
}

// Beklenen QFuture adlı bir değişkende durur: g++ 12, co_await ifadesinin içindeki geçici
// nesneleri (burada paylaşılan işaretçiyi tutan lambda) iki kez yok edebiliyor.
template <class F>
auto DosyaGuvenliDeposu::sirayaKoy(F is) {
    // The job holds its own reference to Ic and does not use this.
    auto ic = ic_;
    return QtConcurrent::run(&havuz_, [ic, is = std::move(is)] { return isle(ic, is); });
}

QCoro::Task<std::optional<QString>> DosyaGuvenliDeposu::oku(QString anahtar) {
    auto gelecek = sirayaKoy([anahtar](Ic& i) -> std::optional<QString> {
        const Harita h = i.haritaOku();
        const auto it = h.constFind(anahtar);
        if (it == h.cend()) return std::nullopt;
        return *it;
    });
    auto cikti = co_await gelecek;
    co_return std::move(cikti).al();
}

QCoro::Task<> DosyaGuvenliDeposu::yaz(QString anahtar, QString deger) {
    auto gelecek = sirayaKoy([anahtar, deger](Ic& i) {
        Harita h = i.haritaOku();
        h.insert(anahtar, deger);
        i.haritaYaz(h);
        // The result is carried in a std::optional, which cannot hold void, so the job returns a
        // dummy value.
        return true;
    });
    auto cikti = co_await gelecek;
    std::move(cikti).al();
}

QCoro::Task<> DosyaGuvenliDeposu::sil(QString anahtar) {
    auto gelecek = sirayaKoy([anahtar](Ic& i) {
        Harita h = i.haritaOku();
        if (h.remove(anahtar) > 0) i.haritaYaz(h);
        return true;
    });
    auto cikti = co_await gelecek;
    std::move(cikti).al();
}

QCoro::Task<QMap<QString, QString>> DosyaGuvenliDeposu::hepsiniOku() {
    auto gelecek = sirayaKoy([](Ic& i) { return i.haritaOku(); });
    auto cikti = co_await gelecek;
    co_return std::move(cikti).al();
}

}  // namespace lorbek
