#include "veri/sema.h"

#include "json.h"
#include "json_alanlari.h"
#include "veri/baglanti.h"

namespace lorbek {

namespace {

// Tabloların son sütunlarıyla tanımları (görüntü şeması bunları kullanır).
constexpr const char* kCari =
    "cari(id INTEGER PRIMARY KEY, ad TEXT, ad_arama TEXT, vkn TEXT, telefon TEXT, bakiye TEXT, "
    "bakiye_saati TEXT, veri TEXT)";
constexpr const char* kUrun =
    "urun(id INTEGER PRIMARY KEY, ad TEXT, ad_arama TEXT, barkod TEXT, birim TEXT, kdv TEXT, "
    "stok TEXT, veri TEXT)";
constexpr const char* kFiyatListesi = "fiyat_listesi(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT)";
constexpr const char* kHesapIlk = "hesap(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT)";
constexpr const char* kHesap =
    "hesap(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT, bakiye TEXT, bakiye_saati TEXT)";
constexpr const char* kKategori = "kategori(id INTEGER PRIMARY KEY, ad TEXT, veri TEXT)";
constexpr const char* kUrunBirimBarkod =
    "urun_birim_barkod(barkod TEXT NOT NULL, urun_id INTEGER NOT NULL, "
    "PRIMARY KEY (barkod, urun_id))";

// Sürüm 6'nın dokuz ifadesi; şema öneki ilk "EXISTS "ten sonra eklenir.
constexpr const char* kSurum6[] = {
    "CREATE TABLE IF NOT EXISTS aidat_bolum(id INTEGER PRIMARY KEY, etiket TEXT, blok TEXT, "
    "tur TEXT, sira INTEGER)",
    "CREATE TABLE IF NOT EXISTS aidat_sakin(bolum_id INTEGER, cari_id INTEGER, rol TEXT, "
    "baslangic TEXT, bitis TEXT)",
    "CREATE INDEX IF NOT EXISTS aidat_sakin_bolum ON aidat_sakin(bolum_id)",
    "CREATE TABLE IF NOT EXISTS aidat_ozet(bolum_id INTEGER, cari_id INTEGER, acik TEXT, "
    "geciken TEXT, en_eski_vade TEXT, son_odeme TEXT)",
    "CREATE INDEX IF NOT EXISTS aidat_ozet_bolum ON aidat_ozet(bolum_id)",
    "CREATE TABLE IF NOT EXISTS aidat_borc(id INTEGER PRIMARY KEY, bolum_id INTEGER, "
    "cari_id INTEGER, aciklama TEXT, vade TEXT, acik TEXT, duzenleme TEXT)",
    "CREATE INDEX IF NOT EXISTS aidat_borc_bolum ON aidat_borc(bolum_id)",
    "CREATE TABLE IF NOT EXISTS gelir_kategori(id INTEGER PRIMARY KEY, ad TEXT, ust_id INTEGER)",
    "CREATE TABLE IF NOT EXISTS butce_limit(kategori_id INTEGER PRIMARY KEY, ad TEXT, "
    "limit_tl TEXT, harcanan TEXT)",
};

QString tablo(const char* tanim) {
    return QStringLiteral("CREATE TABLE ") + QLatin1String(tanim);
}

void calistir(Baglanti& db, std::initializer_list<QString> ifadeler) {
    for (const QString& ifade : ifadeler) db.calistir(ifade);
}

std::int64_t kullaniciSurumu(Baglanti& db) {
    return db.ilkSatir(QStringLiteral("PRAGMA user_version"))->operator[](0).tamsayi().value_or(0);
}

void birimBarkodlariniDoldur(Baglanti& db) {
    const auto satirlar =
        db.sorgu(QStringLiteral("SELECT id, veri FROM urun WHERE veri IS NOT NULL"));
    for (const Satir& s : satirlar) {
        const auto id = s.tamsayi(u"id");
        for (const QString& barkod : birimBarkodlari(s.metin(u"veri").value_or(QString()))) {
            db.calistir(
                QStringLiteral(
                    "INSERT OR IGNORE INTO urun_birim_barkod(barkod, urun_id) VALUES (?, ?)"),
                {barkod, id});
        }
    }
}

void v6ApartmanTemizligi(Baglanti& db) {
    const auto satir =
        db.ilkSatir(QStringLiteral("SELECT deger FROM meta WHERE anahtar = 'company'"));
    if (!satir) return;
    // NULL değer "null" metni gibi çözülür: nesne değildir.
    const std::string metin = utf8((*satir)[0].metin().value_or(QStringLiteral("null")));
    const Json firma = jsonOku<Json>(metin);
    if (firma.is_discarded() || !firma.is_object()) return;
    const auto surum = firma.find("edition");
    if (surum == firma.end() || *surum != "apartman") return;
    calistir(db, {QStringLiteral("DELETE FROM meta WHERE anahtar = 'snapshot_cursor'"),
                  QStringLiteral("UPDATE cari SET telefon = NULL"),
                  QStringLiteral("UPDATE cari SET veri = json_set(veri, '$.phone', NULL) "
                                 "WHERE veri IS NOT NULL AND json_valid(veri)")});
}

}  // namespace

QStringList birimBarkodlari(const QString& veri) {
    const SiraliJson j = jsonOku<SiraliJson>(utf8(veri));
    return j.is_discarded() ? QStringList() : birimBarkodlari(j);
}

QStringList birimBarkodlari(const SiraliJson& j) {
    QStringList barkodlar;
    if (!j.is_object()) return barkodlar;
    const SiraliJson* birimler = listeDegeri(j, "units");
    if (!birimler) return barkodlar;
    for (const SiraliJson& birim : *birimler) {
        const auto barkod = metinDegeri(birim, "barcode");
        if (barkod && !barkod->isEmpty()) barkodlar << *barkod;
    }
    return barkodlar;
}

void semaKur(Baglanti& db) {
    const std::int64_t v = kullaniciSurumu(db);
    if (v > kSemaSurumu) {
        throw DurumHatasi(
            QStringLiteral("Yerel veritabanı daha yeni bir uygulama sürümüne ait (şema %1).")
                .arg(v));
    }
    if (v == kSemaSurumu) return;
    db.islem([&] {
        if (v < 1) {
            calistir(
                db, {QStringLiteral("CREATE TABLE meta(anahtar TEXT PRIMARY KEY, deger TEXT)"),
                     tablo(kCari), QStringLiteral("CREATE INDEX cari_ad_arama ON cari(ad_arama)"),
                     tablo(kUrun), QStringLiteral("CREATE INDEX urun_barkod ON urun(barkod)"),
                     QStringLiteral("CREATE INDEX urun_ad_arama ON urun(ad_arama)"),
                     tablo(kFiyatListesi), tablo(kHesapIlk), tablo(kKategori),
                     QStringLiteral(
                         "CREATE TABLE giden(device_seq INTEGER PRIMARY KEY, "
                         "client_uuid TEXT UNIQUE NOT NULL, tur TEXT NOT NULL, zarf TEXT NOT NULL, "
                         "durum TEXT NOT NULL DEFAULT 'bekliyor', olusturma TEXT NOT NULL)"),
                     QStringLiteral("CREATE INDEX giden_durum ON giden(durum, device_seq)"),
                     QStringLiteral(
                         "CREATE TABLE sonuc(client_uuid TEXT PRIMARY KEY, durum TEXT, "
                         "final_number TEXT, result_type TEXT, result_id INTEGER, uyarilar TEXT, "
                         "kod TEXT, mesaj TEXT, islenme TEXT)"),
                     QStringLiteral("CREATE TABLE ek(client_uuid TEXT PRIMARY KEY, yol TEXT, "
                                    "yuklendi TEXT)"),
                     QStringLiteral("INSERT INTO meta(anahtar, deger) VALUES "
                                    "('next_device_seq', '1'), ('next_offline_seq', '1')")});
        }
        if (v < 2) {
            calistir(db, {tablo(kUrunBirimBarkod),
                          QStringLiteral("CREATE INDEX urun_birim_barkod_urun ON "
                                         "urun_birim_barkod(urun_id)"),
                          QStringLiteral("ALTER TABLE hesap ADD COLUMN bakiye TEXT"),
                          QStringLiteral("ALTER TABLE hesap ADD COLUMN bakiye_saati TEXT")});
        }
        if (v < 3) db.calistir(QStringLiteral("ALTER TABLE ek ADD COLUMN ret TEXT"));
        if (v < 4) db.calistir(QStringLiteral("ALTER TABLE giden ADD COLUMN fis TEXT"));
        if (v < 5) db.calistir(QStringLiteral("ALTER TABLE ek ADD COLUMN ret_zamani TEXT"));
        if (v < 6) {
            for (const char* ifade : kSurum6) db.calistir(QLatin1String(ifade));
            if (v > 0) v6ApartmanTemizligi(db);
        }
        if (v < 7) {
            calistir(db, {QStringLiteral("ALTER TABLE giden ADD COLUMN kullanici_id INTEGER"),
                          QStringLiteral("ALTER TABLE sonuc ADD COLUMN kullanici_id INTEGER")});
        }
        if (v == 1) birimBarkodlariniDoldur(db);
        db.calistir(QStringLiteral("PRAGMA user_version = %1").arg(kSemaSurumu));
    });
}

void goruntuSemasiKur(Baglanti& db, const QString& sema) {
    // Şema adı SQL'e metin olarak girer: yalnız bilinen iki ad.
    if (sema != u"g" && sema != u"main") {
        throw ArgumanHatasi(QStringLiteral("sema"), sema,
                            QStringLiteral("Şema g ya da main olmalı."));
    }
    const QString on = sema + u'.';
    auto tabloEksikse = [&](const char* tanim) {
        return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + on + QLatin1String(tanim);
    };
    auto indeks = [&](const char* ad, const char* hedef) {
        return QStringLiteral("CREATE INDEX IF NOT EXISTS ") + on + QLatin1String(ad) +
               QStringLiteral(" ON ") + QLatin1String(hedef);
    };
    calistir(db, {tabloEksikse("goruntu_meta(anahtar TEXT PRIMARY KEY, deger TEXT)"),
                  tabloEksikse(kCari), indeks("cari_ad_arama", "cari(ad_arama)"),
                  tabloEksikse(kUrun), indeks("urun_barkod", "urun(barkod)"),
                  indeks("urun_ad_arama", "urun(ad_arama)"), tabloEksikse(kFiyatListesi),
                  tabloEksikse(kHesap), tabloEksikse(kKategori), tabloEksikse(kUrunBirimBarkod),
                  indeks("urun_birim_barkod_urun", "urun_birim_barkod(urun_id)")});
    for (const char* ifade : kSurum6) {
        QString s = QLatin1String(ifade);
        const qsizetype i = s.indexOf(QLatin1String("EXISTS ")) + 7;
        s.insert(i, on);
        db.calistir(s);
    }
}

}  // namespace lorbek
