#pragma once

#include <QString>

class QWidget;

namespace lorbek {

// Bir durum ya da hata metnini ekran okuyucuya duyurur. Ekran gittiyse ya da uygulama
// kilitliyse hiçbir şey; değilse metin uygulama genelindeki duyuru kuyruğuna gider. Her ekran
// gösterdiği her ileti için çağırır.
void duyur(QWidget* baglam, const QString& metin);

}  // namespace lorbek
