#pragma once

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QObject>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "hatalar.h"
#include "hesap/dec.h"
#include "metin/turkce.h"
#include "metin/tutar_metni.h"

class QScrollBar;

namespace lorbek {

enum class SutunTuru { metin, sayi, tutar };

// Sıralama anahtarı: aynı türden iki anahtar doğal sırasıyla, farklı türler tür sırasıyla
// karşılaştırılır. monostate ve boş metin "boş" sayılır.
using SiraAnahtari = std::variant<std::monostate, qint64, double, QString, QDate, QDateTime, Dec>;

namespace veri_tablosu {
// Toplanabilir ve karşılaştırılabilir sayı mı: kırpılmış metin [+-]?rakamlar(.rakamlar)? ve en
// az bir rakam.
bool sayiMi(const QString& metin);
// sayiMi olan metnin değeri; değilse boş (hiç atmaz).
std::optional<Dec> sayiOku(const std::optional<QString>& metin);
int anahtarKarsilastir(const SiraAnahtari& a, const SiraAnahtari& b);
bool anahtarBos(const SiraAnahtari& a);
}  // namespace veri_tablosu

// Tablonun bir sütunu; S satır türü.
template <class S>
struct VeriSutunu {
    QString baslik;  // sıralamada ve anahtarlarda sütunu tanıtır: bir tabloda tek
    SutunTuru tur = SutunTuru::metin;
    std::function<std::optional<QString>(const S&)> deger;  // sayı/tutar: noktalı ondalık metin
    std::function<QString(const S&)> gosterim;              // verilirse değer yerine gösterilir
    std::function<std::optional<QString>(const S&)> altMetin;
    std::function<SiraAnahtari(const S&)> siralamaAnahtari;
    std::function<bool(const S&)> vurgu;
    bool toplam = false;  // yalnız tutar sütunları toplanır
    std::function<bool(const S&)> toplamSuzgeci;
    bool dardaKalir = false;
    double genislik = 120;  // yazı ölçeği 1'deki genişlik
    // Metni kısaltılmaz (tarih gibi): sayı ve tutar sütunları gibi içeriği kadar geniş kalır.
    bool kisalmaz = false;

    // Hücrede gösterilen metin.
    QString metin(const S& satir) const {
        if (gosterim) return gosterim(satir);
        const std::optional<QString> d = deger ? deger(satir) : std::nullopt;
        if (!d || d->isEmpty()) return QStringLiteral("—");
        if (tur == SutunTuru::tutar) {
            if (auto sayi = veri_tablosu::sayiOku(d))
                return tutarGoster(*sayi) + QStringLiteral(" ₺");
            return *d;  // sayı olmayan değer olduğu gibi
        }
        return *d;
    }

    // Boş değerler sonda olacak biçimde karşılaştırma (artan sırada).
    int karsilastir(const S& a, const S& b) const {
        if (siralamaAnahtari) {
            const SiraAnahtari x = siralamaAnahtari(a), y = siralamaAnahtari(b);
            return bosSonda(veri_tablosu::anahtarBos(x), veri_tablosu::anahtarBos(y),
                            [&] { return veri_tablosu::anahtarKarsilastir(x, y); });
        }
        const std::optional<QString> x = deger ? deger(a) : std::nullopt;
        const std::optional<QString> y = deger ? deger(b) : std::nullopt;
        if (tur == SutunTuru::metin) {
            return bosSonda(!x || x->isEmpty(), !y || y->isEmpty(),
                            [&] { return turkceKarsilastir(*x, *y); });
        }
        const auto dx = veri_tablosu::sayiOku(x), dy = veri_tablosu::sayiOku(y);
        return bosSonda(!dx, !dy, [&] { return dx->compareTo(*dy); });
    }

    // İki boş: 0; yalnız ilki boş: 1 (sonra gelir); yalnız ikincisi boş: -1; değilse karşılaştırma.
    template <class F>
    static int bosSonda(bool aBos, bool bBos, F karsilastirma) {
        if (aBos && bBos) return 0;
        if (aBos) return 1;
        if (bBos) return -1;
        const int c = karsilastirma();
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
};

// Satırlar tablo sırasında (kararlı): sütun yoksa çağıranın sırası; azalan sırada karşılaştırma
// ters çevrilir, eşitler her iki yönde çağıranın sırasını korur. Dönen: satır dizinleri.
template <class S>
std::vector<int> tabloSiraDizini(const std::vector<S>& satirlar, const VeriSutunu<S>* sutun,
                                 bool artan) {
    std::vector<int> dizin(satirlar.size());
    for (size_t i = 0; i < dizin.size(); ++i) dizin[i] = int(i);
    if (!sutun) return dizin;
    std::stable_sort(dizin.begin(), dizin.end(), [&](int a, int b) {
        const int c = sutun->karsilastir(satirlar[size_t(a)], satirlar[size_t(b)]);
        return artan ? c < 0 : c > 0;
    });
    return dizin;
}

template <class S>
std::vector<S> tabloSirala(const std::vector<S>& satirlar, const VeriSutunu<S>* sutun, bool artan) {
    std::vector<S> sonuc;
    sonuc.reserve(satirlar.size());
    for (int i : tabloSiraDizini(satirlar, sutun, artan)) sonuc.push_back(satirlar[size_t(i)]);
    return sonuc;
}

// Sütunun toplamı (iki ondalıklı para metni); sayılan değer yoksa boş.
template <class S>
std::optional<QString> tabloToplami(const std::vector<S>& satirlar, const VeriSutunu<S>& sutun) {
    std::vector<Dec> sayilar;
    for (const S& s : satirlar) {
        if (sutun.toplamSuzgeci && !sutun.toplamSuzgeci(s)) continue;
        if (auto d = veri_tablosu::sayiOku(sutun.deger ? sutun.deger(s) : std::nullopt))
            sayilar.push_back(*d);
    }
    if (sayilar.empty()) return std::nullopt;
    return Dec::money(Dec::sum(sayilar));
}

// Sütunun metni sığmayınca ne olur: metin "…" ile kısalır; kısalmaz sütun (tarih) yalnız başka
// hiçbir metnin yeri kalmayınca, en çok kendi genişliğine dek; tutar ve sayı hiç.
enum class Kisalma { serbest, enSonda, asla };

// Bir sütunun yerleşime girdisi.
struct SutunOlcusu {
    double genislik = 0;  // yazı ölçeği 1'deki genişlik
    double gereken = 0;   // metni (başlık dahil) bu ölçekte bu kadar piksel ister
    Kisalma kisalma = Kisalma::serbest;
};

// Bir kurulumun yerleşimi: gösterilen sütunların genişlikleri ve ilk sütundan sonrakilerin
// taşması.
struct Duzen {
    std::vector<double> genislikler;
    double tasma = 0;
    double ilk() const { return genislikler.empty() ? 0 : genislikler.front(); }
    double kalanToplam() const;
    // `genislikler` yazı ölçeği 1'deki sütun genişlikleri; W kullanılabilir genişlik; s yazı
    // ölçeği (1..3'e kıstırılır).
    static Duzen hesapla(const std::vector<double>& genislikler, double W, double s);
    // Tablonun asıl yerleşimi: tutar ve sayı sütunları kaydırmadan görünür ve kısalmaz. Her
    // şey sığıyorsa genişlikler ölçekli genişliklerle orantılı dağılır, ama metni sığmayan sütun
    // yer varken kısalmaz; sığmıyorsa metin sütunları (orantılı, yarılarına dek; gerekirse
    // dörtte birlerine ve tarih kendi genişliğine dek) daralır. O da yetmezse `hesapla`: ilk
    // sütun yerinde, ötekiler yana kayar.
    static Duzen sigdir(const std::vector<SutunOlcusu>& sutunlar, double W, double s);
};

// Tablonun ekrandaki durumu: yatay kayma (ilk sütundan sonraki sütunlar için) ve sıralama.
class VeriTablosuDurumu : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    double kayma() const { return kayma_; }
    // kayma = sınırla(sınırla(kayma) - d); sınır 0..tasma.
    void kaydir(double d, double tasma);
    const std::optional<QString>& siraliSutun() const { return siraliSutun_; }
    bool artan() const { return artan_; }
    // Başlık eylemi: aynı sütunda yön değişir, başka sütunda artan başlar.
    void sirala(const QString& baslik);

  signals:
    void kaymaDegisti();
    void siralamaDegisti();

  private:
    double kayma_ = 0;
    std::optional<QString> siraliSutun_;
    bool artan_ = true;
};

// Bir hücre.
struct Hucre {
    QString metin;
    std::optional<QString> altMetin;
    bool sonaYasli = false;
    bool vurgulu = false;
};

// Bir satırın içeriği (veri satırı ya da toplam satırı).
struct SatirIcerigi {
    QString etiket;   // konuşulan ad
    QString anahtar;  // objectName
    std::vector<Hucre> hucreler;
    bool basilabilir = false;
    bool kalin = false;
};

class BaslikSatiri;
class VeriSatiri;

// Tablonun satır türünden bağımsız widget'ı. Başlık üstte sabit, satırlar görünür oldukça
// kurulur (yalnız görünen konumlar), toplam satırı satırların sonunda. Sütunlar sığmazsa ilk
// sütun yerinde kalır, ötekiler tek kaymayla birlikte sürüklenir/tekerlekle kayar.
class VeriTablosuTabani : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kDarSinir = 600;

    VeriTablosuDurumu* durum() const { return durum_; }
    const Duzen& duzen() const { return duzen_; }
    bool dar() const { return dar_; }
    const QString& ad() const { return ad_; }
    // Gösterilen sütunların başlıkları.
    QStringList gosterilenBasliklar() const;
    // Sıralamanın uygulandığı gösterilen sütun (dar tabloda gizliyse boş).
    std::optional<QString> uygulananSiralama() const;
    double yaziOlcegi() const;
    int satirYuksekligi() const { return satirYuksekligi_; }
    // Sütunlar sığmayınca görünen yatay kaydırma çubuğu (ilk sütundan sonrakilerin altında).
    QScrollBar* yatayCubuk() const { return yatay_; }
    // Başlık, bütün satırlar, toplam satırı ve (gerekirse) yatay çubuk kadar yüksek.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void kaydir(double d);
    // Satırı görünür kılar ve odağı verir (klavye).
    void satiraGit(int sira);

  protected:
    struct SutunBilgisi {
        QString baslik;
        SutunTuru tur;
        bool dardaKalir;
        double genislik;
        bool kisalmaz = false;
    };

    VeriTablosuTabani(const QString& ad, double yanBosluk, QWidget* ust);

    virtual int satirSayisi() const = 0;
    virtual std::vector<SutunBilgisi> sutunBilgileri() const = 0;
    virtual SatirIcerigi satirIcerigi(int sira, const std::vector<int>& gosterilen) const = 0;
    virtual std::optional<SatirIcerigi> toplamIcerigi(const std::vector<int>& gosterilen) const = 0;
    virtual bool altMetinVar() const = 0;
    // Sıralamayı uygular (tüm sütunlar içinde dizin; boş: çağıranın sırası).
    virtual void siralamayiUygula(std::optional<int> sutun, bool artan) = 0;
    virtual void satiraBas(int sira) = 0;

    // Bir sütunun hücrelerinde (tutarda toplam dahil) en geniş metin; `enCokSatir` satıra dek
    // bakılır (kısalabilen metin sütunları için yaklaşık ölçü yeter). Sayı, tutar ve kısalmayan
    // sütunun içeriği bundan dar olamaz.
    virtual double icerikGenisligi(int sutun, const QFontMetricsF& olcu,
                                   int enCokSatir = -1) const = 0;

    // Veri ya da sütunlar değişti: her şey yeniden hesaplanır (durum korunur).
    void yeniden();
    // Satırlar değişti: içerik genişlikleri yeniden ölçülür.
    void veriDegisti() { icerikOlcusu_.clear(); }

    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    friend class BaslikSatiri;
    friend class VeriSatiri;
    void yerlestir();
    void satirlariYerlestir();
    void satirlariBosalt();
    QString baslikEtiketi() const;
    double kullanilabilir() const;
    // Sütunların (dizinleri verilenler) yerleşim girdileri: ölçek 1'deki genişlikler (sayı,
    // tutar ve kısalmayan sütunlar en az içerikleri kadar) ve metin sütunlarının istediği.
    std::vector<SutunOlcusu> sutunOlculeri(const std::vector<int>& sutunlar);
    // Bütün sütunlar bu genişliğe sığmıyorsa (ya da genişlik 600'ün altındaysa) tablo dardır.
    bool darMi(double W);
    int yatayYuksekligi() const;

    QString ad_;
    double yanBosluk_;
    VeriTablosuDurumu* durum_;
    BaslikSatiri* baslik_;
    QWidget* govde_;
    QScrollBar* dikey_;
    QScrollBar* yatay_;
    // Sütun başına ölçülen içerik genişliği (tüm sütunlar içinde dizinli; başlık dahil); yazı
    // tipi ya da veri değişince silinir.
    std::map<int, double> icerikOlcusu_;
    double olculenYazi_ = 0;
    std::map<int, VeriSatiri*> gorunen_;
    std::vector<VeriSatiri*> bos_;
    std::vector<int> gosterilen_;
    std::optional<int> siraliGosterilen_;
    std::optional<SatirIcerigi> toplam_;
    Duzen duzen_;
    bool dar_ = false;
    int satirYuksekligi_ = 48;
    int baslikYuksekligi_ = 48;
    double sonOlcek_ = 0;
    bool kuruldu_ = false;
};

// Satırda ve başlıkta sürükleyerek yatay kaydırma; kısa dokunmayı sürüklemeden ayırır.
class SurukleKaydirma {
  public:
    void bas(QPointF nokta) {
        basilan_ = nokta;
        surukleniyor_ = false;
    }
    void tasi(QPointF nokta, VeriTablosuTabani* tablo);
    // Bırakış: basılı değilse boş; değilse dokunma mıydı (sürüklenmeden bırakıldı mı).
    std::optional<bool> birak() {
        if (!basilan_) return std::nullopt;
        const bool dokunma = !surukleniyor_;
        basilan_.reset();
        surukleniyor_ = false;
        return dokunma;
    }

  private:
    std::optional<QPointF> basilan_;
    bool surukleniyor_ = false;
};

// Bir satır (veri ya da toplam); hücreleri kendisi çizer. Tek erişilebilirlik düğümü.
class VeriSatiri : public QWidget {
    Q_OBJECT
  public:
    int sira() const { return sira_; }  // tablo sırası; toplam satırında satır sayısı
    const SatirIcerigi& icerik() const { return icerik_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    friend class VeriTablosuTabani;
    VeriSatiri(VeriTablosuTabani* tablo, QWidget* ust);
    void doldur(int sira, SatirIcerigi icerik, bool toplam);

    VeriTablosuTabani* tablo_;
    int sira_ = -1;
    bool toplam_ = false;
    SatirIcerigi icerik_;
    SurukleKaydirma surukle_;
};

// Sabit başlık satırı: tek erişilebilirlik düğümü ("Sütunlar: ..."), sütun başına özel
// sıralama eylemi. Hücreleri ad-sutun-<başlık> anahtarlı çocuklardır.
class BaslikSatiri : public QWidget {
    Q_OBJECT
  public:
    explicit BaslikSatiri(VeriTablosuTabani* tablo);
    // Gösterilen i. sütunun hücresi.
    QWidget* hucre(int i) const;
    void kur();
    void hucreleriYerlestir();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    int hucreAt(QPointF p) const;

    VeriTablosuTabani* tablo_;
    QWidget* serit_;
    std::vector<QWidget*> hucreler_;
    SurukleKaydirma surukle_;
    int imlec_ = 0;  // klavyeyle seçilen sütun
};

// Veri tablosu. Satırların anahtar işlevi yoksa satırlar anahtarsızdır.
template <class S>
class VeriTablosu : public VeriTablosuTabani {
  public:
    struct Ayar {
        std::vector<VeriSutunu<S>> sutunlar;
        std::vector<S> satirlar;
        std::function<QString(const S&)> satirEtiketi;
        std::function<void(const S&)> satiraBasinca;
        std::function<QString(const S&)> satirAnahtari;
        QString ad;
        double yanBosluk = 16;
    };

    explicit VeriTablosu(Ayar ayar, QWidget* ust = nullptr)
        : VeriTablosuTabani(ayar.ad, ayar.yanBosluk, ust), ayar_(std::move(ayar)) {
        yeniden();
    }

    // Satırları değiştirir; sıralama ve kayma korunur.
    void setSatirlar(std::vector<S> satirlar) {
        ayar_.satirlar = std::move(satirlar);
        veriDegisti();
        yeniden();
    }
    const std::vector<S>& satirlar() const { return ayar_.satirlar; }
    // Tablo sırasındaki satır.
    const S& siradaki(int sira) const { return ayar_.satirlar[size_t(sira_[size_t(sira)])]; }

  protected:
    int satirSayisi() const override { return int(ayar_.satirlar.size()); }

    std::vector<SutunBilgisi> sutunBilgileri() const override {
        std::vector<SutunBilgisi> b;
        for (const auto& s : ayar_.sutunlar)
            b.push_back({s.baslik, s.tur, s.dardaKalir, s.genislik, s.kisalmaz});
        return b;
    }

    SatirIcerigi satirIcerigi(int sira, const std::vector<int>& gosterilen) const override {
        const S& satir = siradaki(sira);
        SatirIcerigi ic;
        ic.etiket = ayar_.satirEtiketi ? ayar_.satirEtiketi(satir) : QString();
        ic.anahtar = ayar_.satirAnahtari ? ayar_.satirAnahtari(satir) : QString();
        ic.basilabilir = static_cast<bool>(ayar_.satiraBasinca);
        for (int i : gosterilen) {
            const auto& s = ayar_.sutunlar[size_t(i)];
            Hucre h;
            h.metin = s.metin(satir);
            if (s.altMetin) h.altMetin = s.altMetin(satir);
            h.sonaYasli = s.tur != SutunTuru::metin;
            h.vurgulu = s.vurgu && s.vurgu(satir);
            ic.hucreler.push_back(std::move(h));
        }
        return ic;
    }

    std::optional<SatirIcerigi> toplamIcerigi(const std::vector<int>& gosterilen) const override {
        SatirIcerigi ic;
        ic.kalin = true;
        ic.etiket = QStringLiteral("Toplam");
        bool var = false;
        for (size_t k = 0; k < gosterilen.size(); ++k) {
            const auto& s = ayar_.sutunlar[size_t(gosterilen[k])];
            Hucre h;
            h.sonaYasli = k > 0 && s.tur != SutunTuru::metin;
            std::optional<QString> t;
            if (s.tur == SutunTuru::tutar && s.toplam) t = tabloToplami(ayar_.satirlar, s);
            if (t) {
                var = true;
                const Dec d(*t);
                if (k > 0) h.metin = tutarGoster(d) + QStringLiteral(" ₺");
                QString okunus;
                try {
                    okunus = tutarOkunus(d);
                } catch (const Hata&) {
                    okunus = tutarGoster(d);  // okunamayacak kadar büyük
                }
                ic.etiket += QStringLiteral(", ") + s.baslik + QStringLiteral(" ") + okunus;
            }
            if (k == 0) h.metin = QStringLiteral("Toplam");
            ic.hucreler.push_back(std::move(h));
        }
        if (!var) return std::nullopt;
        return ic;
    }

    double icerikGenisligi(int sutun, const QFontMetricsF& olcu,
                           int enCokSatir = -1) const override {
        const auto& s = ayar_.sutunlar[size_t(sutun)];
        double g = 0;
        int n = 0;
        for (const S& satir : ayar_.satirlar) {
            if (enCokSatir >= 0 && n++ >= enCokSatir) break;
            g = std::max(g, olcu.horizontalAdvance(s.metin(satir)));
        }
        if (s.tur == SutunTuru::tutar && s.toplam) {
            if (auto t = tabloToplami(ayar_.satirlar, s))
                g = std::max(g,
                             olcu.horizontalAdvance(tutarGoster(Dec(*t)) + QStringLiteral(" ₺")));
        }
        return g;
    }

    bool altMetinVar() const override {
        return std::any_of(ayar_.sutunlar.begin(), ayar_.sutunlar.end(),
                           [](const auto& s) { return static_cast<bool>(s.altMetin); });
    }

    void siralamayiUygula(std::optional<int> sutun, bool artan) override {
        sira_ = tabloSiraDizini(ayar_.satirlar, sutun ? &ayar_.sutunlar[size_t(*sutun)] : nullptr,
                                artan);
    }

    void satiraBas(int sira) override {
        if (ayar_.satiraBasinca && sira >= 0 && sira < int(sira_.size()))
            ayar_.satiraBasinca(siradaki(sira));
    }

  private:
    Ayar ayar_;
    std::vector<int> sira_;
};

}  // namespace lorbek
