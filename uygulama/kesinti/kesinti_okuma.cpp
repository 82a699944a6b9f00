// Okuma modelinin ortak yordamları, ürünler, fiyatlar, cariler, hesaplar, kategoriler, satış
// noktası ve giden kayıtları.
#include "kesinti/kesinti_okuma.h"

#include <sqlite3.h>

#include "altyapi/gorev_grubu.h"
#include "kesinti/pos_ayari.h"
#include "veri/sema.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

// These words are the values stored in giden.durum. They are bound into queries, compared in
// yansidi and mapped to KayitDurumu and back by kayitDurumuOku and kayitDurumuMetni. A changed
// spelling would stop matching rows already written.
const QString kBekliyor = QStringLiteral("bekliyor");
const QString kKabul = QStringLiteral("kabul");
const QString kRet = QStringLiteral("ret");

// Sunucu kaydı okunamıyorsa ürün etkin sayılır; bozuk JSON'da json_extract hata verir, önce
// json_valid sınanır.
const QString kEtkin = QStringLiteral(
    "COALESCE(CASE WHEN json_valid(u.veri) THEN json_extract(u.veri, '$.is_active') END, 1) != 0");

// Gives a "contains" pattern. The key is escaped before the wildcards go on, so a typed "%" is
// meant as a character to find; a query that uses the pattern must therefore name the backslash in
// its ESCAPE clause.
QString likeKalibi(const QString& anahtar) {
    return u'%' + likeKacis(anahtar) + u'%';
}

}  // namespace

// kullanici may be an empty function, since iptalBaglami tests it before the call. saat is called
// without such a test in bugun and kayitlar, so it must be callable.
KesintiOkuma::KesintiOkuma(std::shared_ptr<Veritabani> vt, Saat saat, KullaniciIslevi kullanici)
    : vt_(std::move(vt)), saat_(std::move(saat)), kullanici_(std::move(kullanici)) {}

Baglanti& KesintiOkuma::db() {
    return vt_->okuyucu();
}

// Accepts nothing but a JSON object. Absent text, broken JSON and valid JSON of another kind, such
// as "[1]", give the same empty result, so callers can look up fields without checking the kind
// again.
std::optional<Json> KesintiOkuma::json(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    Json j = jsonOku<Json>(utf8(*metin));
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Turns an instant into its local calendar day. The cancel rule compares this text with bugun(),
// which comes through the same conversion, so both sides must keep using one time zone and one
// format.
QString KesintiOkuma::gun(An an) {
    return gunMetni(yerelTarih(an));
}

std::optional<Json> KesintiOkuma::metaJson(const QString& anahtar) {
    return json(vt_->meta(anahtar));
}

// A missing value and a text that isoOku cannot read both come back empty, so a caller cannot tell
// them apart here.
std::optional<An> KesintiOkuma::metaAni(const QString& anahtar) {
    const auto metin = vt_->meta(anahtar);
    return metin ? isoOku(*metin) : std::nullopt;
}

QString KesintiOkuma::bugun() {
    return gun(saat_());
}

// --- satış noktası ayarları -------------------------------------------------------

bool KesintiOkuma::cokluBirimAcik() {
    // With no readable "pos" object the feature counts as on. fiyatBaglami reads the same field
    // for price resolution, so a change to the meaning of "multi_unit" has to be made in both
    // places.
    const auto pos = metaJson(QStringLiteral("pos"));
    return !pos || !okuma::yanlis(*pos, "multi_unit");
}

bool KesintiOkuma::fiyatListeleriAcik() {
    const auto pos = metaJson(QStringLiteral("pos"));
    // Same rule as for multiple units: absent settings leave price lists on. The counterpart in
    // fiyatBaglami must stay in step.
    return !pos || !okuma::yanlis(*pos, "price_lists");
}

// --- ürünler ------------------------------------------------------------------------

UrunOzeti KesintiOkuma::donustur(const Satir& satir, bool cokluBirim) const {
    // The units are removed from this result's own JSON, not from the database. barkodBirimi reads
    // the same "units" list, so for a product converted with units off it finds no unit.
    UrunOzeti u = UrunOzeti::satir(satir);
    // Çoklu birim kapalıyken hiçbir sonuç ek birim göstermez.
    if (!cokluBirim && u.veri.is_object()) u.veri.erase("units");
    return u;
}

std::vector<UrunOzeti> KesintiOkuma::donustur(const std::vector<Satir>& satirlar) {
    std::vector<UrunOzeti> sonuc;
    // Leaves before the settings are read, so a search without hits costs no extra query. For a
    // filled list the setting is read once and applied to the whole batch.
    if (satirlar.empty()) return sonuc;
    const bool cokluBirim = cokluBirimAcik();
    sonuc.reserve(satirlar.size());
    for (const Satir& s : satirlar) sonuc.push_back(donustur(s, cokluBirim));
    return sonuc;
}

std::vector<UrunOzeti> KesintiOkuma::urunAra(const QString& metin, int limit) {
    const QString aranan = metin.trimmed();
    // The limit check matters because SQLite takes a negative LIMIT as "no limit"; without it a
    // negative value would return the whole table.
    if (aranan.isEmpty() || limit <= 0) return {};
    const QString anahtar = aramaMetni(aranan);
    // Sonuç "ORDER BY tam DESC, ad_arama LIMIT ?3" ile aynıdır (eşit anahtarlar kimlik sırasıyla),
    // ama tek bir tam tarama yerine iki kol: barkod isabetleri barkod indeksleriyle, ad eşleşmeleri
    // ad sırasıyla bulunur ve sınır dolunca durulur.
    // Barkod isabeti; NOT içinde NULL kalmasın diye ana barkod karşılaştırması COALESCE'lidir
    // (WHERE'de COALESCE'siz yazılır ki barkod indeksi kullanılsın).
    const QString birimBarkodu =
        QStringLiteral("u.id IN (SELECT b.urun_id FROM urun_birim_barkod b WHERE b.barkod = ?1)");
    // LIKE'ın sol yanı "+" ile sütun olmaktan çıkar: SQLite LIKE'ı indekse çevirmeyi denerken
    // ifadeyi kalıp parametresine bağlar ve her yeni bağlamada ifadeyi yeniden derlerdi (kalıp
    // hep "%" ile başlar, indeks zaten kullanılamaz).
    const QString adKosulu =
        QStringLiteral("+u.ad_arama LIKE ?2 ESCAPE '\\' AND NOT (COALESCE(u.barkod = ?1, 0) OR ") +
        birimBarkodu + QStringLiteral(") AND ") + kEtkin;
    // adKolu: ad eşleşmelerinin kaynağı, koşulu ve sırası (u takma adlı ürünler).
    const auto ara = [&](const QString& adKolu, const Degerler& ekler) {
        // The order fixes the parameter numbers: ?1 the trimmed text for barcodes, ?2 the name
        // pattern, ?3 the limit. Extra values start at ?4, which the trigram branch uses for its
        // match expression. The inner limit is enough because barcode hits go first: with limit 10
        // and 2 barcode hits, up to 10 names are fetched and the outer limit keeps 2 hits and the
        // first 8 names.
        Degerler p{aranan, likeKalibi(anahtar), limit};
        p.insert(p.end(), ekler.begin(), ekler.end());
        return db().sorgu(
            QStringLiteral("SELECT * FROM (SELECT u.*, 1 AS tam FROM urun u WHERE (u.barkod = ?1 "
                           "OR ") +
                birimBarkodu + QStringLiteral(") AND ") + kEtkin +
                QStringLiteral(" UNION ALL SELECT * FROM (SELECT u.*, 0 AS tam FROM ") + adKolu +
                QStringLiteral(" LIMIT ?3)) ORDER BY tam DESC, ad_arama, id LIMIT ?3"),
            p);
    };
    // Bütün adlar ad_arama indeksiyle sırayla yürünür.
    const QString yuruyus =
        QStringLiteral("urun u WHERE ") + adKosulu + QStringLiteral(" ORDER BY u.ad_arama, u.id");
    const auto uclu = ucluSorgusu(anahtar);
    // Without a usable trigram index the names are walked in order. This gives correct results but
    // may read the whole index when few names match.
    if (!uclu) return donustur(ara(yuruyus, {}));

    // Ürün adı üçlü indeksinin adayları, sıra anahtarıyla (ad sırası) gelir: ilk eşleşenlerde
    // durulur, hiç eşleşmeyen arama hiçbir adı yürümez. Adaylar anahtarın bütün (üst üste binen)
    // üçlülerini taşır; anahtarı içermeyen aday azdır ve yürüyüş adaylarla sınırlıdır (indeksten
    // dönen eksik sonuç yoktur, bütün adlara dönülmez).
    const QString kaynak = uclu->sema + QStringLiteral(".urun_trigram(?4)");
    // In SQLite, CROSS JOIN keeps the written table order, so the index candidates drive the query
    // and products are looked up from them. The inner LIMIT cuts by f.rowid, therefore urun_sira
    // must number products in the order of ad_arama and id; otherwise the cut would drop names
    // that belong in the first results.
    return donustur(ara(kaynak + QStringLiteral(" AS f CROSS JOIN ") + uclu->sema +
                            QStringLiteral(".urun_sira AS s ON s.sira = f.rowid CROSS JOIN "
                                           "urun u ON u.id = s.id WHERE ") +
                            adKosulu + QStringLiteral(" ORDER BY f.rowid"),
                        {uclu->ifade}));
}

// Tells in advance whether urunAra would walk the names instead of asking the trigram index. It
// makes the same decision through ucluSorgusu, so the two must keep trimming and normalising the
// text alike. Blank text gives false because urunAra returns before any query.
bool KesintiOkuma::urunAramasiYurur(const QString& metin) {
    const QString aranan = metin.trimmed();
    if (aranan.isEmpty()) return false;
    return !ucluSorgusu(aramaMetni(aranan));
}

// Builds the match expression for the trigram index, or returns empty when the index cannot answer
// for this key. Empty is not an error: urunAra then falls back to the ordered walk, so a doubtful
// case should end here as empty and not as a guess.
std::optional<KesintiOkuma::UcluSorgusu> KesintiOkuma::ucluSorgusu(const QString& anahtar) {
    // Kod noktalarıyla: vekil çifti tek karakterdir. Eşsiz vekil ya da NUL içeren anahtar
    // indekse sorulmaz (saklanan metinle aynı yazıma dönüşeceği güvencesi yok).
    for (qsizetype i = 0; i < anahtar.size(); ++i) {
        const QChar c = anahtar[i];
        if (c.isNull()) return std::nullopt;
        // A valid pair is stepped over as a whole. Without the extra increment the low half would
        // be met on the next turn, taken for a lone surrogate and the key refused.
        if (c.isHighSurrogate() && i + 1 < anahtar.size() && anahtar[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return std::nullopt;
        }
    }
    const QList<uint> kod = anahtar.toUcs4();
    // The length is measured in code points, not in UTF-16 units, so a character stored as a
    // surrogate pair counts once. Keys shorter than the minimum go to the walk.
    if (kod.size() < kUcluEnAz) return std::nullopt;
    // On a shared device the product index is looked up in the attached schema "g", otherwise in
    // "main". The chosen name travels with the result because urunAra puts it before both index
    // tables.
    const QString sema = vt_->paylasimli() ? QStringLiteral("g") : QStringLiteral("main");
    // An index that is behind the product table could miss products, and urunAra does not look
    // again after an index search. So it is used just when it is reported as current.
    if (!urunDiziniGuncel(db(), sema)) return std::nullopt;
    // Anahtarın bütün üçlüleri: her biri tırnak içinde tek bir terim, hepsi AND. Adaylar
    // eşleşenleri kapsar; eşleşmeyi LIKE belirler. Üst üste binen üçlüler, anahtarın parçalarını
    // ayrı yerlerde taşıyan adları çoğunlukla eler (indeks konum tutmaz).
    QStringList terimler;
    // Quotes make the three characters a literal term instead of query syntax, and a quote inside
    // is doubled: a"b becomes "a""b". A repeated triple is added once, so "aaaa" yields a single
    // term.
    const auto ekle = [&](qsizetype i) {
        QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(kod.constData()) + i, 3);
        t.replace(u'"', QStringLiteral("\"\""));
        t = u'"' + t + u'"';
        if (!terimler.contains(t)) terimler << t;
    };
    // The window moves one code point at a time. The key "kalem" has five, so i runs from 0 to 2
    // and the expression is "kal" AND "ale" AND "lem".
    for (qsizetype i = 0; i + 3 <= kod.size(); ++i) ekle(i);
    return UcluSorgusu{sema, terimler.join(QStringLiteral(" AND "))};
}

std::optional<UrunOzeti> KesintiOkuma::barkodBul(const QString& metin) {
    const QString barkod = metin.trimmed();
    if (barkod.isEmpty()) return std::nullopt;
    // A product's own barcode wins over a unit barcode of another product, and equal cases go to
    // the lowest id. COALESCE turns the NULL of a product without a barcode into 0, so it sorts
    // with the unit matches. Inactive products are not found.
    const auto satirlar = db().sorgu(
        QStringLiteral("SELECT u.* FROM urun u WHERE (u.barkod = ?1 OR u.id IN (SELECT b.urun_id "
                       "FROM urun_birim_barkod b WHERE b.barkod = ?1)) AND ") +
            kEtkin + QStringLiteral(" ORDER BY COALESCE(u.barkod = ?1, 0) DESC, u.id LIMIT 1"),
        {barkod});
    if (satirlar.empty()) return std::nullopt;
    return donustur(satirlar).front();
}

std::optional<QString> KesintiOkuma::barkodBirimi(const UrunOzeti& urun,
                                                  const QString& metin) const {
    // Expects a product found by the same text. Empty means that no unit has to be chosen: the
    // text is the main barcode, or no listed unit carries it.
    const QString barkod = metin.trimmed();
    if (urun.barkod == barkod) return std::nullopt;
    const Json* birimler = okuma::liste(urun.veri, "units");
    if (!birimler) return std::nullopt;
    for (const Json& b : *birimler) {
        if (!b.is_object()) continue;
        const Json* bb = okuma::alan(b, "barcode");
        if (bb && bb->is_string() && qmetin(bb->get_ref<const std::string&>()) == barkod) {
            // A matching unit without a name returns an empty string, not an empty optional, so
            // the caller can still see that a unit barcode was hit.
            return okuma::metin(b, "unit").value_or(QString());
        }
    }
    return std::nullopt;
}

std::vector<UrunOzeti> KesintiOkuma::urunListesi(const QString& q, int limit) {
    // Blank text means browsing: active products in name order. Filled text gets the full search
    // with its barcode priority, so both uses share one entry point.
    if (!q.trimmed().isEmpty()) return urunAra(q, limit);
    if (limit <= 0) return {};
    const auto satirlar = db().sorgu(QStringLiteral("SELECT u.* FROM urun u WHERE ") + kEtkin +
                                         QStringLiteral(" ORDER BY u.ad_arama LIMIT ?"),
                                     {limit});
    return donustur(satirlar);
}

std::optional<UrunOzeti> KesintiOkuma::urun(std::int64_t id) {
    // Unlike the searches and lists, this has no active filter, so a product that has since been
    // made inactive can still be loaded by its id.
    const auto satirlar = db().sorgu(QStringLiteral("SELECT * FROM urun WHERE id = ?"), {id});
    if (satirlar.empty()) return std::nullopt;
    return donustur(satirlar).front();
}

// --- fiyatlar -----------------------------------------------------------------------

std::map<std::int64_t, FiyatListesi> KesintiOkuma::fiyatListeleri() {
    std::map<std::int64_t, FiyatListesi> listeler;
    for (const Satir& s : db().sorgu(QStringLiteral("SELECT id, veri FROM fiyat_listesi"))) {
        const auto j = json(okuma::metin(s, u"veri"));
        // A list with unreadable JSON is left out instead of failing the whole read. Its id is
        // then missing from the map that price resolution receives.
        if (!j) continue;
        listeler.insert_or_assign(okuma::gerekliTamsayi(s, u"id"), FiyatListesi::json(*j));
    }
    return listeler;
}

std::optional<UrunFiyati> KesintiOkuma::fiyatCoz(const UrunOzeti& urun,
                                                 const std::optional<QString>& birim,
                                                 std::optional<std::int64_t> fiyatListesiId) {
    // Reads the settings and the whole set of price lists for this one call. When pricing many
    // products, build the context once with fiyatBaglami and pass it to the other overload; that
    // also keeps the same day and settings for the whole batch.
    return fiyatCoz(urun, birim, fiyatListesiId, fiyatBaglami());
}

KesintiOkuma::FiyatBaglami KesintiOkuma::fiyatBaglami(const std::optional<QString>& gun) {
    // Without a readable "pos" the two switches keep the defaults of FiyatBaglami, which must
    // agree with cokluBirimAcik and fiyatListeleriAcik.
    FiyatBaglami b;
    // "pos" bir kez okunur (iki ayar aynı değerden).
    if (const auto pos = metaJson(QStringLiteral("pos"))) {
        b.cokluBirim = !okuma::yanlis(*pos, "multi_unit");
        b.fiyatListeleriAcik = !okuma::yanlis(*pos, "price_lists");
    }
    b.fiyatListeleri = fiyatListeleri();
    // A given day allows pricing for a date other than today; otherwise the local day of the clock
    // is used.
    b.gun = gun ? *gun : bugun();
    return b;
}

std::optional<UrunFiyati> KesintiOkuma::fiyatCoz(const UrunOzeti& urun,
                                                 const std::optional<QString>& birim,
                                                 std::optional<std::int64_t> fiyatListesiId,
                                                 const FiyatBaglami& baglam) {
    // Switched-off features are removed from the input here, so the calculation need not know the
    // settings: the list id is dropped when price lists are off, the unit when multiple units are
    // off.
    if (!baglam.fiyatListeleriAcik) fiyatListesiId.reset();
    const std::optional<QString> b = baglam.cokluBirim ? birim : std::nullopt;
    // The namespace is needed: inside the class the member functions of the same name hide the
    // free function that does the calculation.
    return lorbek::fiyatCoz(urun, b, baglam.gun, fiyatListesiId, baglam.fiyatListeleri);
}

// --- kesilebilir okuma ---------------------------------------------------------------

KesintiOkuma::KesmeKapsami::KesmeKapsami(KesintiOkuma& okuma, const std::function<bool()>& kesilsin)
    : okuma_(*okuma.vt_),
      soru_([this, &kesilsin] {
          // Okunan profil değişti: eski kullanıcının okuması sürmez.
          return (kesilsin && kesilsin()) || okuma_.profilDegisti();
      }),
      // Soru bağlantınındır: yalnız kilit tutulurken, yani yalnız bu iş parçacığının adımları
      // sürerken kurulu kalır.
      onceki_(okuma_.baglanti().kesmeSorusunuKur(&soru_)) {}

// Puts back the question that was installed before, so scopes can nest if they end in reverse
// order. It has to happen before soru_ is destroyed, because the connection was given its address.
// soru_ also refers to the caller's function, which must live as long as this scope.
KesintiOkuma::KesmeKapsami::~KesmeKapsami() {
    okuma_.baglanti().kesmeSorusunuKur(onceki_);
}

// Translates an interrupted query into the reason for it. Other SQLite errors make it return
// normally, so the caller must still handle or rethrow them. The profile is checked first because
// both a changed profile and a cancel request end in the same interrupt code.
void KesintiOkuma::KesmeKapsami::kesildiyseIptal(const SqliteHatasi& h) const {
    if (h.birincilKod() != SQLITE_INTERRUPT) return;
    if (okuma_.profilDegisti()) throw ProfilDegistiHatasi(okuma_.uymaHatasi());
    throw IptalHatasi();
}

// Checks for a changed profile without needing an SQLite error, for a read whose queries ended
// before the interrupt question could stop them.
void KesintiOkuma::KesmeKapsami::profilDegistiyseKes() const {
    if (okuma_.profilDegisti()) throw ProfilDegistiHatasi(okuma_.uymaHatasi());
}

// --- cariler ----------------------------------------------------------------------------

namespace {

CariOzeti cariSatiri(const Satir& s) {
    CariOzeti c;
    c.id = okuma::gerekliTamsayi(s, u"id");
    c.ad = okuma::metin(s, u"ad").value_or(QString());
    c.telefon = okuma::metin(s, u"telefon");
    c.bakiye = okuma::metin(s, u"bakiye");
    c.bakiyeSaati = okuma::metin(s, u"bakiye_saati");
    // The price list id lives in the JSON and not in a column. If the JSON is unreadable, the id
    // alone stays empty and the contact is still returned.
    if (const auto veri = KesintiOkuma::json(okuma::metin(s, u"veri"))) {
        c.fiyatListesiId = okuma::tamsayi(*veri, "price_list_id");
    }
    return c;
}

// Builds a contact from an event that has not been accepted yet. It has no server id and no
// balance, so the client uuid is its identity and the flag marks it as waiting.
CariOzeti bekleyenCari(const QString& clientUuid, const Json& yuk) {
    CariOzeti c;
    c.clientUuid = clientUuid;
    c.ad = okuma::metin(yuk, "name").value_or(QString());
    c.telefon = okuma::metin(yuk, "phone");
    c.bekliyor = true;
    return c;
}

}  // namespace

// Joins two sources: quick contacts still waiting in the outgoing queue, then contacts stored in
// cari. The waiting ones are filtered in code because their fields sit inside the envelope JSON.
std::vector<CariOzeti> KesintiOkuma::cariAra(const QString& metin, int limit) {
    const QString aranan = metin.trimmed();
    const QString anahtar = aramaMetni(aranan);
    std::vector<CariOzeti> sonuc;

    // Henüz gönderilmemiş hızlı cariler, yeniden eskiye; sınırı aşsalar da hepsi.
    Ifade bekleyenler = okuma::sorgula(
        db(),
        QStringLiteral("SELECT client_uuid, zarf FROM giden WHERE tur = 'contact.create' AND "
                       "durum = ? ORDER BY device_seq DESC"),
        {kBekliyor});
    while (bekleyenler.adim()) {
        const Satir s = bekleyenler.satir();
        const auto zarf = json(okuma::metin(s, u"zarf"));
        const Json* yuk = zarf ? okuma::nesne(*zarf, "payload") : nullptr;
        if (!yuk) continue;
        const QString ad = okuma::metin(*yuk, "name").value_or(QString());
        const auto vkn = okuma::metin(*yuk, "tax_number");
        const auto telefon = okuma::metin(*yuk, "phone");
        // The name is compared in normalised form, the tax number and phone as typed. Blank text
        // accepts each waiting contact, which makes the same method serve as a plain list.
        const bool uyar = aranan.isEmpty() || aramaMetni(ad).contains(anahtar) ||
                          (vkn && vkn->contains(aranan)) || (telefon && telefon->contains(aranan));
        if (uyar) sonuc.push_back(bekleyenCari(*okuma::metin(s, u"client_uuid"), *yuk));
    }

    // Waiting contacts use up the limit first. With limit 20 and 3 waiting, 17 places remain; with
    // limit 2 and 3 waiting the rest is -1 and the three are returned. That early return also
    // keeps a negative number out of LIMIT, where SQLite would read it as unlimited.
    const int kalan = limit - static_cast<int>(sonuc.size());
    if (kalan <= 0) return sonuc;

    std::vector<Satir> satirlar;
    if (!aranan.isEmpty()) {
        const QString kalip = likeKalibi(anahtar);
        // An exact tax number puts the contact first, then the names follow in order. Rows without
        // a tax number compare as NULL, which SQLite sorts last in descending order.
        satirlar = db().sorgu(
            // "+": LIKE kalıbı parametresi her bağlamada ifadeyi yeniden derletmesin (urunAra).
            QStringLiteral("SELECT * FROM cari WHERE +ad_arama LIKE ?1 ESCAPE '\\' OR vkn = ?2 OR "
                           "+telefon LIKE ?3 ESCAPE '\\' ORDER BY (vkn = ?2) DESC, ad_arama "
                           "LIMIT ?4"),
            {kalip, aranan, kalip, kalan});
    } else {
        satirlar =
            db().sorgu(QStringLiteral("SELECT * FROM cari ORDER BY ad_arama LIMIT ?"), {kalan});
    }
    for (const Satir& s : satirlar) sonuc.push_back(cariSatiri(s));
    return sonuc;
}

std::optional<CariOzeti> KesintiOkuma::cari(const QString& anahtar) {
    // Keys carry their source as a prefix: "cu:" and a client uuid for a waiting contact, "c:" and
    // a number for a stored one. The prefixes cannot be confused, since the second character
    // differs. Once the event is no longer waiting, its "cu:" key finds nothing here.
    if (anahtar.startsWith(u"cu:")) {
        const QString clientUuid = anahtar.mid(3);
        const auto s =
            db().ilkSatir(QStringLiteral("SELECT zarf FROM giden WHERE client_uuid = ? AND tur = "
                                         "'contact.create' AND durum = ?"),
                          {clientUuid, kBekliyor});
        if (!s) return std::nullopt;
        const auto zarf = json(okuma::metin(*s, u"zarf"));
        const Json* yuk = zarf ? okuma::nesne(*zarf, "payload") : nullptr;
        if (!yuk) return std::nullopt;
        return bekleyenCari(clientUuid, *yuk);
    }
    if (anahtar.startsWith(u"c:")) {
        bool tamam = false;
        const qlonglong id = anahtar.mid(2).toLongLong(&tamam);
        // The whole rest must be a number: "c:42" looks up id 42, while "c:4x" and "c:" give empty
        // instead of reading some other contact.
        if (!tamam) return std::nullopt;
        const auto s = db().ilkSatir(QStringLiteral("SELECT * FROM cari WHERE id = ?"), {id});
        if (!s) return std::nullopt;
        return cariSatiri(*s);
    }
    return std::nullopt;
}

// --- hesaplar, kategoriler, satış noktası --------------------------------------------------

std::vector<HesapOzeti> KesintiOkuma::hesaplar() {
    std::vector<HesapOzeti> sonuc;
    for (const Satir& s : db().sorgu(QStringLiteral("SELECT * FROM hesap ORDER BY id"))) {
        HesapOzeti h;
        h.id = okuma::gerekliTamsayi(s, u"id");
        h.ad = okuma::metin(s, u"ad").value_or(QString());
        // Type and currency come from the JSON, the balance and its time from columns. An account
        // with unreadable JSON is still listed, with type and currency empty.
        if (const auto veri = json(okuma::metin(s, u"veri"))) {
            h.tur = okuma::metin(*veri, "type");
            h.paraBirimi = okuma::metin(*veri, "currency_code");
        }
        h.bakiye = okuma::metin(s, u"bakiye");
        h.bakiyeSaati = okuma::metin(s, u"bakiye_saati");
        sonuc.push_back(std::move(h));
    }
    return sonuc;
}

std::vector<KategoriOzeti> KesintiOkuma::kategoriler() {
    std::vector<KategoriOzeti> sonuc;
    for (const Satir& s : db().sorgu(QStringLiteral("SELECT * FROM kategori ORDER BY ad"))) {
        KategoriOzeti k;
        k.id = okuma::gerekliTamsayi(s, u"id");
        k.ad = okuma::metin(s, u"ad").value_or(QString());
        if (const auto veri = json(okuma::metin(s, u"veri"))) {
            // Here the parent is read from the JSON field "parent_id", while gelirKategorileri
            // takes it from the column ust_id. Both fill the same structure, so a top-level
            // category has an empty parent in either list.
            k.ustId = okuma::tamsayi(*veri, "parent_id");
        }
        sonuc.push_back(std::move(k));
    }
    return sonuc;
}

std::vector<KategoriOzeti> KesintiOkuma::gelirKategorileri() {
    std::vector<KategoriOzeti> sonuc;
    for (const Satir& s : db().sorgu(QStringLiteral("SELECT * FROM gelir_kategori ORDER BY ad"))) {
        sonuc.push_back({okuma::gerekliTamsayi(s, u"id"),
                         okuma::metin(s, u"ad").value_or(QString()), okuma::tamsayi(s, u"ust_id")});
    }
    return sonuc;
}

std::optional<KasaNoktasi> KesintiOkuma::etkinKasa() {
    const auto pos = metaJson(QStringLiteral("pos"));
    // Unlike the unit and price list switches, the point of sale must be turned on explicitly;
    // absent settings mean that there is no active register.
    if (!pos || !okuma::dogru(*pos, "enabled")) return std::nullopt;
    const auto kasalar = kayitliKasalar(vt_->meta(QStringLiteral("pos_registers")));
    auto nokta = [](const KayitliKasa& k) { return KasaNoktasi{k.id, k.kimlik("price_list_id")}; };
    if (const auto secili = seciliKasaOku(vt_->meta(QStringLiteral("secili_kasa")))) {
        // A stored choice counts just while that register is still in the list. A stale choice
        // falls through to the next rule instead of ending the search.
        if (const KayitliKasa* k = kasaBul(kasalar, *secili)) return nokta(*k);
    }
    // A single register needs no choice. With two or more and no valid choice the result stays
    // empty, so that sales are not assigned to an arbitrary one.
    if (kasalar.size() == 1) return nokta(kasalar.front());
    return std::nullopt;
}

// --- giden kayıtları ---------------------------------------------------------------------

namespace {

// İptal zarfının hedefi: refs.target_client_uuid, yoksa refs.sale_client_uuid; yalnız metin.
std::optional<QString> iptalHedefi(const Json& zarf) {
    const Json* refs = okuma::nesne(zarf, "refs");
    if (!refs) return std::nullopt;
    const Json* h = okuma::alan(*refs, "target_client_uuid");
    // A JSON null counts as absent and moves on to the sale field. A value of another wrong type,
    // such as a number, does not: it stays in h and the next check returns empty.
    if (!h || h->is_null()) h = okuma::alan(*refs, "sale_client_uuid");
    if (!h || !h->is_string()) return std::nullopt;
    return qmetin(h->get_ref<const std::string&>());
}

}  // namespace

// Collects the client uuids that waiting or accepted cancellations point to. Rejected
// cancellations are left out, so a record whose cancellation was refused counts as valid again and
// can be cancelled anew.
QSet<QString> KesintiOkuma::iptalHedefleri() {
    QSet<QString> hedefler;
    // Hedef, olay yazılırken çözülmüş `hedef` sütunundan; özeti olmayan satırda zarftan.
    Ifade satirlar = okuma::sorgula(
        db(),
        QStringLiteral("SELECT device_seq, ozet, hedef FROM giden WHERE tur IN ('record.cancel', "
                       "'sale.cancel') AND durum != ?"),
        {kRet});
    while (satirlar.adim()) {
        const Satir s = satirlar.satir();
        // A row with a summary is settled by its column even when that is NULL; its envelope is
        // not read. This keeps the envelopes out of the main query and loads them one by one for
        // rows without a summary.
        if (okuma::tamsayi(s, u"ozet") == 1) {
            if (auto h = okuma::metin(s, u"hedef")) hedefler.insert(*h);
            continue;
        }
        const auto z = db().ilkSatir(QStringLiteral("SELECT zarf FROM giden WHERE device_seq = ?"),
                                     {s[u"device_seq"]});
        const auto zarf = json(z ? okuma::metin(*z, u"zarf") : std::nullopt);
        if (!zarf) continue;
        if (auto h = iptalHedefi(*zarf)) hedefler.insert(*h);
    }
    return hedefler;
}

void KesintiOkuma::yerelOlaylar(const QString& tur,
                                const std::function<void(const YerelOlay&)>& islev) {
    // Read once before the loop, so each event is checked against the same set. Rejected events
    // are already excluded by the query, and the rest arrive in the order they were recorded on
    // the device.
    const QSet<QString> iptaller = iptalHedefleri();
    Ifade satirlar = okuma::sorgula(
        db(),
        QStringLiteral("SELECT g.client_uuid, g.zarf, g.durum, s.islenme FROM giden g LEFT JOIN "
                       "sonuc s ON s.client_uuid = g.client_uuid WHERE g.tur = ? AND "
                       "g.durum != ? ORDER BY g.device_seq"),
        {tur, kRet});
    while (satirlar.adim()) {
        const Satir s = satirlar.satir();
        if (iptaller.contains(okuma::metin(s, u"client_uuid").value_or(QString()))) continue;
        const auto zarf = json(okuma::metin(s, u"zarf"));
        const Json* yuk = zarf ? okuma::nesne(*zarf, "payload") : nullptr;
        if (!yuk) continue;
        // The row, envelope and payload are locals of this loop turn. The callback should treat
        // them as valid during the call and copy what it wants to keep.
        islev(YerelOlay{s, *zarf, *yuk});
    }
}

// Decides whether server data taken at veriSaati already contains this event, so that it need not
// be counted on top. An event that is not accepted, or data of unknown age, gives false.
bool KesintiOkuma::YerelOlay::yansidi(const std::optional<An>& veriSaati) const {
    if (okuma::metin(satir, u"durum") != kKabul || !veriSaati) return false;
    const auto islenme = okuma::metin(satir, u"islenme");
    auto zaman = islenme ? isoOku(*islenme) : std::nullopt;
    if (!zaman) {
        // Without a readable processing time the event's own time stands in for it.
        const auto olusma = okuma::metinIse(zarf, "occurred_at");
        zaman = olusma ? isoOku(*olusma) : std::nullopt;
    }
    // Equal times count as contained. An event processed at 10:00 is in data from 10:05 but not in
    // data from 09:55. An accepted event with no readable time at all is taken as contained.
    return !zaman || *zaman <= *veriSaati;
}

std::optional<QString> KesintiOkuma::hedef(const KasaOlayi& olay) {
    return iptalHedefi(olay.zarf);
}

// Finds the name to show beside a record. A new contact names itself; otherwise a server contact
// id is looked up in cari, and failing that the quick contact's client uuid in the outgoing queue.
std::optional<QString> KesintiOkuma::karsiTaraf(const QString& tur, const Json& zarf) {
    const Json* yuk = okuma::nesne(zarf, "payload");
    if (!yuk) return std::nullopt;
    if (tur == u"contact.create") return okuma::metin(*yuk, "name");
    if (const auto cariId = okuma::tamsayi(*yuk, "contact_id")) {
        const auto s = db().ilkSatir(QStringLiteral("SELECT ad FROM cari WHERE id = ?"), {*cariId});
        // A contact id that is not in cari ends the search with an empty name; the quick contact
        // reference is not tried after it.
        return s ? okuma::metin(*s, u"ad") : std::nullopt;
    }
    const Json* refs = okuma::nesne(zarf, "refs");
    const auto hizliCari = refs ? okuma::metinIse(*refs, "contact_client_uuid") : std::nullopt;
    if (!hizliCari) return std::nullopt;
    const auto s =
        db().ilkSatir(QStringLiteral("SELECT zarf FROM giden WHERE client_uuid = ?"), {*hizliCari});
    if (!s) return std::nullopt;
    const auto cariZarfi = json(okuma::metin(*s, u"zarf"));
    const Json* cariYuku = cariZarfi ? okuma::nesne(*cariZarfi, "payload") : nullptr;
    return cariYuku ? okuma::metin(*cariYuku, "name") : std::nullopt;
}

// The attachment has its own row and its own refusal text, separate from the result of the record.
// A record can therefore be accepted and still show a message here.
std::optional<QString> KesintiOkuma::ekRedMesaji(const Json& zarf) {
    const Json* refs = okuma::nesne(zarf, "refs");
    const auto ek = refs ? okuma::metinIse(*refs, "attachment_client_uuid") : std::nullopt;
    if (!ek) return std::nullopt;
    const auto s = db().ilkSatir(QStringLiteral("SELECT ret FROM ek WHERE client_uuid = ?"), {*ek});
    return s ? okuma::metin(*s, u"ret") : std::nullopt;
}

std::optional<QString> KesintiOkuma::tutar(const QString& tur, const Json& yuk) {
    if (!yuk.is_object()) return std::nullopt;
    // A sale's amount is the sum of its payments: 10.00 and 5.50 give 15.50. Elements that are not
    // objects are skipped, but one unreadable amount makes the result empty, since a partial sum
    // would look like a real total.
    if (tur == u"sale.create") {
        Dec toplam;
        if (const Json* odemeler = okuma::liste(yuk, "payments")) {
            for (const Json& o : *odemeler) {
                if (!o.is_object()) continue;
                const auto t = okuma::tutar(o, "amount");
                if (!t) return std::nullopt;
                toplam = toplam.plus(*t);
            }
        }
        return Dec::money(toplam);
    }
    // The other types carry one amount; for a handover it is the counted cash. Types outside these
    // lists, such as cancellations and new contacts, have no amount.
    const char* anahtar = nullptr;
    if (tur == u"payment.create" || tur == u"expense.create" || tur == u"aidat.collect" ||
        tur == u"income.create") {
        anahtar = "amount";
    } else if (tur == u"shift.handover") {
        anahtar = "counted";
    } else {
        return std::nullopt;
    }
    const auto t = okuma::tutar(yuk, anahtar);
    return t ? std::optional<QString>(Dec::money(*t)) : std::nullopt;
}

IptalBaglami KesintiOkuma::iptalBaglami() {
    IptalBaglami b;
    b.hedefler = iptalHedefleri();
    if (const auto izinler = metaJson(QStringLiteral("permissions"))) {
        b.rol = okuma::metin(*izinler, "role");
    }
    b.bugun = bugun();
    b.paylasimli = vt_->paylasimli();
    // The user is filled in just on a shared device. If no user function was given there, the
    // field stays empty and the rule refuses each cancellation.
    if (b.paylasimli && kullanici_) b.kullanici = kullanici_();
    return b;
}

// Answers for one record with a freshly read context, so a cancellation written a moment ago is
// taken into account. An unknown uuid or an unknown status text gives false.
bool KesintiOkuma::iptalEdilebilir(const QString& clientUuid) {
    const auto s = db().ilkSatir(
        QStringLiteral("SELECT g.tur, g.durum, g.kullanici_id, s.islenme FROM giden g LEFT JOIN "
                       "sonuc s ON s.client_uuid = g.client_uuid WHERE g.client_uuid = ?"),
        {clientUuid});
    if (!s) return false;
    const auto durum = kayitDurumuOku(okuma::metin(*s, u"durum").value_or(QString()));
    if (!durum) return false;
    const auto islenme = okuma::metin(*s, u"islenme");
    return lorbek::iptalEdilebilir(iptalBaglami(), okuma::metin(*s, u"tur").value_or(QString()),
                                   clientUuid, *durum, okuma::tamsayi(*s, u"kullanici_id"),
                                   islenme ? isoOku(*islenme) : std::nullopt);
}

std::vector<KayitOzeti> KesintiOkuma::kayitlar(KayitDurumu durum) {
    // Returns at most the 200 newest records of one status. The left join keeps records that have
    // no result row yet; their number, code and message are then empty.
    const auto satirlar = db().sorgu(
        QStringLiteral("SELECT g.client_uuid, g.tur, g.zarf, g.durum, g.kullanici_id, "
                       "s.final_number, s.kod, s.mesaj, s.islenme FROM giden g LEFT JOIN sonuc s "
                       "ON s.client_uuid = g.client_uuid WHERE g.durum = ? "
                       "ORDER BY g.device_seq DESC LIMIT ?"),
        {kayitDurumuMetni(durum), 200});
    // The context is built once for the list, because it scans the cancellations and reads the
    // settings. Counterparty and attachment lookups still run for each record.
    const IptalBaglami baglam = iptalBaglami();
    const Json bos = Json::object();
    std::vector<KayitOzeti> sonuc;
    sonuc.reserve(satirlar.size());
    for (const Satir& s : satirlar) {
        KayitOzeti k;
        k.clientUuid = okuma::metin(s, u"client_uuid").value_or(QString());
        k.tur = okuma::metin(s, u"tur").value_or(QString());
        const auto zarfJson = json(okuma::metin(s, u"zarf"));
        // An unreadable envelope is replaced by an empty object, so the record stays in the list
        // with its columns and the envelope fields are simply empty.
        const Json& zarf = zarfJson ? *zarfJson : bos;
        const auto islenmeMetni = okuma::metin(s, u"islenme");
        const auto islenme = islenmeMetni ? isoOku(*islenmeMetni) : std::nullopt;

        k.iptalEdilebilir = lorbek::iptalEdilebilir(baglam, k.tur, k.clientUuid, durum,
                                                    okuma::tamsayi(s, u"kullanici_id"), islenme);
        k.geciciNumara = okuma::metin(zarf, "offline_number");
        k.kesinNumara = okuma::metin(s, u"final_number");
        const Json* yuk = okuma::alan(zarf, "payload");
        k.tutar = yuk ? tutar(k.tur, *yuk) : std::nullopt;
        const auto olusma = okuma::metinIse(zarf, "occurred_at");
        const auto an = olusma ? isoOku(*olusma) : std::nullopt;
        k.zaman = an ? *an : saat_();
        k.karsiTaraf = karsiTaraf(k.tur, zarf);
        k.redKodu = okuma::metin(s, u"kod");
        k.redMesaji = okuma::metin(s, u"mesaj");
        k.ekRedMesaji = ekRedMesaji(zarf);
        sonuc.push_back(std::move(k));
    }
    return sonuc;
}

// --- kayıt özeti ve iptal kuralı ----------------------------------------------------------

QString kayitDurumuMetni(KayitDurumu durum) {
    // There is no default branch, so a compiler can warn when a new status is added. The rejected
    // case leaves the switch and uses the final return, which also gives every path a value.
    switch (durum) {
        case KayitDurumu::bekliyor:
            return kBekliyor;
        case KayitDurumu::kabul:
            return kKabul;
        case KayitDurumu::ret:
            break;
    }
    return kRet;
}

std::optional<KayitDurumu> kayitDurumuOku(QStringView metin) {
    // The comparison is exact, so "Kabul" with a capital letter is unknown and gives empty.
    if (metin == kBekliyor) return KayitDurumu::bekliyor;
    if (metin == kKabul) return KayitDurumu::kabul;
    if (metin == kRet) return KayitDurumu::ret;
    return std::nullopt;
}

QString KayitOzeti::turAdi() const {
    static const std::map<QString, QString> adlar = {
        {QStringLiteral("sale.create"), QStringLiteral("Satış")},
        {QStringLiteral("sale.cancel"), QStringLiteral("Satış iptali")},
        {QStringLiteral("payment.create"), QStringLiteral("Tahsilat / ödeme")},
        {QStringLiteral("expense.create"), QStringLiteral("Gider")},
        {QStringLiteral("contact.create"), QStringLiteral("Yeni cari")},
        {QStringLiteral("record.cancel"), QStringLiteral("İptal")},
        {QStringLiteral("aidat.collect"), QStringLiteral("Aidat tahsilatı")},
        {QStringLiteral("income.create"), QStringLiteral("Gelir")},
        {QStringLiteral("shift.handover"), QStringLiteral("Kasa devri")},
    };
    const auto it = adlar.find(tur);
    return it == adlar.end() ? tur : it->second;
}

bool iptalEdilebilir(const IptalBaglami& baglam, const QString& tur, const QString& clientUuid,
                     KayitDurumu durum, std::optional<std::int64_t> kayitKullanicisi,
                     std::optional<An> islenme) {
    static const QSet<QString> iptalliTurler = {
        QStringLiteral("sale.create"), QStringLiteral("payment.create"),
        QStringLiteral("expense.create"), QStringLiteral("aidat.collect"),
        QStringLiteral("income.create")};
    // New contacts, handovers and cancellations themselves are not in the set, so they cannot be
    // cancelled.
    if (!iptalliTurler.contains(tur)) return false;
    // Stops a second cancellation while one is waiting or accepted for the same record.
    if (baglam.hedefler.contains(clientUuid)) return false;
    if (durum == KayitDurumu::ret) return false;
    // A missing role equals neither text, so without readable permissions the user is treated as
    // ordinary staff.
    const bool yetkili = baglam.rol == u"yonetici" || baglam.rol == u"muhasebe";
    if (baglam.paylasimli) {
        if (!baglam.kullanici) return false;
        // Ordinary staff may cancel just their own records on a shared device. A record without a
        // user id differs from the logged-in user and is refused as well.
        if (!yetkili && kayitKullanicisi != baglam.kullanici) return false;
    }
    // Kabul edilmiş kaydı personel yalnız hizmetin işlediği gün iptal eder.
    if (durum == KayitDurumu::kabul && !yetkili) {
        // Without a processing time the day cannot be shown, so the answer is no. For staff, a
        // record processed yesterday at 23:50 is closed today, even if little time has passed.
        // Waiting records do not reach this line and have no day limit.
        return islenme && KesintiOkuma::gun(*islenme) == baglam.bugun;
    }
    return true;
}

}  // namespace lorbek
