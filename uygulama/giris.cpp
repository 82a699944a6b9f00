// app kitaplığının motorun çağırdığı girişi: Türkçe yerel ayar, web görünümü yoklaması, ardından
// uygulama kökü ve beklenmeyen güncelleme denetimi.
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "altyapi/koruma.h"
#include "eklenti_kaydedici.h"
#include "ekranlar/kabuk/alan_secici.h"
#include "kanallar/guvenli_depo_kanali.h"
#include "kok/isletme_kabugu_kurucusu.h"
#include "kok/lorbek_uygulamasi.h"
#include "kurulum/guncelleme_servisi.h"
#include "masaustu/indirilenlere_kaydet.h"
#include "masaustu/masaustu_kabugu.h"
#include "masaustu/masaustu_secicileri.h"
#include "masaustu/masaustu_web_hazirligi.h"
#include "sakin/giris_secimi.h"
#include "uygulama_girisi.h"

namespace lorbek {
namespace {

void turkceKur() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Qt'nin standart denetimlerinin Türkçe metinleri (kuruluysa).
    auto* ceviri = new QTranslator(qApp);
    if (ceviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(ceviri);
    } else {
        delete ceviri;
    }
}

KokAyari gercekKokAyari(AnahtarDeposu kok) {
    KokAyari a(std::move(kok));
    // Yoklama çalışma zamanını bulamadıysa yerli kabuklar tek başına.
    a.masaustuWeb = []() -> std::optional<WebGorunumuKurucu> {
        if (webCalismaZamaniEksik()) return std::nullopt;
        return varsayilanWebGorunumu();
    };
    a.kurucular.kabuk = &isletmeKabuguKur;
    a.kurucular.girisSecimi = [](KokKurucular::GirisSecimi g) -> QWidget* {
        return new GirisSecimi(std::move(g.isletme), std::move(g.sakin), std::move(g.vazgec));
    };
    a.kurucular.masaustu = [](KokKurucular::Masaustu m) -> QWidget* {
        MasaustuKabugu::Ayar k;
        k.kaynak = std::move(m.kaynak);
        k.webGorunumu = std::move(m.gorunum);
        k.yerli = std::move(m.yerli);
        if (m.kurulum) {
            k.secici = new MasaustuAlanSecici(m.kurulum, std::move(m.hesapEkle), m.digerHesaplar,
                                              std::move(m.hesapSec), m.hesapAdi);
        } else {
            k.secici = new MasaustuSakinSecici(m.oturum, m.digerHesaplar, std::move(m.hesapSec),
                                               std::move(m.hesapEkle));
        }
        k.urlAcici = std::move(m.urlAc);
        k.indirmeKaydedici = [](WebIndirmesi indirme, KlasorSaglayici klasor) {
            return indirilenlereKaydet(std::move(indirme), std::move(klasor));
        };
        k.gizli = true;
        return new MasaustuKabugu(std::move(k));
    };
    return a;
}

QCoro::Task<> uygulamayiBaslat(void* motor, void (*kokKur)(void*, LorbekKokPencere*)) {
    auto hazirlik = masaustuWebHazirla();
    co_await hazirlik;
    const AnahtarDeposu kokDepo(EklentiKaydedici::ortak().kanal<GuvenliDepoKanali>());
    auto* kok = new LorbekUygulamasi(gercekKokAyari(kokDepo));
    webIcinUstPencereyiHazirla(kok);
    kokKur(motor, kok);
    const GuncellemeServisi guncelleme(std::make_shared<GercekGuncellemeMotoru>(), kokDepo);
    auto denetim = guncelleme.baslat();
    co_await denetim;
}

}  // namespace
}  // namespace lorbek

extern "C" LORBEK_GIRIS_DISARI int lorbek_uygulama_giris(const LorbekGirisBaglami* baglam) {
    if (!baglam || baglam->surum != LORBEK_GIRIS_SURUMU || !baglam->kokKur) return 1;
    lorbek::turkceKur();
    lorbek::korumaliBaslat("uygulama girişi",
                           lorbek::uygulamayiBaslat(baglam->motor, baglam->kokKur));
    return 0;
}
