/*
 * Answers a client's sync calls in place of a real service: event batches, device token renewal,
 * the paged snapshot and attachment uploads. The constructor registers one handler per call, and
 * all of them work on a single Durum that is shared through a shared_ptr and guarded by its kilit.
 * A batch is first checked as a whole, then decided event by event, and each final decision is
 * stored so that a resend gets the same answer. Tests set the expected company, keys, pages and
 * deciders through the setters and read back copies of what arrived. Breaches of the protocol are
 * answered with an error where the request can't go on, and are also collected for ihlaller().
 */
#include "esitleme_uclari.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <mutex>

#include "esitleme/imza.h"
#include "esitleme/olay.h"
#include "kripto.h"
#include "olay_denetimi.h"
#include "uc_yardimcilari.h"

namespace lorbek::test {

using namespace uc;

namespace {

// 10 * 1024 * 1024 is 10,485,760 bytes. The upload check uses "greater than", so a file of exactly
// this size is still accepted.
constexpr qsizetype kEnBuyukEk = 10 * 1024 * 1024;

}  // namespace

// Held by shared_ptr in the route handlers as well as in the EsitlemeUclari object, so it lives as
// long as either of them. The servis pointer owns nothing and must stay valid for as long as a
// handler or method can run.
struct EsitlemeUclari::Durum {
    SahteServis* servis = nullptr;
    mutable std::mutex kilit;

    // While this is empty, the batch, snapshot and attachment handlers skip their company_id
    // check.
    std::optional<qint64> sirket;
    KararVerici kararVerici;
    OlayDenetleyici olayDenetleyici;
    SonucBildirimi sonucBildirimi;
    // When true, a new event must carry exactly the last decided sequence plus one; when false,
    // any higher number will do.
    bool ardisik = true;
    // All three must be set before a signature can pass; until then imzaGecerli returns false for
    // every event.
    std::optional<QString> cihazUuid, sirketId, kiraciUuid;
    QMap<qint64, QByteArray> anahtarlar;
    // Tokens that must be renewed: they get 403 transport_rotated on the other calls but are still
    // let in at the renewal call.
    QSet<QString> donmus;
    QStringList yenilenen;

    // The position in this list is the page number carried by the cursor.
    QList<YazilmisSayfa> sayfalar;

    // Events with a final decision, accepted or rejected, in the order they were decided. The list
    // only grows at the end, so the indexes kept in olayYeri stay right. Deferred events are not
    // entered.
    QList<Olay> olaylar;
    QMap<QString, qsizetype> olayYeri;
    // Şirketin son kararlanmış cihaz sırası: her şirket veritabanı kendi sırasını sayar.
    QMap<qint64, qint64> sonSiralar;
    // One counter for all companies, raised only when an event is accepted; a rejection uses up no
    // number.
    qint64 sonNumara = 0;
    QList<QList<qint64>> paketler;
    QList<Yukleme> yuklemeler;
    QStringList ihlaller;

    // Takes kilit itself, and std::mutex can't be locked twice by the same thread. A caller that
    // holds the lock must release it first, or append to ihlaller directly.
    Yanit ihlal(const QString& mesaj, Yanit yanit) {
        std::lock_guard k(kilit);
        ihlaller << mesaj;
        return yanit;
    }
    Yanit ihlal(const QString& mesaj) { return ihlal(mesaj, dogrulamaHatasi(mesaj)); }

    enum class Kimlik { cihaz, kullanici, yenileme };
    // Belirteç denetimi; geçerse boş. Cihaz yolu (paket, ek) cihaz belirteci ister; anlık
    // görüntü ve yenileme kullanıcı yoludur (paylaşımlı cihazda kullanıcı belirteci). Döndürülmüş
    // cihaz belirteci yalnız yenilemede geçer.
    std::optional<Yanit> kimlik(const Istek& i, Kimlik tur) {
        // A value here is the error response to send back, so a filled optional means the request
        // was refused.
        if (auto y =
                tur == Kimlik::cihaz ? servis->cihazKimligi(i) : servis->kullaniciYoluKimligi(i))
            return y;
        if (tur == Kimlik::yenileme) return std::nullopt;
        std::lock_guard k(kilit);
        if (donmus.contains(*i.belirtec()))
            return Yanit::hata(403, QStringLiteral("transport_rotated"),
                               QStringLiteral("Taşıma belirteci yenilenmeli."));
        return std::nullopt;
    }

    // Kilit altında: kullanıcı imzası tutuyor mu.
    // Şirket verilmemişse (boş metin) paketin company_id'si imzalanmıştır.
    bool imzaGecerli(const SiraliJson& olay, std::optional<qint64> paketSirketi) const {
        if (!cihazUuid || !sirketId || !kiraciUuid) return false;
        // A company text that was set wins over the one in the packet. With neither, the signature
        // is checked over an empty company text.
        const QString sirketMetni = !sirketId->isEmpty() ? *sirketId
                                    : paketSirketi       ? QString::number(*paketSirketi)
                                                         : QString();
        const auto kullanici = tamsayi(olay, "user_id");
        const auto imza = metin(olay, "user_sig");
        if (!kullanici || !imza || !anahtarlar.contains(*kullanici)) return false;
        const auto baytlar = base64UrlCoz(*imza);
        // An Ed25519 signature is exactly 64 bytes, so any other length is refused before
        // verification is tried.
        if (!baytlar || baytlar->size() != 64) return false;
        try {
            const QString imzaMetni = olayImzaMetni(olay, *cihazUuid, sirketMetni, *kiraciUuid);
            return Ed25519AnahtarCifti::dogrula(anahtarlar.value(*kullanici), imzaMetni.toUtf8(),
                                                *baytlar);
        } catch (const Hata&) {
            // An event whose signing text can't be built, or whose check throws Hata, counts as
            // badly signed; it gets a rejection of its own instead of breaking off the whole
            // packet.
            return false;
        }
    }

    // Takes the part of kind before the first dot: "sale.create" gives "sale", and a kind without
    // a dot is returned whole.
    static QString sonucTuru(const SiraliJson& olay) {
        const QString tur = metin(olay, "kind").value_or(QString());
        return tur.section(u'.', 0, 0);
    }
};

// The handlers capture the shared state by value and not this object, so they keep working after
// the object is moved or destroyed.
EsitlemeUclari::EsitlemeUclari(SahteServis& servis) : d_(std::make_shared<Durum>()) {
    d_->servis = &servis;
    auto d = d_;

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/sync/batch"), [d](const Istek& i) {
        // A short-lived object over the same state, made so that the handler can call the member
        // function paketIsle.
        EsitlemeUclari u(d);
        return u.paketIsle(i);
    });

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/devices/transport-token"),
               [d](const Istek& i) {
                   if (auto y = d->kimlik(i, Durum::Kimlik::yenileme)) return *y;
                   if (!i.json || *i.json != SiraliJson::object())
                       return d->ihlal(QStringLiteral("transport-token: gövde boş nesne değil"));
                   const QString yeni = QStringLiteral("cihaz-yeni-") +
                                        QString::fromLatin1(rastgeleBaytlar(8).toHex());
                   // Yeni belirteç eskisinin yerine geçer: eskisi artık hiçbir yerde geçmez.
                   // Paylaşımlı cihaz kullanıcının belirteciyle yeniler; o zaman cihazın
                   // döndürülmüş belirteci düşer.
                   const bool kullaniciyla = d->servis->kullaniciBelirteciGecerli(i);
                   // The tokens to drop are gathered under the lock, but the service is called
                   // only after the block ends, so kilit is not held during calls into the
                   // service.
                   QList<QString> dusen;
                   {
                       std::lock_guard k(d->kilit);
                       d->yenilenen << yeni;
                       if (kullaniciyla) {
                           // A renewal made with a user token does not name the device token it
                           // replaces, so all frozen tokens are dropped at once.
                           dusen = d->donmus.values();
                           d->donmus.clear();
                       } else {
                           dusen << *i.belirtec();
                           d->donmus.remove(*i.belirtec());
                       }
                   }
                   for (const QString& b : dusen) d->servis->cihazBelirteciSil(b);
                   d->servis->cihazBelirteciEkle(yeni);
                   return Yanit::json({{"token", utf8(yeni)}});
               });

    servis.yol(QStringLiteral("GET"), kKok + QStringLiteral("/snapshot"), [d](const Istek& i) {
        if (auto y = d->kimlik(i, Durum::Kimlik::kullanici)) return *y;
        std::unique_lock k(d->kilit);
        // A missing company_id fails too, because an empty optional never equals the expected
        // text.
        if (d->sirket &&
            i.sorguDegeri(QStringLiteral("company_id")) != QString::number(*d->sirket)) {
            // The lock must be released here because ihlal takes it again.
            k.unlock();
            return d->ihlal(QStringLiteral("snapshot: company_id eksik ya da yanlış"));
        }
        if (i.sorguDegeri(QStringLiteral("page_size")) != QStringLiteral("1000")) {
            k.unlock();
            return d->ihlal(QStringLiteral("snapshot: page_size 1000 değil"));
        }
        // No cursor means page 0, and "i+2=" means page 2. A number equal to the page count is
        // allowed: with 3 pages, 0 to 3 are served and 4 is refused as invalid_cursor.
        int no = 0;
        if (const auto imlec = i.sorguDegeri(QStringLiteral("cursor"))) {
            static const QRegularExpression desen(QStringLiteral("^i\\+([0-9]+)=$"));
            const auto m = desen.match(*imlec);
            no = m.hasMatch() ? m.captured(1).toInt() : -1;
            if (no < 0 || no > d->sayfalar.size()) {
                k.unlock();
                return d->ihlal(QStringLiteral("snapshot: bilinmeyen imleç ") + *imlec,
                                Yanit::hata(400, QStringLiteral("invalid_cursor"),
                                            QStringLiteral("İmleç geçersiz.")));
            }
        }
        // Sayfalar verilirken bir kez yazılır (her istekte bin ürünlük sayfayı kopyalayıp yeniden
        // yazmak aktarım ölçümünde hizmetin payını büyütüyordu); eksik imleç, bitiş ve saat
        // alanları yazılmış nesnenin sonuna eklenir. Son sayfadan sonrası boş sayfadır.
        static const YazilmisSayfa bos = yaz({{"data", SiraliJson::object()}});
        const int adet = int(d->sayfalar.size());
        // The page is copied under the lock so that the answer can be built after unlocking, even
        // if a test replaces the pages meanwhile. QByteArray shares its data, so the copy itself
        // is cheap.
        const YazilmisSayfa sayfa = no < adet ? d->sayfalar.at(no) : bos;
        k.unlock();
        QByteArray govde = sayfa.metin;
        // Fields can only be appended to an object; any other page is sent exactly as it was
        // given.
        if (!sayfa.nesne) return Yanit::ham(200, std::move(govde));
        // Removes the closing brace so that fields can be added as text. For example {"data":{}}
        // becomes {"data":{} and then gets ,"next_cursor":"i+1=" and so on, until the brace is put
        // back at the end.
        govde.chop(1);
        const auto ekle = [&](bool varsa, const char* anahtar, const SiraliJson& deger) {
            if (varsa) return;
            // An empty object has shrunk to a single brace here, and its first field must not
            // start with a comma.
            if (govde.size() > 1) govde += ',';
            govde += QByteArray::fromStdString(SiraliJson(anahtar).dump()) + ':' +
                     QByteArray::fromStdString(deger.dump());
        };
        // With 2 pages, page 0 points to "i+1=" and page 1 to "i+2="; the empty page 2 points to
        // itself, so the cursor never passes the range accepted above.
        ekle(sayfa.imlecli, "next_cursor", utf8(imlec(no < adet ? no + 1 : no)));
        // With 2 pages, page 0 gives false and page 1 gives true. With no pages at all, page 0 is
        // already complete.
        ekle(sayfa.bitisli, "complete", no + 1 >= adet);
        ekle(sayfa.saatli, "server_time", utf8(isoMetni(d->servis->saat())));
        govde += '}';
        return Yanit::ham(200, std::move(govde));
    });

    servis.yol(QStringLiteral("POST"), kKok + QStringLiteral("/attachments"), [d](const Istek& i) {
        if (auto y = d->kimlik(i, Durum::Kimlik::cihaz)) return *y;
        if (!i.baslik("content-type").value_or(QByteArray()).startsWith("multipart/form-data"))
            return d->ihlal(QStringLiteral("attachments: çok parçalı değil"));
        std::optional<QString> id, sirket;
        // Points into the request's own parts, so it is valid only while the request is being
        // handled.
        const Istek::Parca* dosya = nullptr;
        for (const auto& p : i.parcalar) {
            if (p.ad == u"client_uuid")
                id = QString::fromUtf8(p.icerik);
            else if (p.ad == u"company_id")
                sirket = QString::fromUtf8(p.icerik);
            else if (p.ad == u"file")
                dosya = &p;
            else
                return d->ihlal(QStringLiteral("attachments: bilinmeyen alan ") + p.ad);
        }
        if (!id || !uuidBiciminde(*id) || !dosya)
            return d->ihlal(QStringLiteral("attachments: client_uuid ya da file yok"));
        static const QRegularExpression ad(QStringLiteral("^(.+)\\.([A-Za-z0-9]+)$"));
        const auto m = ad.match(dosya->dosyaAdi);
        // The part before the last dot must equal client_uuid, and the content type must be
        // application/octet-stream whatever the extension says.
        if (!m.hasMatch() || m.captured(1) != *id || dosya->tur != "application/octet-stream")
            return d->ihlal(QStringLiteral("attachments: dosya adı ya da türü yanlış: ") +
                            dosya->dosyaAdi);
        // Hizmetin kabul ettiği ekler: resim ya da PDF, en çok 10 MB.
        static const QStringList uzantilar = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                              QStringLiteral("png"), QStringLiteral("pdf")};
        // The comparison is case-sensitive, so "pdf" passes and "PDF" is refused.
        if (!uzantilar.contains(m.captured(2))) {
            return d->ihlal(QStringLiteral("attachments: izinsiz dosya türü ") + m.captured(2),
                            dogrulamaHatasi(QStringLiteral(
                                "Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir.")));
        }
        if (dosya->icerik.size() > kEnBuyukEk) {
            return d->ihlal(QStringLiteral("attachments: dosya 10 MB'tan büyük"),
                            dogrulamaHatasi(QStringLiteral("Dosya en çok 10 MB olabilir.")));
        }
        std::lock_guard k(d->kilit);
        if (d->sirket && sirket != QString::number(*d->sirket)) {
            // Appended directly because kilit is already held and ihlal would lock it again.
            d->ihlaller << QStringLiteral("attachments: company_id yanlış");
            return dogrulamaHatasi(QStringLiteral("company_id yanlış"));
        }
        // A repeated client_uuid stores nothing new: the first upload stays as it was, its kez
        // counter goes up, and the answer is "replayed".
        for (auto& y : d->yuklemeler) {
            if (y.clientUuid == *id) {
                ++y.kez;
                return Yanit::json({{"client_uuid", utf8(*id)}, {"status", "replayed"}});
            }
        }
        d->yuklemeler.append({*id, sirket, dosya->dosyaAdi, dosya->tur, dosya->icerik});
        return Yanit::json({{"client_uuid", utf8(*id)}, {"status", "stored"}}, 201);
    });
}

// Attaches to an existing state and registers no routes.
EsitlemeUclari::EsitlemeUclari(std::shared_ptr<Durum> d) : d_(std::move(d)) {}

// Works in two passes. The first checks the packet's shape and order and refuses it whole, before
// any event is decided. The second gives each event its own result, so one rejected event does not
// stop the others.
Yanit EsitlemeUclari::paketIsle(const Istek& i) {
    auto d = d_;
    if (auto y = d->kimlik(i, Durum::Kimlik::cihaz)) return *y;
    if (!i.json || !i.json->is_object())
        return d->ihlal(QStringLiteral("batch: gövde nesne değil"));
    const SiraliJson& g = *i.json;
    const bool sirketli = g.contains("company_id");
    // The key list must match exactly, so an extra key is refused. This also proves that events
    // exists, which is why the find below is used without an end test.
    if (anahtarlar(g) != (sirketli ? std::vector<std::string>{"company_id", "events"}
                                   : std::vector<std::string>{"events"}))
        return d->ihlal(QStringLiteral("batch: anahtarlar company_id, events olmalı"));
    const auto olaylar = g.find("events");
    if (!olaylar->is_array() || olaylar->empty() || olaylar->size() > 100)
        return d->ihlal(QStringLiteral("batch: events 1-100 olaydan oluşmalı"));

    // Paylaşımlı cihazın her yeni kaydı kullanıcı imzası taşır.
    const bool imzaGerekli = d->servis->kullaniciGerekli();
    // Held until the function returns, so two packets can't interleave between the order check and
    // the recording. The callbacks therefore run under kilit and must not call methods of this
    // class that take it, or they would deadlock.
    std::unique_lock k(d->kilit);
    if (d->sirket && tamsayi(g, "company_id") != d->sirket) {
        k.unlock();
        return d->ihlal(QStringLiteral("batch: company_id yanlış"));
    }
    QList<qint64> siralar;
    for (const SiraliJson& o : *olaylar) {
        // A missing device_seq counts as 0 and fails here. The passes below rely on this check
        // when they dereference client_uuid and device_seq without testing them.
        const bool uygun = o.is_object() && metin(o, "client_uuid") &&
                           uuidBiciminde(*metin(o, "client_uuid")) && metin(o, "kind") &&
                           tamsayi(o, "device_seq").value_or(0) >= 1;
        if (!uygun) {
            k.unlock();
            return d->ihlal(QStringLiteral("batch: olay zarfı eksik"));
        }
        siralar << tamsayi(o, "device_seq").value_or(0);
    }
    // Recorded before the order check, so a packet answered with 409 still shows up in paketler().
    d->paketler << siralar;

    // Sıra: paket içinde artan; yeni olaylar kararlanmış son olaydan sonra (ardışık) gelmeli.
    const qint64 sirketAnahtari = tamsayi(g, "company_id").value_or(-1);
    // Starts from the company's last decided sequence, or 0 if it has none. Packets without a
    // company_id are counted together under the key -1.
    qint64 beklenen = d->sonSiralar.value(sirketAnahtari, 0);
    QSet<QString> paketteki;
    for (qsizetype n = 0; n < siralar.size(); ++n) {
        const SiraliJson& o = (*olaylar)[size_t(n)];
        const QString id = *metin(o, "client_uuid");
        QString sorun;
        if (paketteki.contains(id)) sorun = QStringLiteral("aynı olay iki kez");
        if (n > 0 && siralar[n] <= siralar[n - 1])
            sorun = QStringLiteral("paket içinde sıra bozuk");
        // Only events not seen before must continue the sequence. With 4 as the last decided
        // number, a resent 3 and 4 followed by a new 5 pass, while a packet starting with a new 6
        // gets 409 in consecutive mode.
        if (!d->olayYeri.contains(id)) {
            const bool uygun = d->ardisik ? siralar[n] == beklenen + 1 : siralar[n] > beklenen;
            if (!uygun)
                sorun = QStringLiteral("yeni olay %1 sırası, beklenen %2'den sonra")
                            .arg(siralar[n])
                            .arg(beklenen);
            // Moves only the local expectation, so that 5, 6, 7 can arrive in one packet;
            // sonSiralar changes later, when an event is really decided.
            beklenen = siralar[n];
        }
        paketteki.insert(id);
        if (!sorun.isEmpty()) {
            d->ihlaller << QStringLiteral("batch: ") + sorun;
            return Yanit::hata(409, QStringLiteral("out_of_order"), sorun);
        }
    }

    SiraliJson sonuclar = SiraliJson::array();
    // Once an event is deferred, later new events that pass the checks are deferred as well, which
    // keeps them in order. If 6 is deferred out of 5, 6, 7, then 7 is too, and the next packet
    // goes on from 6.
    bool ertelendi = false;
    for (const SiraliJson& o : *olaylar) {
        const QString id = *metin(o, "client_uuid");
        if (const auto yer = d->olayYeri.find(id); yer != d->olayYeri.end()) {
            Olay& eski = d->olaylar[*yer];
            // A resend must carry the same envelope. A difference is noted as a violation, but the
            // first decision is still what gets returned.
            if (eski.zarf != o) d->ihlaller << QStringLiteral("batch: olay değişmiş: ") + id;
            ++eski.tekrar;
            // Works on a copy so that the stored result keeps its first status. A stored rejection
            // is sent again as "rejected", and only an accepted one turns into "replayed".
            SiraliJson s = eski.sonuc;
            if (eski.durum == u"accepted") s["status"] = "replayed";
            sonuclar.push_back(s);
            continue;
        }
        // The first step that fills karar decides and the later ones are skipped: envelope and
        // content checks, then the signature, then deferral, then the test's own decider, and last
        // a default Karar.
        std::optional<Karar> karar;
        auto sorun = zarfDenetle(o);
        if (!sorun && d->olayDenetleyici) sorun = d->olayDenetleyici(o);
        if (sorun) {
            d->ihlaller << QStringLiteral("batch: ") + *sorun;
            karar = Karar::reddet(QStringLiteral("invalid_event"), *sorun);
        }
        // One of the two fields is enough to count as signed; an event with only one of them then
        // fails in imzaGecerli.
        const bool imzali = o.contains("user_sig") || o.contains("user_id");
        if (!karar && imzali && !d->imzaGecerli(o, tamsayi(g, "company_id"))) {
            karar = Karar::reddet(QStringLiteral("invalid_signature"),
                                  QStringLiteral("İmza doğrulanamadı."));
        }
        if (!karar && !imzali && imzaGerekli) {
            d->ihlaller << QStringLiteral("batch: paylaşımlı cihazın kaydı imzasız: ") + id;
            karar = Karar::reddet(QStringLiteral("invalid_signature"),
                                  QStringLiteral("Kayıt kullanıcı imzası taşımalı."));
        }
        if (!karar && ertelendi) karar = Karar::erteleme();
        if (!karar && d->kararVerici) karar = d->kararVerici(o);
        if (!karar) karar = Karar{};
        // Leaves before anything is recorded, so the same event can come back later with the same
        // sequence number and be treated as new.
        if (karar->tur == Karar::ertele) {
            ertelendi = true;
            sonuclar.push_back({{"client_uuid", utf8(id)}, {"status", "deferred"}});
            continue;
        }
        SiraliJson s = SiraliJson::object();
        s["client_uuid"] = utf8(id);
        QString durum;
        if (karar->tur == Karar::ret) {
            durum = QStringLiteral("rejected");
            s["status"] = "rejected";
            s["code"] = utf8(karar->kod);
            s["message"] = utf8(karar->mesaj);
        } else {
            durum = QStringLiteral("accepted");
            const qint64 no = ++d->sonNumara;
            // The decider can have a first-time event answered as "replayed"; it still takes a
            // number and is stored as accepted.
            s["status"] = karar->tur == Karar::tekrar ? "replayed" : "accepted";
            // Pads to six digits: number 12 becomes "F-000012", while result_id carries the plain
            // 12.
            s["final_number"] = utf8(QStringLiteral("F-%1").arg(no, 6, 10, QLatin1Char('0')));
            s["result_type"] = utf8(Durum::sonucTuru(o));
            s["result_id"] = no;
            s["warnings"] = karar->uyarilar;
        }
        const qint64 sira = *tamsayi(o, "device_seq");
        // Rejected events move the sequence forward too, so the client goes on with the next
        // number after a rejection.
        d->sonSiralar[sirketAnahtari] = sira;
        // Must come before the append below, because the current size is the index the new event
        // will get.
        d->olayYeri.insert(id, d->olaylar.size());
        // Copied here first, since the line below moves s into the stored event.
        sonuclar.push_back(s);
        d->olaylar.append({id, sira, std::move(durum), std::move(s), o, 1, 0});
    }
    // Runs once the whole packet is decided. Each event has added exactly one result, so index n
    // fits both lists; resent and deferred events are reported as well.
    if (d->sonucBildirimi) {
        for (std::size_t n = 0; n < sonuclar.size(); ++n)
            d->sonucBildirimi((*olaylar)[n], sonuclar[n]);
    }
    // Sonuçlar taşınır: süslü ayraçlı kurulum bütün diziyi bir kez daha kopyalardı.
    SiraliJson govde = SiraliJson::object();
    govde["results"] = std::move(sonuclar);
    return Yanit::json(govde);
}

void EsitlemeUclari::setSirket(std::optional<qint64> sirket) {
    std::lock_guard k(d_->kilit);
    d_->sirket = sirket;
}

void EsitlemeUclari::setKararVerici(KararVerici kv) {
    std::lock_guard k(d_->kilit);
    d_->kararVerici = std::move(kv);
}

void EsitlemeUclari::setOlayDenetleyici(OlayDenetleyici od) {
    std::lock_guard k(d_->kilit);
    d_->olayDenetleyici = std::move(od);
}

void EsitlemeUclari::setSonucBildirimi(SonucBildirimi b) {
    std::lock_guard k(d_->kilit);
    d_->sonucBildirimi = std::move(b);
}

void EsitlemeUclari::setArdisikSira(bool ardisik) {
    std::lock_guard k(d_->kilit);
    d_->ardisik = ardisik;
}

void EsitlemeUclari::setImzaBilgisi(QString cihazUuid, QString sirketId, QString kiraciUuid) {
    std::lock_guard k(d_->kilit);
    d_->cihazUuid = std::move(cihazUuid);
    d_->sirketId = std::move(sirketId);
    d_->kiraciUuid = std::move(kiraciUuid);
}

void EsitlemeUclari::kullaniciAnahtariEkle(qint64 kullaniciId, QByteArray acikAnahtar) {
    std::lock_guard k(d_->kilit);
    // Adding a key for a user who already has one replaces the old key.
    d_->anahtarlar.insert(kullaniciId, std::move(acikAnahtar));
}

void EsitlemeUclari::setKullaniciGerekli(bool gerekli) {
    // Kept in the service and not in Durum; paketIsle reads it again for each packet, so a change
    // applies from the next one.
    d_->servis->setKullaniciGerekli(gerekli);
}

void EsitlemeUclari::cihaziIptalEt(const QString& belirtec) {
    d_->servis->cihaziIptalEt(belirtec);
}

void EsitlemeUclari::belirteciDondur(const QString& belirtec) {
    std::lock_guard k(d_->kilit);
    // The service still knows the token, which is why it can be used to renew; the renewal is what
    // removes it there.
    d_->donmus.insert(belirtec);
}

QStringList EsitlemeUclari::yenilenenBelirtecler() const {
    std::lock_guard k(d_->kilit);
    return d_->yenilenen;
}

// Notes which fields the page already has, so that the snapshot handler adds only the missing
// ones. A page with its own "complete" value keeps it.
EsitlemeUclari::YazilmisSayfa EsitlemeUclari::yaz(const SiraliJson& sayfa) {
    return {QByteArray::fromStdString(sayfa.dump()), sayfa.is_object(),
            sayfa.contains("next_cursor"), sayfa.contains("complete"),
            sayfa.contains("server_time")};
}

void EsitlemeUclari::setSayfalar(const QList<SiraliJson>& sayfalar) {
    QList<YazilmisSayfa> yazilmis;
    yazilmis.reserve(sayfalar.size());
    // Pages are serialized before the lock is taken, so large ones don't hold up running requests.
    for (const SiraliJson& s : sayfalar) yazilmis.append(yaz(s));
    setYazilmisSayfalar(std::move(yazilmis));
}

void EsitlemeUclari::setYazilmisSayfalar(QList<YazilmisSayfa> sayfalar) {
    std::lock_guard k(d_->kilit);
    d_->sayfalar = std::move(sayfalar);
}

void EsitlemeUclari::sayfaEkle(const SiraliJson& sayfa) {
    YazilmisSayfa y = yaz(sayfa);
    std::lock_guard k(d_->kilit);
    d_->sayfalar.append(std::move(y));
}

// Must stay in step with the pattern in the snapshot handler, which reads the number back: page 3
// gives "i+3=".
QString EsitlemeUclari::imlec(int sayfa) {
    // "+" ve "=" içerir: sorgu değerleri tam kodlanmazsa sunucuya bozuk ulaşır.
    return QStringLiteral("i+%1=").arg(sayfa);
}

QList<EsitlemeUclari::Olay> EsitlemeUclari::olaylar() const {
    std::lock_guard k(d_->kilit);
    return d_->olaylar;
}

// Returns a copy, or nothing for an id that never arrived or has only been deferred so far.
std::optional<EsitlemeUclari::Olay> EsitlemeUclari::olay(const QString& clientUuid) const {
    std::lock_guard k(d_->kilit);
    const auto yer = d_->olayYeri.find(clientUuid);
    if (yer == d_->olayYeri.end()) return std::nullopt;
    return d_->olaylar.at(*yer);
}

QList<QList<qint64>> EsitlemeUclari::paketler() const {
    std::lock_guard k(d_->kilit);
    return d_->paketler;
}

QList<EsitlemeUclari::Yukleme> EsitlemeUclari::yuklemeler() const {
    std::lock_guard k(d_->kilit);
    return d_->yuklemeler;
}

QStringList EsitlemeUclari::ihlaller() const {
    // The service's own violations come first in the list and are fetched before kilit is taken.
    QStringList l = d_->servis->ihlaller();
    std::lock_guard k(d_->kilit);
    return l + d_->ihlaller;
}

}  // namespace lorbek::test
