/*
 * Stores business events in the local database while the device may be offline, and keeps that
 * queue moving towards the server. A write enters through yaz, which runs kapi, then the caller's
 * operation, which reaches olaylariYaz by way of olayYaz; on a shared device the batch goes on to
 * imzaliYaz to be signed. After a successful write, on reconnection and on a timer, gonder empties
 * the queue, and a clean send leads to attachment upload and a snapshot download. The flags
 * kapandi_, esli_ and tekrarPlanli_ and the counter goruntuSayaci_ link these flows, and are
 * tested again after suspension points because they may have changed meanwhile. Objects come from
 * yeni, are started with baslat and are ended with dispose.
 */
#include "kesinti/kesinti_servisi.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/ek_yukleyici.h"
#include "esitleme/imza.h"
#include "hesap/dec.h"
#include "hesap/hesap_hatasi.h"
#include "kesinti/oturum_kaynagi.h"
#include "metin/kod_noktasi.h"
#include "metin/tutar_metni.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kGirisGerekli = QStringLiteral("Kayıt için kullanıcı girişi gerekli.");
const QString kPaketYok = QStringLiteral("Bu pakette kesinti ekranları henüz yok.");
const QString kTurYok = QStringLiteral("Bu işlem bu pakette kesintide yapılamaz.");
const QString kEslenmemis = QStringLiteral("Cihaz henüz eşlenmemiş.");
const QString kYazilamadi = QStringLiteral("Kayıt yazılamadı; yeniden deneyin.");
const QString kTutarHatasi =
    QStringLiteral("Tutar sıfırdan büyük olmalı ve en çok 2 ondalık içermeli.");
const QString kAciklamaHatasi = QStringLiteral("Açıklama en çok 500 karakter olabilir.");

// Meta counter names that imzaliYaz reads ahead of the write, because a signed event must already
// contain its numbers.
const QString kCihazSirasi = QStringLiteral("next_device_seq");
const QString kGeciciSira = QStringLiteral("next_offline_seq");

// The two limits act differently: a longer description is refused by aciklamaDenetle, while longer
// voice text is cut in olayTaslagi and the event is still written.
constexpr qsizetype kEnCokAciklama = 500;
constexpr qsizetype kEnCokSesKarakteri = 500;

// Paketlerin çevrimdışı yazabileceği olay türleri.
const std::vector<OlayTuru>* izinliTurler(const QString& paket) {
    static const std::vector<OlayTuru> isletme = {
        OlayTuru::saleCreate,    OlayTuru::saleCancel,    OlayTuru::paymentCreate,
        OlayTuru::expenseCreate, OlayTuru::contactCreate, OlayTuru::recordCancel,
        OlayTuru::shiftHandover,
    };
    static const std::vector<OlayTuru> apartman = {
        OlayTuru::aidatCollect,
        OlayTuru::expenseCreate,
        OlayTuru::recordCancel,
        OlayTuru::shiftHandover,
    };
    static const std::vector<OlayTuru> kisisel = {
        OlayTuru::incomeCreate,
        OlayTuru::expenseCreate,
        OlayTuru::recordCancel,
        OlayTuru::shiftHandover,
    };
    // The returned pointer refers to a static list, so callers may keep it. A null result means
    // the package has no offline writing at all, which kapi reports differently from a type that
    // is absent from the list.
    if (paket == u"ticari" || paket == u"esnaf" || paket == u"seyyar") return &isletme;
    if (paket == u"apartman") return &apartman;
    if (paket == u"kisisel") return &kisisel;
    return nullptr;
}

int utcYili(An an) {
    // floor rounds towards the past, so an instant before 1970 also falls on its own day; a plain
    // duration cast would round it towards the epoch and give the following day.
    const std::chrono::year_month_day gun{std::chrono::floor<std::chrono::days>(an)};
    return int(gun.year());
}

}  // namespace

// --- kuruluş ve yaşam -----------------------------------------------------------------

std::shared_ptr<KesintiServisi> KesintiServisi::yeni(
    std::shared_ptr<Veritabani> vt, std::shared_ptr<Gonderici> gonderici,
    std::shared_ptr<AnlikGoruntu> goruntu, std::shared_ptr<EkYukleyici> ekYukleyici,
    std::shared_ptr<BaglantiIzleyici> izleyici, std::shared_ptr<IptalKurali> iptalKurali,
    std::shared_ptr<OturumKaynagi> oturum, Zamanlama zamanlama) {
    // The constructor is private, so make_shared cannot reach it. Wiring waits for baglan because
    // weak_from_this yields an empty pointer until a shared_ptr owns the object.
    std::shared_ptr<KesintiServisi> s(new KesintiServisi(
        std::move(vt), std::move(gonderici), std::move(goruntu), std::move(ekYukleyici),
        std::move(izleyici), std::move(iptalKurali), std::move(oturum), std::move(zamanlama)));
    s->baglan();
    return s;
}

// sonBaglanti_ reads the member izleyici_, as the parameter of the same name has been moved from
// by then; this relies on izleyici_ being declared earlier in the class. The watcher must not be
// null, since it is dereferenced here, while a null cancel rule is reported by the exception
// below.
KesintiServisi::KesintiServisi(std::shared_ptr<Veritabani> vt, std::shared_ptr<Gonderici> gonderici,
                               std::shared_ptr<AnlikGoruntu> goruntu,
                               std::shared_ptr<EkYukleyici> ekYukleyici,
                               std::shared_ptr<BaglantiIzleyici> izleyici,
                               std::shared_ptr<IptalKurali> iptalKurali,
                               std::shared_ptr<OturumKaynagi> oturum, Zamanlama zamanlama)
    : vt_(std::move(vt)),
      gonderici_(std::move(gonderici)),
      goruntu_(std::move(goruntu)),
      ekYukleyici_(std::move(ekYukleyici)),
      izleyici_(std::move(izleyici)),
      iptalKurali_(std::move(iptalKurali)),
      oturum_(std::move(oturum)),
      zamanlama_(std::move(zamanlama)),
      sonBaglanti_(izleyici_->durum()) {
    if (!iptalKurali_)
        throw ArgumanHatasi(QStringLiteral("iptalKurali"), QVariant(),
                            QStringLiteral("İptal kuralı verilmeli."));
}

KesintiServisi::~KesintiServisi() = default;

void KesintiServisi::baglan() {
    // Dinleyiciler korumalıdır; sunucu saati yoklamanın içinden gelir, hatası yoklamayı bozmaz.
    izleyici_->dinle(this, [this] { baglantiDegisti(); });
    gonderici_->dinle(this, [this] { bildir(); });
    // The service owns izleyici_, so a strong pointer inside the watcher's callback would form a
    // cycle and keep both alive. With the weak one, a clock reading that arrives after the service
    // is gone does nothing.
    std::weak_ptr<KesintiServisi> zayif = weak_from_this();
    izleyici_->setSunucuSaati([zayif](An an) {
        koru("sunucu saati", [&] {
            if (auto s = zayif.lock()) s->sunucuSaatiGordu(an);
        });
    });
}

QCoro::Task<> KesintiServisi::baslat() {
    auto self = shared_from_this();
    // The state is refreshed before the timer and the first send, because goruntuTuru returns at
    // once while esli_ is false.
    auto yenile = durumuYenile();
    co_await yenile;
    // The old timer is destroyed before a new one is made, so calling this again does not leave
    // two rounds ticking.
    zamanlayici_.reset();
    std::weak_ptr<KesintiServisi> zayif = self;
    zamanlayici_ = zamanlama_.zamanlayici(zamanlama_.tur, [zayif] {
        if (auto s = zayif.lock())
            s->gorevler_.baslat("anlık görüntü turu", s->anlikGoruntuTurunu());
    });
    if (cevrimici()) gorevler_.baslat("gönderim", gonder());
}

void KesintiServisi::dispose() {
    // Set before the tasks are cancelled: a coroutine woken by iptalEt then finds kapandi_ already
    // true at its next check and stops instead of starting new work.
    kapandi_ = true;
    // Süren işler bir sonraki adımlarında durur; bekleyen yeniden deneme hemen uyanır.
    gorevler_.iptalEt();
    zamanlayici_.reset();
    QObject::disconnect(izleyici_.get(), nullptr, this, nullptr);
    izleyici_->setSunucuSaati({});
    QObject::disconnect(gonderici_.get(), nullptr, this, nullptr);
    // Removes the listeners of this object's own signal, whoever they belong to; the calls above
    // only cut what this object listens to.
    disconnect(this, &Gozlenebilir::degisti, nullptr, nullptr);
}

// --- yazma kapısı ve olay kaydı --------------------------------------------------------

QCoro::Task<std::optional<YazmaSonucu>> KesintiServisi::kapi(OlayTuru tur) {
    auto self = shared_from_this();
    // The login, package and type checks come first since they need no state refresh. On a device
    // without a session source paylasimliCihaz is false, so the login checks are skipped and
    // oturum_ is not dereferenced.
    if (paylasimliCihaz() && !girisVar()) co_return YazmaSonucu::red(kGirisGerekli);
    if (!kesintiEkranlariAcik()) co_return YazmaSonucu::red(kPaketYok);
    if (!turIzinli(tur)) co_return YazmaSonucu::red(kTurYok);
    // Pairing is read afresh for each write, so esli_ below does not depend on when the state was
    // last refreshed. The refresh also notifies listeners, even if the write is refused
    // afterwards.
    auto yenile = durumuYenile();
    co_await yenile;
    if (!esli_) co_return YazmaSonucu::red(kEslenmemis);
    if (paylasimliCihaz()) {
        // Kullanıcı durum yenilenirken çıkmış olabilir.
        if (!girisVar()) co_return YazmaSonucu::red(kGirisGerekli);
        if (auto engel = oturum_->yazmaEngeli()) co_return YazmaSonucu::red(*engel);
    }
    co_return std::nullopt;
}

void KesintiServisi::yazildi() {
    // Yazılan kayıt, bu arada veritabanı kapansa da (şirket değişimi, hesap kapanışı) yazıldı
    // olarak döner: sayılar yazımın kendi işinde sayıldı, burada kapalı bağlantıya gidilmez.
    if (kapandi_) return;
    bildir();
    // The send is handed to the task group and not awaited, so the caller gets its write result
    // without waiting for the network.
    if (cevrimici()) gorevler_.baslat("gönderim", gonder());
}

QCoro::Task<YazmaSonucu> KesintiServisi::yaz(OlayTuru tur, Islem islem) {
    auto self = shared_from_this();
    auto kapiGecisi = kapi(tur);
    // An engaged value is a refusal and ends the write before the operation is called; an empty
    // one means the gate is open.
    if (auto ret = co_await kapiGecisi) co_return *ret;

    std::optional<YazmaSonucu> sonuc;
    // Only these three exception types become a refusal with their own message. Others, such as a
    // database failure, pass through to the caller, and yazildi is not run for them.
    try {
        auto gorev = islem();
        sonuc = co_await gorev;
    } catch (const HesapHatasi& h) {
        sonuc = YazmaSonucu::red(h.mesaj());
    } catch (const ArgumanHatasi& h) {
        sonuc = YazmaSonucu::red(h.mesaj());
    } catch (const BicimHatasi& h) {
        // Okunamayan sayı ("1,5", "abc") da bir ret: hiçbir şey yazılmadı.
        sonuc = YazmaSonucu::red(h.mesaj());
    }
    if (sonuc->ok) yazildi();
    co_return *sonuc;
}

KesintiServisi::OlayTaslagi KesintiServisi::olayTaslagi(OlayTuru tur, SiraliJson yuk,
                                                        std::optional<QString> fis, bool numarali,
                                                        Basvurular refs,
                                                        std::optional<SesKaydi> ses, An simdi) {
    // The identity, day, licence and payload are fixed once per draft. When imzaliYaz has to build
    // the event again, only the sequence and temporary number differ and the clientUuid stays the
    // same.
    const QString clientUuid = uuid7();
    const QString gun = gunMetni(yerelTarih(simdi));
    const auto lisans = lisansKimligi();
    // Records that voice input was used, even if no text is left: a recording whose text is only
    // spaces gives sesli true and an empty sesMetni.
    const bool sesli = ses.has_value();
    std::optional<QString> sesMetni;
    if (ses) {
        const QString kirpilmis = ses->metin.trimmed();
        if (!kirpilmis.isEmpty()) sesMetni = ilkKodNoktalari(kirpilmis, kEnCokSesKarakteri);
    }
    // The builder is copied along with its draft, into the write queue for example. Sharing one
    // constant payload spares a copy of the JSON each time.
    auto yukPay = std::make_shared<const SiraliJson>(std::move(yuk));
    // Captures values only and not this, so the builder can run in the write queue without
    // touching the service's members.
    OlayKurucu kurucu = [=](std::int64_t sira, const std::optional<QString>& numara) {
        return Olay(clientUuid, tur, sira, simdi, gun, numara, refs, *yukPay, lisans, sesli,
                    sesMetni);
    };
    return OlayTaslagi{clientUuid, tur, std::move(kurucu), std::move(fis), numarali};
}

QCoro::Task<YazmaSonucu> KesintiServisi::olayYaz(OlayTuru tur, SiraliJson yuk,
                                                 std::optional<QString> fis, bool numarali,
                                                 Basvurular refs, std::optional<SesKaydi> ses) {
    auto self = shared_from_this();
    // Tek saat okuması: gece yarısındaki bir yazma iki güne bölünmesin.
    std::vector<OlayTaslagi> taslaklar;
    taslaklar.push_back(olayTaslagi(tur, std::move(yuk), std::move(fis), numarali, std::move(refs),
                                    std::move(ses), zamanlama_.saat()));
    auto yazim = olaylariYaz(std::move(taslaklar));
    const std::vector<YazmaSonucu> sonuc = co_await yazim;
    // front is valid because one draft gives one result on success, and a refusal is a list with a
    // single element.
    co_return sonuc.front();
}

QCoro::Task<std::vector<YazmaSonucu>> KesintiServisi::olaylariYaz(
    std::vector<OlayTaslagi> taslaklar, AyniIslemde ek) {
    auto self = shared_from_this();
    const auto kisaKod = vt_->meta(QStringLiteral("short_code"));
    if (!kisaKod) co_return std::vector{YazmaSonucu::red(kEslenmemis)};

    if (paylasimliCihaz()) {
        const QString kod = *kisaKod;
        // Signing suspends between reading the counters and writing. The chain runs signed writes
        // one after another, so two of them do not claim the same numbers while waiting for a
        // signature.
        auto gorev = yazmaZinciri_.sirala<std::vector<YazmaSonucu>>(
            [self, kod, taslaklar = std::move(taslaklar), ek = std::move(ek)]() {
                // imzaliYaz takes its arguments by value, so its coroutine has its own copies and
                // does not depend on the captures of this lambda.
                return self->imzaliYaz(kod, taslaklar, ek);
            });
        co_return co_await gorev;
    }

    // Yazım yazma kuyruğunda: olaylar ve ek değişiklik tek işlemde. Kurucu kuyruğun işlemi içinde
    // çalışır: kurarken çıkan hata sayaçları da geri alır. İş yalnız değerleri taşır. Kuyruğun
    // sayıları yazımla aynı işte: kayıt sayılmadan veritabanı kapanamaz.
    auto yazim = vt_->yaz([taslaklar, kod = *kisaKod, ek](Veritabani& vt) {
        return vt.db().islem([&] {
            std::vector<std::optional<QString>> numaralar;
            for (const OlayTaslagi& t : taslaklar) {
                std::optional<QString> numara;
                vt.olayEkleIslemde(
                    [&](std::int64_t sira) {
                        numara.reset();
                        if (t.numarali) numara = geciciNumara(kod, vt.sonrakiGeciciSira());
                        return t.kurucu(sira, numara).toJson();
                    },
                    t.fis);
                // An entry is added for unnumbered drafts too, which keeps this list in step with
                // taslaklar: if only the second of three drafts is numbered, the list is empty,
                // number, empty. The result loop pairs the two by index.
                numaralar.push_back(numara);
            }
            // Runs after the events but inside the same transaction, so an exception from the
            // extra change takes the events back with it.
            if (ek) ek(vt);
            return std::pair(numaralar, Gonderici::say(vt.db()));
        });
    });
    const auto [numaralar, sayilar] = co_await yazim;
    // Reached only when the write has completed; if it throws, the sender's counts stay as they
    // were.
    gonderici_->yazimSayilari(sayilar);
    std::vector<YazmaSonucu> sonuc;
    for (std::size_t i = 0; i < taslaklar.size(); ++i)
        sonuc.push_back(YazmaSonucu::tamam(taslaklar[i].clientUuid, numaralar[i]));
    co_return sonuc;
}

QCoro::Task<std::vector<YazmaSonucu>> KesintiServisi::imzaliYaz(QString kisaKod,
                                                                std::vector<OlayTaslagi> taslaklar,
                                                                AyniIslemde ek) {
    auto self = shared_from_this();
    // All three values go into the text that is signed, so without any one of them no signature
    // can be made and the whole batch is refused.
    const auto cihaz = vt_->meta(QStringLiteral("device_uuid"));
    const auto kiraci = vt_->meta(QStringLiteral("tenant_uuid"));
    const auto sirket = vt_->meta(QStringLiteral("company_id"));
    if (!cihaz || !kiraci || !sirket) co_return std::vector{YazmaSonucu::red(kEslenmemis)};
    // Read once, before the loop, so that the whole batch and its retries carry the same user even
    // if the session changes during signing.
    const auto kullanici = oturum_ ? oturum_->kullaniciId() : std::nullopt;
    if (!kullanici) co_return std::vector{YazmaSonucu::red(kGirisGerekli)};

    // One event as signed, together with the numbers it was built from. The numbers are also
    // inside zarf, so they cannot be changed without signing again.
    struct Imzali {
        QString clientUuid;
        std::int64_t sira = 0;
        std::optional<std::int64_t> geciciSira;
        std::optional<QString> numara;
        QString tur;
        SiraliJson zarf;
        std::optional<QString> fis;
    };
    // Each pass reads the counters, signs the whole batch and tries to write it. With a device
    // counter of 41, two drafts are signed as 41 and 42; if the write then finds the counters have
    // moved, it throws SiraDegisti, nothing of the batch is kept, and the next pass starts from
    // the new value.
    for (int deneme = 0; deneme < kEnCokImzaDenemesi; ++deneme) {
        const std::int64_t ilkSira = vt_->sayac(kCihazSirasi);
        std::optional<std::int64_t> gecici;
        std::vector<Imzali> imzalilar;
        for (std::size_t i = 0; i < taslaklar.size(); ++i) {
            const OlayTaslagi& t = taslaklar[i];
            Imzali o;
            o.clientUuid = t.clientUuid;
            o.sira = ilkSira + std::int64_t(i);
            o.tur = wireName(t.tur);
            o.fis = t.fis;
            if (t.numarali) {
                // The temporary counter is read only when the first numbered draft appears, then
                // advanced in memory: from 7, two numbered drafts take 7 and 8. The stored counter
                // is not changed here.
                if (!gecici) gecici = vt_->sayac(kGeciciSira);
                o.geciciSira = (*gecici)++;
                o.numara = geciciNumara(kisaKod, *o.geciciSira);
            }
            o.zarf = t.kurucu(o.sira, o.numara).toJson();
            // Order matters: user_id has to be in the envelope before the text to sign is made
            // from it, and user_sig is added only afterwards, so the signature does not cover
            // itself.
            o.zarf["user_id"] = *kullanici;
            const QString metin = olayImzaMetni(o.zarf, *cihaz, *sirket, *kiraci);
            std::optional<QString> imza;
            try {
                auto gorev = oturum_->imzala(*kullanici, metin);
                imza = co_await gorev;
            } catch (const DurumHatasi&) {
                // İmzalanırken kullanıcı değişti ya da kasası kapandı.
            }
            // Events signed earlier in this batch exist only in memory at this point, so refusing
            // here writes none of them.
            if (!imza) co_return std::vector{YazmaSonucu::red(kGirisGerekli)};
            o.zarf["user_sig"] = utf8(*imza);
            imzalilar.push_back(std::move(o));
        }
        std::optional<Gonderici::Sayilar> sayilar;
        try {
            auto yazim = vt_->yaz([imzalilar, kullaniciId = *kullanici, ek](Veritabani& vt) {
                return vt.db().islem([&] {
                    for (const Imzali& o : imzalilar) {
                        // The numbers used for signing are passed in explicitly, unlike in the
                        // unsigned path, where they are drawn inside the transaction.
                        vt.imzaliOlayEkleIslemde(o.clientUuid, o.sira, o.fis, o.geciciSira,
                                                 kullaniciId, o.tur, o.zarf);
                    }
                    if (ek) ek(vt);
                    return Gonderici::say(vt.db());
                });
            });
            sayilar = co_await yazim;
        } catch (const SiraDegisti&) {
            // İmza beklenirken sayaçlar ilerledi: yeni numaralarla yeniden kurulur.
        }
        // Empty only after SiraDegisti, in which case the loop goes round again. Other write
        // errors have already left the function.
        if (sayilar) {
            gonderici_->yazimSayilari(*sayilar);
            std::vector<YazmaSonucu> sonuc;
            for (const Imzali& o : imzalilar)
                sonuc.push_back(YazmaSonucu::tamam(o.clientUuid, o.numara));
            co_return sonuc;
        }
    }
    // Reached when every attempt lost its numbers. Nothing was stored, so the user can simply
    // repeat the action.
    co_return std::vector{YazmaSonucu::red(kYazilamadi)};
}

std::optional<QString> KesintiServisi::lisansKimligi() {
    const auto sirket = json(QStringLiteral("company"));
    if (!sirket) return std::nullopt;
    const auto it = sirket->find("license_id");
    // A licence identifier that is absent or not a string, such as a number, counts as none, and
    // the event is still built without it.
    if (it == sirket->end() || !it->is_string()) return std::nullopt;
    return qmetin(it->get<std::string>());
}

// --- durum ------------------------------------------------------------------------------

QCoro::Task<> KesintiServisi::durumuYenile() {
    try {
        // Both identifiers are needed to count as paired. If the database is closed, the exception
        // skips the assignment, so esli_ keeps its former value and listeners are not told.
        esli_ = vt_->meta(QStringLiteral("tenant_uuid")).has_value() &&
                vt_->meta(QStringLiteral("device_uuid")).has_value();
    } catch (const VeritabaniKapaliHatasi&) {
        co_return;  // kapanan veritabanı: hizmet de bırakılmak üzere
    }
    if (!kapandi_) bildir();
    co_return;
}

std::optional<QString> KesintiServisi::paket() {
    const auto sirket = json(QStringLiteral("company"));
    if (!sirket) return std::nullopt;
    const auto it = sirket->find("edition");
    if (it == sirket->end() || !it->is_string()) return std::nullopt;
    return qmetin(it->get<std::string>());
}

bool KesintiServisi::kesintiEkranlariAcik() {
    const auto p = paket();
    return p && izinliTurler(*p) != nullptr;
}

bool KesintiServisi::turIzinli(OlayTuru tur) {
    const auto p = paket();
    const auto* turler = p ? izinliTurler(*p) : nullptr;
    return turler && std::find(turler->begin(), turler->end(), tur) != turler->end();
}

std::optional<QString> KesintiServisi::yazmaEngeli() const {
    // Uses the pairing state from the last durumuYenile and checks neither package nor event type.
    // An empty answer therefore does not promise that yaz will accept the write; kapi still
    // decides.
    if (!esli_) return kEslenmemis;
    if (paylasimliCihaz()) {
        if (!girisVar()) return kGirisGerekli;
        return oturum_->yazmaEngeli();
    }
    return std::nullopt;
}

SeritDurumu KesintiServisi::seritDurumu() const {
    // The order sets the priority: a running send hides an outage, and an outage hides refusals.
    // Offline with 3 waiting and 2 refused records, the strip shows the 3 waiting; the 2 appear
    // once the connection is back and no send is running.
    if (const auto& il = gonderici_->ilerleme()) {
        return {SeritTuru::esitleniyor,
                QStringLiteral("Eşitleniyor (%1/%2)").arg(il->first).arg(il->second)};
    }
    if (izleyici_->durum() == BaglantiDurumu::kesinti) {
        const qint64 n = bekleyen();
        return {SeritTuru::kesinti, n < 1
                                        ? QStringLiteral("Çevrimdışı")
                                        : QStringLiteral("Çevrimdışı – %1 kayıt bekliyor").arg(n)};
    }
    const qint64 r = reddedilen();
    if (r < 1) return {SeritTuru::yok, std::nullopt};
    return {SeritTuru::ret, QStringLiteral("%1 kayıt reddedildi – bak").arg(r)};
}

qint64 KesintiServisi::bekleyen() const {
    return gonderici_->bekleyen();
}

qint64 KesintiServisi::reddedilen() const {
    return gonderici_->reddedilen();
}

bool KesintiServisi::paylasimliCihaz() const {
    // True implies that oturum_ is set, which kapi and yazmaEngeli rely on when they dereference
    // it.
    return oturum_ && oturum_->paylasimli();
}

bool KesintiServisi::girisVar() const {
    return oturum_ && oturum_->kullaniciId().has_value();
}

bool KesintiServisi::cevrimici() const {
    return izleyici_->durum() == BaglantiDurumu::cevrimici;
}

bool KesintiServisi::silindi() const {
    return gonderici_->silindi();
}

// --- ortak denetimler --------------------------------------------------------------------

std::optional<QString> KesintiServisi::tutarDenetle(const QString& tutar) {
    // Yalnız ASCII rakam ve nokta; virgül, işaret, boşluk ve üç ondalık reddedilir.
    static const QRegularExpression desen(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+([.][0-9]{1,2})?")));
    // The pattern is tested first, so Dec is given only plain digits with an optional fraction.
    // "12.5" passes; "1.234" and ".5" fail the pattern; "0.00" matches it but is refused for not
    // being positive.
    if (!desen.match(tutar).hasMatch() || !Dec(tutar).isPositive()) return kTutarHatasi;
    // Okunamayan tutar saklanmaz: sonraki her adım (başarı iletisi, makbuz) onu okur.
    if (!okunabilirTutar(Dec(tutar))) return kTutarCokBuyuk;
    return std::nullopt;
}

std::optional<QString> KesintiServisi::aciklamaDenetle(const std::optional<QString>& aciklama) {
    // Length is measured after trimming, so surrounding spaces do not count towards the 500, and
    // an absent description is accepted.
    if (aciklama && !enCokKarakter(aciklama->trimmed(), kEnCokAciklama)) return kAciklamaHatasi;
    return std::nullopt;
}

std::optional<QString> KesintiServisi::dolu(const QString& metin) {
    QString k = metin.trimmed();
    if (k.isEmpty()) return std::nullopt;
    return k;
}

std::optional<SiraliJson> KesintiServisi::json(const QString& metaAnahtari) {
    return jsonMetin(vt_->meta(metaAnahtari));
}

std::optional<SiraliJson> KesintiServisi::jsonMetin(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    // Valid JSON that is an array or a bare value is also turned away, so callers can look up keys
    // with find straight away.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::optional<QString> KesintiServisi::aidatHesapDenetle(std::int64_t hesapId) {
    const auto satir =
        vt_->okuyucu().ilkSatir(QStringLiteral("SELECT veri FROM hesap WHERE id = ?"), {hesapId});
    // An account unknown to the local table is not refused here. Likewise, absent or null fields
    // count as suitable: {} passes, while type "bank" with currency "USD" is refused.
    if (!satir) return std::nullopt;
    const SiraliJson veri = jsonMetin(satir->metin(u"veri")).value_or(SiraliJson::object());
    const auto tur = veri.find("type");
    const bool turUygun = tur == veri.end() || tur->is_null() ||
                          (tur->is_string() && (*tur == "cash" || *tur == "bank"));
    const auto para = veri.find("currency_code");
    const bool paraUygun = para == veri.end() || para->is_null() || *para == "TRY";
    if (turUygun && paraUygun) return std::nullopt;
    return QStringLiteral("Tahsilat için TL cinsinden bir kasa ya da banka hesabı seçin.");
}

// --- eşitleme -------------------------------------------------------------------------

QCoro::Task<bool> KesintiServisi::gonder() {
    auto self = shared_from_this();
    // This is a plain function, not a coroutine: self ends on return, and gonderim holds its own
    // reference while it runs. Passing the task through izle lets gonderimiBekle wait for it.
    return gorevler_.izle(gonderim());
}

QCoro::Task<bool> KesintiServisi::gonderim() {
    auto self = shared_from_this();
    Gonderici::Ozet ozet;
    try {
        auto gorev = gonderici_->bosalt();
        ozet = co_await gorev;
    } catch (const VeritabaniKapaliHatasi&) {
        // Şirket değişti ya da hesap kapandı: yeni veritabanının hizmeti kendi gönderimini yapar.
        co_return false;
    } catch (...) {
        // Gönderimi bitiren hata (bozuk veritabanı gibi) raporlanır; bir sonraki tetik yeniden
        // dener, bekleyen çağıran gönderilemediğini öğrenir.
        korumaRaporu("gönderim", std::current_exception());
        co_return false;
    }
    // Tells whether the queue was worked through, not whether the server accepted everything: a
    // run with 2 refused records and no offline, retry or error mark still gives true.
    const bool gitti = ozet && !ozet->cevrimdisi && !ozet->tekrarSaniye && !ozet->hata;
    // Aynı özet: zaten işlenmiş bir gönderime katılındı.
    if (!ozet || ozet == sonOzet_) co_return gitti;
    // Stored before the first suspension below; otherwise a second caller that joined the same
    // send could pass the comparison and repeat the follow-up work.
    sonOzet_ = ozet;
    if (kapandi_ || silindi()) co_return gitti;
    auto yenile = durumuYenile();
    co_await yenile;
    if (ozet->temiz() && ekYukleyici_->isVar()) {
        try {
            auto gorev = ekYukleyici_->yukle();
            co_await gorev;
        } catch (...) {
            // Yükleme hatası görüntü tazelemesini durdurmaz; bir sonraki gönderim yeniden dener.
            korumaRaporu("ek yükleme", std::current_exception());
        }
        if (kapandi_ || silindi()) co_return gitti;
    }
    // A clean send that neither had a record accepted nor refused skips the download. When the
    // send came from goruntuTuru, that function sees the unchanged counter and downloads by
    // itself.
    if (ozet->temiz() && (ozet->kabul > 0 || ozet->ret > 0)) {
        auto gorev = anlikGoruntuTazele();
        co_await gorev;
    }
    // Only one delayed retry is pending at a time. Further sends that are told to wait meanwhile
    // do not add another, and the first delay stands.
    if (ozet->tekrarSaniye && !tekrarPlanli_) {
        tekrarPlanli_ = true;
        const std::chrono::seconds sure{*ozet->tekrarSaniye};
        gorevler_.baslat("yeniden deneme", yenidenDene(sure));
    }
    co_return gitti;
}

QCoro::Task<> KesintiServisi::yenidenDene(std::chrono::seconds sure) {
    auto self = shared_from_this();
    std::exception_ptr hata;
    try {
        // Kapanışta uyku hemen biter (IptalHatasi): kapanış 30 sn beklemez.
        auto bekleme = gorevler_.uyu(zamanlama_.bekle, sure);
        co_await bekleme;
    } catch (...) {
        // The error is kept rather than left to escape, so that the flag below is cleared on this
        // route too; if it stayed set, gonderim would plan no further retries.
        hata = std::current_exception();
    }
    // Cleared before the new send, so that send can plan its own retry if it is told to wait
    // again.
    tekrarPlanli_ = false;
    if (hata) std::rethrow_exception(hata);
    if (kapandi_ || silindi()) co_return;
    // If the device is offline when the wait ends, nothing is sent; baglantiDegisti starts a send
    // when the connection returns.
    if (cevrimici()) {
        auto gorev = gonder();
        co_await gorev;
    }
}

QCoro::Task<> KesintiServisi::anlikGoruntuTazele() {
    auto self = shared_from_this();
    // The queued lambda holds self, so the service stays alive until its turn in the chain comes.
    return goruntuZinciri_.sirala([self] { return self->goruntuIndir(); });
}

QCoro::Task<> KesintiServisi::goruntuIndir() {
    auto self = shared_from_this();
    // Checked when the turn comes and not when it was queued, since the service may have closed or
    // the user logged out while earlier downloads ran.
    if (kapandi_) co_return;
    if (paylasimliCihaz() && !girisVar()) co_return;
    // co_await is not allowed inside a catch handler, so the error is carried out of the try block
    // and handled by the sender afterwards.
    std::optional<ApiHatasi> apiHatasi;
    try {
        auto gorev = goruntu_->indir();
        co_await gorev;
        // Raised only after a complete download, so goruntuTuru does not take a failed one for a
        // fresh snapshot.
        ++goruntuSayaci_;
        // Sayfaların zamanları geldikleri anda kestirime girdi; burada yalnız kalıcı kopya.
        sunucuSaatiniKaydet();
    } catch (const AgHatasi&) {
        // Bağlantı yok: bir sonraki tur yeniden dener.
    } catch (const VeritabaniKapaliHatasi&) {
        // Veritabanı kapandı (şirket değişimi, kapanan hesap): indirme yarıda kalır, sonraki
        // açılışta imlecinden sürer.
        co_return;
    } catch (const ApiHatasi& h) {
        apiHatasi = h;
    }
    if (apiHatasi) {
        // İptal edilen ya da yeniden eşlenmesi gereken cihazı gönderici ele alır.
        auto gorev = gonderici_->kimlikHatasiniIsle(*apiHatasi);
        co_await gorev;
    }
    if (!kapandi_) bildir();
}

QCoro::Task<> KesintiServisi::anlikGoruntuIndir() {
    auto self = shared_from_this();
    return goruntuZinciri_.sirala([self] { return self->istenenGoruntu(); });
}

QCoro::Task<> KesintiServisi::istenenGoruntu() {
    auto self = shared_from_this();
    // Nothing is caught here, unlike in goruntuIndir, because the screen that asked must see the
    // failure. The counter is still raised, so a round in progress can notice this download.
    auto gorev = goruntu_->indir();
    co_await gorev;
    ++goruntuSayaci_;
    sunucuSaatiniKaydet();
}

QCoro::Task<> KesintiServisi::anlikGoruntuTurunu() {
    auto self = shared_from_this();
    return gorevler_.izle(goruntuTuru());
}

QCoro::Task<> KesintiServisi::goruntuTuru() {
    auto self = shared_from_this();
    if (kapandi_ || silindi() || !cevrimici() || !esli_) co_return;
    // Taken before the send so that a download made by it shows up: if the counter is 4 here and
    // the send's own refresh makes it 5, the round ends without a second download.
    const std::uint64_t sayac = goruntuSayaci_;
    if (gonderici_->bekleyen() > 0) {
        auto gorev = gonder();
        co_await gorev;
    }
    if (kapandi_ || silindi()) co_return;
    // Gönderim zaten bir görüntü indirdiyse ikincisi gereksiz.
    if (goruntuSayaci_ != sayac) co_return;
    auto gorev = anlikGoruntuTazele();
    co_await gorev;
}

QCoro::Task<bool> KesintiServisi::simdiEsitle() {
    auto self = shared_from_this();
    auto gonderim = gonder();
    // The result is that of this first send only. The round that follows runs even after a failure
    // and sends again if records are still waiting, without changing the value returned.
    const bool gitti = co_await gonderim;
    auto tur = anlikGoruntuTurunu();
    co_await tur;
    co_return gitti;
}

QCoro::Task<> KesintiServisi::gonderimiBekle() {
    auto self = shared_from_this();
    // Biten bir gönderim yeni bir yeniden deneme ya da tur başlatmış olabilir: grup sessizleşene
    // dek beklenir.
    auto sessizlik = gorevler_.sessizlik();
    co_await sessizlik;
}

void KesintiServisi::sunucuSaatiGordu(An an) {
    // Readings from 2019 or earlier in UTC are ignored as implausible; the first instant accepted
    // is the start of 2020.
    if (kapandi_ || silindi() || utcYili(an) <= 2019) return;
    // Fark bellekte hemen değişir; yoklama GUI iş parçacığında bağlantıyı beklemez.
    if (vt_->sunucuSaatiniGor(an)) sunucuSaatiniKaydet();
}

void KesintiServisi::sunucuSaatiniKaydet() {
    if (kapandi_ || silindi()) return;
    // Yazma kuyruğunda; kapanan veritabanına yazılmaz (sessiz).
    gorevler_.baslat(
        "sunucu saati",
        kapaliysaSessiz(vt_->arkaPlanYaz([](Veritabani& vt) { vt.sunucuSaatiniYaz(); })));
}

void KesintiServisi::baglantiDegisti() {
    const BaglantiDurumu onceki = sonBaglanti_;
    // Updated before listeners are notified, with the old value kept aside for the comparison.
    // Only a step from outage to online starts a send, so a repeated online report does not.
    sonBaglanti_ = izleyici_->durum();
    bildir();
    if (onceki == BaglantiDurumu::kesinti && sonBaglanti_ == BaglantiDurumu::cevrimici)
        gorevler_.baslat("gönderim", gonder());
}

}  // namespace lorbek
