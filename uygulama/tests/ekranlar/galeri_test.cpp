// Denetimlerin ve tablonun açık, koyu ve yüksek karşıtlıklı temalarda, yüzde 100 ve 200 yazı
// ölçeğinde görüntüleri: derleme klasöründe galeri/ altına PNG olarak yazılır (gözle bakmak için).

#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/kapsam.h"
#include "arayuz/rakam_alani.h"
#include "ekranlar/ortak/durum_etiketi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/mesaj_satiri.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "ekranlar/tercihler.h"
#include "sanal_zaman.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

enum class Durum { bekliyor, kabul, ret };

// Numbers are kept as text too. An amount is written with a dot for decimals, may start with a
// minus and may be empty.
struct Kayit {
    QString cari;
    QString tarih;
    QString saat;
    QString adet;
    QString tutar;
};

class SabitEngel : public YazmaEngeliKaynagi {
  public:
    // Never returns an empty optional, so whatever asks this source is told that writing is
    // blocked, with this sentence as the reason.
    std::optional<QString> yazmaEngeli() const override {
        return QStringLiteral("Kayıt için kullanıcı girişi gerekli.");
    }
};

std::vector<VeriSutunu<Kayit>> sutunlar() {
    VeriSutunu<Kayit> cari;
    cari.baslik = QStringLiteral("Cari");
    cari.deger = [](const Kayit& k) { return std::optional<QString>(k.cari); };
    cari.genislik = 170;
    VeriSutunu<Kayit> tarih;
    tarih.baslik = QStringLiteral("Tarih");
    tarih.deger = [](const Kayit& k) { return std::optional<QString>(k.tarih); };
    // The time has no column of its own; it goes along with the date as its secondary text.
    tarih.altMetin = [](const Kayit& k) { return std::optional<QString>(k.saat); };
    tarih.dardaKalir = true;
    tarih.genislik = 110;
    VeriSutunu<Kayit> adet;
    adet.baslik = QStringLiteral("Adet");
    adet.tur = SutunTuru::sayi;
    adet.deger = [](const Kayit& k) { return std::optional<QString>(k.adet); };
    adet.genislik = 72;
    VeriSutunu<Kayit> tutar;
    tutar.baslik = QStringLiteral("Tutar");
    tutar.tur = SutunTuru::tutar;
    tutar.deger = [](const Kayit& k) { return std::optional<QString>(k.tutar); };
    // Looks at the raw text and not at a number: "-340.00" is highlighted, while "1250.50" and an
    // empty amount are not.
    tutar.vurgu = [](const Kayit& k) { return k.tutar.startsWith(QLatin1Char('-')); };
    // The one column marked for a total. The four filled amounts of the sample add up to 13500.40.
    tutar.toplam = true;
    tutar.dardaKalir = true;
    tutar.genislik = 130;
    return {cari, tarih, adet, tutar};
}

// The rows are chosen for variety: Turkish letters, a negative amount, an amount with five digits
// before the decimals and one that is empty.
std::vector<Kayit> kayitlar() {
    return {{"Şükrü Çağlayan", "03.11.2024", "09:05", "3", "1250.50"},
            {"İğdır Gıda Ltd. Şti.", "02.11.2024", "17:40", "12", "-340.00"},
            {"Özgür Işık", "01.11.2024", "12:00", "1", "89.90"},
            {"Ayşe Ünal", "31.10.2024", "08:15", "5", "12500.00"},
            {"Çiğdem Öztürk", "30.10.2024", "19:55", "2", ""}};
}

VeriTablosu<Kayit>* tablo(const QString& ad) {
    VeriTablosu<Kayit>::Ayar a;
    a.sutunlar = sutunlar();
    a.satirlar = kayitlar();
    a.ad = ad;
    a.satirEtiketi = [](const Kayit& k) { return k.cari; };
    a.satiraBasinca = [](const Kayit&) {};
    // The key is built from the customer name, so names in the sample must stay unique; two rows
    // with the same name would share a key.
    a.satirAnahtari = [](const Kayit& k) { return QStringLiteral("kayit-") + k.cari; };
    auto* t = new VeriTablosu<Kayit>(a);
    // The column is found by its title, so this text must stay the same as the title given in
    // sutunlar().
    t->durum()->sirala(QStringLiteral("Tutar"));
    return t;
}

QWidget* baslik(const QString& metin, int seviye = 2) {
    auto* l = new QLabel(metin);
    baslikYap(l, seviye);
    return l;
}

// Bütün denetimlerin sayfası.
QWidget* sayfa(const QString& tema, int olcek) {
    auto* kok = new QWidget;
    kok->setProperty("sayfa", true);
    // The block is placed on the root before any control is added, so that controls below can find
    // it from the start.
    auto* engel = kapsamKoy(kok, new SabitEngel);
    (void)engel;
    auto* l = new QVBoxLayout(kok);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(12);
    // The first percent sign of "%%2" stays as it is and "%2" is replaced: theme "acik" at scale
    // 100 gives "Galeri: acik, yazı %100 — ğüşıöç İĞ".
    l->addWidget(
        baslik(QStringLiteral("Galeri: %1, yazı %%2 — ğüşıöç İĞ").arg(tema).arg(olcek), 1));

    l->addWidget(baslik(QStringLiteral("Düğmeler")));
    auto* dugmeler = new QHBoxLayout;
    auto* odakli = new EtiketliDugme(QStringLiteral("Kaydet"), [] {});
    odakli->setObjectName(QStringLiteral("odakli"));
    dugmeler->addWidget(odakli);
    dugmeler->addWidget(new EtiketliDugme(
        QStringLiteral("Vazgeç"), [] {}, false));
    // These two buttons get an empty function, while the two above get a callable that does
    // nothing. Both cases are thus drawn in both button styles.
    dugmeler->addWidget(new EtiketliDugme(QStringLiteral("Gönder"), {}));
    dugmeler->addWidget(new EtiketliDugme(QStringLiteral("Yazdır"), {}, false));
    dugmeler->addStretch();
    l->addLayout(dugmeler);

    auto* cipler = new QHBoxLayout;
    cipler->addWidget(new Secenek({QStringLiteral("Nakit"), std::nullopt, true, [] {}, false}));
    cipler->addWidget(
        new Secenek({QStringLiteral("Kredi kartı"), QStringLiteral("Kart"), false, [] {}, false}));
    cipler->addWidget(new Secenek({QStringLiteral("Veresiye"), std::nullopt, false, [] {}, true}));
    cipler->addSpacing(24);
    cipler->addWidget(DurumEtiketi::kayit(Durum::bekliyor));
    cipler->addWidget(DurumEtiketi::kayit(Durum::kabul));
    cipler->addWidget(DurumEtiketi::kayit(Durum::ret));
    cipler->addStretch();
    l->addLayout(cipler);

    l->addWidget(baslik(QStringLiteral("Form")));
    auto* form = new QWidget;
    auto* fl = new QVBoxLayout(form);
    fl->setContentsMargins(0, 0, 0, 0);
    auto* tutar = new TutarAlani({QStringLiteral("Tutar"), false, 2, {}, false, {}});
    tutar->setMetin(QStringLiteral("1.250,50"));
    fl->addWidget(tutar);
    auto* hatali = new TutarAlani({QStringLiteral("İndirim"), false, 2, {}, false, {}});
    hatali->setMetin(QStringLiteral("12,345"));
    // Nobody edits or leaves the field here, so validation is called by hand to get the error into
    // the picture. The value has three digits after the comma.
    hatali->dogrula();
    fl->addWidget(hatali);
    auto* pinSatiri = new QHBoxLayout;
    auto* pinEtiketi = new QLabel(QStringLiteral("PIN"));
    pinEtiketi->setProperty("ikincil", true);
    auto* pin = new RakamAlani(6, true);
    // Four digits in a field of six, so filled and empty places are seen together.
    pin->setText(QStringLiteral("1234"));
    pinSatiri->addWidget(pinEtiketi);
    pinSatiri->addWidget(pin);
    fl->addLayout(pinSatiri);
    auto* hata = new MesajSatiri(QStringLiteral("gider-red"));
    hata->goster(QStringLiteral("Sunucuya ulaşılamıyor. İnternet bağlantınızı kontrol edin."),
                 true);
    fl->addWidget(hata);
    auto* basari = new MesajSatiri(QStringLiteral("gider-basari"));
    basari->goster(QStringLiteral("Gider kaydedildi: K-AB12-000042"));
    fl->addWidget(basari);
    fl->addWidget(new KaydetDugmesi({QStringLiteral("Kaydet"), [] {}}));
    l->addWidget(new FormGovdesi(form));

    auto* gorunumBasligi = new QLabel(QStringLiteral("Kayıtlar"));
    baslikYap(gorunumBasligi, 2);
    l->addWidget(new BaslikVeGorunum(gorunumBasligi, new GorunumDugmesi(true, [] {})));
    auto* genis = tablo(QStringLiteral("kayitlar"));
    l->addWidget(genis);
    l->addWidget(
        baslik(QStringLiteral("Dar tablo (ilk sütun sabit, ötekiler sona kaydırılmış)"), 3));
    auto* dar = tablo(QStringLiteral("dar"));
    // The declared column widths are 170 + 110 + 72 + 130 = 482, more than 420, so the table has
    // something to scroll.
    dar->setFixedWidth(420);
    l->addWidget(dar);
    l->addStretch();
    return kok;
}

QString galeriKlasoru() {
    const QString k = QCoreApplication::applicationDirPath() + QStringLiteral("/../galeri");
    // The result is not checked here. If the folder cannot be made, the ASSERT on saving the
    // picture fails.
    QDir().mkpath(k);
    return QDir(k).absolutePath();
}

struct TemaSecimi {
    QString ad;
    QString json;
};

// The names go into the file names and must differ, or one theme's pictures would overwrite
// another's.
const std::vector<TemaSecimi> kTemalar = {
    {"acik", R"({"theme":"light"})"},
    {"koyu", R"({"theme":"dark"})"},
    {"yuksek-koyu", R"({"contrast":"high_dark"})"},
    {"yuksek-acik", R"({"contrast":"high_light","strong_focus":true})"},
};

}  // namespace

TEST(Galeri, DenetimlerVeTabloTemalardaVeOlceklerde) {
    const QString klasor = galeriKlasoru();
    for (const auto& t : kTemalar) {
        for (int olcek : {100, 200}) {
            auto tercih = Tercihler::metin(t.json);
            tercih.yaziOlcegi = olcek;
            // The page has no parent, so the pointer owns it and deletes the whole tree at the end
            // of each pass.
            std::unique_ptr<QWidget> s(sayfa(t.ad, olcek));
            temaUygula(s.get(), lorbekTema(tercih, Parlaklik::acik));
            s->setFixedWidth(olcek == 100 ? 900 : 1100);
            etkinlestir(s.get());
            // The tab reason makes this count as keyboard focus, so that the focus mark can be
            // seen in the picture.
            s->findChild<QWidget*>(QStringLiteral("odakli"))->setFocus(Qt::TabFocusReason);
            // Tablolar bütün satırlarını göstersin; dar tablo biraz kaydırılmış.
            for (auto* tb : s->findChildren<VeriTablosu<Kayit>*>())
                tb->setFixedHeight(tb->satirYuksekligi() * 7 + 8);
            // Relies on sayfa() adding the narrow table after the wide one. A table added below it
            // would be taken instead.
            auto* dar = s->findChildren<VeriTablosu<Kayit>*>().last();
            olaylar();
            // The overflow is read after events have run, since it depends on a finished layout.
            // Scrolling by its full negative value goes to the end.
            dar->kaydir(-dar->duzen().tasma);
            // The height is taken last, when the tables have their fixed heights, so that the
            // picture holds the whole page.
            s->resize(s->width(), s->sizeHint().height());
            olaylar();
            const QImage resim = s->grab().toImage();
            const QString dosya =
                QStringLiteral("%1/denetimler-%2-%3.png").arg(klasor, t.ad).arg(olcek);
            ASSERT_TRUE(resim.save(dosya)) << dosya.toStdString();
            // A rough check against a collapsed page; the picture itself is not compared with
            // anything.
            EXPECT_GT(resim.height(), 600);
        }
    }
}

TEST(Galeri, KatmanlarVeBildirimCubugu) {
    const QString klasor = galeriKlasoru();
    // The notification bar waits on virtual time, so its timing does not depend on how long
    // drawing and saving take. The clock is declared outside the loop and outlives each Gezgin.
    auto zaman = SanalZaman::yeni();
    for (const auto& t : kTemalar) {
        Gezgin g;
        temaUygula(&g, lorbekTema(Tercihler::metin(t.json), Parlaklik::acik));
        g.resize(900, 600);
        auto* ana = new QWidget;
        auto* l = new QVBoxLayout(ana);
        l->addWidget(baslik(QStringLiteral("Satış"), 1));
        auto* capa = new EtiketliDugme(
            QStringLiteral("Diğer işlemler"), [] {}, false);
        l->addWidget(capa, 0, Qt::AlignLeft);
        l->addStretch();
        g.it(ana);
        // Not kept in a variable: its parent g owns it. It must exist before bildir() is called
        // below.
        new BildirimCubugu(&g, zaman->bekle());
        etkinlestir(&g);
        auto* icerik = new QWidget;
        auto* dl = new QVBoxLayout(icerik);
        auto* soru = new QLabel(QStringLiteral("Şükrü Çağlayan cihazdan çıkarılsın mı?"));
        baslikYap(soru, 2);
        dl->addWidget(soru);
        dl->addWidget(
            new QLabel(QStringLiteral("Bu kullanıcının bekleyen kayıtları gönderilince silinir.")));
        auto* dugmeler = new QHBoxLayout;
        dugmeler->addStretch();
        dugmeler->addWidget(new EtiketliDugme(
            QStringLiteral("Vazgeç"), [] {}, false));
        dugmeler->addWidget(new EtiketliDugme(QStringLiteral("Çıkar"), [] {}));
        dl->addLayout(dugmeler);
        KatmanAyari a;
        a.etiket = QStringLiteral("Kullanıcıyı çıkar");
        g.diyalog(icerik, a);
        // Sent while the dialog is open, so that one picture shows both the dialog and the
        // notification.
        BildirimCubugu::bildir(ana, QStringLiteral("İğdır Gıda uygulamaya eklendi."));
        olaylar();
        ASSERT_TRUE(
            g.grab().toImage().save(QStringLiteral("%1/katman-diyalog-%2.png").arg(klasor, t.ad)));
        // The dialog is closed before the menu opens, so the second picture shows the menu over
        // the page and not over the dialog.
        g.cik();
        g.menu({{QStringLiteral("Satırı düzenle"), 1, true, {}},
                {QStringLiteral("İndirim uygula"), 2, true, {}},
                {QStringLiteral("Satırı sil"), 3, false, {}}},
               capa);
        olaylar();
        ASSERT_TRUE(
            g.grab().toImage().save(QStringLiteral("%1/katman-menu-%2.png").arg(klasor, t.ad)));
        g.cik();
        olaylar();
    }
    zaman->hepsiniBitir();
}
