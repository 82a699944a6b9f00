/*
 * Filters the shell's targets and web links against the summary shortcuts, and opens a chosen link
 * in the web panel. The set from kisayolKodlari is the kind of input the two filters expect, so
 * that nothing offered as a shortcut is listed twice. Opening waits for the setup scope's result
 * and turns it into an optional message.
 */
#include "ekranlar/kabuk/kabuk_baglantilari.h"

#include <QPointer>
#include <QWidget>

#include "arayuz/bildirim_cubugu.h"
#include "arayuz/ekran.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/duyur.h"

namespace lorbek {

int cubuktakiSayi(const QList<KabukHedefi>& hedefler, bool genis) {
    return genis ? int(hedefler.size()) : 4;
}

QSet<QString> kisayolKodlari(const std::optional<QString>& paket, const Izinler& aidat,
                             const Izinler& web, const QList<KabukHedefi>& hedefler, bool genis) {
    QSet<QString> s;
    const auto kisayollar =
        ozetKisayollari(alanTuruVarsayilan(paket), hedefler, webBaglantilari(paket, aidat, web),
                        cubuktakiSayi(hedefler, genis));
    for (const OzetKisayolu& k : kisayollar) s.insert(k.id);
    return s;
}

QList<WebBaglantisi> kalanBaglantilar(const QList<WebBaglantisi>& baglantilar,
                                      const QSet<QString>& kisayolKimlikleri) {
    QList<WebBaglantisi> l;
    for (const WebBaglantisi& b : baglantilar) {
        // Shortcut ids of web links carry the "web-" prefix while the links do not: a link with id
        // "rapor" is left out when the set holds "web-rapor".
        if (!kisayolKimlikleri.contains(QStringLiteral("web-") + b.id)) l << b;
    }
    return l;
}

// Returns positions in hedefler, not targets, so they can be used directly as selection indexes.
// With six targets and the last one a shortcut the result is {4}; with four or fewer it is empty.
QList<int> dahaCokHedefleri(const QList<KabukHedefi>& hedefler,
                            const QSet<QString>& kisayolKimlikleri) {
    QList<int> l;
    for (int i = 4; i < hedefler.size(); ++i) {
        if (!kisayolKimlikleri.contains(hedefler[i].id)) l << i;
    }
    return l;
}

std::optional<QString> webAcmaMesaji(WebAcmaSonucu sonuc) {
    switch (sonuc) {
        case WebAcmaSonucu::girisli:
            return std::nullopt;
        case WebAcmaSonucu::girisGerekebilir:
            return QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir.");
        case WebAcmaSonucu::acilamadi:
            return QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın.");
    }
    return std::nullopt;
}

QCoro::Task<WebAcmaSonucu> kabuktanWebAc(QWidget* baglam, WebBaglantisi baglanti) {
    EkranBekcisi bekci(baglam);
    auto acma = KurulumKapsami::of(baglam).webAc(baglanti.yol);
    const WebAcmaSonucu sonuc = co_await acma;
    // If the screen went away during the wait, the message is dropped but the caller still gets
    // the result.
    if (bekci.gitti()) co_return sonuc;
    if (const auto mesaj = webAcmaMesaji(sonuc)) {
        BildirimCubugu::bildir(bekci.ekran(), *mesaj);
        duyur(bekci.ekran(), *mesaj);
    }
    co_return sonuc;
}

}  // namespace lorbek
