#pragma once
// Testlerde bir veritabanının bütün bağlantılarının SQLite tutamakları (yazar, GUI okuyucusu,
// iş parçacığı okuyucusu): bağlantıda çalışan sorguları izleyen testler hepsini izler.

#include <sqlite3.h>

#include <algorithm>
#include <future>
#include <vector>

#include "veri/veritabani.h"

namespace lorbek::test {

// GUI iş parçacığında çağrılır.
inline std::vector<sqlite3*> baglantiTutamaklari(Veritabani& vt) {
    std::vector<sqlite3*> l{
        vt.db().tutamak(), vt.okuyucu().tutamak(),
        std::async(std::launch::async, [&vt] { return vt.okuyucu().tutamak(); }).get()};
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
    return l;
}

}  // namespace lorbek::test
