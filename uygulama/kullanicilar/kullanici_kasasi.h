#pragma once
// Paylaşımlı cihazın kullanıcı kasaları: her cihaz kullanıcısının imza tohumu, API belirteci ve
// profil anahtar çiftinin özel yarısı, altı haneli PIN'den ve hesabın cihaz sırrından türetilen
// anahtarla şifreli olarak hesabın güvenli deposunda durur. Profil veritabanlarının anahtarları da
// (her yetkili kullanıcıya ayrı sarılmış kopyalarla) burada tutulur.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "altyapi/tamamlayici.h"
#include "hatalar.h"
#include "json.h"
#include "kripto.h"
#include "kullanicilar/sayac.h"
#include "saat.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

// Kasanın PIN'siz okunan düz kısmı.
struct KasaKaydi {
    qint64 id = 0;
    QString ad;
    QString rol;
    QMap<qint64, QString> profil;  // şirket kimliği → profil kodu
    std::optional<An> offlineUntil;

    bool operator==(const KasaKaydi&) const = default;
};

// Açılmış kasa. Kapanınca belirteç unutulur, iki anahtar çiftinin özel yarısı silinir ve
// erişiciler "Kasa kapalı." durum hatası verir.
class AcikKasa {
  public:
    AcikKasa(qint64 kullaniciId, Ed25519AnahtarCifti imzaAnahtari, X25519AnahtarCifti profilCifti,
             QString belirtec);
    ~AcikKasa();
    AcikKasa(const AcikKasa&) = delete;
    AcikKasa& operator=(const AcikKasa&) = delete;

    qint64 kullaniciId() const { return kullaniciId_; }
    bool kapali() const { return !imza_.has_value(); }
    const Ed25519AnahtarCifti& imzaAnahtari() const;
    const X25519AnahtarCifti& profilCifti() const;
    // Ayrı bir kopya: kasanın kendi tamponu kapanışta silinebilsin diye paylaşılmaz.
    QString belirtec() const;
    void kapat();

  private:
    void acikMi() const;

    qint64 kullaniciId_;
    std::optional<Ed25519AnahtarCifti> imza_;
    std::optional<X25519AnahtarCifti> profil_;
    QString belirtec_;
};

// Kilit açma denemesinin sonucu: açılmış kasa, silinme ya da (kilitliyse beklemeli) başarısızlık.
struct KasaSonucu {
    std::shared_ptr<AcikKasa> kasa;
    std::optional<std::chrono::microseconds> bekle;
    bool silindi = false;
};

// PIN değiştirilirken eski PIN kasayı açmadı.
class KasaAcilamadi : public Hata {
  public:
    explicit KasaAcilamadi(KasaSonucu sonuc);
    const KasaSonucu& sonuc() const noexcept { return sonuc_; }
    // "KasaAcilamadi(bekle: 30 sn, silindi: false)"
    QString metin() const;

  private:
    KasaSonucu sonuc_;
};

class KullaniciKasasi : public std::enable_shared_from_this<KullaniciKasasi> {
  public:
    static constexpr int kTur = 100000;
    static constexpr int kSilmeSiniri = 20;

    // `tur` yeni kasaların PBKDF2 tur sayısıdır; sistem her zaman kTur verir.
    static std::shared_ptr<KullaniciKasasi> yeni(AnahtarDeposu depo, Saat saat = gercekSaat,
                                                 int tur = kTur);

    const AnahtarDeposu& depo() const { return depo_; }

    // Tam altı ASCII rakam.
    static bool gecerliMi(const QString& pin);
    static QCoro::Task<Ed25519AnahtarCifti> anahtarUret();
    static QString kasaAnahtari(qint64 kullaniciId);
    static QString sayacAnahtari(qint64 kullaniciId);

    // Kasayı kurar ya da yenisiyle değiştirir (yeni profil anahtar çifti); sayaç sıfırlanır.
    QCoro::Task<> kur(KasaKaydi kayit, QString pin, Ed25519AnahtarCifti imzaAnahtari,
                      QString belirtec);
    // Kilit açma denemesi; aynı kullanıcının kasa işleri sırayla çalışır. Sayaç PIN denenmeden
    // önce yazılır; 20. yanlış PIN kasayı siler.
    QCoro::Task<KasaSonucu> ac(qint64 kullaniciId, QString pin);
    // Aynı sırları yeni PIN'le yeniden sarar; eski PIN açmazsa KasaAcilamadi.
    QCoro::Task<> pinDegistir(qint64 kullaniciId, QString eski, QString yeni);
    QCoro::Task<QList<KasaKaydi>> liste();
    // Düz alanları yazar; yetkisi kalmayan profil anahtarı kopyaları düşer.
    QCoro::Task<> bilgiGuncelle(KasaKaydi kayit);
    // Kasa, sayaç, dizin girdisi ve profil anahtarı kopyaları silinir.
    QCoro::Task<> sil(qint64 kullaniciId);

    // --- profil anahtarları ---------------------------------------------------------
    // Yeni rastgele profil anahtarı; açan ve bütün yetkililer için sarılır. Base64url (dolgulu).
    QCoro::Task<QString> profilAnahtariKur(std::shared_ptr<AcikKasa> kasa, qint64 firmaId,
                                           QString profilKodu);
    // Açanın kopyasından anahtar; kopya yoksa ya da açılmazsa boş.
    QCoro::Task<std::optional<QString>> profilAnahtariAc(std::shared_ptr<AcikKasa> kasa,
                                                         qint64 firmaId, QString profilKodu);
    // Açanın tuttuğu her profil anahtarını kopyası olmayan yetkililere de sarar.
    QCoro::Task<> profilAnahtarlariniPaylas(std::shared_ptr<AcikKasa> kasa);
    // "şirket:profil" metni kümede olmayan bütün profil anahtarlarını siler.
    QCoro::Task<> profilAnahtarlariniTemizle(QSet<QString> tut);
    QCoro::Task<> profilAnahtarlariniSil();
    static bool profilYetkisi(const KasaKaydi& kayit, qint64 firmaId, const QString& profilKodu);
    static QString profilKaydi(qint64 firmaId, const QString& profilKodu);

  private:
    struct Profil {
        qint64 firma;
        QString kod;
        QString metin() const;
        bool operator==(const Profil&) const = default;
    };
    using Kopyalar = std::map<QString, QString>;  // kullanıcı kimliği → sarılı kopya

    KullaniciKasasi(AnahtarDeposu depo, Saat saat, int tur);

    // Aynı kullanıcının kasasını okuyan ya da yazan işler sırayla çalışır (açma, PIN değişimi,
    // bilgi güncellemesi, kurma, silme): okuyup geri yazan biri ötekinin yazdığını ezmez.
    template <class T>
    QCoro::Task<T> sirada(qint64 kullaniciId, std::function<QCoro::Task<T>()> is);
    QCoro::Task<KasaSonucu> acAdimi(qint64 kullaniciId, QString pin);
    QCoro::Task<> kurAdimi(KasaKaydi kayit, QString pin, Ed25519AnahtarCifti imzaAnahtari,
                           QString belirtec);
    QCoro::Task<> pinDegistirAdimi(qint64 kullaniciId, QString eski, QString yeni);
    QCoro::Task<> bilgiGuncelleAdimi(KasaKaydi kayit);
    QCoro::Task<> silAdimi(qint64 kullaniciId);
    QCoro::Task<QByteArray> kek(QString pin, QByteArray tuz, int tur) const;
    QCoro::Task<> sar(KasaKaydi kayit, QString pin, QByteArray tohum, QString belirtec,
                      X25519AnahtarCifti profilCifti);
    QCoro::Task<std::shared_ptr<AcikKasa>> coz(qint64 kullaniciId, SiraliJson ham, QString pin);
    QCoro::Task<Sayac> sayac(qint64 kullaniciId) const;
    QCoro::Task<> sayacYaz(qint64 kullaniciId, Sayac s) const;
    QCoro::Task<std::optional<SiraliJson>> hamKayit(qint64 kullaniciId) const;
    static KasaKaydi kayitOku(qint64 kullaniciId, const SiraliJson& ham);
    static void acikAlanlar(SiraliJson& hedef, const KasaKaydi& kayit);
    QCoro::Task<QList<qint64>> dizin() const;
    QCoro::Task<> dizinYaz(QList<qint64> dizin) const;

    QCoro::Task<QList<Profil>> profilDizini() const;
    QCoro::Task<> profilDiziniYaz(QList<Profil> dizin) const;
    QCoro::Task<Kopyalar> profilKopyalari(Profil p) const;
    QCoro::Task<> profilKopyalariYaz(Profil p, Kopyalar kopyalar) const;
    QCoro::Task<> profilKopyalariniBuda(qint64 kullaniciId,
                                        std::function<bool(const Profil&)> test);

    AnahtarDeposu depo_;
    Saat saat_;
    int tur_;
    // Kullanıcı → sıradaki son denemenin bitişi (numarası ile: yalnız kendi girdisini siler).
    std::map<qint64, std::pair<quint64, Tamamlayici<>>> sira_;
    quint64 siraNo_ = 0;
};

}  // namespace lorbek
