/*
 * Switches the root between stored accounts and handles the flows around it: adding an account,
 * backing out, removal, and the steps after pairing or a resident login. Switches go through
 * hesabaGec, which admits one at a time; gec then closes the old setup and acVeKoy opens the new
 * one. The flows share members such as kurulum, acikHesapId and eklemeOncesiHesap. The root can be
 * destroyed during a wait, so coroutines that use members afterwards hold it in a QPointer and
 * test that first.
 */
#include "kok/hesap_islemleri.h"

#include <QTimer>

#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
#include "altyapi/tamamlayici.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/duyur.h"
#include "kok/lorbek_uygulamasi.h"
#include "kullanicilar/pin_deposu.h"
#include "sakin/sakin_oturumu.h"

namespace lorbek {

SakinHesapOzeti sakinHesapOzeti(const Hesap& h) {
    return {h.id, h.ad, h.adresKisa(), h.tur == hesaplar::HesapTuru::sakin};
}

std::optional<qint64> vazgecHedefiSec(const QList<Hesap>& liste, std::optional<qint64> acik,
                                      std::optional<qint64> eklemeOncesi) {
    if (eklemeOncesi) {
        for (const Hesap& h : liste)
            if (h.id == *eklemeOncesi) return h.id;
    }
    // With accounts 4 (no address), 7 and 9 (both with one), 7 open and nothing remembered, the
    // answer is 9. When no account is open, none is skipped.
    for (const Hesap& h : liste)
        if ((!acik || h.id != *acik) && h.adres) return h.id;
    return std::nullopt;
}

QCoro::Task<> sonrakiTur() {
    Tamamlayici<> tur;
    QTimer::singleShot(0, [tur]() mutable { tur.tamamla(); });
    co_await tur;
}

std::optional<qint64> LorbekUygulamasiDurumu::vazgecHedefi() const {
    return vazgecHedefiSec(hesapListesi, acikHesapId, eklemeOncesiHesap);
}

// --- geçiş --------------------------------------------------------------------------------------

void LorbekUygulamasiDurumu::hesapSec(qint64 id) {
    if (acikHesapId == id) return;
    // The account open now is also passed as the fallback, so a failed opening can return to it.
    gorevler_.baslat("hesap geçişi", hesabaGec(id, true, std::nullopt, acikHesapId));
}

QCoro::Task<> LorbekUygulamasiDurumu::hesabaGec(qint64 hedef, bool kilitsiz,
                                                std::optional<QString> duyuru,
                                                std::optional<qint64> geriDonulecek,
                                                std::function<QCoro::Task<>()> kapaninca) {
    // A request that arrives during a switch is dropped, not queued. The flag is cleared on both
    // the normal and the exception path; if it stayed set, later switches would be ignored.
    if (geciliyor) co_return;
    geciliyor = true;
    QPointer<LorbekUygulamasiDurumu> self(this);
    auto is = gec(hedef, kilitsiz, std::move(duyuru), geriDonulecek, std::move(kapaninca));
    try {
        co_await is;
    } catch (...) {
        if (self) geciliyor = false;
        throw;
    }
    if (self) geciliyor = false;
}

QCoro::Task<bool> LorbekUygulamasiDurumu::acVeKoy(qint64 id) {
    QPointer<LorbekUygulamasiDurumu> self(this);
    auto y = y_;
    auto etkin = y->etkinYap(id);
    co_await etkin;
    if (!self) co_return false;
    auto acilis = hesapAc(id);
    auto k = co_await acilis;
    // The setup was opened while the root went away or stopped being shown. Nobody would own it,
    // so it is handed over for closing, and false tells the caller to stop quietly.
    if (!self || !gosteriliyor()) {
        kapatBaslat(std::move(k));
        co_return false;
    }
    // Set before the refresh below, which returns at once when no account is open.
    acikHesapId = id;
    kurulumKoy(std::move(k));
    auto liste = hesapBilgisiniGuncelle();
    co_await liste;
    co_return bool(self);
}

QCoro::Task<> LorbekUygulamasiDurumu::gec(qint64 hedef, bool kilitsiz,
                                          std::optional<QString> duyuru,
                                          std::optional<qint64> geriDonulecek,
                                          std::function<QCoro::Task<>()> kapaninca) {
    QPointer<LorbekUygulamasiDurumu> self(this);
    // The old setup leaves the member before the first wait, so the screen is told at once that
    // none is open, while this local keeps it alive until it has been closed.
    auto eski = std::move(kurulum);
    kurulum.reset();
    acmaHatasi = nullptr;
    pinHatasi = nullptr;
    sakinOturumu.reset();
    sakinOturumuHesabi.reset();
    yenidenEsleme = false;
    sakinYenidenGiris = false;
    // Uygulamanın içinden (kilitsizken) başlayan geçiş kilitsiz açılır; öbürleri kilitli: eklemeden
    // geç vazgeçen biri eski hesaba PIN'siz dönmesin.
    acilistaKilitli = !kilitsiz;
    bildir();
    try {
        auto tur = sonrakiTur();
        co_await tur;
        // Closing and the follow-up step run without checking self, so they finish even if the
        // root is gone. The check comes after them, before the new account is opened.
        if (eski) {
            auto kapanis = eski->kapat();
            co_await kapanis;
            eski.reset();
        }
        // Runs after the old setup has closed, which lets callers remove that account here. The
        // function object stays in this coroutine's frame, so captures of a coroutine lambda
        // remain valid during the wait.
        if (kapaninca) {
            auto son = kapaninca();
            co_await son;
        }
        if (!self) co_return;
        std::exception_ptr acmaH;
        bool devam = false;
        try {
            auto acilis = acVeKoy(hedef);
            devam = co_await acilis;
        } catch (...) {
            // The exception is stored because co_await is not allowed inside a catch block, and
            // returning to the previous account needs to wait.
            acmaH = std::current_exception();
        }
        if (acmaH) {
            // Without a different account to return to, the error goes to the outer handler.
            // Otherwise the previous account is opened the same way, which also makes it the
            // active one again, and the failure message replaces the requested announcement.
            if (!geriDonulecek || *geriDonulecek == hedef || !self) std::rethrow_exception(acmaH);
            auto geri = acVeKoy(*geriDonulecek);
            if (!co_await geri) co_return;
            duyur(kHesapAcilamadi);
            auto pin = pinYukle();
            co_await pin;
            co_return;
        }
        if (!devam) co_return;
        const auto h = acikHesap();
        duyur(duyuru ? *duyuru
                     : Metinler::hesapAcildi(h && h->ad ? *h->ad
                                                        : QStringLiteral("Eşlenmemiş hesap")));
        auto pin = pinYukle();
        co_await pin;
    } catch (...) {
        // Sayfa yalnız iletiyi gösterir: hatanın kendisi raporlanır.
        beklenmedikseRaporla("hesap geçişi");
        if (self && gosteriliyor()) hataKoy(std::current_exception());
    }
}

// --- ekleme ve vazgeçiş -------------------------------------------------------------------------

QCoro::Task<> LorbekUygulamasiDurumu::hesapEkle() {
    if (geciliyor) co_return;
    QPointer<LorbekUygulamasiDurumu> self(this);
    // Read before waiting: this is the account that was open when the addition began. It serves
    // both as the fallback of the switch and as the place to return to when the user backs out.
    const auto onceki = acikHesapId;
    auto y = y_;
    std::optional<Hesap> yeni;
    try {
        auto ekleme = y->ekle();
        yeni = co_await ekleme;
    } catch (...) {
        // Nothing has been switched at this point, so the open account stays as it is and a
        // message is enough.
        korumaRaporu("hesap ekleme", std::current_exception());
        if (self) duyur(kHesapAcilamadi);
        co_return;
    }
    if (!self) co_return;
    eklemeOncesiHesap = onceki;
    eklemeAni = ayar_.saat();
    auto gecis = hesabaGec(yeni->id, true, kYeniHesap, onceki);
    co_await gecis;
}

QCoro::Task<> LorbekUygulamasiDurumu::eklemedenVazgec() {
    // The target is computed before eklemeOncesiHesap is cleared below, since the choice depends
    // on it. An account that is already paired is not discarded here.
    const auto hedef = vazgecHedefi();
    const auto acik = acikHesapId;
    if (!hedef || !acik || eslenmis()) co_return;
    // Eklemenin başladığı hesaba kilitsiz dönüş yalnız kilidin boşta kalma süresi içinde: daha
    // sonra masadan dönen biri PIN'siz eski hesaba geçmesin.
    const bool kilitsiz = eklemeOncesiHesap && *hedef == *eklemeOncesiHesap && eklemeAni &&
                          ayar_.saat() - *eklemeAni < kKilitsizDonus;
    eklemeOncesiHesap.reset();
    eklemeAni.reset();
    auto y = y_;
    const qint64 birakilan = *acik;
    auto gecis =
        hesabaGec(*hedef, kilitsiz, std::nullopt, std::nullopt, [y, birakilan]() -> QCoro::Task<> {
            auto k = y->kaldir(birakilan);
            co_await k;
        });
    co_await gecis;
}

// --- çıkarılma ----------------------------------------------------------------------------------

void LorbekUygulamasiDurumu::bagla(const std::shared_ptr<KesintiKurulumu>& k) {
    if (!acikHesapId || !k) return;
    QPointer<LorbekUygulamasiDurumu> self(this);
    // The id is fixed at binding time. cikarildi compares it with the open account, so a hook that
    // fires after a switch to another account has no effect.
    const qint64 id = *acikHesapId;
    // Kanca çıkarmayı bekleyen kökün içinden çalışır: geçiş o kökü kapatacağından beklenmez.
    k->setCikarilmaKancasi([self, id]() -> QCoro::Task<> {
        auto tur = sonrakiTur();
        co_await tur;
        if (self) self->gorevler().baslat("cihaz çıkarıldı", self->cikarildi(id));
    });
}

QCoro::Task<> LorbekUygulamasiDurumu::cikarildi(qint64 id) {
    if (!gosteriliyor() || acikHesapId != id) co_return;
    QPointer<LorbekUygulamasiDurumu> self(this);
    auto y = y_;
    try {
        auto okuma = y->liste();
        const QList<Hesap> liste = co_await okuma;
        if (!self) co_return;
        QList<Hesap> kalan;
        for (const Hesap& h : liste)
            if (h.id != id) kalan << h;
        // The last account is not removed: its entry is updated without a name or address and
        // stays open. With other accounts left, the code below switches away first and then
        // removes it.
        if (kalan.isEmpty()) {
            auto temizle = y->guncelle(id, std::nullopt, std::nullopt, true);
            co_await temizle;
            if (!self) co_return;
            // Çıkarma diyaloğunun söylediği gibi son hesapla cihazın PIN'i de gider: sonraki
            // eşleme ya da sakin girişi yeni PIN kurar, eskisiyle açılmaz.
            if (auto depo = pinDeposu) {
                auto s = depo->sifirla();
                co_await s;
                if (!self) co_return;
                pinVar = false;
            }
            auto yeniden = y->liste();
            auto yeni = co_await yeniden;
            if (!self || !gosteriliyor()) co_return;
            hesapListesi = yeni;
            bildir();
            co_return;
        }
        // The first account is only the default. With 5 (no address) and 8 (with one) the target
        // is 8; if none has an address, it stays 5.
        qint64 hedef = kalan.first().id;
        for (const Hesap& h : kalan) {
            if (h.adres) {
                hedef = h.id;
                break;
            }
        }
        eklemeOncesiHesap.reset();
        eklemeAni.reset();
        auto gecis = hesabaGec(hedef, true, std::nullopt, std::nullopt, [y, id]() -> QCoro::Task<> {
            auto k = y->kaldir(id);
            co_await k;
        });
        co_await gecis;
    } catch (...) {
        beklenmedikseRaporla("cihaz çıkarıldı");
        if (self && gosteriliyor()) hataKoy(std::current_exception());
    }
}

// --- eşleme ve sakin girişi ---------------------------------------------------------------------

QCoro::Task<> LorbekUygulamasiDurumu::eslemeTamam() {
    QPointer<LorbekUygulamasiDurumu> self(this);
    eklemeOncesiHesap.reset();
    eklemeAni.reset();
    gorevler_.baslat("hesap listesi", hesapBilgisiniGuncelle());
    // Pairing again discards the stored PIN, so pinVar becomes false without a read. After a first
    // pairing pinVar is emptied instead, meaning not known yet, and pinYukle runs.
    if (yenidenEsleme) {
        if (auto depo = pinDeposu) {
            auto s = depo->sifirla();
            co_await s;
        }
        if (!self || !gosteriliyor()) co_return;
        yenidenEsleme = false;
        pinVar = false;
        bildir();
        co_return;
    }
    pinVar.reset();
    bildir();
    auto pin = pinYukle();
    co_await pin;
}

QCoro::Task<> LorbekUygulamasiDurumu::sakinGirisTamam(SakinGirisSonucu sonuc) {
    if (!acikHesapId || !kurulum) co_return;
    QPointer<LorbekUygulamasiDurumu> self(this);
    auto y = y_;
    const qint64 id = *acikHesapId;
    // The session is stored before the account entry is updated, so a failed save leaves the
    // entry's name, address and type untouched. Both steps complete without needing the root.
    auto kayit = SakinOturumu::kaydet(kurulum->anahtarDeposu(), sonuc);
    co_await kayit;
    const QString ad = sonuc.firmalar.isEmpty() ? sonuc.gorunenAd : sonuc.firmalar.first().ad;
    auto ad_ = y->guncelle(id, ad, sonuc.aboneAdresi, false, hesaplar::HesapTuru::sakin);
    co_await ad_;
    if (!self) co_return;
    eklemeOncesiHesap.reset();
    eklemeAni.reset();
    auto okuma = y->liste();
    auto liste = co_await okuma;
    if (!self || !gosteriliyor()) co_return;
    // Copied because the member is cleared below, while the PIN still has to be reset after the
    // screen has been notified.
    const bool yeniden = yenidenEsleme;
    hesapListesi = liste;
    sakinOturumu.reset();
    sakinOturumuHesabi.reset();
    sakinYenidenGiris = false;
    yenidenEsleme = false;
    if (yeniden) pinVar = false;
    bildir();
    duyur(kSakinGirisi);
    if (yeniden) {
        if (auto depo = pinDeposu) {
            auto s = depo->sifirla();
            co_await s;
        }
        co_return;
    }
    // A PIN already known to exist is kept. Both false and empty lead to a fresh load.
    if (pinVar == true) co_return;
    pinVar.reset();
    bildir();
    auto pin = pinYukle();
    co_await pin;
}

QCoro::Task<> LorbekUygulamasiDurumu::hesapBilgisiniGuncelle() {
    if (!acikHesapId || !kurulum) co_return;
    QPointer<LorbekUygulamasiDurumu> self(this);
    auto y = y_;
    const qint64 id = *acikHesapId;
    // Hata raporlanır; liste olduğu gibi kalır.
    try {
        // Only a paired account writes its firm name and address back; for others the list is just
        // read again.
        if (eslenmis()) {
            std::optional<QString> ad;
            if (!kurulum->firmalar().isEmpty()) ad = kurulum->firmalar().first().name;
            const auto adres = kurulum->metaOku()(QStringLiteral("abone_adresi"));
            auto g = y->guncelle(id, ad, adres);
            co_await g;
        }
        auto okuma = y->liste();
        auto liste = co_await okuma;
        if (!self || !gosteriliyor()) co_return;
        hesapListesi = liste;
        bildir();
    } catch (...) {
        korumaRaporu("hesap listesi", std::current_exception());
    }
}

void LorbekUygulamasiDurumu::duyur(const QString& metin) {
    QPointer<LorbekUygulamasiDurumu> self(this);
    korumaliBaslat("hesap duyurusu",
                   [](QPointer<LorbekUygulamasiDurumu> self, QString metin) -> QCoro::Task<> {
                       auto tur = sonrakiTur();
                       co_await tur;
                       if (!self || !self->gosteriliyor()) co_return;
                       // The qualified call reaches the free function; a plain duyur would find
                       // this member. The navigator is preferred as the target widget, with the
                       // root used when there is none.
                       auto* kok = self->kok_.data();
                       lorbek::duyur(kok->gezgin() ? static_cast<QWidget*>(kok->gezgin()) : kok,
                                     metin);
                   }(self, metin));
}

std::shared_ptr<SakinKokBaglantisi> LorbekUygulamasiDurumu::sakinBaglantisi() {
    // Created on first use and then shared. It points back through a QPointer, so holding the
    // connection does not keep the root alive.
    if (!sakinBaglantisi_) sakinBaglantisi_ = std::make_shared<KokSakinBaglantisi>(this);
    return sakinBaglantisi_;
}

// --- sakin bağlantısı ---------------------------------------------------------------------------

KokSakinBaglantisi::KokSakinBaglantisi(LorbekUygulamasiDurumu* durum) : durum_(durum) {}

QList<SakinHesapOzeti> KokSakinBaglantisi::digerHesaplar() const {
    QList<SakinHesapOzeti> l;
    if (!durum_) return l;
    for (const Hesap& h : durum_->digerHesaplar()) l << sakinHesapOzeti(h);
    return l;
}

void KokSakinBaglantisi::hesapSec(qint64 hesapId) {
    if (durum_) durum_->hesapSec(hesapId);
}

void KokSakinBaglantisi::hesapEkle() {
    if (durum_) durum_->gorevler().baslat("hesap ekleme", durum_->hesapEkle());
}

void KokSakinBaglantisi::hesapCikarildi() {
    // Takes the same path as the removal hook, with the id read at the moment of the call.
    if (durum_ && durum_->acikHesapId)
        durum_->gorevler().baslat("sakin çıkışı", durum_->cikarildi(*durum_->acikHesapId));
}

void KokSakinBaglantisi::yenidenGiris() {
    if (durum_) durum_->sakinYenidenGirisIste();
}

}  // namespace lorbek
