/*
 * Estimates the offset between the device and service clocks from pairs of timestamps, and keeps a
 * single odd sample from changing it. ornekle moves fark_ and raises surum_, yazilacak offers that
 * state for storing, and yazildi confirms it by version. One mutex guards the shared fields;
 * cihazSaatine reads the offset through fark, which does the locking.
 */
#include "veri/saat_farki.h"

namespace lorbek {

namespace {

bool yakin(std::chrono::microseconds a, std::chrono::microseconds b) {
    const auto ayrim = a > b ? a - b : b - a;
    return ayrim <= SaatFarki::kSinir;
}

}  // namespace

void SaatFarki::yukle(std::optional<std::chrono::microseconds> fark) {
    const std::lock_guard k(kilit_);
    fark_ = fark;
    aday_.reset();
}

bool SaatFarki::ornekle(An sunucuAni, An cihazAni) {
    const std::chrono::year_month_day gun{std::chrono::floor<std::chrono::days>(sunucuAni)};
    if (gun.year() <= std::chrono::year{2019}) return false;
    const std::chrono::microseconds ornek = cihazAni - sunucuAni;
    const std::lock_guard k(kilit_);
    const bool alinir = !fark_ || yakin(ornek, *fark_) || (aday_ && yakin(ornek, *aday_));
    if (!alinir) {
        aday_ = ornek;
        return false;
    }
    fark_ = ornek;
    aday_.reset();
    sunucuAni_ = sunucuAni;
    ++surum_;
    return true;
}

std::optional<std::chrono::microseconds> SaatFarki::fark() const {
    const std::lock_guard k(kilit_);
    return fark_;
}

An SaatFarki::cihazSaatine(An sunucuAni) const {
    const auto f = fark();
    return f ? sunucuAni + *f : sunucuAni;
}

std::optional<SaatFarki::Kayit> SaatFarki::yazilacak() const {
    const std::lock_guard k(kilit_);
    if (surum_ == yazilan_ || !sunucuAni_ || !fark_) return std::nullopt;
    return Kayit{*sunucuAni_, *fark_, surum_};
}

void SaatFarki::yazildi(std::uint64_t surum) {
    const std::lock_guard k(kilit_);
    // A late confirmation cannot undo a newer one: with 5 confirmed, 4 changes nothing.
    if (surum > yazilan_) yazilan_ = surum;
}

}  // namespace lorbek
