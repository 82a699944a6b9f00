#pragma once
// Galeri çekimlerinin denetimleri: yerleşim (sıkışan, pencereden taşan denetim; kesik metin;
// yana kayan sayfa) ve karşıtlık (metin zemininde 4,5:1, büyük yazıda 3:1; seçili durumun
// komşusundan 3:1). Karşıtlıklar çizilmiş piksellerden ölçülür.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QAbstractButton;
class QWidget;

namespace lorbek::galeri {

struct Bulgu {
    QString tur;  // "yerleşim", "kesik metin", "metin karşıtlığı", "durum karşıtlığı"
    QString ayrinti;  // hangi denetim, ölçülen değer
};

// Metin eşikleri (WCAG 2.2): olağan yazıda 4,5:1; büyük yazıda (24 px, kalınsa 18,66 px ve
// üstü) 3:1. Durum ve denetim göstergelerinde 3:1.
constexpr double kMetinEsigi = 4.5;
constexpr double kBuyukMetinEsigi = 3.0;
constexpr double kDurumEsigi = 3.0;
// Seçili durum en az bu kadar pikselde (ör. 5x5'lik bir işaret) komşusundan ayrılmalı.
constexpr int kDurumEnAzPiksel = 24;

// Yer tutucu yazı, yazılmış metnin renginden en az bu kadar ayrılır (boş alan dolu görünmez).
constexpr double kYerTutucuFarki = 1.5;

// Yazının mürekkebi: zeminden ayrılan piksellerin en karşıt bu payı.
constexpr double kMurekkepPayi = 0.1;
// Zeminden bundan az ayrılan pikseller (ikinci zemin, kenar yumuşatmasının silik tonu) mürekkep
// sayılmaz; hiçbiri ayrılmıyorsa en karşıt renk ölçülür.
constexpr double kMurekkepEnAz = 1.5;

struct MetinOlcumu {
    QColor zemin;     // alanın en sık rengi
    QColor murekkep;  // yazının dolu pikseli (en karşıt onda birin en zayıfı)
    double oran = 1;
};

// Alandaki yazının zeminine karşıtlığı (`haric` ölçülmez: yazı imleci); alan boşsa boş.
std::optional<MetinOlcumu> metinKarsitligi(const QImage& resim, const QRect& alan,
                                           const QRect& haric = {});

// Aynı alanın iki çiziminde, aynı yerdeki pikseller arasında en az `esik` karşıtlıkla değişen
// piksel sayısı (seçili ve seçimsiz hâl).
int durumFarki(const QImage& once, const QImage& sonra, double esik = kDurumEsigi);

// Widget'ın pencerede görünen dikdörtgeni (kaydırma alanlarının kırptığı dışarıda); görünmüyorsa
// boş.
QRect gorunenAlan(QWidget* w, QWidget* pencere);

// Pencerenin etkin kısmı: en üstte bir katman (diyalog, alt sayfa, menü) varsa onun kartı (altı
// perdeyle karartılmıştır, denetlenmez), yoksa pencerenin kendisi.
QWidget* etkinKok(QWidget* pencere);

// Yerleşim denetimleri: sıkışan ya da pencerenin sağından taşan denetim, yana kayan sayfa,
// harf ortasından kesilen ya da satırı sığmayan metin, üstten ya da alttan kesilen harf (Ö'nün
// noktaları), pencerede yer varken kesilen diyalog ve alt sayfa içeriği, kaydırmadan görünmeyen
// asıl eylem ("birincilEylem" özelliği taşıyan denetim) ve tutar ("tutarGorunur" özelliği:
// toplam, kalan, para üstü; "tutarSutunu": tablonun tutar sütunu yana kaymış), asıl eylemi
// görünmeyen ya da pencereden taşan kaydırılmayan form çubuğu ("sabitCubuk"), satır sonunda
// ortasından bölünen rakam ("3." | "151,90 ₺"), görünmeyen odaktaki denetim, üst üste binen
// kardeş denetimler ve yazılar.
QList<Bulgu> yerlesimiDenetle(QWidget* pencere);

// Formun doğrulama iletileri ("iletiAlani" özelliği alanının nesne adıdır): ileti ve alanı
// kaydırmadan, ekranın kenarında kesilmeden görünür, ileti alanının hemen altında (ya da yanında),
// alan başına bir ileti; hata renginde gösterilen aynı ileti (canlı bölge ya da cümle) iki yerde
// gösterilmez. yerlesimiDenetle çağırır.
QList<Bulgu> alanIletileriniDenetle(QWidget* pencere);

// Kaydet düğmesi kaydırılmayan bir çubukta duran form: tutar alanı bir tutar tutuyorsa kullanıcının
// basmadan önce denetleyeceği rakam ("tutarGorunur") düğmeyle aynı kaydırılmayan yerde, görünür.
// yerlesimiDenetle çağırır.
QList<Bulgu> sabitDugmeRakamlariniDenetle(QWidget* pencere);

// Son eklenen, değişen ya da silinenin yerine geçen satır ("ilgiliSatir" özelliği taşıyan
// denetim, ör. satış sepetinin kartı) pencerede bütünüyle görünür: kaydırma alanının görünen
// yerinde, sabit toplamın altında ya da pencerenin dışında kalmadan. Listenin görünen yerinden
// uzun satır o yeri başından başlayarak doldurur (yerlesimiDenetle çağırır).
QList<Bulgu> ilgiliSatiriDenetle(QWidget* pencere);

// Ekranın yazılarında teknik ayrıntı yok: İngilizce hata sözcükleri ("disk I/O error", "database
// is locked"), bileşen ve hizmet adları ("Secret Service", "root") kullanıcıya gösterilmez; tırnak
// içindeki ad (kullanıcının arayacağı bir ürün adı) sayılmaz. yerlesimiDenetle çağırır.
QList<Bulgu> teknikMetniDenetle(QWidget* pencere);

// Satış ekranının iletisi ("sepetIletisi" özelliği taşıyan etiket) sepetin şimdiki hâlini söyler:
// bir satırın eklendiğini ya da miktarının değiştiğini söyleyen ileti son eklenen ya da değişen
// satırı ("ilgiliSatir" özelliği taşıyan kart, adı "satirAdi"nda) adlandırır. Canlı bölgenin
// iletisi "…" ile kısaltılmaz, satır kırar. yerlesimiDenetle çağırır.
QList<Bulgu> satisIletisiniDenetle(QWidget* pencere);

// Kaydırılmayan form çubuğunun rakamları ("sabitCubuk" içinde "tutarGorunur"): rakam bütündür
// (sağdan ya da satırından taşmaz) ve formun reddettiği tutarı (tutar alanı iletisini gösterirken
// yazılan tutar) kaydedilecek rakam olarak göstermez. yerlesimiDenetle çağırır.
QList<Bulgu> cubukRakamlariniDenetle(QWidget* pencere);

// Açık arama sonuçları ("sonucListesi" özelliği taşıyan kaydırma alanı; satırları "sonucSatiri"):
// iki ya da daha çok sonuç varsa en az ikisi kaydırmadan, bütünüyle görünür. yerlesimiDenetle
// çağırır.
QList<Bulgu> aramaSonuclariniDenetle(QWidget* pencere);

// Alçak pencerede çubukların payı: yüksekliği kAlcakPencereSiniri ya da daha az olan pencerede
// ekrana kalan yer ("ekranAlani" özelliği taşıyan görünen denetimlerin dikeyde kapladığı satırlar:
// kabuğun hedef ekranları ve açık asistan paneli, sakin kabuğunun sekmesi, masaüstü kabuğunun web
// paneli) pencerenin en az üçte ikisi; ekran dışındaki her şey (üst çubuklar, şerit, firma
// seçicisi, bantlar, alttaki gezinme) en çok üçte bir. yerlesimiDenetle çağırır.
constexpr int kAlcakPencereSiniri = 600;
QList<Bulgu> cubuklariDenetle(QWidget* pencere);

// Karşıtlık denetimleri: çizilmiş `resim` (pencerenin görüntüsü) üzerinde her görünen, etkin
// metinli denetimin yazısı (boş alanın yer tutucusu yalnız kendi yazısında, simgesi dışında;
// yazılmış metnin renginden de ayrılmalı); her işaretlenebilir düğmenin iki hâli (pencere
// yeniden çizilir).
QList<Bulgu> karsitligiDenetle(QWidget* pencere, const QImage& resim);

// Odak denetimi: odaktaki denetimin odak halkası görünür (odaklı ve odaksız hâli en az
// çevresinin yarısı kadar pikselde 3:1 ayrılır). Denetim bir an odağını bırakır. Pencere etkin
// değilse halka hiç çizilmez: bu da bulgudur.
QList<Bulgu> odagiDenetle(QWidget* pencere, const QImage& resim);

}  // namespace lorbek::galeri
