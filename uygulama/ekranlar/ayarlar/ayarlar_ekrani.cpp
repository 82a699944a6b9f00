/*
 * Builds the settings screen and carries out the actions behind its controls. AyarlarEkraniDurumu
 * holds the state and the coroutines, and AyarlarEkrani draws that state. A click starts a
 * coroutine, which changes flags or the message and notifies; the screen's Yenileyici then calls
 * kur(), which replaces the whole content with freshly built controls. Changes in the setup root,
 * session, sync service, connection and voice environment lead to the same rebuild. The screen can
 * disappear while a coroutine waits, so members are touched after a wait only once self, and
 * mostly ekran_ too, has been checked.
 */
#include "ekranlar/ayarlar/ayarlar_ekrani.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ag/api_hatasi.h"
#include "ag/baglanti_izleyici.h"
#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/saran_duzen.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/ayarlar/guvenlik_diyaloglari.h"
#include "ekranlar/ayarlar/yazici_ayarlari.h"
#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/kabuk/biyometri_dogrulayici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/mesaj_satiri.h"
#include "ekranlar/ortak/secenek.h"
#include "hatalar.h"
#include "json_alanlari.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/okuma_degerleri.h"
#include "kesinti/pos_ayari.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kullanicilar/pin_deposu.h"
#include "kurulum/cihaz_eslestirme.h"
#include "kurulum/kesinti_kurulumu.h"
#include "saat.h"
#include "ses/ses_ortami.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

// Serves as a key as well as a text: cikar() and kullaniciIsi() compare the message of a
// DurumHatasi with it, and buCihazdanCik() throws it. If the wording here and in the thrown error
// differ, the user gets the general failure message instead of the one about unsent records.
const QString kGonderilmemisVar = QStringLiteral("Gönderilmemiş kayıtlar var.");
const QString kCikarmaHatasi = QStringLiteral("Cihaz çıkarılamadı. Yeniden deneyin.");
const QString kInternetGerekir =
    QStringLiteral("Kullanıcı eklemek ve çıkarmak için internet bağlantısı gerekir.");

// Çerçeveli düğme; anahtar kimlik adıdır.
EtiketliDugme* ayarDugmesi(const QString& etiket, const QString& anahtar, bool etkin,
                           std::function<void()> basinca) {
    auto* d = new EtiketliDugme(etiket, std::move(basinca), false);
    // kur() uses this name to hand the focus to the matching button after a rebuild, so it must
    // stay the same between builds and be unique within the content.
    d->setObjectName(anahtar);
    d->setEnabled(etkin);
    return d;
}

}  // namespace

// --- durum ---------------------------------------------------------------------------------

AyarlarEkraniDurumu::AyarlarEkraniDurumu(QWidget* ekran)
    : Gozlenebilir(ekran), ekran_(ekran), dinlenen_(new Yenileyici(this, [this] {
          // Runs when one of the objects registered in kapsamDegisti() reports a change, since
          // records may have been written or sent in the meantime.
          korumaliBaslat("bekleyen kayıt sayısı", bekleyenYenile());
      })) {}

// The scope is looked up on every call and not stored, so a caller gets the root that is current
// at that moment. The result is null when the screen is gone or has no scope above it.
std::shared_ptr<KesintiKurulumu> AyarlarEkraniDurumu::kurulum() const {
    auto* k = ekran_ ? KurulumKapsami::maybeOf(ekran_) : nullptr;
    return k ? k->kurulum() : nullptr;
}

// Tells whether the screen object still exists, not whether it is visible. A hidden settings
// screen therefore still accepts the results of bekleyenYenile().
bool AyarlarEkraniDurumu::gosteriliyor() const {
    return !ekran_.isNull();
}

void AyarlarEkraniDurumu::kapsamDegisti() {
    auto* k = ekran_ ? KurulumKapsami::maybeOf(ekran_) : nullptr;
    pinDeposu = k ? k->pinDeposu() : nullptr;
    // The flag limits the biometric query to the first scope that offers a PIN store. Later scope
    // changes replace pinDeposu but do not ask again.
    if (!guvenlikYuklendi && pinDeposu) {
        guvenlikYuklendi = true;
        korumaliBaslat("biyometri durumu", guvenlikYukle());
    }
    // The earlier objects are released before the current ones are added; otherwise a former root
    // would go on triggering counts here.
    dinlenen_->birak();
    if (const auto kok = kurulum()) {
        dinlenen_->izle(kok.get());
        dinlenen_->izle(kok->oturumYoneticisi().get());
        dinlenen_->izle(kok->kesintiServisi().get());
    }
    // An empty text only notifies, so a message already on the screen survives the scope change.
    bildir(QString());
    korumaliBaslat("bekleyen kayıt sayısı", bekleyenYenile());
}

QCoro::Task<> AyarlarEkraniDurumu::guvenlikYukle() {
    QPointer<AyarlarEkraniDurumu> self(this);
    // The local copy keeps both steps on the same store even if kapsamDegisti() replaces the
    // member during a wait.
    auto depo = pinDeposu;
    auto* k = KurulumKapsami::maybeOf(ekran_);
    auto biyometri = k ? k->biyometri() : nullptr;
    bool var = false;
    if (biyometri) {
        auto kullanilabilir = biyometri->kullanilabilir();
        var = co_await kullanilabilir;
    }
    bool secili = false;
    // The stored choice is read only when the device offers biometrics. Without them secili stays
    // false, whatever the store holds.
    if (var) {
        auto acik = depo->biyometriAcik();
        secili = co_await acik;
    }
    // Both values are written together after the last wait, so kur() cannot draw the switch from a
    // new availability and an old choice.
    if (!self || !ekran_) co_return;
    biyometriVar = var;
    biyometriSecili = secili;
    bildir(QString());
}

// Does two jobs: with a text it stores and announces a message, with an empty text it only
// notifies the listeners. The previous message and its error flag stay in place in the second
// case, which is why callers may use it for a plain redraw. The announcement follows the
// notification, after the listeners have been told of the new text.
void AyarlarEkraniDurumu::bildir(const QString& metin, bool hataMi) {
    if (!metin.isEmpty()) {
        mesaj = metin;
        hata = hataMi;
    }
    Gozlenebilir::bildir();
    if (!metin.isEmpty() && ekran_) duyur(ekran_, metin);
}

QCoro::Task<> AyarlarEkraniDurumu::bekleyenYenile() {
    // Numbers the calls so that the latest one wins. If call 1 is still waiting when call 2
    // starts, yenilemeNo becomes 2; call 1 then finds 1 != 2 and its late answer is dropped
    // instead of overwriting the newer one.
    const int no = ++yenilemeNo;
    auto kok = kurulum();
    if (!kok) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    // self has to be tested first: yenilemeNo and gosteriliyor() are reached through this object,
    // which may have been destroyed during the wait.
    auto guncel = [&] { return self && no == yenilemeNo && gosteriliyor(); };
    if (kok->paylasimli()) {
        std::optional<QList<KasaKaydi>> liste;
        try {
            auto oturum = kok->oturumYoneticisi();
            auto istek = oturum->kullanicilar();
            liste = co_await istek;
        } catch (...) {
            // Liste alınamadı: öncekisi kalır.
            beklenmedikseRaporla("ayarlar: cihaz kullanıcıları");
        }
        // The user list is published without waiting for the count, so the user section can be
        // redrawn even if the count takes long or fails.
        if (liste && guncel()) {
            kullanicilar = std::move(liste);
            Gozlenebilir::bildir();
        }
        // Checks only that the object is alive. An overtaken call still goes on to count, but the
        // guncel() test below discards its result.
        if (!self) co_return;
    }
    std::optional<qint64> sayi;
    try {
        auto istek = kok->bekleyenToplam();
        sayi = co_await istek;
    } catch (...) {
        beklenmedikseRaporla("ayarlar: bekleyen kayıtlar");
        // Unlike the user list, a failed count does not keep its former value. An old 0 would
        // leave the device removal enabled although nobody knows whether records are waiting;
        // nullopt blocks it.
        sayi.reset();
    }
    if (!guncel()) co_return;
    bekleyen = sayi;
    Gozlenebilir::bildir();
}

std::optional<SiraliJson> AyarlarEkraniDurumu::json(const std::optional<QString>& metin) {
    return KesintiServisi::jsonMetin(metin);
}

// Works from the two stored texts alone, so it needs neither a screen nor a database. The result
// is empty when the sales setting cannot be read or is not switched on, even if registers are
// listed in the second text.
QList<KasaGirdisi> AyarlarEkraniDurumu::kasalar(const std::optional<QString>& pos,
                                                const std::optional<QString>& kayitlar) {
    QList<KasaGirdisi> l;
    // Satışın okuduğu kural: "enabled" yalnız mantıksal true ise kasa noktaları açıktır.
    const auto ayar = PosAyari::json(pos);
    if (!ayar || !okuma::dogru(*ayar, "enabled")) return l;
    // Satış ve kasa okumalarıyla aynı liste: birinde atlanan nokta burada da görünmez.
    for (const KayitliKasa& k : kayitliKasalar(kayitlar)) {
        // A register whose name is missing or null is still listed, with an empty label, because
        // the choice is stored by id and not by name.
        QString ad;
        if (const Json* n = alanDegeri(k.nokta, "name"); n && !n->is_null()) ad = metinYazimi(*n);
        l.append({ad, k.id});
    }
    return l;
}

// Asks the root for the company database on each call, so that a company change is followed.
// Without a root or an open database the answer is nullopt.
std::optional<QString> AyarlarEkraniDurumu::meta(const QString& anahtar) const {
    const auto kok = kurulum();
    const auto vt = kok ? kok->firmaVeritabani() : nullptr;
    if (!vt) return std::nullopt;
    return vt->meta(anahtar);
}

QList<KasaGirdisi> AyarlarEkraniDurumu::kasalar() const {
    return kasalar(meta(QStringLiteral("pos")), meta(QStringLiteral("pos_registers")));
}

std::optional<qint64> AyarlarEkraniDurumu::seciliKasa() const {
    return seciliKasaOku(meta(QStringLiteral("secili_kasa")));
}

// The id is stored as decimal text, for example 42 as "42", under the key that seciliKasa() reads.
// Without a company database the choice is dropped and nothing is redrawn.
void AyarlarEkraniDurumu::kasaSec(qint64 id) {
    const auto kok = kurulum();
    const auto vt = kok ? kok->firmaVeritabani() : nullptr;
    if (!vt) return;
    // Yazma kuyruğunda yazılır; bekleyen değer meta okumalarında hemen görünür.
    korumaliBaslat("kasa seçimi",
                   vt->metaYazArkada(QStringLiteral("secili_kasa"), QString::number(id)));
    Gozlenebilir::bildir();
}

std::optional<QString> AyarlarEkraniDurumu::rol() const {
    const auto izin = json(meta(QStringLiteral("permissions")));
    // The order of the tests matters. The constant [] must not be used on a missing key, and
    // get<std::string>() would throw on a value that is not text; both cases end as an unknown
    // role instead.
    if (!izin || !izin->contains("role") || !(*izin)["role"].is_string()) return std::nullopt;
    return QString::fromStdString((*izin)["role"].get<std::string>());
}

// Missing parts count as offline. Buttons that need the connection then stay disabled until both
// the sync service and the monitor exist and the monitor reports a connection.
bool AyarlarEkraniDurumu::cevrimici() const {
    const auto kok = kurulum();
    if (!kok || !kok->kesintiServisi() || !kok->izleyici()) return false;
    return kok->izleyici()->durum() == BaglantiDurumu::cevrimici;
}

void AyarlarEkraniDurumu::sesDegistir(bool acik) {
    const auto kok = kurulum();
    if (!kok || !kok->firmaVeritabani()) return;
    // The setting is written before the two notifications, because listeners read it again while
    // redrawing.
    SesKapisi::ayarYaz(kok->metaYaz(), acik);
    SesOrtami& ses = SesOrtami::varsayilan();
    ses.bildir();
    Gozlenebilir::bildir();
    // Recognition is prepared only after switching on, when the environment answers with speech
    // and has no recognition result yet. An existing result, including a refused permission, is
    // not asked for again here.
    if (acik && ses.durum(kok->metaOku()) == SesDurumu::sesli && !ses.sonDurum())
        korumaliBaslat("konuşma tanıma", ses.hazirla());
}

QCoro::Task<> AyarlarEkraniDurumu::sistemAyarlari() {
    auto* k = KurulumKapsami::maybeOf(ekran_);
    // The flag rejects a second start while the first is waiting, and kur() reads it to disable
    // the button. It is set and announced before the wait for that reason.
    if (!k || sistemAyarlariAciliyor) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    sistemAyarlariAciliyor = true;
    Gozlenebilir::bildir();
    bool acildi = false;
    try {
        auto ac = sistemAyarlariniAc(k->urlAc());
        acildi = co_await ac;
    } catch (...) {
        // Açıcının hatası da açılmamış sayılır: düğme meşgul kalmaz, kullanıcı nedenini görür.
        beklenmedikseRaporla("sistem ayarlarını açma");
        acildi = false;
    }
    // Past this point the flag is lowered on success and on failure alike. Both branches below
    // notify, so the button becomes usable again in either case.
    if (!self || !ekran_) co_return;
    sistemAyarlariAciliyor = false;
    if (acildi)
        Gozlenebilir::bildir();
    else
        bildir(QStringLiteral("Sistem ayarları açılamadı; izni cihaz ayarlarından verin."), true);
}

QCoro::Task<> AyarlarEkraniDurumu::web() {
    auto* k = KurulumKapsami::maybeOf(ekran_);
    // Works like the guard in sistemAyarlari(): one opening at a time, with the button disabled
    // through webAciliyor while it runs.
    if (!k || webAciliyor) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    webAciliyor = true;
    Gozlenebilir::bildir();
    auto ac = k->webAc(QString());
    const WebAcmaSonucu sonuc = co_await ac;
    if (!self || !ekran_) co_return;
    webAciliyor = false;
    Gozlenebilir::bildir();
    // An opening with a valid login needs no message and leaves the earlier one standing. A
    // possible login request is shown as plain information, a failed opening as an error.
    switch (sonuc) {
        case WebAcmaSonucu::girisli:
            break;
        case WebAcmaSonucu::girisGerekebilir:
            bildir(QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir."));
            break;
        case WebAcmaSonucu::acilamadi:
            bildir(QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın."), true);
            break;
    }
}

QCoro::Task<> AyarlarEkraniDurumu::cikar() {
    // bekleyen is optional, and an empty optional also differs from 0. So nullopt (not counted yet
    // or count failed) and 3 both stop here; only a known 0 lets the removal go on. kur() applies
    // the same rule to the button.
    if (bekleyen != 0 || cikariliyor) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    // Raised before the question is shown, so a second click cannot open another dialog while the
    // first one is waiting for an answer.
    cikariliyor = true;
    Gozlenebilir::bildir();
    // Her çıkışta bayrak iner; ekran gittiyse dokunulmaz.
    auto bitir = [&self, this] {
        if (!self) return;
        cikariliyor = false;
        Gozlenebilir::bildir();
    };
    auto soru = CikarDiyalogu::ac(ekran_);
    const bool evet = co_await soru;
    if (!self) co_return;
    // The root is fetched after the dialog because the scope may have changed while it was open.
    // The local shared pointer also keeps it alive during the removal.
    auto kok = kurulum();
    if (!evet || !ekran_ || !kok) {
        bitir();
        co_return;
    }
    std::optional<QString> hataMetni;
    try {
        auto cikarma = kok->cihaziCikar();
        co_await cikarma;
    } catch (const DurumHatasi& e) {
        // Çıkarma hizmete bir şey göndermez: bağlantı öğüdü verilmez. Yarıda kalan çıkarma
        // geri alındıysa kök bunu söyler.
        if (e.mesaj() == kGonderilmemisVar) {
            // The count was 0 when the action began, yet the root may still find unsent records.
            // This case gets its own text, a message about a removal that could not be completed
            // is passed on as it is, and other errors become the general text.
            hataMetni = QStringLiteral("Cihaz çıkarılamadı. Gönderilmemiş kayıtlar olabilir.");
        } else if (e.mesaj() == CihazEslestirme::kCikarilamadi) {
            hataMetni = e.mesaj();
        } else {
            hataMetni = yakalananHata("cihazı çıkarma", kCikarmaHatasi);
        }
    } catch (...) {
        hataMetni = yakalananHata("cihazı çıkarma", kCikarmaHatasi);
    }
    // The flag is lowered before the message is set, so the rebuild caused by the message already
    // shows the button in its normal state.
    bitir();
    // Başarıda kökün çıkarılma kancası devralır.
    if (!hataMetni || !self || !ekran_) co_return;
    bildir(*hataMetni, true);
    // A refusal suggests that the displayed count may be out of date. Counting again lets the
    // button and its reason follow the actual number.
    auto yenile = bekleyenYenile();
    co_await yenile;
}

// Returns nullopt if there is no screen to ask on, and otherwise the answer. Callers compare with
// true, so that a missing screen and a refusal both end the action.
QCoro::Task<std::optional<bool>> AyarlarEkraniDurumu::onayla(QString baslik,
                                                             std::optional<QString> metin) {
    if (!ekran_) co_return std::nullopt;
    auto soru = cikarOnayi(ekran_, QStringLiteral("ayar-onay"), baslik, metin);
    const bool evet = co_await soru;
    co_return evet;
}

// Common frame for the actions on a shared device: it allows one at a time, turns exceptions into
// messages and lowers mesgul at the end. islem returns a success text, or nullopt to finish
// silently, and reports failure by throwing. It is taken by value because a coroutine lambda reads
// its captures from the closure object, which must live until the wait is over.
QCoro::Task<> AyarlarEkraniDurumu::kullaniciIsi(KullaniciIslemi islem) {
    if (mesgul) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    mesgul = true;
    Gozlenebilir::bildir();
    std::optional<QString> basari;
    std::optional<QString> hataMetni;
    try {
        auto is = islem();
        basari = co_await is;
    } catch (const ApiHatasi& e) {
        hataMetni = e.mesaj();
    } catch (const DurumHatasi& e) {
        // A DurumHatasi carries internal wording, so its text is not shown directly. The unsent
        // records case is recognised by its message and gets advice; others get the general text.
        // An ApiHatasi above is shown with its own message.
        hataMetni = e.mesaj() == kGonderilmemisVar
                        ? QStringLiteral(
                              "Gönderilmemiş kayıtlar var; önce gönderilmeli. Sonra "
                              "yeniden deneyin.")
                        : kIslemYapilamadi;
    } catch (...) {
        hataMetni = yakalananHata("paylaşımlı cihaz işlemi", kIslemYapilamadi);
    }
    // If the screen has gone, the outcome of the action stands and only its message is lost.
    if (!self || !ekran_) co_return;
    // Lowered before the message is published, because the notification rebuilds the buttons and
    // they read this flag.
    mesgul = false;
    if (hataMetni)
        bildir(*hataMetni, true);
    else if (basari)
        bildir(*basari);
    else
        Gozlenebilir::bildir();
}

QCoro::Task<> AyarlarEkraniDurumu::pinDegistir() {
    auto depo = pinDeposu;
    if (!depo || !ekran_) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    PinDegistirDiyaloguDurumu::Ayar a;
    a.gecerliMi = [](const QString& p) { return PinDeposu::gecerliMi(p); };
    a.gecersizMesaji = QStringLiteral("PIN 4 ile 6 rakam olmalı.");
    // The dialog calls this with the old and the new PIN. nullopt means saved; a text is the
    // reason for refusal. The closure holds the store and not this object, so saving does not
    // depend on the screen still existing.
    a.kaydetIslemi = [depo](QString eski, QString yeni) -> QCoro::Task<std::optional<QString>> {
        PinSonucu sonuc;
        try {
            auto dogrulama = depo->dogrula(eski);
            sonuc = co_await dogrulama;
            // The new PIN is written only after the old one has been confirmed. A wrong old PIN
            // leaves the block normally and is explained below.
            if (sonuc.dogru) {
                auto kurma = depo->kur(yeni);
                co_await kurma;
                co_return std::nullopt;
            }
        } catch (...) {
            // Depo yazılamadı ya da okunamadı: PIN değişmedi.
            beklenmedikseRaporla("cihaz PIN'ini değiştirme");
            // A negative wait marks a store failure. If kur() throws after a correct old PIN,
            // bekle becomes -1 and the next test returns the store message; without this mark the
            // user would read that the PIN was wrong.
            sonuc.bekle = std::chrono::microseconds{-1};
        }
        // The negative value has to be handled before the general test, since it also fills the
        // optional and would otherwise be shown as a waiting time.
        if (sonuc.bekle && sonuc.bekle->count() < 0) co_return kPinDeposunaUlasilamadi;
        if (sonuc.bekle) co_return Metinler::pinBekle(*sonuc.bekle);
        co_return QStringLiteral("PIN yanlış.");
    };
    auto diyalog = PinDegistirDiyalogu::ac(ekran_, std::move(a));
    const bool degisti = co_await diyalog;
    if (degisti && self && ekran_) bildir(QStringLiteral("PIN değiştirildi."));
}

QCoro::Task<> AyarlarEkraniDurumu::biyometriDegistir(bool acik) {
    auto depo = pinDeposu;
    if (!depo || !ekran_) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    // Switching on requires a successful identity check first, switching off does not. If the
    // device offers no biometric object, dogrulandi stays false and the request ends as a failed
    // check.
    if (acik) {
        auto* k = KurulumKapsami::maybeOf(ekran_);
        auto biyometri = k ? k->biyometri() : nullptr;
        bool dogrulandi = false;
        if (biyometri) {
            auto d =
                biyometri->dogrula(QStringLiteral("Lorbek'i açmak için kimliğinizi doğrulayın."));
            dogrulandi = co_await d;
        }
        if (!dogrulandi) {
            // The switch on the screen has already moved at this point. The message triggers a
            // rebuild, and the new switch is drawn from biyometriSecili, which still has the old
            // value, so it returns to its former position.
            if (self && ekran_)
                bildir(QStringLiteral("Kimlik doğrulanamadı; ayar değişmedi."), true);
            co_return;
        }
    }
    bool yazildi = true;
    try {
        auto ayar = depo->biyometriAyarla(acik);
        co_await ayar;
    } catch (...) {
        beklenmedikseRaporla("biyometri ayarı");
        yazildi = false;
    }
    if (!self || !ekran_) co_return;
    if (!yazildi) {
        bildir(kPinDeposunaUlasilamadi, true);
        co_return;
    }
    // Changed only after the store has accepted the value, so the switch shows what was saved. The
    // failure path above leaves it alone and redraws the old state.
    biyometriSecili = acik;
    Gozlenebilir::bildir();
}

QCoro::Task<> AyarlarEkraniDurumu::paylasimliYap() {
    if (!ekran_) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    auto diyalog = PaylasimliYapDiyalogu::ac(ekran_);
    const std::optional<QString> pin = co_await diyalog;
    if (!pin || !self || !ekran_) co_return;
    // Read after the dialog, since the root may have been replaced while the user was entering the
    // PIN.
    auto kok = kurulum();
    if (!kok) co_return;
    auto oturum = kok->oturumYoneticisi();
    // The PIN is copied into the closure and the session manager is held there too, so the action
    // runs without reading members of this object.
    auto is = kullaniciIsi([oturum, p = *pin]() -> QCoro::Task<std::optional<QString>> {
        auto yap = oturum->paylasimliYap(p);
        co_await yap;
        co_return QStringLiteral("Cihaz paylaşımlı oldu.");
    });
    co_await is;
}

QCoro::Task<> AyarlarEkraniDurumu::paylasimliPinDegistir() {
    auto kok = kurulum();
    if (!kok || !ekran_) co_return;
    auto oturum = kok->oturumYoneticisi();
    const auto kasa = oturum->acikKasa();
    if (!kasa) co_return;
    // The id is fixed before the dialog opens, so the change applies to the user who asked for it
    // even if another session is opened meanwhile.
    const qint64 id = kasa->kullaniciId();
    QPointer<AyarlarEkraniDurumu> self(this);
    // Shared between the dialog's closure and this coroutine: the closure sets it when the user is
    // deleted after too many attempts, and the code after the dialog reads it.
    auto silindi = std::make_shared<bool>(false);
    auto kasalar = oturum->kasalar();
    PinDegistirDiyaloguDurumu::Ayar a;
    a.gecerliMi = [](const QString& p) { return KullaniciKasasi::gecerliMi(p); };
    a.gecersizMesaji = QStringLiteral("PIN 6 rakam olmalı.");
    a.kaydetIslemi = [kasalar, id, silindi](QString eski,
                                            QString yeni) -> QCoro::Task<std::optional<QString>> {
        // Separates two kinds of failure. A KasaAcilamadi fills it with details of the refusal;
        // after another exception it stays empty and the general text is returned.
        std::optional<KasaSonucu> red;
        try {
            auto degisim = kasalar->pinDegistir(id, eski, yeni);
            co_await degisim;
            co_return std::nullopt;
        } catch (const KasaAcilamadi& e) {
            red = e.sonuc();
        } catch (...) {
            // Diyalog meşgul kalmasın: genel ileti.
            beklenmedikseRaporla("kullanıcı PIN'ini değiştirme");
        }
        if (!red) co_return kIslemYapilamadi;
        // Deletion is tested first because it is final: neither a waiting time nor another attempt
        // would help a user who is no longer on the device.
        if (red->silindi) {
            *silindi = true;
            co_return QStringLiteral(
                "Çok fazla yanlış deneme. Bu kullanıcı cihazdan silindi; yönetici çevrimiçiyken "
                "yeniden eklemeli.");
        }
        if (red->bekle) co_return Metinler::pinBekle(*red->bekle);
        co_return QStringLiteral("PIN yanlış.");
    };
    auto diyalog = PinDegistirDiyalogu::ac(ekran_, std::move(a));
    const bool degisti = co_await diyalog;
    // Handled before the checks on self and ekran_, and without them. The deleted user's session
    // has to be closed even if the screen disappeared, and the local session manager is enough for
    // that.
    if (*silindi) {
        auto cikis = oturum->cik();
        co_await cikis;
        co_return;
    }
    if (degisti && self && ekran_) bildir(QStringLiteral("PIN değiştirildi."));
}

QCoro::Task<> AyarlarEkraniDurumu::kullaniciEkle() {
    auto kok = kurulum();
    if (!kok || !ekran_) co_return;
    Gezgin* gezgin = Gezgin::of(ekran_);
    if (!gezgin) co_return;
    QPointer<AyarlarEkraniDurumu> self(this);
    auto sayfa = gezgin->it(new KullaniciEkleEkrani(kok->oturumYoneticisi()),
                            QStringLiteral("kullanici-ekle"));
    const QVariant sonuc = co_await sayfa;
    // The page hands back the added user. If it closes with a result that is not a KasaKaydi,
    // nobody was added and nothing is announced.
    if (!sonuc.canConvert<KasaKaydi>() || !self || !ekran_) co_return;
    bildir(Metinler::kullaniciEklendi(sonuc.value<KasaKaydi>().ad));
    // Besides the count, this reloads the user list, which the limit of 10 and the removal dialog
    // depend on.
    auto yenile = bekleyenYenile();
    co_await yenile;
}

QCoro::Task<> AyarlarEkraniDurumu::kullaniciCikar() {
    auto kok = kurulum();
    if (!kok || !ekran_) co_return;
    auto oturum = kok->oturumYoneticisi();
    const auto kasa = oturum->acikKasa();
    QList<KasaKaydi> adaylar;
    // The signed-in user is left out of the candidates, as leaving oneself goes through
    // buCihazdanCik(). A list that has not been loaded is treated as empty.
    for (const KasaKaydi& k : kullanicilar.value_or(QList<KasaKaydi>()))
        if (!kasa || k.id != kasa->kullaniciId()) adaylar << k;
    QPointer<AyarlarEkraniDurumu> self(this);
    auto secim = KullaniciSecDiyalogu::ac(ekran_, adaylar);
    const std::optional<KasaKaydi> secilen = co_await secim;
    if (!secilen || !self || !ekran_) co_return;
    auto soru = onayla(Metinler::kullaniciCikarSoru(secilen->ad), std::nullopt);
    const std::optional<bool> evet = co_await soru;
    // The comparison covers both no and nullopt; only an explicit yes leads to the removal.
    if (evet != true || !self || !ekran_) co_return;
    const KasaKaydi k = *secilen;
    auto is = kullaniciIsi([oturum, k]() -> QCoro::Task<std::optional<QString>> {
        auto cikarma = oturum->kullaniciCikar(k.id);
        co_await cikarma;
        co_return Metinler::kullaniciCikarildi(k.ad);
    });
    co_await is;
}

// The order is fixed: confirmation, register handover if needed, sending, then deletion. The
// handover can create records itself, so the sending has to come after it, and deletion comes last
// because the user can only be added again by an administrator.
QCoro::Task<> AyarlarEkraniDurumu::buCihazdanCik() {
    auto kok = kurulum();
    if (!kok || !ekran_) co_return;
    auto oturum = kok->oturumYoneticisi();
    const auto kasa = oturum->acikKasa();
    if (!kasa) co_return;
    const qint64 id = kasa->kullaniciId();
    QPointer<AyarlarEkraniDurumu> self(this);
    auto soru = onayla(QStringLiteral("Bu cihazdan çık"),
                       QStringLiteral("Bu cihazdaki kullanıcınız silinir; yeniden kullanmak için "
                                      "yönetici sizi çevrimiçiyken eklemeli. Yazdığınız kayıtlar "
                                      "silinmez, gönderilmeye devam eder."));
    const std::optional<bool> evet = co_await soru;
    if (evet != true || !self || !ekran_) co_return;
    // A negative answer ends the departure before anything has been sent or deleted.
    auto kapi = kasaDevriGerekirse(ekran_, oturum);
    const bool gecebilir = co_await kapi;
    if (!gecebilir || !self || !ekran_) co_return;
    auto is = kullaniciIsi([kok, oturum, id]() -> QCoro::Task<std::optional<QString>> {
        // Yazdıkları (devir olayları dahil) kullanıcı çıkmadan gitmeli: gönderim olmadıysa
        // çıkarılmaz, neden ileti satırında görünür.
        if (const auto servis = kok->kesintiServisi()) {
            auto esitleme = servis->simdiEsitle();
            const bool gitti = co_await esitleme;
            // Leaves the closure before kullaniciCikar() is reached. kullaniciIsi() catches the
            // exception, recognises the text and shows the advice to send first.
            if (!gitti) throw DurumHatasi(kGonderilmemisVar);
        }
        auto cikarma = oturum->kullaniciCikar(id);
        co_await cikarma;
        co_return std::nullopt;
    });
    co_await is;
}

// --- ekran ---------------------------------------------------------------------------------

AyarlarEkrani::AyarlarEkrani(QWidget* ust) : QWidget(ust), durum_(new AyarlarEkraniDurumu(this)) {
    setObjectName(QStringLiteral("ekran-ayarlar"));
    sutun_ = ortaliSayfa(this, 720);
    // The scroll area is expected as a direct child, placed there by ortaliSayfa(). basaKaydir()
    // does nothing if none was found.
    kaydirma_ = findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    sutun_->setContentsMargins(24, 24, 24, 24);
    sutun_->setSpacing(12);
    sutun_->addWidget(baslikMetni(QStringLiteral("Ayarlar"), 1));
    mesaj_ = new MesajSatiri(QStringLiteral("ayar-mesaj"));
    sutun_->addWidget(mesaj_);
    // The column now holds the heading at 0, the message line at 1 and the stretch at 2. kur()
    // inserts the content at index 2 and relies on this order.
    sutun_->addStretch(1);
    yenileyici_ = new Yenileyici(this, [this] {
        // Kök şirket değiştirirken ya da cihazı çıkarırken veritabanı kapalı olabilir: tutma
        // bitince kök bildirir, ekran o zaman kurulur.
        if (const auto kok = durum_->kurulum(); kok && kok->surenDegisim()) return;
        kur();
    });
    // Only the state is watched from the start; the root and its services are added at the first
    // showing.
    yenileyici_->izle(durum_);
}

void AyarlarEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Set by hideEvent() and consumed once, ahead of the basladi_ test, because the scroll reset
    // concerns later showings as well.
    if (ustteAc_) {
        ustteAc_ = false;
        basaKaydir();
    }
    // Everything below is done at the first showing only. Repeating it would connect the scope
    // signal again and run the handler several times per change.
    if (basladi_) return;
    basladi_ = true;
    auto kapsamaBaglan = [this] {
        // Releases everything, including the state object watched since the constructor, so durum_
        // has to be added again on the next line. Without that, messages and flags would no longer
        // redraw the screen.
        yenileyici_->birak();
        yenileyici_->izle(durum_);
        yenileyici_->izle(&SesOrtami::varsayilan());
        if (const auto kok = durum_->kurulum()) {
            yenileyici_->izle(kok.get());
            yenileyici_->izle(kok->kesintiServisi().get());
            yenileyici_->izle(kok->izleyici().get());
            yenileyici_->izle(kok->oturumYoneticisi().get());
        }
        durum_->kapsamDegisti();
    };
    kapsam_ = KurulumKapsami::maybeOf(this);
    if (kapsam_)
        connect(kapsam_, &KurulumKapsami::degisti, this,
                korumali("ayarlar kapsamı", kapsamaBaglan));
    // The signal reports only later changes, so the present scope is connected by a direct call.
    kapsamaBaglan();
    kur();
}

void AyarlarEkrani::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Kendisi gizlendi (kabukta başka hedef seçildi): yeniden seçilince başından açılır. Üstüne
    // bir sayfa (yazıcı ayarları, kullanıcı ekleme) itilince kabukla birlikte gizlenir ama kendisi
    // gizli değildir: o sayfadan dönen kullanıcı kaldığı yeri görür.
    if (isHidden()) ustteAc_ = true;
}

void AyarlarEkrani::basaKaydir() {
    if (!kaydirma_) return;
    if (QWidget* w = kaydirma_->widget(); w && w->layout()) w->layout()->activate();
    kaydirma_->verticalScrollBar()->setValue(0);
}

CanliEtiket* AyarlarEkrani::neden(const QString& metin, const QString& anahtar) {
    // Neden bir ileti değil, yanındaki düğmenin durumunun açıklamasıdır: sayfayı kendi yerine
    // kaydırmaz (ekran her kuruluşta, bekleyen sayısı gelince de, en alttaki nedene inerdi) ve
    // ekran okuyucuya yalnız önceki kuruluştakinden farklıysa bildirilir.
    auto* e = new CanliEtiket;
    e->setObjectName(anahtar);
    e->setProperty("hata", true);
    e->setText(metin);
    e->setAccessibleName(metin);
    e->show();
    // Two maps are kept: nedenler_ has the texts of the previous build, yeniNedenler_ collects
    // those of the current one. If "cikar-nedeni" changes from the checking text to the unsent
    // records text, it is announced; the same text in the next build stays silent.
    yeniNedenler_.insert(anahtar, metin);
    if (nedenler_.value(anahtar) != metin) canliBolgeBildir(e);
    return e;
}

// Rebuilds the content from the current state instead of updating single controls, so a section
// needs no code of its own for changes. The message line lies outside the content and is kept.
void AyarlarEkrani::kur() {
    yeniNedenler_.clear();
    if (durum_->mesaj)
        mesaj_->goster(*durum_->mesaj, durum_->hata);
    else
        mesaj_->temizle();

    // Odaktaki denetim yeniden kurulunca aynı kimlikli yenisine geçer.
    QString odakAdi;
    // The name must be read before the old content is hidden, because hiding a widget takes the
    // focus away from it.
    if (QWidget* odak = QApplication::focusWidget(); odak && icerik_ && icerik_->isAncestorOf(odak))
        odakAdi = odak->objectName();
    if (icerik_) {
        icerik_->hide();
        icerik_->setProperty("lorbek_kaldirildi", true);
        // Deletion is deferred because a rebuild can start from a click or toggle inside this very
        // content; deleting at once would destroy the sender while its signal is still running.
        icerik_->deleteLater();
    }
    auto* icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("ayarlar-listesi"));
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    icerik_ = icerik;

    const auto kok = durum_->kurulum();
    // Without an open company database the content stays empty, and the screen shows its heading
    // and message line. The section methods rely on this test and use the root without checking
    // it.
    if (kok && kok->firmaVeritabani()) {
        kasaBolumu(l);
        guvenlikBolumu(l);
        sesBolumu(l);

        l->addWidget(baslikMetni(QStringLiteral("Yazıcı"), 2));
        l->addWidget(
            ayarDugmesi(QStringLiteral("Yazıcı ayarları"), QStringLiteral("ayar-yazici"), true,
                        [this, kok] {
                            if (Gezgin* g = Gezgin::of(this))
                                korumaliBaslat("yazıcı ayarları",
                                               g->it(new YaziciAyarlari(kok),
                                                     QStringLiteral("yazici-ayarlari")));
                        }),
            0, Qt::AlignLeft);

        l->addWidget(baslikMetni(QStringLiteral("Web paneli"), 2));
        auto* d = durum_;
        l->addWidget(
            ayarDugmesi(QStringLiteral("Lorbek'i aç"), QStringLiteral("ayar-web"),
                        !durum_->webAciliyor, [d] { korumaliBaslat("web paneli", d->web()); }),
            0, Qt::AlignLeft);

        l->addWidget(baslikMetni(QStringLiteral("Cihaz bilgisi"), 2));
        l->addWidget(
            aciklamaMetni(QStringLiteral("Sürüm: ") + kok->surum(), QStringLiteral("ayar-surum")));
        // A missing code and an empty one look the same to the user: both appear as "-".
        const auto kod = durum_->meta(QStringLiteral("short_code"));
        l->addWidget(aciklamaMetni(
            QStringLiteral("Cihaz kodu: ") + (kod && !kod->isEmpty() ? *kod : QStringLiteral("-")),
            QStringLiteral("ayar-cihaz-kodu")));
        const auto son =
            saatMetni(durum_->meta(QStringLiteral("snapshot_server_time")), gercekSaat());
        l->addWidget(aciklamaMetni(
            QStringLiteral("Son eşitleme: ") + son.value_or(QStringLiteral("Henüz eşitlenmedi")),
            QStringLiteral("ayar-son-esitleme")));

        // An unknown count gives a disabled button with the checking text, 2 gives a disabled
        // button with the unsent records text, and 0 gives an active button without a reason.
        const bool cikarilabilir = durum_->bekleyen == 0 && !durum_->cikariliyor;
        l->addWidget(ayarDugmesi(QStringLiteral("Cihazı bu hesaptan çıkar"),
                                 QStringLiteral("ayar-cihazi-cikar"), cikarilabilir,
                                 [d] { korumaliBaslat("cihazı çıkarma", d->cikar()); }),
                     0, Qt::AlignLeft);
        // Çıkarma sürerken düğme kapalıdır ama bir nedeni yoktur.
        if (durum_->bekleyen != 0)
            l->addWidget(neden(
                durum_->bekleyen
                    ? QStringLiteral("Gönderilmemiş kayıtlar ya da fiş fotoğrafları var; önce "
                                     "gönderilmeli. İnternete bağlanıp Kayıtlar ekranından "
                                     "\"Şimdi eşitle\"yi kullanın.")
                    : QStringLiteral("Gönderilmemiş kayıtlar denetleniyor."),
                QStringLiteral("cikar-nedeni")));
    }
    // Başlık ve ileti satırından sonra, alttaki esnemeden önce.
    sutun_->insertWidget(2, icerik);
    // Düzene eklenen çocuk ancak bir sonraki turda kendiliğinden görünürdü.
    icerik->show();

    // Replaced as a whole, so a reason missing from this build is forgotten and will be announced
    // again when it returns.
    nedenler_ = yeniNedenler_;

    // The search covers the new content only, as the old one still holds controls of the same name
    // until its deletion. A control that is now disabled cannot take the focus, which happens when
    // a click makes its own button busy.
    if (!odakAdi.isEmpty())
        if (auto* yeni = icerik->findChild<QWidget*>(odakAdi); yeni && yeni->isEnabled())
            yeni->setFocus(Qt::OtherFocusReason);
}

void AyarlarEkrani::kasaBolumu(QVBoxLayout* l) {
    l->addWidget(baslikMetni(QStringLiteral("Kasa noktası seçimi"), 2));
    // Three cases follow: no register gives an explanation, a single one is named without a
    // choice, and from two upwards one option per register is offered.
    const QList<KasaGirdisi> kasalar = durum_->kasalar();
    if (kasalar.isEmpty()) {
        l->addWidget(aciklamaMetni(
            QStringLiteral("Bu firmada hızlı satış kapalı ya da kasa noktası tanımlı değil."),
            QStringLiteral("ayar-kasa-yok")));
        return;
    }
    if (kasalar.size() == 1) {
        l->addWidget(aciklamaMetni(
            QStringLiteral("Tek kasa noktası var, otomatik kullanılır: ") + kasalar[0].ad,
            QStringLiteral("ayar-tek-kasa")));
        return;
    }
    const auto secili = durum_->seciliKasa();
    auto* satir = new QWidget;
    satir->setObjectName(QStringLiteral("ayar-kasalar"));
    auto* sd = new SaranDuzen(8, SaranDuzen::Hiza::bas, satir);
    sd->setContentsMargins(0, 0, 0, 0);
    auto* d = durum_;
    for (const KasaGirdisi& k : kasalar) {
        const qint64 id = k.id;
        // secili is optional; if nothing has been stored it equals no id, and no option appears
        // selected.
        auto* c =
            new Secenek({k.ad, std::nullopt, secili == id, [d, id] { d->kasaSec(id); }, false});
        c->setObjectName(QStringLiteral("ayar-kasa-%1").arg(id));
        sd->addWidget(c);
    }
    l->addWidget(satir);
}

// Draws one of two layouts. A shared device shows the session's PIN, user management and
// departure; a personal one shows the device PIN, biometrics and, for an administrator, the change
// to shared use. kur() must have confirmed the root beforehand.
void AyarlarEkrani::guvenlikBolumu(QVBoxLayout* l) {
    const auto kok = durum_->kurulum();
    auto* d = durum_;
    const bool cevrimici = d->cevrimici();
    if (kok->paylasimli()) {
        auto oturum = kok->oturumYoneticisi();
        const auto& kullanici = oturum->kullanici();
        // On a shared device the section describes the signed-in user, so without one it is left
        // out entirely, heading included.
        if (!kullanici) return;
        l->addWidget(baslikMetni(QStringLiteral("Güvenlik"), 2));
        l->addWidget(
            ayarDugmesi(QStringLiteral("PIN değiştir"), QStringLiteral("ayar-pin-degistir"),
                        !d->mesgul,
                        [d] { korumaliBaslat("PIN değiştirme", d->paylasimliPinDegistir()); }),
            0, Qt::AlignLeft);
        l->addWidget(aciklamaMetni(QStringLiteral("Paylaşımlı cihazda biyometrik giriş kapalıdır."),
                                   QStringLiteral("ayar-biyometri-kapali")));
        l->addWidget(baslikMetni(QStringLiteral("Kullanıcılar"), 2));
        const std::optional<QString> rol =
            kullanici->rol.isEmpty() ? std::nullopt : std::optional<QString>(kullanici->rol);
        l->addWidget(aciklamaMetni(Metinler::oturumSatiri(kullanici->ad, rol),
                                   QStringLiteral("ayar-oturum")));
        l->addWidget(ayarDugmesi(QStringLiteral("Kullanıcı değiştir"),
                                 QStringLiteral("ayar-kullanici-degistir"), !d->mesgul,
                                 [this, oturum] {
                                     korumaliBaslat("kullanıcı değişimi",
                                                    lorbek::kullaniciDegistir(this, oturum));
                                 }),
                     0, Qt::AlignLeft);
        const bool yonetici = kullanici->rol == QLatin1String("yonetici");
        if (yonetici) {
            // A list not loaded yet counts as 0. With 9 users adding is possible while online;
            // with 10 the button is disabled and the limit is given as the reason.
            const qsizetype sayi = d->kullanicilar ? d->kullanicilar->size() : 0;
            l->addWidget(
                ayarDugmesi(QStringLiteral("Kullanıcı ekle"), QStringLiteral("ayar-kullanici-ekle"),
                            cevrimici && sayi < 10 && !d->mesgul,
                            [d] { korumaliBaslat("kullanıcı ekleme", d->kullaniciEkle()); }),
                0, Qt::AlignLeft);
            // Being offline is named before the limit, and both reasons share one key, so at most
            // one of them appears.
            if (!cevrimici)
                l->addWidget(neden(kInternetGerekir, QStringLiteral("kullanici-ekle-nedeni")));
            else if (sayi >= 10)
                l->addWidget(neden(QStringLiteral("Bu cihazda en çok 10 kullanıcı olabilir."),
                                   QStringLiteral("kullanici-ekle-nedeni")));
            l->addWidget(
                ayarDugmesi(QStringLiteral("Kullanıcıyı çıkar"),
                            QStringLiteral("ayar-kullanici-cikar"), cevrimici && !d->mesgul,
                            [d] { korumaliBaslat("kullanıcı çıkarma", d->kullaniciCikar()); }),
                0, Qt::AlignLeft);
        }
        l->addWidget(ayarDugmesi(QStringLiteral("Bu cihazdan çık"),
                                 QStringLiteral("ayar-bu-cihazdan-cik"), cevrimici && !d->mesgul,
                                 [d] { korumaliBaslat("bu cihazdan çıkış", d->buCihazdanCik()); }),
                     0, Qt::AlignLeft);
        // An administrator already sees this reason under the add button; repeating it would show
        // and announce the same sentence twice.
        if (!cevrimici && !yonetici)
            l->addWidget(neden(kInternetGerekir, QStringLiteral("kullanici-cikis-nedeni")));
        return;
    }
    // On a personal device the whole section depends on the PIN store, including the button for
    // shared use further down.
    if (!d->pinDeposu) return;
    l->addWidget(baslikMetni(QStringLiteral("Güvenlik"), 2));
    l->addWidget(ayarDugmesi(QStringLiteral("PIN değiştir"), QStringLiteral("ayar-pin-degistir"),
                             true, [d] { korumaliBaslat("PIN değiştirme", d->pinDegistir()); }),
                 0, Qt::AlignLeft);
    if (d->biyometriVar) {
        QWidget* satir = nullptr;
        auto* anahtar = sarilanSecim(QStringLiteral("Parmak izi veya yüz tanıma ile aç"), satir);
        anahtar->setObjectName(QStringLiteral("ayar-biyometri"));
        // The state is set before the signal is connected. In the reverse order, drawing an
        // enabled switch would emit toggled and start the identity check on a rebuild.
        anahtar->setChecked(d->biyometriSecili);
        connect(anahtar, &QCheckBox::toggled, this, korumali("biyometri", [d](bool b) {
                    korumaliBaslat("biyometri", d->biyometriDegistir(b));
                }));
        l->addWidget(satir);
    }
    // The role comes from the stored permissions here, whereas the shared layout takes it from the
    // signed-in user.
    if (d->rol() == QStringLiteral("yonetici")) {
        l->addWidget(ayarDugmesi(QStringLiteral("Bu cihazı paylaşımlı yap"),
                                 QStringLiteral("ayar-paylasimli-yap"), cevrimici && !d->mesgul,
                                 [d] { korumaliBaslat("paylaşımlı yap", d->paylasimliYap()); }),
                     0, Qt::AlignLeft);
        if (!cevrimici)
            l->addWidget(
                neden(QStringLiteral("Paylaşımlı yapmak için internet bağlantısı gerekir."),
                      QStringLiteral("paylasimli-yap-nedeni")));
    }
}

void AyarlarEkrani::sesBolumu(QVBoxLayout* l) {
    const auto kok = durum_->kurulum();
    SesOrtami& ses = SesOrtami::varsayilan();
    const MetaOku oku = kok->metaOku();
    const SesDurumu durum = ses.durum(oku);
    const std::optional<TanimaDurumu> tanima = ses.sonDurum();
    l->addWidget(baslikMetni(QStringLiteral("Erişilebilirlik ve ses"), 2));
    QWidget* satir = nullptr;
    auto* anahtar = sarilanSecim(QStringLiteral("Sesli asistan"), satir);
    anahtar->setObjectName(QStringLiteral("ayar-sesli-asistan"));
    // Set before connecting, as with the biometric switch, so that a rebuild does not write the
    // setting again.
    anahtar->setChecked(SesKapisi::ayarAcik(oku));
    auto* d = durum_;
    connect(anahtar, &QCheckBox::toggled, this,
            korumali("sesli asistan", [d](bool b) { d->sesDegistir(b); }));
    l->addWidget(satir);
    QString metin;
    switch (durum) {
        case SesDurumu::kapali:
            metin =
                QStringLiteral("Kapalı. Açınca komutları söyleyerek ya da yazarak verebilirsiniz.");
            break;
        // Written commands can have several causes, so the last recognition result selects the
        // explanation. Without a known cause the general sentence is used. Only the refused
        // permission also gets a button to the system settings below, since the user can change
        // that there.
        case SesDurumu::yazili:
            if (tanima == TanimaDurumu::izinYok)
                metin = QStringLiteral(
                    "Mikrofon ya da konuşma tanıma izni verilmedi; komutlar "
                    "yazılarak verilir.");
            else if (tanima == TanimaDurumu::cihazdaTurkceYok)
                metin = QStringLiteral(
                    "Bu cihazda Türkçe çevrimdışı tanıma yok; komutu yazabilirsiniz.");
            else
                metin = QStringLiteral("Bu cihazda komutlar yazılarak verilir.");
            break;
        case SesDurumu::sesli:
            metin = QStringLiteral(
                "Konuşma cihazda tanınır; ses kaydedilmez ve gönderilmez. Para hareketi sesli "
                "okunur, 'evet, onayla' ya da düğmeyle onaylanır.");
            break;
    }
    l->addWidget(aciklamaMetni(metin, QStringLiteral("ayar-sesli-asistan-durum")));
    if (durum == SesDurumu::yazili && tanima == TanimaDurumu::izinYok)
        l->addWidget(ayarDugmesi(QStringLiteral("Sistem ayarlarını aç"),
                                 QStringLiteral("ayar-sistem-ayarlari"), !d->sistemAyarlariAciliyor,
                                 [d] { korumaliBaslat("sistem ayarları", d->sistemAyarlari()); }),
                     0, Qt::AlignLeft);
}

}  // namespace lorbek
