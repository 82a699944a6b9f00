/*
 * Takes a dues payment in steps: find a unit, choose who pays, check amount and account, save,
 * then show the receipt. The state object holds the form's values and calls bildir() when they
 * change; that signal asks the Yenileyici for a redraw, and yenile() fills the widgets again from
 * the state and the read model. Typing goes back into the state through setters that ignore an
 * unchanged value, which ends the loop between the two. Saving is a coroutine in the state object;
 * once it stores a result, the redraw shows the receipt in place of the form until yeni() clears
 * it.
 */
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/aidat/aidat_karti.h"
#include "ekranlar/aidat/aidat_metinleri.h"
#include "ekranlar/aidat/makbuz_sonucu.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/korumali_yazma.h"
#include "ekranlar/ortak/okuma_hatasi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"
#include "ses/okunus.h"

namespace lorbek {

// --- AidatTahsilatEkraniDurumu -----------------------------------------------------------------

AidatTahsilatEkraniDurumu::AidatTahsilatEkraniDurumu(QWidget* ekran, KurulumAlici kurulum,
                                                     std::optional<std::int64_t> bolumId)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      kurulum_(std::move(kurulum)),
      bolumId_(bolumId),
      akis_(new FormAkisi(ekran, this, [this] { return degerler(); })) {}

// Gives FormAkisi the current form values as text under the same field keys that kaydet() uses for
// its messages. An id that is not chosen becomes empty text.
FormAkisi::Degerler AidatTahsilatEkraniDurumu::degerler() const {
    const auto kimlik = [](const std::optional<std::int64_t>& id) {
        return id ? QString::number(*id) : QString();
    };
    // An account not picked by hand is reported as the default that the form displays, so these
    // values agree with what kaydet() would send.
    std::optional<std::int64_t> hesap = hesapId_;
    if (!hesap) {
        if (const auto k = kurulum_(); k && k->okuma()) {
            hesap = kullanilanHesap(okuVeya("hesaplar", std::vector<HesapOzeti>(), [&] {
                return AidatTahsilatEkrani::hesaplar(*k->okuma());
            }));
        }
    }
    return {{QStringLiteral("bolum"), kimlik(bolumId_)},
            {kAlanOdeyen, kimlik(odeyenId_)},
            {kAlanTutar, tutar_},
            {kAlanHesap, kimlik(hesap)},
            {QStringLiteral("aciklama"), aciklama_}};
}

// The redraw writes the state back into the field, and that raises textChanged, which lands here
// again. Returning on equal text keeps this from asking for another redraw; the other text setters
// follow the same rule.
void AidatTahsilatEkraniDurumu::setArama(const QString& metin) {
    if (arama_ == metin) return;
    arama_ = metin;
    bildir();
}

void AidatTahsilatEkraniDurumu::setTutar(const QString& metin) {
    if (tutar_ == metin) return;
    tutar_ = metin;
    bildir();
}

void AidatTahsilatEkraniDurumu::setAciklama(const QString& metin) {
    if (aciklama_ == metin) return;
    aciklama_ = metin;
    bildir();
}

void AidatTahsilatEkraniDurumu::hesapSec(std::int64_t hesapId) {
    hesapId_ = hesapId;
    bildir();
}

// Payer, expected debt, error and amount belong to the unit being left, so they go with it. Search
// text, account and description stay. Passing no unit leads back to the search, with its earlier
// text still in place.
void AidatTahsilatEkraniDurumu::bolumSec(std::optional<std::int64_t> bolumId) {
    bolumId_ = bolumId;
    odeyenId_.reset();
    beklenenAcik_.reset();
    hata_.reset();
    tutar_.clear();
    // Başka bölümün formu: önceki formun iletileri gider.
    akis_->iletileriTemizle();
    bildir();
}

// Reads what this person owes for the chosen unit, keeps it as the expected debt and offers it as
// the amount. A total of "1250.50" fills the field with "1.250,50"; a total of "0.00" leaves it
// empty. Choosing a payer replaces an amount typed earlier, even if it is the same payer again.
void AidatTahsilatEkraniDurumu::sakinSec(std::int64_t cariId) {
    QString toplam = QStringLiteral("0.00");
    if (const auto k = kurulum_(); k && bolumId_) {
        toplam = okuVeya("ödenecek borçlar", toplam,
                         [&] { return k->okuma()->odenecekBorclar(*bolumId_, cariId).second; });
    }
    odeyenId_ = cariId;
    beklenenAcik_ = toplam;
    hata_.reset();
    tutar_ = aidatPozitifMi(toplam) ? aidatTutari(toplam) : QString();
    bildir();
}

// Order of choice: the account picked by hand, the first cash account, the first of the list,
// none. With bank 4 followed by cash 7 the answer is 7; after the user picks 4 it is 4. Drawing
// and saving both ask here, so the account shown is the account written.
std::optional<std::int64_t> AidatTahsilatEkraniDurumu::kullanilanHesap(
    const std::vector<HesapOzeti>& hesaplar) const {
    if (hesapId_) return hesapId_;
    for (const HesapOzeti& h : hesaplar) {
        if (h.tur == u"cash") return h.id;
    }
    if (!hesaplar.empty()) return hesaplar.front().id;
    return std::nullopt;
}

// How far the typed amount exceeds the debt read when the payer was chosen. With 100 expected,
// typing 120 gives 20, while 100 or 80 gives nothing. It is also empty before a payer is chosen
// and while the text cannot be read as an amount.
std::optional<QString> AidatTahsilatEkraniDurumu::fazla() const {
    if (!beklenenAcik_) return std::nullopt;
    const auto girilen = girisTutari(tutar_);
    if (!girilen) return std::nullopt;
    try {
        const Dec tutar(*girilen), beklenen(*beklenenAcik_);
        if (!tutar.isGreaterThan(beklenen)) return std::nullopt;
        return Dec::money(tutar.minus(beklenen));
    } catch (const Hata&) {
        return std::nullopt;
    }
}

void AidatTahsilatEkraniDurumu::hataGoster(const QString& metin) {
    hata_ = metin;
    // Bir seferde tek ileti: ret düğmenin yanında, alanların iletileri kalkar.
    akis_->iletileriTemizle();
    bildir();
    duyur(ekran_, metin);
}

void AidatTahsilatEkraniDurumu::retGoster(const YazmaSonucu& sonuc) {
    // Bir alana ait ret (anahtarıyla) o alanın yanında, görünür yerde; öteki çubukta.
    if (akis_->reddiAlanaKoy(sonuc)) {
        hata_.reset();
        bildir();
        return;
    }
    hataGoster(sonuc.mesaj.value_or(kKayitYazilamadi));
}

// Checks unit, payer, amount and account in that order and stops at the first one missing; then
// writes and keeps the result. Unit and accounts are read again here instead of being taken from
// the last redraw, as they may have changed since.
QCoro::Task<> AidatTahsilatEkraniDurumu::kaydet() {
    // Makbuz gösterilirken gelen basış (çift tıkın ikincisi, ikinci Enter) aynı tahsilatı bir daha
    // yazmaz.
    if (kaydediliyor_ || sonuc_) co_return;
    const auto k = kurulum_();
    if (!k) co_return;
    const std::shared_ptr<KesintiOkuma> okuma = k->okuma();
    const auto durum = bolumId_ ? okuVeya("bölüm durumu", std::optional<BolumDurumu>(),
                                          [&] { return okuma->bolumDurumu(*bolumId_); })
                                : std::nullopt;
    const auto hesaplar = okuVeya("hesaplar", std::vector<HesapOzeti>(),
                                  [&] { return AidatTahsilatEkrani::hesaplar(*okuma); });
    const auto hesap = kullanilanHesap(hesaplar);
    if (!durum) {
        hataGoster(QStringLiteral("Bölüm seçin."));
        co_return;
    }
    // İlk eksik alan, iletisi yanında.
    std::optional<std::pair<QString, QString>> eksik;
    // The order matters: a message goes to one field at a time, following the form from top to
    // bottom. Passing this chain is also what allows odeyenId_, the amount and hesap to be
    // dereferenced further down.
    if (!odeyenId_) {
        eksik = {kAlanOdeyen, QStringLiteral("Ödeyen kişiyi seçin.")};
    } else if (const auto t = tutarHatasi(tutar_, false, 2)) {
        eksik = {kAlanTutar, *t};
    } else if (!hesap) {
        eksik = {kAlanHesap, QStringLiteral("Kasa ya da banka hesabı yok.")};
    }
    if (eksik) {
        // The missing field now carries the message, so a refusal left in the bar from an earlier
        // attempt is removed.
        hata_.reset();
        akis_->ileti(eksik->first, eksik->second);
        bildir();
        co_return;
    }
    // The shared pointer lives in the coroutine's frame, so the service outlasts the wait even if
    // the setup is replaced meanwhile.
    const std::shared_ptr<KesintiServisi> servis = k->kesintiServisi();
    if (!servis) {
        hataGoster(kKayitYazilamadi);
        co_return;
    }
    // Set before the first suspension, so a second press during the write returns at the top. The
    // early exits above leave it false, and the user can correct the form and press again.
    kaydediliyor_ = true;
    hata_.reset();
    akis_->iletileriTemizle();
    bildir();
    // Has to exist before the wait, since it is what tells afterwards whether the screen is still
    // there.
    EkranBekcisi bekci(ekran_);
    AidatTahsilatGirdisi girdi;
    girdi.cariId = *odeyenId_;
    girdi.bolumId = bolumId_;
    // Relies on the tutarHatasi check above: the optional is dereferenced here without a test of
    // its own.
    girdi.tutar = Dec::money(Dec(*girisTutari(tutar_)));
    girdi.hesapId = *hesap;
    girdi.aciklama = aciklama_;
    // The debt the user was shown goes with the request, next to the amount actually typed.
    girdi.beklenenAcik = beklenenAcik_;
    std::optional<QString> odeyen;
    // The payer's name is taken from the status read before the write, so the receipt shows the
    // name as it was when saving began. If the person is not in the list, the receipt gets no
    // name.
    for (const SakinOzeti& s : durum->sakinler) {
        if (s.cariId == *odeyenId_) {
            odeyen = s.ad;
            break;
        }
    }
    // Copied now because girdi is moved away inside the write below.
    const QString tutar = girdi.tutar;
    auto yazma = korumaliYaz([&] { return servis->aidatTahsilatKaydet(std::move(girdi)); });
    const YazmaSonucu sonuc = co_await yazma;
    // The screen can be closed while the write runs. This check must stay directly after the wait,
    // before any member is touched.
    if (bekci.gitti()) co_return;
    // Released on success and on refusal alike. After a refusal the form keeps its values and
    // sonuc_ stays empty, so saving can be tried again.
    kaydediliyor_ = false;
    if (!sonuc.ok) {
        retGoster(sonuc);
        co_return;
    }
    // From here on the redraw takes the receipt path. Result, amount and payer are all stored
    // before bildir(), because the receipt is built from the three together.
    sonuc_ = sonuc;
    kaydedilenTutar_ = tutar;
    kaydedilenOdeyen_ = odeyen;
    hata_.reset();
    bildir();
    const QString duyuru = QStringLiteral("Tahsilat kaydedildi. ") + buyukBas(aidatOkunusu(tutar)) +
                           QStringLiteral(". Geçici numara ") +
                           sonuc.geciciNumara.value_or(QString());
    // Without a temporary number the sentence ends in a space, which trimmed() removes.
    duyur(ekran_, duyuru.trimmed());
}

// Makes the form ready for the next payment. With no result the redraw drops the receipt, and with
// no unit it opens the search. The account picked by hand is kept, so a run of payments can go
// into the same one.
void AidatTahsilatEkraniDurumu::yeni() {
    akis_->iletileriTemizle();
    sonuc_.reset();
    bolumId_.reset();
    odeyenId_.reset();
    beklenenAcik_.reset();
    hata_.reset();
    arama_.clear();
    tutar_.clear();
    aciklama_.clear();
    bildir();
}

// --- BolumTablosu -------------------------------------------------------------------------------

QString BolumTablosu::kisiler(const BolumOzeti& b) {
    // Gives for example "Malik: A, B · Kiracı: C". An empty list leaves out its part, and with
    // both empty the text is empty too, so the row has no second line.
    QStringList p;
    if (!b.malikler.isEmpty())
        p << QStringLiteral("Malik: ") + b.malikler.join(QStringLiteral(", "));
    if (!b.sakinler.isEmpty())
        p << QStringLiteral("Kiracı: ") + b.sakinler.join(QStringLiteral(", "));
    return p.join(QStringLiteral(" · "));
}

QString BolumTablosu::satirEtiketi(const BolumOzeti& b) {
    QString e = b.etiket + QStringLiteral(", Açık ") + aidatOkunusu(b.kalan);
    // Says in words what the row otherwise shows by the colour of its amount. The condition is the
    // same as the one for sagHata below, and the two must change together.
    if (!aidatSifirMi(b.geciken) && !aidatSifirMi(b.kalan)) e += QStringLiteral(", gecikmeli");
    const QString k = kisiler(b);
    if (!k.isEmpty()) e += QStringLiteral(", ") + k;
    return e;
}

// Builds a heading band and one card per unit, in the order given. The table does not update
// itself: aramayiKur() throws it away and makes a new one.
BolumTablosu::BolumTablosu(std::vector<BolumOzeti> bolumler,
                           std::function<void(std::int64_t)> secince, QWidget* ust)
    : QFrame(ust) {
    setObjectName(QStringLiteral("bolum-tablosu"));
    setProperty("kart", true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Başlık bandı: ekran okuyucu satırları okur, bandı atlar.
    auto* bant = new QWidget;
    auto* bl = new QHBoxLayout(bant);
    auto* bolum = new QLabel(QStringLiteral("Bölüm"));
    auto* borc = new QLabel(QStringLiteral("Borç"));
    for (QLabel* e : {bolum, borc}) e->setProperty("ikincil", true);
    bl->addWidget(bolum, 1);
    bl->addWidget(borc);
    erisimAyarla(bant, ErisimAyari{QAccessible::NoRole, true, {}, {}});
    temayiIzle(bant, [bl](const Tema& t) {
        bl->setContentsMargins(t.olcu(12), t.olcu(8), t.olcu(12), t.olcu(8));
    });
    l->addWidget(bant);
    // Alternates from row to row: the first is plain, the second shaded, the third plain.
    bool golge = false;
    for (const BolumOzeti& b : bolumler) {
        AidatKarti::Ayar a;
        a.baslik = b.etiket;
        a.metin = kisiler(b);
        a.sag = aidatTl(b.kalan);
        a.sagHata = !aidatSifirMi(b.geciken) && !aidatSifirMi(b.kalan);
        a.etiket = satirEtiketi(b);
        a.anahtar = QStringLiteral("tahsilat-bolum-%1").arg(b.id);
        // Each row keeps its own copy of the callback and the id, because the bolumler list is
        // gone once the constructor returns.
        a.basinca = [secince, id = b.id] {
            if (secince) secince(id);
        };
        a.kart = false;
        a.golge = golge;
        golge = !golge;
        l->addWidget(new AidatKarti(std::move(a)));
    }
}

// --- AidatTahsilatEkrani ------------------------------------------------------------------------

std::vector<HesapOzeti> AidatTahsilatEkrani::hesaplar(KesintiOkuma& okuma) {
    std::vector<HesapOzeti> l = okuma.hesaplar();
    // Keeps cash and bank accounts held in lira; an account with no currency given counts as lira.
    // Drawing, default choice and saving all use this filtered list, so an account left out here
    // can neither be shown nor become the default.
    std::erase_if(l, [](const HesapOzeti& h) {
        const bool tur = h.tur == u"cash" || h.tur == u"bank";
        const bool tl = !h.paraBirimi || *h.paraBirimi == u"TRY";
        return !tur || !tl;
    });
    return l;
}

// Turns "2025-03-09" into "09.03.2025" by reordering the parts, without checking that they form a
// date. Text that does not split into three parts is returned unchanged.
QString AidatTahsilatEkrani::gun(const QString& tarih) {
    const QStringList p = tarih.split(u'-');
    if (p.size() != 3) return tarih;
    return p[2] + u'.' + p[1] + u'.' + p[0];
}

namespace {

QLabel* tahsilatMetni(const QString& metin, const QString& anahtar = {}) {
    auto* e = new QLabel(metin);
    // Unit names, people and descriptions come from data; as plain text, a "<" in them is shown as
    // typed and not read as markup.
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(true);
    if (!anahtar.isEmpty()) e->setObjectName(anahtar);
    return e;
}

QLabel* tahsilatBasligi(const QString& metin, int seviye = 2) {
    auto* e = tahsilatMetni(metin);
    baslikYap(e, seviye);
    return e;
}

// Empties a box but keeps the box and its layout for refilling. takeAt() hands the item over to
// the caller, hence the deletes; the widgets are removed separately, since deleting a layout item
// does not delete its widget. It goes one nested layout deep, which is enough for the row holding
// the unit name and its change button; deeper nesting would need more.
void tahsilatKutusunuBosalt(QWidget* kutu) {
    QLayout* l = kutu->layout();
    while (QLayoutItem* o = l->takeAt(0)) {
        if (QWidget* w = o->widget()) kaldirVeSil(w);
        if (QLayout* alt = o->layout()) {
            while (QLayoutItem* i = alt->takeAt(0)) {
                if (QWidget* w = i->widget()) kaldirVeSil(w);
                delete i;
            }
        }
        delete o;
    }
}

// The layout is a QVBoxLayout by contract: callers cast layout() to that type without checking.
QWidget* tahsilatKutusu(QWidget* ust = nullptr) {
    auto* k = new QWidget(ust);
    auto* l = new QVBoxLayout(k);
    l->setContentsMargins(0, 0, 0, 0);
    return k;
}

}  // namespace

// Builds the widgets but reads no data; the first filling waits for showEvent(). kur() has to run
// before the fields are bound below, because tutar_, hesap_ and hesapAlani_ are created in it.
AidatTahsilatEkrani::AidatTahsilatEkrani(std::optional<std::int64_t> bolumId, QWidget* ust,
                                         Saat saat)
    : QWidget(ust),
      saat_(std::move(saat)),
      durum_(new AidatTahsilatEkraniDurumu(
          this, [this] { return kurulum(); }, bolumId)),
      yenileyici_(new Yenileyici(this, [this] { yenile(); })) {
    setObjectName(QStringLiteral("aidat-tahsilat"));
    connect(durum_, &AidatTahsilatEkraniDurumu::degisti, yenileyici_, &Yenileyici::iste);
    connect(durum_->akis(), &FormAkisi::degisti, yenileyici_, &Yenileyici::iste);
    kur();
    // Ödeyen çipleri bölüm seçildikçe yeniden kurulur: harita o ankini sorar.
    FormAkisi* akis = durum_->akis();
    akis->alanBagla(
        AidatTahsilatEkraniDurumu::kAlanOdeyen, [this] { return odeyenler_; },
        [this] { return ust_; });
    akis->alanBagla(AidatTahsilatEkraniDurumu::kAlanTutar, tutar_->alan(), tutar_);
    akis->alanBagla(AidatTahsilatEkraniDurumu::kAlanHesap, hesap_, hesapAlani_);
}

std::shared_ptr<KesintiKurulumu> AidatTahsilatEkrani::kurulum() const {
    return KurulumKapsami::of(this).kurulum();
}

std::shared_ptr<KesintiOkuma> AidatTahsilatEkrani::okuma() const {
    const auto k = kurulum();
    return k ? k->okuma() : nullptr;
}

// Creates once the widgets that live as long as the screen. Later redraws only show, hide and fill
// them, so typed text, cursor and focus survive a change of data; the parts that do get rebuilt
// sit in boxes of their own.
void AidatTahsilatEkrani::kur() {
    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    // Holds the scroll area and the save bar together, so the receipt can take their place by
    // hiding this one widget.
    icerik_ = new QWidget;
    auto* il = new QVBoxLayout(icerik_);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    dis->addWidget(icerik_);

    auto* alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("ekran-aidat-tahsilat"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    il->addWidget(alan, 1);
    auto* sayfa = new QWidget;
    sayfa->setProperty("sayfa", true);  // temanın yüzey rengi
    auto* sl = new QVBoxLayout(sayfa);
    auto* form = new QWidget;
    auto* fl = new QVBoxLayout(form);
    fl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new FormGovdesi(form));
    sl->addStretch();
    alan->setWidget(sayfa);
    temayiIzle(sayfa, [sl, fl](const Tema& t) {
        const int m = t.olcu(16);
        sl->setContentsMargins(m, m, m, m);
        fl->setSpacing(t.olcu(8));
    });

    fl->addWidget(tahsilatBasligi(QStringLiteral("Aidat tahsilatı"), 1));
    bilgiYok_ =
        tahsilatMetni(QStringLiteral("Bölüm bilgisi henüz inmedi; bağlantı gelince eşitlenir."),
                      QStringLiteral("aidat-bilgi-yok"));
    fl->addWidget(bilgiYok_);

    // Bölüm araması.
    aramaKutusu_ = tahsilatKutusu();
    auto* al = static_cast<QVBoxLayout*>(aramaKutusu_->layout());
    arama_ =
        new AidatAramaAlani(QStringLiteral("Bölüm ya da kişi ara"), QStringLiteral("bolum-arama"));
    connect(arama_, &QLineEdit::textChanged, this,
            korumali("bölüm araması", [this](const QString& m) { durum_->setArama(m); }));
    al->addWidget(arama_);
    sonuclar_ = tahsilatKutusu();
    al->addWidget(sonuclar_);
    fl->addWidget(aramaKutusu_);

    // Bölümün tahsilat formu.
    formKutusu_ = tahsilatKutusu();
    auto* fk = static_cast<QVBoxLayout*>(formKutusu_->layout());
    ust_ = tahsilatKutusu();
    fk->addWidget(ust_);
    // Ödeyen seçilmeden kaydedilince ileti çiplerin hemen altında (çipler yeniden kurulur, ileti
    // kalır).
    odeyenIletisi_ = new AlanIletisi;
    fk->addWidget(odeyenIletisi_);
    odeme_ = tahsilatKutusu();
    auto* ol = static_cast<QVBoxLayout*>(odeme_->layout());
    borclar_ = tahsilatKutusu();
    ol->addWidget(borclar_);
    toplamAcik_ = tahsilatMetni({}, QStringLiteral("toplam-acik"));
    ol->addWidget(toplamAcik_);
    tutar_ = new TutarAlani({QStringLiteral("Tutar"), false, 2, {}, false, [this](const QString&) {
                                 korumaliBaslat("aidat tahsilatı", kaydet());
                             }});
    tutar_->alan()->setObjectName(QStringLiteral("aidat-tutar"));
    connect(tutar_->alan(), &QLineEdit::textChanged, this,
            korumali("tutar", [this](const QString& m) { durum_->setTutar(m); }));
    ol->addWidget(tutar_);
    hesap_ = new QComboBox;
    hesap_->setPlaceholderText(QStringLiteral("Hesap seçin"));
    // The width follows the minimum length set below and not the longest account name, so a long
    // name cannot push the form wider than the window.
    hesap_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    hesap_->setMinimumContentsLength(12);
    // activated is raised by the user's choice and not by setCurrentIndex(), so the default put in
    // by a redraw is not recorded as a choice made by hand. The index is looked up in
    // hesapKimlikleri_, which is kept in the order of the items.
    connect(hesap_, &QComboBox::activated, this, korumali("hesap seçimi", [this](int i) {
                if (i >= 0 && i < hesapKimlikleri_.size()) durum_->hesapSec(hesapKimlikleri_[i]);
            }));
    hesapAlani_ = new EtiketliAlan(QStringLiteral("Hesap"), hesap_);
    ol->addWidget(hesapAlani_);
    aciklama_ = new QLineEdit;
    aciklama_->setObjectName(QStringLiteral("aidat-aciklama"));
    connect(aciklama_, &QLineEdit::textChanged, this,
            korumali("açıklama", [this](const QString& m) { durum_->setAciklama(m); }));
    ol->addWidget(new EtiketliAlan(QStringLiteral("Açıklama"), aciklama_));
    fk->addWidget(odeme_);
    fl->addWidget(formKutusu_);
    // Bölümün formunda her alanda Enter kaydeder (boş açıklama ve kapalı açılır kutu dahil);
    // bölüm araması formun dışındadır.
    enterleKaydet(formKutusu_, [this] { korumaliBaslat("aidat tahsilatı", kaydet()); });

    // Kaydırılmayan kayıt çubuğu: yazılan tutar, açığı aşan tutarın notu ve ret, "Tahsilatı
    // kaydet"in yanında; form ne kadar uzun olursa olsun basmadan önce görünür.
    auto* dugme = new KaydetDugmesi({QStringLiteral("Tahsilatı kaydet"),
                                     [this] { korumaliBaslat("aidat tahsilatı", kaydet()); }});
    dugme->setObjectName(QStringLiteral("aidat-kaydet"));
    kaydetCubugu_ = new KaydetCubugu(QStringLiteral("aidat"), dugme);
    tutarRakami_ = kaydetCubugu_->rakamEkle(QStringLiteral("aidat-tutar-rakami"));
    fazla_ = kaydetCubugu_->notEkle(QStringLiteral("fazla-uyari"));
    il->addWidget(kaydetCubugu_);
    // Hidden until the first redraw has decided which step to show.
    kaydetCubugu_->hide();
    formKutusu_->hide();
    odeme_->hide();
}

void AidatTahsilatEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Fills the screen on its first showing. Later showings do not repeat it; from then on redraws
    // come through the Yenileyici.
    if (!ilkKurulum_) {
        ilkKurulum_ = true;
        koru("aidat tahsilatı", [this] { yenile(); });
    }
}

QCoro::Task<> AidatTahsilatEkrani::kaydet() {
    auto is = durum_->kaydet();
    co_await is;
}

// Draws the whole screen from the current state. A stored result leads to the receipt and ends
// here; otherwise the search or the form is filled, then the save bar, and focus is settled last,
// when the widgets are in place. Without a setup or its reader nothing is drawn.
void AidatTahsilatEkrani::yenile() {
    const auto ku = kurulum();
    if (!ku || !ku->okuma()) return;
    bag_.bagla(this);
    if (durum_->sonuc()) {
        makbuzuGoster();
        return;
    }
    // The result has been cleared, so the receipt goes and the form comes back. The pointer is
    // emptied at once, so that the next save builds a new receipt.
    if (makbuz_) {
        layout()->removeWidget(makbuz_);
        kaldirVeSil(makbuz_);
        makbuz_.clear();
        icerik_->show();
    }
    // Must be made before any box is emptied, because it notes which control has the focus now. It
    // is used at the end, unless the form has moved on to a new step.
    AidatOdagi odak(this);
    KesintiOkuma& okuma = *ku->okuma();
    const An simdi = saat_();
    const bool aidatVar = okuma.aidatBilgisiVar();
    // Empty when there is no dues data, when no unit is chosen and when the chosen unit is not
    // found. The last two both lead to the search.
    const auto d = aidatVar && durum_->bolumId()
                       ? okuVeya("bölüm durumu", std::optional<BolumDurumu>(),
                                 [&] { return okuma.bolumDurumu(*durum_->bolumId()); })
                       : std::nullopt;
    // Exactly one of the three is visible: the notice without data, the search without a unit, the
    // form with one.
    bilgiYok_->setVisible(!aidatVar);
    aramaKutusu_->setVisible(aidatVar && !d);
    formKutusu_->setVisible(aidatVar && d);
    if (aidatVar && !d) aramayiKur();
    if (d) {
        const auto saat = saatMetni(d->aidatSaati, simdi);
        formuKur(*d, saat);
    }
    kaydetCubugu_->satirlar(durum_->hata(), std::nullopt);
    kaydetCubugu_->setVisible(aidatVar && d && durum_->odeyenId());
    // Called on every redraw, even if focus will not move, because it also records which unit and
    // payer are now shown.
    const auto sonraki = sonrakiAlan(d ? std::optional(d->ozet.id) : std::nullopt);
    // Focus moves on only if it is already inside this screen or nowhere in the window; a redraw
    // caused by new data does not pull it away from another part.
    if (sonraki && (odakIcinde(this) || !window()->focusWidget())) {
        // Yeni kurulan çipler bir sonraki turda gösterilir.
        QTimer::singleShot(0, this, korumali("aidat odağı", [sonraki] {
                               // The target is looked up now and not when the redraw ran, so chips
                               // replaced in between are not a problem. If it has been hidden or
                               // disabled by then, focus stays where it is.
                               QWidget* w = sonraki();
                               if (!w || !w->isVisible() || !w->isEnabled()) return;
                               if (auto* e = qobject_cast<QLineEdit*>(w)) {
                                   enterIleGec(e);
                               } else {
                                   w->setFocus(Qt::OtherFocusReason);
                               }
                           }));
    } else {
        odak.geriVer();
    }
}

// Compares what is shown now with the last redraw and returns where focus should go, or an empty
// function if the step is the same. Opening unit 12 leads to the first payer chip, choosing a
// payer there leads to the amount, and going back leads to the search field. A further redraw with
// the same unit and payer moves nothing, so the user is not thrown out of the description while
// typing. A change of unit takes precedence over a change of payer.
std::function<QWidget*()> AidatTahsilatEkrani::sonrakiAlan(std::optional<std::int64_t> bolum) {
    const auto odeyen = bolum ? durum_->odeyenId() : std::nullopt;
    std::function<QWidget*()> hedef;
    if (bolum != gosterilenBolum_) {
        if (bolum) {
            hedef = [this]() -> QWidget* {
                QWidget* cip = odeyenler_ ? ilkOdaklanabilir(odeyenler_) : nullptr;
                return cip ? cip : ilkOdaklanabilir(formKutusu_);
            };
        } else if (aramaKutusu_->isVisibleTo(this)) {
            hedef = [this]() -> QWidget* { return arama_; };
        }
    } else if (odeyen && odeyen != gosterilenOdeyen_) {
        hedef = [this]() -> QWidget* { return tutar_->alan(); };
    }
    gosterilenBolum_ = bolum;
    gosterilenOdeyen_ = odeyen;
    return hedef;
}

void AidatTahsilatEkrani::aramayiKur() {
    // setText() would move the cursor to the end, so it is called only when the state differs, as
    // after yeni().
    if (arama_->text() != durum_->arama()) arama_->setText(durum_->arama());
    const auto ku = kurulum();
    const auto bolumler = okuVeya("bölüm araması", std::vector<BolumOzeti>(),
                                  [&] { return ku->okuma()->bolumAra(durum_->arama()); });
    // Only the results are rebuilt. The search field lies outside this box and keeps its focus
    // while the list changes under it.
    tahsilatKutusunuBosalt(sonuclar_);
    if (bolumler.empty()) {
        sonuclar_->layout()->addWidget(
            tahsilatMetni(QStringLiteral("Eşleşen bölüm yok."), QStringLiteral("bolum-yok")));
        return;
    }
    sonuclar_->layout()->addWidget(
        new BolumTablosu(bolumler, [this](std::int64_t id) { durum_->bolumSec(id); }));
}

// Updates the form for one unit. The heading with the payer chips and the debt list are each
// rebuilt only when a text key made from their contents changes; the remaining fields are updated
// in place. This spares the focused chip during redraws that change nothing in it.
void AidatTahsilatEkrani::formuKur(const BolumDurumu& d, const std::optional<QString>& saat) {
    const auto ku = kurulum();
    KesintiOkuma& okuma = *ku->okuma();
    const auto odeyen = durum_->odeyenId();

    // Başlık ve ödeyen çipleri: bölüm, ödeyen ya da sakinler değişince yeniden kurulur.
    QString ustAnahtari = QString::number(d.ozet.id) + u':' + d.ozet.etiket + u':' +
                          (odeyen ? QString::number(*odeyen) : QString());
    // For unit 12 named "A-3" with payer 7, the key begins "12:A-3:7" and goes on with id, name
    // and role of each resident active today. Whatever the chips display must be part of the key,
    // or a change in it would not reach the screen. The filter matches the one used for the chips
    // below.
    for (const SakinOzeti& s : d.sakinler) {
        if (s.bugunEtkin) ustAnahtari += u':' + QString::number(s.cariId) + s.ad + s.rol;
    }
    if (ustAnahtari != ustAnahtari_) {
        ustAnahtari_ = ustAnahtari;
        tahsilatKutusunuBosalt(ust_);
        auto* l = static_cast<QVBoxLayout*>(ust_->layout());
        auto* satir = new QHBoxLayout;
        auto* ad = tahsilatBasligi(d.ozet.etiket, 2);
        ad->setObjectName(QStringLiteral("secili-bolum"));
        satir->addWidget(ad, 1);
        auto* degistir = new EtiketliDugme(
            QStringLiteral("Bölümü değiştir"), [this] { durum_->bolumSec(std::nullopt); }, false);
        degistir->setObjectName(QStringLiteral("bolumu-degistir"));
        satir->addWidget(degistir, 0, Qt::AlignTop);
        l->addLayout(satir);
        l->addWidget(tahsilatBasligi(QStringLiteral("Ödeyen"), 3));
        auto* cipler = new QWidget;
        cipler->setObjectName(QStringLiteral("aidat-odeyenler"));
        // The previous chips have just been removed, so the pointer and the message's field must
        // both move to the new container. Focus and field messages find the chips through this
        // pointer.
        odeyenler_ = cipler;
        odeyenIletisi_->setAlan(cipler);
        auto* cl = new AidatAkisDuzeni(cipler);
        for (const SakinOzeti& s : d.sakinler) {
            if (!s.bugunEtkin) continue;
            const QString rol = s.malik() ? QStringLiteral("Malik") : QStringLiteral("Kiracı");
            auto* cip = new Secenek({s.ad + QStringLiteral(", ") + rol,
                                     s.ad + QStringLiteral(" (") + rol + u')', odeyen == s.cariId,
                                     [this, id = s.cariId] { durum_->sakinSec(id); }, false});
            cip->setObjectName(QStringLiteral("odeyen-%1").arg(s.cariId));
            cl->addWidget(cip);
        }
        l->addWidget(cipler);
    }

    odeyenIletisi_->iletiGoster(durum_->akis()->iletisi(AidatTahsilatEkraniDurumu::kAlanOdeyen));
    // Without a payer there is no debt or amount to show. The fields below are left as they are
    // and are brought up to date by the redraw that follows the choice.
    odeme_->setVisible(odeyen.has_value());
    if (!odeyen) return;

    // Açık borçlar.
    const auto odenecek = okuVeya(
        "ödenecek borçlar", std::pair<std::vector<AcikBorc>, QString>({}, QStringLiteral("0.00")),
        [&] { return okuma.odenecekBorclar(d.ozet.id, *odeyen); });
    // Begins with "0" or "1" for the shortened flag, so even an empty debt list gives a key that
    // is not empty, and the first pass draws the line saying that there is no debt.
    QString borcAnahtari = QString::number(d.kisaltilmis);
    for (const AcikBorc& b : odenecek.first)
        borcAnahtari += u':' + b.aciklama + b.borcluAdi + b.acikTutar + b.vade.value_or(QString());
    if (borcAnahtari != borcAnahtari_) {
        borcAnahtari_ = borcAnahtari;
        tahsilatKutusunuBosalt(borclar_);
        auto* l = static_cast<QVBoxLayout*>(borclar_->layout());
        l->addWidget(tahsilatBasligi(QStringLiteral("Açık borçlar"), 3));
        // Tested before the empty list: when details were shortened, an empty list must not be
        // announced as having no open debt.
        if (d.kisaltilmis) {
            l->addWidget(
                tahsilatMetni(QStringLiteral("Borç ayrıntısı çok büyük; özet gösteriliyor."),
                              QStringLiteral("borc-kisaltilmis")));
        } else if (odenecek.first.empty()) {
            l->addWidget(tahsilatMetni(QStringLiteral("Açık borç görünmüyor."),
                                       QStringLiteral("acik-borc-yok")));
        } else {
            int i = 0;
            for (const AcikBorc& b : odenecek.first) {
                QString metin;
                // A second text is built alongside for the screen reader: commas in place of dots,
                // the word "vade" before the date and the amount in words.
                QString okunus =
                    b.aciklama + QStringLiteral(", ") + b.borcluAdi + QStringLiteral(", ");
                if (b.vade) {
                    metin = gun(*b.vade) + QStringLiteral(" · ");
                    okunus += QStringLiteral("vade ") + gun(*b.vade) + QStringLiteral(", ");
                }
                metin += b.aciklama + QStringLiteral(" · ") + b.borcluAdi + QStringLiteral(" · ") +
                         aidatTlTutari(b.acikTutar);
                okunus += aidatOkunusu(b.acikTutar);
                auto* satir = tahsilatMetni(metin, QStringLiteral("odenecek-borc-%1").arg(i++));
                satir->setAccessibleName(okunus);
                l->addWidget(satir);
            }
        }
    }

    // Tahmini toplam, tutar, fazla tutar notu, hesap ve açıklama.
    const QString beklenen = durum_->beklenenAcik().value_or(QStringLiteral("0"));
    QString toplam = QStringLiteral("Toplam açık (tahmini): ") + aidatTl(beklenen);
    QString toplamOkunus = QStringLiteral("Toplam açık (tahmini) ") + aidatOkunusu(beklenen);
    // Görünen satır "09:05 itibarıyla" der; okunuşta saat yalnız.
    if (saat) {
        toplam += QStringLiteral(" · ") + Metinler::itibariyla(*saat);
        toplamOkunus += QStringLiteral(", ") + *saat;
    }
    toplamAcik_->setText(toplam);
    toplamAcik_->setAccessibleName(toplamOkunus);
    // Written only when different, as with the search: an untouched field keeps its cursor while
    // the user types.
    if (tutar_->metin() != durum_->tutar()) tutar_->setMetin(durum_->tutar());
    tutar_->setIleti(durum_->akis()->iletisi(AidatTahsilatEkraniDurumu::kAlanTutar));
    KaydetCubugu::tutarRakami(tutarRakami_, durum_->tutar());
    // Only a note in the save bar; kaydet() does not stop on an amount above the debt.
    const auto fazla = durum_->fazla();
    fazla_->goster(fazla ? Metinler::fazlaTutar(aidatTl(*fazla)) : QString());

    const auto hesaplar = okuVeya("hesaplar", std::vector<HesapOzeti>(),
                                  [&] { return AidatTahsilatEkrani::hesaplar(okuma); });
    QList<std::int64_t> kimlikler;
    QStringList adlar;
    for (const HesapOzeti& h : hesaplar) {
        kimlikler << h.id;
        adlar << h.ad;
    }
    // Items and hesapKimlikleri_ are replaced together, since the selection handler turns an index
    // into an id through that list. Comparing first leaves the items alone in the many redraws
    // where the accounts are the same.
    if (kimlikler != hesapKimlikleri_ || adlar != hesapAdlari_) {
        const QSignalBlocker engel(hesap_);
        hesap_->clear();
        hesap_->addItems(adlar);
        hesapKimlikleri_ = kimlikler;
        hesapAdlari_ = adlar;
    }
    const auto kullanilan = durum_->kullanilanHesap(hesaplar);
    {
        const QSignalBlocker engel(hesap_);
        // Index -1 shows the placeholder. It results when there is no account, and also from
        // indexOf() when the chosen id is not in the list.
        hesap_->setCurrentIndex(kullanilan ? int(kimlikler.indexOf(*kullanilan)) : -1);
    }
    hesap_->setObjectName(QStringLiteral("aidat-hesap-") +
                          (kullanilan ? QString::number(*kullanilan) : QString()));
    hesapAlani_->ileti()->iletiGoster(
        durum_->akis()->iletisi(AidatTahsilatEkraniDurumu::kAlanHesap));
    if (aciklama_->text() != durum_->aciklama()) aciklama_->setText(durum_->aciklama());
}

// Called from yenile() only while a result is stored, which the dereference below depends on. The
// form is hidden and not deleted, so its widgets and the pointers to them stay valid for the next
// payment.
void AidatTahsilatEkrani::makbuzuGoster() {
    if (makbuz_) {
        makbuz_->yenile();  // yazıcı ayarı her yeniden çizimde okunur
        return;
    }
    const auto ku = kurulum();
    const YazmaSonucu& s = *durum_->sonuc();
    // The receipt's callback runs yeni(), which clears the result; the redraw after that removes
    // this widget again.
    makbuz_ =
        new MakbuzSonucu(s.geciciNumara, s.clientUuid.value_or(QString()),
                         durum_->kaydedilenTutar().value_or(QString()), durum_->kaydedilenOdeyen(),
                         ku->yazdirma(), [this] { durum_->yeni(); });
    icerik_->hide();
    layout()->addWidget(makbuz_);
}

}  // namespace lorbek
