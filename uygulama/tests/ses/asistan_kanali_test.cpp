// Asistan kanalı: bekleyen kanalTaslagi, türe göre alma, sepet ve bağlantı alanları, kapsam ve
// sayfalara taşınması; kanalTaslagi kayıtlarının kuralları.
#include "ses/asistan_kanali.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "kesinti/sepet_durumu.h"
#include "ses/onay_seridi_durumu.h"

using namespace lorbek;

namespace {

// Only duyulanMetin is filled; the other fields keep their defaults. The tests compare pointers,
// so they keep the returned object when they need to prove that this very draft came back.
template <class T>
std::shared_ptr<const T> kanalTaslagi(const char* metin) {
    auto t = std::make_shared<T>();
    t->duyulanMetin = QString::fromUtf8(metin);
    return t;
}

}  // namespace

TEST(AsistanKanali, YeniTaslakOncekininYerineGecerVeYalnizKendiTurundeAlinir) {
    AsistanKanali kanal;
    int bildirim = 0;
    kanal.dinle(&kanal, [&] { ++bildirim; });

    // Each gonder notifies, including the one that replaces a waiting draft, so two sends give
    // bildirim == 2.
    kanal.gonder(kanalTaslagi<TahsilatTaslagi>("ahmetten yüz lira tahsilat"));
    const auto gider = kanalTaslagi<GiderTaslagi>("elli lira kira gideri");
    kanal.gonder(gider);
    EXPECT_EQ(bildirim, 2);

    // Yanlış tür taslağı yerinde bırakır; önceki tahsilat taslağı hiç gelmez.
    EXPECT_EQ(kanal.al<TahsilatTaslagi>(), nullptr);
    EXPECT_EQ(kanal.al<SatisTaslagi>(), nullptr);
    EXPECT_EQ(kanal.bekleyen(), gider);
    // Kendi türü alınır, kanal boşalır; alma bildirilmez.
    EXPECT_EQ(kanal.al<GiderTaslagi>(), gider);
    EXPECT_EQ(kanal.bekleyen(), nullptr);
    // A second take of the right type gives nullptr: a draft is handed out once.
    EXPECT_EQ(kanal.al<GiderTaslagi>(), nullptr);
    EXPECT_EQ(bildirim, 2);
    // Ortak tür her taslağı alır.
    kanal.gonder(kanalTaslagi<IptalTaslagi>("son kaydı iptal et"));
    EXPECT_NE(kanal.al<SesTaslagi>(), nullptr);
}

TEST(AsistanKanali, BaglantiYalnizKendisiyseKapanirSepetYalnizKendisiyseBirakilir) {
    AsistanKanali kanal;
    int bildirim = 0;
    kanal.dinle(&kanal, [&] { ++bildirim; });
    // Closing carries the connection's identity. A strip that closes late, after a newer one has
    // taken its place, must not clear the newer connection; nullptr matches nothing while one is
    // set.
    auto eski = std::make_shared<OnayBaglantisi>();
    auto yeni = std::make_shared<OnayBaglantisi>();
    kanal.setBaglanti(eski);
    kanal.setBaglanti(yeni);
    kanal.onayKapandi(eski);
    EXPECT_EQ(kanal.baglanti(), yeni);
    kanal.onayKapandi(nullptr);
    EXPECT_EQ(kanal.baglanti(), yeni);
    kanal.onayKapandi(yeni);
    EXPECT_EQ(kanal.baglanti(), nullptr);

    // On the heap because it is deleted below while still registered; ikinci can live on the stack
    // because it is released first.
    auto* birinci = new SepetDurumu(nullptr);
    SepetDurumu ikinci(nullptr);
    kanal.setSepet(birinci);
    kanal.setSepet(&ikinci);
    kanal.sepetiBirak(birinci);
    EXPECT_EQ(kanal.sepet(), &ikinci);
    kanal.sepetiBirak(&ikinci);
    EXPECT_EQ(kanal.sepet(), nullptr);
    // Giden sepet kanalda asılı kalmaz.
    kanal.setSepet(birinci);
    // No sepetiBirak comes before the delete, so the channel itself has to notice the end of the
    // object and read as nullptr.
    delete birinci;
    EXPECT_EQ(kanal.sepet(), nullptr);
    EXPECT_EQ(bildirim, 0);  // sepet ve bağlantı bildirilmez
}

TEST(AsistanKanali, KapsamVeSayfayaTasima) {
    // Declared before the widgets so that it outlives them: locals are destroyed in reverse order,
    // and the scope added below refers to this channel.
    AsistanKanali kanal;
    QWidget kabuk;
    auto* ekran = new QWidget(&kabuk);
    EXPECT_EQ(AsistanKanaliKapsami::of(ekran), nullptr);

    // Kanalsız bağlamdan açılan sayfa olduğu gibi kalır.
    QWidget sayfa;
    EXPECT_EQ(sesKapsamlariniTasi(ekran, &sayfa), &sayfa);
    EXPECT_EQ(AsistanKanaliKapsami::of(&sayfa), nullptr);

    // The scope is added after ekran was created and already looked up once, yet the next lookup
    // finds it. The answer therefore has to be worked out from the parents at each call, not
    // remembered.
    new AsistanKanaliKapsami(&kanal, &kabuk);
    EXPECT_EQ(AsistanKanaliKapsami::of(ekran), &kanal);
    // Kök gezgine itilen sayfa (kabuğun dışında) aynı kanalı görür.
    QWidget sayfa2;
    // The lookup starts from a child, so it must climb to sayfa2, which has no parent linking it
    // to kabuk.
    auto* icerik = new QWidget(&sayfa2);
    EXPECT_EQ(sesKapsamlariniTasi(ekran, &sayfa2), &sayfa2);
    EXPECT_EQ(AsistanKanaliKapsami::of(icerik), &kanal);
}

TEST(SesTaslagi, OdemeyeGecVeOnBinSiniri) {
    struct Durum {
        const char* ad;
        std::function<void(SatisTaslagi&)> kur;
        bool gec;
    };
    // Each row changes one field of a fresh draft, so each field is shown to be enough by itself
    // to move on to payment. The first row changes nothing and must stay.
    const std::vector<Durum> durumlar = {
        {"yalnız satırlar", [](SatisTaslagi&) {}, false},
        {"bitir", [](SatisTaslagi& t) { t.bitir = true; }, true},
        {"ödeme biçimi", [](SatisTaslagi& t) { t.odeme = OdemeBicimi::kart; }, true},
        {"cari",
         [](SatisTaslagi& t) {
             t.cari = CariSecimi{1, {}, "Ahmet", {}};
         },
         true},
        {"cari adayları", [](SatisTaslagi& t) { t.cariAdaylari.push_back(CariOzeti{}); }, true},
    };
    for (const Durum& d : durumlar) {
        SatisTaslagi t;
        // One product line is present in every case, which shows that lines alone do not lead to
        // payment.
        t.satirlar.push_back({std::nullopt, QStringLiteral("2"), UrunOzeti{}});
        d.kur(t);
        EXPECT_EQ(t.odemeyeGec(), d.gec) << d.ad;
    }

    // The limit is exclusive: 10000 and 10000.00 stay below it, 10000.01 passes it. The comparison
    // must be numeric, since as text "9999.99" would sort after "10000". A missing amount is not
    // over the limit, while unreadable text counts as over.
    const std::vector<std::pair<std::optional<QString>, bool>> tutarlar = {
        {std::nullopt, false},
        {QStringLiteral("10000.00"), false},
        {QStringLiteral("10000"), false},
        {QStringLiteral("10000.01"), true},
        {QStringLiteral("9999.99"), false},
        {QStringLiteral("250000"), true},
        {QStringLiteral("on bin"), true},  // okunamayan tutar: onay düğmeyle
    };
    for (const auto& [tutar, ustunde] : tutarlar) {
        EXPECT_EQ(sesliOnayUstunde(tutar), ustunde) << tutar.value_or("yok").toStdString();
    }
}
