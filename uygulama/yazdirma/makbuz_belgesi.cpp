/*
 * Builds the receipt for a stored dues collection. The amount, time, provisional number and
 * description come from the saved envelope and its payload, while the ids in the payload are
 * looked up in the local database to get names. An optional detail that is missing or blank drops
 * its line instead of failing the receipt.
 */
#include "yazdirma/makbuz_belgesi.h"

#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/okuma_degerleri.h"
#include "metin/tutar_metni.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

// Yükteki kimlik: sayı ya da metin; başka bir değer kimlik yok sayılır.
std::optional<Deger> kimlik(const Json& yuk, const char* anahtar) {
    const Json* d = okuma::alan(yuk, anahtar);
    if (!d) return std::nullopt;
    if (d->is_number()) return Deger(*okuma::tamsayi(*d, QString::fromLatin1(anahtar)));
    if (d->is_string()) return Deger(qmetin(d->get<std::string>()));
    return std::nullopt;
}

// Tek parametreli sorgunun ilk satırının ilk sütunu, kırpılmış; kimlik yoksa, satır yoksa ya da
// metin boşsa yok.
std::optional<QString> adBul(Baglanti& db, const char* sql, const std::optional<Deger>& id) {
    if (!id) return std::nullopt;
    const auto satir = db.ilkSatir(QString::fromLatin1(sql), {*id});
    if (!satir) return std::nullopt;
    // A null column is treated like an empty one, and a name of blanks only also counts as
    // missing.
    QString ad = (*satir)[0].metin().value_or(QString()).trimmed();
    if (ad.isEmpty()) return std::nullopt;
    return ad;
}

}  // namespace

MakbuzBelgesi MakbuzBelgesi::tahsilattan(Veritabani& vt, const QString& clientUuid) {
    const Json zarf =
        saklananZarf(vt, clientUuid, "aidat.collect", QStringLiteral("Tahsilat bulunamadı."));
    const Json& yuk = *okuma::nesne(zarf, "payload");
    Baglanti& db = vt.okuyucu();
    const FirmaBilgisi firma = FirmaBilgisi::oku(vt);

    FisBelgesi b = firmaliBelge(firma);
    b.adres = firma.adres;

    // The final number exists only once a result row with a non-blank value is there; until then
    // kesinNo stays unset and the receipt carries just the provisional number.
    if (const auto sonuc = db.ilkSatir(
            QStringLiteral("SELECT final_number FROM sonuc WHERE client_uuid = ?"), {clientUuid})) {
        const QString numara = (*sonuc)[0].metin().value_or(QString()).trimmed();
        if (!numara.isEmpty()) b.kesinNo = numara;
    }
    b.geciciNo = okuma::metinBicimi(zarf, "offline_number").value_or(QString());
    b.toplam = okuma::metinBicimi(yuk, "amount").value_or(QString());

    const auto hesapId = kimlik(yuk, "account_id");
    // The same lookup serves the name and the JSON column of the account, so a missing or blank
    // column yields no value in both cases.
    const auto hesapAdi = adBul(db, "SELECT ad FROM hesap WHERE id = ?", hesapId);
    const auto hesapVerisi =
        KesintiOkuma::json(adBul(db, "SELECT veri FROM hesap WHERE id = ?", hesapId));
    const QString hesapTuru =
        hesapVerisi ? okuma::metinIse(*hesapVerisi, "type").value_or(QString()) : QString();
    // Type first, then name: a "cash" account named "Kasa 1" prints as "Nakit — Kasa 1". Other
    // types show the name alone, and with neither part the account line is left out.
    QStringList hesap;
    if (hesapTuru == u"cash") hesap << QStringLiteral("Nakit");
    if (hesapTuru == u"bank") hesap << QStringLiteral("Banka");
    if (hesapAdi) hesap << *hesapAdi;

    b.tarih = yerelSaat(okuma::metinBicimi(zarf, "occurred_at").value_or(QString()));
    const auto odeyen = adBul(db, "SELECT ad FROM cari WHERE id = ?", kimlik(yuk, "contact_id"));
    b.cariAdi = odeyen;
    // Uses geciciNo, and the amount in words below uses toplam, so both fields must be filled
    // before this point.
    b.ibare = QStringLiteral("Kesinti modunda düzenlendi. Geçici no: ") + b.geciciNo +
              QStringLiteral(". Kesin makbuz numarası eşitlemeden sonra verilir.");
    b.tutarYazisi = tutarOkunus(Dec(b.toplam));

    // The order of these appends is the order of the lines in the document: unit, payer, account,
    // description.
    if (const auto bolum =
            adBul(db, "SELECT etiket FROM aidat_bolum WHERE id = ?", kimlik(yuk, "unit_id")))
        b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Bölüm"), *bolum);
    if (odeyen) b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Ödeyen"), *odeyen);
    if (!hesap.isEmpty())
        b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Hesap"),
                                             hesap.join(QStringLiteral(" — ")));
    const QString aciklama = okuma::metinBicimi(yuk, "description").value_or(QString()).trimmed();
    if (!aciklama.isEmpty())
        b.anahtarDegerSatirlari.emplace_back(QStringLiteral("Açıklama"), aciklama);

    b.baslik = QStringLiteral("AİDAT TAHSİLAT MAKBUZU");
    // Also decides the PDF title in fisPdf, which then starts with "Makbuz" instead of "Bilgi
    // fişi".
    b.anahtarDegerli = true;
    return MakbuzBelgesi(std::move(b));
}

}  // namespace lorbek
