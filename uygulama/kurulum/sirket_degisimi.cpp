/*
 * Runs company switches one after another and swaps the open database under the root. iste and tut
 * each register a numbered entry in degisim_; govde waits for the entry before its own, runs
 * degistir and then signals its own completion. The swap itself is veritabaniniDegistir, which
 * stops services, closes the old database and opens the next; if opening or a later step throws,
 * geriDon brings the previous company back. The shared state is ortak() (vt, etkinFirma, cihaz)
 * plus asama_, which the screens read.
 */
#include "kurulum/sirket_degisimi.h"

#include <exception>

#include "altyapi/koruma.h"
#include "hatalar.h"
#include "kurulum/firma_bosaltma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/veritabani.h"

namespace lorbek {

QCoro::Task<> SirketDegisimi::iste(qint64 firmaId) {
    auto kok = kok_.shared_from_this();
    // The old entry must be copied before degisim_ is overwritten, because it is the link govde
    // waits on. With requests numbered 0, 1 and 2, entry 1 waits for 0, entry 2 waits for 1, and
    // degisim_ holds 2.
    const std::optional<Degisim> onceki = degisim_;
    const Degisim benim{sonraki_++, Tamamlayici<>()};
    degisim_ = benim;
    asama_ = Asama::sirada;
    kok->bildir();
    // Gövdenin hatası bitişe gider; yine de kaçan olursa grup raporlar.
    kok->gorevler().baslat("şirket değişimi", govde(onceki, benim, firmaId));
    // The work belongs to the root's task group, so the caller only waits for the result here; an
    // error stored by govde through hataIle is raised at this point.
    co_await benim.bitis;
}

std::unique_ptr<SirketDegisimi::Tutma> SirketDegisimi::tut() {
    // No earlier entry is waited for here, so the precondition matters. An iste made during the
    // hold copies this entry as its predecessor and stays suspended until the Tutma is destroyed.
    const Degisim benim{sonraki_++, Tamamlayici<>()};
    degisim_ = benim;
    asama_ = Asama::siliniyor;
    kok_.bildir();
    return std::unique_ptr<Tutma>(new Tutma(*this, benim.no, benim.bitis));
}

SirketDegisimi::Tutma::~Tutma() {
    koru("veritabanı tutmasının sonu", [this] {
        // A request queued during the hold has replaced the entry: if the hold is 4 and the
        // request is 5, the numbers differ, and both the entry and the stage are left to number 5.
        if (d_.degisim_ && d_.degisim_->no == no_) {
            d_.degisim_.reset();
            d_.asama_ = Asama::bos;
        }
        // Completed whether or not the entry was replaced, since a queued change may be waiting on
        // exactly this.
        bitis_.tamamla();
        d_.kok_.bildir();
    });
}

std::optional<Tamamlayici<>> SirketDegisimi::suren() const {
    if (!degisim_) return std::nullopt;
    // Each entry waits for its predecessor, so the end of the last one implies that the earlier
    // ones have ended too.
    return degisim_->bitis;
}

QCoro::Task<> SirketDegisimi::govde(std::optional<Degisim> onceki, Degisim benim, qint64 firmaId) {
    auto kok = kok_.shared_from_this();
    // Öncekinin sonucu ne olursa olsun sıradaki çalışır; hatası kendi çağıranına gitti.
    if (onceki) co_await onceki->bitis.bitis();
    std::exception_ptr hata;
    try {
        auto gorev = degistir(firmaId);
        co_await gorev;
    } catch (...) {
        hata = std::current_exception();
    }
    try {
        // Only the newest entry clears the state. If 0 finishes while 1 is queued, degisim_ holds
        // 1, so the stage does not fall to bos and the other companies' queues are not started,
        // which change 1 would otherwise have to wait for.
        if (degisim_ && degisim_->no == benim.no) {
            degisim_.reset();
            asama_ = Asama::bos;
            kok->bildir();
            if (koku_.cevrimici()) {
                kok->gorevler().baslat("öbür şirketlerin kuyrukları", kok->tumFirmalariBosalt());
            }
        }
    } catch (...) {
        if (!hata) hata = std::current_exception();
    }
    // Signalled last, so that a waiting caller resumes after the entry and stage have been
    // updated.
    if (hata) {
        benim.bitis.hataIle(hata);
    } else {
        benim.bitis.tamamla();
    }
}

QCoro::Task<> SirketDegisimi::degistir(qint64 firmaId) {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    // Checked when the turn comes, not at the request. With company 1 active and requests for 2
    // and then 1, the second finds 2 active and really switches back; with 2 and 2, the second
    // returns at once.
    if (o.etkinFirma == firmaId) co_return;
    const bool listede = std::any_of(o.firmalar.begin(), o.firmalar.end(),
                                     [&](const FirmaOzeti& f) { return f.id == firmaId; });
    if (!listede) {
        throw ArgumanHatasi(QStringLiteral("firmaId"), firmaId,
                            QStringLiteral("Bilinmeyen firma."));
    }
    auto bekleme = bosaltma_.bitmesiniBekle();
    co_await bekleme;
    // Read while the old database is still open; the same address is then used to set up services
    // on the target. An empty value counts as absent, and then no services are set up.
    std::optional<QString> adres = o.vt->meta(QStringLiteral("abone_adresi"));
    if (adres && adres->isEmpty()) adres.reset();
    auto gecis = veritabaniniDegistir(firmaId, adres, true);
    co_await gecis;
    kok->bildir();
}

QCoro::Task<std::optional<qint64>> SirketDegisimi::kapatVeSakla(std::shared_ptr<Veritabani> vt) {
    auto kok = kok_.shared_from_this();
    // Kapanışın denetim noktası ve fsync'i GUI iş parçacığını tutmaz. Sayım kapanışla aynı işte:
    // kuyrukta kapanıştan önce gelen bir satış da sayılır, boşaltma onu gönderir.
    auto kapama = vt->kapatVeSay();
    const std::optional<qint64> kalan = co_await kapama;
    // A known count is stored even when it is zero. An unknown one removes the stored figure, so
    // an outdated number is not taken for this file's count.
    if (kalan) {
        bosaltma_.sakla(vt->yol(), *kalan);
    } else {
        bosaltma_.unut(vt->yol());
    }
    co_return kalan;
}

QCoro::Task<std::optional<qint64>> SirketDegisimi::veritabaniniDegistir(
    std::optional<qint64> hedef, std::optional<QString> adres, bool kaydaYaz) {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    asama_ = Asama::durduruluyor;
    auto durdurma = koku_.servisleriDurdur();
    co_await durdurma;
    // Taken before etkinFirma is overwritten below; the rollback needs it to find the previous
    // company.
    const std::optional<qint64> oncekiId = o.etkinFirma;
    // Açık veritabanına süren bir profil bağlaması (kullanıcı değişimi) önce biter.
    auto profiller = kok->profilBaglamalariniBekle();
    co_await profiller;
    auto kapama = kapatVeSakla(o.vt);
    const std::optional<qint64> kalan = co_await kapama;

    std::exception_ptr hata;
    try {
        asama_ = Asama::aciliyor;
        o.etkinFirma = hedef;
        if (kaydaYaz) {
            SiraliJson kopya = o.cihaz;
            kopya["etkin_firma"] = hedef ? SiraliJson(*hedef) : SiraliJson();
            auto yazma = koku_.cihazKaydiniYaz(std::move(kopya));
            co_await yazma;
        }
        auto acma = koku_.firmaVeritabaniAc(hedef, true);
        o.vt = co_await acma;
        // The file is open again and can gain new records, so the count stored at its last closing
        // no longer holds.
        bosaltma_.unut(o.vt->yol());
        koku_.okumaKur(o.vt);
        if (adres) {
            asama_ = Asama::kuruluyor;
            auto kurma = kok->servisleriKur(*adres);
            co_await kurma;
        }
    } catch (...) {
        // The error is only kept here, because C++ does not allow co_await inside a catch block
        // and the rollback has to be awaited.
        hata = std::current_exception();
    }
    if (hata) {
        // Kök kapalı bir veritabanının üstünde bırakılmaz: önceki şirket geri gelir.
        asama_ = Asama::geriAliniyor;
        auto donus = geriDon(oncekiId, adres);
        co_await donus;
        asama_ = degisim_ ? Asama::sirada : Asama::bos;
        std::rethrow_exception(hata);
    }
    // Within a queued change degisim_ is still set, so the stage returns to sirada until govde
    // clears it; a direct call with no entry goes straight to bos.
    asama_ = degisim_ ? Asama::sirada : Asama::bos;
    co_return kalan;
}

QCoro::Task<> SirketDegisimi::geriDon(std::optional<qint64> oncekiId,
                                      std::optional<QString> adres) {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    // Her adım kendi başına: kayıt yazılamasa da önceki şirket açılır ve hizmetleri kurulur.
    // Geri dönüşün hataları raporlanır; çağırana asıl hata gider.
    constexpr const char* kYer = "şirket değişiminin geri alınması";
    // The failure may have come while the target's services were being set up, so they are stopped
    // again before the database is touched.
    try {
        auto durdurma = koku_.servisleriDurdur();
        co_await durdurma;
    } catch (...) {
        korumaRaporu(kYer, std::current_exception());
    }
    bool acildi = false;
    try {
        // Going from 1 to 2, if opening 2 fails, o.vt still points to the already closed database
        // of 1 and nothing needs closing. If the services of 2 fail, o.vt is the database of 2 and
        // is closed first.
        if (o.vt->yol() != KesintiKurulumu::dosyaYolu(o.klasor, oncekiId)) {
            auto profiller = kok->profilBaglamalariniBekle();
            co_await profiller;
            auto kapama = kapatVeSakla(o.vt);
            co_await kapama;
        }
        o.etkinFirma = oncekiId;
        auto acma = koku_.firmaVeritabaniAc(oncekiId, true);
        o.vt = co_await acma;
        bosaltma_.unut(o.vt->yol());
        koku_.okumaKur(o.vt);
        acildi = true;
    } catch (...) {
        korumaRaporu(kYer, std::current_exception());
    }
    // Skipped when the record already names the previous company, for example when the caller
    // passed kaydaYaz as false.
    if (KesintiKurulumu::kayittakiEtkin(o.cihaz) != oncekiId) {
        try {
            SiraliJson kopya = o.cihaz;
            kopya["etkin_firma"] = oncekiId ? SiraliJson(*oncekiId) : SiraliJson();
            auto yazma = koku_.cihazKaydiniYaz(std::move(kopya));
            co_await yazma;
        } catch (...) {
            korumaRaporu(kYer, std::current_exception());
        }
    }
    // Services need an open database, so they are set up only if the reopening above ran to its
    // end.
    if (acildi && adres) {
        try {
            auto kurma = kok->servisleriKur(*adres);
            co_await kurma;
        } catch (...) {
            korumaRaporu(kYer, std::current_exception());
        }
    }
    kok->bildir();
}

}  // namespace lorbek
