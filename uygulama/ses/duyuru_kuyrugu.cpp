/*
 * Speaks announcements at once when nobody is talking and otherwise queues them until the speech
 * ends. konusurken raises etkin_ before waiting its turn and calls kilidiBirak afterwards; the
 * last release starts bosalt, which empties the queue with a pause before each item. The lock
 * state is checked again at the moment of speaking.
 */
#include "ses/duyuru_kuyrugu.h"

#include "altyapi/koruma.h"
#include "altyapi/tekiller.h"
#include "arayuz/ekran.h"
#include "arayuz/kilit_durumu.h"

namespace lorbek {

bool DuyuruKuyrugu::Duyuru::kilitli() const {
    if (takiliMi(baglam.data())) return KilitDurumu::kilitliMi(baglam.data());
    return KilitDurumu::herhangiKilitli();
}

// zamanlayici is copied into zamanlayici_ and only later moved into kilit_; this relies on the
// members being declared in that order.
DuyuruKuyrugu::DuyuruKuyrugu(DuyuruIslevi duyur, ZamanlayiciKur zamanlayici, Saat saat)
    : duyur_(std::move(duyur)),
      zamanlayici_(zamanlayici),
      saat_(std::move(saat)),
      kilit_(kEnUzunBekleme, std::move(zamanlayici)) {}

std::shared_ptr<DuyuruKuyrugu> DuyuruKuyrugu::yeni(DuyuruIslevi duyur, ZamanlayiciKur zamanlayici,
                                                   Saat saat) {
    return std::shared_ptr<DuyuruKuyrugu>(
        new DuyuruKuyrugu(std::move(duyur), std::move(zamanlayici), std::move(saat)));
}

std::shared_ptr<DuyuruKuyrugu> DuyuruKuyrugu::of() {
    return UygulamaTekilleri::ortak().al<DuyuruKuyrugu>([] { return yeni(); });
}

void DuyuruKuyrugu::ortagiDegistir(std::shared_ptr<DuyuruKuyrugu> yeni) {
    UygulamaTekilleri::ortak().degistir<DuyuruKuyrugu>(std::move(yeni));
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
    // One drain at a time, otherwise two loops would share the queue and break the spacing.
    if (self->bosaltiliyor_) co_return;
    self->bosaltiliyor_ = true;
    try {
        while (!self->kuyruk_.empty() && self->etkin_ == 0) {
            // g++ 12: co_await'te geçici olmasın
            auto aralik = zamanlayiciylaBekle(self->zamanlayici_, kAralik);
            co_await aralik;
            // Speech may have begun during the pause. The remaining items then stay queued, and
            // that speaker's kilidiBirak starts a new drain.
            if (self->etkin_ > 0 || self->kuyruk_.empty()) break;
            Duyuru d = std::move(self->kuyruk_.front());
            self->kuyruk_.pop_front();
            if (d.kilitli()) continue;
            self->duyur_(d.gorunum, d.metin, d.yon);
        }
    } catch (...) {
        korumaRaporu("duyuru kuyruğu", std::current_exception());
    }
    self->bosaltiliyor_ = false;
}

QCoro::Task<> DuyuruKuyrugu::sessizlik() {
    // Keeps the queue alive while the coroutine is suspended.
    auto self = shared_from_this();
    auto bekleme =
        sessizceBekle(self->kilit_.bosalmasiniBekle(), kEnUzunBekleme, self->zamanlayici_);
    co_await bekleme;
}

std::optional<std::chrono::microseconds> DuyuruKuyrugu::sonKonusmadanBeri() const {
    if (!sonKonusmaSonu_) return std::nullopt;
    return saat_() - *sonKonusmaSonu_;
}

}  // namespace lorbek
