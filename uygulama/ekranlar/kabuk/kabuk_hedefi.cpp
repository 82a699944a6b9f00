/*
 * Builds the shell's destinations, web panel links and summary shortcuts as plain values from the
 * package, the permission sets and the screen builders. paketHedefleri and webBaglantilari choose
 * what a firm gets, and ozetKisayollari then combines both results into at most six boxes. Nothing
 * is stored between calls, so a changed package or permission takes effect only when the lists are
 * computed again. The order of each list carries meaning, because ozetKisayollari treats the first
 * n destinations as already visible in the navigation.
 */
#include "ekranlar/kabuk/kabuk_hedefi.h"

#include <algorithm>

namespace lorbek {

namespace {

// Labels hold letters outside ASCII, so the byte strings are decoded as UTF-8.
KabukHedefi hedefYap(const char* id, const char* etiket, KabukSimgesi ikon, HedefGrubu grup,
                     std::optional<Qt::Key> kisayol, EkranKurucu ekran) {
    return {QString::fromUtf8(id), QString::fromUtf8(etiket), ikon, grup, kisayol,
            std::move(ekran)};
}

EkranKurucu kasaKurucusu(const HedefEkranlari& e, const QString& baslik) {
    // An empty builder must stay empty. Wrapped in the lambda it would look filled, and calling it
    // would throw std::bad_function_call.
    if (!e.gunlukKasa) return {};
    return [kur = e.gunlukKasa, baslik](QWidget* ust) { return kur(ust, baslik); };
}

KabukHedefi kasaHedefi(const HedefEkranlari& e) {
    return hedefYap("kasa", "Kasa", KabukSimgesi::cuzdan, HedefGrubu::listeler, std::nullopt,
                    kasaKurucusu(e, QStringLiteral("Günlük kasa")));
}
KabukHedefi kayitlarHedefi(const HedefEkranlari& e) {
    return hedefYap("kayitlar", "Kayıtlar", KabukSimgesi::onayliListe, HedefGrubu::kayitlar,
                    std::nullopt, e.kayitlar);
}
KabukHedefi ayarlarHedefi(const HedefEkranlari& e) {
    return hedefYap("ayarlar", "Ayarlar", KabukSimgesi::ayarlar, HedefGrubu::ayarlar, std::nullopt,
                    e.ayarlar);
}
KabukHedefi giderHedefi(const HedefEkranlari& e) {
    return hedefYap("gider", "Gider", KabukSimgesi::uzunFis, HedefGrubu::islemler, Qt::Key_F4,
                    e.gider);
}

// A missing list lets every permission through, while a list that is present but empty refuses
// them all.
bool aidatIzinli(const Izinler& izinler, const char* izin) {
    return !izinler || izinler->contains(QString::fromUtf8(izin));
}

}  // namespace

QString hedefGrubuEtiketi(HedefGrubu g) {
    switch (g) {
        case HedefGrubu::ozet:
            return QStringLiteral("Özet");
        case HedefGrubu::islemler:
            return QStringLiteral("İşlemler");
        case HedefGrubu::listeler:
            return QStringLiteral("Listeler");
        case HedefGrubu::kayitlar:
            return QStringLiteral("Kayıtlar");
        case HedefGrubu::ayarlar:
            return QStringLiteral("Ayarlar");
    }
    // Reached only for a value outside the enum. The switch has no default, so compilers can warn
    // when a new group is left out.
    return {};
}

QString hedefGrubuAdi(HedefGrubu g) {
    switch (g) {
        case HedefGrubu::ozet:
            return QStringLiteral("ozet");
        case HedefGrubu::islemler:
            return QStringLiteral("islemler");
        case HedefGrubu::listeler:
            return QStringLiteral("listeler");
        case HedefGrubu::kayitlar:
            return QStringLiteral("kayitlar");
        case HedefGrubu::ayarlar:
            return QStringLiteral("ayarlar");
    }
    return {};
}

QString hedefGrubuMetni(HedefGrubu g) {
    return QStringLiteral("HedefGrubu.") + hedefGrubuAdi(g);
}

// Order and duplicates are kept, so setDegerler sees a mere reordering of the destinations as a
// change.
QStringList hedefKimlikleri(const QList<KabukHedefi>& hedefler) {
    QStringList l;
    l.reserve(hedefler.size());
    for (const KabukHedefi& h : hedefler) l << h.id;
    return l;
}

KabukHedefi ozetHedefi(const HedefEkranlari& e) {
    return hedefYap("ozet", "Özet", KabukSimgesi::gosterge, HedefGrubu::ozet, std::nullopt, e.ozet);
}

// The order decides what counts as visible: with n = 4, ozet, satis, tahsilat and gider are in the
// bar, and listeler, kasa, kayitlar and ayarlar remain as shortcut candidates.
QList<KabukHedefi> varsayilanHedefler(const HedefEkranlari& e) {
    return {
        ozetHedefi(e),
        hedefYap("satis", "Satış", KabukSimgesi::satisNoktasi, HedefGrubu::islemler, Qt::Key_F2,
                 e.satis),
        hedefYap("tahsilat", "Tahsilat", KabukSimgesi::odemeler, HedefGrubu::islemler, Qt::Key_F3,
                 e.tahsilat),
        giderHedefi(e),
        hedefYap("listeler", "Listeler", KabukSimgesi::liste, HedefGrubu::listeler, std::nullopt,
                 e.listeler),
        kasaHedefi(e),
        kayitlarHedefi(e),
        ayarlarHedefi(e),
    };
}

QList<KabukHedefi> paketHedefleri(const std::optional<QString>& paket, const Izinler& aidat,
                                  const HedefEkranlari& e) {
    // An empty paket is unequal to both literals and so falls through to the default destinations.
    if (paket == QStringLiteral("apartman")) {
        QList<KabukHedefi> l{ozetHedefi(e)};
        // The id, label and key match the default tahsilat destination, but the screen comes from
        // aidatTahsilat.
        if (aidatIzinli(aidat, "aidat.tahsilat")) {
            l << hedefYap("tahsilat", "Tahsilat", KabukSimgesi::odemeler, HedefGrubu::islemler,
                          Qt::Key_F3, e.aidatTahsilat);
        }
        if (aidatIzinli(aidat, "aidat.gider")) l << giderHedefi(e);
        // Either permission is enough here. A set holding only aidat.rapor gives ozet, bolumler,
        // kasa, kayitlar and ayarlar, without tahsilat or gider.
        if (aidatIzinli(aidat, "aidat.tahsilat") || aidatIzinli(aidat, "aidat.rapor")) {
            l << hedefYap("bolumler", "Bölümler", KabukSimgesi::apartman, HedefGrubu::listeler,
                          std::nullopt, e.bolumler);
        }
        l << kasaHedefi(e) << kayitlarHedefi(e) << ayarlarHedefi(e);
        return l;
    }
    if (paket == QStringLiteral("kisisel")) {
        // gelir_gider takes F4, which giderHedefi uses in the other packages. hesaplarim shares
        // the gunlukKasa builder under its own title and id, so a search for "kasa" does not find
        // it.
        return {
            ozetHedefi(e),
            hedefYap("gelir_gider", "Gelir/Gider", KabukSimgesi::asagiYukari, HedefGrubu::islemler,
                     Qt::Key_F4, e.gelirGider),
            hedefYap("hesaplarim", "Hesaplarım", KabukSimgesi::cuzdan, HedefGrubu::listeler,
                     std::nullopt, kasaKurucusu(e, QStringLiteral("Hesaplarım"))),
            hedefYap("butce", "Bütçe", KabukSimgesi::pasta, HedefGrubu::listeler, std::nullopt,
                     e.butce),
            kayitlarHedefi(e),
            ayarlarHedefi(e),
        };
    }
    return varsayilanHedefler(e);
}

QList<WebBaglantisi> butunWebBaglantilari() {
    return {
        {QStringLiteral("borclandirma"), QStringLiteral("Aidat borçlandırma"),
         QStringLiteral("borclandir"), KabukSimgesi::artiliListe},
        {QStringLiteral("raporlar"), QStringLiteral("Raporlar"), QStringLiteral("raporlar"),
         KabukSimgesi::cubukGrafik},
        {QStringLiteral("ebelge"), QStringLiteral("e-Belge"), QStringLiteral("giden-e-belgeler"),
         KabukSimgesi::gidenPosta},
        {QStringLiteral("stok"), QStringLiteral("Stok"), QStringLiteral("stoktaki-urunler"),
         KabukSimgesi::envanter},
        {QStringLiteral("uretim"), QStringLiteral("Üretim"), QStringLiteral("uretim-emirleri"),
         KabukSimgesi::uretim},
        {QStringLiteral("personel"), QStringLiteral("Personel"), QStringLiteral("personeller"),
         KabukSimgesi::rozet},
    };
}

QList<WebBaglantisi> webBaglantilari(const std::optional<QString>& paket, const Izinler& aidat,
                                     const Izinler& web) {
    const auto tablo = butunWebBaglantilari();
    QStringList kimlikler;
    // A web list that is present decides alone, even when empty: it then gives no links and the
    // package is not consulted. Ids that the table lacks are dropped, because the loop walks the
    // table and not the set.
    if (web) {
        for (const WebBaglantisi& b : tablo) {
            if (web->contains(b.id)) kimlikler << b.id;
        }
    } else if (paket == QStringLiteral("ticari")) {
        kimlikler = {"raporlar", "ebelge", "stok", "uretim", "personel"};
    } else if (paket == QStringLiteral("esnaf")) {
        kimlikler = {"raporlar", "ebelge", "stok", "uretim"};
    } else if (paket == QStringLiteral("seyyar")) {
        kimlikler = {"raporlar", "ebelge"};
    } else if (paket == QStringLiteral("kisisel")) {
        kimlikler = {"raporlar"};
    } else if (paket == QStringLiteral("apartman")) {
        // The permission affects only this link; raporlar and personel are added regardless of the
        // aidat list.
        if (aidatIzinli(aidat, "aidat.borclandirma")) kimlikler << QStringLiteral("borclandirma");
        kimlikler << QStringLiteral("raporlar") << QStringLiteral("personel");
    }
    // The result follows the order of kimlikler. An id without a table entry adds nothing, and an
    // unknown or absent package leaves the list empty.
    QList<WebBaglantisi> l;
    for (const QString& id : std::as_const(kimlikler)) {
        for (const WebBaglantisi& b : tablo) {
            if (b.id == id) l << b;
        }
    }
    return l;
}

QList<OzetKisayolu> ozetKisayollari(AlanTuru tur, const QList<KabukHedefi>& hedefler,
                                    const QList<WebBaglantisi>& baglantilar, int n) {
    const bool ozetVar = std::any_of(hedefler.begin(), hedefler.end(),
                                     [](const KabukHedefi& h) { return h.id == u"ozet"; });
    if (!ozetVar) return {};
    // n may be negative or larger than the list. Clamping keeps the start index of the search
    // below valid: 0 makes every destination a candidate, and the full size leaves none.
    const qsizetype gosterilen = std::clamp<qsizetype>(n, 0, hedefler.size());
    QStringList tercih;
    switch (tur) {
        case AlanTuru::isletme:
            tercih = {"listeler", "kayitlar", "kasa"};
            break;
        case AlanTuru::apartman:
            tercih = {"kasa", "kayitlar"};
            break;
        case AlanTuru::kisisel:
            tercih = {"kayitlar"};
            break;
    }
    QList<OzetKisayolu> adaylar;
    // The outer loop runs over the preferences, so they set the order and not the shell. For
    // isletme with the default destinations and n = 4 the candidates are listeler, kayitlar, kasa,
    // although kasa stands before kayitlar in the shell.
    for (const QString& id : std::as_const(tercih)) {
        for (qsizetype i = gosterilen; i < hedefler.size(); ++i) {
            const KabukHedefi& h = hedefler[i];
            if (h.id == id) adaylar << OzetKisayolu{h.id, h.etiket, h.ikon, std::nullopt};
        }
    }
    // c is the number of boxes kept for destinations: none without candidates, otherwise one or
    // two, depending on the room the links leave. With three candidates, 2 links give m = 2 and c
    // = 2, so four boxes. 5 links give m = 1 and c = 1, so six boxes. 6 links also give c = 1, and
    // the last link is dropped.
    qsizetype c = 0;
    if (!adaylar.isEmpty()) {
        const qsizetype m = std::clamp<qsizetype>(6 - baglantilar.size(), 1, 2);
        c = std::clamp<qsizetype>(adaylar.size(), 1, m);
    }
    QList<OzetKisayolu> l;
    // Links come first and stop at 6 - c, which leaves room for the c destinations added after
    // them.
    for (qsizetype i = 0; i < baglantilar.size() && i < 6 - c; ++i) {
        const WebBaglantisi& b = baglantilar[i];
        l << OzetKisayolu{QStringLiteral("web-") + b.id, b.etiket, b.ikon, b};
    }
    // c never exceeds the number of candidates, so the index stays in range.
    for (qsizetype i = 0; i < c; ++i) l << adaylar[i];
    return l;
}

}  // namespace lorbek
