// Günlük kasa ve vardiya kasası: hesapların sunucu bakiyesi ve üstüne cihazın henüz yansımamış
// para hareketleri.
#include "kesinti/gunluk_kasa.h"

#include <algorithm>

#include "kesinti/kesinti_okuma.h"
#include "kesinti/pos_ayari.h"
#include "veri/sema.h"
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

// Olay yazılırken çözülmüş sütunlar (veri/sema.h, GidenOzeti) dar `giden_hareket` indeksinden,
// cihaz sırasıyla okunur; zarf yalnız özeti olmayan satırda okunur. İşlenme anı yalnız kabul
// edilmiş olayda kullanılır: sonuç tablosuna yalnız onlar için bakılır.
const QString kHareketSutunlari = QStringLiteral(
    "SELECT g.device_seq, g.client_uuid, g.tur, g.durum, CASE g.tur WHEN 'sale.create' THEN 0 "
    "WHEN 'payment.create' THEN 1 WHEN 'expense.create' THEN 2 WHEN 'aidat.collect' THEN 3 WHEN "
    "'income.create' THEN 4 WHEN 'record.cancel' THEN 5 WHEN 'sale.cancel' THEN 6 END AS tur_kodu, "
    "g.durum = 'kabul' AS kabul, g.ozet, g.is_gunu, g.olay_ani, g.tutar, g.hesap_id, g.giris, "
    "g.kasa_id, g.odemeler, g.hedef, CASE WHEN g.durum = 'kabul' THEN (SELECT s.islenme FROM "
    "sonuc s WHERE s.client_uuid = g.client_uuid) END AS islenme "
    "FROM giden g WHERE g.durum != ? AND g.tur IN ");
// tur_kodu sırasıyla türlerin tel adları: satır başına metin ayrılmaz.
const QString kHareketTurleri[] = {
    QStringLiteral("sale.create"),    QStringLiteral("payment.create"),
    QStringLiteral("expense.create"), QStringLiteral("aidat.collect"),
    QStringLiteral("income.create"),  QStringLiteral("record.cancel"),
    QStringLiteral("sale.cancel"),
};
const QString kIptalTurleri = QStringLiteral("('record.cancel', 'sale.cancel')");
const QString kOlayTurleri = QStringLiteral(
    "('sale.create', 'payment.create', 'expense.create', 'aidat.collect', 'income.create')");

// Satışın ödeme parçalarını ("yöntem:hesap:tutar;..." , veri/sema.h) ayırmadan gezer.
template <class F>
void odemeleriGez(QStringView odemeler, F&& islev) {
    while (!odemeler.isEmpty()) {
        qsizetype son = odemeler.indexOf(u';');
        if (son < 0) son = odemeler.size();
        const QStringView parca = odemeler.first(son);
        odemeler = odemeler.sliced(std::min(son + 1, odemeler.size()));
        const qsizetype a = parca.indexOf(u':');
        const qsizetype b = a < 0 ? -1 : parca.indexOf(u':', a + 1);
        if (a != 1 || b < 0) continue;
        std::optional<std::int64_t> hesap;
        if (b > a + 1) {
            bool tamam = false;
            const qlonglong h = parca.sliced(a + 1, b - a - 1).toLongLong(&tamam);
            if (tamam) hesap = h;
        }
        const QStringView tutar = parca.sliced(b + 1);
        if (!islev(parca[0], hesap, tutar)) return;
    }
}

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
    // Aynı kimlik iki kez geçerse sonuncusu kalır.
    for (const KayitliKasa& k : kayitliKasalar(vt_->meta(QStringLiteral("pos_registers")))) {
        harita[k.id] = {{QStringLiteral("cash"), k.kimlik("cash_account_id")},
                        {QStringLiteral("card"), k.kimlik("card_account_id")},
                        {QStringLiteral("transfer"), k.kimlik("transfer_account_id")}};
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

std::vector<KesintiOkuma::Etki> KesintiOkuma::ozettenEtkiler(const QString& tur,
                                                             const OzetliSatir& satir,
                                                             const KasaHesaplari& kasalar) {
    std::vector<Etki> sonuc;
    if (tur == u"sale.create") {
        if (!satir.odemeler) return sonuc;
        const auto kasa = satir.kasaId ? kasalar.find(*satir.kasaId) : kasalar.end();
        odemeleriGez(*satir.odemeler,
                     [&](QChar yontem, std::optional<std::int64_t> hesap, QStringView tutar) {
                         if (!hesap && kasa != kasalar.end()) {
                             const auto h = kasa->second.find(gidenOdemeYontemi(yontem));
                             if (h != kasa->second.end()) hesap = h->second;
                         }
                         if (!hesap) return true;
                         if (tutar.isEmpty())
                             return false;  // okunamayan tutar: olayın kalanı düşer
                         sonuc.push_back({*hesap, Dec(tutar), true});
                         return true;
                     });
        return sonuc;
    }
    if (satir.hesapId && satir.tutar && satir.giris) {
        sonuc.push_back({*satir.hesapId, Dec(*satir.tutar), *satir.giris != 0});
    }
    return sonuc;
}

KesintiOkuma::HareketSutunlari::HareketSutunlari(const Satir& ilk) {
    const QStringList& adlar = ilk.adlar();
    const auto konum = [&](QStringView ad) {
        const qsizetype i = adlar.indexOf(ad);
        if (i < 0) throw DurumHatasi(QStringLiteral("Sorguda %1 sütunu yok.").arg(ad));
        return static_cast<int>(i);
    };
    sira = konum(u"device_seq");
    uuid = konum(u"client_uuid");
    turKodu = konum(u"tur_kodu");
    kabul = konum(u"kabul");
    ozet = konum(u"ozet");
    isGunu = konum(u"is_gunu");
    olayAni = konum(u"olay_ani");
    tutar = konum(u"tutar");
    hesap = konum(u"hesap_id");
    giris = konum(u"giris");
    kasa = konum(u"kasa_id");
    odemeler = konum(u"odemeler");
    hedef = konum(u"hedef");
    islenme = konum(u"islenme");
}

bool KesintiOkuma::hareketOlayi(const Ifade& satirlar, const HareketSutunlari& c,
                                const KasaHesaplari* kasalar, const std::optional<An>& baslangic,
                                HareketOlayi& h) {
    h = HareketOlayi();
    KasaOlayi& o = h.olay;
    const auto metinSutunu = [&](int i, QStringView ad) {
        return okuma::metin(satirlar.sutun(i), ad);
    };
    const auto sayiSutunu = [&](int i, QStringView ad) {
        return okuma::tamsayi(satirlar.sutun(i), ad);
    };
    if (sayiSutunu(c.ozet, u"ozet") == 1) {
        const auto kod = sayiSutunu(c.turKodu, u"tur_kodu").value_or(-1);
        if (kod < 0 || kod >= std::int64_t(std::size(kHareketTurleri))) return false;
        o.tur = kHareketTurleri[kod];
        o.clientUuid = metinSutunu(c.uuid, u"client_uuid").value_or(QString());
        o.isGunu = metinSutunu(c.isGunu, u"is_gunu");
        o.kabul = sayiSutunu(c.kabul, u"kabul") == 1;
        // Anlar yalnız kullanıldıkları yerde çözülür: kabul edilmemiş olayın anına (vardiya
        // başlangıcı dışında) hiçbir kural bakmaz.
        if (o.kabul || baslangic) o.olusma = anOku(metinSutunu(c.olayAni, u"olay_ani"));
        if (o.kabul) o.islenme = anOku(metinSutunu(c.islenme, u"islenme"));
        if (baslangic && (!o.olusma || *o.olusma < *baslangic)) return false;
        if (iptalMi(o.tur)) {
            h.hedef = metinSutunu(c.hedef, u"hedef");
            return true;
        }
        OzetliSatir ozet;
        ozet.giris = sayiSutunu(c.giris, u"giris");
        // Yükü nesne olan olayın yönü hep yazılır.
        if (!ozet.giris) return true;
        h.yukVar = true;
        ozet.tutar = metinSutunu(c.tutar, u"tutar");
        if (ozet.tutar) h.tutar = Dec::round2(Dec(*ozet.tutar));
        h.tahsilat = o.tur == u"payment.create" && *ozet.giris != 0;
        if (kasalar) {
            ozet.hesapId = sayiSutunu(c.hesap, u"hesap_id");
            ozet.kasaId = sayiSutunu(c.kasa, u"kasa_id");
            ozet.odemeler = metinSutunu(c.odemeler, u"odemeler");
            h.etkiler = ozettenEtkiler(o.tur, ozet, *kasalar);
        }
        return true;
    }
    // Özeti olmayan satır (zarfında beklenmeyen bir değer var ya da henüz çözülmedi): zarfıyla
    // okunur.
    const Satir s = satirlar.satir();
    const auto z =
        db().ilkSatir(QStringLiteral("SELECT zarf FROM giden WHERE device_seq = ?"), {s[c.sira]});
    auto zarf = json(z ? okuma::metin(*z, u"zarf") : std::nullopt);
    if (!zarf) return false;
    o = kasaOlayi(s, std::move(*zarf));
    if (baslangic && (!o.olusma || *o.olusma < *baslangic)) return false;
    if (iptalMi(o.tur)) {
        h.hedef = hedef(o);
    } else {
        if (const Json* yuk = okuma::nesne(o.zarf, "payload")) {
            h.yukVar = true;
            if (const auto t = tutar(o.tur, *yuk)) h.tutar = Dec(*t);
            h.tahsilat = okuma::metinIse(*yuk, "type") == u"collection";
        }
        if (kasalar) h.etkiler = etkiler(o, *kasalar);
    }
    o.zarf = Json();
    return true;
}

void KesintiOkuma::hareketleriGez(const QString& turler, const KasaHesaplari* kasalar,
                                  std::optional<std::int64_t> kullanici,
                                  std::optional<An> baslangic,
                                  const std::function<void(HareketOlayi&)>& islev) {
    Degerler parametreler{QStringLiteral("ret")};
    QString sql = kHareketSutunlari + turler;
    if (kullanici) {
        sql += QStringLiteral(" AND g.kullanici_id = ?");
        parametreler.push_back(*kullanici);
    }
    Ifade satirlar =
        okuma::sorgula(db(), sql + QStringLiteral(" ORDER BY g.device_seq"), parametreler);
    std::optional<HareketSutunlari> sutunlar;
    HareketOlayi h;
    while (satirlar.adim()) {
        if (!sutunlar) sutunlar.emplace(satirlar.satir());
        if (hareketOlayi(satirlar, *sutunlar, kasalar, baslangic, h)) islev(h);
    }
}

void KesintiOkuma::iptalleriGez(std::optional<std::int64_t> kullanici, std::optional<An> baslangic,
                                const std::function<void(const HareketOlayi&)>& islev) {
    hareketleriGez(kIptalTurleri, nullptr, kullanici, baslangic,
                   [&](HareketOlayi& h) { islev(h); });
}

void KesintiOkuma::olaylariGez(const KasaHesaplari* kasalar, std::optional<std::int64_t> kullanici,
                               std::optional<An> baslangic,
                               const std::function<void(const HareketOlayi&)>& islev) {
    hareketleriGez(kOlayTurleri, kasalar, kullanici, baslangic, [&](HareketOlayi& h) { islev(h); });
}

KesintiOkuma::KasaToplayici::KasaToplayici(const QString& gun,
                                           const std::vector<HesapOzeti>& hesaplar)
    : gun_(gun), hesaplar_(hesaplar) {
    for (const HesapOzeti& h : hesaplar) bakiyeSaatleri_[h.id] = anOku(h.bakiyeSaati);
}

void KesintiOkuma::KasaToplayici::iptalEkle(const HareketOlayi& iptal) {
    if (iptal.hedef && !iptalEden_.contains(*iptal.hedef))
        iptalEden_.insert(*iptal.hedef, iptal.olay);
}

bool KesintiOkuma::KasaToplayici::sayilir(const KasaOlayi& o, std::int64_t hesapId) const {
    // Olay, hesabın sunucu bakiyesine henüz yansımamışsa o günün kasasında sayılır.
    if (o.isGunu.value_or(QString()) > gun_) return false;
    if (!o.kabul) return true;
    const auto it = bakiyeSaatleri_.find(hesapId);
    if (it == bakiyeSaatleri_.end() || !it->second) return true;
    const auto zaman = o.islenme ? o.islenme : o.olusma;
    return zaman && *zaman > *it->second;
}

void KesintiOkuma::KasaToplayici::ekle(const HareketOlayi& okunan) {
    if (okunan.etkiler.empty()) return;
    const KasaOlayi& o = okunan.olay;
    const auto iptal = iptalEden_.constFind(o.clientUuid);
    auto topla = [&](std::int64_t hesapId, const Dec& tutar, bool girisYonu) {
        Dec& toplam = girisYonu ? giris_[hesapId] : cikis_[hesapId];
        toplam = toplam.plus(tutar);
    };
    for (const Etki& e : okunan.etkiler) {
        const bool sayildi = sayilir(o, e.hesapId);
        if (iptal == iptalEden_.cend()) {
            if (sayildi) topla(e.hesapId, e.tutar, e.giris);
            continue;
        }
        // İptal edilmiş olay: yalnız biri bakiyeye yansımışsa ötekinin etkisi görünür.
        const bool iptalSayildi = sayilir(*iptal, e.hesapId);
        if (sayildi && !iptalSayildi) topla(e.hesapId, e.tutar, e.giris);
        if (!sayildi && iptalSayildi) topla(e.hesapId, e.tutar, !e.giris);
    }
}

GunlukKasa KesintiOkuma::KasaToplayici::sonuc() const {
    GunlukKasa kasa;
    kasa.hesaplar.reserve(hesaplar_.size());
    for (const HesapOzeti& h : hesaplar_) {
        KasaHesabi k;
        k.hesapId = h.id;
        k.ad = h.ad;
        k.sunucuBakiyesi = h.bakiye;
        k.bakiyeSaati = h.bakiyeSaati;
        const auto gi = giris_.find(h.id);
        const auto ci = cikis_.find(h.id);
        const Dec g = gi == giris_.end() ? Dec() : gi->second;
        const Dec c = ci == cikis_.end() ? Dec() : ci->second;
        k.giris = Dec::money(g);
        k.cikis = Dec::money(c);
        if (h.bakiye) k.guncel = Dec::money(Dec::of(*h.bakiye).plus(g).minus(c));
        k.tur = h.tur;
        k.paraBirimi = h.paraBirimi;
        kasa.hesaplar.push_back(std::move(k));
    }
    return kasa;
}

GunlukKasa KesintiOkuma::gunlukKasa(An an) {
    const std::vector<HesapOzeti> hesapListesi = hesaplar();
    const KasaHesaplari kasalar = kasaHesaplari();
    KasaToplayici toplayici(gun(an), hesapListesi);
    iptalleriGez(std::nullopt, std::nullopt,
                 [&](const HareketOlayi& i) { toplayici.iptalEkle(i); });
    olaylariGez(&kasalar, std::nullopt, std::nullopt,
                [&](const HareketOlayi& h) { toplayici.ekle(h); });
    return toplayici.sonuc();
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
    std::vector<QString> iptalHedefleri;
    iptalleriGez(kullaniciId, baslangic, [&](const HareketOlayi& i) {
        if (i.hedef) iptalHedefleri.push_back(*i.hedef);
    });
    std::vector<HareketOlayi> olaylar;
    olaylariGez(&kasalar, kullaniciId, baslangic,
                [&](const HareketOlayi& h) { olaylar.push_back(h); });
    QSet<QString> olayKimlikleri;
    for (const HareketOlayi& h : olaylar) olayKimlikleri.insert(h.olay.clientUuid);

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
    for (const QString& hedefUuid : iptalHedefleri) {
        const std::optional<QString> h = hedefUuid;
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
    for (const HareketOlayi& o : olaylar) {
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
