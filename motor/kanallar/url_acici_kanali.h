#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

namespace lorbek {

// Adresleri varsayılan tarayıcıda (ya da türünün varsayılan uygulamasında) açan eklentinin kanalı.
class UrlAciciKanali {
  public:
    static constexpr const char* kAd = "lorbek/url_acici";

    virtual ~UrlAciciKanali() = default;
    // Açıldıysa true. Yalnız http, https, mailto ve tel adresleri açılır; ötekiler false.
    virtual QCoro::Task<bool> ac(QString adres) = 0;
};

}  // namespace lorbek
