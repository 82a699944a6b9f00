/*
 * Turns one record summary into what the user reads and hears: short texts, and a card built from
 * them. The card and the spoken row label take the amount, number and date from the same helpers,
 * so both views of a record agree. The card is filled once, in its constructor, from its own copy
 * of the summary. It does no work itself: its buttons run the callbacks handed in, and the
 * record's state and fields decide which buttons exist.
 */
#include "ekranlar/defter/kayit_karti.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "arayuz/erisim.h"
#include "arayuz/saran_duzen.h"
#include "belge/fis_belgesi.h"
#include "ekranlar/defter/defter_tabani.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/durum_etiketi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "hatalar.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

// Tutar metninin okunuşu; okunamayan metin olduğu gibi.
QString kayitTutarOkunusu(const QString& tutar) {
    // Text that Dec refuses with Hata comes back unchanged, so a malformed amount is still shown
    // and the error does not escape into the code that builds the card or label.
    try {
        return tutarOkunus(Dec(tutar));
    } catch (const Hata&) {
        return tutar;
    }
}

QString kayitTutarGosterimi(const QString& tutar) {
    try {
        return tutarGoster(Dec(tutar)) + QStringLiteral(" ₺");
    } catch (const Hata&) {
        return tutar;
    }
}

// Text made only of spaces counts as missing. Callers go on to use the original, untrimmed value.
bool kayitDoluMu(const std::optional<QString>& m) {
    return m && !m->trimmed().isEmpty();
}

}  // namespace

namespace kayitlar_ekrani {

QString tarih(const QDateTime& yerel) {
    return tarihSaatMetni(yerel);
}

// The other overload prints the clock values it is given, so the conversion to local time has to
// happen here.
QString tarih(An an) {
    return tarih(anDateTime(an).toLocalTime());
}

std::optional<QString> numara(const KayitOzeti& ozet) {
    if (kayitDoluMu(ozet.kesinNumara)) return ozet.kesinNumara;
    if (kayitDoluMu(ozet.geciciNumara)) return ozet.geciciNumara;
    return std::nullopt;
}

// Missing parts are left out, not read as blanks. A record with no counterparty or amount but
// number 15 gives "<type>, Numara 15, <date>". In the rejected state the word "Reddedilen" and the
// reason follow the date, and an attachment refusal comes last.
QString kayitEtiketi(const KayitOzeti& ozet, KayitDurumu durum) {
    QStringList p;
    p << ozet.turAdi();
    if (kayitDoluMu(ozet.karsiTaraf)) p << *ozet.karsiTaraf;
    if (ozet.tutar) p << QStringLiteral("Tutar ") + kayitTutarOkunusu(*ozet.tutar);
    if (const auto n = numara(ozet)) p << QStringLiteral("Numara ") + *n;
    p << tarih(ozet.zaman);
    if (durum == KayitDurumu::ret) {
        p << QStringLiteral("Reddedilen");
        p << redMetni(ozet);
    }
    if (ozet.ekRedMesaji) p << Metinler::fisYuklenemedi(*ozet.ekRedMesaji);
    return p.join(QStringLiteral(", "));
}

}  // namespace kayitlar_ekrani

// The server's own message wins even when the code is "dependency"; the fixed sentences serve only
// when that message is missing or blank.
QString redMetni(const KayitOzeti& ozet) {
    if (kayitDoluMu(ozet.redMesaji)) return *ozet.redMesaji;
    if (ozet.redKodu == QStringLiteral("dependency")) {
        return QStringLiteral(
            "Bağlı olduğu kayıt işlenemediği için reddedildi. Web'deki Eşitleme kutusunda "
            "çözülür.");
    }
    return QStringLiteral("Sunucu bu kaydı reddetti. Web'deki Eşitleme kutusunda çözülür.");
}

KayitKarti::KayitKarti(KayitOzeti ozet, KayitDurumu durum, Eylem iptalEt, Eylem webdeAc,
                       Eylem yenidenYazdir, QWidget* ust)
    : QFrame(ust),
      ozet_(std::move(ozet)),
      durum_(durum),
      iptalEt_(std::move(iptalEt)),
      webdeAc_(std::move(webdeAc)),
      yenidenYazdir_(std::move(yenidenYazdir)) {
    setProperty("kart", true);
    // The constructor argument has been moved from by now, so the body must read ozet_, not ozet.
    setObjectName(QStringLiteral("kayit-karti-") + ozet_.clientUuid);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(4);

    auto* ustSatir = new QWidget(this);
    auto* saran = new SaranDuzen(8, SaranDuzen::Hiza::bas, ustSatir);
    saran->setContentsMargins(0, 0, 0, 0);
    auto* tur = new QLabel(ozet_.turAdi(), ustSatir);
    baslikYap(tur, 3);
    saran->addWidget(tur);
    saran->addWidget(DurumEtiketi::kayit(durum_, ustSatir));
    l->addWidget(ustSatir);

    if (ozet_.tutar) {
        auto* t = defterEtiketi(kayitTutarGosterimi(*ozet_.tutar), this);
        t->setAccessibleName(QStringLiteral("Tutar ") + kayitTutarOkunusu(*ozet_.tutar));
        l->addWidget(t);
    }
    if (kayitDoluMu(ozet_.karsiTaraf)) l->addWidget(defterEtiketi(*ozet_.karsiTaraf, this));
    // Kept for the whole constructor: the reprint and cancel buttons below add it to their spoken
    // names, which tells apart cards whose buttons carry the same text.
    const auto no = kayitlar_ekrani::numara(ozet_);
    if (no) l->addWidget(defterEtiketi(QStringLiteral("Numara: ") + *no, this));
    l->addWidget(defterEtiketi(kayitlar_ekrani::tarih(ozet_.zaman), this, {"kucuk"}));
    if (ozet_.ekRedMesaji) {
        auto* e = defterEtiketi(Metinler::fisYuklenemedi(*ozet_.ekRedMesaji), this, {"hata"});
        e->setObjectName(QStringLiteral("ek-ret-") + ozet_.clientUuid);
        l->addWidget(e);
    }

    auto dugmeEkle = [&](EtiketliDugme* d) {
        l->addSpacing(4);
        l->addWidget(d, 0, Qt::AlignLeft);
    };
    // The callback for the web is used only here; for the other states it is stored but gets no
    // button.
    if (durum_ == KayitDurumu::ret) {
        auto* r = defterEtiketi(redMetni(), this, {"hata"});
        r->setObjectName(QStringLiteral("red-") + ozet_.clientUuid);
        l->addWidget(r);
        auto* w = new EtiketliDugme(QStringLiteral("Web'de çöz"), webdeAc_, false, this);
        w->setObjectName(QStringLiteral("kayit-web-") + ozet_.clientUuid);
        dugmeEkle(w);
    }
    // An empty std::function tests false, so a caller leaves the button out by passing an empty
    // callback.
    if (yenidenYazdir_) {
        const QString metin = ozet_.tur == QStringLiteral("aidat.collect")
                                  ? QStringLiteral("Makbuzu yeniden yazdır")
                                  : QStringLiteral("Fişi yeniden yazdır");
        auto* y = new EtiketliDugme(metin, yenidenYazdir_, false, this);
        y->setObjectName(QStringLiteral("kayit-yazdir-") + ozet_.clientUuid);
        y->setAccessibleName(no ? metin + QStringLiteral(", ") + *no : metin);
        dugmeEkle(y);
    }
    if (ozet_.iptalEdilebilir) {
        auto* i = new EtiketliDugme(QStringLiteral("İptal et"), iptalEt_, false, this);
        i->setObjectName(QStringLiteral("kayit-iptal-") + ozet_.clientUuid);
        i->setAccessibleName(QStringLiteral("İptal et, ") + ozet_.turAdi() +
                             (no ? QStringLiteral(" ") + *no : QString()));
        dugmeEkle(i);
    }
}

}  // namespace lorbek
