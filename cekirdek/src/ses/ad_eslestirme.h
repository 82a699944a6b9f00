#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <variant>

#include "ses/ad_kaydi.h"
#include "ses/ad_listesi.h"

// Komut sözcüklerinin hangi kayıtları andığını bulan bulanık ad eşleme: hal ekleri, Türkçe
// işaretsiz yazım, uzun adların ilk sözcükleri ve küçük yazım hataları.
namespace lorbek {

// Tek kayıt: skor 0..1, kullanılan sözcük (1..4) ve son sözcükten ayrılan hal eki.
struct TekAd {
    AdKaydi kayit;
    double skor = 0;
    int sozcukSayisi = 0;
    std::optional<QString> ek;
    QString metin() const;  // "TekAd(ad, 0.970, 2)"
};

// Birbirine yakın skorlu 2..5 kayıt, en iyisi önce; ek en iyisinin ekidir.
struct CokluAd {
    QList<AdKaydi> kayitlar;
    int sozcukSayisi = 0;
    std::optional<QString> ek;
    QString metin() const;  // "CokluAd(a, b, 1)"
};

struct AdYok {
    QString metin() const { return QStringLiteral("AdYok"); }
};

using AdEslesmesi = std::variant<AdYok, TekAd, CokluAd>;

// Tanı metni (günlük ve test iletileri için).
QString adEslesmesiMetni(const AdEslesmesi& e);

// sozcukler() listesinde (küçük harf, kesmeler "'") bas konumundan başlayarak listedeki kayıtların
// adlarını arar. Uzun sözcük dizisi önce denenir; sonucu veren ilk uzunluk karar verir.
AdEslesmesi adEsle(const QStringList& sozcukler, qsizetype bas, const AdListesi& liste);

// Jaro-Winkler benzerliği (kod noktaları üzerinde), 0..1.
double jaroWinkler(QStringView a, QStringView b);

}  // namespace lorbek
