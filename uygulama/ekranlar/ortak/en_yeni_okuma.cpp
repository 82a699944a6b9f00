#include "ekranlar/ortak/en_yeni_okuma.h"

#include <algorithm>

#include "altyapi/is_parcacigi.h"
#include "altyapi/koruma.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "kesinti/kesinti_okuma.h"

namespace lorbek {

EnYeniOkuma::EnYeniOkuma(const char* ad, bool yeniIstekKeser)
    : d_(std::make_shared<Durum>(ad, yeniIstekKeser)) {
    setCalistirici({});
}

EnYeniOkuma::~EnYeniOkuma() {
    d_->bitti = true;
    if (d_->yuruyen) d_->yuruyen->kesilsin->store(true);
    d_->sira.clear();
}

void EnYeniOkuma::setCalistirici(OkumaCalistirici calistirici) {
    d_->calistirici = std::move(calistirici);
    if (!d_->calistirici) {
        d_->calistirici = [](std::function<void()> is) {
            return isParcacigindaCalistir(std::move(is));
        };
    }
}

void EnYeniOkuma::ekle(Istek istek) {
    Durum& d = *d_;
    // Yürüyen okuma başka bir modelinse sonucu bu sahibin değildir; aynı modelde yalnız kesen
    // sahip (ve karar olmayan okuma) keser.
    if (d.yuruyen && (d.yuruyen->okuma != istek.okuma || (d.keser && !d.yuruyen->karar))) {
        d.yuruyen->kesilsin->store(true);
    }
    // Bekleyen tuşlar yenisiyle eskir; kararlar kalır (eski modelinkiler düşer).
    std::erase_if(d.sira, [&](const Istek& b) { return !b.karar || b.okuma != istek.okuma; });
    d.sira.push_back(std::move(istek));
    siradaki(d_);
}

void EnYeniOkuma::dusur() {
    Durum& d = *d_;
    if (d.yuruyen && !d.yuruyen->karar) d.yuruyen->kesilsin->store(true);
    std::erase_if(d.sira, [](const Istek& b) { return !b.karar; });
}

bool EnYeniOkuma::okuyor() const {
    return d_->yuruyen.has_value() || !d_->sira.empty();
}

bool EnYeniOkuma::kararBekliyor() const {
    const Durum& d = *d_;
    return (d.yuruyen && d.yuruyen->karar && !d.yuruyen->kesilsin->load()) ||
           std::any_of(d.sira.begin(), d.sira.end(), [](const Istek& b) { return b.karar; });
}

QCoro::Task<> EnYeniOkuma::sessizlik() const {
    auto d = d_;
    auto bekleme = d->gorevler.sessizlik();
    co_await bekleme;
}

void EnYeniOkuma::siradaki(const std::shared_ptr<Durum>& d) {
    while (!d->bitti && !d->yuruyen && !d->sira.empty()) {
        Istek istek = std::move(d->sira.front());
        d->sira.pop_front();
        if (!istek.okuma) {
            if (istek.koy) istek.koy();  // okunacak model yok: boş sonuç, sırası gelince
            continue;
        }
        auto kesilsin = std::make_shared<std::atomic<bool>>(false);
        d->yuruyen = Yuruyen{istek.okuma, kesilsin, istek.karar};
        d->gorevler.baslat(d->ad, yurut(d, std::move(istek), kesilsin));
    }
}

QCoro::Task<> EnYeniOkuma::yurut(std::shared_ptr<Durum> d, Istek istek,
                                 std::shared_ptr<std::atomic<bool>> kesilsin) {
    enum class Sonuc { okundu, kesildi, profilDegisti, kapali, hata };
    Sonuc sonuc = Sonuc::okundu;
    std::exception_ptr hata;
    std::optional<QString> uymaHatasi;
    try {
        // İş okuma modelini ve kendi yakaladıklarını taşır; sahibine dokunmaz. Bağlantı okuma
        // boyunca bu iş parçacığınındır; kesilince yürüyen SQLite adımı yarıda kalır, kilit hemen
        // bırakılır.
        auto is = [okuma = istek.okuma, oku = istek.oku, kesilsin] {
            okuma->kesilebilir([&] { return kesilsin->load(); }, [&] { oku(*okuma); });
        };
        auto gorev = d->calistirici(std::move(is));
        co_await gorev;
    } catch (const ProfilDegistiHatasi& h) {
        sonuc = Sonuc::profilDegisti;
        uymaHatasi = h.uymaHatasi();
    } catch (const IptalHatasi&) {
        sonuc = Sonuc::kesildi;
    } catch (...) {
        hata = std::current_exception();
        sonuc = kapaliVeritabani(hata) ? Sonuc::kapali : Sonuc::hata;
    }
    d->yuruyen.reset();
    // Kesilen okumanın (daha yeni istek, başka model, sahibi gitti) sonucu da hatası da düşer.
    if (d->bitti) co_return;
    if (kesilsin->load()) sonuc = Sonuc::kesildi;
    // Okuma iki kullanıcının verisini karıştırmasın diye kesildi: yeni kullanıcının verisiyle
    // baştan okunur (daha yeni bir istek onun yerini almadıysa). Okuyucu yeni profili
    // izleyemiyorsa her okuma kesilir: sınırlı denemeden sonra okuma hatasıdır.
    if (sonuc == Sonuc::profilDegisti && ++istek.profilDenemesi >= kProfilDenemesi) {
        hata = std::make_exception_ptr(
            DurumHatasi(QStringLiteral("Okuma, değişen kullanıcı profilini %1 denemede izleyemedi")
                            .arg(istek.profilDenemesi) +
                        (uymaHatasi ? QStringLiteral(": ") + *uymaHatasi : QStringLiteral("."))));
        sonuc = Sonuc::hata;
    }
    if (sonuc == Sonuc::profilDegisti) {
        const bool yenisiVar = std::any_of(d->sira.begin(), d->sira.end(), [&](const Istek& b) {
            return !b.karar && b.okuma == istek.okuma;
        });
        if (istek.karar || !yenisiVar) d->sira.push_front(std::move(istek));
        siradaki(d);
        co_return;
    }
    std::exception_ptr teslimHatasi;
    try {
        switch (sonuc) {
            case Sonuc::okundu:
                if (istek.koy) istek.koy();
                break;
            case Sonuc::kapali:
                if (istek.kapali) istek.kapali();
                break;
            case Sonuc::hata:
                korumaRaporu(d->ad, hata);
                if (istek.hata) istek.hata(okumaHatasiMetni(hata));
                break;
            case Sonuc::kesildi:
            case Sonuc::profilDegisti:
                break;
        }
    } catch (...) {
        teslimHatasi = std::current_exception();
    }
    // Sahip teslimde gitmiş olabilir: sıradaki ancak o yaşıyorsa başlar.
    if (!d->bitti) siradaki(d);
    if (teslimHatasi) std::rethrow_exception(teslimHatasi);
}

}  // namespace lorbek
