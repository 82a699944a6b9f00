// Giriş formlarının kaydetme akışı, gerçek kurulum ve yazma hizmetiyle, her form aynı tabloda:
// başarılı kayıttan sonra gelen ikinci basış (çift tıkın ikincisi, ikinci Enter) boşalan formu
// doğrulamaz, ikinci kayıt yazmaz (aidat tahsilatında aynı tahsilatı bir daha yazmaz), onay kalır.
// Doğrulama iletisi alanının yanında bir kez durur, alanı odağa alır ve alan elle ya da taslakla
// dolunca kalkar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "../arayuz/girdi.h"
#include "aidat/aidat_ekran_destegi.h"
#include "cari/cari_destegi.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "kisisel/kisisel_ekran_destegi.h"
#include "kosul_bekle.h"
#include "ses/asistan_kanali.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Pencerede görünen, hata renginde iletiler.
QStringList formGorunenIletiler(const QWidget* kok) {
    QStringList l;
    for (auto* e : kok->findChildren<QLabel*>()) {
        // Selects by the "hata" property and not by class, so an error shown anywhere under kok is
        // listed, beside its field or elsewhere. A repeated text appears twice in the list, which
        // is why comparing with a one-item list proves that the message is shown once.
        if (e->property("hata").toBool() && e->isVisibleTo(kok) && !e->text().isEmpty())
            l << e->text();
    }
    return l;
}

// Alanın yanında gösterilen iletisi (yoksa boş).
QString formAlaninIletisi(const QWidget* kok, const QWidget* alan) {
    for (auto* e : kok->findChildren<AlanIletisi*>()) {
        // Matches by pointer: a message bound to another widget is passed over, even with the same
        // text. The caller must pass the exact widget the form validates, such as the inner text
        // field of the amount but the whole customer picker.
        if (e->alan() == alan && e->isVisibleTo(kok)) return e->text();
    }
    return {};
}

}  // namespace

// --- her form: çift tık, ikinci Enter ---------------------------------------------------------

namespace {

// Tablonun formu: geçerli doldurulmuş, kaydetmeye hazır.
class KayitliForm {
  public:
    // The table test holds forms as unique_ptr<KayitliForm>; without a virtual destructor,
    // deleting through the base would not properly destroy the derived form and its environment.
    virtual ~KayitliForm() = default;
    virtual QWidget* kok() const = 0;
    virtual QWidget* dugme() const = 0;
    virtual QWidget* enterAlani() const = 0;
    // A running total since the form was built, not the count of the last press. Two presses that
    // write one record must therefore still give 1.
    virtual int kayitSayisi() const = 0;
    virtual bool kaydediyor() const = 0;
    // Kullanıcının gördüğü onay (boş: yok).
    virtual QString onay() const = 0;
};

class KayitliGiderFormu : public KayitliForm {
  public:
    KayitliGiderFormu() {
        ekran_ = new GiderEkrani(nullptr, {});
        // Adding to the layout makes the page the parent of the screen, so ekran_ is a plain
        // pointer that this class does not delete.
        o_.sayfa()->layout()->addWidget(ekran_);
        olaylar();
        auto* k = ekran_->kategoriKutusu();
        k->setCurrentIndex(k->findText(QStringLiteral("Kira")));
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user.
        // It is emitted by hand so that the form sees the category as chosen.
        emit k->activated(k->currentIndex());
        ekran_->tutarAlani()->setMetin(QStringLiteral("100"));
        olaylar();
    }
    QWidget* kok() const override { return ekran_; }
    QWidget* dugme() const override {
        // The object name sits on the KaydetDugmesi wrapper, while the click has to go to the
        // button inside it.
        return ekran_->findChild<KaydetDugmesi*>(QStringLiteral("gider-kaydet"))->dugme();
    }
    QWidget* enterAlani() const override { return ekran_->tutarAlani()->alan(); }
    int kayitSayisi() const override {
        return int(o_.yazilanZarflar(QStringLiteral("expense.create")).size());
    }
    bool kaydediyor() const override { return ekran_->durum()->kaydediliyor(); }
    QString onay() const override { return metni(ekran_, QStringLiteral("gider-basari")); }

  private:
    CariOrtami o_;
    GiderEkrani* ekran_;
};

class KayitliTahsilatFormu : public KayitliForm {
  public:
    KayitliTahsilatFormu() {
        ekran_ = new TahsilatEkrani(nullptr, {});
        o_.sayfa()->layout()->addWidget(ekran_);
        olaylar();
        // The customer is put straight into the picker's state, skipping the search. It comes from
        // the same environment that later receives the record.
        ekran_->cariSecici()->durum()->sec(CariSecimi::ozet(o_.cari(1)));
        ekran_->tutarAlani()->setMetin(QStringLiteral("100"));
        olaylar();
    }
    QWidget* kok() const override { return ekran_; }
    QWidget* dugme() const override { return ekran_->kaydetDugmesi()->dugme(); }
    QWidget* enterAlani() const override { return ekran_->tutarAlani()->alan(); }
    int kayitSayisi() const override {
        return int(o_.yazilanZarflar(QStringLiteral("payment.create")).size());
    }
    bool kaydediyor() const override { return ekran_->durum()->kaydediliyor(); }
    QString onay() const override { return metni(ekran_, QStringLiteral("tahsilat-basari")); }

  private:
    CariOrtami o_;
    TahsilatEkrani* ekran_;
};

class GelirKayitliGiderFormu : public KayitliForm {
  public:
    GelirKayitliGiderFormu() {
        o_.durum().kategoriSec(21);
        o_.tutar(QStringLiteral("100"));
    }
    QWidget* kok() const override { return o_.kok(); }
    QWidget* dugme() const override {
        return bul<KaydetDugmesi>(o_.kok(), QStringLiteral("gg-kaydet"))->dugme();
    }
    QWidget* enterAlani() const override { return bul(o_.kok(), QStringLiteral("gg-tutar")); }
    // Counts the rows of "giden" without filtering by kind, unlike the two forms above. Any other
    // row written there would raise the number as well.
    int kayitSayisi() const override { return int(o_.sirket.satirSayisi(QStringLiteral("giden"))); }
    bool kaydediyor() const override { return o_.durum().kaydediliyor(); }
    QString onay() const override { return metni(o_.kok(), QStringLiteral("gg-basari")); }

  private:
    HaneOrtami o_;
};

// Aidat tahsilatının onayı makbuz sonucudur; form onun yerini alır.
class KayitliAidatFormu : public KayitliForm {
  public:
    // Pressing the payer is the whole preparation. No amount is typed, yet the first press must
    // already write a record.
    KayitliAidatFormu() : o_(3) { o_.bas(QStringLiteral("odeyen-15")); }
    QWidget* kok() const override { return o_.kok(); }
    QWidget* dugme() const override {
        return bul<KaydetDugmesi>(o_.kok(), QStringLiteral("aidat-kaydet"))->dugme();
    }
    QWidget* enterAlani() const override { return o_.tutarAlani(); }
    int kayitSayisi() const override { return int(o_.giden()); }
    bool kaydediyor() const override { return o_.durum().kaydediliyor(); }
    QString onay() const override {
        // Visibility is checked first, so the confirmation stays empty until the receipt is on
        // screen. After that the amount on the receipt is the text compared between the two
        // presses.
        return gorunur(o_.kok(), QStringLiteral("makbuz-sonucu"))
                   ? metni(o_.kok(), QStringLiteral("makbuz-tutar"))
                   : QString();
    }

  private:
    TahsilatOrtami o_;
};

enum class FormBasisi { tiklama, enter };

// ASSERT_TRUE returns from this helper and not from the calling test. After a timeout the test
// goes on to its own checks, which have to catch the result.
void formaBas(const KayitliForm& f, FormBasisi b) {
    if (b == FormBasisi::tiklama) {
        tikla(f.dugme());
    } else {
        tus(f.enterAlani(), Qt::Key_Return);
    }
    // Events run before the wait: if the press starts the save from a queued event, kaydediyor()
    // would still be false and the wait would end at once.
    olaylar();
    ASSERT_TRUE(kosulBekle([&] { return !f.kaydediyor(); }));
    // A second round lets work queued by the end of the save, such as emptying the form, finish
    // before anything is checked.
    olaylar();
}

}  // namespace

TEST(FormKaydi, KayittanSonrakiBasisYokSayilir) {
    // The table holds factories and not ready forms, because each pass needs a fresh environment
    // with a record count of 0. Four forms and two kinds of press give eight runs.
    const struct {
        const char* ad;
        std::function<std::unique_ptr<KayitliForm>()> kur;
    } formlar[] = {
        {"gider", [] { return std::make_unique<KayitliGiderFormu>(); }},
        {"tahsilat", [] { return std::make_unique<KayitliTahsilatFormu>(); }},
        {"gelir ve gider", [] { return std::make_unique<GelirKayitliGiderFormu>(); }},
        {"aidat tahsilatı", [] { return std::make_unique<KayitliAidatFormu>(); }},
    };
    for (const auto& form : formlar) {
        for (const FormBasisi b : {FormBasisi::tiklama, FormBasisi::enter}) {
            SCOPED_TRACE(std::string(form.ad) +
                         (b == FormBasisi::tiklama ? ": çift tık" : ": Enter"));
            const auto f = form.kur();
            // Returns once saving is over, so the next press meets a finished save and not one
            // still running.
            formaBas(*f, b);
            ASSERT_EQ(f->kayitSayisi(), 1);
            const QString onay = f->onay();
            // Needed for the comparison below: two empty confirmations would be equal and prove
            // nothing.
            ASSERT_FALSE(onay.isEmpty());
            // Boşalan (ya da yerini makbuza bırakan) forma gelen ikinci basış.
            formaBas(*f, b);
            EXPECT_EQ(f->kayitSayisi(), 1);
            EXPECT_EQ(f->onay(), onay);
            // If the second press validated the emptied form, a message such as "Tutar girin."
            // would turn up in this list.
            EXPECT_EQ(formGorunenIletiler(f->kok()), QStringList());
        }
    }
}

// --- iletiler alanlarının yanında ------------------------------------------------------------

// Gider: iletiler alanlarının altında bir kez (altta kopyası yok), alan elle dolunca kalkar;
// "Tutar çok büyük." de bir kez.
TEST(FormKaydi, GiderIletileriAlanYanindaBirKez) {
    CariOrtami o;
    auto* ekran = new GiderEkrani(nullptr, {});
    o.sayfa()->layout()->addWidget(ekran);
    olaylar();
    auto* kaydet = ekran->findChild<KaydetDugmesi*>(QStringLiteral("gider-kaydet"))->dugme();
    auto kaydetBas = [&] {
        tikla(kaydet);
        olaylar();
    };
    QLineEdit* tutar = ekran->tutarAlani()->alan();

    // Amount and category are both missing here, but one message is expected: the form reports the
    // amount first and reaches the category after the amount is valid.
    kaydetBas();
    EXPECT_EQ(formAlaninIletisi(ekran, tutar), QStringLiteral("Tutar girin."));
    EXPECT_EQ(formGorunenIletiler(ekran), QStringList{"Tutar girin."});
    EXPECT_TRUE(o.duyurular().contains(QStringLiteral("Tutar girin.")));
    // This is 1 followed by 21 zeros, beyond the range of a signed 64-bit integer (about 9.2 ×
    // 10^18).
    yaz(tutar, QStringLiteral("1.000.000.000.000.000.000.000"));
    olaylar();
    kaydetBas();
    EXPECT_EQ(formGorunenIletiler(ekran), QStringList{"Tutar çok büyük."});
    // Cleared first so that the field ends up with just 75. The message must then go without
    // another press of save.
    tutar->clear();
    yaz(tutar, QStringLiteral("75"));
    olaylar();
    EXPECT_EQ(formGorunenIletiler(ekran), QStringList());

    kaydetBas();
    EXPECT_EQ(formAlaninIletisi(ekran, ekran->kategoriKutusu()), GiderEkraniDurumu::kKategoriSecin);
    EXPECT_EQ(formGorunenIletiler(ekran), QStringList{GiderEkraniDurumu::kKategoriSecin});
    // İletinin alanı odakta.
    olaylar();
    // focusWidget() covers the whole application and is null when none of its windows is active,
    // so this check also needs the page's window to be active.
    EXPECT_EQ(QApplication::focusWidget(), ekran->kategoriKutusu());
    auto* k = ekran->kategoriKutusu();
    k->setCurrentIndex(k->findText(QStringLiteral("Elektrik")));
    emit k->activated(k->currentIndex());
    olaylar();
    EXPECT_EQ(formGorunenIletiler(ekran), QStringList());
}

// Taslağın doldurduğu alanın iletisi de kalkar: tutar ve tahsilatın carisi.
TEST(FormKaydi, TaslagaDolanAlaninIletisiKalkar) {
    {
        CariOrtami o;
        GiderEkraniAyari a;
        // The callback keeps its own copy of what o.ses() returned and ignores the widget it is
        // given. It is set before the screen is built because the settings go in through the
        // constructor.
        a.taslak.seslendirici = [s = o.ses()](const QWidget*) { return s; };
        auto* ekran = new GiderEkrani(nullptr, a);
        o.sayfa()->layout()->addWidget(ekran);
        olaylar();
        tikla(ekran->findChild<KaydetDugmesi*>(QStringLiteral("gider-kaydet"))->dugme());
        olaylar();
        ASSERT_EQ(formAlaninIletisi(ekran, ekran->tutarAlani()->alan()),
                  QStringLiteral("Tutar girin."));
        auto t = std::make_shared<GiderTaslagi>();
        t->duyulanMetin = QStringLiteral("kira gideri bin iki yüz elli lira elli kuruş");
        t->kategoriId = 10;
        t->tutar = QStringLiteral("1250.50");
        // The draft travels through the channel, and the screen is not called directly. Its amount
        // "1250.50" uses a dot for decimals and must appear in the field as "1.250,50".
        o.kanal().gonder(t);
        olaylar();
        EXPECT_EQ(ekran->tutarAlani()->metin(), QStringLiteral("1.250,50"));
        EXPECT_EQ(formGorunenIletiler(ekran), QStringList());
    }
    {
        CariOrtami o;
        TahsilatEkraniAyari a;
        a.taslak.seslendirici = [s = o.ses()](const QWidget*) { return s; };
        auto* ekran = new TahsilatEkrani(nullptr, a);
        o.sayfa()->layout()->addWidget(ekran);
        olaylar();
        // The amount is filled in first so that validation gets past it and stops at the missing
        // customer.
        ekran->tutarAlani()->setMetin(QStringLiteral("100"));
        olaylar();
        tikla(ekran->kaydetDugmesi()->dugme());
        olaylar();
        ASSERT_EQ(formAlaninIletisi(ekran, ekran->cariSecici()), TahsilatEkraniDurumu::kCariSecin);
        auto t = std::make_shared<TahsilatTaslagi>();
        t->duyulanMetin = QStringLiteral("Ahmet Usta'dan yüz lira tahsilat");
        t->cari = CariSecimi::ozet(o.cari(1));
        t->tutar = QStringLiteral("100.00");
        o.kanal().gonder(t);
        olaylar();
        EXPECT_EQ(formGorunenIletiler(ekran), QStringList());
        EXPECT_EQ(ekran->tutarAlani()->metin(), QStringLiteral("100,00"));
    }
}
