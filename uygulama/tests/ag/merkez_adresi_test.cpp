// Merkez adresi: ortam değişkeni yalnız yerel döngüdeki bir hizmete yönlendirebilir.

#include <gtest/gtest.h>

#include <QByteArray>

#include "ag/merkez_adresi.h"

using namespace lorbek;

TEST(MerkezAdresi, OrtamYalnizYerelDonguyeYonlendirir) {
    // Clears a value inherited from the shell, so that derleme holds the built-in address used as
    // the fallback below.
    qunsetenv("LORBEK_MERKEZ_ADRESI");
    const QUrl derleme = merkezAdresi();
    ASSERT_TRUE(derleme.isValid());

    struct Durum {
        const char* ortam;
        const char* beklenen;  // boşsa derleme ayarı
    };
    const Durum durumlar[] = {
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123"},
        {" http://localhost:9000/ ", "http://localhost:9000"},
        {"http://[::1]:7000", "http://[::1]:7000"},
        {"https://127.0.0.2:8443", "https://127.0.0.2:8443"},
        {"http://10.0.0.5:8080", nullptr},
        {"https://ornek.com.tr", nullptr},
        {"http://127.0.0.1.ornek.com", nullptr},
        {"http://kullanici@127.0.0.1:1", nullptr},
        {"http://127.0.0.1:1/api", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"anlamsiz", nullptr},
        {"", nullptr},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ortam);
        qputenv("LORBEK_MERKEZ_ADRESI", QByteArray(d.ortam));
        EXPECT_EQ(merkezAdresi(), d.beklenen ? QUrl(QString::fromUtf8(d.beklenen)) : derleme);
    }
    // The variable belongs to the whole process and would affect later tests. The loop uses only
    // EXPECT, so a mismatch there does not skip this line.
    qunsetenv("LORBEK_MERKEZ_ADRESI");
}
