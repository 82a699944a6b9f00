/*
 * Builds an ICO file from the icons at all preset sizes and reads it back by byte offset, checking
 * the header, the directory entries and the embedded PNG images.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QtEndian>

#include "simge.h"

using namespace lorbek;

TEST(Simge, IcoDosyasiYediBoyutu32BitPngOlarakTasir) {
    QList<QImage> goruntuler;
    for (int b : kSimgeBoyutlari) goruntuler.append(lorbekSimgesi(b));
    const QByteArray ico = icoDosyasi(goruntuler);
    auto u16 = [&](int i) { return qFromLittleEndian<quint16>(ico.constData() + i); };
    auto u32 = [&](int i) { return qFromLittleEndian<quint32>(ico.constData() + i); };
    ASSERT_GT(ico.size(), 6 + 16 * 7);
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 1);
    ASSERT_EQ(u16(4), 7);
    for (int i = 0; i < 7; ++i) {
        const int g = 6 + 16 * i;
        const int boyut = kSimgeBoyutlari[i];
        // The byte for 128 would be negative as a signed char, hence the cast; 256 is stored as 0.
        EXPECT_EQ(static_cast<unsigned char>(ico[g]), boyut == 256 ? 0 : boyut);
        EXPECT_EQ(u16(g + 6), 32);
        // The entry holds the data length at offset 8 and its start at 12. Decoding exactly that
        // slice proves both fields.
        const QImage okunan = QImage::fromData(ico.mid(u32(g + 12), u32(g + 8)), "PNG");
        EXPECT_EQ(okunan.size(), QSize(boyut, boyut));
        EXPECT_TRUE(okunan.hasAlphaChannel());
    }
}
