#pragma once
// Güncelleme denetimi: güncelleyiciye beslemenin adresini ve kendi denetim aralığını söyler,
// uygulama açılışında günde en çok bir kez arka planda denetim ister.

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

#include "saat.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

class GuncellemeMotoru {
  public:
    virtual ~GuncellemeMotoru() = default;
    virtual QCoro::Task<> adresVer(QString adres) = 0;
    virtual QCoro::Task<> periyotVer(std::chrono::seconds aralik) = 0;
    virtual QCoro::Task<> arkaplandaDenetle() = 0;
};

// Platformun güncelleyici eklentisi üzerinden. Kendi denetim aralığı her zaman bir gündür.
class GercekGuncellemeMotoru : public GuncellemeMotoru {
  public:
    QCoro::Task<> adresVer(QString adres) override;
    QCoro::Task<> periyotVer(std::chrono::seconds aralik) override;
    QCoro::Task<> arkaplandaDenetle() override;
};

class GuncellemeServisi {
  public:
    static constexpr std::chrono::seconds kAralik{86400};
    static constexpr const char* kSonDenetimAnahtari = "guncelleme_son_denetim";

    // `depo` kök depodur: son denetim zamanı hesabın değil cihazındır.
    GuncellemeServisi(std::shared_ptr<GuncellemeMotoru> motor, AnahtarDeposu depo,
                      Saat saat = gercekSaat, QString platform = QStringLiteral("windows"));

    // Merkezi makinede "/indir/appcast-" + platform + ".xml", https.
    static QString beslemeAdresi(const QUrl& merkez, const QString& platform);

    // Denetim istendiyse true; atlandıysa ya da herhangi bir adım başarısızsa false. Hata vermez.
    QCoro::Task<bool> baslat() const;

  private:
    std::shared_ptr<GuncellemeMotoru> motor_;
    AnahtarDeposu depo_;
    Saat saat_;
    QString platform_;
};

}  // namespace lorbek
