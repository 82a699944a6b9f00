/*
 * Resolves the application library and its C entry function, then runs that entry once after a
 * view has been bound. olustur does its checks before construction, so a Motor exists only with a
 * resolved entry. gorunumBagla queues calistir, the entry receives a context struct, and
 * kokKurKopru brings the root window back by numeric handle, straight to the view or into
 * bekleyenKok_ until one is bound. The flag, counter and handle map are process-wide and unlocked,
 * so calls belong on one thread.
 */
#include "motor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <map>

#include "altyapi/koruma.h"
#include "eklenti_kaydedici.h"
#include "motor_gorunumu.h"

namespace lorbek {

namespace {

// Uygulamanın elindeki motor tutamağı bir sayıdır: motor gittikten sonra gelen bir kokKur
// çağrısı sessizce düşer.
std::map<std::uintptr_t, QPointer<Motor>>& canliMotorlar() {
    static std::map<std::uintptr_t, QPointer<Motor>> m;
    return m;
}
// Starts at 1 and only grows, so a stale handle never matches a later engine.
std::uintptr_t sonrakiKimlik = 1;
bool motorVar = false;

void hataYaz(const QString& metin) {
    std::fputs(("lorbek: " + metin + "\n").toLocal8Bit().constData(), stderr);
}

// The result is absolute, so the library search path does not decide what loads: with the program
// in /opt/x, lib/../a.so becomes /opt/x/a.so.
QString kitaplikYolu(const QString& yol) {
    const QString duz = QDir::fromNativeSeparators(yol);
    if (QDir::isAbsolutePath(duz)) return QDir::cleanPath(duz);
    // Çalışma klasörü değil, programın kendi klasörü.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(duz));
}

}  // namespace

std::unique_ptr<Motor> Motor::olustur(const EngineProject& proje, QString* hata) {
    auto basarisiz = [&](const QString& neden) {
        hataYaz(neden);
        if (hata) *hata = neden;
        return std::unique_ptr<Motor>();
    };
    if (motorVar) return basarisiz(QStringLiteral("Bir motor zaten çalışıyor."));
    if (proje.uygulamaKitapligi.isEmpty()) {
        return basarisiz(QStringLiteral("Uygulama kitaplığı belirtilmemiş."));
    }
    const QString yol = kitaplikYolu(proje.uygulamaKitapligi);
    if (!QFileInfo(yol).isFile()) {
        return basarisiz(QStringLiteral("Uygulama kitaplığı bulunamadı: ") + yol);
    }
    auto kitaplik = std::make_unique<QLibrary>(yol);
    if (!kitaplik->load()) {
        return basarisiz(QStringLiteral("Uygulama kitaplığı yüklenemedi: ") +
                         kitaplik->errorString());
    }
    const QByteArray ad =
        proje.girisNoktasi.isEmpty() ? QByteArray(LORBEK_GIRIS_ADI) : proje.girisNoktasi;
    auto giris = reinterpret_cast<LorbekGirisIslevi>(kitaplik->resolve(ad.constData()));
    if (!giris) {
        return basarisiz(QStringLiteral("Uygulama kitaplığında giriş yok: ") +
                         QString::fromUtf8(ad));
    }
    return std::unique_ptr<Motor>(new Motor(proje, std::move(kitaplik), giris));
}

Motor::Motor(const EngineProject& proje, std::unique_ptr<QLibrary> kitaplik,
             LorbekGirisIslevi giris)
    : proje_(proje), kitaplik_(std::move(kitaplik)), giris_(giris), kimlik_(sonrakiKimlik++) {
    motorVar = true;
    canliMotorlar()[kimlik_] = this;
}

Motor::~Motor() {
    canliMotorlar().erase(kimlik_);
    delete bekleyenKok_;
    // Eklentiler motorla yaşar.
    EklentiKaydedici::ortak().temizle();
    // Uygulama kitaplığı kapatılmaz: nesneleri QApplication yaşarken zaten gitmiş olur.
    motorVar = false;
}

EklentiKaydedici& Motor::kaydedici() {
    return EklentiKaydedici::ortak();
}

void Motor::gorunumBagla(MotorGorunumu* gorunum) {
    // Read before the assignment: swapping one live view for another must not queue the entry
    // again.
    const bool ilk = !gorunum_;
    gorunum_ = gorunum;
    // A root that arrived before the view is handed over here; clearing the pointer afterwards
    // keeps the destructor from deleting it.
    if (gorunum_ && bekleyenKok_) gorunum_->kokKur(bekleyenKok_.data());
    bekleyenKok_ = nullptr;
    if (ilk && gorunum_) {
        QMetaObject::invokeMethod(this, &Motor::calistir, Qt::QueuedConnection);
    }
}

void Motor::ustPencereDinleyicisiEkle(UstPencereDinleyicisi dinleyici) {
    dinleyiciler_.push_back(std::move(dinleyici));
}

std::optional<bool> Motor::ustPencereOlayi(QWidget* pencere, QEvent* olay) {
    // Bir dinleyici başka bir dinleyici ekleyebilir: kopya üzerinde dolaşılır.
    const auto dinleyiciler = dinleyiciler_;
    for (const auto& d : dinleyiciler) {
        // Hata veren dinleyici olayı işlememiş sayılır.
        const auto sonuc = koruDegerle("üst pencere dinleyicisi", std::optional<bool>(),
                                       [&] { return d(pencere, olay); });
        // An answer of false also ends the loop: the test is for a value being present, not for
        // true.
        if (sonuc) return sonuc;
    }
    return std::nullopt;
}

void Motor::baslatmaHatasiBildirimi(std::function<void(const QString&)> bildirim) {
    hataBildirimi_ = std::move(bildirim);
}

void Motor::calistir() {
    koru("uygulama girişi", [this] { girisiCalistir(); });
}

void Motor::girisiCalistir() {
    // gorunum_ empties itself when its view is destroyed, so a later binding can queue calistir
    // again; this guard keeps the entry to one run.
    if (basladi_) return;
    basladi_ = true;
    // Borrowed pointers into proje_, ended by a null that the count leaves out: two arguments give
    // three elements and argumanSayisi 2. The array lives only until this function returns.
    std::vector<const char*> argumanlar;
    argumanlar.reserve(proje_.girisArgumanlari.size() + 1);
    for (const auto& a : proje_.girisArgumanlari) argumanlar.push_back(a.constData());
    argumanlar.push_back(nullptr);

    LorbekGirisBaglami baglam{};
    baglam.surum = LORBEK_GIRIS_SURUMU;
    baglam.argumanSayisi = static_cast<int>(proje_.girisArgumanlari.size());
    baglam.argumanlar = argumanlar.data();
    baglam.kaydedici = &kaydedici();
    baglam.motor = reinterpret_cast<void*>(kimlik_);
    baglam.kokKur = &Motor::kokKurKopru;

    // The entry may destroy this engine while it runs, so members are touched afterwards only if
    // self is still set.
    QPointer<Motor> self(this);
    int sonuc = 0;
    QString neden;
    try {
        sonuc = giris_(&baglam);
    } catch (const std::exception& e) {
        sonuc = -1;
        neden = QString::fromLocal8Bit(e.what());
    } catch (...) {
        sonuc = -1;
    }
    if (!self) return;
    if (sonuc != 0) {
        basarisiz(neden.isEmpty() ? QStringLiteral("Uygulama başlatılamadı (kod %1).").arg(sonuc)
                                  : QStringLiteral("Uygulama başlatılamadı: ") + neden);
    }
}

void Motor::basarisiz(const QString& neden) {
    hataYaz(neden);
    // Moved out before the call, so one registration fires at most once and the callback may
    // replace hataBildirimi_ while running.
    if (auto bildirim = std::exchange(hataBildirimi_, nullptr)) {
        koru("başlatma hatası bildirimi", [&] { bildirim(neden); });
    }
}

void Motor::kokKurKopru(void* motor, QWidget* kok) {
    const auto it = canliMotorlar().find(reinterpret_cast<std::uintptr_t>(motor));
    if (it == canliMotorlar().end() || !it->second) {
        // Motor gitmiş: kök pencerenin sahibi kalmadı.
        delete kok;
        return;
    }
    Motor* m = it->second;
    if (m->gorunum_) {
        m->gorunum_->kokKur(kok);
    } else {
        // Until a view is bound only the newest root is kept; if the older one is already
        // destroyed, QPointer reads null and the delete does nothing.
        delete m->bekleyenKok_;
        m->bekleyenKok_ = kok;
    }
}

}  // namespace lorbek
