#pragma once

#include <QCoreApplication>

// Testlerin olay döngüsü: sürecin ilk çağrısında bir kez kurulur.
inline void testUygulamasi() {
    static int argc = 1;
    static char ad[] = "guvenli_depo_testleri";
    static char* argv[] = {ad, nullptr};
    static QCoreApplication uygulama(argc, argv);
}
