/*
 * Keeps a running ledger over per-company JSON data, so that accepted events change balances,
 * stock, dues debts and summary figures, and a cancellation undoes them. An event is first turned
 * into a record of signed effects, which is then applied and stored under its client_uuid;
 * cancelling applies that same record with the opposite sign. Snapshots are built on demand from a
 * copy of the data, with the dues totals and summary worked out at that moment. The public calls
 * take the lock on the shared maps, while the helpers take none and rely on the caller holding it.
 */
#include "demo_defteri.h"

#include <QSet>
#include <algorithm>

#include "uc_yardimcilari.h"

namespace lorbek::test {

using namespace uc;

namespace {

// A missing field gives zero just as unreadable text does, so callers can add the result without
// checking it.
Dec defterTutari(const SiraliJson& j, const char* anahtar) {
    const auto m = metin(j, anahtar);
    try {
        return m ? Dec(*m) : Dec();
    } catch (...) {
        return Dec();  // okunamayan tutar gösterimde sıfır sayılır
    }
}

Dec defterEksi(const Dec& d) {
    return Dec().minus(d);
}

}  // namespace

DemoDefteri::DemoDefteri(QMap<qint64, SiraliJson> veriler) : veriler_(std::move(veriler)) {}

// Follows the effect's key path down to an array and returns the element whose id field matches,
// or null when a step is missing. The pointer leads into veriler_ itself, so writing through it
// changes the ledger.
SiraliJson* DemoDefteri::oge(qint64 sirket, const Etki& e) {
    auto it = veriler_.find(sirket);
    if (it == veriler_.end()) return nullptr;
    SiraliJson* dizi = &*it;
    for (const std::string& k : e.yol) {
        // The key is tested first because the non-const [] would insert a null member for an
        // absent key.
        if (!dizi->is_object() || !dizi->contains(k)) return nullptr;
        dizi = &(*dizi)[k];
    }
    if (!dizi->is_array()) return nullptr;
    for (SiraliJson& o : *dizi) {
        if (o.is_object() && tamsayi(o, e.kimlik.c_str()) == e.id) return &o;
    }
    return nullptr;
}

// An account named in the payment wins, then the register's account, then the first account of the
// matching type. A method other than cash or card, including a missing one, is treated as a bank
// transfer.
std::optional<qint64> DemoDefteri::hesapBul(qint64 sirket, const SiraliJson& odeme,
                                            std::optional<qint64> kasaNoktasi) const {
    if (const auto id = tamsayi(odeme, "account_id")) return id;
    const QString yol = metin(odeme, "method").value_or(QString());
    const auto it = veriler_.find(sirket);
    if (it == veriler_.end()) return std::nullopt;
    // Satış noktasının o ödeme yoluna bağlı hesabı, yoksa o türün ilk hesabı.
    const char* anahtar = yol == u"cash"   ? "cash_account_id"
                          : yol == u"card" ? "card_account_id"
                                           : "transfer_account_id";
    if (it->contains("pos_registers") && (*it)["pos_registers"].is_array()) {
        for (const SiraliJson& n : (*it)["pos_registers"]) {
            // Without a register id no entry is skipped, so the first register that has an account
            // for this method is used.
            if (kasaNoktasi && tamsayi(n, "id") != kasaNoktasi) continue;
            if (const auto id = tamsayi(n, anahtar)) return id;
        }
    }
    const char* tur = yol == u"cash" ? "cash" : yol == u"card" ? "pos" : "bank";
    if (it->contains("accounts") && (*it)["accounts"].is_array()) {
        for (const SiraliJson& h : (*it)["accounts"]) {
            if (metin(h, "type") == QLatin1String(tur)) return tamsayi(h, "id");
        }
    }
    return std::nullopt;
}

// Only computes the effects and changes no ledger data, so the result can be applied now and
// reversed later. An unknown kind or a missing payload gives a record without effects.
DemoDefteri::Kayit DemoDefteri::etkiler(qint64 sirket, const SiraliJson& olay) const {
    Kayit k;
    k.sirket = sirket;
    const QString tur = metin(olay, "kind").value_or(QString());
    const QString gun = metin(olay, "business_date").value_or(QString());
    // The first seven characters of yyyy-MM-dd give yyyy-MM, the period key of the monthly
    // figures; veri() cuts its date the same way to find them.
    const QString ay = gun.left(7);
    if (!olay.contains("payload") || !olay["payload"].is_object()) return k;
    const SiraliJson& y = olay["payload"];
    const auto cari = tamsayi(y, "contact_id");
    const auto hesap = tamsayi(y, "account_id");
    const Dec tutar = defterTutari(y, "amount");
    // Positive amounts raise what the contact owes. An event without a contact simply adds no
    // effect here.
    auto cariye = [&](const Dec& d) {
        if (cari) k.etkiler.push_back({{"contacts"}, "id", *cari, "balance", d});
    };
    auto hesaba = [&](std::optional<qint64> id, const Dec& d) {
        if (id) k.etkiler.push_back({{"account_balances"}, "id", *id, "balance", d});
    };
    if (tur == u"sale.create") {
        Dec toplam;
        const auto nokta = tamsayi(y, "register_id");
        if (y.contains("payments") && y["payments"].is_array()) {
            for (const SiraliJson& o : y["payments"]) {
                const Dec t = defterTutari(o, "amount");
                // Credit counts towards the sales total too: 100 in cash and 50 on credit add 100
                // to the account, 50 to the contact's balance and 150 to sales_today.
                toplam = toplam.plus(t);
                if (metin(o, "method") == u"credit")
                    cariye(t);  // veresiye: cari borçlanır
                else
                    hesaba(hesapBul(sirket, o, nokta), t);
            }
        }
        if (y.contains("lines") && y["lines"].is_array()) {
            Dec satirlar;
            for (const SiraliJson& s : y["lines"]) {
                const Dec miktar = defterTutari(s, "quantity");
                // The line total is summed before the item check, so lines without an item_id
                // still count in the sale even though they move no stock.
                satirlar = satirlar.plus(miktar.multipliedBy(defterTutari(s, "unit_gross")));
                const auto urun = tamsayi(s, "item_id");
                if (!urun) continue;
                // Koli gibi birimde miktar ana birime çevrilir.
                Dec carpan = Dec::one();
                const auto birim = metin(s, "unit");
                const auto it = veriler_.find(sirket);
                if (birim && it != veriler_.end() && it->contains("items")) {
                    for (const SiraliJson& u : (*it)["items"]) {
                        if (tamsayi(u, "id") != urun || !u.contains("units")) continue;
                        for (const SiraliJson& b : u["units"])
                            if (metin(b, "unit") == *birim)
                                carpan = Dec(QString::number(tamsayi(b, "factor").value_or(1)));
                    }
                }
                // The trailing false marks the value as a quantity, so uygula writes it with
                // toString instead of the money format.
                k.etkiler.push_back({{"items"},
                                     "id",
                                     *urun,
                                     "stock",
                                     defterEksi(miktar.multipliedBy(carpan)),
                                     false});
            }
            // The line sum stands in only when the payments add up to zero, for example when the
            // event carries none.
            if (toplam.isZero()) toplam = Dec::round2(satirlar);
        }
        k.ozet.push_back({gun, "sales_today", toplam});
    } else if (tur == u"payment.create") {
        // A collection puts money into the account and lowers the contact's debt; other payment
        // types do the reverse and leave collections_today alone.
        const bool tahsilat = metin(y, "type") == u"collection";
        hesaba(hesap, tahsilat ? tutar : defterEksi(tutar));
        cariye(tahsilat ? defterEksi(tutar) : tutar);
        if (tahsilat) k.ozet.push_back({gun, "collections_today", tutar});
    } else if (tur == u"expense.create") {
        hesaba(hesap, defterEksi(tutar));
        if (const auto kategori = tamsayi(y, "category_id"))
            k.etkiler.push_back(
                {{"budget_limits", "rows"}, "category_id", *kategori, "spent", tutar});
        k.ozet.push_back({gun, "expenses_today", tutar});
        k.ozet.push_back({ay, "expenses_month", tutar});
    } else if (tur == u"income.create") {
        hesaba(hesap, tutar);
        k.ozet.push_back({ay, "income_month", tutar});
    } else if (tur == u"aidat.collect") {
        hesaba(hesap, tutar);
        k.ozet.push_back({ay, "dues_month", tutar});
        // Runs after the account and summary effects, which therefore take the full amount even if
        // the debts absorb less.
        aidatDagit(sirket, olay, tutar, k);
    }
    return k;
}

// Tahsilatın borçlara dağıtımı: ödeyenin kendi borçları; ödeyen o gün malikse, malik olduğundan
// beri düzenlenmiş öteki borçlar da (eski maliklerinki hariç). Her grup vade, düzenleme tarihi ve
// kimlik sırasıyla; artan tutar düşer.
void DemoDefteri::aidatDagit(qint64 sirket, const SiraliJson& olay, const Dec& tutar,
                             Kayit& k) const {
    const SiraliJson& y = olay["payload"];
    const auto bolum = tamsayi(y, "unit_id");
    const auto odeyen = tamsayi(y, "contact_id");
    const auto it = veriler_.find(sirket);
    if (!bolum || !odeyen || it == veriler_.end() || !it->contains("aidat") ||
        !(*it)["aidat"].is_object())
        return;
    const SiraliJson& aidat = (*it)["aidat"];
    const QString gun = metin(olay, "business_date").value_or(QString());
    // Set before any debt is looked at, so a payment that finds nothing open is still recorded.
    // The receipt number stays empty until isle fills it in from the result.
    k.odeme = AidatOdemesi{
        metin(olay, "client_uuid").value_or(QString()), *bolum, *odeyen, gun, tutar, std::nullopt};

    struct Sakinlik {
        qint64 cari;
        bool malik;
        QString baslangic;
        std::optional<QString> bitis;
        // Both ends are inclusive and a missing end means still resident. Plain string comparison
        // works because ISO dates sort in calendar order.
        bool etkin(const QString& g) const { return baslangic <= g && (!bitis || *bitis >= g); }
    };
    std::vector<Sakinlik> sakinlar;
    for (const SiraliJson& b : aidat.value("units", SiraliJson::array())) {
        if (tamsayi(b, "id") != bolum) continue;
        for (const SiraliJson& r : b.value("residents", SiraliJson::array())) {
            if (const auto c = tamsayi(r, "contact_id"))
                sakinlar.push_back({*c, metin(r, "role") == u"malik",
                                    metin(r, "starts_on").value_or(QString()),
                                    metin(r, "ends_on")});
        }
    }
    std::optional<QString> malikBasi;
    QSet<qint64> etkinMalikler, eskiMalikler;
    for (const Sakinlik& s : sakinlar) {
        if (!s.malik || !s.etkin(gun)) continue;
        etkinMalikler.insert(s.cari);
        // If the payer has several ownership periods covering the day, the latest start applies.
        if (s.cari == *odeyen && (!malikBasi || s.baslangic > *malikBasi)) malikBasi = s.baslangic;
    }
    // Someone with both an ended and a current ownership period is not a former owner, which is
    // why the active set must be complete before this loop.
    for (const Sakinlik& s : sakinlar)
        if (s.malik && !etkinMalikler.contains(s.cari)) eskiMalikler.insert(s.cari);

    // Borçlara işaretçiler tutulur: dizinin kendisi gezilir (value() bir kopya verir).
    static const SiraliJson bos = SiraliJson::array();
    const auto borclar = aidat.find("open_charges");
    std::vector<const SiraliJson*> kendi, diger;
    for (const SiraliJson& b : borclar == aidat.end() ? bos : *borclar) {
        if (tamsayi(b, "unit_id") != bolum || !defterTutari(b, "open").isPositive()) continue;
        const qint64 cari = tamsayi(b, "contact_id").value_or(-1);
        if (cari == *odeyen) {
            kendi.push_back(&b);
        } else if (malikBasi && !eskiMalikler.contains(cari) &&
                   metin(b, "issued_on").value_or(*malikBasi) >= *malikBasi) {
            diger.push_back(&b);
        }
    }
    auto sirala = [](std::vector<const SiraliJson*>& l) {
        // The tuple compares due date first, then issue date, then id; a missing date is an empty
        // string and sorts to the front.
        std::stable_sort(l.begin(), l.end(), [](const SiraliJson* a, const SiraliJson* b) {
            const auto anahtar = [](const SiraliJson* x) {
                return std::tuple(metin(*x, "due_on").value_or(QString()),
                                  metin(*x, "issued_on").value_or(QString()),
                                  tamsayi(*x, "id").value_or(0));
            };
            return anahtar(a) < anahtar(b);
        });
    };
    sirala(kendi);
    sirala(diger);
    // The groups are sorted apart and joined afterwards, so the payer's own debts are settled
    // first even when another debt fell due earlier.
    kendi.insert(kendi.end(), diger.begin(), diger.end());
    Dec kalan = tutar;
    for (const SiraliJson* b : kendi) {
        if (!kalan.isPositive()) break;
        // With 150 paid against debts of 100 and 80, the first drops by 100 and the second by 50,
        // leaving 30 open.
        const Dec dus = Dec::min(kalan, defterTutari(*b, "open"));
        kalan = kalan.minus(dus);
        k.etkiler.push_back(
            {{"aidat", "open_charges"}, "id", *tamsayi(*b, "id"), "open", defterEksi(dus)});
    }
}

// The sign is 1 to apply and -1 to reverse. Passing the same record both ways makes the additions
// cancel out, with counts following the sign as well.
void DemoDefteri::uygula(const Kayit& k, int isaret) {
    for (const Etki& e : k.etkiler) {
        SiraliJson* o = oge(k.sirket, e);
        // An effect whose target is not in the data is skipped, while the summary figures below
        // are still updated.
        if (!o) continue;
        const Dec d = isaret > 0 ? e.miktar : defterEksi(e.miktar);
        const Dec yeni = defterTutari(*o, e.alan.c_str()).plus(d);
        (*o)[e.alan] = utf8(e.para ? Dec::money(yeni) : yeni.toString());
    }
    for (const OzetEtkisi& o : k.ozet) {
        auto& r = rakamlar_[{k.sirket, o.donem, o.anahtar}];
        r.first += isaret;
        r.second = isaret > 0 ? r.second.plus(o.miktar) : r.second.minus(o.miktar);
    }
    if (k.odeme) {
        auto& l = odemeler_[k.sirket];
        if (isaret > 0) {
            l.push_back(*k.odeme);
        } else {
            // Reversal finds the payment by its client_uuid, so a cancelled payment no longer
            // counts towards last_payment.
            const QString id = k.odeme->kimlik;
            l.erase(std::remove_if(l.begin(), l.end(),
                                   [&](const AidatOdemesi& o) { return o.kimlik == id; }),
                    l.end());
        }
    }
}

// Events that were not accepted leave no trace. The lock covers both computing and applying,
// because the dues distribution depends on the open amounts it reads.
void DemoDefteri::isle(qint64 sirket, const SiraliJson& olay, const SiraliJson& sonuc, An) {
    if (metin(sonuc, "status") != u"accepted") return;
    std::lock_guard k(kilit_);
    const QString id = metin(olay, "client_uuid").value_or(QString());
    if (metin(olay, "kind") == u"record.cancel") {
        const auto hedef =
            olay.contains("refs") ? metin(olay["refs"], "target_client_uuid") : std::nullopt;
        // take() removes the record, so a second cancellation of the same target does nothing. The
        // stored amounts are reversed rather than recomputed, since the open debts may have
        // changed in between.
        if (hedef && kayitlar_.contains(*hedef)) uygula(kayitlar_.take(*hedef), -1);
        return;
    }
    Kayit kayit = etkiler(sirket, olay);
    if (kayit.odeme) kayit.odeme->makbuz = metin(sonuc, "final_number");
    // Must come before the next line, which moves the record away.
    uygula(kayit, 1);
    kayitlar_.insert(id, std::move(kayit));
}

// Adds a payment to the history only: open debts, account balances and summary figures stay as
// they are.
void DemoDefteri::aidatOdemesiEkle(qint64 sirket, AidatOdemesi odeme) {
    std::lock_guard k(kilit_);
    odemeler_[sirket].push_back(std::move(odeme));
}

// The period must have the form veri() looks up: yyyy-MM-dd for the keys ending in _today, yyyy-MM
// for those ending in _month.
void DemoDefteri::rakamEkle(qint64 sirket, const QString& donem, const std::string& anahtar,
                            qint64 adet, const Dec& toplam) {
    std::lock_guard k(kilit_);
    auto& r = rakamlar_[{sirket, donem, anahtar}];
    r.first += adet;
    r.second = r.second.plus(toplam);
}

// Returns copies made under the lock. Unlike the snapshot view, the charges keep their amount
// field and those already paid down to zero.
std::optional<DemoDefteri::AidatKayitlari> DemoDefteri::aidat(qint64 sirket) const {
    std::lock_guard k(kilit_);
    const auto it = veriler_.find(sirket);
    if (it == veriler_.end() || !it->contains("aidat") || !(*it)["aidat"].is_object())
        return std::nullopt;
    const SiraliJson& a = (*it)["aidat"];
    AidatKayitlari s;
    s.bolumler = a.value("units", SiraliJson::array());
    s.borclar = a.value("open_charges", SiraliJson::array());
    if (const auto o = odemeler_.find(sirket); o != odemeler_.end()) s.odemeler = o->second;
    return s;
}

// Görüntüdeki aidat: açık borçlar (ilk tutarsız) ve onlardan bölüm ve kişi başına toplamlar.
void DemoDefteri::aidatGorunumu(qint64 sirket, SiraliJson& aidat, const QString& bugun) const {
    struct Toplam {
        qint64 bolum = 0;
        std::optional<qint64> cari;
        Dec acik, geciken;
        std::optional<QString> enEskiVade, sonOdeme;
    };
    std::vector<Toplam> toplamlar;
    auto toplam = [&](qint64 bolum, std::optional<qint64> cari) -> Toplam& {
        // A linear search keeps rows in order of first appearance. The returned reference is valid
        // only until the next call, which may grow the vector and move its elements.
        for (Toplam& t : toplamlar)
            if (t.bolum == bolum && t.cari == cari) return t;
        toplamlar.push_back({bolum, cari, {}, {}, {}, {}});
        return toplamlar.back();
    };
    SiraliJson acik = SiraliJson::array();
    for (SiraliJson b : aidat.value("open_charges", SiraliJson::array())) {
        const Dec tutar = defterTutari(b, "open");
        // The row is created before the paid-off check below, so a unit and contact whose debts
        // are all settled still appear with zero totals.
        Toplam& t = toplam(tamsayi(b, "unit_id").value_or(0), tamsayi(b, "contact_id"));
        b.erase("amount");
        if (!tutar.isPositive()) continue;
        const QString vade = metin(b, "due_on").value_or(QString());
        t.acik = t.acik.plus(tutar);
        // A debt due today is not yet overdue, since only earlier dates count.
        if (vade < bugun) t.geciken = t.geciken.plus(tutar);
        if (!t.enEskiVade || vade < *t.enEskiVade) t.enEskiVade = vade;
        acik.push_back(std::move(b));
    }
    if (const auto o = odemeler_.find(sirket); o != odemeler_.end()) {
        for (const AidatOdemesi& p : o->second) {
            // Payments are grouped by payer, so someone who settled another person's debt gets a
            // row of their own with last_payment, even with nothing open.
            Toplam& t = toplam(p.bolum, p.cari);
            if (!t.sonOdeme || p.tarih > *t.sonOdeme) t.sonOdeme = p.tarih;
        }
    }
    SiraliJson borclar = SiraliJson::array();
    for (const Toplam& t : toplamlar) {
        SiraliJson d = {{"unit_id", t.bolum}};
        d["contact_id"] = t.cari ? SiraliJson(*t.cari) : SiraliJson();
        d["open"] = utf8(Dec::money(t.acik));
        d["overdue"] = utf8(Dec::money(t.geciken));
        d["oldest_due"] = t.enEskiVade ? SiraliJson(utf8(*t.enEskiVade)) : SiraliJson();
        d["last_payment"] = t.sonOdeme ? SiraliJson(utf8(*t.sonOdeme)) : SiraliJson();
        borclar.push_back(std::move(d));
    }
    aidat["debts"] = std::move(borclar);
    aidat["open_charges"] = std::move(acik);
}

std::optional<SiraliJson> DemoDefteri::veri(qint64 sirket, QDate bugun, An simdi) const {
    std::lock_guard k(kilit_);
    const auto it = veriler_.find(sirket);
    if (it == veriler_.end()) return std::nullopt;
    // All changes below go to this copy; the ledger keeps its full charges and never stores the
    // computed summary.
    SiraliJson v = *it;
    const QString gun = bugun.toString(QStringLiteral("yyyy-MM-dd"));
    const SiraliJson an = utf8(isoMetni(simdi));
    // Aidat ve bütçe verisi bu anda okunur: o ana dek işlenen her kayıt içindedir.
    if (v.contains("aidat") && v["aidat"].is_object()) {
        aidatGorunumu(sirket, v["aidat"], gun);
        v["aidat"]["at"] = an;
    }
    if (v.contains("budget_limits") && v["budget_limits"].is_object())
        v["budget_limits"]["at"] = an;
    SiraliJson ozet = {{"date", utf8(gun)}, {"at", an}};
    for (const char* a : {"sales_today", "collections_today", "expenses_today"}) {
        // A figure with no entry for this day is reported as count 0 and total zero, so each
        // summary key is present.
        const auto r = rakamlar_.find({sirket, gun, a});
        ozet[a] = {{"count", r == rakamlar_.end() ? 0 : r->second.first},
                   {"total", utf8(Dec::money(r == rakamlar_.end() ? Dec() : r->second.second))}};
    }
    for (const char* a : {"income_month", "expenses_month", "dues_month"}) {
        const auto r = rakamlar_.find({sirket, gun.left(7), a});
        ozet[a] = {{"count", r == rakamlar_.end() ? 0 : r->second.first},
                   {"total", utf8(Dec::money(r == rakamlar_.end() ? Dec() : r->second.second))}};
    }
    v["summary"] = std::move(ozet);
    return v;
}

}  // namespace lorbek::test
