// Günlük kasa (kasa hesapları, iptal birleşimleri, gün sınırı) ve vardiya kasası.
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// These three instants place an event relative to the balance. kOnce lies an hour before
// kBakiyeAni and kSonra half an hour after it. An accepted event processed at kOnce is already
// contained in the 100.00 of account 1 and must not be added again, while one processed at kSonra
// comes on top of it.
constexpr const char* kBakiyeAni = "2024-05-01T08:00:00.000Z";
constexpr const char* kOnce = "2024-05-01T07:00:00.000Z";
constexpr const char* kSonra = "2024-05-01T08:30:00.000Z";

// The expectations below start from these seeded balances, so changing one shifts the current
// figures throughout the class and in the shift fixture derived from it. Account 1 starts from
// 100.00 and account 2 from a known zero.
class KasaTesti : public OkumaTesti {
  protected:
    KasaTesti() {
        hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("100.00"), kBakiyeAni);
        hesapEkle(2, QStringLiteral("POS"), "pos", QStringLiteral("0"), kBakiyeAni);
        // Without a balance the account still gets a row in the daily cash, but its current figure
        // stays empty. That keeps "unknown" apart from account 2, whose balance of 0 is known.
        hesapEkle(3, QStringLiteral("Yeni hesap"), "bank");
    }
    // The optional is dereferenced unchecked, so the id must belong to an account added
    // beforehand. An id with no account yields an empty optional.
    KasaHesabi satir(std::int64_t id, An an) { return *okuma.gunlukKasa(an).hesap(id); }
    KasaHesabi satir(std::int64_t id) { return satir(id, zaman->simdi()); }
    // The payment names account 1 itself, so no register setting is needed to place the money. The
    // returned event id is what yanit and iptal take to answer or cancel this sale. The number
    // fixes both that id and the event's place in the device order.
    QString nakitSatis(int no, const char* tutar, const OlayBilgisi& b = {}) {
        return olay(no, "sale.create",
                    {{"payments", {{{"method", "cash"}, {"amount", tutar}, {"account_id", 1}}}}},
                    b);
    }
};

// The current figure is the balance plus money in minus money out, as text with two decimals. Pass
// nullopt for an account that has no balance, because it has no current figure even when its in
// and out amounts are known.
void satirEsit(const KasaHesabi& k, const char* giris, const char* cikis,
               std::optional<QString> guncel) {
    EXPECT_EQ(k.giris, QString::fromLatin1(giris));
    EXPECT_EQ(k.cikis, QString::fromLatin1(cikis));
    EXPECT_EQ(k.guncel, guncel);
}

}  // namespace

TEST_F(KasaTesti, KasaNoktasiOdemeleriHesaplaraDagilir) {
    // The register sends card money to account 3, while the card payment below names account 2.
    // The payment's own account wins, so the 20.00 must show on 2 and leave 3 at zero. The cash
    // payment names no account and falls back to the register's cash account 1.
    metaJson("pos_registers",
             SiraliJson::parse(R"([{"id": 4, "cash_account_id": 1, "card_account_id": 3}])"));
    const QString s = olay(1, "sale.create", SiraliJson::parse(R"({"register_id": 4, "payments": [
        {"method": "cash", "amount": "30.00"},
        {"method": "card", "amount": "20.00", "account_id": 2},
        {"method": "credit", "amount": "50.00", "account_id": 1},
        {"method": "transfer", "amount": "5.00"}]})"));
    const GunlukKasa k = okuma.gunlukKasa(zaman->simdi());
    // 100.00 + 30.00 = 130.00. The credit payment of 50.00 also names account 1, yet adds nothing,
    // because no money has changed hands.
    satirEsit(*k.hesap(1), "30.00", "0.00", QStringLiteral("130.00"));
    satirEsit(*k.hesap(2), "20.00", "0.00", QStringLiteral("20.00"));
    satirEsit(*k.hesap(3), "0.00", "0.00", std::nullopt);  // kasanın havale hesabı yok
    EXPECT_FALSE(k.hesap(99).has_value());
    // Veresiye kısmı kasaya girmez ama olay tutarına girer.
    EXPECT_EQ(okuma.kayitlar(KayitDurumu::bekliyor).at(0).tutar, QStringLiteral("105.00"));

    // Okunamayan kasa ayarı: hesabı olmayan ödemelerin etkisi yok.
    meta("pos_registers", QStringLiteral("bozuk"));
    // The register setting is read anew on each call, so the sale already stored loses its 30.00
    // of cash here. The card part keeps its place because it carries its own account.
    satirEsit(satir(1), "0.00", "0.00", QStringLiteral("100.00"));
    satirEsit(satir(2), "20.00", "0.00", QStringLiteral("20.00"));

    // Taşan kimlikli girdi ve okunamayan hesap alanı okumayı düşürmez: ödeme ekranındaki gibi
    // atlanır, geçerli kasanın nakit hesabı kullanılır.
    meta("pos_registers",
         QStringLiteral(R"([{"id":18446744073709551615,"cash_account_id":2},)"
                        R"({"id":4,"cash_account_id":1,"transfer_account_id":"x"}])"));
    // The first id is the largest unsigned 64-bit number and does not fit a signed id. Only that
    // entry is skipped, so its cash account 2 gains nothing. In register 4 the unreadable transfer
    // account costs only the transfer part, and the 30.00 in cash still reaches account 1.
    satirEsit(satir(1), "30.00", "0.00", QStringLiteral("130.00"));
    satirEsit(satir(2), "20.00", "0.00", QStringLiteral("20.00"));
}

// Money in is 10 + 2 + 1 = 13.00 and money out is 4 + 3 = 7.00, which gives 100 + 13 − 7 = 106.00.
// The direction of payment.create comes from its type field, that of the other kinds from the
// event kind itself. The handover's 500 is a counted amount and moves nothing.
TEST_F(KasaTesti, HareketTurleriVeYonleri) {
    olay(1, "payment.create", {{"type", "collection"}, {"amount", "10"}, {"account_id", 1}});
    olay(2, "payment.create", {{"type", "payment"}, {"amount", "4"}, {"account_id", 1}});
    olay(3, "expense.create", {{"amount", "3"}, {"account_id", 1}});
    olay(4, "income.create", {{"amount", "2"}, {"account_id", 1}});
    olay(5, "aidat.collect", {{"amount", "1"}, {"account_id", 1}, {"contact_id", 9}});
    olay(6, "shift.handover", {{"counted", "500"}, {"account_id", 1}});
    olay(7, "expense.create", {{"amount", "99"}});  // hesapsız
    satirEsit(satir(1), "13.00", "7.00", QStringLiteral("106.00"));
}

// Payments are taken in order until one cannot be read. The 5 ahead of the unreadable amount
// stays, and the 7 behind it is dropped although it is readable. The loss ends with that event, so
// the next sale is still counted.
TEST_F(KasaTesti, OkunamayanTutarOlayinKalaniniDusurur) {
    olay(1, "sale.create", SiraliJson::parse(R"({"payments": [
        {"method": "cash", "amount": "5", "account_id": 1},
        {"method": "cash", "amount": "beş", "account_id": 1},
        {"method": "cash", "amount": "7", "account_id": 1}]})"));
    // Two halves of a cent add up to 0.010, so the total is 5 + 0.01 = 5.01. Rounding each part up
    // first would give 5.02, and rounding each down would give 5.00.
    olay(2, "sale.create", SiraliJson::parse(R"({"payments": [
        {"method": "cash", "amount": "0.005", "account_id": 1},
        {"method": "cash", "amount": "0.005", "account_id": 1}]})"));
    // Toplamlar yuvarlanmadan tutulur, sonda bir kez yuvarlanır.
    satirEsit(satir(1), "5.01", "0.00", QStringLiteral("105.01"));
}

TEST_F(KasaTesti, GunSiniri) {
    OlayBilgisi yarin;
    yarin.isGunu = QStringLiteral("2024-05-02");
    // This sale was written first but belongs to the next business day. On 1 May only the 1.00 of
    // the other sale may count, so the business day decides and not the order of writing.
    nakitSatis(1, "10", yarin);
    nakitSatis(2, "1");
    satirEsit(satir(1), "1.00", "0.00", QStringLiteral("101.00"));
    // 21:00 UTC is midnight in Istanbul, so the asked day is already 2 May. The cash figure
    // accumulates: events of earlier days stay in, which gives 1 + 10 = 11.00 and not just the
    // 10.00 dated that day.
    satirEsit(satir(1, utc("2024-05-01T21:00:00.000Z")), "11.00", "0.00",
              QStringLiteral("111.00"));  // İstanbul'da 2 Mayıs
}

// An accepted event counts when it was processed after the account's balance time. If the
// processing time is missing or unreadable, the creation time decides, and with neither the event
// is left out. If the balance time itself is missing or unreadable, the event counts. The first
// two rows put the two times on opposite sides of the balance, so picking the wrong one flips the
// result.
TEST_F(KasaTesti, KabulEdilmisOlayBakiyeZamaninaGoreSayilir) {
    const struct {
        const char* ad;
        const char* bakiyeSaati;  // hesabın bakiye zamanı
        const char* islenme;
        const char* olusma;
        bool sayilir;
        // A positive value means the device clock is ahead. The default lets the rows without a
        // known difference leave the field out.
        std::optional<qint64> farkSn = std::nullopt;  // cihazın saati eksi hizmetinki
    } durumlar[] = {
        {"bakiyeden sonra işlendi", kBakiyeAni, kSonra, kOnce, true},
        {"bakiyeden önce işlendi", kBakiyeAni, kOnce, kSonra, false},
        {"işlenme yok, oluşma sonra", kBakiyeAni, nullptr, kSonra, true},
        {"işlenme okunamıyor, oluşma önce", kBakiyeAni, "dün", kOnce, false},
        {"hiç zaman yok", kBakiyeAni, nullptr, nullptr, false},
        {"bakiye zamanı yok", nullptr, kOnce, kOnce, true},
        {"bakiye zamanı okunamıyor", "bozuk", kOnce, kOnce, true},
        // Bakiye anı hizmetin, işlenme anı cihazın saatiyle: karşılaştırma cihazınkinde.
        {"cihaz 1 sa ileri, bakiyeden önce işlendi", kBakiyeAni, kSonra, kOnce, false, 3600},
        {"cihaz 2 sa geri, bakiyeden sonra işlendi", kBakiyeAni, kOnce, kOnce, true, -7200},
    };
    int no = 0;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Account 1 is shared by the rows, so a sale left over from the previous row would add
        // another 10.00 to the expected amount.
        sql(QStringLiteral("DELETE FROM giden"));
        sql(QStringLiteral("DELETE FROM sonuc"));
        // With the device 3600 s ahead, the balance time 08:00 reads 09:00 on its clock, so
        // processing at 08:30 came before it and the sale is not counted. With the device 7200 s
        // behind, the balance time reads 06:00, so processing at 07:00 came after it and the sale
        // counts.
        saatFarki(d.farkSn);
        sql(QStringLiteral("UPDATE hesap SET bakiye_saati = ? WHERE id = 1"),
            {d.bakiyeSaati ? Deger(d.bakiyeSaati) : Deger()});
        OlayBilgisi b;
        b.olusma = d.olusma ? std::optional<QString>(d.olusma) : std::nullopt;
        const QString s = nakitSatis(++no, "10", b);
        // An absent processing time is passed as nullopt, not as empty text, so the row without
        // one stays distinct from the row whose text cannot be read.
        yanit(s, "kabul", d.islenme ? std::optional<QString>(d.islenme) : std::nullopt);
        satirEsit(satir(1), d.sayilir ? "10.00" : "0.00", "0.00",
                  d.sayilir ? QStringLiteral("110.00") : QStringLiteral("100.00"));
    }
}

// The sale and its cancellation are each checked against the balance and the asked day, and the
// pair decides the outcome. If both count or neither does, nothing shows. If only the sale counts
// it shows as 10.00 in, and if only the cancellation counts the money leaves as 10.00 out.
TEST_F(KasaTesti, IptalBirlesimleri) {
    struct Olay {
        const char* yanit;  // boş: bekliyor
        const char* islenme;
        const char* isGunu;
    };
    const struct {
        const char* ad;
        Olay satis;
        Olay iptal;
        const char* giris;
        const char* cikis;
    } durumlar[] = {
        // Satış sayılır, iptal sayılır: ikisi de görünmez.
        {"bekleyen satış, bekleyen iptal", {}, {}, "0.00", "0.00"},
        // Satış bakiyede, iptal değil: para çıkışı.
        {"bakiyedeki satış, bekleyen iptal", {"kabul", kOnce, nullptr}, {}, "0.00", "10.00"},
        {"ikisi de bakiyede", {"kabul", kOnce, nullptr}, {"kabul", kOnce, nullptr}, "0.00", "0.00"},
        // Satış sayılır, iptal o gün sayılmaz (yarının iptali): satış görünür.
        {"bekleyen satış, yarına tarihli iptal",
         {},
         {nullptr, nullptr, "2024-05-02"},
         "10.00",
         "0.00"},
        {"reddedilen iptal", {}, {"ret", kSonra, nullptr}, "10.00", "0.00"},
    };
    int no = 0;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        sql(QStringLiteral("DELETE FROM giden"));
        sql(QStringLiteral("DELETE FROM sonuc"));
        const QString s = nakitSatis(++no, "10");
        // The processing time is converted without a null check, so a row that gives an answer
        // must also give its time. The rejected cancellation has a time after the balance and
        // still has no effect, since a rejection leaves the sale standing.
        if (d.satis.yanit) yanit(s, d.satis.yanit, QString::fromLatin1(d.satis.islenme));
        OlayBilgisi b;
        if (d.iptal.isGunu) b.isGunu = QString::fromLatin1(d.iptal.isGunu);
        // The cancellation takes the next number after its sale and so follows it in the device
        // order. The reverse order has its own case further down.
        const QString i = iptal(++no, s, b);
        if (d.iptal.yanit) yanit(i, d.iptal.yanit, QString::fromLatin1(d.iptal.islenme));
        const KasaHesabi k = satir(1);
        EXPECT_EQ(k.giris, QString::fromLatin1(d.giris));
        EXPECT_EQ(k.cikis, QString::fromLatin1(d.cikis));
    }
}

// Kasa ve özet olayları iptalleriyle birlikte tek geçişte okur: cihaz sırasında hedefinden önce
// gelen bir iptal de hedefini bulur; iptal edilen satış özetin rakamına da girmez.
TEST_F(KasaTesti, HedefindenOnceGelenIptal) {
    // An event's id follows from its number, so the cancellation can name sale 2 before that sale
    // exists.
    iptal(1, olayUuid(2));
    const QString s = nakitSatis(2, "10");
    nakitSatis(3, "4");
    // İkisi de bekliyor: satış ve iptali birlikte görünmez.
    satirEsit(satir(1), "4.00", "0.00", QStringLiteral("104.00"));
    // The summary must agree with the cash figure: of the two sales only the 4.00 remains, and the
    // cancelled one leaves both the total and the count.
    const CihazOzeti o = okuma.cihazOzeti(zaman->simdi());
    EXPECT_EQ(o.satisBugun.toplam, QStringLiteral("4.00"));
    EXPECT_EQ(o.satisBugun.adet, 1);
    // Satış bakiyeye yansımış, iptali bekliyor: para çıkışı.
    yanit(s, "kabul", QString::fromLatin1(kOnce));
    // The 100.00 now already contains the cancelled sale, so its 10.00 has to be taken out while
    // the other sale is still added: 100 + 4 − 10 = 94.00.
    satirEsit(satir(1), "4.00", "10.00", QStringLiteral("94.00"));
}

// Bir olayı iki iptal hedeflerse cihaz sırasındaki ilki geçerlidir; iptal hedefinden önce de
// sonra da yazılmış olabilir. Satış bakiyeden sonra işlendi (sayılır); "önce" iptali bakiyeden
// önce işlendi (sayılmaz), "bekleyen" iptal sayılır.
TEST_F(KasaTesti, IkiIptaldeCihazSirasindakiIlkiGecerli) {
    // The cancellations take numbers 1 and 3 around sale 2. In the last row the first cancellation
    // is already in the balance and so does not hide the sale, and the pending second one is
    // ignored: 10.00 stays. With the two states swapped, the pending one comes first and the sale
    // disappears.
    const struct {
        const char* ad;
        const char* oncekiIptal;   // satıştan önce yazılan iptal: yok, "önce" ya da "bekleyen"
        const char* sonrakiIptal;  // satıştan sonra yazılan iptal
        const char* giris;
    } durumlar[] = {
        {"iptalsiz", nullptr, nullptr, "10.00"},
        {"yalnız sonraki, bakiyede", nullptr, "önce", "10.00"},
        {"yalnız önceki, bakiyede", "önce", nullptr, "10.00"},
        {"önceki bekliyor, sonraki bakiyede", "bekleyen", "önce", "0.00"},
        {"önceki bakiyede, sonraki bekliyor", "önce", "bekleyen", "10.00"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        sql(QStringLiteral("DELETE FROM giden"));
        sql(QStringLiteral("DELETE FROM sonuc"));
        // A null state writes no event at all. Any text other than "önce" leaves the cancellation
        // pending, so a mistyped state in the table would silently act as "bekleyen".
        const auto iptalYaz = [&](int no, const char* durum) {
            if (!durum) return;
            const QString i = iptal(no, olayUuid(2));
            if (QString::fromUtf8(durum) == QStringLiteral("önce"))
                yanit(i, "kabul", QString::fromLatin1(kOnce));
        };
        iptalYaz(1, d.oncekiIptal);
        const QString s = nakitSatis(2, "10");
        yanit(s, "kabul", QString::fromLatin1(kSonra));
        iptalYaz(3, d.sonrakiIptal);
        // An uncancelled sale accompanies the others in each row, so the account and the summary
        // still have something to show when sale 2 vanishes. The expected amount is therefore the
        // table's figure plus 4, either 14.00 or 4.00.
        nakitSatis(4, "4");
        const KasaHesabi k = satir(1);
        EXPECT_EQ(k.giris, Dec::money(Dec(QString::fromLatin1(d.giris)).plus(Dec("4"))));
        EXPECT_EQ(k.cikis, QStringLiteral("0.00"));
        // Özette iptal edilen satış hiç sayılmaz.
        const bool iptalli = d.oncekiIptal || d.sonrakiIptal;
        const CihazOzeti o = okuma.cihazOzeti(zaman->simdi());
        // The summary does not weigh the cancellation against the balance. Even where the cash
        // figure keeps the 10.00, because the first cancellation is already in the balance, the
        // sale is gone here and only the 4.00 counts.
        EXPECT_EQ(o.satisBugun.adet, iptalli ? 1 : 2);
        EXPECT_EQ(o.satisBugun.toplam, iptalli ? QStringLiteral("4.00") : QStringLiteral("14.00"));
        // Account 1 is the only cash account in the fixture, so the summary's cash must equal its
        // current figure. Accounts 2 and 3 are of other kinds and stay out of it.
        EXPECT_EQ(o.kasa, Dec::money(Dec(k.guncel.value_or(QStringLiteral("0")))));
    }
}

// Olay kimlikleri bayt bayt eşleşir: kanonik UUID da, başka biçimdeki (büyük harfli, kısa,
// ASCII dışı) kimlik de sonucunu ve iptalini bulur; yalnız harf büyüklüğü farklı iki kimlik
// eşleşmez. Satış bakiyeden önce işlendi, bakiyeden sonra oluştu: sonucu bulunursa sayılmaz.
// İptal satıştan sonra da önce de (hedef satırı yeniden okunarak) yazılmış olabilir.
TEST_F(KasaTesti, KimlikBicimleriBaytBaytEslesir) {
    // These two ids differ only in letter case. If ids were normalised anywhere on the way, the
    // last two rows would match and fail.
    const char* const kKanonik = "0190abcd-ef01-7000-8000-00000000000a";
    const char* const kBuyuk = "0190ABCD-EF01-7000-8000-00000000000A";
    const struct {
        const char* ad;
        const char* kimlik;  // satışın kimliği
        const char* hedef;   // yanıtın ve iptalin kimliği
    } durumlar[] = {
        {"kanonik", kKanonik, kKanonik},
        {"büyük harfli", kBuyuk, kBuyuk},
        {"kısa", "satis-1", "satis-1"},
        {"ASCII dışı", "satış-ğ", "satış-ğ"},
        {"büyük harfli satış, kanonik hedef", kBuyuk, kKanonik},
        {"kanonik satış, büyük harfli hedef", kKanonik, kBuyuk},
    };
    int no = 0;
    for (const auto& d : durumlar) {
        // Way 0 reads the columns filled when the event was written, way 1 reads the same rows
        // through their envelope, and way 2 puts the cancellation ahead of the sale.
        for (const int yol : {0, 1, 2}) {
            const bool zarfla = yol == 1;
            const bool iptalOnce = yol == 2;
            SCOPED_TRACE(std::string(d.ad) + (zarfla ? ", zarfıyla" : "") +
                         (iptalOnce ? ", iptal önce" : ""));
            sql(QStringLiteral("DELETE FROM giden"));
            sql(QStringLiteral("DELETE FROM sonuc"));
            const QString kimlik = QString::fromUtf8(d.kimlik);
            const QString hedef = QString::fromUtf8(d.hedef);
            const bool eslesir = kimlik == hedef;
            OlayBilgisi b;
            b.olusma = QString::fromLatin1(kSonra);
            if (iptalOnce) iptal(++no, hedef);
            const QString s = nakitSatis(++no, "10", b);
            // The helper creates the sale under its own id, so it is renamed afterwards. The
            // column and the envelope must change together, because way 1 takes its values from
            // the envelope.
            sql(QStringLiteral("UPDATE giden SET client_uuid = ?, durum = 'kabul', zarf = "
                               "json_set(zarf, '$.client_uuid', ?) WHERE client_uuid = ?"),
                {kimlik, kimlik, s});
            // The outcome is stored under the target id, which may differ from the sale's. When it
            // is not found, the accepted sale has no processing time and falls back to its
            // creation at kSonra, after the balance, so it counts.
            sql(QStringLiteral("INSERT INTO sonuc(client_uuid, durum, islenme) VALUES (?, "
                               "'kabul', ?)"),
                {hedef, QString::fromLatin1(kOnce)});
            nakitSatis(++no, "4");
            if (!iptalOnce) iptal(++no, hedef);
            // Clearing the flag makes the reading ignore the prepared columns and decode the
            // envelope. It has to run after the last event is written, or later rows would keep
            // their flag.
            if (zarfla) sql(QStringLiteral("UPDATE giden SET ozet = 0"));
            // Eşleşirse satış bakiyede, iptali bekliyor: para çıkışı. Eşleşmezse satış oluşma
            // anıyla sayılır, iptalin hedefi yoktur.
            const KasaHesabi k = satir(1);
            // With a match the sale is in the balance, leaving 4.00 in, and its pending
            // cancellation takes 10.00 out. Without one the two sales give 10 + 4 = 14.00 in, and
            // the cancellation finds nothing to undo.
            EXPECT_EQ(k.giris, eslesir ? QStringLiteral("4.00") : QStringLiteral("14.00"));
            EXPECT_EQ(k.cikis, eslesir ? QStringLiteral("10.00") : QStringLiteral("0.00"));
            const CihazOzeti o = okuma.cihazOzeti(zaman->simdi());
            EXPECT_EQ(o.satisBugun.adet, eslesir ? 1 : 2);
            EXPECT_EQ(o.satisBugun.toplam,
                      eslesir ? QStringLiteral("4.00") : QStringLiteral("14.00"));
        }
    }
}

// Sonuç tablosunun işlenme anına yalnız kabul edilmiş olay için bakılır: bekleyen olayın ya da
// olayı silinmiş sonucun okunamayan anı kasayı bozmaz; para hareketi olmayan türler atlanır.
TEST_F(KasaTesti, KullanilmayanSonucVeOtekiTurlerKasayiEtkilemez) {
    const QString bekleyen = nakitSatis(1, "10");
    const QString kabul = nakitSatis(2, "5");
    yanit(kabul, "kabul", QString::fromLatin1(kSonra));
    // Neither stored time is text: one is a blob and the other a number. The first belongs to a
    // sale that is still pending in its own row, the second to no event at all. Reading either
    // would disturb the cash figure, which has to stay at 100 + 10 + 5 = 115.00.
    sql(QStringLiteral("INSERT INTO sonuc(client_uuid, durum, islenme) VALUES (?, 'kabul', "
                       "X'00'), ('silinmis', 'kabul', 7)"),
        {bekleyen});
    olay(3, "contact.create", {{"name", "Ali"}});
    satirEsit(satir(1), "15.00", "0.00", QStringLiteral("115.00"));
    EXPECT_EQ(okuma.cihazOzeti(zaman->simdi()).satisBugun.toplam, QStringLiteral("15.00"));
}

TEST_F(KasaTesti, HesapAlanlari) {
    const GunlukKasa k = okuma.gunlukKasa(zaman->simdi());
    // Accounts without any event are listed too, so three rows appear although nothing has been
    // written.
    ASSERT_EQ(k.hesaplar.size(), 3u);
    const KasaHesabi& kasa = k.hesaplar[0];
    EXPECT_EQ(kasa.ad, QStringLiteral("Kasa"));
    EXPECT_EQ(kasa.tur, QStringLiteral("cash"));
    EXPECT_EQ(kasa.sunucuBakiyesi, QStringLiteral("100.00"));
    EXPECT_EQ(kasa.bakiyeSaati, QString::fromLatin1(kBakiyeAni));
    // This account was added without naming a currency and counts as lira. An explicit TRY does as
    // well, while EUR does not.
    EXPECT_TRUE(kasa.tl());
    KasaHesabi doviz;
    doviz.paraBirimi = QStringLiteral("EUR");
    EXPECT_FALSE(doviz.tl());
    doviz.paraBirimi = QStringLiteral("TRY");
    EXPECT_TRUE(doviz.tl());
}

// --- vardiya kasası ------------------------------------------------------------------------

namespace {

// The shift starts at the same instant as the seeded balance. An event belongs to the shift
// through its user and its creation time, not through its business day or its processing time.
class VardiyaTesti : public KasaTesti {
  protected:
    const An baslangic = utc("2024-05-01T08:00:00.000Z");
    // The default creation time is one hour into the shift. Pass an earlier one to place the event
    // before the shift began.
    static OlayBilgisi kullanici(std::int64_t id, const char* olusma = "2024-05-01T09:00:00.000Z") {
        OlayBilgisi b;
        b.kullanici = id;
        b.olusma = QString::fromLatin1(olusma);
        return b;
    }
};

}  // namespace

// The only account left is a cash account in dollars, and the shift covers lira cash accounts
// only. The sale on it is therefore no movement, and the result still carries the start it was
// asked for.
TEST_F(VardiyaTesti, TlNakitHesabiYoksaBos) {
    sql(QStringLiteral("DELETE FROM hesap"));
    hesapEkle(1, QStringLiteral("Döviz kasası"), "cash", QStringLiteral("5"), std::nullopt, "USD");
    nakitSatis(1, "10", kullanici(7));
    const OturumKasasi o = okuma.oturumKasasi(7, baslangic);
    EXPECT_FALSE(o.hareketVar());
    EXPECT_EQ(o.baslangic, baslangic);
}

TEST_F(VardiyaTesti, KullanicininVardiyaHareketleri) {
    // No balance is given, so the expected amount of this account builds up from zero and the flag
    // for a server balance stays off.
    hesapEkle(4, QStringLiteral("Kasa 2"), "cash", std::nullopt, std::nullopt, "TRY");
    nakitSatis(1, "10", kullanici(7));
    olay(2, "expense.create", {{"amount", "3"}, {"account_id", 1}}, kullanici(7));
    nakitSatis(3, "50", kullanici(8));                              // başka kullanıcı
    nakitSatis(4, "20", kullanici(7, "2024-05-01T07:59:59.000Z"));  // vardiyadan önce
    olay(5, "income.create", {{"amount", "2"}, {"account_id", 4}}, kullanici(7));
    olay(6, "expense.create", {{"amount", "1"}, {"account_id", 2}}, kullanici(7));  // nakit değil

    const OturumKasasi o = okuma.oturumKasasi(7, baslangic);
    // Accounts 1 and 4 are listed. Account 2 had an expense by the same user in the shift, but it
    // is a POS account.
    ASSERT_EQ(o.hesaplar.size(), 2u);
    const DevirHesabi& kasa = o.hesaplar[0];
    EXPECT_EQ(kasa.hesapId, 1);
    EXPECT_EQ(kasa.ad, QStringLiteral("Kasa"));
    EXPECT_EQ(kasa.giris, QStringLiteral("10.00"));
    EXPECT_EQ(kasa.cikis, QStringLiteral("3.00"));
    // Beklenen: bütün kullanıcıların şimdiki günlük kasası (100 + 10 − 3 + 50 + 20).
    EXPECT_EQ(kasa.beklenen, QStringLiteral("177.00"));
    // The opening amount is worked back from the expected one: 177 − 10 + 3 = 170.00. What others
    // did, and what happened before the shift, thus ends up in the opening: 100 + 50 + 20.
    EXPECT_EQ(kasa.acilis, QStringLiteral("170.00"));
    EXPECT_TRUE(kasa.sunucuBakiyesiVar);
    const DevirHesabi& kasa2 = o.hesaplar[1];
    EXPECT_EQ(kasa2.hesapId, 4);
    EXPECT_EQ(kasa2.beklenen, QStringLiteral("2.00"));
    EXPECT_EQ(kasa2.acilis, QStringLiteral("0.00"));
    EXPECT_FALSE(kasa2.sunucuBakiyesiVar);
    EXPECT_TRUE(o.hareketVar());
}

TEST_F(VardiyaTesti, VardiyadaIptaller) {
    // Vardiyadan önceki nakit satış vardiyada iptal edildi: satış tutarı vardiyanın çıkışı.
    const QString once = nakitSatis(1, "40", kullanici(7, "2024-05-01T07:00:00.000Z"));
    iptal(2, once, kullanici(7));
    // Aynı hedefe ikinci iptal tutarı yeniden düşmez.
    iptal(3, once, kullanici(7));
    // Vardiyada yapılıp iptal edilen satış: hareket var, para yok.
    const QString ici = nakitSatis(4, "15", kullanici(7));
    iptal(5, ici, kullanici(7));

    const OturumKasasi o = okuma.oturumKasasi(7, baslangic);
    ASSERT_EQ(o.hesaplar.size(), 1u);
    EXPECT_EQ(o.hesaplar[0].giris, QStringLiteral("0.00"));
    // The sale and its cancellation cancel out in the daily cash, so 100.00 is expected. Within
    // the shift only the cancellation happened, so 40.00 went out and the opening is 100 + 40 =
    // 140.00. Counting the second cancellation would make it 80.00 out.
    EXPECT_EQ(o.hesaplar[0].cikis, QStringLiteral("40.00"));
    EXPECT_EQ(o.hesaplar[0].beklenen, QStringLiteral("100.00"));
    EXPECT_EQ(o.hesaplar[0].acilis, QStringLiteral("140.00"));

    sql(QStringLiteral("DELETE FROM giden WHERE client_uuid = ?"), {once});
    // Only the cancellations numbered 2 and 3 go; number 5 and the sale it targets stay. The
    // account must still be listed, with zero in and out, because something did happen on it
    // during the shift.
    sql(QStringLiteral("DELETE FROM giden WHERE tur = 'record.cancel' AND device_seq < 4"));
    const auto yalnizIci = okuma.oturumKasasi(7, baslangic);
    ASSERT_EQ(yalnizIci.hesaplar.size(), 1u);
    EXPECT_EQ(yalnizIci.hesaplar[0].giris, QStringLiteral("0.00"));
    EXPECT_EQ(yalnizIci.hesaplar[0].cikis, QStringLiteral("0.00"));
}

namespace {

// Each account is flattened to id:in/out/current, with a dash for an unknown current figure. Whole
// results can then be compared in one step, and a difference shows every account at once.
QString kasaMetni(const GunlukKasa& k) {
    QStringList s;
    for (const KasaHesabi& h : k.hesaplar) {
        s << QStringLiteral("%1:%2/%3/%4")
                 .arg(h.hesapId)
                 .arg(h.giris, h.cikis, h.guncel.value_or(QStringLiteral("-")));
    }
    return s.join(u' ');
}

// The order is sales, collections and expenses of the day, then income, expenses and dues of the
// month, and last the cash. A question mark follows a count that leaves out the server's part
// because the server gave only a total.
QString ozetMetni(const CihazOzeti& o) {
    QStringList s;
    for (const TurToplami* t :
         {&o.satisBugun, &o.tahsilatBugun, &o.giderBugun, &o.gelirAy, &o.giderAy, &o.aidatAy}) {
        s << QStringLiteral("%1/%2%3").arg(t->toplam).arg(t->adet).arg(t->adetYok ? "?" : "");
    }
    s << o.kasa.value_or(QStringLiteral("-"));
    return s.join(u' ');
}

// The fields run opening, in, out, expected, so each entry can be checked by hand: opening plus in
// minus out gives the last one.
QString devirMetni(const OturumKasasi& o) {
    QStringList s;
    for (const DevirHesabi& h : o.hesaplar) {
        s << QStringLiteral("%1:%2/%3/%4/%5")
                 .arg(h.hesapId)
                 .arg(h.acilis, h.giris, h.cikis, h.beklenen);
    }
    return s.join(u' ');
}

}  // namespace

// Kasa ve özet sorguları olay yazılırken çözülmüş sütunları okur; zarfı çözülmemiş (eski
// uygulamanın yazdığı) ya da çözülemeyen satırlar zarfıyla okunur. İki yol aynı sonucu verir.
TEST_F(VardiyaTesti, OzetSutunlariZarflaAyniSonucuVerir) {
    hesapEkle(4, QStringLiteral("Kasa 2"), "cash", QStringLiteral("5.00"), kBakiyeAni, "TRY");
    metaJson("pos_registers", SiraliJson::parse(R"([{"id": 4, "cash_account_id": 1,
        "card_account_id": 2, "transfer_account_id": 4}])"));
    metaJson("summary", {{"at", kBakiyeAni},
                         {"date", "2024-05-01"},
                         {"sales_today", {{"count", 2}, {"total", "30.00"}}},
                         {"expenses_month", {{"total", "7.50"}}}});
    const QString satis = olay(1, "sale.create", SiraliJson::parse(R"({"register_id": 4,
        "payments": [{"method": "cash", "amount": "30.005"},
                     {"method": "card", "amount": 20.5, "account_id": 2},
                     {"method": "credit", "amount": "50.00", "account_id": 1},
                     "nesne değil",
                     {"method": "transfer", "amount": "5"},
                     {"method": "cheque", "amount": "1"}]})"),
                               kullanici(7));
    yanit(satis, "kabul", QString::fromLatin1(kSonra));
    const QString bozukOdeme = olay(2, "sale.create", SiraliJson::parse(R"({"register_id": 4,
        "payments": [{"method": "card", "amount": "4"}, {"method": "cash", "amount": "yok"},
                     {"method": "cash", "amount": "9", "account_id": 1}]})"),
                                    kullanici(7));
    // This sale has neither a register nor an account on its payment, so its 3 raises the day's
    // sales but reaches no cash account.
    olay(3, "sale.create",
         SiraliJson::parse(R"({"payments": [{"method": "cash", "amount": "3"}]})"), kullanici(8));
    // Together with the 30.005 of the first sale this makes exactly 42.350, hence 42.35 for
    // account 1. Rounding the two amounts up separately would give 42.36.
    olay(4, "payment.create", {{"type", "collection"}, {"amount", "12.345"}, {"account_id", 1}},
         kullanici(7));
    olay(5, "payment.create", {{"type", "payment"}, {"amount", "2"}, {"account_id", 4}},
         kullanici(7));
    const QString gider =
        olay(6, "expense.create", {{"amount", "7.5"}, {"account_id", 1}}, kullanici(7));
    yanit(gider, "kabul", QString::fromLatin1(kOnce));
    // A fractional account id is cut to its whole part, so this income lands on account 4. With
    // the 5 by transfer and the 6 of dues it makes the 12.00 in.
    olay(7, "income.create", {{"amount", "1"}, {"account_id", 4.9}}, kullanici(7));
    olay(8, "aidat.collect", {{"amount", "6"}, {"account_id", 4}}, kullanici(7));
    olay(9, "shift.handover", {{"counted", "11"}, {"account_id", 1}}, kullanici(7));
    // Ödemesiz satışın kasası metin: ödeme olmadığından okunmaz, ama özet çıkarılamaz.
    olay(10, "sale.create", {{"register_id", "4"}}, kullanici(8));
    OlayBilgisi yarin = kullanici(7);
    yarin.isGunu = QStringLiteral("2024-05-02");
    olay(11, "income.create", {{"amount", "100"}, {"account_id", 1}}, yarin);
    iptal(12, bozukOdeme, kullanici(7));
    OlayBilgisi satisIptali = kullanici(7);
    // The target stands only under sale_client_uuid while the general field is explicitly null.
    // Since this cancellation is then rejected, the first sale keeps its money.
    satisIptali.refs = {{"target_client_uuid", nullptr}, {"sale_client_uuid", utf8(satis)}};
    const QString iptal2 = olay(13, "sale.cancel", {{"reason", "x"}}, satisIptali);
    yanit(iptal2, "ret", QString::fromLatin1(kSonra));
    // A payload that is not an object and, below it, a cancellation without a target change no
    // figure. Both still count as summarised, which is why 14 of the 15 events carry the flag.
    olay(14, "payment.create", "yük nesne değil", kullanici(7));
    olay(15, "record.cancel", {{"reason", "hedefsiz"}}, kullanici(7));

    // The second reading asks for 2 May, when the income dated to that day enters the cash. The
    // last one lists the cancelled ids, so a target resolved differently shows up even where no
    // amount changes.
    auto hepsi = [&] {
        return QStringList{kasaMetni(okuma.gunlukKasa(zaman->simdi())),
                           kasaMetni(okuma.gunlukKasa(utc("2024-05-02T09:00:00.000Z"))),
                           ozetMetni(okuma.cihazOzeti(zaman->simdi())),
                           devirMetni(okuma.oturumKasasi(7, baslangic)),
                           QStringList(okuma.iptalHedefleri().values()).join(u',')};
    };
    // Olay 10 dışında hepsi özetlenmiştir.
    EXPECT_EQ(db().ilkSatir(QStringLiteral("SELECT count(*) AS n FROM giden WHERE ozet = 1"))
                  ->tamsayi(u"n"),
              14);
    // Kendi başına da doğru: satışın nakit kısmı kasanın nakit hesabına, kartı kendi hesabına,
    // havalesi kasanın havale hesabına; okunamayan tutar satışın kalanını düşürür.
    const QStringList ozetten = hepsi();
    // Bakiyeden önce işlenmiş gider sayılmaz; iptal edilen satış hiçbir yere girmez.
    EXPECT_EQ(ozetten[0],
              "1:42.35/0.00/142.35 2:20.50/0.00/20.50 3:0.00/0.00/- "
              "4:12.00/2.00/15.00");
    // Sales are the server's 30.00 plus 106.505, 3 and 0, which gives 139.505 and rounds to
    // 139.51; the count is 2 + 3. The expense was processed before the server's summary, so the
    // month shows only the server's 7.50 without a count. The day has no server entry for
    // expenses, so there it counts locally. Cash is 142.35 + 15.00.
    EXPECT_EQ(ozetten[2], "139.51/5 12.35/1 7.50/1 101.00/2 7.50/0? 6.00/1 157.35");
    // Vardiya: ertesi güne tarihli ama vardiyada yazılmış gelir de vardiyanın girişidir.
    EXPECT_EQ(ozetten[3], "1:7.50/142.35/7.50/142.35 4:5.00/12.00/2.00/15.00");

    sql(QStringLiteral("UPDATE giden SET ozet = NULL"));
    EXPECT_EQ(hepsi(), ozetten);
    // The columns now hold wrong values on purpose. With the flag at 0 the day, the amount and the
    // target must all come from the envelope, and a single read from a column would change the
    // result.
    sql(QStringLiteral("UPDATE giden SET ozet = 0, is_gunu = 'x', tutar = '999', hedef = 'y'"));
    EXPECT_EQ(hepsi(), ozetten);
}
