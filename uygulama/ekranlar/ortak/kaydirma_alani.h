#pragma once
// Ekranların kaydırılan gövdesi.

#include <QString>

class QScrollArea;
class QWidget;

namespace lorbek {

// Çerçevesiz, içeriği genişliğe uyan, yatay çubuğu olmayan kaydırma alanı (uzun satırlar
// kırılır, yana kaymaz). Anahtar boş değilse nesne adıdır.
QScrollArea* kaydirmaAlani(const QString& anahtar = {}, QWidget* ust = nullptr);

// `ust`ün başından `alt`ın sonuna kadarki bölüm, durdukları kaydırma alanlarında (içten dışa)
// görünür olur: sığıyorsa en az kayarak tamamı, sığmıyorsa `ust` görünen yerin başında ve
// altından sığdığı kadarı (arama alanı ve sonuçlarının ilkleri). Üstte ve altta yarım satır pay.
void birlikteGoster(QWidget* ust, QWidget* alt);

}  // namespace lorbek
