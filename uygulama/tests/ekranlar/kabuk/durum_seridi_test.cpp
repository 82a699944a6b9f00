// Durum şeridi (sanal saatle duyuru aralığı) ve durum bantları (gerçek kurulum kökü, sahte
// hizmet üzerinden).

#include <gtest/gtest.h>

#include <QLabel>

#include "../../arayuz/girdi.h"
#include "../../kurulum/kurulum_destegi.h"
#include "arayuz/erisim.h"
#include "ekranlar/kabuk/durum_bantlari.h"
#include "ekranlar/kabuk/durum_seridi.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/etiketli_dugme.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Elle değiştirilen şerit kaynağı.
class ElleSeritKaynagi : public ServisSeritKaynagi {
  public:
    ElleSeritKaynagi() : ServisSeritKaynagi(nullptr) {}
    SeritDurumu deger;
    SeritDurumu durum() const override { return deger; }
    // The value is stored before bildir(), so a listener that reads durum() during the
    // notification already sees the new state.
    void koy(SeritTuru tur, std::optional<QString> metin = std::nullopt) {
        deger = {tur, std::move(metin)};
        bildir();
    }
};

}  // namespace

TEST(Serit, MetinsizDurumCevrimiciVeTurDegisimiOtuzSaniyedeBirSoylenir) {
    auto zaman = SanalZaman::yeni();
    ElleSeritKaynagi kaynak;
    Serit serit(&kaynak, zaman->saat());
    QStringList soylenen;
    // The broadcaster is shared by the whole process, so only announcements for this strip are
    // kept. Passing serit as the context drops the connection when the strip is destroyed.
    QObject::connect(&CanliBolgeYayini::ortak(), &CanliBolgeYayini::bildirildi, &serit,
                     [&](QWidget* w, const QString& m) {
                         if (w == &serit) soylenen << m;
                     });
    serit.show();
    olaylar();
    // The source has given no text yet, so the strip falls back to its own wording.
    EXPECT_EQ(serit.metin(), QStringLiteral("Çevrimiçi"));
    EXPECT_EQ(serit.accessibleName(), QStringLiteral("Bağlantı durumu: Çevrimiçi"));
    EXPECT_EQ(serit.objectName(), QStringLiteral("serit"));

    struct Adim {
        const char* ad;
        // Time since the previous step, not since the start.
        std::chrono::milliseconds sonra;
        SeritTuru tur;
        const char* metin;
        bool soylenir;
    };
    // The steps fall at 0, 1, 10, 29.999, 30 and 70 seconds. The announcement at 0 starts the
    // interval, so the type changes at 10 and 29.999 stay silent, while the one at exactly 30 is
    // spoken. At 70 the interval has long passed, but the type is still ret, so nothing is said.
    const Adim adimlar[] = {
        {"ilk tür değişimi hep", 0ms, SeritTuru::kesinti, "Çevrimdışı", true},
        {"yalnız metin (sayaç) değişir", 1s, SeritTuru::kesinti, "Çevrimdışı – 2 kayıt bekliyor",
         false},
        {"10 sn sonra tür değişir: gösterilir, söylenmez", 9s, SeritTuru::esitleniyor,
         "Eşitleniyor (1/2)", false},
        {"29,999 sn'de söylenmez", 19999ms, SeritTuru::yok, nullptr, false},
        {"30 sn'de söylenir", 1ms, SeritTuru::ret, "1 kayıt reddedildi – bak", true},
        {"aynı tür söylenmez", 40s, SeritTuru::ret, "2 kayıt reddedildi – bak", false},
    };
    for (const Adim& a : adimlar) {
        soylenen.clear();
        zaman->ilerlet(a.sonra);
        kaynak.koy(a.tur,
                   a.metin ? std::optional<QString>(QString::fromUtf8(a.metin)) : std::nullopt);
        const QString beklenen =
            QStringLiteral("Bağlantı durumu: ") +
            (a.metin ? QString::fromUtf8(a.metin) : QStringLiteral("Çevrimiçi"));
        // The accessible name follows the source at every step, spoken or not, so a screen reader
        // that lands on the strip reads the current state.
        EXPECT_EQ(serit.accessibleName(), beklenen) << a.ad;
        EXPECT_EQ(serit.durum().canli, a.soylenir) << a.ad;
        EXPECT_EQ(soylenen, a.soylenir ? QStringList{beklenen} : QStringList{}) << a.ad;
        EXPECT_EQ(serit.durum().tur, a.tur) << a.ad;
    }

    // Başka kaynak: türü yeniden okunur, değişim sayılmaz.
    ElleSeritKaynagi ikinci;
    ikinci.deger = {SeritTuru::kesinti, QStringLiteral("Çevrimdışı")};
    soylenen.clear();
    // The type goes from ret to kesinti, 40 seconds after the last announcement. The interval
    // would allow speech, so the silence comes from the source being swapped.
    serit.setKaynak(&ikinci);
    EXPECT_EQ(serit.durum().tur, SeritTuru::kesinti);
    EXPECT_TRUE(soylenen.isEmpty());
    // The strip must have let go of the first source: a type change there is no longer announced.
    kaynak.koy(SeritTuru::yok);
    EXPECT_TRUE(soylenen.isEmpty());
}

namespace {

// kabuk is the parent of the bands and owns them. The setup is declared first, so it is destroyed
// last and outlives the widgets that use it.
struct BantOrtami {
    KurulumOrtami o;
    int yenidenEsle = 0;
    QWidget kabuk;
    DurumBantlari* bantlar = nullptr;

    BantOrtami() {
        o.eslenmisKayit({1}, 1);
        o.ac();
        // The scope is placed on kabuk before the bands are created beneath it, because they get
        // the setup from there; without a scope they show nothing.
        KurulumKapsami::koy(&kabuk, {o.kurulum, gercekUrlAc, nullptr, nullptr});
        bantlar = new DurumBantlari([this] { ++yenidenEsle; }, &kabuk);
        kabuk.resize(600, 800);
        kabuk.show();
        olaylar();
    }
    QStringList anahtarlar() const {
        QStringList l;
        for (auto* b : bantlar->bantlar()) l << b->objectName();
        return l;
    }
    // Hands the 401 straight to the sender and waits until it has been handled, so the test needs
    // no real request to reach that state.
    void kimlikHatasi(const char* kod) {
        bekle(o.kurulum->gonderici()->kimlikHatasiniIsle(
            ApiHatasi(QString::fromUtf8(kod), QStringLiteral("x"), 401)));
        olaylar();
    }
    // Hizmet cihazı iptal etmiş, gönderilmemiş kayıt var: gönderici kayıtları siler değil,
    // iptal bayrağını koyar.
    void cihaziIptalEt() {
        o.olayEkle(1, 1);
        // The fake service keeps refusing the packet with the same code, so a real retry does not
        // clear the flag.
        o.servis.herZaman(kPaket, Yanit::hata(401, QStringLiteral("device_revoked"),
                                              QStringLiteral("Cihaz iptal edildi.")));
        kimlikHatasi("device_revoked");
    }
};

}  // namespace

TEST(DurumBantlari, GondericininBayraklarinaGoreBantlar) {
    BantOrtami b;
    EXPECT_TRUE(b.anahtarlar().isEmpty());
    EXPECT_FALSE(b.bantlar->isVisible());

    b.cihaziIptalEt();
    ASSERT_TRUE(kosulBekle([&] { return b.anahtarlar().size() == 1; }));
    EXPECT_EQ(b.anahtarlar(), QStringList{"durum-cihazIptal"});
    EXPECT_TRUE(b.bantlar->isVisible());
    EXPECT_EQ(b.bantlar->accessibleName(), QStringLiteral("Durum bildirimleri"));

    // Yeniden eşleme de gerekince iki bant, yeniden eşleme üstte.
    b.kimlikHatasi("unauthenticated");
    ASSERT_TRUE(kosulBekle([&] { return b.anahtarlar().size() == 2; }));
    // The order goes by kind, not by arrival: the pairing band appeared second but stands on top.
    EXPECT_EQ(b.anahtarlar(), (QStringList{"durum-yenidenEsleme", "durum-cihazIptal"}));
    EXPECT_EQ(etkinDurumlar(b.o.kurulum->gonderici().get()),
              (QList<DurumTuru>{DurumTuru::yenidenEsleme, DurumTuru::cihazIptal}));
    auto* esle = b.bantlar->bantlar()[0]->dugme();
    EXPECT_EQ(esle->etiket(), QStringLiteral("Yeniden eşle"));
    tikla(esle);
    EXPECT_EQ(b.yenidenEsle, 1);
    // The bands may take at most 45 percent of the shell's height; for a shell 800 high that is
    // 360.
    EXPECT_LE(b.bantlar->maximumHeight(), int(b.kabuk.height() * 0.45));
}

TEST(DurumBantlari, IkiHizliYenidenDenemeBirEsitlemeBaslatir) {
    BantOrtami b;
    b.cihaziIptalEt();
    ASSERT_TRUE(kosulBekle([&] { return b.anahtarlar().size() == 1; }));
    auto* bant = b.bantlar->bantlar()[0];
    ASSERT_EQ(bant->tur(), DurumTuru::cihazIptal);
    EXPECT_EQ(bant->dugme()->etiket(), QStringLiteral("Yeniden dene"));

    int esitleme = 0;
    Tamamlayici<> bitis;
    bant->durum()->setEsitle([&]() -> QCoro::Task<bool> {
        ++esitleme;
        // The copy shares its state with bitis, so completing bitis below resumes this coroutine.
        // Until then the sync counts as running.
        auto t = bitis;
        co_await t;
        // Ends the sync with an exception, to show that the busy state is cleared on failure too.
        throw DurumHatasi(QStringLiteral("olmadı"));
    });
    tikla(bant->dugme());
    tikla(bant->dugme());
    // This third attempt goes round the button and calls the state object directly. It shows that
    // the guard against a second sync sits in yenidenDene() and does not rest on the disabled
    // button alone.
    korumaliBaslat("deneme", bant->durum()->yenidenDene());
    EXPECT_EQ(esitleme, 1);
    EXPECT_TRUE(bant->durum()->mesgul());
    EXPECT_FALSE(bant->dugme()->isEnabled());
    bitis.tamamla();
    ASSERT_TRUE(kosulBekle([&] { return !bant->durum()->mesgul(); }));
    EXPECT_TRUE(bant->dugme()->isEnabled());
    // Başarısız eşitleme bandın iletisi olmaz; bant durur.
    EXPECT_EQ(b.anahtarlar(), QStringList{"durum-cihazIptal"});
    EXPECT_EQ(esitleme, 1);

    // Gerçek hizmetle: düğme eşitlemeyi başlatır ve bitince yeniden etkinleşir.
    auto* gercek =
        new durum_ekrani::Bant(DurumTuru::cihazIptal, b.o.kurulum->kesintiServisi(), {}, &b.kabuk);
    tikla(gercek->dugme());
    EXPECT_TRUE(gercek->durum()->mesgul());
    // Waits with an explicit limit of 20000, because this sync runs through the setup's own
    // service instead of the stub above.
    ASSERT_TRUE(kosulBekle([&] { return !gercek->durum()->mesgul(); }, 20000));
    EXPECT_TRUE(gercek->dugme()->isEnabled());
    // Lets the work begun by the real sync finish before the environment is torn down.
    b.o.islerBitsin();
}

TEST(DurumBantlari, YazmaHizmetiYoksaHicbirSey) {
    // No paired record is created here, unlike in BantOrtami, so the setup opens without a write
    // service whose flags could be shown.
    KurulumOrtami o;
    o.ac();
    QWidget kabuk;
    KurulumKapsami::koy(&kabuk, {o.kurulum, gercekUrlAc, nullptr, nullptr});
    auto* bantlar = new DurumBantlari({}, &kabuk);
    kabuk.show();
    olaylar();
    EXPECT_TRUE(bantlar->bantlar().isEmpty());
    EXPECT_FALSE(bantlar->isVisible());
    // Kapsamsız da hiçbir şey (programlama hatası değil: bantlar gösterilmez).
    DurumBantlari yalniz({});
    EXPECT_TRUE(yalniz.bantlar().isEmpty());
}
