// Kurulum kökünün şirket listesi işleri: liste yenileme ve uygulama, şirket ekleme ve istenen
// anlık görüntü indirmesi. Değişim SirketDegisimi'nde, boşaltma FirmaBosaltma'dadır.
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/baglanti_izleyici.h"
#include "altyapi/koruma.h"
#include "esitleme/ek_yukleyici.h"
#include "json.h"
#include "json_alanlari.h"
#include "kesinti/kesinti_servisi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/firma_bosaltma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/sirket_degisimi.h"
#include "veri/ek_deposu.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kFirmaEslenmemis = QStringLiteral("Cihaz henüz eşlenmemiş.");

// An empty id counts as not listed, so a device without an active company is treated like one
// whose company has gone.
bool listede(const QList<FirmaOzeti>& liste, std::optional<qint64> id) {
    return id && std::any_of(liste.begin(), liste.end(),
                             [&](const FirmaOzeti& f) { return f.id == *id; });
}

}  // namespace

QList<FirmaOzeti> KesintiKurulumu::firmaListesi(const SiraliJson& cihazKaydi) {
    const auto it = cihazKaydi.find("firmalar");
    if (it == cihazKaydi.end()) return {};
    return FirmaOzeti::liste(*it);
}

std::optional<qint64> KesintiKurulumu::kayittakiEtkin(const SiraliJson& cihazKaydi) {
    const auto it = cihazKaydi.find("etkin_firma");
    if (it == cihazKaydi.end()) return std::nullopt;
    return kesikTamsayiOku(*it);
}

// --- liste ----------------------------------------------------------------------------------

QCoro::Task<> KesintiKurulumu::firmalariYenile() {
    // Holding self keeps the root alive until the awaited work ends, even if its last outside
    // owner lets go meanwhile.
    auto self = shared_from_this();
    auto gorev = listeYenileme_.calistir([self] { return self->listeyiYenile(); });
    co_await gorev;
}

QCoro::Task<> KesintiKurulumu::listeyiYenile() {
    auto self = shared_from_this();
    // Without api_ the device has no services to ask, and during a company change the list is left
    // alone.
    if (!api_ || degisim_->suren()) co_return;
    // A copy, because servisleriDurdur can reset api_ while the request is awaited.
    const ApiIstemcisi api = *api_;
    // Network and API errors end the refresh quietly and leave the stored list as it was;
    // firmaTuru asks again on a later round while online. Other errors go up to the caller.
    try {
        auto istek = api.get(QStringLiteral("/devices/me"));
        const ApiYaniti yanit = co_await istek;
        if (gorevler_.iptalEdildi()) co_return;  // kök kapanıyor
        auto uygulama = firmaListesiniUygula(yanit.govde);
        co_await uygulama;
    } catch (const ApiHatasi&) {
    } catch (const AgHatasi&) {
    }
}

QCoro::Task<> KesintiKurulumu::firmaListesiniUygula(SiraliJson cevap) {
    auto self = shared_from_this();
    bool eklenebilirDegisti = false;
    if (const auto it = cevap.find("available_companies"); it != cevap.end() && it->is_array()) {
        const QList<FirmaOzeti> eklenebilir = FirmaOzeti::liste(*it);
        // Compared as JSON text, so a changed name or a changed order counts as a difference too.
        if (jsonMetni(FirmaOzeti::listeJson(eklenebilir)) !=
            jsonMetni(FirmaOzeti::listeJson(ortak_.eklenebilir))) {
            ortak_.eklenebilir = eklenebilir;
            eklenebilirDegisti = true;
        }
    }
    QList<FirmaOzeti> yeni;
    // A missing "companies" field and a list with no acceptable entry both give an empty list,
    // which is ignored below, so such a reply cannot wipe the stored companies.
    if (const auto it = cevap.find("companies"); it != cevap.end()) yeni = FirmaOzeti::liste(*it);

    if (!yeni.isEmpty() && !degisim_->suren()) {
        // Hizmetin artık listelemediği ama gönderilecek bir şeyi kalan şirket listede kalır.
        QList<FirmaOzeti> birlesik = yeni;
        // The loop walks a copy because the list may be replaced while bekleyenVar is awaited.
        for (const FirmaOzeti& f : QList<FirmaOzeti>(ortak_.firmalar)) {
            if (listede(yeni, f.id)) continue;
            auto sorgu = bekleyenVar(f.id);
            if (co_await sorgu) birlesik.append(f);
        }
        // With 1, 2 and 3 stored, a reply of 1 and 2 and records still waiting in 3, the merged
        // list is again 1, 2, 3: if the entries are unchanged, nothing is written.
        if (jsonMetni(FirmaOzeti::listeJson(birlesik)) !=
            jsonMetni(FirmaOzeti::listeJson(ortak_.firmalar))) {
            const qsizetype oncekiSayi = ortak_.firmalar.size();
            ortak_.firmalar = birlesik;
            SiraliJson kopya = ortak_.cihaz;
            kopya["firmalar"] = FirmaOzeti::listeJson(birlesik);
            auto yazma = cihazKaydiniYaz(std::move(kopya));
            co_await yazma;
            // Reached when the active company was dropped with nothing left to send, or when there
            // was no active company. The first company of the merged list takes over; it exists
            // because yeni was not empty.
            if (!listede(birlesik, ortak_.etkinFirma)) {
                bildir();
                auto degisim = firmaDegistir(birlesik.first().id);
                co_await degisim;
            } else if (oncekiSayi < 2 && birlesik.size() > 1 && cevrimici()) {
                // Going from one company to two starts the other queues at once instead of waiting
                // for the next firmaTuru round.
                gorevler_.baslat("öbür şirketlerin kuyrukları", tumFirmalariBosalt());
            }
            bildir();
            co_return;
        }
    }
    // Reached when the company list stayed the same; the branch above has already called bildir
    // for both lists.
    if (eklenebilirDegisti) bildir();
}

// The active company is counted through its open database, the others through their files. A
// company without a file has nothing waiting.
QCoro::Task<bool> KesintiKurulumu::bekleyenVar(qint64 firmaId) {
    auto self = shared_from_this();
    if (ortak_.etkinFirma == firmaId) co_return bekleyenSay(*ortak_.vt) > 0;
    if (!QFileInfo::exists(dosyaYolu(ortak_.klasor, firmaId))) co_return false;
    // A running drain could still be changing the counts, so it is awaited before counting.
    auto bekleme = bosaltma_->bitmesiniBekle();
    co_await bekleme;
    // Saymak yalnız okur (bekleyenToplam gibi); bilinen sayı yeniden sayılmaz.
    auto sayim = bosaltma_->bekleyen(dosyaYolu(ortak_.klasor, firmaId));
    co_return co_await sayim >= 1;
}

// Unlike the refresh, request errors reach the caller. The result is taken from the stored list
// after the reply is applied, so it is empty if the reply does not bring the company into that
// list, or if a company change kept the list from being applied.
QCoro::Task<std::optional<FirmaOzeti>> KesintiKurulumu::firmaEkle(qint64 firmaId) {
    auto self = shared_from_this();
    if (!api_) throw DurumHatasi(kFirmaEslenmemis);
    const ApiIstemcisi api = *api_;
    SiraliJson govde = SiraliJson::object();
    govde["company_id"] = firmaId;
    auto istek = api.post(QStringLiteral("/devices/me/companies"), govde);
    const ApiYaniti yanit = co_await istek;
    // Started in the background, so adding a company does not wait for the users.
    if (paylasimli()) gorevler_.baslat("cihaz kullanıcıları", oturum_->kullanicilariEsitle());
    auto uygulama = firmaListesiniUygula(yanit.govde);
    co_await uygulama;
    for (const FirmaOzeti& f : ortak_.firmalar) {
        if (f.id == firmaId) co_return f;
    }
    co_return std::nullopt;
}

// --- anlık görüntü --------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> KesintiKurulumu::firmaVerisiniIndir() {
    // An empty result means success; otherwise it holds the text of the error.
    auto self = shared_from_this();
    if (!goruntu_ || !hizmet_) co_return kFirmaEslenmemis;
    // The local pointer keeps this service alive if hizmet_ is replaced during the download.
    const auto hizmet = hizmet_;
    std::optional<QString> sonuc;
    try {
        auto indirme = hizmet->anlikGoruntuIndir();
        co_await indirme;
    } catch (const AgHatasi& h) {
        sonuc = agNedeniMetni(h.neden());
    } catch (const ApiHatasi& h) {
        sonuc = h.mesaj();
    }
    bildir();
    co_return sonuc;
}

}  // namespace lorbek
