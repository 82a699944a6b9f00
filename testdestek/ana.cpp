// Bütün test programlarının ortak main'i: Qt uygulama nesnesi testlerden önce kurulur. Veritabanı
// kitaplığına bağlanan programlarda GUI kilit denetimi açıktır: bir olayı işlerken GUI iş
// parçacığının yazarın ya da iş parçacığı okuyucusunun kilidini aldığı test düşer.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "qt_uygulamasi.h"
#ifdef LORBEK_HIZLI_KDF
#include "hizli_kdf.h"
#endif

namespace lorbek {
__attribute__((weak)) void guiKilitDenetiminiAc(bool acik);
__attribute__((weak)) void guiKilitIhlaliniSifirla();
__attribute__((weak)) std::int64_t guiKilitIhlalSayisi();
__attribute__((weak)) std::string guiKilitIhlalYeri();
}  // namespace lorbek

namespace {

class GuiKilitDinleyicisi : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { lorbek::guiKilitIhlaliniSifirla(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const std::int64_t n = lorbek::guiKilitIhlalSayisi();
        if (n == 0) return;
        dustu = true;
        std::cerr << "HATA: " << test.test_suite_name() << "." << test.name()
                  << ": GUI iş parçacığı bir olayı işlerken " << n
                  << " kez yazarın ya da iş parçacığı okuyucusunun kilidini aldı. İlki:\n"
                  << lorbek::guiKilitIhlalYeri() << std::endl;
    }
    bool dustu = false;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qtUygulamasiKur(argc, argv);
#ifdef LORBEK_HIZLI_KDF
    lorbek::test::hizliKdfKur();
#endif
    GuiKilitDinleyicisi* dinleyici = nullptr;
    if (lorbek::guiKilitDenetiminiAc && lorbek::guiKilitIhlaliniSifirla &&
        lorbek::guiKilitIhlalSayisi && lorbek::guiKilitIhlalYeri) {
        lorbek::guiKilitDenetiminiAc(true);
        dinleyici = new GuiKilitDinleyicisi;
        ::testing::UnitTest::GetInstance()->listeners().Append(dinleyici);
    }
    const int sonuc = RUN_ALL_TESTS();
    if (dinleyici && dinleyici->dustu) return 1;
    return sonuc;
}
