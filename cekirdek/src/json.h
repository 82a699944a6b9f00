#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string>

#include "json_turleri.h"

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
