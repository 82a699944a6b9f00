/*
 * Puts pairing, login, ping and web login handlers on a fake HTTP service and answers them from
 * tables that tests fill beforehand. A test adds codes or accounts, a client request is checked
 * field by field and matched against them, and a success is recorded so the test can read it back.
 * Everything lives in one Durum, which the handlers capture by shared_ptr. Its mutex guards the
 * tables and settings, while the handlers call into the service only with that mutex released.
 */
#include "temel_uclar.h"

#include <QMap>
#include <mutex>

#include "ag/eslesme.h"
#include "esitleme/olay.h"
#include "kripto.h"
#include "uc_yardimcilari.h"

namespace lorbek::test {

using namespace uc;

// State shared by the handlers and the public methods. The mutex is not recursive, so code holding
// it must not call a public method such as kiraciKimligi.
struct TemelUclar::Durum {
    struct Hesap {
        QString parola;
        QList<Abone> aboneler;
    };

    struct Kod {
        QString kisaKod;
        // Empty means the code never expires.
        std::optional<An> sonGecerlilik;
        // A repeatable code is never marked as used, because pairing stores the negation of this
        // flag in kullanildi.
        bool yinelenebilir = false;
        bool kullanildi = false;
    };

    // Not owned: the service has to be alive whenever a handler runs.
    SahteServis* servis;
    mutable std::mutex kilit;
    QMap<QString, Kod> kodlar;
    // Kept apart from kodlar, so a value added as a QR token is not accepted when sent as "code".
    QMap<QString, Kod> qrlar;
    QMap<QString, Hesap> hesaplar;
    QString kiraci = QStringLiteral("kiraci-0001");
    QString panelKoku;
    QList<Eslenen> eslenenler;
    QList<AgBildirimi> bildirimler;
    qint64 sonrakiGiris = 1;
};

namespace {

// Eşleme ve giriş yanıtı: belirteç, cihaz ve kiracı kimliği ortak yerinde.
SiraliJson eslemeYaniti(const QString& belirtec, int cihazNo, const QString& kisaKod,
                        const QString& kiraci) {
    SiraliJson y = SiraliJson::object();
    y["token"] = utf8(belirtec);
    y["device"] = {{"id", cihazNo}, {"short_code", utf8(kisaKod)}};
    // Writing through a json_pointer creates the parent objects that do not exist yet.
    y[SiraliJson::json_pointer(kKiraciKimligiYeri)] = utf8(kiraci);
    return y;
}

}  // namespace

TemelUclar::TemelUclar(SahteServis& servis) : d_(std::make_shared<Durum>()) {
    d_->servis = &servis;
    d_->panelKoku = servis.adres();
    // The handlers capture this local copy. Capturing d_ itself would capture `this` and tie them
    // to the object's lifetime.
    auto d = d_;

    servis.yol(QStringLiteral("GET"), kKok + QStringLiteral("/ping"), [d](const Istek&) {
        SiraliJson g = SiraliJson::object();
        g["ok"] = true;
        g["server_time"] = utf8(isoMetni(d->servis->saat()));
        return Yanit::json(g);
    });

    // Cihazın kaydı: ilk eşlemede yeni belirteç verilir.
    auto eslenenEkle = [d](const QString& cihaz, const QString& kisaKod) {
        // 12 random bytes become 24 hex digits after the prefix.
        const QString belirtec =
            QStringLiteral("cihaz-") + QString::fromLatin1(rastgeleBaytlar(12).toHex());
        d->servis->cihazBelirteciEkle(belirtec);
        std::lock_guard k(d->kilit);
        d->eslenenler.append({cihaz, belirtec, kisaKod});
        // The device number is the list size after the append: 1 for the first pairing, 2 for the
        // next. It is read under the lock, so simultaneous pairings get different numbers. A
        // device that pairs again gets a new entry, token and number.
        return std::pair(belirtec, int(d->eslenenler.size()));
    };

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/pairing"),
               [d, eslenenEkle](const Istek& i) {
                   if (!i.json || !i.json->is_object())
                       return dogrulamaHatasi(QStringLiteral("Gövde JSON değil."));
                   const SiraliJson& j = *i.json;
                   // The first key decides which table is searched. An empty object yields an
                   // empty name, which the check below rejects.
                   const auto ilk = j.empty() ? std::string() : j.begin().key();
                   // The first key is compared with itself here, so the comparison really tests
                   // the other four: their names, their order and that nothing is added. A body
                   // starting with "device_uuid" fails on the first key instead.
                   const std::vector<std::string> beklenen = {ilk, "device_uuid", "platform",
                                                              "name", "app_version"};
                   if ((ilk != "code" && ilk != "qr_token") || anahtarlar(j) != beklenen)
                       return dogrulamaHatasi(QStringLiteral("Alanlar eksik ya da sırasız."));
                   const auto deger = metin(j, ilk.c_str());
                   const auto cihaz = metin(j, "device_uuid");
                   if (!deger || !cihaz || !metin(j, "platform") || !metin(j, "name") ||
                       !metin(j, "app_version"))
                       return dogrulamaHatasi(QStringLiteral("Alanlar metin olmalı."));
                   if (!uuidBiciminde(*cihaz))
                       return dogrulamaHatasi(QStringLiteral("device_uuid UUID olmalı."));
                   const An simdi = d->servis->saat();
                   std::optional<QString> kisaKod;
                   QString kiraci;
                   {
                       // Kod bir kez geçer ve süresi hizmetin saatiyle dolar.
                       std::lock_guard k(d->kilit);
                       // Lookup, expiry check and marking happen under one lock, so two
                       // simultaneous requests cannot both spend a single-use code.
                       auto& tablo = ilk == "code" ? d->kodlar : d->qrlar;
                       const auto it = tablo.find(*deger);
                       // The expiry moment itself still counts: a code valid until 10:00:00 passes
                       // at exactly 10:00:00 and fails after it.
                       if (it != tablo.end() && !it->kullanildi &&
                           (!it->sonGecerlilik || simdi <= *it->sonGecerlilik)) {
                           // Copied out because the iterator may only be used under the lock. If
                           // it stays empty, the code was unknown, used or expired.
                           kisaKod = it->kisaKod;
                           it->kullanildi = !it->yinelenebilir;
                       }
                       kiraci = d->kiraci;
                   }
                   if (!kisaKod)
                       return Yanit::hata(
                           422, QStringLiteral("pairing_invalid"),
                           QStringLiteral("Eşleme kodu geçersiz ya da süresi dolmuş."));
                   const auto [belirtec, no] = eslenenEkle(*cihaz, *kisaKod);
                   // Yeni eşleme tek kullanıcılı bir cihazdır: paylaşımlı cihaz eşlenince
                   // yeniden tek kullanıcılı olur.
                   d->servis->setKullaniciGerekli(false);
                   return Yanit::json(eslemeYaniti(belirtec, no, *kisaKod, kiraci), 201);
               });

    servis.yol(
        QStringLiteral("POST"), kKok + QStringLiteral("/giris"), [d, eslenenEkle](const Istek& i) {
            if (!i.json || !i.json->is_object())
                return dogrulamaHatasi(QStringLiteral("Gövde JSON değil."));
            const SiraliJson& j = *i.json;
            // "abone" is optional but has a fixed place between "password" and "device_uuid", so a
            // body has either six or seven keys.
            std::vector<std::string> beklenen = {"email", "password"};
            if (j.contains("abone")) beklenen.push_back("abone");
            for (const char* a : {"device_uuid", "platform", "name", "app_version"})
                beklenen.push_back(a);
            if (anahtarlar(j) != beklenen)
                return dogrulamaHatasi(QStringLiteral("Alanlar eksik ya da sırasız."));
            const auto eposta = metin(j, "email");
            const auto parola = metin(j, "password");
            const auto cihaz = metin(j, "device_uuid");
            if (!eposta || !parola || !cihaz)
                return dogrulamaHatasi(QStringLiteral("Alanlar metin olmalı."));
            QList<Abone> aboneler;
            QString kiraci;
            {
                std::lock_guard k(d->kilit);
                const auto h = d->hesaplar.find(*eposta);
                // An unknown e-mail and a wrong password get the same answer. Both are compared
                // exactly, including letter case.
                if (h == d->hesaplar.end() || h->parola != *parola) {
                    return Yanit::hata(401, QStringLiteral("invalid_credentials"),
                                       QStringLiteral("E-posta ya da parola hatalı."));
                }
                aboneler = h->aboneler;
                kiraci = d->kiraci;
            }
            std::optional<Abone> secilen;
            // An "abone" that is not text reads as empty here and is handled as if it had not been
            // sent.
            if (const auto abone = metin(j, "abone")) {
                for (const auto& a : aboneler)
                    if (a.abone == *abone) secilen = a;
                if (!secilen) return dogrulamaHatasi(QStringLiteral("Abone bulunamadı."));
            } else if (aboneler.size() == 1) {
                secilen = aboneler.first();
            } else {
                // Reached with several accounts, and also with none, in which case "accounts" is
                // an empty array. The client can repeat the request with one of the listed "abone"
                // values.
                SiraliJson g = {{"code", "choose_account"}, {"message", "Hesap seçin."}};
                g["accounts"] = SiraliJson::array();
                for (const auto& a : aboneler)
                    g["accounts"].push_back({{"abone", utf8(a.abone)}, {"name", utf8(a.ad)}});
                return Yanit::json(g, 409);
            }
            // No pairing code is involved in a login, so the short code is a fixed one.
            const auto [belirtec, no] = eslenenEkle(*cihaz, QStringLiteral("G1"));
            d->servis->setKullaniciGerekli(false);
            SiraliJson y = eslemeYaniti(belirtec, no, QStringLiteral("G1"), kiraci);
            y["abone_adresi"] = utf8(secilen->adres);
            return Yanit::json(y, 201);
        });

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/web-giris"), [d](const Istek& i) {
        // A returned value is the ready refusal, sent before the body is looked at.
        if (auto y = d->servis->kullaniciYoluKimligi(i)) return *y;
        // The order of these tests matters: at() throws on a key that does not exist, so the key
        // comparison has to come first.
        if (!i.json || !i.json->is_object() ||
            anahtarlar(*i.json) != std::vector<std::string>{"company_id", "path"} ||
            !i.json->at("company_id").is_number_integer() || !i.json->at("path").is_string())
            return dogrulamaHatasi(QStringLiteral("company_id ve path gerekli."));
        qint64 no;
        QString kok;
        {
            std::lock_guard k(d->kilit);
            // Drawn under the lock so each web login gets its own token_id, starting at 1.
            no = d->sonrakiGiris++;
            kok = d->panelKoku;
        }
        SiraliJson g = SiraliJson::object();
        g["url"] = utf8(kok + QStringLiteral("/web-giris/") +
                        QString::fromLatin1(rastgeleBaytlar(32).toHex()));
        g["token_id"] = no;
        return Yanit::json(g, 201);
    });

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/web-giris/ag"), [d](const Istek& i) {
        if (auto y = d->servis->kullaniciYoluKimligi(i)) return *y;
        // Only "id" is required here; unlike in /web-giris, other keys are accepted.
        if (!i.json || !i.json->is_object() || !i.json->contains("id") ||
            !i.json->at("id").is_number_integer())
            return dogrulamaHatasi(QStringLiteral("id gerekli."));
        std::lock_guard k(d->kilit);
        // Notices are kept in arrival order, repeats included, each with the peer address of its
        // request.
        d->bildirimler.append({i.json->at("id").get<qint64>(), i.esAdresi});
        return Yanit::json({{"ok", true}});
    });
}

void TemelUclar::eslemeKoduEkle(const QString& kod, const QString& kisaKod,
                                std::optional<An> sonGecerlilik) {
    std::lock_guard k(d_->kilit);
    // Adding the same code again replaces the old entry, which makes a spent code usable once
    // more. The flags left out here default to false.
    d_->kodlar.insert(kod, {kisaKod, sonGecerlilik});
}

void TemelUclar::qrEkle(const QString& qr, const QString& kisaKod,
                        std::optional<An> sonGecerlilik) {
    std::lock_guard k(d_->kilit);
    d_->qrlar.insert(qr, {kisaKod, sonGecerlilik});
}

void TemelUclar::yinelenebilirKodEkle(const QString& kod, const QString& kisaKod) {
    std::lock_guard k(d_->kilit);
    // Goes into kodlar only, so it has to be sent as "code", not as "qr_token".
    d_->kodlar.insert(kod, {kisaKod, std::nullopt, true});
}

void TemelUclar::hesapEkle(const QString& eposta, const QString& parola,
                           const QList<Abone>& aboneler) {
    std::lock_guard k(d_->kilit);
    // Replaces the password and the whole account list if the e-mail is already known.
    d_->hesaplar.insert(eposta, {parola, aboneler});
}

void TemelUclar::setKiraciKimligi(const QString& kimlik) {
    std::lock_guard k(d_->kilit);
    // Affects later replies only; clients already paired keep the identity they were given.
    d_->kiraci = kimlik;
}

QString TemelUclar::kiraciKimligi() const {
    std::lock_guard k(d_->kilit);
    return d_->kiraci;
}

void TemelUclar::setPanelKoku(const QString& kok) {
    std::lock_guard k(d_->kilit);
    d_->panelKoku = kok;
}

QList<TemelUclar::Eslenen> TemelUclar::eslenenler() const {
    std::lock_guard k(d_->kilit);
    // Returns a copy made under the lock, so a test can walk it while handlers go on appending.
    return d_->eslenenler;
}

QList<TemelUclar::AgBildirimi> TemelUclar::agBildirimleri() const {
    std::lock_guard k(d_->kilit);
    return d_->bildirimler;
}

}  // namespace lorbek::test
