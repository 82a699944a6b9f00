#pragma once

#include <QString>

#include "eklenti_kaydedici.h"

namespace lorbek {

// Eklentiyi "web_gorunumu" adıyla kaydeder ve kanalını ekler. Kanal gecikmelidir: Qt WebEngine
// ilk web ortamı ya da görünümü istenince yüklenir.
void webGorunumuKaydet(EklentiKaydedici& kaydedici);

// Web motoru kitaplığının yolu: bu eklentinin kendi kitaplığının klasöründe.
QString webMotoruYolu();

}  // namespace lorbek
