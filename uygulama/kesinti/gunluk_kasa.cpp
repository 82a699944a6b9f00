// Günlük kasa ve vardiya kasası: hesapların sunucu bakiyesi ve üstüne cihazın henüz yansımamış
// para hareketleri.
#include "kesinti/gunluk_kasa.h"

#include "kesinti/kesinti_okuma.h"
#include "veri/veritabani.h"

namespace lorbek {

bool KasaHesabi::tl() const {
    return !paraBirimi || paraBirimi == u"TRY";
}

std::optional<KasaHesabi> GunlukKasa::hesap(std::int64_t id) const {
    for (const KasaHesabi& h : hesaplar) {
        if (h.hesapId == id) return h;
    }
    return std::nullopt;
}

namespace {

const QString kOlaySorgusu = QStringLiteral(
    "SELECT g.client_uuid, g.tur, g.zarf, g.durum, s.islenme FROM giden g LEFT JOIN sonuc s ON "
    "s.client_uuid = g.client_uuid WHERE g.durum != ? AND g.tur IN ('sale.create', "
    "'payment.create', 'expense.create', 'aidat.collect', 'income.create', 'record.cancel', "
    "'sale.cancel')");

bool iptalMi(const QString& tur) {
    return tur == u"record.cancel" || tur == u"sale.cancel";
}

std::optional<An> anOku(const std::optional<QString>& metin) {
    return metin ? isoOku(*metin) : std::nullopt;
}

KesintiOkuma::KasaOlayi kasaOlayi(const Satir& s, Json zarf) {
    KesintiOkuma::KasaOlayi o;
    o.clientUuid = okuma::metin(s, u"client_uuid").value_or(QString());
    o.tur = okuma::metin(s, u"tur").value_or(QString());
    o.isGunu = okuma::metin(zarf, "business_date");
    o.kabul = okuma::metin(s, u"durum") == u"kabul";
    o.olusma = anOku(okuma::metinIse(zarf, "occurred_at"));
    o.islenme = anOku(okuma::metin(s, u"islenme"));
    o.zarf = std::move(zarf);
    return o;
}

}  // namespace

KesintiOkuma::KasaHesaplari KesintiOkuma::kasaHesaplari() {
    KasaHesaplari harita;
    const auto metin = vt_->meta(QStringLiteral("pos_registers"));
    if (!metin) return harita;
    const Json liste = jsonOku<Json>(utf8(*metin));
    if (!liste.is_array()) return harita;
    for (const Json& k : liste) {
        if (!k.is_object()) continue;
        const auto id = okuma::tamsayi(k, "id");
        if (!id) continue;
        harita[*id] = {{QStringLiteral("cash"), okuma::tamsayi(k, "cash_account_id")},
                       {QStringLiteral("card"), okuma::tamsayi(k, "card_account_id")},
                       {QStringLiteral("transfer"), okuma::tamsayi(k, "transfer_account_id")}};
    }
    return harita;
}

std::vector<KesintiOkuma::Etki> KesintiOkuma::etkiler(const KasaOlayi& olay,
                                                      const KasaHesaplari& kasalar) {
    std::vector<Etki> sonuc;
    const Json* yuk = okuma::nesne(olay.zarf, "payload");
    if (!yuk) return sonuc;
    if (olay.tur == u"sale.create") {
        const Json* odemeler = okuma::liste(*yuk, "payments");
        if (!odemeler) return sonuc;
        const auto kasaId = okuma::tamsayi(*yuk, "register_id");
        for (const Json& o : *odemeler) {
            if (!o.is_object()) continue;
            const auto yontem = okuma::metinIse(o, "method");
            if (yontem == u"credit") continue;
            auto hesap = okuma::tamsayi(o, "account_id");
            if (!hesap && kasaId && yontem) {
                const auto kasa = kasalar.find(*kasaId);
                if (kasa != kasalar.end()) {
                    const auto h = kasa->second.find(*yontem);
                    if (h != kasa->second.end()) hesap = h->second;
                }
            }
            if (!hesap) continue;
            const auto t = okuma::tutar(o, "amount");
            if (!t) return sonuc;  // okunamayan tutar: olayın kalanı düşer
            sonuc.push_back({*hesap, *t, true});
        }
        return sonuc;
    }
    bool giris = true;
    if (olay.tur == u"payment.create") {
        giris = okuma::metinIse(*yuk, "type") == u"collection";
    } else if (olay.tur == u"expense.create") {
        giris = false;
    } else if (olay.tur != u"aidat.collect" && olay.tur != u"income.create") {
        return sonuc;
    }
    const auto hesap = okuma::tamsayi(*yuk, "account_id");
    if (!hesap) return sonuc;
    const auto t = okuma::tutar(*yuk, "amount");
    if (t) sonuc.push_back({*hesap, *t, giris});
    return sonuc;
}

KesintiOkuma::HareketOlaylari KesintiOkuma::hareketleriOku(const KasaHesaplari* kasalar,
                                                           std::optional<std::int64_t> kullanici,
                                                           std::optional<An> baslangic) {
    HareketOlaylari sonuc;
    Degerler parametreler{QStringLiteral("ret")};
    QString sql = kOlaySorgusu;
    if (kullanici) {
        sql += QStringLiteral(" AND g.kullanici_id = ?");
        parametreler.push_back(*kullanici);
    }
    Ifade satirlar =
        okuma::sorgula(db(), sql + QStringLiteral(" ORDER BY g.device_seq"), parametreler);
    while (satirlar.adim()) {
        const Satir s = satirlar.satir();
        auto zarf = json(okuma::metin(s, u"zarf"));
        if (!zarf) continue;
        HareketOlayi h;
        h.olay = kasaOlayi(s, std::move(*zarf));
        if (baslangic && (!h.olay.olusma || *h.olay.olusma < *baslangic)) continue;
        if (iptalMi(h.olay.tur)) {
            h.hedef = hedef(h.olay);
        } else {
            if (const Json* yuk = okuma::nesne(h.olay.zarf, "payload")) {
                h.yukVar = true;
                h.tutar = tutar(h.olay.tur, *yuk);
                h.tahsilat = okuma::metinIse(*yuk, "type") == u"collection";
            }
            if (kasalar) h.etkiler = etkiler(h.olay, *kasalar);
        }
        h.olay.zarf = Json();
        (iptalMi(h.olay.tur) ? sonuc.iptaller : sonuc.olaylar).push_back(std::move(h));
    }
    return sonuc;
}

GunlukKasa KesintiOkuma::gunlukKasa(An an) {
    const std::vector<HesapOzeti> hesapListesi = hesaplar();
    const KasaHesaplari kasalar = kasaHesaplari();
    return gunlukKasa(an, hesapListesi, hareketleriOku(&kasalar));
}

GunlukKasa KesintiOkuma::gunlukKasa(An an, const std::vector<HesapOzeti>& hesapListesi,
                                    const HareketOlaylari& hareketler) {
    const QString gunMetni = gun(an);
    std::map<std::int64_t, std::optional<An>> bakiyeSaatleri;
    for (const HesapOzeti& h : hesapListesi) bakiyeSaatleri[h.id] = anOku(h.bakiyeSaati);

    // İptal edilen olay → onu hedefleyen ilk iptal.
    std::map<QString, const KasaOlayi*> iptalEden;
    for (const HareketOlayi& i : hareketler.iptaller) {
        if (i.hedef) iptalEden.try_emplace(*i.hedef, &i.olay);
    }

    // Olay, hesabın sunucu bakiyesine henüz yansımamışsa o günün kasasında sayılır.
    auto sayilir = [&](const KasaOlayi& o, std::int64_t hesapId) {
        if (o.isGunu.value_or(QString()) > gunMetni) return false;
        if (!o.kabul) return true;
        const auto it = bakiyeSaatleri.find(hesapId);
        if (it == bakiyeSaatleri.end() || !it->second) return true;
        const auto zaman = o.islenme ? o.islenme : o.olusma;
        return zaman && *zaman > *it->second;
    };

    std::map<std::int64_t, Dec> giris;
    std::map<std::int64_t, Dec> cikis;
    auto ekle = [&](std::int64_t hesapId, const Dec& tutar, bool girisYonu) {
        Dec& toplam = girisYonu ? giris[hesapId] : cikis[hesapId];
        toplam = toplam.plus(tutar);
    };
    for (const HareketOlayi& okunan : hareketler.olaylar) {
        const KasaOlayi& o = okunan.olay;
        const auto iptal = iptalEden.find(o.clientUuid);
        for (const Etki& e : okunan.etkiler) {
            const bool sayildi = sayilir(o, e.hesapId);
            if (iptal == iptalEden.end()) {
                if (sayildi) ekle(e.hesapId, e.tutar, e.giris);
                continue;
            }
            // İptal edilmiş olay: yalnız biri bakiyeye yansımışsa ötekinin etkisi görünür.
            const bool iptalSayildi = sayilir(*iptal->second, e.hesapId);
            if (sayildi && !iptalSayildi) ekle(e.hesapId, e.tutar, e.giris);
            if (!sayildi && iptalSayildi) ekle(e.hesapId, e.tutar, !e.giris);
        }
    }

    GunlukKasa kasa;
    kasa.hesaplar.reserve(hesapListesi.size());
    for (const HesapOzeti& h : hesapListesi) {
        KasaHesabi k;
        k.hesapId = h.id;
        k.ad = h.ad;
        k.sunucuBakiyesi = h.bakiye;
        k.bakiyeSaati = h.bakiyeSaati;
        const Dec g = giris.count(h.id) ? giris[h.id] : Dec();
        const Dec c = cikis.count(h.id) ? cikis[h.id] : Dec();
        k.giris = Dec::money(g);
        k.cikis = Dec::money(c);
        if (h.bakiye) k.guncel = Dec::money(Dec::of(*h.bakiye).plus(g).minus(c));
        k.tur = h.tur;
        k.paraBirimi = h.paraBirimi;
        kasa.hesaplar.push_back(std::move(k));
    }
    return kasa;
}

OturumKasasi KesintiOkuma::oturumKasasi(std::int64_t kullaniciId, An baslangic) {
    OturumKasasi sonuc;
    sonuc.baslangic = baslangic;
    std::vector<HesapOzeti> nakit;
    for (HesapOzeti& h : hesaplar()) {
        if (h.tur == u"cash" && (!h.paraBirimi || h.paraBirimi == u"TRY")) {
            nakit.push_back(std::move(h));
        }
    }
    if (nakit.empty()) return sonuc;
    QSet<std::int64_t> nakitKimlikleri;
    for (const HesapOzeti& h : nakit) nakitKimlikleri.insert(h.id);
    const KasaHesaplari kasalar = kasaHesaplari();

    // Kullanıcının vardiya başından beri yazdığı olaylar.
    const HareketOlaylari liste = hareketleriOku(&kasalar, kullaniciId, baslangic);
    QSet<QString> olayKimlikleri;
    for (const HareketOlayi& h : liste.olaylar) olayKimlikleri.insert(h.olay.clientUuid);

    std::map<std::int64_t, Dec> giris;
    std::map<std::int64_t, Dec> cikis;
    std::map<std::int64_t, std::int64_t> hareket;
    auto etkile = [&](const std::vector<Etki>& olayEtkileri, bool ters, bool say) {
        for (const Etki& e : olayEtkileri) {
            if (!nakitKimlikleri.contains(e.hesapId)) continue;
            if (say) ++hareket[e.hesapId];
            Dec& toplam = e.giris != ters ? giris[e.hesapId] : cikis[e.hesapId];
            toplam = toplam.plus(e.tutar);
        }
    };

    QSet<QString> iptalEdilen;
    QSet<QString> disaridaTersine;  // vardiya dışındaki bir olay yalnız bir kez tersine çevrilir
    for (const HareketOlayi& i : liste.iptaller) {
        const auto& h = i.hedef;
        if (!h) continue;
        if (olayKimlikleri.contains(*h)) {
            iptalEdilen.insert(*h);
            continue;
        }
        // Hedef vardiyanın dışında ya da başka kullanıcının: iptal parayı geri çıkarır.
        if (disaridaTersine.contains(*h)) continue;
        const auto s = db().ilkSatir(
            QStringLiteral(
                "SELECT tur, zarf, durum FROM giden WHERE client_uuid = ? AND durum != ?"),
            {*h, QStringLiteral("ret")});
        if (!s) continue;
        auto zarf = json(okuma::metin(*s, u"zarf"));
        if (!zarf) continue;
        KasaOlayi hedefOlay;
        hedefOlay.clientUuid = *h;
        hedefOlay.tur = okuma::metin(*s, u"tur").value_or(QString());
        hedefOlay.zarf = std::move(*zarf);
        disaridaTersine.insert(*h);
        etkile(etkiler(hedefOlay, kasalar), true, true);
    }
    for (const HareketOlayi& o : liste.olaylar) {
        if (!iptalEdilen.contains(o.olay.clientUuid)) {
            etkile(o.etkiler, false, true);
            continue;
        }
        for (const Etki& e : o.etkiler) {
            if (nakitKimlikleri.contains(e.hesapId)) ++hareket[e.hesapId];
        }
    }

    const GunlukKasa simdi = gunlukKasa(saat_());
    for (const HesapOzeti& h : nakit) {
        if (hareket[h.id] <= 0) continue;
        const auto satir = simdi.hesap(h.id);
        const Dec beklenen =
            Dec::of(satir && satir->sunucuBakiyesi ? *satir->sunucuBakiyesi : QStringLiteral("0"))
                .plus(Dec::of(satir ? satir->giris : QStringLiteral("0")))
                .minus(Dec::of(satir ? satir->cikis : QStringLiteral("0")));
        const Dec g = giris.count(h.id) ? giris[h.id] : Dec();
        const Dec c = cikis.count(h.id) ? cikis[h.id] : Dec();
        const Dec acilis = beklenen.minus(g).plus(c);
        sonuc.hesaplar.push_back({h.id, h.ad, Dec::money(acilis), Dec::money(g), Dec::money(c),
                                  Dec::money(beklenen),
                                  satir.has_value() && satir->sunucuBakiyesi.has_value()});
    }
    return sonuc;
}

}  // namespace lorbek
