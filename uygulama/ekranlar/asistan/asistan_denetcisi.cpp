#include "ekranlar/asistan/asistan_denetcisi.h"

#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "ses/asistan_kanali.h"
#include "ses/duyuru_kuyrugu.h"
#include "ses/seslendirme.h"

namespace lorbek {

AsistanDenetcisi::AsistanDenetcisi(Degerler d) : d_(std::move(d)) {
    if (!d_.tanima) d_.tanima = tanimaSec();
}

std::shared_ptr<AsistanDenetcisi> AsistanDenetcisi::yeni(Degerler d) {
    return std::make_shared<AsistanDenetcisi>(std::move(d));
}

AsistanDenetcisi::~AsistanDenetcisi() = default;

QCoro::Task<> AsistanDenetcisi::komut(QString metin) {
    if (kapandi_) co_return;
    duyulan_ = metin;
    bildir();
}

QCoro::Task<> AsistanDenetcisi::adaySec(AsistanAdayi) {
    co_return;
}
QCoro::Task<> AsistanDenetcisi::dinle() {
    co_return;
}
QCoro::Task<> AsistanDenetcisi::durdur() {
    co_return;
}
QCoro::Task<> AsistanDenetcisi::birak() {
    co_return;
}

void AsistanDenetcisi::dispose() {
    kapandi_ = true;
}

SesBaglami AsistanDenetcisi::baglam() const {
    return SesBaglami::genel;
}

}  // namespace lorbek
