// Asistan denetçisi gerçek çözümleyiciyle, gerçek şifreli şirket veritabanı üzerinde: söylenen ve
// yalnız gösterilen cevaplar, sorular ve adaylar, taslaklar, sepet komutları ve doğru bildirimler.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "../../ses/duyuru_kaydi.h"
#include "../defter/defter_destegi.h"
#include "asistan_destegi.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "ekranlar/asistan/ses_metinleri.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/sepet_durumu.h"
#include "kosul_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ses/asistan_kanali.h"
#include "ses/okunus.h"
#include "ses/seslendirme.h"
#include "utf8_metin.h"
#include "veri/veritabani.h"
#include "zaman.h"

namespace lorbek::test {

namespace {

// The price is passed as decimal text, not as a JSON number, so it reaches the code under test
// exactly as written.
SiraliJson fiyatli(const char* fiyat) {
    return SiraliJson{{"sale_price", fiyat}, {"sale_price_includes_vat", true}};
}

// The balances are stamped with this one instant, so the expected answers can quote the same time
// through saatMetni().
const QString kSaat = QStringLiteral("2024-05-01T06:00:00Z");

// Sorgular için ortak veri: iki "Ekmek", fiyatı ve stoğu olan süt, ikisi de olmayan peynir, bir
// kasa, bir banka ve bakiyeli bir cari.
void asistanVerisi(DefterOrtami& d) {
    // Tests refer to these records by id: account 1 is the cash one and account 2 the bank, and
    // products 1 and 2 share a name on purpose so that "ekmek" is ambiguous.
    d.hesapEkle(1, u8("Merkez Kasa"), "cash", QStringLiteral("1000.00"), kSaat);
    d.hesapEkle(2, u8("Ziraat Bankası"), "bank", QStringLiteral("5000.00"), kSaat);
    d.cariEkle(1, u8("Ahmet Yılmaz"), QStringLiteral("250.00"), kSaat);
    d.urunEkle(1, u8("Ekmek"), fiyatli("10.00"));
    d.urunEkle(2, u8("Ekmek"), fiyatli("12.00"));
    // The third decimal is deliberate: the stock of 12.345 is spoken as 12.35, so the answer shows
    // that quantities are rounded half up to two places.
    d.urunEkle(3, u8("Süt"), fiyatli("30.00"), QStringLiteral("12.345"));
    d.urunEkle(4, u8("Peynir"));
}

// Şeridin konuşanı: hazır olmayabilir ya da hazır olup hiçbir şeyi sonuna dek söyleyemeyebilir
// (ses aygıtı yok, çıkış kısık).
class SeritSesi : public Seslendirici {
  public:
    bool hazirMi = true;
    // This is the result soyle() reports. False means that the text was handed over but not heard
    // to its end.
    bool duyulur = true;
    QStringList soylenenler;
    QCoro::Task<bool> hazir() override { co_return hazirMi; }
    QCoro::Task<bool> soyle(QString metin) override {
        // The text is recorded even when it will count as unheard, so a test can tell whether a
        // second reading was attempted.
        soylenenler << metin;
        co_return duyulur;
    }
    QCoro::Task<> sus() override { co_return; }
};

// The expected answer is a function, so it can be built from the spoken-form helpers and is
// evaluated after the command has run.
struct SorguDurumu {
    const char* komut;
    std::function<QString(const AsistanOrtami&)> cevap;
};

}  // namespace

// Each question is answered from the local database, spoken once and kept for repeating. The
// expected texts use the same spoken-form helpers as the product, so this test checks which record
// and which value are chosen, not the wording of numbers.
TEST(AsistanDenetcisi, SorgularSoylenirVeSaklanir) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    // The day and the time come from the fixture's own clock and not from the computer, so the
    // answers do not depend on when the test runs.
    const An simdi = o.defter().simdi();
    const QDate bugun = yerelTarih(simdi);
    const auto saat = saatMetni(kSaat, simdi);
    const std::vector<SorguDurumu> durumlar = {
        {"süt kaç para", [](auto&) { return u8("Süt fiyatı ") + tutarOkunus(Dec("30.00")) + "."; }},
        {"peynir kaça", [](auto&) { return u8("Peynir fiyatı bulunamadı."); }},
        {"süt stoğu", [](auto&) { return u8("Süt stoğu: ") + miktarOkunus(Dec("12.35")) + "."; }},
        {"peynir stoğu", [](auto&) { return u8("Peynir stoğu bu cihazda yok."); }},
        {"ahmet yılmaz'ın bakiyesi",
         [&](auto&) { return bakiyeOkunusu(u8("Ahmet Yılmaz"), Dec("250.00"), saat); }},
        {"kasa bakiyesi",
         [&](auto&) { return kasaOkunusu(u8("Merkez Kasa"), Dec("1000.00"), saat); }},
        {"ziraat bankası bakiyesi",
         [&](auto&) { return kasaOkunusu(u8("Ziraat Bankası"), Dec("5000.00"), saat); }},
        {"gün sonu",
         [&](auto&) { return gunlukOzetOkunusu(bugun, bugun, Dec("0.00"), Dec("0.00")); }},
        {"bekleyen kayıtlar", [](auto&) { return u8("Bekleyen kayıt yok."); }},
        {"reddedilen kayıtlar", [](auto&) { return u8("Reddedilen kayıt yok."); }},
        {"vadesi gelenler", [](auto&) { return u8("Vade bilgisi bu cihazda yok."); }},
        {"yardım", [](auto&) { return u8("Örnek komutlar ekranda."); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.komut);
        // The list is cleared for each command, so the comparison below proves that exactly one
        // sentence was spoken.
        o.soylenenler.clear();
        o.komut(u8(d.komut));
        const QString beklenen = d.cevap(o);
        EXPECT_EQ(o.denetci().cevap(), beklenen);
        EXPECT_EQ(o.denetci().sonCevap(), beklenen);
        EXPECT_EQ(o.soylenenler, QStringList{beklenen});
        EXPECT_EQ(o.denetci().duyulan(), u8(d.komut));
        EXPECT_EQ(o.denetci().durum(), AsistanDurumu::bos);
    }
    // The examples are open because the last command in the table was "yardım".
    EXPECT_TRUE(o.denetci().ornekler());

    // Hesap verilmeyen kasa sorusu günün bütün hesaplarını sırayla tek cevapta okur.
    EXPECT_EQ(o.denetci().kasa(std::nullopt, bugun),
              kasaOkunusu(u8("Merkez Kasa"), Dec("1000.00"), saat) + " " +
                  kasaOkunusu(u8("Ziraat Bankası"), Dec("5000.00"), saat));
    // No account has the key h:9, so the record passed in cannot be resolved and the general "not
    // on this device" answer comes back.
    EXPECT_EQ(o.denetci().kasa(AdKaydi{QStringLiteral("h:9"), u8("Yok"), {}}, bugun),
              u8("Bu bilgi bu cihazda yok."));

    // Vadeler: günün satırı toplamıyla; beklenmeyen türde değer eksik bilgi gibi yanıtlanır.
    o.defter().meta(QStringLiteral("upcoming_due"),
                    QStringLiteral(R"({"at":"%1","rows":[{"date":"%2","amount":"30.00"}]})")
                        .arg(kSaat, gunMetni(bugun)));
    o.komut(u8("vadesi gelenler"));
    // The single row dated today gives a count of 1 and a total of 30.00.
    EXPECT_EQ(o.denetci().cevap(), vadeOkunusu(bugun, bugun, bugun, 1, saat, Dec("30.00")));
    o.defter().meta(QStringLiteral("upcoming_due"),
                    QStringLiteral(R"({"rows":[{"date":"%1","contact":7}]})").arg(gunMetni(bugun)));
    o.komut(u8("vadesi gelenler"));
    EXPECT_EQ(o.denetci().cevap(), u8("Vade bilgisi bu cihazda yok."));
    EXPECT_EQ(o.denetci().durum(), AsistanDurumu::bos);
}

TEST(AsistanDenetcisi, TekrarlaVeAnlasilmayan) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    o.komut(u8("tekrarla"));
    EXPECT_EQ(o.denetci().cevap(), u8("Tekrarlanacak cevap yok."));
    // The reply that there is nothing to repeat is not itself kept as an answer, otherwise the
    // next "tekrarla" would repeat that reply.
    EXPECT_EQ(o.denetci().sonCevap(), std::nullopt);

    o.komut(u8("süt kaç para"));
    // The answer is copied out now, because later commands replace the one held by the controller.
    const QString fiyat = *o.denetci().cevap();
    o.komut(u8("tekrarla"));
    o.komut(u8("tekrarla"));
    // Four sentences in order: the refusal, the price and the price again for each of the two
    // repeats. Repeating leaves the stored answer as it was.
    EXPECT_EQ(o.soylenenler, (QStringList{u8("Tekrarlanacak cevap yok."), fiyat, fiyat, fiyat}));
    EXPECT_EQ(o.denetci().sonCevap(), fiyat);

    // Anlaşılmayan komut örnekleri açar ve nedenini söyler; sonraki komut örnekleri kapatır.
    // Şerit yokken "onayla" da böyledir.
    o.komut(u8("onayla"));
    EXPECT_TRUE(o.denetci().ornekler());
    EXPECT_EQ(o.soylenenler.last(), o.denetci().cevap());
    o.komut(u8("vazgeçtim"));
    EXPECT_FALSE(o.denetci().ornekler());
    EXPECT_EQ(o.denetci().cevap(), u8("Onay bekleyen taslak yok."));
    EXPECT_EQ(o.soylenenler.last(), u8("Onay bekleyen taslak yok."));
}

TEST(AsistanDenetcisi, SoruAdaylariVeSecim) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    int bildirim = 0;
    // The counter shows that listeners are told about changes, which a screen watching the
    // controller needs in order to redraw.
    QObject::connect(&o.denetci(), &Gozlenebilir::degisti, [&] { ++bildirim; });

    o.komut(u8("ekmek kaça"));
    ASSERT_EQ(o.denetci().adaylar().size(), 2);
    // A candidate's key joins the kind of record and its id, so u:2 is product 2, the second
    // "Ekmek".
    EXPECT_EQ(o.denetci().adaylar()[1].kayit.anahtar, QStringLiteral("u:2"));
    // Aynı adlı adaylar düğmede fiyatla ayrılır.
    EXPECT_EQ(o.denetci().adaylar()[0].yazi(), u8("Ekmek · 10,00 ₺"));
    EXPECT_EQ(o.denetci().adaylar()[1].yazi(), u8("Ekmek · 12,00 ₺"));
    const QString soru = *o.denetci().cevap();
    EXPECT_TRUE(soru.endsWith(u8(" Listeden seçin."))) << soru.toStdString();
    EXPECT_EQ(o.soylenenler, QStringList{soru});
    // Waiting for a choice is not a state of its own: the controller is idle again and can take a
    // new command while the candidates are on offer.
    EXPECT_EQ(o.denetci().durum(), AsistanDurumu::bos);

    // The count restarts here so that it covers the choice alone and not the question before it.
    bildirim = 0;
    // The index starts at 0, so 1 picks the second "Ekmek" and the answer is 12.00. The heard text
    // stays that of the original question, because the choice completes that command.
    o.adaySec(1);
    EXPECT_GT(bildirim, 0);
    EXPECT_TRUE(o.denetci().adaylar().isEmpty());
    EXPECT_EQ(o.denetci().cevap(), u8("Ekmek fiyatı ") + tutarOkunus(Dec("12.00")) + ".");
    EXPECT_EQ(o.denetci().duyulan(), u8("ekmek kaça"));

    // Türü belirsiz para hareketi taslak bırakmaz, aday sunmaz, soruyu söyler.
    o.komut(u8("ahmet yılmaz'dan 500 lira ödedim"));
    EXPECT_EQ(o.denetci().cevap(), u8("Tahsilat mı, ödeme mi?"));
    EXPECT_EQ(o.soylenenler.last(), u8("Tahsilat mı, ödeme mi?"));
    EXPECT_TRUE(o.denetci().adaylar().isEmpty());
    EXPECT_EQ(o.kanal().bekleyen(), nullptr);
    EXPECT_TRUE(o.gidilenler.isEmpty());

    // Yazma niyetinin sorusu taslağı hemen gönderir ve söylenmez (şerit konuşur).
    const qsizetype soylenen = o.soylenenler.size();
    o.komut(u8("ahmet yılmaz'dan tahsilat"));
    // The cast gives null for any other kind of draft, so the assertion checks the type as well as
    // the presence of a draft.
    auto t = std::dynamic_pointer_cast<const TahsilatTaslagi>(o.kanal().bekleyen());
    ASSERT_TRUE(t);
    // The command names no amount, so the draft is incomplete and must not be approvable by voice.
    // What was understood, the customer, is already filled in.
    EXPECT_TRUE(t->sesliOnayKapali);
    EXPECT_EQ(t->duyulanMetin, u8("ahmet yılmaz'dan tahsilat"));
    ASSERT_TRUE(t->cari);
    EXPECT_EQ(t->cari->id, 1);
    EXPECT_EQ(o.gidilenler, QStringList{QStringLiteral("tahsilat")});
    EXPECT_EQ(o.soylenenler.size(), soylenen);
    EXPECT_NE(o.denetci().cevap(), std::nullopt);
}

TEST(AsistanDenetcisi, TaslaklarVeIptal) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    // This sentence leaves nothing open: "beş yüz lira" becomes 500.00 and "nakit" leads to the
    // cash account, id 1. Approval by voice therefore stays possible, unlike in the draft without
    // an amount.
    o.komut(u8("Ahmet Yılmaz'dan beş yüz lira nakit tahsilat"));
    auto t = std::dynamic_pointer_cast<const TahsilatTaslagi>(o.kanal().bekleyen());
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->tahsilat);
    EXPECT_EQ(t->tutar, QStringLiteral("500.00"));
    EXPECT_EQ(t->hesapId, 1);
    EXPECT_FALSE(t->sesliOnayKapali);
    EXPECT_EQ(o.denetci().cevap(), u8("Taslak ekranda. Özeti dinleyip onaylayın."));
    // The controller stays silent although it has an answer on screen, because the approval strip
    // is the one that reads the summary aloud.
    EXPECT_TRUE(o.soylenenler.isEmpty());

    // Yalnız ürün adlı satış satırları okur; yerelde olmayan ürün taslağa girmez.
    o.komut(u8("iki süt sat"));
    auto s = std::dynamic_pointer_cast<const SatisTaslagi>(o.kanal().bekleyen());
    ASSERT_TRUE(s);
    ASSERT_EQ(s->satirlar.size(), 1u);
    EXPECT_EQ(s->satirlar[0].urun.id, 3);
    // The command says nothing about payment, so the products go to the basket and the sale does
    // not move on to the payment step.
    EXPECT_FALSE(s->odemeyeGec());
    EXPECT_EQ(o.denetci().cevap(), u8("İki süt sepete ekleniyor."));

    o.komut(u8("yeni cari Mehmet Kaya"));
    ASSERT_EQ(o.hizliCariler.size(), 1);
    EXPECT_EQ(o.hizliCariler[0]->ad, u8("Mehmet Kaya"));
    EXPECT_EQ(o.denetci().cevap(), u8("Taslak ekranda. Özeti dinleyip onaylayın."));

    // Son kaydın iptali: önce iptal edilebilir kayıt yok, bir satıştan sonra onun taslağı.
    o.komut(u8("son kaydı iptal et"));
    EXPECT_EQ(o.denetci().cevap(), u8("İptal edilebilecek kayıt yok."));
    const YazmaSonucu satis = o.defter().satisYaz();
    ASSERT_TRUE(satis.ok) << satis.mesaj.value_or(QString()).toStdString();
    o.komut(u8("son kaydı iptal et"));
    auto i = std::dynamic_pointer_cast<const IptalTaslagi>(o.kanal().bekleyen());
    ASSERT_TRUE(i);
    // The draft is tied to the sale by its client UUID, so the cancellation aims at exactly the
    // record just written.
    EXPECT_EQ(i->clientUuid, satis.clientUuid);
    EXPECT_EQ(o.gidilenler.last(), QStringLiteral("kayitlar"));
    EXPECT_EQ(o.denetci().cevap(),
              u8("Son kaydın iptal penceresi açıldı; gerekçeyi yazıp onaylayın."));
}

TEST(AsistanDenetcisi, SepetKomutlari) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    // No basket has been opened yet, so the command must answer without one.
    o.komut(u8("sepeti boşalt"));
    EXPECT_EQ(o.denetci().cevap(), u8("Satış ekranında sepet yok."));

    SepetDurumu& sepet = o.sepetAc();
    KesintiOkuma& okuma = *o.defter().kurulum()->okuma();
    ASSERT_TRUE(sepet.urunEkle(*okuma.urun(3)));
    // This line is typed in by hand and has no product card behind it. It shares its name with
    // product 4, which sets up the check that it cannot be reached by voice.
    ASSERT_TRUE(sepet.elleSatir(u8("Peynir"), QStringLiteral("5.00"), QStringLiteral("0.20")));
    // The total is read from the basket when the lambda is called, not when it is defined, so the
    // expected text follows the changes made by the commands.
    const auto toplam = [&] {
        return u8("Sepet toplamı ") + tutarOkunus(Dec(sepet.ozet()->sepet.total)) + ".";
    };
    struct Durum {
        const char* komut;
        std::function<QString()> cevap;
    };
    // The order of the rows matters: each command acts on the basket left by the one before. The
    // total is asked first with both lines present and last after the basket has been emptied.
    const std::vector<Durum> durumlar = {
        {"toplam", [&] { return toplam(); }},
        {"sütü 3 yap", [&] { return u8("Süt ") + miktarOkunus(Dec(3)) + ". " + toplam(); }},
        // Kartsız satır hiç eşleşmez.
        {"peyniri çıkar", [] { return u8("Bu ürün sepette yok."); }},
        {"sütü çıkar", [&] { return u8("Süt sepetten çıkarıldı. ") + toplam(); }},
        {"sepeti boşalt", [] { return u8("Sepet boşaltıldı."); }},
        {"toplam", [] { return u8("Sepet toplamı sıfır lira."); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.komut);
        o.komut(u8(d.komut));
        // The expected text is computed after the command has run, so it quotes the total that
        // results from the change.
        EXPECT_EQ(o.denetci().cevap(), d.cevap());
        EXPECT_EQ(o.soylenenler.last(), d.cevap());
    }
    EXPECT_TRUE(sepet.bos());
}

// Doğru bildirimler: kabuğun gidemediği ekran, firmanın türüne uymayan taslak ve yazma hizmeti
// olmayan eşitleme hiçbir şey saklamaz ve göndermez.
TEST(AsistanDenetcisi, DogruBildirimler) {
    struct Durum {
        const char* ad;
        // The settings give the company type, whether there is a write service, and the kind of
        // area. Empty braces mean the fixture's defaults.
        AsistanOrtami::Ayar ayar;
        // This is what the shell answers when it is asked to open a screen. With false, even a
        // valid sale command must end in a refusal.
        bool gidilebilir;
        const char* komut;
        const char* cevap;
    };
    const std::vector<Durum> durumlar = {
        {"gidilemeyen ekran", {}, false, "ayarlar", "Ayarlar ekranı bu alanda yok."},
        {"gidilen ekran", {}, true, "ayarlar", "Ayarlar ekranı açıldı."},
        {"apartmanın tahsilatı aidattır",
         {QStringLiteral("apartman"), true, AlanTuru::apartman},
         true,
         "Ahmet Yılmaz'dan beş yüz lira nakit tahsilat",
         "Bu işlem bu alanda sesle yapılamıyor."},
        {"kişiselde satış yok",
         {QStringLiteral("kisisel"), true, AlanTuru::kisisel},
         true,
         "iki süt sat",
         "Bu işlem bu alanda sesle yapılamıyor."},
        {"kabuk gidemedi", {}, false, "iki süt sat", "Bu işlem bu alanda sesle yapılamıyor."},
        {"hizmetsiz eşitleme",
         {QStringLiteral("ticari"), false, AlanTuru::isletme},
         true,
         "eşitle",
         "Eşitleme şu anda başlatılamıyor."},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        AsistanOrtami o(d.ayar);
        asistanVerisi(o.defter());
        o.gidilebilir = d.gidilebilir;
        // Without a service there is no queue to read, so 0 is just a placeholder and the
        // comparison below is skipped for that row.
        const qint64 giden = o.defter().hizmet() ? o.defter().hizmet()->bekleyen() : 0;
        o.komut(u8(d.komut));
        EXPECT_EQ(o.denetci().cevap(), u8(d.cevap));
        EXPECT_EQ(o.soylenenler.last(), u8(d.cevap));
        // A refusal must leave no trace: no draft waits on the channel, and the number of outgoing
        // records is unchanged.
        EXPECT_EQ(o.kanal().bekleyen(), nullptr);
        if (o.defter().hizmet()) {
            EXPECT_EQ(o.defter().hizmet()->bekleyen(), giden);
        }
    }

    // Hizmet varken eşitleme gerçekten başlar.
    AsistanOrtami o;
    o.komut(u8("eşitle"));
    EXPECT_EQ(o.denetci().cevap(), u8("Eşitleme başlatıldı."));
    // The sync that was just started has to finish before the fixture is torn down.
    o.defter().islerBitsin();
}

TEST(AsistanDenetcisi, DinlemeVeKapanis) {
    AsistanOrtami o;
    // Yazılı girdide dinleme hazır olmaz: söylenmeden yazılı komut iletisi.
    gorevBekle(o.denetci().dinle());
    EXPECT_EQ(o.denetci().cevap(), u8("Bu cihazda komutlar yazılarak verilir."));
    EXPECT_TRUE(o.soylenenler.isEmpty());
    EXPECT_EQ(o.denetci().durum(), AsistanDurumu::bos);
    // Letting go without a listening session having started is allowed. The answer from above is
    // still there at the end of the test.
    gorevBekle(o.denetci().birak());

    // Kapatılan denetçi komutu yok sayar ve kimseye bildirmez.
    int bildirim = 0;
    QObject::connect(&o.denetci(), &Gozlenebilir::degisti, [&] { ++bildirim; });
    o.denetci().dispose();
    o.komut(u8("yardım"));
    EXPECT_EQ(bildirim, 0);
    // The earlier answer is still in place, the examples stay closed and nothing was spoken, so
    // the command after dispose() had no effect.
    EXPECT_EQ(o.denetci().cevap(), u8("Bu cihazda komutlar yazılarak verilir."));
    EXPECT_FALSE(o.denetci().ornekler());
    EXPECT_TRUE(o.soylenenler.isEmpty());
}

// Günün satışı özet ekranının okuduğu rakamdır: satış gönderilip sunucunun özetine girdikten
// sonra da (günlük kasanın "giren"i artık sıfırken) cevap aynı kalır.
TEST(AsistanDenetcisi, GununSatisiOzetEkraniylaAyni) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    const QDate bugun = yerelTarih(o.defter().simdi());
    // The expected sentence is fixed once and used both before and after the sync, since the point
    // is that the answer does not change.
    const QString beklenen = u8("Bugün satış ") + tutarOkunus(Dec("245.00")) + u8(", bir satış.");

    // Gönderilmeden önce: yerel satış.
    const YazmaSonucu satis = o.defter().satisYaz(QStringLiteral("245.00"));
    ASSERT_TRUE(satis.ok) << satis.mesaj.value_or(QString()).toStdString();
    o.komut(u8("bugün ne kadar satış yaptım"));
    EXPECT_EQ(o.denetci().cevap(), beklenen);

    // Eşitlemeden sonra: olay reddedilmiş gibi yerelden düşer, satış sunucunun özetindedir.
    o.defter().sql(QStringLiteral("UPDATE giden SET durum = 'ret' WHERE client_uuid = ?"),
                   {satis.clientUuid});
    const QString gun = bugun.toString(Qt::ISODate);
    o.defter().meta(QStringLiteral("summary"),
                    QStringLiteral(R"({"at":"%1","date":"%2","sales_today":{"count":1,)"
                                   R"("total":"245.00"}})")
                        .arg(isoMetni(o.defter().simdi()), gun));
    const CihazOzeti ozet = o.defter().kurulum()->okuma()->cihazOzeti(o.defter().simdi());
    // The figure of the summary screen is checked first. If it were wrong, comparing the spoken
    // answer with it would prove nothing.
    ASSERT_EQ(ozet.satisBugun.toplam, QStringLiteral("245.00"));
    for (const char* komut : {"bugün ne kadar satış yaptım", "bugünkü satışlar ne kadar"}) {
        SCOPED_TRACE(komut);
        o.komut(u8(komut));
        EXPECT_EQ(o.denetci().cevap(), beklenen);
    }
    // Gider sorusu gideri, genel özet satış ve tahsilatı giren, gideri çıkan olarak söyler.
    o.komut(u8("bugün gider ne kadar"));
    EXPECT_EQ(o.denetci().cevap(), u8("Bugün gider yok."));
    o.komut(u8("gün sonu"));
    // The sale is the last argument and the zero before it is the expense, so the summary names
    // 245.00 as money in although there is no local sale any more.
    EXPECT_EQ(o.denetci().cevap(), gunlukOzetOkunusu(bugun, bugun, Dec("0"), Dec("245.00")));
}

// Bir kaydın beklenmeyen türdeki değeri (stokta, bakiyede ikili veri; adı ikili veri olan ürün)
// kataloğu düşürmez: öteki komutlar çalışır, yalnız o değer eksik sayılır.
TEST(AsistanDenetcisi, BozukDegerKataloguDusurmez) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    o.defter().urunEkle(5, u8("Simit"), fiyatli("5.00"));
    // SQLite stores a blob in these columns whatever type they were declared with, so such a value
    // can be met when reading.
    o.defter().sql(QStringLiteral("UPDATE urun SET stok = x'00ff' WHERE id = 4"));
    o.defter().sql(QStringLiteral("UPDATE cari SET bakiye = x'00ff' WHERE id = 1"));
    o.defter().sql(QStringLiteral("UPDATE hesap SET bakiye = x'00ff' WHERE id = 2"));
    o.defter().sql(QStringLiteral("UPDATE urun SET ad = x'00ff' WHERE id = 1"));
    const SesKatalogu k = o.katalog();
    // Five products were added and the one with the unreadable name is left out, since a product
    // without a name cannot be matched to speech. An unreadable balance or stock does not remove
    // its record, so the counts of customers and accounts stay whole.
    EXPECT_EQ(k.urunler.size(), 4);  // adı okunamayan ürün dışarıda
    EXPECT_EQ(k.cariler.size(), 1);
    EXPECT_EQ(k.hesaplar.size(), 2);

    o.komut(u8("yardım"));
    EXPECT_EQ(o.denetci().cevap(), u8("Örnek komutlar ekranda."));
    o.komut(u8("simit kaç lira"));
    EXPECT_EQ(o.denetci().cevap(), u8("Simit fiyatı ") + tutarOkunus(Dec("5.00")) + ".");
    o.komut(u8("peynir stoğu"));
    // An unreadable stock gets the general answer, whereas a stock that is simply absent is
    // answered with the product's name, as in the first test.
    EXPECT_EQ(o.denetci().cevap(), u8("Bu bilgi bu cihazda yok."));
}

// Katalogda adın başıyla bulunmayan ürün, satış ekranının ürün aramasıyla bulunur: tek sonuç
// alınır, birden çoğu aday düğmeleri olur (aynı adlılar barkodla ayrılır), hiç sonuç yoksa
// cevap ekranda olmayan bir listeyi göstermez.
TEST(AsistanDenetcisi, UrunAramasiVeAdaylar) {
    AsistanOrtami o;
    asistanVerisi(o.defter());
    // The spoken word "ayran" stands in the middle of this name, so matching from the start of the
    // name cannot find it and the product search has to.
    o.defter().urunEkle(10, u8("Sütaş Ayran 1 L"), fiyatli("15.00"));
    o.defter().urunEkle(11, u8("Tost Ekmeği"), fiyatli("20.00"));

    o.komut(u8("iki ayran bir tost ekmeği sat"));
    auto s = std::dynamic_pointer_cast<const SatisTaslagi>(o.kanal().bekleyen());
    ASSERT_TRUE(s);
    ASSERT_EQ(s->satirlar.size(), 2u);
    EXPECT_EQ(s->satirlar[0].urun.id, 10);
    EXPECT_EQ(Dec(s->satirlar[0].miktar).toString(), Dec(2).toString());
    EXPECT_EQ(s->satirlar[1].urun.id, 11);
    EXPECT_TRUE(o.denetci().cevap()->startsWith(u8("İki sütaş ayran 1 l")))
        << o.denetci().cevap()->toStdString();
    o.komut(u8("ayran kaç lira"));
    EXPECT_EQ(o.denetci().cevap(), u8("Sütaş Ayran 1 L fiyatı ") + tutarOkunus(Dec("15.00")) + ".");

    // Birden çok sonuç: aday düğmeleri, aynı adlılar barkodla; seçilen satırın miktarı kalır.
    o.defter().vt().db().islem([&] {
        for (int id : {12, 13}) {
            o.defter().vt().urunYaz(id, u8("Pınar Ayran"), QStringLiteral("86900%1").arg(id),
                                    QStringLiteral("adet"), QStringLiteral("0.20"), std::nullopt,
                                    QStringLiteral("{}"));
        }
    });
    o.komut(u8("üç ayran sat"));
    // Three candidates: the "Sütaş Ayran" from above and the two new "Pınar Ayran" products.
    ASSERT_EQ(o.denetci().adaylar().size(), 3);
    EXPECT_TRUE(o.denetci().cevap()->endsWith(u8(" Listeden seçin.")));
    QStringList yazilar;
    for (const AsistanAdayi& a : o.denetci().adaylar()) yazilar << a.yazi();
    EXPECT_TRUE(yazilar.contains(u8("Pınar Ayran · 8690012"))) << yazilar.join(" | ").toStdString();
    EXPECT_TRUE(yazilar.contains(u8("Pınar Ayran · 8690013")));
    // The button is found by its text, so the test does not depend on the order in which the
    // search lists its results.
    qsizetype secilen = yazilar.indexOf(u8("Pınar Ayran · 8690013"));
    o.adaySec(secilen);
    s = std::dynamic_pointer_cast<const SatisTaslagi>(o.kanal().bekleyen());
    ASSERT_TRUE(s);
    ASSERT_EQ(s->satirlar.size(), 1u);
    EXPECT_EQ(s->satirlar[0].urun.id, 13);
    // The quantity from the original sentence, "üç", must survive the detour through the
    // candidates.
    EXPECT_EQ(Dec(s->satirlar[0].miktar).toString(), Dec(3).toString());

    // Hiç sonuç yok: ad söylenir, liste olmadığı için "listeden seçin" denmez.
    o.komut(u8("iki kefir sat"));
    EXPECT_EQ(o.denetci().cevap(), u8("Kefir bulunamadı."));
    EXPECT_TRUE(o.denetci().adaylar().isEmpty());
}

// Sesle onaylanamayan taslağın şeridi beklerken (seçim gereken taslak, cihazda ses yok; ya da
// konuşan hazır ama özeti duyuramadı) yeni bir soru cevaplanır, "evet, onayla deyin" denmez;
// yazılan "evet onayla" her seferinde düğmenin nedenini gösterir (özet yeniden okunmaz), "vazgeç"
// taslağı bırakır. Sesle onaylanabilen şerit ise her metni onay yanıtı sayar.
TEST(AsistanDenetcisi, SesleOnaylanamayanTaslakKomutlariTutmaz) {
    const struct {
        const char* ad;
        bool secim;
        bool hazir;
        bool duyulur;
        QString onayCevabi;
    } durumlar[] = {
        {"seçim bekleyen taslak, cihazda ses yok", true, false, false,
         OnaySeridiDurumu::kSecimGerekli},
        {"konuşan hazır, özet duyulmadı", false, true, false, OnaySeridiDurumu::kSesliOkumaYok},
        {"sesle onaylanabilen taslak", false, true, true, SesMetinleri::kOnaylandi},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        AsistanOrtami o;
        asistanVerisi(o.defter());
        DuyuruKaydi duyurular;
        // The speaker is shared: the strip receives it through the factory lambda, and the test
        // keeps its own pointer to read what was spoken.
        auto ses = std::make_shared<SeritSesi>();
        ses->hazirMi = d.hazir;
        ses->duyulur = d.duyulur;
        QWidget ekran;
        new AsistanKanaliKapsami(&o.kanal(), &ekran);
        new QVBoxLayout(&ekran);
        // The same connection object goes to the strip's settings and to the channel, and through
        // it a typed "evet onayla" or "vazgeç" reaches the strip.
        auto baglanti = std::make_shared<OnayBaglantisi>();
        int onay = 0;
        int vazgec = 0;
        OnaySeridiAyari a;
        a.ozet.baslik = QStringLiteral("gider");
        a.ozet.tutar = Dec("250.00");
        a.secimGerekli = d.secim;
        a.onayla = [&onay]() -> QCoro::Task<bool> {
            ++onay;
            co_return true;
        };
        a.vazgec = [&vazgec] { ++vazgec; };
        a.baglanti = baglanti;
        auto* serit = new OnaySeridi(std::move(a), &ekran, [ses](const QWidget*) { return ses; });
        ekran.layout()->addWidget(serit);
        o.kanal().setBaglanti(baglanti);
        ekran.show();
        // The wait ends when the strip's reading attempt is over, which happens even if the
        // speaker was not ready or was not heard. Sending commands earlier would catch the strip
        // before it had settled.
        ASSERT_TRUE(kosulBekle([&] { return serit->durum()->okundu(); }));
        const QStringList okunan = ses->soylenenler;

        o.komut(u8("süt kaç para"));
        if (d.duyulur) {
            // A strip that can be approved by voice takes even a price question as an unclear
            // answer to its own question, so the price is not given.
            EXPECT_EQ(o.denetci().cevap(), OnaySeridiDurumu::kBelirsiz);
        } else {
            EXPECT_EQ(o.denetci().cevap(),
                      u8("Süt fiyatı ") + tutarOkunus(Dec("30.00")) + QStringLiteral("."));
        }
        // Where voice approval works, one "evet onayla" is enough. In the other rows it is sent
        // twice to show that the second try gets the same reason as the first.
        const int onayDenemesi = d.duyulur ? 1 : 2;
        for (int i = 0; i < onayDenemesi; ++i) {
            o.komut(u8("evet onayla"));
            EXPECT_EQ(o.denetci().cevap(), d.onayCevabi);
        }
        // The approval callback must run just once in the voice-approved row and not at all in the
        // others, whatever was typed.
        EXPECT_EQ(onay, d.duyulur ? 1 : 0);
        if (!d.duyulur) {
            // Özet yeniden okunmaya kalkılmadı.
            EXPECT_EQ(ses->soylenenler, okunan);
        }
        // Giving up works in all three rows, even after the approval in the last one, because the
        // strip stays attached until the channel is told that it has closed.
        o.komut(u8("vazgeç"));
        EXPECT_EQ(vazgec, 1);
        EXPECT_EQ(o.denetci().cevap(), SesMetinleri::kTaslakBirakildi);
        // The connection is taken off the channel before the screen and the strip are destroyed at
        // the end of the loop body.
        o.kanal().onayKapandi(baglanti);
    }
}

}  // namespace lorbek::test
