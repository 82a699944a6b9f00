// Satış ekranı programın penceresinde (masaüstü kabuğu uygulama ekranlarında, içinde işletme
// kabuğu), on ürünlük şirketle: kasiyer on ürünü arama alanına barkodlarıyla okutur (son okutulan
// satır bütünüyle görünür); asistan ilk satırın miktarını değiştirir (o satır görünür); ortadan
// bir satır çıkarılır (yerine geçen görünür); ad araması açıkken sepet görünür kalır. Pencerenin
// genişliğinde, 900 ve 600 genişlikte (kabuğun yan menüsü, alt ya da yan çubuğu; büyük yazıda
// alçak pencere).

#include <QLineEdit>
#include <QScrollArea>

#include "../../tests/arayuz/girdi.h"
#include "../../tests/ekranlar/satis/kabukta_satis_destegi.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "galeri/galeri.h"
#include "kesinti/sepet_durumu.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

constexpr int kSatisKabuktaOrta = 900;
constexpr int kSatisKabuktaDar = 600;

void satisKabuktaCek(galeri::Sahne& sahne, KabuktaSatisOrtami& s, const QString& on) {
    QWidget* pencere = s.o.pencere();
    SepetDurumu& sepet = s.sepet();
    sepet.temizle();
    olaylar();
    for (int i = 0; i < KabuktaSatisOrtami::kUrunSayisi; ++i) s.tara(KabuktaSatisOrtami::barkod(i));
    if (sepet.kalemler().size() != size_t(KabuktaSatisOrtami::kUrunSayisi)) {
        sahne.hata(on + QStringLiteral(": okutulan ürünler sepete girmedi"));
        return;
    }
    auto* liste = s.ekran->findChild<QScrollArea*>(QStringLiteral("satis-listesi"));
    sahne.cek(on + QStringLiteral("-on-satir"), pencere, liste ? liste->widget() : nullptr);
    // Asistanın sepet komutu: görünen yerin dışındaki ilk satırın miktarı.
    sepet.miktarDegistir(0, QStringLiteral("3"));
    sahne.olaylar();
    sahne.cek(on + QStringLiteral("-degisti"), pencere, nullptr);
    sepet.satirSil(4);
    sahne.olaylar();
    sahne.cek(on + QStringLiteral("-silindi"), pencere, nullptr);
    s.aramaYaz(QStringLiteral("peynir"));
    sahne.cek(on + QStringLiteral("-arama"), pencere, nullptr);
    s.arama()->clear();
    s.ekran->arama()->durum()->degisti();
    s.aramaBitsin();
}

}  // namespace

GALERI_SAHNESI(satis_kabukta) {
    KabuktaSatisOrtami s(sahne.pencere(), sahne.tema());
    if (!s.ekran) {
        sahne.hata(QStringLiteral("satış ekranı kurulmadı"));
        return;
    }
    satisKabuktaCek(sahne, s, QStringLiteral("genis"));
    s.o.boyut({kSatisKabuktaOrta, sahne.pencere().height()});
    satisKabuktaCek(sahne, s, QStringLiteral("orta"));
    s.o.boyut({kSatisKabuktaDar, sahne.pencere().height()});
    satisKabuktaCek(sahne, s, QStringLiteral("dar"));
    s.o.sessiz();
}
