/*
 * Turns a permission value into its fixed text, type name included; a value outside the
 * enumerators gives a null string.
 */
#include "sakin/bildirim_kanali.h"

namespace lorbek {

QString bildirimIzniMetni(BildirimIzni izin) {
    switch (izin) {
        case BildirimIzni::desteklenmiyor:
            return QStringLiteral("BildirimIzni.desteklenmiyor");
        case BildirimIzni::sorulmadi:
            return QStringLiteral("BildirimIzni.sorulmadi");
    }
    return QString();
}

}  // namespace lorbek
