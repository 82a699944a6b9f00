/*
 * Builds the resident shell from one state object and one widget that redraws from it. User
 * actions and tab callbacks change the state, bildir() announces it, and guncelle() then either
 * swaps the whole view (loading, closed, no site, main) or only patches the bars and the open tab.
 * Tab content hangs on a key made of site, tab and refresh count, so a new key means a new tab
 * widget and a fresh load. Layout feeds back as well: the navigation bar measures how many tabs
 * fit and tells the state, which lists the remaining ones under "Daha çok". Work that waits holds
 * guarded pointers and copies, because shell, state and session can go away meanwhile.
 */
#include "sakin/sakin_kabugu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "altyapi/koruma.h"
#include "arayuz/alcak_pencere.h"
#include "arayuz/anahtarli_kutu.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/dis_kabuk_yuvasi.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/gezinme_sekmesi.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "sakin/sakin_belgeler_sayfasi.h"
#include "sakin/sakin_bildirim_ayarlari.h"
#include "sakin/sakin_duyurular_sekmesi.h"
#include "sakin/sakin_hareketler_sekmesi.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_liste_satiri.h"
#include "sakin/sakin_ozet_sekmesi.h"
#include "sakin/sakin_ust_cubugu.h"

namespace lorbek {

namespace {

const QString kWebAltBaslik = QStringLiteral("Web sakin panelinde açılır");

// The label is a pointer to a static UTF-16 literal, so nothing owns or frees it; users turn it
// into a QString with fromUtf16.
struct SakinSekmeTanimi {
    Simge simge;
    const char16_t* etiket;
};
// The position in this table is the tab number: buttons, "Daha çok" rows and sekmeSec() all use
// the same index. The order must therefore match kOzet, kHareketler, kDuyurular and kDahaCok, with
// "Daha çok" last, because the tabs before it are the ones that can leave the bar.
const SakinSekmeTanimi kSakinSekmeleri[] = {{Simge::ev, u"Özet"},
                                            {Simge::liste, u"Hareketler"},
                                            {Simge::megafon, u"Duyurular"},
                                            {Simge::dahaCok, u"Daha çok"}};

// A task that is complete as soon as it is called. Callbacks that must return a task use it when
// the state behind them is already gone.
QCoro::Task<> bosGorev() {
    co_return;
}

// The failure text stands after the switch, so a value that matches no case also reads as "could
// not be opened". With no default label, a compiler can still warn about a new enumerator.
QString webSonucMetni(WebAcmaSonucu s) {
    switch (s) {
        case WebAcmaSonucu::girisli:
            return QStringLiteral("Web sakin paneli açıldı.");
        case WebAcmaSonucu::girisGerekebilir:
            return QStringLiteral("Web sakin paneli açıldı; giriş istenebilir.");
        case WebAcmaSonucu::acilamadi:
            break;
    }
    return QStringLiteral("Web sakin paneli açılamadı.");
}

// Ortalanmış, en çok `enGenis` genişliğinde sütunu olan kaydırılabilir kutu.
QScrollArea* ortaSutun(QWidget* icerik, int enGenis, bool dikeyOrtala) {
    auto* alan = kaydirmaAlani();
    auto* kap = new QWidget;
    kap->setProperty("sayfa", true);
    auto* dikey = new QVBoxLayout(kap);
    dikey->setContentsMargins(0, 0, 0, 0);
    // The stretch at the bottom is added in both modes; only this one decides between centred and
    // top-aligned content.
    if (dikeyOrtala) dikey->addStretch(1);
    auto* yatay = new QHBoxLayout;
    icerik->setMaximumWidth(enGenis);
    icerik->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    yatay->addStretch(1);
    // With 1000 against 1 and 1, the column takes nearly the whole width until it hits its
    // maximum, and the side stretches share what is left. For enGenis 480 in a 1000 wide area, the
    // column gets 480 and each side 260; in a 400 wide area it gets about 399.
    yatay->addWidget(icerik, 1000);
    yatay->addStretch(1);
    dikey->addLayout(yatay);
    dikey->addStretch(1);
    alan->setWidget(kap);
    return alan;
}

// Tam genişlikte çevrimdışı bandı: bir uyarı olduğu için uyarı kabı renginde (seçili sekmeden
// ve bilgi bantlarından ayrı).
class CevrimdisiBandi : public QFrame {
  public:
    using QFrame::QFrame;

  protected:
    void paintEvent(QPaintEvent*) override {
        // The theme is read at paint time and not stored, so a repaint is enough to pick up new
        // colours.
        const RenkSemasi s = Tema::of(this).sema;
        QPainter p(this);
        p.fillRect(rect(), s.uyariKap);
    }
};

// Alt gezinme çubuğunun zemini; boyu ya da yazısı değişince sekmeleri yeniden yerleştirtir.
class GezinmeCubugu : public QWidget {
  public:
    // The callback runs from resize and font events, which can arrive before the bar is completely
    // filled, so it has to cope with a partly built bar.
    explicit GezinmeCubugu(std::function<void()> yerlestir) : yerlestir_(std::move(yerlestir)) {}

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        yerlestir_();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        // A new font changes the label widths, and with them the number of tabs that fit, although
        // the bar's own size may stay the same.
        if (e->type() == QEvent::FontChange) yerlestir_();
    }
    void paintEvent(QPaintEvent*) override {
        const Tema t = Tema::of(this);
        QPainter p(this);
        p.fillRect(rect(), t.sema.yuzeyKap);
        p.setPen(t.yuksekKontrast ? t.sema.cizgi : t.sema.cizgiVaryant);
        // Alçak pencerede sekmeler solda alt alta: çizgi sağda.
        auto* l = qobject_cast<QBoxLayout*>(layout());
        // The layout direction alone tells which edge gets the line. Code that changes the
        // direction must also ask for a repaint, as cubuklariYerlestir() does.
        if (l && l->direction() == QBoxLayout::TopToBottom)
            p.drawLine(rect().topRight(), rect().bottomRight());
        else
            p.drawLine(rect().topLeft(), rect().topRight());
    }

  private:
    std::function<void()> yerlestir_;
};

// İnce yatay çizgi.
class Ayirici : public QWidget {
  public:
    Ayirici() { setFixedHeight(1); }

  protected:
    void paintEvent(QPaintEvent*) override {
        const Tema t = Tema::of(this);
        QPainter p(this);
        p.fillRect(rect(), t.yuksekKontrast ? t.sema.cizgi : t.sema.cizgiVaryant);
    }
};

}  // namespace

// Shared by the band and by the announcement after a refresh, so that both say the same thing
// while offline.
QString sakinCevrimdisiBandi() {
    return QStringLiteral(
        "Çevrimdışı: son okunan bilgiler gösteriliyor. İnternet gelince yenilenir.");
}

// --- SakinKabuguDurumu -----------------------------------------------------------------

SakinKabuguDurumu::SakinKabuguDurumu(QWidget* ekran, SakinOturumu* oturum, UrlAcici acici,
                                     std::shared_ptr<SakinKokBaglantisi> kok, int ilkSekme)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      oturum_(oturum),
      acici_(std::move(acici)),
      kok_(std::move(kok)),
      sekme_(std::clamp(ilkSekme, kOzet, kDahaCok)) {}

// The order of the checks matters. A closed session wins over a site that is still selected, and a
// missing site means "no site" only once baslat() has finished; before that it is still loading.
SakinKabuguDurumu::Gorunum SakinKabuguDurumu::gorunum() const {
    if (!oturum_) return Gorunum::yukleniyor;
    if (oturum_->kapali()) return Gorunum::kapali;
    if (!oturum_->seciliFirma()) return yuklendi_ ? Gorunum::siteYok : Gorunum::yukleniyor;
    return Gorunum::ana;
}

// Equal keys keep the tab widget, different keys replace it. Site 7, tab 1 and a refresh count of
// 2 give "sakin-7-1-2"; one more refresh gives "sakin-7-1-3" and so a reload. Filter, sections and
// unread count are left out on purpose of the key: changing them must not cost the user the loaded
// rows.
QString SakinKabuguDurumu::icerikAnahtari(const SakinFirma& firma) const {
    return QStringLiteral("sakin-%1-%2-%3").arg(firma.id).arg(sekme_).arg(yenilemeSayisi_);
}

// Opens the session and then marks the state as loaded. A failed opening is reported but still
// sets yuklendi_, since otherwise the shell would stay on "Yükleniyor" with no way on.
QCoro::Task<> SakinKabuguDurumu::baslat() {
    EkranBekcisi bekci(ekran_);
    if (QPointer<SakinOturumu> o = oturum_) {
        try {
            auto acilis = o->ac();
            co_await acilis;
        } catch (...) {
            korumaRaporu("sakin oturumu açılışı", std::current_exception());
        }
    }
    // The shell may have been closed during the wait, and the state with it, so no member may be
    // touched before this check.
    if (bekci.gitti()) co_return;
    yuklendi_ = true;
    bildir();
}

// Choosing a tab also drops the movement filter, even when the same tab is chosen again. A filter
// set by hareketleriGoster() thus lasts only until the next tab choice.
void SakinKabuguDurumu::sekmeSec(int sekme) {
    sekme_ = std::clamp(sekme, kOzet, kDahaCok);
    suzgec_ = SakinHareketSuzgeci::tumu;
    bildir();
}

// Takes the number of leading tabs shown in the bar, not counting "Daha çok", and keeps it between
// 1 and kDahaCok. Layout passes report here repeatedly, so an unchanged number must return without
// notifying; otherwise layout and redraw could keep triggering one another.
void SakinKabuguDurumu::setCubuktakiSekme(int sayi) {
    sayi = std::clamp(sayi, 1, int(kDahaCok));
    if (sayi == cubuktaki_) return;
    cubuktaki_ = sayi;
    bildir();
}

// Sets the tab directly instead of through sekmeSec(), which would reset the filter just given.
void SakinKabuguDurumu::hareketleriGoster(SakinHareketSuzgeci suzgec) {
    suzgec_ = suzgec;
    sekme_ = kHareketler;
    bildir();
}

// The content key stays the same, so the open movements tab is kept and gets the new filter
// through setSuzgec() in anayiGuncelle().
void SakinKabuguDurumu::suzgeciKaldir() {
    suzgec_ = SakinHareketSuzgeci::tumu;
    bildir();
}

// Takes over only the section list and the unread count. The values are copied into the callback
// because the summary reference need not live until the timer fires, and the timer has this object
// as context, so it does not fire after the state is destroyed.
void SakinKabuguDurumu::ozetYuklendi(const SakinOzet& ozet) {
    // Kabuk bu karenin ardından alır (sekme kurulurken durumunu değiştirmemek için).
    QTimer::singleShot(
        0, this,
        korumali("sakin özeti", [this, bolumler = ozet.bolumler, sayi = ozet.okunmamisDuyuru] {
            if (!takiliMi(ekran_)) return;
            bolumler_ = bolumler;
            okunmamis_ = sayi;
            bildir();
        }));
}

// Clears the unread badge locally, without asking the service; the next loaded summary sets the
// number again.
void SakinKabuguDurumu::duyuruKapandi() {
    okunmamis_ = 0;
    bildir();
}

// The sections belong to the previous site, so they are emptied until a summary of the new one
// arrives. Tab and filter stay as they are. The name announced is read back from the session, so
// it is the site really selected and not merely the one asked for.
void SakinKabuguDurumu::firmaSec(qint64 firmaId) {
    if (!oturum_) return;
    oturum_->firmaSec(firmaId);
    bolumler_.clear();
    bildir();
    const auto secili = oturum_->seciliFirma();
    duyur(ekran_, secili ? secili->ad : QString());
}

// Refreshes the session and then raises the counter, which changes the content key and makes the
// open tab load anew. If the refresh throws, the counter stays and the tab keeps its widget and
// rows.
QCoro::Task<> SakinKabuguDurumu::yenile() {
    EkranBekcisi bekci(ekran_);
    QPointer<SakinOturumu> o = oturum_;
    if (!o) co_return;
    try {
        auto tazeleme = o->tazele();
        co_await tazeleme;
    } catch (...) {
        // Başka bir hizmet hatası: duyurusuz biter, sayı artmaz; hata raporlanır.
        korumaRaporu("sakin tazeleme", std::current_exception());
        co_return;
    }
    // Both the screen and the session may have disappeared during the wait; the session is still
    // needed below for its offline flag.
    if (bekci.gitti() || !o) co_return;
    // A refresh that returns normally while offline counts too: the tab is rebuilt and only the
    // announcement differs.
    ++yenilemeSayisi_;
    bildir();
    duyur(bekci.ekran(),
          o->cevrimdisi() ? sakinCevrimdisiBandi() : QStringLiteral("Bilgiler yenilendi."));
}

// The parameters are taken by value because the coroutine outlives the call: the row or tab whose
// handler started it can be deleted while the web panel is being opened.
QCoro::Task<> SakinKabuguDurumu::web(SakinFirma firma, QString sayfa) {
    EkranBekcisi bekci(ekran_);
    QPointer<SakinOturumu> o = oturum_;
    if (!o) co_return;
    // Starting from the failure value means that an exception ends in the same announcement as a
    // panel that could not be opened.
    WebAcmaSonucu sonuc = WebAcmaSonucu::acilamadi;
    try {
        auto acma = o->webAc(std::move(firma), std::move(sayfa), acici_);
        sonuc = co_await acma;
    } catch (...) {
        korumaRaporu("sakin web paneli", std::current_exception());
    }
    // From here on only locals are used, so the state object itself need not have survived the
    // wait.
    if (bekci.gitti()) co_return;
    duyur(bekci.ekran(), webSonucMetni(sonuc));
}

QCoro::Task<> SakinKabuguDurumu::belgeler(SakinFirma firma) {
    Gezgin* gezgin = Gezgin::of(ekran_);
    if (!gezgin) co_return;
    QPointer<SakinKabuguDurumu> self(this);
    // A plain lambda that returns a task, not a coroutine itself. The coroutine it starts has its
    // own copy of the site, so the captures need to live only for the call. The guarded pointer
    // covers a documents page that is still open after the state has gone.
    auto webIsi = [self, firma]() -> QCoro::Task<> {
        if (!self) return bosGorev();
        return self->web(firma, QStringLiteral("belgeler"));
    };
    auto kapanis =
        gezgin->it(new SakinBelgelerSayfasi(oturum_, firma, webIsi), QStringLiteral("belgeler"));
    co_await kapanis;
}

QCoro::Task<> SakinKabuguDurumu::bildirimAyarlari() {
    Gezgin* gezgin = Gezgin::of(ekran_);
    if (!gezgin) co_return;
    auto kapanis =
        gezgin->it(new SakinBildirimAyarlari(oturum_), QStringLiteral("bildirim-ayarlari"));
    co_await kapanis;
}

// Asks for confirmation, ends the session, announces it and last tells the root that the account
// is gone. Everything after the first wait works on locals.
QCoro::Task<> SakinKabuguDurumu::cikis() {
    Gezgin* gezgin = Gezgin::of(ekran_);
    if (!gezgin) co_return;
    // Bu iş kabuk gittikten sonra da sürer: gereken her şey yerelde.
    EkranBekcisi bekci(ekran_);
    QPointer<SakinOturumu> o = oturum_;
    // A copy of the shared pointer keeps the root connection alive through the dialog and the
    // sign-out, even if the state and its own copy are destroyed.
    const auto kok = kok_;

    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    auto* soru = new QLabel(
        QStringLiteral("Bu cihazda sakin oturumu kapatılsın mı? Yeniden girmek için e-postanıza "
                       "kod gelir."));
    soru->setTextFormat(Qt::PlainText);
    soru->setWordWrap(true);
    l->addWidget(soru);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    auto* vazgec = metinDugmesi(QStringLiteral("Vazgeç"), {}, QStringLiteral("sakin-cikis-vazgec"));
    QObject::connect(vazgec, &QPushButton::clicked, vazgec,
                     korumali("çıkış vazgeç düğmesi", [vazgec] { Gezgin::kapat(vazgec, false); }));
    // The button was created with an empty action and its click is connected by hand, so it is
    // enabled explicitly here.
    vazgec->setEnabled(true);
    dugmeler->addWidget(vazgec);
    auto* onay = new EtiketliDugme(QStringLiteral("Çıkış"), {});
    onay->setObjectName(QStringLiteral("sakin-cikis-onay"));
    // The action is set after construction because it needs the pointer to the button itself in
    // order to find the dialog to close.
    onay->setBasinca([onay] { Gezgin::kapat(onay, true); });
    dugmeler->addWidget(onay);
    l->addLayout(dugmeler);
    KatmanAyari ayar;
    ayar.ad = QStringLiteral("sakin-cikis");
    ayar.etiket = QStringLiteral("Çıkış");
    auto diyalog = gezgin->diyalog(icerik, ayar);
    const QVariant cevap = co_await diyalog;
    // An invalid QVariant converts to false, so an empty answer counts the same as "Vazgeç". The
    // session is tested as well, because it may have gone while the dialog was open.
    if (!cevap.toBool() || !o) co_return;

    try {
        auto cikis = o->cikis();
        co_await cikis;
    } catch (...) {
        // Anahtar deposu hatası: çıkış burada biter; hata raporlanır.
        korumaRaporu("sakin çıkışı", std::current_exception());
        // Leaving here keeps the root from being told about a sign-out that did not complete.
        co_return;
    }
    // The announcement needs a live screen, but the call to the root below does not depend on it:
    // the account must be removed there even if the shell has already closed.
    if (!bekci.gitti()) duyur(bekci.ekran(), QStringLiteral("Sakin oturumu kapatıldı."));
    if (kok) koru("sakin hesabı çıkarma", [&] { kok->hesapCikarildi(); });
}

// Shows the sites as a menu anchored at the given button. Each entry carries the site id as its
// value, and that id comes back as the answer and goes to firmaSec().
QCoro::Task<> SakinKabuguDurumu::siteSeciciAc(QWidget* capa) {
    Gezgin* gezgin = Gezgin::of(ekran_);
    if (!gezgin || !oturum_) co_return;
    QPointer<SakinKabuguDurumu> self(this);
    const auto secili = oturum_->seciliFirma();
    // Seçili site işaretli (simge ve ekran okuyucu için işaretli durum); öbürleri aynı hizada.
    QList<MenuOgesi> ogeler;
    for (const SakinFirma& f : oturum_->firmalar())
        ogeler.append({f.ad, f.id, true, QStringLiteral("sakin-site-") + QString::number(f.id),
                       secili && secili->id == f.id});
    KatmanAyari ayar;
    ayar.ad = QStringLiteral("sakin-site-menusu");
    ayar.etiket = QStringLiteral("Site");
    auto secim = gezgin->menu(ogeler, capa, ayar);
    const QVariant cevap = co_await secim;
    // An invalid answer means that nothing was chosen, so the current site stays selected.
    if (!self || !cevap.isValid()) co_return;
    self->firmaSec(cevap.toLongLong());
}

// Makes the list for a newly built tab. While the tab stays open, anayiGuncelle() replaces only
// the rows with a new dahaCokParcalari() result.
SakinListe* SakinKabuguDurumu::dahaCok(const SakinFirma& firma) {
    auto* liste = new SakinListe([this] { return yenile(); }, dahaCokParcalari(firma));
    liste->setObjectName(QStringLiteral("sakin-daha-cok"));
    return liste;
}

// Builds all rows anew from the current state: tabs missing from the bar, user, web pages the site
// offers, documents, notifications, accounts and sign-out. The widgets come back without a parent,
// so the caller has to hand them to a list.
QList<QWidget*> SakinKabuguDurumu::dahaCokParcalari(const SakinFirma& firma) {
    QList<QWidget*> p;
    // Çubuğa sığmayan sekmeler listenin başında, çubuktaki sıralarıyla.
    for (int i = cubuktaki_; i < kDahaCok; ++i) {
        // With two tabs in the bar the loop visits only index 2, "Duyurular"; with three it adds
        // no row at all.
        const SakinSekmeTanimi& t = kSakinSekmeleri[i];
        SakinListeSatiri::Ayar a;
        a.anahtar = QStringLiteral("sakin-sekme-satiri-%1").arg(i);
        a.simge = t.simge;
        a.baslik = QString::fromUtf16(t.etiket);
        a.sonSimge = Simge::sagaOk;
        a.sesli = a.baslik;
        // Only the announcements row shows a count. With 4 unread, the subtitle is "4 okunmadı"
        // and the spoken text "Duyurular, 4 okunmadı".
        if (i == kDuyurular && okunmamis_ > 0) {
            a.altBaslik = QStringLiteral("%1 okunmadı").arg(okunmamis_);
            a.sesli += QStringLiteral(", ") + *a.altBaslik;
        }
        a.dokununca = [this, i] { sekmeSec(i); };
        p.append(new SakinListeSatiri(a));
    }
    if (oturum_ && oturum_->kullanici()) {
        auto* k = new QLabel(oturum_->kullanici()->ad + QStringLiteral(" · ") +
                             oturum_->kullanici()->eposta);
        k->setObjectName(QStringLiteral("sakin-kullanici"));
        // Name and address come from the account, so they are shown as plain text; otherwise
        // QLabel could interpret markup in them.
        k->setTextFormat(Qt::PlainText);
        k->setWordWrap(true);
        k->setProperty("baslik", 3);
        p.append(k);
    }
    // Captures the site by reference, which holds only because the helper is used inside this
    // method and not stored.
    auto webSatiri = [this, &firma](Simge simge, const QString& baslik, const QString& anahtar,
                                    const QString& sayfa) {
        SakinListeSatiri::Ayar a;
        a.anahtar = anahtar;
        a.simge = simge;
        a.baslik = baslik;
        a.altBaslik = kWebAltBaslik;
        a.sonSimge = Simge::yeniPencere;
        a.sesli = baslik + QStringLiteral(". ") + kWebAltBaslik;
        // The row outlives this method, so its action copies the site and the page name instead of
        // using the references.
        a.dokununca = [this, firma, sayfa] {
            korumaliBaslat("sakin web sayfası", web(firma, sayfa));
        };
        return new SakinListeSatiri(a);
    };
    if (firma.odeme)
        p.append(webSatiri(Simge::odemeKarti, QStringLiteral("Ödeme yap"),
                           QStringLiteral("sakin-web-odeme"), QStringLiteral("odeme")));
    {
        SakinListeSatiri::Ayar a;
        a.anahtar = QStringLiteral("sakin-belgeler");
        a.simge = Simge::klasor;
        a.baslik = QStringLiteral("Belgeler");
        a.sonSimge = Simge::sagaOk;
        a.sesli = QStringLiteral("Belgeler");
        a.dokununca = [this, firma] { korumaliBaslat("sakin belgeleri", belgeler(firma)); };
        p.append(new SakinListeSatiri(a));
    }
    if (firma.butce)
        p.append(webSatiri(Simge::banka, QStringLiteral("İşletme projesi"),
                           QStringLiteral("sakin-web-isletme"), QStringLiteral("isletme-projesi")));
    if (firma.gelirGider)
        p.append(webSatiri(Simge::grafik, QStringLiteral("Site gelir-gider"),
                           QStringLiteral("sakin-web-gelir-gider"),
                           QStringLiteral("site-gelir-gider")));
    p.append(webSatiri(Simge::kisi, QStringLiteral("Profil"), QStringLiteral("sakin-web-profil"),
                       QStringLiteral("profil")));
    {
        // Without a session, the row reads "Kapalı", just as it does when the preference is off.
        const QString durum = oturum_ && oturum_->bildirimTercihi() ? QStringLiteral("Açık")
                                                                    : QStringLiteral("Kapalı");
        SakinListeSatiri::Ayar a;
        a.anahtar = QStringLiteral("sakin-bildirimler");
        a.simge = Simge::zil;
        a.baslik = QStringLiteral("Bildirimler");
        a.altBaslik = durum;
        a.sonSimge = Simge::sagaOk;
        a.sesli = QStringLiteral("Bildirimler. ") + durum;
        a.dokununca = [this] { korumaliBaslat("bildirim ayarları", bildirimAyarlari()); };
        p.append(new SakinListeSatiri(a));
    }
    p.append(new Ayirici);
    p.append(hesapBolumu());
    auto* cikisDugmesi = new EtiketliDugme(
        QStringLiteral("Çıkış"), [this] { korumaliBaslat("sakin çıkışı", cikis()); }, false);
    cikisDugmesi->setObjectName(QStringLiteral("sakin-cikis"));
    p.append(cikisDugmesi);
    return p;
}

// Used in the "Daha çok" list, on the closed page and on the page without a site, so a user can
// switch accounts from any of them. The actions capture the root connection and not this object,
// so they do not depend on the state's lifetime.
QWidget* SakinKabuguDurumu::hesapBolumu() {
    auto* kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("sakin-hesaplar"));
    auto* l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto* baslik = new QLabel(QStringLiteral("Hesaplar"));
    baslik->setTextFormat(Qt::PlainText);
    baslikYap(baslik, 2);
    l->addWidget(baslik);
    const auto kok = kok_;
    // Without a root connection the list of other accounts is empty and only the "add account" row
    // remains.
    const QList<SakinHesapOzeti> hesaplar = kok ? kok->digerHesaplar() : QList<SakinHesapOzeti>();
    for (const SakinHesapOzeti& h : hesaplar) {
        const QString ad = h.ad.value_or(QStringLiteral("Eşlenmemiş hesap"));
        SakinListeSatiri::Ayar a;
        a.anahtar = QStringLiteral("sakin-hesap-gec-") + QString::number(h.id);
        a.simge = h.sakin ? Simge::bina : Simge::dukkan;
        a.baslik = Metinler::hesabaGec(ad);
        a.altBaslik = h.kisaAdres;
        a.sesli = Metinler::hesabaGecEtiketi(ad, h.kisaAdres);
        // The id is copied because the loop's reference is gone by the time the row is tapped.
        a.dokununca = [kok, id = h.id] {
            if (kok) kok->hesapSec(id);
        };
        l->addWidget(new SakinListeSatiri(a));
    }
    SakinListeSatiri::Ayar a;
    a.anahtar = QStringLiteral("sakin-hesap-ekle");
    a.simge = Simge::ekle;
    a.baslik = QStringLiteral("Başka hesap ekle");
    a.sesli = a.baslik;
    a.dokununca = [kok] {
        if (kok) kok->hesapEkle();
    };
    l->addWidget(new SakinListeSatiri(a));
    return kutu;
}

// The page for a closed session: reason, sign-in button and the other accounts. The label starts
// empty and is filled through a queued call bound to it, so the call is dropped if the label is
// deleted first.
QWidget* SakinKabuguDurumu::kapandi() {
    auto* sutun = new QWidget;
    auto* l = new QVBoxLayout(sutun);
    l->setContentsMargins(24, 32, 24, 32);
    l->setSpacing(16);
    // Only this closing code leads to the "contact your management" text; any other code, or no
    // session, asks the user to sign in again.
    const bool iptal = oturum_ && oturum_->kapanisKodu() == QStringLiteral("resident_revoked");
    auto* metin = new CanliEtiket;
    metin->setObjectName(QStringLiteral("sakin-kapanis-metni"));
    metin->setAlignment(Qt::AlignHCenter);
    metin->setProperty("baslik", 3);
    l->addWidget(metin);
    const QString yazi =
        iptal ? QStringLiteral("Sakin erişiminiz kapatıldı. Site yönetiminize başvurun.")
              : QStringLiteral("Oturumunuz kapandı. Yeniden sakin girişi yapın.");
    // Canlı bölge: görünüm yerleşince metin konur, ekran okuyucu okur.
    QMetaObject::invokeMethod(
        metin, korumali("oturum süresi duyurusu", [metin, yazi] { metin->goster(yazi); }),
        Qt::QueuedConnection);
    const auto kok = kok_;
    auto* giris = new EtiketliDugme(QStringLiteral("Yeniden giriş yap"), [kok] {
        if (kok) kok->yenidenGiris();
    });
    giris->setObjectName(QStringLiteral("sakin-yeniden-giris"));
    l->addWidget(giris);
    l->addWidget(hesapBolumu());
    auto* alan = ortaSutun(sutun, 480, true);
    alan->setObjectName(QStringLiteral("sakin-oturum-kapandi"));
    return alan;
}

// --- SakinKabugu -----------------------------------------------------------------------

SakinKabugu::SakinKabugu(SakinOturumu* oturum, UrlAcici acici,
                         std::shared_ptr<SakinKokBaglantisi> kok, int ilkSekme, QWidget* ust)
    : QWidget(ust) {
    setProperty("sayfa", true);
    // A QWidget subclass does not draw its style sheet background by itself; this attribute makes
    // Qt do it.
    setAttribute(Qt::WA_StyledBackground);
    durum_ = new SakinKabuguDurumu(this, oturum, std::move(acici), std::move(kok), ilkSekme);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* yenileyici = new Yenileyici(this, [this] { guncelle(); });
    yenileyici->izle(durum_);
    yenileyici->izle(static_cast<Gozlenebilir*>(oturum));
    // The first view is built before the opening starts, so a session that already has a selected
    // site shows it at once instead of a blank shell.
    guncelle();
    korumaliBaslat("sakin kabuğu", durum_->baslat());
}

// Null until the main view has been built and its content box has been given a key.
QWidget* SakinKabugu::icerik() const {
    return icerik_ ? icerik_->icerik() : nullptr;
}

// Runs after changes in the state or the session. The view is replaced only if its kind changed,
// or if loading finished outside the main view: without a session the kind stays "loading", yet
// the waiting page has to change its text. In the main view that flag is ignored, so the end of
// the opening does not rebuild an open tab.
void SakinKabugu::guncelle() {
    const auto gorunum = durum_->gorunum();
    const bool yeniden =
        gorunum != kurulanGorunum_ ||
        (gorunum != SakinKabuguDurumu::Gorunum::ana && kurulanYuklendi_ != durum_->yuklendi());
    if (yeniden) {
        kurulanGorunum_ = gorunum;
        kurulanYuklendi_ = durum_->yuklendi();
        QWidget* yeni = nullptr;
        switch (gorunum) {
            case SakinKabuguDurumu::Gorunum::kapali:
                yeni = durum_->kapandi();
                break;
            case SakinKabuguDurumu::Gorunum::ana:
                yeni = anaGorunum();
                break;
            case SakinKabuguDurumu::Gorunum::yukleniyor:
            // Both kinds share one page, which picks its text by yuklendi().
            case SakinKabuguDurumu::Gorunum::siteYok:
                yeni = beklemeSayfasi();
                break;
        }
        // Odak eski görünümdeyse (ya da henüz hiçbir yerde değilse) yeni görünüm açılış kuralıyla
        // alır; eski görünüm gizlenirken Qt'nin odağı rastgele bir denetime atlatmasına izin yok.
        const QWidget* odak = window()->focusWidget();
        const bool odakEskide = !odak || odak == this || (gorunum_ && odakIcinde(gorunum_));
        if (odakEskide && isVisible()) setFocus(Qt::OtherFocusReason);
        layout()->addWidget(yeni);
        yeni->show();
        if (gorunum_) {
            layout()->removeWidget(gorunum_);
            kaldirVeSil(gorunum_);
        }
        gorunum_ = yeni;
        if (odakEskide) acilisOdagi(yeni);
        // Has to follow the assignment of gorunum_, because the main view is recognised by that
        // widget's object name. A new main view starts with its tabs at the bottom, so the low
        // window layout must be worked out again.
        cubuklariYerlestir();
    }
    if (gorunum == SakinKabuguDurumu::Gorunum::ana) {
        // Also runs right after a rebuild: the main view arrives with an empty content box, and
        // the tab is created only here, when the box gets its key.
        if (const auto firma = durum_->oturum()->seciliFirma()) anayiGuncelle(*firma);
    }
}

// Before loading finishes there is just a progress row. Afterwards the page says that no site was
// found and offers the other accounts; its list keeps yenile() as the refresh action, so the user
// can ask again.
QWidget* SakinKabugu::beklemeSayfasi() {
    auto* sayfa = new QWidget;
    sayfa->setObjectName(QStringLiteral("sakin-bekleme"));
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(new SakinUstCubugu(QStringLiteral("Sakin girişi")));
    QList<QWidget*> parcalar;
    if (durum_->yuklendi()) {
        parcalar.append(
            new SakinDurumSatiri(QStringLiteral("Sakin erişiminiz olan site bulunamadı."), false));
        parcalar.append(durum_->hesapBolumu());
    } else {
        parcalar.append(new SakinDurumSatiri(QStringLiteral("Yükleniyor"), true));
    }
    l->addWidget(new SakinListe([this] { return durum_->yenile(); }, parcalar), 1);
    return sayfa;
}

// Creates the bars and an empty content box. Title, band, tab content, check marks and badges are
// left to anayiGuncelle(), which fills them from the state.
QWidget* SakinKabugu::anaGorunum() {
    auto* ana = new QWidget;
    ana->setObjectName(QStringLiteral("sakin-kabugu"));
    auto* l = new QVBoxLayout(ana);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    anaDuzeni_ = l;
    // The view switch sat in the previous top bar. Null makes cubuklariYerlestir() fetch another
    // one for the new bar.
    gorunumSecimi_ = nullptr;
    // Matches the new bar, which is horizontal at the bottom. A stale true would make
    // cubuklariYerlestir() see no change and leave the bar there in a low window.
    rayda_ = false;

    ustCubuk_ = new SakinUstCubugu(QString());
    siteSecici_ = sakinSimgeDugmesi(Simge::bina, QStringLiteral("Site"),
                                    QStringLiteral("sakin-site-secici"), {});
    // The handler holds this particular button and not the member, which may point to another
    // button after a rebuild.
    QPointer<QToolButton> secici = siteSecici_;
    connect(siteSecici_, &QToolButton::clicked, this, korumali("site seçici", [this, secici] {
                korumaliBaslat("site seçici", durum_->siteSeciciAc(secici));
            }));
    ustCubuk_->eylemEkle(siteSecici_);
    ustCubuk_->eylemEkle(
        sakinSimgeDugmesi(Simge::yenile, QStringLiteral("Yenile"), QStringLiteral("sakin-yenile"),
                          [this] { korumaliBaslat("sakin yenileme", durum_->yenile()); }));
    l->addWidget(ustCubuk_);
    new CubukTemasi(ustCubuk_);

    auto* bant = new CevrimdisiBandi;
    bant->setObjectName(QStringLiteral("sakin-cevrimdisi"));
    auto* bl = new QHBoxLayout(bant);
    bl->setContentsMargins(16, 8, 16, 8);
    bl->addWidget(new SimgeEtiketi(Simge::bulutYok, 24,
                                   [](const RenkSemasi& s, bool) { return s.uyariKapUzeri; }),
                  0, Qt::AlignVCenter);
    bantMetni_ = new CanliEtiket;
    bantMetni_->setObjectName(QStringLiteral("sakin-cevrimdisi-metni"));
    // Bandın kendi zemini var: yazı uyarı kabının üzerindeki renkte.
    temayiIzle(bantMetni_, [m = bantMetni_.data()](const Tema& t) {
        // The label is captured directly because bantMetni_ moves on to a new label when the main
        // view is rebuilt, while this style belongs to the one created here.
        m->setStyleSheet(QStringLiteral("color: %1;").arg(qssRenk(t.sema.uyariKapUzeri)));
    });
    bl->addWidget(bantMetni_, 1);
    bant->hide();
    bant_ = bant;
    l->addWidget(bant);
    new CubukTemasi(bant);

    // The factory ignores the key text: the key only signals that something changed, and the
    // content is chosen from the state's current site and tab.
    icerik_ = new AnahtarliKutu([this](const QString&) -> QWidget* {
        const auto firma = durum_->oturum() ? durum_->oturum()->seciliFirma() : std::nullopt;
        return firma ? sekmeIcerigi(*firma) : new QWidget;
    });
    // Galerinin denetimi: pencerenin ekrana kalan yeri.
    icerik_->setProperty("ekranAlani", true);
    // Sekmeler altta ya da (alçak pencerede) içeriğin solunda.
    auto* govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    govde->addWidget(icerik_, 1);
    govdeDuzeni_ = govde;
    l->addLayout(govde, 1);

    auto* gezinme = new GezinmeCubugu([this] { sekmeleriYerlestir(); });
    gezinme->setObjectName(QStringLiteral("sakin-gezinme"));
    gezinme->setAccessibleName(QStringLiteral("Sekmeler"));
    ErisimAyari erisim;
    erisim.rol = QAccessible::PageTabList;
    erisimAyarla(gezinme, std::move(erisim));
    auto* gl = new QBoxLayout(QBoxLayout::LeftToRight, gezinme);
    gl->setContentsMargins(8, 4, 8, 4);
    gl->setSpacing(4);
    // Buttons of an earlier view are dropped first. Until four are present again,
    // sekmeleriYerlestir() returns at its size check, so events during construction have no
    // effect.
    sekmeler_.clear();
    for (int i = 0; i < 4; ++i) {
        auto* d = new GezinmeSekmesi(kSakinSekmeleri[i].simge,
                                     QString::fromUtf16(kSakinSekmeleri[i].etiket));
        d->setObjectName(QStringLiteral("sakin-sekme-%1").arg(i));
        connect(d, &QToolButton::clicked, this, korumali("sakin sekmesi", [this, i] {
                    // Seçilen sekme kendi düğmesinde kalır (yeniden kuruluşta işaretlenir).
                    durum_->sekmeSec(i);
                }));
        // Eşit dilimler: kaç sekmenin sığacağı dilim genişliğinden hesaplanır.
        d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // With an ignored size hint a button could shrink to nothing; this keeps a width that can
        // still be hit.
        d->setMinimumWidth(48);
        gl->addWidget(d, 1);
        sekmeler_.append(d);
    }
    gezinme_ = gezinme;
    // A theme change can alter text size and so label widths, which requires counting the fitting
    // tabs again.
    temayiIzle(gezinme, [this](const Tema&) { sekmeleriYerlestir(); });
    l->addWidget(gezinme);
    new CubukTemasi(gezinme);
    return ana;
}

// Hands the bars back to the surrounding shell if this one had taken them over.
SakinKabugu::~SakinKabugu() {
    ustlen(false);
}

void SakinKabugu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Exceptions must not escape into Qt's event handling, so the layout work runs inside koru().
    koru("sakin kabuğunun çubukları", [this] { cubuklariYerlestir(); });
}

// Showing is also the moment to look for the surrounding host again, as the shell may have been
// placed under another parent since the last layout.
void SakinKabugu::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    koru("sakin kabuğunun çubukları", [this] { cubuklariYerlestir(); });
}

// Passes on only real changes, so the host hears each takeover and each release once, however
// often the layout runs.
void SakinKabugu::ustlen(bool ustlendi) {
    if (ustlendi == ustlendi_) return;
    ustlendi_ = ustlendi;
    if (yuva_) yuva_->ustlen(ustlendi);
}

// Adapts the shell to a low window: takes over the host's bar, shows the view switch in the top
// bar and, if there is width enough, moves the tabs from the bottom to the left. It may run at any
// time; steps that would add up when repeated are tied to a change.
void SakinKabugu::cubuklariYerlestir() {
    const bool ana = gorunum_ && gorunum_->objectName() == QLatin1String("sakin-kabugu");
    const bool alcak = ana && alcakPencere(this);
    DisKabukYuvasi* yuva = DisKabukYuvasi::of(this);
    if (yuva != yuva_.data()) {
        // The release must come before yuva_ is replaced, because ustlen() speaks to the host
        // stored there.
        ustlen(false);
        yuva_ = yuva;
    }
    // Görünüm seçimi üst çubukta: masaüstü kabuğunun çubuğu o sırada gizli.
    if (alcak && yuva && ustCubuk_ && !gorunumSecimi_) {
        // Fetched once for each top bar and afterwards only shown or hidden, so repeated layouts
        // do not add a second switch.
        gorunumSecimi_ = yuva->gorunumSecimi();
        ustCubuk_->eylemEkle(gorunumSecimi_);
    }
    if (gorunumSecimi_) gorunumSecimi_->setVisible(alcak);
    ustlen(alcak && yuva);
    // Sekmeler solda alt alta, içeriğe en az 600 kalıyorsa (yoksa altta, çubuk yazısıyla).
    if (!ana || !gezinme_ || !anaDuzeni_ || !govdeDuzeni_) return;
    const Tema t = cubukTemasi(Tema::of(this), true);
    // Where t.olcu(140) yields 140 the limit is 740: at 739 the tabs stay at the bottom, at 740
    // they move to the left. The allowance follows the theme's scale because larger text makes the
    // column wider.
    const bool ray = alcak && width() >= 600 + t.olcu(140);
    // Everything below is a transition. Without this return each resize in the left position would
    // add another stretch.
    if (ray == rayda_) return;
    rayda_ = ray;
    auto* gl = static_cast<QBoxLayout*>(gezinme_->layout());
    gl->setDirection(ray ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    gl->setContentsMargins(ray ? QMargins(4, 8, 4, 8) : QMargins(8, 4, 8, 4));
    for (const auto& d : std::as_const(sekmeler_)) {
        if (!d) continue;
        // At the left a button uses its own width and a fixed height; at the bottom its hint is
        // ignored so that all get equal shares.
        d->setSizePolicy(ray ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                         ray ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        gl->setStretchFactor(d, ray ? 0 : 1);
    }
    if (ray) {
        gl->addStretch(1);
        anaDuzeni_->removeWidget(gezinme_);
        govdeDuzeni_->insertWidget(0, gezinme_);
    } else {
        // Removes the stretch added for the left position, after checking that the last item
        // really is a spacer and not a button. takeAt() gives up ownership, so the item is deleted
        // here.
        if (QLayoutItem* bosluk = gl->itemAt(gl->count() - 1); bosluk && bosluk->spacerItem())
            delete gl->takeAt(gl->count() - 1);
        govdeDuzeni_->removeWidget(gezinme_);
        anaDuzeni_->addWidget(gezinme_);
    }
    sekmeleriYerlestir();
    // The separator line moves to another edge with the direction, so the bar has to be painted
    // again.
    gezinme_->update();
}

// Builds the widget for the selected tab from the current state. The callbacks hold a guarded
// pointer to the state and their own copy of the site, so a tab that outlives the state calls into
// nothing.
QWidget* SakinKabugu::sekmeIcerigi(const SakinFirma& firma) {
    SakinOturumu* oturum = durum_->oturum();
    QPointer<SakinKabuguDurumu> d(durum_);
    switch (durum_->sekme()) {
        case SakinKabuguDurumu::kOzet: {
            SakinOzetSekmesi::Ayar a;
            a.oturum = oturum;
            a.firma = firma;
            // For a site without payment the callback stays empty, so the tab gets no payment
            // action; the same goes for the income and expense details below.
            if (firma.odeme)
                a.odemeYap = [d, firma]() -> QCoro::Task<> {
                    return d ? d->web(firma, QStringLiteral("odeme")) : bosGorev();
                };
            if (firma.gelirGider)
                a.siteAyrintisi = [d, firma]() -> QCoro::Task<> {
                    return d ? d->web(firma, QStringLiteral("site-gelir-gider")) : bosGorev();
                };
            // The loaded summary flows back to the state here, which supplies the sections for the
            // movements tab and the unread count for the badge.
            a.yuklendi = [d](const SakinOzet& o) {
                if (d) d->ozetYuklendi(o);
            };
            a.hareketleriGoster = [d](SakinHareketSuzgeci s) {
                if (d) d->hareketleriGoster(s);
            };
            return new SakinOzetSekmesi(a);
        }
        case SakinKabuguDurumu::kHareketler: {
            SakinHareketlerSekmesi::Ayar a;
            a.oturum = oturum;
            a.firma = firma;
            a.bolumler = durum_->bolumler();
            a.suzgec = durum_->suzgec();
            a.suzgeciKaldir = [d] {
                if (d) d->suzgeciKaldir();
            };
            return new SakinHareketlerSekmesi(a);
        }
        case SakinKabuguDurumu::kDuyurular:
            return new SakinDuyurularSekmesi(oturum, firma, [d] {
                if (d) d->duyuruKapandi();
            });
        // Stands for "Daha çok": the state clamps tab numbers, so no other value gets here.
        default:
            return durum_->dahaCok(firma);
    }
}

// Brings the existing main view up to date with the state; it runs on every update, so it must not
// reload or announce anything that has not changed.
void SakinKabugu::anayiGuncelle(const SakinFirma& firma) {
    SakinOturumu* oturum = durum_->oturum();
    ustCubuk_->setBaslik(firma.ad);
    siteSecici_->setVisible(oturum->firmalar().size() >= 2);

    const bool cevrimdisi = oturum->cevrimdisi();
    // isVisibleTo() tells whether the band is shown within the shell, even when the window itself
    // is hidden. The text is therefore announced only when the band appears, and not on each
    // update while offline.
    if (cevrimdisi && !bant_->isVisibleTo(this)) {
        bant_->show();
        // Bant gelince ekran okuyucu okusun.
        bantMetni_->clear();
        bantMetni_->goster(sakinCevrimdisiBandi());
    } else if (!cevrimdisi) {
        bant_->hide();
    }

    // Anahtar değişince sekme yeniden kurulur (yeni durum, yeni yükleme); değişmediyse yalnız
    // kabuktan aldıkları güncellenir.
    const QString anahtar = durum_->icerikAnahtari(firma);
    // Has to be read before anahtarVer(), which stores the new key and would make the comparison
    // true every time.
    const bool ayniIcerik = icerik_->icerik() && icerik_->anahtar() == anahtar;
    icerik_->anahtarVer(anahtar);
    if (auto* h = qobject_cast<SakinHareketlerSekmesi*>(icerik_->icerik())) {
        h->setSuzgec(durum_->suzgec());
        h->setBolumler(durum_->bolumler());
    } else if (auto* dc = qobject_cast<SakinListe*>(icerik_->icerik());
               dc && ayniIcerik && durum_->sekme() == SakinKabuguDurumu::kDahaCok) {
        // Only for a list that was kept: one built just now already has current rows, and
        // replacing them would create everything twice.
        dc->setCocuklar(durum_->dahaCokParcalari(firma));
    }

    for (int i = 0; i < sekmeler_.size(); ++i) {
        auto* d = static_cast<GezinmeSekmesi*>(sekmeler_[i].data());
        if (!d) continue;
        // Çubukta olmayan sekme seçiliyse "Daha çok" vurgulanır (oradan seçildi).
        const bool secili = i == durum_->sekme() || (i == SakinKabuguDurumu::kDahaCok &&
                                                     durum_->sekme() >= durum_->cubuktakiSekme());
        // With two tabs in the bar and tab 2 selected, 2 >= 2 marks "Daha çok" as well; with three
        // in the bar, 2 >= 3 is false and only "Duyurular" is marked.
        d->setChecked(secili);
        // "Duyurular" çubukta değilse rozeti "Daha çok" taşır.
        const int rozetli = durum_->cubuktakiSekme() > SakinKabuguDurumu::kDuyurular
                                ? SakinKabuguDurumu::kDuyurular
                                : SakinKabuguDurumu::kDahaCok;
        if (i == SakinKabuguDurumu::kDuyurular || i == SakinKabuguDurumu::kDahaCok) {
            // The button that does not carry the badge gets 0 and empty texts, which clears what
            // it showed before the number of tabs in the bar changed.
            const qint64 sayi = i == rozetli ? durum_->okunmamis() : 0;
            d->setRozet(sayi);
            const QString ipucu =
                sayi > 0 ? QStringLiteral("Duyurular, %1 okunmadı").arg(sayi) : QString();
            d->setToolTip(ipucu);
            d->setAccessibleDescription(ipucu);
        }
    }
}

// Decides which tabs the bar shows and reports their number to the state. It returns early while
// the bar is incomplete, since resize and theme callbacks can come during construction.
void SakinKabugu::sekmeleriYerlestir() {
    if (!gezinme_ || sekmeler_.size() != 4) return;
    QList<GezinmeSekmesi*> ilkler;
    for (int i = 0; i < SakinKabuguDurumu::kDahaCok; ++i)
        ilkler << static_cast<GezinmeSekmesi*>(sekmeler_[i].data());
    auto* dahaCok = static_cast<GezinmeSekmesi*>(sekmeler_[SakinKabuguDurumu::kDahaCok].data());
    // Boyu verilmemiş çubuk (henüz yerleşmemiş) bütün sekmelerle başlar.
    int n = int(ilkler.size());
    if (rayda_) {
        // Solda: bütün sekmeler alt alta, çubuk en uzun etiket kadar geniş.
        const QMargins m = gezinme_->layout()->contentsMargins();
        // If the widest label needs 96 and the side margins are 4 each, the bar becomes 104 wide.
        // Hidden buttons are measured too, because all of them are shown in this position.
        int g = dahaCok->sizeHint().width();
        for (GezinmeSekmesi* d : ilkler) g = std::max(g, d->sizeHint().width());
        gezinme_->setFixedWidth(g + m.left() + m.right());
    } else if (gezinme_->minimumWidth() > 0 && gezinme_->maximumWidth() < QWIDGETSIZE_MAX) {
        // Undoes the fixed width of the left position; otherwise the bar would stay that narrow at
        // the bottom.
        gezinme_->setMinimumWidth(0);
        gezinme_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Before Qt has set a size, width() is only a default and would hide tabs for no reason, so n
    // keeps its full value until then.
    if (!rayda_ && gezinme_->testAttribute(Qt::WA_Resized) && gezinme_->width() > 0) {
        const QMargins m = gezinme_->layout()->contentsMargins();
        // Only the inner width counts: a 360 wide bar with margins of 8 on both sides leaves 344
        // for the buttons and the gaps between them.
        n = siganSekmeSayisi(
            ilkler, dahaCok, [](int) { return true; }, gezinme_->width() - m.left() - m.right(),
            gezinme_->layout()->spacing());
    }
    // Hidden buttons and the rows in dahaCokParcalari() split at the same number: with n = 2,
    // "Duyurular" leaves the bar and appears as a row.
    for (int i = 0; i < ilkler.size(); ++i) ilkler[i]->setHidden(i >= n);
    durum_->setCubuktakiSekme(n);
}

}  // namespace lorbek
