/*
 * Runs a resident's session: restores it from the key store, refreshes it from the server, fetches
 * data for a chosen firm and signs out. The state sits in a shared Ic, and each coroutine holds
 * its own pointer to it, so a request may end after the session object is gone. Data requests pass
 * through iste, which turns network errors and 401 into flags and an empty result. An open
 * session's writes wait in one queue. kaydet stores a login result first, ac then loads it and
 * refreshes, and cikis comes last because later writes are dropped.
 */
#include "sakin/sakin_oturumu.h"

#include <QPointer>
#include <functional>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/web_gecisi.h"
#include "altyapi/sinirla.h"
#include "altyapi/zincir.h"
#include "guvenli_adres.h"
#include "hatalar.h"

namespace lorbek {

namespace sv = sakin_verisi;

// State shared by the session object and its running coroutines. Nothing sets kapali or cikildi
// back to false, so a closed or signed-out session stays so for the life of this object.
struct SakinOturumu::Ic {
    Ic(QString adres, SakinApi a, AnahtarDeposu dp, Bekle b)
        : aboneAdresi(std::move(adres)),
          api(std::move(a)),
          depo(std::move(dp)),
          bekle(std::move(b)) {}

    QString aboneAdresi;
    SakinApi api;
    AnahtarDeposu depo;
    Bekle bekle;

    std::optional<SakinKullanici> kullanici;
    QList<SakinFirma> firmalar;
    // Only the id of the choice is kept; seciliFirma looks it up in firmalar on each call, so a
    // refresh cannot leave an outdated copy here.
    std::optional<qint64> seciliId;
    bool cevrimdisi = false;
    bool bildirimTercihi = true;
    bool kapali = false;
    std::optional<QString> kapanisKodu;
    // Raw summary responses by firm, under keys such as "ozet-12" for firm id 12.
    SiraliJson onbellek = SiraliJson::object();

    // Depoya yazımlar sırayla gider: eski bir önbellek yenisinin üstüne yazılamaz. Çıkıştan
    // sonra sıradaki yazımlar atlanır, silme en sona girer.
    Zincir yazimlar;
    bool cikildi = false;

    // Oturum nesnesi süren bir istekten önce yok olabilir: bildirim yalnız yaşıyorsa gider.
    QPointer<SakinOturumu> sahip;

    void bildir() const {
        if (sahip) sahip->bildir();
    }

    // Belirteç her istekte depodan okunur: yenilenen belirteç bir sonraki istekte kullanılır.
    ApiIstemcisi istemci() const {
        // The closure takes its own copy of the store instead of this, so the client does not
        // depend on this Ic staying alive.
        const AnahtarDeposu d = depo;
        return api.abone(aboneAdresi, [d]() { return d.oku(QString::fromLatin1(kBelirtec)); });
    }
};

namespace {

using Ic = SakinOturumu::Ic;
using IcPtr = std::shared_ptr<Ic>;
using Istek = std::function<QCoro::Task<ApiYaniti>(const ApiIstemcisi&)>;

QString firmaYolu(const SakinFirma& firma, const QString& alt) {
    return QStringLiteral("/firmalar/") + QString::number(firma.id) + alt;
}

// Bir veri isteği: ağ hatası çevrimdışı bayrağı, 401 kapanış olur; ikisinde de yanıt boştur.
// Başka her hata çağırana gider, bayraklar değişmez.
QCoro::Task<std::optional<SiraliJson>> iste(IcPtr d, Istek istek) {
    // The request function gets the client by reference, so the client is kept in this coroutine's
    // frame until the awaited request ends.
    const ApiIstemcisi api = d->istemci();
    try {
        auto gorev = istek(api);
        ApiYaniti yanit = co_await gorev;
        // Observers are told only when the flag changes; repeated successes or repeated network
        // errors cause no further notifications from here.
        if (d->cevrimdisi) {
            d->cevrimdisi = false;
            d->bildir();
        }
        co_return std::move(yanit.govde);
    } catch (const AgHatasi&) {
        if (!d->cevrimdisi) {
            d->cevrimdisi = true;
            d->bildir();
        }
    } catch (const ApiHatasi& h) {
        if (h.durum() != 401) throw;
        d->kapali = true;
        d->kapanisKodu = h.kod();
        d->bildir();
    }
    co_return std::nullopt;
}

// Writes the profile under the same "user", "companies" and "push" names that acIc reads back; a
// renamed key must change in both places.
QString bilgiMetni(const Ic& d) {
    SiraliJson j = SiraliJson::object();
    j["user"] = d.kullanici ? d.kullanici->toJson() : SiraliJson();
    j["companies"] = SiraliJson::array();
    for (const SakinFirma& f : d.firmalar) j["companies"].push_back(f.toJson());
    j["push"] = d.bildirimTercihi;
    return jsonMetni(j);
}

QCoro::Task<> anahtarYazIc(IcPtr d, QString ad, std::function<QString()> deger) {
    // Checked when the write's turn comes, not when it was queued, so writes that were already
    // waiting at sign-out are dropped as well.
    if (d->cikildi) co_return;
    auto yazim = d->depo.yaz(ad, deger());
    co_await yazim;
}

// Değer yazım sırası gelince hesaplanır: her yazım o anki en yeni durumu yazar.
QCoro::Task<> anahtarYaz(IcPtr d, const char* ad, std::function<QString()> deger) {
    // The lambda is not a coroutine itself: it passes copies to anahtarYazIc, whose frame then
    // owns them. Were the lambda to await directly, its captures could be gone before the write
    // finished.
    return d->yazimlar.sirala(
        [d, ad = QString::fromLatin1(ad), deger] { return anahtarYazIc(d, ad, deger); });
}

QCoro::Task<> bilgiYaz(IcPtr d) {
    return anahtarYaz(d, SakinOturumu::kBilgi, [d] { return bilgiMetni(*d); });
}

// For work nobody waits for: a failure ends here, so a cache write that fails does not spoil the
// summary ozetIc returns.
QCoro::Task<> sessizce(QCoro::Task<> is) {
    try {
        co_await is;
    } catch (...) {
    }
}

QCoro::Task<> anahtarlariSil(IcPtr d) {
    // The token is removed first, so if a later removal throws, the token is already gone.
    for (const char* ad : {SakinOturumu::kBelirtec, SakinOturumu::kBilgi, SakinOturumu::kOnbellek,
                           SakinOturumu::kBildirimSoruldu}) {
        auto silme = d->depo.kaldir(QString::fromLatin1(ad));
        co_await silme;
    }
}

// Saklanan JSON; okunamayan anahtar (depo hatası ya da bozuk metin) boş döner. Olmayan anahtar
// "{}" sayılır.
QCoro::Task<std::optional<SiraliJson>> saklananJson(IcPtr d, const char* ad) {
    std::optional<QString> metin;
    // Only Hata and types derived from it count as an unreadable key; other exceptions go on to
    // the caller.
    try {
        auto okuma = d->depo.oku(QString::fromLatin1(ad));
        metin = co_await okuma;
    } catch (const Hata&) {
        co_return std::nullopt;
    }
    auto j = jsonOku<SiraliJson>(utf8(metin.value_or(QStringLiteral("{}"))));
    if (j.is_discarded()) co_return std::nullopt;
    co_return j;
}

// Refreshes the profile from /me. Without a response, offline or after a 401, the loaded state
// stays as it was, and iste has already reported any flag change.
QCoro::Task<> tazeleIc(IcPtr d) {
    auto istek = iste(d, [](const ApiIstemcisi& a) { return a.get(QStringLiteral("/me")); });
    const auto yanit = co_await istek;
    if (!yanit) co_return;
    // An unreadable user keeps the previous one, and a push value that is not boolean keeps the
    // previous preference. The firm list is replaced whole, so firms absent from the response
    // disappear.
    if (auto k = SakinKullanici::json(sv::alan(*yanit, "user"))) d->kullanici = std::move(*k);
    d->firmalar = SakinFirma::liste(sv::alan(*yanit, "companies"));
    const SiraliJson& anlik = sv::alan(sv::alan(*yanit, "notifications"), "push");
    if (anlik.is_boolean()) d->bildirimTercihi = anlik.get<bool>();
    auto yazim = bilgiYaz(d);
    co_await yazim;

    // The server asks for a new token through token.rotate. The reply replaces the stored token
    // only if it passes sakinBelirteciMi; otherwise the old one stays in the store and remains in
    // use.
    if (sv::dogruMu(sv::alan(sv::alan(*yanit, "token"), "rotate"))) {
        auto yenile = iste(d, [](const ApiIstemcisi& a) {
            return a.post(QStringLiteral("/belirtec/yenile"), SiraliJson::object());
        });
        const auto yeni = co_await yenile;
        if (const auto belirtec = sv::metin(sv::alan(yeni.value_or(SiraliJson()), "token"));
            belirtec && sakinBelirteciMi(*belirtec)) {
            auto b = *belirtec;
            auto belirtecYazimi = anahtarYaz(d, SakinOturumu::kBelirtec, [b] { return b; });
            co_await belirtecYazimi;
        }
    }
    d->bildir();
}

// Loads the stored profile and cache, then refreshes. An unreadable or non-object entry is
// skipped, so the defaults of Ic remain for that part.
QCoro::Task<> acIc(IcPtr d) {
    auto bilgiOkuma = saklananJson(d, SakinOturumu::kBilgi);
    if (const auto bilgi = co_await bilgiOkuma; bilgi && bilgi->is_object()) {
        d->kullanici = SakinKullanici::json(sv::alan(*bilgi, "user"));
        d->firmalar = SakinFirma::liste(sv::alan(*bilgi, "companies"));
        d->bildirimTercihi = sv::yanlisDegil(sv::alan(*bilgi, "push"));
    }
    auto onbellekOkuma = saklananJson(d, SakinOturumu::kOnbellek);
    if (auto onbellek = co_await onbellekOkuma; onbellek && onbellek->is_object())
        d->onbellek = std::move(*onbellek);
    // Notifies before the network is tried, so observers can show the stored profile while /me is
    // still running or when there is no connection.
    d->bildir();
    auto tazeleme = tazeleIc(d);
    co_await tazeleme;
}

// Returns the fresh summary, or the last cached one for the same firm when iste gives no response.
QCoro::Task<std::optional<SakinOzet>> ozetIc(IcPtr d, SakinFirma firma) {
    const std::string anahtar = "ozet-" + std::to_string(firma.id);
    const QString yol = firmaYolu(firma, QStringLiteral("/ozet"));
    auto istek = iste(d, [yol](const ApiIstemcisi& a) { return a.get(yol); });
    const auto yanit = co_await istek;
    if (yanit) {
        // The raw response is cached rather than the parsed object, so the cached path goes
        // through the same SakinOzet::json as the fresh one.
        d->onbellek[anahtar] = *yanit;
        // Not awaited, so the summary does not wait for the store. The text is made at the write's
        // turn, so two summaries fetched close together both end up in the last write.
        sessizce(anahtarYaz(d, SakinOturumu::kOnbellek, [d] { return jsonMetni(d->onbellek); }));
        co_return SakinOzet::json(*yanit);
    }
    // Reached after a network error and also after a 401, so a closed session can still return a
    // cached summary.
    const SiraliJson& saklanan = sv::alan(d->onbellek, anahtar.c_str());
    if (saklanan.is_object()) co_return SakinOzet::json(saklanan);
    co_return std::nullopt;
}

// Movements are not cached: without a response the result is empty. The unit_id filter is sent
// only when bolumId is set.
QCoro::Task<std::optional<SakinHareketSayfasi>> hareketlerIc(IcPtr d, SakinFirma firma,
                                                             std::optional<qint64> bolumId,
                                                             qint64 sayfa) {
    ApiIstemcisi::Sorgu sorgu{{QStringLiteral("page"), QString::number(sayfa)}};
    if (bolumId) sorgu.append({QStringLiteral("unit_id"), QString::number(*bolumId)});
    const QString yol = firmaYolu(firma, QStringLiteral("/hareketler"));
    auto istek = iste(d, [yol, sorgu](const ApiIstemcisi& a) { return a.get(yol, sorgu); });
    const auto yanit = co_await istek;
    if (!yanit) co_return std::nullopt;
    co_return SakinHareketSayfasi::json(*yanit);
}

// An empty result means no response or a "data" field that is not an array; an empty array gives
// an empty list instead. Items T::json rejects are left out, so three items with one unreadable
// give a list of two.
template <class T>
QCoro::Task<std::optional<QList<T>>> listeIc(IcPtr d, QString yol) {
    auto istek = iste(d, [yol](const ApiIstemcisi& a) { return a.get(yol); });
    const auto yanit = co_await istek;
    if (!yanit) co_return std::nullopt;
    const SiraliJson& veri = sv::alan(*yanit, "data");
    if (!veri.is_array()) co_return std::nullopt;
    QList<T> liste;
    for (const SiraliJson& e : veri)
        if (auto k = T::json(e)) liste.append(std::move(*k));
    co_return liste;
}

// The id is checked inside the coroutine, so ArgumanHatasi appears when the task is awaited, not
// at the call to duyuru.
QCoro::Task<std::optional<SakinDuyuru>> duyuruIc(IcPtr d, SakinFirma firma, QString uuid) {
    // Kimlik yolda tek parçadır: "/" ve diğer ayraçlar kodlanır. Nokta kodlanamaz (adreste
    // "%2E" yine "." sayılır): yalnız noktalardan oluşan kimlik bir üst dizine çıkardı.
    if (uuid.isEmpty() || uuid == QStringLiteral(".") || uuid == QStringLiteral(".."))
        throw ArgumanHatasi(QStringLiteral("uuid"), uuid, QStringLiteral("Duyuru bulunamadı."));
    // For example, the id "a/b" is encoded as "a%2Fb".
    const QString yol = firmaYolu(
        firma, QStringLiteral("/duyurular/") + QString::fromLatin1(QUrl::toPercentEncoding(uuid)));
    auto istek = iste(d, [yol](const ApiIstemcisi& a) { return a.get(yol); });
    const auto yanit = co_await istek;
    if (!yanit) co_return std::nullopt;
    co_return SakinDuyuru::json(*yanit);
}

// Stores the value the server reports back, not the one asked for. Without a response or a boolean
// "push", the local preference stays unchanged and the result is empty.
QCoro::Task<std::optional<bool>> bildirimTercihiYazIc(IcPtr d, bool acik) {
    SiraliJson govde = SiraliJson::object();
    govde["enabled"] = acik;
    auto istek = iste(d, [govde](const ApiIstemcisi& a) {
        return a.put(QStringLiteral("/bildirim/tercih"), govde);
    });
    const auto yanit = co_await istek;
    if (!yanit) co_return std::nullopt;
    const SiraliJson& anlik = sv::alan(*yanit, "push");
    if (!anlik.is_boolean()) co_return std::nullopt;
    d->bildirimTercihi = anlik.get<bool>();
    auto yazim = bilgiYaz(d);
    co_await yazim;
    d->bildir();
    co_return d->bildirimTercihi;
}

// A best-effort request given the kKisaSure limit. It does not pass through iste, so a failure
// here, even a 401, changes neither the offline flag nor the closed state, and the caller is not
// told.
QCoro::Task<> bildirimCihaziSilIc(IcPtr d) {
    try {
        const ApiIstemcisi api = d->istemci();
        auto silme = sinirla<ApiYaniti>(api.sil(QStringLiteral("/bildirim/cihaz")),
                                        SakinOturumu::kKisaSure, d->bekle);
        co_await silme;
    } catch (...) {
    }
}

QCoro::Task<> cikisIc(IcPtr d) {
    // Set before the first wait, so a refresh or summary ending during sign-out cannot write its
    // data back.
    d->cikildi = true;
    // A closed session has already been refused with 401, so both server calls are skipped.
    // Otherwise they must run before the keys are deleted, because istemci reads the token from
    // the store; their failure does not stop the deletion.
    if (!d->kapali) {
        auto cihaz = bildirimCihaziSilIc(d);
        co_await cihaz;
        try {
            const ApiIstemcisi api = d->istemci();
            auto cikis =
                sinirla<ApiYaniti>(api.post(QStringLiteral("/cikis"), SiraliJson::object()),
                                   SakinOturumu::kKisaSure, d->bekle);
            co_await cikis;
        } catch (...) {
        }
    }
    // Süren yazım bitince silinir; sıradaki yazımlar cikildi yüzünden atlanır.
    auto silme = d->yazimlar.sirala([d] { return anahtarlariSil(d); });
    co_await silme;
}

// Opens the firm's web page, first with a one-time login address, then with the plain panel
// address if that could not be obtained or the opener threw.
QCoro::Task<WebAcmaSonucu> webAcIc(IcPtr d, SakinFirma firma, QString sayfa, UrlAcici acici) {
    QString adres = d->aboneAdresi;
    while (adres.endsWith(u'/')) adres.chop(1);
    const QUrl abone(adres);
    if (!abone.isValid() || abone.host().isEmpty()) co_return WebAcmaSonucu::acilamadi;
    // Only scheme, host and port are taken over, so a path or query in the subscriber address does
    // not reach the panel address. Without an explicit port, port() gives -1, which setPort takes
    // as the default.
    QUrl panel;
    panel.setScheme(abone.scheme());
    panel.setHost(abone.host());
    panel.setPort(abone.port());
    // With slug "a", page "belgeler" gives "/sakin/a/belgeler", while "ozet" or an empty page
    // gives "/sakin/a".
    QString yol = QStringLiteral("/sakin/") + firma.slug;
    if (!sayfa.isEmpty() && sayfa != QStringLiteral("ozet")) yol += u'/' + sayfa;
    panel.setPath(yol);
    // Adres sistemin açıcısına gider: https ya da yalnız yerel döngüde http.
    if (!guvenliAdres(panel)) co_return WebAcmaSonucu::acilamadi;

    std::optional<QUrl> gecis;
    try {
        auto istek = tekKullanimlikGiris(d->istemci(), panel, firma.id, sayfa, d->bekle);
        gecis = co_await istek;
    } catch (...) {
    }
    if (gecis) {
        // Three outcomes: true means opened with login, false means the opener reported failure
        // and no second try follows, and empty means it threw, so the plain address is tried
        // below.
        std::optional<bool> acildi;
        try {
            auto acma = acici(*gecis);
            acildi = co_await acma;
        } catch (...) {
        }
        if (acildi) co_return *acildi ? WebAcmaSonucu::girisli : WebAcmaSonucu::acilamadi;
    }
    bool acildi = false;
    try {
        auto acma = acici(panel);
        acildi = co_await acma;
    } catch (...) {
    }
    // This route carries no one-time login, so success is reported as possibly needing a sign-in.
    co_return acildi ? WebAcmaSonucu::girisGerekebilir : WebAcmaSonucu::acilamadi;
}

}  // namespace

SakinOturumu::SakinOturumu(QString aboneAdresi, SakinApi api, AnahtarDeposu depo, Bekle bekle,
                           QObject* ust)
    : Gozlenebilir(ust),
      d_(std::make_shared<Ic>(std::move(aboneAdresi), std::move(api), std::move(depo),
                              std::move(bekle))) {
    // QPointer clears itself when the session object is destroyed; from then on Ic::bildir does
    // nothing while running requests finish on the shared state.
    d_->sahip = this;
}

SakinOturumu::~SakinOturumu() = default;

// Writes straight to the given store, outside any session's queue, so it should not overlap with
// an open session on the same store. The token goes first: if that write throws, the old profile
// and cache are left untouched.
QCoro::Task<> SakinOturumu::kaydet(AnahtarDeposu depo, SakinGirisSonucu sonuc) {
    auto belirtec = depo.yaz(QString::fromLatin1(kBelirtec), sonuc.belirtec);
    co_await belirtec;
    SiraliJson bilgi = SiraliJson::object();
    bilgi["abone"] = utf8(sonuc.gorunenAd);
    bilgi["user"] = sonuc.kullanici.toJson();
    bilgi["companies"] = SiraliJson::array();
    for (const SakinFirma& f : sonuc.firmalar) bilgi["companies"].push_back(f.toJson());
    auto bilgiYazimi = depo.yaz(QString::fromLatin1(kBilgi), jsonMetni(bilgi));
    co_await bilgiYazimi;
    // Removes cached summaries from an earlier login, so the new session does not start with them.
    auto silme = depo.kaldir(QString::fromLatin1(kOnbellek));
    co_await silme;
}

QCoro::Task<> SakinOturumu::ac() {
    return acIc(d_);
}

QCoro::Task<> SakinOturumu::tazele() {
    return tazeleIc(d_);
}

const QString& SakinOturumu::aboneAdresi() const {
    return d_->aboneAdresi;
}

const std::optional<SakinKullanici>& SakinOturumu::kullanici() const {
    return d_->kullanici;
}

const QList<SakinFirma>& SakinOturumu::firmalar() const {
    return d_->firmalar;
}

bool SakinOturumu::cevrimdisi() const {
    return d_->cevrimdisi;
}

bool SakinOturumu::bildirimTercihi() const {
    return d_->bildirimTercihi;
}

bool SakinOturumu::kapali() const {
    return d_->kapali;
}

const std::optional<QString>& SakinOturumu::kapanisKodu() const {
    return d_->kapanisKodu;
}

// Falls back to the first firm when nothing is chosen or the chosen id is no longer listed. With
// id 7 chosen and firms 3 and 5, it returns 3; the choice is kept, so 7 is selected again if a
// refresh brings it back.
std::optional<SakinFirma> SakinOturumu::seciliFirma() const {
    if (d_->firmalar.isEmpty()) return std::nullopt;
    if (d_->seciliId) {
        for (const SakinFirma& f : d_->firmalar)
            if (f.id == *d_->seciliId) return f;
    }
    return d_->firmalar.first();
}

// The id is not checked against the list. The choice is not part of the stored profile, so a new
// session object starts with the first firm.
void SakinOturumu::firmaSec(qint64 firmaId) {
    if (d_->seciliId == firmaId) return;
    d_->seciliId = firmaId;
    bildir();
}

QCoro::Task<std::optional<SakinOzet>> SakinOturumu::ozet(SakinFirma firma) {
    return ozetIc(d_, std::move(firma));
}

QCoro::Task<std::optional<SakinHareketSayfasi>> SakinOturumu::hareketler(
    SakinFirma firma, std::optional<qint64> bolumId, qint64 sayfa) {
    return hareketlerIc(d_, std::move(firma), bolumId, sayfa);
}

QCoro::Task<std::optional<QList<SakinDuyuru>>> SakinOturumu::duyurular(SakinFirma firma) {
    return listeIc<SakinDuyuru>(d_, firmaYolu(firma, QStringLiteral("/duyurular")));
}

QCoro::Task<std::optional<SakinDuyuru>> SakinOturumu::duyuru(SakinFirma firma, QString uuid) {
    return duyuruIc(d_, std::move(firma), std::move(uuid));
}

QCoro::Task<std::optional<QList<SakinBelge>>> SakinOturumu::belgeler(SakinFirma firma) {
    return listeIc<SakinBelge>(d_, firmaYolu(firma, QStringLiteral("/belgeler")));
}

QCoro::Task<std::optional<bool>> SakinOturumu::bildirimTercihiYaz(bool acik) {
    return bildirimTercihiYazIc(d_, acik);
}

QCoro::Task<> SakinOturumu::bildirimCihaziSil() {
    return bildirimCihaziSilIc(d_);
}

QCoro::Task<> SakinOturumu::cikis() {
    return cikisIc(d_);
}

// The opener is moved into the coroutine, since it may be called a second time after several
// waits.
QCoro::Task<WebAcmaSonucu> SakinOturumu::webAc(SakinFirma firma, QString sayfa, UrlAcici acici) {
    return webAcIc(d_, std::move(firma), std::move(sayfa), std::move(acici));
}

}  // namespace lorbek
