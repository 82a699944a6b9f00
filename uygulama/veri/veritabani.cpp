#include "veri/veritabani.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <atomic>
#include <limits>

#include "altyapi/is_parcacigi.h"
#include "altyapi/koruma.h"
#include "kripto.h"
#include "metin/turkce.h"
#include "veri/dosya.h"
#include "veri/sema.h"

// SQLCipher'ın dışa açık ama başlıkta bildirilmeyen işlevi: bağlantının `nDb` numaralı
// veritabanının türetilmiş ham anahtarı (x'<anahtar><tuz>'); türetme olmadıysa parolayı verir.
// Gösterici SQLCipher'ın kendi belleğidir.
extern "C" void sqlcipherCodecGetKey(sqlite3* db, int nDb, void** zKey, int* nKey);

namespace lorbek {

QThreadPool& yazmaKuyrugu() {
    // Tek iş parçacığı: yazımlar istendikleri sırayla. GUI'nin beklediği yazımlardır (satış,
    // ayar): iş havuzununkiler gibi düşük öncelikli değildir.
    static QThreadPool* havuz = ic::kaliciHavuzKur(QStringLiteral("lorbek-yazma"), 1);
    ic::havuzBeklemesiniKaydet();
    return *havuz;
}

namespace {

// WAL okuyucusu yazarı beklemez; meşgulü yalnız WAL'ın kısa anlarında görür.
constexpr int kOkuyucuBeklemesiMs = 100;

// SQLCipher'ın ham anahtar biçimi: x' + 32 baytlık anahtar ve 16 baytlık tuz onaltılık + '.
constexpr qsizetype kHamAnahtarUzunlugu = 3 + 64 + 32;

bool hamAnahtarMi(const QByteArray& a) {
    return a.size() == kHamAnahtarUzunlugu && a.startsWith("x'") && a.endsWith('\'');
}

// Bağlantının `sira` numaralı veritabanının (0 ana, 2 ilk bağlanan) türetilmiş ham anahtarı; henüz
// türetilmediyse boş.
QByteArray hamAnahtar(Baglanti& db, int sira) {
    const auto kilit = db.kilitle();
    void* k = nullptr;
    int n = 0;
    sqlcipherCodecGetKey(db.tutamak(), sira, &k, &n);
    QByteArray a = k && n > 0 ? QByteArray(static_cast<const char*>(k), n) : QByteArray();
    if (!hamAnahtarMi(a)) {
        sifirla(a);
        return {};
    }
    return a;
}

// Sayfa önbelleği (KiB, eksi): şifreli sayfayı her okumada yeniden çözmek yerine çözülmüşü
// bellekte tutar; bağlı profil de aynısını alır (ürün listesi profildedir).
constexpr int kSayfaOnbellegi = -65536;

// Girişte yarım bulunan ad indeksinin bir adımda kurulan ad sayısı. Kasiyer bu sırada arar: her
// adım bağlantıyı kısa tutsun (indirmenin sonundaki kurulumun beşte biri).
constexpr std::int64_t kProfilDizinDilimi = 1000;

// Hata kapanmış veritabanından mı.
bool kapaliHatasi(const std::exception_ptr& hata) {
    try {
        std::rethrow_exception(hata);
    } catch (const VeritabaniKapaliHatasi&) {
        return true;
    } catch (...) {
    }
    return false;
}

const QString kAnaMeta = QStringLiteral("main.meta");
// Profile kopyalayan dönüşüm sürüyor (g.goruntu_meta'da): yarıda kalırsa işaret durur.
const QString kDonusumIsareti = QStringLiteral("paylasim_donusumu");
const QString kGoruntuMeta = QStringLiteral("g.goruntu_meta");

void tabloDenetle(const QString& tablo) {
    static const QStringList izinli = {QStringLiteral("main.meta"), QStringLiteral("meta"),
                                       QStringLiteral("g.goruntu_meta"),
                                       QStringLiteral("goruntu_meta")};
    if (!izinli.contains(tablo)) {
        throw ArgumanHatasi(QStringLiteral("tablo"), tablo,
                            QStringLiteral("Bilinmeyen meta tablosu."));
    }
}

// Sütun adını SQL tanımlayıcısı olarak yazar.
QString tirnakla(const QString& ad) {
    QString s = ad;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// Şifre ayarları ve anahtar; yanlış anahtar (ya da veritabanı olmayan dosya) SqliteHatasi.
void sifreliAc(Baglanti& db, const QString& anahtar) {
    db.calistir(QStringLiteral("PRAGMA cipher = 'sqlcipher'"));
    db.calistir(QStringLiteral("PRAGMA legacy = 4"));
    // Anahtar metni tırnakları ikilenerek pragmaya girer; tampon iş bitince silinir.
    QByteArray pragma = QByteArrayLiteral("PRAGMA key = '") +
                        anahtar.toUtf8().replace('\'', QByteArrayLiteral("''")) + '\'';
    char* mesaj = nullptr;
    const int kod = sqlite3_exec(db.tutamak(), pragma.constData(), nullptr, nullptr, &mesaj);
    sifirla(pragma);
    if (kod != SQLITE_OK) {
        const QString m = QString::fromUtf8(mesaj ? mesaj : sqlite3_errstr(kod));
        sqlite3_free(mesaj);
        throw SqliteHatasi(sqlite3_extended_errcode(db.tutamak()), m);
    }
    // Yanlış anahtar burada ortaya çıkar.
    db.calistir(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

// Yazarın ham anahtarıyla yalnız okuyan bağlantı: anahtar türetmesi yok (ham anahtar doğrudan
// kullanılır), dosya salt okunur açılır ve yazım (geçici tablolar da) reddedilir. Bağladığı
// profil de salt okunurdur; yalnız kendi bellekteki boş profili yazılabilir.
std::unique_ptr<Baglanti> okuyucuAc(const QString& yol, const QByteArray& hamAnahtar) {
    auto db = std::make_unique<Baglanti>(yol, false, true);
    try {
        db->setOkuyucu();
        db->calistir(QStringLiteral("PRAGMA cipher = 'sqlcipher'"));
        db->calistir(QStringLiteral("PRAGMA legacy = 4"));
        {
            const auto kilit = db->kilitle();
            const int kod = sqlite3_key(db->tutamak(), hamAnahtar.constData(),
                                        static_cast<int>(hamAnahtar.size()));
            if (kod != SQLITE_OK) {
                throw SqliteHatasi(kod, QString::fromUtf8(sqlite3_errstr(kod)));
            }
        }
        db->calistir(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        db->calistir(QStringLiteral("PRAGMA cache_size = %1").arg(kSayfaOnbellegi));
        db->calistir(QStringLiteral("PRAGMA query_only = 1"));
        db->setMesgulBeklemesi(kOkuyucuBeklemesiMs);
    } catch (...) {
        db->kapat();
        throw;
    }
    return db;
}

// Profil dosyasının ham anahtarı, yazarın kilidi dışında: dosya geçici bir bağlantıda parolayla
// açılır (PBKDF2 burada), türetilen anahtar alınır. Yanlış parola SqliteHatasi (SQLITE_NOTADB).
// Olmayan dosya burada oluşur: tuzu ilk sayfaya yazılır, yazar aynı tuzla bağlar.
QByteArray profilAnahtariniTuret(const QString& yol, const QString& parola, int mesgulMs) {
    Baglanti db(yol);
    try {
        db.setMesgulBeklemesi(mesgulMs);
        sifreliAc(db, parola);
        QByteArray anahtar = hamAnahtar(db, 0);
        if (anahtar.isEmpty()) {
            // Boş dosya: hiç sayfa okunmadı, anahtar türetilmedi. WAL'a geçiş ilk sayfayı yazar.
            db.calistir(QStringLiteral("PRAGMA journal_mode = WAL"));
            anahtar = hamAnahtar(db, 0);
        }
        if (anahtar.isEmpty()) {
            throw DurumHatasi(QStringLiteral("Profil anahtarı türetilemedi."));
        }
        db.kapat();
        return anahtar;
    } catch (...) {
        db.kapat();
        throw;
    }
}

// `g` olarak ham anahtarla bağlar; anahtar bağlama boyunca SQLite'a kopyalanmadan verilir.
// Okuyucu profili salt okunur bağlar.
void hamAnahtarlaBagla(Baglanti& db, const QString& yol, const QByteArray& anahtar,
                       bool saltOkunur = false) {
    const auto kilit = db.kilitle();
    sqlite3* h = db.tutamak();
    sqlite3_stmt* st = nullptr;
    int kod = sqlite3_prepare_v2(h, "ATTACH DATABASE ? AS g KEY ?", -1, &st, nullptr);
    if (kod == SQLITE_OK) {
        const QByteArray y = saltOkunur ? saltOkunurUri(yol) : yol.toUtf8();
        sqlite3_bind_text(st, 1, y.constData(), static_cast<int>(y.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, anahtar.constData(), static_cast<int>(anahtar.size()),
                          SQLITE_STATIC);
        kod = sqlite3_step(st);
        if (kod == SQLITE_DONE) kod = SQLITE_OK;
    }
    const int genis = kod == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(h);
    const QString mesaj = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    if (kod != SQLITE_OK) throw SqliteHatasi(genis, mesaj);
}

// Paylaşımlı biçimde oturum yokken okuyucunun `g`si: kendi belleğinde boş görüntü şeması (yazarın
// boş profili gibi). Okuyucu yalnız okur; bellekteki şema bunun için bir an yazılabilir olur.
void okuyucuyaBosProfil(Baglanti& db) {
    db.calistir(QStringLiteral("ATTACH DATABASE ':memory:' AS g"));
    db.calistir(QStringLiteral("PRAGMA query_only = 0"));
    try {
        goruntuSemasiKur(db, QStringLiteral("g"));
    } catch (...) {
        db.calistir(QStringLiteral("PRAGMA query_only = 1"));
        throw;
    }
    db.calistir(QStringLiteral("PRAGMA query_only = 1"));
}

}  // namespace

QString aramaMetni(QStringView metin) {
    // turkceKucuk İ'yi i'ye, I'yı ı'ya çevirir, ötekileri varsayılan eşlemeyle küçültür.
    return turkceKucuk(metin);
}

const QStringList& Veritabani::yonlenenAnahtarlar() {
    static const QStringList anahtarlar = {
        QStringLiteral("company"),
        QStringLiteral("permissions"),
        QStringLiteral("device"),
        QStringLiteral("accessibility"),
        QStringLiteral("ebelge_series"),
        QStringLiteral("snapshot_server_time"),
        QStringLiteral("kismi_uyari"),
        QStringLiteral("pos"),
        QStringLiteral("pos_registers"),
        QStringLiteral("snapshot_cursor"),
        QStringLiteral("upcoming_due"),
        QStringLiteral("aidat_saati"),
        QStringLiteral("aidat_kisaltilmis"),
        QStringLiteral("butce_ayi"),
        QStringLiteral("butce_saati"),
        QStringLiteral("summary"),
        QStringLiteral("profil"),
    };
    return anahtarlar;
}

Veritabani::Veritabani(std::unique_ptr<Baglanti> db, QString yol, Saat saat)
    : db_(std::move(db)), yol_(std::move(yol)), saat_(std::move(saat)) {}

Veritabani::~Veritabani() {
    // Son sahip gitti: yazma kuyruğundaki işler ve arkadaki okumalar veritabanını tutarken
    // yaşatır, öyleyse hiçbir kilit tutulmuyor; kapanış beklemez (GUI'de de).
    const SahipsizKapanis sahipsiz;
    // Okuyucular önce kapanır: yazarın kapanışı son kapanış olsun, WAL dosyaya işlensin.
    okuyuculariKapat();
    db_->kapat();
    anahtarlariSil();
}

QCoro::Task<std::shared_ptr<Veritabani>> Veritabani::ac(QString anahtar, QString yol, Saat saat) {
    // Boş anahtar SQLCipher'da şifresiz dosya demektir: hiç açılmaz.
    if (anahtar.isEmpty()) {
        throw ArgumanHatasi(QStringLiteral("anahtar"), QVariant(),
                            QStringLiteral("Veritabanı anahtarı boş olamaz."));
    }
    // Anahtar türetmesi (SQLCipher'ın PBKDF2'si) ve şema kurulumu GUI iş parçacığında çalışmaz;
    // açılan bağlantı buraya devredilir ve bundan sonra yalnız olay döngüsünde kullanılır.
    auto acma = isParcacigindaCalistir(
        [anahtar = std::move(anahtar), yol = std::move(yol), saat = std::move(saat)]() mutable {
            return acEszamanli(anahtar, yol, saat);
        });
    co_return co_await acma;
}

std::shared_ptr<Veritabani> Veritabani::acEszamanli(const QString& anahtar, const QString& yol,
                                                    Saat saat) {
    auto baglanti = std::make_unique<Baglanti>(yol);
    try {
        sifreliAc(*baglanti, anahtar);
        baglanti->calistir(QStringLiteral("PRAGMA journal_mode = WAL"));
        // Sayfa önbelleği 64 MiB'a dek büyüyebilir: şifreli sayfayı her okumada yeniden çözmek
        // yerine çözülmüşü bellekte tutar (varsayılan 2 MiB büyük ürün listesine yetmez).
        baglanti->calistir(QStringLiteral("PRAGMA cache_size = %1").arg(kSayfaOnbellegi));
        semaKur(*baglanti);
    } catch (...) {
        baglanti->kapat();
        throw;
    }
    std::shared_ptr<Veritabani> vt(new Veritabani(std::move(baglanti), yol, std::move(saat)));
    try {
        // Okuyucular yazarın türettiği anahtarla açılır; anahtar hemen silinir (okuyucular bir daha
        // açılmaz).
        QByteArray anahtar = hamAnahtar(*vt->db_, 0);
        if (anahtar.isEmpty()) throw DurumHatasi(QStringLiteral("Veritabanı anahtarı alınamadı."));
        try {
            vt->guiOkuyucu_.db = okuyucuAc(yol, anahtar);
            vt->isciOkuyucu_.db = okuyucuAc(yol, anahtar);
        } catch (...) {
            sifirla(anahtar);
            throw;
        }
        sifirla(anahtar);
        // GUI iş parçacığı bunları hiç kilitlemez (sınamalar denetler): yazar yazma kuyruğunun,
        // iş parçacığı okuyucusu arkadaki okumalarındır.
        vt->db_->setGuiYasak("yazar");
        vt->isciOkuyucu_.db->setGuiYasak("iş parçacığı okuyucusu");
        const auto kilit = vt->db_->kilitle();
        // Saklanmış fark bir kez okunur: okumalar bundan sonra bellekten çevirir.
        const auto fark = vt->metaTamsayi(QStringLiteral("saat_farki"));
        vt->saatFarki_.yukle(fark ? std::optional(std::chrono::microseconds{*fark}) : std::nullopt);
        if (vt->metaOku(QStringLiteral("meta"), QStringLiteral("paylasimli")) == u"1") {
            vt->paylasimli_ = true;
            vt->bosProfil();
        }
        vt->yayinla(std::nullopt, {});
    } catch (...) {
        vt->kapat();
        throw;
    }
    return vt;
}

qint64 Veritabani::bekleyenSay(Baglanti& db) {
    // Şeması hiç kurulmamış dosyada kuyruk yoktur; sürüm 3'ten önce eklerin ret sütunu yoktu.
    const std::int64_t surum =
        db.ilkSatir(QStringLiteral("PRAGMA user_version"))->operator[](0).tamsayi().value_or(0);
    if (surum < 1) return 0;
    const auto giden = db.ilkSatir(
        QStringLiteral("SELECT count(*) AS n FROM giden WHERE durum = ?"), {"bekliyor"});
    const auto ek = db.ilkSatir(
        surum < 3 ? QStringLiteral("SELECT count(*) AS n FROM ek WHERE yuklendi IS NULL")
                  : QStringLiteral(
                        "SELECT count(*) AS n FROM ek WHERE yuklendi IS NULL AND ret IS NULL"));
    return giden->tamsayi(u"n").value_or(0) + ek->tamsayi(u"n").value_or(0);
}

qint64 Veritabani::dosyadaBekleyen(const QString& anahtar, const QString& yol) {
    if (anahtar.isEmpty()) {
        throw ArgumanHatasi(QStringLiteral("anahtar"), QVariant(),
                            QStringLiteral("Veritabanı anahtarı boş olamaz."));
    }
    Baglanti db(yol, false);
    try {
        sifreliAc(db, anahtar);
        const qint64 n = bekleyenSay(db);
        db.kapat();
        return n;
    } catch (...) {
        db.kapat();
        throw;
    }
}

// --- meta ------------------------------------------------------------------

QString Veritabani::metaTablosu(const QString& anahtar) const {
    return paylasimli_ && yonlenenAnahtarlar().contains(anahtar) ? kGoruntuMeta : kAnaMeta;
}

std::optional<QString> Veritabani::meta(const QString& anahtar) {
    // GUI'nin yazdığı ama henüz yazılmamış değer.
    if (!bekleyenMeta_.isEmpty() && guiIsParcaciginda()) {
        const auto it = bekleyenMeta_.constFind(anahtar);
        if (it != bekleyenMeta_.constEnd() &&
            !(paylasimli_ && yonlenenAnahtarlar().contains(anahtar) &&
              it->nesil != baglamaNesli_)) {
            return it->deger;
        }
    }
    // Yazma işleminin içindeki okuma kendi yazdıklarını görür.
    if (db_->kilitSende()) return metaOkuBaglanti(*db_, metaTablosu(anahtar), anahtar);
    if (Okuyucu* o = okuyucuSec()) {
        // Biçim başka bir iş parçacığında değişebilir: okuyucunun uyduğu biçim tabloyu seçer,
        // uyma ve okuma bir bütün. Oturum yokken okuyucunun kendi boş profili yönlenen
        // anahtarları boş verir; yazara düşülmez.
        const auto kilit = o->db->kilitle();
        uydur(*o);
        const bool yonlenir = o->paylasimli && yonlenenAnahtarlar().contains(anahtar);
        return metaOkuBaglanti(*o->db, yonlenir ? kGoruntuMeta : kAnaMeta, anahtar);
    }
    const auto kilit = db_->kilitle();
    return metaOkuBaglanti(*db_, metaTablosu(anahtar), anahtar);
}

std::optional<qint64> Veritabani::metaTamsayi(const QString& anahtar) {
    const auto metin = meta(anahtar);
    if (!metin) return std::nullopt;
    bool tamam = false;
    const qint64 n = metin->toLongLong(&tamam);
    return tamam ? std::optional<qint64>(n) : std::nullopt;
}

void Veritabani::metaYaz(const QString& anahtar, const std::optional<QString>& deger) {
    const auto kilit = db_->kilitle();
    metaYazTablo(metaTablosu(anahtar), anahtar, deger);
}

QCoro::Task<> Veritabani::metaYazArkada(QString anahtar, std::optional<QString> deger, bool sil) {
    auto self = shared_from_this();
    if (!acik()) throw VeritabaniKapaliHatasi();
    const int nesil = baglamaNesli_;
    const bool gui = guiIsParcaciginda();
    quint64 sira = 0;
    if (gui) {
        sira = ++bekleyenSirasi_;
        bekleyenMeta_.insert(anahtar, BekleyenMeta{sil ? std::nullopt : deger, sira, nesil});
    }
    std::exception_ptr hata;
    try {
        auto yazim = yaz([anahtar, deger, sil, nesil](Veritabani& vt) {
            if (vt.paylasimli() && yonlenenAnahtarlar().contains(anahtar) &&
                vt.baglamaNesli() != nesil) {
                return;  // kullanıcı değişti: başkasının profiline yazılmaz
            }
            if (sil) {
                // Tablo adı yalnız veritabanının kendi iki meta tablosundan biridir.
                vt.db().calistir(QStringLiteral("DELETE FROM ") + vt.metaTablosu(anahtar) +
                                     QStringLiteral(" WHERE anahtar = ?"),
                                 {anahtar});
            } else {
                vt.metaYaz(anahtar, deger);
            }
        });
        co_await yazim;
    } catch (...) {
        hata = std::current_exception();
    }
    if (gui) {
        const auto it = bekleyenMeta_.find(anahtar);
        if (it != bekleyenMeta_.end() && it->sira == sira) bekleyenMeta_.erase(it);
    }
    if (hata) std::rethrow_exception(hata);
}

QCoro::Task<> kapaliysaSessiz(QCoro::Task<> is) {
    try {
        co_await is;
    } catch (const VeritabaniKapaliHatasi&) {
    }
}

std::optional<QString> Veritabani::metaOku(const QString& tablo, const QString& anahtar) {
    return metaOkuBaglanti(okuyucu(), tablo, anahtar);
}

std::optional<QString> Veritabani::metaOkuBaglanti(Baglanti& db, const QString& tablo,
                                                   const QString& anahtar) {
    tabloDenetle(tablo);
    const auto satir = db.ilkSatir(
        QStringLiteral("SELECT deger FROM ") + tablo + QStringLiteral(" WHERE anahtar = ?"),
        {anahtar});
    if (!satir) return std::nullopt;
    const Deger& d = (*satir)[0];
    if (d.bosMu()) return std::nullopt;
    if (!std::holds_alternative<QString>(d.icerik())) {
        throw DurumHatasi(QStringLiteral("Meta değeri metin değil: ") + anahtar);
    }
    return std::get<QString>(d.icerik());
}

void Veritabani::metaYazTablo(const QString& tablo, const QString& anahtar,
                              const std::optional<QString>& deger) {
    tabloDenetle(tablo);
    db_->calistir(QStringLiteral("INSERT INTO ") + tablo +
                      QStringLiteral("(anahtar, deger) VALUES (?, ?) ON CONFLICT(anahtar) DO "
                                     "UPDATE SET deger = excluded.deger"),
                  {anahtar, deger});
}

// --- yaşam -----------------------------------------------------------------

bool Veritabani::kapanisiBaslat() {
    const bool ilk = db_->kapanisiBaslat();
    for (Okuyucu* o : {&guiOkuyucu_, &isciOkuyucu_}) {
        if (!o->db) continue;
        o->db->kapanisiBaslat();
        o->db->kes();
    }
    return ilk;
}

void Veritabani::okuyuculariKapat() {
    for (Okuyucu* o : {&guiOkuyucu_, &isciOkuyucu_}) {
        if (o->db) o->db->kapat();
    }
}

void Veritabani::anahtarlariSil() {
    const std::lock_guard k(profilKilidi_);
    sifirla(okumaDurumu_.profilAnahtari);
}

void Veritabani::kapat() {
    kapanisiBaslat();
    okuyuculariKapat();
    db_->kapat();
    anahtarlariSil();
}

void Veritabani::kuyruktaKapat() {
    kapanisiBaslat();
    okuyuculariKapat();
    db_->kapat();
    anahtarlariSil();
}

QCoro::Task<> Veritabani::kapatArkada() {
    if (!kapanisiBaslat()) co_return;
    auto self = shared_from_this();
    // GUI okuyucusu yalnız GUI'nindir: beklemeden kapanır.
    if (guiOkuyucu_.db && guiIsParcaciginda()) guiOkuyucu_.db->kapat();
    // İş parçacığı okuyucusunun süren okuması kesildi; kilidini bırakınca kapanır. Yazar, kuyrukta
    // önce sırası gelen yazımlardan ve arka plandaki işin işleminden sonra kapanır.
    auto kapama = yazmaKuyrugundaCalistir([self] { self->kuyruktaKapat(); });
    co_await kapama;
}

void Veritabani::dosyalariSil(const QString& yol) {
    for (const char* ek : {"", "-wal", "-shm", "-journal"}) dosyaSil(yol + QLatin1String(ek));
}

void Veritabani::sil() {
    // Ek dosyalarına dokunulmaz: onları hesabın ek klasörüyle birlikte silen (cihazı çıkarma,
    // iptal edilen cihazın temizliği) GUI iş parçacığını tutmadan siler. Veri gidecek: yazarı
    // tutan arkadaki iş (bir sayfa, ad indeksi) sonuna dek beklenmez, kesilir ve geri alınır.
    kapanisiBaslat();
    db_->kapanisiBaslatVeKes();
    kapat();
    dosyalariSil(yol_);
}

QCoro::Task<qint64> Veritabani::bekleyenYoksaSil() {
    return bekleyenYoksaKapat(shared_from_this(), {}, true);
}

QCoro::Task<qint64> Veritabani::bekleyenYoksaKapat() {
    return bekleyenYoksaKapat(shared_from_this(), {}, false);
}

QCoro::Task<qint64> Veritabani::bekleyenYoksaKapat(std::shared_ptr<Veritabani> vt,
                                                   QList<std::shared_ptr<Veritabani>> birlikte,
                                                   bool sil) {
    if (!vt->acik()) throw VeritabaniKapaliHatasi();
    birlikte.removeAll(nullptr);
    birlikte.removeAll(vt);
    auto karar = yazmaKuyrugundaCalistir([vt, birlikte, sil]() -> qint64 {
        const auto kilit = vt->db_->kilitle();
        qint64 kalan = bekleyenSay(*vt->db_);
        std::vector<std::unique_lock<BaglantiKilidi>> kilitler;
        for (const auto& b : birlikte) {
            if (!b->acik()) return kalan + 1;
            try {
                kilitler.push_back(b->db_->kilitle());
            } catch (const VeritabaniKapaliHatasi&) {
                return kalan + 1;
            }
            kalan += bekleyenSay(*b->db_);
        }
        if (kalan > 0) return kalan;
        for (const auto& b : birlikte) {
            b->kuyruktaKapat();
            if (sil) dosyalariSil(b->yol_);
        }
        vt->kuyruktaKapat();
        if (sil) dosyalariSil(vt->yol_);
        return 0;
    });
    co_return co_await karar;
}

QCoro::Task<std::optional<qint64>> Veritabani::kapatVeSay() {
    if (!kapanisiBaslat()) co_return std::nullopt;
    auto self = shared_from_this();
    if (guiOkuyucu_.db && guiIsParcaciginda()) guiOkuyucu_.db->kapat();
    struct Sonuc {
        std::optional<qint64> kalan;
        std::exception_ptr hata;
    };
    auto kapama = yazmaKuyrugundaCalistir([self]() {
        Sonuc s;
        try {
            const auto kilit = self->db_->kapanisaRagmenKilitle();
            s.kalan = bekleyenSay(*self->db_);
        } catch (...) {
            s.hata = std::current_exception();
        }
        self->kuyruktaKapat();
        return s;
    });
    const Sonuc s = co_await kapama;
    // Sayılamayan (başka bir yoldan kapanmış) veritabanının sayısı bilinmez: çağıran dosyayı
    // yeniden sayar. Beklenmeyen hata raporlanır; kapanış yine de olmuştur.
    if (s.hata && !kapaliHatasi(s.hata)) korumaRaporu("kapanan veritabanının sayımı", s.hata);
    co_return s.kalan;
}

QCoro::Task<> Veritabani::silArkada() {
    auto self = shared_from_this();
    auto kapama = kapatArkada();
    co_await kapama;
    // Kapanış başka bir çağrıda sürüyor olabilir: dosyalar yazarın kapanışından sonra silinir
    // (kapanış aynı kuyrukta önce çalışır).
    auto silme = yazmaKuyrugundaCalistir([self] {
        self->okuyuculariKapat();
        self->db_->kapat();
        dosyalariSil(self->yol_);
    });
    co_await silme;
}

bool Veritabani::sunucuSaatiniGor(An an) {
    return saatFarki_.ornekle(an, saat_());
}

bool Veritabani::sunucuSaatiniGor(An an, An cihazAni) {
    return saatFarki_.ornekle(an, cihazAni);
}

void Veritabani::sunucuSaatiniYaz() {
    if (!saatFarki_.yazilacak()) return;
    // Kayıt kilidin altında alınır: sıraları karışan iki yazımdan sonraki hep en yeniyi yazar.
    std::uint64_t surum = 0;
    db_->islem([&] {
        const auto kayit = saatFarki_.yazilacak();
        if (!kayit) return;
        metaYaz(QStringLiteral("sunucu_saati"), isoMetni(kayit->sunucuAni));
        metaYaz(QStringLiteral("saat_farki"), QString::number(kayit->fark.count()));
        surum = kayit->surum;
    });
    saatFarki_.yazildi(surum);
}

bool Veritabani::sunucuSaatiniIsle(An an) {
    if (!sunucuSaatiniGor(an)) return false;
    sunucuSaatiniYaz();
    return true;
}

An Veritabani::cihazSaatine(An sunucuAni) const {
    return saatFarki_.cihazSaatine(sunucuAni);
}

void Veritabani::urunYaz(std::int64_t id, const std::optional<QString>& ad,
                         const std::optional<QString>& barkod, const std::optional<QString>& birim,
                         const std::optional<QString>& kdv, const std::optional<QString>& stok,
                         const std::optional<QString>& veri) {
    UrunYazici(*db_).yaz(id, ad, barkod, birim, kdv, stok, veri,
                         veri ? birimBarkodlari(*veri) : QStringList());
}

Veritabani::UrunYazici::UrunYazici(Baglanti& db)
    : yaz_(db.hazirla(QStringLiteral(
          "INSERT INTO urun(id, ad, ad_arama, barkod, birim, kdv, stok, veri) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
          "ad = excluded.ad, ad_arama = excluded.ad_arama, barkod = excluded.barkod, "
          "birim = excluded.birim, kdv = excluded.kdv, stok = excluded.stok, "
          "veri = excluded.veri"))),
      barkodSil_(db.hazirla(QStringLiteral("DELETE FROM urun_birim_barkod WHERE urun_id = ?"))),
      barkodYaz_(db.hazirla(QStringLiteral(
          "INSERT OR IGNORE INTO urun_birim_barkod(barkod, urun_id) VALUES (?, ?)"))) {}

void Veritabani::UrunYazici::yaz(std::int64_t id, const std::optional<QString>& ad,
                                 const std::optional<QString>& barkod,
                                 const std::optional<QString>& birim,
                                 const std::optional<QString>& kdv,
                                 const std::optional<QString>& stok,
                                 const std::optional<QString>& veri, const QStringList& barkodlar) {
    std::optional<QString> arama;
    if (ad) arama = aramaMetni(*ad);
    yazDegerler({id, ad, arama, barkod, birim, kdv, stok, veri}, id,
                veri ? barkodlar : QStringList());
}

void Veritabani::UrunYazici::yaz(std::int64_t id, const QString& ad, const QString& arama,
                                 const std::optional<QString>& barkod,
                                 const std::optional<QString>& birim,
                                 const std::optional<QString>& kdv,
                                 const std::optional<QString>& stok, const QString& veri,
                                 const QStringList& barkodlar) {
    yazDegerler({id, ad, arama, barkod, birim, kdv, stok, veri}, id, barkodlar);
}

void Veritabani::UrunYazici::yazDegerler(const Degerler& urun, std::int64_t id,
                                         const QStringList& barkodlar) {
    const auto calistir = [](Ifade& ifade, const Degerler& degerler) {
        ifade.baglaHepsi(degerler);
        while (ifade.adim()) {
        }
        ifade.sifirla();
    };
    calistir(yaz_, urun);
    calistir(barkodSil_, {id});
    for (const QString& b : barkodlar) calistir(barkodYaz_, {b, id});
}

// --- paylaşımlı cihaz biçimi -----------------------------------------------

bool Veritabani::gBagli() {
    return db_->ilkSatir(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = 'g'"))
        .has_value();
}

std::optional<QString> Veritabani::profilYolu() const {
    const std::lock_guard k(profilKilidi_);
    return profilYolu_;
}

std::optional<QString> Veritabani::profilId() const {
    const std::lock_guard k(profilKilidi_);
    return profilId_;
}

void Veritabani::gAyir() {
    ++baglamaNesli_;
    {
        const std::lock_guard k(profilKilidi_);
        profilYolu_.reset();
        profilId_.reset();
    }
    if (gBagli()) db_->calistir(QStringLiteral("DETACH DATABASE g"));
    // Okuyucular profili bırakır (paylaşımlı biçimde boş profile geçer).
    yayinla(std::nullopt, {});
}

void Veritabani::yayinla(std::optional<QString> profilYolu, QByteArray profilAnahtari) {
    {
        const std::lock_guard k(profilKilidi_);
        ++okumaDurumu_.nesil;
        okumaNesli_.store(okumaDurumu_.nesil, std::memory_order_release);
        okumaDurumu_.paylasimli = paylasimli_;
        okumaDurumu_.profilYolu = std::move(profilYolu);
        sifirla(okumaDurumu_.profilAnahtari);
        okumaDurumu_.profilAnahtari = std::move(profilAnahtari);
    }
    okuyuculariUydur();
}

void Veritabani::okuyuculariUydur() {
    // Okuyucular eski profili beklemeden bırakır (dosyası açık kalmasın: başka bir bağlantı onu
    // tek başına açabilsin, silinebilsin). Okuması süren iş parçacığı okuyucusu işi bitince,
    // bir sonraki kullanımında uyar.
    try {
        if (isciOkuyucu_.db) {
            const auto kilit = isciOkuyucu_.db->kilitlemeyiDene();
            if (kilit.owns_lock()) uydur(isciOkuyucu_);
        }
    } catch (const DurumHatasi&) {
        // Kapanıyor: okuyucu kapanışta bırakır.
    }
    if (!guiOkuyucu_.db) return;
    if (guiIsParcaciginda()) {
        guiOkuyucuyuUydur();
    } else if (auto* dongu = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            dongu,
            [zayif = weak_from_this()] {
                if (const auto vt = zayif.lock()) vt->guiOkuyucuyuUydur();
            },
            Qt::QueuedConnection);
    }
}

void Veritabani::guiOkuyucuyuUydur() {
    try {
        const auto kilit = guiOkuyucu_.db->kilitle();
        uydur(guiOkuyucu_);
    } catch (const DurumHatasi&) {
        // Kapanıyor.
    }
}

int Veritabani::okumaNesli() const {
    return okumaNesli_.load(std::memory_order_relaxed);
}

Veritabani::Okuyucu* Veritabani::okuyucuSec() {
    Okuyucu* o = guiIsParcaciginda() ? &guiOkuyucu_ : &isciOkuyucu_;
    return o->db ? o : nullptr;
}

Baglanti& Veritabani::okuyucu() {
    if (db_->kilitSende()) return *db_;
    if (Okuyucu* o = okuyucuSec()) {
        const auto kilit = o->db->kilitle();
        uydur(*o);
        return *o->db;
    }
    return *db_;
}

Veritabani::OkumaKapsami::OkumaKapsami(Veritabani& vt) : vt_(vt) {
    if (vt.db_->kilitSende() || !(okuyucu_ = vt.okuyucuSec())) {
        // Yazma kuyruğundaki iş kendi yazarını okur; okuyucusuz açılışta yazar.
        okuyucu_ = nullptr;
        db_ = vt.db_.get();
        kilit_ = db_->kilitle();
        nesil_ = vt.okumaNesli();
        return;
    }
    db_ = okuyucu_->db.get();
    kilit_ = db_->kilitle();
    vt.uydur(*okuyucu_);
    // Okuyucunun uyduğu nesil: uyamadıysa (ayrılamayan eski profil) okuma eski profilde yürür ve
    // sonunda kesilir.
    nesil_ = okuyucu_->nesil;
    ++okuyucu_->kapsam;
}

Veritabani::OkumaKapsami::~OkumaKapsami() {
    if (okuyucu_) --okuyucu_->kapsam;
}

std::optional<QString> Veritabani::OkumaKapsami::uymaHatasi() const {
    return okuyucu_ ? okuyucu_->uymaHatasi : std::nullopt;
}

void Veritabani::uydur(Okuyucu& o) {
    // Okuma kapsamı sürerken okuyucu aynı profilde kalır.
    if (o.kapsam > 0) return;
    // Sık yol: durum değişmedi (kilitsiz bakılır).
    if (okumaNesli_.load(std::memory_order_acquire) == o.nesil) return;
    OkumaDurumu d;
    {
        const std::lock_guard k(profilKilidi_);
        if (okumaDurumu_.nesil == o.nesil) return;
        d = okumaDurumu_;
    }
    Baglanti& db = *o.db;
    try {
        if (db.ilkSatir(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = 'g'"))) {
            db.calistir(QStringLiteral("DETACH DATABASE g"));
        }
    } catch (const SqliteHatasi& h) {
        // Okuyucunun kendi süren bir okuması `g`yi tutuyor: okuyucu eski profilde kalır, bir
        // sonraki kullanımda yeniden dener (kapsamlı okuma sonunda nesli sınar ve kesilir).
        o.uymaHatasi = QStringLiteral("eski profil ayrılamadı: ") + h.mesaj();
        sifirla(d.profilAnahtari);
        return;
    }
    o.paylasimli = d.paylasimli;
    try {
        if (d.profilYolu) {
            hamAnahtarlaBagla(db, *d.profilYolu, d.profilAnahtari, true);
            db.calistir(QStringLiteral("PRAGMA g.cache_size = %1").arg(kSayfaOnbellegi));
        } else if (d.paylasimli) {
            okuyucuyaBosProfil(db);
        }
        o.nesil = d.nesil;
        o.uymaHatasi.reset();
    } catch (const SqliteHatasi& h) {
        // Yazarın bağladığı profil okuyucuda açılamadı (bu arada silinmiş olabilir): okuyucu hiçbir
        // kullanıcının verisini göstermez, boş profil bağlanır; yeniden denenir.
        o.uymaHatasi = QStringLiteral("profil bağlanamadı: ") + h.mesaj();
        try {
            if (d.paylasimli) okuyucuyaBosProfil(db);
        } catch (const SqliteHatasi&) {
        }
        o.nesil = -1;
    }
    sifirla(d.profilAnahtari);
}

void Veritabani::bosProfil() {
    db_->calistir(QStringLiteral("ATTACH DATABASE ':memory:' AS g"));
    goruntuSemasiKur(*db_, QStringLiteral("g"));
}

void Veritabani::paylasimliyaDonustur() {
    const auto kilit = db_->kilitle();
    const DonusumPlani plan = donusumuHazirla();
    if (plan.bitti) return;
    constexpr std::int64_t hepsi = std::numeric_limits<std::int64_t>::max();
    try {
        for (const QString& t : plan.bosaltilacak) {
            while (!donusumBosaltmaDilimi(plan, t, hepsi)) {
            }
        }
        for (const auto& t : plan.tablolar) {
            for (std::optional<std::int64_t> alt = std::numeric_limits<std::int64_t>::min(); alt;)
                alt = donusumKopyaDilimi(plan, t, *alt, hepsi);
        }
        donusumuBitir(plan);
    } catch (...) {
        // Ana şemaya dokunulmadı; bağlı profil de gider: veritabanı dönüşümden önceki gibidir.
        const auto hata = std::current_exception();
        if (!paylasimli_ && baglamaNesli_ == plan.nesil) gAyir();
        std::rethrow_exception(hata);
    }
    // Bir seferde: eski tablolar satır satır silinmeden kaldırılır.
    db_->islem([&] { tasinanlariSil(*db_); });
}

QCoro::Task<> Veritabani::paylasimliyaDonusturArkada(std::shared_ptr<Veritabani> vt,
                                                     std::int64_t dilim,
                                                     std::function<void()> dilimArasi) {
    dilim = std::max<std::int64_t>(1, dilim);
    const auto adim = [&dilimArasi, vt](auto is) {
        if (dilimArasi) dilimArasi();
        return vt->arkaPlanYaz(std::move(is));
    };
    auto hazirlik = adim([](Veritabani& v) { return v.donusumuHazirla(); });
    const DonusumPlani plan = co_await hazirlik;
    if (plan.bitti) co_return;
    std::exception_ptr hata;
    try {
        for (const QString& t : plan.bosaltilacak) {
            for (bool bos = false; !bos;) {
                auto bosaltma = adim([plan, t, dilim](Veritabani& v) {
                    return v.donusumBosaltmaDilimi(plan, t, dilim);
                });
                bos = co_await bosaltma;
            }
        }
        for (const auto& t : plan.tablolar) {
            for (std::optional<std::int64_t> alt = std::numeric_limits<std::int64_t>::min(); alt;) {
                auto kopya = adim([plan, t, a = *alt, dilim](Veritabani& v) {
                    return v.donusumKopyaDilimi(plan, t, a, dilim);
                });
                alt = co_await kopya;
            }
        }
        auto bitis = adim([plan](Veritabani& v) { v.donusumuBitir(plan); });
        co_await bitis;
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // Yarım kopya kullanılmaz: biçim tek kullanıcılı, ana şema eksiksiz kaldı; profil ayrılır
        // (dönüşümden önceki gibi). Kapanan veritabanında yapılacak bir şey yok.
        if (!kapaliHatasi(hata) && vt->acik()) {
            try {
                auto ayirma = vt->arkaPlanYaz([nesil = plan.nesil](Veritabani& v) {
                    if (!v.paylasimli() && v.baglamaNesli() == nesil) v.gAyir();
                });
                co_await ayirma;
            } catch (...) {
                korumaRaporu("yarım kalan dönüşümün profili", std::current_exception());
            }
        }
        std::rethrow_exception(hata);
    }
    // Eski satırlar dilim dilim gider. Dönüşüm tamamdır: bir hata yalnız raporlanır, kalanı açılış
    // siler.
    try {
        for (const auto& t : plan.tablolar) {
            const QString tasinan = QLatin1String(kTasinanOneki) + t.first;
            for (bool kalkti = false; !kalkti;) {
                auto silme = adim(
                    [tasinan, dilim](Veritabani& v) { return v.tasinanDilimiSil(tasinan, dilim); });
                kalkti = co_await silme;
            }
        }
    } catch (const VeritabaniKapaliHatasi&) {
    } catch (...) {
        korumaRaporu("dönüşümden kalan eski tablolar", std::current_exception());
    }
}

Veritabani::DonusumPlani Veritabani::donusumuHazirla() {
    const auto kilit = db_->kilitle();
    DonusumPlani plan;
    if (paylasimli_) {
        plan.bitti = true;
        return plan;
    }
    if (!gBagli()) bosProfil();
    plan.nesil = baglamaNesli_;
    // Önceki bir dönüşüm bu profile kopyalarken yarıda kaldıysa kopyası baştan yapılır: eski
    // satırlar (bu arada ana şemadan silinmiş olanlar, kimliksiz tabloların yinelenenleri) kalmaz.
    const bool yarim = metaOku(kGoruntuMeta, kDonusumIsareti).has_value();
    for (const char* t : kGoruntuTablolari) {
        const QString tablo = QLatin1String(t);
        if (yarim) plan.bosaltilacak << tablo;
        QStringList sutunlar;
        for (const Satir& s : db_->sorgu(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"),
                                         {tablo, QStringLiteral("main")})) {
            sutunlar << tirnakla(s.metin(u"name").value_or(QString()));
        }
        if (!sutunlar.isEmpty()) plan.tablolar.append({tablo, sutunlar.join(QStringLiteral(", "))});
    }
    try {
        db_->islem([&] { metaYazTablo(kGoruntuMeta, kDonusumIsareti, QStringLiteral("1")); });
        donusumNesli_ = plan.nesil;
    } catch (...) {
        // Hiçbir şey kopyalanmadı; bağlı profil gider: veritabanı dönüşümden önceki gibidir.
        const auto hata = std::current_exception();
        gAyir();
        std::rethrow_exception(hata);
    }
    return plan;
}

void Veritabani::donusumuDenetle(const DonusumPlani& plan) {
    if (paylasimli_ || baglamaNesli_ != plan.nesil) {
        throw DurumHatasi(QStringLiteral("Profil dönüşüm sürerken değişti; dönüşüm durdu."));
    }
}

bool Veritabani::donusumBosaltmaDilimi(const DonusumPlani& plan, const QString& tablo,
                                       std::int64_t dilim) {
    const auto kilit = db_->kilitle();
    donusumuDenetle(plan);
    const std::int64_t silinen = db_->islem([&] {
        return db_->calistir(QStringLiteral("DELETE FROM g.") + tablo +
                                 QStringLiteral(" WHERE rowid IN (SELECT rowid FROM g.") + tablo +
                                 QStringLiteral(" LIMIT ?)"),
                             {dilim});
    });
    return silinen < dilim;
}

std::optional<std::int64_t> Veritabani::donusumKopyaDilimi(const DonusumPlani& plan,
                                                           const std::pair<QString, QString>& tablo,
                                                           std::int64_t alt, std::int64_t dilim) {
    const auto kilit = db_->kilitle();
    donusumuDenetle(plan);
    const auto& [ad, sutunlar] = tablo;
    // Dilimin son satırı (rowid sırasıyla `dilim`inci); yoksa tablonun kalanı bu dilimdir.
    std::optional<std::int64_t> ust;
    if (dilim < std::numeric_limits<std::int64_t>::max()) {
        const auto satir = db_->ilkSatir(QStringLiteral("SELECT rowid AS r FROM main.") + ad +
                                             QStringLiteral(" WHERE rowid >= ? ORDER BY rowid "
                                                            "LIMIT 1 OFFSET ?"),
                                         {alt, dilim - 1});
        if (satir) ust = satir->tamsayi(u"r");
    }
    const QString kopya = QStringLiteral("INSERT OR REPLACE INTO g.") + ad + u'(' + sutunlar +
                          QStringLiteral(") SELECT ") + sutunlar + QStringLiteral(" FROM main.") +
                          ad + QStringLiteral(" WHERE rowid >= ?");
    db_->islem([&] {
        if (ust) {
            db_->calistir(kopya + QStringLiteral(" AND rowid <= ?"), {alt, *ust});
        } else {
            db_->calistir(kopya, {alt});
        }
    });
    if (!ust || *ust == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    return *ust + 1;
}

void Veritabani::donusumuBitir(const DonusumPlani& plan) {
    const auto kilit = db_->kilitle();
    donusumuDenetle(plan);
    // Üç kısa işlem, aynı işte (araya yazım girmez). Önce profil: meta anahtarlarının kopyası.
    // Sonra ana şema tek işlemde: anahtarlar silinir, biçim paylaşımlı olur, tablolar kenara
    // adlandırılır. En son profilin işareti kalkar. WAL'da iki dosyanın işlemi birlikte atomik
    // değildir: arada kesilen program ya tek kullanıcılı ve eksiksiz ana şemayı (işaret durur,
    // sonraki dönüşüm baştan kopyalar) ya da paylaşımlı ve eksiksiz profili bulur.
    db_->islem([&] {
        for (const QString& anahtar : yonlenenAnahtarlar()) {
            if (const auto deger = metaOku(kAnaMeta, anahtar)) {
                metaYazTablo(kGoruntuMeta, anahtar, deger);
            }
        }
    });
    db_->islem([&] {
        for (const QString& anahtar : yonlenenAnahtarlar()) {
            db_->calistir(QStringLiteral("DELETE FROM main.meta WHERE anahtar = ?"), {anahtar});
        }
        metaYazTablo(kAnaMeta, QStringLiteral("paylasimli"), QStringLiteral("1"));
        // Yeniden adlandırma tablonun boyundan bağımsızdır; silmesi sonra dilim dilim. Ürün
        // adı indeksinin tetikleyicileri tabloyla gider (silme onları çalıştırmasın); indeksin
        // kendisi açılışta silinir.
        for (const char* t : {"urun_trigram_ekle", "urun_trigram_degistir", "urun_trigram_sil"}) {
            db_->calistir(QStringLiteral("DROP TRIGGER IF EXISTS main.") + QLatin1String(t));
        }
        for (const auto& t : plan.tablolar) {
            const QString tasinan = QLatin1String(kTasinanOneki) + t.first;
            db_->calistir(QStringLiteral("DROP TABLE IF EXISTS main.") + tasinan);
            db_->calistir(QStringLiteral("ALTER TABLE main.") + t.first +
                          QStringLiteral(" RENAME TO ") + tasinan);
        }
    });
    paylasimli_ = true;
    donusumNesli_.reset();
    try {
        db_->islem([&] {
            db_->calistir(QStringLiteral("DELETE FROM g.goruntu_meta WHERE anahtar = ?"),
                          {kDonusumIsareti});
        });
    } catch (const SqliteHatasi&) {
        // Kalan işaret zararsızdır: yalnız bir sonraki dönüşüm bu profili baştan kopyalar.
        korumaRaporu("dönüşüm işaretinin silinmesi", std::current_exception());
    }
    // Okuyucular aynı profili yeniden bağlar (ana şemanın görüntü tabloları gitti).
    const std::optional<QString> yol = profilYolu();
    QByteArray anahtar;
    {
        const std::lock_guard k(profilKilidi_);
        if (yol) anahtar = okumaDurumu_.profilAnahtari;
    }
    yayinla(yol, std::move(anahtar));
}

bool Veritabani::tasinanDilimiSil(const QString& tablo, std::int64_t dilim) {
    const auto kilit = db_->kilitle();
    if (!db_->ilkSatir(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND "
                                      "name = ?"),
                       {tablo})) {
        return true;
    }
    return db_->islem([&] {
        const std::int64_t silinen =
            db_->calistir(QStringLiteral("DELETE FROM main.") + tablo +
                              QStringLiteral(" WHERE rowid IN (SELECT rowid FROM main.") + tablo +
                              QStringLiteral(" LIMIT ?)"),
                          {dilim});
        if (silinen >= dilim) return false;
        // Boş tablo ve boş indeksleri: kaldırmak kısadır.
        db_->calistir(QStringLiteral("DROP TABLE main.") + tablo);
        return true;
    });
}

void Veritabani::tekKullaniciliyaDon() {
    const auto kilit = db_->kilitle();
    if (!paylasimli_) return;
    // Önce ana şemadaki tablolar kurulur, profil sonra ayrılır: işlem başarısız olursa profil
    // bağlı ve biçim paylaşımlı kalır, veritabanı kullanılabilir durur.
    db_->islem([&] {
        // Dönüşümden kalmış eski tablolar önce gider: indeks adları yenileriyle çakışmasın.
        tasinanlariSil(*db_);
        goruntuSemasiKur(*db_, QStringLiteral("main"));
        db_->calistir(QStringLiteral("DELETE FROM main.meta WHERE anahtar IN (?, ?)"),
                      {QStringLiteral("paylasimli"), QStringLiteral("snapshot_cursor")});
    });
    paylasimli_ = false;
    gAyir();
}

bool Veritabani::profilBagla(const QString& profilYolu, const QString& profilAnahtari,
                             const QString& profilId, bool dizinErtele) {
    // Boş anahtarla SQLCipher profili şifresiz yazar: açılıştaki gibi hiç bağlanmaz, bağlı olan
    // profil de yerinde kalır.
    if (profilAnahtari.isEmpty()) {
        throw ArgumanHatasi(QStringLiteral("profilAnahtari"), QVariant(),
                            QStringLiteral("Profil anahtarı boş olamaz."));
    }
    // Anahtar türetmesi (PBKDF2, yüz milisaniyeler) yazarın kilidi dışında: o sürede arka plandaki
    // yazımlar ve okumalar sürer. Yanlış anahtar burada ortaya çıkar; hatası aşağıda, bağlamanın
    // başarısızlığı gibi işlenir.
    QByteArray hamAnahtar;
    std::exception_ptr turetmeHatasi;
    try {
        hamAnahtar = profilAnahtariniTuret(profilYolu, profilAnahtari, db_->mesgulBeklemesi());
    } catch (...) {
        turetmeHatasi = std::current_exception();
    }
    return hamAnahtarlaProfilBagla(profilYolu, std::move(hamAnahtar), turetmeHatasi, profilId,
                                   dizinErtele);
}

QCoro::Task<std::pair<bool, int>> Veritabani::profilBaglaArkada(QString profilYolu,
                                                                QString profilAnahtari,
                                                                QString profilId,
                                                                bool dizinErtele) {
    auto self = shared_from_this();
    if (profilAnahtari.isEmpty()) {
        throw ArgumanHatasi(QStringLiteral("profilAnahtari"), QVariant(),
                            QStringLiteral("Profil anahtarı boş olamaz."));
    }
    struct Turetme {
        QByteArray anahtar;
        std::exception_ptr hata;
    };
    auto turetme = isParcacigindaCalistir(
        [profilYolu, profilAnahtari, ms = db_->mesgulBeklemesi()]() -> std::shared_ptr<Turetme> {
            auto t = std::make_shared<Turetme>();
            try {
                t->anahtar = profilAnahtariniTuret(profilYolu, profilAnahtari, ms);
            } catch (...) {
                t->hata = std::current_exception();
            }
            return t;
        });
    const std::shared_ptr<Turetme> t = co_await turetme;
    auto baglama = self->arkaPlanYaz([t, profilYolu, profilId, dizinErtele](Veritabani& vt) {
        const bool guncel = vt.hamAnahtarlaProfilBagla(profilYolu, std::move(t->anahtar), t->hata,
                                                       profilId, dizinErtele);
        return std::pair<bool, int>(guncel, vt.baglamaNesli());
    });
    std::exception_ptr hata;
    std::pair<bool, int> sonuc{};
    try {
        sonuc = co_await baglama;
    } catch (...) {
        hata = std::current_exception();
    }
    // Kuyruğa hiç girmediyse (kapanış) anahtar burada silinir.
    sifirla(t->anahtar);
    if (hata) std::rethrow_exception(hata);
    co_return sonuc;
}

bool Veritabani::hamAnahtarlaProfilBagla(const QString& profilYolu, QByteArray hamAnahtar,
                                         std::exception_ptr turetmeHatasi, const QString& profilId,
                                         bool dizinErtele) {
    // Bağlama bir bütündür: arka plandaki bir sayfa yazımı ayrılmış ya da yarı bağlanmış profili
    // görmez (nesli bağlantının kilidi altında okur).
    const auto kilit = db_->kilitle();
    gAyir();
    try {
        if (turetmeHatasi) std::rethrow_exception(turetmeHatasi);
        hamAnahtarlaBagla(*db_, profilYolu, hamAnahtar);
        db_->calistir(QStringLiteral("SELECT count(*) FROM g.sqlite_master"));
        db_->calistir(QStringLiteral("PRAGMA g.journal_mode = WAL"));
        db_->calistir(QStringLiteral("PRAGMA g.cache_size = %1").arg(kSayfaOnbellegi));
        bool dizinGuncel = true;
        if (dizinErtele) {
            dizinGuncel = goruntuTablolariniKur(*db_, QStringLiteral("g"));
        } else {
            goruntuSemasiKur(*db_, QStringLiteral("g"));
        }
        {
            const std::lock_guard k(profilKilidi_);
            profilYolu_ = profilYolu;
            profilId_ = profilId;
        }
        yayinla(profilYolu, std::move(hamAnahtar));
        return dizinGuncel;
    } catch (...) {
        const auto hata = std::current_exception();
        sifirla(hamAnahtar);
        gAyir();
        if (paylasimli_) bosProfil();
        std::rethrow_exception(hata);
    }
}

void Veritabani::profilAyir() {
    const auto kilit = db_->kilitle();
    gAyir();
    if (paylasimli_) bosProfil();
}

QCoro::Task<> Veritabani::profilDiziniKur(std::shared_ptr<Veritabani> vt, int nesil,
                                          std::function<bool()> dur) {
    auto kurulum = std::make_shared<UrunDiziniKurulumu>(
        QStringLiteral("g"), UrunDiziniKurulumu::Sinirlar{.dilim = kProfilDizinDilimi});
    for (bool bitti = false; !bitti;) {
        if (dur && dur()) co_return;
        // Her adım yazma kuyruğunda kısa bir iş; denetimi aynı işte: adım sürerken profil
        // değişmez.
        if (!vt->acik()) co_return;
        try {
            auto adim = vt->arkaPlanYaz([kurulum, nesil](Veritabani& v) {
                if (v.baglamaNesli() != nesil) return true;
                return v.db().islem([&] { return kurulum->adim(v.db()); });
            });
            bitti = co_await adim;
        } catch (const VeritabaniKapaliHatasi&) {
            co_return;  // kapanan veritabanında kurulum biter (açılışta tamamlanır)
        }
    }
}

}  // namespace lorbek
