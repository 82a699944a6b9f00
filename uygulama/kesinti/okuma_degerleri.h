#pragma once
// Okuma modelinin değer okuyucuları. Yerel kopyada beklenmeyen türde bir değer (sayı olmayan bir
// kimlik, metin olmayan bir ad) çökme değil, çağıranın yakalayabileceği DegerTuruHatasi'dır.
//
// İki okuma biçimi vardır: ad, birim, tarih gibi metin alanları "metin olarak" okunur ve başka bir
// tür hatadır; tutar, oran ve fiyat gibi sunucunun sayı olarak da gönderebildiği alanlar "metin
// biçimiyle" okunur (sayı kendi yazımıyla metne döner).

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "hatalar.h"
#include "hesap/dec.h"
#include "json.h"
#include "veri/baglanti.h"

namespace lorbek {

// Yerel veride beklenmeyen türde bir değer. Biçim hatası sayılır: BicimHatasi ya da Hata yakalayan
// çağıran bunu da yakalar.
class DegerTuruHatasi : public BicimHatasi {
  public:
    // yer: değerin yeri ("urun.ad", "payload.name"); beklenen: "metin", "sayı", ...
    DegerTuruHatasi(const QString& yer, const QString& beklenen);
};

namespace okuma {

// --- SQL sütunları ---------------------------------------------------------

// NULL boş; metin kendisi; başka tür DegerTuruHatasi.
std::optional<QString> metin(const Satir& satir, QStringView sutun);
std::optional<QString> metin(const Deger& deger, QStringView sutun);
std::optional<std::int64_t> tamsayi(const Deger& deger, QStringView sutun);
// NULL boş; tamsayı kendisi; kesirli sayı sıfıra doğru kesilir; başka tür DegerTuruHatasi.
std::optional<std::int64_t> tamsayi(const Satir& satir, QStringView sutun);
// NULL da DegerTuruHatasi.
std::int64_t gerekliTamsayi(const Satir& satir, QStringView sutun);

// --- JSON alanları -----------------------------------------------------------

// Nesnedeki anahtarın değeri; nesne değilse ya da anahtar yoksa nullptr.
const Json* alan(const Json& nesne, const char* anahtar);
// Yok ya da null boş; metin kendisi; başka tür DegerTuruHatasi.
std::optional<QString> metin(const Json& nesne, const char* anahtar);
// Metinse kendisi, değilse (ne olursa olsun) boş.
std::optional<QString> metinIse(const Json& nesne, const char* anahtar);
// Yok ya da null boş; metin kendisi; öteki değerler JSON yazımıyla.
std::optional<QString> metinBicimi(const Json& nesne, const char* anahtar);
// Yok ya da null boş; sayı tamsayıya kesilir; başka tür ve 64 bite sığmayan sayı
// DegerTuruHatasi.
std::optional<std::int64_t> tamsayi(const Json& nesne, const char* anahtar);
std::optional<std::int64_t> tamsayi(const Json& deger, const QString& yer);
// Değer tam olarak true mu.
bool dogru(const Json& nesne, const char* anahtar);
// Değer tam olarak false mu.
bool yanlis(const Json& nesne, const char* anahtar);
// Nesneyse değer, değilse nullptr.
const Json* nesne(const Json& nesne, const char* anahtar);
// Listeyse değer, değilse nullptr.
const Json* liste(const Json& nesne, const char* anahtar);

// Tutar: metin biçimi Dec olarak okunabiliyorsa değeri; yok, null ya da okunamazsa boş.
std::optional<Dec> tutar(const Json& nesne, const char* anahtar);

// Parametreleri bağlanmış ifade: satırlar adim() ile tek tek okunur, sonuç bellekte toplanmaz.
Ifade sorgula(Baglanti& db, const QString& sql, const Degerler& parametreler = {});

}  // namespace okuma

}  // namespace lorbek
