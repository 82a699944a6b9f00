#pragma once

#include <memory>

#include "masaustu/masaustu_web_kaynagi.h"

namespace lorbek {

class KesintiKurulumu;

// Eşlenmiş işletme hesabının paneli: kurulumun şirket veritabanı, şirket listesi, yazma hizmeti
// ve cihaz kullanıcıları üzerinden. Kendi durumu yoktur.
class IsletmeWebKaynagi : public MasaustuWebKaynagi {
  public:
    explicit IsletmeWebKaynagi(std::shared_ptr<KesintiKurulumu> kurulum);

    // Gömülü görünüm için: çevrimiçiyken tek kullanımlık girişle (kurulumdanWebAc).
    QCoro::Task<WebAcmaSonucu> ac(std::optional<QString> slug, QString yol,
                                  UrlAcici acici) override;
    // Sistemin tarayıcısı için: paylaşımlı cihazda girişsiz, düz panel adresi.
    QCoro::Task<WebAcmaSonucu> tarayicidaAc(std::optional<QString> slug, QString yol,
                                            UrlAcici acici) override;
    bool cevrimici() const override;
    // Abone adresi, "|", paylaşımlı cihazda giriş yapmış kullanıcının kimliği (yoksa "null"),
    // tek kullanıcılı cihazda "cihaz".
    QString kimlik() const override;
    std::optional<WebAlani> alan() const override;
    qint64 bekleyen() const override;
    // Başka bir firmanın sayfasıysa o firmaya geçilir (beklenmez, hatası yok sayılır); değişim
    // sürerken ya da kısa ad bilinmiyorsa bir şey olmaz.
    void slugGoruldu(const QString& slug) override;
    std::optional<QString> etkinSlug() const override;
    // Yazma hizmeti kurulu ve cihaz paylaşımlı değil ya da bir kullanıcı giriş yapmış.
    bool hazir() const override;
    QList<QPointer<Gozlenebilir>> degisim() const override;

  private:
    std::optional<QString> aboneAdresi() const;

    std::shared_ptr<KesintiKurulumu> kurulum_;
};

}  // namespace lorbek
