/*
 * Keeps the session of a shared device: who is signed in, with which open vault, and how local
 * vault records follow the service's user list. Sign-ins pass through one queue into girAdimi; cik
 * and sifirla both end the session through kancalariCalistir. The signed-in state is the pair
 * acikKasa_ and kullanici_, which must be set or cleared before the owner's profiliBagla runs,
 * because binding goes by the signed-in user. The session can change at a co_await, so coroutines
 * that use the object after a wait hold self and look at acikKasa_ again where it matters.
 */
#include "kullanicilar/oturum_yoneticisi.h"

#include <exception>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "esitleme/imza.h"
#include "json.h"
#include "json_alanlari.h"
#include "kullanicilar/meta_anahtari.h"
#include "kullanicilar/pin_deposu.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kOturumGerekli = QStringLiteral("Bu işlem için kullanıcı oturumu gerekli.");

// The argument's value is replaced by a fixed mask, so the typed PIN does not travel in the
// exception.
[[noreturn]] void pinHatasi() {
    throw ArgumanHatasi(QStringLiteral("pin"), QStringLiteral("******"),
                        QStringLiteral("PIN 6 rakam olmalı."));
}

// Ad ve rol: metin kendisi, başka değer metin biçimi; yok ya da null boş metin.
QString metinAlani(const SiraliJson& nesne, const char* ad) {
    const auto it = nesne.find(ad);
    if (it == nesne.end() || it->is_null()) return {};
    return metinYazimi(*it);
}

std::optional<QString> metinMi(const SiraliJson& nesne, const char* ad) {
    const auto it = nesne.find(ad);
    if (it == nesne.end() || !it->is_string()) return std::nullopt;
    return qmetin(it->get<std::string>());
}

std::optional<qint64> oturumSayiMi(const SiraliJson& nesne, const char* ad) {
    const auto it = nesne.find(ad);
    return it == nesne.end() ? std::nullopt : kesikTamsayiOku(*it);
}

}  // namespace

std::optional<CihazKullanicisi> CihazKullanicisi::json(const SiraliJson& j) {
    if (!j.is_object()) return std::nullopt;
    const auto id = oturumSayiMi(j, "id");
    const auto kullaniciId = oturumSayiMi(j, "user_id");
    if (!id || !kullaniciId) return std::nullopt;
    CihazKullanicisi k;
    k.id = *id;
    k.kullaniciId = *kullaniciId;
    k.ad = metinAlani(j, "name");
    k.rol = metinMi(j, "role");
    k.profil = metinMi(j, "profile");
    if (const auto o = metinMi(j, "offline_until")) k.offlineUntil = isoOku(*o);
    return k;
}

OturumYoneticisi::OturumYoneticisi(OturumSahibi* kurulum, std::shared_ptr<KullaniciKasasi> kasalar,
                                   Saat saat)
    : kurulum_(kurulum), kasalar_(std::move(kasalar)), saat_(std::move(saat)) {}

std::shared_ptr<OturumYoneticisi> OturumYoneticisi::yeni(OturumSahibi* kurulum,
                                                         std::shared_ptr<KullaniciKasasi> kasalar,
                                                         Saat saat) {
    // make_shared cannot reach the private constructor, hence the plain new. The object must be
    // owned by a shared_ptr from the start, since the coroutines call shared_from_this().
    return std::shared_ptr<OturumYoneticisi>(
        new OturumYoneticisi(kurulum, std::move(kasalar), std::move(saat)));
}

bool OturumYoneticisi::paylasimli() const {
    return kurulum_->paylasimli();
}

QCoro::Task<QList<KasaKaydi>> OturumYoneticisi::kullanicilar() {
    auto kasalar = kasalar_;
    auto liste = kasalar->liste();
    co_return co_await liste;
}

ApiIstemcisi OturumYoneticisi::api() const {
    auto a = kurulum_->apiIstemcisi();
    if (!a) throw DurumHatasi(QStringLiteral("Cihaz henüz eşlenmemiş."));
    return *a;
}

ApiIstemcisi::Sorgu OturumYoneticisi::firmaSorgusu() const {
    const auto firma = kurulum_->etkinFirmaId();
    if (!firma) return {};
    return {{QStringLiteral("company_id"), QString::number(*firma)}};
}

// --- giriş ve çıkış ----------------------------------------------------------------------

QCoro::Task<KasaSonucu> OturumYoneticisi::gir(qint64 kullaniciId, QString pin) {
    auto self = shared_from_this();
    if (!paylasimli()) throw DurumHatasi(QStringLiteral("Cihaz paylaşımlı değil."));
    // Girişler sırayla: aynı anda iki giriş, ikisi de önceki kasayı boş görüp birinin kasasını
    // çıkış kancaları çalışmadan açık bırakamaz.
    std::function<QCoro::Task<KasaSonucu>()> is = [self, kullaniciId, pin]() {
        return self->girAdimi(kullaniciId, pin);
    };
    auto gorev = girisler_.sirala<KasaSonucu>(std::move(is));
    co_return co_await gorev;
}

QCoro::Task<KasaSonucu> OturumYoneticisi::girAdimi(qint64 kullaniciId, QString pin) {
    // The new vault is opened first, and the old session is closed only after that succeeds. Then
    // come the new state, the shift start, the profile binding, the sharing of profile keys, and
    // finally the notification and, if needed, a snapshot round.
    auto self = shared_from_this();
    auto acma = kasalar_->ac(kullaniciId, pin);
    KasaSonucu sonuc = co_await acma;
    // Açılmadıysa (yanlış PIN, kilit, silinme) giriş yapmış kullanıcı olduğu gibi kalır.
    if (!sonuc.kasa) co_return sonuc;
    if (acikKasa_) {
        auto cikis = cik();
        co_await cikis;
    }
    auto listeleme = kasalar_->liste();
    const QList<KasaKaydi> kayitlar = co_await listeleme;
    KasaKaydi kayit;
    kayit.id = kullaniciId;
    for (const KasaKaydi& k : kayitlar) {
        if (k.id == kullaniciId) kayit = k;
    }
    acikKasa_ = sonuc.kasa;
    kullanici_ = kayit;

    // Vardiya yoksa ya da okunamıyorsa şimdi başlar; süren vardiya olduğu gibi kalır.
    if (const auto vt = kurulum_->firmaVeritabani()) {
        // Signing out does not touch this value. If a user enters at 09:00, another at 10:00 and
        // the first again at 11:00, the first user's shift still starts at 09:00, until devirBitti
        // clears it.
        const QString anahtar = MetaAnahtari::devirBasi(kullaniciId);
        const auto deger = vt->meta(anahtar);
        if (!deger || !isoOku(*deger)) {
            auto yazim = vt->metaYazArkada(anahtar, isoMetni(saat_()));
            co_await yazim;
        }
    }

    // co_await is not allowed inside a catch block, so the exception is stored and the sign-out
    // that follows it runs outside.
    std::exception_ptr baglamaHatasi;
    try {
        auto baglama = kurulum_->profiliBagla();
        co_await baglama;
    } catch (...) {
        baglamaHatasi = std::current_exception();
    }
    if (baglamaHatasi) {
        // Profili bağlanamayan kullanıcı girişli kalmaz (boş profille satış yapılmasın):
        // çıkarılır, hata çağırana gider. Önceki kullanıcı zaten çıkmıştı.
        if (acikKasa_ == sonuc.kasa) {
            // Reached only if this vault is still the current one; another call may have ended the
            // session during the wait. An error from cik is only reported, because the caller must
            // get the binding error.
            try {
                auto cikis = cik();
                co_await cikis;
            } catch (...) {
                korumaRaporu("profili bağlanamayan kullanıcının çıkışı", std::current_exception());
            }
        }
        std::rethrow_exception(baglamaHatasi);
    }
    if (!sonuc.kasa->kapali()) {
        auto paylasma = kasalar_->profilAnahtarlariniPaylas(sonuc.kasa);
        co_await paylasma;
    }
    bildir();
    yeniProfildeIndir();
    co_return sonuc;
}

// Needs an open session: acikKasa_ is dereferenced below without a check, so both callers return
// early when it is empty. Hooks run while vault and user are still set, so they can still see who
// is leaving.
void OturumYoneticisi::kancalariCalistir() {
    // Kopya üzerinde: kanca kendini (ya da başkasını) kaldırabilir. Bir kancanın hatası çıkışı
    // yarıda bırakmaz; çıkış bitince ilk hata yükselir.
    const QList<KapanisKancasi> kancalar = kapanisKancalari_;
    std::exception_ptr ilkHata;
    for (const auto& k : kancalar) {
        try {
            (*k)();
        } catch (...) {
            if (!ilkHata) ilkHata = std::current_exception();
        }
    }
    // The fields are emptied before the vault is closed, so code reached from kapat() already
    // finds nobody signed in. This runs even after a failed hook.
    const std::shared_ptr<AcikKasa> kasa = std::move(acikKasa_);
    acikKasa_.reset();
    kullanici_.reset();
    kasa->kapat();
    if (ilkHata) std::rethrow_exception(ilkHata);
}

// With nobody signed in this does nothing. Otherwise hooks, clearing and closing happen before the
// first wait, so no other coroutine sees a half-closed session; the binding then finds no user and
// detaches the profile. A hook's error is held back until listeners have been notified.
QCoro::Task<> OturumYoneticisi::cik() {
    auto self = shared_from_this();
    if (!acikKasa_) co_return;
    std::exception_ptr kancaHatasi;
    try {
        kancalariCalistir();
    } catch (...) {
        kancaHatasi = std::current_exception();
    }
    auto baglama = kurulum_->profiliBagla();
    co_await baglama;
    bildir();
    if (kancaHatasi) std::rethrow_exception(kancaHatasi);
}

// Does the same closing without any wait, so it can be called from ordinary functions and the
// vault is closed by the time it returns or throws.
void OturumYoneticisi::sifirla() {
    if (!acikKasa_) return;
    std::exception_ptr kancaHatasi;
    try {
        kancalariCalistir();
    } catch (...) {
        kancaHatasi = std::current_exception();
    }
    bildir();
    if (kancaHatasi) std::rethrow_exception(kancaHatasi);
}

void OturumYoneticisi::oturumKapanirken(KapanisKancasi kanca) {
    kapanisKancalari_.append(std::move(kanca));
}

void OturumYoneticisi::oturumKapanirkenKaldir(const KapanisKancasi& kanca) {
    kapanisKancalari_.removeOne(kanca);
}

// --- giriş yapmış kullanıcı -------------------------------------------------------------

std::optional<QString> OturumYoneticisi::belirtec() const {
    if (!acikKasa_ || acikKasa_->kapali()) return std::nullopt;
    return acikKasa_->belirtec();
}

std::optional<QString> OturumYoneticisi::profilKodu(std::optional<qint64> firmaId) const {
    if (!firmaId || !kullanici_) return std::nullopt;
    const auto it = kullanici_->profil.find(*firmaId);
    if (it == kullanici_->profil.end()) return std::nullopt;
    return *it;
}

std::optional<QString> OturumYoneticisi::yazmaEngeli() const {
    // An empty result means writing is allowed; a text is the reason for refusing. A user without
    // a limit is not blocked. The limit itself still counts as valid: with 12:00:00, writing
    // passes at 12:00:00 and is refused at 12:00:01.
    if (!acikKasa_ || !kullanici_ || !kullanici_->offlineUntil) return std::nullopt;
    if (saat_() > *kullanici_->offlineUntil) {
        return QStringLiteral("Bu kullanıcı için çevrimiçi giriş gerekli.");
    }
    return std::nullopt;
}

// Answers only for the signed-in user. For someone else the result is empty too, so empty does not
// prove that the user has no limit.
std::optional<An> OturumYoneticisi::offlineUntil(qint64 kullaniciId) const {
    if (!acikKasa_ || !kullanici_ || kullanici_->id != kullaniciId) return std::nullopt;
    return kullanici_->offlineUntil;
}

QCoro::Task<QString> OturumYoneticisi::imzala(qint64 kullaniciId, QString metin) {
    // Olay, adını taşıdığı kullanıcıdan başkası adına imzalanamaz.
    if (!acikKasa_ || acikKasa_->kapali() || acikKasa_->kullaniciId() != kullaniciId) {
        throw DurumHatasi(QStringLiteral("Oturum değişti."));
    }
    // No wait lies between the check above and the signature, so the key belongs to the user who
    // was just checked.
    co_return olayImzala(acikKasa_->imzaAnahtari(), metin);
}

// --- hizmetle eşitleme ------------------------------------------------------------------

QCoro::Task<std::optional<QList<CihazKullanicisi>>> OturumYoneticisi::hizmettekiKullanicilar() {
    // An empty optional and an empty list mean different things. esitle deletes the vaults of
    // users missing from the list, so an unpaired device, a failed request or an unexpected body
    // must give "no answer", not "no users".
    auto self = shared_from_this();
    const auto a = kurulum_->apiIstemcisi();
    if (!a) co_return std::nullopt;
    ApiYaniti y;
    try {
        auto istek = a->get(QStringLiteral("/devices/me"), firmaSorgusu());
        y = co_await istek;
    } catch (const ApiHatasi&) {
        co_return std::nullopt;
    } catch (const AgHatasi&) {
        co_return std::nullopt;
    }
    const auto paylasimli = y.govde.find("shared");
    const auto kullanicilar = y.govde.find("users");
    if (paylasimli == y.govde.end() || *paylasimli != true || kullanicilar == y.govde.end() ||
        !kullanicilar->is_array()) {
        co_return std::nullopt;
    }
    QList<CihazKullanicisi> l;
    for (const auto& e : *kullanicilar) {
        if (auto k = CihazKullanicisi::json(e)) l.append(std::move(*k));
    }
    co_return l;
}

QCoro::Task<> OturumYoneticisi::kullanicilariEsitle() {
    auto self = shared_from_this();
    auto gorev = esitleme_.calistir([self]() { return self->esitle(); });
    co_await gorev;
}

QCoro::Task<> OturumYoneticisi::esitle() {
    auto self = shared_from_this();
    if (!paylasimli()) co_return;
    auto sorgu = hizmettekiKullanicilar();
    const auto liste = co_await sorgu;
    if (!liste) co_return;
    QMap<qint64, CihazKullanicisi> hizmet;
    // Keyed by user_id, since local vault records use that id, not the service's own record id. If
    // a user appears twice, the later entry wins.
    for (const auto& k : *liste) hizmet.insert(k.kullaniciId, k);

    auto listeleme = kasalar_->liste();
    const QList<KasaKaydi> yereller = co_await listeleme;
    for (const KasaKaydi& yerel : yereller) {
        const auto h = hizmet.find(yerel.id);
        if (h == hizmet.end()) {
            // The user is signed out before the vault is deleted, so the closing hooks still have
            // the session.
            if (acikKasa_ && acikKasa_->kullaniciId() == yerel.id) {
                auto cikis = cik();
                co_await cikis;
            }
            auto silme = kasalar_->sil(yerel.id);
            co_await silme;
            continue;
        }
        // The name comes from the service; role and offline limit fall back to the local values
        // when it sends none. Its profile applies to the active company only, so the others are
        // kept: local {1: "a", 2: "b"} with company 2 active and "c" received becomes {1: "a", 2:
        // "c"}.
        KasaKaydi yeni;
        yeni.id = yerel.id;
        yeni.ad = h->ad;
        yeni.rol = h->rol.value_or(yerel.rol);
        yeni.profil = yerel.profil;
        const auto firma = kurulum_->etkinFirmaId();
        if (firma && h->profil) yeni.profil.insert(*firma, *h->profil);
        yeni.offlineUntil = h->offlineUntil ? h->offlineUntil : yerel.offlineUntil;
        auto guncelleme = kasalar_->bilgiGuncelle(yeni);
        co_await guncelleme;

        if (acikKasa_ && acikKasa_->kullaniciId() == yerel.id) {
            kullanici_ = yeni;
            const auto kod = [&](const KasaKaydi& k) -> std::optional<QString> {
                if (!firma || !k.profil.contains(*firma)) return std::nullopt;
                return k.profil.value(*firma);
            };
            // Rebinding is needed only if the active company's profile code changed; a new name,
            // role or limit takes effect through kullanici_ alone. kullanici_ is already replaced
            // here, so the binding sees the new code.
            if (kod(yerel) != kod(yeni)) {
                auto baglama = kurulum_->profiliBagla();
                co_await baglama;
                yeniProfildeIndir();
            }
        }
    }
    auto temizleme = profilleriTemizle();
    co_await temizleme;
    bildir();
}

void OturumYoneticisi::yeniProfildeIndir() {
    const auto vt = kurulum_->firmaVeritabani();
    // A round is started unless a profile is bound and meta already holds a snapshot_cursor. With
    // no company database the request is made as well; the owner ignores it when it has no write
    // service.
    if (vt && vt->profilYolu() && vt->meta(QStringLiteral("snapshot_cursor"))) return;
    kurulum_->anlikGoruntuTurunu();
}

QCoro::Task<> OturumYoneticisi::profilleriTemizle() {
    auto self = shared_from_this();
    auto listeleme = kasalar_->liste();
    const QList<KasaKaydi> kayitlar = co_await listeleme;
    // Profiles of every registered user are kept, not just the signed-in one's. Entries have the
    // form the owner expects, company then profile: company 3 with profile "ab" gives "3:ab".
    QSet<QString> tut;
    for (const KasaKaydi& k : kayitlar) {
        for (auto it = k.profil.begin(); it != k.profil.end(); ++it) {
            tut.insert(QString::number(it.key()) + u':' + it.value());
        }
    }
    const auto firma = kurulum_->etkinFirmaId();
    const auto vt = kurulum_->firmaVeritabani();
    // The profile bound right now is kept even if no record names it, so the file in use is not
    // deleted.
    if (firma && vt && vt->profilId()) tut.insert(QString::number(*firma) + u':' + *vt->profilId());
    kurulum_->profilDosyalariniSil(tut);
    auto temizleme = kasalar_->profilAnahtarlariniTemizle(tut);
    co_await temizleme;
}

void OturumYoneticisi::profilDegisti(std::optional<qint64> firmaId, QString profilKodu) {
    if (!firmaId || !acikKasa_ || !kullanici_) return;
    // Değişim çağıranın (görüntü yükleyicinin adımı) içinde çalışmaz: başlama işaretini bekler,
    // tamamlayıcı da bekleyenini olay döngüsünün sonraki turunda sürdürür.
    Tamamlayici<> basla;
    gorevler_.baslat("profil değişimi", profilDegisimi(basla, *kullanici_, firmaId, profilKodu));
    basla.tamamla();
}

QCoro::Task<> OturumYoneticisi::profilDegisimi(Tamamlayici<> basla, KasaKaydi eski,
                                               std::optional<qint64> firmaId, QString kod) {
    auto self = shared_from_this();
    co_await basla;
    // Checked before the stored record and again before the session is changed. If another user
    // signed in meanwhile, assigning kullanici_ would pair that user's vault with this user's
    // record.
    const auto ayniKullanici = [&] {
        return acikKasa_ && !acikKasa_->kapali() && acikKasa_->kullaniciId() == eski.id;
    };
    if (!ayniKullanici()) co_return;
    KasaKaydi yeni = eski;
    yeni.profil.insert(*firmaId, kod);
    auto guncelleme = kasalar_->bilgiGuncelle(yeni);
    co_await guncelleme;
    if (!ayniKullanici()) co_return;
    kullanici_ = yeni;
    auto baglama = kurulum_->profiliBagla();
    co_await baglama;
    bildir();
    yeniProfildeIndir();
}

// --- kullanıcı ekleme, çıkarma, paylaşımlıya geçiş ----------------------------------------

QCoro::Task<QList<KullaniciAdayi>> OturumYoneticisi::adaylar() {
    auto self = shared_from_this();
    const ApiIstemcisi a = api();
    auto istek = a.get(QStringLiteral("/devices/users"), firmaSorgusu());
    const ApiYaniti y = co_await istek;
    QList<KullaniciAdayi> l;
    const auto adaylar = y.govde.find("candidates");
    if (adaylar == y.govde.end() || !adaylar->is_array()) co_return l;
    for (const auto& e : *adaylar) {
        if (!e.is_object()) continue;
        const auto id = oturumSayiMi(e, "user_id");
        if (!id) continue;
        l.append({*id, metinAlani(e, "name"), metinMi(e, "role")});
    }
    co_return l;
}

QCoro::Task<std::pair<KasaKaydi, QString>> OturumYoneticisi::kullaniciKaydet(QString yol,
                                                                             SiraliJson govde) {
    auto self = shared_from_this();
    const ApiIstemcisi a = api();
    // Read before the wait, so the returned profile is filed under the company the request was
    // made for, even if the active company changes meanwhile.
    const auto firma = kurulum_->etkinFirmaId();
    auto istek = a.post(yol, govde);
    ApiYaniti y = co_await istek;
    const auto du = y.govde.find("device_user");
    const auto belirtecIt = y.govde.find("token");
    const auto kullaniciId = du != y.govde.end() && du->is_object() ? oturumSayiMi(*du, "user_id")
                                                                    : std::optional<qint64>();
    // Without a numeric user_id and a non-empty token no vault can be set up, so the answer is
    // reported as invalid with the received status.
    if (!kullaniciId || belirtecIt == y.govde.end() || !belirtecIt->is_string() ||
        belirtecIt->get_ref<const std::string&>().empty()) {
        throw ApiHatasi::gecersizYanit(y.durum);
    }
    KasaKaydi kayit;
    kayit.id = *kullaniciId;
    kayit.ad = metinAlani(*du, "name");
    kayit.rol = metinAlani(*du, "role");
    if (const auto profil = metinMi(*du, "profile"); firma && profil) {
        kayit.profil.insert(*firma, *profil);
    }
    // The reference points into the response itself, so clearing it reaches the original text and
    // not a copy; the token must be decoded first. lorbek:: is required, because the bare name
    // would find the member sifirla().
    std::string& ham = belirtecIt->get_ref<std::string&>();
    QString belirtec = QString::fromUtf8(ham.data(), static_cast<qsizetype>(ham.size()));
    lorbek::sifirla(ham);
    co_return std::pair{std::move(kayit), std::move(belirtec)};
}

QCoro::Task<KasaKaydi> OturumYoneticisi::kullaniciEkle(qint64 kullaniciId, QString pin) {
    auto self = shared_from_this();
    if (!paylasimli() || !acikKasa_) throw DurumHatasi(kOturumGerekli);
    // The PIN is checked before the request; otherwise a bad one would be noticed only after the
    // service had registered the user.
    if (!KullaniciKasasi::gecerliMi(pin)) pinHatasi();
    auto uretim = KullaniciKasasi::anahtarUret();
    const Ed25519AnahtarCifti cift = co_await uretim;
    api();  // eşlenmemiş cihazda istekten önce durur
    SiraliJson govde = SiraliJson::object();
    govde["user_id"] = kullaniciId;
    govde["public_key"] = utf8(base64UrlDolgusuz(cift.acikAnahtar()));
    if (const auto firma = kurulum_->etkinFirmaId()) govde["company_id"] = *firma;
    auto kayitIstegi = kullaniciKaydet(QStringLiteral("/devices/users"), std::move(govde));
    auto [kayit, belirtec] = co_await kayitIstegi;
    auto kurma = kasalar_->kur(kayit, pin, cift, belirtec);
    co_await kurma;
    lorbek::sifirla(belirtec);
    // The session may have ended during the waits. Then the sharing is skipped here; girAdimi does
    // it at the next sign-in.
    if (acikKasa_ && !acikKasa_->kapali()) {
        auto paylasma = kasalar_->profilAnahtarlariniPaylas(acikKasa_);
        co_await paylasma;
    }
    bildir();
    co_return kayit;
}

QCoro::Task<> OturumYoneticisi::kullaniciCikar(qint64 kullaniciId) {
    auto self = shared_from_this();
    if (!paylasimli() || !acikKasa_ || !kullanici_) throw DurumHatasi(kOturumGerekli);
    const KasaKaydi isteyen = *kullanici_;
    auto sorgu = hizmettekiKullanicilar();
    const auto liste = co_await sorgu;
    // Hizmet yetkiyi denetleyemiyorsa burada denetlenir: kullanıcı kendini, yönetici herkesi
    // çıkarabilir.
    if (!liste && kullaniciId != isteyen.id && isteyen.rol != u"yonetici") {
        // With no answer, user 7 may remove 7, while removing 8 requires the role yonetici. With
        // an answer the decision is left to the service.
        throw DurumHatasi(QStringLiteral("Başka bir kullanıcıyı yalnız yönetici çıkarabilir."));
    }
    // The service deletes by its own record id, not by user id: user 7 listed with id 42 leads to
    // /devices/users/42. Without an answer or an entry no request is sent and only the local vault
    // is removed.
    std::optional<qint64> kayitNo;
    if (liste) {
        for (const auto& k : *liste) {
            if (k.kullaniciId == kullaniciId) kayitNo = k.id;
        }
    }
    if (kayitNo) {
        const ApiIstemcisi a = api();
        auto istek = a.sil(QStringLiteral("/devices/users/") + QString::number(*kayitNo));
        co_await istek;
    }
    if (acikKasa_ && acikKasa_->kullaniciId() == kullaniciId) {
        auto cikis = cik();
        co_await cikis;
    }
    auto silme = kasalar_->sil(kullaniciId);
    co_await silme;
    auto temizleme = profilleriTemizle();
    co_await temizleme;
    bildir();
}

QCoro::Task<> OturumYoneticisi::paylasimliYap(QString pin) {
    auto self = shared_from_this();
    if (paylasimli()) throw DurumHatasi(QStringLiteral("Bu cihaz zaten paylaşımlı."));
    if (!KullaniciKasasi::gecerliMi(pin)) pinHatasi();
    api();
    auto sayim = kurulum_->bekleyenToplam();
    if (co_await sayim > 0) throw DurumHatasi(QStringLiteral("Gönderilmemiş kayıtlar var."));
    auto uretim = KullaniciKasasi::anahtarUret();
    const Ed25519AnahtarCifti cift = co_await uretim;
    SiraliJson govde = SiraliJson::object();
    govde["public_key"] = utf8(base64UrlDolgusuz(cift.acikAnahtar()));
    if (const auto firma = kurulum_->etkinFirmaId()) govde["company_id"] = *firma;
    auto kayitIstegi = kullaniciKaydet(QStringLiteral("/devices/shared"), std::move(govde));
    auto [kayit, belirtec] = co_await kayitIstegi;

    // Hesabın kendi deposu: hesap 0 için kök depo, cihaz PIN'i de gider.
    auto gecis = PinDeposu(kasalar_->depo()).paylasimliyaGec(kasalar_, kayit, pin, cift, belirtec);
    co_await gecis;
    lorbek::sifirla(belirtec);

    auto acma = kasalar_->ac(kayit.id, pin);
    const KasaSonucu sonuc = co_await acma;
    if (!sonuc.kasa) throw DurumHatasi(QStringLiteral("Kasa açılamadı."));
    std::exception_ptr hata;
    try {
        auto donusum = kurulum_->paylasimliyaGecir(kayit.profil, sonuc.kasa);
        co_await donusum;
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // acikKasa_ is not set yet, so no sign-out would close this vault; it has to be closed
        // here.
        sonuc.kasa->kapat();
        std::rethrow_exception(hata);
    }
    // Set only after a successful conversion, and before the binding, which needs to know the
    // user.
    acikKasa_ = sonuc.kasa;
    kullanici_ = kayit;
    auto baglama = kurulum_->profiliBagla();
    co_await baglama;
    bildir();
}

// --- kasa vardiyası -----------------------------------------------------------------------

std::optional<An> OturumYoneticisi::devirBasi(qint64 kullaniciId) const {
    const auto vt = kurulum_->firmaVeritabani();
    if (!vt) return std::nullopt;
    const auto deger = vt->meta(MetaAnahtari::devirBasi(kullaniciId));
    return deger ? isoOku(*deger) : std::nullopt;
}

void OturumYoneticisi::devirBitti(qint64 kullaniciId) {
    // Yazma kuyruğunda; devirBasi bekleyen değeri (yok) hemen görür.
    if (const auto vt = kurulum_->firmaVeritabani(); vt && vt->acik()) {
        // Writing nullopt clears the start, so this user's next sign-in begins a new shift. The
        // caller does not wait; the task group holds the write.
        gorevler_.baslat("vardiya sonu", kapaliysaSessiz(vt->metaYazArkada(
                                             MetaAnahtari::devirBasi(kullaniciId), std::nullopt)));
    }
}

}  // namespace lorbek
