#include "guvenli_adres.h"

#include <QRegularExpression>

namespace lorbek {

namespace {

// QUrl ana makineyi olağan biçime çevirir: IPv4 dört ondalık parça ("127.1", "0x7f.0.0.1" da
// "127.0.0.1" olur), IPv6 küçük harfli kısa yazım, ad ve şema küçük harf.
bool yerelDongu(const QString& makine) {
    static const QRegularExpression ipv4(
        QStringLiteral("^(?:::ffff:)?127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return makine == QStringLiteral("localhost") || makine == QStringLiteral("::1") ||
           ipv4.match(makine).hasMatch();
}

}  // namespace

bool guvenliAdres(const QUrl& adres) {
    if (!adres.isValid() || adres.host().isEmpty()) return false;
    const QString sema = adres.scheme();
    if (sema == QStringLiteral("https")) return true;
    return sema == QStringLiteral("http") && yerelDongu(adres.host());
}

int varsayilanKapi(const QString& sema) {
    if (sema == QStringLiteral("https")) return 443;
    if (sema == QStringLiteral("http")) return 80;
    return -1;
}

}  // namespace lorbek
