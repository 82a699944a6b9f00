#include "ekranlar/asistan/ses_katalog_kaynagi.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "altyapi/is_parcacigi.h"
#include "altyapi/koruma.h"
#include "json.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/okuma_degerleri.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

using namespace std::chrono_literals;

constexpr int kKatalogSiniri = 50000;
// Ürün aramasının en çok sonucu: beşten çoğu aday olarak sunulmaz, altıncı "çok" demektir.
constexpr int kKatalogAramaSiniri = 6;

const QString kKatalogEtkinUrun = QStringLiteral(
    "COALESCE(CASE WHEN json_valid(u.veri) THEN json_extract(u.veri, '$.is_active') END, 1) != 0");

QRegularExpression katalogBoyutKalibi() {
    return QRegularExpression(
        QStringLiteral(R"(\s+\d+([.,]\d+)?\s*(l|lt|litre|ml|cl|kg|kilo|g|gr|gram)\.?$)"),
        QRegularExpression::CaseInsensitiveOption);
}

std::optional<QString> boyutEkiKalipla(const QRegularExpression& kalip, const QString& ad) {
    // Sondaki boşluk boyutu gizlemesin: kalıp kırpılmış ada uygulanır.
    const QString kirpik = ad.trimmed();
    const QRegularExpressionMatch m = kalip.match(kirpik);
    if (!m.hasMatch()) return std::nullopt;
    const QString kalan = QString(kirpik).remove(m.capturedStart(), m.capturedLength()).trimmed();
    if (kalan.isEmpty() || kalan == kirpik) return std::nullopt;
    return kalan;
}

// Hesap türünün katalogdaki karşılığı; bilinmeyen tür hiçbir türe girmez.
std::optional<QString> katalogHesapTuru(const std::optional<QString>& tur) {
    if (!tur) return std::nullopt;
    if (*tur == u"cash") return QStringLiteral("cash");
    if (*tur == u"bank") return QStringLiteral("bank");
    if (*tur == u"pos" || *tur == u"credit_card") return QStringLiteral("card");
    return std::nullopt;
}

QString anahtarParcasi(const std::optional<QString>& deger) {
    return deger.value_or(QString());
}

QString anahtarParcasi(const std::optional<std::int64_t>& deger) {
    return deger ? QString::number(*deger) : QString();
}

// Katalog yalnız kimlik, ad ve tür okur; başka türde bir değer (ikili veri, sayı yerine metin)
// yalnız o değeri eksik bırakır.
std::optional<std::int64_t> katalogKimligi(const Deger& d) {
    if (const auto* i = std::get_if<std::int64_t>(&d.icerik())) return *i;
    return std::nullopt;
}

std::optional<QString> katalogMetni(const Deger& d) {
    if (const auto* s = std::get_if<QString>(&d.icerik())) return *s;
    return std::nullopt;
}

// Bir JSON nesnesinin metin alanı; metin değilse, JSON okunamazsa ya da nesne değilse boş.
std::optional<QString> katalogJsonMetni(const std::optional<QString>& metin, const char* alan) {
    if (!metin) return std::nullopt;
    try {
        const auto j = KesintiOkuma::json(metin);
        if (!j) return std::nullopt;
        return okuma::metinIse(*j, alan);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Okunan adlar ve anahtarlar GUI iş parçacığında büyük parçalara (UTF-16) yazılır; satır başına
// kalıcı küçük ayırma yapılmaz. Katalogun metinleri iş parçacığında bunlardan kurulur: yüz binlerce
// küçük ayırma GUI'nin ayırıcı alanında birikmez, eski katalog bırakılınca da GUI'nin sonraki bir
// ayırması onların toplanmasını (malloc birleştirmesi, 100.000 üründe ~10 ms) üstlenmez.
class KatalogMetinleri {
  public:
    struct Yer {
        std::uint32_t parca = 0;
        std::uint32_t bas = 0;
        std::uint32_t uzunluk = 0;
    };

    Yer ekle(QStringView a, QStringView b = {}) {
        const qsizetype n = a.size() + b.size();
        if (parcalar_.empty() || dolu_ + n > parcaBoyu_) {
            parcaBoyu_ = std::max<qsizetype>(kParca, n);
            parcalar_.push_back(std::make_unique<char16_t[]>(std::size_t(parcaBoyu_)));
            dolu_ = 0;
        }
        char16_t* hedef = parcalar_.back().get() + dolu_;
        std::copy(a.utf16(), a.utf16() + a.size(), hedef);
        std::copy(b.utf16(), b.utf16() + b.size(), hedef + a.size());
        const Yer yer{std::uint32_t(parcalar_.size() - 1), std::uint32_t(dolu_), std::uint32_t(n)};
        dolu_ += n;
        return yer;
    }

    QString metin(Yer y) const {
        return QString(reinterpret_cast<const QChar*>(parcalar_[y.parca].get() + y.bas),
                       qsizetype(y.uzunluk));
    }

  private:
    static constexpr qsizetype kParca = 1 << 16;
    std::vector<std::unique_ptr<char16_t[]>> parcalar_;
    qsizetype parcaBoyu_ = 0;
    qsizetype dolu_ = 0;
};

struct KatalogHamKaydi {
    KatalogMetinleri::Yer anahtar;
    KatalogMetinleri::Yer ad;
    std::optional<QString> tur;  // yalnız hesaplarda (birkaç tane)
};

// Parça parça büyür: on binlerce satırda büyüme eldekileri taşımaz (bir dilimde megabaytlarca
// kopya olmaz).
using KatalogSatirlari = std::deque<KatalogHamKaydi>;

// Okunan satırlar; listeler ve dizinler bunlardan (bir iş parçacığında) kurulur.
struct KatalogHami {
    KatalogMetinleri metinler;
    KatalogSatirlari cariler;
    KatalogSatirlari urunler;
    KatalogSatirlari hesaplar;
    KatalogSatirlari kategoriler;
};

// Satırları dilim dilim okur: her çağrı süre dolana dek okur, kaldığı yeri (ad_arama, id)
// anahtarıyla hatırlar; aradaki yazmalar okumayı bozmaz, en çok o turun kataloğunu eskitir.
class KatalogOkuyucu {
  public:
    explicit KatalogOkuyucu(Baglanti& db) : db_(db) {}

    // Süre dolmadan bittiyse true. Süre yoksa sonuna dek okur.
    bool oku(std::optional<std::chrono::milliseconds> sure) {
        QElapsedTimer saat;
        saat.start();
        const auto doldu = [&] { return sure && saat.elapsed() >= sure->count(); };
        while (asama_ != Asama::bitti) {
            switch (asama_) {
                case Asama::bekleyenCariler:
                    bekleyenCarileriOku();
                    asama_ = Asama::bosAdliCariler;
                    break;
                case Asama::bosAdliCariler:
                    bosAdlilariOku(QStringLiteral("SELECT id, ad FROM cari WHERE ad_arama IS NULL "
                                                  "ORDER BY id"),
                                   ham_.cariler, u"c:", cariSiniri());
                    asama_ = Asama::cariler;
                    break;
                case Asama::cariler:
                    if (!siraylaOku(QStringLiteral("SELECT id, ad, ad_arama FROM cari WHERE "
                                                   "ad_arama >= ?1 AND NOT (ad_arama = ?1 AND id "
                                                   "<= ?2) ORDER BY ad_arama, id LIMIT ?3"),
                                    ham_.cariler, u"c:", cariSiniri(), doldu)) {
                        return false;
                    }
                    son_.reset();
                    asama_ = Asama::urunler;
                    break;
                case Asama::urunler:
                    if (!siraylaOku(QStringLiteral("SELECT u.id, u.ad, u.ad_arama FROM urun u "
                                                   "WHERE u.ad_arama >= ?1 AND NOT (u.ad_arama = "
                                                   "?1 AND u.id <= ?2) AND ") +
                                        kKatalogEtkinUrun +
                                        QStringLiteral(" ORDER BY u.ad_arama, u.id LIMIT ?3"),
                                    ham_.urunler, u"u:", kKatalogSiniri, doldu)) {
                        return false;
                    }
                    asama_ = Asama::hesaplarVeKategoriler;
                    break;
                case Asama::hesaplarVeKategoriler:
                    hesaplariOku();
                    kategorileriOku();
                    asama_ = Asama::bitti;
                    break;
                case Asama::bitti:
                    break;
            }
            if (asama_ != Asama::bitti && doldu()) return false;
        }
        return true;
    }

    KatalogHami al() { return std::move(ham_); }

  private:
    enum class Asama {
        bekleyenCariler,
        bosAdliCariler,
        cariler,
        urunler,
        hesaplarVeKategoriler,
        bitti
    };

    int cariSiniri() const { return kKatalogSiniri - bekleyenSayisi_; }

    void bekleyenCarileriOku() {
        // Henüz gönderilmemiş hızlı cariler, yeniden eskiye; sınırı aşsalar da hepsi.
        Ifade ifade = db_.hazirla(
            QStringLiteral("SELECT client_uuid, zarf FROM giden WHERE tur = 'contact.create' AND "
                           "durum = ? ORDER BY device_seq DESC"));
        ifade.bagla(1, QStringLiteral("bekliyor"));
        while (ifade.adim()) {
            const auto uuid = katalogMetni(ifade.sutun(0));
            if (!uuid) continue;
            const auto zarf = katalogMetni(ifade.sutun(1));
            std::optional<QString> ad;
            try {
                const auto j = KesintiOkuma::json(zarf);
                const Json* yuk = j ? okuma::nesne(*j, "payload") : nullptr;
                if (yuk) ad = okuma::metinIse(*yuk, "name");
            } catch (const std::exception&) {
                ad.reset();
            }
            ++bekleyenSayisi_;
            if (!ad || ad->trimmed().isEmpty()) continue;
            ham_.cariler.push_back(
                {ham_.metinler.ekle(u"cu:", *uuid), ham_.metinler.ekle(*ad), std::nullopt});
        }
    }

    void bosAdlilariOku(const QString& sql, KatalogSatirlari& hedef, QStringView onek, int sinir) {
        Ifade ifade = db_.hazirla(sql);
        while (okunan_ < sinir && ifade.adim()) {
            ++okunan_;
            kayitEkle(ifade, hedef, onek);
        }
    }

    template <class F>
    bool siraylaOku(const QString& sql, KatalogSatirlari& hedef, QStringView onek, int sinir,
                    const F& doldu) {
        if (okunan_ < sinir) {
            Ifade ifade = db_.hazirla(sql);
            ifade.bagla(1, son_ ? Deger(son_->first) : Deger(QStringLiteral("")));
            ifade.bagla(2, son_ ? Deger(son_->second) : Deger(std::numeric_limits<qint64>::min()));
            ifade.bagla(3, sinir - okunan_);
            while (ifade.adim()) {
                ++okunan_;
                kayitEkle(ifade, hedef, onek);
                const auto id = katalogKimligi(ifade.sutun(0));
                const auto arama = katalogMetni(ifade.sutun(2));
                if (!id || !arama) continue;
                son_ = {*arama, *id};
                // Süre dolunca ifade bırakılır; sonraki tur bu anahtardan sürer.
                if (doldu()) return false;
            }
        }
        okunan_ = 0;
        son_.reset();
        return true;
    }

    void kayitEkle(const Ifade& ifade, KatalogSatirlari& hedef, QStringView onek) {
        const auto id = katalogKimligi(ifade.sutun(0));
        const auto ad = katalogMetni(ifade.sutun(1));
        if (!id || !ad || ad->trimmed().isEmpty()) return;
        hedef.push_back({kimlikAnahtari(onek, *id), ham_.metinler.ekle(*ad), std::nullopt});
    }

    // Önek ve kimliğin onluk yazımı, geçici metin ayırmadan.
    KatalogMetinleri::Yer kimlikAnahtari(QStringView onek, std::int64_t id) {
        char16_t rakamlar[24];
        int n = 0;
        const bool eksi = id < 0;
        std::uint64_t kalan = eksi ? 0 - std::uint64_t(id) : std::uint64_t(id);
        do {
            rakamlar[23 - n++] = char16_t(u'0' + kalan % 10);
            kalan /= 10;
        } while (kalan != 0);
        if (eksi) rakamlar[23 - n++] = u'-';
        return ham_.metinler.ekle(onek, QStringView(rakamlar + 24 - n, n));
    }

    void hesaplariOku() {
        Ifade ifade = db_.hazirla(QStringLiteral("SELECT id, ad, veri FROM hesap ORDER BY id"));
        while (ifade.adim()) {
            const auto id = katalogKimligi(ifade.sutun(0));
            if (!id) continue;
            ham_.hesaplar.push_back(
                {kimlikAnahtari(u"h:", *id),
                 ham_.metinler.ekle(katalogMetni(ifade.sutun(1)).value_or(QString())),
                 katalogJsonMetni(katalogMetni(ifade.sutun(2)), "type")});
        }
    }

    void kategorileriOku() {
        Ifade ifade = db_.hazirla(QStringLiteral("SELECT id, ad FROM kategori ORDER BY ad"));
        while (ifade.adim()) {
            const auto id = katalogKimligi(ifade.sutun(0));
            if (!id) continue;
            ham_.kategoriler.push_back(
                {kimlikAnahtari(u"k:", *id),
                 ham_.metinler.ekle(katalogMetni(ifade.sutun(1)).value_or(QString())),
                 std::nullopt});
        }
    }

    Baglanti& db_;
    Asama asama_ = Asama::bekleyenCariler;
    KatalogHami ham_;
    int bekleyenSayisi_ = 0;
    int okunan_ = 0;  // şimdiki listenin okunan satırları (sınır için)
    std::optional<std::pair<QString, std::int64_t>> son_;
};

// Okunan satırlardan listeler, türler ve ad dizinleri. Veritabanına dokunmaz: iş parçacığında
// çalışabilir.
SesKatalogu katalogKur(const KatalogHami& ham) {
    const QRegularExpression kalip = katalogBoyutKalibi();
    const auto liste = [&ham](const KatalogSatirlari& kayitlar, auto esAdlar) {
        QList<AdKaydi> sonuc;
        sonuc.reserve(static_cast<qsizetype>(kayitlar.size()));
        for (const KatalogHamKaydi& k : kayitlar) {
            QString ad = ham.metinler.metin(k.ad);
            QStringList es = esAdlar(ad);
            sonuc.append(AdKaydi{ham.metinler.metin(k.anahtar), std::move(ad), std::move(es)});
        }
        return AdListesi(std::move(sonuc));
    };
    const auto yok = [](const QString&) { return QStringList(); };
    SesKatalogu katalog;
    katalog.cariler = liste(ham.cariler, yok);
    katalog.urunler = liste(ham.urunler, [&](const QString& ad) {
        QStringList es;
        if (auto e = boyutEkiKalipla(kalip, ad)) es.append(std::move(*e));
        return es;
    });
    katalog.hesaplar = liste(ham.hesaplar, yok);
    katalog.kategoriler = liste(ham.kategoriler, yok);
    for (const KatalogHamKaydi& h : ham.hesaplar) {
        if (auto tur = katalogHesapTuru(h.tur))
            katalog.hesapTurleri.insert(ham.metinler.metin(h.anahtar), *tur);
    }
    // Dizinler ilk komutta değil burada kurulur: büyük katalogda komutu bekletmesin.
    for (const AdListesi* l :
         {&katalog.cariler, &katalog.urunler, &katalog.hesaplar, &katalog.kategoriler}) {
        l->dizin();
    }
    return katalog;
}

}  // namespace

std::optional<QString> boyutEki(const QString& ad) {
    static const QRegularExpression kalip = katalogBoyutKalibi();
    return boyutEkiKalipla(kalip, ad);
}

SesKatalogu sesKatalogu(Veritabani& vt) {
    KatalogOkuyucu okuyucu(vt.okuyucu());
    okuyucu.oku(std::nullopt);
    return katalogKur(okuyucu.al());
}

SesKatalogKaynagi::SesKatalogKaynagi(std::shared_ptr<KesintiOkuma> okuma,
                                     std::shared_ptr<Veritabani> vt)
    : SesKatalogKaynagi(std::move(okuma), std::move(vt), Ayar{}) {}

SesKatalogKaynagi::SesKatalogKaynagi(std::shared_ptr<KesintiOkuma> okuma,
                                     std::shared_ptr<Veritabani> vt, Ayar ayar)
    : okuma_(std::move(okuma)), vt_(std::move(vt)), ayar_(std::move(ayar)) {}

QString SesKatalogKaynagi::surumAnahtari() {
    const auto satir = vt_->okuyucu().ilkSatir(
        QStringLiteral("SELECT count(*) AS n, max(device_seq) AS m FROM giden WHERE tur = "
                       "'contact.create' AND durum = ?"),
        {QStringLiteral("bekliyor")});
    std::optional<std::int64_t> n;
    std::optional<std::int64_t> m;
    if (satir) {
        n = katalogKimligi((*satir)[u"n"]);
        m = katalogKimligi((*satir)[u"m"]);
    }
    return anahtarParcasi(vt_->meta(QStringLiteral("snapshot_server_time"))) + u'|' +
           anahtarParcasi(vt_->meta(QStringLiteral("snapshot_cursor"))) + u'|' + anahtarParcasi(n) +
           u'|' + anahtarParcasi(m);
}

std::function<QList<AdKaydi>(const QString&)> katalogAramasi(std::weak_ptr<KesintiOkuma> okuma) {
    return [zayif = std::move(okuma)](const QString& sozler) {
        QList<AdKaydi> sonuc;
        const auto okuma = zayif.lock();
        if (!okuma) return sonuc;
        try {
            for (const UrunOzeti& u : okuma->urunAra(sozler, kKatalogAramaSiniri)) {
                if (u.ad.trimmed().isEmpty()) continue;
                sonuc.append(AdKaydi{QStringLiteral("u:") + QString::number(u.id), u.ad, {}});
            }
        } catch (const BicimHatasi&) {
            // Sonuçlardan birinin beklenmeyen değeri aramayı bulunamamış sayar.
            sonuc.clear();
        }
        return sonuc;
    };
}

void SesKatalogKaynagi::ekle(SesKatalogu& katalog) {
    // Katalogda eşi olmayan ürün adı okuma modelinin ürün aramasıyla (satış ekranınınki) bulunur.
    katalog.urunAra = katalogAramasi(okuma_);
}

SesKatalogu SesKatalogKaynagi::call() {
    QString anahtar = surumAnahtari();
    if (katalog_ && anahtar_ == anahtar) return *katalog_;
    // Kurulum hata verirse eski katalog da bırakılır: yarım kalmış bir değişiklikten sonra
    // sonraki komut yeniden kurmayı dener.
    katalog_.reset();
    anahtar_.reset();
    SesKatalogu yeni = sesKatalogu(*vt_);
    ekle(yeni);
    katalog_ = yeni;
    anahtar_ = std::move(anahtar);
    return yeni;
}

QCoro::Task<SesKatalogu> SesKatalogKaynagi::al() {
    auto self = shared_from_this();
    const QString anahtar = surumAnahtari();
    if (katalog_ && anahtar_ == anahtar) {
        SesKatalogu saklanan = *katalog_;
        co_return saklanan;
    }
    const Tamamlayici<SesKatalogu> bitis = kurulumBaslat(anahtar);
    if (!katalog_) {
        SesKatalogu yeni = co_await bitis;
        co_return yeni;
    }
    // Eldeki katalog varken yenisi en çok `sabir` kadar beklenir.
    SesKatalogu eski = *katalog_;
    if (!bitis.tamamlandi()) {
        auto sabir = std::make_shared<Sabir>();
        // Komut nasıl biterse bitsin (görevi yok edilse de) duraklattığı okuma sürer.
        struct Birakici {
            SesKatalogKaynagi* kaynak;
            std::shared_ptr<Sabir> sabir;
            ~Birakici() {
                if (!sabir->duraklatti) return;
                sabir->duraklatti = false;
                kaynak->okumayiSurdur();
            }
        } birakici{this, sabir};
        korumaliBaslat("asistan kataloğu", bitisHaberi(bitis, sabir));
        korumaliBaslat("asistan kataloğu", sabirSayaci(self, sabir));
        const Tamamlayici<bool> sonuc = sabir->sonuc;
        const bool bitti = co_await sonuc;
        if (!bitti) {
            // Okuma durdu; çözüm, son okuma diliminin turunda değil sonraki zamanlayıcı turunda
            // başlar. Okuma (birakici) ancak çözümden sonraki turda sürer.
            auto tur = ayar_.bekle(0ms);
            co_await tur;
            co_return eski;
        }
    }
    try {
        SesKatalogu yeni = co_await bitis;
        co_return yeni;
    } catch (...) {
        // Kurulum hatası görev grubunda raporlandı; komut eldekiyle sürer.
        co_return eski;
    }
}

Tamamlayici<SesKatalogu> SesKatalogKaynagi::kurulumBaslat(const QString& anahtar) {
    if (!suren_) {
        Tamamlayici<SesKatalogu> bitis;
        suren_.emplace(anahtar, bitis);
        korumaliBaslat("asistan kataloğu", kur(anahtar, bitis));
    }
    return suren_->second;
}

void SesKatalogKaynagi::hazirla() {
    // Kapanan veritabanının (şirket değişimi sürerken) kataloğu hazırlanmaz.
    if (suren_ || !vt_->acik()) return;
    const QString anahtar = surumAnahtari();
    if (katalog_ && anahtar_ == anahtar) return;
    kurulumBaslat(anahtar);
}

QCoro::Task<> SesKatalogKaynagi::sabirSayaci(std::weak_ptr<SesKatalogKaynagi> zayif,
                                             std::shared_ptr<Sabir> sabir) {
    Bekle bekle;
    std::chrono::milliseconds sure{};
    if (const auto kaynak = zayif.lock()) {
        bekle = kaynak->ayar_.bekle;
        sure = kaynak->ayar_.sabir;
    }
    if (!bekle) co_return;
    auto bekleme = bekle(sure);
    co_await bekleme;
    if (sabir->sonuc.tamamlandi()) co_return;
    const auto kaynak = zayif.lock();
    // Duraklatma zamanlayıcının kendi turunda olur: bu turda sırası gelen dilim de okumaz.
    if (kaynak) {
        kaynak->okumayiDuraklat();
        sabir->duraklatti = true;
    }
    sabir->sonuc.tamamla(false);
}

QCoro::Task<> SesKatalogKaynagi::bitisHaberi(Tamamlayici<SesKatalogu> bitis,
                                             std::shared_ptr<Sabir> sabir) {
    co_await bitis.bitis();
    sabir->sonuc.tamamla(true);
}

void SesKatalogKaynagi::okumayiDuraklat() {
    if (duraklama_++ == 0 && devam_.tamamlandi()) devam_ = Tamamlayici<>();
}

void SesKatalogKaynagi::okumayiSurdur() {
    if (duraklama_ > 0 && --duraklama_ == 0) devam_.tamamla();
}

QCoro::Task<> SesKatalogKaynagi::okumaSirasi() {
    for (;;) {
        auto tur = ayar_.bekle(0ms);
        co_await tur;
        if (duraklama_ == 0) co_return;
        // Sürdürülme gönderilmiş bir olayla gelir; dilim yine bir zamanlayıcı turunu bekler.
        const Tamamlayici<> devam = devam_;
        co_await devam.bitis();
    }
}

QCoro::Task<> SesKatalogKaynagi::kur(QString anahtar, Tamamlayici<SesKatalogu> bitis) {
    auto self = shared_from_this();
    try {
        KatalogOkuyucu okuyucu(vt_->okuyucu());
        // İlk dilim de isteyen komutun turunda değil, sonraki turda okunur.
        do {
            auto sira = okumaSirasi();
            co_await sira;
            if (!vt_->acik()) {
                // Şirket değişti ya da cihaz çıkarıldı: bu veritabanının kataloğu artık
                // istenmez, kurulum sessizce biter. Bekleyen komut (kapatılan denetçinin) boş
                // katalog alır; yeni veritabanının kaynağı kendi kataloğunu kurar.
                suren_.reset();
                bitis.tamamla(SesKatalogu{});
                co_return;
            }
        } while (!okuyucu.oku(ayar_.dilim));
        // Ham satırlar iş parçacığında kullanılıp orada bırakılır (100.000 adın serbest
        // bırakılması da GUI'yi tutmasın).
        auto kurulum =
            isParcacigindaCalistir([ham = std::make_shared<KatalogHami>(okuyucu.al())]() mutable {
                SesKatalogu k = katalogKur(*ham);
                ham.reset();
                return k;
            });
        SesKatalogu yeni = co_await kurulum;
        ekle(yeni);
        // Eski katalogun (yüz binlerce ad ve dizinleri) bırakılması da GUI'yi tutmasın: son
        // kopyası bir iş parçacığında yok olur (süren bir komut tutuyorsa o da orada bırakır).
        if (katalog_) {
            katalogBirak(std::move(*katalog_));
            katalog_.reset();
        }
        katalog_ = yeni;
        anahtar_ = anahtar;
        suren_.reset();
        bitis.tamamla(std::move(yeni));
    } catch (...) {
        suren_.reset();
        bitis.hataIle(std::current_exception());
        throw;
    }
}

void katalogBirak(SesKatalogu&& katalog) {
    auto kopya = std::make_shared<SesKatalogu>(std::move(katalog));
    QThreadPool::globalInstance()->start([kopya = std::move(kopya)]() mutable { kopya.reset(); });
}

}  // namespace lorbek
