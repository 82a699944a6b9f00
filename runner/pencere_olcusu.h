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

// "AppsUseLightTheme" değerinden başlık çubuğu: true koyu, false açık; değer okunamadıysa boş
// (başlık çubuğu olduğu gibi kalır).
std::optional<bool> koyuBaslikCubugu(std::optional<std::uint32_t> acikTemaDegeri);

// Noktaya en yakın ekranın sırası (nokta içindeyse uzaklık sıfır); ekran yoksa -1.
int enYakinEkran(QPoint nokta, const QList<QRect>& ekranlar);

}  // namespace lorbek
