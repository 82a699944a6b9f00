#pragma once
// Yazdırılabilir fiş belgesi: fişin gösterdiği her şey hazır metin olarak. ESC/POS ve PDF
// yazıcıları bunu çizer. İki biçimi vardır: satış biçimi (satırlar, toplamlar, KDV, ödemeler) ve
// anahtar-değer biçimi (etiketli satırlar ve tek tutar: aidat makbuzu, kasa devri).
//
// Satış fişi yazdırma anında saklanan olaydan yeniden kurulur. Satış kaydı, fişin sonradan aynı
// vergilerle kurulabilmesi için satışın o anki satır vergilerini ve nakit yuvarlama adımını giden
// satırının `fis` sütununa yazar.
//
// Bu klasör hem yazma servisinin hem yazdırmanın altındadır: değer türü ve saf işlevleri burada,
// veritabanından kuranlar (satistan, deneme, FirmaBilgisi::oku, saklananZarf) yazdirma/fis_kurucu.cpp'de.

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "hesap/pos_cart_math.h"
#include "json.h"

namespace lorbek {

class Veritabani;

// Fişin bir satırı; tutarlar saklama biçiminde ("1234.50").
struct FisSatiri {
    QString ad;
    QString miktar;  // saklandığı gibi, nokta ayraçlı
    QString birim;   // boş olabilir
    QString birimFiyat;
    QString net;  // satır iskontosundan sonra

    bool operator==(const FisSatiri&) const = default;
};

// Bir KDV satırı: oran etiketi ("%20") ve KDV tutarı.
struct FisKdv {
    QString oranEtiketi;
    QString tutar;

    bool operator==(const FisKdv&) const = default;
};

// Bir ödeme satırı: yöntem etiketi ("Nakit") ve tutar.
struct FisOdemesi {
    QString yontem;
    QString tutar;

    bool operator==(const FisOdemesi&) const = default;
};

// Şirket kaydının fişe giren kısmı (meta "company"); boş alanlar yok sayılır.
struct FirmaBilgisi {
    QString ad;
    std::optional<QString> unvan;
    std::optional<QString> vergiNo;
    std::optional<QString> vergiDairesi;
    std::optional<QString> adres;  // adres, ilçe ve il
    std::optional<QString> telefon;
    std::optional<QString> altBilgi;  // fatura altı yazısı

    // Okunamayan ya da nesne olmayan değer boş kayıt sayılır.
    static FirmaBilgisi oku(Veritabani& vt);
};

// Bir kez kurulur, sonra yalnız okunur. Tutarlar saklama biçimindedir; yazıcılar gösterim
// biçimine kendileri çevirir.
struct FisBelgesi {
    QString firmaAdi;  // yoksa ""
    std::optional<QString> unvan;
    std::optional<QString> vergiNo;
    std::optional<QString> vergiDairesi;
    std::optional<QString> adres;
    std::optional<QString> telefon;
    QString geciciNo;  // deneme fişinde "DENEME", kasa devrinde kısa numara
    std::optional<QString> kesinNo;
    QDateTime tarih;  // yerel saat
    std::optional<QString> cariAdi;
    std::vector<FisSatiri> satirlar;  // anahtar-değer biçiminde boş
    QString belgeIskontosu = QStringLiteral("0.00");
    QString yuvarlama = QStringLiteral("0.00");
    QString toplam = QStringLiteral("0.00");  // anahtar-değer biçiminde belgenin tutarı
    std::vector<FisKdv> kdvSatirlari;
    std::vector<FisOdemesi> odemeler;
    QString paraUstu = QStringLiteral("0.00");
    QString ibare;
    std::optional<QString> altBilgi;
    QString baslik;
    bool anahtarDegerli = false;
    std::vector<std::pair<QString, QString>> anahtarDegerSatirlari;
    std::optional<QString> tutarYazisi;  // yalnız anahtar-değer biçiminde

    // Saklanan satıştan bilgi fişi. Satış yoksa DurumHatasi "Satış bulunamadı."; okunamayan zarf
    // ya da hesap hatası olduğu gibi geçer.
    static FisBelgesi satistan(Veritabani& vt, const QString& clientUuid);
    // Yazıcı deneme fişi; şimdi yerel saattir.
    static FisBelgesi deneme(Veritabani& vt, const QDateTime& simdi);

    // {"cash_rounding": adım, "lines": [{"otv_mode", "otv_rate", "otv_unit_amount",
    // "oiv_rate", "accommodation_rate"}, ...]} boşluksuz; satırlar sepet sırasıyla.
    static QString fisVerisi(const std::vector<SepetSatiri>& satirlar, const QString& yuvarlama);

    // "Kesinti modunda düzenlendi. Geçici no: ..." ve satış türünün notu.
    static QString ibareKur(const QString& geciciNo, const std::optional<QString>& satisTuru);

    // gg.AA.yyyy SS:dd
    QString tarihMetni() const;

    // Vergi dairesi ve "VKN " + vergi no, olanlar " / " ile; ikisi de yoksa boş.
    std::optional<QString> vergiMetni() const;
    // Satırın miktar ve fiyat kısmı: "  2,5 Adet x 10,00".
    static QString miktarMetni(const FisSatiri& satir);
    // Bir para metni sıfır mı; okunamayan metin BicimHatasi.
    static bool sifirMi(const QString& tutar);
};

// Şirket bloğunun her belgede basılan alanları (ad, unvan, vergi no ve dairesi, telefon) dolu
// belge; adresi ve alt bilgiyi belgeyi kuran ekler.
FisBelgesi firmaliBelge(const FirmaBilgisi& firma);

// Yerel tarih ve saat: gün.ay.yıl saat:dakika; gün, ay, saat ve dakika iki haneli, yıl olduğu gibi.
QString tarihSaatMetni(const QDateTime& yerel);

// Saklanan bir ISO-8601 anı yerel saate çevirir; okunamazsa BicimHatasi.
QDateTime yerelSaat(const QString& iso);

// Giden kuyruğundaki bu türden olayın zarfı. Olay yoksa `bulunamadi` iletisiyle DurumHatasi;
// zarf ya da yükü nesne değilse BicimHatasi.
Json saklananZarf(Veritabani& vt, const QString& clientUuid, const char* tur,
                  const QString& bulunamadi);

}  // namespace lorbek
