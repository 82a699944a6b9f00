#pragma once
// Paylaşımlı cihazın kullanıcıları: PIN'le giriş ve çıkış, giriş yapmış kullanıcının imzası,
// belirteci ve yazma engeli, kullanıcıların hizmetle eşitlenmesi, kullanıcı ekleme ve çıkarma,
// tek kullanıcılı cihazın paylaşımlıya çevrilmesi ve kasa vardiyasının başlangıcı.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "ag/api_yaniti.h"
#include "altyapi/gorev_grubu.h"
#include "altyapi/gozlenebilir.h"
#include "altyapi/tek_ucus.h"
#include "altyapi/zincir.h"
#include "json.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/oturum_sahibi.h"
#include "saat.h"

namespace lorbek {

// Hizmetin listelediği cihaz kullanıcısı.
struct CihazKullanicisi {
    qint64 id = 0;  // hizmetteki cihaz-kullanıcı kaydı
    qint64 kullaniciId = 0;
    QString ad;
    std::optional<QString> rol;
    std::optional<QString> profil;  // sorgudaki şirket için
    std::optional<An> offlineUntil;

    // "users" listesinin bir öğesi; nesne değilse ya da "id"/"user_id" sayı değilse boş.
    static std::optional<CihazKullanicisi> json(const SiraliJson& j);
};

// Cihaza eklenebilecek kullanıcı.
struct KullaniciAdayi {
    qint64 kullaniciId = 0;
    QString ad;
    std::optional<QString> rol;
};

class OturumYoneticisi : public Gozlenebilir,
                         public std::enable_shared_from_this<OturumYoneticisi> {
    Q_OBJECT
  public:
    // Kimlikle karşılaştırılır: aynı gösterici kaldırılır.
    using KapanisKancasi = std::shared_ptr<const std::function<void()>>;

    // `kurulum` oturum yöneticisinden uzun yaşar (sahibidir).
    static std::shared_ptr<OturumYoneticisi> yeni(OturumSahibi* kurulum,
                                                  std::shared_ptr<KullaniciKasasi> kasalar,
                                                  Saat saat = gercekSaat);

    bool paylasimli() const;
    QCoro::Task<QList<KasaKaydi>> kullanicilar();
    QCoro::Task<KasaSonucu> gir(qint64 kullaniciId, QString pin);
    // Sıradaki girişler bitene dek (hataları bekleyene gitmez).
    QCoro::Task<> girislerBitsin() const { return girisler_.bosalmasiniBekle(); }
    QCoro::Task<> cik();
    // Profil yeniden bağlanmadan çıkış (eşleme yenilendi, cihaz çıkarıldı ya da silindi).
    void sifirla();
    void oturumKapanirken(KapanisKancasi kanca);
    void oturumKapanirkenKaldir(const KapanisKancasi& kanca);

    std::optional<QString> belirtec() const;
    std::optional<QString> profilKodu(std::optional<qint64> firmaId) const;
    std::optional<QString> yazmaEngeli() const;
    std::optional<An> offlineUntil(qint64 kullaniciId) const;
    QCoro::Task<QString> imzala(qint64 kullaniciId, QString metin);

    // Tek uçuş: sürerken gelen çağrı aynı işi bekler.
    QCoro::Task<> kullanicilariEsitle();
    void profilDegisti(std::optional<qint64> firmaId, QString profilKodu);

    QCoro::Task<QList<KullaniciAdayi>> adaylar();
    QCoro::Task<KasaKaydi> kullaniciEkle(qint64 kullaniciId, QString pin);
    QCoro::Task<> kullaniciCikar(qint64 kullaniciId);
    QCoro::Task<> paylasimliYap(QString pin);

    std::optional<An> devirBasi(qint64 kullaniciId) const;
    void devirBitti(qint64 kullaniciId);

    // Giriş yapmış kullanıcının açık kasası ve kaydı (ikisi birlikte kurulur ve temizlenir).
    std::shared_ptr<AcikKasa> acikKasa() const { return acikKasa_; }
    const std::optional<KasaKaydi>& kullanici() const { return kullanici_; }
    const std::shared_ptr<KullaniciKasasi>& kasalar() const { return kasalar_; }
    // Beklemeden başlatılan profil değişimleri.
    const GorevGrubu& gorevler() const { return gorevler_; }

  private:
    OturumYoneticisi(OturumSahibi* kurulum, std::shared_ptr<KullaniciKasasi> kasalar, Saat saat);

    QCoro::Task<KasaSonucu> girAdimi(qint64 kullaniciId, QString pin);
    QCoro::Task<> esitle();
    QCoro::Task<std::optional<QList<CihazKullanicisi>>> hizmettekiKullanicilar();
    ApiIstemcisi::Sorgu firmaSorgusu() const;
    ApiIstemcisi api() const;
    QCoro::Task<std::pair<KasaKaydi, QString>> kullaniciKaydet(QString yol, SiraliJson govde);
    QCoro::Task<> profilleriTemizle();
    void yeniProfildeIndir();
    QCoro::Task<> profilDegisimi(Tamamlayici<> basla, KasaKaydi eski, std::optional<qint64> firmaId,
                                 QString kod);
    void kancalariCalistir();

    OturumSahibi* kurulum_;
    std::shared_ptr<KullaniciKasasi> kasalar_;
    std::shared_ptr<AcikKasa> acikKasa_;
    std::optional<KasaKaydi> kullanici_;
    QList<KapanisKancasi> kapanisKancalari_;
    TekUcus<> esitleme_;
    Zincir girisler_;
    Saat saat_;
    GorevGrubu gorevler_{"cihaz kullanıcıları"};
};

}  // namespace lorbek
