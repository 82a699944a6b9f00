/*
 * Turns the service's JSON answers into plain records and builds the sentences a screen reader
 * speaks for them. A record's json function fetches keys with alan and hands the values to the
 * typed readers in sakin_verisi, which deal with a missing key or a wrong type themselves.
 * kayitListesi applies such a function to an array and keeps what could be read. The okunus
 * methods join the stored fields with commas through tarihEkran, tutarSesli and bakiyeSesli.
 * Amounts stay text until one of these helpers builds a Dec, so tutar has to check their format
 * while reading.
 */
#include "sakin/sakin_verisi.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <limits>

#include "hesap/dec.h"
#include "json_alanlari.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace sakin_verisi {

// Returns a reference, either into nesne or to the shared static null, so nesne must outlive the
// result. Because a null is itself accepted as nesne, calls can be nested without checking the
// levels in between.
const SiraliJson& alan(const SiraliJson& nesne, const char* anahtar) {
    static const SiraliJson yok;
    if (!nesne.is_object()) return yok;
    const auto it = nesne.find(anahtar);
    return it == nesne.end() ? yok : *it;
}

std::optional<QString> metin(const SiraliJson& deger) {
    return doluMetin(deger);
}

std::optional<QDateTime> tarih(const SiraliJson& deger) {
    if (!deger.is_string()) return std::nullopt;
    // Yıl 4-6 hane (işaretli olabilir), ayraçlar isteğe bağlı, saat "T" ya da boşlukla; kesir
    // "." ya da ","; bölge "Z" ya da ±SS[:DD].
    static const QRegularExpression bicim(
        QStringLiteral("^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
                       "(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                       "( ?[zZ]| ?([-+])([0-9]{2})(?::?([0-9]{2}))?)?)?\\z"));
    // The year group is greedy but backtracks: "20240305" first tries 202403 as the year, finds
    // too few digits left, and settles on 2024, 03, 05.
    const auto e = bicim.match(qmetin(deger.get<std::string>()));
    if (!e.hasMatch()) return std::nullopt;
    // Groups that did not take part in the match are empty and count as 0, so a bare date gets the
    // time 00:00:00.
    auto sayi = [&e](int grup) {
        return e.captured(grup).isEmpty() ? 0 : e.captured(grup).toInt();
    };
    const QDate gun(sayi(1), sayi(2), sayi(3));
    int ms = 0;
    // Padding before cutting scales the fraction to milliseconds: "5" becomes "500" and gives 500,
    // "12" gives 120, "1234567" is cut to 123.
    if (const QString kesir = e.captured(7); !kesir.isEmpty())
        ms = (kesir + QStringLiteral("00")).left(3).toInt();
    const QTime saat(sayi(4), sayi(5), sayi(6), ms);
    // The pattern checks only digit counts, so values such as month 13 or hour 25 are turned away
    // here.
    if (!gun.isValid() || !saat.isValid()) return std::nullopt;
    if (e.captured(8).isEmpty()) return QDateTime(gun, saat, Qt::LocalTime);
    int ofset = 0;
    if (!e.captured(9).isEmpty()) {
        // The offset is counted in minutes, then turned into seconds for QTimeZone. "+03:30" gives
        // 210 minutes and 12600 seconds, while "Z" leaves group 9 empty and the offset at 0. The
        // sign is applied to hours and minutes together.
        const int dakika = sayi(10) * 60 + sayi(11);
        ofset = (e.captured(9) == QStringLiteral("-") ? -dakika : dakika) * 60;
    }
    const QDateTime dt(gun, saat, QTimeZone(ofset));
    // An offset beyond what QTimeZone supports passes the pattern but makes the date-time invalid,
    // so the text counts as unreadable.
    if (!dt.isValid()) return std::nullopt;
    return dt.toUTC();
}

QString tutar(const SiraliJson& deger) {
    // Ends in \z because $ would also match before a trailing newline and let it into the stored
    // amount.
    static const QRegularExpression bicim(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?\\z"));
    if (deger.is_string()) {
        QString m = qmetin(deger.get<std::string>());
        // The text is returned without rounding or padding: "12.5" stays "12.5". A JSON number,
        // "1,50" or "+5" falls through to "0.00".
        if (bicim.match(m).hasMatch()) return m;
    }
    return QStringLiteral("0.00");
}

std::optional<qint64> tamsayi(const SiraliJson& deger) {
    return tamsayiOku(deger);
}

QString metinBicimi(const SiraliJson& deger) {
    return lorbek::metinBicimi(deger).value_or(QString());
}

bool dogruMu(const SiraliJson& deger) {
    return deger.is_boolean() && deger.get<bool>();
}

bool yanlisDegil(const SiraliJson& deger) {
    return !(deger.is_boolean() && !deger.get<bool>());
}

}  // namespace sakin_verisi

namespace sv = sakin_verisi;

namespace {

// T needs a static json function that returns an optional. The order of the array is kept. A value
// that is not an array and an empty array give the same result, so a caller that must tell them
// apart checks is_array first.
template <class T>
QList<T> kayitListesi(const SiraliJson& deger) {
    QList<T> liste;
    if (!deger.is_array()) return liste;
    for (const auto& e : deger)
        if (auto k = T::json(e)) liste.append(std::move(*k));
    return liste;
}

QString birlestir(const QStringList& parcalar) {
    return parcalar.join(QStringLiteral(", "));
}

}  // namespace

std::optional<SakinFirma> SakinFirma::json(const SiraliJson& deger) {
    const auto id = sv::tamsayi(sv::alan(deger, "id"));
    const SiraliJson& slug = sv::alan(deger, "slug");
    if (!id || !slug.is_string()) return std::nullopt;
    SakinFirma f;
    f.id = *id;
    f.slug = qmetin(slug.get<std::string>());
    const SiraliJson& ad = sv::alan(deger, "name");
    // Only a missing or null name falls back to the slug; an empty string is kept as the name.
    f.ad = ad.is_null() ? f.slug : sv::metinBicimi(ad);
    const SiraliJson& ozellik = sv::alan(deger, "features");
    // The two readers set the default for a missing flag. Without "features" every lookup yields
    // null, so hareketler and profilDuzenleme become true and the other three false, matching the
    // member initialisers.
    f.hareketler = sv::yanlisDegil(sv::alan(ozellik, "movements"));
    f.butce = sv::dogruMu(sv::alan(ozellik, "budget"));
    f.gelirGider = sv::dogruMu(sv::alan(ozellik, "income_expense"));
    f.profilDuzenleme = sv::yanlisDegil(sv::alan(ozellik, "profile_edit"));
    f.odeme = sv::dogruMu(sv::alan(ozellik, "payment"));
    return f;
}

QList<SakinFirma> SakinFirma::liste(const SiraliJson& deger) {
    return kayitListesi<SakinFirma>(deger);
}

SiraliJson SakinFirma::toJson() const {
    SiraliJson j = SiraliJson::object();
    j["id"] = id;
    j["slug"] = utf8(slug);
    j["name"] = utf8(ad);
    SiraliJson o = SiraliJson::object();
    // All five flags are written even when false: a missing "movements" or "profile_edit" would be
    // read back as true.
    o["movements"] = hareketler;
    o["budget"] = butce;
    o["income_expense"] = gelirGider;
    o["profile_edit"] = profilDuzenleme;
    o["payment"] = odeme;
    j["features"] = std::move(o);
    return j;
}

std::optional<SakinKullanici> SakinKullanici::json(const SiraliJson& deger) {
    const SiraliJson& eposta = sv::alan(deger, "email");
    if (!eposta.is_string()) return std::nullopt;
    return SakinKullanici{sv::metinBicimi(sv::alan(deger, "name")),
                          qmetin(eposta.get<std::string>())};
}

SiraliJson SakinKullanici::toJson() const {
    SiraliJson j = SiraliJson::object();
    j["name"] = utf8(ad);
    j["email"] = utf8(eposta);
    return j;
}

std::optional<SakinOdeme> SakinOdeme::json(const SiraliJson& deger) {
    if (!sv::alan(deger, "uuid").is_string()) return std::nullopt;
    return SakinOdeme{sv::tarih(sv::alan(deger, "date")), sv::tutar(sv::alan(deger, "amount"))};
}

std::optional<SakinBolum> SakinBolum::json(const SiraliJson& deger) {
    const auto id = sv::tamsayi(sv::alan(deger, "id"));
    if (!id) return std::nullopt;
    SakinBolum b;
    b.id = *id;
    b.etiket = sv::metinBicimi(sv::alan(deger, "label"));
    b.eski = sv::dogruMu(sv::alan(deger, "former"));
    b.acik = sv::tutar(sv::alan(deger, "open"));
    b.gecikmis = sv::tutar(sv::alan(deger, "overdue"));
    // Both fields stay empty without a next_due object. With one, the amount is always set, "0.00"
    // at worst, but the date can still be empty if its text is unreadable.
    if (const SiraliJson& vade = sv::alan(deger, "next_due"); vade.is_object()) {
        b.sonrakiVade = sv::tarih(sv::alan(vade, "date"));
        b.sonrakiVadeTutari = sv::tutar(sv::alan(vade, "amount"));
    }
    // Needs no check for a missing payment: alan passes null on, SakinOdeme::json finds no uuid
    // and returns empty.
    b.sonOdeme = SakinOdeme::json(sv::alan(deger, "last_payment"));
    return b;
}

QString SakinBolum::okunus() const {
    QStringList p;
    p << (eski ? etiket + QStringLiteral(" (eski bölüm)") : etiket);
    p << bakiyeSesli(acik);
    // Tested on the rounded value, so an overdue amount of "0.004" is not spoken.
    if (tutarPozitif(gecikmis)) p << tutarSesli(gecikmis) + QStringLiteral(" vadesi geçmiş");
    // Both are tested because an unreadable due date leaves an amount without a date.
    if (sonrakiVade && sonrakiVadeTutari) {
        p << QStringLiteral("sonraki vade ") + tarihEkran(sonrakiVade) + QStringLiteral(", ") +
                 tutarSesli(*sonrakiVadeTutari);
    }
    if (sonOdeme) {
        p << QStringLiteral("son ödeme ") + tarihEkran(sonOdeme->tarih) + QStringLiteral(", ") +
                 tutarSesli(sonOdeme->tutar);
    }
    return birlestir(p);
}

std::optional<SakinYaklasan> SakinYaklasan::json(const SiraliJson& deger) {
    const SiraliJson& uuid = sv::alan(deger, "uuid");
    if (!uuid.is_string()) return std::nullopt;
    // Aggregate initialisation: the values must follow the order in which the struct declares its
    // members.
    return SakinYaklasan{qmetin(uuid.get<std::string>()), sv::metinBicimi(sv::alan(deger, "title")),
                         sv::metin(sv::alan(deger, "unit_label")),
                         sv::tarih(sv::alan(deger, "due_on")), sv::tutar(sv::alan(deger, "open"))};
}

QString SakinYaklasan::okunus() const {
    QStringList p{baslik};
    if (bolumEtiketi) p << *bolumEtiketi;
    p << QStringLiteral("vade ") + tarihEkran(vade);
    p << tutarSesli(acik);
    return birlestir(p);
}

std::optional<SakinHareket> SakinHareket::json(const SiraliJson& deger) {
    const SiraliJson& uuid = sv::alan(deger, "uuid");
    if (!uuid.is_string()) return std::nullopt;
    SakinHareket h;
    const SiraliJson& tur = sv::alan(deger, "type");
    // Any type other than "charge", including a missing one, makes the record a payment, and
    // okunus then takes the payment branch.
    h.borc = tur.is_string() && tur.get<std::string>() == "charge";
    h.uuid = qmetin(uuid.get<std::string>());
    h.tarih = sv::tarih(sv::alan(deger, "date"));
    h.baslik = sv::metinBicimi(sv::alan(deger, "title"));
    h.bolumEtiketi = sv::metin(sv::alan(deger, "unit_label"));
    h.tutar = sv::tutar(sv::alan(deger, "amount"));
    h.vade = sv::tarih(sv::alan(deger, "due_on"));
    // Stays empty when the service sends no text, which keeps "not given" apart from an open
    // amount of "0.00".
    if (const SiraliJson& acik = sv::alan(deger, "open"); acik.is_string())
        h.acik = sv::tutar(acik);
    h.durumEtiketi = sv::metin(sv::alan(deger, "status_label"));
    h.makbuzNo = sv::metin(sv::alan(deger, "receipt_number"));
    return h;
}

QString SakinHareket::okunus() const {
    QStringList p;
    // Payments are read with a fixed word instead of their title, and their unit label is left
    // out.
    if (!borc) {
        p << QStringLiteral("Ödeme") << tarihEkran(tarih) << tutarSesli(tutar);
        if (makbuzNo) p << QStringLiteral("makbuz ") + *makbuzNo;
        return birlestir(p);
    }
    p << QStringLiteral("Borç: ") + baslik;
    if (bolumEtiketi) p << *bolumEtiketi;
    p << tarihEkran(tarih) << tutarSesli(tutar);
    if (vade) p << QStringLiteral("vade ") + tarihEkran(vade);
    // A status label from the service wins over the state derived from acik. Without a label, an
    // open amount of "50.00" is read as unpaid, while a zero or absent one is read as "ödendi".
    if (durumEtiketi) {
        p << *durumEtiketi;
    } else if (acik && tutarPozitif(*acik)) {
        p << tutarSesli(*acik) + QStringLiteral(" ödenmedi");
    } else {
        p << QStringLiteral("ödendi");
    }
    return birlestir(p);
}

// Always returns a page: a malformed answer becomes page 1 with no records and dahaVar false.
SakinHareketSayfasi SakinHareketSayfasi::json(const SiraliJson& deger) {
    SakinHareketSayfasi s;
    s.kayitlar = kayitListesi<SakinHareket>(sv::alan(deger, "data"));
    s.sayfa = sv::tamsayi(sv::alan(deger, "page")).value_or(1);
    s.dahaVar = sv::dogruMu(sv::alan(deger, "has_more"));
    return s;
}

std::optional<SakinKategoriTutari> SakinKategoriTutari::json(const SiraliJson& deger) {
    const SiraliJson& kategori = sv::alan(deger, "kategori");
    if (!kategori.is_string()) return std::nullopt;
    return SakinKategoriTutari{qmetin(kategori.get<std::string>()),
                               sv::tutar(sv::alan(deger, "tutar"))};
}

std::optional<SakinSiteGelirGider> SakinSiteGelirGider::json(const SiraliJson& deger) {
    const auto yil = sv::tamsayi(sv::alan(deger, "yil"));
    if (!yil) return std::nullopt;
    // fark is taken from the answer like the other amounts and not computed from gelir and gider.
    // The order of the values must match the struct's members.
    return SakinSiteGelirGider{
        *yil,
        sv::tutar(sv::alan(deger, "gelir")),
        sv::tutar(sv::alan(deger, "gider")),
        sv::tutar(sv::alan(deger, "fark")),
        kayitListesi<SakinKategoriTutari>(sv::alan(deger, "gelir_kategorileri")),
        kayitListesi<SakinKategoriTutari>(sv::alan(deger, "gider_kategorileri"))};
}

SakinOzet SakinOzet::json(const SiraliJson& deger) {
    SakinOzet o;
    o.bakiye = sv::tutar(sv::alan(deger, "balance"));
    o.gecikmis = sv::tutar(sv::alan(deger, "overdue"));
    o.okunmamisDuyuru = sv::tamsayi(sv::alan(deger, "unread_announcements")).value_or(0);
    o.bolumler = kayitListesi<SakinBolum>(sv::alan(deger, "units"));
    o.sonOdemeler = kayitListesi<SakinOdeme>(sv::alan(deger, "last_payments"));
    o.yaklasanlar = kayitListesi<SakinYaklasan>(sv::alan(deger, "upcoming"));
    if (const SiraliJson& t = sv::alan(deger, "toplam_odenen"); t.is_string())
        o.toplamOdenen = sv::tutar(t);
    // An empty array gives a present but empty list, whereas a missing key leaves the optional
    // empty. kayitListesi alone would return the same list for both.
    if (const SiraliJson& h = sv::alan(deger, "son_hareketler"); h.is_array())
        o.sonHareketler = kayitListesi<SakinHareket>(h);
    o.siteGelirGider = SakinSiteGelirGider::json(sv::alan(deger, "site_gelir_gider"));
    return o;
}

std::optional<SakinDuyuru> SakinDuyuru::json(const SiraliJson& deger) {
    const SiraliJson& uuid = sv::alan(deger, "uuid");
    if (!uuid.is_string()) return std::nullopt;
    SakinDuyuru d;
    d.uuid = qmetin(uuid.get<std::string>());
    d.baslik = sv::metinBicimi(sv::alan(deger, "title"));
    // tarih returns zoned text in UTC, and tarihEkran prints the day in the value's own zone.
    // After this conversion 22:30Z is shown as the next day where local time is UTC+3.
    if (auto t = sv::tarih(sv::alan(deger, "published_at"))) d.yayinlanma = t->toLocalTime();
    d.sabit = sv::dogruMu(sv::alan(deger, "pinned"));
    d.okundu = sv::dogruMu(sv::alan(deger, "read"));
    d.ozet = sv::metinBicimi(sv::alan(deger, "excerpt"));
    // metin turns an empty body into an empty optional, so "" and a missing body look the same.
    d.govde = sv::metin(sv::alan(deger, "body"));
    return d;
}

QString SakinDuyuru::okunus() const {
    QStringList p;
    if (!okundu) p << QStringLiteral("Okunmadı");
    if (sabit) p << QStringLiteral("Sabitlenmiş");
    p << baslik << tarihEkran(yayinlanma);
    return birlestir(p);
}

std::optional<SakinBelge> SakinBelge::json(const SiraliJson& deger) {
    if (!sv::alan(deger, "uuid").is_string()) return std::nullopt;
    return SakinBelge{sv::metinBicimi(sv::alan(deger, "title")), sv::metin(sv::alan(deger, "kind")),
                      sv::tarih(sv::alan(deger, "date"))};
}

QString tarihEkran(const std::optional<QDateTime>& tarih) {
    if (!tarih) return QStringLiteral("—");
    const QDate g = tarih->date();
    return QStringLiteral("%1.%2.%3")
        .arg(g.day(), 2, 10, QLatin1Char('0'))
        .arg(g.month(), 2, 10, QLatin1Char('0'))
        .arg(g.year());
}

bool tutarPozitif(const QString& tutar) {
    // Rounds before testing the sign, so that an amount displayed as zero is not treated as
    // positive: "0.004" gives false.
    return Dec::round2(Dec(tutar)).isPositive();
}

bool tutarNegatif(const QString& tutar) {
    return Dec::round2(Dec(tutar)).isNegative();
}

QString tutarSesli(const QString& tutar) {
    return tutarGoster(Dec(tutar)) + QStringLiteral(" lira");
}

QString bakiyeSesli(const QString& tutar) {
    const Dec yuvarlak = Dec::round2(Dec(tutar));
    if (yuvarlak.isPositive()) return tutarSesli(tutar) + QStringLiteral(" borç");
    // The words carry the direction, so the sign is removed: "-20.00" is spoken as "20,00 lira
    // fazla ödeme". An amount that rounds to zero, such as "0.004", reaches the last line.
    if (yuvarlak.isNegative())
        return tutarSesli(yuvarlak.abs().toString()) + QStringLiteral(" fazla ödeme");
    return QStringLiteral("Borç yok");
}

}  // namespace lorbek
