/*
 * Ties a settings page to a state object in a loop: chips, the address field and the buttons call
 * the state, the state stores the new setting and notifies, and guncelle repaints the page from
 * it. The Bluetooth search and the trial print are coroutines that share one busy flag, so while
 * one runs the other returns at once. Both test a guarded pointer after each wait, since the page
 * can close meanwhile. One saved address serves both the Bluetooth and the network type, which is
 * why changing the type empties it.
 */
#include "ekranlar/ayarlar/yazici_ayarlari.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
#include "arayuz/gezgin.h"
#include "arayuz/saran_duzen.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/mesaj_satiri.h"
#include "ekranlar/ortak/secenek.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kIzinYok =
    QStringLiteral("Bluetooth izni yok. Cihaz ayarlarından Lorbek için Bluetooth iznini açın.");

// Başlıklı bölüm: başlık ve altında içerik; bütünü türe göre gizlenir.
QWidget* yaziciBolumu(const QString& baslik, QVBoxLayout*& icerik) {
    // icerik is an output: it receives the layout to fill, and the page passes the same pointer
    // for each section. A section must therefore be filled before the next call replaces it.
    auto* w = new QWidget;
    icerik = new QVBoxLayout(w);
    icerik->setContentsMargins(0, 0, 0, 0);
    icerik->setSpacing(8);
    icerik->addWidget(baslikMetni(baslik, 2));
    return w;
}

// Appends the new chips to cipler in the order of l. guncelle addresses them by index, so
// reordering an entry here means reordering its counterpart there.
QWidget* yaziciCipSatiri(QList<Secenek*>& cipler,
                         const QList<std::pair<QString, std::function<void()>>>& l) {
    auto* w = new QWidget;
    auto* d = new SaranDuzen(8, SaranDuzen::Hiza::bas, w);
    d->setContentsMargins(0, 0, 0, 0);
    for (const auto& [etiket, is] : l) {
        auto* c = new Secenek({etiket, std::nullopt, false, is, false});
        cipler << c;
        d->addWidget(c);
    }
    return w;
}

}  // namespace

YaziciAyarlariDurumu::YaziciAyarlariDurumu(QWidget* ekran, std::shared_ptr<KesintiKurulumu> kurulum,
                                           std::shared_ptr<BluetoothKanal> kanal)
    : Gozlenebilir(ekran), ekran_(ekran), kurulum_(std::move(kurulum)), kanal_(std::move(kanal)) {
    if (const auto vt = kurulum_->firmaVeritabani()) ayar_ = YaziciAyari::oku(*vt);
    // The saved address may be that of a Bluetooth device, so it goes into the text field's value
    // for the network type alone.
    if (ayar_.tur() == YaziciTuru::ag) adres_ = ayar_.adres();
}

void YaziciAyarlariDurumu::kaydet(const YaziciAyari& yeni) {
    // Meta tablosu çağrıda yazılır; cihaz kaydındaki kopya sırayla ardından gelir.
    korumaliBaslat("yazıcı ayarı", kurulum_->yaziciAyariniYaz(yeni));
    ayar_ = yeni;
    // The base class name is spelled out because the bildir declared in this class takes a text
    // and hides the one without arguments.
    Gozlenebilir::bildir();
}

void YaziciAyarlariDurumu::turSec(YaziciTuru tur) {
    if (tur == ayar_.tur()) return;
    adres_.clear();
    // Tells the page to empty its field; guncelle leaves that field alone, so the notification
    // from kaydet would not do it.
    emit adresDegisti();
    mesaj_.reset();
    hata_ = false;
    kaydet(ayar_.kopya({.tur = tur, .adres = QString()}));
}

void YaziciAyarlariDurumu::adresYazildi(const QString& metin) {
    adres_ = metin;
    const QString kirpik = metin.trimmed();
    if (kirpik == ayar_.adres()) return;
    kaydet(ayar_.kopya({.adres = kirpik}));
}

void YaziciAyarlariDurumu::cihazSec(const BluetoothCihazi& cihaz) {
    kaydet(ayar_.kopya({.adres = cihaz.adres}));
}

QCoro::Task<> YaziciAyarlariDurumu::bluetoothAra() {
    if (mesgul_) co_return;
    QPointer<YaziciAyarlariDurumu> self(this);
    // A copy in the coroutine frame keeps the channel alive if the state is destroyed during a
    // wait.
    auto kanal = kanal_;
    mesgul_ = true;
    Gozlenebilir::bildir();
    // Each path to the end must fill sonuc, since it is dereferenced there. The error flag starts
    // as true and is cleared on the one successful path, where devices were found.
    std::optional<QString> sonuc;
    bool sonucHata = true;
    try {
        // Önce izin, sonra bağdaştırıcı, en son eşleşmiş liste: bağdaştırıcı yoksa liste de boş
        // gelirdi ve kullanıcı "eşleşmiş cihaz yok" okurdu.
        auto izin = kanal->izin();
        const bool izinVar = co_await izin;
        // The page may have closed during the wait. self is tested before ekran_, because reading
        // a member of a destroyed object would be invalid.
        if (!self || !ekran_) co_return;
        if (!izinVar) {
            sonuc = kIzinYok;
        } else {
            auto acik = kanal->acikMi();
            const bool acikMi = co_await acik;
            if (!self || !ekran_) co_return;
            if (!acikMi) {
                sonuc = QStringLiteral("Bluetooth kapalı. Açıp yeniden deneyin.");
            } else {
                auto liste = kanal->eslesmis();
                QList<BluetoothCihazi> bulunan = co_await liste;
                if (!self || !ekran_) co_return;
                // Stored even when empty: an empty list means a search found nothing, while no
                // value means no search has delivered a list yet.
                cihazlar_ = bulunan;
                if (bulunan.isEmpty()) {
                    sonuc = QStringLiteral(
                        "Eşleşmiş Bluetooth cihazı yok. Önce yazıcıyı cihazın Bluetooth "
                        "ayarlarından eşleştirin.");
                } else {
                    sonuc = QStringLiteral("%1 Bluetooth cihazı bulundu.").arg(bulunan.size());
                    sonucHata = false;
                }
            }
        }
    } catch (...) {
        beklenmedikseRaporla("Bluetooth yazıcı arama");
        if (!self || !ekran_) co_return;
        sonuc = kIzinYok;
        sonucHata = true;
    }
    // Cleared before notifying, so that the repaint enables the buttons again.
    mesgul_ = false;
    bildir(*sonuc, sonucHata);
}

QCoro::Task<> YaziciAyarlariDurumu::deneme() {
    if (mesgul_) co_return;
    QPointer<YaziciAyarlariDurumu> self(this);
    mesgul_ = true;
    Gozlenebilir::bildir();
    auto gorev = kurulum_->yazdirma().deneme();
    const YazdirmaSonucu sonuc = co_await gorev;
    if (!self || !ekran_) co_return;
    mesgul_ = false;
    if (sonuc.basarili)
        bildir(QStringLiteral("Deneme fişi yazdırıldı."));
    else
        bildir(sonuc.mesaj.value_or(QStringLiteral("Yazdırılamadı.")), true);
}

// An empty text leaves the last message and its error flag in place and just triggers a repaint.
// Otherwise both are set before the notification, so guncelle reads a matching pair, and the text
// is then announced too.
void YaziciAyarlariDurumu::bildir(const QString& metin, bool hata) {
    if (!metin.isEmpty()) {
        mesaj_ = metin;
        hata_ = hata;
    }
    Gozlenebilir::bildir();
    if (!metin.isEmpty() && ekran_) duyur(ekran_, metin);
}

YaziciAyarlari::YaziciAyarlari(std::shared_ptr<KesintiKurulumu> kurulum,
                               std::shared_ptr<BluetoothKanal> kanal, QWidget* ust)
    : QWidget(ust), durum_(new YaziciAyarlariDurumu(this, std::move(kurulum), std::move(kanal))) {
    setObjectName(QStringLiteral("ekran-yazici-ayarlari"));
    QVBoxLayout* l = ortaliSayfa(this, 720);

    auto* ustSatir = new QHBoxLayout;
    ustSatir->setSpacing(12);
    auto* geri = new EtiketliDugme(
        QStringLiteral("Geri"), [this] { Gezgin::kapat(this); }, false);
    geri->setObjectName(QStringLiteral("yazici-geri"));
    ustSatir->addWidget(geri, 0, Qt::AlignVCenter);
    ustSatir->addWidget(baslikMetni(QStringLiteral("Yazıcı ayarları"), 1), 1);
    l->addLayout(ustSatir);

    mesaj_ = new MesajSatiri(QStringLiteral("yazici-mesaj"));
    l->addWidget(mesaj_);

    auto* d = durum_;
    QVBoxLayout* b = nullptr;
    auto* tur = yaziciBolumu(QStringLiteral("Yazıcı türü"), b);
    // These four must stay in the order of turlar in guncelle, where the chip's index picks the
    // type.
    b->addWidget(yaziciCipSatiri(
        turler_,
        {{QStringLiteral("Yazıcı yok"), [d] { d->turSec(YaziciTuru::yok); }},
         {QStringLiteral("Bluetooth"), [d] { d->turSec(YaziciTuru::bluetooth); }},
         {QStringLiteral("Ağ (IP)"), [d] { d->turSec(YaziciTuru::ag); }},
         {QStringLiteral("Sistem yazdırma (USB, A4)"), [d] { d->turSec(YaziciTuru::sistem); }}}));
    l->addWidget(tur);

    bluetooth_ = yaziciBolumu(QStringLiteral("Bluetooth"), b);
    ara_ = new EtiketliDugme(
        QStringLiteral("Bluetooth yazıcı ara"),
        [d] { korumaliBaslat("Bluetooth araması", d->bluetoothAra()); }, false);
    ara_->setObjectName(QStringLiteral("yazici-bluetooth-ara"));
    b->addWidget(ara_, 0, Qt::AlignLeft);
    secili_ = aciklamaMetni({}, QStringLiteral("yazici-secili"));
    b->addWidget(secili_);
    cihazSatiri_ = new QWidget;
    cihazSatiri_->setObjectName(QStringLiteral("yazici-cihazlar"));
    new SaranDuzen(8, SaranDuzen::Hiza::bas, cihazSatiri_);
    cihazSatiri_->layout()->setContentsMargins(0, 0, 0, 0);
    b->addWidget(cihazSatiri_);
    l->addWidget(bluetooth_);

    ag_ = yaziciBolumu(QStringLiteral("Ağ (IP)"), b);
    adres_ = new QLineEdit(d->adres());
    adres_->setObjectName(QStringLiteral("yazici-adres"));
    adres_->setPlaceholderText(QStringLiteral("192.168.1.50 ya da 192.168.1.50:9100"));
    adres_->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                                Qt::ImhPreferLatin | Qt::ImhUrlCharactersOnly);
    b->addWidget(etiketliAlan(QStringLiteral("Yazıcı adresi"), adres_));
    // textEdited fires for the user's edits and not for setText, so clearing the field from the
    // state does not come back as a new address.
    connect(adres_, &QLineEdit::textEdited, this,
            korumali("yazıcı adresi", [d](const QString& m) { d->adresYazildi(m); }));
    connect(d, &YaziciAyarlariDurumu::adresDegisti, this, [this] {
        if (adres_->text() != durum_->adres()) adres_->setText(durum_->adres());
    });
    l->addWidget(ag_);

    kagit_ = yaziciBolumu(QStringLiteral("Kâğıt boyutu"), b);
    // ayar() is read when the chip is pressed, so the copy carries the latest type, address and
    // other fields and changes the paper size alone.
    b->addWidget(yaziciCipSatiri(
        boyutlar_,
        {{QStringLiteral("80 mm rulo"),
          [d] { d->kaydet(d->ayar().kopya({.boyut = FisBoyutu::rulo80})); }},
         {QStringLiteral("A4"), [d] { d->kaydet(d->ayar().kopya({.boyut = FisBoyutu::a4})); }}}));
    l->addWidget(kagit_);

    harfler_ = yaziciBolumu(QStringLiteral("Türkçe harfler"), b);
    b->addWidget(yaziciCipSatiri(
        kodSayfalari_,
        {{QStringLiteral("Sadeleştir (ş yerine s)"),
          [d] { d->kaydet(d->ayar().kopya({.kodSayfasi = KodSayfasi::sadelestir})); }},
         {QStringLiteral("CP857 (yazıcı destekliyorsa)"),
          [d] { d->kaydet(d->ayar().kopya({.kodSayfasi = KodSayfasi::cp857})); }}}));
    l->addWidget(harfler_);

    otomatik_ =
        sarilanSecim(QStringLiteral("Satıştan sonra fişi otomatik yazdır"), otomatikSatiri_);
    otomatik_->setObjectName(QStringLiteral("yazici-otomatik"));
    connect(otomatik_, &QCheckBox::toggled, this, korumali("otomatik yazdırma", [d](bool b) {
                if (b != d->ayar().otomatik()) d->kaydet(d->ayar().kopya({.otomatik = b}));
            }));
    l->addWidget(otomatikSatiri_);
    deneme_ = new EtiketliDugme(QStringLiteral("Deneme fişi yazdır"),
                                [d] { korumaliBaslat("deneme fişi", d->deneme()); });
    deneme_->setObjectName(QStringLiteral("yazici-deneme"));
    l->addWidget(deneme_, 0, Qt::AlignLeft);
    l->addStretch(1);

    // Connected last, and followed by a first call, because guncelle touches the widgets created
    // above.
    connect(d, &Gozlenebilir::degisti, this, korumali("yazıcı ayarları", [this] { guncelle(); }));
    guncelle();
}

void YaziciAyarlari::guncelle() {
    const YaziciAyari& a = durum_->ayar();
    if (durum_->mesaj())
        mesaj_->goster(*durum_->mesaj(), durum_->hata());
    else
        mesaj_->temizle();
    const YaziciTuru turlar[] = {YaziciTuru::yok, YaziciTuru::bluetooth, YaziciTuru::ag,
                                 YaziciTuru::sistem};
    for (int i = 0; i < turler_.size(); ++i) turler_[i]->setSecili(turlar[i] == a.tur());
    const bool bt = a.tur() == YaziciTuru::bluetooth;
    const bool ag = a.tur() == YaziciTuru::ag;
    // Sections follow the type. Network, for example, shows the address field, the letter choice,
    // automatic printing and the trial button, and hides the Bluetooth and paper sections; with no
    // printer, just the type chips remain of the settings.
    bluetooth_->setVisible(bt);
    ag_->setVisible(ag);
    kagit_->setVisible(a.tur() == YaziciTuru::sistem);
    harfler_->setVisible(bt || ag);
    otomatikSatiri_->setVisible(a.tur() != YaziciTuru::yok);
    deneme_->setVisible(a.tur() != YaziciTuru::yok);

    ara_->setEnabled(!durum_->mesgul());
    deneme_->setEnabled(!durum_->mesgul());
    secili_->setVisible(bt && !a.adres().isEmpty());
    secili_->setText(QStringLiteral("Seçili yazıcı: ") + a.adres());
    cihazlariKur();
    boyutlar_[0]->setSecili(a.boyut() == FisBoyutu::rulo80);
    boyutlar_[1]->setSecili(a.boyut() == FisBoyutu::a4);
    kodSayfalari_[0]->setSecili(a.kodSayfasi() == KodSayfasi::sadelestir);
    kodSayfalari_[1]->setSecili(a.kodSayfasi() == KodSayfasi::cp857);
    if (otomatik_->isChecked() != a.otomatik()) {
        // Blocking signals keeps setChecked from emitting toggled, so a repaint does not run the
        // saving handler.
        const QSignalBlocker b(otomatik_);
        otomatik_->setChecked(a.otomatik());
    }
}

void YaziciAyarlari::cihazlariKur() {
    const auto& cihazlar = durum_->cihazlar();
    cihazSatiri_->setVisible(cihazlar.has_value());
    // The chips are rebuilt only when the list differs. Pressing a chip saves the address and
    // comes back here through guncelle; rebuilding then would delete that chip in the middle of
    // its own click.
    if (cihazlar != kurulanCihazlar_) {
        qDeleteAll(cihazDugmeleri_);
        cihazDugmeleri_.clear();
        kurulanCihazlar_ = cihazlar;
        for (const BluetoothCihazi& c : cihazlar.value_or(QList<BluetoothCihazi>())) {
            auto* d = durum_;
            auto* cip = new Secenek({c.ad.isEmpty() ? c.adres : c.ad, std::nullopt, false,
                                     [d, c] { d->cihazSec(c); }, false});
            cip->setObjectName(QStringLiteral("yazici-cihaz-") + c.adres);
            cihazDugmeleri_ << cip;
            cihazSatiri_->layout()->addWidget(cip);
            cip->show();
        }
    }
    // Chip i belongs to entry i of this list; the mark is refreshed even when the chips were kept.
    const auto& liste = kurulanCihazlar_.value_or(QList<BluetoothCihazi>());
    for (int i = 0; i < cihazDugmeleri_.size(); ++i)
        cihazDugmeleri_[i]->setSecili(liste[i].adres == durum_->ayar().adres());
}

}  // namespace lorbek
