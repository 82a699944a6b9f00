#pragma once
// Gösterimin defteri: hizmetin kabul ettiği kayıtları şirketlerin verisine işler, böylece sonraki
// anlık görüntü yapılanı taşır. Satış, tahsilat, ödeme, gider, gelir ve aidat tahsilatı carinin ve
// hesapların bakiyesini, ürünün stokunu, aidat borcunu, bütçenin harcananını ve günün (ayın)
// rakamlarını değiştirir; kaydın iptali aynı etkiyi geri alır. İş parçacığı güvenlidir.

#include <QDate>
#include <QMap>
#include <QString>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "hesap/dec.h"
#include "json.h"
#include "zaman.h"

namespace lorbek::test {

class DemoDefteri {
  public:
    // Şirket kimliği → anlık görüntünün "data" nesnesi.
    explicit DemoDefteri(QMap<qint64, SiraliJson> veriler);

    // Paketin şirketindeki olayın sonucu: yalnız yeni kabul ("accepted") işlenir.
    void isle(qint64 sirket, const SiraliJson& olay, const SiraliJson& sonuc, An simdi);
    // Şirketin güncel verisi, `bugun`ün özetiyle ("summary"); şirket yoksa boş.
    std::optional<SiraliJson> veri(qint64 sirket, QDate bugun, An simdi) const;

  private:
    // Verideki bir dizinin öğesinin bir alanına eklenen tutar.
    struct Etki {
        std::vector<std::string> yol;  // veri içinde dizinin yolu
        std::string kimlik;            // öğenin kimlik anahtarı
        qint64 id = 0;
        std::string alan;
        Dec miktar;
        bool para = true;  // iki ondalıkla (değilse stok gibi olduğu gibi) yazılır
    };
    // Günün ya da ayın rakamına eklenen tutar.
    struct OzetEtkisi {
        QString donem;  // iş günü (yyyy-MM-dd) ya da ay (yyyy-MM)
        std::string anahtar;
        Dec miktar;
    };
    struct Kayit {
        qint64 sirket = 0;
        std::vector<Etki> etkiler;
        std::vector<OzetEtkisi> ozet;
    };

    Kayit etkiler(qint64 sirket, const SiraliJson& olay) const;
    void uygula(const Kayit& k, int isaret, An simdi);
    SiraliJson* oge(qint64 sirket, const Etki& e);
    std::optional<qint64> hesapBul(qint64 sirket, const SiraliJson& odeme,
                                   std::optional<qint64> kasaNoktasi) const;

    mutable std::mutex kilit_;
    QMap<qint64, SiraliJson> veriler_;
    // (şirket, dönem, anahtar) → adet ve toplam.
    std::map<std::tuple<qint64, QString, std::string>, std::pair<qint64, Dec>> rakamlar_;
    QMap<QString, Kayit> kayitlar_;  // client_uuid → işlenen etki (iptal için)
};

}  // namespace lorbek::test
