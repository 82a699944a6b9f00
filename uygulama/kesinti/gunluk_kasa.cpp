// Günlük kasa ve vardiya kasası: hesapların sunucu bakiyesi ve üstüne cihazın henüz yansımamış
// para hareketleri.
#include "kesinti/gunluk_kasa.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// Olay kimliklerine göre açık adresli tablo. Kanonik UUID metni (küçük harfli onaltılık,
// 8-4-4-4-12) 16 bayta sıkıştırılıp yuvanın içinde tutulur: arama tek bir yuva dizisinde biter,
// kimlik başına bellek ayrılmaz. Öbür metinler (az bulunur) ayrı bir haritada aranır. Eşitlik
// bayt bayt: iki metin ancak ikisi de kanonikse ya da ikisi de değilse eşit olabilir.
struct SikiKimlik {
    std::uint64_t ust = 0;
    std::uint64_t alt = 0;
    bool operator==(const SikiKimlik&) const = default;
};

// Onaltılık hanenin değeri; küçük harfli hane değilse -1.
constexpr std::array<std::int8_t, 256> kHaneDegerleri = [] {
    std::array<std::int8_t, 256> d{};
    d.fill(-1);
    for (int c = '0'; c <= '9'; ++c) d[std::size_t(c)] = std::int8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) d[std::size_t(c)] = std::int8_t(c - 'a' + 10);
    return d;
}();

// Sekiz hane (aralarında tire yok) 32 bite; geçersiz hane varsa hata bayrağına işaret biti düşer.
inline std::uint64_t sekizHane(const char* p, std::int32_t& hata) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        const std::int8_t d = kHaneDegerleri[static_cast<unsigned char>(p[i])];
        hata |= d;
        v = (v << 4) | std::uint64_t(std::uint8_t(d) & 0xf);
    }
    return v;
}
inline std::uint64_t dortHane(const char* p, std::int32_t& hata) {
    std::uint64_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::int8_t d = kHaneDegerleri[static_cast<unsigned char>(p[i])];
        hata |= d;
        v = (v << 4) | std::uint64_t(std::uint8_t(d) & 0xf);
    }
    return v;
}

std::optional<SikiKimlik> sikistir(std::string_view m) {
    if (m.size() != 36 || m[8] != '-' || m[13] != '-' || m[18] != '-' || m[23] != '-') {
        return std::nullopt;
    }
    const char* p = m.data();
    std::int32_t hata = 0;
    SikiKimlik k;
    k.ust = (sekizHane(p, hata) << 32) | (dortHane(p + 9, hata) << 16) | dortHane(p + 14, hata);
    k.alt =
        (dortHane(p + 19, hata) << 48) | (sekizHane(p + 24, hata) << 16) | dortHane(p + 32, hata);
    if (hata < 0) return std::nullopt;
    return k;
}

std::string kimlikMetni(SikiKimlik k) {
    static constexpr char kHaneler[] = "0123456789abcdef";
    std::string m(36, '-');
    int hane = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        const std::uint64_t yarim = hane < 16 ? k.ust : k.alt;
        m[i] = kHaneler[(yarim >> (4 * (15 - hane % 16))) & 0xf];
        ++hane;
    }
    return m;
}

// Kimliğe göre (bayt bayt) aranan, string_view ile sorulabilen harita.
struct KimlikKarmasi {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct KimlikEsitligi {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// Taramaların iş parçacığı başına yeniden kullandığı bir vektör. Her çağrıda megabaytlarca yeni
// bellek ayırıp ilk kez dokunmak (sayfa hataları) taramanın kendisi kadar sürebilir; ödünç alınan
// vektör önceki çağrının sığasını korur. Aynı iş parçacığında iç içe ödünç alan (düzeltme
// taraması) kendi vektörünü kullanır. Etiket aynı türden vektörleri ayrı havuzlara ayırır.
template <class T, class Etiket = void>
class OduncVektor {
  public:
    OduncVektor() {
        Havuz& h = havuz();
        if (!h.kullanimda) {
            h.kullanimda = true;
            v_ = &h.v;
        }
        v_->clear();
    }
    ~OduncVektor() {
        if (v_ != &yerel_) havuz().kullanimda = false;
    }
    OduncVektor(const OduncVektor&) = delete;
    OduncVektor& operator=(const OduncVektor&) = delete;
    std::vector<T>& operator*() { return *v_; }
    const std::vector<T>& operator*() const { return *v_; }
    std::vector<T>* operator->() { return v_; }
    const std::vector<T>* operator->() const { return v_; }

  private:
    struct Havuz {
        std::vector<T> v;
        bool kullanimda = false;
    };
    static Havuz& havuz() {
        thread_local Havuz h;
        return h;
    }
    std::vector<T> yerel_;
    std::vector<T>* v_ = &yerel_;
};

template <class T>
class KimlikTablosu {
  public:
    // Kimliğin değeri; yoksa nullptr.
    const T* bul(std::string_view kimlik) const {
        if (const auto k = sikistir(kimlik)) return bul(*k);
        if (oteki_.empty()) return nullptr;
        const auto it = oteki_.find(kimlik);
        return it == oteki_.end() ? nullptr : &it->second;
    }
    T* bul(std::string_view kimlik) { return const_cast<T*>(std::as_const(*this).bul(kimlik)); }
    // Kimlik yoksa varsayılan değerle ekler; değer (bir sonraki eklemeye dek geçerli) ve
    // eklenip eklenmediği.
    std::pair<T*, bool> ekle(std::string_view kimlik) {
        if (const auto k = sikistir(kimlik)) return ekle(*k);
        auto [it, yeni] = oteki_.try_emplace(std::string(kimlik));
        return {&it->second, yeni};
    }
    bool bos() const { return girisler_->empty() && oteki_.empty(); }

  private:
    struct Giris {
        SikiKimlik kimlik;
        T deger{};
    };
    static std::size_t karma(SikiKimlik k) {
        // UUIDv7'nin zaman ve sayaç bitleri de karışsın diye iki yarı çarpılıp katlanır.
        std::uint64_t h = (k.ust ^ (k.alt * 0x9e3779b97f4a7c15ULL)) * 0xd6e8feb86659fd93ULL;
        h ^= h >> 32;
        h *= 0xd6e8feb86659fd93ULL;
        return std::size_t(h ^ (h >> 29));
    }
    const T* bul(SikiKimlik k) const {
        if (girisler_->empty()) return nullptr;
        const std::vector<std::uint32_t>& yuvalar = *yuvalar_;
        const std::size_t maske = yuvalar.size() - 1;
        for (std::size_t y = karma(k) & maske; yuvalar[y]; y = (y + 1) & maske) {
            const Giris& g = (*girisler_)[yuvalar[y] - 1];
            if (g.kimlik == k) return &g.deger;
        }
        return nullptr;
    }
    std::pair<T*, bool> ekle(SikiKimlik k) {
        // Doluluk yarıyı geçmez: boş yuvaya çabuk varılır.
        if ((girisler_->size() + 1) * 2 > yuvalar_->size()) buyut();
        std::vector<std::uint32_t>& yuvalar = *yuvalar_;
        const std::size_t maske = yuvalar.size() - 1;
        std::size_t y = karma(k) & maske;
        for (; yuvalar[y]; y = (y + 1) & maske) {
            Giris& g = (*girisler_)[yuvalar[y] - 1];
            if (g.kimlik == k) return {&g.deger, false};
        }
        girisler_->push_back({k, T{}});
        yuvalar[y] = std::uint32_t(girisler_->size());
        return {&girisler_->back().deger, true};
    }
    void buyut() {
        std::vector<std::uint32_t>& yuvalar = *yuvalar_;
        yuvalar.assign(std::max<std::size_t>(64, yuvalar.size() * 2), 0);
        const std::size_t maske = yuvalar.size() - 1;
        for (std::size_t i = 0; i < girisler_->size(); ++i) {
            std::size_t y = karma((*girisler_)[i].kimlik) & maske;
            while (yuvalar[y]) y = (y + 1) & maske;
            yuvalar[y] = std::uint32_t(i + 1);
        }
    }

    OduncVektor<std::uint32_t, Giris> yuvalar_;  // girisler_'deki sıra + 1; 0 boş
    OduncVektor<Giris> girisler_;
    std::unordered_map<std::string, T, KimlikKarmasi, KimlikEsitligi> oteki_;
};

// Sonuç tablosunun işlenme anları, olay kimliğine göre. Tablo bir kez taranır ve bellekte
// aranır: kabul edilmiş her olay için sonuç tablosunda iki B-ağacı araması yapmaktan çok
// ucuz. Anlar taranırken çözülür. Kimlikler SQL'in eşitliği gibi bayt bayt karşılaştırılır.
class IslenmeTablosu {
  public:
    // tek verilirse yalnız o olayın sonucu (tek satırın yeniden okunması).
    IslenmeTablosu(Baglanti& db, const std::optional<QString>& tek) {
        Ifade ifade = tek ? okuma::sorgula(
                                db,
                                QStringLiteral(
                                    "SELECT client_uuid, islenme FROM sonuc WHERE client_uuid = ?"),
                                {*tek})
                          : db.hazirla(QStringLiteral("SELECT client_uuid, islenme FROM sonuc"));
        HamOkuyucu r(ifade);
        while (r.adim()) {
            const HamOkuyucu::HamDeger uuid = r.oku(0);
            // NULL ya da metin olmayan kimlik hiçbir olayın kimliğine eşit değildir.
            if (uuid.tur != HamOkuyucu::Tur::metin) continue;
            Islenme* k =
                anlar_.ekle(std::string_view(uuid.metin.data(), std::size_t(uuid.metin.size())))
                    .first;
            const HamOkuyucu::HamDeger an = r.oku(1);
            if (an.tur == HamOkuyucu::Tur::metin) {
                if (const auto a = kasaAnOku(an.metin)) {
                    k->an = *a;
                    k->durum = Islenme::kVar;
                }
            } else if (an.tur != HamOkuyucu::Tur::bos) {
                // Metin olmayan değer okunurken tür hatasıdır; yalnız kullanılırsa.
                k->durum = int(hatalilar_.size());
                hatalilar_.push_back(r.deger(1));
            }
        }
    }

    // Olayın işlenme anı; sonuç yoksa, anı NULL ise ya da okunamıyorsa boş.
    std::optional<An> an(QByteArrayView uuid) const {
        const Islenme* k = anlar_.bul(std::string_view(uuid.data(), std::size_t(uuid.size())));
        if (!k) return std::nullopt;
        if (k->durum >= 0) okuma::metin(hatalilar_[std::size_t(k->durum)], u"islenme");
        if (k->durum != Islenme::kVar) return std::nullopt;
        return k->an;
    }

  private:
    struct Islenme {
        static constexpr int kYok = -1;  // NULL ya da okunamayan an
        static constexpr int kVar = -2;
        An an{};
        int durum = kYok;  // 0 ve üstü: hatalilar_'daki metin olmayan değer
    };
    KimlikTablosu<Islenme> anlar_;
    std::vector<Deger> hatalilar_;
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
            o.islenme = islenmeler.an(u->toUtf8());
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

void KesintiOkuma::hareketleriTara(const KasaHesaplari* kasalar,
                                   std::optional<std::int64_t> kullanici,
                                   std::optional<An> baslangic,
                                   const std::function<void(const Hareket&)>& islev,
                                   const std::optional<QString>& tekUuid) {
    const std::optional<KasaYontemleri> yontemler =
        kasalar ? std::optional(kasaYontemleri(*kasalar)) : std::nullopt;
    // Satırın etkileri; satırdan satıra yeniden kullanılır (satır başına bellek ayrılmaz).
    std::vector<Etki> etkiler;
    auto etkiEkle = [&](std::int64_t hesap, Dec tutar, bool giris) {
        etkiler.push_back({hesap, std::move(tutar), giris});
    };

    Degerler parametreler{QStringLiteral("ret")};
    QString sql = kHareketSorgusu;
    if (kullanici) {
        sql += QStringLiteral(" AND g.kullanici_id = ?");
        parametreler.push_back(*kullanici);
    }
    if (tekUuid) {
        sql += QStringLiteral(" AND g.client_uuid = ?");
        parametreler.push_back(*tekUuid);
    }
    // Sonuç tablosu ve giden aynı durumda okunsun: araya başka bir işlem girmez.
    const auto kilit = db().kilitle();
    const IslenmeTablosu islenmeler(db(), tekUuid);
    Ifade ifade =
        okuma::sorgula(db(), sql + QStringLiteral(" ORDER BY g.device_seq DESC"), parametreler);
    HamOkuyucu r(ifade);
    while (r.adim()) {
        // Öteki türler (ve metin olmayan tür) atlanır.
        const HamOkuyucu::HamDeger turDegeri = r.oku(kTurSutunu);
        const auto kod = turDegeri.tur == HamOkuyucu::Tur::metin ? hareketTuruKodu(turDegeri.metin)
                                                                 : std::nullopt;
        if (!kod) continue;
        Hareket k;
        k.tur = Hareket::Tur(*kod);
        etkiler.clear();
        // Satırın metinleri: ASCII olmayan kimlik tek biçime getirilirken ya da zarftan okunurken
        // burada durur (görünümler satır boyunca geçerli).
        QByteArray uuidBaytlari;
        QByteArray isGunuBaytlari;
        QByteArray hedefBaytlari;

        if (kasaSayiSutunu(r, kOzetSutunu, u"ozet") == 1) {
            k.sira = kasaSayiSutunu(r, kSiraSutunu, u"device_seq").value_or(0);
            const HamOkuyucu::HamDeger durum = r.oku(kDurumSutunu);
            k.kabul = durum.tur == HamOkuyucu::Tur::metin && durum.metin == QByteArrayView("kabul");
            const auto uuid = kasaMetinSutunu(r, kUuidSutunu, u"client_uuid");
            uuidBaytlari = uuid ? kimlikBaytlari(*uuid) : QByteArray();
            if (const auto g = kasaMetinSutunu(r, kIsGunuSutunu, u"is_gunu")) {
                k.isGunu = std::string_view(g->data(), std::size_t(g->size()));
            }
            // Anlar yalnız kullanıldıkları yerde çözülür: kabul edilmemiş olayın anına (vardiya
            // başlangıcı dışında) hiçbir kural bakmaz.
            std::optional<An> olusma;
            if (k.kabul || baslangic) {
                olusma = kasaAnOku(kasaMetinSutunu(r, kOlayAniSutunu, u"olay_ani"));
            }
            if (k.kabul) {
                const auto islenme = uuid ? islenmeler.an(*uuid) : std::nullopt;
                k.zaman = islenme ? islenme : olusma;
            }
            if (baslangic && (!olusma || *olusma < *baslangic)) continue;
            if (k.iptal()) {
                if (const auto hd = kasaMetinSutunu(r, kHedefSutunu, u"hedef")) {
                    hedefBaytlari = kimlikBaytlari(*hd);
                    k.hedef = std::string_view(hedefBaytlari.constData(),
                                               std::size_t(hedefBaytlari.size()));
                }
            } else if (const auto giris = kasaSayiSutunu(r, kGirisSutunu, u"giris")) {
                // Yükü nesne olan olayın yönü hep yazılır.
                k.yukVar = true;
                const auto tutarMetni = kasaMetinSutunu(r, kTutarSutunu, u"tutar");
                std::optional<Dec> tutar;
                if (tutarMetni) {
                    tutar = kasaMetniyle(*tutarMetni, [](QStringView v) { return Dec(v); });
                    k.tutar = Dec::round2(*tutar);
                }
                k.tahsilat = k.tur == Hareket::odeme && *giris != 0;
                if (yontemler) {
                    // Satış hesabını kasasından ve ödemelerinden, öbürleri hesap sütunundan alır:
                    // türün bakmadığı sütun okunmaz.
                    if (k.tur == Hareket::satis) {
                        const auto kasaId = kasaSayiSutunu(r, kKasaSutunu, u"kasa_id");
                        const auto odemeler = kasaMetinSutunu(r, kOdemelerSutunu, u"odemeler");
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
                    } else if (tutar) {
                        if (const auto hesapId = kasaSayiSutunu(r, kHesapSutunu, u"hesap_id")) {
                            etkiEkle(*hesapId, std::move(*tutar), *giris != 0);
                        }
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
            if (!zarf) continue;
            const KasaOlayi o = kasaOlayi(s, std::move(*zarf), islenmeler);
            if (baslangic && (!o.olusma || *o.olusma < *baslangic)) continue;
            k.sira = okuma::tamsayi(s, u"device_seq").value_or(0);
            k.kabul = o.kabul;
            if (k.kabul) k.zaman = o.islenme ? o.islenme : o.olusma;
            // QString'den gelen UTF-8 zaten tek biçimdedir; dizi satır boyunca burada yaşar
            // (geçici dizinin görünümü satırın sonuna dek geçerli olmazdı).
            uuidBaytlari = o.clientUuid.toUtf8();
            if (o.isGunu) {
                isGunuBaytlari = o.isGunu->toUtf8();
                k.isGunu = std::string_view(isGunuBaytlari.constData(),
                                            std::size_t(isGunuBaytlari.size()));
            }
            if (k.iptal()) {
                if (const auto hd = hedef(o)) {
                    hedefBaytlari = hd->toUtf8();
                    k.hedef = std::string_view(hedefBaytlari.constData(),
                                               std::size_t(hedefBaytlari.size()));
                }
            } else {
                if (const Json* yuk = okuma::nesne(o.zarf, "payload")) {
                    k.yukVar = true;
                    if (const auto t = tutar(o.tur, *yuk)) k.tutar = Dec(*t);
                    k.tahsilat = okuma::metinIse(*yuk, "type") == u"collection";
                }
                if (kasalar) {
                    for (Etki& e : KesintiOkuma::etkiler(o, *kasalar)) etkiler.push_back(e);
                }
            }
        }
        k.uuid = std::string_view(uuidBaytlari.constData(), std::size_t(uuidBaytlari.size()));
        k.etkiBasi = etkiler.data();
        k.etkiSonu = etkiler.data() + etkiler.size();
        islev(k);
    }
}

void KesintiOkuma::iptalleriyleTopla(const KasaHesaplari* kasalar, const IptalliToplama& topla) {
    // Hedef kimliği → onu hedefleyen, cihaz sırasında ilk iptal. eslesti: hedef taramada
    // görüldü ve bu iptalle toplandı. Hedefin metni yalnız kanonik değilse saklanır.
    struct Iptal {
        IptalOzeti ozet;
        bool eslesti = false;
        std::optional<SikiKimlik> siki;
        std::string metin;

        std::string hedef() const { return siki ? kimlikMetni(*siki) : metin; }
    };
    OduncVektor<Iptal> iptallerBellegi;
    std::vector<Iptal>& iptaller = *iptallerBellegi;
    KimlikTablosu<std::uint32_t> iptalSirasi;  // iptaller'deki sıra + 1
    const auto ozetle = [](const Hareket& h) {
        return IptalOzeti{h.sira, h.kabul, h.zaman, std::string(h.isGunu)};
    };
    // Hedefin toplamını eski durumundan (iptalsiz ya da eski iptaliyle) yenisine çevirir: hedef
    // satırı yeniden okunur.
    const auto duzelt = [&](const std::string& hedef, const IptalOzeti* eski,
                            const IptalOzeti& yeni) {
        hareketleriTara(
            kasalar, std::nullopt, std::nullopt,
            [&](const Hareket& h) {
                // Hedef iptalinden önce görülmüştü: cihaz sırasında ondan sonradır.
                if (h.iptal() || h.uuid != hedef || h.sira <= yeni.sira) return;
                topla(h, eski, -1);
                topla(h, &yeni, 1);
            },
            QString::fromUtf8(hedef.data(), qsizetype(hedef.size())));
    };
    hareketleriTara(kasalar, std::nullopt, std::nullopt, [&](const Hareket& h) {
        if (h.iptal()) {
            if (!h.hedef) return;
            // Tarama tersine gider: sonra görülen iptal cihaz sırasında öncedir, o geçerlidir.
            auto [sira, yeni] = iptalSirasi.ekle(*h.hedef);
            if (yeni) {
                Iptal i;
                i.ozet = ozetle(h);
                i.siki = sikistir(*h.hedef);
                if (!i.siki) i.metin = std::string(*h.hedef);
                iptaller.push_back(std::move(i));
                *sira = std::uint32_t(iptaller.size());
                return;
            }
            Iptal& i = iptaller[*sira - 1];
            if (i.eslesti) {
                const IptalOzeti eski = i.ozet;
                i.ozet = ozetle(h);
                duzelt(i.hedef(), &eski, i.ozet);
                return;
            }
            i.ozet = ozetle(h);
            return;
        }
        const std::uint32_t* sira = iptalSirasi.bos() ? nullptr : iptalSirasi.bul(h.uuid);
        if (!sira) {
            topla(h, nullptr, 1);
            return;
        }
        Iptal& i = iptaller[*sira - 1];
        i.eslesti = true;
        topla(h, &i.ozet, 1);
    });
    // Hedefi taramada görülmemiş iptaller: hedef ya yok ya da iptalinden önce görülüp iptalsiz
    // toplandı (cihaz sırasında iptalinden sonra yazılmış).
    for (const Iptal& i : iptaller) {
        if (!i.eslesti) duzelt(i.hedef(), nullptr, i.ozet);
    }
}

KesintiOkuma::KasaToplayici::KasaToplayici(const QString& gun,
                                           const std::vector<HesapOzeti>& hesaplar,
                                           const std::function<An(An)>& cihazSaatine)
    : gun_(gun.toStdString()), hesaplar_(hesaplar) {
    for (const HesapOzeti& h : hesaplar) {
        auto an = anOku(h.bakiyeSaati);
        if (an) an = cihazSaatine(*an);
        bakiyeSaatleri_[h.id] = an;
    }
}

bool KesintiOkuma::KasaToplayici::sayilir(std::string_view isGunu, bool kabul,
                                          const std::optional<An>& zaman,
                                          std::int64_t hesapId) const {
    // Olay, hesabın sunucu bakiyesine henüz yansımamışsa o günün kasasında sayılır. Gün ASCII:
    // bayt sırası QString'in sırasıyla aynıdır.
    if (isGunu > gun_) return false;
    if (!kabul) return true;
    const auto it = bakiyeSaatleri_.find(hesapId);
    if (it == bakiyeSaatleri_.end() || !it->second) return true;
    return zaman && *zaman > *it->second;
}

void KesintiOkuma::KasaToplayici::ekle(const Hareket& o, const IptalOzeti* iptal, int isaret) {
    auto topla = [&](std::int64_t hesapId, const Dec& tutar, bool girisYonu) {
        Dec& toplam = girisYonu ? giris_[hesapId] : cikis_[hesapId];
        toplam = isaret > 0 ? toplam.plus(tutar) : toplam.minus(tutar);
    };
    for (const Etki* e = o.etkiBasi; e != o.etkiSonu; ++e) {
        const bool sayildi = sayilir(o.isGunu, o.kabul, o.zaman, e->hesapId);
        if (!iptal) {
            if (sayildi) topla(e->hesapId, e->tutar, e->giris);
            continue;
        }
        // İptal edilmiş olay: yalnız biri bakiyeye yansımışsa ötekinin etkisi görünür.
        const bool iptalSayildi = sayilir(iptal->isGunu, iptal->kabul, iptal->zaman, e->hesapId);
        if (sayildi && !iptalSayildi) topla(e->hesapId, e->tutar, e->giris);
        if (!sayildi && iptalSayildi) topla(e->hesapId, e->tutar, !e->giris);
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
    KasaToplayici toplayici(gun(an), hesapListesi, [this](An a) { return vt_->cihazSaatine(a); });
    iptalleriyleTopla(&kasalar, [&](const Hareket& o, const IptalOzeti* iptal, int isaret) {
        toplayici.ekle(o, iptal, isaret);
    });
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

    // Kullanıcının vardiya başından beri yazdığı olaylar ve iptaller (vardiyanınkiler: az).
    struct VardiyaOlayi {
        std::string uuid;
        std::vector<Etki> etkiler;
    };
    std::vector<VardiyaOlayi> olaylar;
    std::vector<std::string> hedefler;
    hareketleriTara(&kasalar, kullaniciId, baslangic, [&](const Hareket& h) {
        if (h.iptal()) {
            if (h.hedef) hedefler.emplace_back(*h.hedef);
            return;
        }
        olaylar.push_back({std::string(h.uuid), {h.etkiBasi, h.etkiSonu}});
    });
    std::unordered_set<std::string_view> olayKimlikleri;
    for (const VardiyaOlayi& o : olaylar) olayKimlikleri.insert(o.uuid);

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
    // Tarama tersine gitti: iptaller cihaz sırasıyla.
    for (auto i = hedefler.rbegin(); i != hedefler.rend(); ++i) {
        const std::string_view h = *i;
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
    for (const VardiyaOlayi& o : olaylar) {
        const bool iptalEdildi = iptalEdilen.contains(o.uuid);
        for (const Etki& e : o.etkiler) {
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
