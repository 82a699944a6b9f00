#include "metin_okuma_eklentisi.h"

#include "qt_metin_okuma_kanali.h"

namespace lorbek {

void metinOkumaKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("metin_okuma"));
    // Motor ilk kullanımda kurulur: açılışta konuşma hizmeti başlatılmaz.
    kaydedici.kanalEkle<MetinOkumaKanali>(std::make_shared<QtMetinOkumaKanali>());
}

}  // namespace lorbek
