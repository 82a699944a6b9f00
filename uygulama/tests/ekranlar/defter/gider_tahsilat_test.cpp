// Gider ile tahsilat ve ödeme formları, gerçek kurulum kökü ve yazma hizmetiyle, tıklama ve
// tuşlarla: denetim sırası ve iletileri, fiş dosyasının sınırları ve başarı dışında silinmesi,
// bekleyen hızlı carinin gider reddi ve tahsilatta istemci kimliği, başarı satırları ve kalanlar;
// sesli taslak (şerit, seçim, sesli onayın kapandığı değişiklikler, vazgeç, sesli onayla kayıt).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <deque>

#include "../../ag/ag_destek.h"
#include "../../arayuz/girdi.h"
#include "../cari/cari_destegi.h"
#include "../tekerlek_destegi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ses/asistan_kanali.h"
#include "veri/ek_deposu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Sets only the id and the name; every other field keeps its default. That is enough for the
// account candidates of a voice draft.
HesapOzeti giderHesapAdayi(std::int64_t id, const QString& ad) {
    HesapOzeti h;
    h.id = id;
    h.ad = ad;
    return h;
}

// Sıradaki dosyayı veren seçici (sıra boşsa vazgeçilmiş gibi).
class SiraliEkSecici : public EkSecici {
  public:
    // Answers for the coming file requests, taken from the front. A test must push its answer
    // before the click that asks for a file. A queued nullopt and an empty queue give the same
    // result: nothing was chosen.
    std::deque<std::optional<EkDosyasi>> sira;
    // Answers without waiting on anything, so the choice is ready as soon as the screen asks for
    // it.
    QCoro::Task<std::optional<EkDosyasi>> dosyaSec() override {
        std::optional<EkDosyasi> d;
        if (!sira.empty()) {
            d = sira.front();
            sira.pop_front();
        }
        co_return d;
    }
};

// Fills the file with the letter x, so a test can rebuild the same bytes later and compare
// digests. Size and extension are the only things that vary; the content never matches the
// extension.
EkDosyasi giderDosyasi(qint64 boyut, const char* uzanti) {
    return {QByteArray(static_cast<int>(boyut), 'x'), QString::fromLatin1(uzanti)};
}

// Returns an empty string for a missing label, a hidden one and a visible one without text, so a
// comparison with an empty string means that the user sees no words there. It uses isHidden()
// because that reports the label's own state and does not depend on whether the window is shown.
template <class Ekran>
QString satir(Ekran* e, const char* anahtar) {
    // The word template is needed because the type of e depends on the template parameter; without
    // it the compiler would read the angle bracket as a comparison.
    auto* l = e->template findChild<QLabel*>(QString::fromLatin1(anahtar));
    return l && !l->isHidden() ? l->text() : QString();
}

// Alanın altındaki doğrulama iletisi (görünmüyorsa boş).
QString giderTahsilatIletisi(const QWidget* ekran, const QWidget* alan) {
    // A message belongs to a field through the pointer that alan() returns, not through its place
    // in the widget tree, so the exact widget must be passed in. The first visible match wins.
    for (auto* e : ekran->findChildren<AlanIletisi*>())
        if (e->alan() == alan && !e->isHidden()) return e->text();
    return {};
}

// Sekme sırasında sonraki odaklanabilir denetim.
QWidget* sonrakiSekme(QWidget* w) {
    // The focus chain is a ring, so the walk ends when it comes back to w; nullptr then means that
    // no other widget takes Tab. Only the focus policy is looked at; visibility and enabled state
    // play no part.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
        if (n->focusPolicy() & Qt::TabFocus) return n;
    }
    return nullptr;
}

// Picks an entry the way a user would. Qt emits activated only for user interaction, so
// setCurrentIndex() alone would not reach code that listens for it, and the signal is emitted by
// hand. ASSERT_ macros return without a value, hence the void return type.
void kutuSec(QComboBox* k, const QString& ad) {
    const int i = k->findText(ad);
    ASSERT_GE(i, 0) << ad.toStdString();
    k->setCurrentIndex(i);
    emit k->activated(i);
    olaylar();
}

// Finds the save button by object name and clicks the inner button it wraps. isVisible() also
// requires every ancestor to be shown, so this fails while a voice draft hides the save button.
void kaydeTikla(QWidget* ekran, const char* anahtar) {
    auto* d = ekran->findChild<KaydetDugmesi*>(QString::fromLatin1(anahtar));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    tikla(d->dugme());
    olaylar();
}

// The expense form on a real page with a queued file picker. Members are built in declaration
// order, so o and secici exist before the constructor body hands them to the form.
struct GiderOrtami {
    CariOrtami o;
    std::shared_ptr<SiraliEkSecici> secici = std::make_shared<SiraliEkSecici>();
    // Not deleted here: adding the form to the page's layout gives it a parent widget, and that
    // parent owns it from then on.
    GiderEkrani* ekran = nullptr;

    GiderOrtami() {
        GiderEkraniAyari a;
        a.secici = secici;
        // The voice object is fetched once and kept in the lambda, so the form gets the same one
        // whichever widget it passes.
        a.taslak.seslendirici = [s = o.ses()](const QWidget*) { return s; };
        ekran = new GiderEkrani(nullptr, a);
        o.sayfa()->layout()->addWidget(ekran);
        olaylar();
    }
    // Empties the field first so that it holds m alone, then types m like a user, which lets the
    // form react to each edit.
    void tutar(const QString& m) {
        ekran->tutarAlani()->alan()->clear();
        yaz(ekran->tutarAlani()->alan(), m);
        olaylar();
    }
    // The answer is queued before the click, because the picker reads the queue at the moment it
    // is asked. Passing nullopt plays a user who closes the dialog.
    void dosyaSec(std::optional<EkDosyasi> d) {
        secici->sira.push_back(std::move(d));
        tikla(ekran->findChild<EtiketliDugme*>(QStringLiteral("gider-dosya-sec")));
        olaylar();
    }
    // Looked up afresh on each call, because the strip appears with a draft and goes away when the
    // draft is cancelled or saved. nullptr therefore means that no draft is waiting; do not keep
    // the pointer across those steps.
    OnaySeridi* serit() const { return ekran->findChild<OnaySeridi*>(); }
};

// The counterpart of GiderOrtami for the collection and payment form. It has no file picker; the
// rules on build order and on who owns the form are the same.
struct GiderTahsilatOrtami {
    CariOrtami o;
    TahsilatEkrani* ekran = nullptr;

    GiderTahsilatOrtami() {
        TahsilatEkraniAyari a;
        a.taslak.seslendirici = [s = o.ses()](const QWidget*) { return s; };
        ekran = new TahsilatEkrani(nullptr, a);
        o.sayfa()->layout()->addWidget(ekran);
        olaylar();
    }
    void tutar(const QString& m) {
        ekran->tutarAlani()->alan()->clear();
        yaz(ekran->tutarAlani()->alan(), m);
        olaylar();
    }
    OnaySeridi* serit() const { return ekran->findChild<OnaySeridi*>(); }
};

// Kurulum sırasında Qt'nin yazdığı uyarılar (kaybolan Tab sırası yalnız uyarı olarak görünür).
QStringList* gGiderTahsilatUyarilari = nullptr;

// Qt takes a plain function as message handler, which cannot carry state, so the target list is
// reached through the global pointer. Debug output is dropped and all other levels are kept.
void giderTahsilatUyarisi(QtMsgType tur, const QMessageLogContext&, const QString& mesaj) {
    if (gGiderTahsilatUyarilari && tur != QtDebugMsg) gGiderTahsilatUyarilari->append(mesaj);
}

// Collects Qt messages for as long as it lives and then restores the earlier handler. Only one may
// exist at a time, since a second would redirect the single global pointer and clear it on its way
// out.
struct UyariYakalayici {
    QStringList uyarilar;
    QtMessageHandler onceki;
    UyariYakalayici() {
        // The list is in place before the handler is installed, so even the first message has
        // somewhere to go. The destructor undoes the two steps in reverse order.
        gGiderTahsilatUyarilari = &uyarilar;
        onceki = qInstallMessageHandler(giderTahsilatUyarisi);
    }
    ~UyariYakalayici() {
        qInstallMessageHandler(onceki);
        gGiderTahsilatUyarilari = nullptr;
    }
};

}  // namespace

// Formun Tab sırası her kurulumda tutar: açılır listelerin ayrı penceresi sıraya girmez, Qt sırayı
// "aynı pencerede değil" diye düşürmez.
TEST(GiderTahsilatSekmeSirasi, KurulumdaSiraDusmez) {
    // Declared before both forms, so it catches what Qt prints while they are built, used and
    // destroyed.
    UyariYakalayici y;
    {
        GiderOrtami f;
        f.tutar(QStringLiteral("12"));
    }
    {
        GiderTahsilatOrtami f;
        f.tutar(QStringLiteral("12"));
    }
    // Other warnings are let through; only a message that names setTabOrder fails the test, and
    // its text is printed with the failure.
    for (const QString& m : y.uyarilar)
        EXPECT_FALSE(m.contains(QStringLiteral("setTabOrder"))) << m.toStdString();
}

// --- gider -----------------------------------------------------------------------------------

TEST(GiderEkrani, DenetimSirasiKayitVeKalanlar) {
    GiderOrtami f;
    // İlk nakit hesap varsayılandır.
    EXPECT_EQ(f.ekran->hesapKutusu()->currentText(), QStringLiteral("Merkez kasa"));
    // Unlike the account, the category has no default, so the user must make that choice.
    EXPECT_EQ(f.ekran->kategoriKutusu()->currentIndex(), -1);

    // Doğrulama iletileri alanlarının altında; formun ret satırı boş kalır.
    kaydeTikla(f.ekran, "gider-kaydet");
    // Amount and category are both missing here, yet only the amount is reported. Checks run in
    // the order amount, category, account and stop at the first failure.
    EXPECT_EQ(f.ekran->tutarAlani()->ileti(), QStringLiteral("Tutar girin."));
    EXPECT_EQ(satir(f.ekran, "gider-red"), QString());
    f.tutar(QStringLiteral("1.250,50"));
    // Typing a valid amount removes the message at once, without another attempt to save.
    EXPECT_EQ(f.ekran->tutarAlani()->ileti(), std::nullopt);
    kaydeTikla(f.ekran, "gider-kaydet");
    EXPECT_EQ(giderTahsilatIletisi(f.ekran, f.ekran->kategoriKutusu()),
              GiderEkraniDurumu::kKategoriSecin);
    EXPECT_EQ(satir(f.ekran, "gider-red"), QString());
    // A validation message is also announced, so a user who does not see the field still learns
    // why nothing was saved.
    EXPECT_TRUE(f.o.duyurular().contains(GiderEkraniDurumu::kKategoriSecin));
    kutuSec(f.ekran->kategoriKutusu(), QStringLiteral("Kira"));
    EXPECT_EQ(giderTahsilatIletisi(f.ekran, f.ekran->kategoriKutusu()),
              QString());  // seçim iletiyi kaldırır

    // Yazma hizmetinin reddi (501 karakterlik açıklama) hata satırında; girilenler kalır.
    yaz(f.ekran->aciklamaAlani(), QString(501, u'a'));
    olaylar();
    // Amount, category and account are valid by now, so the save gets past the form's own checks
    // and the refusal comes from the write service. 501 is the first length over the limit.
    kaydeTikla(f.ekran, "gider-kaydet");
    EXPECT_EQ(satir(f.ekran, "gider-red"),
              QStringLiteral("Açıklama en çok 500 karakter olabilir."));
    EXPECT_EQ(f.ekran->tutarAlani()->metin(), QStringLiteral("1.250,50"));
    // A refused write must leave nothing in the queue, otherwise an invalid expense would still be
    // sent.
    EXPECT_TRUE(f.o.yazilanZarflar(QStringLiteral("expense.create")).isEmpty());

    f.ekran->aciklamaAlani()->clear();
    yaz(f.ekran->aciklamaAlani(), QStringLiteral("Kasım kirası"));
    // Taken before the contact is chosen, so the later check for exactly one more covers both
    // steps: choosing and saving together raise the version by one.
    const int kusak = f.ekran->durum()->cariSurumu();
    f.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(f.o.cari(1)));
    olaylar();
    tus(f.ekran->tutarAlani()->alan(), Qt::Key_Return);  // Enter kaydeder
    olaylar();
    const auto zarflar = f.o.yazilanZarflar(QStringLiteral("expense.create"));
    ASSERT_EQ(zarflar.size(), 1);
    const QJsonObject yuk = zarflar[0][u"payload"].toObject();
    // The Turkish form 1.250,50 is normalised to 1250.50: grouping dots go and the decimal comma
    // becomes a point. The amount travels as text, not as a JSON number.
    EXPECT_EQ(yuk[u"amount"].toString(), QStringLiteral("1250.50"));
    // No test step chose this account; 2 is the id of the preselected Merkez kasa.
    EXPECT_EQ(yuk[u"account_id"].toInteger(), 2);
    EXPECT_EQ(yuk[u"category_id"].toInteger(), 10);
    EXPECT_EQ(yuk[u"contact_id"].toInteger(), 1);
    EXPECT_EQ(yuk[u"description"].toString(), QStringLiteral("Kasım kirası"));
    // The field is left out altogether for an expense typed by hand; only a saved voice draft
    // carries it.
    EXPECT_FALSE(zarflar[0].contains(u"voice_text"));
    const QString basari = QStringLiteral("Gider kaydedildi. Bin iki yüz elli lira elli kuruş.");
    EXPECT_EQ(satir(f.ekran, "gider-basari"), basari);
    EXPECT_EQ(satir(f.ekran, "gider-red"), QString());
    EXPECT_TRUE(f.o.duyurular().contains(basari));
    // Kategori ve hesap kalır; tutar, açıklama ve cari temizlenir.
    EXPECT_EQ(f.ekran->kategoriKutusu()->currentText(), QStringLiteral("Kira"));
    EXPECT_EQ(f.ekran->hesapKutusu()->currentText(), QStringLiteral("Merkez kasa"));
    EXPECT_EQ(f.ekran->tutarAlani()->metin(), QString());
    EXPECT_EQ(f.ekran->aciklamaAlani()->text(), QString());
    // The picker starts over after a save, which shows as one version step and an empty selection.
    EXPECT_EQ(f.ekran->durum()->cariSurumu(), kusak + 1);
    EXPECT_EQ(f.ekran->cariSecici()->durum()->secim(), std::nullopt);

    // Hesap yoksa: tutar ve kategori geçerliyken "Hesap seçin.".
    f.o.sql(QStringLiteral("DELETE FROM hesap"));
    f.tutar(QStringLiteral("10"));
    // The account list follows the table: after the deletion and the next edit the old entries are
    // gone, including the one that was selected.
    EXPECT_EQ(f.ekran->hesapKutusu()->count(), 0);
    // The category stayed selected after the last save and the amount is 10, so the account is the
    // only thing still missing.
    kaydeTikla(f.ekran, "gider-kaydet");
    EXPECT_EQ(giderTahsilatIletisi(f.ekran, f.ekran->hesapKutusu()),
              GiderEkraniDurumu::kHesapSecin);
}

// Şirketin gider kategorisi yoksa form kategorinin nereden geleceğini söyler; kategori varken söz
// yoktur.
TEST(GiderEkrani, KategorisizSirketteNeYapilacagiSoylenir) {
    GiderOrtami f;
    // The label exists from the start and is only shown or hidden, so the pointer stays usable for
    // the whole test.
    auto* uyari = f.ekran->findChild<QLabel*>(QStringLiteral("gider-kategori-yok"));
    ASSERT_TRUE(uyari);
    EXPECT_TRUE(uyari->isHidden());
    f.o.sql(QStringLiteral("DELETE FROM kategori"));
    f.tutar(QStringLiteral("10"));  // form yeniden okunur
    EXPECT_EQ(f.ekran->kategoriKutusu()->count(), 0);
    EXPECT_FALSE(uyari->isHidden());
    EXPECT_EQ(uyari->text(), GiderEkraniDurumu::kKategoriYok);
}

// Follows one receipt file through refusal, cancelling, removal, two failed saves and one good
// save. The form's chosen file and the stored attachment are separate: a failed save leaves the
// first alone and leaves none of the second behind.
TEST(GiderEkrani, FisDosyasiSinirlariVeBasariDisindaSilinir) {
    GiderOrtami f;
    struct Durum {
        const char* ad;
        qint64 boyut;
        const char* uzanti;
        QString red;
    };
    // Boyut uzantıdan önce denetlenir.
    const std::vector<Durum> redler = {
        {"bir bayt fazla", EkDeposu::kEnBuyukBoyut + 1, "gif", GiderEkraniDurumu::kDosyaBuyuk},
        {"gif", 100, "gif", GiderEkraniDurumu::kDosyaTuru},
    };
    // Refusals are tied to this button, so it is the field to pass when looking up their message.
    auto* dosyaSec = f.ekran->findChild<EtiketliDugme*>(QStringLiteral("gider-dosya-sec"));
    for (const Durum& d : redler) {
        SCOPED_TRACE(d.ad);
        f.dosyaSec(giderDosyasi(d.boyut, d.uzanti));
        // Red "Dosya seç"in altında.
        EXPECT_EQ(giderTahsilatIletisi(f.ekran, dosyaSec), d.red);
        // A refused file is never held by the form, so a later save cannot pick it up.
        EXPECT_EQ(f.ekran->durum()->ekDosyasi(), std::nullopt);
        EXPECT_EQ(satir(f.ekran, "gider-ek"), QString());
    }
    f.dosyaSec(std::nullopt);  // vazgeçti: hiçbir şey
    // Cancelling changes nothing at all: the refusal from the last round, the gif, is still shown.
    EXPECT_EQ(giderTahsilatIletisi(f.ekran, dosyaSec), GiderEkraniDurumu::kDosyaTuru);

    // The limit itself is allowed. One byte more was refused above, so the size check must stay
    // inclusive.
    f.dosyaSec(giderDosyasi(EkDeposu::kEnBuyukBoyut, "pdf"));
    EXPECT_EQ(giderTahsilatIletisi(f.ekran, dosyaSec), QString());
    EXPECT_EQ(satir(f.ekran, "gider-ek"), QStringLiteral("Fiş eklendi: PDF, 10,0 MB"));
    tikla(f.ekran->findChild<EtiketliDugme*>(QStringLiteral("gider-ek-kaldir")));
    olaylar();
    EXPECT_EQ(satir(f.ekran, "gider-ek"), QString());
    // 2048 bytes are shown as 2 KB. This file stays selected through the failed saves below and is
    // the one stored in the end.
    f.dosyaSec(giderDosyasi(2048, "jpg"));
    EXPECT_EQ(satir(f.ekran, "gider-ek"), QStringLiteral("Fiş eklendi: JPG, 2 KB"));

    // Yazma reddinde saklanan dosya silinir, seçili dosya formda kalır.
    f.tutar(QStringLiteral("75"));
    kutuSec(f.ekran->kategoriKutusu(), QStringLiteral("Elektrik"));
    yaz(f.ekran->aciklamaAlani(), QString(501, u'b'));
    kaydeTikla(f.ekran, "gider-kaydet");
    EXPECT_EQ(satir(f.ekran, "gider-red"),
              QStringLiteral("Açıklama en çok 500 karakter olabilir."));
    // The count goes back to zero because the stored copy is removed when the write is refused;
    // otherwise each failed attempt would leave an orphan.
    EXPECT_EQ(f.o.ekSayisi(), 0);
    // The user can correct the description and save again without choosing the receipt a second
    // time.
    EXPECT_NE(f.ekran->durum()->ekDosyasi(), std::nullopt);

    // Bekleyen hızlı cari yazmadan reddedilir: olay yok, ek yok.
    f.ekran->aciklamaAlani()->clear();
    // Creates one contact that has not been sent to the server yet. An expense cannot refer to it,
    // and the refusal appears under the contact picker.
    f.o.bekleyenCariler(1, QStringLiteral("Yeni Tedarikçi"));
    f.ekran->cariSecici()->durum()->ara(QStringLiteral("Yeni Tedarikçi"));
    ASSERT_FALSE(f.ekran->cariSecici()->durum()->sonuclar().empty());
    f.ekran->cariSecici()->durum()->sec(
        CariSecimi::ozet(f.ekran->cariSecici()->durum()->sonuclar().front()));
    olaylar();
    kaydeTikla(f.ekran, "gider-kaydet");
    EXPECT_EQ(giderTahsilatIletisi(f.ekran, f.ekran->cariSecici()),
              GiderEkraniDurumu::kCariGonderilmedi);
    EXPECT_EQ(f.o.ekSayisi(), 0);
    EXPECT_TRUE(f.o.yazilanZarflar(QStringLiteral("expense.create")).isEmpty());

    // Carisiz kaydedilir: ek saklanır, olay ekin kimliğini ve özetini taşır.
    f.ekran->cariSecici()->durum()->sec(std::nullopt);
    olaylar();
    kaydeTikla(f.ekran, "gider-kaydet");
    EXPECT_EQ(f.o.ekSayisi(), 1);
    const auto zarflar = f.o.yazilanZarflar(QStringLiteral("expense.create"));
    ASSERT_EQ(zarflar.size(), 1);
    // The expected digest is computed from the same 2048 bytes that giderDosyasi() produced, which
    // ties the event to the stored content.
    EXPECT_EQ(zarflar[0][u"payload"].toObject()[u"attachment_sha256"].toString(),
              EkDeposu::ozet(QByteArray(2048, 'x')));
    EXPECT_FALSE(zarflar[0][u"payload"].toObject().contains(u"contact_id"));
    EXPECT_EQ(f.ekran->durum()->ekDosyasi(), std::nullopt);
}

TEST(GiderEkrani, SesliTaslakSeritSecimVeDegisiklikler) {
    GiderOrtami f;
    auto t = std::make_shared<GiderTaslagi>();
    t->duyulanMetin = QStringLiteral("kira gideri on iki bin lira");
    t->kategoriId = 10;
    t->tutar = QStringLiteral("12000.00");
    // Two candidates and no hesapId: the draft leaves the account open, so the user has to choose
    // before confirming.
    t->hesapAdaylari = {giderHesapAdayi(1, QStringLiteral("Ziraat Bankası")),
                        giderHesapAdayi(3, QStringLiteral("Kart POS"))};
    t->cari = CariSecimi::ozet(f.o.cari(1));
    f.o.kanal().gonder(t);
    olaylar();

    ASSERT_NE(f.serit(), nullptr);
    // The number in the name counts the drafts this form has received; the next one below is
    // onay-2 even though this one is cancelled.
    EXPECT_EQ(f.serit()->objectName(), QStringLiteral("onay-1"));
    EXPECT_EQ(f.ekran->findChild<KaydetDugmesi*>(QStringLiteral("gider-kaydet"))->isVisible(),
              false);
    // The channel must point at this form's connection, since spoken answers are delivered through
    // it.
    EXPECT_EQ(f.o.kanal().baglanti(), f.ekran->durum()->onayBaglantisi());
    // The draft carries 12000.00 and the field shows it in Turkish notation as 12.000,00.
    EXPECT_EQ(f.ekran->tutarAlani()->metin(), QStringLiteral("12.000,00"));
    EXPECT_EQ(f.ekran->kategoriKutusu()->currentText(), QStringLiteral("Kira"));
    // Filling the form from the draft changes the same fields a user would edit, but must not
    // count as a user change.
    EXPECT_FALSE(f.ekran->durum()->taslakDegisti());
    // Sonradan kurulan şerit ve cari seçici sekme sırasında yerlerinde.
    EXPECT_EQ(sonrakiSekme(f.serit()->vazgecDugmesi()), f.ekran->tutarAlani()->alan());
    EXPECT_TRUE(f.ekran->cariSecici()->isAncestorOf(sonrakiSekme(f.ekran->hesapKutusu())));
    // 10.000 üstü: yalnız düğme; iki hesap adayından seçilmedi: seçim gerekli.
    EXPECT_TRUE(f.serit()->durum()->ayar().sesliOnayKapali);
    EXPECT_TRUE(f.serit()->durum()->ayar().secimGerekli);
    // Adaylardan birini seçmek değişiklik değildir.
    kutuSec(f.ekran->hesapKutusu(), QStringLiteral("Kart POS"));
    EXPECT_FALSE(f.ekran->durum()->taslakDegisti());
    EXPECT_FALSE(f.serit()->durum()->ayar().secimGerekli);
    // Tutar alanındaki Enter taslağı kaydetmez.
    tus(f.ekran->tutarAlani()->alan(), Qt::Key_Return);
    olaylar();
    EXPECT_TRUE(f.o.yazilanZarflar(QStringLiteral("expense.create")).isEmpty());
    // Taslağın carisini değiştirmek sesli onayı kapatır.
    f.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(f.o.cari(2)));
    olaylar();
    EXPECT_TRUE(f.ekran->durum()->taslakDegisti());

    // Vazgeç: form (seçili dosya dışında) temizlenir, bağlantı bırakılır, duyurulur.
    tikla(f.serit()->vazgecDugmesi());
    olaylar();
    EXPECT_EQ(f.serit(), nullptr);
    EXPECT_EQ(f.o.kanal().baglanti(), nullptr);
    EXPECT_EQ(f.ekran->tutarAlani()->metin(), QString());
    EXPECT_EQ(f.ekran->kategoriKutusu()->currentIndex(), -1);
    EXPECT_EQ(f.ekran->cariSecici()->durum()->secim(), std::nullopt);
    f.o.zamanIlerlet(5);  // duyuru şeridin okuması bitince
    EXPECT_TRUE(f.o.duyurular().contains(TaslakYardimcisi::kTaslakBirakildi));
    EXPECT_TRUE(f.ekran->findChild<KaydetDugmesi*>(QStringLiteral("gider-kaydet"))->isVisible());

    // Yeni taslak, tek hesap: tutar değişince sesli onay kapanır, geri alınınca kapalı kalır.
    auto t2 = std::make_shared<GiderTaslagi>();
    t2->duyulanMetin = QStringLiteral("elektrik gideri beş yüz lira");
    t2->kategoriId = 11;
    t2->tutar = QStringLiteral("500.00");
    t2->hesapId = 2;
    f.o.kanal().gonder(t2);
    olaylar();
    ASSERT_NE(f.serit(), nullptr);
    EXPECT_EQ(f.serit()->objectName(), QStringLiteral("onay-2"));
    // Moves the simulated clock on so that the summary is read to the end; okundu() confirms it
    // before the spoken answer is given.
    f.o.zamanIlerlet(5);
    EXPECT_TRUE(f.serit()->durum()->okundu());
    EXPECT_FALSE(f.serit()->durum()->sesliOnayKapali());
    EXPECT_EQ(f.serit()->durum()->okunus(),
              QStringLiteral("Elektrik gideri, Merkez kasa, beş yüz lira, bugün. Onaylıyor "
                             "musunuz?"));

    // Sesli onay: olay taslağın komut metnini ses kaydı olarak taşır.
    auto onay = baslat(f.o.kanal().baglanti()->sesliYanit(OnayYaniti::onay));
    ASSERT_TRUE(onay->bekle());
    EXPECT_EQ(onay->deger, true);
    olaylar();
    const auto zarflar = f.o.yazilanZarflar(QStringLiteral("expense.create"));
    ASSERT_EQ(zarflar.size(), 1);
    EXPECT_EQ(zarflar[0][u"voice_text"].toString(), QStringLiteral("elektrik gideri beş yüz lira"));
    EXPECT_EQ(zarflar[0][u"payload"].toObject()[u"category_id"].toInteger(), 11);
    // After the save the strip is gone and the channel has no connection, so a further spoken yes
    // has nothing to confirm.
    EXPECT_EQ(f.serit(), nullptr);
    EXPECT_EQ(f.o.kanal().baglanti(), nullptr);
    EXPECT_EQ(satir(f.ekran, "gider-basari"), QStringLiteral("Gider kaydedildi. Beş yüz lira."));
}

TEST(GiderEkrani, TutarsizTaslakVeKullaniciTutarDegisikligiDugmeIster) {
    GiderOrtami f;
    auto t = std::make_shared<GiderTaslagi>();
    t->duyulanMetin = QStringLiteral("kira gideri");
    t->kategoriId = 10;
    f.o.kanal().gonder(t);
    olaylar();
    ASSERT_NE(f.serit(), nullptr);
    EXPECT_EQ(f.ekran->tutarAlani()->metin(), QString());
    EXPECT_TRUE(f.serit()->durum()->ayar().sesliOnayKapali);  // tutar yok
    // Filling in an amount the draft lacked counts as a user change. Spoken confirmation therefore
    // stays closed although 300 is present and well below 10.000.
    f.tutar(QStringLiteral("300"));
    EXPECT_TRUE(f.ekran->durum()->taslakDegisti());
    EXPECT_TRUE(f.serit()->durum()->ayar().sesliOnayKapali);
    // Düğmeyle onay (özet okunduktan sonra) kaydeder.
    f.o.zamanIlerlet(5);
    // Closing spoken confirmation does not block the button: the changed draft can still be saved
    // by clicking.
    tikla(f.serit()->onayDugmesi()->dugme());
    olaylar();
    EXPECT_EQ(f.o.yazilanZarflar(QStringLiteral("expense.create")).size(), 1);
}

// --- tahsilat ve ödeme -----------------------------------------------------------------------

TEST(TahsilatEkrani, TurDugmeKartUyarisiVeDenetimler) {
    GiderTahsilatOrtami f;
    EXPECT_TRUE(f.ekran->tahsilatSecenegi()->secili());
    EXPECT_EQ(f.ekran->kaydetDugmesi()->dugme()->etiket(), QStringLiteral("Tahsilatı kaydet"));
    tikla(f.ekran->odemeSecenegi());
    olaylar();
    EXPECT_FALSE(f.ekran->tahsilatSecenegi()->secili());
    EXPECT_EQ(f.ekran->kaydetDugmesi()->dugme()->etiket(), QStringLiteral("Ödemeyi kaydet"));

    // Kart uyarısı yalnız tahsilatta ve POS hesabında.
    auto* uyari = f.ekran->findChild<QLabel*>(QStringLiteral("kart-uyarisi"));
    // The warning depends on both type and account. The POS account alone does not show it during
    // a payment; switching the type back brings it up without touching the account again.
    kutuSec(f.ekran->hesapKutusu(), QStringLiteral("Kart POS"));
    EXPECT_TRUE(uyari->isHidden());
    tikla(f.ekran->tahsilatSecenegi());
    olaylar();
    EXPECT_FALSE(uyari->isHidden());
    kutuSec(f.ekran->hesapKutusu(), QStringLiteral("Merkez kasa"));
    EXPECT_TRUE(uyari->isHidden());

    // Hesapsız yeni form: cari yoksa "Cari seçin.", cariyle "Hesap seçin.".
    GiderTahsilatOrtami g;
    // Removing every account makes two things missing at once, contact and account, which shows
    // that the contact is checked first.
    g.o.sql(QStringLiteral("DELETE FROM hesap"));
    g.tutar(QStringLiteral("150"));
    kaydeTikla(g.ekran, "tahsilat-kaydet");
    EXPECT_EQ(giderTahsilatIletisi(g.ekran, g.ekran->cariSecici()),
              TahsilatEkraniDurumu::kCariSecin);
    EXPECT_EQ(satir(g.ekran, "tahsilat-red"), QString());
    g.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(g.o.cari(1)));
    olaylar();
    // Cari seçilince ileti kalkar (seçici yeniden kurulsa da aynı yerde).
    for (auto* e : g.ekran->findChildren<AlanIletisi*>()) EXPECT_TRUE(e->isHidden());
    kaydeTikla(g.ekran, "tahsilat-kaydet");
    EXPECT_EQ(giderTahsilatIletisi(g.ekran, g.ekran->hesapKutusu()),
              TahsilatEkraniDurumu::kHesapSecin);
    EXPECT_TRUE(g.o.duyurular().contains(TahsilatEkraniDurumu::kHesapSecin));
    EXPECT_TRUE(g.o.yazilanZarflar(QStringLiteral("payment.create")).isEmpty());
}

// Cari seçilince odak formun sonraki boş alanına geçer: tahsilatta tutara (hemen yazılan tutar
// kaybolmaz, Enter kaydeder), giderde (tutar seçiciden önce) açıklamaya. Aramada Enter ya da
// satıra tıklama, ikisi de.
TEST(GiderTahsilatCarisi, SecilinceOdakSonrakiBosAlana) {
    // Each round builds its own environment, so exactly one saved envelope is expected in both.
    for (const bool tiklayarak : {false, true}) {
        SCOPED_TRACE(tiklayarak ? "tıklama" : "Enter");
        GiderTahsilatOrtami f;
        CariSecici* secici = f.ekran->cariSecici();
        secici->aramaAlani()->setFocus();
        yaz(secici->aramaAlani(), QStringLiteral("ahmet"));
        olaylar();
        if (tiklayarak) {
            // This local name hides the satir() helper inside the block.
            auto* satir = secici->findChild<cari_secici::CariSatiri*>();
            ASSERT_NE(satir, nullptr);
            tikla(satir);
        } else {
            tus(secici->aramaAlani(), Qt::Key_Return);
        }
        olaylar();
        // Stops the test here if nothing was selected, because the next line reads through the
        // optional.
        ASSERT_TRUE(f.ekran->durum()->secilenCari());
        EXPECT_EQ(f.ekran->durum()->secilenCari()->ad, QStringLiteral("Ahmet Usta"));
        EXPECT_EQ(QApplication::focusWidget(), f.ekran->tutarAlani()->alan());
        // Types into whatever has the focus, not into the amount field by name. An amount of 75.00
        // in the envelope thus proves that the focus was already in the right place.
        odagaYaz(f.ekran, QStringLiteral("75"));
        odagaTus(f.ekran, Qt::Key_Return);
        olaylar();
        const auto zarflar = f.o.yazilanZarflar(QStringLiteral("payment.create"));
        ASSERT_EQ(zarflar.size(), 1);
        EXPECT_EQ(zarflar[0][u"payload"].toObject()[u"amount"].toString(), QStringLiteral("75.00"));
    }
    GiderOrtami g;
    g.ekran->cariSecici()->aramaAlani()->setFocus();
    yaz(g.ekran->cariSecici()->aramaAlani(), QStringLiteral("ahmet"));
    olaylar();
    tus(g.ekran->cariSecici()->aramaAlani(), Qt::Key_Return);
    olaylar();
    // On this form the amount stands before the contact, so the next empty field after the picker
    // is the description.
    EXPECT_EQ(QApplication::focusWidget(), g.ekran->aciklamaAlani());
}

TEST(TahsilatEkrani, BasariVeBekleyenHizliCari) {
    GiderTahsilatOrtami f;
    f.tutar(QStringLiteral("150,00"));
    f.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(f.o.cari(1)));
    olaylar();
    // Here the version is read after the contact is chosen, so the single step checked below comes
    // from the save alone.
    const int kusak = f.ekran->durum()->cariSurumu();
    kaydeTikla(f.ekran, "tahsilat-kaydet");
    const QString basari = QStringLiteral("Tahsilat kaydedildi. Yüz elli lira.");
    EXPECT_EQ(satir(f.ekran, "tahsilat-basari"), basari);
    EXPECT_TRUE(f.o.duyurular().contains(basari));
    EXPECT_EQ(f.ekran->durum()->cariSurumu(), kusak + 1);
    EXPECT_EQ(f.ekran->cariSecici()->durum()->secim(), std::nullopt);
    // Type and account survive a save, so several collections can be entered in a row; only the
    // contact and the per-entry fields start empty.
    EXPECT_TRUE(f.ekran->tahsilatSecenegi()->secili());
    EXPECT_EQ(f.ekran->hesapKutusu()->currentText(), QStringLiteral("Merkez kasa"));
    auto zarflar = f.o.yazilanZarflar(QStringLiteral("payment.create"));
    ASSERT_EQ(zarflar.size(), 1);
    QJsonObject yuk = zarflar[0][u"payload"].toObject();
    EXPECT_EQ(yuk[u"type"].toString(), QStringLiteral("collection"));
    EXPECT_EQ(yuk[u"amount"].toString(), QStringLiteral("150.00"));
    EXPECT_EQ(yuk[u"contact_id"].toInteger(), 1);
    EXPECT_EQ(yuk[u"account_id"].toInteger(), 2);

    // Henüz gönderilmemiş hızlı cari: istemci kimliğiyle, sunucu kimliksiz ödeme.
    f.o.bekleyenCariler(1, QStringLiteral("Yeni Usta"));
    f.ekran->cariSecici()->durum()->ara(QStringLiteral("Yeni Usta"));
    ASSERT_FALSE(f.ekran->cariSecici()->durum()->sonuclar().empty());
    const CariOzeti bekleyen = f.ekran->cariSecici()->durum()->sonuclar().front();
    // The missing server id is what makes this contact pending. If it had one, the checks on the
    // client identity below would prove nothing.
    ASSERT_FALSE(bekleyen.id.has_value());
    f.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(bekleyen));
    tikla(f.ekran->odemeSecenegi());
    f.tutar(QStringLiteral("20"));
    kaydeTikla(f.ekran, "tahsilat-kaydet");
    EXPECT_EQ(satir(f.ekran, "tahsilat-basari"), QStringLiteral("Ödeme kaydedildi. Yirmi lira."));
    zarflar = f.o.yazilanZarflar(QStringLiteral("payment.create"));
    // The list grows over the test, so the payment just saved is the second entry.
    ASSERT_EQ(zarflar.size(), 2);
    yuk = zarflar[1][u"payload"].toObject();
    EXPECT_EQ(yuk[u"type"].toString(), QStringLiteral("payment"));
    // Without a server id the field is left out, and the contact is named through its client UUID
    // under refs instead. This is where a payment differs from an expense, which refuses such a
    // contact.
    EXPECT_FALSE(yuk.contains(u"contact_id"));
    EXPECT_TRUE(QJsonDocument(zarflar[1][u"refs"].toObject())
                    .toJson()
                    .contains(bekleyen.clientUuid.value_or(QString()).toUtf8()));
}

TEST(TahsilatEkrani, SesliTaslakTurAciklamaVeCariDegisiklikleri) {
    GiderTahsilatOrtami f;
    struct Degisiklik {
        const char* ad;
        std::function<void(GiderTahsilatOrtami&)> yap;
        // Expected result for both checks: whether the draft counts as changed and whether spoken
        // confirmation closes. The two always go together in this table.
        bool kapanir;
    };
    const std::vector<Degisiklik> degisiklikler = {
        {"tür", [](GiderTahsilatOrtami& o) { tikla(o.ekran->tahsilatSecenegi()); }, true},
        {"açıklama",
         [](GiderTahsilatOrtami& o) { yaz(o.ekran->aciklamaAlani(), QStringLiteral("x")); }, true},
        {"cari",
         [](GiderTahsilatOrtami& o) {
             // The draft holds contact 1, so contact 2 is a change.
             o.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(o.o.cari(2)));
         },
         true},
        {"tek adaylı hesap",
         [](GiderTahsilatOrtami& o) {
             // The draft named account 2 outright, so another account is a change here, unlike a
             // choice among offered candidates.
             kutuSec(o.ekran->hesapKutusu(), QStringLiteral("Kart POS"));
         },
         true},
        {"aynı hesap",
         [](GiderTahsilatOrtami& o) {
             // Selecting the account that is already set still emits activated, but must not count
             // as a change.
             kutuSec(o.ekran->hesapKutusu(), QStringLiteral("Merkez kasa"));
         },
         false},
    };
    // All rounds share one form, so the strips are numbered onay-1 to onay-5; the counter follows
    // along.
    int no = 0;
    for (const Degisiklik& d : degisiklikler) {
        SCOPED_TRACE(d.ad);
        auto t = std::make_shared<TahsilatTaslagi>();
        t->duyulanMetin = QStringLiteral("Ahmet Usta'ya 500 lira ödeme");
        t->tahsilat = false;
        t->cari = CariSecimi::ozet(f.o.cari(1));
        t->tutar = QStringLiteral("500.00");
        t->hesapId = 2;
        t->aciklama = QStringLiteral("avans");
        f.o.kanal().gonder(t);
        olaylar();
        ++no;
        ASSERT_NE(f.serit(), nullptr);
        EXPECT_EQ(f.serit()->objectName(), QStringLiteral("onay-%1").arg(no));
        // Şeridin düğmeleri kaydet düğmesinin yerinde, kaydırılmayan çubukta: tutar onayın yanında.
        EXPECT_TRUE(f.ekran->kaydetCubugu()->isAncestorOf(f.serit()->onayDugmesi()));
        EXPECT_TRUE(f.serit()->onayDugmesi()->dugme()->isVisible());
        EXPECT_TRUE(f.ekran->odemeSecenegi()->secili());
        EXPECT_EQ(f.ekran->aciklamaAlani()->text(), QStringLiteral("avans"));
        // The starting state is checked in each round, so a change seen after d.yap() can only
        // come from that step.
        EXPECT_FALSE(f.ekran->durum()->taslakDegisti());
        EXPECT_FALSE(f.serit()->durum()->ayar().sesliOnayKapali);
        d.yap(f);
        olaylar();
        EXPECT_EQ(f.ekran->durum()->taslakDegisti(), d.kapanir);
        EXPECT_EQ(f.serit()->durum()->ayar().sesliOnayKapali, d.kapanir);
        // Cancelling clears the form and removes the strip, so the next draft starts without
        // traces of this change.
        tikla(f.serit()->vazgecDugmesi());
        olaylar();
    }
    EXPECT_TRUE(f.o.yazilanZarflar(QStringLiteral("payment.create")).isEmpty());

    // Açıklamasız taslak alanı boşaltır; adaylı taslakta cari seçmek gerekir ve değişiklik
    // değildir; sesli onayla kaydedilir.
    yaz(f.ekran->aciklamaAlani(), QStringLiteral("eski"));
    auto t = std::make_shared<TahsilatTaslagi>();
    t->duyulanMetin = QStringLiteral("Ahmet'ten 250 lira tahsilat");
    // Two contacts are offered and none is set, so a choice is required. The type is not set
    // either, and the summary below reads the draft as a collection.
    t->cariAdaylari = {f.o.cari(1), f.o.cari(2)};
    t->tutar = QStringLiteral("250.00");
    f.o.kanal().gonder(t);
    olaylar();
    ASSERT_NE(f.serit(), nullptr);
    EXPECT_EQ(f.ekran->aciklamaAlani()->text(), QString());
    EXPECT_TRUE(f.serit()->durum()->ayar().secimGerekli);
    f.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(f.o.cari(1)));
    olaylar();
    EXPECT_FALSE(f.ekran->durum()->taslakDegisti());
    EXPECT_FALSE(f.serit()->durum()->ayar().secimGerekli);
    f.o.zamanIlerlet(5);
    EXPECT_EQ(f.serit()->durum()->okunus(),
              QStringLiteral("Ahmet Usta, tahsilat, Merkez kasa, iki yüz elli lira, bugün. "
                             "Onaylıyor musunuz?"));
    // Özet cari seçilmeden okunmuştu: ilk "evet" özeti yeniden okutur, kaydetmez.
    auto ilk = baslat(f.o.kanal().baglanti()->sesliYanit(OnayYaniti::onay));
    f.o.zamanIlerlet(5);
    ASSERT_TRUE(ilk->bekle());
    // False means that the yes did not save. The user must first hear the summary with the contact
    // they picked; the second yes then saves.
    EXPECT_EQ(ilk->deger, false);
    EXPECT_TRUE(f.o.yazilanZarflar(QStringLiteral("payment.create")).isEmpty());
    auto onay = baslat(f.o.kanal().baglanti()->sesliYanit(OnayYaniti::onay));
    ASSERT_TRUE(onay->bekle());
    EXPECT_EQ(onay->deger, true);
    olaylar();
    const auto zarflar = f.o.yazilanZarflar(QStringLiteral("payment.create"));
    ASSERT_EQ(zarflar.size(), 1);
    EXPECT_EQ(zarflar[0][u"voice_text"].toString(), QStringLiteral("Ahmet'ten 250 lira tahsilat"));
    EXPECT_EQ(f.serit(), nullptr);
    EXPECT_EQ(satir(f.ekran, "tahsilat-basari"),
              QStringLiteral("Tahsilat kaydedildi. İki yüz elli lira."));
}

// --- dikkatsiz el ----------------------------------------------------------------------------

// Programın okuyamadığı tutar (10^21 lira ve üstü) alanda, yazarken reddedilir; kaydet aynı
// iletiyle durur, hiçbir şey kuyruğa girmez, bir sonraki geçerli tutar bir kez saklanır.
TEST(DikkatsizEl, DefterFormlarindaDevTutarKuyrugaGirmez) {
    // The same message is expected while typing and after a click on save, on both forms.
    const QString cokBuyuk = QStringLiteral("Tutar çok büyük.");
    struct Durum {
        const char* ad;
        const char* yazilan;
    };
    const Durum durumlar[] = {
        {"tam sınır", "1.000.000.000.000.000.000.000"},
        {"ondalıklı", "1000000000000000000000,00"},
        {"yapıştırılan uzun", "99999999999999999999999999999999999999"},
    };
    {
        GiderTahsilatOrtami f;
        // Chosen once before the loop. With contact and account in place, the amount is the only
        // thing that can stop the save.
        f.ekran->cariSecici()->durum()->sec(CariSecimi::ozet(f.o.cari(1)));
        olaylar();
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(std::string("tahsilat: ") + d.ad);
            f.tutar(QString::fromUtf8(d.yazilan));
            // Checked before save is clicked: the message is already there from typing, in the
            // description that screen readers use.
            EXPECT_EQ(f.ekran->tutarAlani()->alan()->accessibleDescription(), cokBuyuk);
            kaydeTikla(f.ekran, "tahsilat-kaydet");
            // Bir kez, alanın altında.
            EXPECT_EQ(f.ekran->tutarAlani()->ileti(), cokBuyuk);
            EXPECT_EQ(satir(f.ekran, "tahsilat-red"), QString());
            EXPECT_EQ(satir(f.ekran, "tahsilat-basari"), QString());
            EXPECT_TRUE(f.o.yazilanZarflar(QStringLiteral("payment.create")).isEmpty());
        }
        // One kuruş below 10^21, the largest accepted amount, which fixes the limit from the other
        // side.
        f.tutar(QStringLiteral("999.999.999.999.999.999.999,99"));
        EXPECT_EQ(f.ekran->tutarAlani()->alan()->accessibleDescription(), QString());
        kaydeTikla(f.ekran, "tahsilat-kaydet");
        EXPECT_TRUE(satir(f.ekran, "tahsilat-basari")
                        .startsWith(QStringLiteral(
                            "Tahsilat kaydedildi. Dokuz yüz doksan dokuz kentilyon")));
        EXPECT_EQ(f.ekran->tutarAlani()->metin(), QString());
        // A single envelope in total shows that the three refused attempts were not queued and
        // sent later.
        EXPECT_EQ(f.o.yazilanZarflar(QStringLiteral("payment.create")).size(), 1);
    }
    {
        GiderOrtami f;
        // The category has no default and must be set first; otherwise a valid amount at the end
        // would still be refused.
        kutuSec(f.ekran->kategoriKutusu(), QStringLiteral("Kira"));
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(std::string("gider: ") + d.ad);
            f.tutar(QString::fromUtf8(d.yazilan));
            EXPECT_EQ(f.ekran->tutarAlani()->alan()->accessibleDescription(), cokBuyuk);
            kaydeTikla(f.ekran, "gider-kaydet");
            EXPECT_EQ(f.ekran->tutarAlani()->ileti(), cokBuyuk);
            EXPECT_EQ(satir(f.ekran, "gider-red"), QString());
            EXPECT_TRUE(f.o.yazilanZarflar(QStringLiteral("expense.create")).isEmpty());
        }
        f.tutar(QStringLiteral("12"));
        kaydeTikla(f.ekran, "gider-kaydet");
        EXPECT_EQ(satir(f.ekran, "gider-basari"), QStringLiteral("Gider kaydedildi. On iki lira."));
        EXPECT_EQ(f.o.yazilanZarflar(QStringLiteral("expense.create")).size(), 1);
    }
}

// Formu kaydıran tekerlek, odağı tutar alanındayken imleci açılır kutunun üstünden geçirse de
// seçimi (kategori, hesap) değiştirmez: sayfa kayar.
TEST(DikkatsizEl, DefterFormlarindaTekerlekSecimiDegistirmez) {
    {
        GiderOrtami f;
        // The check is about a page that scrolls, so the window is made small before the wheel is
        // used.
        f.o.gezgin()->resize(700, 320);
        kutuSec(f.ekran->kategoriKutusu(), QStringLiteral("Kira"));
        f.tutar(QStringLiteral("2.100"));
        // Goes through the two drop-down boxes by member function pointer, so the same check runs
        // on each of them.
        for (auto kutu : {&GiderEkrani::kategoriKutusu, &GiderEkrani::hesapKutusu}) {
            // Passes a function instead of the box itself, so the helper can ask the form for it
            // whenever it needs it.
            tekerlekSecimiDegistirmez([&] { return (f.ekran->*kutu)(); },
                                      f.ekran->tutarAlani()->alan());
        }
    }
    {
        GiderTahsilatOrtami f;
        f.o.gezgin()->resize(700, 320);
        f.tutar(QStringLiteral("2.100"));
        // This form is checked for its one account box, again with the focus in the amount field.
        tekerlekSecimiDegistirmez([&] { return f.ekran->hesapKutusu(); },
                                  f.ekran->tutarAlani()->alan());
    }
}
