#pragma once

namespace lorbek {

// Masaüstü kabuğunda gösterilen taraf.
enum class MasaustuGorunumu {
    web,       // web paneli
    uygulama,  // uygulama ekranları
};

}  // namespace lorbek
