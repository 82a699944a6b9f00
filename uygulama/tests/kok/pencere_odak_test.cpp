// Programın penceresinde (PencereOrtami, yüzde 200'de 1024x600) klavyeyle kayıt: kayıttan sonra
// odak formun ilk boş alanında, yazım sürerken ekranda; hiçbir zaman kabuğun başlığında (firma
// seçicisi: ardından yazılan tutar ya da barkod kayboluyor, ikinci Enter seçiciye gidiyordu).
// Aidat tahsilatında bölüm ve ödeyen seçimi odağı formun sonraki alanına taşır. Cari aramasının
// sonuçları kaydırma alanında arama alanıyla birlikte görünür (yazı büyükken alanın altında,
// görünen yerin dışında kalıyordu).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <functional>
#include <vector>

#include "../arayuz/girdi.h"
#include "../ekranlar/satis/kabukta_satis_destegi.h"
#include "arayuz/tema.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/kisisel/gelir_gider_ekrani.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "havuz_engeli.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ornek_goruntuler.h"
#include "pencere_destegi.h"
#include "veri/veritabani.h"
#include "veri/yazma_kuyrugu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

PencereOrtami::Ayar odakPenceresi(const char* paket, SiraliJson veri, int yazi = 200) {
    PencereOrtami::Ayar a;
    a.pencere = {1024, 600};
    a.yaziOlcegi = yazi;
    a.paket = QString::fromLatin1(paket);
    a.veri = std::move(veri);
    a.asistan = true;
    return a;
}

// Pencerenin odağı (pencere etkin değilken de, etkinleşince odak alacak denetim).
QWidget* odaktakiDenetim(const PencereOrtami& o) {
    return o.pencere()->focusWidget();
}

// Odaktaki denetimin adı ve iki atası: iletilerde nereye gittiği okunur.
QString odakYolu(const PencereOrtami& o) {
    QStringList l;
    QWidget* w = odaktakiDenetim(o);
    for (int i = 0; w && i < 3; w = w->parentWidget(), ++i)
        l << QString::fromLatin1(w->metaObject()->className()) + u'(' + w->objectName() + u')';
    return w || !l.isEmpty() ? l.join(QStringLiteral(" < ")) : QStringLiteral("yok");
}

bool odakKapta(const QWidget* kap, const QWidget* w) {
    return w && (w == kap || kap->isAncestorOf(w));
}

// Adlı denetim; metin alanı değilse içindeki metin alanı (tutar alanı gibi).
QWidget* odakAlani(QWidget* kok, const char* ad) {
    auto* w = kok->findChild<QWidget*>(QString::fromLatin1(ad));
    if (!w || qobject_cast<QLineEdit*>(w)) return w;
    auto* e = w->findChild<QLineEdit*>();
    return e ? e : w;
}

// Pencere etkin (aynı sınamada ikinci pencere kendiliğinden etkinleşmez). Hizmet her eşitlemede
// şirketin bütün görüntüsünü verir (gerçek hizmet gibi): kayıttan sonraki yenileme de izinleri ve
// yazı ölçeğini taşır. Sahte hizmetin son sayfadan sonraki boş sayfası onları siler, kabuk
// hedeflerini baştan kurar (özete döner) ve yazı yüzde 100'e iner.
void pencereyiHazirla(PencereOrtami& o) {
    o.pencere()->activateWindow();
    QApplication::setActiveWindow(o.pencere());
    SiraliJson veri = o.ayar.veri;
    veri["company"] = {{"id", PencereOrtami::kSirket},
                       {"name", o.ayar.ad.toStdString()},
                       {"edition", o.ayar.paket.toStdString()}};
    if (o.ayar.yaziOlcegi > 0) veri["accessibility"] = {{"font_scale", o.ayar.yaziOlcegi}};
    // İlk indirme tek sayfalıktı, imleç ikinci sayfada: yenilemeler hep o sayfayı alır.
    o.esitleme.setSayfalar(
        {SiraliJson{{"data", veri}},
         SiraliJson{{"data", veri}, {"next_cursor", "i+1="}, {"complete", true}}});
}

void odakBekle(PencereOrtami& o) {
    olaylar();
    o.olaylar();
}

SiraliJson odakSitesi() {
    ApartmanGoruntusuAyari g;
    g.aidatIzinleri = SiraliJson::array({"aidat.tahsilat", "aidat.rapor", "aidat.gider"});
    return apartmanGoruntusu(g)["data"];
}

struct OdakFormu {
    const char* ad;
    const char* paket;
    const char* hedef;
    // Formu kaydetmeye hazır doldurur.
    std::function<void(QWidget* ekran)> doldur;
    const char* enterAlani;
    const char* dugme;    // KaydetDugmesi
    const char* basari;   // onay satırı
    const char* ilkAlan;  // kayıttan sonra odak
};

}  // namespace

// Her form iki yoldan kaydedilir: tutar alanında Enter ve odaktaki kaydet düğmesinde Boşluk.
// Düğmeyle kayıtta yazım kuyruğu engellidir: yazım sürerken (düğme etkisizken) odak ekranda
// kalır. Sonra odak formun ilk boş alanında: giderde ve gelir/giderde tutar, tahsilatta (cari
// temizlenir) cari araması.
TEST(PencereOdagi, KayittanSonraOdakFormunIlkBosAlaninda) {
    const OdakFormu formlar[] = {
        {"gider", "ticari", "gider",
         [](QWidget* e) {
             auto* g = e->findChild<GiderEkrani*>();
             if (!g) g = qobject_cast<GiderEkrani*>(e);
             g->durum()->kategoriSec(10);
             g->tutarAlani()->setMetin(QStringLiteral("850"));
         },
         "gider-tutar", "gider-kaydet", "gider-basari", "gider-tutar"},
        {"tahsilat", "ticari", "tahsilat",
         [](QWidget* e) {
             auto* t = e->findChild<TahsilatEkrani*>();
             if (!t) t = qobject_cast<TahsilatEkrani*>(e);
             t->durum()->cariSec(CariSecimi{1, std::nullopt, QStringLiteral("Ahmet Usta"), {}});
             t->tutarAlani()->setMetin(QStringLiteral("150"));
         },
         "tahsilat-tutar", "tahsilat-kaydet", "tahsilat-basari", "cari-arama"},
        {"gelir ve gider", "kisisel", "gelir_gider",
         [](QWidget* e) {
             auto* g = e->findChild<GelirGiderEkrani*>();
             if (!g) g = qobject_cast<GelirGiderEkrani*>(e);
             g->durum()->kategoriSec(23);
             g->durum()->setTutar(QStringLiteral("50"));
         },
         "gg-tutar", "gg-kaydet", "gg-basari", "gg-tutar"},
    };
    for (const OdakFormu& f : formlar) {
        const bool kisisel = QString::fromLatin1(f.paket) == QLatin1String("kisisel");
        PencereOrtami o(odakPenceresi(
            f.paket, kisisel ? kisiselGoruntusu()["data"] : PencereOrtami::dukkanVerisi()));
        ASSERT_NE(o.kabuk(), nullptr);
        pencereyiHazirla(o);
        o.git(QString::fromLatin1(f.hedef));
        QWidget* ekran = o.kabuk()->hedefEkrani(QString::fromLatin1(f.hedef));
        ASSERT_NE(ekran, nullptr);
        for (const bool dugmeyle : {false, true}) {
            SCOPED_TRACE(std::string(f.ad) + (dugmeyle ? ": düğmede Boşluk" : ": Enter"));
            f.doldur(ekran);
            odakBekle(o);
            auto* basari = ekran->findChild<QLabel*>(QString::fromLatin1(f.basari));
            ASSERT_NE(basari, nullptr);
            if (dugmeyle) {
                auto* d = ekran->findChild<KaydetDugmesi*>(QString::fromLatin1(f.dugme));
                ASSERT_NE(d, nullptr);
                d->dugme()->setFocus(Qt::TabFocusReason);
                HavuzEngeli engel(yazmaKuyrugu());
                odagaTus(ekran, Qt::Key_Space);
                // Yazım engelin arkasında; ekran yenilendi (düğme etkisiz).
                o.olaylar();
                EXPECT_TRUE(basari->text().isEmpty());
                EXPECT_TRUE(odakKapta(ekran, odaktakiDenetim(o))) << odakYolu(o).toStdString();
                engel.birak();
            } else {
                odakAlani(ekran, f.enterAlani)->setFocus(Qt::TabFocusReason);
                odagaTus(ekran, Qt::Key_Return);
            }
            odakBekle(o);
            EXPECT_FALSE(basari->text().isEmpty()) << "kaydedilmedi";
            EXPECT_EQ(odaktakiDenetim(o), odakAlani(ekran, f.ilkAlan)) << odakYolu(o).toStdString();
        }
    }
}

// Alana ait olmayan ret (yazım başarısız): odak, yazım sürerken etkisizleşen kaydet düğmesine
// döner; ret çubukta, form girileni tutar.
TEST(PencereOdagi, ReddedilenKayittaOdakDugmede) {
    PencereOrtami o(odakPenceresi("ticari", PencereOrtami::dukkanVerisi()));
    ASSERT_NE(o.kabuk(), nullptr);
    pencereyiHazirla(o);
    o.git(QStringLiteral("tahsilat"));
    QWidget* ekran = o.kabuk()->hedefEkrani(QStringLiteral("tahsilat"));
    auto* t = ekran->findChild<TahsilatEkrani*>();
    if (!t) t = qobject_cast<TahsilatEkrani*>(ekran);
    ASSERT_NE(t, nullptr);
    o.d().kurulum->firmaVeritabani()->db().calistir(
        QStringLiteral("CREATE TEMP TRIGGER odak_engeli BEFORE INSERT ON giden "
                       "BEGIN SELECT RAISE(ABORT, 'engel'); END"));
    t->durum()->cariSec(CariSecimi{1, std::nullopt, QStringLiteral("Ahmet Usta"), {}});
    t->tutarAlani()->setMetin(QStringLiteral("150"));
    odakBekle(o);
    QWidget* dugme = t->kaydetDugmesi()->dugme();
    dugme->setFocus(Qt::TabFocusReason);
    odagaTus(ekran, Qt::Key_Space);
    odakBekle(o);
    auto* red = ekran->findChild<QLabel*>(QStringLiteral("tahsilat-red"));
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->text().isEmpty());
    EXPECT_EQ(t->tutarAlani()->metin(), QStringLiteral("150"));
    EXPECT_EQ(odaktakiDenetim(o), dugme) << odakYolu(o).toStdString();
}

// Hızlı cari formunda "Cariyi kaydet" yazım sürerken etkisiz: odak sayfada kalır; kaydedilince
// sayfa kapanır, cari seçilir ve odak tahsilatın sonraki boş alanına (tutar) geçer.
TEST(PencereOdagi, HizliCariKaydedilinceOdakTahsilatta) {
    PencereOrtami o(odakPenceresi("ticari", PencereOrtami::dukkanVerisi()));
    ASSERT_NE(o.kabuk(), nullptr);
    pencereyiHazirla(o);
    o.git(QStringLiteral("tahsilat"));
    QWidget* ekran = o.kabuk()->hedefEkrani(QStringLiteral("tahsilat"));
    ekran->findChild<QWidget*>(QStringLiteral("cari-yeni"))->setFocus(Qt::TabFocusReason);
    odagaTus(ekran, Qt::Key_Space);
    odakBekle(o);
    QWidget* sayfa = o.pencere()->findChild<QWidget*>(QStringLiteral("hizli-cari"));
    ASSERT_NE(sayfa, nullptr);
    ASSERT_TRUE(odakKapta(sayfa, odaktakiDenetim(o))) << odakYolu(o).toStdString();
    odagaYaz(ekran, QStringLiteral("Yeni Cari"));
    auto* d = sayfa->findChild<KaydetDugmesi*>(QStringLiteral("cari-kaydet"));
    ASSERT_NE(d, nullptr);
    d->dugme()->setFocus(Qt::TabFocusReason);
    {
        HavuzEngeli engel(yazmaKuyrugu());
        odagaTus(ekran, Qt::Key_Space);
        o.olaylar();
        EXPECT_TRUE(odakKapta(sayfa, odaktakiDenetim(o))) << odakYolu(o).toStdString();
        engel.birak();
    }
    odakBekle(o);
    EXPECT_EQ(o.pencere()->findChild<QWidget*>(QStringLiteral("hizli-cari")), nullptr);
    EXPECT_EQ(odaktakiDenetim(o), odakAlani(ekran, "tahsilat-tutar")) << odakYolu(o).toStdString();
}

// Sitede klavyeyle seçimler odağı formun sonraki denetimine taşır; hiçbir adımda ekranın dışına
// (kabuğun başlığına) çıkmaz. Aidat tahsilatı: bölüm satırında Boşluk → ödeyen çipi; çipte
// Boşluk → (ödeyenin açığıyla dolan) tutar; Enter → makbuz, "Yeni tahsilat"; orada Boşluk → bölüm
// araması. Bölümler: kartta Boşluk → ayrıntıda "Tahsilat al"; orada Boşluk → tahsilatın ödeyen
// çipi.
TEST(PencereOdagi, SiteSecimleriOdagiIlerletir) {
    struct Adim {
        const char* ad;
        int tus;
        const char* odak;
    };
    const struct {
        const char* hedef;
        const char* ilk;
        std::vector<Adim> adimlar;
    } akislar[] = {
        {"tahsilat",
         "tahsilat-bolum-1",
         {{"bölüm seçildi", Qt::Key_Space, "odeyen-11"},
          {"ödeyen seçildi", Qt::Key_Space, "aidat-tutar"},
          {"kaydedildi", Qt::Key_Return, "yeni-tahsilat"},
          {"yeni tahsilat", Qt::Key_Space, "bolum-arama"}}},
        {"bolumler",
         "bolum-karti-1",
         {{"bölüm seçildi", Qt::Key_Space, "tahsilat-al"},
          {"tahsilat al", Qt::Key_Space, "odeyen-11"}}},
    };
    for (const auto& a : akislar) {
        SCOPED_TRACE(a.hedef);
        PencereOrtami o(odakPenceresi("apartman", odakSitesi()));
        ASSERT_NE(o.kabuk(), nullptr);
        pencereyiHazirla(o);
        const QString hedef = QString::fromLatin1(a.hedef);
        o.git(hedef);
        QWidget* ekran = o.kabuk()->hedefEkrani(hedef);
        ASSERT_NE(ekran, nullptr);
        auto* ilk = ekran->findChild<QWidget*>(QString::fromLatin1(a.ilk));
        ASSERT_NE(ilk, nullptr);
        QApplication::setActiveWindow(o.pencere());
        ilk->setFocus(Qt::TabFocusReason);
        for (const Adim& adim : a.adimlar) {
            SCOPED_TRACE(adim.ad);
            odagaTus(ekran, adim.tus);
            odakBekle(o);
            ASSERT_EQ(o.kabuk()->hedefEkrani(hedef), ekran);
            EXPECT_EQ(odaktakiDenetim(o), odakAlani(ekran, adim.odak)) << odakYolu(o).toStdString();
        }
    }
}

// Cari aramasında yazınca sonuçların ilk ikisi arama alanıyla birlikte kaydırma alanının görünen
// yerinde, her yazı ölçeğinde (yüzde 200'de alanın altında kalıyordu).
TEST(PencereOdagi, CariAramasininSonuclariGorunur) {
    for (const int yazi : {100, 150, 200}) {
        SCOPED_TRACE(yazi);
        PencereOrtami o(odakPenceresi("ticari", PencereOrtami::dukkanVerisi(), yazi));
        ASSERT_NE(o.kabuk(), nullptr);
        pencereyiHazirla(o);
        o.git(QStringLiteral("tahsilat"));
        QWidget* ekran = o.kabuk()->hedefEkrani(QStringLiteral("tahsilat"));
        ASSERT_NE(ekran, nullptr);
        ASSERT_DOUBLE_EQ(Tema::of(ekran).yaziOlcegi, yazi / 100.0);
        auto* arama = ekran->findChild<QLineEdit*>(QStringLiteral("cari-arama"));
        ASSERT_NE(arama, nullptr);
        arama->setFocus(Qt::TabFocusReason);
        odagaYaz(ekran, QStringLiteral("a"));
        odakBekle(o);
        QScrollArea* alan = nullptr;
        for (QWidget* w = arama->parentWidget(); w && !alan; w = w->parentWidget())
            alan = qobject_cast<QScrollArea*>(w);
        ASSERT_NE(alan, nullptr);
        const QRect gorunen = alan->viewport()->rect();
        for (const char* ad : {"cari-arama", "cari-satiri-1", "cari-satiri-2"}) {
            auto* w = ekran->findChild<QWidget*>(QString::fromLatin1(ad));
            ASSERT_NE(w, nullptr) << ad;
            const QRect r(w->mapTo(alan->viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(w->isVisible() && gorunen.contains(r))
                << ad << " görünen " << gorunen.height() << ", yer " << r.top() << ".."
                << r.bottom();
        }
        EXPECT_EQ(odaktakiDenetim(o), arama);
    }
}

// Satış bitince "Yeni satış"ta Enter: odak ürün aramasında (sonraki barkod oraya).
TEST(PencereOdagi, YeniSatistaOdakAramada) {
    KabuktaSatisOrtami s({1024, 600}, std::nullopt, 200);
    ASSERT_NE(s.ekran, nullptr);
    s.tara(KabuktaSatisOrtami::barkod(0));
    auto* gec = s.ekran->findChild<QAbstractButton*>(QStringLiteral("odemeye-gec"));
    ASSERT_NE(gec, nullptr);
    gec->setFocus(Qt::TabFocusReason);
    odagaTus(s.ekran, Qt::Key_Space);
    odakBekle(s.o);
    odagaTus(s.ekran, Qt::Key_F9);
    odakBekle(s.o);
    auto* yeni = s.o.pencere()->findChild<QAbstractButton*>(QStringLiteral("yeni-satis"));
    ASSERT_NE(yeni, nullptr);
    EXPECT_EQ(odaktakiDenetim(s.o), yeni) << odakYolu(s.o).toStdString();
    odagaTus(s.ekran, Qt::Key_Return);
    odakBekle(s.o);
    EXPECT_EQ(odaktakiDenetim(s.o), s.arama()) << odakYolu(s.o).toStdString();
}
