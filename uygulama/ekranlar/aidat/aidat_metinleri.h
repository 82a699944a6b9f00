#pragma once

#include <QString>

namespace lorbek {

// Aidat ekranlarının tutar biçimleri. Okuma modeli tutarları iki ondalıklı para metni olarak
// verir; okunamayan bir metin ekranı düşürmez, olduğu gibi gösterilir.

// "1.250,50" (tutarGoster); okunamayan metin olduğu gibi.
QString aidatTutari(const QString& para);
// "1.250,50 ₺" (tutarGoster, bölünmez boşluk ve "₺"; okunamayan metin de "₺"siyle bölünmez).
QString aidatTlTutari(const QString& para);
// tlGoster ("1.250,50" bölünmez boşluk "₺").
QString aidatTl(const QString& para);
// "bin iki yüz elli lira elli kuruş" (tutarOkunus); okunamayan ya da okunamayacak kadar büyük
// tutar aidatTutari ile.
QString aidatOkunusu(const QString& para);
// Metin "0.00" mı (okuma modelinin sıfırı).
bool aidatSifirMi(const QString& para);
// Sayı olarak sıfırdan büyük mü; okunamayan metin değil.
bool aidatPozitifMi(const QString& para);

}  // namespace lorbek
