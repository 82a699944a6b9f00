#include "ekranlar/asistan/asistan_paneli.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydirma_alani.h"

namespace lorbek {

const QString kKomutIslenemedi = QStringLiteral("Komut işlenemedi. Yeniden deneyin.");

namespace {

// Denetçinin bir işini bekler; bitince panele bildirir, hatayı raporlansın diye yeniden atar.
QCoro::Task<> asistanPaneliIsi(std::function<QCoro::Task<>()> is,
                               std::function<void(bool hatali)> bitti) {
    std::exception_ptr hata;
    try {
        auto gorev = is();
        co_await gorev;
    } catch (...) {
        hata = std::current_exception();
    }
    bitti(hata != nullptr);
    if (hata) std::rethrow_exception(hata);
}

// Düğmenin simgesi düğme yazısının renginde (dolu düğmede birincilin üzeri), temayla yenilenir.
void asistanDugmeSimgesi(EtiketliDugme* d, Simge s, bool dolu) {
    temayiIzle(d, [d, s, dolu](const Tema& t) {
        const int boy = t.olcu(20);
        d->setIconSize(QSize(boy, boy));
        d->setIcon(simgeIkonu(s, dolu ? t.sema.birincilUzeri : t.sema.birincil, boy));
    });
}

QLabel* asistanEtiketi(const QString& metin, const QString& anahtar = {}) {
    auto* e = new QLabel(metin);
    e->setWordWrap(true);
    e->setTextFormat(Qt::PlainText);
    if (!anahtar.isEmpty()) e->setObjectName(anahtar);
    return e;
}

}  // namespace

// --- durum -------------------------------------------------------------------------------------

AsistanPaneliDurumu::AsistanPaneliDurumu(std::shared_ptr<AsistanDenetcisi> denetci, QObject* ust)
    : Gozlenebilir(ust), denetci_(std::move(denetci)) {}

const QStringList& AsistanPaneliDurumu::ornekKomutlar() {
    static const QStringList l = {
        QStringLiteral("Ahmet Yılmaz'dan beş yüz lira nakit tahsilat"),
        QStringLiteral("Mehmet'e bin lira havale ödeme yap"),
        QStringLiteral("Yakıt gideri iki yüz elli lira kasadan"),
        QStringLiteral("Üç ekmek iki süt sat"),
        QStringLiteral("Veresiye Ayşe Demir"),
        QStringLiteral("Ayşe'nin bakiyesi ne"),
        QStringLiteral("Bugünkü satışlar ne kadar"),
        QStringLiteral("Kasada ne var"),
        QStringLiteral("Bu hafta vadesi gelenler"),
        QStringLiteral("Bekleyen kayıtlar kaç"),
        QStringLiteral("Yeni cari Fatma Kaya"),
        QStringLiteral("Son kaydı iptal et"),
    };
    return l;
}

void AsistanPaneliDurumu::setMetin(const QString& metin) {
    const QString yeni = metin.left(kEnCokUzunluk);
    if (yeni == metin_) return;
    metin_ = yeni;
    // Yazılırken katalog (eşitlemeden sonra) arkada kurulmaya başlar: Enter'da çoğunlukla hazır.
    if (!metin_.trimmed().isEmpty() && denetci_) denetci_->katalogHazirla();
    bildir();
}

bool AsistanPaneliDurumu::gonder() {
    const QString komut = metin_.trimmed();
    if (komut.isEmpty() || !denetci_) return false;
    metin_.clear();
    hata_.reset();
    baslat("asistan komutu", [d = denetci_, komut] { return d->komut(komut); });
    return true;
}

void AsistanPaneliDurumu::adaySec(const AsistanAdayi& aday) {
    if (!denetci_) return;
    hata_.reset();
    baslat("asistan adayı", [d = denetci_, aday] { return d->adaySec(aday); });
}

void AsistanPaneliDurumu::mikrofon() {
    if (!denetci_) return;
    baslat("asistan mikrofonu", [d = denetci_] { return d->dinle(); });
}

void AsistanPaneliDurumu::baslat(const char* yer, std::function<QCoro::Task<>()> is) {
    ++suren_;
    const int no = ++sonIs_;
    bildir();
    QPointer<AsistanPaneliDurumu> self = this;
    // Panel işi beklemez: hata raporlanır ve son başlatılan işinse yerinde gösterilir.
    korumaliBaslat(yer, asistanPaneliIsi(std::move(is), [self, no](bool hatali) {
                       if (!self) return;
                       --self->suren_;
                       if (hatali && no == self->sonIs_) self->hata_ = kKomutIslenemedi;
                       self->bildir();
                   }));
}

// --- panel -------------------------------------------------------------------------------------

AsistanPaneli::AsistanPaneli(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("asistan-paneli"));
    durum_ = new AsistanPaneliDurumu(ayar_.denetci, this);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    // Üst çizgi: içeriğin altında durduğunda panel ekranın devamı gibi görünmesin (iki kaydırma
    // çubuğu alt alta bitişmesin).
    auto* ustCizgi = new QFrame;
    ustCizgi->setObjectName(QStringLiteral("asistan-ust-cizgi"));
    ustCizgi->setFrameShape(QFrame::HLine);
    ustCizgi->setFrameShadow(QFrame::Plain);
    kok->addWidget(ustCizgi);
    auto* kaydirma = kaydirmaAlani();
    kaydirma_ = kaydirma;
    kok->addWidget(kaydirma, 1);
    auto* icerik = new QWidget;
    icerik->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(icerik);
    temayiIzle(icerik, [l](const Tema& t) {
        l->setContentsMargins(t.olcu(16), t.olcu(16), t.olcu(16), t.olcu(16));
        l->setSpacing(t.olcu(12));
    });

    // Başlık ve kapatma.
    auto* ust1 = new QHBoxLayout;
    auto* baslik =
        asistanEtiketi(QStringLiteral("Sesli asistan"), QStringLiteral("asistan-baslik"));
    baslikYap(baslik, 2);
    ust1->addWidget(baslik, 1);
    auto* kapat = new EtiketliDugme(QStringLiteral("Paneli kapat"), ayar_.kapat, false);
    kapat->setObjectName(QStringLiteral("asistan-kapat"));
    asistanDugmeSimgesi(kapat, Simge::kapat, false);
    ust1->addWidget(kapat, 0, Qt::AlignTop);
    l->addLayout(ust1);

    // Sesli kipte mikrofon, öteki kiplerde yazılı komut notu.
    if (ayar_.mod == SesDurumu::sesli) {
        QPointer<AsistanPaneliDurumu> d = durum_;
        mikrofon_ = new EtiketliDugme(QString(), [d] {
            if (d) d->mikrofon();
        });
        mikrofon_->setObjectName(QStringLiteral("asistan-mikrofon"));
        l->addWidget(mikrofon_);
    } else {
        l->addWidget(asistanEtiketi(QStringLiteral("Bu cihazda komutlar yazılarak verilir."),
                                    QStringLiteral("asistan-yazili")));
    }

    // Komut alanı ve "Gönder": kaymayan alt bölümde. Panel içeriğin altında (yüksekliğin en çok
    // yarısı) büyük yazıyla açılınca da komut yazılabilir; gerisi üstte kayar.
    // Çizgi kayan bölümün bittiği yeri gösterir (altında yarım kalan satır kopuk görünmez).
    auto* cizgi = new QFrame;
    komutCizgisi_ = cizgi;
    cizgi->setObjectName(QStringLiteral("asistan-komut-cizgisi"));
    cizgi->setFrameShape(QFrame::HLine);
    cizgi->setFrameShadow(QFrame::Plain);
    // Kayan bölüm gizliyken komut satırı panelin ortasında (boşluklar yalnız o zaman büyür).
    kok->addStretch(0);
    kok->addWidget(cizgi);
    auto* komut = new QWidget;
    komut_ = komut;
    komut->setObjectName(QStringLiteral("asistan-komut"));
    komut->setProperty("sayfa", true);
    auto* kl = new QVBoxLayout(komut);
    temayiIzle(komut, [kl](const Tema& t) {
        kl->setContentsMargins(t.olcu(16), t.olcu(8), t.olcu(16), t.olcu(8));
        kl->setSpacing(t.olcu(8));
    });
    kok->addWidget(komut);
    kok->addStretch(0);
    auto* alanEtiketi = asistanEtiketi(QStringLiteral("Komut yazın"));
    alanEtiketi_ = alanEtiketi;
    kl->addWidget(alanEtiketi);
    auto* satir = new QHBoxLayout;
    alan_ = new QLineEdit;
    alan_->setObjectName(QStringLiteral("asistan-metin"));
    alan_->setAccessibleName(QStringLiteral("Komut yazın"));
    alan_->setMaxLength(AsistanPaneliDurumu::kEnCokUzunluk);
    alanEtiketi->setBuddy(alan_);
    temayiIzle(alan_, [this](const Tema& t) { alan_->setMinimumHeight(t.olcu(48)); });
    satir->addWidget(alan_, 1);
    auto* gonderDugmesi = new EtiketliDugme(QStringLiteral("Gönder"), [this] { gonder(); });
    gonderDugmesi->setObjectName(QStringLiteral("asistan-gonder"));
    asistanDugmeSimgesi(gonderDugmesi, Simge::sagaOk, true);
    satir->addWidget(gonderDugmesi);
    kl->addLayout(satir);
    // Panel açıkken ikisi hep görünür.
    alan_->setProperty("birincilEylem", true);
    gonderDugmesi->setProperty("birincilEylem", true);
    connect(alan_, &QLineEdit::textChanged, this,
            korumali("asistan komut alanı", [this](const QString& m) { durum_->setMetin(m); }));
    connect(alan_, &QLineEdit::returnPressed, this,
            korumali("asistan komut alanı", [this] { gonder(); }));

    hata_ = new CanliEtiket;
    hata_->setObjectName(QStringLiteral("asistan-hata"));
    l->addWidget(hata_);

    anlasilan_ = asistanEtiketi(QString(), QStringLiteral("asistan-anlasilan"));
    l->addWidget(anlasilan_);
    cevap_ = new CanliEtiket;
    cevap_->setObjectName(QStringLiteral("asistan-cevap"));
    cevap_->setWordWrap(true);
    // Cevap daha büyük yazıyla: panelin asıl söylediği.
    temayiIzle(cevap_, [this](const Tema& t) {
        cevap_->setStyleSheet(QStringLiteral("font-size: %1px;").arg(t.olcu(20)));
    });
    l->addWidget(cevap_);

    adaylar_ = new QWidget;
    adaylar_->setObjectName(QStringLiteral("asistan-adaylar"));
    adayDuzeni_ = new QVBoxLayout(adaylar_);
    adayDuzeni_->setContentsMargins(0, 0, 0, 0);
    auto* secin = asistanEtiketi(QStringLiteral("Seçin"));
    baslikYap(secin, 3);
    adayDuzeni_->addWidget(secin);
    l->addWidget(adaylar_);

    ornekler_ = new QWidget;
    ornekler_->setObjectName(QStringLiteral("asistan-ornekler"));
    auto* ol = new QVBoxLayout(ornekler_);
    ol->setContentsMargins(0, 0, 0, 0);
    auto* ornekBasligi = asistanEtiketi(QStringLiteral("Örnek komutlar"));
    baslikYap(ornekBasligi, 3);
    ol->addWidget(ornekBasligi);
    int i = 0;
    for (const QString& o : AsistanPaneliDurumu::ornekKomutlar()) {
        ol->addWidget(
            asistanEtiketi(QStringLiteral("• ") + o, QStringLiteral("asistan-ornek-%1").arg(++i)));
    }
    l->addWidget(ornekler_);
    l->addStretch(1);
    kaydirma->setWidget(icerik);

    durum_->dinle(this, [this] { guncelle(); });
    if (ayar_.denetci) {
        connect(ayar_.denetci.get(), &Gozlenebilir::degisti, this,
                korumali("asistan paneli", [this] { guncelle(); }));
    }
    gosterilinceOdakla(alan_);
    guncelle();
}

QSize AsistanPaneli::sizeHint() const {
    QSize s = QWidget::sizeHint();
    if (kaydirma_->isHidden()) s.rheight() += kaydirma_->sizeHint().height();
    if (alanEtiketi_->isHidden()) s.rheight() += alanEtiketi_->sizeHint().height();
    return s;
}

QSize AsistanPaneli::minimumSizeHint() const {
    QSize s = QWidget::minimumSizeHint();
    if (kaydirma_->isHidden()) s.rheight() += kaydirma_->minimumSizeHint().height();
    if (alanEtiketi_->isHidden()) s.rheight() += alanEtiketi_->sizeHint().height();
    return s;
}

void AsistanPaneli::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    koru("asistan paneli", [this] { yerlestir(); });
}

void AsistanPaneli::yerlestir() {
    const Tema t = Tema::of(this);
    // Etiketli komut bölümünün ve kayan bölümün en az bir satırının (başlık, kapat) yeri yoksa
    // etiket alanın içine geçer; kayan bölüme bir satır da kalmıyorsa o gizlenir (yarım kalan
    // başlık ve düğme yerine yalnız komut satırı; cevap yine sesli söylenir).
    const int etiket = alanEtiketi_->sizeHint().height() + t.olcu(8);
    const int komut = komut_->sizeHint().height() + (sikisik_ ? etiket : 0);
    const int satir = t.olcu(48) + 2 * t.olcu(16);
    const bool sikisik = height() < komut + satir;
    if (sikisik != sikisik_) {
        sikisik_ = sikisik;
        alanEtiketi_->setVisible(!sikisik);
        alan_->setPlaceholderText(sikisik ? QStringLiteral("Komut yazın") : QString());
    }
    const int kalan = height() - (komut - (sikisik ? etiket : 0));
    kaydirma_->setVisible(kalan >= satir);
    komutCizgisi_->setVisible(kaydirma_->isVisibleTo(this));
}

void AsistanPaneli::gonder() {
    durum_->setMetin(alan_->text());
    if (!durum_->gonder()) return;
    alan_->clear();
    alan_->setFocus(Qt::OtherFocusReason);
}

void AsistanPaneli::guncelle() {
    const AsistanDenetcisi* d = ayar_.denetci.get();
    if (alan_->text() != durum_->metin()) alan_->setText(durum_->metin());
    if (durum_->hata()) {
        hata_->goster(*durum_->hata(), true);
    } else {
        hata_->temizle();
    }

    if (mikrofon_) {
        const bool dinliyor = d && d->durum() == AsistanDurumu::dinliyor;
        mikrofon_->setEtiket(dinliyor ? QStringLiteral("Sesli asistan, dinlemeyi durdur")
                                      : QStringLiteral("Sesli asistan, dinlemeyi başlat"));
        mikrofon_->setText(dinliyor ? QStringLiteral("Dinleniyor…")
                                    : QStringLiteral("Sesli asistan"));
        asistanDugmeSimgesi(mikrofon_, dinliyor ? Simge::kapat : Simge::mikrofon, true);
    }

    const auto& duyulan = d ? d->duyulan() : std::optional<QString>();
    anlasilan_->setText(duyulan ? QStringLiteral("Anlaşılan: ") + *duyulan : QString());
    anlasilan_->setVisible(duyulan.has_value());

    const auto& cevap = d ? d->cevap() : std::optional<QString>();
    if (cevap) {
        cevap_->goster(*cevap);
    } else {
        cevap_->temizle();
    }

    // Adaylar her bildirimde yeniden kurulur; başlık ilk öğedir.
    while (adayDuzeni_->count() > 1) {
        QLayoutItem* o = adayDuzeni_->takeAt(1);
        if (QWidget* w = o->widget()) w->deleteLater();
        delete o;
    }
    const QList<AsistanAdayi> adaylar = d ? d->adaylar() : QList<AsistanAdayi>();
    int i = 0;
    for (const AsistanAdayi& a : adaylar) {
        QPointer<AsistanPaneliDurumu> durum = durum_;
        auto* b = new EtiketliDugme(
            a.yazi(),
            [durum, a] {
                if (durum) durum->adaySec(a);
            },
            false);
        b->setObjectName(QStringLiteral("asistan-aday-%1").arg(++i));
        adayDuzeni_->addWidget(b);
    }
    adaylar_->setVisible(!adaylar.isEmpty());

    ornekler_->setVisible(!d || d->ornekler() || !cevap);
}

}  // namespace lorbek
