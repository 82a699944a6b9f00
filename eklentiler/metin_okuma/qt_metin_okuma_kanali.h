#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "altyapi/tamamlayici.h"
#include "kanallar/metin_okuma_kanali.h"
#include "konusma_motoru.h"

namespace lorbek {

// Bir söyleyişin bekleyişi: sonuç bir kez verilir.
struct Soyleyis {
    bool basladi = false;
    Tamamlayici<bool> sonuc;
};

// Metin okuma kanalı bir konuşma motoru üzerinde. Motor ilk işlemde kurulur; kurucu boş dönerse
// (kurulu motor yok) işlemler EklentiYokHatasi, motor hata durumundaysa PlatformHatasi verir.
// Yalnız son söyleyiş izlenir: yenisi ya da dur() bekleyen söyleyişi false ile bitirir.
class QtMetinOkumaKanali : public QObject, public MetinOkumaKanali {
    Q_OBJECT
  public:
    using MotorKurucu = std::function<std::unique_ptr<KonusmaMotoru>()>;

    explicit QtMetinOkumaKanali(MotorKurucu kurucu = &QtKonusmaMotoru::kur);
    ~QtMetinOkumaKanali() override;

    QCoro::Task<bool> dilVarMi(QString dil) override;
    QCoro::Task<> dilSec(QString dil) override;
    QCoro::Task<> tamamlanmayiBekle(bool bekle) override;
    QCoro::Task<bool> konus(QString metin) override;
    QCoro::Task<> dur() override;
    void iptalBildirimi(std::function<void()> dinleyici) override;

    // "tr-TR" biçimindeki dil etiketinin motor dillerinden karşılığı.
    static std::optional<QLocale> dilBul(const QList<QLocale>& diller, const QString& etiket);

  private:
    KonusmaMotoru& motor();
    void durumDegisti(KonusmaMotoru::Durum durum);
    void durumIsle(KonusmaMotoru::Durum durum);

    MotorKurucu kurucu_;
    std::unique_ptr<KonusmaMotoru> motor_;
    bool motorDenendi_ = false;
    bool bekle_ = false;
    std::shared_ptr<Soyleyis> simdiki_;
    std::vector<std::function<void()>> iptalDinleyicileri_;
};

}  // namespace lorbek
