// Hızlı cari formu, gerçek kurulum köküyle ve klavye ve tıklamalarla: iki hızlı basış tek yazma,
// Esc sonuçsuz kapatır ve bağlantıyı bırakır, geçersiz ad ve VKN/TCKN reddi ve yazma hizmetinin
// reddi, sesli taslak (Enter kaydetmez, ad değişince sesli onay kapanır, şerit onaylar).
#include "ekranlar/cari/hizli_cari_formu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "../../ag/ag_destek.h"
#include "../../arayuz/girdi.h"
#include "arayuz/gezgin.h"
#include "cari_destegi.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ses/asistan_kanali.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Opens the form over the root page and keeps its pending result, so a test can fill the fields
// and press keys while the form waits.
struct HizliCariOrtami {
    CariOrtami o;
    // deger has two levels: the outer optional is filled when the form has closed, the inner one
    // when a contact was saved. Closing without saving therefore gives a filled outer and an empty
    // inner value.
    std::shared_ptr<Akis<std::optional<CariSecimi>>> sonuc;
    HizliCariFormu* form = nullptr;

    void ac(std::shared_ptr<const HizliCariTaslagi> taslak = nullptr) {
        TaslakAyari t;
        t.seslendirici = [s = o.ses()](const QWidget*) { return s; };
        sonuc = baslat(hizliCariFormuAc(o.sayfa(), std::move(taslak), t));
        olaylar();
        form = qobject_cast<HizliCariFormu*>(o.gezgin()->ust()->icerik());
        // ASSERT_NE leaves just this function, not the test that called it, so the test would run
        // on with a null form.
        ASSERT_NE(form, nullptr);
    }
    QLineEdit* alan(const char* anahtar) const {
        return form->findChild<QLineEdit*>(QString::fromLatin1(anahtar));
    }
    // For the plain form only: with a voice draft there is no KaydetDugmesi and the lookup would
    // give null.
    QWidget* kaydet() const {
        return form->findChild<KaydetDugmesi*>(QStringLiteral("cari-kaydet"))->dugme();
    }
    QString red() const { return form->findChild<QLabel*>(QStringLiteral("cari-red"))->text(); }
    // Alanın altındaki doğrulama iletisi (görünmüyorsa boş).
    QString iletisi(const char* anahtar) const {
        // isHidden() tells whether the message itself was hidden, so one that is scrolled out of
        // sight still counts as shown.
        for (auto* e : form->findChildren<AlanIletisi*>())
            if (e->alan() == alan(anahtar) && !e->isHidden()) return e->text();
        return {};
    }
    // Fields are cleared first because yaz adds to what is there, and the same form is filled many
    // times over. An empty vkn leaves that field blank.
    void doldur(const QString& ad, const QString& vkn = {},
                const QString& telefon = QStringLiteral("0555 111 22 33")) {
        alan("cari-ad")->clear();
        yaz(alan("cari-ad"), ad);
        alan("cari-telefon")->clear();
        yaz(alan("cari-telefon"), telefon);
        alan("cari-vkn")->clear();
        yaz(alan("cari-vkn"), vkn);
    }
};

// The heard text is the command with the name at its end; the voice test expects to find it again
// as the voice_text of the stored event.
std::shared_ptr<const HizliCariTaslagi> sesliCariTaslagi(const char* ad) {
    auto t = std::make_shared<HizliCariTaslagi>();
    t->duyulanMetin = QStringLiteral("yeni cari ") + QString::fromUtf8(ad);
    t->ad = QString::fromUtf8(ad);
    return t;
}

}  // namespace

TEST(HizliCariFormu, IkiHizliBasisTekYazma) {
    HizliCariOrtami f;
    f.ac();
    // The number passes the TCKN check: odd places sum to 2, even places to 0, 2 * 7 - 0 = 14
    // gives the tenth digit 4, and the first ten digits sum to 6, the last digit. The blanks
    // around the name test trimming.
    f.doldur(QStringLiteral("  Çağlar Ltd  "), QStringLiteral("10000000146"));
    tikla(f.kaydet());
    tikla(f.kaydet());
    olaylar();
    ASSERT_TRUE(f.sonuc->bekle());
    EXPECT_EQ(f.o.yazilanCariler(), QStringList{"Çağlar Ltd"});
    ASSERT_TRUE(f.sonuc->deger && *f.sonuc->deger);
    EXPECT_EQ((*f.sonuc->deger)->ad, QStringLiteral("Çağlar Ltd"));
    // The form was opened without a draft, so the event must carry no voice text.
    EXPECT_EQ(f.o.sesKaydi(*(*f.sonuc->deger)->istemciId), std::nullopt);
}

TEST(HizliCariFormu, GecersizAdVeKimlikYazmadanReddedilir) {
    HizliCariOrtami f;
    f.ac();
    // Each case breaks one rule. "  A  " is one letter once trimmed. 11111111111 has the right
    // length but fails the TCKN check: its first ten digits sum to 10, so the last digit would
    // have to be 0.
    struct Durum {
        QString ad;
        QString vkn;
        QString ileti;
        const char* alan;  // iletinin yanında durduğu alan
        QString telefon = QStringLiteral("0555 111 22 33");
    };
    // Yazma hizmetinin sınırları da formun kendi denetimi: ileti alanın yanında (ret çubukta,
    // alan ekranın dışında kalıyordu).
    const std::vector<Durum> durumlar = {
        {"A", "", HizliCariFormuDurumu::kAdKisa, "cari-ad"},
        {"  A  ", "", HizliCariFormuDurumu::kAdKisa, "cari-ad"},
        {"Ahmet", "123456789", HizliCariFormuDurumu::kKimlikGecersiz, "cari-vkn"},
        {"Ahmet", "11111111111", HizliCariFormuDurumu::kKimlikGecersiz, "cari-vkn"},
        {QString(256, u'a'), "", HizliCariFormuDurumu::kAdUzun, "cari-ad"},
        {"Ahmet", "", HizliCariFormuDurumu::kTelefonUzun, "cari-telefon", QString(31, u'5')},
    };
    // The cases share one open form, so a message left over from the previous case would show up
    // in the checks below.
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad.toStdString() + " " + d.vkn.toStdString());
        f.doldur(d.ad, d.vkn, d.telefon);
        tus(f.alan("cari-vkn"), Qt::Key_Return);  // Enter VKN alanında kaydeder
        olaylar();
        // İleti bir kez, alanının altında; alan odakta.
        EXPECT_EQ(f.red(), QString());
        // The other two fields must be silent, so the message is both present and in the right
        // place.
        for (const char* a : {"cari-ad", "cari-telefon", "cari-vkn"})
            EXPECT_EQ(f.iletisi(a), qstrcmp(a, d.alan) == 0 ? d.ileti : QString());
        EXPECT_EQ(QApplication::focusWidget(), f.alan(d.alan));
        EXPECT_TRUE(f.o.duyurular().contains(d.ileti));
        // The text stays as typed, blanks included; trimming does not touch the field.
        EXPECT_EQ(f.alan("cari-ad")->text(), d.ad);  // girilenler kalır
        EXPECT_FALSE(f.sonuc->bitti);
    }
    EXPECT_TRUE(f.o.yazilanCariler().isEmpty());
    // Yazma hizmetinin alana ait reddi (anahtarıyla) de alanın yanında; alana ait olmayan ret
    // düğmenin yanında.
    f.doldur(QStringLiteral("Ahmet"));
    // The refusal is handed to the state directly, because the form's own checks would stop such
    // input before it reached the write service.
    f.form->durum()->retGoster(
        YazmaSonucu::red(QStringLiteral("VKN/TCKN en çok 11 karakter olabilir."), RetAlani::vkn));
    olaylar();
    EXPECT_EQ(f.iletisi("cari-vkn"), QStringLiteral("VKN/TCKN en çok 11 karakter olabilir."));
    EXPECT_EQ(f.red(), QString());
    f.form->durum()->retGoster(YazmaSonucu::red(QStringLiteral("Cihaz henüz eşlenmemiş.")));
    olaylar();
    EXPECT_EQ(f.red(), QStringLiteral("Cihaz henüz eşlenmemiş."));
    // A new refusal also removes the message that the previous one left at the field.
    EXPECT_EQ(f.iletisi("cari-vkn"), QString());
    // Rakam dışı ve 11'i aşan giriş alana girmez.
    f.alan("cari-vkn")->clear();
    yaz(f.alan("cari-vkn"), QStringLiteral("12a345678901234"));
    // Dropping the "a" leaves 14 digits, and the cut at 11 gives 12345678901.
    EXPECT_EQ(f.alan("cari-vkn")->text(), QStringLiteral("12345678901"));
}

TEST(HizliCariFormu, EscSonucsuzKapatirBaglantiyiBirakir) {
    HizliCariOrtami f;
    f.ac(sesliCariTaslagi("Ayşe Teyze"));
    EXPECT_EQ(f.alan("cari-ad")->text(), QStringLiteral("Ayşe Teyze"));
    EXPECT_EQ(QApplication::focusWidget(), f.alan("cari-ad"));
    // With a voice draft the approval strip takes the place of the save button.
    EXPECT_EQ(f.form->findChild<KaydetDugmesi*>(QStringLiteral("cari-kaydet")), nullptr);
    ASSERT_NE(f.form->findChild<OnaySeridi*>(), nullptr);
    // While the form is open, the assistant channel points at the form's own binding, which is how
    // spoken answers reach it.
    EXPECT_EQ(f.o.kanal().baglanti(), f.form->durum()->baglanti());
    tus(f.alan("cari-ad"), Qt::Key_Escape);
    ASSERT_TRUE(f.sonuc->bekle());
    ASSERT_TRUE(f.sonuc->deger.has_value());
    EXPECT_EQ(*f.sonuc->deger, std::nullopt);  // kaydetmeden kapandı
    olaylar();
    EXPECT_EQ(f.o.kanal().baglanti(), nullptr);
    EXPECT_TRUE(f.o.yazilanCariler().isEmpty());
}

TEST(HizliCariFormu, SesliTaslakSeritleKaydedilir) {
    HizliCariOrtami f;
    f.ac(sesliCariTaslagi("Ayşe Teyze"));
    auto* serit = f.form->findChild<OnaySeridi*>();
    ASSERT_NE(serit, nullptr);
    // Three virtual seconds are enough for the summary to be read out, which okundu() confirms.
    f.o.zamanIlerlet(3);
    EXPECT_TRUE(serit->durum()->okundu());
    EXPECT_FALSE(serit->durum()->sesliOnayKapali());
    EXPECT_EQ(serit->durum()->okunus(),
              QStringLiteral("Ayşe Teyze, yeni cari, bugün. Onaylıyor musunuz?"));

    // VKN alanındaki Enter sesli taslağı kaydetmez.
    tus(f.alan("cari-vkn"), Qt::Key_Return);
    olaylar();
    EXPECT_TRUE(f.o.yazilanCariler().isEmpty());

    // Ad değişince yalnız düğme onaylar; eski haline dönünce yeniden sesle.
    yaz(f.alan("cari-ad"), QStringLiteral("x"));
    olaylar();
    // The strip compares the form with what was read aloud: "Ayşe Teyzex" differs, so a spoken yes
    // would approve something that was not heard. Deleting the "x" restores the match and opens
    // voice approval again.
    EXPECT_TRUE(serit->durum()->sesliOnayKapali());
    tus(f.alan("cari-ad"), Qt::Key_Backspace);
    olaylar();
    EXPECT_FALSE(serit->durum()->sesliOnayKapali());

    // Sesli onay (özet okunduğu haliyle): taslağın komut metni olayın ses kaydı olur.
    auto onay = baslat(f.o.kanal().baglanti()->sesliYanit(OnayYaniti::onay));
    // The answer goes in through the channel's binding, the same way a recognised reply would
    // arrive, and not through the strip.
    ASSERT_TRUE(onay->bekle());
    EXPECT_EQ(onay->deger, true);
    ASSERT_TRUE(f.sonuc->bekle());
    ASSERT_TRUE(f.sonuc->deger && *f.sonuc->deger);
    EXPECT_EQ(f.o.yazilanCariler(), QStringList{"Ayşe Teyze"});
    EXPECT_EQ(f.o.sesKaydi(*(*f.sonuc->deger)->istemciId), QStringLiteral("yeni cari Ayşe Teyze"));
    // After saving, the channel must let go of the binding, as it does after Esc.
    EXPECT_EQ(f.o.kanal().baglanti(), nullptr);
    EXPECT_TRUE(f.o.duyurular().contains(QStringLiteral("Cari eklendi. Ayşe Teyze")));
}
