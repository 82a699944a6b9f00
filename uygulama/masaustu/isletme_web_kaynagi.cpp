/*
 * Answers the desktop shell's questions about a paired business account by reading the shared
 * setup object on each call, so it has no state of its own to keep in step. The subscriber address
 * from the firm database feeds both the identity string and the panel's address area, while the
 * write service and the session manager decide readiness. Opening a page, embedded or in the
 * browser, takes one common path that differs by a flag. When the panel shows another firm, the
 * setup is asked to switch to it.
 */
#include "masaustu/isletme_web_kaynagi.h"

#include "ag/baglanti_izleyici.h"
#include "kesinti/kesinti_servisi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/web_paneli.h"
#include "veri/veritabani.h"

namespace lorbek {

IsletmeWebKaynagi::IsletmeWebKaynagi(std::shared_ptr<KesintiKurulumu> kurulum)
    : kurulum_(std::move(kurulum)) {}

std::optional<QString> IsletmeWebKaynagi::aboneAdresi() const {
    // No open firm database means no known address, so callers must cope with an empty result:
    // kimlik() puts an empty part in its place.
    const auto vt = kurulum_->firmaVeritabani();
    if (!vt) return std::nullopt;
    try {
        return vt->meta(QStringLiteral("abone_adresi"));
    } catch (const DurumHatasi&) {
        // Kapanmış veritabanı: adres bilinmiyor sayılır.
        return std::nullopt;
    }
}

QCoro::Task<WebAcmaSonucu> IsletmeWebKaynagi::ac(std::optional<QString> slug, QString yol,
                                                 UrlAcici acici) {
    KurulumWebAcmasi secenek;
    secenek.slug = std::move(slug);
    secenek.gomulu = true;
    return kurulumdanWebAc(kurulum_, std::move(acici), std::move(yol), std::move(secenek));
}

QCoro::Task<WebAcmaSonucu> IsletmeWebKaynagi::tarayicidaAc(std::optional<QString> slug, QString yol,
                                                           UrlAcici acici) {
    KurulumWebAcmasi secenek;
    secenek.slug = std::move(slug);
    secenek.gomulu = false;
    return kurulumdanWebAc(kurulum_, std::move(acici), std::move(yol), std::move(secenek));
}

bool IsletmeWebKaynagi::cevrimici() const {
    const auto& izleyici = kurulum_->izleyici();
    // A live connection alone is not enough: until the write service is set up the shell is told
    // it is offline and opens on the app screens.
    return kurulum_->kesintiServisi() && izleyici && izleyici->durum() == BaglantiDurumu::cevrimici;
}

QString IsletmeWebKaynagi::kimlik() const {
    QString kullanici = QStringLiteral("cihaz");
    if (kurulum_->paylasimli()) {
        // On a shared device user 7 gives a string ending in "|7", and after logout it ends in
        // "|null". The shell compares these strings and builds a new web view when they differ.
        const auto& oturum = kurulum_->oturumYoneticisi();
        kullanici = oturum && oturum->kullanici() ? QString::number(oturum->kullanici()->id)
                                                  : QStringLiteral("null");
    }
    return aboneAdresi().value_or(QString()) + u'|' + kullanici;
}

std::optional<WebAlani> IsletmeWebKaynagi::alan() const {
    return WebAlani::adresten(aboneAdresi(), QStringLiteral("app"));
}

qint64 IsletmeWebKaynagi::bekleyen() const {
    const auto& hizmet = kurulum_->kesintiServisi();
    return hizmet ? hizmet->bekleyen() : 0;
}

void IsletmeWebKaynagi::slugGoruldu(const QString& slug) {
    // Reporting the firm that is already active does nothing, and a report during a running switch
    // is dropped rather than queued.
    if (etkinSlug() == slug || kurulum_->surenDegisim()) return;
    for (const FirmaOzeti& f : kurulum_->firmalar()) {
        if (f.slug == slug) {
            // Kökün işi: başarısızsa raporlanır, panel başka firmayı göstermeyi sürdürür,
            // yerel ekranlar eski firmada kalır.
            kurulum_->gorevler().baslat("panelin gösterdiği şirkete geçiş",
                                        kurulum_->firmaDegistir(f.id));
            return;
        }
    }
}

std::optional<QString> IsletmeWebKaynagi::etkinSlug() const {
    return etkinFirmaSlug(*kurulum_);
}

bool IsletmeWebKaynagi::hazir() const {
    if (!kurulum_->kesintiServisi()) return false;
    if (!kurulum_->paylasimli()) return true;
    const auto& oturum = kurulum_->oturumYoneticisi();
    return oturum && oturum->kullanici().has_value();
}

QList<QPointer<Gozlenebilir>> IsletmeWebKaynagi::degisim() const {
    // The session manager and write service are listed only if they exist at this moment, so a
    // listener has to ask again after a change to catch one that was set up later.
    QList<QPointer<Gozlenebilir>> liste{kurulum_.get()};
    if (const auto& oturum = kurulum_->oturumYoneticisi()) liste.append(oturum.get());
    if (const auto& hizmet = kurulum_->kesintiServisi()) liste.append(hizmet.get());
    return liste;
}

}  // namespace lorbek
