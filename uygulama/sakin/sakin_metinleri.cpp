/*
 * Turns error codes and numbers into the Turkish sentences shown on screen, with no state and no
 * lookup beyond comparing strings.
 */
#include "sakin/sakin_metinleri.h"

namespace lorbek {

// Each known code returns at once and ignores mesaj; an empty code matches none of them, so it
// also ends at mesaj.
QString SakinMetinleri::kodHatasi(const QString& kod, const QString& mesaj) {
    if (kod == QStringLiteral("invalid_code"))
        return QStringLiteral("Kod hatalı ya da süresi dolmuş. Yeni kod isteyin.");
    if (kod == QStringLiteral("login_locked"))
        return QStringLiteral("Çok fazla yanlış deneme. Bir süre sonra yeniden deneyin.");
    if (kod == QStringLiteral("no_access"))
        return QStringLiteral(
            "Bu e-postayla açık bir sakin erişimi bulunamadı. Site yönetiminize başvurun.");
    if (kod == QStringLiteral("rate_limited"))
        return QStringLiteral("Çok sık denendi. Biraz bekleyip yeniden deneyin.");
    if (kod == QStringLiteral("restoring"))
        return QStringLiteral("Sunucu şu anda geri yükleniyor. Biraz sonra yeniden deneyin.");
    if (kod == QStringLiteral("validation")) return QStringLiteral("Bilgileri denetleyin.");
    return mesaj;
}

QString SakinMetinleri::siteGelirGiderBaslik(qint64 yil) {
    // QString::number adds no digit grouping, so 2025 stays "2025" in the title.
    return QStringLiteral("Site gelir-gider (") + QString::number(yil) + u')';
}

QString SakinMetinleri::dahaYuklendi(qint64 sayi) {
    // Larger counts are ungrouped too: 1500 gives "1500 hareket daha yüklendi."
    return QString::number(sayi) + QStringLiteral(" hareket daha yüklendi.");
}

}  // namespace lorbek
