#pragma once
// En yeni isteğin kazandığı arka okuma: ekranın okuma modelinden okuduğu ve maliyeti veriyle
// büyüyen iş (ürün araması, özet, günlük kasa, Listeler) bir iş parçacığında yürür, sonucu GUI
// iş parçacığında sahibine verilir.
//
// - Bir anda tek okuma yürür; o sürerken gelen isteklerin yalnız en yenisi bekler, aradakiler
//   hiç okunmaz. Sonuçlar istek sırasıyla gelir: eski bir okumanın sonucu yeninin üstüne yazılmaz.
// - Karar (Enter) bir tuş değildir: yeni bir istek onu düşürmez ve kesmez. Kararlar sırayla
//   yürür, her birinin sonucu verilir.
// - Başka bir okuma modeline geçilince (firma değişti, kapsam gitti) ya da sahibi gidince yürüyen
//   okuma kesilir (KesintiOkuma::kesilebilir) ve sonucu düşer; eski modelin bekleyenleri de düşer.
// - Kapanmış veritabanı (firma değişirken yürüyen okuma) sessizdir. Öbür her hata korumanın
//   raporuna bir kez gider ve iletisi sahibin hata işine verilir: ekran boş sayfa değil, hata
//   hâlini gösterir.
// - Cihaz kullanıcısı değişince kesilen okuma yeni kullanıcının verisiyle yeniden okunur; en çok
//   kProfilDenemesi kez: okuyucu yeni profili izleyemiyorsa (profil bağlanamıyor) okuma hata
//   olur, dönüp durmaz.
//
//   EnYeniOkuma okuma_{"günlük kasa okuması"};
//   okuma_.iste<Hesaplar>(model, [an](KesintiOkuma& o) { return o.gunlukKasa(an); },
//                         {[this](Hesaplar h) { koy(h); }, [this](const QString& m) { hata(m); }});

#include <qcoro/qcorotask.h>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "altyapi/gorev_grubu.h"

namespace lorbek {

class KesintiOkuma;

// Okumanın işini bir iş parçacığında yürüten iş; iş bitince (ya da hatayla) biter. Testler işin
// ne zaman ve hangi sırayla yürüyüp teslim edileceğini bununla denetler.
using OkumaCalistirici = std::function<QCoro::Task<>(std::function<void()>)>;

class EnYeniOkuma {
  public:
    // Sonucun GUI iş parçacığındaki alıcıları; her biri boş olabilir.
    template <class T>
    struct Isler {
        std::function<void(T)> koy;                // okundu
        std::function<void(const QString&)> hata;  // okunamadı (rapor edildi); ileti
        std::function<void()> kapali;              // veritabanı kapanmıştı
    };

    // `ad` raporlarda okumanın sahibini adlandırır (sabit metin). `yeniIstekKeser`: yeni bir istek
    // yürüyen okumayı (karar değilse) keser, sonucu düşer; ürün araması eski tuşun yürüyüşünü
    // bitirmez. Kesmeyen sahipte (defter ekranları) yürüyen okuma biter ve gösterilir:
    // sayfadakinden yenidir, art arda gelen değişiklikler sayfayı hiç güncellenmez bırakmaz.
    explicit EnYeniOkuma(const char* ad, bool yeniIstekKeser = false);
    // Kullanıcı değişimiyle kesilen bir okumanın en çok kaç kez okunacağı (ilki dahil).
    static constexpr int kProfilDenemesi = 3;
    // Yürüyen okuma kesilir, bekleyenler düşer; hiçbir sonuç ya da hata artık verilmez.
    ~EnYeniOkuma();
    EnYeniOkuma(const EnYeniOkuma&) = delete;
    EnYeniOkuma& operator=(const EnYeniOkuma&) = delete;

    // `oku` bir iş parçacığında, bağlantı ona ayrılmışken yürür: sahibine ve okuma modelinin
    // saatine dokunmaz, gereken her şeyi değer olarak yakalar. Okuma modeli yoksa okunmaz; sırası
    // gelince `koy` boş sonuçla (T{}) çağrılır.
    template <class T>
    void iste(std::shared_ptr<KesintiOkuma> okuma, std::function<T(KesintiOkuma&)> oku,
              Isler<T> isler, bool karar = false) {
        auto sonuc = std::make_shared<std::optional<T>>();
        Istek istek;
        istek.okuma = std::move(okuma);
        istek.karar = karar;
        istek.oku = [oku = std::move(oku), sonuc](KesintiOkuma& o) { sonuc->emplace(oku(o)); };
        istek.koy = [koy = std::move(isler.koy), sonuc] {
            if (koy) koy(sonuc->has_value() ? std::move(**sonuc) : T{});
        };
        istek.hata = std::move(isler.hata);
        istek.kapali = std::move(isler.kapali);
        ekle(std::move(istek));
    }

    // Karar olmayan bekleyen ve yürüyen okumalar düşer (sonuçları hiç gelmez); kararlar kalır.
    void dusur();
    // Sonucu henüz verilmemiş bir okuma (yürüyen ya da bekleyen) var mı.
    bool okuyor() const;
    // Sonucu henüz verilmemiş bir karar var mı.
    bool kararBekliyor() const;
    // Yürüyen ve bekleyen okumalar bitip sonuçları verilene dek.
    QCoro::Task<> sessizlik() const;
    // Verilmezse iş havuzundaki bir iş parçacığı.
    void setCalistirici(OkumaCalistirici calistirici);

  private:
    struct Istek {
        std::shared_ptr<KesintiOkuma> okuma;
        std::function<void(KesintiOkuma&)> oku;  // iş parçacığında
        std::function<void()> koy;               // GUI iş parçacığında
        std::function<void(const QString&)> hata;
        std::function<void()> kapali;
        bool karar = false;
        int profilDenemesi = 0;  // kullanıcı değişimiyle kesilen okumalar
    };
    struct Yuruyen {
        std::shared_ptr<KesintiOkuma> okuma;
        std::shared_ptr<std::atomic<bool>> kesilsin;
        bool karar = false;
    };
    // Sahibinden uzun yaşayabilen ortak durum: yürüyen görev onu tutar.
    struct Durum {
        const char* ad;
        bool keser;
        bool bitti = false;
        OkumaCalistirici calistirici;
        std::optional<Yuruyen> yuruyen;
        std::deque<Istek> sira;
        GorevGrubu gorevler;
        Durum(const char* a, bool k) : ad(a), keser(k), gorevler(a) {}
    };

    void ekle(Istek istek);
    static void siradaki(const std::shared_ptr<Durum>& d);
    static QCoro::Task<> yurut(std::shared_ptr<Durum> d, Istek istek,
                               std::shared_ptr<std::atomic<bool>> kesilsin);

    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek
