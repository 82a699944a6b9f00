// Kurulum hesapları: liste ve etkin hesap, ekleme, güncelleme ve kaldırma; hoşgörülü okuma;
// klasörler ve önekli depolar.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../veri/veri_destegi.h"
#include "hata_mesaji.h"
#include "kurulum/hesap_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Exercises the account manager on a temporary folder, a fake secure store and a virtual clock.
// The account list is JSON under one key and the active id sits under another, while each account
// also has a folder and a key prefix of its own. Tests act through the manager but plant and
// inspect raw store text with yaz() and ham(), which is how damaged lists and exact written forms
// are covered. Account 0 differs from the others: its folder is the support folder itself and its
// keys have no prefix, so removing it must be selective.
struct HesapOrtami {
    QTemporaryDir destek;
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu kok{platform};
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    // Must stay below kok and zaman, because members are initialised in declaration order and this
    // one uses both. The lambda keeps a pointer to this object, so the object must not be moved.
    HesapYoneticisi hesaplar{kok, [this] { return destek.path(); }, zaman->saat()};

    QList<qint64> idler() {
        QList<qint64> l;
        for (const Hesap& h : bekle(hesaplar.liste())) l << h.id;
        return l;
    }
    // Returns nullopt for an absent key, which keeps it distinct from a key holding empty text.
    std::optional<QString> ham(const QString& a) {
        if (!platform->veri.contains(a)) return std::nullopt;
        return platform->veri.value(a);
    }
    void yaz(const QString& a, const QString& d) { platform->veri.insert(a, d); }
};

QString json(const Hesap& h) {
    return jsonMetni(h.toJson());
}

}  // namespace

TEST(HesapYoneticisi, SaklananListeHosgoruyleOkunur) {
    struct Durum {
        const char* ad;
        std::optional<QString> liste;
        std::optional<QString> etkin;
        QStringList beklenen;  // hesapların JSON'u
        qint64 etkinId;
    };
    const QString varsayilan = QStringLiteral(R"({"id":0})");
    // A list that cannot be used as a whole falls back to the single account 0. Within a usable
    // list, items without a numeric, non-negative id are dropped one by one: the text id "3" is
    // refused, while 3.0 is read as 3.
    const Durum durumlar[] = {
        {"hiçbir şey yok", std::nullopt, std::nullopt, {varsayilan}, 0},
        {"bozuk JSON", QStringLiteral("[{"), std::nullopt, {varsayilan}, 0},
        {"liste değil", QStringLiteral(R"({"id":1})"), std::nullopt, {varsayilan}, 0},
        {"hiçbir öğe okunmuyor",
         QStringLiteral(R"([{"ad":"x"},"y",{"id":"3"}])"),
         std::nullopt,
         {varsayilan},
         0},
        {"3.0 kimliği 3, sayısız öğe düşer, harfli etkin ilk hesabı seçer",
         QStringLiteral(R"([{"id":3.0,"ad":"Dükkan","adres":"https://a.lorbek.com.tr/x"},)"
                        R"({"ad":"kimliksiz"},{"id":5,"tur":"sakin","ad":""}])"),
         QStringLiteral("beş"),
         {QStringLiteral(R"({"id":3,"ad":"Dükkan","adres":"https://a.lorbek.com.tr/x"})"),
          QStringLiteral(R"({"id":5,"tur":"sakin"})")},
         3},
        {"etkin hesap listede",
         QStringLiteral(R"([{"id":0},{"id":2,"eklenme":"2024-05-01T09:00:00Z","tur":"x"},)"
                        R"({"id":4,"eklenme":"dün"}])"),
         QStringLiteral("2"),
         {varsayilan, QStringLiteral(R"({"id":2,"eklenme":"2024-05-01T09:00:00.000Z"})"),
          QStringLiteral(R"({"id":4})")},
         2},
        // Değiştirilmiş depo: eksi numaralı öğe düşer; iç içeliği sınırı (256) aşan liste
        // okunamaz, varsayılan tek hesap olur.
        {"eksi numaralar",
         QStringLiteral(R"([{"id":-4},{"id":2},{"id":-9223372036854775808}])"),
         std::nullopt,
         {QStringLiteral(R"({"id":2})")},
         2},
        {"çok derin liste",
         QStringLiteral(R"([{"id":3,"x":%1}])").arg(QString(300, u'[') + QString(300, u']')),
         std::nullopt,
         {varsayilan},
         0},
        {"etkin hesap listede yok",
         QStringLiteral(R"([{"id":7},{"id":8}])"),
         QStringLiteral("3"),
         {QStringLiteral(R"({"id":7})"), QStringLiteral(R"({"id":8})")},
         7},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HesapOrtami o;
        // Absent values are not written at all, so these rows test a missing key rather than an
        // empty one.
        if (d.liste) o.yaz(QStringLiteral("hesaplar"), *d.liste);
        if (d.etkin) o.yaz(QStringLiteral("etkin_hesap"), *d.etkin);
        QStringList okunan;
        for (const Hesap& h : bekle(o.hesaplar.liste())) okunan << json(h);
        // A bad optional field costs only that field, not the account: an id of 4 with the date
        // "dün" comes back as just {"id":4}, and an empty name or unknown type disappears. Valid
        // times are written back with milliseconds.
        EXPECT_EQ(okunan, d.beklenen);
        // The stored active id counts only if it is in the list. With accounts 7 and 8 and a
        // stored "3", the first one, 7, becomes active.
        EXPECT_EQ(bekle(o.hesaplar.etkin()).id, d.etkinId);
    }
}

TEST(HesapYoneticisi, KlasorlerDepolarVeKisaAdres) {
    HesapOrtami o;
    EXPECT_EQ(o.hesaplar.dizin(0), o.destek.path());
    EXPECT_EQ(o.hesaplar.dizin(12), o.destek.filePath(QStringLiteral("hesaplar/12")));
    EXPECT_EQ(o.hesaplar.depo(0).onEk(), QString());
    // The colon is part of the prefix, so "h1:" does not also match keys of account 12.
    EXPECT_EQ(o.hesaplar.depo(12).onEk(), QStringLiteral("h12:"));
    // The manager adds account prefixes itself, so a root store that already has one is refused.
    EXPECT_EQ(hataMesaji<ArgumanHatasi>([&] { HesapYoneticisi(o.kok.altDepo("h1:")); }),
              QStringLiteral("Kök depo öneksiz olmalı."));

    Hesap h;
    EXPECT_EQ(h.adresKisa(), std::nullopt);
    h.adres = QStringLiteral("https://dukkan.lorbek.com.tr:8443/panel");
    // Only the host remains: scheme, port 8443 and path are cut. Text without a host, as below, is
    // returned unchanged.
    EXPECT_EQ(h.adresKisa(), QStringLiteral("dukkan.lorbek.com.tr"));
    h.adres = QStringLiteral("yerel adres");
    EXPECT_EQ(h.adresKisa(), QStringLiteral("yerel adres"));
}

TEST(HesapYoneticisi, EkleKaldirVeEtkinHesap) {
    HesapOrtami o;
    // Varsayılan listeye ekleme: hesap 1, klasörü ve iki hesaplı liste.
    const Hesap bir = bekle(o.hesaplar.ekle());
    EXPECT_EQ(bir.id, 1);
    EXPECT_EQ(bir.eklenme, o.zaman->simdi());
    EXPECT_TRUE(QFileInfo(o.destek.filePath(QStringLiteral("hesaplar/1"))).isDir());
    // Account 0 existed only as a default until now; the first addition writes it out together
    // with the new account.
    EXPECT_EQ(o.ham(QStringLiteral("hesaplar")),
              QStringLiteral(R"([{"id":0},{"id":1,"eklenme":"2024-05-01T09:00:00.000Z"}])"));
    const Hesap iki = bekle(o.hesaplar.ekle());
    EXPECT_EQ(iki.id, 2);

    EXPECT_EQ(hataMesaji<ArgumanHatasi>([&] { bekle(o.hesaplar.etkinYap(9)); }),
              QStringLiteral("Bilinmeyen hesap."));
    bekle(o.hesaplar.etkinYap(2));
    EXPECT_EQ(bekle(o.hesaplar.etkin()).id, 2);

    // Başka bir hesabı kaldırmak etkini değiştirmez; etkin hesabı kaldırmak ilkini etkin yapar.
    bekle(o.hesaplar.kaldir(1));
    EXPECT_EQ(o.ham(QStringLiteral("etkin_hesap")), QStringLiteral("2"));
    EXPECT_FALSE(QFileInfo::exists(o.destek.filePath(QStringLiteral("hesaplar/1"))));
    // Listede olmayan kimlik: hiçbir şey değişmez.
    bekle(o.hesaplar.kaldir(7));
    EXPECT_EQ(o.idler(), (QList<qint64>{0, 2}));

    // Hesap 2'den kalan klasör ve anahtarlar yeni hesap 2'ye geçmez.
    bekle(o.hesaplar.kaldir(2));
    EXPECT_EQ(o.ham(QStringLiteral("etkin_hesap")), QStringLiteral("0"));
    // These leftovers are planted after account 2 was removed, so only a later addition can clear
    // them.
    QDir().mkpath(o.destek.filePath(QStringLiteral("hesaplar/2/ekler")));
    o.yaz(QStringLiteral("h2:belirtec"), QStringLiteral("eski"));
    o.yaz(QStringLiteral("h3:belirtec"), QStringLiteral("başkası"));
    const Hesap yeniIki = bekle(o.hesaplar.ekle());
    // The new id is the largest in the list plus one, so ids are reused: with only 0 left, the
    // next two are 1 and 2. This is why an addition must first clear what an earlier holder of the
    // id left behind.
    EXPECT_EQ(yeniIki.id, 1);  // en büyük kimlik 0
    const Hesap yeni = bekle(o.hesaplar.ekle());
    EXPECT_EQ(yeni.id, 2);
    EXPECT_FALSE(o.ham(QStringLiteral("h2:belirtec")));
    // Cleaning is limited to the prefix of the new id; keys of another id survive.
    EXPECT_TRUE(o.ham(QStringLiteral("h3:belirtec")));
    EXPECT_FALSE(QFileInfo::exists(o.destek.filePath(QStringLiteral("hesaplar/2/ekler"))));
    EXPECT_TRUE(QFileInfo(o.destek.filePath(QStringLiteral("hesaplar/2"))).isDir());
}

TEST(HesapYoneticisi, KaldirmaSonHesabiKorurVeYalnizKendiniSiler) {
    HesapOrtami o;
    // Nothing is stored yet, but the default account 0 already counts as the last one.
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.hesaplar.kaldir(0)); }),
              QStringLiteral("Son hesap kaldırılamaz."));
    bekle(o.hesaplar.ekle());
    // Hesap 0'ın klasörü destek klasörüdür: yalnız yeni cihaz veritabanı ve eşlikçileri gider.
    for (const char* ad : {"lorbek-yeni.db", "lorbek-yeni.db-wal", "lorbek-yeni.db-shm",
                           "lorbek-yeni.db-journal", "lorbek-7.db", "baska.txt"}) {
        QFile f(o.destek.filePath(QLatin1String(ad)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Both keys lack a prefix, yet only the first belongs to account 0. The PIN is shared by the
    // device, so removing account 0 must not simply delete every key without a prefix.
    o.yaz(QStringLiteral("belirtec"), QStringLiteral("hesap0"));
    o.yaz(QStringLiteral("pin"), QStringLiteral("cihaz pini"));
    o.yaz(QStringLiteral("h1:belirtec"), QStringLiteral("hesap1"));
    bekle(o.hesaplar.kaldir(0));
    // Only files are listed, sorted by name so that the order is fixed; the folder of account 1 is
    // checked separately.
    EXPECT_EQ(QDir(o.destek.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("baska.txt"), QStringLiteral("lorbek-7.db")}));
    EXPECT_TRUE(QFileInfo(o.destek.filePath(QStringLiteral("hesaplar/1"))).isDir());
    EXPECT_FALSE(o.ham(QStringLiteral("belirtec")));
    EXPECT_TRUE(o.ham(QStringLiteral("pin")));  // başka hesap kaldı
    EXPECT_TRUE(o.ham(QStringLiteral("h1:belirtec")));
    EXPECT_EQ(o.idler(), (QList<qint64>{1}));
}

TEST(HesapYoneticisi, GonderilmemisKaydiOlanVeritabaniSilinmez) {
    HesapOrtami o;
    bekle(o.hesaplar.ekle());
    const QString klasor = o.hesaplar.dizin(1);
    // The key is stored under the account's prefix. The database must be created with this same
    // key, since the manager needs it to look for unsent records.
    const QString anahtar = bekle(o.hesaplar.depo(1).veritabaniAnahtari());
    auto vt = vtAc(KesintiKurulumu::dosyaYolu(klasor, 5), anahtar);
    vt->olayEkle([](std::int64_t sira) { return ornekZarf(sira, ornekUuid(1)); }, std::nullopt);
    // Closed so that the test holds no connection while the manager examines the file.
    vt->kapat();

    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.hesaplar.kaldir(1)); }),
              QStringLiteral("Gönderilmemiş kayıtlar var."));
    // The refusal must come before any deletion. File, key and list entry all have to survive
    // together, because the unsent records are unreadable without the key.
    EXPECT_TRUE(QFileInfo::exists(KesintiKurulumu::dosyaYolu(klasor, 5)));
    EXPECT_TRUE(o.ham(QStringLiteral("h1:vt_anahtari")));
    EXPECT_EQ(o.idler(), (QList<qint64>{0, 1}));

    // Gönderildikten sonra kaldırılabilir.
    vt = vtAc(KesintiKurulumu::dosyaYolu(klasor, 5), anahtar);
    // Marks the queued rows as accepted directly in the table, so no server is needed to get past
    // the refusal.
    vt->db().calistir(QStringLiteral("UPDATE giden SET durum = 'kabul'"));
    vt->kapat();
    bekle(o.hesaplar.kaldir(1));
    EXPECT_FALSE(QFileInfo::exists(klasor));
    EXPECT_EQ(o.idler(), (QList<qint64>{0}));
}

TEST(HesapYoneticisi, Guncelle) {
    HesapOrtami o;
    // Liste saklı değilken değişmeyen güncelleme varsayılan listeyi bir kez yazar.
    EXPECT_EQ(bekle(o.hesaplar.guncelle(0)).value().id, 0);
    EXPECT_EQ(o.ham(QStringLiteral("hesaplar")), QStringLiteral(R"([{"id":0}])"));
    // The log is emptied so that the check below sees only the second, unchanged update, which
    // must not write the list again.
    o.platform->islemler.clear();
    EXPECT_TRUE(bekle(o.hesaplar.guncelle(0)).has_value());
    EXPECT_FALSE(o.platform->islemler.contains(QStringLiteral("yaz hesaplar")));

    // An unknown id yields nullopt and does not create an account.
    EXPECT_EQ(bekle(o.hesaplar.guncelle(4, QStringLiteral("x"))), std::nullopt);
    // The arguments after the id are name, address, the clear flag and type.
    const Hesap sakin = *bekle(o.hesaplar.guncelle(0, QStringLiteral("Ev"),
                                                   QStringLiteral("https://site.lorbek.com.tr"),
                                                   false, hesaplar::HesapTuru::sakin));
    EXPECT_EQ(json(sakin),
              QStringLiteral(R"({"id":0,"ad":"Ev","adres":"https://site.lorbek.com.tr",)"
                             R"("tur":"sakin"})"));
    // Verilmeyen değer korunur.
    EXPECT_EQ(bekle(o.hesaplar.guncelle(0, QStringLiteral("Yazlık")))->adres, sakin.adres);
    // Temizle: kimlik ve eklenme kalır, ad, adres ve tür gider.
    bekle(o.hesaplar.ekle());
    bekle(o.hesaplar.guncelle(1, QStringLiteral("Sakin"), QStringLiteral("https://a.b"), false,
                              hesaplar::HesapTuru::sakin));
    // The clear flag is needed here because nullopt on its own means "keep the old value".
    const Hesap temiz = *bekle(o.hesaplar.guncelle(1, std::nullopt, std::nullopt, true));
    EXPECT_EQ(json(temiz), QStringLiteral(R"({"id":1,"eklenme":"2024-05-01T09:00:00.000Z"})"));
    EXPECT_EQ(bekle(o.hesaplar.liste()).last(), temiz);
}

// Depodaki en büyük numara doluysa yeni hesap taşmadan, açık bir iletiyle reddedilir ve hiçbir şey
// yazılmaz.
TEST(HesapYoneticisi, NumaraKalmadiysaEklemeReddedilir) {
    HesapOrtami o;
    const QString dolu = QStringLiteral(R"([{"id":0},{"id":9223372036854775807}])");
    o.yaz(QStringLiteral("hesaplar"), dolu);
    // The largest id must be read as an integer: a double would round it up to 2^63, which no
    // longer fits in qint64.
    EXPECT_EQ(o.idler(), (QList<qint64>{0, 9223372036854775807}));
    EXPECT_EQ(hataMesaji<DurumHatasi>([&] { bekle(o.hesaplar.ekle()); }),
              QStringLiteral("Yeni hesap için numara kalmadı."));
    // The stored text is compared byte for byte, so even a harmless rewrite of the same list would
    // fail.
    EXPECT_EQ(o.ham(QStringLiteral("hesaplar")), dolu);
    // Bir altı kalan son numarayı alır.
    o.yaz(QStringLiteral("hesaplar"), QStringLiteral(R"([{"id":9223372036854775806}])"));
    EXPECT_EQ(bekle(o.hesaplar.ekle()).id, 9223372036854775807);
}
