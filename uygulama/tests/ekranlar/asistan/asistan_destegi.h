#pragma once
// Asistan denetçisinin test ortamı: defter ortamının gerçek şifreli şirket veritabanı ve sahte
// hizmeti üzerinde, okuma modelinden kurulan katalog, söylenenleri kaydeden bir konuşan, sanal
// bekleme, kabuğun gezinmesini ve hızlı cari formunu kaydeden işler ve bir asistan kanalı.

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "ekranlar/kabuk/alan_turu.h"
#include "ses/ses_katalogu.h"
#include "ses/ses_taslagi.h"

namespace lorbek {
class AsistanDenetcisi;
class AsistanKanali;
class SepetDurumu;
class Seslendirici;
}  // namespace lorbek

namespace lorbek::test {

class DefterOrtami;

// Söylediği her metni listeye ekleyip hemen biten konuşan.
std::shared_ptr<Seslendirici> kaydedenSes(QStringList* liste);

class AsistanOrtami {
  public:
    struct Ayar {
        QString paket = QStringLiteral("ticari");
        bool servisli = true;
        AlanTuru alan = AlanTuru::isletme;
    };
    explicit AsistanOrtami(Ayar ayar);
    AsistanOrtami();
    ~AsistanOrtami();

    DefterOrtami& defter() const;
    AsistanDenetcisi& denetci() const;
    AsistanKanali& kanal() const;
    // Okuma modelinden kurulan katalog.
    SesKatalogu katalog() const;

    // Komutu (ya da seçimi) sonuna dek işler.
    void komut(const QString& metin);
    void adaySec(qsizetype sira);
    // Satış ekranının sepeti kanala konur.
    SepetDurumu& sepetAc();

    QStringList soylenenler;
    QStringList gidilenler;
    bool gidilebilir = true;
    QList<std::shared_ptr<const HizliCariTaslagi>> hizliCariler;
    QList<std::chrono::milliseconds> beklemeler;

  private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

}  // namespace lorbek::test
