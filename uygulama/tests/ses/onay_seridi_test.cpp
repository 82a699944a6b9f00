// Onay şeridi, sanal zamanda konuşan kayıtlı bir sesle: ilk okuma, düğme ve sesli onay kuralları
// (okuma bitmeden, 10000.00'ın üstünde, seçim gerekirken, ses yokken, özet değişince), görünürlük,
// belirsiz ve ret yanıtları, bağlantının takılıp ayrılması ve onay işinin hatası.
#include "ekranlar/ortak/onay_seridi.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "../ag/ag_destek.h"
#include "../arayuz/girdi.h"
#include "duyuru_kaydi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "kayitli_seslendirici.h"
#include "ses/asistan_kanali.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

const QString kSeritOnaySorusu = QStringLiteral("Onaylıyor musunuz?");

// Strip, voice, channel and announcement recorder on one virtual clock. Tests call kur with a
// setting from ayar, advance the clock past the reading, then answer through yanit or dugmeyeBas
// and look at the counters.
struct OnaySeridiOrtami {
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    DuyuruKaydi kayit{zaman->zamanlayici(), zaman->saat()};
    std::shared_ptr<KayitliSeslendirici> ses = std::make_shared<KayitliSeslendirici>(zaman);
    AsistanKanali kanal;
    // Declared after kanal so that the widget tree, whose scope refers to the channel, is
    // destroyed first.
    QWidget kok;
    QWidget* ekran = new QWidget(&kok);
    std::shared_ptr<OnayBaglantisi> baglanti = std::make_shared<OnayBaglantisi>();
    int onaySayisi = 0;
    int vazgecSayisi = 0;
    bool onayHatasi = false;
    OnaySeridi* serit = nullptr;

    OnaySeridiOrtami() {
        // Placed on the root, so the strip built under ekran finds this channel by climbing its
        // parents.
        new AsistanKanaliKapsami(&kanal, &kok);
        new QVBoxLayout(ekran);
        kok.resize(700, 500);
        ekran->resize(700, 500);
    }
    ~OnaySeridiOrtami() {
        // The strip goes first, while its voice, clock and connection are alive; only then are the
        // remaining waits finished. Deleting nullptr is harmless when a test never built one.
        delete serit;
        zaman->hepsiniBitir();
    }

    // The same text gives the amount and the voice limit: "150.00" leaves voice approval open,
    // "12000.00" closes it. The setting always carries the fixture's connection, so setAyar with a
    // new one keeps the strip attached.
    OnaySeridiAyari ayar(const char* tutar, bool secim = false) {
        OnaySeridiAyari a;
        a.ozet.baslik = QStringLiteral("tahsilat");
        a.ozet.onAd = QStringLiteral("Ahmet");
        a.ozet.tutar = Dec(tutar);
        a.sesliOnayKapali = sesliOnayUstunde(QString::fromLatin1(tutar));
        a.secimGerekli = secim;
        a.onayla = [this]() -> QCoro::Task<bool> {
            // Counted before the throw, so a failing approval is also counted.
            ++onaySayisi;
            if (onayHatasi) throw DurumHatasi(QStringLiteral("Veritabanı kapalı."));
            co_return true;
        };
        a.vazgec = [this] { ++vazgecSayisi; };
        a.baglanti = baglanti;
        return a;
    }
    // Şeridi kurar ve gösterir; ilk okuma bir sonraki turda başlar.
    void kur(OnaySeridiAyari a) {
        serit = new OnaySeridi(std::move(a), ekran, [s = ses](const QWidget*) { return s; });
        ekran->layout()->addWidget(serit);
        kok.show();
        olaylar();
    }
    OnaySeridiDurumu& d() { return *serit->durum(); }
    // Sesli yanıt; konuşmalar bitene dek sanal zaman ilerler.
    bool yanit(OnayYaniti y) {
        auto a = baslat(baglanti->sesliYanit(y));
        // One reading takes 2 s, so ten steps of 1 s leave room for a new reading or a spoken
        // reason before the answer is ready.
        for (int i = 0; i < 10 && !a->bitti; ++i) zaman->ilerlet(1s);
        EXPECT_TRUE(a->bitti);
        // Passes the approval job's error on to the test, which is what lets EXPECT_THROW see it.
        if (a->hata) std::rethrow_exception(a->hata);
        return a->deger.value_or(false);
    }
    void dugmeyeBas() {
        tikla(serit->onayDugmesi()->dugme());
        // Lets the work started by the click run before the counters are read.
        olaylar();
    }
    bool dugmeEtkin() const { return serit->onayDugmesi()->dugme()->isEnabled(); }
    // Şeridin son uyarısı (kalın satırın söylediğiyse ekranda yinelenmez, yine söylenir).
    QString uyari() const { return serit->durum()->uyari().value_or(QString()); }
    bool ekranOnayiGorunur() const {
        // isVisible is true only when the parents are visible too, so this means something only
        // after kur has shown the root.
        return serit->findChild<QLabel*>(QStringLiteral("ekran-onayi-uyarisi"))->isVisible();
    }
};

}  // namespace

TEST(OnaySeridi, OzetOkununcaDugmeVeSesliOnayCalisir) {
    OnaySeridiOrtami o;
    o.kur(o.ayar("150.00"));
    EXPECT_EQ(o.serit->objectName(), QStringLiteral("onay-seridi"));
    EXPECT_TRUE(o.d().okunuyor());
    EXPECT_FALSE(o.dugmeEtkin());
    // Okuma bitmeden "onay": hiçbir şey.
    auto erken = baslat(o.baglanti->sesliYanit(OnayYaniti::onay));
    // The answer must be ready without moving the clock: an early "onay" is refused at once and
    // does not wait for the reading to end.
    ASSERT_TRUE(erken->bitti);
    EXPECT_EQ(erken->deger, false);

    // Exactly the length of one reading, so the button opens when the text ends.
    o.zaman->ilerlet(2s);
    const QString okunan =
        QStringLiteral("Ahmet, tahsilat, yüz elli lira, bugün. ") + kSeritOnaySorusu;
    EXPECT_EQ(o.ses->soylenenler, QStringList{okunan});
    EXPECT_TRUE(o.d().okundu());
    EXPECT_TRUE(o.d().guncelOkundu());
    EXPECT_TRUE(o.dugmeEtkin());
    EXPECT_FALSE(o.ekranOnayiGorunur());
    EXPECT_EQ(o.serit->findChild<QLabel*>(QStringLiteral("onay-ozeti"))->text(), okunan);

    EXPECT_TRUE(o.yanit(OnayYaniti::onay));
    EXPECT_EQ(o.onaySayisi, 1);
    o.dugmeyeBas();
    // Voice and button reach the same onayla callback, hence 2.
    EXPECT_EQ(o.onaySayisi, 2);
}

TEST(OnaySeridi, OnBinUstuYalnizDugmeyle) {
    OnaySeridiOrtami o;
    o.kur(o.ayar("12000.00"));
    o.zaman->ilerlet(2s);
    ASSERT_EQ(o.ses->soylenenler.size(), 1);
    // Over the limit the summary closes with the reason, so the user is not asked for a spoken
    // approval that would be refused.
    EXPECT_TRUE(o.ses->soylenenler[0].endsWith(OnaySeridiDurumu::kTutarSiniri));
    EXPECT_TRUE(o.ekranOnayiGorunur());

    // The refusal is spoken as well as shown, and the callback is not reached; the button below
    // still works.
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));
    EXPECT_EQ(o.ses->soylenenler.last(), OnaySeridiDurumu::kTutarSiniri);
    EXPECT_EQ(o.uyari(), OnaySeridiDurumu::kTutarSiniri);
    EXPECT_EQ(o.onaySayisi, 0);
    o.dugmeyeBas();
    EXPECT_EQ(o.onaySayisi, 1);
}

TEST(OnaySeridi, EkranBayragiUnutsaDaOzetinTutariSesliOnayiKapatir) {
    OnaySeridiOrtami o;
    auto a = o.ayar("12000.00");
    // The screen says voice is allowed, but the strip must work out the limit from the summary's
    // own amount. 12000.00 is over 10000.00, so voice stays closed.
    a.sesliOnayKapali = false;
    o.kur(a);
    o.zaman->ilerlet(2s);
    EXPECT_TRUE(o.d().sesliOnayKapali());
    EXPECT_TRUE(o.ekranOnayiGorunur());
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));
    EXPECT_EQ(o.onaySayisi, 0);
}

// Sesli onay kapalıyken şerit, özet ve sesli "onay"ın cevabı yalnız gerçek nedeni söyler: 200
// liralık taslakta "on bin lirayı aşıyor" denmez.
TEST(OnaySeridi, KapaliSesliOnayGercekNedeniSoyler) {
    // Each row is one cause and the exact reason expected for it. The last row has two causes at
    // once: a missing voice takes precedence over the uncertain name.
    struct Durum {
        const char* ad;
        const char* tutar;
        bool taslakBayragi;
        bool secim;
        bool sesYok;
        QString neden;
        QStringList alanlar = {};  // seçim bekleyen alanların adları
    };
    const Durum durumlar[] = {
        {"tutar sınırı", "12000.00", false, false, false, OnaySeridiDurumu::kTutarSiniri},
        {"belirsiz ad", "200.00", true, false, false, OnaySeridiDurumu::kDenetleyin},
        {"seçim", "200.00", false, true, false, OnaySeridiDurumu::kSecimGerekli},
        // Ekran seçilecek alanları adlandırır: neden onları anar.
        {"adlı seçim",
         "200.00",
         false,
         false,
         false,
         QStringLiteral("Kategori ve hesap seçin; seçimleri yapıp Onayla düğmesine basın."),
         {QStringLiteral("Kategori"), QStringLiteral("Hesap")}},
        {"ses yok", "200.00", false, false, true, OnaySeridiDurumu::kSesliOkumaYok},
        {"ses yok ve belirsiz ad", "200.00", true, false, true, OnaySeridiDurumu::kSesliOkumaYok},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        OnaySeridiOrtami o;
        o.ses->hazirMi = !d.sesYok;
        auto a = o.ayar(d.tutar, d.secim);
        // This is the summary's own mark, separate from the flag ayar derives from the amount; for
        // 200.00 that flag is false, so the mark alone must close voice approval.
        a.ozet.sesliOnayKapaliIsareti = d.taslakBayragi;
        // In the named row secim is false, so listing the field names is enough by itself to
        // demand a choice.
        a.secimAlanlari = d.alanlar;
        o.kur(a);
        o.zaman->ilerlet(2s);
        EXPECT_EQ(o.d().kapaliNedeni(), d.neden);
        const QString ozet = o.d().okunus();
        if (QString::fromLatin1(d.tutar) != u"12000.00") {
            EXPECT_FALSE(ozet.contains(QStringLiteral("on bin"))) << qPrintable(ozet);
        }
        // The bold line is not shown for every cause: with no voice the reason appears as a
        // warning instead, so its text is compared only when visible.
        if (o.ekranOnayiGorunur()) {
            EXPECT_EQ(o.serit->findChild<QLabel*>(QStringLiteral("ekran-onayi-uyarisi"))->text(),
                      d.neden);
        }
        EXPECT_FALSE(o.yanit(OnayYaniti::onay));
        EXPECT_EQ(o.uyari(), d.neden);
        // Sesle onaylanamayan taslakta belirsiz yanıt da "evet, onayla deyin" değil, neden.
        EXPECT_FALSE(o.yanit(OnayYaniti::belirsiz));
        EXPECT_EQ(o.uyari(), d.neden);
        EXPECT_EQ(o.onaySayisi, 0);
    }
}

// Özetin duyulmadığı her yol aynı: hazır olmayan konuşan, hazır olup hiçbir şey söyleyemeyen
// (ses aygıtı yok, çıkış kısık) ve okuması yarıda kesilen. Şerit uyarıyı gösterip duyurur; sesli
// "onay" özeti yeniden okumaya kalkmaz (döngü yok), uyarıyı yineler; düğme onaylar.
TEST(OnaySeridi, DuyulmayanOzetDugmeyleOnaylanir) {
    enum class Yol { hazirDegil, sessiz, kesildi };
    const struct {
        const char* ad;
        Yol yol;
        // Zero when the voice is not ready, since soyle is not called; one when it was called but
        // failed or was cut short.
        qsizetype okuma;  // özetin okunmaya kalkıldığı kez
    } durumlar[] = {
        {"hazır değil", Yol::hazirDegil, 0},
        {"hazır ama sessiz", Yol::sessiz, 1},
        {"okuma yarıda kesildi", Yol::kesildi, 1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        OnaySeridiOrtami o;
        o.ses->hazirMi = d.yol != Yol::hazirDegil;
        o.ses->sessiz = d.yol == Yol::sessiz;
        o.kur(o.ayar("150.00"));
        if (d.yol == Yol::kesildi) {
            // Stops the 2 s reading halfway, so soyle returns false just as it does for a silent
            // voice.
            o.zaman->ilerlet(1s);
            gorevBekle(o.ses->sus());
        }
        o.zaman->ilerlet(2s);
        // The two flags differ on purpose. okundu means the reading attempt is over and opens the
        // button; guncelOkundu means the current summary was heard to the end, which voice
        // approval needs.
        EXPECT_TRUE(o.d().okundu());
        EXPECT_TRUE(o.d().sesBasarisiz());
        EXPECT_FALSE(o.d().guncelOkundu());
        EXPECT_EQ(o.ses->soylenenler.size(), d.okuma);
        EXPECT_EQ(o.uyari(), OnaySeridiDurumu::kSesliOkumaYok);
        EXPECT_FALSE(o.ekranOnayiGorunur());  // ses yokken kalın satır değil, uyarı
        EXPECT_EQ(o.kayit.metinler.count(OnaySeridiDurumu::kSesliOkumaYok), 1);

        // Yazılan her "evet, onayla": uyarı yeniden duyurulur, özet yeniden okunmaz, onay yok.
        for (int i = 2; i <= 3; ++i) {
            // The count starts from the announcement made after the failed reading, so the first
            // "onay" brings it to 2 and the second to 3.
            EXPECT_FALSE(o.yanit(OnayYaniti::onay));
            EXPECT_EQ(o.kayit.metinler.count(OnaySeridiDurumu::kSesliOkumaYok), i);
            EXPECT_EQ(o.uyari(), OnaySeridiDurumu::kSesliOkumaYok);
        }
        // Belirsiz yanıta da "evet, onayla deyin" denmez.
        EXPECT_FALSE(o.yanit(OnayYaniti::belirsiz));
        EXPECT_EQ(o.uyari(), OnaySeridiDurumu::kSesliOkumaYok);
        // Same count as before the answers: none of them started another reading.
        EXPECT_EQ(o.ses->soylenenler.size(), d.okuma);
        EXPECT_EQ(o.onaySayisi, 0);
        ASSERT_TRUE(o.dugmeEtkin());
        o.dugmeyeBas();
        EXPECT_EQ(o.onaySayisi, 1);
    }
}

TEST(OnaySeridi, DegisenOzetOnaydanOnceYenidenOkunur) {
    OnaySeridiOrtami o;
    o.kur(o.ayar("150.00"));
    o.zaman->ilerlet(2s);
    // Only the amount changes. The button stays usable because one reading has finished, but the
    // new text has not been heard, so guncelOkundu falls back to false.
    o.serit->setAyar(o.ayar("175.00"));
    EXPECT_TRUE(o.d().okundu());
    EXPECT_FALSE(o.d().guncelOkundu());
    // The first "onay" after a change reads the new summary instead of approving; the second one
    // approves, because 175.00 has now been heard.
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));
    EXPECT_EQ(o.onaySayisi, 0);
    ASSERT_EQ(o.ses->soylenenler.size(), 2);
    EXPECT_TRUE(o.ses->soylenenler[1].contains(QStringLiteral("yüz yetmiş beş lira")));
    EXPECT_TRUE(o.yanit(OnayYaniti::onay));
    EXPECT_EQ(o.onaySayisi, 1);

    // Yeniden okuması yarıda kesilen özet duyulmamış sayılır: onay artık düğmeyle.
    o.serit->setAyar(o.ayar("180.00"));
    auto okuma = baslat(o.d().oku());
    // The cut comes 1 s into the 2 s reading; the next step lets the leftover timer run out, and
    // that must not turn the result into a success.
    o.zaman->ilerlet(1s);
    gorevBekle(o.ses->sus());
    o.zaman->ilerlet(1s);
    ASSERT_TRUE(okuma->bitti);
    EXPECT_FALSE(o.d().guncelOkundu());
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));
    EXPECT_EQ(o.uyari(), OnaySeridiDurumu::kSesliOkumaYok);
    // The three texts are the summaries for 150, 175 and 180; the refused "onay" added neither a
    // new reading nor a spoken warning through this voice.
    EXPECT_EQ(o.ses->soylenenler.size(), 3);
    EXPECT_EQ(o.onaySayisi, 1);
    o.dugmeyeBas();
    EXPECT_EQ(o.onaySayisi, 2);
}

TEST(OnaySeridi, SecimGerekirkenNeDugmeNeSes) {
    OnaySeridiOrtami o;
    o.kur(o.ayar("150.00", true));
    o.zaman->ilerlet(2s);
    EXPECT_TRUE(o.d().okundu());
    EXPECT_FALSE(o.dugmeEtkin());
    EXPECT_TRUE(o.ekranOnayiGorunur());
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));
    EXPECT_EQ(o.ses->soylenenler.last(), OnaySeridiDurumu::kSecimGerekli);
    // Calls the state directly, past the disabled button: the rule has to hold in onayla itself,
    // not just in the widget.
    EXPECT_FALSE(gorevBekle(o.d().onayla()));
    EXPECT_EQ(o.onaySayisi, 0);

    // Seçim yapılınca düğme (bir sonraki turda) açılır.
    o.serit->setAyar(o.ayar("150.00"));
    olaylar();
    EXPECT_TRUE(o.dugmeEtkin());
}

TEST(OnaySeridi, BelirsizRetVeGorunmeyenSerit) {
    OnaySeridiOrtami o;
    o.kur(o.ayar("150.00"));
    o.zaman->ilerlet(2s);

    // An unclear answer neither approves nor cancels; it only asks again.
    EXPECT_FALSE(o.yanit(OnayYaniti::belirsiz));
    EXPECT_EQ(o.ses->soylenenler.last(), OnaySeridiDurumu::kBelirsiz);
    EXPECT_EQ(o.uyari(), OnaySeridiDurumu::kBelirsiz);
    EXPECT_EQ(o.vazgecSayisi, 0);

    // False means "not approved", not "nothing happened": the refusal did run vazgec, as the
    // button does next.
    EXPECT_FALSE(o.yanit(OnayYaniti::ret));
    EXPECT_EQ(o.vazgecSayisi, 1);
    tikla(o.serit->vazgecDugmesi());
    EXPECT_EQ(o.vazgecSayisi, 2);

    // Ekran gizlenince şerit yanıt vermez; yeniden görününce bağlantısını kanala koyar.
    o.kanal.setBaglanti(o.baglanti);
    o.ekran->hide();
    olaylar();
    EXPECT_FALSE(o.d().gorunur());
    auto baska = std::make_shared<OnayBaglantisi>();
    // Another connection takes the channel while the strip is hidden, so the check after show
    // proves that the strip puts its own back and does not merely find it still there.
    o.kanal.setBaglanti(baska);
    const auto soylenen = o.ses->soylenenler.size();
    // yanit uses the fixture's connection directly, so the hidden strip is still attached and
    // refuses because of its visibility. Even ret is ignored, leaving vazgecSayisi at 2.
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));
    EXPECT_FALSE(o.yanit(OnayYaniti::ret));
    EXPECT_EQ(o.vazgecSayisi, 2);
    EXPECT_EQ(o.ses->soylenenler.size(), soylenen);
    o.ekran->show();
    olaylar();
    EXPECT_TRUE(o.d().gorunur());
    EXPECT_EQ(o.kanal.baglanti(), o.baglanti);
    EXPECT_TRUE(o.yanit(OnayYaniti::onay));
}

TEST(OnaySeridi, BaglantiTakilirAyrilirOnayHatasiBayragiBirakir) {
    OnaySeridiOrtami o;
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));  // takılı şerit yok
    o.kur(o.ayar("150.00"));
    EXPECT_EQ(o.baglanti->durum(), o.serit->durum());
    o.zaman->ilerlet(2s);

    // Onay işinin hatası bayrağı kaldırır, düğme yeniden çalışır; hata çağırana geçer.
    o.onayHatasi = true;
    EXPECT_THROW(o.yanit(OnayYaniti::onay), DurumHatasi);
    // The flag must be cleared on the error path too, or the strip would stay in its approving
    // state and block another try.
    EXPECT_FALSE(o.d().onaylaniyor());
    EXPECT_TRUE(o.dugmeEtkin());
    o.onayHatasi = false;

    // Yeni bağlantıyla kurulan şerit eskisinden ayrılır; eski bağlantı yanıt vermez.
    auto yeni = std::make_shared<OnayBaglantisi>();
    auto a = o.ayar("150.00");
    a.baglanti = yeni;
    o.serit->setAyar(a);
    EXPECT_EQ(o.baglanti->durum(), nullptr);
    EXPECT_EQ(yeni->durum(), o.serit->durum());
    // yanit still speaks to the old connection, which now has no strip and answers false.
    EXPECT_FALSE(o.yanit(OnayYaniti::onay));

    // Giden şerit konuşanı susturur ve bağlantısından ayrılır.
    const int onceki = o.ses->susma;
    delete o.serit;
    // Keeps the fixture's destructor from deleting the strip a second time.
    o.serit = nullptr;
    EXPECT_EQ(yeni->durum(), nullptr);
    EXPECT_EQ(o.ses->susma, onceki + 1);
    // With the strip gone the connection must answer at once, not wait for a reader that will
    // never come.
    auto sonuc = baslat(yeni->sesliYanit(OnayYaniti::onay));
    ASSERT_TRUE(sonuc->bitti);
    EXPECT_EQ(sonuc->deger, false);
}
