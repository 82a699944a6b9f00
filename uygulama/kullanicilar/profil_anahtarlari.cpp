// Profil veritabanı anahtarları: her profil anahtarı, yetkili her kullanıcı için o kullanıcının
// X25519 profil açık anahtarına (geçici anahtarla anlaşma + HKDF) AES-GCM ile sarılır. Anahtar
// hiçbir yerde açık saklanmaz.
#include "json.h"
#include "json_alanlari.h"
#include "kullanicilar/gizli_tampon.h"
#include "kullanicilar/kullanici_kasasi.h"

namespace lorbek {

namespace {

// Profil anahtarı sarmanın türetme etiketi; kasa etiketinden ayrıdır.
constexpr char kProfilEtiketi[] = "lorbek-profil-v1";
// sizeof also counts the closing zero byte, hence the minus one: 6 + 1 + 6 + 1 + 2 = 16. The label
// feeds the key derivation, so changing it leaves every copy already stored unopenable.
static_assert(sizeof(kProfilEtiketi) - 1 == 16, "profil etiketi 16 bayttır");

// The index is a JSON array of "firma:kod" texts; the copies of each profile sit in a record of
// their own under profilKaydi.
const QString kProfilDizini = QStringLiteral("profil_anahtarlari");
constexpr int kAcik = 32, kNonce = 12, kEtiket = 16;

// Ties a copy to one company, profile and user: firm 7, code "kasa1", user 3 gives
// "profil:7:kasa1:3". A copy moved to another user or profile then fails the AES-GCM tag check.
// Sealing and opening must build exactly the same text.
QByteArray profilAad(qint64 firma, const QString& kod, qint64 kullaniciId) {
    // .arg zinciri yerine birleştirme: profil kodundaki "%1" gibi metinler yer tutucu sayılmasın.
    return (QStringLiteral("profil:") + QString::number(firma) + u':' + kod + u':' +
            QString::number(kullaniciId))
        .toUtf8();
}

// Tuz sırası iki yönde aynıdır: geçici açık anahtar, sonra alıcının açık anahtarı.
QByteArray profilKek(const X25519AnahtarCifti& kendi, const QByteArray& karsiAcik,
                     const QByteArray& geciciAcik, const QByteArray& aliciAcik) {
    // Both directions reach the same secret: sealing combines the temporary private key with the
    // recipient's public key, opening combines the recipient's private key with the temporary
    // public key carried in the copy.
    GizliTampon ortak{kendi.ortakSir(karsiAcik)};
    return hkdfSha256(ortak.b, geciciAcik + aliciAcik, QByteArray(kProfilEtiketi), 32);
}

// Kullanıcının kasa nesnesindeki `profil_acik` için bir kopya; anahtar kullanılamazsa boş.
std::optional<QString> profilSar(const SiraliJson& ham, const QByteArray& anahtar,
                                 const QByteArray& ekVeri) {
    // A missing, non-text, undecodable or wrongly sized public key yields no copy instead of an
    // exception, so callers skip that user and still serve the others.
    const auto it = ham.find("profil_acik");
    if (it == ham.end() || !it->is_string()) return std::nullopt;
    const auto alici = base64Coz(it->get_ref<const std::string&>());
    if (!alici || alici->size() != kAcik) return std::nullopt;
    // A fresh pair for each copy gives each one its own wrapping key. Only the public half goes
    // into the result; the recipient needs nothing more.
    const auto gecici = X25519AnahtarCifti::uret();
    GizliTampon k;
    try {
        k.b = profilKek(gecici, *alici, gecici.acikAnahtar(), *alici);
    } catch (const ArgumanHatasi&) {
        return std::nullopt;  // küçük mertebeli nokta: ortak sır yok
    }
    const QByteArray nonce = rastgeleBaytlar(kNonce);
    const QByteArray sifreli = aesGcmSifrele(k.b, nonce, anahtar, ekVeri);
    // Layout is 32 bytes of temporary public key, 12 of nonce, then ciphertext with its tag.
    // profilCoz cuts at these same offsets, so the two must change together.
    return base64(gecici.acikAnahtar() + nonce + sifreli);
}

// Kopyayı açar; herhangi bir bozuklukta boş.
std::optional<QByteArray> profilCoz(const X25519AnahtarCifti& cift, const QString& kopya,
                                    const QByteArray& ekVeri) {
    const auto baytlar = base64Coz(kopya);
    // Anything under 32 + 12 + 16 = 60 bytes cannot hold even an empty plaintext, and the slices
    // below rely on that length.
    if (!baytlar || baytlar->size() < kAcik + kNonce + kEtiket) return std::nullopt;
    const QByteArray gecici = baytlar->left(kAcik);
    try {
        GizliTampon k{profilKek(cift, gecici, gecici, cift.acikAnahtar())};
        return aesGcmCoz(k.b, baytlar->mid(kAcik, kNonce), baytlar->mid(kAcik + kNonce), ekVeri);
    } catch (const SifreCozmeHatasi&) {
        return std::nullopt;
    } catch (const ArgumanHatasi&) {
        return std::nullopt;
    }
}

// "-?[0-9]+" dışında bir şey şirket kimliği sayılmaz.
std::optional<qint64> firmaKimligi(const QString& metin) {
    const qsizetype bas = metin.startsWith(u'-') ? 1 : 0;
    // Rejects both the empty text (0 == 0) and a lone "-" (1 == 1), which the digit loop would let
    // through without checking anything.
    if (metin.size() == bas) return std::nullopt;
    for (qsizetype i = bas; i < metin.size(); ++i) {
        // toLongLong alone would also accept surrounding spaces or a leading plus; this check
        // keeps them out.
        if (metin[i] < u'0' || metin[i] > u'9') return std::nullopt;
    }
    bool tamam = false;
    const qint64 id = metin.toLongLong(&tamam);
    // Digits alone are not enough: "9223372036854775808" passes the loop but does not fit in 64
    // bits, so it is refused here.
    return tamam ? std::optional<qint64>(id) : std::nullopt;
}

}  // namespace

// This text is both the index entry and the form expected in the set given to
// profilAnahtarlariniTemizle. The code must not contain a colon, because profilDizini skips
// entries that do not split into exactly two parts.
QString KullaniciKasasi::Profil::metin() const {
    return QString::number(firma) + u':' + kod;
}

// A user assigned "kasa1" in firm 7 qualifies for 7:kasa1 but not for 7:kasa2; the "yonetici" role
// qualifies for every profile, even with no assignment.
bool KullaniciKasasi::profilYetkisi(const KasaKaydi& kayit, qint64 firmaId,
                                    const QString& profilKodu) {
    const auto it = kayit.profil.find(firmaId);
    return (it != kayit.profil.end() && *it == profilKodu) || kayit.rol == u"yonetici";
}

QString KullaniciKasasi::profilKaydi(qint64 firmaId, const QString& profilKodu) {
    return QStringLiteral("profil_anahtari:") + QString::number(firmaId) + u':' + profilKodu;
}

// A missing or unreadable index counts as empty, and a malformed entry is dropped without losing
// its neighbours.
QCoro::Task<QList<KullaniciKasasi::Profil>> KullaniciKasasi::profilDizini() const {
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.oku(kProfilDizini);
    const auto metin = co_await okuma;
    QList<Profil> d;
    if (!metin) co_return d;
    const SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    if (j.is_discarded() || !j.is_array()) co_return d;
    for (const auto& e : j) {
        const QStringList parcalar = metinYazimi(e).split(u':');
        if (parcalar.size() != 2) continue;
        const auto firma = firmaKimligi(parcalar[0]);
        if (!firma) continue;
        d.append({*firma, parcalar[1]});
    }
    co_return d;
}

QCoro::Task<> KullaniciKasasi::profilDiziniYaz(QList<Profil> dizin) const {
    const AnahtarDeposu depo = depo_;
    SiraliJson j = SiraliJson::array();
    for (const Profil& p : dizin) j.push_back(utf8(p.metin()));
    auto yazma = depo.yaz(kProfilDizini, jsonMetni(j));
    co_await yazma;
}

// Maps user id text to that user's sealed copy. A missing or corrupt record gives an empty map,
// which callers treat as nobody holding a copy.
QCoro::Task<KullaniciKasasi::Kopyalar> KullaniciKasasi::profilKopyalari(Profil p) const {
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.oku(profilKaydi(p.firma, p.kod));
    const auto metin = co_await okuma;
    Kopyalar k;
    if (!metin) co_return k;
    const SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    if (j.is_discarded() || !j.is_object()) co_return k;
    for (const auto& [anahtar, deger] : j.items()) k[qmetin(anahtar)] = metinYazimi(deger);
    co_return k;
}

// Keeps record and index in step, so copies should be changed through here. The map replaces the
// whole record; an empty map means the profile's key is to be deleted.
QCoro::Task<> KullaniciKasasi::profilKopyalariYaz(Profil p, Kopyalar kopyalar) const {
    const AnahtarDeposu depo = depo_;
    auto dizinOkuma = profilDizini();
    QList<Profil> d = co_await dizinOkuma;
    if (kopyalar.empty()) {
        // The record goes before its index entry: if removal fails, the profile is still listed
        // and a later cleanup can find it again.
        auto silme = depo.kaldir(profilKaydi(p.firma, p.kod));
        co_await silme;
        if (d.removeAll(p) > 0) {
            auto yazma = profilDiziniYaz(d);
            co_await yazma;
        }
        co_return;
    }
    SiraliJson j = SiraliJson::object();
    for (const auto& [kullanici, kopya] : kopyalar) j[utf8(kullanici)] = utf8(kopya);
    auto yazma = depo.yaz(profilKaydi(p.firma, p.kod), jsonMetni(j));
    co_await yazma;
    // The index gains the profile only after its copies are written, and is not rewritten when it
    // already lists it.
    if (!d.contains(p)) {
        d.append(p);
        auto dizinYazma = profilDiziniYaz(d);
        co_await dizinYazma;
    }
}

// Takes one user's copy out of the profiles for which the test returns true. If it was the last
// copy, the emptied map makes profilKopyalariYaz delete the record and index entry, and the key
// can no longer be recovered from the store.
QCoro::Task<> KullaniciKasasi::profilKopyalariniBuda(qint64 kullaniciId,
                                                     std::function<bool(const Profil&)> test) {
    // Keeps the vault object alive across the waits, since its methods are called again after each
    // one. The object must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    const QString anahtar = QString::number(kullaniciId);
    auto dizinOkuma = profilDizini();
    const QList<Profil> d = co_await dizinOkuma;
    for (const Profil& p : d) {
        if (!test(p)) continue;
        auto okuma = profilKopyalari(p);
        Kopyalar k = co_await okuma;
        if (k.erase(anahtar) == 0) continue;
        auto yazma = profilKopyalariYaz(p, std::move(k));
        co_await yazma;
    }
}

// Draws a new random key and seals it separately for each eligible user. The record is replaced
// whole, so copies of an earlier key for the same profile are lost; use profilAnahtariAc to get an
// existing key.
QCoro::Task<QString> KullaniciKasasi::profilAnahtariKur(std::shared_ptr<AcikKasa> kasa,
                                                        qint64 firmaId, QString profilKodu) {
    auto self = shared_from_this();
    if (!kasa || kasa->kapali()) throw DurumHatasi(QStringLiteral("Kasa kapalı."));
    GizliTampon anahtar{rastgeleBaytlar(32)};
    Kopyalar kopyalar;
    auto dizinOkuma = dizin();
    const QList<qint64> kullanicilar = co_await dizinOkuma;
    for (const qint64 id : kullanicilar) {
        auto okuma = hamKayit(id);
        const auto ham = co_await okuma;
        if (!ham) continue;
        // The user who opened the vault gets a copy even without an assignment to this profile.
        if (id != kasa->kullaniciId() && !profilYetkisi(kayitOku(id, *ham), firmaId, profilKodu)) {
            continue;
        }
        if (auto kopya = profilSar(*ham, anahtar.b, profilAad(firmaId, profilKodu, id))) {
            kopyalar[QString::number(id)] = *kopya;
        }
    }
    auto yazma = profilKopyalariYaz({firmaId, profilKodu}, std::move(kopyalar));
    co_await yazma;
    co_return base64Url(anahtar.b, true);
}

// A closed vault throws, while an absent or unopenable copy returns empty, so the caller can tell
// the two apart. The key comes back in the same text form that profilAnahtariKur returns.
QCoro::Task<std::optional<QString>> KullaniciKasasi::profilAnahtariAc(
    std::shared_ptr<AcikKasa> kasa, qint64 firmaId, QString profilKodu) {
    auto self = shared_from_this();
    if (!kasa || kasa->kapali()) throw DurumHatasi(QStringLiteral("Kasa kapalı."));
    auto okuma = profilKopyalari({firmaId, profilKodu});
    const Kopyalar k = co_await okuma;
    const auto it = k.find(QString::number(kasa->kullaniciId()));
    if (it == k.end()) co_return std::nullopt;
    // Beklemeler sırasında kasa kapanmış olabilir: erişici o zaman durum hatası verir.
    auto cozulen = profilCoz(kasa->profilCifti(), it->second,
                             profilAad(firmaId, profilKodu, kasa->kullaniciId()));
    if (!cozulen) co_return std::nullopt;
    GizliTampon anahtar{std::move(*cozulen)};
    co_return base64Url(anahtar.b, true);
}

// Fills in copies for users who gained access after the key was made. If the record of 7:kasa1
// holds only user 1 and user 2 is now assigned to it, user 1's open vault unwraps the key and adds
// a copy for 2. Existing copies are neither replaced nor removed.
QCoro::Task<> KullaniciKasasi::profilAnahtarlariniPaylas(std::shared_ptr<AcikKasa> kasa) {
    auto self = shared_from_this();
    if (!kasa || kasa->kapali()) throw DurumHatasi(QStringLiteral("Kasa kapalı."));
    const QString acan = QString::number(kasa->kullaniciId());
    // User records are read once, before the profile loop. The missing-user list below points into
    // this list, so it must not change while the loop runs.
    QList<std::pair<qint64, SiraliJson>> hamlar;
    auto dizinOkuma = dizin();
    const QList<qint64> kullanicilar = co_await dizinOkuma;
    for (const qint64 id : kullanicilar) {
        auto okuma = hamKayit(id);
        if (auto ham = co_await okuma) hamlar.append(std::pair(id, std::move(*ham)));
    }
    auto profilOkuma = profilDizini();
    const QList<Profil> profiller = co_await profilOkuma;
    for (const Profil& p : profiller) {
        auto okuma = profilKopyalari(p);
        Kopyalar k = co_await okuma;
        QList<std::pair<qint64, const SiraliJson*>> eksik;
        for (const auto& [id, ham] : hamlar) {
            if (k.count(QString::number(id)) == 0 &&
                profilYetkisi(kayitOku(id, ham), p.firma, p.kod))
                eksik.append(std::pair(id, &ham));
        }
        const auto kendi = k.find(acan);
        // Without a copy of their own the opener cannot obtain the key; the profile waits until
        // someone who holds one opens their vault.
        if (eksik.isEmpty() || kendi == k.end()) continue;
        auto cozulen = profilCoz(kasa->profilCifti(), kendi->second,
                                 profilAad(p.firma, p.kod, kasa->kullaniciId()));
        if (!cozulen) continue;
        GizliTampon anahtar{std::move(*cozulen)};
        for (const auto& [id, ham] : eksik) {
            if (auto kopya = profilSar(*ham, anahtar.b, profilAad(p.firma, p.kod, id))) {
                k[QString::number(id)] = *kopya;
            }
        }
        // The plain key is dropped before the wait, so it does not stay in the suspended coroutine
        // while the store writes.
        anahtar.sil();
        auto yazma = profilKopyalariYaz(p, std::move(k));
        co_await yazma;
    }
}

// With 7:kasa1 and 7:kasa2 indexed and only "7:kasa1" in the set, just the second is deleted. The
// loop walks its own list, because each deletion rewrites the stored index.
QCoro::Task<> KullaniciKasasi::profilAnahtarlariniTemizle(QSet<QString> tut) {
    auto self = shared_from_this();
    auto dizinOkuma = profilDizini();
    const QList<Profil> d = co_await dizinOkuma;
    for (const Profil& p : d) {
        if (tut.contains(p.metin())) continue;
        auto yazma = profilKopyalariYaz(p, {});
        co_await yazma;
    }
}

// An empty keep set matches nothing, so every indexed profile loses its key. Re-pairing a shared
// device uses this on the way back to single-user mode.
QCoro::Task<> KullaniciKasasi::profilAnahtarlariniSil() {
    return profilAnahtarlariniTemizle({});
}

}  // namespace lorbek
