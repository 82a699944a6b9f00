#pragma once
// Cari seçici ve hızlı cari formu testlerinin ortamı: gerçek kurulum kökü (eşlenmiş hesap, şirket
// 7, gerçek SQLCipher dosyası) sahte hizmete gerçek HTTP üzerinden bağlı; görüntüde "Market 01"
// ... "Market 12", "Ahmet Usta" (bakiye 1250.00, liste 3) ve "Zeynep"; hesaplar "Ziraat Bankası"
// (1, bank), "Merkez kasa" (2, cash), "Kart POS" (3, pos); gider kategorileri "Kira" (10) ve
// "Elektrik" (11) var. Kök gezginin ilk
// sayfası kabuk gibi kurulum kapsamını ve asistan kanalını taşır; testler içine seçici ya da
// form koyar. Duyurular kaydedilir.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "kesinti/cari_ozeti.h"

class QWidget;

namespace lorbek {
class AsistanKanali;
class Gezgin;
class KesintiKurulumu;
class Seslendirici;
}  // namespace lorbek

namespace lorbek::test {

class CariOrtami {
  public:
    CariOrtami();
    ~CariOrtami();

    const std::shared_ptr<KesintiKurulumu>& kurulum() const;
    Gezgin* gezgin() const;
    // Kök sayfa: kurulum kapsamı ve asistan kanalı bunun üstünde.
    QWidget* sayfa() const;
    AsistanKanali& kanal() const;
    const QStringList& duyurular() const;
    // Sanal zamanda konuşan kayıtlı ses (onay şeridi için).
    std::shared_ptr<Seslendirici> ses() const;
    void zamanIlerlet(int saniye);

    // Çevrimdışıyken yazma hizmetiyle n hızlı cari ekler: gönderilmeden bekler.
    void bekleyenCariler(int n, const QString& onEk);
    // Giden kuyruğundaki contact.create olaylarının adları, yazılış sırasıyla.
    QStringList yazilanCariler() const;
    std::optional<QString> sesKaydi(const QString& clientUuid) const;
    // Giden kuyruğunda bir türün olay zarfları ("payload", "refs", "voice_text"), yazılış
    // sırasıyla.
    QList<QJsonObject> yazilanZarflar(const QString& tur) const;
    // Ek deposundaki ek sayısı (satırlar ile şifreli dosyalar birlikte sayılır ve karşılaştırılır).
    int ekSayisi() const;
    // Okuma modelinden bir cari.
    CariOzeti cari(std::int64_t id) const;
    // Ham SQL (okunamayan değer denemeleri için).
    void sql(const QString& ifade) const;

  private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

}  // namespace lorbek::test
