#pragma once

#include <QCoreApplication>

// Testlerin olay döngüsü: sürecin ilk çağrısında bir kez kurulur.
inline void testUygulamasi() {
    static int argc = 1;
    static char ad[] = "guvenli_depo_testleri";
    static char* argv[] = {ad, nullptr};
    // Bilerek bırakılır: çıkışta statik yıkım sırası Qt eklentilerini çökertebiliyor.
    static auto* uygulama = new QCoreApplication(argc, argv);
    (void)uygulama;
}
