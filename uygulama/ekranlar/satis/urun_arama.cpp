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

#include "altyapi/gorev_grubu.h"
#include "altyapi/is_parcacigi.h"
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
                                 std::function<void(const QString&)> bulunamadi,
                                 AramaCalistirici calistirici)
    : Gozlenebilir(kontrol),
      kontrol_(kontrol),
      okuma_(std::move(okuma)),
      onSecildi_(std::move(onSecildi)),
      bulunamadi_(std::move(bulunamadi)),
      calistirici_(std::move(calistirici)),
      enYeni_(std::make_shared<std::atomic<std::uint64_t>>(0)),
      gorevler_(std::make_unique<GorevGrubu>("ürün arama")) {
    if (!calistirici_) {
        calistirici_ = [](std::function<UrunAramaSonucu()> is) {
            return isParcacigindaCalistir(std::move(is));
        };
    }
}

UrunAramaDurumu::~UrunAramaDurumu() {
    // Yürüyen arama kesilir; sonucu gelse de kimseye yazılmaz.
    enYeni_->store(++nesil_);
}

std::shared_ptr<KesintiOkuma> UrunAramaDurumu::okuma() const {
    return okuma_ ? okuma_() : nullptr;
}

QCoro::Task<> UrunAramaDurumu::sessizlik() const {
    return gorevler_->sessizlik();
}

void UrunAramaDurumu::yeniNesil() {
    enYeni_->store(++nesil_);
    bekleyen_.reset();
}

UrunAramaSonucu UrunAramaDurumu::hemenAra(KesintiOkuma& okuma, const QString& metin) {
    return okuVeya("ürün arama", UrunAramaSonucu{}, [&] {
        UrunAramaSonucu s;
        s.urunler = okuma.urunAra(metin, kSinir);
        if (s.urunler.empty()) return s;
        // Satırların fiyatları tek bağlamla: ayarlar ve listeler bir kez okunur.
        const auto baglam = okuma.fiyatBaglami();
        for (const UrunOzeti& u : s.urunler) {
            const auto f = KesintiOkuma::fiyatCoz(u, std::nullopt, std::nullopt, baglam);
            s.fiyatlar.push_back(f ? std::optional<QString>(f->brutFiyat) : std::nullopt);
        }
        return s;
    });
}

void UrunAramaDurumu::sonuclariKoy(UrunAramaSonucu sonuc) {
    sonuc_ = std::move(sonuc);
    bildir();
}

void UrunAramaDurumu::degisti() {
    const QString metin = kontrol_->text();
    yeniNesil();
    const auto o = okuma();
    if (!o || metin.trimmed().isEmpty()) {
        sonuclariKoy({});
        return;
    }
    const bool yurur = okuVeya("ürün arama", false, [&] { return o->urunAramasiYurur(metin); });
    if (!yurur) {
        sonuclariKoy(hemenAra(*o, metin));
        return;
    }
    bekleyen_ = Istek{metin, nesil_, false};
    if (!calisiyor_) siradakiniBaslat();
    // Önceki anahtarın boş sonucu, arama sürerken "Ürün bulunamadı" diye kalmasın.
    if (sonuc_.urunler.empty()) bildir();
}

void UrunAramaDurumu::gonder() {
    const QString metin = kontrol_->text().trimmed();
    kontrol_->clear();
    yeniNesil();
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
    if (!o) {
        karar(metin, {});
        return;
    }
    if (okuVeya("ürün arama", false, [&] { return o->urunAramasiYurur(metin); })) {
        bekleyen_ = Istek{metin, nesil_, true};
        if (!calisiyor_) siradakiniBaslat();
        return;
    }
    karar(metin, hemenAra(*o, metin));
}

void UrunAramaDurumu::karar(const QString& metin, UrunAramaSonucu eslesenler) {
    if (eslesenler.urunler.size() == 1) {
        if (onSecildi_) onSecildi_({eslesenler.urunler.front(), std::nullopt});
        return;
    }
    if (eslesenler.urunler.empty()) {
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
    yeniNesil();
    sonuclariKoy({});
    kontrol_->setFocus(Qt::OtherFocusReason);
    if (onSecildi_) onSecildi_({secilen, std::nullopt});
}

void UrunAramaDurumu::siradakiniBaslat() {
    if (!bekleyen_) return;
    Istek istek = std::move(*bekleyen_);
    bekleyen_.reset();
    const auto o = okuma();
    if (!o || istek.nesil != nesil_) return;
    // Gün GUI iş parçacığında alınır: okuma modelinin saati iş parçacığından çağrılmaz.
    QString gun;
    try {
        gun = o->bugun();
    } catch (const Hata&) {
        korumaRaporu("ürün arama", std::current_exception());
        return;
    }
    calisiyor_ = true;
    gorevler_->baslat("ürün arama", arkadaAra(std::move(istek), o, std::move(gun)));
}

QCoro::Task<> UrunAramaDurumu::arkadaAra(Istek istek, std::shared_ptr<KesintiOkuma> okuma,
                                         QString gun) {
    QPointer<UrunAramaDurumu> self(this);
    auto is = [okuma, metin = istek.metin, gun, enYeni = enYeni_, nesil = istek.nesil] {
        // Bağlantı arama boyunca bu iş parçacığınındır; daha yeni bir arama istenince (ya da
        // Enter, seçim) yürüyen adım kesilir ve kilit hemen bırakılır.
        return okuma->kesilebilir(
            [&] { return enYeni->load() != nesil; },
            [&] {
                UrunAramaSonucu s;
                s.urunler = okuma->urunAra(metin, kSinir);
                if (s.urunler.empty()) return s;
                const auto baglam = okuma->fiyatBaglami(gun);
                for (const UrunOzeti& u : s.urunler) {
                    const auto f = KesintiOkuma::fiyatCoz(u, std::nullopt, std::nullopt, baglam);
                    s.fiyatlar.push_back(f ? std::optional<QString>(f->brutFiyat) : std::nullopt);
                }
                return s;
            });
    };
    std::optional<UrunAramaSonucu> sonuc;
    std::exception_ptr hata;
    try {
        auto gorev = calistirici_(std::move(is));
        sonuc = co_await gorev;
    } catch (const IptalHatasi&) {
        // Daha yeni bir arama istendi: bu aramanın sonucu yok.
    } catch (const DegerTuruHatasi&) {
        // Okunamayan saklı değer: hemen aramadaki gibi raporlanır, sonuç boştur.
        korumaRaporu("ürün arama", std::current_exception());
        sonuc.emplace();
    } catch (...) {
        hata = std::current_exception();
    }
    if (!self) {
        if (hata) std::rethrow_exception(hata);
        co_return;
    }
    calisiyor_ = false;
    // Yalnız en yeni aramanın sonucu yazılır: arada başka bir arama, Enter ya da seçim olduysa
    // bu sonuç eskidir.
    if (sonuc && istek.nesil == nesil_) {
        if (istek.gonderim) {
            karar(istek.metin, std::move(*sonuc));
        } else {
            sonuclariKoy(std::move(*sonuc));
        }
    }
    if (self) siradakiniBaslat();
    if (hata) std::rethrow_exception(hata);
}

// --- UrunSatiri ------------------------------------------------------------------------

namespace urun_arama {

UrunSatiri::UrunSatiri(const UrunOzeti& urun, const std::optional<QString>& fiyat,
                       std::function<void()> dokunuldu, QWidget* ust)
    : QAbstractButton(ust), urun_(urun) {
    setFocusPolicy(Qt::StrongFocus);
    // Dar sütunda satır daralır, ad satır kırar ve satır kırılan adın boyunca uzar (düğmenin
    // öntanımlı ilkesi adın tek satırlık genişliğinin altına inmez, liste yana taşardı; sabit
    // yükseklik kırılan adı keserdi).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setObjectName(QStringLiteral("urun-satiri-") + QString::number(urun.id));
    auto* l = new QHBoxLayout(this);
    l->setSpacing(12);
    ad_ = new QLabel(urun.ad);
    ad_->setTextFormat(Qt::PlainText);
    ad_->setWordWrap(true);
    ad_->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(ad_, 1);
    fiyat_ = new QLabel(fiyat ? tlGoster(Dec(*fiyat)) : kFiyatYokElle);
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

    setAccessibleName(
        fiyat ? urun.ad + QStringLiteral(" ürününü sepete ekle, fiyat ") + tutarOkunus(Dec(*fiyat))
              : urun.ad + QStringLiteral(" ürününü sepete ekle, ") + kucukHarf(kFiyatYokElle));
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
        const auto& fiyatlar = durum_->fiyatlar();
        for (std::size_t i = 0; i < sonuclar.size(); ++i) {
            const UrunOzeti& u = sonuclar[i];
            auto* satir = new urun_arama::UrunSatiri(
                u, i < fiyatlar.size() ? fiyatlar[i] : std::nullopt, {}, listeIci_);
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
    const bool bos = sonuclar.empty() && !durum_->ariyor() && !alan_->text().trimmed().isEmpty();
    bulunamadi_->goster(bos ? kUrunBulunamadi : QString());
}

}  // namespace lorbek
