// Aidat okuma: hizmetin aidat verisi ve üstüne cihazın henüz yansımamış tahsilatları, borç borç
// sabit bir dağıtım sırasıyla.
#include "kesinti/aidat_okuma.h"

#include <algorithm>

#include "kesinti/kesinti_okuma.h"
#include "veri/veritabani.h"

namespace lorbek {

// --- BolumOzeti -------------------------------------------------------------------------

QString BolumOzeti::no() const {
    // Tries the most exact cut first. With block "A", "A / 12" gives "12" and "A / B / 3" gives "B
    // / 3"; without a block the last separator decides, so "A / B / 3" gives "3". Failing that,
    // the text after the last space is used ("Daire 5" gives "5"), and a label with no space comes
    // back whole.
    const QString ayrac = QStringLiteral(" / ");
    if (blok && etiket.startsWith(*blok + ayrac)) return etiket.mid(blok->size() + ayrac.size());
    if (const auto i = etiket.lastIndexOf(ayrac); i >= 0) return etiket.mid(i + ayrac.size());
    if (const auto i = etiket.lastIndexOf(u' '); i >= 0) return etiket.mid(i + 1);
    return etiket;
}

// Maps the stored code to its display name. A code missing from the table is returned as it
// stands, so a new kind still shows something; no code or an empty one gives empty text.
QString BolumOzeti::turAdi() const {
    static const std::map<QString, QString> adlar = {
        {QStringLiteral("daire"), QStringLiteral("Daire")},
        {QStringLiteral("villa"), QStringLiteral("Villa")},
        {QStringLiteral("dukkan"), QStringLiteral("Dükkân")},
        {QStringLiteral("ofis"), QStringLiteral("Ofis")},
        {QStringLiteral("otopark"), QStringLiteral("Otopark")},
        {QStringLiteral("depo"), QStringLiteral("Depo")},
        {QStringLiteral("diger"), QStringLiteral("Diğer")},
    };
    if (!tur || tur->isEmpty()) return {};
    const auto it = adlar.find(*tur);
    return it == adlar.end() ? *tur : it->second;
}

// Owners come before the slash and the others after it, as in "M1, M2 / S1". The slash appears
// just when both lists have names; with both empty the result is empty.
QString BolumOzeti::malikSakin() const {
    const QString m = malikler.join(QStringLiteral(", "));
    const QString s = sakinler.join(QStringLiteral(", "));
    if (sakinler.isEmpty()) return m;
    if (malikler.isEmpty()) return s;
    return m + QStringLiteral(" / ") + s;
}

// --- dağıtım --------------------------------------------------------------------------------

namespace {

// This is the stored role value, compared exactly; a row with another role is treated as a
// resident, not an owner.
const QString kMalik = QStringLiteral("malik");
const QString kKisi = QStringLiteral("Kişi");

// Both ends are inclusive, and no end date means still running. Dates are compared as text, which
// works as long as they are written year first with fixed width, such as "2024-03-01". An empty
// start counts as begun.
bool etkin(const KesintiOkuma::Sakinlik& s, const QString& tarih) {
    return s.baslangic <= tarih && (!s.bitis || *s.bitis >= tarih);
}

// Borç sırası: vade, düzenleme tarihi (yoksa boş metin), kimlik.
void sirala(std::vector<std::size_t>& sira, const std::vector<KesintiOkuma::Borc>& borclar) {
    // Sorts positions, not the debts themselves, so the indices stay valid for the caller's
    // vector. A missing date becomes empty text and therefore sorts ahead of real dates: a debt
    // with no due date is paid before one due "2024-01-31".
    std::stable_sort(sira.begin(), sira.end(), [&](std::size_t a, std::size_t b) {
        const auto& x = borclar[a];
        const auto& y = borclar[b];
        const QString xv = x.vade.value_or(QString()), yv = y.vade.value_or(QString());
        if (xv != yv) return xv < yv;
        const QString xd = x.duzenleme.value_or(QString()), yd = y.duzenleme.value_or(QString());
        if (xd != yd) return xd < yd;
        return x.id < y.id;
    });
}

// Boş tutar sıfırdır: hizmet kişi başı toplamlarda tutarı vermeyebilir.
Dec tutarSutunu(const Satir& s, QStringView sutun) {
    const auto m = okuma::metin(s, sutun);
    return m ? Dec::of(*m) : Dec();
}

// The query passed in must return columns named id and ad. A null name is stored as empty text,
// while an id with no row is absent from the map; callers pick their own fallback for the absent
// case.
std::map<std::int64_t, QString> adlar(Baglanti& db, const QString& sql, const Degerler& p = {}) {
    std::map<std::int64_t, QString> sonuc;
    for (const Satir& s : db.sorgu(sql, p)) {
        sonuc[okuma::gerekliTamsayi(s, u"id")] = okuma::metin(s, u"ad").value_or(QString());
    }
    return sonuc;
}

}  // namespace

// Returns indices into borclar in the order a payment by odeyen closes them: the payer's own
// debts, then, if the payer is an owner on tarih, debts of others. Example: payer 7 owns since
// 2024-05-01; debt 0 is tenant 9's from June, 1 is 7's own, 2 is a former owner's, 3 is tenant 9's
// from March. The result is {1, 0}. Debts already at zero are not filtered out here, so callers
// must cope with them.
std::vector<std::size_t> KesintiOkuma::odemeSirasi(const std::vector<Borc>& borclar,
                                                   const std::vector<Sakinlik>& sakinliklar,
                                                   std::int64_t odeyen, const QString& tarih) {
    std::vector<std::size_t> kendi;
    for (std::size_t i = 0; i < borclar.size(); ++i) {
        if (borclar[i].cariId == odeyen) kendi.push_back(i);
    }
    sirala(kendi, borclar);

    std::vector<const Sakinlik*> maliklikler;
    for (const Sakinlik& s : sakinliklar) {
        if (s.cariId == odeyen && s.rol == kMalik && etkin(s, tarih)) maliklikler.push_back(&s);
    }
    // Someone who is not an owner on that date pays just their own debts.
    if (maliklikler.empty()) return kendi;
    // With several ownerships running at once, the latest start comes first and becomes the limit
    // for other people's debts.
    std::stable_sort(
        maliklikler.begin(), maliklikler.end(),
        [](const Sakinlik* a, const Sakinlik* b) { return a->baslangic > b->baslangic; });
    const QString baslangic = maliklikler.front()->baslangic;

    // Eski malikler: bu tarihte malik olmayan ama bir zaman malik olmuş kişiler.
    QSet<std::int64_t> etkinMalikler;
    QSet<std::int64_t> eskiMalikler;
    // Current owners are gathered in full before the next loop looks for former ones. Otherwise a
    // person with one ended ownership and one running now could be counted as former, depending on
    // row order.
    for (const Sakinlik& s : sakinliklar) {
        if (s.rol == kMalik && etkin(s, tarih) && s.cariId) etkinMalikler.insert(*s.cariId);
    }
    for (const Sakinlik& s : sakinliklar) {
        if (s.rol == kMalik && s.cariId && !etkinMalikler.contains(*s.cariId)) {
            eskiMalikler.insert(*s.cariId);
        }
    }

    // Malik, bölümün malik olduğundan beri düzenlenmiş öteki borçlarını da öder; eski
    // maliklerinkini hiç ödemez.
    std::vector<std::size_t> diger;
    for (std::size_t i = 0; i < borclar.size(); ++i) {
        const Borc& b = borclar[i];
        if (b.cariId == odeyen || eskiMalikler.contains(b.cariId)) continue;
        // A debt issued on the very day the ownership began is kept. One with no issue date is
        // kept too, which is what lets the per-person totals, which have none, be paid by an
        // owner.
        if (b.duzenleme && *b.duzenleme < baslangic) continue;
        diger.push_back(i);
    }
    // Sorted apart from the payer's own debts and appended after them, so an own debt due later
    // still goes before someone else's that is due earlier.
    sirala(diger, borclar);
    kendi.insert(kendi.end(), diger.begin(), diger.end());
    return kendi;
}

// Collects this device's dues payments that the stored dues data does not yet contain, grouped by
// unit. They stay in the order the events are delivered, which is the order kalanBorclar applies
// them in.
KesintiOkuma::Tahsilatlar KesintiOkuma::cihazTahsilatlari() {
    Tahsilatlar sonuc;
    // Verinin anı hizmetin saatiyle, tahsilatın işlenme anı cihazınkiyle damgalanır: karşılaştırma
    // cihazın saatinde yapılır, yoksa saati ileri bir cihaz yansımış tahsilatı yeniden düşerdi.
    auto veriSaati = metaAni(QStringLiteral("aidat_saati"));
    if (veriSaati) veriSaati = vt_->cihazSaatine(*veriSaati);
    // Read once, so that payments lacking a business date share the same day even if midnight
    // passes during the loop.
    const QString bugunMetni = bugun();
    yerelOlaylar(QStringLiteral("aidat.collect"), [&](const YerelOlay& o) {
        const auto bolumId = okuma::tamsayi(o.yuk, "unit_id");
        const auto cariId = okuma::tamsayi(o.yuk, "contact_id");
        if (!bolumId || !cariId) return;
        // Kabul edilmiş tahsilat, hizmet onu aidat verisinden sonra işlediyse henüz yansımamıştır.
        if (o.yansidi(veriSaati)) return;
        // The entry is created before the amount is checked, so a unit can end up with an empty
        // list. That is why bolum and borcDurumu test for emptiness as well as for presence.
        auto& liste = sonuc[*bolumId];
        const auto miktar = okuma::tutar(o.yuk, "amount");
        if (!miktar) return;
        const auto isGunu = okuma::metinIse(o.zarf, "business_date");
        // The business date decides who counted as owner when the payment was made; today stands
        // in when it is missing or empty.
        liste.push_back({*cariId, *miktar, isGunu && !isGunu->isEmpty() ? *isGunu : bugunMetni});
    });
    return sonuc;
}

// Loads a unit's residencies and debts and replays the device payments over them. In the result
// acik keeps the stored amount and kalan is what is left, so acik minus kalan is the part closed
// by this device; bolum and borcDurumu both build on that difference.
std::pair<std::vector<KesintiOkuma::Borc>, std::vector<KesintiOkuma::Sakinlik>>
KesintiOkuma::kalanBorclar(std::int64_t bolumId, const std::vector<Tahsilat>& tahsilatlar) {
    std::vector<Sakinlik> sakinliklar;
    for (const Satir& s :
         db().sorgu(QStringLiteral("SELECT * FROM aidat_sakin WHERE bolum_id = ?"), {bolumId})) {
        sakinliklar.push_back(
            {okuma::tamsayi(s, u"cari_id"), okuma::metin(s, u"rol").value_or(QString()),
             okuma::metin(s, u"baslangic").value_or(QString()), okuma::metin(s, u"bitis")});
    }

    std::vector<Borc> borclar;
    if (vt_->meta(QStringLiteral("aidat_kisaltilmis")) == u"1") {
        // Kısaltılmış veri: tek tek borçlar yerine kişi başı toplamlar, eksi kimliklerle.
        std::int64_t id = 0;
        // Ids run -1, -2 and so on in row order, which keeps them apart from positive debt ids;
        // odenecekBorclar tells totals from real debts by that sign. On equal due dates the
        // smaller id wins, so row -2 is paid before row -1.
        for (const Satir& s : db().sorgu(
                 QStringLiteral("SELECT * FROM aidat_ozet WHERE bolum_id = ? ORDER BY rowid"),
                 {bolumId})) {
            const Dec acik = tutarSutunu(s, u"acik");
            borclar.push_back({--id, okuma::tamsayi(s, u"cari_id").value_or(-1), QString(),
                               okuma::metin(s, u"en_eski_vade"), std::nullopt, acik, acik});
        }
    } else {
        for (const Satir& s :
             db().sorgu(QStringLiteral("SELECT * FROM aidat_borc WHERE bolum_id = ?"), {bolumId})) {
            // The amount is given twice, as acik and as the starting kalan; the payment loop then
            // lowers just the second.
            const Dec acik = tutarSutunu(s, u"acik");
            borclar.push_back(
                {okuma::gerekliTamsayi(s, u"id"), okuma::tamsayi(s, u"cari_id").value_or(-1),
                 okuma::metin(s, u"aciklama").value_or(QString()), okuma::metin(s, u"vade"),
                 okuma::metin(s, u"duzenleme"), acik, acik});
        }
    }

    // Her tahsilat, bir öncekinin bıraktığı borçlar üzerinde; artan tutar düşer.
    for (const Tahsilat& t : tahsilatlar) {
        Dec kalan = t.tutar;
        // Worked out anew for each payment, since payer and date can differ and both affect the
        // order.
        for (std::size_t i : odemeSirasi(borclar, sakinliklar, t.odeyen, t.isGunu)) {
            if (!kalan.isPositive()) break;
            Borc& b = borclar[i];
            // With debts of 100 and 50, a payment of 120 takes 100 from the first and 20 from the
            // second, leaving 0 and 30. A debt already at zero takes nothing and the loop goes on.
            // A payment of 200 closes both, and the 50 left over is not carried anywhere.
            const Dec pay = Dec::min(b.kalan, kalan);
            b.kalan = b.kalan.minus(pay);
            kalan = kalan.minus(pay);
        }
    }
    return {std::move(borclar), std::move(sakinliklar)};
}

QStringList KesintiOkuma::parcalar(const std::optional<QString>& deger) {
    // Splitting empty text would yield one empty piece, which would then be parsed as an amount;
    // returning early gives an empty list instead.
    if (!deger || deger->isEmpty()) return {};
    return deger->split(u'|');
}

// Gives, per unit, the names of today's owners and of today's other residents, ordered by start
// date. Without an id it covers the whole table in one query. The date conditions match etkin():
// both ends inclusive. A residency whose contact is gone is kept by the LEFT JOIN and shown under
// the fallback name.
KesintiOkuma::EtkinSakinler KesintiOkuma::etkinSakinler(std::optional<std::int64_t> bolumId) {
    const QString bugunMetni = bugun();
    QString sql = QStringLiteral(
        "SELECT s.bolum_id, s.rol, c.ad FROM aidat_sakin s LEFT JOIN cari c ON c.id = s.cari_id "
        "WHERE s.baslangic <= ? AND (s.bitis IS NULL OR s.bitis >= ?)");
    Degerler p{bugunMetni, bugunMetni};
    if (bolumId) {
        // Has to be added before the ORDER BY, and its value pushed after the two dates, because
        // the placeholders are filled by position.
        sql += QStringLiteral(" AND s.bolum_id = ?");
        p.push_back(*bolumId);
    }
    sql += QStringLiteral(" ORDER BY s.baslangic");
    EtkinSakinler sonuc;
    for (const Satir& s : db().sorgu(sql, p)) {
        auto& [malikler, sakinler] = sonuc[okuma::tamsayi(s, u"bolum_id").value_or(-1)];
        const QString ad = okuma::metin(s, u"ad").value_or(kKisi);
        (okuma::metin(s, u"rol") == kMalik ? malikler : sakinler) << ad;
    }
    return sonuc;
}

// Builds the summary of one unit from its row. A caller listing many units passes a ready map of
// residents to spare a query per unit; with a null pointer the unit's own residents are queried
// here.
BolumOzeti KesintiOkuma::bolum(const Satir& satir, const Tahsilatlar& tahsilatlar,
                               const EtkinSakinler* etkinler) {
    BolumOzeti o;
    o.id = okuma::gerekliTamsayi(satir, u"id");
    o.etiket = okuma::metin(satir, u"etiket").value_or(QString());
    o.blok = okuma::metin(satir, u"blok");
    o.tur = okuma::metin(satir, u"tur");
    // Declared outside the branch because etkinler may point to it until the lookup below is done.
    EtkinSakinler kendi;
    if (!etkinler) {
        kendi = etkinSakinler(o.id);
        etkinler = &kendi;
    }
    if (const auto it = etkinler->find(o.id); it != etkinler->end()) {
        o.malikler = it->second.first;
        o.sakinler = it->second.second;
    }

    // An aggregate without GROUP BY returns one row even when nothing matches, so s can be
    // dereferenced for a unit with no totals; its columns are then null and the lists empty.
    // Amounts are joined with '|' and added up as Dec, since SQLite's own sum over text would go
    // through floating point.
    const auto s = db().ilkSatir(
        QStringLiteral(
            "SELECT MIN(en_eski_vade) AS vade, MAX(son_odeme) AS son, "
            "group_concat(acik, '|') AS aciklar, group_concat(geciken, '|') AS gecikenler "
            "FROM aidat_ozet WHERE bolum_id = ?"),
        {o.id});
    std::vector<Dec> aciklar;
    std::vector<Dec> gecikenler;
    for (const QString& p : parcalar(okuma::metin(*s, u"aciklar"))) aciklar.push_back(Dec::of(p));
    for (const QString& p : parcalar(okuma::metin(*s, u"gecikenler"))) {
        gecikenler.push_back(Dec::of(p));
    }
    const Dec acik = Dec::sum(aciklar);
    Dec kalan = acik;
    if (const auto t = tahsilatlar.find(o.id); t != tahsilatlar.end() && !t->second.empty()) {
        for (const Borc& b : kalanBorclar(o.id, t->second).first) {
            // Takes what the device closed off the stored total instead of adding up the remaining
            // debts, so the total stays the base: 150 open with 120 collected gives 30.
            kalan = kalan.minus(b.acik.minus(b.kalan));
        }
    }
    // The debts and the totals come from different tables, so the closed part can exceed the
    // total; what remains is shown as zero, not as a negative amount.
    if (kalan.isNegative()) kalan = Dec();
    o.acik = Dec::money(acik);
    // The overdue amount is the stored one; device payments lower just kalan.
    o.geciken = Dec::money(Dec::sum(gecikenler));
    o.kalan = Dec::money(kalan);
    o.enEskiVade = okuma::metin(*s, u"vade");
    o.sonOdeme = okuma::metin(*s, u"son");
    return o;
}

// --- sorgular ------------------------------------------------------------------------------

std::vector<BolumOzeti> KesintiOkuma::bolumAra(const QString& metin, int limit) {
    // The search text is normalised the same way as the labels and blocks below. If it is empty,
    // units are listed in their stored order up to the limit.
    const QString anahtar = aramaMetni(metin.trimmed());
    std::map<std::int64_t, QStringList> aramaAdlari;
    if (!anahtar.isEmpty()) {
        // Geçmiş sakinlikler de aranır.
        for (const Satir& s :
             db().sorgu(QStringLiteral("SELECT s.bolum_id, c.ad_arama FROM aidat_sakin s JOIN cari "
                                       "c ON c.id = s.cari_id"))) {
            aramaAdlari[okuma::tamsayi(s, u"bolum_id").value_or(-1)]
                << okuma::metin(s, u"ad_arama").value_or(QString());
        }
    }
    // Payments and residents are read once here and shared by the matching units.
    const Tahsilatlar tahsilatlar = cihazTahsilatlari();
    const EtkinSakinler etkinler = etkinSakinler();

    std::vector<BolumOzeti> sonuc;
    // Rows are stepped one at a time, so reading stops as soon as the limit is reached; a limit of
    // zero or less reads none.
    Ifade ifade = db().hazirla(QStringLiteral("SELECT * FROM aidat_bolum ORDER BY sira"));
    while (static_cast<int>(sonuc.size()) < limit && ifade.adim()) {
        const Satir s = ifade.satir();
        bool uyar = anahtar.isEmpty();
        if (!uyar) {
            uyar = aramaMetni(okuma::metin(s, u"etiket").value_or(QString())).contains(anahtar) ||
                   aramaMetni(okuma::metin(s, u"blok").value_or(QString())).contains(anahtar);
        }
        if (!uyar) {
            const auto it = aramaAdlari.find(okuma::gerekliTamsayi(s, u"id"));
            if (it != aramaAdlari.end()) {
                // The stored ad_arama is compared as it is, without normalising, so it has to be
                // kept in the form aramaMetni produces.
                uyar = std::any_of(it->second.begin(), it->second.end(),
                                   [&](const QString& ad) { return ad.contains(anahtar); });
            }
        }
        // Built for matching units alone, because each summary runs further queries.
        if (uyar) sonuc.push_back(bolum(s, tahsilatlar, &etkinler));
    }
    return sonuc;
}

// Gives the details of one unit, or no value if the id is unknown. The summary, including what
// remains after device payments, comes from bolum; the lists are read from the tables here.
std::optional<BolumDurumu> KesintiOkuma::bolumDurumu(std::int64_t bolumId) {
    const auto satir =
        db().ilkSatir(QStringLiteral("SELECT * FROM aidat_bolum WHERE id = ?"), {bolumId});
    if (!satir) return std::nullopt;
    BolumDurumu d;
    d.ozet = bolum(*satir, cihazTahsilatlari());

    const QString bugunMetni = bugun();
    // Past and future residencies are included. The comparison in ORDER BY is 1 for owners and 0
    // for others, so DESC puts owners first.
    for (const Satir& s :
         db().sorgu(QStringLiteral("SELECT s.*, c.ad FROM aidat_sakin s LEFT JOIN cari c ON c.id = "
                                   "s.cari_id WHERE s.bolum_id = ? ORDER BY s.rol = 'malik' DESC, "
                                   "s.baslangic"),
                    {bolumId})) {
        const QString baslangic = okuma::metin(s, u"baslangic").value_or(QString());
        const auto bitis = okuma::metin(s, u"bitis");
        d.sakinler.push_back({okuma::tamsayi(s, u"cari_id").value_or(-1),
                              okuma::metin(s, u"ad").value_or(kKisi),
                              okuma::metin(s, u"rol").value_or(QString()),
                              baslangic <= bugunMetni && (!bitis || *bitis >= bugunMetni)});
    }
    // Moves today's residents to the front. The stable form keeps the query's order, owners first
    // and then by start date, inside both groups.
    std::stable_partition(d.sakinler.begin(), d.sakinler.end(),
                          [](const SakinOzeti& s) { return s.bugunEtkin; });

    // These rows show the stored open amounts without device payments taken off. Their sum can
    // therefore be higher than kalanToplam while a payment is still waiting to be reflected.
    for (const Satir& s :
         db().sorgu(QStringLiteral("SELECT d.*, c.ad FROM aidat_borc d LEFT JOIN cari c ON c.id = "
                                   "d.cari_id WHERE d.bolum_id = ? ORDER BY d.vade, d.id"),
                    {bolumId})) {
        d.acikBorclar.push_back({okuma::metin(s, u"ad").value_or(QString()),
                                 okuma::metin(s, u"aciklama").value_or(QString()),
                                 okuma::metin(s, u"acik").value_or(QStringLiteral("0")),
                                 okuma::metin(s, u"vade")});
    }
    d.gecikenToplam = d.ozet.geciken;
    d.kalanToplam = d.ozet.kalan;
    d.aidatSaati = vt_->meta(QStringLiteral("aidat_saati"));
    d.kisaltilmis = vt_->meta(QStringLiteral("aidat_kisaltilmis")) == u"1";
    return d;
}

// Produces the debt list, unit by unit in stored order, with the rows of aidat_ozet inside a unit.
// Open, collected and remaining amounts are shown side by side, so a debt closed on this device
// stays visible.
std::vector<BorcDurumuSatiri> KesintiOkuma::borcDurumu() {
    const Tahsilatlar tahsilatlar = cihazTahsilatlari();
    const auto isimler = adlar(
        db(),
        QStringLiteral("SELECT id, ad FROM cari WHERE id IN (SELECT cari_id FROM aidat_ozet)"));
    std::vector<BorcDurumuSatiri> sonuc;
    for (const Satir& b :
         db().sorgu(QStringLiteral("SELECT id, etiket FROM aidat_bolum ORDER BY sira"))) {
        const std::int64_t bolumId = okuma::gerekliTamsayi(b, u"id");
        const QString etiket = okuma::metin(b, u"etiket").value_or(QString());
        // Bölümün cihaz tahsilatlarından kişi başına kapanan tutar.
        std::map<std::int64_t, Dec> tahsil;
        if (const auto t = tahsilatlar.find(bolumId);
            t != tahsilatlar.end() && !t->second.empty()) {
            for (const Borc& borc : kalanBorclar(bolumId, t->second).first) {
                // The closed part is booked to the person who owed it, not to the payer: when an
                // owner pays a tenant's 40, the tenant's row shows the 40 as collected. A person
                // met for the first time starts from zero.
                Dec& toplam = tahsil[borc.cariId];
                toplam = toplam.plus(borc.acik.minus(borc.kalan));
            }
        }
        for (const Satir& s : db().sorgu(
                 QStringLiteral("SELECT * FROM aidat_ozet WHERE bolum_id = ? ORDER BY rowid"),
                 {bolumId})) {
            // Uses the same -1 for a missing contact as kalanBorclar, so amounts closed for such a
            // row are still found in tahsil.
            const std::int64_t cariId = okuma::tamsayi(s, u"cari_id").value_or(-1);
            const Dec acik = tutarSutunu(s, u"acik");
            const auto t = tahsil.find(cariId);
            const Dec alinan = t == tahsil.end() ? Dec() : t->second;
            // Leaves out people with nothing open and nothing collected.
            if (!acik.isPositive() && !alinan.isPositive()) continue;
            Dec kalan = acik.minus(alinan);
            if (kalan.isNegative()) kalan = Dec();
            const auto ad = isimler.find(cariId);
            sonuc.push_back({bolumId, etiket, ad == isimler.end() ? kKisi : ad->second,
                             Dec::money(acik), Dec::money(alinan), Dec::money(kalan),
                             Dec::money(tutarSutunu(s, u"geciken"))});
        }
    }
    return sonuc;
}

// Lists what the payer would settle today, in payment order, with the total. An unknown unit gives
// an empty list and "0.00".
std::pair<std::vector<AcikBorc>, QString> KesintiOkuma::odenecekBorclar(std::int64_t bolumId,
                                                                        std::int64_t odeyen) {
    if (!db().ilkSatir(QStringLiteral("SELECT 1 FROM aidat_bolum WHERE id = ?"), {bolumId})) {
        return {{}, QStringLiteral("0.00")};
    }
    const Tahsilatlar tahsilatlar = cihazTahsilatlari();
    const auto t = tahsilatlar.find(bolumId);
    // Called even without device payments, as it is also what loads the debts; an empty list
    // leaves kalan equal to acik.
    const auto [borclar, sakinliklar] =
        kalanBorclar(bolumId, t == tahsilatlar.end() ? std::vector<Tahsilat>{} : t->second);
    const auto isimler = adlar(db(),
                               QStringLiteral("SELECT id, ad FROM cari WHERE id IN (SELECT cari_id "
                                              "FROM aidat_borc WHERE bolum_id = ?)"),
                               {bolumId});
    std::vector<AcikBorc> satirlar;
    Dec toplam;
    // Uses the same ordering as the payment replay, so the list shows which debt a payment made
    // today would close first.
    for (std::size_t i : odemeSirasi(borclar, sakinliklar, odeyen, bugun())) {
        const Borc& b = borclar[i];
        if (!b.kalan.isPositive()) continue;
        toplam = toplam.plus(b.kalan);
        // Kişi başı toplamlar (eksi kimlik) satır olmaz ama toplama girer.
        if (b.id <= 0) continue;
        // With shortened data the list can be empty while the total is not: a single per-person
        // total of 80 gives no rows and "80.00".
        const auto ad = isimler.find(b.cariId);
        satirlar.push_back({ad == isimler.end() ? QString() : ad->second, b.aciklama,
                            Dec::money(b.kalan), b.vade});
    }
    return {std::move(satirlar), Dec::money(toplam)};
}

// No value means the stored permissions or their "aidat" list are absent, which differs from an
// empty set, where the list exists but grants nothing. The list pointer refers into izinler, so
// that object has to stay alive through the loop.
std::optional<QSet<QString>> KesintiOkuma::aidatIzinleri() {
    const auto izinler = metaJson(QStringLiteral("permissions"));
    const Json* liste = izinler ? okuma::liste(*izinler, "aidat") : nullptr;
    if (!liste) return std::nullopt;
    QSet<QString> sonuc;
    for (const Json& e : *liste) {
        // An entry that is not a string is kept as its JSON text instead of being dropped or
        // failing the read.
        sonuc.insert(e.is_string() ? qmetin(e.get_ref<const std::string&>()) : jsonMetni(e));
    }
    return sonuc;
}

// Tests that the time stamp of the dues data is stored, whatever its value, so a unit list that is
// merely empty still counts as having data.
bool KesintiOkuma::aidatBilgisiVar() {
    return vt_->meta(QStringLiteral("aidat_saati")).has_value();
}

}  // namespace lorbek
