// Komut çözümleyici: 5.000 cari ve 20.000 ürünlük katalogda her ailenin olağan komutları, en kötü
// durumlar ve yeni bir katalogla ilk komut (ad dizinlerinin kurulumu dahil).
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "ad_uretici.h"
#include "ses/komut_cozumleyici.h"
#include "ses/metin_normal.h"

using namespace lorbek;

namespace {

// Makes a record without aliases; ad must be UTF-8.
AdKaydi k(const QString& anahtar, const char* ad) {
    return AdKaydi{anahtar, QString::fromUtf8(ad), {}};
}

// Komutlarda geçen adlar üretilen adların arasına serpiştirilir.
SesKatalogu katalogUret() {
    // The binding is a non-const copy of the result, so single records can be replaced before the
    // lists are built.
    auto [cariler, urunler] = olcum::kayitlarUret();
    // Records are replaced, not appended: the sizes stay at 5,000 and 20,000, and each new record
    // takes the key its position already had, so keys stay unique.
    cariler[1234] = k(QStringLiteral("c:1234"), "Ahmet Yılmaz");
    cariler[4321] = k(QStringLiteral("c:4321"), "Altı Yol Market");
    urunler[777] = k(QStringLiteral("u:777"), "Ekmek");
    urunler[7777] = k(QStringLiteral("u:7777"), "Peynir");
    urunler[17777] = k(QStringLiteral("u:17777"), "Elma");

    SesKatalogu s;
    s.cariler = AdListesi(cariler);
    s.urunler = AdListesi(urunler);
    s.hesaplar = AdListesi({k(QStringLiteral("h:1"), "Merkez Kasa"),
                            k(QStringLiteral("h:2"), "Ziraat Bankası"),
                            k(QStringLiteral("h:3"), "Yapı Kredi POS")});
    s.kategoriler = AdListesi({k(QStringLiteral("k:1"), "Yakıt"), k(QStringLiteral("k:2"), "Kira"),
                               k(QStringLiteral("k:3"), "Elektrik")});
    // The keys here must match the account keys given above, since this map is what ties an
    // account to its type.
    s.hesapTurleri = {{QStringLiteral("h:1"), QStringLiteral("cash")},
                      {QStringLiteral("h:2"), QStringLiteral("bank")},
                      {QStringLiteral("h:3"), QStringLiteral("card")}};
    return s;
}

// Dizinleri kurulmuş katalog: kaynak kataloğu saklar, dizinler ilk komutta bir kez kurulur.
const SesKatalogu& buyukKatalog() {
    // The first call builds the catalogue and later calls return the same object. BM_Komut makes
    // that first call while preparing its label, before its timed loop.
    static const SesKatalogu s = [] {
        SesKatalogu x = katalogUret();
        // Asks each list for its index in advance, so that the commands measured later do not pay
        // for building it.
        for (const AdListesi* l : {&x.cariler, &x.urunler, &x.hesaplar, &x.kategoriler})
            (void)l->dizin();
        return x;
    }();
    return s;
}

// One command to measure: the family shown in the label, the context it is spoken in, and its
// UTF-8 text. The pointers refer to string literals, so nothing has to be freed.
struct Komut {
    const char* aile;
    SesBaglami baglam;
    const char* metin;
};

// The position in this array is the benchmark argument: 0 is "gezinme" and 13 is "onay". Inserting
// an entry in the middle shifts the arguments after it. The names used in the texts rely on the
// records that katalogUret puts in place.
const Komut kKomutlar[] = {
    {"gezinme", SesBaglami::genel, "tahsilat ekranını aç"},
    {"satis", SesBaglami::genel, "iki ekmek bir kilo peynir sat"},
    {"satis-sepet", SesBaglami::satis, "yarım kilo peynir ve üç ekmek"},
    {"veresiye", SesBaglami::genel, "iki ekmek sat veresiye ahmet yılmaz"},
    {"miktar", SesBaglami::satis, "elmayı 3 yap"},
    {"tahsilat", SesBaglami::genel, "Ahmet Yılmaz'dan beş yüz lira nakit tahsilat"},
    {"odeme-korunan-ad", SesBaglami::genel, "altı yol market'e 1.250,50 tl havale ile ödedim"},
    {"gider", SesBaglami::genel, "yakıt gideri 450 lira kasadan"},
    {"hizli-cari", SesBaglami::genel, "yeni cari güneş eczanesi"},
    {"bakiye", SesBaglami::genel, "ahmet yılmaz'ın bakiyesi ne kadar"},
    {"fiyat", SesBaglami::genel, "elmanın fiyatı ne"},
    {"ozet", SesBaglami::genel, "dün ne kadar sattım"},
    {"bilinmeyen", SesBaglami::genel, "zeynep hanımın kırtasiye dükkanına yarın uğrarım"},
    {"onay", SesBaglami::onayBekliyor, "evet onayla"},
};

// A fixed clock keeps relative dates the same in every run; "dün" means 10 March 2026 here.
const QDateTime kSimdi(QDate(2026, 3, 11), QTime(12, 0));

void BM_Komut(benchmark::State& durum) {
    // The argument is used as an index without a check; the DenseRange at the registration keeps
    // it inside the array.
    const Komut& kmt = kKomutlar[durum.range(0)];
    const QString metin = QString::fromUtf8(kmt.metin);
    const KomutCozumleyici c;
    // Solves the command once outside the timing and puts the first 60 characters of the result
    // into the label, so the output shows what was understood as well as how long it took.
    durum.SetLabel(
        std::string(kmt.aile) + " " +
        c.coz(metin, buyukKatalog(), kSimdi, kmt.baglam)->jsonMetni().left(60).toStdString());
    for (auto _ : durum) benchmark::DoNotOptimize(c.coz(metin, buyukKatalog(), kSimdi, kmt.baglam));
}

// En çok uzunluktaki kötü komutlar: her sözcükte ad araması, tarih ve sayı okuması çalışır.
void BM_EnKotu(benchmark::State& durum) {
    // Each pattern ends in a space, so repeating it adds whole words instead of one long run of
    // letters.
    static const char* const kaliplar[] = {
        "dünkü ", "1 ", "ahmet'ten ", "mart'ta zeynep ", "beş yüz lira ", "ekmek sat ",
    };
    const char* kalip = kaliplar[durum.range(0)];
    QString metin;
    // strlen counts bytes while size() counts UTF-16 units. Bytes are never fewer than units, so
    // the text cannot pass the limit, though it may stop slightly early: "beş yüz lira " counts as
    // 15 here but adds 13.
    while (metin.size() + qsizetype(strlen(kalip)) <= KomutCozumleyici::enCokUzunluk)
        metin += QString::fromUtf8(kalip);
    const KomutCozumleyici c;
    durum.SetLabel(kalip);
    for (auto _ : durum) {
        // One iteration solves the text in two contexts, so the reported time covers two calls.
        for (const SesBaglami b : {SesBaglami::genel, SesBaglami::satis})
            benchmark::DoNotOptimize(c.coz(metin, buyukKatalog(), kSimdi, b));
    }
}

// Yeni yüklenmiş katalogla ilk komut: dört ad dizini de kurulur.
void BM_IlkKomut(benchmark::State& durum) {
    // Holds the records to copy from. Generating the names stays outside the timing.
    const SesKatalogu ham = katalogUret();
    const KomutCozumleyici c;
    const QString metin = QString::fromUtf8("Ahmet Yılmaz'dan beş yüz lira nakit tahsilat");
    for (auto _ : durum) {
        SesKatalogu yeni;
        // The lists are rebuilt from plain records in each iteration, so that no index made by an
        // earlier iteration is reused. The time therefore includes building the lists, the indexes
        // and the answer.
        yeni.cariler = AdListesi(ham.cariler.kayitlar());
        yeni.urunler = AdListesi(ham.urunler.kayitlar());
        yeni.hesaplar = AdListesi(ham.hesaplar.kayitlar());
        yeni.kategoriler = AdListesi(ham.kategoriler.kayitlar());
        yeni.hesapTurleri = ham.hesapTurleri;
        benchmark::DoNotOptimize(c.coz(metin, yeni, kSimdi, SesBaglami::genel));
    }
}

}  // namespace

// DenseRange includes its upper end, hence the - 1. The range follows the array when commands are
// added.
BENCHMARK(BM_Komut)->DenseRange(0, std::size(kKomutlar) - 1)->Unit(benchmark::kMicrosecond);
// The range 0 to 5 is written by hand and must match the six patterns in BM_EnKotu; an added
// pattern needs a higher end here.
BENCHMARK(BM_EnKotu)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IlkKomut)->Unit(benchmark::kMillisecond);
