#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "ag/http_istemcisi.h"
#include "ag/merkez_adresi.h"
#include "hatalar.h"
#include "json.h"

namespace lorbek {

// Kiracı kimliğinin eşleme ve giriş yanıtlarındaki yeri (JSON işaretçisi). Sahte hizmet de
// yanıtını bununla kurar.
inline constexpr char kKiraciKimligiYeri[] = "/device/tenant_uuid";

inline constexpr char kPlatform[] = "windows";
inline constexpr char kUygulamaSurumu[] = "1.1.10";

struct EslesmeSonucu {
    QString cihazKimligi;
    QString kisaKod;
    QString kiraciKimligi;
    QString aboneAdresi;
};

// Girişte sunulan abone hesaplarından biri.
struct HesapSecenegi {
    QString abone;  // bir sonraki girişte geri gönderilir
    QString ad;
};

// Bir e-posta birden çok aboneye bağlı: kullanıcı birini seçip girişi yeniden dener.
class HesapSecimiGerekli : public Hata {
  public:
    explicit HesapSecimiGerekli(QList<HesapSecenegi> hesaplar);
    const QList<HesapSecenegi>& hesaplar() const noexcept { return hesaplar_; }
    // "HesapSecimiGerekli(2)"
    QString metin() const;

  private:
    QList<HesapSecenegi> hesaplar_;
};

// Eşlemenin cihazda okuyup yazdıkları. Kurulum bunları açık veritabanına ve hesabın anahtar
// deposuna bağlar.
struct EslesmeDeposu {
    // meta "device_uuid"; yoksa boş.
    std::function<std::optional<QString>()> cihazKimligi;
    // Meta anahtarlarını verilen sırayla tek işlemde yazar (hata olursa hiçbiri).
    std::function<void(const QList<QPair<QString, QString>>&)> metaYaz;
    // Cihazın taşıyıcı belirtecini anahtar deposuna yazar.
    std::function<QCoro::Task<>(QString)> belirteciYaz;
};

// Cihazı bir aboneye bağlar: eşleme kodu / QR ile abonenin adresinde ya da e-posta ve parolayla
// merkezi adreste. Başarıda belirteç depoya, eşleme bilgisi meta tablosuna yazılır.
class Eslesme {
  public:
    explicit Eslesme(EslesmeDeposu depo, std::shared_ptr<HttpIstemcisi> http,
                     QUrl merkez = merkezAdresi(),
                     QString platform = QString::fromLatin1(kPlatform),
                     QString surum = QString::fromLatin1(kUygulamaSurumu));

    // Kod ile QR belirtecinden biri gerekir; ikisi de varsa yalnız kod gider.
    QCoro::Task<EslesmeSonucu> eslestir(const QString& aboneAdresi, const QString& cihazAdi,
                                        const std::optional<QString>& kod,
                                        const std::optional<QString>& qrBelirteci) const;
    // Birden çok abone varsa ve `abone` verilmediyse HesapSecimiGerekli.
    QCoro::Task<EslesmeSonucu> girisYap(const std::optional<QString>& abone,
                                        const QString& cihazAdi, const QString& eposta,
                                        const QString& parola) const;

  private:
    struct Ic;
    static QCoro::Task<EslesmeSonucu> eslestirIc(std::shared_ptr<const Ic> d, QString aboneAdresi,
                                                 QString cihazAdi, std::optional<QString> kod,
                                                 std::optional<QString> qr);
    static QCoro::Task<EslesmeSonucu> girisIc(std::shared_ptr<const Ic> d,
                                              std::optional<QString> abone, QString cihazAdi,
                                              QString eposta, QString parola);
    std::shared_ptr<const Ic> d_;
};

// Merkezin verdiği abone adresi kabul edilebilirse sondaki "/" atılmış hali: metin olmalı;
// merkezle aynı şema ve kapı, tek etiket + "." + merkezin makinesi, boş ya da "/" yol, sorgu,
// parça ve kullanıcı bilgisi yok. Merkez düz http ile yerel döngüdeyse (deneme hizmeti) yerel
// döngüdeki bir abone adresi de kabul edilir.
std::optional<QString> merkezinAboneAdresi(const SiraliJson& deger,
                                           const QUrl& merkez = merkezAdresi());

}  // namespace lorbek
