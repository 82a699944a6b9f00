#include "ekranlar/satis/satis_ekrani.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/saran_duzen.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "ekranlar/satis/satis_dialoglari.h"
#include "ekranlar/satis/satis_simgeleri.h"
#include "hatalar.h"
#include "hesap/hesap_hatasi.h"
#include "kesinti/fiyat_cozumu.h"
#include "kesinti/kesinti_okuma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"
#include "ses/asistan_kanali.h"
#include "ses/metin_normal.h"
#include "ses/okunus.h"

namespace lorbek {

const QString kSepetBos = QStringLiteral("Sepet boş. Ürün arayın ya da barkod okutun.");

namespace {

// Sepet kartının düzeni: genişliğe göre yükseklik sonuçlarını son birkaç genişlik için tutar.
// Kaydırma alanı sepetin yüksekliğini her okutmada birden çok genişlikle (önerilen ve gerçek)
// sorar; Qt'nin düzeni yalnız son genişliği tuttuğundan her sorguda bütün kartların sarılan
// yazıları yeniden dizilirdi (yüz satırlık sepette bir okutmanın süresinin yarısı). Düzen
// geçersizleşince (bir yazı, boyut ya da tema değişince) hepsi düşer.
class SatisKartDuzeni : public QVBoxLayout {
  public:
    using QVBoxLayout::QVBoxLayout;
    int heightForWidth(int w) const override { return bul(w).yukseklik; }
    int minimumHeightForWidth(int w) const override { return bul(w).enAz; }
    void invalidate() override {
        dolu_ = 0;
        sonraki_ = 0;
        QVBoxLayout::invalidate();
    }

  private:
    struct Kayit {
        int genislik = 0;
        int yukseklik = 0;
        int enAz = 0;
    };
    const Kayit& bul(int w) const {
        for (int i = 0; i < dolu_; ++i) {
            if (kayitlar_[std::size_t(i)].genislik == w) return kayitlar_[std::size_t(i)];
        }
        Kayit& k = kayitlar_[std::size_t(sonraki_)];
        k = {w, QVBoxLayout::heightForWidth(w), -1};
        sonraki_ = (sonraki_ + 1) % int(kayitlar_.size());
        dolu_ = std::min(dolu_ + 1, int(kayitlar_.size()));
        // Qt'nin en az yüksekliği yüksekliği yeniden (sanal çağrıyla) sorar: kayıt artık hazır.
        k.enAz = QVBoxLayout::minimumHeightForWidth(w);
        return k;
    }
    mutable std::array<Kayit, 4> kayitlar_{};
    mutable int dolu_ = 0;
    mutable int sonraki_ = 0;
};

// Sözlü birimin eşanlamlıları (eşleşme anahtarlarıyla).
QStringList birimGrubu(const QString& birim) {
    static const QList<QStringList> gruplar = {
        {QStringLiteral("kg"), QStringLiteral("kilo"), QStringLiteral("kilogram")},
        {QStringLiteral("g"), QStringLiteral("gr"), QStringLiteral("gram")},
        {QStringLiteral("l"), QStringLiteral("lt"), QStringLiteral("litre")},
        {QStringLiteral("adet"), QStringLiteral("ad")},
        {QStringLiteral("paket"), QStringLiteral("pk")},
        {QStringLiteral("koli")},
        {QStringLiteral("m"), QStringLiteral("metre"), QStringLiteral("mt")},
    };
    static const QStringList anahtarlar = {QStringLiteral("kg"),    QStringLiteral("g"),
                                           QStringLiteral("lt"),    QStringLiteral("adet"),
                                           QStringLiteral("paket"), QStringLiteral("koli"),
                                           QStringLiteral("m")};
    const QString a = adAnahtari(birim);
    for (qsizetype i = 0; i < anahtarlar.size(); ++i) {
        if (anahtarlar[i] == a) return gruplar[i];
    }
    return {a};
}

QLabel* satisEtiketi(const QString& metin = {}) {
    auto* l = new QLabel(metin);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// Satır adının gösterimi: boşluksuz uzun bir parça (yapıştırılmış uzun ad, emoji dizisi) kartı
// genişletip silme düğmesini ekran dışına itmesin diye her birkaç harfte bir satır kırılabilir
// (sıfır genişlikli boşluk, harf kümelerinin arasına). Okunan ad her zaman tam addır.
QString sarilabilirAd(const QString& ad) {
    constexpr int kParca = 12;
    QString sonuc;
    sonuc.reserve(ad.size() + ad.size() / kParca);
    QTextBoundaryFinder kume(QTextBoundaryFinder::Grapheme, ad);
    qsizetype bas = 0;
    int parcadaki = 0;
    for (qsizetype son = kume.toNextBoundary(); son > 0; son = kume.toNextBoundary()) {
        const QStringView harf = QStringView(ad).sliced(bas, son - bas);
        if (harf.front().isSpace()) {
            parcadaki = 0;
        } else if (parcadaki == kParca) {
            sonuc += QChar(0x200B);
            parcadaki = 0;
        }
        sonuc += harf;
        if (!harf.front().isSpace()) ++parcadaki;
        bas = son;
    }
    return sonuc;
}

// Miktarın gösterimi: ondalık virgülle, birimi varsa arkasında.
QString miktarBirimli(const SepetKalemi& k) {
    const QString m = miktarGoster(k.miktar);
    return k.birim ? m + QLatin1Char(' ') + *k.birim : m;
}

QString iskontoMetni(const IskontoHaritasi& iskonto) {
    if (!iskonto || !iskonto->is_object()) return {};
    const auto deger = iskonto->find("value");
    if (deger == iskonto->end() || deger->is_null()) return {};
    try {
        const Dec d(*deger);
        const auto tur = iskonto->find("type");
        if (tur != iskonto->end() && *tur == "rate") {
            return QStringLiteral("İskonto: %") + tutarGoster(d.multipliedBy(Dec(100)));
        }
        return QStringLiteral("İskonto: ") + tlGoster(d);
    } catch (const BicimHatasi&) {
        return {};
    }
}

// Kaydırılan içerik ve onun kapları: boyu değişince (yeni kart, silinen kart) yalnız açılan ya da
// değişen yer yeniden çizilir; kaplar kendileri bir şey çizmez, kartlar yerlerini kendileri
// bildirir. Kaydırılan içerik ayrıca sayfanın zeminiyle kendini doldurur (opak): kaydırma mevcut
// görüntüyü kaydırır, yalnız açılan şerit çizilir (yüz satırlık sepette her okutma listeyi
// kaydırır).
void sabitIcerik(QWidget* w, bool zeminli = false) {
    w->setAttribute(Qt::WA_StaticContents);
    if (zeminli) {
        w->setProperty("sayfa", true);
        w->setAttribute(Qt::WA_StyledBackground);
        w->setAutoFillBackground(true);
    }
}

// Sepet listesinin kaplarının düzeni: içindekileri her zaman gereken boylarıyla dizer. Qt alttaki
// kabı, üstteki onu büyütmeden (yeni kart, uzayan ileti) ya da küçültmeden (silinen kart) önce eski
// boyuyla dizer: yüz kartın hepsi bir tur sıkışıp (ya da uzayıp) sonraki turda eski boyuna dönerdi,
// her biri iki kez yeniden dizilip çizilirdi. Kaplar kaydırma alanında, altlarında esneyen boşlukla
// durur; gereken boya hemen ardından gelirler. `enAzGereken`: yalnız daralmaz (kaydırılan içerik
// görünen alanı doldurur, fazlası alttaki boşluğa gider).
class SepetKabiDuzeni : public QVBoxLayout {
  public:
    explicit SepetKabiDuzeni(QWidget* kap, bool enAzGereken = false)
        : QVBoxLayout(kap), enAzGereken_(enAzGereken) {}
    void setGeometry(const QRect& r) override {
        QRect g = r;
        if (hasHeightForWidth()) {
            const int gereken = heightForWidth(r.width());
            if (!enAzGereken_ || gereken > r.height()) g.setHeight(gereken);
        }
        QVBoxLayout::setGeometry(g);
    }

  private:
    bool enAzGereken_;
};

// Kaydırılan liste: içeriğin yüksekliği kadar ister, kalan yeri toplam ve düğmeye bırakır.
class SatisKaydirmasi : public QScrollArea {
  public:
    SatisKaydirmasi() {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
    }
};

// Üst kısmın (başlık, arama, ileti) alanı. Tek sütunda içeriği kadar yer ister: arama sepetle aynı
// listede değildir, odaktaki arama ile yeni satır birbirini görünen yerden itmez. İki sütunda sol
// sütunun tamamını alır.
class UstKaydirma : public SatisKaydirmasi {
  public:
    // Çubuğu yok: düzen üst kısmı sığdırır (sığmayan pencerede odaktaki arama görünür kaydırılır);
    // arama sonuçlarının kendi çubuğuyla yan yana iki çubuk olmaz.
    UstKaydirma() { setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }
    void icerikBoyunda(bool b) {
        if (b == icerikBoyu_) return;
        icerikBoyu_ = b;
        setSizePolicy(QSizePolicy::Preferred, b ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        updateGeometry();
    }
    QSize sizeHint() const override {
        QSize s = SatisKaydirmasi::sizeHint();
        if (icerikBoyu_) s.setHeight(icerikYuksekligi());
        return s;
    }
    QSize minimumSizeHint() const override {
        return {SatisKaydirmasi::minimumSizeHint().width(), icerikBoyu_ ? icerikYuksekligi() : 1};
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // İçerik uzayıp kısalınca (ileti, arama sonuçları) alan da.
        if (icerikBoyu_ && o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
        return SatisKaydirmasi::eventFilter(o, e);
    }
    void resizeEvent(QResizeEvent* e) override {
        SatisKaydirmasi::resizeEvent(e);
        if (icerikBoyu_ && icerikYuksekligi() != height()) updateGeometry();
    }

  private:
    int icerikYuksekligi() const {
        const QWidget* w = widget();
        if (!w) return 0;
        const int g = std::max(1, width());
        return w->hasHeightForWidth() ? w->heightForWidth(g) : w->sizeHint().height();
    }
    bool icerikBoyu_ = false;
};

// Satırın ekranda görünen değerleri (tutar dışında: genel iskonto bütün tutarları değiştirir,
// hiçbir satırı "değişen" yapmaz).
QString satirImzasi(const SepetKalemi& k) {
    QString s = k.ad + u'\x1f' + k.miktar + u'\x1f' + k.birim.value_or(QString()) + u'\x1f' +
                k.birimFiyat + u'\x1f' + k.uyari.value_or(QString()) + u'\x1f';
    if (k.iskonto) s += QString::fromStdString(k.iskonto->dump());
    return s;
}

}  // namespace

QString satirTutari(const SepetDurumu& sepet, qsizetype indeks) {
    const auto& ozet = sepet.ozet();
    if (ozet && indeks >= 0 && indeks < qsizetype(ozet->sepet.lines.size())) {
        return ozet->sepet.lines[size_t(indeks)].net;
    }
    const auto& kalemler = sepet.kalemler();
    if (indeks < 0 || indeks >= qsizetype(kalemler.size())) return QStringLiteral("0.00");
    const SepetKalemi& k = kalemler[size_t(indeks)];
    try {
        return PosCartMath::lineGross(Dec(k.miktar), Dec(k.birimFiyat));
    } catch (const BicimHatasi&) {
        return QStringLiteral("0.00");
    }
}

// --- SatisEkraniDurumu -----------------------------------------------------------------

SatisEkraniDurumu::SatisEkraniDurumu(QWidget* ekran, YeniCariAcici yeniCariAc,
                                     TaslakAyari seritAyari)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      yeniCariAc_(std::move(yeniCariAc)),
      seritAyari_(std::move(seritAyari)) {}

SatisEkraniDurumu::~SatisEkraniDurumu() {
    disconnect(kanalBaglantisi_);
    if (kanal_ && sepet_) kanal_->sepetiBirak(sepet_.get());
}

bool SatisEkraniDurumu::gitti() const {
    return !takiliMi(ekran_.data());
}

std::shared_ptr<KesintiOkuma> SatisEkraniDurumu::okuma() const {
    const auto* kapsam = KurulumKapsami::maybeOf(ekran_.data());
    if (!kapsam || !kapsam->kurulum()) return nullptr;
    return kapsam->kurulum()->okuma();
}

void SatisEkraniDurumu::sepetiKur() {
    if (sepet_) return;
    const auto o = okuma();
    if (!o) return;
    std::weak_ptr<KesintiOkuma> zayif = o;
    sepet_ = std::make_shared<SepetDurumu>(o, [zayif]() -> std::optional<std::int64_t> {
        const auto okuma = zayif.lock();
        if (!okuma) return std::nullopt;
        const auto kasa = okuma->etkinKasa();
        return kasa ? kasa->fiyatListesiId : std::nullopt;
    });
    sepetIzi_ = sepetIzi();
    connect(sepet_.get(), &Gozlenebilir::degisti, this,
            korumali("satış iletisi", [this] { sepetDegisti(); }));
    bildir();
}

std::vector<SatisEkraniDurumu::SatirIzi> SatisEkraniDurumu::sepetIzi() const {
    std::vector<SatirIzi> iz;
    if (!sepet_) return iz;
    iz.reserve(sepet_->kalemler().size());
    for (const SepetKalemi& k : sepet_->kalemler())
        iz.push_back({k.no, k.ad, k.miktar, k.birim.value_or(QString())});
    return iz;
}

void SatisEkraniDurumu::sepetDegisti() {
    // Ekranın kendi işleri sepeti değiştirip hemen iletisini verir; yalnız iletisiz kalan
    // değişiklik (asistanın sepet komutu) bir sonraki turda adlandırılır.
    if (izBekliyor_) return;
    izBekliyor_ = true;
    degisiklikSirasi_ = mesajSirasi_;
    QTimer::singleShot(0, this, korumali("satış iletisi", [this] { iletiyiSepeteUydur(); }));
}

void SatisEkraniDurumu::iletiyiSepeteUydur() {
    izBekliyor_ = false;
    std::vector<SatirIzi> yeni = sepetIzi();
    const std::vector<SatirIzi> eski = std::exchange(sepetIzi_, yeni);
    if (mesajSirasi_ != degisiklikSirasi_ || !mesaj_ || gitti()) return;
    QHash<std::uint64_t, const SatirIzi*> eskiler;
    for (const SatirIzi& s : eski) eskiler.insert(s.no, &s);
    QStringList eklenen, degisen;
    for (const SatirIzi& s : yeni) {
        const SatirIzi* o = eskiler.take(s.no);
        if (!o)
            eklenen << s.ad;
        else if (o->miktar != s.miktar || o->birim != s.birim)
            degisen << s.ad;
    }
    const qsizetype silinen = eskiler.size();
    const qsizetype sayi = eklenen.size() + degisen.size() + silinen;
    if (sayi == 0) return;
    // Bütün sepet boşaldı (satış saklandı, sepet temizlendi): boş sepetin yazısı yeter.
    if (sayi > 1 && yeni.empty()) {
        iletiyiKaldir();
        return;
    }
    QString metin = QStringLiteral("Sepet güncellendi.");
    if (sayi == 1 && !eklenen.isEmpty()) {
        metin = eklenen.front() + QStringLiteral(" sepete eklendi.");
    } else if (sayi == 1 && !degisen.isEmpty()) {
        metin = degisen.front() + QStringLiteral(" miktarı güncellendi.");
    } else if (sayi == 1) {
        metin = eskiler.begin().value()->ad + QStringLiteral(" sepetten silindi.");
    }
    mesaj_ = metin;
    mesajHata_ = false;
    ++mesajSirasi_;
    bildir();
}

void SatisEkraniDurumu::bagimliliklarDegisti() {
    AsistanKanali* yeni = AsistanKanaliKapsami::of(ekran_.data());
    if (yeni != kanal_.data()) {
        disconnect(kanalBaglantisi_);
        if (kanal_ && sepet_) kanal_->sepetiBirak(sepet_.get());
        kanal_ = yeni;
        if (yeni) kanalBaglantisi_ = yeni->dinle(this, [this] { kanaldan(); });
    }
    sepetiKur();
    if (kanal_ && sepet_) kanal_->setSepet(sepet_.get());
    // İlk deneme bir sonraki turda (ekran çizildikten sonra).
    QTimer::singleShot(0, this, korumali("satış taslağı", [this] { kanaldan(); }));
}

void SatisEkraniDurumu::kanaldan() {
    if (gitti() || !ekran_->isVisible() || taslakIsleniyor_ || !kanal_ || !sepet_) return;
    if (auto t = kanal_->al<SatisTaslagi>()) korumaliBaslat("satış taslağı", taslakUygula(t));
}

std::optional<QString> SatisEkraniDurumu::birimEsle(const UrunOzeti& urun,
                                                    const std::optional<QString>& birim) {
    if (!birim) return std::nullopt;
    const QStringList grup = birimGrubu(*birim);
    QStringList adaylar;
    if (urun.birim) adaylar << *urun.birim;
    adaylar << urun.birimler();
    for (const QString& a : adaylar) {
        if (grup.contains(adAnahtari(a))) return a;
    }
    return std::nullopt;
}

QCoro::Task<> SatisEkraniDurumu::taslakUygula(std::shared_ptr<const SatisTaslagi> taslak) {
    if (!taslak || !sepet_) co_return;
    QPointer<SatisEkraniDurumu> self(this);
    taslakIsleniyor_ = true;
    // Bayrak her çıkışta iner (adım hatası, ekranın gitmesi).
    struct Bayrak {
        QPointer<SatisEkraniDurumu> d;
        ~Bayrak() {
            if (d) d->taslakIsleniyor_ = false;
        }
    } bayrak{self};
    const auto sepet = sepet_;
    QStringList okunuslar;
    for (const SatisTaslagi::Satir& satir : taslak->satirlar) {
        const auto birim = birimEsle(satir.urun, satir.birim);
        const std::vector<SepetKalemi> once = sepet->kalemler();
        bool eklendi = sepet->urunEkle(satir.urun, birim);
        if (!eklendi && sepet->hata() == SepetDurumu::kFiyatYok) {
            auto dialog = FiyatDialogu::ac(ekran_.data(), satir.urun.ad, [sepet](const QString& f) {
                return sepet->yeniSatirSinirHatasi(f);
            });
            const auto fiyat = co_await dialog;
            if (!self || gitti()) co_return;
            emit aramayaDon();
            if (fiyat) eklendi = sepet->urunEkle(satir.urun, birim, *fiyat);
        }
        if (!eklendi) {
            bildir(sepet->hata().value_or(SepetDurumu::kFiyatYok), true);
            continue;
        }
        // urunEkle'nin eklediği ya da bir artırdığı satır (aynı ürün, aynı birim anahtarı): taslak
        // miktarı o satıra yazılır. Değişiklik tutmazsa artış da geri alınır.
        const std::vector<SepetKalemi> sonra = sepet->kalemler();
        qsizetype hedef = -1;
        std::optional<QString> onceki;
        if (sonra.size() > once.size()) {
            hedef = qsizetype(sonra.size()) - 1;
        } else {
            for (size_t i = 0; i < sonra.size() && i < once.size(); ++i) {
                if (sonra[i].miktar != once[i].miktar) {
                    hedef = qsizetype(i);
                    onceki = once[i].miktar;
                    break;
                }
            }
        }
        if (hedef < 0) continue;
        std::optional<QString> miktar = SepetDurumu::miktarOku(satir.miktar);
        if (miktar && onceki) {
            try {
                miktar = Dec(*onceki).plus(Dec(*miktar)).toString();
            } catch (const BicimHatasi&) {
                miktar.reset();
            }
        }
        std::optional<QString> hata;
        if (miktar) {
            sepet->miktarDegistir(hedef, *miktar);
            hata = sepet->hata();
        } else {
            hata = SepetDurumu::kMiktarHatasi;
        }
        if (hata) {
            if (onceki) {
                sepet->miktarDegistir(hedef, *onceki);
            } else {
                sepet->satirSil(hedef);
            }
            bildir(*hata, true);
            continue;
        }
        okunuslar << satirOkunusu(Dec(*SepetDurumu::miktarOku(satir.miktar)), satir.urun.ad,
                                  satir.birim);
    }
    if (!self || gitti()) co_return;
    if (!okunuslar.isEmpty()) {
        toplamla(okunuslar.join(QStringLiteral(", ")) + QStringLiteral(" sepete eklendi."));
    }
    if (taslak->odemeyeGec()) {
        auto odeme = odemeyeGec(taslak);
        co_await odeme;
    }
}

QCoro::Task<> SatisEkraniDurumu::urunSecildi(UrunSecimi secim) {
    if (!sepet_) co_return;
    QPointer<SatisEkraniDurumu> self(this);
    const auto sepet = sepet_;
    bool eklendi = sepet->urunEkle(secim.urun, secim.birim);
    if (!eklendi && sepet->hata() == SepetDurumu::kFiyatYok) {
        auto dialog = FiyatDialogu::ac(ekran_.data(), secim.urun.ad, [sepet](const QString& f) {
            return sepet->yeniSatirSinirHatasi(f);
        });
        const auto fiyat = co_await dialog;
        if (!self || gitti()) co_return;
        emit aramayaDon();
        if (!fiyat) co_return;
        eklendi = sepet->urunEkle(secim.urun, secim.birim, *fiyat);
    }
    if (!self || gitti()) co_return;
    if (eklendi) {
        toplamla(secim.urun.ad + QStringLiteral(" sepete eklendi."));
    } else {
        bildir(sepet->hata().value_or(SepetDurumu::kFiyatYok), true);
    }
}

void SatisEkraniDurumu::bildir(const QString& metin, bool hata) {
    mesaj_ = metin;
    mesajHata_ = hata;
    ++mesajSirasi_;
    bildir();
    emit iletiVerildi();
    duyur(ekran_.data(), metin);
}

void SatisEkraniDurumu::toplamla(const QString& metin) {
    mesaj_ = metin;
    mesajHata_ = false;
    ++mesajSirasi_;
    bildir();
    emit iletiVerildi();
    duyur(ekran_.data(), metin + QStringLiteral(" Toplam ") + toplamOkunus() + QStringLiteral("."));
}

void SatisEkraniDurumu::bulunamadiIletisiniKaldir() {
    if (mesaj_ == kUrunBulunamadi) iletiyiKaldir();
}

void SatisEkraniDurumu::iletiyiKaldir() {
    if (!mesaj_) return;
    mesaj_.reset();
    mesajHata_ = false;
    ++mesajSirasi_;
    bildir();
}

QString SatisEkraniDurumu::toplamOkunus() const {
    if (sepet_ && sepet_->ozet()) return tutarOkunus(Dec(sepet_->ozet()->sepet.total));
    return QStringLiteral("sıfır lira");
}

void SatisEkraniDurumu::sepetSonrasi(const QString& basari) {
    if (sepet_ && sepet_->hata()) {
        bildir(*sepet_->hata(), true);
    } else {
        toplamla(basari);
    }
}

void SatisEkraniDurumu::azalt(qsizetype i) {
    if (!sepet_) return;
    const auto& kalemler = sepet_->kalemler();
    if (i < 0 || i >= qsizetype(kalemler.size())) return;
    const QString ad = kalemler[size_t(i)].ad;
    sepet_->miktarDegistir(i, Dec(kalemler[size_t(i)].miktar).minus(Dec::one()).toString());
    sepetSonrasi(ad + QStringLiteral(" miktarı azaltıldı."));
    emit aramayaDon();
}

void SatisEkraniDurumu::artir(qsizetype i) {
    if (!sepet_) return;
    const auto& kalemler = sepet_->kalemler();
    if (i < 0 || i >= qsizetype(kalemler.size())) return;
    const QString ad = kalemler[size_t(i)].ad;
    sepet_->miktarDegistir(i, Dec(kalemler[size_t(i)].miktar).plus(Dec::one()).toString());
    sepetSonrasi(ad + QStringLiteral(" miktarı artırıldı."));
    emit aramayaDon();
}

QCoro::Task<> SatisEkraniDurumu::miktarGir(qsizetype i) {
    if (!sepet_) co_return;
    const auto& kalemler = sepet_->kalemler();
    if (i < 0 || i >= qsizetype(kalemler.size())) co_return;
    const SepetKalemi k = kalemler[size_t(i)];
    QPointer<SatisEkraniDurumu> self(this);
    const auto sepet = sepet_;
    auto dialog = MetinDialogu::ac(
        ekran_.data(), {k.ad + QLatin1Char(' ') + kucukHarf(QStringLiteral("Miktar")),
                        QStringLiteral("Miktar"), miktarGoster(k.miktar), 4,
                        [sepet, i](const QString& m) { return sepet->miktarSinirHatasi(i, m); }});
    const auto metin = co_await dialog;
    if (!self || gitti()) co_return;
    emit aramayaDon();
    if (!metin) co_return;
    sepet->miktarDegistir(i, *metin);
    sepetSonrasi(k.ad + QStringLiteral(" miktarı güncellendi."));
}

void SatisEkraniDurumu::sil(qsizetype i) {
    if (!sepet_) return;
    const auto& kalemler = sepet_->kalemler();
    if (i < 0 || i >= qsizetype(kalemler.size())) return;
    const QString ad = kalemler[size_t(i)].ad;
    sepet_->satirSil(i);
    toplamla(ad + QStringLiteral(" sepetten silindi."));
    emit aramayaDon();
}

QCoro::Task<> SatisEkraniDurumu::iskonto(std::optional<qsizetype> satir) {
    if (!sepet_) co_return;
    IskontoHaritasi mevcut;
    if (satir) {
        const auto& kalemler = sepet_->kalemler();
        if (*satir < 0 || *satir >= qsizetype(kalemler.size())) co_return;
        mevcut = kalemler[size_t(*satir)].iskonto;
    } else {
        mevcut = sepet_->genelIskonto();
    }
    QPointer<SatisEkraniDurumu> self(this);
    const auto sepet = sepet_;
    auto dialog = IskontoDialogu::ac(
        ekran_.data(), satir ? QStringLiteral("İskonto") : QStringLiteral("Genel iskonto"), mevcut);
    const auto sonuc = co_await dialog;
    if (!self || gitti()) co_return;
    emit aramayaDon();
    if (!sonuc) co_return;
    if (satir) {
        sepet->satirIskontosu(*satir, sonuc->harita);
    } else {
        sepet->belgeIskontosu(sonuc->harita);
    }
    sepetSonrasi(sonuc->harita ? QStringLiteral("İskonto uygulandı.")
                               : QStringLiteral("İskonto kaldırıldı."));
}

QCoro::Task<> SatisEkraniDurumu::kartsiz() {
    if (!sepet_) co_return;
    QPointer<SatisEkraniDurumu> self(this);
    auto dialog = KartsizDialogu::ac(ekran_.data(), sepet_);
    const bool eklendi = co_await dialog;
    if (!self || gitti()) co_return;
    emit aramayaDon();
    if (!eklendi) co_return;
    toplamla(QStringLiteral("Kartsız satır sepete eklendi."));
}

QCoro::Task<> SatisEkraniDurumu::odemeyeGec(std::shared_ptr<const SatisTaslagi> taslak) {
    if (!sepet_) co_return;
    if (sepet_->bos()) {
        bildir(kSepetBos);
        co_return;
    }
    if (!sepet_->ozet()) {
        bildir(sepet_->hata().value_or(kSepetBos), true);
        co_return;
    }
    Gezgin* gezgin = Gezgin::kok(ekran_.data());
    if (!gezgin) co_return;
    QPointer<SatisEkraniDurumu> self(this);
    // Odak sayfa açılmadan aramaya döner: sayfa kapanınca gezgin onu geri verir (yoksa tıklanan
    // "Ödemeye geç"e dönüyordu ve ilk okutma oraya düşüyordu).
    emit aramayaDon();
    auto* sayfa = new OdemeEkrani(sepet_, yeniCariAc_, std::move(taslak), nullptr, seritAyari_);
    sayfa->setOkutmaAktarici([self](const QList<OkutmaTusu>& tuslar) {
        if (self) emit self->okutmaGeldi(tuslar);
    });
    sesKapsamlariniTasi(ekran_.data(), sayfa);
    kurulumKapsaminiTasi(sayfa, ekran_.data());
    auto kapanis = gezgin->it(sayfa, QStringLiteral("odeme"));
    co_await kapanis;
    if (!self || gitti()) co_return;
    mesaj_.reset();
    mesajHata_ = false;
    ++mesajSirasi_;
    bildir();
    emit aramayaDon();
}

// --- SatirKarti ------------------------------------------------------------------------

SatirKarti::SatirKarti(const SepetKalemi& kalem, const QString& satirTutari, Isler isler,
                       QWidget* ust)
    : QFrame(ust) {
    setProperty("kart", true);
    auto* l = new SatisKartDuzeni(this);
    l->setSpacing(4);
    temayiIzle(this, [l](const Tema& t) {
        l->setContentsMargins(t.olcu(12), t.olcu(8), t.olcu(4), t.olcu(4));
    });

    auto* ust1 = new QHBoxLayout;
    ust1->setSpacing(8);
    auto* metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    ad_ = satisEtiketi();
    ad_->setObjectName(QStringLiteral("satir-ad"));
    QFont f = ad_->font();
    f.setBold(true);
    ad_->setFont(f);
    metinler->addWidget(ad_);
    tutarSatiri_ = satisEtiketi();
    tutarSatiri_->setObjectName(QStringLiteral("satir-tutar"));
    metinler->addWidget(tutarSatiri_);
    iskonto_ = satisEtiketi();
    iskonto_->setObjectName(QStringLiteral("satir-iskonto"));
    iskonto_->setProperty("ikincil", true);
    metinler->addWidget(iskonto_);
    uyari_ = satisEtiketi();
    uyari_->setObjectName(QStringLiteral("satir-uyari"));
    uyari_->setProperty("ikincil", true);
    metinler->addWidget(uyari_);
    stok_ = new QWidget;
    stok_->setObjectName(QStringLiteral("satir-stok"));
    auto* sl = new QHBoxLayout(stok_);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(4);
    sl->addWidget(
        new SatisSimgeEtiketi(SatisSimgesi::uyari, 18, [](const RenkSemasi& s) { return s.hata; }),
        0, Qt::AlignVCenter);
    auto* stokMetni = satisEtiketi(QStringLiteral("Stok yetersiz olabilir"));
    stokMetni->setProperty("hata", true);
    sl->addWidget(stokMetni, 1);
    metinler->addWidget(stok_);
    ust1->addLayout(metinler, 1);
    // İş, basıldığı andaki satırın numarasıyla.
    const auto satirla = [this](std::function<void(std::uint64_t)> is) {
        return [this, is = std::move(is)] {
            if (is) is(no_);
        };
    };
    sil_ = new SatisSimgeDugmesi(SatisSimgesi::sil, {}, QStringLiteral("satir-sil"),
                                 satirla(isler.silme));
    ust1->addWidget(sil_, 0, Qt::AlignTop);
    l->addLayout(ust1);

    // Düğmeler dar kartta (dar pencerede büyük yazı) sıkışmaz, alt satıra geçer.
    auto* dugmeler = new QWidget;
    dugmeler->setObjectName(QStringLiteral("satir-dugmeleri"));
    auto* dl = new SaranDuzen(4, SaranDuzen::Hiza::bas, dugmeler);
    azalt_ = new SatisSimgeDugmesi(SatisSimgesi::eksi, {}, QStringLiteral("satir-azalt"),
                                   satirla(isler.azaltma));
    artir_ = new SatisSimgeDugmesi(SatisSimgesi::arti, {}, QStringLiteral("satir-artir"),
                                   satirla(isler.artirma));
    miktar_ = new EtiketliDugme(
        {QStringLiteral("Miktar gir"), satirla(isler.miktarGirme), nullptr, false, false, true});
    miktar_->setObjectName(QStringLiteral("satir-miktar"));
    iskontoDugmesi_ = new EtiketliDugme(
        {QStringLiteral("İskonto"), satirla(isler.iskontoVerme), nullptr, false, false, true});
    iskontoDugmesi_->setObjectName(QStringLiteral("satir-iskonto-dugmesi"));
    dl->addWidget(azalt_);
    dl->addWidget(artir_);
    dl->addWidget(miktar_);
    dl->addWidget(iskontoDugmesi_);
    l->addWidget(dugmeler);
    guncelle(kalem, satirTutari);
}

int SatirKarti::basYuksekligi(int genislik) const {
    const QMargins m = layout()->contentsMargins();
    const int sil = std::max(sil_->sizeHint().width(), sil_->minimumWidth());
    const int metin = std::max(1, genislik - m.left() - m.right() - sil - 8);
    const auto boy = [metin](const QLabel* l) {
        return l->hasHeightForWidth() ? l->heightForWidth(metin) : l->sizeHint().height();
    };
    return m.top() + boy(ad_) + 2 + boy(tutarSatiri_) + m.bottom();
}

void SatirKarti::guncelle(const SepetKalemi& kalem, const QString& satirTutari) {
    no_ = kalem.no;
    const Gorunum* g = gorunum_ ? &*gorunum_ : nullptr;
    const std::optional<QString> stok = kalem.urun ? kalem.urun->stok : std::nullopt;
    const bool adDegisti = !g || kalem.ad != g->ad;
    const bool tutarDegisti = !g || adDegisti || kalem.miktar != g->miktar ||
                              kalem.birim != g->birim || kalem.birimFiyat != g->birimFiyat ||
                              satirTutari != g->tutar;
    const bool iskontoDegisti = !g || kalem.iskonto != g->iskonto;
    const bool uyariDegisti = !g || kalem.uyari != g->uyari;
    const bool stokDegisti = !g || tutarDegisti || kalem.carpan != g->carpan ||
                             kalem.urun.has_value() != g->urunVar || stok != g->stok;
    if (!adDegisti && !tutarDegisti && !iskontoDegisti && !uyariDegisti && !stokDegisti) return;
    gorunum_ =
        Gorunum{kalem.ad,      kalem.miktar, kalem.birim,  kalem.birimFiyat,       satirTutari,
                kalem.iskonto, kalem.uyari,  kalem.carpan, kalem.urun.has_value(), stok};
    if (adDegisti) {
        // Galerinin denetimi: iletinin adlandırdığı satır.
        setProperty("satirAdi", kalem.ad);
        setProperty("kartsiz", !kalem.urun.has_value());
        ad_->setText(sarilabilirAd(kalem.ad));
        ad_->setAccessibleName(kalem.ad);
        sil_->setEtiket(kalem.ad + QStringLiteral(" satırını sil"));
        azalt_->setEtiket(kalem.ad + QStringLiteral(" miktarını azalt"));
        artir_->setEtiket(kalem.ad + QStringLiteral(" miktarını artır"));
        miktar_->setAccessibleName(kalem.ad + QStringLiteral(" miktarını gir"));
        iskontoDugmesi_->setAccessibleName(kalem.ad + QStringLiteral(" iskontosu"));
        setAccessibleName(kalem.ad);
    }
    if (tutarDegisti) {
        QString okunus;
        try {
            okunus = miktarBirimli(kalem) + QStringLiteral(", birim fiyat ") +
                     tutarOkunus(Dec(kalem.birimFiyat)) + QStringLiteral(", satır tutarı ") +
                     tutarOkunus(Dec(satirTutari));
            tutarSatiri_->setText(miktarBirimli(kalem) + QStringLiteral(" × ") +
                                  tlGoster(Dec(kalem.birimFiyat)) + QStringLiteral(" = ") +
                                  tlGoster(Dec(satirTutari)));
        } catch (const Hata&) {
            tutarSatiri_->setText(miktarBirimli(kalem));
        }
        tutarSatiri_->setAccessibleName(okunus);
        bool birdenBuyuk = false;
        try {
            birdenBuyuk = Dec(kalem.miktar).isGreaterThan(Dec::one());
        } catch (const BicimHatasi&) {
        }
        azalt_->setEnabled(birdenBuyuk);
    }
    if (iskontoDegisti) {
        const QString m = iskontoMetni(kalem.iskonto);
        iskonto_->setText(m);
        iskonto_->setVisible(!m.isEmpty());
    }
    if (uyariDegisti) {
        uyari_->setText(kalem.uyari.value_or(QString()));
        uyari_->setVisible(kalem.uyari.has_value() && !kalem.uyari->isEmpty());
    }
    if (stokDegisti) stok_->setVisible(kalem.stokYetersiz());
}

// --- SatisEkrani -----------------------------------------------------------------------

namespace {

// Ekranın payları: olağan ya da dar (alçak pencerede, iki sütunda).
struct SatisPaylari {
    int yan;  // kenarlar
    int dik;  // üst ve alt
    int ara;  // alt kısmın aralıkları
};

SatisPaylari satisPaylari(const Tema& t, bool dar) {
    return {t.olcu(dar ? 8 : 16), t.olcu(dar ? 4 : 16), t.olcu(dar ? 4 : 8)};
}

// Üst kısmın (başlık, arama, ileti) aralığı ve tek sütunda sepet listesinin üst payı (en
// sıkışıkta ince).
constexpr int kUstAra = 12;
// Kısa üst kısımda (alçak sol sütun) arama, ileti ve "Ödemeye geç" arası: satır kıran ileti de
// sığsın.
constexpr int kKisaUstAra = 4;

int ustAraligi(bool kisa) {
    return kisa ? kKisaUstAra : kUstAra;
}
constexpr int kListeUstPayi = 12;
constexpr int kIncePay = 4;
// Boş sepette bir satır kartının boyu (tek satırlık ad, tutar ve düğmeler): ilk satır eklenince
// düzen değişmesin.
constexpr int kKartYuksekligi = 112;
// Aramanın alanı en az bu kadar geniş kalır (barkod ve kısa bir ad okunur); yanında "Ödemeye geç"
// dururken yer tutucusu ve sonuç satırları da sığacak kadar. Alanın önündeki simge.
constexpr int kAramaEnAz = 160;
constexpr int kEnDarAramaEnAz = 200;
constexpr int kAramaSimgesi = 24;

// Toplamın yazısı: olağanda büyük, darda bir boy küçük (temanın 1. ve 2. başlık boyları).
QFont toplamYazisi(const QWidget* w, const Tema& t, bool dar) {
    QFont f = w->font();
    f.setPixelSize(int(std::lround((dar ? 18 : 22) * t.yaziOlcegi)));
    f.setBold(true);
    return f;
}

int yukseklikIcin(const QWidget* w, int genislik) {
    const int h = w->hasHeightForWidth() ? w->heightForWidth(genislik) : -1;
    return std::max(h >= 0 ? h : w->sizeHint().height(), w->minimumHeight());
}

}  // namespace

SatisEkrani::SatisEkrani(YeniCariAcici yeniCariAc, TaslakAyari seritAyari, QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("ekran-satis"));
    durum_ = new SatisEkraniDurumu(this, std::move(yeniCariAc), std::move(seritAyari));

    // Üç kısım: üst (başlık, arama, ileti), sepet listesi ("Sepet", kartlar, düğmeler) ve alt
    // (toplam, "Ödemeye geç"); üst ve sepet kendi alanlarında. Tek sütunda alt alta: arama ve
    // toplam yerinde durur, yalnız sepet kayar, okutulan satır arama odaktayken de görünür.
    // Alçak pencerede (büyük yazı, kabuğun çubukları) sepet sağda kendi sütununa geçer ya da
    // paylar daralır (duzeniSec).
    izgara_ = new QGridLayout(this);
    izgara_->setContentsMargins(0, 0, 0, 0);
    izgara_->setSpacing(0);

    auto* ustAlan = new UstKaydirma;
    ustAlan->setObjectName(QStringLiteral("satis-ust"));
    ustKaydirma_ = ustAlan;
    auto* icerik = new QWidget;
    icerikDuzeni_ = new SepetKabiDuzeni(icerik, true);
    icerikDuzeni_->setSpacing(0);

    ustKisim_ = new QWidget;
    sabitIcerik(ustKisim_);
    auto* ul = new QVBoxLayout(ustKisim_);
    ustDuzeni_ = ul;
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(kUstAra);
    // Başlık ve arama (en sıkışık düzende "Ödemeye geç" de) bir ızgarada.
    auto* aramaSatiri = new QWidget;
    aramaSatiri->setObjectName(QStringLiteral("satis-arama-satiri"));
    aramaIzgara_ = new QGridLayout(aramaSatiri);
    aramaIzgara_->setContentsMargins(0, 0, 0, 0);
    aramaIzgara_->setHorizontalSpacing(kUstAra);
    aramaIzgara_->setVerticalSpacing(kUstAra);
    ul->addWidget(aramaSatiri);
    baslik_ = satisEtiketi(QStringLiteral("Satış"));
    baslikYap(baslik_, 1);

    QPointer<SatisEkraniDurumu> durum = durum_;
    arama_ = new UrunArama(
        [durum]() -> std::shared_ptr<KesintiOkuma> { return durum ? durum->okuma() : nullptr; },
        [durum](const UrunSecimi& s) {
            if (durum) korumaliBaslat("ürün seçimi", durum->urunSecildi(s));
        },
        [durum](const QString&) {
            if (durum) durum->bildir(kUrunBulunamadi, true);
        });
    // Son ileti kazanır: aramada bir tuş ya da yeni eşleşmeler Enter'ın "Ürün bulunamadı"sını,
    // aramanın kendi "Ürün bulunamadı"sı (ya da okuma hatası) eski iletiyi ("… sepete eklendi.")
    // kaldırır; ekranın yeni iletisi (eklenen satır) aramanınkini.
    UrunAramaDurumu* aramaDurumu = arama_->durum();
    connect(aramaDurumu, &UrunAramaDurumu::yazildi, durum_, korumali("ürün arama", [durum] {
                if (durum) durum->bulunamadiIletisiniKaldir();
            }));
    connect(aramaDurumu, &UrunAramaDurumu::sonucGosterildi, durum_,
            korumali("ürün arama", [durum](bool eslesmeVar) {
                if (!durum) return;
                if (eslesmeVar) {
                    durum->bulunamadiIletisiniKaldir();
                } else {
                    durum->iletiyiKaldir();
                }
            }));
    connect(durum_, &SatisEkraniDurumu::iletiVerildi, aramaDurumu,
            korumali("ürün arama", [aramaDurumu] { aramaDurumu->bulunamadiyiKaldir(); }));
    // Arama sonuçları açılınca sepete yer kalacak kadar uzar (aramaSonuclariniSinirla).
    aramaSonuclari_ = arama_->findChild<QScrollArea*>(QStringLiteral("urun-arama-sonuclari"));
    if (aramaSonuclari_) aramaSonuclari_->installEventFilter(this);

    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("satis-durum"));
    // Galerinin denetimi iletiyi sepetin son değişikliğiyle karşılaştırır.
    mesaj_->setProperty("sepetIletisi", true);
    ul->addWidget(mesaj_);
    icerikDuzeni_->addWidget(ustKisim_);
    icerikDuzeni_->addStretch(1);
    ustAlan->setWidget(icerik);
    sabitIcerik(icerik, true);

    sepetKisim_ = new QWidget;
    sabitIcerik(sepetKisim_);
    sepetKisim_->setObjectName(QStringLiteral("satis-sepet-kismi"));
    auto* sl = new SepetKabiDuzeni(sepetKisim_);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(12);
    sepetBasligi_ = satisEtiketi(QStringLiteral("Sepet"));
    baslikYap(sepetBasligi_, 2);
    sl->addWidget(sepetBasligi_);

    kartKutusu_ = new QWidget;
    sabitIcerik(kartKutusu_);
    kartDuzeni_ = new SepetKabiDuzeni(kartKutusu_);
    kartDuzeni_->setContentsMargins(0, 0, 0, 0);
    kartDuzeni_->setSpacing(8);
    sl->addWidget(kartKutusu_);
    bos_ = satisEtiketi(kSepetBos);
    bos_->setObjectName(QStringLiteral("satis-bos"));
    bos_->setProperty("ikincil", true);
    sl->addWidget(bos_);

    // Düğmeler sığmayınca alt alta (iki sütunda sepet dar).
    auto* dugmeKutusu = new QWidget;
    auto* dugmeler = new SaranDuzen(8, SaranDuzen::Hiza::bas, dugmeKutusu);
    auto* kartsiz = new EtiketliDugme(
        QStringLiteral("Kartsız satır ekle"),
        [durum] {
            if (durum) korumaliBaslat("kartsız satır", durum->kartsiz());
        },
        false);
    kartsiz->setObjectName(QStringLiteral("kartsiz-satir"));
    dugmeler->addWidget(kartsiz);
    genelIskonto_ = new EtiketliDugme(
        QStringLiteral("Genel iskonto"),
        [durum] {
            if (durum) korumaliBaslat("genel iskonto", durum->iskonto(std::nullopt));
        },
        false);
    genelIskonto_->setObjectName(QStringLiteral("genel-iskonto"));
    dugmeler->addWidget(genelIskonto_);
    sl->addWidget(dugmeKutusu);

    sepetKaydirma_ = new SatisKaydirmasi;
    sepetKaydirma_->setObjectName(QStringLiteral("satis-listesi"));
    auto* sepetIcerik = new QWidget;
    sepetIcerikDuzeni_ = new SepetKabiDuzeni(sepetIcerik, true);
    sepetIcerikDuzeni_->addWidget(sepetKisim_);
    sepetIcerikDuzeni_->addStretch(1);
    sepetKaydirma_->setWidget(sepetIcerik);
    sabitIcerik(sepetIcerik, true);
    // Alçak sütunda alan kalanı alır (kendi en az boyu toplamı ve düğmeyi aşağı itmesin).
    sepetKaydirma_->setMinimumHeight(1);
    // Görünen yer ya da liste boy değiştirince (yeni kart, uzayan ileti) ilgili satır yeniden
    // görünür kaydırılır.
    sepetKaydirma_->viewport()->installEventFilter(this);
    sepetIcerik->installEventFilter(this);

    auto* alt = new QWidget;
    alt_ = alt;
    alt->setObjectName(QStringLiteral("satis-alt"));
    auto* al = new QVBoxLayout(alt);
    altAyirici_ = new QFrame;
    altAyirici_->setFrameShape(QFrame::HLine);
    altAyirici_->setFrameShadow(QFrame::Plain);
    al->addWidget(altAyirici_);
    // Toplam ve düğme alt alta; alçak pencerede yer varsa yan yana (liste yer kazansın).
    auto* toplamVeDugme = new QWidget;
    toplamDuzeni_ = new QBoxLayout(QBoxLayout::TopToBottom, toplamVeDugme);
    toplamDuzeni_->setContentsMargins(0, 0, 0, 0);
    toplam_ = satisEtiketi();
    toplam_->setObjectName(QStringLiteral("satis-toplam"));
    // Büyük yazı; başlık değil (ekran okuyucu onu tutar olarak okur). Kaydırmadan görünür.
    toplam_->setProperty("baslik", 1);
    toplam_->setProperty("tutarGorunur", true);
    toplamDuzeni_->addWidget(toplam_, 1);
    odemeyeGec_ = new EtiketliDugme(QStringLiteral("Ödemeye geç"), [durum] {
        if (durum) korumaliBaslat("ödemeye geç", durum->odemeyeGec());
    });
    odemeyeGec_->setObjectName(QStringLiteral("odemeye-gec"));
    toplamDuzeni_->addWidget(odemeyeGec_);
    al->addWidget(toplamVeDugme);

    ayiriciDikey_ = new QFrame;
    ayiriciDikey_->setFrameShape(QFrame::VLine);
    ayiriciDikey_->setFrameShadow(QFrame::Plain);
    ayiriciDikey_->hide();
    izgaraKur();
    temayiIzle(this, [this](const Tema& t) {
        paylariKur(t);
        duzeniPlanla();
    });

    connect(durum_, &SatisEkraniDurumu::aramayaDon, this, korumali("satış araması odağı", [this] {
                if (isVisible()) arama_->alan()->setFocus(Qt::OtherFocusReason);
            }));
    // Satıştan sonra okutulan barkod sonraki satışın aramasına: odak hemen aramada (sıradaki
    // tuşlar doğrudan oraya gelir), biriken tuşlar yazılmış gibi verilir.
    connect(durum_, &SatisEkraniDurumu::okutmaGeldi, this,
            korumali("okutma", [this](const QList<OkutmaTusu>& tuslar) {
                QLineEdit* alan = arama_->alan();
                if (!isVisible()) return;
                alan->setFocus(Qt::OtherFocusReason);
                for (const OkutmaTusu& t : tuslar) {
                    QKeyEvent bas(QEvent::KeyPress, t.tus, Qt::NoModifier, t.metin);
                    QCoreApplication::sendEvent(alan, &bas);
                    QKeyEvent birak(QEvent::KeyRelease, t.tus, Qt::NoModifier, t.metin);
                    QCoreApplication::sendEvent(alan, &birak);
                }
            }));
    yenileyici_ = new Yenileyici(this, [this] { yenile(); });
    yenileyici_->izle(durum_);
    yenile();
}

SatirKarti* SatisEkrani::ilgiliKart() const {
    if (ilgiliNo_ == 0) return nullptr;
    for (SatirKarti* k : kartlar_)
        if (k->no() == ilgiliNo_) return k;
    return nullptr;
}

void SatisEkrani::izgaraKur() {
    // Tek sütun: üst, sepet, alt alt alta. İki sütun: solda üst ve altında "Ödemeye geç", sağda
    // sepet ve altında toplam (satır toplamın üstünde). En sıkışıkta "Ödemeye geç" aramanın
    // yanında, altta yalnız toplam.
    const bool iki = duzen_ == Duzen::iki;
    QPointer<QWidget> odak = QApplication::focusWidget();
    for (QWidget* w : {static_cast<QWidget*>(ustKaydirma_), static_cast<QWidget*>(sepetKaydirma_),
                       alt_, static_cast<QWidget*>(ayiriciDikey_)})
        izgara_->removeWidget(w);
    if (iki) {
        izgara_->addWidget(ustKaydirma_, 0, 0, 3, 1);
        izgara_->addWidget(ayiriciDikey_, 0, 1, 3, 1);
        izgara_->addWidget(sepetKaydirma_, 0, 2, 2, 1);
        izgara_->addWidget(alt_, 2, 2);
    } else {
        izgara_->addWidget(ustKaydirma_, 0, 0);
        izgara_->addWidget(sepetKaydirma_, 1, 0);
        izgara_->addWidget(alt_, 2, 0);
    }
    izgara_->setRowStretch(1, 1);
    izgara_->setColumnStretch(0, iki ? 0 : 1);
    izgara_->setColumnStretch(2, iki ? 1 : 0);
    ayiriciDikey_->setVisible(iki);
    static_cast<UstKaydirma*>(ustKaydirma_)->icerikBoyunda(!iki);

    // "Ödemeye geç": toplamın altında (yanında), iki sütunda üst kısmın sonunda, en sıkışıkta
    // aramanın yanında.
    toplamDuzeni_->removeWidget(odemeyeGec_);
    ustDuzeni_->removeWidget(odemeyeGec_);
    aramaIzgara_->removeWidget(odemeyeGec_);
    if (iki)
        ustDuzeni_->addWidget(odemeyeGec_);
    else if (duzen_ == Duzen::enDar)
        aramaIzgara_->addWidget(odemeyeGec_, 0, 2, Qt::AlignTop);
    else
        toplamDuzeni_->addWidget(odemeyeGec_);
    odemeyeGec_->show();
    ustuKur();
    // Taşınan düğmenin odağı taşınınca düşer: geri verilir.
    if (odak && !odak->hasFocus() && odak->isVisible()) odak->setFocus(Qt::OtherFocusReason);
}

void SatisEkrani::ustuKur() {
    // Kısa üst kısımda başlık aramanın önünde (sığmazsa gizli; kabuğun gezinmesi satışı gösterir)
    // ve aralar dar; yoksa başlık aramanın üstünde.
    aramaIzgara_->removeWidget(baslik_);
    aramaIzgara_->removeWidget(arama_);
    if (kisaUst_) {
        aramaIzgara_->addWidget(baslik_, 0, 0, Qt::AlignVCenter);
        aramaIzgara_->addWidget(arama_, 0, 1);
        aramaIzgara_->setColumnStretch(1, 1);
    } else {
        aramaIzgara_->addWidget(baslik_, 0, 0, 1, 3);
        aramaIzgara_->addWidget(arama_, 1, 0, 1, 3);
        aramaIzgara_->setColumnStretch(1, 0);
    }
    baslik_->setVisible(!kisaUst_ || baslikYanindaSigar());
    ustDuzeni_->setSpacing(ustAraligi(kisaUst_));
    iletiyiGuncelle();
}

int SatisEkrani::solGenislik() const {
    // İki sütunda sepet genişliğin beşte üçünü (en az kendi genişliğini) alır. Alçak sol sütunda
    // arama sonuçları açıkken sonuçlar genişler, sepet beşte ikiye iner (kartın düğmeleri alt alta
    // geçer; satırın adı ve tutarı görünür kalır): dar sütunda uzun ürün adı dört satıra bölünüyor,
    // ancak bir sonuç görünüyordu.
    const int sepet = aramaGenis_
                          ? aramadaSepetGenisligi()
                          : std::max(sepetSutunuGenisligi(), int(std::lround((width() - 1) * 0.6)));
    return width() - sepet - 1;
}

int SatisEkrani::aramadaSepetGenisligi() const {
    const Tema t = Tema::of(this);
    const int cubuk = sepetKaydirma_->verticalScrollBar()->sizeHint().width();
    const int enAz = sepetKisim_->minimumSizeHint().width() + 2 * t.olcu(8) + cubuk;
    return std::max(enAz, int(std::lround((width() - 1) * 0.4)));
}

int SatisEkrani::sutunGenisligi(Duzen d) const {
    return d == Duzen::iki ? solGenislik() : width();
}

bool SatisEkrani::baslikYanindaSigar() const {
    const Tema t = Tema::of(this);
    const int baslik = QFontMetrics(baslik_->font()).horizontalAdvance(baslik_->text()) + 2;
    const int dugme = duzen_ == Duzen::enDar ? odemeyeGec_->sizeHint().width() + kUstAra : 0;
    return sutunGenisligi(duzen_) >= 2 * satisPaylari(t, true).yan + baslik + kUstAra +
                                         arama_->minimumSizeHint().width() + t.olcu(kAramaEnAz) +
                                         dugme;
}

void SatisEkrani::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    koru("satış düzeni", [this] { duzeniSec(); });
}

int SatisEkrani::ustYuksekligi(int genislik, Duzen d, bool kisa, bool ileti) const {
    // Başlık, aramanın alanı (sonuçlar hariç: onlar kalan yere sığdırılır), ileti (yokken de bir
    // satırlık yer: belirip kaybolunca düzen değişmesin; kısa üstte tek satır), iki sütunda
    // "Ödemeye geç" ve paylar. Kısa üstte başlık aramanın önünde ya da gizli.
    const Tema t = Tema::of(this);
    const SatisPaylari p = satisPaylari(t, d != Duzen::tek);
    const int ic = std::max(1, genislik - 2 * p.yan);
    int arama = yukseklikIcin(arama_, ic);
    if (sonuclarAcik()) {
        const int sonuclar =
            std::clamp(std::max(aramaSonuclari_->sizeHint().height(),
                                aramaSonuclari_->minimumSizeHint().height()),
                       aramaSonuclari_->minimumHeight(), aramaSonuclari_->maximumHeight());
        arama -= sonuclar + arama_->layout()->spacing();
    }
    const int dugme = std::max(odemeyeGec_->sizeHint().height(), odemeyeGec_->minimumHeight());
    // İleti kısaltılmaz, satır kırar: bütün satırları sayılır.
    const QMargins m = mesaj_->contentsMargins();
    const int tekSatir = mesaj_->fontMetrics().lineSpacing() + m.top() + m.bottom();
    const int satirlar =
        mesaj_->fontMetrics()
            .boundingRect(QRect(0, 0, std::max(1, ic - m.left() - m.right()), QWIDGETSIZE_MAX),
                          Qt::TextWordWrap, mesajMetni_)
            .height();
    const int iletiBoyu = std::max(tekSatir, satirlar + m.top() + m.bottom());
    int h = p.dik;
    if (kisa) {
        h += d == Duzen::enDar ? std::max(arama, dugme) : arama;
    } else {
        h += yukseklikIcin(baslik_, ic) + kUstAra + arama;
    }
    if (ileti) h += ustAraligi(kisa) + iletiBoyu;
    if (d == Duzen::iki) h += ustAraligi(kisa) + dugme + p.dik;
    return h;
}

int SatisEkrani::altYuksekligi(int genislik, Duzen d) const {
    // Ayırıcı, toplam ve (tek sütunda) "Ödemeye geç", paylarıyla.
    const Tema t = Tema::of(this);
    const bool dar = d != Duzen::tek;
    const SatisPaylari p = satisPaylari(t, dar);
    const QMargins m = toplam_->contentsMargins();
    const int toplam =
        QFontMetrics(toplamYazisi(this, t, dar)).lineSpacing() + m.top() + m.bottom();
    const int dugme = std::max(odemeyeGec_->sizeHint().height(), odemeyeGec_->minimumHeight());
    int icerik = toplam + p.ara + dugme;
    if (d == Duzen::iki || d == Duzen::enDar)
        icerik = toplam;  // düğme üst kısımda
    else if (dar && toplamYanYanaSigar(genislik))
        icerik = std::max(toplam, dugme);
    return (dar ? 0 : t.olcu(8)) + altAyirici_->sizeHint().height() + altAra(t, d) + icerik + p.dik;
}

bool SatisEkrani::toplamYanYanaSigar(int genislik) const {
    const Tema t = Tema::of(this);
    const SatisPaylari p = satisPaylari(t, true);
    const QMargins m = toplam_->contentsMargins();
    const int toplam =
        QFontMetrics(toplamYazisi(this, t, true)).horizontalAdvance(toplam_->text()) + m.left() +
        m.right() + 2;
    return genislik >= toplam + t.olcu(8) + odemeyeGec_->sizeHint().width() + 2 * p.yan;
}

int SatisEkrani::kartYuksekligi(int kartGenisligi) const {
    // En uzun kart: hangisi okutulursa okutulsun bütünüyle görünmeli.
    int h = Tema::of(this).olcu(kKartYuksekligi);
    for (SatirKarti* k : kartlar_) h = std::max(h, yukseklikIcin(k, kartGenisligi));
    return h;
}

int SatisEkrani::tekSutunKartGenisligi(Duzen d) const {
    const int cubuk = sepetKaydirma_->verticalScrollBar()->sizeHint().width();
    return std::max(1, width() - 2 * satisPaylari(Tema::of(this), d != Duzen::tek).yan - cubuk);
}

int SatisEkrani::altAra(const Tema& t, Duzen d) {
    // Ayırıcıyla toplamın arası; yalnız toplam kalınca (düğme üstte) ince: alçak sütunda kart
    // sığsın.
    if (d == Duzen::iki || d == Duzen::enDar) return t.olcu(2);
    return satisPaylari(t, d != Duzen::tek).ara;
}

int SatisEkrani::listeUstPayi(Duzen d) {
    return d == Duzen::enDar ? kIncePay : kListeUstPayi;
}

bool SatisEkrani::tekSutunSigar(Duzen d, bool kisa) const {
    // Tek sütunda üst kısım, en uzun satır kartı ve alt kısım alt alta sığmalı.
    const int gereken = ustYuksekligi(width(), d, kisa, true) + listeUstPayi(d) +
                        kartYuksekligi(tekSutunKartGenisligi(d)) + altYuksekligi(width(), d);
    return height() >= gereken;
}

bool SatisEkrani::enDarOlur() const {
    // "Ödemeye geç" aramanın yanına ancak arama alanı (simgesiyle) rahat kalırsa: barkod, aranan ad
    // ve yer tutucu okunur, sonuç satırları sığar.
    const Tema t = Tema::of(this);
    const int arama =
        width() - 2 * satisPaylari(t, true).yan - kUstAra - odemeyeGec_->sizeHint().width();
    return arama >= t.olcu(kAramaSimgesi) + arama_->layout()->spacing() + t.olcu(kEnDarAramaEnAz);
}

bool SatisEkrani::ikiSutunSigar() const {
    const Tema t = Tema::of(this);
    // İki sütun ancak ikisi de sığarsa: sağda sepetin (kartın düğme satırı), solda arama ve
    // düğmenin en azı.
    const int sol = std::max({arama_->minimumSizeHint().width(),
                              odemeyeGec_->minimumSizeHint().width(), t.olcu(kAramaEnAz)}) +
                    2 * t.olcu(8);
    return width() >= sepetSutunuGenisligi() + sol + 1;
}

int SatisEkrani::sepetSutunuGenisligi() const {
    const Tema t = Tema::of(this);
    const int cubuk = sepetKaydirma_->verticalScrollBar()->sizeHint().width();
    // Kartın düğme satırı (azalt, artır, "Miktar gir", "İskonto") sıkışmamalı: boş sepette de
    // aynı genişlik ayrılır (ilk satır eklenince düzen değişmesin).
    constexpr int kKartEnAz = 290;
    int kart = t.olcu(kKartEnAz);
    // Kartların düğme satırları aynı: ilk kartınki ölçülür (uzun sepette her okutmada bütün
    // kartlar gezilmesin).
    auto* d = kartKutusu_->findChild<QWidget*>(QStringLiteral("satir-dugmeleri"));
    if (QLayout* l = d ? d->layout() : nullptr) {
        // Düğmelerin en az boyları (denetim en küçük ipucunun altına sıkışmaz) ve aralar.
        int g = l->contentsMargins().left() + l->contentsMargins().right();
        int n = 0;
        for (int i = 0; i < l->count(); ++i) {
            QWidget* w = l->itemAt(i)->widget();
            if (!w || w->isHidden()) continue;
            g += std::max({w->sizeHint().width(), w->minimumSizeHint().width(), w->minimumWidth()});
            ++n;
        }
        g += std::max(0, n - 1) * std::max(0, l->spacing());
        kart = std::max(kart, g + t.olcu(16) + 2);
    }
    return std::max(sepetKisim_->minimumSizeHint().width(), kart) + 2 * t.olcu(8) + cubuk;
}

bool SatisEkrani::eventFilter(QObject* o, QEvent* e) {
    if (o == aramaSonuclari_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) {
        // Sonuç satırları bu turda kuruluyor: boyları sonra bellidir.
        koru("satış iletisi", [this] { iletiyiGuncelle(); });
        duzeniPlanla();
    } else if (e->type() == QEvent::Resize && sepetKaydirma_ &&
               (o == sepetKaydirma_->viewport() || o == sepetKaydirma_->widget())) {
        ilgiliSatiriPlanla();
    }
    return QWidget::eventFilter(o, e);
}

bool SatisEkrani::sonuclarAcik() const {
    return aramaSonuclari_ && aramaSonuclari_->isVisibleTo(arama_);
}

bool SatisEkrani::iletiGorunur() const {
    return !mesajMetni_.isEmpty() && !sonuclarAcik() && !(sigmiyor_ && !mesaj_->hata());
}

void SatisEkrani::iletiyiGuncelle() {
    // İleti kısaltılmaz, satır kırar (kısaltılan ileti "Pirinç (baldo, 2,5 kg) s…" okunmuyordu).
    // Arama sonuçları açıkken (kasiyer yeni ürün arıyor) iletinin yeri sonuçlarındır: sepet ve
    // toplam görünür kalsın; iletiye yer kalmayan pencerede yalnız hata iletisi görünür (başarı
    // iletisinin satırı zaten görünür ve işaretli).
    mesaj_->setVisible(iletiGorunur());
}

void SatisEkrani::paylariKur(const Tema& t) {
    // Alçak pencerede (iki sütunda da) paylar dar, toplam bir boy küçük yazılır: arama, toplam ve
    // düğme sığsın.
    const bool dar = duzen_ != Duzen::tek;
    const bool iki = duzen_ == Duzen::iki;
    if (toplam_->property("baslik").toInt() != (dar ? 2 : 1)) {
        toplam_->setProperty("baslik", dar ? 2 : 1);
        stiliYenile(toplam_);
    }
    const SatisPaylari p = satisPaylari(t, dar);
    // Tek sütunda üst kısmın altı sepet listesinin üst payıdır.
    icerikDuzeni_->setContentsMargins(p.yan, p.dik, p.yan, iki ? p.dik : 0);
    if (iki) {
        const int m = t.olcu(8);
        sepetIcerikDuzeni_->setContentsMargins(m, m, m, m);
    } else {
        sepetIcerikDuzeni_->setContentsMargins(p.yan, listeUstPayi(duzen_), p.yan, p.dik);
    }
    if (auto* al = qobject_cast<QVBoxLayout*>(alt_->layout())) {
        al->setContentsMargins(p.yan, dar ? 0 : t.olcu(8), p.yan, p.dik);
        al->setSpacing(altAra(t, duzen_));
    }
    toplamDuzeni_->setSpacing(p.ara);
}

void SatisEkrani::duzeniPlanla() {
    // Denetimlerin boyları cilalanınca (yazı ölçeği, stil) ve kartlar kurulunca kesinleşir:
    // karar bir sonraki turda yeniden verilir.
    if (duzenBekliyor_) return;
    duzenBekliyor_ = true;
    QTimer::singleShot(0, this, korumali("satış düzeni", [this] {
                           duzenBekliyor_ = false;
                           duzeniSec();
                       }));
}

void SatisEkrani::duzeniSec() {
    // Sırayla: olağan tek sütun; iki sütun (sepet ekranın bütün boyunda); dar paylı tek sütun
    // (toplam ve düğme yer varsa yan yana); en sıkışık tek sütun ("Ödemeye geç" aramanın yanında,
    // altta yalnız toplam; arama alanı dar kalacaksa düğme altta kalır). Ona da
    // sığmayan pencerede arama ve toplam yerinde kalır, ilgili satırın başı görünür. İki sütunda
    // sol sütun alçaksa üst kısım kısalır (başlık aramanın önünde ya da gizli, aralar dar).
    Duzen d = Duzen::dar;
    bool kisa = false;
    aramaGenis_ = false;
    if (tekSutunSigar(Duzen::tek, false)) {
        d = Duzen::tek;
    } else if (ikiSutunSigar()) {
        d = Duzen::iki;
        kisa = height() < ustYuksekligi(solGenislik(), d, false, true);
    } else if (!tekSutunSigar(Duzen::dar, false)) {
        // Dar pencerede "Ödemeye geç" aramanın yanına sığmazsa kısa üstlü dar düzen; orada sepete
        // bir kartın başı (ad ve tutar) kadar da yer kalmıyorsa düğme yine aramanın yanına.
        kisa = true;
        const int sepet = height() - ustYuksekligi(width(), Duzen::dar, true, true) -
                          listeUstPayi(Duzen::dar) - altYuksekligi(width(), Duzen::dar);
        if (enDarOlur() || sepet < Tema::of(this).olcu(kKartYuksekligi) / 2) d = Duzen::enDar;
    }
    // Hiçbir düzene sığmayan pencere (iki sütunda iletiye yer kalmayan sol sütun): başarı iletisi
    // gizlenir (okutulan satır zaten görünür), yer sepetin olur; hata iletisi görünür kalır.
    const bool sigmiyor =
        kisa && (d == Duzen::iki ? height() < ustYuksekligi(solGenislik(), d, true, true)
                                 : !tekSutunSigar(d, true));
    if (sigmiyor != sigmiyor_) {
        sigmiyor_ = sigmiyor;
        iletiyiGuncelle();
    }
    const Tema t = Tema::of(this);
    aramaGenis_ = d == Duzen::iki && kisa && sonuclarAcik();
    if (d == Duzen::iki) {
        izgara_->setColumnMinimumWidth(0, solGenislik());
        sepetKaydirma_->setMinimumWidth(aramaGenis_ ? aramadaSepetGenisligi()
                                                    : sepetSutunuGenisligi());
    } else {
        izgara_->setColumnMinimumWidth(0, 0);
        sepetKaydirma_->setMinimumWidth(0);
    }
    const bool yanYana = d == Duzen::dar && toplamYanYanaSigar(width());
    toplamDuzeni_->setDirection(yanYana ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (d != duzen_) {
        duzen_ = d;
        kisaUst_ = kisa;
        izgaraKur();
        paylariKur(t);
    } else if (kisa != kisaUst_) {
        kisaUst_ = kisa;
        ustuKur();
    } else if (kisaUst_) {
        baslik_->setVisible(baslikYanindaSigar());
    }
    aramaSonuclariniSinirla();
    ilgiliSatiriPlanla();
}

void SatisEkrani::aramaSonuclariniSinirla() {
    // Sonuçlar sepeti gizlemez: tek sütunda en uzun kartın ve toplamın yeri kalır, iki sütunda
    // sol sütuna sığarlar. Yer yoksa da bir satırlık liste (kendi kaydırmasıyla). İki sütunda
    // alçak sol sütunda ve en sıkışıkta dar arama alanının yanında "Ödemeye geç" o sırada
    // gizlenir (ürün seçilince ya da arama silinince döner).
    if (!aramaSonuclari_) return;
    const Tema t = Tema::of(this);
    const int sutun = sutunGenisligi(duzen_);
    const int satir = t.olcu(48);
    int kalan = height() - ustYuksekligi(sutun, duzen_, kisaUst_, iletiGorunur()) -
                arama_->layout()->spacing();
    bool dugmeGizli = false;
    if (duzen_ != Duzen::iki) {
        // Sonuçlar açıkken görünür kalması gereken satır ilgili satırdır (seçilen ürün yeni
        // ilgili satır olur, sonuçlar kapanır): en uzun kartın yeri sonuçları bir satıra
        // indiriyordu.
        const int genislik = tekSutunKartGenisligi(duzen_);
        SatirKarti* ilgili = ilgiliKart();
        const int kart = ilgili ? std::max(t.olcu(kKartYuksekligi), yukseklikIcin(ilgili, genislik))
                                : kartYuksekligi(genislik);
        const int sabit = altYuksekligi(sutun, duzen_) + listeUstPayi(duzen_);
        const int sonuclar = kalan - sabit - kart;
        // İki sonuca yer kalmıyorsa ilgili kartın yalnız başı (adı ve tutarı) görünür kalır:
        // kasiyer iki sonuçtan seçer, seçince kart yine bütünüyle görünür (tek sonuç ve kendi
        // kaydırması aranan ürünü göstermiyordu).
        const int ikiSonuc = arama_->ilkSatirlarBoyu(2);
        if (sonuclar < ikiSonuc) {
            const int bas = ilgili ? ilgili->basYuksekligi(genislik) : t.olcu(kKartYuksekligi) / 2;
            kalan = std::max(sonuclar, std::min(ikiSonuc, kalan - sabit - bas));
        } else {
            kalan = sonuclar;
        }
        dugmeGizli = duzen_ == Duzen::enDar && sonuclarAcik() && !enDarOlur();
    } else if (sonuclarAcik() && kalan < satir) {
        kalan += ustAraligi(kisaUst_) +
                 std::max(odemeyeGec_->sizeHint().height(), odemeyeGec_->minimumHeight());
        dugmeGizli = true;
    }
    if (odemeyeGec_->isHidden() != dugmeGizli) odemeyeGec_->setVisible(!dugmeGizli);
    // Yarısı kesik satır yerine bütün satırlar: kalan yer sepetin olur.
    aramaSonuclari_->setMaximumHeight(arama_->satirSinirinda(std::max(kalan, satir)));
}

void SatisEkrani::ilgiliSatiriPlanla() {
    // Yerleşim bu turda değişiyor olabilir: kart yerine oturunca kaydırılır.
    if (ilgiliNo_ == 0 || gosterBekliyor_) return;
    gosterBekliyor_ = true;
    QTimer::singleShot(0, this, korumali("ilgili satırı göster", [this] {
                           gosterBekliyor_ = false;
                           ilgiliSatiriGoster();
                       }));
}

void SatisEkrani::ilgiliSatiriGoster() {
    // Son eklenen, değişen ya da silinenin yerine geçen satırın kartı en az kayarak bütünüyle
    // görünür olur; görünen yerden uzunsa başı görünür.
    SatirKarti* kart = ilgiliKart();
    if (!kart || !isVisible()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* icerik = sepetKaydirma_->widget();
    if (!icerik || !icerik->isAncestorOf(kart)) return;
    if (QLayout* l = icerik->layout()) l->activate();
    const QRect r(kart->mapTo(icerik, QPoint(0, 0)), kart->size());
    const int gorunen = sepetKaydirma_->viewport()->height();
    // Açık arama sonuçları kartın yerini aldıysa (tahmin tutmadıysa) liste kısalır: görünen yer
    // büyüyünce yeniden.
    if (duzen_ != Duzen::iki && sonuclarAcik() && r.height() > gorunen) {
        // Sonuçlar en çok iki satıra iner; kart yine sığmıyorsa başı görünür.
        const int enAz = std::max(Tema::of(this).olcu(48), arama_->ilkSatirlarBoyu(2));
        const int simdi = aramaSonuclari_->height();
        if (simdi > enAz) {
            aramaSonuclari_->setMaximumHeight(std::max(enAz, simdi - (r.height() - gorunen)));
            return;
        }
    }
    QScrollBar* cubuk = sepetKaydirma_->verticalScrollBar();
    int deger = cubuk->value();
    if (r.height() >= gorunen) {
        deger = r.top();
    } else {
        // Kartın çevresinde yer varsa biraz pay (kartın kenarı listenin kenarına yapışmasın).
        const int pay = std::min(Tema::of(this).olcu(8), (gorunen - r.height()) / 2);
        if (r.top() - pay < deger)
            deger = r.top() - pay;
        else if (r.bottom() + 1 + pay > deger + gorunen)
            deger = r.bottom() + 1 + pay - gorunen;
    }
    cubuk->setValue(std::clamp(deger, cubuk->minimum(), cubuk->maximum()));
}

bool SatisEkrani::event(QEvent* e) {
    const bool sonuc = QWidget::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange) {
        koru("satış ekranı", [this] {
            durum_->bagimliliklarDegisti();
            yenileyici_->simdi();
            duzeniPlanla();
        });
    }
    return sonuc;
}

void SatisEkrani::ilgiliSatiriBul(const std::vector<SepetKalemi>& kalemler) {
    // Eklenen satır; yoksa silinenin yerine geçen (ya da son) satır; yoksa tek değişen satır.
    // Birden çok satır birlikte değiştiyse (cari değişince fiyatlar) önceki ilgili satır kalır.
    QList<QPair<std::uint64_t, QString>> iz;
    iz.reserve(qsizetype(kalemler.size()));
    for (const SepetKalemi& k : kalemler) iz.append({k.no, satirImzasi(k)});
    QHash<std::uint64_t, qsizetype> eskiYer;
    eskiYer.reserve(satirIzi_.size());
    for (qsizetype i = 0; i < satirIzi_.size(); ++i) eskiYer.insert(satirIzi_[i].first, i);
    std::uint64_t eklenen = 0, degisen = 0;
    int degisenSayisi = 0;
    QSet<std::uint64_t> kalanlar;
    kalanlar.reserve(iz.size());
    for (const auto& [no, imza] : std::as_const(iz)) {
        kalanlar.insert(no);
        const auto it = eskiYer.constFind(no);
        if (it == eskiYer.cend()) {
            eklenen = no;
        } else if (satirIzi_[*it].second != imza) {
            degisen = no;
            ++degisenSayisi;
        }
    }
    qsizetype silinenYer = -1;
    for (qsizetype i = 0; i < satirIzi_.size() && silinenYer < 0; ++i)
        if (!kalanlar.contains(satirIzi_[i].first)) silinenYer = i;
    if (eklenen != 0) {
        ilgiliNo_ = eklenen;
    } else if (silinenYer >= 0) {
        ilgiliNo_ = iz.isEmpty() ? 0 : iz[std::min(silinenYer, iz.size() - 1)].first;
    } else if (degisenSayisi == 1) {
        ilgiliNo_ = degisen;
    }
    if (ilgiliNo_ != 0 && !kalanlar.contains(ilgiliNo_)) ilgiliNo_ = 0;
    satirIzi_ = std::move(iz);
}

void SatisEkrani::yenile() {
    SepetDurumu* sepet = durum_->sepet();
    if (sepet != izlenenSepet_.data()) {
        izlenenSepet_ = sepet;
        yenileyici_->izle(sepet);
    }
    static const std::vector<SepetKalemi> kBos;
    const std::uint64_t onceki = ilgiliNo_;
    const QList<QPair<std::uint64_t, QString>> oncekiIz = satirIzi_;
    ilgiliSatiriBul(sepet ? sepet->kalemler() : kBos);
    const bool sepetDegisti = satirIzi_ != oncekiIz;
    kartlariKur();
    if (ilgiliNo_ != onceki || sepetDegisti) {
        // Denetim ve testler görünür tutulan kartı bu özellikten tanır.
        for (SatirKarti* k : std::as_const(kartlar_)) {
            const bool ilgili = k->no() == ilgiliNo_;
            if (k->property("ilgiliSatir").toBool() != ilgili)
                k->setProperty("ilgiliSatir", ilgili);
        }
        ilgiliSatiriPlanla();
    }
    duzeniPlanla();
    const bool dolu = sepet && !sepet->bos();
    bos_->setVisible(!dolu);
    genelIskonto_->setVisible(dolu);
    odemeyeGec_->setEnabled(dolu);
    const QString toplam =
        sepet && sepet->ozet() ? sepet->ozet()->sepet.total : QStringLiteral("0.00");
    toplam_->setText(QStringLiteral("Toplam: ") + tlGoster(Dec(toplam)));
    toplam_->setAccessibleName(QStringLiteral("Toplam ") + tutarOkunus(Dec(toplam)));
    // İleti yalnız değişince gösterilir (kısaltılmış hâli yeniden duyurulmasın).
    const QString mesaj = durum_->mesaj().value_or(QString());
    if (mesaj != mesajMetni_ || durum_->mesajHata() != mesaj_->hata()) {
        mesajMetni_ = mesaj;
        mesaj_->goster(mesaj, durum_->mesajHata());
        iletiyiGuncelle();
    }
}

namespace {

// Saklanan boş kart sayısının sınırı: büyük bir sepet boşalınca yüzlerce kart bellekte kalmasın.
constexpr qsizetype kBosKartSiniri = 24;

}  // namespace

SatirKarti::Isler SatisEkrani::satirIsleri() const {
    // Düğmeler satırı numarasıyla bulur: önceki satırlar silinse de aynı satır.
    QPointer<SatisEkraniDurumu> d = durum_;
    const auto dizin = [d](std::uint64_t no) -> std::optional<qsizetype> {
        if (!d || !d->sepet()) return std::nullopt;
        return d->sepet()->dizin(no);
    };
    return SatirKarti::Isler{
        [d, dizin](std::uint64_t no) {
            if (const auto i = dizin(no)) d->azalt(*i);
        },
        [d, dizin](std::uint64_t no) {
            if (const auto i = dizin(no)) d->artir(*i);
        },
        [d, dizin](std::uint64_t no) {
            if (const auto i = dizin(no)) korumaliBaslat("miktar gir", d->miktarGir(*i));
        },
        [d, dizin](std::uint64_t no) {
            if (const auto i = dizin(no)) korumaliBaslat("satır iskontosu", d->iskonto(*i));
        },
        [d, dizin](std::uint64_t no) {
            if (const auto i = dizin(no)) d->sil(*i);
        },
    };
}

void SatisEkrani::kartlariKur() {
    SepetDurumu* sepet = durum_->sepet();
    static const std::vector<SepetKalemi> kBos;
    const std::vector<SepetKalemi>& kalemler = sepet ? sepet->kalemler() : kBos;
    // Kartlar satırlara numarayla eşlenir: silinen satırın kartı gider, yeni satıra kart eklenir,
    // öbür kartlar yerinde kalır ve yalnız değişen parçaları güncellenir.
    QHash<std::uint64_t, SatirKarti*> eskiler;
    eskiler.reserve(kartlar_.size());
    for (SatirKarti* k : kartlar_) eskiler.insert(k->no(), k);
    QList<SatirKarti*> yeniler;
    yeniler.reserve(qsizetype(kalemler.size()));
    QList<SatirKarti*> yeniden;
    for (std::size_t i = 0; i < kalemler.size(); ++i) {
        const SepetKalemi& kalem = kalemler[i];
        const QString tutar = satirTutari(*sepet, qsizetype(i));
        SatirKarti* kart = eskiler.take(kalem.no);
        if (kart) {
            kart->guncelle(kalem, tutar);
        } else if (!bosKartlar_.isEmpty()) {
            kart = bosKartlar_.takeLast();
            kart->guncelle(kalem, tutar);
            kaldirilmisIsaretle(kart, false);
            yeniden.append(kart);
        } else {
            kart = new SatirKarti(kalem, tutar, satirIsleri());
        }
        kart->setObjectName(QStringLiteral("satir-") + QString::number(i));
        yeniler.append(kart);
    }
    // Giden kartlar gizlenip yeni satırlara saklanır (en çok kBosKartSiniri); odak onlardaysa
    // arama alanına döner.
    bool odakGitti = false;
    for (SatirKarti* k : std::as_const(eskiler)) {
        odakGitti = odakGitti || k->isAncestorOf(QApplication::focusWidget());
        kartDuzeni_->removeWidget(k);
        if (bosKartlar_.size() < kBosKartSiniri) {
            kaldirilmisIsaretle(k, true);
            k->hide();
            k->setObjectName(QStringLiteral("satir-bos"));
            k->setProperty("ilgiliSatir", false);
            bosKartlar_.append(k);
        } else {
            kaldirVeSil(k);
        }
    }
    // Düzendeki sıra: sepet yalnız sona ekler ve siler, kalan kartların sırası bozulmaz; yeni
    // kartlar sona girer. Sıra yine de tutmuyorsa (beklenmez) kartlar baştan dizilir.
    bool sirali = true;
    for (qsizetype i = 0; i < yeniler.size() && sirali; ++i) {
        QLayoutItem* o = kartDuzeni_->itemAt(int(i));
        sirali = !o || o->widget() == yeniler[i];
        if (!o) {
            for (qsizetype j = i; j < yeniler.size(); ++j) kartDuzeni_->addWidget(yeniler[j]);
            break;
        }
    }
    if (!sirali) {
        for (SatirKarti* k : yeniler) kartDuzeni_->removeWidget(k);
        for (SatirKarti* k : yeniler) kartDuzeni_->addWidget(k);
    }
    // Saklanan kart düzene girince kendiliğinden görünmez (açıkça gizlenmişti).
    for (SatirKarti* k : std::as_const(yeniden)) k->show();
    kartlar_ = std::move(yeniler);
    if (odakGitti) arama_->alan()->setFocus(Qt::OtherFocusReason);
}

}  // namespace lorbek
