// Web alanı kuralları ve indirme adı: abone adresinden alan, gezinme kararı, panel sayfası
// ayrımı, giriş/çıkış sayfaları; güvenli dosya adı. Özellikler: alanın kökeni kendi alanındadır
// ve yeniden okununca aynı alanı verir; güvenli ad "/", ters bölü, NUL ya da denetim karakteri
// taşımaz, "." ya da ".." değildir, boş değildir, 255 UTF-8 baytına ve 120 UTF-16 birimine sığar,
// eşi olmayan vekil taşımaz.
#include <QUrl>
#include <cstddef>
#include <cstdint>

#include "fuzz_ortami.h"
#include "masaustu/indirilenlere_kaydet.h"
#include "masaustu/web_alani.h"

using namespace lorbek;

namespace {

void webAlaniDenetle(fuzz::Okuyucu& o) {
    const QString panel = o.evet() ? QStringLiteral("app") : QStringLiteral("sakin");
    const std::optional<QString> adres = o.belki(120);
    const auto alan = WebAlani::adresten(adres, panel);
    const QString hedef = o.metin(200);
    const bool anaCerceve = o.evet();
    if (!alan) return;
    if (!alan->abone(alan->koken())) __builtin_trap();
    if (WebAlani::adresten(alan->koken().toString(), panel) != alan) __builtin_trap();
    (void)alan->kokSite();
    for (const QUrl& u : {QUrl(hedef, QUrl::TolerantMode), QUrl(hedef, QUrl::StrictMode),
                          QUrl(alan->koken().toString() + hedef, QUrl::TolerantMode)}) {
        (void)alan->karar(u, anaCerceve);
        const bool giris = alan->girisSayfasi(u);
        const bool cikis = alan->cikisSayfasi(u);
        const auto sayfa = alan->ayir(u);
        if ((giris || cikis || sayfa) && !alan->abone(u)) __builtin_trap();
        if (sayfa && (sayfa->slug.isEmpty() || sayfa->slug.contains(u'/'))) __builtin_trap();
    }
}

void dosyaAdiDenetle(fuzz::Okuyucu& o) {
    const QString ad = o.metin(1024);
    const std::optional<QString> tur = o.belki(80);
    const QString s = guvenliDosyaAdi(ad, tur);
    if (s.isEmpty() || s == u"." || s == u"..") __builtin_trap();
    if (s.size() > 120 || s.toUtf8().size() > 255) __builtin_trap();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'/' || c == u'\\' || c.unicode() == 0 || c.category() == QChar::Other_Control)
            __builtin_trap();
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            __builtin_trap();
        }
    }
    // Windows biçimi de boş olmayan adı bozmaz.
    (void)windowsDosyaAdi(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    fuzz::Okuyucu o(veri, boy);
    if (o.evet()) {
        webAlaniDenetle(o);
    } else {
        dosyaAdiDenetle(o);
    }
    return 0;
}
