// Hanenin ekranları, her hâliyle: gelir ve gider formu (gider, bütçe satırı ve fiş; gelir ve
// hata satırı; kaydedilmiş gider ve eşik duyurusu) ve bu ayın bütçesi (kartlar, tablo, eski ay,
// limitsiz). Sahte hizmetin hane görüntüsüyle inmiş gerçek şirket veritabanı üzerinde.

#include <QScrollArea>

#include "../../tests/arayuz/girdi.h"
#include "../../tests/ekranlar/sirket_ortami_destegi.h"
#include "../../tests/ses/duyuru_kaydi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/kisisel/butce_ekrani.h"
#include "ekranlar/kisisel/gelir_gider_ekrani.h"
#include "galeri/galeri.h"
#include "gorev_bekle.h"
#include "ornek_goruntuler.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

struct HaneGaleriOrtami {
    galeri::Sahne& sahne;
    DuyuruKaydi duyurular;
    SirketOrtami sirket{8, QStringLiteral("kisisel"), {kisiselGoruntusu()}};

    explicit HaneGaleriOrtami(galeri::Sahne& s) : sahne(s) {
        KurulumKapsami::koy(sahne.gezgin(), {sirket.kurulum(), {}, nullptr, nullptr});
    }
    QWidget* sayfa(const QString& ad) {
        auto* a = bul<QScrollArea>(sahne.gezgin(), ad);
        return a ? a->widget() : nullptr;
    }
};

// Fişin fotoğrafı: 176 KB'lık bir jpg.
class HaneGaleriEkSecici : public EkSecici {
  public:
    QCoro::Task<std::optional<EkDosyasi>> dosyaSec() override {
        co_return EkDosyasi{QByteArray(180000, 'x'), QStringLiteral("jpg")};
    }
};

}  // namespace

GALERI_SAHNESI(hane_gelir_gider) {
    HaneGaleriOrtami o(sahne);
    auto* ekran = new GelirGiderEkrani(nullptr, o.sirket.saat());
    ekran->setSecici(std::make_shared<HaneGaleriEkSecici>());
    sahne.goster(ekran);
    const QString sayfa = QStringLiteral("ekran-gelir-gider");
    ekran->durum()->kategoriSec(23);
    ekran->durum()->setTutar(QStringLiteral("1.250,50"));
    gorevBekle(ekran->ekSec());
    sahne.olaylar();
    sahne.cek(QStringLiteral("gider"), o.sayfa(sayfa));

    ekran->durum()->setTutar(QStringLiteral("150"));
    gorevBekle(ekran->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("kaydedildi"), o.sayfa(sayfa));

    // Gelir: kategorisiz kaydetmek; ileti kategorinin altında.
    ekran->durum()->turSec(true);
    ekran->durum()->setTutar(QStringLiteral("2.400"));
    gorevBekle(ekran->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("kategori-iletisi"), o.sayfa(sayfa));
    // Gelir kategorisi olmayan numara (taslaktan, silinmiş): formun kendi denetimi, aynı sözle
    // alanın yanında.
    ekran->durum()->kategoriSec(23);
    gorevBekle(ekran->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("gecersiz-kategori"), o.sayfa(sayfa));
    // Yazma hizmetinin bir alana ait olmayan reddi "Geliri kaydet"in yanında.
    ekran->durum()->hata(QStringLiteral("Bu işlem bu pakette kesintide yapılamaz."));
    sahne.olaylar();
    sahne.cek(QStringLiteral("gelir"), o.sayfa(sayfa));
}

GALERI_SAHNESI(hane_butce) {
    HaneGaleriOrtami o(sahne);
    auto* ekran = new ButceEkrani(nullptr, o.sirket.saat());
    sahne.goster(ekran);
    const QString sayfa = QStringLiteral("ekran-butce");
    sahne.cek(QStringLiteral("kartlar"), o.sayfa(sayfa));
    if (QWidget* d = bul(sahne.gezgin(), QStringLiteral("gorunum-butce"))) {
        tikla(d);
        sahne.olaylar();
    }
    sahne.cek(QStringLiteral("tablo"), o.sayfa(sayfa));

    o.sirket.metaYaz(QStringLiteral("butce_ayi"), QStringLiteral("2024-04"));
    ekran->yenile();
    sahne.olaylar();
    sahne.cek(QStringLiteral("eski-ay-tablo"), o.sayfa(sayfa));

    o.sirket.sql(QStringLiteral("DELETE FROM butce_limit"));
    ekran->yenile();
    sahne.olaylar();
    sahne.cek(QStringLiteral("limitsiz"));
}
