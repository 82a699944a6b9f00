// Formlarda Enter, yalnız klavyeyle: tamamlanmış formun her alanında (boş isteğe bağlı alan,
// kapalı açılır kutu, seçili çip, onay kutusu, boş cari araması) bir kayıt yazar; boş formda ilk
// eksik zorunlu alana gider ve nedenini alanın yanında söyler. Gider, tahsilat ve ödeme, aidat
// tahsilatı, hanenin gelir ve gideri, kasa devri; gerçek kurulum kökü ve yazma hizmetiyle.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "../arayuz/girdi.h"
#include "aidat/aidat_ekran_destegi.h"
#include "cari/cari_destegi.h"
#include "defter/kasa_devri_destegi.h"
#include "ekranlar/cari/cari_secici.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "kesinti/cari_secimi.h"
#include "kisisel/kisisel_ekran_destegi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Sınanan bir form: ortamı, tamamlanması, yazdığı kayıtlar ve alanları.
struct EnterFormu {
    std::shared_ptr<void> ortam;
    QWidget* kok = nullptr;
    std::function<void()> doldur;
    std::function<int()> kayitlar;
    // Eksik form: boş formda alanı görünmeyenler için (aidatta ödeyen seçilir, tutar silinir).
    std::function<void()> eksikHazirla = [] {};
};

// Görünen ve etkin alan: nesne adı ya da konuşulan adı `ad` olan, odak alabilen ilk denetim.
QWidget* enterAlani(QWidget* kok, const QString& ad) {
    for (auto* w : kok->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(kok) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w->objectName() == ad || w->accessibleName() == ad) return w;
    }
    return nullptr;
}

void enterBas(QWidget* alan) {
    alan->setFocus(Qt::TabFocusReason);
    olaylar();
    tus(alan, Qt::Key_Return);
    olaylar();
}

EnterFormu enterGiderFormu() {
    auto o = std::make_shared<CariOrtami>();
    auto* ekran = new GiderEkrani;
    o->sayfa()->layout()->addWidget(ekran);
    olaylar();
    return {o, ekran,
            [ekran] {
                yaz(ekran->tutarAlani()->alan(), QStringLiteral("12"));
                ekran->durum()->kategoriSec(10);
                olaylar();
            },
            [o] { return int(o->yazilanZarflar(QStringLiteral("expense.create")).size()); }};
}

EnterFormu enterTahsilatFormu() {
    auto o = std::make_shared<CariOrtami>();
    auto* ekran = new TahsilatEkrani;
    o->sayfa()->layout()->addWidget(ekran);
    olaylar();
    return {o, ekran,
            [o, ekran] {
                ekran->cariSecici()->durum()->sec(CariSecimi::ozet(o->cari(1)));
                yaz(ekran->tutarAlani()->alan(), QStringLiteral("150"));
                olaylar();
            },
            [o] { return int(o->yazilanZarflar(QStringLiteral("payment.create")).size()); }};
}

EnterFormu enterAidatFormu() {
    auto o = std::make_shared<TahsilatOrtami>(3);
    return {o, o->kok(), [o] { o->bas(QStringLiteral("odeyen-15")); },
            [o] { return int(o->giden()); },
            [o] {
                o->bas(QStringLiteral("odeyen-15"));
                o->tutarYaz(QString());
            }};
}

EnterFormu enterHaneFormu() {
    auto o = std::make_shared<HaneOrtami>();
    return {o, o->kok(),
            [o] {
                o->durum().kategoriSec(27);
                o->tutar(QStringLiteral("500"));
            },
            [o] { return int(o->sirket.satirSayisi(QStringLiteral("giden"))); }};
}

// Devir sayfası kapının ardında açık kalır.
struct EnterDevirOrtami {
    DevirOrtami o{false};
    std::shared_ptr<Akis<bool>> kapi = o.kapi();
};

EnterFormu enterDevirFormu() {
    auto d = std::make_shared<EnterDevirOrtami>();
    DevirOrtami* o = &d->o;
    KasaDevriEkrani* sayfa = o->sayfa();
    EXPECT_NE(sayfa, nullptr);
    return {d, sayfa,
            [o] {
                yaz(o->sayilan(1)->alan(), QStringLiteral("140"));
                yaz(o->sayilan(2)->alan(), QStringLiteral("0"));
                olaylar();
            },
            // Devir hesap başına bir olaydır; iki hesabın devri tek kayıttır.
            [o] { return int(o->devirler().size() / 2); }};
}

struct EnterFormSatiri {
    const char* ad;
    std::function<EnterFormu()> kur;
    // Tamamlanmış formda Enter'a basılan alanlar (nesne adı ya da konuşulan ad).
    std::vector<const char*> alanlar;
    // Boş formda Enter'a basılan alan; gidilen ilk eksik alan ve iletisi.
    const char* bosta;
    const char* ilkEksik;
    const char* ileti;
};

const std::vector<EnterFormSatiri>& enterFormlari() {
    static const std::vector<EnterFormSatiri> l = {
        {"gider",
         enterGiderFormu,
         {"gider-aciklama", "Kategori", "Hesap", "cari-arama"},
         "gider-aciklama",
         "gider-tutar",
         "Tutar girin."},
        {"tahsilat",
         enterTahsilatFormu,
         {"tahsilat-aciklama", "Hesap", "Tahsilat"},
         "tahsilat-aciklama",
         "tahsilat-tutar",
         "Tutar girin."},
        {"aidat tahsilatı",
         enterAidatFormu,
         {"aidat-aciklama", "Hesap", "odeyen-15"},
         "aidat-aciklama",
         "aidat-tutar",
         "Tutar girin."},
        {"hane gideri",
         enterHaneFormu,
         {"gg-aciklama", "Gider kategorisi", "Hesap", "gg-gider"},
         "gg-aciklama",
         "gg-tutar",
         "Tutar girin."},
        {"kasa devri", enterDevirFormu, {"devir-not"}, "devir-not", "devir-sayilan-1", "Tutar girin."},
    };
    return l;
}

// Tutar alanının iç metin alanı nesne adını taşımayabilir: adı taşıyan kutunun içindeki.
QWidget* enterOdakHedefi(QWidget* kok, const QString& ad) {
    QWidget* w = kok->findChild<QWidget*>(ad);
    if (auto* t = qobject_cast<TutarAlani*>(w)) return t->alan();
    return w;
}

// Denetimin yanındaki doğrulama iletisi (görünmüyorsa boş).
QString enterAlanIletisi(QWidget* kok, const QWidget* alan) {
    for (auto* e : kok->findChildren<AlanIletisi*>()) {
        if (e->alan() == alan && e->isVisibleTo(kok)) return e->text();
    }
    return {};
}

}  // namespace

TEST(FormEnteri, TamamFormunHerAlanindaBirKayit) {
    for (const EnterFormSatiri& f : enterFormlari()) {
        for (const char* ad : f.alanlar) {
            SCOPED_TRACE(std::string(f.ad) + ", " + ad);
            EnterFormu form = f.kur();
            ASSERT_NE(form.kok, nullptr);
            form.doldur();
            QWidget* alan = enterAlani(form.kok, QString::fromUtf8(ad));
            ASSERT_NE(alan, nullptr);
            ASSERT_EQ(form.kayitlar(), 0);
            enterBas(alan);
            EXPECT_EQ(form.kayitlar(), 1);
        }
    }
}

TEST(FormEnteri, EksikFormdaIlkEksikAlanaGiderNedeniniSoyler) {
    for (const EnterFormSatiri& f : enterFormlari()) {
        SCOPED_TRACE(f.ad);
        EnterFormu form = f.kur();
        ASSERT_NE(form.kok, nullptr);
        form.eksikHazirla();
        QWidget* alan = enterAlani(form.kok, QString::fromUtf8(f.bosta));
        ASSERT_NE(alan, nullptr);
        enterBas(alan);
        EXPECT_EQ(form.kayitlar(), 0);
        QWidget* hedef = enterOdakHedefi(form.kok, QString::fromUtf8(f.ilkEksik));
        ASSERT_NE(hedef, nullptr);
        EXPECT_EQ(enterAlanIletisi(form.kok, hedef), QString::fromUtf8(f.ileti));
        QWidget* odak = form.kok->window()->focusWidget();
        EXPECT_TRUE(odak == hedef || hedef->isAncestorOf(odak))
            << (odak ? odak->objectName().toStdString() : "odak yok");
    }
}
