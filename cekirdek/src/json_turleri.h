#pragma once
// JSON türlerinin yalnız bildirimi: türü imzada anan başlıklar bunu içerir, nlohmann'ın tam
// başlığını (json.h) yalnız JSON'u okuyan ya da yazan kaynaklar içerir.

#include <nlohmann/json_fwd.hpp>

namespace lorbek {

// Anahtar sırası biçimin parçası olan her yerde (zarflar, yükler, istek gövdeleri) sıralı JSON.
using SiraliJson = nlohmann::ordered_json;
using Json = nlohmann::json;

}  // namespace lorbek
