#include "demo_defteri.h"

#include "uc_yardimcilari.h"

namespace lorbek::test {

using namespace uc;

namespace {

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

SiraliJson* DemoDefteri::oge(qint64 sirket, const Etki& e) {
    auto it = veriler_.find(sirket);
    if (it == veriler_.end()) return nullptr;
    SiraliJson* dizi = &*it;
    for (const std::string& k : e.yol) {
        if (!dizi->is_object() || !dizi->contains(k)) return nullptr;
        dizi = &(*dizi)[k];
    }
    if (!dizi->is_array()) return nullptr;
    for (SiraliJson& o : *dizi) {
        if (o.is_object() && tamsayi(o, e.kimlik.c_str()) == e.id) return &o;
    }
    return nullptr;
}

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

DemoDefteri::Kayit DemoDefteri::etkiler(qint64 sirket, const SiraliJson& olay) const {
    Kayit k;
    k.sirket = sirket;
    const QString tur = metin(olay, "kind").value_or(QString());
    const QString gun = metin(olay, "business_date").value_or(QString());
    const QString ay = gun.left(7);
    if (!olay.contains("payload") || !olay["payload"].is_object()) return k;
    const SiraliJson& y = olay["payload"];
    const auto cari = tamsayi(y, "contact_id");
    const auto hesap = tamsayi(y, "account_id");
    const Dec tutar = defterTutari(y, "amount");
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
                k.etkiler.push_back({{"items"},
                                     "id",
                                     *urun,
                                     "stock",
                                     defterEksi(miktar.multipliedBy(carpan)),
                                     false});
            }
            if (toplam.isZero()) toplam = Dec::round2(satirlar);
        }
        k.ozet.push_back({gun, "sales_today", toplam});
    } else if (tur == u"payment.create") {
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
        // Bölümün borcu: açık ve geciken tutar ile en eski açık borçlar düşer.
        const auto bolum = tamsayi(y, "unit_id");
        const auto it = veriler_.find(sirket);
        if (bolum && it != veriler_.end() && it->contains("aidat") && (*it)["aidat"].is_object()) {
            const SiraliJson& aidat = (*it)["aidat"];
            for (const SiraliJson& d : aidat.value("debts", SiraliJson::array())) {
                if (tamsayi(d, "unit_id") != bolum) continue;
                for (const char* alan : {"open", "overdue"}) {
                    const Dec dus = Dec::min(tutar, defterTutari(d, alan));
                    k.etkiler.push_back(
                        {{"aidat", "debts"}, "unit_id", *bolum, alan, defterEksi(dus)});
                }
            }
            Dec kalan = tutar;
            for (const SiraliJson& b : aidat.value("open_charges", SiraliJson::array())) {
                if (tamsayi(b, "unit_id") != bolum || !kalan.isPositive()) continue;
                const Dec dus = Dec::min(kalan, defterTutari(b, "open"));
                kalan = kalan.minus(dus);
                k.etkiler.push_back(
                    {{"aidat", "open_charges"}, "id", *tamsayi(b, "id"), "open", defterEksi(dus)});
            }
        }
    }
    return k;
}

void DemoDefteri::uygula(const Kayit& k, int isaret, An simdi) {
    for (const Etki& e : k.etkiler) {
        SiraliJson* o = oge(k.sirket, e);
        if (!o) continue;
        const Dec d = isaret > 0 ? e.miktar : defterEksi(e.miktar);
        const Dec yeni = defterTutari(*o, e.alan.c_str()).plus(d);
        (*o)[e.alan] = utf8(e.para ? Dec::money(yeni) : yeni.toString());
        // Aidat ve bütçe verisi bu andan itibaren işlenmiş sayılır.
        if (e.yol.size() > 1) veriler_[k.sirket][e.yol.front()]["at"] = utf8(isoMetni(simdi));
    }
    for (const OzetEtkisi& o : k.ozet) {
        auto& r = rakamlar_[{k.sirket, o.donem, o.anahtar}];
        r.first += isaret;
        r.second = isaret > 0 ? r.second.plus(o.miktar) : r.second.minus(o.miktar);
    }
}

void DemoDefteri::isle(qint64 sirket, const SiraliJson& olay, const SiraliJson& sonuc, An simdi) {
    if (metin(sonuc, "status") != u"accepted") return;
    std::lock_guard k(kilit_);
    const QString id = metin(olay, "client_uuid").value_or(QString());
    if (metin(olay, "kind") == u"record.cancel") {
        const auto hedef =
            olay.contains("refs") ? metin(olay["refs"], "target_client_uuid") : std::nullopt;
        if (hedef && kayitlar_.contains(*hedef)) uygula(kayitlar_.take(*hedef), -1, simdi);
        return;
    }
    Kayit kayit = etkiler(sirket, olay);
    uygula(kayit, 1, simdi);
    kayitlar_.insert(id, std::move(kayit));
}

std::optional<SiraliJson> DemoDefteri::veri(qint64 sirket, QDate bugun, An simdi) const {
    std::lock_guard k(kilit_);
    const auto it = veriler_.find(sirket);
    if (it == veriler_.end()) return std::nullopt;
    SiraliJson v = *it;
    const QString gun = bugun.toString(QStringLiteral("yyyy-MM-dd"));
    SiraliJson ozet = {{"date", utf8(gun)}, {"at", utf8(isoMetni(simdi))}};
    for (const char* a : {"sales_today", "collections_today", "expenses_today"}) {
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
