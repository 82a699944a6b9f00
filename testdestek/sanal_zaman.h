#pragma once
// Testler için sanal zaman: saat, bekleme ve yinelenen zamanlayıcılar yalnız ilerlet() ile akar.
// 5 sn, 30 sn, 300 sn, 900 sn gibi davranışlar gerçekte beklemeden sınanır.

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <map>
#include <memory>

#include "altyapi/tamamlayici.h"
#include "saat.h"

namespace lorbek::test {

class SanalZaman : public std::enable_shared_from_this<SanalZaman> {
  public:
    static std::shared_ptr<SanalZaman> yeni(An baslangic = An{std::chrono::sys_days{
                                                               std::chrono::year{2024} / 5 / 1}} +
                                                           std::chrono::hours{9}) {
        return std::shared_ptr<SanalZaman>(new SanalZaman(baslangic));
    }

    An simdi() const { return simdi_; }

    Saat saat() {
        auto self = shared_from_this();
        return [self] { return self->simdi_; };
    }

    Bekle bekle() {
        auto self = shared_from_this();
        return [self](std::chrono::milliseconds sure) -> QCoro::Task<> {
            Tamamlayici<> t;
            self->ekle(sure, [t]() mutable { t.tamamla(); }, {});
            co_await t;
        };
    }

    ZamanlayiciKur zamanlayici() {
        auto self = shared_from_this();
        return [self](std::chrono::milliseconds aralik,
                      std::function<void()> is) -> std::unique_ptr<Zamanlayici> {
            auto z = std::make_unique<SanalZamanlayici>();
            auto canli = z->canli;
            self->yinele(aralik, std::move(is), canli);
            return z;
        };
    }

    // Bekleyen işlerin sayısı (beklemeler ve çalışan zamanlayıcılar; durdurulanlar sayılmaz).
    size_t bekleyenSayisi() const {
        return std::count_if(kuyruk_.begin(), kuyruk_.end(),
                             [](const auto& k) { return !k.second.canli || *k.second.canli; });
    }

    // Sanal zamanı `sure` kadar ilerletir; vakti gelen her iş sırayla çalışır, aralarında
    // olay döngüsü boşaltılır.
    void ilerlet(std::chrono::milliseconds sure) {
        const An hedef = simdi_ + sure;
        olaylariIsle();
        while (!kuyruk_.empty() && kuyruk_.begin()->first.first <= hedef) {
            auto it = kuyruk_.begin();
            simdi_ = std::max(simdi_, it->first.first);
            auto is = std::move(it->second);
            kuyruk_.erase(it);
            if (!is.canli || *is.canli) {
                is.calistir();
                olaylariIsle();
            }
        }
        simdi_ = hedef;
        olaylariIsle();
    }

    // Bekleyen bütün tek seferlik beklemeler bitene dek zamanı ilerletir (yinelenen
    // zamanlayıcılar da bu arada tetiklenir). Askıda kalan coroutine'ler sanitizer yapısında
    // sızıntı sayılır: beklemeyi bitmemiş bırakan testler sonunda bunu çağırır.
    void hepsiniBitir() {
        while (true) {
            An son{};
            bool var = false;
            for (const auto& [anahtar, is] : kuyruk_) {
                if (!is.yinelenen && (!is.canli || *is.canli)) {
                    son = anahtar.first;
                    var = true;
                }
            }
            if (!var) return;
            ilerlet(std::chrono::duration_cast<std::chrono::milliseconds>(son - simdi_) +
                    std::chrono::milliseconds{1});
        }
    }

    // Bekleyen olayları işler. Tamamlayıcı bekleyenlerini sonraki turda sürdürdüğünden bir
    // bekleme zinciri tur başına bir halka ilerler: zincirler bitsin diye birkaç tur döner.
    static void olaylariIsle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

  private:
    struct SanalZamanlayici : Zamanlayici {
        std::shared_ptr<bool> canli = std::make_shared<bool>(true);
        ~SanalZamanlayici() override { *canli = false; }
        void durdur() override { *canli = false; }
    };
    struct Is {
        std::function<void()> calistir;
        std::shared_ptr<bool> canli;
        bool yinelenen = false;
    };

    explicit SanalZaman(An baslangic) : simdi_(baslangic) {}

    void ekle(std::chrono::milliseconds sure, std::function<void()> f, std::shared_ptr<bool> canli,
              bool yinelenen = false) {
        kuyruk_.emplace(std::make_pair(simdi_ + sure, sira_++),
                        Is{std::move(f), std::move(canli), yinelenen});
    }

    void yinele(std::chrono::milliseconds aralik, std::function<void()> is,
                std::shared_ptr<bool> canli) {
        std::weak_ptr<SanalZaman> zayif = weak_from_this();
        ekle(
            aralik,
            [zayif, aralik, is, canli]() {
                auto self = zayif.lock();
                if (!self || !*canli) return;
                self->yinele(aralik, is, canli);  // önce yeniden kur: iş durdurabilir
                is();
            },
            canli, true);
    }

    An simdi_;
    unsigned long sira_ = 0;
    std::map<std::pair<An, unsigned long>, Is> kuyruk_;
};

}  // namespace lorbek::test
