#pragma once
// Anlık (push) bildirim kanalı. Bu platformda anlık bildirim yok: uygulama kökü sabit
// DesteklenmeyenBildirimKanali'nı kullanır. Sakinin telefonlarına bildirim tercihi ayrıdır ve
// oturumda durur.

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

namespace lorbek {

// Bu cihazın anlık bildirim gösterme izni.
enum class BildirimIzni {
    desteklenmiyor,  // cihaz gösteremez (bu platformdaki her cihaz)
    sorulmadi,       // kullanıcıya henüz sorulmadı
};

// "BildirimIzni.desteklenmiyor"
QString bildirimIzniMetni(BildirimIzni izin);

// Kanalın ilettiği bildirim.
struct SakinBildirimi {
    QString baslik;
    QString metin;
};

// Anlık bildirimleri ileten platform kanalı.
class BildirimKanali {
  public:
    using Dinleyici = std::function<void(const SakinBildirimi&)>;

    virtual ~BildirimKanali() = default;
    // Bildirim almaya başlar; yinelenen çağrı zararsızdır.
    virtual QCoro::Task<> baslat() = 0;
    virtual QCoro::Task<BildirimIzni> izin() = 0;
    // İzni kullanıcıya sorar (yalnız sorulmadi durumunda anlamlıdır).
    virtual QCoro::Task<BildirimIzni> izinIste() = 0;
    // Gelen her bildirim dinleyiciye verilir.
    virtual void dinle(Dinleyici dinleyici) = 0;
};

// Anlık bildirimi olmayan platformların kanalı: hiçbir şey iletmez, başlatmak bir şey yapmaz.
class DesteklenmeyenBildirimKanali final : public BildirimKanali {
  public:
    QCoro::Task<> baslat() override { co_return; }
    QCoro::Task<BildirimIzni> izin() override { co_return BildirimIzni::desteklenmiyor; }
    QCoro::Task<BildirimIzni> izinIste() override { co_return BildirimIzni::desteklenmiyor; }
    void dinle(Dinleyici) override {}
};

}  // namespace lorbek
