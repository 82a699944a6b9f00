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
                const auto islenme =
                    kasaAnOku(uuid ? islenmeler.metni(*uuid) : std::optional<QByteArrayView>());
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
                    const auto hesapId = kasaSayiSutunu(r, kHesapSutunu, u"hesap_id");
                    const auto kasaId = kasaSayiSutunu(r, kKasaSutunu, u"kasa_id");
                    const auto odemeler = kasaMetinSutunu(r, kOdemelerSutunu, u"odemeler");
                    if (k.tur == Hareket::satis) {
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
            if (!zarf) continue;
            const KasaOlayi o = kasaOlayi(s, std::move(*zarf), islenmeler);
            if (baslangic && (!o.olusma || *o.olusma < *baslangic)) continue;
            k.sira = okuma::tamsayi(s, u"device_seq").value_or(0);
            k.kabul = o.kabul;
            if (k.kabul) k.zaman = o.islenme ? o.islenme : o.olusma;
            uuidBaytlari = kimlikBaytlari(o.clientUuid.toUtf8());
            if (o.isGunu) {
                isGunuBaytlari = o.isGunu->toUtf8();
                k.isGunu = std::string_view(isGunuBaytlari.constData(),
                                            std::size_t(isGunuBaytlari.size()));
            }
            if (k.iptal()) {
                if (const auto hd = hedef(o)) {
                    hedefBaytlari = kimlikBaytlari(hd->toUtf8());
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

namespace {

// Kimliğe göre (bayt bayt) aranan, string_view ile sorulabilen tablo.
struct KimlikKarmasi {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct KimlikEsitligi {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

}  // namespace

void KesintiOkuma::iptalleriyleTopla(const KasaHesaplari* kasalar, const IptalliToplama& topla) {
    // Hedef kimliği → onu hedefleyen, cihaz sırasında ilk iptal. eslesti: hedef taramada
    // görüldü ve bu iptalle toplandı.
    struct Iptal {
        IptalOzeti ozet;
        bool eslesti = false;
    };
    std::unordered_map<std::string, Iptal, KimlikKarmasi, KimlikEsitligi> iptaller;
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
            auto [it, yeni] = iptaller.try_emplace(std::string(*h.hedef));
            if (!yeni && it->second.eslesti) {
                const IptalOzeti eski = it->second.ozet;
                it->second.ozet = ozetle(h);
                duzelt(it->first, &eski, it->second.ozet);
                return;
            }
            it->second.ozet = ozetle(h);
            return;
        }
        const auto it = iptaller.empty() ? iptaller.end() : iptaller.find(h.uuid);
        if (it == iptaller.end()) {
            topla(h, nullptr, 1);
            return;
        }
        it->second.eslesti = true;
        topla(h, &it->second.ozet, 1);
    });
    // Hedefi taramada görülmemiş iptaller: hedef ya yok ya da iptalinden önce görülüp iptalsiz
    // toplandı (cihaz sırasında iptalinden sonra yazılmış).
    for (const auto& [hedef, iptal] : iptaller) {
        if (!iptal.eslesti) duzelt(hedef, nullptr, iptal.ozet);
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
