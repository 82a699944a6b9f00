// Aidat tahsilat makbuzu ve kasa devri fişi: saklanan olaylardan anahtar-değer biçiminde fişler.
#include <gtest/gtest.h>

#include "hata_mesaji.h"
#include "yazdirma/devir_belgesi.h"
#include "yazdirma/makbuz_belgesi.h"
#include "yazdirma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

using Satirlar = std::vector<std::pair<QString, QString>>;

// Stores collection and cash handover events, builds documents from them with
// MakbuzBelgesi::tahsilattan and DevirBelgesi::devirden, and compares the resulting fields. The
// constructor fills in the company, accounts, unit and contact that the event payloads refer to by
// id. Documents are read from the database at each call, so a reply or an edit stored after the
// event shows up in the next one built. Event times are stored in UTC and expected three hours
// later, in local time.
class MakbuzDevirTesti : public YazdirmaTesti {
  protected:
    // The three account kinds lead to different labels in the account row. The spaces around the
    // contact name let AidatMakbuzu check that the payer is trimmed.
    MakbuzDevirTesti() {
        firma({{"name", "Güneş Sitesi"}, {"address", "Çiçek Sok. 3"}, {"phone", "0312 444"}});
        hesapEkle(1, QStringLiteral("Kasa"), "cash");
        hesapEkle(2, QStringLiteral("Ziraat"), "bank");
        hesapEkle(3, QStringLiteral("Sanal POS"), "pos");
        bolumEkle(5, "A Blok 3");
        cariEkle(7, QStringLiteral(" Ayşe Yılmaz "));
    }

    // Each collection gets the same provisional number and time; only no tells the events apart,
    // so a test passes a different one for each event.
    QString tahsilat(int no, const SiraliJson& yuk) {
        OlayBilgisi b;
        b.geciciNumara = QStringLiteral("K-AB12-000004");
        b.olusma = QStringLiteral("2024-05-01T07:15:00.000Z");
        return olay(no, "aidat.collect", yuk, b);
    }
};

}  // namespace

TEST_F(MakbuzDevirTesti, AidatMakbuzu) {
    const QString id = tahsilat(1, {{"amount", "1250.00"},
                                    {"account_id", 1},
                                    {"contact_id", 7},
                                    {"unit_id", 5},
                                    {"description", " Mayıs aidatı "}});
    FisBelgesi f = MakbuzBelgesi::tahsilattan(*vt, id).belge();
    EXPECT_EQ(f.firmaAdi, QStringLiteral("Güneş Sitesi"));
    EXPECT_EQ(f.adres, QStringLiteral("Çiçek Sok. 3"));
    EXPECT_EQ(f.telefon, QStringLiteral("0312 444"));
    EXPECT_EQ(f.altBilgi, std::nullopt);
    EXPECT_EQ(f.geciciNo, QStringLiteral("K-AB12-000004"));
    // No reply has been stored for the event yet, so there is only the provisional number.
    EXPECT_EQ(f.kesinNo, std::nullopt);
    // 07:15 UTC in the event becomes 10:15 local time.
    EXPECT_EQ(f.tarihMetni(), QStringLiteral("01.05.2024 10:15"));
    EXPECT_EQ(f.cariAdi, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(f.toplam, QStringLiteral("1250.00"));
    EXPECT_EQ(f.tutarYazisi, QStringLiteral("bin iki yüz elli lira"));
    EXPECT_EQ(f.ibare, QStringLiteral("Kesinti modunda düzenlendi. Geçici no: K-AB12-000004. Kesin "
                                      "makbuz numarası eşitlemeden sonra verilir."));
    EXPECT_EQ(f.baslik, QStringLiteral("AİDAT TAHSİLAT MAKBUZU"));
    EXPECT_TRUE(f.anahtarDegerli);
    // In key-value form the content is carried by anahtarDegerSatirlari, so the lists used by sale
    // receipts must stay empty.
    EXPECT_TRUE(f.satirlar.empty());
    EXPECT_TRUE(f.kdvSatirlari.empty());
    EXPECT_TRUE(f.odemeler.empty());
    // Comparing whole vectors checks the order of the rows as well as their text. The account row
    // joins a label for the kind of account with its name, and the description loses its outer
    // spaces.
    EXPECT_EQ(f.anahtarDegerSatirlari,
              (Satirlar{{QStringLiteral("Bölüm"), QStringLiteral("A Blok 3")},
                        {QStringLiteral("Ödeyen"), QStringLiteral("Ayşe Yılmaz")},
                        {QStringLiteral("Hesap"), QStringLiteral("Nakit — Kasa")},
                        {QStringLiteral("Açıklama"), QStringLiteral("Mayıs aidatı")}}));

    // Kesin numara hizmetin yanıtı saklanınca, kırpılmış olarak gelir.
    yanit(id, "kabul", std::nullopt, QStringLiteral("  M-2024-55 "));
    // The same event is read again here; only the stored reply has changed the outcome, from no
    // number to "M-2024-55".
    EXPECT_EQ(MakbuzBelgesi::tahsilattan(*vt, id).belge().kesinNo, QStringLiteral("M-2024-55"));
}

// Cash and bank accounts show label and name, while the "pos" account shows a single "Sanal POS".
// An id written as the string "1" finds the same account as the number 1. An unknown id or null
// leaves the row out and is not an error.
TEST_F(MakbuzDevirTesti, AidatMakbuzununHesapSatiri) {
    const struct {
        SiraliJson hesap;
        Satirlar beklenen;
    } durumlar[] = {
        {1, {{QStringLiteral("Hesap"), QStringLiteral("Nakit — Kasa")}}},
        {2, {{QStringLiteral("Hesap"), QStringLiteral("Banka — Ziraat")}}},
        {3, {{QStringLiteral("Hesap"), QStringLiteral("Sanal POS")}}},
        {"1", {{QStringLiteral("Hesap"), QStringLiteral("Nakit — Kasa")}}},
        {99, {}},
        {nullptr, {}},
    };
    int no = 1;
    for (const auto& d : durumlar) {
        // Unit, contact and description are left out of the payload, so the account row is the
        // only one that can appear.
        const QString id = tahsilat(no++, {{"amount", "10"}, {"account_id", d.hesap}});
        const FisBelgesi f = MakbuzBelgesi::tahsilattan(*vt, id).belge();
        EXPECT_EQ(f.anahtarDegerSatirlari, d.beklenen) << d.hesap.dump();
        EXPECT_EQ(f.cariAdi, std::nullopt);
        EXPECT_EQ(f.tutarYazisi, QStringLiteral("on lira"));
    }
}

TEST_F(MakbuzDevirTesti, KasaDevri) {
    const SiraliJson yuk = {{"account_id", 1},
                            {"started_at", "2024-05-01T05:30:00.000Z"},
                            {"ended_at", "2024-05-01T14:45:00.000Z"},
                            {"expected", "1000.00"},
                            {"counted", "950.00"},
                            {"note", " eksik var "}};
    const QString id = olay(1, "shift.handover", yuk);
    // The short number below is cut from this id, so the test stops here if the id scheme of the
    // fixture changes.
    ASSERT_TRUE(id.startsWith(QStringLiteral("01900000-0000")));
    FisBelgesi f = DevirBelgesi::devirden(*vt, id, QStringLiteral(" Ali Veli ")).belge();
    EXPECT_EQ(f.firmaAdi, QStringLiteral("Güneş Sitesi"));
    // The company has an address, but the handover slip does not carry it; the phone number is
    // kept.
    EXPECT_EQ(f.adres, std::nullopt);
    EXPECT_EQ(f.telefon, QStringLiteral("0312 444"));
    EXPECT_EQ(f.geciciNo, QStringLiteral("D-01900000"));
    // Tarih vardiyanın bitişidir, olayın yazıldığı an değil.
    EXPECT_EQ(f.tarihMetni(), QStringLiteral("01.05.2024 17:45"));
    // The total and its wording come from the counted cash, not from the expected amount.
    EXPECT_EQ(f.toplam, QStringLiteral("950.00"));
    EXPECT_EQ(f.tutarYazisi, QStringLiteral("dokuz yüz elli lira"));
    EXPECT_EQ(f.ibare, QStringLiteral("Kasa devri fişidir; deftere yazılmaz."));
    EXPECT_EQ(f.baslik, QStringLiteral("KASA DEVRİ"));
    EXPECT_EQ(f.kesinNo, std::nullopt);
    EXPECT_EQ(f.cariAdi, std::nullopt);
    EXPECT_TRUE(f.anahtarDegerli);
    // The difference is counted minus expected: 950.00 - 1000.00 = -50.00. Amounts in the rows are
    // already formatted with "TL", while toplam keeps its dot form. The session start moves from
    // 05:30 UTC to 08:30; the end has no row because it is the date of the slip.
    EXPECT_EQ(f.anahtarDegerSatirlari,
              (Satirlar{{QStringLiteral("Devreden"), QStringLiteral("Ali Veli")},
                        {QStringLiteral("Hesap"), QStringLiteral("Kasa")},
                        {QStringLiteral("Oturum başı"), QStringLiteral("01.05.2024 08:30")},
                        {QStringLiteral("Beklenen"), QStringLiteral("1.000,00 TL")},
                        {QStringLiteral("Sayılan"), QStringLiteral("950,00 TL")},
                        {QStringLiteral("Fark"), QStringLiteral("-50,00 TL")},
                        {QStringLiteral("Not"), QStringLiteral("eksik var")}}));

    // Devreden adı yoksa ya da boşsa o satır yok; bilinmeyen hesabın satırı da yok.
    SiraliJson ikinci = yuk;
    ikinci["account_id"] = 42;
    ikinci.erase("note");
    const QString id2 = olay(2, "shift.handover", ikinci);
    for (const auto& ad :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        const Satirlar satirlar =
            DevirBelgesi::devirden(*vt, id2, ad).belge().anahtarDegerSatirlari;
        // Of the seven rows above, the name, account and note drop out, leaving start, expected,
        // counted and difference. A name made only of spaces counts as no name.
        ASSERT_EQ(satirlar.size(), 4u);
        EXPECT_EQ(satirlar.front().first, QStringLiteral("Oturum başı"));
    }

    // Okunamayan zaman hatadır.
    ikinci["started_at"] = "sabah";
    // The same payload gave a valid slip with a readable start time, so the unknown account and
    // the absent note are not what fails here.
    const QString id3 = olay(3, "shift.handover", ikinci);
    EXPECT_THROW(DevirBelgesi::devirden(*vt, id3, std::nullopt), BicimHatasi);
}

// Hyphens are removed, at most the first eight characters are kept, and letters are raised to
// upper case. A shorter id such as "ab-cd-ef" gives "D-ABCDEF" without padding.
TEST_F(MakbuzDevirTesti, KisaNo) {
    EXPECT_EQ(DevirBelgesi::kisaNo(QStringLiteral("0190a1b2-c3d4-7000-8000-000000000001")),
              QStringLiteral("D-0190A1B2"));
    EXPECT_EQ(DevirBelgesi::kisaNo(QStringLiteral("ab-cd-ef")), QStringLiteral("D-ABCDEF"));
}

TEST_F(MakbuzDevirTesti, BulunamayanOlay) {
    const QString satisId = olay(1, "sale.create", {{"lines", SiraliJson::array()}});
    const QString devir = olay(2, "shift.handover", {{"counted", "1"}});
    // An event that exists but is of another kind is reported just like one that does not exist,
    // with the message of the document that was asked for.
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { MakbuzBelgesi::tahsilattan(*vt, satisId); }),
              QStringLiteral("Tahsilat bulunamadı."));
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { MakbuzBelgesi::tahsilattan(*vt, devir); }),
              QStringLiteral("Tahsilat bulunamadı."));
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { DevirBelgesi::devirden(*vt, satisId, std::nullopt); }),
              QStringLiteral("Kasa devri bulunamadı."));
    const QString bozuk = tahsilat(3, {{"amount", "1"}});
    // '[1]' is valid JSON but an array instead of the envelope object. The event is still found,
    // so the result is a format error and not the "not found" message.
    sql(QStringLiteral("UPDATE giden SET zarf = '[1]' WHERE client_uuid = ?"), {bozuk});
    EXPECT_THROW(MakbuzBelgesi::tahsilattan(*vt, bozuk), BicimHatasi);
}
