/*
 * Keeps the users registered on a fake device and answers the requests that list, add and remove
 * them. Each handler first checks the device or user token, then the body, and only then changes
 * the shared state under its mutex. Registration by request or by direct call goes through the
 * same helper, which replaces the user's earlier record and collects its tokens. Calls into the
 * service and the registered callbacks happen after the mutex is released, in the order: old
 * tokens dropped, new token added, listener told, answer built.
 */
#include "kullanici_uclari.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "kripto.h"
#include "uc_yardimcilari.h"

namespace lorbek::test {

using namespace uc;

struct KullaniciUclari::Durum {
    SahteServis* servis = nullptr;
    mutable std::mutex kilit;
    bool paylasimli = false;
    std::optional<Kisi> hesapKullanicisi;
    QList<Kisi> adaylar;
    QList<CihazKullanicisi> kullanicilar;
    QStringList ihlaller;
    // Counts up on every registration and is never wound back, so a record id is not reused, even
    // for the same user.
    qint64 sonrakiKayit = 100;
    std::function<void(SiraliJson&)> cihazAlanlari;
    KayitBildirimi kayitBildirimi;

    // Copies the callback under the lock and runs it outside, so a listener may call the accessors
    // of this class without deadlocking.
    void bildir(const Istek& i, const CihazKullanicisi& k, bool paylasima) {
        KayitBildirimi b;
        {
            std::lock_guard kl(kilit);
            b = kayitBildirimi;
        }
        if (b) b(i, k, paylasima);
    }

    // Locks the mutex itself, so callers must not hold it. Without an explicit answer the problem
    // text also becomes the message of a validation error.
    Yanit ihlal(const QString& sorun, std::optional<Yanit> yanit = std::nullopt) {
        {
            std::lock_guard k(kilit);
            ihlaller << sorun;
        }
        return yanit.value_or(dogrulamaHatasi(sorun));
    }

    // Kilit altında çağrılır. Kullanıcının önceki kaydı düşer; düşen belirteçler `dusen`e
    // eklenir (çağıran kilit dışında geçersiz kılar).
    CihazKullanicisi kaydet(const Kisi& kisi, const QByteArray& acik, QStringList& dusen) {
        CihazKullanicisi k;
        // Registering a user again gives a new record id as well as a new token; offlineUntil
        // starts unset again.
        k.kayitId = sonrakiKayit++;
        k.kisi = kisi;
        k.acikAnahtar = acik;
        k.belirtec =
            QStringLiteral("kullanici-") + QString::fromLatin1(rastgeleBaytlar(12).toHex());
        // Old records have to go before the new one is appended, since cikar matches by user id
        // and would remove the new one too.
        dusen << cikar(kisi.kullaniciId);
        kullanicilar << k;
        return k;
    }
    // Kilit altında: kullanıcının cihaz kayıtlarını çıkarır, belirteçlerini döner.
    QStringList cikar(qint64 kullaniciId) {
        QStringList dusen;
        for (qsizetype i = 0; i < kullanicilar.size(); ++i) {
            if (kullanicilar[i].kisi.kullaniciId == kullaniciId) {
                dusen << kullanicilar[i].belirtec;
                // Stepping back makes up for the shift left by the removal. Removing index 1 of
                // three sets i to 0, the loop raises it to 1, and the former third entry is
                // checked next. The index is signed, so removing entry 0 may briefly make it -1.
                kullanicilar.removeAt(i--);
            }
        }
        return dusen;
    }
    // Kilit dışında: cihazdan çıkan kullanıcının belirteci artık geçmez.
    void belirtecleriDusur(const QStringList& dusen) {
        for (const QString& b : dusen) servis->kullaniciBelirteciSil(b);
    }
};

namespace {

// An absent value is sent as null, so the key is present in the answer either way.
SiraliJson metinYaDaNull(const std::optional<QString>& m) {
    return m ? SiraliJson(utf8(*m)) : SiraliJson();
}

// A missing value and one that does not parse give the same result: "12" yields 12, while "12a"
// yields no company and no error.
std::optional<qint64> sirket(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    bool tamam = false;
    const qint64 id = metin->toLongLong(&tamam);
    return tamam ? std::optional<qint64>(id) : std::nullopt;
}

SiraliJson cihazKullanicisiJson(const KullaniciUclari::CihazKullanicisi& k,
                                std::optional<qint64> firma) {
    SiraliJson j = SiraliJson::object();
    j["id"] = k.kayitId;
    j["user_id"] = k.kisi.kullaniciId;
    j["name"] = utf8(k.kisi.ad);
    j["role"] = metinYaDaNull(k.kisi.rol);
    // The profile depends on the company asked about. With profiles stored only for company 5, a
    // request for 5 gets that code, while 6 or no company gets null. The contains check matters
    // because value() would return an empty string for a missing key.
    j["profile"] = metinYaDaNull(firma && k.kisi.profil.contains(*firma)
                                     ? std::optional<QString>(k.kisi.profil.value(*firma))
                                     : std::nullopt);
    j["offline_until"] = metinYaDaNull(k.offlineUntil);
    return j;
}

// Açık anahtar: 43 karakterlik dolgusuz base64url, 32 bayt.
std::optional<QByteArray> acikAnahtar(const SiraliJson& govde) {
    const auto it = govde.find("public_key");
    if (it == govde.end() || !it->is_string()) return std::nullopt;
    const QString metin = qmetin(it->get<std::string>());
    // 32 bytes are 256 bits, which need 43 characters of 6 bits; padding would make it 44. The
    // separate '=' test catches a 43-character text that has padding inside it, and the decoded
    // length is checked again below.
    if (metin.size() != 43 || metin.contains(u'=')) return std::nullopt;
    const auto b = base64UrlCoz(metin);
    if (!b || b->size() != 32) return std::nullopt;
    return b;
}

// Gövde anahtarları: `once` sırasıyla, ardından isteğe bağlı tamsayı "company_id".
std::optional<QString> govdeSorunu(const Istek& i, std::vector<std::string> once) {
    // Handlers read *i.json without a further test, which is allowed only after this function has
    // returned no problem.
    if (!i.json || !i.json->is_object()) return QStringLiteral("gövde JSON nesnesi değil");
    const SiraliJson& j = *i.json;
    if (j.contains("company_id")) {
        if (!j["company_id"].is_number_integer()) return QStringLiteral("company_id tamsayı değil");
        // The expected list grows only when the optional key is present, and always at the end. So
        // public_key then company_id passes, while company_id first, or any extra key, fails the
        // comparison below.
        once.push_back("company_id");
    }
    if (anahtarlar(j) != once) return QStringLiteral("gövde alanları eksik ya da sırasız");
    return std::nullopt;
}

Yanit kayitYaniti(const KullaniciUclari::CihazKullanicisi& k, std::optional<qint64> firma) {
    SiraliJson y = SiraliJson::object();
    SiraliJson du = cihazKullanicisiJson(k, firma);
    // The registration answer reuses the listing format minus this field. The token is added
    // beside the user object, because the listing itself does not contain it.
    du.erase("offline_until");
    y["device_user"] = std::move(du);
    y["token"] = utf8(k.belirtec);
    return Yanit::json(y, 201);
}

}  // namespace

KullaniciUclari::KullaniciUclari(SahteServis& servis) : d_(std::make_shared<Durum>()) {
    d_->servis = &servis;
    // Every handler holds its own copy of this pointer, so the state lives as long as any handler
    // does.
    auto d = d_;

    // İptal edilen cihaz 401 device_revoked alır (istemci bunu bilemez: ihlal değil).
    const auto cihazDenetle = [d](const Istek& i) -> std::optional<Yanit> {
        const auto y = d->servis->cihazKimligi(i);
        // An empty result means the request may go on. A revoked device gets the service's answer
        // unchanged, and any other failure is recorded as well.
        if (!y || d->servis->iptalEdildi(i.belirtec().value_or(QString()))) return y;
        return d->ihlal(i.yol + QStringLiteral(": cihaz belirteci yok"), *y);
    };
    // Returns nothing when the user token is accepted. It may lock the mutex to record a
    // violation, so handlers run it before locking.
    const auto kullaniciDenetle = [d](const Istek& i) -> std::optional<Yanit> {
        if (d->servis->kullaniciBelirteciGecerli(i)) return std::nullopt;
        return d->ihlal(i.yol + QStringLiteral(": kullanıcı belirteci yok"),
                        Yanit::hata(401, QStringLiteral("unauthenticated"),
                                    QStringLiteral("Kullanıcı tanınmadı.")));
    };

    servis.yol(QStringLiteral("GET"), kKok + QStringLiteral("/devices/me"),
               [d, cihazDenetle](const Istek& i) {
                   if (auto y = cihazDenetle(i)) return *y;
                   // An unreadable company_id in the query is not rejected; every profile simply
                   // comes back as null.
                   const auto firma = sirket(i.sorguDegeri(QStringLiteral("company_id")));
                   SiraliJson y = SiraliJson::object();
                   std::function<void(SiraliJson&)> doldur;
                   {
                       std::lock_guard k(d->kilit);
                       // Placeholders keep both keys in the answer when no callback is set. The
                       // callback, if there is one, overwrites them.
                       y["companies"] = SiraliJson::array();
                       y["available_companies"] = SiraliJson::array();
                       y["shared"] = d->paylasimli;
                       y["users"] = SiraliJson::array();
                       for (const auto& u : d->kullanicilar)
                           y["users"].push_back(cihazKullanicisiJson(u, firma));
                       doldur = d->cihazAlanlari;
                   }
                   // Called on a copy after the lock is released. The company endpoints take their
                   // own mutex in here, so the two locks are never held together.
                   if (doldur) doldur(y);
                   return Yanit::json(y);
               });

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/devices/shared"),
               [d, cihazDenetle](const Istek& i) {
                   if (auto y = cihazDenetle(i)) return *y;
                   // The body is checked before the sharing state, so a malformed request is
                   // recorded as a violation even on a device that is already shared.
                   if (auto sorun = govdeSorunu(i, {"public_key"}))
                       return d->ihlal(QStringLiteral("devices/shared: ") + *sorun);
                   const auto acik = acikAnahtar(*i.json);
                   if (!acik) return d->ihlal(QStringLiteral("devices/shared: açık anahtar bozuk"));
                   const auto firma = tamsayi(*i.json, "company_id");
                   CihazKullanicisi k;
                   QStringList dusen;
                   {
                       std::lock_guard kl(d->kilit);
                       // Test and change of the flag sit under one lock, so of two simultaneous
                       // requests one registers the user and the other gets 409. Neither this
                       // refusal nor the 422 below is recorded as a violation.
                       if (d->paylasimli) {
                           return Yanit::hata(409, QStringLiteral("already_shared"),
                                              QStringLiteral("Cihaz zaten paylaşımlı."));
                       }
                       if (!d->hesapKullanicisi) {
                           return Yanit::hata(422, QStringLiteral("no_user"),
                                              QStringLiteral("Hesap kullanıcısı yok."));
                       }
                       k = d->kaydet(*d->hesapKullanicisi, *acik, dusen);
                       d->paylasimli = true;
                   }
                   d->belirtecleriDusur(dusen);
                   // The token is made known to the service before the answer leaves, so the
                   // client can use it in its very next request.
                   d->servis->kullaniciBelirteciEkle(k.belirtec);
                   // Artık kullanıcı yolları oturumdaki kullanıcının belirteciyle gelir.
                   d->servis->setKullaniciGerekli(true);
                   d->bildir(i, k, true);
                   return kayitYaniti(k, firma);
               });

    servis.yol(QStringLiteral("GET"), kKok + QStringLiteral("/devices/users"),
               [d, kullaniciDenetle](const Istek& i) {
                   if (auto y = kullaniciDenetle(i)) return *y;
                   std::lock_guard k(d->kilit);
                   SiraliJson adaylar = SiraliJson::array();
                   for (const auto& a : d->adaylar) {
                       // Candidates already on the device are left out of the list, but they stay
                       // in adaylar and show up again once their record is removed.
                       const bool kayitli = std::any_of(
                           d->kullanicilar.begin(), d->kullanicilar.end(),
                           [&](const auto& u) { return u.kisi.kullaniciId == a.kullaniciId; });
                       if (kayitli) continue;
                       adaylar.push_back({{"user_id", a.kullaniciId},
                                          {"name", utf8(a.ad)},
                                          {"role", metinYaDaNull(a.rol)}});
                   }
                   return Yanit::json({{"candidates", adaylar}});
               });

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/devices/users"),
               [d, kullaniciDenetle](const Istek& i) {
                   if (auto y = kullaniciDenetle(i)) return *y;
                   if (auto sorun = govdeSorunu(i, {"user_id", "public_key"}))
                       return d->ihlal(QStringLiteral("devices/users: ") + *sorun);
                   // govdeSorunu checks the key names and the type of company_id only, so user_id
                   // needs its own type check before it is read as a number.
                   if (!(*i.json)["user_id"].is_number_integer())
                       return d->ihlal(QStringLiteral("devices/users: user_id tamsayı değil"));
                   const auto acik = acikAnahtar(*i.json);
                   if (!acik) return d->ihlal(QStringLiteral("devices/users: açık anahtar bozuk"));
                   const qint64 kullaniciId = (*i.json)["user_id"].get<qint64>();
                   const auto firma = tamsayi(*i.json, "company_id");
                   CihazKullanicisi k;
                   QStringList dusen;
                   {
                       std::lock_guard kl(d->kilit);
                       // Only the candidate list is searched, not the registered users. Posting a
                       // candidate who is already registered therefore succeeds and replaces the
                       // key, record id and token.
                       const auto a = std::find_if(
                           d->adaylar.begin(), d->adaylar.end(),
                           [&](const Kisi& x) { return x.kullaniciId == kullaniciId; });
                       if (a == d->adaylar.end()) {
                           return Yanit::hata(404, QStringLiteral("not_found"),
                                              QStringLiteral("Kullanıcı bulunamadı."));
                       }
                       k = d->kaydet(*a, *acik, dusen);
                   }
                   d->belirtecleriDusur(dusen);
                   d->servis->kullaniciBelirteciEkle(k.belirtec);
                   d->bildir(i, k, false);
                   return kayitYaniti(k, firma);
               });

    servis.yol(QStringLiteral("DELETE"), kKok + QStringLiteral("/devices/users/[0-9]+"),
               [d, kullaniciDenetle](const Istek& i) {
                   if (auto y = kullaniciDenetle(i)) return *y;
                   // The path carries the record id, not the user id: user 7 stored as record 100
                   // is removed with /devices/users/100, and /7 gives 404. A number too large for
                   // qint64 turns into 0, which matches nothing because ids start at 100.
                   const qint64 kayitId = i.yol.section(u'/', -1).toLongLong();
                   QString dusen;
                   {
                       std::lock_guard k(d->kilit);
                       for (qsizetype n = 0; n < d->kullanicilar.size(); ++n) {
                           if (d->kullanicilar[n].kayitId == kayitId) {
                               dusen = d->kullanicilar[n].belirtec;
                               d->kullanicilar.removeAt(n);
                               break;
                           }
                       }
                   }
                   // Stored tokens always begin with a fixed prefix, so an empty text can only
                   // mean that no record matched.
                   if (dusen.isEmpty())
                       return Yanit::hata(404, QStringLiteral("not_found"),
                                          QStringLiteral("Cihaz kullanıcısı bulunamadı."));
                   // Removing the last user does not end sharing; the flag and the service's
                   // demand for user tokens stay as they were.
                   d->belirtecleriDusur({dusen});
                   return Yanit::ham(204, {});
               });
}

void KullaniciUclari::setPaylasimli(bool paylasimli) {
    {
        std::lock_guard k(d_->kilit);
        d_->paylasimli = paylasimli;
    }
    // Keeps the service's token rule in step with the flag. Switching sharing off leaves
    // registered users and their tokens in place.
    d_->servis->setKullaniciGerekli(paylasimli);
}

bool KullaniciUclari::paylasimli() const {
    std::lock_guard k(d_->kilit);
    return d_->paylasimli;
}

void KullaniciUclari::setHesapKullanicisi(Kisi kisi) {
    // Has to be set before POST /devices/shared, which otherwise answers 422.
    std::lock_guard k(d_->kilit);
    d_->hesapKullanicisi = std::move(kisi);
}

void KullaniciUclari::adayEkle(Kisi kisi) {
    std::lock_guard k(d_->kilit);
    // Duplicates are not filtered: the same user added twice is listed twice, and registration
    // uses the first entry.
    d_->adaylar << std::move(kisi);
}

// Replaces an earlier record just as a request would, but does not check the key, turn sharing on
// or call the registration listener.
KullaniciUclari::CihazKullanicisi KullaniciUclari::cihazaEkle(Kisi kisi, QByteArray acikAnahtar) {
    CihazKullanicisi k;
    QStringList dusen;
    {
        std::lock_guard kl(d_->kilit);
        k = d_->kaydet(kisi, acikAnahtar, dusen);
    }
    d_->belirtecleriDusur(dusen);
    d_->servis->kullaniciBelirteciEkle(k.belirtec);
    return k;
}

// Works by user id, unlike the DELETE path, and does nothing for a user who is not registered.
void KullaniciUclari::cihazdanSil(qint64 kullaniciId) {
    QStringList dusen;
    {
        std::lock_guard k(d_->kilit);
        dusen = d_->cikar(kullaniciId);
    }
    d_->belirtecleriDusur(dusen);
}

void KullaniciUclari::setOfflineUntil(qint64 kullaniciId, std::optional<QString> an) {
    std::lock_guard k(d_->kilit);
    for (auto& u : d_->kullanicilar) {
        // Reaches registered users only; for anyone else the call has no effect. The value is lost
        // when the user is registered again.
        if (u.kisi.kullaniciId == kullaniciId) u.offlineUntil = an;
    }
}

void KullaniciUclari::setProfil(qint64 kullaniciId, qint64 firma, QString kod) {
    std::lock_guard k(d_->kilit);
    for (auto& u : d_->kullanicilar) {
        // Changes the copy held in the device record, not the candidate it came from. Registering
        // that candidate again brings back the candidate's own profiles.
        if (u.kisi.kullaniciId == kullaniciId) u.kisi.profil.insert(firma, kod);
    }
}

void KullaniciUclari::setKayitBildirimi(KayitBildirimi b) {
    std::lock_guard k(d_->kilit);
    // There is one listener slot, so a later call replaces the earlier listener, and an empty
    // function turns notification off.
    d_->kayitBildirimi = std::move(b);
}

void KullaniciUclari::setCihazAlanlari(std::function<void(SiraliJson&)> doldur) {
    std::lock_guard k(d_->kilit);
    // Also a single slot. FirmaUclari fills it in its constructor, so setting another callback
    // afterwards removes the company lists from the device answer.
    d_->cihazAlanlari = std::move(doldur);
}

QList<KullaniciUclari::CihazKullanicisi> KullaniciUclari::kullanicilar() const {
    std::lock_guard k(d_->kilit);
    // Returns a copy taken under the lock; later registrations do not show up in it.
    return d_->kullanicilar;
}

std::optional<KullaniciUclari::CihazKullanicisi> KullaniciUclari::kullanici(
    qint64 kullaniciId) const {
    std::lock_guard k(d_->kilit);
    for (const auto& u : d_->kullanicilar) {
        // The first match is enough, because kaydet leaves at most one record per user.
        if (u.kisi.kullaniciId == kullaniciId) return u;
    }
    return std::nullopt;
}

QStringList KullaniciUclari::ihlaller() const {
    std::lock_guard k(d_->kilit);
    return d_->ihlaller;
}

}  // namespace lorbek::test
