/*
 * Records an income or an expense from one form. GelirGiderEkraniDurumu holds the entered values,
 * validates and saves them; GelirGiderEkrani owns the widgets. An edit goes from a widget to a
 * setter, the change signal asks yenileyici_ for a refresh, and yenile() copies the state and
 * fresh reads back into the widgets. FormAkisi carries field messages and the confirmation between
 * the two. kaydet() and ekSec() are coroutines, so the screen may be gone by the time they resume.
 */
#include "ekranlar/kisisel/gelir_gider_ekrani.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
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
#include "veri/ek_deposu.h"

namespace lorbek {

namespace {

// Text that Dec or tutarOkunus() refuses is returned unchanged, so an announcement still contains
// the amount.
QString gelirGiderOkunusu(const QString& para) {
    try {
        return tutarOkunus(Dec(para));
    } catch (const Hata&) {
        return para;
    }
}

QLabel* gelirGiderMetni(const QString& metin, const QString& anahtar = {}) {
    auto* e = new QLabel(metin);
    // Plain text stops Qt from detecting rich text in names and messages that contain markup
    // characters.
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(true);
    if (!anahtar.isEmpty()) e->setObjectName(anahtar);
    return e;
}

// Açılır kutunun öğelerini (değiştiyse) yeniler ve seçili öğeyi verir; sinyal yaymaz.
void gelirGiderSecimi(QComboBox* kutu, QList<std::int64_t>& eskiKimlikler, QStringList& eskiAdlar,
                      const QList<std::int64_t>& kimlikler, const QStringList& adlar,
                      std::optional<std::int64_t> secili) {
    // The blocker covers clear() and addItems() too, since both can move the current index and
    // emit signals during a refresh.
    const QSignalBlocker engel(kutu);
    // The list is refilled only when ids or names differ, so an ordinary refresh leaves the items
    // alone. Names are compared as well because a category can be renamed under the same id.
    if (kimlikler != eskiKimlikler || adlar != eskiAdlar) {
        kutu->clear();
        kutu->addItems(adlar);
        eskiKimlikler = kimlikler;
        eskiAdlar = adlar;
    }
    // indexOf() gives -1 for an id that is not in the list, which shows the placeholder just as no
    // selection does.
    kutu->setCurrentIndex(secili ? int(kimlikler.indexOf(*secili)) : -1);
}

}  // namespace

// --- GelirGiderEkraniDurumu ---------------------------------------------------------------------

GelirGiderEkraniDurumu::GelirGiderEkraniDurumu(QWidget* ekran, KurulumAlici kurulum, Saat saat)
    : Gozlenebilir(ekran),
      ekran_(ekran),
      kurulum_(std::move(kurulum)),
      saat_(std::move(saat)),
      akis_(new FormAkisi(ekran, this, [this] { return degerler(); })) {}

// Gives FormAkisi a snapshot of the form as text by field key. Unset ids become empty strings.
FormAkisi::Degerler GelirGiderEkraniDurumu::degerler() const {
    const auto kimlik = [](const std::optional<std::int64_t>& id) {
        return id ? QString::number(*id) : QString();
    };
    std::optional<std::int64_t> hesap;
    // The account in the snapshot is the one that would be used for saving, which may be the
    // default and not a choice by the user. Without a setup it stays empty.
    if (const auto k = kurulum_(); k && k->okuma()) {
        hesap = kullanilanHesap(
            okuVeya("hesaplar", std::vector<HesapOzeti>(), [&] { return k->okuma()->hesaplar(); }));
    }
    return {{kAlanTutar, tutar_},
            {kAlanKategori, kimlik(kategoriId_)},
            {kAlanHesap, kimlik(hesap)},
            {QStringLiteral("tur"), gelirMi_ ? QStringLiteral("gelir") : QStringLiteral("gider")},
            {QStringLiteral("aciklama"), aciklama_},
            {kAlanEk, ekDosyasi_
                          ? ekDosyasi_->uzanti + u':' + QString::number(ekDosyasi_->baytlar.size())
                          : QString()}};
}

void GelirGiderEkraniDurumu::setTutar(const QString& metin) {
    // The early return ends the round trip: a refresh that writes the same text back into the
    // field causes no further notification.
    if (tutar_ == metin) return;
    tutar_ = metin;
    bildir();
}

void GelirGiderEkraniDurumu::setAciklama(const QString& metin) {
    if (aciklama_ == metin) return;
    aciklama_ = metin;
    bildir();
}

void GelirGiderEkraniDurumu::turSec(bool gelir) {
    // Income and expense have separate category lists, so an id chosen for one type must not carry
    // over to the other. Choosing the current type again keeps the category.
    if (gelir != gelirMi_) kategoriId_.reset();
    gelirMi_ = gelir;
    hataMetni_.reset();
    // Income has no attachment, so a chosen file must not outlive the change of type.
    ekDosyasi_.reset();
    bildir();
}

void GelirGiderEkraniDurumu::kategoriSec(std::int64_t kategoriId) {
    kategoriId_ = kategoriId;
    hataMetni_.reset();
    bildir();
}

void GelirGiderEkraniDurumu::hesapSec(std::int64_t hesapId) {
    hesapId_ = hesapId;
    bildir();
}

// Finds the budget row that applies to a category by climbing to its topmost parent. If 7 has
// parent 3 and 3 has none, the row of category 3 is returned; if no row has that id, the result is
// nullopt.
std::optional<ButceSatiri> GelirGiderEkraniDurumu::butce(
    std::optional<std::int64_t> kategoriId, const std::vector<ButceSatiri>& satirlar,
    const std::vector<KategoriOzeti>& kategoriler) {
    if (!kategoriId) return std::nullopt;
    std::map<std::int64_t, std::optional<std::int64_t>> ustler;
    for (const KategoriOzeti& k : kategoriler) ustler[k.id] = k.ustId;
    std::int64_t ust = *kategoriId;
    // Ten steps bound the climb, so a parent chain that loops back on itself still ends. An id
    // missing from the map stops it at once and is looked up as it is.
    for (int i = 0; i < 10; ++i) {
        const auto it = ustler.find(ust);
        if (it == ustler.end() || !it->second) break;
        ust = *it->second;
    }
    for (const ButceSatiri& s : satirlar) {
        if (s.kategoriId == ust) return s;
    }
    return std::nullopt;
}

std::optional<ButceSatiri> GelirGiderEkraniDurumu::butce(
    std::optional<std::int64_t> kategoriId, const std::vector<ButceSatiri>& satirlar) const {
    const auto k = kurulum_();
    if (!k || !kategoriId) return std::nullopt;
    const auto kategoriler = okuVeya("gider kategorileri", std::vector<KategoriOzeti>(),
                                     [&] { return k->okuma()->kategoriler(); });
    return butce(kategoriId, satirlar, kategoriler);
}

// Reads rows and categories afresh on each call. kaydet() calls it before and after the write with
// the same simdi, so a difference between the two does not come from the clock.
std::optional<ButceSatiri> GelirGiderEkraniDurumu::bugunkuButce(KesintiKurulumu& k,
                                                                std::int64_t kategori,
                                                                An simdi) const {
    const auto satirlar =
        okuVeya("bütçe", std::vector<ButceSatiri>(), [&] { return k.okuma()->butceDurumu(simdi); });
    const auto kategoriler = okuVeya("gider kategorileri", std::vector<KategoriOzeti>(),
                                     [&] { return k.okuma()->kategoriler(); });
    return butce(kategori, satirlar, kategoriler);
}

// An explicit choice wins, then the first account of type "cash", then the first in the list. With
// a bank account 4 followed by a cash account 9 and no choice made, the result is 9; an empty list
// gives nullopt.
std::optional<std::int64_t> GelirGiderEkraniDurumu::kullanilanHesap(
    const std::vector<HesapOzeti>& hesaplar) const {
    if (hesapId_) return hesapId_;
    for (const HesapOzeti& h : hesaplar) {
        if (h.tur == u"cash") return h.id;
    }
    if (!hesaplar.empty()) return hesaplar.front().id;
    return std::nullopt;
}

void GelirGiderEkraniDurumu::hata(const QString& metin) {
    hataMetni_ = metin;
    // Bir seferde tek ileti: ret düğmenin yanında, alanların iletileri kalkar.
    akis_->iletileriTemizle();
    // An earlier save confirmation must not stand beside the new error.
    akis_->onayiKaldir();
    bildir();
    duyur(ekran_, metin);
}

void GelirGiderEkraniDurumu::retGoster(const YazmaSonucu& sonuc) {
    // Bir alana ait ret (anahtarıyla) o alanın yanında, görünür yerde; öteki çubukta.
    if (akis_->reddiAlanaKoy(sonuc)) {
        // The message now sits beside its field, so the general error line is emptied to keep a
        // single message on the form.
        hataMetni_.reset();
        bildir();
        return;
    }
    hata(sonuc.mesaj.value_or(kKayitYazilamadi));
}

QCoro::Task<> GelirGiderEkraniDurumu::ekSec(DosyaSecimi dosyaSec) {
    // Created before the wait, so that after resuming it can tell whether the screen still exists.
    EkranBekcisi bekci(ekran_);
    std::optional<EkDosyasi> dosya;
    std::optional<QString> hataMetni;
    try {
        auto is = dosyaSec();
        dosya = co_await is;
    } catch (const EkHatasi& h) {
        // The handler fills only a local variable. The message reaches the form after the bekci
        // check below, because the screen may have closed while the file dialog was open.
        hataMetni = h.mesaj();
    }
    if (bekci.gitti()) co_return;
    // Dosyanın reddi "Dosya seç"in yanında.
    if (hataMetni) {
        akis_->ileti(kAlanEk, *hataMetni);
        co_return;
    }
    // Vazgeçildi ya da bu arada gelire geçildi: gelirde dosya yoktur.
    if (!dosya || gelirMi_) co_return;
    // A file of exactly the maximum size is accepted.
    if (dosya->baytlar.size() > EkDeposu::kEnBuyukBoyut) {
        akis_->ileti(kAlanEk, QStringLiteral("Dosya en çok 10 MB olabilir."));
        co_return;
    }
    static const QStringList izinli = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("png"), QStringLiteral("pdf")};
    // The comparison is case sensitive, so the extension has to arrive in lower case and without a
    // dot.
    if (!izinli.contains(dosya->uzanti)) {
        akis_->ileti(kAlanEk,
                     QStringLiteral("Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."));
        co_return;
    }
    // Reached only after the size and type checks, so a refused file leaves an earlier attachment
    // in place.
    ekDosyasi_ = std::move(dosya);
    hataMetni_.reset();
    bildir();
}

QCoro::Task<> GelirGiderEkraniDurumu::kaydet() {
    // Stops a second save while one is waiting. No co_await lies between this test and the line
    // that sets the flag, so two calls cannot both get through.
    if (kaydediliyor_) co_return;
    // Az önce kaydedilip boşalan form doğrulanmaz: çift tıkın ikincisi, ikinci Enter.
    if (!akis_->kaydetmeyeHazir()) co_return;
    const auto k = kurulum_();
    if (!k) co_return;
    const auto hesaplar =
        okuVeya("hesaplar", std::vector<HesapOzeti>(), [&] { return k->okuma()->hesaplar(); });
    const auto hesap = kullanilanHesap(hesaplar);
    // Seçilen kategori bu türün yerel kategorilerinden biri (taslağın ya da silinmiş kategorinin
    // numarası değil): yazma hizmetinin reddini beklemeden, iletisi formun sözüyle alanın yanında.
    const auto kategoriler = okuVeya("kategoriler", std::vector<KategoriOzeti>(), [&] {
        return gelirMi_ ? k->okuma()->gelirKategorileri() : k->okuma()->kategoriler();
    });
    const bool kategoriVar =
        kategoriId_ && std::any_of(kategoriler.begin(), kategoriler.end(),
                                   [&](const KategoriOzeti& c) { return c.id == *kategoriId_; });
    // İlk eksik alan, iletisi yanında.
    std::optional<std::pair<QString, QString>> eksik;
    // The checks run in the order amount, category, account, and only the first failure is
    // reported. The arguments false and 2 match those given to TutarAlani in kur(), so field and
    // check follow the same settings.
    if (const auto t = tutarHatasi(tutar_, false, 2)) {
        eksik = {kAlanTutar, *t};
    } else if (!kategoriVar) {
        // A stale id is dropped here, so the next refresh shows the placeholder and the user has
        // to choose again.
        kategoriId_.reset();
        eksik = {kAlanKategori, QStringLiteral("Kategori seçin.")};
    } else if (!hesap) {
        // Happens only when no account was chosen and the account list is empty, since
        // kullanilanHesap() otherwise falls back to a listed one.
        eksik = {kAlanHesap, QStringLiteral("Hesap seçin.")};
    }
    if (eksik) {
        hataMetni_.reset();
        akis_->ileti(eksik->first, eksik->second);
        bildir();
        co_return;
    }
    const std::shared_ptr<KesintiServisi> servis = k->kesintiServisi();
    if (!servis) {
        hata(kKayitYazilamadi);
        co_return;
    }
    kaydediliyor_ = true;
    hataMetni_.reset();
    akis_->iletileriTemizle();
    bildir();
    EkranBekcisi bekci(ekran_);
    // Dereferencing is allowed because tutarHatasi() found nothing wrong above. Amount, type and
    // category are copied to locals before the first wait, so the rest of the run uses the values
    // that were validated.
    const QString tutar = Dec::money(Dec(*girisTutari(tutar_)));
    const bool gelir = gelirMi_;
    const std::int64_t kategori = *kategoriId_;
    // Önceki ve sonraki bütçe aynı "şimdi" ile okunur.
    const An simdi = saat_();
    // Only expenses count against a budget, so income has no earlier row and skips the threshold
    // message later.
    const std::optional<ButceSatiri> onceki =
        gelir ? std::nullopt : bugunkuButce(*k, kategori, simdi);

    YazmaSonucu sonuc;
    if (gelir) {
        GelirGirdisi g;
        g.tutar = tutar;
        g.hesapId = *hesap;
        g.kategoriId = kategori;
        g.aciklama = aciklama_;
        // The lambda refers to g, which lives in the coroutine frame and so outlasts the wait on
        // the next line.
        auto yazma = korumaliYaz([&] { return servis->gelirKaydet(std::move(g)); });
        sonuc = co_await yazma;
    } else {
        // The attachment is stored before the expense, because the expense record carries its id
        // and digest.
        const std::shared_ptr<EkDeposu> depo = k->ekDeposu();
        std::optional<QString> ekId, ekOzet;
        if (ekDosyasi_) {
            // A copy, since the user may pick another file or change the type while the store is
            // still working; the digest must belong to the bytes that were stored.
            const EkDosyasi dosya = *ekDosyasi_;
            std::optional<QString> ekHatasi;
            try {
                // Thrown inside the try so that a missing store is reported and shown the same way
                // as any other unexpected failure below.
                if (!depo) throw DurumHatasi(kKayitYazilamadi);
                auto is = depo->kaydet(dosya.baytlar, dosya.uzanti);
                ekId = co_await is;
                ekOzet = EkDeposu::ozet(dosya.baytlar);
            } catch (const EkHatasi& h) {
                ekHatasi = h.mesaj();
            } catch (...) {
                korumaRaporu("fiş dosyası", std::current_exception());
                ekHatasi = kKayitYazilamadi;
            }
            // Nothing has been recorded yet, so the entered values stay for another attempt. The
            // flag has to be reset here, or later saves would return at once.
            if (ekHatasi) {
                if (bekci.gitti()) co_return;
                kaydediliyor_ = false;
                akis_->ileti(kAlanEk, *ekHatasi);
                bildir();
                co_return;
            }
        }
        GiderGirdisi g;
        g.tutar = tutar;
        g.hesapId = *hesap;
        g.kategoriId = kategori;
        g.aciklama = aciklama_;
        g.ekClientUuid = ekId;
        g.ekSha256 = ekOzet;
        auto yazma = korumaliYaz([&] { return servis->giderKaydet(std::move(g)); });
        sonuc = co_await yazma;
        // Olayı olmayan şifreli dosya ve "yüklenmedi" satırı kalmasın (cihazın çıkarılmasını da
        // engellerdi): başarı dışındaki her sonuçta ek silinir.
        if (!sonuc.ok && ekId && depo) {
            // The clean-up runs before the bekci check, so it happens even when the screen has
            // been closed. If deletion fails, that is only reported and the user still gets the
            // result of the save itself.
            try {
                depo->sil(*ekId);
            } catch (...) {
                korumaRaporu("fiş dosyasının silinmesi", std::current_exception());
            }
        }
    }
    // The outcome is settled by now; a closed screen only means that there is no form left to
    // update.
    if (bekci.gitti()) co_return;
    kaydediliyor_ = false;
    if (!sonuc.ok) {
        retGoster(sonuc);
        co_return;
    }
    QString metin = (gelir ? QStringLiteral("Gelir") : QStringLiteral("Gider")) +
                    QStringLiteral(" kaydedildi. ") + buyukBas(gelirGiderOkunusu(tutar)) + u'.';
    if (onceki && onceki->yuzde) {
        // Read again after the write, so the new expense can show up in the percentage.
        const auto sonraki = bugunkuButce(*k, kategori, simdi);
        if (sonraki && sonraki->yuzde) {
            // Announces the highest threshold crossed by this expense, and only once. From 75 to
            // 105 percent reports 100, from 75 to 85 reports 80, and from 85 to 90 reports nothing
            // because 80 was passed earlier.
            for (const qint64 esik : {100, 80}) {
                if (*onceki->yuzde < esik && *sonraki->yuzde >= esik) {
                    metin += u' ' + Metinler::esikDuyurusu(onceki->ad, esik);
                    break;
                }
            }
        }
    }
    hataMetni_.reset();
    // Amount, description and attachment are emptied; type, category and account stay selected for
    // the next entry.
    tutar_.clear();
    aciklama_.clear();
    ekDosyasi_.reset();
    // Onay, kullanıcı bir şey değiştirene dek; o arada gelen basış yok sayılır.
    akis_->kaydedildi(metin);
    bildir();
    duyur(ekran_, metin);
}

// --- GelirGiderEkrani ---------------------------------------------------------------------------

GelirGiderEkrani::GelirGiderEkrani(QWidget* ust, Saat saat)
    : QWidget(ust),
      saat_(saat),
      durum_(new GelirGiderEkraniDurumu(
          this, [this] { return kurulum(); }, std::move(saat))),
      yenileyici_(new Yenileyici(this, [this] { yenile(); })) {
    setObjectName(QStringLiteral("gelir-gider"));
    // Value changes and message changes both end in yenileyici_, so yenile() is the one place that
    // updates the widgets from the state.
    connect(durum_, &GelirGiderEkraniDurumu::degisti, yenileyici_, &Yenileyici::iste);
    connect(durum_->akis(), &FormAkisi::degisti, yenileyici_, &Yenileyici::iste);
    // The widgets passed to alanBagla() below are created in kur(), so it has to run first.
    kur();
    FormAkisi* akis = durum_->akis();
    akis->alanBagla(GelirGiderEkraniDurumu::kAlanTutar, tutarAlani_->alan(), tutarAlani_);
    akis->alanBagla(GelirGiderEkraniDurumu::kAlanKategori, kategori_, kategoriAlani_);
    akis->alanBagla(GelirGiderEkraniDurumu::kAlanHesap, hesap_, hesapAlani_);
    akis->alanBagla(GelirGiderEkraniDurumu::kAlanEk, dosyaSec_, ekKutusu_);
}

std::shared_ptr<KesintiKurulumu> GelirGiderEkrani::kurulum() const {
    return KurulumKapsami::of(this).kurulum();
}

// Builds two parts: a scrolling form and, beneath it, a bar that stays in place. The widgets start
// without data; yenile() fills in lists, labels and messages.
void GelirGiderEkrani::kur() {
    auto* dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    auto* alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("ekran-gelir-gider"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area out of the tab order, so focus moves directly between the fields.
    alan->setFocusPolicy(Qt::NoFocus);
    dis->addWidget(alan, 1);
    auto* sayfa = new QWidget;
    sayfa->setProperty("sayfa", true);  // temanın yüzey rengi
    auto* sl = new QVBoxLayout(sayfa);
    auto* form = new QWidget;
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new FormGovdesi(form));
    sl->addStretch();
    alan->setWidget(sayfa);

    auto* baslik = gelirGiderMetni(QStringLiteral("Gelir ve gider"));
    baslikYap(baslik, 1);
    l->addWidget(baslik);
    auto* tur = gelirGiderMetni(QStringLiteral("İşlem türü"));
    baslikYap(tur, 3);
    l->addWidget(tur);
    auto* cipler = new QHBoxLayout;
    gider_ = new Secenek(
        {QStringLiteral("Gider"), std::nullopt, true, [this] { durum_->turSec(false); }, false});
    gider_->setObjectName(QStringLiteral("gg-gider"));
    gelir_ = new Secenek(
        {QStringLiteral("Gelir"), std::nullopt, false, [this] { durum_->turSec(true); }, false});
    gelir_->setObjectName(QStringLiteral("gg-gelir"));
    cipler->addWidget(gider_);
    cipler->addWidget(gelir_);
    cipler->addStretch();
    l->addLayout(cipler);

    tutarAlani_ =
        new TutarAlani({QStringLiteral("Tutar"), false, 2, {}, false, [this](const QString&) {
                            korumaliBaslat("gelir gider kaydı", kaydet());
                        }});
    tutarAlani_->alan()->setObjectName(QStringLiteral("gg-tutar"));
    connect(tutarAlani_->alan(), &QLineEdit::textChanged, this,
            korumali("tutar", [this](const QString& m) { durum_->setTutar(m); }));
    l->addWidget(tutarAlani_);

    kategori_ = new QComboBox;
    kategori_->setPlaceholderText(QStringLiteral("Kategori seçin"));
    kategoriAlani_ = new EtiketliAlan(QStringLiteral("Gider kategorisi"), kategori_);
    // activated is emitted for user choices and not for setCurrentIndex(), so a refresh does not
    // select anything by itself. The index is checked against the id list that yenile() keeps in
    // step with the items.
    connect(kategori_, &QComboBox::activated, this, korumali("kategori", [this](int i) {
                if (i >= 0 && i < kategoriKimlikleri_.size())
                    durum_->kategoriSec(kategoriKimlikleri_[i]);
            }));
    l->addWidget(kategoriAlani_);
    butce_ = gelirGiderMetni({}, QStringLiteral("gg-butce"));
    butce_->setProperty("ikincil", true);
    l->addWidget(butce_);

    hesap_ = new QComboBox;
    hesap_->setPlaceholderText(QStringLiteral("Hesap seçin"));
    connect(hesap_, &QComboBox::activated, this, korumali("hesap", [this](int i) {
                if (i >= 0 && i < hesapKimlikleri_.size()) durum_->hesapSec(hesapKimlikleri_[i]);
            }));
    hesapAlani_ = new EtiketliAlan(QStringLiteral("Hesap"), hesap_);
    l->addWidget(hesapAlani_);
    for (QComboBox* k : {kategori_, hesap_}) {
        // The width follows a minimum of 12 characters and not the longest item, so a long
        // category or account name cannot widen the form.
        k->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        k->setMinimumContentsLength(12);
    }

    aciklama_ = new QLineEdit;
    aciklama_->setObjectName(QStringLiteral("gg-aciklama"));
    connect(aciklama_, &QLineEdit::textChanged, this,
            korumali("açıklama", [this](const QString& m) { durum_->setAciklama(m); }));
    l->addWidget(new EtiketliAlan(QStringLiteral("Açıklama"), aciklama_));

    ekKutusu_ = new QWidget;
    auto* el = new QVBoxLayout(ekKutusu_);
    el->setContentsMargins(0, 0, 0, 0);
    auto* ekBasligi = gelirGiderMetni(QStringLiteral("Fiş fotoğrafı (isteğe bağlı)"));
    baslikYap(ekBasligi, 3);
    el->addWidget(ekBasligi);
    dosyaSec_ = new EtiketliDugme(
        QStringLiteral("Dosya seç"), [this] { korumaliBaslat("fiş seçimi", ekSec()); }, false);
    dosyaSec_->setObjectName(QStringLiteral("gg-dosya-sec"));
    el->addWidget(dosyaSec_, 0, Qt::AlignLeft);
    // Dosyanın reddi düğmenin hemen altında.
    ekIletisi_ = new AlanIletisi(dosyaSec_);
    el->addWidget(ekIletisi_);
    ek_ = gelirGiderMetni({}, QStringLiteral("gg-ek"));
    el->addWidget(ek_);
    l->addWidget(ekKutusu_);
    // Formun her alanında Enter kaydeder (boş açıklama ve kapalı açılır kutu dahil).
    enterleKaydet(form, [this] { korumaliBaslat("gelir gider kaydı", kaydet()); });

    // Kaydet düğmesi, tutar ve formun ret ve onay satırları kaydırılmayan çubukta: formun boyu ne
    // olursa olsun düğmenin yanında görünür.
    kaydet_ = new KaydetDugmesi({QStringLiteral("Gideri kaydet"),
                                 [this] { korumaliBaslat("gelir gider kaydı", kaydet()); }});
    kaydet_->setObjectName(QStringLiteral("gg-kaydet"));
    cubuk_ = new KaydetCubugu(QStringLiteral("gg"), kaydet_);
    tutarRakami_ = cubuk_->rakamEkle(QStringLiteral("gg-tutar-rakami"));
    dis->addWidget(cubuk_);

    temayiIzle(this, [sl, l](const Tema& t) {
        const int m = t.olcu(16);
        sl->setContentsMargins(m, m, m, m);
        l->setSpacing(t.olcu(8));
    });
}

void GelirGiderEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!ilkKurulum_) {
        // Set before yenile() runs, so a failure there is not repeated on every later show.
        ilkKurulum_ = true;
        koru("gelir ve gider", [this] { yenile(); });
    }
}

QCoro::Task<> GelirGiderEkrani::kaydet() {
    auto is = durum_->kaydet();
    co_await is;
}

QCoro::Task<> GelirGiderEkrani::ekSec() {
    // The real picker is created on first use; one that is already set is kept. The lambda below
    // holds its own shared_ptr, so the picker lives on while its dialog is open.
    if (!secici_) secici_ = std::make_shared<GercekEkSecici>();
    auto secici = secici_;
    auto is = durum_->ekSec([secici] { return secici->dosyaSec(); });
    co_await is;
}

// Copies the state into the widgets and may run at any time without losing input. Without a setup
// or its reader it leaves everything as it is.
void GelirGiderEkrani::yenile() {
    const auto ku = kurulum();
    if (!ku || !ku->okuma()) return;
    bag_.bagla(this);
    KesintiOkuma& okuma = *ku->okuma();
    const bool gelir = durum_->gelirMi();
    gider_->setSecili(!gelir);
    gelir_->setSecili(gelir);
    // Written only when different: setting the text while the user types would disturb the cursor.
    if (tutarAlani_->metin() != durum_->tutar()) tutarAlani_->setMetin(durum_->tutar());

    const auto kategoriler = okuVeya("kategoriler", std::vector<KategoriOzeti>(), [&] {
        return gelir ? okuma.gelirKategorileri() : okuma.kategoriler();
    });
    QList<std::int64_t> kimlikler;
    QStringList adlar;
    for (const KategoriOzeti& k : kategoriler) {
        kimlikler << k.id;
        adlar << k.ad;
    }
    const QString kategoriAdi =
        gelir ? QStringLiteral("Gelir kategorisi") : QStringLiteral("Gider kategorisi");
    kategoriAlani_->setEtiket(kategoriAdi);
    gelirGiderSecimi(kategori_, kategoriKimlikleri_, kategoriAdlari_, kimlikler, adlar,
                     durum_->kategoriId());
    // The object name encodes type and selection, for example "gg-kategori-false-7" for expense
    // category 7, and ends in a dash when nothing is selected. It changes with each selection, so
    // a fixed-name lookup will not find the box.
    kategori_->setObjectName(
        QStringLiteral("gg-kategori-") +
        (gelir ? QStringLiteral("true") : QStringLiteral("false")) + u'-' +
        (durum_->kategoriId() ? QString::number(*durum_->kategoriId()) : QString()));

    std::optional<QString> butceMetni;
    // The budget line appears only for an expense with a chosen category that leads to a budget
    // row. In the other cases butceMetni stays empty and the label is hidden, so it takes no room.
    if (!gelir && durum_->kategoriId()) {
        const auto satirlar = okuVeya("bütçe", std::vector<ButceSatiri>(),
                                      [&] { return okuma.butceDurumu(saat_()); });
        if (const auto s = durum_->butce(durum_->kategoriId(), satirlar)) {
            if (s->eskiAy) {
                butceMetni = s->ad + QStringLiteral(": Yeni ay; eşitleme bekleniyor");
            } else {
                // An amount that does not parse is shown as raw text, so the rest of the line
                // still appears.
                auto tl = [](const QString& p) {
                    try {
                        return tlGoster(Dec(p));
                    } catch (const Hata&) {
                        return p;
                    }
                };
                butceMetni = Metinler::butceSatiri(s->ad, tl(s->harcanan), tl(s->limit));
            }
        }
    }
    butce_->setText(butceMetni.value_or(QString()));
    butce_->setVisible(butceMetni.has_value());

    const auto hesaplar =
        okuVeya("hesaplar", std::vector<HesapOzeti>(), [&] { return okuma.hesaplar(); });
    QList<std::int64_t> hk;
    QStringList ha;
    for (const HesapOzeti& h : hesaplar) {
        hk << h.id;
        ha << h.ad;
    }
    // The same rule as in kaydet(), so the account shown here by default is the one a save would
    // use.
    const auto hesap = durum_->kullanilanHesap(hesaplar);
    gelirGiderSecimi(hesap_, hesapKimlikleri_, hesapAdlari_, hk, ha, hesap);
    hesap_->setObjectName(QStringLiteral("gg-hesap-") +
                          (hesap ? QString::number(*hesap) : QString()));
    if (aciklama_->text() != durum_->aciklama()) aciklama_->setText(durum_->aciklama());

    // Hiding the container removes heading, button, message and file line together for income.
    ekKutusu_->setVisible(!gelir);
    const auto& dosya = durum_->ekDosyasi();
    ek_->setText(dosya ? Metinler::fisEklendi(dosya->uzanti, dosya->baytlar.size()) : QString());
    ek_->setVisible(dosya.has_value());

    // Doğrulama iletileri alanlarının altında; ret ve onay düğmenin yanında.
    const FormAkisi& akis = *durum_->akis();
    tutarAlani_->setIleti(akis.iletisi(GelirGiderEkraniDurumu::kAlanTutar));
    kategoriAlani_->ileti()->iletiGoster(akis.iletisi(GelirGiderEkraniDurumu::kAlanKategori));
    hesapAlani_->ileti()->iletiGoster(akis.iletisi(GelirGiderEkraniDurumu::kAlanHesap));
    // A message about the file is suppressed for income, where its button is hidden.
    ekIletisi_->iletiGoster(gelir ? std::nullopt : akis.iletisi(GelirGiderEkraniDurumu::kAlanEk));
    cubuk_->satirlar(durum_->hataMetni(), durum_->basariMetni());
    KaydetCubugu::tutarRakami(tutarRakami_, durum_->tutar());
    kaydet_->dugme()->setEtiket(gelir ? QStringLiteral("Geliri kaydet")
                                      : QStringLiteral("Gideri kaydet"));
}

}  // namespace lorbek
