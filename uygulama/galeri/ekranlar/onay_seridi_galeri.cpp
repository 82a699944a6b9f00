// Onay şeridinin galerisi: bir gider formunun üstünde olağan, 10.000 TL üstü uyarılı, seçim
// bekleyen ve sesi çıkmayan hâlleri. Özet, sanal zamanda konuşan kayıtlı bir sesle okunur.

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "../../tests/ses/duyuru_kaydi.h"
#include "../../tests/ses/kayitli_seslendirici.h"
#include "arayuz/erisim.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "ekranlar/ortak/taslak_yardimcisi.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "galeri/galeri.h"
#include "ses/ses_taslagi.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

namespace {

struct OnaySeridiGaleriHali {
    const char* ad;
    const char* tutar;
    bool secim;
    bool sesYok;
};

OnaySeridiAyari galeriSeritAyari(const OnaySeridiGaleriHali& h) {
    OnaySeridiAyari a;
    a.ozet.baslik = QStringLiteral("Kira gideri");
    a.ozet.onAd = QStringLiteral("Şükrü Çağlayan İğdır Gıda Ltd. Şti.");
    a.ozet.sonAd = QStringLiteral("Merkez kasa");
    a.ozet.tutar = Dec(h.tutar);
    a.sesliOnayKapali = sesliOnayUstunde(QString::fromLatin1(h.tutar));
    a.secimGerekli = h.secim;
    a.onayla = []() -> QCoro::Task<bool> { co_return true; };
    a.vazgec = [] {};
    a.baglanti = std::make_shared<OnayBaglantisi>();
    return a;
}

}  // namespace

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
        auto ses = std::make_shared<KayitliSeslendirici>(zaman);
        ses->hazirMi = !h.sesYok;
        delete serit;
        serit = new OnaySeridi(galeriSeritAyari(h), nullptr, [ses](const QWidget*) { return ses; });
        l->insertWidget(1, serit);
        // Taslağın tutarı elle yazılanla aynı biçimde ("12.000,00").
        tutar->setMetin(taslakTutarMetni(QString::fromLatin1(h.tutar)));
        sahne.olaylar();
        zaman->ilerlet(3s);  // özet okunur
        sahne.olaylar();
        if (!serit->durum()->okundu()) sahne.hata(QStringLiteral("özet okunmadı: ") + h.ad);
        sahne.cek(QString::fromLatin1(h.ad), sayfa);
    }
    delete serit;
    zaman->hepsiniBitir();
}
