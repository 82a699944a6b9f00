// Yazma kapısı ve olay kaydı: ret sırası, paket ve tür izinleri, eşleşme, numaralar, ses
// kaydı, tek saat okuması, kurulurken ve veritabanında çıkan hatalar.
#include "yazma_destegi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// The input is filled in, so a refusal in the commercial edition comes from the kind of record and
// not from a missing field.
AidatTahsilatGirdisi kapiAidati() {
    AidatTahsilatGirdisi g;
    g.cariId = 5;
    g.tutar = QStringLiteral("100.00");
    g.hesapId = 1;
    return g;
}

// Cutting by code points keeps surrogate pairs whole. toUcs4 yields uint while fromUcs4 expects
// char32_t, hence the cast between types of equal width; the minimum keeps a short text from being
// read past its end.
QString ilkKodNoktalari(const QString& m, int n) {
    const QList<uint> kodlar = m.toUcs4();
    const auto* veri = reinterpret_cast<const char32_t*>(kodlar.constData());
    return QString::fromUcs4(veri, std::min<qsizetype>(n, kodlar.size()));
}

}  // namespace

// Rows that break two things at once fix the order of the checks. An empty sale in the personal
// edition is refused for its kind, before its empty basket is looked at, and a shared device with
// nobody logged in is refused for the login although its edition is unsupported too.
TEST(YazmaKapisi, RetlerSirasiylaVeHicbirSeyYazilmaz) {
    using Hazirlik = std::function<void(YazmaOrtami&)>;
    using Yazma = std::function<QCoro::Task<YazmaSonucu>(KesintiServisi&)>;
    // A valid contact write is shared by the rows in which the gate, not the input, has to refuse.
    const Yazma cariYaz = [](KesintiServisi& h) { return h.hizliCariEkle(hizliCari()); };
    struct Durum {
        const char* ad;
        YazmaOrtami::Ayar ayar;
        Hazirlik hazirlik;
        Yazma yazma;
        QString mesaj;
    };
    const QString giris = QStringLiteral("Kayıt için kullanıcı girişi gerekli.");
    const QString paketYok = QStringLiteral("Bu pakette kesinti ekranları henüz yok.");
    const QString turYok = QStringLiteral("Bu işlem bu pakette kesintide yapılamaz.");
    const QString eslenmemis = QStringLiteral("Cihaz henüz eşlenmemiş.");
    const Durum durumlar[] = {
        {"ticari pakette aidat",
         {},
         {},
         [](KesintiServisi& h) { return h.aidatTahsilatKaydet(kapiAidati()); },
         turYok},
        {"kisisel pakette satış",
         {QStringLiteral("kisisel")},
         {},
         [](KesintiServisi& h) { return h.satisKaydet(SatisGirdisi{}); },
         turYok},
        {"apartman paketinde hızlı cari", {QStringLiteral("apartman")}, {}, cariYaz, turYok},
        {"şirket kaydı yok",
         {},
         [](YazmaOrtami& o) { o.metaYaz("company", std::nullopt); },
         cariYaz,
         paketYok},
        {"şirket kaydı bozuk",
         {},
         [](YazmaOrtami& o) { o.metaYaz("company", QStringLiteral("{\"edition\":")); },
         cariYaz,
         paketYok},
        {"şirket kaydı nesne değil",
         {},
         [](YazmaOrtami& o) { o.metaYaz("company", QStringLiteral("[\"ticari\"]")); },
         cariYaz,
         paketYok},
        {"başka paket", {QStringLiteral("kurumsal")}, {}, cariYaz, paketYok},
        {"kiracı kimliği yok",
         {},
         [](YazmaOrtami& o) { o.metaYaz("tenant_uuid", std::nullopt); },
         cariYaz,
         eslenmemis},
        {"cihaz kimliği yok",
         {},
         [](YazmaOrtami& o) { o.metaYaz("device_uuid", std::nullopt); },
         cariYaz,
         eslenmemis},
        {"kısa kod yok",
         {},
         [](YazmaOrtami& o) { o.metaYaz("short_code", std::nullopt); },
         cariYaz,
         eslenmemis},
        // Paylaşımlı cihazda giriş yoksa paket denetimlerinden önce.
        {"paylaşımlı, kimse yok, paket de yok",
         {QStringLiteral("kurumsal"), true},
         [](YazmaOrtami& o) { o.oturum->kullanici.reset(); },
         cariYaz,
         giris},
        {"paylaşımlı, çevrimdışı süresi doldu",
         {QStringLiteral("ticari"), true},
         [](YazmaOrtami& o) {
             // The text set on the session must come back unchanged as the refusal message.
             o.oturum->engel = QStringLiteral("Bu kullanıcı için çevrimiçi giriş gerekli.");
         },
         cariYaz,
         QStringLiteral("Bu kullanıcı için çevrimiçi giriş gerekli.")},
        {"paylaşımlı, şirket kimliği yok",
         {QStringLiteral("ticari"), true},
         [](YazmaOrtami& o) { o.metaYaz("company_id", std::nullopt); },
         cariYaz,
         eslenmemis},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each row gets a fresh environment, because the preparations delete or damage stored
        // settings that the next row needs intact.
        YazmaOrtami o(d.ayar);
        if (d.hazirlik) d.hazirlik(o);
        // The counters are read after the preparation and before the write, so the later
        // comparison covers just what the refused write did.
        const auto once = o.sayaclar();
        const YazmaSonucu s = o.yaz(d.yazma(*o.hizmet));
        EXPECT_EQ(s, YazmaSonucu::red(d.mesaj));
        EXPECT_EQ(o.gidenSayisi(), 0);
        EXPECT_EQ(o.sayaclar(), once);
    }
}

TEST(YazmaKapisi, PaketVeTurIzinleri) {
    YazmaOrtami o;
    // The lists are complete: a kind that is missing from a list is expected to be refused. The
    // last edition has an empty list, which also means that the outage screens stay closed.
    const std::pair<const char*, std::vector<OlayTuru>> paketler[] = {
        {"ticari",
         {OlayTuru::saleCreate, OlayTuru::saleCancel, OlayTuru::paymentCreate,
          OlayTuru::expenseCreate, OlayTuru::contactCreate, OlayTuru::recordCancel,
          OlayTuru::shiftHandover}},
        {"esnaf",
         {OlayTuru::saleCreate, OlayTuru::saleCancel, OlayTuru::paymentCreate,
          OlayTuru::expenseCreate, OlayTuru::contactCreate, OlayTuru::recordCancel,
          OlayTuru::shiftHandover}},
        {"seyyar",
         {OlayTuru::saleCreate, OlayTuru::saleCancel, OlayTuru::paymentCreate,
          OlayTuru::expenseCreate, OlayTuru::contactCreate, OlayTuru::recordCancel,
          OlayTuru::shiftHandover}},
        {"apartman",
         {OlayTuru::aidatCollect, OlayTuru::expenseCreate, OlayTuru::recordCancel,
          OlayTuru::shiftHandover}},
        {"kisisel",
         {OlayTuru::incomeCreate, OlayTuru::expenseCreate, OlayTuru::recordCancel,
          OlayTuru::shiftHandover}},
        {"kurumsal", {}},
    };
    for (const auto& [paket, izinli] : paketler) {
        SCOPED_TRACE(paket);
        // The edition is replaced in the same environment and queried straight away, with no
        // status refresh between, so the service has to answer from the current company record.
        o.paketYaz(QString::fromLatin1(paket));
        EXPECT_EQ(o.hizmet->paket(), QString::fromLatin1(paket));
        EXPECT_EQ(o.hizmet->kesintiEkranlariAcik(), !izinli.empty());
        // Going through every known kind checks the refusals as well as the permissions. A kind
        // added later is expected to be refused until it is put into the lists above.
        for (OlayTuru t : kOlayTurleri) {
            const bool beklenen = std::find(izinli.begin(), izinli.end(), t) != izinli.end();
            EXPECT_EQ(o.hizmet->turIzinli(t), beklenen) << wireName(t).toStdString();
        }
    }
    // An edition that is a number and not text counts as no edition; it is not converted to "5".
    o.metaYaz("company", QStringLiteral("{\"edition\": 5}"));
    EXPECT_EQ(o.hizmet->paket(), std::nullopt);
    EXPECT_FALSE(o.hizmet->kesintiEkranlariAcik());
}

// The pairing state comes from the last status refresh, while the session is asked at the moment
// of the call. That is why the first block refreshes after each change and the second one
// refreshes just once.
TEST(YazmaKapisi, YazmaEngeli) {
    {
        YazmaOrtami o;
        EXPECT_EQ(o.hizmet->yazmaEngeli(), QStringLiteral("Cihaz henüz eşlenmemiş."))
            << "ilk durum yenilemesinden önce eşli sayılmaz";
        gorevBekle(o.hizmet->durumuYenile());
        EXPECT_EQ(o.hizmet->yazmaEngeli(), std::nullopt);
        // Removing the identity has to be followed by a refresh before the obstacle reappears.
        o.metaYaz("device_uuid", std::nullopt);
        gorevBekle(o.hizmet->durumuYenile());
        EXPECT_EQ(o.hizmet->yazmaEngeli(), QStringLiteral("Cihaz henüz eşlenmemiş."));
    }
    {
        YazmaOrtami o({QStringLiteral("ticari"), true});
        gorevBekle(o.hizmet->durumuYenile());
        EXPECT_EQ(o.hizmet->yazmaEngeli(), std::nullopt);
        // No refresh follows this change, yet the next call must already report it.
        o.oturum->engel = QStringLiteral("Bu kullanıcı için çevrimiçi giriş gerekli.");
        EXPECT_EQ(o.hizmet->yazmaEngeli(), o.oturum->engel);
        // The obstacle set above is still there, so this also shows that a missing login takes
        // precedence over it.
        o.oturum->kullanici.reset();
        EXPECT_EQ(o.hizmet->yazmaEngeli(), QStringLiteral("Kayıt için kullanıcı girişi gerekli."));
        // On a device that is not shared, neither the missing user nor the remaining obstacle
        // counts.
        o.oturum->paylasimliMi = false;
        EXPECT_EQ(o.hizmet->yazmaEngeli(), std::nullopt);
    }
}

// The contact between the two expenses uses up device sequence 2 but no offline number, so the
// second expense gets 000002 and not 000003.
TEST(YazmaKapisi, NumaralarArdisikNumarasizYazmaGeciciSiraAlmaz) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    const YazmaSonucu ilk = o.yaz(o.hizmet->giderKaydet(gider()));
    const YazmaSonucu cariSonucu = o.yaz(o.hizmet->hizliCariEkle(hizliCari()));
    const YazmaSonucu ikinci = o.yaz(o.hizmet->giderKaydet(gider(QStringLiteral("3"))));
    ASSERT_TRUE(ilk.ok && cariSonucu.ok && ikinci.ok);
    EXPECT_EQ(ilk.geciciNumara, QStringLiteral("K-K7-000001"));
    EXPECT_EQ(cariSonucu.geciciNumara, std::nullopt);
    EXPECT_EQ(ikinci.geciciNumara, QStringLiteral("K-K7-000002"));
    // The results are held by reference; they are locals of this test and outlive the array.
    const struct {
        const YazmaSonucu& sonuc;
        int sira;
        SiraliJson numara;
    } beklenen[] = {{ilk, 1, "K-K7-000001"}, {cariSonucu, 2, nullptr}, {ikinci, 3, "K-K7-000002"}};
    for (const auto& b : beklenen) {
        const SiraliJson z = o.zarf(*b.sonuc.clientUuid);
        EXPECT_EQ(z["device_seq"], b.sira);
        EXPECT_EQ(z["offline_number"], b.numara);
        EXPECT_TRUE(uuidBiciminde(*b.sonuc.clientUuid));
        // The identifier returned to the caller must be the one in the stored envelope, since the
        // caller uses it to find the event again.
        EXPECT_EQ(z["client_uuid"], utf8(*b.sonuc.clientUuid));
    }
    // Three writes move the device counter to 4, and two numbered ones move the offline counter to
    // 3.
    EXPECT_EQ(o.sayaclar(), std::make_pair(std::int64_t{4}, std::int64_t{3}));
    // Zarfın anahtarları tel biçiminin sırasıyla; lisans şirket kaydından.
    EXPECT_EQ(anahtarlar(o.zarf(*ilk.clientUuid)),
              QStringList({"client_uuid", "kind", "device_seq", "occurred_at", "business_date",
                           "offline_number", "refs", "payload", "license_id"}));
    // Without a licence in the company record the key is still present in the envelope, with a
    // null value.
    EXPECT_EQ(o.zarf(*ilk.clientUuid)["license_id"], nullptr);
    // The licence is read at the time of writing, so the next event carries the new value without
    // a restart or refresh.
    o.metaYaz("company", QStringLiteral("{\"edition\":\"ticari\",\"license_id\":\"lis-9\"}"));
    const YazmaSonucu lisansli = o.yaz(o.hizmet->hizliCariEkle(hizliCari()));
    EXPECT_EQ(o.zarf(*lisansli.clientUuid)["license_id"], "lis-9");
}

TEST(YazmaKapisi, SesKaydiKirpilirVeKesilir) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    // 600 kod noktası; her biri vekil çifti olan bir emoji de içerir.
    QString uzun;
    // Each round adds two code points but three UTF-16 units, so the text has 600 code points in
    // 900 units. A cut at 500 code points keeps 250 rounds, which is 750 units; a limit counted in
    // units would stop earlier.
    for (int i = 0; i < 300; ++i) uzun += QStringLiteral("a") + QString::fromUcs4(U"\U0001F600");
    // A text of nothing but spaces still marks the event as spoken: the channel is kept while the
    // text becomes null.
    const struct {
        const char* ad;
        std::optional<SesKaydi> ses;
        SiraliJson kanal;
        SiraliJson metin;
    } durumlar[] = {
        {"ses yok", std::nullopt, nullptr, nullptr},
        {"boşluklu", SesKaydi{QStringLiteral("  Ahmet'e 50 lira yaz \n")}, "voice",
         "Ahmet'e 50 lira yaz"},
        {"yalnız boşluk", SesKaydi{QStringLiteral("   ")}, "voice", nullptr},
        {"600 kod noktası", SesKaydi{uzun}, "voice", utf8(ilkKodNoktalari(uzun, 500))},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HizliCariGirdisi g = hizliCari();
        g.sesKaydi = d.ses;
        const YazmaSonucu s = o.yaz(o.hizmet->hizliCariEkle(g));
        ASSERT_TRUE(s.ok) << s.mesaj->toStdString();
        const SiraliJson z = o.zarf(*s.clientUuid);
        // The default of value() turns a missing key into null, so this check accepts a key that
        // is absent as well as one that is null.
        EXPECT_EQ(z.value("channel", SiraliJson()), d.kanal);
        EXPECT_EQ(z.value("voice_text", SiraliJson()), d.metin);
    }
    // Sesli yazılan kayıtlar da hizmetin denetiminden geçer.
    o.cevrimiciOl();
    gorevBekle(o.hizmet->simdiEsitle());
    // One event from each of the four rows must have arrived; they share the environment and are
    // sent together here.
    EXPECT_EQ(o.uclar.olaylar().size(), 4);
}

TEST(YazmaKapisi, GeceYarisindaTekSaatOkumasi) {
    // Yerel (İstanbul) gece yarısından bir mikrosaniye önce; her okumada saat bir ilerler.
    const An yarim = An{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}} + 21h - 1us;
    // The count is shared with the clock lambda, so copies of that lambda continue the same series
    // of readings.
    auto sayac = std::make_shared<int>(0);
    YazmaOrtami o({QStringLiteral("ticari"), false, false,
                   [yarim, sayac] { return yarim + std::chrono::microseconds{(*sayac)++}; }});
    // If the write read the clock a second time for the business date, it would get 21:00:00Z and
    // the date 2024-05-02. The exact timestamp below also fails if anything reads this clock
    // before the write does.
    const YazmaSonucu s = o.yaz(o.hizmet->giderKaydet(gider()));
    ASSERT_TRUE(s.ok);
    const SiraliJson z = o.zarf(*s.clientUuid);
    EXPECT_EQ(z["occurred_at"], "2024-05-01T20:59:59.999999Z");
    EXPECT_EQ(z["business_date"], "2024-05-01");
}

TEST(YazmaKapisi, KurulurkenCikanHataGeriAlinir_VeritabaniHatasiYukselir) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    // A successful write first moves both counters to 2, so a rollback that reset them to the
    // start would be noticed.
    ASSERT_TRUE(o.yaz(o.hizmet->giderKaydet(gider())).ok);
    const auto once = o.sayaclar();

    // Geçici sıra alındıktan sonra olay kurulamaz (bozuk başvuru): ikisi de geri alınır.
    OdemeGirdisi odeme;
    odeme.tutar = QStringLiteral("5");
    odeme.hesapId = 1;
    // The rest of the payment is valid, so the failure arises when the reference is put into the
    // event, after the numbers have been taken.
    odeme.cariClientUuid = QStringLiteral("bir-uuid-degil");
    EXPECT_EQ(o.yaz(o.hizmet->tahsilatKaydet(odeme)),
              YazmaSonucu::red(QStringLiteral("Başvuru UUID olmalı.")));
    EXPECT_EQ(o.sayaclar(), once);

    // Kısa kod geçici numaraya uymuyor.
    o.metaYaz("short_code", QStringLiteral("k-7"));
    EXPECT_EQ(o.yaz(o.hizmet->giderKaydet(gider())),
              YazmaSonucu::red(QStringLiteral("Kısa kod büyük harf ve rakamdan oluşmalı.")));
    EXPECT_EQ(o.sayaclar(), once);
    EXPECT_EQ(o.gidenSayisi(), 1);
    // The valid code has to be restored, otherwise the next write would be refused for it and
    // would not reach the trigger.
    o.metaYaz("short_code", QStringLiteral("K7"));

    // Veritabanı hatası çağırana ulaşır; hiçbir şey yazılmaz.
    o.vt->db().calistir(QStringLiteral(
        "CREATE TRIGGER dolu BEFORE INSERT ON giden BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    // Unlike the refusals above, which come back as values, this error must pass through the write
    // call as an exception.
    EXPECT_THROW(o.yaz(o.hizmet->giderKaydet(gider())), SqliteHatasi);
    EXPECT_EQ(o.sayaclar(), once);
    EXPECT_EQ(o.gidenSayisi(), 1);
}

TEST(YazmaKapisi, BasariSayaclariYenilerVeBildirir_RetBildirmez) {
    YazmaOrtami o({QStringLiteral("ticari"), false, false});
    int bildirim = 0;
    QObject baglam;
    // The listener is bound to a context object that lives until the end of the test, as does the
    // counter it captures by reference.
    o.hizmet->dinle(&baglam, [&] { ++bildirim; });

    o.paketYaz(QStringLiteral("kurumsal"));
    EXPECT_FALSE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    EXPECT_EQ(bildirim, 0) << "kapının kendi reddi kimseye bildirilmez";

    o.paketYaz(QStringLiteral("ticari"));
    // This write passes the gate and is refused for its one-letter name. Its single notification
    // therefore marks how far it got, compared with the edition refusal above.
    EXPECT_FALSE(o.yaz(o.hizmet->hizliCariEkle(hizliCari(QStringLiteral("A")))).ok);
    EXPECT_EQ(bildirim, 1) << "yalnız durum yenilemesinin bildirimi";

    // The count starts again so that the notifications of the refused writes do not help the next
    // check pass.
    bildirim = 0;
    EXPECT_TRUE(o.yaz(o.hizmet->hizliCariEkle(hizliCari())).ok);
    // A lower bound is enough: a successful write has to notify more often than the refused one,
    // and further notifications do no harm.
    EXPECT_GE(bildirim, 2);
    EXPECT_EQ(o.hizmet->bekleyen(), 1);
    // Background work must be finished before the request count is read, or a late sending attempt
    // would go unnoticed.
    o.islerBitsin();
    EXPECT_EQ(o.servis.istekSayisi(kPaketYolu), 0) << "kesintide gönderim başlamaz";
}

TEST(YazmaKapisi, OrtakDenetimler) {
    // The amount is taken literally: surrounding spaces, a sign, a comma or a trailing newline
    // make it invalid, and digits outside ASCII are refused. One or two decimals are allowed and
    // zero is refused in every spelling.
    const std::pair<const char*, bool> tutarlar[] = {
        {"12", true},    {"1.5", true},  {"1.50", true},   {"0.01", true}, {"0", false},
        {"0.00", false}, {"0.0", false}, {"1,50", false},  {"-1", false},  {"+1", false},
        {" 1", false},   {"1 ", false},  {"1.505", false}, {"1.", false},  {".5", false},
        {"1\n", false},  {"", false},    {"abc", false},   {"١", false},
    };
    for (const auto& [metin, uygun] : tutarlar) {
        EXPECT_EQ(KesintiServisi::tutarDenetle(QString::fromUtf8(metin)),
                  uygun ? std::nullopt
                        : std::optional<QString>(QStringLiteral(
                              "Tutar sıfırdan büyük olmalı ve en çok 2 ondalık içermeli.")))
            << metin;
    }
    // The letter takes two bytes in UTF-8, so passing with 500 of them shows that characters are
    // counted. The three outer spaces bring the raw length to 503, so they must be trimmed before
    // counting.
    const QString yuz = QString(500, u'ş');
    EXPECT_EQ(KesintiServisi::aciklamaDenetle(QStringLiteral("  ") + yuz + QStringLiteral(" ")),
              std::nullopt);
    EXPECT_EQ(KesintiServisi::aciklamaDenetle(yuz + u'x'),
              QStringLiteral("Açıklama en çok 500 karakter olabilir."));
    // A missing description is allowed and gives no message.
    EXPECT_EQ(KesintiServisi::aciklamaDenetle(std::nullopt), std::nullopt);
    EXPECT_EQ(KesintiServisi::dolu(QStringLiteral("  a b ")), QStringLiteral("a b"));
    EXPECT_EQ(KesintiServisi::dolu(QStringLiteral(" \t")), std::nullopt);
    // Valid JSON is not enough: an array yields nothing, just as a truncated object does. Callers
    // can then treat a result as an object.
    EXPECT_EQ(KesintiServisi::jsonMetin(QStringLiteral("[1]")), std::nullopt);
    EXPECT_EQ(KesintiServisi::jsonMetin(QStringLiteral("{\"a\":")), std::nullopt);
    EXPECT_EQ(KesintiServisi::jsonMetin(QStringLiteral("{\"a\":1}")), SiraliJson({{"a", 1}}));
}
