/*
 * Shows the locally stored records in three tabs, with search, sync, cancel, reprint and a link to
 * the web panel. KayitlarEkraniDurumu holds the tab, search box, message and sync flag; its
 * degisti signal and typing in the box both ask for a rebuild. kur then rereads and filters the
 * records, updates the header in place and lets listeyiKur draw a table or cards. Requests from
 * the shell and the assistant channel are taken only while the screen is visible. The actions are
 * coroutines that check after waiting whether the screen is still there before they touch it.
 */
#include "ekranlar/defter/kayitlar_ekrani.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "altyapi/yakalanan_hata.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/gezgin.h"
#include "arayuz/simgeler.h"
#include "arayuz/tema.h"
#include "ekranlar/defter/iptal_diyalogu.h"
#include "ekranlar/defter/kayit_karti.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/hata_metni.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "hatalar.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ses/asistan_kanali.h"
#include "ses/ses_taslagi.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

// The order is shared: sekmeler_, the object names in the constructor, the texts in kur and the
// indexes in sekme() all follow it. Reordering here means changing those places too.
constexpr std::array<KayitDurumu, 3> kKayitSekmeleri = {KayitDurumu::bekliyor, KayitDurumu::kabul,
                                                        KayitDurumu::ret};

// A null reader gives an empty list, the same result as data that cannot be read. Exceptions other
// than Hata still reach the caller.
std::vector<KayitOzeti> kayitlariOku(KesintiOkuma* okuma, KayitDurumu durum) {
    if (!okuma) return {};
    try {
        return okuma->kayitlar(durum);
    } catch (const Hata&) {
        return {};  // okunamayan yerel veri: ekran boş listeyle kullanılabilir kalır
    }
}

// Compares exact type codes, so a new printable record type gets no reprint button until it is
// added here.
bool yenidenYazdirilir(const KayitOzeti& k) {
    return k.tur == QStringLiteral("sale.create") || k.tur == QStringLiteral("aidat.collect") ||
           k.tur == QStringLiteral("shift.handover");
}

std::vector<VeriSutunu<KayitOzeti>> kayitSutunlari(const KayitlarEkraniDurumu* durum) {
    using S = VeriSutunu<KayitOzeti>;
    // The column functions stay with the table and run later, so they hold a guarded pointer and
    // look up the tab at call time. Once the state object is gone, retMi answers false.
    const QPointer<const KayitlarEkraniDurumu> d(durum);
    auto retMi = [d] { return d && d->durum == KayitDurumu::ret; };
    S tur;
    tur.baslik = QStringLiteral("Tür");
    tur.deger = [](const KayitOzeti& k) { return std::optional<QString>(k.turAdi()); };
    // On the rejected tab the refusal reason takes the single line under the type, even if the
    // record also has an attachment refusal.
    tur.altMetin = [retMi](const KayitOzeti& k) -> std::optional<QString> {
        if (retMi()) return redMetni(k);
        if (k.ekRedMesaji) return Metinler::fisYuklenemedi(*k.ekRedMesaji);
        return std::nullopt;
    };
    tur.vurgu = [retMi](const KayitOzeti&) { return retMi(); };
    tur.dardaKalir = true;
    tur.genislik = 110;
    S karsi;
    karsi.baslik = QStringLiteral("Karşı taraf");
    karsi.deger = [](const KayitOzeti& k) { return k.karsiTaraf; };
    karsi.dardaKalir = true;
    karsi.genislik = 140;
    S no;
    no.baslik = QStringLiteral("No");
    no.deger = [](const KayitOzeti& k) { return kayitlar_ekrani::numara(k); };
    no.genislik = 110;
    S tarih;
    tarih.baslik = QStringLiteral("Tarih");
    tarih.deger = [](const KayitOzeti& k) {
        return std::optional<QString>(kayitlar_ekrani::tarih(k.zaman));
    };
    // Sorting uses the raw time count, because the shown text starts with the day: as text,
    // 01.01.2025 would come before 31.12.2024.
    tarih.siralamaAnahtari = [](const KayitOzeti& k) {
        return SiraAnahtari(qint64(k.zaman.time_since_epoch().count()));
    };
    tarih.dardaKalir = true;
    tarih.kisalmaz = true;
    tarih.genislik = 104;
    S tutar;
    tutar.baslik = QStringLiteral("Tutar");
    tutar.tur = SutunTuru::tutar;
    tutar.deger = [](const KayitOzeti& k) { return k.tutar; };
    tutar.dardaKalir = true;
    tutar.genislik = 104;
    return {tur, karsi, no, tarih, tutar};
}

}  // namespace

// --- KayitlarEkraniDurumu ------------------------------------------------------------------

KayitlarEkraniDurumu::KayitlarEkraniDurumu(KayitlarEkrani* ekran)
    : QObject(ekran), arama(new QLineEdit(ekran)), ekran_(ekran) {}

// Cuts the connections before the members are destroyed, so a signal arriving during destruction
// cannot run a callback on a half-destroyed object.
KayitlarEkraniDurumu::~KayitlarEkraniDurumu() {
    disconnect(istekBagi_);
    disconnect(kanalBagi_);
    disconnect(gezinmeBagi_);
}

bool KayitlarEkraniDurumu::gosteriliyor() const {
    return takiliMi(ekran_) && ekran_->isVisible();
}

// Can be called repeatedly: each source is compared with the stored pointer and rewired only when
// it has changed, so connections do not pile up. A change in the shell runs this method again,
// which is how a replaced request object is noticed.
void KayitlarEkraniDurumu::bagimliliklariOku() {
    KabukGezinmesi* gezinme = KabukGezinmesi::maybeOf(ekran_);
    if (gezinme != gezinme_) {
        disconnect(gezinmeBagi_);
        gezinme_ = gezinme;
        if (gezinme) {
            gezinmeBagi_ = connect(gezinme, &KabukGezinmesi::degisti, this,
                                   korumali("kayıtlar: kabuk", [this] { bagimliliklariOku(); }));
        }
    }
    GezinmeIstegi* yeniIstek = gezinme ? gezinme->istek() : nullptr;
    if (yeniIstek != istek) {
        disconnect(istekBagi_);
        istek = yeniIstek;
        if (yeniIstek) {
            // Listening covers later requests; the direct call after it picks up one that was
            // already waiting when the object was found.
            istekBagi_ = yeniIstek->dinle(this, [this] { istektan(); });
            istektan();
        }
    }
    AsistanKanali* yeniKanal = AsistanKanaliKapsami::of(ekran_);
    if (yeniKanal != kanal) {
        disconnect(kanalBagi_);
        kanal = yeniKanal;
        if (yeniKanal) {
            kanalBagi_ = yeniKanal->dinle(this, [this] { kanaldan(); });
            // A waiting draft is handled on the next turn of the event loop, after the current
            // update has finished, because kanaldan may switch tabs and open the cancel dialog.
            QTimer::singleShot(0, this, korumali("kayıtlar: kanal", [this] { kanaldan(); }));
        }
    }
}

// While the screen is hidden it returns before al(), leaving the request unread; showEvent calls
// again. A value other than the three tab names changes nothing.
void KayitlarEkraniDurumu::istektan() {
    if (!istek || !gosteriliyor()) return;
    const std::optional<QString> alt = istek->al();
    if (!alt) return;
    if (*alt == QStringLiteral("ret")) {
        sekmeSec(KayitDurumu::ret);
    } else if (*alt == QStringLiteral("bekliyor")) {
        sekmeSec(KayitDurumu::bekliyor);
    } else if (*alt == QStringLiteral("kabul")) {
        sekmeSec(KayitDurumu::kabul);
    }
}

// The draft carries only an identifier, so the record is looked up afresh among the pending and
// accepted ones and must still be cancellable. A match switches to its tab first, then starts the
// same cancel flow as the button, which still asks for a reason.
void KayitlarEkraniDurumu::kanaldan() {
    if (!kanal || !gosteriliyor()) return;
    const auto taslak = kanal->al<IptalTaslagi>();
    if (!taslak) return;
    KesintiOkuma* okuma = ekran_->okuma().get();
    for (KayitDurumu d : {KayitDurumu::bekliyor, KayitDurumu::kabul}) {
        for (const KayitOzeti& k : kayitlariOku(okuma, d)) {
            if (k.clientUuid != taslak->clientUuid || !k.iptalEdilebilir) continue;
            sekmeSec(d);
            korumaliBaslat("kayıt iptali", iptal(k));
            return;
        }
    }
    // Kayıt artık iptal edilemiyor ya da listede yok: taslak sessizce düşer.
}

void KayitlarEkraniDurumu::sekmeSec(KayitDurumu d) {
    durum = d;
    emit degisti();
}

// The text is stored as well as announced, since kur writes the message label again from these
// fields on each rebuild.
void KayitlarEkraniDurumu::bildir(const QString& metin, bool hata) {
    mesaj = metin;
    mesajHata = hata;
    emit degisti();
    duyur(ekran_, metin);
}

// Empty text matches everything. Otherwise both sides go through aramaMetni and a partial hit is
// enough: "12" finds number 4123. Missing fields are skipped, and the amount and date are not
// searched.
bool KayitlarEkraniDurumu::eslesir(const KayitOzeti& ozet, const QString& metin) {
    if (metin.isEmpty()) return true;
    const QString anahtar = aramaMetni(metin.trimmed());
    const std::optional<QString> adaylar[] = {ozet.geciciNumara, ozet.kesinNumara, ozet.karsiTaraf,
                                              ozet.turAdi()};
    for (const auto& a : adaylar) {
        if (a && aramaMetni(*a).contains(anahtar)) return true;
    }
    return false;
}

// Takes the summary by value: callers pass records from lists that may be gone by the time the
// dialog is answered, while the coroutine keeps its own copy.
QCoro::Task<> KayitlarEkraniDurumu::iptal(KayitOzeti ozet) {
    EkranBekcisi bekci(ekran_);
    auto soru = IptalDiyalogu::ac(ekran_, ozet);
    const std::optional<QString> gerekce = co_await soru;
    if (!gerekce || bekci.gitti()) co_return;
    // The service is fetched after the dialog closes, not before, so the write uses whatever is
    // open at that moment.
    const auto hizmet = ekran_->servis();
    if (!hizmet) {
        bildir(QStringLiteral("İptal yazılamadı: şirket verisi açık değil."), true);
        co_return;
    }
    YazmaSonucu sonuc;
    try {
        auto yazma = hizmet->kaydiIptalEt(ozet.clientUuid, *gerekce);
        sonuc = co_await yazma;
    } catch (...) {
        // A thrown error becomes a refused result, so failure by exception and failure by return
        // value share the reporting below.
        sonuc = YazmaSonucu::red(ekranHatasi("iptal yazma", std::current_exception(),
                                             QStringLiteral("İptal yazılamadı; yeniden deneyin.")));
    }
    if (bekci.gitti()) co_return;
    if (sonuc.ok) {
        bildir(QStringLiteral("İptal kaydı yazıldı."), false);
    } else {
        bildir(sonuc.mesaj.value_or(QStringLiteral("İptal yazılamadı.")), true);
    }
}

// A second call while one is running returns at once. The flag is set before the first message and
// cleared before the last, because each message triggers a rebuild and kur enables or disables the
// button from this flag.
QCoro::Task<> KayitlarEkraniDurumu::esitle() {
    const auto hizmet = ekran_->servis();
    if (esitleniyor || !hizmet) co_return;
    EkranBekcisi bekci(ekran_);
    esitleniyor = true;
    bildir(QStringLiteral("Eşitleniyor."), false);
    bool hataVar = false;
    try {
        auto is = hizmet->simdiEsitle();
        co_await is;
    } catch (...) {
        beklenmedikseRaporla("kayıtlar: şimdi eşitle");
        hataVar = true;
    }
    if (bekci.gitti()) co_return;
    esitleniyor = false;
    // Finishing without an exception is not enough; the queue must be empty too. If 5 records were
    // waiting and 2 remain, the user is told that sending failed and will be retried.
    if (hataVar || hizmet->bekleyen() != 0) {
        bildir(QStringLiteral("Gönderilemedi; bağlantı gelince yeniden denenecek."), true);
    } else {
        bildir(QStringLiteral("Tüm kayıtlar gönderildi."), false);
    }
}

QCoro::Task<> KayitlarEkraniDurumu::webdeCoz() {
    KurulumKapsami* kapsam = KurulumKapsami::maybeOf(ekran_);
    EkranBekcisi bekci(ekran_);
    // Starts as a failure, so a screen without an installation scope reports that the address
    // could not be opened. An already signed-in panel needs no message.
    WebAcmaSonucu sonuc = WebAcmaSonucu::acilamadi;
    if (kapsam) {
        auto ac = kapsam->webAc(QStringLiteral("esitleme-kutusu"));
        sonuc = co_await ac;
    }
    if (bekci.gitti()) co_return;
    switch (sonuc) {
        case WebAcmaSonucu::girisli:
            break;
        case WebAcmaSonucu::girisGerekebilir:
            bildir(QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir."), false);
            break;
        case WebAcmaSonucu::acilamadi:
            bildir(QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın."), true);
            break;
    }
}

QCoro::Task<> KayitlarEkraniDurumu::yazdir(KayitOzeti ozet) {
    const auto kok = ekran_->kurulum();
    if (!kok) co_return;
    EkranBekcisi bekci(ekran_);
    YazdirmaSonucu sonuc;
    try {
        // The service object is a local that lives in the coroutine until printing ends, so the
        // task started from it does not outlast it.
        auto servis = kok->yazdirma();
        auto is = servis.yazdir(ozet.clientUuid);
        sonuc = co_await is;
    } catch (...) {
        sonuc = YazdirmaSonucu::hata(ekranHatasi("fiş yazdırma", std::current_exception(),
                                                 QStringLiteral("Fiş yazdırılamadı.")));
    }
    if (bekci.gitti()) co_return;
    if (sonuc.basarili) {
        bildir(QStringLiteral("Fiş yazdırıldı."), false);
    } else {
        bildir(sonuc.mesaj.value_or(QStringLiteral("Yazdırılamadı.")), true);
    }
}

// Builds the card and connects its buttons to the coroutines above. With kapat set, the card sits
// in the bottom sheet, and that sheet is closed before the action starts so the cancel dialog does
// not open on top of it.
KayitKarti* KayitlarEkraniDurumu::kart(const KayitOzeti& ozet, bool kapat) {
    QPointer<KayitlarEkrani> ekran(ekran_);
    auto sar = [ekran, kapat](std::function<void()> is) -> std::function<void()> {
        return [ekran, kapat, is] {
            // The state object is a child of the screen, so this check also covers the this
            // pointer captured by the wrapped actions.
            if (!ekran) return;
            if (kapat) {
                if (Gezgin* g = Gezgin::of(ekran)) g->cik();
            }
            is();
        };
    };
    auto iptalEt = sar([this, ozet] { korumaliBaslat("kayıt iptali", iptal(ozet)); });
    auto webde = sar([this] { korumaliBaslat("web'de çöz", webdeCoz()); });
    std::function<void()> yazdirma;
    // All three conditions are needed: a printer, a printable type and a record that was not
    // refused. Otherwise the callback stays empty and the card shows no reprint button.
    if (ekran_->yaziciVar() && yenidenYazdirilir(ozet) && durum != KayitDurumu::ret) {
        yazdirma = sar([this, ozet] { korumaliBaslat("yeniden yazdırma", yazdir(ozet)); });
    }
    return new KayitKarti(ozet, durum, iptalEt, webde, yazdirma);
}

// --- KayitlarEkrani ---------------------------------------------------------------------------

KayitlarEkrani::KayitlarEkrani(Saat saat, QWidget* ust)
    : DefterTabani(std::move(saat), ust), durum_(new KayitlarEkraniDurumu(this)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* kaydirma = defterKaydirma(QStringLiteral("ekran-kayitlar"), this);
    l->addWidget(kaydirma);

    // Sekmeler, eşitle düğmesi, ileti ve arama: her kurulumda yerinde güncellenir (odak ve
    // yazılan metin kaybolmasın).
    ust_ = new QWidget(this);
    auto* ul = new QVBoxLayout(ust_);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(8);
    auto* sekmeKaydirma = new QScrollArea(ust_);
    sekmeKaydirma->setObjectName(QStringLiteral("kayit-sekmeleri"));
    sekmeKaydirma->setFrameShape(QFrame::NoFrame);
    sekmeKaydirma->setWidgetResizable(true);
    sekmeKaydirma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sekmeKaydirma->viewport()->setProperty("sayfa", true);  // temanın yüzey rengi
    auto* sekmeSatiri = new QWidget;
    sekmeSatiri->setProperty("sayfa", true);
    auto* sl = new QHBoxLayout(sekmeSatiri);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(6);
    const QString sekmeAnahtarlari[] = {QStringLiteral("kayit-sekme-bekliyor"),
                                        QStringLiteral("kayit-sekme-kabul"),
                                        QStringLiteral("kayit-sekme-ret")};
    for (size_t i = 0; i < kKayitSekmeleri.size(); ++i) {
        const KayitDurumu d = kKayitSekmeleri[i];
        // The tabs are created without text; kur fills in the captions and counts and marks the
        // selected one.
        sekmeler_[i] =
            new Secenek({QString(), std::nullopt, false, [this, d] { durum_->sekmeSec(d); }, true},
                        sekmeSatiri);
        sekmeler_[i]->setObjectName(sekmeAnahtarlari[i]);
        sl->addWidget(sekmeler_[i]);
    }
    sl->addStretch(1);
    sekmeKaydirma->setWidget(sekmeSatiri);
    sekmeKaydirma->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ul->addWidget(sekmeKaydirma);

    esitleDugmesi_ = new EtiketliDugme(
        QStringLiteral("Şimdi eşitle"),
        [this] { korumaliBaslat("şimdi eşitle", durum_->esitle()); }, false, ust_);
    esitleDugmesi_->setObjectName(QStringLiteral("kayit-esitle"));
    ul->addWidget(esitleDugmesi_, 0, Qt::AlignLeft);

    mesajEtiketi_ = new CanliEtiket(ust_);
    mesajEtiketi_->setObjectName(QStringLiteral("kayit-mesaj"));
    ul->addWidget(mesajEtiketi_);

    QLineEdit* arama = durum_->arama;
    // The box is owned by the header, not by a page, so the typed text survives when the page is
    // rebuilt.
    arama->setParent(ust_);
    arama->setObjectName(QStringLiteral("kayit-arama"));
    arama->setPlaceholderText(QStringLiteral("Numara, ad ya da tür ile ara"));
    arama->setAccessibleName(QStringLiteral("Numara, ad ya da tür ile ara"));
    arama->setMinimumHeight(48);
    connect(arama, &QLineEdit::textChanged, this, [this] { yenidenKurIste(); });
    ul->addWidget(defterAramaSatiri(arama, ust_));

    bos_ = defterEtiketi(QStringLiteral("Gösterilecek kayıt yok."), ust_);
    bos_->setObjectName(QStringLiteral("kayit-yok"));
    bos_->hide();
    ul->addWidget(bos_);

    // The view calls back into sayfaKur, which places ust_ in the page, so the header has to be
    // complete before this point.
    gorunum_ = new ListeGorunumu(metaOku(), metaYaz(), QStringLiteral("kayitlar"),
                                 [this](QWidget* baglam, bool tablo, GorunumDugmesi* dugme) {
                                     return sayfaKur(baglam, tablo, dugme);
                                 });
    gorunum_->setProperty("sayfa", true);  // temanın yüzey rengi
    kaydirma->setWidget(gorunum_);
    connect(durum_, &KayitlarEkraniDurumu::degisti, this, [this] { yenidenKurIste(); });
}

Secenek* KayitlarEkrani::sekme(KayitDurumu d) const {
    return sekmeler_[size_t(d == KayitDurumu::bekliyor ? 0 : d == KayitDurumu::kabul ? 1 : 2)];
}

// Null while cards are shown or the list is empty.
VeriTablosuTabani* KayitlarEkrani::tablo() const {
    return tablo_.data();
}

void KayitlarEkrani::bagimliliklarDegisti() {
    // Görünüm seçimi kökün veritabanında: kök bulununca (ya da değişince) yeniden okunur.
    gorunum_->yenile();
    durum_->bagimliliklariOku();
}

// Requests that arrived while the screen was hidden were left unread, so both sources are asked
// again here. The explicit istektan call matters when the request object is unchanged, as
// bagimliliklariOku then does not make it.
void KayitlarEkrani::showEvent(QShowEvent* e) {
    DefterTabani::showEvent(e);
    durum_->bagimliliklariOku();
    durum_->istektan();
    QTimer::singleShot(0, durum_, korumali("kayıtlar: kanal", [this] { durum_->kanaldan(); }));
}

// Called for a new page, for example after a switch between table and cards. The header is moved
// over, not recreated, and the list is drawn from kayitlar_ without rereading the records.
QWidget* KayitlarEkrani::sayfaKur(QWidget* baglam, bool tablo, GorunumDugmesi* dugme) {
    auto* sayfa = new QWidget(baglam);
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 16, 0, 16);
    l->setSpacing(8);
    auto* baslik = new QLabel(QStringLiteral("Kayıtlar"));
    baslikYap(baslik, 1);
    auto* bv = new BaslikVeGorunum(baslik, dugme, sayfa);
    auto kenarli = [&](QWidget* w) {
        auto* kap = new QWidget(sayfa);
        auto* kl = new QVBoxLayout(kap);
        kl->setContentsMargins(16, 0, 16, 0);
        kl->addWidget(w);
        l->addWidget(kap);
    };
    kenarli(bv);
    kenarli(ust_);
    // Qt hides a widget when it gets a new parent, so the moved header is shown explicitly.
    ust_->show();
    liste_ = new QWidget(sayfa);
    listeDuzeni_ = new QVBoxLayout(liste_);
    // The table brings its own 16 pixel side space through yanBosluk, so the container adds that
    // margin only for cards.
    listeDuzeni_->setContentsMargins(tablo ? 0 : 16, 0, tablo ? 0 : 16, 0);
    listeDuzeni_->setSpacing(12);
    l->addWidget(liste_);
    l->addStretch(1);
    // The old table belongs to the previous page. Clearing the pointer makes listeyiKur create a
    // new one here instead of refreshing the old.
    tablo_ = nullptr;
    listeyiKur();
    return sayfa;
}

// The order matters: records, counts and printer state are gathered first, then the header is
// updated, and listeyiKur comes last because the cards depend on the printer state.
void KayitlarEkrani::kur() {
    // Görünüm okuyucuları kökün o anki veritabanına bakar.
    KesintiOkuma* okuma = this->okuma().get();
    const QString metin = durum_->arama->text();
    kayitlar_.clear();
    for (KayitOzeti& k : kayitlariOku(okuma, durum_->durum)) {
        if (KayitlarEkraniDurumu::eslesir(k, metin)) kayitlar_.push_back(std::move(k));
    }
    const auto hizmet = servis();
    // The counts come from the service, not from the filtered list: with 12 pending and a search
    // that leaves 3 rows, the tab still says 12. Without a service they are 0.
    const qint64 bekleyen = hizmet ? hizmet->bekleyen() : 0;
    const qint64 reddedilen = hizmet ? hizmet->reddedilen() : 0;
    yaziciVar_ = false;
    if (const auto kok = kurulum()) {
        try {
            yaziciVar_ = kok->yazdirma().yaziciVar();
        } catch (const Hata&) {
            yaziciVar_ = false;
        }
    }

    const QString metinler[] = {
        QStringLiteral("Bekleyen (%1)").arg(bekleyen),
        QStringLiteral("Gönderilen"),
        QStringLiteral("Reddedilen (%1)").arg(reddedilen),
    };
    // Spoken versions of the captions: "Bekleyen (3)" is read as "Bekleyen, 3".
    const QString etiketler[] = {
        QStringLiteral("Bekleyen, %1").arg(bekleyen),
        QStringLiteral("Gönderilen"),
        QStringLiteral("Reddedilen, %1").arg(reddedilen),
    };
    for (size_t i = 0; i < sekmeler_.size(); ++i) {
        sekmeler_[i]->setText(metinler[i]);
        sekmeler_[i]->setAccessibleName(etiketler[i]);
        sekmeler_[i]->setSecili(kKayitSekmeleri[i] == durum_->durum);
    }
    esitleDugmesi_->setEnabled(!durum_->esitleniyor && hizmet);
    mesajEtiketi_->goster(durum_->mesaj.value_or(QString()), durum_->mesajHata);
    bos_->setVisible(kayitlar_.empty());
    listeyiKur();
}

void KayitlarEkrani::listeyiKur() {
    if (!liste_ || !listeDuzeni_) return;
    const bool tablo = gorunum_->tablo();
    // If the same tab is already in a table, only its rows are replaced and the widget stays. The
    // cast holds because tablo_ is only ever set to a table of this type, further down. A change
    // of tab builds a new table.
    if (tablo && tablo_ && tabloDurumu_ == durum_->durum && !kayitlar_.empty()) {
        static_cast<VeriTablosu<KayitOzeti>*>(tablo_.data())->setSatirlar(kayitlar_);
        return;
    }
    // takeAt hands over the layout item but does not delete its widget, so both are released
    // separately until the layout is empty.
    while (QLayoutItem* o = listeDuzeni_->takeAt(0)) {
        if (QWidget* w = o->widget()) kaldirVeSil(w);
        delete o;
    }
    tablo_ = nullptr;
    if (kayitlar_.empty()) return;
    if (tablo) {
        VeriTablosu<KayitOzeti>::Ayar a;
        a.sutunlar = kayitSutunlari(durum_);
        a.satirlar = kayitlar_;
        QPointer<KayitlarEkraniDurumu> d(durum_);
        a.satirEtiketi = [d](const KayitOzeti& k) {
            return kayitlar_ekrani::kayitEtiketi(k, d ? d->durum : KayitDurumu::bekliyor);
        };
        a.satiraBasinca = [this](const KayitOzeti& k) { altSayfaAc(k); };
        a.satirAnahtari = [](const KayitOzeti& k) {
            return QStringLiteral("kayit-satiri-") + k.clientUuid;
        };
        a.ad = QStringLiteral("kayitlar");
        a.yanBosluk = 16;
        auto* t = new VeriTablosu<KayitOzeti>(std::move(a), liste_);
        t->setObjectName(QStringLiteral("tablo-kayitlar"));
        listeDuzeni_->addWidget(t);
        tablo_ = t;
        // Remembers which tab the table was built for; the row refresh above relies on it.
        tabloDurumu_ = durum_->durum;
        return;
    }
    for (const KayitOzeti& k : kayitlar_) {
        KayitKarti* kart = durum_->kart(k);
        kart->setParent(liste_);
        listeDuzeni_->addWidget(kart);
    }
}

// Opens the record tapped in the table as a card in a bottom sheet. Without a navigator nothing
// happens, and returning before the content is created leaves no widget without an owner.
void KayitlarEkrani::altSayfaAc(const KayitOzeti& ozet) {
    Gezgin* g = Gezgin::of(this);
    if (!g) return;
    auto* icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("kayit-alt-sayfa"));
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(16, 8, 16, 16);
    auto* tutamac = new QFrame(icerik);
    tutamac->setObjectName(QStringLiteral("kayit-tutamac"));
    tutamac->setFixedSize(32, 4);
    tutamac->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                               .arg(qssRenk(Tema::of(this).sema.yuzeyVaryantUzeri)));
    l->addWidget(tutamac, 0, Qt::AlignHCenter);
    auto* k = new QScrollArea(icerik);
    k->setFrameShape(QFrame::NoFrame);
    k->setWidgetResizable(true);
    k->setWidget(durum_->kart(ozet, true));
    l->addWidget(k);
    g->ac(RotaTuru::altSayfa, icerik, {QStringLiteral("kayit"), ozet.turAdi()});
}

}  // namespace lorbek
