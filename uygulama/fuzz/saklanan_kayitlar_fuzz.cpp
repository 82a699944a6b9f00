// Güvenli depodan geri okunan kayıtlar: hesap listesi ve etkin hesap, PIN kaydı ve sayacı, cihaz
// kaydındaki yazıcı ayarı, kullanıcı kasaları (dizin, kayıt, sayaç) ve profil anahtarı dizini.
// Girdinin ilk baytı hangi anahtarın bozulacağını seçer, kalanı o anahtarın metnidir; öbür
// anahtarlar geçerli bir başlangıç durumundadır. Özellikler: okunan hesap numaraları eksi değildir
// ve yeni hesap numarası hepsinden büyüktür (taşma yok; numara kalmadıysa yalnız açık bir ret);
// yazıcı ayarı haritaya yazılıp geri okununca aynıdır; hiçbir okuyucu çökmez ve tanımsız
// davranışa düşmez.
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fuzz_ortami.h"
#include "hatalar.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/pin_deposu.h"
#include "kullanicilar/sayac.h"
#include "kurulum/hesap_yoneticisi.h"
#include "sahte_guvenli_depo.h"
#include "yazdirma/yazici_ayari.h"

using namespace lorbek;

namespace {

// Used both when the vault is set up in kayitTabani and when kasalariDenetle opens it; if the two
// differed, the undamaged records would no longer reach the successful opening path.
const QString kKayitPini = QStringLiteral("482916");

// Her girdiden önce depoya yazılan geçerli kayıtlar; kasa bir kez, tek turla kurulur.
const QMap<QString, QString>& kayitTabani() {
    // The lambda runs once per process and returns the whole store, so the hand-written entries
    // and those written by the setup calls end up in the same map.
    static const QMap<QString, QString> taban = [] {
        auto platform = std::make_shared<test::SahteGuvenliDepo>();
        platform->veri.insert(QStringLiteral("hesaplar"),
                              QStringLiteral(R"([{"id":0},{"id":2,"ad":"Dükkan"}])"));
        platform->veri.insert(QStringLiteral("etkin_hesap"), QStringLiteral("2"));
        platform->veri.insert(
            QStringLiteral("cihaz"),
            QStringLiteral(R"({"yazici":{"tur":"ag","adres":"10.0.0.9:9100",)"
                           R"("kod_sayfasi":"cp857","boyut":"a4","otomatik":true}})"));
        AnahtarDeposu kok(platform);
        gorevBekle(PinDeposu(kok, gercekSaat, 1).kur(QStringLiteral("1234")));
        auto kasalar = KullaniciKasasi::yeni(kok, gercekSaat, 1);
        // The number 5 ties several places together: the "kullanici:5" keys in kayitAnahtarlari,
        // the "5" inside the profile key record and the ac(5, ...) call. The profile pair 7 and
        // "ab" likewise matches "7:ab" below. Change them together.
        KasaKaydi k;
        k.id = 5;
        k.ad = QStringLiteral("Ayşe");
        k.rol = QStringLiteral("yonetici");
        k.profil = {{7, QStringLiteral("ab")}};
        gorevBekle(kasalar->kur(k, kKayitPini, Ed25519AnahtarCifti::tohumdan(QByteArray(32, 'a')),
                                QStringLiteral("belirtec")));
        platform->veri.insert(QStringLiteral("profil_anahtarlari"), QStringLiteral(R"(["7:ab"])"));
        platform->veri.insert(QStringLiteral("profil_anahtari:7:ab"),
                              QStringLiteral(R"({"5":"x"})"));
        return platform->veri;
    }();
    return taban;
}

const QStringList& kayitAnahtarlari() {
    // The position in this list decides which key an input damages, and the length is the modulus.
    // Adding or reordering entries therefore makes saved inputs hit other keys.
    static const QStringList a = {
        QStringLiteral("hesaplar"),
        QStringLiteral("etkin_hesap"),
        QStringLiteral("pin"),
        QStringLiteral("pin_sayac"),
        QStringLiteral("cihaz"),
        QStringLiteral("kullanicilar"),
        QStringLiteral("kullanici:5"),
        QStringLiteral("kullanici:5:sayac"),
        QStringLiteral("profil_anahtarlari"),
        QStringLiteral("profil_anahtari:7:ab"),
    };
    return a;
}

void hesaplariDenetle(AnahtarDeposu kok, const QString& destek) {
    HesapYoneticisi hesaplar(
        kok, [destek] { return destek; }, gercekSaat);
    const QList<Hesap> liste = gorevBekle(hesaplar.liste());
    // Zero is a valid floor because negative ids trap in the loop. With the untouched base the ids
    // are 0 and 2, so enBuyuk is 2 and the new account needs at least 3; with an empty list it
    // needs at least 1.
    qint64 enBuyuk = 0;
    for (const Hesap& h : liste) {
        if (h.id < 0) __builtin_trap();
        enBuyuk = std::max(enBuyuk, h.id);
        (void)h.adresKisa();
    }
    (void)gorevBekle(hesaplar.etkin());
    try {
        const Hesap yeni = gorevBekle(hesaplar.ekle());
        if (yeni.id <= enBuyuk) __builtin_trap();
    } catch (const DurumHatasi&) {
        if (enBuyuk != std::numeric_limits<qint64>::max()) __builtin_trap();
    }
    // The support folder is shared by the whole process, so account folders are removed here to
    // keep one input from affecting the next.
    QDir(destek + QStringLiteral("/hesaplar")).removeRecursively();
}

void yaziciAyariniDenetle(AnahtarDeposu kok) {
    const SiraliJson cihaz = gorevBekle(kok.cihaz());
    // A missing "yazici" entry is read as an empty object. The round trip starts from the parsed
    // setting, so raw text that the reader normalises is not a mismatch.
    const YaziciAyari ayar = YaziciAyari::json(cihaz.value("yazici", SiraliJson::object()));
    if (YaziciAyari::json(ayar.json()) != ayar) __builtin_trap();
}

void kasalariDenetle(AnahtarDeposu kok) {
    auto kasalar = KullaniciKasasi::yeni(kok, gercekSaat, 1);
    (void)gorevBekle(kasalar->liste());
    const KasaSonucu s = gorevBekle(kasalar->ac(5, kKayitPini));
    // A damaged record may leave no vault to close; both outcomes are accepted, and only an opened
    // one is closed.
    if (s.kasa) s.kasa->kapat();
    gorevBekle(kasalar->profilAnahtarlariniTemizle({QStringLiteral("7:ab")}));
}

void piniDenetle(AnahtarDeposu kok) {
    PinDeposu pin(kok, gercekSaat, 1);
    (void)gorevBekle(pin.dogrula(QStringLiteral("1234")));
    (void)gorevBekle(pin.kilitKalan());
    (void)Sayac::oku(gorevBekle(kok.oku(QStringLiteral("pin_sayac"))));
}

}  // namespace

// The application object comes first because the setup in kayitTabani waits on coroutines.
// Building the base here keeps its cost out of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::uygulamaKur();
    (void)kayitTabani();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    static QTemporaryDir destek;
    fuzz::Okuyucu o(veri, boy);
    // One byte is taken modulo 10: a first byte of 13 gives index 3, "pin_sayac". Empty input
    // reads as 0 and replaces "hesaplar" with empty text.
    const QString anahtar = kayitAnahtarlari().at(o.sayi(kayitAnahtarlari().size() - 1));
    auto platform = std::make_shared<test::SahteGuvenliDepo>();
    // The base is copied before the insert, so the damage stays in this input's store and the
    // static map remains intact.
    platform->veri = kayitTabani();
    platform->veri.insert(anahtar, QString::fromUtf8(o.kalan()));
    const AnahtarDeposu kok(platform);

    hesaplariDenetle(kok, destek.path());
    yaziciAyariniDenetle(kok);
    piniDenetle(kok);
    kasalariDenetle(kok);
    return 0;
}
