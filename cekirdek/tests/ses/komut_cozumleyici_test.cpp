// Komut çözümleyici: (katalog, an, bağlam, komut) → sonucun tanı JSON'u, aile aile.
#include <gtest/gtest.h>

#include "ses/komut_cozumleyici.h"
#include "ses/metin_normal.h"
#include "ses/okunus.h"
#include "utf8_metin.h"

using namespace lorbek;

namespace {

// Aliases are optional and taken by value, so the list can be moved into the record.
AdKaydi k(const char* anahtar, const char* ad, QStringList esAdlar = {}) {
    return AdKaydi{u8(anahtar), u8(ad), std::move(esAdlar)};
}

// Hesaplar dışında bütün kataloglar aynı adları taşır.
SesKatalogu katalogKur(QList<AdKaydi> hesaplar, QHash<QString, QString> turler) {
    SesKatalogu s;
    // These names are picked to collide. Three records start with Mehmet, so the first name alone
    // stays ambiguous; Altı Yol Market begins with a number word that could be taken for part of
    // an amount; Dünya Market begins with the letters of dün, a date word. Changing or adding a
    // name here can alter the candidates and messages expected in many tables below.
    s.cariler =
        AdListesi({k("c:1", "Ahmet Yılmaz"), k("c:2", "Ayşe Demir"), k("c:3", "Güneş Market"),
                   k("c:4", "Altı Yol Market"), k("c:5", "Mehmet Kaya"), k("c:6", "Mehmet Kara"),
                   k("c:8", "Mehmet Koç"), k("cu:0190a", "Dünya Market")});
    // u:7 and u:8 share the name Simit, so no spoken form can tell them apart and a question must
    // follow. Süt 1 L is reachable by the alias Süt, which is what the commands say. A product
    // called Kasa shares its name with the word for a cash account and a screen, and "bir kasa
    // sat" has to find the product.
    s.urunler = AdListesi({k("u:1", "Ekmek"), k("u:2", "Peynir"), k("u:3", "Elma"),
                           k("u:4", "Süt 1 L", {u8("Süt")}), k("u:7", "Simit"), k("u:8", "Simit"),
                           k("u:9", "Domates"), k("u:10", "Kasa")});
    s.hesaplar = AdListesi(std::move(hesaplar));
    s.kategoriler = AdListesi({k("k:1", "Elektrik"), k("k:2", "Yakıt"), k("k:3", "Temizlik")});
    // Types are looked up by account key, so the keys here must be the ones used in hesaplar. An
    // account without an entry simply has no known type.
    s.hesapTurleri = std::move(turler);
    return s;
}

// Bir kasa, bir banka, bir kart hesabı.
const SesKatalogu& ana() {
    // Built on the first call and then shared by the tests through a const reference. A test that
    // needs a different catalogue has to copy it first, as UrunAramasi does.
    static const SesKatalogu s = katalogKur(
        {k("h:1", "Merkez Kasa"), k("h:2", "Ziraat Bankası"), k("h:3", "Yapı Kredi POS")},
        {{u8("h:1"), u8("cash")}, {u8("h:2"), u8("bank")}, {u8("h:3"), u8("card")}});
    return s;
}

// İki kasa, bir banka, kart yok.
const SesKatalogu& ikiKasali() {
    // List order shows in the results: the question about two cash accounts names h:1 before h:4,
    // as they stand here.
    static const SesKatalogu s =
        katalogKur({k("h:1", "Merkez Kasa"), k("h:4", "Şube Kasası"), k("h:2", "Ziraat Bankası")},
                   {{u8("h:1"), u8("cash")}, {u8("h:4"), u8("cash")}, {u8("h:2"), u8("bank")}});
    return s;
}

// Yalnız kasa; türü bilinmeyen bir hesap.
const SesKatalogu& yalnizKasa() {
    // h:9 has no type on purpose. It can be reached by its name, but not by a payment word such as
    // nakit or kartla.
    static const SesKatalogu s =
        katalogKur({k("h:1", "Merkez Kasa"), k("h:9", "Çek Portföyü")}, {{u8("h:1"), u8("cash")}});
    return s;
}

// A fixed day keeps relative dates predictable: dün is 10 March, yarın is 12 March, and this week
// runs up to Sunday, 15 March.
const QDate kKomutBugun(2026, 3, 11);  // çarşamba

// Runs a single command from raw text to diagnostic JSON. bugun can be replaced where the turn of
// a year matters.
QString coz(const SesKatalogu& katalog, SesBaglami baglam, const QString& komut,
            const QDate& bugun = kKomutBugun) {
    // A new parser is made for each command, so no row can depend on what an earlier row left
    // behind.
    return KomutCozumleyici{}
        .coz(komut, katalog, QDateTime(bugun, QTime(14, 30)), baglam)
        ->jsonMetni();
}

// One table row: the context in which the words are heard, the words, and the exact JSON that must
// come back.
struct Durum {
    SesBaglami baglam;
    const char* komut;
    const char* beklenen;
};

// Short names keep the rows of the tables narrow: general, sale, and waiting for confirmation.
constexpr auto G = SesBaglami::genel;
constexpr auto S = SesBaglami::satis;
constexpr auto O = SesBaglami::onayBekliyor;

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the context and
// command printed with it show which row failed.
void dene(const SesKatalogu& katalog, std::initializer_list<Durum> durumlar) {
    for (const Durum& d : durumlar) {
        EXPECT_EQ(coz(katalog, d.baglam, u8(d.komut)), u8(d.beklenen))
            << qPrintable(tanimMetni(d.baglam)) << ": " << d.komut;
    }
}

// Works through the joining of neighbouring string literals, so the argument must itself be a
// quoted literal: NIYET("yardim") becomes {"sonuc":"niyet","tur":"yardim"}. It fits intents
// without fields; others need their JSON written out.
#define NIYET(tur) R"({"sonuc":"niyet","tur":")" tur R"("})"
// Takes a quoted reason in the same way; neden comes before sonuc because the keys are sorted.
#define RED(neden) R"({"neden":")" neden R"(","sonuc":"anlasilmadi"})"

}  // namespace

// Covers the steps that come before a command family is chosen or that several families share:
// empty input, question words, reading the amount, cutting off the description, and dates.
// Punctuation alone counts as empty, and an empty text gives bos even while a confirmation is
// pending, not onayBelirsiz. Writing commands are for today alone: bugün passes, while dün and the
// unresolved weekday salı are both refused with tarihBugunDegil, although cari and amount are
// complete.
TEST(KomutCozumleyici, HazirlikVeYonlendirme) {
    // Name and date words have to be set aside before the amount is read. In "yüz altı yol
    // market'ten" the amount stops at yüz and gives 100.00, where a greedy reading would take altı
    // along and make 106. In "yüz lira 11 mart" the 11 belongs to the date, so no 11 kuruş are
    // added. With two separate amounts neither is chosen and tutar stays null. Words after
    // açıklama land in aciklama: Ayşe Demir is named there, yet the question still offers the
    // three Mehmets.
    dene(
        ana(),
        {
            {G, "   ", RED("bos")},
            {G, "?!", RED("bos")},
            {O, "", RED("bos")},
            {G, "xyz", RED("kalipYok")},
            {G, "ne kadar", RED("kalipYok")},
            // Soru olan ve tutarı olmayan komut yazma ailelerini atlar.
            {G, "bakiye ne kadar",
             R"({"adaylar":[],"alan":"cari","eksik":{"cari":null,"sonuc":"niyet","tur":"cari_bakiye"},"metin":"Hangi carinin bakiyesi?","sonuc":"soru"})"},
            // İki tutar: ilki sayılmaz, tutar sorulur.
            {G, "ahmet yılmaz'dan beş yüz lira ve 300 lira tahsilat",
             R"({"adaylar":[],"alan":"tutar","eksik":{"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":null},"metin":"Birden çok tutar duyuldu. Tutar ne kadar?","sonuc":"soru"})"},
            // Açıklamadan sonrası tutar, cari ya da hesap olarak okunmaz.
            {G, "ahmet yılmaz'dan tahsilat açıklama 500 lira kartla",
             R"({"adaylar":[],"alan":"tutar","eksik":{"aciklama":"500 lira kartla","cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":null},"metin":"Tutar ne kadar?","sonuc":"soru"})"},
            {G, "mehmet'ten 500 lira tahsilat açıklama ayşe demir borcu",
             R"({"adaylar":["c:5","c:6","c:8"],"alan":"cari","eksik":{"aciklama":"ayşe demir borcu","cari":null,"hesap":null,"sesli_onay_kapali":true,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"},"metin":"Hangi cari? Mehmet Kaya, Mehmet Kara ya da Mehmet Koç. Listeden seçin.","sonuc":"soru"})"},
            {G, "zeynep'ten 500 lira tahsilat açıklama ayşe demir borcu",
             R"({"adaylar":[],"alan":"cari","eksik":{"aciklama":"ayşe demir borcu","cari":null,"hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"},"metin":"Zeynep adlı cari bulunamadı. Listeden seçin.","sonuc":"soru"})"},
            {G, "ahmet yılmaz'dan 500 lira tahsilat açıklama",
             R"({"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            // Sayı sözü taşıyan cari adı tutara karışmaz.
            {G, "altı yol market'ten 500 lira tahsilat",
             R"({"cari":"c:4","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            // Tutar okuması adın ya da bugünkü tarihin sayı sözlerine taşmaz (kuruş sanılmaz).
            {G, "yüz lira altı yol market'ten tahsilat",
             R"({"cari":"c:4","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"100.00"})"},
            {G, "yüz altı yol market'ten tahsilat",
             R"({"cari":"c:4","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"100.00"})"},
            {G, "ahmet yılmaz'dan yüz lira 11 mart tahsilat",
             R"({"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"100.00"})"},
            // Tarih sözüyle başlayan ad tarih sayılmaz; yalnız tarih sözü sayılır.
            {G, "dünya market'ten 500 lira tahsilat",
             R"({"cari":"cu:0190a","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "dünya market'in bakiyesi",
             R"({"cari":"cu:0190a","sonuc":"niyet","tur":"cari_bakiye"})"},
            {G, "dün ahmet yılmaz'dan 500 lira tahsilat", RED("tarihBugunDegil")},
            {G, "bugün ahmet yılmaz'dan 500 lira tahsilat",
             R"({"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            // Okunamayan tarih sözü yazmayı durdurur.
            {G, "salı ahmet yılmaz'dan 500 lira tahsilat", RED("tarihBugunDegil")},
        });

    // Exactly at the length limit. The text must get past the length check and fail later for lack
    // of a pattern, which shows that the limit is inclusive.
    const QString uzun = QString(KomutCozumleyici::enCokUzunluk, u'x');
    EXPECT_EQ(coz(ana(), G, uzun), u8(RED("kalipYok")));
    // Blanks at both ends are removed before the length is measured; otherwise this text would be
    // three characters too long.
    EXPECT_EQ(coz(ana(), G, u8("  ") + uzun + u8("\n")), u8(RED("kalipYok")));
    EXPECT_EQ(coz(ana(), G, uzun + u8("x")), u8(RED("cokUzun")));
    // Length is checked before the context is considered, so a pending confirmation also gets
    // cokUzun here.
    EXPECT_EQ(coz(ana(), O, uzun + u8("x")), u8(RED("cokUzun")));
}

// Fixes which family wins when several could match. Help beats everything else in its sentence:
// "ahmet'ten 500 lira tahsilat yardım" is a complete collection, yet it yields yardim. Undoing the
// last record has to be recognised ahead of plain cancelling, since "son satışı iptal et" also
// contains iptal et. Cancelling itself needs a short phrase; the longer "iptal etmek istiyorum
// şimdi" matches no pattern.
TEST(KomutCozumleyici, GezinmeVeDenetim) {
    // A screen word opens a screen when nothing more specific is said. "kasa" alone opens the cash
    // screen, but "kasada ne kadar var" asks for the balance of h:1. "toplam" alone means the
    // basket total, whereas "toplam borç" turns into a balance question without a cari. Both
    // "tahsilat ekranını aç" and "ödeme ekranı" lead to the same target, tahsilat.
    dene(
        ana(),
        {
            {G, "yardım", NIYET("yardim")},
            {G, "ahmet'ten 500 lira tahsilat yardım", NIYET("yardim")},
            {G, "neler yapabilirsin", NIYET("yardim")},
            {G, "tekrar söyle", NIYET("tekrarla")},
            {G, "anlamadım", NIYET("tekrarla")},
            {G, "şimdi eşitle", NIYET("esitle")},
            {G, "senkronize et", NIYET("esitle")},
            {G, "son satışı iptal et", NIYET("son_kaydi_iptal")},
            {G, "son kaydı geri al", NIYET("son_kaydi_iptal")},
            {G, "son tahsilatı sil", NIYET("son_kaydi_iptal")},
            {G, "iptal", NIYET("vazgec")},
            {G, "vazgeçtim", NIYET("vazgec")},
            {G, "dur", NIYET("vazgec")},
            {G, "boş ver", NIYET("vazgec")},
            {G, "iptal etmek istiyorum şimdi", RED("kalipYok")},
            {G, "bekleyen kayıtlar", NIYET("bekleyen_kayitlar")},
            {G, "gönderilmemiş kayıt var mı", NIYET("bekleyen_kayitlar")},
            {G, "reddedilen kayıtlar", NIYET("reddedilen_kayitlar")},
            {G, "kabul edilmeyen kayıtlar", NIYET("reddedilen_kayitlar")},
            {G, "sepeti boşalt", NIYET("sepet_temizle")},
            {S, "sepeti sil", NIYET("sepet_temizle")},
            {G, "sepet toplamı ne", NIYET("sepet_toplam")},
            {G, "toplam", NIYET("sepet_toplam")},
            {G, "ne tuttu", NIYET("sepet_toplam")},
            {G, "kasa", R"({"hedef":"kasa","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "satış", R"({"hedef":"satis","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "tahsilat ekranını aç", R"({"hedef":"tahsilat","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "ödeme ekranı", R"({"hedef":"tahsilat","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "giderlere git", R"({"hedef":"gider","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "cari listesini aç", R"({"hedef":"listeler","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "kayıtları göster", R"({"hedef":"kayitlar","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "ayarlar", R"({"hedef":"ayarlar","sonuc":"niyet","tur":"ekran_ac"})"},
            // Bitirmedir, ekran açmak değil.
            {G, "ödemeye geç",
             R"({"cari":null,"odeme":null,"sonuc":"niyet","tur":"satis_tamamla"})"},
            // Tutar söylenince ekran açılmaz.
            {G, "500 lira tahsilat ekranı",
             R"({"adaylar":[],"alan":"cari","eksik":{"cari":null,"hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"},"metin":"Kimden tahsilat?","sonuc":"soru"})"},
            {G, "toplam borç",
             R"({"adaylar":[],"alan":"cari","eksik":{"cari":null,"sonuc":"niyet","tur":"cari_bakiye"},"metin":"Hangi carinin bakiyesi?","sonuc":"soru"})"},
            {G, "kasada ne kadar var",
             R"({"gun":"2026-03-11","hesap":"h:1","sonuc":"niyet","tur":"kasa_durumu"})"},
            {G, "satışı iptal et", R"({"gun":"2026-03-11","sonuc":"niyet","tur":"gunluk_ozet"})"},
        });
}

// Covers adding lines, changing or removing them, and finishing a sale. Context decides how much
// must be said: in the sale context "iki ekmek bir kilo peynir" is enough, while the general
// context rows use a word such as sat or sepete. A line without a number gets quantity 1, yarım
// gives 0.5 and bir buçuk gives 1.5. Kilo is written as birim kg, but tane leaves no unit. An
// unknown product without sat, "3 armut", is no command at all, whereas "3 armut sat" asks for the
// product.
TEST(KomutCozumleyici, Satis) {
    // Limits act differently by command. Twenty million is above 9.999.999, so adding reports an
    // invalid quantity, while changing a line drops the number and asks "Miktar kaç olsun?" again,
    // just as for zero. Money is no quantity, so "elmayı 500 lira yap" matches nothing. If sat and
    // çıkar meet, the sale wins. Veresiye needs a cari: none leads to a question, and a first name
    // alone, ahmet, is too weak to accept although it has one candidate.
    dene(ana(),
         {
             {S, "iki ekmek bir kilo peynir",
              R"({"satirlar":[{"miktar":"2","urun":"u:1"},{"birim":"kg","miktar":"1","urun":"u:2"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             {S, "iki kilo domates bir buçuk kilo peynir ve yarım ekmek",
              R"({"satirlar":[{"birim":"kg","miktar":"2","urun":"u:9"},{"birim":"kg","miktar":"1.5","urun":"u:2"},{"miktar":"0.5","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             {G, "ekmek sat",
              R"({"satirlar":[{"miktar":"1","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             {G, "3 tane süt sepete",
              R"({"satirlar":[{"miktar":"3","urun":"u:4"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             // Ad olamayan sözcükler ürün sayılmaz; adın kendisi olan ürün sayılır.
             {G, "şimdi iki ekmek sat lütfen",
              R"({"satirlar":[{"miktar":"2","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             {G, "bir kasa sat",
              R"({"satirlar":[{"miktar":"1","urun":"u:10"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             {S, "iki ekmek nakit",
              R"({"odeme":"nakit","satirlar":[{"miktar":"2","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             {G, "iki ekmek sat veresiye ahmet yılmaz",
              R"({"cari":"c:1","odeme":"veresiye","satirlar":[{"miktar":"2","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             {G, "iki ekmek sat veresiye mehmet",
              R"({"adaylar":["c:5","c:6","c:8"],"alan":"cari","eksik":{"odeme":"veresiye","satirlar":[{"miktar":"2","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Hangi cari? Mehmet Kaya, Mehmet Kara ya da Mehmet Koç. Listeden seçin.","sonuc":"soru"})"},
             {G, "iki ekmek sat veresiye",
              R"({"adaylar":[],"alan":"cari","eksik":{"odeme":"veresiye","satirlar":[{"miktar":"2","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Veresiye hangi cariye?","sonuc":"soru"})"},
             {G, "iki ekmek sat veresiye zeynep",
              R"({"adaylar":[],"alan":"cari","eksik":{"odeme":"veresiye","satirlar":[{"miktar":"2","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Zeynep adlı cari bulunamadı. Listeden seçin.","sonuc":"soru"})"},
             // Soru, o ana dek okunan satırları taşır.
             {G, "iki ekmek ve simit sat",
              R"({"adaylar":["u:7","u:8"],"alan":"urun","eksik":{"satirlar":[{"miktar":"2","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Hangi ürün? Aynı adla 2 kayıt var: Simit.","sonuc":"soru"})"},
             {G, "3 armut sat",
              R"({"adaylar":[],"alan":"urun","eksik":{"satirlar":[],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Armut bulunamadı. Ürünü listeden seçin.","sonuc":"soru"})"},
             {G, "ekmek ve 3 sat",
              R"({"adaylar":[],"alan":"urun","eksik":{"satirlar":[{"miktar":"1","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Hangi ürün?","sonuc":"soru"})"},
             {S, "3 armut", RED("kalipYok")},
             {G, "sıfır ekmek sat",
              R"({"adaylar":[],"alan":"miktar","eksik":{"satirlar":[],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Miktar sıfırdan büyük olmalı.","sonuc":"soru"})"},
             {G, "20 milyon ekmek sat",
              R"({"adaylar":[],"alan":"miktar","eksik":{"satirlar":[],"sonuc":"niyet","tur":"satis_ekle"},"metin":"Miktar geçersiz. Sıfırdan büyük ve en çok 9.999.999 olmalı.","sonuc":"soru"})"},
             {G, "dün iki ekmek sat", RED("tarihBugunDegil")},
             {G, "geçen salı armut sat", RED("tarihBugunDegil")},
             // Miktar değiştirme ve çıkarma.
             {G, "elmayı 3 yap",
              R"({"miktar":"3","sonuc":"niyet","tur":"satis_miktar","urun":"u:3"})"},
             {G, "elmanın miktarı iki buçuk olsun",
              R"({"miktar":"2.5","sonuc":"niyet","tur":"satis_miktar","urun":"u:3"})"},
             {G, "elmayı yap",
              R"({"adaylar":[],"alan":"miktar","eksik":{"miktar":null,"sonuc":"niyet","tur":"satis_miktar","urun":"u:3"},"metin":"Miktar kaç olsun?","sonuc":"soru"})"},
             {G, "elmayı sıfır yap",
              R"({"adaylar":[],"alan":"miktar","eksik":{"miktar":null,"sonuc":"niyet","tur":"satis_miktar","urun":"u:3"},"metin":"Miktar kaç olsun?","sonuc":"soru"})"},
             {G, "elmayı 20 milyon yap",
              R"({"adaylar":[],"alan":"miktar","eksik":{"miktar":null,"sonuc":"niyet","tur":"satis_miktar","urun":"u:3"},"metin":"Miktar kaç olsun?","sonuc":"soru"})"},
             {G, "simidi 2 yap",
              R"({"adaylar":["u:7","u:8"],"alan":"urun","eksik":{"miktar":"2","sonuc":"niyet","tur":"satis_miktar","urun":null},"metin":"Hangi ürün? Aynı adla 2 kayıt var: Simit.","sonuc":"soru"})"},
             {G, "elmayı 500 lira yap", RED("kalipYok")},
             {G, "ekmeği çıkar", R"({"sonuc":"niyet","tur":"satis_cikar","urun":"u:1"})"},
             {G, "simidi sepetten kaldır",
              R"({"adaylar":["u:7","u:8"],"alan":"urun","eksik":{"sonuc":"niyet","tur":"satis_cikar","urun":null},"metin":"Hangi ürün? Aynı adla 2 kayıt var: Simit.","sonuc":"soru"})"},
             {G, "ekmeği sat çıkar",
              R"({"satirlar":[{"miktar":"1","urun":"u:1"}],"sonuc":"niyet","tur":"satis_ekle"})"},
             // Bitirme.
             {G, "nakit", R"({"cari":null,"odeme":"nakit","sonuc":"niyet","tur":"satis_tamamla"})"},
             {G, "kartla öde",
              R"({"cari":null,"odeme":"kart","sonuc":"niyet","tur":"satis_tamamla"})"},
             {G, "müşteri peşin ödeme yapacak",
              R"({"cari":null,"odeme":"nakit","sonuc":"niyet","tur":"satis_tamamla"})"},
             {G, "satışı tamamla",
              R"({"cari":null,"odeme":null,"sonuc":"niyet","tur":"satis_tamamla"})"},
             {S, "tamamla", R"({"cari":null,"odeme":null,"sonuc":"niyet","tur":"satis_tamamla"})"},
             {G, "tamamla", RED("kalipYok")},
             {G, "veresiye ahmet yılmaz",
              R"({"cari":"c:1","odeme":"veresiye","sonuc":"niyet","tur":"satis_tamamla"})"},
             {G, "ahmet yılmaz'a veresiye yaz",
              R"({"cari":"c:1","odeme":"veresiye","sonuc":"niyet","tur":"satis_tamamla"})"},
             // Belirsiz ad: tek adaylı soru, belirsiz ad işareti.
             {
                 G, "ahmet'e veresiye",
                 R"({"adaylar":["c:1"],"alan":"cari","eksik":{"cari":null,"odeme":"veresiye","sesli_onay_kapali":true,"sonuc":"niyet","tur":"satis_tamamla"},"metin":"Hangi cari? Ahmet Yılmaz. Listeden seçin.","sonuc":"soru"})"},
             {G, "veresiye",
              R"({"adaylar":[],"alan":"cari","eksik":{"cari":null,"odeme":"veresiye","sonuc":"niyet","tur":"satis_tamamla"},"metin":"Veresiye hangi cariye?","sonuc":"soru"})"},
             {G, "dün veresiye ahmet yılmaz", RED("tarihBugunDegil")},
             // Ödeme sözü bir cari adının yanındaysa tahsilat ailesine kalır.
             {G, "ahmet yılmaz nakit", RED("kalipYok")},
             {G, "500 lira nakit", RED("kalipYok")},
         });
}

// Direction comes from two sources that must agree: the verb and the suffix on the cari name. With
// -dan and no verb the result is a collection, with -a a payment, provided an amount was spoken.
// Should they contradict, the parser asks about tur, and the unfinished intent follows the verb:
// "ahmet yılmaz'dan 500 lira ödedim" is held as odeme with cari and amount filled in. When both
// verbs occur, the question carries a tahsilat without any fields.
TEST(KomutCozumleyici, TahsilatVeOdeme) {
    // Amounts follow Turkish notation, so 1.250,50 becomes 1250.50 and 12.000 becomes 12000.00,
    // which is above the limit and sets sesli_onay_kapali. Zero and ten million both give
    // tutarGecersiz. Payment words select an account by type: nakit h:1, havale h:2, kartla h:3; a
    // spoken account name does the same directly. "ayse demirden" without Turkish letters still
    // counts as a certain name, but the unknown word hanım after a full name marks it as
    // uncertain. Group words such as herkesten are not looked up as a cari.
    dene(
        ana(),
        {
            {G, "Ahmet Yılmaz'dan beş yüz lira nakit tahsilat",
             R"({"cari":"c:1","hesap":"h:1","sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "ahmet yılmaz'dan 500 lira havale ile tahsilat",
             R"({"cari":"c:1","hesap":"h:2","sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "ahmet yılmaz'dan 1.250,50 tl ziraat bankasına tahsil et",
             R"({"cari":"c:1","hesap":"h:2","sonuc":"niyet","tur":"tahsilat","tutar":"1250.50"})"},
            // Fiil yoksa yön adın ekinden; tutar yoksa bu aile bir şey vermez.
            {G, "Ahmet Yılmaz'dan beş yüz lira",
             R"({"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "ahmet yılmaz'a 300 lira",
             R"({"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"odeme","tutar":"300.00"})"},
            {G, "Ahmet Yılmaz'dan", RED("kalipYok")},
            {G, "ahmet yılmaz'a 300 lira ödedim",
             R"({"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"odeme","tutar":"300.00"})"},
            {G, "ahmet yılmaz'dan 500 lira ödedim",
             R"({"adaylar":[],"alan":"tur","eksik":{"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"odeme","tutar":"500.00"},"metin":"Tahsilat mı, ödeme mi?","sonuc":"soru"})"},
            {G, "ahmet yılmaz'a 500 lira tahsilat",
             R"({"adaylar":[],"alan":"tur","eksik":{"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"},"metin":"Tahsilat mı, ödeme mi?","sonuc":"soru"})"},
            {G, "ahmet yılmaz'dan 500 lira tahsil ettim ödedim",
             R"({"adaylar":[],"alan":"tur","eksik":{"cari":null,"hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":null},"metin":"Tahsilat mı, ödeme mi?","sonuc":"soru"})"},
            // Kesin ad: 0.97 ve üstü, ardından bilinmeyen sözcük yok.
            {G, "ayşe demir hanım'dan 500 lira tahsilat",
             R"({"cari":"c:2","hesap":null,"sesli_onay_kapali":true,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "ayse demirden 500 lira tahsilat",
             R"({"cari":"c:2","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "mehmet'ten 200 lira kartla tahsilat",
             R"({"adaylar":["c:5","c:6","c:8"],"alan":"cari","eksik":{"cari":null,"hesap":"h:3","sesli_onay_kapali":true,"sonuc":"niyet","tur":"tahsilat","tutar":"200.00"},"metin":"Hangi cari? Mehmet Kaya, Mehmet Kara ya da Mehmet Koç. Listeden seçin.","sonuc":"soru"})"},
            {G, "300 lira ödedim",
             R"({"adaylar":[],"alan":"cari","eksik":{"cari":null,"hesap":null,"sonuc":"niyet","tur":"odeme","tutar":"300.00"},"metin":"Kime ödeme?","sonuc":"soru"})"},
            {G, "ahmet yılmaz'dan tahsilat",
             R"({"adaylar":[],"alan":"tutar","eksik":{"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":null},"metin":"Tutar ne kadar?","sonuc":"soru"})"},
            {G, "ahmet yılmaz'dan 12.000 lira tahsilat",
             R"({"cari":"c:1","hesap":null,"sesli_onay_kapali":true,"sonuc":"niyet","tur":"tahsilat","tutar":"12000.00"})"},
            {G, "herkesten tahsilat", RED("kalipYok")},
            {G, "carilerden tahsil et", RED("kalipYok")},
            {G, "malzeme aldım 500 lira", RED("kalipYok")},
            {G, "ahmet yılmaz'dan 500 lira ürün bedeli tahsil aldım",
             R"({"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "dün ahmet yılmaz'a 300 lira ödedim", RED("tarihBugunDegil")},
            {G, "ahmet yılmaz'dan 0 lira tahsilat", RED("tutarGecersiz")},
            {G, "ahmet yılmaz'dan on milyon lira tahsilat", RED("tutarGecersiz")},
        });
}

// An expense needs a category and an amount; account and cari are optional. An unnamed account is
// written as null, but an unnamed cari has no key at all. A cari that is named but ambiguous still
// leads to a question, as with mehmet'e. The voice limit applies as elsewhere: 10000 lira carries
// no sesli_onay_kapali, 12000 does.
TEST(KomutCozumleyici, Gider) {
    // Refusals come before questions. "300 lira gider" asks for the category, but with dün in
    // front the same words are refused for the date, and "0 lira gider" is refused for the amount
    // although its category is missing as well. A leftover word that fits no category is repeated
    // in the message, as with Kırtasiye, so the user hears what was not found.
    dene(
        ana(),
        {
            {G, "elektrik faturası 450 lira gider kasadan",
             R"({"hesap":"h:1","kategori":"k:1","sonuc":"niyet","tur":"gider","tutar":"450.00"})"},
            {G, "kartla 500 lira yakıt gideri",
             R"({"hesap":"h:3","kategori":"k:2","sonuc":"niyet","tur":"gider","tutar":"500.00"})"},
            {G, "yakıt gideri 10000 lira",
             R"({"hesap":null,"kategori":"k:2","sonuc":"niyet","tur":"gider","tutar":"10000.00"})"},
            {G, "12000 lira yakıt gideri nakit",
             R"({"hesap":"h:1","kategori":"k:2","sesli_onay_kapali":true,"sonuc":"niyet","tur":"gider","tutar":"12000.00"})"},
            {G, "güneş market'e 300 lira temizlik masrafı",
             R"({"cari":"c:3","hesap":null,"kategori":"k:3","sonuc":"niyet","tur":"gider","tutar":"300.00"})"},
            {G, "mehmet'e 300 lira temizlik masrafı",
             R"({"adaylar":["c:5","c:6","c:8"],"alan":"cari","eksik":{"hesap":null,"kategori":"k:3","sesli_onay_kapali":true,"sonuc":"niyet","tur":"gider","tutar":"300.00"},"metin":"Hangi cari? Mehmet Kaya, Mehmet Kara ya da Mehmet Koç. Listeden seçin.","sonuc":"soru"})"},
            {G, "kırtasiye 300 lira gider",
             R"({"adaylar":[],"alan":"kategori","eksik":{"hesap":null,"kategori":null,"sonuc":"niyet","tur":"gider","tutar":"300.00"},"metin":"Kırtasiye kategorisi bulunamadı. Listeden seçin.","sonuc":"soru"})"},
            {G, "300 lira gider",
             R"({"adaylar":[],"alan":"kategori","eksik":{"hesap":null,"kategori":null,"sonuc":"niyet","tur":"gider","tutar":"300.00"},"metin":"Hangi gider kategorisi?","sonuc":"soru"})"},
            {G, "yakıt masrafı",
             R"({"adaylar":[],"alan":"tutar","eksik":{"hesap":null,"kategori":"k:2","sonuc":"niyet","tur":"gider","tutar":null},"metin":"Tutar ne kadar?","sonuc":"soru"})"},
            {G, "beş yüz lira ve 300 lira yakıt gideri",
             R"({"adaylar":[],"alan":"tutar","eksik":{"hesap":null,"kategori":"k:2","sonuc":"niyet","tur":"gider","tutar":null},"metin":"Birden çok tutar duyuldu. Tutar ne kadar?","sonuc":"soru"})"},
            {G, "dün 300 lira gider", RED("tarihBugunDegil")},
            {G, "0 lira gider", RED("tutarGecersiz")},
            {G, "10 milyon lira gider", RED("tutarGecersiz")},
        });
}

// Runs against catalogues where a payment word does not point to exactly one account of its type.
// The parser then either falls back, asks with candidates, or asks with an empty list.
TEST(KomutCozumleyici, HesapCozumu) {
    // With two cash accounts, nakit cannot be settled: both are offered and sesli_onay_kapali is
    // set. A query is more lenient, for "kasada ne kadar var" leaves hesap null and asks nothing.
    // In the row with şube kasası'na the account carries one suffix and the cari another; the
    // direction follows ahmet yılmaz'dan, so no question about tur arises.
    dene(
        ikiKasali(),
        {
            {G, "ahmet yılmaz'dan 500 lira nakit tahsilat",
             R"({"adaylar":["h:1","h:4"],"alan":"hesap","eksik":{"cari":"c:1","hesap":null,"sesli_onay_kapali":true,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"},"metin":"Hangi hesap? Merkez Kasa ya da Şube Kasası.","sonuc":"soru"})"},
            // Kart hesabı yoksa tek banka hesabı sessizce alınır.
            {G, "ahmet yılmaz'dan 500 lira kartla tahsilat",
             R"({"cari":"c:1","hesap":"h:2","sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "şube kasası'na 500 lira ahmet yılmaz'dan tahsilat",
             R"({"cari":"c:1","hesap":"h:4","sonuc":"niyet","tur":"tahsilat","tutar":"500.00"})"},
            {G, "kasada ne kadar var",
             R"({"gun":"2026-03-11","hesap":null,"sonuc":"niyet","tur":"kasa_durumu"})"},
        });
    // Without card and bank accounts the fallback has nothing to take, so the question names the
    // missing kind and offers no candidates. The untyped h:9 is not suggested for it, yet naming
    // it in "çek portföyünden" selects it at once.
    dene(
        yalnizKasa(),
        {
            {G, "ahmet yılmaz'dan 500 lira kartla tahsilat",
             R"({"adaylar":[],"alan":"hesap","eksik":{"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"tahsilat","tutar":"500.00"},"metin":"Kart hesabı bulunamadı. Hesabı listeden seçin.","sonuc":"soru"})"},
            {G, "ahmet yılmaz'a 500 lira havale ile ödedim",
             R"({"adaylar":[],"alan":"hesap","eksik":{"cari":"c:1","hesap":null,"sonuc":"niyet","tur":"odeme","tutar":"500.00"},"metin":"Banka hesabı bulunamadı. Hesabı listeden seçin.","sonuc":"soru"})"},
            {G, "çek portföyünden ahmet yılmaz'a 500 lira ödedim",
             R"({"cari":"c:1","hesap":"h:9","sonuc":"niyet","tur":"odeme","tutar":"500.00"})"},
        });
}

// Builds the name of a new cari from the words left once the command words are removed, and gives
// each word a capital: güneş eczanesi becomes Güneş Eczanesi. The name may stand after "yeni cari"
// or before "adında". A number inside it stays part of the name, so "2 numaralı büfe" is not read
// as a quantity. With nothing left, ad is null and the parser asks for it.
TEST(KomutCozumleyici, HizliCari) {
    // The date rule is narrower than for collections. dün can be resolved to a day and is refused,
    // but cuma stays in the name, whereas salı in front of a collection stops that command.
    // Mentioning a cari is not enough either: "cari listesini aç" opens the lists, and "yeni cari
    // ekranı" creates nobody called Ekranı.
    dene(
        ana(),
        {
            {G, "yeni cari güneş eczanesi",
             R"({"ad":"Güneş Eczanesi","sonuc":"niyet","tur":"hizli_cari"})"},
            {G, "Kardeşler Büfe adında müşteri ekle",
             R"({"ad":"Kardeşler Büfe","sonuc":"niyet","tur":"hizli_cari"})"},
            {G, "yeni cari 2 numaralı büfe",
             R"({"ad":"2 Numaralı Büfe","sonuc":"niyet","tur":"hizli_cari"})"},
            {G, "yeni cari ekle",
             R"({"adaylar":[],"alan":"ad","eksik":{"ad":null,"sonuc":"niyet","tur":"hizli_cari"},"metin":"Yeni carinin adı ne?","sonuc":"soru"})"},
            {G, "dün yeni cari ekle ali", RED("tarihBugunDegil")},
            // Okunamayan tarih sözü adda kalır.
            {G, "yeni cari cuma pazarı",
             R"({"ad":"Cuma Pazarı","sonuc":"niyet","tur":"hizli_cari"})"},
            {G, "cari listesini aç", R"({"hedef":"listeler","sonuc":"niyet","tur":"ekran_ac"})"},
            {G, "yeni cari ekranı", RED("kalipYok")},
        });
}

// Queries write nothing, so other days are allowed, unlike in the commands above. dün gives 10
// March and "3 mart'ta" gives 3 March. Due dates take a range: without a date word both ends are
// today, yarın moves both to the 12th, and bu hafta runs from today to Sunday the 15th, not from
// Monday. Cash status and daily summary hold a single gun, and a week word there ends in kalipYok.
TEST(KomutCozumleyici, Sorgular) {
    // Small words decide the kind of query. "kaç tane elma var" asks for stock, but without var it
    // matches nothing. A balance can belong to a cari or to an account: ahmet yılmaz gives
    // cari_bakiye, ziraat bankası gives kasa_durumu. An ambiguous name in a balance query lists
    // its candidates without the hint to choose from the list and without sesli_onay_kapali, both
    // of which the collection question has. "fiyat ne" asks which product is meant, whereas the
    // unknown armut in "armut kaça" ends in kalipYok.
    dene(
        ana(),
        {
            {G, "vadesi gelenler",
             R"({"bitis":"2026-03-11","gun":"2026-03-11","sonuc":"niyet","tur":"vadesi_gelenler"})"},
            {G, "bu hafta vadesi gelenler",
             R"({"bitis":"2026-03-15","gun":"2026-03-11","sonuc":"niyet","tur":"vadesi_gelenler"})"},
            {G, "yarın vadesi gelen var mı",
             R"({"bitis":"2026-03-12","gun":"2026-03-12","sonuc":"niyet","tur":"vadesi_gelenler"})"},
            {G, "kasa bakiyesi",
             R"({"gun":"2026-03-11","hesap":"h:1","sonuc":"niyet","tur":"kasa_durumu"})"},
            {G, "dün kasada ne vardı",
             R"({"gun":"2026-03-10","hesap":"h:1","sonuc":"niyet","tur":"kasa_durumu"})"},
            {G, "ziraat bankası bakiyesi",
             R"({"gun":"2026-03-11","hesap":"h:2","sonuc":"niyet","tur":"kasa_durumu"})"},
            {G, "ziraat bankasında ne kadar var",
             R"({"gun":"2026-03-11","hesap":"h:2","sonuc":"niyet","tur":"kasa_durumu"})"},
            {G, "geçen hafta kasa", RED("kalipYok")},
            {G, "ahmet yılmaz'ın bakiyesi",
             R"({"cari":"c:1","sonuc":"niyet","tur":"cari_bakiye"})"},
            {G, "mehmet'in borcu ne kadar",
             R"({"adaylar":["c:5","c:6","c:8"],"alan":"cari","eksik":{"cari":null,"sonuc":"niyet","tur":"cari_bakiye"},"metin":"Hangi cari? Mehmet Kaya, Mehmet Kara ya da Mehmet Koç.","sonuc":"soru"})"},
            {G, "bakiye zeynep",
             R"({"adaylar":[],"alan":"cari","eksik":{"cari":null,"sonuc":"niyet","tur":"cari_bakiye"},"metin":"Zeynep adlı cari bulunamadı. Listeden seçin.","sonuc":"soru"})"},
            {G, "dün ne kadar sattım",
             R"({"gun":"2026-03-10","sonuc":"niyet","tur":"gunluk_ozet"})"},
            {G, "3 mart'ta ne kadar sattım",
             R"({"gun":"2026-03-03","sonuc":"niyet","tur":"gunluk_ozet"})"},
            {G, "satış özeti", R"({"gun":"2026-03-11","sonuc":"niyet","tur":"gunluk_ozet"})"},
            {G, "gün sonu", R"({"gun":"2026-03-11","sonuc":"niyet","tur":"gunluk_ozet"})"},
            {G, "bu hafta satış özeti", RED("kalipYok")},
            {G, "kaç tane elma var", R"({"sonuc":"niyet","tur":"stok_sorgu","urun":"u:3"})"},
            {G, "peynir stoğu", R"({"sonuc":"niyet","tur":"stok_sorgu","urun":"u:2"})"},
            {G, "stokta simit var mı",
             R"({"adaylar":["u:7","u:8"],"alan":"urun","eksik":{"sonuc":"niyet","tur":"stok_sorgu","urun":null},"metin":"Hangi ürün? Aynı adla 2 kayıt var: Simit.","sonuc":"soru"})"},
            {G, "stok durumu",
             R"({"adaylar":[],"alan":"urun","eksik":{"sonuc":"niyet","tur":"stok_sorgu","urun":null},"metin":"Hangi ürünün stoğu?","sonuc":"soru"})"},
            {G, "kaç tane elma", RED("kalipYok")},
            {G, "elmanın fiyatı ne", R"({"sonuc":"niyet","tur":"fiyat_sorgu","urun":"u:3"})"},
            {G, "süt kaç para", R"({"sonuc":"niyet","tur":"fiyat_sorgu","urun":"u:4"})"},
            {G, "ekmek kaça", R"({"sonuc":"niyet","tur":"fiyat_sorgu","urun":"u:1"})"},
            {G, "fiyat ne",
             R"({"adaylar":[],"alan":"urun","eksik":{"sonuc":"niyet","tur":"fiyat_sorgu","urun":null},"metin":"Hangi ürünün fiyatı?","sonuc":"soru"})"},
            {G, "armut kaça", RED("kalipYok")},
        });
    // Gün, verilen anın takvim günüdür.
    EXPECT_EQ(coz(ana(), G, u8("dün ne kadar sattım"), QDate(2026, 1, 1)),
              u8(R"({"gun":"2025-12-31","sonuc":"niyet","tur":"gunluk_ozet"})"));
}

// While a confirmation is pending, just four kinds of answer lead to an intent here: approve,
// cancel, help and repeat. Complete commands such as a collection or opening a screen come back as
// onayBelirsiz, so the waiting record is neither replaced nor approved by accident.
TEST(KomutCozumleyici, OnayBekliyor) {
    // A bare evet is unclear too, and its message tells the user what to say. The last two rows
    // send onayla outside a pending confirmation: during a sale it completes the sale, and in the
    // general context it has no meaning.
    dene(ana(),
         {
             {O, "Evet, onayla.", NIYET("onayla")},
             {O, "iptal et", NIYET("vazgec")},
             {O, "hayır", NIYET("vazgec")},
             {O, "vazgeçtim", NIYET("vazgec")},
             {O, "iptal etme", NIYET("vazgec")},
             {O, "yardım", NIYET("yardim")},
             {O, "tekrar oku", NIYET("tekrarla")},
             {O, "evet", RED("onayBelirsiz")},
             {O, "satış ekranını aç", RED("onayBelirsiz")},
             {O, "ahmet yılmaz'dan 500 lira tahsilat", RED("onayBelirsiz")},
             // Aynı yanıt başka bağlamda komut gibi okunur.
             {S, "onayla", R"({"cari":null,"odeme":null,"sonuc":"niyet","tur":"satis_tamamla"})"},
             {G, "onayla", RED("kalipYok")},
         });
}

// Sonucun denetçinin okuduğu alanları JSON'dakilerle aynı kayıtları taşır.
TEST(KomutCozumleyici, SonucNesneleri) {
    const KomutCozumleyici c;
    // The time differs from the 14:30 used by coz(); the results depend on the day.
    const QDateTime simdi(kKomutBugun, QTime(9, 0));
    // The cast gives null when the result is of another type, so the assertion after it stops the
    // test before anything is dereferenced.
    const auto soru = std::dynamic_pointer_cast<const Soru>(
        c.coz(u8("iki ekmek sat veresiye mehmet"), ana(), simdi, SesBaglami::genel));
    ASSERT_TRUE(soru);
    ASSERT_EQ(soru->adaylar().size(), 3);
    // Compares whole records, so the name has to be right as well as the key that the JSON shows.
    EXPECT_EQ(soru->adaylar()[0], k("c:5", "Mehmet Kaya"));
    // The unfinished intent keeps its concrete type inside the question. Its lines and payment
    // method remain usable while the cari is still open.
    const auto eksik = std::dynamic_pointer_cast<const SatisEkleNiyeti>(soru->eksik());
    ASSERT_TRUE(eksik);
    EXPECT_EQ(eksik->satirlar(), (QList<SatisSatiri>{{k("u:1", "Ekmek"), u8("2"), std::nullopt}}));
    EXPECT_EQ(eksik->odeme(), OdemeBicimi::veresiye);

    const auto tahsilat = std::dynamic_pointer_cast<const TahsilatNiyeti>(
        c.coz(u8("ayşe demir hanım'dan 500 lira tahsilat"), ana(), simdi, SesBaglami::genel));
    ASSERT_TRUE(tahsilat);
    // hanım after the name raises the flag, yet the cari is still filled in, as the next check
    // shows. An uncertain name therefore does not mean a missing one.
    EXPECT_TRUE(tahsilat->adBelirsiz());
    EXPECT_EQ(tahsilat->cari(), k("c:2", "Ayşe Demir"));

    // The category is missing too, but the date is what gets reported.
    const auto ret = std::dynamic_pointer_cast<const Anlasilmadi>(
        c.coz(u8("dün 300 lira gider"), ana(), simdi, SesBaglami::genel));
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->mesaj(), u8("Sesli kayıt yalnız bugünün tarihiyle girilir."));

    // Alanı olmayan niyetler paylaşılan örnektir.
    EXPECT_EQ(c.coz(u8("yardım"), ana(), simdi, SesBaglami::genel), YardimNiyeti::sabit());
    EXPECT_EQ(tanimMetni(SesBaglami::onayBekliyor), u8("SesBaglami.onayBekliyor"));
}

// Her metin, her bağlamda bir sonuç verir; sesli okunacak miktar ve tutarlar okunabilir kalır.
TEST(KomutCozumleyici, KotuGirdi) {
    QString karisik;
    // Mixes number words, a date, a suffixed account word and a currency sign. The text is later
    // cut to the length limit, perhaps in the middle of a word, so that it reaches the parser
    // instead of being turned away as too long.
    for (int i = 0; i < 20; ++i) karisik += u8("iki yüz dün kasa'dan ₺ ");
    // The inputs range from null and blank text through numbers far beyond the limits and values
    // with 27 decimals to repeated keywords. One holds two lone surrogates, which is not valid
    // UTF-16, and another has emoji joined into one visible sign. The surrogate literal is split
    // after \xD800 because a hex escape takes in all following hex digits and would swallow the d
    // and a of "dan".
    const QList<QString> girdiler = {
        QString(),
        u8("\t\n "),
        u8("... !!! ??? ---"),
        u8("1 2 3 4 5 6 7 8 9"),
        u8("500"),
        u8("9.999.999.999.999.999.999,99 ekmek sat"),
        u8("999999999999999999999999999 ekmek sat"),
        u8("1,123456789012345678901234567 ekmek sat"),
        u8("elmayı 999999999999999999999999999 yap"),
        u8("elmayı 0,000000000000000000000000001 yap"),
        u8("milyon milyon milyon lira tahsilat"),
        u8("zeynep hanım'dan 500 lira tahsilat"),
        u8("xyzzy'den 100 lira"),
        u8("açıklama açıklama açıklama"),
        u8("veresiye veresiye veresiye"),
        u8("sat sat sat sat"),
        u8("dün bugün yarın geçen hafta bu hafta 3 mart"),
        u8("kasa'dan kasa'ya kasa'nın"),
        QString::fromUtf16(u"kasa\xD800"
                           u"dan \xDC00 500 lira"),
        u8("😀🇹🇷 iki 👩‍👩‍👧 ekmek sat"),
        karisik.left(KomutCozumleyici::enCokUzunluk),
        QString(400, u'a'),
    };
    for (const QString& girdi : girdiler) {
        for (const SesBaglami b :
             {SesBaglami::genel, SesBaglami::satis, SesBaglami::onayBekliyor}) {
            const CozumSonucuPtr r =
                KomutCozumleyici{}.coz(girdi, ana(), QDateTime(kKomutBugun, QTime(12, 0)), b);
            // A null result would break the calls below, so the test stops here and prints the
            // input.
            ASSERT_TRUE(r) << qPrintable(girdi);
            (void)r->jsonMetni();
            // The message on the object must be the standard text for its reason, whatever the
            // input was.
            if (const auto* a = dynamic_cast<const Anlasilmadi*>(r.get())) {
                EXPECT_EQ(a->mesaj(), Anlasilmadi::mesajMetni(a->neden()));
            }
            // Null for questions and refusals. A question replaces it with its unfinished intent
            // just below; for a refusal it stays null, and the later casts of a null pointer give
            // null as well, which skips their checks.
            const Niyet* n = dynamic_cast<const Niyet*>(r.get());
            if (const auto* s = dynamic_cast<const Soru*>(r.get())) {
                ASSERT_TRUE(s->eksik());
                n = s->eksik().get();
            }
            // Covers lines in finished sales and those kept inside a question, since both can be
            // read out to the user.
            if (const auto* e = dynamic_cast<const SatisEkleNiyeti*>(n)) {
                for (const SatisSatiri& s : e->satirlar()) {
                    EXPECT_FALSE(satirOkunusu(Dec(s.miktar), s.urun.ad, s.birim).isEmpty());
                }
            }
            // The quantity may be unset when the parser is still asking for it, so it is tested
            // before being read.
            if (const auto* m = dynamic_cast<const SatisMiktarNiyeti*>(n); m && m->miktar()) {
                EXPECT_FALSE(miktarOkunus(Dec(*m->miktar())).isEmpty());
            }
        }
    }
}

// Katalogda eşi olmayan ürün adı kataloğun ürün aramasıyla bulunur: tek sonuç ürünün kendisi,
// birkaç sonuç soru ve adaylar, hiç sonuç "bulunamadı". Katalogda bulunan ad aranmaz.
TEST(KomutCozumleyici, UrunAramasi) {
    // A copy, because the catalogue returned by ana() is shared and must not keep this search
    // function.
    SesKatalogu katalog = ana();
    QStringList aranan;
    // Holds aranan by reference and records each search, so the function may be called only while
    // this test is running. The comparisons are exact: "ayran" is found only if number, verb and
    // question words were stripped before the search.
    katalog.urunAra = [&](const QString& sozler) {
        aranan << sozler;
        if (sozler == u8("ayran")) return QList<AdKaydi>{k("u:20", "Sütaş Ayran 1 L")};
        // Two hits stand for a search that cannot decide by itself.
        if (sozler == u8("çay"))
            return QList<AdKaydi>{k("u:21", "Çaykur Rize"), k("u:22", "Doğuş Çay")};
        return QList<AdKaydi>{};
    };
    // Reads katalog by reference, so each call uses the search function set above.
    const auto sonuc = [&](const char* komut) {
        return KomutCozumleyici{}.coz(u8(komut), katalog, QDateTime(kKomutBugun, QTime(14, 30)),
                                      SesBaglami::genel);
    };

    // One hit is accepted without a question. Ekmek in the same sentence comes from the catalogue,
    // and both lines keep their spoken order.
    auto satis = std::dynamic_pointer_cast<const SatisEkleNiyeti>(sonuc("iki ayran bir ekmek sat"));
    ASSERT_TRUE(satis);
    ASSERT_EQ(satis->satirlar().size(), 2);
    EXPECT_EQ(satis->satirlar()[0].urun.anahtar, u8("u:20"));
    // Both sides pass through Dec, so the numeric value is compared and not the way the quantity
    // happens to be written.
    EXPECT_EQ(Dec(satis->satirlar()[0].miktar).toString(), Dec(2).toString());
    EXPECT_EQ(satis->satirlar()[1].urun.anahtar, u8("u:1"));

    // Price queries use the same search, and "kaç lira" does not get into the searched text.
    auto fiyat = std::dynamic_pointer_cast<const FiyatSorguNiyeti>(sonuc("ayran kaç lira"));
    ASSERT_TRUE(fiyat);
    EXPECT_EQ(fiyat->urun()->anahtar, u8("u:20"));

    // Several hits turn into candidates, named in the order the search returned them, and eksik
    // remembers that a price was asked.
    auto soru = std::dynamic_pointer_cast<const Soru>(sonuc("çay kaç lira"));
    ASSERT_TRUE(soru);
    EXPECT_EQ(soru->adaylar().size(), 2);
    EXPECT_EQ(soru->metin(), u8("Hangi ürün? Çaykur Rize ya da Doğuş Çay."));
    EXPECT_TRUE(std::dynamic_pointer_cast<const FiyatSorguNiyeti>(soru->eksik()));

    // No hit at all: the spoken word is put into the message with a capital letter.
    soru = std::dynamic_pointer_cast<const Soru>(sonuc("iki kefir sat"));
    ASSERT_TRUE(soru);
    EXPECT_EQ(soru->metin(), u8("Kefir bulunamadı. Ürünü listeden seçin."));

    // Earlier commands have filled the list, so it is emptied before checking that ekmek, which
    // has its own record, triggers no search.
    aranan.clear();
    ASSERT_TRUE(std::dynamic_pointer_cast<const SatisEkleNiyeti>(sonuc("iki ekmek sat")));
    EXPECT_TRUE(aranan.isEmpty()) << qPrintable(aranan.join(u'|'));
}
