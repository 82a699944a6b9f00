// Sahte hizmeti elle denemek için tek başına çalıştırır:
//   sahte_servis_calistir [--ipv6]
// Adresi, bir eşleme kodunu ve bir giriş hesabını yazar; Ctrl-C ile durur.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "esitleme_uclari.h"
#include "sahte_servis.h"
#include "temel_uclar.h"

int main(int argc, char** argv) {
    using namespace lorbek::test;
    SahteServis::Ayarlar ayarlar;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ipv6") == 0) ayarlar.ipv6 = true;

    sigset_t sinyaller;
    sigemptyset(&sinyaller);
    sigaddset(&sinyaller, SIGINT);
    sigaddset(&sinyaller, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);  // HTTP iş parçacıkları da engeller

    SahteServis servis(ayarlar);
    TemelUclar uclar(servis);
    EsitlemeUclari esitleme(servis);
    uclar.eslemeKoduEkle(QStringLiteral("123456"), QStringLiteral("DENEME"));
    uclar.hesapEkle(QStringLiteral("deneme@ornek.com"), QStringLiteral("parola"),
                    {{QStringLiteral("deneme"), QStringLiteral("Deneme İşletmesi"),
                      servis.adres(QStringLiteral("deneme.localhost"))}});
    std::printf("Adres: %s%s\n", qPrintable(servis.adres()),
                servis.ipv6Dinliyor() ? " (ve [::1])" : "");
    std::printf("Eşleme kodu: 123456; giriş: deneme@ornek.com / parola\n");
    std::fflush(stdout);

    int sinyal = 0;
    sigwait(&sinyaller, &sinyal);
    return 0;
}
