/*
 * Checks registration, the address rule, the interval rule and the need for an address before a
 * background check. Each call is run to its end by a helper that turns a thrown PlatformHatasi
 * into its code, so success and failure compare as plain strings.
 */
#include <gtest/gtest.h>

#include "gorev_bekle.h"
#include "guncelleyici_eklentisi.h"

using namespace lorbek;
using namespace std::chrono_literals;

namespace {

// Görevi bitirir; PlatformHatasi atarsa kodunu, atmazsa boş metni verir.
QString hataKodu(QCoro::Task<> gorev) {
    try {
        // The exception surfaces while the task is awaited, so the wait has to be inside the try
        // block.
        gorevBekle(std::move(gorev));
        return QString();
    } catch (const PlatformHatasi& h) {
        return h.kod();
    }
}

}  // namespace

TEST(Guncelleyici, KaydolurVeKanaliniEkler) {
    EklentiKaydedici k;
    guncelleyiciKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"guncelleyici"});
    EXPECT_TRUE(k.kanalVar<GuncelleyiciKanali>());
}

TEST(Guncelleyici, AdresYalnizSifreliYaDaYerelOlur) {
    struct Durum {
        const char* adres;
        const char* kod;
    };
    // An empty kod means the address is accepted. Plain http passes for the loopback hosts but not
    // for merkez.example, and the second row shows that outer blanks are tolerated.
    const Durum durumlar[] = {
        {"https://merkez.example/indir/appcast-windows.xml", ""},
        {"  https://merkez.example/indir/appcast-windows.xml ", ""},
        {"http://127.0.0.1:8080/indir/appcast-windows.xml", ""},
        {"http://localhost/indir/appcast-windows.xml", ""},
        {"http://[::1]:9000/a.xml", ""},
        {"http://merkez.example/indir/appcast-windows.xml", "gecersiz_adres"},
        {"ftp://merkez.example/a.xml", "gecersiz_adres"},
        {"file:///etc/passwd", "gecersiz_adres"},
        {"merkez", "gecersiz_adres"},
        {"", "gecersiz_adres"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adres);
        // A new object for each row, so an address accepted earlier cannot hide a refusal.
        GuncelleyiciEklentisi e;
        EXPECT_EQ(hataKodu(e.adresAyarla(QString::fromUtf8(d.adres))), QString::fromUtf8(d.kod));
        // A refused address must also leave nothing stored.
        EXPECT_EQ(e.adres().isEmpty(), *d.kod != '\0');
    }
}

TEST(Guncelleyici, AralikVeDenetim) {
    GuncelleyiciEklentisi e;
    EXPECT_EQ(hataKodu(e.aralikAyarla(0s)), "gecersiz_aralik");
    EXPECT_EQ(hataKodu(e.aralikAyarla(-5s)), "gecersiz_aralik");
    EXPECT_EQ(hataKodu(e.aralikAyarla(86400s)), "");
    EXPECT_EQ(e.aralik(), 86400s);

    // The refused and accepted intervals above set no address, so the check still fails here.
    EXPECT_EQ(hataKodu(e.arkaplandaDenetle()), "adres_yok");
    EXPECT_EQ(
        hataKodu(e.adresAyarla(QStringLiteral("https://merkez.example/indir/appcast-windows.xml"))),
        "");
    EXPECT_EQ(hataKodu(e.arkaplandaDenetle()), "");
}
