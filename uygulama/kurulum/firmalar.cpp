// Kurulum kökünün şirket işleri: liste yenileme ve uygulama, şirket ekleme, sıralı şirket
// değişimi, öbür şirketlerin kuyruklarını boşaltma ve istenen anlık görüntü indirmesi.
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/baglanti_izleyici.h"
#include "altyapi/koruma.h"
#include "esitleme/ek_yukleyici.h"
#include "kesinti/json_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/ek_deposu.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kEslenmemis = QStringLiteral("Cihaz henüz eşlenmemiş.");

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
    return jsonTamsayi(*it);
}

// --- liste ----------------------------------------------------------------------------------

QCoro::Task<> KesintiKurulumu::firmalariYenile() {
    auto self = shared_from_this();
    auto gorev = listeYenileme_.calistir([self] { return self->listeyiYenile(); });
    co_await gorev;
}

QCoro::Task<> KesintiKurulumu::listeyiYenile() {
    auto self = shared_from_this();
    if (!api_ || degisim_) co_return;
    const ApiIstemcisi api = *api_;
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
        if (jsonMetni(FirmaOzeti::listeJson(eklenebilir)) !=
            jsonMetni(FirmaOzeti::listeJson(eklenebilir_))) {
            eklenebilir_ = eklenebilir;
            eklenebilirDegisti = true;
        }
    }
    QList<FirmaOzeti> yeni;
    if (const auto it = cevap.find("companies"); it != cevap.end()) yeni = FirmaOzeti::liste(*it);

    if (!yeni.isEmpty() && !degisim_) {
        // Hizmetin artık listelemediği ama gönderilecek bir şeyi kalan şirket listede kalır.
        QList<FirmaOzeti> birlesik = yeni;
        for (const FirmaOzeti& f : QList<FirmaOzeti>(firmalar_)) {
            if (listede(yeni, f.id)) continue;
            auto sorgu = bekleyenVar(f.id);
            if (co_await sorgu) birlesik.append(f);
        }
        if (jsonMetni(FirmaOzeti::listeJson(birlesik)) !=
            jsonMetni(FirmaOzeti::listeJson(firmalar_))) {
            const qsizetype oncekiSayi = firmalar_.size();
            firmalar_ = birlesik;
            SiraliJson kopya = cihaz_;
            kopya["firmalar"] = FirmaOzeti::listeJson(birlesik);
            auto yazma = cihazKaydiniYaz(std::move(kopya));
            co_await yazma;
            if (!listede(birlesik, etkinFirma_)) {
                bildir();
                auto degisim = firmaDegistir(birlesik.first().id);
                co_await degisim;
            } else if (oncekiSayi < 2 && birlesik.size() > 1 && cevrimici()) {
                gorevler_.baslat("öbür şirketlerin kuyrukları", tumFirmalariBosalt());
            }
            bildir();
            co_return;
        }
    }
    if (eklenebilirDegisti) bildir();
}

QCoro::Task<bool> KesintiKurulumu::bekleyenVar(qint64 firmaId) {
    auto self = shared_from_this();
    if (etkinFirma_ == firmaId) co_return bekleyenSay(*vt_) > 0;
    if (!QFileInfo::exists(dosyaYolu(klasor_, firmaId))) co_return false;
    auto bekleme = bosaltmayiBekle();
    co_await bekleme;
    // Saymak yalnız okur (bekleyenToplam gibi); bilinen sayı yeniden sayılmaz.
    auto sayim = oburBekleyen(dosyaYolu(klasor_, firmaId));
    co_return co_await sayim >= 1;
}

QCoro::Task<std::optional<FirmaOzeti>> KesintiKurulumu::firmaEkle(qint64 firmaId) {
    auto self = shared_from_this();
    if (!api_) throw DurumHatasi(kEslenmemis);
    const ApiIstemcisi api = *api_;
    SiraliJson govde = SiraliJson::object();
    govde["company_id"] = firmaId;
    auto istek = api.post(QStringLiteral("/devices/me/companies"), govde);
    const ApiYaniti yanit = co_await istek;
    if (paylasimli()) gorevler_.baslat("cihaz kullanıcıları", oturum_->kullanicilariEsitle());
    auto uygulama = firmaListesiniUygula(yanit.govde);
    co_await uygulama;
    for (const FirmaOzeti& f : firmalar_) {
        if (f.id == firmaId) co_return f;
    }
    co_return std::nullopt;
}

// --- değişim --------------------------------------------------------------------------------

QCoro::Task<> KesintiKurulumu::firmaDegistir(qint64 firmaId) {
    auto self = shared_from_this();
    const std::optional<Degisim> onceki = degisim_;
    const Degisim benim{sonrakiDegisim_++, Tamamlayici<>()};
    degisim_ = benim;
    bildir();
    // Gövdenin hatası bitişe gider; yine de kaçan olursa grup raporlar.
    gorevler_.baslat("şirket değişimi", degisimGovdesi(onceki, benim, firmaId));
    co_await benim.bitis;
}

QCoro::Task<> KesintiKurulumu::degisimGovdesi(std::optional<Degisim> onceki, Degisim benim,
                                              qint64 firmaId) {
    auto self = shared_from_this();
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
        if (degisim_ && degisim_->no == benim.no) {
            degisim_.reset();
            bildir();
            if (cevrimici()) gorevler_.baslat("öbür şirketlerin kuyrukları", tumFirmalariBosalt());
        }
    } catch (...) {
        if (!hata) hata = std::current_exception();
    }
    if (hata) {
        benim.bitis.hataIle(hata);
    } else {
        benim.bitis.tamamla();
    }
}

QCoro::Task<> KesintiKurulumu::degistir(qint64 firmaId) {
    auto self = shared_from_this();
    if (etkinFirma_ == firmaId) co_return;
    if (!listede(firmalar_, firmaId)) {
        throw ArgumanHatasi(QStringLiteral("firmaId"), firmaId,
                            QStringLiteral("Bilinmeyen firma."));
    }
    auto bekleme = bosaltmayiBekle();
    co_await bekleme;
    std::optional<QString> adres = vt_->meta(QStringLiteral("abone_adresi"));
    if (adres && adres->isEmpty()) adres.reset();
    auto durdurma = servisleriDurdur();
    co_await durdurma;
    const std::optional<qint64> oncekiId = etkinFirma_;
    acikBekleyeniSakla();
    vt_->kapat();

    std::exception_ptr hata;
    try {
        etkinFirma_ = firmaId;
        SiraliJson kopya = cihaz_;
        kopya["etkin_firma"] = firmaId;
        auto yazma = cihazKaydiniYaz(std::move(kopya));
        co_await yazma;
        auto acma = firmaVeritabaniAc(firmaId, true);
        vt_ = co_await acma;
        oburBekleyenler_.remove(vt_->yol());
        okumaKur(vt_);
        if (adres) {
            auto kurma = servisleriKur(*adres);
            co_await kurma;
        }
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        // Kök kapalı bir veritabanının üstünde bırakılmaz: önceki şirket geri gelir.
        auto donus = geriDon(oncekiId, adres);
        co_await donus;
        std::rethrow_exception(hata);
    }
    bildir();
}

QCoro::Task<> KesintiKurulumu::geriDon(std::optional<qint64> oncekiId,
                                       std::optional<QString> adres) {
    auto self = shared_from_this();
    // Her adım kendi başına: kayıt yazılamasa da önceki şirket açılır ve hizmetleri kurulur.
    // Geri dönüşün hataları raporlanır; çağırana asıl hata gider.
    constexpr const char* kYer = "şirket değişiminin geri alınması";
    try {
        auto durdurma = servisleriDurdur();
        co_await durdurma;
    } catch (...) {
        korumaRaporu(kYer, std::current_exception());
    }
    bool acildi = false;
    try {
        if (vt_->yol() != dosyaYolu(klasor_, oncekiId)) {
            acikBekleyeniSakla();
            vt_->kapat();
        }
        etkinFirma_ = oncekiId;
        auto acma = firmaVeritabaniAc(oncekiId, true);
        vt_ = co_await acma;
        oburBekleyenler_.remove(vt_->yol());
        okumaKur(vt_);
        acildi = true;
    } catch (...) {
        korumaRaporu(kYer, std::current_exception());
    }
    if (kayittakiEtkin(cihaz_) != oncekiId) {
        try {
            SiraliJson kopya = cihaz_;
            kopya["etkin_firma"] = oncekiId ? SiraliJson(*oncekiId) : SiraliJson();
            auto yazma = cihazKaydiniYaz(std::move(kopya));
            co_await yazma;
        } catch (...) {
            korumaRaporu(kYer, std::current_exception());
        }
    }
    if (acildi && adres) {
        try {
            auto kurma = servisleriKur(*adres);
            co_await kurma;
        } catch (...) {
            korumaRaporu(kYer, std::current_exception());
        }
    }
    bildir();
}

// --- öbür şirketlerin kuyrukları ---------------------------------------------------------

QCoro::Task<> KesintiKurulumu::tumFirmalariBosalt() {
    auto self = shared_from_this();
    if (degisim_) co_return;
    auto gorev = bosaltma_.calistir([self] { return self->bosalt(); });
    co_await gorev;
}

QCoro::Task<> KesintiKurulumu::bosalt() {
    auto self = shared_from_this();
    const auto adres = jsonDoluMetin(cihaz_, "abone_adresi");
    if (!adres) co_return;
    QList<std::optional<qint64>> hedefler;
    for (const FirmaOzeti& f : QList<FirmaOzeti>(firmalar_)) hedefler << f.id;
    // Yeni cihaz veritabanında kalmış kayıtlar da gider.
    hedefler << std::nullopt;
    for (const auto& id : hedefler) {
        if (gorevler_.iptalEdildi()) co_return;  // kök kapanıyor
        const QString yol = dosyaYolu(klasor_, id);
        if ((id && id == etkinFirma_) || (vt_ && vt_->yol() == yol)) continue;
        if (!QFileInfo::exists(yol)) {
            oburBekleyenler_.remove(yol);
            continue;
        }
        // Açılamayan bir şirket sonrakileri durdurmaz; hatası raporlanır, bir sonraki tur
        // yeniden dener. Bekleyeni olmayan dosya açılmaz (sayısı bilinir ya da yalnız okunarak
        // bir iş parçacığında sayılır).
        std::shared_ptr<Veritabani> vt;
        try {
            auto sayim = oburBekleyen(yol);
            if (co_await sayim == 0) continue;
            auto acma = firmaVeritabaniAc(id);
            vt = co_await acma;
        } catch (...) {
            korumaRaporu("öbür şirketin kuyruğu", std::current_exception());
            continue;
        }
        auto bosaltma = firmayiBosalt(*adres, vt);
        const bool silindi = co_await bosaltma;
        if (silindi) {
            // Hesap başka bir şirketin göndericisiyle silindi: açık veritabanı da gider.
            if (gonderici_) gonderici_->baskaYerdeSilindi();
            co_return;
        }
    }
}

QCoro::Task<bool> KesintiKurulumu::firmayiBosalt(QString adres, std::shared_ptr<Veritabani> vt) {
    auto self = shared_from_this();
    const Saat saat = ayar_.zamanlama.saat;
    std::shared_ptr<Gonderici> gonderici;
    bool silindi = false;
    try {
        if (bekleyenSay(*vt) > 0) {
            auto yuva = std::make_shared<std::weak_ptr<Gonderici>>();
            const AnahtarDeposu depo = depo_;
            const ApiIstemcisi api(
                ApiIstemcisi::tabanAdresi(adres), http_, [depo]() { return depo.belirtec(); },
                [yuva]() -> std::optional<qint64> {
                    if (const auto g = yuva->lock()) return g->bekleyen();
                    return std::nullopt;
                });
            gonderici = Gonderici::yeni(api, depo_, vt, saat);
            *yuva = gonderici;
            gonderici->setDigerBekleyen(digerBekleyenKaynagi(vt));
            auto gonderim = gonderici->bosalt();
            co_await gonderim;
            silindi = gonderici->silindi();
            if (!silindi) {
                auto ekler = EkDeposu::yeni(vt, QDir(klasor_).filePath(QStringLiteral("ekler")),
                                            depo_, saat);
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
        silindi = gonderici->silindi();
        gonderici->kapat();
    }
    if (!silindi) {
        koru("bekleyen sayısı", [&] { oburBekleyenler_.insert(vt->yol(), bekleyenSay(*vt)); });
        vt->kapat();
    }
    co_return silindi;
}

// --- anlık görüntü --------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> KesintiKurulumu::firmaVerisiniIndir() {
    auto self = shared_from_this();
    if (!goruntu_ || !hizmet_) co_return kEslenmemis;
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
