#pragma once
// Fişin fotoğrafını eklemek için tek dosya seçici: gider ve kişisel gelir-gider ekranları
// kullanır. Türü ve boyutu denetleyip şifreli saklamak ek deposunun işidir; seçici yalnız
// boyut sınırını, dosya okunmadan önce uygular.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace lorbek {

class DosyaSeciciKanali;

// Seçilen dosya: bütün içeriği ve uzantısı (küçük harf, noktasız, hiç boş değil).
struct EkDosyasi {
    QByteArray baytlar;
    QString uzanti;

    bool operator==(const EkDosyasi&) const = default;
};

class EkSecici {
  public:
    virtual ~EkSecici() = default;
    // Seçilen dosya; vazgeçilirse boş. Platform hatası EkHatasi olur.
    virtual QCoro::Task<std::optional<EkDosyasi>> dosyaSec() = 0;
};

// Dosya adı: yolun son "\" ya da "/" karakterinden sonrası; o boşsa bütün yol.
QString ekDosyaAdi(const QString& yol);
// Uzantı: adın son noktasından sonrası (tek noktası ilk karakteri olan adın uzantısı yok),
// noktasız ve küçük harfle; boşsa "jpg".
QString ekUzantisi(const QString& dosyaAdi);

// Platformun dosya seçme eklentisi üzerinden. Dosya EkDeposu::kEnBuyukBoyut'tan büyükse
// okunmaz: EkHatasi "Dosya en çok 10 MB olabilir.". Öbür platform hataları EkHatasi
// "Dosya açılamadı. Fotoğraf izinlerini denetleyin."; başka hatalar olduğu gibi geçer.
class GercekEkSecici : public EkSecici {
  public:
    // Kanal verilmezse her seçimde eklenti kaydedicisinden alınır.
    explicit GercekEkSecici(std::shared_ptr<DosyaSeciciKanali> kanal = nullptr);

    QCoro::Task<std::optional<EkDosyasi>> dosyaSec() override;
    // Seçer; platform hatası `hataMetni` ile EkHatasi olur.
    QCoro::Task<std::optional<EkDosyasi>> al(QString hataMetni);

  private:
    std::shared_ptr<DosyaSeciciKanali> kanal_;
};

}  // namespace lorbek
