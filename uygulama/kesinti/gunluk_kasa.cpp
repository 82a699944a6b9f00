// Günlük kasa ve vardiya kasası: hesapların sunucu bakiyesi ve üstüne cihazın henüz yansımamış
// para hareketleri.
#include "kesinti/gunluk_kasa.h"

#include <algorithm>
#include <array>
#include <unordered_set>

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
// cihaz sırasıyla ve tek geçişte okunur; zarf yalnız özeti olmayan satırda okunur. Tür süzgeci
// SQL'de değil burada: IN listesi her satırda geçici bir tabloda aranıyordu.
const QString kHareketSorgusu = QStringLiteral(
    "SELECT g.device_seq, g.tur, g.durum, g.ozet, g.client_uuid, g.is_gunu, g.olay_ani, g.tutar, "
    "g.hesap_id, g.giris, g.kasa_id, g.odemeler, g.hedef FROM giden g WHERE g.durum != ?");
// Sorgunun sütun sırası.
enum HareketSutunu {
    kSiraSutunu,
    kTurSutunu,
    kDurumSutunu,
    kOzetSutunu,
    kUuidSutunu,
    kIsGunuSutunu,
    kOlayAniSutunu,
    kTutarSutunu,
    kHesapSutunu,
    kGirisSutunu,
    kKasaSutunu,
    kOdemelerSutunu,
    kHedefSutunu,
};

// HareketKaydi::Tur sırasıyla türlerin tel adları.
constexpr std::string_view kHareketTurBaytlari[] = {
    "record.cancel",  "sale.cancel",   "sale.create",   "payment.create",
    "expense.create", "aidat.collect", "income.create",
};

std::optional<std::uint8_t> hareketTuruKodu(QByteArrayView tur) {
    const std::string_view v(tur.data(), std::size_t(tur.size()));
    for (std::size_t i = 0; i < std::size(kHareketTurBaytlari); ++i) {
        if (kHareketTurBaytlari[i] == v) return std::uint8_t(i);
    }
    return std::nullopt;
}

// UTF-8 baytlarını QStringView bekleyen okuyucuya verir: kısa ASCII metin yığında genişletilir
// (satır başına bellek ayrılmaz), öbürü QString'e çevrilir (Ifade::sutun gibi).
template <class F>
decltype(auto) kasaMetniyle(QByteArrayView b, F&& islev) {
    char16_t tampon[256];
    if (b.size() <= qsizetype(std::size(tampon))) {
        bool ascii = true;
        for (qsizetype i = 0; i < b.size() && ascii; ++i) {
            const auto c = static_cast<unsigned char>(b[i]);
            ascii = c < 0x80;
            tampon[i] = c;
        }
        if (ascii) return islev(QStringView(tampon, b.size()));
    }
    const QString m = QString::fromUtf8(b);
    return islev(QStringView(m));
}

// Metin sütunu: NULL boş; metin olmayan değer okuma::metin'deki gibi DegerTuruHatasi.
std::optional<QByteArrayView> kasaMetinSutunu(const HamOkuyucu& r, int i, QStringView ad) {
    const HamOkuyucu::HamDeger d = r.oku(i);
    switch (d.tur) {
        case HamOkuyucu::Tur::metin:
            return d.metin;
        case HamOkuyucu::Tur::bos:
            return std::nullopt;
        default:
            okuma::metin(r.deger(i), ad);
            return std::nullopt;
    }
}

// Tamsayı sütunu: okuma::tamsayi'deki gibi (ondalık kesilir, metin DegerTuruHatasi).
std::optional<std::int64_t> kasaSayiSutunu(const HamOkuyucu& r, int i, QStringView ad) {
    const HamOkuyucu::HamDeger d = r.oku(i);
    switch (d.tur) {
        case HamOkuyucu::Tur::tamsayi:
            return d.tamsayi;
        case HamOkuyucu::Tur::bos:
            return std::nullopt;
        default:
            return okuma::tamsayi(r.deger(i), ad);
    }
}

std::optional<An> kasaAnOku(const std::optional<QByteArrayView>& metin) {
    if (!metin) return std::nullopt;
    return kasaMetniyle(*metin, [](QStringView v) { return isoOku(v); });
}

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

// Kasa kimliği → nakit, kart ve havale hesabı (KasaHesaplari'nın satır başına aranacak biçimi).
using KasaYontemleri = std::map<std::int64_t, std::array<std::optional<std::int64_t>, 3>>;

KasaYontemleri kasaYontemleri(const KesintiOkuma::KasaHesaplari& kasalar) {
    static const QString kYontemler[] = {QStringLiteral("cash"), QStringLiteral("card"),
                                         QStringLiteral("transfer")};
    KasaYontemleri sonuc;
    for (const auto& [kasa, yontemler] : kasalar) {
        auto& dizi = sonuc[kasa];
        for (std::size_t i = 0; i < std::size(kYontemler); ++i) {
            const auto h = yontemler.find(kYontemler[i]);
            if (h != yontemler.end()) dizi[i] = h->second;
        }
    }
    return sonuc;
}

// Ödeme yönteminin harfi (veri/sema.h) → kasa hesabının sırası; başka yöntemde -1.
int yontemSirasi(QChar harf) {
    switch (harf.unicode()) {
        case u'c':
            return 0;
        case u'k':
            return 1;
        case u't':
            return 2;
        default:
            return -1;
    }
}

// Sonuç tablosunun işlenme anları, olay kimliğine göre. Tablo bir kez taranır ve bellekte
// aranır: kabul edilmiş her olay için sonuç tablosunda iki B-ağacı araması yapmaktan çok
// ucuz. Kimlikler SQL'in eşitliği gibi bayt bayt karşılaştırılır.
class IslenmeTablosu {
  public:
    explicit IslenmeTablosu(Baglanti& db) {
        Ifade ifade = db.hazirla(QStringLiteral("SELECT client_uuid, islenme FROM sonuc"));
        HamOkuyucu r(ifade);
        while (r.adim()) {
            const HamOkuyucu::HamDeger uuid = r.oku(0);
            // NULL ya da metin olmayan kimlik hiçbir olayın kimliğine eşit değildir.
            if (uuid.tur != HamOkuyucu::Tur::metin) continue;
            const HamOkuyucu::HamDeger an = r.oku(1);
            Kayit k{koy(uuid.metin), {}, -1};
            if (an.tur == HamOkuyucu::Tur::metin) {
                k.an = koy(an.metin);
            } else if (an.tur != HamOkuyucu::Tur::bos) {
                // Metin olmayan değer okunurken tür hatasıdır; yalnız kullanılırsa.
                k.hataliDeger = int(hatalilar_.size());
                hatalilar_.push_back(r.deger(1));
            }
            kayitlar_.push_back(k);
        }
        std::size_t boyut = 16;
        while (boyut < kayitlar_.size() * 2) boyut *= 2;
        yuvalar_.assign(boyut, 0);
        for (std::uint32_t i = 0; i < kayitlar_.size(); ++i) {
            std::size_t y = yuva(metin(kayitlar_[i].uuid));
            while (yuvalar_[y]) y = (y + 1) & (yuvalar_.size() - 1);
            yuvalar_[y] = i + 1;
        }
    }

    // Olayın işlenme anının metni; sonuç yoksa ya da anı NULL ise boş.
    std::optional<QByteArrayView> metni(QByteArrayView uuid) const {
        const std::string_view aranan(uuid.data(), std::size_t(uuid.size()));
        for (std::size_t y = yuva(aranan); yuvalar_[y]; y = (y + 1) & (yuvalar_.size() - 1)) {
            const Kayit& k = kayitlar_[yuvalar_[y] - 1];
            if (metin(k.uuid) != aranan) continue;
            if (k.hataliDeger >= 0) {
                okuma::metin(hatalilar_[std::size_t(k.hataliDeger)], u"islenme");
            }
            if (!k.an.var) return std::nullopt;
            const std::string_view m = metin(k.an);
            return QByteArrayView(m.data(), qsizetype(m.size()));
        }
        return std::nullopt;
    }

  private:
    struct Parca {
        std::uint32_t bas = 0;
        std::uint32_t uzunluk = 0;
        bool var = false;
    };
    struct Kayit {
        Parca uuid;
        Parca an;
        int hataliDeger;
    };
    Parca koy(QByteArrayView b) {
        Parca p{std::uint32_t(metinler_.size()), std::uint32_t(b.size()), true};
        metinler_.append(b.data(), std::size_t(b.size()));
        return p;
    }
    std::string_view metin(const Parca& p) const { return {metinler_.data() + p.bas, p.uzunluk}; }
    std::size_t yuva(std::string_view uuid) const {
        return std::hash<std::string_view>{}(uuid) & (yuvalar_.size() - 1);
    }

    std::string metinler_;
    std::vector<Kayit> kayitlar_;
    std::vector<Deger> hatalilar_;
    std::vector<std::uint32_t> yuvalar_;  // kayıt sırası + 1; 0 boş
};

std::optional<An> anOku(const std::optional<QString>& metin) {
    return metin ? isoOku(*metin) : std::nullopt;
}

KesintiOkuma::KasaOlayi kasaOlayi(const Satir& s, Json zarf, const IslenmeTablosu& islenmeler) {
    KesintiOkuma::KasaOlayi o;
    o.clientUuid = okuma::metin(s, u"client_uuid").value_or(QString());
    o.tur = okuma::metin(s, u"tur").value_or(QString());
    o.isGunu = okuma::metin(zarf, "business_date");
    o.kabul = okuma::metin(s, u"durum") == u"kabul";
    o.olusma = anOku(okuma::metinIse(zarf, "occurred_at"));
    // İşlenme anına yalnız kabul edilmiş olayda bakılır.
    if (s[kDurumSutunu] == Deger(QStringLiteral("kabul"))) {
        if (const auto* u = std::get_if<QString>(&s[kUuidSutunu].icerik())) {
            o.islenme = kasaAnOku(islenmeler.metni(u->toUtf8()));
        }
    }
    o.zarf = std::move(zarf);
    return o;
}

// Kimlik baytları: eşleşme QString'lerin eşitliğiyle aynı olsun diye ASCII olmayan (ya da
// geçersiz UTF-8) metin QString'den geçirilerek tek biçime getirilir.
QByteArray kimlikBaytlari(QByteArrayView b) {
    for (const char c : b) {
        if (static_cast<unsigned char>(c) >= 0x80) return QString::fromUtf8(b).toUtf8();
    }
    return QByteArray::fromRawData(b.data(), b.size());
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

std::unordered_map<std::string_view, std::uint32_t> KesintiOkuma::Hareketler::iptalEdenler() const {
    std::unordered_map<std::string_view, std::uint32_t> sonuc;
    for (std::uint32_t i = 0; i < iptaller.size(); ++i) {
        if (iptaller[i].hedef.var) sonuc.try_emplace(metin(iptaller[i].hedef), i);
    }
    return sonuc;
}

const KesintiOkuma::HareketKaydi* KesintiOkuma::Hareketler::iptali(
    const std::unordered_map<std::string_view, std::uint32_t>& iptalEdenler,
    const HareketKaydi& olay) const {
    if (iptalEdenler.empty()) return nullptr;
    const auto it = iptalEdenler.find(metin(olay.uuid));
    return it == iptalEdenler.end() ? nullptr : &iptaller[it->second];
}

KesintiOkuma::Hareketler KesintiOkuma::hareketleriOku(const KasaHesaplari* kasalar,
                                                      std::optional<std::int64_t> kullanici,
                                                      std::optional<An> baslangic) {
    Hareketler h;
    const std::optional<KasaYontemleri> yontemler =
        kasalar ? std::optional(kasaYontemleri(*kasalar)) : std::nullopt;
    auto koy = [&](QByteArrayView b) {
        HareketKaydi::Parca p{std::uint32_t(h.metinler.size()), std::uint32_t(b.size()), true};
        h.metinler.append(b.data(), std::size_t(b.size()));
        return p;
    };
    auto koyQ = [&](const std::optional<QString>& m) {
        return m ? koy(m->toUtf8()) : HareketKaydi::Parca{};
    };
    auto etkiEkle = [&](std::int64_t hesap, Dec tutar, bool giris) {
        h.etkiler.push_back({hesap, std::move(tutar), giris});
    };

    Degerler parametreler{QStringLiteral("ret")};
    QString sql = kHareketSorgusu;
    if (kullanici) {
        sql += QStringLiteral(" AND g.kullanici_id = ?");
        parametreler.push_back(*kullanici);
    }
    // Sonuç tablosu ve giden aynı durumda okunsun: araya başka bir işlem girmez.
    const auto kilit = db().kilitle();
    const IslenmeTablosu islenmeler(db());
    // Kayıtlar büyüdükçe taşınmasın: cihaz sırasının aralığı satır sayısının üst sınırıdır
    // (ikisi de birincil anahtardan, tarama olmadan). Dokunulmayan yer belleğe yük olmaz.
    {
        const auto aralik = db().ilkSatir(QStringLiteral(
            "SELECT (SELECT max(device_seq) FROM giden) - (SELECT min(device_seq) FROM giden) "
            "AS n"));
        const auto n = aralik ? okuma::tamsayi(*aralik, u"n") : std::nullopt;
        const std::size_t tahmin =
            std::size_t(std::clamp<std::int64_t>(n.value_or(0) + 1, 0, 1 << 18));
        h.olaylar.reserve(tahmin);
        h.etkiler.reserve(tahmin * 2);
        h.metinler.reserve(tahmin * 48);
    }
    Ifade ifade =
        okuma::sorgula(db(), sql + QStringLiteral(" ORDER BY g.device_seq"), parametreler);
    HamOkuyucu r(ifade);
    while (r.adim()) {
        // Öteki türler (ve metin olmayan tür) atlanır.
        const HamOkuyucu::HamDeger turDegeri = r.oku(kTurSutunu);
        const auto kod = turDegeri.tur == HamOkuyucu::Tur::metin ? hareketTuruKodu(turDegeri.metin)
                                                                 : std::nullopt;
        if (!kod) continue;
        HareketKaydi k;
        k.tur = HareketKaydi::Tur(*kod);
        const bool iptal = k.tur <= HareketKaydi::satisIptali;
        k.etkiBasi = k.etkiSonu = std::uint32_t(h.etkiler.size());
        const std::size_t metinBasi = h.metinler.size();
        const std::size_t etkiBasi = h.etkiler.size();
        // Satır atlanırsa arabelleğe ve etkilere eklenen geri alınır.
        auto atla = [&] {
            h.metinler.resize(metinBasi);
            h.etkiler.resize(etkiBasi);
        };

        if (kasaSayiSutunu(r, kOzetSutunu, u"ozet") == 1) {
            const HamOkuyucu::HamDeger durum = r.oku(kDurumSutunu);
            k.kabul = durum.tur == HamOkuyucu::Tur::metin && durum.metin == QByteArrayView("kabul");
            const auto uuid = kasaMetinSutunu(r, kUuidSutunu, u"client_uuid");
            k.uuid = koy(uuid ? kimlikBaytlari(*uuid) : QByteArray());
            if (const auto g = kasaMetinSutunu(r, kIsGunuSutunu, u"is_gunu")) k.isGunu = koy(*g);
            // Anlar yalnız kullanıldıkları yerde çözülür: kabul edilmemiş olayın anına (vardiya
            // başlangıcı dışında) hiçbir kural bakmaz.
            std::optional<An> olusma;
            if (k.kabul || baslangic) {
                olusma = kasaAnOku(kasaMetinSutunu(r, kOlayAniSutunu, u"olay_ani"));
            }
            if (k.kabul) {
                const auto islenme =
                    kasaAnOku(uuid ? islenmeler.metni(*uuid) : std::optional<QByteArrayView>());
                k.zaman = islenme ? islenme : olusma;
            }
            if (baslangic && (!olusma || *olusma < *baslangic)) {
                atla();
                continue;
            }
            if (iptal) {
                if (const auto hd = kasaMetinSutunu(r, kHedefSutunu, u"hedef")) {
                    k.hedef = koy(kimlikBaytlari(*hd));
                }
                h.iptaller.push_back(std::move(k));
                continue;
            }
            // Yükü nesne olan olayın yönü hep yazılır.
            const auto giris = kasaSayiSutunu(r, kGirisSutunu, u"giris");
            if (giris) {
                k.yukVar = true;
                const auto tutarMetni = kasaMetinSutunu(r, kTutarSutunu, u"tutar");
                std::optional<Dec> tutar;
                if (tutarMetni) {
                    tutar = kasaMetniyle(*tutarMetni, [](QStringView v) { return Dec(v); });
                    k.tutar = Dec::round2(*tutar);
                }
                k.tahsilat = k.tur == HareketKaydi::odeme && *giris != 0;
                if (yontemler) {
                    const auto hesapId = kasaSayiSutunu(r, kHesapSutunu, u"hesap_id");
                    const auto kasaId = kasaSayiSutunu(r, kKasaSutunu, u"kasa_id");
                    const auto odemeler = kasaMetinSutunu(r, kOdemelerSutunu, u"odemeler");
                    if (k.tur == HareketKaydi::satis) {
                        const auto kasa = kasaId ? yontemler->find(*kasaId) : yontemler->end();
                        if (odemeler) {
                            kasaMetniyle(*odemeler, [&](QStringView v) {
                                odemeleriGez(v, [&](QChar yontem, std::optional<std::int64_t> hesap,
                                                    QStringView t) {
                                    const int y = yontemSirasi(yontem);
                                    if (!hesap && kasa != yontemler->end() && y >= 0) {
                                        hesap = kasa->second[std::size_t(y)];
                                    }
                                    if (!hesap) return true;
                                    // Okunamayan tutar: olayın kalanı düşer.
                                    if (t.isEmpty()) return false;
                                    etkiEkle(*hesap, Dec(t), true);
                                    return true;
                                });
                                return 0;
                            });
                        }
                    } else if (hesapId && tutar) {
                        etkiEkle(*hesapId, std::move(*tutar), *giris != 0);
                    }
                }
            }
        } else {
            // Özeti olmayan satır (zarfında beklenmeyen bir değer var ya da henüz çözülmedi):
            // zarfıyla okunur.
            const Satir s = r.satir();
            const auto z = db().ilkSatir(
                QStringLiteral("SELECT zarf FROM giden WHERE device_seq = ?"), {s[kSiraSutunu]});
            auto zarf = json(z ? okuma::metin(*z, u"zarf") : std::nullopt);
            if (!zarf) {
                atla();
                continue;
            }
            const KasaOlayi o = kasaOlayi(s, std::move(*zarf), islenmeler);
            if (baslangic && (!o.olusma || *o.olusma < *baslangic)) {
                atla();
                continue;
            }
            k.kabul = o.kabul;
            if (k.kabul) k.zaman = o.islenme ? o.islenme : o.olusma;
            k.uuid = koy(kimlikBaytlari(o.clientUuid.toUtf8()));
            k.isGunu = koyQ(o.isGunu);
            if (iptal) {
                if (const auto hd = hedef(o)) k.hedef = koy(kimlikBaytlari(hd->toUtf8()));
                h.iptaller.push_back(std::move(k));
                continue;
            }
            if (const Json* yuk = okuma::nesne(o.zarf, "payload")) {
                k.yukVar = true;
                if (const auto t = tutar(o.tur, *yuk)) k.tutar = Dec(*t);
                k.tahsilat = okuma::metinIse(*yuk, "type") == u"collection";
            }
            if (kasalar) {
                for (Etki& e : etkiler(o, *kasalar)) h.etkiler.push_back(std::move(e));
            }
        }
        k.etkiSonu = std::uint32_t(h.etkiler.size());
        h.olaylar.push_back(std::move(k));
    }
    return h;
}

KesintiOkuma::KasaToplayici::KasaToplayici(const QString& gun,
                                           const std::vector<HesapOzeti>& hesaplar)
    : gun_(gun.toStdString()), hesaplar_(hesaplar) {
    for (const HesapOzeti& h : hesaplar) bakiyeSaatleri_[h.id] = anOku(h.bakiyeSaati);
}

bool KesintiOkuma::KasaToplayici::sayilir(const Hareketler& h, const HareketKaydi& o,
                                          std::int64_t hesapId) const {
    // Olay, hesabın sunucu bakiyesine henüz yansımamışsa o günün kasasında sayılır. Gün ASCII:
    // bayt sırası QString'in sırasıyla aynıdır.
    if (h.metin(o.isGunu) > gun_) return false;
    if (!o.kabul) return true;
    const auto it = bakiyeSaatleri_.find(hesapId);
    if (it == bakiyeSaatleri_.end() || !it->second) return true;
    return o.zaman && *o.zaman > *it->second;
}

void KesintiOkuma::KasaToplayici::ekle(const Hareketler& h, const HareketKaydi& o,
                                       const HareketKaydi* iptal) {
    auto topla = [&](std::int64_t hesapId, const Dec& tutar, bool girisYonu) {
        Dec& toplam = girisYonu ? giris_[hesapId] : cikis_[hesapId];
        toplam = toplam.plus(tutar);
    };
    for (std::uint32_t i = o.etkiBasi; i < o.etkiSonu; ++i) {
        const Etki& e = h.etkiler[i];
        const bool sayildi = sayilir(h, o, e.hesapId);
        if (!iptal) {
            if (sayildi) topla(e.hesapId, e.tutar, e.giris);
            continue;
        }
        // İptal edilmiş olay: yalnız biri bakiyeye yansımışsa ötekinin etkisi görünür.
        const bool iptalSayildi = sayilir(h, *iptal, e.hesapId);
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
    const Hareketler h = hareketleriOku(&kasalar, std::nullopt, std::nullopt);
    const auto iptalEdenler = h.iptalEdenler();
    KasaToplayici toplayici(gun(an), hesapListesi);
    for (const HareketKaydi& o : h.olaylar) toplayici.ekle(h, o, h.iptali(iptalEdenler, o));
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

    // Kullanıcının vardiya başından beri yazdığı olaylar ve iptaller.
    const Hareketler olaylar = hareketleriOku(&kasalar, kullaniciId, baslangic);
    std::unordered_set<std::string_view> olayKimlikleri;
    for (const HareketKaydi& o : olaylar.olaylar) olayKimlikleri.insert(olaylar.metin(o.uuid));

    std::map<std::int64_t, Dec> giris;
    std::map<std::int64_t, Dec> cikis;
    std::map<std::int64_t, std::int64_t> hareket;
    auto etkile = [&](const Etki& e, bool ters) {
        if (!nakitKimlikleri.contains(e.hesapId)) return;
        ++hareket[e.hesapId];
        Dec& toplam = e.giris != ters ? giris[e.hesapId] : cikis[e.hesapId];
        toplam = toplam.plus(e.tutar);
    };

    std::unordered_set<std::string_view> iptalEdilen;
    // Vardiya dışındaki bir olay yalnız bir kez tersine çevrilir.
    std::unordered_set<std::string_view> disaridaTersine;
    for (const HareketKaydi& i : olaylar.iptaller) {
        if (!i.hedef.var) continue;
        const std::string_view h = olaylar.metin(i.hedef);
        if (olayKimlikleri.contains(h)) {
            iptalEdilen.insert(h);
            continue;
        }
        // Hedef vardiyanın dışında ya da başka kullanıcının: iptal parayı geri çıkarır.
        if (disaridaTersine.contains(h)) continue;
        const QString hedefUuid = QString::fromUtf8(h.data(), qsizetype(h.size()));
        const auto s = db().ilkSatir(
            QStringLiteral(
                "SELECT tur, zarf, durum FROM giden WHERE client_uuid = ? AND durum != ?"),
            {hedefUuid, QStringLiteral("ret")});
        if (!s) continue;
        auto zarf = json(okuma::metin(*s, u"zarf"));
        if (!zarf) continue;
        KasaOlayi hedefOlay;
        hedefOlay.clientUuid = hedefUuid;
        hedefOlay.tur = okuma::metin(*s, u"tur").value_or(QString());
        hedefOlay.zarf = std::move(*zarf);
        disaridaTersine.insert(h);
        for (const Etki& e : etkiler(hedefOlay, kasalar)) etkile(e, true);
    }
    for (const HareketKaydi& o : olaylar.olaylar) {
        const bool iptalEdildi = iptalEdilen.contains(olaylar.metin(o.uuid));
        for (std::uint32_t i = o.etkiBasi; i < o.etkiSonu; ++i) {
            const Etki& e = olaylar.etkiler[i];
            if (!iptalEdildi) {
                etkile(e, false);
            } else if (nakitKimlikleri.contains(e.hesapId)) {
                ++hareket[e.hesapId];
            }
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
