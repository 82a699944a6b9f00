/*
 * Serves the company side of the fake device API from two lists, companies on the device and
 * companies that can still be added, and moves an entry from the second to the first on request.
 * With a user endpoint object present, the constructor hangs the lists onto that object's device
 * answer; otherwise it registers its own handler for the same path. All handlers and accessors
 * share one state block guarded by one mutex. Requests that fail the identity or body checks get
 * their error before any list is touched.
 */
#include "firma_uclari.h"

#include <algorithm>
#include <mutex>

#include "kullanici_uclari.h"
#include "uc_yardimcilari.h"

namespace lorbek::test {

using namespace uc;

struct FirmaUclari::Durum {
    SahteServis* servis = nullptr;
    KullaniciUclari* kullanicilar = nullptr;
    mutable std::mutex kilit;
    QList<Firma> firmalar;
    QList<Firma> eklenebilir;
    QList<qint64> eklenenler;
    QStringList ihlaller;

    // Kilit altında çağrılır.
    void alanlar(SiraliJson& y) const {
        // Assignment replaces whatever the caller already put under these two keys, such as the
        // empty placeholder arrays that the user endpoints write first.
        y["companies"] = SiraliJson::array();
        for (const Firma& f : firmalar) y["companies"].push_back(f.json());
        y["available_companies"] = SiraliJson::array();
        for (const Firma& f : eklenebilir) y["available_companies"].push_back(f.json());
    }

    // Takes the mutex itself, and std::mutex is not recursive, so a handler must call this before
    // taking its own lock.
    Yanit ihlal(const QString& sorun, Yanit yanit) {
        std::lock_guard k(kilit);
        ihlaller << sorun;
        return yanit;
    }
};

SiraliJson FirmaUclari::Firma::json() const {
    SiraliJson j = SiraliJson::object();
    j["id"] = id;
    j["name"] = utf8(ad);
    // An unset slug or edition leaves the key out entirely instead of sending null.
    if (slug) j["slug"] = utf8(*slug);
    if (edition) j["edition"] = utf8(*edition);
    return j;
}

FirmaUclari::FirmaUclari(SahteServis& servis, KullaniciUclari* kullanicilar)
    : d_(std::make_shared<Durum>()) {
    d_->servis = &servis;
    d_->kullanicilar = kullanicilar;
    // Handlers capture this shared pointer by value, so the state stays alive for them even after
    // the endpoint object is gone.
    auto d = d_;

    if (kullanicilar) {
        kullanicilar->setCihazAlanlari([d](SiraliJson& y) {
            std::lock_guard k(d->kilit);
            d->alanlar(y);
        });
    } else {
        servis.yol(QStringLiteral("GET"), kKok + QStringLiteral("/devices/me"),
                   [d](const Istek& i) {
                       // İptal edilen cihaz 401 device_revoked alır (ihlal değil).
                       if (const auto y = d->servis->cihazKimligi(i)) {
                           if (d->servis->iptalEdildi(i.belirtec().value_or(QString()))) return *y;
                           return d->ihlal(QStringLiteral("devices/me: cihaz belirteci yok"), *y);
                       }
                       SiraliJson y = SiraliJson::object();
                       {
                           std::lock_guard k(d->kilit);
                           d->alanlar(y);
                       }
                       y["shared"] = false;
                       y["users"] = SiraliJson::array();
                       return Yanit::json(y);
                   });
    }

    servis.yol(
        QStringLiteral("POST"), kKok + QStringLiteral("/devices/me/companies"),
        [d](const Istek& i) {
            if (auto y = d->servis->kullaniciYoluKimligi(i)) return *y;
            // Requiring exactly one key rejects a body that carries company_id plus anything else.
            const auto sirket =
                i.json && i.json->size() == 1 ? tamsayi(*i.json, "company_id") : std::nullopt;
            if (!sirket) {
                return d->ihlal(QStringLiteral("devices/me/companies: gövde {company_id} değil"),
                                dogrulamaHatasi(QStringLiteral("company_id gerekli.")));
            }
            const qint64 id = *sirket;
            std::lock_guard k(d->kilit);
            const auto ayni = [id](const Firma& f) { return f.id == id; };
            // Adding a company that is already on the device succeeds without changing the lists,
            // but the id is still recorded below. Posting 7 twice moves it once and leaves 7, 7 in
            // eklenenler.
            if (std::none_of(d->firmalar.begin(), d->firmalar.end(), ayni)) {
                const auto it = std::find_if(d->eklenebilir.begin(), d->eklenebilir.end(), ayni);
                if (it == d->eklenebilir.end()) {
                    return Yanit::hata(404, QStringLiteral("not_found"),
                                       QStringLiteral("Şirket bulunamadı."));
                }
                // The copy must come before the erase, which invalidates the iterator.
                d->firmalar.append(*it);
                d->eklenebilir.erase(it);
            }
            d->eklenenler.append(id);
            SiraliJson y = SiraliJson::object();
            d->alanlar(y);
            return Yanit::json(y);
        });
}

void FirmaUclari::setFirmalar(QList<Firma> firmalar) {
    // Replaces only this list; an id that also stands in eklenebilir stays there and is reported
    // in both.
    std::lock_guard k(d_->kilit);
    d_->firmalar = std::move(firmalar);
}

void FirmaUclari::setEklenebilir(QList<Firma> firmalar) {
    std::lock_guard k(d_->kilit);
    d_->eklenebilir = std::move(firmalar);
}

QList<FirmaUclari::Firma> FirmaUclari::firmalar() const {
    std::lock_guard k(d_->kilit);
    return d_->firmalar;
}

QList<FirmaUclari::Firma> FirmaUclari::eklenebilir() const {
    std::lock_guard k(d_->kilit);
    return d_->eklenebilir;
}

QList<qint64> FirmaUclari::eklenenler() const {
    std::lock_guard k(d_->kilit);
    return d_->eklenenler;
}

QStringList FirmaUclari::ihlaller() const {
    std::lock_guard k(d_->kilit);
    return d_->ihlaller;
}

}  // namespace lorbek::test
