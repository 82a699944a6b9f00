/*
 * Prepares two paired accounts on disk through the real client classes, talking to a fake service
 * hosted in this process, and then times switching between them. The constructor sets up the key
 * store that both later steps share, hazirla fills it and returns the account ids, and
 * gecisleriOlc takes those ids and drives a real application root with them. Asynchronous work is
 * awaited with gorevBekle or by pumping the event loop until a condition holds, and failures
 * surface as exceptions.
 */
#include "hesap_hazirligi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <stdexcept>

#include "demo_verisi.h"
#include "eklenti_kaydedici.h"
#include "ekranlar/isletme/kabuk.h"
#include "gorev_bekle.h"
#include "guvenli_depo_eklentisi.h"
#include "kanallar/guvenli_depo_kanali.h"
#include "kok/lorbek_uygulamasi.h"
#include "kullanicilar/pin_deposu.h"
#include "kurulum/hesap_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sahte_servis.h"

namespace lorbek::olcum {

namespace {

// Koşul gerçekleşene dek olay döngüsü (en çok 60 sn).
bool hazirlikBekle(const std::function<bool()>& kosul) {
    // The condition is tested before the clock, so one that already holds returns true without
    // processing any event. Events must keep running here because the fake service lives in this
    // same process.
    QElapsedTimer sure;
    sure.start();
    while (!kosul()) {
        if (sure.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

}  // namespace

// Member order matters: demo is built on servis, so servis must be constructed first and destroyed
// after it.
struct HesapHazirligi::Ic {
    test::SahteServis servis;
    test::DemoVerisi demo{servis};
    std::unique_ptr<AnahtarDeposu> kok;
};

HesapHazirligi::HesapHazirligi() : ic_(std::make_unique<Ic>()) {
    // Registration comes first because the next statement asks the same shared registrar for the
    // channel.
    guvenliDepoKaydet(EklentiKaydedici::ortak());
    ic_->kok =
        std::make_unique<AnahtarDeposu>(EklentiKaydedici::ortak().kanal<GuvenliDepoKanali>());
}

HesapHazirligi::~HesapHazirligi() = default;

HazirHesaplar HesapHazirligi::hazirla() {
    HazirHesaplar sonuc;
    sonuc.merkez = ic_->servis.adres();
    qputenv("LORBEK_MERKEZ_ADRESI", sonuc.merkez.toUtf8());
    const HesapYoneticisi y(*ic_->kok);
    const Hesap ilk = gorevBekle(y.etkin());
    const Hesap ikinci = gorevBekle(y.ekle());
    // ilk goes first, so the front of sonuc.hesaplar is the account left active at the end;
    // gecisleriOlc waits for that one to open.
    for (const Hesap& h : {ilk, ikinci}) {
        auto k = gorevBekle(KesintiKurulumu::ac(y.depo(h.id), y.dizin(h.id)));
        gorevBekle(k->eslestir(sonuc.merkez, QStringLiteral("Lorbek cihazı"),
                               test::DemoVerisi::kEslemeKodu, std::nullopt));
        // A returned value is an error text; an empty optional means the download succeeded.
        if (const auto hata = gorevBekle(k->firmaVerisiniIndir())) {
            throw std::runtime_error("firma verisi inmedi: " + hata->toStdString());
        }
        std::optional<QString> ad;
        // With no company in the data, ad stays empty instead of first() being called on an empty
        // list.
        if (!k->firmalar().isEmpty()) ad = k->firmalar().first().name;
        gorevBekle(y.guncelle(h.id, ad, k->metaOku()(QStringLiteral("abone_adresi"))));
        gorevBekle(k->kapat());
        sonuc.hesaplar.push_back(h.id);
    }
    gorevBekle(y.etkinYap(ilk.id));
    gorevBekle(PinDeposu(*ic_->kok).kur(QStringLiteral("2580")));
    return sonuc;
}

std::vector<double> HesapHazirligi::gecisleriOlc(const HazirHesaplar& h, int tur) {
    KokAyari ayar(*ic_->kok);
    // Yerli kabuk, programdaki gibi; web görünümü yok (bu süreçte ekran yok).
    ayar.kurucular.kabuk = [](KokKurucular::Kabuk k) -> QWidget* {
        KabukAyari a;
        a.kurulum = std::move(k.kurulum);
        a.urlAc = std::move(k.urlAc);
        a.gomuluAcici = k.gomuluAcici;
        a.yenidenEsle = std::move(k.yenidenEsle);
        a.pinDeposu = std::move(k.pinDeposu);
        a.biyometri = std::move(k.biyometri);
        a.rotalar = k.rotalar;
        a.hesapEkle = std::move(k.hesapEkle);
        a.digerHesaplar = std::move(k.digerHesaplar);
        a.hesapSec = std::move(k.hesapSec);
        a.hesapAdi = std::move(k.hesapAdi);
        a.asistanPaneli = &Kabuk::asistanPaneliKur;
        return new Kabuk(std::move(a));
    };
    ayar.masaustuWeb = []() -> std::optional<WebGorunumuKurucu> { return std::nullopt; };
    auto uyg = std::make_unique<LorbekUygulamasi>(std::move(ayar));
    uyg->resize(1280, 720);
    uyg->show();
    auto* d = uyg->durum();
    // Hesap açık, PIN deposu yüklü ve kökün işleri bitti: yeni hesabın ilk ekranı kuruldu.
    auto acik = [&](qint64 id) {
        // All conditions are needed: the id alone could match while the switch is still running or
        // the PIN state is not loaded yet.
        return d->acikHesapId == id && d->kurulum && d->pinVar.has_value() && !d->geciliyor &&
               !uyg->anaAnahtari().isEmpty();
    };
    if (!hazirlikBekle([&] { return acik(h.hesaplar.front()); })) {
        throw std::runtime_error("kök ilk hesabı açmadı");
    }
    std::vector<double> sureler;
    for (int i = 0; i < tur; ++i) {
        // The first account is already open, so the targets run index 1, 0, 1 for tur = 3 and each
        // round is a real switch. With fewer than two accounts, at() throws.
        const qint64 hedef = h.hesaplar.at(static_cast<std::size_t>((i + 1) % 2));
        QElapsedTimer sure;
        sure.start();
        d->hesapSec(hedef);
        if (!hazirlikBekle([&] { return acik(hedef); })) {
            throw std::runtime_error("hesap geçişi bitmedi");
        }
        sureler.push_back(static_cast<double>(sure.nsecsElapsed()) / 1e6);
        // Ertelenen yeniden kurulumlar sonraki turdadır; ölçüm dışı.
        QCoreApplication::processEvents();
    }
    // Son hesap kapanırken açık işler beklenir.
    auto kurulum = d->kurulum;
    uyg.reset();
    if (kurulum) gorevBekle(kurulum->kapat());
    return sureler;
}

}  // namespace lorbek::olcum
