/*
 * Builds the printable slip for a cash handover from its stored event. devirden() loads the event
 * through saklananZarf(), reads the shift data from the payload, looks up the account name in the
 * database and fills a FisBelgesi, which the object then owns. The amounts are read as text and
 * turned into Dec for the difference and for display. fisDuzeni() lays the document out through
 * its key-value branch.
 */
#include "yazdirma/devir_belgesi.h"

#include "hesap/dec.h"
#include "kesinti/okuma_degerleri.h"
#include "metin/turkce.h"
#include "metin/tutar_metni.h"
#include "veri/veritabani.h"

namespace lorbek {

DevirBelgesi DevirBelgesi::devirden(Veritabani& vt, const QString& clientUuid,
                                    const std::optional<QString>& devreden) {
    const Json zarf =
        saklananZarf(vt, clientUuid, "shift.handover", QStringLiteral("Kasa devri bulunamadı."));
    // saklananZarf() throws when the payload is missing, so this dereference needs no check.
    const Json& yuk = *okuma::nesne(zarf, "payload");
    const FirmaBilgisi firma = FirmaBilgisi::oku(vt);

    std::optional<Satir> hesap;
    // Only a numeric id is looked up; with no id, or no matching row, the slip has no account
    // line.
    if (const Json* id = okuma::alan(yuk, "account_id"); id && id->is_number()) {
        hesap = vt.okuyucu().ilkSatir(QStringLiteral("SELECT ad FROM hesap WHERE id = ?"),
                                 {*okuma::tamsayi(*id, QStringLiteral("account_id"))});
    }
    const QString beklenen = okuma::metinBicimi(yuk, "expected").value_or(QString());
    const QString sayilan = okuma::metinBicimi(yuk, "counted").value_or(QString());
    // Counted minus expected, so a shortage is negative: 950.00 counted against 1000.00 expected
    // gives -50.00.
    const QString fark = Dec::money(Dec(sayilan).minus(Dec(beklenen)));

    // Kasa devrinde adres basılmaz.
    FisBelgesi b = firmaliBelge(firma);
    b.geciciNo = kisaNo(clientUuid);
    // Fişin tarihi vardiyanın bitişidir, olayın kaydedildiği an değil.
    b.tarih = yerelSaat(okuma::metinBicimi(yuk, "ended_at").value_or(QString()));
    b.toplam = sayilan;
    b.tutarYazisi = tutarOkunus(Dec(sayilan));

    const QString tl = QStringLiteral(" TL");
    const QString ad = devreden.value_or(QString()).trimmed();
    if (!ad.isEmpty()) b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Devreden"), ad);
    if (hesap)
        b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Hesap"),
                                             (*hesap)[0].metin().value_or(QString()));
    b.anahtarDegerSatirlari.emplace_back(
        QStringLiteral("Oturum başı"),
        tarihSaatMetni(yerelSaat(okuma::metinBicimi(yuk, "started_at").value_or(QString()))));
    b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Beklenen"),
                                         tutarGoster(Dec(beklenen)) + tl);
    b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Sayılan"), tutarGoster(Dec(sayilan)) + tl);
    b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Fark"), tutarGoster(Dec(fark)) + tl);
    const QString not_ = okuma::metinBicimi(yuk, "note").value_or(QString()).trimmed();
    if (!not_.isEmpty()) b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Not"), not_);

    b.ibare = QStringLiteral("Kasa devri fişidir; deftere yazılmaz.");
    b.baslik = QStringLiteral("KASA DEVRİ");
    // Selects the layout branch that prints anahtarDegerSatirlari; the sale branch does not read
    // them.
    b.anahtarDegerli = true;
    return DevirBelgesi(std::move(b));
}

QString DevirBelgesi::kisaNo(const QString& clientUuid) {
    // Works on a copy because remove() edits in place. Dashes go first, so 3f2a9c1e-77b0 gives
    // D-3F2A9C1E.
    return QStringLiteral("D-") + turkceBuyuk(QString(clientUuid).remove(u'-').left(8));
}

}  // namespace lorbek
