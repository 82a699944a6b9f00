// Arka plandaki iş veritabanını tutarken GUI iş parçacığı: olay döngüsünün en uzun turu, GUI'nin
// bağlantı kilidini beklediği süre ve satış ekranında barkod okutmanın gecikmesi. Arka iş
// (anlık görüntü sayfaları, profilin ad indeksi, profil bağlama, defter okumaları, ad yürüyen
// arama) ve GUI'nin işi (okutma, bağlantı izleyicisinin saat yazımı, göndericinin sonuçları)
// programın kendi yollarından sürülür: satış ekranının arama alanına tuş olayları, izleyicinin
// yoklaması, kökün ilk indirmesi, oturum yöneticisinin kullanıcı değişimi, gönderici.
//
//   BM_EsanliIlkIndirme           ilk indirme (100.000 / 1.000.000 ürün) sürerken 100 ms'de bir
//                                 okutma ve izleyicinin yoklaması (sunucu saatinin yazımı), 250
//                                 ms'de bir yazma hizmetinden tek satırlık nakit satış (satis_*)
//   BM_EsanliEksikDizinliKullanici ad indeksi yarım kullanıcıya geçişin hemen ardından okutma;
//                                 indeks arkada dilim dilim kurulurken 50 ms'de bir (giris_*:
//                                 geçişin kendisi)
//   BM_EsanliKullaniciGirisiYoklama paylaşımlı cihazda kullanıcı girişi (profil bağlama) sürerken
//                                 25 ms'de bir yoklama
//   BM_EsanliGunlukKasaOzet       50.000 olayda özet ve günlük kasa yeniden kurulurken 20 ms'de
//                                 bir okutma
//   BM_EsanliIkiHarfliArama       iki harflik arama bir milyon adı yürürken okutma
//   BM_EsanliGonderim             gönderim (sonuçların yazımı ve kabul edilmişlerin temizliği)
//                                 giden kuyruğunda 50.000 kabul edilmiş olayla biterken 50 ms'de
//                                 bir okutma; gönderilen 1.000 (kuyrukta önceden 49.000 kabul
//                                 edilmiş) ya da 50.000
//   BM_EsanliOkutmaTabani         ilk indirmenin okutması indirme yokken (ilk sayfa önceden
//                                 indirilmiş), 30 sn: okutmanın ve sepetin boşaltılmasının kendi
//                                 turu; ilk indirmenin satırıyla farkı indirmenin payıdır
//   BM_EsanliOkutmaIslemci        aynı okutma ve sepetin boşaltılması zamanlayıcısız, art arda:
//                                 GUI'nin işlemci süresi (bir değişikliğin öncesi ve sonrası için)
//   BM_EsanliBosDongu             hiçbir iş yokken yalnız ölçümün 1 ms'lik zamanlayıcısı, 150 sn:
//                                 makinenin ve yükün kendi payı. Sanal makinede boşta kalan
//                                 çekirdeğin uyanması gecikir; bu satırın en uzun turu, öbür
//                                 satırlarda işlemci süresi ve kuyruk payı küçük olan turların
//                                 tabanıdır
//   BM_EsanliCevrimdisiTeslim     100.000 ürünlü şirkette hizmet kesikken saklanan üç satışın,
//                                 hizmet açılınca teslimi (teslim_*, cevrimici_ms); izleyicinin
//                                 yoklaması hizmet açılır açılmaz ölçümden sürülür, süre ürünün
//                                 5 sn'lik yoklama aralığını değil eşitleme yolunu ölçer
//
// Sayaçlar (bütün yinelemelerden):
//   tur_p50_ms, tur_p90_ms, en_uzun_tur_ms, en_uzun_turdaki_is_ms, en_cok_isli_tur_ms,
//   en_uzun_turdaki_kuyruk_ms   olay döngüsünün turları (TurDagilimi; p50, p90 yinelemelerin en
//                               uzun turlarından)
//   tum_tur_p99_ms, tum_tur_p999_ms, tum_tur_islemci_p99_ms, tum_tur_islemci_p999_ms
//                               bütün turların (her 1 ms'lik tetik arası, boştakiler de) uzunluğu
//                               ve GUI'nin o turdaki işlemci süresi
//   en_uzun_turdaki_kilit_bekleme_ms  en uzun turda GUI'nin bağlantı kilidini beklediği süre
//   gui_kilit_bekleme_ms, gui_kilit_bekleme_sayisi, gui_kilit_en_uzun_bekleme_ms
//                               ölçülen pencerelerde GUI'nin kilit beklemelerinin toplamı, sayısı
//                               ve en uzunu (guiKilitBeklemesi)
//   okutma_en_uzun_ms, okutma_p50_ms, okutma_sayisi
//                               okutmanın Enter'ından satırın sepete girişine (okutma zamanı
//                               geldiğinde GUI meşgulse tuşlar kuyrukta bekler, o süre dahil)
//   okutma_bulunamayan          "Ürün bulunamadı" ile biten okutmalar (süreye girmez; ilk
//                               indirmede ilk sayfa yazılmadan öncekiler)
//   okutma_islemci_p50_ms, okutma_islemci_p90_ms, okutma_islemci_en_cok_ms, ilk_okutma_islemci_ms
//                               okutmanın tuşlarının gönderilişinden turunun (çizimi dahil)
//                               sonuna GUI'nin işlemci süresi; ilki ekranın ilk kartını da kurar
//   temizleme_islemci_p50_ms, temizleme_islemci_en_cok_ms
//                               okutulan satırın silinmesinden boşalan sepetin yenilenip
//                               çizilmesine GUI'nin işlemci süresi
//   yoklama_en_uzun_ms, yoklama_p50_ms, yoklama_sayisi
//                               yoklamanın zamanından sonucuna (sunucu saatinin yazımı dahil)
//   satis_yazimi_en_uzun_ms, satis_yazimi_p50_ms, satis_yazimi_sayisi
//                               KesintiServisi::satisKaydet çağrısından sonucun GUI'de alınmasına
//                               (yazma kuyruğunun yazarın kilidini beklemesi dahil); satışlar
//                               birbirini bekler, iki satış birden sürmez
//   satis_yazimi_hatali         başarısız dönen, hata veren ya da sınırda (5 dk) bitmeyen satışlar
//   satis_yazimi_sirketsiz      ilk sayfa yazılmadan (şirket bilgisi yokken) reddedilenler (süreye
//                               ve hatalılara girmez)
//   cevrimici_ms, teslim_hizmet_ms, teslim_ms, teslim_zaman_asimi
//                               BM_EsanliCevrimdisiTeslim: hizmetin açılışından izleyicinin
//                               çevrimiçi demesine, sahte hizmetin üç satışı kabul etmesine ve
//                               göndericinin bekleyen sayısının 0 olmasına (en kötü yineleme;
//                               2 dk'yı aşan yineleme o değerle girer ve zaman aşımı sayılır)
// Satış yazımının ve teslimin yineleme başına değerleri standart hataya da birer satır yazılır;
// ilk indirme sürerken 30 sn'de bir ara durum (istenen sayfa, satışlar ve süren satışın
// beklediği, okutmanın en uzunu, GUI kilit beklemeleri, 30. sn'den beri en uzun tur): bitmeden
// kesilen bir koşuda da görünsün diye.
// Hedef: GUI hiç kilit beklemez, hiçbir tur bir kareden (16,7 ms) uzun sürmez.
//
// Bir milyon ürünlü ilk indirmenin satırı, okutmanın kendi turu (BM_EsanliOkutmaTabani) ve boş
// döngü aynı koşuda, aynı yükte, tek komutla: uygulama/bench/gui_turu.sh (yükü ve sayaçları tablo
// olarak yazar; -i ile tur izi, OLCUM_TUR_IZI=1: en uzun turlarda hangi olaylar, ne kadar
// işlemci, kaç piksel boyandı).
//
// Başka programlar çekirdekleri doldururken: uygulama/bench/mesgul_olcum.sh satırları iki yükte
// (programın iki çekirdeğinin yanında iki çekirdek meşgul; programın kendi iki çekirdeği meşgul)
// üçer kez çalıştırır.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "ag/baglanti_izleyici.h"
#include "altyapi/gorev_grubu.h"
#include "altyapi/koruma.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/defter/gunluk_kasa_ekrani.h"
#include "ekranlar/defter/ozet_ekrani.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "ekranlar/satis/urun_arama.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/gonderici.h"
#include "esitleme/olay.h"
#include "esitleme_uclari.h"
#include "firma_uclari.h"
#include "gorev_bekle.h"
#include "hatalar.h"
#include "kesinti/girdiler.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/sepet_durumu.h"
#include "kesinti/yazma_sonucu.h"
#include "kullanici_uclari.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "olcum_sirketi.h"
#include "saat.h"
#include "sahte_guvenli_depo.h"
#include "sahte_servis.h"
#include "takilma_yoklayicisi.h"
#include "temel_uclar.h"
#include "tur_izi.h"
#include "veri/baglanti.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

const char* const kEsanliUrunler[] = {"Çay",      "Şeker",        "Un",      "Süt",      "Peynir",
                                      "Zeytin",   "Ayçiçek Yağı", "Makarna", "Pirinç",   "Mercimek",
                                      "Deterjan", "Sabun",        "Şampuan", "Kalem",    "Defter",
                                      "Pil",      "Ampul",        "Bisküvi", "Çikolata", "Gofret"};
const char* const kEsanliMarkalar[] = {"Anadolu", "Ege",    "Karadeniz", "Marmara", "Toros",
                                       "Uludağ",  "Kaçkar", "Erciyes",   "Munzur",  "Nemrut"};

QString esanliBarkod(int id) {
    return QStringLiteral("869%1").arg(id, 10, 10, QLatin1Char('0'));
}

// --- Programın yolu olmayan hazırlıklar --------------------------------------------------
// Ölçülen her şey programın yollarından geçer; yalnız şu hazırlıklar veritabanına doğrudan
// yazar (ölçüm dışında, durmuş zamanda).

// Profil veritabanına n ürün, ad indeksiyle (paylaşımlı cihazda profil "g" şemasındadır).
// Kullanıcıların profillerini hizmetten indirmek ölçümün kurulumunu dakikalarca uzatırdı.
void esanliProfilUrunleri(Veritabani& vt, int n, unsigned tohum) {
    std::mt19937 rastgele(tohum);
    auto sec = [&](const auto& dizi) {
        return QString::fromUtf8(dizi[rastgele() % std::size(dizi)]);
    };
    Baglanti& db = vt.db();
    const QString sema = vt.paylasimli() ? QStringLiteral("g") : QStringLiteral("main");
    db.islem([&] {
        Veritabani::UrunYazici yazici(db);
        for (int i = 1; i <= n; ++i) {
            const QString ad = sec(kEsanliMarkalar) + u' ' + sec(kEsanliUrunler) +
                               QStringLiteral(" %1 g").arg(50 * (1 + rastgele() % 20));
            const SiraliJson veri = {
                {"id", i},          {"name", utf8(ad)},   {"barcode", utf8(esanliBarkod(i))},
                {"unit", "adet"},   {"vat_rate", "0.20"}, {"sale_price", "24.90"},
                {"is_active", true}};
            yazici.yaz(i, ad, esanliBarkod(i), QStringLiteral("adet"), QStringLiteral("0.20"),
                       QStringLiteral("10"), jsonMetni(veri), QStringList());
        }
        urunDiziniTazele(db, sema);
        // Anlık görüntü tamam: girişte yeni bir indirme başlamaz.
        vt.metaYaz(QStringLiteral("snapshot_cursor"), QStringLiteral("olcum"));
    });
}

// Kullanıcının profil dosyasında ad indeksi yarım: ilk indirmesi yarıda kalmış gibi (indeks boş,
// izleme bırakılmış; girişten sonra arkada baştan kurulur). Profil bağlı değilken, kendi
// anahtarıyla açılan ayrı bir bağlantıda.
void esanliProfilDiziniBoz(const QString& yol, const QString& anahtar) {
    Baglanti db(yol, false);
    db.calistir(QStringLiteral("PRAGMA key = '") + anahtar + u'\'');
    db.islem([&] {
        urunDiziniIzlemesiniBirak(db, QStringLiteral("main"));
        db.calistir(QStringLiteral("DROP TABLE main.urun_trigram"));
        db.calistir(QStringLiteral(
            "CREATE VIRTUAL TABLE main.urun_trigram USING fts5(ad, tokenize = 'trigram', "
            "detail = none, columnsize = 0)"));
        db.calistir(QStringLiteral("DELETE FROM main.urun_sira"));
        db.calistir(QStringLiteral("DELETE FROM main.urun_trigram_bekleyen"));
    });
    db.kapat();
}

// Giden kuyruğu baştan: `kabul` kadar hizmetin kabul etmiş olduğu olay (sonuçları şimdi
// işlenmiş: temizlikte silinmez) ve ardından `bekleyen` kadar gönderilecek olay. Sıralar önceki
// kuyruğun ardından sürer (hizmet hep artan sıra görür), kimlikler her seferinde yeni.
void esanliGidenKuyrugu(Veritabani& vt, int kabul, int bekleyen) {
    Baglanti& db = vt.db();
    const std::int64_t ilk = vt.metaTamsayi(QStringLiteral("next_device_seq")).value_or(1);
    const QString simdi = isoMetni(gercekSaat());
    db.islem([&] {
        db.calistir(QStringLiteral("DELETE FROM sonuc"));
        db.calistir(QStringLiteral("DELETE FROM giden"));
        Ifade olay = db.hazirla(
            QStringLiteral("INSERT INTO giden(device_seq, client_uuid, tur, zarf, durum, "
                           "olusturma) VALUES (?, ?, ?, ?, ?, ?)"));
        Ifade sonuc = db.hazirla(QStringLiteral(
            "INSERT INTO sonuc(client_uuid, durum, final_number, result_type, result_id, "
            "islenme) VALUES (?, 'kabul', ?, 'sale', ?, ?)"));
        for (int i = 0; i < kabul + bekleyen; ++i) {
            const std::int64_t sira = ilk + i;
            const QString id = uuid7();
            SiraliJson z;
            z["client_uuid"] = utf8(id);
            z["kind"] = "sale.create";
            z["device_seq"] = sira;
            z["occurred_at"] = utf8(simdi);
            z["business_date"] = "2024-05-01";
            z["offline_number"] = utf8(geciciNumara(QStringLiteral("K9"), sira));
            z["refs"] = SiraliJson::object();
            z["payload"] = {
                {"register_id", 1},
                {"lines", {{{"product_id", 10}, {"quantity", "2"}, {"unit_price", "24.90"}}}},
                {"payments", {{{"method", "cash"}, {"amount", "49.80"}}}}};
            z["license_id"] = nullptr;
            const bool kabulEdilmis = i < kabul;
            olay.baglaHepsi({sira, id, QStringLiteral("sale.create"), jsonMetni(z),
                             kabulEdilmis ? QStringLiteral("kabul") : QStringLiteral("bekliyor"),
                             simdi});
            olay.adim();
            olay.sifirla();
            if (kabulEdilmis) {
                sonuc.baglaHepsi({id, QStringLiteral("S-%1").arg(sira), sira, simdi});
                sonuc.adim();
                sonuc.sifirla();
            }
        }
        vt.metaYaz(QStringLiteral("next_device_seq"), QString::number(ilk + kabul + bekleyen));
    });
}

// --- Ortak parçalar ---------------------------------------------------------------------

// Sürecin ortak saati: okutma ve yoklamanın zamanları.
qint64 esanliSimdi() {
    static QElapsedTimer saat = [] {
        QElapsedTimer s;
        s.start();
        return s;
    }();
    return saat.nsecsElapsed();
}

double esanliMs(qint64 ns) {
    return double(ns) / 1e6;
}

// GUI iş parçacığının şimdiye dek harcadığı işlemci süresi (ns).
qint64 esanliIslemci() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Yakın sıra yöntemiyle yüzdelik; boşsa 0.
double esanliYuzdelik(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto sira = std::size_t(std::max(1.0, std::ceil(p * double(v.size()))));
    return v[std::min(sira, v.size()) - 1];
}

// Olay döngüsünü koşul tutana dek (en çok `sinir`) döndürür; tuttuysa true. Döngü olay
// beklerken uyur (GUI iş parçacığının ölçülen işlemci süresine dönen bir bekleme girmez).
bool esanliBekle(const std::function<bool()>& kosul,
                 std::chrono::milliseconds sinir = std::chrono::minutes(2)) {
    if (kosul()) return true;
    QEventLoop dongu;
    QTimer denetim;
    QElapsedTimer t;
    t.start();
    bool tuttu = false;
    QObject::connect(&denetim, &QTimer::timeout, &dongu, [&] {
        tuttu = kosul();
        if (tuttu || t.elapsed() > sinir.count()) dongu.quit();
    });
    denetim.start(2);
    dongu.exec();
    return tuttu;
}

// Olay döngüsü `sure` boyunca döner.
void esanliDon(std::chrono::milliseconds sure) {
    QEventLoop dongu;
    QTimer::singleShot(sure, Qt::PreciseTimer, &dongu, &QEventLoop::quit);
    dongu.exec();
}

// Bir satırın sayaçları: ölçülen pencerelerin turları, GUI'nin kilit beklemeleri, okutma ve
// yoklama süreleri.
class EsanliOlcum {
  public:
    EsanliOlcum() {
        yoklayici_.setKilitBeklemesi([] { return qint64(guiKilitBeklemesi().toplamNs); });
    }
    // Ölçülen pencere başlar: GUI'nin kilit sayacı sıfırlanır.
    void basla() {
        guiKilitBeklemesiniSifirla();
        iz_.basla(yoklayici_.zamanlayici());
        yoklayici_.basla();
    }
    void bitir() {
        const double tur = yoklayici_.bitir();
        iz_.bitir();
        if (tur >= turlar_.enUzun()) izRaporu_ = iz_.rapor(QStringLiteral("GUI"));
        turlar_.ekle(yoklayici_, tur);
        const GuiKilitBeklemesi k = guiKilitBeklemesi();
        kilitSayisi_ += k.sayi;
        kilitNs_ += k.toplamNs;
        kilitEnUzunNs_ = std::max<std::int64_t>(kilitEnUzunNs_, k.enUzunNs);
    }
    void okutma(double sure) {
        okutmalar_.push_back(sure);
        sonOkutma_ = sure;
    }
    // Okutmanın turunda (tuşlar, sepete giriş, çizim) ve okutulan satırın silinip ekranın
    // boşalmasında GUI'nin işlemci süresi.
    void okutmaIslemci(double ms) { okutmaIslemci_.push_back(ms); }
    void temizlemeIslemci(double ms) { temizlemeIslemci_.push_back(ms); }
    // En son sonuçlanan okutmanın süresi.
    double sonOkutma() const { return sonOkutma_; }
    void bulunamayan() { ++bulunamayan_; }
    void yoklama(double sure) { yoklamalar_.push_back(sure); }
    void satisYazimi(double sure) { satislar_.push_back(sure); }
    void satisHatali() { ++satisHatali_; }
    void satisSirketsiz() { ++satisSirketsiz_; }
    std::size_t okutmaSayisi() const { return okutmalar_.size(); }
    // En uzun turlu ölçülen pencerenin tur izi: o pencerenin en uzun ve en çok işlemci harcayan
    // turlarında hangi olaylar.
    const QString& izRaporu() const { return izRaporu_; }
    // Sırası `bas` ve sonrası olan okutmaların en uzunu (yinelemenin ara durumu için).
    double okutmaEnUzun(std::size_t bas) const {
        return esanliYuzdelik(
            {okutmalar_.begin() + std::ptrdiff_t(std::min(bas, okutmalar_.size())),
             okutmalar_.end()},
            1);
    }

    void yaz(benchmark::State& durum, const std::string& on = {}, bool okutmali = true,
             bool yoklamali = false, bool satisli = false) const {
        turlar_.yaz(durum, on);
        durum.counters[on + "gui_kilit_bekleme_ms"] = esanliMs(kilitNs_);
        durum.counters[on + "gui_kilit_bekleme_sayisi"] = double(kilitSayisi_);
        durum.counters[on + "gui_kilit_en_uzun_bekleme_ms"] = esanliMs(kilitEnUzunNs_);
        if (okutmali) {
            durum.counters[on + "okutma_en_uzun_ms"] = esanliYuzdelik(okutmalar_, 1);
            durum.counters[on + "okutma_p50_ms"] = esanliYuzdelik(okutmalar_, 0.5);
            durum.counters[on + "okutma_sayisi"] = double(okutmalar_.size());
            durum.counters[on + "okutma_bulunamayan"] = bulunamayan_;
            durum.counters[on + "okutma_islemci_p50_ms"] = esanliYuzdelik(okutmaIslemci_, 0.5);
            durum.counters[on + "okutma_islemci_p90_ms"] = esanliYuzdelik(okutmaIslemci_, 0.9);
            durum.counters[on + "okutma_islemci_en_cok_ms"] = esanliYuzdelik(okutmaIslemci_, 1);
            durum.counters[on + "ilk_okutma_islemci_ms"] =
                okutmaIslemci_.empty() ? 0 : okutmaIslemci_.front();
            durum.counters[on + "temizleme_islemci_p50_ms"] =
                esanliYuzdelik(temizlemeIslemci_, 0.5);
            durum.counters[on + "temizleme_islemci_en_cok_ms"] =
                esanliYuzdelik(temizlemeIslemci_, 1);
        }
        if (yoklamali) {
            durum.counters[on + "yoklama_en_uzun_ms"] = esanliYuzdelik(yoklamalar_, 1);
            durum.counters[on + "yoklama_p50_ms"] = esanliYuzdelik(yoklamalar_, 0.5);
            durum.counters[on + "yoklama_sayisi"] = double(yoklamalar_.size());
        }
        if (satisli) {
            durum.counters[on + "satis_yazimi_en_uzun_ms"] = esanliYuzdelik(satislar_, 1);
            durum.counters[on + "satis_yazimi_p50_ms"] = esanliYuzdelik(satislar_, 0.5);
            durum.counters[on + "satis_yazimi_sayisi"] = double(satislar_.size());
            durum.counters[on + "satis_yazimi_hatali"] = satisHatali_;
            durum.counters[on + "satis_yazimi_sirketsiz"] = satisSirketsiz_;
        }
    }

  private:
    TakilmaYoklayicisi yoklayici_;
    TurIzi iz_;
    QString izRaporu_;
    TurDagilimi turlar_;
    std::int64_t kilitSayisi_ = 0;
    std::int64_t kilitNs_ = 0;
    std::int64_t kilitEnUzunNs_ = 0;
    std::vector<double> okutmalar_;
    std::vector<double> okutmaIslemci_;
    std::vector<double> temizlemeIslemci_;
    std::vector<double> yoklamalar_;
    std::vector<double> satislar_;
    double sonOkutma_ = 0;
    int bulunamayan_ = 0;
    int satisHatali_ = 0;
    int satisSirketsiz_ = 0;
};

// Satış ekranı, kökün kapsamıyla bir gezginde (programdaki gibi gösterilir). `ek` ekranın
// yanına başka ekranlar koyabilir.
struct EsanliPencere {
    std::unique_ptr<Gezgin> gezgin = std::make_unique<Gezgin>();
    SatisEkrani* ekran = nullptr;
    QLineEdit* alan = nullptr;

    explicit EsanliPencere(const std::shared_ptr<KesintiKurulumu>& kurulum,
                           const std::function<void(QBoxLayout*)>& ek = {}) {
        temaUygula(gezgin.get(), Tema{});
        auto* kabuk = new QWidget;
        KurulumKapsami::koy(kabuk, {kurulum, gercekUrlAc, nullptr, nullptr});
        auto* l = new QHBoxLayout(kabuk);
        l->setContentsMargins(0, 0, 0, 0);
        ekran = new SatisEkrani;
        l->addWidget(ekran, 1);
        if (ek) ek(l);
        gezgin->it(kabuk);
        gezgin->resize(1366, 768);
        gezgin->show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        alan = ekran->findChild<QLineEdit*>(QStringLiteral("urun-arama"));
    }
};

// Alana olay kuyruğundan gelen tuşlar, okuyucunun tuşları gibi: hepsi aynı turda işlenir.
void esanliTus(QWidget* w, int tus, Qt::KeyboardModifiers degistirici, const QString& metin) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, tus, degistirici, metin));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, tus, degistirici, metin));
}

void esanliMetin(QWidget* w, const QString& metin) {
    for (QChar c : metin)
        esanliTus(w, c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier, QString(c));
}

// Barkod okuyucu: satış ekranının arama alanına barkodun tuşlarını ve Enter'ı gönderir, satırın
// sepete girişini (ya da "Ürün bulunamadı"yı) ekranın bildirimlerinden görür. Süre okutmanın
// zamanından ölçülür: zamanı geldiğinde GUI meşgulse tuşların kuyrukta beklediği de dahildir.
// Her okutmadan sonra sepet boşaltılır; sürekli okutmada bir sonraki, öncekinin sonucundan
// `aralik` sonradır.
class EsanliOkutucu {
  public:
    // `tumunuSec`: barkoddan önce Ctrl+A (alanda yazılı aramanın üstüne okutulur).
    EsanliOkutucu(EsanliPencere& p, EsanliOlcum& olcum, QStringList barkodlar,
                  bool tumunuSec = false)
        : ekran_(p.ekran),
          alan_(p.alan),
          olcum_(olcum),
          barkodlar_(std::move(barkodlar)),
          tumunuSec_(tumunuSec) {
        zamanlayici_.setSingleShot(true);
        zamanlayici_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&zamanlayici_, &QTimer::timeout, &baglam_,
                         [this] { koru("ölçüm: okutma", [&] { gonder(zaman_); }); });
        ekran_->durum()->dinle(&baglam_, [this] { denetle(); });
        if (SepetDurumu* s = ekran_->durum()->sepet()) s->dinle(&baglam_, [this] { denetle(); });
    }
    EsanliOkutucu(const EsanliOkutucu&) = delete;
    EsanliOkutucu& operator=(const EsanliOkutucu&) = delete;

    bool hazir() const { return alan_ && ekran_->durum()->sepet(); }
    // Şimdi bir okutma (süren yoksa).
    void okut() {
        if (!suren_) gonder(esanliSimdi());
    }
    void surekli(std::chrono::milliseconds aralik) {
        aralik_ = aralik;
        surekli_ = true;
        if (!suren_ && !zamanlayici_.isActive()) planla();
    }
    void dur() {
        surekli_ = false;
        zamanlayici_.stop();
    }
    // Süren okutma sonuçlanana dek; sonuçlanmazsa false.
    bool bitsin() {
        return esanliBekle([this] { return !suren_ && !temizlenecek_; });
    }
    int sayi() const { return sayi_; }

  private:
    void planla() {
        zaman_ = esanliSimdi() + std::chrono::nanoseconds(aralik_).count();
        zamanlayici_.start(aralik_);
    }
    void gonder(qint64 zaman) {
        SepetDurumu* sepet = ekran_->durum()->sepet();
        if (!sepet) return;
        if (!sepet->kalemler().empty()) sepet->temizle();
        suren_ = true;
        bas_ = zaman;
        islemciBas_ = esanliIslemci();
        const QString& barkod = barkodlar_[sayi_++ % barkodlar_.size()];
        if (tumunuSec_) esanliTus(alan_, Qt::Key_A, Qt::ControlModifier, QString());
        esanliMetin(alan_, barkod);
        esanliTus(alan_, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
    void denetle() {
        if (!suren_) return;
        SatisEkraniDurumu* d = ekran_->durum();
        if (d->sepet() && !d->sepet()->kalemler().empty()) {
            olcum_.okutma(esanliMs(esanliSimdi() - bas_));
        } else if (d->mesajHata() && d->mesaj() == kUrunBulunamadi) {
            olcum_.bulunamayan();
        } else {
            return;
        }
        suren_ = false;
        // Sepet, bildirimin içinde değil olay döngüsünün sonraki turunda boşalır: kasiyer sepeti
        // okuttuğu satırla aynı turda boşaltmaz, ölçümün bu hazırlığı okutmanın turuna eklenmez.
        // (0 ms'lik zamanlayıcı gönderilmiş bir olaydır, aynı turda işlenirdi.)
        temizlenecek_ = true;
        QTimer::singleShot(1, Qt::PreciseTimer, &baglam_, [this] {
            koru("ölçüm: sepet", [&] {
                // Okutmanın turu (çizimi dahil) bitti: işlemci süresi tuşların gönderilişinden.
                const qint64 simdi = esanliIslemci();
                olcum_.okutmaIslemci(esanliMs(simdi - islemciBas_));
                if (SepetDurumu* s = ekran_->durum()->sepet()) s->temizle();
                // Boşalan sepetin yenilemesi ve çizimi bir sonraki turda: ardından ölçülür.
                QTimer::singleShot(1, Qt::PreciseTimer, &baglam_, [this, simdi] {
                    koru("ölçüm: sepet", [&] {
                        olcum_.temizlemeIslemci(esanliMs(esanliIslemci() - simdi));
                        temizlenecek_ = false;
                        if (surekli_) planla();
                    });
                });
            });
        });
    }

    QPointer<SatisEkrani> ekran_;
    QPointer<QLineEdit> alan_;
    EsanliOlcum& olcum_;
    QStringList barkodlar_;
    bool tumunuSec_;
    QObject baglam_;
    QTimer zamanlayici_;
    std::chrono::milliseconds aralik_{100};
    bool surekli_ = false;
    bool suren_ = false;
    bool temizlenecek_ = false;
    qint64 bas_ = 0;
    qint64 islemciBas_ = 0;
    qint64 zaman_ = 0;
    int sayi_ = 0;
};

// Bağlantı izleyicisinin yoklaması `aralik`ta bir (ilki hemen): yanıtın sunucu saatini yazma
// hizmeti veritabanına yazar. İzleyicinin kendi 5 sn'lik turu da sürer; süre yoklamanın
// zamanından sonucuna.
class EsanliYoklama {
  public:
    EsanliYoklama(std::shared_ptr<KesintiKurulumu> kurulum, EsanliOlcum& olcum,
                  std::chrono::milliseconds aralik)
        : kurulum_(std::move(kurulum)), olcum_(olcum), aralik_(aralik) {
        zamanlayici_.setSingleShot(true);
        zamanlayici_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&zamanlayici_, &QTimer::timeout, &baglam_,
                         [this] { koru("ölçüm: yoklama", [&] { tetik(zaman_); }); });
    }
    ~EsanliYoklama() {
        koru("ölçüm: yoklama", [&] { bitsin(); });
    }
    EsanliYoklama(const EsanliYoklama&) = delete;
    EsanliYoklama& operator=(const EsanliYoklama&) = delete;

    void baslat() { tetik(esanliSimdi()); }
    void dur() { zamanlayici_.stop(); }
    // Başlatılan yoklamalar bitene dek.
    void bitsin() {
        dur();
        gorevBekle(gorevler_.sessizlik());
    }

  private:
    void tetik(qint64 zaman) {
        if (const auto izleyici = kurulum_->izleyici())
            gorevler_.baslat("ölçüm: yoklama", yokla(izleyici, zaman));
        zaman_ = esanliSimdi() + std::chrono::nanoseconds(aralik_).count();
        zamanlayici_.start(aralik_);
    }
    QCoro::Task<> yokla(std::shared_ptr<BaglantiIzleyici> izleyici, qint64 zaman) {
        auto gorev = izleyici->yokla();
        co_await gorev;
        olcum_.yoklama(esanliMs(esanliSimdi() - zaman));
    }

    std::shared_ptr<KesintiKurulumu> kurulum_;
    EsanliOlcum& olcum_;
    std::chrono::milliseconds aralik_;
    QObject baglam_;
    QTimer zamanlayici_;
    qint64 zaman_ = 0;
    GorevGrubu gorevler_{"ölçüm: yoklama"};
};

// Tek satırlık nakit satış: ilk sayfanın bir ürünü, fiyatıyla (kasiyerin kaydet düğmesinin yazma
// hizmetine verdiği girdi).
SatisGirdisi esanliSatis() {
    SepetSatiri s;
    s.quantity = QStringLiteral("1");
    s.unitGross = QStringLiteral("24.90");
    s.vatRate = QStringLiteral("0.20");
    SatisSatirBilgisi b;
    b.urunId = 17;
    b.birim = QStringLiteral("adet");
    girdiler::Odeme o;
    o.yontem = OdemeYontemi::cash;
    o.tutar = QStringLiteral("24.90");
    SatisGirdisi g;
    g.satirlar = {s};
    g.satirBilgileri = {b};
    g.odemeler = {o};
    return g;
}

// Kasiyerin satışları: `aralik`ta bir yazma hizmetine tek satırlık satış, sonucu beklenerek. İki
// satış birden sürmez: zamanı geldiğinde önceki sürüyorsa sonraki o bitince başlar. Süre
// çağrıdan sonucun GUI iş parçacığında alınmasına dek.
//
// Şirket bilgisi (ilk sayfa) yazılmadan yazma kapısı satışı reddeder: ilk başarılı satıştan önce
// `sirketsizRet` iletisiyle dönenler süreye ve hatalılara girmez, ayrı sayılır.
//
// Satışın eşyordamı ölçüm nesnesine değil paylaşılan duruma yazar: sınırı aşan bir satış ölçüm
// bittikten sonra dönerse ölmüş nesneye dokunmaz. Sayılar aktar() ile ölçüme geçer.
class EsanliSatisci {
  public:
    EsanliSatisci(std::shared_ptr<KesintiServisi> hizmet, std::chrono::milliseconds aralik,
                  QString sirketsizRet)
        : d_(std::make_shared<Durum>()) {
        d_->hizmet = std::move(hizmet);
        d_->sirketsizRet = std::move(sirketsizRet);
        zamanlayici_.setTimerType(Qt::PreciseTimer);
        zamanlayici_.setInterval(aralik);
        QObject::connect(&zamanlayici_, &QTimer::timeout, &baglam_, [d = d_] {
            if (d->suren)
                d->zamani = true;
            else
                satisBaslat(d);
        });
    }
    EsanliSatisci(const EsanliSatisci&) = delete;
    EsanliSatisci& operator=(const EsanliSatisci&) = delete;

    // İlk satış hemen.
    void baslat() {
        d_->surekli = true;
        if (!d_->suren) satisBaslat(d_);
        zamanlayici_.start();
    }
    void dur() {
        d_->surekli = false;
        d_->zamani = false;
        zamanlayici_.stop();
    }
    // Süren satış sonuçlanana dek (en çok `sinir`); sonuçlanmazsa false.
    bool bitsin(std::chrono::milliseconds sinir) {
        return esanliBekle([d = d_] { return !d->suren; }, sinir);
    }
    void aktar(EsanliOlcum& olcum) const {
        for (double s : d_->sureler) olcum.satisYazimi(s);
        for (int i = 0; i < d_->hatali; ++i) olcum.satisHatali();
        for (int i = 0; i < d_->sirketsiz; ++i) olcum.satisSirketsiz();
    }
    std::size_t sayi() const { return d_->sureler.size(); }
    int hatali() const { return d_->hatali; }
    double enUzun() const { return esanliYuzdelik(d_->sureler, 1); }
    double p50() const { return esanliYuzdelik(d_->sureler, 0.5); }
    const QString& sonHata() const { return d_->sonHata; }
    // Süren satışın şimdiye dek beklediği; süren yoksa 0.
    double surenBekleme() const { return d_->suren ? esanliMs(esanliSimdi() - d_->bas) : 0; }

  private:
    struct Durum {
        std::shared_ptr<KesintiServisi> hizmet;
        QString sirketsizRet;
        bool suren = false;
        bool zamani = false;
        bool surekli = false;
        bool basarili = false;
        qint64 bas = 0;
        std::vector<double> sureler;
        int hatali = 0;
        int sirketsiz = 0;
        QString sonHata;
    };

    static void satisBaslat(const std::shared_ptr<Durum>& d) {
        d->suren = true;
        korumaliBaslat("ölçüm: satış", satis(d));
    }
    static QCoro::Task<> satis(std::shared_ptr<Durum> d) {
        const qint64 bas = esanliSimdi();
        d->bas = bas;
        std::optional<YazmaSonucu> sonuc;
        try {
            auto gorev = d->hizmet->satisKaydet(esanliSatis());
            sonuc = co_await gorev;
        } catch (const Hata& h) {
            d->sonHata = h.mesaj();
        } catch (const std::exception& h) {
            d->sonHata = QString::fromUtf8(h.what());
        }
        const double sure = esanliMs(esanliSimdi() - bas);
        if (sonuc && sonuc->ok) {
            d->basarili = true;
            d->sureler.push_back(sure);
        } else if (sonuc && !d->basarili && sonuc->mesaj == d->sirketsizRet) {
            ++d->sirketsiz;
        } else {
            ++d->hatali;
            if (sonuc) d->sonHata = sonuc->mesaj.value_or(QStringLiteral("?"));
        }
        d->suren = false;
        if (d->surekli && d->zamani) {
            d->zamani = false;
            satisBaslat(d);
        }
    }

    std::shared_ptr<Durum> d_;
    QObject baglam_;
    QTimer zamanlayici_;
};

// Ölçümün ilerlemesi standart hataya, yineleme başına bir satır: yarıda kesilen uzun bir
// koşunun da biten yinelemeleri görünür.
void esanliIlerleme(const QString& satir) {
    std::fputs((satir + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// --- Hesaplar ---------------------------------------------------------------------------

const QString kEsanliBelirtec = QStringLiteral("cihaz-esanli-olcum");
constexpr qint64 kEsanliFirma = 7;

SiraliJson esanliCihazKaydi(SahteServis& servis) {
    FirmaUclari::Firma f{kEsanliFirma, QStringLiteral("Ölçüm"), std::nullopt,
                         QStringLiteral("ticari")};
    return SiraliJson{{"device_uuid", "0190a000-0000-7000-8000-00000000c1a9"},
                      {"short_code", "K9"},
                      {"tenant_uuid", "kiraci-0001"},
                      {"abone_adresi", utf8(servis.adres())},
                      {"firmalar", SiraliJson::array({f.json()})},
                      {"etkin_firma", kEsanliFirma}};
}

KesintiKurulumu::Ayarlar esanliAyarlar() {
    KesintiKurulumu::Ayarlar a;
    // Hizmetin ve şirket listesinin beş dakikalık turları ölçülen satırlara karışmasın.
    a.zamanlama.firmaTuru = std::chrono::hours(24);
    a.zamanlama.hizmetTuru = std::chrono::hours(24);
    return a;
}

// Sahte hizmetle eşlenmiş, tek şirketli, tek kullanıcılı hesap; şirketin veritabanı boş.
// Hizmetler (gönderici, izleyici, anlık görüntü, yazma hizmeti) sahte hizmete bağlıdır.
struct EsanliHesap {
    QTemporaryDir gecici;
    QString klasor = gecici.filePath(QStringLiteral("hesap"));
    SahteServis servis;
    TemelUclar temel{servis};
    FirmaUclari firmalar{servis};
    EsitlemeUclari esitleme{servis};
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    std::shared_ptr<KesintiKurulumu> kurulum;

    EsanliHesap() {
        QDir().mkpath(klasor);
        gorevBekle(depo.belirteciYaz(kEsanliBelirtec));
        servis.cihazBelirteciEkle(kEsanliBelirtec);
        esitleme.setSirket(kEsanliFirma);
        esitleme.setArdisikSira(false);
        firmalar.setFirmalar(
            {{kEsanliFirma, QStringLiteral("Ölçüm"), std::nullopt, QStringLiteral("ticari")}});
        gorevBekle(depo.cihazYaz(esanliCihazKaydi(servis)));
        kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor, esanliAyarlar()));
        gorevBekle(kurulum->sessizlik());
    }
    ~EsanliHesap() {
        gorevBekle(kurulum->sessizlik());
        gorevBekle(kurulum->kapat());
    }
};

// Bir sayfanın şirket kısmı: şirket ve kasa ayarı (her sayfada), hesaplar (`hesapli`: ilk sayfada).
SiraliJson esanliSirketVerisi(bool hesapli) {
    SiraliJson veri = {
        {"company", {{"id", kEsanliFirma}, {"name", "Ölçüm"}, {"edition", "ticari"}}},
        {"pos", {{"enabled", true}, {"multi_unit", true}, {"price_lists", true}}},
        {"pos_registers", {{{"id", 1}, {"cash_account_id", 1}, {"card_account_id", 2}}}}};
    if (hesapli) {
        veri["accounts"] = {{{"id", 1}, {"name", "Kasa"}, {"type", "cash"}},
                            {{"id", 2}, {"name", "POS"}, {"type", "pos"}}};
    }
    return veri;
}

// İlk indirmenin sayfaları: şirket ve kasa ayarı her sayfada (sayfada yoksa yazım siler), hesaplar
// ilk sayfada; ürünler "Marka Ürün N g" adlı, "869" + 10 haneli barkodlu. Sayfalar yazılmış hâlde
// süreçte bir kez kurulur (milyon ürünün JSON ağacı bir arada tutulmaz).
const QList<EsitlemeUclari::YazilmisSayfa>& esanliSayfalar(int adet) {
    static std::map<int, QList<EsitlemeUclari::YazilmisSayfa>> onbellek;
    auto& sayfalar = onbellek[adet];
    if (!sayfalar.isEmpty()) return sayfalar;
    std::mt19937 rastgele(11);
    auto sec = [&](const auto& dizi) { return std::string(dizi[rastgele() % std::size(dizi)]); };
    for (int bas = 0; bas < adet; bas += AnlikGoruntu::kSayfaBoyutu) {
        SiraliJson urunler = SiraliJson::array();
        for (int i = bas + 1; i <= std::min(adet, bas + AnlikGoruntu::kSayfaBoyutu); ++i) {
            urunler.push_back({{"id", i},
                               {"name", sec(kEsanliMarkalar) + ' ' + sec(kEsanliUrunler) + ' ' +
                                            std::to_string(50 * (1 + rastgele() % 20)) + " g"},
                               {"barcode", utf8(esanliBarkod(i))},
                               {"unit", "adet"},
                               {"vat_rate", "0.20"},
                               {"stock", "100"},
                               {"sale_price", "24.90"},
                               {"sale_price_includes_vat", true},
                               {"currency_code", "TRY"},
                               {"is_active", true},
                               {"track_stock", true}});
        }
        // Ürünler sayfanın başında, şirket kısmı ardından.
        SiraliJson veri = {{"items", std::move(urunler)}};
        const SiraliJson sirket = esanliSirketVerisi(bas == 0);
        for (auto it = sirket.begin(); it != sirket.end(); ++it) veri[it.key()] = it.value();
        sayfalar.append(EsitlemeUclari::yaz(SiraliJson{{"data", std::move(veri)}}));
    }
    return sayfalar;
}

// İlk sayfadaki ürünlerin barkodları: indirme başlar başlamaz okutulabilir olanlar.
QStringList esanliIlkSayfaBarkodlari() {
    QStringList l;
    for (int id : {17, 123, 389, 512, 777, 901}) l << esanliBarkod(id);
    return l;
}

QStringList esanliDagilmisBarkodlar(int urunSayisi) {
    QStringList l;
    // Ellinin katları ölçüm şirketinde satışa kapalıdır.
    for (int pay : {3, 7, 11, 13, 17, 19}) l << olcum::olcumBarkodu(urunSayisi / pay * pay - 3);
    return l;
}

constexpr int kEsanliProfilUrunu = 100000;
const QString kEsanliPin = QStringLiteral("482916");
// Yönetici A ("ab" profili) ve kasiyer B ("cd" profili).
constexpr qint64 kEsanliA = 5;
constexpr qint64 kEsanliB = 6;

// Paylaşımlı, tek şirketli hesap: A ve B'nin profilleri 100.000'er ürünlü. Kurulunca A girişli.
// Anlık görüntü ve gönderim hizmette kapalı: ölçülen yalnız giriş ve indeks.
struct EsanliPaylasimliHesap {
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

    EsanliPaylasimliHesap() {
        QDir().mkpath(klasor);
        gorevBekle(depo.belirteciYaz(kEsanliBelirtec));
        servis.cihazBelirteciEkle(kEsanliBelirtec);
        servis.herZaman(QStringLiteral("/api/v1/sync/batch"), Yanit::baglantiKapat());
        servis.herZaman(QStringLiteral("/api/v1/snapshot"),
                        Yanit::hata(503, QStringLiteral("olcum"), QStringLiteral("olcum")));
        firmalar.setFirmalar(
            {{kEsanliFirma, QStringLiteral("Ölçüm"), std::nullopt, QStringLiteral("ticari")}});
        gorevBekle(depo.cihazYaz(esanliCihazKaydi(servis)));
        kurulum = gorevBekle(KesintiKurulumu::ac(depo, klasor, esanliAyarlar()));
        oturum = kurulum->oturumYoneticisi();
        kullanicilar.setHesapKullanicisi({kEsanliA,
                                          QStringLiteral("Ayşe Yılmaz"),
                                          QStringLiteral("yonetici"),
                                          {{kEsanliFirma, QStringLiteral("ab")}}});
        gorevBekle(oturum->paylasimliYap(kEsanliPin));
        kullanicilar.adayEkle({kEsanliB,
                               QStringLiteral("Can Demir"),
                               QStringLiteral("kasiyer"),
                               {{kEsanliFirma, QStringLiteral("cd")}}});
        gorevBekle(oturum->kullaniciEkle(kEsanliB, kEsanliPin));
        gorevBekle(oturum->gir(kEsanliA, kEsanliPin));
        esanliProfilUrunleri(*kurulum->firmaVeritabani(), kEsanliProfilUrunu, 18);
        gorevBekle(oturum->gir(kEsanliB, kEsanliPin));
        esanliProfilUrunleri(*kurulum->firmaVeritabani(), kEsanliProfilUrunu, 30);
        gorevBekle(oturum->gir(kEsanliA, kEsanliPin));
        sessiz();
    }
    ~EsanliPaylasimliHesap() {
        sessiz();
        gorevBekle(kurulum->kapat());
    }
    void sessiz() { gorevBekle(kurulum->sessizlik()); }
    qint64 girisYapan() const { return oturum->kullanici() ? oturum->kullanici()->id : 0; }
    QString profilYolu(const QString& kod) const {
        return KesintiKurulumu::profilYolu(klasor, kEsanliFirma, kod);
    }
    // Profil anahtarı, giriş yapmış yöneticinin kasasından.
    QString profilAnahtari(const QString& kod) {
        const auto a =
            gorevBekle(oturum->kasalar()->profilAnahtariAc(oturum->acikKasa(), kEsanliFirma, kod));
        if (!a) throw DurumHatasi(QStringLiteral("profil anahtarı yok"));
        return *a;
    }
};

QStringList esanliProfilBarkodlari() {
    QStringList l;
    for (int id : {97, 12345, 33333, 50001, 77777, 99991}) l << esanliBarkod(id);
    return l;
}

// --- Satırlar ---------------------------------------------------------------------------

// Bir satış yazımının en uzun beklenişi: sınırı aşan satış hatalı sayılır, ölçüm onu bırakır.
constexpr std::chrono::minutes kEsanliSatisSiniri{5};
// Uzun süren indirmede ara durum satırı: bitmeden kesilen bir koşuda da satışların beklediği
// ve indirmenin ilerleyişi görünür.
constexpr std::chrono::seconds kEsanliAraDurum{30};

// İlk indirme, kökün yolundan (firmaVerisiniIndir: yazma hizmeti, anlık görüntü, sonda ad
// indeksinin kurulumu). Her yineleme boş veritabanlı yeni bir hesapta; 100 ms'de bir okutma
// (ilk sayfanın ürünleri) ve izleyicinin yoklaması, 250 ms'de bir yazma hizmetinden satış.
void BM_EsanliIlkIndirme(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    const auto& sayfalar = esanliSayfalar(adet);
    EsanliOlcum olcum;
    double indirme = 0;
    const QString ad = QStringLiteral("BM_EsanliIlkIndirme/%1").arg(adet);
    int yineleme = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        ++yineleme;
        auto hesap = std::make_unique<EsanliHesap>();
        hesap->esitleme.setYazilmisSayfalar(sayfalar);
        // Şirket yazılmadan satışın aldığı ret: indirmenin başındaki satışlar bununla döner.
        const YazmaSonucu sirketsiz =
            gorevBekle(hesap->kurulum->kesintiServisi()->satisKaydet(esanliSatis()));
        auto pencere = std::make_unique<EsanliPencere>(hesap->kurulum);
        auto okutucu = std::make_unique<EsanliOkutucu>(*pencere, olcum, esanliIlkSayfaBarkodlari());
        auto yoklama =
            std::make_unique<EsanliYoklama>(hesap->kurulum, olcum, std::chrono::milliseconds(100));
        auto satisci = std::make_unique<EsanliSatisci>(hesap->kurulum->kesintiServisi(),
                                                       std::chrono::milliseconds(250),
                                                       sirketsiz.mesaj.value_or(QString()));
        if (!okutucu->hazir()) {
            durum.SkipWithError("satış ekranı kurulmadı");
            break;
        }
        if (sirketsiz.ok) {
            durum.SkipWithError("şirket bilgisi yokken satış yazıldı");
            break;
        }
        QElapsedTimer sure;
        QTimer araDurum;
        // Ara durumun turları ilk ara durumdan sonra ayrı bir yoklayıcıyla: kısa koşularda ölçülen
        // pencereye ikinci bir zamanlayıcı girmez.
        std::optional<TakilmaYoklayicisi> araTur;
        double araEnUzunTur = 0;
        const std::size_t ilkOkutma = olcum.okutmaSayisi();
        QObject::connect(&araDurum, &QTimer::timeout, &araDurum, [&] {
            koru("ölçüm: ara durum", [&] {
                const bool ilk = !araTur;
                if (araTur) araEnUzunTur = std::max(araEnUzunTur, araTur->bitir());
                if (ilk) araTur.emplace();
                araTur->basla();
                const GuiKilitBeklemesi kilit = guiKilitBeklemesi();
                esanliIlerleme(
                    QStringLiteral("%1 yineleme %2 sürüyor: %3 sn, %4 sayfa istendi, %5 satış "
                                   "(en uzun %6 ms, p50 %7 ms), süren satış %8 ms'dir bekliyor; "
                                   "okutma en uzun %9 ms, ")
                        .arg(ad)
                        .arg(yineleme)
                        .arg(sure.elapsed() / 1000)
                        .arg(hesap->servis.istekSayisi(QStringLiteral("/api/v1/snapshot")))
                        .arg(satisci->sayi())
                        .arg(satisci->enUzun(), 0, 'f', 1)
                        .arg(satisci->p50(), 0, 'f', 1)
                        .arg(satisci->surenBekleme(), 0, 'f', 0)
                        .arg(olcum.okutmaEnUzun(ilkOkutma), 0, 'f', 1) +
                    QStringLiteral("GUI kilit beklemesi %1 kez (en uzun %2 ms), en uzun tur "
                                   "%3 ms (%4. sn'den beri)")
                        .arg(kilit.sayi)
                        .arg(esanliMs(kilit.enUzunNs), 0, 'f', 1)
                        .arg(ilk ? QStringLiteral("-") : QString::number(araEnUzunTur, 'f', 1))
                        .arg(kEsanliAraDurum.count()));
            });
        });
        araDurum.start(kEsanliAraDurum);
        durum.ResumeTiming();
        sure.start();
        olcum.basla();
        okutucu->surekli(std::chrono::milliseconds(100));
        yoklama->baslat();
        satisci->baslat();
        // Süresi dolan indirme satırı atlatır (bekleme sınırı istisnayla biter).
        std::optional<QString> hata;
        try {
            hata =
                gorevBekleSinirli(hesap->kurulum->firmaVerisiniIndir(), std::chrono::minutes(30));
        } catch (const std::runtime_error& h) {
            hata = QString::fromUtf8(h.what());
        }
        const double buIndirme = double(sure.elapsed());
        indirme = std::max(indirme, buIndirme);
        araDurum.stop();
        if (araTur) araTur->bitir();
        okutucu->dur();
        yoklama->dur();
        satisci->dur();
        const bool bitti = okutucu->bitsin();
        yoklama->bitsin();
        const bool satisBitti = satisci->bitsin(kEsanliSatisSiniri);
        olcum.bitir();
        durum.PauseTiming();
        satisci->aktar(olcum);
        if (!satisBitti) olcum.satisHatali();
        esanliIlerleme(
            QStringLiteral("%1 yineleme %2: indirme %3 ms, satış yazımı en uzun %4 ms, "
                           "p50 %5 ms, %6 satış, %7 hatalı%8%9")
                .arg(ad)
                .arg(yineleme)
                .arg(buIndirme, 0, 'f', 0)
                .arg(satisci->enUzun(), 0, 'f', 1)
                .arg(satisci->p50(), 0, 'f', 1)
                .arg(satisci->sayi())
                .arg(satisci->hatali() + (satisBitti ? 0 : 1))
                .arg(satisBitti ? QString() : QStringLiteral(", son satış sınırda bitmedi"))
                .arg(satisci->sonHata().isEmpty()
                         ? QString()
                         : QStringLiteral(" (son hata: ") + satisci->sonHata() + u')'));
        const auto n = hesap->kurulum->firmaVeritabani()->db().ilkSatir(
            QStringLiteral("SELECT count(*) FROM urun"));
        if (hata) {
            durum.SkipWithError(hata->toStdString().c_str());
        } else if (!bitti) {
            durum.SkipWithError("okutma sonuçlanmadı");
        } else if (!n || (*n)[0].tamsayi() != adet) {
            durum.SkipWithError("eksik aktarım");
        }
        satisci.reset();
        yoklama.reset();
        okutucu.reset();
        pencere.reset();
        hesap.reset();
        durum.ResumeTiming();
    }
    olcum.yaz(durum, {}, true, true, true);
    durum.counters["indirme_ms"] = indirme;
    esanliIlerleme(ad + QStringLiteral(" tur izi\n") + olcum.izRaporu());
}
BENCHMARK(BM_EsanliIlkIndirme)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_EsanliIlkIndirme)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Şirketin yalnız ilk sayfası (1.000 ürün) indirilmiş ve arka plan işleri bitmiş hesap; indirme
// olmazsa satır hatayla atlanır.
bool ilkSayfayiIndir(EsanliHesap& hesap, benchmark::State& durum) {
    hesap.esitleme.setYazilmisSayfalar(esanliSayfalar(AnlikGoruntu::kSayfaBoyutu));
    if (const auto hata =
            gorevBekleSinirli(hesap.kurulum->firmaVerisiniIndir(), std::chrono::minutes(10))) {
        durum.SkipWithError(hata->toStdString().c_str());
        return false;
    }
    gorevBekle(hesap.kurulum->sessizlik());
    return true;
}

// Okutmanın kendi turu, indirme yokken: BM_EsanliIlkIndirme'nin penceresi, okutucusu ve
// barkodları, şirketin ilk sayfası (1.000 ürün) önceden indirilmiş; 100 ms'de bir okutma, 30 sn.
// İlk indirmenin satırındaki en uzun turdan bu satırınki çıkınca kalan indirmenin payıdır.
void BM_EsanliOkutmaTabani(benchmark::State& durum) {
    EsanliHesap hesap;
    if (!ilkSayfayiIndir(hesap, durum)) return;
    EsanliPencere pencere(hesap.kurulum);
    EsanliOlcum olcum;
    std::optional<EsanliOkutucu> okutucu;
    okutucu.emplace(pencere, olcum, esanliIlkSayfaBarkodlari());
    if (!okutucu->hazir()) {
        durum.SkipWithError("satış ekranı kurulmadı");
        return;
    }
    for (auto _ : durum) {
        olcum.basla();
        okutucu->surekli(std::chrono::milliseconds(100));
        esanliDon(std::chrono::seconds(durum.range(0)));
        okutucu->dur();
        const bool bitti = okutucu->bitsin();
        olcum.bitir();
        if (!bitti) durum.SkipWithError("okutma sonuçlanmadı");
    }
    okutucu.reset();
    olcum.yaz(durum);
    esanliIlerleme(QStringLiteral("BM_EsanliOkutmaTabani tur izi\n") + olcum.izRaporu());
}
BENCHMARK(BM_EsanliOkutmaTabani)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Paylaşımlı cihazda, A girişliyken ad indeksi yarım olan B'ye geçiş (oturum yöneticisinin
// girişi); geçiş biter bitmez bir okutma (ilk_okutma_en_uzun_ms), ardından profilin indeksi
// arkada dilim dilim kurulurken 50 ms'de bir (kökün sessizliğine dek). giris_* sayaçları
// geçişin kendisinin. Satış ekranı geçişte yerinde kalır (kabuk onu yeni oturumda yeniden
// kurardı; kurulumu ölçülen turlara karışmasın).
void BM_EsanliEksikDizinliKullanici(benchmark::State& durum) {
    EsanliPaylasimliHesap h;
    const QString anahtar = h.profilAnahtari(QStringLiteral("cd"));
    EsanliPencere pencere(h.kurulum);
    EsanliOlcum giris;
    EsanliOlcum olcum;
    std::optional<EsanliOkutucu> okutucu;
    okutucu.emplace(pencere, olcum, esanliProfilBarkodlari());
    if (!okutucu->hazir()) {
        durum.SkipWithError("satış ekranı kurulmadı");
        return;
    }
    double indeks = 0;
    double ilk = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        if (h.girisYapan() != kEsanliA) gorevBekle(h.oturum->gir(kEsanliA, kEsanliPin));
        h.sessiz();
        esanliProfilDiziniBoz(h.profilYolu(QStringLiteral("cd")), anahtar);
        durum.ResumeTiming();
        QElapsedTimer sure;
        sure.start();
        giris.basla();
        gorevBekle(h.oturum->gir(kEsanliB, kEsanliPin));
        giris.bitir();
        olcum.basla();
        okutucu->okut();
        bool bitti = okutucu->bitsin();
        ilk = std::max(ilk, olcum.sonOkutma());
        okutucu->surekli(std::chrono::milliseconds(50));
        h.sessiz();
        okutucu->dur();
        bitti = okutucu->bitsin() && bitti;
        olcum.bitir();
        indeks = std::max(indeks, double(sure.elapsed()));
        durum.PauseTiming();
        if (h.girisYapan() != kEsanliB ||
            h.kurulum->firmaVeritabani()->profilId() != QStringLiteral("cd")) {
            durum.SkipWithError("B'nin profili bağlanmadı");
        } else if (!bitti) {
            durum.SkipWithError("okutma sonuçlanmadı");
        }
        durum.ResumeTiming();
    }
    okutucu.reset();
    olcum.yaz(durum);
    giris.yaz(durum, "giris_", false);
    durum.counters["indeks_bitene_dek_ms"] = indeks;
    // Geçişin hemen ardından okutmanın en uzun süresi.
    durum.counters["ilk_okutma_en_uzun_ms"] = ilk;
}
BENCHMARK(BM_EsanliEksikDizinliKullanici)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Paylaşımlı cihazda kullanıcı girişi (A ile B arasında; profil bağlama, kasanın açılması) sürerken
// 25 ms'de bir yoklama: her yanıtın sunucu saati yazma hizmetinden veritabanına yazılır.
void BM_EsanliKullaniciGirisiYoklama(benchmark::State& durum) {
    EsanliPaylasimliHesap h;
    EsanliOlcum olcum;
    qint64 n = 0;
    for (auto _ : durum) {
        const qint64 hedef = (n++ % 2 == 0) ? kEsanliB : kEsanliA;
        EsanliYoklama yoklama(h.kurulum, olcum, std::chrono::milliseconds(25));
        olcum.basla();
        yoklama.baslat();
        gorevBekle(h.oturum->gir(hedef, kEsanliPin));
        yoklama.bitsin();
        olcum.bitir();
        durum.PauseTiming();
        if (h.girisYapan() != hedef) durum.SkipWithError("yanlış kullanıcı girdi");
        h.sessiz();
        durum.ResumeTiming();
    }
    olcum.yaz(durum, {}, false, true);
}
BENCHMARK(BM_EsanliKullaniciGirisiYoklama)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseRealTime();

// Özet ve günlük kasa satış ekranıyla aynı pencerede; kök bir değişiklik bildirir (programda
// her yazmadan sonraki gibi), iki ekran okumalarını arkada yeniden yapar. Bildirimden iki ekranın
// sessizliğine dek 20 ms'de bir okutma.
QCoro::Task<> esanliEkranlarSessiz(QPointer<DefterTabani> a, QPointer<DefterTabani> b,
                                   QEventLoop* dongu) {
    for (const QPointer<DefterTabani>& e : {a, b}) {
        if (!e) continue;
        auto sessiz = e->sessizlik();
        co_await sessiz;
    }
    dongu->quit();
}

void BM_EsanliGunlukKasaOzet(benchmark::State& durum) {
    constexpr int kUrun = 100000;
    olcum::OlcumSirketi& sirket = olcum::OlcumSirketi::al(kUrun, int(durum.range(0)));
    const auto an = [] { return olcum::olcumAni(); };
    OzetEkrani* ozet = nullptr;
    GunlukKasaEkrani* kasa = nullptr;
    EsanliPencere pencere(sirket.kurulum(), [&](QBoxLayout* l) {
        auto* sutun = new QVBoxLayout;
        ozet = new OzetEkrani(an);
        kasa = new GunlukKasaEkrani(QStringLiteral("Günlük kasa"), an);
        sutun->addWidget(ozet);
        sutun->addWidget(kasa);
        l->addLayout(sutun, 1);
    });
    ozet->simdiKur();
    kasa->simdiKur();
    gorevBekle(ozet->sessizlik());
    gorevBekle(kasa->sessizlik());
    EsanliOlcum olcum;
    std::optional<EsanliOkutucu> okutucu;
    okutucu.emplace(pencere, olcum, esanliDagilmisBarkodlar(kUrun));
    if (!okutucu->hazir()) {
        durum.SkipWithError("satış ekranı kurulmadı");
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (auto _ : durum) {
        QEventLoop dongu;
        olcum.basla();
        QTimer::singleShot(0, &dongu, [&] {
            koru("ölçüm: bildirim", [&] {
                sirket.kurulum()->bildir();
                okutucu->surekli(std::chrono::milliseconds(20));
                // Ekranların yenileyicisi kurulumu bu turun ardından başlatır; bekleme ondan
                // sonra.
                QTimer::singleShot(0, &dongu, [&] {
                    korumaliBaslat("ölçüm: ekranlar", esanliEkranlarSessiz(ozet, kasa, &dongu));
                });
            });
        });
        dongu.exec();
        okutucu->dur();
        const bool bitti = okutucu->bitsin();
        olcum.bitir();
        durum.PauseTiming();
        if (!bitti) durum.SkipWithError("okutma sonuçlanmadı");
        if (ozet->okuyor() || kasa->okuyor()) durum.SkipWithError("okuma bitmedi");
        durum.ResumeTiming();
    }
    if (olcum.okutmaSayisi() == 0) durum.SkipWithError("okutma olmadı");
    okutucu.reset();
    olcum.yaz(durum);
}
BENCHMARK(BM_EsanliGunlukKasaOzet)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// Satış ekranında iki harflik, hiçbir adda geçmeyen arama ("86": bir milyon ad arkada yürünür);
// 30 ms sonra kasiyer alanı seçip (Ctrl+A) barkod okutur. Okutma yürüyen aramayı keser.
void BM_EsanliIkiHarfliArama(benchmark::State& durum) {
    const int adet = int(durum.range(0));
    olcum::OlcumSirketi& sirket = olcum::OlcumSirketi::al(adet, 5000);
    EsanliPencere pencere(sirket.kurulum());
    EsanliOlcum olcum;
    std::optional<EsanliOkutucu> okutucu;
    okutucu.emplace(pencere, olcum, esanliDagilmisBarkodlar(adet), true);
    if (!okutucu->hazir()) {
        durum.SkipWithError("satış ekranı kurulmadı");
        return;
    }
    UrunAramaDurumu* arama = pencere.ekran->arama()->durum();
    int suruyordu = 0;
    for (auto _ : durum) {
        olcum.basla();
        esanliMetin(pencere.alan, QStringLiteral("86"));
        esanliDon(std::chrono::milliseconds(30));
        suruyordu += arama->ariyor() ? 1 : 0;
        okutucu->okut();
        const bool bitti = okutucu->bitsin();
        gorevBekle(arama->sessizlik());
        olcum.bitir();
        durum.PauseTiming();
        if (!bitti) durum.SkipWithError("okutma sonuçlanmadı");
        pencere.alan->clear();
        QCoreApplication::processEvents();
        durum.ResumeTiming();
    }
    okutucu.reset();
    olcum.yaz(durum);
    // Okutmanın Enter'ı geldiğinde arama hâlâ yürüyordu (yürümüyorsa okutma kilidi beklemez).
    durum.counters["arama_suruyordu"] = suruyordu;
}
BENCHMARK(BM_EsanliIkiHarfliArama)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// Gönderim (göndericinin boşaltması): `bekleyen` olay sahte hizmete 100'lük paketlerle gider, her
// paketin sonuçları yazılır; sonda giden kuyruğunda `toplam` kabul edilmiş olay vardır ve
// gönderici eskileri temizlerken hepsine bakar. Şirket 100.000 ürünlü (ilk indirmeyle); gönderim
// sürerken 50 ms'de bir okutma.
void BM_EsanliGonderim(benchmark::State& durum) {
    const int bekleyen = int(durum.range(0));
    const int toplam = int(durum.range(1));
    EsanliHesap hesap;
    hesap.esitleme.setYazilmisSayfalar(esanliSayfalar(100000));
    if (const auto hata =
            gorevBekleSinirli(hesap.kurulum->firmaVerisiniIndir(), std::chrono::minutes(10))) {
        durum.SkipWithError(hata->toStdString().c_str());
        return;
    }
    // Temizliğin sınırı izleyicinin son yazdığı sunucu saatinden.
    gorevBekle(hesap.kurulum->izleyici()->yokla());
    gorevBekle(hesap.kurulum->sessizlik());
    EsanliPencere pencere(hesap.kurulum);
    EsanliOlcum olcum;
    std::optional<EsanliOkutucu> okutucu;
    okutucu.emplace(pencere, olcum, esanliIlkSayfaBarkodlari());
    if (!okutucu->hazir()) {
        durum.SkipWithError("satış ekranı kurulmadı");
        return;
    }
    for (auto _ : durum) {
        durum.PauseTiming();
        const auto gonderici = hesap.kurulum->gonderici();
        esanliGidenKuyrugu(*hesap.kurulum->firmaVeritabani(), toplam - bekleyen, bekleyen);
        gonderici->sayaclariYenile();
        durum.ResumeTiming();
        olcum.basla();
        okutucu->surekli(std::chrono::milliseconds(50));
        const Gonderici::Ozet ozet =
            gorevBekleSinirli(gonderici->bosalt(), std::chrono::minutes(10));
        okutucu->dur();
        const bool bitti = okutucu->bitsin();
        olcum.bitir();
        durum.PauseTiming();
        const auto kabul = hesap.kurulum->firmaVeritabani()->db().ilkSatir(
            QStringLiteral("SELECT count(*) FROM giden WHERE durum = 'kabul'"));
        if (!ozet || ozet->kabul != bekleyen) {
            durum.SkipWithError("gönderim eksik");
        } else if (!kabul || (*kabul)[0].tamsayi() != toplam) {
            durum.SkipWithError("kuyrukta beklenen sayıda kabul edilmiş olay yok");
        } else if (!bitti) {
            durum.SkipWithError("okutma sonuçlanmadı");
        }
        gorevBekle(hesap.kurulum->sessizlik());
        durum.ResumeTiming();
    }
    okutucu.reset();
    olcum.yaz(durum);
}
BENCHMARK(BM_EsanliGonderim)
    ->ArgNames({"bekleyen", "toplam"})
    ->Args({1000, 50000})
    ->Args({50000, 50000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Hizmete bağlantı geri gelince izleyicinin yoklamasını hemen sürer (ürün kendi turunda 5 sn'de
// bir yoklar; iki başarılı yoklama çevrimiçi demektir). Çevrimiçi olunca anı yazar.
QCoro::Task<> esanliGeriBaglan(std::shared_ptr<BaglantiIzleyici> izleyici,
                               std::shared_ptr<qint64> cevrimiciAn) {
    for (int i = 0; i < 10 && izleyici->durum() != BaglantiDurumu::cevrimici; ++i) {
        auto yoklama = izleyici->yokla();
        co_await yoklama;
    }
    if (izleyici->durum() == BaglantiDurumu::cevrimici) *cevrimiciAn = esanliSimdi();
}

// Teslimin beklenişi: hizmet geri geldikten sonra en çok bu kadar; aşan yineleme zaman aşımı
// sayılır (sonucu o değerdir), ardından sonraki yineleme için teslim en çok kEsanliToparlanma
// daha beklenir.
constexpr std::chrono::minutes kEsanliTeslimSiniri{2};
constexpr std::chrono::minutes kEsanliToparlanma{10};

// Çevrimdışı saklanan satışların teslimi. 100.000 ürünlü şirketi indirilmiş bir hesap; hizmet
// kesik (her bağlantı yanıtsız kapanır, izleyici üç başarısız yoklamayla kesintiye geçer),
// yazma hizmetinden üç satış saklanır. Hizmet açılınca izleyicinin yoklaması hemen sürülür
// (esanliGeriBaglan); süre hizmetin açılışından:
//   cevrimici_ms      izleyicinin çevrimiçi demesine (iki yoklama, sunucu saatinin yazımı dahil)
//   teslim_hizmet_ms  sahte hizmetin üç satışı kabul etmesine
//   teslim_ms         göndericinin bekleyen sayısının 0 olmasına (sonuçlar cihazda yazıldı)
// En kötü yineleme; teslim_zaman_asimi, sınırı (kEsanliTeslimSiniri) aşan yineleme sayısı.
// Kurulum: şirket bilgisi tek sayfalık ilk indirmeyle (programın yolu), ürünler doğrudan
// veritabanına: çekirdekler doluyken yüz sayfalık indirme kurulumu dakikalarca uzatırdı.
void BM_EsanliCevrimdisiTeslim(benchmark::State& durum) {
    constexpr int kUrun = 100000;
    EsanliHesap hesap;
    auto kesik = std::make_shared<std::atomic<bool>>(false);
    hesap.servis.davranis(QStringLiteral(".*"), [kesik](const Istek&) -> std::optional<Yanit> {
        if (kesik->load()) return Yanit::baglantiKapat();
        return std::nullopt;
    });
    // Şirket, kasa noktası ve hesaplar tek sayfada; indirmenin imleci saklanır, ürünler
    // yazıldıktan sonra geri konur (sonraki görüntü turları bu boş son sayfadan sürer).
    hesap.esitleme.setSayfalar({SiraliJson{{"data", esanliSirketVerisi(true)}}});
    if (const auto hata =
            gorevBekleSinirli(hesap.kurulum->firmaVerisiniIndir(), std::chrono::minutes(10))) {
        durum.SkipWithError(hata->toStdString().c_str());
        return;
    }
    gorevBekle(hesap.kurulum->sessizlik());
    {
        Veritabani& vt = *hesap.kurulum->firmaVeritabani();
        const auto imlec = vt.meta(QStringLiteral("snapshot_cursor"));
        esanliProfilUrunleri(vt, kUrun, 11);
        vt.metaYaz(QStringLiteral("snapshot_cursor"), imlec);
        const auto n = vt.db().ilkSatir(QStringLiteral("SELECT count(*) FROM urun"));
        if (!n || (*n)[0].tamsayi() != kUrun) {
            durum.SkipWithError("ürünler yazılmadı");
            return;
        }
    }
    const auto hizmet = hesap.kurulum->kesintiServisi();
    const auto gonderici = hesap.kurulum->gonderici();
    const auto izleyici = hesap.kurulum->izleyici();
    gonderici->sayaclariYenile();
    EsanliOlcum olcum;
    double cevrimici = 0;
    double teslimHizmet = 0;
    double teslim = 0;
    int zamanAsimi = 0;
    int yineleme = 0;
    for (auto _ : durum) {
        durum.PauseTiming();
        ++yineleme;
        // Hizmet kesilir; izleyici üç başarısız yoklamayla kesintiye geçer.
        kesik->store(true);
        for (int i = 0; i < 10 && izleyici->durum() != BaglantiDurumu::kesinti; ++i)
            gorevBekle(izleyici->yokla());
        if (izleyici->durum() != BaglantiDurumu::kesinti) {
            durum.SkipWithError("hizmet kesilince izleyici kesintiye geçmedi");
            break;
        }
        QStringList kimlikler;
        std::optional<QString> ret;
        for (int i = 0; i < 3 && !ret; ++i) {
            const YazmaSonucu s =
                gorevBekleSinirli(hizmet->satisKaydet(esanliSatis()), kEsanliSatisSiniri);
            if (s.ok && s.clientUuid)
                kimlikler << *s.clientUuid;
            else
                ret = s.mesaj.value_or(QStringLiteral("?"));
        }
        if (ret) {
            durum.SkipWithError(("çevrimdışı satış yazılmadı: " + *ret).toStdString().c_str());
            break;
        }
        if (gonderici->bekleyen() != 3) {
            durum.SkipWithError("göndericide üç bekleyen yok");
            break;
        }
        const auto hepsiKabul = [&] {
            for (const QString& id : kimlikler) {
                const auto o = hesap.esitleme.olay(id);
                if (!o || o->durum != u"accepted") return false;
            }
            return true;
        };
        auto cevrimiciAn = std::make_shared<qint64>(0);
        qint64 hizmetAn = 0;
        qint64 teslimAn = 0;
        const auto teslimEdildi = [&] {
            if (!hizmetAn && hepsiKabul()) hizmetAn = esanliSimdi();
            if (!teslimAn && gonderici->bekleyen() == 0) teslimAn = esanliSimdi();
            return hizmetAn && teslimAn;
        };
        durum.ResumeTiming();
        olcum.basla();
        const qint64 bas = esanliSimdi();
        kesik->store(false);
        korumaliBaslat("ölçüm: yeniden bağlanma", esanliGeriBaglan(izleyici, cevrimiciAn));
        const bool bitti = esanliBekle(teslimEdildi, kEsanliTeslimSiniri);
        olcum.bitir();
        durum.PauseTiming();
        const double sinirMs = double(std::chrono::milliseconds(kEsanliTeslimSiniri).count());
        const auto sure = [&](qint64 an) { return an ? esanliMs(an - bas) : sinirMs; };
        cevrimici = std::max(cevrimici, sure(*cevrimiciAn));
        teslimHizmet = std::max(teslimHizmet, sure(hizmetAn));
        teslim = std::max(teslim, sure(teslimAn));
        if (!bitti) ++zamanAsimi;
        esanliIlerleme(
            QStringLiteral("BM_EsanliCevrimdisiTeslim yineleme %1: çevrimiçi %2 ms, hizmet kabul "
                           "%3 ms, bekleyen 0 %4 ms%5")
                .arg(yineleme)
                .arg(sure(*cevrimiciAn), 0, 'f', 1)
                .arg(sure(hizmetAn), 0, 'f', 1)
                .arg(sure(teslimAn), 0, 'f', 1)
                .arg(bitti ? QString() : QStringLiteral(" (sınırda bitmedi)")));
        // Sonraki yineleme temiz kuyrukla başlar: teslim ve ardındaki işler (görüntü turu) biter.
        bool temiz = bitti || esanliBekle(teslimEdildi, kEsanliToparlanma);
        if (temiz) {
            try {
                gorevBekleSinirli(hesap.kurulum->sessizlik(), kEsanliToparlanma);
            } catch (const std::exception&) {
                temiz = false;
            }
        }
        if (!temiz) {
            durum.SkipWithError("teslim toparlanma süresinde de bitmedi");
            break;
        }
        durum.ResumeTiming();
    }
    olcum.yaz(durum, {}, false);
    durum.counters["cevrimici_ms"] = cevrimici;
    durum.counters["teslim_hizmet_ms"] = teslimHizmet;
    durum.counters["teslim_ms"] = teslim;
    durum.counters["teslim_zaman_asimi"] = zamanAsimi;
}
BENCHMARK(BM_EsanliCevrimdisiTeslim)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_EsanliBosDongu(benchmark::State& durum) {
    TurDagilimi turlar;
    QString rapor;
    for (auto _ : durum) {
        TakilmaYoklayicisi yoklayici;
        TurIzi iz;
        QEventLoop dongu;
        QTimer::singleShot(std::chrono::seconds(durum.range(0)), &dongu, &QEventLoop::quit);
        iz.basla(yoklayici.zamanlayici());
        yoklayici.basla();
        dongu.exec();
        const double tur = yoklayici.bitir();
        iz.bitir();
        if (tur >= turlar.enUzun()) rapor = iz.rapor(QStringLiteral("GUI"));
        turlar.ekle(yoklayici, tur);
    }
    turlar.yaz(durum);
    esanliIlerleme(QStringLiteral("BM_EsanliBosDongu tur izi\n") + rapor);
}
BENCHMARK(BM_EsanliBosDongu)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Olay döngüsünde bekleyen her şey işlenene dek (en çok 100 geçiş): gönderilmiş olaylar, 0 ms'lik
// zamanlayıcılar ve çizim; beklemeden.
void esanliBosalt() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 100 && d->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

// Okutmanın ve okutulan satırın silinmesinin GUI'deki işlemci süresi, zamanlayıcı beklemeden:
// tuşlar kuyruğa girer, ardından bekleyen her şey (sepete giriş, yerleşim, çizim) işlenir; sonra
// sepet boşaltılır, yine her şey işlenir. Tabanın (BM_EsanliOkutmaTabani) 100 ms'lik turlarından
// bağımsız ve kısa: bir değişikliğin öncesi ve sonrası art arda birkaç kez koşturulup
// karşılaştırılır. Her yinelemede yeni bir satış ekranı: ilk okutması ekranın ilk kartını kurar
// (ilk_kart_*).
//   okutma_islemci_p50_ms, okutma_islemci_p10_ms  okutma (ilk kart hariç)
//   temizleme_islemci_p50_ms                        okutulan satırın silinmesi
//   ilk_kart_islemci_p50_ms                         yeni ekranın ilk okutması (yinelemelerin
//   ortancası)
void BM_EsanliOkutmaIslemci(benchmark::State& durum) {
    constexpr int kOkutma = 60;
    EsanliHesap hesap;
    if (!ilkSayfayiIndir(hesap, durum)) return;
    const QStringList barkodlar = esanliIlkSayfaBarkodlari();
    std::vector<double> okutma, temizleme, ilk;
    int sira = 0;
    for (auto _ : durum) {
        EsanliPencere pencere(hesap.kurulum);
        esanliBosalt();
        SepetDurumu* sepet = pencere.ekran->durum()->sepet();
        if (!sepet || !pencere.alan) {
            durum.SkipWithError("satış ekranı kurulmadı");
            return;
        }
        for (int i = 0; i < kOkutma; ++i) {
            qint64 bas = esanliIslemci();
            esanliMetin(pencere.alan, barkodlar[sira++ % barkodlar.size()]);
            esanliTus(pencere.alan, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            esanliBosalt();
            const double ms = esanliMs(esanliIslemci() - bas);
            if (sepet->kalemler().empty()) {
                durum.SkipWithError("okutulan satır sepete girmedi");
                return;
            }
            (i == 0 ? ilk : okutma).push_back(ms);
            bas = esanliIslemci();
            sepet->temizle();
            esanliBosalt();
            temizleme.push_back(esanliMs(esanliIslemci() - bas));
        }
    }
    durum.counters["okutma_islemci_p50_ms"] = esanliYuzdelik(okutma, 0.5);
    durum.counters["okutma_islemci_p10_ms"] = esanliYuzdelik(okutma, 0.1);
    durum.counters["temizleme_islemci_p50_ms"] = esanliYuzdelik(temizleme, 0.5);
    durum.counters["ilk_kart_islemci_p50_ms"] = esanliYuzdelik(ilk, 0.5);
}
BENCHMARK(BM_EsanliOkutmaIslemci)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
