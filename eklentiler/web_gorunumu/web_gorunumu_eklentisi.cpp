#include "web_gorunumu_eklentisi.h"

#include "qt_web_gorunumu_kanali.h"

namespace lorbek {

void webGorunumuKaydet(EklentiKaydedici& kaydedici) {
    kaydedici.eklentiEkle(QStringLiteral("web_gorunumu"));
    kaydedici.kanalEkle<WebGorunumuKanali>(std::make_shared<QtWebGorunumuKanali>());
}

}  // namespace lorbek
