// Dec okuma: her metin ya bir değer ya da BicimHatasi verir; hiçbir şey çökmez ya da asılı kalmaz.
#include <cstddef>
#include <cstdint>

#include "hatalar.h"
#include "hesap/dec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString metin =
        QString::fromUtf8(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boy));
    try {
        const lorbek::Dec d(metin);
        const QString m = d.toString();
        const lorbek::Dec geri(m);
        if (geri.compareTo(d) != 0 || geri.scale() != d.scale()) __builtin_trap();
        (void)lorbek::Dec::money(d);
        (void)d.dividedBy(QStringLiteral("7"), 4, lorbek::Yuvarlama::halfUp);
    } catch (const lorbek::BicimHatasi&) {
    }
    return 0;
}
