#pragma once
// Şirket verisinin yerel kopyasını günceller: GET /snapshot sayfa sayfa, veritabanında saklanan
// imleçten; her sayfa tek işlemde görüntü tablolarına ve meta anahtarlarına yazılır. Kesilen
// indirme son saklanan sayfadan sürer.

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ag/api_istemcisi.h"
#include "zaman.h"

namespace lorbek {

class Veritabani;

struct AnlikGoruntuSonucu {
    std::optional<QString> kismiUyari;
    An sunucuSaati;
};

class AnlikGoruntu {
  public:
    // Paylaşımlı cihazda bir sayfa başka bir profili adlandırınca yeni profille çağrılır.
    using ProfilDegisti = std::function<void(const QString& profil)>;

    static constexpr int kEnCokSayfa = 5000;
    static constexpr int kSayfaBoyutu = 1000;

    AnlikGoruntu(ApiIstemcisi api, std::shared_ptr<Veritabani> vt,
                 ProfilDegisti profilDegisti = {});

    // Bir indirme. ApiHatasi, AgHatasi ya da veritabanı/tür hatasıyla biter; hata öncesinde
    // yazılan sayfalar ve imleçleri kalır. Aynı anda iki indirmeye karşı korumasızdır: çağıranlar
    // birer birer çalıştırır.
    QCoro::Task<AnlikGoruntuSonucu> indir() const;

  private:
    ApiIstemcisi api_;
    std::shared_ptr<Veritabani> vt_;
    ProfilDegisti profilDegisti_;
};

}  // namespace lorbek
