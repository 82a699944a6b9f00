// Satış kaydı: denetimlerin sırası ve iletileri, kasa noktası, veresiye ve fatura kuralları,
// ödemelerin hesabı; yük, başvurular ve fiş verisi anahtar sırasıyla; hizmete gidişi.
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The defaults give one line of 10.00 at 20 percent VAT, which matches the default payment of the
// sale below. The discount and the other taxes keep their initial values unless a test sets them.
SepetSatiri sepetSatiri(const QString& miktar = QStringLiteral("1"),
                        const QString& fiyat = QStringLiteral("10.00"),
                        const QString& kdv = QStringLiteral("0.20")) {
    SepetSatiri s;
    s.quantity = miktar;
    s.unitGross = fiyat;
    s.vatRate = kdv;
    return s;
}

// The item identifier is what makes this a line with a product card. The description stays unset
// because such a line does not need one.
SatisSatirBilgisi urun(std::int64_t id = 11) {
    SatisSatirBilgisi b;
    b.urunId = id;
    b.birim = QStringLiteral("Adet");
    return b;
}

// Leaving the item identifier unset makes the line cardless, which brings in the stricter rule:
// description, VAT rate and price are all required.
SatisSatirBilgisi kartsiz(const QString& aciklama = QStringLiteral("Poşet")) {
    SatisSatirBilgisi b;
    b.aciklama = aciklama;
    return b;
}

girdiler::Odeme satisOdemesi(const QString& tutar, OdemeYontemi y = OdemeYontemi::cash) {
    girdiler::Odeme o;
    o.yontem = y;
    o.tutar = tutar;
    return o;
}

// 1 × 10.00, KDV %20, nakit.
SatisGirdisi satis() {
    // This sale is valid as it stands: 1 × 10.00 is covered by a cash payment of 10.00. A test can
    // therefore spoil one field and be sure which rule answers. Whoever changes the quantity or
    // the price must adjust the payment too, unless the rule under test answers before the payment
    // sum is compared.
    SatisGirdisi g;
    g.satirlar = {sepetSatiri()};
    g.satirBilgileri = {urun()};
    g.odemeler = {satisOdemesi(QStringLiteral("10.00"))};
    return g;
}

// The same identifier is used for the contact event and for the reference in the sale, which is
// how the two are linked.
const QString kSatisCariUuid = QStringLiteral("0190b000-0000-7000-8000-000000000c01");

// Without a tax number the column is stored as NULL, so the contact exists but has nothing to
// invoice with.
void cariEkle(YazmaOrtami& o, std::int64_t id, const std::optional<QString>& vkn) {
    o.vt->db().calistir(QStringLiteral("INSERT INTO cari(id, ad, vkn) VALUES (?, ?, ?)"),
                        {id, QStringLiteral("Cari %1").arg(id), vkn});
}

void posYaz(YazmaOrtami& o, const SiraliJson& pos, const SiraliJson& kasalar = nullptr,
            const SiraliJson& izinler = nullptr) {
    o.metaYaz("pos", jsonMetni(pos));
    // A null argument removes the key, so registers and permissions from an earlier row do not
    // survive a call that leaves them out.
    o.metaYaz("pos_registers",
              kasalar.is_null() ? std::nullopt : std::optional<QString>(jsonMetni(kasalar)));
    o.metaYaz("permissions",
              izinler.is_null() ? std::nullopt : std::optional<QString>(jsonMetni(izinler)));
}

}  // namespace

// Each row takes the valid sale, changes what it needs and expects one exact message. Where
// several rules could apply, the message also pins down which one is checked first.
TEST(SatisKaydi, RetlerIletileriyle) {
    using Degistir = std::function<void(SatisGirdisi&)>;
    using Hazirla = std::function<void(YazmaOrtami&)>;
    // Both functions may be empty; the loop tests them before calling. Preparation works on the
    // environment, the change on the sale.
    struct Durum {
        const char* ad;
        Degistir degistir;
        Hazirla hazirla;
        const char* mesaj;
        // Reddin ait olduğu alan (ödeme sayfası ona götürür); alana ait değilse yok.
        std::optional<RetAlani> alan = std::nullopt;
    };
    // The preparation lambdas capture this object by reference, so it has to stay in scope while
    // the loop runs.
    const SiraliJson acik = {{"enabled", true}};
    const Durum durumlar[] = {
        {"boş sepet",
         [](SatisGirdisi& g) {
             // Both lists are cleared, so the refusal is for the empty basket and not for lists of
             // different length.
             g.satirlar.clear();
             g.satirBilgileri.clear();
         },
         {},
         "Sepet boş."},
        {"501 satır",
         [](SatisGirdisi& g) {
             // The payment is left at 10.00 although the total is far higher: the row count must
             // be refused before the sum is compared.
             g.satirlar.assign(501, sepetSatiri());
             g.satirBilgileri.assign(501, urun());
         },
         {},
         "Sepette en çok 500 satır olabilir."},
        // 500 satır sayı kuralından geçer; ama en kısa satırlarla bile yük 64 KiB'ı aşar.
        {"500 satır",
         [](SatisGirdisi& g) {
             // The amounts agree, 500 × 0.10 = 50.00, so nothing but the size of the payload can
             // cause the refusal.
             g.satirlar.assign(500, sepetSatiri(QStringLiteral("1"), QStringLiteral("0.10")));
             g.satirBilgileri.assign(500, urun());
             g.odemeler = {satisOdemesi(QStringLiteral("50.00"))};
         },
         {},
         "Kayıt çok büyük."},
        {"satır bilgisi eksik",
         [](SatisGirdisi& g) {
             // There are now two lines but one line info. The payment is raised to 20.00 so that
             // the sum would be right.
             g.satirlar.push_back(sepetSatiri());
             g.odemeler = {satisOdemesi(QStringLiteral("20.00"))};
         },
         {},
         "Sepet satırları eksik."},
        {"11 ödeme parçası",
         [](SatisGirdisi& g) { g.odemeler.assign(11, satisOdemesi(QStringLiteral("1.00"))); },
         {},
         "En çok 10 ödeme parçası girilebilir."},
        {"beş ondalıklı miktar",
         [](SatisGirdisi& g) { g.satirlar[0].quantity = QStringLiteral("1.00001"); },
         {},
         "Miktar en çok 4 ondalık olabilir."},
        {"işaretli miktar",
         [](SatisGirdisi& g) { g.satirlar[0].quantity = QStringLiteral("-1"); },
         {},
         "Miktar en çok 4 ondalık olabilir."},
        {"sıfır miktar",
         [](SatisGirdisi& g) { g.satirlar[0].quantity = QStringLiteral("0,000"); },
         {},
         "Miktar sıfırdan büyük olmalı."},
        {"üç ondalıklı fiyat",
         [](SatisGirdisi& g) { g.satirlar[0].unitGross = QStringLiteral("10.001"); },
         {},
         "Fiyat en çok 2 ondalık olabilir."},
        {"okunmayan fiyat",
         [](SatisGirdisi& g) { g.satirlar[0].unitGross = QStringLiteral("abc"); },
         {},
         "Fiyat en çok 2 ondalık olabilir."},
        {"satır bilgisi yok: kartsız sayılır",
         [](SatisGirdisi& g) { g.satirBilgileri.clear(); },
         {},
         "Kartsız satırda açıklama, KDV oranı ve fiyat zorunludur."},
        {"kartsız, KDV 0.18",
         [](SatisGirdisi& g) {
             // The line info is valid for a cardless line, so the rate of 0.18 is the one thing
             // that breaks the rule.
             g.satirBilgileri = {kartsiz()};
             g.satirlar[0].vatRate = QStringLiteral("0.18");
         },
         {},
         "Kartsız satırda açıklama, KDV oranı ve fiyat zorunludur."},
        {"kartsız, açıklama boşluk",
         [](SatisGirdisi& g) { g.satirBilgileri = {kartsiz(QStringLiteral("   "))}; },
         {},
         "Kartsız satırda açıklama, KDV oranı ve fiyat zorunludur."},
        {"kartsız, fiyat sıfır",
         [](SatisGirdisi& g) {
             g.satirBilgileri = {kartsiz()};
             // With a comma the price passes the format check and is recognised as zero, so the
             // cardless rule answers before the text could fail as an unreadable number.
             g.satirlar[0].unitGross = QStringLiteral("0,00");
         },
         {},
         "Kartsız satırda açıklama, KDV oranı ve fiyat zorunludur."},
        {"21 karakterlik birim",
         [](SatisGirdisi& g) { g.satirBilgileri[0].birim = QString(21, u'b'); },
         {},
         "Birim en çok 20 karakter olabilir."},
        {"256 karakterlik satır açıklaması",
         [](SatisGirdisi& g) { g.satirBilgileri = {kartsiz(QString(256, u'ç'))}; },
         {},
         "Satır açıklaması en çok 255 karakter olabilir."},
        // Sınırlar kod noktası sayar: 21 vekil çifti 21 karakterdir.
        {"21 vekil çiftli birim",
         [](SatisGirdisi& g) {
             // One box symbol takes two UTF-16 units, so this unit is 42 units long but must be
             // reported as 21 characters, one over the limit.
             g.satirBilgileri[0].birim = QString::fromUtf8("\U0001F4E6").repeated(21);
         },
         {},
         "Birim en çok 20 karakter olabilir."},
        {"üç ondalıklı ödeme",
         [](SatisGirdisi& g) { g.odemeler = {satisOdemesi(QStringLiteral("10.000"))}; },
         {},
         "Ödeme tutarı en çok 2 ondalık olabilir."},
        {"41 karakterlik irsaliye",
         [](SatisGirdisi& g) { g.irsaliyeNo = QStringLiteral(" ") + QString(41, u'9'); },
         {},
         "İrsaliye numarası en çok 40 karakter olabilir."},
        {"muaf esnafta olağan satış",
         {},
         [](YazmaOrtami& o) {
             // The setting works in both directions: here the ordinary sale is refused, and the
             // row after this one refuses an exempt sale when the setting is absent.
             posYaz(o, {{"tax_exempt_trader", true}});
         },
         "Esnaf muaflığı açık: yalnız muaf satış kaydı yapılabilir."},
        {"muaf olmayanda muaf satış",
         [](SatisGirdisi& g) { g.satisTuru = SatisTuru::exempt; },
         {},
         "Muaf satış kaydı için firma ayarında esnaf muaflığını açın."},
        {"kasa noktası yok",
         {},
         [&](YazmaOrtami& o) { posYaz(o, acik, SiraliJson::array()); },
         "Kasa noktası bulunamadı."},
        {"iki nokta, seçim yok",
         {},
         [&](YazmaOrtami& o) {
             // With two registers the service must not pick one itself, so a missing choice is
             // refused.
             posYaz(o, acik, {{{"id", 1}}, {{"id", 2}}});
         },
         "Kasa noktası seçilmeli."},
        {"iki nokta, seçilen artık yok", [](SatisGirdisi& g) { g.kasaId = 9; },
         [&](YazmaOrtami& o) {
             // Register 9 is not in the list. With two candidates left there is no clear
             // substitute, so the outdated choice is refused as well.
             posYaz(o, acik, {{{"id", 1}}, {{"id", 2}}});
         },
         "Kasa noktası seçilmeli."},
        {"veresiye noktada, yönetim izni yok",
         [](SatisGirdisi& g) { g.satisTuru = SatisTuru::pending; },
         [&](YazmaOrtami& o) {
             // The register allows sales on account, so the permission is what fails: the text
             // "true" must not pass for the boolean.
             posYaz(o, acik, {{{"id", 1}, {"allow_pending", true}}}, {{"can_manage_pos", "true"}});
         },
         "Veresiye satış için yetkiniz ya da nokta izni yok."},
        {"veresiye noktada, nokta izni yok",
         [](SatisGirdisi& g) {
             // Both entries match register 1, since 1 and 1.0 are equal as numbers. The later one
             // lacks the allowance and decides the result, although the user has the permission.
             g.satisTuru = SatisTuru::pending;
             g.kasaId = 1;
         },
         [&](YazmaOrtami& o) {
             // Son eşleşen giriş geçerli.
             posYaz(o, acik, {{{"id", 1}, {"allow_pending", true}}, {{"id", 1.0}}},
                    {{"can_manage_pos", true}});
         },
         "Veresiye satış için yetkiniz ya da nokta izni yok."},
        {"veresiye ödeme, cari yok",
         [](SatisGirdisi& g) {
             // The parts add up to 10.00, so the sum is not the problem. A single credit part is
             // enough to require a contact, even when the rest is paid in cash.
             g.odemeler = {satisOdemesi(QStringLiteral("4.00")),
                           satisOdemesi(QStringLiteral("6.00"), OdemeYontemi::credit)};
         },
         {},
         "Veresiye satış için cari seçin.",
         RetAlani::cari},
        {"fatura, olağan satış",
         [](SatisGirdisi& g) {
             // A contact is set, so the refusal comes from the kind of sale alone.
             g.faturaIstendi = true;
             g.cariId = 3;
         },
         {},
         "Fatura için cari satış seçin."},
        {"fatura, cari yok",
         [](SatisGirdisi& g) {
             // The kind of sale is right this time and the contact is missing, which is why the
             // refusal names the contact field.
             g.faturaIstendi = true;
             g.satisTuru = SatisTuru::pending;
         },
         {},
         "Fatura için cari seçin.",
         RetAlani::cari},
        {"fatura, carinin VKN'si boş",
         [](SatisGirdisi& g) {
             // The contact exists locally without a tax number. This differs from a contact that
             // is not stored locally at all, which the service lets through.
             g.faturaIstendi = true;
             g.satisTuru = SatisTuru::pending;
             g.cariId = 3;
         },
         [](YazmaOrtami& o) { cariEkle(o, 3, std::nullopt); },
         "Fatura için carinin VKN/TCKN bilgisi gerekli.", RetAlani::cari},
        {"fatura, 11111111111",
         [](SatisGirdisi& g) {
             // The number has eleven digits, so a check of the length alone would accept it; the
             // refusal needs a look at the digits themselves.
             g.faturaIstendi = true;
             g.satisTuru = SatisTuru::pending;
             g.cariId = 3;
         },
         [](YazmaOrtami& o) { cariEkle(o, 3, QStringLiteral("11111111111")); },
         "Fatura için carinin VKN/TCKN bilgisi gerekli.", RetAlani::cari},
        {"fatura, hızlı carinin VKN'si geçersiz",
         [](SatisGirdisi& g) {
             g.faturaIstendi = true;
             g.satisTuru = SatisTuru::pending;
             g.cariClientUuid = kSatisCariUuid;
         },
         [](YazmaOrtami& o) {
             // A quick contact has no row in the contact table, so its tax number has to be found
             // in the payload of its queued contact.create event. The ten digits here have a wrong
             // final check digit; 1234567890 would be valid.
             o.vt->olayEkle(
                 [](std::int64_t sira) {
                     SiraliJson z = ornekZarf(sira, kSatisCariUuid, std::nullopt, "contact.create");
                     z["payload"] = {{"name", "Hızlı"}, {"tax_number", "1234567891"}};
                     return z;
                 },
                 std::nullopt);
         },
         "Fatura için carinin VKN/TCKN bilgisi gerekli.", RetAlani::cari},
        {"ödemeler tutmuyor",
         [](SatisGirdisi& g) { g.odemeler = {satisOdemesi(QStringLiteral("9.00"))}; },
         {},
         "Ödemeler toplamı satış tutarına eşit olmalı."},
        {"iskonto satırı aşıyor",
         [](SatisGirdisi& g) {
             // A rate of 1.5 on a line of 10.00 gives a discount of 15.00, more than the line
             // itself.
             g.satirlar[0].discount = SiraliJson{{"type", "rate"}, {"value", "1.5"}};
         },
         {},
         "İskonto satır tutarını aşamaz."},
        // Virgüllü metin desenden geçse de yüke ulaşmaz: sayı okunamaz.
        {"virgüllü miktar",
         [](SatisGirdisi& g) { g.satirlar[0].quantity = QStringLiteral("1,5"); },
         {},
         "Geçersiz sayı: 1,5"},
        {"virgüllü fiyat",
         [](SatisGirdisi& g) { g.satirlar[0].unitGross = QStringLiteral("10,00"); },
         {},
         "Geçersiz sayı: 10,00"},
        {"virgüllü ödeme",
         [](SatisGirdisi& g) { g.odemeler = {satisOdemesi(QStringLiteral("10,00"))}; },
         {},
         "Geçersiz ödeme."},
        {"okunmayan alınan tutar",
         [](SatisGirdisi& g) { g.odemeler[0].alinan = QStringLiteral("elli"); },
         {},
         "Alınan tutar ödeme tutarından az olamaz."},
        // Gösterilemeyen ve okunamayan rakam saklanmaz (10^21 lira; miktar da).
        {"toplam sınırda",
         [](SatisGirdisi& g) {
             // The quantity is 10^20, so the total is 10^20 × 10.00 = 10^21. The payment equals it
             // exactly, which leaves the size limit as the reason; the limit itself is already
             // refused.
             g.satirlar[0].quantity = QStringLiteral("100000000000000000000");
             g.odemeler = {satisOdemesi(QStringLiteral("1000000000000000000000.00"))};
         },
         {},
         "Satış tutarı çok büyük."},
        {"miktar sınırda",
         [](SatisGirdisi& g) {
             // Here the quantity is 10^21, but at a price of 0.01 the total is just 10^19. The
             // total is acceptable and the quantity alone is refused.
             g.satirlar[0].quantity = QStringLiteral("1000000000000000000000");
             g.satirlar[0].unitGross = QStringLiteral("0.01");
             g.odemeler = {satisOdemesi(QStringLiteral("10000000000000000000.00"))};
         },
         {},
         "Miktar çok büyük."},
        {"para üstü sınırda",
         [](SatisGirdisi& g) {
             // The change would be the amount received minus the 10.00 due, exactly 10^21. The
             // sale itself is small, so this limit concerns the change.
             g.odemeler[0].alinan = QStringLiteral("1000000000000000000010.00");
         },
         {},
         "Tutar çok büyük."},
    };
    // All rows share one environment, so the loop has to reset the settings and contacts itself.
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Writing null also removes registers and permissions, so each row starts without the
        // settings of the one before it.
        posYaz(o, nullptr);
        // Several rows insert a contact with the same identifier 3, so the table is emptied first.
        o.vt->db().calistir(QStringLiteral("DELETE FROM cari"));
        if (d.hazirla) d.hazirla(o);
        // The outbox is not emptied between rows, and a preparation may add an event to it. The
        // count is therefore taken after the preparation and compared with itself, not with zero.
        const auto gidenOnce = o.gidenSayisi();
        const auto sayacOnce = o.sayaclar();
        SatisGirdisi g = satis();
        if (d.degistir) d.degistir(g);
        // The comparison includes the field of the refusal, so a row without a field also checks
        // that none is reported.
        EXPECT_EQ(o.yaz(o.hizmet->satisKaydet(g)),
                  YazmaSonucu::red(QString::fromUtf8(d.mesaj), d.alan));
        EXPECT_EQ(o.gidenSayisi(), gidenOnce);
        EXPECT_EQ(o.sayaclar(), sayacOnce);
    }
}

TEST(SatisKaydi, YukBasvurularVeFisVerisiSirasiyla_HizmetKabulEder) {
    YazmaOrtami o;
    // Satışın başvurduğu hızlı cari önceden gönderilmiş.
    o.vt->olayEkle(
        [](std::int64_t sira) {
            SiraliJson z = ornekZarf(sira, kSatisCariUuid, std::nullopt, "contact.create");
            z["payload"] = {{"name", "Hızlı Cari"}};
            return z;
        },
        std::nullopt);
    // The contact has to reach the service before the sale, because the sale refers to it and is
    // sent on its own later.
    gorevBekle(o.hizmet->simdiEsitle());
    // Görüntü "pos"u sildi; ayar şimdi yazılır.
    posYaz(o, {{"enabled", true}, {"cash_rounding", "0.25"}}, {{{"id", 4}, {"price_list_id", 2}}});

    SatisGirdisi g;
    // The total is 2 × 15.50 − 1.00 + 0.50 − 0.50 = 30.00, which the payments of 20.00 and 10.00
    // cover.
    SepetSatiri birinci = sepetSatiri(QStringLiteral("2"), QStringLiteral("15.50"));
    birinci.discount = SiraliJson{{"type", "amount"}, {"value", "1.00"}};
    // The extra tax does not raise the total, since 30.00 still has to be enough. It appears in
    // the receipt data below and not in the payload lines.
    birinci.digerVergiler.otvMode = OtvMode::rate;
    birinci.digerVergiler.otvRate = QStringLiteral("0.25");
    g.satirlar = {birinci,
                  sepetSatiri(QStringLiteral("1"), QStringLiteral("0.50"), QStringLiteral("0.1"))};
    SatisSatirBilgisi u = urun(11);
    // This must show up as manual_price true on the first line, while the second line keeps false.
    u.elleFiyat = true;
    u.aciklama = QStringLiteral("ürün satırında yok sayılır");
    g.satirBilgileri = {u, kartsiz()};
    g.belgeIskontosu = SiraliJson{{"type", "amount"}, {"value", "0.50"}};
    g.odemeler = {satisOdemesi(QStringLiteral("20.00")),
                  satisOdemesi(QStringLiteral("10.00"), OdemeYontemi::card)};
    // The 50.00 received is recorded beside the 20.00 due; it does not count towards the sum of
    // the payments.
    g.odemeler[0].alinan = QStringLiteral("50.00");
    g.odemeler[1].hesapId = 3;
    // A contact known just by this identifier goes into the references, and the payload gets no
    // contact_id.
    g.cariClientUuid = kSatisCariUuid;
    // The spaces around the waybill number must be gone in the payload.
    g.irsaliyeNo = QStringLiteral(" IRS-1 ");
    g.sesKaydi = SesKaydi{QStringLiteral("iki su bir poşet")};

    const YazmaSonucu s = o.yaz(o.hizmet->satisKaydet(g));
    ASSERT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
    // The earlier contact event took a device sequence but no offline number, so the sale still
    // gets the first one.
    EXPECT_EQ(s.geciciNumara, QStringLiteral("K-K7-000001"));
    // The register is 4 although the sale names none, because it is the single one configured. The
    // product line has a null description despite the text it was given, and numbers stay text
    // exactly as entered, for example "0.1".
    const SiraliJson beklenen = SiraliJson::parse(R"({
        "register_id": 4, "sale_kind": "okc",
        "lines": [
          {"item_id": 11, "unit": "Adet", "quantity": "2", "unit_gross": "15.50", "manual_price": true,
           "discount": {"type": "amount", "value": "1.00"}, "description": null, "vat_rate": "0.20"},
          {"item_id": null, "unit": null, "quantity": "1", "unit_gross": "0.50", "manual_price": false,
           "discount": null, "description": "Poşet", "vat_rate": "0.1"}],
        "discount": {"type": "amount", "value": "0.50"},
        "payments": [
          {"method": "cash", "amount": "20.00", "tendered": "50.00", "account_id": null},
          {"method": "card", "amount": "10.00", "tendered": null, "account_id": 3}],
        "invoice_requested": false, "paper_waybill_number": "IRS-1"})");
    const SiraliJson z = o.zarf(*s.clientUuid);
    // Comparing the dumped text checks the order of the keys as well as their values and types.
    EXPECT_EQ(z["payload"].dump(), beklenen.dump());
    EXPECT_EQ(z["refs"].dump(), SiraliJson({{"contact_client_uuid", utf8(kSatisCariUuid)}}).dump());
    EXPECT_EQ(z["channel"], "voice");
    EXPECT_EQ(z["voice_text"], "iki su bir poşet");
    // The receipt keeps the rounding setting and the extra taxes per line, in the order of the
    // basket. A line without such taxes is still listed, with a null mode and zeros, so the lines
    // stay matched by position.
    EXPECT_EQ(o.fis(*s.clientUuid),
              QStringLiteral("{\"cash_rounding\":\"0.25\",\"lines\":[{\"otv_mode\":\"rate\","
                             "\"otv_rate\":\"0.25\",\"otv_unit_amount\":\"0\",\"oiv_rate\":\"0\","
                             "\"accommodation_rate\":\"0\"},{\"otv_mode\":null,\"otv_rate\":\"0\","
                             "\"otv_unit_amount\":\"0\",\"oiv_rate\":\"0\",\"accommodation_rate\":"
                             "\"0\"}]}"));

    gorevBekle(o.hizmet->simdiEsitle());
    const auto hizmettekiler = o.uclar.olay(*s.clientUuid);
    ASSERT_TRUE(hizmettekiler);
    EXPECT_EQ(hizmettekiler->durum, QStringLiteral("accepted"));
    // The service must hold the same envelope that was stored locally, so nothing may be rebuilt
    // or reformatted on the way.
    EXPECT_EQ(hizmettekiler->zarf, z);
}

// These rows sit on the permitted side of the limits, so a rule that becomes too strict is noticed
// here.
TEST(SatisKaydi, KabulEdilenKenarlar) {
    struct Durum {
        const char* ad;
        std::function<void(SatisGirdisi&)> degistir;
        std::function<void(YazmaOrtami&)> hazirla;
        std::function<void(const SiraliJson& zarf)> denetle;
    };
    const SiraliJson acik = {{"enabled", true}};
    const Durum durumlar[] = {
        {"450 satır",
         [](SatisGirdisi& g) {
             // 450 × 0.10 = 45.00 matches the payment. The payload still fits its size limit here,
             // while 500 such lines do not.
             g.satirlar.assign(450, sepetSatiri(QStringLiteral("1"), QStringLiteral("0.10")));
             g.satirBilgileri.assign(450, urun());
             g.odemeler = {satisOdemesi(QStringLiteral("45.00"))};
         },
         {},
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["lines"].size(), 450u); }},
        {"dört ondalıklı miktar, tek ondalıklı fiyat",
         [](SatisGirdisi& g) {
             // 0.5000 × 20.0 = 10.00 fits the default payment. The trailing zeros must survive,
             // because the quantity is passed on as text.
             g.satirlar = {sepetSatiri(QStringLiteral("0.5000"), QStringLiteral("20.0"))};
         },
         {},
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["lines"][0]["quantity"], "0.5000"); }},
        {"20 vekil çiftli birim, 255 vekil çiftli açıklama, 40 karakterlik irsaliye",
         [](SatisGirdisi& g) {
             const QString kutu = QString::fromUtf8("\U0001F4E6");
             // The three texts sit exactly at their limits of 20, 255 and 40 characters. Counted
             // in UTF-16 units each would be twice as long and be refused.
             g.satirBilgileri[0].birim = kutu.repeated(20);
             g.satirBilgileri[0].aciklama = kutu.repeated(255);
             g.irsaliyeNo = kutu.repeated(40);
         },
         {},
         [](const SiraliJson& z) {
             // Twenty surrogate pairs are 40 units, so the unit was stored whole and not
             // shortened.
             EXPECT_EQ(qmetin(z["payload"]["lines"][0]["unit"].get<std::string>()).size(), 40);
         }},
        {"tek nokta, seçim yok: o nokta",
         {},
         [&](YazmaOrtami& o) {
             // The entry that is not an object is skipped, which leaves register 6 as the single
             // candidate.
             posYaz(o, acik, {"bozuk", {{"id", 6}}});
         },
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["register_id"], 6); }},
        // 2^64−1 kimlikli nokta eksi bire dönüp −1 seçimiyle eşleşmez: sayılmaz, tek nokta kalır.
        {"seçilen −1, öbür noktanın kimliği 64 bite sığmıyor: tek geçerli nokta",
         [](SatisGirdisi& g) { g.kasaId = -1; },
         [&](YazmaOrtami& o) {
             posYaz(o, acik, {{{"id", SiraliJson::parse("18446744073709551615")}}, {{"id", 2}}});
         },
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["register_id"], 2); }},
        {"tek nokta, seçilen artık yok: o nokta", [](SatisGirdisi& g) { g.kasaId = 9; },
         [&](YazmaOrtami& o) {
             // With a single register an outdated choice is replaced by it; with two registers the
             // same choice is refused.
             posYaz(o, acik, {{{"id", 6}}});
         },
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["register_id"], 6); }},
        {"nokta kapalı: kasa kimliği denetlenmeden, veresiye izinsiz",
         [](SatisGirdisi& g) {
             // Register 99 is not in the list and no permission is set. Both are accepted because
             // the point of sale is switched off, and the identifier is passed on as given.
             g.kasaId = 99;
             g.satisTuru = SatisTuru::pending;
         },
         [&](YazmaOrtami& o) {
             posYaz(o, {{"enabled", false}}, {{{"id", 6}}});
         },
         [](const SiraliJson& z) {
             EXPECT_EQ(z["payload"]["register_id"], 99);
             EXPECT_EQ(z["payload"]["sale_kind"], "pending");
         }},
        {"veresiye noktada izinli",
         [](SatisGirdisi& g) {
             g.satisTuru = SatisTuru::pending;
             g.kasaId = 2;
         },
         [&](YazmaOrtami& o) {
             // A sale on account needs all of this together: a chosen register that allows it and
             // the permission as a real boolean.
             posYaz(o, acik, {{{"id", 1}}, {{"id", 2}, {"allow_pending", true}}},
                    {{"can_manage_pos", true}});
         },
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["register_id"], 2); }},
        {"muaf esnafta muaf satış", [](SatisGirdisi& g) { g.satisTuru = SatisTuru::exempt; },
         [](YazmaOrtami& o) {
             posYaz(o, {{"tax_exempt_trader", true}});
         },
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["sale_kind"], "exempt"); }},
        {"yalnız hızlı cariyle veresiye",
         [](SatisGirdisi& g) {
             // The whole amount is on credit, and a contact that exists just as a client
             // identifier satisfies the rule.
             g.odemeler = {satisOdemesi(QStringLiteral("10.00"), OdemeYontemi::credit)};
             g.cariClientUuid = kSatisCariUuid;
         },
         {},
         [](const SiraliJson& z) {
             EXPECT_FALSE(z["payload"].contains("contact_id"));
             EXPECT_EQ(z["refs"]["contact_client_uuid"], utf8(kSatisCariUuid));
         }},
        {"fatura, geçerli VKN'li cari",
         [](SatisGirdisi& g) {
             g.faturaIstendi = true;
             g.satisTuru = SatisTuru::pending;
             // The number is stored with spaces; they are dropped before the check, which leaves
             // the valid 1234567890.
             g.cariId = 3;
         },
         [](YazmaOrtami& o) { cariEkle(o, 3, QStringLiteral("123 456 7890")); },
         [](const SiraliJson& z) {
             EXPECT_EQ(z["payload"]["contact_id"], 3);
             EXPECT_EQ(z["payload"]["invoice_requested"], true);
         }},
        {"fatura, yerelde olmayan cari",
         [](SatisGirdisi& g) {
             g.faturaIstendi = true;
             g.satisTuru = SatisTuru::pending;
             // No contact 404 exists locally, so its tax number cannot be looked up. The sale is
             // accepted and the identifier is passed on unchanged.
             g.cariId = 404;
         },
         {},
         [](const SiraliJson& z) { EXPECT_EQ(z["payload"]["contact_id"], 404); }},
        {"fatura, hızlı carinin VKN'si rakam dışı karakterlerle",
         [](SatisGirdisi& g) {
             g.faturaIstendi = true;
             g.satisTuru = SatisTuru::pending;
             g.cariClientUuid = kSatisCariUuid;
         },
         [](YazmaOrtami& o) {
             // Everything but the digits of the tax number is dropped, so "TR 10000000146" is
             // checked as the eleven digits 10000000146, which pass.
             o.vt->olayEkle(
                 [](std::int64_t sira) {
                     SiraliJson z = ornekZarf(sira, kSatisCariUuid, std::nullopt, "contact.create");
                     z["payload"] = {{"name", "Hızlı"}, {"tax_number", "TR 10000000146"}};
                     return z;
                 },
                 std::nullopt);
         },
         [](const SiraliJson& z) {
             EXPECT_EQ(z["refs"]["contact_client_uuid"], utf8(kSatisCariUuid));
         }},
        {"boşluktan irsaliye yok",
         [](SatisGirdisi& g) { g.irsaliyeNo = QStringLiteral("   "); },
         {},
         [](const SiraliJson& z) { EXPECT_FALSE(z["payload"].contains("paper_waybill_number")); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Unlike the refusals, these rows really write, so each one gets its own environment with
        // an empty outbox and fresh counters.
        YazmaOrtami o({QStringLiteral("ticari"), false, false});
        // The settings have to be in place before the sale is written, since the register and
        // contact rules read them during that call.
        if (d.hazirla) d.hazirla(o);
        SatisGirdisi g = satis();
        if (d.degistir) d.degistir(g);
        const YazmaSonucu s = o.yaz(o.hizmet->satisKaydet(g));
        ASSERT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
        // The check works on the stored envelope and not on the input, so it sees what will be
        // sent.
        d.denetle(o.zarf(*s.clientUuid));
    }
}
