#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <optional>

#include "masaustu/web_indirmesi.h"

namespace lorbek {

// Kaydedilecek klasörü verir; bilinmiyorsa boş.
using KlasorSaglayici = std::function<QCoro::Task<std::optional<QString>>()>;

// Kullanıcının İndirilenler klasörü (platformun bildiği; yoksa boş).
QCoro::Task<std::optional<QString>> indirilenlerKlasoru();
// Kullanıcının belgeler klasörü (yoksa boş).
std::optional<QString> belgelerKlasoru();

// İndirmeyi klasöre (yoksa belgeler klasörüne) güvenli ve boş bir adla kaydeder ve kaydedilen
// dosyanın yolunu verir. Var olan dosyanın üstüne asla yazılmaz: ad alınmışsa uzantıdan önce
// " (n)" eklenir. Baytlar diske işlenmeden kaydedildi denmez. Klasör, yazma ya da diske işleme
// hatası DosyaHatasi olarak çağırana gider.
QCoro::Task<QString> indirilenlereKaydet(
    WebIndirmesi indirme, KlasorSaglayici klasor = indirilenlerKlasoru,
    std::function<std::optional<QString>()> belgeler = belgelerKlasoru);

// Sayfanın verdiği adı dosya sistemine uygun, klasör parçası taşımayan bir ada çevirir; boş
// kalırsa "indirilen" ve türün uzantısı. Sonuç en çok 120 UTF-16 birimi ve 255 UTF-8 baytıdır
// (uzun ad baştan, karakter sınırında kesilir: uzantı kalır); "/", ters bölü, denetim karakteri ve
// eşi olmayan vekil taşımaz, noktayla başlamaz.
QString guvenliDosyaAdi(const QString& ad, const std::optional<QString>& tur);

// Windows'un kabul etmediği ad biçimleri: sondaki nokta ve boşluklar atılır, aygıt adları (CON,
// PRN, AUX, NUL, COM1..9, LPT1..9) "_" ile başlar. guvenliDosyaAdi bunu Windows'ta uygular.
QString windowsDosyaAdi(QString ad);

}  // namespace lorbek
