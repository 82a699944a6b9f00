/*
 * Opens the sales screen inside the full shell window and works its search field as a cashier
 * would. The constructor builds the window, goes to the sales target, finds the screen and waits
 * until its basket exists. The accessors dereference that screen and basket without checking, so
 * they may be used only after this has succeeded. The typing helpers return once the search has
 * gone quiet and the screen has been refreshed.
 */
#include "kabukta_satis_destegi.h"

#include <QLineEdit>

#include "../../arayuz/girdi.h"
#include "ekranlar/isletme/kabuk.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "gorev_bekle.h"
#include "kesinti/sepet_durumu.h"

namespace lorbek::test {

namespace {

PencereOrtami::Ayar satisPenceresi(QSize pencere, std::optional<Tema> tema, int yaziOlcegi,
                                   bool masaustu) {
    PencereOrtami::Ayar a;
    a.pencere = pencere;
    a.tema = std::move(tema);
    a.yaziOlcegi = yaziOlcegi;
    a.masaustu = masaustu;
    a.ad = QStringLiteral("Çağlayan Gıda");
    a.veri = PencereOrtami::dukkanVerisi();
    return a;
}

}  // namespace

KabuktaSatisOrtami::KabuktaSatisOrtami(QSize pencere, std::optional<Tema> tema, int yaziOlcegi,
                                       bool masaustu)
    : o(satisPenceresi(pencere, std::move(tema), yaziOlcegi, masaustu)) {
    EXPECT_NE(o.kabuk(), nullptr);
    // EXPECT_NE does not stop the constructor, so it returns here and leaves ekran null when there
    // is no shell.
    if (!o.kabuk()) return;
    o.git(QStringLiteral("satis"));
    ekran = o.pencere()->findChild<SatisEkrani*>();
    EXPECT_NE(ekran, nullptr);
    if (ekran) o.olunca([this] { return ekran->durum()->sepet() != nullptr; });
    o.olaylar();
}

Gezgin* KabuktaSatisOrtami::gezgin() const {
    return o.uyg->gezgin();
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
