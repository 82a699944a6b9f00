// Satır kıran etiketin sakladığı yükseklik eskimez: metin, yazı tipi, kenarlar, stil ya da hiza
// değişince etiket aynı ayarlı yeni bir QLabel'in verdiği yüksekliği verir.
#include "ekranlar/ortak/saran_etiket.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "ekranlar/ortak/rakam_etiketi.h"

using namespace lorbek;

namespace {

const QString kUzun = QStringLiteral(
    "Çok uzun bir ürün adı: sepette iki ya da üç satıra kırılır, kartın boyu onunla uzar");

// Etiketle aynı ayarlı ve aynı kaptaki yeni bir QLabel'in yüksekliği.
int beklenen(const QLabel& e, int genislik) {
    // The new label shares the parent, so it inherits the same style sheet. It is never shown and
    // is destroyed on return, so it leaves nothing behind in the container.
    QLabel l(e.text(), e.parentWidget());
    l.setTextFormat(Qt::PlainText);
    l.setWordWrap(e.wordWrap());
    l.setFont(e.font());
    l.setContentsMargins(e.contentsMargins());
    l.setMargin(e.margin());
    l.setIndent(e.indent());
    l.setAlignment(e.alignment());
    // Style sheet fonts take effect when the widget is polished; measuring earlier would use the
    // old font.
    l.ensurePolished();
    return l.heightForWidth(genislik);
}

}  // namespace

TEST(SaranEtiket, DegisiklikSonrasiYukseklikTaze) {
    QWidget kap;
    auto* e = new SaranEtiket(QStringLiteral("Kısa"), &kap);
    e->ensurePolished();
    // The changes pile up on one label and are not undone, so the order matters: wrapping is
    // switched off before it is switched on again, and each height is compared with a label that
    // has all settings so far.
    const std::pair<const char*, std::function<void()>> degisiklikler[] = {
        {"metin", [e] { e->setText(kUzun); }},
        {"yazı tipi",
         [e] {
             QFont f = e->font();
             // pixelSize() is -1 when the font was set in points; doubling that would be invalid,
             // so 28 is used instead.
             f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 2 : 28);
             e->setFont(f);
         }},
        {"kalın",
         [e] {
             QFont f = e->font();
             f.setBold(true);
             e->setFont(f);
         }},
        {"kenarlar", [e] { e->setContentsMargins(10, 6, 30, 6); }},
        {"pay", [e] { e->setMargin(7); }},
        {"girinti", [e] { e->setIndent(40); }},
        {"kapın stili",
         [&kap] { kap.setStyleSheet(QStringLiteral("QLabel { font-size: 9px; }")); }},
        {"kırmaz", [e] { e->setWordWrap(false); }},
        {"yine kırar", [e] { e->setWordWrap(true); }},
        {"metin kısalır", [e] { e->setText(QStringLiteral("Kısa")); }},
    };
    for (const auto& [ad, degistir] : degisiklikler) {
        SCOPED_TRACE(ad);
        // Önce birkaç genişlikle sorulur (sonuçlar saklanır), sonra değişir.
        for (int g : {80, 160, 320}) e->heightForWidth(g);
        degistir();
        e->ensurePolished();
        // 80, 160 and 320 were asked before the change and could return an old height; 1000 is
        // asked for the first time.
        for (int g : {80, 160, 320, 1000}) {
            EXPECT_EQ(e->heightForWidth(g), beklenen(*e, g)) << g;
            EXPECT_EQ(e->heightForWidth(g), beklenen(*e, g)) << g << " (saklanan)";
        }
    }
}

TEST(SaranEtiket, RakamEtiketiYeniTutarinBoyunu) {
    // Tutar uzayınca (ve kısalınca) saklanan boy değil yeni metnin boyu.
    RakamEtiketi e(QStringLiteral("5,00 ₺"));
    QFont f = e.font();
    f.setPixelSize(30);
    e.setFont(f);
    // Measured before the text changes, so the height for 120 is already stored when setRakam
    // runs.
    const int kisa = e.heightForWidth(120);
    e.setRakam(QStringLiteral("Toplam 123.456.789,00 ₺ ödenecek"));
    const int uzun = e.heightForWidth(120);
    EXPECT_GT(uzun, kisa);
    // A label that never held another text gives the reference height.
    RakamEtiketi taze(QStringLiteral("Toplam 123.456.789,00 ₺ ödenecek"));
    taze.setFont(f);
    EXPECT_EQ(uzun, taze.heightForWidth(120));
    e.setRakam(QStringLiteral("5,00 ₺"));
    // Going back to the first text must give the first height again, not the one stored for the
    // long text.
    EXPECT_EQ(e.heightForWidth(120), kisa);
}
