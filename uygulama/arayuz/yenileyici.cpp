#include "arayuz/yenileyici.h"

#include "altyapi/koruma.h"
#include "altyapi/veritabani_kapali_hatasi.h"

namespace lorbek {

Yenileyici::Yenileyici(QObject* sahip, std::function<void()> yenile)
    : QObject(sahip), yenile_(std::move(yenile)) {}

void Yenileyici::birak() {
    for (const auto& b : baglantilar_) disconnect(b);
    baglantilar_.clear();
}

void Yenileyici::iste() {
    if (bekliyor_) return;
    bekliyor_ = true;
    QMetaObject::invokeMethod(this, &Yenileyici::calis, Qt::QueuedConnection);
}

void Yenileyici::simdi() {
    if (bekliyor_) calis();
}

void Yenileyici::calis() {
    if (!bekliyor_) return;
    bekliyor_ = false;
    if (!yenile_) return;
    koru("yenileyici", [this] {
        try {
            yenile_();
        } catch (const VeritabaniKapaliHatasi&) {
            // Değişim, kilit ya da çıkarma veritabanını kapattı: yenisi açılınca kaynaklar
            // yeniden bildirir. Olağan bir durumdur, raporlanmaz.
        }
    });
}

}  // namespace lorbek
