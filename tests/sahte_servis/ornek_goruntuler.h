#pragma once
// Ekran testlerinin ve galerinin anlık görüntü içerikleri: bir site yönetimi (bölümler, sakinler,
// açık borçlar, hesaplar) ve bir hane (kategoriler, gelir kategorileri, bütçe satırları). Tarihler
// sanal zamanın günü 2024-05-01'e göredir (İstanbul).
//
//   esitleme.setSayfalar({apartmanGoruntusu()});

#include <optional>

#include "json.h"

namespace lorbek::test {

struct ApartmanGoruntusuAyari {
    bool bloklu = true;        // bölümlerin blok adı var mı
    bool kisaltilmis = false;  // hizmet açık borçların ayrıntısını kısalttı mı
    // İzinlerin "aidat" listesi; boşsa liste hiç yok.
    std::optional<SiraliJson> aidatIzinleri = SiraliJson::array({"aidat.tahsilat", "aidat.rapor"});
    bool aidatVar = true;  // görüntüde aidat verisi var mı (yoksa "aidat_saati" de yok)
};

// Site yönetimi (paket "apartman", şirket 7). Bölümler (kimlik: etiket):
//   1: A Blok / 10  malik Ayşe Yılmaz (11), eski malik Mehmet Kaya (12), yarın başlayan kiracı
//                   Işıl Öztürk (13); açık 1500.00, geciken 1250.50
//   2: A Blok / B   dükkân, malik İsmail Demir (14); açık 50.00, geciken 50.00
//   3: A Blok / 2   malik Zeynep Çelik (15); açık 350.00
//   4: A Blok / a   depo, sakinsiz, borçsuz
//   5: A Blok / 1   malik Ilgaz Şahin (16), kiracı Elif Arslan (17); Ilgaz'ın açığı 2000.00
// Bloksuz ayarda etiketler "Daire 10", "Dükkân B", "Daire 2", "Depo a", "Daire 1" olur.
// Hesaplar: 1 Merkez Kasa (nakit, TL), 2 Site Bankası (banka, TL), 3 Döviz Hesabı (banka, USD),
// 4 POS (pos).
SiraliJson apartmanGoruntusu(const ApartmanGoruntusuAyari& ayar = {});

// Hane (paket "kisisel", şirket 8). Gider kategorileri: 21 Market, 22 Manav (üstü Market),
// 23 Faturalar, 24 Ulaşım, 25 Eğlence, 26 Giyim (bütçesiz). Gelir kategorileri: 31 Maaş,
// 32 Kira geliri. Hesaplar: 1 Banka (banka), 2 Cüzdan (nakit). 2024-05 bütçesi (sınır/harcanan):
// Market 1000/750, Faturalar 1000/900, Ulaşım 1000/500, Eğlence 1000/800, Aidat 100/120,
// Bağış 100/100, Kırtasiye 100/100.50.
SiraliJson kisiselGoruntusu();

}  // namespace lorbek::test
