/*
 * Sends what is still queued in the databases of companies that are not open. bosalt lets one run
 * through at a time; govde walks the targets, uses the cached counts to pass over empty files, and
 * gives each remaining database to firmayiBosalt. That method sends events, then attachments,
 * closes the database and stores its final count, which the next round reads. Failures in opening
 * or sending are reported and the round moves on, but a deleted account ends it.
 */
#include "kurulum/firma_bosaltma.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "altyapi/is_parcacigi.h"
#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "esitleme/ek_yukleyici.h"
#include "esitleme/gonderici.h"
#include "json.h"
#include "json_alanlari.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/sirket_degisimi.h"
#include "veri/ek_deposu.h"
#include "veri/veritabani.h"

namespace lorbek {

// The lambda holds kok as well, because this object keeps only references and the run must not
// outlive the root.
QCoro::Task<> FirmaBosaltma::bosalt() {
    auto kok = kok_.shared_from_this();
    if (kok->surenDegisim()) co_return;
    auto gorev = suren_.calistir([this, kok] { return govde(); });
    co_await gorev;
}

// Returning does not prove that the drain has ended: the wait stops at kBeklemeSiniri even if the
// work is still running.
QCoro::Task<> FirmaBosaltma::bitmesiniBekle() {
    auto kok = kok_.shared_from_this();
    const auto suren = suren_.suren();
    if (!suren) co_return;
    auto bekleme = suren->bitmesiniBekle();
    auto sinirli = sessizceBekle(std::move(bekleme), KesintiKurulumu::kBeklemeSiniri,
                                 koku_.ortak().ayar.zamanlama.bekle);
    co_await sinirli;
}

QCoro::Task<qint64> FirmaBosaltma::bekleyen(QString yol) {
    auto kok = kok_.shared_from_this();
    if (const auto it = sayilar_.constFind(yol); it != sayilar_.constEnd()) co_return *it;
    auto anahtarOkuma = koku_.ortak().depo.veritabaniAnahtari();
    const QString anahtar = co_await anahtarOkuma;
    // The worker gets its own copies of the key and path and does not touch sayilar_. If counting
    // throws, nothing is stored and the next call counts again.
    auto sayim = isParcacigindaCalistir(
        [anahtar, yol] { return Veritabani::dosyadaBekleyen(anahtar, yol); });
    const qint64 n = co_await sayim;
    sayilar_.insert(yol, n);
    co_return n;
}

QCoro::Task<> FirmaBosaltma::govde() {
    auto kok = kok_.shared_from_this();
    // The destructor puts the stage back to bos on every way out, including the early returns and
    // exceptions.
    struct Bitis {
        Asama& a;
        ~Bitis() { a = Asama::bos; }
    } bitis{asama_};
    KurulumOrtaklari& o = koku_.ortak();
    const auto adres = doluMetinDegeri(o.cihaz, "abone_adresi");
    if (!adres) co_return;
    QList<std::optional<qint64>> hedefler;
    // Ids are copied up front because the loop suspends and the company list may change meanwhile.
    for (const FirmaOzeti& f : QList<FirmaOzeti>(o.firmalar)) hedefler << f.id;
    // Yeni cihaz veritabanında kalmış kayıtlar da gider.
    hedefler << std::nullopt;
    for (const auto& id : hedefler) {
        if (kok->gorevler().iptalEdildi()) co_return;  // kök kapanıyor
        const QString yol = KesintiKurulumu::dosyaYolu(o.klasor, id);
        // Checked afresh for each target, since the open company can change during an await. The
        // id test alone would miss the new-device target, which has no id; the path test catches
        // it when that file is open.
        if ((id && id == o.etkinFirma) || (o.vt && o.vt->yol() == yol)) continue;
        if (!QFileInfo::exists(yol)) {
            // Dropping the count means that a file created later at this path is counted anew
            // instead of inheriting an old number.
            unut(yol);
            continue;
        }
        // Açılamayan bir şirket sonrakileri durdurmaz; hatası raporlanır, bir sonraki tur
        // yeniden dener. Bekleyeni olmayan dosya açılmaz.
        std::shared_ptr<Veritabani> vt;
        try {
            asama_ = Asama::sayiyor;
            auto sayim = bekleyen(yol);
            if (co_await sayim == 0) continue;
            asama_ = Asama::aciliyor;
            auto acma = koku_.firmaVeritabaniAc(id, false);
            vt = co_await acma;
        } catch (...) {
            korumaRaporu("öbür şirketin kuyruğu", std::current_exception());
            continue;
        }
        asama_ = Asama::gonderiyor;
        auto bosaltma = firmayiBosalt(*adres, vt);
        const bool silindi = co_await bosaltma;
        if (silindi) {
            // Hesap başka bir şirketin göndericisiyle silindi. Açık veritabanı o kararın işinde
            // sayılıp silindi; kökün göndericisi bunu öğrenir (karar onu kapsamadıysa kendisi
            // sayıp siler), ardından kökün temizliği gelir.
            if (const auto gonderici = kok->gonderici()) {
                auto silme = gonderici->baskaYerdeSilindi();
                co_await silme;
            }
            co_return;
        }
    }
}

// Takes over an already open database. Sending errors are reported here and do not reach govde;
// unless the account was deleted, the database is closed before returning.
QCoro::Task<bool> FirmaBosaltma::firmayiBosalt(QString adres, std::shared_ptr<Veritabani> vt) {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    const Saat saat = o.ayar.zamanlama.saat;
    std::shared_ptr<Gonderici> gonderici;
    bool silindi = false;
    try {
        if (Veritabani::bekleyenSay(vt->okuyucu()) > 0) {
            // The client needs the sender's count, yet the sender is built from the client. The
            // slot is filled after construction, and its weak pointer keeps the two from owning
            // each other; while it is empty the callback returns nullopt.
            auto yuva = std::make_shared<std::weak_ptr<Gonderici>>();
            const AnahtarDeposu depo = o.depo;
            const ApiIstemcisi api(
                ApiIstemcisi::tabanAdresi(adres), o.http, [depo]() { return depo.belirtec(); },
                [yuva]() -> std::optional<qint64> {
                    if (const auto g = yuva->lock()) return g->bekleyen();
                    return std::nullopt;
                });
            gonderici = Gonderici::yeni(api, depo, vt, saat);
            *yuva = gonderici;
            gonderici->setDigerBekleyen(koku_.digerBekleyenKaynagi(vt));
            // Kökün açık şirketine satış yazılabilir: iptal kararı onu da aynı işte sayar.
            std::weak_ptr<KesintiKurulumu> zayif = kok;
            // The root is held weakly and locked before o is read, so the callback neither
            // prolongs its life nor reads its state after it is gone.
            gonderici->setBirlikteKarar([zayif, &o]() -> QList<std::shared_ptr<Veritabani>> {
                const auto k = zayif.lock();
                if (!k || !o.vt) return {};
                return {o.vt};
            });
            auto gonderim = gonderici->bosalt();
            co_await gonderim;
            silindi = gonderici->silindi();
            // Attachments follow the events and are skipped if sending them revealed a deleted
            // account. Identity errors during upload go to the same sender.
            if (!silindi) {
                auto ekler = EkDeposu::yeni(vt, QDir(o.klasor).filePath(QStringLiteral("ekler")),
                                            depo, saat);
                const EkYukleyici yukleyici(
                    api, vt, ekler,
                    [gonderici](ApiHatasi h) {
                        return gonderici->kimlikHatasiniIsle(std::move(h));
                    },
                    saat);
                auto yukleme = yukleyici.yukle();
                co_await yukleme;
            }
        }
    } catch (...) {
        // Bir şirketin hatası öbürlerini durdurmaz; raporlanır, bir sonraki tur yeniden dener.
        korumaRaporu("öbür şirketin kuyruğu", std::current_exception());
    }
    if (gonderici) {
        // Read again because the upload may have changed the answer, or an exception may have
        // skipped the first reading.
        silindi = gonderici->silindi();
        gonderici->kapat();
    }
    if (!silindi) {
        auto kapama = vt->kapatVeSay();
        const auto kalan = co_await kapama;
        // A stored 0 lets the next round skip the file, while 4 makes it open the file again.
        // Without a count the entry is removed, so bekleyen counts from the file.
        if (kalan) {
            sakla(vt->yol(), *kalan);
        } else {
            unut(vt->yol());
        }
    }
    co_return silindi;
}

}  // namespace lorbek
