/*
 * Turns the engine's state changes into results for coroutines that asked for speech. konus stores
 * a shared record in simdiki_ and hands the text to the engine; the engine's signal later reaches
 * durumIsle, which completes that record. Operations that need the engine go through motor(),
 * which builds it on first use and throws when it is absent or in error.
 */
#include "qt_metin_okuma_kanali.h"

#include "altyapi/koruma.h"
#include "kanallar/kanal_hatalari.h"

namespace lorbek {

QtMetinOkumaKanali::QtMetinOkumaKanali(MotorKurucu kurucu) : kurucu_(std::move(kurucu)) {}

QtMetinOkumaKanali::~QtMetinOkumaKanali() {
    // Bekleyen söyleyiş yarıda kalmış sayılır; bekleyen görev takılı kalmaz.
    if (simdiki_) simdiki_->sonuc.tamamla(false);
}

// The factory runs once: motorDenendi_ is set before the call, so a null result isn't retried and
// later calls throw EklentiYokHatasi again. The error state is read on each call instead, so an
// engine that recovers becomes usable.
KonusmaMotoru& QtMetinOkumaKanali::motor() {
    if (!motorDenendi_) {
        motorDenendi_ = true;
        motor_ = kurucu_ ? kurucu_() : nullptr;
        if (motor_) {
            connect(motor_.get(), &KonusmaMotoru::durumDegisti, this,
                    &QtMetinOkumaKanali::durumDegisti);
        }
    }
    if (!motor_) throw EklentiYokHatasi(QString::fromLatin1(kAd));
    if (motor_->durum() == KonusmaMotoru::Durum::hata) {
        throw PlatformHatasi(QStringLiteral("metin_okuma"),
                             QStringLiteral("Konuşma motoru çalışmıyor: ") + motor_->hataMetni());
    }
    return *motor_;
}

std::optional<QLocale> QtMetinOkumaKanali::dilBul(const QList<QLocale>& diller,
                                                  const QString& etiket) {
    QString ad = etiket.trimmed();
    ad.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QLocale aranan(ad);
    // QLocale turns a name it can't parse into the C locale, so "xx-YY" ends here.
    if (ad.isEmpty() || aranan.language() == QLocale::C) return std::nullopt;
    const bool bolgeli = ad.contains(QLatin1Char('_'));
    for (const QLocale& d : diller) {
        // The territory counts only if the tag has one: "tr" matches tr_TR, but "en-GB" doesn't
        // match en_US.
        if (d.language() == aranan.language() &&
            (!bolgeli || d.territory() == aranan.territory())) {
            return d;
        }
    }
    return std::nullopt;
}

QCoro::Task<bool> QtMetinOkumaKanali::dilVarMi(QString dil) {
    co_return dilBul(motor().diller(), dil).has_value();
}

QCoro::Task<> QtMetinOkumaKanali::dilSec(QString dil) {
    KonusmaMotoru& m = motor();
    const auto bulunan = dilBul(m.diller(), dil);
    if (!bulunan) {
        throw PlatformHatasi(QStringLiteral("dil_yok"),
                             QStringLiteral("Konuşma dili kurulu değil: ") + dil);
    }
    m.dilSec(*bulunan);
    co_return;
}

QCoro::Task<> QtMetinOkumaKanali::tamamlanmayiBekle(bool bekle) {
    bekle_ = bekle;
    co_return;
}

QCoro::Task<bool> QtMetinOkumaKanali::konus(QString metin) {
    KonusmaMotoru& m = motor();
    if (simdiki_) simdiki_->sonuc.tamamla(false);
    if (metin.trimmed().isEmpty()) {
        // Motor boş metinde durum değiştirmez; söylenecek bir şey yok.
        simdiki_.reset();
        co_return true;
    }
    // The local pointer keeps the record alive even if a signal during soyle clears simdiki_.
    auto soyleyis = std::make_shared<Soyleyis>();
    simdiki_ = soyleyis;
    m.soyle(metin);
    if (m.durum() == KonusmaMotoru::Durum::hata) soyleyis->sonuc.tamamla(false);
    // Without waiting, true means only that the text was handed over; a failure already recorded
    // is still returned below.
    if (!bekle_ && !soyleyis->sonuc.tamamlandi()) co_return true;
    auto bekleyis = soyleyis->sonuc;
    co_return co_await bekleyis;
}

QCoro::Task<> QtMetinOkumaKanali::dur() {
    // Done before motor(), which may throw, so the waiter gets its false in that case too. With
    // simdiki_ cleared, a state signal caused by durdur finds nothing to complete.
    if (simdiki_) simdiki_->sonuc.tamamla(false);
    simdiki_.reset();
    motor().durdur();
    co_return;
}

void QtMetinOkumaKanali::iptalBildirimi(std::function<void()> dinleyici) {
    iptalDinleyicileri_.push_back(std::move(dinleyici));
}

void QtMetinOkumaKanali::durumDegisti(KonusmaMotoru::Durum durum) {
    koru("metin okuma durumu", [&] { durumIsle(durum); });
}

void QtMetinOkumaKanali::durumIsle(KonusmaMotoru::Durum durum) {
    // The copy outlives the reset of simdiki_ below. The reset comes before tamamla so that a
    // konus call made from the completion wouldn't have its new record wiped.
    const auto s = simdiki_;
    if (!s || s->sonuc.tamamlandi()) return;
    switch (durum) {
        case KonusmaMotoru::Durum::konusuyor:
            s->basladi = true;
            break;
        case KonusmaMotoru::Durum::hazir:
            // Başlamadan gelen "hazır", önceki söyleyişin kesilişidir.
            if (s->basladi) {
                simdiki_.reset();
                s->sonuc.tamamla(true);
            }
            break;
        case KonusmaMotoru::Durum::hata: {
            simdiki_.reset();
            s->sonuc.tamamla(false);
            // Looping over a copy lets a listener call iptalBildirimi, which may reallocate the
            // vector.
            const auto dinleyiciler = iptalDinleyicileri_;
            for (const auto& d : dinleyiciler) koru("metin okuma iptal dinleyicisi", d);
            break;
        }
    }
}

}  // namespace lorbek
