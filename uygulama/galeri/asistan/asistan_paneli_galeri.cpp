// Asistan panelinin galerisi: taze, bir cevapla ve adaylarla. Gerçek denetçi ve katalog kaynağı
// geçici şifreli bir şirket veritabanı üzerinde; cevaplar sanal zamanda kayıtlı bir sesle söylenir.

#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

#include "../../tests/ses/duyuru_kaydi.h"
#include "../../tests/ses/kayitli_seslendirici.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/asistan_paneli.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "galeri/galeri.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "ses/asistan_kanali.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

// Wires the controller by hand from a real database, a catalogue source and a recording voice,
// then takes three captures: the untouched panel, one answer and one list of candidates.
GALERI_SAHNESI(asistan_paneli) {
    auto zaman = SanalZaman::yeni();
    DuyuruKaydi kayit(zaman->zamanlayici(), zaman->saat());
    QTemporaryDir klasor;
    auto vt =
        gorevBekle(Veritabani::ac(QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eGZvb2JhcmJhenF1eHF1dXg="),
                                  klasor.filePath(QStringLiteral("asistan.db")), zaman->saat()));
    // Two products with different ids share the name Ekmek, so the price question further down
    // cannot settle on one and has to offer both. The index is refreshed after the writes, in the
    // same block, so it covers both rows.
    vt->db().islem([&] {
        vt->urunYaz(1, QStringLiteral("Ekmek"), std::nullopt, QStringLiteral("adet"),
                    QStringLiteral("0.01"), std::nullopt, QStringLiteral("{}"));
        vt->urunYaz(2, QStringLiteral("Ekmek"), std::nullopt, QStringLiteral("adet"),
                    QStringLiteral("0.01"), std::nullopt, QStringLiteral("{}"));
        urunDiziniTazele(vt->db(), QStringLiteral("main"));
    });
    auto okuma = std::make_shared<KesintiOkuma>(vt, zaman->saat());
    auto kaynak = std::make_shared<SesKatalogKaynagi>(okuma, vt);
    auto ses = std::make_shared<KayitliSeslendirici>(zaman);
    auto kanal = std::make_shared<AsistanKanali>();

    AsistanDenetcisi::Degerler d;
    d.seslendirici = [ses]() -> std::shared_ptr<Seslendirici> { return ses; };
    d.katalog = [kaynak] { return kaynak->call(); };
    d.okuma = okuma;
    // The settings take a raw pointer here; kanal stays owned by this scene and has to outlive the
    // controller's work.
    d.kanal = kanal.get();
    d.git = [](const QString&) { return true; };
    d.saat = zaman->saat();
    d.bekle = zaman->bekle();
    d.kuyruk = kayit.kuyruk;
    auto denetci = AsistanDenetcisi::yeni(std::move(d));

    auto* panel = new AsistanPaneli({denetci, SesDurumu::yazili, [] {}});
    sahne.goster(panel);
    // Kaydırılan içeriğin tamamı da çekilir: adaylar ve örnekler aşağıda kalabilir.
    QWidget* tam = panel->findChild<QScrollArea*>()->widget();
    sahne.cek(QStringLiteral("taze"), tam);

    // Sends one command and waits for it to settle; durum names both the wait and the capture.
    const auto gonder = [&](const QString& komut, const QString& durum) {
        panel->komutAlani()->setText(komut);
        panel->durum()->gonder();
        sahne.bekle(
            [&] {
                // Virtual time does not move by itself, so each poll runs the pending timers;
                // otherwise the spoken reply would not finish and the wait would not end.
                zaman->hepsiniBitir();
                return panel->durum()->surenIs() == 0 && denetci->durum() == AsistanDurumu::bos;
            },
            durum);
        sahne.cek(durum, tam);
    };
    gonder(QStringLiteral("Bekleyen kayıtlar kaç"), QStringLiteral("cevap"));
    gonder(QStringLiteral("Ekmeğin fiyatı ne"), QStringLiteral("adaylar"));
    if (denetci->adaylar().size() != 2) sahne.hata(QStringLiteral("iki aday beklenirdi"));

    // Panel sahneyle kalır; denetçi susar, veritabanı kapanır.
    denetci->dispose();
    // dispose comes first so the controller is done before its source goes away; what it left on
    // the timers then runs while the database is still open.
    zaman->hepsiniBitir();
    vt->kapat();
}
