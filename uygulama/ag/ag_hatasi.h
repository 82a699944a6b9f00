#pragma once

#include <QString>

#include "hatalar.h"

namespace lorbek {

// Taşıma hatasının nedeni; ekranlar metnini gösterir.
enum class AgNedeni { internetYok, sunucuyaUlasilamiyor };

// "İnternet yok" ya da "Sunucuya ulaşılamıyor".
QString agNedeniMetni(AgNedeni neden);

// Hizmete hiç ulaşılamadı ya da yanıt yarıda kaldı. İleti nedenin metnidir; `sebep` alttaki
// hatanın metni (yalnız tanı için).
class AgHatasi : public Hata {
  public:
    AgHatasi(AgNedeni neden, QString sebep);

    AgNedeni neden() const noexcept { return neden_; }
    const QString& sebep() const noexcept { return sebep_; }
    // "AgHatasi(İnternet yok: ...)"
    QString metin() const;

  private:
    AgNedeni neden_;
    QString sebep_;
};

}  // namespace lorbek
