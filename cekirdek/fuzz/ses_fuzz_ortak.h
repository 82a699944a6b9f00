#pragma once
// Ses fuzz hedeflerinin ortak girdisi: ilk bayt çift ise geri kalan UTF-8 okunur, tek ise ham
// UTF-16 kod birimleri (eşlenmemiş vekiller de gelebilsin diye).
#include <QString>
#include <cstddef>
#include <cstdint>

inline QString sesFuzzMetni(const std::uint8_t* veri, std::size_t boy) {
    if (boy == 0) return {};
    const char* bas = reinterpret_cast<const char*>(veri + 1);
    const auto n = static_cast<qsizetype>(boy - 1);
    if (veri[0] % 2 == 0) return QString::fromUtf8(bas, n);
    QString s(n / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        s[i] = QChar(static_cast<char16_t>(static_cast<std::uint8_t>(bas[2 * i]) |
                                           static_cast<std::uint8_t>(bas[2 * i + 1]) << 8));
    }
    return s;
}
