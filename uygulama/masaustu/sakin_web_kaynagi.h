#pragma once

#include <memory>

#include "masaustu/masaustu_web_kaynagi.h"

namespace lorbek {

class SakinOturumu;

// Sakin hesabının paneli: sakin oturumunun siteleri ve seçili sitesi üzerinden. Kendi durumu
// yoktur; gönderim kuyruğu olmadığından bekleyen hep 0.
class SakinWebKaynagi : public MasaustuWebKaynagi {
  public:
    explicit SakinWebKaynagi(std::shared_ptr<SakinOturumu> oturum);

    // Kısa adı tutan ilk site, yoksa seçili site; site yoksa hemen acilamadi.
    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString yol,
                                  UrlAcici acici) override;
    bool cevrimici() const override;
    QString kimlik() const override;
    std::optional<WebAlani> alan() const override;
    qint64 bekleyen() const override { return 0; }
    void slugGoruldu(const QString& slug) override;
    std::optional<QString> etkinSlug() const override;
    // Oturum kapanmadı ve site listesi boş değil.
    bool hazir() const override;
    QList<QPointer<Gozlenebilir>> degisim() const override;

  private:
    std::shared_ptr<SakinOturumu> oturum_;
};

}  // namespace lorbek
