#include "ses/duyuru_kuyrugu.h"

#include "arayuz/ekran.h"
#include "ekranlar/kilit_durumu.h"

namespace lorbek {

namespace {
std::shared_ptr<DuyuruKuyrugu>& ortakYuva() {
    static std::shared_ptr<DuyuruKuyrugu> k;
    return k;
}
}  // namespace

bool DuyuruKuyrugu::Duyuru::kilitli() const {
    if (takiliMi(baglam.data())) return KilitDurumu::kilitliMi(baglam.data());
    return KilitDurumu::herhangiKilitli();
}

DuyuruKuyrugu::DuyuruKuyrugu(DuyuruIslevi duyur, Bekle bekle, Saat saat)
    : duyur_(std::move(duyur)), bekle_(std::move(bekle)), saat_(std::move(saat)) {}

Tamamlayici<> DuyuruKuyrugu::tamam() {
    Tamamlayici<> t;
    t.tamamla();
    return t;
}

std::shared_ptr<DuyuruKuyrugu> DuyuruKuyrugu::yeni(DuyuruIslevi duyur, Bekle bekle, Saat saat) {
    return std::shared_ptr<DuyuruKuyrugu>(
        new DuyuruKuyrugu(std::move(duyur), std::move(bekle), std::move(saat)));
}

std::shared_ptr<DuyuruKuyrugu> DuyuruKuyrugu::of(const QObject*) {
    auto& k = ortakYuva();
    if (!k) k = yeni();
    return k;
}

void DuyuruKuyrugu::ortagiDegistir(std::shared_ptr<DuyuruKuyrugu> yeni) {
    ortakYuva() = std::move(yeni);
}

void DuyuruKuyrugu::duyur(QWidget* baglam, const QString& metin) {
    if (!takiliMi(baglam)) return;
    Duyuru d{QPointer<QWidget>(baglam->window()), metin, baglam->layoutDirection(),
             QPointer<QWidget>(baglam)};
    if (mesgul()) {
        kuyruk_.push_back(std::move(d));
        while (kuyruk_.size() > size_t(kKapasite)) kuyruk_.pop_front();
        return;
    }
    if (d.kilitli()) return;
    duyur_(d.gorunum, d.metin, d.yon);  // teslimi beklenmez
}

void DuyuruKuyrugu::kilidiBirak() {
    if (--etkin_ == 0) bosalt(shared_from_this());
}

QCoro::Task<> DuyuruKuyrugu::bosalt(std::shared_ptr<DuyuruKuyrugu> self) {
    if (self->bosaltiliyor_) co_return;
    self->bosaltiliyor_ = true;
    try {
        while (!self->kuyruk_.empty() && self->etkin_ == 0) {
            auto aralik = self->bekle_(kAralik);  // g++ 12: co_await'te geçici olmasın
            co_await aralik;
            if (self->etkin_ > 0 || self->kuyruk_.empty()) break;
            Duyuru d = std::move(self->kuyruk_.front());
            self->kuyruk_.pop_front();
            if (d.kilitli()) continue;
            self->duyur_(d.gorunum, d.metin, d.yon);
        }
    } catch (...) {
    }
    self->bosaltiliyor_ = false;
}

QCoro::Task<> DuyuruKuyrugu::sessizlik() {
    auto self = shared_from_this();
    auto bekleme = sessizceBekle(self->kilitUcu_.bekle(), kEnUzunBekleme, self->bekle_);
    co_await bekleme;
}

std::optional<std::chrono::microseconds> DuyuruKuyrugu::sonKonusmadanBeri() const {
    if (!sonKonusmaSonu_) return std::nullopt;
    return saat_() - *sonKonusmaSonu_;
}

}  // namespace lorbek
