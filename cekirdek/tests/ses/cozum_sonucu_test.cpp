/*
 * Pins down the value types that come out of command parsing: their JSON text, equality, user
 * messages and the rule that closes voice confirmation. Most checks build an intent or question by
 * hand and compare text, so no parser runs here. The later tests cover the account types of the
 * voice catalogue, which select accounts through a key-to-code map, and the sorting of a spoken
 * reply into approval, refusal or unclear.
 */
#include <gtest/gtest.h>

#include "ses/cozum_sonucu.h"
#include "ses/onay_yaniti.h"
#include "ses/ses_katalogu.h"
#include "utf8_metin.h"

using namespace lorbek;

namespace {

// Leaves the alias list empty, which matters for toJson(), where an empty list is not written.
AdKaydi kayit(const char* anahtar, const char* ad) {
    return AdKaydi{u8(anahtar), u8(ad), {}};
}

QString json(const CozumSonucu& s) {
    return s.jsonMetni();
}

}  // namespace

TEST(CozumSonucu, TaniJsonu) {
    const AdKaydi cari = kayit("c:1", "Ahmet Yılmaz");
    const AdKaydi kasa = kayit("h:1", "Merkez Kasa");
    const AdKaydi urun = kayit("u:1", "Ekmek");
    // Kept in a variable because its alanlar() is read again after the table. There the keys come
    // as cari, tutar, hesap, while the JSON of the whole intent has them sorted, with sonuc and
    // tur added.
    const auto tahsilat = std::make_shared<TahsilatNiyeti>(cari, u8("500.00"), kasa);
    // Records appear in the JSON by key alone, and the keys stand in alphabetical order. An unset
    // main field is written as null, but extras such as aciklama, birim or sesli_onay_kapali are
    // left out when unset. Which of the two applies depends on the intent: SatisTamamlaNiyeti
    // writes "cari":null, whereas GiderNiyeti without a cari has no such key. A question nests the
    // JSON of its unfinished intent under eksik.
    const std::pair<std::shared_ptr<const CozumSonucu>, const char*> durumlar[] = {
        {std::make_shared<SatisTamamlaNiyeti>(),
         R"({"cari":null,"odeme":null,"sonuc":"niyet","tur":"satis_tamamla"})"},
        {std::make_shared<SatisTamamlaNiyeti>(OdemeBicimi::veresiye, cari, true),
         R"({"cari":"c:1","odeme":"veresiye","sesli_onay_kapali":true,"sonuc":"niyet","tur":"satis_tamamla"})"},
        {tahsilat,
         R"({"cari":"c:1","hesap":"h:1","sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
        {std::make_shared<OdemeNiyeti>(std::nullopt, std::nullopt, std::nullopt, u8("kira"), false),
         R"({"aciklama":"kira","cari":null,"hesap":null,"sonuc":"niyet","tur":"odeme","tutar":null})"},
        {std::make_shared<GiderNiyeti>(kayit("k:1", "Yakıt"), u8("300.00")),
         R"({"hesap":null,"kategori":"k:1","sonuc":"niyet","tur":"gider","tutar":"300.00"})"},
        {std::make_shared<GiderNiyeti>(std::nullopt, std::nullopt, std::nullopt, cari),
         R"({"cari":"c:1","hesap":null,"kategori":null,"sonuc":"niyet","tur":"gider","tutar":null})"},
        {std::make_shared<HizliCariNiyeti>(u8("Güneş Büfe")),
         R"({"ad":"Güneş Büfe","sonuc":"niyet","tur":"hizli_cari"})"},
        {std::make_shared<SatisEkleNiyeti>(
             QList<SatisSatiri>{{urun, u8("2"), std::nullopt}, {urun, u8("1.5"), u8("kg")}}),
         R"({"satirlar":[{"miktar":"2","urun":"u:1"},{"birim":"kg","miktar":"1.5","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"})"},
        {std::make_shared<SatisEkleNiyeti>(QList<SatisSatiri>{}, OdemeBicimi::kart, cari),
         R"({"cari":"c:1","odeme":"kart","satirlar":[],"sonuc":"niyet","tur":"satis_ekle"})"},
        {std::make_shared<SatisMiktarNiyeti>(std::nullopt, u8("3")),
         R"({"miktar":"3","sonuc":"niyet","tur":"satis_miktar","urun":null})"},
        {std::make_shared<SatisCikarNiyeti>(urun),
         R"({"sonuc":"niyet","tur":"satis_cikar","urun":"u:1"})"},
        {std::make_shared<CariBakiyeNiyeti>(),
         R"({"cari":null,"sonuc":"niyet","tur":"cari_bakiye"})"},
        {std::make_shared<StokSorguNiyeti>(urun),
         R"({"sonuc":"niyet","tur":"stok_sorgu","urun":"u:1"})"},
        {std::make_shared<FiyatSorguNiyeti>(urun),
         R"({"sonuc":"niyet","tur":"fiyat_sorgu","urun":"u:1"})"},
        {std::make_shared<GunlukOzetNiyeti>(QDate(2026, 3, 5)),
         R"({"gun":"2026-03-05","sonuc":"niyet","tur":"gunluk_ozet"})"},
        {std::make_shared<KasaDurumuNiyeti>(std::nullopt, QDate(2026, 3, 11)),
         R"({"gun":"2026-03-11","hesap":null,"sonuc":"niyet","tur":"kasa_durumu"})"},
        {std::make_shared<VadesiGelenlerNiyeti>(QDate(2026, 3, 11), QDate(2026, 3, 15)),
         R"({"bitis":"2026-03-15","gun":"2026-03-11","sonuc":"niyet","tur":"vadesi_gelenler"})"},
        {std::make_shared<EkranAcNiyeti>(EkranHedefi::kayitlar),
         R"({"hedef":"kayitlar","sonuc":"niyet","tur":"ekran_ac"})"},
        {SepetToplamNiyeti::sabit(), R"({"sonuc":"niyet","tur":"sepet_toplam"})"},
        {SonKaydiIptalNiyeti::sabit(), R"({"sonuc":"niyet","tur":"son_kaydi_iptal"})"},
        {std::make_shared<Soru>(u8("tutar"), u8("Tutar ne kadar?"), QList<AdKaydi>{},
                                std::make_shared<TahsilatNiyeti>()),
         R"({"adaylar":[],"alan":"tutar","eksik":{"cari":null,"hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":null},"metin":"Tutar ne kadar?","sonuc":"soru"})"},
        {std::make_shared<Soru>(u8("urun"), u8("Hangi ürün?"), QList<AdKaydi>{urun, urun},
                                std::make_shared<StokSorguNiyeti>()),
         R"({"adaylar":["u:1","u:1"],"alan":"urun","eksik":{"sonuc":"niyet","tur":"stok_sorgu","urun":null},"metin":"Hangi ürün?","sonuc":"soru"})"},
        {std::make_shared<Anlasilmadi>(AnlasilmamaNedeni::cokUzun),
         R"({"neden":"cokUzun","sonuc":"anlasilmadi"})"},
    };
    // Results are compared as text and not as parsed JSON, so key order and spacing are part of
    // what is fixed here.
    for (const auto& [sonuc, beklenen] : durumlar) EXPECT_EQ(json(*sonuc), u8(beklenen));

    // alanlar yalnız niyetin kendi alanlarıdır.
    EXPECT_EQ(jsonMetni(tahsilat->alanlar()),
              u8(R"({"cari":"c:1","tutar":"500.00","hesap":"h:1"})"));
    // sonuc and tur are not among the fields, so an intent without fields of its own gives an
    // empty object.
    EXPECT_EQ(jsonMetni(YardimNiyeti::sabit()->alanlar()), u8("{}"));
}

TEST(CozumSonucu, SesliOnayKapali) {
    const AdKaydi k = kayit("k:1", "Yakıt");
    // tutar is empty when no amount was given; belirsiz goes in as the last constructor argument
    // and marks an uncertain name.
    struct Durum {
        std::optional<const char*> tutar;
        bool belirsiz;
        bool beklenen;
    };
    // Two causes close voice confirmation, and either is enough: an amount above 10000.00 or an
    // uncertain name. The limit itself is still open, so 10000.00 gives false and 10000.01 gives
    // true, while 9999.99 closes through the flag. A missing amount closes nothing by itself.
    const Durum durumlar[] = {
        {"10000.00", false, false},   {"10000.01", false, true},  {"9999.99", true, true},
        {std::nullopt, false, false}, {std::nullopt, true, true},
    };
    for (const Durum& d : durumlar) {
        const std::optional<QString> t = d.tutar ? std::optional(u8(*d.tutar)) : std::nullopt;
        EXPECT_EQ(GiderNiyeti(k, t, std::nullopt, std::nullopt, d.belirsiz).sesliOnayKapali(),
                  d.beklenen)
            << d.tutar.value_or("yok");
        // Collections follow the same limit and flag as expenses, so each row is run against both
        // types.
        EXPECT_EQ(TahsilatNiyeti(std::nullopt, t, std::nullopt, std::nullopt, d.belirsiz)
                      .sesliOnayKapali(),
                  d.beklenen);
    }
    // A sale completion is given no amount here, so the flag alone decides.
    EXPECT_TRUE(SatisTamamlaNiyeti(std::nullopt, std::nullopt, true).sesliOnayKapali());
    EXPECT_FALSE(HizliCariNiyeti(u8("X")).sesliOnayKapali());
}

TEST(CozumSonucu, MesajlarVeTanimMetinleri) {
    // The message is checked at its start, middle and end, which leaves the name inside the
    // example sentence free to change.
    const QString kalipYok = Anlasilmadi::mesajMetni(AnlasilmamaNedeni::kalipYok);
    EXPECT_TRUE(kalipYok.startsWith(u8("Anlayamadım. Örnek: '")));
    EXPECT_TRUE(kalipYok.contains(u8("'dan beş yüz lira nakit tahsilat'. ")));
    EXPECT_TRUE(kalipYok.endsWith(u8("Yardım için 'yardım' deyin.")));
    // The text for an empty command is a short lead plus the whole kalipYok message, so a change
    // to that message shows up here too.
    EXPECT_EQ(Anlasilmadi(AnlasilmamaNedeni::bos).mesaj(), u8("Komut duyulmadı. ") + kalipYok);
    EXPECT_EQ(Anlasilmadi(AnlasilmamaNedeni::tutarGecersiz).mesaj(),
              u8("Tutar geçersiz. Sıfırdan büyük ve en çok 9.999.999,99 lira olmalı."));
    EXPECT_EQ(Anlasilmadi(AnlasilmamaNedeni::onayBelirsiz).mesaj(),
              u8("Onaylamak için 'evet, onayla' deyin ya da Onayla düğmesine basın."));

    // The text form is the type name, a dot and the enumerator, and it is the same for all four
    // enums tried here.
    EXPECT_EQ(tanimMetni(OdemeBicimi::kart), u8("OdemeBicimi.kart"));
    EXPECT_EQ(tanimMetni(EkranHedefi::listeler), u8("EkranHedefi.listeler"));
    EXPECT_EQ(tanimMetni(AnlasilmamaNedeni::tarihBugunDegil),
              u8("AnlasilmamaNedeni.tarihBugunDegil"));
    EXPECT_EQ(tanimMetni(OnayYaniti::ret), u8("OnayYaniti.ret"));
}

TEST(CozumSonucu, Esitlik) {
    const AdKaydi a = kayit("c:1", "Ahmet");
    // Equality goes by type and content, not by address: a freshly made object equals the shared
    // instance.
    EXPECT_TRUE(*std::make_shared<VazgecNiyeti>() == *VazgecNiyeti::sabit());
    EXPECT_FALSE(*VazgecNiyeti::sabit() == *OnaylaNiyeti::sabit());
    EXPECT_TRUE(CariBakiyeNiyeti(a) == CariBakiyeNiyeti(a));
    // Aynı anahtar, başka ad; aynı JSON, başka belirsizlik: eşit değil.
    EXPECT_FALSE(CariBakiyeNiyeti(a) == CariBakiyeNiyeti(kayit("c:1", "Mehmet")));
    // Both sides hold the same cari and differ in the uncertainty flag alone.
    EXPECT_FALSE(TahsilatNiyeti(a, std::nullopt, std::nullopt, std::nullopt, false) ==
                 TahsilatNiyeti(a, std::nullopt, std::nullopt, std::nullopt, true));
    // Equal fields are not enough when the intent types differ.
    EXPECT_FALSE(TahsilatNiyeti(a) == OdemeNiyeti(a));
}

TEST(SesKatalogu, KayitVeHesapTurleri) {
    const AdKaydi k{u8("u:1"), u8("Süt 1 L"), {u8("Süt")}};
    EXPECT_EQ(jsonMetni(k.toJson()), u8(R"({"anahtar":"u:1","ad":"Süt 1 L","es_adlar":["Süt"]})"));
    // es_adlar disappears when there are no aliases, instead of being written as an empty array.
    EXPECT_EQ(jsonMetni(kayit("h:1", "Kasa").toJson()), u8(R"({"anahtar":"h:1","ad":"Kasa"})"));
    EXPECT_EQ(k.metin(), u8("AdKaydi(u:1, Süt 1 L)"));

    using katalog::HesapTuru;
    // Codes are matched exactly and in lower case. "Cash" and the unknown "pos" give no type, and
    // neither does a missing code, so the result of a failed lookup can be passed in.
    EXPECT_EQ(HesapTuru::kodan(u8("cash")), HesapTuru::cash);
    EXPECT_EQ(HesapTuru::kodan(u8("card")), HesapTuru::card);
    EXPECT_EQ(HesapTuru::kodan(u8("Cash")), std::nullopt);
    EXPECT_EQ(HesapTuru::kodan(u8("pos")), std::nullopt);
    EXPECT_EQ(HesapTuru::kodan(std::nullopt), std::nullopt);
    EXPECT_EQ(HesapTuru(HesapTuru::bank).kod(), u8("bank"));

    SesKatalogu s;
    s.hesaplar = AdListesi({kayit("h:1", "Kasa"), kayit("h:2", "Banka"), kayit("h:3", "Şube Kasa"),
                            kayit("h:4", "Çek"), kayit("h:5", "Eski")});
    // h:4 has no entry and h:5 has its code in capitals, so neither has a readable type and
    // neither may show up in a selection below.
    s.hesapTurleri = {{u8("h:1"), u8("cash")},
                      {u8("h:2"), u8("bank")},
                      {u8("h:3"), u8("cash")},
                      {u8("h:5"), u8("CASH")}};
    // Joining the keys into one string makes the order of the accounts part of the comparison.
    const auto anahtarlar = [](const QList<AdKaydi>& l) {
        QStringList a;
        for (const AdKaydi& k : l) a << k.anahtar;
        return a.join(u',');
    };
    EXPECT_EQ(anahtarlar(s.turdekiHesaplar({HesapTuru::cash})), u8("h:1,h:3"));
    // Order follows the account list, not the requested types: asking for bank before cash still
    // gives h:1 first.
    EXPECT_EQ(anahtarlar(s.turdekiHesaplar({HesapTuru::bank, HesapTuru::cash})), u8("h:1,h:2,h:3"));
    EXPECT_EQ(anahtarlar(s.turdekiHesaplar({HesapTuru::card})), u8(""));
    // An empty set of types selects no account, rather than all of them.
    EXPECT_EQ(anahtarlar(s.turdekiHesaplar({})), u8(""));
}

TEST(OnayYaniti, Siniflama) {
    // The whole reply has to match once case, punctuation and extra spaces are gone. A bare "evet"
    // or "tamam" is not enough to approve, and one additional word, as in "onayla lütfen", already
    // makes the reply unclear. "iptal etme" differs from "iptal et" by its ending and must not
    // count as a refusal here.
    const std::pair<const char*, OnayYaniti> durumlar[] = {
        {"Evet, onayla.", OnayYaniti::onay},
        {"EVET ONAYLA", OnayYaniti::onay},
        {"onaylıyorum", OnayYaniti::onay},
        {"  evet   onaylıyorum ", OnayYaniti::onay},
        {"evet", OnayYaniti::belirsiz},
        {"tamam", OnayYaniti::belirsiz},
        {"onayla lütfen", OnayYaniti::belirsiz},
        {"Hayır!", OnayYaniti::ret},
        {"iptal et", OnayYaniti::ret},
        {"HAYIR, vazgeç", OnayYaniti::ret},
        {"DUR", OnayYaniti::ret},
        {"iptal etme", OnayYaniti::belirsiz},
        {"", OnayYaniti::belirsiz},
        {"?!", OnayYaniti::belirsiz},
    };
    for (const auto& [yanit, beklenen] : durumlar)
        EXPECT_EQ(onayYaniti(u8(yanit)), beklenen) << yanit;
    // The apostrophe goes without splitting the word, and HAYIR has to become hayır with a dotless
    // ı, which plain ASCII lowering would not give.
    EXPECT_EQ(onayNormal(u8("Vazgeç'tim, HAYIR!")), u8("vazgeçtim hayır"));
}
