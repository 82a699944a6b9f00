#pragma once
// Türkçe yazılmış tutarın kanonik ondalık metne çevrilmesi. Tutar alanı, sepetin miktar ve elle
// fiyat kuralı ve giriş formları aynı okuyucuyu kullanır.

#include <QString>
#include <optional>

namespace lorbek {

// Türkçe yazılmış tutarı (1.250,50; 1250.5; ,5) kanonik ondalık metne çevirir (nokta ondalık
// ayırıcı, gruplama yok; baştaki sıfırlar ve ondalık hane sayısı olduğu gibi). Kabul edilmeyen
// metin: boş. Hiç hata atmaz.
std::optional<QString> girisTutari(const QString& metin, int ondalik = 2);
// Tam sayı kısmındaki binlik noktaları doğru yerde mi.
bool binlikGecerli(const QString& tamKisim);

}  // namespace lorbek
