#pragma once
// Dış kabuğun (masaüstü kabuğu) içindeki kabuğa (işletme kabuğu) verdiği yuva. Alçak pencerede
// iki kabuğun çubukları üst üste ekranın yarısını alıyordu: içteki kabuk dış kabuğun görünüm
// seçimini (web paneli ya da uygulama ekranları) kendi tek satırlık başlığına alır, dış kabuk da
// uygulama ekranları görünürken kendi üst çubuğunu gizler. Bağlantı durumu böylece bir kez, içteki
// kabuğun şeridinde görünür.

#include <QObject>
#include <QWidget>

#include "arayuz/kapsam.h"

namespace lorbek {

class DisKabukYuvasi : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Uygulama ekranları seçili görünüm seçimi (yeni bir denetim; alan sahiplenir). Web paneli
    // bölümü seçilince dış kabuk web paneline geçer.
    virtual QWidget* gorunumSecimi() = 0;
    // İçteki kabuk görünüm seçimini kendi başlığında gösteriyor mu: gösterirken dış kabuk
    // uygulama ekranlarının üstündeki çubuğunu gizler.
    virtual void ustlen(bool ustlendi) = 0;

    // Bağlamın üstündeki yuva; dış kabuk yoksa nullptr.
    static DisKabukYuvasi* of(const QObject* baglam) { return kapsamBul<DisKabukYuvasi>(baglam); }
};

}  // namespace lorbek
