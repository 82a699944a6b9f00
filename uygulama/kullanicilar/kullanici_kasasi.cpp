/*
 * Keeps one encrypted record per user in the key store, openable only with that user's PIN and the
 * device secret together. Wrapping (sar) and unwrapping (coz) share the key derivation in kek and
 * one record layout, so a change to either side must be matched in the other. An unlock goes from
 * ac through the per-user queue in sirada to acAdimi, which checks the lock, writes the attempt
 * counter and then tries the PIN. The plain fields sit beside the sealed ones, so listing and
 * updating them needs no PIN. Record, counter and user index are separate store entries, so the
 * order in which they are written or removed decides what an interruption leaves behind.
 */
#include "kullanicilar/kullanici_kasasi.h"

#include <algorithm>
#include <cstdlib>

#include "json.h"
#include "json_alanlari.h"
#include "kullanicilar/gizli_tampon.h"
#include "kullanicilar/pin_deposu.h"

namespace lorbek {

namespace {

// Kasa anahtarının türetme etiketi; profil anahtarlarınınkinden ayrıdır. Değişirse hiçbir kasa
// açılmaz.
constexpr char kKasaEtiketi[] = "lorbek-kasa-v1";
// sizeof counts the closing NUL, hence the minus one. The label goes into the key derivation
// without that NUL.
static_assert(sizeof(kKasaEtiketi) - 1 == 14, "kasa etiketi 14 bayttır");

// Store key of the user index, a JSON array of ids. It has no colon, so it cannot collide with the
// per-user keys that start with "kullanici:".
const QString kDizinAnahtari = QStringLiteral("kullanicilar");
// Saklanan kasanın kabul edilen en büyük tur sayısı: yazdığımızın on katı.
constexpr qint64 kKasaEnCokTur = 10 * qint64{KullaniciKasasi::kTur};

// Associated data for AES-GCM, for example "kullanici:42" for id 42. It ties the ciphertext to its
// user: a sealed value copied under another id fails authentication even with the right key.
QByteArray aad(qint64 kullaniciId) {
    return (QStringLiteral("kullanici:") + QString::number(kullaniciId)).toUtf8();
}

// {"gizli", "belirtec", "profil"} düz metni, baştan ayrılmış tek tamponda: büyürken eski
// kopyalar bellekte kalmasın.
QByteArray duzMetin(const QByteArray& tohum, const QString& belirtec, const QByteArray& profil) {
    GizliTampon t{tohum.toBase64()};
    GizliTampon p{profil.toBase64()};
    GizliTampon b{belirtec.toUtf8()};
    QByteArray d;
    // Upper bound, so that d is not reallocated while it fills. The fixed JSON text takes 38
    // bytes, which fit in 48, and a token byte grows to at most six characters. With two 32-byte
    // keys (44 base64 characters each) and a 100-byte token this reserves 48 + 44 + 44 + 600 = 736
    // bytes.
    d.reserve(48 + t.b.size() + p.b.size() + 6 * b.b.size());
    d.append("{\"gizli\":\"").append(t.b).append("\",\"belirtec\":\"");
    static const char hane[] = "0123456789abcdef";
    for (const char c : b.b) {
        // Plain char may be signed, and then UTF-8 bytes from 0x80 up would be negative and pass
        // the "< 0x20" test. As unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            d.append('\\').append(c);
        } else if (u < 0x20) {
            d.append("\\u00").append(hane[u >> 4]).append(hane[u & 0xf]);
        } else {
            d.append(c);
        }
    }
    d.append("\",\"profil\":\"").append(p.b).append("\"}");
    return d;
}

// JSON'daki bütün metin değerlerini siler (çözülmüş sırlar).
void jsonSifirla(Json& j) {
    if (j.is_string()) {
        // get_ref reaches the string held inside the JSON value; get would return a copy and leave
        // the original in memory.
        sifirla(j.get_ref<std::string&>());
    } else if (j.is_structured()) {
        for (auto& e : j) jsonSifirla(e);
    }
}

// Works for both Json and SiraliJson. A missing field, a non-string value and broken base64 all
// give nullopt, so callers need one check for the three cases.
template <class J>
std::optional<QByteArray> jsonBase64(const J& nesne, const char* ad) {
    const auto it = nesne.find(ad);
    if (it == nesne.end() || !it->is_string()) return std::nullopt;
    return base64Coz(it->template get_ref<const std::string&>());
}

// Whole seconds print without a fraction, so 30 s gives "30 sn". Otherwise the milliseconds are
// padded to three digits: 1050 ms gives "1.050 sn", not "1.50 sn". Anything below a millisecond is
// cut off.
QString sureMetni(std::chrono::microseconds s) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(s).count();
    if (ms % 1000 == 0) return QStringLiteral("%1 sn").arg(ms / 1000);
    return QStringLiteral("%1.%2 sn")
        .arg(ms / 1000)
        .arg(std::abs(ms % 1000), 3, 10, QLatin1Char('0'));
}

}  // namespace

// --- AcikKasa --------------------------------------------------------------------------

AcikKasa::AcikKasa(qint64 kullaniciId, Ed25519AnahtarCifti imzaAnahtari,
                   X25519AnahtarCifti profilCifti, QString belirtec)
    : kullaniciId_(kullaniciId),
      imza_(std::move(imzaAnahtari)),
      profil_(std::move(profilCifti)),
      belirtec_(std::move(belirtec)) {}

// kapat may already have run, as it does in pinDegistir, so it has to tolerate being called twice.
AcikKasa::~AcikKasa() {
    kapat();
}

// Guard for the accessors: it throws on a closed vault instead of returning an answer, so they can
// dereference the optionals after it.
void AcikKasa::acikMi() const {
    if (kapali()) throw DurumHatasi(QStringLiteral("Kasa kapalı."));
}

// The reference points into imza_ and dangles once kapat runs; copy what must outlive the vault.
const Ed25519AnahtarCifti& AcikKasa::imzaAnahtari() const {
    acikMi();
    return *imza_;
}

const X25519AnahtarCifti& AcikKasa::profilCifti() const {
    acikMi();
    return *profil_;
}

QString AcikKasa::belirtec() const {
    acikMi();
    // Building from pointer and length forces a deep copy. Returning belirtec_ itself would only
    // share its buffer, and wiping it later would then detach and clear a different one.
    return QString(belirtec_.constData(), belirtec_.size());
}

// kapali looks at imza_ alone, so resetting that member is what marks the vault closed.
void AcikKasa::kapat() {
    // Anahtar çiftleri yok edilirken özel yarılarını kendileri siler.
    imza_.reset();
    profil_.reset();
    sifirla(belirtec_);
}

// --- KasaAcilamadi ---------------------------------------------------------------------

KasaAcilamadi::KasaAcilamadi(KasaSonucu sonuc)
    : Hata(QStringLiteral("Kasa açılamadı.")), sonuc_(std::move(sonuc)) {}

QString KasaAcilamadi::metin() const {
    return QStringLiteral("KasaAcilamadi(bekle: %1, silindi: %2)")
        .arg(sonuc_.bekle ? sureMetni(*sonuc_.bekle) : QStringLiteral("null"),
             sonuc_.silindi ? QStringLiteral("true") : QStringLiteral("false"));
}

// --- KullaniciKasasi -------------------------------------------------------------------

KullaniciKasasi::KullaniciKasasi(AnahtarDeposu depo, Saat saat, int tur)
    : depo_(std::move(depo)), saat_(std::move(saat)), tur_(tur) {}

// The constructor is private, which rules out make_shared. The object must be owned by a
// shared_ptr, because the coroutines call shared_from_this to stay alive across their awaits.
std::shared_ptr<KullaniciKasasi> KullaniciKasasi::yeni(AnahtarDeposu depo, Saat saat, int tur) {
    return std::shared_ptr<KullaniciKasasi>(
        new KullaniciKasasi(std::move(depo), std::move(saat), tur));
}

// Compares with '0' to '9' directly, since QChar::isDigit would also accept digits of other
// scripts. Leading zeros count: "012345" is valid, "12345" is not.
bool KullaniciKasasi::gecerliMi(const QString& pin) {
    return pin.size() == 6 &&
           std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QCoro::Task<Ed25519AnahtarCifti> KullaniciKasasi::anahtarUret() {
    GizliTampon tohum{rastgeleBaytlar(32)};
    co_return Ed25519AnahtarCifti::tohumdan(tohum.b);
}

QString KullaniciKasasi::kasaAnahtari(qint64 kullaniciId) {
    return QStringLiteral("kullanici:") + QString::number(kullaniciId);
}

// For id 7 the record is "kullanici:7" and the counter "kullanici:7:sayac". Being separate, the
// counter can be written before a PIN is tried without touching the sealed record.
QString KullaniciKasasi::sayacAnahtari(qint64 kullaniciId) {
    return kasaAnahtari(kullaniciId) + QStringLiteral(":sayac");
}

// Chains jobs per user: each caller takes the completion of the last queued job, puts its own in
// its place and waits for the former. Nothing is awaited between lookup and replacement, so on one
// thread no other job can slip in between. This relies on copies of Tamamlayici sharing one
// completion.
template <class T>
QCoro::Task<T> KullaniciKasasi::sirada(qint64 kullaniciId, std::function<QCoro::Task<T>()> is) {
    auto self = shared_from_this();
    std::optional<Tamamlayici<>> onceki;
    if (const auto it = sira_.find(kullaniciId); it != sira_.end()) onceki = it->second.second;
    Tamamlayici<> benim;
    const quint64 no = ++siraNo_;
    sira_[kullaniciId] = {no, benim};
    // Erases the map entry only if no later job has replaced it. With jobs 1, 2 and 3 queued, job
    // 1 finds number 3 in the map and leaves it there; job 3 finds its own number and removes it.
    auto birak = [self, kullaniciId, no, benim]() mutable {
        const auto it = self->sira_.find(kullaniciId);
        if (it != self->sira_.end() && it->second.first == no) self->sira_.erase(it);
        benim.tamamla();
    };
    if (onceki) co_await *onceki;
    // A job that throws must release its place as well, otherwise every later job of this user
    // would wait forever.
    try {
        auto gorev = is();
        T sonuc = co_await gorev;
        birak();
        co_return sonuc;
    } catch (...) {
        birak();
        throw;
    }
}

// The PIN is stretched with PBKDF2, the 32-byte device secret is appended, and HKDF turns the 64
// bytes into the wrapping key. Six digits allow only a million PINs, so the secret is what keeps a
// copied record from being opened by trying them all.
QCoro::Task<QByteArray> KullaniciKasasi::kek(QString pin, QByteArray tuz, int tur) const {
    // The store is copied into the coroutine frame, so nothing after the await reads a member of
    // this object.
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.cihazSirri();
    QString sirMetni = co_await okuma;
    GizliTampon s{base64UrlCoz(sirMetni).value_or(QByteArray())};
    sifirla(sirMetni);
    // An undecodable secret became an empty buffer above and ends here too. It is thrown as a
    // state error, so it is not mistaken for a wrong PIN.
    if (s.b.size() != 32) throw DurumHatasi(QStringLiteral("Cihaz sırrı okunamadı."));
    GizliTampon pinBayt{pin.toUtf8()};
    GizliTampon p{pbkdf2Sha256(pinBayt.b, tuz, tur, 32)};
    GizliTampon ps{p.b + s.b};
    co_return hkdfSha256(ps.b, {}, QByteArray(kKasaEtiketi), 32);
}

// Builds the whole record anew, with a fresh salt and nonce for each wrap, so fields not written
// here are dropped from an existing record. The secrets are wiped as soon as the next step no
// longer needs them.
QCoro::Task<> KullaniciKasasi::sar(KasaKaydi kayit, QString pin, QByteArray tohum, QString belirtec,
                                   X25519AnahtarCifti profilCifti) {
    auto self = shared_from_this();
    GizliTampon tohumT{std::move(tohum)};
    const QByteArray tuz = rastgeleBaytlar(16);
    auto turetme = kek(pin, tuz, tur_);
    GizliTampon k{co_await turetme};
    GizliTampon profilOzel{profilCifti.ozelAnahtar()};
    GizliTampon duz{duzMetin(tohumT.b, belirtec, profilOzel.b)};
    profilOzel.sil();
    tohumT.sil();
    const QByteArray nonce = rastgeleBaytlar(12);
    const QByteArray sifreli = aesGcmSifrele(k.b, nonce, duz.b, aad(kayit.id));
    k.sil();
    duz.sil();

    SiraliJson v = SiraliJson::object();
    acikAlanlar(v, kayit);
    v["profil_acik"] = utf8(base64(profilCifti.acikAnahtar()));
    v["tuz"] = utf8(base64(tuz));
    // The round count is stored with the record, so vaults wrapped with another count still open
    // after tur_ changes.
    v["tur"] = tur_;
    // The nonce is put in front of the ciphertext; coz splits the value again at byte 12.
    v["sarili"] = utf8(base64(nonce + sifreli));
    auto yazma = depo_.yaz(kasaAnahtari(kayit.id), jsonMetni(v));
    co_await yazma;
}

// Returns a null pointer when the PIN does not open the vault, which covers a malformed PIN, a
// damaged record and failed authentication. Errors from the key derivation pass through to the
// caller.
QCoro::Task<std::shared_ptr<AcikKasa>> KullaniciKasasi::coz(qint64 kullaniciId, SiraliJson ham,
                                                            QString pin) {
    auto self = shared_from_this();
    if (!gecerliMi(pin)) co_return std::shared_ptr<AcikKasa>();
    const auto tuz = jsonBase64(ham, "tuz");
    const auto turIt = ham.find("tur");
    const auto tur = turIt == ham.end() ? std::nullopt : kesikTamsayiOku(*turIt);
    const auto sarili = jsonBase64(ham, "sarili");
    // Çözme saklanan turla yapılır; yazdığımızın on katından çoğu bozuk kayıttır.
    if (!tuz || !tur || *tur < 1 || *tur > kKasaEnCokTur || !sarili || sarili->size() < 12 + 16) {
        co_return std::shared_ptr<AcikKasa>();
    }
    auto turetme = kek(pin, *tuz, static_cast<int>(*tur));
    GizliTampon k{co_await turetme};
    GizliTampon duz;
    try {
        duz.b = aesGcmCoz(k.b, sarili->left(12), sarili->mid(12), aad(kullaniciId));
    } catch (const SifreCozmeHatasi&) {
        co_return std::shared_ptr<AcikKasa>();
    }
    k.sil();

    Json j = jsonOku<Json>(duz.b);
    duz.sil();
    // Declared after j, so it is destroyed first and wipes the decoded strings while j still
    // exists, on every return below.
    struct JsonSilici {
        Json& j;
        ~JsonSilici() { jsonSifirla(j); }
    } silici{j};
    if (j.is_discarded() || !j.is_object()) co_return std::shared_ptr<AcikKasa>();
    const auto belirtecIt = j.find("belirtec");
    if (belirtecIt == j.end() || !belirtecIt->is_string()) co_return std::shared_ptr<AcikKasa>();
    GizliTampon tohum{jsonBase64(j, "gizli").value_or(QByteArray())};
    GizliTampon profilOzel{jsonBase64(j, "profil").value_or(QByteArray())};
    // Biçim bozukluğu (eksik alan, yanlış uzunluk) yanlış PIN sayılır; başka hata yükselir.
    if (tohum.b.size() != 32 || profilOzel.b.size() != 32) co_return std::shared_ptr<AcikKasa>();
    // Refers into j; the QString made in the return expression is a copy, taken before the guard
    // wipes j.
    const std::string& belirtec = belirtecIt->get_ref<const std::string&>();
    co_return std::make_shared<AcikKasa>(
        kullaniciId, Ed25519AnahtarCifti::tohumdan(tohum.b),
        X25519AnahtarCifti::ozelAnahtardan(profilOzel.b),
        QString::fromUtf8(belirtec.data(), static_cast<qsizetype>(belirtec.size())));
}

QCoro::Task<Sayac> KullaniciKasasi::sayac(qint64 kullaniciId) const {
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.oku(sayacAnahtari(kullaniciId));
    co_return Sayac::oku(co_await okuma);
}

QCoro::Task<> KullaniciKasasi::sayacYaz(qint64 kullaniciId, Sayac s) const {
    const AnahtarDeposu depo = depo_;
    auto yazma = depo.yaz(sayacAnahtari(kullaniciId), s.metin());
    co_await yazma;
}

// Absent, unparsable and non-object records all read as nullopt. The full JSON is returned, sealed
// fields included, so that bilgiGuncelle can write it back unchanged apart from the plain fields.
QCoro::Task<std::optional<SiraliJson>> KullaniciKasasi::hamKayit(qint64 kullaniciId) const {
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.oku(kasaAnahtari(kullaniciId));
    const auto metin = co_await okuma;
    if (!metin) co_return std::nullopt;
    SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    if (j.is_discarded() || !j.is_object()) co_return std::nullopt;
    co_return j;
}

// Missing or mistyped fields stay at their defaults instead of failing. The id comes from the
// argument, since the record does not store it.
KasaKaydi KullaniciKasasi::kayitOku(qint64 kullaniciId, const SiraliJson& ham) {
    KasaKaydi k;
    k.id = kullaniciId;
    const auto metin = [&](const char* ad) {
        const auto it = ham.find(ad);
        return it != ham.end() && it->is_string() ? qmetin(it->get<std::string>()) : QString();
    };
    k.ad = metin("ad");
    k.rol = metin("rol");
    if (const auto p = ham.find("profil"); p != ham.end() && p->is_object()) {
        for (const auto& [anahtar, deger] : p->items()) {
            bool tamam = false;
            // JSON object keys are text, so the company id is parsed back: "12" becomes 12, while
            // a key that is not a number is skipped.
            const qint64 firma = qmetin(anahtar).toLongLong(&tamam);
            if (tamam) k.profil.insert(firma, metinYazimi(deger));
        }
    }
    if (const auto o = ham.find("offline_until"); o != ham.end() && o->is_string()) {
        k.offlineUntil = isoOku(qmetin(o->get<std::string>()));
    }
    return k;
}

// Touches only the four plain fields and leaves the rest of hedef alone. The profile map is
// replaced whole, so removed companies disappear, and an absent date is written as null to
// overwrite an earlier one.
void KullaniciKasasi::acikAlanlar(SiraliJson& hedef, const KasaKaydi& kayit) {
    hedef["ad"] = utf8(kayit.ad);
    hedef["rol"] = utf8(kayit.rol);
    SiraliJson profil = SiraliJson::object();
    for (auto it = kayit.profil.begin(); it != kayit.profil.end(); ++it) {
        profil[utf8(QString::number(it.key()))] = utf8(it.value());
    }
    hedef["profil"] = std::move(profil);
    hedef["offline_until"] =
        kayit.offlineUntil ? SiraliJson(utf8(isoMetni(*kayit.offlineUntil))) : SiraliJson();
}

QCoro::Task<QList<qint64>> KullaniciKasasi::dizin() const {
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.oku(kDizinAnahtari);
    const auto metin = co_await okuma;
    QList<qint64> d;
    if (!metin) co_return d;
    const SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    if (j.is_discarded() || !j.is_array()) co_return d;
    for (const auto& e : j) {
        const auto id = kesikTamsayiOku(e);
        // One entry without a readable integer empties the whole result, not just that entry.
        if (!id) co_return QList<qint64>();
        d.append(*id);
    }
    co_return d;
}

QCoro::Task<> KullaniciKasasi::dizinYaz(QList<qint64> dizin) const {
    const AnahtarDeposu depo = depo_;
    SiraliJson j = SiraliJson::array();
    for (const qint64 id : dizin) j.push_back(id);
    auto yazma = depo.yaz(kDizinAnahtari, jsonMetni(j));
    co_await yazma;
}

QCoro::Task<> KullaniciKasasi::kur(KasaKaydi kayit, QString pin, Ed25519AnahtarCifti imzaAnahtari,
                                   QString belirtec) {
    auto self = shared_from_this();
    if (!gecerliMi(pin)) {
        // The exception carries asterisks instead of the rejected PIN, so the PIN cannot reach a
        // log or message through it.
        throw ArgumanHatasi(QStringLiteral("pin"), QStringLiteral("******"),
                            QStringLiteral("PIN 6 rakam olmalı."));
    }
    auto profilCifti = X25519AnahtarCifti::uret();
    auto yazma = sar(kayit, pin, imzaAnahtari.tohum(), belirtec, profilCifti);
    co_await yazma;
    // Comes after the new record is written: if wrapping throws, the old vault keeps its count of
    // wrong attempts.
    auto sayacSilme = depo_.kaldir(sayacAnahtari(kayit.id));
    co_await sayacSilme;
    auto okuma = dizin();
    auto d = co_await okuma;
    // Replacing an existing vault must not list its id twice.
    if (!d.contains(kayit.id)) {
        d.append(kayit.id);
        auto dizinYazma = dizinYaz(d);
        co_await dizinYazma;
    }
}

QCoro::Task<KasaSonucu> KullaniciKasasi::ac(qint64 kullaniciId, QString pin) {
    auto self = shared_from_this();
    // The lambda is not a coroutine itself; it returns the task of acAdimi, which holds its own
    // copies of the arguments.
    std::function<QCoro::Task<KasaSonucu>()> is = [self, kullaniciId, pin]() {
        return self->acAdimi(kullaniciId, pin);
    };
    auto gorev = sirada<KasaSonucu>(kullaniciId, std::move(is));
    co_return co_await gorev;
}

QCoro::Task<KasaSonucu> KullaniciKasasi::acAdimi(qint64 kullaniciId, QString pin) {
    auto self = shared_from_this();
    auto sayacOkuma = sayac(kullaniciId);
    const Sayac s = co_await sayacOkuma;
    // The time is worked out from the clock and the stored counter together, so the counter has to
    // be read first.
    const An simdi = korunanSimdi(saat_, s);
    // While locked, the PIN is not tried and the remaining time is returned: a lock ending at
    // 12:00:30 gives 20 s at 12:00:10. At the exact end the attempt goes ahead.
    if (s.kilitBitis && *s.kilitBitis > simdi) {
        auto yazma = sayacYaz(kullaniciId, s.guncelle(simdi));
        co_await yazma;
        co_return KasaSonucu{nullptr, *s.kilitBitis - simdi, false};
    }
    auto okuma = hamKayit(kullaniciId);
    const auto ham = co_await okuma;
    if (!ham) co_return KasaSonucu{};
    // A stored 20 means the last permitted attempt was recorded but did not finish, so the vault
    // is deleted without trying the PIN.
    if (s.yanlis >= kSilmeSiniri) {
        // This runs inside the user's place in sirada. Anything called from here must not queue
        // for the same user, or it would wait for its own end.
        auto silme = sil(kullaniciId);
        co_await silme;
        co_return KasaSonucu{nullptr, std::nullopt, true};
    }
    const qint64 n = s.yanlis + 1;
    std::optional<std::chrono::microseconds> bekle;
    std::optional<An> kilitBitis;
    // Attempts 1 to 4 carry no wait, 5 to 19 do, and the 20th needs none because failure deletes
    // the vault. With four earlier failures n is 5, and the lock is stored before the PIN is
    // tried; a correct PIN clears it below.
    if (n >= 5 && n < kSilmeSiniri) {
        bekle = PinDeposu::bekleme(n);
        kilitBitis = simdi + *bekle;
    }
    // Sayaç PIN denenmeden yazılır: türetme yarıda kesilse de deneme sayılır.
    auto oncedenYazma = sayacYaz(kullaniciId, Sayac{n, kilitBitis, simdi});
    co_await oncedenYazma;
    auto cozme = coz(kullaniciId, *ham, pin);
    auto kasa = co_await cozme;
    if (!kasa) {
        if (n >= kSilmeSiniri) {
            auto silme = sil(kullaniciId);
            co_await silme;
            co_return KasaSonucu{nullptr, std::nullopt, true};
        }
        co_return KasaSonucu{nullptr, bekle, false};
    }
    // The counter is set to zero rather than removed, so simdi stays recorded for the next time
    // check.
    auto sifirlama = sayacYaz(kullaniciId, Sayac{0, std::nullopt, simdi});
    co_await sifirlama;
    co_return KasaSonucu{std::move(kasa), std::nullopt, false};
}

// The new PIN is checked first, so a malformed one costs no attempt. The old one goes through ac,
// where a wrong entry counts and can lock or delete the vault as in any unlock.
QCoro::Task<> KullaniciKasasi::pinDegistir(qint64 kullaniciId, QString eski, QString yeni) {
    auto self = shared_from_this();
    if (!gecerliMi(yeni)) {
        throw ArgumanHatasi(QStringLiteral("yeni"), QStringLiteral("******"),
                            QStringLiteral("PIN 6 rakam olmalı."));
    }
    auto acma = ac(kullaniciId, eski);
    KasaSonucu sonuc = co_await acma;
    if (!sonuc.kasa) throw KasaAcilamadi(std::move(sonuc));
    const std::shared_ptr<AcikKasa> kasa = sonuc.kasa;
    // Closes the opened vault on every way out, including an exception from the wrapping.
    struct Kapatici {
        std::shared_ptr<AcikKasa> k;
        ~Kapatici() { k->kapat(); }
    } kapatici{kasa};
    auto okuma = hamKayit(kullaniciId);
    const auto ham = co_await okuma;
    // Deneme ile yeniden sarma arasında kasa silindiyse yazılacak bir şey kalmadı.
    if (!ham) throw KasaAcilamadi(KasaSonucu{nullptr, std::nullopt, true});
    // Seed, token and profile pair stay the same, so the public key in the record does not change;
    // the salt, nonce and wrapping key do. The plain fields are read back because sar writes the
    // record from scratch.
    auto yazma = sar(kayitOku(kullaniciId, *ham), yeni, kasa->imzaAnahtari().tohum(),
                     kasa->belirtec(), kasa->profilCifti());
    co_await yazma;
}

// Follows the order of the index and skips ids whose record is absent or unreadable.
QCoro::Task<QList<KasaKaydi>> KullaniciKasasi::liste() {
    auto self = shared_from_this();
    QList<KasaKaydi> l;
    auto dizinOkuma = dizin();
    const QList<qint64> d = co_await dizinOkuma;
    for (const qint64 id : d) {
        auto okuma = hamKayit(id);
        if (const auto ham = co_await okuma) l.append(kayitOku(id, *ham));
    }
    co_return l;
}

QCoro::Task<> KullaniciKasasi::bilgiGuncelle(KasaKaydi kayit) {
    auto self = shared_from_this();
    auto okuma = hamKayit(kayit.id);
    auto ham = co_await okuma;
    // An unknown user is ignored; creating a record here would leave one without sealed fields.
    if (!ham) co_return;
    acikAlanlar(*ham, kayit);
    auto yazma = depo_.yaz(kasaAnahtari(kayit.id), jsonMetni(*ham));
    co_await yazma;
    // The predicate returns true for copies to drop, judged by the new record. kayit is captured
    // by value because the pruning runs asynchronously.
    auto budama = profilKopyalariniBuda(
        kayit.id, [kayit](const Profil& p) { return !profilYetkisi(kayit, p.firma, p.kod); });
    co_await budama;
}

// The vault goes before its counter: in the reverse order an interruption could leave a vault with
// its wrong attempts forgotten. The index comes last, and liste skips an id whose record is
// already gone.
QCoro::Task<> KullaniciKasasi::sil(qint64 kullaniciId) {
    auto self = shared_from_this();
    auto budama = profilKopyalariniBuda(kullaniciId, [](const Profil&) { return true; });
    co_await budama;
    auto kasaSilme = depo_.kaldir(kasaAnahtari(kullaniciId));
    co_await kasaSilme;
    auto sayacSilme = depo_.kaldir(sayacAnahtari(kullaniciId));
    co_await sayacSilme;
    auto okuma = dizin();
    auto d = co_await okuma;
    if (d.removeAll(kullaniciId) > 0) {
        auto yazma = dizinYaz(d);
        co_await yazma;
    }
}

}  // namespace lorbek
