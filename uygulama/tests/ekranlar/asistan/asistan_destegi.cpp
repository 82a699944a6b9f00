/*
 * Builds a controller wired to real database and service objects, while its outward effects end in
 * lists a test can read. The constructor fills the dependency struct with lambdas that append
 * speech, navigation targets, quick-form drafts and waits to the public members. Commands and
 * candidate choices are then run to completion through gorevBekle, so the lists can be checked
 * straight afterwards. The lambdas hold this object's address, so it must stay in place while the
 * controller lives, and teardown runs from the controller back to the ledger environment.
 */
#include "asistan_destegi.h"

#include "ekranlar/asistan/ses_katalog_kaynagi.h"

#include "../defter/defter_destegi.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "gorev_bekle.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/sepet_durumu.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ses/asistan_kanali.h"
#include "ses/duyuru_kuyrugu.h"
#include "ses/seslendirme.h"

namespace lorbek::test {

namespace {

// Söylenen her metni kaydeder ve hemen biter.
class KaydedenAsistanSesi : public Seslendirici {
  public:
    explicit KaydedenAsistanSesi(QStringList* liste) : liste_(liste) {}
    QCoro::Task<bool> hazir() override { co_return true; }
    QCoro::Task<bool> soyle(QString metin) override {
        *liste_ << metin;
        co_return true;
    }
    QCoro::Task<> sus() override { co_return; }

  private:
    QStringList* liste_;
};

}  // namespace

std::shared_ptr<Seslendirici> kaydedenSes(QStringList* liste) {
    return std::make_shared<KaydedenAsistanSesi>(liste);
}

struct AsistanOrtami::Ic {
    std::unique_ptr<DefterOrtami> defter;
    std::unique_ptr<AsistanKanali> kanal;
    std::unique_ptr<SepetDurumu> sepet;
    std::shared_ptr<AsistanDenetcisi> denetci;
};

AsistanOrtami::AsistanOrtami() : AsistanOrtami(Ayar{}) {}

AsistanOrtami::AsistanOrtami(Ayar ayar) : ic_(std::make_unique<Ic>()) {
    DefterOrtami::Ayar d;
    d.paket = ayar.paket;
    d.servisli = ayar.servisli;
    ic_->defter = std::make_unique<DefterOrtami>(d);
    ic_->kanal = std::make_unique<AsistanKanali>();
    auto ses = std::make_shared<KaydedenAsistanSesi>(&soylenenler);
    AsistanDenetcisi::Degerler v;
    // Each call hands out the same speaker, so all speech lands in soylenenler in the order it was
    // spoken.
    v.seslendirici = [ses] { return ses; };
    v.katalog = [this] { return katalog(); };
    v.okuma = ic_->defter->kurulum()->okuma();
    v.servis = [k = ic_->defter->kurulum()] { return k->kesintiServisi(); };
    v.kanal = ic_->kanal.get();
    v.git = [this](const QString& hedef) {
        // A refused target is not recorded: with gidilebilir false, gidilenler stays unchanged and
        // the controller receives false. The flag is read per call, so a test may flip it between
        // commands.
        if (!gidilebilir) return false;
        gidilenler << hedef;
        return true;
    };
    v.hizliCariAc =
        [this](
            std::shared_ptr<const HizliCariTaslagi> t) -> QCoro::Task<std::optional<CariSecimi>> {
        hizliCariler << t;
        // The draft is kept for inspection and the form reports no selection, as if it had been
        // closed without choosing an account.
        co_return std::nullopt;
    };
    v.alanTuru = [alan = ayar.alan] { return alan; };
    v.saat = ic_->defter->saat();
    v.bekle = [this](std::chrono::milliseconds sure) -> QCoro::Task<> {
        // Only the requested duration is stored; the coroutine finishes without waiting, so tests
        // spend no real time here.
        beklemeler << sure;
        co_return;
    };
    v.kuyruk = DuyuruKuyrugu::yeni(
        [](QPointer<QWidget>, QString, Qt::LayoutDirection) -> QCoro::Task<> { co_return; },
        gercekZamanlayici, ic_->defter->saat());
    ic_->denetci = AsistanDenetcisi::yeni(std::move(v));
}

AsistanOrtami::~AsistanOrtami() {
    // The controller goes first because its lambdas and raw channel pointer reach into the objects
    // released below.
    ic_->denetci->dispose();
    ic_->denetci.reset();
    // The channel was given a raw pointer, so it must let go of the basket before the basket is
    // destroyed. Without a sepetAc call there is nothing to release.
    if (ic_->sepet) ic_->kanal->sepetiBirak(ic_->sepet.get());
    ic_->sepet.reset();
    ic_->kanal.reset();
    ic_->defter.reset();
}

DefterOrtami& AsistanOrtami::defter() const {
    return *ic_->defter;
}
AsistanDenetcisi& AsistanOrtami::denetci() const {
    return *ic_->denetci;
}
AsistanKanali& AsistanOrtami::kanal() const {
    return *ic_->kanal;
}

SesKatalogu AsistanOrtami::katalog() const {
    // Uygulamanın kurulumu (dar, hoşgörülü okuma ve ürün araması); her komutta yeniden.
    SesKatalogu k = sesKatalogu(*ic_->defter->kurulum()->firmaVeritabani());
    k.urunAra = katalogAramasi(ic_->defter->kurulum()->okuma());
    return k;
}

void AsistanOrtami::komut(const QString& metin) {
    gorevBekle(ic_->denetci->komut(metin));
}

void AsistanOrtami::adaySec(qsizetype sira) {
    // sira is zero-based and must lie within the current candidate list, so 0 picks the first
    // candidate.
    gorevBekle(ic_->denetci->adaySec(ic_->denetci->adaylar().at(sira)));
}

SepetDurumu& AsistanOrtami::sepetAc() {
    // Created on the first call and reused later, so repeated calls return the same basket.
    // Ownership stays here; the channel only receives a pointer.
    if (!ic_->sepet) {
        ic_->sepet = std::make_unique<SepetDurumu>(ic_->defter->kurulum()->okuma());
        ic_->kanal->setSepet(ic_->sepet.get());
    }
    return *ic_->sepet;
}

}  // namespace lorbek::test
