#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

namespace lorbek {

// Mantıksal piksellerle verilen pencereyi ekranın DPI değerine göre fiziksel piksele ölçekler;
// her değer sıfıra doğru kesilir (96 DPI ölçek 1'dir).
QRect pencereDikdortgeni(QPoint koken, QSize boyut, unsigned dpi);

// Ana pencerenin ilk yeri ve boyu, fiziksel piksel: pencereDikdortgeni ekranın kullanılabilir
// alanına (görev çubuğu dışı, fiziksel piksel) sığıyorsa olduğu gibi; sığmıyorsa alana göre
// küçülür ve alanın içine kayar. Alan boşsa ölçeklenmiş dikdörtgen olduğu gibi döner.
QRect ilkPencereAlani(QPoint koken, QSize boyut, unsigned dpi, const QRect& kullanilabilir);

// "AppsUseLightTheme" değerinden başlık çubuğu: true koyu, false açık; değer okunamadıysa boş
// (başlık çubuğu olduğu gibi kalır).
std::optional<bool> koyuBaslikCubugu(std::optional<std::uint32_t> acikTemaDegeri);

// Noktaya en yakın ekranın sırası (nokta içindeyse uzaklık sıfır); ekran yoksa -1.
int enYakinEkran(QPoint nokta, const QList<QRect>& ekranlar);

}  // namespace lorbek
