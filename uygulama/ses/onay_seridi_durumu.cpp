/*
 * Runs one confirmation strip: it reads a draft's summary aloud, then lets a button or a spoken
 * yes start the save that the screen supplied. A spoken answer arrives through the connection
 * object, which holds only a weak pointer to the current state, and leads to a prompt, the cancel
 * callback, the save or a fresh reading. Reading sets the flags that both the button and the voice
 * path consult, so nothing can be confirmed before the first reading has ended. Coroutines that
 * use the state after a wait check a weak pointer first, since the strip may be destroyed
 * meanwhile.
 */
#include "ses/onay_seridi_durumu.h"

#include <QTimer>

#include "altyapi/koruma.h"
#include "arayuz/ekran.h"
#include "ses/asistan_kanali.h"
#include "ses/duyuru_kuyrugu.h"
#include "ses/metin_normal.h"
#include "ses/seslendirme.h"

namespace lorbek {

const QString OnaySeridiDurumu::kSesliOkumaYok =
    QStringLiteral("Sesli okuma yapılamadı; özeti okuyup düğmeyle onaylayın.");
const QString OnaySeridiDurumu::kBelirsiz =
    QStringLiteral("Onaylamak için 'evet, onayla' deyin ya da Onayla düğmesine basın.");
const QString OnaySeridiDurumu::kTutarSiniri =
    QStringLiteral("Tutar on bin lirayı aşıyor; onay için ekrandaki düğmeye basın.");
const QString OnaySeridiDurumu::kSecimGerekli =
    QStringLiteral("Ekranda bir seçim gerekiyor; seçimi yapıp Onayla düğmesine basın.");
const QString OnaySeridiDurumu::kDenetleyin = QStringLiteral(
    "Bu taslak sesle onaylanamaz; bilgileri ekranda denetleyip Onayla düğmesine basın.");

QString OnaySeridiDurumu::secimMetni(const QStringList& alanlar) {
    if (alanlar.isEmpty()) return kSecimGerekli;
    // İlk ad cümleyi başlatır, sonrakiler küçük harfle: "Kategori ve hesap seçin".
    QStringList adlar;
    for (const QString& a : alanlar) adlar << (adlar.isEmpty() ? a : kucukHarf(a));
    // The last name is split off to follow "ve", and the rest are joined by commas: "Kategori",
    // "Hesap", "Cari" gives "Kategori, hesap ve cari seçin; seçimleri yapıp ...".
    QString liste = adlar.takeLast();
    if (!adlar.isEmpty()) liste = adlar.join(QStringLiteral(", ")) + QStringLiteral(" ve ") + liste;
    return liste + (alanlar.size() == 1
                        ? QStringLiteral(" seçin; seçimi yapıp Onayla düğmesine basın.")
                        : QStringLiteral(" seçin; seçimleri yapıp Onayla düğmesine basın."));
}

QCoro::Task<bool> OnayBaglantisi::sesliYanit(OnayYaniti yanit) {
    QPointer<OnaySeridiDurumu> durum = durum_;
    if (!durum) co_return false;
    auto is = durum->sesliYanit(yanit);
    co_return co_await is;
}

OnaySeridiDurumu::OnaySeridiDurumu(QWidget* serit, OnaySeridiAyari ayar, SeslendiriciSecici secici)
    : Gozlenebilir(serit), serit_(serit), ayar_(std::move(ayar)), secici_(std::move(secici)) {
    baglan();
    // İlk kareden sonra, şerit hâlâ takılıysa.
    QTimer::singleShot(0, this, korumali("onay şeridi", [this] {
                           if (takili()) korumaliBaslat("onay şeridi okuması", oku());
                       }));
}

OnaySeridiDurumu::~OnaySeridiDurumu() {
    ayril();
    // ses_ is tested directly, not through seslendirici(), so a strip that never spoke does not
    // choose a speaker just to silence it.
    if (ses_) korumaliBaslat("onay şeridi susturma", ses_->sus());
}

bool OnaySeridiDurumu::takili() const {
    return takiliMi(serit_.data());
}

void OnaySeridiDurumu::baglan() {
    if (ayar_.baglanti) ayar_.baglanti->durum_ = this;
}

void OnaySeridiDurumu::ayril() {
    // The link is cleared only while it still points here. A newer strip may already have attached
    // itself to the same connection, and its link must survive the end of this one.
    if (ayar_.baglanti && ayar_.baglanti->durum_.data() == this) ayar_.baglanti->durum_.clear();
}

void OnaySeridiDurumu::setAyar(OnaySeridiAyari ayar) {
    if (ayar.baglanti != ayar_.baglanti) {
        // The order matters: ayril() needs the old connection, which the assignment replaces, and
        // baglan() needs the new one.
        ayril();
        ayar_ = std::move(ayar);
        baglan();
    } else {
        ayar_ = std::move(ayar);
    }
    bildir();
}

std::shared_ptr<Seslendirici> OnaySeridiDurumu::seslendirici() {
    if (!ses_) ses_ = secici_(serit_.data());
    return ses_;
}

void OnaySeridiDurumu::duyur(const QString& metin) {
    if (serit_) DuyuruKuyrugu::of()->duyur(serit_.data(), metin);
}

// The summary is rebuilt from the settings at each call, so a change made by setAyar() reaches
// okunus() at once and, if it alters the wording, makes guncelOkundu() false.
OnayOzeti OnaySeridiDurumu::ozet() const {
    OnayOzeti o;
    o.baslik = ayar_.ozet.baslik;
    o.onAd = ayar_.ozet.onAd;
    o.sonAd = ayar_.ozet.sonAd;
    o.tutar = ayar_.ozet.tutar;
    o.satirlar = ayar_.ozet.satirlar;
    o.gunYazisi = QStringLiteral("bugün");
    o.sesliOnayKapaliIsareti =
        ayar_.ozet.sesliOnayKapaliIsareti || ayar_.sesliOnayKapali || secimGerekli();
    return o;
}

QString OnaySeridiDurumu::okunus() const {
    return onayOkunusu(ozet());
}

bool OnaySeridiDurumu::sesliOnayKapali() const {
    // Etkin özetin kendi kuralı da sayılır (10000.00'ı aşan tutar): okunan metin düğmeyi
    // isterken sesli onay kabul edilmez.
    return ayar_.sesliOnayKapali || secimGerekli() || sesBasarisiz_ || ozet().sesliOnayKapali();
}

std::optional<QString> OnaySeridiDurumu::kapaliNedeni() const {
    // Önce seçim: seçim yapılmadan düğme de çalışmaz.
    if (secimGerekli()) return secimMetni(ayar_.secimAlanlari);
    if (sesBasarisiz_) return kSesliOkumaYok;
    static const Dec sinir(QStringLiteral("10000.00"));
    // The limit itself is still allowed: 10000.00 does not give this reason, 10000.01 does.
    if (ayar_.ozet.tutar && ayar_.ozet.tutar->isGreaterThan(sinir)) return kTutarSiniri;
    if (ayar_.sesliOnayKapali || ayar_.ozet.sesliOnayKapaliIsareti) return kDenetleyin;
    return std::nullopt;
}

bool OnaySeridiDurumu::guncelOkundu() const {
    return sonOkunan_ && *sonOkunan_ == okunus();
}

bool OnaySeridiDurumu::dugmeEtkin() const {
    return okundu_ && !secimGerekli() && !onaylaniyor_;
}

void OnaySeridiDurumu::setGorunur(bool gorunur) {
    // gorunur_ starts as true, so a first call with true does nothing; the connection is put back
    // on the channel only after the strip has been hidden.
    if (!gorunur_ && gorunur) {
        if (AsistanKanali* kanal = AsistanKanaliKapsami::of(serit_.data())) {
            kanal->setBaglanti(ayar_.baglanti);
        }
    }
    if (gorunur_ != gorunur) {
        gorunur_ = gorunur;
        bildir();
    }
}

QCoro::Task<> OnaySeridiDurumu::oku() {
    if (okunuyor_) co_return;
    QPointer<OnaySeridiDurumu> self(this);
    auto ses = seslendirici();
    auto kuyruk = DuyuruKuyrugu::of();
    // The text is fixed before the waits, because sonOkunan_ must record what was spoken even if
    // the settings change during the reading.
    const QString metin = okunus();
    okunuyor_ = true;
    bool hazir = false;
    bool soylendi = false;
    try {
        auto hazirlik = ses->hazir();
        hazir = co_await hazirlik;
        if (hazir) {
            auto soyleyis = kuyruk->konusurken<bool>([ses, metin]() { return ses->soyle(metin); });
            soylendi = co_await soyleyis;
        }
    } catch (...) {
        // Hata veren konuşan hazır olmayan gibi sayılır: onay düğmeyle verilir.
        korumaRaporu("onay şeridi okuması", std::current_exception());
        hazir = false;
        soylendi = false;
    }
    if (!self) co_return;
    okunuyor_ = false;
    if (!takili()) co_return;
    // This is set after a failed reading too, so the button becomes usable; only the voice path
    // stays closed, through sesBasarisiz_.
    okundu_ = true;
    // Konuşan hazır olup da özeti sonuna dek söyleyemediyse (ses aygıtı yok, çıkış kısık,
    // söyleyiş kesildi) özet de duyulmamış sayılır: hazır olmayan konuşan gibi onay düğmeyle
    // verilir. Yoksa her sesli "onay" özeti yeniden okumaya kalkar ve hiç onaylanmaz.
    sesBasarisiz_ = !soylendi;
    if (soylendi) {
        sonOkunan_ = metin;
    } else {
        uyari_ = kSesliOkumaYok;
    }
    bildir();
    if (!soylendi) duyur(kSesliOkumaYok);
}

QCoro::Task<> OnaySeridiDurumu::soyle(QString metin) {
    uyari_ = metin;
    bildir();
    // While the last reading counts as failed, the speaker is not tried again for instructions;
    // they go straight to the screen reader queue.
    if (sesBasarisiz_) {
        duyur(metin);
        co_return;
    }
    QPointer<OnaySeridiDurumu> self(this);
    auto ses = seslendirici();
    auto kuyruk = DuyuruKuyrugu::of();
    bool duyuldu = false;
    try {
        auto soyleyis = kuyruk->konusurken<bool>([ses, metin]() { return ses->soyle(metin); });
        duyuldu = co_await soyleyis;
    } catch (...) {
        korumaRaporu("onay şeridi", std::current_exception());
    }
    // Söylenemeyen (hata veren ya da sonuna dek söyleyemeyen konuşanın) yönergesi ekran
    // okuyucuya gider.
    if (!duyuldu && self) duyur(metin);
}

QCoro::Task<bool> OnaySeridiDurumu::onayla() {
    if (onaylaniyor_ || !okundu_ || secimGerekli() || !ayar_.onayla) co_return false;
    QPointer<OnaySeridiDurumu> self(this);
    // The callback is copied so that it outlives this object, or a setAyar() call, while the save
    // is running.
    auto is = ayar_.onayla;
    onaylaniyor_ = true;
    bildir();
    bool sonuc = false;
    // The exception is held until onaylaniyor_ has been cleared; leaving the function from the
    // handler would keep the button disabled and reject each later attempt.
    std::exception_ptr hata;
    try {
        auto gorev = is();
        sonuc = co_await gorev;
    } catch (...) {
        hata = std::current_exception();
    }
    if (self) {
        onaylaniyor_ = false;
        if (takili()) bildir();
    }
    if (hata) std::rethrow_exception(hata);
    co_return sonuc;
}

// Gives true only when the save ran and reported success; a prompt, a refusal, a dropped answer
// and a rereading all give false.
QCoro::Task<bool> OnaySeridiDurumu::sesliYanit(OnayYaniti yanit) {
    if (!takili() || !gorunur_) co_return false;
    switch (yanit) {
        case OnayYaniti::belirsiz: {
            // Sesle onaylanamayan taslakta "evet, onayla deyin" denmez: düğmenin nedeni söylenir.
            auto s = soyle(sesliOnayKapali() ? kapaliNedeni().value_or(kDenetleyin) : kBelirsiz);
            co_await s;
            co_return false;
        }
        case OnayYaniti::ret: {
            auto vazgec = ayar_.vazgec;
            if (vazgec) vazgec();
            co_return false;
        }
        case OnayYaniti::onay:
            break;
    }
    // An approval that comes before the first reading has ended, or during any reading, is dropped
    // without a prompt.
    if (!okundu_ || okunuyor_) co_return false;
    if (sesliOnayKapali()) {
        auto s = soyle(kapaliNedeni().value_or(kDenetleyin));
        co_await s;
        co_return false;
    }
    if (guncelOkundu()) {
        auto o = onayla();
        co_return co_await o;
    }
    // The wording has changed since it was last spoken, for instance because the amount went from
    // 500 to 600. This approval only starts a new reading, and the user has to approve again
    // afterwards.
    auto o = oku();
    co_await o;
    co_return false;
}

}  // namespace lorbek
