/*
 * Fills a table of functions that each build one target screen under the parent they are given.
 * Building the table creates no screen; the shell calls an entry when that target is first opened.
 * The clock is captured by value, so the entries that take it share the one passed in here.
 */
#include "ekranlar/isletme/hedef_ekranlari.h"

#include "arayuz/tema.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "ekranlar/aidat/bolumler_ekrani.h"
#include "ekranlar/ayarlar/ayarlar_ekrani.h"
#include "ekranlar/defter/gider_ekrani.h"
#include "ekranlar/defter/gunluk_kasa_ekrani.h"
#include "ekranlar/defter/kayitlar_ekrani.h"
#include "ekranlar/defter/listeler_ekrani.h"
#include "ekranlar/defter/ozet_ekrani.h"
#include "ekranlar/defter/tahsilat_ekrani.h"
#include "ekranlar/kisisel/butce_ekrani.h"
#include "ekranlar/kisisel/gelir_gider_ekrani.h"
#include "ekranlar/satis/satis_ekrani.h"

namespace lorbek {

HedefEkranlari hedefEkranlari(Saat saat) {
    HedefEkranlari e;
    e.ozet = [saat](QWidget* ust) -> QWidget* {
        // The theme subscription is tied to the new screen itself, and its callback keeps a plain
        // pointer to that same screen.
        auto* ozet = new OzetEkrani(saat, ust);
        // Kısayol kutuları uygulamanın yazı ölçeğiyle büyür; tercih değişince tema bildirir.
        temayiIzle(ozet, [ozet](const Tema& t) { ozet->setYaziOlcegi(t.yaziOlcegi); });
        return ozet;
    };
    e.satis = [](QWidget* ust) -> QWidget* { return new SatisEkrani({}, {}, ust); };
    e.tahsilat = [](QWidget* ust) -> QWidget* { return new TahsilatEkrani(ust); };
    e.gider = [](QWidget* ust) -> QWidget* { return new GiderEkrani(ust); };
    e.listeler = [saat](QWidget* ust) -> QWidget* { return new ListelerEkrani(saat, ust); };
    e.kayitlar = [saat](QWidget* ust) -> QWidget* { return new KayitlarEkrani(saat, ust); };
    e.ayarlar = [](QWidget* ust) -> QWidget* { return new AyarlarEkrani(ust); };
    e.aidatTahsilat = [saat](QWidget* ust) -> QWidget* {
        return new AidatTahsilatEkrani(std::nullopt, ust, saat);
    };
    // Some constructors take the parent before the clock and others after it, so a new entry must
    // follow the order of its own screen.
    e.bolumler = [saat](QWidget* ust) -> QWidget* { return new BolumlerEkrani(ust, saat); };
    e.gelirGider = [saat](QWidget* ust) -> QWidget* { return new GelirGiderEkrani(ust, saat); };
    e.butce = [saat](QWidget* ust) -> QWidget* { return new ButceEkrani(ust, saat); };
    // This entry also takes a title, which the caller supplies when it builds the screen.
    e.gunlukKasa = [saat](QWidget* ust, const QString& baslik) -> QWidget* {
        return new GunlukKasaEkrani(baslik, saat, ust);
    };
    return e;
}

}  // namespace lorbek
