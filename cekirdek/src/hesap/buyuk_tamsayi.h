#pragma once
// Dec'in keyfi duyarlıklı ölçeksiz tamsayısı. Boost.Multiprecision ağır bir başlıktır: yalnız
// tamsayının kendisiyle çalışan kaynaklar (okunuşlar, Dec'in kendisi) bunu içerir.

#include <boost/multiprecision/cpp_int.hpp>

#include "hesap/dec.h"

namespace lorbek {

// İfade şablonları kapalı: auto ile tutulan ara sonuçlar tuzak olmasın.
using BuyukTamsayi = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>,
                                                   boost::multiprecision::et_off>;

// Değer × 10^ölçek.
BuyukTamsayi olceksiz(const Dec& d);

// Ölçeksiz tamsayı ve ölçekten; ölçek negatifse ArgumanHatasi.
Dec decParcalardan(const BuyukTamsayi& olceksizDeger, int olcek);

}  // namespace lorbek
