/*
 * Queued events in giden are sent to the service in packets, and its verdicts are written back to
 * giden and sonuc. A send runs rounds until no new request has come in; a round reads a packet,
 * posts it, stores the answer in one queue job and finally prunes old accepted events. The
 * database steps are free functions that take and return values, while the object's own state
 * changes outside them, after the await. Because the data can be deleted during an await, the
 * coroutines look at silindi_ again before they apply a result. The generation number sayimNesli_
 * settles which of two overlapping counts is newer.
 */
#include "esitleme/gonderici.h"

#include <QSet>
#include <algorithm>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "esitleme/json_degeri.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

using namespace std::chrono_literals;

// These are the values of giden.durum. An event goes from bekliyor to kabul or ret, and a change
// of period can take a kabul back to bekliyor. The verdict rows in sonuc use the same kabul and
// ret.
const QString kBekliyor = QStringLiteral("bekliyor");
const QString kKabul = QStringLiteral("kabul");
const QString kRet = QStringLiteral("ret");

constexpr std::chrono::seconds kErteleme{30};
// The two windows tell how far back accepted events are sent again: 600 seconds when the server
// period changes, 2592000 seconds (30 days) when the data period changes.
constexpr std::chrono::seconds kSunucuDonemiPenceresi{600};
constexpr std::chrono::seconds kVeriDonemiPenceresi{2592000};
constexpr std::chrono::seconds kSaklama{2592000};
// Temizliğin bir işleminde silinen olay sayısı: bağlantı uzun tutulmasın.
constexpr qsizetype kSilmeDilimi = 500;

const QString kBekleyenSayisi = QStringLiteral("SELECT count(*) AS n FROM giden WHERE durum = ?");

// Paket gövdesi saklanan zarf metinlerinden doğrudan yazılır: olaylar ağaca çevrilip yeniden
// yazılmaz. Her zarf yine de JSON olarak denetlenir; bozuk satır atlanmaz (olay kaybolmasın),
// gönderim hatayla durur.
QByteArray paketGovdesi(const std::optional<qint64>& sirket, const std::vector<Satir>& satirlar) {
    QByteArray govde;
    // The reserve is only an estimate that saves reallocations: 64 bytes for the frame and 512 for
    // each envelope. Longer envelopes still fit, since the array grows.
    govde.reserve(64 + qsizetype(satirlar.size()) * 512);
    govde += '{';
    if (sirket) govde += "\"company_id\":" + QByteArray::number(*sirket) + ',';
    govde += "\"events\":[";
    bool ilk = true;
    for (const Satir& s : satirlar) {
        // A null envelope turns into empty text, which is not valid JSON, so it stops the send
        // just like a corrupt one.
        const QByteArray zarf = s.metin(u"zarf").value_or(QString()).toUtf8();
        if (!SiraliJson::accept(zarf.cbegin(), zarf.cend()))
            throw DurumHatasi(QStringLiteral("Giden kuyruğunda okunamayan olay zarfı."));
        if (!ilk) govde += ',';
        ilk = false;
        govde += zarf;
    }
    govde += "]}";
    return govde;
}

// --- yazma kuyruğundaki veritabanı adımları -------------------------------------------
// Her biri kuyrukta kısa bir iştir (bir paket, bir silme dilimi): satışın yazımı arkalarında
// uzun beklemez. Göndericinin durumuna dokunmazlar: gerekeni değer olarak alır, sonucu değer
// olarak verirler. Saat okumaları GUI'de yapılıp verilir (testlerin sanal saati iş parçacığından
// okunmaz).

qint64 satirSay(Baglanti& db, const QString& sql, const QString& durum = {}) {
    const auto satir = durum.isEmpty() ? db.ilkSatir(sql) : db.ilkSatir(sql, {durum});
    return satir ? satir->tamsayi(u"n").value_or(0) : 0;
}

using Sayilar = Gonderici::Sayilar;

Sayilar sayilar(Baglanti& db) {
    return Gonderici::say(db);
}

// Sıradaki paket: en çok 100 bekleyen olay cihaz sırasıyla, gövdesi ve istemci kimlikleri.
struct Paket {
    QByteArray govde;
    QStringList kimlikler;
};

// An empty id list is how the round learns that nothing is pending. Otherwise kimlikler holds the
// ids of exactly the events in the body, and verdicts are later matched against it.
Paket paketOku(Veritabani& vt) {
    const std::vector<Satir> satirlar =
        vt.db().sorgu(QStringLiteral("SELECT client_uuid, zarf FROM giden WHERE durum = ? "
                                     "ORDER BY device_seq LIMIT %1")
                          .arg(Gonderici::kPaketBoyutu),
                      {kBekliyor});
    Paket paket;
    if (satirlar.empty()) return paket;
    paket.govde = paketGovdesi(vt.metaTamsayi(QStringLiteral("company_id")), satirlar);
    paket.kimlikler.reserve(qsizetype(satirlar.size()));
    for (const Satir& s : satirlar) paket.kimlikler << s.metin(u"client_uuid").value_or(QString());
    return paket;
}

// Bir paketin yanıtının yazılmasından çıkanlar.
struct PaketSonucu {
    qint64 yeniden = 0;  // dönem değişikliğiyle yeniden beklemeye alınanlar
    qint64 kabul = 0;
    qint64 ret = 0;
    bool ertelendi = false;
    Sayilar sayilar;
};

// Accepted events processed at or after sinir go back to bekliyor. With a time of 12:00:00 and the
// 600 second window the limit is 11:50:00: an event stamped 11:50:00 is sent again, one stamped
// 11:49:59 is not. Only giden changes; the old sonuc row stays until a new verdict overwrites it.
// An unreadable time is left alone.
qint64 yenidenGonderimeAl(Baglanti& db, An sinir) {
    QStringList geri;
    for (const Satir& s :
         db.sorgu(QStringLiteral(
                      "SELECT g.client_uuid AS id, s.islenme AS islenme FROM giden g JOIN sonuc s "
                      "ON s.client_uuid = g.client_uuid WHERE g.durum = ? AND s.durum = ?"),
                  {kKabul, kKabul})) {
        const auto islenme = s.metin(u"islenme");
        const auto an = islenme ? isoOku(*islenme) : std::nullopt;
        if (an && *an >= sinir) geri << s.metin(u"id").value_or(QString());
    }
    for (const QString& id : geri) {
        db.calistir(QStringLiteral("UPDATE giden SET durum = ? WHERE client_uuid = ?"),
                    {kBekliyor, id});
    }
    return geri.size();
}

qint64 donemKontrol(Veritabani& vt, const ApiYaniti& yanit, An simdi) {
    qint64 yeniden = 0;
    // Dönem başlığı yoksa yazılacak bir şey de yok: boş yazma işlemi açılmaz.
    if (!yanit.sunucuDonemi && !yanit.veriDonemi) return 0;
    // Requeueing and storing the new period share one transaction. Were the period stored alone,
    // the next answer would look unchanged and the events would never be requeued. If both periods
    // change, the second pass finds only rows still at kabul, so no event is counted twice.
    vt.db().islem([&] {
        if (yanit.sunucuDonemi) {
            const auto kayitli = vt.meta(QStringLiteral("sunucu_donemi"));
            if (!kayitli) {
                vt.metaYaz(QStringLiteral("sunucu_donemi"), yanit.sunucuDonemi);
            } else if (*kayitli != *yanit.sunucuDonemi) {
                yeniden += yenidenGonderimeAl(vt.db(), simdi - kSunucuDonemiPenceresi);
                vt.metaYaz(QStringLiteral("sunucu_donemi"), yanit.sunucuDonemi);
            }
        }
        if (yanit.veriDonemi) {
            // The data period has a completed value and a target. With A stored and B arriving,
            // events are requeued and B becomes the target; further answers with B match the
            // target and do nothing. If C arrives before the queue is empty, it differs from B, so
            // events are requeued once more and C becomes the target.
            const auto donem = vt.meta(QStringLiteral("veri_donemi"));
            const auto hedef = vt.meta(QStringLiteral("veri_donemi_hedef"));
            if (!donem && !hedef) {
                vt.metaYaz(QStringLiteral("veri_donemi"), yanit.veriDonemi);
            } else if (*yanit.veriDonemi != (hedef ? *hedef : *donem)) {
                yeniden += yenidenGonderimeAl(vt.db(), simdi - kVeriDonemiPenceresi);
                vt.metaYaz(QStringLiteral("veri_donemi_hedef"), yanit.veriDonemi);
            }
        }
    });
    return yeniden;
}

void sonuclariIsle(Baglanti& db, const QStringList& paket, const SiraliJson& sonuclar,
                   const QString& zaman, PaketSonucu& sonuc) {
    // Only ids that were sent in this packet may receive a verdict; a result naming another event
    // is ignored.
    const QSet<QString> paketteki(paket.begin(), paket.end());
    QSet<QString> islenen;
    qint64 kabul = 0;
    qint64 ret = 0;
    bool ertelendi = false;
    db.islem([&] {
        // İfadeler paket boyunca bir kez hazırlanır; ilk kullanımda (yalnız ertelenen varsa hiç).
        std::optional<Ifade> sonucIfadesi, durumIfadesi;
        const auto calistir = [&](std::optional<Ifade>& ifade, const char* sql,
                                  const Degerler& degerler) {
            // The statement is prepared on the first call and kept in the caller's optional. It
            // must be stepped to its end and reset, so that the next result can bind new values to
            // it.
            if (!ifade) ifade = db.hazirla(QString::fromLatin1(sql));
            ifade->baglaHepsi(degerler);
            while (ifade->adim()) {
            }
            ifade->sifirla();
        };
        // The verdict and the queue state are written in the same transaction, so giden cannot say
        // kabul without a matching sonuc row. The upsert matters for requeued events, whose
        // earlier verdict is replaced. Warnings are stored as JSON text only when the list has
        // entries, and the user is copied from the giden row.
        const auto sonucYaz = [&](const QString& id, const QString& durum, const SiraliJson& s) {
            std::optional<QString> uyarilar;
            if (const SiraliJson* u = listeDegeri(s, "warnings"); u && !u->empty())
                uyarilar = jsonMetni(*u);
            calistir(
                sonucIfadesi,
                "INSERT INTO sonuc(client_uuid, durum, final_number, result_type, result_id, "
                "uyarilar, kod, mesaj, islenme, kullanici_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "(SELECT kullanici_id FROM giden WHERE client_uuid = ?)) ON CONFLICT(client_uuid) "
                "DO UPDATE SET durum = excluded.durum, final_number = excluded.final_number, "
                "result_type = excluded.result_type, result_id = excluded.result_id, "
                "uyarilar = excluded.uyarilar, kod = excluded.kod, mesaj = excluded.mesaj, "
                "islenme = excluded.islenme, kullanici_id = excluded.kullanici_id",
                {id, durum, jsonDegeri(s, "final_number"), jsonDegeri(s, "result_type"),
                 jsonDegeri(s, "result_id"), uyarilar, jsonDegeri(s, "code"),
                 jsonDegeri(s, "message"), zaman, id});
            calistir(durumIfadesi, "UPDATE giden SET durum = ? WHERE client_uuid = ?", {durum, id});
        };
        for (const SiraliJson& s : sonuclar) {
            if (!s.is_object()) continue;
            const auto id = metinDegeri(s, "client_uuid");
            // Aynı olay için ikinci sonuç yok sayılır: sayılar iki kez artmasın.
            if (!id || !paketteki.contains(*id) || islenen.contains(*id)) continue;
            // A replayed event is already known to the service, so it counts as accepted. Deferred
            // events get no write and stay pending. An unknown status also leaves the event
            // pending, and since its id is not added to islenen, a later entry for the same id can
            // still decide it.
            const QString durum = metinDegeri(s, "status").value_or(QString());
            if (durum == u"accepted" || durum == u"replayed") {
                sonucYaz(*id, kKabul, s);
                ++kabul;
            } else if (durum == u"rejected") {
                sonucYaz(*id, kRet, s);
                ++ret;
            } else if (durum == u"deferred") {
                ertelendi = true;
            } else {
                continue;
            }
            islenen.insert(*id);
        }
    });
    // Sayılar yalnız işlem kalıcı olduktan sonra.
    sonuc.kabul = kabul;
    sonuc.ret = ret;
    sonuc.ertelendi = ertelendi;
}

// Called once nothing is pending, that is, when every requeued event has had its verdict. Both
// keys change in one transaction, so the target is not dropped without becoming the current
// period.
void veriDonemiTamamla(Veritabani& vt) {
    const auto hedef = vt.meta(QStringLiteral("veri_donemi_hedef"));
    if (!hedef) return;
    vt.db().islem([&] {
        vt.metaYaz(QStringLiteral("veri_donemi"), hedef);
        vt.metaYaz(QStringLiteral("veri_donemi_hedef"), std::nullopt);
    });
}

// Otuz günden eski kabuller silinir. Sınır hizmetin saatiyle (son bilinen hizmet zamanı eksi 30
// gün), işlenme anı ise cihazın saatiyle damgalıdır: sınır saat farkıyla cihazın saatine
// çevrilir (saati 40 gün geri bir cihazda bugün kabul edilen satış silinip günlük kasadan
// düşmesin). Adaylar metin karşılaştırmasıyla seçilir (UTC ISO metni zaman sırasıyla dizilir; bir
// saniyelik pay milisaniye ve mikrosaniye yazımlarının farkını örter), karar okunan anla verilir;
// okunamayan işlenme anı kalır. Silme kısa işlemlerle dilim dilim.
QStringList eskiKabuller(Veritabani& vt) {
    const auto metin = vt.meta(QStringLiteral("sunucu_saati"));
    const auto saat = metin ? isoOku(*metin) : std::nullopt;
    // Without a readable service time there is no point to measure the 30 days from, so nothing is
    // deleted.
    if (!saat) return {};
    const An sinir = vt.cihazSaatine(*saat - kSaklama);
    QStringList silinecek;
    for (const Satir& s : vt.db().sorgu(
             QStringLiteral("SELECT g.client_uuid AS id, s.islenme AS islenme FROM giden g JOIN "
                            "sonuc s ON s.client_uuid = g.client_uuid WHERE g.durum = ? AND "
                            "s.islenme < ?"),
             {kKabul, isoMetni(sinir + 1s)})) {
        const auto islenme = s.metin(u"islenme");
        const auto an = islenme ? isoOku(*islenme) : std::nullopt;
        if (an && *an < sinir) silinecek << s.metin(u"id").value_or(QString());
    }
    return silinecek;
}

void kabulleriSil(Baglanti& db, const QStringList& kimlikler) {
    db.islem([&] {
        for (const QString& id : kimlikler) {
            // The state is checked again because the ids were chosen in an earlier job: a period
            // change in between may have put an event back to bekliyor. Its giden row then
            // survives, and the NOT EXISTS below keeps its verdict too.
            db.calistir(QStringLiteral("DELETE FROM giden WHERE client_uuid = ? AND durum = ?"),
                        {id, kKabul});
            db.calistir(QStringLiteral("DELETE FROM sonuc WHERE client_uuid = ? AND NOT EXISTS "
                                       "(SELECT 1 FROM giden WHERE client_uuid = ?)"),
                        {id, id});
        }
    });
}

}  // namespace

// The coroutines call shared_from_this, which works only when a shared_ptr already owns the
// object; creation therefore goes through here.
std::shared_ptr<Gonderici> Gonderici::yeni(ApiIstemcisi api, AnahtarDeposu depo,
                                           std::shared_ptr<Veritabani> vt, Saat saat) {
    return std::shared_ptr<Gonderici>(
        new Gonderici(std::move(api), std::move(depo), std::move(vt), std::move(saat)));
}

Gonderici::Gonderici(ApiIstemcisi api, AnahtarDeposu depo, std::shared_ptr<Veritabani> vt,
                     Saat saat)
    : api_(std::move(api)), vt_(std::move(vt)), depo_(std::move(depo)), saat_(std::move(saat)) {
    // The first count has to be the synchronous one: the background variant calls
    // shared_from_this, which throws while the constructor is still running.
    sayaclariYenile();
}

Gonderici::~Gonderici() = default;

// --- açık işlemler -------------------------------------------------------------

QCoro::Task<Gonderici::Ozet> Gonderici::bosalt() {
    // The flag asks the running send for another round. It is set here because that send may
    // already have read its last packet, and a record written after that would otherwise wait for
    // the next trigger.
    if (suren_.calisiyor()) yenidenCalistir_ = true;
    auto self = shared_from_this();
    return suren_.calistir([self] { return self->gonderim(); });
}

QCoro::Task<> Gonderici::kimlikHatasiniIsle(ApiHatasi hata) {
    auto self = shared_from_this();
    if (self->silindi_ || hata.durum() != 401) co_return;
    // With events still pending, a revoked device first goes through an ordinary send, which gives
    // them a last chance and meets the 401 itself if it persists. With none pending, the error is
    // handled directly; its summary is a throwaway, since the lasting effects are kept in the
    // members.
    if (hata.kod() == u"device_revoked") {
        auto sayim = self->bekleyenSay();
        const qint64 bekleyen = co_await sayim;
        if (bekleyen >= 1) {
            auto gorev = self->bosalt();
            co_await gorev;
            co_return;
        }
    }
    auto gorev = self->apiHatasi(std::move(hata), std::make_shared<GonderimOzeti>(), false);
    co_await gorev;
}

void Gonderici::sayaclariYenile() {
    if (silindi_) return;
    // Raising the generation makes a background count that is still under way discard its result.
    ++sayimNesli_;
    const Sayilar s = sayilar(vt_->okuyucu());
    sayilariUygula(s.bekleyen, s.reddedilen);
}

QCoro::Task<> Gonderici::sayaclariArkadaYenile() {
    auto self = shared_from_this();
    if (self->silindi_) co_return;
    // For example, if the count starts at generation 4 and yazimSayilari raises it to 5 meanwhile,
    // the result is dropped.
    const std::uint64_t nesil = self->sayimNesli_;
    auto sayim = self->vt_->arkaPlanYaz([](Veritabani& vt) { return sayilar(vt.db()); });
    const Sayilar s = co_await sayim;
    // Bu arada yazma hizmeti kendi sayımını yaptıysa onunki daha yenidir.
    if (self->silindi_ || nesil != self->sayimNesli_) co_return;
    self->sayilariUygula(s.bekleyen, s.reddedilen);
}

QCoro::Task<qint64> Gonderici::bekleyenSay() {
    auto self = shared_from_this();
    auto sayim = self->vt_->arkaPlanYaz(
        [](Veritabani& vt) { return satirSay(vt.db(), kBekleyenSayisi, kBekliyor); });
    co_return co_await sayim;
}

void Gonderici::sayilariUygula(qint64 bekleyen, qint64 reddedilen) {
    // Observers are notified only if one of the two counts really changed.
    if (bekleyen == bekleyen_ && reddedilen == reddedilen_) return;
    bekleyen_ = bekleyen;
    reddedilen_ = reddedilen;
    bildir();
}

QCoro::Task<> Gonderici::baskaYerdeSilindi() {
    auto self = shared_from_this();
    if (self->silindi_) co_return;
    // The value stays 0 when the database is already closed or closes during the call, so those
    // cases also end as deleted. A positive value means records were kept: the device is then
    // marked revoked, not deleted.
    qint64 kalan = 0;
    if (self->vt_->acik()) {
        // Sayım ve silme kuyrukta tek iş: öbür şirketin kararından sonra yazılmış bir kayıt
        // silinmez. GUI hiçbir bağlantıyı beklemez.
        try {
            auto karar = self->vt_->bekleyenYoksaSil();
            kalan = co_await karar;
        } catch (const VeritabaniKapaliHatasi&) {
            // Bu arada kapandı: dosyaları kökün temizliği siler.
        }
    }
    if (self->silindi_) co_return;
    if (kalan > 0) {
        self->iptal_ = true;
        self->bildir();
        co_return;
    }
    self->silindi_ = true;
    self->bekleyen_ = 0;
    self->reddedilen_ = 0;
    self->bildir();
}

Gonderici::Sayilar Gonderici::say(Baglanti& db) {
    return {satirSay(db, kBekleyenSayisi, kBekliyor), satirSay(db, kBekleyenSayisi, kRet)};
}

void Gonderici::yazimSayilari(Sayilar s) {
    if (silindi_) return;
    ++sayimNesli_;
    sayilariUygula(s.bekleyen, s.reddedilen);
}

void Gonderici::eslesmeYenilendi() {
    // A new pairing lifts what holds sending back: the pairing flag that ends a round at once, the
    // revoked mark and the waiting time. It starts no send itself and does not undo silindi_.
    yenidenEslesme_ = false;
    iptal_ = false;
    tekrarZamani_.reset();
    bildir();
}

void Gonderici::kapat() {
    // Null receiver and null method drop every connection to this signal. A send already running
    // is not stopped by it.
    disconnect(this, &Gozlenebilir::degisti, nullptr, nullptr);
}

// --- gönderim ve tur -------------------------------------------------------------

QCoro::Task<Gonderici::Ozet> Gonderici::gonderim() {
    auto self = shared_from_this();
    auto ozet = std::make_shared<GonderimOzeti>();
    self->gonderiyor_ = true;
    // The exception is held until the flags are reset and observers told; rethrown at once, it
    // would leave gonderiyor_ set and the progress visible.
    std::exception_ptr hata;
    try {
        if (!self->silindi_) {
            self->iptal_ = false;
            while (true) {
                // Cleared before the round, not after it, so that a request arriving during the
                // round is still seen at its end.
                self->yenidenCalistir_ = false;
                auto gorev = self->tur(ozet);
                const bool temiz = co_await gorev;
                if (self->silindi_) break;
                // Only a clean round is repeated. After a failure such as a lost connection,
                // repeating at once would just loop on the same error.
                if (temiz && self->yenidenCalistir_) continue;
                auto sayim = self->sayaclariArkadaYenile();
                co_await sayim;
                // Sayım sürerken gelen kayıt bu gönderime katıldı: onu da götürmeden bitmez.
                if (!temiz || !self->yenidenCalistir_ || self->silindi_) break;
            }
        }
    } catch (...) {
        hata = std::current_exception();
    }
    self->gonderiyor_ = false;
    self->ilerleme_.reset();
    self->bildir();
    if (hata) std::rethrow_exception(hata);
    co_return ozet;
}

QCoro::Task<bool> Gonderici::tur(std::shared_ptr<GonderimOzeti> ozet) {
    auto self = shared_from_this();
    if (self->yenidenEslesme_) {
        ozet->yenidenEslesmeGerekli = true;
        co_return false;
    }
    // This in-memory count serves the progress display only; what is sent is decided by the packet
    // query.
    const qint64 toplam = self->bekleyen_;
    qint64 gonderilen = 0;
    bool yenilendi = false;
    // Veritabanı adımları bir iş parçacığında: bağlantıyı bir anlık görüntü sayfası tutarken GUI
    // beklemez. Aralarındaki her şey bellekte.
    const std::shared_ptr<Veritabani> vt = self->vt_;

    for (int dongu = 0; dongu < kEnCokPaket; ++dongu) {
        if (self->tekrarZamani_) {
            const An simdi = self->saat_();
            if (*self->tekrarZamani_ > simdi) {
                const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      *self->tekrarZamani_ - simdi)
                                      .count();
                // Rounded up, so the caller never comes back too early: 1 ms left gives 1 second,
                // 1000 ms gives 1, 1500 ms gives 2.
                ozet->tekrarSaniye = (ms + 999) / 1000;
                break;
            }
            self->tekrarZamani_.reset();
        }

        auto okuma = vt->arkaPlanYaz([](Veritabani& v) { return paketOku(v); });
        const Paket paket = co_await okuma;
        if (paket.kimlikler.isEmpty()) break;
        self->ilerleme_ =
            Ilerleme(gonderilen, std::max<qint64>(toplam, qint64(paket.kimlikler.size())));
        self->bildir();

        std::optional<ApiYaniti> yanit;
        std::optional<ApiHatasi> apiHata;
        try {
            auto istek = self->api_.postJsonMetni(QStringLiteral("/sync/batch"), paket.govde);
            yanit = co_await istek;
        } catch (const AgHatasi&) {
            ozet->cevrimdisi = true;
            break;
        } catch (const ApiHatasi& h) {
            apiHata = h;
        }

        if (apiHata) {
            const bool belirtecDondu =
                apiHata->durum() == 403 && (apiHata->kod() == u"transport_rotated" ||
                                            apiHata->kod() == u"device_owner_missing");
            // One renewal per round. If the service answers with the same 403 after a fresh token,
            // the error falls through to apiHatasi and ends the round instead of renewing forever.
            if (belirtecDondu && !yenilendi) {
                yenilendi = true;
                bool agKoptu = false;
                std::optional<ApiHatasi> yenilemeHatasi;
                try {
                    auto yenile = self->tasimaBelirteciniYenile();
                    co_await yenile;
                } catch (const AgHatasi&) {
                    agKoptu = true;
                } catch (const ApiHatasi& h) {
                    yenilemeHatasi = h;
                }
                if (agKoptu) {
                    ozet->cevrimdisi = true;
                    break;
                }
                if (yenilemeHatasi) {
                    // Paylaşımlı cihazda oturum yoksa asıl sorun 403'ün kendisidir.
                    ozet->hata =
                        yenilemeHatasi->kod() == u"user_required" ? *apiHata : *yenilemeHatasi;
                    break;
                }
                continue;  // aynı satırlar yeni belirteçle yeniden gider
            }
            auto isle = self->apiHatasi(*apiHata, ozet, true);
            co_await isle;
            break;
        }

        // Sonuçların zamanı ve dönem pencerelerinin sınırı tek saat okumasından.
        const An simdi = self->saat_();
        auto yanitPay = std::make_shared<const ApiYaniti>(std::move(*yanit));
        // Taken before the write is queued. If newer counts are reported while it waits, the
        // generation differs and the counts from this packet are not applied.
        const std::uint64_t nesil = self->sayimNesli_;
        // Hizmetin kararı kapanış başlamış olsa da yazılır (kuyruktaki sırası kapanıştan önceyse):
        // kabul edilen olay bekliyor kalıp yeniden gitmesin.
        auto isleme = vt->yaz([yanitPay, kimlikler = paket.kimlikler, simdi](Veritabani& v) {
            PaketSonucu sonuc;
            // Dönemler paketin kendi sonuçlarından önce: bu paketin olayları yeniden kuyruğa
            // girmez.
            sonuc.yeniden = donemKontrol(v, *yanitPay, simdi);
            if (const SiraliJson* r = listeDegeri(yanitPay->govde, "results"))
                sonuclariIsle(v.db(), kimlikler, *r, isoMetni(simdi), sonuc);
            // Counted in the same job, right after the verdicts, so the numbers already include
            // this packet.
            sonuc.sayilar = sayilar(v.db());
            return sonuc;
        });
        const PaketSonucu sonuc = co_await isleme;
        const qint64 yeniden = sonuc.yeniden;
        ozet->yenidenKuyrukta += yeniden;
        // Bellekteki durum yalnız işlem kalıcı olduktan sonra değişir.
        if (sonuc.ertelendi) {
            self->tekrarZamani_ = self->saat_() + kErteleme;
            ozet->tekrarSaniye = kErteleme.count();
        }
        ozet->kabul += sonuc.kabul;
        ozet->ret += sonuc.ret;
        const qint64 karar = sonuc.kabul + sonuc.ret;
        gonderilen += karar;
        self->ilerleme_ = Ilerleme(gonderilen, std::max(toplam, gonderilen));
        if (!self->silindi_ && nesil == self->sayimNesli_)
            self->sayilariUygula(sonuc.sayilar.bekleyen, sonuc.sayilar.reddedilen);
        // After a requeue the loop goes on even without a verdict, because the queue has changed;
        // a deferral is then caught by the waiting time at the top. Otherwise a deferral ends the
        // round, for example with 60 accepted and 40 deferred. No verdict at all is an error,
        // since the next read would return the same packet.
        if (yeniden == 0) {
            if (ozet->tekrarSaniye) break;
            if (karar == 0) {
                ozet->hata =
                    ApiHatasi(QStringLiteral("invalid_response"),
                              QStringLiteral("Sunucu paketteki olaylara sonuç vermedi."), 200);
                break;
            }
        }
    }

    if (!self->silindi_) {
        auto bitis = vt->arkaPlanYaz([](Veritabani& v) {
            // Reached after every break, offline included. The data period is completed only when
            // the queue is really empty, while the search for old accepted events does not depend
            // on that.
            if (satirSay(v.db(), kBekleyenSayisi, kBekliyor) == 0) veriDonemiTamamla(v);
            return eskiKabuller(v);
        });
        const QStringList silinecek = co_await bitis;
        // Silme dilim dilim, her dilim kuyrukta ayrı kısa bir iş.
        for (qsizetype bas = 0; bas < silinecek.size() && !self->silindi_; bas += kSilmeDilimi) {
            auto dilim = vt->arkaPlanYaz([kimlikler = silinecek.mid(bas, kSilmeDilimi)](
                                             Veritabani& v) { kabulleriSil(v.db(), kimlikler); });
            co_await dilim;
        }
    }
    co_return ozet->temiz();
}

QCoro::Task<> Gonderici::tasimaBelirteciniYenile() {
    auto self = shared_from_this();
    auto istek = self->api_.post(QStringLiteral("/devices/transport-token"), SiraliJson::object());
    const ApiYaniti yanit = co_await istek;
    const auto belirtec = metinDegeri(yanit.govde, "token");
    // The check comes before the write, so an unusable answer does not overwrite the stored token.
    // The round reports the thrown error in its summary.
    if (!belirtec || belirtec->isEmpty()) {
        throw ApiHatasi(QStringLiteral("invalid_response"),
                        QStringLiteral("Sunucu beklenmeyen bir yanıt verdi."), yanit.durum);
    }
    auto yaz = self->depo_.belirteciYaz(*belirtec);
    co_await yaz;
}

QCoro::Task<> Gonderici::apiHatasi(ApiHatasi hata, std::shared_ptr<GonderimOzeti> ozet,
                                   bool turIcinde) {
    auto self = shared_from_this();
    if (hata.durum() == 401) {
        if (hata.kod() == u"device_revoked") {
            auto iptal = self->cihazIptal(ozet, turIcinde);
            co_await iptal;
            co_return;
        }
        self->yenidenEslesme_ = true;
        ozet->yenidenEslesmeGerekli = true;
        self->bildir();
        co_return;
    }
    if (hata.durum() == 429 || hata.durum() == 503) {
        // No stated delay gives 30 seconds, 0 becomes 1 and 7200 becomes 3600. The time is kept in
        // a member as well as in the summary, so later rounds respect it too.
        const qint64 bekleme = std::clamp<qint64>(hata.tekrarSaniye().value_or(30), 1, 3600);
        self->tekrarZamani_ = self->saat_() + std::chrono::seconds{bekleme};
        ozet->tekrarSaniye = bekleme;
        co_return;
    }
    ozet->hata = std::move(hata);
}

QCoro::Task<> Gonderici::cihazIptal(std::shared_ptr<GonderimOzeti> ozet, bool turIcinde) {
    auto self = shared_from_this();
    qint64 bekleyen = 0;
    // Inside a round the count is skipped and bekleyen stays 0, which does not mean the queue is
    // empty. It prevents a round from starting another one within itself; the final decision below
    // counts again anyway.
    if (!turIcinde) {
        auto sayim = self->bekleyenSay();
        bekleyen = co_await sayim;
    }
    if (bekleyen > 0) {
        // Bekleyenler silinmeden önce bir kez daha denenir.
        auto taze = std::make_shared<GonderimOzeti>();
        auto tekTur = self->tur(taze);
        co_await tekTur;
        // A running send clears the progress itself at its end, so it is cleared here only when
        // there is none.
        if (!self->gonderiyor_) self->ilerleme_.reset();
        ozet->kabul += taze->kabul;
        ozet->ret += taze->ret;
        if (self->silindi_ || taze->silindi) {
            ozet->silindi = true;
            co_return;
        }
    }
    qint64 diger = 0;
    if (self->digerBekleyen_) {
        // The local copy keeps the callable and its captures alive until its coroutine has
        // finished, even if the member is replaced meanwhile.
        const DigerBekleyen kaynak = self->digerBekleyen_;
        auto sayim = kaynak();
        diger = co_await sayim;
    }
    if (self->silindi_) {  // beklerken başka yerden silindi
        ozet->silindi = true;
        co_return;
    }
    if (diger > 0) {
        ozet->iptalVeriKaldi = true;
        self->iptal_ = true;
        self->bildir();
        co_return;
    }
    // Sayım ve silme kuyrukta tek iş (kararın öbür açık veritabanları da): sayıldıktan sonra
    // yazılan bir satış silinmez, o varken hiçbir şey silinmez.
    QList<std::shared_ptr<Veritabani>> birlikte;
    if (self->birlikteKarar_) birlikte = self->birlikteKarar_();
    auto karar = Veritabani::bekleyenYoksaKapat(self->vt_, std::move(birlikte), true);
    const qint64 kalan = co_await karar;
    if (self->silindi_) {  // sayılırken başka yerden silindi
        ozet->silindi = true;
        co_return;
    }
    if (kalan > 0) {
        ozet->iptalVeriKaldi = true;
        self->iptal_ = true;
    } else {
        // Set before the await, so that other coroutines waking up while the keys are being
        // deleted already see the data as gone.
        self->silindi_ = true;
        auto sil = self->depo_.hepsiniSil();
        co_await sil;
        ozet->silindi = true;
        self->bekleyen_ = 0;
        self->reddedilen_ = 0;
    }
    self->bildir();
}

}  // namespace lorbek
