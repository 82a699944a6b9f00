#include <gtest/gtest.h>

#include "masaustu/web_alani.h"

using namespace lorbek;

namespace {

// Built once on first use and then shared; it is const, so one test cannot change it for another.
// Dereferencing the optional relies on this fixed address being valid.
const WebAlani& webAlani() {
    static const WebAlani a = *WebAlani::adresten(QStringLiteral("https://demo.lorbek.com.tr"));
    return a;
}

// Decisions are compared by name so that a failed row prints a word instead of a raw enum value.
QString kararAdi(GezinmeKarari k) {
    switch (k) {
        case GezinmeKarari::izin:
            return "izin";
        case GezinmeKarari::engelle:
            return "engelle";
        case GezinmeKarari::disTarayici:
            return "disTarayici";
    }
    return {};
}

}  // namespace

TEST(WebAlani, AboneAdresindenKoken) {
    struct Durum {
        std::optional<QString> adres;
        std::optional<QString> koken;  // yoksa alan yok
    };
    // Path, query, blanks and trailing slashes are dropped, and scheme and host become lower case.
    // A port stays as written, even :443, which is the https default. Anything but http or https
    // with a host gives no area, so a bare host name without a scheme is refused.
    const Durum durumlar[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"  https://demo.lorbek.com.tr///  ", "https://demo.lorbek.com.tr"},
        {"https://demo.lorbek.com.tr/api/v1?x=1", "https://demo.lorbek.com.tr"},
        {"HTTPS://Demo.Lorbek.com.tr", "https://demo.lorbek.com.tr"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"https://demo.lorbek.com.tr:443", "https://demo.lorbek.com.tr:443"},
        {"ftp://demo.lorbek.com.tr", std::nullopt},
        {"demo.lorbek.com.tr", std::nullopt},
        {"https://", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adres.value_or("<yok>").toStdString());
        const auto a = WebAlani::adresten(d.adres);
        // This must stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(a.has_value(), d.koken.has_value());
        if (a) {
            EXPECT_EQ(a->koken().toString(), *d.koken);
            EXPECT_EQ(a->panel(), "app");
        }
    }
    // The second argument replaces the default panel name app; it is the path's first part, not a
    // part of the origin.
    EXPECT_EQ(WebAlani::adresten(QStringLiteral("https://x.y"), QStringLiteral("sakin"))->panel(),
              "sakin");
}

TEST(WebAlani, GezinmeKarari) {
    struct Durum {
        QString adres;
        bool anaCerceve;
        GezinmeKarari karar;
    };
    using enum GezinmeKarari;
    // The origin is compared with the port filled in from the scheme, so :443 equals no port on
    // https, while :8443 or http is another site. The help rule is looser: it looks at the root
    // site and the path and ignores the port. Telephone and mail links leave for the system even
    // from a sub-frame, unlike ordinary foreign pages, and a blocked scheme is blocked in both
    // kinds of frame.
    const Durum durumlar[] = {
        // Kendi kökeni, yazılan ya da şemadan gelen aynı kapı.
        {"https://demo.lorbek.com.tr/app/merkez", true, izin},
        {"https://DEMO.lorbek.com.tr:443/app/merkez", true, izin},
        {"https://demo.lorbek.com.tr:8443/app/merkez", true, disTarayici},
        {"http://demo.lorbek.com.tr/app/merkez", true, disTarayici},
        // Başka site: ana çerçevede tarayıcıya, alt çerçevede yerinde.
        {"https://example.com/", true, disTarayici},
        {"https://example.com/", false, izin},
        // Yardım sayfaları kök sitede; yalnız /yardim ve altı.
        {"https://lorbek.com.tr/yardim", true, izin},
        {"https://lorbek.com.tr/yardim/kasa", true, izin},
        {"https://lorbek.com.tr/yardimlar", true, disTarayici},
        {"http://lorbek.com.tr/yardim", true, disTarayici},
        {"https://LORBEK.com.tr:8443/yardim", true, izin},
        // Şemalar.
        {"about:blank", true, izin},
        {"data:text/plain,merhaba", true, izin},
        {"blob:https://demo.lorbek.com.tr/1234", true, izin},
        {"mailto:destek@lorbek.com.tr", true, disTarayici},
        {"tel:+905551112233", false, disTarayici},
        {"sms:+905551112233", true, disTarayici},
        {"javascript:alert(1)", true, engelle},
        {"javascript:alert(1)", false, engelle},
        {"file:///etc/passwd", true, engelle},
        {"file:///etc/passwd", false, engelle},
        {"lorbek://ac", true, engelle},
        {"", true, engelle},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adres.toStdString() + (d.anaCerceve ? " ana" : " alt"));
        EXPECT_EQ(kararAdi(webAlani().karar(QUrl(d.adres), d.anaCerceve)), kararAdi(d.karar));
    }

    // Kapısı yazılı panelde de aynı kurallar; http panelde yardım sayfası kendi şemasıyla da olur.
    const auto yerel = *WebAlani::adresten(QStringLiteral("http://panel.ornek.com.tr:8080"));
    // The panel's port is 8080; the same host without a port means 80 for http, so it counts as a
    // foreign site. Help pages may use http here because the panel itself does.
    EXPECT_EQ(yerel.karar(QUrl("http://panel.ornek.com.tr:8080/x")), izin);
    EXPECT_EQ(yerel.karar(QUrl("http://panel.ornek.com.tr/x")), disTarayici);
    EXPECT_EQ(yerel.karar(QUrl("http://ornek.com.tr/yardim")), izin);
    EXPECT_EQ(yerel.karar(QUrl("https://ornek.com.tr/yardim")), izin);
}

TEST(WebAlani, KokSite) {
    const std::pair<QString, QString> durumlar[] = {
        {"https://demo.lorbek.com.tr", "lorbek.com.tr"},
        {"https://lorbek.com", "lorbek.com"},
        {"https://a.b.c", "b.c"},
        {"http://localhost:8080", "localhost"},
        {"http://10.0.0.5", "0.0.5"},  // sayısal adres özel değildir
    };
    for (const auto& [adres, kok] : durumlar) {
        EXPECT_EQ(WebAlani::adresten(adres)->kokSite(), kok) << adres.toStdString();
    }
    // İki parçalı makine kendi kök sitesidir: yardım sayfaları aynı makinede.
    const auto kisa = *WebAlani::adresten(QStringLiteral("https://lorbek.com"));
    EXPECT_EQ(kisa.karar(QUrl("https://lorbek.com/yardim")), GezinmeKarari::izin);
}

TEST(WebAlani, PanelSayfasiAyrimi) {
    struct Durum {
        QString adres;
        std::optional<PanelSayfasi> ayrim;
    };
    // The path is split while still encoded, with empty parts dropped, so //app//merkez//cari//5
    // gives merkez and cari/5. The firm part is then decoded: merk%65z reads as merkez, and
    // log%69n reads as login, a reserved word, so it is no firm. A firm holding an encoded slash
    // is refused. The page part keeps its encoding, because it is later put back into an address.
    // Letter case matters: App is not app.
    const Durum durumlar[] = {
        {"https://demo.lorbek.com.tr/app/merkez", PanelSayfasi{"merkez", ""}},
        {"https://demo.lorbek.com.tr/app/merkez/", PanelSayfasi{"merkez", ""}},
        {"https://demo.lorbek.com.tr/app/merkez/satislar/12?sekme=2",
         PanelSayfasi{"merkez", "satislar/12"}},
        {"https://demo.lorbek.com.tr//app//merkez//cari//5", PanelSayfasi{"merkez", "cari/5"}},
        {"https://demo.lorbek.com.tr/app", std::nullopt},
        {"https://demo.lorbek.com.tr/app/", std::nullopt},
        {"https://demo.lorbek.com.tr/", std::nullopt},
        {"https://demo.lorbek.com.tr/App/merkez", std::nullopt},
        {"https://demo.lorbek.com.tr/sakin/merkez", std::nullopt},
        {"https://demo.lorbek.com.tr/app/login", std::nullopt},
        {"https://demo.lorbek.com.tr/app/logout", std::nullopt},
        {"https://demo.lorbek.com.tr/app/register", std::nullopt},
        {"https://demo.lorbek.com.tr/app/password-reset/abc", std::nullopt},
        {"https://demo.lorbek.com.tr/app/email-verification", std::nullopt},
        {"https://demo.lorbek.com.tr/app/new", std::nullopt},
        {"https://baska.lorbek.com.tr/app/merkez", std::nullopt},
        {"http://demo.lorbek.com.tr/app/merkez", std::nullopt},
        // Yol kodlu yazımından ayrılır: "%2F" parçayı bölmez, firma adı olarak okunmaz.
        {"https://demo.lorbek.com.tr/app%2Fmarket", std::nullopt},
        {"https://demo.lorbek.com.tr/app%2fmarket/satislar", std::nullopt},
        {"https://demo.lorbek.com.tr/app/mer%2Fkez/satislar", std::nullopt},
        {"https://demo.lorbek.com.tr/app/log%69n", std::nullopt},
        {"https://demo.lorbek.com.tr/app/merk%65z", PanelSayfasi{"merkez", ""}},
        {"https://demo.lorbek.com.tr/app/merkez/a%2Fb/c", PanelSayfasi{"merkez", "a%2Fb/c"}},
        {"https://demo.lorbek.com.tr/app/merkez/%C3%A7ay", PanelSayfasi{"merkez", "%C3%A7ay"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adres.toStdString());
        EXPECT_EQ(webAlani().ayir(QUrl(d.adres)), d.ayrim);
    }
    EXPECT_EQ(webAlani().ayir(std::nullopt), std::nullopt);

    // Sakin alanı işletme adreslerini ayırmaz, tersi de.
    const auto sakin =
        *WebAlani::adresten(QStringLiteral("https://demo.lorbek.com.tr"), QStringLiteral("sakin"));
    // Both areas share one origin and differ only in the panel name, so the first path part alone
    // decides which of them claims an address.
    EXPECT_EQ(sakin.ayir(QUrl("https://demo.lorbek.com.tr/sakin/site-a/aidat")),
              (PanelSayfasi{"site-a", "aidat"}));
    EXPECT_EQ(sakin.ayir(QUrl("https://demo.lorbek.com.tr/app/merkez")), std::nullopt);
    EXPECT_EQ(webAlani().ayir(QUrl("https://demo.lorbek.com.tr/sakin/site-a")), std::nullopt);
}

TEST(WebAlani, GirisVeCikisSayfalari) {
    struct Durum {
        QString adres;
        bool giris;
        bool cikis;
    };
    // The match is on exactly two path parts: a trailing slash or a query changes nothing, but a
    // further part such as /iki-adim makes it another page. Parts are compared decoded and with
    // letter case, so log%69n is the login page and LOGIN is not. An encoded slash stays inside
    // its part, so login%2F does not match either.
    const Durum durumlar[] = {
        {"https://demo.lorbek.com.tr/app/login", true, false},
        {"https://demo.lorbek.com.tr/app/login/", true, false},
        {"https://demo.lorbek.com.tr/app/login?next=/app/merkez", true, false},
        {"https://demo.lorbek.com.tr/app/login/iki-adim", false, false},
        {"https://demo.lorbek.com.tr/App/login", false, false},
        {"https://demo.lorbek.com.tr/app/LOGIN", false, false},
        {"https://demo.lorbek.com.tr/sakin/login", false, false},
        {"https://baska.com.tr/app/login", false, false},
        {"https://demo.lorbek.com.tr/app/logout", false, true},
        {"https://demo.lorbek.com.tr/app/logout/", false, true},
        {"https://demo.lorbek.com.tr/app/logout/x", false, false},
        // Kodlu "/" yolu bölmez: tek parça panel sayfası değildir.
        {"https://demo.lorbek.com.tr/app%2Flogin", false, false},
        {"https://demo.lorbek.com.tr/app/login%2F", false, false},
        {"https://demo.lorbek.com.tr/app%2Flogout", false, false},
        {"https://demo.lorbek.com.tr/app/log%69n", true, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adres.toStdString());
        // Both questions are asked for every row, so an address taken for sign-in and sign-out at
        // once would also fail.
        EXPECT_EQ(webAlani().girisSayfasi(QUrl(d.adres)), d.giris);
        EXPECT_EQ(webAlani().cikisSayfasi(QUrl(d.adres)), d.cikis);
    }
}
