#pragma once
// Ekranların kaydırılan gövdesi.

#include <QString>

class QScrollArea;
class QWidget;

namespace lorbek {

// Çerçevesiz, içeriği genişliğe uyan, yatay çubuğu olmayan kaydırma alanı (uzun satırlar
// kırılır, yana kaymaz). Anahtar boş değilse nesne adıdır.
QScrollArea* kaydirmaAlani(const QString& anahtar = {}, QWidget* ust = nullptr);

}  // namespace lorbek
