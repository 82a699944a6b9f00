#pragma once
// Ağ yazıcısının, açıldıktan sonra Qt'den devralınan TCP bağlantısı. Qt okuma hatalarını ayırmaz:
// sıfırlanan (RST) bağlantıyı da "karşı kapattı" sayar. Oysa fişin sonunu okumadan kapatan
// yazıcının bağlantısını çekirdek sıfırlar; bunun başarı sanılmaması için baytlar bu sınıfla
// doğrudan yazılır ve okunur, okuma hatası olduğu gibi görülür.

#include <QObject>
#include <QtGlobal>
#include <memory>

QT_BEGIN_NAMESPACE
class QSocketNotifier;
class QTcpSocket;
QT_END_NAMESPACE

namespace lorbek {

class HamBaglanti : public QObject {
    Q_OBJECT

  public:
    // Bağlı soketin tanıtıcısını çoğaltır ve soketi bırakır (abort: bağlantıya dokunmaz, yalnız
    // Qt'nin tanıtıcısını kapatır). Soket bağlı değilse ya da çoğaltılamazsa SoketHatasi.
    static std::unique_ptr<HamBaglanti> devral(QTcpSocket& soket);
    ~HamBaglanti() override;

    HamBaglanti(const HamBaglanti&) = delete;
    HamBaglanti& operator=(const HamBaglanti&) = delete;

    // Bloklamadan en çok `boy` bayt yazar; yazılan bayt sayısı (0: çekirdekte şimdi yer yok).
    // Bağlantı hatası (sıfırlanma dahil) SoketHatasi.
    qint64 yaz(const char* veri, qint64 boy);
    // Yazma yönünü kapatır: karşı taraf baytların sonunu okuyunca bağlantının sonunu görür.
    void yazmayiKapat();
    // Gelen baytları (yazıcının durum baytları) okuyup atar. true: karşı bağlantıyı düzgün
    // kapattı; false: şimdilik okunacak bir şey yok. Sıfırlanma ya da başka hata SoketHatasi.
    bool okuVeKapandiMi();
    // Karşı kapattıktan sonra: gönderilen baytlardan karşıya ulaşmamış olan var mı. Yalnız
    // Linux'ta bilinir; başka yerde false.
    bool ulasmayanVar() const;

    // Tanıtıcı yazılabilir ya da okunabilir olunca `yazilabilir` ya da `okunabilir` bir kez
    // yayımlanır.
    void yazilabilirBekle();
    void okunabilirBekle();

  signals:
    void yazilabilir();
    void okunabilir();

  private:
    explicit HamBaglanti(qintptr tanitici);

    qintptr tanitici_;
    QSocketNotifier* yazma_;
    QSocketNotifier* okuma_;
};

}  // namespace lorbek
