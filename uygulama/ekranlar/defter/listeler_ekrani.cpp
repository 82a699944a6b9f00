/*
 * Shows either the cari list or the product list from local data, as cards or as a table, with
 * search and a choice between the two. A rebuild goes kur (collect inputs on the GUI thread), oku
 * (read and sort in the background), then koy or hataKoy, which store the result in members and
 * call ustuKur. From there satirlariKur fills the list area, directly or through sayfaKur when the
 * view builds a new page. Cards are added in slices as the user scrolls, and kurulanKart_ counts
 * how many leading list items already have one. The row functions read the stored members and not
 * the current selection, so a selection made during a read doesn't mix with the old rows.
 */
#include "ekranlar/defter/listeler_ekrani.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "altyapi/gorev_grubu.h"
#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "hatalar.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "metin/turkce.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

// Turns a missing text and a text that Dec rejects into the same empty result, so callers need one
// check and one bad value can't stop the whole list.
std::optional<Dec> listeSayisi(const std::optional<QString>& m) {
    if (!m) return std::nullopt;
    try {
        return Dec(*m);
    } catch (const Hata&) {
        return std::nullopt;
    }
}

// Text that isn't a number is shown as it was stored and not hidden.
QString listeGosterim(const QString& m) {
    const auto d = listeSayisi(m);
    return d ? tutarGoster(*d) : m;
}

// Has two fallbacks: the raw text when it isn't a number, and the displayed amount when
// tutarOkunus throws for a number it can't put into words. The label therefore keeps a value in
// either case.
QString listeOkunus(const QString& m) {
    const auto d = listeSayisi(m);
    if (!d) return m;
    try {
        return tutarOkunus(*d);
    } catch (const Hata&) {
        return tutarGoster(*d);
    }
}

// The space is part of the suffix, so callers append it directly: stock "12" with unit "kg" gives
// "12 kg", and with no unit or an empty one it stays "12" without a trailing space.
QString urunBirimEki(const UrunOzeti& u) {
    return u.birim && !u.birim->isEmpty() ? QStringLiteral(" ") + *u.birim : QString();
}

// Ürün tablosunun satırı: fiyat bir kez çözülür.
struct UrunTabloSatiri {
    UrunOzeti urun;
    // Empty when the product has no price, its price can't be read, or there is no price context.
    std::optional<QString> fiyat;
    // Built from the same resolved price as the price column, so the table can ask for the row
    // label without resolving the price again.
    QString etiket;
};

}  // namespace

namespace listeler_ekrani {

// Both columns are filled from plain text lists, and the card reads as one node whose accessible
// name is the label. The label is also kept in etiket_, because kartlarAyni compares it to decide
// whether the card is still current.
Satir::Satir(QString etiket, std::vector<Metin> sol, std::vector<Metin> sag, QWidget* ust)
    : QFrame(ust), etiket_(std::move(etiket)) {
    setProperty("kart", true);
    setMinimumHeight(48);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, 10, 16, 10);
    l->setSpacing(8);
    auto sutun = [&](const std::vector<Metin>& satirlar, Qt::Alignment hiza) {
        auto* s = new QVBoxLayout;
        s->setSpacing(2);
        for (const Metin& m : satirlar) {
            auto* e = defterEtiketi(m.metin, this);
            if (m.kucuk) e->setProperty("kucuk", true);
            e->setAlignment(hiza | Qt::AlignTop);
            s->addWidget(e);
        }
        // The stretch takes up the spare height, so a column with one line stays at the top beside
        // a column with two.
        s->addStretch(1);
        return s;
    };
    l->addLayout(sutun(sol, Qt::AlignLeft), 3);
    l->addLayout(sutun(sag, Qt::AlignRight), 2);
    setAccessibleName(etiket_);
    tekDugum(this, QAccessible::StaticText);
}

// May return a time even for a cari without a balance, so callers ask only after checking
// cari.bakiye. The data time is used only as a fallback for an existing balance; without one there
// is nothing it could date.
std::optional<QString> bakiyeSaati(const CariOzeti& cari, const std::optional<QString>& veriSaati,
                                   An simdi) {
    if (auto s = saatMetni(cari.bakiyeSaati, simdi)) return s;
    if (cari.bakiye) return veriSaati;
    return std::nullopt;
}

// Catches Hata for a single product, so one bad price leaves only that row without a price.
// Failure to read the shared price context is a different case: it is raised in oku and fails the
// whole list.
std::optional<QString> urunFiyati(const UrunOzeti& urun, const KesintiOkuma::FiyatBaglami& baglam) {
    try {
        const auto f = KesintiOkuma::fiyatCoz(urun, std::nullopt, std::nullopt, baglam);
        if (f) return f->brutFiyat;
    } catch (const Hata&) {
        // okunamayan fiyat: satır fiyatsız
    }
    return std::nullopt;
}

// The base class needs its texts at construction, so both columns are built by lambdas that run at
// once inside the initializer list. The balance time is added only below a balance, under the same
// condition as in cariEtiketi, which keeps the visible card and its spoken label in step.
CariSatiri::CariSatiri(const CariOzeti& cari, const std::optional<QString>& veriSaati, An simdi,
                       QWidget* ust)
    : Satir(
          cariEtiketi(cari, veriSaati, simdi),
          [&] {
              std::vector<Metin> sol{{cari.ad, false}};
              if (cari.bekliyor) sol.push_back({QStringLiteral("Bekliyor"), true});
              return sol;
          }(),
          [&] {
              std::vector<Metin> sag;
              if (cari.bakiye) {
                  sag.push_back({listeGosterim(*cari.bakiye) + QStringLiteral(" ₺"), false});
                  if (const auto s = bakiyeSaati(cari, veriSaati, simdi))
                      sag.push_back({Metinler::itibariyla(*s), true});
              }
              return sag;
          }(),
          ust) {}

// Price and stock are independent: a product with neither gets an empty right column, and one with
// stock only shows the small stock line alone.
UrunSatiri::UrunSatiri(const UrunOzeti& urun, const std::optional<QString>& fiyat, QWidget* ust)
    : Satir(
          urunEtiketi(urun, fiyat), {{urun.ad, false}},
          [&] {
              std::vector<Metin> sag;
              if (fiyat) sag.push_back({listeGosterim(*fiyat) + QStringLiteral(" ₺"), false});
              if (urun.stok)
                  sag.push_back({QStringLiteral("Stok: ") + *urun.stok + urunBirimEki(urun), true});
              return sag;
          }(),
          ust) {}

}  // namespace listeler_ekrani

// Parts that don't exist are left out, so no empty item is left between the commas. The result
// serves as the card's accessible name, as the table's row label and as the value kartlarAyni
// compares, so a change to what the card shows has to be reflected here too.
QString cariEtiketi(const CariOzeti& cari, const std::optional<QString>& veriSaati, An simdi) {
    QStringList p{cari.ad};
    if (cari.bekliyor) p << QStringLiteral("Bekliyor");
    if (cari.bakiye) {
        p << QStringLiteral("bakiye ") + listeOkunus(*cari.bakiye);
        if (const auto s = listeler_ekrani::bakiyeSaati(cari, veriSaati, simdi))
            p << Metinler::itibariyla(*s);
    }
    return p.join(QStringLiteral(", "));
}

// For example, a product "Un" with no price, stock "12" and unit "kg" gives "Un, stok 12 kg".
QString urunEtiketi(const UrunOzeti& urun, const std::optional<QString>& fiyat) {
    QStringList p{urun.ad};
    if (fiyat) p << QStringLiteral("fiyat ") + listeOkunus(*fiyat);
    if (urun.stok) p << QStringLiteral("stok ") + *urun.stok + urunBirimEki(urun);
    return p.join(QStringLiteral(", "));
}

// --- ListelerEkraniDurumu ------------------------------------------------------------------------

ListelerEkraniDurumu::ListelerEkraniDurumu(ListelerEkrani* ekran)
    : QObject(ekran), arama(new QLineEdit(ekran)) {}

// Only records the choice and signals it; the screen answers the signal by requesting a rebuild.
// The signal is sent even when the value is unchanged.
void ListelerEkraniDurumu::carileriSec(bool cariler) {
    carilerMi = cariler;
    emit degisti();
}

// --- ListelerEkrani
// ----------------------------------------------------------------------------------

ListelerEkrani::ListelerEkrani(Saat saat, QWidget* ust)
    : DefterTabani(std::move(saat), ust), durum_(new ListelerEkraniDurumu(this)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = defterKaydirma(QStringLiteral("ekran-listeler"), this);
    kaydirma_ = kaydirma;
    l->addWidget(kaydirma);
    // Sona yaklaşan kaydırma sıradaki kart dilimini kurar.
    connect(kaydirma->verticalScrollBar(), &QScrollBar::valueChanged, this,
            korumali("liste kaydırma", [this] { kaydirildi(); }));

    // This upper part is created once and moved into each new page by sayfaKur, so the search text
    // and the option widgets outlive the pages.
    ust_ = new QWidget(this);
    auto* ul = new QVBoxLayout(ust_);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(8);
    saat_ = defterEtiketi(QString(), ust_);
    saat_->setObjectName(QStringLiteral("liste-saat"));
    ul->addWidget(saat_);
    uyari_ = new CanliEtiket(ust_);
    uyari_->setObjectName(QStringLiteral("liste-uyari"));
    uyari_->setWordWrap(true);
    ul->addWidget(uyari_);
    auto* secenekler = new QHBoxLayout;
    secenekler->setSpacing(6);
    cariSecenek_ = new Secenek(
        {QStringLiteral("Cariler"), std::nullopt, true, [this] { durum_->carileriSec(true); }},
        ust_);
    cariSecenek_->setObjectName(QStringLiteral("liste-cariler"));
    urunSecenek_ = new Secenek(
        {QStringLiteral("Ürünler"), std::nullopt, false, [this] { durum_->carileriSec(false); }},
        ust_);
    urunSecenek_->setObjectName(QStringLiteral("liste-urunler"));
    secenekler->addWidget(cariSecenek_);
    secenekler->addWidget(urunSecenek_);
    secenekler->addStretch(1);
    ul->addLayout(secenekler);
    QLineEdit* arama = durum_->arama;
    // The search field was created by the state object as a direct child of the screen. It moves
    // under ust_ here so that it travels with the upper part from page to page.
    arama->setParent(ust_);
    arama->setObjectName(QStringLiteral("liste-arama"));
    arama->setPlaceholderText(QStringLiteral("Ara"));
    arama->setAccessibleName(QStringLiteral("Ara"));
    arama->setMinimumHeight(48);
    connect(arama, &QLineEdit::textChanged, this, [this] { yenidenKurIste(); });
    ul->addWidget(defterAramaSatiri(arama, ust_));
    bos_ = defterEtiketi(QStringLiteral("Gösterilecek kayıt yok."), ust_);
    bos_->setObjectName(QStringLiteral("liste-bos"));
    ul->addWidget(bos_);

    // sayfaKur places ust_ in the page, so ust_ and its children have to exist before the view
    // that holds this callback.
    gorunum_ = new ListeGorunumu(metaOku(), metaYaz(), QStringLiteral("cariler"),
                                 [this](QWidget* baglam, bool tablo, GorunumDugmesi* dugme) {
                                     return sayfaKur(baglam, tablo, dugme);
                                 });
    gorunum_->setProperty("sayfa", true);  // temanın yüzey rengi
    // The scroll area takes ownership of the view, which was created without a parent.
    kaydirma->setWidget(gorunum_);
    connect(durum_, &ListelerEkraniDurumu::degisti, this, [this] { yenidenKurIste(); });
}

void ListelerEkrani::bagimliliklarDegisti() {
    // Görünüm seçimi kökün veritabanında: kök bulununca (ya da değişince) yeniden okunur.
    gorunum_->yenile();
}

void ListelerEkrani::kur() {
    // Saat, meta, arama metni ve seçim GUI iş parçacığında; okuma ve sıralama arkada. Okuma
    // sürerken sayfa eski listeyi gösterir; seçenekler seçimi hemen gösterir.
    Istek istek;
    // The time is taken once and carried with the request, so every label and card of this rebuild
    // is computed against the same "now".
    istek.simdi = simdi();
    istek.veriSaati = saatMetni(meta(QStringLiteral("snapshot_server_time")), istek.simdi);
    istek.not_ = meta(QStringLiteral("kismi_uyari"));
    istek.cariler = durum_->carilerMi;
    cariSecenek_->setSecili(istek.cariler);
    urunSecenek_->setSecili(!istek.cariler);
    const QString metin = durum_->arama->text();
    // The this-> is required: inside its own initializer the plain name would already mean the
    // local variable.
    const auto okuma = this->okuma();
    // Fiyatların günü okuma modelinin saatiyle; iş saate dokunmaz.
    const QString gun = okuma && !istek.cariler ? okuma->bugun() : QString();
    const bool cariler = istek.cariler;
    // The reading lambda captures values only, since it runs away from the GUI thread and must not
    // touch widgets or members. The request is copied into both result lambdas, so the answer is
    // shown with the time, note and selection it was asked with.
    arkadaOku<Okunan>(
        okuma, [metin, cariler, gun](KesintiOkuma& o) { return oku(o, metin, cariler, gun); },
        [this, istek](Okunan okunan) { koy(istek, std::move(okunan)); },
        [this, istek](const QString& ileti) { hataKoy(istek, ileti); });
}

ListelerEkrani::Okunan ListelerEkrani::oku(KesintiOkuma& okuma, const QString& metin, bool cariler,
                                           const QString& gun) {
    // Okunamayan liste ya da fiyat ayarı "kayıt yok" ya da "fiyatsız" değildir: hata yukarı
    // gider, ekran hata hâlini gösterir. Tek bir ürünün okunamayan fiyatı yalnız o satırı
    // fiyatsız bırakır (urunFiyati).
    Okunan o;
    if (cariler) {
        o.cariler = okuma.cariAra(metin, ListelerEkraniDurumu::kEnCok);
        // The limit is applied by the read, so this orders only the rows that came back. Waiting
        // caris come first and names follow Turkish order within each group: a waiting "Zeki"
        // stands before an "Ali" that isn't waiting.
        std::stable_sort(o.cariler.begin(), o.cariler.end(),
                         [](const CariOzeti& a, const CariOzeti& b) {
                             if (a.bekliyor != b.bekliyor) return a.bekliyor;
                             return turkceKarsilastir(a.ad, b.ad) < 0;
                         });
    } else {
        o.urunler = okuma.urunListesi(metin, ListelerEkraniDurumu::kEnCok);
        std::stable_sort(o.urunler.begin(), o.urunler.end(),
                         [](const UrunOzeti& a, const UrunOzeti& b) {
                             return turkceKarsilastir(a.ad, b.ad) < 0;
                         });
    }
    // The price context is read once for the whole list, and only when there are products to
    // price; for caris or an empty result it stays empty.
    if (!o.urunler.empty()) o.fiyatBaglami = okuma.fiyatBaglami(gun);
    return o;
}

// Replaces all the members the row functions read before calling ustuKur, because rows are built
// from them at once and again later while scrolling. Clearing hata_ also means that the same error
// after a successful read counts as new and is announced again.
void ListelerEkrani::koy(const Istek& istek, Okunan okunan) {
    simdi_ = istek.simdi;
    veriSaati_ = istek.veriSaati;
    gosterilenCariler_ = istek.cariler;
    cariler_ = std::move(okunan.cariler);
    urunler_ = std::move(okunan.urunler);
    fiyatBaglami_ = std::move(okunan.fiyatBaglami);
    hata_.reset();
    ustuKur(istek);
}

// The old rows are dropped, so nothing outdated remains behind the error, and cariler() and
// urunler() return empty lists.
void ListelerEkrani::hataKoy(const Istek& istek, const QString& ileti) {
    simdi_ = istek.simdi;
    veriSaati_ = istek.veriSaati;
    gosterilenCariler_ = istek.cariler;
    cariler_.clear();
    urunler_.clear();
    fiyatBaglami_.reset();
    // Must be compared before hata_ is overwritten. An empty hata_ differs from any message, so
    // the first failure is announced, while repeated rebuilds with the same message stay silent.
    const bool yeni = hata_ != ileti;
    hata_ = ileti;
    ustuKur(istek);
    if (yeni) duyur(this, OkumaHatasiKutusu::metin(ileti));
}

void ListelerEkrani::ustuKur(const Istek& istek) {
    // Okunamayan liste boş sayılmaz: "Gösterilecek kayıt yok." ve "Veriler henüz inmedi." yok.
    const bool bos = !hata_ && (gosterilenCariler_ ? cariler_.empty() : urunler_.empty());
    if (veriSaati_) {
        saat_->setText(Metinler::itibariyla(*veriSaati_));
    } else if (bos) {
        saat_->setText(QStringLiteral("Veriler henüz inmedi."));
    } else {
        saat_->clear();
    }
    saat_->setVisible(!saat_->text().isEmpty());
    // A note made only of spaces counts as no note, so the label receives an empty text.
    uyari_->goster(istek.not_ && !istek.not_->trimmed().isEmpty() ? *istek.not_ : QString());
    bos_->setVisible(bos);
    const QString ad = gosterilenCariler_ ? QStringLiteral("cariler") : QStringLiteral("urunler");
    // satirlariKur has to run on either path: a changed name rebuilds the page, which ends in
    // sayfaKur calling it, and an unchanged name calls it directly on the existing page.
    if (gorunum_->ad() != ad) {
        gorunum_->setAd(ad);  // içeriği yeni listeyle kurar
    } else {
        satirlariKur();
    }
}

// Builds a new page around the long-lived upper part and points liste_ and listeDuzeni_ at its
// empty list area, which satirlariKur then fills from the stored members.
QWidget* ListelerEkrani::sayfaKur(QWidget* baglam, bool tablo, GorunumDugmesi* dugme) {
    auto* sayfa = new QWidget(baglam);
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 16, 0, 16);
    l->setSpacing(8);
    auto* baslik = new QLabel(QStringLiteral("Listeler"));
    baslikYap(baslik, 1);
    auto* ustKap = new QWidget(sayfa);
    auto* ukl = new QVBoxLayout(ustKap);
    ukl->setContentsMargins(16, 0, 16, 0);
    ukl->setSpacing(8);
    ukl->addWidget(new BaslikVeGorunum(baslik, dugme, ustKap));
    ukl->addWidget(ust_);
    // Moving a widget to a new parent hides it in Qt, so it has to be shown again explicitly.
    ust_->show();
    l->addWidget(ustKap);
    liste_ = new QWidget(sayfa);
    listeDuzeni_ = new QVBoxLayout(liste_);
    listeDuzeni_->setContentsMargins(tablo ? 0 : 16, 0, tablo ? 0 : 16, 0);
    listeDuzeni_->setSpacing(8);
    l->addWidget(liste_);
    l->addStretch(1);
    // The table and the error box belong to the previous page. If these pointers were kept,
    // satirlariKur could update the old table or return early because of the old error box, and
    // the new page would stay empty. kurulanKart_ may still hold the old count here; kartlarAyni
    // notices that the new layout is empty, and satirlariKur then resets it.
    tablo_ = nullptr;
    hataKutusu_ = nullptr;
    satirlariKur();
    return sayfa;
}

// Tries the cheapest way first: keep the same error box, give the existing table new rows, or keep
// unchanged cards. Only when none applies does it clear the list area and build again. The
// pointers are empty until a page exists and again once it is destroyed, so the call then does
// nothing.
void ListelerEkrani::satirlariKur() {
    if (!liste_ || !listeDuzeni_) return;
    if (hata_) {
        // Arama ve seçenekler yerinde kalır (yazılan metin ve odak kaybolmaz); satırların yerinde
        // okuma hatası.
        if (hataKutusu_ && hataKutusu_->metin() == OkumaHatasiKutusu::metin(*hata_)) return;
        // takeAt hands over only the layout item; deleting that doesn't delete its widget, so the
        // two are disposed of separately.
        while (QLayoutItem* o = listeDuzeni_->takeAt(0)) {
            if (QWidget* w = o->widget()) kaldirVeSil(w);
            delete o;
        }
        tablo_ = nullptr;
        kurulanKart_ = 0;
        auto* kutu = new OkumaHatasiKutusu(
            *hata_, [this] { yenidenKurIste(); }, liste_);
        listeDuzeni_->setContentsMargins(16, 0, 16, 0);
        listeDuzeni_->addWidget(kutu);
        hataKutusu_ = kutu;
        return;
    }
    // Leaving the error state also restores the margins. The error box uses 16 at the sides in
    // both views, while a table needs 0 to span the full width.
    if (hataKutusu_) {
        listeDuzeni_->removeWidget(hataKutusu_);
        kaldirVeSil(hataKutusu_);
        hataKutusu_ = nullptr;
        const bool tabloMu = gorunum_->tablo();
        listeDuzeni_->setContentsMargins(tabloMu ? 0 : 16, 0, tabloMu ? 0 : 16, 0);
    }
    const bool tablo = gorunum_->tablo();
    const bool cariler = gosterilenCariler_;
    const auto veriSaati = veriSaati_;
    const An simdi = simdi_;
    // Prepared before the reuse check because both the existing table and a new one need these
    // rows. Cards resolve their prices per slice in kartDilimiKur, so nothing is computed here for
    // them.
    std::vector<UrunTabloSatiri> urunSatirlari;
    if (!cariler && tablo) {
        const auto* baglam = fiyatBaglami();
        for (const UrunOzeti& u : urunler_) {
            const auto fiyat =
                baglam ? listeler_ekrani::urunFiyati(u, *baglam) : std::optional<QString>();
            urunSatirlari.push_back({u, fiyat, urunEtiketi(u, fiyat)});
        }
    }
    const QString tabloAdi = cariler ? QStringLiteral("cariler") : QStringLiteral("urunler");
    const bool bos = cariler ? cariler_.empty() : urunler_.empty();
    // The name check is what makes the casts below valid: "cariler" is given only to a table of
    // CariOzeti and "urunler" only to one of UrunTabloSatiri. Changing a table's row type or name
    // means changing both places. An empty list doesn't reuse the table but goes on to the
    // clearing step.
    if (tablo && tablo_ && tablo_->ad() == tabloAdi && !bos) {
        if (cariler) {
            static_cast<VeriTablosu<CariOzeti>*>(tablo_.data())->setSatirlar(cariler_);
        } else {
            static_cast<VeriTablosu<UrunTabloSatiri>*>(tablo_.data())->setSatirlar(urunSatirlari);
        }
        return;
    }
    // Yalnız ilk dilim kuruluysa ve yeni listenin başıyla aynıysa (aynı anahtar, aynı etiket)
    // kartlara dokunulmaz: ilgisiz bir değişiklikten sonraki yeniden kurulum kartları silip yeniden
    // dizmez. Daha derine kaydırılmış liste her zamanki gibi ilk dilimden yeniden kurulur.
    if (!tablo && !bos && kurulanKart_ <= kKartDilimi && kartlarAyni()) return;
    // Veri değişince kart listesi baştan kurulur ama kullanıcının baktığı yer korunur.
    const std::optional<KartCapasi> capa = tablo ? std::nullopt : ilkGorunenKart();
    while (QLayoutItem* o = listeDuzeni_->takeAt(0)) {
        if (QWidget* w = o->widget()) kaldirVeSil(w);
        delete o;
    }
    tablo_ = nullptr;
    kurulanKart_ = 0;
    // The area stays empty; ustuKur has already made the empty-list text visible above it.
    if (bos) return;
    if (tablo && cariler) {
        using S = VeriSutunu<CariOzeti>;
        S ad;
        ad.baslik = QStringLiteral("Ad");
        ad.deger = [](const CariOzeti& c) { return std::optional<QString>(c.ad); };
        // Shown under the name, as the waiting line is on the card.
        ad.altMetin = [](const CariOzeti& c) -> std::optional<QString> {
            if (c.bekliyor) return QStringLiteral("Bekliyor");
            return std::nullopt;
        };
        ad.dardaKalir = true;
        ad.genislik = 160;
        S telefon;
        telefon.baslik = QStringLiteral("Telefon");
        telefon.deger = [](const CariOzeti& c) { return c.telefon; };
        telefon.genislik = 120;
        S bakiye;
        bakiye.baslik = QStringLiteral("Bakiye");
        bakiye.tur = SutunTuru::tutar;
        bakiye.deger = [](const CariOzeti& c) { return c.bakiye; };
        bakiye.toplam = true;
        bakiye.dardaKalir = true;
        bakiye.genislik = 104;
        VeriTablosu<CariOzeti>::Ayar a;
        a.sutunlar = {ad, telefon, bakiye};
        // A copy, because cariler_ must remain available to cariler() and to a later switch to
        // cards.
        a.satirlar = cariler_;
        a.satirEtiketi = [veriSaati, simdi](const CariOzeti& c) {
            return cariEtiketi(c, veriSaati, simdi);
        };
        a.ad = QStringLiteral("cariler");
        auto* t = new VeriTablosu<CariOzeti>(std::move(a), liste_);
        t->setObjectName(QStringLiteral("tablo-cariler"));
        listeDuzeni_->addWidget(t);
        // Marks the area as holding a table: the next rebuild can reuse it, and kartDilimiKur adds
        // no cards while it is set.
        tablo_ = t;
        return;
    }
    if (tablo) {
        using S = VeriSutunu<UrunTabloSatiri>;
        S ad;
        ad.baslik = QStringLiteral("Ad");
        ad.deger = [](const UrunTabloSatiri& u) { return std::optional<QString>(u.urun.ad); };
        ad.dardaKalir = true;
        ad.genislik = 160;
        S birim;
        birim.baslik = QStringLiteral("Birim");
        birim.deger = [](const UrunTabloSatiri& u) { return u.urun.birim; };
        birim.genislik = 80;
        S stok;
        stok.baslik = QStringLiteral("Stok");
        stok.tur = SutunTuru::sayi;
        stok.deger = [](const UrunTabloSatiri& u) { return u.urun.stok; };
        stok.dardaKalir = true;
        stok.genislik = 72;
        S fiyat;
        fiyat.baslik = QStringLiteral("Fiyat");
        fiyat.tur = SutunTuru::tutar;
        fiyat.deger = [](const UrunTabloSatiri& u) { return u.fiyat; };
        fiyat.dardaKalir = true;
        fiyat.genislik = 104;
        VeriTablosu<UrunTabloSatiri>::Ayar a;
        a.sutunlar = {ad, birim, stok, fiyat};
        // Moving is fine here because the reuse path above has already returned and nothing below
        // reads the rows.
        a.satirlar = std::move(urunSatirlari);
        a.satirEtiketi = [](const UrunTabloSatiri& u) { return u.etiket; };
        a.ad = QStringLiteral("urunler");
        auto* t = new VeriTablosu<UrunTabloSatiri>(std::move(a), liste_);
        t->setObjectName(QStringLiteral("tablo-urunler"));
        listeDuzeni_->addWidget(t);
        tablo_ = t;
        return;
    }
    // The first slice is built before the anchor is handled; capayaDon then adds as many further
    // slices as the old position needs.
    kartDilimiKur();
    if (capa) capayaDon(*capa);
}

// Must produce the same text as the card constructors for the same item, otherwise kartlarAyni
// would find a difference on each rebuild and the cards would be replaced every time.
QString ListelerEkrani::kartEtiketi(int i) {
    if (gosterilenCariler_) return cariEtiketi(cariler_[std::size_t(i)], veriSaati_, simdi_);
    const UrunOzeti& u = urunler_[std::size_t(i)];
    const auto* baglam = fiyatBaglami();
    return urunEtiketi(u, baglam ? listeler_ekrani::urunFiyati(u, *baglam) : std::nullopt);
}

// Compares key and label position by position. A renamed cari keeps its key but gets another
// label, so the answer is false. The count check rejects a layout that doesn't match kurulanKart_,
// such as that of a new page, and the size check keeps the indexes within a list that became
// shorter.
bool ListelerEkrani::kartlarAyni() {
    if (tablo_ || kurulanKart_ == 0 || listeDuzeni_->count() != kurulanKart_) return false;
    const int toplam = int(gosterilenCariler_ ? cariler_.size() : urunler_.size());
    if (toplam < kurulanKart_) return false;
    for (int i = 0; i < kurulanKart_; ++i) {
        const auto* kart = qobject_cast<const listeler_ekrani::Satir*>(
            listeDuzeni_->itemAt(i) ? listeDuzeni_->itemAt(i)->widget() : nullptr);
        if (!kart || kart->property("liste-anahtari").toString() != kartAnahtari(i) ||
            kart->etiket() != kartEtiketi(i)) {
            return false;
        }
    }
    return true;
}

// The letter keeps the two kinds of cari key apart: id 42 gives "c42", and a cari without an id
// gives "u" followed by its clientUuid. Product keys are bare numbers such as "42", so an anchor
// taken from one list can't match an item of the other.
QString ListelerEkrani::kartAnahtari(int i) const {
    if (gosterilenCariler_) {
        const CariOzeti& c = cariler_[std::size_t(i)];
        return c.id ? QStringLiteral("c") + QString::number(*c.id)
                    : QStringLiteral("u") + c.clientUuid.value_or(QString());
    }
    return QString::number(urunler_[std::size_t(i)].id);
}

std::optional<ListelerEkrani::KartCapasi> ListelerEkrani::ilkGorunenKart() const {
    // At the top there is no place to keep, so a rebuild stays there and new first items become
    // visible.
    if (!listeDuzeni_ || !isVisible() || kaydirma_->verticalScrollBar()->value() == 0) {
        return std::nullopt;
    }
    const QWidget* gorunum = kaydirma_->viewport();
    // Kartlar listenin sırasıyla, yukarıdan aşağı: alt kenarı görünüme giren ilki.
    for (int i = 0; i < listeDuzeni_->count(); ++i) {
        const QWidget* kart = listeDuzeni_->itemAt(i)->widget();
        if (!kart) continue;
        const int y = kart->mapTo(gorunum, QPoint(0, 0)).y();
        // Takes the first card whose bottom edge lies below the top of the viewport. With cards 60
        // high and 8 apart, one at y = -70 ends at -10 and is skipped; the next, at y = -2, ends
        // at 58 and becomes the anchor with distance -2.
        if (y + kart->height() > 0) {
            const QVariant anahtar = kart->property("liste-anahtari");
            // Only cards carry this property; another widget in the list area gives no anchor.
            if (!anahtar.isValid()) return std::nullopt;
            return KartCapasi{anahtar.toString(), y};
        }
    }
    return std::nullopt;
}

// Looks the card up by key and not by its old index, so the position holds even when items were
// added or removed above it.
void ListelerEkrani::capayaDon(const KartCapasi& capa) {
    const int toplam = int(gosterilenCariler_ ? cariler_.size() : urunler_.size());
    int sira = -1;
    for (int i = 0; i < toplam && sira < 0; ++i) {
        if (kartAnahtari(i) == capa.anahtar) sira = i;
    }
    if (sira < 0) return;  // kart listeden çıktı: liste başından
    // Çapadan sonra bir dilim daha: görünümün altı da dolu kalsın.
    while (kurulanKart_ < std::min(toplam, sira + 1 + kKartDilimi)) {
        const int onceki = kurulanKart_;
        kartDilimiKur();
        // kartDilimiKur may return without adding anything; without this check the loop would then
        // never end.
        if (kurulanKart_ == onceki) break;
    }
    if (sira >= listeDuzeni_->count()) return;
    QWidget* kart = listeDuzeni_->itemAt(sira)->widget();
    if (!kart) return;
    // Düzen yeni kartları ancak sıradaki olay turunda gösterirdi; gösterilmemiş kart yerleşime
    // girmez. Kaydırma değeri ancak kartlar gösterilip yerleşim (kaydırma alanının içeriğinin boyu
    // dahil) yapıldıktan sonra doğru yere gider.
    for (int i = 0; i < listeDuzeni_->count(); ++i) {
        QWidget* w = listeDuzeni_->itemAt(i)->widget();
        if (w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int y = kart->mapTo(kaydirma_->widget(), QPoint(0, 0)).y();
    // The distance is negative for a card cut off at the top: content position 900 with distance
    // -2 scrolls to 902, which puts the card back at -2. The scroll bar limits the value to its
    // range, so near the end of a shorter list the card may land lower.
    kaydirma_->verticalScrollBar()->setValue(y - capa.uzaklik);
}

// Appends the next cards in list order, so the card at layout position i shows item i; kartlarAyni
// and capayaDon depend on this. It does nothing in table view or when all cards exist, so it may
// be called at any scroll step.
void ListelerEkrani::kartDilimiKur() {
    if (!liste_ || !listeDuzeni_ || gorunum_->tablo() || tablo_) return;
    const bool cariler = gosterilenCariler_;
    const int toplam = int(cariler ? cariler_.size() : urunler_.size());
    if (kurulanKart_ >= toplam) return;
    // A list of 95 items is built up to 40, then 80, then 95.
    const int son = std::min(toplam, kurulanKart_ + kKartDilimi);
    const auto* baglam = cariler ? nullptr : fiyatBaglami();
    for (int i = kurulanKart_; i < son; ++i) {
        QWidget* kart = nullptr;
        if (cariler) {
            kart = new listeler_ekrani::CariSatiri(cariler_[std::size_t(i)], veriSaati_, simdi_,
                                                   liste_);
        } else {
            const UrunOzeti& u = urunler_[std::size_t(i)];
            kart = new listeler_ekrani::UrunSatiri(
                u, baglam ? listeler_ekrani::urunFiyati(u, *baglam) : std::nullopt, liste_);
        }
        // Stored on the widget because the anchor is read while the members already hold the new
        // list; an index into them could name another item.
        kart->setProperty("liste-anahtari", kartAnahtari(i));
        listeDuzeni_->addWidget(kart);
    }
    kurulanKart_ = son;
}

void ListelerEkrani::kaydirildi() {
    // Son görünen yerden sonra bir sayfa boyundan az kart kaldıysa sıradaki dilim.
    const QScrollBar* s = kaydirma_->verticalScrollBar();
    // With a maximum of 2000 and a page of 600, the next slice is built from position 1400 on.
    // Added cards raise the maximum, so the condition normally stops holding until the user
    // scrolls further.
    if (s->value() + s->pageStep() >= s->maximum()) kartDilimiKur();
}

}  // namespace lorbek
