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

const QString kBekliyor = QStringLiteral("bekliyor");
const QString kKabul = QStringLiteral("kabul");
const QString kRet = QStringLiteral("ret");

constexpr std::chrono::seconds kErteleme{30};
constexpr std::chrono::seconds kSunucuDonemiPenceresi{600};
constexpr std::chrono::seconds kVeriDonemiPenceresi{2592000};
constexpr std::chrono::seconds kSaklama{2592000};

const QString kBekleyenSayisi = QStringLiteral("SELECT count(*) AS n FROM giden WHERE durum = ?");

// Paket gövdesi saklanan zarf metinlerinden doğrudan yazılır: olaylar ağaca çevrilip yeniden
// yazılmaz. Her zarf yine de JSON olarak denetlenir; bozuk satır atlanmaz (olay kaybolmasın),
// gönderim hatayla durur.
QByteArray paketGovdesi(const std::optional<qint64>& sirket, const std::vector<Satir>& satirlar) {
    QByteArray govde;
    govde.reserve(64 + qsizetype(satirlar.size()) * 512);
    govde += '{';
    if (sirket) govde += "\"company_id\":" + QByteArray::number(*sirket) + ',';
    govde += "\"events\":[";
    bool ilk = true;
    for (const Satir& s : satirlar) {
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

}  // namespace

std::shared_ptr<Gonderici> Gonderici::yeni(ApiIstemcisi api, AnahtarDeposu depo,
                                           std::shared_ptr<Veritabani> vt, Saat saat) {
    return std::shared_ptr<Gonderici>(
        new Gonderici(std::move(api), std::move(depo), std::move(vt), std::move(saat)));
}

Gonderici::Gonderici(ApiIstemcisi api, AnahtarDeposu depo, std::shared_ptr<Veritabani> vt,
                     Saat saat)
    : api_(std::move(api)), vt_(std::move(vt)), depo_(std::move(depo)), saat_(std::move(saat)) {
    sayaclariYenile();
}

Gonderici::~Gonderici() = default;

// --- açık işlemler -------------------------------------------------------------

QCoro::Task<Gonderici::Ozet> Gonderici::bosalt() {
    if (suren_.calisiyor()) yenidenCalistir_ = true;
    auto self = shared_from_this();
    return suren_.calistir([self] { return self->gonderim(); });
}

QCoro::Task<> Gonderici::kimlikHatasiniIsle(ApiHatasi hata) {
    auto self = shared_from_this();
    if (self->silindi_ || hata.durum() != 401) co_return;
    if (hata.kod() == u"device_revoked" && self->say(kBekleyenSayisi, kBekliyor) >= 1) {
        auto gorev = self->bosalt();
        co_await gorev;
        co_return;
    }
    auto gorev = self->apiHatasi(std::move(hata), std::make_shared<GonderimOzeti>(), false);
    co_await gorev;
}

void Gonderici::sayaclariYenile() {
    if (silindi_) return;
    const qint64 b = say(kBekleyenSayisi, kBekliyor);
    const qint64 r = say(kBekleyenSayisi, kRet);
    if (b == bekleyen_ && r == reddedilen_) return;
    bekleyen_ = b;
    reddedilen_ = r;
    bildir();
}

void Gonderici::baskaYerdeSilindi() {
    if (silindi_) return;
    silindi_ = true;
    vt_->sil();
    bekleyen_ = 0;
    reddedilen_ = 0;
    bildir();
}

void Gonderici::eslesmeYenilendi() {
    yenidenEslesme_ = false;
    iptal_ = false;
    tekrarZamani_.reset();
    bildir();
}

void Gonderici::kapat() {
    disconnect(this, &Gozlenebilir::degisti, nullptr, nullptr);
}

// --- gönderim ve tur -------------------------------------------------------------

QCoro::Task<Gonderici::Ozet> Gonderici::gonderim() {
    auto self = shared_from_this();
    auto ozet = std::make_shared<GonderimOzeti>();
    self->gonderiyor_ = true;
    std::exception_ptr hata;
    try {
        if (!self->silindi_) {
            self->iptal_ = false;
            while (true) {
                self->yenidenCalistir_ = false;
                auto gorev = self->tur(ozet);
                const bool temiz = co_await gorev;
                if (!temiz || !self->yenidenCalistir_ || self->silindi_) break;
            }
            if (!self->silindi_) self->sayaclariYenile();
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
    const qint64 toplam = self->bekleyen_;
    qint64 gonderilen = 0;
    bool yenilendi = false;

    for (int dongu = 0; dongu < kEnCokPaket; ++dongu) {
        if (self->tekrarZamani_) {
            const An simdi = self->saat_();
            if (*self->tekrarZamani_ > simdi) {
                const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      *self->tekrarZamani_ - simdi)
                                      .count();
                ozet->tekrarSaniye = (ms + 999) / 1000;
                break;
            }
            self->tekrarZamani_.reset();
        }

        const std::vector<Satir> satirlar = self->vt_->db().sorgu(
            QStringLiteral("SELECT client_uuid, zarf FROM giden WHERE durum = ? "
                           "ORDER BY device_seq LIMIT %1")
                .arg(kPaketBoyutu),
            {kBekliyor});
        if (satirlar.empty()) break;
        self->ilerleme_ = Ilerleme(gonderilen, std::max<qint64>(toplam, qint64(satirlar.size())));
        self->bildir();

        const QByteArray govde =
            paketGovdesi(self->vt_->metaTamsayi(QStringLiteral("company_id")), satirlar);
        QStringList paket;
        paket.reserve(qsizetype(satirlar.size()));
        for (const Satir& s : satirlar) paket << s.metin(u"client_uuid").value_or(QString());

        std::optional<ApiYaniti> yanit;
        std::optional<ApiHatasi> apiHata;
        try {
            auto istek = self->api_.postJsonMetni(QStringLiteral("/sync/batch"), govde);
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

        // Dönemler paketin kendi sonuçlarından önce: bu paketin olayları yeniden kuyruğa girmez.
        const qint64 yeniden = self->donemKontrol(*yanit);
        ozet->yenidenKuyrukta += yeniden;
        qint64 karar = 0;
        if (const SiraliJson* r = listeDegeri(yanit->govde, "results")) {
            karar = self->sonuclariIsle(paket, *r, *ozet);
        }
        gonderilen += karar;
        self->ilerleme_ = Ilerleme(gonderilen, std::max(toplam, gonderilen));
        self->sayaclariYenile();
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
        if (self->say(kBekleyenSayisi, kBekliyor) == 0) self->veriDonemiTamamla();
        self->eskileriTemizle();
    }
    co_return ozet->temiz();
}

QCoro::Task<> Gonderici::tasimaBelirteciniYenile() {
    auto self = shared_from_this();
    auto istek = self->api_.post(QStringLiteral("/devices/transport-token"), SiraliJson::object());
    const ApiYaniti yanit = co_await istek;
    const auto belirtec = metinDegeri(yanit.govde, "token");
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
        const qint64 bekleme = std::clamp<qint64>(hata.tekrarSaniye().value_or(30), 1, 3600);
        self->tekrarZamani_ = self->saat_() + std::chrono::seconds{bekleme};
        ozet->tekrarSaniye = bekleme;
        co_return;
    }
    ozet->hata = std::move(hata);
}

QCoro::Task<> Gonderici::cihazIptal(std::shared_ptr<GonderimOzeti> ozet, bool turIcinde) {
    auto self = shared_from_this();
    if (!turIcinde && self->say(kBekleyenSayisi, kBekliyor) > 0) {
        // Bekleyenler silinmeden önce bir kez daha denenir.
        auto taze = std::make_shared<GonderimOzeti>();
        auto tekTur = self->tur(taze);
        co_await tekTur;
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
        const DigerBekleyen kaynak = self->digerBekleyen_;
        auto sayim = kaynak();
        diger = co_await sayim;
    }
    if (self->silindi_) {  // beklerken başka yerden silindi
        ozet->silindi = true;
        co_return;
    }
    const qint64 bekleyen = self->say(kBekleyenSayisi, kBekliyor);
    const qint64 ekler = self->say(
        QStringLiteral("SELECT count(*) AS n FROM ek WHERE yuklendi IS NULL AND ret IS NULL"));
    if (bekleyen > 0 || ekler > 0 || diger > 0) {
        ozet->iptalVeriKaldi = true;
        self->iptal_ = true;
    } else {
        self->silindi_ = true;
        self->vt_->sil();
        auto sil = self->depo_.hepsiniSil();
        co_await sil;
        ozet->silindi = true;
        self->bekleyen_ = 0;
        self->reddedilen_ = 0;
    }
    self->bildir();
}

// --- veritabanı adımları -----------------------------------------------------------

qint64 Gonderici::sonuclariIsle(const QStringList& paket, const SiraliJson& sonuclar,
                                GonderimOzeti& ozet) {
    const QString zaman = isoMetni(saat_());
    const QSet<QString> paketteki(paket.begin(), paket.end());
    QSet<QString> islenen;
    qint64 kabul = 0;
    qint64 ret = 0;
    bool ertelendi = false;
    Baglanti& db = vt_->db();
    db.islem([&] {
        // İfadeler paket boyunca bir kez hazırlanır; ilk kullanımda (yalnız ertelenen varsa hiç).
        std::optional<Ifade> sonucIfadesi, durumIfadesi;
        const auto calistir = [&](std::optional<Ifade>& ifade, const char* sql,
                                  const Degerler& degerler) {
            if (!ifade) ifade = db.hazirla(QString::fromLatin1(sql));
            ifade->baglaHepsi(degerler);
            while (ifade->adim()) {
            }
            ifade->sifirla();
        };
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
    // Bellekteki durum yalnız işlem kalıcı olduktan sonra değişir.
    if (ertelendi) {
        tekrarZamani_ = saat_() + kErteleme;
        ozet.tekrarSaniye = kErteleme.count();
    }
    ozet.kabul += kabul;
    ozet.ret += ret;
    return kabul + ret;
}

qint64 Gonderici::donemKontrol(const ApiYaniti& yanit) {
    qint64 yeniden = 0;
    // Dönem başlığı yoksa yazılacak bir şey de yok: boş yazma işlemi açılmaz.
    if (!yanit.sunucuDonemi && !yanit.veriDonemi) return 0;
    vt_->db().islem([&] {
        if (yanit.sunucuDonemi) {
            const auto kayitli = vt_->meta(QStringLiteral("sunucu_donemi"));
            if (!kayitli) {
                vt_->metaYaz(QStringLiteral("sunucu_donemi"), yanit.sunucuDonemi);
            } else if (*kayitli != *yanit.sunucuDonemi) {
                yeniden += yenidenGonderimeAl(kSunucuDonemiPenceresi);
                vt_->metaYaz(QStringLiteral("sunucu_donemi"), yanit.sunucuDonemi);
            }
        }
        if (yanit.veriDonemi) {
            const auto donem = vt_->meta(QStringLiteral("veri_donemi"));
            const auto hedef = vt_->meta(QStringLiteral("veri_donemi_hedef"));
            if (!donem && !hedef) {
                vt_->metaYaz(QStringLiteral("veri_donemi"), yanit.veriDonemi);
            } else if (*yanit.veriDonemi != (hedef ? *hedef : *donem)) {
                yeniden += yenidenGonderimeAl(kVeriDonemiPenceresi);
                vt_->metaYaz(QStringLiteral("veri_donemi_hedef"), yanit.veriDonemi);
            }
        }
    });
    return yeniden;
}

qint64 Gonderici::yenidenGonderimeAl(std::chrono::seconds pencere) {
    const An sinir = saat_() - pencere;
    Baglanti& db = vt_->db();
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

void Gonderici::veriDonemiTamamla() {
    const auto hedef = vt_->meta(QStringLiteral("veri_donemi_hedef"));
    if (!hedef) return;
    vt_->db().islem([&] {
        vt_->metaYaz(QStringLiteral("veri_donemi"), hedef);
        vt_->metaYaz(QStringLiteral("veri_donemi_hedef"), std::nullopt);
    });
}

void Gonderici::eskileriTemizle() {
    const auto metin = vt_->meta(QStringLiteral("sunucu_saati"));
    const auto saat = metin ? isoOku(*metin) : std::nullopt;
    if (!saat) return;
    const An sinir = *saat - kSaklama;
    Baglanti& db = vt_->db();
    QStringList silinecek;
    for (const Satir& s :
         db.sorgu(QStringLiteral(
                      "SELECT g.client_uuid AS id, s.islenme AS islenme FROM giden g JOIN sonuc s "
                      "ON s.client_uuid = g.client_uuid WHERE g.durum = ?"),
                  {kKabul})) {
        const auto islenme = s.metin(u"islenme");
        const auto an = islenme ? isoOku(*islenme) : std::nullopt;
        if (an && *an < sinir) silinecek << s.metin(u"id").value_or(QString());
    }
    if (silinecek.isEmpty()) return;
    db.islem([&] {
        for (const QString& id : silinecek) {
            db.calistir(QStringLiteral("DELETE FROM giden WHERE client_uuid = ?"), {id});
            db.calistir(QStringLiteral("DELETE FROM sonuc WHERE client_uuid = ?"), {id});
        }
    });
}

qint64 Gonderici::say(const QString& sql, const QString& durum) {
    const auto satir = durum.isEmpty() ? vt_->db().ilkSatir(sql) : vt_->db().ilkSatir(sql, {durum});
    return satir ? satir->tamsayi(u"n").value_or(0) : 0;
}

}  // namespace lorbek
