/*
 * Prepares the texts of an information receipt: a JSON record of each line's extra taxes, the
 * notice about its fiscal standing, and the tax identity, quantity and date texts. Quantities and
 * amounts arrive as strings; prices become Dec for display, and sifirMi parses an amount to test
 * it. yerelSaat turns ISO text into the local time that tarihSaatMetni expects.
 */
#include "belge/fis_belgesi.h"

#include <QStringList>

#include "hatalar.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"
#include "zaman.h"

namespace lorbek {

namespace {

// Boş metin verilmemiş vergi sayılır.
SiraliJson metinYaDaNull(const QString& m) {
    return m.isEmpty() ? SiraliJson() : SiraliJson(utf8(m));
}

}  // namespace

QString FisBelgesi::fisVerisi(const std::vector<SepetSatiri>& satirlar, const QString& yuvarlama) {
    SiraliJson satirJsonlari = SiraliJson::array();
    for (const SepetSatiri& s : satirlar) {
        const DigerVergiler& v = s.digerVergiler;
        SiraliJson j = SiraliJson::object();
        // A missing value is written as null rather than left out, so each line object carries the
        // same five keys.
        j["otv_mode"] = v.otvMode ? SiraliJson(utf8(otvModeAdi(*v.otvMode))) : SiraliJson();
        j["otv_rate"] = metinYaDaNull(v.otvRate);
        j["otv_unit_amount"] = metinYaDaNull(v.otvUnitAmount);
        j["oiv_rate"] = metinYaDaNull(v.oivRate);
        j["accommodation_rate"] = metinYaDaNull(v.accommodationRate);
        // Entries follow the basket order, so index i in "lines" belongs to satirlar[i].
        satirJsonlari.push_back(std::move(j));
    }
    SiraliJson veri = SiraliJson::object();
    veri["cash_rounding"] = utf8(yuvarlama);
    veri["lines"] = std::move(satirJsonlari);
    return jsonMetni(veri);
}

QString FisBelgesi::ibareKur(const QString& geciciNo, const std::optional<QString>& satisTuru) {
    QString not_;
    // An empty satisTuru equals neither text and gets the general notice in the last branch, as
    // does an unknown type.
    if (satisTuru == u"okc") {
        not_ = QStringLiteral("Bilgi fişidir, mali değeri yoktur. Mali belge ÖKC fişidir.");
    } else if (satisTuru == u"pending") {
        not_ = QStringLiteral("Bilgi fişidir, mali değeri yoktur. Bu belge fatura yerine geçmez.");
    } else {
        not_ = QStringLiteral("Bilgi fişidir, mali değeri yoktur.");
    }
    return QStringLiteral("Kesinti modunda düzenlendi. Geçici no: ") + geciciNo +
           QStringLiteral(". ") + not_;
}

QString FisBelgesi::tarihMetni() const {
    return tarihSaatMetni(tarih);
}

std::optional<QString> FisBelgesi::vergiMetni() const {
    QStringList parcalar;
    if (vergiDairesi) parcalar << *vergiDairesi;
    if (vergiNo) parcalar << QStringLiteral("VKN ") + *vergiNo;
    // With both parts the result reads "office / VKN number"; a single part stands without the
    // slash, and nullopt means there is nothing to print.
    if (parcalar.isEmpty()) return std::nullopt;
    return parcalar.join(QStringLiteral(" / "));
}

QString FisBelgesi::miktarMetni(const FisSatiri& satir) {
    // The replacement works on a copy, leaving the line's own quantity with its dot. Quantity
    // "1.5" with unit "kg" gives "  1,5 kg x " before the formatted price.
    QString m = QStringLiteral("  ") + QString(satir.miktar).replace(u'.', u',');
    if (!satir.birim.isEmpty()) m += u' ' + satir.birim;
    return m + QStringLiteral(" x ") + tutarGoster(Dec(satir.birimFiyat));
}

bool FisBelgesi::sifirMi(const QString& tutar) {
    // Compared as a number, so "0.00" counts as zero just like "0".
    return Dec(tutar).isZero();
}

FisBelgesi firmaliBelge(const FirmaBilgisi& firma) {
    FisBelgesi b;
    b.firmaAdi = firma.ad;
    b.unvan = firma.unvan;
    b.vergiNo = firma.vergiNo;
    b.vergiDairesi = firma.vergiDairesi;
    b.telefon = firma.telefon;
    return b;
}

QString tarihSaatMetni(const QDateTime& yerel) {
    const QDate g = yerel.date();
    const QTime s = yerel.time();
    const QLatin1Char sifir('0');
    // Padding keeps two digits: 5 March 2024, 9:07 becomes "05.03.2024 09:07". No time zone
    // conversion happens here.
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(g.day(), 2, 10, sifir)
        .arg(g.month(), 2, 10, sifir)
        .arg(g.year())
        .arg(s.hour(), 2, 10, sifir)
        .arg(s.minute(), 2, 10, sifir);
}

QDateTime yerelSaat(const QString& iso) {
    const std::optional<An> an = isoOku(iso);
    // Unreadable text throws, so the caller never receives an invalid date in its place.
    if (!an) throw BicimHatasi(QStringLiteral("Okunamayan zaman: ") + iso);
    return anDateTime(*an).toLocalTime();
}

}  // namespace lorbek
