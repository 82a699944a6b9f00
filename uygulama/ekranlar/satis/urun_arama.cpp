#include "ekranlar/satis/urun_arama.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/satis/satis_simgeleri.h"
#include "kesinti/kesinti_okuma.h"
#include "metin/tutar_metni.h"
#include "ses/metin_normal.h"

namespace lorbek {

const QString kFiyatYokElle = QStringLiteral("Fiyat yok, elle girilecek");
const QString kUrunBulunamadi = QStringLiteral("Ürün bulunamadı");

namespace {

constexpr int kAramaListesiEnCok = 280;

// Sonuçların kayan listesi: içeriği kadar, en çok 280 yüksekliğinde.
class AramaListesi : public QScrollArea {
  public:
    AramaListesi() {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
    }
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), yukseklik()}; }
    QSize minimumSizeHint() const override { return {0, yukseklik()}; }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        const int y = yukseklik();
        if (y != height()) updateGeometry();
    }

  private:
    int yukseklik() const {
        const QWidget* ic = widget();
        if (!ic) return 0;
        const int genislik = std::max(1, viewport()->width());
        const int h =
            ic->hasHeightForWidth() ? ic->heightForWidth(genislik) : ic->sizeHint().height();
        return std::min(h, kAramaListesiEnCok);
    }
};

}  // namespace

// --- UrunAramaDurumu -------------------------------------------------------------------

UrunAramaDurumu::UrunAramaDurumu(QLineEdit* kontrol, OkumaIslevi okuma,
                                 std::function<void(const UrunSecimi&)> onSecildi,
                                 std::function<void(const QString&)> bulunamadi)
    : Gozlenebilir(kontrol),
      kontrol_(kontrol),
      okuma_(std::move(okuma)),
      onSecildi_(std::move(onSecildi)),
      bulunamadi_(std::move(bulunamadi)) {}

std::shared_ptr<KesintiOkuma> UrunAramaDurumu::okuma() const {
    return okuma_ ? okuma_() : nullptr;
}

std::vector<UrunOzeti> UrunAramaDurumu::ara(const QString& metin) {
    const auto o = okuma();
    if (!o || metin.trimmed().isEmpty()) return {};
    return okuVeya("ürün arama", std::vector<UrunOzeti>{},
                   [&] { return o->urunAra(metin, kSinir); });
}

void UrunAramaDurumu::sonuclariKoy(std::vector<UrunOzeti> sonuclar) {
    sonuclar_ = std::move(sonuclar);
    bildir();
}

void UrunAramaDurumu::degisti() {
    sonuclariKoy(ara(kontrol_->text()));
}

void UrunAramaDurumu::gonder() {
    const QString metin = kontrol_->text().trimmed();
    kontrol_->clear();
    const auto o = okuma();
    sonuclariKoy({});
    kontrol_->setFocus(Qt::OtherFocusReason);
    if (metin.isEmpty()) return;

    // Barkod önce: okuyucudan gelen kodda ad araması hiç yapılmaz (sonuç aynıdır).
    std::optional<UrunOzeti> barkodlu;
    if (o) {
        barkodlu = okuVeya("barkod arama", std::optional<UrunOzeti>{},
                           [&] { return o->barkodBul(metin); });
    }
    if (barkodlu) {
        const auto birim = okuVeya("barkod birimi", std::optional<QString>{},
                                   [&] { return o->barkodBirimi(*barkodlu, metin); });
        if (onSecildi_) onSecildi_({*barkodlu, birim});
        return;
    }
    std::vector<UrunOzeti> eslesenler = ara(metin);
    if (eslesenler.size() == 1) {
        if (onSecildi_) onSecildi_({eslesenler.front(), std::nullopt});
        return;
    }
    if (eslesenler.empty()) {
        if (bulunamadi_) bulunamadi_(metin);
        return;
    }
    kontrol_->setText(metin);
    kontrol_->setCursorPosition(int(metin.size()));
    sonuclariKoy(std::move(eslesenler));
}

void UrunAramaDurumu::sec(const UrunOzeti& urun) {
    const UrunOzeti secilen = urun;  // sonuçlar boşalınca da geçerli
    kontrol_->clear();
    sonuclariKoy({});
    kontrol_->setFocus(Qt::OtherFocusReason);
    if (onSecildi_) onSecildi_({secilen, std::nullopt});
}

// --- UrunSatiri ------------------------------------------------------------------------

namespace urun_arama {

UrunSatiri::UrunSatiri(const UrunOzeti& urun, KesintiOkuma* okuma, std::function<void()> dokunuldu,
                       QWidget* ust)
    : QAbstractButton(ust), urun_(urun) {
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("urun-satiri-") + QString::number(urun.id));
    std::optional<UrunFiyati> fiyat;
    if (okuma) {
        fiyat = okuVeya("ürün satırının fiyatı", std::optional<UrunFiyati>{},
                        [&] { return okuma->fiyatCoz(urun); });
    }
    auto* l = new QHBoxLayout(this);
    l->setSpacing(12);
    ad_ = new QLabel(urun.ad);
    ad_->setTextFormat(Qt::PlainText);
    ad_->setWordWrap(true);
    ad_->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(ad_, 1);
    fiyat_ = new QLabel(fiyat ? tlGoster(Dec(fiyat->brutFiyat)) : kFiyatYokElle);
    fiyat_->setTextFormat(Qt::PlainText);
    fiyat_->setAttribute(Qt::WA_TransparentForMouseEvents);
    fiyat_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = fiyat_->font();
    f.setBold(true);
    fiyat_->setFont(f);
    l->addWidget(fiyat_, 0, Qt::AlignVCenter);
    temayiIzle(this, [this, l](const Tema& t) {
        l->setContentsMargins(t.olcu(12), t.olcu(4), t.olcu(12), t.olcu(4));
        setMinimumHeight(t.olcu(48));
        updateGeometry();
        update();
    });

    setAccessibleName(fiyat ? urun.ad + QStringLiteral(" ürününü sepete ekle, fiyat ") +
                                  tutarOkunus(Dec(fiyat->brutFiyat))
                            : urun.ad + QStringLiteral(" ürününü sepete ekle, ") +
                                  kucukHarf(kFiyatYokElle));
    tekDugum(this, QAccessible::Button, [this] { click(); });
    connect(this, &QAbstractButton::clicked, this,
            korumali("ürün satırı", [is = std::move(dokunuldu)] {
                if (is) is();
            }));
}

QSize UrunSatiri::sizeHint() const {
    QSize s = QAbstractButton::sizeHint();
    s.setHeight(std::max(s.height(), Tema::of(this).olcu(48)));
    return s;
}

QSize UrunSatiri::minimumSizeHint() const {
    QSize s = QAbstractButton::minimumSizeHint();
    s.setHeight(std::max(s.height(), Tema::of(this).olcu(48)));
    return s;
}

void UrunSatiri::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        e->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void UrunSatiri::paintEvent(QPaintEvent*) {
    const Tema t = Tema::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF alan = QRectF(rect()).adjusted(2, 1, -2, -1);
    QColor zemin = Qt::transparent;
    if (isDown()) {
        zemin = t.sema.yuzeyUzeri;
        zemin.setAlphaF(0.12);
    } else if (underMouse()) {
        zemin = t.sema.yuzeyUzeri;
        zemin.setAlphaF(0.08);
    }
    if (zemin.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(zemin);
        p.drawRoundedRect(alan, 8, 8);
    }
    if (hasFocus()) {
        const qreal k = t.odakKalinligi;
        p.setPen(QPen(t.odakRengi, k));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(alan.adjusted(k / 2, k / 2, -k / 2, -k / 2), 8, 8);
    }
}

}  // namespace urun_arama

// --- UrunArama -------------------------------------------------------------------------

UrunArama::UrunArama(OkumaIslevi okuma, std::function<void(const UrunSecimi&)> onSecildi,
                     std::function<void(const QString&)> bulunamadi, QWidget* ust)
    : QWidget(ust) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);

    const QString etiket = QStringLiteral("Ürün adı ya da barkod");
    alan_ = new QLineEdit;
    alan_->setObjectName(QStringLiteral("urun-arama"));
    alan_->setAccessibleName(etiket);
    alan_->setPlaceholderText(etiket);
    alan_->setClearButtonEnabled(false);
    temayiIzle(alan_, [this](const Tema& t) { alan_->setMinimumHeight(t.olcu(48)); });
    // Alanın önünde arama simgesi (fareye saydam, erişilebilirlikte yok).
    auto* satir = new QHBoxLayout;
    satir->setSpacing(8);
    auto* simge = new SatisSimgeEtiketi(SatisSimgesi::arama, 24);
    satir->addWidget(simge, 0, Qt::AlignVCenter);
    satir->addWidget(alan_, 1);
    l->addLayout(satir);
    gosterilinceOdakla(alan_);

    durum_ =
        new UrunAramaDurumu(alan_, std::move(okuma), std::move(onSecildi), std::move(bulunamadi));

    auto* liste = new AramaListesi;
    liste->setObjectName(QStringLiteral("urun-arama-sonuclari"));
    liste_ = liste;
    listeIci_ = new QWidget;
    listeDuzeni_ = new QVBoxLayout(listeIci_);
    listeDuzeni_->setContentsMargins(0, 0, 0, 0);
    listeDuzeni_->setSpacing(0);
    liste_->setWidget(listeIci_);
    listeIci_->setAutoFillBackground(false);
    liste_->hide();
    l->addWidget(liste_);
    bulunamadi_ = new CanliEtiket;
    bulunamadi_->setObjectName(QStringLiteral("urun-arama-yok"));
    bulunamadi_->setProperty("ikincil", true);
    l->addWidget(bulunamadi_);

    // Yazılan her değişiklik aranır; aynı olay turundaki değişiklikler (okuyucunun art arda
    // gelen tuşları) bir kez aranır. Enter ve seçim bekleyen aramayı gereksiz kılar.
    auto* zamanlayici = new QTimer(this);
    zamanlayici->setSingleShot(true);
    zamanlayici->setInterval(0);
    connect(zamanlayici, &QTimer::timeout, this,
            korumali("ürün arama", [this] { durum_->degisti(); }));
    connect(alan_, &QLineEdit::textEdited, this,
            korumali("ürün arama", [zamanlayici] { zamanlayici->start(); }));
    connect(alan_, &QLineEdit::returnPressed, this, korumali("ürün arama", [this, zamanlayici] {
                zamanlayici->stop();
                durum_->gonder();
            }));
    durum_->dinle(this, [this] { listeyiKur(); });
}

QList<urun_arama::UrunSatiri*> UrunArama::satirlar() const {
    // Silinmeyi bekleyen satırlar sayılmaz (aynı turda kurulan yeni liste onlarla karışmaz).
    QList<urun_arama::UrunSatiri*> l;
    for (auto* s :
         listeIci_->findChildren<urun_arama::UrunSatiri*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (takiliMi(s)) l << s;
    }
    return l;
}

void UrunArama::listeyiKur() {
    // Aynı ürünlerin satırları yeniden kurulmaz (fiyatları yeniden çözülmez).
    const auto& sonuclar = durum_->sonuclar();
    const QList<urun_arama::UrunSatiri*> eski = satirlar();
    bool ayni = eski.size() == qsizetype(sonuclar.size());
    for (qsizetype i = 0; ayni && i < eski.size(); ++i) {
        ayni = eski[i]->urun().id == sonuclar[size_t(i)].id &&
               eski[i]->urun().ad == sonuclar[size_t(i)].ad;
    }
    if (!ayni) {
        const bool odakListede = listeIci_->isAncestorOf(QApplication::focusWidget());
        for (auto* s : eski) {
            listeDuzeni_->removeWidget(s);
            kaldirVeSil(s);
        }
        const auto okuma = durum_->okuma();
        for (const UrunOzeti& u : sonuclar) {
            auto* satir = new urun_arama::UrunSatiri(u, okuma.get(), {}, listeIci_);
            // Satır kendi ürününü verir: liste sonra değişse de seçilen budur.
            QPointer<UrunAramaDurumu> durum = durum_;
            connect(satir, &QAbstractButton::clicked, this, korumali("ürün satırı", [durum, satir] {
                        if (durum) durum->sec(satir->urun());
                    }));
            listeDuzeni_->addWidget(satir);
        }
        if (odakListede) alan_->setFocus(Qt::OtherFocusReason);
    }
    liste_->setVisible(!sonuclar.empty());
    liste_->updateGeometry();
    // Boş liste sessiz kalmaz: yazılan metne uyan ürün yok.
    bulunamadi_->goster(sonuclar.empty() && !alan_->text().trimmed().isEmpty() ? kUrunBulunamadi
                                                                               : QString());
}

}  // namespace lorbek
