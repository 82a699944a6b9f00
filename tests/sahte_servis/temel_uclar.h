#pragma once
// Sahte hizmetin eşleme, merkezi giriş, yoklama ve web girişi uçları. Durumları kendi
// kilitleri altındadır; işleyiciler bu durumu paylaşır, nesne hizmetten önce yok olabilir.
// Web girişi ve ağ bildirimi kullanıcı yoludur (SahteServis::kullaniciYoluKimligi).

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "sahte_servis.h"
#include "zaman.h"

namespace lorbek::test {

class TemelUclar {
  public:
    struct Abone {
        QString abone;
        QString ad;
        QString adres;
    };
    struct Eslenen {
        QString cihazKimligi;
        QString belirtec;
        QString kisaKod;
    };
    struct AgBildirimi {
        qint64 id = 0;
        QString esAdresi;
    };

    explicit TemelUclar(SahteServis& servis);

    // POST /pairing'in kabul ettiği kod ve QR belirteçleri ile verilecek kısa kod. Her biri bir
    // eşlemede geçer; `sonGecerlilik` verilirse hizmetin saatiyle o andan sonra geçmez.
    // Kullanılmış, süresi dolmuş ya da tanınmayan kod 422 pairing_invalid alır.
    void eslemeKoduEkle(const QString& kod, const QString& kisaKod = QStringLiteral("K1"),
                        std::optional<An> sonGecerlilik = std::nullopt);
    void qrEkle(const QString& qr, const QString& kisaKod = QStringLiteral("K1"),
                std::optional<An> sonGecerlilik = std::nullopt);
    // Elle denemelerin (gösterim) kodu: her eşlemede yeniden geçer.
    void yinelenebilirKodEkle(const QString& kod, const QString& kisaKod);
    // POST /giris'in tanıdığı hesap.
    void hesapEkle(const QString& eposta, const QString& parola, const QList<Abone>& aboneler);
    void setKiraciKimligi(const QString& kimlik);
    QString kiraciKimligi() const;
    // Web girişi adreslerinin kökü (varsayılan hizmetin kendi adresi).
    void setPanelKoku(const QString& kok);

    QList<Eslenen> eslenenler() const;
    QList<AgBildirimi> agBildirimleri() const;

  private:
    struct Durum;
    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek::test
