#pragma once
// Platformun güvenli deposuna anahtar-değer erişimi; kurulum hesabına göre önekle ayrılır:
// kök depo (önek yok) ve hesap N için "h" + N + ":".

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "json.h"
#include "kanallar/guvenli_depo_kanali.h"

namespace lorbek {

class AnahtarDeposu {
  public:
    // Boş olmayan önek "h", rakamlar ve ":" ile başlamalı; değilse ArgumanHatasi.
    explicit AnahtarDeposu(std::shared_ptr<GuvenliDepoKanali> depo, QString onEk = {});

    // Önek "h{n}:" biçiminde başlıyor mu.
    static bool hesapOnEkiMi(QStringView metin);

    // Aynı platform deposu üzerinde başka önekli depo.
    AnahtarDeposu altDepo(QString onEk) const;

    const QString& onEk() const { return onEk_; }
    // Kök depo için 0.
    std::int64_t hesapNo() const { return hesapNo_; }
    // Adın depodaki anahtarı: önek + ad.
    QString a(const QString& ad) const { return onEk_ + ad; }

    QCoro::Task<std::optional<QString>> oku(QString ad) const;
    QCoro::Task<> yaz(QString ad, QString deger) const;
    QCoro::Task<> kaldir(QString ad) const;

    // Hesabın bütün anahtarlarını siler; cihaz PIN'i yalnız başka hesap kalmadıysa gider.
    QCoro::Task<> hepsiniSil() const;
    // hepsiniSil'in sileceği anahtarlar ve değerleri (depodaki tam adlarıyla).
    QCoro::Task<QMap<QString, QString>> hesabinAnahtarlari() const;
    // Hesabın anahtarlarını kopyadakilere döndürür: kopyada olmayanlar silinir, olanlar yazılır
    // (yarıda kalan bir hepsiniSil'in geri alınması).
    QCoro::Task<> geriYukle(QMap<QString, QString> kopya) const;

    // İlk kullanımda üretilen iki sır (32 rastgele bayt, dolgulu base64url, 44 karakter).
    QCoro::Task<QString> veritabaniAnahtari() const;
    QCoro::Task<QString> cihazSirri() const;

    QCoro::Task<std::optional<QString>> belirtec() const;
    QCoro::Task<> belirteciYaz(QString belirtec) const;

    // Cihaz kaydı: okunamayan ya da nesne olmayan kayıt boş nesnedir.
    QCoro::Task<SiraliJson> cihaz() const;
    // Nesne olmayan değer ArgumanHatasi.
    QCoro::Task<> cihazYaz(SiraliJson kayit) const;

  private:
    std::shared_ptr<GuvenliDepoKanali> depo_;
    QString onEk_;
    std::int64_t hesapNo_ = 0;
};

}  // namespace lorbek
