// Paylaşımlı cihazda kullanıcı profilinin bağlanması: GUI iş parçacığının en uzun takılması,
// 100.000 ürünlü profil veritabanlarıyla, gerçek kurulum kökü ve sahte hizmetle (gerçek HTTP).
//
//   BM_ProfilKilitEkrani     kilit ekranında kullanıcı değişimi: A çıkar, B adını seçer, PIN'ini
//                            yazar, Enter; kapı açılana dek
//   BM_ProfilGir             A girişliyken OturumYoneticisi::gir(B, PIN)
//   BM_ProfilEksikDizin      aynı giriş, B'nin ürün adı indeksi yarım. /0: ilk indirmesi
//                            yarıda kalmış (indeks boş); /1: tam yeniden indirmesi yarıda kalmış
//                            (eski indeks yerinde). Giriş ayrıca ölçülür; sonra indeks bitene dek,
//                            her 50 ms'de bir ürün aramasıyla (kurulumda_*; sonuçlar indeks
//                            tamken alınanlarla aynı olmalı)
//   BM_ProfilSirketDegisimi  B girişliyken iki şirket arasında geçiş (firmaVeritabaniAc)
//   BM_ProfilDegisimi        hizmetin bildirdiği profil değişimi (profilDegisti)
//   BM_ProfilEsitleme        kullanıcı eşitlemesinde profili değişen kullanıcı (esitle)
//   BM_ProfilPaylasimliyaGecis tek kullanıcılı cihazın paylaşımlıya geçişi (paylasimliyaGecir)
//   BM_ProfilSayfaOnbellegi  indeks yarımken arama (adların yürünmesi) ve indeksin adım adım
//                            kurulumu, bağlı profilin sayfa önbelleği 2 MiB ve 64 MiB iken
//
// Her satırın yanında aynı koşudaki taban (ham_baglama_ms): aynı profil dosyasının GUI iş
// parçacığında tek bir ham "ATTACH ... KEY" ile bağlanması (SQLCipher'ın 256.000 turluk türetmesi).
// Sayaçlar: en_uzun_tur_ms bütün yinelemelerin en uzun turu, medyan_tur_ms yinelemelerin en uzun
// turlarının ortancası; takilmadaki_is_ms ve takilmadaki_gonullu_bekleme o en uzun turda GUI iş
// parçacığının işlemci süresi ve kendiliğinden beklemeleri (iş mi, kilit ya da G/Ç beklemesi mi).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <random>

#include "ekranlar/giris/kilit_kapisi.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "firma_uclari.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kullanici_uclari.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_guvenli_depo.h"
#include "sahte_servis.h"
#include "takilma_yoklayicisi.h"
#include "temel_uclar.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

constexpr int kProfilUrunu = 100000;
const QString kProfilPini = QStringLiteral("482916");
const QString kProfilBelirteci = QStringLiteral("cihaz-profil-olcumu");
// Yönetici A, kasiyerler B ve C.
constexpr qint64 kProfilA = 5;
constexpr qint64 kProfilB = 6;
constexpr qint64 kProfilC = 9;

const char* const kProfilUrunAdlari[] = {
    "Çay",     "Şeker",  "Un",       "Süt",      "Peynir",   "Zeytin",  "Ayçiçek Yağı",
    "Makarna", "Pirinç", "Mercimek", "Deterjan", "Sabun",    "Şampuan", "Kalem",
    "Defter",  "Pil",    "Ampul",    "Bisküvi",  "Çikolata", "Gofret"};
const char* const kProfilMarkalari[] = {"Anadolu", "Ege",    "Karadeniz", "Marmara", "Toros",
                                        "Uludağ",  "Kaçkar", "Erciyes",   "Munzur",  "Nemrut"};
// İndeks yarımken ve tamken aynı sonucu vermesi gereken aramalar: çok eşleşen, az eşleşen, hiç
// eşleşmeyen (bütün adlar yürünür).
const QStringList kProfilAramalari = {QStringLiteral("çikolata 500"),
                                      QStringLiteral("uludağ şampuan 950"), QStringLiteral("qxzv")};

// Açık veritabanına (paylaşımlı biçimde bağlı profile) n ürün, ad indeksiyle.
void profilUrunleriniDoldur(Veritabani& vt, int n, unsigned tohum) {
    std::mt19937 rastgele(tohum);
    auto sec = [&](const auto& dizi) {
        return QString::fromUtf8(dizi[rastgele() % std::size(dizi)]);
    };
    Baglanti& db = vt.db();
    const QString sema = vt.paylasimli() ? QStringLiteral("g") : QStringLiteral("main");
    db.islem([&] {
        Veritabani::UrunYazici yazici(db);
        for (int i = 1; i <= n; ++i) {
            const QString ad = sec(kProfilMarkalari) + u' ' + sec(kProfilUrunAdlari) +
                               QStringLiteral(" %1 g").arg(50 * (1 + rastgele() % 20));
            const QString barkod = QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'));
            const SiraliJson veri = {
                {"id", i},          {"name", utf8(ad)},   {"barcode", utf8(barkod)},
                {"unit", "adet"},   {"vat_rate", "0.20"}, {"sale_price", "24.90"},
                {"is_active", true}};
            yazici.yaz(i, ad, barkod, QStringLiteral("adet"), QStringLiteral("0.20"),
                       QStringLiteral("10"), jsonMetni(veri), QStringList());
        }
        urunDiziniTazele(db, sema);
        // Anlık görüntü tamam: girişte yeni bir indirme başlamaz.
        vt.metaYaz(QStringLiteral("snapshot_cursor"), QStringLiteral("olcum"));
    });
}

// Olay döngüsünü koşul tutana dek döndürür.
void profilDonerekBekle(const std::function<bool()>& kosul) {
    while (!kosul()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double ortanca(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Yinelemelerin takılmaları.
struct ProfilTakilmalari {
    std::vector<double> turlar;
    double is = 0;
    long bekleme = 0;
    // En uzun turun işlemci süresi ve gönüllü beklemeleri, en uzun turu veren yinelemeninki.
    void ekle(TakilmaYoklayicisi& y) {
        const double tur = y.bitir();
        if (turlar.empty() || tur > *std::max_element(turlar.begin(), turlar.end())) {
            is = y.enUzundakiIs();
            bekleme = y.enUzundakiBekleme();
        }
        turlar.push_back(tur);
    }
    void yaz(benchmark::State& durum, const char* on = "") const {
        const std::string o(on);
        durum.counters[o + "en_uzun_tur_ms"] =
            turlar.empty() ? 0 : *std::max_element(turlar.begin(), turlar.end());
        durum.counters[o + "medyan_tur_ms"] = ortanca(turlar);
        durum.counters[o + "takilmadaki_is_ms"] = is;
        durum.counters[o + "takilmadaki_gonullu_bekleme"] = double(bekleme);
    }
};

// Eşlenmiş, paylaşımlı, iki şirketli hesap. A (yönetici) ve B (kasiyer) kullanıcıları; her şirkette
// A'nın profili "ab", B'ninki "cd", her biri 100.000 ürünlü. Kurulunca A şirket 7'de girişlidir.
struct ProfilHesabi {
    QTemporaryDir gecici;
    QString klasor = gecici.filePath(QStringLiteral("hesap"));
    SahteServis servis;
    TemelUclar temel{servis};
    KullaniciUclari kullanicilar{servis};
    FirmaUclari firmalar{servis, &kullanicilar};
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    std::shared_ptr<KesintiKurulumu> kurulum;
    std::shared_ptr<OturumYoneticisi> oturum;

    explicit ProfilHesabi(bool ucuncuKullanici = false) {
        QDir().mkpath(klasor);
        gorevBekle(depo.belirteciYaz(kProfilBelirteci));
        servis.cihazBelirteciEkle(kProfilBelirteci);
        servis.herZaman(QStringLiteral("/api/v1/sync/batch"), Yanit::baglantiKapat());
        servis.herZaman(QStringLiteral("/api/v1/snapshot"),
                        Yanit::hata(503, QStringLiteral("olcum"), QStringLiteral("olcum")));
        SiraliJson kayit = {{"device_uuid", "0190a000-0000-7000-8000-00000000c1a9"},
                            {"short_code", "K9"},
                            {"tenant_uuid", "kiraci-0001"},
                            {"abone_adresi", utf8(servis.adres())},
                            {"firmalar", SiraliJson::array()},
                            {"etkin_firma", 7}};
        QList<FirmaUclari::Firma> liste;
        for (qint64 id : {7, 8}) {
            liste.append(
                {id, QStringLiteral("Şirket %1").arg(id), std::nullopt, QStringLiteral("ticari")});
            kayit["firmalar"].push_back(liste.last().json());
        }
        firmalar.setFirmalar(liste);
        gorevBekle(depo.cihazYaz(kayit));
        kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor));
        oturum = kurulum->oturumYoneticisi();
        kullanicilar.setHesapKullanicisi({kProfilA,
                                          QStringLiteral("Ayşe Yılmaz"),
                                          QStringLiteral("yonetici"),
                                          {{7, QStringLiteral("ab")}, {8, QStringLiteral("ab")}}});
        gorevBekle(oturum->paylasimliYap(kProfilPini));
        kullanicilar.adayEkle({kProfilB,
                               QStringLiteral("Can Demir"),
                               QStringLiteral("kasiyer"),
                               {{7, QStringLiteral("cd")}, {8, QStringLiteral("cd")}}});
        gorevBekle(oturum->kullaniciEkle(kProfilB, kProfilPini));
        if (ucuncuKullanici) {
            kullanicilar.adayEkle({kProfilC,
                                   QStringLiteral("Elif Kaya"),
                                   QStringLiteral("kasiyer"),
                                   {{7, QStringLiteral("ab")}, {8, QStringLiteral("ab")}}});
            gorevBekle(oturum->kullaniciEkle(kProfilC, kProfilPini));
        }
        // Her şirkette önce A'nın, sonra B'nin profili dolar; B'nin girişi profil anahtarlarını
        // A ile paylaşır.
        for (qint64 firma : {7, 8}) {
            if (kurulum->etkinFirmaId() != firma) {
                gorevBekle(kurulum->firmaDegistir(firma));
                gorevBekle(oturum->kullanicilariEsitle());
            }
            gorevBekle(oturum->gir(kProfilA, kProfilPini));
            profilUrunleriniDoldur(*kurulum->firmaVeritabani(), kProfilUrunu, 11 + firma);
            gorevBekle(oturum->gir(kProfilB, kProfilPini));
            profilUrunleriniDoldur(*kurulum->firmaVeritabani(), kProfilUrunu, 23 + firma);
        }
        gorevBekle(kurulum->firmaDegistir(7));
        gorevBekle(oturum->gir(kProfilA, kProfilPini));
        sessiz();
    }
    ~ProfilHesabi() {
        sessiz();
        gorevBekle(kurulum->kapat());
    }
    void sessiz() { gorevBekle(kurulum->sessizlik()); }
    QString profil(qint64 firma, const QString& kod) const {
        return KesintiKurulumu::profilYolu(klasor, firma, kod);
    }
    // Profil anahtarı, giriş yapmış yöneticinin kasasından.
    QString profilAnahtari(qint64 firma, const QString& kod) {
        const auto a =
            gorevBekle(oturum->kasalar()->profilAnahtariAc(oturum->acikKasa(), firma, kod));
        if (!a) throw DurumHatasi(QStringLiteral("profil anahtarı yok"));
        return *a;
    }
    qint64 girisYapan() const { return oturum->kullanici() ? oturum->kullanici()->id : 0; }
};

// Taban: aynı profil dosyasının GUI iş parçacığında tek bir ham ATTACH ... KEY ile bağlanması
// (türetme okunan ilk sayfada) ve ayrılması.
// Bağlanamazsa eksi.
double profilHamBaglama(const QString& yol, const QString& anahtar) {
    TakilmaYoklayicisi y;
    y.basla();
    bool bitti = false;
    bool tamam = false;
    QTimer::singleShot(0, [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS g KEY ?", -1, &st, nullptr);
        const QByteArray y8 = yol.toUtf8();
        const QByteArray a8 = anahtar.toUtf8();
        sqlite3_bind_text(st, 1, y8.constData(), int(y8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, a8.constData(), int(a8.size()), SQLITE_TRANSIENT);
        const int kod = sqlite3_step(st);
        sqlite3_finalize(st);
        const int okuma =
            sqlite3_exec(db, "SELECT count(*) FROM g.sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "DETACH DATABASE g", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        tamam = kod == SQLITE_DONE && okuma == SQLITE_OK;
        bitti = true;
    });
    profilDonerekBekle([&] { return bitti; });
    const double ms = y.bitir();
    return tamam ? ms : -1;
}

void tabanEkle(benchmark::State& durum, ProfilHesabi& h, int kez = 3) {
    if (h.girisYapan() != kProfilA) gorevBekle(h.oturum->gir(kProfilA, kProfilPini));
    const QString anahtar = h.profilAnahtari(7, QStringLiteral("cd"));
    std::vector<double> l;
    for (int i = 0; i < kez; ++i)
        l.push_back(profilHamBaglama(h.profil(7, QStringLiteral("cd")), anahtar));
    if (*std::min_element(l.begin(), l.end()) < 0) durum.SkipWithError("ham bağlama olmadı");
    durum.counters["ham_baglama_ms"] = ortanca(l);
}

// Kilit ekranı: A girişliyken çıkar (kapı kilitlenir, kullanıcı seçimi gelir), B adını seçer,
// PIN'ini yazar ve Enter'a basar; kapı açılana dek. Sonraki yinelemede B çıkar, A girer.
void BM_ProfilKilitEkrani(benchmark::State& durum) {
    ProfilHesabi h;
    KilitKapisiAyari ayar;
    ayar.oturum = h.oturum;
    KilitKapisi kapi(new QWidget, ayar);
    kapi.resize(1024, 600);
    kapi.show();
    profilDonerekBekle([&] { return !kapi.durum()->kilitli(); });
    TakilmaYoklayicisi y;
    // Bütün değişim ve üç parçası: çıkıştan seçim ekranına, ad seçimi ve PIN, Enter'dan kapının
    // açılmasına.
    TakilmaYoklayicisi parca;
    ProfilTakilmalari t;
    ProfilTakilmalari cikisParcasi;
    ProfilTakilmalari secimParcasi;
    ProfilTakilmalari girisParcasi;
    qint64 n = 0;
    for (auto _ : durum) {
        const qint64 hedef = (n++ % 2 == 0) ? kProfilB : kProfilA;
        y.basla();
        parca.basla();
        auto cikis = h.oturum->cik();
        KullaniciSecimi* secim = nullptr;
        profilDonerekBekle([&] {
            if (!kapi.katman()) return false;
            secim = kapi.katman()->findChild<KullaniciSecimi*>();
            return secim && secim->isVisible() && secim->durum()->kullanicilar().has_value();
        });
        cikisParcasi.ekle(parca);
        parca.basla();
        auto* dugme =
            secim->findChild<QPushButton*>(QStringLiteral("kullanici-") + QString::number(hedef));
        if (!dugme) {
            durum.SkipWithError("kullanıcı düğmesi yok");
            break;
        }
        // Her kullanıcı eylemi olay döngüsünün kendi turunda (gerçek tıklama ve yazım gibi).
        QTimer::singleShot(0, dugme, [dugme] { dugme->click(); });
        auto* alan = secim->findChild<QLineEdit*>(QStringLiteral("paylasimli-pin"));
        profilDonerekBekle([&] { return alan->isVisible(); });
        bool yazildi = false;
        QTimer::singleShot(0, alan, [&] {
            alan->setText(kProfilPini);
            yazildi = true;
        });
        profilDonerekBekle([&] { return yazildi; });
        secimParcasi.ekle(parca);
        parca.basla();
        QCoreApplication::postEvent(
            alan, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(
            alan, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        profilDonerekBekle([&] { return !kapi.durum()->kilitli(); });
        girisParcasi.ekle(parca);
        t.ekle(y);
        durum.PauseTiming();
        gorevBekle(std::move(cikis));
        if (h.girisYapan() != hedef) durum.SkipWithError("yanlış kullanıcı girdi");
        h.sessiz();
        durum.ResumeTiming();
    }
    cikisParcasi.yaz(durum, "cikis_");
    secimParcasi.yaz(durum, "secim_");
    girisParcasi.yaz(durum, "giris_");
    t.yaz(durum);
    tabanEkle(durum, h);
}
BENCHMARK(BM_ProfilKilitEkrani)->Unit(benchmark::kMillisecond)->Iterations(5);

// OturumYoneticisi::gir: A girişliyken B, sonra B girişliyken A.
void BM_ProfilGir(benchmark::State& durum) {
    ProfilHesabi h;
    TakilmaYoklayicisi y;
    ProfilTakilmalari t;
    qint64 n = 0;
    for (auto _ : durum) {
        const qint64 hedef = (n++ % 2 == 0) ? kProfilB : kProfilA;
        y.basla();
        gorevBekle(h.oturum->gir(hedef, kProfilPini));
        t.ekle(y);
        durum.PauseTiming();
        if (h.girisYapan() != hedef ||
            h.kurulum->firmaVeritabani()->profilId() != (hedef == kProfilA ? "ab" : "cd")) {
            durum.SkipWithError("yanlış profil");
        }
        h.sessiz();
        durum.ResumeTiming();
    }
    t.yaz(durum);
    tabanEkle(durum, h);
}
BENCHMARK(BM_ProfilGir)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arama sonuçlarının kimlikleri, sırasıyla.
QList<qint64> profilAramasi(KesintiOkuma& okuma, const QString& metin) {
    QList<qint64> l;
    for (const UrunOzeti& u : okuma.urunAra(metin, 8)) l << u.id;
    return l;
}

// B'nin profilinin ad indeksi yarım: ilk indirmesi izlemeyi bırakıp yarıda kalmış gibi (indeks
// sonda baştan kurulacaktı). Profil bağlı değilken, kendi anahtarıyla açılan ayrı bir bağlantıda.
// Şemanın (`main` ya da `g`) ad indeksi yarım kalır. `ilkIndirme`: ilk indirme (boş profile)
// yarıda kaldı, indeks boştur; değilse tam yeniden indirme yarıda kaldı, eski indeks yerindedir
// (kurulum onu silerek başlar).
void profilDiziniSifirla(Baglanti& db, const QString& sema, bool ilkIndirme) {
    const QString on = sema + u'.';
    db.islem([&] {
        urunDiziniIzlemesiniBirak(db, sema);
        if (!ilkIndirme) return;
        db.calistir(QStringLiteral("DROP TABLE ") + on + QStringLiteral("urun_trigram"));
        db.calistir(QStringLiteral("CREATE VIRTUAL TABLE ") + on +
                    QStringLiteral("urun_trigram USING fts5(ad, tokenize = 'trigram', detail = "
                                   "none, columnsize = 0)"));
        db.calistir(QStringLiteral("DELETE FROM ") + on + QStringLiteral("urun_sira"));
        db.calistir(QStringLiteral("DELETE FROM ") + on + QStringLiteral("urun_trigram_bekleyen"));
    });
}

// B'nin profili bağlı değilken, kendi anahtarıyla açılan ayrı bir bağlantıda.
void profilDiziniBoz(ProfilHesabi& h, const QString& anahtar, bool ilkIndirme) {
    Baglanti db(h.profil(7, QStringLiteral("cd")), false);
    db.calistir(QStringLiteral("PRAGMA key = '") + anahtar + u'\'');
    profilDiziniSifirla(db, QStringLiteral("main"), ilkIndirme);
    db.kapat();
}

void BM_ProfilEksikDizin(benchmark::State& durum) {
    ProfilHesabi h;
    // Beklenen sonuçlar indeks tamken.
    gorevBekle(h.oturum->gir(kProfilB, kProfilPini));
    QList<QList<qint64>> beklenen;
    for (const QString& a : kProfilAramalari) beklenen << profilAramasi(*h.kurulum->okuma(), a);
    gorevBekle(h.oturum->gir(kProfilA, kProfilPini));
    const QString anahtar = h.profilAnahtari(7, QStringLiteral("cd"));
    TakilmaYoklayicisi y;
    ProfilTakilmalari giris;
    ProfilTakilmalari kurulum;
    double enUzunArama = 0;
    double bitis = 0;
    int arama = 0;
    bool farkli = false;
    for (auto _ : durum) {
        durum.PauseTiming();
        if (h.girisYapan() != kProfilA) gorevBekle(h.oturum->gir(kProfilA, kProfilPini));
        h.sessiz();
        profilDiziniBoz(h, anahtar, durum.range(0) == 0);
        durum.ResumeTiming();
        QElapsedTimer sure;
        sure.start();
        y.basla();
        gorevBekle(h.oturum->gir(kProfilB, kProfilPini));
        giris.ekle(y);
        // Girişten sonra indeks arkada kurulurken kasiyer arar.
        y.basla();
        QTimer aramaci;
        int sira = 0;
        QObject::connect(&aramaci, &QTimer::timeout, [&] {
            const auto okuma = h.kurulum->okuma();
            const int i = sira++ % kProfilAramalari.size();
            QElapsedTimer t;
            t.start();
            const auto sonuc = profilAramasi(*okuma, kProfilAramalari[i]);
            enUzunArama = std::max(enUzunArama, double(t.nsecsElapsed()) / 1e6);
            ++arama;
            if (sonuc != beklenen[i]) farkli = true;
        });
        aramaci.start(50);
        h.sessiz();
        aramaci.stop();
        kurulum.ekle(y);
        bitis = std::max(bitis, double(sure.nsecsElapsed()) / 1e6);
        durum.PauseTiming();
        if (h.kurulum->firmaVeritabani()->profilId() != QStringLiteral("cd") ||
            !urunDiziniGuncel(h.kurulum->firmaVeritabani()->db(), QStringLiteral("g"))) {
            durum.SkipWithError("indeks kurulmadı");
        }
        durum.ResumeTiming();
    }
    if (farkli) durum.SkipWithError("indeks kurulurken arama başka sonuç verdi");
    giris.yaz(durum);
    kurulum.yaz(durum, "kurulumda_");
    durum.counters["indeks_bitene_dek_ms"] = bitis;
    durum.counters["en_uzun_arama_ms"] = enUzunArama;
    durum.counters["arama"] = arama;
    tabanEkle(durum, h);
}
// 0: ilk indirme yarıda kaldı (indeks boş), 1: tam yeniden indirme yarıda kaldı (eski indeks var).
BENCHMARK(BM_ProfilEksikDizin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Paylaşımlı cihazda şirket değişimi, B girişliyken: 7 → 8 → 7 (her birinde B'nin profili
// bağlanır).
void BM_ProfilSirketDegisimi(benchmark::State& durum) {
    ProfilHesabi h;
    gorevBekle(h.oturum->gir(kProfilB, kProfilPini));
    h.sessiz();
    TakilmaYoklayicisi y;
    ProfilTakilmalari t;
    qint64 n = 0;
    for (auto _ : durum) {
        const qint64 hedef = (n++ % 2 == 0) ? 8 : 7;
        y.basla();
        gorevBekle(h.kurulum->firmaDegistir(hedef));
        t.ekle(y);
        durum.PauseTiming();
        if (h.kurulum->firmaVeritabani()->profilYolu() != h.profil(hedef, QStringLiteral("cd")))
            durum.SkipWithError("yanlış profil");
        h.sessiz();
        durum.ResumeTiming();
    }
    t.yaz(durum);
    if (h.kurulum->etkinFirmaId() != 7) gorevBekle(h.kurulum->firmaDegistir(7));
    tabanEkle(durum, h);
}
BENCHMARK(BM_ProfilSirketDegisimi)->Unit(benchmark::kMillisecond)->Iterations(6);

// Anlık görüntünün bildirdiği profil değişimi: yönetici A'nın profili "ab" ile "cd" arasında gidip
// gelir (yönetici her profilin anahtarını tutar).
void BM_ProfilDegisimi(benchmark::State& durum) {
    ProfilHesabi h;
    TakilmaYoklayicisi y;
    ProfilTakilmalari t;
    qint64 n = 0;
    for (auto _ : durum) {
        const QString kod = (n++ % 2 == 0) ? QStringLiteral("cd") : QStringLiteral("ab");
        y.basla();
        h.oturum->profilDegisti(7, kod);
        h.sessiz();
        t.ekle(y);
        durum.PauseTiming();
        if (h.kurulum->firmaVeritabani()->profilId() != kod) durum.SkipWithError("yanlış profil");
        durum.ResumeTiming();
    }
    t.yaz(durum);
    tabanEkle(durum, h);
}
BENCHMARK(BM_ProfilDegisimi)->Unit(benchmark::kMillisecond)->Iterations(6);

// Kullanıcı eşitlemesi: hizmet A'nın profilini "ab" ile "cd" arasında değiştirir (C "ab"yi, B
// "cd"yi tuttuğundan iki dosya da kalır).
void BM_ProfilEsitleme(benchmark::State& durum) {
    ProfilHesabi h(true);
    TakilmaYoklayicisi y;
    ProfilTakilmalari t;
    qint64 n = 0;
    for (auto _ : durum) {
        const QString kod = (n++ % 2 == 0) ? QStringLiteral("cd") : QStringLiteral("ab");
        durum.PauseTiming();
        h.kullanicilar.setProfil(kProfilA, 7, kod);
        durum.ResumeTiming();
        y.basla();
        gorevBekle(h.oturum->kullanicilariEsitle());
        t.ekle(y);
        durum.PauseTiming();
        if (h.kurulum->firmaVeritabani()->profilId() != kod) durum.SkipWithError("yanlış profil");
        h.sessiz();
        durum.ResumeTiming();
    }
    t.yaz(durum);
    h.kullanicilar.setProfil(kProfilA, 7, QStringLiteral("ab"));
    gorevBekle(h.oturum->kullanicilariEsitle());
    tabanEkle(durum, h);
}
BENCHMARK(BM_ProfilEsitleme)->Unit(benchmark::kMillisecond)->Iterations(6);

// Tek kullanıcılı cihazın paylaşımlıya geçişi: şirket 7'de 100.000 ürün (ana şemada), 8'in dosyası
// da var. Her yineleme yeni bir hesapta; taban her yinelemede geçişin kurduğu profil dosyasıyla.
void BM_ProfilPaylasimliyaGecis(benchmark::State& durum) {
    TakilmaYoklayicisi y;
    ProfilTakilmalari t;
    std::vector<double> taban;
    for (auto _ : durum) {
        durum.PauseTiming();
        QTemporaryDir gecici;
        const QString klasor = gecici.filePath(QStringLiteral("hesap"));
        QDir().mkpath(klasor);
        SahteServis servis;
        TemelUclar temel{servis};
        KullaniciUclari kullanicilar{servis};
        FirmaUclari firmalar{servis, &kullanicilar};
        auto platform = std::make_shared<SahteGuvenliDepo>();
        AnahtarDeposu depo{platform, QStringLiteral("h1:")};
        gorevBekle(depo.belirteciYaz(kProfilBelirteci));
        servis.cihazBelirteciEkle(kProfilBelirteci);
        servis.herZaman(QStringLiteral("/api/v1/sync/batch"), Yanit::baglantiKapat());
        servis.herZaman(QStringLiteral("/api/v1/snapshot"),
                        Yanit::hata(503, QStringLiteral("olcum"), QStringLiteral("olcum")));
        SiraliJson kayit = {{"device_uuid", "0190a000-0000-7000-8000-00000000c1a9"},
                            {"short_code", "K9"},
                            {"tenant_uuid", "kiraci-0001"},
                            {"abone_adresi", utf8(servis.adres())},
                            {"firmalar", SiraliJson::array()},
                            {"etkin_firma", 7}};
        QList<FirmaUclari::Firma> liste;
        for (qint64 id : {7, 8}) {
            liste.append(
                {id, QStringLiteral("Şirket %1").arg(id), std::nullopt, QStringLiteral("ticari")});
            kayit["firmalar"].push_back(liste.last().json());
        }
        firmalar.setFirmalar(liste);
        gorevBekle(depo.cihazYaz(kayit));
        const QString vtAnahtari = gorevBekle(depo.veritabaniAnahtari());
        for (qint64 id : {7, 8}) {
            auto vt =
                gorevBekle(Veritabani::ac(vtAnahtari, KesintiKurulumu::dosyaYolu(klasor, id)));
            if (id == 7) profilUrunleriniDoldur(*vt, kProfilUrunu, 5);
            vt->kapat();
        }
        auto kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor));
        gorevBekle(kurulum->sessizlik());
        kullanicilar.setHesapKullanicisi({kProfilA,
                                          QStringLiteral("Ayşe Yılmaz"),
                                          QStringLiteral("yonetici"),
                                          {{7, QStringLiteral("ab")}, {8, QStringLiteral("ab")}}});
        durum.ResumeTiming();
        y.basla();
        gorevBekle(kurulum->oturumYoneticisi()->paylasimliYap(kProfilPini));
        t.ekle(y);
        durum.PauseTiming();
        if (kurulum->firmaVeritabani()->profilId() != QStringLiteral("ab"))
            durum.SkipWithError("profil bağlanmadı");
        gorevBekle(kurulum->sessizlik());
        const auto oturum = kurulum->oturumYoneticisi();
        const auto anahtar = gorevBekle(
            oturum->kasalar()->profilAnahtariAc(oturum->acikKasa(), 7, QStringLiteral("ab")));
        taban.push_back(
            anahtar ? profilHamBaglama(KesintiKurulumu::profilYolu(klasor, 7, QStringLiteral("ab")),
                                       *anahtar)
                    : -1);
        gorevBekle(kurulum->kapat());
        durum.ResumeTiming();
    }
    t.yaz(durum);
    if (!taban.empty() && *std::min_element(taban.begin(), taban.end()) < 0)
        durum.SkipWithError("ham bağlama olmadı");
    durum.counters["ham_baglama_ms"] = ortanca(taban);
}
BENCHMARK(BM_ProfilPaylasimliyaGecis)->Unit(benchmark::kMillisecond)->Iterations(3);

// Bağlı profilin sayfa önbelleği: B girişliyken (profil "cd" bağlı) indeks yarımken aramalar (adlar
// yürünür; ilk tur soğuk önbellekle) ve indeksin uygulamanın yaptığı gibi adım adım kurulumu;
// önbellek 2 MiB ve 64 MiB.
void profilOnbellegi(benchmark::State& durum, int kib) {
    ProfilHesabi h;
    gorevBekle(h.oturum->gir(kProfilB, kProfilPini));
    h.sessiz();
    Veritabani& vt = *h.kurulum->firmaVeritabani();
    double arama = 0;
    double ilkArama = 0;
    double kurulum = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        // Bağlı profilin indeksi yarım kalır: ilk indirmesi yarıda kalmış gibi.
        profilDiziniSifirla(vt.db(), QStringLiteral("g"), true);
        vt.db().calistir(QStringLiteral("PRAGMA g.cache_size = -%1").arg(kib));
        // Önbellek boşalsın: ayır ve yeniden bağla olmadan, SQLite'ın önbelleğini bırakması.
        sqlite3_db_release_memory(vt.db().tutamak());
        durum.ResumeTiming();
        const auto okuma = h.kurulum->okuma();
        for (int tur = 0; tur < 3; ++tur) {
            for (const QString& a : kProfilAramalari) {
                QElapsedTimer t;
                t.start();
                benchmark::DoNotOptimize(profilAramasi(*okuma, a));
                const double ms = double(t.nsecsElapsed()) / 1e6;
                if (tur == 0)
                    ilkArama = std::max(ilkArama, ms);
                else
                    arama = std::max(arama, ms);
            }
        }
        // Uygulamanın kurulumu: adımlar iş parçacığında, kendi işlemlerinde.
        QElapsedTimer t;
        t.start();
        gorevBekle(Veritabani::profilDiziniKur(h.kurulum->firmaVeritabani(), vt.baglamaNesli()));
        kurulum = std::max(kurulum, double(t.nsecsElapsed()) / 1e6);
    }
    durum.counters["ilk_arama_ms"] = ilkArama;
    durum.counters["sonraki_arama_ms"] = arama;
    durum.counters["kurulum_ms"] = kurulum;
}
void BM_ProfilSayfaOnbellegi2MiB(benchmark::State& durum) {
    profilOnbellegi(durum, 2000);
}
void BM_ProfilSayfaOnbellegi64MiB(benchmark::State& durum) {
    profilOnbellegi(durum, 65536);
}
BENCHMARK(BM_ProfilSayfaOnbellegi2MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProfilSayfaOnbellegi64MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
