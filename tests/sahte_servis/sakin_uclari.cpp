/*
 * Plays the resident side of the fake service: it signs residents in with an e-mailed code and
 * then serves them company data from values the tests have set. The constructor registers HTTP
 * handlers that share one mutex-guarded state with the public methods, so a test can change that
 * state or read it back while requests run. Data flows from a code request to a login that trades
 * the code for a token, and every other route first checks that token. Handlers behind the token
 * check already hold the mutex, so they must not lock it again or call the public methods, which
 * lock it too.
 */
#include "sakin_uclari.h"

#include <QMap>
#include <QUrl>
#include <mutex>

#include "kripto.h"
#include "uc_yardimcilari.h"

namespace lorbek::test {

using namespace uc;

// State shared by the handlers and the public methods. Apart from servis, which is set once in the
// constructor and then read without the lock, the fields are guarded by kilit.
struct SakinUclari::Durum {
    struct Sakin {
        QList<Site> siteler;
        // When set, the next code request issues this instead of a random code.
        std::optional<QString> sabitKod;
        // The code a login must match. Empty before the first request, after a successful login
        // and after a lockout.
        std::optional<QString> kod;
        An verildi{};  // kodun verildiği an (hizmetin saatiyle)
        // Makes the current code count as expired whatever the clock says; a new code request
        // clears it.
        bool eski = false;
        int yanlis = 0;  // son koddan beri yanlış denemeler
        bool kilitli = false;
    };
    // The defaults are also what a company without stored movements gets: an empty list and pages
    // of 20.
    struct Hareketler {
        SiraliJson liste = SiraliJson::array();
        int sayfaBoyu = 20;
    };

    SahteServis* servis;
    mutable std::mutex kilit;
    QMap<QString, Sakin> sakinler;
    // An empty value and a missing key mean opposite things here, so lookups must tell them apart.
    QMap<QString, QString> belirtecler;  // belirteç → "" geçerli, yoksa iptal kodu
    SiraliJson kullanici = {{"name", "Ayşe Yılmaz"}, {"email", "ayse@ornek.com"}};
    SiraliJson firmalar = SiraliJson::array();
    bool anlikBildirim = true;
    bool yenile = false;
    QMap<qint64, SiraliJson> ozetler;
    QMap<qint64, Hareketler> hareketler;
    QMap<qint64, SiraliJson> duyurular;
    QMap<qint64, SiraliJson> belgeler;
    QString panelKoku;
    QStringList yenilenen;
    QList<bool> tercihler;
    int cihazSilme = 0;
    int cikis = 0;
    qint64 sonrakiGiris = 1;

    // The caller must hold kilit, because this writes to belirtecler. The null QString stored as
    // the value counts as empty, which marks the token valid at once.
    QString yeniBelirtec() {
        const QString b =
            QStringLiteral("sakin_") + QString::fromLatin1(rastgeleBaytlar(32).toHex());
        belirtecler.insert(b, QString());
        return b;
    }
};

namespace {

const QString kSakinKoku = QStringLiteral("/api/v1/sakin");
// Giriş kodu 10 dakika geçerlidir; beşinci yanlış denemede kod düşer ve yeni kod istenene dek
// giriş kilitlenir.
constexpr std::chrono::minutes kKodSuresi{10};
constexpr int kEnCokYanlis = 5;

// Turns each random byte into one decimal digit. The quint8 cast keeps bytes above 127 from going
// negative where char is signed: 0xFF gives 255 % 10 = 5, while -1 % 10 would land outside the
// digits.
QString rastgeleKod() {
    const QByteArray b = rastgeleBaytlar(6);
    QString k;
    for (char c : b) k += QChar(u'0' + quint8(c) % 10);
    return k;
}

// Yoldaki "/firmalar/<id>/" sayısı.
qint64 firmaNo(const QString& yol) {
    // For "/api/v1/sakin/firmalar/42/ozet" the marker starts at 13 and is 10 long, so bas is 23;
    // the next slash is at 25, and the two characters between give 42. The route patterns
    // guarantee the digits and the closing slash. A number too large for qint64 comes out as 0.
    const QString on = QStringLiteral("/firmalar/");
    const qsizetype bas = yol.indexOf(on) + on.size();
    return yol.mid(bas, yol.indexOf(u'/', bas) - bas).toLongLong();
}

}  // namespace

// The handlers hold the state through their own shared_ptr copies, so it lives on in them even if
// this object is destroyed first. The state points back to the service with a plain pointer, so
// there is no ownership cycle.
SakinUclari::SakinUclari(SahteServis& servis) : d_(std::make_shared<Durum>()) {
    d_->servis = &servis;
    // Web login links point at the fake service itself until setPanelKoku gives another root.
    d_->panelKoku = servis.adres();
    auto d = d_;

    // --- merkez --------------------------------------------------------------
    servis.yol(QStringLiteral("POST"), kSakinKoku + QStringLiteral("/giris/kod"),
               [d](const Istek& i) {
                   // The body must hold the single key "email" with a text value; an extra key is
                   // refused as well.
                   if (!i.json || !i.json->is_object() ||
                       anahtarlar(*i.json) != std::vector<std::string>{"email"} ||
                       !metin(*i.json, "email"))
                       return dogrulamaHatasi(QStringLiteral("email gerekli."));
                   const QString eposta = *metin(*i.json, "email");
                   // The clock is read before locking, so the mutex is not held while the
                   // service's clock function runs.
                   const An simdi = d->servis->saat();
                   std::lock_guard k(d->kilit);
                   // An unknown address creates no entry and gets the same "ok" reply as a known
                   // one.
                   if (auto s = d->sakinler.find(eposta); s != d->sakinler.end()) {
                       // A new request replaces the earlier code and resets everything tied to it:
                       // age, forced expiry, wrong attempts and lockout. This is the only way out
                       // of a lockout.
                       s->kod = s->sabitKod.value_or(rastgeleKod());
                       s->verildi = simdi;
                       s->eski = false;
                       s->yanlis = 0;
                       s->kilitli = false;
                   }
                   return Yanit::json({{"ok", true}});
               });

    servis.yol(QStringLiteral("POST"), kSakinKoku + QStringLiteral("/giris"), [d](const Istek& i) {
        if (!i.json || !i.json->is_object())
            return dogrulamaHatasi(QStringLiteral("Gövde JSON değil."));
        const SiraliJson& j = *i.json;
        // Builds the expected key list in order. The optional "abone" belongs third: email, code,
        // abone, name, platform, app_version. Without it the other five keep the same order.
        std::vector<std::string> beklenen = {"email", "code"};
        if (j.contains("abone")) beklenen.push_back("abone");
        for (const char* a : {"name", "platform", "app_version"}) beklenen.push_back(a);
        if (anahtarlar(j) != beklenen)
            return dogrulamaHatasi(QStringLiteral("Alanlar eksik ya da sırasız."));
        const auto eposta = metin(j, "email");
        const auto kod = metin(j, "code");
        if (!eposta || !kod || !metin(j, "name") || !metin(j, "platform") ||
            !metin(j, "app_version"))
            return dogrulamaHatasi(QStringLiteral("Alanlar metin olmalı."));

        const An simdi = d->servis->saat();
        std::lock_guard k(d->kilit);
        const auto s = d->sakinler.find(*eposta);
        // One reply serves an unknown address, a resident with no active code and a wrong code, so
        // the client cannot tell these cases apart.
        const Yanit hatali =
            Yanit::hata(422, QStringLiteral("invalid_code"), QStringLiteral("Kod hatalı."));
        if (s == d->sakinler.end()) return hatali;
        // Checked before the code is compared, so even a correct code is refused while the lock
        // stands.
        if (s->kilitli) {
            return Yanit::hata(429, QStringLiteral("login_locked"),
                               QStringLiteral("Çok fazla yanlış deneme."));
        }
        // With no active code there is nothing to compare, and the attempt does not count as a
        // wrong one.
        if (!s->kod) return hatali;
        if (*s->kod != *kod) {
            // Wrong attempts 1 to 4 return 422. The fifth makes 5 < 5 false, so the code is
            // dropped, the login locks and the reply becomes 429.
            if (++s->yanlis < kEnCokYanlis) return hatali;
            s->kod.reset();
            s->kilitli = true;
            return Yanit::hata(429, QStringLiteral("login_locked"),
                               QStringLiteral("Çok fazla yanlış deneme."));
        }
        // Expiry is looked at only after the code has matched, so a wrong guess at an expired code
        // still counts towards the lockout. A code exactly 10 minutes old is still accepted.
        if (s->eski || simdi - s->verildi > kKodSuresi) {
            return Yanit::hata(422, QStringLiteral("invalid_code"),
                               QStringLiteral("Kodun süresi dolmuş."));
        }
        // This reply leaves the code in place, so the same code works if the test adds a site
        // before it expires.
        if (s->siteler.isEmpty()) {
            return Yanit::hata(403, QStringLiteral("no_access"),
                               QStringLiteral("Bu e-postayla açık bir sakin erişimi yok."));
        }
        // A named site must be one of the resident's own, and a single site is chosen without
        // asking. With several sites and none named, the reply is 409 with the choices. The code
        // is not used up by that reply, so the client can repeat the login with the same code plus
        // "abone".
        std::optional<Site> secilen;
        if (const auto abone = metin(j, "abone")) {
            for (const auto& site : s->siteler)
                if (site.abone == *abone) secilen = site;
            if (!secilen) return dogrulamaHatasi(QStringLiteral("Abone bulunamadı."));
        } else if (s->siteler.size() == 1) {
            secilen = s->siteler.first();
        } else {
            SiraliJson g = {{"code", "choose_account"}, {"message", "Site seçin."}};
            g["accounts"] = SiraliJson::array();
            for (const auto& site : s->siteler)
                g["accounts"].push_back({{"abone", utf8(site.abone)}, {"name", utf8(site.ad)}});
            return Yanit::json(g, 409);
        }
        s->kod.reset();  // kod bir kez kullanılır
        SiraliJson y = SiraliJson::object();
        y["abone_adresi"] = utf8(secilen->adres);
        y["token"] = utf8(d->yeniBelirtec());
        y["user"] = d->kullanici;
        y["tenant"] = {{"name", utf8(secilen->ad)}};
        y["companies"] = d->firmalar;
        return Yanit::json(y, 201);
    });

    // --- abone ---------------------------------------------------------------
    // Belirteci denetleyip işleyiciyi kilit altında çalıştırır.
    auto kimlikli = [d](std::function<Yanit(const Istek&)> isleyici) {
        // The lock covers both the token check and the handler, so a token cannot be revoked
        // between the two.
        return [d, isleyici](const Istek& i) {
            std::lock_guard k(d->kilit);
            const auto b = i.belirtec();
            // A request without a token and one with an unknown token both end up at end() and get
            // the same 401.
            const auto durum = b ? d->belirtecler.find(*b) : d->belirtecler.end();
            if (durum == d->belirtecler.end())
                return Yanit::hata(401, QStringLiteral("unauthenticated"),
                                   QStringLiteral("Oturum gerekli."));
            // A revoked token stays in the map, and its stored value is sent as the error code.
            // That lets a client tell revocation from a token that was never issued or has been
            // removed.
            if (!durum->isEmpty())
                return Yanit::hata(401, *durum, QStringLiteral("Erişiminiz kaldırıldı."));
            // The handler may remove the very entry that durum points to, so durum must not be
            // used after this call.
            return isleyici(i);
        };
    };

    servis.yol(QStringLiteral("GET"), kSakinKoku + QStringLiteral("/me"),
               kimlikli([d](const Istek&) {
                   SiraliJson g = SiraliJson::object();
                   g["user"] = d->kullanici;
                   g["companies"] = d->firmalar;
                   g["notifications"] = {{"push", d->anlikBildirim}};
                   // Only tells the client to renew its token. Renewal does not clear the flag; it
                   // stays until setYenile changes it.
                   g["token"] = {{"rotate", d->yenile}};
                   return Yanit::json(g);
               }));

    servis.yol(QStringLiteral("POST"), kSakinKoku + QStringLiteral("/belirtec/yenile"),
               kimlikli([d](const Istek& i) {
                   // Dereferencing is fine because kimlikli has already found this token. The old
                   // token stops working at once, and later use of it gets "unauthenticated", not
                   // a revocation code.
                   d->belirtecler.remove(*i.belirtec());
                   const QString yeni = d->yeniBelirtec();
                   d->yenilenen.append(yeni);
                   return Yanit::json({{"token", utf8(yeni)}});
               }));

    servis.yol(QStringLiteral("GET"), kSakinKoku + QStringLiteral("/firmalar/[0-9]+/ozet"),
               kimlikli([d](const Istek& i) {
                   // A company without a stored summary is a 404, unlike the list routes, which
                   // answer with empty data.
                   const auto o = d->ozetler.find(firmaNo(i.yol));
                   if (o == d->ozetler.end())
                       return Yanit::hata(404, QStringLiteral("not_found"),
                                          QStringLiteral("Site bulunamadı."));
                   return Yanit::json(*o);
               }));

    servis.yol(QStringLiteral("GET"), kSakinKoku + QStringLiteral("/firmalar/[0-9]+/hareketler"),
               kimlikli([d](const Istek& i) {
                   // Sorgu sırası: "page", ardından (varsa) "unit_id".
                   std::vector<QString> adlar;
                   for (const auto& [ad, deger] : i.sorgu) adlar.push_back(ad);
                   // Just two forms pass: "page" alone, or "page" then "unit_id".
                   // "unit_id=5&page=1" and a third parameter are both refused. The empty test
                   // comes first so that adlar[0] exists, and passing the whole check is what
                   // makes the sorguDegeri dereferences below valid.
                   const bool bolumlu = adlar.size() == 2;
                   if (adlar.empty() || adlar[0] != QStringLiteral("page") ||
                       (bolumlu && adlar[1] != QStringLiteral("unit_id")) || adlar.size() > 2)
                       return dogrulamaHatasi(QStringLiteral("page, unit_id sırasıyla verilmeli."));
                   bool tamam = false;
                   const qint64 sayfa = i.sorguDegeri(QStringLiteral("page"))->toLongLong(&tamam);
                   // Text that is not a number, or does not fit in qint64, leaves tamam false.
                   // Pages count from 1.
                   if (!tamam || sayfa < 1)
                       return dogrulamaHatasi(QStringLiteral("page geçersiz."));
                   std::optional<qint64> bolum;
                   if (bolumlu) {
                       bolum = i.sorguDegeri(QStringLiteral("unit_id"))->toLongLong(&tamam);
                       if (!tamam) return dogrulamaHatasi(QStringLiteral("unit_id geçersiz."));
                   }
                   const Durum::Hareketler h = d->hareketler.value(firmaNo(i.yol));
                   // Filtering comes before paging, so total and has_more describe the filtered
                   // list. With a unit given, entries that have no "unit_id" are left out.
                   SiraliJson secilen = SiraliJson::array();
                   for (const auto& e : h.liste)
                       if (!bolum || (e.contains("unit_id") && e["unit_id"] == *bolum))
                           secilen.push_back(e);
                   SiraliJson veri = SiraliJson::array();
                   // With 45 entries and pages of 20, page 3 starts at 40 and returns 5 entries,
                   // and has_more is 60 < 45, false. A page past the end returns empty data, not
                   // an error.
                   const qint64 bas = (sayfa - 1) * h.sayfaBoyu;
                   for (qint64 n = bas; n < qint64(secilen.size()) && n < bas + h.sayfaBoyu; ++n)
                       veri.push_back(secilen[size_t(n)]);
                   SiraliJson g = SiraliJson::object();
                   g["data"] = veri;
                   g["page"] = sayfa;
                   g["has_more"] = bas + h.sayfaBoyu < qint64(secilen.size());
                   g["total"] = secilen.size();
                   return Yanit::json(g);
               }));

    // Liste yanıtında gövde yok; tek duyuruda var.
    servis.yol(QStringLiteral("GET"), kSakinKoku + QStringLiteral("/firmalar/[0-9]+/duyurular"),
               kimlikli([d](const Istek& i) {
                   SiraliJson veri = SiraliJson::array();
                   // The loop works on copies, so erasing the body here leaves the stored
                   // announcement whole for the single-announcement route.
                   for (auto e : d->duyurular.value(firmaNo(i.yol), SiraliJson::array())) {
                       e.erase("body");
                       veri.push_back(e);
                   }
                   return Yanit::json({{"data", veri}});
               }));

    // Kimlik ham hedefin son parçasıdır: kodlanmış "/" içerebilir.
    servis.yol(QStringLiteral("GET"), kSakinKoku + QStringLiteral("/firmalar/[0-9]+/duyurular/.+"),
               kimlikli([d](const Istek& i) {
                   // The query is cut off first, so a "/duyurular/" inside it cannot mislead
                   // lastIndexOf. Decoding comes last: "a%2Fb?x=1" becomes "a%2Fb" and then "a/b".
                   QByteArray hedef = i.hedef;
                   if (const auto s = hedef.indexOf('?'); s >= 0) hedef.truncate(s);
                   const QByteArray on = "/duyurular/";
                   const QString uuid =
                       QUrl::fromPercentEncoding(hedef.mid(hedef.lastIndexOf(on) + on.size()));
                   // An entry with no readable uuid compares as an empty optional and so never
                   // matches.
                   for (const auto& e : d->duyurular.value(firmaNo(i.yol), SiraliJson::array()))
                       if (metin(e, "uuid") == uuid) return Yanit::json(e);
                   return Yanit::hata(404, QStringLiteral("not_found"),
                                      QStringLiteral("Duyuru bulunamadı."));
               }));

    // A company with no stored documents gets an empty list, not a 404.
    servis.yol(
        QStringLiteral("GET"), kSakinKoku + QStringLiteral("/firmalar/[0-9]+/belgeler"),
        kimlikli([d](const Istek& i) {
            return Yanit::json({{"data", d->belgeler.value(firmaNo(i.yol), SiraliJson::array())}});
        }));

    servis.yol(QStringLiteral("PUT"), kSakinKoku + QStringLiteral("/bildirim/tercih"),
               kimlikli([d](const Istek& i) {
                   // The order of the tests matters: at() throws on a missing key, so the key list
                   // is compared before the value's type is looked at.
                   if (!i.json || anahtarlar(*i.json) != std::vector<std::string>{"enabled"} ||
                       !i.json->at("enabled").is_boolean())
                       return dogrulamaHatasi(QStringLiteral("enabled gerekli."));
                   d->anlikBildirim = i.json->at("enabled").get<bool>();
                   // Each accepted request is recorded, even when it repeats the current value.
                   d->tercihler.append(d->anlikBildirim);
                   return Yanit::json({{"push", d->anlikBildirim}});
               }));

    servis.yol(QStringLiteral("DELETE"), kSakinKoku + QStringLiteral("/bildirim/cihaz"),
               kimlikli([d](const Istek&) {
                   // Only the call is counted; the push preference stays as it was. The empty body
                   // is passed explicitly because a Yanit otherwise carries "{}".
                   ++d->cihazSilme;
                   return Yanit::ham(204, QByteArray());
               }));

    servis.yol(QStringLiteral("POST"), kSakinKoku + QStringLiteral("/cikis"),
               kimlikli([d](const Istek& i) {
                   // Counts only requests that pass the token check. A second logout with the same
                   // token gets 401 and is not counted.
                   ++d->cikis;
                   d->belirtecler.remove(*i.belirtec());
                   return Yanit::json({{"ok", true}});
               }));

    servis.yol(
        QStringLiteral("POST"), kSakinKoku + QStringLiteral("/web-giris"),
        kimlikli([d](const Istek& i) {
            // The keys must come in this order, with an integer and a string. Their values do not
            // affect the reply.
            if (!i.json || anahtarlar(*i.json) != std::vector<std::string>{"company_id", "path"} ||
                !i.json->at("company_id").is_number_integer() || !i.json->at("path").is_string())
                return dogrulamaHatasi(QStringLiteral("company_id ve path gerekli."));
            SiraliJson g = SiraliJson::object();
            g["url"] = utf8(d->panelKoku + QStringLiteral("/web-giris/") +
                            QString::fromLatin1(rastgeleBaytlar(32).toHex()));
            // Numbers run 1, 2, 3 and so on across all residents.
            g["token_id"] = d->sonrakiGiris++;
            return Yanit::json(g, 201);
        }));

    // Needs a valid token, but the body is not examined.
    servis.yol(QStringLiteral("POST"), kSakinKoku + QStringLiteral("/web-giris/ag"),
               kimlikli([](const Istek&) {
                   return Yanit::json({{"ok", true}});
               }));
}

// For a known address only the sites are replaced; its code, wrong attempts and lockout remain. An
// empty list makes a correct login end in 403 "no_access".
void SakinUclari::sakinEkle(const QString& eposta, const QList<Site>& siteler) {
    std::lock_guard k(d_->kilit);
    d_->sakinler[eposta].siteler = siteler;
}

// Takes effect at the next code request; a code already issued stays valid. An empty string goes
// back to random codes.
void SakinUclari::kodVer(const QString& eposta, const QString& kod) {
    std::lock_guard k(d_->kilit);
    auto& s = d_->sakinler[eposta];
    s.sabitKod = kod.isEmpty() ? std::nullopt : std::optional<QString>(kod);
}

// Call this after the code has been requested, because a new request clears the mark.
void SakinUclari::koduEskit(const QString& eposta) {
    std::lock_guard k(d_->kilit);
    d_->sakinler[eposta].eski = true;
}

// value() returns a default entry for an unknown address, so the result is empty and nothing is
// added to the map.
std::optional<QString> SakinUclari::sonKod(const QString& eposta) const {
    std::lock_guard k(d_->kilit);
    return d_->sakinler.value(eposta).kod;
}

// Gives a test a valid token without going through login. It is not listed in
// yenilenenBelirtecler().
QString SakinUclari::belirtecVer() {
    std::lock_guard k(d_->kilit);
    return d_->yeniBelirtec();
}

// The code must not be empty, since an empty value marks the token as valid. A token not seen
// before is added as revoked.
void SakinUclari::belirteciIptalEt(const QString& belirtec, const QString& kod) {
    std::lock_guard k(d_->kilit);
    d_->belirtecler.insert(belirtec, kod);
}

bool SakinUclari::belirtecGecerli(const QString& belirtec) const {
    std::lock_guard k(d_->kilit);
    // contains() is needed because value() gives an empty string for an unknown token, which would
    // look valid.
    return d_->belirtecler.contains(belirtec) && d_->belirtecler.value(belirtec).isEmpty();
}

// There is one user record for all residents, returned by both login and "/me".
void SakinUclari::setKullanici(SiraliJson kullanici) {
    std::lock_guard k(d_->kilit);
    d_->kullanici = std::move(kullanici);
}

void SakinUclari::setFirmalar(SiraliJson firmalar) {
    std::lock_guard k(d_->kilit);
    d_->firmalar = std::move(firmalar);
}

// Sets the value directly and is not recorded in tercihler(), which lists only changes made over
// HTTP.
void SakinUclari::setAnlikBildirim(bool acik) {
    std::lock_guard k(d_->kilit);
    d_->anlikBildirim = acik;
}

void SakinUclari::setYenile(bool yenile) {
    std::lock_guard k(d_->kilit);
    d_->yenile = yenile;
}

void SakinUclari::setOzet(qint64 firma, SiraliJson ozet) {
    std::lock_guard k(d_->kilit);
    d_->ozetler.insert(firma, std::move(ozet));
}

// The page size must be above 0: with 0, every page would be empty while has_more stayed true for
// a non-empty list.
void SakinUclari::setHareketler(qint64 firma, SiraliJson hareketler, int sayfaBoyu) {
    std::lock_guard k(d_->kilit);
    d_->hareketler.insert(firma, {std::move(hareketler), sayfaBoyu});
}

// Give the full entries, with "uuid" and "body": the list route strips the body itself, and the
// single route searches by uuid.
void SakinUclari::setDuyurular(qint64 firma, SiraliJson duyurular) {
    std::lock_guard k(d_->kilit);
    d_->duyurular.insert(firma, std::move(duyurular));
}

void SakinUclari::setBelgeler(qint64 firma, SiraliJson belgeler) {
    std::lock_guard k(d_->kilit);
    d_->belgeler.insert(firma, std::move(belgeler));
}

// Pass the root without a closing slash, because the handler appends "/web-giris/".
void SakinUclari::setPanelKoku(const QString& kok) {
    std::lock_guard k(d_->kilit);
    d_->panelKoku = kok;
}

// Holds the tokens issued by the renewal route, oldest first; those from login are not included.
QStringList SakinUclari::yenilenenBelirtecler() const {
    std::lock_guard k(d_->kilit);
    return d_->yenilenen;
}

QList<bool> SakinUclari::tercihler() const {
    std::lock_guard k(d_->kilit);
    return d_->tercihler;
}

int SakinUclari::cihazSilmeSayisi() const {
    std::lock_guard k(d_->kilit);
    return d_->cihazSilme;
}

int SakinUclari::cikisSayisi() const {
    std::lock_guard k(d_->kilit);
    return d_->cikis;
}

}  // namespace lorbek::test
