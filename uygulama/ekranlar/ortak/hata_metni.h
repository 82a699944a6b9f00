#pragma once
// Ekranın hata cümlesi. Modül sınırını geçen hataların çoğu kullanıcıya yazılmış Türkçe bir ileti
// taşır ve olduğu gibi gösterilir. Bazıları teknik ayrıntı taşır: SQLite'ın İngilizce iletisi,
// platform eklentisinin ayrıntısı (anahtarlık hizmeti, web motoru, kitaplık yolu), yerel verinin
// sütun adı, dosya yolu, türü bilinmeyen hata. Kasiyer bunlarla bir şey yapamaz; İngilizce bir
// ileti programın çöktüğü gibi okunur. Onların yerine ne olduğunu ve ne yapılacağını söyleyen
// Türkçe cümle gösterilir, ayrıntı bir kez günlüğe yazılır.

#include <QString>
#include <exception>

namespace lorbek {

// Hata ekranda gösterilemeyecek teknik ayrıntı mı taşıyor.
bool teknikHata(const std::exception_ptr& hata);

// Gösterilecek cümle: teknik hatada `genel` (ayrıntı `yer` adıyla günlüğe), değilse hatanın kendi
// iletisi.
QString ekranHatasi(const char* yer, const std::exception_ptr& hata, const QString& genel);

}  // namespace lorbek
