#pragma once

#include <QString>

namespace lorbek {

// Panel sayfalarına belge başında eklenen betik. Sayfadaki kullanıcı etkinliğini en çok 20 sn'de
// bir "lorbek_etkinlik" ile bildirir (kilit kapısı web panelinde çalışırken kilitlenmesin).
// `indirmeleriYakala` doğruysa indirme bağlantılarını (blob:, data:) yakalayıp "lorbek_indir" ile
// gönderen kısım da çalışır; değer betiğe true/false olarak yazılır.
QString webBetigi(bool indirmeleriYakala);

}  // namespace lorbek
