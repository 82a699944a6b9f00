/*
 * Keeps attachments as encrypted files, each tracked by a row in the ek table. Saving derives the
 * key, encrypts and writes the file on the worker pool, then inserts the row through the
 * database's write queue; reading looks up the path and reverses the encryption. Deletion,
 * rejection and expiry change the row and remove the file inside one transaction, so a failed file
 * removal undoes the row change. The coroutines hold a shared pointer to the store across
 * suspensions, and the derived key is cached in the object until it is destroyed.
 */
#include "veri/ek_deposu.h"

#include <QDir>
#include <QtEndian>

#include "altyapi/is_parcacigi.h"
#include "altyapi/koruma.h"
#include "esitleme/olay.h"
#include "kripto.h"
#include "metin/turkce.h"
#include "veri/dosya.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

using namespace std::chrono_literals;

constexpr int kNonce = kAesGcmNonceBoyu;
constexpr int kEtiket = kAesGcmEtiketBoyu;
// Ek dosyası anahtarının HKDF etiketi; saklanan dosyalar okunabilsin diye hiç değişmez.
constexpr char kAnahtarEtiketi[] = "lorbek-ek-v1";
// sizeof counts the terminating zero: 13 - 1 = 12 label bytes, the same ones
// QByteArray(kAnahtarEtiketi) passes to HKDF.
static_assert(sizeof(kAnahtarEtiketi) - 1 == 12);

const QStringList& izinliUzantilar() {
    static const QStringList u = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                  QStringLiteral("png"), QStringLiteral("pdf")};
    return u;
}

}  // namespace

// The store must be owned by a shared_ptr from the start, because its coroutines call
// shared_from_this, which throws on an object without such an owner.
std::shared_ptr<EkDeposu> EkDeposu::yeni(std::shared_ptr<Veritabani> vt, QString klasor,
                                         AnahtarDeposu depo, Saat saat, KimlikUretici kimlik) {
    return std::shared_ptr<EkDeposu>(new EkDeposu(std::move(vt), std::move(klasor), std::move(depo),
                                                  std::move(saat), std::move(kimlik)));
}

EkDeposu::EkDeposu(std::shared_ptr<Veritabani> vt, QString klasor, AnahtarDeposu depo, Saat saat,
                   KimlikUretici kimlik)
    : vt_(std::move(vt)),
      klasor_(std::move(klasor)),
      depo_(std::move(depo)),
      saat_(std::move(saat)),
      kimlik_(kimlik ? std::move(kimlik) : KimlikUretici(uuid7)) {}

EkDeposu::~EkDeposu() {
    sifirla(anahtar_);
}

QString EkDeposu::ozet(const QByteArray& baytlar) {
    return sha256Hex(baytlar);
}

QCoro::Task<QByteArray> EkDeposu::anahtarYukle() {
    // QCoro 0.8 co_return edilen sol değeri taşır (üyeyi boşaltır): açık kopya döner.
    if (!anahtar_.isEmpty()) co_return QByteArray(anahtar_);
    auto self = shared_from_this();
    // Several callers can be suspended here at once, each having found the cache empty. Each then
    // derives its own key; HKDF is deterministic, so the same database key text gives the same
    // result, and only the first one fills the cache.
    const QString vtAnahtari = co_await depo_.veritabaniAnahtari();
    // Veritabanı anahtarının metni (çözülmüş baytları değil) girdidir.
    QByteArray girdi = vtAnahtari.toUtf8();
    QByteArray anahtar = hkdfSha256(girdi, {}, QByteArray(kAnahtarEtiketi), 32);
    sifirla(girdi);
    if (self->anahtar_.isEmpty()) self->anahtar_ = anahtar;
    co_return anahtar;
}

QCoro::Task<QString> EkDeposu::kaydet(QByteArray baytlar, QString uzanti) {
    auto self = shared_from_this();
    // Normalising first lets ".PDF" match "pdf" in the list, and the cleaned form also goes into
    // the file name. Both this check and the size check run before any key or disk work.
    uzanti = turkceKucuk(uzanti).remove(u'.');
    if (!izinliUzantilar().contains(uzanti)) {
        throw EkHatasi(QStringLiteral("Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."));
    }
    if (baytlar.size() > kEnBuyukBoyut) {
        throw EkHatasi(QStringLiteral("Dosya en çok 10 MB olabilir."));
    }
    QByteArray anahtar = co_await self->anahtarYukle();
    const QString id = self->kimlik_();
    const QString yol = QDir(self->klasor_).filePath(id + u'.' + uzanti + QStringLiteral(".enc"));
    // Şifreleme (10 MB'a dek) ve dosyanın diske yazılıp eşitlenmesi iş havuzunda: yazma kuyruğu
    // bu sırada boştur, arkasındaki satış beklemez. Düz içerik ve şifreli kopyası orada bırakılır.
    auto dosya = isParcacigindaCalistir([anahtar = std::move(anahtar), baytlar = std::move(baytlar),
                                         yol, klasor = self->klasor_]() mutable {
        // Each file needs a fresh nonce, since repeating one under the same key breaks AES-GCM. It
        // is not secret and is stored in front of the ciphertext, where oku expects it.
        const QByteArray nonce = rastgeleBaytlar(kNonce);
        QByteArray icerik;
        try {
            icerik = nonce + aesGcmSifrele(anahtar, nonce, baytlar);
        } catch (...) {
            sifirla(anahtar);
            throw;
        }
        // The key is wiped before the disk work, so a failing write below cannot skip it.
        sifirla(anahtar);
        klasorOlustur(klasor);
        atomikYaz(yol, icerik);
    });
    co_await dosya;
    // Satır ancak dosya diskteyken yazılır (satırı olan her ekin dosyası vardır); kısa bir iş.
    // Arada kesilen programdan satırsız, şifreli bir dosya kalabilir: hiçbir şey onu okumaz,
    // hesabın ek klasörüyle silinir.
    std::exception_ptr hata;
    // co_await is not allowed inside a catch block, so the exception is stored here and the
    // cleanup, which has to wait for the pool, runs after the handler.
    try {
        auto satir = self->vt_->yaz([id, yol](Veritabani& vt) {
            vt.db().calistir(
                QStringLiteral("INSERT INTO ek(client_uuid, yol, yuklendi) VALUES (?, ?, NULL)"),
                {id, yol});
        });
        co_await satir;
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // Satırı yazılamayan dosya kalmasın; silinemezse o da raporlanır, asıl hata yükselir.
        try {
            auto silme = isParcacigindaCalistir([yol] { dosyaSil(yol); });
            co_await silme;
        } catch (...) {
            korumaRaporu("satırsız ek dosyası", std::current_exception());
        }
        std::rethrow_exception(hata);
    }
    co_return id;
}

QCoro::Task<QByteArray> EkDeposu::oku(QString id) {
    auto self = shared_from_this();
    const QString yol = self->yol(id);
    QByteArray anahtar = co_await self->anahtarYukle();
    const QByteArray icerik = dosyaOku(yol);
    // The shortest valid file is a nonce plus a tag, which is what empty content produces.
    // Anything shorter is refused before it is split.
    if (icerik.size() < kNonce + kEtiket) {
        sifirla(anahtar);
        throw SifreCozmeHatasi();
    }
    try {
        // The first kNonce bytes are the nonce and the rest is the ciphertext, mirroring the
        // concatenation in kaydet. Altered data or a wrong key fails GCM authentication and
        // throws, so no partial plaintext is returned.
        QByteArray duz = aesGcmCoz(anahtar, icerik.left(kNonce), icerik.mid(kNonce));
        sifirla(anahtar);
        co_return duz;
    } catch (...) {
        sifirla(anahtar);
        throw;
    }
}

QString EkDeposu::yol(const QString& id) {
    const auto satir =
        vt_->okuyucu().ilkSatir(QStringLiteral("SELECT yol FROM ek WHERE client_uuid = ?"), {id});
    const auto yol = satir ? satir->metin(u"yol") : std::nullopt;
    // An unknown id and a row whose path is NULL end in the same error.
    if (!yol) throw DurumHatasi(QStringLiteral("Ek bulunamadı."));
    return *yol;
}

QCoro::Task<> EkDeposu::sil(QString id) {
    auto self = shared_from_this();
    auto is = vt_->yaz([id](Veritabani& vt) { silYazar(vt, id); });
    co_await is;
}

// Must run on the writer with no transaction open, because islem refuses to nest. An unknown id is
// silently ignored, and a file that is already gone does not stop the row from being deleted, as
// dosyaSil just returns false.
void EkDeposu::silYazar(Veritabani& vt, const QString& id) {
    Baglanti& db = vt.db();
    const auto satir =
        db.ilkSatir(QStringLiteral("SELECT yol FROM ek WHERE client_uuid = ?"), {id});
    if (!satir) return;
    const auto yol = satir->metin(u"yol");
    // Satır önce silinir, dosya sonra; dosya silinemezse işlem geri alınır ve satır kalır.
    db.islem([&] {
        db.calistir(QStringLiteral("DELETE FROM ek WHERE client_uuid = ?"), {id});
        if (yol) dosyaSil(*yol);
    });
}

QCoro::Task<> EkDeposu::reddet(QString id, QString mesaj) {
    auto self = shared_from_this();
    // Sunucu saati yoksa cihazın saati (saat GUI'de okunur).
    const QString simdi = isoMetni(saat_());
    auto is = vt_->yaz([id, mesaj, simdi](Veritabani& vt) {
        Baglanti& db = vt.db();
        const auto satir =
            db.ilkSatir(QStringLiteral("SELECT yol FROM ek WHERE client_uuid = ?"), {id});
        if (!satir) return;
        const auto yol = satir->metin(u"yol");
        const QString zaman = vt.meta(QStringLiteral("sunucu_saati")).value_or(simdi);
        // Unlike silYazar, this keeps the row so the reason stays readable after the file is gone.
        // The rejection time stored here starts the waiting period that eskileriSilYazar measures.
        db.islem([&] {
            db.calistir(
                QStringLiteral("UPDATE ek SET ret = ?, ret_zamani = ? WHERE client_uuid = ?"),
                {mesaj.isEmpty() ? QStringLiteral("Reddedildi.") : mesaj, zaman, id});
            if (yol) dosyaSil(*yol);
        });
    });
    co_await is;
}

QCoro::Task<int> EkDeposu::eskileriSil() {
    auto self = shared_from_this();
    auto is = vt_->yaz([](Veritabani& vt) { return eskileriSilYazar(vt); });
    co_return co_await is;
}

int EkDeposu::eskileriSilYazar(Veritabani& vt) {
    const auto metin = vt.meta(QStringLiteral("sunucu_saati"));
    const auto simdi = metin ? isoOku(*metin) : std::nullopt;
    // Age is judged only by the stored server time; without a readable one nothing is deleted, so
    // a wrong device clock cannot expire attachments.
    if (!simdi) return 0;
    Baglanti& db = vt.db();
    // Rejected rows without a time get the current server time, so their period starts now instead
    // of never ending.
    db.calistir(
        QStringLiteral("UPDATE ek SET ret_zamani = ? WHERE ret IS NOT NULL AND ret_zamani IS NULL"),
        {isoMetni(*simdi)});
    // 604800 / 86400 = 7 days after upload, and 2592000 / 86400 = 30 days after rejection.
    const An yuklemeSiniri = *simdi - std::chrono::seconds{604800};
    const An retSiniri = *simdi - std::chrono::seconds{2592000};
    int sayi = 0;
    // sorgu returns all rows as a vector, so deleting from ek inside the loop does not disturb a
    // running query.
    for (const Satir& s :
         db.sorgu(QStringLiteral("SELECT client_uuid, yuklendi, ret_zamani FROM ek "
                                 "WHERE yuklendi IS NOT NULL OR ret IS NOT NULL"))) {
        const auto yuklendi = s.metin(u"yuklendi");
        const auto retZamani = s.metin(u"ret_zamani");
        const auto y = yuklendi ? isoOku(*yuklendi) : std::nullopt;
        const auto r = retZamani ? isoOku(*retZamani) : std::nullopt;
        // Either limit is enough, and the boundary counts: an upload exactly 604800 seconds old
        // goes, one a second younger stays. A time that is missing or unreadable never matches.
        if ((y && *y <= yuklemeSiniri) || (r && *r <= retSiniri)) {
            // Each deletion commits in its own transaction, so if one throws, the earlier ones
            // remain done and the rest wait for the next run.
            silYazar(vt, s.metin(u"client_uuid").value_or(QString()));
            ++sayi;
        }
    }
    return sayi;
}

}  // namespace lorbek
