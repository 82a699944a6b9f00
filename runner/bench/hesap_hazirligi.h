#pragma once
// Başlangıç ölçümünün hazırlığı: gösterim verili sahte hizmet bu süreçte çalışır; veri klasörüne
// gerçek istemci koduyla (hesap yöneticisi, kurulum kökü, eşleme, PIN deposu ve gerçek güvenli
// depo eklentisi) eşlenmiş iki işletme hesabı yazılır. Program sonra bu klasörle başlatılır.

#include <QString>
#include <memory>
#include <vector>

namespace lorbek::olcum {

struct HazirHesaplar {
    QString merkez;  // sahte hizmetin adresi (LORBEK_MERKEZ_ADRESI)
    std::vector<qint64> hesaplar;
};

class HesapHazirligi {
  public:
    // XDG klasörleri ortama yazılmış olmalı (programınkilerle aynı).
    HesapHazirligi();
    ~HesapHazirligi();

    // İki hesap eşlenir, ilki etkin kalır; cihaz PIN'i kurulur.
    HazirHesaplar hazirla();
    // Gerçek kökte iki hesap arasında `tur` kez gidip gelir; her geçişin süresi (ms), açılış
    // sayfasından yeni hesabın ilk ekranı gelene dek.
    std::vector<double> gecisleriOlc(const HazirHesaplar& h, int tur);

  private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

}  // namespace lorbek::olcum
