// Sahte hizmeti elle denemek için tek başına çalıştırır:
//   sahte_servis_calistir [--ipv6] [--demo [--yazi YÜZDE]]
// Adresi, bir eşleme kodunu ve bir giriş hesabını yazar; Ctrl-C (SIGINT) ya da SIGTERM ile durur.
// --demo: gösterim verisiyle (demo_verisi.h) kurar. SIGUSR1 hizmeti keser (kapı açık kalır, her
// bağlantı yanıtsız kapanır), SIGUSR2 yeniden açar.
// Eşitleme paketindeki her olayın sonucu bir satırdır: "Olay kararı: " + {"status", "client_uuid",
// "kind", "final_number", "payload"} (JSON); dışarıdan süren testler gönderilenleri buradan okur.
// --demo'da verilen her anlık görüntü de bir satırdır ("Anlık görüntü: ", goruntuYazici).
// --yazi: gösterimin şirketlerinin erişilebilirlik tercihindeki yazı ölçeği (90, 100, 115, 130,
// 150, 175 ya da 200); hizmet onu görüntüyle gönderir, program o yazı ölçeğiyle çizer.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "demo_verisi.h"
#include "esitleme_uclari.h"
#include "olay_denetimi.h"
#include "sahte_servis.h"
#include "temel_uclar.h"

namespace {

void satir(const QString& metin) {
    std::printf("%s\n", qPrintable(metin));
    std::fflush(stdout);
}

lorbek::test::EsitlemeUclari::SonucBildirimi kararYazici() {
    using lorbek::SiraliJson;
    return [](const SiraliJson& olay, const SiraliJson& sonuc) {
        SiraliJson s = SiraliJson::object();
        for (const char* a : {"status", "client_uuid"}) s[a] = sonuc.value(a, SiraliJson());
        s["kind"] = olay.value("kind", SiraliJson());
        s["final_number"] = sonuc.value("final_number", SiraliJson());
        s["payload"] = olay.value("payload", SiraliJson());
        const std::string metin = s.dump(-1, ' ', false, SiraliJson::error_handler_t::replace);
        std::printf("Olay kararı: %s\n", metin.c_str());
        std::fflush(stdout);
    };
}

// Gösterimde verilen her anlık görüntünün özeti, carilerin bakiyesi ve (sitede) bölümlerin aidat
// borcu bir satırdır: "Anlık görüntü: " + {"company_id", "summary", "contacts": [{"id",
// "balance"}], "debts": [{"unit_id", "contact_id", "open", "overdue"}]} (JSON).
void goruntuYazici(qint64 sirket, const lorbek::SiraliJson& veri) {
    using lorbek::SiraliJson;
    SiraliJson s = SiraliJson::object();
    s["company_id"] = sirket;
    s["summary"] = veri.value("summary", SiraliJson());
    SiraliJson cariler = SiraliJson::array();
    if (veri.contains("contacts") && veri["contacts"].is_array()) {
        for (const SiraliJson& c : veri["contacts"]) {
            if (!c.is_object()) continue;
            cariler.push_back({{"id", c.value("id", SiraliJson())},
                               {"balance", c.value("balance", SiraliJson())}});
        }
    }
    s["contacts"] = std::move(cariler);
    SiraliJson borclar = SiraliJson::array();
    if (veri.contains("aidat") && veri["aidat"].is_object() && veri["aidat"].contains("debts")) {
        for (const SiraliJson& d : veri["aidat"]["debts"]) {
            SiraliJson b = SiraliJson::object();
            for (const char* a : {"unit_id", "contact_id", "open", "overdue"})
                b[a] = d.value(a, SiraliJson());
            borclar.push_back(std::move(b));
        }
    }
    s["debts"] = std::move(borclar);
    const std::string metin = s.dump(-1, ' ', false, SiraliJson::error_handler_t::replace);
    std::printf("Anlık görüntü: %s\n", metin.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lorbek::test;
    SahteServis::Ayarlar ayarlar;
    bool demo = false;
    int yazi = 0;
    const auto kullanim = [] {
        std::fprintf(stderr,
                     "Kullanım: sahte_servis_calistir [--ipv6] [--demo [--yazi YÜZDE]]\n"
                     "  YÜZDE: 90, 100, 115, 130, 150, 175 ya da 200\n");
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ipv6") == 0) {
            ayarlar.ipv6 = true;
        } else if (std::strcmp(argv[i], "--demo") == 0) {
            demo = true;
        } else if (std::strcmp(argv[i], "--yazi") == 0 && i + 1 < argc) {
            yazi = std::atoi(argv[++i]);
            const int gecerli[] = {90, 100, 115, 130, 150, 175, 200};
            if (std::find(std::begin(gecerli), std::end(gecerli), yazi) == std::end(gecerli))
                return kullanim();
        } else {
            return kullanim();
        }
    }
    if (yazi > 0 && !demo) return kullanim();

    sigset_t sinyaller;
    sigemptyset(&sinyaller);
    for (int s : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2}) sigaddset(&sinyaller, s);
    pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);  // HTTP iş parçacıkları da engeller

    SahteServis servis(ayarlar);
    std::unique_ptr<TemelUclar> uclar;
    std::unique_ptr<EsitlemeUclari> esitleme;
    std::unique_ptr<DemoVerisi> demoVerisi;
    const QString adres =
        servis.adres() + (servis.ipv6Dinliyor() ? QStringLiteral(" (ve [::1])") : QString());
    if (demo) {
        demoVerisi = std::make_unique<DemoVerisi>(servis);
        demoVerisi->setYaziOlcegi(yazi);
        demoVerisi->setSonucBildirimi(kararYazici());
        demoVerisi->setGoruntuBildirimi(goruntuYazici);
        satir(QStringLiteral("Adres: ") + adres);
        satir(QStringLiteral("Eşleme kodu: ") + DemoVerisi::kEslemeKodu);
        satir(QStringLiteral("Panel girişi: ") + DemoVerisi::kPanelEpostasi +
              QStringLiteral(" / ") + DemoVerisi::kPanelParolasi);
        satir(QStringLiteral("Sakin girişi: ") + DemoVerisi::kSakinEpostasi +
              QStringLiteral(", kod ") + DemoVerisi::kSakinKodu);
        if (yazi > 0) satir(QStringLiteral("Yazı ölçeği: yüzde %1").arg(yazi));
    } else {
        uclar = std::make_unique<TemelUclar>(servis);
        esitleme = std::make_unique<EsitlemeUclari>(servis);
        esitleme->setSonucBildirimi(kararYazici());
        esitleme->setOlayDenetleyici(olayDenetle);
        uclar->yinelenebilirKodEkle(QStringLiteral("123456"), QStringLiteral("DENEME"));
        uclar->hesapEkle(QStringLiteral("deneme@ornek.com"), QStringLiteral("parola"),
                         {{QStringLiteral("deneme"), QStringLiteral("Deneme İşletmesi"),
                           servis.adres(QStringLiteral("deneme.localhost"))}});
        satir(QStringLiteral("Adres: ") + adres);
        satir(QStringLiteral("Eşleme kodu: 123456; giriş: deneme@ornek.com / parola"));
    }

    while (true) {
        int sinyal = 0;
        sigwait(&sinyaller, &sinyal);
        if ((sinyal == SIGUSR1 || sinyal == SIGUSR2) && demoVerisi) {
            const bool kes = sinyal == SIGUSR1;
            demoVerisi->setKesik(kes);
            satir(kes ? QStringLiteral("Hizmet kesildi.") : QStringLiteral("Hizmet yeniden açık."));
        } else if (sinyal == SIGINT || sinyal == SIGTERM) {
            return 0;
        }
    }
}
