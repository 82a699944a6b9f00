/*
 * Works out window placement from plain numbers and rectangles, without touching a window or
 * reading system settings; Win32Window gathers the inputs and applies the results. The scaled
 * rectangle feeds the fitting step, which shrinks first and shifts afterwards. Nothing is kept
 * between calls.
 */
#include "pencere_olcusu.h"

#include <algorithm>
#include <limits>

namespace lorbek {

QRect pencereDikdortgeni(QPoint koken, QSize boyut, unsigned dpi) {
    const double olcek = dpi / 96.0;
    auto kes = [olcek](int deger) { return static_cast<int>(deger * olcek); };
    return QRect(kes(koken.x()), kes(koken.y()), kes(boyut.width()), kes(boyut.height()));
}

QRect ilkPencereAlani(QPoint koken, QSize boyut, unsigned dpi, const QRect& kullanilabilir) {
    const QRect istenen = pencereDikdortgeni(koken, boyut, dpi);
    if (kullanilabilir.isEmpty()) return istenen;
    const int genislik = std::min(istenen.width(), kullanilabilir.width());
    const int yukseklik = std::min(istenen.height(), kullanilabilir.height());
    // The size is cut first, so the upper bound can't fall below the lower one, as std::clamp
    // requires. With y 10, height 720 and an area 728 high from 0, the bounds are 0 and 8, so y
    // becomes 8.
    const int x = std::clamp(istenen.x(), kullanilabilir.x(),
                             kullanilabilir.x() + kullanilabilir.width() - genislik);
    const int y = std::clamp(istenen.y(), kullanilabilir.y(),
                             kullanilabilir.y() + kullanilabilir.height() - yukseklik);
    return QRect(x, y, genislik, yukseklik);
}

std::optional<bool> koyuBaslikCubugu(std::optional<std::uint32_t> acikTemaDegeri) {
    if (!acikTemaDegeri) return std::nullopt;
    return *acikTemaDegeri == 0;
}

int enYakinEkran(QPoint nokta, const QList<QRect>& ekranlar) {
    int enIyi = -1;
    long long enKisa = std::numeric_limits<long long>::max();
    for (int i = 0; i < ekranlar.size(); ++i) {
        const QRect& r = ekranlar[i];
        // right() is left + width - 1, so x = 1920 is 1 away from a screen covering 0 to 1919.
        const long long dx = nokta.x() < r.left()
                                 ? r.left() - nokta.x()
                                 : (nokta.x() > r.right() ? nokta.x() - r.right() : 0);
        const long long dy = nokta.y() < r.top()
                                 ? r.top() - nokta.y()
                                 : (nokta.y() > r.bottom() ? nokta.y() - r.bottom() : 0);
        const long long uzaklik = dx * dx + dy * dy;
        // On equal distance the earlier screen stays.
        if (uzaklik < enKisa) {
            enKisa = uzaklik;
            enIyi = i;
        }
    }
    return enIyi;
}

}  // namespace lorbek
