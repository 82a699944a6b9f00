/*
 * Turns the results of repeated pings into a steady online or outage state. The timer set by basla
 * starts yokla, which shares one running poll among its callers; tekYoklama sends the request and
 * hands the outcome to basarili or basarisiz. Those two each clear the other's counter, so only
 * unbroken runs change the state. The coroutines hold a QPointer, since the object may be gone
 * when an answer arrives.
 */
#include "ag/baglanti_izleyici.h"

#include <QPointer>
#include <algorithm>

#include "ag/api_hatasi.h"
#include "json_alanlari.h"

namespace lorbek {

BaglantiIzleyici::BaglantiIzleyici(ApiIstemcisi api, ZamanlayiciKur zamanlayici,
                                   std::optional<BaglantiBilgisi> bilinen)
    : api_(std::move(api)), zamanlayiciKur_(std::move(zamanlayici)) {
    if (bilinen) {
        durum_ = bilinen->durum;
        // Çevrimiçiyken neden yoktur; kesintide boş nedenle kalınmaz.
        nedenMetni_ =
            durum_ == BaglantiDurumu::kesinti
                ? bilinen->nedenMetni.value_or(agNedeniMetni(AgNedeni::sunucuyaUlasilamiyor))
                : std::optional<QString>();
        // A restored run goes on counting: online with 2 earlier failures, the next failure makes
        // 3 and reports the outage at once. Negative counts are raised to 0.
        basarisizSerisi_ = std::max(0, bilinen->basarisizSerisi);
        basariliSerisi_ = std::max(0, bilinen->basariliSerisi);
    }
}

void BaglantiIzleyici::basla() {
    zamanlayici_.reset();
    QPointer<BaglantiIzleyici> self(this);
    // Ağ ve hizmet hataları yoklamanın kendi sonucudur; başka bir hata grupça raporlanır.
    zamanlayici_ = zamanlayiciKur_(kAralik, [self] {
        if (self) self->gorevler_.baslat("bağlantı yoklaması", self->yokla());
    });
}

void BaglantiIzleyici::durdur() {
    zamanlayici_.reset();
}

void BaglantiIzleyici::kapat() {
    // The timer goes first so that it cannot add a new poll to the group after the cancel.
    durdur();
    gorevler_.iptalEt();
    disconnect(this, &Gozlenebilir::degisti, nullptr, nullptr);
}

QCoro::Task<> BaglantiIzleyici::yokla() {
    QPointer<BaglantiIzleyici> self(this);
    return yoklama_.calistir([self]() -> QCoro::Task<> {
        if (!self) co_return;
        auto gorev = self->tekYoklama();
        co_await gorev;
    });
}

QCoro::Task<> BaglantiIzleyici::tekYoklama() {
    QPointer<BaglantiIzleyici> self(this);
    const ApiIstemcisi api = api_;
    std::optional<AgNedeni> hata;
    try {
        auto gorev = api.get(QStringLiteral("/ping"));
        const ApiYaniti yanit = co_await gorev;
        if (!self) co_return;
        if (const SiraliJson* s = alanDegeri(yanit.govde, "server_time")) {
            const QString metin = metinBicimi(*s).value_or(QStringLiteral("null"));
            if (const auto an = isoOku(metin); an && self->sunucuSaati_) self->sunucuSaati_(*an);
        }
        // Tested again because the sunucuSaati_ callback may have destroyed the watcher.
        if (self) self->basarili();
        co_return;
    } catch (const AgHatasi& h) {
        hata = h.neden();
    } catch (const ApiHatasi& h) {
        // Leaves both counters as they are: failure, failure, 429, failure still makes three in a
        // row.
        if (h.durum() == 429) co_return;
        hata = AgNedeni::sunucuyaUlasilamiyor;
    }
    if (self) self->basarisiz(*hata);
}

void BaglantiIzleyici::basarisiz(AgNedeni neden) {
    basariliSerisi_ = 0;
    ++basarisizSerisi_;
    const QString metin = agNedeniMetni(neden);
    if (durum_ == BaglantiDurumu::cevrimici) {
        // Before the third failure nothing is announced, and the reason kept is that of the third
        // one.
        if (basarisizSerisi_ >= 3) {
            durum_ = BaglantiDurumu::kesinti;
            nedenMetni_ = metin;
            bildir();
        }
    } else if (nedenMetni_ != metin) {
        nedenMetni_ = metin;
        bildir();
    }
}

void BaglantiIzleyici::basarili() {
    basarisizSerisi_ = 0;
    ++basariliSerisi_;
    if (durum_ == BaglantiDurumu::kesinti && basariliSerisi_ >= 2) {
        durum_ = BaglantiDurumu::cevrimici;
        nedenMetni_.reset();
        bildir();
    }
}

}  // namespace lorbek
