/*
 * Stores the PIN of a single-user device as a salted hash and limits guessing. kur writes the
 * record; dogrula reads the failure counter first, refuses while a lock is running, and otherwise
 * derives a hash from the typed PIN, compares it and writes the counter back. paylasimliyaGec
 * hands the PIN over to a user vault and removes what was stored here. The coroutine methods copy
 * the members they need into locals before the first wait, because the object may be a temporary.
 */
#include "kullanicilar/pin_deposu.h"

#include <algorithm>

#include "altyapi/is_parcacigi.h"
#include "json.h"
#include "json_alanlari.h"
#include "kullanicilar/gizli_tampon.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/sayac.h"

namespace lorbek {

namespace {

const QString kPin = QStringLiteral("pin");
const QString kSayac = QStringLiteral("pin_sayac");
const QString kBiyometri = QStringLiteral("pin_biyometri");
// Saklanan kaydın kabul edilen en büyük tur sayısı: yazdığımızın on katı.
constexpr std::int64_t kPinEnCokTur = 10 * std::int64_t{PinDeposu::kTur};

struct PinKaydi {
    QByteArray tuz;
    QByteArray hash;
    int tur = 0;
};

std::function<void()>& turetmeGozlemcisiPin() {
    static std::function<void()> g;
    return g;
}

// PBKDF2 (100000 tur, ~35-55 ms) GUI iş parçacığını tutmaz: havuzdaki bir iş parçacığında
// çalışır, PIN'in baytları iş bitince silinir.
QCoro::Task<QByteArray> turet(const QString& pin, QByteArray tuz, int tur) {
    auto bayt = std::make_shared<GizliTampon>(pin.toUtf8());
    // Copied on the calling thread, so replacing the observer later does not affect a derivation
    // already queued.
    auto gozlemci = turetmeGozlemcisiPin();
    return isParcacigindaCalistir([bayt, tuz = std::move(tuz), tur, gozlemci] {
        if (gozlemci) gozlemci();
        QByteArray sonuc = pbkdf2Sha256(bayt->b, tuz, tur, 32);
        bayt->sil();
        return sonuc;
    });
}

// Sabit süreli karşılaştırma: ilk farkta durmaz.
bool pinEsit(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char fark = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        fark |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return fark == 0;
}

std::optional<PinKaydi> kayit(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    const SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto b64 = [&](const char* ad) -> std::optional<QByteArray> {
        const auto it = j.find(ad);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return base64Coz(it->get_ref<const std::string&>());
    };
    const auto tuz = b64("tuz");
    const auto hash = b64("hash");
    const auto turIt = j.find("tur");
    // Eksik ya da tamsayı olmayan tur 0 sayılır ve aşağıda reddedilir. Doğrulama saklanan turla
    // yapılır; ama yazdığımızın on katından çoğu (her denemeye dakikalarca işlemci) bozuk kayıttır.
    const std::int64_t tur = turIt == j.end() ? 0 : kesikTamsayiOku(*turIt).value_or(0);
    if (!tuz || !hash || tur < 1 || tur > kPinEnCokTur) return std::nullopt;
    // The limit also makes the cast fit: 10 x 100000 = 1000000 is well within int.
    return PinKaydi{*tuz, *hash, static_cast<int>(tur)};
}

}  // namespace

void PinDeposu::turetmeGozlemcisiKur(std::function<void()> gozlemci) {
    turetmeGozlemcisiPin() = std::move(gozlemci);
}

PinDeposu::PinDeposu(AnahtarDeposu depo, Saat saat, int tur)
    : depo_(std::move(depo)), saat_(std::move(saat)), tur_(tur) {}

std::chrono::seconds PinDeposu::bekleme(qint64 n) {
    if (n < 5) return std::chrono::seconds{0};
    // Waiting starts at the fifth failure: 5 gives 30 s, 6 gives 60, 9 gives 480, and 10 would
    // give 960 but is cut to 900. Capping the exponent at 10 keeps the shift from overflowing for
    // large counts.
    const qint64 ust = std::min<qint64>(n - 5, 10);
    return std::min<std::chrono::seconds>(std::chrono::seconds{30} * (qint64{1} << ust),
                                          std::chrono::seconds{900});
}

bool PinDeposu::gecerliMi(const QString& pin) {
    // The size check also rejects the empty text, which all_of alone would accept. Only the
    // characters 0 to 9 pass, not digits of other scripts.
    return pin.size() >= 4 && pin.size() <= 6 &&
           std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QCoro::Task<bool> PinDeposu::kurulu() const {
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.oku(kPin);
    const auto deger = co_await okuma;
    co_return deger.has_value();
}

QCoro::Task<> PinDeposu::kur(QString pin) const {
    if (!gecerliMi(pin)) {
        throw ArgumanHatasi(QStringLiteral("pin"), QStringLiteral("******"),
                            QStringLiteral("PIN 4 ile 6 rakam olmalı."));
    }
    const AnahtarDeposu depo = depo_;
    const int tur = tur_;
    const QByteArray tuz = rastgeleBaytlar(16);
    auto turetme = turet(pin, tuz, tur);
    const QByteArray hash = co_await turetme;
    SiraliJson j = SiraliJson::object();
    j["tuz"] = utf8(base64(tuz));
    j["hash"] = utf8(base64(hash));
    j["tur"] = tur;
    auto yazma = depo.yaz(kPin, jsonMetni(j));
    co_await yazma;
    // The counter goes after the new PIN is stored, so earlier failures and locks do not carry
    // over.
    auto silme = depo.kaldir(kSayac);
    co_await silme;
}

QCoro::Task<PinSonucu> PinDeposu::dogrula(QString pin) const {
    const AnahtarDeposu depo = depo_;
    const Saat saat = saat_;
    auto sayacOkuma = depo.oku(kSayac);
    const Sayac s = Sayac::oku(co_await sayacOkuma);
    const An simdi = korunanSimdi(saat, s);
    // During a lock the PIN is not even derived, so a correct one is refused too.
    if (s.kilitBitis && *s.kilitBitis > simdi) {
        auto yazma = depo.yaz(kSayac, s.guncelle(simdi).metin());
        co_await yazma;
        co_return PinSonucu{false, *s.kilitBitis - simdi};
    }
    auto pinOkuma = depo.oku(kPin);
    const auto k = kayit(co_await pinOkuma);
    // No record, or one that kayit rejects, gives the default result and leaves the counter alone.
    if (!k) co_return PinSonucu{};
    auto turetme = turet(pin, k->tuz, k->tur);
    GizliTampon girilen{co_await turetme};
    if (pinEsit(girilen.b, k->hash)) {
        auto yazma = depo.yaz(kSayac, Sayac{0, std::nullopt, simdi}.metin());
        co_await yazma;
        co_return PinSonucu{true, std::nullopt};
    }
    // With four earlier failures n becomes 5 and the lock ends 30 s from now. The count survives
    // the lock, so the next wrong PIN makes 6 and waits 60 s. The first four failures return no
    // wait.
    const qint64 n = s.yanlis + 1;
    std::optional<std::chrono::microseconds> bekle;
    std::optional<An> kilitBitis;
    if (n >= 5) {
        bekle = bekleme(n);
        kilitBitis = simdi + *bekle;
    }
    // Stored before the result is returned, so the caller learns of a failure only once it has
    // been counted.
    auto yazma = depo.yaz(kSayac, Sayac{n, kilitBitis, simdi}.metin());
    co_await yazma;
    co_return PinSonucu{false, bekle};
}

QCoro::Task<std::optional<std::chrono::microseconds>> PinDeposu::kilitKalan() const {
    const AnahtarDeposu depo = depo_;
    const Saat saat = saat_;
    auto okuma = depo.oku(kSayac);
    const Sayac s = Sayac::oku(co_await okuma);
    const An simdi = korunanSimdi(saat, s);
    // Only reads. At the exact end of the lock the result is already empty, matching dogrula.
    if (s.kilitBitis && *s.kilitBitis > simdi) co_return *s.kilitBitis - simdi;
    co_return std::nullopt;
}

QCoro::Task<> PinDeposu::sifirla() const {
    const AnahtarDeposu depo = depo_;
    // PIN first: if the second deletion fails, a counter without a PIN remains, not a PIN whose
    // lock has been lifted.
    auto pinSilme = depo.kaldir(kPin);
    co_await pinSilme;
    auto sayacSilme = depo.kaldir(kSayac);
    co_await sayacSilme;
}

QCoro::Task<bool> PinDeposu::biyometriAcik() const {
    const AnahtarDeposu depo = depo_;
    auto okuma = depo.oku(kBiyometri);
    const auto deger = co_await okuma;
    co_return deger == QStringLiteral("1");
}

QCoro::Task<> PinDeposu::biyometriAyarla(bool acik) const {
    const AnahtarDeposu depo = depo_;
    auto yazma = depo.yaz(kBiyometri, acik ? QStringLiteral("1") : QStringLiteral("0"));
    co_await yazma;
}

QCoro::Task<> PinDeposu::paylasimliyaGec(std::shared_ptr<KullaniciKasasi> kasalar, KasaKaydi kayit,
                                         QString pin, Ed25519AnahtarCifti imzaAnahtari,
                                         QString belirtec) const {
    const AnahtarDeposu depo = depo_;
    // The vault is set up first; if that throws, the old PIN is still in place.
    auto kurma = kasalar->kur(std::move(kayit), std::move(pin), std::move(imzaAnahtari),
                              std::move(belirtec));
    co_await kurma;
    auto sifirlama = PinDeposu(depo).sifirla();
    co_await sifirlama;
    // sifirla does not touch the biometric setting, so it is removed separately.
    auto silme = depo.kaldir(kBiyometri);
    co_await silme;
}

}  // namespace lorbek
