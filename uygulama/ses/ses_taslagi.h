#pragma once
// Asistanın giriş ekranlarına bıraktığı taslaklar. Asistan bir taslak kurar, kanala koyar ve
// kabuk taslağın ekranına gider; ekran kendi türündeki taslağı alır, formunu doldurur ve onay
// şeridini gösterir. Taslaklar gönderildikten sonra değişmez (kanal onları const paylaşır).

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kesinti/cari_ozeti.h"
#include "kesinti/cari_secimi.h"
#include "kesinti/urun_ozeti.h"
#include "ses/cozum_sonucu.h"  // OdemeBicimi

namespace lorbek {

// Bütün taslakların ortak alanları.
class SesTaslagi {
  public:
    virtual ~SesTaslagi() = default;

    // Taslağı doğuran komut metni; ekran kaydederken olayın ses kaydı olarak verir.
    QString duyulanMetin;
    // Asistanın istediği düğmeyle onay (sesli onay kapalı).
    bool sesliOnayKapali = false;

  protected:
    SesTaslagi() = default;
    SesTaslagi(const SesTaslagi&) = default;
    SesTaslagi& operator=(const SesTaslagi&) = default;
};

using SesTaslagiPtr = std::shared_ptr<const SesTaslagi>;

// Satış taslağı: satış ekranı ("satis").
class SatisTaslagi : public SesTaslagi {
  public:
    struct Satir {
        std::optional<QString> birim;
        QString miktar;  // ondalık metin
        UrunOzeti urun;
    };
    std::vector<Satir> satirlar;
    std::optional<OdemeBicimi> odeme;
    std::optional<CariSecimi> cari;
    std::vector<CariOzeti> cariAdaylari;
    bool bitir = false;

    // Satış ekranı ödeme ekranına taslakla geçer mi: bitir istendi, ödeme biçimi ya da cari
    // verildi, ya da cari adayları var.
    bool odemeyeGec() const;
};

// Tahsilat ya da ödeme taslağı: tahsilat ve ödeme ekranı ("tahsilat").
class TahsilatTaslagi : public SesTaslagi {
  public:
    bool tahsilat = true;  // false: ödeme
    std::optional<CariSecimi> cari;
    std::vector<CariOzeti> cariAdaylari;
    std::optional<QString> tutar;  // ondalık metin
    std::optional<std::int64_t> hesapId;
    std::vector<HesapOzeti> hesapAdaylari;
    std::optional<QString> aciklama;
};

// Gider taslağı: gider ekranı ("gider").
class GiderTaslagi : public SesTaslagi {
  public:
    std::optional<std::int64_t> kategoriId;
    std::optional<QString> tutar;
    std::optional<std::int64_t> hesapId;
    std::vector<HesapOzeti> hesapAdaylari;
    std::optional<CariSecimi> cari;
};

// Hızlı cari taslağı: kabuğun açtığı hızlı cari formu (hedef yok).
class HizliCariTaslagi : public SesTaslagi {
  public:
    std::optional<QString> ad;
};

// İptal taslağı: kayıtlar ekranı ("kayitlar").
class IptalTaslagi : public SesTaslagi {
  public:
    QString clientUuid;  // iptal edilecek son iptal edilebilir kayıt
};

// Tutar 10000.00'ı aşıyor mu; sesli onay o zaman kapanır. Yok: false. Okunamayan metin de
// (geçerli tutar yoksa onay yalnız düğmeyle verilir) true.
bool sesliOnayUstunde(const std::optional<QString>& tutar);

}  // namespace lorbek
