/*
 * Downloads the server's snapshot page by page and writes each page to the local database in one
 * transaction. indir starts indirIc, which requests a page by cursor, has its contacts and
 * products converted off the GUI thread, and queues the write while the next page is already
 * requested. The cursor is stored in the same transaction as the rows, so a later download
 * continues after the last page written. Writes run in page order and share a failure flag that
 * stops the ones behind a failed page. After the final page the product name index is completed in
 * short steps.
 */
#include "esitleme/anlik_goruntu.h"

#include "ag/api_hatasi.h"
#include "altyapi/is_parcacigi.h"
#include "esitleme/json_degeri.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

#include <atomic>

namespace lorbek {

namespace {

ApiHatasi beklenmeyenYanit(int durum) {
    return ApiHatasi(QStringLiteral("invalid_response"),
                     QStringLiteral("Sunucu beklenmeyen bir yanıt verdi."), durum);
}

const SiraliJson& liste(const SiraliJson& nesne, const char* anahtar) {
    // The empty array is static because a reference is returned. A missing list therefore behaves
    // like an empty one; otherwise the reference points into nesne, which must outlive its use.
    static const SiraliJson bos = SiraliJson::array();
    const SiraliJson* l = listeDegeri(nesne, anahtar);
    return l ? *l : bos;
}

// Kimlikler 64 bite sığan JSON sayısı olmalı; kesirli sayının kesri atılır.
std::int64_t kimlik(const SiraliJson& nesne, const char* anahtar) {
    const SiraliJson* d = alanDegeri(nesne, anahtar);
    if (const auto id = d ? kesikTamsayiOku(*d) : std::nullopt) return *id;
    // A missing or unusable id throws instead of skipping the row, so one such entry makes the
    // whole page fail and roll back.
    throw BicimHatasi::sayi(d ? jsonMetni(*d) : QStringLiteral("yok"));
}

Deger istegeBagliKimlik(const SiraliJson& nesne, const char* anahtar) {
    const auto it = nesne.find(anahtar);
    // Missing and null both give an empty value; anything else goes through kimlik and throws if
    // it is not a usable id.
    if (it == nesne.end() || it->is_null()) return {};
    return kimlik(nesne, anahtar);
}

bool silinmis(const SiraliJson& e) {
    return dogruMu(e, "deleted");
}

// Ad: yoksa boş metin, metin değilse metin biçimi.
QString ad(const SiraliJson& e) {
    return metinBicimi(e, "name").value_or(QString());
}

// Metin ya da null olmalı; başka tür sayfayı bozar.
std::optional<QString> metinYaDaBos(const SiraliJson& e, const char* anahtar) {
    const auto it = e.find(anahtar);
    if (it == e.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        throw BicimHatasi(
            QStringLiteral("Anlık görüntüde \"%1\" metin olmalı.").arg(QLatin1String(anahtar)));
    }
    return qmetin(it->get<std::string>());
}

// Sayfa boyunca elde tutulan hazır ifade: ilk kullanımda bir kez hazırlanır, her satırda yalnız
// bağlanıp çalıştırılır.
class SayfaIfadesi {
  public:
    SayfaIfadesi(Baglanti& db, QString sql) : db_(db), sql_(std::move(sql)) {}
    void calistir(const Degerler& degerler) {
        // Preparation waits for the first row, so a page whose list is empty prepares nothing for
        // it. The object keeps a reference to the connection and must not outlive it.
        if (!ifade_) ifade_.emplace(db_.hazirla(sql_));
        ifade_->baglaHepsi(degerler);
        while (ifade_->adim()) {
        }
        // The statement is stepped to its end and then reset, so that the next row's values can be
        // bound to it.
        ifade_->sifirla();
    }

  private:
    Baglanti& db_;
    QString sql_;
    std::optional<Ifade> ifade_;
};

// Empties the four tables only. The matching meta entries aidat_saati and aidat_kisaltilmis are
// left to the caller: aidatYaz rewrites them, and sayfaYaz writes them as empty when the data is
// dropped.
void aidatTemizle(Veritabani& vt) {
    Baglanti& db = vt.db();
    for (const char* t : {"aidat_bolum", "aidat_sakin", "aidat_ozet", "aidat_borc"})
        db.calistir(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

void aidatYaz(Veritabani& vt, const SiraliJson& aidat) {
    Baglanti& db = vt.db();
    // The payload is a full replacement, not a set of changes: units, residents and debts that it
    // doesn't contain disappear. The page's transaction keeps the old rows if a later step throws.
    aidatTemizle(vt);
    SayfaIfadesi bolumYaz(db, QStringLiteral("INSERT INTO aidat_bolum(id, etiket, blok, tur, sira) "
                                             "VALUES (?, ?, ?, ?, ?)"));
    SayfaIfadesi sakinYaz(db, QStringLiteral("INSERT INTO aidat_sakin(bolum_id, cari_id, rol, "
                                             "baslangic, bitis) VALUES (?, ?, ?, ?, ?)"));
    std::int64_t sira = 0;
    for (const SiraliJson& b : liste(aidat, "units")) {
        if (!b.is_object()) continue;
        const std::int64_t id = kimlik(b, "id");
        // sira keeps the server's order and counts only the entries written: for an object, a
        // number and another object, the two units get 0 and 1.
        bolumYaz.calistir(
            {id, jsonDegeri(b, "label"), jsonDegeri(b, "block"), jsonDegeri(b, "type"), sira++});
        for (const SiraliJson& s : liste(b, "residents")) {
            if (!s.is_object()) continue;
            sakinYaz.calistir({id, kimlik(s, "contact_id"), jsonDegeri(s, "role"),
                               jsonDegeri(s, "starts_on"), jsonDegeri(s, "ends_on")});
        }
    }
    SayfaIfadesi ozetYaz(db, QStringLiteral("INSERT INTO aidat_ozet(bolum_id, cari_id, acik, "
                                            "geciken, en_eski_vade, son_odeme) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"));
    for (const SiraliJson& d : liste(aidat, "debts")) {
        if (!d.is_object()) continue;
        // A debt summary may lack a contact, hence the optional id here; residents and open
        // charges must name one, or the page fails.
        ozetYaz.calistir({kimlik(d, "unit_id"), istegeBagliKimlik(d, "contact_id"),
                          metinBicimi(d, "open"), metinBicimi(d, "overdue"),
                          jsonDegeri(d, "oldest_due"), jsonDegeri(d, "last_payment")});
    }
    SayfaIfadesi borcYaz(db, QStringLiteral("INSERT INTO aidat_borc(id, bolum_id, cari_id, "
                                            "aciklama, vade, acik, duzenleme) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const SiraliJson& o : liste(aidat, "open_charges")) {
        if (!o.is_object()) continue;
        borcYaz.calistir({kimlik(o, "id"), kimlik(o, "unit_id"), kimlik(o, "contact_id"),
                          jsonDegeri(o, "description"), jsonDegeri(o, "due_on"),
                          metinBicimi(o, "open"), jsonDegeri(o, "issued_on")});
    }
    vt.metaYaz(QStringLiteral("aidat_saati"), metinDegeri(aidat, "at"));
    // Stored as "1" or as no value, not as "0", so a reader has to test for presence.
    const bool kisaltilmis = dogruMu(aidat, "truncated");
    vt.metaYaz(QStringLiteral("aidat_kisaltilmis"),
               kisaltilmis ? std::optional<QString>(QStringLiteral("1")) : std::nullopt);
}

// Son sayfada "aidat" yokken: izinler aidat listesinde ne tahsilat ne rapor varsa aidat silinir.
bool aidatYetkisiYok(const SiraliJson& veri) {
    const auto izin = veri.find("permissions");
    // An absent or malformed permission list is not taken as a lost permission: the answer is
    // false and the stored data stays.
    if (izin == veri.end() || !izin->is_object()) return false;
    const auto a = izin->find("aidat");
    if (a == izin->end() || !a->is_array()) return false;
    for (const SiraliJson& y : *a) {
        if (y == "aidat.tahsilat" || y == "aidat.rapor") return false;
    }
    // An empty list also arrives here and counts as no permission.
    return true;
}

// The index functions need the schema by name. Page writes and the final index build both take it
// from here, so that they work on the same index.
QString urunSemasi(const Veritabani& vt) {
    return vt.paylasimli() ? QStringLiteral("g") : QStringLiteral("main");
}

// Profil, iş istendikten sonra değişmiş olabilir: neslin bağlantının kilidi altında yeniden
// sınanması işin başka bir kullanıcının profiline yazılmasını önler.
void nesliSina(Veritabani& vt, int nesil) {
    // nesil is the value indirIc read at its start. If it was 3 and the connection is now at 4,
    // the write throws before touching a row. Databases that are not shared skip the test.
    if (vt.paylasimli() && vt.baglamaNesli() != nesil) {
        throw ApiHatasi(QStringLiteral("user_changed"),
                        QStringLiteral("Kullanıcı değişti; veri indirme durduruldu."), 0);
    }
}

// Sayfanın carileri ve ürünleri, yazılacak değerlere çevrilmiş: çeviri yığın havuzunda, bir önceki
// sayfanın yazımıyla aynı anda yapılır; yazma kuyruğundaki yazım yalnız SQL'dir. Bozuk bir öğede
// çeviri durur; hata, yazım o öğeye geldiğinde atılır (sayfa eskisi gibi bütünüyle geri alınır,
// hatalar eskisi gibi sırayla bildirilir).
struct HazirUrun {
    std::int64_t id = 0;
    // When set, only id is filled and the remaining fields keep their empty defaults.
    bool silinecek = false;
    QString ad;
    QString arama;
    std::optional<QString> barkod;
    std::optional<QString> birim;
    std::optional<QString> kdv;
    std::optional<QString> stok;
    QString veri;
    QStringList birimBarkodlari;
};
// Bir cari: silinecekse yalnız kimliği, değilse upsert'ün sekiz değeri.
struct HazirCari {
    bool silinecek = false;
    Degerler degerler;
};
// Each list holds the entries converted before its error, and the error pointer is null when the
// list went through whole. The two errors are kept apart so that sayfaYaz can raise the one for
// contacts before it starts on products.
struct HazirUrunler {
    std::vector<HazirCari> cariler;
    std::exception_ptr cariHatasi;
    std::vector<HazirUrun> urunler;
    std::exception_ptr hata;
};

void carileriHazirla(const SiraliJson& veri, HazirUrunler& h) {
    const SiraliJson& ogeler = liste(veri, "contacts");
    h.cariler.reserve(ogeler.size());
    try {
        for (const SiraliJson& e : ogeler) {
            // An entry that is not an object is skipped silently, in contrast to an object with a
            // bad id, which ends the conversion.
            if (!e.is_object()) continue;
            const std::int64_t id = kimlik(e, "id");
            if (silinmis(e)) {
                h.cariler.push_back({true, {id}});
            } else {
                const QString a = ad(e);
                // The values are bound by position, so their order must match the columns of the
                // INSERT into cari in sayfaYaz: id, ad, ad_arama, vkn, telefon, bakiye,
                // bakiye_saati, veri.
                h.cariler.push_back(
                    {false,
                     {id, a, aramaMetni(a), jsonDegeri(e, "tax_number"), jsonDegeri(e, "phone"),
                      jsonDegeri(e, "balance"), jsonDegeri(e, "balance_at"), jsonMetni(e)}});
            }
        }
    } catch (...) {
        h.cariHatasi = std::current_exception();
    }
}

HazirUrunler urunleriHazirla(const SiraliJson& veri) {
    HazirUrunler h;
    // A contact error is stored in h and does not come out as an exception, so the products are
    // converted in any case.
    carileriHazirla(veri, h);
    const SiraliJson& ogeler = liste(veri, "items");
    h.urunler.reserve(ogeler.size());
    try {
        for (const SiraliJson& e : ogeler) {
            if (!e.is_object()) continue;
            HazirUrun u;
            u.id = kimlik(e, "id");
            if (silinmis(e)) {
                u.silinecek = true;
            } else {
                u.ad = ad(e);
                u.arama = aramaMetni(u.ad);
                // Barcode and unit accept only text or null and throw on a number, whereas
                // vat_rate and stock are turned into text from other types.
                u.barkod = metinYaDaBos(e, "barcode");
                u.birim = metinYaDaBos(e, "unit");
                u.kdv = metinBicimi(e, "vat_rate");
                u.stok = metinBicimi(e, "stock");
                u.veri = jsonMetni(e);
                // Birim barkodları elimizdeki öğeden: yazılan JSON metni yeniden çözülmez.
                u.birimBarkodlari = birimBarkodlari(e);
            }
            // The entry is added only after all its fields were read, so a half-converted product
            // never reaches the write.
            h.urunler.push_back(std::move(u));
        }
    } catch (...) {
        h.hata = std::current_exception();
    }
    return h;
}

// Opens no transaction itself; the caller must wrap it in one, since it can throw midway and
// relies on the rollback. The order matters too: rows are inserted first, and the balance and
// stock updates follow because they only change rows that exist.
void sayfaYaz(Veritabani& vt, const SiraliJson& veri, const HazirUrunler& urunler, bool son,
              An sunucuSaati, const QString& sonrakiImlec, const std::optional<QString>& uyari) {
    Baglanti& db = vt.db();

    {
        SayfaIfadesi sil(db, QStringLiteral("DELETE FROM cari WHERE id = ?"));
        SayfaIfadesi yaz(
            db, QStringLiteral("INSERT INTO cari(id, ad, ad_arama, vkn, telefon, bakiye, "
                               "bakiye_saati, veri) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                               "ON CONFLICT(id) DO UPDATE SET ad = excluded.ad, "
                               "ad_arama = excluded.ad_arama, vkn = excluded.vkn, "
                               "telefon = excluded.telefon, bakiye = excluded.bakiye, "
                               "bakiye_saati = excluded.bakiye_saati, veri = excluded.veri"));
        // Entries are applied in the order of the page, so if an id occurs twice the later entry
        // wins.
        for (const HazirCari& c : urunler.cariler) {
            if (c.silinecek) {
                sil.calistir(c.degerler);
            } else {
                yaz.calistir(c.degerler);
            }
        }
        // Thrown after the contacts that preceded the bad entry; the rollback then removes those
        // as well.
        if (urunler.cariHatasi) std::rethrow_exception(urunler.cariHatasi);
    }

    {
        std::optional<Veritabani::UrunYazici> urunYazici;
        SayfaIfadesi urunSil(db, QStringLiteral("DELETE FROM urun WHERE id = ?"));
        SayfaIfadesi barkodSil(db,
                               QStringLiteral("DELETE FROM urun_birim_barkod WHERE urun_id = ?"));
        for (const HazirUrun& u : urunler.urunler) {
            if (u.silinecek) {
                urunSil.calistir({u.id});
                // Unit barcodes live in their own table and are removed along with the product, so
                // that no barcode keeps pointing to a deleted id.
                barkodSil.calistir({u.id});
            } else {
                // The writer is created at the first product to be stored, so a page with no
                // products or only deletions does without it.
                if (!urunYazici) urunYazici.emplace(db);
                urunYazici->yaz(u.id, u.ad, u.arama, u.barkod, u.birim, u.kdv, u.stok, u.veri,
                                u.birimBarkodlari);
            }
        }
        if (urunler.hata) std::rethrow_exception(urunler.hata);
    }

    for (const auto& [anahtar, tablo] :
         {std::pair("price_lists", "fiyat_listesi"), std::pair("accounts", "hesap"),
          std::pair("categories", "kategori")}) {
        // Table names cannot be bound as parameters, so they are joined into the SQL; they come
        // from the literals in the loop head, not from the page.
        const QString t = QLatin1String(tablo);
        SayfaIfadesi sil(db, QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE id = ?"));
        SayfaIfadesi yaz(db, QStringLiteral("INSERT INTO ") + t +
                                 QStringLiteral("(id, ad, veri) VALUES (?, ?, ?) ON CONFLICT(id) "
                                                "DO UPDATE SET ad = excluded.ad, "
                                                "veri = excluded.veri"));
        for (const SiraliJson& e : liste(veri, anahtar)) {
            if (!e.is_object()) continue;
            const std::int64_t id = kimlik(e, "id");
            if (silinmis(e)) {
                sil.calistir({id});
            } else {
                yaz.calistir({id, jsonDegeri(e, "name"), jsonMetni(e)});
            }
        }
    }

    const QString sunucuSaatiMetni = isoMetni(sunucuSaati);
    for (const auto& [anahtar, tablo] :
         {std::pair("balances", "cari"), std::pair("account_balances", "hesap")}) {
        // This is a plain UPDATE: an id that is not in the table changes nothing. It runs after
        // the inserts so that a contact new in this page gets its balance, and it replaces the
        // balance the contact entry brought.
        SayfaIfadesi yaz(db, QStringLiteral("UPDATE ") + QLatin1String(tablo) +
                                 QStringLiteral(" SET bakiye = ?, bakiye_saati = ? WHERE id = ?"));
        for (const SiraliJson& e : liste(veri, anahtar)) {
            if (!e.is_object()) continue;
            const std::int64_t id = kimlik(e, "id");
            const auto zaman = e.find("balance_at");
            // A balance without its own time, or with null, is stamped with the server's time, the
            // same text that is stored as snapshot_server_time.
            const Deger saat =
                zaman == e.end() || zaman->is_null() ? Deger(sunucuSaatiMetni) : jsonDegeri(*zaman);
            yaz.calistir({jsonDegeri(e, "balance"), saat, id});
        }
    }
    {
        SayfaIfadesi yaz(db, QStringLiteral("UPDATE urun SET stok = ? WHERE id = ?"));
        for (const SiraliJson& e : liste(veri, "stock")) {
            if (!e.is_object()) continue;
            const std::int64_t id = kimlik(e, "id");
            yaz.calistir({jsonDegeri(e, "stock"), id});
        }
    }

    // When the page has no company object the stored one stays. The company_id saved here is what
    // the next download sends with its requests.
    if (const auto sirket = veri.find("company"); sirket != veri.end() && sirket->is_object()) {
        vt.metaYaz(QStringLiteral("company"), jsonMetni(*sirket));
        if (const auto id = metinBicimi(*sirket, "id"))
            vt.metaYaz(QStringLiteral("company_id"), id);
    }

    // Unlike company, these five are overwritten by every page: a missing key is stored as the
    // JSON text null, so a value from an earlier page does not survive. Tercihler reads
    // "accessibility" and takes null as the default record.
    for (const char* anahtar : {"permissions", "pos", "pos_registers", "device", "accessibility"}) {
        const auto it = veri.find(anahtar);
        vt.metaYaz(QLatin1String(anahtar),
                   it == veri.end() ? QStringLiteral("null") : jsonMetni(*it));
    }
    {
        const auto cihaz = veri.find("device");
        // The series is copied out of device into its own entry; "null" stands there when device
        // or the field is missing.
        QString seri = QStringLiteral("null");
        if (cihaz != veri.end() && cihaz->is_object()) {
            if (const auto s = cihaz->find("ebelge_series"); s != cihaz->end())
                seri = jsonMetni(*s);
        }
        vt.metaYaz(QStringLiteral("ebelge_series"), seri);
    }

    // Earlier pages leave these two untouched. On the last page a value that is missing or not an
    // object clears what an older download stored.
    if (son) {
        for (const char* anahtar : {"upcoming_due", "summary"}) {
            const auto it = veri.find(anahtar);
            vt.metaYaz(QLatin1String(anahtar), it != veri.end() && it->is_object()
                                                   ? std::optional<QString>(jsonMetni(*it))
                                                   : std::nullopt);
        }
    }

    if (const auto aidat = veri.find("aidat"); aidat != veri.end() && aidat->is_object()) {
        // Three outcomes: an object replaces the data, an explicit null or a last page without the
        // permissions clears it, and otherwise it stays. A middle page that simply lacks the key
        // therefore changes nothing.
        aidatYaz(vt, *aidat);
    } else if ((aidat != veri.end() && aidat->is_null()) || (son && aidatYetkisiYok(veri))) {
        aidatTemizle(vt);
        vt.metaYaz(QStringLiteral("aidat_saati"), std::nullopt);
        vt.metaYaz(QStringLiteral("aidat_kisaltilmis"), std::nullopt);
    }

    if (const auto gelir = veri.find("income_categories");
        gelir != veri.end() && gelir->is_array()) {
        // A present array replaces the whole table, so an empty one empties it; without the key
        // the old categories remain.
        db.calistir(QStringLiteral("DELETE FROM gelir_kategori"));
        SayfaIfadesi yaz(
            db, QStringLiteral("INSERT INTO gelir_kategori(id, ad, ust_id) VALUES (?, ?, ?)"));
        for (const SiraliJson& e : *gelir) {
            if (!e.is_object()) continue;
            yaz.calistir({kimlik(e, "id"), jsonDegeri(e, "name"), jsonDegeri(e, "parent_id")});
        }
    }

    if (const auto butce = veri.find("budget_limits"); butce != veri.end() && butce->is_object()) {
        db.calistir(QStringLiteral("DELETE FROM butce_limit"));
        SayfaIfadesi yaz(db, QStringLiteral("INSERT INTO butce_limit(kategori_id, ad, limit_tl, "
                                            "harcanan) VALUES (?, ?, ?, ?)"));
        for (const SiraliJson& e : liste(*butce, "rows")) {
            if (!e.is_object()) continue;
            yaz.calistir({kimlik(e, "category_id"), jsonDegeri(e, "name"), metinBicimi(e, "limit"),
                          metinBicimi(e, "spent")});
        }
        vt.metaYaz(QStringLiteral("butce_ayi"), metinDegeri(*butce, "month"));
        vt.metaYaz(QStringLiteral("butce_saati"), metinDegeri(*butce, "at"));
    }

    if (vt.paylasimli()) {
        if (const auto profil = metinDegeri(veri, "profile"))
            vt.metaYaz(QStringLiteral("profil"), profil);
    }

    vt.metaYaz(QStringLiteral("snapshot_server_time"), sunucuSaatiMetni);
    // Must stay in the same transaction as the rows. If the cursor were saved on its own, an
    // interruption could skip a page that was never written, or repeat one that was.
    vt.metaYaz(QStringLiteral("snapshot_cursor"), sonrakiImlec);
    if (son) vt.metaYaz(QStringLiteral("kismi_uyari"), uyari);
}

QCoro::Task<AnlikGoruntuSonucu> indirIc(ApiIstemcisi api, std::shared_ptr<Veritabani> vt,
                                        AnlikGoruntu::ProfilDegisti profilDegisti) {
    const auto sirket = vt->metaTamsayi(QStringLiteral("company_id"));
    const int nesil = vt->baglamaNesli();
    // The stored cursor makes this a continuation. Without one the first request carries no cursor
    // parameter.
    std::optional<QString> imlec = vt->meta(QStringLiteral("snapshot_cursor"));
    An sunucuSaati{};
    std::optional<QString> uyari;

    // Her isteğin yanıtının geldiği an (cihazın saatiyle), gövdesi çözülmeden: fark o ana göre
    // ölçülür, çözümün ve önceki sayfanın yazımının süresi farka girmez.
    struct Istenen {
        QCoro::Task<ApiYaniti> gorev;
        std::shared_ptr<std::optional<An>> geldi;
    };
    const auto sayfaIste = [&api, sirket, vt](const std::optional<QString>& imlec) {
        ApiIstemcisi::Sorgu sorgu;
        if (sirket) sorgu.append({QStringLiteral("company_id"), QString::number(*sirket)});
        if (imlec) sorgu.append({QStringLiteral("cursor"), *imlec});
        sorgu.append({QStringLiteral("page_size"), QString::number(AnlikGoruntu::kSayfaBoyutu)});
        auto geldi = std::make_shared<std::optional<An>>();
        auto gorev =
            api.get(QStringLiteral("/snapshot"), sorgu, [geldi, vt] { *geldi = vt->simdi(); });
        return Istenen{std::move(gorev), std::move(geldi)};
    };
    // Bir sayfa yazılırken sıradaki istenmiş ve çevrilmiş olur: hizmetin ve ağın beklemesi ve
    // çeviri yerel yazımla örtüşür. Sayfa yazımları yazma kuyruğunda geldikleri sırayla, her biri
    // kısa bir iş; biri başarısız olursa sonrakiler bir şey yazmaz. Hata olursa yoldaki yazım
    // beklenir, istenen sayfa bırakılır (sonucu kullanılmaz).
    std::optional<Istenen> onceden;
    std::optional<QCoro::Task<>> yoldaki;
    auto bozuk = std::make_shared<std::atomic<bool>>(false);
    // Yalnız sırayla çalışan sayfa yazımları okur ve yazar.
    auto dizinErtelendi = std::make_shared<bool>(false);
    // The exception is carried out of the handler in this variable because C++ does not allow
    // co_await inside a catch block, and the cleanup below has to await.
    std::exception_ptr hata;

    try {
        for (int sayfa = 0; sayfa < AnlikGoruntu::kEnCokSayfa; ++sayfa) {
            Istenen istek = onceden ? std::move(*onceden) : sayfaIste(imlec);
            // Moving the request out leaves the optional engaged, so it is reset to show that no
            // prefetched page is waiting.
            onceden.reset();
            ApiYaniti yanit = co_await istek.gorev;
            SiraliJson& g = yanit.govde;

            const auto veri = g.find("data");
            const auto sonraki = g.find("next_cursor");
            const auto tamam = g.find("complete");
            // The envelope is checked before the page is used: data must be an object, next_cursor
            // a string and complete a boolean. A page failing this writes nothing.
            if (veri == g.end() || !veri->is_object() || sonraki == g.end() ||
                !sonraki->is_string() || tamam == g.end() || !tamam->is_boolean()) {
                throw beklenmeyenYanit(yanit.durum);
            }
            if (const auto st = g.find("server_time"); st != g.end()) {
                const QString metin =
                    st->is_string() ? qmetin(st->get<std::string>()) : jsonMetni(*st);
                // A time that cannot be parsed is ignored rather than treated as an error, and
                // sunucuSaati keeps the value of an earlier page if there was one.
                if (const auto an = isoOku(metin)) {
                    sunucuSaati = *an;
                    if (*istek.geldi) {
                        vt->sunucuSaatiniGor(*an, **istek.geldi);
                    } else {
                        vt->sunucuSaatiniGor(*an);
                    }
                }
            }
            // Text replaces the notice, null or a missing key keeps the one from an earlier page,
            // and other types reject the page.
            if (const auto pn = g.find("partial_notice"); pn != g.end()) {
                if (pn->is_string()) {
                    uyari = qmetin(pn->get<std::string>());
                } else if (!pn->is_null()) {
                    throw beklenmeyenYanit(yanit.durum);
                }
            }
            if (vt->paylasimli()) {
                // The user may have switched while the response was awaited. This stops the page
                // before conversion; nesliSina repeats the test inside the transaction because a
                // switch can still happen while the write is queued.
                if (vt->baglamaNesli() != nesil) {
                    throw ApiHatasi(QStringLiteral("user_changed"),
                                    QStringLiteral("Kullanıcı değişti; veri indirme durduruldu."),
                                    0);
                }
                if (const auto profil = metinDegeri(*veri, "profile");
                    profil && profil != vt->profilId()) {
                    // The callback learns the new profile before the exception ends the download.
                    // The page that revealed the change is not written.
                    if (profilDegisti) profilDegisti(*profil);
                    throw ApiHatasi(QStringLiteral("profile_changed"),
                                    QStringLiteral("Kullanıcının yetkisi değişti; veriler "
                                                   "yeniden indirilecek."),
                                    0);
                }
            }

            // The flag and the cursor are copied out now because both iterators point into the
            // body, which is emptied and released a few lines below.
            const bool son = tamam->get<bool>();
            const QString sonrakiImlec = qmetin(sonraki->get<std::string>());
            // The server returned the cursor that was sent, so asking again would make no
            // progress. On the last page this is normal; otherwise the page is still written and
            // the download then fails.
            const bool ayniImlec = imlec && sonrakiImlec == *imlec;
            // Nothing is requested ahead after the last page, on a repeated cursor or at the page
            // limit, as the loop would not read the answer.
            if (!son && !ayniImlec && sayfa + 1 < AnlikGoruntu::kEnCokSayfa)
                onceden.emplace(sayfaIste(sonrakiImlec));
            // Sayfanın tek sahibi işlerdir: bin ürünlük ağaç GUI'de silinmez. Ürünler yığın
            // havuzunda yazılacak değerlere çevrilir (kilit ve bağlantı tutulmaz); yazım yalnız
            // SQL'dir ve yazma kuyruğunda tek işlemdir.
            auto sayfaVerisi = std::make_shared<const SiraliJson>(std::move(*veri));
            auto ceviri = yigindaCalistir([sayfaVerisi] {
                return std::make_shared<const HazirUrunler>(urunleriHazirla(*sayfaVerisi));
            });
            std::shared_ptr<const HazirUrunler> urunler = co_await ceviri;
            // Sayfanın geri kalanı (imleç, bayraklar) da yığın havuzunda ayrıldı: orada yok edilir.
            yigindaBirak(std::move(yanit.govde));
            auto yazim = vt->arkaPlanYaz([sayfaVerisi = std::move(sayfaVerisi),
                                          urunler = std::move(urunler), son, sunucuSaati,
                                          sonrakiImlec, uyari, nesil, dizinErtelendi,
                                          bozuk](Veritabani& v) mutable {
                // Sayfa ve çevrilmiş değerleri yığın havuzunda ayrıldı: yazımdan sonra orada
                // yok edilir (kuyruk onların bellek alanının kilidini beklemez).
                struct Birakici {
                    std::shared_ptr<const SiraliJson>& sayfa;
                    std::shared_ptr<const HazirUrunler>& urunler;
                    // A destructor covers each way out of the job: the early return, an exception
                    // and the normal end. It moves from the lambda's own captures, which is why
                    // the lambda is mutable.
                    ~Birakici() {
                        yigindaBirak(std::move(sayfa));
                        yigindaBirak(std::move(urunler));
                    }
                } birakici{sayfaVerisi, urunler};
                // Önceki sayfa yazılamadıysa bu sayfa da yazılmaz (imleç o sayfanın önüne
                // geçmez).
                if (bozuk->load()) return;
                try {
                    Baglanti& db = v.db();
                    // The checks, the rows, the cursor and the index changes share one
                    // transaction, so an exception in any of them undoes the page as a whole.
                    db.islem([&] {
                        nesliSina(v, nesil);
                        // Dönüşümün kopyası bu sayfayı almaz: yazılmaz, imleç ilerlemez, sonraki
                        // indirme sayfayı profile yazar.
                        if (v.donusumSuruyor()) {
                            throw ApiHatasi(QStringLiteral("format_changing"),
                                            QStringLiteral("Cihaz paylaşımlı kullanıma geçiyor; "
                                                           "veri indirme sonra sürecek."),
                                            0);
                        }
                        sayfaYaz(v, *sayfaVerisi, *urunler, son, sunucuSaati, sonrakiImlec, uyari);
                        // Sayfanın ürün değişiklikleri (tetikleyicilerin bekleyenlere
                        // yazdıkları) ad indeksine işlenir. Ürünlerin çoğu değişiyorsa (ilk
                        // indirme) indeks sonda, dilimlerle baştan kurulur: karar bir kez
                        // verilir, sonraki sayfaların değişiklikleri izlenmez (kurulum hepsini
                        // okur).
                        if (*dizinErtelendi) return;
                        const QString sema = urunSemasi(v);
                        if (urunDiziniBastanKurulacak(db, sema)) {
                            *dizinErtelendi = true;
                            urunDiziniIzlemesiniBirak(db, sema);
                        } else {
                            urunDiziniTazele(db, sema);
                        }
                    });
                } catch (...) {
                    // Set before the exception leaves the job, so a page already queued behind
                    // this one finds the flag and returns without writing.
                    bozuk->store(true);
                    throw;
                }
            });
            // Önceki sayfanın yazımı biter (hatasıyla); bu sayfanınki ardından kuyruktadır.
            std::optional<QCoro::Task<>> onceki = std::move(yoldaki);
            yoldaki.emplace(std::move(yazim));
            // This page is queued before the previous write is awaited, which leaves the queue no
            // gap. At most two writes are outstanding here, and an older failure surfaces at this
            // point.
            if (onceki) co_await *onceki;
            if (son || ayniImlec) {
                QCoro::Task<> sonYazim = std::move(*yoldaki);
                // The task is taken out of yoldaki before it is awaited. If it throws, the cleanup
                // after the handler finds nothing left and does not await the same task twice.
                yoldaki.reset();
                co_await sonYazim;
            }
            if (son) {
                // Ertelenen ad indeksi: her adım yazma kuyruğunda kendi kısa işleminde, aralarında
                // satışlar ve ayarlar yazılır, GUI'nin okumaları hiçbir şeyi beklemez.
                auto kurulum = std::make_shared<UrunDiziniKurulumu>(urunSemasi(*vt));
                // dizinErtelendi is not consulted: it lives only as long as this download, while
                // an earlier one may have been interrupted between putting off the index and
                // building it.
                for (bool bitti = false; !bitti;) {
                    auto adim = vt->arkaPlanYaz([kurulum, nesil](Veritabani& v) {
                        return v.db().islem([&] {
                            // Tested again in each step, because the user can change between two
                            // of them.
                            nesliSina(v, nesil);
                            return kurulum->adim(v.db());
                        });
                    });
                    bitti = co_await adim;
                }
                co_return AnlikGoruntuSonucu{uyari, sunucuSaati};
            }
            if (ayniImlec) {
                throw ApiHatasi(QStringLiteral("invalid_response"),
                                QStringLiteral("Sunucu aynı imleci döndürdü."), 0);
            }
            imlec = sonrakiImlec;
        }
        // Reached when the allowed number of pages went by without a complete one. Pages already
        // written stay, together with their cursor, so the next download goes on from there.
        throw ApiHatasi(QStringLiteral("invalid_response"),
                        QStringLiteral("Anlık görüntü sayfa sınırını aştı."), 0);
    } catch (...) {
        hata = std::current_exception();
    }
    // Hata dönmeden yoldaki yazım biter: indirme bittiğinde arkada yazan iş kalmaz. Önce gelen
    // hata bildirilir.
    if (yoldaki) {
        // An exception from this last write is dropped on purpose: hata already holds the earlier
        // one, and that is what the caller receives.
        try {
            QCoro::Task<> kalan = std::move(*yoldaki);
            yoldaki.reset();
            co_await kalan;
        } catch (...) {
        }
    }
    std::rethrow_exception(hata);
}

}  // namespace

AnlikGoruntu::AnlikGoruntu(ApiIstemcisi api, std::shared_ptr<Veritabani> vt,
                           ProfilDegisti profilDegisti)
    : api_(std::move(api)), vt_(std::move(vt)), profilDegisti_(std::move(profilDegisti)) {}

QCoro::Task<AnlikGoruntuSonucu> AnlikGoruntu::indir() const {
    // The members are passed by value, so the coroutine owns its copies and can keep running after
    // this object is gone.
    return indirIc(api_, vt_, profilDegisti_);
}

}  // namespace lorbek
