#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ag/ag_hatasi.h"
#include "ag/api_istemcisi.h"
#include "altyapi/gorev_grubu.h"
#include "altyapi/gozlenebilir.h"
#include "altyapi/tek_ucus.h"
#include "saat.h"
#include "zaman.h"

namespace lorbek {

enum class BaglantiDurumu { cevrimici, kesinti };

// Bir izleyicinin bildiği: durum, kesinti nedeni ve yoklama serileri. Hizmetler yeniden
// kurulunca (şirket değişimi) yeni izleyici bununla başlar: bağlantı şirkete bağlı değildir.
struct BaglantiBilgisi {
    BaglantiDurumu durum = BaglantiDurumu::cevrimici;
    std::optional<QString> nedenMetni;
    int basarisizSerisi = 0;
    int basariliSerisi = 0;
    bool operator==(const BaglantiBilgisi&) const = default;
};

// Açık firmanın hizmetine ulaşılıp ulaşılamadığı: 5 sn'de bir GET /ping. Üst üste üç başarısız
// yoklama kesinti, iki başarılı yoklama yeniden çevrimiçi demektir; 429 sayılmaz. Durum ya da
// kesinti nedeni değişince degisti() yayımlanır. Çevrimiçi başlar; önceki izleyicinin bildiği
// verilirse oradan sürer.
class BaglantiIzleyici : public Gozlenebilir {
  public:
    static constexpr std::chrono::milliseconds kAralik{5000};

    explicit BaglantiIzleyici(ApiIstemcisi api, ZamanlayiciKur zamanlayici = gercekZamanlayici,
                              std::optional<BaglantiBilgisi> bilinen = std::nullopt);

    BaglantiDurumu durum() const { return durum_; }
    // Kesintideyken nedenin metni; çevrimiçiyken boş.
    const std::optional<QString>& nedenMetni() const { return nedenMetni_; }
    BaglantiBilgisi bilinen() const {
        return {durum_, nedenMetni_, basarisizSerisi_, basariliSerisi_};
    }
    // Her başarılı yoklamanın sunucu saati, sayımdan önce verilir.
    void setSunucuSaati(std::function<void(An)> geriCagir) { sunucuSaati_ = std::move(geriCagir); }

    // Varsa süren zamanlayıcıyı durdurup 5 sn'lik yenisini kurar; ilk yoklama 5 sn sonra.
    void basla();
    // Bir yoklama; biri sürüyorsa ikinci istek gitmez, sürenin sonucu beklenir.
    QCoro::Task<> yokla();
    bool yoklaniyor() const { return yoklama_.calisiyor(); }
    void durdur();
    // durdur, ardından dinleyiciler bırakılır.
    void kapat();
    // Zamanlayıcının başlattığı yoklamalar.
    const GorevGrubu& gorevler() const { return gorevler_; }

  private:
    QCoro::Task<> tekYoklama();
    void basarisiz(AgNedeni neden);
    void basarili();

    ApiIstemcisi api_;
    ZamanlayiciKur zamanlayiciKur_;
    BaglantiDurumu durum_ = BaglantiDurumu::cevrimici;
    std::function<void(An)> sunucuSaati_;
    std::optional<QString> nedenMetni_;
    int basarisizSerisi_ = 0;
    int basariliSerisi_ = 0;
    TekUcus<> yoklama_;
    std::unique_ptr<Zamanlayici> zamanlayici_;
    GorevGrubu gorevler_{"bağlantı izleyici"};
};

}  // namespace lorbek
