// Asistanın katalog kaynağı: sürüm anahtarı değişmedikçe aynı katalog, değişince yenisi; adların,
// anahtarların, eş adların ve hesap türlerinin okuma modelinden kuruluşu.
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "../../ag/ag_destek.h"
#include "../../arayuz/girdi.h"
#include "../../kesinti/okuma_destegi.h"
#include "kosul_bekle.h"

#include <algorithm>
#include <iterator>

using namespace lorbek;
using namespace lorbek::test;

namespace {

QStringList katalogAnahtarlari(const AdListesi& liste) {
    QStringList a;
    for (const AdKaydi& k : liste) a << k.anahtar;
    return a;
}

class KatalogKaynagiTesti : public OkumaTesti {
  protected:
    std::shared_ptr<KesintiOkuma> paylasilanOkuma =
        std::make_shared<KesintiOkuma>(vt, zaman->saat());
    SesKatalogKaynagi kaynak{paylasilanOkuma, vt};

    QString hizliCari(int no, const char* ad) { return olay(no, "contact.create", {{"name", ad}}); }
    void kategoriEkle(std::int64_t id, const QString& ad) {
        sql(QStringLiteral("INSERT INTO kategori(id, ad, veri) VALUES (?, ?, '{}')"), {id, ad});
    }
};

}  // namespace

TEST_F(KatalogKaynagiTesti, DegisiklikYoksaAyniKatalogDegisinceYenisi) {
    cariEkle(1, QStringLiteral("Ahmet Yılmaz"));
    urunEkle(1, QStringLiteral("Ekmek"));
    meta("snapshot_server_time", QStringLiteral("2024-05-01T08:00:00.000Z"));

    const SesKatalogu ilk = kaynak.call();
    const SesKatalogu ikinci = kaynak.call();
    // Aynı listeler: ad dizinleri de paylaşılır, ikinci komut dizin kurmaz.
    EXPECT_EQ(&ilk.cariler.kayitlar(), &ikinci.cariler.kayitlar());
    EXPECT_EQ(&ilk.urunler.kayitlar(), &ikinci.urunler.kayitlar());

    // Bekleyen hızlı cari eklenince sonraki komut onu "cu:" anahtarıyla, en başta görür.
    const QString uuid = hizliCari(1, "Dünya Market");
    const SesKatalogu hizliyla = kaynak.call();
    EXPECT_NE(&hizliyla.cariler.kayitlar(), &ikinci.cariler.kayitlar());
    EXPECT_EQ(katalogAnahtarlari(hizliyla.cariler),
              (QStringList{QStringLiteral("cu:") + uuid, QStringLiteral("c:1")}));
    EXPECT_EQ(hizliyla.cariler[0].ad, QStringLiteral("Dünya Market"));

    // Hizmet hızlı cariyi yanıtlayınca da anahtar değişir.
    const QString bekleyenle = kaynak.surumAnahtari();
    yanit(uuid, "kabul", QStringLiteral("2024-05-01T09:01:00.000Z"));
    EXPECT_NE(kaynak.surumAnahtari(), bekleyenle);
    (void)kaynak.call();

    // Görüntüyle gelen veri ancak görüntünün saati ya da imleci değişince görülür.
    urunEkle(2, QStringLiteral("Simit"));
    const SesKatalogu gorunumsuz = kaynak.call();
    EXPECT_EQ(gorunumsuz.urunler.size(), 1);
    meta("snapshot_cursor", QStringLiteral("c-2"));
    EXPECT_EQ(katalogAnahtarlari(kaynak.call().urunler),
              (QStringList{QStringLiteral("u:1"), QStringLiteral("u:2")}));
    const SesKatalogu imlecli = kaynak.call();
    meta("snapshot_server_time", QStringLiteral("2024-05-01T09:30:00.000Z"));
    EXPECT_NE(&kaynak.call().urunler.kayitlar(), &imlecli.urunler.kayitlar());
}

TEST_F(KatalogKaynagiTesti, BoyutEkiUrununEsAdiOlur) {
    const struct {
        const char* ad;
        std::optional<QString> esAd;
    } durumlar[] = {
        {"Süt 1 lt", QStringLiteral("Süt")},
        {"Ayran 1,5 L.", QStringLiteral("Ayran")},
        {"Su 0.5lt", QStringLiteral("Su")},
        {"Pirinç 2 KG", QStringLiteral("Pirinç")},
        {"Peynir 500 gr", QStringLiteral("Peynir")},
        {"Kola 330 ml ", QStringLiteral("Kola")},
        {"1 kg", std::nullopt},            // yalnız boyut: eş ad yok
        {"Süt 1 lt paket", std::nullopt},  // boyut sonda değil
        {"Kilo Peyniri", std::nullopt},    // birim sözcüğü sayısız
        {"Pil 9 V", std::nullopt},         // tanınmayan birim
        {"Süt 1 lt 2 lt", QStringLiteral("Süt 1 lt")},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(boyutEki(QString::fromUtf8(d.ad)), d.esAd) << d.ad;
    }

    urunEkle(1, QStringLiteral("Süt 1 lt"));
    urunEkle(2, QStringLiteral("1 kg"));
    urunEkle(3, QStringLiteral("   "));
    const SesKatalogu k = kaynak.call();
    ASSERT_EQ(k.urunler.size(), 2);  // adı boş ürün yok
    QHash<QString, QStringList> esAdlar;
    for (const AdKaydi& u : k.urunler) esAdlar.insert(u.anahtar, u.esAdlar);
    EXPECT_EQ(esAdlar.value(QStringLiteral("u:1")), QStringList{QStringLiteral("Süt")});
    EXPECT_TRUE(esAdlar.value(QStringLiteral("u:2")).isEmpty());
}

TEST_F(KatalogKaynagiTesti, BosAdlarVeHesapTurleri) {
    cariEkle(1, QStringLiteral("  "));
    cariEkle(2, QStringLiteral("Ayşe Demir"));
    hizliCari(1, " ");
    hesapEkle(1, QStringLiteral("Merkez Kasa"), "cash");
    hesapEkle(2, QStringLiteral("Ziraat"), "bank");
    hesapEkle(3, QStringLiteral("POS 1"), "pos");
    hesapEkle(4, QStringLiteral("Kredi Kartı"), "credit_card");
    hesapEkle(5, QStringLiteral("Döviz"), "fx");
    hesapEkle(6, QString(), "cash");
    kategoriEkle(7, QStringLiteral("Yakıt"));
    kategoriEkle(8, QString());

    const SesKatalogu k = kaynak.call();
    // Boş adlı cari (yerel ya da hızlı) katalogda yok; boş adlı hesap ve kategori var.
    EXPECT_EQ(katalogAnahtarlari(k.cariler), QStringList{QStringLiteral("c:2")});
    EXPECT_EQ(katalogAnahtarlari(k.hesaplar),
              (QStringList{QStringLiteral("h:1"), QStringLiteral("h:2"), QStringLiteral("h:3"),
                           QStringLiteral("h:4"), QStringLiteral("h:5"), QStringLiteral("h:6")}));
    EXPECT_EQ(katalogAnahtarlari(k.kategoriler),
              (QStringList{QStringLiteral("k:8"), QStringLiteral("k:7")}));

    const QHash<QString, QString> turler = {{QStringLiteral("h:1"), QStringLiteral("cash")},
                                            {QStringLiteral("h:2"), QStringLiteral("bank")},
                                            {QStringLiteral("h:3"), QStringLiteral("card")},
                                            {QStringLiteral("h:4"), QStringLiteral("card")},
                                            {QStringLiteral("h:6"), QStringLiteral("cash")}};
    EXPECT_EQ(k.hesapTurleri, turler);
    // Türü bilinmeyen hesap hiçbir türde yok.
    EXPECT_EQ(katalogAnahtarlari(AdListesi(k.turdekiHesaplar(
                  {katalog::HesapTuru::cash, katalog::HesapTuru::bank, katalog::HesapTuru::card}))),
              (QStringList{QStringLiteral("h:1"), QStringLiteral("h:2"), QStringLiteral("h:3"),
                           QStringLiteral("h:4"), QStringLiteral("h:6")}));
}

// Katalog yalnız kimlik, ad ve türü okur: stokta, bakiyede ya da hesabın verisinde beklenmeyen
// türde bir değer kataloğu düşürmez; adı okunamayan kayıt yalnız kendisi dışarıda kalır. Sıra
// okuma modelinin listeleriyle aynıdır.
TEST_F(KatalogKaynagiTesti, BozukDegerYalnizKendisiniEtkiler) {
    cariEkle(1, QStringLiteral("Ahmet Yılmaz"));
    cariEkle(2, QStringLiteral("Ayşe Demir"));
    urunEkle(1, QStringLiteral("Ekmek"));
    urunEkle(2, QStringLiteral("Simit"));
    urunEkle(3, QStringLiteral("Çay"));
    hesapEkle(1, QStringLiteral("Merkez Kasa"), "cash");
    hesapEkle(2, QStringLiteral("Ziraat"), "bank");
    sql(QStringLiteral("UPDATE urun SET stok = x'00ff' WHERE id = 1"));
    sql(QStringLiteral("UPDATE cari SET bakiye = x'00ff' WHERE id = 1"));
    sql(QStringLiteral("UPDATE hesap SET bakiye = x'00ff', veri = x'00ff' WHERE id = 2"));
    sql(QStringLiteral("UPDATE urun SET ad = x'00ff' WHERE id = 3"));

    const SesKatalogu k = kaynak.call();
    EXPECT_EQ(katalogAnahtarlari(k.cariler),
              (QStringList{QStringLiteral("c:1"), QStringLiteral("c:2")}));
    EXPECT_EQ(katalogAnahtarlari(k.urunler),
              (QStringList{QStringLiteral("u:1"), QStringLiteral("u:2")}));
    EXPECT_EQ(katalogAnahtarlari(k.hesaplar),
              (QStringList{QStringLiteral("h:1"), QStringLiteral("h:2")}));
    // Verisi okunamayan hesabın türü yok.
    EXPECT_EQ(k.hesapTurleri.value(QStringLiteral("h:2")), QString());
    EXPECT_EQ(k.hesapTurleri.value(QStringLiteral("h:1")), QStringLiteral("cash"));
}

// Arkadaki kurulum (komutların yolu): ilk komut kataloğu bekler, değişiklikten sonra yenisi gelir;
// katalogda ad başıyla bulunmayan ürün aramayla bulunur.
TEST_F(KatalogKaynagiTesti, ArkadaKurulumVeUrunAramasi) {
    urunEkle(1, QStringLiteral("Sütaş Ayran 1 L"));
    urunEkle(2, QStringLiteral("Pınar Ayran"));
    urunEkle(3, QStringLiteral("Simit"));
    SesKatalogKaynagi::Ayar ayar;
    ayar.sabir = std::chrono::hours(1);  // testte yenisi hep beklenir
    auto arka = std::make_shared<SesKatalogKaynagi>(paylasilanOkuma, vt, ayar);

    const SesKatalogu ilk = gorevBekle(arka->al());
    EXPECT_FALSE(arka->kuruluyor());
    EXPECT_EQ(katalogAnahtarlari(ilk.urunler),
              (QStringList{QStringLiteral("u:2"), QStringLiteral("u:3"), QStringLiteral("u:1")}));
    const SesKatalogu ayni = gorevBekle(arka->al());
    EXPECT_EQ(&ilk.urunler.kayitlar(), &ayni.urunler.kayitlar());

    ASSERT_TRUE(ilk.urunAra);
    EXPECT_EQ(katalogAnahtarlari(AdListesi(ilk.urunAra(QStringLiteral("ayran")))),
              (QStringList{QStringLiteral("u:2"), QStringLiteral("u:1")}));
    EXPECT_TRUE(ilk.urunAra(QStringLiteral("kefir")).isEmpty());

    urunEkle(4, QStringLiteral("Açma"));
    meta("snapshot_server_time", QStringLiteral("2024-05-01T10:00:00.000Z"));
    const SesKatalogu yeni = gorevBekle(arka->al());
    EXPECT_EQ(yeni.urunler.size(), 4);
    EXPECT_EQ(yeni.urunler[0].anahtar, QStringLiteral("u:4"));
}

// Sabrı dolan komut eldeki (eski) katalogla çözülür; çözülürken duran okuma ardından sürer ve
// kurulum biter: sonraki komut yenisini alır. Okuma satır satır (dilim 0), sabır hemen dolar.
TEST_F(KatalogKaynagiTesti, SabriDolanKomutEskiyleCozulurOkumaSurer) {
    for (int i = 1; i <= 6; ++i) urunEkle(i, QStringLiteral("Ürün %1").arg(i));
    cariEkle(1, QStringLiteral("Ahmet Yılmaz"));
    SesKatalogKaynagi::Ayar ayar;
    ayar.dilim = std::chrono::milliseconds(0);
    ayar.sabir = std::chrono::milliseconds(1);
    // Her bekleme bir zamanlayıcı turu: sabır, okumanın ilk turunda dolar.
    ayar.bekle = [](std::chrono::milliseconds) {
        return gercekBekle(std::chrono::milliseconds(0));
    };
    auto arka = std::make_shared<SesKatalogKaynagi>(paylasilanOkuma, vt, ayar);

    const SesKatalogu ilk = gorevBekle(arka->al());  // eldeki yokken sonuna dek beklenir
    ASSERT_EQ(ilk.urunler.size(), 6);

    urunEkle(7, QStringLiteral("Açma"));
    meta("snapshot_server_time", QStringLiteral("2024-05-01T10:00:00.000Z"));
    const SesKatalogu eski = gorevBekle(arka->al());
    EXPECT_EQ(&eski.urunler.kayitlar(), &ilk.urunler.kayitlar());
    EXPECT_TRUE(arka->kuruluyor());

    ASSERT_TRUE(kosulBekle([&] { return !arka->kuruluyor(); }));
    const SesKatalogu yeni = gorevBekle(arka->al());
    EXPECT_EQ(yeni.urunler.size(), 7);
    EXPECT_EQ(yeni.urunler[0].anahtar, QStringLiteral("u:7"));
    EXPECT_EQ(katalogAnahtarlari(yeni.cariler), QStringList{QStringLiteral("c:1")});
}

// Okunan adlar ve anahtarlar kataloğa olduğu gibi geçer: okuma tamponunun bir parçasından uzun
// ad, UTF-16 vekil çiftli ad, eksi kimlik.
TEST_F(KatalogKaynagiTesti, AdlarVeAnahtarlarOlduguGibi) {
    const struct {
        std::int64_t id;
        QString ad;
    } katalogAdTablosu[] = {
        {3, QString(70000, QLatin1Char('b')) + QStringLiteral(" 1 kg")},
        {-4, QStringLiteral("Çay 🍵 Demlik")},
        {9007199254740993, QStringLiteral("Şeker")},
        {5, QStringLiteral("Ağır Ürün")},
    };
    for (const auto& u : katalogAdTablosu) urunEkle(u.id, u.ad);
    const SesKatalogu k = kaynak.call();
    QHash<QString, QString> adlar;
    for (const AdKaydi& a : k.urunler) adlar.insert(a.anahtar, a.ad);
    ASSERT_EQ(adlar.size(), qsizetype(std::size(katalogAdTablosu)));
    for (const auto& u : katalogAdTablosu) {
        SCOPED_TRACE(u.id);
        EXPECT_EQ(adlar.value(QStringLiteral("u:") + QString::number(u.id)), u.ad);
    }
    const AdKaydi uzun = *std::find_if(k.urunler.begin(), k.urunler.end(),
                                       [](const AdKaydi& a) { return a.anahtar == u"u:3"; });
    EXPECT_EQ(uzun.esAdlar, QStringList{QString(70000, QLatin1Char('b'))});
}

// Komut yazılırken hazırlanan katalog: veri değişince kurulum arkada başlar; Enter'daki komut onu
// kurulum beklemeden alır. Değişiklik yoksa hazırlamak bir şey başlatmaz.
TEST_F(KatalogKaynagiTesti, HazirlananKatalogKomutaHazir) {
    urunEkle(1, QStringLiteral("Simit"));
    auto arka = std::make_shared<SesKatalogKaynagi>(paylasilanOkuma, vt);
    arka->hazirla();
    EXPECT_TRUE(arka->kuruluyor());
    ASSERT_TRUE(kosulBekle([&] { return !arka->kuruluyor(); }));
    const SesKatalogu ilk = gorevBekle(arka->al());
    EXPECT_EQ(ilk.urunler.size(), 1);
    arka->hazirla();
    EXPECT_FALSE(arka->kuruluyor());

    urunEkle(2, QStringLiteral("Açma"));
    meta("snapshot_server_time", QStringLiteral("2024-05-01T10:00:00.000Z"));
    arka->hazirla();
    EXPECT_TRUE(arka->kuruluyor());
    ASSERT_TRUE(kosulBekle([&] { return !arka->kuruluyor(); }));
    auto alis = arka->al();
    EXPECT_FALSE(arka->kuruluyor());  // anahtar aynı: yeniden kurulmaz
    const SesKatalogu yeni = gorevBekle(std::move(alis));
    EXPECT_EQ(katalogAnahtarlari(yeni.urunler),
              (QStringList{QStringLiteral("u:2"), QStringLiteral("u:1")}));
}

// Şirket değişince ya da cihaz çıkarılınca veritabanı kurulumun ortasında kapanır: kurulum
// sessizce biter (standart hataya "beklenmeyen hata" yazılmaz), onu bekleyen komut boş katalog
// alır, kapalı veritabanı için yeni kurulum başlamaz; yeni veritabanının kaynağı kendi kataloğunu
// kurar.
namespace {
QCoro::Task<bool> kapatmak(std::shared_ptr<Veritabani> vt) {
    auto kapanis = vt->kapatArkada();
    co_await kapanis;
    co_return true;
}
}  // namespace

TEST_F(KatalogKaynagiTesti, KapananVeritabanininKurulumuSessizceBiter) {
    for (int i = 1; i <= 6; ++i) urunEkle(i, QStringLiteral("Ürün %1").arg(i));
    SesKatalogKaynagi::Ayar ayar;
    ayar.dilim = std::chrono::milliseconds(0);  // satır satır: kurulum birkaç turda biter
    int tur = 0;
    // Kapanış ürünün yolundan: bağlantılar hemen kapalıdır, yazar kuyrukta kapanır.
    std::shared_ptr<Akis<bool>> kapanis;
    ayar.bekle = [&](std::chrono::milliseconds) {
        if (++tur == 3) kapanis = baslat(kapatmak(vt));  // ilk satırlar okunduktan sonra
        return gercekBekle(std::chrono::milliseconds(0));
    };
    auto arka = std::make_shared<SesKatalogKaynagi>(paylasilanOkuma, vt, ayar);
    ::testing::internal::CaptureStderr();
    auto alis = baslat(arka->al());
    const bool bitti = kosulBekle([&] { return alis->bitti && !arka->kuruluyor(); });
    olaylar();  // raporlar yazılsın
    const std::string hata = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(bitti);
    EXPECT_EQ(hata.find("beklenmeyen hata"), std::string::npos) << hata;
    EXPECT_FALSE(alis->hata);
    ASSERT_TRUE(alis->deger);
    EXPECT_EQ(alis->deger->urunler.size(), 0);
    arka->hazirla();
    EXPECT_FALSE(arka->kuruluyor());
    ASSERT_TRUE(kapanis && kapanis->bekle());
    ASSERT_TRUE(kapanis && kapanis->bekle());

    auto yeniVt =
        gorevBekle(Veritabani::ac(QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg="),
                                  klasor.filePath(QStringLiteral("lorbek-7.db")), zaman->saat()));
    auto yeni = std::make_shared<SesKatalogKaynagi>(
        std::make_shared<KesintiOkuma>(yeniVt, zaman->saat()), yeniVt);
    EXPECT_EQ(gorevBekle(yeni->al()).urunler.size(), 6);
    yeniVt->kapat();
}
