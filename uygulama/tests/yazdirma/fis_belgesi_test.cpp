// Saklanan satıştan bilgi fişi, yazıcı deneme fişi, ibare ve tarih metni.
#include <gtest/gtest.h>

#include "hata_mesaji.h"
#include "hatalar.h"
#include "hesap/satis_ozeti.h"
#include "yazdirma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Checks the receipt document built from a stored sale, together with the printer trial receipt,
// the note about the receipt's legal standing and the date text. The sale tests write company,
// product, contact and event rows through the fixture's helpers, save a sale with satis and pass
// the returned id to FisBelgesi::satistan. Rows have to be written or altered before that call,
// because the receipt is put together from what the database holds at that moment. The temporary
// number set by numarali comes back both in its own field and inside the note. The date tests at
// the end need no database.
class FisBelgesiTesti : public YazdirmaTesti {
  protected:
    // Sets just the temporary number and leaves the other event fields at their defaults.
    // fromLatin1 is enough because the numbers passed here are plain ASCII.
    OlayBilgisi numarali(const char* numara) {
        OlayBilgisi b;
        b.geciciNumara = QString::fromLatin1(numara);
        return b;
    }
};

}  // namespace

TEST_F(FisBelgesiTesti, SatisFisiSaklananOlaydanKurulur) {
    // These values exercise the clean-up of company data: the name is trimmed, the numeric tax
    // number becomes text, the empty district is skipped so that address and city join with one
    // space, and the blank phone counts as absent.
    firma({{"name", " Çınar Büfe "},
           {"title", "Çınar Gıda Ltd. Şti."},
           {"tax_number", 1234567890},
           {"tax_office", "Kadıköy"},
           {"address", "Atatürk Cad. 5 "},
           {"district", ""},
           {"city", "İstanbul"},
           {"phone", "  "},
           {"invoice_footer", "Yine bekleriz"}});
    urunEkle(1, QStringLiteral("Simit"));
    cariEkle(7, QStringLiteral("Ayşe Yılmaz"));
    // The first line has neither text nor unit, so both must come from product 1; the second has
    // no product and uses its own text, trimmed. The cash payment settles 24.00 out of 50.00
    // handed over, hence the change of 50.00 - 24.00 = 26.00.
    SiraliJson yuk = satisYuku({satisSatiri(1, nullptr, nullptr, "1", "12.00", "0.20"),
                                satisSatiri(nullptr, " Çay ", "bardak", "2", "6.00", "0.20")},
                               {nakit("24.00", "50.00")});
    yuk["contact_id"] = 7;
    const QString id = satis(1, yuk, std::nullopt, numarali("K-AB12-000001"));

    const FisBelgesi f = FisBelgesi::satistan(*vt, id);
    EXPECT_EQ(f.firmaAdi, QStringLiteral("Çınar Büfe"));
    EXPECT_EQ(f.unvan, QStringLiteral("Çınar Gıda Ltd. Şti."));
    EXPECT_EQ(f.vergiNo, QStringLiteral("1234567890"));
    EXPECT_EQ(f.vergiMetni(), QStringLiteral("Kadıköy / VKN 1234567890"));
    EXPECT_EQ(f.adres, QStringLiteral("Atatürk Cad. 5 İstanbul"));
    EXPECT_EQ(f.telefon, std::nullopt);
    EXPECT_EQ(f.altBilgi, QStringLiteral("Yine bekleriz"));
    EXPECT_EQ(f.geciciNo, QStringLiteral("K-AB12-000001"));
    EXPECT_EQ(f.kesinNo, std::nullopt);
    EXPECT_EQ(f.tarihMetni(), QStringLiteral("01.05.2024 12:00"));
    EXPECT_EQ(f.cariAdi, QStringLiteral("Ayşe Yılmaz"));
    const std::vector<FisSatiri> satirlar = {
        {QStringLiteral("Simit"), QStringLiteral("1"), QStringLiteral("adet"),
         QStringLiteral("12.00"), QStringLiteral("12.00")},
        {QStringLiteral("Çay"), QStringLiteral("2"), QStringLiteral("bardak"),
         QStringLiteral("6.00"), QStringLiteral("12.00")}};
    EXPECT_EQ(f.satirlar, satirlar);
    EXPECT_EQ(f.toplam, QStringLiteral("24.00"));
    EXPECT_EQ(f.belgeIskontosu, QStringLiteral("0.00"));
    EXPECT_EQ(f.yuvarlama, QStringLiteral("0.00"));
    // Prices include VAT, so the tax is taken out of the total: 24.00 x 0.20 / 1.20 = 4.00.
    EXPECT_EQ(f.kdvSatirlari,
              (std::vector<FisKdv>{{QStringLiteral("%20"), QStringLiteral("4.00")}}));
    // The payment row carries the amount settled, not the 50.00 handed over, which shows up
    // through the change alone.
    EXPECT_EQ(f.odemeler,
              (std::vector<FisOdemesi>{{QStringLiteral("Nakit"), QStringLiteral("24.00")}}));
    EXPECT_EQ(f.paraUstu, QStringLiteral("26.00"));
    EXPECT_EQ(f.ibare,
              QStringLiteral("Kesinti modunda düzenlendi. Geçici no: K-AB12-000001. "
                             "Bilgi fişidir, mali değeri yoktur. Mali belge ÖKC fişidir."));
    EXPECT_EQ(f.baslik, QStringLiteral("BİLGİ FİŞİ"));
    EXPECT_FALSE(f.anahtarDegerli);
    EXPECT_TRUE(f.anahtarDegerSatirlari.empty());
    EXPECT_EQ(f.tutarYazisi, std::nullopt);

    // Hizmetin yanıtı saklanınca yeniden yazdırılan fiş kesin numarayı taşır; boş numara yok
    // sayılır.
    yanit(id, "kabul", std::nullopt, QString());
    EXPECT_EQ(FisBelgesi::satistan(*vt, id).kesinNo, std::nullopt);
    // The update relies on the result row left by the yanit call above; with no matching row it
    // would change nothing and the receipt would still lack a final number.
    sql(QStringLiteral("UPDATE sonuc SET final_number = 'SF-2024-9' WHERE client_uuid = ?"), {id});
    EXPECT_EQ(FisBelgesi::satistan(*vt, id).kesinNo, QStringLiteral("SF-2024-9"));
}

// Fiş verisi satışın o anki diğer vergilerini saklar: ürünün vergisi sonradan değişse de fiş
// aynı kalır. Satır sayısı tutmayan veri yok sayılır, fiş ürünün bugünkü kaydıyla kurulur.
TEST_F(FisBelgesiTesti, FisVerisiSatisAnininVergileriniKorur) {
    const SiraliJson otvli = {{"unit", "adet"}, {"otv_mode", "rate"}, {"otv_rate", "0.25"}};
    urunVerisi(1, "Kolonya", otvli);
    // The register setting rounds to 1.00, while the data stored with the first sale says none, so
    // the total and rounding reveal which source was used.
    metaJson("pos", {{"cash_rounding", "1.00"}});
    SepetSatiri satir{
        QStringLiteral("1"), QStringLiteral("99.90"), std::nullopt, QStringLiteral("0.20"), {}};
    satir.digerVergiler.otvMode = OtvMode::rate;
    satir.digerVergiler.otvRate = QStringLiteral("0.25");
    // Expected result when the stored data is honoured: with the extra tax and without rounding.
    const auto sakli = satisOzeti({satir}, std::nullopt, false, true, QStringLiteral("none"));
    SepetSatiri vergisiz = satir;
    vergisiz.digerVergiler = DigerVergiler::yok();
    // Expected result when the stored data is ignored: the product's present taxes and the present
    // rounding setting.
    const auto bugunku = satisOzeti({vergisiz}, std::nullopt, false, true, QStringLiteral("1.00"));
    // If both VAT amounts were equal, the comparisons below could not tell stored taxes from
    // present ones. The sale has one line at one rate, so the first breakdown entry is the one to
    // compare.
    ASSERT_NE(sakli.belge.vatBreakdown.begin()->second.vat,
              bugunku.belge.vatBreakdown.begin()->second.vat);

    const SiraliJson yuk =
        satisYuku({satisSatiri(1, nullptr, nullptr, "1", "99.90", "0.20")}, {nakit("99.90")});
    const QString tam = satis(1, yuk, FisBelgesi::fisVerisi({satir}, QStringLiteral("none")));
    // Data for zero lines against a sale with one line gives the count mismatch.
    const QString eksik = satis(2, yuk, FisBelgesi::fisVerisi({}, QStringLiteral("none")));
    // The tax is removed after both sales are saved and before either receipt is built; in any
    // other order the two sources would agree.
    urunVerisi(1, "Kolonya", {{"unit", "adet"}});

    const FisBelgesi f = FisBelgesi::satistan(*vt, tam);
    EXPECT_EQ(f.kdvSatirlari.at(0).tutar, sakli.belge.vatBreakdown.begin()->second.vat);
    EXPECT_EQ(f.yuvarlama, QStringLiteral("0.00"));
    const FisBelgesi g = FisBelgesi::satistan(*vt, eksik);
    EXPECT_EQ(g.kdvSatirlari.at(0).tutar, bugunku.belge.vatBreakdown.begin()->second.vat);
    EXPECT_EQ(g.yuvarlama, bugunku.sepet.rounding);
    // 99.90 becomes 99.00, so rounding to 1.00 goes down rather than to the nearest whole amount,
    // which would be 100.00.
    EXPECT_EQ(g.toplam, QStringLiteral("99.00"));

    // Bozuk ya da bilinmeyen ÖTV türlü veri de yok sayılır; yazdırma sürer.
    int no = 3;
    // The last two texts hold one line, just like the sale, so their count matches and only the
    // content can rule them out: an unknown tax mode, and a number where an object belongs.
    for (const char* bozuk :
         {"{bozuk", "[]", R"({"lines":[{"otv_mode":"yeni"}]})", R"({"lines":[7]})"}) {
        const QString b = satis(no++, yuk, QString::fromLatin1(bozuk));
        EXPECT_EQ(FisBelgesi::satistan(*vt, b).toplam, QStringLiteral("99.00")) << bozuk;
    }
}

// Product 99 is never added, so the name falls back to a generic word and the unit stays empty,
// while the amount is still 2 x 5.00 = 10.00.
TEST_F(FisBelgesiTesti, SilinmisUrunVeAciklamasizSatir) {
    const QString id = satis(
        1, satisYuku({satisSatiri(99, nullptr, nullptr, "2", "5.00", "0.20")}, {nakit("10.00")}));
    const FisBelgesi f = FisBelgesi::satistan(*vt, id);
    // Stops the test here on a wrong size, before satirlar[0] is read.
    ASSERT_EQ(f.satirlar.size(), 1u);
    EXPECT_EQ(f.satirlar[0], (FisSatiri{QStringLiteral("Ürün"), QStringLiteral("2"), QString(),
                                        QStringLiteral("5.00"), QStringLiteral("10.00")}));
    EXPECT_EQ(f.cariAdi, std::nullopt);
}

// Rates go in unsorted and must come out in numeric order; sorting the labels as text would put
// %20 before %7. Whole rates have no decimals, while 0.085 becomes %8.50.
TEST_F(FisBelgesiTesti, KdvEtiketleriArtanOranla) {
    const QString id =
        satis(1, satisYuku({satisSatiri(nullptr, "a", nullptr, "1", "10.00", "0.20"),
                            satisSatiri(nullptr, "b", nullptr, "1", "10.00", "0.085"),
                            satisSatiri(nullptr, "c", nullptr, "1", "10.00", "0.07"),
                            satisSatiri(nullptr, "d", nullptr, "1", "10.00", "0.01")},
                           {nakit("40.00")}));
    QStringList etiketler;
    for (const FisKdv& k : FisBelgesi::satistan(*vt, id).kdvSatirlari) etiketler << k.oranEtiketi;
    EXPECT_EQ(etiketler, (QStringList{QStringLiteral("%1"), QStringLiteral("%7"),
                                      QStringLiteral("%8.50"), QStringLiteral("%20")}));
}

TEST_F(FisBelgesiTesti, CariAdiVeOdemeEtiketleri) {
    cariEkle(7, QStringLiteral("Ayşe"));
    // Numbers 50 and 51 keep these contact events apart from the sales, which count up from 1.
    const QString hizli =
        olay(50, "contact.create", {{"name", "  Hızlı Müşteri "}}, numarali("K-1"));
    const QString adsiz = olay(51, "contact.create", {{"name", "  "}});
    struct Durum {
        SiraliJson cari;
        SiraliJson refs;
        std::optional<QString> beklenen;
    };
    // A contact id wins over refs, even when it matches no record. A blank name in the referenced
    // event gives no name, and the text "7" is not accepted in place of the number 7.
    const Durum durumlar[] = {
        {7, SiraliJson::object(), QStringLiteral("Ayşe")},
        // Cari kimliği varsa refs denenmez.
        {8, {{"contact_client_uuid", utf8(hizli)}}, std::nullopt},
        {nullptr, {{"contact_client_uuid", utf8(hizli)}}, QStringLiteral("Hızlı Müşteri")},
        {nullptr, {{"contact_client_uuid", utf8(adsiz)}}, std::nullopt},
        {"7", SiraliJson::object(), std::nullopt},
    };
    int no = 1;
    for (const Durum& d : durumlar) {
        // The payments add up to 100.00, so no change is due. Known methods get a Turkish label,
        // an unknown one is printed as it stands, and the numeric amount 10 gains no decimals.
        SiraliJson yuk = satisYuku({satisSatiri(nullptr, "x", nullptr, "1", "100.00", "0.20")},
                                   {{{"method", "card"}, {"amount", "40.00"}},
                                    {{"method", "transfer"}, {"amount", "30.00"}},
                                    {{"method", "credit"}, {"amount", "20.00"}},
                                    {{"method", "hediye çeki"}, {"amount", 10}}});
        // For a null contact the key is left out of the payload altogether.
        if (!d.cari.is_null()) yuk["contact_id"] = d.cari;
        OlayBilgisi b;
        b.refs = d.refs;
        const FisBelgesi f = FisBelgesi::satistan(*vt, satis(no++, yuk, std::nullopt, b));
        EXPECT_EQ(f.cariAdi, d.beklenen) << d.cari.dump();
        EXPECT_EQ(f.odemeler,
                  (std::vector<FisOdemesi>{{QStringLiteral("Kart"), QStringLiteral("40.00")},
                                           {QStringLiteral("Havale/EFT"), QStringLiteral("30.00")},
                                           {QStringLiteral("Veresiye"), QStringLiteral("20.00")},
                                           {QStringLiteral("hediye çeki"), QStringLiteral("10")}}));
        EXPECT_EQ(f.paraUstu, QStringLiteral("0.00"));
    }
}

TEST_F(FisBelgesiTesti, IbareSatisTurunden) {
    const QString on = QStringLiteral("Kesinti modunda düzenlendi. Geçici no: K-9. ");
    const QString bilgi = QStringLiteral("Bilgi fişidir, mali değeri yoktur.");
    const struct {
        const char* tur;
        QString son;
    } durumlar[] = {
        {"okc", bilgi + QStringLiteral(" Mali belge ÖKC fişidir.")},
        {"pending", bilgi + QStringLiteral(" Bu belge fatura yerine geçmez.")},
        {"exempt", bilgi},
        {"yeni_tur", bilgi},
        {nullptr, bilgi},
    };
    int no = 1;
    for (const auto& d : durumlar) {
        // The note is checked twice: built directly, then through a saved sale, which shows that
        // satistan passes on the sale's own number and kind. An unknown or absent kind yields just
        // the general sentence.
        const auto tur = d.tur ? std::optional<QString>(QString::fromLatin1(d.tur)) : std::nullopt;
        EXPECT_EQ(FisBelgesi::ibareKur(QStringLiteral("K-9"), tur), on + d.son);
        SiraliJson yuk =
            satisYuku({satisSatiri(nullptr, "x", nullptr, "1", "1.00", "0")}, {nakit("1.00")});
        // Here a missing kind is stored as an explicit JSON null rather than left out.
        yuk["sale_kind"] = d.tur ? SiraliJson(d.tur) : SiraliJson();
        EXPECT_EQ(FisBelgesi::satistan(*vt, satis(no++, yuk, std::nullopt, numarali("K-9"))).ibare,
                  on + d.son);
    }
}

TEST_F(FisBelgesiTesti, BulunamayanVeOkunamayanSatis) {
    const QString odeme = olay(1, "payment.create", {{"amount", "5.00"}});
    // An event that exists but is not a sale and an id that was never stored end in the same
    // error.
    for (const QString& id : {odeme, olayUuid(77)}) {
        EXPECT_EQ(hataMesaji<DurumHatasi>([&] { FisBelgesi::satistan(*vt, id); }),
                  QStringLiteral("Satış bulunamadı."));
    }
    // The sale is stored in good form first and its envelope damaged afterwards, so the row is
    // found and the failure comes from reading it.
    const QString bozuk = satis(2, satisYuku({}, {}));
    sql(QStringLiteral("UPDATE giden SET zarf = '{bozuk' WHERE client_uuid = ?"), {bozuk});
    EXPECT_THROW(FisBelgesi::satistan(*vt, bozuk), BicimHatasi);
    // A payload without lines is a format error too, not an empty receipt.
    const QString satirsiz = satis(3, {{"sale_kind", "okc"}});
    EXPECT_THROW(FisBelgesi::satistan(*vt, satirsiz), BicimHatasi);
}

TEST_F(FisBelgesiTesti, DenemeFisi) {
    // The time is passed in, so the expected text does not depend on the clock.
    const QDateTime an(QDate(2024, 5, 1), QTime(8, 7));
    FisBelgesi f = FisBelgesi::deneme(*vt, an);
    EXPECT_EQ(f.firmaAdi, QStringLiteral("Lorbek"));
    EXPECT_EQ(f.geciciNo, QStringLiteral("DENEME"));
    EXPECT_EQ(f.tarihMetni(), QStringLiteral("01.05.2024 08:07"));
    EXPECT_EQ(f.satirlar,
              (std::vector<FisSatiri>{{QStringLiteral("Deneme ürünü (Türkçe: şğüöçıİ)"),
                                       QStringLiteral("1"), QStringLiteral("Adet"),
                                       QStringLiteral("10.00"), QStringLiteral("10.00")}}));
    EXPECT_EQ(f.toplam, QStringLiteral("10.00"));
    // VAT inside 10.00 at 20 percent is 10.00 x 0.20 / 1.20 = 1.666..., rounded to 1.67.
    EXPECT_EQ(f.kdvSatirlari,
              (std::vector<FisKdv>{{QStringLiteral("%20"), QStringLiteral("1.67")}}));
    EXPECT_EQ(f.ibare, QStringLiteral("Yazıcı deneme fişidir. Bilgi fişidir, mali değeri yoktur."));
    EXPECT_EQ(f.kesinNo, std::nullopt);
    EXPECT_EQ(f.cariAdi, std::nullopt);

    // The first receipt was built without a company record and used the built-in name; the same
    // call now has to pick up the stored one.
    firma({{"name", "Çınar"}, {"phone", "0216"}, {"invoice_footer", "Teşekkürler"}});
    f = FisBelgesi::deneme(*vt, an);
    EXPECT_EQ(f.firmaAdi, QStringLiteral("Çınar"));
    EXPECT_EQ(f.telefon, QStringLiteral("0216"));
    EXPECT_EQ(f.altBilgi, QStringLiteral("Teşekkürler"));
    // Okunamayan şirket kaydı boş sayılır.
    meta("company", QStringLiteral("{bozuk"));
    EXPECT_EQ(FisBelgesi::deneme(*vt, an).firmaAdi, QStringLiteral("Lorbek"));
}

TEST(FisTarihi, IkiHaneliAlanlarYilOldugeGibi) {
    EXPECT_EQ(tarihSaatMetni(QDateTime(QDate(2024, 1, 2), QTime(3, 4))),
              QStringLiteral("02.01.2024 03:04"));
    // Day, month, hour and minute are padded to two digits, but the year 999 gets no leading zero.
    EXPECT_EQ(tarihSaatMetni(QDateTime(QDate(999, 11, 30), QTime(23, 59))),
              QStringLiteral("30.11.999 23:59"));
    // This holds with a local time three hours ahead of UTC: 21:30 on 31 December becomes 00:30 on
    // 1 January of the next year.
    EXPECT_EQ(tarihSaatMetni(yerelSaat(QStringLiteral("2024-12-31T21:30:00Z"))),
              QStringLiteral("01.01.2025 00:30"));
    EXPECT_THROW(yerelSaat(QStringLiteral("dün")), BicimHatasi);
}
