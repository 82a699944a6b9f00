#pragma once
// Cihaz kullanıcılarının sahibine (hesabın kurulum kökü) dar arayüzü: oturum yöneticisi sahibinin
// yalnız bu üyelerini okur ve çağırır. Sahip oturum yöneticisinden uzun yaşar.

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "ag/api_istemcisi.h"

namespace lorbek {

class AcikKasa;
class Veritabani;

class OturumSahibi {
  public:
    virtual ~OturumSahibi() = default;

    // Cihaz kaydı paylaşımlı diyor mu ("paylasimli" true).
    virtual bool paylasimli() const = 0;
    virtual std::optional<qint64> etkinFirmaId() const = 0;
    // Açık şirket veritabanı.
    virtual std::shared_ptr<Veritabani> firmaVeritabani() const = 0;
    // Hizmetler çalışırken API istemcisi; eşlenmemiş cihazda boş.
    virtual std::optional<ApiIstemcisi> apiIstemcisi() const = 0;

    // Giriş yapmış kullanıcının etkin şirketteki profil veritabanını bağlar; kimse yoksa ayırır.
    virtual QCoro::Task<> profiliBagla() = 0;
    // "şirket:profil" metni kümede olmayan profil veritabanı dosyalarını siler.
    virtual void profilDosyalariniSil(const QSet<QString>& tut) = 0;
    // Hesabın bütün şirketlerinde gönderilmemiş olay ve ek sayısı.
    virtual QCoro::Task<qint64> bekleyenToplam() = 0;
    // Şirket veritabanlarını paylaşımlı biçime geçirir, cihaz kaydını paylaşımlı işaretler ve
    // hizmetleri yeniden kurar.
    virtual QCoro::Task<> paylasimliyaGecir(QMap<qint64, QString> profil,
                                            std::shared_ptr<AcikKasa> kasa) = 0;
    // Yazma hizmeti varsa bir anlık görüntü turu başlatır (beklenmez); yoksa hiçbir şey.
    virtual void anlikGoruntuTurunu() = 0;
};

}  // namespace lorbek
