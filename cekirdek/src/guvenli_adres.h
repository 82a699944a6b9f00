#pragma once

#include <QString>
#include <QUrl>

namespace lorbek {

// Hizmet ve güncelleme adresleri için tek kural: https; düz http yalnız yerel döngü makinelerine
// (127.0.0.0/8, ::1 ve IPv4'e eşlenmiş biçimi ::ffff:127.x.x.x, localhost). Ana makinesi olmayan
// ya da geçersiz adres güvenli değildir.
bool guvenliAdres(const QUrl& adres);

// Şemanın yazılmadığında geçerli kapısı (https 443, http 80; başkası -1): iki adresin kapısı
// QUrl::port(varsayilanKapi(şema)) ile karşılaştırılır, "x:443" ile "x" aynı köken sayılır.
int varsayilanKapi(const QString& sema);

}  // namespace lorbek
