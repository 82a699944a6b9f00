// Galeri programı: kayıtlı sahneleri seçilen temalarda, ölçeklerde ve pencerelerde çalıştırır,
// görüntüleri yazar ve denetler.
//
//   galeri [--cikti KLASÖR] [--sahne DESEN] [--tema AD,...] [--olcek 100,...]
//          [--pencere 1366x768,...] [--png-yok] [--denetimsiz] [--liste] [--oz-sinama]
//
// Bilinen bulgular (bilinen_bulgular.txt) dışında bulgu varsa (ya da öz sınama tutmazsa) 1 ile
// biter.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/rakam_etiketi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "ekranlar/tercihler.h"
#include "galeri/galeri_ortami.h"
#include "hizli_kdf.h"

using namespace lorbek;
using namespace lorbek::galeri;

namespace {

// Writes UTF-8 bytes straight to stdout instead of going through Qt's logging, so a report line is
// not routed through galeriIletisi and cannot be counted as a scene's warning. The flush after
// each line keeps results already printed visible even if a later scene brings the process down.
void ciktiYaz(const QString& s) {
    std::fputs(s.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Sahne kurulurken Qt'nin yazdığı uyarılar: her biri sahnenin bulgusudur.
QStringList& qtUyarilari() {
    static QStringList l;
    return l;
}
// Stays null until main stores the handler that qInstallMessageHandler returns. galeriIletisi is
// already installed by the time that assignment happens, which is why it tests the pointer before
// calling it.
QtMessageHandler oncekiIleti = nullptr;

// Ekransız platformun her pencere için yazdığı, ekranlarla ilgisiz bildirim.
bool platformGurultusu(const QString& ileti) {
    return ileti.startsWith(QLatin1String("This plugin does not support")) ||
           ileti.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"));
}

// Collects warnings and critical messages and then hands every message, collected or not, to the
// previous handler, so the normal log output is unchanged. Debug and info messages are passed on
// without becoming findings. The self-test runs under this handler too, but does not read the
// list.
void galeriIletisi(QtMsgType tur, const QMessageLogContext& baglam, const QString& ileti) {
    if ((tur == QtWarningMsg || tur == QtCriticalMsg) && !platformGurultusu(ileti))
        qtUyarilari().append(ileti);
    if (oncekiIleti) oncekiIleti(tur, baglam, ileti);
}

// Empty parts are skipped, so an option that was not given yields an empty list, which main reads
// as no filter, and "100,,200" yields just 100 and 200. Spaces are kept: "a, b" gives "a" and "
// b", and the second would not equal a theme called "b".
QStringList virgulluListe(const QString& deger) {
    return deger.split(u',', Qt::SkipEmptyParts);
}

// Bilinen, henüz giderilmemiş bulgular (bilinen_bulgular.txt): sahne-durum, tür, ayrıntının başı
// ve isteğe bağlı ölçek-pencere ("200-1024x600"; yoksa her ölçek ve pencerede).
struct BilinenBulgu {
    QString sahneDurum;
    QString tur;
    QString ayrintiBasi;
    QString olcekPencere;
};

// Reads the file at run time from a source path fixed at compile time, so an edited list takes
// effect without a rebuild. If LORBEK_KAYNAK_KOKU is not defined or the file cannot be opened, the
// list is empty and every finding counts as new, so the program errs towards failing.
std::vector<BilinenBulgu> bilinenBulgular() {
    std::vector<BilinenBulgu> l;
#ifdef LORBEK_KAYNAK_KOKU
    QFile f(QStringLiteral(LORBEK_KAYNAK_KOKU "/uygulama/galeri/bilinen_bulgular.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return l;
    for (const QString& satir : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Blank lines and lines starting with # are comments. The rest must split on tabs into
        // three or four fields; a line with another count is dropped silently, so an entry typed
        // with spaces in place of tabs has no effect and its finding is still reported as new.
        if (satir.isEmpty() || satir.startsWith(u'#')) continue;
        const QStringList p = satir.split(u'\t');
        if (p.size() == 3 || p.size() == 4)
            l.push_back({p[0], p[1], p[2], p.size() == 4 ? p[3] : QString()});
    }
#endif
    return l;
}

// yer: sahne-durum-tema-ölçek-pencere; tema adında da tire olabilir.
bool bilinenMi(const std::vector<BilinenBulgu>& liste, const QString& yer, const Bulgu& b) {
    for (const auto& k : liste) {
        if (k.tur != b.tur || !b.ayrinti.startsWith(k.ayrintiBasi)) continue;
        if (!yer.startsWith(k.sahneDurum + u'-')) continue;
        // The added dash makes the scale match as a whole part: "200-1024x600" must follow a dash,
        // so it would not match the tail of a longer number such as "1200-1024x600".
        if (!k.olcekPencere.isEmpty() && !yer.endsWith(u'-' + k.olcekPencere)) continue;
        // What follows sahneDurum must begin with a theme name and a dash. Without this step an
        // entry for the state "dolu" would also swallow findings of a state called "dolu-uzun",
        // because both places start with "dolu-".
        for (const TemaSecimi& t : temalar()) {
            if (yer.mid(k.sahneDurum.size() + 1).startsWith(t.ad + u'-')) return true;
        }
    }
    return false;
}

// Öz sınamanın yer tutucu alanı: solunda koyu bir simge çizer; renk verilirse yer tutucusunu
// temanınki yerine o renkte kendisi çizer (yerini temanın zeminiyle örterek).
class SimgeliAlan : public QLineEdit {
  public:
    // The 28 pixel left text margin leaves room for the icon, which paintEvent draws from x 10 to
    // 26, so text and icon do not overlap and a measurement can tell them apart.
    explicit SimgeliAlan(std::optional<QColor> yerTutucu) : yerTutucu_(yerTutucu) {
        setPlaceholderText(QStringLiteral("Bölüm ya da kişi ara"));
        setMinimumWidth(260);
        setTextMargins(28, 0, 0, 0);
    }

  protected:
    // The base class paints the whole field first, including the theme's placeholder. The override
    // then covers that placeholder and draws its own on top, and paints the icon last. Reordering
    // these would either leave two texts over each other or let the base class paint over the
    // additions.
    void paintEvent(QPaintEvent* e) override {
        QLineEdit::paintEvent(e);
        QPainter p(this);
        if (yerTutucu_ && text().isEmpty()) {
            // The field is empty at this point, so the cursor rectangle marks where the text
            // begins. Taking the position from it keeps the replacement text on the theme's
            // placeholder whatever padding or font the theme gives the field.
            const QRect imlec = inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const QRect yazi(imlec.left(), imlec.top(),
                             fontMetrics().horizontalAdvance(placeholderText()) + 4,
                             imlec.height());
            p.fillRect(yazi, palette().color(QPalette::Base));
            p.setPen(*yerTutucu_);
            p.drawText(yazi.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       placeholderText());
        }
        // Drawn in every state, with or without a custom placeholder colour. The icon is nearly
        // black on purpose: if the contrast measurement picked up the icon in place of the
        // letters, the pale placeholder cases would pass and the self-test would report them.
        p.fillRect(QRect(10, height() / 2 - 8, 16, 16), QColor(0x1B, 0x1B, 0x1F));
    }

  private:
    std::optional<QColor> yerTutucu_;
};

struct OzSatir {
    QString ad;
    std::optional<QString> tutar;
};

// Öz sınamanın tablosu: ad, adet ve tutar sütunları; `adetGenisligi` büyükse tutar sığmaz.
QWidget* ozTablo(double adetGenisligi) {
    VeriTablosu<OzSatir>::Ayar a;
    VeriSutunu<OzSatir> ad;
    ad.baslik = QStringLiteral("Ad");
    ad.deger = [](const OzSatir& s) { return std::optional<QString>(s.ad); };
    VeriSutunu<OzSatir> adet;
    adet.baslik = QStringLiteral("Adet");
    adet.tur = SutunTuru::sayi;
    adet.deger = [](const OzSatir&) { return std::optional<QString>(QStringLiteral("3")); };
    adet.dardaKalir = true;
    adet.genislik = adetGenisligi;
    VeriSutunu<OzSatir> tutar;
    tutar.baslik = QStringLiteral("Tutar");
    tutar.tur = SutunTuru::tutar;
    tutar.deger = [](const OzSatir& s) { return s.tutar; };
    tutar.dardaKalir = true;
    a.sutunlar = {ad, adet, tutar};
    a.satirlar = {{QStringLiteral("Çay"), QStringLiteral("20.00")}};
    a.satirEtiketi = [](const OzSatir& s) { return s.ad; };
    a.ad = QStringLiteral("oz");
    auto* t = new VeriTablosu<OzSatir>(std::move(a));
    t->setMinimumSize(360, 160);
    return t;
}

// Denetimlerin kendisini sınar: bilinen kusurlu çizimler bulgu vermeli, doğruları vermemeli.
int ozSinama() {
    // Uygulamadaki gibi: odaktaki denetim kaydırma alanında görünür kalır.
    odakGorunurKalsin();
    auto temasi = [](const char* json) {
        return lorbekTema(Tercihler::metin(QString::fromUtf8(json)), Parlaklik::acik);
    };
    const Tema tema = temasi(R"({"theme":"light"})");
    // The table fills this aggregate by position, so an entry that needs a late field has to spell
    // out the ones before it, as in {400, 200}, false, nullptr, true, true. New fields belong at
    // the end with a default; inserting one in the middle would shift the values of existing
    // entries.
    struct Durum {
        const char* ad;
        // Returns a widget without a parent. The loop adds it to the layout of a window on the
        // stack, which takes ownership and deletes it at the end of that iteration, so a builder
        // must create a new widget at each call.
        std::function<QWidget*()> kur;
        QString beklenenTur;  // boş: bulgu olmamalı
        QSize boyut{400, 200};
        bool doldur = false;         // pencereyi kaplar (gezgin)
        const char* tema = nullptr;  // yoksa açık tema
        bool etkin = true;           // pencere etkinleştirilir
        bool kapOdakta = false;      // açılış odağı kapta; değilse Qt ilk denetimi odaklar
    };
    // Temanın seçim çipi; `odakta`: açılınca odak onda.
    auto cip = [](bool secili, bool odakta) {
        auto* c = new Secenek({QStringLiteral("Nakit"), std::nullopt, secili, {}, false});
        if (odakta) sonraOdakla(c);
        return c;
    };
    // Asıl eylemi uzun içeriğin altında duran kayan sayfa; `icinde` değilse eylem alanın altında.
    auto eylemliSayfa = [](bool icinde) {
        auto* sayfa = new QWidget;
        auto* sl = new QVBoxLayout(sayfa);
        auto* alan = new QScrollArea;
        alan->setWidgetResizable(true);
        alan->setFixedHeight(80);
        alan->setFocusPolicy(Qt::NoFocus);
        auto* govde = new QWidget;
        auto* gl = new QVBoxLayout(govde);
        for (int i = 0; i < 6; ++i) gl->addWidget(new QLabel(QStringLiteral("Satır %1").arg(i)));
        auto* eylem = new QPushButton(QStringLiteral("Kaydet"));
        eylem->setProperty("birincilEylem", true);
        alan->setWidget(govde);
        sl->addWidget(alan);
        if (icinde)
            gl->addWidget(eylem);
        else
            sl->addWidget(eylem);
        return sayfa;
    };
    // Gezginde açık bir diyalog; içinde kayan metin. `sabit`: alan içeriğine bakmadan 40 piksel.
    auto diyalogluGezgin = [](bool sabit) {
        auto* g = new Gezgin;
        g->ac(RotaTuru::sayfa, new QWidget);
        auto* icerik = new QWidget;
        auto* il = new QVBoxLayout(icerik);
        auto* alan = new QScrollArea;
        alan->setWidgetResizable(true);
        alan->setFrameShape(QFrame::NoFrame);
        alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* metin = new QLabel(QStringLiteral(
            "Bu cihaz hesaptan çıkarılınca kayıtları ve ayarları silinir. Gönderilmemiş kayıt "
            "kalmadığından emin olun. Bu işlem geri alınamaz; cihazı yeniden eşlemek gerekir."));
        metin->setWordWrap(true);
        alan->setWidget(metin);
        alan->setFocusPolicy(Qt::NoFocus);
        if (sabit) alan->setFixedHeight(40);
        il->addWidget(alan);
        il->addWidget(new QPushButton(QStringLiteral("Çıkar")));
        g->ac(RotaTuru::diyalog, icerik, {QStringLiteral("cikar"), QStringLiteral("Çıkar")});
        return g;
    };
    auto etiket = [](const char* metin, const char* stil) {
        auto* l = new QLabel(QString::fromUtf8(metin));
        l->setStyleSheet(QString::fromLatin1(stil));
        return l;
    };
    // The 1,1:1 of the unclear variant follows from relative luminance: about 0.85 for #ECEDF4 and
    // 0.76 for #DDE3EA, so (0.85 + 0.05) / (0.76 + 0.05) is roughly 1.1, far below the 3:1 a
    // selected state needs. Text colour is the same in both states, so nothing else tells them
    // apart.
    auto dugme = [](bool belirgin) {
        auto* d = new QToolButton;
        d->setText(QStringLiteral("Web paneli"));
        d->setCheckable(true);
        d->setChecked(true);
        d->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Belirsiz: seçili hâlin zemini çubuktan 1,1:1 ayrılır, yazı aynı.
        if (!belirgin)
            d->setStyleSheet(QStringLiteral(
                "QToolButton { color: #1B1B1F; background: #ECEDF4; }"
                "QToolButton:checked { color: #1B1B1F; background: #DDE3EA; font-weight: 400; }"));
        return d;
    };
    // Uzun içeriğin altında bir tutar ya da odaklı alan: `sabit` ise tutar alanın altında.
    auto tutarliSayfa = [](bool sabit) {
        auto* sayfa = new QWidget;
        auto* sl = new QVBoxLayout(sayfa);
        auto* alan = new QScrollArea;
        alan->setWidgetResizable(true);
        alan->setFixedHeight(80);
        alan->setFocusPolicy(Qt::NoFocus);
        auto* govde = new QWidget;
        auto* gl = new QVBoxLayout(govde);
        for (int i = 0; i < 6; ++i) gl->addWidget(new QLabel(QStringLiteral("Parça %1").arg(i)));
        auto* kalan = new QLabel(QStringLiteral("Kalan: 100,00 ₺"));
        kalan->setProperty("tutarGorunur", true);
        alan->setWidget(govde);
        sl->addWidget(alan);
        (sabit ? sl : gl)->addWidget(kalan);
        return sayfa;
    };
    // Kayan listede son eklenen satır ("ilgiliSatir"): listenin başında (görünür), kaydırılmamış
    // listenin sonunda ya da listeden uzun, başında (görünen yeri doldurur).
    enum class SatirYeri { basta, sonda, uzun };
    // The list is 80 pixels high and is not scrolled by the builder. For `uzun` the marked row is
    // at least 200 pixels high, so it can never be visible as a whole; margins are zero and its
    // text sits at the top, so the visible 80 pixels belong to it and show its text.
    auto ilgiliSatirliListe = [](SatirYeri yer) {
        auto* sayfa = new QWidget;
        auto* sl = new QVBoxLayout(sayfa);
        auto* alan = new QScrollArea;
        alan->setWidgetResizable(true);
        alan->setFixedSize(300, 80);
        alan->setFocusPolicy(Qt::NoFocus);
        auto* govde = new QWidget;
        auto* gl = new QVBoxLayout(govde);
        auto* satir = new QLabel(QStringLiteral("Çay 1 × 10,00 ₺"));
        satir->setProperty("ilgiliSatir", true);
        if (yer == SatirYeri::uzun) {
            // Listenin başında, yazısı üstte.
            gl->setContentsMargins(0, 0, 0, 0);
            satir->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            satir->setMinimumHeight(200);
        }
        if (yer != SatirYeri::sonda) gl->addWidget(satir);
        for (int i = 0; i < 6; ++i) gl->addWidget(new QLabel(QStringLiteral("Satır %1").arg(i)));
        if (yer == SatirYeri::sonda) gl->addWidget(satir);
        alan->setWidget(govde);
        sl->addWidget(alan);
        return sayfa;
    };
    // Odaktaki alan: kaydırma alanının sonunda (izlenir, görünür olur) ya da kırpan bir kutunun
    // dışında (hiçbir şey göstermez).
    auto odakliAlan = [](bool kirpik) {
        auto* alanKutusu = new QWidget;
        auto* e = new QLineEdit;
        e->setAccessibleName(QStringLiteral("Yeni PIN"));
        if (kirpik) {
            alanKutusu->setFixedSize(300, 80);
            e->setParent(alanKutusu);
            e->setGeometry(0, 120, 200, 40);
        } else {
            auto* kl = new QVBoxLayout(alanKutusu);
            auto* alan = new QScrollArea;
            alan->setWidgetResizable(true);
            alan->setFixedHeight(80);
            alan->setFocusPolicy(Qt::NoFocus);
            auto* govde = new QWidget;
            auto* gl = new QVBoxLayout(govde);
            for (int i = 0; i < 6; ++i)
                gl->addWidget(new QLabel(QStringLiteral("Satır %1").arg(i)));
            gl->addWidget(e);
            alan->setWidget(govde);
            kl->addWidget(alan);
        }
        sonraOdakla(e);
        return alanKutusu;
    };
    // Satır kıran dar etiket: tutarından dar, büyük yazı (Qt "3."ten sonra kırardı).
    auto darEtiket = [](QLabel* l) {
        l->setWordWrap(true);
        l->setProperty("kalinBuyuk", 2);
        auto* kutu = new QWidget;
        auto* kl = new QVBoxLayout(kutu);
        kl->addWidget(l);
        kl->addStretch(1);
        l->ensurePolished();
        const QFontMetrics fm(l->font());
        kutu->setFixedWidth(fm.horizontalAdvance(QStringLiteral("3.151,9")) + 22);
        return kutu;
    };
    // Kaydırılmayan form çubuğu: rakamı görünür; düğmesi görünür ya da gizli (taslağın şeridi
    // yerine konmamış).
    auto sabitCubuk = [](bool dugmeli) {
        auto* sayfa = new QWidget;
        auto* sl = new QVBoxLayout(sayfa);
        sl->addStretch(1);
        auto* cubuk = new KaydetCubugu(QStringLiteral("oz"),
                                       new KaydetDugmesi({QStringLiteral("Kaydet"), [] {}}));
        KaydetCubugu::tutarRakami(cubuk->rakamEkle(QStringLiteral("oz-tutar")),
                                  QStringLiteral("100"));
        cubuk->setDugmeGorunur(dugmeli);
        sl->addWidget(cubuk);
        return sayfa;
    };
    // İki etiket: elle üst üste konmuş ya da düzende alt alta.
    auto ikiEtiket = [](bool ustUste) {
        auto* kutu = new QWidget;
        auto* a = new QLabel(QStringLiteral("Toplam: 831,50 ₺"));
        auto* b = new QLabel(QStringLiteral("Kalan: 0,00 ₺"));
        if (ustUste) {
            kutu->setFixedSize(300, 60);
            a->setParent(kutu);
            b->setParent(kutu);
            a->setGeometry(0, 0, 200, 30);
            b->setGeometry(20, 12, 200, 30);
        } else {
            auto* l = new QVBoxLayout(kutu);
            l->addWidget(a);
            l->addWidget(b);
        }
        return kutu;
    };
    // Hata renginde canlı bölge: ekranların iletisi gibi.
    auto ileti = [](const char* metin) {
        auto* c = new CanliEtiket;
        c->setMinimumWidth(360);
        c->goster(QString::fromUtf8(metin), true);
        return c;
    };
    // Satış ekranının iletisi ve son değişen satırın kartı; `kisalt`: ileti tek satıra "…" ile
    // kısaltılmış (tamamı okunan adda).
    auto satisIletisi = [](const char* metin, const char* satir, bool kisalt) {
        auto* kutu = new QWidget;
        auto* l = new QVBoxLayout(kutu);
        auto* c = new CanliEtiket;
        c->setProperty("sepetIletisi", true);
        c->goster(QString::fromUtf8(metin));
        c->setMinimumWidth(360);
        if (kisalt) {
            c->setMinimumWidth(0);
            c->setWordWrap(false);
            // The text is elided to 160 pixels and the label is then fixed at 170, so the
            // shortened text itself fits with 10 pixels to spare. Setting it with setText after
            // goster changes the visible text separately from the message that goster was given.
            c->setText(c->fontMetrics().elidedText(c->text(), Qt::ElideRight, 160));
            c->setFixedWidth(170);
        }
        l->addWidget(c);
        auto* kart = new QFrame;
        kart->setProperty("ilgiliSatir", true);
        kart->setProperty("satirAdi", QString::fromUtf8(satir));
        auto* kl = new QVBoxLayout(kart);
        kl->addWidget(new QLabel(QString::fromUtf8(satir)));
        l->addWidget(kart);
        return kutu;
    };
    // Kaydırılan formda tutar alanı, altında kaydırılmayan çubuk. Alanın tutarı reddedilir
    // ("Tutar çok büyük."); `eski`: çubuk yine de onu kaydedilecek rakam olarak gösterir.
    auto reddedilenTutar = [](bool eski) {
        auto* sayfa = new QWidget;
        auto* sl = new QVBoxLayout(sayfa);
        sl->setContentsMargins(0, 0, 0, 0);
        auto* alan = new QScrollArea;
        alan->setWidgetResizable(true);
        alan->setFocusPolicy(Qt::NoFocus);
        auto* govde = new QWidget;
        auto* gl = new QVBoxLayout(govde);
        TutarAlani::Ayar ta;
        ta.etiket = QStringLiteral("Tutar");
        auto* tutar = new TutarAlani(ta);
        gl->addWidget(tutar);
        gl->addStretch(1);
        alan->setWidget(govde);
        sl->addWidget(alan, 1);
        auto* cubuk = new KaydetCubugu(QStringLiteral("oz"),
                                       new KaydetDugmesi({QStringLiteral("Kaydet"), [] {}}));
        QLabel* rakam = cubuk->rakamEkle(QStringLiteral("oz-tutar"));
        sl->addWidget(cubuk);
        const QString metin = QStringLiteral("1.000.000.000.000.000.000.000");
        tutar->setMetin(metin);
        if (eski)
            KaydetCubugu::rakamGoster(
                rakam, QStringLiteral("Tutar: ") + metin + QStringLiteral(",00\u00a0₺"));
        else
            KaydetCubugu::tutarRakami(rakam, metin);
        return sayfa;
    };
    // Kaydırılmayan çubukta satır kırmayan, sığmayan rakam.
    auto kesikRakam = [] {
        auto* sayfa = new QWidget;
        auto* sl = new QVBoxLayout(sayfa);
        sl->addStretch(1);
        auto* cubuk = new KaydetCubugu(QStringLiteral("oz"),
                                       new KaydetDugmesi({QStringLiteral("Kaydet"), [] {}}));
        auto* rakam = new QLabel(QStringLiteral("Tutar: 1.000.000.000.000.000.000.000,00 ₺"));
        rakam->setProperty("tutarGorunur", true);
        rakam->setProperty("kalinBuyuk", 2);
        rakam->setFixedWidth(200);
        cubuk->layout()->addWidget(rakam);
        sl->addWidget(cubuk);
        return sayfa;
    };
    // Arama sonuçlarının kayan listesi: üç satır, liste `yukseklik` boyunda.
    auto sonucListesi = [](int yukseklik) {
        auto* alan = new QScrollArea;
        alan->setProperty("sonucListesi", true);
        alan->setWidgetResizable(true);
        alan->setFocusPolicy(Qt::NoFocus);
        alan->setFixedSize(300, yukseklik);
        auto* govde = new QWidget;
        auto* gl = new QVBoxLayout(govde);
        gl->setContentsMargins(0, 0, 0, 0);
        for (const char* ad : {"Simit Peynirli", "Simit Sade", "Simit Susamlı"}) {
            auto* satir = new QLabel(QString::fromUtf8(ad));
            satir->setProperty("sonucSatiri", true);
            satir->setFixedHeight(60);
            gl->addWidget(satir);
        }
        alan->setWidget(govde);
        return alan;
    };
    // Alçak pencere: üstte `cubuk` piksellik çubuk, altında pencerenin kalanında ekran.
    auto cubukluPencere = [](int cubuk) {
        auto* kutu = new QWidget;
        auto* l = new QVBoxLayout(kutu);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* c = new QLabel(QStringLiteral("Çağlayan Gıda"));
        c->setFixedHeight(cubuk);
        l->addWidget(c);
        auto* ekran = new QWidget;
        ekran->setProperty("ekranAlani", true);
        l->addWidget(ekran, 1);
        return kutu;
    };
    // Cases mostly come in pairs, a faulty drawing and a close correct one, so a check that
    // reports everything fails as surely as one that reports nothing. Many entries capture the
    // builders above by reference, so the table must not outlive this function. A new check should
    // get at least one entry of each sort.
    const std::vector<Durum> durumlar = {
        {"alçak pencerenin yarısını alan çubuklar",
         [&] { return cubukluPencere(300); },
         QStringLiteral("alçak pencerede çubuklar"),
         {600, 600},
         true},
        {"alçak pencerede üçte birlik çubuklar",
         [&] { return cubukluPencere(200); },
         QString(),
         {600, 600},
         true},
        {"SQLite'ın İngilizce iletisi",
         [&] { return ileti("Veriler okunamadı. Veritabanı hatası: disk I/O error"); },
         QStringLiteral("teknik metin")},
        {"anahtarlığın hizmet adı",
         [&] {
             return ileti("Masaüstünün anahtarlığı (Secret Service) bir parola bekliyor olabilir.");
         },
         QStringLiteral("teknik metin")},
        {"Türkçe okuma hatası",
         [&] {
             // Counterpart of the two technical text cases: an error message in the same widget
             // and colour but in plain Turkish. It shows that the finding depends on the words and
             // not on the message being an error.
             return ileti("Veriler okunamadı; yeniden deneyin, sürerse programı yeniden başlatın.");
         },
         QString()},
        {"tırnak içinde aranacak ad",
         [&] { return ileti("Anahtarlık uygulamasında \"Secret Service\" kaydını açın."); },
         QString()},
        {"kullanıcının yazdığı İngilizce",
         [] {
             // The same kind of English words that are reported in a message must be accepted
             // here, since they are the content of an input field and so belong to the user, not
             // to the program's own wording.
             auto* e = new QLineEdit(QStringLiteral("root error"));
             e->setMinimumWidth(200);
             return e;
         },
         QString()},
        {"eski satırı adlandıran satış iletisi",
         [&] { return satisIletisi("Pirinç (baldo, 2,5 kg) sepete eklendi.", "Çay", false); },
         QStringLiteral("eski ileti"),
         {400, 300}},
        {"son değişen satırı adlandıran satış iletisi",
         [&] { return satisIletisi("Çay miktarı güncellendi.", "Çay", false); },
         QString(),
         {400, 300}},
        {"kısaltılan satış iletisi",
         [&] {
             return satisIletisi("Pirinç (baldo, 2,5 kg) sepete eklendi.", "Pirinç (baldo, 2,5 kg)",
                                 true);
         },
         QStringLiteral("kısaltılan ileti"),
         {400, 300}},
        {"reddedilen tutar çubukta",
         [&] { return reddedilenTutar(true); },
         QStringLiteral("reddedilen tutar"),
         {500, 400},
         true},
        {"reddedilen tutar çubukta yok",
         [&] { return reddedilenTutar(false); },
         QString(),
         {500, 400},
         true},
        {"çubukta kesik rakam",
         [&] { return kesikRakam(); },
         QStringLiteral("kesik rakam"),
         {500, 300}},
        {"tek sonucu görünen arama", [&] { return sonucListesi(80); },
         QStringLiteral("görünmeyen sonuç")},
        {"iki sonucu görünen arama", [&] { return sonucListesi(130); }, QString(), {400, 240}},
        {"soluk yazı", [&] { return etiket("Son ödeme", "color: #9A9A9A;"); },
         QStringLiteral("metin karşıtlığı")},
        {"okunur yazı", [&] { return etiket("Son ödeme", "color: #44474F;"); }, QString()},
        {"yeşil, gölgede 4,24:1",
         [&] { return etiket("1.225,00 ₺", "color: #047857; background: #E3E2E9;"); },
         QStringLiteral("metin karşıtlığı")},
        {"belirsiz seçili durum", [&] { return dugme(false); }, QStringLiteral("durum karşıtlığı")},
        {"temanın seçili durumu", [&] { return dugme(true); }, QString()},
        {"harf ortasından kesilen metin",
         [] {
             // A plain QLabel does not elide: at a fixed 90 pixels the text simply stops wherever
             // the edge falls, possibly in the middle of a letter. The next case uses the same
             // text and width with TekSatirEtiket, so the label class is the whole difference.
             auto* l = new QLabel(QStringLiteral("Çağlayan Gıda — Merkez Şube"));
             l->setFixedWidth(90);
             return l;
         },
         QStringLiteral("kesik metin")},
        {"üç noktayla kısaltılan metin",
         [] {
             auto* l = new TekSatirEtiket(QStringLiteral("Çağlayan Gıda — Merkez Şube"));
             l->setFixedWidth(90);
             return l;
         },
         QString()},
        {"ucu kesik Ö",
         [] {
             auto* l = new QLabel(QStringLiteral("Ödenmemiş"));
             // Satır, harflerin üstünü kırpacak kadar alçak.
             l->setStyleSheet(QStringLiteral("padding: 0px;"));
             // Three pixels less than the font's line height, with the text aligned to the bottom,
             // so the missing rows come off the top, where the dots of Ö are. With a line height
             // of 17 the label is 14 high. Aligned to the top it would lose the descender side
             // instead.
             l->setFixedHeight(l->fontMetrics().height() - 3);
             l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
             return l;
         },
         QStringLiteral("kesik harf")},
        {"üstünde payı olan Ö",
         [] {
             auto* l = new QLabel(QStringLiteral("Ödenmemiş Çağrı Şükür İğde"));
             l->setStyleSheet(QStringLiteral("padding-top: 1px;"));
             return l;
         },
         QString()},
        {"temanın her yazı boyunda Ö ve İ",
         [] {
             // Kendi boyunda, elle pay verilmemiş etiketler: yazı tipinin satır üstünü aşan
             // noktalar kırpılmamalı (gövde, başlıklar, küçük yazı, büyük rakam).
             auto* kutu = new QWidget;
             auto* kl = new QVBoxLayout(kutu);
             kl->setContentsMargins(0, 0, 0, 0);
             kl->setSpacing(0);
             // The first entry has no property and stands for body text; the others each set one
             // style property. They are set while the labels are being built, before the loop
             // calls temaUygula, so the theme already finds them in place when it is applied.
             const std::pair<const char*, QVariant> bicimler[] = {
                 {nullptr, {}},   {"baslik", 1},     {"baslik", 2},    {"baslik", 3},
                 {"kucuk", true}, {"kalinBuyuk", 1}, {"kalinBuyuk", 2}};
             for (const auto& [ozellik, deger] : bicimler) {
                 auto* l = new QLabel(QStringLiteral("Özet İşlem Ödeme Şükür"));
                 if (ozellik) l->setProperty(ozellik, deger);
                 kl->addWidget(l);
             }
             return kutu;
         },
         QString(),
         {500, 300}},
        // Açılış odağı kapta: odaktaki denetim görünür kaydırılır, asıl eylem odakta olmasa da
        // görünmeli.
        {"kaydırmadan görünmeyen asıl eylem",
         [&] { return eylemliSayfa(true); },
         QStringLiteral("ulaşılamayan eylem"),
         {400, 300},
         false,
         nullptr,
         true,
         true},
        {"sabit asıl eylem",
         [&] { return eylemliSayfa(false); },
         QString(),
         {400, 300},
         false,
         nullptr,
         true,
         true},
        {"rakamın ortasından kırılan satır",
         [&] { return darEtiket(new QLabel(QStringLiteral("3.151,90\u00a0₺"))); },
         QStringLiteral("bölünen rakam")},
        {"rakamı bölünmeyen etiket",
         [&] { return darEtiket(new RakamEtiketi(QStringLiteral("3.151,90\u00a0₺"))); }, QString()},
        {"düğmesi görünmeyen sabit çubuk", [&] { return sabitCubuk(false); },
         QStringLiteral("ulaşılamayan eylem")},
        {"düğmesi görünen sabit çubuk", [&] { return sabitCubuk(true); }, QString()},
        {"yer varken kesilen diyalog",
         [&] { return diyalogluGezgin(true); },
         QStringLiteral("kesik içerik"),
         {640, 480},
         true},
        {"içeriğine göre boylanan diyalog",
         [&] { return diyalogluGezgin(false); },
         QString(),
         {640, 480},
         true},
        {"soluk yer tutucu (tek etiket)",
         [] {
             auto* e = new QLineEdit;
             e->setPlaceholderText(QStringLiteral("Mevcut PIN"));
             e->setMinimumWidth(200);
             // Koyu zeminde temanın yer tutucu rengi okunmaz.
             e->setStyleSheet(QStringLiteral("QLineEdit { background: #2A2A2E; }"));
             return e;
         },
         QStringLiteral("metin karşıtlığı")},
        {"okunur yer tutucu",
         [] {
             auto* e = new QLineEdit;
             e->setPlaceholderText(QStringLiteral("Mevcut PIN"));
             e->setMinimumWidth(200);
             return e;
         },
         QString()},
        {"yazısı soluk, yanında kara imleç",
         [] {
             auto* l = new QLabel(QStringLiteral("Son ödeme tarihi"));
             l->setStyleSheet(QStringLiteral("color: #8E8E8E;"));
             // Tek bir tam karşıt çizgi (imleç gibi) yazının rengi sayılmamalı.
             auto* imlec = new QFrame(l);
             // The line is 1 pixel wide and 14 high, black on the light background. If the
             // measurement took the most contrasting pixel as the text colour, this line would
             // hide the grey of the letters and the expected finding would be missing.
             imlec->setStyleSheet(QStringLiteral("background: #000000;"));
             imlec->setGeometry(1, 1, 1, 14);
             return l;
         },
         QStringLiteral("metin karşıtlığı")},
        {"odak halkası çizilmeyen düğme",
         [] {
             auto* d = new QPushButton(QStringLiteral("Yeniden dene"));
             // The rule names the normal and the :focus state together, so both get the same 1
             // pixel border and focusing the button changes nothing on screen. The button really
             // has the focus; just its sign is missing. The next case leaves the style to the
             // theme.
             d->setStyleSheet(QStringLiteral(
                 "QPushButton, QPushButton:focus { border: 1px solid #767680; margin: 2px;"
                 " background: #FFFFFF; color: #1B1B1F; padding: 8px 16px; }"));
             sonraOdakla(d);
             return d;
         },
         QStringLiteral("odak halkası")},
        {"odak halkalı düğme",
         [] {
             auto* d = new QPushButton(QStringLiteral("Yeniden dene"));
             sonraOdakla(d);
             return d;
         },
         QString()},
        // Koyu temalarda seçili çipin açık yazısı koyu dolguda silik ölçülüyordu (3,3:1); seçili
        // ve seçimsiz çip her temada okunur, odaktaki çipin ve dolu düğmenin halkası görünür.
        {"koyu temada seçili çip",
         [&] { return cip(true, false); },
         QString(),
         {400, 200},
         false,
         R"({"theme":"dark"})",
         true,
         true},
        {"yüksek karşıtlıkta seçili çip",
         [&] { return cip(true, false); },
         QString(),
         {400, 200},
         false,
         R"({"contrast":"high_dark"})",
         true,
         true},
        {"koyu temada seçimsiz çip",
         [&] { return cip(false, false); },
         QString(),
         {400, 200},
         false,
         R"({"theme":"dark"})",
         true,
         true},
        {"odaktaki seçili çip",
         [&] { return cip(true, true); },
         QString(),
         {400, 200},
         false,
         R"({"theme":"dark"})"},
        {"odaktaki dolu düğme",
         [] {
             auto* d = new EtiketliDugme(QStringLiteral("Yeni satış"), [] {});
             sonraOdakla(d);
             return d;
         },
         QString(),
         {400, 200},
         false,
         R"({"theme":"dark"})"},
        {"etkin olmayan pencerede odaklı düğme",
         [] {
             // The button is the same sort as in the clean case before it and asks for focus in
             // the same way, but `etkin` is false, so another window becomes active before the
             // grab. It guards the rule that screens must be captured in an active window for
             // their focus ring to be seen.
             auto* d = new EtiketliDugme(QStringLiteral("Yeniden dene"), [] {});
             sonraOdakla(d);
             return d;
         },
         QStringLiteral("odak halkası"),
         {400, 200},
         false,
         nullptr,
         false},
        {"kaydırma alanının altında kalan tutar",
         [&] { return tutarliSayfa(false); },
         QStringLiteral("görünmeyen tutar"),
         {400, 300}},
        {"sabit tutar", [&] { return tutarliSayfa(true); }, QString(), {400, 300}},
        {"kaydırılmamış listenin sonunda ilgili satır",
         [&] { return ilgiliSatirliListe(SatirYeri::sonda); },
         QStringLiteral("görünmeyen satır"),
         {400, 300}},
        {"görünen yerde ilgili satır",
         [&] { return ilgiliSatirliListe(SatirYeri::basta); },
         QString(),
         {400, 300}},
        {"listeden uzun, başından görünen ilgili satır",
         [&] { return ilgiliSatirliListe(SatirYeri::uzun); },
         QString(),
         {400, 300}},
        {"yana kaymış tutar sütunu",
         [] { return ozTablo(400); },
         QStringLiteral("görünmeyen tutar"),
         {400, 240}},
        {"sığan tutar sütunu", [] { return ozTablo(72); }, QString(), {400, 240}},
        {"kırpan kutunun dışında odak",
         [&] { return odakliAlan(true); },
         QStringLiteral("görünmeyen odak"),
         {400, 200},
         false,
         nullptr,
         true,
         true},
        {"kaydırma alanının sonunda odak",
         [&] { return odakliAlan(false); },
         QString(),
         {400, 200},
         false,
         nullptr,
         true,
         true},
        // Simgeli alanda soluk yer tutucu: ölçü simgeyi değil yazıyı alır.
        {"simgenin yanında soluk yer tutucu",
         [] { return new SimgeliAlan(QColor(0xA0, 0xA0, 0xA0)); },
         QStringLiteral("metin karşıtlığı")},
        {"odakta olmayan simgeli alanda soluk yer tutucu",
         [] { return new SimgeliAlan(QColor(0xA0, 0xA0, 0xA0)); },
         QStringLiteral("metin karşıtlığı"),
         {400, 200},
         false,
         nullptr,
         true,
         true},
        {"yazılmış metin renginde yer tutucu",
         [] { return new SimgeliAlan(QColor(0x1B, 0x1B, 0x1F)); }, QStringLiteral("yer tutucu")},
        {"temanın yer tutucusu, simgeli", [] { return new SimgeliAlan(std::nullopt); }, QString()},
        {"yüksek karşıtlıkta temanın yer tutucusu",
         [] { return new SimgeliAlan(std::nullopt); },
         QString(),
         {400, 200},
         false,
         R"({"contrast":"high_dark"})"},
        {"üst üste binen iki yazı", [&] { return ikiEtiket(true); },
         QStringLiteral("üst üste binen")},
        {"alt alta iki yazı", [&] { return ikiEtiket(false); }, QString()},
        {"sıkışan düğme",
         [] {
             // At 40 pixels the button is far narrower than its own text needs, which makes it a
             // layout finding. The text is long so that this holds whatever font the theme
             // applies.
             auto* d = new QPushButton(QStringLiteral("Uygulama ekranlarına geç"));
             d->setFixedWidth(40);
             return d;
         },
         QStringLiteral("yerleşim")},
    };
    int hatalar = 0;
    // Each case gets a fresh window, so focus, theme and properties do not carry over to the next.
    // Content is built first, then themed, sized, shown, activated and left to settle, and only
    // then grabbed and checked; the checks read positions and pixels that are not final before
    // that.
    for (const Durum& d : durumlar) {
        QWidget pencere;
        pencere.setProperty("sayfa", true);
        auto* l = new QVBoxLayout(&pencere);
        if (d.doldur) {
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(d.kur(), 1);
        } else {
            // Left alignment keeps the widget at its own width and the stretch below takes the
            // spare height. Without them the layout would widen a fixture to fill the window, and
            // cases that depend on a narrow or natural size would no longer show their fault.
            l->addWidget(d.kur(), 0, Qt::AlignLeft);
            l->addStretch();
        }
        temaUygula(&pencere, d.tema ? temasi(d.tema) : tema);
        pencere.resize(d.boyut);
        // Galerideki ekranlar gibi açılış odağı kapta: Qt etkinleşince ilk denetimi odaklamaz.
        if (d.kapOdakta) pencere.setFocusPolicy(Qt::ClickFocus);
        pencere.show();
        if (d.kapOdakta) pencere.setFocus();
        // Etkin olmayan pencere: etkinliği başka bir pencere alır.
        QWidget baska;
        QWidget* etkin = &pencere;
        if (!d.etkin) {
            // The first window is given time to be shown and take its opening focus before the
            // second one appears and takes the activity. The case needs a button that has the
            // focus in a window that has lost activation, not a window that was never set up.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            baska.resize(100, 100);
            baska.show();
            etkin = &baska;
        }
        etkin->activateWindow();
        // activateWindow is a request to the window system, while this call sets the application's
        // active window directly. The event passes after it deliver the resulting activation,
        // focus and layout events, so the grab below has to stay after them.
        QApplication::setActiveWindow(etkin);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        // One image serves both pixel checks, so contrast and focus are judged on the same moment;
        // the layout check reads the widgets themselves. RGB32 gives the checks one known pixel
        // format without transparency.
        const QImage resim = pencere.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QList<Bulgu> b = yerlesimiDenetle(&pencere);
        b += karsitligiDenetle(&pencere, resim);
        b += odagiDenetle(&pencere, resim);
        QStringList turler;
        for (const Bulgu& x : b) turler << x.tur;
        // The two directions are not equally strict. A correct drawing must give no finding at
        // all, while a faulty one must include the expected type and may give others as well:
        // expected "kesik metin" with found [yerleşim, kesik metin] holds, and with found
        // [yerleşim] it does not.
        const bool tuttu =
            d.beklenenTur.isEmpty() ? turler.isEmpty() : turler.contains(d.beklenenTur);
        if (!tuttu) {
            ++hatalar;
            ciktiYaz(QStringLiteral("ÖZ SINAMA TUTMADI: %1: beklenen %2, bulunan [%3]")
                         .arg(QString::fromUtf8(d.ad),
                              d.beklenenTur.isEmpty() ? QStringLiteral("bulgu yok") : d.beklenenTur,
                              turler.join(QStringLiteral(", "))));
            for (const Bulgu& x : b) ciktiYaz(QStringLiteral("  ") + x.ayrinti);
        }
    }
    ciktiYaz(QStringLiteral("öz sınama: %1 durum, %2 tutmadı").arg(durumlar.size()).arg(hatalar));
    return hatalar == 0 ? 0 : 1;
}

}  // namespace

// Runs each chosen combination of scene, theme, scale and window as a separate Sahne, collects the
// findings in one Ortam and compares them with the known list at the end. The exit code is 0 only
// if something ran and no new finding turned up; the self-test and the scene list return earlier.
int main(int argc, char** argv) {
    // Galeri ekran istemez: çizim ekransız yapılır.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication uygulama(argc, argv);
    lorbek::test::hizliKdfKur();
    oncekiIleti = qInstallMessageHandler(galeriIletisi);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Ekran galerisi: görüntüler ve denetimler."));
    p.addHelpOption();
    // The default folder is taken from the place of the executable, not from the working
    // directory: a program in build/a/b writes to build/galeri wherever it is started from. A
    // relative path given by the user is resolved against the working directory.
    const QCommandLineOption cikti(
        QStringLiteral("cikti"), QStringLiteral("PNG klasörü"), QStringLiteral("klasör"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../galeri"));
    const QCommandLineOption sahne(QStringLiteral("sahne"),
                                   QStringLiteral("Sahne adı deseni (düzenli ifade)"),
                                   QStringLiteral("desen"));
    const QCommandLineOption tema(QStringLiteral("tema"), QStringLiteral("Temalar"),
                                  QStringLiteral("ad,..."));
    const QCommandLineOption olcek(QStringLiteral("olcek"), QStringLiteral("Yazı ölçekleri"),
                                   QStringLiteral("yüzde,..."));
    const QCommandLineOption pencere(QStringLiteral("pencere"), QStringLiteral("Pencereler"),
                                     QStringLiteral("GxY,..."));
    const QCommandLineOption pngYok(QStringLiteral("png-yok"),
                                    QStringLiteral("Görüntü yazma, yalnız denetle"));
    const QCommandLineOption denetimsiz(QStringLiteral("denetimsiz"),
                                        QStringLiteral("Yalnız görüntü yaz"));
    const QCommandLineOption listele(QStringLiteral("liste"), QStringLiteral("Sahneleri listele"));
    const QCommandLineOption oz(QStringLiteral("oz-sinama"),
                                QStringLiteral("Denetimlerin kendisini sına"));
    p.addOptions({cikti, sahne, tema, olcek, pencere, pngYok, denetimsiz, listele, oz});
    // process ends the program by itself for --help and for an unknown option, so the code below
    // sees just valid options. --oz-sinama comes before --liste, and both return before the output
    // folder is created.
    p.process(uygulama);

    if (p.isSet(oz)) return ozSinama();
    if (p.isSet(listele)) {
        for (const auto& [ad, _] : sahneler()) ciktiYaz(ad);
        return 0;
    }

    Sahne::Ortam ortam;
    ortam.cikti = QDir(p.value(cikti)).absolutePath();
    ortam.pngYaz = !p.isSet(pngYok);
    ortam.denetle = !p.isSet(denetimsiz);
    if (ortam.pngYaz && !QDir().mkpath(ortam.cikti)) {
        ciktiYaz(QStringLiteral("Klasör kurulamadı: ") + ortam.cikti);
        return 1;
    }
    // The pattern is not anchored, so "kasa" selects every scene with that text anywhere in its
    // name; ^ and $ are needed for an exact match. An invalid expression matches nothing, which
    // ends in the message that no scene fits and exit code 1.
    const QRegularExpression desen(p.value(sahne));
    const QStringList temaAdlari = virgulluListe(p.value(tema));
    QList<int> olcekListesi;
    // Text that is not a number becomes 0 but stays in the list, so the filter remains in force
    // and does not widen to all scales.
    for (const QString& o : virgulluListe(p.value(olcek))) olcekListesi << o.toInt();
    QList<QSize> pencereListesi;
    for (const QString& s : virgulluListe(p.value(pencere))) {
        const auto parca = s.split(u'x');
        if (parca.size() == 2) pencereListesi << QSize(parca[0].toInt(), parca[1].toInt());
    }

    QElapsedTimer sure;
    sure.start();
    int calisma = 0;
    // The options only narrow the built-in lists: a scale or window size that olcekler() or
    // pencereler() does not contain is not added by naming it. Without filters the count is the
    // product of the four lists; one scene with 4 themes, 3 scales and 2 windows makes 24 runs.
    for (const auto& [ad, is] : sahneler()) {
        if (!desen.pattern().isEmpty() && !desen.match(ad).hasMatch()) continue;
        for (const TemaSecimi& t : temalar()) {
            if (!temaAdlari.isEmpty() && !temaAdlari.contains(t.ad)) continue;
            for (int o : olcekler()) {
                if (!olcekListesi.isEmpty() && !olcekListesi.contains(o)) continue;
                for (const QSize& boyut : pencereler()) {
                    if (!pencereListesi.isEmpty() && !pencereListesi.contains(boyut)) continue;
                    ++calisma;
                    // Drops warnings left from the previous run, so that the ones read after this
                    // run belong to this combination of scene, theme, scale and window.
                    qtUyarilari().clear();
                    {
                        // The braces around this object end its life before the warnings are read,
                        // so that those Qt writes while the scene is being torn down are counted
                        // too. The try stays inside them because the catch branches still call
                        // s.hata. An exception costs just this run; the loop goes on with the
                        // next.
                        Sahne s({ad, t, o, boyut}, ortam);
                        try {
                            is(s);
                        } catch (const std::exception& h) {
                            s.hata(QStringLiteral("sahne hata verdi: ") +
                                   QString::fromUtf8(h.what()));
                        } catch (...) {
                            s.hata(QStringLiteral("sahne bilinmeyen bir hata verdi"));
                        }
                    }
                    // Sahne kurulurken (ve kapanırken) Qt'nin yazdığı her uyarı bir kusurdur.
                    for (const QString& u : std::as_const(qtUyarilari()))
                        ortam.ekle(QStringLiteral("%1-%2-%3-%4x%5")
                                       .arg(ad, t.ad)
                                       .arg(o)
                                       .arg(boyut.width())
                                       .arg(boyut.height()),
                                   {QStringLiteral("Qt uyarısı"), u});
                }
            }
        }
    }
    // Known findings are separated after all scenes have run. They are still printed, with the
    // prefix "bilinen: ", but do not raise `yeni`. With 5 findings of which 2 are known, the
    // summary shows 3 findings (2 known) and the program ends with 1.
    const auto bilinenler = bilinenBulgular();
    qsizetype yeni = 0;
    for (const auto& k : ortam.bulgular) {
        const bool bilinen = bilinenMi(bilinenler, k.yer, k.bulgu);
        if (!bilinen) ++yeni;
        ciktiYaz(QStringLiteral("%1%2: %3: %4")
                     .arg(bilinen ? QStringLiteral("bilinen: ") : QString(), k.yer, k.bulgu.tur,
                          k.bulgu.ayrinti));
    }
    ciktiYaz(
        QStringLiteral("galeri: %1 çalışma, %2 çekim, %3 PNG (%4), %5 bulgu (%6 bilinen), %7 sn")
            .arg(calisma)
            .arg(ortam.cekimSayisi)
            .arg(ortam.pngSayisi)
            .arg(ortam.pngYaz ? ortam.cikti : QStringLiteral("yazılmadı"))
            .arg(yeni)
            .arg(ortam.bulgular.size() - yeni)
            .arg(sure.elapsed() / 1000.0, 0, 'f', 1));
    // With no run there are no findings either, so without this test a mistyped scene or theme
    // name would end with 0 and look like a successful check.
    if (calisma == 0) {
        ciktiYaz(QStringLiteral("Seçime uyan sahne yok."));
        return 1;
    }
    return yeni == 0 ? 0 : 1;
}
