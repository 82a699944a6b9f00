/*
 * Handles the cash count due when a user leaves a shared device: it decides whether a handover is
 * needed, shows the counting page, records the counts and prints the slips. The entry coroutine
 * yields true when the caller may go on, and false when the user gave up or a page is already
 * open. On the page, typed text goes into the state object, whose change signal makes the widget
 * redraw itself from that state. Handing over validates, writes the accounts in one service call,
 * prints, and then signals the page to close with true. The page may vanish during a wait, so the
 * later steps work from local copies and check that it still exists before using its state.
 */
#include "ekranlar/defter/kasa_devri.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "altyapi/koruma.h"
#include "arayuz/bildirim_cubugu.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/karakter_sayaci.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "hesap/dec.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

// One flag for the whole process: it is shared by the public query, the entry check and the guard
// below, whichever window asked.
bool& devirSayfasiAcik() {
    static bool acik = false;
    return acik;
}

// Bayrak, sayfanın beklenişi nasıl biterse bitsin (sonuç, hata, iptal edilen görev) iner.
struct DevirBayragi {
    DevirBayragi() { devirSayfasiAcik() = true; }
    ~DevirBayragi() { devirSayfasiAcik() = false; }
    // A copy's destructor would lower the flag while the page is still open, so copying is ruled
    // out.
    DevirBayragi(const DevirBayragi&) = delete;
    DevirBayragi& operator=(const DevirBayragi&) = delete;
};

// Gösterilen metni ve okunuşu ayrı olan canlı satır: okunuş değişince ekran okuyucuya bildirilir.
void farkGoster(CanliEtiket* e, const QString& metin, const QString& okunus) {
    // The comparison has to come before the setters, after which old and new would be equal. The
    // page refreshes on every keystroke, including in the note, so without it unchanged
    // differences would be announced again and again.
    const bool degisti = e->text() != metin || e->accessibleName() != okunus;
    e->setText(metin);
    e->setAccessibleName(okunus);
    e->setVisible(true);
    if (degisti) canliBolgeBildir(e);
}

// "1.250,50 ₺": ₺ bölünmez boşlukla tutarına bağlı (dar satırda alt satıra tek başına inmez).
QString tlMetni(const QString& tutar) {
    return tlGoster(Dec(tutar));
}

}  // namespace

bool kasaDevriEkraniAcik() {
    return devirSayfasiAcik();
}

// Looks up the setup from the widget's scope. Without a scope it passes null, which the other
// overload answers with true once it has ruled out an open page.
QCoro::Task<bool> kasaDevriGerekirse(QWidget* baglam, std::shared_ptr<OturumYoneticisi> oturum) {
    const KurulumKapsami* kapsam = KurulumKapsami::maybeOf(baglam);
    auto kapi = kasaDevriGerekirse(baglam, std::move(oturum), kapsam ? kapsam->kurulum() : nullptr);
    co_return co_await kapi;
}

QCoro::Task<bool> kasaDevriGerekirse(QWidget* baglam, std::shared_ptr<OturumYoneticisi> oturum,
                                     std::shared_ptr<KesintiKurulumu> kurulum) {
    // The answer is false here because the open page has not been settled yet; true would let a
    // second caller go on past it. Nothing is awaited between this check and raising the flag, so
    // two calls on the same thread cannot both get through.
    if (devirSayfasiAcik()) co_return false;
    const auto kasa = oturum ? oturum->acikKasa() : nullptr;
    // Without a shared session, an open till or a service to write with, there is nothing to hand
    // over and the caller goes on.
    if (!oturum || !oturum->paylasimli() || !kasa || !kurulum || !kurulum->kesintiServisi())
        co_return true;
    const qint64 kullanici = kasa->kullaniciId();
    const std::optional<An> bas = oturum->devirBasi(kullanici);
    if (!bas) co_return true;
    OturumKasasi vardiya;
    try {
        // Collects this user's movements since the shift start; the result also supplies the
        // accounts and expected amounts that the page shows.
        vardiya = kurulum->okuma()->oturumKasasi(kullanici, *bas);
    } catch (...) {
        // Okunamayan vardiya kullanıcıyı cihazda tutmaz; vardiya başı sonraki sefere kalır.
        korumaRaporu("kasa devri vardiyası", std::current_exception());
        co_return true;
    }
    if (!vardiya.hareketVar()) {
        // A shift without movements is ended in the session straight away, with no page and no
        // handover record.
        oturum->devirBitti(kullanici);
        co_return true;
    }
    // If writing is blocked, the handover could not be recorded, and a detached widget cannot host
    // the page. The caller goes on, but the shift is not marked as ended, unlike in the branch
    // above.
    if (kurulum->kesintiServisi()->yazmaEngeli() || !takiliMi(baglam)) co_return true;
    Gezgin* gezgin = Gezgin::of(baglam);
    if (!gezgin) co_return true;

    // Raised only after the last early return. It lives in the coroutine's frame, so it stays up
    // for as long as the page is awaited.
    DevirBayragi bayrak;
    auto* ekran = new KasaDevriEkrani(oturum, std::move(vardiya), kurulum);
    // Kök gezgine itilen sayfa kabuğun dışında kalır: kendi kurulum kapsamını taşır.
    if (KurulumKapsami::maybeOf(baglam)) kurulumKapsaminiTasi(ekran, baglam);
    auto sayfa = gezgin->it(ekran, QStringLiteral("kasa-devri"));
    const QVariant sonuc = co_await sayfa;
    // The page closes with true after a handover and with false on giving up. A page that goes
    // away without a value gives an invalid QVariant, which also reads as false.
    co_return sonuc.toBool();
}

// --- KasaDevriEkraniDurumu ---------------------------------------------------------------

KasaDevriEkraniDurumu::KasaDevriEkraniDurumu(QWidget* ekran,
                                             std::shared_ptr<OturumYoneticisi> oturum,
                                             OturumKasasi kasa,
                                             std::shared_ptr<KesintiKurulumu> kurulum, Saat saat)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      oturum_(std::move(oturum)),
      kasa_(std::move(kasa)),
      kurulum_(std::move(kurulum)),
      saat_(std::move(saat)),
      akis_(new FormAkisi(ekran, this, [this] {
          // Gives the form flow a snapshot of the entered values, under the same keys that the
          // fields are bound with. The print choice is not part of it.
          FormAkisi::Degerler d;
          for (auto it = sayilan.cbegin(); it != sayilan.cend(); ++it)
              d.insert(sayilanAlani(it.key()), it.value());
          d.insert(kAlanNot, notMetni);
          return d;
      })) {
    // An empty entry per account means the snapshot has all its keys from the start, before
    // anything is typed.
    for (const DevirHesabi& h : kasa_.hesaplar) sayilan.insert(h.hesapId, QString());
    yazdir = yaziciVar();
}

// Builds the key that ties an account's snapshot value, bound field and message together; account
// 7 becomes "sayilan-7". A different spelling in one place would leave messages without their
// field.
QString KasaDevriEkraniDurumu::sayilanAlani(std::int64_t hesapId) {
    return QStringLiteral("sayilan-") + QString::number(hesapId);
}

// Keeps the text as typed, even if it is not a valid amount; parsing is left to the difference and
// to the handover. The notification makes the page recompute the differences.
void KasaDevriEkraniDurumu::setSayilan(std::int64_t hesapId, const QString& metin) {
    sayilan[hesapId] = metin;
    bildir();
}

void KasaDevriEkraniDurumu::setNot(const QString& metin) {
    notMetni = metin;
    bildir();
}

// Without a setup the answer is false, which is also the fallback given to the guard. It sets the
// initial print choice and is asked again on each page refresh.
bool KasaDevriEkraniDurumu::yaziciVar() const {
    return kurulum_ && koruDegerle("yazıcı ayarı", false, [&] {
               auto servis = kurulum_->yazdirma();
               return servis.yaziciVar();
           });
}

// Counted minus expected, so a shortage is negative: 1200 counted against 1250.50 expected gives
// minus 50.50. Text that does not parse as an amount gives nullopt, which the page shows as a dash
// rather than as zero.
std::optional<QString> KasaDevriEkraniDurumu::fark(const DevirHesabi& hesap) const {
    const auto tutar = girisTutari(sayilan.value(hesap.hesapId));
    if (!tutar) return std::nullopt;
    return Dec::money(Dec(*tutar).minus(Dec(hesap.beklenen)));
}

// Runs in a fixed order: validate, copy what is needed later, write, update the page if it is
// still there, print, then report and close. The busy flag is lowered again only when the write is
// refused; after a successful write it stays up through printing until the page closes.
QCoro::Task<> KasaDevriEkraniDurumu::devret() {
    // Sürerken ve devir yazıldıktan sonra gelen basış (çift tıkın ikincisi, ikinci Enter) hiçbir
    // şey yapmaz.
    if (calisiyor_ || !akis_->kaydetmeyeHazir()) co_return;
    // İlk geçersiz alanın iletisi yanında; alan odakta ve görünür.
    std::optional<std::pair<QString, QString>> eksik;
    // Accounts already written from this page are skipped, since their counts are final. The loop
    // stops at the first problem, so one message is shown at a time.
    for (const DevirHesabi& h : kasa_.hesaplar) {
        if (yazilanlar_.contains(h.hesapId)) continue;
        if (const auto ileti = tutarHatasi(sayilan.value(h.hesapId), true)) {
            eksik = {sayilanAlani(h.hesapId), *ileti};
            break;
        }
    }
    // The note is checked only when the amounts raised no message, so an amount problem comes
    // first.
    if (!eksik && uzunlukAsildi(notMetni, kEnCokNot))
        eksik = {kAlanNot, uzunlukIletisi(QStringLiteral("Not"), kEnCokNot)};
    if (eksik) {
        akis_->ileti(eksik->first, eksik->second);
        co_return;
    }
    const auto hizmet = kurulum_ ? kurulum_->kesintiServisi() : nullptr;
    const auto acik = oturum_->acikKasa();
    if (!hizmet || !acik) co_return;
    const qint64 kullanici = acik->kullaniciId();
    // The name is read before the write because the session's user may have changed by the time
    // the slips are printed.
    const std::optional<QString> devreden =
        oturum_->kullanici() ? std::optional<QString>(oturum_->kullanici()->ad) : std::nullopt;
    // This copy of the shared pointer keeps the setup alive for printing even if the state object
    // and its own pointer are gone by then.
    const auto kurulum = kurulum_;
    // Sayfa yazım sürerken gidebilir (hesap ya da firma değişti, kilit): sonuç yine de sessiz
    // kalmaz. Fişler yazdırılır, sonuç kabuğun bildirim çubuğunda söylenir; sayfa gittikten sonra
    // durum nesnesine dokunulmaz, gerekenler şimdiden alınır.
    const bool yazdirilacak = yazdir;
    // A QPointer turns null if the bar is destroyed during the wait; the message then goes to
    // standard error instead.
    const QPointer<BildirimCubugu> kabukCubugu = BildirimCubugu::of(ekran_.data());

    // Set before the first wait, so a second press returns at the top of the method. The
    // notification lets the page lock its fields and buttons.
    calisiyor_ = true;
    hata_.reset();
    bildir();
    EkranBekcisi bekci(ekran_);
    // Bir sayfadaki bütün devirler aynı vardiya sonunu taşır (yeniden basışta da).
    if (!bitis_) bitis_ = saat_();
    // The time is held in the member, so a press at 18:00 that is refused and a retry at 18:05
    // both record 18:00 as the shift end.
    const An bitis = *bitis_;

    // Bütün hesapların devri ve vardiyanın sonu hizmette tek iş: ya hepsi yazılır ya hiçbiri;
    // sayfa bu arada giderse iş yine biter.
    const OturumKasasi vardiya = kasa_;
    // These two lists run in parallel: the same index means the same account. The inputs are moved
    // into the service, so the ids are kept separately to match the results afterwards.
    std::vector<KasaDevriGirdisi> girdiler;
    std::vector<std::int64_t> hesaplar;
    for (const DevirHesabi& h : vardiya.hesaplar) {
        if (yazilanlar_.contains(h.hesapId)) continue;
        KasaDevriGirdisi g;
        g.hesapId = h.hesapId;
        g.vardiyaBasi = vardiya.baslangic;
        g.vardiyaSonu = bitis;
        g.beklenen = h.beklenen;
        // The parsed amount is recorded here, not the text as typed.
        g.sayilan = girisTutari(sayilan.value(h.hesapId)).value_or(QString());
        g.not_ = notMetni;
        girdiler.push_back(std::move(g));
        hesaplar.push_back(h.hesapId);
    }
    // Works on a copy because the slip ids are needed for printing even when the page, and with it
    // the member, no longer exists.
    QStringList sira = sira_;
    std::vector<YazmaSonucu> sonuclar;
    // An exception leaves the result list empty. The size comparison below turns that into a
    // failure, so it needs no branch of its own.
    try {
        auto yazma = hizmet->kasaDevriniKaydet(std::move(girdiler), kullanici);
        sonuclar = co_await yazma;
    } catch (...) {
        korumaRaporu("kasa devri", std::current_exception());
    }
    // The size check matters because all_of is true for an empty list: two accounts and no results
    // would otherwise pass as success. It also makes indexing the results by account valid further
    // down.
    const bool tamam =
        sonuclar.size() == hesaplar.size() &&
        std::all_of(sonuclar.begin(), sonuclar.end(), [](const YazmaSonucu& r) { return r.ok; });
    // Sayfa gittiyse sonucu kabuk söyler.
    const auto kabugaSoyle = [kabukCubugu](const QString& metin) {
        if (kabukCubugu) {
            kabukCubugu->goster(metin);
            duyur(kabukCubugu.data(), metin);
        } else {
            std::fputs(qUtf8Printable(QStringLiteral("lorbek: kasa devri: ") + metin + u'\n'),
                       stderr);
        }
    };
    if (!tamam) {
        // The reason comes from the first result alone. If that one succeeded, has no message or
        // does not exist, the general write error is used.
        const QString red = !sonuclar.empty() && !sonuclar.front().ok
                                ? sonuclar.front().mesaj.value_or(kYazilamadi)
                                : kYazilamadi;
        // Hiçbir hesap yazılmadı, vardiya açık: kullanıcı cihazda kalır ve nedenini bilir.
        if (bekci.gitti()) {
            kabugaSoyle(kDevirKaydedilmedi + red);
            co_return;
        }
        // Lowering the busy flag unlocks the page for another try; the typed counts and the note
        // are still in the state.
        calisiyor_ = false;
        hata_ = red;
        bildir();
        co_return;
    }
    // Slip ids are appended in account order, which is also the printing order.
    for (std::size_t i = 0; i < hesaplar.size(); ++i)
        sira.append(sonuclar[i].clientUuid.value_or(QString()));
    // Only the on-screen state depends on the page. Marking the accounts as written locks their
    // fields and keeps them out of any later write.
    if (!bekci.gitti()) {
        for (std::size_t i = 0; i < hesaplar.size(); ++i)
            yazilanlar_.insert(hesaplar[i], sonuclar[i].clientUuid.value_or(QString()));
        sira_ = sira;
        bildir();
        duyur(ekran_, kDevirKaydedildi);
    }
    std::optional<QString> baskiHatasi;
    // Printing starts after the write has succeeded, so a printer failure changes the final
    // message but not the recorded handover.
    if (yazdirilacak) {
        YazdirmaServisi yazdirma = kurulum->yazdirma();
        for (const QString& kimlik : std::as_const(sira)) {
            auto baski = yazdirma.yazdir(kimlik, devreden);
            const YazdirmaSonucu s = co_await baski;
            // The first failure ends printing: with three slips and a fault on the second, the
            // third is not sent.
            if (!s.basarili) {
                baskiHatasi = Metinler::devirYazdirmaHatasi(s.mesaj.value_or(QString()));
                break;
            }
        }
    }
    if (bekci.gitti()) {
        // Devrin kaydedildiğini ya da fişin basılamadığını (devir kaydedildi) kabuk söyler.
        kabugaSoyle(baskiHatasi.value_or(kDevirKaydedildi));
        co_return;
    }
    // A print error is announced, yet the page still closes with true, because the handover itself
    // is recorded.
    if (baskiHatasi) duyur(ekran_, *baskiHatasi);
    // The form flow is told of the save before the signal, since the signal's handler closes the
    // page.
    akis_->kaydedildi(kDevirKaydedildi);
    emit devredildi();
}

// --- KasaDevriEkrani -----------------------------------------------------------------------

QWidget* KasaDevriEkrani::satir(const QString& etiket, const QString& tutar, bool guclu) {
    // The row is created without a parent; the layout it is added to gives it one.
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto* sol = new QLabel(etiket + u':');
    sol->setTextFormat(Qt::PlainText);
    sol->setWordWrap(true);
    auto* sag = new QLabel(tlMetni(tutar));
    sag->setTextFormat(Qt::PlainText);
    sag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (guclu) {
        for (QLabel* l : {sol, sag}) {
            QFont f = l->font();
            f.setWeight(QFont::Bold);
            l->setFont(f);
        }
    }
    // The label takes the spare width and wraps, while the amount keeps its natural width.
    h->addWidget(sol, 1);
    h->addWidget(sag, 0);
    // The row carries one spoken name that joins the label and the amount, so the two are heard
    // together.
    w->setAccessibleName(etiket + u' ' + tutarOkunusVeyaGosterim(Dec(tutar)));
    tekDugum(w, QAccessible::StaticText);
    return w;
}

// Builds one account's card and registers its input and difference label by account id. The
// refresh uses that label without a null check, so a card must exist for each account before the
// first refresh.
QWidget* KasaDevriEkrani::hesap(const DevirHesabi& h) {
    auto* kart = new QFrame;
    kart->setObjectName(QStringLiteral("devir-hesap-") + QString::number(h.hesapId));
    kart->setProperty("kart", true);
    kart->setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(kart);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(8);
    auto* ad = new QLabel(h.ad);
    // Account names are data. QLabel would otherwise detect markup in them, so plain text shows a
    // name exactly as it is stored.
    ad->setTextFormat(Qt::PlainText);
    ad->setWordWrap(true);
    baslikYap(ad, 3);
    l->addWidget(ad);
    l->addWidget(satir(QStringLiteral("Oturum başı (tahmini)"), h.acilis));
    if (!h.sunucuBakiyesiVar) {
        auto* not_ =
            new QLabel(QStringLiteral("Sunucudan bakiye henüz inmedi; oturum başı 0 sayıldı."));
        not_->setTextFormat(Qt::PlainText);
        not_->setWordWrap(true);
        not_->setProperty("ikincil", true);
        l->addWidget(not_);
    }
    l->addWidget(satir(QStringLiteral("Oturumda giren"), h.giris));
    l->addWidget(satir(QStringLiteral("Oturumda çıkan"), h.cikis));
    l->addWidget(satir(QStringLiteral("Beklenen nakit"), h.beklenen, true));
    // The id is copied because the handler below outlives this call and needs to know which
    // account it serves.
    const std::int64_t id = h.hesapId;
    TutarAlani::Ayar a;
    a.etiket = QStringLiteral("Sayılan nakit");
    // An empty till is a valid count, so zero must be accepted.
    a.sifirOlabilir = true;
    a.gonderince = [this](QString) { devretBaslat(); };
    auto* alan = new TutarAlani(a);
    alan->setObjectName(QStringLiteral("devir-sayilan-") + QString::number(id));
    // Her değişiklik (yazılan ya da konan metin) farkı yeniden hesaplatır.
    connect(alan->alan(), &QLineEdit::textChanged, this,
            korumali("sayılan nakit", [this, id](const QString& m) { durum_->setSayilan(id, m); }));
    alanlar_.insert(id, alan);
    // The binding uses the same key as the snapshot and the message lookup during a refresh.
    durum_->akis()->alanBagla(KasaDevriEkraniDurumu::sayilanAlani(id), alan->alan(), alan);
    l->addWidget(alan);
    auto* fark = new CanliEtiket;
    fark->setObjectName(QStringLiteral("devir-fark-") + QString::number(id));
    farklar_.insert(id, fark);
    l->addWidget(fark);
    return kart;
}

// The state object is created in the initializer list because the cards below read its accounts
// and bind to its form flow. The signals are connected once the widgets exist, and a first refresh
// then fills them.
KasaDevriEkrani::KasaDevriEkrani(std::shared_ptr<OturumYoneticisi> oturum, OturumKasasi kasa,
                                 std::shared_ptr<KesintiKurulumu> kurulum, QWidget* ust)
    : QWidget(ust),
      durum_(
          new KasaDevriEkraniDurumu(this, std::move(oturum), std::move(kasa), std::move(kurulum))) {
    setObjectName(QStringLiteral("ekran-kasa-devri"));
    setProperty("sayfa", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    auto* kaydirma = kaydirmaAlani();
    kaydirma->setFocusPolicy(Qt::NoFocus);
    kok->addWidget(kaydirma, 1);

    auto* icerik = new QWidget;
    icerik->setProperty("sayfa", true);
    auto* l = new QVBoxLayout(icerik);
    // Yanlar formların çubuğuyla aynı hizada.
    l->setContentsMargins(16, 24, 16, 24);
    l->setSpacing(16);
    auto* baslik = new QLabel(QStringLiteral("Kasa devri"));
    baslik->setTextFormat(Qt::PlainText);
    baslikYap(baslik, 1);
    l->addWidget(baslik);
    auto* aciklama = new QLabel(
        QStringLiteral("Kullanıcı değişmeden önce kasadaki nakdi sayın. Devir deftere yazılmaz; "
                       "fark varsa yöneticiye bildirilir."));
    aciklama->setTextFormat(Qt::PlainText);
    aciklama->setWordWrap(true);
    l->addWidget(aciklama);
    for (const DevirHesabi& h : durum_->kasa().hesaplar) l->addWidget(hesap(h));

    not_ = new QLineEdit;
    not_->setObjectName(QStringLiteral("devir-not"));
    auto* notAlani = new EtiketliAlan(QStringLiteral("Not (isteğe bağlı)"), not_);
    notIletisi_ = notAlani->ileti();
    // Uzun not kesilmez: sınırı sayaç ve devrederken alanın iletisi söyler.
    auto* sayac = new KarakterSayaci(not_, KasaDevriEkraniDurumu::kEnCokNot);
    sayac->setObjectName(QStringLiteral("devir-not-sayaci"));
    notAlani->layout()->addWidget(sayac);
    l->addWidget(notAlani);
    connect(not_, &QLineEdit::textChanged, this,
            korumali("devir notu", [this](const QString& m) { durum_->setNot(m); }));
    durum_->akis()->alanBagla(KasaDevriEkraniDurumu::kAlanNot, not_, notAlani);

    yazdir_ = new QCheckBox(QStringLiteral("Devir fişi yazdır"));
    yazdir_->setObjectName(QStringLiteral("devir-yazdir"));
    // The initial value is set before connecting, so it does not come back through the handler.
    yazdir_->setChecked(durum_->yazdir);
    connect(yazdir_, &QCheckBox::toggled, this,
            korumali("devir fişi seçimi", [this](bool b) { durum_->yazdir = b; }));
    l->addWidget(yazdir_);

    l->addStretch(1);
    // Her alanda (not, onay kutusu dahil) Enter devreder; boş sayılan alanı varsa oraya gidilir.
    enterleKaydet(icerik, [this] { devretBaslat(); });
    auto* govde = new FormGovdesi(icerik);
    govde->setProperty("sayfa", true);
    kaydirma->setWidget(govde);

    // Ret ve düğmeler formların kaydırılmayan çubuğunda: kaç hesap olursa olsun "Devret ve çık"
    // kesilmez, reddin nedeni yanında okunur.
    tamam_ = new KaydetDugmesi({QStringLiteral("Devret ve çık"), [this] { devretBaslat(); }});
    tamam_->setObjectName(QStringLiteral("devir-kaydet"));
    tamam_->dugme()->setObjectName(QStringLiteral("devir-tamam"));
    cubuk_ = new KaydetCubugu(QStringLiteral("devir"), tamam_);
    cubuk_->setObjectName(QStringLiteral("devir-cubugu"));
    cubuk_->red()->setObjectName(QStringLiteral("devir-hata"));
    vazgec_ = new EtiketliDugme(
        QStringLiteral("Vazgeç"),
        [this] {
            // Giving up is ignored during a write or printing. Otherwise false becomes the page's
            // result, and the waiting caller knows not to go on.
            if (!durum_->calisiyor()) Gezgin::kapat(this, false);
        },
        false);
    vazgec_->setObjectName(QStringLiteral("devir-vazgec"));
    cubuk_->ikincilEkle(vazgec_);
    // Devrederken denetlenen rakam: her hesabın sayılan nakdi düğmenin yanında.
    for (const DevirHesabi& h : durum_->kasa().hesaplar) {
        // These labels start without a value; the refresh fills them from the typed counts.
        sayilanRakamlari_.insert(h.hesapId,
                                 cubuk_->rakamEkle(QStringLiteral("devir-sayilan-rakami-") +
                                                   QString::number(h.hesapId)));
    }
    kok->addWidget(cubuk_);

    connect(durum_, &Gozlenebilir::degisti, this, korumali("kasa devri", [this] { guncelle(); }));
    connect(durum_->akis(), &Gozlenebilir::degisti, this,
            korumali("kasa devri", [this] { guncelle(); }));
    connect(durum_, &KasaDevriEkraniDurumu::devredildi, this,
            korumali("kasa devri bitti", [this] { Gezgin::kapat(this, true); }));
    // No signal has fired yet, so this first call sets the dash for uncounted accounts and the
    // visibility of the print choice.
    guncelle();
}

// Shared by Enter in an amount field, Enter elsewhere on the page and the button. One key press
// may arrive twice, and the busy check in the handover absorbs the repeat.
void KasaDevriEkrani::devretBaslat() {
    korumaliBaslat("kasa devri", durum_->devret());
}

// Redraws everything from the state and keeps nothing of its own, so it can run after any change,
// in any order. Both the state object and the form flow trigger it.
void KasaDevriEkrani::guncelle() {
    const bool calisiyor = durum_->calisiyor();
    for (const DevirHesabi& h : durum_->kasa().hesaplar) {
        CanliEtiket* f = farklar_.value(h.hesapId);
        const auto fark = durum_->fark(h);
        // There are three cases: no valid count shows a dash and a spoken hint, zero is stated in
        // words, and any other value is shown as a signed amount with its own spoken form.
        if (!fark) {
            farkGoster(f, QStringLiteral("Fark: —"),
                       QStringLiteral("Fark, sayılan nakit girilince hesaplanır."));
        } else if (Dec(*fark).isZero()) {
            farkGoster(f, QStringLiteral("Fark yok"), QStringLiteral("Fark yok"));
        } else {
            farkGoster(f, QStringLiteral("Fark: ") + tlMetni(*fark),
                       Metinler::devirFarki(tutarOkunusVeyaGosterim(Dec(*fark))));
        }
        // Bu sayfada yazılmış hesabın sayısı artık değişmez.
        if (TutarAlani* a = alanlar_.value(h.hesapId))
            a->setEnabled(!calisiyor && !durum_->yazilanlar().contains(h.hesapId));
    }
    not_->setEnabled(!calisiyor);
    // The printer is checked anew at each refresh, so the choice appears or disappears with the
    // setting while its stored value stays as it was.
    yazdir_->setVisible(durum_->yaziciVar());
    yazdir_->setEnabled(!calisiyor);
    // Doğrulama iletileri alanlarının yanında; yazma hizmetinin reddi düğmenin yanında.
    const FormAkisi& akis = *durum_->akis();
    // All the amount fields are updated, not just the one at fault, so a message that no longer
    // applies does not linger.
    for (auto it = alanlar_.cbegin(); it != alanlar_.cend(); ++it)
        it.value()->setIleti(akis.iletisi(KasaDevriEkraniDurumu::sayilanAlani(it.key())));
    notIletisi_->iletiGoster(akis.iletisi(KasaDevriEkraniDurumu::kAlanNot));
    // With a single account the figure by the button is labelled as the counted cash; with
    // several, account names tell the figures apart.
    const bool tekHesap = durum_->kasa().hesaplar.size() == 1;
    for (const DevirHesabi& h : durum_->kasa().hesaplar) {
        if (QLabel* r = sayilanRakamlari_.value(h.hesapId))
            KaydetCubugu::tutarRakami(r, durum_->sayilan.value(h.hesapId),
                                      tekHesap ? QStringLiteral("Sayılan nakit") : h.ad, true);
    }
    cubuk_->satirlar(durum_->hata(), std::nullopt);
    // An empty function takes the place of the handler while work is running, so the button has
    // nothing to start.
    tamam_->setBasinca(calisiyor ? std::function<void()>() : [this] { devretBaslat(); });
    vazgec_->setEnabled(!calisiyor);
}

}  // namespace lorbek
