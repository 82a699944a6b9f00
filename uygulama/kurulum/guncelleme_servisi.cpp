/*
 * Gives the platform's updater plugin its feed address and interval, then asks it for a background
 * check unless the last one was less than a day ago. baslat drives the steps in order through the
 * GuncellemeMotoru interface, whose real implementation passes them on to the plugin channel. The
 * time of the last check is kept in the key store, so the limit also holds across restarts.
 */
#include "kurulum/guncelleme_servisi.h"

#include "ag/merkez_adresi.h"
#include "altyapi/koruma.h"
#include "eklenti_kaydedici.h"
#include "kanallar/guncelleyici_kanali.h"
#include "zaman.h"

namespace lorbek {

namespace {

std::shared_ptr<GuncelleyiciKanali> kanal() {
    return EklentiKaydedici::ortak().kanal<GuncelleyiciKanali>();
}

}  // namespace

QCoro::Task<> GercekGuncellemeMotoru::adresVer(QString adres) {
    auto k = kanal();
    auto ayar = k->adresAyarla(std::move(adres));
    co_await ayar;
}

// The argument has no effect here: kAralik is sent whatever the caller passes.
QCoro::Task<> GercekGuncellemeMotoru::periyotVer(std::chrono::seconds) {
    auto k = kanal();
    auto ayar = k->aralikAyarla(GuncellemeServisi::kAralik);
    co_await ayar;
}

QCoro::Task<> GercekGuncellemeMotoru::arkaplandaDenetle() {
    auto k = kanal();
    auto denetim = k->arkaplandaDenetle();
    co_await denetim;
}

GuncellemeServisi::GuncellemeServisi(std::shared_ptr<GuncellemeMotoru> motor, AnahtarDeposu depo,
                                     Saat saat, QString platform)
    : motor_(std::move(motor)),
      depo_(std::move(depo)),
      saat_(std::move(saat)),
      platform_(std::move(platform)) {}

// Only the host of merkez is used; its scheme, port and path are dropped. For "windows" the path
// becomes /indir/appcast-windows.xml.
QString GuncellemeServisi::beslemeAdresi(const QUrl& merkez, const QString& platform) {
    QUrl u;
    u.setScheme(QStringLiteral("https"));
    u.setHost(merkez.host());
    u.setPath(QStringLiteral("/indir/appcast-") + platform + QStringLiteral(".xml"));
    return u.toString();
}

QCoro::Task<bool> GuncellemeServisi::baslat() const {
    // Nesne beklerken yok olabilir: kullanılanlar kopyalanır.
    const auto motor = motor_;
    const AnahtarDeposu depo = depo_;
    const Saat saat = saat_;
    const QString anahtar = QString::fromLatin1(kSonDenetimAnahtari);
    try {
        auto adres = motor->adresVer(beslemeAdresi(merkezAdresi(), platform_));
        co_await adres;
        auto periyot = motor->periyotVer(kAralik);
        co_await periyot;
        const An simdi = saat();
        auto okuma = depo.oku(anahtar);
        const std::optional<QString> saklanan = co_await okuma;
        // A missing or unreadable time counts as no earlier check, so the check goes ahead.
        const std::optional<An> son = saklanan ? isoOku(*saklanan) : std::nullopt;
        // After 23 hours the difference is 82800 seconds, below 86400, and the check is skipped;
        // at exactly 24 hours it runs. A stored time in the future fails the first comparison, so
        // a clock that was set back does not block checks.
        if (son && *son <= simdi && simdi - *son < kAralik) co_return false;
        // Zaman denetimden önce yazılır: başarısız denetim de bir gün içinde yinelenmez.
        auto yazma = depo.yaz(anahtar, isoMetni(simdi));
        co_await yazma;
        auto denetim = motor->arkaplandaDenetle();
        co_await denetim;
        co_return true;
    } catch (...) {
        // Kullanıcıya bir şey gösterilmez, uygulama sürer; hata tek satırla raporlanır.
        korumaRaporu("güncelleme denetimi", std::current_exception());
        co_return false;
    }
}

}  // namespace lorbek
