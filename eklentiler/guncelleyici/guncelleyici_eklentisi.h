#pragma once

#include "eklenti_kaydedici.h"
#include "kanallar/guncelleyici_kanali.h"

namespace lorbek {

// Bu sistemde güncelleyici bir katmandır: besleme adresini ve aralığı tutar, arka plan denetimi
// hiçbir şey indirmez.
class GuncelleyiciEklentisi : public GuncelleyiciKanali {
  public:
    QCoro::Task<> adresAyarla(QString adres) override;
    QCoro::Task<> aralikAyarla(std::chrono::seconds aralik) override;
    QCoro::Task<> arkaplandaDenetle() override;

    const QString& adres() const { return adres_; }
    std::chrono::seconds aralik() const { return aralik_; }

  private:
    QString adres_;
    std::chrono::seconds aralik_{0};
};

// Eklentiyi "guncelleyici" adıyla kaydeder ve kanallarını ekler.
void guncelleyiciKaydet(EklentiKaydedici& kaydedici);

}  // namespace lorbek
