/*
 * Keeps the registry of named gallery scenes and gives a running scene its window, theme, waiting
 * and picture taking. Scenes enter the registry through sahneKaydet, and sahneler() hands the map
 * to whoever runs them. A Sahne stands for one mix of theme, text scale and window size; it builds
 * its Gezgin on first use, and cek settles events, waits for background reading, runs the checks
 * and writes the PNG. Findings and counters go to the shared Ortam and add up across scenes, while
 * the list of names already taken belongs to a single Sahne.
 */
#include "galeri/galeri.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <algorithm>

#include "arayuz/gezgin.h"
#include "ekranlar/defter/defter_tabani.h"
#include "ekranlar/tercihler.h"
#include "galeri/galeri_ortami.h"

namespace lorbek::galeri {

namespace {

// The map is a static inside the function, so it is built on first use. A registration made during
// static initialisation therefore finds it ready, whatever order the files are initialised in.
std::map<QString, SahneIsi>& kayitlar() {
    static std::map<QString, SahneIsi> k;
    return k;
}

// Handling one event can post more, hence several rounds. Deferred deletions are sent explicitly
// because processEvents alone does not deliver them for deleteLater calls made at the current loop
// level.
void olaylariIsle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

const std::vector<TemaSecimi>& temalar() {
    static const std::vector<TemaSecimi> t = {
        {QStringLiteral("acik"), QStringLiteral(R"({"theme":"light"})")},
        {QStringLiteral("koyu"), QStringLiteral(R"({"theme":"dark"})")},
        {QStringLiteral("yuksek-koyu"), QStringLiteral(R"({"contrast":"high_dark"})")},
        {QStringLiteral("yuksek-acik"),
         QStringLiteral(R"({"contrast":"high_light","strong_focus":true})")},
    };
    return t;
}

const std::vector<int>& olcekler() {
    static const std::vector<int> o = {100, 150, 200};
    return o;
}

const std::vector<QSize>& pencereler() {
    static const std::vector<QSize> p = {{1366, 768}, {1024, 600}};
    return p;
}

// Underscores become hyphens, so cari_secici is stored as "cari-secici". A second scene with the
// same name replaces the first. The constant result lets the call initialise a variable.
bool sahneKaydet(const char* ad, SahneIsi is) {
    kayitlar()[QString::fromLatin1(ad).replace(u'_', u'-')] = is;
    return true;
}

const std::map<QString, SahneIsi>& sahneler() {
    return kayitlar();
}

Sahne::Sahne(Ayar ayar, Ortam& ortam) : ayar_(std::move(ayar)), ortam_(ortam) {}

// The gezgin is destroyed first and events run afterwards, so deletions it left behind finish
// while the scene's other members still exist.
Sahne::~Sahne() {
    gezgin_.reset();
    olaylariIsle();
}

Tema Sahne::tema() const {
    auto tercih = Tercihler::metin(ayar_.tema.json);
    // Set after the preferences are read, so the scene's scale wins over whatever the theme text
    // gives.
    tercih.yaziOlcegi = ayar_.olcek;
    return lorbekTema(tercih, Parlaklik::acik);
}

Gezgin* Sahne::gezgin() {
    if (!gezgin_) {
        gezgin_ = std::make_unique<Gezgin>();
        // Tema kök gösterilmeden önce bir kez uygulanır.
        temaUygula(gezgin_.get(), tema());
        gezgin_->resize(ayar_.pencere);
    }
    return gezgin_.get();
}

void Sahne::goster(QWidget* ekran) {
    Gezgin* g = gezgin();
    g->it(ekran);
    g->show();
    g->activateWindow();
    // activateWindow only asks the window system; this makes Qt itself treat the window as active,
    // which the focus in the pictures relies on.
    QApplication::setActiveWindow(g);
    olaylariIsle();
}

void Sahne::olaylar() {
    olaylariIsle();
}

bool Sahne::bekle(const std::function<bool()>& kosul, const QString& ne) {
    // Yalnız takılan sahneyi yakalar; yüklü iki çekirdekte hizmet gidiş dönüşleri 10 sn'yi aşıyordu.
    QDeadlineTimer sure(30000);
    // The condition is tested before the time limit, so one that already holds returns without
    // waiting. On timeout the error is recorded and false returned; the scene is not stopped.
    while (!kosul()) {
        if (sure.hasExpired()) {
            hata(QStringLiteral("beklenen hâl gelmedi: ") + ne);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    olaylariIsle();
    return true;
}

// For scene "cari-secici" and state "adaylar" this gives
// "cari-secici-adaylar-acik-100-1366x768.png"; the suffix goes just before the extension.
QString Sahne::dosyaAdi(const QString& durum, const QString& ek) const {
    return QStringLiteral("%1-%2-%3-%4-%5x%6%7.png")
        .arg(ayar_.sahne, durum, ayar_.tema.ad)
        .arg(ayar_.olcek)
        .arg(ayar_.pencere.width())
        .arg(ayar_.pencere.height())
        .arg(ek);
}

void Sahne::cek(const QString& durum, QWidget* tam) {
    cek(durum, gezgin(), tam);
}

void Sahne::cek(const QString& durum, QWidget* kok, QWidget* tam) {
    olaylariIsle();
    // Okuması arkada yürüyen ekranların sayfası okuma bitince kurulur: çekim onu bekler (yüklü
    // makinede okuma birkaç olay turundan uzun sürer).
    bekle(
        [kok] {
            // Looks only at screens below kok. With none there, none_of on an empty list is true
            // and the wait ends at once.
            const auto ekranlar = kok->findChildren<DefterTabani*>();
            return std::none_of(ekranlar.begin(), ekranlar.end(),
                                [](const DefterTabani* e) { return e->okuyor(); });
        },
        QStringLiteral("ekranların arka okuması"));
    const QString ad = dosyaAdi(durum);
    if (cekilenler_.contains(ad)) hata(QStringLiteral("aynı hâl iki kez çekildi: ") + durum);
    cekilenler_.append(ad);
    ++ortam_.cekimSayisi;
    // The same image is used for the contrast and focus checks and for the file, so findings match
    // the saved picture.
    const QImage resim = kok->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Drops the four characters of ".png", leaving the name under which findings are filed.
    const QString yer = ad.chopped(4);
    if (ortam_.denetle) {
        for (Bulgu& b : yerlesimiDenetle(kok)) ortam_.ekle(yer, std::move(b));
        for (Bulgu& b : karsitligiDenetle(kok, resim)) ortam_.ekle(yer, std::move(b));
        for (Bulgu& b : odagiDenetle(kok, resim)) ortam_.ekle(yer, std::move(b));
    }
    // The checks have already run by now, so a run without PNG output still reports findings.
    if (!ortam_.pngYaz) return;
    // Sıkıştırma hızlı tutulur: yüzlerce görüntü yazılır.
    constexpr int kKalite = 70;
    if (!resim.save(QDir(ortam_.cikti).filePath(ad), "PNG", kKalite))
        hata(QStringLiteral("yazılamadı: ") + ad);
    ++ortam_.pngSayisi;
    if (tam) {
        // A separate grab of the inner widget at its full size, which also shows what the window
        // cuts off.
        const QString tamAd = dosyaAdi(durum, QStringLiteral("-tam"));
        if (!tam->grab().toImage().save(QDir(ortam_.cikti).filePath(tamAd), "PNG", kKalite))
            hata(QStringLiteral("yazılamadı: ") + tamAd);
        ++ortam_.pngSayisi;
    }
}

// The place has no state name, because an error concerns the scene in this theme, scale and size
// as a whole.
void Sahne::hata(const QString& metin) {
    ortam_.ekle(QStringLiteral("%1-%2-%3-%4x%5")
                    .arg(ayar_.sahne, ayar_.tema.ad)
                    .arg(ayar_.olcek)
                    .arg(ayar_.pencere.width())
                    .arg(ayar_.pencere.height()),
                {QStringLiteral("sahne"), metin});
}

}  // namespace lorbek::galeri
