/*
 * Builds the residents' summary tab from one summary of the selected site and keeps it current.
 * The state object asks the session for the summary, stores the result and notifies; a refresher
 * bound to that state then rebuilds the list from scratch, so widgets never hold data that must be
 * patched. What is built depends on two things: the site's own switches and callbacks, and which
 * optional parts the summary carries. Amounts travel as decimal strings and are turned into text
 * only while a widget is being built, once for the eye and separately for the screen reader.
 */
#include "sakin/sakin_ozet_sekmesi.h"

#include <QLabel>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "hatalar.h"
#include "metin/tutar_metni.h"
#include "sakin/sakin_istegi.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_metinleri.h"
#include "sakin/sakin_siki_tablo.h"

namespace lorbek {

namespace {

// Visible form of an amount. Spoken texts do not use it; they go through tutarGoster, tutarSesli
// or bakiyeSesli.
QString ozetTl(const QString& tutar) {
    return tlGoster(Dec(tutar));
}

// Plain text format matters because names and labels come from the service: anything that looks
// like markup is shown as typed. The "ikincil" property is set only for secondary text, so callers
// pass false for a card's main lines.
QLabel* ozetMetni(const QString& m, bool ikincil = true) {
    auto* l = new QLabel(m);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (ikincil) l->setProperty("ikincil", true);
    return l;
}

// Dikey sıralanmış parçalar (boşluksuz kap).
QWidget* sutun(const QList<QWidget*>& parcalar, int ara = 8) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(ara);
    // addWidget makes the column the parent of each part, so parts are handed over without a
    // parent and go away with the column.
    for (QWidget* p : parcalar) l->addWidget(p);
    return w;
}

// İki parça: en az 560 genişlikte yan yana ve eşit genişlikte, daha darda alt alta.
class IkiSutun : public QWidget {
  public:
    static constexpr int kEsik = 560;
    static constexpr int kAra = 16;

    // Takes over both widgets by reparenting them. There is no QLayout here: diz() places them by
    // hand, so the size policy has to announce that height depends on width, and changes inside
    // the children have to be caught through the event filter.
    IkiSutun(QWidget* sol, QWidget* sag) : sol_(sol), sag_(sag) {
        sol_->setParent(this);
        sag_->setParent(this);
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
        p.setHeightForWidth(true);
        setSizePolicy(p);
        sol_->installEventFilter(this);
        sag_->installEventFilter(this);
        temayiIzle(this, [this](const Tema& t) {
            // The scale moves the threshold, so the same width may now call for the other
            // arrangement: the parent is told to ask for the height again and the children are
            // placed at once. At scale 1.5 the threshold is 840, and a 700 wide widget goes from
            // side by side to stacked.
            olcek_ = t.boyutOlcegi();
            updateGeometry();
            diz(width(), true);
        });
    }

    // Yan yana durmanın eşiği yazıyla büyür: büyük yazıda kategori adları kısalıp okunmaz olmasın.
    int esik() const { return int(kEsik * olcek_); }
    bool hasHeightForWidth() const override { return true; }
    // Measures with the same function that places the children, so the height promised to the
    // parent layout matches the arrangement drawn at that width.
    int heightForWidth(int g) const override { return diz(g, false); }
    // With enlarged text 560 is below the threshold, so the hint then gives the stacked height.
    QSize sizeHint() const override { return {kEsik, heightForWidth(kEsik)}; }
    // The wider of the two minimums is enough, since below the threshold the parts are stacked.
    // Height stays 0 here because the real one is known only for a given width.
    QSize minimumSizeHint() const override {
        return {std::max(sol_->minimumSizeHint().width(), sag_->minimumSizeHint().width()), 0};
    }

  protected:
    void resizeEvent(QResizeEvent*) override { diz(width(), true); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // A child's layout posts LayoutRequest to the child when its content changes size. Without
        // a layout on this widget nobody else would react, and the child would keep its old
        // geometry. The event is not swallowed, so the child still handles it.
        if (e->type() == QEvent::LayoutRequest && (o == sol_ || o == sag_)) {
            updateGeometry();
            diz(width(), true);
        }
        return QWidget::eventFilter(o, e);
    }

  private:
    // Height of one part at width g: wrapped text is measured for that width, other widgets give
    // their size hint, and neither goes below its minimum.
    static int yukseklik(const QWidget* w, int g) {
        return std::max(w->hasHeightForWidth() ? w->heightForWidth(g) : w->sizeHint().height(),
                        w->minimumSizeHint().height());
    }
    // Single source of the arrangement: returns the total height for width g and moves the
    // children only when yerlestir is true. Measuring calls must pass false, otherwise asking for
    // a height would move widgets.
    int diz(int g, bool yerlestir) const {
        if (g >= esik()) {
            // The right part gets what is left after the gap, so an odd pixel is not lost: 561
            // gives 272 on the left, 16 between and 273 on the right.
            const int yarim = (g - kAra) / 2;
            const int h = std::max(yukseklik(sol_, yarim), yukseklik(sag_, g - kAra - yarim));
            if (yerlestir) {
                // Each part keeps its own height and starts at the top; the shorter one is not
                // stretched to the height of the taller one.
                sol_->setGeometry(0, 0, yarim, yukseklik(sol_, yarim));
                sag_->setGeometry(yarim + kAra, 0, g - kAra - yarim,
                                  yukseklik(sag_, g - kAra - yarim));
            }
            return h;
        }
        const int h1 = yukseklik(sol_, g), h2 = yukseklik(sag_, g);
        if (yerlestir) {
            sol_->setGeometry(0, 0, g, h1);
            sag_->setGeometry(0, h1 + kAra, g, h2);
        }
        // Stacked height includes the gap: parts of 120 and 90 give 120 + 16 + 90 = 226.
        return h1 + kAra + h2;
    }

    QWidget* sol_;
    QWidget* sag_;
    double olcek_ = 1.0;
};

// One titled category table, or a short sentence in place of the table when the year has no
// categories. The anahtar becomes the object name of the whole block, not of the table.
QWidget* kategoriListesi(const QString& anahtar, const QString& baslik,
                         const QList<SakinKategoriTutari>& liste) {
    auto* b = new QLabel(baslik);
    b->setTextFormat(Qt::PlainText);
    b->setWordWrap(true);
    baslikYap(b, 3);
    QWidget* govde;
    if (liste.isEmpty()) {
        govde = ozetMetni(QStringLiteral("Bu yıl için kayıt yok."));
    } else {
        QList<SakinSikiSatir> satirlar;
        for (const SakinKategoriTutari& k : liste) {
            SakinSikiSatir s;
            s.etiket = k.kategori;
            s.deger = ozetTl(k.tutar);
            // The row is one node for the screen reader, so its text must carry both the category
            // and the amount, with the currency spoken as a word.
            s.sesli = k.kategori + QStringLiteral(", ") + tutarGoster(Dec(k.tutar)) +
                      QStringLiteral(" lira");
            satirlar.append(s);
        }
        govde = new SakinSikiTablo(satirlar);
    }
    QWidget* w = sutun({b, govde});
    w->setObjectName(anahtar);
    return w;
}

}  // namespace

// Also the fallback in kur() when there is neither a summary nor a stored error text.
QString sakinCevrimdisiMetni() {
    return QStringLiteral("Çevrimdışı. Bu bilgiyi görmek için internet gerekli.");
}

// --- SakinOzetSekmesiDurumu ------------------------------------------------------------

SakinOzetSekmesiDurumu::SakinOzetSekmesiDurumu(QWidget* ekran, SakinOturumu* oturum,
                                               SakinFirma firma, Yuklendi yuklendi)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      oturum_(oturum),
      firma_(std::move(firma)),
      yuklendi_(std::move(yuklendi)) {}

// Notifies at least twice: once when loading begins and once when it ends, whichever way it ends.
// The old summary is not cleared at the start, so a refresh leaves the cards on screen while it
// waits.
QCoro::Task<> SakinOzetSekmesiDurumu::yukle(bool duyurulsun) {
    yukleniyor_ = true;
    bildir();
    // The request works on its own copy of firma_, so it does not reach back into this object for
    // it.
    auto yukleme = sakinYukle(
        ekran_, oturum_, [firma = firma_](SakinOturumu& o) { return o.ozet(firma); },
        [this, duyurulsun](std::optional<SakinOzet> cevap) {
            yukleniyor_ = false;
            // An empty answer also replaces the old value: the tab then has no summary and kur()
            // falls back to the offline sentence. This differs from the error path below, which
            // leaves ozet_ untouched.
            ozet_ = std::move(cevap);
            hata_.reset();
            // Fields are complete before notifying, because listeners read all three together. The
            // screen is notified first and the yuklendi_ callback runs after it.
            bildir();
            if (!ozet_) return;
            if (yuklendi_) yuklendi_(*ozet_);
            // The announcement is spoken only while the screen is still attached; the wait may
            // have outlasted it.
            if (duyurulsun && takiliMi(ekran_))
                duyur(ekran_, QStringLiteral("Bilgiler yenilendi."));
        },
        [this](std::exception_ptr) {
            // Önceki özet ekranda kalır.
            yukleniyor_ = false;
            // The kind of error is not distinguished here. The text becomes visible only when no
            // earlier summary exists, since kur() prefers the summary.
            hata_ = sakinCevrimdisiMetni();
            bildir();
        });
    co_await yukleme;
}

// --- SakinOzetSekmesi ------------------------------------------------------------------

SakinOzetSekmesi::SakinOzetSekmesi(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    // Order matters: kur() uses both durum_ and liste_, so both exist before the refresher is
    // attached and before the first build.
    durum_ = new SakinOzetSekmesiDurumu(this, ayar_.oturum, ayar_.firma, ayar_.yuklendi);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The list's own refresh action loads with the announcement, unlike the first load below.
    liste_ = new SakinListe([this] { return durum_->yukle(true); });
    l->addWidget(liste_);
    auto* yenileyici = new Yenileyici(this, [this] { kur(); });
    yenileyici->izle(durum_);
    // The state starts as loading, so this first build shows "Yükleniyor" and not the offline
    // sentence.
    kur();
    korumaliBaslat("sakin özeti yüklemesi", durum_->yukle(false));
}

// Chooses one of three contents, in this order: summary, loading line, error line. Because the
// summary comes first, neither a running refresh nor a failed one hides figures already loaded.
void SakinOzetSekmesi::kur() {
    if (durum_->ozet()) {
        liste_->setCocuklar(ozetParcalari(*durum_->ozet()));
    } else if (durum_->yukleniyor()) {
        liste_->setCocuklar({new SakinDurumSatiri(QStringLiteral("Yükleniyor"), true)});
    } else {
        liste_->setCocuklar(
            {new SakinDurumSatiri(durum_->hata().value_or(sakinCevrimdisiMetni()), false)});
    }
}

// Builds every part anew on each call, in the order the resident sees them. When the site does not
// show transactions, the overdue, paid and last payment cards, the recent transactions and the
// upcoming dues are all left out, and the balance card stays without a tap action.
QList<QWidget*> SakinOzetSekmesi::ozetParcalari(const SakinOzet& ozet) {
    const bool hareketli = ayar_.firma.hareketler;
    // Makes a tap action for one filter. The callback is looked up at tap time, so a tab set up
    // without it simply does nothing.
    auto goster = [this](SakinHareketSuzgeci s) {
        return [this, s] {
            // Kartlar da düğme de aynı işi kullanır; ikisi de korumalı çağırır.
            if (ayar_.hareketleriGoster) ayar_.hareketleriGoster(s);
        };
    };
    QList<QWidget*> parcalar;

    // 1. Kartlar.
    QList<QWidget*> kartlar;
    {
        SakinKart::Ayar k;
        k.anahtar = QStringLiteral("sakin-bakiye");
        k.baslik = QStringLiteral("Toplam bakiye");
        // A negative balance means the resident has paid too much. The sign is dropped and said in
        // words instead: "-125.50" is formatted as 125.50 followed by "fazla ödeme". Zero matches
        // neither branch and reads "Borç yok".
        if (tutarNegatif(ozet.bakiye)) {
            QString b = ozet.bakiye;
            b.remove(b.indexOf(u'-'), 1);
            k.deger = ozetTl(b) + QStringLiteral(" fazla ödeme");
        } else if (tutarPozitif(ozet.bakiye)) {
            k.deger = ozetTl(ozet.bakiye);
        } else {
            k.deger = QStringLiteral("Borç yok");
        }
        // The spoken text starts from the original balance, sign included, not from the shortened
        // copy above.
        k.sesli = QStringLiteral("Toplam bakiye: ") + bakiyeSesli(ozet.bakiye);
        if (hareketli) {
            k.altBaslik = QStringLiteral("Bugün itibarıyla");
            k.siki = true;
            k.sesli += QStringLiteral(", hareketleri göster");
            k.dokununca = goster(SakinHareketSuzgeci::tumu);
        }
        kartlar.append(new SakinKart(k));
    }
    if (hareketli) {
        SakinKart::Ayar k;
        k.anahtar = QStringLiteral("sakin-gecikmis");
        k.baslik = QStringLiteral("Vadesi geçen");
        k.deger = ozetTl(ozet.gecikmis);
        // The card stays even with nothing overdue; only its subtitle and warning look depend on
        // the amount being positive.
        const bool gecikme = tutarPozitif(ozet.gecikmis);
        k.altBaslik = gecikme ? QStringLiteral("Ödenmemiş") : QStringLiteral("Gecikme yok");
        k.uyari = gecikme;
        k.siki = true;
        k.sesli = QStringLiteral("Vadesi geçen: ") + tutarSesli(ozet.gecikmis) +
                  QStringLiteral(", hareketleri göster");
        k.dokununca = goster(SakinHareketSuzgeci::vadesiGecenler);
        kartlar.append(new SakinKart(k));
    }
    // The total is optional in the summary; when it is absent the card is skipped rather than
    // shown as zero.
    if (hareketli && ozet.toplamOdenen) {
        SakinKart::Ayar k;
        k.anahtar = QStringLiteral("sakin-toplam-odenen");
        k.baslik = QStringLiteral("Toplam ödenen");
        k.deger = ozetTl(*ozet.toplamOdenen);
        k.altBaslik = QStringLiteral("Tüm zamanlar");
        k.siki = true;
        k.sesli = QStringLiteral("Toplam ödenen: ") + tutarSesli(*ozet.toplamOdenen) +
                  QStringLiteral(", ödemeleri göster");
        k.dokununca = goster(SakinHareketSuzgeci::odemeler);
        kartlar.append(new SakinKart(k));
    }
    if (hareketli) {
        SakinKart::Ayar k;
        k.anahtar = QStringLiteral("sakin-son-odeme");
        k.baslik = QStringLiteral("Son ödeme");
        k.siki = true;
        if (ozet.sonOdemeler.isEmpty()) {
            k.deger = QStringLiteral("—");
            k.altBaslik = QStringLiteral("Henüz ödeme yok");
            k.sesli = QStringLiteral("Son ödeme: henüz ödeme yok");
        } else {
            // The first entry is shown as the last payment, so the list has to arrive newest
            // first.
            const SakinOdeme& o = ozet.sonOdemeler.first();
            k.deger = ozetTl(o.tutar);
            k.altBaslik = tarihEkran(o.tarih);
            k.sesli = QStringLiteral("Son ödeme: ") + tutarSesli(o.tutar) + QStringLiteral(", ") +
                      tarihEkran(o.tarih);
        }
        k.sesli += QStringLiteral(", ödemeleri göster");
        k.dokununca = goster(SakinHareketSuzgeci::odemeler);
        kartlar.append(new SakinKart(k));
    }
    parcalar.append(new KartIzgarasi(kartlar));

    // 2. Ödeme.
    if (ayar_.odemeYap && tutarPozitif(ozet.bakiye)) {
        // The button keeps its own copy of the action, so the click does not depend on this tab's
        // settings.
        auto is = ayar_.odemeYap;
        auto* d = new EtiketliDugme(QStringLiteral("Ödeme yap"),
                                    [is] { korumaliBaslat("ödeme sayfası", is()); });
        d->setObjectName(QStringLiteral("sakin-odeme-yap"));
        d->setAccessibleName(QStringLiteral("Ödeme yap. Web sakin panelinde açılır"));
        parcalar.append(d);
    }

    // 3. Son hareketler.
    if (hareketli && ozet.sonHareketler) {
        parcalar.append(new Baslik(QStringLiteral("Son hareketler")));
        if (ozet.sonHareketler->isEmpty()) {
            parcalar.append(ozetMetni(QStringLiteral("Hareket yok.")));
        } else {
            QList<SakinSikiSatir> satirlar;
            for (const SakinHareket& h : *ozet.sonHareketler) {
                SakinSikiSatir s;
                s.anahtar = QStringLiteral("sakin-son-") + h.uuid;
                // A debt shows its own title, a payment only the word "Ödeme"; payments are also
                // the rows whose amount is coloured as credit.
                s.etiket = h.borc ? h.baslik : QStringLiteral("Ödeme");
                s.ikinciSatir = tarihEkran(h.tarih);
                s.deger = ozetTl(h.tutar);
                s.sesli = h.okunus();
                s.alacak = !h.borc;
                satirlar.append(s);
            }
            parcalar.append(new SakinSikiTablo(satirlar));
        }
        auto* d = new EtiketliDugme(QStringLiteral("Tüm hareketler"),
                                    goster(SakinHareketSuzgeci::tumu), false);
        d->setObjectName(QStringLiteral("sakin-tum-hareketler"));
        parcalar.append(d);
    }

    // 4. Vadesi yaklaşanlar.
    if (hareketli) {
        parcalar.append(new Baslik(QStringLiteral("Vadesi yaklaşan")));
        if (ozet.yaklasanlar.isEmpty()) {
            parcalar.append(
                ozetMetni(QStringLiteral("Önümüzdeki 30 gün içinde vadesi gelen borcunuz yok.")));
        } else {
            QList<QWidget*> satirlar;
            for (const SakinYaklasan& y : ozet.yaklasanlar) {
                QStringList alt;
                // The unit label is optional: with it the line reads "label · Vade: date", without
                // it the separator disappears too.
                if (y.bolumEtiketi) alt << *y.bolumEtiketi;
                alt << QStringLiteral("Vade: ") + tarihEkran(y.vade);
                SakinListeSatiri::Ayar a;
                a.anahtar = QStringLiteral("sakin-yaklasan-") + y.uuid;
                a.baslik = y.baslik;
                a.altBaslik = alt.join(QStringLiteral(" · "));
                a.sonMetin = ozetTl(y.acik);
                a.sesli = y.okunus();
                satirlar.append(new SakinListeSatiri(a));
            }
            parcalar.append(sutun(satirlar, 0));
        }
    }

    // 5. Sitenin gelir-gideri.
    if (ozet.siteGelirGider) parcalar.append(siteBolumu(*ozet.siteGelirGider));

    // 6. Okunmamış duyurular.
    if (ozet.okunmamisDuyuru > 0) {
        SakinKart::Ayar k;
        k.baslik = QStringLiteral("Okunmamış duyuru");
        k.deger = QString::number(ozet.okunmamisDuyuru);
        k.sesli = QStringLiteral("Okunmamış duyuru: ") + k.deger;
        parcalar.append(new SakinKart(k));
    }

    // 7. Bölümler.
    parcalar.append(new Baslik(QStringLiteral("Bölümler")));
    for (const SakinBolum& b : ozet.bolumler) parcalar.append(new BolumKarti(b));
    return parcalar;
}

// Site-wide figures for one year: a totals table, the two category lists side by side or stacked,
// and a details button when an action was given.
QWidget* SakinOzetSekmesi::siteBolumu(const SakinSiteGelirGider& site) {
    QList<QWidget*> p;
    p.append(new Baslik(SakinMetinleri::siteGelirGiderBaslik(site.yil)));
    p.append(
        ozetMetni(QStringLiteral("Sitenin bu yılki gelir ve giderleri, kategori toplamı olarak.")));
    auto satir = [](const QString& etiket, const QString& tutar, bool kalin) {
        SakinSikiSatir s;
        s.etiket = etiket;
        s.deger = ozetTl(tutar);
        s.sesli = etiket + QStringLiteral(": ") + tutarSesli(tutar);
        s.kalin = kalin;
        return s;
    };
    auto* toplam =
        new SakinSikiTablo({satir(QStringLiteral("Gelir"), site.gelir, false),
                            satir(QStringLiteral("Gider"), site.gider, false),
                            satir(QStringLiteral("Fark (gelir − gider)"), site.fark, true)});
    toplam->setObjectName(QStringLiteral("sakin-site-toplam"));
    p.append(toplam);
    p.append(new IkiSutun(
        kategoriListesi(QStringLiteral("sakin-site-gelir"), QStringLiteral("Gelir kategorileri"),
                        site.gelirKategorileri),
        kategoriListesi(QStringLiteral("sakin-site-gider"), QStringLiteral("Gider kategorileri"),
                        site.giderKategorileri)));
    if (ayar_.siteAyrintisi) {
        auto is = ayar_.siteAyrintisi;
        auto* d = new EtiketliDugme(
            QStringLiteral("Ayrıntı"), [is] { korumaliBaslat("site ayrıntısı", is()); }, false);
        d->setObjectName(QStringLiteral("sakin-site-ayrinti"));
        d->setAccessibleName(
            QStringLiteral("Site gelir-gider ayrıntısı. Web sakin panelinde açılır"));
        p.append(d);
    }
    return sutun(p, 12);
}

// --- BolumKarti ------------------------------------------------------------------------

BolumKarti::BolumKarti(const SakinBolum& b, QWidget* ust) : DokunulanKutu(true, ust) {
    setObjectName(QStringLiteral("sakin-bolum-") + QString::number(b.id));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(4);
    l->addWidget(
        ozetMetni(b.etiket + (b.eski ? QStringLiteral(" (eski bölüm)") : QString()), false));
    auto* acik =
        ozetMetni(tutarPozitif(b.acik) ? ozetTl(b.acik) : QStringLiteral("Borç yok"), false);
    acik->setProperty("baslik", 1);
    l->addWidget(acik);
    if (tutarPozitif(b.gecikmis)) {
        auto* g = ozetMetni(QStringLiteral("Vadesi geçen: ") + ozetTl(b.gecikmis), false);
        g->setProperty("hata", true);
        l->addWidget(g);
    }
    // The date and its amount are shown together or not at all.
    if (b.sonrakiVade && b.sonrakiVadeTutari) {
        l->addWidget(ozetMetni(QStringLiteral("Sonraki vade: ") + tarihEkran(b.sonrakiVade) +
                               QStringLiteral(" · ") + ozetTl(*b.sonrakiVadeTutari)));
    }
    if (b.sonOdeme) {
        l->addWidget(ozetMetni(QStringLiteral("Son ödeme: ") + tarihEkran(b.sonOdeme->tarih) +
                               QStringLiteral(" · ") + ozetTl(b.sonOdeme->tutar)));
    }
    setSesli(b.okunus());
}

}  // namespace lorbek
