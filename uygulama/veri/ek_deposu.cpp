#include "veri/ek_deposu.h"

#include <QDir>
#include <QtEndian>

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
static_assert(sizeof(kAnahtarEtiketi) - 1 == 12);

const QStringList& izinliUzantilar() {
    static const QStringList u = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                  QStringLiteral("png"), QStringLiteral("pdf")};
    return u;
}

}  // namespace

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
    uzanti = turkceKucuk(uzanti).remove(u'.');
    if (!izinliUzantilar().contains(uzanti)) {
        throw EkHatasi(QStringLiteral("Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."));
    }
    if (baytlar.size() > kEnBuyukBoyut) {
        throw EkHatasi(QStringLiteral("Dosya en çok 10 MB olabilir."));
    }
    QByteArray anahtar = co_await self->anahtarYukle();
    const QByteArray nonce = rastgeleBaytlar(kNonce);
    const QByteArray icerik = nonce + aesGcmSifrele(anahtar, nonce, baytlar);
    sifirla(anahtar);
    const QString id = self->kimlik_();
    const QString yol = QDir(self->klasor_).filePath(id + u'.' + uzanti + QStringLiteral(".enc"));
    klasorOlustur(self->klasor_);
    atomikYaz(yol, icerik);
    try {
        self->vt_->db().calistir(
            QStringLiteral("INSERT INTO ek(client_uuid, yol, yuklendi) VALUES (?, ?, NULL)"),
            {id, yol});
    } catch (...) {
        // Satırı olmayan dosya kalmasın; silinemezse o da raporlanır, asıl hata yükselir.
        try {
            dosyaSil(yol);
        } catch (const DosyaHatasi&) {
            korumaRaporu("satırsız ek dosyası", std::current_exception());
        }
        throw;
    }
    co_return id;
}

QCoro::Task<QByteArray> EkDeposu::oku(QString id) {
    auto self = shared_from_this();
    const QString yol = self->yol(id);
    QByteArray anahtar = co_await self->anahtarYukle();
    const QByteArray icerik = dosyaOku(yol);
    if (icerik.size() < kNonce + kEtiket) {
        sifirla(anahtar);
        throw SifreCozmeHatasi();
    }
    try {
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
        vt_->db().ilkSatir(QStringLiteral("SELECT yol FROM ek WHERE client_uuid = ?"), {id});
    const auto yol = satir ? satir->metin(u"yol") : std::nullopt;
    if (!yol) throw DurumHatasi(QStringLiteral("Ek bulunamadı."));
    return *yol;
}

void EkDeposu::birlikte(const std::function<void()>& adimlar) {
    Baglanti& db = vt_->db();
    if (db.islemde()) {
        adimlar();
    } else {
        db.islem(adimlar);
    }
}

void EkDeposu::sil(const QString& id) {
    Baglanti& db = vt_->db();
    const auto satir =
        db.ilkSatir(QStringLiteral("SELECT yol FROM ek WHERE client_uuid = ?"), {id});
    if (!satir) return;
    const auto yol = satir->metin(u"yol");
    // Satır önce silinir, dosya sonra; dosya silinemezse işlem geri alınır ve satır kalır.
    birlikte([&] {
        db.calistir(QStringLiteral("DELETE FROM ek WHERE client_uuid = ?"), {id});
        if (yol) dosyaSil(*yol);
    });
}

void EkDeposu::reddet(const QString& id, const QString& mesaj) {
    Baglanti& db = vt_->db();
    const auto satir =
        db.ilkSatir(QStringLiteral("SELECT yol FROM ek WHERE client_uuid = ?"), {id});
    if (!satir) return;
    const auto yol = satir->metin(u"yol");
    const QString zaman = vt_->meta(QStringLiteral("sunucu_saati")).value_or(isoMetni(saat_()));
    birlikte([&] {
        db.calistir(QStringLiteral("UPDATE ek SET ret = ?, ret_zamani = ? WHERE client_uuid = ?"),
                    {mesaj.isEmpty() ? QStringLiteral("Reddedildi.") : mesaj, zaman, id});
        if (yol) dosyaSil(*yol);
    });
}

int EkDeposu::eskileriSil() {
    const auto metin = vt_->meta(QStringLiteral("sunucu_saati"));
    const auto simdi = metin ? isoOku(*metin) : std::nullopt;
    if (!simdi) return 0;
    Baglanti& db = vt_->db();
    db.calistir(
        QStringLiteral("UPDATE ek SET ret_zamani = ? WHERE ret IS NOT NULL AND ret_zamani IS NULL"),
        {isoMetni(*simdi)});
    const An yuklemeSiniri = *simdi - std::chrono::seconds{604800};
    const An retSiniri = *simdi - std::chrono::seconds{2592000};
    int sayi = 0;
    for (const Satir& s :
         db.sorgu(QStringLiteral("SELECT client_uuid, yuklendi, ret_zamani FROM ek "
                                 "WHERE yuklendi IS NOT NULL OR ret IS NOT NULL"))) {
        const auto yuklendi = s.metin(u"yuklendi");
        const auto retZamani = s.metin(u"ret_zamani");
        const auto y = yuklendi ? isoOku(*yuklendi) : std::nullopt;
        const auto r = retZamani ? isoOku(*retZamani) : std::nullopt;
        if ((y && *y <= yuklemeSiniri) || (r && *r <= retSiniri)) {
            sil(s.metin(u"client_uuid").value_or(QString()));
            ++sayi;
        }
    }
    return sayi;
}

}  // namespace lorbek
