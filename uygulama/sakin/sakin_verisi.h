#pragma once
// Sakin API'sinin yanıtlarından okunan kayıtlar. Okuyucular hiç hata vermez: kimlik alanı
// okunamayan kayıt düşer (listeden çıkar), diğer alanlar sabit varsayılanlarını alır; böylece
// tek bozuk kayıt bir ekranı düşürmez. Tutarlar hizmetin gönderdiği ondalık metin olarak kalır.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "json.h"

namespace lorbek {

// Tek anahtarın değerini okuyan yardımcılar; olmayan anahtar ile JSON null aynı sayılır.
namespace sakin_verisi {

// Nesnenin anahtarındaki değer; nesne değilse ya da anahtar yoksa null.
const SiraliJson& alan(const SiraliJson& nesne, const char* anahtar);
// En az bir karakterli metin; değilse boş.
std::optional<QString> metin(const SiraliJson& deger);
// ISO 8601 tarih ya da tarih-saat metni. Bölgesiz metin yerel saattir (yalnız tarih: yerel gece
// yarısı); "Z" ya da ofsetli metin UTC'ye çevrilir. Okunamayan metin ve başka türler boş.
std::optional<QDateTime> tarih(const SiraliJson& deger);
// ^-?[0-9]+(\.[0-9]+)?$ biçimli metin olduğu gibi; başka her şey "0.00".
QString tutar(const SiraliJson& deger);
// Kesirsiz JSON sayısı; değilse boş.
std::optional<qint64> tamsayi(const SiraliJson& deger);
// Yok: ""; metin: kendisi; başka değer: JSON metni (sayı rakamlarıyla).
QString metinBicimi(const SiraliJson& deger);
// Yalnız JSON true.
bool dogruMu(const SiraliJson& deger);
// Yalnız JSON false yanlış; yoksa doğru.
bool yanlisDegil(const SiraliJson& deger);

}  // namespace sakin_verisi

// Sakinin görebildiği site (firma).
struct SakinFirma {
    qint64 id = 0;
    QString slug;
    QString ad;
    bool hareketler = true;
    bool butce = false;
    bool gelirGider = false;
    bool profilDuzenleme = true;
    bool odeme = false;

    // Tamsayı "id" ve metin "slug" gerekir.
    static std::optional<SakinFirma> json(const SiraliJson& deger);
    // Liste olmayan değer boş liste; okunamayan kayıtlar atlanır.
    static QList<SakinFirma> liste(const SiraliJson& deger);
    // {"id", "slug", "name", "features": {...}}; geri okununca aynı kayıt.
    SiraliJson toJson() const;

    bool operator==(const SakinFirma&) const = default;
};

// Giriş yapmış sakin.
struct SakinKullanici {
    QString ad;
    QString eposta;

    // Metin "email" gerekir.
    static std::optional<SakinKullanici> json(const SiraliJson& deger);
    // {"name", "email"}
    SiraliJson toJson() const;

    bool operator==(const SakinKullanici&) const = default;
};

// Bir ödeme.
struct SakinOdeme {
    std::optional<QDateTime> tarih;
    QString tutar = QStringLiteral("0.00");

    // Metin "uuid" gerekir (saklanmaz).
    static std::optional<SakinOdeme> json(const SiraliJson& deger);
};

// Sakinin bir bölümü (dairesi).
struct SakinBolum {
    qint64 id = 0;
    QString etiket;
    bool eski = false;  // sakin artık bu bölümde değil
    QString acik = QStringLiteral("0.00");
    QString gecikmis = QStringLiteral("0.00");
    std::optional<QDateTime> sonrakiVade;
    std::optional<QString> sonrakiVadeTutari;
    std::optional<SakinOdeme> sonOdeme;

    // Tamsayı "id" gerekir.
    static std::optional<SakinBolum> json(const SiraliJson& deger);
    // Ekran okuyucu etiketi.
    QString okunus() const;
};

// Yaklaşan bir aidat.
struct SakinYaklasan {
    QString uuid;
    QString baslik;
    std::optional<QString> bolumEtiketi;
    std::optional<QDateTime> vade;
    QString acik = QStringLiteral("0.00");

    static std::optional<SakinYaklasan> json(const SiraliJson& deger);
    QString okunus() const;
};

// Sakinin hesabında bir hareket: borç ya da ödeme.
struct SakinHareket {
    bool borc = false;
    QString uuid;
    std::optional<QDateTime> tarih;
    QString baslik;
    std::optional<QString> bolumEtiketi;
    QString tutar = QStringLiteral("0.00");
    std::optional<QDateTime> vade;
    std::optional<QString> acik;
    std::optional<QString> durumEtiketi;
    std::optional<QString> makbuzNo;

    static std::optional<SakinHareket> json(const SiraliJson& deger);
    QString okunus() const;
};

// Hareketlerin bir sayfası.
struct SakinHareketSayfasi {
    QList<SakinHareket> kayitlar;
    qint64 sayfa = 1;
    bool dahaVar = false;

    static SakinHareketSayfasi json(const SiraliJson& deger);
};

// Bir kategorinin tutarı.
struct SakinKategoriTutari {
    QString kategori;
    QString tutar = QStringLiteral("0.00");

    static std::optional<SakinKategoriTutari> json(const SiraliJson& deger);
};

// Sitenin bir yıllık gelir ve gideri.
struct SakinSiteGelirGider {
    qint64 yil = 0;
    QString gelir = QStringLiteral("0.00");
    QString gider = QStringLiteral("0.00");
    QString fark = QStringLiteral("0.00");
    QList<SakinKategoriTutari> gelirKategorileri;
    QList<SakinKategoriTutari> giderKategorileri;

    // Tamsayı "yil" gerekir.
    static std::optional<SakinSiteGelirGider> json(const SiraliJson& deger);
};

// Bir sitenin sakine göre özeti.
struct SakinOzet {
    QString bakiye = QStringLiteral("0.00");
    QString gecikmis = QStringLiteral("0.00");
    qint64 okunmamisDuyuru = 0;
    QList<SakinBolum> bolumler;
    QList<SakinOdeme> sonOdemeler;
    QList<SakinYaklasan> yaklasanlar;
    std::optional<QString> toplamOdenen;
    std::optional<QList<SakinHareket>> sonHareketler;
    std::optional<SakinSiteGelirGider> siteGelirGider;

    static SakinOzet json(const SiraliJson& deger);
};

// Bir duyuru.
struct SakinDuyuru {
    QString uuid;
    QString baslik;
    std::optional<QDateTime> yayinlanma;  // yerel saat
    bool sabit = false;
    bool okundu = false;
    QString ozet;
    std::optional<QString> govde;

    static std::optional<SakinDuyuru> json(const SiraliJson& deger);
    QString okunus() const;
};

// Bir belge.
struct SakinBelge {
    QString baslik;
    std::optional<QString> tur;
    std::optional<QDateTime> tarih;

    // Metin "uuid" gerekir (saklanmaz).
    static std::optional<SakinBelge> json(const SiraliJson& deger);
};

// "05.03.2024"; tarih yoksa "—".
QString tarihEkran(const std::optional<QDateTime>& tarih);
// İki haneye yuvarlanmış tutar sıfırdan büyük / küçük mü. Okunamayan metin BicimHatasi.
bool tutarPozitif(const QString& tutar);
bool tutarNegatif(const QString& tutar);
// "1.234,50 lira"
QString tutarSesli(const QString& tutar);
// "... lira borç", "... lira fazla ödeme" ya da "Borç yok".
QString bakiyeSesli(const QString& tutar);

}  // namespace lorbek
