#pragma once
// Testler için bellekte tutulan güvenli depo kanalı.

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QStringList>
#include <functional>

#include "kanallar/guvenli_depo_kanali.h"
#include "kanallar/kanal_hatalari.h"

namespace lorbek::test {

// Bellekte güvenli depo. `bekleme` verilirse her işlem ondan sonra tamamlanır; `kapi` verilirse
// işlem adı ve anahtarıyla çağrılır ve işlem onun bitişini bekler (testler tek bir işlemi
// tutabilir); `hataVer` verilirse işlem adına göre (oku, yaz, sil, hepsiniOku) PlatformHatasi
// atılabilir.
class SahteGuvenliDepo : public GuvenliDepoKanali {
  public:
    QMap<QString, QString> veri;
    QStringList islemler;
    std::function<QCoro::Task<>()> bekleme;
    std::function<QCoro::Task<>(const QString& islem, const QString& anahtar)> kapi;
    std::function<bool(const QString& islem, const QString& anahtar)> hataVer;

    QCoro::Task<std::optional<QString>> oku(QString anahtar) override {
        co_await ara(QStringLiteral("oku"), anahtar);
        if (!veri.contains(anahtar)) co_return std::nullopt;
        co_return veri.value(anahtar);
    }
    QCoro::Task<> yaz(QString anahtar, QString deger) override {
        co_await ara(QStringLiteral("yaz"), anahtar);
        veri.insert(anahtar, deger);
    }
    QCoro::Task<> sil(QString anahtar) override {
        co_await ara(QStringLiteral("sil"), anahtar);
        veri.remove(anahtar);
    }
    QCoro::Task<QMap<QString, QString>> hepsiniOku() override {
        co_await ara(QStringLiteral("hepsiniOku"), QString());
        // QCoro 0.8 co_return edilen sol değeri taşır (üyeyi boşaltır): açık kopya döner.
        co_return QMap<QString, QString>(veri);
    }

  private:
    QCoro::Task<> ara(QString islem, QString anahtar) {
        islemler << islem + u' ' + anahtar;
        if (bekleme) co_await bekleme();
        if (kapi) co_await kapi(islem, anahtar);
        if (hataVer && hataVer(islem, anahtar)) {
            throw PlatformHatasi(QStringLiteral("okunamadi"), QStringLiteral("Depo okunamadı."));
        }
    }
};

}  // namespace lorbek::test
