// Kullanıcının gördüğü pencere: uygulama kökü programın kurucularıyla (gercekKurucular), web
// görünümü varken masaüstü kabuğu ve içinde işletme kabuğu. Her ekran ailesi bu pencerede
// çekilir: dükkânın özeti, tahsilatı (cari ve tutar seçili: çubukta tutar ve düğme), gideri,
// kasası, kayıtları, listeleri ve ayarları, web paneli (üst çubukta firma seçicisi); sitenin
// bölümleri ve aidat tahsilatı (bölüm ve ödeyen seçili); hanenin gelir/gideri ve bütçesi. Alçak
// pencerede çubuklar yer verir (denetim: ekran dışındaki her şey en çok üçte bir).

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>

#include "../../tests/kok/pencere_destegi.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/aidat/bolumler_ekrani.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/isletme/kabuk.h"
#include "galeri/galeri.h"
#include "galeri/sakin/sakin_galeri_ortami.h"
#include "kok/gercek_kurucular.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/sakin_web_kaynagi.h"
#include "ornek_goruntuler.h"
#include "sakin/sakin_ozet_sekmesi.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

PencereOrtami::Ayar pencereAyari(galeri::Sahne& sahne) {
    PencereOrtami::Ayar a;
    a.pencere = sahne.pencere();
    a.tema = sahne.tema();
    a.asistan = true;
    return a;
}

// Pencere etkin: odak halkaları çizilir.
void pencereEtkin(galeri::Sahne& sahne, PencereOrtami& o) {
    o.pencere()->activateWindow();
    QApplication::setActiveWindow(o.pencere());
    sahne.olaylar();
}

// Hedefi açar ve çeker; ekranı döner.
template <class T = QWidget>
T* pencereHedefi(galeri::Sahne& sahne, PencereOrtami& o, const QString& hedef,
                 const QString& durum = {}) {
    o.git(hedef);
    pencereEtkin(sahne, o);
    Kabuk* k = o.kabuk();
    QWidget* ekran = k ? k->hedefEkrani(hedef) : nullptr;
    T* t = nullptr;
    if (ekran) t = qobject_cast<T*>(ekran) ? qobject_cast<T*>(ekran) : ekran->findChild<T*>();
    if (!t) {
        sahne.hata(QStringLiteral("ekran yok: ") + hedef);
        return nullptr;
    }
    if (!durum.isEmpty()) sahne.cek(durum, o.pencere(), nullptr);
    return t;
}

}  // namespace

GALERI_SAHNESI(pencere_dukkan) {
    PencereOrtami::Ayar a = pencereAyari(sahne);
    a.veri = PencereOrtami::dukkanVerisi();
    PencereOrtami o(a);
    if (!o.kabuk()) {
        sahne.hata(QStringLiteral("kabuk kurulmadı"));
        return;
    }
    pencereEtkin(sahne, o);
    sahne.cek(QStringLiteral("ozet"), o.pencere(), nullptr);

    if (auto* t = pencereHedefi<TahsilatEkrani>(sahne, o, QStringLiteral("tahsilat"))) {
        t->durum()->cariSec(CariSecimi{1, std::nullopt, QStringLiteral("Ahmet Usta"), {}});
        t->durum()->setTutarMetni(QStringLiteral("1.500,00"));
        o.olaylar();
        sahne.cek(QStringLiteral("tahsilat"), o.pencere(), nullptr);
    }
    if (auto* g = pencereHedefi<GiderEkrani>(sahne, o, QStringLiteral("gider"))) {
        g->durum()->kategoriSec(10);
        g->durum()->setTutarMetni(QStringLiteral("850,00"));
        o.olaylar();
        sahne.cek(QStringLiteral("gider"), o.pencere(), nullptr);
    }
    for (const char* hedef : {"kasa", "kayitlar", "listeler", "ayarlar"})
        pencereHedefi(sahne, o, QString::fromLatin1(hedef), QString::fromLatin1(hedef));

    // Web paneli: üst çubukta firma seçicisi, bağlantı ve web düğmeleri.
    if (MasaustuKabugu* m = o.masaustu()) {
        m->durum()->gec(MasaustuGorunumu::web);
        o.olaylar();
        pencereEtkin(sahne, o);
        sahne.cek(QStringLiteral("web"), o.pencere(), nullptr);
    }
    o.sessiz();
}

GALERI_SAHNESI(pencere_site) {
    PencereOrtami::Ayar a = pencereAyari(sahne);
    a.ad = QStringLiteral("Işıklar Sitesi Yönetimi");
    a.paket = QStringLiteral("apartman");
    ApartmanGoruntusuAyari g;
    g.aidatIzinleri = SiraliJson::array({"aidat.tahsilat", "aidat.rapor", "aidat.gider"});
    a.veri = apartmanGoruntusu(g)["data"];
    PencereOrtami o(a);
    if (!o.kabuk()) {
        sahne.hata(QStringLiteral("kabuk kurulmadı"));
        return;
    }
    pencereHedefi(sahne, o, QStringLiteral("bolumler"), QStringLiteral("bolumler"));
    if (auto* t = pencereHedefi<AidatTahsilatEkrani>(sahne, o, QStringLiteral("tahsilat"),
                                                     QStringLiteral("tahsilat-arama"))) {
        t->bolumSec(1);
        t->sakinSec(11);
        o.olaylar();
        sahne.cek(QStringLiteral("tahsilat"), o.pencere(), nullptr);
    }
    pencereHedefi(sahne, o, QStringLiteral("gider"), QStringLiteral("gider"));
    o.sessiz();
}

GALERI_SAHNESI(pencere_hane) {
    PencereOrtami::Ayar a = pencereAyari(sahne);
    a.ad = QStringLiteral("Yılmaz Ailesi");
    a.paket = QStringLiteral("kisisel");
    a.veri = kisiselGoruntusu()["data"];
    PencereOrtami o(a);
    if (!o.kabuk()) {
        sahne.hata(QStringLiteral("kabuk kurulmadı"));
        return;
    }
    pencereHedefi(sahne, o, QStringLiteral("gelir_gider"), QStringLiteral("gelir-gider"));
    pencereHedefi(sahne, o, QStringLiteral("butce"), QStringLiteral("butce"));
    o.sessiz();
}

// Sakin hesabı: masaüstü kabuğu (sakin seçicisiyle) ve içinde sakin kabuğu, programın
// kurucularıyla; özet sekmesi uygulama ekranlarında ve çevrimdışı bant.
GALERI_SAHNESI(pencere_sakin) {
    SakinGaleriOrtami o(sahne);
    SakinKabugu* kabuk = nullptr;
    auto* pencere = sakinPenceresi(o.oturum.get(), o.kok, o.acici(), &kabuk);
    if (!pencere) {
        sahne.hata(QStringLiteral("masaüstü kabuğu kurulmadı"));
        return;
    }
    o.goster(pencere);
    o.oturumuAc();
    pencere->durum()->gec(MasaustuGorunumu::uygulama);
    pencere->simdiCiz();
    const bool ozet = sahne.bekle(
        [&] {
            auto* t = kabuk ? qobject_cast<SakinOzetSekmesi*>(kabuk->icerik()) : nullptr;
            return t && !t->durum()->yukleniyor();
        },
        QStringLiteral("özet"));
    for (int i = 0; i < 5; ++i) sahne.olaylar();
    if (ozet) o.cek(QStringLiteral("ozet"));
    o.agiKes();
    korumaliBaslat("galeri yenilemesi", kabuk->durum()->yenile());
    o.bekleVeCek(QStringLiteral("cevrimdisi"),
                 [&] { return o.bul(QStringLiteral("sakin-cevrimdisi")); });
}
