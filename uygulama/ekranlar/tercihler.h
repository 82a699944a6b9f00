#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QString>
#include <optional>

#include "veri/meta_erisimi.h"
#include "arayuz/tema.h"
#include "json.h"

namespace lorbek {

// Erişilebilirlik tercihleri: şirketin meta "accessibility" anahtarında JSON olarak durur.
// Değişmez bir değer; okunamayan her alan varsayılanını alır.
struct Tercihler {
    QString temaSecimi = QStringLiteral("system");  // "system", "light", "dark"
    QString kontrast = QStringLiteral("normal");    // "normal", "high_dark", "high_light"
    bool renkKorlugu = false;                       // okunur, görünümü değiştirmez
    int yaziOlcegi = 100;                           // 90, 100, 115, 130, 150, 175, 200
    std::optional<bool> hareketAzalt;               // yoksa platform karar verir
    bool gucluOdak = false;
    bool kisayolAcik = true;

    static constexpr const char* kMetaAnahtari = "accessibility";

    // Saklanan metinden: yok ya da geçersiz JSON varsayılan kaydı verir.
    static Tercihler metin(const std::optional<QString>& saklanan);
    // Çözülmüş JSON değerinden: nesne değilse varsayılan kayıt.
    static Tercihler json(const Json& deger);
    // Meta tablodan: okuma hatası da varsayılan kaydı verir.
    static Tercihler oku(const MetaOku& metaOku);

    bool operator==(const Tercihler&) const = default;
};

size_t qHash(const Tercihler& t, size_t tohum = 0);

enum class Parlaklik { acik, koyu };

// Platformun parlaklığı (uygulama paletinden).
Parlaklik platformParlakligi();

// Uygulama teması: parlaklık, kontrast, renk rolleri, odak çerçevesi, yazı ölçeği ve hareket.
// `platformHareketAzalt`: tercih yokken platformun hareket azaltma isteği.
Tema lorbekTema(const Tercihler& t, Parlaklik platform, bool platformHareketAzalt = false);

// Sistem çubuğu biçimi: koyu şemada açık simgeler, açıkta koyu; gezinme çubuğu yüzey renginde.
struct SistemCubuguStili {
    bool acikSimgeler;
    QColor gezinmeCubuguRengi;
    bool operator==(const SistemCubuguStili&) const = default;
};
SistemCubuguStili sistemCubuguStili(const Tema& tema);

}  // namespace lorbek
