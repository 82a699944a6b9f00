// Aidat: tahsilatların borçlara dağıtım sırası (malik, eski malik, kiracı), kısaltılmış veri,
// borç durumu, bölüm arama ve bölüm durumu.
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Bölüm 1 (bugün 2024-05-01):
//   10 eski malik (2023), 11 malik (2024-01-01'den beri), 12 kiracı, 13 başka bir borçlu.
// Borçlar (id: kişi, vade, düzenleme, açık):
//   1: 10, 2023-06-01, 2023-05-01, 100  eski malikin — maliğin ödemesi kapatmaz
//   2: 11, 2024-03-01, 2024-02-01, 50
//   3: 11, 2024-02-01, 2024-01-15, 40
//   4: 12, 2024-02-15, 2024-02-01, 30   kiracının
//   5: 13, 2024-01-10, 2023-12-20, 20   malik olmadan önce düzenlenmiş — kapatılmaz
//   6: 13, 2024-04-01, 2024-03-01, 25
//   7: 11, 2024-02-01, 2024-01-10, 10   3 ile aynı vade, daha erken düzenleme
class AidatTesti : public OkumaTesti {
  protected:
    // Unit 1 carries the same debts twice: as single rows in aidat_borc and as per-person totals
    // in aidat_ozet. They must agree, because different reads use one or the other. Person 11, for
    // example, has 50 + 40 + 10 = 100 in both, and the unit adds up to 100 + 100 + 30 + 45 = 275,
    // the figure most tests start from.
    AidatTesti() {
        cariEkle(10, QStringLiteral("Eski Malik"));
        cariEkle(11, QStringLiteral("Malik Kişi"));
        cariEkle(12, QStringLiteral("Kiracı Kişi"));
        cariEkle(13, QStringLiteral("Öteki Borçlu"));
        // sira deliberately differs from id order (unit 2 has 0, unit 1 has 1), so a listing that
        // fell back to ids would be caught. Unit 3 has neither block nor type and gets no debts,
        // which gives the tests an empty unit.
        sql(
            QStringLiteral("INSERT INTO aidat_bolum(id, etiket, blok, tur, sira) VALUES "
                           "(1, 'A Blok / 1', 'A Blok', 'daire', 1), "
                           "(2, 'B Blok / Dükkân 3', 'B Blok', 'dukkan', 0), "
                           "(3, 'Otopark', NULL, NULL, 2)"));
        // Contact 99 has no cari row, so its name has to come out as the placeholder "Kişi". The
        // two ownership periods meet at the turn of the year without overlapping, so one day never
        // has two owners.
        sql(QStringLiteral(
            "INSERT INTO aidat_sakin(bolum_id, cari_id, rol, baslangic, bitis) VALUES "
            "(1, 10, 'malik', '2023-01-01', '2023-12-31'), (1, 11, 'malik', '2024-01-01', NULL), "
            "(1, 12, 'kiraci', '2024-02-01', NULL), (1, 99, 'kiraci', '2024-04-01', NULL)"));
        // Rows 3 and 7 share a due date but their ids and issue dates run in opposite directions.
        // Payment order picks 7 first by issue date, while the unit's debt list shows 3 first by
        // id; changing either date would make those two orders indistinguishable.
        sql(QStringLiteral(
            "INSERT INTO aidat_borc(id, bolum_id, cari_id, aciklama, vade, duzenleme, acik) VALUES "
            "(1, 1, 10, 'Haziran 2023', '2023-06-01', '2023-05-01', '100'), "
            "(2, 1, 11, 'Mart', '2024-03-01', '2024-02-01', '50'), "
            "(3, 1, 11, 'Şubat', '2024-02-01', '2024-01-15', '40'), "
            "(4, 1, 12, 'Su', '2024-02-15', '2024-02-01', '30'), "
            "(5, 1, 13, 'Ocak', '2024-01-10', '2023-12-20', '20'), "
            "(6, 1, 13, 'Nisan', '2024-04-01', '2024-03-01', '25'), "
            "(7, 1, 11, 'Şubat ek', '2024-02-01', '2024-01-10', '10')"));
        // The overdue amounts are supplied here, not derived from due dates. Unit 2 has a total
        // without a contact, which exercises the nameless row in the debt status.
        sql(QStringLiteral(
            "INSERT INTO aidat_ozet(bolum_id, cari_id, acik, geciken, en_eski_vade, son_odeme) "
            "VALUES (1, 10, '100', '100', '2023-06-01', '2023-05-05'), "
            "(1, 11, '100', '50', '2024-02-01', '2024-04-10'), "
            "(1, 12, '30', '0', '2024-02-15', NULL), (1, 13, '45', '20', '2024-01-10', NULL), "
            "(2, NULL, '12.5', '0', NULL, NULL)"));
        // This is the moment the dues data was produced. Accepted collections are compared with
        // it, and without it the reader reports that there is no dues information.
        meta("aidat_saati", QStringLiteral("2024-05-01T06:00:00.000Z"));
    }
    // Queues a collection on the device and returns the event's identity, which a test can hand to
    // yanit to mark it as accepted. The amount stays text so that a case can also pass something
    // unreadable.
    QString tahsilat(int no, std::int64_t odeyen, const char* tutar, std::int64_t bolum = 1,
                     const OlayBilgisi& b = {}) {
        return olay(
            no, "aidat.collect",
            {{"amount", tutar}, {"account_id", 1}, {"contact_id", odeyen}, {"unit_id", bolum}}, b);
    }
    // Ödenecek borçlar "açıklama:kalan" listesi ve toplam.
    std::pair<QStringList, QString> odenecek(std::int64_t odeyen, std::int64_t bolum = 1) {
        // Rows keep the order in which a payment would close them, so comparing the flattened list
        // checks the order as well as the amounts.
        const auto [satirlar, toplam] = okuma.odenecekBorclar(bolum, odeyen);
        QStringList l;
        for (const auto& s : satirlar) l << s.aciklama + u':' + s.acikTutar;
        return {l, toplam};
    }
    QString kalan(std::int64_t bolum = 1) {
        // The empty text matches every unit and 500 is far above the three that exist, so the unit
        // is found by id regardless of its place in the list.
        for (const auto& b : okuma.bolumAra(QString(), 500)) {
            if (b.id == bolum) return b.kalan;
        }
        // A unit that is not found gives an empty string, which cannot pass for a real balance
        // such as "0.00".
        return {};
    }
};

QStringList liste(std::initializer_list<const char*> l) {
    QStringList s;
    for (const char* m : l) s << QString::fromUtf8(m);
    return s;
}

}  // namespace

// For owner 11, own debts come first by due date and then issue date: 10 + 40 + 50. Next come
// other people's debts issued since 2024-01-01: 30 + 25, making 155. Of the 275 open, the former
// owner's 100 and the 20 issued on 2023-12-20 stay out.
TEST_F(AidatTesti, DagitimSirasiOdeyeneGore) {
    const struct {
        const char* ad;
        std::int64_t odeyen;
        QStringList borclar;
        const char* toplam;
    } durumlar[] = {
        {"malik: kendi borçları, sonra malik olduğundan beri düzenlenenler", 11,
         liste({"Şubat ek:10.00", "Şubat:40.00", "Mart:50.00", "Su:30.00", "Nisan:25.00"}),
         "155.00"},
        {"kiracı yalnız kendi borcunu", 12, liste({"Su:30.00"}), "30.00"},
        {"eski malik yalnız kendi borcunu", 10, liste({"Haziran 2023:100.00"}), "100.00"},
        {"sakin olmayan borçlu", 13, liste({"Ocak:20.00", "Nisan:25.00"}), "45.00"},
        {"borcu olmayan", 50, {}, "0.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto [borclar, toplam] = odenecek(d.odeyen);
        EXPECT_EQ(borclar, d.borclar);
        EXPECT_EQ(toplam, QString::fromLatin1(d.toplam));
    }
    // A row names the person who owes the debt, not the one paying: in the owner's list the fourth
    // row still belongs to the tenant.
    const auto satirlar = okuma.odenecekBorclar(1, 11).first;
    EXPECT_EQ(satirlar.at(0).borcluAdi, QStringLiteral("Malik Kişi"));
    EXPECT_EQ(satirlar.at(0).vade, QStringLiteral("2024-02-01"));
    EXPECT_EQ(satirlar.at(3).borcluAdi, QStringLiteral("Kiracı Kişi"));
}

// Paying 60 closes 10 and 40 and takes the last 10 off Mart, leaving 40. Paying 5 and then 20
// leaves 5 on the first debt, closes it, and takes 15 off Şubat, leaving 25. The tenant's 100 can
// close just 30; the other 70 vanishes, so the unit drops by 30 + 5 to 240.
TEST_F(AidatTesti, TahsilatlarSirayla) {
    const struct {
        const char* ad;
        std::vector<std::pair<std::int64_t, const char*>> tahsilatlar;  // ödeyen, tutar
        std::int64_t soran;
        QStringList kalanlar;
        const char* bolumKalani;  // açık 275
    } durumlar[] = {
        {"malik 60 öder",
         {{11, "60"}},
         11,
         liste({"Mart:40.00", "Su:30.00", "Nisan:25.00"}),
         "215.00"},
        // Her tahsilat bir öncekinin bıraktığı borçlar üzerinde.
        {"malik 5 sonra 20 öder",
         {{11, "5"}, {11, "20"}},
         11,
         liste({"Şubat:25.00", "Mart:50.00", "Su:30.00", "Nisan:25.00"}),
         "250.00"},
        // Fazlası düşer, öteki tahsilata geçmez.
        {"kiracı 100 öder", {{12, "100"}, {13, "5"}}, 12, {}, "240.00"},
        {"kiracı ödemesi maliğin borcunu kapatmaz",
         {{12, "100"}},
         11,
         liste({"Şubat ek:10.00", "Şubat:40.00", "Mart:50.00", "Nisan:25.00"}),
         "245.00"},
        {"okunamayan tutar uygulanmaz",
         {{11, "on"}},
         11,
         liste({"Şubat ek:10.00", "Şubat:40.00", "Mart:50.00", "Su:30.00", "Nisan:25.00"}),
         "275.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Queued collections lower the balances as long as they are in the table, so those of the
        // previous case must go before the next one.
        sql(QStringLiteral("DELETE FROM giden"));
        int no = 0;
        for (const auto& [odeyen, tutar] : d.tahsilatlar) tahsilat(++no, odeyen, tutar);
        // The first check is what the asking person could still pay, the second the balance of the
        // whole unit, which also includes debts that person's payment would not touch.
        EXPECT_EQ(odenecek(d.soran).first, d.kalanlar);
        EXPECT_EQ(kalan(), QString::fromLatin1(d.bolumKalani));
    }
}

// Kabul edilen tahsilatın işlenme anı cihazın saatiyle, aidat verisinin anı (06:00) hizmetinkiyle
// damgalıdır: karşılaştırma, yoklamada ölçülen saat farkıyla cihazın saatinde yapılır. Saati ileri
// bir cihaz veriye yansımış tahsilatı ikinci kez düşmez; geri bir cihaz veriden sonra işlenen
// tahsilatı düşmeden bırakmaz.
TEST_F(AidatTesti, KabulEdilenTahsilatCihazSaatiyleKarsilastirilir) {
    // The gap is device minus service, so it is subtracted from the processing time. At 300
    // seconds, 06:03 becomes 05:58, before the data, and the balance stays 275; 06:06 becomes
    // 06:01 and 60 is deducted. At -600, 05:49 becomes 05:59 and 05:55 becomes 06:05. An equal
    // moment counts as already included in the data.
    const struct {
        const char* ad;
        const char* islenme;
        std::optional<qint64> farkSn;  // cihaz eksi hizmet
        const char* kalan;             // açık 275, malik 60 öder
    } durumlar[] = {
        {"fark ölçülmemiş, veriden sonra", "2024-05-01T06:00:00.001Z", std::nullopt, "215.00"},
        {"fark ölçülmemiş, veriyle aynı an", "2024-05-01T06:00:00.000Z", std::nullopt, "275.00"},
        {"cihaz 5 dk ileri, veriden önce işlenmiş", "2024-05-01T06:03:00.000Z", 300, "275.00"},
        {"cihaz 5 dk ileri, veriden sonra işlenmiş", "2024-05-01T06:06:00.000Z", 300, "215.00"},
        {"cihaz 10 dk geri, veriden önce işlenmiş", "2024-05-01T05:49:00.000Z", -600, "275.00"},
        {"cihaz 10 dk geri, veriden sonra işlenmiş", "2024-05-01T05:55:00.000Z", -600, "215.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        sql(QStringLiteral("DELETE FROM giden"));
        // The cases reuse event number 1, so the earlier answer has to be removed along with the
        // queued event.
        sql(QStringLiteral("DELETE FROM sonuc"));
        saatFarki(d.farkSn);
        yanit(tahsilat(1, 11, "60"), "kabul", QString::fromLatin1(d.islenme));
        EXPECT_EQ(kalan(), QString::fromLatin1(d.kalan));
    }
}

TEST_F(AidatTesti, TahsilatinIsGunuMaliklikTarihiniBelirler) {
    // 2023'te yazılmış tahsilat: o gün 11 malik değildi, yalnız kendi borçlarını kapatır.
    OlayBilgisi b;
    // The business day of the collection decides ownership, not today's date. Of the 120, 100
    // closes the payer's own three debts; the remaining 20 has nothing to go to, because this
    // person was not the owner on that day.
    b.isGunu = QStringLiteral("2023-06-01");
    tahsilat(1, 11, "120", 1, b);
    EXPECT_EQ(odenecek(12).first, liste({"Su:30.00"}));
    // The question itself is asked as of today, when 11 is the owner, so the tenant's debt and
    // Nisan are offered even though the older collection could not reach them.
    EXPECT_EQ(odenecek(11).first, liste({"Su:30.00", "Nisan:25.00"}));
}

TEST_F(AidatTesti, KisaltilmisVeri) {
    // Tek tek borçlar yerine kişi başı toplamlar: liste boş, toplam ödeyenin kapatacağı tutar.
    meta("aidat_kisaltilmis", QStringLiteral("1"));
    // With totals alone, the collection is taken off the payer's total: 30 - 10 = 20 for the
    // tenant, and 275 - 10 = 265 for the unit.
    tahsilat(1, 12, "10");
    auto [borclar, toplam] = okuma.odenecekBorclar(1, 12);
    EXPECT_TRUE(borclar.empty());
    EXPECT_EQ(toplam, QStringLiteral("20.00"));  // kiracının 30'u, cihazdaki 10 düşülür
    // Malik kendi toplamından sonra başkalarınınkini de kapatır; eski malikinkini değil.
    std::tie(borclar, toplam) = okuma.odenecekBorclar(1, 11);
    EXPECT_TRUE(borclar.empty());
    // 100 of the owner's own, 20 left of the tenant's and 45 of person 13's. The full 45 counts
    // here because a per-person total has no issue dates by which the older 20 could be separated.
    EXPECT_EQ(toplam, QStringLiteral("165.00"));
    EXPECT_EQ(kalan(), QStringLiteral("265.00"));
    EXPECT_TRUE(okuma.bolumDurumu(1)->kisaltilmis);
}

TEST_F(AidatTesti, BorcDurumu) {
    // Maliğin ödemesi kiracının borcunu da kapatır; kiracının özetteki açığı sıfır olsa da satır
    // cihazda tahsil edildiği için görünür.
    sql(QStringLiteral("UPDATE aidat_ozet SET acik = '0' WHERE cari_id = 12"));
    // Person 14 has nothing open and nothing collected, so no row is expected for them; this is
    // the counterpart of the tenant, whose open amount is also zero but who has a collection.
    sql(
        QStringLiteral("INSERT INTO aidat_ozet(bolum_id, cari_id, acik, geciken) VALUES "
                       "(1, 14, '0', NULL)"));
    // 100 goes to the owner's own debts and the remaining 30 to the tenant's Su, so Nisan gets
    // nothing and person 13 stays at 45.
    tahsilat(1, 11, "130");
    const auto satirlar = okuma.borcDurumu();
    QStringList ozet;
    for (const auto& s : satirlar) {
        ozet << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(s.bolumEtiketi, s.borcluAdi, s.acik, s.tahsilEdilen, s.kalan, s.geciken);
    }
    // Units follow sira, so B Blok leads. The tenant's remainder stops at 0.00 rather than going
    // to -30, and the overdue column keeps the supplied amount: the owner still shows 50.00
    // although everything is collected.
    EXPECT_EQ(ozet, liste({"B Blok / Dükkân 3 Kişi 12.50 0.00 12.50 0.00",
                           "A Blok / 1 Eski Malik 100.00 0.00 100.00 100.00",
                           "A Blok / 1 Malik Kişi 100.00 100.00 0.00 50.00",
                           "A Blok / 1 Kiracı Kişi 0.00 30.00 0.00 0.00",
                           "A Blok / 1 Öteki Borçlu 45.00 0.00 45.00 20.00"}));
    EXPECT_EQ(satirlar.at(0).bolumId, 2);
}

TEST_F(AidatTesti, BolumArama) {
    const struct {
        const char* metin;
        int limit;
        std::vector<std::int64_t> beklenen;
    } durumlar[] = {
        {"", 30, {2, 1, 3}},  // görüntünün sırası
        {"", 2, {2, 1}},      // sınır
        {"a blok", 30, {1}},  // etiket
        {"B BLOK", 30, {2}},  // blok, büyük harf
        {"eski", 30, {1}},    // geçmiş sakinin adı da aranır
        {"KİRACI", 30, {1}},  // Türkçe küçük harf
        {"otopark", 30, {3}}, {"yok", 30, {}}, {"", 0, {}},
    };
    // An empty text lists units by sira, a limit of 0 gives nothing, and matching ignores case by
    // Turkish rules, so "KİRACI" finds "Kiracı Kişi".
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.metin);
        std::vector<std::int64_t> bulunan;
        for (const auto& b : okuma.bolumAra(QString::fromUtf8(d.metin), d.limit)) {
            bulunan.push_back(b.id);
        }
        EXPECT_EQ(bulunan, d.beklenen);
    }
    const BolumOzeti b = okuma.bolumAra(QStringLiteral("a blok")).at(0);
    // The unit's figures are gathered from its four per-person totals: open amounts and overdue
    // amounts (100 + 50 + 0 + 20 = 170) are summed, the earliest due date is kept and the latest
    // payment date wins.
    EXPECT_EQ(b.acik, QStringLiteral("275.00"));
    EXPECT_EQ(b.geciken, QStringLiteral("170.00"));
    EXPECT_EQ(b.kalan, QStringLiteral("275.00"));
    EXPECT_EQ(b.enEskiVade, QStringLiteral("2023-06-01"));
    EXPECT_EQ(b.sonOdeme, QStringLiteral("2024-04-10"));
    // Bugün etkin olanlar: malik 11; kiracılar 12 ve carisi olmayan 99.
    EXPECT_EQ(b.malikler, liste({"Malik Kişi"}));
    // The former owner is in neither list although a search for that name finds the unit:
    // searching covers past residents, these lists just the current ones.
    EXPECT_EQ(b.sakinler, liste({"Kiracı Kişi", "Kişi"}));
    EXPECT_EQ(b.malikSakin(), QStringLiteral("Malik Kişi / Kiracı Kişi, Kişi"));
    EXPECT_EQ(b.no(), QStringLiteral("1"));
    EXPECT_EQ(b.turAdi(), QStringLiteral("Daire"));
    const BolumOzeti otopark = okuma.bolumAra(QStringLiteral("otopark")).at(0);
    // A unit without totals still gets a formatted zero amount, whereas its missing date stays
    // nullopt.
    EXPECT_EQ(otopark.acik, QStringLiteral("0.00"));
    EXPECT_EQ(otopark.enEskiVade, std::nullopt);
    EXPECT_TRUE(otopark.malikler.isEmpty());
    EXPECT_EQ(otopark.malikSakin(), QString());
}

// no() drops the block when it is known, otherwise takes what follows the last " / ", then what
// follows the last space, and finally the whole label. These cases need no database because the
// methods work on the struct's own fields.
TEST(BolumOzeti, NoTurAdiVeMalikSakin) {
    const struct {
        const char* etiket;
        const char* blok;
        const char* no;
    } numaralar[] = {
        {"A Blok / Daire 12", "A Blok", "Daire 12"},  // bloktan sonraki kısım, boşluklu
        {"C / 4 / 7", "C", "4 / 7"},
        {"X / Y / 9", nullptr, "9"},  // son " / "
        {"Daire 12", nullptr, "12"},  // son boşluk
        {"Dükkân", nullptr, "Dükkân"},
        {"", nullptr, ""},
    };
    for (const auto& n : numaralar) {
        BolumOzeti b;
        b.etiket = QString::fromUtf8(n.etiket);
        // The block is left unset for null, since its presence chooses which rule cuts the label.
        if (n.blok) b.blok = QString::fromUtf8(n.blok);
        EXPECT_EQ(b.no(), QString::fromUtf8(n.no)) << n.etiket;
    }
    const struct {
        const char* tur;
        const char* ad;
    } turler[] = {
        {"daire", "Daire"},     {"villa", "Villa"}, {"dukkan", "Dükkân"}, {"ofis", "Ofis"},
        {"otopark", "Otopark"}, {"depo", "Depo"},   {"diger", "Diğer"},   {"", ""},
        {"ambar", "ambar"}};
    // An unknown type code is shown as it is ("ambar"), so a new code would still be readable on
    // screen.
    for (const auto& t : turler) {
        BolumOzeti b;
        b.tur = QString::fromUtf8(t.tur);
        EXPECT_EQ(b.turAdi(), QString::fromUtf8(t.ad)) << t.tur;
    }
    EXPECT_EQ(BolumOzeti{}.turAdi(), QString());
    BolumOzeti b;
    // Names within a group are joined by a comma and the groups by " / "; the slash appears only
    // when both groups have names.
    b.malikler = liste({"Ali", "Ayşe"});
    EXPECT_EQ(b.malikSakin(), QStringLiteral("Ali, Ayşe"));
    b.sakinler = liste({"Can"});
    EXPECT_EQ(b.malikSakin(), QStringLiteral("Ali, Ayşe / Can"));
    b.malikler.clear();
    EXPECT_EQ(b.malikSakin(), QStringLiteral("Can"));
}

TEST_F(AidatTesti, BolumDurumu) {
    // The 60 lowers the remaining amount to 275 - 60 = 215, but the overdue total stays 170
    // because device collections do not reduce it.
    tahsilat(1, 11, "60");
    const auto d = okuma.bolumDurumu(1);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->ozet.kalan, QStringLiteral("215.00"));
    EXPECT_EQ(d->kalanToplam, QStringLiteral("215.00"));
    EXPECT_EQ(d->gecikenToplam, QStringLiteral("170.00"));
    EXPECT_EQ(d->aidatSaati, QStringLiteral("2024-05-01T06:00:00.000Z"));
    EXPECT_FALSE(d->kisaltilmis);
    // Etkin sakinler önce; her grupta malikler önce, sonra başlangıca göre.
    QStringList sakinler;
    // The active flag is printed as 1 or 0. The former owner comes last despite being an owner,
    // because being active today outranks the role.
    for (const auto& s : d->sakinler) {
        sakinler << QStringLiteral("%1:%2:%3").arg(s.ad, s.rol).arg(s.bugunEtkin);
    }
    EXPECT_EQ(sakinler, liste({"Malik Kişi:malik:1", "Kiracı Kişi:kiraci:1", "Kişi:kiraci:1",
                               "Eski Malik:malik:0"}));
    EXPECT_TRUE(d->sakinler.front().malik());
    EXPECT_EQ(d->sakinler.front().cariId, 11);
    // Açık borçlar hizmetten geldiği gibi: cihaz tahsilatları onları düşürmez.
    ASSERT_EQ(d->acikBorclar.size(), 7u);
    // Rows are ordered by due date and then id: 1, 5, 3, 7, 4, 2, 6.
    EXPECT_EQ(d->acikBorclar[0].aciklama, QStringLiteral("Haziran 2023"));
    EXPECT_EQ(d->acikBorclar[0].borcluAdi, QStringLiteral("Eski Malik"));
    EXPECT_EQ(d->acikBorclar[2].aciklama, QStringLiteral("Şubat"));  // vade eşit: kimlik sırası
    EXPECT_EQ(d->acikBorclar[3].aciklama, QStringLiteral("Şubat ek"));
    // The amount is the stored text "10", not the "10.00" that the payable list produces.
    EXPECT_EQ(d->acikBorclar[3].acikTutar, QStringLiteral("10"));

    // An unknown unit gives no status at all, while the payable query gives an empty list with a
    // zero total, so callers of the latter need no separate check.
    EXPECT_FALSE(okuma.bolumDurumu(42).has_value());
    const auto [borclar, toplam] = okuma.odenecekBorclar(42, 11);
    EXPECT_TRUE(borclar.empty());
    EXPECT_EQ(toplam, QStringLiteral("0.00"));
}

TEST_F(AidatTesti, IzinlerVeVeriVarligi) {
    EXPECT_TRUE(okuma.aidatBilgisiVar());
    // The debt and unit rows are still there; the missing data time alone makes the reader say
    // there is no dues information.
    meta("aidat_saati", std::nullopt);
    EXPECT_FALSE(okuma.aidatBilgisiVar());

    // nullopt means the permissions could not be learned: missing, broken JSON, no "aidat" key, or
    // a value that is not a list. An empty list is a real answer, no permissions granted, and must
    // stay distinguishable from that.
    const struct {
        const char* izinler;
        std::optional<QSet<QString>> beklenen;
    } durumlar[] = {
        {nullptr, std::nullopt},
        {"bozuk", std::nullopt},
        {R"({"role": "yonetici"})", std::nullopt},
        {R"({"aidat": "aidat.tahsilat"})", std::nullopt},
        {R"({"aidat": []})", QSet<QString>{}},
        {R"({"aidat": ["aidat.tahsilat", "aidat.rapor"]})",
         QSet<QString>{QStringLiteral("aidat.tahsilat"), QStringLiteral("aidat.rapor")}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.izinler ? d.izinler : "yok");
        meta("permissions", d.izinler ? std::optional<QString>(d.izinler) : std::nullopt);
        EXPECT_EQ(okuma.aidatIzinleri(), d.beklenen);
    }
}
