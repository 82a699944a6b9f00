#pragma once
// Bir cihazın bir şirket için yazıcı ayarı. İki yerde aynı beş değer durur: şirket
// veritabanının meta tablosunda beş anahtar ve cihaz kaydında "yazici" haritası.

#include <QString>
#include <optional>

#include "json.h"

namespace lorbek {

class Veritabani;

// Değerler sayıyla değil adıyla saklanır ve alışılır; sıra bildirim sırasıdır.
enum class YaziciTuru { yok, bluetooth, ag, sistem };
enum class KodSayfasi { cp857, sadelestir };
enum class FisBoyutu { rulo80, a4 };

QString adi(YaziciTuru tur);
QString adi(KodSayfasi sayfa);
QString adi(FisBoyutu boyut);

class YaziciAyari {
  public:
    // kopya'ya verilenler; verilmeyen alan olduğu gibi kalır.
    struct Degisiklik {
        std::optional<YaziciTuru> tur = std::nullopt;
        std::optional<QString> adres = std::nullopt;
        std::optional<KodSayfasi> kodSayfasi = std::nullopt;
        std::optional<FisBoyutu> boyut = std::nullopt;
        std::optional<bool> otomatik = std::nullopt;
    };

    YaziciAyari() = default;
    YaziciAyari(YaziciTuru tur, QString adres, KodSayfasi kodSayfasi, FisBoyutu boyut,
                bool otomatik);

    YaziciTuru tur() const { return tur_; }
    // Bluetooth adresi ya da ağ makinesi (isteğe bağlı ":kapı").
    const QString& adres() const { return adres_; }
    KodSayfasi kodSayfasi() const { return kodSayfasi_; }
    FisBoyutu boyut() const { return boyut_; }
    // Satıştan ya da aidat tahsilatından hemen sonra fiş yazdırılsın mı.
    bool otomatik() const { return otomatik_; }

    // Meta tablosunun beş anahtarından; bilinmeyen değer varsayılana düşer. Yalnız
    // veritabanının kendi hataları yükselir.
    static YaziciAyari oku(Veritabani& vt);
    // Beş anahtarı tek işlemde yazar; çağıranın açık işlemi içinde çağrılmamalı.
    void yaz(Veritabani& vt) const;

    // Cihaz kaydındaki harita: "tur", "adres", "kod_sayfasi", "boyut", "otomatik" sırasıyla.
    SiraliJson json() const;
    // Haritadan; eksik ya da tanınmayan değer varsayılana düşer, hiç hata vermez.
    static YaziciAyari json(const SiraliJson& harita);

    YaziciAyari kopya(const Degisiklik& d) const;

    bool operator==(const YaziciAyari&) const = default;

  private:
    YaziciTuru tur_ = YaziciTuru::yok;
    QString adres_;
    KodSayfasi kodSayfasi_ = KodSayfasi::sadelestir;
    FisBoyutu boyut_ = FisBoyutu::rulo80;
    bool otomatik_ = false;
};

}  // namespace lorbek
