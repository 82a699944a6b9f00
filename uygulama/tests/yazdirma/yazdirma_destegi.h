#pragma once
// Yazdırma testlerinin ortak düzeneği: okuma modeli düzeneğinin şifreli veritabanı ve sanal saati
// üzerine satış (yanında fiş verisiyle), tahsilat ve kasa devri olayları, şirket kaydı ve
// yazdırma hizmetine verilecek sahte yazıcı.

#include <QByteArray>
#include <vector>

#include "../kesinti/okuma_destegi.h"
#include "belge/fis_belgesi.h"
#include "yazdirma/yazici.h"

namespace lorbek {

inline void PrintTo(const YazdirmaSonucu& s, std::ostream* os) {
    *os << (s.basarili ? "tamam" : "hata") << "(" << s.mesaj.value_or(QString()).toStdString()
        << ")";
}

}  // namespace lorbek

namespace lorbek::test {

// Bir satış satırının yükü: ürün kimliği, açıklama, birim, miktar, birim brüt fiyat, KDV.
inline SiraliJson satisSatiri(const SiraliJson& urunId, const char* aciklama, const char* birim,
                              const char* miktar, const char* fiyat, const char* kdv) {
    return {{"item_id", urunId},
            {"unit", birim ? SiraliJson(birim) : SiraliJson()},
            {"quantity", miktar},
            {"unit_gross", fiyat},
            {"manual_price", false},
            {"discount", nullptr},
            {"description", aciklama ? SiraliJson(aciklama) : SiraliJson()},
            {"vat_rate", kdv}};
}

inline SiraliJson nakit(const char* tutar, const char* alinan = nullptr) {
    return {{"method", "cash"},
            {"amount", tutar},
            {"tendered", alinan ? SiraliJson(alinan) : SiraliJson()},
            {"account_id", nullptr}};
}

// Satırlar ve ödemeler liste olarak verilir (tek öğeli küme ayracı JSON'da dizi olmaz).
inline SiraliJson satisYuku(const std::vector<SiraliJson>& satirlar,
                            const std::vector<SiraliJson>& odemeler, const char* tur = "okc") {
    SiraliJson y = SiraliJson::object();
    y["sale_kind"] = tur;
    y["lines"] = SiraliJson::array();
    for (const auto& s : satirlar) y["lines"].push_back(s);
    y["discount"] = nullptr;
    y["payments"] = SiraliJson::array();
    for (const auto& o : odemeler) y["payments"].push_back(o);
    y["invoice_requested"] = false;
    return y;
}

class YazdirmaTesti : public OkumaTesti {
  protected:
    // Satışı fiş verisiyle birlikte deponun kendi yoluyla ekler.
    QString satis(int no, const SiraliJson& yuk, const std::optional<QString>& fis = std::nullopt,
                  const OlayBilgisi& b = {}) {
        const QString uuid = olayUuid(no);
        vt->olayEkle(
            [&](std::int64_t sira) {
                SiraliJson z;
                z["client_uuid"] = utf8(uuid);
                z["kind"] = "sale.create";
                z["device_seq"] = sira;
                z["occurred_at"] = b.olusma ? SiraliJson(utf8(*b.olusma)) : SiraliJson();
                z["business_date"] = utf8(b.isGunu);
                z["offline_number"] =
                    b.geciciNumara ? SiraliJson(utf8(*b.geciciNumara)) : SiraliJson();
                z["refs"] = b.refs;
                z["payload"] = yuk;
                z["license_id"] = nullptr;
                return z;
            },
            fis);
        return uuid;
    }

    void firma(const SiraliJson& j) { metaJson("company", j); }
    void urunVerisi(std::int64_t id, const char* ad, const SiraliJson& veri,
                    const char* birim = "adet") {
        db().islem([&] {
            vt->urunYaz(id, QString::fromUtf8(ad), std::nullopt, QString::fromUtf8(birim),
                        QStringLiteral("0.20"), std::nullopt, jsonMetni(veri));
        });
    }
    void bolumEkle(std::int64_t id, const char* etiket) {
        sql(QStringLiteral("INSERT INTO aidat_bolum(id, etiket) VALUES (?, ?)"), {id, etiket});
    }
};

// Aldığı belgeleri saklayan, istenirse verilen hatayı atan yazıcı.
class SahteYazici : public Yazici {
  public:
    struct Kayit {
        std::vector<FisBelgesi> belgeler;
        std::exception_ptr hata;
    };

    explicit SahteYazici(std::shared_ptr<Kayit> k) : k_(std::move(k)) {}

    QCoro::Task<> yazdir(FisBelgesi belge) override {
        auto k = k_;
        k->belgeler.push_back(std::move(belge));
        if (k->hata) std::rethrow_exception(k->hata);
        co_return;
    }

  private:
    std::shared_ptr<Kayit> k_;
};

}  // namespace lorbek::test
