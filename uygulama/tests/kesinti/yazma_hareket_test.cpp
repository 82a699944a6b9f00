// Para hareketleri, hızlı cari, kayıt iptali ve kasa devri: retler iletileriyle, yükler anahtar
// sırasıyla, numaralı ve numarasız türler; hepsi sonunda hizmetin denetiminden geçer.
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

using Yazma = std::function<QCoro::Task<YazmaSonucu>(KesintiServisi&)>;

// One write that must succeed. The call is kept as a function of the service because the rows are
// built before the environment exists. A null yuk skips the payload comparison, for rows whose
// text would be too long to spell out.
struct Kabul {
    const char* ad;
    const char* paket;
    Yazma yazma;
    const char* yuk;  // beklenen yük, anahtar sırasıyla
    SiraliJson refs = SiraliJson::object();
    // Whether the write draws a provisional number. It also drives the running counter in the
    // test, so a wrong value here shifts the expected number of later rows.
    bool numarali = true;
};

// One write that must be refused. Message and field are compared together as a whole result, so
// leaving alan out asserts that the refusal names no field.
struct Ret {
    const char* ad;
    const char* paket;
    Yazma yazma;
    const char* mesaj;
    // Reddin ait olduğu alan (formlar reddi bununla yerleştirir); alana ait değilse yok.
    std::optional<RetAlani> alan = std::nullopt;
};

const QString kCariUuid = QStringLiteral("0190b000-0000-7000-8000-000000000c01");
const QString kEkUuid = QStringLiteral("0190b000-0000-7000-8000-0000000000e1");
const QString kHedefUuid = QStringLiteral("0190b000-0000-7000-8000-0000000000a1");
// 64 hexadecimal digits, the length of a SHA-256 digest in text form. No real file stands behind
// it.
const QString kSha = QString(64, u'a');

// Contact 9 is the default; passing nullopt gives an entry without a contact. The direction is
// left at its default, which ends up as "collection" in the payload.
OdemeGirdisi odeme(const QString& tutar, std::optional<std::int64_t> cari = 9) {
    OdemeGirdisi g;
    g.tutar = tutar;
    g.hesapId = 1;
    g.cariId = cari;
    return g;
}

GiderGirdisi hareketGideri(const QString& tutar = QStringLiteral("40")) {
    GiderGirdisi g;
    g.tutar = tutar;
    g.hesapId = 1;
    g.kategoriId = 4;
    return g;
}

// Category 3 is the one hesaplariYaz inserts. Passing another id, such as 77, gives a category
// unknown to the device.
GelirGirdisi gelir(std::int64_t kategori = 3) {
    GelirGirdisi g;
    g.tutar = QStringLiteral("2500.00");
    g.hesapId = 1;
    g.kategoriId = kategori;
    return g;
}

// Only the account varies, because its type and currency are what the dues rules examine.
AidatTahsilatGirdisi aidat(std::int64_t hesap) {
    AidatTahsilatGirdisi g;
    g.cariId = 21;
    g.tutar = QStringLiteral("750.00");
    g.hesapId = hesap;
    return g;
}

const An kBas = An{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}} + std::chrono::hours{6};
// The end carries 250 microseconds to exercise the time format: 06:00 is written as
// "06:00:00.000Z" with three fraction digits, while this one becomes "14:00:00.000250Z" with six,
// so nothing is cut off.
const An kSon = kBas + std::chrono::hours{8} + std::chrono::microseconds{250};

// Expected and counted amounts are passed as text because unreadable input has to be testable too.
// An empty note leaves the note key out of the payload.
KasaDevriGirdisi devir(std::int64_t hesap, const QString& beklenen, const QString& sayilan,
                       const QString& not_ = {}) {
    KasaDevriGirdisi g;
    g.hesapId = hesap;
    g.vardiyaBasi = kBas;
    g.vardiyaSonu = kSon;
    g.beklenen = beklenen;
    g.sayilan = sayilan;
    g.not_ = not_;
    return g;
}

// Hesaplar: 1 TL kasa, 2 banka, 3 POS, 4 kredi kartı, 5 dolar kasası, 6 para birimsiz kasa,
// 7 boş veri, 8 bozuk veri. 99 yerelde yok.
void hesaplariYaz(YazmaOrtami& o) {
    // The same account may be fit for one operation and not for another. Accounts 8 and 99 are
    // refused for a cash handover, which needs a known cash account, but accepted for dues, where
    // unreadable or missing data does not block the entry. Account 6, cash without a currency,
    // passes both.
    const std::pair<int, const char*> hesaplar[] = {
        {1, R"({"type":"cash","currency_code":"TRY"})"},
        {2, R"({"type":"bank","currency_code":"TRY"})"},
        {3, R"({"type":"pos","currency_code":"TRY"})"},
        {4, R"({"type":"credit_card"})"},
        {5, R"({"type":"cash","currency_code":"USD"})"},
        {6, R"({"type":"cash"})"},
        {7, ""},
        {8, "{bozuk"},
    };
    for (const auto& [id, veri] : hesaplar) {
        // Inserted directly, so that empty and malformed data can be stored as they are.
        o.vt->db().calistir(QStringLiteral("INSERT INTO hesap(id, ad, veri) VALUES (?, ?, ?)"),
                            {id, QStringLiteral("Hesap %1").arg(id), QString::fromUtf8(veri)});
    }
    o.vt->db().calistir(QStringLiteral("INSERT INTO gelir_kategori(id, ad) VALUES (3, 'Maaş')"));
}

// n tane vekil çiftli karakter (U+1F600): her biri iki UTF-16 birimi, bir karakter.
QString vekilCiftleri(int n) {
    // The doubling makes wrong counting visible. One pair is 2 UTF-16 units, so counting units
    // would let it through as a two-character name; 255 pairs are 510 units, yet they must fit the
    // limit of 255.
    return QString::fromUtf8("\U0001F600").repeated(n);
}

}  // namespace

// All rows run against one environment. That works because a refusal must leave nothing behind,
// and the checks after the loop confirm it for the whole list at once.
TEST(ParaHareketleri, RetlerIletileriyle_HicbirSeyYazilmaz) {
    const char* tutar = "Tutar sıfırdan büyük olmalı ve en çok 2 ondalık içermeli.";
    const char* aciklama = "Açıklama en çok 500 karakter olabilir.";
    const char* aidatHesap = "Tahsilat için TL cinsinden bir kasa ya da banka hesabı seçin.";
    const char* devirHesap = "Kasa devri yalnız kasa (nakit) hesabı için yapılır.";
    const char* devirTutar = "Geçerli bir tutar girin.";
    // One character over the limit of 500. The lambdas capture it by value, so each row owns its
    // text.
    const QString uzun = QString(501, u'x');
    std::vector<Ret> retler = {
        {"cari yok, tutar da bozuk", "ticari",
         [](KesintiServisi& h) {
             // Two faults at once, and the contact message is expected: the contact is checked
             // before the amount.
             return h.tahsilatKaydet(odeme(QStringLiteral("-1"), std::nullopt));
         },
         "Cari seçilmeli.", RetAlani::cari},
        {"tahsilat, açıklama 501", "ticari",
         [uzun](KesintiServisi& h) {
             OdemeGirdisi g = odeme(QStringLiteral("5"));
             g.aciklama = uzun;
             return h.tahsilatKaydet(g);
         },
         aciklama, RetAlani::aciklama},
        {"gider, açıklama 501", "ticari",
         [uzun](KesintiServisi& h) {
             GiderGirdisi g = hareketGideri();
             g.aciklama = uzun;
             return h.giderKaydet(g);
         },
         aciklama, RetAlani::aciklama},
        {"gelir, kategori yerelde yok", "kisisel",
         [](KesintiServisi& h) { return h.gelirKaydet(gelir(77)); }, "Gelir kategorisi seçilmeli.",
         RetAlani::kategori},
        {"gelir, tutar sıfır", "kisisel",
         [](KesintiServisi& h) {
             // Category 77 is unknown as well, but the amount message must win, so the amount is
             // checked before the category.
             GelirGirdisi g = gelir(77);
             g.tutar = QStringLiteral("0.00");
             return h.gelirKaydet(g);
         },
         tutar, RetAlani::tutar},
        {"aidat, POS hesabı", "apartman",
         [](KesintiServisi& h) { return h.aidatTahsilatKaydet(aidat(3)); }, aidatHesap,
         RetAlani::hesap},
        {"aidat, kredi kartı", "apartman",
         [](KesintiServisi& h) { return h.aidatTahsilatKaydet(aidat(4)); }, aidatHesap,
         RetAlani::hesap},
        {"aidat, dolar kasası", "apartman",
         [](KesintiServisi& h) { return h.aidatTahsilatKaydet(aidat(5)); }, aidatHesap,
         RetAlani::hesap},
        {"aidat, beklenen açık okunmuyor", "apartman",
         [](KesintiServisi& h) {
             // The refusal quotes the unreadable text and names no field, hence the missing last
             // value in this row.
             AidatTahsilatGirdisi g = aidat(1);
             g.beklenenAcik = QStringLiteral("yüz");
             return h.aidatTahsilatKaydet(g);
         },
         "Geçersiz sayı: yüz"},
        {"cari adı tek karakter", "ticari",
         [](KesintiServisi& h) { return h.hizliCariEkle(hizliCari(QStringLiteral("  A  "))); },
         "Cari adı en az 2 karakter olmalı.", RetAlani::ad},
        // Karakter sınırları kod noktası sayar: vekil çifti tek karakterdir.
        {"cari adı tek vekil çifti", "ticari",
         [](KesintiServisi& h) { return h.hizliCariEkle(hizliCari(vekilCiftleri(1))); },
         "Cari adı en az 2 karakter olmalı.", RetAlani::ad},
        {"cari adı 256 vekil çifti", "ticari",
         [](KesintiServisi& h) { return h.hizliCariEkle(hizliCari(vekilCiftleri(256))); },
         "Cari adı en çok 255 karakter olabilir.", RetAlani::ad},
        {"tahsilat, açıklama 501 vekil çifti", "ticari",
         [](KesintiServisi& h) {
             OdemeGirdisi g = odeme(QStringLiteral("5"));
             g.aciklama = vekilCiftleri(501);
             return h.tahsilatKaydet(g);
         },
         aciklama, RetAlani::aciklama},
        {"cari adı 256", "ticari",
         [](KesintiServisi& h) { return h.hizliCariEkle(hizliCari(QString(256, u'ğ'))); },
         "Cari adı en çok 255 karakter olabilir.", RetAlani::ad},
        {"VKN 12 karakter", "ticari",
         [](KesintiServisi& h) {
             // Twelve characters against a limit of 11. The phone is left empty so that it cannot
             // be the reason.
             return h.hizliCariEkle(
                 hizliCari(QStringLiteral("Ali"), {}, QStringLiteral("123456789012")));
         },
         "VKN/TCKN en çok 11 karakter olabilir.", RetAlani::vkn},
        {"telefon 31 karakter", "ticari",
         [](KesintiServisi& h) {
             return h.hizliCariEkle(hizliCari(QStringLiteral("Ali"), QString(31, u'5')));
         },
         "Telefon en çok 30 karakter olabilir.", RetAlani::telefon},
        {"iptal gerekçesi boşluk", "ticari",
         [](KesintiServisi& h) { return h.kaydiIptalEt(kHedefUuid, QStringLiteral("  \t ")); },
         "İptal gerekçesi zorunludur.", RetAlani::gerekce},
        {"devir, sayılan eksi", "ticari",
         [](KesintiServisi& h) {
             // A counted amount cannot be below zero, whereas the expected one may be: the
             // accepted rows include -12.5.
             return h.kasaDevriKaydet(devir(1, QStringLiteral("5"), QStringLiteral("-1")));
         },
         devirTutar, RetAlani::tutar},
        {"devir, virgüllü sayılan", "ticari",
         [](KesintiServisi& h) {
             return h.kasaDevriKaydet(devir(1, QStringLiteral("5"), QStringLiteral("1,5")));
         },
         devirTutar, RetAlani::tutar},
        {"devir, beklenen okunmuyor", "ticari",
         [](KesintiServisi& h) {
             // The counted amount is fine here. An unreadable expected amount gives the same
             // message and the same field as a bad counted one.
             return h.kasaDevriKaydet(devir(1, QStringLiteral("abc"), QStringLiteral("1")));
         },
         devirTutar, RetAlani::tutar},
        {"devir, açıklama 501", "ticari",
         [uzun](KesintiServisi& h) {
             return h.kasaDevriKaydet(devir(1, QStringLiteral("5"), QStringLiteral("5"), uzun));
         },
         aciklama, RetAlani::aciklama},
        {"devir, banka", "ticari",
         [](KesintiServisi& h) {
             // A lira account of the wrong type: the currency alone is not enough.
             return h.kasaDevriKaydet(devir(2, QStringLiteral("5"), QStringLiteral("5")));
         },
         devirHesap, RetAlani::hesap},
        {"devir, dolar kasası", "ticari",
         [](KesintiServisi& h) {
             // The reverse case, a cash account in the wrong currency.
             return h.kasaDevriKaydet(devir(5, QStringLiteral("5"), QStringLiteral("5")));
         },
         devirHesap, RetAlani::hesap},
        {"devir, boş veri", "ticari",
         [](KesintiServisi& h) {
             // With empty data the account cannot be recognised as cash, so the handover is
             // refused rather than let through.
             return h.kasaDevriKaydet(devir(7, QStringLiteral("5"), QStringLiteral("5")));
         },
         devirHesap, RetAlani::hesap},
        {"devir, bozuk veri", "ticari",
         [](KesintiServisi& h) {
             return h.kasaDevriKaydet(devir(8, QStringLiteral("5"), QStringLiteral("5")));
         },
         devirHesap, RetAlani::hesap},
        {"devir, hesap yerelde yok", "ticari",
         [](KesintiServisi& h) {
             // Unlike dues, a handover needs the account to be known on the device.
             return h.kasaDevriKaydet(devir(99, QStringLiteral("5"), QStringLiteral("5")));
         },
         devirHesap, RetAlani::hesap},
    };
    // Tutar denetimi dört işlemde de aynı.
    for (const char* t : {"0", "0.00", "1,50", "-5", " 5", "5 ", "5.555"}) {
        // Spaces around an amount are refused, not trimmed as they are in names and descriptions,
        // and "5.555" fails on its third decimal. Seven texts with three operations each add 21
        // rows.
        const QString m = QString::fromLatin1(t);
        retler.push_back({"tahsilat tutarı", "ticari",
                          [m](KesintiServisi& h) { return h.tahsilatKaydet(odeme(m)); }, tutar,
                          RetAlani::tutar});
        retler.push_back({"gider tutarı", "ticari",
                          [m](KesintiServisi& h) { return h.giderKaydet(hareketGideri(m)); }, tutar,
                          RetAlani::tutar});
        retler.push_back({"aidat tutarı", "apartman",
                          [m](KesintiServisi& h) {
                              AidatTahsilatGirdisi g = aidat(1);
                              g.tutar = m;
                              return h.aidatTahsilatKaydet(g);
                          },
                          tutar, RetAlani::tutar});
    }

    // Programın okuyamadığı tutar (10^21 lira) saklanmaz: başarı iletisi ve makbuz onu okur.
    for (const char* t : {"1000000000000000000000", "999999999999999999999.995"}) {
        const QString m = QString::fromLatin1(t);
        // The two texts fail for different reasons. The whole number, 10^21, is well formed but
        // too big. The other has three decimals and is stopped by the format rule, so it gets the
        // ordinary amount message.
        const char* mesaj = m.contains(u'.') ? tutar : "Tutar çok büyük.";
        retler.push_back({"tahsilat, dev tutar", "ticari",
                          [m](KesintiServisi& h) { return h.tahsilatKaydet(odeme(m)); }, mesaj,
                          RetAlani::tutar});
        retler.push_back({"gider, dev tutar", "ticari",
                          [m](KesintiServisi& h) { return h.giderKaydet(hareketGideri(m)); }, mesaj,
                          RetAlani::tutar});
        retler.push_back({"gelir, dev tutar", "kisisel",
                          [m](KesintiServisi& h) {
                              // gelir() uses the known category 3, so the amount is the only fault
                              // left.
                              GelirGirdisi g = gelir();
                              g.tutar = m;
                              return h.gelirKaydet(g);
                          },
                          mesaj, RetAlani::tutar});
        retler.push_back({"aidat, dev tutar", "apartman",
                          [m](KesintiServisi& h) {
                              AidatTahsilatGirdisi g = aidat(1);
                              g.tutar = m;
                              return h.aidatTahsilatKaydet(g);
                          },
                          mesaj, RetAlani::tutar});
    }
    retler.push_back({"devir, dev sayılan", "ticari",
                      [](KesintiServisi& h) {
                          // The expected amount is valid, which pins the refusal on the counted
                          // one.
                          return h.kasaDevriKaydet(devir(1, QStringLiteral("5"),
                                                         QStringLiteral("1000000000000000000000")));
                      },
                      "Tutar çok büyük.", RetAlani::tutar});

    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    hesaplariYaz(o);
    for (const auto& r : retler) {
        SCOPED_TRACE(r.ad);
        // The package is switched before the call because the operations belong to different
        // packages: income runs under kisisel here and dues under apartman.
        o.paketYaz(QString::fromLatin1(r.paket));
        // The whole result is compared, so a right message attached to the wrong field also fails.
        EXPECT_EQ(o.yaz(r.yazma(*o.hizmet)), YazmaSonucu::red(QString::fromUtf8(r.mesaj), r.alan));
    }
    EXPECT_EQ(o.gidenSayisi(), 0);
    // Both counters still stand at 1, so no refusal used up a value. A refusal that did would
    // leave a gap in the sequence.
    EXPECT_EQ(o.sayaclar(), std::make_pair(std::int64_t{1}, std::int64_t{1}));
}

TEST(ParaHareketleri, YuklerSirasiylaVeHizmetKabulEder) {
    // Exactly at the limit. The row that uses it adds a space on each side, 502 characters in all,
    // and passes only if trimming comes before the length check.
    const QString bes = QString(500, u'é');
    const std::vector<Kabul> kabuller = {
        {"tahsilat, yalnız hızlı cari",
         "ticari",
         [](KesintiServisi& h) {
             // A contact known only by its client id goes into refs, and the payload has no
             // contact_id. The blank description is dropped altogether instead of being sent as
             // empty text.
             OdemeGirdisi g = odeme(QStringLiteral("5.5"), std::nullopt);
             g.cariClientUuid = kCariUuid;
             g.aciklama = QStringLiteral("   ");
             return h.tahsilatKaydet(g);
         },
         R"({"type":"collection","amount":"5.5","account_id":1})",
         {{"contact_client_uuid", utf8(kCariUuid)}}},
        {"ödeme, cari ve açıklama", "ticari",
         [](KesintiServisi& h) {
             OdemeGirdisi g = odeme(QStringLiteral("12.50"));
             // Turns the entry into an outgoing one; the payload type changes from "collection" to
             // "payment".
             g.tahsilat = false;
             g.hesapId = 2;
             g.aciklama = QStringLiteral("  kira ");
             return h.tahsilatKaydet(g);
         },
         R"({"type":"payment","amount":"12.50","account_id":2,"contact_id":9,"description":"kira"})"},
        {"gider, ek ve özeti",
         "ticari",
         [](KesintiServisi& h) {
             // The attachment is split in two: its id goes into refs, its digest into the payload
             // as the last key.
             GiderGirdisi g = hareketGideri();
             g.cariId = 8;
             g.aciklama = QStringLiteral("fatura");
             g.ekClientUuid = kEkUuid;
             g.ekSha256 = kSha;
             return h.giderKaydet(g);
         },
         R"({"amount":"40","account_id":1,"category_id":4,"contact_id":8,"description":"fatura","attachment_sha256":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})",
         {{"attachment_client_uuid", utf8(kEkUuid)}}},
        {"gider, yalnız ek kimliği",
         "ticari",
         [](KesintiServisi& h) {
             // Without a digest the attachment_sha256 key is missing, while the reference stays.
             // 0.01 is the smallest amount the two-decimal rule allows.
             GiderGirdisi g = hareketGideri(QStringLiteral("0.01"));
             g.ekClientUuid = kEkUuid;
             return h.giderKaydet(g);
         },
         R"({"amount":"0.01","account_id":1,"category_id":4})",
         {{"attachment_client_uuid", utf8(kEkUuid)}}},
        {"gider, 500 karakterlik açıklama", "apartman",
         [bes](KesintiServisi& h) {
             GiderGirdisi g = hareketGideri();
             g.aciklama = QStringLiteral(" ") + bes + QStringLiteral(" ");
             return h.giderKaydet(g);
         },
         nullptr},
        {"gelir", "kisisel",
         [](KesintiServisi& h) {
             GelirGirdisi g = gelir();
             g.aciklama = QStringLiteral("Mayıs");
             return h.gelirKaydet(g);
         },
         R"({"amount":"2500.00","account_id":1,"category_id":3,"description":"Mayıs"})"},
        {"aidat, banka, bölüm, tam sayı beklenen açık", "apartman",
         [](KesintiServisi& h) {
             AidatTahsilatGirdisi g = aidat(2);
             g.bolumId = 14;
             // The expected open amount is normalised to two decimals, "1500" becoming "1500.00",
             // while the entered amount is passed on as typed, as "5.5" and "40" in other rows
             // show.
             g.beklenenAcik = QStringLiteral("1500");
             g.aciklama = QStringLiteral("Mayıs aidatı");
             return h.aidatTahsilatKaydet(g);
         },
         R"({"amount":"750.00","account_id":2,"contact_id":21,"unit_id":14,"expected_open":"1500.00","description":"Mayıs aidatı"})"},
        {"aidat, yerelde olmayan hesap", "apartman",
         [](KesintiServisi& h) { return h.aidatTahsilatKaydet(aidat(99)); },
         R"({"amount":"750.00","account_id":99,"contact_id":21})"},
        {"aidat, bozuk veri", "apartman",
         [](KesintiServisi& h) { return h.aidatTahsilatKaydet(aidat(8)); },
         R"({"amount":"750.00","account_id":8,"contact_id":21})"},
        {"aidat, para birimsiz kasa", "apartman",
         [](KesintiServisi& h) { return h.aidatTahsilatKaydet(aidat(6)); },
         R"({"amount":"750.00","account_id":6,"contact_id":21})"},
        {"hızlı cari, kırpılmış", "ticari",
         [](KesintiServisi& h) {
             // All three texts come with surrounding spaces and must arrive without them. A quick
             // contact gets no provisional number.
             return h.hizliCariEkle(hizliCari(QStringLiteral("  Ayşe Hanım "),
                                              QStringLiteral(" 0555 "),
                                              QStringLiteral(" 10000000146 ")));
         },
         R"({"name":"Ayşe Hanım","phone":"0555","tax_number":"10000000146"})", SiraliJson::object(),
         false},
        {"hızlı cari, telefonsuz ve vergisiz, 255 karakter", "ticari",
         [](KesintiServisi& h) {
             // A phone made of one space counts as absent. The payload is checked after the loop,
             // where only the name key may be left.
             return h.hizliCariEkle(hizliCari(QString(255, u'ş'), QStringLiteral(" ")));
         },
         nullptr, SiraliJson::object(), false},
        {"iptal, cihazın bilmediği hedef",
         "kisisel",
         [](KesintiServisi& h) {
             // The target is not on this device, so there is nothing local to judge and the
             // cancellation is queued with the target in refs.
             return h.kaydiIptalEt(kHedefUuid, QStringLiteral(" yanlış tutar "));
         },
         R"({"reason":"yanlış tutar"})",
         {{"target_client_uuid", utf8(kHedefUuid)}},
         false},
        {"devir, eksi beklenen", "ticari",
         [](KesintiServisi& h) {
             // A negative expected balance is allowed, and so is a counted amount of zero. Both
             // are written with two decimals: "-12.5" becomes "-12.50" and "0" becomes "0.00".
             return h.kasaDevriKaydet(
                 devir(1, QStringLiteral("-12.5"), QStringLiteral("0"), QStringLiteral(" akşam ")));
         },
         R"({"account_id":1,"started_at":"2024-05-01T06:00:00.000Z","ended_at":"2024-05-01T14:00:00.000250Z","expected":"-12.50","counted":"0.00","note":"akşam"})",
         SiraliJson::object(), false},
        {"devir, para birimsiz kasa", "apartman",
         [](KesintiServisi& h) {
             // A cash account with no currency is accepted here, whereas one in dollars is
             // refused. The empty note leaves no key behind.
             return h.kasaDevriKaydet(devir(6, QStringLiteral("3"), QStringLiteral("3.1")));
         },
         R"({"account_id":6,"started_at":"2024-05-01T06:00:00.000Z","ended_at":"2024-05-01T14:00:00.000250Z","expected":"3.00","counted":"3.10"})",
         SiraliJson::object(), false},
        // Karakter sınırları kod noktası sayar: vekil çifti tek karakterdir.
        {"gider, 500 vekil çiftli açıklama", "apartman",
         [](KesintiServisi& h) {
             // 500 pairs are 1000 UTF-16 units, twice the limit if units were counted.
             GiderGirdisi g = hareketGideri();
             g.aciklama = vekilCiftleri(500);
             return h.giderKaydet(g);
         },
         nullptr},
        {"hızlı cari, 255 vekil çifti, 11 haneli VKN, 30 karakter telefon", "ticari",
         [](KesintiServisi& h) {
             // Name, phone and tax number are each at their upper limit together: 255 and 30 code
             // points, and 11 digits.
             return h.hizliCariEkle(
                 hizliCari(vekilCiftleri(255), vekilCiftleri(30), QStringLiteral("10000000146")));
         },
         nullptr, SiraliJson::object(), false},
    };
    // Offline, so the records pile up in the queue and are sent together at the end.
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    hesaplariYaz(o);
    QStringList kimlikler;
    int numara = 0;
    for (const auto& k : kabuller) {
        SCOPED_TRACE(k.ad);
        o.paketYaz(QString::fromLatin1(k.paket));
        const YazmaSonucu s = o.yaz(k.yazma(*o.hizmet));
        // Stops the test here, because the client id is dereferenced on the next line.
        ASSERT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
        kimlikler << *s.clientUuid;
        // The counter advances only in the branch for numbered rows. The first ten rows take
        // 000001 to 000010, the next five take none, and the expense with 500 pairs, sixteenth in
        // the list, must get K-K7-000011.
        const auto beklenenNumara = k.numarali
                                        ? std::optional<QString>(QStringLiteral("K-K7-%1").arg(
                                              ++numara, 6, 10, QLatin1Char('0')))
                                        : std::nullopt;
        EXPECT_EQ(s.geciciNumara, beklenenNumara);
        const SiraliJson z = o.zarf(*s.clientUuid);
        if (k.yuk) {
            // Parsing and dumping the expected text removes differences in spacing but keeps the
            // key order, so this comparison also fails when the keys are right but out of order.
            EXPECT_EQ(z["payload"].dump(), SiraliJson::parse(k.yuk).dump());
        }
        EXPECT_EQ(z["refs"].dump(), k.refs.dump());
    }
    // Rows are looked up by position: 4 is the 500-character expense and 11 the contact without
    // phone or tax number. Inserting a row before them means changing these indexes.
    EXPECT_EQ(o.yuk(kimlikler[4])["description"], utf8(QString(500, u'é')));
    EXPECT_EQ(anahtarlar(o.yuk(kimlikler[11])), QStringList{QStringLiteral("name")});
    EXPECT_EQ(o.iptal->sorulanlar, QStringList()) << "bilinmeyen hedef için kural sorulmaz";

    // Hepsi hizmete gider ve denetimden geçer.
    o.cevrimiciOl();
    // Awaited explicitly so that the send has finished before the service's records are read.
    gorevBekle(o.hizmet->simdiEsitle());
    for (const QString& id : kimlikler) {
        const auto olay = o.uclar.olay(id);
        ASSERT_TRUE(olay) << id.toStdString();
        // The payload checks above compare with this file's own expectations; this one asks the
        // fake service, which has to accept each queued record.
        EXPECT_EQ(olay->durum, QStringLiteral("accepted"));
    }
}

TEST(ParaHareketleri, BilinenKaydinIptaliKayitlarListesininKuralina) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    GiderGirdisi g = hareketGideri();
    const YazmaSonucu hedef = o.yaz(o.hizmet->giderKaydet(g));
    ASSERT_TRUE(hedef.ok);

    // The rule is swapped between two identical attempts on the same target, so its answer alone
    // explains the different results.
    o.iptal->kural = [](const QString&) { return false; };
    EXPECT_EQ(o.yaz(o.hizmet->kaydiIptalEt(*hedef.clientUuid, QStringLiteral("yanlış"))),
              YazmaSonucu::red(QStringLiteral("Bu kayıt iptal edilemez.")));
    // Only the expense itself is in the queue; the refused cancellation added nothing.
    EXPECT_EQ(o.gidenSayisi(), 1);

    o.iptal->kural = [](const QString&) { return true; };
    const YazmaSonucu iptal =
        o.yaz(o.hizmet->kaydiIptalEt(*hedef.clientUuid, QStringLiteral("yanlış")));
    ASSERT_TRUE(iptal.ok);
    // A cancellation has no number of its own, although the expense it cancels does.
    EXPECT_EQ(iptal.geciciNumara, std::nullopt);
    EXPECT_EQ(o.zarf(*iptal.clientUuid)["refs"]["target_client_uuid"], utf8(*hedef.clientUuid));
    // The same id appears twice: the rule is asked again for each attempt, and the earlier refusal
    // is not remembered.
    EXPECT_EQ(o.iptal->sorulanlar, QStringList({*hedef.clientUuid, *hedef.clientUuid}));
}
