#pragma once
// Sanal zamanda konuşan, söylediklerini kaydeden konuşan: her söyleyiş `sure` sürer; hazır
// olmayabilir; sessizse (ses aygıtı yok) hazırdır ama hiçbir söyleyişi sonuna dek söyleyemez;
// sus() süren söyleyişi "bitmedi" ile sonlandırır.

#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"
#include "sanal_zaman.h"
#include "ses/seslendirme.h"

namespace lorbek::test {

class KayitliSeslendirici : public Seslendirici {
  public:
    explicit KayitliSeslendirici(std::shared_ptr<SanalZaman> zaman,
                                 std::chrono::milliseconds sure = std::chrono::seconds{2})
        : zaman_(std::move(zaman)), sure_(sure) {}

    bool hazirMi = true;
    bool sessiz = false;
    QStringList soylenenler;
    int susma = 0;

    QCoro::Task<bool> hazir() override { co_return hazirMi; }
    QCoro::Task<bool> soyle(QString metin) override {
        // Recorded before the sessiz check, so failed attempts are counted too.
        soylenenler << metin;
        if (sessiz) co_return false;
        Tamamlayici<bool> t;
        // The copy shares its state with t, which lets sus end a wait inside soyle.
        suren_ = t;
        korumaliBaslat("kayıtlı konuşan", sureDolunca(zaman_->bekle(), sure_, t));
        const bool bitti = co_await t;
        co_return bitti;
    }
    QCoro::Task<> sus() override {
        // Counts each call, even when nothing is being spoken.
        ++susma;
        if (suren_) suren_->tamamla(false);
        suren_.reset();
        co_return;
    }

  private:
    // Static with everything by value: the timer is not cancelled by sus and may fire later
    // without touching this object. The first result has to stand.
    static QCoro::Task<> sureDolunca(Bekle bekle, std::chrono::milliseconds sure,
                                     Tamamlayici<bool> t) {
        auto bekleme = bekle(sure);
        co_await bekleme;
        t.tamamla(true);
    }

    std::shared_ptr<SanalZaman> zaman_;
    std::chrono::milliseconds sure_;
    std::optional<Tamamlayici<bool>> suren_;
};

}  // namespace lorbek::test
