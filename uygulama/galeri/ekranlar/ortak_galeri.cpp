// Ortak denetimlerin ve katmanların galerisi: düğmeler, çipler, durum hapları, form, Qt'nin
// denetimleri, geniş ve dar (yana kayan) tablo; diyalog, menü ve bildirim çubuğu.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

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
#include "galeri/galeri.h"
#include "sanal_zaman.h"

using namespace lorbek;

namespace {

// Passed value by value to DurumEtiketi::kayit in denetimSayfasi, so a new value needs its own
// pill there to be seen.
enum class GaleriKayitDurumu { bekliyor, kabul, ret };

// Every field is display text. The amount is a decimal with a dot and an optional leading minus,
// and may be empty; the emphasis rule in galeriSutunlari depends on that minus being the first
// character.
struct GaleriKaydi {
    QString cari;
    QString tarih;
    QString saat;
    QString adet;
    QString tutar;
};

// Gives the same reason whenever it is asked, so a control that looks up this source on the page
// finds writing blocked, with a text to show.
class GaleriSabitEngel : public YazmaEngeliKaynagi {
  public:
    std::optional<QString> yazmaEngeli() const override {
        return QStringLiteral("Kayıt için kullanıcı girişi gerekli.");
    }
};

// The getters wrap the field in an optional even when it is empty. The last record's amount
// therefore reaches the table as an empty string, not as a missing value.
std::vector<VeriSutunu<GaleriKaydi>> galeriSutunlari() {
    VeriSutunu<GaleriKaydi> cari;
    cari.baslik = QStringLiteral("Cari");
    cari.deger = [](const GaleriKaydi& k) { return std::optional<QString>(k.cari); };
    cari.genislik = 170;
    VeriSutunu<GaleriKaydi> tarih;
    tarih.baslik = QStringLiteral("Tarih");
    tarih.deger = [](const GaleriKaydi& k) { return std::optional<QString>(k.tarih); };
    // The time travels as second text of the date cell, so it needs no column of its own.
    tarih.altMetin = [](const GaleriKaydi& k) { return std::optional<QString>(k.saat); };
    tarih.dardaKalir = true;
    tarih.genislik = 110;
    VeriSutunu<GaleriKaydi> adet;
    adet.baslik = QStringLiteral("Adet");
    adet.tur = SutunTuru::sayi;
    adet.deger = [](const GaleriKaydi& k) { return std::optional<QString>(k.adet); };
    adet.genislik = 72;
    VeriSutunu<GaleriKaydi> tutar;
    tutar.baslik = QStringLiteral("Tutar");
    tutar.tur = SutunTuru::tutar;
    tutar.deger = [](const GaleriKaydi& k) { return std::optional<QString>(k.tutar); };
    // Looks at the text, not at a parsed number: "-340.00" is emphasised, while "89.90" and the
    // empty amount are not.
    tutar.vurgu = [](const GaleriKaydi& k) { return k.tutar.startsWith(QLatin1Char('-')); };
    tutar.toplam = true;
    tutar.dardaKalir = true;
    tutar.genislik = 130;
    return {cari, tarih, adet, tutar};
}

// The rows cover a negative amount, a large one and an empty one, with Turkish letters in the
// names. Names must stay distinct, because galeriTablosu builds the row keys from them, as in
// "kayit-Özgür Işık".
std::vector<GaleriKaydi> galeriKayitlari() {
    return {{"Şükrü Çağlayan", "03.11.2024", "09:05", "3", "1250.50"},
            {"İğdır Gıda Ltd. Şti.", "02.11.2024", "17:40", "12", "-340.00"},
            {"Özgür Işık", "01.11.2024", "12:00", "1", "89.90"},
            {"Ayşe Ünal", "31.10.2024", "08:15", "5", "12500.00"},
            {"Çiğdem Öztürk", "30.10.2024", "19:55", "2", ""}};
}

// Both tables on the page come from here with the same columns and rows; only the name differs, so
// differences in the picture come from the width and the scroll position.
VeriTablosu<GaleriKaydi>* galeriTablosu(const QString& ad) {
    VeriTablosu<GaleriKaydi>::Ayar a;
    a.sutunlar = galeriSutunlari();
    a.satirlar = galeriKayitlari();
    a.ad = ad;
    a.satirEtiketi = [](const GaleriKaydi& k) { return k.cari; };
    a.satiraBasinca = [](const GaleriKaydi&) {};
    a.satirAnahtari = [](const GaleriKaydi& k) { return QStringLiteral("kayit-") + k.cari; };
    auto* t = new VeriTablosu<GaleriKaydi>(a);
    // The column is picked by its heading, so this text must match the baslik given in
    // galeriSutunlari.
    t->durum()->sirala(QStringLiteral("Tutar"));
    return t;
}

// Level 2 suits the section titles; the layer scene passes 1 for its page title.
QWidget* galeriBasligi(const QString& metin, int seviye = 2) {
    auto* l = new QLabel(metin);
    baslikYap(l, seviye);
    return l;
}

// Sonradan gelecek ekranların kullanacağı Qt denetimleri.
QWidget* galeriQtDenetimleri() {
    auto* kutu = new QWidget;
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    auto* sekmeler = new QTabBar;
    sekmeler->addTab(QStringLiteral("Bekleyen"));
    sekmeler->addTab(QStringLiteral("Gönderilen"));
    sekmeler->addTab(QStringLiteral("Reddedilen"));
    l->addWidget(sekmeler, 0, Qt::AlignLeft);
    auto* satir = new QHBoxLayout;
    auto* secim = new QComboBox;
    secim->addItems({QStringLiteral("Merkez kasa"), QStringLiteral("Şube kasası")});
    satir->addWidget(secim);
    auto* onay = new QCheckBox(QStringLiteral("Fişi otomatik yazdır"));
    // One box is ticked and the other left alone, so both states are in the picture.
    onay->setChecked(true);
    satir->addWidget(onay);
    satir->addWidget(new QCheckBox(QStringLiteral("Sesli onay")));
    satir->addStretch();
    l->addLayout(satir);
    auto* secenekler = new QHBoxLayout;
    auto* nakit = new QRadioButton(QStringLiteral("Nakit"));
    // Both radio buttons end up under the same parent widget, and Qt makes such buttons exclusive
    // by default, so no button group is needed.
    nakit->setChecked(true);
    secenekler->addWidget(nakit);
    secenekler->addWidget(new QRadioButton(QStringLiteral("Kart")));
    secenekler->addStretch();
    l->addLayout(secenekler);
    auto* alt = new QHBoxLayout;
    // The trailing underscore is required: "not" is an operator word in C++ and cannot be a
    // variable name.
    auto* not_ = new QPlainTextEdit(QStringLiteral("Açıklama: İğdır Gıda'ya teslim edildi."));
    alt->addWidget(not_, 1);
    auto* liste = new QListWidget;
    for (const char* ad : {"Şükrü Çağlayan", "İğdır Gıda Ltd. Şti.", "Özgür Işık", "Ayşe Ünal",
                           "Çiğdem Öztürk", "Ümit Gökçe", "Işıl Ilgaz"})
        liste->addItem(QString::fromUtf8(ad));
    // Selects the second row, so the list shows selected and plain rows together.
    liste->setCurrentRow(1);
    alt->addWidget(liste, 1);
    l->addLayout(alt);
    return kutu;
}

// Bütün denetimlerin sayfası.
QWidget* denetimSayfasi(const QString& tema, int olcek) {
    auto* kok = new QWidget;
    kok->setProperty("sayfa", true);
    // Placed on the root before the first control is created, so the controls added below are
    // under it from the moment they join the page.
    auto* engel = kapsamKoy(kok, new GaleriSabitEngel);
    (void)engel;
    auto* l = new QVBoxLayout(kok);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(12);
    // In "%%2" the first sign stays as text and "%2" is replaced, giving "yazı %150" at scale 150,
    // with the sign before the number as Turkish writes it.
    auto* ana = new QLabel(QStringLiteral("Galeri: %1, yazı %%2 — ğüşıöç İĞ").arg(tema).arg(olcek));
    baslikYap(ana, 1);
    ana->setWordWrap(true);
    l->addWidget(ana);

    l->addWidget(galeriBasligi(QStringLiteral("Düğmeler")));
    auto* dugmeler = new QHBoxLayout;
    auto* odakli = new EtiketliDugme(QStringLiteral("Kaydet"), [] {});
    // The denetimler scene finds the button by this name to give it focus; change the two
    // together.
    odakli->setObjectName(QStringLiteral("odakli"));
    dugmeler->addWidget(odakli);
    dugmeler->addWidget(new EtiketliDugme(
        QStringLiteral("Vazgeç"), [] {}, false));
    // Empty braces instead of a do-nothing lambda: this pair has no action at all, while the pair
    // before it has one, in both button styles.
    dugmeler->addWidget(new EtiketliDugme(QStringLiteral("Gönder"), {}));
    dugmeler->addWidget(new EtiketliDugme(QStringLiteral("Yazdır"), {}, false));
    dugmeler->addStretch();
    l->addLayout(dugmeler);

    auto* cipler = new QHBoxLayout;
    // The three chips each differ in one setting: the first has its third value set, the second
    // carries an extra text, and the third has its last value set.
    cipler->addWidget(new Secenek({QStringLiteral("Nakit"), std::nullopt, true, [] {}, false}));
    cipler->addWidget(
        new Secenek({QStringLiteral("Kredi kartı"), QStringLiteral("Kart"), false, [] {}, false}));
    cipler->addWidget(new Secenek({QStringLiteral("Veresiye"), std::nullopt, false, [] {}, true}));
    cipler->addStretch();
    l->addLayout(cipler);
    auto* haplar = new QHBoxLayout;
    haplar->addWidget(DurumEtiketi::kayit(GaleriKayitDurumu::bekliyor));
    haplar->addWidget(DurumEtiketi::kayit(GaleriKayitDurumu::kabul));
    haplar->addWidget(DurumEtiketi::kayit(GaleriKayitDurumu::ret));
    haplar->addStretch();
    l->addLayout(haplar);

    l->addWidget(galeriBasligi(QStringLiteral("Form")));
    auto* form = new QWidget;
    auto* fl = new QVBoxLayout(form);
    fl->setContentsMargins(0, 0, 0, 0);
    auto* tutar = new TutarAlani({QStringLiteral("Tutar"), false, 2, {}, false, {}});
    tutar->setMetin(QStringLiteral("1.250,50"));
    fl->addWidget(tutar);
    auto* hatali = new TutarAlani({QStringLiteral("İndirim"), false, 2, {}, false, {}});
    // Three digits follow the comma, and dogrula() is called directly, so the check runs without
    // anyone typing or leaving the field.
    hatali->setMetin(QStringLiteral("12,345"));
    hatali->dogrula();
    fl->addWidget(hatali);
    auto* pinSatiri = new QHBoxLayout;
    auto* pinEtiketi = new QLabel(QStringLiteral("PIN"));
    pinEtiketi->setProperty("ikincil", true);
    auto* pin = new RakamAlani(6, true);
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

    l->addWidget(galeriBasligi(QStringLiteral("Seçimler, metin, sekmeler ve liste")));
    l->addWidget(galeriQtDenetimleri());

    auto* gorunumBasligi = new QLabel(QStringLiteral("Kayıtlar"));
    baslikYap(gorunumBasligi, 2);
    l->addWidget(new BaslikVeGorunum(gorunumBasligi, new GorunumDugmesi(true, [] {})));
    auto* genis = galeriTablosu(QStringLiteral("kayitlar"));
    l->addWidget(genis);
    auto* darBaslik =
        new QLabel(QStringLiteral("Dar tablo (ilk sütun sabit, ötekiler sona kaydırılmış)"));
    baslikYap(darBaslik, 3);
    darBaslik->setWordWrap(true);
    l->addWidget(darBaslik);
    // Must be added after the wide table: the scene takes the last table it finds as the narrow
    // one.
    auto* dar = galeriTablosu(QStringLiteral("dar"));
    // The declared column widths are 170 + 110 + 72 + 130 = 482, more than 420, so the columns
    // cannot all fit and there is something to scroll.
    dar->setFixedWidth(420);
    l->addWidget(dar);
    l->addStretch();
    return kok;
}

}  // namespace

// Uses its own scroll area as the window instead of the scene's gezgin, so theme, size, showing
// and activation are done here by hand. The scroll area takes ownership of the page and deletes it
// when the scene ends.
GALERI_SAHNESI(denetimler) {
    // Pencere: dikey kaydırılan sayfa; yatayda pencereye sığmalı (denetim yana taşmayı yakalar).
    QScrollArea pencere;
    pencere.setWidgetResizable(true);
    pencere.setFrameShape(QFrame::NoFrame);
    auto* s = denetimSayfasi(sahne.temaSecimi().ad, sahne.olcek());
    pencere.setWidget(s);
    temaUygula(&pencere, sahne.tema());
    pencere.resize(sahne.pencere());
    pencere.show();
    pencere.activateWindow();
    sahne.olaylar();
    // Comes after showing and activating, because a widget gets real keyboard focus only in an
    // active window. The reason given marks the focus as reached with the Tab key.
    s->findChild<QWidget*>(QStringLiteral("odakli"))->setFocus(Qt::TabFocusReason);
    // Tablolar bütün satırlarını göstersin; dar tablo sona kaydırılmış.
    for (auto* tb : s->findChildren<VeriTablosu<GaleriKaydi>*>())
        tb->setFixedHeight(tb->sizeHint().height());
    // Qt returns children in the order they were added, so the last table is the narrow one from
    // denetimSayfasi.
    auto* dar = s->findChildren<VeriTablosu<GaleriKaydi>*>().last();
    // The heights have just changed; events must run before the overflow is read, or the layout
    // could still be the old one.
    sahne.olaylar();
    // The move is the negative of the overflow: an overflow of 62 gives -62, which brings the last
    // columns into view.
    dar->kaydir(-dar->duzen().tasma);
    sahne.cek(QStringLiteral("sayfa"), &pencere, s);
}

// Shows a dialog with a notice, then a menu, over the same page. The first layer is closed before
// the second opens, so each picture has one of them.
GALERI_SAHNESI(katmanlar) {
    auto zaman = test::SanalZaman::yeni();
    Gezgin* g = sahne.gezgin();
    auto* ana = new QWidget;
    auto* l = new QVBoxLayout(ana);
    l->addWidget(galeriBasligi(QStringLiteral("Satış"), 1));
    // Doubles as the anchor for the menu opened further down, so it has to be on the shown page by
    // then.
    auto* capa = new EtiketliDugme(
        QStringLiteral("Diğer işlemler"), [] {}, false);
    l->addWidget(capa, 0, Qt::AlignLeft);
    l->addStretch();
    sahne.goster(ana);
    // The bar waits on the virtual clock, which stands still until the end of the scene, so the
    // notice cannot time out while the picture is being prepared.
    new BildirimCubugu(g, zaman->bekle());
    auto* icerik = new QWidget;
    auto* dl = new QVBoxLayout(icerik);
    auto* soru = new QLabel(QStringLiteral("Şükrü Çağlayan cihazdan çıkarılsın mı?"));
    soru->setWordWrap(true);
    baslikYap(soru, 2);
    dl->addWidget(soru);
    auto* aciklama =
        new QLabel(QStringLiteral("Bu kullanıcının bekleyen kayıtları gönderilince silinir."));
    aciklama->setWordWrap(true);
    dl->addWidget(aciklama);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(new EtiketliDugme(
        QStringLiteral("Vazgeç"), [] {}, false));
    dugmeler->addWidget(new EtiketliDugme(QStringLiteral("Çıkar"), [] {}));
    dl->addLayout(dugmeler);
    KatmanAyari a;
    a.etiket = QStringLiteral("Kullanıcıyı çıkar");
    g->ac(RotaTuru::diyalog, icerik, a);
    // Sent after the dialog has opened and before the shot, so that both are in the same picture.
    BildirimCubugu::bildir(ana, QStringLiteral("İğdır Gıda uygulamaya eklendi."));
    sahne.cek(QStringLiteral("diyalog"));
    g->cik();
    // The last entry has false where the others have true, which puts a differing row into the
    // menu picture.
    g->menu({{QStringLiteral("Satırı düzenle"), 1, true, {}},
             {QStringLiteral("İndirim uygula"), 2, true, {}},
             {QStringLiteral("Satırı sil"), 3, false, {}}},
            capa);
    sahne.cek(QStringLiteral("menu"));
    g->cik();
    sahne.olaylar();
    // The gezgin belongs to the scene and outlives this function, so waits still pending on the
    // local clock are finished here.
    zaman->hepsiniBitir();
}
