#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLibrary>

#include "esitleme/olay.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

using namespace lorbek;

namespace {

using TekilIslevi = const void* (*)();

// Eklentiler motora, app.so uygulama kitaplığına bağlanır; ikisi de çekirdeği ayrı ayrı içine
// alırsa süreçte iki UUIDv7 sayacı (ve her durağanın iki kopyası) olur.
TEST(CekirdekTekili, EklentiVeUygulamaKitapligiAyniKopyayiGorur) {
    QLibrary eklenti(QStringLiteral(LORBEK_TEKIL_EKLENTISI));
    QLibrary uygulama(QStringLiteral(LORBEK_TEKIL_UYGULAMASI));
    ASSERT_TRUE(eklenti.load()) << eklenti.errorString().toStdString();
    ASSERT_TRUE(uygulama.load()) << uygulama.errorString().toStdString();
    const auto eklentidenGorunen =
        reinterpret_cast<TekilIslevi>(eklenti.resolve("lorbek_cekirdek_tekili"));
    const auto uygulamadanGorunen =
        reinterpret_cast<TekilIslevi>(uygulama.resolve("lorbek_cekirdek_tekili"));
    ASSERT_NE(eklentidenGorunen, nullptr);
    ASSERT_NE(uygulamadanGorunen, nullptr);

    const void* burada = &Uuid7Uretici::ortak();
    EXPECT_EQ(eklentidenGorunen(), burada);
    EXPECT_EQ(uygulamadanGorunen(), burada);
#ifndef _WIN32
    // Tekil çekirdeğin kendi paylaşımlı kitaplığında durur, bağlananların hiçbirinde değil.
    Dl_info bilgi{};
    ASSERT_NE(dladdr(burada, &bilgi), 0);
    EXPECT_THAT(bilgi.dli_fname, ::testing::HasSubstr("libcekirdek"));
#endif
}

}  // namespace
