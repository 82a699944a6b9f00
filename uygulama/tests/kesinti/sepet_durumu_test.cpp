// Sepet: gerçek şifreli şirket veritabanına sahte hizmetten indirilmiş görüntü üzerinde gerçek
// fiyat çözümüyle satır ekleme, miktar kuralı, kartsız satır, iskontolar ve geri alma, cari
// değişince yeniden fiyatlama, dizin dışı işlemler ve okunamayan saklı değerler.
#include "kesinti/sepet_durumu.h"

#include <gtest/gtest.h>

#include "hesap/hesap_hatasi.h"
#include "kesinti/kesinti_okuma.h"
#include "metin/tutar_metni.h"
#include "sepet_destegi.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// One add step of a table row; an empty birim stands for the product's own unit.
struct SepeteEklenen {
    std::int64_t id;
    std::optional<QString> birim;
};

// Sepet, görüntü ve bildirim sayacı.
struct SepetDeneyi {
    // Must stay above sepet: members are built in declaration order, and sepet takes its read
    // model from ortam.
    SepetOrtami ortam;
    SepetDurumu sepet{ortam.okuma()};
    int bildirim = 0;

    SepetDeneyi() {
        // The listener captures this, so a SepetDeneyi must not be copied or moved: the counter of
        // the old object would be the one to grow.
        sepet.dinle(&sepet, [this] { ++bildirim; });
    }
    // Tablonun her satırı aynı veritabanı üzerinde boş bir sepetle başlar.
    void sifirla() {
        // temizle notifies too, so the counter is zeroed after it. Changes made to the database,
        // such as posYaz, are not undone here.
        sepet.temizle();
        bildirim = 0;
    }
    // Reads the product afresh from the database on each call, so changes to stored data reach the
    // next add. elle is a price as typed, for example "12,50".
    bool ekle(std::int64_t id, std::optional<QString> birim = std::nullopt,
              std::optional<QString> elle = std::nullopt) {
        return sepet.urunEkle(ortam.urun(id), birim, elle);
    }
    QStringList miktarlar() const {
        QStringList m;
        for (const SepetKalemi& k : sepet.kalemler()) m << k.miktar;
        return m;
    }
    QStringList fiyatlar() const {
        QStringList f;
        for (const SepetKalemi& k : sepet.kalemler()) f << k.birimFiyat;
        return f;
    }
    // The dash stands for a missing summary, so a comparison fails with a readable value instead
    // of dereferencing an empty optional.
    QString toplam() const {
        return sepet.ozet() ? sepet.ozet()->sepet.total : QStringLiteral("-");
    }
};

// The rate is a fraction: "0.1" takes ten percent off, 5.00 becomes 4.50.
IskontoHaritasi iskontoOrani(const char* deger) {
    return SiraliJson{{"type", "rate"}, {"value", deger}};
}
// The amount is in lira and comes off the row or the whole sale, depending on where it is applied.
IskontoHaritasi iskontoTutari(const char* deger) {
    return SiraliJson{{"type", "amount"}, {"value", deger}};
}

}  // namespace

// Rows are keyed by product and unit. Case does not matter, and leaving the unit out is the same
// as naming the product's own, so "Adet" joins the unitless row. Adding 10, 13, 10 gives "2", "1":
// a repeated product grows its row in place instead of moving to the end.
TEST(Sepet, UrunVeBirimAnahtariBasinaBirSatir) {
    struct Durum {
        const char* ad;
        std::vector<SepeteEklenen> eklenenler;
        QStringList miktarlar;
        QStringList fiyatlar;
    };
    const std::optional<QString> yok;
    const std::vector<Durum> durumlar = {
        {"aynı ürün iki kez", {{10, yok}, {10, yok}}, {"2"}, {"10.00"}},
        {"Kg ve kg aynı satır", {{10, "Kg"}, {10, "kg"}}, {"2"}, {"18.00"}},
        {"temel birim adıyla aynı satır", {{10, yok}, {10, "Adet"}}, {"2"}, {"10.00"}},
        {"başka birim başka satır", {{10, yok}, {10, "Koli"}}, {"1", "1"}, {"10.00", "120.00"}},
        {"başka ürün başka satır",
         {{10, yok}, {13, yok}, {10, yok}},
         {"2", "1"},
         {"10.00", "5.00"}},
    };
    SepetDeneyi s;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        s.sifirla();
        for (const SepeteEklenen& u : d.eklenenler) EXPECT_TRUE(s.ekle(u.id, u.birim));
        EXPECT_EQ(s.miktarlar(), d.miktarlar);
        EXPECT_EQ(s.fiyatlar(), d.fiyatlar);
        // One notification per add, whether it opens a row or grows one: three adds give 3 even
        // when they end in two rows.
        EXPECT_EQ(s.bildirim, int(d.eklenenler.size()));
        EXPECT_EQ(s.sepet.hata(), std::nullopt);
    }

    // Satırın alanları çözülen fiyattan.
    s.sifirla();
    // Kg has its own price, 18.00, so the factor 2 does not multiply the card price of 10.00; the
    // factor is still kept on the row, with six decimals.
    ASSERT_TRUE(s.ekle(10, QStringLiteral("Kg")));
    const SepetKalemi k = s.sepet.kalemler().front();
    EXPECT_EQ(k.urun->id, 10);
    EXPECT_EQ(k.birim, QStringLiteral("Kg"));
    EXPECT_EQ(k.ad, QStringLiteral("Çay"));
    EXPECT_EQ(k.kdvOrani, QStringLiteral("0.20"));
    EXPECT_EQ(k.carpan, QStringLiteral("2.000000"));
    EXPECT_FALSE(k.elle);
    EXPECT_EQ(k.iskonto, std::nullopt);
    EXPECT_EQ(s.toplam(), QStringLiteral("18.00"));
}

// Text is tried first with a dot as decimal point, then in Turkish form: "1.500" is one and a
// half, while "1.250,5" fits only the second and gives 1250.5. Up to four decimals are taken, so
// "12.3456" passes and "1.23456" does not. Zero is refused in either form. Accepted quantities
// lose their leading and trailing zeros, which is why the results are compared as text.
TEST(Sepet, MiktarKurali) {
    struct Durum {
        QString yazilan;
        std::optional<QString> miktar;  // boş: hata, önceki miktar kalır
    };
    const std::optional<QString> hata;
    const std::vector<Durum> durumlar = {
        {"1.500", "1.5"},  // kanonik biçim önce: bin beş yüz değil
        {"1,5", "1.5"},    {"12.3456", "12.3456"}, {"3.000", "3"},    {"1.250,5", "1250.5"},
        {"2", "2"},        {"007", "7"},           {"0.1000", "0.1"}, {"0", hata},
        {"0,00001", hata}, {"1.23456", hata},      {"abc", hata},     {"", hata},
        {"-1", hata},      {"0,0000", hata},
    };
    SepetDeneyi s;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.yazilan.toStdString());
        s.sifirla();
        ASSERT_TRUE(s.ekle(13));
        // Moves away from the starting 1, so a refused entry is seen to restore the previous
        // quantity and not a default. No accepted entry in the table yields 4.
        s.sepet.miktarDegistir(0, QStringLiteral("4"));
        const int once = s.bildirim;
        s.sepet.miktarDegistir(0, d.yazilan);
        // A refused entry notifies once as well, since the error message has changed.
        EXPECT_EQ(s.bildirim, once + 1);
        EXPECT_EQ(s.miktarlar(), QStringList{d.miktar.value_or(QStringLiteral("4"))});
        EXPECT_EQ(s.sepet.hata(),
                  d.miktar ? std::nullopt : std::optional<QString>(SepetDurumu::kMiktarHatasi));
        EXPECT_TRUE(s.sepet.ozet().has_value());
    }

    // Bir fazlası tam hesaplanır.
    s.sifirla();
    ASSERT_TRUE(s.ekle(13));
    // 0.125 plus one is 1.125, and 1.125 × 5.00 = 5.625. The expected 5.63 pins rounding the half
    // upwards; rounding half to even would give 5.62.
    s.sepet.miktarDegistir(0, QStringLiteral("0.125"));
    ASSERT_TRUE(s.ekle(13));
    EXPECT_EQ(s.miktarlar(), QStringList{"1.125"});
    EXPECT_EQ(s.toplam(), QStringLiteral("5.63"));
}

TEST(Sepet, SiniriAsanRakamSepeteGirmez) {
    // Programın gösterip okuyamayacağı miktar, satır ya da satış tutarı (10^21 lira) hiçbir
    // yoldan sepete girmez: değişiklik geri alınır, ileti kalır, özet önceki haliyle durur.
    // Kalem 5,00: 2*10^20 tanesi tam sınırdadır.
    const QString miktarBuyuk = kMiktarCokBuyuk;
    // Two separate messages: miktarBuyuk when the quantity itself is too large, satisBuyuk when
    // the quantity is acceptable but the money it leads to is not.
    const QString satisBuyuk = kSatisTutariCokBuyuk;
    struct Durum {
        const char* ad;
        std::function<void(SepetDeneyi&)> degisiklik;
        std::optional<QString> hata;
        QStringList miktarlar;
    };
    const std::vector<Durum> durumlar = {
        {"miktar sınırın altında",
         [](SepetDeneyi& s) {
             // 0.2 short of 2*10^20 pieces, at 5.00 each, comes to 10^21 − 1, still under the
             // limit. The next case adds that 0.2, reaches exactly 10^21 and is refused, so the
             // limit itself is already out of range.
             s.sepet.miktarDegistir(0, QStringLiteral("199999999999999999999.8"));
         },
         std::nullopt,
         {"199999999999999999999.8"}},
        {"satır tutarı tam sınırda",
         [](SepetDeneyi& s) { s.sepet.miktarDegistir(0, QStringLiteral("200000000000000000000")); },
         satisBuyuk,
         {"4"}},
        {"miktarın kendisi",
         [](SepetDeneyi& s) {
             s.sepet.miktarDegistir(0, QStringLiteral("99999999999999999999999"));
         },
         miktarBuyuk,
         {"4"}},
        {"Türkçe yazılmış dev miktar",
         [](SepetDeneyi& s) {
             // Grouped Turkish digits must reach the same size check; the answer is the size
             // message, not the one for unreadable quantities.
             s.sepet.miktarDegistir(0, QStringLiteral("1.000.000.000.000.000.000.000.000,5"));
         },
         miktarBuyuk,
         {"4"}},
        {"bir fazlası sınırı geçer",
         [](SepetDeneyi& s) {
             // The first call is accepted. Adding one more would cost 5.00 on top of 10^21 − 1, so
             // that step alone is rolled back and the large quantity stays.
             s.sepet.miktarDegistir(0, QStringLiteral("199999999999999999999.8"));
             s.ekle(13);
         },
         satisBuyuk,
         {"199999999999999999999.8"}},
        {"elle fiyatlı satır toplamı geçirir",
         [](SepetDeneyi& s) {
             // The price is 10^21 − 0.01, acceptable by itself. With the 20.00 already in the cart
             // the sale passes the limit, so the new row is dropped.
             s.ekle(11, std::nullopt, QStringLiteral("999.999.999.999.999.999.999,99"));
         },
         satisBuyuk,
         {"4"}},
        {"kartsız satır toplamı geçirir",
         [](SepetDeneyi& s) {
             // Same idea through the cardless path: 10^21 − 10 plus the 20.00 in the cart is 10^21
             // + 10.
             s.sepet.elleSatir(QStringLiteral("Vinç"), QStringLiteral("999999999999999999990"),
                               QStringLiteral("0.20"));
         },
         satisBuyuk,
         {"4"}},
    };
    SepetDeneyi s;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        s.sifirla();
        ASSERT_TRUE(s.ekle(13));
        // Four pieces at 5.00 put 20.00 in the cart, the base that the cases adding a row build
        // on.
        s.sepet.miktarDegistir(0, QStringLiteral("4"));
        d.degisiklik(s);
        EXPECT_EQ(s.sepet.hata(), d.hata);
        EXPECT_EQ(s.miktarlar(), d.miktarlar);
        ASSERT_TRUE(s.sepet.ozet().has_value());
        // The total that survives must be one the program can read back, whether the change was
        // kept or rolled back.
        EXPECT_TRUE(okunabilirTutar(Dec(s.sepet.ozet()->sepet.total)));
    }

    // Diyalogların sorusu sepeti değiştirmez; yalnız sınırın iletisini verir.
    s.sifirla();
    ASSERT_TRUE(s.ekle(13));
    const int once = s.bildirim;
    // Asks what would happen if row 0 had this quantity: 2*10^20 × 5.00 is exactly 10^21.
    EXPECT_EQ(s.sepet.miktarSinirHatasi(0, QStringLiteral("200000000000000000000")), satisBuyuk);
    EXPECT_EQ(s.sepet.miktarSinirHatasi(0, QStringLiteral("1000000000000000000000")), miktarBuyuk);
    EXPECT_EQ(s.sepet.miktarSinirHatasi(0, QStringLiteral("199999999999999999999")), std::nullopt);
    // Unreadable text and a missing row give no message here, because the question covers the
    // limit and nothing else; miktarDegistir is what reports "abc".
    EXPECT_EQ(s.sepet.miktarSinirHatasi(0, QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(s.sepet.miktarSinirHatasi(5, QStringLiteral("2")), std::nullopt);
    // The cart holds 5.00, so a new row of 10^21 − 5 lands on the limit and is refused. One kuruş
    // less, in the next check, still fits.
    EXPECT_EQ(s.sepet.yeniSatirSinirHatasi(QStringLiteral("999.999.999.999.999.999.995")),
              satisBuyuk);
    EXPECT_EQ(s.sepet.yeniSatirSinirHatasi(QStringLiteral("999.999.999.999.999.999.994,99")),
              std::nullopt);
    EXPECT_EQ(s.miktarlar(), QStringList{"1"});
    EXPECT_EQ(s.bildirim, once);
}

// A row without a product needs a description that is not blank after trimming and has at most 255
// code points, a price of at least one kuruş with no finer fraction, and an accepted VAT rate. The
// table takes 0, 0.01, 0.1 and 0.20 and refuses 0.18, so being a number is not enough for a rate.
TEST(Sepet, KartsizSatir) {
    struct Durum {
        QString aciklama;
        QString fiyat;
        QString kdv;
        bool kabul;
    };
    const std::vector<Durum> durumlar = {
        {"  Çorba  ", "12,50", "0.1", true},  // 0.10'a eşit; metin olduğu gibi kalır
        {"Çorba", "12,50", "0.20", true},
        {"Çorba", "0,01", "0", true},
        {QString(255, u'a'), "1", "0.01", true},
        {"Çorba", "12,50", "0.18", false},
        {"Çorba", "12,50", "yirmi", false},
        {QString(256, u'a'), "1", "0", false},
        // Sınır kod noktası sayar: 255 emoji (510 UTF-16 birimi) sığar, 256'sı sığmaz.
        {QString(255, u'a').replace(u'a', QStringLiteral("😀")), "1", "0", true},
        {QString(256, u'a').replace(u'a', QStringLiteral("😀")), "1", "0", false},
        {"   ", "5", "0", false},
        {"Çorba", "0,001", "0", false},
        {"Çorba", "0,00", "0", false},
        {"Çorba", "", "0", false},
        // Boş KDV metni sıfır diye okunmaz; oran yazılmalı.
        {"Çorba", "12,50", "", false},
        {"Çorba", "12,50", "  ", false},
    };
    SepetDeneyi s;
    for (const Durum& d : durumlar) {
        // The description is cut to 20 units to keep the 255-character cases readable in failure
        // output.
        SCOPED_TRACE(d.aciklama.left(20).toStdString() + " " + d.fiyat.toStdString() + " " +
                     d.kdv.toStdString());
        s.sifirla();
        EXPECT_EQ(s.sepet.elleSatir(d.aciklama, d.fiyat, d.kdv), d.kabul);
        // sifirla has zeroed the counter, so 1 means that accepted and refused attempts both
        // notify exactly once.
        EXPECT_EQ(s.bildirim, 1);
        if (!d.kabul) {
            EXPECT_TRUE(s.sepet.bos());
            EXPECT_EQ(s.sepet.hata(), SepetDurumu::kKartsizSatirHatasi);
            // A refused row leaves the cart empty, and front() on an empty list is undefined.
            continue;
        }
        const SepetKalemi k = s.sepet.kalemler().front();
        EXPECT_EQ(k.urun, std::nullopt);
        EXPECT_EQ(k.birim, std::nullopt);
        EXPECT_EQ(k.ad, d.aciklama.trimmed());
        // The rate keeps the text it was given: "0.1" is not rewritten as "0.10".
        EXPECT_EQ(k.kdvOrani, d.kdv);
        EXPECT_TRUE(k.elle);
        EXPECT_EQ(k.miktar, QStringLiteral("1"));
    }
    s.sifirla();
    ASSERT_TRUE(
        s.sepet.elleSatir(QStringLiteral("Çorba"), QStringLiteral("12,50"), QStringLiteral("0.1")));
    // Unlike the rate, the price is normalised: "12,50" is stored as "12.50".
    EXPECT_EQ(s.fiyatlar(), QStringList{"12.50"});
}

// A product with no price is refused until a usable manual price comes with it. A manual price of
// "0" does not count and gives the same message as none.
TEST(Sepet, FiyatYokkenElleFiyat) {
    SepetDeneyi s;
    EXPECT_FALSE(s.ekle(11));
    EXPECT_EQ(s.sepet.hata(), SepetDurumu::kFiyatYok);
    EXPECT_TRUE(s.sepet.bos());
    EXPECT_FALSE(s.ekle(11, std::nullopt, QStringLiteral("0")));
    EXPECT_EQ(s.sepet.hata(), SepetDurumu::kFiyatYok);
    EXPECT_EQ(s.bildirim, 2);

    ASSERT_TRUE(s.ekle(11, std::nullopt, QStringLiteral("12,50")));
    EXPECT_EQ(s.sepet.hata(), std::nullopt);
    const SepetKalemi k = s.sepet.kalemler().front();
    EXPECT_EQ(k.birimFiyat, QStringLiteral("12.50"));
    EXPECT_TRUE(k.elle);
    EXPECT_EQ(k.birim, QStringLiteral("kg"));  // ürünün kendi birimi
    EXPECT_EQ(k.kdvOrani, QStringLiteral("0.01"));
    // The product's own unit has the plain factor "1", not the six-decimal form seen on the Kg
    // row.
    EXPECT_EQ(k.carpan, QStringLiteral("1"));
    EXPECT_EQ(k.vergiler, DigerVergiler::yok());
    // Aynı ürün bir daha: aynı satır, elle fiyat gerekmez.
    ASSERT_TRUE(s.ekle(11));
    EXPECT_EQ(s.miktarlar(), QStringList{"2"});
}

TEST(Sepet, OkunamayanSakliDegerlerDegisikligiGeriAlir) {
    // Fiyatı liste olan ürün, KDV oranı nesne olan ürün (elle fiyatla) ve kimliği sayı olmayan
    // fiyat listesi (okuma modelinin DegerTuruHatasi'sı): sepet olduğu gibi kalır, ileti tutulur.
    SepetDeneyi s;
    // A good row goes in first, so the refusals below can be seen to leave its price and the total
    // alone.
    ASSERT_TRUE(s.ekle(13));
    const int once = s.bildirim;
    EXPECT_FALSE(s.ekle(12));
    EXPECT_TRUE(s.sepet.hata().has_value());
    // A manual price gets round a missing price but not an unreadable VAT rate, so this add fails
    // too.
    EXPECT_FALSE(s.ekle(14, std::nullopt, QStringLiteral("5")));
    EXPECT_TRUE(s.sepet.hata().has_value());
    EXPECT_EQ(s.bildirim, once + 2);
    EXPECT_EQ(s.fiyatlar(), QStringList{"5.00"});
    EXPECT_EQ(s.toplam(), QStringLiteral("5.00"));

    // Swaps the stored JSON of list 3 for one whose id is text, while the row's id column stays 3.
    // Reading the lists fails from here on.
    s.ortam.vt().db().calistir(
        QStringLiteral("UPDATE fiyat_listesi SET veri = '{\"id\":\"uc\"}' WHERE id = 3"));
    // Fails although product 10 has a good card price and no customer is selected: the broken list
    // spoils price resolution itself.
    EXPECT_FALSE(s.ekle(10));
    EXPECT_TRUE(s.sepet.hata().has_value());
    // The customer is read without trouble; it is the repricing that fails. The selection is then
    // dropped, and the empty return value means no repricing message, with the reason left in
    // hata.
    EXPECT_EQ(s.sepet.cariSec(s.ortam.cari(1)), std::nullopt);
    EXPECT_EQ(s.sepet.cari(), std::nullopt);
    EXPECT_TRUE(s.sepet.hata().has_value());
    EXPECT_EQ(s.fiyatlar(), QStringList{"5.00"});
    EXPECT_TRUE(s.sepet.ozet().has_value());
}

TEST(Sepet, IskontoAsimiOncekiniGeriGetirir) {
    SepetDeneyi s;
    ASSERT_TRUE(s.ekle(13));
    // Ten percent off 5.00 gives 4.50, the state the refused discount below must return to.
    s.sepet.satirIskontosu(0, iskontoOrani("0.1"));
    EXPECT_EQ(s.toplam(), QStringLiteral("4.50"));
    int once = s.bildirim;
    // 100 exceeds the 5.00 row. The cart goes back to the earlier rate, not to having no discount,
    // and still notifies once.
    s.sepet.satirIskontosu(0, iskontoTutari("100"));
    EXPECT_EQ(s.bildirim, once + 1);
    EXPECT_EQ(s.sepet.hata(), QStringLiteral("İskonto satır tutarını aşamaz."));
    EXPECT_EQ(s.sepet.kalemler().front().iskonto, iskontoOrani("0.1"));
    EXPECT_EQ(s.toplam(), QStringLiteral("4.50"));

    // Belge iskontosu da; sonra başarılı değişiklik iletiyi siler.
    s.sepet.belgeIskontosu(iskontoTutari("2"));
    EXPECT_EQ(s.toplam(), QStringLiteral("2.50"));
    once = s.bildirim;
    s.sepet.belgeIskontosu(iskontoTutari("50"));
    EXPECT_EQ(s.bildirim, once + 1);
    EXPECT_EQ(s.sepet.hata(), QStringLiteral("Genel iskonto satış tutarını aşamaz."));
    EXPECT_EQ(s.sepet.genelIskonto(), iskontoTutari("2"));
    // With the row discount gone the sale is 5.00 − 2 = 3.00. This success also clears the message
    // left by the refused 50.
    s.sepet.satirIskontosu(0, std::nullopt);
    EXPECT_EQ(s.sepet.hata(), std::nullopt);
    EXPECT_EQ(s.toplam(), QStringLiteral("3.00"));
}

TEST(Sepet, SilmeBelgeIskontosunuTasiyamazsaTemizleDuzeltir) {
    SepetDeneyi s;
    ASSERT_TRUE(s.ekle(13));
    ASSERT_TRUE(s.ekle(10));
    // 5.00 + 10.00 − 12 = 3.00; the discount is covered only while both rows are present.
    s.sepet.belgeIskontosu(iskontoTutari("12"));
    EXPECT_EQ(s.toplam(), QStringLiteral("3.00"));
    // Deletion is not rolled back, unlike the other changes. The remaining 5.00 cannot carry a
    // discount of 12, so the row goes, the summary is empty and the message tells why.
    s.sepet.satirSil(1);
    EXPECT_EQ(s.sepet.ozet(), std::nullopt);
    EXPECT_EQ(s.sepet.hata(), QStringLiteral("Genel iskonto satış tutarını aşamaz."));
    // Hesabı geçirmeyen değişiklik geri alınır; iskontoyu düşürmek kurtarır.
    s.sepet.miktarDegistir(0, QStringLiteral("2"));
    EXPECT_EQ(s.miktarlar(), QStringList{"1"});
    s.sepet.belgeIskontosu(iskontoTutari("1"));
    EXPECT_EQ(s.toplam(), QStringLiteral("4.00"));

    s.sepet.cariSec(s.ortam.cari(2));
    const int once = s.bildirim;
    // A customer, a discount and a row are in place, so the checks show that one call with one
    // notification clears them together.
    s.sepet.temizle();
    EXPECT_EQ(s.bildirim, once + 1);
    EXPECT_TRUE(s.sepet.bos());
    EXPECT_EQ(s.sepet.cari(), std::nullopt);
    EXPECT_EQ(s.sepet.genelIskonto(), std::nullopt);
    EXPECT_EQ(s.sepet.ozet(), std::nullopt);
    EXPECT_EQ(s.sepet.hata(), std::nullopt);
}

// The five rows cover the pricing cases: a base unit, another unit, a second product, a manual
// price and a cardless row. Choosing a customer reprices the first three from the list or the
// card, while 12.50 and 3.00 stay. Card prices total 48.50 and list prices 44.50, the sums the
// messages spell out in words.
TEST(Sepet, CariDegisinceYenidenFiyatlar) {
    SepetDeneyi s;
    ASSERT_TRUE(s.ekle(10));
    ASSERT_TRUE(s.ekle(10, QStringLiteral("Kg")));
    ASSERT_TRUE(s.ekle(13));
    ASSERT_TRUE(s.ekle(11, std::nullopt, QStringLiteral("12,50")));
    ASSERT_TRUE(
        s.sepet.elleSatir(QStringLiteral("Çorba"), QStringLiteral("3"), QStringLiteral("0")));
    EXPECT_EQ(s.sepet.gecerliListe(), std::nullopt);

    struct Adim {
        const char* ad;
        std::optional<CariSecimi> cari;
        std::optional<QString> ileti;
        QStringList fiyatlar;
    };
    // Built by hand because no customer in the snapshot uses list 4, the expired one.
    CariSecimi eski{99, std::nullopt, QStringLiteral("Eski Müşteri"), 4};
    const std::vector<Adim> adimlar = {
        {"listeli cari",
         s.ortam.cari(1),
         "Fiyatlar Toptan listesine göre güncellendi. Toplam kırk dört lira elli kuruş.",
         {"9.00", "16.00", "4.00", "12.50", "3.00"}},
        {"aynı liste", s.ortam.cari(1), std::nullopt, {"9.00", "16.00", "4.00", "12.50", "3.00"}},
        {"listesiz cari",
         s.ortam.cari(2),
         "Fiyatlar kart fiyatlarına göre güncellendi. Toplam kırk sekiz lira elli kuruş.",
         {"10.00", "18.00", "5.00", "12.50", "3.00"}},
        {"cari yok, liste yine yok",
         std::nullopt,
         std::nullopt,
         {"10.00", "18.00", "5.00", "12.50", "3.00"}},
        {"süresi geçmiş liste",
         eski,
         "Fiyatlar Eski listesine göre güncellendi. Toplam kırk sekiz lira elli kuruş.",
         {"10.00", "18.00", "5.00", "12.50", "3.00"}},
    };
    // The steps share one cart without a reset, so a message depends on the step before. Choosing
    // customer 1 again, or going from a customer without a list to no customer, leaves the list as
    // it was and gives none. Moving to the expired list does give one, though the prices stay at
    // card level.
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.ad);
        const int once = s.bildirim;
        EXPECT_EQ(s.sepet.cariSec(a.cari), a.ileti);
        // Selecting a customer notifies once even when no price moves.
        EXPECT_EQ(s.bildirim, once + 1);
        EXPECT_EQ(s.sepet.cari(), a.cari);
        EXPECT_EQ(s.fiyatlar(), a.fiyatlar);
        EXPECT_EQ(s.sepet.hata(), std::nullopt);
    }
    // The row itself tells why the card price was used; the message returned by cariSec does not
    // mention the expiry.
    EXPECT_EQ(s.sepet.kalemler()[0].uyari,
              QStringLiteral("Eski listesi geçerli değil, kart fiyatı"));
    EXPECT_TRUE(s.sepet.kalemler()[3].elle);

    // Sessiz seçim kimseye bildirmez.
    const int once = s.bildirim;
    // The second argument silences the listeners, not the result: moving from list 4 to list 3
    // still returns the message.
    EXPECT_TRUE(s.sepet.cariSec(s.ortam.cari(1), true).has_value());
    EXPECT_EQ(s.bildirim, once);

    // Fiyat listeleri kapalı: hiç yeniden fiyatlanmaz.
    s.sifirla();
    // Written after the cart was built, and it still takes effect. sifirla would not undo it, so
    // this block comes last in the test.
    s.ortam.posYaz(false);
    ASSERT_TRUE(s.ekle(10));
    EXPECT_EQ(s.sepet.cariSec(s.ortam.cari(1)), std::nullopt);
    EXPECT_EQ(s.sepet.gecerliListe(), std::nullopt);
    EXPECT_EQ(s.fiyatlar(), QStringList{"10.00"});
}

TEST(Sepet, YeniFiyatlarHesabiGecmezseCariReddedilir) {
    SepetDeneyi s;
    ASSERT_TRUE(s.ekle(13));
    // 5.00 − 4.50 leaves 0.50. The list price for customer 1 is 4.00, less than the discount, so
    // the selection below cannot be priced.
    s.sepet.belgeIskontosu(iskontoTutari("4.50"));
    EXPECT_EQ(s.toplam(), QStringLiteral("0.50"));
    const int once = s.bildirim;
    // The customer and the new prices are accepted or refused together: the old prices return, no
    // customer is selected, and one notification carries the error.
    EXPECT_EQ(s.sepet.cariSec(s.ortam.cari(1)), std::nullopt);
    EXPECT_EQ(s.bildirim, once + 1);
    EXPECT_EQ(s.sepet.cari(), std::nullopt);
    EXPECT_EQ(s.fiyatlar(), QStringList{"5.00"});
    EXPECT_EQ(s.toplam(), QStringLiteral("0.50"));
    EXPECT_EQ(s.sepet.hata(), QStringLiteral("Genel iskonto satış tutarını aşamaz."));
}

TEST(Sepet, DizinDisiHicbirSeyYapmaz) {
    SepetDeneyi s;
    ASSERT_TRUE(s.ekle(13));
    ASSERT_TRUE(s.ekle(10));
    const int once = s.bildirim;
    // With two rows, −1 and 2 are the nearest indexes outside on either side. The calls return
    // without a notification, unlike a refused value on an existing row.
    for (qsizetype i : {qsizetype(-1), qsizetype(2)}) {
        s.sepet.miktarDegistir(i, QStringLiteral("3"));
        s.sepet.satirIskontosu(i, iskontoOrani("0.5"));
        s.sepet.satirSil(i);
    }
    EXPECT_EQ(s.bildirim, once);
    EXPECT_EQ(s.miktarlar(), (QStringList{"1", "1"}));
    EXPECT_EQ(s.toplam(), QStringLiteral("15.00"));
}

TEST(Sepet, StokUyarisi) {
    SepetDeneyi s;
    ASSERT_TRUE(s.ekle(10));
    ASSERT_TRUE(s.ekle(10, QStringLiteral("Koli")));
    // A copy of the rows, so the edits below do not reach the cart.
    const auto kalemler = s.sepet.kalemler();
    EXPECT_FALSE(kalemler[0].stokYetersiz());  // 1 × 1 ≤ 5
    EXPECT_TRUE(kalemler[1].stokYetersiz());   // 1 × 12 > 5

    // Starts from the Koli row, which does warn, and changes one thing at a time: selling below
    // zero allowed, a stock value that is not a number, tracking switched off. Each of them alone
    // silences the warning.
    SepetKalemi k = kalemler[1];
    k.urun->veri["allow_negative_sale"] = true;
    EXPECT_FALSE(k.stokYetersiz());
    k = kalemler[1];
    k.urun->stok = QStringLiteral("yok");
    EXPECT_FALSE(k.stokYetersiz());
    k = kalemler[1];
    k.urun->veri["track_stock"] = false;
    EXPECT_FALSE(k.stokYetersiz());
    // With no product there is no stock to compare, so the check must cope with an empty urun.
    SepetKalemi kartsiz;
    EXPECT_FALSE(kartsiz.stokYetersiz());
}

TEST(Sepet, BosSepetVeSatisGirdisi) {
    SepetDeneyi s;
    EXPECT_TRUE(s.sepet.bos());
    EXPECT_EQ(s.sepet.ozet(), std::nullopt);
    EXPECT_EQ(s.sepet.hata(), std::nullopt);
    // An empty cart has no summary and no error, yet asking for the calculation directly throws.
    // Try and catch is used so the message can be checked as well as the type.
    try {
        s.sepet.ozetle();
        ADD_FAILURE() << "boş sepet özetlendi";
    } catch (const HesapHatasi& h) {
        EXPECT_EQ(h.mesaj(), QStringLiteral("Satış tutarı sıfırdan büyük olmalı."));
    }

    ASSERT_TRUE(s.ekle(10, QStringLiteral("Kg")));
    ASSERT_TRUE(
        s.sepet.elleSatir(QStringLiteral("Çorba"), QStringLiteral("3"), QStringLiteral("0")));
    // 18.00 + 3.00 − 1 = 20.00, the amount of the credit payment below.
    s.sepet.belgeIskontosu(iskontoTutari("1"));
    SepetGirdisi g;
    g.satisTuru = SatisTuru::pending;
    g.odemeler = {{OdemeYontemi::credit, QStringLiteral("20.00"), std::nullopt, std::nullopt}};
    g.cariId = 1;
    g.faturaIstendi = true;
    g.irsaliyeNo = QStringLiteral("IR-1");
    g.kasaId = 5;
    g.sesKaydi = SesKaydi{QStringLiteral("iki kilo çay")};
    // Joins the cart's rows and discount with the payment and document data in g. satirlar and
    // satirBilgileri run in parallel: the same index is the same row.
    const SatisGirdisi girdi = s.sepet.girdi(g);
    // ASSERT, because the lines below index into the vector.
    ASSERT_EQ(girdi.satirlar.size(), 2u);
    EXPECT_EQ(girdi.satirlar[0].quantity, QStringLiteral("1"));
    EXPECT_EQ(girdi.satirlar[0].unitGross, QStringLiteral("18.00"));
    EXPECT_EQ(girdi.satirlar[1].vatRate, QStringLiteral("0"));
    ASSERT_EQ(girdi.satirBilgileri.size(), 2u);
    EXPECT_EQ(girdi.satirBilgileri[0].urunId, 10);
    EXPECT_EQ(girdi.satirBilgileri[0].birim, QStringLiteral("Kg"));
    EXPECT_FALSE(girdi.satirBilgileri[0].elleFiyat);
    // The description is filled for the cardless row alone; a product row is identified by urunId
    // and birim.
    EXPECT_EQ(girdi.satirBilgileri[0].aciklama, std::nullopt);
    EXPECT_EQ(girdi.satirBilgileri[1].urunId, std::nullopt);
    EXPECT_TRUE(girdi.satirBilgileri[1].elleFiyat);
    EXPECT_EQ(girdi.satirBilgileri[1].aciklama, QStringLiteral("Çorba"));
    EXPECT_EQ(girdi.belgeIskontosu, iskontoTutari("1"));
    EXPECT_EQ(girdi.odemeler.size(), 1u);
    EXPECT_EQ(girdi.satisTuru, SatisTuru::pending);
    EXPECT_EQ(girdi.cariId, 1);
    EXPECT_EQ(girdi.cariClientUuid, std::nullopt);
    EXPECT_TRUE(girdi.faturaIstendi);
    EXPECT_EQ(girdi.irsaliyeNo, QStringLiteral("IR-1"));
    EXPECT_EQ(girdi.kasaId, 5);
    EXPECT_EQ(girdi.sesKaydi->metin, QStringLiteral("iki kilo çay"));
}
