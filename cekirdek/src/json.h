#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string>

#include "json_turleri.h"

// İki JSON türünün üyeleri bir kez, çekirdekte (json.cpp) üretilir: her kaynak yeniden
// örneklemesin (derleme süresinin büyük payı buydu).
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template class nlohmann::basic_json<>;

namespace lorbek {

inline std::string utf8(const QString& s) {
    return s.toStdString();
}
inline QString qmetin(const std::string& s) {
    return QString::fromStdString(s);
}

// Boşluksuz JSON metni; geçersiz UTF-8 hata vermez, yerine U+FFFD yazılır.
template <class J>
QString jsonMetni(const J& j) {
    return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace lorbek
