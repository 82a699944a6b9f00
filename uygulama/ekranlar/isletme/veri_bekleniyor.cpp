/*
 * Fetches the firm's data and shows its progress or failure. The first show event calls baslat,
 * which runs indir as a background task; the retry button takes the same path. The state object
 * holds the download flag and the last error, and bildir signals their changes. The widget answers
 * that signal in guncelle, which redraws the message, progress bar and button from the state. The
 * state object must exist before the signal is connected and guncelle first runs.
 */
#include "ekranlar/isletme/veri_bekleniyor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/kabuk/kabuk_satiri.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/hata_metni.h"
#include "hatalar.h"
#include "kurulum/kesinti_kurulumu.h"

namespace lorbek {

QString VeriBekleniyor::bekleniyorMetni() {
    return QStringLiteral("Firma verileri indiriliyor.");
}

VeriBekleniyorDurumu::VeriBekleniyorDurumu(QWidget* ekran, std::shared_ptr<KesintiKurulumu> kurulum)
    : Gozlenebilir(ekran), ekran_(ekran), kurulum_(std::move(kurulum)) {}

QString VeriBekleniyorDurumu::metin() const {
    // A running download takes precedence over an earlier error, so a retry shows the waiting text
    // at once.
    if (indiriliyor_ || !hata_) return VeriBekleniyor::bekleniyorMetni();
    return *hata_;
}

QCoro::Task<> VeriBekleniyorDurumu::indir() {
    // With a download running, a second call ends here, so two downloads never write the same
    // state.
    if (indiriliyor_) co_return;
    EkranBekcisi bekci(ekran_);
    QPointer<VeriBekleniyorDurumu> self(this);
    // The local shared_ptr keeps the installation object alive across the await, even if this
    // state object is destroyed meanwhile.
    const auto kurulum = kurulum_;
    indiriliyor_ = true;
    hata_.reset();
    bildir();
    std::optional<QString> sonuc;
    std::exception_ptr beklenmedik;
    try {
        auto indirme = kurulum->firmaVerisiniIndir();
        sonuc = co_await indirme;
    } catch (const Hata& h) {
        // Ağ ve hizmet hatalarını kök metne çevirir; kalanlar (kapanmış veritabanı gibi) da
        // düğmeyi geri getirmeli, yoksa bekleme sonsuza dek "indiriliyor" der. Teknik ayrıntı
        // (SQLite'ın iletisi) ekranda değil, yeniden fırlatılan hatanın raporunda.
        beklenmedik = std::current_exception();
        sonuc = teknikHata(beklenmedik)
                    ? QStringLiteral("Firma verileri indirilemedi. Yeniden deneyin.")
                    : h.mesaj();
    } catch (...) {
        sonuc = QStringLiteral("Firma verileri indirilemedi. Yeniden deneyin.");
        beklenmedik = std::current_exception();
    }
    // Members may be touched after the await only while the object still lives. If it is gone, the
    // result and any caught exception are dropped.
    if (bekci.gitti() || !self) co_return;
    indiriliyor_ = false;
    // A successful download leaves sonuc empty, so this also clears the error.
    hata_ = std::move(sonuc);
    bildir();
    // Rethrown only after the state is published: the button is already back when the task fails.
    if (beklenmedik) std::rethrow_exception(beklenmedik);
}

void VeriBekleniyorDurumu::baslat() {
    // A QCoro::Task starts eagerly, so the guard and the first notification run inside this call,
    // before the group receives the task.
    gorevler_.baslat("firma verisinin indirilmesi", indir());
}

VeriBekleniyor::VeriBekleniyor(std::shared_ptr<KesintiKurulumu> kurulum, QWidget* ust)
    : QWidget(ust) {
    durum_ = new VeriBekleniyorDurumu(this, std::move(kurulum));

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    // Büyük yazıda alçak pencerede de düğmeye ulaşılsın diye kayar.
    auto* kaydirma = new KabukKaydirmasi;
    kok->addWidget(kaydirma);
    auto* kap = new QWidget;
    auto* yatay = new QHBoxLayout(kap);
    yatay->setContentsMargins(0, 0, 0, 0);
    auto* sutun = new QWidget;
    sutun->setMaximumWidth(520);
    sutun->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    yatay->addStretch(1);
    // The factor 1000 against 1 and 1 gives the column nearly the whole width up to 520; beyond
    // that the side stretches centre it. At 800 wide, each side gets 140.
    yatay->addWidget(sutun, 1000);
    yatay->addStretch(1);
    kaydirma->setIcerik(kap);

    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(24, 32, 24, 32);
    l->setSpacing(16);
    l->addStretch(1);
    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("veri-bekleniyor-mesaj"));
    mesaj_->setAlignment(Qt::AlignHCenter);
    mesaj_->setWordWrap(true);
    l->addWidget(mesaj_);
    gosterge_ = yukleniyorGostergesi(bekleniyorMetni());
    gosterge_->setObjectName(QStringLiteral("veri-bekleniyor-gosterge"));
    l->addWidget(gosterge_);
    yeniden_ = new EtiketliDugme(QStringLiteral("Yeniden dene"), [this] { durum_->baslat(); });
    yeniden_->setObjectName(QStringLiteral("veri-yeniden-dene"));
    l->addWidget(yeniden_, 0, Qt::AlignHCenter);
    l->addStretch(2);

    connect(durum_, &Gozlenebilir::degisti, this,
            korumali("firma verisi bekleniyor", [this] { guncelle(); }));
    guncelle();
}

void VeriBekleniyor::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A widget can be shown many times, but the automatic download starts once; later attempts
    // come from the button.
    if (basladi_) return;
    basladi_ = true;
    koru("firma verisi bekleniyor", [this] { durum_->baslat(); });
}

void VeriBekleniyor::guncelle() {
    const QString metin = durum_->metin();
    const bool hata = !durum_->indiriliyor() && durum_->hata().has_value();
    // Compared before goster overwrites the label, so an unchanged message is not announced again.
    const bool degisti = metin != mesaj_->text() || hata != mesaj_->hata();
    mesaj_->goster(metin, hata);
    gosterge_->setVisible(durum_->indiriliyor());
    // Düğme gizlenirken odak onunla gider: hata dönünce odak bu ekrandaysa ona geri verilir.
    QWidget* odak = QApplication::focusWidget();
    const bool odakBurada = !odak || odak == yeniden_ || isAncestorOf(odak);
    yeniden_->setVisible(hata);
    if (hata && odakBurada && isVisible()) yeniden_->setFocus(Qt::OtherFocusReason);
    if (degisti && isVisible()) duyur(this, metin);
}

}  // namespace lorbek
