#pragma once
// Kurulum hesapları: bir kurulumda birden çok işletme (eşlenmiş cihaz) ya da sakin hesabı durur.
// Liste ve etkin hesap kök anahtar deposundadır; her hesabın kendi klasörü ve önekli deposu vardır.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "json.h"
#include "saat.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

namespace hesaplar {
enum class HesapTuru { isletme, sakin };
}  // namespace hesaplar

class Hesap {
  public:
    qint64 id = 0;
    std::optional<QString> ad;
    std::optional<QString> adres;
    std::optional<An> eklenme;
    hesaplar::HesapTuru tur = hesaplar::HesapTuru::isletme;

    // Çözülmüş JSON'dan; "id" sayı olmayan değer boş verir. Hoşgörülü: bozuk alanlar yok sayılır.
    static std::optional<Hesap> json(const SiraliJson& deger);
    // "id", varsa "ad", "adres", "eklenme", yalnız sakin hesapta "tur".
    SiraliJson toJson() const;
    // Hesap satırlarında gösterilen kısa adres: adresin makinesi, okunamazsa adresin kendisi.
    std::optional<QString> adresKisa() const;

    bool operator==(const Hesap&) const = default;

  private:
    friend class HesapYoneticisi;
    struct Degisiklik {
        std::optional<QString> ad;
        std::optional<QString> adres;
        std::optional<hesaplar::HesapTuru> tur;
    };
    Hesap kopya(const Degisiklik& d) const;
};

class HesapYoneticisi {
  public:
    // Uygulama destek klasörünü veren işlev (testlerde geçici klasör).
    using DestekKlasoru = std::function<QString()>;

    static constexpr const char* kListeAnahtari = "hesaplar";
    static constexpr const char* kEtkinAnahtari = "etkin_hesap";

    // `kok` öneksiz olmalı; değilse ArgumanHatasi.
    explicit HesapYoneticisi(AnahtarDeposu kok, DestekKlasoru destek = {}, Saat saat = gercekSaat);

    // Linux'ta XDG veri klasöründeki uygulama klasörü.
    static QString platformDestekKlasoru();

    QCoro::Task<QList<Hesap>> liste() const;
    QCoro::Task<Hesap> etkin() const;
    QCoro::Task<> etkinYap(qint64 id) const;
    // Verilen değerler eskinin yerine geçer, verilmeyenler kalır; `temizle` adı, adresi siler ve
    // hesabı işletme yapar. Hesap yoksa boş.
    QCoro::Task<std::optional<Hesap>> guncelle(
        qint64 id, std::optional<QString> ad = std::nullopt,
        std::optional<QString> adres = std::nullopt, bool temizle = false,
        std::optional<hesaplar::HesapTuru> tur = std::nullopt) const;
    QCoro::Task<Hesap> ekle() const;
    QCoro::Task<> kaldir(qint64 id) const;

    QString dizin(qint64 id) const;
    AnahtarDeposu depo(qint64 id) const;
    static QString onEk(qint64 id);

  private:
    QCoro::Task<> yaz(QList<Hesap> liste) const;
    // Silinecek veritabanı dosyalarında gönderilmemiş kayıt varsa DurumHatasi.
    QCoro::Task<> bekleyenYok(qint64 id) const;

    AnahtarDeposu kok_;
    DestekKlasoru destek_;
    Saat saat_;
};

}  // namespace lorbek
