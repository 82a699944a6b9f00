#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace lorbek {

// Şirket veritabanının meta tablosuna dar erişim: ekranlar ve tercihler veritabanını tanımadan
// okur ve yazar. Kurulum bunları açık veritabanının meta okuma/yazmasına bağlar. Her iki işlev
// de hata verebilir (ör. kapanmakta olan veritabanı); çağıranlar bunu kendi kurallarıyla karşılar.
using MetaOku = std::function<std::optional<QString>(const QString& anahtar)>;
// Değer boşsa (std::nullopt) anahtar silinir.
using MetaYaz = std::function<void(const QString& anahtar, const std::optional<QString>& deger)>;

}  // namespace lorbek
