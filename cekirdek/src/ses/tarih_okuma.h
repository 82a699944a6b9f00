#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Komuttaki gün ve hafta sözlerinin okunması (dün, geçen hafta, 3 mart'ta, gelecek cuma).
// Günler yerel takvim günleridir; gün eklemek takvimle yapılır, haftalar pazartesi başlar.
// Bir günün "YYYY-AA-GG" metni zaman.h'deki gunMetni'dir.
namespace lorbek {

// Okunan bir gün ya da hafta: tek gün için bitis boştur; hafta için gun ilk, bitis son gündür.
struct TarihOkumasi {
    std::optional<QDate> bitis;
    QDate gun;
    int sozcukSayisi = 0;
    bool operator==(const TarihOkumasi&) const = default;
};

// sozcukler() listesinde konumdan başlayan tarih sözü, bugüne göre; okunamazsa boş.
std::optional<TarihOkumasi> tarihOku(const QStringList& sozcukler, qsizetype konum,
                                     const QDate& bugun);
// Sözcük bir tarihe benziyor mu (okunamasa da): gün ve ay adları, göreli sözler, 12.03.2026 gibi.
bool tarihIziMi(QStringView sozcuk);
// Sözcük kökle başlıyor ve kalanı (baştaki bir kesme atılmış) tarih eklerinden biri mi.
bool tarihKokuMu(QStringView sozcuk, QStringView kok);
// Baştaki tek bir kesme işareti atılmış metin.
QString kesmesizEk(QStringView metin);

}  // namespace lorbek
