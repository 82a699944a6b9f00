#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Komut okumanın temel metin işlemleri: Türkçe harf dönüşümü, eşleme biçimi, sözcüklere ayırma
// ve hal eklerinin ayrılması. Hepsi durumsuz, saf işlevlerdir.
namespace lorbek {

// Bir ad sonundaki hal ekinin işaret ettiği hal.
enum class HalEki {
    ayrilma,   // -den
    tamlayan,  // -in
    birlikte,  // -le
    yonelme,   // -e
    belirtme,  // -i
    bulunma,   // -de
};

// Bir sözcüğün kök + ek okuması; ek yoksa (kesmeden sonrası boş) ek boştur.
struct EkAdayi {
    std::optional<QString> ek;
    QString kok;
    bool operator==(const EkAdayi&) const = default;
};

// Türkçe küçük harf (İ → i, I → ı); bileşik üst nokta (U+0307) atılır, "I" + U+0307 "i" olur.
QString kucukHarf(QStringView metin);
// Türkçe büyük harf (i → İ, ı → I).
QString buyukHarf(QStringView metin);
// Boşlukla ayrılmış her parçanın ilk harfi büyük, kalanı küçük; boşluk dizileri teke iner.
QString basHarfBuyuk(QStringView metin);
// Düz kesme (U+0027) işaretleri atılmış metin.
QString kesmesiz(QStringView metin);
// Eşleme biçimi: küçük harf, Türkçe işaretler atılmış (ç→c, ğ→g, ı→i, ö→o, ş→s, ü→u, â/î/û).
QString katla(QStringView metin);
// Komutun sözcükleri: harf dizileri, içte nokta/virgül taşıyan sayılar (1.234,50), harften önceki
// kesmeyle tek parça kalan ekli sözcükler (kasa'dan) ve tek başına "₺". Küçük harfle.
QStringList sozcukler(QStringView metin);
// Bir sözcüğün olası kök + hal eki okumaları (uzun ek önce); sözcüğün kendisi aralarında yoktur.
QList<EkAdayi> ekAdaylari(QStringView sozcuk);
// Ekin hali; tabloda olmayan ek ya da ek yoksa boş.
std::optional<HalEki> halEki(const std::optional<QString>& ek);

}  // namespace lorbek
