#pragma once

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "masaustu/in_app_web_gorunumu.h"
#include "saat.h"

class QWidget;

namespace lorbek {

class WebOrtami;

// Bu ortam değişkeni varken (ekranların otomatik testleri) gömülü web görünümü kullanılmaz.
inline constexpr const char* kArayuzTestiDegiskeni = "LORBEK_ARAYUZ_TESTI";

// Web paneli gömülü görünümde gösterilebilir mi: test değişkeni yok ve web görünümü eklentisi
// kayıtlı.
bool masaustuWebDestekleniyor();
// Destekleniyorsa kabuğun web görünümü kurucusu (inAppWebGorunumu), değilse boş.
std::optional<WebGorunumuKurucu> varsayilanWebGorunumu();

// Kurulu web motorunu en çok 5 sn yoklar; sürüm gelmezse (boş, hata, süre) çalışma zamanı eksik
// sayılır. Hiç hata vermez; destek yoksa hiçbir şey sormaz.
QCoro::Task<> masaustuWebHazirla(Bekle bekle = gercekBekle);
// Yoklama çalışma zamanını bulamadı: her görünüm hemen başlatılamadı bildirir.
bool webCalismaZamaniEksik();
// Web görünümü kullanılacaksa eklentinin üst pencere hazırlığını köke koyar: kök pencereye
// gösterilmeden girdiğinden pencere ilk web görünümünde yeniden kurulmaz (kilit ekranında yazılan
// PIN ve odak yitmez). Yoklamadan (masaustuWebHazirla) sonra çağrılır.
void webIcinUstPencereyiHazirla(QWidget* kok);

// Sürecin bütün görünümlerinin paylaştığı web ortamı. İlk isteyen kurulumu başlatır, aynı anda
// isteyenler aynı kurulumu bekler; kurulum başarısız olursa unutulur ve sonraki istek yeniden
// dener. Kurulum en çok 20 sn sürebilir.
QCoro::Task<std::shared_ptr<WebOrtami>> windowsWebOrtami(Bekle bekle = gercekBekle);

// Windows ortam değişkenlerinden kullanıcı verisi klasörü: LOCALAPPDATA, yoksa USERPROFILE
// altında "\Lorbek\WebView2"; ikisi de yoksa boş.
std::optional<QString> webView2VeriKlasoru(const QMap<QString, QString>& ortam);

// Görünüm kurulamadığında kullanıcıya gösterilecek ayrıntı: ne olduğu ve ne yapılacağı, Türkçe
// bir cümle. Hatanın teknik iletisi ekrana gelmez (görünüm onu günlüğe yazar).
QString kurulamamaAyrintisi(std::exception_ptr hata);

// Süreç genelindeki durumu (çalışma zamanı bayrağı, paylaşılan ortam) sıfırlar; testler için.
void masaustuWebSifirla();

}  // namespace lorbek
