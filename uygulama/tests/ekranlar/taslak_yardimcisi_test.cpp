// Giriş ekranlarının taslak tesisatı: kanalı gösterilince bulma, türe göre alma, her taslağa yeni
// şerit, bağlantının kanala konup bırakılması, kullanıcı değişikliği bayrağı; ve yazma hatasının
// formdan çıkmaması.
#include "ekranlar/ortak/taslak_yardimcisi.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "../ses/duyuru_kaydi.h"
#include "../ses/kayitli_seslendirici.h"
#include "arayuz/ekran.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/korumali_yazma.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "gorev_bekle.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// Tutar alanı olan küçük bir gider ekranı: yardımcının kullanıldığı biçim.
class TaslakDenemeEkrani : public QWidget {
  public:
    // The helper is created before textChanged is connected, because the slot uses `taslak`. With
    // `sonrakiTurda` the draft is taken only after a turn of the event loop.
    explicit TaslakDenemeEkrani(std::shared_ptr<Seslendirici> ses, bool sonrakiTurda = false) {
        duzen_ = new QVBoxLayout(this);
        tutar = new QLineEdit(this);
        duzen_->addWidget(tutar);
        TaslakAyari ayar;
        ayar.sonrakiTurda = sonrakiTurda;
        ayar.seslendirici = [ses](const QWidget*) { return ses; };
        // The template argument decides which drafts this screen takes; others stay in the
        // channel. The fill function runs later, once the screen is shown under a channel, so
        // `taslak` is already assigned by then.
        taslak = TaslakYardimcisi::kur<GiderTaslagi>(
            this,
            [this](const std::shared_ptr<const GiderTaslagi>& t) {
                ++doldurma;
                tutar->setText(t->tutar.value_or(QString()));
            },
            ayar);
        // Text set by the fill function passes through here too. Telling it apart from a user's
        // edit is the helper's job, and the first test checks that it does.
        connect(tutar, &QLineEdit::textChanged, this, [this] { taslak->degisiklik(); });
        taslak->dinle(this, [this] { seridiKur(); });
    }

    // Reads the amount from the field, not from the draft, so an edited value reaches both the
    // summary and the voice rule. Without a valid amount the summary has none, and the missing
    // value itself turns voice approval off.
    void seridiKur() {
        const auto gecerli = girisTutari(tutar->text());
        OnaySeridiAyari a;
        a.ozet.baslik = QStringLiteral("gider");
        if (gecerli) a.ozet.tutar = Dec(*gecerli);
        a.sesliOnayKapali = taslak->sesliOnayKapali(gecerli);
        // Stands in for a real save: counts it, closes the draft and reports success. Closing is
        // what removes the strip and the channel connection.
        a.onayla = [this]() -> QCoro::Task<bool> {
            ++kayit;
            taslak->kapat();
            co_return true;
        };
        // Clearing the field emits textChanged, so degisiklik() runs while the draft is still
        // held; only then is it let go.
        a.vazgec = [this] {
            tutar->clear();
            taslak->birak();
        };
        taslak->seridiGuncelle(a, [this](OnaySeridi* s) { duzen_->insertWidget(0, s); });
    }

    TaslakYardimcisi* taslak;
    QLineEdit* tutar;
    int doldurma = 0;
    int kayit = 0;

  private:
    QVBoxLayout* duzen_;
};

// Member order matters. `kabuk` is declared last and so destroyed first, which lets its screens
// release their connection while `kanal` still exists.
struct TaslakOrtami {
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    DuyuruKaydi kayit{zaman->zamanlayici(), zaman->saat()};
    std::shared_ptr<KayitliSeslendirici> ses = std::make_shared<KayitliSeslendirici>(zaman);
    AsistanKanali kanal;
    QWidget kabuk;

    TaslakOrtami() {
        // Makes the channel findable for screens placed under `kabuk`; a screen elsewhere finds
        // none.
        new AsistanKanaliKapsami(&kanal, &kabuk);
        new QVBoxLayout(&kabuk);
        kabuk.resize(700, 500);
    }
    // Runs before the members are destroyed, so work still waiting on the virtual clock finishes
    // while the things it may touch are alive.
    ~TaslakOrtami() { zaman->hepsiniBitir(); }

    TaslakDenemeEkrani* ekran(bool sonrakiTurda = false) {
        auto* e = new TaslakDenemeEkrani(ses, sonrakiTurda);
        kabuk.layout()->addWidget(e);
        return e;
    }
    // `dugmeyle` sets the draft's own flag that turns voice approval off, whatever the amount.
    void gonder(const char* tutar, bool dugmeyle = false) {
        auto t = std::make_shared<GiderTaslagi>();
        t->duyulanMetin = QStringLiteral("kira gideri ") + QString::fromLatin1(tutar);
        t->tutar = QString::fromLatin1(tutar);
        t->sesliOnayKapali = dugmeyle;
        kanal.gonder(t);
    }
};

}  // namespace

// The draft is sent before the screen exists, so it has to wait in the channel until the screen is
// shown.
TEST(TaslakYardimcisi, GosterilinceAlirDoldururVeSeridiKurar) {
    TaslakOrtami o;
    o.gonder("250.00");
    auto* e = new TaslakDenemeEkrani(o.ses);
    EXPECT_EQ(e->doldurma, 0);  // kurucu içinde ekran doldurulmaz; ağaca girince alır
    o.kabuk.layout()->addWidget(e);
    o.kabuk.show();
    olaylar();
    EXPECT_EQ(e->doldurma, 1);
    EXPECT_EQ(o.kanal.bekleyen(), nullptr);
    EXPECT_EQ(e->tutar->text(), QStringLiteral("250.00"));
    EXPECT_FALSE(e->taslak->kullaniciDegistirdi());  // doldurma değişiklik sayılmaz
    EXPECT_FALSE(e->taslak->sesliOnayKapali(QStringLiteral("250.00")));
    EXPECT_EQ(e->taslak->sesKaydi()->metin, QStringLiteral("kira gideri 250.00"));
    ASSERT_NE(e->taslak->serit(), nullptr);
    EXPECT_EQ(o.kanal.baglanti(), e->taslak->baglanti());
    // The voice connection and the strip share one state object, so a spoken answer and a button
    // press act on the same approval.
    EXPECT_EQ(e->taslak->baglanti()->durum(), e->taslak->serit()->durum());
    EXPECT_FALSE(e->taslak->serit()->durum()->ayar().sesliOnayKapali);

    // Sesli onay ekranın kaydını çalıştırır; taslak kapanır, bağlantı ve şerit gider.
    o.zaman->ilerlet(2s);
    auto onay = e->taslak->baglanti()->sesliYanit(OnayYaniti::onay);
    EXPECT_TRUE(gorevBekle(std::move(onay)));
    EXPECT_EQ(e->kayit, 1);
    EXPECT_EQ(e->taslak->taslak(), nullptr);
    EXPECT_EQ(e->taslak->serit(), nullptr);
    EXPECT_EQ(o.kanal.baglanti(), nullptr);
}

// A collection draft must stay untouched in the channel of an expense screen. The expense drafts
// that follow are taken at once, with no events run in between, since `sonrakiTurda` is off.
TEST(TaslakYardimcisi, BaskaTurBekler_YeniTaslakYeniSerit) {
    TaslakOrtami o;
    auto tahsilat = std::make_shared<TahsilatTaslagi>();
    o.kanal.gonder(tahsilat);
    auto* e = o.ekran();
    o.kabuk.show();
    olaylar();
    EXPECT_EQ(e->doldurma, 0);
    EXPECT_EQ(o.kanal.bekleyen(), tahsilat);
    EXPECT_EQ(e->taslak->serit(), nullptr);

    o.gonder("100.00");
    EXPECT_EQ(e->doldurma, 1);
    // QPointer turns null if the strip is deleted, so it can still be examined after the next
    // draft replaces it.
    QPointer<OnaySeridi> ilk = e->taslak->serit();
    ASSERT_TRUE(ilk);
    const quint64 no = e->taslak->taslakNo();

    // Kullanıcı değişikliği bir kez bildirilir; şerit aynı kalır, sesli onay kapanır.
    int bildirim = 0;
    e->taslak->dinle(e, [&] { ++bildirim; });
    e->tutar->setText(QStringLiteral("120.00"));
    e->tutar->setText(QStringLiteral("130.00"));
    // Two edits, one notice: the first change sets the flag, and the second finds it already set.
    EXPECT_EQ(bildirim, 1);
    EXPECT_TRUE(e->taslak->kullaniciDegistirdi());
    // Rebuilding for the same draft must update the settings of the existing strip rather than
    // create another one.
    e->seridiKur();
    EXPECT_EQ(e->taslak->serit(), ilk.data());
    EXPECT_TRUE(ilk->durum()->ayar().sesliOnayKapali);

    // Yeni taslak: bayrak kalkar, yeni şerit kurulur, eskisi kalkar.
    o.gonder("90.00", true);
    EXPECT_EQ(e->taslak->taslakNo(), no + 1);
    EXPECT_FALSE(e->taslak->kullaniciDegistirdi());
    ASSERT_NE(e->taslak->serit(), nullptr);
    EXPECT_NE(e->taslak->serit(), ilk.data());
    // The old strip may be deleted already or only taken out of the tree; both are accepted.
    EXPECT_TRUE(!ilk || !takiliMi(ilk.data()));
    // Taslağın kendi bayrağı ve tutarın geçerliliği.
    EXPECT_TRUE(e->taslak->sesliOnayKapali());
    EXPECT_TRUE(e->taslak->serit()->durum()->ayar().sesliOnayKapali);
}

// The limit is inclusive: 10000.00 still allows voice approval, 10000.01 does not. The draft's own
// flag is off and the text unedited, so only the amount passed in decides.
TEST(TaslakYardimcisi, TutarKurallari) {
    TaslakOrtami o;
    auto* e = o.ekran();
    o.kabuk.show();
    olaylar();
    o.gonder("100.00");
    const std::vector<std::pair<std::optional<QString>, bool>> durumlar = {
        {QStringLiteral("10000.00"), false},
        {QStringLiteral("10000.01"), true},
        {std::nullopt, true},  // geçerli tutar yok
    };
    for (const auto& [tutar, kapali] : durumlar) {
        EXPECT_EQ(e->taslak->sesliOnayKapali(tutar), kapali) << tutar.value_or("yok").toStdString();
    }
}

// Giving up by the button must clear the form, drop the draft and say so, without saving. The same
// screen then takes another draft and is deleted while connected; the channel must not keep the
// dead connection.
TEST(TaslakYardimcisi, BirakmaDuyurulurEkranGidinceBaglantiBirakilir) {
    TaslakOrtami o;
    auto* e = o.ekran();
    o.kabuk.show();
    olaylar();
    o.gonder("100.00");
    ASSERT_NE(e->taslak->serit(), nullptr);
    tikla(e->taslak->serit()->vazgecDugmesi());
    olaylar();
    EXPECT_EQ(e->tutar->text(), QString());
    EXPECT_EQ(e->taslak->taslak(), nullptr);
    EXPECT_EQ(e->taslak->serit(), nullptr);
    EXPECT_EQ(o.kanal.baglanti(), nullptr);
    EXPECT_TRUE(o.kayit.metinler.contains(TaslakYardimcisi::kTaslakBirakildi));
    EXPECT_EQ(e->kayit, 0);

    o.gonder("100.00");
    EXPECT_EQ(o.kanal.baglanti(), e->taslak->baglanti());
    delete e;
    EXPECT_EQ(o.kanal.baglanti(), nullptr);
}

TEST(TaslakYardimcisi, SonrakiTurdaVeDurdurma) {
    TaslakOrtami o;
    auto* e = o.ekran(true);
    o.kabuk.show();
    olaylar();
    o.gonder("100.00");
    EXPECT_EQ(e->doldurma, 0);
    olaylar();
    EXPECT_EQ(e->doldurma, 1);

    // While paused, the draft stays in the channel instead of being lost. Lifting the pause is
    // enough to have it taken after the next events; it is not sent again.
    e->taslak->setDurdur(true);
    o.gonder("200.00");
    olaylar();
    EXPECT_EQ(e->doldurma, 1);
    EXPECT_NE(o.kanal.bekleyen(), nullptr);
    e->taslak->setDurdur(false);
    olaylar();
    EXPECT_EQ(e->doldurma, 2);
    EXPECT_EQ(e->tutar->text(), QStringLiteral("200.00"));

    // Kanalsız ekran taslaksız çalışır.
    QWidget yalniz;
    TaslakDenemeEkrani kanalsiz(o.ses);
    kanalsiz.setParent(&yalniz);
    yalniz.show();
    olaylar();
    EXPECT_EQ(kanalsiz.taslak->kanal(), nullptr);
    EXPECT_EQ(kanalsiz.doldurma, 0);
    kanalsiz.setParent(nullptr);
}

// Covers the ways a write can end: success and refusal come back unchanged, while both kinds of
// exception become a refusal with one fixed text.
TEST(KorumaliYaz, HataRetOlurSonucVeRetOlduguGibiGecer) {
    struct Durum {
        const char* ad;
        std::function<QCoro::Task<YazmaSonucu>()> yazma;
        YazmaSonucu beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"başarı",
         []() -> QCoro::Task<YazmaSonucu> {
             co_return YazmaSonucu::tamam(QStringLiteral("u-1"), std::nullopt);
         },
         YazmaSonucu::tamam(QStringLiteral("u-1"), std::nullopt)},
        {"ret",
         []() -> QCoro::Task<YazmaSonucu> {
             co_return YazmaSonucu::red(QStringLiteral("Cihaz henüz eşlenmemiş."));
         },
         YazmaSonucu::red(QStringLiteral("Cihaz henüz eşlenmemiş."))},
        {"görevde hata",
         []() -> QCoro::Task<YazmaSonucu> {
             // The exception is stored in the task and surfaces only when it is awaited; the
             // co_return after it makes the lambda a coroutine. The next row has no co_return, so
             // it is a plain function that throws during the call, before any task exists. Both
             // must be caught.
             throw DurumHatasi(QStringLiteral("Veritabanı kapalı."));
             co_return YazmaSonucu{};
         },
         YazmaSonucu::red(kKayitYazilamadi)},
        {"başlarken hata",
         []() -> QCoro::Task<YazmaSonucu> { throw std::runtime_error("yazma hizmeti yok"); },
         YazmaSonucu::red(kKayitYazilamadi)},
    };
    for (const Durum& d : durumlar) {
        EXPECT_EQ(gorevBekle(korumaliYaz(d.yazma)), d.beklenen) << d.ad;
    }
    EXPECT_EQ(kKayitYazilamadi, QStringLiteral("Kayıt yazılamadı; yeniden deneyin."));
}
