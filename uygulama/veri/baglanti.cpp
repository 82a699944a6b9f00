/*
 * Wraps one SQLite connection so that threads can share it, and turns its result codes into
 * exceptions. Baglanti and the Ifade objects it prepares share a BaglantiDurumu, which holds the
 * handle, the lock, the closing flags and the cache of idle statements. A query enters through
 * girisDenetle, takes the lock, gets a statement from the cache or from SQLite, binds, steps and
 * copies the rows out; releasing the Ifade puts the statement back. Closing raises its flag before
 * it waits for the lock, so new work is turned away while running work ends. The lock also
 * measures and reports waits on the GUI thread.
 */
#include "veri/baglanti.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <list>
#include <new>

#ifdef __GLIBC__
#include <execinfo.h>
#endif
#include <cstdlib>
#include <mutex>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace lorbek {

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
// Qt'nin vektör kodu YMM/ZMM yazmaçlarının üst yarısını kirli bırakabiliyor; SQLite'ın SSE kodu
// kirli üst yarıyla ölçümde beş kata dek yavaş yürüyor (100.000 adlık indeks yürüyüşü 3 ms yerine
// 15 ms). Üst yarılar tek komutla sıfırlanır; AVX'siz işlemcide hiçbir şey yapılmaz.
__attribute__((target("avx"))) void ustYarilariSifirla() {
    _mm256_zeroupper();
}
}  // namespace

void sqliteOncesiTemizle() {
    // The processor is asked once, on the first call; later calls cost one test of a stored flag.
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (avx) ustYarilariSifirla();
}
#else
void sqliteOncesiTemizle() {}
#endif

// Kullanımda olmayan hazır ifadeler: SQL metnine göre, en son kullanılan sonda. Her metin için
// en çok bir ifade durur; kapasite aşılınca en eskisi sonlandırılır.
struct ic::IfadeOnbellegi {
    struct Kayit {
        QString sql;
        sqlite3_stmt* st;
    };
    // The index stores iterators into this list, which works because list iterators stay valid
    // while other entries are added or removed.
    std::list<Kayit> sira;
    QHash<QString, std::list<Kayit>::iterator> dizin;

    // Taking a statement removes it from the cache, so two Ifade objects cannot step the same
    // handle. The caller becomes its owner.
    sqlite3_stmt* al(const QString& sql) {
        const auto it = dizin.find(sql);
        if (it == dizin.end()) return nullptr;
        sqlite3_stmt* st = it.value()->st;
        // The list entry goes first, because its iterator is read from the index entry that the
        // next line destroys.
        sira.erase(it.value());
        dizin.erase(it);
        return st;
    }

    // Takes over the handle, which must already be reset and unbound. If two statements with the
    // same SQL were in use at once, the second to come back is finalized here.
    void koy(const QString& sql, sqlite3_stmt* st) {
        if (dizin.contains(sql)) {
            sqlite3_finalize(st);
            return;
        }
        sira.push_back(Kayit{sql, st});
        dizin.insert(sql, std::prev(sira.end()));
        if (sira.size() > size_t(Baglanti::kOnbellekKapasitesi)) {
            // The index entry is removed while the front record still exists, since its SQL text
            // is the key.
            dizin.remove(sira.front().sql);
            sqlite3_finalize(sira.front().st);
            sira.pop_front();
        }
    }

    // Has to run before the connection is closed, otherwise the idle statements would keep it open
    // inside SQLite.
    void bosalt() noexcept {
        for (const Kayit& k : sira) sqlite3_finalize(k.st);
        sira.clear();
        dizin.clear();
    }
};

namespace {

// Kaç SQLite sanal makine adımında bir ilerleme işleyicisi sorulur: kesme mikrosaniyeler içinde,
// sorma payı ölçülemeyecek kadar az.
constexpr int kKesmeAraligi = 4000;

// Runs on the stepping thread. A nonzero result makes the step end with SQLITE_INTERRUPT. Closing
// alone does not cut a step; that also needs kati, and otherwise the installed question decides.
int ilerlemeIsleyicisi(void* veri) {
    const auto* d = static_cast<const ic::BaglantiDurumu*>(veri);
    if (d->kati.load(std::memory_order_relaxed) && d->kapaniyor.load(std::memory_order_relaxed)) {
        return 1;
    }
    const std::function<bool()>* soru = d->kesmeSorusu;
    return soru && *soru && (*soru)() ? 1 : 0;
}

// The low eight bits of an extended code are the primary code: 2067 & 0xff is 19, so a unique
// violation still matches a plain constraint error and keeps its detailed code and message.
[[noreturn]] void hataAt(sqlite3* db, int kod) {
    const int genis = db ? sqlite3_extended_errcode(db) : kod;
    const char* mesaj = db ? sqlite3_errmsg(db) : sqlite3_errstr(kod);
    // errmsg son hatayı verir; kod ondan farklıysa (ör. adım dışı) kodun kendi metni alınır.
    if (db && (genis & 0xff) != (kod & 0xff)) {
        throw SqliteHatasi(kod, QString::fromUtf8(sqlite3_errstr(kod)));
    }
    throw SqliteHatasi(genis, QString::fromUtf8(mesaj));
}

// Kapanışın kestiği adım bir SQLite hatası değil, kapalı veritabanıdır.
void kesildiyseKapali(const ic::BaglantiDurumu& d, int kod) {
    // An interrupt without closing falls through to the caller's hataAt and stays an ordinary
    // SQLite error. This check must therefore come before hataAt, which does not return.
    if ((kod & 0xff) == SQLITE_INTERRUPT && d.kapaniyor.load(std::memory_order_acquire)) {
        throw VeritabaniKapaliHatasi();
    }
}

}  // namespace

// --- BaglantiKilidi --------------------------------------------------------------

namespace {
std::atomic<std::int64_t> guiBeklemeSayisi{0};
std::atomic<std::int64_t> guiBeklemeToplamNs{0};
std::atomic<std::int64_t> guiBeklemeEnUzunNs{0};
// Counts threads waiting right now, unlike the three totals above, which change once a wait is
// over.
std::atomic<int> guiBekleyen{0};

}  // namespace

bool guiIsParcaciginda() {
    const QCoreApplication* uygulama = QCoreApplication::instance();
    // Without an application object there is no GUI thread, and the answer is false.
    return uygulama && QThread::currentThread() == uygulama->thread();
}

namespace {
std::atomic<bool> guiDenetimi{false};
// Both counters belong to the thread that changes them, so they need no lock. They count depth
// instead of holding a flag, because event handling and closing scopes can nest.
thread_local int olayDerinligi = 0;
thread_local int sahipsizKapanis = 0;
std::mutex ihlalKilidi;
// Read and written under ihlalKilidi, since it holds a string as well as a number.
GuiKilitIhlali ihlaller;
}  // namespace

void guiKilitDenetiminiAc(bool acik) {
    guiDenetimi.store(acik, std::memory_order_relaxed);
}

// Suspends the GUI check on this thread for the lifetime of the object. It must be destroyed on
// the thread that created it, or the wrong counter goes down.
SahipsizKapanis::SahipsizKapanis() {
    ++sahipsizKapanis;
}

SahipsizKapanis::~SahipsizKapanis() {
    --sahipsizKapanis;
}

// Each call needs a matching guiOlayIslemeBitti on the same thread; a depth of zero switches the
// GUI check off there.
void guiOlayIslemeBasladi() {
    ++olayDerinligi;
}

void guiOlayIslemeBitti() {
    --olayDerinligi;
}

GuiKilitIhlali guiKilitIhlali() {
    const std::lock_guard k(ihlalKilidi);
    return ihlaller;
}

void guiKilitIhlaliniSifirla() {
    const std::lock_guard k(ihlalKilidi);
    ihlaller = {};
}

std::int64_t guiKilitIhlalSayisi() {
    const std::lock_guard k(ihlalKilidi);
    return ihlaller.sayi;
}

std::string guiKilitIhlalYeri() {
    const std::lock_guard k(ihlalKilidi);
    return ihlaller.ilk;
}

// Records a violation without blocking or throwing. It runs before the lock is tried, so an
// attempt on a free lock is reported too. A null guiYasak_ means the connection is not watched.
void BaglantiKilidi::guiDenetle() const {
    if (!guiDenetimi.load(std::memory_order_relaxed)) return;
    const char* ad = guiYasak_.load(std::memory_order_relaxed);
    if (!ad || olayDerinligi == 0 || sahipsizKapanis > 0 || !guiIsParcaciginda()) return;
    std::string yer = std::string(ad) + "\n";
#ifdef __GLIBC__
    void* adresler[40];
    const int n = ::backtrace(adresler, 40);
    // backtrace_symbols returns one allocated block for all names, so a single free releases it.
    if (char** adlar = ::backtrace_symbols(adresler, n)) {
        for (int i = 0; i < n; ++i) yer += std::string("  ") + adlar[i] + "\n";
        std::free(adlar);
    }
#endif
    // The text is built before this lock is taken, which keeps the lock short. Only the first
    // place is kept; later violations just raise the count.
    const std::lock_guard k(ihlalKilidi);
    if (ihlaller.sayi++ == 0) ihlaller.ilk = std::move(yer);
}

// Called with m_ held, which is what protects derinlik_. Only the outermost acquisition records
// the owner, because the same thread may lock again in nested calls.
void BaglantiKilidi::alindi() noexcept {
    if (derinlik_++ == 0) sahip_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool BaglantiKilidi::try_lock() {
    guiDenetle();
    if (!m_.try_lock()) return false;
    alindi();
    return true;
}

void BaglantiKilidi::unlock() {
    // The owner is cleared while m_ is still held; after the unlock this store could wipe the id
    // of the next owner.
    if (--derinlik_ == 0) sahip_.store(std::thread::id(), std::memory_order_relaxed);
    m_.unlock();
}

void BaglantiKilidi::lock() {
    guiDenetle();
    // A free lock is taken here without any timing, so the counters show real waits only.
    if (m_.try_lock()) {
        alindi();
        return;
    }
    if (!guiIsParcaciginda()) {
        m_.lock();
        alindi();
        return;
    }
    QElapsedTimer sure;
    sure.start();
    // Raised before blocking, so that another thread can see through guiKilitBekliyor that the GUI
    // is stuck at this moment.
    guiBekleyen.fetch_add(1);
    m_.lock();
    guiBekleyen.fetch_sub(1);
    alindi();
    const std::int64_t ns = sure.nsecsElapsed();
    guiBeklemeSayisi.fetch_add(1, std::memory_order_relaxed);
    guiBeklemeToplamNs.fetch_add(ns, std::memory_order_relaxed);
    std::int64_t enUzun = guiBeklemeEnUzunNs.load(std::memory_order_relaxed);
    // A failed exchange reloads enUzun. With ns = 5 and a stored 3, another thread may write 7
    // first; the loop then sees 5 > 7 is false and leaves the larger value.
    while (ns > enUzun && !guiBeklemeEnUzunNs.compare_exchange_weak(enUzun, ns)) {
    }
}

GuiKilitBeklemesi guiKilitBeklemesi() {
    // The three values are loaded one after another, so a wait ending in between may appear in
    // some of them and not in others.
    return GuiKilitBeklemesi{guiBeklemeSayisi.load(), guiBeklemeToplamNs.load(),
                             guiBeklemeEnUzunNs.load()};
}

bool guiKilitBekliyor() {
    return guiBekleyen.load() > 0;
}

// guiBekleyen is left alone: a thread still waiting will lower it itself, and a reset would drive
// it below zero.
void guiKilitBeklemesiniSifirla() {
    guiBeklemeSayisi = 0;
    guiBeklemeToplamNs = 0;
    guiBeklemeEnUzunNs = 0;
}

// The base class is initialized before the members, so the message is read there before it is
// moved away.
SqliteHatasi::SqliteHatasi(int kod, QString sqliteMesaji)
    : Hata(QStringLiteral("Veritabanı hatası: ") + sqliteMesaji),
      kod_(kod),
      sqliteMesaji_(std::move(sqliteMesaji)) {}

bool SqliteHatasi::veritabaniDegil() const noexcept {
    return birincilKod() == SQLITE_NOTADB;
}

// --- Deger -----------------------------------------------------------------

std::optional<QString> Deger::metin() const {
    return std::visit(
        [](const auto& d) -> std::optional<QString> {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return QString::number(d);
            } else if constexpr (std::is_same_v<T, double>) {
                // Seventeen significant digits are enough to read back the same double; 0.1
                // becomes "0.10000000000000001".
                return QString::number(d, 'g', 17);
            } else if constexpr (std::is_same_v<T, QString>) {
                return d;
            } else {
                return QString::fromUtf8(d);
            }
        },
        v_);
}

// Values other than integers go through their text. " 42 " gives 42 and the double 3.0 prints as
// "3" and gives 3, while 3.5 or an empty text throws BicimHatasi. Null gives nullopt.
std::optional<std::int64_t> Deger::tamsayi() const {
    if (bosMu()) return std::nullopt;
    if (const auto* t = std::get_if<std::int64_t>(&v_)) return *t;
    const QString m = metin().value_or(QString());
    bool tamam = false;
    const qlonglong n = m.trimmed().toLongLong(&tamam);
    if (!tamam) throw BicimHatasi::sayi(m.trimmed());
    return n;
}

// --- Satir -----------------------------------------------------------------

const Deger& Satir::operator[](int konum) const {
    if (konum < 0 || konum >= sutunSayisi()) {
        throw ArgumanHatasi(QStringLiteral("konum"), konum, QStringLiteral("Böyle bir sütun yok."));
    }
    return degerler_[static_cast<size_t>(konum)];
}

const Deger& Satir::operator[](QStringView ad) const {
    // If two columns share a name, the first one is returned; the comparison is case-sensitive.
    const auto i = adlar_->indexOf(ad);
    if (i < 0) {
        throw ArgumanHatasi(QStringLiteral("ad"), ad.toString(),
                            QStringLiteral("Böyle bir sütun yok."));
    }
    return degerler_[static_cast<size_t>(i)];
}

// --- Ifade -----------------------------------------------------------------

ic::BaglantiDurumu::BaglantiDurumu() : onbellek(std::make_unique<IfadeOnbellegi>()) {}

ic::BaglantiDurumu::~BaglantiDurumu() {
    onbellek->bosalt();
}

// Call it with the lock held, because closing clears db under that lock.
sqlite3* ic::BaglantiDurumu::kullan() const {
    if (!db) throw VeritabaniKapaliHatasi();
    return db;
}

// Runs before the lock is requested, so late callers fail at once instead of queueing. Once
// closing has begun, a kati connection refuses everyone; on others kilit.sende() decides, which
// lets nested calls of work already under way finish.
void ic::BaglantiDurumu::girisDenetle() const {
    if (kapaniyor.load(std::memory_order_acquire) &&
        (kati.load(std::memory_order_acquire) || !kilit.sende())) {
        throw VeritabaniKapaliHatasi();
    }
}

Ifade::Ifade(std::shared_ptr<ic::BaglantiDurumu> durum, sqlite3_stmt* st, QString sql)
    : durum_(std::move(durum)), st_(st), sql_(std::move(sql)) {}

Ifade::Ifade(Ifade&& o) noexcept
    : durum_(std::move(o.durum_)),
      st_(std::exchange(o.st_, nullptr)),
      sql_(std::move(o.sql_)),
      adlar_(std::move(o.adlar_)) {}

Ifade& Ifade::operator=(Ifade&& o) noexcept {
    if (this != &o) {
        // The statement held so far is released first, while durum_ still points to the connection
        // it belongs to.
        birak();
        durum_ = std::move(o.durum_);
        st_ = std::exchange(o.st_, nullptr);
        sql_ = std::move(o.sql_);
        adlar_ = std::move(o.adlar_);
    }
    return *this;
}

Ifade::~Ifade() {
    birak();
}

// Does not call girisDenetle, since statements must also be released during and after closing. The
// moved-from object has a null st_ and returns at once.
void Ifade::birak() noexcept {
    if (!st_) return;
    if (!durum_) {
        sqlite3_finalize(std::exchange(st_, nullptr));
        return;
    }
    const std::lock_guard kilit(durum_->kilit);
    sqlite3_stmt* st = std::exchange(st_, nullptr);
    // Kapalı bağlantıda sonlandırma yine güvenlidir (sqlite3_close_v2 bunu bekler).
    if (!durum_->db) {
        sqlite3_finalize(st);
        return;
    }
    // Yarıda bırakılan okuma da sıfırlanır: okuma kilidi ve bağlanan değerler kalmaz.
    sqlite3_reset(st);
    // sqlite3_reset leaves the bindings in place; without this line the next user of the same SQL
    // could run with old values.
    sqlite3_clear_bindings(st);
    try {
        durum_->onbellek->koy(sql_, st);
    } catch (const std::bad_alloc&) {
        // Önbelleğe yer yok: ifade yalnız sonlandırılır, bir sonraki kullanan yeniden hazırlar.
        sqlite3_finalize(st);
    }
}

sqlite3_stmt* Ifade::kullan() const {
    // The connection is checked first, so a closed database is reported as such and not as an
    // unusable statement.
    durum_->kullan();
    if (!st_) throw DurumHatasi(QStringLiteral("İfade kullanılamaz."));
    return st_;
}

// Positions start at 1 here, while sutun counts from 0.
Ifade& Ifade::bagla(int konum, const Deger& deger) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    sqlite3_stmt* st = kullan();
    int kod = SQLITE_OK;
    std::visit(
        [&](const auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                kod = sqlite3_bind_null(st, konum);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                kod = sqlite3_bind_int64(st, konum, d);
            } else if constexpr (std::is_same_v<T, double>) {
                kod = sqlite3_bind_double(st, konum, d);
            } else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray b = d.toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes; b is destroyed at the end of this
                // branch, well before the step.
                kod = sqlite3_bind_text64(st, konum, b.constData(),
                                          static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT,
                                          SQLITE_UTF8);
            } else {
                // Boş QByteArray'in adresi boş olabilir; sıfır uzunluklu blob için geçerli adres.
                static const char bos = 0;
                // A null address would bind NULL, and an empty blob would no longer be
                // distinguishable from a missing value.
                kod = sqlite3_bind_blob64(st, konum, d.isEmpty() ? &bos : d.constData(),
                                          static_cast<sqlite3_uint64>(d.size()), SQLITE_TRANSIENT);
            }
        },
        deger.icerik());
    if (kod != SQLITE_OK) hataAt(durum_->db, kod);
    return *this;
}

Ifade& Ifade::baglaHepsi(const Degerler& degerler) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    const int beklenen = sqlite3_bind_parameter_count(kullan());
    // The count must match exactly: a parameter left unbound would silently act as NULL.
    if (static_cast<int>(degerler.size()) != beklenen) {
        throw ArgumanHatasi(QStringLiteral("parametreler"), static_cast<int>(degerler.size()),
                            QStringLiteral("Parametre sayısı %1 olmalı.").arg(beklenen));
    }
    for (int i = 0; i < beklenen; ++i) bagla(i + 1, degerler[static_cast<size_t>(i)]);
    return *this;
}

// True means a row is ready; its columns can be read until the next step or reset. False means the
// statement has finished.
bool Ifade::adim() {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    sqlite3_stmt* st = kullan();
    sqliteOncesiTemizle();
    const int kod = sqlite3_step(st);
    if (kod == SQLITE_ROW) return true;
    if (kod == SQLITE_DONE) return false;
    kesildiyseKapali(*durum_, kod);
    hataAt(durum_->db, kod);
}

int Ifade::sutunSayisi() const {
    const std::lock_guard kilit(durum_->kilit);
    return sqlite3_column_count(kullan());
}

Deger Ifade::sutun(int konum) const {
    const std::lock_guard kilit(durum_->kilit);
    sqlite3_stmt* st = kullan();
    switch (sqlite3_column_type(st, konum)) {
        case SQLITE_INTEGER:
            return Deger(static_cast<std::int64_t>(sqlite3_column_int64(st, konum)));
        case SQLITE_FLOAT:
            return Deger(sqlite3_column_double(st, konum));
        case SQLITE_TEXT: {
            // The text is fetched before its length, so that the length belongs to the UTF-8 form.
            // The value is then copied and outlives the next step.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, konum));
            const int n = sqlite3_column_bytes(st, konum);
            return Deger(QString::fromUtf8(p, n));
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, konum));
            const int n = sqlite3_column_bytes(st, konum);
            return Deger(QByteArray(p, n));
        }
        default:
            return Deger();
    }
}

Satir Ifade::satir() const {
    const std::lock_guard kilit(durum_->kilit);
    const int n = sutunSayisi();
    // Names are read once per Ifade, and its rows share them through one pointer instead of each
    // holding a copy.
    if (!adlar_) {
        QStringList adlar;
        for (int i = 0; i < n; ++i) adlar << QString::fromUtf8(sqlite3_column_name(st_, i));
        adlar_ = std::make_shared<const QStringList>(std::move(adlar));
    }
    std::vector<Deger> degerler;
    degerler.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) degerler.push_back(sutun(i));
    return Satir(adlar_, std::move(degerler));
}

// The statement stays with this object for another run, but its parameters are NULL again until
// they are rebound.
void Ifade::sifirla() {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    sqlite3_stmt* st = kullan();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

// --- HamOkuyucu ------------------------------------------------------------

HamOkuyucu::HamOkuyucu(Ifade& ifade)
    : ifade_(ifade),
      kilit_((ifade.durum_->girisDenetle(), std::unique_lock<BaglantiKilidi>(ifade.durum_->kilit))),
      st_(ifade.kullan()) {}

bool HamOkuyucu::adim() {
    // Kilit elde: bağlantı okuyucu yaşadıkça kapanamaz, tutamak geçerlidir.
    sqliteOncesiTemizle();
    const int kod = sqlite3_step(st_);
    if (kod == SQLITE_ROW) return true;
    if (kod == SQLITE_DONE) return false;
    kesildiyseKapali(*ifade_.durum_, kod);
    hataAt(ifade_.durum_->db, kod);
}

// The returned text is a view into SQLite's memory and ends with the next step; copy it if it is
// needed longer.
HamOkuyucu::HamDeger HamOkuyucu::oku(int konum) const {
    // Sütun başına bir SQLite çağrısı: column_value korumasız bir değer verir, value_* onu
    // SQLite'ın bağlantı kilidine girmeden okur. Bağlantının kilidi elde olduğundan başka iş
    // parçacığı araya giremez. UTF-8 metin NUL eklenmek için kopyalanmaz (value_blob).
    sqlite3_value* v = sqlite3_column_value(st_, konum);
    HamDeger d;
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            d.tur = Tur::tamsayi;
            d.tamsayi = static_cast<std::int64_t>(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            // For floating-point values and blobs only the type is reported; deger(konum) delivers
            // the content.
            d.tur = Tur::ondalik;
            break;
        case SQLITE_TEXT: {
            d.tur = Tur::metin;
            const void* p = sqlite3_value_encoding(v) == SQLITE_UTF8 ? sqlite3_value_blob(v)
                                                                     : sqlite3_value_text(v);
            // Asked after the call above, because a conversion from UTF-16 changes the byte count.
            const int n = sqlite3_value_bytes(v);
            if (p && n > 0) d.metin = QByteArrayView(static_cast<const char*>(p), n);
            break;
        }
        case SQLITE_BLOB:
            d.tur = Tur::ikili;
            break;
        default:
            break;
    }
    return d;
}

// sutun takes the connection lock again, which works because this reader's thread already owns it.
Deger HamOkuyucu::deger(int konum) const {
    return ifade_.sutun(konum);
}

Satir HamOkuyucu::satir() const {
    return ifade_.satir();
}

// --- Baglanti --------------------------------------------------------------

Baglanti::Baglanti(const QString& yol, bool olustur, bool yalnizOku)
    : durum_(std::make_shared<ic::BaglantiDurumu>()) {
    durum_->yol = yol;
    sqlite3* db = nullptr;
    // Salt okunur bağlantıda yalnız ana dosya salt okunurdur (URI'nin "mode=ro"su): ona bağlanan
    // bellekteki veritabanı yazılabilir kalır (okuyucunun boş profili kurulabilsin).
    const int bayrak = yalnizOku ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI
                                 : SQLITE_OPEN_READWRITE | (olustur ? SQLITE_OPEN_CREATE : 0);
    const QByteArray ad = yalnizOku ? saltOkunurUri(yol) : yol.toUtf8();
    const int kod = sqlite3_open_v2(ad.constData(), &db, bayrak, nullptr);
    if (kod != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the handle is closed.
        const QString mesaj = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(kod));
        const int genis = db ? sqlite3_extended_errcode(db) : kod;
        sqlite3_close_v2(db);
        throw SqliteHatasi(genis, mesaj);
    }
    sqlite3_extended_result_codes(db, 1);
    // Başka bir bağlantının yazma kilidi: hemen SQLITE_BUSY yerine bir süre beklenir.
    sqlite3_busy_timeout(db, kMesgulBeklemesiMs);
    durum_->mesgulMs = kMesgulBeklemesiMs;
    // Kesme sorusu ve okuyucunun kapanışı için; soru yokken payı ölçülemeyecek kadar az.
    sqlite3_progress_handler(db, kKesmeAraligi, &ilerlemeIsleyicisi, durum_.get());
    // Set last: a constructor that throws above leaves no handle behind in the shared state.
    durum_->db = db;
}

Baglanti::~Baglanti() {
    kapat();
}

void Baglanti::setMesgulBeklemesi(int ms) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    sqlite3_busy_timeout(durum_->kullan(), ms);
    durum_->mesgulMs = ms;
}

// True for the first caller only. It neither waits for the lock nor stops a running step.
bool Baglanti::kapanisiBaslat() {
    return !durum_->kapaniyor.exchange(true, std::memory_order_acq_rel);
}

void Baglanti::kapanisiBaslatVeKes() {
    // kati is set before kapaniyor, so a thread that sees the closing flag in girisDenetle also
    // sees this one.
    durum_->kati.store(true, std::memory_order_release);
    durum_->kapaniyor.store(true, std::memory_order_release);
    kes();
}

void Baglanti::kes() {
    // Uses its own lock, because the running step holds kilit and waiting for that would defeat
    // the interrupt. Closing clears db under this lock too, so the handle cannot vanish during the
    // call.
    const std::lock_guard k(durum_->kesmeKilidi);
    if (durum_->db) sqlite3_interrupt(durum_->db);
}

void Baglanti::setOkuyucu() {
    const std::lock_guard kilit(durum_->kilit);
    durum_->kati = true;
}

const std::function<bool()>* Baglanti::kesmeSorusunuKur(const std::function<bool()>* soru) {
    const std::lock_guard kilit(durum_->kilit);
    // Only the pointer is kept, so the function must live as long as it is installed. The previous
    // one is returned so that the caller can restore it; null removes the question.
    return std::exchange(durum_->kesmeSorusu, soru);
}

void Baglanti::kapat() {
    // Raised before waiting for the lock, so new callers are refused meanwhile. A repeated call
    // returns at the next line without locking.
    durum_->kapaniyor.store(true, std::memory_order_release);
    if (durum_->kapandi.load(std::memory_order_acquire)) return;
    const std::lock_guard kilit(durum_->kilit);
    if (!durum_->db) return;
    durum_->onbellek->bosalt();
    const std::lock_guard k(durum_->kesmeKilidi);
    // Elde tutulan ifadeler varsa bağlantı onlar sonlandırılınca kapanır.
    sqlite3_close_v2(durum_->db);
    durum_->db = nullptr;
    durum_->kapandi.store(true, std::memory_order_release);
}

// Gives up the connection without closing it: the caller now owns the handle and must close it.
// Null means it was already closed or handed over.
sqlite3* Baglanti::birak() {
    durum_->kapaniyor.store(true, std::memory_order_release);
    if (durum_->kapandi.load(std::memory_order_acquire)) return nullptr;
    const std::lock_guard kilit(durum_->kilit);
    if (!durum_->db) return nullptr;
    durum_->onbellek->bosalt();
    const std::lock_guard k(durum_->kesmeKilidi);
    sqlite3* db = durum_->db;
    durum_->db = nullptr;
    durum_->kapandi.store(true, std::memory_order_release);
    return db;
}

void Baglanti::calistir(const QString& sql) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    sqlite3* db = durum_->kullan();
    char* mesaj = nullptr;
    const QByteArray metin = sql.toUtf8();
    sqliteOncesiTemizle();
    // sqlite3_exec runs all statements in the text one after another and bypasses the cache; a
    // failure stops it, but earlier statements keep their effect unless a transaction is rolled
    // back.
    const int kod = sqlite3_exec(db, metin.constData(), nullptr, nullptr, &mesaj);
    if (kod != SQLITE_OK) {
        if ((kod & 0xff) == SQLITE_INTERRUPT && durum_->kapaniyor.load()) {
            sqlite3_free(mesaj);
            throw VeritabaniKapaliHatasi();
        }
        const QString m = QString::fromUtf8(mesaj ? mesaj : sqlite3_errstr(kod));
        sqlite3_free(mesaj);
        throw SqliteHatasi(sqlite3_extended_errcode(db), m);
    }
}

std::int64_t Baglanti::calistir(const QString& sql, const Degerler& parametreler) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    Ifade ifade = hazirla(sql);
    ifade.baglaHepsi(parametreler);
    while (ifade.adim()) {
    }
    // Reports the rows changed by the latest INSERT, UPDATE or DELETE, so a statement of another
    // kind returns the earlier count. Holding the lock since the start keeps other threads'
    // changes out of it.
    return sqlite3_changes64(durum_->db);
}

std::vector<Satir> Baglanti::sorgu(const QString& sql, const Degerler& parametreler) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    Ifade ifade = hazirla(sql);
    ifade.baglaHepsi(parametreler);
    std::vector<Satir> satirlar;
    while (ifade.adim()) satirlar.push_back(ifade.satir());
    return satirlar;
}

std::optional<Satir> Baglanti::ilkSatir(const QString& sql, const Degerler& parametreler) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    Ifade ifade = hazirla(sql);
    ifade.baglaHepsi(parametreler);
    if (!ifade.adim()) return std::nullopt;
    // The row is copied before ifade is destroyed; its release resets the statement, so unread
    // rows do not hold a read lock.
    return ifade.satir();
}

Ifade Baglanti::hazirla(const QString& sql) {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    sqlite3* db = durum_->kullan();
    // A cached handle was reset and unbound on release, so it behaves like a new one.
    if (sqlite3_stmt* hazir = durum_->onbellek->al(sql)) return Ifade(durum_, hazir, sql);
    const QByteArray metin = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* kalan = nullptr;
    const int kod =
        sqlite3_prepare_v2(db, metin.constData(), static_cast<int>(metin.size()), &st, &kalan);
    if (kod != SQLITE_OK) hataAt(db, kod);
    // SQLite reports success without a statement when the text is empty or holds only comments.
    if (!st) throw ArgumanHatasi(QStringLiteral("sql"), sql, QStringLiteral("Boş SQL ifadesi."));
    Ifade ifade(durum_, st, sql);
    // Tek ifade beklenir: arkasında ikinci bir ifade, derlenemeyen bile olsa, sessizce yok
    // sayılmasın (boşluk ve yorum olabilir).
    if (kalan && *kalan) {
        sqlite3_stmt* ikinci = nullptr;
        // The rest is compiled but not run. "SELECT 1; -- x" yields no second statement and
        // passes, while "SELECT 1; SELECT 2" is rejected.
        const int ikinciKod = sqlite3_prepare_v2(db, kalan, -1, &ikinci, nullptr);
        if (ikinci) sqlite3_finalize(ikinci);
        if (ikinci || ikinciKod != SQLITE_OK) {
            // Önbelleğe girmesin: aynı metin bir dahaki sefere de reddedilmeli.
            sqlite3_finalize(std::exchange(ifade.st_, nullptr));
            throw ArgumanHatasi(QStringLiteral("sql"), sql,
                                QStringLiteral("Tek bir SQL ifadesi bekleniyor."));
        }
    }
    return ifade;
}

bool Baglanti::islemde() const {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    // SQLite turns autocommit off between BEGIN and the end of the transaction, so 0 means one is
    // open.
    return sqlite3_get_autocommit(durum_->kullan()) == 0;
}

void Baglanti::tekCalistir(const QString& sql) {
    Ifade ifade = hazirla(sql);
    while (ifade.adim()) {
    }
}

void Baglanti::islemBasla() {
    if (islemde()) throw DurumHatasi(QStringLiteral("İç içe veritabanı işlemi açılamaz."));
    // IMMEDIATE asks for the write lock now, so a busy database shows up here and not halfway
    // through the transaction.
    static const QString kBasla = QStringLiteral("BEGIN IMMEDIATE");
    tekCalistir(kBasla);
}

void Baglanti::islemBitir() {
    static const QString kBitir = QStringLiteral("COMMIT");
    // If COMMIT fails because the database is busy, the transaction stays open and can be ended
    // with geriAl.
    tekCalistir(kBitir);
}

// Skips girisDenetle so that a rollback still works after closing has begun; with the handle gone
// it does nothing. The result of ROLLBACK is ignored, as this function must not throw.
void Baglanti::geriAl() noexcept {
    const std::lock_guard kilit(durum_->kilit);
    if (!durum_->db) return;
    // İşlem hiç başlamadıysa ya da SQLite kendisi geri aldıysa yapacak bir şey yoktur.
    if (sqlite3_get_autocommit(durum_->db) != 0) return;
    sqlite3_exec(durum_->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int64_t Baglanti::sonEklenenSatir() const {
    durum_->girisDenetle();
    const std::lock_guard kilit(durum_->kilit);
    return sqlite3_last_insert_rowid(durum_->kullan());
}

QByteArray saltOkunurUri(const QString& yol) {
    return QUrl::fromLocalFile(QFileInfo(yol).absoluteFilePath()).toEncoded() + "?mode=ro";
}

// "50%_a" becomes "50\%\_a". SQLite's LIKE has no default escape character, so the query must name
// the backslash with ESCAPE.
QString likeKacis(QStringView metin) {
    QString s;
    s.reserve(metin.size() + 8);
    for (QChar c : metin) {
        if (c == u'\\' || c == u'%' || c == u'_') s += u'\\';
        s += c;
    }
    return s;
}

}  // namespace lorbek
