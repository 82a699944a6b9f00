#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "masaustu/in_app_web_gorunumu.h"
#include "masaustu/masaustu_web_kaynagi.h"
#include "kurulum/web_acma_sonucu.h"
#include "masaustu/web_alani.h"
#include "saat.h"

namespace lorbek {

// Masaüstü kabuğunun gömülü web paneli denetçisi. Kendisi bir şey göstermez: görünümün hangi
// adresleri yükleyebileceğine karar verir, paneli kaynağa tek kullanımlık girişle açtırır,
// görünümün başlamasını ve sayfanın yüklenmesini süreyle izler, panelin giriş ve çıkış
// sayfalarını fark eder, panel giriş sayfasına düşünce yeniden giriş yapar, etkin firmayı izler
// ve durumunu (yükleniyor, hata metni, başlatılamadı, giriş gerekli) kabuğa bildirir.
class MasaustuWebDenetcisi : public Gozlenebilir {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kYenidenGirisKorumasi{120000};
    static constexpr std::chrono::milliseconds kBaslamaSiniri{15000};
    static constexpr std::chrono::milliseconds kYuklemeSiniri{45000};
    static const QString kZamanindaYuklenmedi;
    static const QString kGorunumBaslatilamadi;

    explicit MasaustuWebDenetcisi(std::shared_ptr<MasaustuWebKaynagi> kaynak,
                                  QObject* ust = nullptr);
    ~MasaustuWebDenetcisi() override;

    // Dışarıdan verilebilenler (varsayılanlar gerçek açıcı, saat ve zamanlayıcılar).
    void setKaynak(std::shared_ptr<MasaustuWebKaynagi> kaynak) { kaynak_ = std::move(kaynak); }
    void setUrlAcici(UrlAcici acici) { urlAcici_ = std::move(acici); }
    void setSaat(Saat saat) { saat_ = std::move(saat); }
    void setZamanlayici(ZamanlayiciKur kur) { zamanlayiciKur_ = std::move(kur); }

    const std::shared_ptr<MasaustuWebKaynagi>& kaynak() const { return kaynak_; }
    // Kaynağın şu anki panel alanı; yoksa her karar engelle.
    std::optional<WebAlani> alan() const;

    void bagla(InAppWebGorunumuDurumu* gorunum);
    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug = std::nullopt, QString yol = {});
    QCoro::Task<bool> yukle(QUrl adres);
    GezinmeKarari gezinme(const QUrl& adres, bool anaCerceve = true);
    void yeniPencere(const QUrl& adres);
    void yuklendi(const QUrl& adres);
    void yuklenemedi(const QString& metin);
    void kuruluyor();
    void kurulamadiBildir(const QString& metin);
    QCoro::Task<WebAcmaSonucu> yenidenDene();
    QCoro::Task<> yenile();
    QCoro::Task<WebAcmaSonucu> tarayicidaAc();
    void firmaDegisti(const std::optional<QString>& slug);
    void ayril();
    // Zamanlayıcıları durdurur ve dinleyicileri bırakır.
    void kapat();

    bool yukleniyor() const { return yukleniyor_; }
    // Hata katmanının metni; boş metin "ayrıntı bilinmiyor" demektir.
    const std::optional<QString>& hataMetni() const { return hataMetni_; }
    bool baslatilamadi() const { return baslatilamadi_; }
    bool girisGerekli() const { return girisGerekli_; }
    InAppWebGorunumuDurumu* gorunum() const { return gorunum_.data(); }
    bool acildi() const { return acildi_; }
    bool cikisYapildi() const { return cikisYapildi_; }
    const std::optional<An>& sonAcma() const { return sonAcma_; }
    const std::optional<QUrl>& bekleyenAdres() const { return bekleyenAdres_; }
    const std::optional<QUrl>& sonYuklenen() const { return sonYuklenen_; }
    const std::optional<QUrl>& sonPanelAdresi() const { return sonPanelAdresi_; }

  private:
    bool oturumuYenile();
    void yuklemeBasladi();
    void yuklemeBitti();
    void acBeklemeden(std::optional<QString> slug, QString yol);
    std::optional<PanelSayfasi> sonPanelSayfasi() const;
    bool cevrimici() const;

    std::shared_ptr<MasaustuWebKaynagi> kaynak_;
    UrlAcici urlAcici_ = gercekUrlAc;
    Saat saat_ = gercekSaat;
    ZamanlayiciKur zamanlayiciKur_ = gercekZamanlayici;

    std::unique_ptr<Zamanlayici> baslamaZamanlayicisi_;
    std::unique_ptr<Zamanlayici> yuklemeZamanlayicisi_;
    bool baslatilamadi_ = false;
    QPointer<InAppWebGorunumuDurumu> gorunum_;
    std::optional<QUrl> bekleyenAdres_;
    std::optional<An> sonAcma_;
    bool acildi_ = false;
    bool cikisYapildi_ = false;
    std::optional<QUrl> sonYuklenen_;
    std::optional<QUrl> sonPanelAdresi_;
    bool yukleniyor_ = false;
    std::optional<QString> hataMetni_;
    bool girisGerekli_ = false;

    // Her açma bir sıra numarası alır; sonucu gelen eski bir açma sayfasını yüklemez ve durumu
    // değiştirmez (sonuncusu geçerli). Ayrılma da numarayı ilerletir.
    quint64 acmaSirasi_ = 0;
    bool acmaSuruyor_ = false;
    bool kapali_ = false;
};

}  // namespace lorbek
