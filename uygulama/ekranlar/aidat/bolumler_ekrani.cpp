/*
 * Shows the units of a building and their debts as a searchable list, one unit's detail, or an
 * embedded collection form. User actions only change BolumlerEkraniDurumu, which notifies; yenile
 * then has oku turn that state and the stored data into a BolumlerGorunumu snapshot, and the
 * widget builders draw from this model_. List and detail live inside liste_, while the collection
 * form is a sibling widget that is created on entry and removed on exit. The model must be read
 * before anything is built, because sayfaKur, govdeyiKur and listeyiGuncelle take their content
 * from model_ and not from the database.
 */
#include "ekranlar/aidat/bolumler_ekrani.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "altyapi/koruma.h"
#include "arayuz/anahtarli_kutu.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/aidat/aidat_karti.h"
#include "ekranlar/aidat/aidat_metinleri.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/ortak/secenek.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/turkce.h"
#include "veri/veritabani.h"

namespace lorbek {

// --- NoAnahtari ---------------------------------------------------------------------------------

namespace {

// İşaretli tam sayı ("12", " -3 ", "+07") ise sayısı; değilse boş.
std::optional<Dec> noTamSayisi(const QString& metin) {
    // The sign is split off first so the loop has to accept digits only. A minus is carried into
    // the result and a plus is dropped, so " -3 " gives -3 and "+07" gives 7.
    QStringView m = QStringView(metin).trimmed();
    QString rakamlar;
    if (!m.isEmpty() && (m.front() == u'+' || m.front() == u'-')) {
        if (m.front() == u'-') rakamlar += u'-';
        m = m.mid(1);
    }
    // Catches empty text and also a lone "+" or "-", which has no digits left once the sign is
    // removed.
    if (m.isEmpty()) return std::nullopt;
    for (QChar c : m) {
        // The comparison is against ASCII digits, so "12A", "1.5" and digits of other scripts are
        // not integers and get sorted as text.
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    rakamlar += m;
    return Dec(rakamlar);
}

}  // namespace

// Integers come before all other texts and compare by value, and the rest follow Turkish
// collation: "2", "10", "A1" stay in that order, although plain text order would put "10" first.
// "7" and "07" compare as equal. The result is reduced to -1, 0 or 1 whatever size
// turkceKarsilastir returns.
int NoAnahtari::karsilastir(const NoAnahtari& b) const {
    const auto x = noTamSayisi(no), y = noTamSayisi(b.no);
    if (x && y) return x->compareTo(*y);
    if (x) return -1;
    if (y) return 1;
    const int c = turkceKarsilastir(no, b.no);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- BolumlerEkraniDurumu -------------------------------------------------------------------

void BolumlerEkraniDurumu::sec(std::int64_t bolumId) {
    // Picking a unit also drops the collection flag, so a new selection opens on the detail view.
    // Unlike the setters below, this notifies even when the same unit is picked again.
    seciliBolum_ = bolumId;
    tahsilatta_ = false;
    bildir();
}

void BolumlerEkraniDurumu::secimiKaldir() {
    seciliBolum_.reset();
    tahsilatta_ = false;
    bildir();
}

void BolumlerEkraniDurumu::setTahsilatta(bool tahsilatta) {
    // Setting the value it already has sends no notification, so an unchanged value does not cause
    // a fresh read and redraw.
    if (tahsilatta_ == tahsilatta) return;
    tahsilatta_ = tahsilatta;
    bildir();
}

void BolumlerEkraniDurumu::setArama(const QString& arama) {
    if (arama_ == arama) return;
    arama_ = arama;
    bildir();
}

void BolumlerEkraniDurumu::setBorcDurumunda(bool borcDurumunda) {
    if (borcDurumunda_ == borcDurumunda) return;
    borcDurumunda_ = borcDurumunda;
    bildir();
}

// Decides which view is due, in a fixed priority: collection, no data yet, unit detail, then one
// of the two lists. Each branch fills only the fields its view needs, so the others keep their
// defaults and must not be relied on.
BolumlerGorunumu BolumlerEkraniDurumu::oku(KesintiOkuma& okuma, const MetaOku& metaOku,
                                           An simdi) const {
    BolumlerGorunumu g;
    // Yazma hizmeti aidat izinlerine bakmaz: tahsilat yalnız izin listesi yokken ya da
    // "aidat.tahsilat" varken sunulur. İzin sonradan kalkarsa tahsilat görünümü de kapanır.
    // Okunamayan izin tahsilat sunmaz.
    const bool tahsilatIzni = okuVeya("aidat izinleri", false, [&] {
        const auto izinler = okuma.aidatIzinleri();
        // A missing permission list means no restriction, whereas a list that is present must
        // contain the key. The false handed to okuVeya is the answer when the read fails.
        return !izinler || izinler->contains(QStringLiteral("aidat.tahsilat"));
    });
    // This comes before the other reads because the collection form loads its own data. The
    // returned model therefore has no durum, listeAdi or bugun. If the permission is gone, control
    // falls through and the selected unit's detail is shown instead.
    if (tahsilatta_ && seciliBolum_ && tahsilatIzni) {
        g.tur = BolumlerGorunumu::Tur::tahsilat;
        return g;
    }
    g.bugun = KesintiOkuma::gun(simdi);
    const auto aidatSaati = metaOku(QStringLiteral("aidat_saati"));
    g.aidatVar = aidatSaati.has_value();
    if (const auto saat = saatMetni(aidatSaati, simdi))
        g.itibariyla = Metinler::itibariyla(*saat) + QStringLiteral(", tahmini");
    // A selected unit that can't be found or read leaves durum empty, and the code below then
    // falls back to the list. The selection itself is kept, so the detail returns once the unit
    // can be read again.
    if (seciliBolum_) {
        g.durum = okuVeya("bölüm durumu", std::optional<BolumDurumu>(),
                          [&] { return okuma.bolumDurumu(*seciliBolum_); });
    }
    // The name follows the data actually found, not the selection, and yenile compares it with the
    // name liste_ holds to see whether another list is due.
    g.listeAdi = g.durum          ? QStringLiteral("bolum-borclari")
                 : borcDurumunda_ ? QStringLiteral("borc-durumu")
                                  : QStringLiteral("bolumler");
    // Tested after durum is read but before it is used: without a stored "aidat_saati" neither
    // detail nor list is shown, only the notice that the data has not arrived.
    if (!g.aidatVar) {
        g.tur = BolumlerGorunumu::Tur::bilgiYok;
        return g;
    }
    if (g.durum) {
        g.tur = BolumlerGorunumu::Tur::detay;
        g.tahsilatSunulur = tahsilatIzni;
        return g;
    }
    if (borcDurumunda_) {
        g.tur = BolumlerGorunumu::Tur::borcDurumu;
        // Debt rows are read whole and filtered here in memory, while for units the search text is
        // passed on to bolumAra.
        g.borclar =
            BolumlerEkrani::borclariSuz(okuVeya("borç durumu", std::vector<BorcDurumuSatiri>(),
                                                [&] { return okuma.borcDurumu(); }),
                                        arama_);
    } else {
        g.tur = BolumlerGorunumu::Tur::bolumler;
        g.bolumler = okuVeya("bölüm listesi", std::vector<BolumOzeti>(),
                             [&] { return okuma.bolumAra(arama_, 500); });
    }
    return g;
}

// --- metinler ve tablolar -------------------------------------------------------------------

QString BolumlerEkrani::bolumEtiketi(const BolumOzeti& b) {
    QString e = b.etiket + QStringLiteral(", Açık ") + aidatOkunusu(b.kalan);
    // The overdue part is added only when it is not zero, so a screen reader is not made to read
    // out an empty amount for every unit.
    if (!aidatSifirMi(b.geciken)) e += QStringLiteral(", Geciken ") + aidatOkunusu(b.geciken);
    return e;
}

QString BolumlerEkrani::bolumSatirEtiketi(const BolumOzeti& b) {
    const QString kisiler = b.malikSakin();
    if (kisiler.isEmpty()) return bolumEtiketi(b);
    return bolumEtiketi(b) + QStringLiteral(", Malik / Sakin ") + kisiler;
}

QString BolumlerEkrani::bolumKartMetni(const BolumOzeti& b) {
    QStringList p{QStringLiteral("Açık ") + aidatTlTutari(b.kalan)};
    if (!aidatSifirMi(b.geciken)) p << QStringLiteral("Geciken ") + aidatTlTutari(b.geciken);
    if (b.enEskiVade)
        p << QStringLiteral("En eski vade ") + AidatTahsilatEkrani::gun(*b.enEskiVade);
    if (b.sonOdeme) p << QStringLiteral("Son ödeme ") + AidatTahsilatEkrani::gun(*b.sonOdeme);
    return p.join(QStringLiteral(" · "));
}

bool BolumlerEkrani::gecikmeli(const BolumOzeti& b) {
    // Both amounts must be non-zero. A unit whose remaining balance has come down to zero is not
    // marked, even if its overdue figure is still there.
    return !aidatSifirMi(b.geciken) && !aidatSifirMi(b.kalan);
}

QString BolumlerEkrani::borcEtiketi(const BorcDurumuSatiri& s) {
    QStringList p{s.bolumEtiketi, s.borcluAdi, QStringLiteral("Borç ") + aidatOkunusu(s.acik),
                  QStringLiteral("Ödenen ") + aidatOkunusu(s.tahsilEdilen),
                  QStringLiteral("Kalan ") + aidatOkunusu(s.kalan)};
    if (aidatPozitifMi(s.geciken)) p << QStringLiteral("gecikmeli");
    return p.join(QStringLiteral(", "));
}

QString BolumlerEkrani::borcKartBasligi(const BorcDurumuSatiri& s) {
    return s.bolumEtiketi + QStringLiteral(" · ") + s.borcluAdi;
}

QString BolumlerEkrani::borcKartMetni(const BorcDurumuSatiri& s) {
    QString m = QStringLiteral("Borç ") + aidatTlTutari(s.acik) + QStringLiteral(" · Ödenen ") +
                aidatTlTutari(s.tahsilEdilen) + QStringLiteral(" · Kalan ") +
                aidatTlTutari(s.kalan);
    if (aidatPozitifMi(s.geciken)) m += QStringLiteral(" (gecikmeli)");
    return m;
}

// Keeps a row when either the unit label or the debtor name contains the search text. Both sides
// go through aramaMetni so they are compared in the same form. A search of nothing but spaces
// trims to empty and returns all rows. The vector is taken by value, so the caller's copy is not
// changed.
std::vector<BorcDurumuSatiri> BolumlerEkrani::borclariSuz(std::vector<BorcDurumuSatiri> satirlar,
                                                          const QString& arama) {
    const QString anahtar = aramaMetni(arama.trimmed());
    if (anahtar.isEmpty()) return satirlar;
    std::erase_if(satirlar, [&](const BorcDurumuSatiri& s) {
        return !aramaMetni(s.bolumEtiketi).contains(anahtar) &&
               !aramaMetni(s.borcluAdi).contains(anahtar);
    });
    return satirlar;
}

QString BolumlerEkrani::borcSatiri(const AcikBorc& b) {
    QString m;
    // The separator belongs to the date, so a debt with no due date starts directly with its
    // description and not with a stray dot.
    if (b.vade) m = AidatTahsilatEkrani::gun(*b.vade) + QStringLiteral(" · ");
    return m + b.aciklama + QStringLiteral(" · ") + b.borcluAdi + QStringLiteral(" · ") +
           aidatTlTutari(b.acikTutar);
}

QString BolumlerEkrani::borcSatiriOkunusu(const AcikBorc& b, const QString& bugun) {
    QStringList p;
    if (b.vade) p << QStringLiteral("Vade ") + AidatTahsilatEkrani::gun(*b.vade);
    p << b.aciklama << b.borcluAdi << aidatOkunusu(b.acikTutar);
    // The spoken text has to say "gecikmeli" in words, because the visible line from borcSatiri
    // shows lateness by colour alone.
    if (vadesiGecmis(b, bugun)) p << QStringLiteral("gecikmeli");
    return p.join(QStringLiteral(", "));
}

bool BolumlerEkrani::vadesiGecmis(const AcikBorc& b, const QString& bugun) {
    // Compares the dates as text, which is right only while both are zero-padded and written year
    // first: "2024-05-01" is before "2024-05-02". A debt due today is not overdue, and one with no
    // due date never is.
    return b.vade && *b.vade < bugun;
}

QString BolumlerEkrani::sakinSatiri(const SakinOzeti& s) {
    QString rol = s.malik() ? QStringLiteral("Malik") : QStringLiteral("Kiracı");
    if (!s.bugunEtkin) rol += QStringLiteral(", eski");
    return s.ad + QStringLiteral(" (") + rol + QStringLiteral(")");
}

// Turns the unit numbers into ranks so that sorting the "No" column compares integers and does not
// parse text each time. The numbers "10", "2", "A", "2" sort to "2", "2", "10", "A" and give 2→0,
// 10→1, A→2.
BolumlerEkrani::NoSirasi BolumlerEkrani::bolumNoSirasi(const std::vector<BolumOzeti>& bolumler) {
    std::vector<NoAnahtari> nolar;
    nolar.reserve(bolumler.size());
    for (const BolumOzeti& b : bolumler) nolar.push_back({b.no()});
    std::stable_sort(nolar.begin(), nolar.end());
    NoSirasi sira;
    qint64 i = 0;
    for (const NoAnahtari& n : nolar) {
        // A number found in several blocks gets one rank, and the counter moves on only when a new
        // text is inserted. "7" and "07" are different texts, so they receive separate ranks in
        // the order they arrived.
        if (!sira.contains(n.no)) sira.insert(n.no, i++);
    }
    return sira;
}

// Builds the column set for the unit table. The block column exists only when blokVar is true, so
// the set can't follow later data; listeyiGuncelle has to create a new table when that condition
// changes.
std::vector<VeriSutunu<BolumOzeti>> BolumlerEkrani::bolumSutunlari(
    bool blokVar, std::shared_ptr<const NoSirasi> noSirasi) {
    std::vector<VeriSutunu<BolumOzeti>> s;
    if (blokVar) {
        VeriSutunu<BolumOzeti> blok;
        blok.baslik = QStringLiteral("Blok");
        blok.deger = [](const BolumOzeti& b) { return b.blok; };
        blok.dardaKalir = true;
        blok.genislik = 88;
        s.push_back(std::move(blok));
    }
    VeriSutunu<BolumOzeti> no;
    no.baslik = QStringLiteral("No");
    no.deger = [](const BolumOzeti& b) { return std::optional(b.no()); };
    // NoAnahtari sırası bu satırların sırasıdır: karşılaştırma sırada bir sayıdır.
    no.siralamaAnahtari = [noSirasi](const BolumOzeti& b) -> SiraAnahtari {
        // The lambda holds the shared rank map and looks ranks up at sort time, so ranks written
        // into the same map later take effect without new columns. A number missing from the map,
        // or a null map, gives -1, which is below every real rank.
        return noSirasi ? noSirasi->value(b.no(), -1) : qint64(-1);
    };
    no.dardaKalir = true;
    no.genislik = 56;
    s.push_back(std::move(no));
    VeriSutunu<BolumOzeti> tur;
    tur.baslik = QStringLiteral("Tür");
    tur.deger = [](const BolumOzeti& b) { return std::optional(b.turAdi()); };
    tur.genislik = 80;
    s.push_back(std::move(tur));
    VeriSutunu<BolumOzeti> kisi;
    kisi.baslik = QStringLiteral("Malik / Sakin");
    kisi.deger = [](const BolumOzeti& b) { return std::optional(b.malikSakin()); };
    kisi.dardaKalir = true;
    kisi.genislik = 150;
    s.push_back(std::move(kisi));
    VeriSutunu<BolumOzeti> bakiye;
    bakiye.baslik = QStringLiteral("Bakiye");
    bakiye.tur = SutunTuru::tutar;
    bakiye.deger = [](const BolumOzeti& b) { return std::optional(b.kalan); };
    bakiye.altMetin = [](const BolumOzeti& b) -> std::optional<QString> {
        if (gecikmeli(b)) return QStringLiteral("gecikmeli");
        return std::nullopt;
    };
    bakiye.vurgu = [](const BolumOzeti& b) { return gecikmeli(b); };
    bakiye.toplam = true;
    bakiye.dardaKalir = true;
    bakiye.genislik = 104;
    s.push_back(std::move(bakiye));
    return s;
}

std::vector<VeriSutunu<BorcDurumuSatiri>> BolumlerEkrani::borcSutunlari() {
    // Takes a pointer to member so that one lambda serves every text column. The inner lambda
    // copies that pointer, because the column outlives this call.
    auto metin = [](QString baslik, QString BorcDurumuSatiri::*alan, bool darda, double genislik) {
        VeriSutunu<BorcDurumuSatiri> s;
        s.baslik = std::move(baslik);
        s.deger = [alan](const BorcDurumuSatiri& r) { return std::optional(r.*alan); };
        s.dardaKalir = darda;
        s.genislik = genislik;
        return s;
    };
    auto tutar = [&](QString baslik, QString BorcDurumuSatiri::*alan, bool darda) {
        // An amount column is a text column with its type changed and totalling switched on, so
        // both kinds read their value the same way.
        auto s = metin(std::move(baslik), alan, darda, 104);
        s.tur = SutunTuru::tutar;
        s.toplam = true;
        return s;
    };
    std::vector<VeriSutunu<BorcDurumuSatiri>> s;
    s.push_back(metin(QStringLiteral("Bölüm"), &BorcDurumuSatiri::bolumEtiketi, true, 96));
    s.push_back(metin(QStringLiteral("Kişi"), &BorcDurumuSatiri::borcluAdi, true, 130));
    s.push_back(tutar(QStringLiteral("Borç"), &BorcDurumuSatiri::acik, true));
    s.push_back(tutar(QStringLiteral("Ödenen"), &BorcDurumuSatiri::tahsilEdilen, false));
    auto kalan = tutar(QStringLiteral("Kalan"), &BorcDurumuSatiri::kalan, true);
    // Lateness needs a positive overdue amount and a remainder that is not zero, so a row fully
    // covered by payments taken on this device loses its mark. The sub-text and the highlight
    // share this test and can't disagree.
    auto gec = [](const BorcDurumuSatiri& r) {
        return aidatPozitifMi(r.geciken) && !aidatSifirMi(r.kalan);
    };
    kalan.altMetin = [gec](const BorcDurumuSatiri& r) -> std::optional<QString> {
        if (gec(r)) return QStringLiteral("gecikmeli");
        return std::nullopt;
    };
    kalan.vurgu = gec;
    s.push_back(std::move(kalan));
    return s;
}

std::vector<VeriSutunu<AcikBorc>> BolumlerEkrani::acikBorcSutunlari(const QString& bugun) {
    // The day is copied into the lambda, so the highlighting stays tied to the day the columns
    // were made for. The detail view is rebuilt on each update, which gives it a new day.
    auto gecmis = [bugun](const AcikBorc& b) { return vadesiGecmis(b, bugun); };
    std::vector<VeriSutunu<AcikBorc>> s;
    VeriSutunu<AcikBorc> vade;
    vade.baslik = QStringLiteral("Vade");
    vade.deger = [](const AcikBorc& b) -> std::optional<QString> {
        if (!b.vade) return std::nullopt;
        return AidatTahsilatEkrani::gun(*b.vade);
    };
    // Sorts on the stored date and not on the displayed one. As text, "01.06.2024" would come
    // before "15.05.2024", while "2024-05-15" correctly precedes "2024-06-01". Debts without a due
    // date get an empty key.
    vade.siralamaAnahtari = [](const AcikBorc& b) -> SiraAnahtari {
        return b.vade.value_or(QString());
    };
    vade.vurgu = gecmis;
    vade.dardaKalir = true;
    vade.kisalmaz = true;
    vade.genislik = 96;
    s.push_back(std::move(vade));
    VeriSutunu<AcikBorc> aciklama;
    aciklama.baslik = QStringLiteral("Açıklama");
    aciklama.deger = [](const AcikBorc& b) { return std::optional(b.aciklama); };
    aciklama.dardaKalir = true;
    aciklama.genislik = 150;
    s.push_back(std::move(aciklama));
    VeriSutunu<AcikBorc> kisi;
    kisi.baslik = QStringLiteral("Kişi");
    kisi.deger = [](const AcikBorc& b) { return std::optional(b.borcluAdi); };
    kisi.genislik = 130;
    s.push_back(std::move(kisi));
    VeriSutunu<AcikBorc> tutar;
    tutar.baslik = QStringLiteral("Tutar");
    tutar.tur = SutunTuru::tutar;
    tutar.deger = [](const AcikBorc& b) { return std::optional(b.acikTutar); };
    tutar.vurgu = gecmis;
    tutar.toplam = true;
    tutar.dardaKalir = true;
    tutar.genislik = 104;
    s.push_back(std::move(tutar));
    return s;
}

// --- BolumlerEkrani -------------------------------------------------------------------------

namespace {

QLabel* bolumlerMetni(const QString& metin, const QString& anahtar = {}) {
    auto* e = new QLabel(metin);
    // Names and descriptions come from data, so they are shown as plain text; with automatic
    // detection, QLabel could take a value containing tags for rich text.
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(true);
    if (!anahtar.isEmpty()) e->setObjectName(anahtar);
    return e;
}

QLabel* bolumlerBasligi(const QString& metin, int seviye) {
    auto* e = bolumlerMetni(metin);
    baslikYap(e, seviye);
    return e;
}

// Bir tablonun en az birkaç satırı görünsün: sayfa kaydırılır, tablo kendi içinde kayar.
void bolumlerTablosuBoyu(QWidget* tablo) {
    tablo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The height is set inside the theme callback, so it is worked out again from the theme's
    // scaled measure and not fixed once in pixels.
    temayiIzle(tablo, [tablo](const Tema& t) { tablo->setMinimumHeight(t.olcu(48) * 6); });
}

}  // namespace

BolumlerEkrani::BolumlerEkrani(QWidget* ust, Saat saat)
    : QWidget(ust),
      saat_(std::move(saat)),
      durum_(new BolumlerEkraniDurumu(this)),
      yenileyici_(new Yenileyici(this, [this] { yenile(); })),
      duzen_(new QVBoxLayout(this)) {
    duzen_->setContentsMargins(0, 0, 0, 0);
    duzen_->setSpacing(0);
    // State changes don't redraw directly; they ask yenileyici_, whose callback is yenile. Buttons
    // inside a view change the state, and yenile may remove that very view, so the rebuild should
    // not run in the middle of their click handler.
    connect(durum_, &BolumlerEkraniDurumu::degisti, yenileyici_, &Yenileyici::iste);
    // Görünüm değişince (kart açıldı, ayrıntıdan listeye dönüldü) odaktaki denetim gider; Qt
    // odağı boşaltır ya da ekranın dışındaki sıradaki denetime (üst çubuğun "Web paneli"
    // anahtarına) atlatır. Odak ekranda kalır.
    // Kullanıcı odağı kendisi dışarı taşıdıysa (eski denetim yerinde) dokunulmaz.
    // Giden denetim odağı bırakırken ekrandan çoktan ayrılmış olabilir: son iç odak tutulur.
    auto sonIcOdak = std::make_shared<QPointer<QWidget>>();
    // The signal covers the whole application, so the handler has to work out for itself whether a
    // change concerns this screen. Passing this as context ends the connection when the screen is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            korumali("bölümler odağı", [this, sonIcOdak](QWidget* eski, QWidget* yeni) {
                if (yeni && (yeni == this || isAncestorOf(yeni))) {
                    *sonIcOdak = yeni;
                    return;
                }
                // Acts only when focus leaves the control last seen inside this screen. Focus
                // moving between outside widgets, or arriving from nowhere, is ignored.
                if (!eski || eski != sonIcOdak->data()) return;
                QPointer<QWidget> kayip(eski);
                QPointer<BolumlerEkrani> self(this);
                // The check is queued because at the moment of the signal the old control may
                // still be on its way out and the new focus not yet settled. Both pointers are
                // guarded since either widget can be deleted before the call runs.
                QMetaObject::invokeMethod(
                    this,
                    [self, kayip] {
                        if (!self || !self->isVisible()) return;
                        // If the old control is still visible and attached, it was not removed, so
                        // the user moved the focus and it stays where they put it.
                        if (kayip && kayip->isVisible() && takiliMi(kayip.data())) return;
                        QWidget* simdi = QApplication::focusWidget();
                        if (simdi && (simdi == self.data() || self->isAncestorOf(simdi))) return;
                        // Açılış kuralı gibi: odak ekranın kabında durur (çerçeve yok, Tab yeni
                        // görünümün ilk denetiminden başlar). Eski görünüm bu arada silinebilir.
                        self->setFocus(Qt::OtherFocusReason);
                    },
                    Qt::QueuedConnection);
            }));
}

std::shared_ptr<KesintiKurulumu> BolumlerEkrani::kurulum() const {
    return KurulumKapsami::of(this).kurulum();
}

void BolumlerEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The first build waits until the screen is shown, and the flag is set before the call, so
    // later shows do not build again. From then on, updates come through yenileyici_.
    if (!ilkKurulum_) {
        ilkKurulum_ = true;
        koru("bölümler ekranı", [this] { yenile(); });
    }
}

// Brings the widgets in line with the state in a fixed order: note the focus, read the model,
// switch or update the view, then put the focus back. With no open setup or reading model it
// returns early and leaves the current view as it is.
void BolumlerEkrani::yenile() {
    const auto ku = kurulum();
    if (!ku || !ku->okuma()) return;
    bag_.bagla(this);
    AidatOdagi odak(this);
    // Must be worked out before any widget is hidden or removed, since that itself moves the
    // focus. A window with no focus widget counts as being here, so a view change can still place
    // the focus.
    const bool odakBurada = odakIcinde(this) || !window()->focusWidget();
    model_ = durum_->oku(*ku->okuma(), ku->metaOku(), saat_());
    if (model_.tur == BolumlerGorunumu::Tur::tahsilat) {
        // The list is hidden and not destroyed, so coming back does not have to create it again.
        // The collection view is built once and then reused, which keeps a half-filled form alive
        // through refreshes.
        if (liste_) liste_->hide();
        if (!tahsilat_) {
            tahsilat_ = tahsilatKur();
            duzen_->addWidget(tahsilat_);
        }
        tahsilat_->show();
        odak.geriVer();
        gorunumOdagi(odakBurada);
        return;
    }
    // Leaving collection removes the form altogether. The next time it is opened, tahsilatKur
    // creates a new one for the unit selected then.
    if (tahsilat_) {
        duzen_->removeWidget(tahsilat_);
        kaldirVeSil(tahsilat_);
        tahsilat_.clear();
    }
    if (!liste_) {
        // Liste görünümü bunları olay işleyicilerinden çağırır: kapsam yoksa seçim yoktur.
        auto metaOku = [this](const QString& a) -> std::optional<QString> {
            const auto* kapsam = KurulumKapsami::maybeOf(this);
            return kapsam && kapsam->kurulum() ? kapsam->kurulum()->metaOku()(a) : std::nullopt;
        };
        auto metaYaz = [this](const QString& a, const std::optional<QString>& d) {
            const auto* kapsam = KurulumKapsami::maybeOf(this);
            if (kapsam && kapsam->kurulum()) kapsam->kurulum()->metaYaz()(a, d);
        };
        // The page is not built here: liste_ calls sayfaKur through this callback, with the table
        // or card choice and the button that switches it.
        liste_ = new ListeGorunumu(
            metaOku, metaYaz, model_.listeAdi,
            [this](QWidget*, bool tablo, GorunumDugmesi* dugme) { return sayfaKur(tablo, dugme); });
        duzen_->addWidget(liste_);
    }
    liste_->show();
    // Updates go from widest to narrowest. A different list name is handed to setAd; a missing
    // page, or a heading built for the other aidatVar value, needs liste_ to rebuild; otherwise
    // only the time label and the body change, so typing in the search box does not replace the
    // box.
    if (liste_->ad() != model_.listeAdi) {
        liste_->setAd(model_.listeAdi);
    } else if (!sayfa_ || sayfaAidatli_ != model_.aidatVar) {
        liste_->yenile();
    } else {
        saatEtiketi_->setText(model_.itibariyla.value_or(QString()));
        saatEtiketi_->setVisible(model_.itibariyla.has_value());
        govdeyiGuncelle();
    }
    // Restoring the earlier focus comes first, so that gorunumOdagi has the last word when the
    // view has really changed.
    odak.geriVer();
    gorunumOdagi(odakBurada);
}

void BolumlerEkrani::gorunumOdagi(bool odakBurada) {
    using Tur = BolumlerGorunumu::Tur;
    // For collection the model carries no durum, so its key is just "tahsilat:", whereas the
    // detail of unit 42 gives "detay:42". Both lists and the no-data notice share "liste", so
    // switching between them does not move the focus.
    const QString bolum = model_.durum ? QString::number(model_.durum->ozet.id) : QString();
    const QString simdi = model_.tur == Tur::tahsilat ? QStringLiteral("tahsilat:") + bolum
                          : model_.tur == Tur::detay  ? QStringLiteral("detay:") + bolum
                                                      : QStringLiteral("liste");
    const bool ilk = gosterilen_.isEmpty();
    const bool degisti = simdi != gosterilen_;
    // Stored before the early return, so a change that happens while the focus is elsewhere is not
    // taken for a new one at the next refresh. The first view shown never pulls the focus to
    // itself.
    gosterilen_ = simdi;
    if (ilk || !degisti || !odakBurada) return;
    // Yeni parçalar sonraki turlarda kurulup gösterilir (liste görünümü sayfasını, tahsilat ekranı
    // kendi içini ertelenmiş kurar): hedef görünene dek birkaç tur denenir.
    gorunumOdaginiVer(6);
}

// Runs once per event loop turn and schedules itself until kalan reaches 1, so a start value of 6
// gives six checks. It goes on after a success too, because a control that received the focus may
// still be replaced while the view is being built.
void BolumlerEkrani::gorunumOdaginiVer(int kalan) {
    QPointer<BolumlerEkrani> self(this);
    QTimer::singleShot(0, this, korumali("bölümler odağı", [self, kalan] {
                           if (!self) return;
                           // Odak yerindeyse dokunulmaz; kurulum sürerken silinen denetimle
                           // boşalırsa yeniden konur.
                           QWidget* odak = self->window()->focusWidget();
                           // Focus on the screen widget itself does not count as in place. That is
                           // where the constructor's handler parks it, and a real control of the
                           // new view should take over from there.
                           const bool yerinde = odak && odak != self.data() &&
                                                self->isAncestorOf(odak) && odak->isVisible();
                           if (!yerinde) self->gorunumOdaginiKoy();
                           if (kalan > 1) self->gorunumOdaginiVer(kalan - 1);
                       }));
}

bool BolumlerEkrani::gorunumOdaginiKoy() {
    // Görünüm değişirken odak bu ekrandaydı (seçilen kart, basılan düğme); gizlenen denetimden
    // kabuğa kaymış olabilir.
    if (!isVisible()) return true;
    // Tries the names in order of preference and returns the first usable control. Several
    // children may carry the same name while an old view waits to be deleted, so each match is
    // checked for being visible and enabled.
    const auto ilkGorunen = [this](std::initializer_list<const char*> adlar) -> QWidget* {
        for (const char* ad : adlar) {
            for (auto* w : findChildren<QWidget*>(QString::fromLatin1(ad))) {
                // A name may belong to a container, such as the payer group, that does not take
                // Tab focus itself; then the first focusable control inside it is used.
                QWidget* d = (w->focusPolicy() & Qt::TabFocus) ? w : ilkOdaklanabilir(w);
                if (d && d->isVisible() && d->isEnabled()) return d;
            }
        }
        return nullptr;
    };
    QWidget* hedef = nullptr;
    if (gosterilen_.startsWith(u"tahsilat:")) {
        hedef = ilkGorunen({"aidat-odeyenler", "bolumlere-don"});
    } else if (gosterilen_.startsWith(u"detay:")) {
        // Without collection permission there is no "tahsilat-al" button, and the focus goes to
        // the button for changing the unit.
        hedef = ilkGorunen({"tahsilat-al", "bolum-degistir"});
    } else if (arama_ && arama_->isVisible()) {
        hedef = arama_;
    }
    // Nothing suitable is visible yet. The next turn scheduled by gorunumOdaginiVer tries again.
    if (!hedef) return false;
    hedef->setFocus(Qt::OtherFocusReason);
    return true;
}

// Called by liste_ to create a page for table or card view. It builds the fixed frame of title,
// time label and empty body, then lets govdeyiKur fill the body from model_, which yenile has
// already set.
QWidget* BolumlerEkrani::sayfaKur(bool tablo, GorunumDugmesi* dugme) {
    tablo_ = tablo;
    auto* alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("ekran-bolumler"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* sayfa = new QWidget;
    sayfa->setProperty("sayfa", true);  // temanın yüzey rengi
    auto* l = new QVBoxLayout(sayfa);
    temayiIzle(sayfa, [l](const Tema& t) {
        const int m = t.olcu(16);
        l->setContentsMargins(m, m, m, m);
        l->setSpacing(t.olcu(8));
    });
    auto* baslik = bolumlerBasligi(QStringLiteral("Bölümler ve borç durumu"), 1);
    // The button for switching views joins the heading only when there is data to show. This is
    // why sayfaAidatli_ is recorded below: yenile must have the page rebuilt when aidatVar
    // changes.
    if (model_.aidatVar) {
        l->addWidget(new BaslikVeGorunum(baslik, dugme));
    } else {
        l->addWidget(baslik);
    }
    saatEtiketi_ =
        bolumlerMetni(model_.itibariyla.value_or(QString()), QStringLiteral("bolumler-saat"));
    saatEtiketi_->setProperty("ikincil", true);
    saatEtiketi_->setVisible(model_.itibariyla.has_value());
    l->addWidget(saatEtiketi_);
    // The body has its own container so that govdeyiKur can empty and refill it without touching
    // the heading or the time label.
    govde_ = new QWidget;
    auto* gl = new QVBoxLayout(govde_);
    gl->setContentsMargins(0, 0, 0, 0);
    l->addWidget(govde_, 1);
    alan->setWidget(sayfa);
    sayfa_ = alan;
    sayfaAidatli_ = model_.aidatVar;
    // The old key described a body on the previous page, so it is dropped before the new one is
    // filled.
    govdeAnahtari_.clear();
    govdeyiKur();
    return alan;
}

void BolumlerEkrani::govdeyiKur() {
    auto* gl = static_cast<QVBoxLayout*>(govde_->layout());
    // takeAt hands over the layout item but deleting the item does not delete its widget, so the
    // two are disposed of separately.
    while (QLayoutItem* o = gl->takeAt(0)) {
        if (QWidget* w = o->widget()) kaldirVeSil(w);
        delete o;
    }
    // The pointers are cleared by hand and don't wait for the widgets to be destroyed. Otherwise
    // listeyiGuncelle could take a removed table or card list for one it can still reuse.
    arama_.clear();
    listeKutusu_.clear();
    kartListesi_.clear();
    borcBos_.clear();
    bolumTablosu_.clear();
    borcTablosu_.clear();
    QWidget* icerik = nullptr;
    switch (model_.tur) {
        case BolumlerGorunumu::Tur::bilgiYok:
            icerik = bolumlerMetni(
                QStringLiteral("Bölüm bilgisi henüz inmedi; bağlantı gelince eşitlenir."),
                QStringLiteral("bolumler-bilgi-yok"));
            break;
        case BolumlerGorunumu::Tur::detay:
            icerik = detayKur();
            break;
        case BolumlerGorunumu::Tur::bolumler:
        case BolumlerGorunumu::Tur::borcDurumu:
            icerik = listeKur();
            break;
        // Collection is drawn by tahsilatKur outside liste_, so the body stays empty here. The key
        // saved below then differs from that of any list or detail, which forces a rebuild on
        // return.
        case BolumlerGorunumu::Tur::tahsilat:
            break;
    }
    if (icerik) gl->addWidget(icerik, 1);
    if (model_.tur == BolumlerGorunumu::Tur::bilgiYok) gl->addStretch();
    // The key joins the view type and the unit id, and the id part is empty when no unit is
    // loaded. govdeyiGuncelle forms it in exactly the same way, so the two expressions must be
    // changed together.
    govdeAnahtari_ = QString::number(int(model_.tur)) + u':' +
                     (model_.durum ? QString::number(model_.durum->ozet.id) : QString());
}

void BolumlerEkrani::govdeyiGuncelle() {
    const QString anahtar = QString::number(int(model_.tur)) + u':' +
                            (model_.durum ? QString::number(model_.durum->ozet.id) : QString());
    // Detail is rebuilt each time because its labels and rows are fixed when created. A list is
    // kept while its key matches, so the search box with its text and cursor survives and just the
    // rows are refreshed.
    if (anahtar != govdeAnahtari_ || model_.tur == BolumlerGorunumu::Tur::detay || !listeKutusu_) {
        govdeyiKur();
        return;
    }
    listeyiGuncelle();
}

QWidget* BolumlerEkrani::detayKur() {
    // durum can be dereferenced because oku chooses the detail view only when it is filled. The
    // reference is valid for this call alone, since the next refresh replaces model_; the lambdas
    // below therefore don't capture it.
    const BolumDurumu& d = *model_.durum;
    auto* kutu = new QWidget;
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    auto* ust = new QHBoxLayout;
    auto* ad = bolumlerBasligi(d.ozet.etiket, 1);
    ad->setObjectName(QStringLiteral("bolum-adi"));
    ust->addWidget(ad, 1);
    auto* degistir = new EtiketliDugme(
        QStringLiteral("Bölümü değiştir"), [this] { durum_->secimiKaldir(); }, false);
    degistir->setObjectName(QStringLiteral("bolum-degistir"));
    ust->addWidget(degistir, 0, Qt::AlignTop);
    l->addLayout(ust);
    l->addWidget(bolumlerMetni(QStringLiteral("Açık (tahmini): ") + aidatTlTutari(d.kalanToplam),
                               QStringLiteral("bolum-acik")));
    if (!aidatSifirMi(d.gecikenToplam)) {
        l->addWidget(bolumlerMetni(QStringLiteral("Geciken: ") + aidatTlTutari(d.gecikenToplam),
                                   QStringLiteral("bolum-geciken")));
    }
    l->addSpacing(8);
    l->addWidget(bolumlerBasligi(QStringLiteral("Sakinler"), 2));
    for (const SakinOzeti& s : d.sakinler) l->addWidget(bolumlerMetni(sakinSatiri(s)));
    l->addSpacing(8);
    l->addWidget(bolumlerBasligi(QStringLiteral("Açık borçlar"), 2));
    // The table needs table mode, full details and at least one debt. The value is used again at
    // the end, where every other case gets a stretch to push the content up, while the table fills
    // that space itself.
    const bool tablo = tablo_ && !d.kisaltilmis && !d.acikBorclar.empty();
    // Tested before the empty list, so that a unit whose details were cut short is not reported as
    // having no open debt.
    if (d.kisaltilmis) {
        l->addWidget(bolumlerMetni(QStringLiteral("Borç ayrıntısı çok büyük; özet gösteriliyor."),
                                   QStringLiteral("borc-kisaltilmis")));
    } else if (d.acikBorclar.empty()) {
        l->addWidget(bolumlerMetni(QStringLiteral("Açık borç görünmüyor."),
                                   QStringLiteral("acik-borc-yok")));
    } else if (!tablo) {
        int i = 0;
        for (const AcikBorc& b : d.acikBorclar) {
            auto* satir = bolumlerMetni(borcSatiri(b), QStringLiteral("acik-borc-%1").arg(i++));
            satir->setAccessibleName(borcSatiriOkunusu(b, model_.bugun));
            if (vadesiGecmis(b, model_.bugun)) satir->setProperty("hata", true);
            l->addWidget(satir);
        }
    } else {
        VeriTablosu<AcikBorc>::Ayar a;
        a.sutunlar = acikBorcSutunlari(model_.bugun);
        a.satirlar = d.acikBorclar;
        a.ad = QStringLiteral("bolum-borclari");
        // Sayfanın kenar boşluğu tablonun yan boşluğudur: tablo başlıkla hizalı.
        a.yanBosluk = 0;
        // Copied into a local so the row label lambda owns the day and does not read model_ later,
        // when it may have been replaced.
        const QString bugun = model_.bugun;
        a.satirEtiketi = [bugun](const AcikBorc& b) { return borcSatiriOkunusu(b, bugun); };
        auto* t = new VeriTablosu<AcikBorc>(std::move(a));
        t->setObjectName(QStringLiteral("tablo-bolum-borclari"));
        bolumlerTablosuBoyu(t);
        l->addWidget(t, 1);
    }
    if (model_.tahsilatSunulur) {
        l->addSpacing(8);
        // The button only sets the flag. The next oku then returns the collection view, after
        // checking the permission again.
        auto* al = new EtiketliDugme(QStringLiteral("Tahsilat al"),
                                     [this] { durum_->setTahsilatta(true); });
        al->setObjectName(QStringLiteral("tahsilat-al"));
        al->setAccessibleName(QStringLiteral("Tahsilat al, ") + d.ozet.etiket);
        l->addWidget(al, 0, Qt::AlignLeft);
    }
    if (!tablo) l->addStretch();
    return kutu;
}

// Builds the part both lists share: the two switches, the search box and an empty list container.
// Since switching lists changes the body key, this runs again with the other switch marked as
// chosen.
QWidget* BolumlerEkrani::listeKur() {
    const bool borc = model_.tur == BolumlerGorunumu::Tur::borcDurumu;
    auto* kutu = new QWidget;
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    auto* cipler = new QHBoxLayout;
    auto* bolumCipi = new Secenek({QStringLiteral("Bölümler"), std::nullopt, !borc,
                                   [this] { durum_->setBorcDurumunda(false); }, false});
    bolumCipi->setObjectName(QStringLiteral("bolumler-cip-bolumler"));
    auto* borcCipi = new Secenek({QStringLiteral("Borç durumu"), std::nullopt, borc,
                                  [this] { durum_->setBorcDurumunda(true); }, false});
    borcCipi->setObjectName(QStringLiteral("bolumler-cip-borc"));
    cipler->addWidget(bolumCipi);
    cipler->addWidget(borcCipi);
    cipler->addStretch();
    l->addLayout(cipler);
    arama_ = new AidatAramaAlani(QStringLiteral("Bölüm ya da kişi ara"),
                                 QStringLiteral("bolumler-arama"));
    // The text is set before the signal is connected, so restoring the earlier search is not
    // reported as typing. The search lives in the state, so it survives a rebuild and carries over
    // between the two lists.
    arama_->setText(durum_->arama());
    connect(arama_, &QLineEdit::textChanged, this,
            korumali("bölüm araması", [this](const QString& m) { durum_->setArama(m); }));
    l->addWidget(arama_);
    if (borc) {
        auto* not_ = bolumlerMetni(
            QStringLiteral("Borç son eşitlemedeki açıktır; Ödenen, bu cihazda alınıp henüz "
                           "yansımamış tahsilatlardır (tahmini)."),
            QStringLiteral("borc-durumu-notu"));
        not_->setProperty("kucuk", true);
        not_->setProperty("ikincil", true);
        l->addWidget(not_);
        // Created for the debt list only; listeyiGuncelle shows or hides it depending on whether
        // rows remain after filtering.
        borcBos_ = bolumlerMetni(QStringLiteral("Açık borç görünmüyor."),
                                 QStringLiteral("borc-durumu-bos"));
        l->addWidget(borcBos_);
    }
    listeKutusu_ = new QWidget;
    auto* ll = new QVBoxLayout(listeKutusu_);
    ll->setContentsMargins(0, 0, 0, 0);
    l->addWidget(listeKutusu_, 1);
    // Fills the new container straight away, going through the same code that later refreshes use.
    listeyiGuncelle();
    return kutu;
}

// Updates the rows and reuses the existing card list or table where it still fits; otherwise it
// empties the container and creates a new one. The container has to exist already, which listeKur
// and govdeyiGuncelle ensure.
void BolumlerEkrani::listeyiGuncelle() {
    auto* ll = static_cast<QVBoxLayout*>(listeKutusu_->layout());
    auto bosalt = [&] {
        while (QLayoutItem* o = ll->takeAt(0)) {
            if (QWidget* w = o->widget()) kaldirVeSil(w);
            delete o;
        }
        kartListesi_.clear();
        bolumTablosu_.clear();
        borcTablosu_.clear();
    };
    if (!tablo_) {
        if (model_.tur == BolumlerGorunumu::Tur::borcDurumu && borcBos_)
            borcBos_->setVisible(model_.borclar.empty());
        // One pointer serves the cards of both lists. That works because changing lists rebuilds
        // the whole body, which clears it and lets the object name be chosen again.
        if (!kartListesi_) {
            bosalt();
            kartListesi_ = new AidatKartListesi;
            kartListesi_->setObjectName(model_.tur == BolumlerGorunumu::Tur::bolumler
                                            ? QStringLiteral("kartlar-bolumler")
                                            : QStringLiteral("kartlar-borc-durumu"));
            ll->addWidget(kartListesi_, 1);
        }
        kartlariGuncelle();
        return;
    }
    if (model_.tur == BolumlerGorunumu::Tur::bolumler) {
        const auto& satirlar = model_.bolumler;
        // A single unit with a non-empty block is enough for the block column. A search that
        // leaves only units without a block therefore removes the column.
        const bool blokVar = std::any_of(satirlar.begin(), satirlar.end(), [](const BolumOzeti& b) {
            return b.blok && !b.blok->isEmpty();
        });
        // The table is kept only if its columns still suit the data. The new ranks are written
        // into the map that the "No" column already holds, and before the rows are handed over, so
        // that sorting sees them; pointing noSirasi_ at a new map would leave the column with the
        // old ranks.
        if (bolumTablosu_ && tabloBloklu_ == blokVar) {
            *noSirasi_ = bolumNoSirasi(satirlar);
            bolumTablosu_->setSatirlar(satirlar);
            bolumTablosu_->setVisible(!satirlar.empty());
            return;
        }
        bosalt();
        noSirasi_ = std::make_shared<NoSirasi>(bolumNoSirasi(satirlar));
        tabloBloklu_ = blokVar;
        VeriTablosu<BolumOzeti>::Ayar a;
        a.sutunlar = bolumSutunlari(blokVar, noSirasi_);
        a.satirlar = satirlar;
        a.ad = QStringLiteral("bolumler");
        // Sayfanın kenar boşluğu tablonun yan boşluğudur: tablo başlıkla hizalı.
        a.yanBosluk = 0;
        a.satirEtiketi = [](const BolumOzeti& b) { return bolumSatirEtiketi(b); };
        a.satirAnahtari = [](const BolumOzeti& b) {
            return QStringLiteral("bolum-satiri-%1").arg(b.id);
        };
        a.satiraBasinca = [this](const BolumOzeti& b) { durum_->sec(b.id); };
        bolumTablosu_ = new VeriTablosu<BolumOzeti>(std::move(a));
        bolumTablosu_->setObjectName(QStringLiteral("tablo-bolumler"));
        bolumlerTablosuBoyu(bolumTablosu_);
        bolumTablosu_->setVisible(!satirlar.empty());
        ll->addWidget(bolumTablosu_, 1);
        return;
    }
    const auto& satirlar = model_.borclar;
    if (borcBos_) borcBos_->setVisible(satirlar.empty());
    // The debt columns don't depend on the data, so an existing table can take new rows without a
    // further check.
    if (borcTablosu_) {
        borcTablosu_->setSatirlar(satirlar);
        borcTablosu_->setVisible(!satirlar.empty());
        return;
    }
    bosalt();
    VeriTablosu<BorcDurumuSatiri>::Ayar a;
    a.sutunlar = borcSutunlari();
    a.satirlar = satirlar;
    a.ad = QStringLiteral("borc-durumu");
    // Sayfanın kenar boşluğu tablonun yan boşluğudur: tablo başlıkla hizalı.
    a.yanBosluk = 0;
    a.satirEtiketi = [](const BorcDurumuSatiri& s) { return borcEtiketi(s); };
    // A row stands for one debtor, but pressing it opens the detail of the whole unit, since the
    // selection knows only unit ids.
    a.satiraBasinca = [this](const BorcDurumuSatiri& s) { durum_->sec(s.bolumId); };
    borcTablosu_ = new VeriTablosu<BorcDurumuSatiri>(std::move(a));
    borcTablosu_->setObjectName(QStringLiteral("tablo-borc-durumu"));
    bolumlerTablosuBoyu(borcTablosu_);
    borcTablosu_->setVisible(!satirlar.empty());
    ll->addWidget(borcTablosu_, 1);
}

void BolumlerEkrani::kartlariGuncelle() {
    std::vector<AidatKarti::Ayar> kartlar;
    if (model_.tur == BolumlerGorunumu::Tur::bolumler) {
        kartlar.reserve(model_.bolumler.size());
        for (const BolumOzeti& b : model_.bolumler) {
            AidatKarti::Ayar a;
            a.baslik = b.etiket;
            a.metin = bolumKartMetni(b);
            a.etiket = bolumEtiketi(b);
            a.anahtar = QStringLiteral("bolum-karti-%1").arg(b.id);
            // The id is copied because b refers to a row in model_, which the next refresh
            // replaces, while the card can be pressed later.
            a.basinca = [this, id = b.id] { durum_->sec(id); };
            kartlar.push_back(std::move(a));
        }
    } else {
        kartlar.reserve(model_.borclar.size());
        for (const BorcDurumuSatiri& s : model_.borclar) {
            AidatKarti::Ayar a;
            a.baslik = borcKartBasligi(s);
            a.metin = borcKartMetni(s);
            a.metinHata = aidatPozitifMi(s.geciken);
            a.etiket = borcEtiketi(s);
            // A unit can have a row for each of several debtors, so the unit id alone would not
            // tell the cards apart. Unit 7 with debtors A and B gives "borc-karti-7-A" and
            // "borc-karti-7-B".
            a.anahtar = QStringLiteral("borc-karti-%1-%2").arg(s.bolumId).arg(s.borcluAdi);
            a.basinca = [this, id = s.bolumId] { durum_->sec(id); };
            kartlar.push_back(std::move(a));
        }
    }
    // Must come before the next line, because kartlar can't be relied on to hold its contents
    // after being moved from.
    kartListesi_->setVisible(!kartlar.empty());
    kartListesi_->setKartlar(std::move(kartlar));
}

QWidget* BolumlerEkrani::tahsilatKur() {
    // Called only for the collection view, which oku returns only when a unit is selected, so the
    // value is present. The id is copied, and the form stays with this unit for as long as it
    // exists.
    const std::int64_t id = *durum_->seciliBolum();
    auto* kutu = new QWidget;
    kutu->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    // Only the collection flag is cleared and the unit stays selected, so the next read leads to
    // that unit's detail when its data can be read.
    auto* don = new EtiketliDugme(
        QStringLiteral("Bölümlere dön"), [this] { durum_->setTahsilatta(false); }, false);
    don->setObjectName(QStringLiteral("bolumlere-don"));
    auto* ust = new QHBoxLayout;
    ust->setContentsMargins(16, 8, 16, 0);
    ust->addWidget(don);
    ust->addStretch();
    l->addLayout(ust);
    // The box creates its content through this function when given a key. The form receives the
    // unit to start with and the same clock as this screen, so both work from one notion of the
    // current time.
    tahsilatKutusu_ = new AnahtarliKutu([this, id](const QString&) -> QWidget* {
        return new AidatTahsilatEkrani(id, nullptr, saat_);
    });
    tahsilatKutusu_->anahtarVer(QStringLiteral("tahsilat-%1").arg(id));
    l->addWidget(tahsilatKutusu_, 1);
    return kutu;
}

}  // namespace lorbek
