// Onay şeridinin galerisi: bir gider formunun üstünde olağan, 10.000 TL üstü uyarılı, seçim
// bekleyen ve sesi çıkmayan hâlleri. Özet, sanal zamanda konuşan kayıtlı bir sesle okunur.
// Seçim bekleyen taslak gerçek ekranlarda da: şerit alanı adıyla anar, alan işaretli (gider:
// kategori, iki aday hesap; tahsilat: aday cariler; satış: carisiz veresiye).

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "../../tests/ekranlar/cari/cari_destegi.h"
#include "../../tests/ekranlar/satis/satis_destegi.h"
#include "../../tests/ses/duyuru_kaydi.h"
#include "../../tests/ses/kayitli_seslendirici.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/taslak_yardimcisi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "galeri/galeri.h"
#include "ses/asistan_kanali.h"
#include "ses/ses_taslagi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

// One row of the table in the onay_seridi scene. The name serves as the shot's state name and
// appears in the error text. The amount is kept as a plain decimal string with a dot, because it
// is needed both as a Dec for the strip and as text for the amount field.
struct OnaySeridiGaleriHali {
    const char* ad;
    const char* tutar;
    bool secim;
    bool sesYok;
};

// Turns a table row into strip settings. Title, names and callbacks are the same for all rows;
// only the amount, the voice limit and the field awaiting a choice depend on h.
OnaySeridiAyari galeriSeritAyari(const OnaySeridiGaleriHali& h) {
    OnaySeridiAyari a;
    a.ozet.baslik = QStringLiteral("Kira gideri");
    a.ozet.onAd = QStringLiteral("Şükrü Çağlayan İğdır Gıda Ltd. Şti.");
    a.ozet.sonAd = QStringLiteral("Merkez kasa");
    a.ozet.tutar = Dec(h.tutar);
    // Derived from the same string as the amount, so the two cannot drift apart: "12000.00" is
    // over the 10.000 TL limit and closes voice approval, "1250.50" is under it.
    a.sesliOnayKapali = sesliOnayUstunde(QString::fromLatin1(h.tutar));
    // Seçim bekleyen alan adıyla anılır.
    if (h.secim) a.secimAlanlari = {QStringLiteral("Kategori")};
    // The coroutine lambda has no captures, so nothing it uses can disappear if the lambda object
    // is destroyed while the task is still alive. It reports success without writing a record.
    a.onayla = []() -> QCoro::Task<bool> { co_return true; };
    a.vazgec = [] {};
    // A new link is made on each call, so a strip does not share one with the strip it replaces.
    a.baglanti = std::make_shared<OnayBaglantisi>();
    return a;
}

// Only the id and the name are set; the other fields of HesapOzeti keep their defaults.
HesapOzeti secimGaleriHesabi(std::int64_t id, const QString& ad) {
    HesapOzeti h;
    h.id = id;
    h.ad = ad;
    return h;
}

// Ekran kök gezginin ilk sayfasında, sahnenin teması ve penceresiyle; taslak gelir, özet okunur.
template <class Ekran, class Ayar>
Ekran* secimGaleriEkrani(galeri::Sahne& sahne, CariOrtami& o) {
    // Works for a pair where Ayar has taslak.seslendirici and Ekran is built from a null pointer
    // and an Ayar. The layout gives the screen to the page, so the returned pointer is borrowed
    // and must not be deleted.
    Ayar a;
    a.taslak.seslendirici = [s = o.ses()](const QWidget*) { return s; };
    auto* e = new Ekran(nullptr, a);
    o.sayfa()->layout()->setContentsMargins(0, 0, 0, 0);
    o.sayfa()->layout()->addWidget(e);
    temaUygula(o.gezgin(), sahne.tema());
    o.gezgin()->resize(sahne.pencere());
    sahne.olaylar();
    return e;
}

// The first event turn lets the draft just sent reach the screen, the clock then moves through the
// reading, and the second turn handles what that movement posted. Call it after kanal().gonder().
void secimGaleriCek(galeri::Sahne& sahne, CariOrtami& o, const QString& durum) {
    sahne.olaylar();
    o.zamanIlerlet(5);
    sahne.olaylar();
    sahne.cek(durum, o.gezgin(), nullptr);
}

}  // namespace

GALERI_SAHNESI(taslak_secimi) {
    {
        // Each block has its own environment, destroyed at the closing brace, so a draft or an
        // open screen does not carry over into the next picture.
        CariOrtami o;
        secimGaleriEkrani<GiderEkrani, GiderEkraniAyari>(sahne, o);
        auto t = std::make_shared<GiderTaslagi>();
        t->duyulanMetin = QStringLiteral("kırtasiye gideri üç yüz elli lira");
        // The draft has an amount but no kategoriId, so the category is what remains to be chosen.
        t->tutar = QStringLiteral("350.00");
        o.kanal().gonder(t);
        secimGaleriCek(sahne, o, QStringLiteral("gider-kategori"));
    }
    {
        CariOrtami o;
        secimGaleriEkrani<GiderEkrani, GiderEkraniAyari>(sahne, o);
        auto t = std::make_shared<GiderTaslagi>();
        t->duyulanMetin = QStringLiteral("kira gideri on iki bin lira bankadan");
        // Here the category is given and two accounts are offered, which leaves the account as the
        // open choice.
        t->kategoriId = 10;
        t->tutar = QStringLiteral("12000.00");
        t->hesapAdaylari = {secimGaleriHesabi(1, QStringLiteral("Ziraat Bankası")),
                            secimGaleriHesabi(3, QStringLiteral("Kart POS"))};
        t->cari = CariSecimi::ozet(o.cari(1));
        o.kanal().gonder(t);
        secimGaleriCek(sahne, o, QStringLiteral("gider-hesap"));
    }
    {
        CariOrtami o;
        secimGaleriEkrani<TahsilatEkrani, TahsilatEkraniAyari>(sahne, o);
        auto t = std::make_shared<TahsilatTaslagi>();
        t->duyulanMetin = QStringLiteral("ahmetten iki yüz elli lira tahsilat");
        // Two candidates and no chosen cari: the user has to pick one before approving.
        t->cariAdaylari = {o.cari(1), o.cari(2)};
        t->tutar = QStringLiteral("250.00");
        // Set directly on the draft, not worked out from the amount as galeriSeritAyari does.
        t->sesliOnayKapali = true;
        o.kanal().gonder(t);
        secimGaleriCek(sahne, o, QStringLiteral("tahsilat-cari"));
    }
    {
        // This environment takes the window size and theme when it is built, so the steps in
        // secimGaleriEkrani are not needed.
        SatisOrtami::Ayar a;
        a.pencere = sahne.pencere();
        a.tema = sahne.tema();
        SatisOrtami o(a);
        auto t = std::make_shared<SatisTaslagi>();
        t->duyulanMetin = QStringLiteral("iki çay veresiye");
        t->satirlar = {{std::nullopt, QStringLiteral("2"), o.urun(1)}};
        // A credit sale with no cari set on the draft; that gap is the state being pictured.
        t->odeme = OdemeBicimi::veresiye;
        o.kanal()->gonder(t);
        sahne.olaylar();
        o.zaman()->ilerlet(std::chrono::seconds(5));
        sahne.olaylar();
        // The error is recorded but the shot is still taken, so the picture shows what was on
        // screen instead of the payment page.
        if (!o.odeme()) sahne.hata(QStringLiteral("ödeme sayfası açılmadı"));
        sahne.cek(QStringLiteral("odeme-cari"), o.gezgin(), nullptr);
    }
}

// The page and form are built once and stay for all four states; only the strip is replaced in the
// loop. Summaries are read on the virtual clock, so the waits cost no real time.
GALERI_SAHNESI(onay_seridi) {
    auto zaman = SanalZaman::yeni();
    DuyuruKaydi kayit(zaman->zamanlayici(), zaman->saat());

    auto* kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto* sayfa = new QWidget;
    sayfa->setProperty("sayfa", true);
    auto* form = new QWidget;
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(0, 16, 0, 16);
    l->setSpacing(12);
    auto* baslik = new QLabel(QStringLiteral("Gider"));
    baslikYap(baslik, 1);
    l->addWidget(baslik);
    auto* tutar = new TutarAlani({QStringLiteral("Tutar"), false, 2, {}, false, {}});
    l->addWidget(tutar);
    auto* aciklama = new QLineEdit(QStringLiteral("Kasım kirası"));
    aciklama->setAccessibleName(QStringLiteral("Açıklama"));
    l->addWidget(aciklama);
    l->addStretch(1);
    auto* sl = new QVBoxLayout(sayfa);
    sl->setContentsMargins(16, 0, 16, 0);
    sl->addWidget(new FormGovdesi(form));
    kaydirma->setWidget(sayfa);
    sahne.goster(kaydirma);

    const OnaySeridiGaleriHali haller[] = {
        {"olagan", "1250.50", false, false},
        {"uyari", "12000.00", false, false},
        {"secim", "350.00", true, false},
        {"ses-yok", "1250.50", false, true},
    };
    OnaySeridi* serit = nullptr;
    for (const auto& h : haller) {
        // A fresh voice for each state, so a voice that is not ready in one state cannot affect
        // another. The lambda below holds a share of it, which keeps it alive while the strip
        // keeps the lambda.
        auto ses = std::make_shared<KayitliSeslendirici>(zaman);
        ses->hazirMi = !h.sesYok;
        // The old strip goes before the new one is built. On the first pass the pointer is null,
        // and deleting null does nothing. Qt takes a deleted widget out of its layout, so index 1
        // is again the place between the title and the amount field.
        delete serit;
        serit = new OnaySeridi(galeriSeritAyari(h), nullptr, [ses](const QWidget*) { return ses; });
        l->insertWidget(1, serit);
        // Taslağın tutarı elle yazılanla aynı biçimde ("12.000,00").
        tutar->setMetin(taslakTutarMetni(QString::fromLatin1(h.tutar)));
        sahne.olaylar();
        zaman->ilerlet(3s);  // özet okunur
        sahne.olaylar();
        // Checked in all four states: the summary must count as read even when the voice is not
        // ready.
        if (!serit->durum()->okundu()) sahne.hata(QStringLiteral("özet okunmadı: ") + h.ad);
        sahne.cek(QString::fromLatin1(h.ad), sayfa);
    }
    // The last strip is deleted while the clock and the voice still exist, and the clock is
    // finished after that.
    delete serit;
    zaman->hepsiniBitir();
}
