#pragma once

#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "veri/meta_erisimi.h"

namespace lorbek {

// Asistanın kullanılabilirliği.
enum class SesDurumu {
    kapali,  // ayar kapalı; panel yok
    yazili,  // yazılı komutlar
    sesli,   // sesli komutlar (bu platformda hiç bildirilmez)
};

// Tanıyıcının durumu.
enum class TanimaDurumu { hazir, izinYok, cihazdaTurkceYok, platformDesteklemiyor };

// Tanıma olayı: ara metin, son metin ya da hata.
struct TanimaOlayi {
    enum class Tur { ara, son, hata };
    Tur tur;
    QString metin;
    bool turkceYok = false;  // hata: cihazda Türkçe tanıma yok
};

// Konuşma tanıyıcı.
class KonusmaTanima {
  public:
    virtual ~KonusmaTanima() = default;
    virtual QCoro::Task<TanimaDurumu> hazirla() = 0;
    // En çok `sure` dinler; dinleme bitince akış biter.
    virtual QCoro::AsyncGenerator<TanimaOlayi> dinle(std::chrono::milliseconds sure) = 0;
    virtual QCoro::Task<> durdur() = 0;
};

// Yazılı girdi: bu platformun tek tanıyıcısı; durumsuz.
class YaziliGiris : public KonusmaTanima {
  public:
    QCoro::Task<TanimaDurumu> hazirla() override;
    QCoro::AsyncGenerator<TanimaOlayi> dinle(std::chrono::milliseconds sure) override;
    QCoro::Task<> durdur() override;
};

// Bu platformun tanıyıcısı (her zaman yazılı girdi).
std::shared_ptr<KonusmaTanima> tanimaSec();

// Şirket başına asistan ayarı: meta "ses_asistani" "1" ise açık.
struct SesKapisi {
    static constexpr const char* kMetaAnahtari = "ses_asistani";
    // Okuma hatası kapalı sayılır.
    static bool ayarAcik(const MetaOku& metaOku);
    // Açıkken "1", kapalıyken değer yok.
    static void ayarYaz(const MetaYaz& metaYaz, bool acik);
    static SesDurumu durum(const MetaOku& metaOku, std::optional<TanimaDurumu> sonDurum);
};

// Süreç genelindeki ses ortamı: tanıyıcı ve son tanıyıcı durumu. Durum değişince ve ayar
// değiştirilince (bildir) dinleyicilerine bildirir.
class SesOrtami : public Gozlenebilir {
    Q_OBJECT
  public:
    static SesOrtami& varsayilan();
    explicit SesOrtami(std::shared_ptr<KonusmaTanima> tanima, QObject* ust = nullptr);

    KonusmaTanima& tanima() const { return *tanima_; }
    std::optional<TanimaDurumu> sonDurum() const { return sonDurum_; }

    // Şirketin asistan durumu (meta okuyucusu açık veritabanının meta okumasıdır).
    SesDurumu durum(const MetaOku& metaOku) const;
    // Tanıyıcıyı hazırlar, durumu saklar, bildirir ve döndürür.
    QCoro::Task<TanimaDurumu> hazirla();
    // Asistanın bildirdiği durum saklanandan farklıysa saklar ve bildirir.
    void tanimaKapandi(TanimaDurumu durum);

  private:
    std::shared_ptr<KonusmaTanima> tanima_;
    std::optional<TanimaDurumu> sonDurum_;
};

// Sistemin konuşma ve mikrofon ayarlarını açar; bu platformda açılacak ayar yok: false.
QCoro::Task<bool> sistemAyarlariniAc(std::function<QCoro::Task<bool>(QUrl)> urlAc);

}  // namespace lorbek
