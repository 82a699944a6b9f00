// Rakamı bölünmeyen etiket: büyük tutar satır sonunda binlik noktasından ya da ondalık
// virgülünden bölünmez ("3." | "151,90 ₺"), satır sözcükler arasında kırılır; tek başına sığmayan
// tutar küçülür, kesilmez.
#include "ekranlar/ortak/rakam_etiketi.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextLayout>

using namespace lorbek;

namespace {

// Etiketin çizdiği yazıyla satırları: her satırın metni ve doğal genişliği.
QList<std::pair<QString, qreal>> satirlar(const RakamEtiketi& e, int genislik) {
    QFont f = e.font();
    // The size is rounded down after scaling: 36 at a scale of 0.7 is 25.2 and gives 25. It is
    // kept at 1 or more because setPixelSize needs a positive value.
    f.setPixelSize(std::max(1, int(std::floor(f.pixelSize() * e.olcek(genislik)))));
    QTextLayout y(e.text(), f);
    QTextOption s;
    // WordWrap breaks only between words. A word that is too long stays whole and its natural
    // width exceeds the line, which the width check below then catches.
    s.setWrapMode(QTextOption::WordWrap);
    y.setTextOption(s);
    y.beginLayout();
    QList<std::pair<QString, qreal>> l;
    for (QTextLine t = y.createLine(); t.isValid(); t = y.createLine()) {
        // The width must be set before the line is read: it decides where the line ends and where
        // the next createLine begins.
        t.setLineWidth(genislik);
        l.append({e.text().mid(t.textStart(), t.textLength()), t.naturalTextWidth()});
    }
    y.endLayout();
    return l;
}

}  // namespace

TEST(RakamEtiketi, BirlestiricilerYalnizRakamlarinArasinda) {
    // "|": sözcük birleştirici (U+2060).
    const auto b = [](QString s) { return s.replace(u'|', QChar(0x2060)); };
    // The minus is joined to "25,50" because it starts a number, but the hyphen in "A-5" is left
    // alone. Texts with no separator inside a number come back unchanged.
    const std::pair<QString, QString> durumlar[] = {
        {QStringLiteral("3.151,90\u00a0₺"), b(QStringLiteral("3.|151,|90\u00a0₺"))},
        {QStringLiteral("-25,50 ₺"), b(QStringLiteral("-|25,|50 ₺"))},
        {QStringLiteral("Kasa 1.250"), b(QStringLiteral("Kasa 1.|250"))},
        {QStringLiteral("Aşıldı: Kira, Market."), QStringLiteral("Aşıldı: Kira, Market.")},
        {QStringLiteral("A-5 bölüm"), QStringLiteral("A-5 bölüm")},
        {QStringLiteral("—"), QStringLiteral("—")},
    };
    for (const auto& [metin, beklenen] : durumlar) EXPECT_EQ(bolunmezRakam(metin), beklenen);
}

TEST(RakamEtiketi, RakamBolunmezSigmayanKuculur) {
    for (const QString& metin :
         {QStringLiteral("3.151,90\u00a0₺"), QStringLiteral("-123.456.789.012,34\u00a0₺"),
          QStringLiteral("3 kategori limiti aştı")}) {
        RakamEtiketi e(metin);
        QFont f = e.font();
        f.setPixelSize(36);
        f.setBold(true);
        e.setFont(f);
        EXPECT_EQ(e.accessibleName(), metin);
        // Narrow widths force the figure to shrink and wide ones leave room, so both behaviours
        // are covered for each text.
        for (int g = 24; g <= 480; g += 8) {
            SCOPED_TRACE(QStringLiteral("%1 @ %2").arg(metin).arg(g).toStdString());
            const auto l = satirlar(e, g);
            ASSERT_FALSE(l.isEmpty());
            for (qsizetype i = 0; i < l.size(); ++i) {
                // Satır sığar (yazı gerekirse küçülür) ve rakamın ortasında bitmez.
                EXPECT_LE(l[i].second, g + 1);
                if (i + 1 < l.size()) {
                    // The space at the wrap point belongs to the line before it, so it is trimmed
                    // to reach the last visible character.
                    const QString son = l[i].first.trimmed();
                    const QString ilk = l[i + 1].first;
                    // Fails for "3." followed by "151,90", where a digit opens the next line after
                    // a digit, a separator or a joiner. "3" followed by "kategori" is allowed.
                    EXPECT_FALSE(!son.isEmpty() && !ilk.isEmpty() && ilk[0].isDigit() &&
                                 (son.back().isDigit() || son.back() == u'.' ||
                                  son.back() == u',' || son.back() == QChar(0x2060)))
                        << son.toStdString() << " | " << ilk.toStdString();
                }
            }
            // Yükseklik çizilen satırları taşır.
            EXPECT_GE(e.heightForWidth(g),
                      int(l.size()) * QFontMetrics(f).height() * e.olcek(g) * 0.9);
        }
        // Yer varken yazı küçülmez.
        EXPECT_EQ(e.olcek(2000), 1.0);
    }
}
