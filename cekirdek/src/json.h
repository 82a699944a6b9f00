#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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

// Dışarıdan okunan JSON'da (hizmet yanıtı, güvenli depo, dosya, veritabanında saklanan metin)
// kabul edilen en derin iç içelik. nlohmann'ın kopyası, karşılaştırması ve metne çevirisi
// özyinelemeli: çok derin bir değer onlarda yığını taşırırdı.
inline constexpr int kJsonEnDerin = 256;

// Dizilerin ve nesnelerin iç içeliği `sinir`i aşıyor mu; dizgilerin içindeki ayraçlar sayılmaz.
// Geçerliliğe bakmaz: bunu okuyucu yapar.
bool jsonCokDerin(std::string_view metin, int sinir = kJsonEnDerin);

// Dışarıdan gelen JSON metnini okur. Geçersiz ya da kJsonEnDerin'den derin metin atılmış değer
// (is_discarded) verir; hata atmaz. Metin kopyalanmaz (çözülmüş sırlar da böyle okunur).
template <class J>
J jsonOku(std::string_view metin) {
    if (jsonCokDerin(metin)) return J(nlohmann::detail::value_t::discarded);
    return J::parse(metin.begin(), metin.end(), nullptr, false);
}
template <class J>
J jsonOku(const QByteArray& metin) {
    return jsonOku<J>(std::string_view(metin.constData(), static_cast<std::size_t>(metin.size())));
}
template <class J>
J jsonOku(const QString& metin) {
    return jsonOku<J>(metin.toUtf8());
}

// Boşluksuz JSON metni; geçersiz UTF-8 hata vermez, yerine U+FFFD yazılır.
template <class J>
QString jsonMetni(const J& j) {
    return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace lorbek
