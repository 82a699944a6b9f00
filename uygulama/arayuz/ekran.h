#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

#include "altyapi/koruma.h"

namespace lorbek {

// Bir ekran (widget) takılı mı: nesne yaşıyor ve ne kendisi ne bir atası kaldırılmış olarak
// işaretli. Gezgin'in kapattığı rotalar ve AnahtarliKutu'nun bıraktığı alt ağaçlar, silinmeyi
// beklerken de takılı sayılmaz.
bool takiliMi(const QWidget* w);

// Alt ağacı kaldırılmış olarak işaretler, gizler ve bir sonraki turda siler.
void kaldirVeSil(QWidget* w);

// Silinmeden saklanan (yeniden kullanılacak) bir alt ağacın işareti: işaretliyken takılı
// sayılmaz, denetimler ve ekran okuyucu yardımcıları onu atlar.
void kaldirilmisIsaretle(QWidget* w, bool kaldirildi);

// Ekran bekçisi: co_await sonrasında ekranın gidip gitmediğine bakmak için.
//   EkranBekcisi bekci(this);
//   auto sonuc = co_await servis->yaz(...);
//   if (bekci.gitti()) co_return;   // ekran gitti: sonuç düşer
class EkranBekcisi {
  public:
    explicit EkranBekcisi(QWidget* ekran) : ekran_(ekran) {}
    bool gitti() const { return !takiliMi(ekran_.data()); }
    QWidget* ekran() const { return ekran_.data(); }

  private:
    QPointer<QWidget> ekran_;
};

// İşi bekler; bittiğinde ekran hâlâ takılıysa `sonra` sonuçla (ya da hata verildiyse `hata`
// istisnayla) çağrılır. Ekran gittiyse sonuç da hata da düşer. `hata` verilmezse hata düşer.
// Görev çoğunlukla bir sinyalden başlatılıp bırakılır: `sonra` ve `hata`nın hatası raporlanır.
template <class T, class F>
QCoro::Task<> ekranIcin(QWidget* ekran, QCoro::Task<T> is, F sonra,
                        std::function<void(std::exception_ptr)> hata = {}) {
    EkranBekcisi bekci(ekran);
    std::exception_ptr h;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await is;
        } catch (...) {
            h = std::current_exception();
        }
        if (bekci.gitti()) co_return;
        if (h) {
            if (hata) {
                koru("ekran hatası", [&] { hata(h); });
            } else {
                korumaRaporu("ekran işi", h);
            }
        } else {
            koru("ekran sonucu", sonra);
        }
    } else {
        std::optional<T> sonuc;
        try {
            sonuc.emplace(co_await is);
        } catch (...) {
            h = std::current_exception();
        }
        if (bekci.gitti()) co_return;
        if (h) {
            if (hata) {
                koru("ekran hatası", [&] { hata(h); });
            } else {
                korumaRaporu("ekran işi", h);
            }
        } else {
            koru("ekran sonucu", [&] { sonra(std::move(*sonuc)); });
        }
    }
}

}  // namespace lorbek
