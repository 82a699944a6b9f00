#pragma once
// Gösterimin defteri: hizmetin kabul ettiği kayıtları şirketlerin verisine işler, böylece sonraki
// anlık görüntü yapılanı taşır. Satış, tahsilat, ödeme, gider, gelir ve aidat tahsilatı carinin ve
// hesapların bakiyesini, ürünün stokunu, aidat borcunu, bütçenin harcananını ve günün (ayın)
// rakamlarını değiştirir; kaydın iptali aynı etkiyi geri alır. İş parçacığı güvenlidir.
//
// Aidat: verinin "aidat" → "open_charges" listesi sitenin bütün borçlarıdır (ödenmişler de,
// "amount" ilk tutarla). Görüntüde yalnız açık olanlar gider; "debts" (bölüm ve kişi başına açık,
// vadesi geçen, en eski vade, son ödeme) her görüntüde borçlardan ve ödemelerden yeniden
// hesaplanır. Tahsilat borçlara cihazın okuduğu sırayla dağıtılır: ödeyenin kendi borçları, malikse
// malik olduğundan beri düzenlenmiş öteki borçlar (eski maliklerinki hariç), vade sırasıyla.
// Aidat ve bütçe verisinin anı ("at") görüntünün verildiği andır: o ana dek işlenen her kayıt
// veride.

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
    // Bir aidat ödemesi: geçmişten ya da kabul edilen bir tahsilattan.
    struct AidatOdemesi {
        QString kimlik;  // tahsilatın client_uuid'si ya da geçmiş ödemenin kimliği
        qint64 bolum = 0;
        qint64 cari = 0;
        QString tarih;  // yyyy-MM-dd
        Dec tutar;
        std::optional<QString> makbuz;
    };
    // Sitenin aidat kayıtları: bölümler (sakinleriyle), bütün borçlar ve ödemeler, sırasıyla.
    struct AidatKayitlari {
        SiraliJson bolumler = SiraliJson::array();
        SiraliJson borclar = SiraliJson::array();
        std::vector<AidatOdemesi> odemeler;
    };

    // Şirket kimliği → anlık görüntünün "data" nesnesi.
    explicit DemoDefteri(QMap<qint64, SiraliJson> veriler);

    // Paketin şirketindeki olayın sonucu: yalnız yeni kabul ("accepted") işlenir.
    void isle(qint64 sirket, const SiraliJson& olay, const SiraliJson& sonuc, An simdi);
    // Şirketin güncel verisi, `bugun`ün özetiyle ("summary"); şirket yoksa boş.
    std::optional<SiraliJson> veri(qint64 sirket, QDate bugun, An simdi) const;

    // Geçmişten bir aidat ödemesi (borçlardan zaten düşülmüş) ve dönemin (gün ya da ay) rakamına
    // geçmişten kayıtlar: gösterim verisini kurarken.
    void aidatOdemesiEkle(qint64 sirket, AidatOdemesi odeme);
    void rakamEkle(qint64 sirket, const QString& donem, const std::string& anahtar, qint64 adet,
                   const Dec& toplam);
    // Sitenin aidat kayıtları; şirketin aidatı yoksa boş.
    std::optional<AidatKayitlari> aidat(qint64 sirket) const;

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
        std::optional<AidatOdemesi> odeme;
    };

    Kayit etkiler(qint64 sirket, const SiraliJson& olay) const;
    void aidatDagit(qint64 sirket, const SiraliJson& olay, const Dec& tutar, Kayit& k) const;
    void uygula(const Kayit& k, int isaret);
    SiraliJson* oge(qint64 sirket, const Etki& e);
    std::optional<qint64> hesapBul(qint64 sirket, const SiraliJson& odeme,
                                   std::optional<qint64> kasaNoktasi) const;
    void aidatGorunumu(qint64 sirket, SiraliJson& aidat, const QString& bugun) const;

    mutable std::mutex kilit_;
    QMap<qint64, SiraliJson> veriler_;
    // (şirket, dönem, anahtar) → adet ve toplam.
    std::map<std::tuple<qint64, QString, std::string>, std::pair<qint64, Dec>> rakamlar_;
    QMap<QString, Kayit> kayitlar_;  // client_uuid → işlenen etki (iptal için)
    std::map<qint64, std::vector<AidatOdemesi>> odemeler_;
};

}  // namespace lorbek::test
