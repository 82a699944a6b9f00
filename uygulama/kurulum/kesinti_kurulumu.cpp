/*
 * Builds and owns the working parts of one account: its database, sending and connection services,
 * device users, pairing and company changes. ac opens the database, kur creates the helpers, and
 * servisleriKur adds the services if an address is stored. These parts share ortak_, so a company
 * change is seen through it. Coroutines hold the root strongly while they run, whereas the timer
 * and most callbacks hold it weakly. Profile databases are attached one after another through
 * profiller_. kapat stops the timer and tasks first and closes the database last.
 */
#include "kurulum/kesinti_kurulumu.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <exception>

#include "ag/baglanti_izleyici.h"
#include "ag/http_istemcisi.h"
#include "altyapi/is_parcacigi.h"
#include "altyapi/sinirla.h"
#include "esitleme/anlik_goruntu.h"
#include "esitleme/ek_yukleyici.h"
#include "kesinti/iptal_kurali.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kesinti/oturum_kaynagi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/cihaz_eslestirme.h"
#include "kurulum/firma_bosaltma.h"
#include "kurulum/sirket_degisimi.h"
#include "veri/dosya.h"
#include "veri/ek_deposu.h"
#include "veri/veritabani.h"
#include "yazdirma/yazici_ayari.h"

namespace lorbek {

namespace {

const QString kYeniVeritabani = QStringLiteral("lorbek-yeni.db");

// Matches "lorbek-12-p0a3f.db" and captures 12 and 0a3f. Only lower-case hex is accepted, so
// profile codes must be written that way to be found again for deletion.
const QRegularExpression& profilDeseni() {
    static const QRegularExpression d(QStringLiteral("^lorbek-(\\d+)-p([0-9a-f]+)\\.db$"));
    return d;
}

// Matches "lorbek-12.db" and "lorbek-yeni.db". The anchors keep out profile files and SQLite
// companions such as "lorbek-12.db-wal".
const QRegularExpression& veritabaniDeseni() {
    static const QRegularExpression d(QStringLiteral("^lorbek-(\\d+|yeni)\\.db$"));
    return d;
}

// En çok `sure` bekler; süre dolması hata değildir, işin kendi hatası yükselir.
QCoro::Task<> sinirliBekle(QCoro::Task<> is, std::chrono::milliseconds sure, Bekle bekle) {
    try {
        auto sinirli = sinirla<void>(std::move(is), sure, std::move(bekle));
        co_await sinirli;
    } catch (const ZamanAsimiHatasi&) {
    }
}

// Only a JSON true counts; a missing field, 1 or "true" means a single-user device.
bool paylasimliKayit(const SiraliJson& cihaz) {
    const auto it = cihaz.find("paylasimli");
    return it != cihaz.end() && *it == true;
}

// An empty stored value is treated like a missing one, so an empty address does not start the
// services.
std::optional<QString> doluMeta(Veritabani& vt, const QString& anahtar) {
    auto d = vt.meta(anahtar);
    if (d && d->isEmpty()) d.reset();
    return d;
}

// Yazma hizmetine cihaz kullanıcılarının gördüğü yüz (yalnız paylaşımlı cihazda verilir).
class OturumKoprusu : public OturumKaynagi {
  public:
    explicit OturumKoprusu(std::shared_ptr<OturumYoneticisi> oturum) : oturum_(std::move(oturum)) {}

    bool paylasimli() const override { return oturum_->paylasimli(); }
    std::optional<std::int64_t> kullaniciId() const override {
        const auto kasa = oturum_->acikKasa();
        // A kasa that is closed counts as nobody signed in, even while the pointer still exists.
        if (!kasa || kasa->kapali()) return std::nullopt;
        return kasa->kullaniciId();
    }
    std::optional<QString> yazmaEngeli() const override { return oturum_->yazmaEngeli(); }
    QCoro::Task<QString> imzala(std::int64_t kullaniciId, QString metin) override {
        return oturum_->imzala(kullaniciId, std::move(metin));
    }

  private:
    std::shared_ptr<OturumYoneticisi> oturum_;
};

// Kayıtlar listesinin iptal kuralı: hizmetle aynı veritabanı üzerindeki okuma modeli.
class OkumaIptalKurali : public IptalKurali {
  public:
    explicit OkumaIptalKurali(std::shared_ptr<KesintiOkuma> okuma) : okuma_(std::move(okuma)) {}
    bool iptalEdilebilir(const QString& clientUuid) override {
        return okuma_->iptalEdilebilir(clientUuid);
    }

  private:
    std::shared_ptr<KesintiOkuma> okuma_;
};

}  // namespace

// Cihaz kullanıcılarının sahibi: kök, cihaz kullanıcılarından önce yok olabilir (süren bir
// kullanıcı işi beklerken). Vekil cihaz kullanıcılarının çocuğudur, onlarla yaşar; kök gittiyse
// boş yanıt verir ya da durum hatası atar.
class KesintiKurulumu::SahipVekili : public QObject, public OturumSahibi {
  public:
    explicit SahipVekili(std::weak_ptr<KesintiKurulumu> kok) : kok_(std::move(kok)) {}

    bool paylasimli() const override {
        const auto k = kok_.lock();
        return k && k->paylasimli();
    }
    std::optional<qint64> etkinFirmaId() const override {
        const auto k = kok_.lock();
        return k ? k->etkinFirmaId() : std::nullopt;
    }
    std::shared_ptr<Veritabani> firmaVeritabani() const override {
        const auto k = kok_.lock();
        return k ? k->firmaVeritabani() : nullptr;
    }
    std::optional<ApiIstemcisi> apiIstemcisi() const override {
        const auto k = kok_.lock();
        return k ? k->apiIstemcisi() : std::nullopt;
    }
    QCoro::Task<> profiliBagla() override {
        // The locked pointer stays in the coroutine frame, so the root lives until the awaited
        // work ends. The other awaiting methods here do the same.
        auto k = kok_.lock();
        if (!k) co_return;
        auto baglama = k->profiliBagla();
        co_await baglama;
    }
    void profilDosyalariniSil(const QSet<QString>& tut) override {
        if (const auto k = kok_.lock()) k->profilDosyalariniSil(tut);
    }
    QCoro::Task<qint64> bekleyenToplam() override {
        auto k = kok_.lock();
        if (!k) throw DurumHatasi(QStringLiteral("Hesap kapandı."));
        auto sayim = k->bekleyenToplam();
        co_return co_await sayim;
    }
    QCoro::Task<> paylasimliyaGecir(QMap<qint64, QString> profil,
                                    std::shared_ptr<AcikKasa> kasa) override {
        auto k = kok_.lock();
        if (!k) throw DurumHatasi(QStringLiteral("Hesap kapandı."));
        auto gecis = k->paylasimliyaGecir(std::move(profil), std::move(kasa));
        co_await gecis;
    }
    void anlikGoruntuTurunu() override {
        if (const auto k = kok_.lock()) k->anlikGoruntuTurunu();
    }

  private:
    std::weak_ptr<KesintiKurulumu> kok_;
};

// --- kuruluş ve açılış ------------------------------------------------------------------

KesintiKurulumu::KesintiKurulumu(SiraliJson cihaz, AnahtarDeposu depo, QString klasor,
                                 std::optional<qint64> etkinFirma, QList<FirmaOzeti> firmalar,
                                 std::shared_ptr<HttpIstemcisi> http,
                                 std::shared_ptr<Veritabani> vt, Ayarlar ayar)
    : ortak_{.klasor = std::move(klasor),
             .depo = std::move(depo),
             .http = std::move(http),
             .ayar = std::move(ayar),
             .surum = QString::fromLatin1(kUygulamaSurumu),
             .vt = std::move(vt),
             .etkinFirma = etkinFirma,
             .cihaz = std::move(cihaz),
             .firmalar = std::move(firmalar),
             .eklenebilir = {}} {}

// Defined here, where the types held by the unique_ptr members are complete.
KesintiKurulumu::~KesintiKurulumu() = default;

// Separate from the constructor because weak_from_this gives nothing until a shared_ptr owns the
// root; ac calls this right after creating it.
void KesintiKurulumu::kur() {
    KurulumKoku& koku = *this;
    // The order matters: the company change takes the drain by reference, and pairing takes both.
    bosaltma_ = std::make_unique<FirmaBosaltma>(*this, koku);
    degisim_ = std::make_unique<SirketDegisimi>(*this, koku, *bosaltma_);
    eslestirme_ = std::make_unique<CihazEslestirme>(*this, koku, *degisim_, *bosaltma_);
    kasalar_ = KullaniciKasasi::yeni(ortak_.depo, ortak_.ayar.zamanlama.saat, ortak_.ayar.kasaTuru);
    auto* vekil = new SahipVekili(weak_from_this());
    oturum_ = OturumYoneticisi::yeni(vekil, kasalar_, ortak_.ayar.zamanlama.saat);
    vekil->setParent(oturum_.get());
    // Comes after oturum_ is set, because okumaKur takes a weak pointer to it.
    okumaKur(ortak_.vt);
}

QCoro::Task<std::shared_ptr<KesintiKurulumu>> KesintiKurulumu::ac(AnahtarDeposu depo,
                                                                  QString klasor, Ayarlar ayar) {
    // The folder must exist before the database file is opened in it.
    klasorOlustur(klasor);
    auto okuma = depo.cihaz();
    const SiraliJson cihaz = co_await okuma;
    const auto etkin = kayittakiEtkin(cihaz);
    auto acma = vtAc(klasor, depo, etkin, cihaz, ayar.zamanlama.saat);
    // If this fails, vtAc has already closed its own database, so the clean-up below covers only
    // later errors.
    const std::shared_ptr<Veritabani> vt = co_await acma;

    std::shared_ptr<KesintiKurulumu> kok;
    // C++ does not allow co_await inside a catch block, so the error is kept here, the clean-up is
    // awaited afterwards, and the error is then rethrown. The other hata variables serve the same
    // purpose.
    std::exception_ptr hata;
    try {
        auto http = ayar.httpKur ? ayar.httpKur() : httpIstemcisiAc();
        kok.reset(new KesintiKurulumu(cihaz, depo, klasor, etkin, firmaListesi(cihaz),
                                      std::move(http), vt, std::move(ayar)));
        kok->kur();
        const auto adres = doluMeta(*vt, QStringLiteral("abone_adresi"));
        auto goc = kok->yaziciGocu(vt);
        co_await goc;
        // Without a stored address the root opens with its database but without services.
        if (adres) {
            auto kurma = kok->servisleriKur(*adres);
            co_await kurma;
        }
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // Yarım kalan kök bırakılır: hizmetleri durur, veritabanı kapanır.
        if (kok) {
            // The timer goes first, so no new round starts while the services are stopping.
            kok->zamanlayici_.reset();
            auto durdurma = kok->servisleriDurdur();
            co_await durdurma;
        }
        // Kapanış GUI'de kilit beklemez (arkada kalan bir iş bağlantıyı tutuyor olabilir).
        auto kapama = vt->kapatArkada();
        co_await kapama;
        std::rethrow_exception(hata);
    }
    // Runs in the background, so opening does not wait for the network. Without services there is
    // nothing to ask.
    if (kok->hizmet_) kok->gorevler_.baslat("şirket listesi yenileme", kok->firmalariYenile());
    co_return kok;
}

// Opens the file of one company, or the new-device file when firmaId is empty, and brings its form
// and stored device data into line with the device record before handing it out. On failure the
// database is closed and the error passed on.
QCoro::Task<std::shared_ptr<Veritabani>> KesintiKurulumu::vtAc(QString klasor, AnahtarDeposu depo,
                                                               std::optional<qint64> firmaId,
                                                               SiraliJson cihaz, Saat saat) {
    const QString yol = dosyaYolu(klasor, firmaId);
    auto anahtarOkuma = depo.veritabaniAnahtari();
    const QString anahtar = co_await anahtarOkuma;
    auto acma = Veritabani::ac(anahtar, yol, std::move(saat));
    std::shared_ptr<Veritabani> vt = co_await acma;
    std::exception_ptr hata;
    try {
        // Biçim dönüşümü ve cihaz bilgisinin yazılması yazma kuyruğunda: bağlantıyı bu sırada
        // başka kimse görmez, GUI yalnız bekler. Paylaşımlı biçime dönüşüm dilim dilim (büyük
        // ürün listesinin kopyası arkasındaki bir yazımı bekletmez).
        if (paylasimliKayit(cihaz) && !vt->paylasimli()) {
            auto donusum = Veritabani::paylasimliyaDonusturArkada(vt);
            co_await donusum;
        }
        auto uygulama = vt->arkaPlanYaz([cihaz, firmaId](Veritabani& v) {
            // The opposite direction: a database still in shared form goes back to single-user
            // form when the record no longer says shared.
            if (!paylasimliKayit(cihaz) && v.paylasimli()) v.tekKullaniciliyaDon();
            cihazBilgisiniUygula(v, cihaz, firmaId);
        });
        co_await uygulama;
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // Kapanış GUI'de kilit beklemez (arkada kalan bir iş bağlantıyı tutuyor olabilir).
        auto kapama = vt->kapatArkada();
        co_await kapama;
        std::rethrow_exception(hata);
    }
    co_return vt;
}

void KesintiKurulumu::cihazBilgisiniUygula(Veritabani& vt, const SiraliJson& cihaz,
                                           std::optional<qint64> firmaId) {
    for (const char* a : {"device_uuid", "short_code", "tenant_uuid", "abone_adresi"}) {
        const auto it = cihaz.find(a);
        // Missing, non-text and empty values are skipped, so an incomplete record does not erase
        // what the database already knows.
        if (it == cihaz.end() || !it->is_string()) continue;
        const QString deger = qmetin(it->get<std::string>());
        const QString anahtar = QString::fromLatin1(a);
        if (!deger.isEmpty() && vt.meta(anahtar) != deger) vt.metaYaz(anahtar, deger);
    }
    // Yazıcı ayarının asıl kopyası cihaz kaydıdır.
    if (const auto it = cihaz.find("yazici"); it != cihaz.end() && it->is_object()) {
        const YaziciAyari kayittaki = YaziciAyari::json(*it);
        // Compared first, so opening a database with unchanged printer settings causes no write.
        if (jsonMetni(YaziciAyari::oku(vt).json()) != jsonMetni(kayittaki.json())) {
            kayittaki.yaz(vt);
        }
    }
    // Written once: a company_id already in the database is kept, whatever firmaId is.
    if (firmaId && !vt.meta(QStringLiteral("company_id"))) {
        vt.metaYaz(QStringLiteral("company_id"), QString::number(*firmaId));
    }
}

// Opens a company's database for a root that is already running. The user's profile is attached
// only when etkin is set and the database is in shared form.
QCoro::Task<std::shared_ptr<Veritabani>> KesintiKurulumu::firmaVeritabaniAc(
    std::optional<qint64> firmaId, bool etkin) {
    auto self = shared_from_this();
    auto acma = vtAc(ortak_.klasor, ortak_.depo, firmaId, ortak_.cihaz, ortak_.ayar.zamanlama.saat);
    std::shared_ptr<Veritabani> vt = co_await acma;
    std::exception_ptr hata;
    try {
        auto goc = yaziciGocu(vt);
        co_await goc;
        if (etkin && vt->paylasimli()) {
            // Kullanıcı sırası gelince okunur (değişim sürerken giriş ya da çıkış olabilir).
            auto baglama = profilSirala(vt, [this, firmaId] { return simdikiHedef(firmaId); });
            co_await baglama;
        }
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // Kapanış GUI'de kilit beklemez (arkada kalan bir iş bağlantıyı tutuyor olabilir).
        auto kapama = vt->kapatArkada();
        co_await kapama;
        std::rethrow_exception(hata);
    }
    co_return vt;
}

QCoro::Task<> KesintiKurulumu::yaziciGocu(std::shared_ptr<Veritabani> vt) {
    auto self = shared_from_this();
    // The move happens once: it is skipped when the device record already has printer settings or
    // the database has none. Afterwards the record is the source, and cihazBilgisiniUygula copies
    // it into the databases that are opened.
    if (ortak_.cihaz.contains("yazici") || !vt->meta(QStringLiteral("yazici_turu"))) co_return;
    SiraliJson kopya = ortak_.cihaz;
    kopya["yazici"] = YaziciAyari::oku(*vt).json();
    auto yazma = cihazKaydiniYaz(std::move(kopya));
    co_await yazma;
}

QCoro::Task<> KesintiKurulumu::cihazKaydiniYaz(SiraliJson kayit) {
    auto self = shared_from_this();
    // Yazma sürerken okuyanlar yeni kaydı görür; yazılamazsa (ve arada başkası değiştirmediyse)
    // bellekteki kayıt depodakine döner.
    SiraliJson onceki = std::exchange(ortak_.cihaz, kayit);
    try {
        auto yazma = ortak_.depo.cihazYaz(kayit);
        co_await yazma;
    } catch (...) {
        // If writing B fails while the record in memory is still B, the previous A returns. If
        // another caller has set C meanwhile, the comparison fails and C stays.
        if (ortak_.cihaz == kayit) ortak_.cihaz = std::move(onceki);
        throw;
    }
}

void KesintiKurulumu::okumaKur(std::shared_ptr<Veritabani> vt) {
    // The reading model gets the session weakly and asks for the user at the time of use, so a
    // sign-in or sign-out takes effect without rebuilding the model.
    std::weak_ptr<OturumYoneticisi> oturum = oturum_;
    okuma_ = std::make_shared<KesintiOkuma>(std::move(vt), ortak_.ayar.zamanlama.saat,
                                            [oturum]() -> std::optional<std::int64_t> {
                                                const auto o = oturum.lock();
                                                if (!o) return std::nullopt;
                                                const auto kasa = o->acikKasa();
                                                if (!kasa || kasa->kapali()) return std::nullopt;
                                                return kasa->kullaniciId();
                                            });
}

// --- hizmetler ------------------------------------------------------------------------

Gonderici::DigerBekleyen KesintiKurulumu::digerBekleyenKaynagi(std::shared_ptr<Veritabani> vt) {
    std::weak_ptr<KesintiKurulumu> kok = weak_from_this();
    // The pointers are passed on as parameters of a static coroutine, which keeps its own copies
    // and so does not depend on the lambda staying alive while it is suspended.
    return [kok, vt]() { return digerBekleyenSay(kok, vt); };
}

QCoro::Task<qint64> KesintiKurulumu::digerBekleyenSay(std::weak_ptr<KesintiKurulumu> kok,
                                                      std::shared_ptr<Veritabani> vt) {
    auto k = kok.lock();
    // Kök gittiyse öbür şirketler bilinemez: silmeye izin verilmesin.
    if (!k) co_return 1;
    auto sayim = k->digerBekleyen(std::move(vt));
    co_return co_await sayim;
}

// Replaces the whole set of services. The old ones are detached first, then the new ones are built
// in local variables around the current ortak_.vt and okuma_, which must already belong to the
// same company.
QCoro::Task<> KesintiKurulumu::servisleriKur(QString adres) {
    auto self = shared_from_this();
    if (hizmet_) hizmet_->dispose();
    izleyiciyiBirak();
    // Signals of the old sender must no longer reach the root once a new one takes its place.
    if (gonderici_) QObject::disconnect(gonderici_.get(), nullptr, this, nullptr);

    // Read once, so all the services below agree on whether the device is shared.
    const bool paylasimliMi = paylasimli();
    const Zamanlama& z = ortak_.ayar.zamanlama;
    // The API client reports the sender's waiting count, yet the sender is built from the client.
    // This shared slot breaks the circle: it is empty at first, so the count is unknown, and is
    // filled as soon as the sender exists. Being weak, it does not keep the sender alive.
    auto yuva = std::make_shared<std::weak_ptr<Gonderici>>();
    const AnahtarDeposu depo = ortak_.depo;
    ApiIstemcisi::KullaniciBelirteci kullanici;
    // On a single-user device the function stays empty, so no user token is supplied.
    if (paylasimliMi) {
        std::weak_ptr<OturumYoneticisi> oturum = oturum_;
        kullanici = [oturum]() -> std::optional<QString> {
            const auto o = oturum.lock();
            return o ? o->belirtec() : std::nullopt;
        };
    }
    const ApiIstemcisi api(
        ApiIstemcisi::tabanAdresi(adres), ortak_.http, [depo]() { return depo.belirtec(); },
        [yuva]() -> std::optional<qint64> {
            if (const auto g = yuva->lock()) return g->bekleyen();
            return std::nullopt;
        },
        ApiIstemcisi::kIstekSuresi, kullanici);

    auto gonderici = Gonderici::yeni(api, ortak_.depo, ortak_.vt, z.saat);
    *yuva = gonderici;
    gonderici->setDigerBekleyen(digerBekleyenKaynagi(ortak_.vt));
    gonderici->dinle(this, [this] { eslestirme_->silindiMi(); });

    const QString taban = ApiIstemcisi::tabanAdresi(adres).toString();
    std::optional<BaglantiBilgisi> bilinen;
    // The last known connection state is reused only for the same base address, as after a company
    // change on the same server. For another address the watcher starts without one.
    if (sonBaglanti_ && sonBaglanti_->first == taban) bilinen = sonBaglanti_->second;
    auto izleyici = std::make_shared<BaglantiIzleyici>(api, z.zamanlayici, bilinen);
    auto ekDeposu = EkDeposu::yeni(ortak_.vt, QDir(ortak_.klasor).filePath(QStringLiteral("ekler")),
                                   ortak_.depo, z.saat);
    AnlikGoruntu::ProfilDegisti profilDegisti;
    if (paylasimliMi) {
        std::weak_ptr<KesintiKurulumu> kok = self;
        profilDegisti = [kok](const QString& kod) {
            if (const auto k = kok.lock()) k->oturum_->profilDegisti(k->ortak_.etkinFirma, kod);
        };
    }
    auto goruntu = std::make_shared<AnlikGoruntu>(api, ortak_.vt, std::move(profilDegisti));
    // Login errors met while loading attachments go to the sender's handler, so they are dealt
    // with in one place.
    auto yukleyici = std::make_shared<EkYukleyici>(
        api, ortak_.vt, ekDeposu,
        [gonderici](ApiHatasi h) { return gonderici->kimlikHatasiniIsle(std::move(h)); }, z.saat);
    std::shared_ptr<OturumKaynagi> oturum;
    if (paylasimliMi) oturum = std::make_shared<OturumKoprusu>(oturum_);
    auto hizmet = KesintiServisi::yeni(ortak_.vt, gonderici, goruntu, yukleyici, izleyici,
                                       std::make_shared<OkumaIptalKurali>(okuma_), oturum,
                                       {z.saat, z.bekle, z.zamanlayici, z.hizmetTuru});

    // The members are set together with no await in between, so other coroutines on this thread do
    // not meet a mix of old and new services.
    api_ = api;
    gonderici_ = gonderici;
    izleyici_ = izleyici;
    sonBaglanti_.emplace(taban, izleyici->bilinen());
    goruntu_ = goruntu;
    hizmet_ = hizmet;
    ekDeposu_ = ekDeposu;

    // The service is started before the watcher and the periodic timer, so those begin with a
    // service that is ready.
    auto baslatma = hizmet->baslat();
    co_await baslatma;
    izleyici->basla();
    zamanlayiciKur();
}

QCoro::Task<> KesintiKurulumu::servisleriDurdur() {
    auto self = shared_from_this();
    // hizmet_ may change while the wait below is suspended; the local pointer keeps working on the
    // same service.
    const auto hizmet = hizmet_;
    if (hizmet) hizmet->dispose();
    izleyiciyiBirak();
    if (hizmet) {
        // Waits for a send in progress, but no longer than kBeklemeSiniri, so a stuck request
        // cannot hold up the stop.
        auto bekleme = hizmet->gonderimiBekle();
        auto sinirli =
            sinirliBekle(std::move(bekleme), kBeklemeSiniri, ortak_.ayar.zamanlama.bekle);
        co_await sinirli;
    }
    if (gonderici_) {
        QObject::disconnect(gonderici_.get(), nullptr, this, nullptr);
        gonderici_->kapat();
    }
    // The database stays open here; closing it is up to the caller, as ac does after a failed
    // start.
    hizmet_.reset();
    izleyici_.reset();
    gonderici_.reset();
    goruntu_.reset();
    ekDeposu_.reset();
    api_.reset();
}

void KesintiKurulumu::izleyiciyiBirak() {
    if (!izleyici_) return;
    // The last known state is saved before the watcher closes, so that servisleriKur can hand it
    // to the next one.
    if (sonBaglanti_) sonBaglanti_->second = izleyici_->bilinen();
    izleyici_->kapat();
}

void KesintiKurulumu::zamanlayiciKur() {
    // The old timer is dropped before a new one is made, so two rounds do not run side by side.
    zamanlayici_.reset();
    // The root owns the timer, so a strong pointer in its callback would form a circle and keep
    // the root from being destroyed.
    std::weak_ptr<KesintiKurulumu> kok = weak_from_this();
    zamanlayici_ = ortak_.ayar.zamanlama.zamanlayici(ortak_.ayar.zamanlama.firmaTuru, [kok] {
        if (const auto k = kok.lock()) k->firmaTuru();
    });
}

void KesintiKurulumu::firmaTuru() {
    // Offline, neither the list nor the queues can be served, so the round is skipped. With one
    // company there is no other queue to drain.
    if (!cevrimici()) return;
    gorevler_.baslat("şirket listesi yenileme", firmalariYenile());
    if (ortak_.firmalar.size() > 1)
        gorevler_.baslat("öbür şirketlerin kuyrukları", tumFirmalariBosalt());
}

bool KesintiKurulumu::cevrimici() const {
    return izleyici_ && izleyici_->durum() == BaglantiDurumu::cevrimici;
}

QCoro::Task<> KesintiKurulumu::sessizlik() {
    auto self = shared_from_this();
    // Bir grubun işi ötekinde iş başlatabilir (liste yanıtı bir değişim, değişim yeni hizmetler,
    // yoklama bir gönderim): hepsi aynı anda boş görülene dek bakılır.
    const auto gruplar = [this] {
        // Built anew for each look, since the service and the watcher can be replaced or gone
        // after an await.
        std::vector<const GorevGrubu*> l{&gorevler_, &oturum_->gorevler()};
        if (hizmet_) l.push_back(&hizmet_->gorevler());
        if (izleyici_) l.push_back(&izleyici_->gorevler());
        return l;
    };
    while (true) {
        bool bos = true;
        // Waits for one busy group and then starts over. If only the service is busy, the first
        // pass waits for it and a second pass has to find zero running tasks in all groups before
        // this returns.
        for (const GorevGrubu* g : gruplar()) {
            if (g->calisan() == 0) continue;
            bos = false;
            auto bekleme = g->sessizlik();
            co_await bekleme;
            break;  // bekleme sürerken hizmetler değişmiş olabilir: liste yeniden alınır
        }
        if (bos) co_return;
    }
}

QCoro::Task<> KesintiKurulumu::kapat() {
    auto self = shared_from_this();
    // Stopped first, so that no new round is started during the closing.
    zamanlayici_.reset();
    // Kökün işleri bir sonraki adımlarında durur (kapanan veritabanına dokunmazlar).
    gorevler_.iptalEt();
    // Süren profil bağlaması biter: kapanış bağlantının kilidini GUI'de beklemez.
    auto profiller = profilBaglamalariniBekle();
    co_await profiller;
    std::exception_ptr hata;
    // Bekleme hatası kapanışı yarıda bırakmaz: kapanış biter, ilk hata sonra yükselir.
    if (const auto suren = bosaltma_->suren()) {
        try {
            auto bekleme = suren->bekle();
            auto sinirli =
                sinirliBekle(std::move(bekleme), kBeklemeSiniri, ortak_.ayar.zamanlama.bekle);
            co_await sinirli;
        } catch (...) {
            hata = std::current_exception();
        }
    }
    if (hizmet_) hizmet_->dispose();
    izleyiciyiBirak();
    if (hizmet_) {
        try {
            auto bekleme = hizmet_->gonderimiBekle();
            auto sinirli =
                sinirliBekle(std::move(bekleme), kBeklemeSiniri, ortak_.ayar.zamanlama.bekle);
            co_await sinirli;
        } catch (...) {
            // The first error is the one kept, so a failure from the drain is not covered by a
            // later one from the send.
            if (!hata) hata = std::current_exception();
        }
    }
    if (gonderici_) {
        QObject::disconnect(gonderici_.get(), nullptr, this, nullptr);
        gonderici_->kapat();
    }
    // Kapanış (WAL'ın son aktarımı) iş parçacığında: hesap geçişinde GUI beklemez.
    if (!gonderici_ || !gonderici_->silindi()) {
        // Skipped when the sender reports silindi(); otherwise this is the last step that touches
        // the database, after the sender has been closed.
        auto kapama = ortak_.vt->kapatArkada();
        co_await kapama;
    }
    // Bağlantı havuzu kapatılmaz: süren istekler (bırakılan gönderimler) kendi sonuna dek gider;
    // havuz son sahibiyle gider.
    if (hata) std::rethrow_exception(hata);
}

// --- bekleyen sayıları ------------------------------------------------------------------

qint64 KesintiKurulumu::bekleyenSay(Veritabani& vt) {
    return Veritabani::bekleyenSay(vt.okuyucu());
}

// Gives the path of the new-device database only if it exists and is not the one open now;
// otherwise its records would be counted twice.
std::optional<QString> KesintiKurulumu::ayriYeniVeritabani() const {
    const QString yol = dosyaYolu(ortak_.klasor, std::nullopt);
    if (ortak_.vt && ortak_.vt->yol() == yol) return std::nullopt;
    if (!QFileInfo::exists(yol)) return std::nullopt;
    return yol;
}

// Adds up the waiting records of the whole account. With 2 in the open database and 3 and 0 in two
// other files the result is 5.
QCoro::Task<qint64> KesintiKurulumu::bekleyenToplam() {
    auto self = shared_from_this();
    qint64 toplam = bekleyenSay(*ortak_.vt);
    // Öbür şirketler ve (açık değilse) yeni cihaz veritabanı: onda da gönderilmemiş kayıt
    // kalmış olabilir.
    QList<std::optional<qint64>> digerleri;
    for (const FirmaOzeti& f : QList<FirmaOzeti>(ortak_.firmalar)) {
        // The active company is already in toplam, and a company without a file has nothing to
        // count.
        if (f.id != ortak_.etkinFirma && QFileInfo::exists(dosyaYolu(ortak_.klasor, f.id)))
            digerleri << f.id;
    }
    if (ayriYeniVeritabani()) digerleri << std::nullopt;
    // Returns before the database key is read, since no other file has to be opened.
    if (digerleri.isEmpty()) co_return toplam;
    QStringList yollar;
    for (const auto& id : digerleri) yollar << dosyaYolu(ortak_.klasor, id);
    // Saymak yalnız okur: öbür dosyalar şeması kurulmadan, kayıt uygulanmadan, anahtar
    // türetmesiyle birlikte bir iş parçacığında açılıp sayılır.
    auto anahtarOkuma = ortak_.depo.veritabaniAnahtari();
    const QString anahtar = co_await anahtarOkuma;
    // The worker gets copies of the key and the paths and does not touch the root, which may
    // change meanwhile on its own thread.
    auto sayim = isParcacigindaCalistir([anahtar, yollar] {
        QList<qint64> sayilar;
        for (const QString& yol : yollar) sayilar << Veritabani::dosyadaBekleyen(anahtar, yol);
        return sayilar;
    });
    const QList<qint64> sayilar = co_await sayim;
    // The counts come back in the order of the paths, so the same index joins them. Each is also
    // handed to bosaltma_, so the number found here can be used again.
    for (qsizetype i = 0; i < yollar.size(); ++i) {
        bosaltma_->sakla(yollar[i], sayilar[i]);
        toplam += sayilar[i];
    }
    co_return toplam;
}

// The total less the share of vt: with 5 in all and 2 in vt the answer is 3. vt must be one of the
// databases that bekleyenToplam counts.
QCoro::Task<qint64> KesintiKurulumu::digerBekleyen(std::shared_ptr<Veritabani> vt) {
    auto self = shared_from_this();
    auto sayim = bekleyenToplam();
    const qint64 toplam = co_await sayim;
    co_return toplam - bekleyenSay(*vt);
}

QCoro::Task<qint64> KesintiKurulumu::dosyalardaBekleyen(AnahtarDeposu depo, QStringList yollar) {
    auto okuma = depo.oku(QStringLiteral("vt_anahtari"));
    const std::optional<QString> anahtar = co_await okuma;
    // Without a key none of the files can be read, so nothing in them counts as waiting.
    if (!anahtar) co_return 0;
    auto sayim = isParcacigindaCalistir([anahtar = *anahtar, yollar] {
        qint64 toplam = 0;
        for (const QString& yol : yollar) {
            // The files were listed earlier and may have gone since; a missing one adds nothing.
            if (!QFileInfo::exists(yol)) continue;
            try {
                toplam += Veritabani::dosyadaBekleyen(anahtar, yol);
            } catch (const SqliteHatasi& h) {
                // Bu anahtarla açılmayan dosya (yanlış anahtar, veritabanı değil) gönderilemez
                // de; başka bir SQLite hatası (meşgul, G/Ç) saymayı bitirir.
                if (!h.veritabaniDegil()) throw;
            }
        }
        return toplam;
    });
    co_return co_await sayim;
}

// --- dosyalar ------------------------------------------------------------------------------

QString KesintiKurulumu::dosyaYolu(const QString& klasor, std::optional<qint64> firmaId) {
    // Company 7 gives "lorbek-7.db", an empty id the new-device file. The name must keep matching
    // veritabaniDeseni, or the listing and deleting code will miss the file.
    const QString ad = firmaId ? QStringLiteral("lorbek-%1.db").arg(*firmaId) : kYeniVeritabani;
    return QDir(klasor).filePath(ad);
}

// Company 7 with code 0a3f gives "lorbek-7-p0a3f.db". This form must stay in step with
// profilDeseni.
QString KesintiKurulumu::profilYolu(const QString& klasor, qint64 firmaId,
                                    const QString& profilKodu) {
    return QDir(klasor).filePath(QStringLiteral("lorbek-%1-p%2.db").arg(firmaId).arg(profilKodu));
}

void KesintiKurulumu::dosyaSil(const QString& yol) {
    // SQLite keeps these companions beside the database. A journal or WAL left behind could be
    // applied to a new database created under the same name.
    for (const char* ek : {"", "-wal", "-shm", "-journal"})
        lorbek::dosyaSil(yol + QLatin1String(ek));
}

// Sorted by name, without profile files; a missing folder gives an empty list.
QStringList KesintiKurulumu::veritabaniDosyalari(const QString& klasor) {
    const QDir d(klasor);
    QStringList l;
    if (!d.exists()) return l;
    for (const QString& ad : d.entryList(QDir::Files, QDir::Name)) {
        if (veritabaniDeseni().match(ad).hasMatch()) l << d.filePath(ad);
    }
    return l;
}

// The entries of tut have the form "company:code", for example "7:0a3f". The profile attached at
// the moment is kept even if it is not in the set, because its file is in use.
void KesintiKurulumu::profilDosyalariniSil(const QSet<QString>& tut) {
    const QDir d(ortak_.klasor);
    if (!d.exists()) return;
    const auto bagli = ortak_.vt ? ortak_.vt->profilYolu() : std::nullopt;
    for (const QString& ad : d.entryList(QDir::Files, QDir::Name)) {
        const auto m = profilDeseni().match(ad);
        if (!m.hasMatch()) continue;
        const QString yol = d.filePath(ad);
        if (tut.contains(m.captured(1) + u':' + m.captured(2)) || (bagli && *bagli == yol)) {
            continue;
        }
        dosyaSil(yol);
    }
}

// Deletes the profiles of all companies, without sparing an attached one as profilDosyalariniSil
// does.
void KesintiKurulumu::profilleriSil() {
    const QDir d(ortak_.klasor);
    if (!d.exists()) return;
    for (const QString& ad : d.entryList(QDir::Files, QDir::Name)) {
        if (profilDeseni().match(ad).hasMatch()) dosyaSil(d.filePath(ad));
    }
}

void KesintiKurulumu::veritabanlariniSil(const QString& klasor) {
    const QDir d(klasor);
    if (!d.exists()) return;
    // Only plain files with matching names are touched; subfolders and other files in the folder
    // stay.
    for (const QString& ad : d.entryList(QDir::Files, QDir::Name)) {
        if (veritabaniDeseni().match(ad).hasMatch() || profilDeseni().match(ad).hasMatch()) {
            dosyaSil(d.filePath(ad));
        }
    }
}

QCoro::Task<> KesintiKurulumu::klasoruSil(QString klasor) {
    // Çok sayıda ek dosyası olabilir: silme GUI iş parçacığını tutmaz.
    auto silme = isParcacigindaCalistir([klasor] {
        QDir d(klasor);
        // A folder that does not exist counts as deleted. If anything inside cannot be removed,
        // the error reaches the caller, though some of the contents may already be gone.
        if (d.exists() && !d.removeRecursively()) {
            throw DosyaHatasi(QStringLiteral("Klasör silinemedi: ") + klasor, klasor);
        }
    });
    co_await silme;
}

void KesintiKurulumu::dosyalariSil() {
    // The remembered counts belong to files that are about to disappear.
    bosaltma_->hepsiniUnut();
    for (const FirmaOzeti& f : QList<FirmaOzeti>(ortak_.firmalar))
        dosyaSil(dosyaYolu(ortak_.klasor, f.id));
    dosyaSil(dosyaYolu(ortak_.klasor, std::nullopt));
    // Listeden düşmüş şirketlerin dosyaları da: anahtarları gidince okunamazlar.
    for (const QString& yol : veritabaniDosyalari(ortak_.klasor)) dosyaSil(yol);
    profilleriSil();
}

// --- profil veritabanları ---------------------------------------------------------------

QCoro::Task<> KesintiKurulumu::profilBagla(std::shared_ptr<Veritabani> vt,
                                           std::optional<qint64> firmaId,
                                           std::optional<QString> profilKodu,
                                           std::shared_ptr<AcikKasa> kasa) {
    auto self = shared_from_this();
    // An explicit kasa is used as given; without one, the kasa open when the turn comes is taken.
    auto sira = profilSirala(std::move(vt), [self, firmaId, profilKodu, kasa] {
        return ProfilHedefi{firmaId, profilKodu, kasa ? kasa : self->oturum_->acikKasa()};
    });
    co_await sira;
}

QCoro::Task<> KesintiKurulumu::profiliBagla() {
    auto self = shared_from_this();
    // Veritabanı ve kullanıcı sırası gelince okunur: araya giren bir giriş, çıkış ya da şirket
    // değişiminden sonra en son bağlama o anki kullanıcının profilini bağlar.
    std::function<QCoro::Task<>()> is = [self]() {
        return self->profilAdimi(self->ortak_.vt, self->simdikiHedef(self->ortak_.etkinFirma));
    };
    auto sira = profiller_.sirala(std::move(is));
    co_await sira;
}

QCoro::Task<> KesintiKurulumu::profilBaglamalariniBekle() const {
    return profiller_.bosalmasiniBekle();
}

// Code and kasa are read together without an await between them, so both describe the same moment.
KesintiKurulumu::ProfilHedefi KesintiKurulumu::simdikiHedef(std::optional<qint64> firmaId) const {
    return {firmaId, oturum_->profilKodu(firmaId), oturum_->acikKasa()};
}

QCoro::Task<> KesintiKurulumu::profilSirala(std::shared_ptr<Veritabani> vt,
                                            std::function<ProfilHedefi()> hedef) {
    auto self = shared_from_this();
    // hedef is called when the turn comes, not when the job is queued, so a target that reads the
    // session sees the user of that moment. The job also keeps the root and the database alive
    // until then.
    std::function<QCoro::Task<>()> is = [self, vt, hedef]() {
        return self->profilAdimi(vt, hedef());
    };
    auto sira = profiller_.sirala(std::move(is));
    co_await sira;
}

// One turn of the profile queue: it detaches the profile if the target is incomplete, and
// otherwise attaches it with the stored key or, failing that, replaces it with a new file and key.
QCoro::Task<> KesintiKurulumu::profilAdimi(std::shared_ptr<Veritabani> vt, ProfilHedefi hedef) {
    auto self = shared_from_this();
    // Kapanmış veritabanına (şirket değişiminde eskisi, kapanan hesap) bağlanacak profil yoktur:
    // yenisini açan kendi sırasında bağlar.
    if (!vt->acik()) co_return;
    // A single-user device with a single-user database and no profile code has nothing to attach
    // or detach.
    if (!paylasimli() && !vt->paylasimli() && !hedef.kod) co_return;
    const std::shared_ptr<AcikKasa> kasa = hedef.kasa;
    // Without a company, a code or an open kasa nobody's profile may stay attached, so a sign-out
    // ends up here too.
    if (!hedef.firma || !hedef.kod || !kasa || kasa->kapali()) {
        // Ayırma da (WAL'ın son aktarımı) yazma kuyruğunda.
        auto ayirma = vt->arkaPlanYaz([](Veritabani& v) { v.profilAyir(); });
        co_await ayirma;
        bildir();
        co_return;
    }
    const qint64 firmaId = *hedef.firma;
    const QString kod = *hedef.kod;
    const QString yol = profilYolu(ortak_.klasor, firmaId, kod);
    // Anahtar türetmesi iş havuzunda; bağlama (şema denetimi, WAL) yazma kuyruğunda tek iş. GUI
    // sonucu bekler; bu arada okuyucular boş profili okur, hiçbir kilidi beklemez.
    const auto bagla = [vt, yol, kod](QString anahtar) {
        return vt->profilBaglaArkada(yol, anahtar, kod, true);
    };
    // Still empty after the first attempt in two cases: no key is stored, or the file does not
    // open with the stored key. Both lead to a new profile below.
    std::optional<std::pair<bool, int>> sonuc;
    std::exception_ptr hata;
    try {
        auto acma = kasalar_->profilAnahtariAc(kasa, firmaId, kod);
        const std::optional<QString> anahtar = co_await acma;
        if (anahtar) {
            try {
                auto baglama = bagla(*anahtar);
                sonuc = co_await baglama;
            } catch (const SqliteHatasi& h) {
                // Yalnız saklanan anahtarla açılmayan profil (yanlış anahtar, veritabanı olmayan
                // dosya) yenisiyle değiştirilir; meşgul ya da G/Ç hatasında dosya kalır.
                if (!h.veritabaniDegil()) throw;
            }
        }
        if (!sonuc) {
            // Detaching and deleting are one job on the write queue, so no other write comes
            // between them while the file is being removed.
            auto silme = vt->arkaPlanYaz([yol](Veritabani& v) {
                v.profilAyir();
                dosyaSil(yol);
            });
            co_await silme;
            // The new key is set up after the old file is gone, so the attach that follows does
            // not meet a file made with another key.
            auto kurma = kasalar_->profilAnahtariKur(kasa, firmaId, kod);
            const QString yeni = co_await kurma;
            auto baglama = bagla(yeni);
            sonuc = co_await baglama;
        }
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // Kullanıcı bu arada çıktı (kasası kapandı): çıkışın kendi sırası profili ayırır.
        if (kasa->kapali()) co_return;
        std::rethrow_exception(hata);
    }
    // The first value tells whether the name index is complete; the second is passed on to the
    // index build as nesil.
    if (!sonuc->first) {
        // Eksik ad indeksi (yarıda kalmış ilk indirme) arkada, indirmenin yaptığı gibi adım adım
        // kurulur; arama bu arada adları yürür.
        gorevler_.baslat("profilin ad indeksi", profilDizininiKur(vt, sonuc->second));
    }
    bildir();
}

QCoro::Task<> KesintiKurulumu::profilDizininiKur(std::shared_ptr<Veritabani> vt, int nesil) {
    auto self = shared_from_this();
    // Bağlamayı isteyen giriş ya da şirket değişimi önce biter: onların ve açılan ekranların
    // okumaları kurulumun adımlarını beklemez.
    auto girisler = oturum_->girislerBitsin();
    co_await girisler;
    if (const auto degisim = degisim_->suren()) {
        auto bitis = degisim->bitmesiniBekle();
        co_await bitis;
    }
    // The build gets the root weakly and asks this function whether to stop: it does once the root
    // is gone or its tasks are cancelled, so closing need not wait for the whole index.
    std::weak_ptr<KesintiKurulumu> kok = self;
    auto kurulum = Veritabani::profilDiziniKur(std::move(vt), nesil, [kok] {
        const auto k = kok.lock();
        return !k || k->gorevler_.iptalEdildi();
    });
    co_await kurulum;
}

// --- ayarlar ve erişim ---------------------------------------------------------------------

bool KesintiKurulumu::paylasimli() const {
    return paylasimliKayit(ortak_.cihaz);
}

YazdirmaServisi KesintiKurulumu::yazdirma() const {
    // The channel is copied into the function, so creating the printer later does not reach back
    // into the root.
    const auto kanal = bluetoothKanal_;
    return YazdirmaServisi(
        ortak_.vt, [kanal](const YaziciAyari& ayar) { return gercekYaziciKur(ayar, kanal); },
        gercekSaat);
}

QCoro::Task<> KesintiKurulumu::yaziciAyariniYaz(YaziciAyari ayar) {
    auto self = shared_from_this();
    // The database is written first. If that fails, the device record stays as it was, and the two
    // do not drift apart through a record that is ahead.
    auto meta = ortak_.vt->yaz([ayar](Veritabani& vt) { ayar.yaz(vt); });
    co_await meta;
    SiraliJson kopya = ortak_.cihaz;
    kopya["yazici"] = ayar.json();
    auto yazma = cihazKaydiniYaz(std::move(kopya));
    co_await yazma;
}

MetaOku KesintiKurulumu::metaOku() const {
    std::weak_ptr<const KesintiKurulumu> kok = weak_from_this();
    return [kok](const QString& anahtar) -> std::optional<QString> {
        // The database is looked up at each call, so a reader handed out before a company change
        // reads the new company's database afterwards.
        const auto k = kok.lock();
        if (!k) throw DurumHatasi(QStringLiteral("Hesap kapandı."));
        return k->ortak_.vt->meta(anahtar);
    };
}

MetaYaz KesintiKurulumu::metaYaz() const {
    std::weak_ptr<const KesintiKurulumu> kok = weak_from_this();
    return [kok](const QString& anahtar, const std::optional<QString>& deger) {
        // Yazımın işi kökün görev grubundadır (kök kendisi değişmez).
        const auto k = std::const_pointer_cast<KesintiKurulumu>(kok.lock());
        if (!k) throw DurumHatasi(QStringLiteral("Hesap kapandı."));
        // Taken once, so the check and the queued write concern the same database even if the
        // company changes in between.
        const auto vt = k->ortak_.vt;
        if (!vt->acik()) throw VeritabaniKapaliHatasi();
        // Yazım yazma kuyruğunda; okuyanlar bekleyen değeri hemen görür. Kapanan veritabanında
        // (araya giren şirket değişimi) ayar yazılmadan kalır, tıpkı kapalıyken istenince olduğu
        // gibi; öbür hataları kökün görev grubu raporlar.
        k->gorevler_.baslat("ayar yazımı",
                            kapaliysaSessiz(vt->metaYazArkada(anahtar, deger, !deger)));
    };
}

void KesintiKurulumu::anlikGoruntuTurunu() {
    // Without services there is no round to start, and the call does nothing.
    if (hizmet_) gorevler_.baslat("anlık görüntü turu", hizmet_->anlikGoruntuTurunu());
}

void KesintiKurulumu::setCikarilmaKancasi(CikarilmaKancasi kanca) {
    eslestirme_->setCikarilmaKancasi(std::move(kanca));
}

std::optional<Tamamlayici<>> KesintiKurulumu::surenDegisim() const {
    return degisim_->suren();
}

// --- odalara iletilenler -------------------------------------------------------------------

QCoro::Task<> KesintiKurulumu::firmaDegistir(qint64 firmaId) {
    // The helper belongs to the root, so self must outlive the await; otherwise the helper could
    // be destroyed while its coroutine is suspended. The forwarding coroutines below follow the
    // same pattern.
    auto self = shared_from_this();
    auto degisim = degisim_->iste(firmaId);
    co_await degisim;
}

QCoro::Task<> KesintiKurulumu::tumFirmalariBosalt() {
    auto self = shared_from_this();
    auto bosaltma = bosaltma_->bosalt();
    co_await bosaltma;
}

Eslesme KesintiKurulumu::eslesme() const {
    return eslestirme_->eslesme();
}

// Takes either a code or a QR token, both optional here; pairing itself and its checks lie with
// eslestirme_.
QCoro::Task<EslesmeSonucu> KesintiKurulumu::eslestir(QString aboneAdresi, QString cihazAdi,
                                                     std::optional<QString> kod,
                                                     std::optional<QString> qrBelirteci) {
    auto self = shared_from_this();
    auto eslesme = eslestirme_->eslestir(std::move(aboneAdresi), std::move(cihazAdi),
                                         std::move(kod), std::move(qrBelirteci));
    co_return co_await eslesme;
}

// Unlike eslestir, the subscriber address may be left empty here.
QCoro::Task<EslesmeSonucu> KesintiKurulumu::girisYap(std::optional<QString> abone, QString cihazAdi,
                                                     QString eposta, QString parola) {
    auto self = shared_from_this();
    auto giris = eslestirme_->girisYap(std::move(abone), std::move(cihazAdi), std::move(eposta),
                                       std::move(parola));
    co_return co_await giris;
}

QCoro::Task<> KesintiKurulumu::cihaziCikar() {
    auto self = shared_from_this();
    auto cikarma = eslestirme_->cihaziCikar();
    co_await cikarma;
}

// Also reached from the device users through SahipVekili, which throws instead if the root is
// already gone.
QCoro::Task<> KesintiKurulumu::paylasimliyaGecir(QMap<qint64, QString> profil,
                                                 std::shared_ptr<AcikKasa> kasa) {
    auto self = shared_from_this();
    auto gecis = eslestirme_->paylasimliyaGecir(std::move(profil), std::move(kasa));
    co_await gecis;
}

}  // namespace lorbek
