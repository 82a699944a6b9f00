// Paylaşımlı cihazda profil veritabanının bağlanması: bağlama ve paylaşımlı biçime dönüşüm GUI iş
// parçacığında çalışmaz, her çağıran (giriş ve çıkış, şirket değişimi, profil değişimi, kullanıcı
// eşitlemesi, paylaşımlıya geçiş) aynı yoldan gider; araya giren bir değişim ya da başarısız bir
// bağlama doğru kullanıcının profilini ya da önceki durumu bırakır; eksik ürün adı indeksi arkada
// adım adım kurulur.
#include <sqlite3.h>

#include <QMutex>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>

#include "arayuz/yenileyici.h"
#include "kurulum_destegi.h"
#include "veri/sema.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

constexpr qint64 kYonetici = 5;
constexpr qint64 kKasiyer = 6;

// Süreçte açılan her bağlantının profil bağlama ve biçim dönüşümü ifadelerini ve hangi iş
// parçacığında çalıştıklarını kaydeder (SQLite'ın otomatik uzantısı ve ifade izi; yalnız SQL
// metni, bağlanan değerler değil). Salt okunur bağlantılar (okuyucular) sayılmaz: onlar profili
// yazarın türettiği ham anahtarla, türetmesiz bağlar; GUI okuyucusu bunu GUI'de yapar.
class BaglamaIzi {
  public:
    struct Kayit {
        QString sql;
        bool gui;
    };
    BaglamaIzi() {
        ornek_ = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&BaglamaIzi::kur));
    }
    ~BaglamaIzi() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&BaglamaIzi::kur));
        ornek_ = nullptr;
    }
    static bool donusumMu(const QString& sql) {
        return sql.startsWith(QLatin1String("INSERT OR REPLACE INTO g.")) ||
               sql.startsWith(QLatin1String("DROP TABLE main."));
    }
    QList<Kayit> al() {
        QMutexLocker k(&kilit_);
        return std::exchange(kayitlar_, {});
    }

  private:
    static int kur(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &BaglamaIzi::iz, nullptr);
        return SQLITE_OK;
    }
    static int iz(unsigned, void*, void* p, void* x) {
        if (sqlite3_db_readonly(sqlite3_db_handle(static_cast<sqlite3_stmt*>(p)), "main") == 1) {
            return 0;
        }
        const QString sql = QString::fromUtf8(static_cast<const char*>(x));
        if (!ornek_ || !(sql.startsWith(QLatin1String("ATTACH DATABASE ? AS g KEY")) ||
                         sql.startsWith(QLatin1String("PRAGMA g.journal_mode")) ||
                         sql.startsWith(QLatin1String("DETACH DATABASE g")) || donusumMu(sql))) {
            return 0;
        }
        QMutexLocker k(&ornek_->kilit_);
        ornek_->kayitlar_.append({sql, QThread::currentThread() == qApp->thread()});
        return 0;
    }
    static inline BaglamaIzi* ornek_ = nullptr;
    QMutex kilit_;
    QList<Kayit> kayitlar_;
};

// Eşlenmiş, paylaşımlı, iki şirketli hesap: yönetici A (5; profilleri 7:ab, 8:ab) ve kasiyer B
// (6; 7:cd, 8:cd). Kurulunca A şirket 7'de girişlidir.
struct ProfilBaglamaOrtami : KurulumOrtami {
    std::shared_ptr<OturumYoneticisi> oturum;
    // Verilen anahtarın depodan ilk okunuşu tutulur: giriş bağlamanın ortasında askıda kalır.
    std::optional<QString> tutulan;
    std::optional<Tamamlayici<>> tutma;

    ProfilBaglamaOrtami() {
        eslenmisKayit({7, 8}, 7);
        kullanicilar.setHesapKullanicisi({kYonetici,
                                          QStringLiteral("Ayşe"),
                                          QStringLiteral("yonetici"),
                                          {{7, QStringLiteral("ab")}, {8, QStringLiteral("ab")}}});
        ac();
        islerBitsin();
        oturum = kurulum->oturumYoneticisi();
        bekle(oturum->paylasimliYap(kPin));
        kullanicilar.adayEkle({kKasiyer,
                               QStringLiteral("Can"),
                               QStringLiteral("kasiyer"),
                               {{7, QStringLiteral("cd")}, {8, QStringLiteral("cd")}}});
        bekle(oturum->kullaniciEkle(kKasiyer, kPin));
        // Kullanıcıların şirket 8'deki profilleri eşitlemeyle gelir.
        bekle(kurulum->firmaDegistir(8));
        bekle(oturum->kullanicilariEsitle());
        bekle(kurulum->firmaDegistir(7));
        islerBitsin();
        platform->kapi = [this](const QString& islem, const QString& anahtar) -> QCoro::Task<> {
            if (!tutma || islem != u"oku" || anahtar != tutulan) co_return;
            Tamamlayici<> t = *tutma;
            tutulan.reset();
            co_await t;
        };
    }
    Veritabani& vt() { return *kurulum->firmaVeritabani(); }
    std::optional<qint64> girisYapan() const {
        return oturum->kullanici() ? std::optional<qint64>(oturum->kullanici()->id) : std::nullopt;
    }
    QString profil(qint64 firma, const QString& kod) const {
        return KesintiKurulumu::profilYolu(klasor, firma, kod);
    }
    // Profil anahtarının okunuşunu tutar; bırakılana dek o profilin bağlaması bekler.
    void tut(qint64 firma, const QString& kod) {
        tutulan = QStringLiteral("h1:profil_anahtari:%1:%2").arg(firma).arg(kod);
        tutma.emplace();
    }
    bool tutuldu() const { return tutma && !tutulan; }
    void birak() {
        if (tutma) tutma->tamamla();
        tutma.reset();
        tutulan.reset();
    }
    // Bağlı profil yoksa `g` boş profildir: görüntü tabloları okunur, satır yoktur.
    bool bosProfil() {
        return !vt().profilYolu() &&
               sayi(vt().db(), QStringLiteral("SELECT count(*) FROM g.goruntu_meta")) == 0;
    }
};

}  // namespace

// Her çağıran profilini iş parçacığında bağlar: türetme (ATTACH ... KEY), WAL, ayırma ve
// paylaşımlıya geçişteki dönüşüm (görüntü tablolarının profile kopyası) GUI iş parçacığında hiç
// çalışmaz.
TEST(KurulumProfil, BaglamaHerCagirandaGuiIsParcacigindaCalismaz) {
    BaglamaIzi iz;
    ProfilBaglamaOrtami o;
    const auto kurulumdaki = iz.al();
    struct Durum {
        const char* ad;
        std::function<void()> is;
        QString bagli;  // sonra bağlı olan profil dosyası
    };
    const Durum durumlar[] = {
        {"kullanıcı değişimi", [&] { bekle(o.oturum->gir(kKasiyer, kPin)); },
         o.profil(7, QStringLiteral("cd"))},
        {"şirket değişimi", [&] { bekle(o.kurulum->firmaDegistir(8)); },
         o.profil(8, QStringLiteral("cd"))},
        {"hizmetin bildirdiği profil değişimi",
         [&] {
             o.oturum->profilDegisti(8, QStringLiteral("ef"));
             o.islerBitsin();
         },
         o.profil(8, QStringLiteral("ef"))},
        {"kullanıcı eşitlemesi",
         [&] {
             o.kullanicilar.setProfil(kKasiyer, 8, QStringLiteral("cd"));
             bekle(o.oturum->kullanicilariEsitle());
         },
         o.profil(8, QStringLiteral("cd"))},
        {"çıkış", [&] { bekle(o.oturum->cik()); }, QString()},
    };
    // Kurulum da (paylaşımlıya geçiş, girişler, şirket değişimleri) aynı yoldan gitti.
    ASSERT_TRUE(std::any_of(kurulumdaki.begin(), kurulumdaki.end(),
                            [](const auto& k) { return BaglamaIzi::donusumMu(k.sql); }));
    for (const auto& k : kurulumdaki) EXPECT_FALSE(k.gui) << k.sql.toStdString();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.is();
        const auto kayitlar = iz.al();
        EXPECT_FALSE(kayitlar.isEmpty());
        for (const auto& k : kayitlar) EXPECT_FALSE(k.gui) << k.sql.toStdString();
        if (d.bagli.isEmpty()) {
            EXPECT_TRUE(o.bosProfil());
        } else {
            EXPECT_EQ(o.vt().profilYolu(), d.bagli);
        }
    }
}

// Bağlama sürerken (profil anahtarının okunuşu tutulurken) araya giren değişim: sonunda o anki
// kullanıcının o anki şirketteki profili bağlıdır.
TEST(KurulumProfil, ArayaGirenDegisimDogruProfiliBirakir) {
    using Bitti = std::function<bool()>;
    struct Durum {
        const char* ad;
        std::function<Bitti(ProfilBaglamaOrtami&)> araya;
        std::optional<qint64> kullanici;
        std::optional<qint64> firma;
        QString profil;  // boş: boş profil
    };
    const auto bitince = [](auto akis) -> Bitti { return [akis] { return akis->bitti; }; };
    const Durum durumlar[] = {
        {"girişin ortasında çıkış (kilit)",
         [&](ProfilBaglamaOrtami& o) { return bitince(baslat(o.oturum->cik())); }, std::nullopt, 7,
         QString()},
        {"girişin ortasında başka giriş",
         [&](ProfilBaglamaOrtami& o) { return bitince(baslat(o.oturum->gir(kYonetici, kPin))); },
         kYonetici, 7, QStringLiteral("ab")},
        {"girişin ortasında şirket değişimi",
         [&](ProfilBaglamaOrtami& o) { return bitince(baslat(o.kurulum->firmaDegistir(8))); },
         kKasiyer, 8, QStringLiteral("cd")},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ProfilBaglamaOrtami o;
        o.tut(7, QStringLiteral("cd"));
        auto giris = baslat(o.oturum->gir(kKasiyer, kPin));
        ASSERT_TRUE(kosulBekle([&] { return o.tutuldu(); }, 20000));
        // Kasiyer girişli sayılır ama profili henüz bağlanmadı; yöneticinki ayrıldı.
        EXPECT_EQ(o.girisYapan(), kKasiyer);
        EXPECT_TRUE(o.bosProfil());
        const Bitti araya = d.araya(o);
        o.birak();
        ASSERT_TRUE(kosulBekle([&] { return giris->bitti && araya(); }, 20000));
        EXPECT_FALSE(giris->hata);
        o.islerBitsin();
        EXPECT_EQ(o.girisYapan(), d.kullanici);
        EXPECT_EQ(o.kurulum->etkinFirmaId(), d.firma);
        if (d.profil.isEmpty()) {
            EXPECT_TRUE(o.bosProfil());
        } else {
            EXPECT_EQ(o.vt().profilYolu(), o.profil(*d.firma, d.profil));
            EXPECT_EQ(o.vt().profilId(), d.profil);
        }
    }
}

// Bağlanamayan profil (dosyanın yerinde bir klasör): kullanıcı değişiminde yeni kullanıcı girişli
// kalmaz, boş profil bağlıdır, hata çağırana gider; şirket değişiminde önceki şirket kullanıcının
// profiliyle geri gelir.
TEST(KurulumProfil, BasarisizBaglamaOncekiDurumuBirakir) {
    ProfilBaglamaOrtami o;
    // Kasiyerin profili bir kez kurulur (anahtarı saklanır), sonra yerine klasör gelir.
    bekle(o.oturum->gir(kKasiyer, kPin));
    bekle(o.oturum->gir(kYonetici, kPin));
    const auto klasoreCevir = [&](const QString& yol) {
        KesintiKurulumu::dosyaSil(yol);
        ASSERT_TRUE(QDir().mkpath(yol));
    };
    klasoreCevir(o.profil(7, QStringLiteral("cd")));
    int bildirim = 0;
    o.oturum->dinle(&o.baglam, [&] { ++bildirim; });
    const auto h = hataYakala<SqliteHatasi>(o.oturum->gir(kKasiyer, kPin));
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->veritabaniDegil());
    EXPECT_EQ(o.girisYapan(), std::nullopt);
    EXPECT_FALSE(o.oturum->acikKasa());
    EXPECT_GE(bildirim, 1);
    EXPECT_TRUE(o.bosProfil());
    // Klasör silinmedi (yalnız okunamayan dosya yenilenir).
    EXPECT_TRUE(QFileInfo(o.profil(7, QStringLiteral("cd"))).isDir());

    // Yönetici girer; şirket 8'deki profili bağlanamaz: şirket 7 onun profiliyle geri gelir.
    ASSERT_TRUE(bekle(o.oturum->gir(kYonetici, kPin)).kasa);
    EXPECT_EQ(o.vt().profilYolu(), o.profil(7, QStringLiteral("ab")));
    o.vt().metaYaz(QStringLiteral("company"), QStringLiteral("{\"a\":1}"));
    klasoreCevir(o.profil(8, QStringLiteral("ab")));
    EXPECT_TRUE(hataYakala<SqliteHatasi>(o.kurulum->firmaDegistir(8)));
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);
    EXPECT_EQ(o.girisYapan(), kYonetici);
    EXPECT_EQ(o.vt().profilYolu(), o.profil(7, QStringLiteral("ab")));
    EXPECT_EQ(o.vt().meta(QStringLiteral("company")), QStringLiteral("{\"a\":1}"));
}

// Girişte ürün adı indeksi yarım bulunan profil (ilk indirmesi yarıda kalmış): giriş indeksi
// beklemez, indeks arkada adım adım kurulur; arada arama adları yürür ve aynı sonuçları aynı
// sırayla verir. Araya giren bir giriş kurulumu durdurur; profil yeniden bağlanınca kurulum biter.
TEST(KurulumProfil, YarimAdIndeksiArkadaKurulur) {
    ProfilBaglamaOrtami o;
    bekle(o.oturum->gir(kKasiyer, kPin));
    o.islerBitsin();
    Veritabani& vt = o.vt();
    vt.db().islem([&] {
        Veritabani::UrunYazici y(vt.db());
        const QStringList adlar = {QStringLiteral("Çay Filiz 500 g"), QStringLiteral("Şeker Küp"),
                                   QStringLiteral("Çaydanlık"), QStringLiteral("Kaçkar Çayı"),
                                   QStringLiteral("Süt 1 L")};
        for (int i = 1; i <= 600; ++i) {
            const QString ad = adlar[i % adlar.size()] + QStringLiteral(" %1").arg(i);
            y.yaz(i, ad, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                  QStringLiteral("{}"), {});
        }
        urunDiziniTazele(vt.db(), QStringLiteral("g"));
    });
    ASSERT_TRUE(urunDiziniGuncel(vt.db(), QStringLiteral("g")));
    const auto ara = [&] {
        QList<qint64> l;
        for (const QString& a : {QStringLiteral("çay"), QStringLiteral("küp 1")}) {
            for (const UrunOzeti& u : o.kurulum->okuma()->urunAra(a, 8)) l << u.id;
        }
        return l;
    };
    const QList<qint64> beklenen = ara();
    ASSERT_EQ(beklenen.size(), 16);

    const auto yarimBirak = [&] {
        bekle(o.oturum->gir(kYonetici, kPin));
        const QString anahtar = *bekle(
            o.oturum->kasalar()->profilAnahtariAc(o.oturum->acikKasa(), 7, QStringLiteral("cd")));
        auto db = hamAc(o.profil(7, QStringLiteral("cd")), anahtar);
        db->islem([&] { urunDiziniIzlemesiniBirak(*db, QStringLiteral("main")); });
        db->kapat();
    };
    yarimBirak();
    bekle(o.oturum->gir(kKasiyer, kPin));
    EXPECT_EQ(ara(), beklenen);
    // Araya giren giriş kurulumu durdurur: profil ayrılınca bir sonraki adım yapılmaz.
    bekle(o.oturum->gir(kYonetici, kPin));
    o.islerBitsin();
    bekle(o.oturum->gir(kKasiyer, kPin));
    EXPECT_EQ(ara(), beklenen);
    o.islerBitsin();
    EXPECT_TRUE(urunDiziniGuncel(o.vt().db(), QStringLiteral("g")));
    EXPECT_EQ(ara(), beklenen);
}

// Kullanıcı değişimi arkadaki kesilebilir okumayı (defter, arama) bitmesini beklemeden keser;
// değişimler sürerken ve bitince okuyan yenileyici hiçbir şey yazdırmaz.
TEST(KurulumProfil, KullaniciDegisimiSurenOkumayiKeserYenileyiciSessizdir) {
    ProfilBaglamaOrtami o;
    bekle(o.oturum->gir(kKasiyer, kPin));
    const auto okuma = o.kurulum->okuma();
    const auto vt = o.kurulum->firmaVeritabani();
    std::promise<void> okuyor;
    std::atomic<bool> sinamaKessin = false;  // değişim kesmezse sınama takılmasın
    auto suren = std::async(std::launch::async, [&]() -> QString {
        bool ilk = true;
        const std::function<bool()> soru = [&] {
            if (std::exchange(ilk, false)) okuyor.set_value();
            return sinamaKessin.load();
        };
        try {
            okuma->kesilebilir(soru, [&] {
                return sayi(
                    vt->okuyucu(),
                    QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                   "FROM s WHERE n < 1000000000) SELECT count(*) FROM s"));
            });
            return QStringLiteral("bitti");
        } catch (const IptalHatasi&) {
            return sinamaKessin ? QStringLiteral("sınama kesti") : QStringLiteral("kesildi");
        }
    });
    okuyor.get_future().wait();

    int okundu = 0;
    QObject sahip;
    auto* yenileyici = new Yenileyici(&sahip, [&] {
        const auto v = o.kurulum->firmaVeritabani();
        v->meta(QStringLiteral("company"));
        o.kurulum->okuma()->urunAra(QStringLiteral("çay"), 5);
        ++okundu;
    });
    const auto yenile = [&] {
        yenileyici->iste();
        yenileyici->simdi();
    };
    ::testing::internal::CaptureStderr();
    for (const qint64 kullanici : {kYonetici, kKasiyer, kYonetici}) {
        auto giris = baslat(o.oturum->gir(kullanici, kPin));
        yenile();
        ASSERT_TRUE(kosulBekle([&] { return giris->bitti; }, 20000));
        EXPECT_FALSE(giris->hata);
        yenile();
    }
    o.islerBitsin();
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(kosulBekle(
        [&] { return suren.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        20000));
    sinamaKessin = true;
    EXPECT_EQ(suren.get(), QStringLiteral("kesildi"));
    EXPECT_EQ(okundu, 6);
    EXPECT_EQ(rapor.find("beklenmeyen hata"), std::string::npos) << rapor;
    EXPECT_EQ(o.girisYapan(), kYonetici);
}
