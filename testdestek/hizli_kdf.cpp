#include "hizli_kdf.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lorbek::test {

void kdfTurlariniKur(int tur) {
    sqlite3* db = nullptr;
    const std::string pragma = "PRAGMA cipher_default_kdf_iter = " + std::to_string(tur);
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // db stays null when sqlite3_open cannot allocate the handle, hence the empty fallback
        // text.
        std::fprintf(stderr, "SQLCipher türetme turu kurulamadı: %s\n",
                     db ? sqlite3_errmsg(db) : "");
        std::abort();
    }
    sqlite3_close(db);
}

}  // namespace lorbek::test
