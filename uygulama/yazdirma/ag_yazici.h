#pragma once
// Ağ fiş yazıcısı: ESC/POS baytları ham TCP bağlantısıyla (varsayılan kapı 9100). Bağlanma,
// yazma ve kapanış birlikte en çok 5 sn sürer; yazıcının gönderdiği baytlar okunup atılır.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "saat.h"
#include "yazdirma/yazici.h"
#include "yazdirma/yazici_ayari.h"

QT_BEGIN_NAMESPACE
class QTcpSocket;
QT_END_NAMESPACE

namespace lorbek {

class AgYazici : public Yazici {
  public:
    // (makine, kapı) için açık bir TCP bağlantısı; açılamazsa SoketHatasi.
    using Baglayici =
        std::function<QCoro::Task<std::unique_ptr<QTcpSocket>>(QString makine, quint16 kapi)>;

    static constexpr int kVarsayilanKapi = 9100;
    static constexpr std::chrono::milliseconds kSure{5000};

    // kapi 0: adreste geçersiz bir kapı vardı; yazdırma bağlantı iletisiyle başarısız olur.
    AgYazici(QString makine, int kapi, KodSayfasi kodSayfasi, Baglayici baglayici = gercekBagla,
             Bekle bekle = gercekBekle, std::chrono::milliseconds sure = kSure);

    // "makine", "makine:kapı", "[IPv6]" ya da "[IPv6]:kapı". Kapı 1-65535 arası rakamlardır;
    // son ":"den sonrası rakam değilse bütün metin makine adıdır. Ayraçsız IPv6 adresi geçersizdir.
    static AgYazici adresten(const QString& adres, KodSayfasi kodSayfasi);

    const QString& makine() const { return makine_; }
    int kapi() const { return kapi_; }

    // Başarı ancak karşı taraf bütün baytları alıp bağlantıyı düzgün kapatınca bildirilir;
    // sıfırlanan bağlantı ya da karşıya ulaşmamış baytlar bağlantı hatasıdır.
    QCoro::Task<> yazdir(FisBelgesi belge) override;

    static QCoro::Task<std::unique_ptr<QTcpSocket>> gercekBagla(QString makine, quint16 kapi);

  private:
    QString makine_;
    int kapi_;
    KodSayfasi kodSayfasi_;
    Baglayici baglayici_;
    Bekle bekle_;
    std::chrono::milliseconds sure_;
};

}  // namespace lorbek
