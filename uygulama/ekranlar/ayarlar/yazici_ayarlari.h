#pragma once
// Yazıcı ayarları: bu cihazda fişin nasıl yazdırılacağı (yazıcı yok, eşleşmiş Bluetooth fiş
// yazıcısı, ağdaki fiş yazıcısı, sistemin yazdırması), Türkçe harflerin gönderilişi, kâğıt boyu,
// satıştan sonra kendiliğinden yazdırma ve deneme fişi. Her değişiklik hemen saklanır.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "yazdirma/bluetooth_yazici.h"
#include "yazdirma/yazici_ayari.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace lorbek {

class EtiketliDugme;
class KesintiKurulumu;
class MesajSatiri;
class Secenek;

class YaziciAyarlariDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    YaziciAyarlariDurumu(QWidget* ekran, std::shared_ptr<KesintiKurulumu> kurulum,
                         std::shared_ptr<BluetoothKanal> kanal = GercekBluetoothKanal::ornek());

    const YaziciAyari& ayar() const { return ayar_; }
    // Ağ adresi alanının metni (ilk açılışta saklanan ağ adresi, başka türde boş).
    const QString& adres() const { return adres_; }
    const std::optional<QList<BluetoothCihazi>>& cihazlar() const { return cihazlar_; }
    bool mesgul() const { return mesgul_; }
    const std::optional<QString>& mesaj() const { return mesaj_; }
    bool hata() const { return hata_; }

    // Ayarı kurulum köküne verir (meta hemen, cihaz kaydı ardından; beklenmez), sonra gösterir.
    void kaydet(const YaziciAyari& yeni);
    void turSec(YaziciTuru tur);
    // Adres alanının her değişikliği: metin kırpılarak saklanır.
    void adresYazildi(const QString& metin);
    void cihazSec(const BluetoothCihazi& cihaz);
    QCoro::Task<> bluetoothAra();
    QCoro::Task<> deneme();
    void bildir(const QString& metin, bool hata = false);

  signals:
    // Adres alanı metni durumdan değişti (tür değişince boşalır).
    void adresDegisti();

  private:
    QPointer<QWidget> ekran_;
    std::shared_ptr<KesintiKurulumu> kurulum_;
    std::shared_ptr<BluetoothKanal> kanal_;
    YaziciAyari ayar_;
    QString adres_;
    std::optional<QList<BluetoothCihazi>> cihazlar_;
    bool mesgul_ = false;
    std::optional<QString> mesaj_;
    bool hata_ = false;
};

// Ayarlar ekranının ittiği sayfa.
class YaziciAyarlari : public QWidget {
    Q_OBJECT
  public:
    explicit YaziciAyarlari(std::shared_ptr<KesintiKurulumu> kurulum,
                            std::shared_ptr<BluetoothKanal> kanal = GercekBluetoothKanal::ornek(),
                            QWidget* ust = nullptr);

    YaziciAyarlariDurumu* durum() const { return durum_; }

  private:
    void guncelle();
    void cihazlariKur();

    YaziciAyarlariDurumu* durum_;
    MesajSatiri* mesaj_;
    QList<Secenek*> turler_;
    QWidget* bluetooth_;
    EtiketliDugme* ara_;
    QLabel* secili_;
    QWidget* cihazSatiri_;
    QList<Secenek*> cihazDugmeleri_;
    std::optional<QList<BluetoothCihazi>> kurulanCihazlar_;
    QWidget* ag_;
    QLineEdit* adres_;
    QWidget* kagit_;
    QList<Secenek*> boyutlar_;
    QWidget* harfler_;
    QList<Secenek*> kodSayfalari_;
    QWidget* otomatikSatiri_;
    QCheckBox* otomatik_;
    EtiketliDugme* deneme_;
};

}  // namespace lorbek
