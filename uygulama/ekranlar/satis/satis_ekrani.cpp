#include "ekranlar/satis/satis_ekrani.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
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
    bildir();
    duyur(ekran_.data(), metin);
}

void SatisEkraniDurumu::toplamla(const QString& metin) {
    mesaj_ = metin;
    mesajHata_ = false;
    bildir();
    duyur(ekran_.data(), metin + QStringLiteral(" Toplam ") + toplamOkunus() + QStringLiteral("."));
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
    auto* sayfa = new OdemeEkrani(sepet_, yeniCariAc_, std::move(taslak), nullptr, seritAyari_);
    sesKapsamlariniTasi(ekran_.data(), sayfa);
    kurulumKapsaminiTasi(sayfa, ekran_.data());
    auto kapanis = gezgin->it(sayfa, QStringLiteral("odeme"));
    co_await kapanis;
    if (!self || gitti()) co_return;
    mesaj_.reset();
    mesajHata_ = false;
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
    sil_ = new SatisSimgeDugmesi(SatisSimgesi::sil, {}, QStringLiteral("satir-sil"), isler.silme);
    ust1->addWidget(sil_, 0, Qt::AlignTop);
    l->addLayout(ust1);

    // Düğmeler dar kartta (dar pencerede büyük yazı) sıkışmaz, alt satıra geçer.
    auto* dugmeler = new QWidget;
    dugmeler->setObjectName(QStringLiteral("satir-dugmeleri"));
    auto* dl = new SaranDuzen(4, SaranDuzen::Hiza::bas, dugmeler);
    azalt_ =
        new SatisSimgeDugmesi(SatisSimgesi::eksi, {}, QStringLiteral("satir-azalt"), isler.azaltma);
    artir_ =
        new SatisSimgeDugmesi(SatisSimgesi::arti, {}, QStringLiteral("satir-artir"), isler.artirma);
    miktar_ = new EtiketliDugme(
        {QStringLiteral("Miktar gir"), isler.miktarGirme, nullptr, false, false, true});
    miktar_->setObjectName(QStringLiteral("satir-miktar"));
    iskontoDugmesi_ = new EtiketliDugme(
        {QStringLiteral("İskonto"), isler.iskontoVerme, nullptr, false, false, true});
    iskontoDugmesi_->setObjectName(QStringLiteral("satir-iskonto-dugmesi"));
    dl->addWidget(azalt_);
    dl->addWidget(artir_);
    dl->addWidget(miktar_);
    dl->addWidget(iskontoDugmesi_);
    l->addWidget(dugmeler);
    guncelle(kalem, satirTutari);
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

SatisEkrani::SatisEkrani(YeniCariAcici yeniCariAc, TaslakAyari seritAyari, QWidget* ust)
    : QWidget(ust) {
    setObjectName(QStringLiteral("ekran-satis"));
    durum_ = new SatisEkraniDurumu(this, std::move(yeniCariAc), std::move(seritAyari));

    // Tek sütunda (sözleşmedeki gibi) kayan liste, altında toplam ve "Ödemeye geç". Alçak
    // pencerede (büyük yazı, kabuğun çubukları) bir satır kartı arama ve toplamla birlikte
    // sığmaz: sepet sağda kendi kayan sütununa geçer, arama, ileti, toplam ve düğme solda kalır
    // (duzeniSec).
    auto* kok = new QHBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    auto* sol = new QWidget;
    sol->setObjectName(QStringLiteral("satis-sol"));
    auto* solDuzeni = new QVBoxLayout(sol);
    solDuzeni->setContentsMargins(0, 0, 0, 0);
    solDuzeni->setSpacing(0);

    auto* kaydirma = new SatisKaydirmasi;
    kaydirma->setObjectName(QStringLiteral("satis-listesi"));
    auto* icerik = new QWidget;
    auto* l = new SepetKabiDuzeni(icerik, true);
    icerikDuzeni_ = l;
    l->setSpacing(12);

    ustKisim_ = new QWidget;
    sabitIcerik(ustKisim_);
    auto* ul = new QVBoxLayout(ustKisim_);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(12);
    baslik_ = satisEtiketi(QStringLiteral("Satış"));
    baslikYap(baslik_, 1);
    ul->addWidget(baslik_);

    QPointer<SatisEkraniDurumu> durum = durum_;
    arama_ = new UrunArama(
        [durum]() -> std::shared_ptr<KesintiOkuma> { return durum ? durum->okuma() : nullptr; },
        [durum](const UrunSecimi& s) {
            if (durum) korumaliBaslat("ürün seçimi", durum->urunSecildi(s));
        },
        [durum](const QString&) {
            if (durum) durum->bildir(QStringLiteral("Ürün bulunamadı"), true);
        });
    ul->addWidget(arama_);
    // Arama sonuçları açılınca dar sol sütuna sığmıyorsa sepet sütunu o sırada çekilir.
    aramaSonuclari_ = arama_->findChild<QScrollArea*>(QStringLiteral("urun-arama-sonuclari"));
    if (aramaSonuclari_) aramaSonuclari_->installEventFilter(this);

    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("satis-durum"));
    ul->addWidget(mesaj_);
    l->addWidget(ustKisim_);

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
    l->addWidget(sepetKisim_);
    l->addStretch(1);
    kaydirma->setWidget(icerik);
    sabitIcerik(icerik, true);
    // Alçak sütunda alan kalanı alır (kendi en az boyu toplamı ve düğmeyi aşağı itmesin).
    kaydirma->setMinimumHeight(1);
    solDuzeni->addWidget(kaydirma, 1);

    auto* alt = new QWidget;
    alt_ = alt;
    alt->setObjectName(QStringLiteral("satis-alt"));
    auto* al = new QVBoxLayout(alt);
    auto* ayirici = new QFrame;
    ayirici->setFrameShape(QFrame::HLine);
    ayirici->setFrameShadow(QFrame::Plain);
    al->addWidget(ayirici);
    // Toplam ve düğme alt alta; alçak tek sütunda yer varsa yan yana (liste yer kazansın).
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
    temayiIzle(alt, [this](const Tema& t) { paylariKur(t); });
    solDuzeni->addWidget(alt);
    kok->addWidget(sol, 2);

    // İki sütunda sepetin kendi kayan sütunu (sepet kısmı oraya taşınır).
    ayiriciDikey_ = new QFrame;
    ayiriciDikey_->setFrameShape(QFrame::VLine);
    ayiriciDikey_->setFrameShadow(QFrame::Plain);
    ayiriciDikey_->hide();
    kok->addWidget(ayiriciDikey_);
    sepetKaydirma_ = new SatisKaydirmasi;
    sepetKaydirma_->setObjectName(QStringLiteral("satis-sepeti"));
    auto* sepetIcerik = new QWidget;
    sepetIcerikDuzeni_ = new SepetKabiDuzeni(sepetIcerik, true);
    temayiIzle(sepetIcerik, [this](const Tema& t) {
        const int m = t.olcu(8);
        sepetIcerikDuzeni_->setContentsMargins(m, m, m, m);
    });
    sepetIcerikDuzeni_->addStretch(1);
    sepetKaydirma_->setWidget(sepetIcerik);
    sabitIcerik(sepetIcerik, true);
    sepetKaydirma_->hide();
    kok->addWidget(sepetKaydirma_, 3);
    temayiIzle(this, [this](const Tema&) { duzeniPlanla(); });

    connect(durum_, &SatisEkraniDurumu::aramayaDon, this, korumali("satış araması odağı", [this] {
                if (isVisible()) arama_->alan()->setFocus(Qt::OtherFocusReason);
            }));
    yenileyici_ = new Yenileyici(this, [this] { yenile(); });
    yenileyici_->izle(durum_);
    yenile();
}

void SatisEkrani::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    koru("satış düzeni", [this] { duzeniSec(); });
}

bool SatisEkrani::tekSutunSigar() const {
    const Tema t = Tema::of(this);
    // Tek sütunda kayan listeye başlık, arama, "Sepet" ve bir satır kartı (en sık boyu: ad,
    // tutar ve düğmeler) sığmalı; toplam ve düğme altta. Ölçüler sütun sayısından bağımsız
    // alınır (iki sütunda toplam küçük yazılır, paylar daralır): düzen gidip gelmesin. İletiye
    // de bakılmaz: belirip kaybolunca düzen değişmesin.
    constexpr int kKartYuksekligi = 112;
    const int bosluk = 12;
    const int tekSutun = t.olcu(16) * 2 + baslik_->sizeHint().height() + bosluk +
                         arama_->sizeHint().height() + bosluk + sepetBasligi_->sizeHint().height() +
                         bosluk + t.olcu(kKartYuksekligi);
    QFont toplamYazisi = font();
    toplamYazisi.setPixelSize(int(std::lround(22 * t.yaziOlcegi)));
    toplamYazisi.setBold(true);
    const int altYukseklik = t.olcu(8) + 1 + t.olcu(8) + QFontMetrics(toplamYazisi).height() +
                             t.olcu(8) + odemeyeGec_->sizeHint().height() + t.olcu(16);
    return height() >= tekSutun + altYukseklik;
}

bool SatisEkrani::ikiSutunGerekir() const {
    if (tekSutunSigar()) return false;
    const Tema t = Tema::of(this);
    // İki sütun ancak ikisi de sığarsa: sağda sepetin (kartın düğme satırı), solda arama ve
    // düğmenin en azı.
    const int cubuk = sepetKaydirma_->verticalScrollBar()->sizeHint().width();
    const int sol = std::max({arama_->minimumSizeHint().width(),
                              odemeyeGec_->minimumSizeHint().width(), t.olcu(160)}) +
                    2 * t.olcu(8) + cubuk;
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
    // Sonuç satırları bu turda kuruluyor: genişlikleri sonra bellidir.
    if (o == aramaSonuclari_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
        duzeniPlanla();
    return QWidget::eventFilter(o, e);
}

void SatisEkrani::paylariKur(const Tema& t) {
    // Alçak pencerede (iki sütunda sol sütun da) paylar dar, toplam bir boy küçük yazılır:
    // arama, toplam ve düğme sığsın.
    const bool dar = ikiSutun_ || sikisik_;
    if (toplam_->property("baslik").toInt() != (dar ? 2 : 1)) {
        toplam_->setProperty("baslik", dar ? 2 : 1);
        stiliYenile(toplam_);
    }
    const int yan = t.olcu(dar ? 8 : 16), dik = t.olcu(dar ? 4 : 16);
    icerikDuzeni_->setContentsMargins(yan, dik, yan, dik);
    if (auto* al = qobject_cast<QVBoxLayout*>(alt_->layout())) {
        al->setContentsMargins(yan, dar ? 0 : t.olcu(8), yan, dik);
        al->setSpacing(t.olcu(dar ? 4 : 8));
    }
    toplamDuzeni_->setSpacing(t.olcu(dar ? 4 : 8));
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
    const bool iki = ikiSutunGerekir();
    const Tema t = Tema::of(this);
    // İki sütunda sol sütun arama sonuçlarını sığdırmıyorsa sonuçlar açıkken sepet sütunu
    // gizlenir (arama bütün genişliği alır; ürün seçilince sepet döner).
    bool sepetGizli = false;
    if (iki && aramaSonuclari_ && aramaSonuclari_->isVisibleTo(this) && aramaSonuclari_->widget()) {
        const int cubuk = sepetKaydirma_->verticalScrollBar()->sizeHint().width();
        const int gereken = aramaSonuclari_->widget()->minimumSizeHint().width() + cubuk +
                            2 * aramaSonuclari_->frameWidth() + 2 * t.olcu(8) + cubuk;
        sepetGizli = width() - sepetSutunuGenisligi() - 1 < gereken;
    }
    sepetKaydirma_->setVisible(iki && !sepetGizli);
    ayiriciDikey_->setVisible(iki && !sepetGizli);
    sepetKaydirma_->setMinimumWidth(iki ? sepetSutunuGenisligi() : 0);
    // Tek sütun ama alçak: toplam ve düğme sığıyorsa yan yana, paylar dar.
    const bool sikisik = !iki && !tekSutunSigar();
    const int toplamGenisligi = toplam_->fontMetrics().horizontalAdvance(toplam_->text()) +
                                toplam_->contentsMargins().left() +
                                toplam_->contentsMargins().right() + 2;
    const bool yanYana = sikisik && width() >= toplamGenisligi + t.olcu(8) +
                                                   odemeyeGec_->sizeHint().width() + 2 * t.olcu(8);
    toplamDuzeni_->setDirection(yanYana ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (sikisik != sikisik_) {
        sikisik_ = sikisik;
        paylariKur(t);
    }
    if (iki == ikiSutun_) return;
    ikiSutun_ = iki;
    // Taşınan kısımdaki odak taşınınca düşer: geri verilir.
    QPointer<QWidget> odak = QApplication::focusWidget();
    const bool odakTasiniyor = odak && sepetKisim_->isAncestorOf(odak);
    if (iki) {
        icerikDuzeni_->removeWidget(sepetKisim_);
        sepetIcerikDuzeni_->insertWidget(0, sepetKisim_);
    } else {
        sepetIcerikDuzeni_->removeWidget(sepetKisim_);
        icerikDuzeni_->insertWidget(1, sepetKisim_);
    }
    sepetKisim_->show();
    paylariKur(t);
    if (odakTasiniyor && odak) odak->setFocus(Qt::OtherFocusReason);
    sonSatiriGoster();
}

void SatisEkrani::sonSatiriGoster() {
    // Son eklenen (ya da miktarı değişen) satırın kartı görünür kaydırılır; odaktaki arama
    // aynı listedeyse yine görünür kalır (odak izlenir).
    if (degisenSatir_ < 0 || degisenSatir_ >= kartDuzeni_->count()) return;
    QWidget* kart = kartDuzeni_->itemAt(int(degisenSatir_))->widget();
    if (!kart) return;
    QPointer<QWidget> k(kart);
    QTimer::singleShot(0, this, korumali("son satırı göster", [k] {
                           if (!k) return;
                           kaydirarakGoster(k);
                           // Aynı listedeki odak (arama) öne geçer.
                           if (QWidget* odak = QApplication::focusWidget())
                               if (k->window() == odak->window()) kaydirarakGoster(odak);
                       }));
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

void SatisEkrani::yenile() {
    SepetDurumu* sepet = durum_->sepet();
    if (sepet != izlenenSepet_.data()) {
        izlenenSepet_ = sepet;
        yenileyici_->izle(sepet);
    }
    // Eklenen ya da miktarı değişen satır (kartı görünür kaydırılır).
    QList<QPair<QString, QString>> iz;
    if (sepet)
        for (const SepetKalemi& k : sepet->kalemler()) iz.append({k.ad, k.miktar});
    degisenSatir_ = -1;
    for (qsizetype i = 0; i < iz.size(); ++i) {
        if (i >= satirIzi_.size() || satirIzi_[i] != iz[i]) {
            degisenSatir_ = i;
            if (i >= satirIzi_.size() || satirIzi_[i].first != iz[i].first) break;
        }
    }
    if (iz.size() > satirIzi_.size()) degisenSatir_ = iz.size() - 1;
    satirIzi_ = iz;
    kartlariKur();
    sonSatiriGoster();
    duzeniPlanla();
    const bool dolu = sepet && !sepet->bos();
    bos_->setVisible(!dolu);
    genelIskonto_->setVisible(dolu);
    odemeyeGec_->setEnabled(dolu);
    const QString toplam =
        sepet && sepet->ozet() ? sepet->ozet()->sepet.total : QStringLiteral("0.00");
    toplam_->setText(QStringLiteral("Toplam: ") + tlGoster(Dec(toplam)));
    toplam_->setAccessibleName(QStringLiteral("Toplam ") + tutarOkunus(Dec(toplam)));
    mesaj_->goster(durum_->mesaj().value_or(QString()), durum_->mesajHata());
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
    for (std::size_t i = 0; i < kalemler.size(); ++i) {
        const SepetKalemi& kalem = kalemler[i];
        const QString tutar = satirTutari(*sepet, qsizetype(i));
        SatirKarti* kart = eskiler.take(kalem.no);
        if (kart) {
            kart->guncelle(kalem, tutar);
        } else {
            // Düğmeler satırı numarasıyla bulur: önceki satırlar silinse de aynı satır.
            QPointer<SatisEkraniDurumu> d = durum_;
            const std::uint64_t no = kalem.no;
            const auto dizin = [d, no]() -> std::optional<qsizetype> {
                if (!d || !d->sepet()) return std::nullopt;
                return d->sepet()->dizin(no);
            };
            SatirKarti::Isler isler{
                [d, dizin] {
                    if (const auto i = dizin()) d->azalt(*i);
                },
                [d, dizin] {
                    if (const auto i = dizin()) d->artir(*i);
                },
                [d, dizin] {
                    if (const auto i = dizin()) korumaliBaslat("miktar gir", d->miktarGir(*i));
                },
                [d, dizin] {
                    if (const auto i = dizin()) korumaliBaslat("satır iskontosu", d->iskonto(*i));
                },
                [d, dizin] {
                    if (const auto i = dizin()) d->sil(*i);
                },
            };
            kart = new SatirKarti(kalem, tutar, std::move(isler));
        }
        kart->setObjectName(QStringLiteral("satir-") + QString::number(i));
        yeniler.append(kart);
    }
    // Giden kartlar; odak onlardaysa arama alanına döner.
    bool odakGitti = false;
    for (SatirKarti* k : std::as_const(eskiler)) {
        odakGitti = odakGitti || k->isAncestorOf(QApplication::focusWidget());
        kartDuzeni_->removeWidget(k);
        kaldirVeSil(k);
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
    kartlar_ = std::move(yeniler);
    if (odakGitti) arama_->alan()->setFocus(Qt::OtherFocusReason);
}

}  // namespace lorbek
