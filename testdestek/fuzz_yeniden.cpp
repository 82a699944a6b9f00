// Fuzz hedeflerinin derlemlerini sıradaki test yapısında oynatır:
//   <program> <hedef> <klasör ya da dosya>...
// Her dosya (klasörlerde ada göre sıralı) hedefin girişinden bir kez geçer. Hedefin özelliği
// bozulursa ya da çökerse program düşer; hiç girdi bulunamazsa da başarısız olur (yanlış yol).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_yeniden.h"

namespace {

std::vector<std::filesystem::path> girdiler(const char* yol) {
    namespace fs = std::filesystem;
    std::vector<fs::path> l;
    std::error_code h;
    if (fs::is_regular_file(yol, h)) {
        l.emplace_back(yol);
    } else if (fs::is_directory(yol, h)) {
        for (const auto& d : fs::directory_iterator(yol))
            if (d.is_regular_file()) l.push_back(d.path());
        std::sort(l.begin(), l.end());
    }
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Kullanım: %s <hedef> <klasör ya da dosya>...\n", argv[0]);
        return 2;
    }
    const FuzzHedefi* hedef = nullptr;
    for (std::size_t i = 0; i < kFuzzHedefSayisi; ++i)
        if (std::strcmp(kFuzzHedefleri[i].ad, argv[1]) == 0) hedef = &kFuzzHedefleri[i];
    if (!hedef) {
        std::fprintf(stderr, "Bilinmeyen fuzz hedefi: %s\n", argv[1]);
        return 2;
    }
    if (hedef->baslat) {
        int n = 1;
        char** a = argv;
        hedef->baslat(&n, &a);
    }
    int sayi = 0;
    for (int i = 2; i < argc; ++i) {
        for (const auto& yol : girdiler(argv[i])) {
            std::ifstream dosya(yol, std::ios::binary);
            const std::string veri((std::istreambuf_iterator<char>(dosya)),
                                   std::istreambuf_iterator<char>());
            std::printf("%s\n", yol.string().c_str());
            std::fflush(stdout);
            hedef->girdi(reinterpret_cast<const std::uint8_t*>(veri.data()), veri.size());
            ++sayi;
        }
    }
    std::printf("%s: %d girdi\n", hedef->ad, sayi);
    if (sayi == 0) {
        std::fprintf(stderr, "Hiç girdi bulunamadı.\n");
        return 1;
    }
    return 0;
}
