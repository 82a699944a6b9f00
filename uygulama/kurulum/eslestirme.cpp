// Kurulum kökünün cihazı değiştiren işleri: eşleme ve ardından yapılanlar, cihazı hesaptan
// çıkarma ve paylaşımlı cihaza geçiş.
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "esitleme/gonderici.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/dosya.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

// Both pending checks in cihaziCikar throw this same text, so a caller sees one reason whichever
// check finds the record.
const QString kBekleyenVar = QStringLiteral("Gönderilmemiş kayıtlar var.");

}  // namespace

// The callbacks capture vt and depo by value. The returned Eslesme therefore keeps the database
// object it started with alive, even if vt_ is replaced while a request is suspended.
Eslesme KesintiKurulumu::eslesme() const {
    const std::shared_ptr<Veritabani> vt = vt_;
    const AnahtarDeposu depo = depo_;
    EslesmeDeposu eslesmeDeposu;
    eslesmeDeposu.cihazKimligi = [vt]() { return vt->meta(QStringLiteral("device_uuid")); };
    eslesmeDeposu.metaYaz = [vt](const QList<QPair<QString, QString>>& degerler) {
        vt->db().islem([&] {
            for (const auto& [anahtar, deger] : degerler) vt->metaYaz(anahtar, deger);
        });
    };
    eslesmeDeposu.belirteciYaz = [depo](QString belirtec) {
        return depo.belirteciYaz(std::move(belirtec));
    };
    return Eslesme(std::move(eslesmeDeposu), http_, ayar_.merkez.value_or(merkezAdresi()),
                   QString::fromLatin1(kPlatform), surum_);
}

// Sends the request, then hands the result to eslemeSonrasi. If the request throws, eslemeSonrasi
// never runs, so the device record and the open database are not switched. self keeps the root
// alive across the suspensions.
QCoro::Task<EslesmeSonucu> KesintiKurulumu::eslestir(QString aboneAdresi, QString cihazAdi,
                                                     std::optional<QString> kod,
                                                     std::optional<QString> qrBelirteci) {
    auto self = shared_from_this();
    const Eslesme e = eslesme();
    auto istek = e.eslestir(aboneAdresi, cihazAdi, kod, qrBelirteci);
    const EslesmeSonucu sonuc = co_await istek;
    auto sonrasi = eslemeSonrasi(sonuc);
    co_return co_await sonrasi;
}

QCoro::Task<EslesmeSonucu> KesintiKurulumu::girisYap(std::optional<QString> abone, QString cihazAdi,
                                                     QString eposta, QString parola) {
    auto self = shared_from_this();
    const Eslesme e = eslesme();
    auto istek = e.girisYap(abone, cihazAdi, eposta, parola);
    const EslesmeSonucu sonuc = co_await istek;
    auto sonrasi = eslemeSonrasi(sonuc);
    co_return co_await sonrasi;
}

// Brings the local state in line with a new pairing, by code or by login. The order matters:
// shared profiles go first, then the company list is fetched and recorded, then the database is
// switched if needed, and the services start last on whichever database is open by then.
QCoro::Task<EslesmeSonucu> KesintiKurulumu::eslemeSonrasi(EslesmeSonucu sonuc) {
    auto self = shared_from_this();
    const QString adres = sonuc.aboneAdresi;
    if (gonderici_) gonderici_->eslesmeYenilendi();

    if (paylasimli()) {
        // Yeniden eşlenen paylaşımlı cihaz tek kullanıcılıya döner: kullanıcıları ve profilleri
        // gider.
        oturum_->sifirla();
        auto listeleme = kasalar_->liste();
        // The list is taken in full before the first deletion, so the loop does not walk a
        // collection that it is shrinking.
        const QList<KasaKaydi> kayitlar = co_await listeleme;
        for (const KasaKaydi& k : kayitlar) {
            auto silme = kasalar_->sil(k.id);
            co_await silme;
        }
        auto anahtarSilme = kasalar_->profilAnahtarlariniSil();
        co_await anahtarSilme;
        vt_->tekKullaniciliyaDon();
        profilleriSil();
    }

    // Edits go into a copy, so fields not named here survive and cihaz_ is not left half changed
    // if fetching the companies throws. Erasing "paylasimli" undoes the flag that
    // paylasimliyaGecir sets.
    SiraliJson kopya = cihaz_;
    kopya["device_uuid"] = utf8(sonuc.cihazKimligi);
    kopya["short_code"] = utf8(sonuc.kisaKod);
    kopya["tenant_uuid"] = utf8(sonuc.kiraciKimligi);
    kopya["abone_adresi"] = utf8(adres);
    kopya.erase("paylasimli");

    auto cekme = firmalariCek(adres);
    const QList<FirmaOzeti> liste = co_await cekme;
    // The active company is kept if it is still listed, otherwise the first one is taken. With 7
    // active, a list of 3, 7 gives 7 and a list of 3, 5 gives 3. An empty list leaves no active
    // company. An unset etkinFirma_ equals no id, so it also leads to the first entry.
    std::optional<qint64> yeniEtkin;
    for (const FirmaOzeti& f : liste) {
        if (f.id == etkinFirma_) yeniEtkin = f.id;
    }
    if (!yeniEtkin && !liste.isEmpty()) yeniEtkin = liste.first().id;

    kopya["firmalar"] = FirmaOzeti::listeJson(liste);
    kopya["etkin_firma"] = yeniEtkin ? SiraliJson(*yeniEtkin) : SiraliJson();
    firmalar_ = liste;
    auto yazma = cihazKaydiniYaz(std::move(kopya));
    co_await yazma;

    // Paths are compared, not ids: what counts is whether the file already open is the one the new
    // active company needs.
    if (dosyaYolu(klasor_, yeniEtkin) != vt_->yol()) {
        auto durdurma = servisleriDurdur();
        co_await durdurma;
        const QString eskiYol = vt_->yol();
        const std::optional<qint64> oncekiId = etkinFirma_;
        // Gönderilmemiş kaydı olan yeni cihaz veritabanı silinmez; öbür şirketlerle gönderilir.
        const bool eskiYeni = QFileInfo(eskiYol).fileName() == u"lorbek-yeni.db";
        // The pending count must be read before kapat. For an ordinary company file the value is
        // true without counting, but it has no effect, since deletion below also requires
        // eskiYeni. A new-device database with 2 pending records gives false and stays on disk.
        const bool eskiBos = !eskiYeni || bekleyenSay(*vt_) == 0;
        acikBekleyeniSakla();
        vt_->kapat();
        // The error is carried out of the handler because co_await is not allowed inside catch,
        // and geriDon has to be awaited. oncekiId was saved earlier because the try block
        // overwrites etkinFirma_.
        std::exception_ptr hata;
        try {
            etkinFirma_ = yeniEtkin;
            auto acma = firmaVeritabaniAc(yeniEtkin, true);
            vt_ = co_await acma;
            okumaKur(vt_);
        } catch (...) {
            hata = std::current_exception();
        }
        if (hata) {
            auto donus = geriDon(oncekiId, adres);
            co_await donus;
            std::rethrow_exception(hata);
        }
        // The database now open no longer belongs among the others' pending counts, and neither
        // does the old file once it is deleted.
        oburBekleyenler_.remove(vt_->yol());
        if (eskiYeni && eskiBos) {
            dosyaSil(eskiYol);
            oburBekleyenler_.remove(eskiYol);
        }
    }
    auto kurma = servisleriKur(adres);
    co_await kurma;
    bildir();
    co_return sonuc;
}

// An ApiHatasi or AgHatasi yields an empty list, the same value as an answer without companies;
// other exceptions reach the caller. eklenebilir_ is updated as a side effect, but only when an
// answer arrives.
QCoro::Task<QList<FirmaOzeti>> KesintiKurulumu::firmalariCek(QString adres) {
    auto self = shared_from_this();
    const AnahtarDeposu depo = depo_;
    // Eşlemenin az önce yazdığı belirteçle, bekleyen sayısı ve kullanıcı belirteci olmadan.
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(adres), http_,
                           [depo]() { return depo.belirtec(); });
    ApiYaniti yanit;
    try {
        auto istek = api.get(QStringLiteral("/devices/me"));
        yanit = co_await istek;
    } catch (const ApiHatasi&) {
        co_return {};
    } catch (const AgHatasi&) {
        co_return {};
    }
    const auto eklenebilir = yanit.govde.find("available_companies");
    eklenebilir_ =
        eklenebilir == yanit.govde.end() ? QList<FirmaOzeti>() : FirmaOzeti::liste(*eklenebilir);
    const auto firmalar = yanit.govde.find("companies");
    if (firmalar == yanit.govde.end()) co_return {};
    co_return FirmaOzeti::liste(*firmalar);
}

QCoro::Task<> KesintiKurulumu::cihaziCikar() {
    auto self = shared_from_this();
    auto sayim = bekleyenToplam();
    if (co_await sayim > 0) throw DurumHatasi(kBekleyenVar);
    // The timer is dropped before the wait for a running drain, and both steps come before the
    // services are stopped.
    zamanlayici_.reset();
    auto bekleme = bosaltmayiBekle();
    co_await bekleme;
    // Read while the database still exists; the address is needed to restart the services if the
    // second count finds a record.
    const std::optional<QString> adres = vt_->meta(QStringLiteral("abone_adresi"));
    auto durdurma = servisleriDurdur();
    co_await durdurma;
    // Sayımla durdurma arasında yazılmış bir kayıt varsa hiçbir şey silinmez.
    if (bekleyenSay(*vt_) > 0) {
        if (adres && !adres->isEmpty()) {
            auto kurma = servisleriKur(*adres);
            co_await kurma;
        }
        throw DurumHatasi(kBekleyenVar);
    }
    oturum_->sifirla();
    vt_->sil();
    dosyalariSil();
    const QDir ekler(QDir(klasor_).filePath(QStringLiteral("ekler")));
    // removeRecursively is not const, so it is called on a temporary copy of the const ekler.
    if (ekler.exists() && !QDir(ekler).removeRecursively()) {
        throw DosyaHatasi(QStringLiteral("Klasör silinemedi: ") + ekler.path(), ekler.path());
    }
    auto silme = depo_.hepsiniSil();
    co_await silme;
    // The memory state is emptied before the next database is opened. With no active company,
    // nullopt then selects the new-device database.
    cihaz_ = SiraliJson::object();
    firmalar_.clear();
    eklenebilir_.clear();
    etkinFirma_.reset();
    auto acma = firmaVeritabaniAc(std::nullopt);
    vt_ = co_await acma;
    okumaKur(vt_);
    bildir();
    // The hook runs last, when the fresh database is open and listeners have been told.
    if (cikarilma_) {
        auto kanca = cikarilma_();
        co_await kanca;
    }
}

// Converts the open database first, then the other companies' files one at a time, and only then
// marks the device as shared. Databases that are already shared are skipped, so a repeated call
// continues with those still unconverted.
QCoro::Task<> KesintiKurulumu::paylasimliyaGecir(QMap<qint64, QString> profil,
                                                 std::shared_ptr<AcikKasa> kasa) {
    auto self = shared_from_this();
    auto bekleme = bosaltmayiBekle();
    co_await bekleme;
    // Looks up the profile code for a company. With profil {7: "A"}, id 7 gives "A", while id 9 or
    // no id gives nullopt.
    const auto kod = [&](std::optional<qint64> id) -> std::optional<QString> {
        if (!id || !profil.contains(*id)) return std::nullopt;
        return profil.value(*id);
    };
    if (!vt_->paylasimli()) {
        auto baglama = profilBagla(vt_, etkinFirma_, kod(etkinFirma_), kasa);
        co_await baglama;
        vt_->paylasimliyaDonustur();
    }
    // The loop suspends, so it walks a copy of the list that changes to firmalar_ cannot disturb.
    // With companies 3, 7 and 9, 7 active and a file only for 3, just 3 is opened here.
    for (const FirmaOzeti& f : QList<FirmaOzeti>(firmalar_)) {
        if (f.id == etkinFirma_ || !QFileInfo::exists(dosyaYolu(klasor_, f.id))) continue;
        auto acma = firmaVeritabaniAc(f.id);
        const auto vt = co_await acma;
        // Holding the error lets the one kapat below run on success and failure alike, before the
        // error is passed on.
        std::exception_ptr hata;
        try {
            if (!vt->paylasimli()) {
                auto baglama = profilBagla(vt, f.id, kod(f.id), kasa);
                co_await baglama;
                vt->paylasimliyaDonustur();
            }
        } catch (...) {
            hata = std::current_exception();
        }
        vt->kapat();
        if (hata) std::rethrow_exception(hata);
    }
    // Reached only when no conversion has thrown, so the record does not call the device shared
    // while a listed file failed to convert.
    SiraliJson kopya = cihaz_;
    kopya["paylasimli"] = true;
    auto yazma = cihazKaydiniYaz(std::move(kopya));
    co_await yazma;
    // Services are restarted after the conversion, and only if an address is stored, since
    // servisleriKur needs one.
    if (const auto adres = vt_->meta(QStringLiteral("abone_adresi")); adres && !adres->isEmpty()) {
        auto durdurma = servisleriDurdur();
        co_await durdurma;
        auto kurma = servisleriKur(*adres);
        co_await kurma;
    }
    bildir();
}

}  // namespace lorbek
