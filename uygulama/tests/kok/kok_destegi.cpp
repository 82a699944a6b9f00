/*
 * Builds a LorbekUygulamasi around in-memory and fake parts and drives it for tests. ayar() ties
 * the app to the fixture's store, virtual clock and local service, and its builders record what
 * they receive. Accounts and the PIN are written first, then uygulamayiAc() creates the window and
 * waits for a first screen. Later steps act through d() and call sessiz() before checking results.
 * Helpers that go through d() or uyg need the app to exist already.
 */
#include "kok_destegi.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>

#include "gorev_bekle.h"
#include "kok/gercek_kurucular.h"
#include "kullanicilar/pin_deposu.h"

namespace lorbek::test {

KokOrtami::KokOrtami() {
    // Hesap 0 kök depoyu ve destek klasörünü kullanır.
    depo = kok;
}

KokOrtami::~KokOrtami() {
    // The order is deliberate: pending work is drained first, then kurulum moves to the fixture so
    // that it outlives the window. Without the guard, d() would dereference an empty uyg.
    if (uyg) {
        sessiz();
        kurulum = std::move(d().kurulum);
        d().kurulum.reset();
        uyg.reset();
    }
}

KokAyari KokOrtami::ayar() {
    KokAyari a(kok);
    a.destek = [this] { return klasor; };
    a.kurulum = ayarlar();
    a.saat = zaman->saat();
    a.zamanlayici = zaman->zamanlayici();
    a.pinTuru = 1;
    a.urlAc = [](QUrl) -> QCoro::Task<bool> { co_return false; };
    a.masaustuWeb = [this]() -> std::optional<WebGorunumuKurucu> {
        if (!web) return std::nullopt;
        return WebGorunumuKurucu([](const QString&, WebGorunumOlaylari, InAppWebGorunumu::Hazir,
                                    bool) -> QWidget* { return new QWidget; });
    };
    a.tema = tema;
    a.http = httpIstemcisiAc();
    a.merkez = QUrl(servis.adres(QStringLiteral("localhost")));
    // Gerçek kabuklar programın kurucularıyla (gercekKurucular); değilse kurucuların aldıkları
    // kaydedilir.
    const KokKurucular gercek = gercekKurucular();
    // gercekKabuk is read when the builder runs, not when ayar() is called. The real builder is
    // captured by value because gercek is a local variable.
    a.kurucular.kabuk = [this, kur = gercek.kabuk](KokKurucular::Kabuk k) -> QWidget* {
        if (gercekKabuk) return kur(std::move(k));
        sonKabuk = std::move(k);
        return new QLabel(QStringLiteral("kabuk"));
    };
    a.kurucular.masaustu = [this, kur = gercek.masaustu](KokKurucular::Masaustu m) -> QWidget* {
        if (gercekKabuk) return kur(std::move(m));
        sonMasaustu = std::move(m);
        return new QLabel(QStringLiteral("masaüstü"));
    };
    a.kurucular.girisSecimi = [this](KokKurucular::GirisSecimi g) -> QWidget* {
        sonSecim = std::move(g);
        return new QLabel(QStringLiteral("giriş seçimi"));
    };
    return a;
}

void KokOrtami::uygulamayiAc(bool pinBekle) {
    uyg = std::make_unique<LorbekUygulamasi>(ayar());
    uyg->resize(boy);
    uyg->show();
    // An error page also ends the wait, so a failed opening does not look like a hang. The result
    // of the wait is dropped; callers check ana() themselves.
    olunca([this, pinBekle] {
        const QString a = ana();
        return (!a.isEmpty() && (!pinBekle || a != QLatin1String("pin-yukleniyor"))) ||
               uyg->findChild<QWidget*>(QStringLiteral("acma-hatasi"));
    });
    if (pinBekle) sessiz();
}

void KokOrtami::sessiz() {
    // Events delivered at the end of one round can start new tasks, so waiting for quiet once
    // would not be enough.
    for (int tur = 0; tur < 3; ++tur) {
        auto s = baslat(d().gorevler().sessizlik());
        olunca([&] { return s->bitti; });
        // Ertelenen yeniden kurulum ve duyurular sonraki turlardadır.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void KokOrtami::hesaplarYaz(const QString& liste, qint64 etkin) {
    platform->veri.insert(QString::fromLatin1(HesapYoneticisi::kListeAnahtari), liste);
    platform->veri.insert(QString::fromLatin1(HesapYoneticisi::kEtkinAnahtari),
                          QString::number(etkin));
}

void KokOrtami::pinKur() {
    gorevBekle(PinDeposu(kok, zaman->saat(), 1).kur(QStringLiteral("1234")));
}

bool KokOrtami::pinKurulu() {
    return gorevBekle(PinDeposu(kok, zaman->saat(), 1).kurulu());
}

void KokOrtami::eslemeHazirla() {
    firmalar.setFirmalar({firma(7)});
    // Aynı kod ikinci eşlemede (yeniden eşleme) de geçerli olsun.
    temel.eslemeKoduEkle(kKokEslemeKodu, QStringLiteral("K9"));
}

std::optional<QString> KokOrtami::depoDegeri(const QString& ad) {
    return gorevBekle(d().kurulum->anahtarDeposu().oku(ad));
}

bool KokOrtami::kapiEtkin() const {
    return uyg->kapi() && uyg->kapi()->durum()->ayar().etkin;
}

}  // namespace lorbek::test
