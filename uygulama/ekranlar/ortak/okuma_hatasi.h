#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

#include "altyapi/koruma.h"
#include "kesinti/okuma_degerleri.h"

namespace lorbek {

class CanliEtiket;

// Ekranların okuma kuralı: okuma modelinde beklenmeyen türde saklanmış bir değer
// (DegerTuruHatasi) ekranı düşürmez. Okuma yedek değeri verir, hata standart hataya raporlanır;
// ekran okuyabildiğini gösterir ve kullanılabilir kalır. Öteki hatalar (kapalı veritabanı) olduğu
// gibi geçer.
//
//   auto bolumler = okuVeya("bölüm listesi", std::vector<BolumOzeti>{},
//                           [&] { return okuma.bolumAra(arama, 500); });
template <class T, class F>
T okuVeya(const char* yer, T yedek, F&& okuma) {
    try {
        return std::forward<F>(okuma)();
    } catch (const DegerTuruHatasi&) {
        korumaRaporu(yer, std::current_exception());
    }
    return yedek;
}

// Hata kapanmış veritabanından mı geliyor: firma değişirken ya da hesap kapanırken yürüyen
// okumanın hatası. Ekran sessiz kalır (yeni okuma modeli kendi okumasını getirir).
bool kapaliVeritabani(const std::exception_ptr& hata);

// Okunamayan verinin ekranda ne yapılacağını söyleyen yarım cümlesi (küçük harfle; "Veriler
// okunamadı; " ardına gelir). Hatanın ayrıntısı (SQLite'ın İngilizce iletisi, sütun adı) ekrana
// gelmez: okumayı yürüten onu bir kez raporlar.
QString okumaHatasiMetni(const std::exception_ptr& hata);

// Okuması başarısız olan ekranın hata hâli: hata renginde canlı bölge (kimlik "okuma-hatasi";
// "Veriler okunamadı; " ve ne yapılacağı) ve "Yeniden dene" düğmesi (kimlik
// "okuma-yeniden-dene"). Gösteren ekran iletiyi ayrıca duyurur.
class OkumaHatasiKutusu : public QWidget {
    Q_OBJECT
  public:
    OkumaHatasiKutusu(const QString& ileti, std::function<void()> yenidenDene,
                      QWidget* ust = nullptr);
    // "Veriler okunamadı; " ve ileti.
    static QString metin(const QString& ileti);
    QString metin() const;

  private:
    CanliEtiket* etiket_;
};

}  // namespace lorbek
