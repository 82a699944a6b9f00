#include "kabukta_satis_destegi.h"

#include <QLineEdit>

#include "../../arayuz/girdi.h"
#include "arayuz/bildirim_cubugu.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "gorev_bekle.h"
#include "kesinti/sepet_durumu.h"

namespace lorbek::test {

namespace {

SiraliJson onUrunluSirket() {
    const char* adlar[KabuktaSatisOrtami::kUrunSayisi] = {
        "Çay",
        "Domates",
        "Beyaz peynir (tam yağlı, 500 g, teneke kutuda)",
        "Süt 1 lt",
        "Ekmek",
        "Zeytinyağı (sızma, soğuk sıkım, cam şişe 1 litre)",
        "Kaşar peyniri 250 g",
        "Yumurta 10'lu",
        "Tulum peyniri",
        "Pirinç (baldo, 2,5 kg)"};
    SiraliJson urunler = SiraliJson::array();
    for (int i = 0; i < KabuktaSatisOrtami::kUrunSayisi; ++i) {
        urunler.push_back({{"id", i + 1},
                           {"name", adlar[i]},
                           {"barcode", KabuktaSatisOrtami::barkod(i).toStdString()},
                           {"unit", "adet"},
                           {"vat_rate", "0.01"},
                           {"sale_price_includes_vat", true},
                           {"sale_price", std::to_string(10 + i) + ".50"}});
    }
    return {{"data",
             {{"company", {{"id", 7}, {"name", "Çağlayan Gıda"}, {"edition", "ticari"}}},
              {"items", urunler},
              {"accounts",
               {{{"id", 1}, {"name", "Merkez kasa"}, {"type", "cash"}, {"currency_code", "TRY"}}}},
              {"pos", {{"enabled", false}, {"multi_unit", false}, {"price_lists", false}}}}}};
}

}  // namespace

QString KabuktaSatisOrtami::barkod(int i) {
    return QStringLiteral("869000") + QString::number(i + 1);
}

KabuktaSatisOrtami::KabuktaSatisOrtami(QSize pencere, const Tema& tema) : o(pencere, tema) {
    // KabukOrtami::ac gibi; şirketin görüntüsü on ürünlü.
    o.firmalar.setFirmalar({firma(7)});
    o.esitleme.setSayfalar({onUrunluSirket()});
    o.KurulumOrtami::ac();
    bekle(o.kurulum->eslestir(o.servis.adres(), QStringLiteral("Kasa 1"), kSekizRakamliKod,
                              std::nullopt));
    EXPECT_EQ(bekle(o.kurulum->firmaVerisiniIndir()), std::nullopt);
    o.islerBitsin();
    KabukAyari a;
    a.kurulum = o.kurulum;
    a.saat = o.zaman->saat();
    a.urlAc = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    o.kabuk = new Kabuk(std::move(a));
    o.cubuk = new BildirimCubugu(o.pencere.gezgin(), o.zaman->bekle());
    o.pencere.goster(o.kabuk);
    o.yenile();
    EXPECT_TRUE(o.kabuk->durum()->git(QStringLiteral("satis")));
    o.yenile();
    ekran = o.pencere.pencere()->findChild<SatisEkrani*>();
    EXPECT_NE(ekran, nullptr);
    if (ekran) o.olunca([this] { return ekran->durum()->sepet() != nullptr; });
    olaylar();
}

QLineEdit* KabuktaSatisOrtami::arama() const {
    return ekran->arama()->alan();
}

SepetDurumu& KabuktaSatisOrtami::sepet() const {
    return *ekran->durum()->sepet();
}

void KabuktaSatisOrtami::aramaBitsin() {
    gorevBekle(ekran->arama()->durum()->sessizlik());
    // Ekranın yenilemesi ve yerleşimi bir sonraki turlarda.
    olaylar();
    olaylar();
}

void KabuktaSatisOrtami::tara(const QString& metin) {
    yaz(arama(), metin);
    tus(arama(), Qt::Key_Return);
    aramaBitsin();
}

void KabuktaSatisOrtami::aramaYaz(const QString& metin) {
    yaz(arama(), metin);
    aramaBitsin();
}

}  // namespace lorbek::test
