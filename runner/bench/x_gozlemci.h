#pragma once
// Xvfb ve X gözlemcisi; Qt başlıkları Xlib'inkilerle çakıştığı için ayrı ve Qt'siz.

#include <sys/types.h>

#include <string>
#include <vector>

namespace lorbek::olcum {

struct Calisma {
    bool tamam = false;
    double harita = 0;                  // ms, ilk üst pencerenin haritalanması
    double kare = 0;                    // ms, ondan sonraki ilk çizim
    bool webMotoruYuklu = false;        // ilk karede libQt6WebEngine* eşlenmiş miydi
    std::vector<std::string> dosyalar;  // ilk karede eşlenmiş dosyalar (program dahil)
    double webMotoruAni = -1;  // ms, libQt6WebEngineCore'un eşlendiği an (izlenen sürede yoksa -1)
};

// Kendi Xvfb sunucusu: boş bir ekranda yalnız ölçülen programın pencereleri olur.
struct Xvfb {
    Xvfb();
    ~Xvfb();
    pid_t pid = 0;
    std::string ekran;
};

class Gozlemci {
  public:
    explicit Gozlemci(const std::string& ekran);
    ~Gozlemci();
    Gozlemci(const Gozlemci&) = delete;
    Gozlemci& operator=(const Gozlemci&) = delete;

    // Programı başlatır, ilk karesini bekler (en çok 60 sn), sonra süreç grubunu kapatır.
    // `izle` > 0 ise ilk kareden sonra o kadar ms daha web motorunun yüklenişi izlenir.
    Calisma olc(const std::vector<std::string>& argv, const std::vector<std::string>& ortam,
                int izle = 0);

  private:
    struct Ic;
    Ic* ic_;
};

// Dosyaları sayfa önbelleğinden atar; atıldıktan sonra bellekte kalan sayfaların oranını döner.
double onbellektenAt(const std::vector<std::string>& dosyalar);

}  // namespace lorbek::olcum
