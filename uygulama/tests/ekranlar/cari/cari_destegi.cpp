/*
 * Sets up the shared environment for the contact screens. The constructor feeds a made-up snapshot
 * to the fake sync service, downloads it into the firm database, then hangs the installation and
 * assistant channel scopes on a Gezgin with one empty root page. Tests put their widgets on that
 * page or queue writes through the offline service, and the query methods read the outcome back
 * from the giden and ek tables. The state lives in Ic, including one virtual clock shared by the
 * voice and the announcement log.
 */
#include "cari_destegi.h"

#include <QDir>
#include <QJsonDocument>
#include <QVBoxLayout>

#include "../../arayuz/girdi.h"
#include "../../kurulum/kurulum_destegi.h"
#include "../../ses/duyuru_kaydi.h"
#include "../../ses/kayitli_seslendirici.h"
#include "arayuz/gezgin.h"
#include "arayuz/kapsam.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "olay_denetimi.h"
#include "ses/asistan_kanali.h"

namespace lorbek::test {

namespace {

// Ids run from 101 to 112, so i = 5 gives id 105, "Market 05" and phone "05320000005". Tests rely
// on this id rule and on the zero padding.
SiraliJson cariGoruntusu() {
    SiraliJson cariler = SiraliJson::array();
    for (int i = 1; i <= 12; ++i) {
        cariler.push_back(
            {{"id", 100 + i},
             {"name", utf8(QStringLiteral("Market %1").arg(i, 2, 10, QLatin1Char('0')))},
             {"phone", utf8(QStringLiteral("0532000%1").arg(i, 4, 10, QLatin1Char('0')))}});
    }
    // This record carries the optional fields that tests look up: tax number, balance and price
    // list. The next one has just an id and a name, which covers the absent case.
    cariler.push_back({{"id", 1},
                       {"name", "Ahmet Usta"},
                       {"tax_number", "1234567890"},
                       {"balance", "1250.00"},
                       {"price_list_id", 3}});
    cariler.push_back({{"id", 2}, {"name", "Zeynep"}});
    // Hesapların ilki nakit değil: varsayılan hesap ilk nakit hesaptır.
    SiraliJson hesaplar = SiraliJson::array();
    hesaplar.push_back({{"id", 1}, {"name", "Ziraat Bankası"}, {"type", "bank"}});
    hesaplar.push_back({{"id", 2}, {"name", "Merkez kasa"}, {"type", "cash"}});
    hesaplar.push_back({{"id", 3}, {"name", "Kart POS"}, {"type", "pos"}});
    SiraliJson kategoriler = SiraliJson::array();
    kategoriler.push_back({{"id", 10}, {"name", "Kira"}});
    kategoriler.push_back({{"id", 11}, {"name", "Elektrik"}});
    return {{"data",
             {{"company", {{"id", 7}, {"name", "Dükkan"}, {"edition", "ticari"}}},
              {"contacts", cariler},
              {"accounts", hesaplar},
              {"categories", kategoriler}}}};
}

}  // namespace

// Declaration order matters. The base is built first, so zaman exists for kayit and konusan. On
// destruction gezgin goes before kanal, whose address the scope on gezgin holds.
struct CariOrtami::Ic : KurulumOrtami {
    DuyuruKaydi kayit{zaman->zamanlayici(), zaman->saat()};
    std::shared_ptr<KayitliSeslendirici> konusan = std::make_shared<KayitliSeslendirici>(zaman);
    AsistanKanali kanal;
    Gezgin gezgin;
    QWidget* sayfa = new QWidget;
};

CariOrtami::CariOrtami() : ic_(std::make_unique<Ic>()) {
    Ic& o = *ic_;
    o.esitleme.setOlayDenetleyici(olayDenetle);
    o.eslenmisKayit({7}, 7);
    // The snapshot has to be in place before the download below asks for it.
    o.esitleme.setSayfalar({cariGoruntusu()});
    o.ac();
    EXPECT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);

    // Kabuk gibi: kurulum kapsamı (yanında yazma engeli) ve asistan kanalı kök sayfanın üstünde.
    KurulumKapsami::koy(&o.gezgin, {o.kurulum, [](QUrl) -> QCoro::Task<bool> { co_return false; },
                                    nullptr, nullptr});
    kapsamKoy(&o.gezgin, new AsistanKanaliKapsami(&o.kanal));
    // Tests add widgets through sayfa()->layout(), which would be null without this layout.
    new QVBoxLayout(o.sayfa);
    o.gezgin.it(o.sayfa);
    o.gezgin.resize(900, 700);
    etkinlestir(&o.gezgin);
}

// The window is hidden and pending events and jobs are finished while Ic is still whole; its
// members are destroyed after this body.
CariOrtami::~CariOrtami() {
    ic_->gezgin.hide();
    olaylar();
    ic_->islerBitsin();
}

const std::shared_ptr<KesintiKurulumu>& CariOrtami::kurulum() const {
    return ic_->kurulum;
}
Gezgin* CariOrtami::gezgin() const {
    return &ic_->gezgin;
}
QWidget* CariOrtami::sayfa() const {
    return ic_->sayfa;
}
AsistanKanali& CariOrtami::kanal() const {
    return ic_->kanal;
}
const QStringList& CariOrtami::duyurular() const {
    return ic_->kayit.metinler;
}
std::shared_ptr<Seslendirici> CariOrtami::ses() const {
    return ic_->konusan;
}
void CariOrtami::zamanIlerlet(int saniye) {
    ic_->zaman->ilerlet(std::chrono::seconds{saniye});
}

// Going offline comes first so that the writes stay queued, and the environment is still offline
// on return. With onEk "Market" and n = 2 the names are "Market 1" and "Market 2".
void CariOrtami::bekleyenCariler(int n, const QString& onEk) {
    Ic& o = *ic_;
    o.cevrimdisiOl();
    for (int i = 1; i <= n; ++i) {
        HizliCariGirdisi g;
        g.ad = onEk + QStringLiteral(" %1").arg(i);
        g.telefon = QStringLiteral("0555");
        const YazmaSonucu s = bekle(o.kurulum->kesintiServisi()->hizliCariEkle(g));
        EXPECT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
    }
}

QStringList CariOrtami::yazilanCariler() const {
    QStringList adlar;
    for (const Satir& s : ic_->kurulum->firmaVeritabani()->db().sorgu(QStringLiteral(
             "SELECT json_extract(zarf, '$.payload.name') AS ad FROM giden WHERE tur = "
             "'contact.create' ORDER BY device_seq"))) {
        // A payload without a name adds an empty string, so the list still has one entry per row.
        adlar << s[u"ad"].metin().value_or(QString());
    }
    return adlar;
}

std::optional<QString> CariOrtami::sesKaydi(const QString& clientUuid) const {
    const auto s = ic_->kurulum->firmaVeritabani()->db().ilkSatir(
        QStringLiteral("SELECT json_extract(zarf, '$.voice_text') AS m FROM giden WHERE "
                       "client_uuid = ?"),
        {clientUuid});
    // An unknown client_uuid and an event without voice_text both give nullopt, so a caller has to
    // know by other means that the event exists.
    return s ? (*s)[u"m"].metin() : std::nullopt;
}

QList<QJsonObject> CariOrtami::yazilanZarflar(const QString& tur) const {
    QList<QJsonObject> zarflar;
    for (const Satir& s : ic_->kurulum->firmaVeritabani()->db().sorgu(
             QStringLiteral("SELECT zarf FROM giden WHERE tur = ? ORDER BY device_seq"), {tur})) {
        // Text that is missing or does not parse becomes an empty object and keeps its place in
        // the list.
        zarflar
            << QJsonDocument::fromJson(s[u"zarf"].metin().value_or(QString()).toUtf8()).object();
    }
    return zarflar;
}

int CariOrtami::ekSayisi() const {
    const auto s = ic_->kurulum->firmaVeritabani()->db().ilkSatir(
        QStringLiteral("SELECT count(*) AS n FROM ek"));
    // The fallback of -1 can't equal a file count, so a failed query also fails the comparison
    // below.
    const int satir = s ? static_cast<int>((*s)[u"n"].tamsayi().value_or(-1)) : -1;
    const int dosya =
        static_cast<int>(QDir(ic_->kurulum->ekDeposu()->klasor()).entryList(QDir::Files).size());
    EXPECT_EQ(satir, dosya) << "ek satırları ile dosyaları ayrıştı";
    return satir;
}

CariOzeti CariOrtami::cari(std::int64_t id) const {
    const auto c = ic_->kurulum->okuma()->cari(QStringLiteral("c:%1").arg(id));
    // A missing contact fails the test but does not stop it; the caller goes on with an empty
    // summary.
    EXPECT_TRUE(c.has_value()) << id;
    return c.value_or(CariOzeti{});
}

void CariOrtami::sql(const QString& ifade) const {
    ic_->kurulum->firmaVeritabani()->db().calistir(ifade);
}

}  // namespace lorbek::test
