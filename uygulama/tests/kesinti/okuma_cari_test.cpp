// Cari arama, hesaplar, kategoriler, etkin kasa ve kayıtlar listesi (iptal kuralıyla).
#include "okuma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Comparing only the names checks membership and order in one step.
QStringList cariAdlari(const std::vector<CariOzeti>& cariler) {
    QStringList a;
    for (const auto& c : cariler) a << c.ad;
    return a;
}

class CariTesti : public OkumaTesti {
  protected:
    // Queues a contact created on the device and returns its event uuid, which tests put after
    // "cu:" to look the contact up. Phone and tax number are left out of the payload when not
    // given, not written as null.
    QString hizliCari(int no, const char* ad, const char* vkn = nullptr,
                      const char* telefon = nullptr) {
        SiraliJson yuk = {{"name", ad}};
        if (telefon) yuk["phone"] = telefon;
        if (vkn) yuk["tax_number"] = vkn;
        return olay(no, "contact.create", yuk);
    }
};

}  // namespace

// With a limit of 4, the two pending contacts come first, newest on top, and leave two places for
// the table. Ahmet and Zeki fill them, so Işıl drops off the end.
TEST_F(CariTesti, BosAramaBekleyenlerYeniOnceSonraTablo) {
    cariEkle(1, QStringLiteral("Zeki"));
    cariEkle(2, QStringLiteral("Ahmet"));
    cariEkle(3, QStringLiteral("Işıl"));
    hizliCari(1, "Eski Hızlı");
    hizliCari(2, "Yeni Hızlı");
    // Veritabanının düz metin sırası: "ı" (U+0131) "z"den sonra gelir.
    EXPECT_EQ(cariAdlari(okuma.cariAra(QString(), 4)),
              (QStringList{QStringLiteral("Yeni Hızlı"), QStringLiteral("Eski Hızlı"),
                           QStringLiteral("Ahmet"), QStringLiteral("Zeki")}));
}

// The limit does not cut pending contacts: with a limit of 3, all five come back. Since they
// already fill it, the matching table row "Ali Tablo" is not added.
TEST_F(CariTesti, BekleyenlerSiniriAsarsaTabloOkunmaz) {
    cariEkle(1, QStringLiteral("Ali Tablo"));
    for (int i = 1; i <= 5; ++i) hizliCari(i, "Ali Hızlı");
    const auto sonuc = okuma.cariAra(QStringLiteral("ali"), 3);
    EXPECT_EQ(sonuc.size(), 5u);
    for (const auto& c : sonuc) EXPECT_TRUE(c.bekliyor);
}

TEST_F(CariTesti, AramaAlanlariVeSira) {
    cariEkle(1, QStringLiteral("Bakkal Mehmet"), QStringLiteral("1234567890"),
             QStringLiteral("05321112233"), QStringLiteral(R"({"price_list_id": 4.0})"));
    // The name contains the other contact's tax number and sorts before "Bakkal". Only the rule
    // that an exact tax number match goes first can put Bakkal Mehmet on top.
    cariEkle(2, QStringLiteral("Ayşe 1234567890"));
    // The percent sign has to be matched as a plain character. Were it taken as an SQL wildcard,
    // the search for "%" would return the other rows too.
    cariEkle(3, QStringLiteral("%indirim"));
    // This contact exists only in the queue, so the last searches show that name, tax number and
    // phone are also matched there. "ismail" must find "İsmail", which a plain comparison without
    // Turkish letter folding would miss.
    hizliCari(1, "İsmail", "11111111111", "0555 000");
    const struct {
        const char* metin;
        QStringList beklenen;
    } durumlar[] = {
        // Vergi numarası tam eşleşmesi tablo satırlarının başına.
        {"1234567890", {QStringLiteral("Bakkal Mehmet"), QStringLiteral("Ayşe 1234567890")}},
        {"0532", {QStringLiteral("Bakkal Mehmet")}},
        {"BAKKAL", {QStringLiteral("Bakkal Mehmet")}},
        {"%", {QStringLiteral("%indirim")}},
        {"ismail", {QStringLiteral("İsmail")}},
        {"1111", {QStringLiteral("İsmail")}},
        {"0555", {QStringLiteral("İsmail")}},
        {"yok", {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.metin);
        EXPECT_EQ(cariAdlari(okuma.cariAra(QString::fromUtf8(d.metin), 8)), d.beklenen);
    }
    const CariOzeti c = okuma.cariAra(QStringLiteral("bakkal"), 8).at(0);
    EXPECT_EQ(c.id, 1);
    EXPECT_EQ(c.telefon, QStringLiteral("05321112233"));
    // The stored value is 4.0, so a whole number written as a decimal must still be read as an id.
    EXPECT_EQ(c.fiyatListesiId, 4);
    EXPECT_FALSE(c.bekliyor);
    EXPECT_EQ(c.clientUuid, std::nullopt);
}

// A quick contact is offered only while its event waits. Once the service has answered, with
// either result, it leaves the search results and its "cu:" key finds nothing.
TEST_F(CariTesti, GonderilmisHizliCariBekleyenlerdeGorunmez) {
    const QString bekleyen = hizliCari(1, "Bekleyen Cari", nullptr, "0500");
    const QString reddedilen = hizliCari(2, "Reddedilen Cari");
    const QString kabul = hizliCari(3, "Kabul Cari");
    yanit(reddedilen, "ret");
    yanit(kabul, "kabul");
    EXPECT_EQ(cariAdlari(okuma.cariAra(QStringLiteral("cari"), 8)),
              QStringList{QStringLiteral("Bekleyen Cari")});
    const auto c = okuma.cari(QStringLiteral("cu:") + bekleyen);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->clientUuid, bekleyen);
    EXPECT_EQ(c->telefon, QStringLiteral("0500"));
    EXPECT_TRUE(c->bekliyor);
    // The service has not given this contact an id yet, so clientUuid is the only identity it has.
    EXPECT_EQ(c->id, std::nullopt);
    EXPECT_FALSE(okuma.cari(QStringLiteral("cu:") + reddedilen).has_value());
    EXPECT_FALSE(okuma.cari(QStringLiteral("cu:") + kabul).has_value());
}

// Only "c:" followed by a number that exists in the table finds a contact here. Text after the
// prefix, an absent id, another prefix or a bare number gives an empty result, not an error.
TEST_F(CariTesti, CariAnahtarlari) {
    cariEkle(5, QStringLiteral("Beş"));
    sql(QStringLiteral(
        "UPDATE cari SET bakiye = '12.50', bakiye_saati = '2024-05-01T08:00:00.000Z'"));
    const struct {
        const char* anahtar;
        std::optional<std::int64_t> id;
    } durumlar[] = {{"c:5", 5}, {"c:abc", {}}, {"c:", {}}, {"c:99", {}}, {"x:5", {}}, {"5", {}}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.anahtar);
        const auto c = okuma.cari(QString::fromLatin1(d.anahtar));
        // A contact that is not found compares as an empty id, so one column of the table covers
        // both outcomes.
        EXPECT_EQ(c ? c->id : std::nullopt, d.id);
    }
    const auto c = *okuma.cari(QStringLiteral("c:5"));
    EXPECT_EQ(c.bakiye, QStringLiteral("12.50"));
    EXPECT_EQ(c.bakiyeSaati, QStringLiteral("2024-05-01T08:00:00.000Z"));
}

TEST_F(CariTesti, HesaplarVeKategoriler) {
    // Banka is written first and also sorts first by name, so finding Kasa at index 0 shows that
    // accounts are ordered by id.
    hesapEkle(2, QStringLiteral("Banka"), "bank", QStringLiteral("500"), std::nullopt, "TRY");
    hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("100.00"),
              QStringLiteral("2024-05-01T06:00:00.000Z"));
    // An account with no name and unreadable JSON must still be listed, with an empty name and no
    // type, so that one bad row does not hide the others.
    sql(QStringLiteral("INSERT INTO hesap(id, ad, veri) VALUES (3, NULL, 'bozuk')"));
    const auto h = okuma.hesaplar();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].id, 1);
    EXPECT_EQ(h[0].tur, QStringLiteral("cash"));
    EXPECT_EQ(h[0].paraBirimi, std::nullopt);
    EXPECT_EQ(h[0].bakiyeSaati, QStringLiteral("2024-05-01T06:00:00.000Z"));
    EXPECT_EQ(h[1].paraBirimi, QStringLiteral("TRY"));
    EXPECT_EQ(h[2].ad, QString());
    EXPECT_EQ(h[2].tur, std::nullopt);

    // The three rows cover a parent read from the JSON, unreadable JSON and NULL. The last two
    // must give a category without a parent, not a failed read.
    sql(QStringLiteral(
        "INSERT INTO kategori(id, ad, veri) VALUES (1, 'Yakıt', '{\"parent_id\": 3}'), "
        "(2, 'Akaryakıt', 'bozuk'), (3, 'Araç', NULL)"));
    // Income categories keep the parent in a column of their own, ust_id, where expense categories
    // keep it in JSON.
    sql(
        QStringLiteral("INSERT INTO gelir_kategori(id, ad, ust_id) VALUES (1, 'Maaş', NULL), "
                       "(2, 'Kira', 1)"));
    const auto k = okuma.kategoriler();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].ad, QStringLiteral("Akaryakıt"));  // düz metin sırası
    EXPECT_EQ(k[2].ad, QStringLiteral("Yakıt"));
    EXPECT_EQ(k[2].ustId, 3);
    EXPECT_EQ(k[1].ustId, std::nullopt);
    const auto g = okuma.gelirKategorileri();
    ASSERT_EQ(g.size(), 2u);
    // Kira has the higher id but comes first, so these are sorted by name as well.
    EXPECT_EQ(g[0].ad, QStringLiteral("Kira"));
    EXPECT_EQ(g[0].ustId, 1);
}

TEST_F(CariTesti, EtkinKasa) {
    // Besides two valid registers the list holds an entry with a text id and a bare number. Both
    // must be skipped, leaving exactly two to choose from.
    const char* ikiKasa = R"([{"id": 1, "price_list_id": 3}, {"id": 2}, {"id": "x"}, 5])";
    // A register is active only when the point of sale is explicitly enabled. A single register
    // wins whatever is selected, so 7 is returned although "3" is stored. With two or more, the
    // selection must name one of the listed ids; otherwise no register is active, and none is
    // picked by default.
    const struct {
        const char* ad;
        const char* pos;
        const char* kasalar;
        const char* secili;
        std::optional<std::int64_t> beklenen;
    } durumlar[] = {
        {"satış noktası kapalı", R"({"enabled": false})", R"([{"id": 1}])", nullptr, {}},
        {"enabled yok", "{}", R"([{"id": 1}])", nullptr, {}},
        {"pos yok", nullptr, R"([{"id": 1}])", nullptr, {}},
        {"tek kasa, seçim ne olursa olsun", R"({"enabled": true})", R"([{"id": 7}])", "3", 7},
        {"iki kasa seçimsiz", R"({"enabled": true})", ikiKasa, nullptr, {}},
        {"iki kasa, seçili olan", R"({"enabled": true})", ikiKasa, "2", 2},
        {"iki kasa, seçili kasa artık yok", R"({"enabled": true})", ikiKasa, "9", {}},
        {"iki kasa, okunamayan seçim", R"({"enabled": true})", ikiKasa, "iki", {}},
        {"kasa listesi bozuk", R"({"enabled": true})", "[", nullptr, {}},
        {"kasa listesi liste değil", R"({"enabled": true})", R"({"id": 1})", nullptr, {}},
        {"kasa listesi yok", R"({"enabled": true})", nullptr, nullptr, {}},
    };
    // A null pointer becomes an empty optional, which stands for a setting that is not stored.
    auto metin = [](const char* m) {
        return m ? std::optional<QString>(QString::fromUtf8(m)) : std::nullopt;
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // All three settings are written each round, including the absent ones, so nothing carries
        // over from the row before.
        meta("pos", metin(d.pos));
        meta("pos_registers", metin(d.kasalar));
        meta("secili_kasa", metin(d.secili));
        const auto k = okuma.etkinKasa();
        EXPECT_EQ(k ? std::optional<std::int64_t>(k->id) : std::nullopt, d.beklenen);
    }
    // The pos setting is not written again: it stays enabled from the last row of the loop, and
    // the checks below depend on that.
    meta("secili_kasa", QStringLiteral("1"));
    meta("pos_registers", QString::fromUtf8(ikiKasa));
    EXPECT_EQ(okuma.etkinKasa()->fiyatListesiId, 3);

    // Taşan ya da bozuk kimlikli girdi okumayı düşürmez, ayarlar ekranındaki gibi atlanır: tek
    // geçerli kasa kalır; okunamayan fiyat listesi yok sayılır.
    meta("secili_kasa", QStringLiteral("-1"));
    // The first id is 2^64 - 1, too large for a signed 64-bit integer, and the second is text.
    // Only 7 is left, so the single-register rule applies and the selection of -1 does not matter.
    meta(
        "pos_registers",
        QStringLiteral(R"([{"id":18446744073709551615},{"id":"2"},{"id":7,"price_list_id":"x"}])"));
    const auto tek = okuma.etkinKasa();
    ASSERT_TRUE(tek);
    EXPECT_EQ(tek->id, 7);
    EXPECT_EQ(tek->fiyatListesiId, std::nullopt);
}

// --- kayıtlar --------------------------------------------------------------------------------

namespace {

class KayitTesti : public OkumaTesti {
  protected:
    // A sale paid in two parts, 10.00 in cash and 5 on credit, which adds up to 15.00. The inner
    // lists become JSON objects and the list around them an array, because its elements are not
    // key and value pairs.
    QString satis(int no, const OlayBilgisi& b = {}) {
        return olay(no, "sale.create",
                    {{"payments",
                      {{{"method", "cash"}, {"amount", "10.00"}},
                       {{"method", "credit"}, {"amount", "5"}}}}},
                    b);
    }
    // Reads the flag from the list of one state. An empty result means the record is not in that
    // list, so a test expecting false fails as well when the record is missing.
    std::optional<bool> iptalEdilebilir(const QString& uuid, KayitDurumu durum) {
        for (const auto& k : okuma.kayitlar(durum)) {
            if (k.clientUuid == uuid) return k.iptalEdilebilir;
        }
        return std::nullopt;
    }
};

}  // namespace

// An accepted record can be cancelled by yonetici and muhasebe on a later day too, by personel
// only on the local day it was processed. Istanbul is three hours ahead of UTC: 21:30Z on 30 April
// is 00:30 on 1 May and counts as today, while 21:30Z on 1 May is already 2 May. Without a
// processing time the day cannot be matched, so personel is refused.
TEST_F(KayitTesti, KabulEdilmisKaydinIptaliRoleVeGuneBagli) {
    const struct {
        const char* islenme;  // 2024-05-01 İstanbul'da bugün
        const char* rol;
        bool beklenen;
    } durumlar[] = {
        {"2024-04-30T10:00:00.000Z", "personel", false},
        {"2024-04-30T10:00:00.000Z", "yonetici", true},
        {"2024-04-30T10:00:00.000Z", "muhasebe", true},
        {"2024-05-01T08:00:00.000Z", "personel", true},
        {"2024-05-01T08:00:00.000Z", "yonetici", true},
        {"2024-04-30T21:30:00.000Z", "personel", true},   // yerel saatle 1 Mayıs 00:30
        {"2024-05-01T21:30:00.000Z", "personel", false},  // yerel saatle 2 Mayıs
        {nullptr, "personel", false},                     // işlenme anı yok
        {nullptr, nullptr, false},
    };
    int no = 0;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.islenme ? d.islenme : "-") + " " + (d.rol ? d.rol : "-"));
        // A row without a role stores an empty object, so the setting exists but says nothing
        // about the role.
        metaJson("permissions", d.rol ? SiraliJson{{"role", d.rol}} : SiraliJson::object());
        const QString uuid = satis(++no);
        yanit(uuid, "kabul", d.islenme ? std::optional<QString>(d.islenme) : std::nullopt);
        EXPECT_EQ(iptalEdilebilir(uuid, KayitDurumu::kabul), d.beklenen);
        // The list and the single lookup must give the same answer for the same record.
        EXPECT_EQ(okuma.iptalEdilebilir(uuid), d.beklenen);
    }
}

// No permissions are stored in this test, so for a pending record on a device that is not shared
// the kind decides. Contacts, shift handovers and cancellations themselves cannot be cancelled,
// and neither can a rejected sale.
TEST_F(KayitTesti, IptalEdilebilirTurlerVeDurumlar) {
    const struct {
        const char* tur;
        const char* durum;  // nullptr: bekliyor
        bool beklenen;
    } durumlar[] = {
        {"sale.create", nullptr, true},     {"payment.create", nullptr, true},
        {"expense.create", nullptr, true},  {"aidat.collect", nullptr, true},
        {"income.create", nullptr, true},   {"shift.handover", nullptr, false},
        {"contact.create", nullptr, false}, {"record.cancel", nullptr, false},
        {"sale.create", "ret", false},
    };
    int no = 0;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.tur) + (d.durum ? d.durum : ""));
        const QString uuid = olay(++no, d.tur, {{"amount", "1"}});
        if (d.durum) yanit(uuid, d.durum);
        const auto durum = d.durum ? KayitDurumu::ret : KayitDurumu::bekliyor;
        EXPECT_EQ(iptalEdilebilir(uuid, durum), d.beklenen);
        EXPECT_EQ(okuma.iptalEdilebilir(uuid), d.beklenen);
    }
    // An unknown uuid is answered with false, not with an error.
    EXPECT_FALSE(okuma.iptalEdilebilir(olayUuid(999)));
}

// A waiting cancellation locks its target, so the same record cannot be cancelled twice. When the
// service rejects the cancellation the target leaves iptalHedefleri and can be cancelled again.
TEST_F(KayitTesti, BekleyenIptalKaydiKilitlerReddedilinceAcilir) {
    const QString s = satis(1);
    const QString i = iptal(2, s);
    EXPECT_EQ(iptalEdilebilir(s, KayitDurumu::bekliyor), false);
    EXPECT_TRUE(okuma.iptalHedefleri().contains(s));
    yanit(i, "ret");
    EXPECT_EQ(iptalEdilebilir(s, KayitDurumu::bekliyor), true);
    EXPECT_FALSE(okuma.iptalHedefleri().contains(s));
    // Eski biçimdeki satış iptali de hedef sayılır.
    OlayBilgisi b;
    // In this form the target is named by sale_client_uuid, not by the target_client_uuid that
    // iptal() writes.
    b.refs = {{"sale_client_uuid", utf8(s)}};
    olay(3, "sale.cancel", SiraliJson::object(), b);
    EXPECT_EQ(iptalEdilebilir(s, KayitDurumu::bekliyor), false);
}

TEST_F(KayitTesti, PaylasimliCihazdaKullaniciVeRol) {
    // Oturumdaki kullanıcının profili bağlı (izinler profildedir).
    vt->profilBagla(klasor.filePath(QStringLiteral("lorbek-7-p7.db")),
                    QStringLiteral("profil-anahtari"), QStringLiteral("7"));
    vt->paylasimliyaDonustur();
    OlayBilgisi a;
    a.kullanici = 7;
    OlayBilgisi b;
    b.kullanici = 8;
    // Giving a user sends the event through the signed path, which ties each sale to its own user.
    const QString kendi = satis(1, a);
    const QString baskasinin = satis(2, b);
    // Without an open session nothing can be cancelled, whatever the role. With user 7 signed in,
    // personel reaches only the sale of user 7, while muhasebe and yonetici also reach the sale of
    // user 8.
    const struct {
        std::optional<std::int64_t> oturum;
        const char* rol;
        bool kendisi;
        bool baskasi;
    } durumlar[] = {
        {std::nullopt, "yonetici", false, false},
        {7, "personel", true, false},
        {7, "muhasebe", true, true},
        {7, "yonetici", true, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.rol) + (d.oturum ? " oturum" : " oturumsuz"));
        // The read model asks for the user through a callback on this field, so assigning it is
        // enough and okuma need not be rebuilt.
        oturumdaki = d.oturum;
        metaJson("permissions", {{"role", d.rol}});
        EXPECT_EQ(iptalEdilebilir(kendi, KayitDurumu::bekliyor), d.kendisi);
        EXPECT_EQ(iptalEdilebilir(baskasinin, KayitDurumu::bekliyor), d.baskasi);
    }
}

TEST_F(KayitTesti, KayitAlanlari) {
    cariEkle(3, QStringLiteral("Mehmet"));
    const QString hizli = olay(1, "contact.create", {{"name", "Hızlı Cari"}});
    OlayBilgisi b;
    b.geciciNumara = QStringLiteral("K-AB12-000001");
    // The sale points to a contact and an attachment by uuid only. The name must be found through
    // the queued contact event and the rejection message through the ek row with the same uuid.
    b.refs = {{"contact_client_uuid", utf8(hizli)}, {"attachment_client_uuid", utf8(olayUuid(50))}};
    const QString s = satis(2, b);
    sql(QStringLiteral(
            "INSERT INTO ek(client_uuid, yol, ret) VALUES (?, 'a.enc', 'Dosya çok büyük.')"),
        {olayUuid(50)});
    const QString tahsilat =
        olay(3, "payment.create", {{"type", "collection"}, {"amount", "7.5"}, {"contact_id", 3}});
    OlayBilgisi zamansiz;
    // With no time of occurrence in the envelope, the record is expected to show the current time.
    zamansiz.olusma.reset();
    const QString devir = olay(4, "shift.handover", {{"counted", "3"}}, zamansiz);
    // The payment moves to the accepted list, so three of the four events stay pending.
    yanit(tahsilat, "kabul", QStringLiteral("2024-05-01T08:00:00.000Z"), "T-42");

    const auto bekleyen = okuma.kayitlar(KayitDurumu::bekliyor);
    ASSERT_EQ(bekleyen.size(), 3u);
    EXPECT_EQ(bekleyen[0].clientUuid, devir);  // yeniden eskiye
    EXPECT_EQ(bekleyen[0].zaman, zaman->simdi());
    // A shift handover takes its amount from "counted", and the 3 is shown with two decimals.
    EXPECT_EQ(bekleyen[0].tutar, QStringLiteral("3.00"));
    EXPECT_EQ(bekleyen[0].turAdi(), QStringLiteral("Kasa devri"));
    const KayitOzeti& satisKaydi = bekleyen[1];
    EXPECT_EQ(satisKaydi.geciciNumara, QStringLiteral("K-AB12-000001"));
    EXPECT_EQ(satisKaydi.tutar, QStringLiteral("15.00"));  // veresiye kısmı dahil
    EXPECT_EQ(satisKaydi.zaman, utc("2024-05-01T09:00:00.000Z"));
    EXPECT_EQ(satisKaydi.karsiTaraf, QStringLiteral("Hızlı Cari"));
    EXPECT_EQ(satisKaydi.ekRedMesaji, QStringLiteral("Dosya çok büyük."));
    EXPECT_EQ(satisKaydi.turAdi(), QStringLiteral("Satış"));
    // A new contact event shows its own name as the other party and has no amount.
    EXPECT_EQ(bekleyen[2].karsiTaraf, QStringLiteral("Hızlı Cari"));
    EXPECT_EQ(bekleyen[2].tutar, std::nullopt);

    const auto kabul = okuma.kayitlar(KayitDurumu::kabul);
    ASSERT_EQ(kabul.size(), 1u);
    EXPECT_EQ(kabul[0].kesinNumara, QStringLiteral("T-42"));
    // This name comes from the cari table through contact_id, not from the queue.
    EXPECT_EQ(kabul[0].karsiTaraf, QStringLiteral("Mehmet"));
    EXPECT_EQ(kabul[0].tutar, QStringLiteral("7.50"));
    EXPECT_EQ(kabul[0].turAdi(), QStringLiteral("Tahsilat / ödeme"));

    yanit(s, "ret", std::nullopt, {}, "stock", "Stok yetersiz.");
    const auto ret = okuma.kayitlar(KayitDurumu::ret);
    ASSERT_EQ(ret.size(), 1u);
    EXPECT_EQ(ret[0].redKodu, QStringLiteral("stock"));
    EXPECT_EQ(ret[0].redMesaji, QStringLiteral("Stok yetersiz."));
    // A rejected record had no effect at the service, so there is nothing left to cancel.
    EXPECT_FALSE(ret[0].iptalEdilebilir);
}

TEST_F(KayitTesti, BozukZarfBosSayilir) {
    // Depo zarfı olduğu gibi yazar; okuma modeli bozuk zarfla satırı yine listeler.
    olay(1, "sale.create", SiraliJson::object());
    // Only the envelope is damaged. The kind is still known, so it cannot come from the envelope.
    // The amount is empty, not the 0.00 that a readable sale without payments would give, and the
    // time falls back to now.
    sql(QStringLiteral("UPDATE giden SET zarf = '{bozuk'"));
    const auto k = okuma.kayitlar(KayitDurumu::bekliyor);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].tur, QStringLiteral("sale.create"));
    EXPECT_EQ(k[0].tutar, std::nullopt);
    EXPECT_EQ(k[0].geciciNumara, std::nullopt);
    EXPECT_EQ(k[0].zaman, zaman->simdi());
}

// The list stops at the 200 newest records, so of 250 events numbers 250 down to 51 remain. All of
// them share the same time of occurrence, so the order cannot come from that time.
TEST_F(KayitTesti, EnYeni200Kayit) {
    for (int i = 1; i <= 250; ++i) olay(i, "expense.create", {{"amount", "1"}});
    const auto k = okuma.kayitlar(KayitDurumu::bekliyor);
    ASSERT_EQ(k.size(), 200u);
    EXPECT_EQ(k.front().clientUuid, olayUuid(250));
    EXPECT_EQ(k.back().clientUuid, olayUuid(51));
}

// A kind without a name of its own is shown as it stands, so a new kind still gets a readable
// label.
TEST(KayitOzeti, TurAdlari) {
    const struct {
        const char* tur;
        const char* ad;
    } durumlar[] = {{"sale.create", "Satış"},
                    {"sale.cancel", "Satış iptali"},
                    {"payment.create", "Tahsilat / ödeme"},
                    {"expense.create", "Gider"},
                    {"contact.create", "Yeni cari"},
                    {"record.cancel", "İptal"},
                    {"aidat.collect", "Aidat tahsilatı"},
                    {"income.create", "Gelir"},
                    {"shift.handover", "Kasa devri"},
                    {"yeni.tur", "yeni.tur"}};
    for (const auto& d : durumlar) {
        KayitOzeti k;
        k.tur = QString::fromLatin1(d.tur);
        EXPECT_EQ(k.turAdi(), QString::fromUtf8(d.ad));
    }
}

// A sale adds up its payments: 10.005 + 5 = 15.005, given as 15.01, with the entry that is not an
// object skipped. No payments means 0.00, but one unreadable amount leaves the whole total empty.
// Other kinds with an amount are empty when it is missing or unreadable, and a handover reads
// "counted" even if "amount" is there too.
TEST(OlayTutari, TureGore) {
    const struct {
        const char* tur;
        const char* yuk;
        std::optional<QString> beklenen;
    } durumlar[] = {
        {"sale.create",
         R"({"payments": [{"method": "cash", "amount": "10.005"}, {"method": "credit", "amount": 5}, 3]})",
         QStringLiteral("15.01")},
        {"sale.create", "{}", QStringLiteral("0.00")},
        {"sale.create", R"({"payments": [{"amount": "x"}]})", std::nullopt},
        {"payment.create", R"({"amount": "7"})", QStringLiteral("7.00")},
        {"expense.create", R"({"amount": 1.5})", QStringLiteral("1.50")},
        {"aidat.collect", R"({"amount": "100"})", QStringLiteral("100.00")},
        {"income.create", R"({"amount": "abc"})", std::nullopt},
        {"income.create", "{}", std::nullopt},
        {"shift.handover", R"({"counted": "-2.5", "amount": "9"})", QStringLiteral("-2.50")},
        {"contact.create", R"({"amount": "1"})", std::nullopt},
        {"record.cancel", R"({"amount": "1"})", std::nullopt},
        {"payment.create", "[]", std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.yuk);
        // The calculation needs only the kind and the payload, so it is called without a database
        // or a read model.
        EXPECT_EQ(KesintiOkuma::tutar(QString::fromLatin1(d.tur), Json::parse(d.yuk)), d.beklenen);
    }
}
