#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

#include "zaman.h"

namespace lorbek {

// Uygulamanın ortak, parametreli Türkçe ileti metinleri. Görünen metin, erişilebilir ad ve
// duyuru aynı üyeden gelir. Durumsuzdur; her üye yeni bir metin döndürür.
class Metinler {
  public:
    Metinler() = delete;

    // Firma ve hesap seçicisi.
    static QString alanAdi(const QString& firma, const std::optional<QString>& turEtiketi);
    static QString firmaDegistirEtiketi(const QString& firma,
                                        const std::optional<QString>& turEtiketi);
    static QString acikHesap(const QString& hesap);
    static QString hesapAcildi(const QString& hesap);
    static QString baskaFirmaYok(bool eklenebilirVar);
    static QString firmaEkle(const QString& firma);
    static QString firmaEkleEtiketi(const QString& firma, const std::optional<QString>& turEtiketi);
    static QString hesabaGec(const QString& hesap);
    static QString hesabaGecEtiketi(const QString& hesap, const std::optional<QString>& kisaAdres);
    static QString etkinAlanSatiri(const QString& firma);

    // Cihaz kullanıcıları, PIN ve oturum.
    static QString rolAdi(const std::optional<QString>& rol);
    static QString kullaniciSatiri(const QString& ad, const std::optional<QString>& rol);
    static QString oturumSatiri(const QString& ad, const std::optional<QString>& rol);
    static QString pinGirisBaslik(const QString& ad);
    static QString pinBekle(std::chrono::microseconds kalan);
    static QString kullaniciCikarSoru(const QString& ad);
    static QString kullaniciCikarildi(const QString& ad);
    static QString kullaniciEklendi(const QString& ad);

    // Firma geçişi.
    static QString firmaEklendi(const QString& firma);
    static QString alanaGecildi(const QString& firma);

    // Web paneli, paketler ve listeler.
    static QString paketAdi(const std::optional<QString>& paket);
    static QString webdeAcEtiketi(const QString& etiket);
    static QString itibariyla(const QString& zaman);
    static QString siraliDurum(const QString& sutun, bool artan);
    static QString kayitSayisi(qint64 sayi);
    static QString bolumSayisi(qint64 sayi);
    static QString adetMetni(qint64 sayi, const QString& birim);

    // Satış, aidat, kayıtlar, kasa devri.
    static QString fiyatlarGuncellendi(const std::optional<QString>& liste, const QString& toplam);
    static QString fazlaTutar(const QString& tutar);
    static QString fisYuklenemedi(const QString& neden);
    static QString fisEklendi(const QString& uzanti, qint64 bayt);
    static QString devirFarki(const QString& tutar);
    static QString devirYazdirmaHatasi(const QString& hata);

    // Kişisel bütçe.
    static QString butceUyaranlar(const QStringList& kategoriler);
    static QString butceAsanlar(const QStringList& kategoriler);
    static QString butceAsildiSayisi(qint64 sayi);
    static QString butceSatiri(const QString& kategori, const QString& harcanan,
                               const QString& limit);
    static QString esikDuyurusu(const QString& kategori, qint64 yuzde);
};

// Saklanan bir ISO-8601 anının kısa yerel saati: aynı yerel günse "SS:DD", değilse
// "GG.AA SS:DD" (yıl hiç gösterilmez). Okunamayan ya da boş metin: boş.
std::optional<QString> saatMetni(const std::optional<QString>& an, An simdi);

}  // namespace lorbek
