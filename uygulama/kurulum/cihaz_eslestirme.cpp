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
    if (kok_.gonderici() && kok_.gonderici()->silindi()) return Durum::silindi;
    if (koku_.ortak().cihaz.empty() || !koku_.ortak().cihaz.contains("device_uuid"))
        return Durum::eslenmemis;
    return kok_.paylasimli() ? Durum::paylasimli : Durum::tekKullanicili;
}

Eslesme CihazEslestirme::eslesme() const {
    const std::shared_ptr<Veritabani> vt = koku_.ortak().vt;
    const AnahtarDeposu depo = koku_.ortak().depo;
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
    return Eslesme(std::move(eslesmeDeposu), koku_.ortak().http,
                   koku_.ortak().ayar.merkez.value_or(merkezAdresi()),
                   QString::fromLatin1(kPlatform), koku_.ortak().surum);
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
    KurulumOrtaklari& o = koku_.ortak();
    const QString adres = sonuc.aboneAdresi;
    if (kok->gonderici()) kok->gonderici()->eslesmeYenilendi();

    if (kok->paylasimli()) {
        // Yeniden eşlenen paylaşımlı cihaz tek kullanıcılıya döner: kullanıcıları ve profilleri
        // gider.
        kok->oturumYoneticisi()->sifirla();
        auto listeleme = koku_.kasalar().liste();
        const QList<KasaKaydi> kayitlar = co_await listeleme;
        for (const KasaKaydi& k : kayitlar) {
            auto silme = koku_.kasalar().sil(k.id);
            co_await silme;
        }
        auto anahtarSilme = koku_.kasalar().profilAnahtarlariniSil();
        co_await anahtarSilme;
        o.vt->tekKullaniciliyaDon();
        koku_.profilleriSil();
    }

    SiraliJson kopya = o.cihaz;
    kopya["device_uuid"] = utf8(sonuc.cihazKimligi);
    kopya["short_code"] = utf8(sonuc.kisaKod);
    kopya["tenant_uuid"] = utf8(sonuc.kiraciKimligi);
    kopya["abone_adresi"] = utf8(adres);
    kopya.erase("paylasimli");

    auto cekme = firmalariCek(adres);
    const QList<FirmaOzeti> liste = co_await cekme;
    std::optional<qint64> yeniEtkin;
    for (const FirmaOzeti& f : liste) {
        if (f.id == o.etkinFirma) yeniEtkin = f.id;
    }
    if (!yeniEtkin && !liste.isEmpty()) yeniEtkin = liste.first().id;

    kopya["firmalar"] = FirmaOzeti::listeJson(liste);
    kopya["etkin_firma"] = yeniEtkin ? SiraliJson(*yeniEtkin) : SiraliJson();
    o.firmalar = liste;
    auto yazma = koku_.cihazKaydiniYaz(std::move(kopya));
    co_await yazma;

    if (KesintiKurulumu::dosyaYolu(o.klasor, yeniEtkin) != o.vt->yol()) {
        const QString eskiYol = o.vt->yol();
        // Gönderilmemiş kaydı olan yeni cihaz veritabanı silinmez; öbür şirketlerle gönderilir.
        const bool eskiYeni = QFileInfo(eskiYol).fileName() == u"lorbek-yeni.db";
        const bool eskiBos = !eskiYeni || Veritabani::bekleyenSay(o.vt->db()) == 0;
        // Şirket değişimiyle aynı geri alınabilir geçiş: kayıt zaten yazıldı, hizmetler yeni
        // adresle kurulur.
        auto gecis = degisim_.veritabaniniDegistir(yeniEtkin, adres, false);
        co_await gecis;
        if (eskiYeni && eskiBos) {
            KesintiKurulumu::dosyaSil(eskiYol);
            bosaltma_.unut(eskiYol);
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
    KurulumOrtaklari& o = koku_.ortak();
    const AnahtarDeposu depo = o.depo;
    // Eşlemenin az önce yazdığı belirteçle, bekleyen sayısı ve kullanıcı belirteci olmadan.
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(adres), o.http,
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
    o.eklenebilir =
        eklenebilir == yanit.govde.end() ? QList<FirmaOzeti>() : FirmaOzeti::liste(*eklenebilir);
    const auto firmalar = yanit.govde.find("companies");
    if (firmalar == yanit.govde.end()) co_return {};
    co_return FirmaOzeti::liste(*firmalar);
}

QCoro::Task<> CihazEslestirme::cihaziCikar() {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    const IslemAdi ad(islem_, Islem::cikariliyor);
    auto sayim = kok->bekleyenToplam();
    if (co_await sayim > 0) throw DurumHatasi(kBekleyenVar);
    koku_.zamanlayiciyiDurdur();
    auto bekleme = bosaltma_.bitmesiniBekle();
    co_await bekleme;
    // Süren şirket değişimi biter; sonra silme bitene dek değişim sürüyor sayılır: kabuk
    // silinen ya da kapanan veritabanını okumaz.
    while (const auto suren = kok->surenDegisim()) {
        auto bitis = suren->bitis();
        co_await bitis;
    }
    auto tutma = degisim_.tut();
    const std::optional<QString> adres = o.vt->meta(QStringLiteral("abone_adresi"));
    auto durdurma = koku_.servisleriDurdur();
    co_await durdurma;
    // Sayımla durdurma arasında yazılmış bir kayıt varsa hiçbir şey silinmez.
    if (Veritabani::bekleyenSay(o.vt->db()) > 0) {
        if (adres && !adres->isEmpty()) {
            auto kurma = kok->servisleriKur(*adres);
            co_await kurma;
        }
        throw DurumHatasi(kBekleyenVar);
    }
    kok->oturumYoneticisi()->sifirla();
    o.vt->sil();
    koku_.dosyalariSil();
    auto eklerSilme = KesintiKurulumu::klasoruSil(QDir(o.klasor).filePath(QStringLiteral("ekler")));
    co_await eklerSilme;
    auto silme = o.depo.hepsiniSil();
    co_await silme;
    o.cihaz = SiraliJson::object();
    o.firmalar.clear();
    o.eklenebilir.clear();
    o.etkinFirma.reset();
    auto acma = koku_.firmaVeritabaniAc(std::nullopt, false);
    o.vt = co_await acma;
    koku_.okumaKur(o.vt);
    tutma.reset();  // bildirir
    if (cikarilma_) {
        auto kanca = cikarilma_();
        co_await kanca;
    }
}

QCoro::Task<> CihazEslestirme::paylasimliyaGecir(QMap<qint64, QString> profil,
                                                 std::shared_ptr<AcikKasa> kasa) {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    const IslemAdi ad(islem_, Islem::paylasimliyaGeciliyor);
    auto bekleme = bosaltma_.bitmesiniBekle();
    co_await bekleme;
    const auto kod = [&](std::optional<qint64> id) -> std::optional<QString> {
        if (!id || !profil.contains(*id)) return std::nullopt;
        return profil.value(*id);
    };
    if (!o.vt->paylasimli()) {
        auto baglama = koku_.profilBagla(o.vt, o.etkinFirma, kod(o.etkinFirma), kasa);
        co_await baglama;
        o.vt->paylasimliyaDonustur();
    }
    for (const FirmaOzeti& f : QList<FirmaOzeti>(o.firmalar)) {
        if (f.id == o.etkinFirma ||
            !QFileInfo::exists(KesintiKurulumu::dosyaYolu(o.klasor, f.id))) {
            continue;
        }
        auto acma = koku_.firmaVeritabaniAc(f.id, false);
        const auto vt = co_await acma;
        std::exception_ptr hata;
        try {
            if (!vt->paylasimli()) {
                auto baglama = koku_.profilBagla(vt, f.id, kod(f.id), kasa);
                co_await baglama;
                vt->paylasimliyaDonustur();
            }
        } catch (...) {
            hata = std::current_exception();
        }
        vt->kapat();
        if (hata) std::rethrow_exception(hata);
    }
    SiraliJson kopya = o.cihaz;
    kopya["paylasimli"] = true;
    auto yazma = koku_.cihazKaydiniYaz(std::move(kopya));
    co_await yazma;
    if (const auto adres = o.vt->meta(QStringLiteral("abone_adresi")); adres && !adres->isEmpty()) {
        auto durdurma = koku_.servisleriDurdur();
        co_await durdurma;
        auto kurma = kok->servisleriKur(*adres);
        co_await kurma;
    }
    kok->bildir();
}

void CihazEslestirme::silindiMi() {
    if (!kok_.gonderici() || !kok_.gonderici()->silindi()) return;
    koku_.zamanlayiciyiDurdur();
    // Oturum sıfırlanamasa da (bir çıkış kancasının hatası raporlanır) cihazın dosyaları silinir.
    koru("iptal edilen cihazın oturumu", [&] { kok_.oturumYoneticisi()->sifirla(); });
    koku_.dosyalariSil();
}

}  // namespace lorbek
