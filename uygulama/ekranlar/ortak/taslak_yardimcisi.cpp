/*
 * Carries a draft from the assistant channel into a form screen and keeps one confirmation strip
 * in step with it. Showing or moving the screen leads to kanaliBul, which listens to the channel;
 * dene takes a draft and uygula stores it, raises taslakNo_, fills the form and notifies the
 * listeners. A listener then calls seridiGuncelle, which compares seritNo_ with taslakNo_ to
 * choose between refreshing the strip and building a new one. The strip and the channel share the
 * single baglanti_ object, which is withdrawn when the draft ends, the channel changes or the
 * helper is destroyed.
 */
#include "ekranlar/ortak/taslak_yardimcisi.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/odak.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/onay_seridi.h"
#include "hatalar.h"
#include "hesap/dec.h"
#include "metin/tutar_metni.h"
#include "ses/asistan_kanali.h"

namespace lorbek {

// Seçilecek alanı (iletisiyle) yerleşim oturana dek görünür tutar: yeni şerit, düğmeleri çubuğa
// geçen kaydet çubuğu ve sarılan satırlar içeriğin boyunu birkaç turda değiştirir. Kullanıcı
// kaydırınca ya da formda başka bir denetime geçince bırakır; şeritle ya da seçim yapılınca gider.
class SecimKaydirmasi : public QObject {
  public:
    // Looks upwards for the nearest scroll area whose content holds the box. Without one, only the
    // single queued attempt to show the box remains and no signal is connected.
    SecimKaydirmasi(QWidget* kutu, QObject* ust) : QObject(ust), kutu_(kutu) {
        QScrollArea* alan = nullptr;
        for (QWidget* o = kutu->parentWidget(); o && !alan; o = o->parentWidget()) {
            auto* a = qobject_cast<QScrollArea*>(o);
            if (a && a->widget() && a->widget()->isAncestorOf(kutu)) alan = a;
        }
        // Waits one turn because the strip has only just been inserted and the layout has not run
        // yet. With this object as context, the call is dropped if the object is deleted first.
        QTimer::singleShot(0, this, korumali("taslak seçimi kaydırması", [this] { goster(); }));
        if (!alan) return;
        QScrollBar* dikey = alan->verticalScrollBar();
        // The range changes when the content or the viewport changes height, so the box is brought
        // back after each layout step that moves it.
        connect(dikey, &QScrollBar::rangeChanged, this,
                korumali("taslak seçimi kaydırması", [this] { goster(); }));
        // QScrollBar::setValue does not emit actionTriggered, so moving the bar by value keeps the
        // hold, while arrows, page steps and dragging end it.
        connect(dikey, &QAbstractSlider::actionTriggered, this,
                korumali("taslak seçimi kaydırması", [this] { birak(); }));
        QPointer<QWidget> icerik = alan->widget();
        connect(qApp, &QApplication::focusChanged, this,
                korumali("taslak seçimi kaydırması", [this, icerik](QWidget*, QWidget* yeni) {
                    // Focus leaving the application gives a null widget, and a control outside the
                    // scrolled content, such as one in a fixed button bar, fails the ancestor
                    // test. Neither ends the hold; nor does focus inside the box itself.
                    if (yeni && icerik && icerik->isAncestorOf(yeni) && kutu_ &&
                        !kutu_->isAncestorOf(yeni))
                        birak();
                }));
    }

    // Bundan sonra kaydırmaz; bir sonraki turda gider (kendi sinyalinin içinden de çağrılabilir).
    void birak() {
        // Clearing the pointer makes goster do nothing from now on, even for signals that arrive
        // before the delayed deletion happens.
        kutu_.clear();
        deleteLater();
    }

  private:
    void goster() {
        if (kutu_) kaydirarakGoster(kutu_.data());
    }

    QPointer<QWidget> kutu_;
};

QString taslakTutarMetni(const std::optional<QString>& kanonik) {
    if (!kanonik) return {};
    try {
        // A Hata from reading or from formatting ends in the raw text, so it does not reach the
        // screen that is filling its field.
        return tutarGoster(Dec(*kanonik));
    } catch (const Hata&) {
        return *kanonik;
    }
}

const QString TaslakYardimcisi::kTaslakBirakildi =
    QStringLiteral("Taslak bırakıldı; hiçbir şey kaydedilmedi.");

TaslakYardimcisi::TaslakYardimcisi(QWidget* ekran, Alici al, Uygula uygula, Ayar ayar)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      al_(std::move(al)),
      uygula_(std::move(uygula)),
      ayar_(std::move(ayar)) {
    // Kanal ekran gösterilince aranır: kurucu bitmeden ekran doldurulmaz.
    ekran->installEventFilter(this);
}

TaslakYardimcisi::~TaslakYardimcisi() {
    // kanal_ is a QPointer, so a channel destroyed before this helper reads as null here.
    if (kanal_) kanal_->onayKapandi(baglanti_);
}

bool TaslakYardimcisi::eventFilter(QObject* nesne, QEvent* olay) {
    // Both events can change which channel lies above the screen. The filter only observes: it
    // returns false, so the screen still receives the event.
    if (nesne == ekran_ && (olay->type() == QEvent::Show || olay->type() == QEvent::ParentChange)) {
        koru("asistan taslağı", [this] { kanaliBul(); });
    }
    return false;
}

void TaslakYardimcisi::kanaliBul() {
    AsistanKanali* yeni = AsistanKanaliKapsami::of(ekran_.data());
    // Repeated show events with the same channel stop here; otherwise each would add another
    // listener and another attempt to take a draft.
    if (yeni == kanal_.data()) return;
    // The listener goes before the approval is closed, so a notification the old channel sends
    // meanwhile cannot start dene.
    disconnect(kanalBaglantisi_);
    if (kanal_) kanal_->onayKapandi(baglanti_);
    kanal_ = yeni;
    if (!yeni) return;
    // Taslağını bağımsız değişken olarak almış sayfanın şeridi yeni kanala kaydolur.
    if (taslak_ && serit_) yeni->setBaglanti(baglanti_);
    if (!al_) return;
    kanalBaglantisi_ = yeni->dinle(this, [this] { dene(); });
    // One attempt right away, for a draft that was already waiting when the listener was attached.
    dene();
}

void TaslakYardimcisi::dene() {
    if (!al_) return;
    // The conditions are tested inside the queued call, because the pause flag, the channel or the
    // screen's place may change before the next turn.
    if (ayar_.sonrakiTurda) {
        QTimer::singleShot(0, this, korumali("asistan taslağı", [this] {
                               if (!durdur_ && kanal_ && takiliMi(ekran_.data())) {
                                   if (auto t = al_(*kanal_)) uygula(std::move(t));
                               }
                           }));
        return;
    }
    if (durdur_ || !kanal_ || !takiliMi(ekran_.data())) return;
    if (auto t = al_(*kanal_)) uygula(std::move(t));
}

// Skips the pause flag, the channel and the test that the screen is attached; a null draft changes
// nothing.
void TaslakYardimcisi::ver(SesTaslagiPtr taslak) {
    if (taslak) uygula(std::move(taslak));
}

// Only the step from true to false triggers an attempt. The flag must be stored first, since dene
// reads it.
void TaslakYardimcisi::setDurdur(bool durdur) {
    const bool kalkti = durdur_ && !durdur;
    durdur_ = durdur;
    if (kalkti) dene();
}

// The draft, its number and the cleared edit flag are set before uygula_ runs, so the callback
// already sees the new state. The first draft raises taslakNo_ from 0 to 1 while seritNo_ is still
// 0.
void TaslakYardimcisi::uygula(SesTaslagiPtr taslak) {
    taslak_ = std::move(taslak);
    ++taslakNo_;
    kullaniciDegistirdi_ = false;
    dolduruluyor_ = true;
    // If filling throws, the flag must still drop, or degisiklik would ignore the user's later
    // edits. The listeners are not notified then, though the draft stays stored.
    try {
        if (uygula_) uygula_(taslak_);
    } catch (...) {
        dolduruluyor_ = false;
        throw;
    }
    dolduruluyor_ = false;
    bildir();
}

std::optional<SesKaydi> TaslakYardimcisi::sesKaydi() const {
    if (!taslak_) return std::nullopt;
    return SesKaydi{taslak_->duyulanMetin};
}

void TaslakYardimcisi::degisiklik() {
    // Only the first edit after a draft notifies; the flag then holds until the next draft or
    // kapat.
    if (!taslak_ || dolduruluyor_ || kullaniciDegistirdi_) return;
    kullaniciDegistirdi_ = true;
    bildir();
}

bool TaslakYardimcisi::sesliOnayKapali() const {
    return (taslak_ && taslak_->sesliOnayKapali) || kullaniciDegistirdi_;
}

bool TaslakYardimcisi::sesliOnayKapali(const std::optional<QString>& gecerliTutar) const {
    return sesliOnayKapali() || !gecerliTutar || sesliOnayUstunde(gecerliTutar);
}

OnaySeridi* TaslakYardimcisi::seridiGuncelle(OnaySeridiAyari ayar,
                                             const std::function<void(OnaySeridi*)>& yerlestir,
                                             const std::vector<TaslakSecimi>& secimler) {
    if (!taslak_) {
        seridiKaldir();
        return nullptr;
    }
    // Overwrites whatever the caller put there, so that the strip and the channel work on the same
    // object.
    ayar.baglanti = baglanti_;
    for (const TaslakSecimi& s : secimler) ayar.secimAlanlari << s.ad;
    // Reuse needs a living strip that was built for this draft and is still attached. With
    // taslakNo_ 3 and seritNo_ 2, the old strip is removed and a new one built.
    if (serit_ && seritNo_ == taslakNo_ && takiliMi(serit_.data())) {
        serit_->setAyar(std::move(ayar));
        isaretle(secimler);
        return serit_.data();
    }
    seridiKaldir();
    // Created without a parent, so yerlestir has to put it into the screen's layout.
    serit_ = new OnaySeridi(std::move(ayar), nullptr, ayar_.seslendirici);
    seritNo_ = taslakNo_;
    yerlestir(serit_.data());
    // Yeni taslağın şeridi (onay düğmesiyle) görünür yere kaydırılır: form aşağı kaydırılmışken
    // gelen taslak görünmeyen bir şeritte beklemesin.
    gorunurYereKaydir(serit_.data());
    isaretle(secimler);
    // Odak formdaysa şeride geçer (odaktaki denetim görünür kalır; formun aşağısındaki odak
    // şeridi yeniden kaydırıp gizlemez). Seçim bekleniyorsa "Onayla" çalışmaz: odak seçilecek
    // alana geçer.
    QPointer<OnaySeridi> serit(serit_);
    QPointer<QWidget> ekran(ekran_);
    QPointer<QWidget> secilecek;
    if (!secimler.empty() && secimler.front().ileti) {
        secilecek = AlanIletisi::isaretDenetimi(secimler.front().ileti->alan());
        // Seçilecek alan iletisiyle birlikte görünür: şerit ve alan alçak pencerede birlikte
        // sığmazsa yapılacak iş (alan) görünür; "Onayla" kaydırılmayan çubukta kalır.
        if (QWidget* kutu = secimler.front().ileti->parentWidget()) {
            // As a child of the strip it disappears together with it. The remembered message lets
            // isaretle notice when this field is no longer the first one waiting.
            secimKaydirmasi_ = new SecimKaydirmasi(kutu, serit_.data());
            kaydirilanIleti_ = secimler.front().ileti;
        }
    }
    // Düğmeler formun kaydırılmayan çubuğuna taşınmış olabilir: odak onların ilkine.
    QTimer::singleShot(
        0, serit_.data(), korumali("taslak şeridi odağı", [ekran, serit, secilecek] {
            QWidget* odak = QApplication::focusWidget();
            // Focus is moved only if it is inside this screen, so someone working elsewhere in the
            // window is not interrupted.
            if (!serit || !ekran || !odak || !ekran->isAncestorOf(odak)) return;
            QWidget* dugmeler = serit->dugmeler();
            if (serit->isAncestorOf(odak) || (dugmeler && dugmeler->isAncestorOf(odak))) return;
            if (secilecek && secilecek->isVisible() && secilecek->isEnabled()) {
                secilecek->setFocus(Qt::OtherFocusReason);
            } else if (QWidget* ilk = ilkOdaklanabilir(dugmeler ? dugmeler : serit.data())) {
                ilk->setFocus(Qt::OtherFocusReason);
            }
        }));
    // Needed only for a new strip. The reuse path returned earlier, and kanaliBul registers an
    // existing strip with a changed channel.
    if (kanal_) kanal_->setBaglanti(baglanti_);
    return serit_.data();
}

// Marks the fields in the new list, then clears those that were marked before and are missing now.
// Going from Kategori and Hesap to Hesap alone, Hesap is marked again and Kategori loses its mark.
void TaslakYardimcisi::isaretle(const std::vector<TaslakSecimi>& secimler) {
    // İlk seçim yapıldı: alanı artık kendiliğinden görünür tutulmaz.
    if (secimKaydirmasi_ && (secimler.empty() || secimler.front().ileti != kaydirilanIleti_))
        secimKaydirmasi_->birak();
    QList<QPointer<AlanIletisi>> yeni;
    for (const TaslakSecimi& s : secimler) {
        // An entry without a message object is still named in the strip but has no field to mark.
        if (!s.ileti) continue;
        s.ileti->setIsaret(s.ad + QStringLiteral(" seçin."), s.yazili);
        yeni << QPointer<AlanIletisi>(s.ileti);
    }
    for (const QPointer<AlanIletisi>& i : std::as_const(isaretliler_)) {
        if (i && !yeni.contains(i)) i->setIsaret(std::nullopt);
    }
    isaretliler_ = yeni;
}

void TaslakYardimcisi::seridiKaldir() {
    // Runs even without a strip: it clears the marks and ends the scrolling hold.
    isaretle({});
    if (serit_) kaldirVeSil(serit_.data());
    serit_.clear();
}

void TaslakYardimcisi::kapat() {
    if (kanal_) kanal_->onayKapandi(baglanti_);
    // Dropped before bildir, so a listener that calls seridiGuncelle takes the branch without a
    // draft. taslakNo_ is not reset, so the next draft gets a number not used before.
    taslak_.reset();
    kullaniciDegistirdi_ = false;
    seridiKaldir();
    bildir();
}

void TaslakYardimcisi::birak() {
    kapat();
    duyur(ekran_.data(), kTaslakBirakildi);
}

}  // namespace lorbek
