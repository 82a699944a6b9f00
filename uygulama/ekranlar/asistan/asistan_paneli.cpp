#include "ekranlar/asistan/asistan_paneli.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// Sıkışık hâlde sabit ve kayan bölümün üst ve alt kenarı.
constexpr int kSikisikDikey = 4;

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

// Panelin düğmesi. Geniş hâlde uygulamanın düğmeleri gibi: en az 64x48, yazıyla büyür. Sıkışık
// hâlde boyu yazı satırından (en az 48): alçak panelde büyük yazıda da komut satırı ve cevabın
// iki satırı sığsın; simgeli düğme o hâlde yalnız simgedir (etiket konuşulan ad ve araç ipucu).
class AsistanPanelDugmesi : public QPushButton {
  public:
    AsistanPanelDugmesi(const QString& etiket, std::optional<Simge> simge, bool dolu,
                        std::function<void()> basinca)
        : etiket_(etiket), simge_(simge), dolu_(dolu), basinca_(std::move(basinca)) {
        setProperty("dolu", dolu);
        setFocusPolicy(Qt::StrongFocus);
        setText(etiket);
        setAccessibleName(etiket);
        tekDugum(this, QAccessible::Button, [this] { click(); });
        connect(this, &QPushButton::clicked, this, korumali("asistan paneli düğmesi", [this] {
                    if (basinca_) basinca_();
                }));
        temayiIzle(this, [this](const Tema&) { bicimle(); });
    }

    void setSiki(bool siki) {
        if (siki == siki_) return;
        siki_ = siki;
        bicimle();
    }

    QSize sizeHint() const override {
        if (!siki_) return QPushButton::sizeHint();
        if (simge_) return {kenar(), kenar()};
        return {std::max(QPushButton::sizeHint().width(), kenar()), kenar()};
    }
    QSize minimumSizeHint() const override {
        return siki_ ? QSize(kenar(), kenar()) : QPushButton::minimumSizeHint();
    }

  private:
    int kenar() const { return std::max(48, fontMetrics().height() + 16); }

    void bicimle() {
        const Tema t = Tema::of(this);
        setProperty("siki", siki_);
        const bool yalnizSimge = siki_ && simge_;
        setText(yalnizSimge ? QString() : etiket_);
        setToolTip(yalnizSimge ? etiket_ : QString());
        if (simge_) {
            const int boy = siki_ ? std::min(t.olcu(20), kenar() - 16) : t.olcu(20);
            setIconSize(QSize(boy, boy));
            setIcon(simgeIkonu(*simge_, dolu_ ? t.sema.birincilUzeri : t.sema.birincil, boy));
        }
        setMinimumSize(siki_ ? QSize(kenar(), kenar()) : t.olcu(QSize(64, 48)));
        stiliYenile(this);
        updateGeometry();
    }

    QString etiket_;
    std::optional<Simge> simge_;
    bool dolu_;
    std::function<void()> basinca_;
    bool siki_ = false;
};

AsistanPaneli::AsistanPaneli(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("asistan-paneli"));
    durum_ = new AsistanPaneliDurumu(ayar_.denetci, this);

    // Sabit üst bölüm (başlık, kapatma, kip notu, komut satırı) ve altında kayan bölüm (anlaşılan,
    // cevap, adaylar, örnekler): komut hep görünür, cevap hemen altındadır. Alçak panelde
    // (içeriğin altında, büyük yazıda) başlık, komut alanı, "Gönder" ve kapatma tek satırdır ve
    // kip notu kayan bölüme iner; kayan bölümde cevabın en az iki satırı kalır.
    auto* kok = new QVBoxLayout(this);
    kok_ = kok;
    // Yüksekliği kabuk verir (alttayken kullanılabilir yüksekliğin yarısı): düzen panelin en
    // küçük boyunu geniş hâlin sabit bölümüne göre kısıtlamasın, sıkışık hâle geçilebilsin.
    kok->setSizeConstraint(QLayout::SetNoConstraint);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    // Üst çizgi: içeriğin altında durduğunda panel ekranın devamı gibi görünmesin.
    auto* ustCizgi = new QFrame;
    ustCizgi->setObjectName(QStringLiteral("asistan-ust-cizgi"));
    ustCizgi->setFrameShape(QFrame::HLine);
    ustCizgi->setFrameShadow(QFrame::Plain);
    kok->addWidget(ustCizgi);

    auto* sabit = new QVBoxLayout;
    sabit_ = sabit;
    kok->addLayout(sabit);
    ustSatir_ = new QHBoxLayout;
    sabit->addLayout(ustSatir_);
    baslik_ = asistanEtiketi(QStringLiteral("Sesli asistan"), QStringLiteral("asistan-baslik"));
    baslikYap(baslik_, 2);
    ustSatir_->addWidget(baslik_, 1, Qt::AlignVCenter);
    kapat_ =
        new AsistanPanelDugmesi(QStringLiteral("Paneli kapat"), Simge::kapat, false, ayar_.kapat);
    kapat_->setObjectName(QStringLiteral("asistan-kapat"));
    ustSatir_->addWidget(kapat_, 0, Qt::AlignVCenter);

    // Sesli kipte mikrofon, öteki kiplerde yazılı komut notu.
    if (ayar_.mod == SesDurumu::sesli) {
        QPointer<AsistanPaneliDurumu> d = durum_;
        mikrofon_ = new EtiketliDugme(QString(), [d] {
            if (d) d->mikrofon();
        });
        mikrofon_->setObjectName(QStringLiteral("asistan-mikrofon"));
        kip_ = mikrofon_;
    } else {
        kip_ = asistanEtiketi(QStringLiteral("Bu cihazda komutlar yazılarak verilir."),
                              QStringLiteral("asistan-yazili"));
    }
    sabit->addWidget(kip_);

    alanEtiketi_ = asistanEtiketi(QStringLiteral("Komut yazın"));
    sabit->addWidget(alanEtiketi_);
    komutSatiri_ = new QHBoxLayout;
    sabit->addLayout(komutSatiri_);
    alan_ = new QLineEdit;
    alan_->setObjectName(QStringLiteral("asistan-metin"));
    alan_->setAccessibleName(QStringLiteral("Komut yazın"));
    alan_->setMaxLength(AsistanPaneliDurumu::kEnCokUzunluk);
    alanEtiketi_->setBuddy(alan_);
    komutSatiri_->addWidget(alan_, 1);
    gonder_ = new AsistanPanelDugmesi(QStringLiteral("Gönder"), Simge::sagaOk, true,
                                      [this] { gonder(); });
    gonder_->setObjectName(QStringLiteral("asistan-gonder"));
    komutSatiri_->addWidget(gonder_);
    // Panel açıkken ikisi hep görünür.
    alan_->setProperty("birincilEylem", true);
    gonder_->setProperty("birincilEylem", true);
    connect(alan_, &QLineEdit::textChanged, this,
            korumali("asistan komut alanı", [this](const QString& m) { durum_->setMetin(m); }));
    connect(alan_, &QLineEdit::returnPressed, this,
            korumali("asistan komut alanı", [this] { gonder(); }));

    // Kayan bölümün başladığı yer.
    auto* cizgi = new QFrame;
    cizgi->setObjectName(QStringLiteral("asistan-komut-cizgisi"));
    cizgi->setFrameShape(QFrame::HLine);
    cizgi->setFrameShadow(QFrame::Plain);
    kok->addWidget(cizgi);
    auto* kaydirma = kaydirmaAlani();
    kaydirma_ = kaydirma;
    kok->addWidget(kaydirma, 1);
    auto* icerik = new QWidget;
    icerik->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(icerik);
    icerikDuzeni_ = l;

    hata_ = new CanliEtiket;
    hata_->setObjectName(QStringLiteral("asistan-hata"));
    l->addWidget(hata_);

    anlasilan_ = asistanEtiketi(QString(), QStringLiteral("asistan-anlasilan"));
    l->addWidget(anlasilan_);
    cevap_ = new CanliEtiket;
    cevap_->setObjectName(QStringLiteral("asistan-cevap"));
    cevap_->setWordWrap(true);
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

    temayiIzle(this, [this](const Tema& t) {
        // Boşluklar yazıyla ancak yarı oranda büyür: büyük yazıda yer yazıya kalsın.
        const int ara = t.olcu(8) - (t.olcu(8) - 8) / 2;
        sabit_->setSpacing(ara);
        ustSatir_->setSpacing(ara);
        komutSatiri_->setSpacing(ara);
        icerikDuzeni_->setSpacing(ara);
        adayDuzeni_->setSpacing(ara / 2);
        sikisikUygula(sikisik_);
    });

    durum_->dinle(this, [this] { guncelle(); });
    if (ayar_.denetci) {
        connect(ayar_.denetci.get(), &Gozlenebilir::degisti, this,
                korumali("asistan paneli", [this] { guncelle(); }));
    }
    gosterilinceOdakla(alan_);
    guncelle();
}

int AsistanPaneli::sikisikKomutYuksekligi() const {
    // Tek satır: başlık, alan, simgeli "Gönder" ve kapatma; alanın ve düğmelerin boyu yazı
    // satırından (en az 48).
    return std::max({48, alan_->fontMetrics().height() + 16, baslik_->sizeHint().height()});
}

int AsistanPaneli::genisYukseklik() const {
    // Geniş hâlin sabit bölümünün altında kayan bölüm bir soruya verilen cevabı bütünüyle
    // göstermeli: anlaşılan, cevabın iki satırı (büyük yazıyla), "Seçin" ve ilk aday. Boşluklar
    // geniş hâlinkiler (sıkışık hâlde hesap değişip hâl gidip gelmesin).
    const Tema t = Tema::of(this);
    const int ara = t.olcu(8) - (t.olcu(8) - 8) / 2;
    const int en = std::max(1, width() - 2 * (t.olcu(12) - (t.olcu(12) - 12) / 2));
    const int satir = fontMetrics().lineSpacing();
    const int ust = std::max(t.olcu(48), baslik_->fontMetrics().height());
    const int kip =
        kip_->hasHeightForWidth() ? kip_->heightForWidth(en) : kip_->sizeHint().height();
    const int etiket = alanEtiketi_->sizeHint().height();
    const int sabit = 1 + ara + ust + ara + kip + ara + etiket + ara + t.olcu(48) + ara + 1;
    const int cevap = 2 * QFontMetrics(cevapYazisi(true)).lineSpacing();
    const int aday = satir + ara + t.olcu(48);
    return sabit + ara + satir + ara + cevap + ara + aday + ara;
}

QFont AsistanPaneli::cevapYazisi(bool buyuk) const {
    // Cevap daha büyük yazıyla (panelin asıl söylediği); alçak panelde gövde yazısıyla.
    QFont f = font();
    if (buyuk) f.setPixelSize(Tema::of(this).olcu(20));
    return f;
}

QSize AsistanPaneli::sizeHint() const {
    QSize s = QWidget::sizeHint();
    s.setHeight(std::max(s.height(), genisYukseklik()));
    return s;
}

QSize AsistanPaneli::minimumSizeHint() const {
    // Sıkışık hâlin en azı: komut satırı ve cevabın iki satırı.
    QSize s = QWidget::minimumSizeHint();
    const int iki = 2 * QFontMetrics(cevapYazisi(false)).lineSpacing();
    s.setHeight(1 + kSikisikDikey + sikisikKomutYuksekligi() + kSikisikDikey + 1 + kSikisikDikey +
                iki + kSikisikDikey);
    return s;
}

void AsistanPaneli::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    koru("asistan paneli", [this] { yerlestir(); });
}

void AsistanPaneli::yerlestir() {
    // Geniş hâlin sabit bölümü ve altında cevap ile ilk aday sığmıyorsa sıkışık hâl.
    const bool sikisik = height() < genisYukseklik();
    if (sikisik != sikisik_) sikisikUygula(sikisik);
    // Cevap, iki satırı kayan bölüme sığdıkça büyük yazıyla.
    const int kayan =
        height() - (2 + 2 * kSikisikDikey + sikisikKomutYuksekligi()) - 2 * kSikisikDikey;
    const bool buyuk = !sikisik_ || kayan >= 2 * QFontMetrics(cevapYazisi(true)).lineSpacing();
    if (buyuk != buyukCevap_) {
        buyukCevap_ = buyuk;
        cevapYazisiniUygula();
    }
}

void AsistanPaneli::cevapYazisiniUygula() {
    cevap_->setStyleSheet(
        buyukCevap_ ? QStringLiteral("font-size: %1px;").arg(Tema::of(this).olcu(20)) : QString());
}

void AsistanPaneli::sikisikUygula(bool sikisik) {
    const bool odakta = alan_->hasFocus();
    sikisik_ = sikisik;
    kapat_->setSiki(sikisik);
    gonder_->setSiki(sikisik);
    ustSatir_->removeWidget(alan_);
    ustSatir_->removeWidget(gonder_);
    komutSatiri_->removeWidget(alan_);
    komutSatiri_->removeWidget(gonder_);
    if (sikisik) {
        // Başlık, alan, "Gönder", kapatma.
        ustSatir_->insertWidget(1, alan_, 3);
        ustSatir_->insertWidget(2, gonder_, 0, Qt::AlignVCenter);
        // Başlık kırılmaz (satır uzarsa cevabın satırlarından yer giderdi) ve bir boy küçüktür:
        // dar panelde de alana "Komut yazın" sığar.
        baslik_->setWordWrap(false);
        ustSatir_->setStretchFactor(baslik_, 0);
    } else {
        komutSatiri_->addWidget(alan_, 1);
        komutSatiri_->addWidget(gonder_);
        baslik_->setWordWrap(true);
        ustSatir_->setStretchFactor(baslik_, 1);
    }
    const Tema t = Tema::of(this);
    const int kenar = t.olcu(12) - (t.olcu(12) - 12) / 2;
    const int ara = t.olcu(8) - (t.olcu(8) - 8) / 2;
    // Sıkışık hâlde alanın iç dolgusu dar: boyu düğmelerle aynı satır boyu (en az 48).
    alan_->setStyleSheet(sikisik ? QStringLiteral("QLineEdit { padding: 2px 8px; }") : QString());
    baslikYap(baslik_, sikisik ? 3 : 2);
    ustSatir_->setSpacing(sikisik ? ara / 2 : ara);
    alan_->setMinimumHeight(sikisik ? std::max(48, alan_->fontMetrics().height() + 16)
                                    : t.olcu(48));
    alan_->setPlaceholderText(sikisik ? QStringLiteral("Komut yazın") : QString());
    alanEtiketi_->setVisible(!sikisik);
    // Kip notu (ya da mikrofon) sıkışık hâlde kayan bölümde, cevaptan sonra.
    if (sikisik && kip_->parentWidget() != kaydirma_->widget()) {
        sabit_->removeWidget(kip_);
        icerikDuzeni_->insertWidget(icerikDuzeni_->indexOf(ornekler_), kip_);
    } else if (!sikisik && kip_->parentWidget() == kaydirma_->widget()) {
        icerikDuzeni_->removeWidget(kip_);
        sabit_->insertWidget(1, kip_);
    }
    kip_->show();
    cevapYazisiniUygula();
    // Sıkışık hâlde cevap kayan bölümün başında (anlaşılan ondan sonra): cevabın iki satırı
    // kaydırmadan görünür.
    icerikDuzeni_->removeWidget(anlasilan_);
    icerikDuzeni_->insertWidget(icerikDuzeni_->indexOf(cevap_) + (sikisik ? 1 : 0), anlasilan_);
    // Sabit bölümün ve kayan bölümün kenarları sıkışık hâlde daha dar.
    const int dikey = sikisik ? kSikisikDikey : ara;
    sabit_->setContentsMargins(kenar, dikey, kenar, dikey);
    icerikDuzeni_->setContentsMargins(kenar, dikey, kenar, dikey);
    for (auto* b : adaylar_->findChildren<AsistanPanelDugmesi*>()) b->setSiki(sikisik);
    if (odakta && !alan_->hasFocus()) alan_->setFocus(Qt::OtherFocusReason);
    updateGeometry();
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
        auto* b = new AsistanPanelDugmesi(a.yazi(), std::nullopt, false, [durum, a] {
            if (durum) durum->adaySec(a);
        });
        b->setObjectName(QStringLiteral("asistan-aday-%1").arg(++i));
        b->setSiki(sikisik_);
        adayDuzeni_->addWidget(b);
    }
    adaylar_->setVisible(!adaylar.isEmpty());

    ornekler_->setVisible(!d || d->ornekler() || !cevap);
}

}  // namespace lorbek
