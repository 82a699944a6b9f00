#include "kurulum/cihaz_eslestirme.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <exception>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "altyapi/is_parcacigi.h"
#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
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

// Çıkarılan cihazın verisinin, silinmeden önce taşındığı klasör (hesap klasöründe).
const QString kCop = QStringLiteral(".cikarilan");

// Çıkarmanın sildiği yerel veri: şirket, yeni cihaz ve profil veritabanları eşlik dosyalarıyla,
// ve ek klasörü.
bool cikarilacakMi(const QString& ad) {
    static const QRegularExpression d(
        QStringLiteral("^lorbek-(\\d+|yeni|\\d+-p[0-9a-f]+)\\.db(-wal|-shm|-journal)?$"));
    return ad == u"ekler" || d.match(ad).hasMatch();
}

// Çöp klasörüne taşınanları yerine koyar ve boşalan çöp klasörünü siler. Her adımın hatası
// raporlanır, ötekiler yine denenir.
void geriTasi(const QString& klasor, const QStringList& tasinan) {
    QDir d(klasor);
    for (const QString& ad : tasinan) {
        koru("çıkarılan cihazın dosyasının geri alınması", [&] {
            if (!d.rename(kCop + u'/' + ad, ad)) {
                throw DosyaHatasi(QStringLiteral("Dosya geri taşınamadı: ") + d.filePath(ad),
                                  d.filePath(ad));
            }
        });
    }
    d.rmdir(kCop);
}

// Yerel veriyi hesap klasöründen çöp klasörüne taşır (aynı dosya sistemi: her taşıma tek bir
// yeniden adlandırma) ve taşınanların adlarını verir. Taşınamayan olursa taşınanlar geri gelir
// ve DosyaHatasi.
QStringList copeTasi(const QString& klasor) {
    QDir d(klasor);
    if (!d.mkdir(kCop)) {
        throw DosyaHatasi(QStringLiteral("Klasör oluşturulamadı: ") + d.filePath(kCop),
                          d.filePath(kCop));
    }
    QStringList tasinan;
    for (const QString& ad :
         d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (!cikarilacakMi(ad)) continue;
        if (!d.rename(ad, kCop + u'/' + ad)) {
            geriTasi(klasor, tasinan);
            throw DosyaHatasi(QStringLiteral("Dosya taşınamadı: ") + d.filePath(ad),
                              d.filePath(ad));
        }
        tasinan << ad;
    }
    return tasinan;
}

// Paylaşımlı biçime dönüşüm (görüntü tablolarının profile kopyası; büyük ürün listesiyle
// saniyeler) yazma kuyruğunda dilim dilim: her adımı kısa, arkasındaki bir satış bir dilim
// bekler; GUI yalnız bekler. Başarısızsa veritabanı tek kullanıcılı ve eksiksiz kalır.
QCoro::Task<> bicimiDonustur(std::shared_ptr<Veritabani> vt) {
    auto donusum = Veritabani::paylasimliyaDonusturArkada(vt);
    co_await donusum;
}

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
    return eslesme(nullptr);
}

Eslesme CihazEslestirme::eslesme(MetaYazimlari yazimlar) const {
    const std::shared_ptr<Veritabani> vt = koku_.ortak().vt;
    const AnahtarDeposu depo = koku_.ortak().depo;
    EslesmeDeposu eslesmeDeposu;
    eslesmeDeposu.cihazKimligi = [vt]() { return vt->meta(QStringLiteral("device_uuid")); };
    std::weak_ptr<KesintiKurulumu> kok = kok_.weak_from_this();
    eslesmeDeposu.metaYaz = [vt, yazimlar, kok](const QList<QPair<QString, QString>>& degerler) {
        if (!vt->acik()) throw VeritabaniKapaliHatasi();
        // Tek işlemde, yazma kuyruğunda: GUI arkadaki bir işin kilidini beklemez.
        auto yazim = vt->yaz([degerler](Veritabani& v) {
            v.db().islem([&] {
                for (const auto& [anahtar, deger] : degerler) v.metaYaz(anahtar, deger);
            });
        });
        if (yazimlar) {
            yazimlar->push_back(std::move(yazim));
        } else if (const auto k = kok.lock()) {
            k->gorevler().baslat("eşleme bilgisinin yazımı", std::move(yazim));
        }
    };
    eslesmeDeposu.belirteciYaz = [depo](QString belirtec) {
        return depo.belirteciYaz(std::move(belirtec));
    };
    return Eslesme(std::move(eslesmeDeposu), koku_.ortak().http,
                   koku_.ortak().ayar.merkez.value_or(merkezAdresi()),
                   QString::fromLatin1(kPlatform), koku_.ortak().surum);
}

QCoro::Task<> CihazEslestirme::yazimlariBekle(MetaYazimlari yazimlar) {
    // Hepsi biter; ilk hata yükselir.
    std::exception_ptr hata;
    for (auto& yazim : *yazimlar) {
        try {
            co_await yazim;
        } catch (...) {
            if (!hata) hata = std::current_exception();
        }
    }
    yazimlar->clear();
    if (hata) std::rethrow_exception(hata);
}

QCoro::Task<EslesmeSonucu> CihazEslestirme::eslestir(QString aboneAdresi, QString cihazAdi,
                                                     std::optional<QString> kod,
                                                     std::optional<QString> qrBelirteci) {
    auto yurut = eslesmeyiYurut(
        [=](const Eslesme& e) { return e.eslestir(aboneAdresi, cihazAdi, kod, qrBelirteci); });
    co_return co_await yurut;
}

QCoro::Task<EslesmeSonucu> CihazEslestirme::eslesmeyiYurut(
    std::function<QCoro::Task<EslesmeSonucu>(const Eslesme&)> istegi) {
    auto kok = kok_.shared_from_this();
    const IslemAdi ad(islem_, Islem::esleniyor);
    auto yazimlar = std::make_shared<std::vector<QCoro::Task<>>>();
    const Eslesme e = eslesme(yazimlar);
    std::optional<EslesmeSonucu> sonuc;
    std::exception_ptr hata;
    try {
        auto istek = istegi(e);
        sonuc = co_await istek;
    } catch (...) {
        hata = std::current_exception();
    }
    auto yazim = yazimlariBekle(yazimlar);
    co_await yazim;
    if (hata) std::rethrow_exception(hata);
    auto sonrasi = eslemeSonrasi(*sonuc);
    co_return co_await sonrasi;
}

QCoro::Task<EslesmeSonucu> CihazEslestirme::girisYap(std::optional<QString> abone, QString cihazAdi,
                                                     QString eposta, QString parola) {
    auto yurut = eslesmeyiYurut(
        [=](const Eslesme& e) { return e.girisYap(abone, cihazAdi, eposta, parola); });
    co_return co_await yurut;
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
        auto donus = o.vt->yaz([](Veritabani& vt) { vt.tekKullaniciliyaDon(); });
        co_await donus;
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
        // Şirket değişimiyle aynı geri alınabilir geçiş: kayıt zaten yazıldı, hizmetler yeni
        // adresle kurulur.
        auto gecis = degisim_.veritabaniniDegistir(yeniEtkin, adres, false);
        // Eski veritabanı kapanışıyla aynı yazma kuyruğu işinde sayıldı: kapanıştan önce kuyruğa
        // girmiş bir kayıt da sayıldı, sonrası ona yazılamaz. Boşsa dosyası yeni şirket açıldıktan
        // sonra gider; boş değilse (ya da sayılamadıysa) öbür şirketlerle gönderilir.
        const std::optional<qint64> kalan = co_await gecis;
        if (eskiYeni && kalan == 0) {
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
    std::optional<QString> adres = o.vt->meta(QStringLiteral("abone_adresi"));
    if (adres && adres->isEmpty()) adres.reset();
    auto durdurma = koku_.servisleriDurdur();
    co_await durdurma;
    // Sayım ve kapanış yazma kuyruğunda tek iş: sayımdan önce kuyruğa girmiş bir satış
    // yazılmadan sayılmaz, yazıldıysa hiçbir şey silinmez.
    std::exception_ptr kapanisHatasi;
    qint64 kalan = 0;
    try {
        auto kapanis = o.vt->bekleyenYoksaKapat();
        kalan = co_await kapanis;
    } catch (...) {
        kapanisHatasi = std::current_exception();
    }
    if (kalan > 0 || kapanisHatasi) {
        if (adres && o.vt->acik()) {
            auto kurma = kok->servisleriKur(*adres);
            co_await kurma;
        }
        if (kapanisHatasi) std::rethrow_exception(kapanisHatasi);
        throw DurumHatasi(kBekleyenVar);
    }

    // Ya hep ya hiç: hata verebilen her adım geri alınabilir (veritabanı kapanır, yerel veri
    // çöp klasörüne taşınır, anahtar deposunun kopyası alınıp depo temizlenir, yeni cihaz
    // veritabanı açılır); biri başarısız olursa önceki durum geri gelir. Geri alınamayan tek
    // adım, yeni veritabanı açıldıktan sonra çöpün silinmesidir; anahtarları gittiği için
    // oradaki veri zaten okunamaz.
    Cikarma c;
    c.cihaz = o.cihaz;
    c.firmalar = o.firmalar;
    c.eklenebilir = o.eklenebilir;
    c.etkinFirma = o.etkinFirma;
    c.adres = adres;
    c.kapandi = true;  // veritabanı sayımla birlikte kapandı
    const QString cop = QDir(o.klasor).filePath(kCop);
    std::shared_ptr<Veritabani> yeni;
    std::exception_ptr hata;
    try {
        kok->oturumYoneticisi()->sifirla();
        // Önceki bir çıkarmadan kalmış çöp (silinemeyip raporlanmış).
        auto eskiCop = KesintiKurulumu::klasoruSil(cop);
        co_await eskiCop;
        c.tasinan = copeTasi(o.klasor);
        auto okuma = o.depo.hesabinAnahtarlari();
        c.anahtarlar = co_await okuma;
        auto silme = o.depo.hepsiniSil();
        co_await silme;
        o.cihaz = SiraliJson::object();
        o.firmalar.clear();
        o.eklenebilir.clear();
        o.etkinFirma.reset();
        auto acma = koku_.firmaVeritabaniAc(std::nullopt, false);
        yeni = co_await acma;
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        auto donus = cikarmayiGeriAl(std::move(c));
        co_await donus;
        // Beklenmedik neden raporlanır; kullanıcı cihazın çıkarılmadığını okur.
        beklenmedikseRaporla("cihazı çıkarma", hata);
        throw DurumHatasi(kCikarilamadi);
    }
    o.vt = yeni;
    koku_.okumaKur(o.vt);
    bosaltma_.hepsiniUnut();
    try {
        auto copSilme = KesintiKurulumu::klasoruSil(cop);
        co_await copSilme;
    } catch (...) {
        // Cihaz çıkarıldı; kalan (okunamaz) dosyalar bir sonraki çıkarmada yeniden denenir.
        korumaRaporu("çıkarılan cihazın dosyaları", std::current_exception());
    }
    tutma.reset();  // bildirir
    if (cikarilma_) {
        auto kanca = cikarilma_();
        co_await kanca;
    }
}

QCoro::Task<> CihazEslestirme::cikarmayiGeriAl(Cikarma c) {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    // Her adım kendi başına: biri başarısız olsa da ötekiler denenir; hatalar raporlanır.
    constexpr const char* kYer = "cihaz çıkarmanın geri alınması";
    if (c.anahtarlar) {
        try {
            auto geri = o.depo.geriYukle(*c.anahtarlar);
            co_await geri;
        } catch (...) {
            korumaRaporu(kYer, std::current_exception());
        }
    }
    o.cihaz = std::move(c.cihaz);
    o.firmalar = std::move(c.firmalar);
    o.eklenebilir = std::move(c.eklenebilir);
    o.etkinFirma = c.etkinFirma;
    if (!c.tasinan.isEmpty()) {
        // Taşımadan sonra oluşan veri dosyaları (açılmaya çalışılan yeni cihaz veritabanı ve
        // eşlik dosyaları) önce gider: geri gelen veritabanının yanında başkasının WAL'ı kalmaz.
        const QDir d(o.klasor);
        for (const QString& ad : d.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (cikarilacakMi(ad)) koru(kYer, [&] { dosyaSil(d.filePath(ad)); });
        }
        geriTasi(o.klasor, c.tasinan);
    }
    bool acik = !c.kapandi;
    if (c.kapandi) {
        try {
            auto acma = koku_.firmaVeritabaniAc(o.etkinFirma, true);
            o.vt = co_await acma;
            koku_.okumaKur(o.vt);
            acik = true;
        } catch (...) {
            korumaRaporu(kYer, std::current_exception());
        }
    }
    if (acik && c.adres) {
        try {
            auto kurma = kok->servisleriKur(*c.adres);
            co_await kurma;
        } catch (...) {
            korumaRaporu(kYer, std::current_exception());
        }
    }
}

QCoro::Task<> CihazEslestirme::paylasimliyaGecir(QMap<qint64, QString> profil,
                                                 std::shared_ptr<AcikKasa> kasa) {
    auto kok = kok_.shared_from_this();
    KurulumOrtaklari& o = koku_.ortak();
    const IslemAdi ad(islem_, Islem::paylasimliyaGeciliyor);
    auto bekleme = bosaltma_.bitmesiniBekle();
    co_await bekleme;
    // Süren şirket değişimi biter; sonra geçiş bitene dek değişim sürüyor sayılır: iş parçacığı
    // bağlantıyı bağlama ve dönüşüm için tutarken kabuk ve ekranlar okumaz. Hizmetler de önce
    // durur (gönderim ve anlık görüntü bağlantıyı GUI'de beklemesin); sonunda yeniden kurulur:
    // geçişte kullanıcının belirteci ve profil geri çağrısıyla, geçiş olmadıysa önceki gibi.
    while (const auto suren = kok->surenDegisim()) {
        auto bitis = suren->bitis();
        co_await bitis;
    }
    auto tutma = degisim_.tut();
    std::optional<QString> adres = o.vt->meta(QStringLiteral("abone_adresi"));
    if (adres && adres->isEmpty()) adres.reset();
    if (adres) {
        auto durdurma = koku_.servisleriDurdur();
        co_await durdurma;
    }
    const auto kod = [&](std::optional<qint64> id) -> std::optional<QString> {
        if (!id || !profil.contains(*id)) return std::nullopt;
        return profil.value(*id);
    };
    std::exception_ptr hata;
    try {
        if (!o.vt->paylasimli()) {
            auto baglama = koku_.profilBagla(o.vt, o.etkinFirma, kod(o.etkinFirma), kasa);
            co_await baglama;
            auto donusum = bicimiDonustur(o.vt);
            co_await donusum;
        }
        for (const FirmaOzeti& f : QList<FirmaOzeti>(o.firmalar)) {
            if (f.id == o.etkinFirma ||
                !QFileInfo::exists(KesintiKurulumu::dosyaYolu(o.klasor, f.id))) {
                continue;
            }
            auto acma = koku_.firmaVeritabaniAc(f.id, false);
            const auto vt = co_await acma;
            std::exception_ptr firmaHatasi;
            try {
                if (!vt->paylasimli()) {
                    auto baglama = koku_.profilBagla(vt, f.id, kod(f.id), kasa);
                    co_await baglama;
                    auto donusum = bicimiDonustur(vt);
                    co_await donusum;
                }
            } catch (...) {
                firmaHatasi = std::current_exception();
            }
            // Kapanışın WAL aktarımı da iş parçacığında.
            auto kapama = vt->kapatArkada();
            co_await kapama;
            if (firmaHatasi) std::rethrow_exception(firmaHatasi);
        }
        SiraliJson kopya = o.cihaz;
        kopya["paylasimli"] = true;
        auto yazma = koku_.cihazKaydiniYaz(std::move(kopya));
        co_await yazma;
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) {
        if (adres) {
            try {
                auto kurma = kok->servisleriKur(*adres);
                co_await kurma;
            } catch (...) {
                korumaRaporu("paylaşımlı geçişten sonra hizmetler", std::current_exception());
            }
        }
        std::rethrow_exception(hata);
    }
    if (adres) {
        auto kurma = kok->servisleriKur(*adres);
        co_await kurma;
    }
    // Tutma bırakılınca kök bildirir.
}

void CihazEslestirme::silindiMi() {
    if (!kok_.gonderici() || !kok_.gonderici()->silindi()) return;
    koku_.zamanlayiciyiDurdur();
    // Oturum sıfırlanamasa da (bir çıkış kancasının hatası raporlanır) cihazın dosyaları silinir.
    koru("iptal edilen cihazın oturumu", [&] { kok_.oturumYoneticisi()->sifirla(); });
    koku_.dosyalariSil();
    // Ek dosyaları da (veritabanı silinirken dokunulmaz): bir seferde bir silme, kökün işi.
    const QString ekler = QDir(koku_.ortak().klasor).filePath(QStringLiteral("ekler"));
    if (*eklerSiliniyor_ || !QFileInfo::exists(ekler)) return;
    *eklerSiliniyor_ = true;
    kok_.gorevler().baslat("iptal edilen cihazın ekleri", eklerSil(ekler, eklerSiliniyor_));
}

QCoro::Task<> CihazEslestirme::eklerSil(QString klasor, std::shared_ptr<bool> siliniyor) {
    struct Bitince {
        std::shared_ptr<bool> siliniyor;
        ~Bitince() { *siliniyor = false; }
    } bitince{std::move(siliniyor)};
    auto silme = KesintiKurulumu::klasoruSil(std::move(klasor));
    co_await silme;
}

}  // namespace lorbek
