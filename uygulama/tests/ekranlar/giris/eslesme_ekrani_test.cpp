// Eşleme ve işletme girişi ekranı: tuşlar ve tıklamalarla, gerçek kurulum köküyle sahte hizmete
// karşı (kodla eşleme ve ilk indirme, iki aboneli e-posta girişi, her hata kodu), yerel denetimler
// ve meşgulken kapalı düğmeler.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "../../arayuz/girdi.h"
#include "arayuz/ekran.h"
#include "ekranlar/giris/eslesme_ekrani.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "giris_destegi.h"
#include "veri/baglanti.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// The paths double as keys of the fake service: replies are scripted under them and received
// requests are counted and read back under them.
const QString kPairing = QStringLiteral("/api/v1/pairing");
const QString kGiris = QStringLiteral("/api/v1/giris");

// Puts the pairing screen on a real installation that talks to fake services, and counts the two
// callbacks. The callbacks capture this, so the object must stay where it was built and outlive
// the screen. A test that removes the screen itself must stop using ekran and the helpers that
// read it.
struct EslesmeEkraniOrtami : KurulumluEkranOrtami {
    EslesmeEkrani* ekran = nullptr;
    int tamamSayisi = 0;
    int vazgecSayisi = 0;

    // The service data is set before the installation opens, and the screen is built last because
    // it takes the opened installation. Without vazgecli an empty function is passed, and the
    // screen then shows no cancel button. The closing false asks for the first pairing, not the
    // repeated one.
    explicit EslesmeEkraniOrtami(bool vazgecli = false) {
        sirketHazirla();
        ac();
        ekran = EslesmeEkrani::kurulumla(
            QStringLiteral("esleme-hesap-1"), kurulum, [this] { ++tamamSayisi; },
            vazgecli ? std::function<void()>([this] { ++vazgecSayisi; }) : std::function<void()>(),
            false);
        pencere.goster(ekran);
    }

    EslesmeEkraniDurumu* durum() const { return ekran->durum(); }
    QLineEdit* alan(const QString& ad) const { return bul<QLineEdit>(ad); }
    QAbstractButton* dugme(const QString& ad) const { return bul<QAbstractButton>(ad); }
    // An empty result means either an empty message line or no such label, since the lookup
    // returns an empty string for both.
    QString mesaj() const { return pencere.mesaj(QStringLiteral("esleme-mesaj")); }
    // Alanın altındaki ileti (görünmüyorsa nullptr).
    AlanIletisi* iletisi(const QLineEdit* a) const {
        // The match is made by the field the message belongs to, not by its text. isVisibleTo()
        // leaves out messages that exist but are hidden, so a message that was cleared counts as
        // absent.
        for (auto* i : ekran->findChildren<AlanIletisi*>())
            if (i->alan() == a && i->isVisibleTo(ekran)) return i;
        return nullptr;
    }
    // Yerel denetimin iletisi alanın hemen altında (alanla sonraki alan arasında), alan işaretli,
    // ileti satırı boş.
    void alandaIleti(const QString& ad, const QString& metin) const {
        SCOPED_TRACE(ad.toStdString());
        QLineEdit* a = alan(ad);
        // ASSERT leaves only this helper, not the calling test. It is here to protect the pointer
        // uses below; the caller carries on with its next line.
        ASSERT_NE(a, nullptr);
        AlanIletisi* i = iletisi(a);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->text(), metin);
        EXPECT_TRUE(a->property("hata").toBool());
        EXPECT_EQ(a->accessibleDescription(), metin);
        EXPECT_EQ(mesaj(), QString());
        // Both edges are converted to window coordinates, because the field and its message may
        // have different parents. The gap must lie between zero and one text line: with the field
        // ending at 200 and a line height of 16, the message may start anywhere from 200 to 216.
        QWidget* w = ekran->window();
        const int alanAlti = a->mapTo(w, QPoint(0, a->height())).y();
        const int iletiUstu = i->mapTo(w, QPoint(0, 0)).y();
        EXPECT_GE(iletiUstu, alanAlti);
        EXPECT_LE(iletiUstu - alanAlti, i->fontMetrics().height());
        // Başka hiçbir alan işaretli değil.
        for (auto* o : ekran->findChildren<QLineEdit*>()) {
            if (o != a) {
                EXPECT_FALSE(o->property("hata").toBool()) << o->objectName().toStdString();
            }
        }
    }
    // Waits until the screen is no longer busy, then lets pending events run so that focus and
    // messages are settled before the checks. The result tells whether the wait succeeded; esle()
    // and gir() drop it, so a wait that runs out shows up in the checks that follow them.
    bool bitince() {
        const bool b = olunca([this] { return !durum()->mesgul(); });
        olaylar();
        return b;
    }
    void kodGorunumu() {
        tikla(dugme(QStringLiteral("esleme-koda-gec")));
        olaylar();
    }
    // Kod görünümünde adresi ve kodu yazıp "Eşle"ye basar.
    void esle(const QString& adres, const QString& kod) {
        // Typed keys are added to what is already in the field. Without clear(), a second call in
        // a loop would append its address and code to the previous ones.
        alan(QStringLiteral("esleme-adres"))->clear();
        yaz(alan(QStringLiteral("esleme-adres")), adres);
        alan(QStringLiteral("esleme-kod"))->clear();
        yaz(alan(QStringLiteral("esleme-kod")), kod);
        tikla(dugme(QStringLiteral("esleme-esle")));
        bitince();
    }
    // setText() places the text without key events, so surrounding blanks and a trailing tab
    // arrive in the field as given. Enter in the password field then submits the form, and the
    // local checks see exactly this text.
    void gir(const QString& eposta, const QString& parola) {
        alan(QStringLiteral("esleme-eposta"))->setText(eposta);
        alan(QStringLiteral("esleme-parola"))->setText(parola);
        tus(alan(QStringLiteral("esleme-parola")), Qt::Key_Return);
        bitince();
    }
};

}  // namespace

TEST(EslesmeEkrani, AboneAdresiNormallestir) {
    const std::pair<const char*, std::optional<QString>> durumlar[] = {
        {"  acme.lorbek.com.tr  ", "https://acme.lorbek.com.tr"},
        {"https://acme.lorbek.com.tr///", "https://acme.lorbek.com.tr"},
        {"https://acme.lorbek.com.tr:8443/", "https://acme.lorbek.com.tr:8443"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"http://localhost:8080", "http://localhost:8080"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        // Belirteç düz http ile başka makineye gitmez.
        {"http://acme.lorbek.com.tr", std::nullopt},
        {"http://10.0.0.5", std::nullopt},
        {"ftp://acme.lorbek.com.tr", std::nullopt},
        {"https://", std::nullopt},
        {"https:///yol", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [metin, beklenen] : durumlar)
        EXPECT_EQ(aboneAdresiNormallestir(QString::fromUtf8(metin)), beklenen) << metin;
}

// Kökteki gibi üstünde geri düğmeli bir çubukla açılan ekran: pencere etkinleşince de hiçbir
// denetim odak almaz (geri düğmesi de).
TEST(EslesmeEkrani, GeriCubuguAltindaHicbirDenetimOdakliAcilmaz) {
    // The plain environment is used here because the screen has to sit in a container below a back
    // button, not in the navigator that EslesmeEkraniOrtami puts it in.
    KurulumluEkranOrtami o;
    o.sirketHazirla();
    o.ac();
    // Declared after o, so it is destroyed first and takes the screen with it while the
    // installation is still alive.
    auto kap = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(kap.get());
    auto* geri = new QToolButton;
    geri->setObjectName(QStringLiteral("isletme-giris-geri"));
    // The button is a Tab stop and comes first in the window. When a window without a focus widget
    // is activated, Qt gives focus to the first Tab stop, which would be this button if the screen
    // did nothing about it.
    geri->setFocusPolicy(Qt::StrongFocus);
    l->addWidget(geri);
    auto* ekran = EslesmeEkrani::kurulumla(
        QStringLiteral("esleme-hesap-1"), o.kurulum, [] {}, {}, false);
    l->addWidget(ekran, 1);
    kap->resize(900, 700);
    etkinlestir(kap.get());
    olaylar();
    // No focus widget at all is fine, and so is one that Tab can't reach, such as a container. The
    // name in the failure message is read only when the check fails, and then odak is not null.
    QWidget* odak = kap->focusWidget();
    EXPECT_NE(odak, geri);
    EXPECT_FALSE(odak && (odak->focusPolicy() & Qt::TabFocus)) << odak->objectName().toStdString();
}

// Follows one pairing from the opening view to the downloaded item: view switch, input filtering,
// Enter moving through the form, the single request, and what the installation has stored
// afterwards.
TEST(EslesmeEkrani, KodlaEslerVeIlkVeriyiIndirir) {
    EslesmeEkraniOrtami o;
    const auto* e = o.ekran;
    EXPECT_EQ(e->objectName(), "esleme-hesap-1");
    EXPECT_EQ(o.durum()->gorunum(), Gorunum::eposta);
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Lorbek'e giriş")));
    // The explanation and the cancel button belong to a screen that was given a cancel callback;
    // this one was built without it.
    EXPECT_EQ(o.bul(QStringLiteral("hesap-ekle-aciklama")), nullptr);
    EXPECT_EQ(o.bul(QStringLiteral("esleme-vazgec")), nullptr);

    o.kodGorunumu();
    EXPECT_EQ(o.durum()->gorunum(), Gorunum::kod);
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Cihazı eşle")));
    EXPECT_EQ(QApplication::focusWidget(), o.alan(QStringLiteral("esleme-adres")));
    // Kod alanı rakam dışını düşürür, en çok 8 hane alır.
    yaz(o.alan(QStringLiteral("esleme-kod")), QStringLiteral("12a34-5678 90"));
    // The typed text holds ten digits, 1234567890. The letter, the dash and the blank don't use up
    // places, and the last two digits are dropped by the limit of eight.
    EXPECT_EQ(o.alan(QStringLiteral("esleme-kod"))->text(), "12345678");
    // Boş cihaz adı varsayılanla gider.
    o.alan(QStringLiteral("esleme-cihaz-adi"))->clear();

    // Adres şemasız ve sondaki eğik çizgilerle; Enter eksik koda geçer, form tamamken eşler.
    const QString adres = o.servis.adres();
    o.alan(QStringLiteral("esleme-kod"))->clear();
    // The blank in front and the two slashes at the end must not survive: the address stored after
    // pairing is compared with the bare one further down.
    o.alan(QStringLiteral("esleme-adres"))->setText(QStringLiteral(" ") + adres + "//");
    tus(o.alan(QStringLiteral("esleme-adres")), Qt::Key_Return);
    olaylar();
    EXPECT_EQ(QApplication::focusWidget(), o.alan(QStringLiteral("esleme-kod")));
    // The blank in front must not take one of the eight places, or the last digit would be lost.
    // The request is checked for the complete code.
    o.alan(QStringLiteral("esleme-kod"))->setText(QStringLiteral(" ") + kSekizRakamliKod);
    tus(o.alan(QStringLiteral("esleme-kod")), Qt::Key_Return);
    // The callback alone does not show that the screen has become idle, so bitince() waits for
    // that separately before mesgul() is checked.
    ASSERT_TRUE(o.olunca([&] { return o.tamamSayisi == 1; }));
    o.bitince();

    const auto istekler = o.servis.istekler(kPairing);
    // Stops the test on a wrong count, since the next lines index into the list. One entry also
    // shows that the Enter in the address field sent nothing.
    ASSERT_EQ(istekler.size(), 1);
    EXPECT_EQ(istekler[0].json->at("code"), kSekizRakamliKod.toStdString());
    EXPECT_EQ(istekler[0].json->at("name"), "Lorbek cihazı");
    // 7 is the company that sirketHazirla() put into the fake services.
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);
    EXPECT_EQ(o.kurulum->firmaVeritabani()->meta(QStringLiteral("abone_adresi")), adres);
    // İlk indirme bitti: görüntünün ürünü okunur.
    EXPECT_TRUE(o.kurulum->okuma()->barkodBul(QStringLiteral("869")));
    EXPECT_FALSE(o.durum()->mesgul());
    EXPECT_EQ(o.mesaj(), QString());
    // The whole list is compared, so success must not add a second announcement.
    EXPECT_EQ(o.duyurular.metinler, QStringList{"Eşleniyor."});
}

// Enter yazısını seçmeden sonraki eksik alana geçer, form tamamken gönderir: kodu yazıp Enter'a
// basan ve ardından PIN'ini yazan kullanıcı cihaz adını ezmez (cihaz "135790" adıyla
// eşleniyordu). Yarım kalan alan baştan yazılmaz, sonuna eklenir.
TEST(EslesmeEkrani, EnterYazisiSecilmisAlanaGecmezTamamFormuGonderir) {
    {
        SCOPED_TRACE("kod görünümü");
        EslesmeEkraniOrtami o;
        o.kodGorunumu();
        QLineEdit* adres = o.alan(QStringLiteral("esleme-adres"));
        QLineEdit* kod = o.alan(QStringLiteral("esleme-kod"));
        QLineEdit* cihaz = o.alan(QStringLiteral("esleme-cihaz-adi"));
        yaz(adres, o.servis.adres());
        // Only four of the eight digits, so that Enter in the address field finds the code
        // unfinished and moves there.
        yaz(kod, QStringLiteral("1234"));
        tus(adres, Qt::Key_Return);
        olaylar();
        ASSERT_EQ(QApplication::focusWidget(), kod);
        EXPECT_EQ(kod->selectedText(), QString());
        // The keys go to whichever widget holds the focus. If the field had been entered with its
        // text selected, "5678" would replace "1234" instead of completing it to 12345678.
        odagaYaz(o.ekran, QStringLiteral("5678"));
        EXPECT_EQ(kod->text(), QStringLiteral("12345678"));
        // The typed digits were only for the focus check; the code that the fake service knows
        // replaces them before the form is sent.
        kod->setText(kSekizRakamliKod);
        // No events are run by the test between this Enter and the next keys, so they arrive as
        // they would from someone typing straight on. A focus move to the device name would show
        // up there as 135790.
        tus(kod, Qt::Key_Return);
        // Hemen ardından yazılan PIN cihaz adına gitmez.
        odagaYaz(o.ekran, QStringLiteral("135790"));
        ASSERT_TRUE(o.olunca([&] { return o.tamamSayisi == 1; }));
        o.bitince();
        EXPECT_EQ(cihaz->text(), QStringLiteral("Lorbek cihazı"));
        const auto istekler = o.servis.istekler(kPairing);
        ASSERT_EQ(istekler.size(), 1);
        EXPECT_EQ(istekler[0].json->at("name"), "Lorbek cihazı");
    }
    {
        SCOPED_TRACE("yarım kod");
        EslesmeEkraniOrtami o;
        o.kodGorunumu();
        QLineEdit* kod = o.alan(QStringLiteral("esleme-kod"));
        yaz(o.alan(QStringLiteral("esleme-adres")), QStringLiteral("acme.lorbek.com.tr"));
        // Seven digits make the form filled but not valid. Enter must then submit and bring up the
        // local message, not move on to the next field, and no request may go out.
        yaz(kod, QStringLiteral("1234567"));
        // Sonrası eksik değil ama form tamam değil: gönderir, ileti eksiği söyler; cihaz adına
        // geçilmez.
        tus(kod, Qt::Key_Return);
        o.bitince();
        o.alandaIleti(QStringLiteral("esleme-kod"),
                      QStringLiteral("Eşleme kodu 8 rakamdan oluşur."));
        EXPECT_NE(QApplication::focusWidget(), o.alan(QStringLiteral("esleme-cihaz-adi")));
        EXPECT_EQ(o.servis.istekSayisi(kPairing), 0);
    }
    {
        SCOPED_TRACE("e-posta görünümü");
        EslesmeEkraniOrtami o;
        QLineEdit* eposta = o.alan(QStringLiteral("esleme-eposta"));
        QLineEdit* parola = o.alan(QStringLiteral("esleme-parola"));
        // The password is filled first and the focus goes to the e-mail field, so Enter is pressed
        // in the earlier of two complete fields.
        parola->setText(QStringLiteral("gizli"));
        eposta->setText(QStringLiteral("ali@ornek.com"));
        // Parola yazılmışken e-postada Enter girer (parola seçilip ezilmez).
        eposta->setFocus();
        tus(eposta, Qt::Key_Return);
        o.bitince();
        // No account was registered for this address, so the outcome of the login is left
        // unchecked. What counts is that one request went out and that the password was not
        // overwritten.
        EXPECT_EQ(o.servis.istekSayisi(kGiris), 1);
        EXPECT_EQ(parola->text(), QStringLiteral("gizli"));
    }
}

// The example is the central host with "firmaniz." in front. An IP address, localhost or an empty
// host can't carry such a prefix, so those fall back to the lorbek.com.tr domain.
TEST(EslesmeEkrani, OrnekAboneMakinesiAlanAdiAltinda) {
    // Merkez yerel döngüde ya da bir IP adresindeyken (gösterim) örnek anlamsız olmasın.
    const std::pair<const char*, const char*> durumlar[] = {
        {"lorbek.com.tr", "firmaniz.lorbek.com.tr"},
        {"hizmet.example.org", "firmaniz.hizmet.example.org"},
        {"127.0.0.1", "firmaniz.lorbek.com.tr"},
        {"::1", "firmaniz.lorbek.com.tr"},
        {"localhost", "firmaniz.lorbek.com.tr"},
        {"", "firmaniz.lorbek.com.tr"}};
    for (const auto& [merkez, ornek] : durumlar)
        EXPECT_EQ(ornekAboneMakinesi(QString::fromUtf8(merkez)), QString::fromUtf8(ornek))
            << merkez;
}

// Runs the local checks of both views one after the other on a single screen, and at the end
// requires that neither path received a request. The steps depend on each other: the text left by
// one part is what the next part starts from.
TEST(EslesmeEkrani, YerelDenetimlerIstekYapmaz) {
    EslesmeEkraniOrtami o;
    const QString ornek = QStringLiteral("Abone adresini girin (örn. firmaniz.lorbek.com.tr).");
    struct Durum {
        const char* adres;
        const char* kod;
        QString mesaj;
        const char* alan;  // iletinin altında durduğu alan
    };
    const QString kodIletisi = QStringLiteral("Eşleme kodu 8 rakamdan oluşur.");
    // Each row has one wrong field, so the expected message and its place are unambiguous. An
    // unknown scheme, a missing host and an empty address share the example text, while plain http
    // to a remote host has its own message about https.
    const Durum durumlar[] = {
        {"", "12345678", ornek, "esleme-adres"},
        {"ftp://acme.lorbek.com.tr", "12345678", ornek, "esleme-adres"},
        {"https://", "12345678", ornek, "esleme-adres"},
        {"http://acme.lorbek.com.tr", "12345678",
         QStringLiteral("Abone adresi güvenli değil; adresi https:// ile yazın."), "esleme-adres"},
        {"acme.lorbek.com.tr", "1234567", kodIletisi, "esleme-kod"},
        {"acme.lorbek.com.tr", "", kodIletisi, "esleme-kod"},
    };
    o.kodGorunumu();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.adres);
        o.esle(QString::fromUtf8(d.adres), QString::fromUtf8(d.kod));
        o.alandaIleti(QString::fromLatin1(d.alan), d.mesaj);
        // The list of announcements grows with every turn, so only its last entry belongs to this
        // row.
        EXPECT_EQ(o.duyurular.metinler.last(), d.mesaj);
        // Düzeltilecek alan odakta.
        EXPECT_EQ(QApplication::focusWidget(), o.alan(QString::fromLatin1(d.alan)));
    }

    // Kodun iletisi kod düzelene dek kalır; sekizinci rakamla kalkar, işaret de.
    QLineEdit* kod = o.alan(QStringLiteral("esleme-kod"));
    // The last row left the code empty with its message showing. Seven typed digits are still one
    // short, so the message must stay; the eighth then makes the field 12345678 and clears the
    // text, the mark and the accessible description together.
    yaz(kod, QStringLiteral("1234567"));
    olaylar();
    o.alandaIleti(QStringLiteral("esleme-kod"), kodIletisi);
    yaz(kod, QStringLiteral("8"));
    olaylar();
    EXPECT_EQ(o.iletisi(kod), nullptr);
    EXPECT_FALSE(kod->property("hata").toBool());
    EXPECT_EQ(kod->accessibleDescription(), QString());
    EXPECT_EQ(o.mesaj(), QString());

    // E-posta görünümü: görünüm değişince ileti silinir; alanlar yazılanı korur.
    tikla(o.dugme(QStringLiteral("esleme-epostaya-gec")));
    olaylar();
    EXPECT_EQ(o.mesaj(), QString());
    EXPECT_EQ(QApplication::focusWidget(), o.alan(QStringLiteral("esleme-eposta")));
    // An address without an @ and one made of blanks give the same message. The password is
    // present in both, so only the e-mail can be at fault; the third call turns this around.
    o.gir(QStringLiteral("ali.ornek.com"), QStringLiteral("p"));
    o.alandaIleti(QStringLiteral("esleme-eposta"), QStringLiteral("E-posta adresinizi girin."));
    o.gir(QStringLiteral("   "), QStringLiteral("p"));
    o.alandaIleti(QStringLiteral("esleme-eposta"), QStringLiteral("E-posta adresinizi girin."));
    o.gir(QStringLiteral("ali@ornek.com"), QString());
    o.alandaIleti(QStringLiteral("esleme-parola"), QStringLiteral("Parolanızı girin."));
    o.kodGorunumu();
    // The code comes from the seven typed digits plus the eighth, the address from the last row of
    // the table. Both have survived two view changes.
    EXPECT_EQ(o.alan(QStringLiteral("esleme-kod"))->text(), QStringLiteral("12345678"));
    EXPECT_EQ(o.alan(QStringLiteral("esleme-adres"))->text(), "acme.lorbek.com.tr");

    EXPECT_EQ(o.servis.istekSayisi(kPairing), 0);
    EXPECT_EQ(o.servis.istekSayisi(kGiris), 0);
    EXPECT_EQ(o.tamamSayisi, 0);
}

// Covers a login whose e-mail belongs to two accounts: the service answers with a choice, the user
// backs out once, logs in again and picks the second account.
TEST(EslesmeEkrani, IkiAboneliEpostaGirisi) {
    EslesmeEkraniOrtami o;
    // Merkez sahte hizmetin kendisi (yerel döngü); aboneler de yerel döngüde.
    const QString acme = o.servis.adres(QStringLiteral("127.0.0.1"));
    const QString gul = o.servis.adres(QStringLiteral("localhost"));
    // The blanks around the password are part of it. They must be sent unchanged, while those
    // around the e-mail and the device name are trimmed.
    o.temel.hesapEkle(QStringLiteral("ali@ornek.com"), QStringLiteral(" gizli parola "),
                      {{QStringLiteral("acme"), QStringLiteral("Acme Ticaret"), acme},
                       {QStringLiteral("gul"), QStringLiteral("Gül Market"), gul}});

    o.alan(QStringLiteral("esleme-cihaz-adi"))->setText(QStringLiteral("  Kasa 2 "));
    o.gir(QStringLiteral("  ali@ornek.com\t"), QStringLiteral(" gizli parola "));
    ASSERT_EQ(o.durum()->gorunum(), Gorunum::hesapSec);
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Hesap seçin")));
    EXPECT_EQ(o.mesaj(), QString());
    auto* acmeDugmesi = o.bul<EtiketliDugme>(QStringLiteral("hesap-acme"));
    auto* gulDugmesi = o.bul<EtiketliDugme>(QStringLiteral("hesap-gul"));
    // Both buttons are used through their pointers from here on, so the test stops if one is
    // missing.
    ASSERT_TRUE(acmeDugmesi && gulDugmesi);
    EXPECT_EQ(acmeDugmesi->etiket(), "Acme Ticaret (acme)");
    EXPECT_EQ(gulDugmesi->accessibleName(), "Gül Market (gul)");
    EXPECT_EQ(QApplication::focusWidget(), acmeDugmesi);

    // "Vazgeç" e-postaya döner; alanlar yazılanı korur ve yeniden giriş seçimi yeniden sorar.
    tikla(o.dugme(QStringLiteral("esleme-hesap-vazgec")));
    olaylar();
    EXPECT_EQ(o.durum()->gorunum(), Gorunum::eposta);
    EXPECT_EQ(o.alan(QStringLiteral("esleme-parola"))->text(), " gizli parola ");
    tikla(o.dugme(QStringLiteral("esleme-giris-yap")));
    o.bitince();
    ASSERT_EQ(o.durum()->gorunum(), Gorunum::hesapSec);

    tikla(o.bul<EtiketliDugme>(QStringLiteral("hesap-gul")));
    ASSERT_TRUE(o.olunca([&] { return o.tamamSayisi == 1; }));
    o.bitince();
    const auto girisler = o.servis.istekler(kGiris);
    // Three logins: the first one, the repeat after backing out, and the one that follows the
    // choice. Only the last is expected to name the account, so the first is checked for having no
    // "abone" field.
    ASSERT_EQ(girisler.size(), 3);
    EXPECT_EQ(girisler[0].json->at("email"), "ali@ornek.com");
    EXPECT_EQ(girisler[0].json->at("password"), " gizli parola ");
    EXPECT_EQ(girisler[0].json->at("name"), "Kasa 2");
    EXPECT_FALSE(girisler[0].json->contains("abone"));
    EXPECT_EQ(girisler[2].json->at("abone"), "gul");
    // Seçilen abonenin adresi saklandı; şirketler ve görüntü oradan indi.
    EXPECT_EQ(o.kurulum->firmaVeritabani()->meta(QStringLiteral("abone_adresi")), gul);
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);
    EXPECT_TRUE(o.kurulum->okuma()->barkodBul(QStringLiteral("869")));
}

// A request to choose an account with an empty list would lead to a view with nothing to press.
// The screen must stay on the e-mail view and report an unexpected reply instead.
TEST(EslesmeEkrani, BosAboneListesiGecersizYanittir) {
    EslesmeEkraniOrtami o;
    o.servis.birKez(kGiris, Yanit::json({{"code", "choose_account"},
                                         {"message", "Hesap seçin."},
                                         {"accounts", SiraliJson::array()}},
                                        409));
    o.gir(QStringLiteral("ali@ornek.com"), QStringLiteral("p"));
    EXPECT_EQ(o.durum()->gorunum(), Gorunum::eposta);
    EXPECT_EQ(o.mesaj(),
              "Sunucu beklenmeyen bir yanıt verdi. Uygulamayı güncelleyip yeniden "
              "deneyin.");
}

// Sends every known error code through the same screen and compares the text shown. All of them
// arrive with status 422, so the text has to be chosen by the code. The service's own message
// appears only for a code that the screen does not know.
TEST(EslesmeEkrani, HataKodlariIletiyeDoner) {
    const QString gecersiz = QStringLiteral(
        "Sunucu beklenmeyen bir yanıt verdi. Uygulamayı güncelleyip yeniden deneyin.");
    const QString yapilamiyor = QStringLiteral("Bu hesapla eşleme yapılamıyor.");
    const std::pair<const char*, QString> kodlar[] = {
        {"invalid_credentials", QStringLiteral("E-posta ya da parola hatalı.")},
        {"login_locked",
         QStringLiteral("Çok fazla yanlış deneme. Bir süre sonra yeniden deneyin ya da web "
                        "panelinden kodla eşleyin.")},
        {"password_change_required",
         QStringLiteral("Geçici parolanızı önce web panelinde değiştirin; sonra uygulamaya yeni "
                        "parolanızla girin.")},
        {"advisor_not_allowed",
         QStringLiteral("Müşavir bürosu hesaplarıyla uygulamaya e-postayla girilmez; web "
                        "panelini kullanın.")},
        {"pairing_invalid",
         QStringLiteral("Eşleme kodu geçersiz ya da süresi dolmuş. Web panelinden yeni kod alın.")},
        {"pairing_locked",
         QStringLiteral("Çok fazla yanlış kod denendi. Biraz bekleyip yeniden deneyin.")},
        {"device_limit",
         QStringLiteral("Bu abonelikte eklenebilecek cihaz sayısına ulaşıldı. Web panelinden "
                        "kullanmadığınız bir cihazı kaldırın.")},
        {"device_in_use",
         QStringLiteral("Bu hesapta başka bir cihaz eşli. Önce web panelinden eski eşlemeyi "
                        "iptal edin.")},
        {"feature_disabled",
         QStringLiteral(
             "Bu abonelikte kesinti modu kapalı. Web panelinde Ayarlar bölümünden açın.")},
        {"forbidden",
         QStringLiteral("Bu hesapla eşleme yapılamıyor: firmada yönetici ya da muhasebe yetkisi "
                        "gerekir.")},
        {"user_inactive", yapilamiyor},
        {"account_suspended", yapilamiyor},
        {"account_closed", yapilamiyor},
        {"company_required", QStringLiteral("Eşleme için bir firma gerekli.")},
        {"not_found", QStringLiteral("Abone adresi bulunamadı. Adresi denetleyin.")},
        {"rate_limited", QStringLiteral("Çok sık denendi. Biraz bekleyip yeniden deneyin.")},
        {"restoring",
         QStringLiteral("Sunucu şu anda geri yükleniyor. Biraz sonra yeniden deneyin.")},
        {"invalid_response", gecersiz},
        {"bilinmeyen_kod", QStringLiteral("Hizmetin kendi iletisi.")},
    };
    EslesmeEkraniOrtami o;
    o.kodGorunumu();
    for (const auto& [kod, mesaj] : kodlar) {
        SCOPED_TRACE(kod);
        // The scripted reply serves one request, so it is set again in each turn. The same service
        // text goes with every code; seeing it for a known code would mean that the translation
        // was skipped.
        o.servis.birKez(kPairing, Yanit::hata(422, QString::fromLatin1(kod),
                                              QStringLiteral("Hizmetin kendi iletisi.")));
        o.esle(o.servis.adres(), kSekizRakamliKod);
        EXPECT_EQ(o.mesaj(), mesaj);
        EXPECT_TRUE(o.bul<CanliEtiket>(QStringLiteral("esleme-mesaj"))->hata());
        // Alanlar düzeltilip yeniden denensin diye yazılanı korur.
        EXPECT_EQ(o.alan(QStringLiteral("esleme-kod"))->text(), kSekizRakamliKod);
    }
    // Gövdesi bozuk yanıt, ulaşılamayan sunucu.
    o.servis.birKez(kPairing, Yanit::ham(201, "{bozuk"));
    // The scripted status, 201, reports success but the body can't be parsed. This must give the
    // same text as the invalid_response code and must not count as a pairing.
    o.esle(o.servis.adres(), kSekizRakamliKod);
    EXPECT_EQ(o.mesaj(), gecersiz);
    // Set for every request, not just one, so a repeated attempt can't reach the usual successful
    // reply.
    o.servis.herZaman(kPairing, Yanit::baglantiKapat());
    o.esle(o.servis.adres(), kSekizRakamliKod);
    // Only the ending is fixed here; the part before it describes the connection error and is left
    // open.
    EXPECT_TRUE(o.mesaj().endsWith(QStringLiteral(". İnternet bağlantınızı denetleyin.")))
        << o.mesaj().toStdString();
    EXPECT_EQ(o.tamamSayisi, 0);

    // ApiHatasi olmayan hata Türkçe iletisiyle; teknik ayrıntı (SQLite'ın İngilizce iletisi,
    // türü bilinmeyen hata) ekranda değil, raporda.
    EXPECT_EQ(eslemeHatasi(std::make_exception_ptr(DurumHatasi(QStringLiteral("Disk dolu.")))),
              "Eşleme tamamlanamadı: Disk dolu.");
    // One text for every failure whose own message isn't meant for the user. It names a next step
    // and leaves the cause to the report.
    const QString teknik =
        QStringLiteral("Eşleme tamamlanamadı: yeniden deneyin, sürerse programı yeniden başlatın.");
    ::testing::internal::CaptureStderr();
    // A full disk reported by SQLite gets the general text, unlike the DurumHatasi above, whose
    // message is shown as it is.
    EXPECT_EQ(eslemeHatasi(std::make_exception_ptr(
                  SqliteHatasi(SQLITE_FULL, QStringLiteral("database or disk is full")))),
              teknik);
    EXPECT_EQ(eslemeHatasi(std::make_exception_ptr(std::runtime_error("bad_alloc"))), teknik);
    // Ends the capture and returns what both calls wrote, so the two technical messages are looked
    // for in the same text.
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(rapor.find("database or disk is full"), std::string::npos) << rapor;
    EXPECT_NE(rapor.find("bad_alloc"), std::string::npos) << rapor;
}

// Holds one pairing open to look at the busy screen, removes the screen while the request is under
// way, and then does the same with a second screen whose request fails. Success must still be
// reported once the screen is gone; an error must not be.
TEST(EslesmeEkrani, MesgulkenDugmelerKapaliVeEkranGitseDeTamamCalisir) {
    EslesmeEkraniOrtami o(true);
    EXPECT_TRUE(o.bul(QStringLiteral("hesap-ekle-aciklama")));
    // Hizmet eşleme isteğini, test bırakana dek bekletir; sonra olağan yanıtı verir.
    auto birak = std::make_shared<std::atomic<bool>>(false);
    // The handler waits in a loop while the test goes on, so the flag is atomic and shared: the
    // lambda keeps its own reference. The loop ends only when the test sets the flag.
    o.servis.davranis(
        kPairing,
        [birak](const Istek&) -> std::optional<Yanit> {
            while (!*birak) QThread::msleep(2);
            return std::nullopt;
        },
        1);
    o.kodGorunumu();
    o.alan(QStringLiteral("esleme-adres"))->setText(o.servis.adres());
    o.alan(QStringLiteral("esleme-kod"))->setText(kSekizRakamliKod);
    tikla(o.dugme(QStringLiteral("esleme-esle")));
    // Waiting for the request to arrive makes sure that the busy state below is seen with the call
    // really open, not just before it starts.
    ASSERT_TRUE(o.olunca([&] { return o.servis.istekSayisi(kPairing) == 1; }));
    ASSERT_TRUE(o.durum()->mesgul());
    EXPECT_EQ(o.mesaj(), "Eşleniyor.");
    EXPECT_FALSE(o.bul<CanliEtiket>(QStringLiteral("esleme-mesaj"))->hata());
    const auto dugmeler = o.pencere.dugmeler();
    // Without a minimum, the loop below would also pass on an empty list.
    EXPECT_GE(dugmeler.size(), 3);
    for (QAbstractButton* d : dugmeler)
        EXPECT_FALSE(d->isEnabled()) << d->objectName().toStdString();
    // Enter da, görünüm değişimi de, vazgeç de bir şey yapmaz.
    tus(o.alan(QStringLiteral("esleme-cihaz-adi")), Qt::Key_Return);
    // click() does nothing on a disabled button, so the view and the cancel count must stay as
    // they were.
    o.bul<EtiketliDugme>(QStringLiteral("esleme-vazgec"))->click();
    o.bul<EtiketliDugme>(QStringLiteral("esleme-epostaya-gec"))->click();
    olaylar();
    EXPECT_EQ(o.durum()->gorunum(), Gorunum::kod);
    EXPECT_EQ(o.vazgecSayisi, 0);

    // Ekran giderken süren eşleme başarıyla biterse kök yine haber alır.
    kaldirVeSil(o.ekran);
    olaylar();
    *birak = true;
    ASSERT_TRUE(o.olunca([&] { return o.tamamSayisi == 1; }));
    EXPECT_EQ(o.servis.istekSayisi(kPairing), 1);
    EXPECT_EQ(o.kurulum->etkinFirmaId(), 7);

    // Yeniden eşleme başlıkları; giden ekranın hatası düşer.
    auto* yeni = EslesmeEkrani::kurulumla(
        QStringLiteral("esleme-2"), o.kurulum, [&] { ++o.tamamSayisi; }, {}, true);
    // The navigator shows the new screen, so the lookups by name now find its fields.
    o.pencere.gezgin()->it(yeni);
    olaylar();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Yeniden giriş")));
    yeni->durum()->gec(Gorunum::kod);
    olaylar();
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Cihazı yeniden eşle")));
    // The address is already filled in from the earlier pairing; only the code has to be entered.
    EXPECT_EQ(o.alan(QStringLiteral("esleme-adres"))->text(), o.servis.adres());
    // The reply is held back until serbestBirak(), which leaves time to remove the screen first.
    o.servis.birKez(
        kPairing,
        Yanit::hata(422, QStringLiteral("pairing_invalid"), QStringLiteral("x")).bekletilsin());
    o.alan(QStringLiteral("esleme-kod"))->setText(kSekizRakamliKod);
    tikla(o.dugme(QStringLiteral("esleme-esle")));
    // The count includes the first pairing, so this screen's request is the second.
    ASSERT_TRUE(o.olunca([&] { return o.servis.istekSayisi(kPairing) == 2; }));
    // A QPointer turns null when its object is destroyed. It lets the test wait for the end of the
    // screen's state without touching a deleted object.
    QPointer<EslesmeEkraniDurumu> durum = yeni->durum();
    kaldirVeSil(yeni);
    olaylar();
    o.servis.serbestBirak();
    ASSERT_TRUE(o.olunca([&] { return !durum; }));
    // Still the one success from the first screen: the failed second pairing has not called the
    // callback.
    EXPECT_EQ(o.tamamSayisi, 1);
}
