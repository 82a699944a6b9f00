#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <string>
#include <string_view>

namespace lorbek {

// UTF-16 metni UTF-8'e çevirir. Sıfırla biten girdinin en çok ilk 32767 birimi alınır; boş girdi
// ya da geçersiz UTF-16 (eşsiz vekil) boş metin verir.
std::string WideToUtf8(const char16_t* metin);
#ifdef _WIN32
std::string WideToUtf8(const wchar_t* metin);
#endif

// Bölünmüş komut satırından (ilk öğe programın yolu) uygulamaya gidecek argümanlar. Çevrilemeyen
// bir argüman yerinde boş metin olarak kalır.
QList<QByteArray> argumanListesi(int sayi, const char16_t* const* liste);

// Baytları katı UTF-8 olarak çözer (fazla uzun diziler, vekiller ve U+10FFFF ötesi geçersiz).
std::optional<std::u16string> utf8Coz(std::string_view baytlar);

#ifdef _WIN32
// GetCommandLineW metninin argümanları, program yolu olmadan.
QList<QByteArray> CommandLineArgumentsUtf8();
#else
// main'in argv'si; çözülemeyen argüman yerinde boş metin olur.
QList<QByteArray> CommandLineArgumentsUtf8(int argc, const char* const* argv);
#endif

}  // namespace lorbek
