#include "ag/merkez_adresi.h"

#include <optional>

#include "guvenli_adres.h"

#ifndef LORBEK_MERKEZ_ADRESI
#error "LORBEK_MERKEZ_ADRESI derleme ayarı tanımlı değil"
#endif

namespace lorbek {

namespace {

// Ortamdaki adres yalnız bu makineyi gösteriyorsa geçerlidir (gösterim ve elle deneme için yerel
// sahte hizmet): dağıtılan program ortam değişkeniyle başka bir makineye yönlendirilemez.
std::optional<QUrl> ortamdakiYerelMerkez() {
    const QString metin = qEnvironmentVariable("LORBEK_MERKEZ_ADRESI").trimmed();
    if (metin.isEmpty()) return std::nullopt;
    const QUrl u(metin, QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != u"http" && u.scheme() != u"https")) return std::nullopt;
    if (!u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment()) return std::nullopt;
    if (!u.path().isEmpty() && u.path() != u"/") return std::nullopt;
    QUrl duz = u;
    duz.setScheme(QStringLiteral("http"));  // düz http'nin güvenli sayıldığı makine: yerel döngü
    if (!guvenliAdres(duz)) return std::nullopt;
    QUrl sonuc = u;
    sonuc.setPath(QString());
    return sonuc;
}

}  // namespace

QUrl merkezAdresi() {
    if (auto yerel = ortamdakiYerelMerkez()) return *yerel;
    return QUrl(QStringLiteral(LORBEK_MERKEZ_ADRESI));
}

}  // namespace lorbek
