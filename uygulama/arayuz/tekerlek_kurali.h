#pragma once
// Değer tutan denetimlerin tekerlek kuralı, bütün uygulama için bir kez: açılır kutu, sayı ve
// tarih kutusu, kaydırıcı klavye odağı kendisinde değilken tekerlekle değişmez; tekerlek altındaki
// sayfayı kaydırır. Formu kaydıran imleç "Hesap" kutusunun üstünden geçince hesap değişmiyor,
// sayfa kayıyor. Bu denetimler tekerlekle odak da almaz (Qt'nin WheelFocus'u kalkar): odak
// yalnız tıklama ya da Tab ile gelir, tekerlek ancak o zaman değeri değiştirir.

class QObject;

namespace lorbek {

// Kuralı uygulamaya kurar; ikinci çağrı bir şey yapmaz. Kök gezgin ve tema uygulaması çağırır.
void tekerlekKuraliniKur();

// Tekerleğin değerini değiştirdiği denetim mi (açılır kutu, sayı/tarih kutusu, kaydırıcı;
// kaydırma çubuğu değil).
bool degerDenetimiMi(const QObject* nesne);

}  // namespace lorbek
