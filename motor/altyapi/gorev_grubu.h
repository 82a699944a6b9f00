#pragma once
// Bir hizmetin beklemeden başlattığı işler (yazmadan sonraki gönderim, turlar, yenilemeler,
// boşaltmalar) onun görev grubundadır. Grup her işi kaydeder; işin hatasını korumanın tek satırıyla
// raporlar (hiçbir hata sessizce düşmez); hizmet kapanırken iptal eder ve sürenleri bekler; testler
// ve kapanış grubun sessizleşmesini bekleyebilir.
//
//   GorevGrubu gorevler_{"yazma hizmeti"};
//   gorevler_.baslat("gönderim", gonder());          // beklenmez, hatası raporlanır
//   co_await gorevler_.uyu(bekle, 30s);              // iptal edilince erken biter
//   auto kapanis = gorevler_.kapat();                // iptal eder, sürenleri bekler
//
// Grup yok edilse de süren işler kendi sonlarına dek gider; paylaşılan durum onlarla yaşar.

#include <qcoro/qcorotask.h>
#include <QString>
#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "altyapi/koruma.h"
#include "altyapi/tamamlayici.h"
#include "altyapi/zamanlayici.h"
#include "hatalar.h"

namespace lorbek {

// Grup iptal edildikten sonra başlatılmak istenen ya da iptalle kesilen iş.
class IptalHatasi : public Hata {
  public:
    IptalHatasi() : Hata(QStringLiteral("İşlem iptal edildi.")) {}
};

class GorevGrubu {
    struct Durum {
        const char* ad;
        std::size_t calisan = 0;
        bool iptal = false;
        // Çalışan iş kalmayınca tamamlanır; yeni bir iş başlayınca yenisi kurulur.
        Tamamlayici<> sessiz = bitmis();
        // İptal edilince erken bitirilecek uykular.
        std::vector<Tamamlayici<>> uykular;

        static Tamamlayici<> bitmis() {
            Tamamlayici<> t;
            t.tamamla();
            return t;
        }
    };

  public:
    // `ad` raporlarda işin sahibini adlandırır (sabit metin).
    explicit GorevGrubu(const char* ad) : d_(std::make_shared<Durum>()) { d_->ad = ad; }
    // Yok edilen grup iptal edilmiş sayılır; süren işler bir sonraki adımlarında bunu görür.
    ~GorevGrubu() { iptalEt(); }
    GorevGrubu(const GorevGrubu&) = delete;
    GorevGrubu& operator=(const GorevGrubu&) = delete;

    // İşi beklemeden başlatır ve kaydeder; hatası raporlanır (iptal hatası hariç). Görev çağrılınca
    // zaten başlamıştır: iptal edilmiş grupta da sonuna dek izlenir, iş bayrağa kendisi bakar.
    template <class T>
    void baslat(const char* yer, QCoro::Task<T> gorev) noexcept {
        try {
            calistir<T>(d_, yer, std::move(gorev), nullptr);
        } catch (...) {
            korumaRaporu(yer, std::current_exception());
        }
    }

    // İşi kaydeder ve sonucunu (ya da hatasını) çağırana verir: grup onu da bekler ama hatası
    // raporlanmaz, çağırana gider.
    template <class T>
    QCoro::Task<T> izle(QCoro::Task<T> gorev) {
        auto d = d_;
        auto sonuc = std::make_shared<Tamamlayici<T>>();
        calistir<T>(d, nullptr, std::move(gorev), sonuc);
        co_return co_await *sonuc;
    }

    // Çalışan iş kalmayana dek bekler (bekleme sürerken başlayanlar da beklenir).
    QCoro::Task<> sessizlik() const {
        auto d = d_;
        while (d->calisan > 0) {
            const Tamamlayici<> sessiz = d->sessiz;
            co_await sessiz;
        }
    }

    // İptal eder ve sürenlerin bitmesini bekler.
    QCoro::Task<> kapat() {
        iptalEt();
        auto bekleme = sessizlik();
        co_await bekleme;
    }

    // İptal bayrağını koyar ve uyuyanları IptalHatasi ile uyandırır; beklemez. İşler bayrağı
    // `iptalEdildi` ile görür; sonraki uykular hemen IptalHatasi verir.
    void iptalEt() {
        if (d_->iptal) return;
        d_->iptal = true;
        auto uykular = std::move(d_->uykular);
        d_->uykular.clear();
        for (const auto& u : uykular) u.hataIle(std::make_exception_ptr(IptalHatasi()));
    }

    bool iptalEdildi() const { return d_->iptal; }
    std::size_t calisan() const { return d_->calisan; }
    const char* ad() const { return d_->ad; }

    // Verilen süre kadar bekler; grup bu arada iptal edilirse IptalHatasi ile hemen biter.
    // Durdurulamayan bekleme kendi süresini arka planda doldurur, bir şey yapmaz.
    QCoro::Task<> uyu(Bekle bekle, std::chrono::milliseconds sure) {
        auto d = d_;
        if (d->iptal) throw IptalHatasi();
        Tamamlayici<> uyku;
        d->uykular.push_back(uyku);
        uyandir(bekle(sure), uyku);
        try {
            co_await uyku;
        } catch (...) {
            birak(*d, uyku);
            throw;
        }
        birak(*d, uyku);
    }

  private:
    static void birak(Durum& d, const Tamamlayici<>& uyku) {
        std::erase_if(d.uykular, [&](const Tamamlayici<>& u) { return u.ayni(uyku); });
    }

    static QCoro::Task<> uyandir(QCoro::Task<> bekleme, Tamamlayici<> uyku) {
        co_await bekleme;
        uyku.tamamla();
    }

    template <class T>
    static QCoro::Task<> calistir(std::shared_ptr<Durum> d, const char* yer, QCoro::Task<T> gorev,
                                  std::shared_ptr<Tamamlayici<T>> sonuc) {
        if (d->calisan++ == 0) d->sessiz = Tamamlayici<>();
        std::exception_ptr hata;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await gorev;
                if (sonuc) sonuc->tamamla();
            } else {
                T deger = co_await gorev;
                if (sonuc) sonuc->tamamla(std::move(deger));
            }
        } catch (...) {
            hata = std::current_exception();
        }
        if (hata) {
            if (sonuc) {
                sonuc->hataIle(hata);
            } else if (!iptalMi(hata)) {
                korumaRaporu(yer ? yer : d->ad, hata);
            }
        }
        if (--d->calisan == 0) d->sessiz.tamamla();
    }

    static bool iptalMi(const std::exception_ptr& hata) {
        try {
            std::rethrow_exception(hata);
        } catch (const IptalHatasi&) {
            return true;
        } catch (...) {
        }
        return false;
    }

    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek
