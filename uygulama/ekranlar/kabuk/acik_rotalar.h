#pragma once
// Kök gezginin açık rotalarını izleyen gözlemci: kök durum sahibidir; cihaz kullanıcısı
// çıkınca kabuk, üstüne itilmiş bütün sayfaları bununla kaldırır.

#include <QList>
#include <QPointer>

#include "arayuz/gezgin.h"

namespace lorbek {

class AcikRotalar : public RotaGozlemcisi {
  public:
    AcikRotalar() = default;
    ~AcikRotalar() override;
    AcikRotalar(const AcikRotalar&) = delete;
    AcikRotalar& operator=(const AcikRotalar&) = delete;

    // Gezgine bağlanır (öncekinden ayrılarak); gezginde açık rotalar listeye girer.
    void baglan(Gezgin* gezgin);
    void ayril();
    Gezgin* gezgin() const { return gezgin_.data(); }

    // İzlenen, hâlâ yaşayan rotalar, eskiden yeniye.
    QList<Rota*> rotalar() const;

    // Ev sayfasının (gezginde kalan ilk rota) üstündeki her rotayı, en yenisinden başlayarak,
    // sonuçsuz kaldırır. Bağlı değilse hiçbir şey.
    void ustekileriKaldir();

    void itildi(Rota* rota, Rota* onceki) override;
    void cikarildi(Rota* rota, Rota* yeniUst) override;
    void kaldirildi(Rota* rota, Rota* altindaki) override;
    void degistirildi(Rota* yeni, Rota* eski) override;

  private:
    void cikar(Rota* rota);

    QPointer<Gezgin> gezgin_;
    QList<QPointer<Rota>> rotalar_;
};

}  // namespace lorbek
