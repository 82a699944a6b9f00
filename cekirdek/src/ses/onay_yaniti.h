#pragma once

#include <QString>
#include <QStringView>

// Onay şeridi yanıt beklerken söylenen ya da yazılan yanıtın sınıflanması: yalnız açık "evet,
// onayla" ve "hayır / vazgeç" yanıtları sayılır; çıplak "evet" yetmez.
namespace lorbek {

// Sıra sabittir.
enum class OnayYaniti { onay, ret, belirsiz };

// "OnayYaniti.onay"
QString tanimMetni(OnayYaniti y);
// Küçük harf, noktalamasız, kesmesiz sözcükler tek boşlukla.
QString onayNormal(QStringView yanit);
OnayYaniti onayYaniti(QStringView yanit);

}  // namespace lorbek
