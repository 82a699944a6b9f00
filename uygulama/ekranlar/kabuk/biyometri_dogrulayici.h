#pragma once
// Biyometrik doğrulama (parmak izi, yüz tanıma): kök uygulama için bir gerçek doğrulayıcı
// kurar ve kilit kapısına, PIN ekranına ve kurulum kapsamına verir; kabuğun dışına itilen
// sayfalar hiç doğrulamayanı alır.

#include <qcoro/qcorotask.h>
#include <QString>
#include <memory>

namespace lorbek {

class KullaniciDogrulamaKanali;

class BiyometriDogrulayici {
  public:
    virtual ~BiyometriDogrulayici() = default;
    // Biyometrik doğrulama önerilebilir mi.
    virtual QCoro::Task<bool> kullanilabilir() = 0;
    // Kullanıcıdan nedeni göstererek doğrulama ister; yalnız doğrulandıysa true.
    virtual QCoro::Task<bool> dogrula(QString neden) = 0;
};

// Hiç doğrulamayan: ikisi de false.
class BiyometriYok : public BiyometriDogrulayici {
  public:
    QCoro::Task<bool> kullanilabilir() override;
    QCoro::Task<bool> dogrula(QString neden) override;
    // Süreç boyunca paylaşılan tek örnek.
    static std::shared_ptr<BiyometriYok> ortak();
};

// Platformun kullanıcı doğrulaması üzerinden. Kullanılabilir: cihaz destekliyor ve kayıtlı
// biyometri türü var. Doğrulama yalnız biyometriyle, platform hata pencereleri olmadan, kalıcı
// olmadan ve hassas işlem olarak istenir. Platformun her hatası false verir.
//
// Linux'ta platformun biyometrisi yoktur: kanal hiç sorulmaz, ikisi de false.
class PlatformBiyometri : public BiyometriDogrulayici {
  public:
#ifdef _WIN32
    static constexpr bool kPlatformDestekler = true;
#else
    static constexpr bool kPlatformDestekler = false;
#endif

    // Kanal verilmezse her çağrıda eklenti kaydedicisinden alınır (eklenti yoksa false).
    explicit PlatformBiyometri(std::shared_ptr<KullaniciDogrulamaKanali> kanal = nullptr,
                               bool platformDestekler = kPlatformDestekler);

    QCoro::Task<bool> kullanilabilir() override;
    QCoro::Task<bool> dogrula(QString neden) override;

  private:
    std::shared_ptr<KullaniciDogrulamaKanali> kanal() const;

    std::shared_ptr<KullaniciDogrulamaKanali> kanal_;
    bool platformDestekler_;
};

}  // namespace lorbek
