// Özet rakamları: sunucunun özeti ve üstüne henüz yansımamış yerel olaylar; vadesi gelenler.
#include "kesinti/cihaz_ozeti.h"

#include <algorithm>
#include <array>

#include "kesinti/kesinti_okuma.h"
#include "veri/veritabani.h"

namespace lorbek {

// With a server figure that lacks a count, adet covers local events only and may be 0 although
// money moved, so a non-zero total also counts as something to show.
bool TurToplami::varMi() const {
    return adet > 0 || (adetYok && !Dec(toplam).isZero());
}

namespace {

// Rakamın sunucu özetindeki anahtarı ve gün mü ay mı eşleştiği.
struct Rakam {
    const char* anahtar;
    bool gunluk;
};
// Sıra: satış, tahsilat, gider (gün); gelir, gider, aidat (ay).
constexpr std::array<Rakam, 6> kRakamlar = {{{"sales_today", true},
                                             {"collections_today", true},
                                             {"expenses_today", true},
                                             {"income_month", false},
                                             {"expenses_month", false},
                                             {"dues_month", false}}};
// These values index kRakamlar and the parallel arrays sunucu, yerelToplam and yerelAdet, so their
// order must stay the same as the table's.
enum { kSatis, kTahsilat, kGiderGun, kGelirAy, kGiderAy, kAidatAy };

// Olayın sayıldığı rakamlar (en çok iki).
struct Rakamlari {
    std::array<int, 2> rakam{};
    int sayi = 0;
};

// TL nakit hesabı.
bool nakitMi(const HesapOzeti& h) {
    // An account without a currency is taken as TRY.
    return h.tur == u"cash" && (!h.paraBirimi || h.paraBirimi == u"TRY");
}

}  // namespace

// Builds the figures in three steps: pick the server figures whose date fits the requested day or
// month, sum the local events those figures do not yet contain, then join the two in rakam. Cash
// and open dues follow separately, each preferring local data and falling back to the summary.
CihazOzeti KesintiOkuma::cihazOzeti(An gunAni) {
    const QString gunMetni = gun(gunAni);
    const QString ay = gunMetni.left(7);

    // Sunucunun rakamları: özet, okunabilir zamanı ve en az yedi karakterlik tarihi varsa.
    const auto ozet = metaJson(QStringLiteral("summary"));
    // Özetin zamanı; okunamıyorsa ya da tarih kısaysa hiçbir olay yansımış sayılmaz.
    bool ozetZamaniVar = false;
    An ozetZamani{};
    std::array<const Json*, 6> sunucu{};
    bool sunucuKullanildi = false;
    if (ozet) {
        const auto at = okuma::metinIse(*ozet, "at");
        const auto zaman = at ? isoOku(*at) : std::nullopt;
        const QString tarih = okuma::metin(*ozet, "date").value_or(QString());
        if (zaman && tarih.size() >= 7) {
            ozetZamaniVar = true;
            // Özetin anı hizmetin, olayın işlenme anı cihazın saatiyle: cihazınkinde
            // karşılaştırılır.
            ozetZamani = vt_->cihazSaatine(*zaman);
            // Each figure is matched on its own. With a summary dated 2024-05-14 and a requested
            // day of 2024-05-15, the daily figures are dropped while the monthly ones are still
            // used.
            for (std::size_t i = 0; i < kRakamlar.size(); ++i) {
                const Json* g = okuma::nesne(*ozet, kRakamlar[i].anahtar);
                const bool eslesir = kRakamlar[i].gunluk ? tarih == gunMetni : tarih.left(7) == ay;
                if (g && eslesir) {
                    sunucu[i] = g;
                    sunucuKullanildi = true;
                }
            }
        }
    }

    // Yerel olaylar. Kasa hareketleriyle aynı satırlar bir kez okunur; TL nakit hesabı varsa
    // günlük kasa da aynı geçişte toplanır.
    const std::vector<HesapOzeti> hesapListesi = hesaplar();
    const bool nakitVar = std::any_of(hesapListesi.begin(), hesapListesi.end(), nakitMi);
    const KasaHesaplari kasalar = nakitVar ? kasaHesaplari() : KasaHesaplari{};
    std::optional<KasaToplayici> kasaToplami;
    if (nakitVar) {
        kasaToplami.emplace(gunMetni, hesapListesi, [this](An a) { return vt_->cihazSaatine(a); });
    }
    // Gün ve ay ASCII: UTF-8 baytlarının eşitliği QString'lerinkiyle aynıdır.
    const std::string gunBaytlari = gunMetni.toStdString();
    // This view points into gunBaytlari, which must stay alive and unchanged while the events are
    // being summed.
    const std::string_view ayBaytlari = std::string_view(gunBaytlari).substr(0, 7);
    // Olayın sayıldığı rakamlar; sayılmayan türde boş.
    const auto sayildigiRakamlar = [](const Hareket& h) -> Rakamlari {
        // An expense feeds both the daily and the monthly figure, and a payment counts only if it
        // is a collection. The second slot is filler when sayi is 1, so loops must stop at sayi.
        switch (h.tur) {
            case Hareket::satis:
                return {{kSatis, 0}, 1};
            case Hareket::odeme:
                return {{kTahsilat, 0}, h.tahsilat ? 1 : 0};
            case Hareket::gider:
                return {{kGiderGun, kGiderAy}, 2};
            case Hareket::gelir:
                return {{kGelirAy, 0}, 1};
            case Hareket::aidat:
                return {{kAidatAy, 0}, 1};
            default:
                return {};
        }
    };
    std::array<Dec, 6> yerelToplam{};
    std::array<std::int64_t, 6> yerelAdet{};
    iptalleriyleTopla(
        nakitVar ? &kasalar : nullptr, [&](const Hareket& h, const IptalOzeti* iptal, int isaret) {
            // The cash collector gets the movement before the filters below, because it also needs
            // kinds and cancellations that the six figures leave out.
            if (kasaToplami) kasaToplami->ekle(h, iptal, isaret);
            const Rakamlari rakamlar = sayildigiRakamlar(h);
            // Movements without a payload or amount, and those passed with a cancellation record,
            // do not enter the six figures.
            if (rakamlar.sayi == 0 || !h.yukVar || !h.tutar || iptal) return;
            // Kabul edilmiş olay, hizmet onu özetten önce işlediyse özete yansımıştır.
            const bool yansidi = h.kabul && ozetZamaniVar && h.zaman && *h.zaman <= ozetZamani;
            for (int r = 0; r < rakamlar.sayi; ++r) {
                const auto k = static_cast<std::size_t>(rakamlar.rakam[std::size_t(r)]);
                const bool eslesir = kRakamlar[k].gunluk ? h.isGunu == gunBaytlari
                                                         : h.isGunu.substr(0, 7) == ayBaytlari;
                // A reflected event is skipped only where the server figure is really in use. If
                // the summary is from yesterday, today's figure has no server part, so the same
                // event must be counted there, while the monthly figure may already include it.
                if (!eslesir || (yansidi && sunucu[k])) continue;
                // isaret gives the direction: a negative sign takes the amount out of the total
                // and lowers the count with it.
                yerelToplam[k] =
                    isaret > 0 ? yerelToplam[k].plus(*h.tutar) : yerelToplam[k].minus(*h.tutar);
                yerelAdet[k] += isaret;
            }
        });

    // Starts from the local part alone, so each early return still leaves a usable figure. For
    // example, a server total of 100 with count 3 plus a local 25 with count 1 becomes 125 with
    // count 4.
    auto rakam = [&](std::size_t i) {
        TurToplami t;
        t.toplam = Dec::money(yerelToplam[i]);
        t.adet = yerelAdet[i];
        const Json* g = sunucu[i];
        if (!g) return t;
        Dec sunucuToplami;
        try {
            sunucuToplami = Dec::of(okuma::metinBicimi(*g, "total").value_or(QStringLiteral("0")));
        } catch (const BicimHatasi&) {
            return t;  // okunamayan toplam: yalnız yerel kısım
        }
        t.toplam = Dec::money(sunucuToplami.plus(yerelToplam[i]));
        const auto adet = okuma::tamsayi(*g, "count");
        t.adet = yerelAdet[i] + adet.value_or(0);
        // A missing server count is flagged instead of being passed off as zero; adet then holds
        // the local count only.
        t.adetYok = !adet;
        return t;
    };

    CihazOzeti o;
    o.satisBugun = rakam(kSatis);
    o.tahsilatBugun = rakam(kTahsilat);
    o.giderBugun = rakam(kGiderGun);
    o.gelirAy = rakam(kGelirAy);
    o.giderAy = rakam(kGiderAy);
    o.aidatAy = rakam(kAidatAy);
    o.sunucuOzetiKullanildi = sunucuKullanildi;

    // TL nakit: yerel kasa hesapları varsa günlük kasadan, yoksa özetin rakamı.
    if (kasaToplami) {
        const GunlukKasa kasa = kasaToplami->sonuc();
        // Stays empty until some TL cash account has a current balance, so that an unknown balance
        // leaves o.kasa unset instead of showing zero.
        std::optional<Dec> toplam;
        for (const HesapOzeti& h : hesapListesi) {
            if (!nakitMi(h)) continue;
            const auto satir = kasa.hesap(h.id);
            if (!satir || !satir->guncel) continue;
            toplam = toplam.value_or(Dec()).plus(Dec(*satir->guncel));
        }
        if (toplam) o.kasa = Dec::money(*toplam);
    } else if (ozet) {
        o.kasa = okuma::metinIse(*ozet, "cash");
    }

    // Açık aidat: cihazda aidat verisi varsa bölümlerden, yoksa özetten.
    if (aidatBilgisiVar()) {
        Dec acik;
        // Sums what remains after collections made on the device, not the raw open amount.
        // Remainders of 0, 150 and 50 give 200 and two debtor units, since a settled unit is not
        // counted.
        for (const BolumOzeti& b : bolumAra(QString(), 1 << 30)) {
            const Dec kalan(b.kalan);
            acik = acik.plus(kalan);
            if (kalan.isPositive()) ++o.borcluBolum;
        }
        o.acikAidat = Dec::money(acik);
    } else if (const auto acik = ozet ? okuma::metinIse(*ozet, "open_dues") : std::nullopt) {
        o.acikAidat = acik;
        o.borcluBolum = okuma::tamsayi(*ozet, "debtor_units").value_or(0);
    }
    return o;
}

// Reads the stored due rows and keeps those between the two days, both ends included. Missing data
// and an empty range both return an empty list; vadeBilgisiVar tells the first case apart.
std::vector<VadeSatiri> KesintiOkuma::vadesiGelenler(An baslangic, An bitis) {
    std::vector<VadeSatiri> sonuc;
    const auto vadeler = metaJson(QStringLiteral("upcoming_due"));
    const Json* satirlar = vadeler ? okuma::liste(*vadeler, "rows") : nullptr;
    if (!satirlar) return sonuc;
    const QString ilk = gun(baslangic);
    const QString son = gun(bitis);
    for (const Json& r : *satirlar) {
        if (!r.is_object()) continue;
        okuma::metin(r, "contact");  // türü denetlenir: metin olmayan kişi adı hatadır
        const QString tarih = okuma::metin(r, "date").value_or(QString());
        const auto an = isoOku(tarih);
        // The range test compares texts, which follows date order because ISO dates run from year
        // to day with fixed widths. Unreadable dates are dropped first.
        if (!an || tarih < ilk || tarih > son) continue;
        sonuc.push_back({*an, okuma::metinBicimi(r, "amount").value_or(QStringLiteral("0"))});
    }
    // The stable sort keeps rows with the same date in their stored order.
    std::stable_sort(sonuc.begin(), sonuc.end(),
                     [](const VadeSatiri& a, const VadeSatiri& b) { return a.tarih < b.tarih; });
    return sonuc;
}

std::optional<QString> KesintiOkuma::vadelerSaati() {
    const auto vadeler = metaJson(QStringLiteral("upcoming_due"));
    return vadeler ? okuma::metinIse(*vadeler, "at") : std::nullopt;
}

// True even when the stored data holds no rows, so a caller can tell "nothing due" from "nothing
// known".
bool KesintiOkuma::vadeBilgisiVar() {
    return metaJson(QStringLiteral("upcoming_due")).has_value();
}

}  // namespace lorbek
