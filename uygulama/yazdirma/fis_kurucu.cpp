/*
 * Builds receipt documents from stored data. satistan() loads a sale event from giden, resolves
 * names, units and taxes line by line, recomputes the totals with satisOzeti() and fills a
 * FisBelgesi; deneme() fills one with fixed sample values, and both start from the company data
 * that FirmaBilgisi::oku() reads. saklananZarf() loads events of a type the caller names, such as
 * the one behind the handover slip. A missing event raises DurumHatasi and a missing payload
 * BicimHatasi, whereas an unusable fis value only causes a fallback to current records.
 */
#include "belge/fis_belgesi.h"

#include "hatalar.h"
#include "hesap/satis_ozeti.h"
#include "kesinti/fiyat_cozumu.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/okuma_degerleri.h"
#include "kesinti/urun_ozeti.h"
#include "metin/tutar_metni.h"
#include "veri/veritabani.h"
#include "zaman.h"

namespace lorbek {

namespace {

// JSON değerinin metin biçimi; yok ya da null boş metin.
QString fisMetinBicimi(const Json& nesne, const char* anahtar) {
    return okuma::metinBicimi(nesne, anahtar).value_or(QString());
}

// Kırpılmış metin biçimi; boşsa yok.
std::optional<QString> doluMetin(const Json& nesne, const char* anahtar) {
    QString m = fisMetinBicimi(nesne, anahtar).trimmed();
    if (m.isEmpty()) return std::nullopt;
    return m;
}

// Text that parses but is not an object, such as [1], is rejected like broken JSON; ne only names
// the subject in the message.
Json nesneOku(const QString& metin, const char* ne) {
    Json j = jsonOku<Json>(utf8(metin));
    if (j.is_discarded() || !j.is_object())
        throw BicimHatasi(QStringLiteral("Okunamayan %1.").arg(QLatin1String(ne)));
    return j;
}

// Satışın yanında saklanan fiş verisi: satır başına diğer vergiler ve yuvarlama adımı.
struct SaklananFisVerisi {
    QString yuvarlama;
    std::vector<DigerVergiler> vergiler;
};

// Okunamayan, satır sayısı tutmayan ya da bilinmeyen ÖTV türü taşıyan veri hiç yok sayılır:
// fiş o zaman ürünlerin bugünkü kayıtlarıyla kurulur.
std::optional<SaklananFisVerisi> fisVerisiOku(const std::optional<QString>& metin,
                                              std::size_t satirSayisi) {
    if (!metin) return std::nullopt;
    const Json j = jsonOku<Json>(utf8(*metin));
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const Json* satirlar = okuma::liste(j, "lines");
    // satistan() indexes vergiler by line number, so a different count must be refused here.
    if (!satirlar || satirlar->size() != satirSayisi) return std::nullopt;
    // Pairs of the stored key and the key handed to DigerVergiler::fromJson(). The stored side
    // must match what FisBelgesi::fisVerisi() writes.
    static constexpr std::pair<const char*, const char*> kAnahtarlar[] = {
        {"otv_mode", "otvMode"},
        {"otv_rate", "otvRate"},
        {"otv_unit_amount", "otvUnitAmount"},
        {"oiv_rate", "oivRate"},
        {"accommodation_rate", "accommodationRate"},
    };
    try {
        SaklananFisVerisi v;
        v.yuvarlama = okuma::metinBicimi(j, "cash_rounding").value_or(QStringLiteral("none"));
        for (const Json& s : *satirlar) {
            if (!s.is_object()) return std::nullopt;
            Json harita = Json::object();
            for (const auto& [kayitli, beklenen] : kAnahtarlar) {
                if (const Json* d = okuma::alan(s, kayitli)) harita[beklenen] = *d;
            }
            v.vergiler.push_back(DigerVergiler::fromJson(harita));
        }
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "0.2000" → "%20", "0.0850" → "%8.50".
QString oranEtiketi(const QString& oran) {
    // Cutting to zero decimals changes the value only if there is a fraction, and that decides the
    // form. More than two decimals are rounded half up: 0.00125 is 0.125 percent and shows as
    // %0.13.
    const Dec yuzde = Dec(oran).multipliedBy(Dec(100));
    const Dec tam = yuzde.toScale(0, Yuvarlama::down);
    if (tam.compareTo(yuzde) == 0) return QStringLiteral("%") + tam.toString();
    return QStringLiteral("%") + yuzde.toScale(2, Yuvarlama::halfUp).toString();
}

QString fisYontemEtiketi(const QString& yontem) {
    if (yontem == u"cash") return QStringLiteral("Nakit");
    if (yontem == u"card") return QStringLiteral("Kart");
    if (yontem == u"transfer") return QStringLiteral("Havale/EFT");
    if (yontem == u"credit") return QStringLiteral("Veresiye");
    return yontem;
}

// Ürün kimliği: sayı ya da rakamlardan oluşan metin; başka her şey ürünsüz satır.
std::optional<std::int64_t> urunKimligi(const Json& satir) {
    const Json* d = okuma::alan(satir, "item_id");
    if (!d || d->is_null()) return std::nullopt;
    if (d->is_number()) return okuma::tamsayi(*d, QStringLiteral("item_id"));
    if (d->is_string()) {
        bool tamam = false;
        // The whole trimmed text must be a number: " 12 " becomes 12, while "12a" fails and leaves
        // the line without a product.
        const qlonglong id = qmetin(d->get<std::string>()).trimmed().toLongLong(&tamam);
        if (tamam) return id;
    }
    return std::nullopt;
}

// Finds the customer's name by one of two routes. A numeric contact_id is looked up in cari and
// settles the result, even when no row exists; contact_client_uuid is tried only without it, and
// takes the name from the stored contact.create event. No result means the receipt has no customer
// line.
std::optional<QString> cariBul(Baglanti& db, const Json& yuk, const Json& refs) {
    const Json* cari = okuma::alan(yuk, "contact_id");
    if (cari && cari->is_number()) {
        const auto satir = db.ilkSatir(QStringLiteral("SELECT ad FROM cari WHERE id = ?"),
                                       {*okuma::tamsayi(*cari, QStringLiteral("contact_id"))});
        if (!satir) return std::nullopt;
        return (*satir)[0].metin();
    }
    const Json* uuid = okuma::alan(refs, "contact_client_uuid");
    if (uuid && uuid->is_string()) {
        const auto satir = db.ilkSatir(
            QStringLiteral(
                "SELECT zarf FROM giden WHERE client_uuid = ? AND tur = 'contact.create'"),
            {qmetin(uuid->get<std::string>())});
        if (!satir) return std::nullopt;
        const Json zarf = jsonOku<Json>(utf8((*satir)[0].metin().value_or(QString())));
        const Json* yukNesnesi = okuma::nesne(zarf, "payload");
        if (!yukNesnesi) return std::nullopt;
        return doluMetin(*yukNesnesi, "name");
    }
    return std::nullopt;
}

}  // namespace

FirmaBilgisi FirmaBilgisi::oku(Veritabani& vt) {
    // Falls back to an empty object, so a receipt can still be built without usable company data,
    // with the optional fields unset.
    const Json f = KesintiOkuma::json(vt.meta(QStringLiteral("company"))).value_or(Json::object());
    FirmaBilgisi b;
    b.ad = fisMetinBicimi(f, "name").trimmed();
    b.unvan = doluMetin(f, "title");
    b.vergiNo = doluMetin(f, "tax_number");
    b.vergiDairesi = doluMetin(f, "tax_office");
    b.telefon = doluMetin(f, "phone");
    QStringList adres;
    // The parts are joined in this order with single spaces; a missing one is skipped, so street
    // and city alone leave no double space between them.
    for (const char* a : {"address", "district", "city"}) {
        if (auto m = doluMetin(f, a)) adres << *m;
    }
    if (!adres.isEmpty()) b.adres = adres.join(u' ');
    b.altBilgi = doluMetin(f, "invoice_footer");
    return b;
}

FisBelgesi FisBelgesi::satistan(Veritabani& vt, const QString& clientUuid) {
    Baglanti& db = vt.okuyucu();
    const auto kayit = db.ilkSatir(
        QStringLiteral("SELECT zarf, fis FROM giden WHERE client_uuid = ? AND tur = 'sale.create'"),
        {clientUuid});
    if (!kayit) throw DurumHatasi(QStringLiteral("Satış bulunamadı."));

    const Json zarf = nesneOku((*kayit)[0].metin().value_or(QString()), "olay zarfı");
    const Json* yuk = okuma::nesne(zarf, "payload");
    if (!yuk) throw BicimHatasi(QStringLiteral("Satışın yükü yok."));
    const Json* refsNesnesi = okuma::nesne(zarf, "refs");
    const Json refs = refsNesnesi ? *refsNesnesi : Json::object();

    const FirmaBilgisi firma = FirmaBilgisi::oku(vt);
    const std::optional<Json> pos = KesintiOkuma::json(vt.meta(QStringLiteral("pos")));

    const std::optional<QString> satisTuru = okuma::metinIse(*yuk, "sale_kind");
    const Json* satirlar = okuma::liste(*yuk, "lines");
    if (!satirlar) throw BicimHatasi(QStringLiteral("Satışın satırları yok."));
    const auto fisVerisi = fisVerisiOku((*kayit)[1].metin(), satirlar->size());

    // These three vectors run in step with the sale lines, one entry per line, and are joined by
    // index when b.satirlar is filled.
    std::vector<SepetSatiri> sepet;
    std::vector<QString> adlar;
    std::vector<QString> birimler;
    for (std::size_t i = 0; i < satirlar->size(); ++i) {
        const Json& s = (*satirlar)[i];
        if (!s.is_object()) throw BicimHatasi(QStringLiteral("Okunamayan satış satırı."));
        std::optional<UrunOzeti> urun;
        if (const auto id = urunKimligi(s)) {
            if (const auto satir =
                    db.ilkSatir(QStringLiteral("SELECT * FROM urun WHERE id = ?"), {*id}))
                urun = UrunOzeti::satir(*satir);
        }
        // The line's own description comes first, then the product's current name, then a generic
        // word.
        QString ad = fisMetinBicimi(s, "description").trimmed();
        if (ad.isEmpty()) ad = urun ? urun->ad : QStringLiteral("Ürün");
        // Kept apart from birim: the tax lookup below must know whether the line itself named a
        // unit, while the printed unit may fall back to the product's.
        const QString satirBirimi = fisMetinBicimi(s, "unit").trimmed();
        QString birim = satirBirimi;
        if (birim.isEmpty() && urun) birim = urun->birim.value_or(QString());

        SepetSatiri sepetSatiri;
        // The taxes stored with the sale win, since the product record may have changed in the
        // meantime. Only without them is the current record used, and a line with no product then
        // gets no extra taxes.
        if (fisVerisi) {
            sepetSatiri.digerVergiler = fisVerisi->vergiler[i];
        } else if (urun) {
            sepetSatiri.digerVergiler = digerVergilerCoz(
                *urun, satirBirimi.isEmpty() ? std::nullopt : std::optional<QString>(satirBirimi));
        } else {
            sepetSatiri.digerVergiler = DigerVergiler::yok();
        }
        sepetSatiri.quantity = fisMetinBicimi(s, "quantity");
        sepetSatiri.unitGross = fisMetinBicimi(s, "unit_gross");
        if (const Json* iskonto = okuma::nesne(s, "discount")) sepetSatiri.discount = *iskonto;
        sepetSatiri.vatRate = okuma::metinBicimi(s, "vat_rate").value_or(QStringLiteral("0"));
        sepet.push_back(std::move(sepetSatiri));
        adlar.push_back(std::move(ad));
        birimler.push_back(std::move(birim));
    }

    // Two lists from the same payments: parcalar keeps the raw method codes for allCash() and
    // odemeDurumu(), while odemeler carries the labels to print.
    std::vector<Odeme> parcalar;
    std::vector<FisOdemesi> odemeler;
    if (const Json* liste = okuma::liste(*yuk, "payments")) {
        for (const Json& o : *liste) {
            Odeme parca{fisMetinBicimi(o, "method"), fisMetinBicimi(o, "amount"),
                        okuma::metinBicimi(o, "tendered")};
            odemeler.push_back({fisYontemEtiketi(parca.method), parca.amount});
            parcalar.push_back(std::move(parca));
        }
    }

    IskontoHaritasi belgeIskontosu;
    if (const Json* iskonto = okuma::nesne(*yuk, "discount")) belgeIskontosu = *iskonto;
    // Same preference as for the taxes: the stored step, then the pos setting, then none.
    QString adim = QStringLiteral("none");
    if (fisVerisi) {
        adim = fisVerisi->yuvarlama;
    } else if (pos) {
        adim = okuma::metinBicimi(*pos, "cash_rounding").value_or(QStringLiteral("none"));
    }

    // The totals are not read from the event but recomputed, so the lines, taxes, payments and
    // rounding step gathered above must be complete here. A missing sale_kind compares unequal to
    // exempt.
    const SatisOzeti ozet = satisOzeti(sepet, belgeIskontosu, satisTuru == u"exempt",
                                       PosCartMath::allCash(parcalar), adim);

    FisBelgesi b = firmaliBelge(firma);
    // Set here and not left to firmaliBelge(), because the handover slip uses the same base and
    // prints no address.
    b.adres = firma.adres;
    b.altBilgi = firma.altBilgi;

    if (const auto sonuc = db.ilkSatir(
            QStringLiteral("SELECT final_number FROM sonuc WHERE client_uuid = ?"), {clientUuid})) {
        const auto numara = (*sonuc)[0].metin();
        // Without a final number kesinNo stays unset and the layout prints only the provisional
        // one.
        if (numara && !numara->isEmpty()) b.kesinNo = numara;
    }
    b.geciciNo = fisMetinBicimi(zarf, "offline_number");
    b.tarih = yerelSaat(fisMetinBicimi(zarf, "occurred_at"));
    b.cariAdi = cariBul(db, *yuk, refs);

    for (std::size_t i = 0; i < sepet.size(); ++i) {
        b.satirlar.push_back({adlar[i], sepet[i].quantity, birimler[i], sepet[i].unitGross,
                              ozet.sepet.lines.at(i).net});
    }
    b.belgeIskontosu = ozet.sepet.documentDiscount;
    b.yuvarlama = ozet.sepet.rounding;
    b.toplam = ozet.sepet.total;
    for (const auto& [oran, kdv] : ozet.belge.vatBreakdown) {
        // An empty VAT amount gets a printable zero, as the layout reads this field as a number.
        b.kdvSatirlari.push_back(
            {oranEtiketi(oran), kdv.vat.isEmpty() ? QStringLiteral("0.00") : kdv.vat});
    }
    b.odemeler = std::move(odemeler);
    b.paraUstu = ozet.odemeDurumu(parcalar).change;
    // Takes the provisional number, so geciciNo must be set before this.
    b.ibare = ibareKur(b.geciciNo, satisTuru);
    b.baslik = QStringLiteral("BİLGİ FİŞİ");
    return b;
}

FisBelgesi FisBelgesi::deneme(Veritabani& vt, const QDateTime& simdi) {
    const FirmaBilgisi firma = FirmaBilgisi::oku(vt);
    FisBelgesi b = firmaliBelge(firma);
    // The layout prints the company name unconditionally, so an unnamed company would leave the
    // top line blank.
    if (b.firmaAdi.isEmpty()) b.firmaAdi = QStringLiteral("Lorbek");
    b.adres = firma.adres;
    b.altBilgi = firma.altBilgi;
    b.geciciNo = QStringLiteral("DENEME");
    b.tarih = simdi;
    // Türkçe küçük harfler ve noktalı büyük I: seçilen kod sayfası kâğıtta görülsün.
    b.satirlar = {{QStringLiteral("Deneme ürünü (Türkçe: şğüöçıİ)"), QStringLiteral("1"),
                   QStringLiteral("Adet"), QStringLiteral("10.00"), QStringLiteral("10.00")}};
    b.toplam = QStringLiteral("10.00");
    // Agrees with the sample total: 10.00 with 20 percent tax included holds 10.00 x 20 / 120 =
    // 1.67.
    b.kdvSatirlari = {{QStringLiteral("%20"), QStringLiteral("1.67")}};
    b.odemeler = {{QStringLiteral("Nakit"), QStringLiteral("10.00")}};
    b.ibare = QStringLiteral("Yazıcı deneme fişidir. Bilgi fişidir, mali değeri yoktur.");
    b.baslik = QStringLiteral("BİLGİ FİŞİ");
    return b;
}

// Both uuid and type must match: an event stored under another type counts as not found and raises
// DurumHatasi with the caller's own text.
Json saklananZarf(Veritabani& vt, const QString& clientUuid, const char* tur,
                  const QString& bulunamadi) {
    const auto kayit =
        vt.okuyucu().ilkSatir(QStringLiteral("SELECT zarf FROM giden WHERE client_uuid = ? AND tur = ?"),
                         {clientUuid, tur});
    if (!kayit) throw DurumHatasi(bulunamadi);
    Json zarf = nesneOku((*kayit)[0].metin().value_or(QString()), "olay zarfı");
    if (!okuma::nesne(zarf, "payload")) throw BicimHatasi(QStringLiteral("Olayın yükü yok."));
    return zarf;
}

}  // namespace lorbek
