// Kanonik JSON: her değer ya bir metin ya da ArgumanHatasi verir; çıktı her zaman okunabilir
// JSON'dur ve bir metnin kaçışları geri okununca aynı metni verir.
#include <cstddef>
#include <cstdint>
#include <string>

#include "esitleme/imza.h"
#include "hatalar.h"
#include "json.h"

namespace {

void dene(const lorbek::SiraliJson& deger, bool tekMetin) {
    try {
        const std::string cikti = lorbek::utf8(lorbek::kanonik(deger));
        const auto geri = lorbek::SiraliJson::parse(cikti, nullptr, false);
        if (geri.is_discarded()) __builtin_trap();
        if (tekMetin && geri != deger) __builtin_trap();
    } catch (const lorbek::ArgumanHatasi&) {
        // Metin yalnız geçersiz UTF-8 olduğunda reddedilir.
        if (tekMetin) {
            try {
                (void)deger.dump();
                __builtin_trap();
            } catch (const lorbek::SiraliJson::type_error&) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const auto json = lorbek::SiraliJson::parse(veri, veri + boy, nullptr, false);
    dene(json, false);
    dene(lorbek::SiraliJson(std::string(reinterpret_cast<const char*>(veri), boy)), true);
    return 0;
}
