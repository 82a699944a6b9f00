// Giriş seçimi: kartlar (dönülecek hesap yokken ve varken) ve seçilen iki giriş, seçime dönüş
// çubuğuyla. Sakin girişi gerçek giriş istemcisiyle sahte hizmete konuşur; işletme girişinin
// eşleme işleri hizmete gitmez.

#include <QScrollArea>
#include <QVBoxLayout>

#include "ekranlar/giris/eslesme_ekrani.h"
#include "galeri/galeri.h"
#include "galeri/sakin/sakin_galeri_ortami.h"
#include "sakin/giris_secimi.h"
#include "sakin/sakin_giris_ekrani.h"
#include "sakin/sakin_ust_cubugu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Kökün işletme girişi gibi: seçime dönüş çubuğunun altında eşleme ekranı.
QWidget* secimGalerisiIsletmeGirisi(std::function<void()> geri) {
    // The widget is built without a parent, and the bar and the pairing screen join it through the
    // layout, which makes it their Qt parent.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* cubuk = new SakinUstCubugu(QString());
    // The object name given here is the one the giris_secimi scene waits for and later presses to
    // go back, so the two must change together.
    cubuk->geriEkle(QStringLiteral("Giriş seçimine dön"), QStringLiteral("isletme-giris-geri"),
                    geri);
    l->addWidget(cubuk);
    EslesmeEkrani::Ayar a;
    a.eslemeIslemi = [](QString, QString, std::optional<QString>,
                        std::optional<QString>) -> QCoro::Task<> { co_return; };
    a.girisIslemi = [](QString, QString, QString, std::optional<QString>) -> QCoro::Task<> {
        co_return;
    };
    // Stretch 1 hands the pairing screen the height left under the bar, which was added with
    // stretch 0.
    l->addWidget(new EslesmeEkrani(std::move(a)), 1);
    return w;
}

// Seçim ekranının kaydırılan içeriği (sayfanın tamamı da yazılsın); seçim ekranında değilken yok.
QWidget* secimGalerisiIcerigi(SakinGaleriOrtami& o) {
    // A null result is passed on to the capture as the content argument, so the lookup has to
    // tolerate screens without this scroll area.
    auto* k = o.bul<QScrollArea>(QStringLiteral("giris-secimi"));
    return k ? k->widget() : nullptr;
}

void secimGalerisiCek(SakinGaleriOrtami& o, const QString& durum,
                      const std::function<bool()>& kosul) {
    // A wait that fails takes no picture. The content is looked up after the wait, so it belongs
    // to the screen that met the condition.
    if (o.sahne.bekle(kosul, durum)) o.sahne.cek(durum, o.gezgin.get(), secimGalerisiIcerigi(o));
}

GirisSecimi* secimGalerisiEkrani(SakinGaleriOrtami& o, bool vazgecli) {
    // The lambda keeps a reference to the environment and runs when the resident card is chosen,
    // so the environment must outlive the screen.
    auto sakin = [&o](std::function<void()> geri) -> QWidget* {
        return new SakinGirisEkrani(
            std::make_shared<SakinApiGirisi>(o.api),
            [](SakinGirisSonucu) -> QCoro::Task<> { co_return; }, geri);
    };
    // An empty function stands for having no account to return to. With vazgecli true a callable
    // that does nothing is passed instead, and the second block waits for the secim-vazgec button
    // in that case.
    auto* e = new GirisSecimi(secimGalerisiIsletmeGirisi, sakin,
                              vazgecli ? std::function<void()>([] {}) : std::function<void()>());
    o.goster(e);
    return e;
}

}  // namespace

GALERI_SAHNESI(giris_secimi) {
    {
        // Each block has its own environment, so the first variant is torn down before the second
        // is built.
        SakinGaleriOrtami o(sahne);
        secimGalerisiEkrani(o, false);
        secimGalerisiCek(o, QStringLiteral("secim"),
                         [&] { return o.bul(QStringLiteral("secim-sakin")) != nullptr; });
    }
    {
        SakinGaleriOrtami o(sahne);
        auto* e = secimGalerisiEkrani(o, true);
        secimGalerisiCek(o, QStringLiteral("secim-vazgecli"),
                         [&] { return o.bul(QStringLiteral("secim-vazgec")) != nullptr; });
        o.bas(QStringLiteral("secim-isletme"));
        secimGalerisiCek(o, QStringLiteral("isletme"),
                         [&] { return o.bul(QStringLiteral("isletme-giris-geri")) != nullptr; });
        o.bas(QStringLiteral("isletme-giris-geri"));
        // Going back is recognised by the choice in the state being empty again, not by a widget
        // name.
        secimGalerisiCek(o, QStringLiteral("secime-donus"), [&] { return !e->durum()->secim(); });
        o.bas(QStringLiteral("secim-sakin"));
        secimGalerisiCek(o, QStringLiteral("sakin"),
                         [&] { return o.bul(QStringLiteral("sakin-giris-geri")) != nullptr; });
    }
}
