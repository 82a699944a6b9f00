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
#include <utility>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/duyur.h"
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
// Sonuç satırının en az boyu dokunma hedefidir (48); büyük yazıda satırı yazısı büyütür. Yazı
// ölçeğiyle büyüyen en az boy tek satırlık adı da iki katı yükseklikte tutuyordu: alçak pencerede
// ikinci sonuç görünmüyordu.
constexpr int kSatirEnAz = 48;

// Sonuçların kayan listesi: içeriği kadar, en çok 280 yüksekliğinde.
class AramaListesi : public QScrollArea {
  public:
    AramaListesi() {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        // Odak satırlara gider (odaktaki satırı liste görünür kaydırır); listenin kendisi Tab'da
        // çerçevesiz, görünmez bir durak olurdu.
        setFocusPolicy(Qt::NoFocus);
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
                                 OkumaCalistirici calistirici)
    : Gozlenebilir(kontrol),
      kontrol_(kontrol),
      okumaIslevi_(std::move(okuma)),
      onSecildi_(std::move(onSecildi)),
      bulunamadi_(std::move(bulunamadi)) {
    okuma_.setCalistirici(std::move(calistirici));
}

// Yürüyen arama ve bekleyen kararlar okumanın yıkıcısında kesilir; sonuçları kimseye yazılmaz.
UrunAramaDurumu::~UrunAramaDurumu() = default;

std::shared_ptr<KesintiOkuma> UrunAramaDurumu::okuma() const {
    return okumaIslevi_ ? okumaIslevi_() : nullptr;
}

QString UrunAramaDurumu::durumSatiri() const {
    return altSatir_ && altSatir_->metin == kontrol_->text() ? altSatir_->ileti : QString();
}

bool UrunAramaDurumu::durumHatasi() const {
    return altSatir_ && altSatir_->hata && altSatir_->metin == kontrol_->text();
}

UrunAramaSonucu UrunAramaDurumu::ara(KesintiOkuma& okuma, const QString& metin,
                                     const QString& gun) {
    UrunAramaSonucu s;
    s.urunler = okuma.urunAra(metin, kSinir);
    if (s.urunler.empty()) return s;
    // Satırların fiyatları tek bağlamla: ayarlar ve listeler bir kez okunur.
    const auto baglam = okuma.fiyatBaglami(gun);
    for (const UrunOzeti& u : s.urunler) {
        const auto f = KesintiOkuma::fiyatCoz(u, std::nullopt, std::nullopt, baglam);
        s.fiyatlar.push_back(f ? std::optional<QString>(f->brutFiyat) : std::nullopt);
    }
    return s;
}

UrunAramaDurumu::Karar UrunAramaDurumu::kararOku(KesintiOkuma& okuma, const QString& metin,
                                                 const QString& gun) {
    // Barkod önce: okuyucudan gelen kodda ad araması hiç yapılmaz (sonuç aynıdır).
    Karar k;
    if (auto barkodlu = okuma.barkodBul(metin)) {
        const auto birim = okuma.barkodBirimi(*barkodlu, metin);
        k.barkodlu = UrunSecimi{std::move(*barkodlu), birim};
        return k;
    }
    k.eslesenler = ara(okuma, metin, gun);
    return k;
}

template <class F>
bool UrunAramaDurumu::dene(F&& is) {
    try {
        std::forward<F>(is)();
        return true;
    } catch (...) {
        const auto hata = std::current_exception();
        if (kapaliVeritabani(hata)) {
            // Şirket değişirken kapanan veritabanı: yeni okuma modeli gelir, ekran sessiz kalır.
            sonuclariKoy({});
        } else {
            korumaRaporu("ürün arama", hata);
            hataKoy(kontrol_->text(), okumaHatasiMetni(hata));
        }
    }
    return false;
}

void UrunAramaDurumu::sonuclariKoy(UrunAramaSonucu sonuc) {
    sonuc_ = std::move(sonuc);
    bildir();
}

void UrunAramaDurumu::sonucKoy(const QString& metin, UrunAramaSonucu sonuc) {
    duyurulanHata_.reset();
    // Eşleşme yoksa söylenir; yalnız bu metnin biten aramasında (durumSatiri metni karşılaştırır).
    if (sonuc.urunler.empty()) {
        altSatir_ = AltSatir{metin, kUrunBulunamadi, false};
    } else {
        altSatir_.reset();
    }
    const bool eslesmeVar = !sonuc.urunler.empty();
    sonuclariKoy(std::move(sonuc));
    emit sonucGosterildi(eslesmeVar);
}

void UrunAramaDurumu::hataKoy(const QString& metin, const QString& ileti) {
    // Okunamayan arama "Ürün bulunamadı" değildir: hatası gösterilir ve (her tuşta değil, ileti
    // değişince) duyurulur.
    const QString satir = QStringLiteral("Ürünler okunamadı; ") + ileti;
    altSatir_ = AltSatir{metin, satir, true};
    sonuclariKoy({});
    emit sonucGosterildi(false);
    if (duyurulanHata_ != satir) duyur(kontrol_, satir);
    duyurulanHata_ = satir;
}

void UrunAramaDurumu::bulunamadiyiKaldir() {
    if (!altSatir_) return;
    altSatir_.reset();
    bildir();
}

void UrunAramaDurumu::degisti() {
    const QString metin = kontrol_->text();
    emit yazildi();
    altSatir_.reset();
    // Önceki tuşların aramaları eskidi (kararlar kalır).
    okuma_.dusur();
    const auto o = okuma();
    if (!o || metin.trimmed().isEmpty()) {
        sonuclariKoy({});
        return;
    }
    // Sonucu beklenen bir karar varken yeni metin de sıraya, onun ardına girer: kararın sonucu
    // bu metnin sonucundan sonra gelip onu eskitmez.
    bool arkada = okuma_.kararBekliyor();
    QString gun;
    std::optional<UrunAramaSonucu> hemen;
    // Gün GUI iş parçacığında alınır: okuma modelinin saati iş parçacığından çağrılmaz.
    if (!dene([&] {
            gun = o->bugun();
            if (!arkada) arkada = o->urunAramasiYurur(metin);
            if (!arkada) hemen = ara(*o, metin, gun);
        })) {
        return;
    }
    if (hemen) {
        sonucKoy(metin, std::move(*hemen));
        return;
    }
    okuma_.iste<UrunAramaSonucu>(
        o, [metin, gun](KesintiOkuma& k) { return ara(k, metin, gun); },
        {[this, metin](UrunAramaSonucu s) { sonucKoy(metin, std::move(s)); },
         [this, metin](const QString& ileti) { hataKoy(metin, ileti); },
         [this] { sonuclariKoy({}); }});
    // Önceki metnin "Ürün bulunamadı"sı arama sürerken kalmaz.
    bildir();
}

void UrunAramaDurumu::gonder() {
    const QString metin = kontrol_->text().trimmed();
    kontrol_->clear();
    // Bekleyen tuş aramaları eskidi; kararlar kalır.
    okuma_.dusur();
    altSatir_.reset();
    sonuclariKoy({});
    kontrol_->setFocus(Qt::OtherFocusReason);
    if (metin.isEmpty()) return;
    const auto o = okuma();
    if (!o) {
        kararVer(metin, {});
        return;
    }
    // Sırada karar yoksa barkod ve indeksli arama GUI'de, hemen; yürüyen arama ya da önceki bir
    // kararın ardındaki karar iş parçacığında, sırayla.
    const bool sirada = okuma_.kararBekliyor();
    QString gun;
    std::optional<Karar> hemen;
    if (!dene([&] {
            gun = o->bugun();
            if (sirada) return;
            if (auto barkodlu = o->barkodBul(metin)) {
                const auto birim = o->barkodBirimi(*barkodlu, metin);
                hemen = Karar{UrunSecimi{std::move(*barkodlu), birim}, {}};
            } else if (!o->urunAramasiYurur(metin)) {
                hemen = Karar{std::nullopt, ara(*o, metin, gun)};
            }
        })) {
        return;
    }
    if (hemen) {
        kararVer(metin, std::move(*hemen));
        return;
    }
    okuma_.iste<Karar>(
        o, [metin, gun](KesintiOkuma& k) { return kararOku(k, metin, gun); },
        {[this, metin](Karar k) { kararVer(metin, std::move(k)); },
         [this](const QString& ileti) { hataKoy(kontrol_->text(), ileti); },
         {}},
        true);
}

void UrunAramaDurumu::kararVer(const QString& metin, Karar karar) {
    if (karar.barkodlu) {
        if (onSecildi_) onSecildi_(*karar.barkodlu);
        return;
    }
    UrunAramaSonucu& eslesenler = karar.eslesenler;
    if (eslesenler.urunler.size() == 1) {
        if (onSecildi_) onSecildi_({eslesenler.urunler.front(), std::nullopt});
        return;
    }
    if (eslesenler.urunler.empty()) {
        if (bulunamadi_) bulunamadi_(metin);
        return;
    }
    // Birden çok eşleşme: metin geri konur, liste seçilmek üzere kalır. Enter'dan sonra yazılmaya
    // devam edildiyse (ya da sırada bir karar daha varsa) alan yazılanındır; yeni metin kendi
    // aramasıyla listelenir, yazılan tuşlar silinmez.
    if (!kontrol_->text().isEmpty() || okuma_.kararBekliyor()) return;
    kontrol_->setText(metin);
    kontrol_->setCursorPosition(int(metin.size()));
    sonuclariKoy(std::move(eslesenler));
    emit sonucGosterildi(true);
}

void UrunAramaDurumu::sec(const UrunOzeti& urun) {
    const UrunOzeti secilen = urun;  // sonuçlar boşalınca da geçerli
    kontrol_->clear();
    okuma_.dusur();
    altSatir_.reset();
    sonuclariKoy({});
    kontrol_->setFocus(Qt::OtherFocusReason);
    if (onSecildi_) onSecildi_({secilen, std::nullopt});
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
    setProperty("sonucSatiri", true);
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
        setMinimumHeight(kSatirEnAz);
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
    s.setHeight(std::max(s.height(), kSatirEnAz));
    return s;
}

QSize UrunSatiri::minimumSizeHint() const {
    QSize s = QAbstractButton::minimumSizeHint();
    s.setHeight(std::max(s.height(), kSatirEnAz));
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
    // Galerinin denetimi: açık sonuçların en az ikisi kaydırmadan görünür.
    liste->setProperty("sonucListesi", true);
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
    connect(alan_, &QLineEdit::textEdited, this, korumali("ürün arama", [this, zamanlayici] {
                satiriKur();
                zamanlayici->start();
            }));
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

int UrunArama::satirSinirinda(int sinir) const {
    const int genislik = listeIci_->width() > 0 ? listeIci_->width() : liste_->viewport()->width();
    const int ara = std::max(0, listeDuzeni_->spacing());
    int toplam = 0;
    for (const auto* s : satirlar()) {
        const int h = s->hasHeightForWidth() ? s->heightForWidth(std::max(1, genislik))
                                             : s->sizeHint().height();
        const int yeni =
            toplam + (toplam > 0 ? ara : 0) + std::max(h, s->minimumSizeHint().height());
        if (yeni > sinir && toplam > 0) break;
        toplam = yeni;
        if (toplam >= sinir) break;
    }
    return toplam > 0 ? toplam : sinir;
}

int UrunArama::ilkSatirlarBoyu(int n) const {
    const int genislik = listeIci_->width() > 0 ? listeIci_->width() : liste_->viewport()->width();
    const int ara = std::max(0, listeDuzeni_->spacing());
    int toplam = 0, sayi = 0;
    for (const auto* s : satirlar()) {
        if (sayi++ == n) break;
        const int h = s->hasHeightForWidth() ? s->heightForWidth(std::max(1, genislik))
                                             : s->sizeHint().height();
        toplam += (toplam > 0 ? ara : 0) + std::max(h, s->minimumSizeHint().height());
    }
    return toplam;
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
    satiriKur();
}

void UrunArama::satiriKur() {
    // Boş liste sessiz kalmaz: yazılan metne uyan ürün yok ya da okunamadı. Satır yalnız şimdiki
    // metnin biten aramasınındır: tuşla hemen gider.
    const bool hata = durum_->durumHatasi();
    if (bulunamadi_->property("ikincil").toBool() == hata)
        bulunamadi_->setProperty("ikincil", !hata);
    bulunamadi_->goster(durum_->durumSatiri(), hata);
}

}  // namespace lorbek
