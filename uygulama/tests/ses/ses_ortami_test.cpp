/*
 * These tests cover the voice setting and the recognition environment where recognition is not
 * supported. The setting goes through read and write callbacks, here backed by a map, and
 * SesKapisi combines it with the recognition state. SesOrtami keeps the last state and notifies
 * its listeners when it changes. Coroutines are started from small lambdas and checked right after
 * the call, so these paths must finish without waiting.
 */
#include "ses/ses_ortami.h"

#include <gtest/gtest.h>

#include <QMap>

#include "hatalar.h"

using namespace lorbek;
using namespace std::chrono_literals;

TEST(SesKapisi, AyarMetaAnahtarindaBirIseAcik) {
    QMap<QString, QString> meta;
    const MetaOku oku = [&](const QString& a) -> std::optional<QString> {
        if (!meta.contains(a)) return std::nullopt;
        return meta.value(a);
    };
    // An empty optional removes the key, which is how switching the setting off is stored.
    const MetaYaz yaz = [&](const QString& a, const std::optional<QString>& d) {
        if (d)
            meta[a] = *d;
        else
            meta.remove(a);
    };
    EXPECT_EQ(SesKapisi::durum(oku, std::nullopt), SesDurumu::kapali);
    SesKapisi::ayarYaz(yaz, true);
    EXPECT_EQ(meta.value(QStringLiteral("ses_asistani")), QStringLiteral("1"));
    // With the setting on, even a ready recognizer gives the written mode, just as a missing
    // permission or language does.
    for (auto d : {TanimaDurumu::hazir, TanimaDurumu::izinYok, TanimaDurumu::cihazdaTurkceYok})
        EXPECT_EQ(SesKapisi::durum(oku, d), SesDurumu::yazili);
    SesKapisi::ayarYaz(yaz, false);
    EXPECT_FALSE(meta.contains(QStringLiteral("ses_asistani")));
    // Only the exact text "1" means on; " 1" shows that the value is not trimmed.
    for (const char* deger : {"0", "true", " 1"}) {
        meta[QStringLiteral("ses_asistani")] = QString::fromLatin1(deger);
        EXPECT_FALSE(SesKapisi::ayarAcik(oku)) << deger;
    }
    // A failed read counts as off and the error does not reach the caller.
    EXPECT_FALSE(SesKapisi::ayarAcik([](const QString&) -> std::optional<QString> {
        throw DurumHatasi(QStringLiteral("kapalı"));
    }));
}

TEST(SesOrtami, YaziliGirisVeDurumBildirimi) {
    SesOrtami ortam(tanimaSec());
    int bildirim = 0;
    QObject baglam;
    ortam.dinle(&baglam, [&] { ++bildirim; });
    EXPECT_EQ(ortam.sonDurum(), std::nullopt);
    std::optional<TanimaDurumu> hazir;
    [](SesOrtami& o, std::optional<TanimaDurumu>& h) -> QCoro::Task<> {
        auto hazirlik = o.hazirla();
        h = co_await hazirlik;
    }(ortam, hazir);
    EXPECT_EQ(hazir, TanimaDurumu::platformDesteklemiyor);
    EXPECT_EQ(ortam.sonDurum(), TanimaDurumu::platformDesteklemiyor);
    EXPECT_EQ(bildirim, 1);
    ortam.tanimaKapandi(TanimaDurumu::izinYok);
    // The repeated state is not reported: hazirla made it 1, the first izinYok 2, and this call
    // leaves it there.
    ortam.tanimaKapandi(TanimaDurumu::izinYok);
    EXPECT_EQ(bildirim, 2);

    int olay = 0;
    bool bitti = false;
    [](KonusmaTanima& t, int& olay, bool& bitti) -> QCoro::Task<> {
        auto akis = t.dinle(5s);
        // The stream is empty, so begin already equals end; bitti shows that it closes without
        // using up the 5 s.
        for (auto it = co_await akis.begin(), son = akis.end(); it != son; co_await ++it) ++olay;
        bitti = true;
    }(ortam.tanima(), olay, bitti);
    EXPECT_TRUE(bitti);
    EXPECT_EQ(olay, 0);
    EXPECT_EQ(&SesOrtami::varsayilan(), &SesOrtami::varsayilan());

    std::optional<bool> acildi;
    bool urlAcildi = false;
    [](std::optional<bool>& a, bool& u) -> QCoro::Task<> {
        auto acma = sistemAyarlariniAc([&u](QUrl) -> QCoro::Task<bool> {
            u = true;
            co_return true;
        });
        a = co_await acma;
    }(acildi, urlAcildi);
    // Here the function returns false without calling the opener, even though the opener would
    // have reported success.
    EXPECT_EQ(acildi, false);
    EXPECT_FALSE(urlAcildi);
}
