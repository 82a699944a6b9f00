#pragma once
// Şirket veritabanının tabloları ve eski sürümlerden yükseltme. Sürüm SQLite'ın user_version'ıdır.

#include <QString>
#include <QStringList>

#include "json_turleri.h"

namespace lorbek {

class Baglanti;

constexpr int kSemaSurumu = 7;

// Ana şemayı kurar ya da güncel sürüme yükseltir; tek işlemdir, hata olursa dosya eski
// sürümünde kalır. Daha yeni bir sürüm DurumHatasi'dır ve hiçbir şeyi değiştirmez.
void semaKur(Baglanti& db);

// Görüntü tablolarını ve indekslerini verilen şemada ("g" ya da "main") eksikse kurar.
void goruntuSemasiKur(Baglanti& db, const QString& sema);

// Görüntü tabloları, kurulma sırasıyla (paylaşımlı biçime geçişte taşınanlar).
inline constexpr const char* kGoruntuTablolari[] = {
    "cari",       "urun",       "urun_birim_barkod", "fiyat_listesi",
    "hesap",      "kategori",   "aidat_bolum",       "aidat_sakin",
    "aidat_ozet", "aidat_borc", "gelir_kategori",    "butce_limit",
};

// Ürünün `veri` JSON'undaki birim barkodları: "units" listesindeki nesnelerin boş olmayan metin
// "barcode" değerleri, sırayla. Okunamayan JSON ve uymayan öğeler atlanır.
QStringList birimBarkodlari(const QString& veri);
// Aynısı, çözülmüş JSON üzerinde: anlık görüntü öğeyi bir daha çözmez.
QStringList birimBarkodlari(const SiraliJson& veri);

}  // namespace lorbek
