#pragma once
// Cihazın saati ile hizmetin saati arasındaki farkın kestirimi (cihaz eksi hizmet). Yalnız
// bellektedir; her iş parçacığından okunur ve beslenir.
//
// Kural: hizmetin her zaman bildirimi bir örnektir (fark = bildirimin geldiği andaki cihaz saati
// eksi bildirilen zaman).
//  - Henüz fark yoksa ilk örnek hemen alınır (yeni cihaz hemen bir fark bilsin).
//  - Şimdiki farktan en çok kSinir (60 sn) ayrılan örnek hemen alınır (ağ gecikmesi, saatin
//    küçük düzeltmeleri).
//  - Daha çok ayrılan örnek aykırıdır, alınmaz; aday olarak tutulur. Hemen ardından gelen örnek
//    adaydan en çok kSinir ayrılıyorsa değişim gerçektir (cihazın ya da hizmetin saati kuruldu):
//    o örnek alınır. Şimdiki farka uyan bir örnek adayı düşürür.
//  - Yılı 2019 ya da öncesi olan zaman (saati kurulmamış sunucu) örnek sayılmaz.
// Böylece tek bir yanlış yanıt (yıllar ileri ya da geri) hiçbir rakamı değiştirmez; gerçek bir
// saat değişimi iki ardışık örnekle (yoklama 5 sn'de bir) alınır.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

#include "zaman.h"

namespace lorbek {

class SaatFarki {
  public:
    static constexpr std::chrono::seconds kSinir{60};

    // Kalıcı kopyanın yazılacak hâli: son alınan hizmet zamanı ve fark; `surum` her alınan
    // örnekle artar.
    struct Kayit {
        An sunucuAni;
        std::chrono::microseconds fark;
        std::uint64_t surum;
    };

    // Saklanmış fark (veritabanı açılırken bir kez); aday ve yazılmamış değer yok sayılır.
    void yukle(std::optional<std::chrono::microseconds> fark);

    // Hizmet `sunucuAni` zamanını bildirdi, cihazın saati o an `cihazAni` idi. Örnek alındıysa
    // true.
    bool ornekle(An sunucuAni, An cihazAni);

    std::optional<std::chrono::microseconds> fark() const;
    // Hizmetin saatiyle bir anın cihazın saatindeki karşılığı; fark bilinmiyorsa olduğu gibi.
    An cihazSaatine(An sunucuAni) const;

    // Yazılmamış bir alınan örnek varsa onun kaydı.
    std::optional<Kayit> yazilacak() const;
    // `surum`a dek olanlar kalıcı olarak yazıldı.
    void yazildi(std::uint64_t surum);

  private:
    mutable std::mutex kilit_;
    std::optional<std::chrono::microseconds> fark_;
    std::optional<std::chrono::microseconds> aday_;
    std::optional<An> sunucuAni_;
    std::uint64_t surum_ = 0;
    std::uint64_t yazilan_ = 0;
};

}  // namespace lorbek
