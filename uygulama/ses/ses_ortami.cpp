/*
 * Provides a recognizer that hears nothing and reports the platform as unsupported, and derives
 * the assistant's state from one stored setting. A shared environment object keeps the recognizer
 * with its last reported status and tells its observers when one is stored. That status does not
 * change the outcome: the assistant is either off or in written mode.
 */
#include "ses/ses_ortami.h"

#include <QPointer>

#include "altyapi/koruma.h"
#include "altyapi/tekiller.h"

namespace lorbek {

QCoro::Task<TanimaDurumu> YaziliGiris::hazirla() {
    co_return TanimaDurumu::platformDesteklemiyor;
}

QCoro::AsyncGenerator<TanimaOlayi> YaziliGiris::dinle(std::chrono::milliseconds) {
    // The bare co_return makes this a coroutine whose stream ends without a single event.
    co_return;
}

QCoro::Task<> YaziliGiris::durdur() {
    co_return;
}

std::shared_ptr<KonusmaTanima> tanimaSec() {
    static const std::shared_ptr<KonusmaTanima> t = std::make_shared<YaziliGiris>();
    return t;
}

bool SesKapisi::ayarAcik(const MetaOku& metaOku) {
    if (!metaOku) return false;
    try {
        // Only the exact text "1" counts as on.
        return metaOku(QString::fromLatin1(kMetaAnahtari)) == QStringLiteral("1");
    } catch (const DurumHatasi&) {
        return false;  // hesap ya da veritabanı kapanmakta
    } catch (...) {
        korumaRaporu("ses ayarı", std::current_exception());
        return false;
    }
}

void SesKapisi::ayarYaz(const MetaYaz& metaYaz, bool acik) {
    metaYaz(QString::fromLatin1(kMetaAnahtari),
            acik ? std::optional<QString>(QStringLiteral("1")) : std::nullopt);
}

SesDurumu SesKapisi::durum(const MetaOku& metaOku, std::optional<TanimaDurumu>) {
    return ayarAcik(metaOku) ? SesDurumu::yazili : SesDurumu::kapali;
}

SesOrtami& SesOrtami::varsayilan() {
    return *UygulamaTekilleri::ortak().al<SesOrtami>(
        [] { return std::make_shared<SesOrtami>(tanimaSec()); });
}

SesOrtami::SesOrtami(std::shared_ptr<KonusmaTanima> tanima, QObject* ust)
    : Gozlenebilir(ust), tanima_(std::move(tanima)) {}

SesDurumu SesOrtami::durum(const MetaOku& metaOku) const {
    return SesKapisi::durum(metaOku, sonDurum_);
}

QCoro::Task<TanimaDurumu> SesOrtami::hazirla() {
    QPointer<SesOrtami> self(this);
    // The local copy keeps the recognizer alive if this object is destroyed during the wait.
    auto tanima = tanima_;
    auto hazirlik = tanima->hazirla();  // g++ 12: co_await'te geçici olmasın
    const TanimaDurumu d = co_await hazirlik;
    if (self) {
        self->sonDurum_ = d;
        self->bildir();
    }
    co_return d;
}

void SesOrtami::tanimaKapandi(TanimaDurumu durum) {
    // Unlike hazirla(), which notifies each time, this stays silent when the status is unchanged.
    if (sonDurum_ == durum) return;
    sonDurum_ = durum;
    bildir();
}

QCoro::Task<bool> sistemAyarlariniAc(std::function<QCoro::Task<bool>(QUrl)>) {
    co_return false;
}

}  // namespace lorbek
