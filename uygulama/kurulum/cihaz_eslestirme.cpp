#include "kurulum/cihaz_eslestirme.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/koruma.h"
#include "esitleme/gonderici.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/oturum_yoneticisi.h"
#include "kurulum/firma_bosaltma.h"
#include "kurulum/kesinti_kurulumu.h"
#include "kurulum/sirket_degisimi.h"
#include "veri/dosya.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

const QString kBekleyenVar = QStringLiteral("Gönderilmemiş kayıtlar var.");

// İş sürerken süren işi adlandırır; bitince (hata yolunda da) geri alır.
struct IslemAdi {
    CihazEslestirme::Islem& yer;
    CihazEslestirme::Islem onceki;
    IslemAdi(CihazEslestirme::Islem& y, CihazEslestirme::Islem yeni) : yer(y), onceki(y) {
        yer = yeni;
    }
    ~IslemAdi() { yer = onceki; }
};

}  // namespace

CihazEslestirme::Durum CihazEslestirme::durum() const {
    if (kok_.gonderici_ && kok_.gonderici_->silindi()) return Durum::silindi;
    if (kok_.ortak_.cihaz.empty() || !kok_.ortak_.cihaz.contains("device_uuid"))
        return Durum::eslenmemis;
    return kok_.paylasimli() ? Durum::paylasimli : Durum::tekKullanicili;
}

Eslesme CihazEslestirme::eslesme() const {
    const std::shared_ptr<Veritabani> vt = kok_.ortak_.vt;
    const AnahtarDeposu depo = kok_.ortak_.depo;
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
    return Eslesme(std::move(eslesmeDeposu), kok_.ortak_.http,
                   kok_.ortak_.ayar.merkez.value_or(merkezAdresi()), QString::fromLatin1(kPlatform),
                   kok_.ortak_.surum);
}

QCoro::Task<EslesmeSonucu> CihazEslestirme::eslestir(QString aboneAdresi, QString cihazAdi,
                                                     std::optional<QString> kod,
                                                     std::optional<QString> qrBelirteci) {
    auto kok = kok_.shared_from_this();
    const IslemAdi ad(islem_, Islem::esleniyor);
    const Eslesme e = eslesme();
    auto istek = e.eslestir(aboneAdresi, cihazAdi, kod, qrBelirteci);
    const EslesmeSonucu sonuc = co_await istek;
    auto sonrasi = eslemeSonrasi(sonuc);
    co_return co_await sonrasi;
}

QCoro::Task<EslesmeSonucu> CihazEslestirme::girisYap(std::optional<QString> abone, QString cihazAdi,
                                                     QString eposta, QString parola) {
    auto kok = kok_.shared_from_this();
    const IslemAdi ad(islem_, Islem::esleniyor);
    const Eslesme e = eslesme();
    auto istek = e.girisYap(abone, cihazAdi, eposta, parola);
    const EslesmeSonucu sonuc = co_await istek;
    auto sonrasi = eslemeSonrasi(sonuc);
    co_return co_await sonrasi;
}

QCoro::Task<EslesmeSonucu> CihazEslestirme::eslemeSonrasi(EslesmeSonucu sonuc) {
    auto kok = kok_.shared_from_this();
    const QString adres = sonuc.aboneAdresi;
    if (kok->gonderici_) kok->gonderici_->eslesmeYenilendi();

    if (kok->paylasimli()) {
        // Yeniden eşlenen paylaşımlı cihaz tek kullanıcılıya döner: kullanıcıları ve profilleri
        // gider.
        kok->oturum_->sifirla();
        auto listeleme = kok->kasalar_->liste();
        const QList<KasaKaydi> kayitlar = co_await listeleme;
        for (const KasaKaydi& k : kayitlar) {
            auto silme = kok->kasalar_->sil(k.id);
            co_await silme;
        }
        auto anahtarSilme = kok->kasalar_->profilAnahtarlariniSil();
        co_await anahtarSilme;
        kok->ortak_.vt->tekKullaniciliyaDon();
        kok->profilleriSil();
    }

    SiraliJson kopya = kok->ortak_.cihaz;
    kopya["device_uuid"] = utf8(sonuc.cihazKimligi);
    kopya["short_code"] = utf8(sonuc.kisaKod);
    kopya["tenant_uuid"] = utf8(sonuc.kiraciKimligi);
    kopya["abone_adresi"] = utf8(adres);
    kopya.erase("paylasimli");

    auto cekme = firmalariCek(adres);
    const QList<FirmaOzeti> liste = co_await cekme;
    std::optional<qint64> yeniEtkin;
    for (const FirmaOzeti& f : liste) {
        if (f.id == kok->ortak_.etkinFirma) yeniEtkin = f.id;
    }
    if (!yeniEtkin && !liste.isEmpty()) yeniEtkin = liste.first().id;

    kopya["firmalar"] = FirmaOzeti::listeJson(liste);
    kopya["etkin_firma"] = yeniEtkin ? SiraliJson(*yeniEtkin) : SiraliJson();
    kok->ortak_.firmalar = liste;
    auto yazma = kok->cihazKaydiniYaz(std::move(kopya));
    co_await yazma;

    if (KesintiKurulumu::dosyaYolu(kok->ortak_.klasor, yeniEtkin) != kok->ortak_.vt->yol()) {
        const QString eskiYol = kok->ortak_.vt->yol();
        // Gönderilmemiş kaydı olan yeni cihaz veritabanı silinmez; öbür şirketlerle gönderilir.
        const bool eskiYeni = QFileInfo(eskiYol).fileName() == u"lorbek-yeni.db";
        const bool eskiBos = !eskiYeni || KesintiKurulumu::bekleyenSay(*kok->ortak_.vt) == 0;
        // Şirket değişimiyle aynı geri alınabilir geçiş: kayıt zaten yazıldı, hizmetler yeni
        // adresle kurulur.
        auto gecis = kok->degisim_->veritabaniniDegistir(yeniEtkin, adres, false);
        co_await gecis;
        if (eskiYeni && eskiBos) {
            KesintiKurulumu::dosyaSil(eskiYol);
            kok->bosaltma_->unut(eskiYol);
        }
    } else {
        auto kurma = kok->servisleriKur(adres);
        co_await kurma;
    }
    kok->bildir();
    co_return sonuc;
}

QCoro::Task<QList<FirmaOzeti>> CihazEslestirme::firmalariCek(QString adres) {
    auto kok = kok_.shared_from_this();
    const AnahtarDeposu depo = kok->ortak_.depo;
    // Eşlemenin az önce yazdığı belirteçle, bekleyen sayısı ve kullanıcı belirteci olmadan.
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(adres), kok->ortak_.http,
                           [depo]() { return depo.belirtec(); });
    ApiYaniti yanit;
    try {
        auto istek = api.get(QStringLiteral("/devices/me"));
        yanit = co_await istek;
    } catch (const ApiHatasi&) {
        co_return {};  // şirket listesi sonraki yenilemede gelir
    } catch (const AgHatasi&) {
        co_return {};
    }
    const auto eklenebilir = yanit.govde.find("available_companies");
    kok->ortak_.eklenebilir =
        eklenebilir == yanit.govde.end() ? QList<FirmaOzeti>() : FirmaOzeti::liste(*eklenebilir);
    const auto firmalar = yanit.govde.find("companies");
    if (firmalar == yanit.govde.end()) co_return {};
    co_return FirmaOzeti::liste(*firmalar);
}

QCoro::Task<> CihazEslestirme::cihaziCikar() {
    auto kok = kok_.shared_from_this();
    const IslemAdi ad(islem_, Islem::cikariliyor);
    auto sayim = kok->bekleyenToplam();
    if (co_await sayim > 0) throw DurumHatasi(kBekleyenVar);
    kok->zamanlayici_.reset();
    auto bekleme = kok->bosaltma_->bitmesiniBekle();
    co_await bekleme;
    // Süren şirket değişimi biter; sonra silme bitene dek değişim sürüyor sayılır: kabuk
    // silinen ya da kapanan veritabanını okumaz.
    while (const auto suren = kok->surenDegisim()) {
        auto bitis = suren->bitis();
        co_await bitis;
    }
    auto tutma = kok->degisim_->tut();
    const std::optional<QString> adres = kok->ortak_.vt->meta(QStringLiteral("abone_adresi"));
    auto durdurma = kok->servisleriDurdur();
    co_await durdurma;
    // Sayımla durdurma arasında yazılmış bir kayıt varsa hiçbir şey silinmez.
    if (KesintiKurulumu::bekleyenSay(*kok->ortak_.vt) > 0) {
        if (adres && !adres->isEmpty()) {
            auto kurma = kok->servisleriKur(*adres);
            co_await kurma;
        }
        throw DurumHatasi(kBekleyenVar);
    }
    kok->oturum_->sifirla();
    kok->ortak_.vt->sil();
    kok->dosyalariSil();
    auto eklerSilme =
        KesintiKurulumu::klasoruSil(QDir(kok->ortak_.klasor).filePath(QStringLiteral("ekler")));
    co_await eklerSilme;
    auto silme = kok->ortak_.depo.hepsiniSil();
    co_await silme;
    kok->ortak_.cihaz = SiraliJson::object();
    kok->ortak_.firmalar.clear();
    kok->ortak_.eklenebilir.clear();
    kok->ortak_.etkinFirma.reset();
    auto acma = kok->firmaVeritabaniAc(std::nullopt, false);
    kok->ortak_.vt = co_await acma;
    kok->okumaKur(kok->ortak_.vt);
    tutma.reset();  // bildirir
    if (cikarilma_) {
        auto kanca = cikarilma_();
        co_await kanca;
    }
}

QCoro::Task<> CihazEslestirme::paylasimliyaGecir(QMap<qint64, QString> profil,
                                                 std::shared_ptr<AcikKasa> kasa) {
    auto kok = kok_.shared_from_this();
    const IslemAdi ad(islem_, Islem::paylasimliyaGeciliyor);
    auto bekleme = kok->bosaltma_->bitmesiniBekle();
    co_await bekleme;
    const auto kod = [&](std::optional<qint64> id) -> std::optional<QString> {
        if (!id || !profil.contains(*id)) return std::nullopt;
        return profil.value(*id);
    };
    if (!kok->ortak_.vt->paylasimli()) {
        auto baglama = kok->profilBagla(kok->ortak_.vt, kok->ortak_.etkinFirma,
                                        kod(kok->ortak_.etkinFirma), kasa);
        co_await baglama;
        kok->ortak_.vt->paylasimliyaDonustur();
    }
    for (const FirmaOzeti& f : QList<FirmaOzeti>(kok->ortak_.firmalar)) {
        if (f.id == kok->ortak_.etkinFirma ||
            !QFileInfo::exists(KesintiKurulumu::dosyaYolu(kok->ortak_.klasor, f.id))) {
            continue;
        }
        auto acma = kok->firmaVeritabaniAc(f.id, false);
        const auto vt = co_await acma;
        std::exception_ptr hata;
        try {
            if (!vt->paylasimli()) {
                auto baglama = kok->profilBagla(vt, f.id, kod(f.id), kasa);
                co_await baglama;
                vt->paylasimliyaDonustur();
            }
        } catch (...) {
            hata = std::current_exception();
        }
        vt->kapat();
        if (hata) std::rethrow_exception(hata);
    }
    SiraliJson kopya = kok->ortak_.cihaz;
    kopya["paylasimli"] = true;
    auto yazma = kok->cihazKaydiniYaz(std::move(kopya));
    co_await yazma;
    if (const auto adres = kok->ortak_.vt->meta(QStringLiteral("abone_adresi"));
        adres && !adres->isEmpty()) {
        auto durdurma = kok->servisleriDurdur();
        co_await durdurma;
        auto kurma = kok->servisleriKur(*adres);
        co_await kurma;
    }
    kok->bildir();
}

void CihazEslestirme::silindiMi() {
    if (!kok_.gonderici_ || !kok_.gonderici_->silindi()) return;
    kok_.zamanlayici_.reset();
    // Oturum sıfırlanamasa da (bir çıkış kancasının hatası raporlanır) cihazın dosyaları silinir.
    koru("iptal edilen cihazın oturumu", [&] { kok_.oturum_->sifirla(); });
    kok_.dosyalariSil();
}

}  // namespace lorbek
