// Site yönetiminin aidat ekranları, her hâliyle: bölümler ve borç durumu (kartlar ve tablo),
// bölüm ayrıntısı (satırlar ve tablo), gömülü tahsilat; aidat tahsilatı (arama, açığı aşan
// tutarla form, tutar iletisi, makbuz sonucu, yazıcı hatası); aidat verisi henüz inmemiş site.
// Sahte hizmetin site görüntüsüyle inmiş gerçek şirket veritabanı üzerinde.

#include <QScrollArea>

#include "../../tests/arayuz/girdi.h"
#include "../../tests/ekranlar/sirket_ortami_destegi.h"
#include "../../tests/ses/duyuru_kaydi.h"
#include "../../tests/yazdirma/yazici_sunucusu.h"
#include "arayuz/gezgin.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/aidat/bolumler_ekrani.h"
#include "ekranlar/aidat/makbuz_sonucu.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "galeri/galeri.h"
#include "gorev_bekle.h"
#include "ornek_goruntuler.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Sahnenin şirketi: site görüntüsüyle inmiş şirket, kök gezginin üstünde kurulum kapsamı.
struct AidatGaleriOrtami {
    galeri::Sahne& sahne;
    DuyuruKaydi duyurular;
    SirketOrtami sirket;

    AidatGaleriOrtami(galeri::Sahne& s, const ApartmanGoruntusuAyari& ayar = {})
        : sahne(s), sirket(7, QStringLiteral("apartman"), {apartmanGoruntusu(ayar)}) {
        KurulumKapsami::koy(sahne.gezgin(), {sirket.kurulum(), {}, nullptr, nullptr});
    }
    QWidget* kok() { return sahne.gezgin(); }
    // Görünen (kaldırılmamış) adlı denetim; yoksa sahnenin hatası.
    QWidget* denetim(const QString& ad) {
        QWidget* w = bul(kok(), ad);
        if (!w || !w->isVisibleTo(kok())) {
            sahne.hata(QStringLiteral("görünmüyor: ") + ad);
            return nullptr;
        }
        return w;
    }
    void bas(const QString& ad) {
        if (QWidget* w = denetim(ad)) {
            tikla(w);
            sahne.olaylar();
        }
    }
    // Adlı kaydırma alanının içeriği (sayfanın tamamı).
    QWidget* sayfa(const QString& ad) {
        auto* a = bul<QScrollArea>(kok(), ad);
        return a ? a->widget() : nullptr;
    }
};

}  // namespace

GALERI_SAHNESI(aidat_bolumler) {
    AidatGaleriOrtami o(sahne);
    auto* ekran = new BolumlerEkrani(nullptr, o.sirket.saat());
    sahne.goster(ekran);
    const QString sayfa = QStringLiteral("ekran-bolumler");
    sahne.cek(QStringLiteral("kartlar"), o.sayfa(sayfa));
    o.bas(QStringLiteral("gorunum-bolumler"));
    sahne.cek(QStringLiteral("tablo"), o.sayfa(sayfa));

    o.bas(QStringLiteral("bolumler-cip-borc"));
    sahne.cek(QStringLiteral("borc-kartlar"), o.sayfa(sayfa));
    o.bas(QStringLiteral("gorunum-borc-durumu"));
    sahne.cek(QStringLiteral("borc-tablo"), o.sayfa(sayfa));
    ekran->durum()->setArama(QStringLiteral("yok böyle biri"));
    sahne.olaylar();
    sahne.cek(QStringLiteral("borc-bos"));

    ekran->sec(1);
    sahne.olaylar();
    sahne.cek(QStringLiteral("ayrinti"), o.sayfa(sayfa));
    o.bas(QStringLiteral("gorunum-bolum-borclari"));
    sahne.cek(QStringLiteral("ayrinti-tablo"), o.sayfa(sayfa));
    o.bas(QStringLiteral("tahsilat-al"));
    sahne.cek(QStringLiteral("tahsilat"));
}

GALERI_SAHNESI(aidat_bilgi_yok) {
    ApartmanGoruntusuAyari ayar;
    ayar.aidatVar = false;
    AidatGaleriOrtami o(sahne, ayar);
    sahne.goster(new BolumlerEkrani(nullptr, o.sirket.saat()));
    sahne.cek(QStringLiteral("bolumler"));
}

GALERI_SAHNESI(aidat_tahsilat) {
    AidatGaleriOrtami o(sahne);
    // Yazıcı: dinlenmeyen bir kapı; otomatik yazdırma kapalı.
    o.sirket.metaYaz(QStringLiteral("yazici_turu"), QStringLiteral("ag"));
    o.sirket.metaYaz(QStringLiteral("yazici_adres"),
                     QStringLiteral("127.0.0.1:%1").arg(kapaliKapi()));
    auto* ekran = new AidatTahsilatEkrani(std::nullopt, nullptr, o.sirket.saat());
    sahne.goster(ekran);
    const QString sayfa = QStringLiteral("ekran-aidat-tahsilat");
    sahne.cek(QStringLiteral("arama"), o.sayfa(sayfa));

    ekran->bolumSec(5);
    sahne.olaylar();
    ekran->sakinSec(16);
    // Açığı aşan tutar: tutar ve fazlanın notu "Tahsilatı kaydet"in yanında, kaydırılmayan
    // çubukta.
    ekran->durum()->setTutar(QStringLiteral("2.100,00"));
    sahne.olaylar();
    sahne.cek(QStringLiteral("form"), o.sayfa(sayfa));
    ekran->durum()->setTutar(QStringLiteral("0"));
    gorevBekle(ekran->kaydet());
    sahne.olaylar();
    sahne.cek(QStringLiteral("tutar-hatasi"), o.sayfa(sayfa));

    ekran->durum()->setTutar(QStringLiteral("2.000,00"));
    gorevBekle(ekran->kaydet());
    sahne.olaylar();
    auto* makbuz = o.kok()->findChild<MakbuzSonucu*>();
    if (!makbuz) {
        sahne.hata(QStringLiteral("makbuz sonucu yok"));
        return;
    }
    sahne.cek(QStringLiteral("makbuz"));
    gorevBekle(makbuz->yazdir());
    sahne.olaylar();
    sahne.cek(QStringLiteral("makbuz-yazici-hatasi"));
}
