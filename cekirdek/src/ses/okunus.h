#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "hesap/dec.h"
#include "metin/tutar_metni.h"  // sayiOkunus, tutarOkunus

// Asistanın sesli söylediği cümleler: tutarlar sözle, miktarlar "buçuk" ve "yarım"la, günler
// "bugün", "dün" ya da "5 Mart" olarak, adlar doğru tamlayan ekiyle. Hepsi saf işlevlerdir.
namespace lorbek {

// Sesle girilen bir kaydın onaydan önce okunan özeti; giriş ekranları kurar.
struct OnayOzeti {
    QString baslik;                // "satış", "tahsilat", "ödeme", "... gideri", "yeni cari"
    std::optional<QString> onAd;   // başlıktan önce: seçilen cari
    std::optional<QString> sonAd;  // satırlardan sonra: seçilen hesap
    std::optional<Dec> tutar;
    QString gunYazisi = QStringLiteral("bugün");  // sesli kayıt yalnız bugün içindir
    QStringList satirlar;                         // satirOkunusu ile
    bool sesliOnayKapaliIsareti = false;

    // İşaret konmuşsa ya da tutar 10000.00'ı aşıyorsa onay yalnız düğmeyle verilir.
    bool sesliOnayKapali() const;
};

// Metnin ilk harfi Türkçe büyük harfle: "iki bin lira" → "İki bin lira" ("Iki" değil). Cümle
// başındaki sözle okunuşlar bununla büyütülür.
QString buyukBas(const QString& metin);
// Miktarın okunuşu: 1.5 → "bir buçuk", 0.5 → "yarım", 0.25 → "sıfır virgül yirmi beş".
QString miktarOkunus(const Dec& miktar);
// "bir buçuk kilo domates"; birim kodu (kg, g, lt, adet, paket, koli, m) söz olarak okunur.
QString satirOkunusu(const Dec& miktar, const QString& urunAdi,
                     const std::optional<QString>& birim = std::nullopt);
// "bugün", "dün", "yarın", "5 Mart" ya da başka yıldaysa "28 Aralık 2025".
QString gunOkunusu(const QDate& gun, const QDate& bugun);
QString kayitSayisiOkunusu(qint64 sayi, bool reddedilen);
QString vadeOkunusu(const QDate& ilk, const QDate& son, const QDate& bugun, qint64 sayi,
                    const std::optional<QString>& itibariyla, const std::optional<Dec>& toplam);
QString kasaOkunusu(const QString& hesapAdi, const std::optional<Dec>& bakiye,
                    const std::optional<QString>& itibariyla);
QString gunlukOzetOkunusu(const QDate& gun, const QDate& bugun, const Dec& cikan, const Dec& giren);
// Pozitif bakiye borç, negatif alacak okunur.
QString bakiyeOkunusu(const QString& cariAdi, const std::optional<Dec>& bakiye,
                      const std::optional<QString>& itibariyla);
// Ünlü uyumuyla tamlayan eki: "Kasa'nın", "Market'in", "Okul'un", "Ütü'nün".
QString tamlayan(const QString& ad);
// Onay sorusu; aynı özet için hep aynı metni verir.
QString onayOkunusu(const OnayOzeti& ozet);

}  // namespace lorbek
